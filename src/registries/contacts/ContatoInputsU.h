#pragma once

#include "BoundWidget.h"
#include "DbMaskEdit.h"

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class TLookupField;

// A lookup of a contact by name (TBL_CLIENTE), its key chosen from "Clientes Selecionados", new ones
// added in the contact editor; `rotulo` names the field in the question when no contact is found.
void setUpContactLookup(TLookupField* lookup, const QString& rotulo);

// A bound input whose changed value is checked on leaving: a refused value is told, the field gets its
// previous value back and the focus returns to the input.
class DbCheckedEdit : public ui::DbMaskEdit {
    Q_OBJECT
public:
    DbCheckedEdit(std::function<bool(const QString&)> check, QString message, QWidget* parent = nullptr);

    // The check again on the value about to be posted, as a save from inside the input never leaves it:
    // false, after the message, for a changed value the check refuses.
    bool acceptsPostedValue();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<bool(const QString&)> check_;
    QString message_;
    QVariant entered_;
};

// A phone input: entering it sets the mobile mask; a changed value of ten digits left in the mobile mask
// is rewritten in the landline form and shown in the landline mask.
class DbFoneEdit : public ui::DbMaskEdit {
    Q_OBJECT
public:
    explicit DbFoneEdit(QWidget* parent = nullptr);

    // The landline form for a value of ten digits about to be posted, typed in whatever mask.
    void applyLandlineRule();

protected:
    QString textForDisplay() const override;
    QString textForEditing() const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The mask that fits the value shown.
    void fitMask();
    QVariant entered_;
};

// A whole number shown left-filled with zeros to its width ("00" for an empty day); only digits are taken.
class DbZeroFilledEdit : public ui::DbEdit {
    Q_OBJECT
public:
    DbZeroFilledEdit(int width, QWidget* parent = nullptr);

protected:
    QString textForDisplay() const override;
    QString textForEditing() const override;
    std::optional<QVariant> valueFromText(const QString& text) const override;
    void applyFieldSettings() override;

private:
    int width_;
};
