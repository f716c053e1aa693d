#pragma once

#include "SchemaRoutines.h"
#include "Script.h"

#include <QString>
#include <QStringList>

// Database update by numbered script files "VELK-<n>.sql" in the scripts folder.

// The oldest update script this version ships (the oldest file of database/updates): a database below
// its level is older than this version updates.
inline const QString Nivel_Script_Inicial = "VELK-128";

// The newest shipped script written for the runner's shared transaction: it and those before it run so
// still; every later script runs as isql runs it.
inline constexpr int Nivel_Script_Transacao_Unica = 130;
// How the script of level `nivel` takes its transactions.
db::ScriptTransactions Transacoes_Script(int nivel);
// The views, procedures and triggers of this version, read from the creation files compiled into the
// program; an update remakes them after its last script. Throws db::DbError when they cannot be read.
db::SchemaRoutines Rotinas_Banco();

// The pending scripts, each "0000" number + upper-cased file name, in running order.
inline QStringList Lista_Scripts;
// Progress and error lines of the last update; written to Erros.log only when a script fails.
inline QStringList Log_Atualizacao;
inline int Qtd_Erros_Script = 0;

// The number of a script file name ("VELK-127.SQL" gives 127); 0 when it is not one.
int Numero_Script(const QString& fileName);
// The highest script number recorded in TBL_SCRIPTS, compared as numbers.
int Nivel_Aplicado();
// True when the database is below the program's level; then Lista_Scripts holds the files to run.
bool Verifica_Scripts();
// After Verifica_Scripts: why the pending scripts cannot bring the database up to the program's level
// (no level recorded, a level below the oldest script this version ships, a script missing from the
// folder up to the program's own level, the first one named); empty when they can.
QString Mensagem_Nivel_Sem_Scripts();
// What a workstation is told while another machine runs an update on the database (a script marked as
// running and another attachment); empty otherwise.
QString Mensagem_Atualizacao_Em_Andamento();
// The database's level when a newer program brought it above this one's, a script that newer program
// left half-run counted too; 0 otherwise.
int Nivel_Banco_Mais_Novo();
// What the user is told when the database is at that newer level.
QString Mensagem_Banco_Mais_Novo(int nivelBanco);

enum class ResultadoAtualizacao { SemArquivos, UsuariosConectados, SemCopia, Erro, Concluida };
// Runs the pending scripts; the program ends afterwards whatever the outcome.
ResultadoAtualizacao Atualiza_Sistema();

// The progress line a script line gives in the log (empty text: none; "\n" alone: an empty line).
QString Linha_Progresso(const QString& line, bool* hasLine);

// The folder backups go to: BACKUP, or the database's own folder (as the server writes paths) when
// BACKUP is empty.
QString Pasta_Backup(const QString& backup, const QString& database);
// Where the dated copies of the database file go: under the user's home for the embedded engine; with a
// server, which writes them, the backup folder (Pasta_Backup), a folder the server can write.
QString Pasta_Copias();

// A dated copy of the database file, consistent while others write; never overwrites an existing file.
// Returns the copy's path, empty when a copy of that name already exists. Throws db::DbError with the
// reason when the copy cannot be made; the database is then left out of backup mode and no partial file
// stays behind.
QString Copia_Banco();
// Copia_Banco, telling the user why when the copy cannot be made; false then.
bool Copia_Banco_Com_Aviso();

// Ends the backup mode a failed or interrupted copy left the database in; true when it was so.
bool Encerra_Modo_Copia(const QString& connection);

// The text of a script file: UTF-8 when it is valid UTF-8, otherwise Windows-1252.
QString Le_Texto_Script(const QByteArray& bytes);

// Name of the TBL_CONFIG item that holds the script being run until it has run to its end.
inline const QString kScriptEmExecucao = "SCRIPT_EM_EXECUCAO";
