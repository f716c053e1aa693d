#include "RotCorrecaoU.h"

#include "BottomStrip.h"
#include "GeralU.h"
#include "ModuloU.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringView>
#include <QVBoxLayout>

#include <exception>

TFRotCorrecao::TFRotCorrecao(const QString& marcador, const QString& terminada)
    : marcador_(marcador), terminada_(terminada) {
    auto* col = new QVBoxLayout(Panel1);
    Label1 = new QLabel("Clique em OK para iniciar a Correção", Panel1);
    Label1->setObjectName("Label1");
    // A long step text is cut, never widening the window.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label1->setMinimumWidth(320);
    col->addWidget(Label1);
    col->addStretch(1);
}

namespace {

// The text without its running number: rows of one step share it.
QStringView rcPasso(const QString& texto) {
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1).isDigit())
        --n;
    return QStringView(texto).left(n);
}

} // namespace

void TFRotCorrecao::Rotulo(const QString& texto) {
    // A new step shows at once; the rows of a step (hundreds of thousands in a big database) at most
    // every few hundredths of a second, since each repaint costs more than the row's update.
    pendente_ = texto;
    if (mostrado_.isValid() && mostrado_.elapsed() < 40 && rcPasso(texto) == rcPasso(Label1->text())) return;
    mostraRotulo();
}

void TFRotCorrecao::mostraRotulo() {
    if (pendente_.isNull()) return;
    Label1->setText(pendente_);
    pendente_ = QString();
    mostrado_.start();
    QCoreApplication::processEvents();
}

void TFRotCorrecao::FormCreate() {
    panel_tag_fundo->setScreenNumber(Tag);
}

bool TFRotCorrecao::FormCloseQuery() {
    return !executando_;
}

void TFRotCorrecao::spOkClick() {
    if (executando_) return;
    bool ok = false;
    if (Modulo->Le_Config(marcador_, "0").trimmed().toInt(&ok) == 1 && ok) {
        Mensagem("Rotina já executada!", MessageKind::Alerta);
        return;
    }
    // A new constraint is checked against the contacts made by the run: a snapshot of this program
    // taken before them would hide them.
    if (ibtPrincipal.InTransaction()) ibtPrincipal.Commit();
    if (Modulo->Transaction.InTransaction()) Modulo->Transaction.Commit();
    executando_ = true;
    spOk->setEnabled(false);
    spCancela->setEnabled(false);
    const bool timers = Modulo->RxTimerList1.Active();
    Modulo->RxTimerList1.setActive(false);
    bool terminou = false;
    try {
        Corrige();
        terminou = true;
    } catch (const std::exception& e) {
        mostraRotulo();
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
    mostraRotulo();
    Modulo->RxTimerList1.setActive(timers);
    executando_ = false;
    spOk->setEnabled(true);
    spCancela->setEnabled(true);
    if (terminou) Mensagem(terminada_, MessageKind::Informacao);
}

TFRotUnifica::TFRotUnifica(const UnificaContatos::Migracao& migracao, const QString& terminada)
    : TFRotCorrecao(migracao.marcador, terminada), unifica_(&Modulo->Conect, migracao) {
    unifica_.onRotulo = [this](const QString& texto) { Rotulo(texto); };
}

void TFRotUnifica::Corrige() {
    unifica_.Executa();
}
