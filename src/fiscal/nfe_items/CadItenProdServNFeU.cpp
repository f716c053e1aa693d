/*
 * Shows one item of the note in detail, working on the current row of the items form's own query
 * rather than on a copy. Most values are locked; on the first tab the user can change whether the
 * item counts in the total, its CFOP and its additional information. The ICMS tab holds one panel
 * per value, and dbcsticmsChange() shows those that suit the item's CST, running again when a
 * field or the current row changes. The buttons at the foot edit, post or cancel that shared row,
 * and closing asks what to do with pending changes.
 */
#include "CadItenProdServNFeU.h"

#include "CadProdServNFeU.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "PaineisCstIcms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// CFOP and description are joined into one text for the combo, while CODIGO is what the item
// stores.
const char* const kNfeItNaturezas = "select CODIGO, CFOP || ' - ' || DESCRICAO as NUM_DESC\n"
                                    "from TBL_NATUREZA_OP\n"
                                    "order by CFOP";

// A caption and the column it belongs to; the local tables below are made of these.
struct NfeItCampo {
    const char* rotulo;
    const char* campo;
};

} // namespace

// The natures are read on the module's connection but within the items form's transaction, so
// `itens` must outlive this form, both for that and for the row it edits.
TFCadItenProdServNFe::TFCadItenProdServNFe(TFCadProdServNFe* itens)
    : qryNaturezas(&Modulo->Conect, &itens->ibtTabela), itens_(itens) {
    setObjectName("FCadItenProdServNFe");
    setWindowTitle("Detalhe Item Produto NFe");
    Tag = kScreen;
    db::Query* q = &itens->qryTabela;
    // Puts a caption at `linha` and its locked input on the row below, so each call uses up two
    // grid rows. The lock is set on the data link and on the widget, and the focus passes it over.
    // The input is returned for the one caller that keeps it.
    auto leitura = [q](QWidget* parent, QGridLayout* g, const NfeItCampo& c, int linha, int coluna) {
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), parent), linha, coluna);
        auto* e = new ui::DbEdit(parent);
        e->setObjectName(c.campo);
        e->bind(q, c.campo);
        e->link().setReadOnly(true);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        g->addWidget(e, linha + 1, coluna);
        return e;
    };

    auto* corpo = new QVBoxLayout(this);
    pcItem = new QTabWidget(this);
    pcItem->setObjectName("pcItem");
    corpo->addWidget(pcItem, 1);

    // General data
    auto* geral = new QWidget;
    geral->setObjectName("tsDadosGerais");
    pcItem->addTab(geral, "Dados Gerais");
    {
        auto* g = new QGridLayout(geral);
        // Eighteen entries at six to a row fill grid rows 0 to 5, and the widgets after them start
        // at row 6. A nineteenth entry would collide with the radio group.
        const NfeItCampo campos[] = {{"Cod. Produto", "CHPRODUTO"},
                                     {"Ref. Prod/Serv.", "CPROD_I02"},
                                     {"GTIN Com.(Cód. Barras)", "CEAN_I03"},
                                     {"Descrição Prod/Serv", "XPROD_DESCPROD_I04"},
                                     {"Unidade Com.", "UNIDADE_I09"},
                                     {"Qtd. Com.", "QTD_COM_I10"},
                                     {"Vl. Unit. Com.", "VLUNIT_COM_I10A"},
                                     {"Vl. Total S/Desc.", "VPROD_I11"},
                                     {"Vl. Desconto", "VDESC_I17"},
                                     {"Vl. Total C/Desc.", "CVLTOTAL_CDESC"},
                                     {"Vl. Total Frete", "VL_FRETE_I15"},
                                     {"Vl. Total Seguro", "VL_SEGURO_I16"},
                                     {"Vl. Outras Despesas Acessórias", "VL_OUTRAS_DESP_I17A"},
                                     {"Descrição NCM/SH", "NCM_I05"},
                                     {"GTIN Trib.(Cod. Barra)", "CEANTRIB_I12"},
                                     {"Unidade Trib.", "UNIDADE_TRIB_I13"},
                                     {"Qtd. Trib.", "QTD_TRIB_I14"},
                                     {"Vl. Unit. Trib.", "VLUNIT_TRIB_I14A"}};
        int i = 0;
        for (const NfeItCampo& c : campos) {
            // Entry 8, the discount, gets its caption at row 2, column 2 and its input at row 3.
            leitura(geral, g, c, (i / 6) * 2, i % 6);
            ++i;
        }
        // Captions and values are matched by position: the first choice stores 1, the second 0.
        rgIndTot = new ui::DbRadioGroup("Item Entra no Vl. Total do Prod/Serv",
                                        {QString::fromUtf8("Compõe o vl. Total da NFe"),
                                         QString::fromUtf8("Não Compõe o vl. Total da NFe")},
                                        {"1", "0"}, 2, geral);
        rgIndTot->setObjectName("INDTOT_I17B");
        rgIndTot->bind(q, "INDTOT_I17B");
        g->addWidget(rgIndTot, 6, 0, 1, 3);
        g->addWidget(new QLabel(QString::fromUtf8("CFOP - Natureza Operação"), geral), 7, 0, 1, 3);
        cbCfop = new ui::DbLookupCombo(geral);
        cbCfop->setObjectName("CH_NATOPE_CFOP_I08");
        cbCfop->bind(q, "CH_NATOPE_CFOP_I08");
        qryNaturezas.setSQL(kNfeItNaturezas);
        // The list is opened here, once for the life of the form; natures added later do not
        // appear until the query is read again.
        qryNaturezas.Open();
        cbCfop->setListSource(&qryNaturezas, "CODIGO", "NUM_DESC");
        g->addWidget(cbCfop, 8, 0, 1, 6);
        g->addWidget(new QLabel("Inf. Adicional do Prod.", geral), 9, 0, 1, 3);
        mmInfAdicional = new ui::DbMemo(geral);
        mmInfAdicional->setObjectName("INFADPROD_V01");
        mmInfAdicional->bind(q, "INFADPROD_V01");
        mmInfAdicional->setMaximumHeight(80);
        g->addWidget(mmInfAdicional, 10, 0, 1, 6);
    }

    // ICMS
    auto* icms = new QWidget;
    icms->setObjectName("tsIcms");
    pcItem->addTab(icms, QString::fromUtf8("Tributação ICMS"));
    {
        auto* v = new QVBoxLayout(icms);
        auto* topo = new QGridLayout;
        v->addLayout(topo);
        // Sits above the panels and outside them, so the CST stays visible whichever panels are
        // hidden.
        dbcsticms = leitura(icms, topo, {"CST / CSOSN", "CST_N12"}, 0, 0);
        // The order matters: dbcsticmsChange() picks panels by their position in this table, where
        // 0 is the mode of the base, 1 the reduction and 2 the rate. Inserting or moving an entry
        // means changing the numbers there too.
        const NfeItCampo paineis[] = {
            {"Modalidade de determinação da BC do ICMS", "MODBC_ICMS_N13"},
            {"Aliquota ICMS Reduzido (%):", "PREDBC_ICMS_N14"},
            {"Aliquota ICMS (%):", "PICMS_N16"},
            {"Modalidade de determinação da BC do ICMS ST", "MODBST_ICMS_N18"},
            {"Percentual da Redução de BC do ICMS ST", "PREDBCST_ICMS_N20"},
            {"Alíquota do imposto do ICMS ST:", "PICMSST_ICMS_N22"},
            {"Percentual da BC operação própria", "PBCOP_ICMS_N25"},
            {"Alíquota aplicável de cálculo do crédito (SIMPLES NACIONAL)", "PCREDSN_ICMS_N29"},
            {"Percentual da margem de valor Adicionado do ICMS ST", "PMVAST_ICMS_N19"}};
        for (const NfeItCampo& c : paineis) {
            auto* p = new QWidget(icms);
            // The panel is named after its column with "pn" in front, such as pnPICMS_N16, which
            // keeps it apart from the input named PICMS_N16 inside it.
            p->setObjectName(QString("pn") + c.campo);
            auto* g = new QGridLayout(p);
            g->setContentsMargins(0, 0, 0, 0);
            // QLatin1String makes this compare the text; two plain char pointers would be compared
            // by address.
            const bool base = c.campo == QLatin1String("MODBC_ICMS_N13");
            if (base || c.campo == QLatin1String("MODBST_ICMS_N18")) {
                // The mode as the tax group chose it; 999 (none) checks nothing.
                const QStringList& modos = base ? PaineisCstIcms::ModosBC() : PaineisCstIcms::ModosBCST();
                // Captions and codes both come from `modos`, so they cannot drift apart.
                auto* r = new ui::DbRadioGroup(QString::fromUtf8(c.rotulo), modos,
                                               PaineisCstIcms::Codigos(modos), 2, p);
                r->setObjectName(c.campo);
                r->bind(q, c.campo);
                r->link().setReadOnly(true);
                r->setFocusPolicy(Qt::NoFocus);
                g->addWidget(r, 0, 0);
            } else {
                leitura(p, g, c, 0, 0);
            }
            v->addWidget(p);
            // Appended in table order, which gives each panel the index used by dbcsticmsChange().
            paineisIcms << p;
        }
        // Takes up the height left by hidden panels, so the visible ones stay together at the top.
        v->addStretch(1);
    }

    // PIS, COFINS and IPI
    auto* outros = new QWidget;
    outros->setObjectName("tsPisCofinsIpi");
    pcItem->addTab(outros, "Tributação PIS / COFINS / IPI");
    {
        auto* g = new QGridLayout(outros);
        // One column of the grid per tax, each with six values. The rows line up by meaning, from
        // the CST down to the amount, and the block order must match `titulos`.
        const NfeItCampo blocos[3][6] = {{{"CST IPI:", "CST_IPI_O09"},
                                          {"Valor da BC do IPI:", "VBC_IPI_O10"},
                                          {"Alíquota do IPI (em percentual):", "PIPI_IPI_O13"},
                                          {"Quantidade total para tributação:", "QUNID_IPI_O11"},
                                          {"Valor por Unidade Tributável:", "VUNID_IPI_O12"},
                                          {"Valor do IPI:", "VIPI_IPI_O14"}},
                                         {{"CST COFINS:", "CST_COFINS_S06"},
                                          {"Valor da Base de Cálculo da COFINS:", "VBC_COFINS_S07"},
                                          {"Alíquota do COFINS (em percentual):", "PCOFINS_COFINS_S08"},
                                          {"Quantidade Vendida:", "QBCPROD_COFINS_S09"},
                                          {"Alíquota da COFINS (em reais):", "VALIQPROD_COFINS_S10"},
                                          {"Valor da COFINS:", "VCOFINS_COFINS_S11"}},
                                         {{"CST PIS:", "CST_PIS_Q06"},
                                          {"Valor da Base de Cálculo do PIS:", "VBC_PIS_Q07"},
                                          {"Alíquota do PIS (em percentual):", "PPIS_PIS_Q08"},
                                          {"Quantidade Vendida:", "QBCPROD_PIS_Q10"},
                                          {"Alíquota do PIS (em reais):", "VALIQPROD_PIS_Q11"},
                                          {"Valor do PIS:", "VPIS_PIS_Q09"}}};
        const char* titulos[] = {"IPI", "COFINS", "PIS"};
        for (int b = 0; b < 3; ++b) {
            g->addWidget(new QLabel(titulos[b], outros), 0, b);
            // Row 0 holds the titles, so value `i` has its caption at row 1 + 2i and its input
            // below: the last one, i = 5, takes rows 11 and 12. That leaves row 13 for the
            // stretch.
            for (int i = 0; i < 6; ++i)
                leitura(outros, g, blocos[b][i], 1 + i * 2, b);
        }
        g->setRowStretch(13, 1);
    }

    auto* pe = new QHBoxLayout;
    corpo->addLayout(pe);
    spEditar = new QPushButton("Editar", this);
    spEditar->setObjectName("spEditar");
    spSalvar = new QPushButton("Salvar", this);
    spSalvar->setObjectName("spSalvar");
    spCancelar = new QPushButton("Canc.", this);
    spCancelar->setObjectName("spCancelar");
    spFechar = new QPushButton("Fechar", this);
    spFechar->setObjectName("spFechar");
    for (QPushButton* b : {spEditar, spSalvar, spCancelar, spFechar})
        pe->addWidget(b);
    pe->addStretch(1);
    // Nothing here disables the buttons by state, so each handler tests editando() itself. A row
    // already being edited or inserted is left as it is.
    connect(spEditar, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (!editando()) linha().Edit();
        });
    });
    connect(spSalvar, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (!editando()) return;
            linha().Post();
            // Set after Post, so a post that raises an error leaves the global as it was.
            Registro_Alterado = 1;
        });
    });
    // Cancels only a pending row; otherwise the click does nothing.
    connect(spCancelar, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (editando()) linha().Cancel();
        });
    });
    connect(spFechar, &QPushButton::clicked, this, [this] { runGuarded([this] { spFecharClick(); }); });
    // Two signals are needed: one for a CST rewritten on the same row, the other for a move to
    // another row. The handler reads the CST itself, so it does not matter which field changed.
    connect(q, &db::Query::fieldChanged, this, [this] { dbcsticmsChange(); });
    connect(q, &db::Query::currentChanged, this, [this] { dbcsticmsChange(); });
    // The row was already current before the signals were connected, so the panels get their first
    // state here.
    dbcsticmsChange();
    resize(900, 560);
}

// The row belongs to the items form, so an edit, post or cancel made here acts on that form's
// query at once.
db::Query& TFCadItenProdServNFe::linha() {
    return itens_->qryTabela;
}

// True for a changed row and for a new one not yet posted.
bool TFCadItenProdServNFe::editando() {
    const db::DataSetState s = linha().State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// Hides all the panels first and then shows the chosen ones, so none is left over from the
// previous CST. It only changes what is visible and never writes to the row, so it can run on any
// change of a field.
void TFCadItenProdServNFe::dbcsticmsChange() {
    for (QWidget* p : paineisIcms)
        p->hide();
    // Without a row there is no CST to read. A first item still being inserted may leave the query
    // counted as empty, so that case is let through.
    if (!linha().Active() || (linha().IsEmpty() && !editando())) return;
    // Trimmed because the comparisons below need the bare code; "20 " would otherwise match
    // nothing.
    const QString cst = linha().FieldByName("CST_N12").AsString().trimmed();
    QList<int> mostra;
    if (cst == "00") mostra = {0, 2};
    // CST 20 has a reduced base, so panel 1, the reduction, joins the mode and the rate shown for
    // 00.
    if (cst == "20") mostra = {0, 1, 2};
    for (int i : mostra)
        paineisIcms[i]->show();
}

// Asks only when the row has pending changes; otherwise the form closes straight away. Whichever
// way the question is answered, the shared row is posted or cancelled first, so the items form is
// not left with a row in edit.
void TFCadItenProdServNFe::spFecharClick() {
    if (editando()) {
        if (Confirma(QString::fromUtf8("Deseja salvar as alterações?")) == Answer::Sim) {
            Registro_Alterado = 1;
            linha().Post();
        } else {
            // Any answer other than Sim drops the changes and still closes the form.
            linha().Cancel();
        }
    }
    // Reached only when Post or Cancel returns normally; if Post raises an error, the form stays
    // open with the row still there to correct.
    CloseForm();
}
