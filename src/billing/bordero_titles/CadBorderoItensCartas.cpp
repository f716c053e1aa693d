// The title editor's letters to the debtor and the postal return receipt.
#include "BorderoSessao.h"
#include "CadBorderoItensU.h"
#include "CartaBoletoTextos.h"
#include "Field.h"
#include "GeralU.h"
#include "ImpArcorreiosU.h"
#include "ImpCartaBoletoU.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"

#include <QPushButton>

namespace {

// Counts an unset variant, a database null, blank text and zero as no key. Text that is not a
// number also counts as empty, because toLongLong gives 0 for it: "12" is a key, while "0", " "
// and "A7" are not. Use it for numeric keys only.
bool clVazio(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty() || v.toLongLong() == 0;
}

// A closed or empty query, or a column it does not have, gives an empty text, so a letter can
// still be prepared without contract or configuration data.
QString clCampo(db::Query& q, const char* campo) {
    if (!q.Active() || q.IsEmpty()) return {};
    db::Field* f = q.FindField(campo);
    return f ? f->AsString() : QString();
}

} // namespace

void TFCadBorderoItens::ligaCartas() {
    connect(sp_carta, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_cartaClick(); }); });
    connect(sp_carta_2, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_carta_2Click(); }); });
    connect(sp_ar, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_arClick(); }); });
}

void TFCadBorderoItens::habilitaCartas() {
    // A stored title: the letters and the receipt name it by its code.
    const bool titulo = sessao_ && sessao_->qryTitulos.Active() && !sessao_->qryTitulos.IsEmpty() &&
                        !clVazio(sessao_->qryTitulos.FieldByName("CODIGO").Value());
    for (QPushButton* b : {sp_carta, sp_carta_2, sp_ar})
        b->setEnabled(titulo);
}

void TFCadBorderoItens::sp_cartaClick() {
    // Set before imprimeCarta, which reads it once the data is complete: 1 selects Parcelas,
    // another value Individual.
    Tipo_Carta = 1;
    imprimeCarta(false);
}

void TFCadBorderoItens::sp_carta_2Click() {
    Tipo_Carta = 2;
    imprimeCarta(false);
}

void TFCadBorderoItens::sp_arClick() {
    // Tipo_Carta keeps the last letter's value here, since the receipt branch returns before it is
    // read.
    imprimeCarta(true);
}

void TFCadBorderoItens::imprimeCarta(bool ar) {
    if (!sessao_ || !sessao_->qryTitulos.Active() || sessao_->qryTitulos.IsEmpty()) return;
    db::Query& t = sessao_->qryTitulos;
    const QVariant cheque = t.FieldByName("CHCHEQUE").Value();
    // The buttons are enabled by the row's CODIGO, but the stored title is read by CHCHEQUE, so a
    // row without that key must be stopped here.
    if (clVazio(cheque)) {
        Mensagem(QString::fromUtf8("Título do borderô não informado!"), MessageKind::Alerta);
        return;
    }
    // The title as stored now, read on the editor's own transaction.
    carta_boleto::Dados d;
    const QVariant codigo = t.FieldByName("CODIGO").Value();
    if (!clVazio(codigo)) d.codigo = codigo.toInt();
    commitRetaining();
    carta_boleto::leTitulo(Modulo->Conect, ibtTabela, cheque, d);
    d.parcelas =
        carta_boleto::leParcelas(Modulo->Conect, ibtTabela, t.FieldByName("CHCODIGOITEM_PARCELA").Value());
    commitRetaining();
    // Assigned after leTitulo has worked on d, so the due date and the value are those of the
    // editor's own row.
    d.vencimento = t.FieldByName("DT_VENCIMENTO").AsDate();
    d.valor = t.FieldByName("VL_ORIGINAL").AsMoney();
    d.cliente = clCampo(sessao_->qryContrato, "NOME");
    d.cgcCliente = clCampo(sessao_->qryContrato, "CGC");
    d.contratada = clCampo(sessao_->qryConfig, "NOME");
    d.cidadeContratada = clCampo(sessao_->qryConfig, "CIDADE");
    d.representante = clCampo(sessao_->qryConfig, "NOME_REP");
    if (ar) {
        auto* f = createForm<TFImpArcorreios>(this);
        f->prepara(d);
        Abre_Form(f, 3);
        return;
    }
    auto* f = createForm<TFImpCartaBoleto>(this);
    f->prepara(d, Tipo_Carta == 1 ? carta_boleto::TipoCarta::Parcelas : carta_boleto::TipoCarta::Individual);
    // A refused print is discarded by the opening.
    Abre_Form(f, 3);
}
