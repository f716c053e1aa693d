#pragma once

#include <QString>
#include <QStringList>

// Database update by numbered script files "VELK-<n>.sql" in the scripts folder.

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

enum class ResultadoAtualizacao { SemArquivos, UsuariosConectados, Erro, Concluida };
// Runs the pending scripts; the program ends afterwards whatever the outcome.
ResultadoAtualizacao Atualiza_Sistema();

// The progress line a script line gives in the log (empty text: none; "\n" alone: an empty line).
QString Linha_Progresso(const QString& line, bool* hasLine);

// A dated copy of the database file, made while the database is locked for backup so the copy is
// consistent; never overwrites an existing file. Returns the copy's path, empty when none was made.
QString Copia_Banco();
