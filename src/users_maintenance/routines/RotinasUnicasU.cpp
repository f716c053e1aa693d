/*
 * Carries out numbered, one-time corrections of stored data and records each as done in the same
 * transaction. Executa finds the number in the list, tests and inserts the marker row, calls the
 * matching routine and commits; the routines work on the transaction they are handed and leave
 * commit and rollback to it. The discount routines for sales, service orders, budgets and
 * purchases share header amounts out over the document's lines, set the header columns to 0 and
 * then touch a line again for its triggers. The others rewrite rows unchanged, set contact flags,
 * or fill newer tables from older ones and from the configuration.
 */
#include "RotinasUnicasU.h"

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Money.h"
#include "Param.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using db::Money;

// A statement on the routine's transaction with its parameters bound in order of the list.
void rtExec(db::Database* d, db::Transaction& t, const QString& sql,
            std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
    db::Query q(d, &t);
    q.setSQL(sql);
    // Values are matched by parameter name, so the order of the list need not follow the order of
    // the placeholders in the SQL.
    for (const auto& [name, value] : params)
        q.ParamByName(name).setValue(value);
    q.ExecSQL();
}

// Stores the Money in the variant as its own type, which lets amounts stand beside integers and
// strings in one rtExec parameter list.
QVariant rtMoney(Money m) {
    return QVariant::fromValue(m);
}

// Lines of one document in key order: key and value.
struct RtLinha {
    int codigo;
    // What the value means depends on the caller: Rotina1 stores quantity times price less the
    // line's own discount, Descontos_Grupos the undiscounted PRECO * QTD.
    Money valor;
};

} // namespace

// ---- The list -----------------------------------------------------------------------------------

const std::vector<RotinasUnicas::Rotina>& RotinasUnicas::Rotinas() {
    // Built once at the first call and alive until the program ends, so Executa may keep a pointer
    // to an entry. The number is also the key in TBL_SCRIPS_EXECROTINAS: giving a routine another
    // number would make it run again where it has already run. A new entry needs its own case in
    // Executa, since a number without one would be marked as done with no work behind it.
    static const std::vector<Rotina> lista{
        {1, "rotina para corrigir os campos de desconto da vendas"},
        {2, "rotina para corrigir os campos de desconto da o.s"},
        {3, "rotina para corrigir os campos de desconto do orçamento"},
        {5, "rotina para corrigir os campos de desconto das compras"},
        {6, "ROTINA PARA ATUALIZAR OS ITENS, VENDAS,ORC E O.S"},
        {7, "rotina para corrigir os campos do cadastro de cliente com seus respectivos tipo de contato"},
        {9, "rotina configura boleto"},
        {10, "rotina converte tabela agrevisao para agenda"},
        {11, "rotina mecanicos serviços nova tabela"},
        {12, "rotina vendedores os e vendas"},
        {13, "rotina configura boleto - CORRECAO"},
    };
    return lista;
}

// The pointer is kept but not owned; the database must outlive this object.
RotinasUnicas::RotinasUnicas(db::Database* database) : database_(database) {}

// Both callbacks are optional: with none set, the routines run the same and report nothing.
void RotinasUnicas::rotulo(const QString& texto) {
    if (onRotulo) onRotulo(texto);
}

void RotinasUnicas::progresso(int posicao, int total) {
    if (onProgresso) onProgresso(posicao, total);
}

// Reads on a transaction of its own, apart from the one Executa opens afterwards. The answer can
// therefore be out of date by the time the routine starts, which is why Executa also handles a
// failing insert of the marker row.
bool RotinasUnicas::Executada(int numero) {
    db::Transaction t(database_);
    db::Query q(database_, &t);
    q.setSQL("select * from TBL_SCRIPS_EXECROTINAS\rwhere CODIGO=:cod");
    q.ParamByName("cod").setAsInteger(numero);
    q.Open();
    return !q.IsEmpty();
}

bool RotinasUnicas::Executa(int numero) {
    const Rotina* rotina = nullptr;
    for (const Rotina& r : Rotinas())
        if (r.numero == numero) rotina = &r;
    if (!rotina) throw std::invalid_argument("Rotina desconhecida.");
    // The usual exit for a routine already done, taken before a transaction for writing is opened.
    if (Executada(numero)) return false;

    // Read committed, no wait: a row another workstation holds fails at once.
    db::Transaction t(database_);
    // the one-time routines and their rows are the program's own, whoever is logged in
    t.setProgramOwn(true);
    t.setLockTimeout(0);
    // Tells a failure of the marker insert from a failure inside the routine. The same kind of
    // database error means "another workstation has it" before this turns true, and a real error
    // of the routine afterwards.
    bool marcada = false;
    try {
        // The row first: a second workstation starting the same routine stops here.
        rtExec(database_, t,
               "insert into TBL_SCRIPS_EXECROTINAS (CODIGO, DESCRICAO, DATA, GERADO)\r"
               "values (:CODIGO, :DESCRICAO, :DATA, 'S')",
               {{"CODIGO", numero},
                {"DESCRICAO", QString::fromUtf8(rotina->descricao)},
                {"DATA", os::Clock::now().date()}});
        marcada = true;
        // The cases must cover the numbers in Rotinas(). A routine that returns early, as Rotina9
        // does when no bank is configured, still reaches the commit and counts as done.
        switch (numero) {
        case 1:
            Rotina1(t);
            break;
        case 2:
            Rotina2(t);
            break;
        case 3:
            Rotina3(t);
            break;
        case 5:
            Rotina5(t);
            break;
        case 6:
            Rotina6(t);
            break;
        case 7:
            Rotina7(t);
            break;
        case 9:
            Rotina9(t);
            break;
        case 10:
            Rotina10(t);
            break;
        case 11:
            Rotina11(t);
            break;
        case 12:
            Rotina12(t);
            break;
        case 13:
            Rotina13(t);
            break;
        }
        // Marker row and corrected data become permanent together. The commit stands inside the
        // try, so an error raised by it passes through the same handlers.
        t.Commit();
    } catch (const db::DbError& e) {
        // Rolls back only while the transaction is still active, as the error may also come from
        // the commit itself.
        if (t.InTransaction()) t.Rollback();
        // A duplicate key or an update conflict on the marker row means another workstation was
        // first, and the result is false, as if the row had been found. A duplicate key in, say,
        // the insert of Rotina10 arrives with marcada true and is thrown on.
        if (!marcada && (e.isUniqueViolation() || e.isUpdateConflict())) return false;
        throw;
    } catch (...) {
        // Covers exceptions that are not database errors, for instance one thrown by a progress
        // callback, so that they too undo the marker row.
        if (t.InTransaction()) t.Rollback();
        throw;
    }
    return true;
}

// ---- Shared steps -------------------------------------------------------------------------------

// Every row of the table written again unchanged, in key order, so that its triggers recompute it.
void RotinasUnicas::Reescreve(db::Transaction& t, const QString& tabela) {
    // The table name becomes part of the SQL text because an identifier cannot be a parameter;
    // callers pass fixed names.
    db::Query chaves(database_, &t);
    chaves.setSQL("select CODIGO from " + tabela + " order by CODIGO");
    chaves.Open();
    const int total = chaves.RecordCount();
    db::Query grava(database_, &t);
    // Assigning the key to itself changes no value but is still an update, which is enough to fire
    // the update triggers. One statement serves the whole walk, with a new key bound for each row.
    grava.setSQL("update " + tabela + " set CODIGO = CODIGO where CODIGO = :cod");
    progresso(0, total);
    int n = 0;
    for (chaves.First(); !chaves.Eof(); chaves.Next()) {
        grava.ParamByName("cod").setAsInteger(chaves.Fields(0).AsInteger());
        grava.ExecSQL();
        progresso(++n, total);
    }
}

namespace {

// The SQL must have a :doc parameter and return the line key first and the amount second. Its
// order by fixes the positions by which the shares are later matched to the lines.
std::vector<RtLinha> rtLinhas(db::Database* d, db::Transaction& t, const QString& sql, int documento) {
    db::Query q(d, &t);
    q.setSQL(sql);
    q.ParamByName("doc").setAsInteger(documento);
    q.Open();
    std::vector<RtLinha> linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsMoney()});
    return linhas;
}

// Keeps the order and the count of the lines, so that result i of a Rateio function belongs to
// linhas[i].
std::vector<Money> rtValores(const std::vector<RtLinha>& linhas) {
    std::vector<Money> v;
    for (const RtLinha& l : linhas)
        v.push_back(l.valor);
    return v;
}

// The first line of a document written again unchanged.
void rtReescrevePrimeira(db::Database* d, db::Transaction& t, const QString& tabela, const QString& chave,
                         int documento) {
    // For a document without lines, min(CODIGO) is null and the comparison matches no row, so the
    // call does nothing. Callers use it after changing the header, so that the line triggers run
    // once more with the header's new values in place.
    rtExec(d, t,
           "update " + tabela + " set CODIGO = CODIGO where CODIGO = (select min(CODIGO) from " + tabela +
               " where " + chave + " = :doc)",
           {{"doc", documento}});
}

} // namespace

// ---- 1: sales -----------------------------------------------------------------------------------

void RotinasUnicas::Rotina1(db::Transaction& t) {
    rotulo("Rotina correção campos descontos da Venda !!!");
    db::Query vendas(database_, &t);
    // Only sales that still carry a final discount are read; once a sale's VL_DESC_FINAL has been
    // set to 0 it no longer meets the condition.
    vendas.setSQL("select CODIGO, VLSEM_DESC, VL_DESC, VL_DESC_FINAL from TBL_VENDA\r"
                  "where VL_DESC_FINAL > 0 order by CODIGO");
    vendas.Open();
    const int total = vendas.RecordCount();
    progresso(0, total);
    int n = 0;
    for (vendas.First(); !vendas.Eof(); vendas.Next()) {
        // Reported before the checks that may skip the sale, so the position still reaches the
        // total.
        progresso(++n, total);
        const int venda = vendas.FieldByName("CODIGO").AsInteger();
        // The base is taken after the line discounts, in keeping with the line values below, which
        // are also reduced by their own discount.
        const Money base =
            vendas.FieldByName("VLSEM_DESC").AsMoney() - vendas.FieldByName("VL_DESC").AsMoney();
        const Money valor = vendas.FieldByName("VL_DESC_FINAL").AsMoney();
        db::Query itens(database_, &t);
        itens.setSQL("select CODIGO, QTD, VL_UNIT, VL_DESC from TBL_ITENS_VENDA where CHVENDA = :doc "
                     "order by CODIGO");
        itens.ParamByName("doc").setAsInteger(venda);
        itens.Open();
        std::vector<RtLinha> linhas;
        std::vector<Money> descontos;
        for (itens.First(); !itens.Eof(); itens.Next()) {
            const Money desconto = itens.FieldByName("VL_DESC").AsMoney();
            // The value that takes part in the sharing is what the line is worth after its own
            // discount: quantity 2 at 50.00 with a discount of 10.00 counts as 90.00.
            linhas.push_back(
                {itens.FieldByName("CODIGO").AsInteger(),
                 itens.FieldByName("QTD").AsMoney().timesHalfEven(itens.FieldByName("VL_UNIT").AsMoney()) -
                     desconto});
            descontos.push_back(desconto);
        }
        // Nowhere to spread it: the discount stays on the sale.
        const auto parcelas = Rateio_Quatro_Decimais(valor, base, rtValores(linhas));
        if (!parcelas) continue;
        // Each share is added to the discount the line already has: a line with 10.00 that
        // receives 9.00 ends with 19.00. Lines whose share is zero are not written.
        for (size_t i = 0; i < linhas.size(); ++i)
            if ((*parcelas)[i] != Money())
                rtExec(database_, t, "update TBL_ITENS_VENDA set VL_DESC = :v where CODIGO = :cod",
                       {{"v", rtMoney(descontos[i] + (*parcelas)[i])}, {"cod", linhas[i].codigo}});
        // The amount now lives in the lines, so the header must give it up; left in both places,
        // it would be counted twice.
        rtExec(
            database_, t,
            "update TBL_VENDA set VL_DESC_FINAL = 0, PERC_DESC = 0, PERC_DESC_FINAL = 0 where CODIGO = :doc",
            {{"doc", venda}});
        rtReescrevePrimeira(database_, t, "TBL_ITENS_VENDA", "CHVENDA", venda);
    }
}

// ---- 2 and 3: service orders and budgets -----------------------------------------------------------

struct RotinasUnicas::Documento {
    QString tabela;   // header
    QString extra;    // the discount column beside VL_DESC
    QString pecas;    // part lines
    QString servicos; // service lines
    QString chave;    // the lines' link to the header
    // Placed as it stands after "set", so it must hold complete assignments separated by commas.
    QString zerar;    // header columns set to 0
};

// Divides the header discount between parts and services in proportion to their net values, adds
// each part to that group's own discount, and has Rateio_Substituido turn the group totals into
// line discounts. The results replace the lines' VL_DESC, whereas Rotina1 adds to it.
void RotinasUnicas::Descontos_Grupos(db::Transaction& t, const Documento& doc) {
    db::Query cab(database_, &t);
    // The alias EXTRA lets the loop read the second discount column under one name, whether it is
    // DESCONTO of TBL_OS or VL_DESC_FINAL of TBL_ORCAMENTO.
    cab.setSQL("select CODIGO, " + doc.extra +
               " as EXTRA, VL_DESC, VL_DESC_PECA, VL_DESC_SERV, VLPECA, VLSERVICO from " + doc.tabela +
               " order by CODIGO");
    cab.Open();
    const int total = cab.RecordCount();
    progresso(0, total);
    int n = 0;
    for (cab.First(); !cab.Eof(); cab.Next()) {
        progresso(++n, total);
        const int codigo = cab.FieldByName("CODIGO").AsInteger();
        const Money extra = cab.FieldByName("EXTRA").AsMoney();
        const Money vlDesc = cab.FieldByName("VL_DESC").AsMoney();
        const Money descPeca = cab.FieldByName("VL_DESC_PECA").AsMoney();
        const Money descServ = cab.FieldByName("VL_DESC_SERV").AsMoney();
        const Money vlPeca = cab.FieldByName("VLPECA").AsMoney();
        const Money vlServ = cab.FieldByName("VLSERVICO").AsMoney();
        // Documents with no discount are not skipped: they go on with both group totals at 0, and
        // their lines and header are handled like the rest.
        const bool comDesconto =
            extra > Money() || vlDesc > Money() || descPeca > Money() || descServ > Money();
        const Money liquido = (vlServ - descServ) + (vlPeca - descPeca);
        // Discounts with nothing left to take them (net value not above 0): the document stays as it is.
        if (comDesconto && liquido <= Money()) continue;
        Money gPeca, gServ;
        if (comDesconto) {
            const Money d = vlDesc + extra;
            // With parts of 300 less 20, services of 150 less 30 and a header discount of 40,
            // liquido is 400. Parts get 20 + 280/400 * 40 = 48 and services 30 + 120/400 * 40 =
            // 42, together the 90 of all three discounts. The check above ensures that liquido is
            // not 0 when it divides.
            gPeca = descPeca + (vlPeca - descPeca).dividedHalfEven(liquido).timesHalfEven(d);
            gServ = descServ + (vlServ - descServ).dividedHalfEven(liquido).timesHalfEven(d);
        }
        // The %1 is filled with the part or service table by arg() below, while :doc stays in the
        // text for rtLinhas to bind.
        const QString valorLinha =
            "select CODIGO, PRECO * QTD from %1 where " + doc.chave + " = :doc order by CODIGO";
        // PRECO and QTD have two decimals: their product is exact at four.
        const auto pecas = rtLinhas(database_, t, valorLinha.arg(doc.pecas), codigo);
        const auto servicos = rtLinhas(database_, t, valorLinha.arg(doc.servicos), codigo);
        // The lines' present VL_DESC is not read, because gPeca and gServ already include the
        // group's earlier discount. Both groups are worked out before the first write, so a
        // failure in one leaves the other unwritten too.
        const auto novasPecas = Rateio_Substituido(gPeca, vlPeca, rtValores(pecas));
        const auto novosServicos = Rateio_Substituido(gServ, vlServ, rtValores(servicos));
        // A discount with no line to take it: nothing of the document changes.
        if (!novasPecas || !novosServicos) continue;
        auto grava = [&](const QString& tabela, const std::vector<RtLinha>& linhas,
                         const std::vector<std::optional<Money>>& novos) {
            // An empty optional marks a line that keeps the discount it has.
            for (size_t i = 0; i < linhas.size(); ++i)
                if (novos[i])
                    rtExec(database_, t, "update " + tabela + " set VL_DESC = :v where CODIGO = :cod",
                           {{"v", rtMoney(*novos[i])}, {"cod", linhas[i].codigo}});
        };
        grava(doc.pecas, pecas, *novasPecas);
        grava(doc.servicos, servicos, *novosServicos);
        rtExec(database_, t, "update " + doc.tabela + " set " + doc.zerar + " where CODIGO = :doc",
               {{"doc", codigo}});
        // Both line tables get their rewrite after the header has changed; a document with only
        // parts or only services simply has no row to touch in the other one.
        rtReescrevePrimeira(database_, t, doc.servicos, doc.chave, codigo);
        rtReescrevePrimeira(database_, t, doc.pecas, doc.chave, codigo);
    }
}

void RotinasUnicas::Rotina2(db::Transaction& t) {
    rotulo("Rotina correção campos descontos da O.S !!!");
    // The strings fill Documento by position, so they must keep the order of its fields: header,
    // extra column, part lines, service lines, link, columns to clear.
    Descontos_Grupos(t, {"TBL_OS", "DESCONTO", "TBL_PECA", "TBL_SERVICO", "CHOS",
                         "DESCONTO = 0, PERC_DESC = 0, VL_DESC = 0"});
}

void RotinasUnicas::Rotina3(db::Transaction& t) {
    rotulo("Rotina correção campos descontos do orçamento !!!");
    // Budgets follow the same calculation as service orders; only the table and column names
    // differ.
    Descontos_Grupos(t, {"TBL_ORCAMENTO", "VL_DESC_FINAL", "TBL_PECA_OR", "TBL_SERVICO_OR", "CHORCAMENTO",
                         "VL_DESC_FINAL = 0, PERC_DESC = 0, VL_DESC = 0"});
}

// ---- 5: purchases -------------------------------------------------------------------------------

void RotinasUnicas::Rotina5(db::Transaction& t) {
    rotulo("Rotina correção campos descontos da Compra !!!");
    // One amount to move: the header column it comes from, the line column that receives it, and
    // the assignments that clear the header afterwards.
    struct Valor {
        const char* cabecalho;
        const char* linha;
        const char* zerar;
    };
    static const Valor valores[] = {
        {"VL_DESC_FINAL", "VL_DESC", "VL_DESC_FINAL = 0, PERC_DESC_FINAL = 0"},
        {"VALOR_FRETE", "VL_FRETE", "VALOR_FRETE = 0"},
        {"VALOR_SEGURO", "VL_SEGURO", "VALOR_SEGURO = 0"},
        {"VALOR_OUTRAS_DESP", "VL_OUTRASDESPESAS", "VALOR_OUTRAS_DESP = 0"},
    };
    db::Query compras(database_, &t);
    compras.setSQL("select CODIGO, VLSEM_DESC, VL_DESC_FINAL, VALOR_FRETE, VALOR_SEGURO, VALOR_OUTRAS_DESP "
                   "from TBL_COMPRA order by CODIGO");
    compras.Open();
    const int total = compras.RecordCount();
    progresso(0, total);
    int n = 0;
    for (compras.First(); !compras.Eof(); compras.Next()) {
        progresso(++n, total);
        const int compra = compras.FieldByName("CODIGO").AsInteger();
        // Here the base is VLSEM_DESC with no line discount taken off, and the line values are
        // likewise plain price times quantity. The same weights serve all four amounts.
        const Money base = compras.FieldByName("VLSEM_DESC").AsMoney();
        db::Query itens(database_, &t);
        itens.setSQL("select CODIGO, VL_UNIT, QTD, VL_DESC, VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS "
                     "from TBL_ITENS_COMPRA where CHCOMPRA = :doc order by CODIGO");
        itens.ParamByName("doc").setAsInteger(compra);
        itens.Open();
        std::vector<int> codigos;
        std::vector<Money> linhaValor;
        // Present values of the four line columns, keyed by column name. Each vector runs parallel
        // to codigos and linhaValor: index i is the same purchase line in all of them.
        std::map<QString, std::vector<Money>> colunas;
        for (itens.First(); !itens.Eof(); itens.Next()) {
            codigos.push_back(itens.FieldByName("CODIGO").AsInteger());
            linhaValor.push_back(
                itens.FieldByName("VL_UNIT").AsMoney().timesHalfEven(itens.FieldByName("QTD").AsMoney()));
            for (const Valor& v : valores)
                colunas[v.linha].push_back(itens.FieldByName(v.linha).AsMoney());
        }
        QStringList zerar;
        QStringList mudadas;
        for (const Valor& v : valores) {
            const Money valor = compras.FieldByName(v.cabecalho).AsMoney();
            // Amounts of zero or below are not spread and their header column is not cleared.
            if (valor <= Money()) continue;
            // Not spread (no base, no line with value): the amount stays on the purchase.
            const auto parcelas = Rateio_Quatro_Decimais(valor, base, linhaValor);
            if (!parcelas) continue;
            // Shares are added in memory first: a line with VL_FRETE 5.00 that receives 10.00 will
            // be written with 15.00.
            for (size_t i = 0; i < codigos.size(); ++i)
                colunas[v.linha][i] += (*parcelas)[i];
            // Only amounts that were really spread are noted, so the header loses exactly what the
            // lines have taken over.
            zerar << v.zerar;
            mudadas << v.linha;
        }
        // Nothing was spread, so neither the purchase nor its lines are written.
        if (zerar.isEmpty()) continue;
        // All changed columns of a line go into one update, so its triggers fire once per line and
        // not once per amount.
        for (size_t i = 0; i < codigos.size(); ++i) {
            db::Query grava(database_, &t);
            QStringList sets;
            // Each parameter bears the name of its column: with discount and freight changed, the
            // list reads "VL_DESC = :VL_DESC, VL_FRETE = :VL_FRETE".
            for (const QString& c : mudadas)
                sets << c + " = :" + c;
            grava.setSQL("update TBL_ITENS_COMPRA set " + sets.join(", ") + " where CODIGO = :cod");
            for (const QString& c : mudadas)
                grava.ParamByName(c).setAsMoney(colunas[c][i]);
            grava.ParamByName("cod").setAsInteger(codigos[i]);
            grava.ExecSQL();
        }
        rtExec(database_, t, "update TBL_COMPRA set " + zerar.join(", ") + " where CODIGO = :doc",
               {{"doc", compra}});
        rtReescrevePrimeira(database_, t, "TBL_ITENS_COMPRA", "CHCOMPRA", compra);
    }
}

// ---- 6: totals ----------------------------------------------------------------------------------

void RotinasUnicas::Rotina6(db::Transaction& t) {
    // In each group the line tables come before their header table, so the header's triggers run
    // when the lines have already been recomputed. Progress starts again from 0 for every table.
    rotulo("Rotina correção campos compras!!!");
    Reescreve(t, "TBL_ITENS_COMPRA");
    Reescreve(t, "TBL_COMPRA");
    rotulo("Rotina correção campos vendas!!!");
    Reescreve(t, "TBL_ITENS_VENDA");
    Reescreve(t, "TBL_VENDA");
    rotulo("Rotina correção campos orçamento!!!");
    Reescreve(t, "TBL_PECA_OR");
    Reescreve(t, "TBL_SERVICO_OR");
    Reescreve(t, "TBL_ORCAMENTO");
    rotulo("Rotina correção campos O.S!!!");
    Reescreve(t, "TBL_PECA");
    Reescreve(t, "TBL_SERVICO");
    Reescreve(t, "TBL_OS");
}

// ---- 7: contact kinds ---------------------------------------------------------------------------

const QStringList& RotinasUnicas::Tipos_Contato(int categoria) {
    static const std::map<int, QStringList> flags{
        {1, {"TP_CLIENTE"}},
        {2, {"TP_CLIENTE", "TP_FORNECEDOR"}},
        {3, {"TP_CLIENTE", "TP_FUNCIONARIO"}},
        {4, {"TP_CLIENTE", "TP_VENDEDOR"}},
        {5, {"TP_CLIENTE", "TP_PARCEIRO"}},
        {6, {"TP_CLIENTE", "TP_FUNCIONARIO", "TP_VENDEDOR", "TP_DIRETOR", "TP_COMPRADOR"}},
        {7, {"TP_CLIENTE", "TP_FUNCIONARIO", "TP_VENDEDOR", "TP_GERENTE", "TP_COMPRADOR"}},
        {8, {"TP_CLIENTE", "TP_REPRESENTANTE"}},
    };
    // The function returns a reference, so the empty answer also needs an object that outlives the
    // call.
    static const QStringList nenhum;
    if (categoria <= 0) return nenhum;
    // at() throws on a missing key; the two range checks leave only 1 to 8, all of which are in
    // the map, so a category added there must also move the upper limit.
    return categoria > 8 ? flags.at(1) : flags.at(categoria);
}

// Flags are only switched on: a contact of category 2 that already has TP_VENDEDOR = 'S' keeps it.
void RotinasUnicas::Rotina7(db::Transaction& t) {
    rotulo("Rotina tipo contato dos clientes !!!");
    db::Query contatos(database_, &t);
    contatos.setSQL("select CODIGO, CH_COD_CATEG from TBL_CLIENTE order by CODIGO");
    contatos.Open();
    const int total = contatos.RecordCount();
    progresso(0, total);
    int n = 0;
    for (contatos.First(); !contatos.Eof(); contatos.Next()) {
        progresso(++n, total);
        const int categoria = contatos.Fields(1).AsInteger();
        // Such categories have no flags, and an empty set list would make the update below invalid
        // SQL.
        if (categoria <= 0) continue;
        const QStringList& marcar = Tipos_Contato(categoria);
        // Category 2, for example, gives "TP_CLIENTE = 'S', TP_FORNECEDOR = 'S'".
        QStringList sets;
        for (const QString& f : marcar)
            sets << f + " = 'S'";
        rtExec(database_, t, "update TBL_CLIENTE set " + sets.join(", ") + " where CODIGO = :cod",
               {{"cod", contatos.Fields(0).AsInteger()}});
    }
}

// ---- 9: bank-slip settings ----------------------------------------------------------------------

void RotinasUnicas::Rotina9(db::Transaction& t) {
    // Gathers the separate bank-slip items of the configuration into one row of TBL_CONFBOLETO,
    // stored as the default with PADRAO 'S'.
    rotulo("rotina configura boleto");
    auto item = [](const char* nome, const QString& padrao = QString()) {
        return Modulo->Le_Config(nome, padrao);
    };
    const QString banco = item("BANCO_BOL", "0");
    if (banco == "0") return;
    // Leads from the configured bank text to the key stored in CH_BANCOBOLETO and the text stored
    // in DESCRICAO.
    static const std::map<QString, std::pair<int, QString>> bancos{
        {"59", {6, "ITAU"}},
        {"34", {1, "BANCO DO BRASIL"}},
        {"17", {5, "BRADESCO"}},
        {"105", {3, "CAIXA ECONOMICA FEDERAL"}},
    };
    // A settings row needs its bank: an unknown one leaves the old items where they are.
    const auto b = bancos.find(banco.trimmed());
    if (b == bancos.end()) return;
    // Interest and fine are kept as text in the configuration; a text that cannot be read as an
    // amount becomes 0 and does not stop the routine.
    auto valor = [&](const char* nome) { return db::Money::fromStoredText(item(nome)).value_or(Money()); };
    rtExec(database_, t,
           "insert into TBL_CONFBOLETO (CODIGO, PADRAO, COD_CEDENTE, CARTEIRA, AGENCIA, CONTACORRENTE, "
           "DIGITO_CONTACORRENTE, CONVENIO, JUROS, MULTA, INSTRUCAO1, INSTRUCAO2, INSTRUCAO3, INSTRUCAO4, "
           "INSTRUCAO5, CEDENTE, LOCAL_PAGAMENTO, ESPECIE_DOC, ACEITE, CH_BANCOBOLETO, DESCRICAO)\r"
           "values (:CODIGO, 'S', :COD_CEDENTE, :CARTEIRA, :AGENCIA, :CONTACORRENTE, :DIGITO_CONTACORRENTE, "
           ":CONVENIO, :JUROS, :MULTA, :INSTRUCAO1, :INSTRUCAO2, :INSTRUCAO3, :INSTRUCAO4, :INSTRUCAO5, "
           ":CEDENTE, :LOCAL_PAGAMENTO, :ESPECIE_DOC, :ACEITE, :CH_BANCOBOLETO, :DESCRICAO)",
           {{"CODIGO", Modulo->Gera_codigo("GEN_COD_CONFBOLETO")},
            {"COD_CEDENTE", item("NUM_CEDENTE_BOL")},
            {"CARTEIRA", item("CARTEIRA_BOL")},
            {"AGENCIA", item("AGENCIA_BOL")},
            {"CONTACORRENTE", item("CONTA_CORRENTE_BOL")},
            {"DIGITO_CONTACORRENTE", item("DV_CONTA_CORRENTE_BOL")},
            {"CONVENIO", item("CONVENIO_BOL")},
            {"JUROS", rtMoney(valor("JURO_BOL"))},
            {"MULTA", rtMoney(valor("MULTA_BOL"))},
            {"INSTRUCAO1", item("MSG_BOL_1")},
            {"INSTRUCAO2", item("MSG_BOL_2")},
            {"INSTRUCAO3", item("MSG_BOL_3")},
            {"INSTRUCAO4", item("MSG_BOL_4")},
            {"INSTRUCAO5", item("MSG_BOL_5")},
            {"CEDENTE", item("CEDENTE_BOL")},
            {"LOCAL_PAGAMENTO", item("LOCAL_PAG_BOL", "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")},
            {"ESPECIE_DOC", item("ESPECIE_DOC_BOL")},
            {"ACEITE", item("ACEITE_BOL", "N")},
            {"CH_BANCOBOLETO", b->second.first},
            {"DESCRICAO", b->second.second}});
}

// ---- 10 to 13: agenda and link rows ------------------------------------------------------------------

void RotinasUnicas::Rotina10(db::Transaction& t) {
    rotulo("rotina converte tabela agrevisao para agenda");
    // One statement converts the whole table, so no progress is reported. The left join keeps rows
    // without a vehicle; where there is one, the client comes from the vehicle and not from the
    // row. Links of 0 or null become null, a filled DATA_RETORNO marks the entry as done, and
    // DATA_RETORNAR supplies both the start and the alarm date.
    rtExec(
        database_, t,
        "insert into TBL_AGENDA (COD_AGENDA, REALIZADO, ALARME, ALARME_TEMPOANTES, CH_COD_USUARIO, "
        "DT_CADASTRO, TIPO, DT_INICIO, DT_ALARME, ORIGEM, CHORIGEM, CHVEICULO, CH_COD_CLIENTE, DESCRICAO, "
        "ASSUNTO)\r"
        "select gen_id(GEN_COD_AGENDA, 1), iif(R.DATA_RETORNO is null, 'N', 'S'), 'S', '15 minutos antes', "
        "iif(R.CHUSUARIO > 0, R.CHUSUARIO, null), R.DATA_ABERTURA, 'Memorando', R.DATA_RETORNAR, "
        "R.DATA_RETORNAR, 2, R.CH_COD_OS, iif(R.CHVEICULO > 0, R.CHVEICULO, null), "
        "iif(R.CHVEICULO > 0, V.CHCLIENTE, iif(R.CH_COD_CLIENTE > 0, R.CH_COD_CLIENTE, null)), "
        "R.DESCRICAO, R.DESCRICAO\r"
        "from TBL_AGREVISAO R left join TBL_VEICULO V on V.CODIGO = R.CHVEICULO\r"
        "order by R.CODIGO");
}

void RotinasUnicas::Rotina11(db::Transaction& t) {
    rotulo("rotina mecanicos serviços nova tabela");
    // Creates one link row for each service that has a mechanic, copying its total and commission
    // rate; the test > 0 leaves out both null and 0. TBL_SERVICO itself is not changed.
    rtExec(database_, t,
           "insert into TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, VL_SERVICO, PERC_COMISSAO)\r"
           "select gen_id(GEN_COD_SERVFUNC, 1), CODIGO, CHMECANICO, VLTOTAL, PERC_COMISSAO\r"
           "from TBL_SERVICO where CHMECANICO > 0 order by CODIGO");
}

void RotinasUnicas::Rotina12(db::Transaction& t) {
    rotulo("rotina vendedores os e vendas");
    // The link rows take over the order's product and service totals, while both commission rates
    // start at 0.
    rtExec(database_, t,
           "insert into TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, PERC_COMISSAO_SERV, "
           "VLTOTAL_PROD, VLTOTAL_SERV)\r"
           "select gen_id(GEN_COD_VENDEDORES_OS, 1), CODIGO, CHVENDEDOR, 0, 0, VLTOTAL_PROD, VLTOTAL_SERV\r"
           "from TBL_OS where CHVENDEDOR > 0 order by CODIGO");
    // A sale with a null TIPO_SAIDA counts as 'V' and is included. Without the coalesce, comparing
    // null with 'D' would yield unknown and drop it.
    rtExec(database_, t,
           "insert into TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO, VL_TOTAL)\r"
           "select gen_id(GEN_COD_VENDEDORES_VENDA, 1), CODIGO, CH_COD_VENDEDOR, 0, VLTOTAL\r"
           "from TBL_VENDA where CH_COD_VENDEDOR > 0 and coalesce(TIPO_SAIDA, 'V') <> 'D' order by CODIGO");
}

void RotinasUnicas::Rotina13(db::Transaction& t) {
    rotulo("rotina configura boleto - CORRECAO");
    // The settings row with the lowest key is used, which can be the one Rotina9 inserted earlier
    // in the list.
    db::Query primeira(database_, &t);
    primeira.setSQL("select first 1 CODIGO from TBL_CONFBOLETO order by CODIGO");
    primeira.Open();
    const int conf = primeira.IsEmpty() ? 0 : primeira.Fields(0).AsInteger();
    // With no settings row there is nothing to link to, and the slips stay as they are.
    if (conf <= 0) return;
    // Only slips without a link are changed; those already pointing to a settings row keep it.
    rtExec(database_, t,
           "update TBL_BOLETO set CHCONFBOLETO = :conf where CHCONFBOLETO is null or CHCONFBOLETO = 0",
           {{"conf", conf}});
}
