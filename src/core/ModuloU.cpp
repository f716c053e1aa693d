/*
 * Gives the shared queries their SQL once, at construction, and offers key generation,
 * configuration values and transaction control on top of them. Queries that write are paired with
 * an update object holding their statements, so callers edit the dataset and Post does the rest.
 * Most of the queries run in the one Transaction, so a commit made for a configuration item also
 * commits whatever else is pending there. The filter, postal code and access log queries have
 * transactions of their own.
 */
#include "ModuloU.h"

#include "DbError.h"

#include <QRegularExpression>

namespace {
const char* kUser = "OJLVGQ";
const char* kPassword = "lindentor";
} // namespace

TModulo::TModulo(QObject* parent) : QObject(parent) {
    qryConfig.setSQL("select * from TBL_CONFIG\nwhere ITEM_CONFIG = :ITEM");
    upConfig.InsertSQL = "insert into TBL_CONFIG (VALOR_CONFIG, ITEM_CONFIG) values (:VALOR_CONFIG, :ITEM_CONFIG)";
    // The row is found by the key it had when read, so ITEM_CONFIG itself may change in the same
    // update.
    upConfig.ModifySQL =
        "update TBL_CONFIG set VALOR_CONFIG = :VALOR_CONFIG, ITEM_CONFIG = :ITEM_CONFIG where CODIGO = :OLD_CODIGO";
    upConfig.DeleteSQL = "delete from TBL_CONFIG where CODIGO = :OLD_CODIGO";
    qryConfig.setUpdateObject(&upConfig);

    qryPermissao.setSQL("select * \nfrom TBL_PERMISSAO P\nWhere CH_COD_GRUPO = :cod_grupo and\nNUM_TELA = :num_tela");
    qrygrupopermissao.setSQL("select * from TBL_GRUPO_PERMISSAO\n"
                             "where CHGRUPO=:cod_grupo and DESCRICAO=:cod_descricao and TAG_TELA=:cod_tag");
    qryConfigAgenda.setSQL("select A.CH_COD_USUARIO, A.COD_CONFIG_AGENDA, A.PERIODO, A.ATIVAR\n"
                           "from TBL_CONFIG_AGENDA A\n"
                           "inner join TBL_USUARIO U on (U.CODIGO = A.CH_COD_USUARIO)\n"
                           "where A.CH_COD_USUARIO = :COD");

    qryFiltroSimples.setSQL("select * from TBL_FILTRO_SIMPLES\nWhere CHUSUARIO = :cod_usuario and\nNUM_TELA = :n_tela");
    upFiltroSimples.InsertSQL = "insert into TBL_FILTRO_SIMPLES (NUM_TELA, CHUSUARIO, CAMPO, VALOR1, VALOR2) "
                                "values (:NUM_TELA, :CHUSUARIO, :CAMPO, :VALOR1, :VALOR2)";
    // Screen and user are the whole condition here and in the delete, so each statement reaches
    // every row of that pair, not a single row.
    upFiltroSimples.ModifySQL = "update TBL_FILTRO_SIMPLES set NUM_TELA = :NUM_TELA, CHUSUARIO = :CHUSUARIO, "
                                "CAMPO = :CAMPO, VALOR1 = :VALOR1, VALOR2 = :VALOR2 "
                                "where NUM_TELA = :OLD_NUM_TELA and CHUSUARIO = :OLD_CHUSUARIO";
    upFiltroSimples.DeleteSQL =
        "delete from TBL_FILTRO_SIMPLES where NUM_TELA = :OLD_NUM_TELA and CHUSUARIO = :OLD_CHUSUARIO";
    qryFiltroSimples.setUpdateObject(&upFiltroSimples);

    // These are inner joins: a CEP whose district or locality row is absent gives an empty result.
    qryCep.setSQL("select L.CEP, L.Nome_logradouro, C.nome_localidade,\n"
                  "C.UF_localidade, B.Nome_bairro\n"
                  "from logradouros L, Bairros B, Localidades C\n"
                  "where L.codigo_bairro_inicial = b.codigo_bairro and\n"
                  "B.codigo_localidade = C.codigo_localidade and\n"
                  "L.cep = :cep");

    QRY_ACESSOS.setSQL("select * from TBL_ACESSO");
    // Only an insert is supplied, here and for the history below, so these logs are written by
    // appending rows.
    UP_ACESSOS.InsertSQL = "insert into TBL_ACESSO (CH_COD_USUARIO, USUARIO, SISTEMA, DT_ACESSO, DT_SAIDA, N_HD, TIPO) "
                           "values (:CH_COD_USUARIO, :USUARIO, :SISTEMA, :DT_ACESSO, :DT_SAIDA, :N_HD, :TIPO)";
    QRY_ACESSOS.setUpdateObject(&UP_ACESSOS);

    Qry_Hist_Cadastro.setSQL("select * from tbl_hist_cadastro");
    Up_Hist_Cadastro.InsertSQL = "insert into TBL_HIST_CADASTRO (CH_COD_USUARIO, DATA_HORA, TIPO, CODIGO_TELA, NOME_TELA) "
                                 "values (:CH_COD_USUARIO, :DATA_HORA, :TIPO, :CODIGO_TELA, :NOME_TELA)";
    Qry_Hist_Cadastro.setUpdateObject(&Up_Hist_Cadastro);

    // Scratch queries start empty again after each use.
    auto clearAfterClose = [](db::Query& q) { q.setSQL(QString()); };
    // Because closing wipes the text, a caller must close first and set its SQL afterwards.
    QAux.AfterClose = clearAfterClose;
    QAux1.AfterClose = clearAfterClose;
}

// The global is cleared only if it points at this instance, so destroying a second module leaves
// the active one reachable.
TModulo::~TModulo() {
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

// Steps the generator by 1 and returns the new value: from 41 it gives 42. Generators stand
// outside transactions, so a rollback does not give the number back and gaps in the keys are
// normal.
int TModulo::Gera_codigo(const QString& generator) {
    static const QRegularExpression valid("^[A-Za-z0-9_$]+$");
    // A generator name cannot be bound as a parameter and has to be joined into the SQL, hence the
    // check beforehand. An empty name also throws.
    if (!valid.match(generator).hasMatch()) throw db::DbError("Nome de gerador inválido: " + generator);
    QGeraChave.Close();
    // RDB$DATABASE holds exactly one row, so the generator advances once per call.
    QGeraChave.setSQL("SELECT GEN_ID(" + generator.toUpper() + ",1) FROM RDB$DATABASE");
    QGeraChave.Open();
    const int value = QGeraChave.FieldByName("GEN_ID").AsInteger();
    QGeraChave.Close();
    return value;
}

QString TModulo::Le_Config(const QString& item, const QString& defaultValue) {
    Transaction.ensureStarted();
    qryConfig.Close();
    qryConfig.ParamByName("ITEM").setAsString(item);
    qryConfig.Open();
    QString value = defaultValue;
    // A missing row and a blank value both yield the default. The trim serves the test alone: "  "
    // gives the default, while " 5 " comes back with its spaces.
    if (!qryConfig.IsEmpty() && !qryConfig.FieldByName("VALOR_CONFIG").AsString().trimmed().isEmpty())
        value = qryConfig.FieldByName("VALOR_CONFIG").AsString();
    qryConfig.Close();
    return value;
}

// Updates the item if its row exists and inserts it otherwise. Failure is reported by exception,
// not by the return value.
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
        // Drops the unfinished edit before closing; the transaction stays open and uncommitted for
        // the caller to settle.
        qryConfig.Cancel();
        qryConfig.Close();
        throw;
    }
    qryConfig.Close();
    Transaction.CommitRetaining();
    return true;
}

// Codes 1 and 2 end the transaction, 3 and 4 keep it open, and 5 acts like 2. An inactive
// transaction or an unknown code is left untouched.
void TModulo::Controla_Transacao(db::Transaction& t, int code) {
    if (!t.InTransaction()) return;
    switch (code) {
    case 1:
        t.Commit();
        break;
    case 2:
        t.Rollback();
        break;
    case 3:
        t.CommitRetaining();
        break;
    case 4:
        t.RollbackRetaining();
        break;
    case 5:
        t.Rollback();
        break;
    default:
        break;
    }
}

void TModulo::Renova_Transacao(db::Transaction& t) {
    // Commit needs an active transaction, so an idle one is started first. Work pending in it is
    // committed, not discarded.
    t.ensureStarted();
    t.Commit();
    t.StartTransaction();
    t.CommitRetaining();
}

// On QAux and QAux1 this also empties the SQL through their AfterClose handler; other queries set
// up here keep theirs.
void TModulo::FechaAux(db::Query& q) { q.Close(); }
