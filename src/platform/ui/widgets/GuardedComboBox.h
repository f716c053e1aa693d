#pragma once

#include <QComboBox>

namespace ui {

// A combo box that can be read-only: no popup, no key or wheel changes, its text not editable.
class GuardedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit GuardedComboBox(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool readOnly_ = false;
};

} // namespace ui
