#pragma once

#include "FieldLink.h"

class QWidget;

namespace ui {

// What every input bound to a field of a Query offers a window: the binding, the field, where the focus
// goes and showing the field again. The calls are the same for all inputs; an input fills the hooks.
class BoundWidget {
public:
    virtual ~BoundWidget() = default;
    BoundWidget(const BoundWidget&) = delete;
    BoundWidget& operator=(const BoundWidget&) = delete;

    void bind(db::Query* query, const QString& fieldName);
    FieldLink& link() { return link_; }
    const FieldLink& link() const { return link_; }
    db::Field* field() const { return link_.field(); }
    // Bound to that field (by name, case-insensitive) of that query.
    bool isBoundTo(const db::Query* query, const QString& fieldName) const;
    // Puts the focus where the user types.
    void focusInput();
    // Shows the field's value again, dropping whatever the input shows instead.
    void showField();
    // The message for a text the user left in the input that makes no value of the field (a half-typed
    // amount or date), which the field therefore does not hold; empty when there is none.
    virtual QString unwrittenTextMessage() const { return {}; }

    // The bound input a widget is (nullptr for any other widget).
    static BoundWidget* of(QWidget* w);

protected:
    BoundWidget() = default;
    // The widget that takes the focus: the input itself unless it is made of several.
    virtual QWidget* focusTarget();
    // Runs after the input was bound to a (new) field.
    virtual void afterBind() {}
    // Shows the field again; by default through the link's refresh.
    virtual void reshow() { link_.refresh(); }

private:
    FieldLink link_;
};

} // namespace ui
