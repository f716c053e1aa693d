#include "ConfiguracaoU.h"

#include "AtualizacaoU.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "IniFile.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "RegionalDateFormat.h"
#include "Services.h"
#include "TerminationSignal.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <ibase.h>
#include <memory>
#include <stdexcept>

namespace {

// The one Config.ini object of the run.
std::unique_ptr<os::IniFile>& configFile() {
    static std::unique_ptr<os::IniFile> file;
    return file;
}

// The file Arquivo_Config names (the one beside the program before it is set), opened again when the
// name changed since.
os::IniFile& openConfigFile() {
    auto& file = configFile();
    const QString path = Arquivo_Config.isEmpty() ? Arquivo_Config_Padrao() : Arquivo_Config;
    if (!file || file->path() != path) file = std::make_unique<os::IniFile>(path);
    return *file;
}

// The program's folder under the user's home folder, with a final separator.
QString pastaSistema() {
    return os::OsServices::current().homeFolder() + "/" + Nome_Sistema_Curto + "/";
}

QString caminhoCepPadrao() {
    return pastaSistema() + "DataBase/CEPS.GDB";
}

// SERVIDOR names this machine: its own name or a loopback address, with or without a port ("host/3051").
bool servidorNesteComputadorConfiguracao(const QString& servidor) {
    const QString host = servidor.trimmed().section('/', 0, 0).toLower();
    if (host.isEmpty()) return false;
    if (host == "localhost" || host == "::1" || host.startsWith("127.")) return true;
    const QString maquina = QSysInfo::machineHostName().toLower();
    return !maquina.isEmpty() && (host == maquina || host.section('.', 0, 0) == maquina.section('.', 0, 0));
}

// An integer key; a text that is not an integer reads as the default.
int leInteiro(const os::IniFile& ini, const QString& section, const QString& key, int defaultValue) {
    bool ok = false;
    const int value = ini.readString(section, key, QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void criaArquivo(os::IniFile& ini) {
    const QString pasta = pastaSistema();
    ini.writeString("DATABASE", "PATH", pasta + "DataBase/" + Nome_Sistema_Curto + ".gdb");
    ini.writeString("DATABASE", "PATH_CEP", caminhoCepPadrao());
    ini.writeString("DATABASE", "PATH_SCRIPT", pasta + "Scripts/");
    ini.writeString("DATABASE", "SERVIDOR", "");
    ini.writeString("DATABASE", "BACKUP", pasta + "DataBase");
    ini.writeString("IMPRESSAO", "PORTA", "0");
    ini.writeString("IMPRESSAO", "PAPEL", "2");
    ini.writeString("IMPRESSAO", "ORC_NEGRITO", "0");
    ini.writeString("DIVERSOS", "LOGIN_INICIAL", "ADMINISTRADOR");
    ini.writeString("DIVERSOS", "ALTERNAR_CAMPO", "1");
    ini.writeString("DIVERSOS", "CONF_FECHAMENTO", "N");
    ini.writeString("DIVERSOS", "LOGIN", "Sim");
    ini.writeString("DIVERSOS", "LEMB_ANIV", "N");
    ini.writeString("DIVERSOS", "DIAS_ANTEC", "15");
}

// A text read from a damaged file, with its control characters shown as "?".
QString textoVisivel(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar(0xFFFD)) c = u'?';
    return text;
}

const QStringList kProcessosFirebird = {"fbserver", "firebird", "fb_smp_server", "fb_inet_server"};

// The database file is not where Config.ini says: missing here, or the server found no such file.
bool arquivoAusente(const db::DbError& e) {
    if (Servidor_Banco.isEmpty()) return !QFileInfo::exists(Caminho_Banco);
    return e.message().contains("No such file", Qt::CaseInsensitive) ||
           e.message().contains(QString::fromLocal8Bit(std::strerror(ENOENT)), Qt::CaseInsensitive);
}

// The services of the database's engine, as the program logs in.
db::Services servicosBanco() {
    db::ServiceParams p;
    const db::ConnectParams c = TModulo::connectParams(Caminho_Banco);
    p.server = Servidor_Banco;
    p.user = c.user;
    p.password = c.password;
    return db::Services(p);
}

} // namespace

QString Arquivo_Config_Padrao() {
    return os::OsServices::current().programFolder() + "/Config.ini";
}

bool Le_Arquivo_Config(const QString& file) {
    Arquivo_Config = file;
    configFile() = std::make_unique<os::IniFile>(file);
    os::IniFile& ini = *configFile();

    if (!QFileInfo::exists(file)) {
        try {
            criaArquivo(ini);
        } catch (const os::IniFile::WriteError& e) {
            // A file left with part of its keys would be taken as complete at the next start.
            QFile::remove(file);
            Mensagem(e.message(), MessageKind::Erro);
            return false;
        }
    }

    Arquivo_Nivel_Script = Nivel_Script + ".SQL";
    Caminho_Banco = ini.readString("DATABASE", "PATH", "ERROR");
    Caminho_CEP = ini.readString("DATABASE", "PATH_CEP", caminhoCepPadrao());
    Caminho_Scripts = ini.readString("DATABASE", "PATH_SCRIPT", "ERROR");
    Servidor_Banco = ini.readString("DATABASE", "SERVIDOR", "");
    Papel_Padrao = ini.readString("IMPRESSAO", "PAPEL", "ERROR");
    Orcamento_Negrito = ini.readString("IMPRESSAO", "ORC_NEGRITO", "ERROR");
    Alternar_Campo = leInteiro(ini, "DIVERSOS", "ALTERNAR_CAMPO", 1);
    Confirma_Fechamento = ini.readString("DIVERSOS", "CONF_FECHAMENTO", "N");
    Opcao_Login = ini.readString("DIVERSOS", "LOGIN", "ERROR");
    Lembrete_Aniversario = ini.readString("DIVERSOS", "LEMB_ANIV", "N");
    Dias_Antecedencia = leInteiro(ini, "DIVERSOS", "DIAS_ANTEC", 15);
    Conexao_Banco = connectionName(Servidor_Banco, Caminho_Banco);
    return true;
}

bool Le_Configuracao(const QString& file) {
    if (!Modulo) throw std::logic_error("Le_Configuracao: o módulo de dados não foi criado.");
    const bool existia = QFileInfo::exists(file);
    if (!Le_Arquivo_Config(file)) return false;

    Modulo->Conect.Close();

    // Without a server the embedded engine opens the file: no server process is needed. A server on
    // another machine is checked by the connection below.
    if (servidorNesteComputadorConfiguracao(Servidor_Banco) && !Firebird_Ativo()) {
        Mensagem(
            "Verificamos que o Firebird não esta ativo, clique em ok e será aberto uma nova janela "
            "(verifique se "
            "não será aberto atrás da tela atual), siga os procedimentos para reativação do Firebird e abra "
            "novamente o " +
                Nome_Sistema_Curto +
                ", caso após esta ativação apresente o mesmo problema entrar em contato com a " +
                Empresa_Desenv + " através do email " + Email_Desenv + "!",
            MessageKind::Alerta);
        if (os::TerminationSignal::requested()) return false;
        if (!Executa_Aguarda("reinicia_firebird"))
            Mensagem("Não foi possível iniciar o programa \"reinicia_firebird\" (verifique se ele está na "
                     "pasta do " +
                         Nome_Sistema_Curto + ").",
                     MessageKind::Erro);
        return false;
    }

    // A restore or a time out of use of this program's, cut by a kill or a power cut, is put right first.
    if (!Retoma_Trabalho_Interrompido()) return false;

    try {
        Modulo->Conect.Open(TModulo::connectParams(Conexao_Banco));
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const db::DbError*>(&e);
        QString texto =
            Mensagem_Banco_Nao_Aberto(erro ? *erro : db::DbError(QString::fromLocal8Bit(e.what())));
        // Where the name came from and what was tried, so a damaged Config.ini can be found.
        if (existia)
            texto += "\r\rArquivo de configuração: " + textoVisivel(file) +
                     "\rBanco de dados procurado: " + textoVisivel(Conexao_Banco);
        Mensagem(texto, MessageKind::Alerta);
        return false;
    }

    // A copy interrupted earlier left the database locked for backup; the engine of this program owns
    // the file, so no copy can be running now.
    if (Servidor_Banco.isEmpty()) {
        try {
            Encerra_Modo_Copia(Conexao_Banco);
        } catch (const std::exception&) {
            // The next copy tries again and reports why it cannot be made.
        }
    }

    Modulo->ConectCEP.Close();
    try {
        Modulo->ConectCEP.Open(TModulo::connectParams(Caminho_CEP));
    } catch (const std::exception&) {
        Mensagem("Banco de Dados de \"CEP's\" não localizado!", MessageKind::Alerta);
    }
    return true;
}

bool Retoma_Trabalho_Interrompido() {
    // What a restore killed here left on this machine's disks goes, whichever machine serves the database.
    db::Services::RemoveLeftProofs(Pasta_Backup(Le_Ini("DATABASE", "BACKUP", ""), Caminho_Banco));
    db::Services servicos = servicosBanco();
    if (!servicos.ReachesFiles()) return true;
    // A restore running on this machine holds its marks: its work is its own to finish.
    if (db::Services::WorkUnderWay(Caminho_Banco)) {
        Mensagem("O Banco de Dados do Sistema " + Nome_Sistema_Curto +
                     " está fora de uso: uma restauração de backup dele está em andamento neste computador. "
                     "Aguarde o fim dela e abra o " +
                     Nome_Sistema_Curto + " novamente.",
                 MessageKind::Alerta);
        return false;
    }
    try {
        if (const QString feito = servicos.Recover(Caminho_Banco); !feito.isEmpty())
            Mensagem(feito, MessageKind::Alerta);
    } catch (const db::DbError& e) {
        Mensagem("O banco de dados do Sistema " + Nome_Sistema_Curto +
                     " ficou fora de uso por uma restauração interrompida e não foi possível liberá-lo para "
                     "uso novamente: " +
                     e.message() + "\rEntre em contato com o email " + Email_Desenv +
                     " para agendamento de um suporte!",
                 MessageKind::Erro);
        return false;
    }
    return !os::TerminationSignal::requested();
}

QString Mensagem_Banco_Nao_Aberto(const db::DbError& e) {
    const QString suporte =
        "entre em contato com o email " + Email_Desenv + " para agendamento de um suporte!";
    const QString naoLocalizado =
        "Banco de Dados do Sistema " + Nome_Sistema_Curto + " não localizado! E" + suporte.mid(1);
    if (arquivoAusente(e)) return naoLocalizado;
    if (e.gdsCode() == isc_network_error)
        return naoLocalizado + "\r\rMotivo: o servidor " + Servidor_Banco + " não respondeu (" + e.message() +
               ").";
    if (e.gdsCode() == isc_shutdown)
        return "O Banco de Dados do Sistema " + Nome_Sistema_Curto +
               " está fora de uso: foi tirado de uso para uma manutenção (uma restauração de backup, por "
               "exemplo) em outra máquina ou por outro programa. Aguarde o fim da manutenção e abra o " +
               Nome_Sistema_Curto + " novamente; se nenhuma estiver em andamento, " + suporte;
    return "Não foi possível abrir o Banco de Dados do Sistema " + Nome_Sistema_Curto + ": " + e.message() +
           "\rE" + suporte.mid(1);
}

QString Le_Ini(const QString& section, const QString& key, const QString& defaultValue) {
    return openConfigFile().readString(section, key, defaultValue);
}

void Grava_Ini(const QString& section, const QString& key, const QString& value) {
    openConfigFile().writeString(section, key, value);
}

QString connectionName(const QString& server, const QString& path) {
    return server.isEmpty() ? path : server + ":" + path;
}

bool Firebird_Ativo() {
    for (const QString& name : os::OsServices::current().processNames())
        for (const QString& firebird : kProcessosFirebird)
            if (name.contains(firebird, Qt::CaseSensitive)) return true;
    return false;
}

bool Executa_Aguarda(const QString& program) {
    return os::OsServices::current().startAndWait(program).has_value();
}

int Verifica_Formato_Data(const QDate& date) {
    const QString texto = os::RegionalDateFormat::format(date);
    if (texto.size() >= 6 && texto.at(2) == '/' && texto.at(5) == '/') return 0;
    const Answer resposta =
        Confirma("Formato de Data Inválida.\r \rAltere o formato de data do seu computador, "
                 "é necessário que esteja \rcom o "
                 "seguinte formato: dd/MM/aaaa ex.: (24/01/2007).\r \rAltere o formato de "
                 "data acessando o menu do windows "
                 "em:\r\"menu iniciar - painel de controle - opções regionais e de "
                 "idioma\"\rem opções regionais e de idioma "
                 "selecione a aba \"opções regionais\"\re clique em \"Personalizar\" em "
                 "personalizar escolha a aba \"data\" "
                 "\rno campo \"formato de data abreviada\" selecione a opção "
                 "dd/MM/aaaa,\rcaso seu windows seja uma versão em "
                 "inglês selecione a opção dd/MM/yyyy.\r \rCaso queira fazer a alteração no "
                 "formato da data posteriormente "
                 "clique em não mas\ralguns recursos do sistema poderão não funcionar de "
                 "forma correta (Relatórios e campos "
                 "que contenha datas\rnão irão funcionar).\rFormato e data atual: " +
                 texto + ".");
    return resposta == Answer::Nao ? 2 : 1;
}

QString Le_conf_sistema(const QString& section, const QString& key, const QString& defaultValue) {
    return os::IniFile(os::OsServices::current().programFolder() + "/sistema.dll")
        .readString(section, key, defaultValue);
}
