#pragma once

#include "DocumentLineEditor.h"
#include "RelModeloU.h"

class QLabel;
class QLineEdit;
namespace db {
class Query;
class Transaction;
} // namespace db

// The part lines a part-line window edits (an order's or a budget's): their query, transaction, the
// customer's price type and the document's posting.
class PartLineHost {
public:
    virtual ~PartLineHost() = default;
    virtual db::Query& partLines() = 0;
    virtual db::Transaction& partTransaction() = 0;
    virtual QString partPriceType() const = 0;
    // Posts the row being edited through the document's rules; false when refused (the message was shown).
    virtual bool postPartLine() = 0;
    // A new row after "Salvar" on a new line.
    virtual void appendPartLine() = 0;
};

// The modal editor of one part line: it edits the host's current row in place (appended or in edit),
// finds the product by barcode, reference or name and posts through the host's rules.
class TFCadAuxPecaOS : public TFRelModelo {
    Q_OBJECT
public:
    explicit TFCadAuxPecaOS(PartLineHost& lines,
                            const DocumentLineEditor::Config& config = Configuracao(true));
    // The inputs of a part line, with or without the measures box.
    static DocumentLineEditor::Config Configuracao(bool medidas);

    DocumentLineEditor* editor = nullptr;
    QLineEdit* edUltVenda;
    QLineEdit* edUnidadeVenda;
    QLineEdit* edEstoque;

    void spOkClick() override;      // "Salvar"
    void spCancelaClick() override; // "Fechar"
    // Price from the measures, with the product's retail price.
    void sbRecalculaClick();

protected:
    void FormShow() override;
    // What the user's group may see and type.
    virtual void aplicaGrupo();
    // A search found the line's product.
    virtual void produtoEncontrado() {}
    db::Query& line();
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void productChanged();
    void post();
    // Closes when the line is no longer in edit: its window dropped it (changed or deleted elsewhere).
    void fechaSemLinha();

    PartLineHost& lines_;
    QVariant shownProduct_;
    bool following_ = false;
    db::Money precoVenda_;
};
