/*
 * Keeps a commission payment in line with its financial movement: once CHMOVIMENTO holds a key,
 * prepara and acExcluirExecute refuse with a message. Both read the record again before the
 * deciding test, because the one on screen may be older than the database. Showing a payment runs
 * reabre, supplied by the derived editor, and then tells Movimento. That pointer and sbMovimento
 * start as null and are used here without a test, so the derived editor must set them first.
 */
#include "CadPagamentoComissaoU.h"

#include "Clock.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "MovementHandOff.h"

#include <QPushButton>
#include <QToolButton>

const QString TFCadPagamentoComissao::kComMovimentoAbrir =
    "Não é possível abrir, movimentação financeira já gerada!";
const QString TFCadPagamentoComissao::kComMovimentoExcluir =
    "Não é possível excluir, movimentação financeira já gerada!";

int TFCadPagamentoComissao::codigo() {
    // A key that is not valid becomes 0, which prepara takes as no payment to work on.
    const QVariant k = Chave_Valida(Valor("CODIGO"));
    return k.isValid() ? k.toInt() : 0;
}

bool TFCadPagamentoComissao::temMovimento() {
    // A null value reads as 0, so it counts as no movement.
    return Valor("CHMOVIMENTO").toInt() >= 1;
}

void TFCadPagamentoComissao::mostraPagamento(std::initializer_list<TLookupField*> consultas) {
    sbMovimento->show();
    for (TLookupField* lk : consultas)
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    registroMostrado();
}

void TFCadPagamentoComissao::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
}

void TFCadPagamentoComissao::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    qryTabela.FieldByName("DT_CADASTRO").setValue(os::Clock::today());
    qryTabela.FieldByName("CHUSUARIO").setValue(Cod_Usuario);
    qryTabela.FieldByName("PAG").setValue("N");
}

void TFCadPagamentoComissao::registroMostrado() {
    reabre();
    Movimento->Documento_Mostrado();
}

bool TFCadPagamentoComissao::prepara(const QString& mensagem) {
    if (temMovimento()) {
        Mensagem(mensagem, MessageKind::Alerta);
        return false;
    }
    if (!Salva_Documento()) return false;
    // a movement made meanwhile on another workstation refuses too
    Rele_Documento();
    if (temMovimento()) {
        Mensagem(mensagem, MessageKind::Alerta);
        return false;
    }
    return codigo() != 0;
}

void TFCadPagamentoComissao::acExcluirExecute() {
    // With no row, or during an edit, the movement is not checked here and the inherited handler
    // takes over directly.
    if (qryTabela.Active() && !qryTabela.IsEmpty() && !isEditing()) {
        // what another workstation linked since the payment was read counts too
        Rele_Documento();
        if (temMovimento()) {
            Mensagem(kComMovimentoExcluir, MessageKind::Alerta);
            return;
        }
    }
    TFCadDocumento::acExcluirExecute();
}
