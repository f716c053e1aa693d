/*
 * Decides the state of a title and everything the list and the report derive from it. classifica
 * works on loaded values and condicao expresses the same rules in SQL, so a change to one needs
 * the same change in the other. TotaisCheque adds values up under the states classifica returns,
 * and ChequeRelatorioSql::monta uses condicao to build the report's statement, keeping its
 * parameters beside it until applyTo binds them.
 */
#include "SituacaoCheque.h"

#include "FormatoFinanceiro.h"
#include "Query.h"
#include "RotinasU.h"

#include <stdexcept>

namespace SituacaoCheque {

// The order of the tests is the precedence: settled, returned, passed on, pre-dated. "OK" with
// semFundo "S" is still settled, and "AB" with status "RP" and semFundo "S" is returned. "AB" with
// status "PD" is pre-dated; a title that fits nothing yields an empty string.
QString classifica(const QString& situacao, const QString& status, const QString& semFundo) {
    const QString& s = situacao;
    const QString& st = status;
    if (s == Baixado) return Baixado;
    if (s == SemFundo || semFundo == "S") return SemFundo;
    if (s == Repassado || st == Repassado) return Repassado;
    if (s == PreDatado || (s == "AB" && st == PreDatado)) return PreDatado;
    return {};
}

// Each branch excludes the states that classifica tests earlier, so a title satisfies only one of
// the conditions. COALESCE is needed because comparing a null gives unknown, and NOT of unknown
// would still drop the row.
QString condicao(const QString& codigo, const QString& alias) {
    const QString s = "COALESCE(" + alias + ".SITUACAO,'')";
    const QString st = "COALESCE(" + alias + ".STATUS,'')";
    const QString sf = "COALESCE(" + alias + ".SEMFUNDO,'')";
    const QString ok = s + "='OK'";
    const QString semFundo = "(" + s + "='SF' OR " + sf + "='S')";
    const QString repassado = "(" + s + "='RP' OR " + st + "='RP')";
    const QString preDatado = "(" + s + "='PD' OR (" + s + "='AB' AND " + st + "='PD'))";
    if (codigo == Baixado) return ok;
    if (codigo == SemFundo) return "(" + s + "<>'OK' AND " + semFundo + ")";
    if (codigo == Repassado) return "(" + s + "<>'OK' AND NOT " + semFundo + " AND " + repassado + ")";
    // No test against 'OK' is needed: preDatado already requires SITUACAO to be 'PD' or 'AB'.
    if (codigo == PreDatado) return "(" + preDatado + " AND NOT " + semFundo + " AND NOT " + repassado + ")";
    // An empty code selects the titles for which classifica returns an empty state.
    if (codigo.isEmpty())
        return "(" + s + "<>'OK' AND NOT " + semFundo + " AND NOT " + repassado + " AND NOT " + preDatado +
               ")";
    throw std::invalid_argument("unknown title state: " + codigo.toStdString());
}

// Yields 'PO' when the title is in 'PO', or is in 'DP' and its latest history entry other than
// 'DP' is 'PO'; otherwise 'PD'. A history of PD, PO, DP gives 'PO', while PD, DP or no history
// gives 'PD'. The subquery refers to TBL_CHEQUE by name, so the enclosing statement must use that
// table without an alias.
QString statusReaberto() {
    return "iif(STATUS = 'PO' or (STATUS = 'DP' and (select first 1 H.STATUS from TBL_CHEQUE_HIST H\n"
           "  where H.CHCHEQUE = TBL_CHEQUE.CODIGO and H.STATUS <> 'DP' order by H.CODIGO desc) = 'PO'),\n"
           "  'PO', 'PD')";
}

// A null key leaves just the label. Codes above zero that are not listed, such as 5, give an empty
// text, unlike zero and below.
QString origemLista(int origem, const QVariant& chOrigem, const QString& termoProfissional) {
    const QString ch = chOrigem.isNull() ? QString() : chOrigem.toString();
    if (origem <= 0) return "Sem Origem";
    switch (origem) {
    case 1:
        return "O.S. " + ch;
    case 2:
        return "O.S. Agrupada";
    case 3:
        return "Compra " + ch;
    case 4:
        return "Venda " + ch;
    case 7:
        return "Devolução mercadoria / Entrada " + ch;
    case 8:
        return "Comissão " + termoProfissional + " " + ch;
    case 9:
        return "Comissão de Vendedores " + ch;
    case 10:
        return "Iten Borderô " + ch;
    case 11:
    case 12:
        return "Itens Fatura Contrato " + ch;
    case 13:
        return "Item Bordero (Forma pagamento) " + ch;
    default:
        return {};
    }
}

// A movement takes precedence over the document: origin 4 with key 57 and movement 12 reads
// "Movimento 12", and with a null or zero movement "Venda 57". The empty professional term has no
// effect, since only origin 8 uses it.
QString origemRelatorio(int origem, const QVariant& chOrigem, const QVariant& chMovimento) {
    if (!chMovimento.isNull() && chMovimento.toLongLong() > 0) return "Movimento " + chMovimento.toString();
    // Orders, purchases and sales read as in the list; any other document is not named.
    if (origem >= 1 && origem <= 4) return origemLista(origem, chOrigem, QString());
    return "Sem Origem";
}

} // namespace SituacaoCheque

// Maps a state to its slot in totais_, or to -1 when it has none; callers must test for that
// before indexing.
int TotaisCheque::indice(const QString& estado) {
    using namespace SituacaoCheque;
    if (estado == Baixado) return 0;
    if (estado == SemFundo) return 1;
    if (estado == PreDatado) return 2;
    if (estado == Repassado) return 3;
    return -1;
}

// Both amounts are rounded to two places before adding, so the total agrees with the values as
// printed: 10.004 twice gives 20.00, not 20.01.
void TotaisCheque::soma(const QString& estado, db::Money valor) {
    const int i = indice(estado);
    if (i < 0) return;
    totais_[size_t(i)] = RoundN(totais_[size_t(i)], 2) + RoundN(valor, 2);
}

db::Money TotaisCheque::total(const QString& estado) const {
    const int i = indice(estado);
    return i < 0 ? db::Money() : totais_[size_t(i)];
}

QString TotaisCheque::texto(const QString& estado) const {
    return Formato_Ponto00(total(estado));
}

namespace {

// The closing where clause lets every optional line start with "and"; it also leaves out a title
// with code 0.
const QString kSelectCheques = "select C.NOME AS CLIENTE, A.BANCO, A.DTBAIXA,\n"
                               "A.DTPREVISTA, A.NUMERO, A.SITUACAO, A.VALOR, A.CHORIGEM,\n"
                               "A.ORIGEM, A.TIPO, A.CHMOVIMENTO, A.STATUS, A.SEMFUNDO\n"
                               "from TBL_CHEQUE A\n"
                               "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = A.CHCLIENTE)\n"
                               "where A.CODIGO <> 0";

} // namespace

// A parameter is recorded only together with the line that names it, so applyTo never looks for
// one the statement lacks.
ChequeRelatorioSql ChequeRelatorioSql::monta(const Escolhas& e) {
    using namespace SituacaoCheque;
    ChequeRelatorioSql q;
    QStringList linhas{kSelectCheques};
    if (e.cliente) {
        linhas << "and C.Nome = :cliente";
        q.params << qMakePair(QStringLiteral("cliente"), QVariant(*e.cliente));
    }
    if (e.numero) {
        linhas << "and A.NUMERO = :numero";
        q.params << qMakePair(QStringLiteral("numero"), QVariant(*e.numero));
    }
    if (e.tipo == Tipo::Debito) linhas << "and A.TIPO = 'D'";
    if (e.tipo == Tipo::Credito) linhas << "and A.TIPO = 'C'";
    // Both ends of the period are included, and a title without the date in question is left out.
    // The dates are not checked here, so the caller must supply valid ones.
    auto periodo = [&](const QString& linha) {
        linhas << linha;
        q.params << qMakePair(QStringLiteral("Dt_inicial"), QVariant(e.inicio))
                 << qMakePair(QStringLiteral("Dt_Final"), QVariant(e.fim));
    };
    switch (e.situacao) {
    case Situacao::Todos:
        break;
    case Situacao::SemFundo:
        linhas << "AND " + condicao(SemFundo);
        break;
    case Situacao::PreDatados:
        linhas << "AND " + condicao(PreDatado);
        periodo("and(A.DTPREVISTA >= :Dt_inicial and A.DtPrevista <= :Dt_Final)");
        break;
    case Situacao::Repassados:
        linhas << "AND " + condicao(Repassado);
        break;
    case Situacao::Baixados:
        linhas << "AND " + condicao(Baixado);
        periodo("and(A.DTBAIXA >= :Dt_inicial and A.DtBAIXA <= :Dt_Final)");
        break;
    }
    // Any order other than number or client, including the -1 of no choice, sorts by expected
    // date. The column comes from fixed text because ORDER BY cannot take a column name as a
    // parameter.
    const QString coluna = e.ordem == Ordem::Numero    ? "A.NUMERO"
                           : e.ordem == Ordem::Cliente ? "C.NOME"
                                                       : "A.DTPREVISTA";
    linhas << "ORDER BY " + coluna + " " + (e.descendente ? "Desc" : "");
    q.sql = linhas.join('\n');
    return q;
}

// The statement must be set first, since the parameters looked up by name are those it declares.
void ChequeRelatorioSql::applyTo(db::Query& query) const {
    query.setSQL(sql);
    for (const auto& [name, value] : params)
        query.ParamByName(name).setValue(value);
}
