/*
 * Checks which natures the lists of ListaNaturezas return, by kind, active, complete or for
 * transport. The helper turns each row into one "CODIGO|NUM_DESC" string, so a list can be
 * searched for a line or compared as a whole. Every call reads in a new transaction, so a nature
 * made inactive between two calls is seen by the second.
 */
#include "ListaNaturezas.h"
#include "CoreFixture.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

#include <functional>

namespace {

// The NUM_DESC column of a nature list.
QStringList codigosNaturezasLista(const std::function<void(db::Query&)>& abre) {
    // The transaction is declared first so that it outlives the query that uses it. The callback
    // has to open the query; the loop only walks its rows.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    abre(q);
    QStringList out;
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName("CODIGO").AsString() + "|" + q.FieldByName("NUM_DESC").AsString();
    return out;
}

} // namespace

class CodigosListaNaturezasTest : public CoreTest {};

TEST_F(CodigosListaNaturezasTest, ADeactivatedNatureLeavesTheActiveListsButNotTheFullOne) {
    const QString venda = scalar("select CODIGO from TBL_NATUREZA_OP where CFOP = '5102'").toString();
    const QString linha =
        venda + "|5102 - " + scalar("select DESCRICAO from TBL_NATUREZA_OP where CFOP = '5102'").toString();
    auto tipoSDE = [](db::Query& q) { ListaNaturezas::AbreTipo(q, ListaNaturezas::SaidaDentroEstado); };
    const QStringList antes = codigosNaturezasLista(tipoSDE);
    EXPECT_TRUE(antes.contains(linha));
    // The count on the right ignores ATIVO, so the two agree only while every SDE nature is
    // active.
    EXPECT_EQ(antes.size(), scalar("select count(*) from TBL_NATUREZA_OP where TIPO = 'SDE'").toInt());
    EXPECT_TRUE(codigosNaturezasLista(ListaNaturezas::AbreAtivas).contains(linha));
    // section('|', 1) takes what follows the code, so the check looks at the first digit of the
    // CFOP.
    for (const QString& l : codigosNaturezasLista([](db::Query& q) { ListaNaturezas::AbreTipo(q, "EFE"); }))
        EXPECT_TRUE(l.section('|', 1).startsWith("2")) << l.toStdString();

    exec("update TBL_NATUREZA_OP set ATIVO = 'I' where CFOP = '5102'");
    EXPECT_FALSE(codigosNaturezasLista(tipoSDE).contains(linha));
    EXPECT_EQ(codigosNaturezasLista(tipoSDE).size(), antes.size() - 1);
    EXPECT_FALSE(codigosNaturezasLista(ListaNaturezas::AbreAtivas).contains(linha));
    const QStringList todas = codigosNaturezasLista(ListaNaturezas::AbreTodas);
    EXPECT_TRUE(todas.contains(linha));
    EXPECT_EQ(todas.size(), scalar("select count(*) from TBL_NATUREZA_OP").toInt());
}

TEST_F(CodigosListaNaturezasTest, TheTransportListHoldsExactlyTheActiveTransportNatures) {
    exec("update TBL_NATUREZA_OP set ATIVO = 'I' where CFOP in ('5353', '5102')");
    const QStringList esperado =
        rows("select CODIGO || '|' || CFOP || ' - ' || DESCRICAO from TBL_NATUREZA_OP where ATIVO = 'A' and "
             "(CFOP between '5350' and '5357' or CFOP between '6350' and '6357' or CFOP = '7358') "
             "order by CFOP");
    // Without this minimum, two empty lists would pass the comparison below.
    ASSERT_GE(esperado.size(), 10);
    const QStringList lista = codigosNaturezasLista(ListaNaturezas::AbreTransporte);
    EXPECT_EQ(lista, esperado);
    for (const QString& l : lista)
        EXPECT_FALSE(l.contains("|5353 - "));
    // Two ranges of 8 codes and the single 7358 make 8 + 8 + 1 = 17; the inactive 5353 still
    // counts here, as this is the set of codes and not of active rows.
    EXPECT_EQ(ListaNaturezas::CfopsTransporte().size(), 17);
}
