/*
 * Makes the input widgets that the settings pages share, so that number boxes, upper-case boxes
 * and drop-downs behave alike. The widgets are returned without a parent, and the page's layout
 * takes them over.
 */
#include "ConfiguracaoSistemaCampos.h"

#include "AmountText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace configuracao_sistema {

const QStringList& simNao() {
    // "Sim" is index 0 and "Não" 1; code that reads a choice by index depends on this order.
    static const QStringList items{"Sim", "Não"};
    return items;
}

QLineEdit* numberEdit(bool decimals, const QString& label) {
    auto* e = new QLineEdit;
    // With decimals, "12,50" and "12." fit but "12,505" doesn't; without them, up to nine digits,
    // which always fit an int.
    const QString pattern = decimals ? "[0-9]{0,12}([.,][0-9]{0,2})?" : "[0-9]{0,9}";
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    tellRefusedNumberPaste(e, label, decimals);
    return e;
}

void tellRefusedNumberPaste(QLineEdit* edit, const QString& label, bool decimals) {
    const QString message = "Valor inválido no campo \"" + label + "\": " +
                            (decimals ? "digite apenas números, com até duas casas decimais."
                                      : "digite apenas números inteiros.");
    ui::tellRefusedPaste(edit, [message] { return message; });
}

QLineEdit* upperCaseEdit() {
    auto* e = new QLineEdit;
    // setText doesn't emit textEdited, so the handler can't call itself. It does move the cursor
    // to the end, hence the saved position.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const int pos = e->cursorPosition();
        e->setText(text.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

QGroupBox* boxed(const QString& title, QWidget* input, const QString& after) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    row->addWidget(input);
    if (!after.isEmpty()) row->addWidget(new QLabel(after));
    row->addStretch();
    return box;
}

QComboBox* choices(const QStringList& items, bool editable) {
    auto* c = new QComboBox;
    c->addItems(items);
    c->setEditable(editable);
    // addItems selects the first item of an empty combo box, so the selection is cleared
    // afterwards.
    c->setCurrentIndex(-1);
    return c;
}

} // namespace configuracao_sistema
