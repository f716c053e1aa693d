#include "ImpComissaoFuncU.h"

#include "Band.h"
#include "CadComissaoFuncU.h"
#include "DataField.h"
#include "GlobaisU.h"
#include "Label.h"
#include "QueryDataSource.h"

#include <QStringList>

using namespace report;

const QString TFImpComissaoFunc::kRecibo3 =
    "Data: ______/______/______  Ass:_________________________________________ CPF/RG: _________________";

TFImpComissaoFunc::TFImpComissaoFunc(TFCadComissaoFunc* editor, QWidget* parent)
    : TFImpModelo(parent), dsServicos(editor ? &editor->qryServicos : nullptr), editor_(editor) {
    setObjectName("FImpComissaoFunc");
    Tag = TFCadComissaoFunc::kTela;
    setWindowTitle("Comissão " + Termo_Profissional);
    Qr.setTitle("Comissão " + Termo_Profissional);
    Qr.setDataSource(&dsServicos);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont texto("Arial", 9);
    if (qr_nomemp) qr_nomemp->setEnabled(false);

    CommissionContactBlock contato;
    contato.monta(*TitleBand1, Termo_Profissional + ":");
    lbFuncionario = contato.nome;
    lbFones = contato.fones;
    lbEndereco = contato.endereco;
    lbBairro = contato.bairro;
    lbCidade = contato.cidade;
    lbUF = contato.uf;
    lbCEP = contato.cep;
    lbDocumento = contato.documento;
    contato_ = contato;

    Band& cabecalho = Qr.addBand(BandKind::ColumnHeader, 13);
    cabecalho.add<Label>(QRectF(0, 1, 120, 5), QStringLiteral("Relação de Serviços Realizados"))
        .setFont(negrito);
    cabecalho.add<Label>(QRectF(0, 7, 22, 5), QStringLiteral("Num. O.S")).setFont(negrito);
    cabecalho.add<Label>(QRectF(24, 7, 80, 5), QStringLiteral("Nome Serviço")).setFont(negrito);
    cabecalho.add<Label>(QRectF(106, 7, 28, 5), QStringLiteral("Vl. Total Serv.")).setFont(negrito);
    cabecalho.add<Label>(QRectF(136, 7, 22, 5), QStringLiteral("% Comissão")).setFont(negrito);
    cabecalho.add<Label>(QRectF(160, 7, 28, 5), QStringLiteral("Vl. Comissão")).setFont(negrito);

    DetailBand1 = &Qr.addBand(BandKind::Detail, 5);
    DetailBand1->add<DataField>(QRectF(0, 0, 22, 5), QStringLiteral("COD_OS")).setFont(texto);
    DetailBand1->add<DataField>(QRectF(24, 0, 80, 5), QStringLiteral("SERVICO")).setFont(texto);
    DetailBand1->add<DataField>(QRectF(106, 0, 28, 5), QStringLiteral("VL_SERVICO"), QStringLiteral("#0.00"))
        .setFont(texto);
    DetailBand1
        ->add<DataField>(QRectF(136, 0, 22, 5), QStringLiteral("PERC_COMISSAO"), QStringLiteral("#0.00"))
        .setFont(texto);
    DetailBand1->add<DataField>(QRectF(160, 0, 28, 5), QStringLiteral("VL_COMISSAO"), QStringLiteral("#0.00"))
        .setFont(texto);

    Band& resumo = Qr.addBand(BandKind::Summary, 46);
    resumo.add<Label>(QRectF(120, 2, 35, 5), QStringLiteral("Total Comissão:")).setFont(negrito);
    lbTotal = &resumo.add<Label>(QRectF(160, 2, 28, 5), QString());
    lbTotal->setFont(negrito);
    resumo.add<Label>(QRectF(0, 9, 40, 5), QStringLiteral("Condição de Pagto:")).setFont(negrito);
    lbCondPag = &resumo.add<Label>(QRectF(42, 9, 100, 5), QString());
    lbCondPag->setFont(texto);
    resumo.add<Label>(QRectF(0, 15, 30, 5), QStringLiteral("Observações:")).setFont(negrito);
    lbObs = &resumo.add<Label>(QRectF(32, 15, 156, 5), QString());
    lbObs->setFont(texto);
    resumo.add<Label>(QRectF(0, 27, 80, 5), QStringLiteral("Confirmo o Recebimento:")).setFont(texto);
    resumo.add<Label>(QRectF(0, 33, 10, 5), QString()).setFont(texto);
    resumo.add<Label>(QRectF(0, 39, 190, 5), kRecibo3).setFont(texto);
}

void CommissionContactBlock::monta(Band& band, const QString& rotulo) {
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont texto("Arial", 9);
    const double top = band.height();
    band.setHeight(top + 24);
    auto label = [&](double x, double y, double w, const QString& caption, const QFont& font) {
        Label& l = band.add<Label>(QRectF(x, top + y, w, 5), caption);
        l.setFont(font);
        return &l;
    };
    label(0, 1, 25, rotulo, negrito);
    nome = label(26, 1, 90, QString(), texto);
    label(118, 1, 14, "Fones:", negrito);
    fones = label(132, 1, 60, QString(), texto);
    label(0, 7, 25, "Endereço:", negrito);
    endereco = label(26, 7, 100, QString(), texto);
    label(128, 7, 14, "Bairro:", negrito);
    bairro = label(142, 7, 50, QString(), texto);
    label(0, 13, 25, "Cidade....:", negrito);
    cidade = label(26, 13, 70, QString(), texto);
    label(98, 13, 8, "UF:", negrito);
    uf = label(106, 13, 10, QString(), texto);
    label(118, 13, 10, "CEP:", negrito);
    cep = label(128, 13, 30, QString(), texto);
    documento = label(0, 19, 120, QString(), texto);
}

void CommissionContactBlock::preenche(const std::function<QString(const QString&)>& valor) const {
    nome->setCaption(valor("NOME"));
    fones->setCaption(QStringList{valor("FONE1"), valor("FONE2"), valor("FONE3")}.join(" "));
    endereco->setCaption(valor("ENDERECO"));
    bairro->setCaption(valor("BAIRRO"));
    cidade->setCaption(valor("CIDADE"));
    uf->setCaption(valor("ESTADO"));
    cep->setCaption(valor("CEP"));
    documento->setCaption(valor("TIPOPESSOA") == "F" ? "CPF........: " + valor("CPF")
                                                     : "CNPJ......: " + valor("CGC"));
}

QString TFImpComissaoFunc::valor(const QString& campo) const {
    if (!editor_ || !editor_->qryTabela.Active() || editor_->qryTabela.IsEmpty()) return {};
    db::Field* f = editor_->qryTabela.FindField(campo);
    return f ? f->AsString() : QString();
}

void TFImpComissaoFunc::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    contato_.preenche([this](const QString& campo) { return valor(campo); });
    QString total;
    if (editor_ && editor_->qryTabela.Active() && !editor_->qryTabela.IsEmpty())
        total = editor_->qryTabela.FieldByName("VL_COMISSAO").AsMoney().toString(2);
    lbTotal->setCaption(total);
    lbCondPag->setCaption(valor("CONDPAG"));
    lbObs->setCaption(valor("OBS"));
}

void TFImpComissaoFunc::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption("Comissão " + Termo_Profissional + "   Núm.: " + valor("CODIGO"));
}
