#include "RetFormulario.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Transaction.h"

#include <QThread>

namespace {

const QString kFolhaComEspaco = "select * from TBL_FORMULARIO F\n"
                                "Where F.IMPRESSA = 'N' and\n"
                                "F.CANCELADA = 'N' and\n"
                                "F.CHNF = :codNF and\n"
                                "(Select count(codigo) from %1\n"
                                "Where CHFORMULARIO = F.CODIGO) < :qtdLinha\n"
                                "Order by F.NUM_NF";
const QString kTipoNota = "select TIPO from TBL_NF where CODIGO = :cod";
const QString kTravaNota = "select CODIGO from TBL_NF where CODIGO = :cod with lock";
const QString kTravaFolha = "select IMPRESSA, CANCELADA from TBL_FORMULARIO where CODIGO = :cod with lock";
const QString kTravaItem = "update TBL_CONFIG set VALOR_CONFIG = VALOR_CONFIG where ITEM_CONFIG = :ITEM";
const QString kLeItem = "select VALOR_CONFIG from TBL_CONFIG where ITEM_CONFIG = :ITEM";
const QString kGravaItem =
    "update or insert into TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) values (:ITEM, :VALOR)\n"
    "matching (ITEM_CONFIG)";
const QString kNovaFolha =
    "insert into TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA)\n"
    "values (:COD, :NUM_NF, :NUM_FORM, :CHNF, 'N', 'N')";
const QString kGerador = "select GEN_ID(COD_FORMULARIO, 1) from RDB$DATABASE";

// Attempts while another workstation holds the counters, and the pause between them.
constexpr int kTentativas = 40;
constexpr int kPausaMs = 100;

// A configuration item's value (empty when missing or blank), read on the allocation's transaction.
QString leItem(db::Query& q, const QString& item) {
    q.Close();
    q.setSQL(kLeItem);
    q.ParamByName("ITEM").setAsString(item);
    q.Open();
    const QString v = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    q.Close();
    return v;
}

void gravaItem(db::Query& q, const QString& item, const QString& valor) {
    q.Close();
    q.setSQL(kGravaItem);
    q.ParamByName("ITEM").setAsString(item);
    q.ParamByName("VALOR").setAsString(valor);
    q.ExecSQL();
}

// A counter as stored: its number, 0 when not configured (missing or blank), empty when not a number.
std::optional<int> contador(const QString& texto) {
    if (texto.isEmpty()) return 0;
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

std::optional<int> folhaComEspaco(db::Query& q, int nota, bool produto, int capacidade) {
    q.Close();
    q.setSQL(kFolhaComEspaco.arg(produto ? "TBL_PECA_NF" : "TBL_SERVICO_NF"));
    q.ParamByName("codNF").setAsInteger(nota);
    q.ParamByName("qtdLinha").setAsInteger(capacidade);
    q.Open();
    std::optional<int> folha;
    if (!q.IsEmpty()) folha = q.FieldByName("CODIGO").AsInteger();
    q.Close();
    return folha;
}

// One attempt in its own transaction; a held note or counter throws the database's conflict.
RetFormulario::Resultado tentativa(db::Database& database, int nota, bool produto, int capacidade,
                                   const QString& tipo, const RetFormulario::Grava& grava) {
    db::Transaction t(&database);
    t.setLockTimeout(0);
    db::Query q(&database, &t);
    t.StartTransaction();
    // The note and its counters are held from here to the commit, the sheet's new line included.
    q.setSQL(kTravaNota);
    q.ParamByName("cod").setAsInteger(nota);
    q.Open();
    q.Close();
    const RetFormulario::Itens itens = RetFormulario::itensDoTipo(tipo);
    for (const QString& item : {itens.proxNf, itens.proxForm}) {
        q.setSQL(kTravaItem);
        // a lock on the numbering, not a change of the settings
        q.declareProgramOwn();
        q.ParamByName("ITEM").setAsString(item);
        q.ExecSQL();
    }
    std::optional<int> folha = folhaComEspaco(q, nota, produto, capacidade);
    while (folha) {
        // A sheet being printed is held by its print; one printed or cancelled meanwhile is passed over.
        q.setSQL(kTravaFolha);
        q.ParamByName("cod").setAsInteger(*folha);
        q.Open();
        const bool aberta = !q.IsEmpty() && q.Fields(0).AsString().trimmed() == "N" &&
                            q.Fields(1).AsString().trimmed() == "N";
        q.Close();
        if (aberta) break;
        folha = folhaComEspaco(q, nota, produto, capacidade);
    }
    if (!folha) {
        const std::optional<int> numNf = contador(leItem(q, itens.proxNf));
        const std::optional<int> numForm = contador(leItem(q, itens.proxForm));
        if (!numNf || !numForm || *numNf == 0 || *numForm == 0) {
            // Counters never configured start at 1; nothing is numbered by the refused sheet.
            if (numNf && *numNf == 0) gravaItem(q, itens.proxNf, "1");
            if (numForm && *numForm == 0) gravaItem(q, itens.proxForm, "1");
            t.Commit();
            const bool notaInvalida = !numNf || *numNf == 0;
            return {std::nullopt,
                    notaInvalida ? RetFormulario::kNotaInvalida : RetFormulario::kFormularioInvalido};
        }
        q.setSQL(kGerador);
        q.Open();
        folha = q.Fields(0).AsInteger();
        q.Close();
        q.setSQL(kNovaFolha);
        q.ParamByName("COD").setAsInteger(*folha);
        q.ParamByName("NUM_NF").setAsInteger(*numNf);
        q.ParamByName("NUM_FORM").setAsInteger(*numForm);
        q.ParamByName("CHNF").setAsInteger(nota);
        q.ExecSQL();
        gravaItem(q, itens.proxNf, QString::number(*numNf + 1));
        gravaItem(q, itens.proxForm, QString::number(*numForm + 1));
    }
    if (grava) grava(t, *folha);
    t.Commit();
    return {folha, {}};
}

QString tipoDaNota(db::Database& database, int nota) {
    db::Transaction t(&database);
    db::Query q(&database, &t);
    q.setSQL(kTipoNota);
    q.ParamByName("cod").setAsInteger(nota);
    q.Open();
    const QString tipo = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    q.Close();
    t.Commit();
    return tipo;
}

int capacidadeConfigurada(db::Database& database, const QString& item) {
    db::Transaction t(&database);
    db::Query q(&database, &t);
    t.StartTransaction();
    const QString v = leItem(q, item);
    t.Commit();
    return v.toInt();
}

} // namespace

RetFormulario::Itens RetFormulario::itensDoTipo(const QString& tipo) {
    if (tipo == "P") return {"PROX_NF_PROD", "PROX_FORM_PROD", "QTD_LINHA_PROD", {}};
    if (tipo == "S") return {"PROX_NF_SERV", "PROX_FORM_SERV", {}, "QTD_LINHA_SERV"};
    return {"PROX_NF_AMBOS", "PROX_FORM_AMBOS", "QTD_LINHA_AMBOS_PROD", "QTD_LINHA_AMBOS_SERV"};
}

RetFormulario::Resultado RetFormulario::aloca(db::Database& database, int nota, bool produto, int capacidade,
                                              const Grava& grava) {
    const QString tipo = tipoDaNota(database, nota);
    for (int i = 1;; ++i) {
        try {
            return tentativa(database, nota, produto, capacidade, tipo, grava);
        } catch (const db::DbError& e) {
            // Another workstation is adding a line to the note, taking a number or creating the
            // counters: what it wrote is committed before this one reads.
            if (!(e.isUpdateConflict() || e.isUniqueViolation())) throw;
            if (i == kTentativas) return {std::nullopt, kOcupado};
            QThread::msleep(kPausaMs);
        }
    }
}

RetFormulario::Resultado RetFormulario::aloca(db::Database& database, int nota, bool produto,
                                              const Grava& grava) {
    const Itens itens = itensDoTipo(tipoDaNota(database, nota));
    const QString item = produto ? itens.linhaProd : itens.linhaServ;
    return aloca(database, nota, produto, item.isEmpty() ? 0 : capacidadeConfigurada(database, item), grava);
}
