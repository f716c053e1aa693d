/*
 * Makes the inputs that the panels of the NF-e editor share, so that each one is parented, named
 * after its column and bound to the same query in one place. edit() is the base step, valor() adds
 * the money format to it and valores() lays a whole table of columns into a grid through valor().
 * The object keeps only a reference to the query, which must outlive the inputs' use of it.
 */
#include "NfeCampos.h"

#include "CaixasLeitura.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "Money.h"
#include "Query.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ui::DbEdit* NfeCampos::edit(QWidget* parent, const char* campo, ui::DbEdit* e) const {
    if (!e) e = new ui::DbEdit(parent);
    e->setParent(parent);
    e->setObjectName(campo);
    e->bind(&nota_, campo);
    return e;
}

ui::DbCurrencyEdit* NfeCampos::valor(QWidget* parent, const char* campo) const {
    // The cast holds because edit() returns the very pointer it was given.
    auto* e = static_cast<ui::DbCurrencyEdit*>(edit(parent, campo, new ui::DbCurrencyEdit(parent)));
    e->setDisplayFormat("#0.00");
    return e;
}

ui::DbMemo* NfeCampos::memo(QWidget* parent, const char* campo, bool somenteLeitura) const {
    auto* m = new ui::DbMemo(parent);
    m->setObjectName(campo);
    m->bind(&nota_, campo);
    if (somenteLeitura) {
        m->link().setReadOnly(true);
        m->setReadOnly(true);
    }
    return m;
}

// `porLinha` must not be zero, as it divides. With 5 to a row, item 7 gets its label at row 2,
// column 2 and its input at row 3, column 2.
QList<ui::DbCurrencyEdit*> NfeCampos::valores(QGridLayout* g, QWidget* parent,
                                              std::span<const NfeValor> lista, int porLinha,
                                              bool somenteLeitura) const {
    QList<ui::DbCurrencyEdit*> edits;
    int i = 0;
    for (const NfeValor& v : lista) {
        rotulo(g, parent, QString::fromUtf8(v.rotulo), (i / porLinha) * 2, i % porLinha);
        auto* e = valor(parent, v.campo);
        if (somenteLeitura) leitura(e);
        edits << e;
        g->addWidget(e, (i / porLinha) * 2 + 1, i % porLinha);
        ++i;
    }
    return edits;
}

ui::DbEdit* NfeCampos::leitura(ui::DbEdit* e) {
    caixasSoLeitura({e});
    return e;
}

void NfeCampos::rotulo(QGridLayout* g, QWidget* parent, const QString& texto, int linha, int coluna) {
    g->addWidget(new QLabel(texto, parent), linha, coluna);
}

QLineEdit* NfeCampos::nome(QWidget* parent, const QString& nome) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

db::Money NfeCampos::dinheiro(db::Field& f) {
    return f.IsNull() ? db::Money() : f.AsMoney();
}
