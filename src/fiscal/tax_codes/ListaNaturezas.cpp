/*
 * Puts together the CFOP list statement from a fixed select, a where clause and a fixed order, on
 * a query that the caller owns. The variants differ only in the clause they hand to
 * montaNaturezas, which closes the query before it replaces the SQL.
 */
#include "ListaNaturezas.h"

#include "Query.h"

namespace {

const char* const kNaturezasSelect =
    "select CODIGO, CFOP || ' - ' || DESCRICAO as NUM_DESC\nfrom TBL_NATUREZA_OP\n";
const char* const kNaturezasOrdem = "order by CFOP";

// The order clause is appended directly to `where`, so a clause must end in a line break; an empty
// one lists every nature.
void montaNaturezas(db::Query& q, const QString& where) {
    q.Close();
    q.setSQL(QString::fromLatin1(kNaturezasSelect) + where + QString::fromLatin1(kNaturezasOrdem));
}

} // namespace

namespace ListaNaturezas {

const QStringList& CfopsTransporte() {
    static const QStringList cfops = {"5350", "5351", "5352", "5353", "5354", "5355", "5356", "5357", "6350",
                                      "6351", "6352", "6353", "6354", "6355", "6356", "6357", "7358"};
    return cfops;
}

void PreparaTipo(db::Query& q, const QString& tipo) {
    montaNaturezas(q, "where TIPO = :TIPO AND ATIVO = 'A'\n");
    // Set after the SQL, which is what brings the TIPO parameter into being.
    q.ParamByName("TIPO").setValue(tipo);
}

void AbreTipo(db::Query& q, const QString& tipo) {
    PreparaTipo(q, tipo);
    q.Open();
}

void AbreAtivas(db::Query& q) {
    montaNaturezas(q, "where ATIVO = 'A'\n");
    q.Open();
}

void AbreTodas(db::Query& q) {
    montaNaturezas(q, QString());
    q.Open();
}

void AbreTransporte(db::Query& q) {
    // The codes are the program's own constants, never typed text.
    montaNaturezas(q, "where ATIVO = 'A' AND CFOP IN ('" + CfopsTransporte().join("', '") + "')\n");
    q.Open();
}

} // namespace ListaNaturezas
