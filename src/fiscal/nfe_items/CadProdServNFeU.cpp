/*
 * Lists the items of one NF-e in a grid, works out two totals per row in memory and hands the
 * current row to a detail window for editing. Cod_NFe must be set before the list is opened,
 * because the query is bound to it, and Ch_Origem, Tipo_NF and Destino_NFe before an import. A
 * post from the row passes through NfeItens::recusa; an import writes through NfeItens::importa in
 * one transaction, and the list is then read again. Registro_Alterado tells the list whether the
 * detail window left anything to re-read.
 */
#include "CadProdServNFeU.h"

#include "AllOrNothing.h"
#include "CadItenProdServNFeU.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "NfeItens.h"
#include "Query.h"
#include "UserAction.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A line without a CFOP is listed too (left join), so that one can be chosen in its detail.
const QString kNfeItItens =
    "select (P.CHNFE + 0) as NOTA_ITEM, P.*, (P.ORIGEM_MERCADORIA_N11 || P.CST_N12)  AS "
    "ORICST, CF.CFOP AS CFOP,\n"
    "  cast(null as numeric(15,2)) as CVLTOTAL_SDESC, cast(null as numeric(15,2)) as "
    "CVLTOTAL_CDESC\n"
    "from TBL_NFE_PROD_SERV P\n"
    "LEFT JOIN TBL_NATUREZA_OP CF ON (CF.CODIGO = P.CH_NATOPE_CFOP_I08)\n"
    "WHERE P.CHNFE=:cod\n"
    "ORDER BY P.CODIGO";

} // namespace

const QString TFCadProdServNFe::kDetalhe = "TFCadItenProdServNFe";

// Built on the first call and shared afterwards, so the returned reference stays valid while the
// program runs.
const EditorSpec& TFCadProdServNFe::Spec() {
    static const EditorSpec spec{"Itens Produtos da NFe", kScreen,  kNfeItItens,
                                 "TBL_NFE_PROD_SERV",     "CODIGO", QString()};
    return spec;
}

TFCadProdServNFe::TFCadProdServNFe() {
    setObjectName("FCadProdServNFe");
    applySpec(Spec());
    recordsHistory = false;
    // The list itself offers no insert, save, delete or cancel; acExcluirExecute is also empty, so
    // a delete reached by another route does nothing.
    for (QToolButton* b : {spIncluir, spSalvar, spExcluir, spCancelar})
        b->hide();
    if (PanelBtn1) PanelBtn1->hide();

    // The query selects both CVLTOTAL columns as typed nulls only to reserve their places in the
    // row; the values are filled in here, by field position.
    qryTabela.OnCalcFields = [](db::Query& q, std::vector<QVariant>& v) {
        auto at = [&](const char* nome) -> QVariant& { return v[size_t(q.FieldByName(nome).Index())]; };
        // Null or unreadable text counts as zero, so a line with a blank price or discount still
        // gets its totals.
        auto money = [&](const char* nome) {
            const QVariant& x = at(nome);
            if (!x.isValid() || x.isNull()) return db::Money();
            if (x.metaType() == QMetaType::fromType<db::Money>()) return x.value<db::Money>();
            return db::Money::fromStoredText(x.toString()).value_or(db::Money());
        };
        // The product is rounded before the discount comes off: 2.5 x 1.333 = 3.3325 becomes 3.33,
        // and a discount of 0.33 leaves 3.00. The import fills VPROD_I11 with the same function,
        // so both round alike.
        const db::Money semDesc = NfeItens::valorProduto(money("QTD_COM_I10"), money("VLUNIT_COM_I10A"));
        at("CVLTOTAL_SDESC") = QVariant::fromValue(semDesc);
        at("CVLTOTAL_CDESC") = QVariant::fromValue(semDesc - money("VDESC_I17"));
    };

    // Names must match columns or aliases of kNfeItItens. The flag marks numbers, which are
    // right-aligned with two decimals; texts keep the grid's defaults.
    const struct {
        const char* campo;
        const char* titulo;
        bool valor;
    } colunas[] = {{"CPROD_I02", "Cod. Produto", false},
                   {"XPROD_DESCPROD_I04", "Descrição do Produto", false},
                   {"NCM_I05", "NCM/SH", false},
                   {"ORICST", "CST / CSOSN", false},
                   {"CFOP", "CFOP", false},
                   {"UNIDADE_I09", "UN", false},
                   {"QTD_COM_I10", "Qtde.", true},
                   {"VLUNIT_COM_I10A", "Vlr Unit.", true},
                   {"CVLTOTAL_SDESC", "Vl. S/Desconto", true},
                   {"VDESC_I17", "Desconto", true},
                   {"CVLTOTAL_CDESC", "Vl. C/Desconto", true},
                   {"VBC_ICMS_N15", "B. ICMS", true},
                   {"VL_ICMS_N17", "Vlr. ICMS", true},
                   {"PICMS_N16", "%ICMS", true},
                   {"PIPI_IPI_O13", "%IPI", true},
                   {"VL_FRETE_I15", "Vl. Frete", true},
                   {"VL_SEGURO_I16", "Vl. Seguro", true},
                   {"VL_OUTRAS_DESP_I17A", "Vl. Outras Desp.", true}};
    QList<ui::GridColumn> grade;
    for (const auto& c : colunas)
        grade << ui::GridColumn{c.campo, QString::fromUtf8(c.titulo), 0,
                                c.valor ? Qt::AlignRight : Qt::Alignment{}, c.valor ? "#0.00" : QString()};
    // Only the key is required: the base check names it.
    field("CODIGO");
    // Clears the flag on all fields first and sets the key's afterwards; in the reverse order the
    // loop would wipe the key's flag too.
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        qryTabela.Fields(i).Required = false;
    field("CODIGO").Required = true;
    field("CODIGO").DisplayLabel = "CODIGO";

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    GridItens = new ui::DbGrid(Panel2);
    GridItens->setObjectName("GridItens");
    GridItens->setQuery(&qryTabela);
    GridItens->setColumns(grade);
    // Only a blank CFOP is painted, in light red with a true result, to show which lines still
    // need one; a filled cell returns false untouched.
    GridItens->setCellPainter("CFOP", [](QPainter* p, const QRect& r, const QString& texto) {
        if (!texto.trimmed().isEmpty()) return false;
        p->fillRect(r, QColor(255, 200, 200));
        return true;
    });
    corpo->addWidget(GridItens, 1);
    connect(GridItens, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { acEditarExecute(); }); });

    pnImportacao = new QWidget(Panel2);
    pnImportacao->setObjectName("pnImportacao");
    auto* botoes = new QHBoxLayout(pnImportacao);
    sbIncluirProdOS = new QPushButton("O.S", pnImportacao);
    sbIncluirProdOS->setObjectName("sbIncluirProdOS");
    sbIncluirProdVenda = new QPushButton("Venda", pnImportacao);
    sbIncluirProdVenda->setObjectName("sbIncluirProdVenda");
    sbIncluirProdCompra = new QPushButton("Compra", pnImportacao);
    sbIncluirProdCompra->setObjectName("sbIncluirProdCompra");
    for (QPushButton* b : {sbIncluirProdOS, sbIncluirProdVenda, sbIncluirProdCompra})
        botoes->addWidget(b);
    corpo->addWidget(pnImportacao);
    pnImportacao->hide();
    // NfeItens::importa throws DbError when the note refuses changes, and Qt does not support
    // exceptions leaving a slot, so the handlers run inside runGuarded.
    connect(sbIncluirProdOS, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbIncluirProdOSClick(); }); });
    connect(sbIncluirProdVenda, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbIncluirProdVendaClick(); }); });
    connect(sbIncluirProdCompra, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbIncluirProdCompraClick(); }); });
    resize(1000, 500);
}

// The query is closed before the parameter changes so that opening it runs the select again for
// the current Cod_NFe.
void TFCadProdServNFe::openRecord() {
    qryTabela.Close();
    qryTabela.ParamByName("cod").setAsInteger(Cod_NFe);
    qryTabela.Open();
}

// Reopening loses the current row, so the line is sought again by its key; a key of zero or less
// skips the search.
void TFCadProdServNFe::Atualiza_QPrincipal(int chave) {
    if (!Registro_Alterado) return;
    openRecord();
    if (chave > 0) qryTabela.Locate("CODIGO", chave);
}

// The state is read in ibtTabela under a row lock, after the base class's own checks. On refusal
// the commit comes before the message, so the note is not kept locked while the user reads it, and
// Abort then stops the post.
void TFCadProdServNFe::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost();
    const QString erro = NfeItens::recusa(ibtTabela, field("CHNFE").AsInteger());
    if (erro.isEmpty()) return;
    commitRetaining();
    Mensagem(erro, MessageKind::Alerta);
    db::Abort();
}

void TFCadProdServNFe::importa(const QString& origem) {
    // new lines of the note, and the note's totals and texts with them
    const UserAction acao(this, {{0, db::WriteKind::Insert}, {0, db::WriteKind::Modify}});
    if (!acao) return;
    // Ends the window's pending work before the import's transaction starts, so the two do not
    // wait on each other's locks.
    commitRetaining();
    QString aviso;
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        aviso =
            NfeItens::importa(t, origem, Ch_Origem, NfeItens::Nota{Cod_NFe, Tipo_NF, Destino_NFe}).aviso();
    });
    // Reloads without looking at Registro_Alterado, since the new lines did not come through this
    // query; the warning waits until the transaction is over.
    openRecord();
    if (!aviso.isEmpty()) Mensagem(aviso, MessageKind::Alerta);
}

void TFCadProdServNFe::sbIncluirProdOSClick() {
    importa("O");
}

void TFCadProdServNFe::sbIncluirProdVendaClick() {
    importa("V");
}

void TFCadProdServNFe::sbIncluirProdCompraClick() {
    importa("C");
}

void TFCadProdServNFe::acEditarExecute() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    TFCadModelo::acEditarExecute();
    commitRetaining();
    // The key is kept because the reload below needs it after the row is gone. Clearing
    // Registro_Alterado keeps an earlier save from forcing a reload when this visit changes
    // nothing.
    Chave_Linha = keyField().AsInteger();
    Registro_Alterado = 0;
    // The line's detail works on this window's current row.
    Abre_Form(createForm<TFCadItenProdServNFe>(this, this), 2);
    // Reached once the detail has closed; an edit left open there is dropped before the list is
    // read again.
    if (qryTabela.State() != db::DataSetState::Browse) qryTabela.Cancel();
    Atualiza_QPrincipal(Chave_Linha);
}
