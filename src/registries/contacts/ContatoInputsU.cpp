/*
 * Bound inputs that check or reformat a contact's value around the moment the focus leaves them.
 * The checked and phone inputs remember the value found on entry, let the base class finish its
 * own focus handling, then compare the field with what they remembered. Because a save can happen
 * while the focus stays inside, both also offer a method to run before posting, which works on the
 * field directly. The zero-filled input instead overrides the conversions between field and text.
 */
#include "ContatoInputsU.h"

#include "LookupFieldU.h"

#include "FoneU.h"
#include "GeralU.h"

#include <QFocusEvent>

// ---- DbCheckedEdit ----

DbCheckedEdit::DbCheckedEdit(std::function<bool(const QString&)> check, QString message, QWidget* parent)
    : ui::DbMaskEdit(parent), check_(std::move(check)), message_(std::move(message)) {}

void DbCheckedEdit::focusInEvent(QFocusEvent* event) {
    entered_ = link().value();
    ui::DbMaskEdit::focusInEvent(event);
}

void DbCheckedEdit::focusOutEvent(QFocusEvent* event) {
    ui::DbMaskEdit::focusOutEvent(event);
    // A popup or a switch of window is not a real leave, so neither the check nor its message runs
    // then.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const QVariant now = link().value();
    if (!link().editing() || now == entered_ || now.toString().isEmpty() || check_(now.toString())) {
        entered_ = now;
        return;
    }
    Mensagem(message_, MessageKind::Alerta);
    // The old value goes back before showField, so the box shows the restored value when the focus
    // returns.
    if (db::Field* f = field(); f && link().editing()) f->setValue(entered_);
    showField();
    setFocus();
}

bool DbCheckedEdit::acceptsPostedValue() {
    const db::Field* f = field();
    if (!f || !link().editing()) return true;
    const QString value = f->AsString();
    // A value equal to OldValue passes unchecked, so a record that already held a refused value
    // can still be saved.
    if (value.isEmpty() || f->Value() == f->OldValue() || check_(value)) return true;
    Mensagem(message_, MessageKind::Alerta);
    return false;
}

// ---- DbFoneEdit ----

DbFoneEdit::DbFoneEdit(QWidget* parent) : ui::DbMaskEdit(parent) {
    setEditMask(Mascara_Celular);
    connect(&link(), &ui::FieldLink::refreshNeeded, this, [this] {
        // The mask is not changed while the user is typing in the box.
        if (!hasFocus()) fitMask();
    });
}

QString DbFoneEdit::textForDisplay() const {
    return Digitos_Fone(ui::DbMaskEdit::textForDisplay());
}

QString DbFoneEdit::textForEditing() const {
    return Digitos_Fone(ui::DbMaskEdit::textForEditing());
}

void DbFoneEdit::fitMask() {
    // Ten digits get the landline mask; any other length, including an empty value, gets the
    // mobile one.
    const bool landline = Digitos_Fone(link().value().toString()).size() == 10;
    setEditMask(landline ? Mascara_Fixo : Mascara_Celular);
}

void DbFoneEdit::focusInEvent(QFocusEvent* event) {
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        entered_ = link().value();
        setEditMask(Mascara_Celular);
    }
    ui::DbMaskEdit::focusInEvent(event);
}

void DbFoneEdit::focusOutEvent(QFocusEvent* event) {
    const bool mobile = editMask() == Mascara_Celular;
    ui::DbMaskEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const QVariant now = link().value();
    // Typing 1133334444 over another number gives "(11) 3333-4444"; the landline mask is set
    // before the value, so the text meets a mask of its own shape.
    if (mobile && now != entered_ && link().editing()) {
        if (const auto fixo = Fone_Fixo(now.toString())) {
            setEditMask(Mascara_Fixo);
            if (db::Field* f = field()) f->setValue(*fixo);
        }
    }
    fitMask();
    showField();
}

void DbFoneEdit::applyLandlineRule() {
    db::Field* f = field();
    if (!f || !link().editing()) return;
    const auto fixo = Fone_Fixo(f->AsString());
    if (!fixo || *fixo == f->AsString()) return;
    setEditMask(Mascara_Fixo);
    f->setValue(*fixo);
}

// ---- DbZeroFilledEdit ----

DbZeroFilledEdit::DbZeroFilledEdit(int width, QWidget* parent) : ui::DbEdit(parent), width_(width) {
    setSelectAllOnEntry(true);
}

QString DbZeroFilledEdit::textForDisplay() const {
    return textForEditing();
}

QString DbZeroFilledEdit::textForEditing() const {
    const db::Field* f = field();
    if (!f || !link().query()->Active()) return {};
    // With width 2, 5 shows as "05"; a number longer than the width is not cut.
    return f->AsString().rightJustified(width_, QLatin1Char('0'));
}

std::optional<QVariant> DbZeroFilledEdit::valueFromText(const QString& text) const {
    // Cleared text becomes a null value, not zero.
    if (text.isEmpty()) return QVariant();
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return QVariant(text.toInt());
}

void DbZeroFilledEdit::applyFieldSettings() {
    if (maxLength() != width_) setMaxLength(width_);
}

void setUpContactLookup(TLookupField* lookup, const QString& rotulo) {
    lookup->SqlPesquisa = "Select C.CODIGO AS Codigo, C.NOME AS Cliente\rFROM TBL_CLIENTE C\r"
                          "WHERE C.NOME LIKE %1\rORDER BY C.NOME";
    lookup->Colunas = "Codigo;Cliente";
    lookup->CampoChave = "CODIGO";
    // This is the alias in the search result, while the description is read from the real column
    // NOME.
    lookup->CampoLocalizar = "CLIENTE";
    lookup->TituloPesquisa = "Clientes Selecionados";
    lookup->Rotulo = rotulo;
    lookup->TabelaDescricao = "TBL_CLIENTE";
    lookup->CampoDescricao = "NOME";
    lookup->ClasseEditor = "TFCadCliente";
}
