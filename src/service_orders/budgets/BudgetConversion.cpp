#include "BudgetConversion.h"

#include "CadOSU.h"
#include "Clock.h"
#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace {

const QString kNaoLocalizado = "Orçamento não localizado!";

// The order from the budget's header: customer, vehicle, kilometres, condition, texts and discount kind;
// a sale ("V"), as the order window makes a new order, so its NF-e finds the ICMS group.
const QString kInsereOS =
    "insert into TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, DATAIN, HORAIN, AGRUPA_SERV_MEC, CHMECANICO, KM, "
    "PAG,\n"
    "  CANCELADA, TIPO_SAIDA, CHCONDPAG, OBS, OBS_LONGA, CORTESIA, TIPO_DESC, CHUSUARIO)\n"
    "select cast(:OS as integer), CHCLIENTE, CHVEICULO, cast(:DATAIN as date), cast(:HORAIN as time),\n"
    "  cast(:AGRUPA as char(1)), cast(:MECANICO as integer), KM, 'N', 'N', 'V',\n"
    "  nullif(CHCONDPAG, 0), DESCRICAO, OBSERVACAO, CORTESIA, TIPO_DESC, cast(:USUARIO as integer)\n"
    "from TBL_ORCAMENTO where CODIGO = :COD";

const QString kPecas = "select CODIGO from TBL_PECA_OR where CHORCAMENTO = :COD order by CODIGO";
// Measures only when above 0; the quantity description and additional information stay behind.
const QString kInserePeca =
    "insert into TBL_PECA (CODIGO, CHOS, PRECO, CHPRODUTO, QTD, VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS,\n"
    "  VL_DESC, PRECO_CUSTO, COMPRIMENTO, LARGURA, ALTURA)\n"
    "select cast(:CODIGO as integer), cast(:OS as integer), PRECO, CHPRODUTO, QTD, VL_FRETE, VL_SEGURO, "
    "VL_OUTRASDESPESAS, VL_DESC,\n"
    "  PRECO_CUSTO, case when COMPRIMENTO > 0 then COMPRIMENTO end, case when LARGURA > 0 then LARGURA end,\n"
    "  case when ALTURA > 0 then ALTURA end\n"
    "from TBL_PECA_OR where CODIGO = :LINHA";

// Each service line with what its catalogue service says about commission.
const QString kServicos =
    "select L.CODIGO, coalesce(S.CHMECANICO, 0) as CHMECANICO, S.PERC_COMISSAO, S.PRECO as PRECO_CATALOGO\n"
    "from TBL_SERVICO_OR L\n"
    "left join TBL_SERVICOP S on S.CODIGO = L.CHSERVICOP\n"
    "where L.CHORCAMENTO = :COD order by L.CODIGO";
const QString kInsereServico =
    "insert into TBL_SERVICO (CODIGO, CHOS, PRECO, CHSERVICOP, QTD, VL_DESC)\n"
    "select cast(:CODIGO as integer), cast(:OS as integer), PRECO, CHSERVICOP, QTD, VL_DESC\n"
    "from TBL_SERVICO_OR where CODIGO = :LINHA";
// The base is the line's unit price; the database keeps an open row's base at the line's total.
const QString kInsereComissao =
    "insert into TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO, VL_SERVICO)\n"
    "select cast(:CODIGO as integer), CODIGO, cast(:FUNCIONARIO as integer), cast(:PERC as numeric(15,2)), "
    "PRECO\n"
    "from TBL_SERVICO where CODIGO = :CHSERVICO";

// The budget's seller, else the user's linked salesperson; only a contact that exists.
const QString kVendedor =
    "select first 1 C.CODIGO, C.PORC_COMISSAOVEND_PROD_OS, C.PORC_COMISSAOVEND_SERV_OS from (\n"
    "  select 1 as ORDEM, O.CH_COD_VENDEDOR as VENDEDOR from TBL_ORCAMENTO O\n"
    "  where O.CODIGO = :COD and coalesce(O.CH_COD_VENDEDOR, 0) <> 0\n"
    "  union all\n"
    "  select 2, U.CH_COD_VENDEDOR from TBL_USUARIO U\n"
    "  where U.CODIGO = :USUARIO and not exists (select 1 from TBL_ORCAMENTO O\n"
    "    where O.CODIGO = :COD and coalesce(O.CH_COD_VENDEDOR, 0) <> 0)\n"
    ") V join TBL_CLIENTE C on C.CODIGO = V.VENDEDOR\n"
    "order by V.ORDEM";
const QString kInsereVendedor =
    "insert into TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, PERC_COMISSAO_SERV,\n"
    "  VLTOTAL_PROD, VLTOTAL_SERV)\n"
    "select cast(:CODIGO as integer), cast(:OS as integer), cast(:VENDEDOR as integer),\n"
    "  cast(:PERC_PROD as numeric(15,2)), cast(:PERC_SERV as numeric(15,2)), VLTOTAL_PROD, VLTOTAL_SERV\n"
    "from TBL_ORCAMENTO where CODIGO = :COD";

const QString kMarca = "update TBL_ORCAMENTO set VIROU_OS = 'S', CHOS = :OS where CODIGO = :COD";

using Params = std::initializer_list<std::pair<const char*, QVariant>>;

// `q` closed and set to `sql` with its parameters.
db::Query& prepara(db::Query& q, const QString& sql, Params params) {
    q.Close();
    q.setSQL(sql);
    for (const auto& [name, value] : params)
        q.ParamByName(name).setValue(value);
    return q;
}

// Runs `sql` on `q` with its parameters; the rows it touched.
int run(db::Query& q, const QString& sql, Params params) {
    prepara(q, sql, params);
    // the order and its lines are new rows of the order editor's; the budget's mark is the budget's change
    if (sql != kMarca) q.declareWrite(db::WriteKind::Insert, TFCadOS::Spec().screen);
    q.ExecSQL();
    return q.RowsAffected();
}

// The employee and percentage of a service line's commission row (employee 0: no row). Per service the
// catalogue's employee, with its percentage when the catalogue has a price; grouped by mechanic the chosen
// employee with the catalogue's percentage.
std::pair<int, QVariant> regraMecanico(const QString& agrupa, int mecanico, db::Query& linha) {
    const db::Field& perc = linha.FieldByName("PERC_COMISSAO");
    if (agrupa == "N") {
        const int funcionario = linha.FieldByName("CHMECANICO").AsInteger();
        const bool comPerc =
            funcionario != 0 && !linha.FieldByName("PRECO_CATALOGO").IsNull() && !perc.IsNull();
        return {funcionario, comPerc ? QVariant::fromValue(RoundN(perc.AsMoney(), 2)) : QVariant()};
    }
    if (agrupa == "S") return {mecanico, perc.IsNull() ? QVariant() : QVariant::fromValue(perc.AsMoney())};
    return {0, QVariant()};
}

} // namespace

int BudgetConversion::execute(int mecanico, int usuario) {
    const QString agrupa = Modulo->Le_Config("AGRUPA_SERV_MEC", "S");
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    db::Query linhas(&Modulo->Conect, &t);
    const auto abre = [&linhas](const QString& sql, Params params) { prepara(linhas, sql, params).Open(); };
    const auto gera = [](const char* generator) { return QVariant(Modulo->Gera_codigo(generator)); };

    try {
        const int os = Modulo->Gera_codigo("COD_OS");
        const QVariant chMecanico = agrupa == "S" && mecanico > 0 ? QVariant(mecanico) : QVariant();
        if (run(q, kInsereOS,
                {{"OS", os},
                 {"DATAIN", os::Clock::today()},
                 {"HORAIN", os::Clock::now().time()},
                 {"AGRUPA", agrupa},
                 {"MECANICO", chMecanico},
                 {"USUARIO", usuario},
                 {"COD", codOrcamento_}}) == 0) {
            t.Rollback();
            Mensagem(kNaoLocalizado, MessageKind::Informacao);
            db::Abort();
        }

        for (abre(kPecas, {{"COD", codOrcamento_}}); !linhas.Eof(); linhas.Next())
            run(q, kInserePeca,
                {{"CODIGO", gera("COD_PECA_OS")},
                 {"OS", os},
                 {"LINHA", linhas.FieldByName("CODIGO").Value()}});

        for (abre(kServicos, {{"COD", codOrcamento_}}); !linhas.Eof(); linhas.Next()) {
            const QVariant servico = gera("COD_SERV_OS");
            run(q, kInsereServico,
                {{"CODIGO", servico}, {"OS", os}, {"LINHA", linhas.FieldByName("CODIGO").Value()}});
            const auto [funcionario, perc] = regraMecanico(agrupa, mecanico, linhas);
            if (funcionario < 1) continue;
            run(q, kInsereComissao,
                {{"CODIGO", gera("GEN_COD_SERVFUNC")},
                 {"FUNCIONARIO", funcionario},
                 {"PERC", perc},
                 {"CHSERVICO", servico}});
        }

        abre(kVendedor, {{"COD", codOrcamento_}, {"USUARIO", usuario}});
        if (!linhas.IsEmpty())
            run(q, kInsereVendedor,
                {{"CODIGO", gera("GEN_COD_VENDEDORES_OS")},
                 {"OS", os},
                 {"VENDEDOR", linhas.FieldByName("CODIGO").Value()},
                 {"PERC_PROD", linhas.FieldByName("PORC_COMISSAOVEND_PROD_OS").Value()},
                 {"PERC_SERV", linhas.FieldByName("PORC_COMISSAOVEND_SERV_OS").Value()},
                 {"COD", codOrcamento_}});

        run(q, kMarca, {{"OS", os}, {"COD", codOrcamento_}});
        t.Commit();
        return os;
    } catch (...) {
        if (t.InTransaction()) t.Rollback();
        throw;
    }
}
