#pragma once

#include "LtModeloU.h"

class QLineEdit;
class QToolButton;

// A list of one contact's rows, read by the contact key parameter Cod_Cli of the list's statement. The
// opener may fix the contact (Cod_Cliente: the name edit grey and read-only, the search off); otherwise
// the user searches one by name ("*" for every contact). The record buttons are hidden.
class ContactHistoryList : public TFLtModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
public:
    // `button`: the search button's name, text and hint.
    ContactHistoryList(const ListSpec& spec, const QString& buttonName, const QString& buttonText,
                       const QString& buttonHint);

    // The contact the opener fixed; 0 lets the user choose.
    int Cod_Cliente = 0;

    QLineEdit* edCliente;
    QToolButton* sbCliente; // the search

    // The contact shown (the hidden key edit): not 0 fills the name and reads its rows, 0 closes the list.
    int codigo() const { return codigo_; }
    void setCodigo(int codigo);
    void searchContact();

protected:
    // Binds the contact (and whatever else the statement takes) before the list is read again.
    virtual void bindContact(int codigo);

    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString condicao_; // the spec's condition
    int codigo_ = 0;
    bool searching_ = false;
};
