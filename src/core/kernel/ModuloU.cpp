/*
 * Holds the program's shared database work: it gives the common queries their SQL, reads and
 * writes settings, draws generator numbers, controls transactions and runs the timed reminders.
 * The constructor prepares queries once, and later calls mostly set parameters, open, read and
 * close them. The agenda check and the two request checks follow one path: switch their own timer
 * off, query for due rows, ask the user, open a list through FormRegistry and Abre_Form, then
 * switch the timer on again. A failure rolls back Transaction_timer, is shown to the user and
 * leaves that timer off. The global Modulo and the holiday lookup point back at this object, so
 * the destructor releases both.
 */
#include "ModuloU.h"

#include "BirthdayWindow.h"

#include "Clock.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "TFormU.h"
#include "ViewerWrites.h"

#include <QList>
#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace {
const char* kUser = "OJLVGQ";
const char* kPassword = "lindentor";

// Appointments of user :LOG whose alarm falls at or before :data and which are not done. The list
// filter built in AGENDATimer repeats these conditions, so a change here belongs there too.
const char* const SQL_AGENDA_ALARME = "Select A.* from tbl_AGENDA A, TBL_USUARIO U\r"
                                      "Where U.CODIGO=A.CH_COD_USUARIO AND A.CH_COD_USUARIO=:LOG\r"
                                      "AND A.DT_ALARME <= :data\r"
                                      "and A.ALARME='S' AND A.REALIZADO='N' ";

// Requests due for the user in CH_COD_USUARIO_ENVIO and not yet marked RECEBIDO. Joining
// TBL_USUARIO drops rows whose user no longer exists.
const char* const SQL_PENDENCIA_RECEBE = "Select A.* from tbl_PENDENCIA A, TBL_USUARIO U\r"
                                         "Where U.CODIGO=A.CH_COD_USUARIO_ENVIO AND\r"
                                         "A.CH_COD_USUARIO_ENVIO=:LOG\r"
                                         "AND A.DT_ALARME <= :data\r"
                                         "and A.ALARME='S' AND A.RECEBIDO='N' ";

// Same conditions as SQL_PENDENCIA_RECEBE, with user names added for display; the two must change
// together, or the list would show other rows than those announced. The LEFT JOIN keeps a request
// even when the user in CH_COD_USUARIO is gone. Once the rows are marked as received, this text no
// longer selects them.
const char* const SQL_LISTA_PENDENCIA_RECEBE =
    "Select A.ALARME,A.CH_COD_USUARIO \r"
    ",A.COD_PENDENCIA,A.DESCRICAO,A.DT_CADASTRO,A.DT_FIM,\r"
    "A.DT_INICIO,A.LOCAL,A.CH_COD_USUARIO_ENVIO, A.RECEBIDO\r"
    ",A.REALIZADO,A.TIPO,A.DT_ALARME,A.REALIZADO_CONFIRMACAO\r"
    ",A.RESPOSTA_DESC,U.NOME,US.NOME AS NOME_ENVIADO\r"
    "from tbl_PENDENCIA A\r"
    "LEFT JOIN TBL_USUARIO US ON (US.CODIGO=A.CH_COD_USUARIO)\r"
    "INNER JOIN TBL_USUARIO U ON (U.CODIGO=A.CH_COD_USUARIO_ENVIO)\r"
    "Where U.CODIGO=A.CH_COD_USUARIO_ENVIO\r"
    "AND A.CH_COD_USUARIO_ENVIO=:LOG\r"
    "AND A.DT_ALARME <= :data\r"
    "and A.ALARME='S' AND A.RECEBIDO='N' \r"
    "ORDER BY A.DT_INICIO DESC";

// The opposite direction: here the user is matched in CH_COD_USUARIO, and the rows are requests
// already done but not yet confirmed as seen.
const char* const SQL_PENDENCIA_REALIZADA = "Select A.* from tbl_PENDENCIA A, TBL_USUARIO U\r"
                                            "Where U.CODIGO=A.CH_COD_USUARIO AND\r"
                                            "A.CH_COD_USUARIO=:LOG\r"
                                            "AND A.DT_ALARME <= :data\r"
                                            "and A.ALARME='S' AND A.REALIZADO='S' \r"
                                            "AND A.REALIZADO_CONFIRMACAO='N' ";

// List counterpart of SQL_PENDENCIA_REALIZADA, under the same conditions. The other user's name
// comes back as NOME_ENVIO here but as NOME_ENVIADO in the received list, so the two results are
// not interchangeable for code that reads fields by name.
const char* const SQL_LISTA_PENDENCIA_REALIZADA =
    "Select A.ALARME,A.CH_COD_USUARIO \r"
    ",A.COD_PENDENCIA,A.DESCRICAO,A.DT_CADASTRO,A.DT_FIM,\r"
    "A.DT_INICIO,A.LOCAL,A.CH_COD_USUARIO_ENVIO, A.RECEBIDO\r"
    ",A.REALIZADO,A.TIPO,A.DT_ALARME,A.REALIZADO_CONFIRMACAO\r"
    ",A.RESPOSTA_DESC,U.NOME,US.NOME AS NOME_ENVIO\r"
    "from tbl_PENDENCIA A\r"
    "LEFT JOIN TBL_USUARIO US ON (US.CODIGO=A.CH_COD_USUARIO_ENVIO)\r"
    "INNER JOIN TBL_USUARIO U ON (U.CODIGO=A.CH_COD_USUARIO)\r"
    "Where U.CODIGO=A.CH_COD_USUARIO\r"
    "AND A.CH_COD_USUARIO=:LOG\r"
    "AND A.DT_ALARME <= :data\r"
    "and A.ALARME='S' AND A.REALIZADO='S' \r"
    "AND A.REALIZADO_CONFIRMACAO='N' \r"
    "ORDER BY A.DT_INICIO DESC";

// The parameters in the condition are filled by BirthdayWindow::setParams before the query is
// opened.
const QString SQL_ANIVERSARIANTES =
    QString("Select C.CODIGO from TBL_CLIENTE C\rwhere\r") + SQL_ANIVERSARIANTES_CONDICAO + "\r";

// Thirty seconds, used by setAgendaPeriod when the configured period is not positive.
const int kAgendaDefaultMs = 30000;
} // namespace

// One of the two request checks.
struct TModulo::RequestCheck {
    // Filled by position in the two timer handlers, so the order of the fields matters. The event
    // and the query are references to members of the module.
    TimedEvent& event;
    db::Query& query;
    // Must take :LOG and :data and return COD_PENDENCIA, which runRequestCheck collects as the
    // row's key.
    const char* condition;
    const char* question;
    const char* listClass;
    const char* listSql;
    // Joined into the UPDATE text, so it has to be a column name fixed in code. It must also be
    // the column `condition` filters on: otherwise marked rows would still match and be announced
    // again at each check.
    const char* markedColumn;
};

TModulo::TModulo(QObject* parent) : QObject(parent) {
    // Off until someone logs in.
    RxTimerList1.setActive(false);
    qryConfig.setSQL("select * from TBL_CONFIG\nwhere ITEM_CONFIG = :ITEM");
    upConfig.InsertSQL =
        "insert into TBL_CONFIG (VALOR_CONFIG, ITEM_CONFIG) values (:VALOR_CONFIG, :ITEM_CONFIG)";
    // The row is found by the CODIGO it had when read, so the update reaches that one setting even
    // if its name changes.
    upConfig.ModifySQL = "update TBL_CONFIG set VALOR_CONFIG = :VALOR_CONFIG, ITEM_CONFIG = :ITEM_CONFIG "
                         "where CODIGO = :OLD_CODIGO";
    upConfig.DeleteSQL = "delete from TBL_CONFIG where CODIGO = :OLD_CODIGO";
    qryConfig.setUpdateObject(&upConfig);
    // a setting added or changed is a change of the settings
    qryConfig.declareWrite(db::WriteKind::Modify);
    // the program's attachment answers to the windows' rights
    Conect.setAnswersToWindows(true);
    // the change log, the access log and the requests' marks are the program's bookkeeping
    Transaction_acessos.setProgramOwn(true);
    Transaction_timer.setProgramOwn(true);

    qryPermissao.setSQL(
        "select * \nfrom TBL_PERMISSAO P\nWhere CH_COD_GRUPO = :cod_grupo and\nNUM_TELA = :num_tela");
    qrygrupopermissao.setSQL("select * from TBL_GRUPO_PERMISSAO\n"
                             "where CHGRUPO=:cod_grupo and DESCRICAO=:cod_descricao and TAG_TELA=:cod_tag");
    // The inner join gives no row for a user code missing from TBL_USUARIO, which AGENDATimer
    // takes as reminders switched off.
    qryConfigAgenda.setSQL("select A.CH_COD_USUARIO, A.COD_CONFIG_AGENDA, A.PERIODO, A.ATIVAR\n"
                           "from TBL_CONFIG_AGENDA A\n"
                           "inner join TBL_USUARIO U on (U.CODIGO = A.CH_COD_USUARIO)\n"
                           "where A.CH_COD_USUARIO = :COD");

    qryFiltroSimples.setSQL(
        "select * from TBL_FILTRO_SIMPLES\nWhere CHUSUARIO = :cod_usuario and\nNUM_TELA = :n_tela");
    upFiltroSimples.InsertSQL = "insert into TBL_FILTRO_SIMPLES (NUM_TELA, CHUSUARIO, CAMPO, VALOR1, VALOR2) "
                                "values (:NUM_TELA, :CHUSUARIO, :CAMPO, :VALOR1, :VALOR2)";
    // Update and delete find rows by screen and user together, so they touch every row with that
    // pair; the table is expected to hold one per pair.
    upFiltroSimples.ModifySQL = "update TBL_FILTRO_SIMPLES set NUM_TELA = :NUM_TELA, CHUSUARIO = :CHUSUARIO, "
                                "CAMPO = :CAMPO, VALOR1 = :VALOR1, VALOR2 = :VALOR2 "
                                "where NUM_TELA = :OLD_NUM_TELA and CHUSUARIO = :OLD_CHUSUARIO";
    upFiltroSimples.DeleteSQL =
        "delete from TBL_FILTRO_SIMPLES where NUM_TELA = :OLD_NUM_TELA and CHUSUARIO = :OLD_CHUSUARIO";
    qryFiltroSimples.setUpdateObject(&upFiltroSimples);
    // a list's settings are the user's own, written whatever the list's rights
    ibtFiltroSimples.setGuard(&viewerGuard(ViewerWrite::ListSettings));

    // All joins are inner: a postal code whose district or city row is missing returns nothing at
    // all.
    qryCep.setSQL("select L.CEP, L.Nome_logradouro, C.nome_localidade,\n"
                  "C.UF_localidade, B.Nome_bairro\n"
                  "from logradouros L, Bairros B, Localidades C\n"
                  "where L.codigo_bairro_inicial = b.codigo_bairro and\n"
                  "B.codigo_localidade = C.codigo_localidade and\n"
                  "L.cep = :cep");

    QRY_ACESSOS.setSQL("select * from TBL_ACESSO");
    // Only an insert is defined for this log, as for Qry_Hist_Cadastro below, so entries are added
    // and not changed through these update objects.
    UP_ACESSOS.InsertSQL =
        "insert into TBL_ACESSO (CH_COD_USUARIO, USUARIO, SISTEMA, DT_ACESSO, DT_SAIDA, N_HD, TIPO) "
        "values (:CH_COD_USUARIO, :USUARIO, :SISTEMA, :DT_ACESSO, :DT_SAIDA, :N_HD, :TIPO)";
    QRY_ACESSOS.setUpdateObject(&UP_ACESSOS);

    Qry_Hist_Cadastro.setSQL("select * from tbl_hist_cadastro");
    Up_Hist_Cadastro.InsertSQL =
        "insert into TBL_HIST_CADASTRO (CH_COD_USUARIO, DATA_HORA, TIPO, CODIGO_TELA, NOME_TELA) "
        "values (:CH_COD_USUARIO, :DATA_HORA, :TIPO, :CODIGO_TELA, :NOME_TELA)";
    Qry_Hist_Cadastro.setUpdateObject(&Up_Hist_Cadastro);

    // Scratch queries start empty again after each use.
    auto clearAfterClose = [](db::Query& q) { q.setSQL(QString()); };
    // Closing wipes the SQL, so results must be read before Close, and setSQL must come after it.
    // That is why users of QAux here call Close first, then set the text, then the parameters.
    QAux.AfterClose = clearAfterClose;
    QAux1.AfterClose = clearAfterClose;

    // Holidays are looked up in the main database.
    previousHolidayLookup_ = setHolidayLookup([this](const QDate& date) {
        // A query local to each call, so a holiday can be looked up while the module's shared
        // queries are in use.
        db::Query q(&Conect, &Transaction);
        q.setSQL(SQL_EH_FERIADO);
        q.ParamByName("CDATA").setAsDate(date);
        q.Open();
        const bool found = !q.IsEmpty();
        q.Close();
        return found;
    });
}

TModulo::~TModulo() {
    RxTimerList1.setActive(false);
    // The installed lookup captures `this`; the previous one is put back before the connection and
    // transaction it uses are destroyed.
    setHolidayLookup(std::move(previousHolidayLookup_));
    // Cleared only if it still points here, so destroying one module does not unhook another that
    // has taken its place.
    if (Modulo == this) Modulo = nullptr;
}

db::ConnectParams TModulo::connectParams(const QString& database) {
    db::ConnectParams p;
    p.database = database;
    p.user = kUser;
    p.password = kPassword;
    p.dialect = 3;
    return p;
}

// Advances the generator by one and returns the new number. Firebird generators stand outside
// transactions: two callers get different numbers, and a rollback does not give one back, so gaps
// are normal. The name cannot be a parameter, so it is checked before being joined into the text;
// RDB$DATABASE has a single row, so the generator advances once per call.
int TModulo::Gera_codigo(const QString& generator) {
    static const QRegularExpression valid("^[A-Za-z0-9_$]+$");
    if (!valid.match(generator).hasMatch()) throw db::DbError("Nome de gerador inválido: " + generator);
    QGeraChave.Close();
    QGeraChave.setSQL("SELECT GEN_ID(" + generator.toUpper() + ",1) FROM RDB$DATABASE");
    QGeraChave.Open();
    const int value = QGeraChave.FieldByName("GEN_ID").AsInteger();
    QGeraChave.Close();
    return value;
}

// The default is returned when the item has no row or its value is blank. Trimming serves only
// that test: a stored " S " comes back with its blanks, and callers comparing with "S" must allow
// for them.
QString TModulo::Le_Config(const QString& item, const QString& defaultValue) {
    Transaction.ensureStarted();
    qryConfig.Close();
    qryConfig.ParamByName("ITEM").setAsString(item);
    qryConfig.Open();
    QString value = defaultValue;
    if (!qryConfig.IsEmpty() && !qryConfig.FieldByName("VALOR_CONFIG").AsString().trimmed().isEmpty())
        value = qryConfig.FieldByName("VALOR_CONFIG").AsString();
    qryConfig.Close();
    return value;
}

// Adds the item if missing, otherwise changes it. The commit covers the whole shared Transaction,
// so other changes pending there become permanent too. Failures are thrown; the result is never
// false.
bool TModulo::Grava_Config(const QString& item, const QString& value) {
    Transaction.ensureStarted();
    qryConfig.Close();
    qryConfig.ParamByName("ITEM").setAsString(item);
    qryConfig.Open();
    try {
        if (qryConfig.IsEmpty()) {
            qryConfig.Append();
            qryConfig.FieldByName("ITEM_CONFIG").setAsString(item);
        } else {
            qryConfig.Edit();
        }
        qryConfig.FieldByName("VALOR_CONFIG").setAsString(value);
        qryConfig.Post();
    } catch (...) {
        // Leaves the insert or edit state, so the next use of the shared query does not start on a
        // half-filled record.
        qryConfig.Cancel();
        qryConfig.Close();
        throw;
    }
    qryConfig.Close();
    Transaction.CommitRetaining();
    return true;
}

// Writes a setting as the program's own, apart from the user's rights. Its private transaction
// commits this value alone, leaving work pending in Transaction untouched, unlike Grava_Config.
// "Matching" makes it an update when the item exists and an insert otherwise.
void TModulo::Grava_Config_Programa(const QString& item, const QString& value) {
    db::Transaction t(&Conect);
    t.setProgramOwn(true);
    db::Query q(&Conect, &t);
    q.setSQL("update or insert into TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) values (:ITEM, :VALOR) "
             "matching (ITEM_CONFIG)");
    q.ParamByName("ITEM").setAsString(item);
    q.ParamByName("VALOR").setAsString(value);
    q.ExecSQL();
    t.Commit();
}

void TModulo::Controla_Transacao(db::Transaction& t, TransactionAction action) {
    // Makes the call harmless when nothing is active, so callers need not check first.
    if (!t.InTransaction()) return;
    switch (action) {
    case TransactionAction::Commit:
        t.Commit();
        break;
    case TransactionAction::Rollback:
        t.Rollback();
        break;
    // The retaining variants end the work but keep the transaction active; the plain ones leave it
    // inactive.
    case TransactionAction::CommitRetaining:
        t.CommitRetaining();
        break;
    case TransactionAction::RollbackRetaining:
        t.RollbackRetaining();
        break;
    case TransactionAction::RollbackClose:
        t.Rollback();
        break;
    }
}

// Commits whatever is pending, then starts anew, so that later reads see what others have
// committed since. Not to be called on a transaction whose changes may still have to be rolled
// back. It is active on return.
void TModulo::Renova_Transacao(db::Transaction& t) {
    t.ensureStarted();
    t.Commit();
    t.StartTransaction();
    t.CommitRetaining();
}

// On QAux and QAux1 this also empties the SQL, through their AfterClose handler.
void TModulo::FechaAux(db::Query& q) {
    q.Close();
}

// ---- Timed checks --------------------------------------------------------------------------------

QDateTime TModulo::agendaAlarmLimit(const QDateTime& now, double minutes) {
    // Fractions of a minute count, rounded to whole seconds: 1.5 minutes adds 90 seconds. A period
    // of 15 at 10:00 gives 10:15, so appointments are announced up to that long before their
    // alarm.
    return now.addSecs(qint64(std::llround(minutes * 60.0)));
}

void TModulo::setAgendaPeriod(double minutes) {
    // Written as a negation so that NaN, which fails every comparison, also falls back to the
    // default.
    if (!(minutes > 0)) {
        AGENDA.setInterval(kAgendaDefaultMs);
        return;
    }
    const double ms = std::round(minutes * 60000.0);
    // A period of 2 gives 120000 ms. One of 40000 minutes would be 2400000000 ms, more than an int
    // holds, and is capped at INT_MAX, about 24.8 days; converting it unchecked would be
    // undefined.
    AGENDA.setInterval(ms >= double(INT_MAX) ? INT_MAX : int(ms));
}

// Rolls back before showing the message, so the transaction is not held while the user reads it.
// An error in the rollback itself is dropped in favour of the first one. The callers return
// without re-enabling their timer, which keeps a lasting fault from raising the same message at
// each tick.
void TModulo::timedCheckFailed(const std::exception& e) {
    if (Transaction_timer.InTransaction()) {
        try {
            Transaction_timer.Rollback();
        } catch (const std::exception&) {
        }
    }
    Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
}

void TModulo::AGENDATimer() {
    // Off for the whole check: the question may stay open longer than the interval, and another
    // tick would ask it again.
    AGENDA.setEnabled(false);
    if (!Conect.Connected()) {
        AGENDA.setEnabled(true);
        return;
    }
    try {
        qryConfigAgenda.Close();
        qryConfigAgenda.ParamByName("COD").setAsInteger(Cod_Usuario);
        qryConfigAgenda.Open();
        const bool ativar =
            !qryConfigAgenda.IsEmpty() && qryConfigAgenda.FieldByName("ATIVAR").AsString() == "S";
        const double periodo = qryConfigAgenda.FieldByName("PERIODO").AsFloat();
        qryConfigAgenda.Close();

        if (ativar) {
            Renova_Transacao(Transaction_timer);
            // Computed once and used for both the query and the list filter, so the list covers
            // the same time span as the question.
            const QDateTime limite = agendaAlarmLimit(os::Clock::now(), periodo);
            QAux.Close();
            QAux.setSQL(SQL_AGENDA_ALARME);
            QAux.ParamByName("LOG").setAsInteger(Cod_Usuario);
            QAux.ParamByName("data").setAsDateTime(limite);
            QAux.Open();
            const bool pendentes = !QAux.IsEmpty();
            // Closed before the question is asked, which leaves the scratch query free for other
            // code while the user decides.
            QAux.Close();

            if (pendentes &&
                Confirma("Você possui compromissos pendentes! Deseja visualiza-los?") == Answer::Sim &&
                FormRegistry::has("TFLtAgenda")) {
                TForm* lista = FormRegistry::create("TFLtAgenda", nullptr);
                // A null or refused list gets no set-up but still goes to Abre_Form, which returns
                // on null and discards a refused window.
                if (lista && !lista->Refused() && agendaListSetup) {
                    // The limit goes in as text, month first and down to whole seconds.
                    agendaListSetup(lista, "A.CH_COD_USUARIO=" + QString::number(Cod_Usuario) +
                                               " AND A.DT_ALARME <='" +
                                               limite.toString("MM-dd-yyyy hh:mm:ss") +
                                               "' AND A.ALARME='S' AND A.REALIZADO='N'");
                }
                Abre_Form(lista, 1);
            }
        }
    } catch (const std::exception& e) {
        timedCheckFailed(e);
        return;
    }
    AGENDA.setEnabled(true);
}

void TModulo::runRequestCheck(const RequestCheck& check) {
    check.event.setEnabled(false);
    if (!Conect.Connected()) {
        check.event.setEnabled(true);
        return;
    }
    try {
        // Renewed at each check so that requests committed by other users since the last one are
        // found.
        Renova_Transacao(Transaction_timer);
        // One instant serves the check and the list, so the list is not opened with a later limit
        // than the one announced.
        const QDateTime agora = os::Clock::now();
        db::Query& q = check.query;
        q.Close();
        q.setSQL(check.condition);
        q.ParamByName("LOG").setAsInteger(Cod_Usuario);
        q.ParamByName("data").setAsDateTime(agora);
        q.Open();
        // The rows announced are the rows marked, also when others arrive while the question waits.
        QList<int> chaves;
        for (q.First(); !q.Eof(); q.Next())
            chaves << q.FieldByName("COD_PENDENCIA").AsInteger();
        q.Close();

        if (!chaves.isEmpty()) {
            if (Confirma(check.question) == Answer::Sim && FormRegistry::has(check.listClass)) {
                TForm* lista = FormRegistry::create(check.listClass, nullptr);
                if (lista && !lista->Refused() && requestListSetup)
                    requestListSetup(lista, check.listSql, agora);
                Abre_Form(lista, 1);
            }
            // Seen whatever the answer, and durable at once.
            q.setSQL(QString("update TBL_PENDENCIA set ") + check.markedColumn +
                     " = 'S' where COD_PENDENCIA = :COD");
            // If keys 4 and 7 were announced and 9 arrives while the question is open, only 4 and
            // 7 are marked; 9 still matches the condition and is announced at the next check.
            for (int chave : std::as_const(chaves)) {
                q.ParamByName("COD").setAsInteger(chave);
                q.ExecSQL();
            }
            q.setSQL(QString());
            // An exception before this point, such as one from opening the list, ends in a
            // rollback: no row is marked, and they all count as unseen.
            Transaction_timer.CommitRetaining();
        }
    } catch (const std::exception& e) {
        timedCheckFailed(e);
        return;
    }
    check.event.setEnabled(true);
}

void TModulo::SOLICITACAOTimer() {
    // Marking RECEBIDO takes the rows out of SQL_PENDENCIA_RECEBE, so each request is announced
    // once.
    runRequestCheck({SOLICITACAO, QryPendencia, SQL_PENDENCIA_RECEBE,
                     "Você acaba de receber solicitações! Deseja visualiza-las?", "TFLtPendencia_Recebe",
                     SQL_LISTA_PENDENCIA_RECEBE, "RECEBIDO"});
}

void TModulo::SOLICITACAO_REALIZADATimer() {
    // Marks the confirmation column, not REALIZADO, which already holds "S" in these rows.
    runRequestCheck({SOLICITACAO_REALIZADA, QryPendencia_Retorno, SQL_PENDENCIA_REALIZADA,
                     "Algumas de suas solicitações foram realizadas! Deseja visualiza-las?",
                     "TFLtPendencia_Realizado", SQL_LISTA_PENDENCIA_REALIZADA, "REALIZADO_CONFIRMACAO"});
}

// Runs only when the local setting is exactly "S". It has no error handling of its own, unlike the
// timed checks, so database errors reach the caller.
void TModulo::Verifica_Aniversariantes() {
    if (Lembrete_Aniversario != "S") return;
    QAux.Close();
    QAux.setSQL(SQL_ANIVERSARIANTES);
    // Must follow setSQL, because the parameters come from the text just set.
    BirthdayWindow::from(os::Clock::today(), Dias_Antecedencia).setParams(QAux);
    QAux.Open();
    const bool encontrou = !QAux.IsEmpty();
    // Closed before the message and the list, so QAux is free when the opened window runs its own
    // code.
    QAux.Close();

    if (!encontrou) return;
    Mensagem("Você possui clientes que fazem aniversário nos próximos dias!", MessageKind::Informacao);
    if (FormRegistry::has("TFLtAniversarios")) Abre_Form("TFLtAniversarios", 1, nullptr);
}
