#pragma once

#include "LtModeloU.h"

// The contacts, of one kind or all: the kind is the word the menu left in Tipo_Contato when the list was
// created, kept for the list's life and handed to its editor for a new contact.
class TFLtCliente : public TFLtModelo {
    Q_OBJECT
public:
    TFLtCliente();
    static const ListSpec& Spec();

    // The kind word this list shows ("CLIENTE", "FORNECEDOR", ...; empty for every contact).
    QString Tipo_Lista;
    // The fixed condition and caption of a kind word.
    static QString Filtro_Tipo(const QString& tipo);
    static QString Titulo_Tipo(const QString& tipo);
    // The report window of "Relatório(s)".
    static constexpr const char* Classe_Relatorio = "TFRelListContato";

protected:
    void FormShow() override;
    TFCadModelo* createEditor() override;
};
