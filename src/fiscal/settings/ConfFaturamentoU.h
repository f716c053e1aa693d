#pragma once

#include "RelModeloU.h"
#include "Transaction.h"

#include <QMap>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class RadioChoice;

// The billing settings: counters, line capacities, messages and model of the printed fiscal note, the
// receipt lines and the slip data, all TBL_CONFIG items. Only the receipt page is shown; the other pages
// keep what they loaded. "OK" writes in one transaction every item that is missing or differs from what
// was read, so a value another window changed meanwhile stays.
class TFConfFaturamento : public TFRelModelo {
    Q_OBJECT
public:
    TFConfFaturamento();
    static constexpr int kScreen = 106;

    QTabWidget* pcPaginas;
    QWidget* tsSugeridos;
    QWidget* tsProduto;
    QWidget* tsServico;
    QWidget* tsAmbos;
    QWidget* tsRecibo;
    QWidget* tsBoleto;

    // Sugeridos em N.F.
    QLineEdit* edNatOp;
    QLabel* lbNatOp;
    QCheckBox* cbSugerirCfop;
    RadioChoice* rgTipoPadrao;
    RadioChoice* rgImpMsg[4];
    RadioChoice* rgTotalizado;
    RadioChoice* rgSugerirObs;
    // N.F. Produto
    QLineEdit* edProxNfProd;
    QLineEdit* edProxFormProd;
    QComboBox* cbLayoutNf;
    QLineEdit* edQtdLinhaProd;
    QLineEdit* edMsgProd[4];
    QLineEdit* edEspecie;
    QLineEdit* edMarca;
    QLineEdit* edNumero;
    RadioChoice* rgFrete;
    // N.F. Serviço
    QLineEdit* edProxNfServ;
    QLineEdit* edProxFormServ;
    QLineEdit* edQtdLinhaServ;
    QLineEdit* edMsgServ[4];
    QLineEdit* edPis;
    QLineEdit* edCofins;
    QLineEdit* edContSocial;
    QLineEdit* edIrrf;
    QLineEdit* edIss;
    // N.F. Ambos
    QLineEdit* edProxNfAmbos;
    QLineEdit* edProxFormAmbos;
    QLineEdit* edQtdLinhaAmbosProd;
    QLineEdit* edQtdLinhaAmbosServ;
    QLineEdit* edMsgAmbos[4];
    QComboBox* cbModeloNf;
    // Recibo
    QWidget* gbLayoutRec;
    QComboBox* cbLayoutRec;
    QLineEdit* edMsgRec[3];
    // Boleto
    QLineEdit* edLocalPag;
    QLineEdit* edCedente;
    QComboBox* cbTipoBol;
    QLineEdit* edBanco;
    QLabel* lbBanco;
    QLineEdit* edConvenio;
    QLineEdit* edCarteira;
    QLineEdit* edVariacao;
    QLineEdit* edAgencia;
    QLineEdit* edDvAgencia;
    QLineEdit* edConta;
    QLineEdit* edDvConta;
    QLineEdit* edNumCedente;
    QLineEdit* edDvNumCedente;
    QLineEdit* edEspecieDoc;
    RadioChoice* rgAceite;
    QLineEdit* edMsgBol[5];
    QLineEdit* edMulta;
    QLineEdit* edJuro;

    void spOkClick() override;

protected:
    void FormShow() override;

private:
    // One item: its default, how the dialog shows it and the text it writes (none: not written).
    struct Item {
        QString name;
        QString defaultValue;
        std::function<void(const QString&)> show;
        std::function<std::optional<QString>()> value;
    };
    void declareItems();
    void readItems();
    void writeItems();

    db::Transaction ibtConfig;
    std::vector<Item> items_;
    QMap<QString, QString> stored_; // the items stored with a value when shown
};
