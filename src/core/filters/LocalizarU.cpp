/*
 * Moves the current record of the query behind qryLoc to the first row whose chosen column matches
 * the value typed. Text and whole numbers are searched at each edit, by their beginning, while a
 * date is searched on OK, by equality. The caller fills the three combo boxes in step and sets
 * qryLoc; the hidden two follow cbCampo's position and supply the field name and the kind. When
 * nothing matches, the record stays where it is.
 */
#include "LocalizarU.h"

#include "DbDateEdit.h"
#include "GeralU.h"
#include "ListQueryRewriter.h"
#include "Query.h"
#include "UpperCaseInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFLocalizar::TFLocalizar() {
    setWindowTitle(QStringLiteral("Localizar"));
    setKeyPreview(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Coluna:")), 0, 0);
    cbCampo = new QComboBox;
    cbCampo->setObjectName("cbCampo");
    grid->addWidget(cbCampo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valor da Coluna:")), 1, 0);
    edValor = new QLineEdit;
    edValor->setObjectName("edValor");
    grid->addWidget(edValor, 1, 1, Qt::AlignLeft);
    cbTabela = new QComboBox(this);
    cbTabela->setObjectName("cbTabela");
    cbTabela->hide();
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName("cbTipo");
    cbTipo->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    spOk = new QPushButton(QStringLiteral("&OK"));
    spOk->setObjectName("spOk");
    spFecha = new QPushButton(QStringLiteral("&Fechar"));
    spFecha->setObjectName("spFecha");
    for (QPushButton* b : {spOk, spFecha}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 2, 0, 1, 2);

    // activated fires for a choice by the user, not for an index set in code, which is why
    // FormShow calls cbCampoClick itself.
    connect(cbCampo, &QComboBox::activated, this, [this] { runGuarded([this] { cbCampoClick(); }); });
    upperCaseWhileTyping(edValor);
    connect(edValor, &QLineEdit::textEdited, this, [this] { runGuarded([this] { edValorChange(); }); });
    connect(spOk, &QPushButton::clicked, this, [this] { runGuarded([this] { spOkClick(); }); });
    connect(spFecha, &QPushButton::clicked, this, [this] { spFechaClick(); });
    resize(460, 110);
}

int TFLocalizar::tipo() const {
    return cbTipo->currentText().toInt();
}

void TFLocalizar::FormShow() {
    cbCampoClick();
}

void TFLocalizar::cbCampoClick() {
    const int i = cbCampo->currentIndex();
    cbTipo->setCurrentIndex(i);
    cbTabela->setCurrentIndex(i);
    // The old mask goes first, because under a date mask the separators would remain after clear.
    // Neither step emits textEdited, so switching columns starts no search.
    edValor->setInputMask(QString());
    edValor->clear();
    if (tipo() == ListQueryRewriter::Date) {
        edValor->setFixedWidth(90);
        edValor->setInputMask(QStringLiteral("99/99/9999;_"));
    } else {
        edValor->setFixedWidth(tipo() == ListQueryRewriter::Text ? 295 : 110);
    }
    edValor->setFocus();
}

// Tests the rows from the top and stops at the first match. False means that there was no open
// query, no such column or no matching row; the record has not moved in any of these cases.
bool TFLocalizar::moveTo(const std::function<bool(const QVariant&)>& matches) {
    if (!qryLoc || !qryLoc->Active() || cbTabela->currentIndex() < 0) return false;
    db::Field* f = qryLoc->FindField(cbTabela->currentText());
    if (!f) return false;
    for (int r = 0; r < qryLoc->RecordCount(); ++r)
        if (matches(qryLoc->valueAt(r, f->Index()))) {
            // valueAt counts rows from 0, setRecNo from 1.
            qryLoc->setRecNo(r + 1);
            return true;
        }
    return false;
}

void TFLocalizar::edValorChange() {
    const QString value = edValor->text().trimmed();
    // An empty beginning would match the very first row and move the record there.
    if (value.isEmpty()) return;
    if (tipo() == ListQueryRewriter::Text)
        moveTo([&](const QVariant& v) { return v.toString().startsWith(value, Qt::CaseInsensitive); });
    else if (tipo() == ListQueryRewriter::WholeNumber)
        moveTo([&](const QVariant& v) { return v.isValid() && v.toString().startsWith(value); });
}

void TFLocalizar::spOkClick() {
    if (tipo() == ListQueryRewriter::Date) {
        // Two levels of result: no value at all means unreadable text, which keeps the dialog
        // open, while an invalid QVariant inside means there is no date to look for, so the form
        // closes without moving.
        const std::optional<QVariant> d = ui::DbDateEdit::dateFromText(edValor->text());
        if (!d) {
            Mensagem(QStringLiteral("Data inválida!"), MessageKind::Alerta);
            edValor->setFocus();
            return;
        }
        if (d->isValid()) {
            const QDate date = d->toDate();
            moveTo([&](const QVariant& v) { return v.isValid() && v.toDate() == date; });
        }
    }
    // For text and numbers there is nothing left to do, as edValorChange has already moved the
    // record. A date that was not found closes the form as well.
    accept();
}

void TFLocalizar::spFechaClick() {
    reject();
}

bool TFLocalizar::FormKeyPreview(QKeyEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    // Enter on the numeric keypad carries the keypad modifier; removing it lets that key count as
    // a plain Enter.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        CloseForm();
        return true;
    }
    // Combinations such as Shift+Enter or Ctrl+Escape are passed on and neither confirm nor close
    // here.
    if (mods != Qt::NoModifier) return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        runGuarded([this] { spOkClick(); });
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        spFechaClick();
        return true;
    }
    return false;
}
