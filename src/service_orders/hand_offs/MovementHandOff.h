#pragma once

#include "Money.h"
#include "Query.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;
class TFCadDocumento;
namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class DbGrid;
}

// What a document editor hands its money side to the movement editor with: its rights, its origin code,
// its kind of movement and the names of its own columns.
struct MovementHandOffConfig {
    int tela = 0;          // screen of the button rights
    int origem = 0;        // ORIGEM of the movement
    QString tipoDC;        // "C" receivable, "D" payable
    QString prefixoDoc;    // NUM_DOC is the prefix and the document's key
    QString tabela;        // the document's table
    QString recusaNFe;     // "Excluir Parcelas" on a document with an NF-e; empty: the document has none
    QString documento;     // the document in the notices ("da venda", "da O.S.")
    bool baixaPaga = true; // a paid document's new movement is born settled on DATAPAG
    bool escondeNavegacao = true; // the movement editor opens without its navigation panel
    QString colLink = "CHCOD_MOVIMENTO";
    QString colPag = "PAG";
    QString colDataPag = "DATAPAG";
    QString colFaturamento = "DT_FATURAMENTO";
    QString colValor = "VLTOTAL";
    QString colContato = "CHCLIENTE";
    QString colCondPag = "CHCONDPAG";
    QString colNFe = "CHNF_2";
    // HISTORICO of a new movement for the document's key.
    std::function<QString(int)> historico;
    // A document whose movement also points at a second document (ORIGEM_SEC, CH_ORIGEM_SEC from this
    // column; empty: 0).
    int origemSec = 0;
    QString colOrigemSec;
    // The condition of a new movement when the document has no column of its own (colCondPag empty).
    int condPag = 0;
    // Buttons of the movement editor hidden besides its navigation ("spIncluir", "spExcluir").
    QStringList escondidos;
    // Checked before "Gera Mov." saves anything; false stops (it told the user why).
    std::function<bool()> podeGerar;
    // Runs on the saved document before its movement is opened: a document whose rows differ in kind sets
    // origem, tipoDC and prefixoDoc here.
    std::function<void(MovementHandOffConfig&)> ajusta;
    // "Excluir Parcelas" soft-deletes at once: no rights check and no question.
    bool excluiDireto = false;
    // "Gera Mov." refuses a document without a movement whose total is 0,00, before saving it.
    bool recusaSemValor = false;
};

// "Gera Mov.", "Excluir Parcelas", the installments tab and the movement status of a document editor.
// The movement editor (TFCadMovimento) is reached through the form registry; it writes the document's
// link and paid state itself.
class MovementHandOff : public QObject {
    Q_OBJECT
public:
    static const QString kQuestao;
    static const QString kNaoCriado;

    // The buttons and the status panel (optional) are the editor's; the grid goes into `tab`. `travados` are
    // locked while the document has a movement (condition, billing date).
    MovementHandOff(TFCadDocumento* editor, MovementHandOffConfig config, QPushButton* sbMovimento,
                    QPushButton* sbApagaParc, QLabel* pnMovimento, QWidget* tab, QList<QWidget*> travados);

    // Opens the document's movement, or a new one prefilled from the saved document.
    void Gera_Movimento_Origem();
    // Rights, the NF-e refusal and the question, then the soft deletion of the group.
    void Exclui_Parcelas_Origem();
    // Re-reads the installments with what the movement editor committed meanwhile.
    void TabSheet2Show();
    // A document was shown or its link changed: status, locks and installments.
    void Documento_Mostrado();
    // The editor closes: the shared installments transaction is committed and left inactive.
    void Fecha();

    db::Query qryparcelas;
    ui::DbGrid* grdParcelas;

    // A handed-off document's total changed under its movement group.
    struct Divergencia {
        db::Money antes;         // the document's total before the change
        db::Money total;         // and after it
        db::Money antesCondicao; // both with the interest or discount the installments were made with
        db::Money totalCondicao;
        int grupo = 0;
        int baixadas = 0; // live installments settled
        int abertas = 0;  // live installments open
    };
    // The notice of a document's total (`documento` as in the config, with its number) changed under its
    // movement: both totals and what the open installments must follow, or, with every installment
    // settled, what is owed or to give back.
    static QString diferenca(const QString& documento, const Divergencia& d);
    // Group `grupo`'s installments as they stand on `t` against a document total gone from `antes` to
    // `total`; empty when no live installment is left or the change makes no difference to them.
    static std::optional<Divergencia> divergencia(db::Transaction& t, int grupo, db::Money antes,
                                                  db::Money total);
    // The changes of handed-off documents' totals the actions this attachment committed since the last
    // reading left (TBL_MOVIMENTO_AVISO, written by the documents' triggers), one notice each; reading
    // forgets them. Empty when none.
    static QString Le_Aviso_Total(db::Database& banco);
    // The notices of Le_Aviso_Total told to the user in one message, nothing when there are none. Told by
    // the window base when an action that committed ends (AvisoAposAcao.h), once, on the workstation that
    // made the change; what the movement editor does afterwards is the movement's own.
    static void Avisa_Total(db::Database& banco);
    // "Excluir Parcelas" refused because the document (`documento` as in the config) was changed
    // (`alterado`) or deleted on another workstation since it was read.
    static QString alteradoEmOutraEstacao(const QString& documento, bool alterado);
    // "Gera Mov." refused on a document without a movement whose total (`valor`) is 0,00 or below.
    static QString semValor(const QString& documento, db::Money valor);

    // What payment condition `condicao` makes of a document's value `valor` when it splits it into
    // installments (the terms' interest or discount applied), as the financial subsystem computes it;
    // `umTermo`: only for a condition of a single term (a split that leaves no mark on its installment).
    // Installed by the financial subsystem; empty (or none installed): the value as it is.
    using TotalCondicao = std::function<std::optional<db::Money>(db::Transaction& t, int condicao,
                                                                 db::Money valor, bool umTermo)>;
    static inline TotalCondicao Total_Condicao;

private:
    // Marks the group and unlinks the document in the editor's transaction: the document's post (with
    // its checks) and the marks are committed together or not at all.
    void apagaGrupo();
    bool temNFe();
    // A document without a movement worth nothing: told, true.
    bool semValor();
    void dbeChMovChange(int grupo);
    int link() const;

    TFCadDocumento* editor_;
    MovementHandOffConfig config_;
    QPushButton* sbMovimento_;
    QPushButton* sbApagaParc_;
    QLabel* pnMovimento_;
    QList<QWidget*> travados_;
    int lastLink_ = 0; // the panel's initial caption stands for no link
};
