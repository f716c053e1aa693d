#pragma once

#include "CadDocumentoU.h"

#include <QList>
#include <QString>
#include <QVariant>

class BorderoCabecalho;
class BorderoDebitosCreditos;
class BorderoSessao;
class BorderoFormasPag;
class BorderoTitulos;
class DocumentReminders;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TLookupField;
namespace db {
class Query;
}
namespace ui {
class DbComboBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbIntegerEdit;
class DbMemo;
class DbRadioGroup;
} // namespace ui

// A borderô: the header with its contract and rates (BorderoCabecalho), the money panel the database keeps
// (BorderoValores), the titles (BorderoTitulos), the consumed items of the contract's running account
// (BorderoDebitosCreditos), the payment forms and movements (BorderoFormasPag), the observations and the
// reminders. The widgets of the pages stay reachable here by their names.
//
// Windows it opens through the form registry, enabled only while registered:
// - "TFCadBorderoItens" (title editor), with the Qt properties `Sessao` (QObject*, the BorderoSessao whose
//   qryTitulos holds the title: appended for a new one, in edit for an existing one), `Inclusao` (bool, a
//   new title) and `Cod_Registro` (int, the borderô's CODIGO); shown modally.
// - "TFCadContratoFac" by the contract lookup's include/edit button.
// - "TFSelecItensLanc_bordero" (item picker), with the Qt property `Cod_Contrato` (int); it reads and
//   writes Lista_Selecionados and returns QDialog::Accepted for "OK".
class TFCadBordero : public TFCadDocumento {
    Q_OBJECT
    Q_PROPERTY(int Cod_Item MEMBER Cod_Item)
    friend class BorderoCabecalho;
    friend class BorderoDebitosCreditos;
    friend class BorderoTitulos;
    friend class BorderoValores;

public:
    TFCadBordero();
    ~TFCadBordero() override;
    static const EditorSpec& Spec();

    // A title to select after opening; cleared once used.
    int Cod_Item = 0;

    BorderoSessao* Sessao() { return sessao_; }

    // A page's strip: caption, the four moves over the grid's query (buttons named `prefixo` + "Prim",
    // "Ant", "Prox", "Ult") and room for the page's own buttons.
    static QHBoxLayout* Faixa_Pagina(QVBoxLayout* page, const QString& caption, db::Query* q,
                                     const char* prefixo);
    // A flat button of a page's strip.
    static QToolButton* Botao_Faixa(QWidget* parent, const char* name, const QString& text,
                                    const QString& hint = {});

    BorderoCabecalho* Cabecalho = nullptr;
    BorderoTitulos* Titulos = nullptr;
    BorderoDebitosCreditos* DebitosCreditos = nullptr;

    // The header's widgets and those of the titles and items pages, built by them.
    ui::DbEdit* edCodigo;
    ui::DbEdit* edDtCadastro;
    ui::DbDateEdit* edDtBase;
    ui::DbRadioGroup* rgCarteira;
    ui::DbCurrencyEdit* edTxCompra;
    ui::DbCurrencyEdit* edTxAdvalorem;
    ui::DbIntegerEdit* edDiasFlt;
    ui::DbCurrencyEdit* edTxIof;
    ui::DbCurrencyEdit* edTxIofAdic;
    ui::DbComboBox* cbTipoJuros;
    TLookupField* edContrato;
    QLineEdit* edContratante;
    QLineEdit* edVlLimite;
    QLineEdit* edDtValidade;
    QLineEdit* edVlAberto;
    QLineEdit* edQtdAberto;
    QLineEdit* edVlAtraso;
    QLineEdit* edQtdAtraso;
    ui::DbRadioGroup* rgIofEnviado;
    ui::DbRadioGroup* rgNfseEnviada;
    ui::DbIntegerEdit* edNumNfse;
    QTabWidget* PageControl1;
    QLabel* lbQtdTitulos;
    ui::DbGrid* DBGrid_titulos;
    ui::DbGrid* DBGrid_lanc;
    ui::DbMemo* mmObs;
    DocumentReminders* Lembretes;
    BorderoFormasPag* FormasPag = nullptr;
    QToolButton* sbIncluir;
    QToolButton* sbEditar;
    QToolButton* sbExcluir;
    QToolButton* sbincluir_lanc;
    QToolButton* sbeditar_lanc;
    QToolButton* sbexcluir_lanc;
    QPushButton* sbImprimir;
    QPushButton* sb_validabordero;
    QPushButton* sb_desvalidabordero;
    QPushButton* sbenvia_borderos;
    QPushButton* sbenvia_nfse;
    // The print menu of "Imprimir": the amendment, the client's title list and the internal statement.
    QMenu* pmImprimir;
    QList<QAction*> acImprime;

    void sb_validaborderoClick();
    void sb_desvalidaborderoClick();
    void sbImprimirClick();
    // Previews the print of a kind ("TermoAditivo", "Bordero", "Interno").
    void Imprime(const QString& tipo);
    void sbenvia_borderosClick();
    void sbenvia_nfseClick();

    // A validated borderô refuses a change with `mensagem` (true): validated on screen or as stored now,
    // on another workstation too. Otherwise the borderô's row stays locked until the change commits, so
    // it cannot be validated meanwhile.
    bool Recusa_Validado(const QString& mensagem);

    static inline const QString kMsgInsercaoValidado =
        QString::fromUtf8("Inserção não permitida, borderô já validado!!!");
    static inline const QString kMsgExclusaoValidado =
        QString::fromUtf8("Exclusão não permitida, borderô já validado!!!");
    static inline const QString kMsgAlteracaoValidado =
        QString::fromUtf8("Alteração não permitida, borderô já validado!!!");
    static inline const QString kMsgTituloMovimento = QString::fromUtf8(
        "Item Título não pode ser excluido pois possui uma movimentação financeira gerada exclua a "
        "movimentação em (Movimentação Financeira Geradas) para depois excluir o Item Título!!!");
    static inline const QString kMsgTituloBoleto =
        QString::fromUtf8("Item Título não pode ser excluido pois possui boleto gerado para este item!!!");
    static inline const QString kMsgPessoaFisica =
        QString::fromUtf8("Não é permitida a inserção de um borderô para Pessoa Física!!!");
    static inline const QString kMsgValidar = QString::fromUtf8(
        "Deseja realmente validar o Borderô, uma vez validado não poderá mais ser alterado, ao validar "
        "poderá ser gerado as impressões do borderô!!!");
    static inline const QString kMsgReabrir = QString::fromUtf8("Deseja realmente reabrir o Borderô?");
    static inline const QString kMsgItensRecusados = QString::fromUtf8(
        "Itens não inseridos, pois já estão em outro borderô, possuem movimentação financeira gerada ou "
        "foram excluídos: %1!");

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    // A header read open and validated since on another workstation is refused and shown as stored.
    void qryTabelaBeforePost() override;
    void dsTabelaStateChange() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordShown();
    void applyState();
    // After the question, VALIDADO takes `validado` ("S" or "N") in the borderô put in edit.
    void marcaValidado(const QString& pergunta, const QString& validado);
    // Posts a borderô being edited or inserted; false when a check refused.
    bool salvaBordero();
    // Commits and reads the borderô row again (the money columns).
    void releBordero();
    // Writes the e-mail request and starts the sender.
    void enviaEmail(const QString& menu, bool nfse);

    BorderoSessao* sessao_;
    bool focoTitulos_ = false;
    bool focoItens_ = false;
    QList<ui::DbCurrencyEdit*> taxas_;
};
