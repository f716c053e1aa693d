#include "UnificaContatosU.h"

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "Field.h"
#include "GlobaisU.h"
#include "Param.h"
#include "Query.h"
#include "RotinasUnicasU.h"
#include "Transaction.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace {

// A statement on the transaction, parameters bound by name.
void unExec(db::Database* d, db::Transaction& t, const QString& sql,
            const std::vector<std::pair<QString, QVariant>>& params = {}) {
    db::Query q(d, &t);
    q.setSQL(sql);
    for (const auto& [nome, valor] : params)
        q.ParamByName(nome).setValue(valor);
    q.ExecSQL();
}

bool unExiste(db::Database* d, db::Transaction& t, const QString& sql, const QString& nome) {
    db::Query q(d, &t);
    q.setSQL(sql);
    q.ParamByName("nome").setAsString(nome);
    q.Open();
    return !q.IsEmpty();
}

// A transaction that rolls back unless committed.
template <class Work> void unTransacao(db::Database* d, bool semDesfazer, Work&& work) {
    db::Transaction t(d);
    // a one-time correction of the old layout, the program's own as the update scripts are
    t.setProgramOwn(true);
    t.setNoAutoUndo(semDesfazer);
    try {
        work(t);
        t.Commit();
    } catch (...) {
        if (t.InTransaction()) t.Rollback();
        throw;
    }
}

} // namespace

const QString UnificaContatos::kEmExecucao =
    QStringLiteral("Esta rotina está sendo executada em outra estação. Aguarde o término e tente novamente.");
const QString UnificaContatos::kJaExecutada = QStringLiteral("Rotina já executada!");

UnificaContatos::UnificaContatos(db::Database* database, Migracao migracao)
    : database_(database), m_(std::move(migracao)) {}

void UnificaContatos::rotulo(const QString& texto) {
    if (onRotulo) onRotulo(texto);
}

bool UnificaContatos::ExisteTabela(db::Transaction& t, const QString& nome) {
    return unExiste(database_, t,
                    "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :nome and "
                    "coalesce(RDB$SYSTEM_FLAG, 0) = 0",
                    nome);
}

bool UnificaContatos::ExisteRestricao(db::Transaction& t, const QString& nome) {
    return unExiste(database_, t, "select 1 from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = :nome",
                    nome);
}

bool UnificaContatos::Executada() {
    db::Transaction t(database_);
    db::Query q(database_, &t);
    q.setSQL("select VALOR_CONFIG from TBL_CONFIG where ITEM_CONFIG = :item");
    q.ParamByName("item").setAsString(m_.marcador);
    q.Open();
    bool ok = false;
    const int valor = q.IsEmpty() ? 0 : q.Fields(0).AsString().trimmed().toInt(&ok);
    return ok && valor == 1;
}

void UnificaContatos::Executa() {
    porNome_.clear();
    contatoDe_.clear();
    // One run at a time: a second workstation is turned away at once instead of making the contacts
    // again. The first turn covers the rows' work; the new constraints are checked against every
    // transaction older than the rows they cover, so the second turn, taken before the first is let go,
    // is one started after them.
    db::Transaction vez1(database_), vez2(database_);
    for (db::Transaction* t : {&vez1, &vez2}) {
        t->setLockTimeout(0);
        t->setProgramOwn(true); // the run's mark, the program's own
    }
    try {
        tomaVez(vez1, 1);
        tomaVez(vez2, 2); // a run in its last steps elsewhere
        vez2.Rollback();
        // finished on another workstation since the window looked
        if (Executada()) throw std::runtime_error(kJaExecutada.toStdString());
        bool antiga = false;
        unTransacao(database_, false, [&](db::Transaction& t) {
            antiga = ExisteTabela(t, m_.tabelaAntiga);
            // Before any change: a row pointing nowhere would stop the run half-way.
            if (antiga) verificaReferencias(t);
        });
        if (antiga) {
            criaContatos();
            apagaRestricoesAntigas();
            try {
                repontaLinhas();
            } catch (...) {
                porNome_.clear();
                contatoDe_.clear();
                try {
                    restauraRestricoesAntigas();
                } catch (...) {
                    // The first error is the one to tell; a new run resumes from here.
                }
                throw;
            }
        }
        tomaVez(vez2, 2);
        vez1.Rollback();
        criaRestricoesNovas();
        vez2.Rollback();
    } catch (...) {
        for (db::Transaction* t : {&vez1, &vez2})
            if (t->InTransaction()) t->Rollback();
        throw;
    }
}

void UnificaContatos::tomaVez(db::Transaction& t, int vez) {
    // A row inserted and never committed: another workstation's insert of the same item fails at once,
    // and nothing of it stays in the table.
    try {
        unExec(database_, t, "insert into TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) values (:item, 'S')",
               {{"item", m_.marcador + "_VEZ" + QString::number(vez)}});
    } catch (const db::DbError& e) {
        if (e.isUpdateConflict() || e.isUniqueViolation())
            throw std::runtime_error(kEmExecucao.toStdString());
        throw;
    }
}

void UnificaContatos::verificaReferencias(db::Transaction& t) {
    QStringList faltam;
    for (const Referencia& r : m_.referencias) {
        // the old constraint, while in place, already guarantees it
        if (ExisteRestricao(t, r.fkAntiga)) continue;
        db::Query q(database_, &t);
        q.setSQL("select R.CODIGO from " + r.tabela + " R where R." + r.coluna + " <> 0 and not exists " +
                 "(select 1 from " + m_.tabelaAntiga + " A where A.CODIGO = R." + r.coluna +
                 ") order by R.CODIGO");
        q.Open();
        const QString nome = r.corrigindo.mid(QStringLiteral("Corrigindo ").size());
        for (q.First(); !q.Eof(); q.Next())
            faltam << nome + q.Fields(0).AsString();
    }
    if (!faltam.isEmpty())
        throw std::runtime_error(
            (m_.inexistentes + faltam.join(", ") + ". Corrija antes de executar a rotina!").toStdString());
}

int UnificaContatos::Contato(db::Transaction& t, int chaveAntiga, const QVariantMap* antigo) {
    if (const auto c = contatoDe_.constFind(chaveAntiga); c != contatoDe_.constEnd()) return *c;
    QVariantMap lido;
    if (!antigo) {
        db::Query q(database_, &t);
        q.setSQL("select * from " + m_.tabelaAntiga + " Where Codigo = :cod");
        q.ParamByName("cod").setAsInteger(chaveAntiga);
        q.Open();
        if (q.IsEmpty())
            throw std::runtime_error(
                (m_.inexistentes + QString::number(chaveAntiga) + ". Corrija antes de executar a rotina!")
                    .toStdString());
        for (int i = 0; i < q.FieldCount(); ++i)
            lido.insert(q.Fields(i).FieldName().toUpper(), q.Fields(i).Value());
        antigo = &lido;
    }
    const QString nome = antigo->value("NOME").toString();
    int codigo = porNome_.value(nome, 0);
    if (codigo == 0) {
        db::Query q(database_, &t);
        q.setSQL("Select CODIGO from TBL_CLIENTE\rWhere NOME_FANTASIA = :nome and\rCH_COD_CATEG = :categ\r"
                 "order by CODIGO");
        q.ParamByName("nome").setAsString(nome);
        q.ParamByName("categ").setAsInteger(m_.categoria);
        q.Open();
        if (!q.IsEmpty()) codigo = q.Fields(0).AsInteger();
    }
    if (codigo == 0) {
        db::Query gen(database_, &t);
        gen.setSQL("select gen_id(COD_CLI, 1) from RDB$DATABASE");
        gen.Open();
        codigo = gen.Fields(0).AsInteger();
        std::vector<std::pair<QString, QVariant>> colunas = m_.contato(*antigo);
        colunas.emplace_back("CODIGO", codigo);
        colunas.emplace_back("DATACAD", os::Clock::now().date());
        colunas.emplace_back("CH_COD_CATEG", m_.categoria);
        colunas.emplace_back("CH_COD_USUARIO", Cod_Usuario > 0 ? QVariant(Cod_Usuario) : QVariant());
        // The kinds the category stands for, so the lookups of employees and suppliers find it.
        for (const QString& tipo : RotinasUnicas::Tipos_Contato(m_.categoria))
            colunas.emplace_back(tipo, QStringLiteral("S"));
        QStringList nomes, valores;
        for (const auto& c : colunas) {
            nomes << c.first;
            valores << ":" + c.first;
        }
        unExec(database_, t,
               "insert into TBL_CLIENTE (" + nomes.join(", ") + ")\rvalues (" + valores.join(", ") + ")",
               colunas);
    }
    porNome_.insert(nome, codigo);
    contatoDe_.insert(chaveAntiga, codigo);
    return codigo;
}

void UnificaContatos::criaContatos() {
    unTransacao(database_, false, [&](db::Transaction& t) {
        db::Query q(database_, &t);
        q.setSQL("Select * from " + m_.tabelaAntiga + " order by CODIGO");
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            QVariantMap linha;
            for (int i = 0; i < q.FieldCount(); ++i)
                linha.insert(q.Fields(i).FieldName().toUpper(), q.Fields(i).Value());
            const int chave = linha.value("CODIGO").toInt();
            rotulo(m_.inserindo + QString::number(chave));
            Contato(t, chave, &linha);
        }
    });
}

void UnificaContatos::apagaRestricoesAntigas() {
    unTransacao(database_, false, [&](db::Transaction& t) {
        for (const Referencia& r : m_.referencias) {
            rotulo(r.apagando);
            if (ExisteRestricao(t, r.fkAntiga))
                unExec(database_, t, "ALTER TABLE " + r.tabela + " DROP CONSTRAINT " + r.fkAntiga);
        }
    });
}

void UnificaContatos::repontaLinhas() {
    // Hundreds of thousands of rows: a failure needs no undo log, the dead transaction is never seen.
    unTransacao(database_, true, [&](db::Transaction& t) {
        for (const Referencia& r : m_.referencias) {
            db::Query linhas(database_, &t);
            linhas.setSQL("select CODIGO, " + r.coluna + " from " + r.tabela + " where " + r.coluna +
                          " <> 0 order by CODIGO");
            linhas.Open();
            db::Query grava(database_, &t);
            grava.setSQL("update " + r.tabela + " set " + r.coluna + " = :novo where CODIGO = :cod");
            for (linhas.First(); !linhas.Eof(); linhas.Next()) {
                const int codigo = linhas.Fields(0).AsInteger();
                rotulo(r.corrigindo + QString::number(codigo));
                grava.ParamByName("novo").setAsInteger(Contato(t, linhas.Fields(1).AsInteger()));
                grava.ParamByName("cod").setAsInteger(codigo);
                grava.ExecSQL();
            }
        }
        rotulo(m_.apagandoTabela);
        unExec(database_, t, "Drop Table " + m_.tabelaAntiga);
    });
}

void UnificaContatos::restauraRestricoesAntigas() {
    unTransacao(database_, false, [&](db::Transaction& t) {
        if (!ExisteTabela(t, m_.tabelaAntiga)) return;
        for (const Referencia& r : m_.referencias)
            if (!ExisteRestricao(t, r.fkAntiga) && !ExisteRestricao(t, r.fkNova))
                unExec(database_, t,
                       "alter table " + r.tabela + " add constraint " + r.fkAntiga + " foreign key (" +
                           r.coluna + ") references " + m_.tabelaAntiga + "(CODIGO)");
    });
}

void UnificaContatos::criaRestricoesNovas() {
    unTransacao(database_, false, [&](db::Transaction& t) {
        for (const Referencia& r : m_.referencias) {
            rotulo(r.criando);
            if (!ExisteRestricao(t, r.fkNova))
                unExec(database_, t,
                       "alter table " + r.tabela + "\radd constraint " + r.fkNova + "\rforeign key (" +
                           r.coluna + ")\rreferences TBL_CLIENTE(CODIGO)");
        }
        // The marker with the last step: set only when everything above is in place.
        unExec(database_, t,
               "update or insert into TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) values (:item, '1') "
               "matching (ITEM_CONFIG)",
               {{"item", m_.marcador}});
    });
}
