#pragma once

#include "Query.h"
#include "RadioChoice.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QGroupBox>
#include <QMap>
#include <functional>
#include <optional>
#include <vector>

class ConfiguracaoSistemaAgenda;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TLookupField;

// "Configurações do Sistema": the local configuration of Config.ini, the installation's configuration
// items of TBL_CONFIG and the user's agenda reminder. Only "Salvar" and "Fechar" act.
class TFConfiguracao : public TForm {
    Q_OBJECT
    // Set by an opener that shows only "Config. Agenda" (the appointment list).
    Q_PROPERTY(bool agendaOnly MEMBER agendaOnly)
public:
    TFConfiguracao();
    ~TFConfiguracao() override;

    bool agendaOnly = false;

    QToolButton* spSalvar;
    QToolButton* spCancelar;
    QToolButton* spFechar;
    QToolButton* spPadroes;
    QTabWidget* pcConfig;
    QWidget* tsGeral;
    QWidget* tsSugeridos;
    QWidget* tsObrigatorios;
    QWidget* tsOutras;
    QWidget* tsFinanceiro;
    QWidget* tsAgenda;
    QTabWidget* pcObrigatorios;

    // "Geral"
    QLineEdit* edBD;
    QLineEdit* edServ;
    QLineEdit* edBackup;
    QLineEdit* edLoginInicial;
    QComboBox* cbLogin;
    RadioChoice* rgAlternarCampo;
    QCheckBox* cbConf_Fechamento;
    QComboBox* cbPapel;
    QComboBox* cbNegrito;
    QLineEdit* edNumLinhas;
    QComboBox* cpimptermica;
    QComboBox* cbimpmatricial;
    // "Sugeridos"
    QGroupBox* gbPorcServMec;
    QLineEdit* edPorcServMec;
    RadioChoice* rgAgrupaComissao;
    QLineEdit* edPorcISS;
    QLineEdit* ceValidadeOrc;
    QGroupBox* gbScriptOrcamento;
    QPlainTextEdit* mmScriptOrcamento;
    RadioChoice* rgImprimeObs;
    // "Campos Obrigatórios"
    RadioChoice* rgObrigCli_Fone1;
    RadioChoice* rgObrigCli_DtNasc;
    RadioChoice* rgObrigCli_Fone2;
    RadioChoice* rgObrigCli_Fone3;
    RadioChoice* rgObrigCli_Cep;
    RadioChoice* rgObrigCli_Endereco;
    RadioChoice* rgObrigOS_Mecanico;
    RadioChoice* rgObrigOS_Km;
    // "Outras Configurações"
    RadioChoice* rgOSduasVias;
    QLineEdit* edObsOS;
    QLineEdit* edObsOrc;
    QRadioButton* rbLembAnivSim;
    QRadioButton* rbLembAnivNao;
    QWidget* pnDias; // the days and their captions, enabled while "Sim"
    QLabel* lbDiasAntecedencia;
    QLineEdit* ceDiasAntecedencia;
    QLineEdit* edTextoRodape;
    QLineEdit* edSlogan;
    QLineEdit* edComentario;
    QGroupBox* gbQtdMaxImp;
    QLineEdit* ceMaxImpOrc;
    QLineEdit* ceMaxImpOS;
    QGroupBox* gbDescMax;
    QLineEdit* ceDescMaxServ;
    QLineEdit* ceDescMaxProd;
    QLineEdit* ceDescMaxFinal;
    // "Financeiro/Administrativo"
    TLookupField* lkContaOSIndiv;
    TLookupField* lkContaOSAgrup;
    TLookupField* lkContaCompra;
    TLookupField* lkContaVenda;
    TLookupField* lkContaDevolucao;
    TLookupField* lkContaComissaoFunc;
    TLookupField* lkContaComissaoVendedor;
    TLookupField* lkBanco;
    TLookupField* lkTipoFatura;
    // "Config. Agenda"
    RadioChoice* rgAtivar;
    QLineEdit* edPeriodo;

    void spSalvarClick();
    void spFecharClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ctrl+F closes, as "Fechar" does.
    bool FormKeyPreview(QKeyEvent* e) override;

private:
    // One TBL_CONFIG item: its default, how the window shows it and the value it writes (none: no write).
    struct Item {
        QString name;
        QString defaultValue;
        std::function<void(const QString&)> show;
        std::function<std::optional<QString>()> value;
    };
    void declareItems();

    void readIni();
    void readItems();
    // Every tab but "Config. Agenda" is hidden.
    bool onlyAgendaShown() const;
    void save();
    void writeIni();
    // Writes a Config.ini key when the value differs from `lido`, which then holds it.
    void gravaLido(const QString& secao, const QString& chave, const QString& valor, QString& lido);
    void writeItems();

    db::Transaction ibtConfig;
    db::Query qryContas; // the keys of the lookups, never posted
    std::vector<Item> items_;
    // TBL_CONFIG as read at opening: the items stored with a value.
    QMap<QString, QString> storedItems_;
    bool loginInicialStored_ = false;
    QString lembAnivLido_;  // LEMB_ANIV as read or last written: "S" or "N"
    QString diasAntecLido_; // DIAS_ANTEC as read or last written, as a whole number
    // SERVIDOR, LOGIN, PAPEL and ORC_NEGRITO as read or last written
    QString servidorLido_, loginLido_, papelLido_, negritoLido_;
    ConfiguracaoSistemaAgenda* agenda_;
};
