/*
 * Keeps one borderô's datasets on the editor's shared transaction and guards the saving of its
 * titles. Dependent rows are read by the borderô's key, so the record query has to stand on the
 * right row before they are opened. A title is appended with defaults from the borderô and the
 * settings, filled in by a window, then checked just before its post against what other
 * workstations have stored meanwhile. The checks take row locks that last until the next commit,
 * so they run in a fixed order and let go of the locks before a question or message waits for the
 * user. Writes made here become final only through a commit, and some refusals commit too.
 */
#include "BorderoSessao.h"

#include "CadBorderoU.h"
#include "CadContratoFacU.h"
#include "DbError.h"
#include "Field.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Transaction.h"

#include <QDateTime>
#include <QStringList>

namespace {

// The inner join means a contract whose client row is absent gives no row, and Le_Contrato then
// reports it as not found.
const char* const kSelContrato =
    "select F.CODIGO, F.TX_COMPRA, F.VL_LIMITE_CREDITO, F.DT_VALIDADE, F.CHCONTRATANTE, F.DT_CADASTRO, "
    "F.TIPO_JUROS, F.QTD_DIAS_COMP_CHEQUE, C.CODIGO as CODIGO_CLI, C.NOME, C.NOME_FANTASIA, C.CGC, C.CPF, "
    "C.TIPOPESSOA, C.BAIRRO, C.CIDADE, C.ENDERECO, C.ESTADO, C.FONE1, C.CEP, C.EMAIL, "
    "C.ENQUADRAMENTO_FISCAL\n"
    "from TBL_CONTRATO_FAC F\n"
    "inner join TBL_CLIENTE C on (C.CODIGO = F.CHCONTRATANTE)\n"
    "where F.CODIGO = :cod";

// Outer joins: a settings row without the contracted company or its representative still gives its rates.
const char* const kSelConfig =
    "select CF.*, C.NOME, C.NOME_FANTASIA, C.CGC, C.CIDADE, C.CONTATO, R.NOME as NOME_REP\n"
    "from TBL_CONFIG_FAC CF\n"
    "left join TBL_CLIENTE C on (C.CODIGO = CF.CHCONTRATADA)\n"
    "left join TBL_CLIENTE R on (R.CODIGO = CF.CHCONTRATADA_REP1)\n"
    "where CF.CODIGO = 1";

// VALOR_TITULO and VENCIMENTO_TITULO: the title's figures as this window last read or wrote them.
const char* const kSelTitulos = "select BI.*, CH.BANCO, CH.NUMERO, CH.SITUACAO, CH.DTBAIXA, CH.STATUS, "
                                "CH.SEMFUNDO, CH.NUMERO_NF, CH.VALOR as VALOR_TITULO, "
                                "CH.DTVENCIMENTO as VENCIMENTO_TITULO, E.NOME as NOME_EMITENTE, E.CGC, "
                                "E.CPF, E.TIPOPESSOA\n"
                                "from TBL_BORDERO_ITENS BI\n"
                                "inner join TBL_CHEQUE CH on (CH.CODIGO = BI.CHCHEQUE)\n"
                                "inner join TBL_CLIENTE E on (E.CODIGO = CH.CHEMITENTE)\n"
                                "where BI.CHBORDERO = :cod\n"
                                "order by BI.CODIGO";

const char* const kSelItens = "select * from TBL_CONTRATO_FAC_ITENS where CHBORDERO = :cod order by CODIGO";

// A form whose CHCONTASFIN matches no account is left out by the inner join, so it does not show
// in qryFormas.
const char* const kSelFormas = "select FP.*, CF.DESCRICAO\n"
                               "from TBL_BORDERO_FORMASPAG FP\n"
                               "inner join TBL_CONTAS_FIN CF on (CF.COD_CONTAS_FIN = FP.CHCONTASFIN)\n"
                               "where FP.CHBORDERO = :cod\n"
                               "order by FP.CODIGO";

// Brings a key from a field or a window to one form: an int, or an invalid QVariant for null, 0 or
// text that is no number, since toInt gives 0 for it. "12" becomes 12, "" becomes invalid. Callers
// then need to test isValid only.
QVariant bsChave(const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.toInt() == 0) return {};
    return v.toInt();
}

} // namespace

// Blanks and case in the regime do not matter: " sn " picks the Simples pair. "PF" returns before
// the settings are looked at, and an unknown or empty regime returns Nenhuma, so a caller has to
// look at `escolha` before using the two rates. The settings query is not opened here; it must
// have been read already.
BorderoIof BorderoIof::escolhe(const QString& regime, db::Query& config) {
    BorderoIof r;
    const QString reg = regime.trimmed().toUpper();
    if (reg == "PF") {
        r.escolha = Escolha::PessoaFisica;
        return r;
    }
    const char* iof = nullptr;
    const char* adic = nullptr;
    if (reg == "LR" || reg == "LP") {
        iof = "TX_IOF";
        adic = "TX_IOF_ADIC";
    } else if (reg == "SN") {
        iof = "TX_IOF_PJ_SIMPLES";
        adic = "TX_IOF_ADIC_PJ_SIMPLES";
    } else if (reg == "PR") {
        iof = "TX_IOF_PRODUTOR_RURAL";
        adic = "TX_IOF_ADIC_PRODUTOR_RURAL";
    } else if (reg == "PL") {
        iof = "TX_IOF_PF";
        adic = "TX_IOF_ADIC_PF";
    } else {
        return r;
    }
    // Set before the settings are tested: without a settings row the result is still Taxas, with
    // both rates at their default.
    r.escolha = Escolha::Taxas;
    if (!config.Active() || config.IsEmpty()) return r;
    // Floating-point settings arrive rounded to four decimals.
    r.iof = db::Money::fromDouble(config.FieldByName(iof).AsFloat());
    r.iofAdic = db::Money::fromDouble(config.FieldByName(adic).AsFloat());
    return r;
}

// The database, the transaction and the record query are held by reference and not owned, so they
// must outlive this object. The SQL is only prepared here; nothing is read until one of the
// reading methods is called.
BorderoSessao::BorderoSessao(db::Database& banco, db::Transaction& transacao, db::Query& bordero,
                             QObject* parent)
    : QObject(parent), banco_(banco), transacao_(transacao), bordero_(bordero) {
    // With one transaction for the six datasets, a single Commit covers what was written through
    // them, and each reads what another has written before it is committed.
    for (db::Query* q : {&qryContrato, &qryConfig, &qryTitulos, &qryCheque, &qryItens, &qryFormas}) {
        q->setDatabase(&banco_);
        q->setTransaction(&transacao_);
    }
    qryContrato.setSQL(kSelContrato);
    qryConfig.setSQL(kSelConfig);
    qryTitulos.setSQL(kSelTitulos);
    qryTitulos.setUpdateObject(&upTitulos);
    qryCheque.setSQL("select * from TBL_CHEQUE where CODIGO = :cod");
    qryCheque.setUpdateObject(&upCheque);
    qryItens.setSQL(kSelItens);
    qryItens.setUpdateObject(&upItens);
    qryFormas.setSQL(kSelFormas);
    qryFormas.setUpdateObject(&upFormas);
    // Hangs the checks on the dataset itself, so a post of a title goes through them whichever
    // window starts it. An abort inside stops the post.
    qryTitulos.BeforePost = [this](db::Query&) { antesDeGravarTitulo(); };
    qryTitulos.AfterPost = [this](db::Query& q) {
        // The answer about buying a title again holds for one stored row; adding the same cheque
        // later asks again.
        chequeConfirmado_ = 0;
        emit tituloGravado(q.FieldByName("CODIGO").AsInteger());
    };
}

BorderoSessao::~BorderoSessao() = default;

int BorderoSessao::Codigo() {
    if (!bordero_.Active() || bordero_.IsEmpty()) return 0;
    return bordero_.FieldByName("CODIGO").AsInteger();
}

int BorderoSessao::Contrato() {
    if (!bordero_.Active() || bordero_.IsEmpty()) return 0;
    return bordero_.FieldByName("CHCONTRATO_FAC").AsInteger();
}

bool BorderoSessao::Validado() {
    if (!bordero_.Active() || bordero_.IsEmpty()) return false;
    return bordero_.FieldByName("VALIDADO").AsString() == "S";
}

// Reads through a query of its own, so the record query keeps its position and any edit in
// progress. A borderô without a key has nothing stored and counts as not validated, as does one
// whose row is gone.
bool BorderoSessao::Validado_Gravado() {
    const int codigo = Codigo();
    if (codigo == 0) return false;
    transacao_.ensureStarted();
    db::Query q(&banco_, &transacao_);
    q.setSQL("select VALIDADO from TBL_BORDERO where CODIGO = :cod with lock");
    q.ParamByName("cod").setAsInteger(codigo);
    q.Open();
    return !q.IsEmpty() && q.Fields(0).AsString() == "S";
}

void BorderoSessao::Recusa_Insercao_Validado() {
    if (!Validado_Gravado()) return;
    // Releases the lock on the borderô's row before the message waits for the user. Whatever this
    // transaction had written until now is committed along with it.
    Commit();
    Mensagem(TFCadBordero::kMsgInsercaoValidado, MessageKind::Alerta);
    db::Abort();
}

// The dataset is closed first, so an invalid key leaves it closed, while a key that is not found
// leaves it open and empty. Taxas_Novo tests for both states.
bool BorderoSessao::Le_Contrato(const QVariant& contrato) {
    qryContrato.Close();
    const QVariant chave = bsChave(contrato);
    if (!chave.isValid()) return false;
    qryContrato.ParamByName("cod").setValue(chave);
    qryContrato.Open();
    return !qryContrato.IsEmpty();
}

void BorderoSessao::Le_Config() {
    qryConfig.Close();
    qryConfig.Open();
}

// Reads the settings on first use only; later calls give the values as then read until Le_Config
// is called again.
db::Money BorderoSessao::Despesa_Titulo() {
    if (!qryConfig.Active()) Le_Config();
    if (qryConfig.IsEmpty()) return {};
    return qryConfig.FieldByName("TX_CONSULTASERASA").AsMoney();
}

// Le_Contrato has to come first: the contract is not opened here, and without it the purchase
// rate, interest kind, float days and IOF keep their defaults. The settings are opened before the
// contract is looked at because BorderoIof::escolhe reads them and does not open them itself.
BorderoTaxas BorderoSessao::Taxas_Novo() {
    if (!qryConfig.Active()) Le_Config();
    BorderoTaxas t;
    if (qryContrato.Active() && !qryContrato.IsEmpty()) {
        t.txCompra = qryContrato.FieldByName("TX_COMPRA").AsMoney();
        t.tipoJuros = qryContrato.FieldByName("TIPO_JUROS").AsString();
        t.diasFlt = qryContrato.FieldByName("QTD_DIAS_COMP_CHEQUE").AsInteger();
        t.iof = BorderoIof::escolhe(qryContrato.FieldByName("ENQUADRAMENTO_FISCAL").AsString(), qryConfig);
    }
    if (!qryConfig.IsEmpty()) t.txAdvalorem = qryConfig.FieldByName("TX_ADVALOREM").AsMoney();
    return t;
}

// Reopening loses the selected row, so a caller that needs to stay on a title has to note its
// CODIGO and select it again, as Rele_Titulo does.
void BorderoSessao::Abre_Titulos() {
    qryTitulos.Close();
    qryTitulos.ParamByName("cod").setValue(Codigo());
    qryTitulos.Open();
}

void BorderoSessao::Abre_Itens() {
    qryItens.Close();
    qryItens.ParamByName("cod").setValue(Codigo());
    qryItens.Open();
}

void BorderoSessao::Abre_Formas() {
    qryFormas.Close();
    qryFormas.ParamByName("cod").setValue(Codigo());
    qryFormas.Open();
}

bool BorderoSessao::Seleciona_Titulo(const QVariant& codigo) {
    const QVariant chave = bsChave(codigo);
    return chave.isValid() && qryTitulos.Active() && qryTitulos.Locate("CODIGO", chave);
}

// Also invalid on a row still being added, which normally has no CODIGO until antesDeGravarTitulo
// gives it one at the post.
QVariant BorderoSessao::Titulo_Atual() {
    if (!qryTitulos.Active() || qryTitulos.IsEmpty()) return {};
    return bsChave(qryTitulos.FieldByName("CODIGO").Value());
}

// Leaves the dataset in insert state for a window to fill in and post. The borderô row must be
// open and current, since the defaults come from it. The remembered answer is cleared so that a
// confirmation given for an abandoned row does not pass to this one.
void BorderoSessao::Novo_Titulo() {
    chequeConfirmado_ = 0;
    if (!qryTitulos.Active()) Abre_Titulos();
    const db::Money despesa = Despesa_Titulo();
    qryTitulos.Append();
    // The same name is looked up in both rows, so a column added to this list has to exist in the
    // borderô and in its titles alike.
    for (const char* c : {"TX_COMPRA_MES", "DT_BASE", "TX_IOF", "TX_IOF_ADIC", "TX_ADVALOREM", "QTD_DIAS_FLT",
                          "CARTEIRA", "TIPO_JUROS"})
        qryTitulos.FieldByName(c).setValue(bordero_.FieldByName(c).Value());
    qryTitulos.FieldByName("VL_DESPESAS").setAsMoney(despesa);
    qryTitulos.FieldByName("STATUS_CALC").setValue(QString("A"));
    // Any carteira other than "C", an empty one included, gets the "EE" and "N" pair.
    const bool cheques = bordero_.FieldByName("CARTEIRA").AsString() == "C";
    qryTitulos.FieldByName("COBRANCA_CLIENTE_TIPO").setValue(QString(cheques ? "SC" : "EE"));
    qryTitulos.FieldByName("COBRANCA_CLIENTE_REALIZADA").setValue(QString(cheques ? "C" : "N"));
}

// A given key wins; null or 0 falls back to the current title's cheque. With neither, the query is
// opened on key 0, so callers find an open, empty dataset and not a closed one.
void BorderoSessao::Abre_Cheque(const QVariant& cheque) {
    QVariant chave = bsChave(cheque);
    if (!chave.isValid() && qryTitulos.Active() && !qryTitulos.IsEmpty())
        chave = bsChave(qryTitulos.FieldByName("CHCHEQUE").Value());
    qryCheque.Close();
    qryCheque.ParamByName("cod").setValue(chave.isValid() ? chave.toInt() : 0);
    qryCheque.Open();
}

// Counts stored rows, so the row being added does not count itself as long as this runs before its
// post. For a row already stored it would find that row, which is why the save asks only for new
// ones. The count gives one row even when nothing matches, so no test for an empty result is
// needed.
bool BorderoSessao::Cheque_Inserido(int cheque) {
    db::Query q(&banco_, &transacao_);
    q.setSQL(
        "select count(*) as QTD from TBL_BORDERO_ITENS where CHBORDERO = :bordero and CHCHEQUE = :cheque");
    q.ParamByName("bordero").setValue(Codigo());
    q.ParamByName("cheque").setValue(cheque);
    q.Open();
    return q.FieldByName("QTD").AsInteger() > 0;
}

// Without `vigente` a cancelled slip counts too. With it, a null CANCELADO is taken as not
// cancelled.
bool BorderoSessao::Tem_Boleto(const QVariant& titulo, bool vigente) {
    const QVariant chave = bsChave(titulo);
    if (!chave.isValid()) return false;
    db::Query q(&banco_, &transacao_);
    q.setSQL(
        QString("select first 1 CODIGO from TBL_BOLETO where CH_ORIGEM = :titulo and ORIGEM_GERAL = 'C'") +
        (vigente ? " and coalesce(CANCELADO, 'N') <> 'S'" : "") + " order by DATA_DOC desc");
    q.ParamByName("titulo").setValue(chave);
    q.Open();
    return !q.IsEmpty();
}

// Goes through the session's transaction, so titles changed here and not yet committed are counted
// as changed.
BorderoTotais BorderoSessao::Totais_Contrato(int contrato, const QDateTime& limite) {
    const KcTotaisTitulos t = KcTotaisTitulos::le(banco_, transacao_, contrato, limite);
    return {t.valor, t.quantidade};
}

// Asks the table and not qryItens, so the position in the items dataset does not move and the
// answer does not depend on when it was last opened.
QStringList BorderoSessao::Itens_Vinculados() {
    QStringList codigos;
    db::Query q(&banco_, &transacao_);
    q.setSQL("select CODIGO from TBL_CONTRATO_FAC_ITENS where CHBORDERO = :cod order by CODIGO");
    q.ParamByName("cod").setValue(Codigo());
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        codigos << q.FieldByName("CODIGO").AsString();
    return codigos;
}

// The condition sits in the update itself, so no other change can slip in between a check and the
// write, and the number of rows touched is the answer. With item 50 in borderô 7, tying it to 8
// touches no row and gives false, while tying it to 7 again gives true. The change is not
// committed and qryItens is not read again; both are left to the caller.
bool BorderoSessao::Vincula_Item(const QVariant& item, int bordero) {
    const QVariant chave = bsChave(item);
    if (!chave.isValid()) return false;
    transacao_.ensureStarted();
    db::Query q(&banco_, &transacao_);
    // the item as stored decides, inside this change
    if (bordero > 0) {
        q.setSQL("update TBL_CONTRATO_FAC_ITENS set CHBORDERO = :bordero where CODIGO = :cod and "
                 "(CHBORDERO = :bordero2 or (CHBORDERO is null and CHCOD_MOVIMENTO is null))");
        q.ParamByName("bordero").setAsInteger(bordero);
        q.ParamByName("bordero2").setAsInteger(bordero);
    } else {
        // Unties from the session's own borderô, whatever the argument, so an item that has since
        // gone to another one is not released.
        q.setSQL("update TBL_CONTRATO_FAC_ITENS set CHBORDERO = null where CODIGO = :cod and CHBORDERO = "
                 ":bordero");
        q.ParamByName("bordero").setAsInteger(Codigo());
    }
    q.ParamByName("cod").setAsInteger(chave.toInt());
    q.ExecSQL();
    return q.RowsAffected() > 0;
}

// The retaining commit ends the locks but keeps the transaction going for the open datasets. Does
// nothing when no transaction is running.
void BorderoSessao::Commit() {
    if (transacao_.InTransaction()) transacao_.CommitRetaining();
}

// Sets the figures the next save compares with, so the title row has to be in edit or insert when
// this is called. A caller that copies a title's figures without it would have the save report a
// change.
void BorderoSessao::Titulo_Copiado(db::Money valor, const QDate& vencimento) {
    qryTitulos.FieldByName("VALOR_TITULO").setAsMoney(valor);
    qryTitulos.FieldByName("VENCIMENTO_TITULO").setAsDate(vencimento);
}

// Both values go into one `arg` call, which replaces them in a single pass: a "%" sequence inside
// a value is not taken for a placeholder.
QString BorderoSessao::Msg_Titulo_Mudou(const QString& numero, const QString& mudancas) {
    return QString("O título nº %1 mudou desde que foi digitado: %2. O título do borderô foi atualizado com "
                   "o valor e o vencimento de agora; confira e salve de novo.")
        .arg(numero, mudancas);
}

QString BorderoSessao::Msg_Titulo_Mudou_Fora(const QString& numero, const QString& mudancas) {
    return QString(
               "O título nº %1 mudou em outra estação desde que foi lido aqui: %2. O título do borderô foi "
               "lido de novo como está gravado, sem calcular a compra de novo; confira e salve de novo.")
        .arg(numero, mudancas);
}

// Works in three steps: set aside what was typed, reopen the titles, then put the typed values
// back on the fresh row. The existence check comes before the cancel, so a row already deleted
// keeps its edit. A row still being added gives false, as there is nothing stored to read.
bool BorderoSessao::Rele_Titulo() {
    db::Query& t = qryTitulos;
    const QVariant codigo = Titulo_Atual();
    if (!codigo.isValid() || t.State() == db::DataSetState::Insert) return false;
    {
        // a row deleted meanwhile stays as it is: its save says it is gone
        transacao_.ensureStarted();
        db::Query q(&banco_, &transacao_);
        q.setSQL("select CODIGO from TBL_BORDERO_ITENS where CODIGO = :cod");
        q.ParamByName("cod").setValue(codigo);
        q.Open();
        if (q.IsEmpty()) return false;
    }
    const bool editando = t.State() == db::DataSetState::Edit;
    QList<std::pair<QString, QVariant>> digitados;
    if (editando) {
        // A typed TX_COMPRA_MES is kept. VALOR_TITULO comes from TBL_CHEQUE and DT_VENCIMENTO is
        // excluded by name, so both take their value from the new read. Values are copied out
        // because the cancel below discards them.
        for (const QString& campo : t.ChangedFields()) {
            const db::Field& f = t.FieldByName(campo);
            // what was read with the row is read again; the dates follow the title
            if (f.Origin().compare(upTitulos.table(), Qt::CaseInsensitive) != 0 || campo == "DT_VENCIMENTO" ||
                campo == "DT_PREVBAIXA")
                continue;
            digitados << std::pair{campo, f.Value()};
        }
        t.Cancel();
    }
    // Earlier writes of this transaction become final here; a caller cannot roll them back
    // afterwards.
    Commit();
    Abre_Titulos();
    if (!Seleciona_Titulo(codigo)) return false;
    if (!editando) return true;
    // Edit comes before the typed values go back in, so they count as changes over the fresh row
    // and OldValue gives what is stored now. recusaTituloMudado relies on that for STATUS_CALC.
    t.Edit();
    for (const auto& [campo, valor] : digitados)
        t.FieldByName(campo).setValue(valor);
    return true;
}

// When nothing changed it returns with the cheque row still locked, so the title cannot move
// between this check and the write. When something changed, the save ends in an abort, except for
// a stored row that has been deleted, whose save goes on and reports it. Read as due 10/02/2027
// and stored as 10/03/2027 with the same value, `mudancas` holds one phrase, about the due date; a
// changed value would come before it, joined by " e ".
void BorderoSessao::recusaTituloMudado() {
    db::Query& t = qryTitulos;
    const int cheque = t.FieldByName("CHCHEQUE").AsInteger();
    if (cheque == 0) return;
    // what this window last read or wrote of the title
    const db::Field& lidoValor = t.FieldByName("VALOR_TITULO");
    const db::Field& lidoVencimento = t.FieldByName("VENCIMENTO_TITULO");
    // With neither figure on the row there is nothing to compare. If only one is missing, the
    // comparison still runs.
    if (lidoValor.IsNull() && lidoVencimento.IsNull()) return;
    // Copied out of the fields, because Rele_Titulo reopens the dataset further down and the old
    // figures would be gone.
    const db::Money antesValor = lidoValor.AsMoney();
    const QDate antesVencimento = lidoVencimento.AsDate();
    transacao_.ensureStarted();
    db::Query q(&banco_, &transacao_);
    q.setSQL("select NUMERO, VALOR, DTVENCIMENTO from TBL_CHEQUE where CODIGO = :cod with lock");
    q.ParamByName("cod").setAsInteger(cheque);
    q.Open();
    if (q.IsEmpty()) return; // a title gone: the save's foreign key says so
    const db::Money valor = q.FieldByName("VALOR").AsMoney();
    const QDate vencimento = q.FieldByName("DTVENCIMENTO").AsDate();
    QStringList mudancas;
    if (valor != antesValor) mudancas << Msg_Mudanca("o valor", antesValor.toString(2), valor.toString(2));
    if (vencimento != antesVencimento)
        mudancas << Msg_Mudanca("o vencimento", antesVencimento.toString("dd/MM/yyyy"),
                                vencimento.toString("dd/MM/yyyy"));
    if (mudancas.isEmpty()) return;
    const QString numero = q.FieldByName("NUMERO").AsString().trimmed();
    q.Close();
    // nothing is held while the user reads
    Commit();
    const bool novo = t.State() == db::DataSetState::Insert;
    // a stored row follows its title as stored (an extension or a repurchase writes both); one deleted
    // meanwhile is told so by its save
    if (!novo && !Rele_Titulo()) return;
    const QString mudou = mudancas.join(" e ");
    // The stored status decides, not one typed in this edit, so changing STATUS_CALC on screen
    // does not open a computed purchase to new figures.
    if (!novo && t.FieldByName("STATUS_CALC").OldValue().toString().trimmed() == "F") {
        // a computed purchase stays as it was computed
        Mensagem(Msg_Titulo_Mudou_Fora(numero, mudou), MessageKind::Alerta);
    } else {
        // a title not bought yet takes the figures of now, to be computed on them
        t.FieldByName("VL_ORIGINAL").setAsMoney(valor);
        t.FieldByName("DT_VENCIMENTO").setAsDate(vencimento);
        // Only a new row takes it as its original due date; a stored one keeps the date it was
        // bought with.
        if (novo) t.FieldByName("DT_VENC_ORI").setAsDate(vencimento);
        t.FieldByName("STATUS_CALC").setValue(QString("A"));
        // Makes these figures the new base of comparison. Without it, saving again would find the
        // same difference and stop each time.
        Titulo_Copiado(valor, vencimento);
        Mensagem(Msg_Titulo_Mudou(numero, mudou), MessageKind::Alerta);
    }
    // Reached from both branches: the row stays open with the figures now shown, and the user has
    // to save once more.
    db::Abort();
}

QString BorderoSessao::Msg_Mudanca(const QString& oque, const QString& antes, const QString& depois) {
    return QString("%1 passou de %2 para %3").arg(oque, antes, depois);
}

// The phrase about the earlier borderô carries its own leading blank, so leaving it out for 0
// leaves no double space in the sentence.
QString BorderoSessao::Msg_Comprar_De_Novo(const QString& numero, int bordero) {
    const QString de = bordero > 0 ? QString::fromUtf8(" do borderô nº %1").arg(bordero) : QString();
    return QString::fromUtf8("O título nº %1 foi recomprado pelo cliente%2. Deseja comprá-lo de novo neste "
                             "borderô? Ele volta a ficar em aberto e é cobrado como os demais títulos.")
        .arg(numero, de);
}

// Asks once per cheque: after a yes, a save stopped by a later check can be repeated without the
// question. The answer is forgotten when the title is posted or another one is started. It must
// run before any check that takes a lock, since it commits before asking.
void BorderoSessao::confirmaCompraDeNovo() {
    const int cheque = qryTitulos.FieldByName("CHCHEQUE").AsInteger();
    if (cheque == 0 || cheque == chequeConfirmado_) return;
    transacao_.ensureStarted();
    db::Query q(&banco_, &transacao_);
    // the borderô of the title's newest row: the one it was bought back from
    q.setSQL("select CH.NUMERO, CH.STATUS, (select first 1 BI.CHBORDERO from TBL_BORDERO_ITENS BI\n"
             "  where BI.CHCHEQUE = CH.CODIGO order by BI.CODIGO desc) as BORDERO\n"
             "from TBL_CHEQUE CH where CH.CODIGO = :cod");
    q.ParamByName("cod").setAsInteger(cheque);
    q.Open();
    if (q.IsEmpty() || q.FieldByName("STATUS").AsString().trimmed() != "RE") return;
    const int bordero = q.FieldByName("BORDERO").AsInteger();
    // in this borderô already: its own message says so
    if (bordero == Codigo()) return;
    const QString pergunta = Msg_Comprar_De_Novo(q.FieldByName("NUMERO").AsString().trimmed(), bordero);
    q.Close();
    // nothing is held while the clerk answers; the save's trigger decides on the title as stored then
    Commit();
    // Relies on db::Abort not returning; otherwise a refusal would be remembered as a yes on the
    // next line.
    if (Confirma(pergunta) != Answer::Sim) db::Abort();
    chequeConfirmado_ = cheque;
}

// Looks up the contract items and the history rows that point to the title, then builds one
// sentence from them. Items 12, 15 and 18 of contract 4 without history give "os lançamentos nº
// 12, 15 e 18 de Faturas em aberto do contrato nº 4 se referem a ele". An empty result, also given
// for an invalid key, is the caller's sign that nothing refers to it.
QString BorderoSessao::Msg_Titulo_Lancado(const QVariant& titulo) {
    const QVariant chave = bsChave(titulo);
    if (!chave.isValid()) return {};
    transacao_.ensureStarted();
    db::Query q(&banco_, &transacao_);
    q.setSQL("select CODIGO, CHCONTRATO_FAC from TBL_CONTRATO_FAC_ITENS where CHBORDEROITENS = :cod "
             "order by CODIGO");
    q.ParamByName("cod").setValue(chave);
    q.Open();
    QStringList itens;
    QStringList contratos;
    for (q.First(); !q.Eof(); q.Next()) {
        itens << q.Fields(0).AsString();
        const QString contrato = q.Fields(1).AsString();
        // Several items often share a contract, so each number is listed once, in the order first
        // met; items without a contract add none.
        if (!contrato.isEmpty() && !contratos.contains(contrato)) contratos << contrato;
    }
    q.Close();
    q.setSQL("select TIPO_ORIGEM from TBL_BORDERO_ITENS_HIST where CHBORDEROITENS = :cod");
    q.ParamByName("cod").setValue(chave);
    q.Open();
    int historico = 0;
    bool prorrogado = false;
    bool recomprado = false;
    for (q.First(); !q.Eof(); q.Next()) {
        // Counts rows of any TIPO_ORIGEM: a kind other than the two below still gives a message,
        // only without a stated reason.
        ++historico;
        const QString tipo = q.Fields(0).AsString().trimmed();
        prorrogado = prorrogado || tipo == "Prorrogado";
        recomprado = recomprado || tipo == "Recompra";
    }
    if (itens.isEmpty() && historico == 0) return {};
    // One entry gives "12", two give "12 e 15", three give "12, 15 e 18", and an empty list gives
    // an empty text.
    auto lista = [](const QStringList& l) {
        return l.size() < 2 ? l.join(QString()) : l.mid(0, l.size() - 1).join(", ") + " e " + l.last();
    };
    QStringList feito;
    if (prorrogado) feito << "prorrogado";
    if (recomprado) feito << "recomprado";
    QStringList referem;
    QStringList exclua;
    if (!itens.isEmpty()) {
        QString lancamentos = QString::fromUtf8(itens.size() > 1 ? "os lançamentos nº %1 de Faturas em aberto"
                                                                 : "o lançamento nº %1 de Faturas em aberto")
                                  .arg(lista(itens));
        if (!contratos.isEmpty())
            lancamentos +=
                QString::fromUtf8(contratos.size() > 1 ? " dos contratos nº %1" : " do contrato nº %1")
                    .arg(lista(contratos));
        referem << lancamentos;
        exclua << QString::fromUtf8(itens.size() > 1 ? "esses lançamentos no contrato"
                                                     : "esse lançamento no contrato");
    }
    if (historico > 0) {
        referem << QString::fromUtf8("o histórico do título no borderô");
        exclua << QString::fromUtf8("o histórico (página \"Histórico / Parcelas\" do título)");
    }
    // Brings its own leading blank and closing colon, as in "pois foi prorrogado e recomprado:
    // ...", so the sentence also reads well when it is empty.
    const QString motivo = feito.isEmpty() ? QString() : " foi " + feito.join(" e ") + ":";
    // The verb follows the number of subjects: a single item together with the history is already
    // plural, the history alone is singular.
    const bool varios = referem.size() > 1 || itens.size() > 1;
    return QString::fromUtf8("Item Título não pode ser excluido pois%1 %2 %3 a ele; exclua antes %4 para "
                             "depois excluir o Item Título!!!")
        .arg(motivo, lista(referem), varios ? "se referem" : "se refere", lista(exclua));
}

// The order matters. The question comes first because it commits, which would drop the locks taken
// by the two checks after it. On a new title that passes, nothing commits between those locks and
// the post, so the borderô cannot be validated nor the title changed in between. The duplicate
// check and the keys follow, and need no commit.
void BorderoSessao::antesDeGravarTitulo() {
    const bool novo = qryTitulos.State() == db::DataSetState::Insert;
    if (novo) confirmaCompraDeNovo();
    if (novo) Recusa_Insercao_Validado();
    recusaTituloMudado();
    if (novo && Cheque_Inserido(qryTitulos.FieldByName("CHCHEQUE").AsInteger())) {
        Mensagem(kMsgChequeInserido, MessageKind::Alerta);
        db::Abort();
    }
    // Filled only when missing, so a changed row keeps its borderô and its code.
    if (qryTitulos.FieldByName("CHBORDERO").AsInteger() == 0)
        qryTitulos.FieldByName("CHBORDERO").setValue(Codigo());
    // Drawn after the checks, so a refused save uses up no code. AfterPost then reads it from the
    // row to tell the editor.
    if (qryTitulos.FieldByName("CODIGO").AsInteger() == 0)
        qryTitulos.FieldByName("CODIGO").setValue(Modulo->Gera_codigo("GEN_COD_BORDERO_ITENS"));
}
