/*
 * Lets the user pick an active kit and inserts its lines into the document that opened the dialog.
 * FormShow loads the kits that suit Tipo_Documento, and spOkClick passes the chosen key to
 * KitInsertion::insert together with Destino_Kit. The opener must set both properties: the type
 * before the dialog is shown, the target before the button is pressed.
 */
#include "CadItensKit_vendaU.h"

#include "FieldGrid.h"
#include "GeralU.h"
#include "ModuloU.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
const char* const kSqlKitsVenda =
    "select * from TBL_KIT \nwhere TIPO='P' and ATIVO='A' \norder by DESCRICAO ";
const char* const kSqlKits = "select * from TBL_KIT \nwhere ATIVO='A' \norder by DESCRICAO ";
const char* const kObs =
    "Obs: Os kits já devem estar montados e Ativos para que esteja disponível na lista acima.\n"
    "Tipo A - Kit Produtos e Serviços (Disponível em Orçamento / O.Ss)\n"
    "Tipo P - Kit Produtos (Disponível em Orçamentos, O.Ss e Vendas)\n"
    "Tipo S - Kit Serviços (Disponível em Orçamento / O.Ss)";
} // namespace

TFCadItensKit_venda::TFCadItensKit_venda() {
    setWindowTitle("Insere Kit");
    Tag = Screen;
    FieldGrid grid(Panel1);
    cbKit = grid.add("Selecione o Kit", new QComboBox);
    cbKit->setObjectName("cbKit");
    cbKit->setMinimumContentsLength(40);
    lbObs = grid.add(QString(), new QLabel(kObs));
    lbObs->setWordWrap(true);
    spOk->setText("Insere Kit");
    spCancela->setText("Fechar");
}

// Resets the inserted mark at each showing, so a reused dialog can insert again.
void TFCadItensKit_venda::FormShow() {
    TFRelModelo::FormShow();
    inserido_ = false;
    runGuarded([this] {
        qryPrincipal.Close();
        // "V" offers only active kits of type P. Other values, such as "OM" or "OS", offer active
        // kits of every type.
        qryPrincipal.setSQL(Tipo_Documento == "V" ? kSqlKitsVenda : kSqlKits);
        qryPrincipal.Open();
        cbKit->clear();
        for (qryPrincipal.First(); !qryPrincipal.Eof(); qryPrincipal.Next())
            cbKit->addItem(qryPrincipal.FieldByName("DESCRICAO").AsString(),
                           qryPrincipal.FieldByName("CODIGO").Value());
        // Undoes the automatic selection of the first kit, so the check in spOkClick requires a
        // real choice.
        cbKit->setCurrentIndex(-1);
    });
}

void TFCadItensKit_venda::spOkClick() {
    // Once inserted the document has lines: a press that reaches a closing dialog inserts nothing more.
    if (inserido_) return;
    // Nothing is inserted until the user picks a kit.
    if (cbKit->currentIndex() < 0) {
        Mensagem("Selecione o Kit!", MessageKind::Alerta);
        cbKit->setFocus();
        return;
    }
    if (!Destino_Kit) {
        Mensagem("Documento de destino do kit não definido!", MessageKind::Erro);
        return;
    }
    const qint64 kit = cbKit->currentData().toLongLong();
    const auto outcome = KitInsertion::insert(Modulo->Conect, kit, Tipo_Documento, *Destino_Kit);
    // Any other outcome is explained and leaves the dialog open with inserido_ still false, so the
    // user can choose another kit.
    if (outcome != KitInsertion::Outcome::Inserted) {
        Mensagem(KitInsertion::message(outcome), MessageKind::Informacao);
        return;
    }
    // Set before the message and the close, so a second press arriving meanwhile already meets the
    // check at the top.
    inserido_ = true;
    Mensagem("Itens do kit inseridos com sucesso!", MessageKind::Informacao);
    CloseForm();
}
