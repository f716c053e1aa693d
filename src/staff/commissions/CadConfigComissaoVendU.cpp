/*
 * Builds a dialog of two groups of percentage edits and ties each edit to a field of a client
 * query that the caller owns. The tables below drive it: the constructor makes one edit per row
 * and names it after its field, and FormShow later uses that name to bind it. The caller must
 * therefore set Qry_Cliente before showing the dialog. Closing it posts nothing.
 */
#include "CadConfigComissaoVendU.h"

#include "DbCurrencyEdit.h"
#include "FieldGrid.h"
#include "RotinasU.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// campo is both the database field and the edit's object name; rotulo is UTF-8 text for the label.
struct CvPercentual {
    const char* campo;
    const char* rotulo;
};

const CvPercentual kCvComissoes[] = {
    {"PORC_COMISSAOVEND_PROD_OS", "% Comissão Sobre Produtos da O.S:"},
    {"PORC_COMISSAOVEND_SERV_OS", "% Comissão Sobre Serviços da O.S:"},
    {"PORC_COMISSAOVEND_PROD_VENDA", "% Comissão Sobre Produtos da Venda:"},
};
const CvPercentual kCvDescontos[] = {
    {"DESCMAX_VEND_PROD_OS", "% Desconto Máximo Produtos da O.S:"},
    {"DESCMAX_VEND_SERV_OS", "% Desconto Máximo Serviços da O.S:"},
    {"DESCMAX_VEND_PROD_VENDA", "% Desconto Máximo Produtos da Venda:"},
};

} // namespace

TFCadConfigComissaoVend::TFCadConfigComissaoVend() {
    setObjectName("FCadConfigComissaoVend");
    setWindowTitle("Comissão e Descontos para Vendedores");
    auto* layout = new QVBoxLayout(this);
    // The arrays decay to pointers inside the pairs and lose their length, so the fixed count of 3
    // below must match both tables. A fourth row would be ignored, and a missing one read past the
    // end.
    for (const auto& [titulo, lista] :
         {std::pair{"Percentual Comissão para Vendedores", kCvComissoes},
          std::pair{"Percentual de Desconto Máximo para Vendedores", kCvDescontos}}) {
        auto* grupo = new QGroupBox(QString::fromUtf8(titulo), this);
        layout->addWidget(grupo);
        FieldGrid g(grupo);
        for (int i = 0; i < 3; ++i) {
            auto* e = new ui::DbCurrencyEdit(grupo);
            // FormShow binds by this name, so renaming the edit would bind it to another field.
            e->setObjectName(lista[i].campo);
            e->setDisplayFormat("#0.00");
            e->setSelectAllOnEntry(true);
            g.add(QString::fromUtf8(lista[i].rotulo), e);
            edits << e;
        }
    }
    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    botoes->addStretch();
    spOk = new QPushButton("OK", this);
    spOk->setObjectName("spOk");
    spOk->setToolTip("Insere Desconto");
    spOk->setAutoDefault(false);
    spFechar = new QPushButton("Fechar", this);
    spFechar->setObjectName("spFechar");
    spFechar->setAutoDefault(false);
    botoes->addWidget(spOk);
    botoes->addWidget(spFechar);
    // nothing is posted here: the contact editor's save or cancel decides
    connect(spOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(spFechar, &QPushButton::clicked, this, &QDialog::reject);
    setKeyPreview(true);
}

void TFCadConfigComissaoVend::FormShow() {
    for (ui::DbCurrencyEdit* e : edits)
        e->bind(Qry_Cliente, e->objectName());
    if (!edits.isEmpty()) edits.first()->setFocus();
}

// Enter closes as OK from either Enter key. Other keys pass through the numeric filter when a line
// edit has the focus, and the filter's answer tells whether the key was consumed.
bool TFCadConfigComissaoVend::FormKeyPreview(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // the typed value reaches the record before closing
        if (auto* edit = qobject_cast<ui::DbCurrencyEdit*>(KeyTarget())) edit->clearFocus();
        accept();
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(KeyTarget())) return Filtra_Tecla_Numerica(edit, e);
    return false;
}
