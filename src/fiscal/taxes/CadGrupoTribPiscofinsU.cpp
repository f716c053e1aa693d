/*
 * Builds the PIS/COFINS tax group window as four pairs of CST and rate, one for each tax and
 * direction, on a single row. Each pair is kept in `pares` with its column names and widgets. A
 * changed CST, another row or a reload calls cstChanged for the pair, which decides whether its
 * percentage is shown and required.
 */
#include "CadGrupoTribPiscofinsU.h"

#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "FieldGrid.h"
#include "GeralU.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QStringList& codigosPisCofins() {
    static const QStringList l = {"01", "02", "03", "04", "06", "07", "08", "09", "99"};
    return l;
}
const char* const kNota03 = "Obs.: Com CST 03 a alíquota não é um percentual, mas um valor por produto, "
                            "informado no cadastro do produto.";
} // namespace

const EditorSpec& TFCadGrupoTribPiscofins::Spec() {
    static const EditorSpec spec{"Grupo Tributário PIS / COFINS",
                                 251,
                                 "select DESCRICAO, CODIGO, CH_CST_PIS_SAIDA, CH_CST_PIS_ENTRADA, "
                                 "CH_CST_COFINS_SAIDA, CH_CST_COFINS_ENTRADA, "
                                 "PORC_PIS_SAIDA, PORC_PIS_ENTRADA, PORC_COFINS_SAIDA, PORC_COFINS_ENTRADA "
                                 "from TBL_NF_GRUPOTRIB_PISCOFINS\n"
                                 "Where Codigo = :cod",
                                 "TBL_NF_GRUPOTRIB_PISCOFINS",
                                 "CODIGO",
                                 "GEN_COD_NF_GRUPOTRIB_PISCOFINS"};
    return spec;
}

TFCadGrupoTribPiscofins::TFCadGrupoTribPiscofins() {
    applySpec(Spec());
    // Both taxes use the same codes but need separate lists, because their rows in
    // TBL_SITUACAO_TRIB, and so the stored keys, are filtered by tax.
    db::Query* pis = listaCst("PIS", codigosPisCofins());
    db::Query* cofins = listaCst("COFINS", codigosPisCofins());
    auto* body = new QVBoxLayout(Panel2);
    edDescricao = cabecalho(body);
    field("DESCRICAO").Required = true;
    for (const bool saida : {true, false}) {
        const QString lado = saida ? "Saída" : "Entrada";
        const QString sufixo = saida ? "_SAIDA" : "_ENTRADA";
        auto* bloco = new QGroupBox(saida ? "PIS / COFINS (SAÍDA)" : "PIS / COFINS (ENTRADA)", Panel2);
        body->addWidget(bloco);
        FieldGrid g(bloco, &qryTabela);
        for (const bool ehPis : {true, false}) {
            const QString imposto = ehPis ? "PIS" : "COFINS";
            Par p;
            // The first pass gives CH_CST_PIS_SAIDA and PORC_PIS_SAIDA.
            p.cst = "CH_CST_" + imposto + sufixo;
            p.porc = "PORC_" + imposto + sufixo;
            p.caixa = caixaCst(g, "CST " + imposto + " (" + lado + ")", p.cst, ehPis ? pis : cofins);
            p.taxa = taxa(g, "% " + imposto + " (" + lado + ")", p.porc);
            // The label is found by its text, so this must equal the text passed to taxa just
            // above. If nothing matches, `rotulo` stays null and cstChanged leaves the label
            // alone.
            for (QLabel* l : bloco->findChildren<QLabel*>())
                if (l->text() == "% " + imposto + " (" + lado + ")") p.rotulo = l;
            field(p.cst).Required = true;
            field(p.porc).Required = true;
            pares.append(p);
        }
        auto* nota = g.add(QString(), new QLabel(kNota03));
        nota->setWordWrap(true);
        nota->setStyleSheet("color: red;");
    }
    body->addStretch(1);
    // Connected once the list is complete. The handlers keep the index rather than the address of
    // a pair, which appending could have moved.
    for (int i = 0; i < pares.size(); ++i) {
        connect(&qryTabela, &db::Query::fieldChanged, this, [this, i](int index) {
            if (qryTabela.Fields(index).FieldName() == pares[i].cst) cstChanged(i);
        });
        for (auto signal : {&db::Query::rowsReset, &db::Query::currentChanged})
            connect(&qryTabela, signal, this, [this, i] { cstChanged(i); });
    }
}

// Looks up the printed code from the stored key and switches the pair's rate. If the output PIS
// code is 03, PORC_PIS_SAIDA is hidden and optional while output COFINS is untouched.
void TFCadGrupoTribPiscofins::cstChanged(int i) {
    const Par& p = pares[i];
    QString codigo;
    if (qryTabela.Active() && !qryTabela.IsEmpty()) {
        const QVariant chave = field(p.cst).Value();
        if (!chave.toString().isEmpty())
            codigo = Busca_Descricao("TBL_SITUACAO_TRIB", "CST", "CODIGO", chave);
    }
    // With no row or no key the code is empty, so the percentage is visible and required.
    const bool valor = codigo == "03";
    p.taxa->setVisible(!valor);
    if (p.rotulo) p.rotulo->setVisible(!valor);
    field(p.porc).Required = !valor;
}
