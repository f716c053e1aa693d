#pragma once

#include "CadSubModeloU.h"

#include <QPointer>

class DocumentLineEditor;
class QPushButton;
class TFCadCompra_nfe;
class TLookupField;
namespace ui {
class DbCurrencyEdit;
}

// One line of the goods entry or return open in TFCadCompra_nfe: product, amounts and the item's additional
// information. The dialog has no record of its own: its inputs edit the editor's line record, which the
// editor put in insert or edit state, and every post goes through the editor's line rules. Leaving an amount
// posts the line and puts it back in edit; Ctrl+S saves and goes on to a new line (or closes after an
// existing one), "Salvar" saves and closes, "Cancelar" drops what was not posted.
class TFCadItensCompra_nfe : public TFCadSubModelo {
    Q_OBJECT
public:
    explicit TFCadItensCompra_nfe(TFCadCompra_nfe* documento);
    ~TFCadItensCompra_nfe() override;

    static constexpr int kTela = 259;

    DocumentLineEditor* editor = nullptr;
    TLookupField* edRef = nullptr;
    TLookupField* edProduto = nullptr;
    ui::DbCurrencyEdit* dbeQtd = nullptr;
    ui::DbCurrencyEdit* dbeVlUnit = nullptr;
    ui::DbCurrencyEdit* dbeVlDesc = nullptr;
    QPushButton* spSalvarItem = nullptr;
    QPushButton* spCancelarItem = nullptr;

    // Its own record never enters edit: the base's record actions do nothing here.
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}
    void acSalvarExecute() override {}
    void acCancelarExecute() override {}

    void spSalvarClick();
    void spCancelarClick();
    // Ctrl+S: saves the line; a new one is followed by the next, an existing one closes the dialog.
    void Salva_Continua();
    // Ctrl+Z: the line's changes are dropped, the dialog stays.
    void Desfaz();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    db::Query& linha();
    bool editando();
    void postLine();
    // A product chosen here brings its purchase price; an opened line keeps its own.
    void produtoEscolhido();

    QPointer<TFCadCompra_nfe> documento_;
    bool novaLinha_ = false; // appended for this dialog: Ctrl+S goes on to the next
    bool salvando_ = false;
};
