/*
 * Builds the address tab of the contact editor: two groups of the same shape, made by one local
 * function and told apart by a field suffix and a flag. The boxes are bound to qryTabela and their
 * pointers are left in the editor, whose Busca_Cep fills the group that asked for the search.
 */
#include "CadClienteEnderecos.h"

#include "CadClienteU.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbMaskEdit.h"
#include "FieldGrid.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

CadClienteEnderecos::CadClienteEnderecos(TFCadCliente* e) {
    e->PageControl1->addTab(this, "Endereços");
    auto* l = new QVBoxLayout(this);
    // The references are to the editor's own pointers, so each call fills one set of them. The
    // suffix selects the columns: "CEP" + "_COB" binds to CEP_COB, while an empty suffix binds to
    // CEP.
    auto group = [&](const QString& caption, const QString& suffix, ui::DbMaskEdit*& cep, QToolButton*& sb,
                     ui::DbEdit*& endereco, ui::DbEdit*& bairro, ui::DbEdit*& cidade, ui::DbComboBox*& uf,
                     ui::DbEdit*& pais, bool cobranca) {
        auto* g = new QGroupBox(caption, this);
        l->addWidget(g);
        FieldGrid grid(g, &e->qryTabela);
        cep = grid.field<ui::DbMaskEdit>("CEP", "CEP" + suffix);
        cep->setEditMask("99999-999;1;_");
        // Lets the editor's eventFilter start the search when Enter is pressed in this box.
        cep->installEventFilter(e);
        sb = grid.add("", new QToolButton, true);
        sb->setObjectName(cobranca ? "sbCepCob" : "sbCep");
        sb->setToolTip("Buscar endereço através do CEP.");
        sb->setText("...");
        // The flag is captured by value because the click comes long after this call has returned.
        connect(sb, &QToolButton::clicked, e,
                [e, cobranca] { e->runGuarded([e, cobranca] { e->Busca_Cep(cobranca); }); });
        endereco = TFCadCliente::upper(grid.field("Endereço", "ENDERECO" + suffix));
        bairro = TFCadCliente::upper(grid.field(cobranca ? "Setor" : "Bairro", "BAIRRO" + suffix));
        cidade = TFCadCliente::upper(grid.field("Cidade", "CIDADE" + suffix));
        uf = grid.beside<ui::DbComboBox>("UF", "ESTADO" + suffix);
        // Editable, so a state can be typed as well as picked from the list.
        uf->setEditable(true);
        uf->setChoices(TFCadCliente::UFs());
        pais = TFCadCliente::upper(grid.field("País", "PAIS" + suffix));
        TFCadCliente::upper(grid.beside("Cx. Postal", "CX_POSTAL" + suffix));
    };
    group("Endereço", "", e->edCep, e->sbCep, e->edEndereco, e->edBairro, e->edCidade, e->cbEstado, e->edPais,
          false);
    group("Endereço de Cobrança", "_COB", e->edCepCob, e->sbCepCob, e->edEnderecoCob, e->edBairroCob,
          e->edCidadeCob, e->cbEstadoCob, e->edPaisCob, true);
    e->btCopiaEndereco = new QPushButton("   Copia Endereço p/ Inf. NFe (Endereço)", this);
    e->btCopiaEndereco->setObjectName("btCopiaEndereco");
    connect(e->btCopiaEndereco, &QPushButton::clicked, e,
            [e] { e->runGuarded([e] { e->btCopiaEnderecoClick(); }); });
    l->addWidget(e->btCopiaEndereco);
}
