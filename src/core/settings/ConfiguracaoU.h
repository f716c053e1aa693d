#pragma once

#include <QDate>
#include <QString>

namespace db {
class DbError;
}
namespace os {
class IniFile;
}

// Local configuration: Config.ini beside the program (database location, printing, login, reminders)
// and sistema.dll (the visual scheme), the Firebird check and the database connections of the start-up.

// The full name of Config.ini beside the program.
QString Arquivo_Config_Padrao();

// Creates Config.ini when missing and reads it into the configuration globals, without connecting.
// False (after telling the user) when the file could not be created.
bool Le_Arquivo_Config(const QString& file);

// Le_Arquivo_Config, then the Firebird check and both connections of the data module. False when the
// start-up must end the program (the user has been told why); true to go on, also when only the
// postal-code database is missing.
bool Le_Configuracao(const QString& file);

// Puts right, on a database whose files this machine reaches, what a restore or a time out of use cut
// by a kill left (Services::Recover), telling the user what was done. False (after telling why) when the
// database could not be put back in use.
bool Retoma_Trabalho_Interrompido();
// What the user is told when the database cannot be attached: "não localizado" for a file that is not
// there (or a server that does not answer, with its reason), otherwise why it cannot be opened.
QString Mensagem_Banco_Nao_Aberto(const db::DbError& e);

// One key of Config.ini, through the file Le_Configuracao opened (Arquivo_Config before that).
QString Le_Ini(const QString& section, const QString& key, const QString& defaultValue);
// Writes one key of Config.ini. Throws IniFile::WriteError when the file cannot be written.
void Grava_Ini(const QString& section, const QString& key, const QString& value);

// "host:path" when a server is named, else the path alone.
QString connectionName(const QString& server, const QString& path);

// True when a Firebird server process runs on this machine (case-sensitive name search).
bool Firebird_Ativo();

// Runs a program and waits for its end while the event loop keeps running; false when it cannot start.
bool Executa_Aguarda(const QString& program);

// 0 when the date in the short date format has "/" as its third and sixth characters; otherwise asks
// and gives 2 for "Não" (go on) and 1 for any other answer (end the program).
int Verifica_Formato_Data(const QDate& date);

// One key of sistema.dll beside the program.
QString Le_conf_sistema(const QString& section, const QString& key, const QString& defaultValue);
