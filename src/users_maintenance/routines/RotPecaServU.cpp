/*
 * Walks four tables of order and budget lines and gives each unlinked line with an old description
 * the key of a catalogue row. The names in kUnPassos fill the SQL, so one loop in Executa serves
 * all the passes. Progress texts go through onRotulo to the dialog's label, and an error is thrown
 * on to the dialog after the rollback.
 */
#include "RotPecaServU.h"

#include "Database.h"
#include "Field.h"
#include "ModuloU.h"
#include "Param.h"
#include "Query.h"
#include "Transaction.h"

#include <QHash>
#include <QVariant>

namespace {

// Table, column and generator names are put into the SQL text, as identifiers cannot be bound as
// parameters; they must stay constants of the program.
struct UnPasso {
    const char* linhas;
    const char* catalogo;
    const char* link;
    const char* gerador;
    const char* rotulo;
};

// Orders and budgets share the two catalogues, so a service created in the first pass is found
// again in the third.
const UnPasso kUnPassos[] = {
    {"TBL_SERVICO", "TBL_SERVICOP", "CHSERVICOP", "COD_SERVP", "Ajustando Serviços OS: "},
    {"TBL_PECA", "TBL_PRODUTO", "CHPRODUTO", "COD_PRODUTO", "Ajustando Peças OS: "},
    {"TBL_SERVICO_OR", "TBL_SERVICOP", "CHSERVICOP", "COD_SERVP", "Ajustando Serviços Orç.: "},
    {"TBL_PECA_OR", "TBL_PRODUTO", "CHPRODUTO", "COD_PRODUTO", "Ajustando Peças Orç.: "},
};

} // namespace

void AjustePecasServicos::Executa() {
    db::Transaction t(database_);
    // a one-time correction of the old layout, the program's own as the update scripts are
    t.setProgramOwn(true);
    try {
        // Catalogue rows found or made in this run, by table and name.
        QHash<QString, int> achados;
        for (const UnPasso& p : kUnPassos) {
            const QString catalogo = p.catalogo;
            db::Query linhas(database_, &t);
            // A link that is null or 0 counts as missing, and a description of blanks only counts
            // as none.
            linhas.setSQL(QString("select CODIGO, DESCRICAO_OLD from %1 where coalesce(%2, 0) = 0 and "
                                  "trim(coalesce(DESCRICAO_OLD, '')) <> '' order by CODIGO")
                              .arg(p.linhas, p.link));
            linhas.Open();
            db::Query busca(database_, &t);
            busca.setSQL("select first 1 CODIGO from " + catalogo + " where NOME = :nome order by CODIGO");
            db::Query grava(database_, &t);
            grava.setSQL(
                QString("update %1 set %2 = :link, QTD = 1 where CODIGO = :cod").arg(p.linhas, p.link));
            int n = 0;
            for (linhas.First(); !linhas.Eof(); linhas.Next()) {
                if (onRotulo) onRotulo(p.rotulo + QString::number(++n));
                const QString nome = linhas.Fields(1).AsString();
                // The table is part of the key because the same name may stand in both catalogues:
                // "TBL_PRODUTO\nFiltro" and "TBL_SERVICOP\nFiltro" are two entries. A hit saves
                // the search.
                const QString chave = catalogo + '\n' + nome;
                int codigo = achados.value(chave, 0);
                if (codigo == 0) {
                    // Exact: case, accents and inner spaces count (the database pads trailing ones).
                    busca.ParamByName("nome").setAsString(nome);
                    busca.Open();
                    for (busca.First(); !busca.Eof() && codigo == 0; busca.Next())
                        codigo = busca.Fields(0).AsInteger();
                    busca.Close();
                }
                if (codigo == 0) {
                    db::Query gen(database_, &t);
                    // RDB$DATABASE has a single row, so the generator advances once. A rollback
                    // does not take the number back, which leaves a gap in the keys.
                    gen.setSQL(QString("select gen_id(%1, 1) from RDB$DATABASE").arg(p.gerador));
                    gen.Open();
                    codigo = gen.Fields(0).AsInteger();
                    db::Query novo(database_, &t);
                    // A product also gets a unit, the one with the lowest key, or null when
                    // TBL_UNIDADE is empty.
                    if (catalogo == "TBL_PRODUTO")
                        novo.setSQL(
                            "insert into TBL_PRODUTO (CODIGO, NOME, SITUACAO, CHUNIDADE) values (:cod, "
                            ":nome, 'A', (select min(CODIGO) from TBL_UNIDADE))");
                    else
                        novo.setSQL(
                            "insert into TBL_SERVICOP (CODIGO, NOME, SITUACAO) values (:cod, :nome, 'A')");
                    novo.ParamByName("cod").setAsInteger(codigo);
                    novo.ParamByName("nome").setAsString(nome);
                    novo.ExecSQL();
                }
                achados.insert(chave, codigo);
                grava.ParamByName("link").setAsInteger(codigo);
                grava.ParamByName("cod").setAsInteger(linhas.Fields(0).AsInteger());
                grava.ExecSQL();
            }
        }
        // Written in the same transaction as the links, so the marker exists only if they do;
        // matching on the item keeps a repeat from adding a second row.
        db::Query marca(database_, &t);
        marca.setSQL(
            "update or insert into TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) values ('AJ_CORR_PECAOS', '1') "
            "matching (ITEM_CONFIG)");
        marca.ExecSQL();
        t.Commit();
    } catch (...) {
        // The error may arrive with no transaction open any more, so this is asked before rolling
        // back.
        if (t.InTransaction()) t.Rollback();
        throw;
    }
}

// The marker must be the same text that Executa writes, or the dialog would not see that the
// correction was done.
TFRotPecaServ::TFRotPecaServ() : TFRotCorrecao("AJ_CORR_PECAOS", "Ajuste finalizado com sucesso!") {
    setObjectName("TFRotPecaServ");
    setWindowTitle("Ajuste Peças e Serv. da Vrs. 2.0 para 2.1");
    Tag = kScreen;
}

void TFRotPecaServ::Corrige() {
    AjustePecasServicos ajuste(&Modulo->Conect);
    // The callback holds the dialog, but ajuste ends with this method and so cannot outlive it.
    ajuste.onRotulo = [this](const QString& texto) { Rotulo(texto); };
    ajuste.Executa();
}
