/*
 * Asks which contacts get labels and which of their addresses to print, then runs the query and
 * opens the label report. On OK the panel's choices are checked first; the select text is put
 * together from the address choice, and the choices add their conditions and parameters. The
 * report reads the form's own query, which is closed again afterwards.
 */
#include "RelEtiquetaContatoU.h"

#include "ContactSelectionPanel.h"
#include "GeralU.h"
#include "ImpEtiquetaContatoU.h"
#include "ModuloU.h"
#include "RadioChoice.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const SQL_ENDERECO_PRINCIPAL =
    "C.ENDERECO, C.CEP, C.CIDADE, C.PAIS, C.BAIRRO, C.ESTADO, C.CX_POSTAL";
// The aliases give the billing fields the names of the main ones, so the label report reads
// ENDERECO, CEP and the rest without knowing which address was chosen.
const char* const SQL_ENDERECO_COBRANCA =
    "C.ENDERECO_COB AS ENDERECO, C.CEP_COB AS CEP, C.CIDADE_COB AS CIDADE,\r"
    "C.PAIS_COB AS PAIS, C.BAIRRO_COB AS BAIRRO, C.ESTADO_COB AS ESTADO,\r"
    "C.CX_POSTAL_COB AS CX_POSTAL";
// The left join keeps contacts that have no category. The condition on CODIGO means the text
// already has its WHERE when the choices are applied to it.
const char* const SQL_ETIQUETA_FROM = "from TBL_CLIENTE C\r"
                                      "Left Join TBL_CATEGORIA CA ON (CA.COD_CATEGORIA = C.CH_COD_CATEG)\r"
                                      "WHERE C.CODIGO > 0";

} // namespace

// The drop-downs read through a query of their own, so filling them leaves qryPrincipal alone;
// both share the form's transaction.
TFRelEtiquetaContato::TFRelEtiquetaContato() : qryValores(&Modulo->Conect, &ibtPrincipal) {
    setWindowTitle("Etiquetas de Contatos");
    Tag = Tela;
    auto* body = new QVBoxLayout(Panel1);
    pnSelecao = new ContactSelectionPanel(&qryValores, Panel1);
    body->addWidget(pnSelecao);
    auto* row = new QHBoxLayout;
    rgEndereco =
        new RadioChoice(" Endereço a Imprimir ", {"Endereço Principal", "Endereço de Cobrança"}, Panel1);
    // The main address is preselected; index 1 is the billing address, which spOkClick tests for.
    rgEndereco->setIndex(0);
    row->addWidget(rgEndereco);
    sbSugestao = new QToolButton(Panel1);
    sbSugestao->setObjectName("sbSugestao");
    sbSugestao->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    connect(sbSugestao, &QToolButton::clicked, this, [] {
        Mensagem("Etiqueta Sugerida:\rEtiqueta Pimaco, código 6181/6281, papel Carta,\rcom 20 etiquetas por "
                 "folha.",
                 MessageKind::Informacao);
    });
    row->addWidget(sbSugestao);
    row->addStretch(1);
    body->addLayout(row);
}

void TFRelEtiquetaContato::spOkClick() {
    const auto selecao = pnSelecao->selecao();
    // The panel has already told the user what is wrong, so nothing more is shown here.
    if (!selecao) return;
    // The conditions and the order stay on the main address.
    const QString head = QString("Select C.NOME,\r") +
                         (rgEndereco->index() == 1 ? SQL_ENDERECO_COBRANCA : SQL_ENDERECO_PRINCIPAL) + "\r" +
                         SQL_ETIQUETA_FROM;
    // The order matters: the old result is closed, the text replaced, the parameters of the new
    // text filled, and only then is it opened.
    qryPrincipal.Close();
    qryPrincipal.setSQL(selecao->sql(head));
    selecao->setParams(qryPrincipal);
    qryPrincipal.Open();
    if (qryPrincipal.IsEmpty())
        Mensagem("Nenhum registro localizado!", MessageKind::Informacao);
    else
        Abre_Form(createForm<TFImpEtiquetaContato>(this, &qryPrincipal), 3);
    // Closed only after Abre_Form returns, because the report holds a pointer to this query.
    qryPrincipal.Close();
}
