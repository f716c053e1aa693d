#include "AtualizacaoU.h"

#include "Clock.h"
#include "ConfiguracaoU.h"
#include "Cp1252.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "Query.h"
#include "SchemaBuilder.h"
#include "Script.h"
#include "Services.h"
#include "Transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <ibase.h>
#include <memory>

namespace {

// The window shown while scripts run.
class ProgressoAtualizacao : public QWidget {
public:
    ProgressoAtualizacao() {
        setWindowTitle("Atualizando Sistema");
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        auto* layout = new QVBoxLayout(this);
        label = new QLabel("Atualizando o banco de dados, aguarde...", this);
        bar = new QProgressBar(this);
        log = new QPlainTextEdit(this);
        log->setReadOnly(true);
        layout->addWidget(label);
        layout->addWidget(bar);
        layout->addWidget(log);
        resize(520, 320);
    }
    void step(int done, int total, const QString& file) {
        bar->setRange(0, total);
        bar->setValue(done);
        label->setText("Rodando o script: " + file);
        QApplication::processEvents();
    }
    QLabel* label;
    QProgressBar* bar;
    QPlainTextEdit* log;
};

QString word(const QStringList& words, int i) {
    return i < words.size() ? words[i] : QString();
}

QString objectText(const QStringList& w, bool triggerTable) {
    const QString kind = word(w, 1).toUpper();
    if (kind == "DATABASE") return " banco de dados \"" + word(w, 2) + "\"";
    if (kind == "TABLE") return " tabela " + word(w, 2);
    if (kind == "DOMAIN") return " domínio " + word(w, 2);
    if (kind == "GENERATOR") return " gerador " + word(w, 2);
    if (kind == "EXCEPTION") return " exceção " + word(w, 2);
    if (kind == "PROCEDURE") return " procedimento " + word(w, 2);
    if (kind == "TRIGGER")
        return " gatilho " + word(w, 2) + (triggerTable ? " para tabela " + word(w, 4) : QString());
    return {};
}

void beep() {
    QApplication::beep();
}

// The failing statement as the user is told it: the script, the statement's line in the file (the two
// lines put before the file not counted), its first line and the database's error.
QString comandoComErro(const QString& file, const db::ScriptError& e) {
    QString inicio = e.statement.trimmed().section('\n', 0, 0).trimmed();
    if (inicio.size() > 80) inicio = inicio.left(77) + "...";
    return QString("Falhou o comando da linha %1 do script %2 (%3):\r%4")
        .arg(std::max(1, e.line - 2))
        .arg(file, inicio, e.message);
}

} // namespace

namespace {

// Records the script being run (empty: none) on an attachment of its own, committed at once.
void marcaScript(const QString& file) {
    db::Database d;
    d.Open(TModulo::connectParams(Conexao_Banco));
    db::Transaction t(&d);
    t.setProgramOwn(true); // the schema level the program keeps
    db::Query q(&d, &t);
    if (file.isEmpty()) {
        q.setSQL("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = :ITEM");
    } else {
        q.setSQL("UPDATE OR INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES (:ITEM, :VALOR) "
                 "MATCHING (ITEM_CONFIG)");
        q.ParamByName("VALOR").setAsString(file);
    }
    q.ParamByName("ITEM").setAsString(kScriptEmExecucao);
    q.ExecSQL();
    t.Commit();
    d.Close();
}

// Takes back the rows a script recorded in TBL_SCRIPTS for its level, on the transaction given: that
// level then counts as not applied. The mark of the script being run stays until the script runs to its
// end: meanwhile every program of a lower level refuses the database as newer than itself.
void desfazNivel(db::Database& d, db::Transaction& t, int number) {
    db::Query q(&d, &t);
    QStringList recorded;
    q.setSQL("SELECT ARQUIVO FROM TBL_SCRIPTS");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        if (number > 0 && Numero_Script(q.Fields(0).AsString()) == number) recorded << q.Fields(0).AsString();
    q.Close();
    q.setSQL("DELETE FROM TBL_SCRIPTS WHERE ARQUIVO = :ARQUIVO");
    for (const QString& name : std::as_const(recorded)) {
        q.ParamByName("ARQUIVO").setAsString(name);
        q.ExecSQL();
    }
}

// The script recorded as being run; empty when none.
QString scriptEmExecucao(db::Database& d, db::Transaction& t) {
    db::Query q(&d, &t);
    q.setSQL("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = :ITEM");
    q.ParamByName("ITEM").setAsString(kScriptEmExecucao);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

// A script interrupted before its end (a kill, a power cut) or run with a failing statement runs again:
// the rows it recorded in TBL_SCRIPTS are taken back.
void desfazScriptInterrompido() {
    db::Database& d = Modulo->Conect;
    // While another attachment exists the script may still be running there.
    if (d.OtherAttachmentCount() > 0) return;
    db::Transaction t(&d);
    t.setProgramOwn(true); // the schema level the program keeps
    const QString script = scriptEmExecucao(d, t);
    if (script.isEmpty()) return;
    desfazNivel(d, t, Numero_Script(script));
    t.Commit();
}

// A script with a failing statement does not count as applied: its level is taken back on an attachment
// of its own, so the next start runs the whole script again. When that cannot be done the mark of the
// script being run, which stays in any case, has the next start take the level back.
void desfazScriptComErro(const QString& file) {
    try {
        db::Database d;
        d.Open(TModulo::connectParams(Conexao_Banco));
        db::Transaction t(&d);
        t.setProgramOwn(true); // the schema level the program keeps
        desfazNivel(d, t, Numero_Script(file));
        t.Commit();
        d.Close();
    } catch (const db::DbError&) {
    }
}

} // namespace

db::ScriptTransactions Transacoes_Script(int nivel) {
    return nivel <= Nivel_Script_Transacao_Unica ? db::ScriptTransactions::Shared
                                                 : db::ScriptTransactions::Isql;
}

db::SchemaRoutines Rotinas_Banco() {
    db::SchemaRoutines rotinas = db::SchemaRoutines::read(":/database", db::SchemaBuilder::defaultFolders());
    // an update that remade none would leave the bodies of the scripts' level
    if (rotinas.routines().empty())
        throw db::DbError("Os procedimentos e gatilhos desta versão não estão no programa.");
    return rotinas;
}

int Numero_Script(const QString& fileName) {
    const QString name = fileName.trimmed().toUpper();
    if (name.size() < 10) return 0;
    const QString number = name.mid(5, name.size() - 9);
    if (number.isEmpty() || !number[0].isDigit()) return 0;
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok ? n : 0;
}

int Nivel_Aplicado() {
    db::Query& q = Modulo->QUlt_Script;
    q.Close();
    q.setSQL("select arquivo as script from tbl_scripts");
    q.Open();
    int highest = 0;
    for (q.First(); !q.Eof(); q.Next())
        highest = std::max(highest, Numero_Script(q.FieldByName("SCRIPT").AsString()));
    q.Close();
    return highest;
}

int Nivel_Banco_Mais_Novo() {
    const int level = Numero_Script(Arquivo_Nivel_Script);
    int database = Nivel_Aplicado();
    db::Transaction t(&Modulo->Conect);
    database = std::max(database, Numero_Script(scriptEmExecucao(Modulo->Conect, t)));
    t.Commit();
    return database > level ? database : 0;
}

QString Mensagem_Atualizacao_Em_Andamento() {
    db::Transaction t(&Modulo->Conect);
    const QString script = scriptEmExecucao(Modulo->Conect, t);
    t.Commit();
    if (script.isEmpty() || Modulo->Conect.OtherAttachmentCount() == 0) return {};
    return "Atenção: o banco de dados do " + Nome_Sistema_Curto +
           " está sendo atualizado em outra máquina (script " + script.toUpper() +
           ").\rAguarde o término da atualização e abra o " + Nome_Sistema_Curto + " novamente.";
}

QString Mensagem_Banco_Mais_Novo(int nivelBanco) {
    const QString prefix = Arquivo_Nivel_Script.trimmed().toUpper().left(5);
    const QString programa = prefix + QString::number(Numero_Script(Arquivo_Nivel_Script));
    return "Atenção: o banco de dados do " + Nome_Sistema_Curto + " está no nível " + prefix +
           QString::number(nivelBanco) + ", mais novo que o desta versão do sistema (" + programa +
           ").\rEle já foi atualizado por uma versão mais nova do " + Nome_Sistema_Curto +
           ": instale essa versão neste computador para continuar.\r\rPor favor, entre em contato com o "
           "suporte, por:\rE-mail: " +
           Email_Desenv + " ";
}

QString Mensagem_Nivel_Sem_Scripts() {
    const QString prefix = Arquivo_Nivel_Script.trimmed().toUpper().left(5);
    const int level = Numero_Script(Arquivo_Nivel_Script);
    const int applied = Nivel_Aplicado();
    QList<int> pending;
    for (const QString& entry : std::as_const(Lista_Scripts))
        pending << entry.left(4).toInt();
    // The first level above the database's, up to the program's own, that no pending script brings it to.
    int missing = 0;
    for (int n = applied + 1; n <= level && missing == 0; ++n)
        if (!pending.contains(n)) missing = n;
    if (missing == 0) return {};
    const QString contato =
        "\r\rPor favor, entre em contato com o suporte, por:\rE-mail: " + Email_Desenv + " ";
    const QString nada = "\rA atualização não foi feita: o banco de dados não foi alterado.";
    if (applied == 0)
        return "Atenção: o banco de dados do " + Nome_Sistema_Curto +
               " não tem registrado o nível em que está (nenhum script de atualização na tabela "
               "TBL_SCRIPTS).\rSem esse nível, os scripts desta versão não podem ser aplicados com "
               "segurança." +
               nada + contato;
    const QString nivel = prefix + QString::number(applied);
    // Below the oldest script this version ships, no script of it brings the database up; from there on
    // a script missing before the first one at hand is a file missing from the folder.
    const bool antigo = applied < Numero_Script(Nivel_Script_Inicial + ".SQL") - 1;
    if (antigo && (pending.isEmpty() || missing < pending.first()))
        return "Atenção: o banco de dados do " + Nome_Sistema_Curto + " está no nível " + nivel +
               ", anterior ao primeiro script de atualização desta versão (" +
               (pending.isEmpty() ? Nivel_Script_Inicial + ".SQL" : Lista_Scripts.first().mid(4).toUpper()) +
               "): esta versão não atualiza um banco de dados desse nível." + nada + contato;
    return "Atenção: o banco de dados do " + Nome_Sistema_Curto + " está no nível " + nivel +
           ", mas o script " + prefix + QString::number(missing) +
           ".SQL, necessário para atualizá-lo, não está em " + Caminho_Scripts + "." + nada + contato;
}

bool Verifica_Scripts() {
    const QString prefix = Arquivo_Nivel_Script.trimmed().toUpper().left(5);
    desfazScriptInterrompido();
    const int applied = Nivel_Aplicado();
    const int level = Numero_Script(Arquivo_Nivel_Script);
    if (applied >= level) return false;
    QStringList pending;
    const QDir dir(Caminho_Scripts);
    // Names are compared in upper case, so the files are found whatever their case.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QApplication::processEvents();
        const QString upper = fi.fileName().toUpper();
        if (!upper.startsWith(prefix) || !upper.endsWith(".SQL")) continue;
        const int n = Numero_Script(fi.fileName());
        if (n > 0 && applied < n && n <= level)
            pending << QString("%1").arg(n, 4, 10, QChar('0')) + fi.fileName();
    }
    pending.sort();
    Lista_Scripts = pending;
    return true;
}

QString Linha_Progresso(const QString& line, bool* hasLine) {
    *hasLine = false;
    const QStringList w = line.trimmed().split(' ', Qt::SkipEmptyParts);
    const QString first = word(w, 0).toUpper();
    if (first == "SET") {
        *hasLine = true;
        const QString second = word(w, 1).toUpper();
        if (second == "TERM") return "* Setando Terminal.";
        if (second == "SQL") return "* Setando Dialeto para SQL em " + word(w, 3).left(1) + ".";
        return QString();
    }
    if (first == "CONNECT") {
        *hasLine = true;
        return "* Conectando ao banco de dados: \"" + word(w, 1) + "\"";
    }
    if (first.left(10) == "DISCONNECT") {
        *hasLine = true;
        return "* Desconectando do banco de dados.";
    }
    const QString kind = word(w, 1).toUpper();
    if (first == "CREATE" &&
        QStringList{"DATABASE", "TABLE", "DOMAIN", "GENERATOR", "TRIGGER", "EXCEPTION", "PROCEDURE"}.contains(
            kind)) {
        *hasLine = true;
        return "Criando " + objectText(w, true);
    }
    if (first == "DROP" &&
        QStringList{"DATABASE", "TABLE", "DOMAIN", "GENERATOR", "TRIGGER", "EXCEPTION", "PROCEDURE"}.contains(
            kind)) {
        *hasLine = true;
        return "Apagando " + objectText(w, false);
    }
    if (first == "ALTER" &&
        QStringList{"TABLE", "DOMAIN", "GENERATOR", "TRIGGER", "EXCEPTION", "PROCEDURE"}.contains(kind)) {
        *hasLine = true;
        return "Alterando " + objectText(w, false);
    }
    return QString();
}

namespace {

const QString kSufixoParcial = ".parcial";

// True when the server name is this machine ("localhost", its own name or address, with or without
// a port).
bool servidorNesteComputador(const QString& server) {
    QString host = server.trimmed().toLower();
    host = host.section('/', 0, 0);
    if (host.startsWith('[')) host = host.mid(1).section(']', 0, 0);
    return host == "localhost" || host == "127.0.0.1" || host == "::1" ||
           host == QSysInfo::machineHostName().toLower();
}

int estadoCopia(db::Database& d) {
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL("select MON$BACKUP_STATE from MON$DATABASE");
    q.Open();
    const int state = q.Fields(0).AsInteger();
    q.Close();
    t.Commit();
    return state;
}

// Files a copy left behind when it was interrupted: never taken for a copy.
void removeSobras(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(
             {"bkp_*" + kSufixoParcial, "bkp_*" + kSufixoParcial + ".*", "bkp_*.gdb.nbk"}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

} // namespace

bool Encerra_Modo_Copia(const QString& connection) {
    db::Database d;
    d.Open(TModulo::connectParams(connection));
    const bool locked = estadoCopia(d) != 0;
    // The pages written meanwhile are merged back into the database file. A copy killed while it ended
    // the backup mode can leave the file locked while the state reads normal: ending is tried anyway, and
    // a refusal then only means there was nothing to end.
    try {
        d.ExecuteImmediate("ALTER DATABASE END BACKUP");
    } catch (const db::DbError&) {
        if (locked) throw;
        d.Close();
        return false;
    }
    d.Close();
    return true;
}

QString Pasta_Backup(const QString& backup, const QString& database) {
    if (!backup.trimmed().isEmpty()) return backup;
    const int separator = std::max(database.lastIndexOf('/'), database.lastIndexOf('\\'));
    if (separator < 0) return {};
    return separator == 0 ? database.left(1) : database.left(separator);
}

QString Pasta_Copias() {
    if (Servidor_Banco.trimmed().isEmpty())
        return os::OsServices::current().homeFolder() + "/" + Nome_Sistema_Curto + "/database";
    return Pasta_Backup(Le_Ini("DATABASE", "BACKUP", ""), Caminho_Banco);
}

QString Copia_Banco() {
    const QString source = Caminho_Banco;
    const QString server = Servidor_Banco.trimmed();
    if (!server.isEmpty() && !servidorNesteComputador(server))
        throw db::DbError("O banco de dados está no servidor \"" + server +
                          "\": a cópia do arquivo do banco só pode ser feita no próprio servidor.");
    if (server.isEmpty() && !QFileInfo(source).isFile())
        throw db::DbError("O arquivo do banco de dados " + source + " não foi encontrado.");
    const QString connection = server.isEmpty() ? source : server + ":" + source;

    const QDateTime now = os::Clock::now();
    const QString folder = Pasta_Copias();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw db::DbError("Não foi possível criar a pasta " + folder + " das cópias do banco de dados.");
    const QString target = folder + "/bkp_" + Nome_Sistema_Curto + "uso" + now.date().toString("dd-MM-yyyy") +
                           "_" + now.time().toString("hhmmss") + ".gdb";
    if (QFileInfo::exists(target)) return {};

    // A copy interrupted earlier (a kill, a power cut) left the database locked for backup.
    removeSobras(folder);
    try {
        Encerra_Modo_Copia(connection);
    } catch (const db::DbError& e) {
        // Out of use: a maintenance elsewhere (a restore on another workstation) holds it.
        if (e.gdsCode() != isc_shutdown) throw;
        throw db::DbError(
            QString::fromUtf8(
                "O banco de dados está fora de uso por uma manutenção (uma restauração de "
                "backup em outra máquina, por exemplo); a cópia do banco não foi feita. Aguarde "
                "o fim da manutenção e tente de novo."),
            e.sqlCode(), e.gdsCode(), e.sqlState());
    }

    // The copy is taken with the file locked for backup, so it is consistent while others write; it
    // gets its name only when whole.
    const QString partial = target + kSufixoParcial;
    try {
        db::ServiceParams p;
        const db::ConnectParams c = TModulo::connectParams(source);
        p.server = server;
        p.user = c.user;
        p.password = c.password;
        db::Services(p).PhysicalCopy(source, partial);
        if (!QFile::rename(partial, target))
            throw db::DbError("Não foi possível dar o nome " + target + " à cópia.");
    } catch (const db::DbError& e) {
        QFile::remove(partial);
        QFile::remove(partial + ".nbk");
        QFile::remove(partial + ".gbk");
        try {
            Encerra_Modo_Copia(connection);
        } catch (const db::DbError&) {
        }
        throw db::DbError("Não foi possível fazer a cópia do banco de dados " + source + " em " + target +
                              ":\r" + e.message(),
                          e.sqlCode(), e.gdsCode(), e.sqlState());
    }
    return target;
}

bool Copia_Banco_Com_Aviso() {
    try {
        Copia_Banco();
        return true;
    } catch (const db::DbError& e) {
        Mensagem(e.message(), MessageKind::Erro);
        return false;
    }
}

QString Le_Texto_Script(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom)) return QString::fromUtf8(bytes.mid(bom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return os::cp1252::decode(bytes);
}

ResultadoAtualizacao Atualiza_Sistema() {
    Log_Atualizacao.clear();
    Qtd_Erros_Script = 0;
    if (Modulo->Conect.Connected()) Modulo->Conect.Close();
    if (Modulo->DB_Atualiza.Connected()) Modulo->DB_Atualiza.Close();
    Modulo->DB_Atualiza.Open(TModulo::connectParams(Conexao_Banco));

    if (Lista_Scripts.isEmpty()) {
        beep();
        beep();
        Mensagem("Atenção a versão do " + Nome_Sistema_Curto +
                     " exige uma atualização do sistema, porém, \r" +
                     "os arquivos necessários não foram encontrados.\r\rPor favor, entre em contato com o "
                     "suporte, por:\r" +
                     "E-mail: " + Email_Desenv + " ",
                 MessageKind::Erro);
        Modulo->DB_Atualiza.Close();
        return ResultadoAtualizacao::SemArquivos;
    }
    if (Modulo->DB_Atualiza.UserNames().size() >= 2) {
        beep();
        beep();
        Mensagem("Para executar a atualização é necessário que o " + Nome_Sistema_Curto +
                     " esteja fechado.\r" +
                     "Caso esteja trabalhando em rede, os demais usuários deverão fechá-lo.\r\nPor favor, "
                     "reinicialize-o.",
                 MessageKind::Erro);
        Modulo->DB_Atualiza.Close();
        return ResultadoAtualizacao::UsuariosConectados;
    }

    // The update starts only with a copy of the database as it was.
    QString copia;
    try {
        copia = Copia_Banco();
    } catch (const db::DbError& e) {
        Modulo->DB_Atualiza.Close();
        Mensagem("A atualização do sistema não foi iniciada: não foi possível fazer a cópia de segurança do "
                 "banco de dados.\r\r" +
                     e.message() + "\r\rO banco de dados não foi alterado. Corrija o problema e abra o " +
                     Nome_Sistema_Curto + " novamente.",
                 MessageKind::Erro);
        return ResultadoAtualizacao::SemCopia;
    }
    Modulo->DB_Atualiza.Close();
    // Where the user finds the database as it was (a copy of that name made in the same second stays).
    const QString ondeCopia = "\rA cópia do banco de dados de antes da atualização está em " +
                              (copia.isEmpty() ? Pasta_Copias() : copia) + ".";
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto progress = std::make_unique<ProgressoAtualizacao>();
    progress->show();

    // The level the update brings the database to stays marked as running from the first script until
    // the views, procedures and triggers are remade after the last: a program of a lower level keeps out
    // meanwhile, and a kill anywhere has the next start run the last script and them again.
    const QString alvo = Lista_Scripts.last().mid(4);
    const int total = int(Lista_Scripts.size()) + 1;
    // What the user is told of the first failure.
    QString falha;
    auto registraErro = [&](int linha, const QString& message) {
        Log_Atualizacao << "" << QString("*** Erro na linha: %1 ***").arg(linha) << "FAILED - " + message
                        << "";
        ++Qtd_Erros_Script;
    };
    auto mostraLinha = [&](const QString& line, int) {
        bool has = false;
        const QString progressLine = Linha_Progresso(line, &has);
        if (has) {
            Log_Atualizacao << progressLine;
            progress->log->appendPlainText(progressLine);
        }
    };
    // A failure leaves the level `nivel` brought taken back and the mark of the update in place.
    auto falhou = [&](const QString& nivel) {
        // What the failed run left open goes first: the level is then taken back elsewhere.
        if (Modulo->DB_Atualiza.Connected()) Modulo->DB_Atualiza.Close();
        if (!nivel.isEmpty()) desfazScriptComErro(nivel);
        QFile log(QDir(Caminho_Scripts).filePath("Erros.log"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream out(&log);
            for (const QString& l : std::as_const(Log_Atualizacao))
                out << l << "\r\n";
        }
        progress->close();
        Mensagem("Houve erro na atualização!!\r" + falha +
                     "\rA atualização não foi concluída: o banco de dados continua no nível anterior e, "
                     "na próxima vez que o " +
                     Nome_Sistema_Curto + " for aberto, a atualização será feita de novo.\rO arquivo: " +
                     Caminho_Scripts + "Erros.log está sendo gravado." + ondeCopia + "\r" +
                     "Favor enviar email para: " + Email_Desenv + " e anexar o arquivo acima.\r" +
                     "Assim que o email for recebido entraremos em contato com a solução do problema.",
                 MessageKind::Erro);
        QApplication::restoreOverrideCursor();
        return ResultadoAtualizacao::Erro;
    };
    const QString cabecalho = "SET SQL DIALECT 3;\nconnect '" + QString(Conexao_Banco).replace('\'', "''") +
                              "' user 'OJLVGQ' password 'lindentor';\n";

    int done = 0;
    for (const QString& entry : std::as_const(Lista_Scripts)) {
        const QString file = entry.mid(4);
        progress->step(done, total, file);
        QFile f(QDir(Caminho_Scripts).filePath(QFileInfo(QDir(Caminho_Scripts).filePath(file)).fileName()));
        // The entry holds the upper-cased name: find the file as it is spelled on disk.
        for (const QFileInfo& fi : QDir(Caminho_Scripts).entryInfoList(QDir::Files))
            if (fi.fileName().toUpper() == file.toUpper()) f.setFileName(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) {
            Log_Atualizacao << ""
                            << "*** Erro na linha: 0 ***"
                            << "Arquivo não encontrado: " + file << "";
            ++Qtd_Erros_Script;
            falha = "O arquivo do script " + file + " não foi encontrado.";
            return falhou({});
        }
        const QString text = cabecalho + Le_Texto_Script(f.readAll());
        f.close();
        Log_Atualizacao << "Rodando o script: " + file;
        // Until the update has run to its end, the TBL_SCRIPTS rows of its last level do not count.
        if (done == 0) marcaScript(alvo);
        db::Script script(&Modulo->DB_Atualiza, Transacoes_Script(Numero_Script(file)));
        script.OnLine = mostraLinha;
        script.OnError = [&](const db::ScriptError& e) {
            registraErro(e.endLine, e.message);
            if (falha.isEmpty()) falha = comandoComErro(file, e);
            return true;
        };
        try {
            script.Execute(text);
        } catch (const db::DbError& e) {
            registraErro(0, e.message());
            if (falha.isEmpty()) falha = "O script " + file + " não pôde ser executado:\r" + e.message();
        }
        if (Qtd_Erros_Script > 0) return falhou(file);
        if (Modulo->DB_Atualiza.Connected()) Modulo->DB_Atualiza.Close();
        ++done;
    }

    // The views, procedures and triggers of this version, from the creation files compiled into it.
    progress->step(done, total, "procedimentos, visões e gatilhos");
    Log_Atualizacao << "Refazendo os procedimentos, visões e gatilhos";
    try {
        const db::SchemaRoutines rotinas = Rotinas_Banco();
        db::Script script(&Modulo->DB_Atualiza);
        script.OnLine = mostraLinha;
        script.OnError = [&](const db::ScriptError& e) {
            // the two lines put before the text not counted
            const QString onde = rotinas.describe(e.line - 2);
            registraErro(e.endLine, (onde.isEmpty() ? QString() : onde + ": ") + e.message);
            if (falha.isEmpty())
                falha = "Falhou a atualização dos procedimentos, visões e gatilhos" +
                        (onde.isEmpty() ? QString() : " (" + onde + ")") + ":\r" + e.message;
            return true;
        };
        script.Execute(cabecalho + rotinas.script());
    } catch (const db::DbError& e) {
        registraErro(0, e.message());
        if (falha.isEmpty())
            falha = "Os procedimentos, visões e gatilhos não puderam ser refeitos:\r" + e.message();
    }
    if (Qtd_Erros_Script > 0) return falhou(alvo);
    if (Modulo->DB_Atualiza.Connected()) Modulo->DB_Atualiza.Close();
    marcaScript({});
    QApplication::restoreOverrideCursor();
    progress->close();
    Mensagem("Atualização concluída com sucesso.\rO sistema " + Nome_Sistema_Curto +
                 " será encerrado, favor reinicialize-o." + ondeCopia,
             MessageKind::Alerta);
    return ResultadoAtualizacao::Concluida;
}
