#pragma once

#include "CadModeloU.h"
#include "Money.h"

#include <QList>
#include <functional>
#include <memory>
#include <utility>

class QAbstractButton;
class QGridLayout;
class QLineEdit;
class TForm;
class TLookupField;

// Base of the document editors (service order, budget, sale, purchase). The editor owns one transaction
// and the open datasets of its header and lines; the windows that work on its rows (line windows and
// dialogs, pickers, the kit, the spreading dialogs, the sellers) are handed the editor itself and reach
// those datasets through this interface, so the document's checks apply to every row they write. A window
// of a lower subsystem that only knows the class by name calls the Q_INVOKABLE members.
class TFCadDocumento : public TFCadModelo {
    Q_OBJECT
public:
    explicit TFCadDocumento(QWidget* parent = nullptr) : TFCadModelo(parent) {}

    // Saves the document before another window opens: commit retaining, re-read (a pending edit is posted
    // through every check, an unchanged one dropped), commit retaining, then "Salvar" while still editing.
    // False when a check refused the post (it showed its message): the caller opens nothing.
    Q_INVOKABLE bool Salva_Documento();
    // Reads the header row again after its lines, discounts or sellers changed: the database keeps the
    // totals. Commits retaining first, so rows committed by other windows are seen.
    Q_INVOKABLE virtual void Rele_Documento();
    // The header dataset and the line datasets by kind ("PECA", "SERVICO", ...); nullptr for a kind the
    // editor does not hold (yet).
    db::Query& Documento() { return qryTabela; }
    Q_INVOKABLE virtual QObject* Linhas(const QString& tipo);
    db::Transaction& Transacao() { return ibtTabela; }
    // A column of the row shown; invalid without a row.
    QVariant Valor(const QString& campo);
    // A key value: 0 counts as none (invalid).
    static QVariant Chave_Valida(const QVariant& v);
    // A plain text box that only shows (a description beside a key), a long value from its start.
    static QLineEdit* Caixa_Somente_Leitura(QWidget* parent, const QString& name);

    // Terms of the document's customer for new lines: "A" takes the wholesale price; the percentages
    // are rounded to 2 decimals.
    QString Tipo_Preco;
    db::Money Perc_Desc_Produto;
    db::Money Perc_Desc_Servico;

protected:
    // Takes the terms from a contact row holding TIPO_PRECO, PERC_DESC_PRODUTO and PERC_DESC_SERVICO.
    void Aplica_Termos_Cliente(db::Query& cliente);
    // Deletes the document on screen through its deletion service: `confirm` runs its checks and questions
    // (false stops), the base's final question follows, then `execute` runs the one transaction; a
    // database refusal is reported and the document stays. On success the history row and an empty record.
    void Exclui_Documento(const std::function<bool()>& confirm, const std::function<void()>& execute);
    // The message of a new document's customer, when not blank: kind "B" blocks and cancels the new
    // document, any other kind only informs.
    void Aviso_Cliente(const QString& mensagem, const QString& tipoMensagem);

    // A lookup of the header: its search and pick list, the description of its key and the editor its
    // include/edit button opens (with Tipo_Contato for a contact editor).
    struct Pesquisa {
        TLookupField* lk;
        const char* name;
        const char* field;
        QString sql, columns, locate, title, label, table, description, editor, tipoContato;
        QWidget* focusAfterNew = nullptr; // where the focus goes after a record was created there
        std::function<void()> afterEdit;  // after the editor closed on the chosen key
    };
    void Prepara_Pesquisa(const Pesquisa& p);
    // The condition-of-payment lookup ("CHCONDPAG", "Cond. de Pag."), as every document has it.
    static Pesquisa Pesquisa_CondPag(TLookupField* lk, const QString& sql, QWidget* focusAfterNew = nullptr);
    // One line of the totals, read-only currency inputs named after their columns: "a − b = c" or
    // "a + b + … = total"; two grid rows (captions over values) from `row`.
    void Monta_Soma(QGridLayout* grid, int& row, const QList<std::pair<QString, QString>>& terms,
                    const QString& sign);
    static void Somente_Leitura(ui::DbEdit* e);
    // The labels and required marks of the header's columns, in the order the post checks them; every
    // 2-decimal column is shown "#0.00".
    struct Rotulo {
        const char* campo;
        const char* rotulo;
        bool obrigatorio;
    };
    void Prepara_Campos(std::initializer_list<Rotulo> rotulos);
    // Follows the header row under the window's guard: `mostrado` when another row (or none) is shown,
    // `alterado` after any column changed.
    void Segue_Registro(std::function<void()> mostrado, std::function<void()> alterado);
    // The document has an NF-e, as read or as stored now (a note requested on another workstation since
    // the document was read counts too).
    bool Tem_NFe();
    // The document's name in the sentences of its NF-e ("O.S.", "Venda"); empty for a document without
    // the NF-e rule.
    QString Documento_NFe;
    // The one state rule of a document with an NF-e: every change of it is refused (Recusa_Com_NFe). Every
    // gate of the editor asks it (Alteracao_Permitida), and so does the header's post.
    QString Recusa_Estado() override;
    // The first steps of a header post: a state that takes no changes is refused, an empty DT_FATURAMENTO
    // becomes today, then the base's checks.
    void Verifica_Cabecalho();
    // The salesperson contact linked to the user when the group type is "U"; invalid otherwise or none.
    QVariant Vendedor_Usuario();
    // Print limit: group type "A" always passes; otherwise QTD_IMPRESSAO must stay below the whole number
    // under `chave` in Config.ini (5 when missing or not a whole number), else the user is told and false.
    bool Verifica_Limite_Impressao(const QString& chave);
    // A spreading button of the header: the word, the header column whose value the dialog starts with,
    // its label, the line table and its document column, and the message when the document has no line.
    struct Rateio {
        QString campo, coluna, rotulo, tabelaLinhas, documento, semLinhas;
    };
    // Saves the document and, when it has lines, opens the spreading dialog `classe` on them; the
    // document is re-read afterwards and Apos_Rateio runs.
    void Abre_Rateio(const QString& classe, const Rateio& r);
    // The button opens the dialog, and so does a key typed in the read-only amount beside it.
    void Liga_Rateio(QAbstractButton* botao, QWidget* campo, const QString& classe, const Rateio& r);
    // The editors re-open their line lists here after a spread.
    virtual void Apos_Rateio() {}
    // Counts a print: the header is read again, QTD_IMPRESSAO + 1 (empty counts as 0) posted through every
    // check of the header; a refused post (an NF-e, a record gone) keeps the count and returns false.
    bool Conta_Impressao();
    // A counted print of the saved document: the limit under `chave`, then `imprime` (true when its
    // preview printed), then the count. False when nothing was counted.
    bool Impressao_Contada(const QString& chave, const std::function<bool()>& imprime);
    // Opens a print form as a preview (Abre_Form mode 3); true when that preview printed or exported.
    static bool Previa_Impressa(TForm* impressao);
    // The button right of the group on this screen; false after telling the user.
    bool Botao_Permitido(const QString& botao);
    // Keeps the final discount of a saved document consistent with its kept totals (FinalDiscount),
    // writing VL_DESC and PERC_DESC only when they change.
    void Ajusta_Desconto_Final();
    // The configured ISS percentage (PORC_ISS, decimal comma or point; 0 when missing or not a number).
    static db::Money Perc_ISS_Config();
    // The plate lookup typed as "ccc-cccc": only the characters typed search, as a prefix, and an empty
    // plate is typed from its first position.
    static void Prepara_Placa(TLookupField* placa);
    // The customer search of the order and budget, and the payment-term search of the sale and
    // purchase (%1: the typed text).
    static const QString Sql_Pesquisa_Cliente;
    static const QString Sql_Pesquisa_CondPag;

    // Follows a key column of the row shown: `changed` runs each time the key differs from the last one
    // seen (0 and empty count as none). Segue_Chaves checks every watch; `forcado` runs again unchanged.
    void Observa_Chave(const QString& campo, std::function<void(const QVariant&)> changed);
    void Segue_Chaves(const QString& forcado = QString());

private:
    struct KeyWatch {
        QString campo;
        std::function<void(const QVariant&)> changed;
        QVariant ultima;
        bool vista = false;
    };
    QList<KeyWatch> chaves_;
    // QTD_IMPRESSAO as stored now (prints counted on other workstations since the record was read), or as
    // read when the row is gone; empty counts as 0. The limit is checked against it.
    int Qtd_Impressao();
};
