#pragma once

#include "CadModeloU.h"

class QLineEdit;
class QTabWidget;
class QPushButton;
class QToolButton;
class QLabel;
class TLookupField;
class DbCheckedEdit;
class DbFoneEdit;
class CadClienteBancos;
class CadClienteNFe;
namespace ui {
class DbRadioGroup;
class DbMaskEdit;
} // namespace ui

// The contact editor: customers, suppliers, employees and the other kinds of party, with their
// addresses, fiscal destination address, bank references and personal data.
//
// Opener fields besides the base editor's: Bloqueia_Produtos disables "Produtos --->"; Tipo_Contato
// ("CLIENTE", "FORNECEDOR", ...) ticks that kind on a new contact, none when empty.
class TFCadCliente : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(bool Bloqueia_Produtos MEMBER Bloqueia_Produtos)
    Q_PROPERTY(QString Tipo_Contato MEMBER Tipo_Contato)
public:
    TFCadCliente();
    static const EditorSpec& Spec();

    bool Bloqueia_Produtos = false;
    QString Tipo_Contato;

    // The kind flags with their check-box captions and preset words, in screen order.
    struct Tipo {
        const char* campo;
        const char* rotulo;
        const char* palavra;
    };
    static const QList<Tipo>& Tipos();

    QTabWidget* PageControl1;
    // Contatos
    ui::DbEdit* edNome;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edDataCad;
    ui::DbRadioGroup* rgTipoPessoa;
    ui::DbEdit* edUsuario;
    ui::DbEdit* edFantasia;
    TLookupField* lkCategoria;
    DbFoneEdit* edFone1;
    DbFoneEdit* edFone2;
    DbFoneEdit* edFone3;
    ui::DbEdit* edContato;
    DbCheckedEdit* edEmail;
    ui::DbEdit* edSite;
    ui::DbEdit* edDiaNasc;
    ui::DbEdit* edMesNasc;
    ui::DbEdit* edAnoNasc;
    ui::DbEdit* edInscMun;
    ui::DbEdit* edInscEst;
    ui::DbEdit* edRG;
    DbCheckedEdit* edCPF;
    DbCheckedEdit* edCGC;
    QList<ui::DbCheckBox*> cbTipos;
    QToolButton* sbconfigcomissaovend;
    ui::DbEdit* edMensagem;
    ui::DbRadioGroup* rgTipoMensagem;
    ui::DbRadioGroup* rgTipoPreco;
    ui::DbRadioGroup* rgConsumidor;
    QToolButton* sbHistVendaServ;
    QToolButton* sbHistVenda;
    QToolButton* sbHistFinanc;
    // Endereços
    ui::DbMaskEdit* edCep;
    QToolButton* sbCep;
    ui::DbEdit* edEndereco;
    ui::DbEdit* edBairro;
    ui::DbEdit* edCidade;
    ui::DbComboBox* cbEstado;
    ui::DbEdit* edPais;
    ui::DbMaskEdit* edCepCob;
    QToolButton* sbCepCob;
    ui::DbEdit* edEnderecoCob;
    ui::DbEdit* edBairroCob;
    ui::DbEdit* edCidadeCob;
    ui::DbComboBox* cbEstadoCob;
    ui::DbEdit* edPaisCob;
    QPushButton* btCopiaEndereco;
    // Inf. NFe
    ui::DbMaskEdit* edCepDest;
    ui::DbEdit* edLogradouroDest;
    ui::DbEdit* edBairroDest;
    ui::DbLookupCombo* cbPais;
    TLookupField* lkMunicipio;
    ui::DbEdit* edCodMunicipio;
    QLineEdit* edUFMunicipio;
    ui::DbEdit* edSuframa;
    // Inf. Bancárias
    TLookupField* lkBanco1;
    TLookupField* lkBanco2;
    QLineEdit* edSiteBanco1;
    QLineEdit* edCompensacao1;
    QLineEdit* edSiteBanco2;
    QLineEdit* edCompensacao2;
    DbFoneEdit* edTelBanco1;
    DbFoneEdit* edTelBanco2;
    // Outros (Pessoa Física)
    DbCheckedEdit* edCPFConjuge;
    ui::DbEdit* edNomeConjuge;
    // below the pages
    QPushButton* sbProdutos;

    db::Query qryPais;

    // Postal-code search of the main (false) or billing (true) address.
    void Busca_Cep(bool cobranca);
    void btCopiaEnderecoClick();
    void sbProdutosClick();
    void sbconfigcomissaovendClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyPress(QKeyEvent* e) override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void acSalvarExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pages build the inputs above and show what follows the record on them.
    friend class CadClienteContatos;
    friend class CadClienteEnderecos;
    friend class CadClienteNFe;
    friend class CadClienteBancos;
    friend class CadClienteOutros;

    static const QString kMunicipio;
    static const QStringList& UFs();
    static ui::DbEdit* upper(ui::DbEdit* e);
    static bool isEmptyKey(const QVariant& v);

    // What a lookup box of this editor searches and shows.
    struct LookupSetup {
        QString name, field, sql, columns, key, locate, title, label, table, description, descriptionKey;
    };
    void setUpLookup(TLookupField* lookup, const LookupSetup& setup);
    // Opens another subsystem's window on this contact, after the group's right for the button.
    void openHistory(const QString& rightKey, const QString& className);
    bool buttonAllowed(const QString& rightKey);
    // What follows the code on screen: the person rule, the buttons and the reference boxes.
    void recordShown();
    void applyPersonRule();
    void showProductsButton();
    void checkDuplicateName();
    void reopenOn(const QVariant& key);
    // Shows the page holding the box and puts the focus in it.
    void focusOnPage(QWidget* box);

    CadClienteNFe* nfe_;
    CadClienteBancos* bancos_;
    QVariant shownCode_;
    QString warnedName_;
    bool comissaoShown_ = false;
};
