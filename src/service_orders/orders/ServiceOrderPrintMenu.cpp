/*
 * Builds the print button and popup menu of the service order editor and runs the entries chosen
 * there. A click goes through abre(), which checks the user's right, saves the order and only then
 * shows the menu, so the entries find a stored key. Laser entries create a form, hand it that key
 * and open it, while the dot-matrix ones call their print functions directly. Imprime_OS and
 * Imprime_Matricial ask for the print limit before printing and count the print afterwards; the
 * entries without parts and services and the execution sheet do neither.
 */
#include "ServiceOrderPrintMenu.h"

#include "CadOSU.h"
#include "ComprovanteTextoMenu.h"
#include "GeralU.h"
#include "ImpFichaExecucaoU.h"
#include "ImpMatricialDocumentosU.h"
#include "ImpOSCPSU.h"
#include "ImpOSCPS_DupU.h"
#include "ImpOSSPSU.h"
#include "ModuloU.h"
#include "PreviewU.h"

#include <QCursor>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace {

const QString kComPecas = "O.S com Produtos e Serviços Realizados";
const QString kSomenteServicos = "O.S com Relação de Serviços Realizados";
// Passed by both Imprime_OS and Imprime_Matricial, so laser and dot-matrix prints are held to the
// same limit.
const QString kLimiteImpressao = "QTD_MAX_IMP_OS";

} // namespace

// The editor is the QObject parent and so destroys this object with itself. PanelBtn2 must already
// exist and have a layout, because the button is added to it straight away.
ServiceOrderPrintMenu::ServiceOrderPrintMenu(TFCadOS& editor) : QObject(&editor), os_(editor) {
    os_.sbImprimir = new QPushButton("Imprimir", os_.PanelBtn2);
    os_.sbImprimir->setObjectName("sbImprimir");
    os_.sbImprimir->setEnabled(false);
    os_.PanelBtn2->layout()->addWidget(os_.sbImprimir);
    os_.sbImprimir->setToolTip("Imprimir (Ctrl+P)");
    os_.sbImprimir->setEnabled(true);
    connect(os_.sbImprimir, &QPushButton::clicked, this, [this] { abre(); });
    os_.PopupMenu1 = new QMenu(&os_);
    os_.PopupMenu1->setObjectName("PopupMenu1");
    // The work is copied into the connection, since the parameter is gone by the time the entry is
    // triggered. The returned action goes into the editor's member.
    auto entry = [this](const QString& caption, const char* name, std::function<void()> work) {
        QAction* a = os_.PopupMenu1->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [work] { TFCadOS::runGuarded(work); });
        return a;
    };
    os_.ImpressoraaJato1 =
        entry("Com Peças e Serviços - Normal", "ImpressoraaJato1", [this] { Imprime_OS(kComPecas, false); });
    os_.OSSomentecomServios1 =
        entry("Somente com Serviços", "OSSomentecomServios1", [this] { Imprime_OS(kSomenteServicos, true); });
    os_.ImpressoraaJato2 = entry("Sem Peças e Serviços", "ImpressoraaJato2", [this] {
        // The key is read when the entry is triggered, not when the menu is built, so it belongs
        // to the order then open.
        const QVariant codigo = TFCadOS::Chave_Valida(os_.Valor("CODIGO"));
        if (!codigo.isValid()) return;
        auto* f = createForm<TFImpOSSPS>(&os_);
        f->Cod_OS = codigo.toInt();
        Abre_Form(f, 3);
    });
    os_.f1 = entry("Ficha para execução de Serviços", "f1", [this] {
        const QVariant codigo = TFCadOS::Chave_Valida(os_.Valor("CODIGO"));
        if (!codigo.isValid()) return;
        auto* f = createForm<TFImpFichaExecucao>(&os_);
        f->Cod_OS = codigo.toInt();
        Abre_Form(f, 3);
    });

    // Entries nothing shows: the laser "Somente com Peças", the text receipts and the dot-matrix group.
    auto hidden = [](QAction* a) {
        // Hidden alone is not enough: disabling also keeps the action from being triggered.
        // Applied to a submenu's menuAction(), it takes the whole group out of view while its
        // entries still exist for the editor's members.
        a->setVisible(false);
        a->setEnabled(false);
    };
    QMenu* jato = os_.PopupMenu1->addMenu("Impressão a Jato de tinta / Laser");
    jato->setObjectName("ImpressaoJato");
    jato->addAction("Somente com Peças");
    hidden(jato->menuAction());
    addReceiptEntries(
        os_.PopupMenu1, DocumentoComprovante::OS,
        [this] { return TFCadOS::Chave_Valida(os_.Valor("CODIGO")).toInt(); },
        [](const std::function<void()>& print) { TFCadOS::runGuarded(print); });
    os_.ImpressaoMatricial = os_.PopupMenu1->addMenu("Impressão Matricial");
    os_.ImpressaoMatricial->setObjectName("ImpressaoMatricial");
    hidden(os_.ImpressaoMatricial->menuAction());
    auto matricial = [this](const QString& caption, const char* name, std::function<void()> work) {
        QAction* a = os_.ImpressaoMatricial->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [work] { TFCadOS::runGuarded(work); });
        return a;
    };
    os_.MatricialSemPecas = matricial("Sem Peças e Serviços", "MatricialSemPecas", [this] {
        const QVariant codigo = TFCadOS::Chave_Valida(os_.Valor("CODIGO"));
        if (codigo.isValid()) Imprime_OS_Entrada_Matricial(codigo.toInt());
    });
    os_.MatricialNormal = matricial("Com Peças e Serviços - Normal", "MatricialNormal",
                                    [this] { Imprime_Matricial(true, true); });
    os_.MatricialSomentePecas =
        matricial("Somente com Peças", "MatricialSomentePecas", [this] { Imprime_Matricial(true, false); });
    os_.MatricialSomenteServicos = matricial("Somente com Serviços", "MatricialSomenteServicos",
                                             [this] { Imprime_Matricial(false, true); });
}

void ServiceOrderPrintMenu::abre() {
    TFCadOS::runGuarded([this] {
        if (!os_.Botao_Permitido("sbImprimir")) return;
        // A save that does not go through ends here, so the menu never opens over unsaved data.
        if (!os_.Salva_Documento()) return;
        if (!TFCadOS::Chave_Valida(os_.Valor("CODIGO")).isValid()) return; // nothing saved to print
        os_.PopupMenu1->popup(QCursor::pos());
    });
}

// Prints through one of two forms: any OS_DUAS_VIAS value other than "N" selects TFImpOSCPS_Dup.
// Both are then handled as ServiceOrderPrint, which takes the key and the title before the form
// opens.
void ServiceOrderPrintMenu::Imprime_OS(const QString& titulo, bool somenteServicos) {
    const QVariant codigo = TFCadOS::Chave_Valida(os_.Valor("CODIGO"));
    if (!codigo.isValid()) return;
    if (!os_.Verifica_Limite_Impressao(kLimiteImpressao)) return;
    ServiceOrderPrint* f = nullptr;
    if (Modulo->Le_Config("OS_DUAS_VIAS", "N") != "N") {
        auto* duas = createForm<TFImpOSCPS_Dup>(&os_);
        if (somenteServicos) duas->Somente_Servicos();
        f = duas;
    } else {
        auto* uma = createForm<TFImpOSCPS>(&os_);
        if (somenteServicos) uma->Somente_Servicos();
        f = uma;
    }
    f->Cod_OS = codigo.toInt();
    f->setTitulo(titulo);
    Abre_Form(f, 3);
    // Read right after the form returns; a preview closed without printing does not use up the
    // limit.
    if (TFPreview::lastPrinted()) os_.Conta_Impressao();
}

void ServiceOrderPrintMenu::Imprime_Matricial(bool comPecas, bool comServicos) {
    const QVariant codigo = TFCadOS::Chave_Valida(os_.Valor("CODIGO"));
    if (!codigo.isValid()) return;
    if (!os_.Verifica_Limite_Impressao(kLimiteImpressao)) return;
    // The limit was checked above, but the count rises only when the print function reports
    // success.
    if (Imprime_OS_Matricial(codigo.toInt(), comPecas, comServicos)) os_.Conta_Impressao();
}
