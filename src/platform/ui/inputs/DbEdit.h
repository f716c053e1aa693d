#pragma once

#include "BoundWidget.h"

#include <QLineEdit>
#include <optional>

namespace ui {

// One-line input bound to a field. Shows the field's display text (its edit text while focused and
// editable), writes each user edit into the field while the query is in Edit or Insert and is read-only
// otherwise. An empty input writes NULL.
//
// Derived inputs (date, amount, whole number) fill the hooks below.
class DbEdit : public QLineEdit, public BoundWidget {
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper };

    explicit DbEdit(QWidget* parent = nullptr);

    void setCharCase(CharCase charCase);
    CharCase charCase() const { return charCase_; }

    // Clicking or entering the input selects its whole text (amount inputs).
    void setSelectAllOnEntry(bool on) { selectAllOnEntry_ = on; }

    QString unwrittenTextMessage() const override;

signals:
    // Only on user edits, never while the input is being filled.
    void changed();

protected:
    // Text shown while not editing.
    virtual QString textForDisplay() const;
    // Text offered for editing (focused and editable).
    virtual QString textForEditing() const;
    // The value a text stands for; nullopt while the text does not yet make a value (nothing written).
    virtual std::optional<QVariant> valueFromText(const QString& text) const;
    // Message for a text left behind that makes no value.
    virtual QString invalidTextMessage() const;
    // Settings taken from the field each time it is shown (maximum length, ...).
    virtual void applyFieldSettings();
    // Text of the input as the hooks see it.
    virtual QString currentText() const { return text(); }
    virtual void setShownText(const QString& text);

    void showValue();

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void onEditingFinished();

    CharCase charCase_ = CharCase::Normal;
    bool selectAllOnEntry_ = false;
    bool pending_ = false; // the text shown does not make a value and was not written
    QString pendingError_;
};

} // namespace ui
