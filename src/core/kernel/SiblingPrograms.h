#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace db {
class Database;
class Transaction;
} // namespace db

// The separate NF-e program and e-mail sender: the request row they read (row 1 of TBL_TEMP_NFE) and
// their start with the fixed token.
namespace sibling {

inline const QString kProgramaNFe = QStringLiteral("kv4nfe.exe");
inline const QString kEnviaEmail = QStringLiteral("vuvazuvuze.exe");
inline const QString kToken = QStringLiteral("QWOLMIKP");
inline const QString kSemSolicitacao =
    QStringLiteral("Registro de solicitação (TBL_TEMP_NFE, código 1) não encontrado.");
inline const QString kErroExecucao = QStringLiteral("Erro ao executar o programa.");
inline const QString kAguarde = QStringLiteral(
    "Clique em ok para atualizar as informações, clicar apenas quando a tela chamada já estiver fechada!!!");

// A column of the request row and the value it gets.
using Coluna = std::pair<QString, QVariant>;

// NOME_SISTEMA, NOME_SISTEMA_CURTO, EMPRESA_DESENV, SITE_DESENV and EMAIL_DESENV with this program's values.
QList<Coluna> colunasIdentidade();

enum class SeFaltar { Cria, Recusa };

// Sets MENU_ACESSO and the given columns of row 1, leaving the others as the last request left them, on a
// transaction of the program's own (a viewer hands work on too), after committing retaining `transaction`
// (what the caller wrote, for the other program to see). A missing row 1 is created, or with
// SeFaltar::Recusa nothing is written and false returned. Errors of the database go on to the caller.
bool gravaSolicitacao(db::Database* database, db::Transaction* transaction, const QString& menu,
                      const QList<Coluna>& colunas = {}, SeFaltar seFaltar = SeFaltar::Cria);

struct Partida {
    enum Estado { Iniciado, Ausente, Falhou } estado = Falhou;
    QString erro;        // the seam's reason when not started
    qint64 processo = 0; // the kept process, for endProcess
    explicit operator bool() const { return estado == Iniciado; }
};

// Solto: started and let go (looked for in the program's folder first). Mantido: the file in the
// program's folder, its process kept so the caller can end it.
enum class Modo { Solto, Mantido };

// Starts the program with the token, without waiting.
Partida inicia(const QString& programa, Modo modo = Modo::Solto);

// Tells why a start failed: a missing program by its name and folder (alert), another failure with
// the plain "Erro ao executar o programa.".
void avisaFalha(const Partida& partida, const QString& programa);

// A plain message box, titled with the program's short name.
void mensagemSimples(const QString& texto);

} // namespace sibling
