/*
 * Shows what was soft-deleted and lets the user remove it for good, and also lists the logged
 * changes to items. The main window holds two grids, movements and items, read on the same
 * transaction and always re-read together by releGrades. A double click puts the movement's code
 * in the global Cod_Movimento_Excluido and opens a read-only detail, which loads that code in a
 * transaction of its own. A movement can be removed only once it has no items left, so its items
 * go first. The change log is a separate list without editing.
 */
#include "LtMovimentoExcluidosU.h"

#include "AllOrNothing.h"
#include "DbError.h"
#include "DbGrid.h"
#include "Field.h"
#include "FieldType.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtMovimentoComumU.h"
#include "ModuloU.h"
#include "UserAction.h"

#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Only soft-deleted items: a live item of a live movement is not removed from here.
const char* const kMovExclItens =
    "select I.COD_ITENS_MOV, I.CH_COD_MOVIMENTO, I.DT_EXCLUSAO, I.VALOR, C.DESCRICAO, U.LOGIN\n"
    "from TBL_ITENS_MOV I\n"
    "LEFT JOIN TBL_USUARIO U ON (I.CH_COD_USUARIO_EXCLUSAO=U.CODIGO)\n"
    "inner JOIN TBL_CONTAS C ON (C.COD_CONTA=I.CH_COD_CONTA)\n"
    "where I.EXCLUSAO='S'\n"
    "order by I.DT_EXCLUSAO DESC";

// The user is a left join, so a movement without a deleting user still appears. The invoice type
// and the contact are inner joins: if either is not found there is no row, and the detail fields
// filled from this query stay blank.
const char* const kMovExclDetalhe =
    "select M.COD_MOVIMENTO, M.DT_CADASTRO, M.NUM_DOC, M.TIPO_DC, M.DT_FATURAMENTO, M.DT_VENCIMENTO, "
    "M.DT_BAIXA, M.BAIXA, M.CUSTODIA, M.PARCELA, M.HISTORICO, M.VALOR_TOTAL, M.EXCLUSAO, U.LOGIN, "
    "F.DESCRICAO AS TIPO_FATURA, C.NOME\n"
    "from TBL_MOVIMENTO M\n"
    "LEFT JOIN TBL_USUARIO U ON (U.CODIGO = M.CH_COD_USUARIO_EXCLUSAO)\n"
    "INNER JOIN TBL_TIPO_FATURA F ON(M.CH_COD_TIPO_FATURA=F.COD_TIPO_FATURA)\n"
    "INNER JOIN TBL_CLIENTE C ON (M.CH_COD_CONTATO=C.CODIGO)\n"
    "where M.COD_MOVIMENTO = :cod ";

// Kept apart from the movement query so that a movement whose account is not found still shows,
// with only "Banco", "Agência" and "Conta" blank.
const char* const kMovExclConta = "select C.DESCRICAO, C.NUM_AGENCIA, C.NUM_CONTA\n"
                                  "from TBL_CONTAS_FIN C, TBL_MOVIMENTO M\n"
                                  "WHERE C.COD_CONTAS_FIN=M.CH_COD_CONTA_FIN AND\n"
                                  "M.COD_MOVIMENTO=:cod";

const QString kMovExclConfirma = QStringLiteral("Tem certeza que deseja excluir?");

// A closed query counts as empty, and Active is tested first so that IsEmpty is not asked of a
// closed one.
bool movExclVazia(const db::Query& q) {
    return !q.Active() || q.IsEmpty();
}

} // namespace

const ListSpec& TFLtMovimentoExcluidos::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Movimentos Excluídos";
        s.screen = kScreen;
        s.query.select = "M.COD_MOVIMENTO, M.NUM_DOC, M.PARCELA, M.DT_EXCLUSAO, C.NOME, U.LOGIN";
        s.query.from = "TBL_MOVIMENTO M";
        s.query.joins = {"left JOIN TBL_USUARIO U ON ( U.CODIGO=M.CH_COD_USUARIO_EXCLUSAO)",
                         "inner JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)"};
        // The condition sits in the spec and not in Filtro_Fixo, which FormShow clears; the list
        // therefore stays limited to deleted movements.
        s.query.where = "M.EXCLUSAO='S'";
        s.query.orderBy = "M.DT_EXCLUSAO DESC";
        s.table = "TBL_MOVIMENTO";
        s.key = "COD_MOVIMENTO";
        s.columns = {{"COD_MOVIMENTO", "Código", SearchKind::None, 8},
                     {"NUM_DOC", "Num. Doc.", SearchKind::None, 12},
                     {"NOME", "Contato", SearchKind::None, 30},
                     {"PARCELA", "Parcela", SearchKind::None, 6},
                     {"LOGIN", "Usuário (Exclusão)", SearchKind::None, 15},
                     {"DT_EXCLUSAO", "Dt. Exclusão", SearchKind::None, 18}};
        s.namedColumnsOnly = true;
        s.filterBar = false;
        return s;
    }();
    return spec;
}

TFLtMovimentoExcluidos::TFLtMovimentoExcluidos()
    : TFLtModelo(Spec()), qryItens(&Modulo->Conect, &ibtPrincipal) {
    keyFieldName = QStringLiteral("COD_MOVIMENTO");
    // Adding and editing make no sense here, and deletion works through the Delete key, which can
    // tell the two grids apart.
    for (QWidget* w : std::initializer_list<QWidget*>{spIncluir, spEditar, spExcluir, spLocalizar,
                                                      Btn_Primeiro, Btn_Anterior, Btn_Proximo, Btn_Ultimo})
        w->hide();
    qryItens.setSQL(kMovExclItens);

    // The cast is not checked at run time, so the base class must keep a box layout as its main
    // layout.
    auto* box = static_cast<QBoxLayout*>(layout());
    lbMovimentos = new QLabel("Movimentos Excluídos:", this);
    lbMovimentos->setObjectName("lbMovimentos");
    box->insertWidget(box->indexOf(Grid1), lbMovimentos);
    lbItens = new QLabel("Itens de Movimento Excluídos:", this);
    lbItens->setObjectName("lbItens");
    GridItens = new ui::DbGrid(this);
    GridItens->setObjectName("GridItens");
    GridItens->setQuery(&qryItens);
    GridItens->setColumns({{"COD_ITENS_MOV", "Código", 8, {}, {}},
                           {"DESCRICAO", "Conta", 30, {}, {}},
                           {"VALOR", "Valor", 10, {}, "#0.00"},
                           {"LOGIN", "Usuário (Exclusão)", 15, {}, {}},
                           {"DT_EXCLUSAO", "Dt. Exclusão", 18, {}, {}},
                           {"CH_COD_MOVIMENTO", "Cód. Mov.", 8, {}, {}}});
    // Taken after lbMovimentos went in above Grid1 and pushed it down by one. If Grid1 was at 2 it
    // is now at 3, so the items label goes to 4 and the items grid to 5.
    const int abaixo = box->indexOf(Grid1) + 1;
    box->insertWidget(abaixo, lbItens);
    box->insertWidget(abaixo + 1, GridItens, 1);

    // a double click shows the detail instead of an editor
    disconnect(Grid1, &ui::DbGrid::rowDoubleClicked, this, nullptr);
    // Connected after the disconnect, which drops every handler this list has on the signal; in
    // the reverse order it would drop this one too.
    connect(Grid1, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { Mostra_Detalhe(false); }); });
    connect(Grid1, &ui::DbGrid::enterPressed, this,
            [this] { runGuarded([this] { Mostra_Detalhe(false); }); });
    connect(GridItens, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { Mostra_Detalhe(true); }); });
}

void TFLtMovimentoExcluidos::FormShow() {
    Filtro_Fixo.clear();
    TFLtModelo::FormShow();
    runGuarded([this] {
        // Closed first so that a second showing reads the items again.
        qryItens.Close();
        qryItens.Open();
    });
}

void TFLtMovimentoExcluidos::FormActivate() {
    TFLtModelo::FormActivate();
    if (!qryPrincipal.Active() || !ibtPrincipal.InTransaction()) return;
    runGuarded([this] { releGrades(); });
}

// Removals run in a separate transaction, so the list's own one is committed before both grids are
// read again. Both are needed even when one row went, since they share that transaction.
void TFLtMovimentoExcluidos::releGrades() {
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    reopen();
    qryItens.Close();
    qryItens.Open();
}

bool TFLtMovimentoExcluidos::FormKeyDown(QKeyEvent* e) {
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && e->key() == Qt::Key_Delete) {
        // The widget that receives the key decides what is deleted. It may be a child inside a
        // grid, hence the isAncestorOf tests; with any other target the key goes on to the base
        // class.
        QWidget* alvo = KeyTarget();
        if (alvo == GridItens || GridItens->isAncestorOf(alvo)) {
            runGuarded([this] { Remove_Item(); });
            return true;
        }
        if (alvo == Grid1 || Grid1->isAncestorOf(alvo)) {
            runGuarded([this] { Remove_Movimento(); });
            return true;
        }
    }
    return TFLtModelo::FormKeyDown(e);
}

void TFLtMovimentoExcluidos::Mostra_Detalhe(bool doItem) {
    db::Query& q = doItem ? qryItens : qryPrincipal;
    const char* campo = doItem ? "CH_COD_MOVIMENTO" : "COD_MOVIMENTO";
    // Set before the form opens, because the detail takes its code from this global and not from a
    // parameter. With an empty grid it becomes 0, so the code of an earlier detail is not shown
    // again.
    Cod_Movimento_Excluido = movExclVazia(q) ? 0 : q.FieldByName(campo).AsInteger();
    Abre_Form(QStringLiteral("TFltItensMovExcluidos"), 2, this);
}

// Runs from the cheapest refusal to the final one: empty list, permission, existing items, the
// user's answer, then a second item count inside the deleting transaction.
void TFLtMovimentoExcluidos::Remove_Movimento() {
    if (movExclVazia(qryPrincipal)) {
        Mensagem(QStringLiteral("Não há registros a serem excluídos!"), MessageKind::Alerta);
        return;
    }
    // the row goes for good
    const UserAction acao(this, {{0, db::WriteKind::Delete}});
    if (!acao) return;
    // Called by hand because the row is deleted by the SQL below and not through qryPrincipal.
    qryPrincipalBeforeDelete();
    const int codigo = field("COD_MOVIMENTO").AsInteger();
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    // Counts all items, soft-deleted ones included, unlike Itens_Vivos: a movement with one
    // deleted item is still refused until that item is removed. The transaction is a parameter so
    // that the same count can run on the list's transaction and again on the deleting one.
    auto itens = [codigo](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(
            "SELECT COUNT(COD_ITENS_MOV) AS QTD_COD_MOV\nFROM TBL_ITENS_MOV\nWHERE CH_COD_MOVIMENTO=:CODQTD");
        q.ParamByName("CODQTD").setAsInteger(codigo);
        q.Open();
        return q.Fields(0).AsInteger();
    };
    if (itens(ibtPrincipal) > 0) {
        Mensagem(TFLtMovimentoComum::Msg_Itens_Vivos, MessageKind::Informacao);
        return;
    }
    if (Confirma(kMovExclConfirma) != Answer::Sim) return;
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        // an item added meanwhile by another workstation keeps the movement
        if (itens(t) > 0) {
            Mensagem(TFLtMovimentoComum::Msg_Itens_Vivos, MessageKind::Informacao);
            // Leaves before the DELETE is reached; a plain return would end the block as if the
            // work had been done.
            db::Abort();
        }
        db::Query q(&Modulo->Conect, &t);
        // EXCLUSAO is tested again in the statement, so a movement that is no longer marked as
        // deleted by now stays. In that case no row matches and the re-read shows the present
        // state.
        q.setSQL("DELETE FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO=:cod AND EXCLUSAO='S'");
        q.ParamByName("cod").setAsInteger(codigo);
        q.ExecSQL();
    });
    releGrades();
}

// Follows Remove_Movimento without the item counts, since here the item itself is what goes.
void TFLtMovimentoExcluidos::Remove_Item() {
    if (movExclVazia(qryItens)) {
        Mensagem(QStringLiteral("Não há registros a serem excluídos!"), MessageKind::Alerta);
        return;
    }
    // the row goes for good
    const UserAction acao(this, {{0, db::WriteKind::Delete}});
    if (!acao) return;
    qryPrincipalBeforeDelete();
    // Fixed before the question, so the DELETE aims at the row the user was asked about.
    const int codigo = qryItens.FieldByName("COD_ITENS_MOV").AsInteger();
    if (Confirma(kMovExclConfirma) != Answer::Sim) return;
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("DELETE FROM TBL_ITENS_MOV WHERE COD_ITENS_MOV=:cod AND EXCLUSAO='S'");
        q.ParamByName("cod").setAsInteger(codigo);
        q.ExecSQL();
    });
    // Reached only when the deletion went through without an exception.
    releGrades();
}

// ---- detail ----

TFltItensMovExcluidos::TFltItensMovExcluidos()
    : ibtDetalhe(&Modulo->Conect), qryMovimento(&Modulo->Conect, &ibtDetalhe),
      qryConta(&Modulo->Conect, &ibtDetalhe) {
    setWindowTitle("Movimento (Apenas para conferência)");
    // Only the text is set here; carrega gives the parameter and opens the queries. Both use
    // ibtDetalhe, so the commits made by this dialog do not touch the transaction of the list
    // behind it.
    qryMovimento.setSQL(kMovExclDetalhe);
    qryConta.setSQL(kMovExclConta);

    auto* box = new QVBoxLayout(this);
    auto* titulo = new QLabel("Movimento (Apenas para conferência)", this);
    titulo->setObjectName("lbTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    box->addWidget(titulo);
    auto* grade = new QGridLayout;
    box->addLayout(grade);
    // These captions are also the keys by which carrega finds each edit, so a change here must be
    // repeated there, letter for letter.
    const QStringList rotulos = {"Código",          "Dt. Cadastro",   "Num. Doc.", "Tipo de Movimento",
                                 "Dt. Faturamento", "Dt. Vencimento", "Dt. Baixa", "Baixado",
                                 "Custódia",        "Parc.",          "Histórico", "Contato",
                                 "Tipo Fatura",     "Banco",          "Agência",   "Conta",
                                 "Valor",           "Exclusão"};
    // two columns of captions and values, so the dialog stays short
    const int metade = int(rotulos.size() + 1) / 2;
    for (int i = 0; i < rotulos.size(); ++i) {
        auto* ed = new QLineEdit(this);
        ed->setObjectName("ed" + QString::number(i));
        ed->setReadOnly(true);
        auto* lb = new QLabel(rotulos[i], this);
        lb->setBuddy(ed);
        // Fills the left half first, then the right. With 18 captions metade is 9, so "Histórico"
        // at index 10 lands in row 1, with its label in column 2 and its edit in column 3.
        const int linha = i % metade, coluna = (i / metade) * 2;
        grade->addWidget(lb, linha, coluna);
        grade->addWidget(ed, linha, coluna + 1);
        campos_ << std::pair{rotulos[i], ed};
    }
    auto* fechar = new QPushButton("Fechar", this);
    fechar->setObjectName("btFechar");
    connect(fechar, &QPushButton::clicked, this, [this] { CloseForm(); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(fechar);
    box->addLayout(botoes);
}

// Compares the exact caption and returns null when there is none, so callers have to test the
// result.
QLineEdit* TFltItensMovExcluidos::campo(const QString& rotulo) const {
    for (const auto& [r, ed] : campos_)
        if (r == rotulo) return ed;
    return nullptr;
}

// An unknown caption and a blank field both give an empty text, so the result cannot tell them
// apart.
QString TFltItensMovExcluidos::valor(const QString& rotulo) const {
    const QLineEdit* ed = campo(rotulo);
    return ed ? ed->text() : QString();
}

void TFltItensMovExcluidos::FormShow() {
    runGuarded([this] { carrega(); });
}

bool TFltItensMovExcluidos::event(QEvent* e) {
    const bool r = TForm::event(e);
    // Coming back to the window loads the data again, so changes made elsewhere show. It may
    // follow FormShow closely, which does no harm because carrega starts by closing what is open.
    if (e->type() == QEvent::WindowActivate) runGuarded([this] { carrega(); });
    return r;
}

void TFltItensMovExcluidos::FormClose() {
    qryMovimento.Close();
    qryConta.Close();
    // The transaction may not be running, for instance when loading failed, hence the test before
    // the commit.
    if (ibtDetalhe.InTransaction()) ibtDetalhe.Commit();
}

void TFltItensMovExcluidos::carrega() {
    qryMovimento.Close();
    qryConta.Close();
    // The earlier transaction is ended before the queries open again, so the new read is not tied
    // to the old one.
    if (ibtDetalhe.InTransaction()) ibtDetalhe.Commit();
    // Both statements name their parameter "cod", which lets one loop serve them.
    for (db::Query* q : {&qryMovimento, &qryConta}) {
        q->ParamByName("cod").setAsInteger(Cod_Movimento_Excluido);
        q->Open();
    }
    // With no row the field is not read at all and the text is empty; this is how a missing
    // movement or account shows as blank.
    auto texto = [](db::Query& q, const char* nome) {
        return q.IsEmpty() ? QString() : q.FieldByName(nome).AsString();
    };
    auto data = [](db::Query& q, const char* nome) {
        if (q.IsEmpty()) return QString();
        const QDate d = q.FieldByName(nome).AsDate();
        // A null date gives an invalid QDate and so an empty text instead of a made-up day.
        return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
    };
    db::Query& m = qryMovimento;
    const QString tipo = texto(m, "TIPO_DC");
    const QString exclusao = texto(m, "EXCLUSAO");
    // Codes are turned into words here, and a type or deletion flag outside the known letters is
    // shown as blank and not as the raw value.
    const QList<std::pair<const char*, QString>> valores = {
        {"Código", texto(m, "COD_MOVIMENTO")},
        {"Dt. Cadastro", data(m, "DT_CADASTRO")},
        {"Num. Doc.", texto(m, "NUM_DOC")},
        {"Tipo de Movimento", tipo == "C"   ? QStringLiteral("Crédito")
                              : tipo == "D" ? QStringLiteral("Débito")
                              : tipo == "I" ? QStringLiteral("Investimento")
                                            : QString()},
        {"Dt. Faturamento", data(m, "DT_FATURAMENTO")},
        {"Dt. Vencimento", data(m, "DT_VENCIMENTO")},
        {"Dt. Baixa", data(m, "DT_BAIXA")},
        {"Baixado", texto(m, "BAIXA")},
        {"Custódia", texto(m, "CUSTODIA")},
        {"Parc.", texto(m, "PARCELA")},
        {"Histórico", texto(m, "HISTORICO")},
        {"Contato", texto(m, "NOME")},
        {"Tipo Fatura", texto(m, "TIPO_FATURA")},
        {"Banco", texto(qryConta, "DESCRICAO")},
        {"Agência", texto(qryConta, "NUM_AGENCIA")},
        {"Conta", texto(qryConta, "NUM_CONTA")},
        {"Valor", m.IsEmpty() ? QString()
                              : db::formatValue(m.FieldByName("VALOR_TOTAL").Value(), QStringLiteral("#0.00"),
                                                db::FieldType::Numeric, 2)},
        {"Exclusão", exclusao == "S"   ? QStringLiteral("Sim")
                     : exclusao == "N" ? QStringLiteral("Não")
                                       : QString()}};
    // The captions hold accents, so they are converted from UTF-8 to equal those stored in
    // campos_. One without a matching edit is skipped silently.
    for (const auto& [rotulo, v] : valores)
        if (QLineEdit* ed = campo(QString::fromUtf8(rotulo))) {
            ed->setText(v);
            // Setting the text leaves the cursor at its end, so a long history would show only its
            // tail.
            ed->setCursorPosition(0);
        }
}

// ---- change log ----

const ListSpec& TFLtMovimentoBackup::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Itens de Movimentação Alterados";
        s.screen = kScreen;
        // The movement code comes twice because the grid column uses the alias COD_MOVIMENTO,
        // while the filter needs the real name I.CH_COD_MOVIMENTO: a WHERE clause cannot use a
        // select alias.
        s.query.select =
            "I.CH_COD_MOVIMENTO, I.CH_COD_MOVIMENTO AS COD_MOVIMENTO, I.COD_ITENS_MOV, "
            "I.COD_ITENS_MOV_EXCLUIDO, I.DT_EXCLUSAO, I.TIPO, I.VALOR, I.VALOR_ANTERIOR, U.LOGIN, "
            "C.DESCRICAO";
        s.query.from = "TBL_ITENS_MOV_BACKUP I";
        s.query.joins = {"left JOIN TBL_USUARIO U ON (I.CH_COD_USUARIO_EXCLUSAO=U.CODIGO)",
                         "inner JOIN TBL_CONTAS C ON (C.COD_CONTA=I.CH_COD_CONTA)"};
        s.query.orderBy = "I.DT_EXCLUSAO DESC";
        s.table = "TBL_ITENS_MOV_BACKUP";
        // The key is the log row's own COD_ITENS_MOV; the item code shown in the grid is the other
        // column, COD_ITENS_MOV_EXCLUIDO.
        s.key = "COD_ITENS_MOV";
        using K = SearchKind;
        s.columns = {{"COD_ITENS_MOV_EXCLUIDO", "Cód Item Mov", K::WholeNumber, 8},
                     {"VALOR", "Valor", K::WholeNumber, 10},
                     {"VALOR_ANTERIOR", "Valor Anterior", K::WholeNumber, 10},
                     {"DESCRICAO", "Conta", K::Text, 30, "C.DESCRICAO"},
                     {"DT_EXCLUSAO", "Dt. Alteração", K::Date, 18},
                     {"LOGIN", "Usuário (Alteração)", K::Text, 15, "U.LOGIN"},
                     {"COD_MOVIMENTO", "Cód. Movimento", K::WholeNumber, 8, "I.CH_COD_MOVIMENTO"}};
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtMovimentoBackup::TFLtMovimentoBackup() : TFLtModelo(Spec()) {
    keyFieldName = QStringLiteral("COD_ITENS_MOV");
    for (const char* nome : {"VALOR", "VALOR_ANTERIOR"})
        field(nome).DisplayFormat = "#0.00";
    for (QWidget* w : std::initializer_list<QWidget*>{spIncluir, spEditar, spExcluir})
        w->hide();
    // no editor: a double click does nothing
    disconnect(Grid1, &ui::DbGrid::rowDoubleClicked, this, nullptr);
}

void TFLtMovimentoBackup::FormShow() {
    // No fixed condition applies, so the whole log is listed until the user filters it.
    Filtro_Fixo.clear();
    TFLtModelo::FormShow();
}

void TFLtMovimentoBackup::FormActivate() {
    TFLtModelo::FormActivate();
    // The re-read needs an open query and a running transaction; without either, activation
    // changes nothing. Unlike TFLtMovimentoComum, no key is kept and no Locate follows the reopen.
    if (!qryPrincipal.Active() || !ibtPrincipal.InTransaction()) return;
    runGuarded([this] {
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
        reopen();
    });
}
