#pragma once

#include "CadModeloU.h"
#include "Money.h"

#include <QDate>
#include <QStringList>

#include <optional>

class BoletoCabecalho;
class BoletoComposicao;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TLookupField;
namespace ui {
class DbGrid;
} // namespace ui

// One bank slip (TBL_BOLETO) with the movement installments it collects (TBL_ITENS_BOLETO). Its bank data
// ("Inf. Boleto") are generated again after every change of record, save and item change. Openers write
// the public fields below (Qt properties) before the modal show and read Chave_Salva, the slip's CODIGO.
// Its fields are built by BoletoCabecalho, its items ("Composição") by BoletoComposicao.
class TFCadBoleto : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(QDate Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
    Q_PROPERTY(QStringList Lista_Movimentos MEMBER Lista_Movimentos)
    Q_PROPERTY(QString Descricao MEMBER Descricao)
    Q_PROPERTY(QString Observacao MEMBER Observacao)
    Q_PROPERTY(QString Origem_Geral MEMBER Origem_Geral)
    friend class BoletoCabecalho;
    friend class BoletoComposicao;

public:
    TFCadBoleto();
    static const EditorSpec& Spec();

    static const QString kSemConfiguracao;
    static const QString kValorZero;

    int Cod_Cliente = 0;
    int Ch_Origem = 0;
    QDate Dt_Vencimento; // invalid: none
    db::Money Valor;
    // "code;value" per movement, the value with a dot or a comma; not empty: saved at once with its items.
    QStringList Lista_Movimentos;
    QString Descricao;
    QString Observacao;
    QString Origem_Geral;

    db::Query qryItens; // the slip's items with their movements
    db::Query qryConf;  // the configurations the drop-down offers

    BoletoCabecalho* Cabecalho = nullptr;
    BoletoComposicao* Composicao = nullptr;

    QLabel* lbOrigem;
    QLabel* lbCancelado; // the reason of a cancelled slip
    // The widgets of the fields and of the items, built by them.
    QLineEdit* edUsuario;
    QLineEdit* edTotal;
    TLookupField* edSacado;
    QWidget* edValor;
    QPlainTextEdit* mmInfBoleto;
    ui::DbGrid* grdItens;
    QLineEdit* edMovimento; // a movement code to add as an item
    QPushButton* spIncluirItem;
    QPushButton* spExcluirItem;
    QPushButton* spEditarItem;
    QToolButton* spAbreBordero;
    QToolButton* spImprimir;
    // "Impressão Matricial": in no menu, but it works when triggered.
    QAction* actImpressaoMatricial;

    // Fills "Inf. Boleto" from a fresh generator; false (the refusal told) when the bank refuses the slip.
    bool Regenera();
    // The slip on screen was cancelled: it no longer stands for what it collects (CANCELADO "S").
    bool Cancelado();
    // A cancelled slip is neither printed nor given other items: says so, with what was asked ("impresso",
    // "alterado") and its reason (true). The slip as stored decides: another workstation may have cancelled
    // it since this window read it, which the window then shows.
    bool Recusa_Cancelado(const QString& acao);
    // "O boleto nº 12 está cancelado e não pode ser impresso: <reason>."
    static QString Msg_Cancelado(int boleto, const QString& acao, const QString& motivo);
    void spAbreBorderoClick();
    void spImprimirClick();
    // Stamps DATA_IMPRESSAO today, saves and prints the slip on the pre-printed form of the bank account
    // of BANCO_BOL. "Imprimir" stamps it once its preview printed or saved the slip.
    void ImpressaoMatricialClick();
    // The day the slip was printed, kept on the slip (a viewer's print too).
    void carimbaImpressao();

protected:
    void FormShow() override;
    void qryTabelaAfterInsert() override;
    // Print-marking a cancelled slip is refused on the slip as stored, read under a lock in the save's
    // transaction; settling one takes the date and the amount the bank received, asked first.
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void dsTabelaStateChange() override;
    bool FormKeyPress(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the bank received for a cancelled slip it collected anyway.
    struct BaixaPeloBanco {
        QDate data;
        db::Money valor;
    };
    // For a slip cancelled as stored: asks whether the bank received it, then the date and the amount (a
    // "Não" or "Cancelar" unticks "Baixado"; each refusal aborts the save). None for a live slip.
    std::optional<BaixaPeloBanco> perguntaBaixaPeloBanco();
    void build();
    void prefillMovimentos();
    void prefillValor();
    int codigo();
    // The slip `cod` read again, its items reopened (the last one current) and its bank data generated.
    void reabre(int cod);
    // The reason the slip as stored is cancelled, on `t` (locked till `t` ends when `trava`); none when live.
    std::optional<QString> cancelamentoGravado(db::Transaction& t, bool trava);
    void mostraSlip();
    void mostraOrigem();
    void abreItens();
    void atualizaBotoes();
    // The instruction lines the generator gets: the fine and interest line, then each line of the message.
    QStringList instrucoes();

    bool carregado_ = false;
    int chaveMostrada_ = -1;
};
