/*
 * Builds the ICMS tax group window: a header above three destination pages, all bound to one row
 * of TBL_NF_GRUPOTRIB_ICMS. The constructor reads the issuer's regime to choose the CST list,
 * records the three pages and has buildPagina fill each one. From then on the query's signals
 * drive the window: a changed CST key, another row or a reload leads to aplicaCst, which turns the
 * key into its code, asks PaineisCstIcms::Para for the rule and applies it to panels and required
 * flags. The lists are opened by the base class in FormShow.
 */
#include "CadGrupoTribIcmsU.h"

#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ListaNaturezas.h"
#include "ModuloU.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace PaineisCstIcms;

namespace {

const char* const kIcmsSelectOrigens = "select CODIGO, NUMERO || ' - ' || DESCRICAO as NUM_DESC, NUMERO\n"
                                       "from TBL_NF_ORIGEM_MERCADORIA\norder by NUMERO";

} // namespace

const EditorSpec& TFCadGrupoTribIcms::Spec() {
    // The pages reach many of these columns by names put together at run time, so a column renamed
    // here must also fit the patterns in the constructor and in buildPagina.
    static const EditorSpec spec{
        "Grupo Tributário (ICMS)",
        249,
        "select DESCRICAO, CODIGO, TIPO_GRUPO, CODREGIME_TRIB_CRT_C21, CH_ORIGEM_MERCADORIA_N11, "
        "CH_CFOP_S_DEST_I08, "
        "CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, CH_CFOP_E_FEST_I08, CH_CFOP_E_EXT_I08, "
        "ALIQUOTA_ICMS_PARA_OUTRAUF, CH_CST_N12, MODBC_ICMS_N13, PREDBC_ICMS_N14, PICMSREDUZIDO, PICMS_N16, "
        "MODBST_ICMS_N18, PMVAST_ICMS_N19, PREDBCST_ICMS_N20, PICMSST_ICMS_N22, PBCOP_ICMS_N25, "
        "PCREDSN_ICMS_N29, "
        "CH_CST_FE_N12, MODBC_ICMS_FE_N13, PREDBC_ICMS_FE_N14, PICMSREDUZIDO_FE, PICMS_FE_N16, "
        "MODBST_ICMS_FE_N18, "
        "PMVAST_ICMS_FE_N19, PREDBCST_ICMS_FE_N20, PICMSST_ICMS_FE_N22, PBCOP_ICMS_FE_N25, "
        "PCREDSN_ICMS_FE_N29, "
        "CH_CST_EX_N12, MODBC_ICMS_EX_N13, PREDBC_ICMS_EX_N14, PICMSREDUZIDO_EX, PICMS_EX_N16, "
        "MODBST_ICMS_EX_N18, "
        "PMVAST_ICMS_EX_N19, PREDBCST_ICMS_EX_N20, PICMSST_ICMS_EX_N22, PBCOP_ICMS_EX_N25, "
        "PCREDSN_ICMS_EX_N29\n"
        "from TBL_NF_GRUPOTRIB_ICMS\nWHERE CODIGO=:cod",
        "TBL_NF_GRUPOTRIB_ICMS",
        "CODIGO",
        "GEN_COD_NF_GRUPOTRIB_ICMS"};
    return spec;
}

TFCadGrupoTribIcms::TFCadGrupoTribIcms() {
    applySpec(Spec());
    // Must come before the CST list, which depends on it. It is read from the row of TBL_NF_CONFIG
    // with CODIGO 1 and not refreshed, so a regime changed while this window exists has no effect
    // on its lists.
    Regime = Busca_Descricao("TBL_NF_CONFIG", "CODREGIME_TRIB_C21", "CODIGO", 1).trimmed();
    // Regime 1 gets the CSOSN codes, 2 and 3 the ordinary CST codes. Any other value passes no
    // codes, so the filter becomes CST in ('') and offers none of those above; FormShow then tells
    // the user to set the regime.
    db::Query* csts =
        Regime == "1"
            ? listaCst("ICMS_CSOSN", {"101", "102", "103", "201", "202", "203", "300", "400", "500"})
        : (Regime == "2" || Regime == "3")
            ? listaCst("ICMS", {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70"})
            : listaCst("ICMS", {});

    auto* body = new QVBoxLayout(Panel2);
    auto* cabecalho = new QWidget(Panel2);
    body->addWidget(cabecalho);
    FieldGrid grid(cabecalho, &qryTabela);
    edDescricao = grid.field("Descrição Grupo Tributário (ICMS)", "DESCRICAO");
    cbOrigem = grid.field<ui::DbLookupCombo>("Origem Mercadoria", "CH_ORIGEM_MERCADORIA_N11");
    cbOrigem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbOrigem->setMinimumContentsLength(40);
    // The group stores the origin's CODIGO, while the box shows NUMERO and description.
    cbOrigem->setListSource(lista(kIcmsSelectOrigens), "CODIGO", "NUM_DESC");
    rgTipoGrupo =
        grid.add(QString(), new ui::DbRadioGroup("Tipo Grupo Tributário",
                                                 {"Envio (Entrada / Saída)", "Devolução (Entrada / Saída)"},
                                                 {"E", "D"}, 2));
    rgTipoGrupo->setObjectName("TIPO_GRUPO");
    rgTipoGrupo->bind(&qryTabela, "TIPO_GRUPO");

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1, 1);
    // Titles and suffixes are matched by position, and the second loop takes index 1 as out of
    // state and 2 as abroad, so the order can't be changed in one place alone.
    const char* titulos[] = {"Trib. Dentro Estado", "Trib. Fora Estado", "Trib. Exterior"};
    const char* sufixos[] = {"", "_FE", "_EX"};
    // The list is completed before any page is built, because buildPagina writes into its element
    // through a reference and appending could move the elements. The suffix goes inside the name:
    // "_FE" gives CH_CST_FE_N12, the empty one CH_CST_N12.
    for (int i = 0; i < 3; ++i) {
        Pagina p;
        p.sufixo = sufixos[i];
        p.cst = "CH_CST" + p.sufixo + "_N12";
        paginas.append(p);
    }
    for (int i = 0; i < 3; ++i) {
        QWidget* w = buildPagina(paginas[i], i == 1, i == 2);
        auto* caixa = paginas[i].caixaCst;
        // The three pages share one CST query, so they offer the same codes.
        caixa->setListSource(csts, "CODIGO", "CST_DESC");
        PageControl1->addTab(w, titulos[i]);
    }

    // The required-field message names the columns, except the kind of group.
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        qryTabela.Fields(i).DisplayLabel = qryTabela.Fields(i).FieldName();
    // Has to follow the loop, which would otherwise replace this label with the column name.
    field("TIPO_GRUPO").DisplayLabel = "Tipo Grupo Tributário";

    // The signal gives a field index, which is matched to a page by column name. Only the page
    // whose CST changed is worked out again; edits to other columns match nothing.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        const QString name = qryTabela.Fields(index).FieldName();
        for (int i = 0; i < paginas.size(); ++i)
            if (paginas[i].cst == name) runGuarded([this, i] { aplicaCst(i); });
    });
    // Another row or a reload can bring a different CST on each page, so all of them are worked
    // out again.
    for (auto signal : {&db::Query::rowsReset, &db::Query::currentChanged})
        connect(&qryTabela, signal, this, [this] {
            runGuarded([this] {
                for (int i = 0; i < paginas.size(); ++i)
                    aplicaCst(i);
            });
        });
}

// Fills `p` with the page's CST box, panels and columns, and returns the page widget without a
// parent; the caller's addTab takes ownership. `exterior` wins over `foraEstado`, and with both
// false the page is for the issuer's own state.
QWidget* TFCadGrupoTribIcms::buildPagina(Pagina& p, bool foraEstado, bool exterior) {
    auto* page = new QWidget;
    FieldGrid grid(page, &qryTabela);
    const char* regiao = exterior ? "Exterior" : foraEstado ? "Fora Estado" : "Dentro Estado";
    const char* sufixoCfop = exterior ? "EXT" : foraEstado ? "FEST" : "DEST";
    const char* tipoEntrada = exterior     ? ListaNaturezas::EntradaExterior
                              : foraEstado ? ListaNaturezas::EntradaForaEstado
                                           : ListaNaturezas::EntradaDentroEstado;
    const char* tipoSaida = exterior     ? ListaNaturezas::SaidaExterior
                            : foraEstado ? ListaNaturezas::SaidaForaEstado
                                         : ListaNaturezas::SaidaDentroEstado;
    for (const bool entrada : {true, false}) {
        // For the input box of the out-of-state page this gives CH_CFOP_E_FEST_I08.
        const QString coluna = QString("CH_CFOP_%1_%2_I08").arg(entrada ? "E" : "S", sufixoCfop);
        auto* box = grid.field<ui::DbLookupCombo>(
            QString("CFOP - Natureza Operação (%1 %2)").arg(entrada ? "Entrada" : "Saída", regiao), coluna);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(45);
        // Each box needs a query of its own, since the kind of nature differs by direction and
        // destination.
        box->setListSource(naturezas(entrada ? tipoEntrada : tipoSaida), "CODIGO", "NUM_DESC");
        // Both CFOPs and the CST are required whatever the code is; aplicaCst changes the flags of
        // the panel columns only.
        field(coluna).Required = true;
    }
    p.caixaCst = grid.field<ui::DbLookupCombo>("CST / CSOSN", p.cst);
    p.caixaCst->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    p.caixaCst->setMinimumContentsLength(45);
    field(p.cst).Required = true;

    // Each panel is its label and input, hidden together.
    auto painel = [&](unsigned valor, const QString& coluna, const QString& rotulo, QWidget* input) {
        auto* w = new QWidget(page);
        w->setObjectName("pn" + coluna);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(rotulo, w));
        // The input arrives without a parent. Moving it into the panel gives it an owner and makes
        // it hide with its label.
        input->setParent(w);
        l->addWidget(input, 1);
        grid.add(QString(), w);
        // Both maps use the same key, so aplicaCst can go from a panel to the column whose
        // required flag goes with it.
        p.paineis.insert(valor, w);
        p.colunas.insert(valor, coluna);
    };
    auto modo = [&](unsigned valor, const QString& coluna, const QString& rotulo, const QStringList& itens) {
        auto* c = new ui::DbComboBox;
        c->setObjectName(coluna);
        // The codes are derived from the same item list, which keeps captions and stored values in
        // step.
        c->setChoices(itens, PaineisCstIcms::Codigos(itens));
        c->bind(&qryTabela, coluna);
        painel(valor, coluna, rotulo, c);
    };
    auto taxaPainel = [&](unsigned valor, const QString& coluna, const QString& rotulo) {
        auto* e = new ui::DbEdit;
        e->setObjectName(coluna);
        e->bind(&qryTabela, coluna);
        // Both steps are needed: the filter delivers the events, but the base class's eventFilter
        // acts only on inputs listed in taxas_.
        e->installEventFilter(this);
        taxas_.append(e);
        field(coluna).DisplayFormat = "#0.00";
        painel(valor, coluna, rotulo, e);
    };
    // The suffix again sits inside the column name: on the page for abroad, PICMS_EX_N16.
    const QString s = p.sufixo;
    modo(ModBC, "MODBC_ICMS" + s + "_N13", "Modalidade de determinação da BC do ICMS",
         PaineisCstIcms::ModosBC());
    taxaPainel(AliqICMS, "PICMS" + s + "_N16",
               exterior ? "Aliquota ICMS (%):" : "Aliquota ICMS Interna (%):");
    taxaPainel(RedBC, "PREDBC_ICMS" + s + "_N14", "Percentual da Redução de BC (%):");
    modo(ModBCST, "MODBST_ICMS" + s + "_N18", "Modalidade de determinação da BC do ICMS ST",
         PaineisCstIcms::ModosBCST());
    taxaPainel(MargemST, "PMVAST_ICMS" + s + "_N19",
               "Percentual da margem de valor Adicionado do ICMS ST (%):");
    taxaPainel(RedBCST, "PREDBCST_ICMS" + s + "_N20", "Percentual da Redução de BC do ICMS ST (%):");
    taxaPainel(AliqST, "PICMSST_ICMS" + s + "_N22", "Alíquota do imposto do ICMS ST:");
    taxaPainel(BCOperacao, "PBCOP_ICMS" + s + "_N25", "Percentual da BC operação própria (%):");
    taxaPainel(CreditoSN, "PCREDSN_ICMS" + s + "_N29",
               "Alíquota aplicável de cálculo do crédito (Simples Nacional) (%):");
    // This column has no suffix and exists once per group, so only the out-of-state page gets the
    // panel.
    if (foraEstado) taxaPainel(AliqOutraUF, "ALIQUOTA_ICMS_PARA_OUTRAUF", "Aliquota ICMS Outra UF (%):");
    return page;
}

// Makes page `i` follow its CST. Every panel is visited, shown or not, so that required flags left
// by the previous code are cleared along with the panels it no longer uses.
void TFCadGrupoTribIcms::aplicaCst(int i) {
    Pagina& p = paginas[i];
    QString cst;
    // With no open row or no key chosen, `cst` stays empty and the rule for an empty code is
    // applied.
    if (qryTabela.Active() && !qryTabela.IsEmpty()) {
        const QVariant chave = field(p.cst).Value();
        // The column holds the CODIGO key of the tax situation, not the printed code, so the code
        // has to be looked up.
        if (!chave.toString().isEmpty()) cst = Busca_Descricao("TBL_SITUACAO_TRIB", "CST", "CODIGO", chave);
    }
    // The second argument is true only for the out-of-state page, the one that has the AliqOutraUF
    // panel.
    const Regra r = PaineisCstIcms::Para(cst, p.sufixo == "_FE");
    for (auto it = p.paineis.constBegin(); it != p.paineis.constEnd(); ++it) {
        // Keys are tested as bits of two separate masks, so a value can be shown without being
        // required.
        it.value()->setVisible(r.paineis & it.key());
        field(p.colunas.value(it.key())).Required = r.obrigatorios & it.key();
    }
    // The reduced rate is never asked for.
    field(p.sufixo.isEmpty() ? QString("PICMSREDUZIDO") : "PICMSREDUZIDO" + p.sufixo).Required = false;
}

void TFCadGrupoTribIcms::FormShow() {
    // The base goes first: it opens the lists and shows the form before the warning about a
    // missing regime appears.
    GrupoTributarioEditor::FormShow();
    if (Regime != "1" && Regime != "2" && Regime != "3") Mensagem(kSemRegime, MessageKind::Alerta);
}
