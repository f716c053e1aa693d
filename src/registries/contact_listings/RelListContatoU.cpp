/*
 * Runs the contact listing for the choices made in the panel: a fixed select is completed by the
 * choices, opened and handed to the report.
 */
#include "RelListContatoU.h"

#include "ContactSelectionPanel.h"
#include "GeralU.h"
#include "ImpListagemContatoU.h"
#include "ModuloU.h"

#include <QVBoxLayout>

namespace {

// The report looks these columns up by name, including the alias CATEGORIA, so a column renamed
// here must be renamed there. The left join keeps contacts without a category.
const char* const SQL_LISTAGEM =
    "Select C.NOME, C.ENDERECO, C.CEP, C.CIDADE, C.ESTADO, C.BAIRRO,\r"
    "C.DIA_NASC, C.MES_NASC, C.ANO_NASC, C.FONE1, C.FONE2, C.FONE3, C.EMAIL, C.CODIGO,\r"
    "CA.DESCRICAO AS CATEGORIA, C.CONTATO\r"
    "from TBL_CLIENTE C\r"
    "Left Join TBL_CATEGORIA CA ON (CA.COD_CATEGORIA = C.CH_COD_CATEG)\r"
    "WHERE C.CODIGO > 0";

} // namespace

TFRelListContato::TFRelListContato() : qryValores(&Modulo->Conect, &ibtPrincipal) {
    setWindowTitle("Listagem de Contatos");
    Tag = Tela;
    auto* body = new QVBoxLayout(Panel1);
    pnSelecao = new ContactSelectionPanel(&qryValores, Panel1);
    body->addWidget(pnSelecao);
}

void TFRelListContato::spOkClick() {
    const auto selecao = pnSelecao->selecao();
    // A stopped check leaves the current query untouched.
    if (!selecao) return;
    qryPrincipal.Close();
    qryPrincipal.setSQL(selecao->sql(SQL_LISTAGEM));
    selecao->setParams(qryPrincipal);
    qryPrincipal.Open();
    Abre_Form(createForm<TFImpListagemContato>(this, &qryPrincipal), 3);
    // The report reads this query directly, so it stays open until Abre_Form returns.
    qryPrincipal.Close();
}
