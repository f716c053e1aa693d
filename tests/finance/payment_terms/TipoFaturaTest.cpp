/*
 * Takes the invoice type list through an insertion in its modal editor and a refused deletion.
 * Type 2 is tied to a movement beforehand, so the database itself blocks its removal, while the
 * new type takes key 3 and may lack a short name.
 */
#include "CadTipoFaturaU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FinanceFixture.h"
#include "LtTipoFaturaU.h"

#include <QLabel>

namespace {

class TipoFaturaTest : public FinanceTest {};

} // namespace

TEST_F(TipoFaturaTest, EmptyShortNameSavesAndAUsedTypeIsRefusedByTheDatabase) {
    exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
         "VALUES (1, 'ANTONIO', 'ANTONIO', 1, 'F')");
    // The movement points to customer 1 and to type 2, so the customer has to be there first.
    exec(
        "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, VALOR_TOTAL) "
        "VALUES (1, 'C', 1, 2, 10)");
    TFLtTipoFatura* lista = openList<TFLtTipoFatura>();
    EXPECT_EQ(lista->windowTitle(), "Tipos de Faturas");
    EXPECT_FALSE(lista->hasFilterToolbar());
    EXPECT_EQ(lista->qryPrincipal.RecordCount(), 2);

    // Copied out of the editor, which is gone when the text is compared.
    QString nota;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadTipoFatura>(w);
        ASSERT_NE(e, nullptr);
        nota = e->lbObs->text();
        prompter.expect("O campo \"DESCRICAO\" é de preenchimento obrigatório!");
        // The empty description stops this first save; the same shortcut works once a name is
        // typed.
        ctrl(e, Qt::Key_S);
        QTest::keyClicks(e->edDescricao, "boleto");
        ctrl(e, Qt::Key_S);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(nota, "Obs: Descrição Abreviada para Relatórios.\nEx: Nota Fiscal de Serviços  - N.F. Serv");
    // Nothing after the last bar means that FATURA_ABRV came back empty.
    EXPECT_EQ(rows("select COD_TIPO_FATURA, DESCRICAO, FATURA_ABRV from TBL_TIPO_FATURA where "
                   "COD_TIPO_FATURA = 3"),
              QStringList{"3|BOLETO|"});
    EXPECT_EQ(lista->qryPrincipal.FieldByName("COD_TIPO_FATURA").AsInteger(), 3) << "stands on the new row";
    EXPECT_EQ(count("TBL_HIST_CADASTRO", "CODIGO_TELA = 47"), 0) << "no change history";

    ASSERT_TRUE(lista->qryPrincipal.Locate("COD_TIPO_FATURA", 2));
    prompter.expect("Tem certeza que deseja excluir?", "Sim")
        .expect("Não é possível excluir este registro pois ele está vinculado a outros lançamentos no "
                "Banco de Dados.");
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_TIPO_FATURA", "COD_TIPO_FATURA = 2"), 1);
    delete lista;
}
