#pragma once

#include "Transaction.h"

#include <QString>
#include <QVariant>

class TForm;
class QWidget;

// Message kinds with the program's values.
enum class MessageKind { Informacao = 0, Alerta = 1, Erro = 2 };
// Confirma's answers with the program's values: closed from the title bar counts apart.
enum class Answer { Fechado = 2, Sim = 6, Nao = 7 };

void Mensagem(const QString& text, MessageKind kind);
Answer Confirma(const QString& text);

// Opens or reuses a window: mode 1 modeless (lists inside the main window), 2 modal, 3 report preview; a
// window created now is opened from `abridora` (nullptr: from none, the main window's menus). Returns the
// window shown (nullptr when refused or unknown).
TForm* Abre_Form(const QString& className, int mode, TForm* abridora);
// A window the caller created (createForm) and prepared.
TForm* Abre_Form(TForm* form, int mode);
template <class T> T* Abre_Form(int mode, TForm* abridora) {
    return static_cast<T*>(Abre_Form(QString(T::staticMetaObject.className()), mode, abridora));
}

// LIKE pattern: "*" becomes "%", "%" appended when there is no "*", quotes doubled, enclosed in quotes.
QString Monta_Like(const QString& text);

// One field of one row as text; the value is passed as a parameter.
QString Busca_Descricao(const QString& table, const QString& field, const QString& keyField,
                        const QVariant& value);

// The current group's four rights for a screen.
void Verifica_Permissao(int screen, bool& view, bool& insert, bool& modify, bool& remove, bool& rowExists);
// True when the button is refused to the group.
bool Verifica_Permissao_Item(int screen, int group, const QString& componentName);
// Record actions some group types (Tipo_Grupo) are kept from: `SemMecanicos` refuses type "F",
// `SoAdministrador` allows type "A" only. True when the current group may; otherwise the user is told
// Msg_Sem_Acesso_Opcao and false.
enum class RegraTipoGrupo { SemMecanicos, SoAdministrador };
bool Tipo_Grupo_Permite(RegraTipoGrupo regra);
inline const QString Msg_Sem_Acesso_Opcao = "Usuário sem acesso a essa opção!";
// A record action the group's rights on the screen refuse.
inline const QString Msg_Sem_Inclusao = "Usuário sem acesso de \"Inclusão\" nesta tela!";
inline const QString Msg_Sem_Alteracao = "Usuário sem acesso de \"Alteração\" nesta tela!";
inline const QString Msg_Sem_Exclusao = "Usuário sem acesso de \"Exclusão\" nesta tela!";
inline const QString& Msg_Sem_Direito(db::WriteKind kind) {
    return kind == db::WriteKind::Insert   ? Msg_Sem_Inclusao
           : kind == db::WriteKind::Modify ? Msg_Sem_Alteracao
                                           : Msg_Sem_Exclusao;
}
// The same refusal for another screen than the user's window, naming that screen.
QString Msg_Sem_Direito_Tela(db::WriteKind kind, const QString& nomeTela);
// The screen's name as the rights window shows it: the current group's own first, else another group's,
// else its number.
QString Nome_Tela(int screen);
inline const QString Msg_Nao_Autorizado = "Usuário não autorizado a executar este procedimento (verifique "
                                          "suas permissões em Grupos de usuários)!!!";

void Habilita_Edit(QWidget* w);
void Desabilita_Edit(QWidget* w);
void Habilita_MaskEdit(QWidget* w);
void Desabilita_MaskEdit(QWidget* w);
void Habilita_Combo(QWidget* w);
void Desabilita_Combo(QWidget* w);
void Habilita_DBEdit(QWidget* w);
void Desabilita_DBEdit(QWidget* w);

// Database-assigned and program identifiers allowed in SQL text built in code.
bool Nome_SQL_Valido(const QString& name);
