/*
 * Adapts the service-order part window to a budget's part list: it changes the lookups' settings,
 * hooks the unit price to a group check and takes the price lock and the product defaults from the
 * budget editor.
 */
#include "CadAuxPecaOrcU.h"

#include "BudgetLinePage.h"
#include "CadOrcamentoU.h"
#include "DbCurrencyEdit.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"

namespace {

DocumentLineEditor::Config configuracao() {
    DocumentLineEditor::Config c = TFCadAuxPecaOS::Configuracao(false);
    // every search puts the line in edit first (the window does), so none waits for it
    for (DocumentLineEditor::Lookup& l : c.lookups)
        l.whileEditing = false;
    return c;
}

// Group "U" gets the message and false; any other group passes silently with true.
bool avisoPreco(const QString& campo) {
    if (Tipo_Grupo != "U") return true;
    Mensagem("Usuário não autorizado a alterar este campo \"" + campo + "\"!!!", MessageKind::Informacao);
    return false;
}

} // namespace

TFCadAuxPecaOrc::TFCadAuxPecaOrc(TFCadOrcamento& orcamento)
    : TFCadAuxPecaOS(*orcamento.Pecas, configuracao()), orcamento_(orcamento) {
    setWindowTitle("Peça do Orçamento");
    db::Query* q = &line();
    for (TLookupField* lk : editor->lookups)
        lk->Antes_Pesquisa = [q] {
            // An empty list has no row to edit, and a row already in insert or edit must keep its
            // state.
            if (q->State() == db::DataSetState::Browse && !q->IsEmpty()) q->Edit();
            return true;
        };
    editor->priceEntered = [] { return avisoPreco("Pr. Unit."); };
    editor->priceClicked = [] { return avisoPreco("Vl. Unit."); };
}

void TFCadAuxPecaOrc::aplicaGrupo() {
    const bool somenteLeitura = orcamento_.Preco_Somente_Leitura();
    editor->edPreco->link().setReadOnly(somenteLeitura);
    editor->edPreco->setReadOnly(somenteLeitura);
}

void TFCadAuxPecaOrc::produtoEncontrado() {
    orcamento_.InsereDadosPadrao();
}
