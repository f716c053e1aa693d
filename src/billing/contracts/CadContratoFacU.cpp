/*
 * Edits a factoring contract and keeps its parties, totals, open items, reminders and printed
 * outputs in step with the record shown. The constructor builds the pages and registers the
 * callbacks; after that a change of record goes through recordShown, which refreshes all of these
 * together. The items live in qryItens, on the same transaction as the contract, and are reopened
 * in abreItens alone, with the statement that filtro_ selects. Item actions save the contract
 * first, because an item needs its code, then commit and reload the list.
 */
#include "CadContratoFacU.h"

#include "CadContratoItensLancU.h"
#include "Clock.h"
#include "ContratoDocumento.h"
#include "ContratoFacAberto.h"
#include "ContratoValores.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "DbMemo.h"
#include "DocumentReminders.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpContratoFacAbertoU.h"
#include "LookupFieldU.h"
#include "LtModeloU.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"
#include "UserAction.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

const int kKcOrigemAgenda = 8;

// Reads one contract by its key. Each column in kKcDefaults must appear here, because a new
// contract receives those values by the same name.
const char* const kKcSelect =
    "select DT_CADASTRO, CODIGO, DT_VALIDADE, CHCONTRATANTE, CHCONTRATANTE_REP1, CHCONTRATANTE_REP2, "
    "CHCONTRATANTE_REP3, CHCONTRATANTE_REP4, CHCONTRATANTE_REP5, TX_COMPRA, VL_LIMITE_CREDITO, OBS, "
    "TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, MULTA_DEVOLUCAO, JUROS_MORATORIOS, PRAZO_RECOMPRATITULOS_HORAS, "
    "TX_ADVALOREM_INFERIOR, TX_ADVALOREM_SUPERIOR, VL_CONTRATO, QTD_DIAS_COMP_CHEQUE, CH_FIADOR1, "
    "CH_FIADOR2\n"
    "from TBL_CONTRATO_FAC\n"
    "WHERE CODIGO = :cod";

// The settings a new contract starts from.
const char* const kKcDefaults[] = {"TX_COMPRA",
                                   "PRAZO_NOTIFICACAO_HORAS",
                                   "MULTA_DEVOLUCAO",
                                   "JUROS_MORATORIOS",
                                   "PRAZO_RECOMPRATITULOS_HORAS",
                                   "TX_ADVALOREM_INFERIOR",
                                   "TX_ADVALOREM_SUPERIOR",
                                   "VL_CONTRATO",
                                   "QTD_DIAS_COMP_CHEQUE",
                                   "TIPO_JUROS"};

// Base of the calculated boxes, both those of the header and those under the items. They are bound
// to no column, so whoever shows a record has to fill or clear them.
QLineEdit* kcTotal(QWidget* parent, const char* name) {
    QLineEdit* e = TFCadDocumento::Caixa_Somente_Leitura(parent, name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Debits in red, credits in blue, paid rows on light grey; the kind in words.
class FiItensModel : public ui::QueryTableModel {
public:
    using ui::QueryTableModel::QueryTableModel;
    // Answers the roles that depend on the row's content and leaves the others to the base model.
    // The text colour depends on TIPO_RD and the background on PAG, independently: a paid debit is
    // red on light grey. A kind other than "C" or "D" keeps the base colour and shows an empty
    // text. The header passes an invalid index nowhere useful, so that case goes straight to the
    // base.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return ui::QueryTableModel::data(index, role);
        if (role == Qt::ForegroundRole) {
            const QString tipo = value(index.row(), "TIPO_RD").toString();
            if (tipo == "D") return QColor(Qt::red);
            if (tipo == "C") return QColor(Qt::blue);
        }
        if (role == Qt::BackgroundRole)
            return value(index.row(), "PAG").toString() == "S" ? TFLtModelo::Cor3DClara() : QColor(Qt::white);
        if (role == Qt::DisplayRole && fieldName(index.column()) == "TIPO_RD") {
            const QString tipo = value(index.row(), "TIPO_RD").toString();
            return tipo == "C" ? QString("Crédito") : tipo == "D" ? QString("Débito") : QString();
        }
        return ui::QueryTableModel::data(index, role);
    }
};

// "Pag." as a picture: one for "N", another for "S".
bool fiPagPainter(QPainter* p, const QRect& r, const QString& text) {
    // Returns true for a blank or unknown value too, so the cell counts as painted and stays empty
    // instead of showing the raw letter.
    const QString v = text.trimmed();
    if (v != "S" && v != "N") return true;
    const QIcon icon = QApplication::style()->standardIcon(v == "S" ? QStyle::SP_DialogApplyButton
                                                                    : QStyle::SP_DialogCancelButton);
    // The picture is at most 14 pixels and leaves 2 free in a low row: a height of 20 gives 14, a
    // height of 12 gives 10. It is centred across the cell and sits 1 pixel below its top.
    const int side = qMin(14, r.height() - 2);
    icon.paint(p, QRect(r.left() + (r.width() - side) / 2, r.top() + 1, side, side));
    return true;
}

} // namespace

// Counts and adds up a contract's open titles up to `limite`. The results are read by position,
// the amount in column 0 and the quantity in column 1, so the order of columns in kSqlTotalTitulos
// must not change. mostraTotais calls it twice with different limits to get the open and the
// overdue figures.
KcTotaisTitulos KcTotaisTitulos::le(db::Database& banco, db::Transaction& transacao, int contrato,
                                    const QDateTime& limite) {
    // the open titles as the report counts them, on the same date as their receivables
    db::Query q(&banco, &transacao);
    q.setSQL(ContratoFacAberto::kSqlTotalTitulos);
    q.ParamByName("VCONTRATO").setValue(contrato);
    q.ParamByName("VPAG").setValue(QString("AB"));
    q.ParamByName("VDATAPREVBAIXA").setValue(limite);
    q.Open();
    KcTotaisTitulos t;
    t.valor = q.Fields(0).AsMoney();
    t.quantidade = q.Fields(1).AsInteger();
    return t;
}

const EditorSpec& TFCadContratoFac::Spec() {
    static const EditorSpec spec{"Contrato Factoring", 273,      kKcSelect,
                                 "TBL_CONTRATO_FAC",   "CODIGO", "GEN_COD_CONTRATO_FAC"};
    return spec;
}

// qryItens is created on ibtTabela, the contract's own transaction, so a contract saved but not
// yet committed is already visible to the item statements. The spec goes in first because the
// fields built below bind to columns of its select.
TFCadContratoFac::TFCadContratoFac() : qryItens(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    FieldGrid top(header, &qryTabela);
    edDtCadastro = top.field("Dt. Cadastro", "DT_CADASTRO");
    Somente_Leitura(edDtCadastro);
    edDtCadastro->setFocusPolicy(Qt::NoFocus);
    edCodigo = top.beside("Código / Contrato", "CODIGO");
    Somente_Leitura(edCodigo);
    edCodigo->setEnabled(false);
    QFont bold = edCodigo->font();
    bold.setBold(true);
    edCodigo->setFont(bold);
    edDtValidade = top.beside<ui::DbDateEdit>("Dt. Validade Contrato", "DT_VALIDADE");
    edVlAberto = top.add("Vl. Total Aberto", kcTotal(header, "edVlAberto"));
    edQtdAberto = top.add("Qtd.Tit.", kcTotal(header, "edQtdAberto"), true);
    edVlAtraso = top.add("Vl. Total Atraso", kcTotal(header, "edVlAtraso"), true);
    edQtdAtraso = top.add("Qtd.Tit.", kcTotal(header, "edQtdAtraso"), true);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1, 1);
    auto* geral = new QWidget(PageControl1);
    PageControl1->addTab(geral, "Dados Gerais");
    FieldGrid grid(geral, &qryTabela);
    edContratante = grid.add("Contratante", parte("edContratante", "CHCONTRATANTE", "Contratante"));
    // An even number goes beside the previous one: representative 2 beside 1 and 4 beside 3, while
    // 5 starts a line of its own. Names and columns are derived from the number, so the loop's
    // limit must match the CHCONTRATANTE_REP columns of the select.
    for (int i = 1; i <= 5; ++i) {
        const QByteArray nome = "edContratanteRep" + QByteArray::number(i);
        const QByteArray campo = "CHCONTRATANTE_REP" + QByteArray::number(i);
        const QString rotulo = QString("Contratante (Representante %1)").arg(i);
        // only the first representative's column carries a label
        TLookupField* lk = parte(nome.constData(), campo.constData(), i == 1 ? rotulo : QString(campo));
        edContratanteRep << grid.add(rotulo, lk, i % 2 == 0);
    }
    edFiador1 = grid.add("Fiador 1", parte("edFiador1", "CH_FIADOR1", "Fiador 1"));
    edFiador2 = grid.add("Fiador 2", parte("edFiador2", "CH_FIADOR2", "Fiador 2"), true);

    // Registers an amount edit for the numeric key handling: eventFilter receives its events
    // through the filter and recognises it by its presence in valores_.
    auto valor = [this](ui::DbCurrencyEdit* e) {
        e->installEventFilter(this);
        valores_ << e;
        return e;
    };
    edTxCompra = valor(grid.field<ui::DbCurrencyEdit>("Tx. Compra (%)", "TX_COMPRA"));
    edVlLimiteCredito = valor(grid.beside<ui::DbCurrencyEdit>("Vl. Limite Crédito", "VL_LIMITE_CREDITO"));
    // Starts from each edit's own palette so that only the background changes and the text and
    // selection colours stay.
    for (ui::DbCurrencyEdit* e : {edTxCompra, edVlLimiteCredito}) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, QColor(Qt::yellow));
        e->setPalette(pal);
    }
    cbTipoJuros = grid.beside<ui::DbComboBox>("Tipo Cálculo", "TIPO_JUROS");
    cbTipoJuros->setChoices({"C", "D", "S", "T"});
    edPrazoNotificacao =
        grid.field<ui::DbIntegerEdit>("Prazo Notificação Retorno Títulos (Horas)", "PRAZO_NOTIFICACAO_HORAS");
    edPrazoRecompra = grid.beside<ui::DbIntegerEdit>("Prazo Recompra Título Devolvido (Horas)",
                                                     "PRAZO_RECOMPRATITULOS_HORAS");
    edDiasFlt = grid.beside<ui::DbIntegerEdit>("Qtd. Dias FLT", "QTD_DIAS_COMP_CHEQUE");
    edMulta = valor(grid.field<ui::DbCurrencyEdit>("Multa Devolução Título (%)", "MULTA_DEVOLUCAO"));
    edJuros =
        valor(grid.beside<ui::DbCurrencyEdit>("Juros Moratórios Devolução Título (%)", "JUROS_MORATORIOS"));
    edAdvaloremInferior =
        valor(grid.field<ui::DbCurrencyEdit>("Tx. Inferior Advalorem (%)", "TX_ADVALOREM_INFERIOR"));
    edAdvaloremSuperior =
        valor(grid.beside<ui::DbCurrencyEdit>("Tx. Superior Advalorem (%)", "TX_ADVALOREM_SUPERIOR"));
    edVlContrato = valor(grid.beside<ui::DbCurrencyEdit>("Valor Contrato", "VL_CONTRATO"));
    mmObs = grid.field<ui::DbMemo>("Observações", "OBS");
    mmObs->setMaximumHeight(80);

    tabItens_ = new QWidget(PageControl1);
    PageControl1->addTab(tabItens_, "Faturas em aberto");
    montaItens(tabItens_);
    // Entering the page goes back to the pending filter each time, whatever was chosen before, and
    // thereby reloads the items. Giving the grid the focus is also what enables the item buttons,
    // through eventFilter.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (PageControl1->widget(i) != tabItens_) return;
        runGuarded([this] { aplicaFiltro(contrato_itens::Filtro::Pendente); });
        grdItens->setFocus();
    });

    auto* agenda = new QWidget(PageControl1);
    PageControl1->addTab(agenda, "Agendamento (Lembretes)");
    // The reminders follow the contract but take their client from CHCONTRATANTE, so the column
    // name here has to match the select.
    DocumentRemindersConfig cfg;
    cfg.origem = kKcOrigemAgenda;
    cfg.colCliente = "CHCONTRATANTE";
    Lembretes = new DocumentReminders(this, cfg, agenda);

    sbImprimir_contrato = new QPushButton("Gerar Contrato");
    sbImprimir_contrato->setObjectName("sbImprimir_contrato");
    PanelBtn2->layout()->addWidget(sbImprimir_contrato);
    connect(sbImprimir_contrato, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbImprimir_contratoClick(); }); });
    sbImprimir = new QPushButton("Imprimir");
    sbImprimir->setObjectName("sbImprimir");
    PanelBtn2->layout()->addWidget(sbImprimir);
    // Connected without runGuarded, unlike the button above, because sbImprimirClick guards its
    // own body.
    connect(sbImprimir, &QPushButton::clicked, this, [this] { sbImprimirClick(); });
    pmImprimir = new QMenu(this);
    pmImprimir->setObjectName("pmImprimir");
    // One menu entry per kind of report. `tipo` is captured by value since the loop variable is
    // gone when the entry is clicked.
    for (auto tipo : {ContratoFacAberto::Tipo::Aberto, ContratoFacAberto::Tipo::Atraso,
                      ContratoFacAberto::Tipo::Baixados}) {
        QAction* a = pmImprimir->addAction(QString::fromUtf8(ContratoFacAberto::sabor(tipo).menu));
        connect(a, &QAction::triggered, this, [this, tipo] { runGuarded([this, tipo] { Imprime(tipo); }); });
        acImprime << a;
    }

    Prepara_Campos({{"DT_CADASTRO", "Dt. Cadastro", true},
                    {"DT_VALIDADE", "Dt. Validade Contrato", true},
                    {"CHCONTRATANTE", "Contratante", true},
                    {"CHCONTRATANTE_REP1", "Contratante (Representante 1)", true},
                    {"TX_COMPRA", "Tx. Compra (%)", true},
                    {"VL_LIMITE_CREDITO", "Vl. Limite Crédito", true},
                    {"TIPO_JUROS", "Tipo Cálculo", true},
                    {"PRAZO_NOTIFICACAO_HORAS", "Prazo Notificação Retorno Títulos (Horas)", true},
                    {"MULTA_DEVOLUCAO", "Multa Devolução Título (%)", true},
                    {"JUROS_MORATORIOS", "Juros Moratórios Devolução Título (%)", true},
                    {"PRAZO_RECOMPRATITULOS_HORAS", "Prazo Recompra Título Devolvido (Horas)", true},
                    {"TX_ADVALOREM_INFERIOR", "Tx. Inferior Advalorem (%)", true},
                    {"TX_ADVALOREM_SUPERIOR", "Tx. Superior Advalorem (%)", true},
                    {"VL_CONTRATO", "Valor Contrato", true},
                    {"QTD_DIAS_COMP_CHEQUE", "Qtd. Dias FLT", true}});
    // Ties each lookup to its own key column, whose name parte() left in the kcCampo property. A
    // change of that key, by the user or by a change of record, then ends in parteMudou for that
    // lookup.
    for (TLookupField* lk : partes())
        Observa_Chave(lk->property("kcCampo").toString(),
                      [this, lk](const QVariant& k) { parteMudou(lk, k); });
    // A different contract code means different titles, so the header totals are read again
    // whenever the key changes.
    Observa_Chave("CODIGO", [this](const QVariant&) { mostraTotais(); });
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       Segue_Chaves();
                       applyState();
                   });
}

TFCadContratoFac::~TFCadContratoFac() {
    // The queries are members and are destroyed after this body has run. Cutting their signals
    // first keeps a close during destruction from calling slots of a form that is already partly
    // gone.
    disconnect(&qryTabela, nullptr, this, nullptr);
    disconnect(&qryItens, nullptr, this, nullptr);
}

// The eight lookups of people, in screen order: the contracting client, five representatives and
// two guarantors. Code that must treat them all alike goes through here, so a new lookup has to be
// added to this list to get its name shown and cleared.
QList<TLookupField*> TFCadContratoFac::partes() const {
    QList<TLookupField*> l{edContratante};
    l << edContratanteRep << edFiador1 << edFiador2;
    return l;
}

// Creates a lookup of clients by name for one key column. kcCampo must be set because the
// constructor reads it back to observe the right column; without it the client's name would not
// follow the key.
TLookupField* TFCadContratoFac::parte(const char* nome, const char* campo, const QString& rotulo) {
    auto* lk = new TLookupField(Panel2);
    lk->setProperty("kcCampo", QString(campo));
    Pesquisa p{
        lk,
        nome,
        campo,
        "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\rWHERE F.NOME LIKE %1\rORDER BY "
        "F.NOME",
        "Codigo;Nome",
        "Nome",
        "Clientes Selecionados",
        rotulo,
        "TBL_CLIENTE",
        "NOME",
        "TFCadCliente",
        "CLIENTE",
        nullptr,
        {}};
    Prepara_Pesquisa(p);
    return lk;
}

// The base class opens the record first. A lookup's "new" button is then enabled only if its
// editor class is registered, and recordShown fills what depends on the record.
void TFCadContratoFac::FormShow() {
    TFCadDocumento::FormShow();
    for (TLookupField* lk : partes())
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    recordShown();
}

// Both extra queries are closed here explicitly because the base class knows only the contract's
// own query.
void TFCadContratoFac::FormClose() {
    TFCadDocumento::FormClose();
    Lembretes->qryagenda.Close();
    qryItens.Close();
}

// Refreshes everything that hangs on the contract shown, in one place. With no row there is no key
// to look a name up by, so the names left from the previous record are cleared by hand. Totals and
// items cope with a missing key themselves, which is why they are called in either case.
void TFCadContratoFac::recordShown() {
    Segue_Chaves();
    if (!qryTabela.Active() || qryTabela.IsEmpty())
        for (TLookupField* lk : partes())
            lk->edLookup->clear();
    Lembretes->Documento_Mostrado();
    mostraTotais();
    applyState();
    abreItens();
}

void TFCadContratoFac::applyState() {
    // Printing needs a row. It is re-evaluated on each change of record or of the table's state,
    // since an insert or a cancel can bring a row or take it away.
    sbImprimir->setEnabled(qryTabela.Active() && !qryTabela.IsEmpty());
}

void TFCadContratoFac::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    applyState();
}

// Shows the name for a party's key and, where due, the message kept with that client. An invalid
// key clears the name; a key that finds no client leaves the text as it was.
void TFCadContratoFac::parteMudou(TLookupField* lk, const QVariant& key) {
    if (!key.isValid()) {
        lk->edLookup->clear();
        return;
    }
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select NOME, MENSAGEM, TIPO_MENSAGEM from TBL_CLIENTE where CODIGO = :cod");
    q.ParamByName("cod").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    lk->edLookup->setText(q.FieldByName("NOME").AsString());
    const QString mensagem = q.FieldByName("MENSAGEM").AsString();
    const QString tipo = q.FieldByName("TIPO_MENSAGEM").AsString();
    // The texts are already copied out, so the query can be closed before a notice is possibly put
    // before the user.
    q.Close();
    // The notice appears only while a contract still without a code is being edited. Merely
    // browsing, or changing a contract that has its code, shows none.
    if (isEditing() && !Chave_Valida(Valor("CODIGO")).isValid()) Aviso_Cliente(mensagem, tipo);
}

void TFCadContratoFac::mostraTotais() {
    // Cleared before the key is tested, so a contract without a code shows empty boxes and not the
    // figures of the one before it.
    for (QLineEdit* e : {edVlAberto, edQtdAberto, edVlAtraso, edQtdAtraso})
        e->clear();
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    const QDateTime agora = os::Clock::now();
    // The limit 36500 days ahead, about a hundred years, makes the open total take in practically
    // any due date. The overdue total uses the present moment as its limit. Both come from the
    // same reading of the clock, and the overdue titles are therefore also part of the open ones.
    const KcTotaisTitulos aberto = KcTotaisTitulos::le(Modulo->Conect, ibtTabela, codigo.toInt(),
                                                       QDateTime(agora.date().addDays(36500), agora.time()));
    const KcTotaisTitulos atraso = KcTotaisTitulos::le(Modulo->Conect, ibtTabela, codigo.toInt(), agora);
    edVlAberto->setText(aberto.valor.toString(2));
    edQtdAberto->setText(QString::number(aberto.quantidade));
    edVlAtraso->setText(atraso.valor.toString(2));
    edQtdAtraso->setText(QString::number(atraso.quantidade));
}

// Fills a new contract once the base class has done its part. Row 1 of the settings supplies the
// rates and terms, copied by column name, so later changes to the settings do not reach contracts
// already created.
void TFCadContratoFac::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    const QDate hoje = os::Clock::today();
    qryTabela.FieldByName("DT_CADASTRO").setValue(hoje);
    db::Query cfg(&Modulo->Conect, &ibtTabela);
    cfg.setSQL("select * from TBL_CONFIG_FAC where CODIGO = 1");
    cfg.Open();
    // Without a settings row the contract is valid until today and the rates stay unfilled for the
    // user to enter.
    if (cfg.IsEmpty()) {
        qryTabela.FieldByName("DT_VALIDADE").setValue(hoje);
        return;
    }
    for (const char* campo : kKcDefaults)
        qryTabela.FieldByName(campo).setValue(cfg.FieldByName(campo).Value());
    // The validity counts from today: with 30 days in the settings, a contract entered on 10 March
    // is valid until 9 April.
    qryTabela.FieldByName("DT_VALIDADE")
        .setValue(hoje.addDays(cfg.FieldByName("QTD_DIAS_VALIDADE_CONTRATO").AsInteger()));
}

void TFCadContratoFac::sbImprimir_contratoClick() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    // Takes its data from the row as it stands in qryTabela, so pending edits are not saved
    // beforehand, in contrast to sbImprimirClick.
    ContratoDocumento(Modulo->Conect).gerar(ContratoDados::doRegistro(qryTabela));
}

// Has three duties: it switches the item buttons with the grid's focus, gives the grid its own
// shortcuts and checks the keys of the amount edits. Focus events are only observed and still
// reach the base class; shortcuts that are handled end here.
bool TFCadContratoFac::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdItens && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // the item buttons work while the grid has the focus; another window taking it is no leaving
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            for (QPushButton* b : {spIncluirItem, spEditarItem, spExcluirItem})
                b->setEnabled(event->type() == QEvent::FocusIn);
    }
    if (watched == grdItens) {
        // Ctrl+N, Ctrl+E and Ctrl+D in the grid are the items' own
        const auto itemKey = [](QKeyEvent* k) -> void (TFCadContratoFac::*)() {
            // The modifiers are compared as a whole, so Ctrl+Shift+N is not taken for Ctrl+N. A
            // null result means that the key does not belong to the items.
            const bool ctrl = k->modifiers() == Qt::ControlModifier;
            if ((ctrl && k->key() == Qt::Key_N) ||
                (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_Insert))
                return &TFCadContratoFac::spIncluirItemClick;
            if (ctrl && k->key() == Qt::Key_E) return &TFCadContratoFac::spEditarItemClick;
            if ((ctrl && k->key() == Qt::Key_D) ||
                (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_Delete))
                return &TFCadContratoFac::spExcluirItemClick;
            return nullptr;
        };
        // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes the key
        // arrive as a plain KeyPress below, instead of firing an action of the form that uses the
        // same combination.
        if (event->type() == QEvent::ShortcutOverride && itemKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            // Returning true after the action keeps the grid and the form from handling the same
            // key a second time.
            if (auto acao = itemKey(static_cast<QKeyEvent*>(event))) {
                runGuarded([this, acao] { (this->*acao)(); });
                return true;
            }
        }
    }
    const bool valor =
        std::any_of(valores_.begin(), valores_.end(), [watched](QObject* e) { return e == watched; });
    if (event->type() == QEvent::KeyPress && valor) {
        auto* k = static_cast<QKeyEvent*>(event);
        // A printable key that cannot put the contract in edit is dropped here, before the numeric
        // filter sees it. Keys without text skip this step, as at(0) needs at least one character.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
        if (Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched), k)) return true;
    }
    return TFCadDocumento::eventFilter(watched, event);
}

void TFCadContratoFac::sbImprimirClick() {
    runGuarded([this] {
        // Each step depends on the one before: the right to print and a row, then a successful
        // save, then a valid code, then the commit. The menu opens only after all of them, so
        // Imprime finds a stored contract. A refused save simply leaves the form as it is.
        if (!Botao_Permitido("sbImprimir") || !qryTabela.Active() || qryTabela.IsEmpty()) return;
        if (!Salva_Documento() || !Chave_Valida(Valor("CODIGO")).isValid()) return;
        commitRetaining();
        pmImprimir->popup(QCursor::pos());
    });
}

// Reads the report's data first and only then creates the preview form. If that form reports
// itself refused, the method ends without a preview. The present moment passed to `le` is the
// reference date of the report.
void TFCadContratoFac::Imprime(ContratoFacAberto::Tipo tipo) {
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    const ContratoFacAberto dados =
        ContratoFacAberto::le(Modulo->Conect, ibtTabela, codigo.toInt(), tipo, os::Clock::now());
    auto* f = createForm<TFImpContratoFacAberto>(this);
    if (f->Refused()) return;
    f->prepara(dados, tipo);
    Previa_Impressa(f);
}

// ---- page "Faturas em aberto" ----

QWidget* TFCadContratoFac::montaItens(QWidget* pagina) {
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(4, 4, 4, 4);
    auto* titulo = new QLabel("<b>Itens Pendentes - Faturas em aberto</b>", pagina);
    l->addWidget(titulo);

    auto* filtros = new QHBoxLayout;
    l->addLayout(filtros);
    for (const contrato_itens::FiltroDef& d : contrato_itens::filtros()) {
        auto* rb = new QRadioButton(d.rotulo, pagina);
        rb->setObjectName("rbFiltro" + QString::number(int(d.filtro)));
        const contrato_itens::Filtro f = d.filtro;
        // Connected to `clicked` and not to `toggled`: aplicaFiltro checks the button from code,
        // which would emit `toggled` and load the items again.
        connect(rb, &QRadioButton::clicked, this, [this, f] { runGuarded([this, f] { aplicaFiltro(f); }); });
        filtros->addWidget(rb);
        // aplicaFiltro uses the filter's number as an index into this list, so filtros() has to
        // list the filters in the order of their enum values.
        rbFiltro << rb;
    }
    filtros->addStretch(1);

    auto* botoes = new QHBoxLayout;
    l->addLayout(botoes);
    // Builds an item button that runs a method of the form under runGuarded. `acao` is captured by
    // value because the lambda outlives this call.
    auto botao = [&](const QString& texto, const char* nome, void (TFCadContratoFac::*acao)()) {
        auto* b = new QPushButton(texto, pagina);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        // The button must not take the focus: a click would otherwise move it out of the grid, and
        // eventFilter would disable the button before the click is complete.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this,
                [this, acao] { runGuarded([this, acao] { (this->*acao)(); }); });
        botoes->addWidget(b);
        return b;
    };
    spIncluirItem = botao("Incluir (Ctrl+N)", "spIncluirItem", &TFCadContratoFac::spIncluirItemClick);
    spEditarItem = botao("Editar (Ctrl+E)", "spEditarItem", &TFCadContratoFac::spEditarItemClick);
    spExcluirItem = botao("Excluir (Ctrl+D)", "spExcluirItem", &TFCadContratoFac::spExcluirItemClick);
    // on while the grid has the focus
    for (QPushButton* b : {spIncluirItem, spEditarItem, spExcluirItem})
        b->setEnabled(false);
    // Builds a navigation button around one of the query's cursor moves. The query is tested at
    // each click, since it may be closed or empty by then. Like the item buttons it leaves the
    // focus in the grid, but it stays enabled without it.
    auto nav = [&](QStyle::StandardPixmap icone, const QString& dica, const char* nome,
                   void (db::Query::*mover)()) {
        auto* b = new QToolButton(pagina);
        b->setObjectName(nome);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, mover] {
            runGuarded([this, mover] {
                if (qryItens.Active() && !qryItens.IsEmpty()) (qryItens.*mover)();
            });
        });
        botoes->addWidget(b);
        return b;
    };
    spPrimItem = nav(QStyle::SP_MediaSkipBackward, "Primeiro", "spPrimItem", &db::Query::First);
    spAntItem = nav(QStyle::SP_MediaSeekBackward, "Anterior", "spAntItem", &db::Query::Prior);
    spProxItem = nav(QStyle::SP_MediaSeekForward, "Próximo", "spProxItem", &db::Query::Next);
    spUltItem = nav(QStyle::SP_MediaSkipForward, "Último", "spUltItem", &db::Query::Last);
    botoes->addStretch(1);

    grdItens = new ui::DbGrid(new FiItensModel, pagina);
    grdItens->setObjectName("grdItens");
    grdItens->setQuery(&qryItens);
    // These are all the columns any filter may need; abreItens hides those that the chosen filter
    // does not want, matching them by field name.
    grdItens->setColumns({{"DT_CADASTRO", "Dt. Cadastro"},
                          {"DT_VENCIMENTO", "Dt. Vencimento"},
                          {"TIPO_RD", "Tipo Débito / Crédito", 14},
                          {"VL_TOTAL", "Vl. Total", 12, Qt::AlignRight | Qt::AlignVCenter, "#0.00"},
                          {"DESCRICAO", "Descrição", 40},
                          {"CHCHEQUE", "Cod.Título"},
                          {"PAG", "Pag.", 5},
                          {"DATAPAG", "Dt. Pag."},
                          {"CHCOD_MOVIMENTO", "Cod. Mov. Financ."},
                          {"CHBORDERO", "Cód. Borderô"},
                          {"CHBORDEROITENS", "Cod. Item Bordero"}});
    grdItens->setCellPainter("PAG", fiPagPainter);
    grdItens->setStyleSheet("QTableView { selection-background-color: blue; selection-color: white; }");
    grdItens->installEventFilter(this);
    // Double click and Enter both lead to the same edit method as the button, so the contract is
    // saved first by whichever way the item is opened.
    connect(grdItens, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { spEditarItemClick(); }); });
    connect(grdItens, &ui::DbGrid::enterPressed, this,
            [this] { runGuarded([this] { spEditarItemClick(); }); });
    l->addWidget(grdItens, 1);

    auto* totais = new QHBoxLayout;
    l->addLayout(totais);
    auto total = [&](const QString& rotulo, const char* nome) {
        totais->addWidget(new QLabel(rotulo, pagina));
        QLineEdit* e = kcTotal(pagina, nome);
        totais->addWidget(e);
        return e;
    };
    edTotCredito = total("Total Crédito:", "edTotCredito");
    edTotDebito = total("Total Débito:", "edTotDebito");
    edTotDiferenca = total("Total (Crédito - Débito):", "edTotDiferenca");
    return pagina;
}

// The single way to change the filter, for a click as well as for entering the page: it records
// the choice, marks its button and reloads.
void TFCadContratoFac::aplicaFiltro(contrato_itens::Filtro filtro) {
    filtro_ = filtro;
    rbFiltro.at(int(filtro))->setChecked(true);
    abreItens();
}

// Reloads the items for the contract and filter in force and, given an item code, returns the
// cursor to it. The query is closed before its statement is replaced, as the text may differ from
// one filter to the next.
void TFCadContratoFac::abreItens(int item) {
    qryItens.Close();
    qryItens.setSQL(contrato_itens::sql(filtro_));
    const QVariant contrato = Chave_Valida(Valor("CODIGO"));
    // A contract without a code is asked for as 0, so the query still opens and the grid and
    // totals have something to work on.
    qryItens.ParamByName("contrato").setAsInteger(contrato.isValid() ? contrato.toInt() : 0);
    qryItens.Open();
    qryItens.FieldByName("VL_TOTAL").DisplayFormat = "#0.00";
    // With no filter chosen yet nothing is hidden. The loop sets each column either way, so one
    // hidden by the previous filter comes back.
    const QStringList ocultas = filtro_ ? contrato_itens::filtro(*filtro_).ocultas : QStringList();
    ui::QueryTableModel* m = grdItens->queryModel();
    for (int c = 0; c < m->columnCount(); ++c)
        grdItens->setColumnHidden(c, ocultas.contains(m->fieldName(c)));
    mostraTotaisItens();
    // Done last, after the totals have been taken from the same query, so that the cursor ends on
    // the requested item. Zero means no item is asked for.
    if (item > 0) qryItens.Locate("CODIGO", item);
}

void TFCadContratoFac::mostraTotaisItens() {
    const contrato_itens::Totais t = contrato_itens::soma(qryItens);
    edTotCredito->setText(contrato_itens::formata(t.credito));
    edTotDebito->setText(contrato_itens::formata(t.debito));
    edTotDiferenca->setText(contrato_itens::formata(t.diferenca()));
    QPalette pal = edTotDiferenca->palette();
    // Strictly below zero is red: credits of 100 against debits of 150 give -50 in red, while an
    // exact balance shows in blue.
    pal.setColor(QPalette::Text, t.diferenca() < db::Money() ? QColor(Qt::red) : QColor(Qt::blue));
    edTotDiferenca->setPalette(pal);
}

// Makes sure the contract exists with a valid code before an item is added, edited or deleted. A
// contract not in edit is not saved again, only its code is checked.
bool TFCadContratoFac::salvaContratoItens() {
    if (isEditing() && !Salva_Documento()) return false;
    return Chave_Valida(Valor("CODIGO")).isValid();
}

// Opens the item editor, for a new item or for the current one, and puts the list back afterwards.
// Callers must have gone through salvaContratoItens, since the contract's code is taken here as it
// stands and handed to the editor as a property before it is shown.
void TFCadContratoFac::abreItem(bool inclusao) {
    const int contrato = Valor("CODIGO").toInt();
    const int atual =
        qryItens.Active() && !qryItens.IsEmpty() ? qryItens.FieldByName("CODIGO").AsInteger() : 0;
    EditorRequest request;
    request.inclusao = inclusao;
    if (!inclusao) request.key = atual;
    request.showNavigation = false;
    request.prepare = [contrato](TForm* f) { f->setProperty("Cod_Contrato", contrato); };
    const EditorResult r = request.open(createForm<TFCadContratoItensLanc>(this));
    if (!r.shown) return;
    if (r.changed) Registro_Alterado = 1;
    commitRetaining();
    // A saved item becomes the current one; otherwise the cursor returns to where it was. Adding
    // item 57 while on 40 ends on 57, and giving up ends on 40 again.
    abreItens(r.savedKey.toInt() > 0 ? r.savedKey.toInt() : atual);
}

void TFCadContratoFac::spIncluirItemClick() {
    const UserAction acao(this, {Direito_Registro()});
    // The right and the permission to alter are tested before the save, so a refused user does not
    // cause the contract to be stored. `acao` stays alive until the method ends, covering the item
    // editor as well.
    if (!acao || !Alteracao_Permitida() || !salvaContratoItens()) return;
    abreItem(true);
}

void TFCadContratoFac::spEditarItemClick() {
    if (!salvaContratoItens()) return;
    // Saving the contract may have changed the list, so the current row is tested after it. With
    // no item to open, only the totals are refreshed.
    if (qryItens.Active() && !qryItens.IsEmpty())
        abreItem(false);
    else
        mostraTotaisItens();
}

// Deletes the current item unless a borderô or a financial movement is linked to it. The rights
// and the user's answer come first, the contract is saved next, and only then are the links read
// from the database, not from the list, which may be out of date.
void TFCadContratoFac::spExcluirItemClick() {
    if (!qryItens.Active() || qryItens.IsEmpty()) return;
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    if (Confirma("Deseja excluir o registro?") != Answer::Sim) return;
    if (!salvaContratoItens()) return;
    // Tested again because saving the contract can reload the items; the code below is taken from
    // the row that is current after that.
    if (!qryItens.Active() || qryItens.IsEmpty()) return;
    const int item = qryItens.FieldByName("CODIGO").AsInteger();
    commitRetaining();
    // the item as stored now: a borderô or a movement taken meanwhile counts too
    db::Query leitura(&Modulo->Conect, &ibtTabela);
    // An empty result means the item is no longer there: both blocks are skipped and the list is
    // just reloaded. In a found item, 0 stands for no link.
    const std::optional<contrato_itens::Vinculos> v = contrato_itens::vinculos(leitura, item);
    if (v && (v->bordero != 0 || v->movimento != 0)) {
        Mensagem(contrato_itens::kRecusaExclusao, MessageKind::Alerta);
        abreItens(item);
        return;
    }
    if (v) {
        db::Query apaga(&Modulo->Conect, &ibtTabela);
        // The condition repeats the check inside the delete itself, so an item linked between the
        // reading above and this statement is not removed.
        apaga.setSQL("delete from TBL_CONTRATO_FAC_ITENS where CODIGO = :item and CHBORDERO is null and "
                     "CHCOD_MOVIMENTO is null");
        apaga.ParamByName("item").setAsInteger(item);
        apaga.ExecSQL();
        // No row affected means that the item was linked or removed in between. The user gets the
        // same refusal as above and the list is reloaded at that item.
        if (apaga.RowsAffected() == 0) {
            commitRetaining();
            Mensagem(contrato_itens::kRecusaExclusao, MessageKind::Alerta);
            abreItens(item);
            return;
        }
        commitRetaining();
        // Marked only after a delete that took effect, so a refusal does not report the contract
        // as changed.
        Registro_Alterado = 1;
    }
    abreItens();
}
