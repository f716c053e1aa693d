/*
 * Edits a product brand and opens the window that links products to it. Saving passes through
 * qryTabelaBeforePost, which checks the record and then obtains its key. The products button needs
 * a saved brand, so it may post first, and it reloads the record once the other window returns.
 */
#include "CadMarcaU.h"

#include "DbEdit.h"
#include "DbError.h"
#include "DescricaoRepetida.h"
#include "FieldGrid.h"
#include "FocusWatch.h"
#include "FormRegistry.h"
#include "GeralU.h"

#include <QPushButton>

const EditorSpec& TFCadMarca::Spec() {
    static const EditorSpec spec{"Cadastro de Marcas",
                                 12,
                                 "select M.DESCRICAO, M.CODIGO from TBL_MARCA M\nWhere M.Codigo = :cod",
                                 "TBL_MARCA",
                                 "CODIGO",
                                 "COD_MARCA"};
    return spec;
}

TFCadMarca::TFCadMarca() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    edCodigo->link().setReadOnly(true);
    edCodigo->setEnabled(false);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    btnProdutos = grid.add("", new QPushButton("Produtos --->"));
    btnProdutos->setObjectName("btnProdutos");
    btnProdutos->setFocusPolicy(Qt::NoFocus);
    connect(btnProdutos, &QPushButton::clicked, this, [this] { runGuarded([this] { btnProdutosClick(); }); });
}

void TFCadMarca::FormShow() {
    TFCadModelo::FormShow();
    // Decided on show rather than in the constructor, because the opener can set Bloqueia_Produtos
    // only after construction.
    btnProdutos->setEnabled(!Bloqueia_Produtos && FormRegistry::has("TFCadMarcaProd"));
}

void TFCadMarca::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    if (Descricao_Repetida(ibtTabela, "TBL_MARCA", qryTabela.FieldByName("DESCRICAO").AsString(),
                           keyField().Value())) {
        warnAndRefocus("Marca já cadastrada !", edDescricao);
        // Throwing here stops the post, so generateKey isn't reached for a repeated brand.
        db::Abort();
    }
    generateKey();
}

void TFCadMarca::btnProdutosClick() {
    // An empty or zero key means the brand was never saved, and the links need a key to point to.
    if (keyText().isEmpty() || keyField().AsLargeInt() == 0) {
        if (Confirma("Será necessário salvar a Marca, Deseja fazer agora?") != Answer::Sim) return;
        startEditing();
        qryTabela.Post(); // a refused save opens nothing
    }
    // Copied before the window opens, since the query is closed below and must be reopened on this
    // same brand.
    const QVariant key = keyField().Value();
    TForm* f = FormRegistry::create("TFCadMarcaProd", this, [&](TForm* w) {
        w->setProperty("Cod_Vinculo", key);
        w->setProperty("Modo_Marca", true);
        w->setProperty("Modo_Produto", false);
    });
    if (!f) return;
    Abre_Form(f, 2);
    // Pending edits are posted before the close, which would otherwise discard them.
    if (isEditing()) qryTabela.Post();
    commitRetaining();
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}
