#pragma once

#include <QObject>
#include <QString>

class TFCadOS;

// The "Imprimir" button of a service order and its menu: the laser pages (with parts and services, with
// services only, without either), the execution sheet, the text receipts and the hidden dot-matrix
// group. Every entry prints the saved order; the counted ones respect its print limit. The button and
// the entries are the editor's members of the same names.
class ServiceOrderPrintMenu : public QObject {
    Q_OBJECT
public:
    explicit ServiceOrderPrintMenu(TFCadOS& editor);

    // The button's right, the order saved, then the menu at the mouse.
    void abre();

private:
    void Imprime_OS(const QString& titulo, bool somenteServicos);
    void Imprime_Matricial(bool comPecas, bool comServicos);

    TFCadOS& os_;
};
