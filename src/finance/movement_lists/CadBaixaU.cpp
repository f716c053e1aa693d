/*
 * Keeps TBL_BAIXA as a list of order numbers in one grid and settles its rows through the BAIXA_OS
 * procedure. A typed number is checked for duplicates twice, on leaving the field and again before
 * the post. Each button first asks for its rights and re-reads the record, then hands its work to
 * umaAcao, which commits or rolls back and loads the list again. The list, the duplicate check and
 * the writes share the transaction ibtTabela, so a rollback undoes all the work of one click.
 */
#include "CadBaixaU.h"

#include "CadMovimentoU.h"
#include "Clock.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "StoredProc.h"
#include "UserAction.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The row's own CODIGO is left out, otherwise saving a row with its number unchanged would find
// itself as the duplicate.
const QString kRepetida = "Select CODIGO From TBL_BAIXA Where CHOS = :CHOS AND CODIGO <> :CODIGO";
const QString kApaga = "delete from TBL_BAIXA where CODIGO = :CODIGO";
const QString kJaExiste = "O.S. a ser baixada, já existente!";

} // namespace

const EditorSpec& TFCadBaixa::Spec() {
    static const EditorSpec spec{"Baixa de O.S.",
                                 37,
                                 "select CHOS, CODIGO, PLACA, CLIENTE, TOTAL, PAG from TBL_BAIXA\n"
                                 "Order by CODIGO",
                                 "TBL_BAIXA",
                                 "CODIGO",
                                 "COD_BAIXA"};
    return spec;
}

TFCadBaixa::TFCadBaixa() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edChOS = grid.field("Num. OS", "CHOS");
    edChOS->installEventFilter(this);
    edChOS->setMaximumWidth(120);
    // An empty number is left to this flag, since numeroRepetido lets a null pass.
    field("CHOS").Required = true;
    field("PLACA").DisplayLabel = "Placa";
    field("CLIENTE").DisplayLabel = "Cliente";
    field("TOTAL").DisplayLabel = "Total";
    field("PAG").DisplayLabel = "Pag.";

    grdBaixa = grid.add(QString(), new ui::DbGrid(Panel2));
    grdBaixa->setObjectName("grdBaixa");
    grdBaixa->setQuery(&qryTabela);
    grdBaixa->setColumns({{"CHOS", "Num. OS", 8, {}, {}},
                          {"PLACA", "Placa", 9, {}, {}},
                          {"CLIENTE", "Cliente", 34, {}, {}},
                          {"TOTAL", "Total", 12, Qt::AlignRight | Qt::AlignVCenter, "#.00"},
                          {"PAG", "Pag.", 4, {}, {}}});
    grdBaixa->setMinimumSize(640, 260);

    auto* botoes = new QWidget(Panel2);
    auto* linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    // Builds one button and ties its click to a member function. The call goes through runGuarded,
    // which is where the exceptions rethrown by umaAcao arrive.
    auto botao = [&](const char* nome, const QString& texto, void (TFCadBaixa::*acao)()) {
        auto* b = new QPushButton(texto, botoes);
        b->setObjectName(nome);
        linha->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, acao] { runGuarded([this, acao] { (this->*acao)(); }); });
        return b;
    };
    btnBaixarTodas = botao("btnBaixarTodas", "Baixar Todas", &TFCadBaixa::btnBaixarTodasClick);
    btnBaixarSomente = botao("btnBaixarSomente", "Baixar Somente", &TFCadBaixa::btnBaixarSomenteClick);
    btnLimpar = botao("btnLimpar", "Limpar a listagem", &TFCadBaixa::btnLimparClick);
    linha->addStretch();
    grid.add(QString(), botoes);
}

void TFCadBaixa::openRecord() {
    // The navigation runs on the editing query itself, which holds the whole table; this is why
    // openNavigationRow has nothing to open.
    dsNavegacao = &qryTabela;
    qryTabela.Close();
    qryTabela.Open();
    if (Inclusao) {
        qryTabela.Append();
        LimpaEdit();
    }
}

void TFCadBaixa::openNavigationRow() {
    // The navigation moves the list itself.
}

bool TFCadBaixa::numeroRepetido() {
    // Outside an edit or insert there is no typed number to check, so merely passing through the
    // field runs no query.
    if (!isEditing()) return false;
    db::Field& os = qryTabela.FieldByName("CHOS");
    if (os.IsNull()) return false;
    // Run on the window's own transaction, so it also sees what this window has written but not
    // yet committed.
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kRepetida);
    q.ParamByName("CHOS").setAsInteger(os.AsInteger());
    q.ParamByName("CODIGO").setAsInteger(keyField().AsInteger());
    q.Open();
    if (q.IsEmpty()) return false;
    Mensagem(kJaExiste, MessageKind::Erro);
    // In an edited row this brings back the stored number, so leaving the field again does not
    // repeat the message for the rejected one.
    os.setValue(os.OldValue());
    edChOS->setFocus();
    return true;
}

bool TFCadBaixa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edChOS && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching to another window also takes the focus away, but the user
        // has not finished with the field then.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            runGuarded([this] { numeroRepetido(); });
    }
    return TFCadModelo::eventFilter(watched, event);
}

void TFCadBaixa::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost();
    // Catches a post that came without the field losing the focus. The user has already been told,
    // so the abort only stops the post.
    if (numeroRepetido()) db::Abort();
}

void TFCadBaixa::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // Reading the row back shows the plate, customer and total that the database filled in, and
    // the key returns the cursor to the same row.
    atualizaLista(keyField().Value());
}

void TFCadBaixa::qryTabelaAfterDelete() {
    TFCadModelo::qryTabelaAfterDelete();
    // The deletion is made durable before the list is closed and read again.
    commitRetaining();
    // The cursor now stands on a remaining row, whose key is kept; with no row left the key is
    // empty and an invalid value is passed, so nothing is located.
    atualizaLista(keyText().isEmpty() ? QVariant() : keyField().Value());
}

void TFCadBaixa::atualizaLista(const QVariant& key) {
    qryTabela.Close();
    qryTabela.Open();
    if (key.isValid()) qryTabela.Locate("CODIGO", key);
}

// Settles one row and leaves the transaction open: umaAcao, around both callers, commits or undoes
// it.
void TFCadBaixa::baixa(int codigo, const QVariant& os) {
    db::StoredProc sp(&Modulo->Conect, &ibtTabela);
    sp.setStoredProcName("BAIXA_OS");
    sp.declareWrite(db::WriteKind::Modify, TFCadMovimento::Spec().screen);
    sp.ParamByName("pCod_baixa").setAsInteger(codigo);
    sp.ParamByName("pCod_os").setValue(os);
    // the program's date, as every other settlement
    sp.ParamByName("pData").setAsDate(os::Clock::today());
    sp.ExecProc();
}

void TFCadBaixa::umaAcao(const QVariant& key, const std::function<void()>& acao) {
    try {
        acao();
        commitRetaining();
    } catch (...) {
        // Reached when the work fails and also when the commit does. The retaining rollback keeps
        // the transaction usable, so the list can be read again before the exception goes on.
        ibtTabela.RollbackRetaining();
        atualizaLista(key);
        throw;
    }
    // Outside the try block, so a failure while re-reading does not try to roll back work already
    // committed.
    atualizaLista(key);
}

// BAIXA_OS settles the orders and their movements: rows of the movement editor's as well
const QList<Direito>& TFCadBaixa::direitosBaixa() {
    static const QList<Direito> direitos{{0, db::WriteKind::Modify},
                                         {TFCadMovimento::Spec().screen, db::WriteKind::Modify}};
    return direitos;
}

void TFCadBaixa::btnBaixarSomenteClick() {
    const UserAction acao(this, direitosBaixa());
    if (!acao) return;
    rereadRecord();
    // Tested after the re-read, because the row may have gone since it was shown.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    umaAcao(keyField().Value(),
            [this] { baixa(keyField().AsInteger(), qryTabela.FieldByName("CHOS").Value()); });
}

void TFCadBaixa::btnBaixarTodasClick() {
    const UserAction acao(this, direitosBaixa());
    if (!acao) return;
    rereadRecord();
    if (!qryTabela.Active()) qryTabela.Open();
    // Every row or none: a refusal on one leaves the others as they were.
    umaAcao({}, [this] {
        // A failure on the seventh row leaves the loop and takes the first six settlements back
        // with it, as the commit comes only after the last row.
        for (qryTabela.First(); !qryTabela.Eof(); qryTabela.Next())
            baixa(keyField().AsInteger(), qryTabela.FieldByName("CHOS").Value());
    });
}

void TFCadBaixa::btnLimparClick() {
    // the rows go by a statement of this window's
    const UserAction acao(this, {{0, db::WriteKind::Delete}});
    if (!acao) return;
    rereadRecord();
    if (!qryTabela.Active()) qryTabela.Open();
    // The keys are collected before anything is deleted, and only they are deleted: a row added by
    // another workstation after this reading stays in the table.
    QVariantList keys;
    for (qryTabela.First(); !qryTabela.Eof(); qryTabela.Next())
        keys << keyField().Value();
    // Capturing keys by reference is sound because umaAcao runs the function before it returns.
    umaAcao({}, [this, &keys] {
        db::Query apaga(&Modulo->Conect, &ibtTabela);
        apaga.setSQL(kApaga);
        // the list's own rows go
        apaga.declareWrite(db::WriteKind::Delete);
        for (const QVariant& key : keys) {
            apaga.ParamByName("CODIGO").setValue(key);
            apaga.ExecSQL(); // a row removed meanwhile by another workstation is simply gone
        }
    });
}
