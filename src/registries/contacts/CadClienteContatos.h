#pragma once

#include <QWidget>

class QToolButton;
class TFCadCliente;

// The "Contatos" page of the contact editor: names, kind of person, category, phones, e-mail, birth date,
// documents, the contact's kinds, the message for budgets and orders, the price and consumer types and
// the history buttons. Its inputs are the editor's.
class CadClienteContatos : public QWidget {
public:
    explicit CadClienteContatos(TFCadCliente* editor);

private:
    static QToolButton* historyButton(TFCadCliente* editor, QWidget* parent, const QString& caption,
                                      const QString& hint, const QString& name, const QString& className);
};
