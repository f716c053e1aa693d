#pragma once

#include "BorderoRecompra.h"
#include "CadBorderoLinhaU.h"

#include <QList>
#include <QString>

#include <functional>

class BorderoSessao;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TLookupField;
namespace db {
class Query;
}
namespace ui {
class BoundWidget;
class DbComboBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbIntegerEdit;
class DbMemo;
} // namespace ui

// "Itens Bordero (Títulos)": one title of the borderô open in the borderô editor. The window has no row
// of its own but the factoring settings: its inputs edit the session's current title (qryTitulos), which
// the borderô editor appended or put in edit before showing it; each post goes through the session,
// whose borderô editor commits and re-reads. The purchase computation writes the settlement date, the
// day counts and the total rate; the database computes the money.
//
// Opener's Qt properties: `Sessao` (the BorderoSessao), `Inclusao` and `Cod_Registro` (the borderô).
class TFCadBorderoItens : public TFCadBorderoLinha {
    Q_OBJECT
    Q_PROPERTY(QObject* Sessao READ sessaoObjeto WRITE setSessao)
public:
    TFCadBorderoItens();
    ~TFCadBorderoItens() override;
    static const EditorSpec& Spec();

    static inline const QString kMsgDtBase =
        QString::fromUtf8("Dt.Base tem que ser menor que Dt.Vencimento!");
    static inline const QString kMsgVlOriginal = QString::fromUtf8("Vl. Original deve ser maior que zero!");
    // "Gera Boleto" on a repurchased title: the title is the client's again.
    static inline const QString kMsgBoletoRecomprado = QString::fromUtf8(
        "Este título foi recomprado: o boleto dele não é mais oferecido, nem se gera outro!");

    void setSessao(QObject* sessao);

    QLabel* lbTitulo = nullptr;
    QLabel* lbEmitente = nullptr;
    TLookupField* edContrato = nullptr; // the title (cheque or duplicata)
    QLineEdit* edEmitente = nullptr;
    QLineEdit* edBanco = nullptr;
    ui::DbEdit* edDtVencimento = nullptr;
    ui::DbDateEdit* edDtVencOri = nullptr;
    ui::DbDateEdit* edDtBase = nullptr;
    ui::DbEdit* edDtPrevBaixa = nullptr;
    ui::DbIntegerEdit* edQtdDiasFlt = nullptr;
    ui::DbEdit* edQtdDias = nullptr;
    ui::DbEdit* edQtdDiasTotal = nullptr;
    ui::DbComboBox* cbTipoJuros = nullptr;
    ui::DbCurrencyEdit* edTxMes = nullptr;
    ui::DbCurrencyEdit* edTxTotal = nullptr;
    ui::DbCurrencyEdit* edVlOriginal = nullptr;
    ui::DbCurrencyEdit* edVlCompra = nullptr;
    ui::DbCurrencyEdit* edVlOriCompra = nullptr;
    ui::DbCurrencyEdit* edTxIof = nullptr;
    ui::DbCurrencyEdit* edTxIofAdic = nullptr;
    ui::DbCurrencyEdit* edVlIof = nullptr;
    ui::DbCurrencyEdit* edTxAdvalorem = nullptr;
    ui::DbCurrencyEdit* edVlAdvalorem = nullptr;
    ui::DbCurrencyEdit* edVlDespesas = nullptr;
    ui::DbCurrencyEdit* edVlDesc = nullptr;
    ui::DbCurrencyEdit* edVlAcrescimo = nullptr;
    ui::DbCurrencyEdit* edVlLiquido = nullptr;
    ui::DbCurrencyEdit* edVlDiferenca = nullptr;
    ui::DbCurrencyEdit* edVlBasePisCofins = nullptr;
    ui::DbIntegerEdit* edItemOriParc = nullptr;
    QTabWidget* pcPaginas = nullptr;
    ui::DbComboBox* cbCobrancaTipo = nullptr;
    ui::DbComboBox* cbCobrancaRealizada = nullptr;
    ui::DbDateEdit* edDtEnvCorreios = nullptr;
    ui::DbDateEdit* edDtRecCorreios = nullptr;
    ui::DbDateEdit* edDtRetCorreios = nullptr;
    ui::DbEdit* edRastreio = nullptr;
    ui::DbMemo* mmObs = nullptr;

    QPushButton* Sp_geracalculo = nullptr;         // "Gera Calc. Itens Bordero"
    QPushButton* spSalvarItem = nullptr;           // "Salvar / Fechar"
    QPushButton* spCancelarItem = nullptr;         // "Cancelar"
    QPushButton* sp_atualizadadoscheque = nullptr; // "Atual. Título", hidden
    // Actions of the repurchase, extension, slip, letters and mails, shown by row and title state.
    QPushButton* sp_recompra = nullptr;
    QPushButton* sp_prorrogar = nullptr;
    QPushButton* sp_boleto = nullptr;
    QPushButton* sp_carta = nullptr;
    QPushButton* sp_carta_2 = nullptr;
    QPushButton* sp_ar = nullptr;
    QPushButton* sp_envia_boleto = nullptr;
    QPushButton* sp_aviso_venc = nullptr;

    // The purchase computation on the current title.
    void Sp_geracalculoClick();
    void spSalvarClick();
    void sp_atualizadadoschequeClick();

    // Ctrl+S: post twice with commits, then close (a title that had a code) or chain a fresh title.
    void acSalvarExecute() override;
    // Ctrl+Z: the title's pending changes are dropped; the window stays.
    void acCancelarExecute() override;
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}

    // Letters and return receipt
    int Tipo_Carta = 2; // the letter's mode: 1 every installment of the invoice, 2 this title alone
    void sp_cartaClick();
    void sp_carta_2Click();
    void sp_arClick();
    void ligaCartas();
    void habilitaCartas();
    void imprimeCarta(bool ar);

    // Slip, attachments and mails
    // The attachments' file dialog (parent, starting folder, filter); empty when cancelled. Tests install
    // their own; the previous one is returned.
    using EscolheAnexo = QString (*)(QWidget* parent, const QString& pasta, const QString& filtro);
    static EscolheAnexo setEscolheAnexo(EscolheAnexo escolhe);
    QPushButton* sp_seleciona_nf = nullptr;        // "Anexar NF"
    QPushButton* sp_seleciona_dup = nullptr;       // "Anexar Duplicata"
    ui::DbEdit* edLocalNf = nullptr;               // LOCAL_NF, underlined: a click opens the attachment
    ui::DbEdit* edLocalDup = nullptr;              // LOCAL_DUP, the same
    QPushButton* sp_gera_texto = nullptr;          // "Gera Texto", page "Texto Email / Boleto"
    class QPlainTextEdit* mmTextoEmail = nullptr;  // "Texto Corpo Email", not stored
    class QPlainTextEdit* mmTextoBoleto = nullptr; // "Texto Boleto", not stored
    void sp_geraboletoClick();
    void sp_seleciona_nfClick();
    void sp_seleciona_dupClick();
    void DBEdit11Click();
    void DBEdit12Click();
    void sp_gera_textoClick();
    void sp_envia_emailClick();
    void sp_avisovenc_emailClick();

private:
    struct EnvioTitulo;
    struct BoletoTitulo;
    // The newest slip made from the title row `linha` (codigo 0: none).
    BoletoTitulo boletoTitulo(int linha);
    void montaEnvio();
    void mostraEnvio();
    bool linhaGravada();
    EnvioTitulo leEnvioTitulo();
    void anexa(bool nf);
    void abreAnexo(bool nf);
    void enviaEmail(bool aviso);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void openRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Calculo { Feito, ParouData, ParouValor, SemTitulo };
    Calculo calcula();
    db::Query& titulo();
    bool tituloNovo();
    // Posts the title and puts it back in edit; a title without its cheque is not posted (false).
    bool gravaTitulo(bool avisaSemTitulo);
    void montaTitulo(QWidget* p);
    void montaValores(QWidget* p);
    void montaGeral(QWidget* p);
    void montaBotoes();
    template <class W> W* liga(W* w, const QString& campo);
    template <class W> W* somenteLeitura(W* w);
    ui::DbCurrencyEdit* numerico(ui::DbCurrencyEdit* e, bool filtraTecla = true);
    void configuraPesquisa();
    // The cheque row's number, issuer and bank shown; with `copia` its due date and value copied.
    void mostraCheque(bool copiaVencimentoOriginal, bool copia);
    void aposIncluiEdita();
    void mostraBotoes();
    // "Gera Boleto", or "Boleto Gerado" while the title has a slip not cancelled.
    void mostraBoleto();
    void aplicaTravas();

    QList<std::pair<ui::BoundWidget*, QString>> ligacoes_;
    QList<QObject*> numericos_;
    QList<QObject*> filtrados_;
    bool incluiEditaUsado_ = false; // search and clear stay off for the rest of this opening
    bool incluiEditaPendente_ = false;
    bool incluiEditaExistente_ = false;

    // Repurchase, extension, history
public:
    // The charges dialog's results of the last repurchase or extension (0 and empty when not given).
    db::Money Vl_Encargos;
    QString Nova_Dt_Vencimento;
    QString Nova_Dt_PrevBaixa;
    QString Obs_Historico;
    class RcHistorico* rcHistorico = nullptr; // the history and installments page
    // "Recomprar título?" / "Desfazer recompra título?" and "Prorrogar?" / "Prorrogado".
    void sp_recompratituloClick();
    void sp_prorrogadoClick();

    // Before the question of an extension or a repurchase: the title row as stored now differs from what
    // this window shows (due date or forecast settlement).
    static QString Msg_Titulo_Mudou_Acao(const QString& numero, const QString& mudancas, const QString& acao);

private:
    void montaRecompra();
    void atualizaRecompra();
    QString statusTitulo();
    // What a repurchase, its undoing or an extension writes: the title and its row on the borderô, and
    // (`fatura`) an open invoice of the client's contract.
    QList<Direito> direitosEncargos(bool fatura);
    // The row as stored differing from what is shown is told once and read again, so the charges count
    // from what is stored.
    void confereGravado(const BorderoRecompra::Gravado& gravado, const QString& acao);
    // A row with a movement is refused (false); otherwise the row as stored is checked as above.
    bool podeAlterar(const BorderoRecompra::Gravado& gravado, const QString& acao);
    EncargosTitulo dialogoEncargos();
    // The action's write; a forecast changed meanwhile is told and the row read again (false).
    bool grava(const std::function<void()>& escrita);
    // After a repurchase, its undo or an extension: the title row as the action left it.
    void aposRecompra();
    // The action done: the row read again, its message, the buttons by the title's new state.
    void conclui(const QString& mensagem);
    QString statusMostrado_; // the title's state the repurchase button was captioned by
};
