/*
 * Shows the repair routines of RotinasDiversas as boxes with buttons and runs them by hand or
 * unattended. FormCreate copies Rotina_Selecionada into modo_, so it has to come before FormShow,
 * which for an automatic mode strips the window and queues Executa_Automatico. Both ways end in
 * the same click handlers: they open a user action when run by hand, then give a lambda to
 * executa. That method keeps the result in ok_ and falha_ and tells the user. The account for the
 * balance repair lives in the hidden ceBanco, and edBanco only displays its name.
 */
#include "RotDiversaU.h"

#include "UserAction.h"

#include <optional>

#include "BarraProgressoU.h"
#include "BottomStrip.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "PesquisaU.h"
#include "PrincipalU.h"
#include "RotinasDiversasU.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Told after the cheque, origin and stock routines; the balance has its own text and the part
// dates end without one.
const char* const kCorrecaoTerminada = "Correção terminada!";

QPushButton* rtBotaoOk(QWidget* parent, const char* nome) {
    auto* b = new QPushButton("OK", parent);
    b->setObjectName(nome);
    // In a QDialog, Enter typed in an edit box presses an auto-default button; with this off,
    // Enter in the bank box does not start a repair.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* rtCaixa(QWidget* parent, const char* nome, const QString& titulo) {
    auto* g = new QGroupBox(titulo, parent);
    g->setObjectName(nome);
    return g;
}

// A box holding only its "OK" button, on the right.
QGroupBox* rtCaixaSoOk(QWidget* parent, const char* nome, const QString& titulo, const char* botao,
                       QPushButton*& ok) {
    QGroupBox* g = rtCaixa(parent, nome, titulo);
    auto* linha = new QHBoxLayout(g);
    linha->addStretch(1);
    // The button goes back through the reference, so one call sets both the box and the button
    // member of the window.
    ok = rtBotaoOk(g, botao);
    linha->addWidget(ok);
    return g;
}

} // namespace

TFRotDiversa::TFRotDiversa() {
    setObjectName("TFRotDiversa");
    setWindowTitle("Rotinas Diversas");
    // Set here because FormCreate already reads Tag on the automatic path.
    Tag = kScreen;
    spOk->hide();
    spCancela->setText("Fechar");

    auto* col = new QVBoxLayout(Panel1);
    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName("Panel3");
    auto* caixas = new QVBoxLayout(Panel3);
    caixas->setContentsMargins(0, 0, 0, 0);

    gbCheques = rtCaixaSoOk(Panel3, "gbCheques", "Ajustar Tabela de Cheques", "SpeedButton4", SpeedButton4);
    caixas->addWidget(gbCheques);

    gbSaldo = rtCaixa(Panel3, "gbSaldo", "Ajustar Saldo do Banco");
    auto* c2 = new QHBoxLayout(gbSaldo);
    edBanco = new QLineEdit(gbSaldo);
    edBanco->setObjectName("edBanco");
    edBanco->setMinimumWidth(260);
    c2->addWidget(edBanco, 1);
    sbBanco = new QToolButton(gbSaldo);
    sbBanco->setObjectName("sbBanco");
    sbBanco->setText("...");
    sbBanco->setToolTip("FILTRAR");
    c2->addWidget(sbBanco);
    ceBanco = new QSpinBox(gbSaldo);
    ceBanco->setObjectName("ceBanco");
    // A spin box stops at 99 by default, so key 150 would be cut to 99; the full int range keeps
    // the key whole. 0 stands for no account chosen.
    ceBanco->setRange(0, 2147483647);
    ceBanco->hide();
    SpeedButton3 = rtBotaoOk(gbSaldo, "SpeedButton3");
    c2->addWidget(SpeedButton3);
    caixas->addWidget(gbSaldo);

    gbOrigens = rtCaixaSoOk(Panel3, "gbOrigens", "Corrigir Movimentos com Origem Inválida", "SpeedButton1",
                            SpeedButton1);
    caixas->addWidget(gbOrigens);
    gbEstoque = rtCaixaSoOk(Panel3, "gbEstoque", "Ajustar Estoque de Produtos", "SpeedButton2", SpeedButton2);
    caixas->addWidget(gbEstoque);
    col->addWidget(Panel3);

    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setValue(0);
    col->addWidget(ProgressBar1);
    ProgressBar_peca = new QProgressBar(Panel1);
    ProgressBar_peca->setObjectName("ProgressBar_peca");
    ProgressBar_peca->setValue(0);
    ProgressBar_peca->hide();
    col->addWidget(ProgressBar_peca);
    btn_peca = new QPushButton("Peças", Panel1);
    btn_peca->setObjectName("btn_peca");
    btn_peca->hide();
    col->addWidget(btn_peca);

    // Turns a handler into a slot that runs inside runGuarded. The lambda takes no arguments, so
    // signals that carry one, such as clicked(bool) and valueChanged(int), connect to it as well.
    auto guarded = [this](void (TFRotDiversa::*handler)()) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(SpeedButton4, &QPushButton::clicked, this, guarded(&TFRotDiversa::SpeedButton4Click));
    connect(sbBanco, &QToolButton::clicked, this, guarded(&TFRotDiversa::sbBancoClick));
    connect(edBanco, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box searches, as the button does; not when the focus goes to the button itself.
        if (edBanco->isModified()) runGuarded([this] { sbBancoClick(); });
    });
    connect(ceBanco, &QSpinBox::valueChanged, this, guarded(&TFRotDiversa::ceBancoChange));
    connect(SpeedButton3, &QPushButton::clicked, this, guarded(&TFRotDiversa::SpeedButton3Click));
    connect(SpeedButton1, &QPushButton::clicked, this, guarded(&TFRotDiversa::SpeedButton1Click));
    connect(SpeedButton2, &QPushButton::clicked, this, guarded(&TFRotDiversa::SpeedButton2Click));
    connect(btn_peca, &QPushButton::clicked, this, guarded(&TFRotDiversa::btn_pecaClick));
}

// Any other value of modo_, the empty one included, means the window was opened by hand.
bool TFRotDiversa::automatico() const {
    return modo_ == "S" || modo_ == "TBL_PECA";
}

void TFRotDiversa::FormCreate() {
    modo_ = Rotina_Selecionada;
    // The automatic runs come from the main window's own routines, whatever the group's rights.
    if (automatico()) {
        // The base FormCreate is not run on this path, so the screen number is given here.
        panel_tag_fundo->setScreenNumber(Tag);
        return;
    }
    TFRelModelo::FormCreate();
}

void TFRotDiversa::FormShow() {
    TFRelModelo::FormShow();
    if (!primeiraVez_) return;
    // Cleared before the run is queued, so showing the window again does not start the routine a
    // second time.
    primeiraVez_ = false;
    if (!automatico()) return;
    Panel3->hide();
    Panel2->hide();
    panel_tag_fundo->hide();
    // The layout would otherwise hold the window to a size taken from its contents; released, the
    // small fixed sizes below apply.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    if (modo_ == "S") {
        setWindowTitle("Ajuste sistema. Obs: Não finalize o sistema!!!");
        setFixedSize(385, 55);
    } else {
        // btn_pecaClick reports to ProgressBar_peca, so that bar takes the place of the usual one;
        // mode "S" keeps ProgressBar1.
        ProgressBar1->hide();
        ProgressBar_peca->show();
        setWindowTitle(
            "Ajuste sistema tabela de peças. Obs: Não tente finalizar o sistema, aguarde o término!!!");
        setFixedSize(500, 55);
    }
    // Once shown: the run, then the window closes.
    QTimer::singleShot(0, this, [this] { Executa_Automatico(); });
}

// Calls the same handlers as the buttons, which ask for no user action while automatico() holds.
// executa catches standard exceptions, so a routine that fails with one still reaches CloseForm,
// with ok_ left false for whoever opened the window.
void TFRotDiversa::Executa_Automatico() {
    // the program's own run: it writes for no window, whatever this one's rights
    db::ActingGuard programa(nullptr);
    if (modo_ == "S")
        SpeedButton2Click();
    else
        btn_pecaClick();
    CloseForm();
}

// Each routine does its own commits, so `pronto` is told only after the data is written. A handler
// that returns before calling this leaves ok_ and falha_ as the previous run set them.
void TFRotDiversa::executa(const std::function<void()>& rotina, const QString& pronto) {
    ok_ = false;
    // The state found is put back afterwards, so a timer list that was already off stays off.
    const bool timers = Modulo->RxTimerList1.Active();
    Modulo->RxTimerList1.setActive(false);
    falha_.clear();
    try {
        rotina();
    } catch (const std::exception& e) {
        // The timers are put back before the error is told, not after the user has answered it.
        Modulo->RxTimerList1.setActive(timers);
        // Only the stock run of mode "S" keeps its error for later; "TBL_PECA" and the runs by
        // hand show it at once.
        if (modo_ == "S")
            falha_ = "Falhou o ajuste do estoque dos produtos:\r" + QString::fromUtf8(e.what());
        else
            Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
        return;
    }
    Modulo->RxTimerList1.setActive(timers);
    ok_ = true;
    if (!pronto.isEmpty()) Mensagem(pronto, MessageKind::Informacao);
}

namespace {

// The routines with the window's progress bar.
RotinasDiversas rtRotinas(QProgressBar* barra) {
    // The callback holds the bare pointer of the bar, so the object must not outlive the window;
    // the handlers use it as a temporary within one call.
    RotinasDiversas r(&Modulo->Conect);
    r.onProgresso = [barra](int posicao, int total) { Avanca_Barra(barra, posicao, total); };
    return r;
}

} // namespace

void TFRotDiversa::SpeedButton4Click() {
    // every routine rewrites rows; the automatic runs are the program's own and ask nothing
    std::optional<UserAction> acao;
    // emplace builds the action only for a run by hand, and its result is tested on the spot. The
    // optional belongs to the handler, so the action stays alive until executa has returned.
    if (!automatico() && !acao.emplace(this, QList<Direito>{{0, db::WriteKind::Modify}})) return;
    executa([this] { rtRotinas(ProgressBar1).Ajusta_Cheques(); }, kCorrecaoTerminada);
}

void TFRotDiversa::sbBancoClick() {
    const QVariant chave =
        Pesquisa_Registro("Select M.COD_CONTAS_FIN, M.DESCRICAO AS Banco, M.NUM_AGENCIA AS "
                          "Num_Agencia, M.NUM_CONTA AS Num_Conta\r"
                          "FROM TBL_CONTAS_FIN M\r"
                          "WHERE M.DESCRICAO LIKE " +
                              Monta_Like(edBanco->text()) +
                              "\r"
                              "ORDER BY M.DESCRICAO",
                          "Banco;Num_Agencia;Num_conta", "COD_CONTAS_FIN", "Banco", "Bancos Selecionados");
    // The typed text has now been searched for, so leaving the box does not search for it again.
    edBanco->setModified(false);
    // A result without a key converts to 0, which counts as nothing chosen.
    const int codigo = chave.toInt();
    if (codigo != 0) {
        // setValue emits nothing when the value stays the same. With account 5 chosen, typing
        // "Ban" and picking 5 again would leave "Ban" in the box, so the name is restored by a
        // direct call.
        if (ceBanco->value() == codigo)
            ceBancoChange();
        else
            ceBanco->setValue(codigo);
    } else {
        edBanco->setFocus();
    }
}

void TFRotDiversa::ceBancoChange() {
    edBanco->setText(ceBanco->value() > 0
                         ? Busca_Descricao("TBL_CONTAS_FIN", "DESCRICAO", "COD_CONTAS_FIN", ceBanco->value())
                         : QString());
    edBanco->setModified(false);
}

void TFRotDiversa::SpeedButton3Click() {
    // every routine rewrites rows; the automatic runs are the program's own and ask nothing
    std::optional<UserAction> acao;
    if (!automatico() && !acao.emplace(this, QList<Direito>{{0, db::WriteKind::Modify}})) return;
    if (ceBanco->value() <= 0) {
        Mensagem("Selecione um banco para ajuste!", MessageKind::Alerta);
        return;
    }
    // Copied before the run, so the routine works on this account whatever happens to the spin box
    // meanwhile.
    const int conta = ceBanco->value();
    executa([this, conta] { rtRotinas(ProgressBar1).Ajusta_Saldo(conta); }, "Ajuste terminado!");
}

void TFRotDiversa::SpeedButton1Click() {
    // every routine rewrites rows; the automatic runs are the program's own and ask nothing
    std::optional<UserAction> acao;
    if (!automatico() && !acao.emplace(this, QList<Direito>{{0, db::WriteKind::Modify}})) return;
    // Corrige_Origens reports no progress, so the bar does not move during this routine.
    executa([this] { rtRotinas(ProgressBar1).Corrige_Origens(); }, kCorrecaoTerminada);
}

void TFRotDiversa::SpeedButton2Click() {
    // every routine rewrites rows; the automatic runs are the program's own and ask nothing
    std::optional<UserAction> acao;
    if (!automatico() && !acao.emplace(this, QList<Direito>{{0, db::WriteKind::Modify}})) return;
    // In mode "S" nobody is there to answer, so both the warning and the closing message are left
    // out.
    const bool silencioso = modo_ == "S";
    if (!silencioso)
        Mensagem(
            "Este Ajuste pode levar vários minutos, favor não cancelar até que seja informado - Correção "
            "Terminada - !",
            MessageKind::Informacao);
    // Ajusta_Estoque commits in batches and names the products it could not update at the end, so
    // after an error other products may already have their new stock.
    executa([this] { rtRotinas(ProgressBar1).Ajusta_Estoque(); },
            silencioso ? QString() : kCorrecaoTerminada);
}

void TFRotDiversa::btn_pecaClick() {
    // every routine rewrites rows; the automatic runs are the program's own and ask nothing
    std::optional<UserAction> acao;
    if (!automatico() && !acao.emplace(this, QList<Direito>{{0, db::WriteKind::Modify}})) return;
    // The empty text makes success silent; an error is still shown by executa.
    executa([this] { rtRotinas(ProgressBar_peca).Ajusta_Datas_Pecas(); }, QString());
}
