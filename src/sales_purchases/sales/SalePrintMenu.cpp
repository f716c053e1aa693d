/*
 * Adds the print button and its menu to the sale editor and runs the entry chosen. A click on the
 * button checks the permission, saves and commits the sale, and only then opens the menu; each
 * entry reads the sale's key again when it is triggered. The entries for graphic prints carry a
 * form's class name, which serves both to create the form and to see whether it is registered.
 */
#include "SalePrintMenu.h"

#include "CadVendaU.h"
#include "ComprovanteTextoMenu.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ImpMatricialDocumentosU.h"
#include "SaleSalespeople.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

SalePrintMenu::SalePrintMenu(TFCadVenda& venda) : QObject(&venda), venda_(venda) {
    // Created without a parent; adding it to the panel's layout gives it one, which then owns it.
    venda_.sbImprimir = new QPushButton("Imprimir");
    venda_.sbImprimir->setObjectName("sbImprimir");
    venda_.PanelBtn2->layout()->addWidget(venda_.sbImprimir);
    venda_.pmImprimir = new QMenu(&venda_);
    venda_.pmImprimir->setObjectName("pmImprimir");
    // The sale prints, opened by name; disabled while they are not in the program.
    const std::pair<QString, QString> impressoes[] = {
        {"Impressora a Jato de tinta / Laser", "TFImpVendaConsolid"},
        {"Impressora a Jato de tinta / Laser (2 vias)", "TFImpVendaConsolid2vias"}};
    for (const auto& impressao : impressoes) {
        QAction* a = venda_.pmImprimir->addAction(impressao.first);
        const QString cls = impressao.second;
        a->setData(cls);
        // `cls` is captured by value because the loop variable is gone by the time the entry is
        // triggered.
        connect(a, &QAction::triggered, this, [this, cls] {
            TForm::runGuarded([this, cls] {
                // Without a valid key there is no sale to print, and the entry does nothing.
                const QVariant codigo = TFCadVenda::Chave_Valida(venda_.Valor("CODIGO"));
                if (!codigo.isValid()) return;
                // The kind of the sale (the row's when the editor has no mode), the first salesperson
                // and the authorisation flag go with the sale's key.
                const int modo = venda_.Modo_Venda == 1 || venda_.Modo_Venda == 2
                                     ? venda_.Modo_Venda
                                     : venda_.Valor("TIPO").toInt();
                const QString vendedor = venda_.Vendedores->primeiroVendedor(codigo.toInt());
                // The callback sets the properties before Abre_Form opens the form, so the print
                // finds them in place. They are matched by name, and have to be spelled as in
                // SaleDocumentPrint's Q_PROPERTY lines.
                if (TForm* f = FormRegistry::create(cls, &venda_, [&](TForm* w) {
                        w->setProperty("Cod_Venda", codigo);
                        w->setProperty("Modo_Venda", modo);
                        w->setProperty("Nome_Vendedor", vendedor);
                        w->setProperty("Imprime_Autorizacao", venda_.chk_autorizacao->isChecked());
                    }))
                    Abre_Form(f, 3);
            });
        });
    }
    // Text receipts, hidden and disabled: nothing shows them.
    addReceiptEntries(
        venda_.pmImprimir, DocumentoComprovante::Venda,
        [this] { return TFCadVenda::Chave_Valida(venda_.Valor("CODIGO")).toInt(); },
        [](const std::function<void()>& print) { TForm::runGuarded(print); });
    // The dot-matrix page of the sale: hidden, but it works when triggered.
    QAction* matricial = venda_.pmImprimir->addAction("Impressora Matricial");
    matricial->setObjectName("actImpressoraMatricial");
    matricial->setVisible(false);
    // No form is created here: key and authorisation flag go straight to the printing function.
    connect(matricial, &QAction::triggered, this, [this] {
        TForm::runGuarded([this] {
            const QVariant codigo = TFCadVenda::Chave_Valida(venda_.Valor("CODIGO"));
            if (!codigo.isValid()) return;
            Imprime_Venda_Matricial(codigo.toInt(), venda_.chk_autorizacao->isChecked());
        });
    });
    connect(venda_.sbImprimir, &QPushButton::clicked, this, [this] { sbImprimirClick(); });
}

void SalePrintMenu::sbImprimirClick() {
    TForm::runGuarded([this] {
        if (!venda_.Botao_Permitido("sbImprimir")) return;
        // A sale that could not be saved opens no menu.
        if (!venda_.Salva_Documento()) return;
        // Commits what was just saved before any print reads it; retaining keeps the transaction
        // going for the editor.
        venda_.commitRetaining();
        // Checked anew at each click. Entries that are hidden or carry no class name keep their
        // state.
        for (QAction* a : venda_.pmImprimir->actions())
            if (a->isVisible() && a->data().isValid()) a->setEnabled(FormRegistry::has(a->data().toString()));
        // Returns at once; the chosen entry runs later, under a guard of its own.
        venda_.pmImprimir->popup(QCursor::pos());
    });
}
