#pragma once

#include "BoundWidget.h"

#include <QCheckBox>

namespace ui {

// Check box bound to a field holding one of two values ("S"/"N" unless set). A NULL field, or a value
// that is neither, shows the box greyed; a click sets it checked (from unchecked or greyed) or unchecked.
// A boolean field takes true/false.
class DbCheckBox : public QCheckBox, public BoundWidget {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);

    void setValueChecked(const QString& value) { valueChecked_ = value; }
    void setValueUnchecked(const QString& value) { valueUnchecked_ = value; }
    const QString& valueChecked() const { return valueChecked_; }
    const QString& valueUnchecked() const { return valueUnchecked_; }
    bool isReadOnly() const { return link().readOnly(); }

signals:
    void changed();

protected:
    void nextCheckState() override;

private:
    void showValue();
    void onClicked();

    QString valueChecked_ = QStringLiteral("S");
    QString valueUnchecked_ = QStringLiteral("N");
};

} // namespace ui
