#pragma once

#include <QWidget>

class TFCadBordero;

// The borderô editor's money panel ("pnValores"): three columns of sign, caption and the amount the
// database keeps in a column of the borderô, from the original value down to the net amount released.
class BorderoValores : public QWidget {
public:
    BorderoValores(TFCadBordero& editor, QWidget* parent);
};
