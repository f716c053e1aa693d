#include "ViewerWrites.h"
#include "CoreFixture.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Query.h"

// The viewers' list decides what a viewer's write may touch: its table and, for a one-column entry, that
// column alone. Any other statement on its transaction is refused, and the whole of the work rolled back.
TEST_F(CoreTest, AViewersWriteTouchesOnlyWhatItsEntryNames) {
    const QString coluna = "insert into TBL_GRID_COLUNAS (CODIGO, N_TELA, COD_USUARIO, HABILITADO, CAMPO) "
                           "values (901, 5, 1, 'S', 'NOME')";
    const struct {
        ViewerWrite write;
        const char* sql;
        bool passes;
    } casos[] = {
        {ViewerWrite::SlipPrinted, "update TBL_BOLETO set DATA_IMPRESSAO = current_date where CODIGO = -1",
         true},
        {ViewerWrite::SlipPrinted,
         "update TBL_BOLETO set DATA_IMPRESSAO = current_date, CANCELADO = 'S' "
         "where CODIGO = -1",
         false},
        {ViewerWrite::SlipPrinted, "delete from TBL_BOLETO where CODIGO = -1", false},
        {ViewerWrite::PrintCount, "update TBL_BOLETO set DATA_IMPRESSAO = current_date where CODIGO = -1",
         false},
        {ViewerWrite::PrintCount, "update TBL_OS set QTD_IMPRESSAO = 1 where CODIGO = -1", true},
        {ViewerWrite::ListSettings, "delete from TBL_GRID_COLUNAS where N_TELA = -1", true},
        {ViewerWrite::ListSettings, "delete from TBL_OS where CODIGO = -1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        bool recusada = false;
        try {
            writeAsViewer(c.write, [&](db::Transaction& t) {
                db::Query q(&Modulo->Conect, &t);
                q.setSQL(c.sql);
                q.ExecSQL();
            });
        } catch (const db::DbError&) {
            recusada = true;
        }
        EXPECT_EQ(recusada, !c.passes);
    }
    // a permitted row written before a refused statement goes with it
    EXPECT_THROW(writeAsViewer(ViewerWrite::ListSettings,
                               [&](db::Transaction& t) {
                                   db::Query q(&Modulo->Conect, &t);
                                   q.setSQL(coluna);
                                   q.ExecSQL();
                                   q.setSQL("update TBL_OS set QTD_IMPRESSAO = 1 where CODIGO = -1");
                                   q.ExecSQL();
                               }),
                 db::DbError);
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRID_COLUNAS WHERE CODIGO = 901"), QStringList());
}
