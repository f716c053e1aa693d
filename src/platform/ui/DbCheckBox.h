#pragma once

#include "FieldLink.h"

#include <QCheckBox>

namespace ui {

// Check box bound to a field holding one of two values ("S"/"N" unless set). A NULL field, or a value
// that is neither, shows the box greyed; a click sets it checked (from unchecked or greyed) or unchecked.
// A boolean field takes true/false.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);

    void bind(db::Query* query, const QString& fieldName);
    FieldLink& link() { return link_; }
    const FieldLink& link() const { return link_; }

    void setValueChecked(const QString& value) { valueChecked_ = value; }
    void setValueUnchecked(const QString& value) { valueUnchecked_ = value; }
    const QString& valueChecked() const { return valueChecked_; }
    const QString& valueUnchecked() const { return valueUnchecked_; }
    bool isReadOnly() const { return link_.readOnly(); }

signals:
    void changed();

protected:
    void nextCheckState() override;

private:
    void showValue();
    void onClicked();

    FieldLink link_;
    QString valueChecked_ = QStringLiteral("S");
    QString valueUnchecked_ = QStringLiteral("N");
};

} // namespace ui
