#pragma once

#include "BoundWidget.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;
class QLabel;
class TForm;
namespace db {
class Query;
}

// A lookup field: a text box with "Pesquisa / Filtro" (F3), "Inclui novo registro / edita registro"
// (F2 or Insert) and "Limpa o campo", storing the chosen key in a field of the owner's query and showing
// the referenced row's description. A window gives it the search SQL, the columns and the editor to open.
// It is bound (bind) to the key field of the owner's record (e.g. CHCLIENTE); the record is put into edit
// before a change. Its buttons and keys reach the database under the window base's guard: an error is
// shown and the owner's record stays as it was.
class TLookupField : public QWidget, public ui::BoundWidget {
    Q_OBJECT
public:
    explicit TLookupField(QWidget* parent = nullptr);

    // Search: SQL with %1 where the LIKE pattern goes ("... WHERE C.NOME LIKE %1\rORDER BY C.NOME"); empty
    // searches nothing.
    QString SqlPesquisa;
    QString Colunas;        // "Codigo;Cliente"
    QString CampoChave;     // key field of the search query ("CODIGO")
    QString CampoLocalizar; // field of the pick list's "Localizar:" box
    QString TituloPesquisa; // caption of the pick list
    QString Rotulo;         // the field's label, used in the question when nothing is found
    // Description shown for a key: one field of the referenced table.
    QString TabelaDescricao, CampoDescricao, CampoChaveDescricao = "CODIGO";
    // The referenced editor (registry class name); Prepara_Editor may prefill it before it is shown.
    QString ClasseEditor;
    std::function<void(TForm*)> Prepara_Editor;
    // Checked before every search; false stops it (the window tells the user why).
    std::function<bool()> Antes_Pesquisa;
    // A single match is always announced, from an empty field or on leaving it too.
    bool AvisaSelecionado = false;
    // "Limpa o campo" clears only the text and keeps the key.
    bool LimpaSoTexto = false;
    // When nothing is found: ask whether to add one; otherwise only the focus goes back to the edit.
    bool PerguntaInclusao = true;
    // Nothing chosen: runs in place of the question offering to include one (a notice, or nothing).
    std::function<void()> NaoEncontrado;
    // The text searched for the edit's text (a masked edit drops its literals); default: trimmed.
    std::function<QString(const QString&)> TextoPesquisa;

    QLineEdit* edLookup;
    QToolButton* sbPesquisa;
    QToolButton* sbNovo;
    QToolButton* sbLimpa;
    QLabel* lbDica;

    void Pesquisar(bool fromEmptyField = false);
    void IncluiEdita();
    void Limpar();
    QVariant Chave() const;
    // Shows the description of the current key again.
    void Atualiza();

signals:
    void chaveAlterada(const QVariant& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* focusTarget() override;
    void reshow() override { Atualiza(); }

private:
    // Shows the red hint where it covers no control.
    void mostraDica();
    // Follows the owner's record: the description is read again only when the key changed.
    void followKey();
    void setChave(const QVariant& key);
    QString searchText() const;
    bool putOwnerInEdit();
    db::Query* owner() const { return link().query(); }
    // Runs a handler that may reach the database as a window's handler runs.
    static void guarded(const std::function<void()>& handler);

    QString lastSearched_;
    QVariant shownKey_;
    bool keyShown_ = false;
    bool updating_ = false;
    bool searching_ = false;
};
