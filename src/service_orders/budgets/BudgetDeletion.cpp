/*
 * Deletes a budget in two steps that share the table list kLinhas. confirm checks the user's group
 * and asks about existing lines, and execute then deletes in one transaction without asking again,
 * so the caller must run confirm first.
 */
#include "BudgetDeletion.h"

#include "AllOrNothing.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

namespace {

const QString kPecasBudgetDeletion =
    "Para excluir o registro é necessário excluir as peças, deseja continuar com a exclusão?";
const QString kServicosBudgetDeletion =
    "Para excluir o registro é necessário excluir os serviços, deseja continuar com a exclusão?";
const QString kNaoExiste = "Este Orçamento não existe mais no Banco de Dados.";

// The line tables of a budget, each with the question asked before its lines go.
const struct {
    const char* tabela;
    // A reference, so the question strings must stay defined above this array.
    const QString& pergunta;
} kLinhas[] = {{"TBL_PECA_OR", kPecasBudgetDeletion}, {"TBL_SERVICO_OR", kServicosBudgetDeletion}};

} // namespace

// The SQL passed in must contain :COD, which is bound here.
std::unique_ptr<db::Query> BudgetDeletion::comando(db::Transaction& t, const QString& sql) const {
    auto q = std::make_unique<db::Query>(&Modulo->Conect, &t);
    q->setSQL(sql);
    q->ParamByName("COD").setAsInteger(codigo_);
    return q;
}

bool BudgetDeletion::confirm() {
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) return false;
    db::Transaction t(&Modulo->Conect);
    for (const auto& l : kLinhas) {
        auto conta = comando(t, QString("select count(*) from %1 where CHORCAMENTO = :COD").arg(l.tabela));
        conta->Open();
        // With no parts and three services, just the services question appears.
        if (conta->Fields(0).AsInteger() > 0 && Confirma(l.pergunta) != Answer::Sim) return false;
    }
    return true;
}

void BudgetDeletion::execute() {
    allOrNothing(&Modulo->Conect, [this](db::Transaction& t) {
        // Lines go before the budget they point to through CHORCAMENTO.
        for (const auto& l : kLinhas)
            comando(t, QString("delete from %1 where CHORCAMENTO = :COD").arg(l.tabela))->ExecSQL();
        auto orcamento = comando(t, "delete from TBL_ORCAMENTO where CODIGO = :COD");
        orcamento->ExecSQL();
        // No row touched means the budget was already gone; the abort leaves the lambda so that
        // allOrNothing undoes the line deletes.
        if (orcamento->RowsAffected() == 0) {
            Mensagem(kNaoExiste, MessageKind::Alerta);
            db::Abort();
        }
    });
}
