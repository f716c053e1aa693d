/*
 * Runs the numbered one-time routines on rows shaped as older versions left them and checks what
 * they write. A row in TBL_SCRIPS_EXECROTINAS marks a routine as done, so a test deletes marks to
 * make routines due, prepares data, starts a run and then compares the tables and the marks. Runs
 * go through the routines' own window, through the main window's start or straight through
 * RotinasUnicas::Executa. The data must be in place before the run, because a routine that has
 * left its mark is not run again.
 */
#include "RtAntigoFixture.h"

#include "ExecRotinasU.h"
#include "RegistraUsuariosU.h"
#include "RotinasUnicasU.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>

// A database of the older kind: the routines' rows gone (all or those a test names) and old rows
// written with the triggers that would fill them switched off. Contact 9001 (category 1) owns
// vehicle 9001 and is also mechanic and seller; product 9001 and service 9001 are the lines' items.
class RtRotinasTest : public RtAntigoTest {
protected:
    void SetUp() override {
        RtAntigoTest::SetUp();
        Registra_Usuarios();
        // The contact goes in first because the vehicle names it in CHCLIENTE, and the documents
        // of the tests name both.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9001, 'ANA', "
             "'ANA', 1)");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (9001, 'ABC1234', 9001)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', "
             "1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (9001, 'TROCA', "
             "'T-1', 'A', 10)");
        // Columns the older versions left empty.
        exec("ALTER TABLE TBL_AGREVISAO ALTER CHVEICULO DROP NOT NULL");
        // With NOT NULL in force the slip that has no settings could not be inserted; the
        // statement above does the same for the revision without a vehicle.
        exec("ALTER TABLE TBL_BOLETO ALTER CHCONFBOLETO DROP NOT NULL");
    }

    // The rows of these routines removed (all without a list).
    void apagaMarcas(const QList<int>& rotinas = {}) {
        if (rotinas.isEmpty()) {
            exec("DELETE FROM TBL_SCRIPS_EXECROTINAS");
            return;
        }
        for (int r : rotinas)
            exec(QString("DELETE FROM TBL_SCRIPS_EXECROTINAS WHERE CODIGO = %1").arg(r));
    }
    // Columns are joined with "|", so a caller can pick one routine by the start of its text, as
    // with "^7\|".
    QStringList marcas() {
        return rows("SELECT CODIGO, DESCRICAO, DATA, GERADO FROM TBL_SCRIPS_EXECROTINAS ORDER BY CODIGO");
    }
    // LIST promises no order of its own, so the inner SELECT sorts the codes before they are
    // joined into one text such as "1,2,3".
    QString marcasCodigos() {
        return rows("SELECT LIST(CODIGO, ',') FROM (SELECT CODIGO FROM TBL_SCRIPS_EXECROTINAS ORDER BY "
                    "CODIGO)")
            .join("");
    }

    // The main window started with the login: it says the routines come and opens their window, whose
    // button is clicked.
    void startRunningRoutines(TFPrincipal* w) {
        // The message and the dialogs appear while start(w) is running, so the expected text and
        // the script must both be in place before that call.
        prompter.expect("Será executado agora algumas rotinas podendo levar vários minutos e até horas");
        ModalScript script;
        // The steps answer the dialogs in the order they open: first the login, then the routines'
        // window. An ASSERT that fails inside the lambda leaves just the lambda, not the test.
        script.then(logsIn("ADMINISTRADOR", "TORVE")).then([&](QDialog* d) {
            auto* f = qobject_cast<TFExecRotinas*>(d);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->parentWidget(), w);
            QTest::mouseClick(f->bt_exec_rot, Qt::LeftButton);
            // mouseClick delivers its events before it returns, so the outcome of the run can be
            // asked for right after it.
            EXPECT_TRUE(f->Rotinas_Ok());
        });
        start(w);
    }

    // The window shown, its button clicked; it closes by itself at the end.
    void executa() {
        // With free-on-close set, closing the window also deletes it, so f must not be used after
        // the click; the QPointer turns null on deletion and can still be asked.
        auto* f = createForm<TFExecRotinas>(nullptr);
        QPointer<TFExecRotinas> janela(f);
        f->setFreeOnClose(true);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        // Without this button the title bar offers no way to close the window in the middle of a
        // run.
        EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
        QTest::mouseClick(f->bt_exec_rot, Qt::LeftButton);
        // A deletion asked for with deleteLater waits for the event loop. Sending the
        // DeferredDelete events here carries it out before the check below, which accepts a window
        // that is gone as well as one that is merely hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!janela || !janela->isVisible()) << "the window stayed open";
    }
};

// Covers sales, orders, budgets and purchases in one run. A discount or freight held on the
// document is split over its lines in proportion to their value and then cleared on the document;
// where the document's base is 0, lines and document keep what they had.
TEST_F(RtRotinasTest, OldDocumentsHaveTheirDiscountsAndCostsSpreadOverTheLines) {
    apagaMarcas({1, 2, 3, 5});
    // Each table the lambda writes to is in this list, so the totals and discounts stay exactly as
    // inserted, including those that do not agree with their lines.
    antigo(
        {"TBL_VENDA", "TBL_ITENS_VENDA", "TBL_OS", "TBL_PECA", "TBL_SERVICO", "TBL_ORCAMENTO", "TBL_PECA_OR",
         "TBL_SERVICO_OR", "TBL_COMPRA", "TBL_ITENS_COMPRA"},
        [&] {
            // Sales: 10.00 over 50, 30 and 20; 4.00 on a single line without value; a base of 0.
            const char* venda = "INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
                                "CHCONDPAG, VLSEM_DESC, VL_DESC, VL_DESC_FINAL, PERC_DESC_FINAL) VALUES "
                                "(%1, '2010-01-04', '2010-01-04', 9001, 1, 1, %2)";
            // The four values are VLSEM_DESC, VL_DESC, VL_DESC_FINAL and PERC_DESC_FINAL. In sale
            // 1 the base is 100 and the final discount 10, so the lines of 50, 30 and 20 get 5, 3
            // and 2.
            exec(QString(venda).arg(1).arg("100, 0, 10, 10"));
            exec(QString(venda).arg(2).arg("40, 0, 4, 10"));
            exec(QString(venda).arg(3).arg("0, 0, 5, 0"));
            const char* item =
                "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC) "
                "VALUES (%1, %2, 9001, 1, %3, 0)";
            // The first digit of a line's code is its sale and the second its place there: 12 is
            // the second line of sale 1. Orders and purchases below are numbered the same way.
            exec(QString(item).arg(11).arg(1).arg(50));
            exec(QString(item).arg(12).arg(1).arg(30));
            exec(QString(item).arg(13).arg(1).arg(20));
            // This line is worth 0 although sale 2 has a base of 40. Being the sale's sole line,
            // it must still receive the whole 4.
            exec(QString(item).arg(21).arg(2).arg(0));
            exec(QString(item).arg(31).arg(3).arg(0));
            // Orders: 1 without any discount (a stray line discount and percentage), 2 with 20.00.
            const char* os = "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, "
                             "DESCONTO, VL_DESC, PERC_DESC, VL_DESC_PECA, VL_DESC_SERV, VLPECA, VLSERVICO) "
                             "VALUES (%1, 9001, 9001, 1, 'N', 'N', %2)";
            // DESCONTO is 0 but PERC_DESC is 5, and part 11 carries a discount of 1.5. Both
            // leftovers must end at 0, which leaves the total at the full 50.
            exec(QString(os).arg(1).arg("0, 0, 5, 0, 0, 50, 0"));
            // The discount of 20 over 100 of parts and 100 of services is 10%. Part 21 (2 x 30)
            // gets 6, part 22 (1 x 40) gets 4 and the service gets 10.
            exec(QString(os).arg(2).arg("20, 0, 10, 0, 0, 100, 100"));
            const char* peca = "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, VL_DESC) VALUES "
                               "(%1, %2, 9001, %3)";
            exec(QString(peca).arg(11).arg(1).arg("1, 50, 1.5"));
            exec(QString(peca).arg(21).arg(2).arg("2, 30, 0"));
            exec(QString(peca).arg(22).arg(2).arg("1, 40, 0"));
            exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (21, 2, "
                 "9001, 1, "
                 "100, 0)");
            // A budget: 30.00 final discount over three parts of 30.00.
            exec("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, VL_DESC, "
                 "VL_DESC_FINAL, PERC_DESC, VL_DESC_PECA, VL_DESC_SERV, VLPECA, VLSERVICO) VALUES (1, "
                 "'2010-01-04', 9001, 9001, 1, 0, 30, 0, 0, 0, 90, 0)");
            for (int i = 1; i <= 3; ++i)
                exec(QString("INSERT INTO TBL_PECA_OR (CODIGO, CHORCAMENTO, CHPRODUTO, QTD, PRECO, VL_DESC) "
                             "VALUES (%1, 1, 9001, 1, 30, 0)")
                         .arg(i));
            // Purchases: freight without base; a discount and freight over 50, 30 and 20.
            const char* compra = "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, "
                                 "CHCONDPAG, VLSEM_DESC, VL_DESC_FINAL, VALOR_FRETE, VALOR_SEGURO, "
                                 "VALOR_OUTRAS_DESP) VALUES (%1, 'C', 9001, 1, %2)";
            // The purchase has a base of 0 although its line costs 10, so it is the base on the
            // purchase that decides whether the freight of 15 can be spread.
            exec(QString(compra).arg(1).arg("0, 0, 15, 0, 0"));
            // Discount 10 and freight 7 over a base of 100: the line of 50 gets 5 and 3.5, the
            // line of 30 gets 3 and 2.1, the line of 20 gets 2 and 1.4.
            exec(QString(compra).arg(2).arg("100, 10, 7, 0, 0"));
            const char* itemCompra =
                "INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, "
                "VL_DESC, VL_FRETE) VALUES (%1, %2, 9001, 1, %3, 0, 0)";
            exec(QString(itemCompra).arg(11).arg(1).arg(10));
            exec(QString(itemCompra).arg(21).arg(2).arg(50));
            exec(QString(itemCompra).arg(22).arg(2).arg(30));
            exec(QString(itemCompra).arg(23).arg(2).arg(20));
        });

    executa();

    // This is the full set of eleven marks; the numbering has no 4 and no 8. The codes not deleted
    // above were there before the run.
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9,10,11,12,13");
    EXPECT_EQ(rows("SELECT CODIGO, VL_DESC FROM TBL_ITENS_VENDA ORDER BY CODIGO"),
              (QStringList{"11|5", "12|3", "13|2", "21|4", "31|0"}));
    // Spread: the final discount is now the lines'; not spread (no base): it stays on the sale.
    EXPECT_EQ(rows("SELECT CODIGO, VL_DESC_FINAL, PERC_DESC_FINAL, VL_DESC FROM TBL_VENDA ORDER BY CODIGO"),
              (QStringList{"1|0|0|10", "2|0|0|4", "3|5|0|0"}));
    // The total follows the line discounts: 100 less 5, 3 and 2.
    EXPECT_EQ(scalar("SELECT VLTOTAL FROM TBL_VENDA WHERE CODIGO = 1").toString(), "90");

    EXPECT_EQ(rows("SELECT CODIGO, VL_DESC FROM TBL_PECA ORDER BY CODIGO"),
              (QStringList{"11|0", "21|6", "22|4"}));
    EXPECT_EQ(rows("SELECT CODIGO, VL_DESC FROM TBL_SERVICO ORDER BY CODIGO"), QStringList{"21|10"});
    // Order 2 has its 20 moved out of DESCONTO and split into 10 for parts and 10 for services, so
    // 200 becomes 180.
    EXPECT_EQ(
        rows("SELECT CODIGO, DESCONTO, VL_DESC, PERC_DESC, VL_DESC_PECA, VL_DESC_SERV, VLTOTAL FROM TBL_OS "
             "ORDER BY CODIGO"),
        (QStringList{"1|0|0|0|0|0|50", "2|0|0|0|10|10|180"}));
    // Each part is a third of the base of 90, so it takes a third of the 30. The budget then shows
    // the 30 as discount on parts and a total of 60.
    EXPECT_EQ(rows("SELECT VL_DESC FROM TBL_PECA_OR ORDER BY CODIGO"), (QStringList{"10", "10", "10"}));
    EXPECT_EQ(rows("SELECT VL_DESC_FINAL, VL_DESC, VL_DESC_PECA, VLTOTAL FROM TBL_ORCAMENTO"),
              QStringList{"0|0|30|60"});

    // Decimals come back with a comma because rows() gives the values as text: 3.5 reads "3,5".
    EXPECT_EQ(rows("SELECT CODIGO, VL_DESC, VL_FRETE FROM TBL_ITENS_COMPRA ORDER BY CODIGO"),
              (QStringList{"11|0|0", "21|5|3,5", "22|3|2,1", "23|2|1,4"}));
    // The freight without base stays on its purchase.
    EXPECT_EQ(scalar("SELECT VALOR_FRETE FROM TBL_COMPRA WHERE CODIGO = 1").toString(), "15");
}

// Writes one contact for each category from 0 to 9 and checks the ten kind flags that routine 7
// derives from it.
TEST_F(RtRotinasTest, ContactKindsFollowTheOldCategory) {
    apagaMarcas({7});
    // UPDATE OR INSERT works whether or not category 9 is already there; a plain INSERT would fail
    // on an existing key.
    exec("UPDATE OR INSERT INTO TBL_CATEGORIA (COD_CATEGORIA, DESCRICAO) VALUES (9, 'OUTRAS') MATCHING "
         "(COD_CATEGORIA)");
    // The older database had no category link: 0 stood for none.
    exec("ALTER TABLE TBL_CLIENTE DROP CONSTRAINT FK_TBL_CLIENTE_CATEGORIA");
    // The code is 9100 plus the category, so ordering by code later gives the categories in order.
    // TP_TRANSPORTADORA is the one flag written as S, to show that the routine leaves it alone:
    // the sixth letter of each expected text is S.
    antigo({"TBL_CLIENTE"}, [&] {
        for (int categoria = 0; categoria <= 9; ++categoria)
            exec(
                QString(
                    "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_CLIENTE, "
                    "TP_FORNECEDOR, TP_FUNCIONARIO, TP_VENDEDOR, TP_PARCEIRO, TP_TRANSPORTADORA, TP_GERENTE, "
                    "TP_COMPRADOR, TP_DIRETOR, TP_REPRESENTANTE) VALUES (%1, 'C%2', 'C%2', %2, 'N', 'N', "
                    "'N', 'N', 'N', 'S', 'N', 'N', 'N', 'N')")
                    .arg(9100 + categoria)
                    .arg(categoria));
    });
    // Category 0 gains no flag, and categories 1 to 9 all become clients. Category 6, for example,
    // ends as SNSSNSNSSN: client, employee, seller, carrier (set beforehand), buyer and director.
    executa();
    // Flags: client, supplier, employee, seller, partner, carrier, manager, buyer, director, representative.
    EXPECT_EQ(rows("SELECT CH_COD_CATEG, TP_CLIENTE || TP_FORNECEDOR || TP_FUNCIONARIO || TP_VENDEDOR || "
                   "TP_PARCEIRO || TP_TRANSPORTADORA || TP_GERENTE || TP_COMPRADOR || TP_DIRETOR || "
                   "TP_REPRESENTANTE FROM TBL_CLIENTE WHERE CODIGO >= 9100 ORDER BY CODIGO"),
              (QStringList{"0|NNNNNSNNNN", "1|SNNNNSNNNN", "2|SSNNNSNNNN", "3|SNSNNSNNNN", "4|SNNSNSNNNN",
                           "5|SNNNSSNNNN", "6|SNSSNSNSSN", "7|SNSSNSSSNN", "8|SNNNNSNNNS", "9|SNNNNSNNNN"}));
    // The expected date is a constant, so the mark carries a date fixed for the routine and not
    // the day of the run.
    EXPECT_EQ(
        marcas().filter(QRegularExpression("^7\\|")),
        QStringList{"7|rotina para corrigir os campos do cadastro de cliente com seus respectivos tipo de "
                    "contato|04/05/2026|S"});
}

// Runs routines 9 and 13 twice, first with no bank configured and then with one, because the link
// on the slip depends on the settings row existing.
TEST_F(RtRotinasTest, SlipSettingsComeFromTheConfigurationItems) {
    // "0": no settings row, and no row for the slips without settings to link to.
    apagaMarcas({9, 13});
    antigo({"TBL_BOLETO"}, [&] {
        exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
             "PORC_JURO, CHCONFBOLETO) VALUES (1, 9001, 1, '2010-01-04', '2010-02-04', 100, 2, 1, NULL)");
    });
    setConfigItem("BANCO_BOL", "0");
    executa();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONFBOLETO").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_BOLETO WHERE CHCONFBOLETO IS NULL").toInt(), 1);
    // Both routines are marked even though they found nothing to write, which is why the second
    // half has to remove the marks again.
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9,10,11,12,13");

    // Itaú with its items: the row, then the slip linked to it.
    apagaMarcas({9, 13});
    // The configured value is not copied as it stands: 59 must end as CH_BANCOBOLETO 6 with the
    // description ITAU.
    setConfigItem("BANCO_BOL", "59");
    setConfigItem("NUM_CEDENTE_BOL", "12345");
    setConfigItem("AGENCIA_BOL", "0123");
    // The item is text with a decimal comma and must reach the numeric column as 1.5.
    setConfigItem("JURO_BOL", "1,50");
    // The doubled quote is SQL escaping; the stored name has a single apostrophe, as the expected
    // row shows.
    setConfigItem("CEDENTE_BOL", "OFICINA D''ÁVILA");
    // Just the second message is set, so INSTRUCAO1 must stay empty and the text must not move up
    // into it.
    setConfigItem("MSG_BOL_2", "NÃO RECEBER APÓS O VENCIMENTO");
    executa();
    EXPECT_EQ(rows("SELECT PADRAO, CH_BANCOBOLETO, DESCRICAO, COD_CEDENTE, AGENCIA, JUROS, MULTA, CEDENTE, "
                   "INSTRUCAO1, INSTRUCAO2, LOCAL_PAGAMENTO, ACEITE FROM TBL_CONFBOLETO"),
              QStringList{"S|6|ITAU|12345|0123|1,5|0|OFICINA D'ÁVILA||NÃO RECEBER APÓS O VENCIMENTO|"
                          "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO|N"});
    // The inner SELECT must give a single row, since a second settings row would make the
    // statement fail instead of matching the slip.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM TBL_BOLETO WHERE CHCONFBOLETO = (SELECT CODIGO FROM TBL_CONFBOLETO)")
            .toInt(),
        1);
}

// Routines 10, 11 and 12 copy old columns into tables of their own. Each kind of source row comes
// in a form that must give a new row and a form that must not or that has empty links.
TEST_F(RtRotinasTest, RevisionsBecomeAgendaRowsAndMechanicsAndSellersLinkRowsOnce) {
    apagaMarcas({10, 11, 12});
    antigo({"TBL_AGREVISAO", "TBL_OS", "TBL_SERVICO", "TBL_VENDA"}, [&] {
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, CHVENDEDOR, "
             "VLTOTAL_PROD, "
             "VLTOTAL_SERV) VALUES (1, 9001, 9001, 1, 'N', 'N', 9001, 40, 60)");
        // An order without a seller must produce no row in TBL_VENDEDORES_OS.
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, CHVENDEDOR) "
             "VALUES (2, "
             "9001, 9001, 1, 'N', 'N', NULL)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VLTOTAL, CHMECANICO, "
             "PERC_COMISSAO) "
             "VALUES (1, 1, 9001, 1, 60, 60, 9001, 10)");
        // A service without a mechanic must produce no row in TBL_SERVFUNC, so service 1 alone is
        // expected there.
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VLTOTAL, CHMECANICO) VALUES (2, "
             "1, "
             "9001, 1, 5, 5, NULL)");
        exec("INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
             "CH_COD_VENDEDOR, VLTOTAL) VALUES (1, '2010-01-04', '2010-01-04', 9001, 1, 1, 9001, 75)");
        // goods sent back to the supplier: no salesperson row
        exec("INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
             "CH_COD_VENDEDOR, VLTOTAL, TIPO_SAIDA) VALUES (2, '2010-01-04', '2010-01-04', 9001, 1, 1, 9001, "
             "30, "
             "'D')");
        // With a vehicle and a return; without vehicle nor contact.
        exec("INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DATA_RETORNO, DESCRICAO, "
             "CHVEICULO, "
             "CHUSUARIO, CH_COD_OS, CH_COD_CLIENTE) VALUES (1, '2010-01-04', '2010-07-04', '2010-07-05', "
             "'TROCA DE ÓLEO', 9001, 1, 1, NULL)");
        // With no DATA_RETORNO this revision must arrive in the agenda as not done (REALIZADO N),
        // and its missing links must stay empty.
        exec("INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO, "
             "CHUSUARIO, "
             "CH_COD_OS, CH_COD_CLIENTE) VALUES (2, '2010-01-05', '2010-08-01', 'REVISÃO', NULL, NULL, NULL, "
             "NULL)");
    });
    executa();
    executa(); // nothing left to run: no second row anywhere
    // Revision 1 is done because it has a return date, yet start and alarm take DATA_RETORNAR, the
    // planned day. CHORIGEM follows CH_COD_OS: 1 for the first revision, empty for the second. The
    // contact 9001 is filled in although the revision had none; it is the vehicle's owner and also
    // the order's client.
    EXPECT_EQ(
        rows("SELECT REALIZADO, ALARME, ALARME_TEMPOANTES, CH_COD_USUARIO, CAST(DT_CADASTRO AS DATE), TIPO, "
             "CAST(DT_INICIO AS DATE), CAST(DT_ALARME AS DATE), ORIGEM, CHORIGEM, CHVEICULO, CH_COD_CLIENTE, "
             "DESCRICAO, ASSUNTO FROM TBL_AGENDA ORDER BY COD_AGENDA"),
        (QStringList{
            "S|S|15 minutos antes|1|04/01/2010|Memorando|04/07/2010|04/07/2010|2|1|9001|9001|"
            "TROCA DE ÓLEO|TROCA DE ÓLEO",
            "N|S|15 minutos antes||05/01/2010|Memorando|01/08/2010|01/08/2010|2||||REVISÃO|REVISÃO"}));
    // The revisions are copied, not moved, so both old rows remain.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_AGREVISAO").toInt(), 2);
    EXPECT_EQ(rows("SELECT CHSERVICO, CHFUNCIONARIO, VL_SERVICO, PERC_COMISSAO FROM TBL_SERVFUNC"),
              QStringList{"1|9001|60|10"});
    // The seller rows' bases are the database's: the document's totals as its triggers keep them.
    EXPECT_EQ(rows("SELECT S.CHOS, S.CHVENDEDOR, S.PERC_COMISSAO_PROD, S.PERC_COMISSAO_SERV, "
                   "IIF(S.VLTOTAL_PROD = O.VLTOTAL_PROD AND S.VLTOTAL_SERV = O.VLTOTAL_SERV, 'S', 'N') "
                   "FROM TBL_VENDEDORES_OS S JOIN TBL_OS O ON O.CODIGO = S.CHOS"),
              QStringList{"1|9001|0|0|S"});
    EXPECT_EQ(rows("SELECT CHVENDA, CHVENDEDOR, PERC_COMISSAO FROM TBL_VENDEDORES_VENDA"),
              QStringList{"1|9001|0"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_SCRIPS_EXECROTINAS").toInt(), 11);
}

// Makes routine 10 fail in the database, then checks that its work is undone, that the routines
// after it wait, and that a second run completes the list.
TEST_F(RtRotinasTest, AFailedRoutineIsRolledBackShownAndRunsAgainAtTheNextStart) {
    apagaMarcas();
    // The exception must exist before the trigger that names it can be created.
    exec("CREATE EXCEPTION RT_FALHA 'Falha de teste na agenda'");
    exec("CREATE TRIGGER RT_AGENDA_FALHA FOR TBL_AGENDA ACTIVE BEFORE INSERT AS BEGIN EXCEPTION RT_FALHA; "
         "END");
    // Routine 10 needs a revision to copy; without one it would insert nothing and the trigger
    // would not fire.
    exec("INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO) VALUES (1, "
         "'2010-01-04', '2010-07-04', 'TROCA', 9001)");
    // Switched on beforehand so that the check after the run can tell that a failure does not
    // leave the timers stopped.
    Modulo->RxTimerList1.setActive(true);
    prompter.expect("Falha de teste na agenda");
    executa();
    // Nothing pending means the database's message really was shown to the user.
    EXPECT_EQ(prompter.pending(), 0);
    // Marks 1 to 9 stay, so each finished routine keeps its result. Routine 10 has no mark and 11
    // to 13 were not started after it.
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_AGENDA").toInt(), 0);
    EXPECT_TRUE(Modulo->RxTimerList1.Active());

    // Mended, the next run takes up from the failed routine.
    exec("DROP TRIGGER RT_AGENDA_FALHA");
    executa();
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9,10,11,12,13");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_AGENDA").toInt(), 1);
    Modulo->RxTimerList1.setActive(false);
}

// Calls Executa directly, without the window, to see its answer while the other side's mark is
// uncommitted and again once it is committed.
TEST_F(RtRotinasTest, ARoutineAnotherWorkstationMarkedMeanwhileIsSkipped) {
    apagaMarcas({12});
    antigo({"TBL_VENDA"}, [&] {
        exec("INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
             "CH_COD_VENDEDOR, VLTOTAL) VALUES (1, '2010-01-04', '2010-01-04', 9001, 1, 1, 9001, 75)");
    });
    // The other workstation's row is not yet committed when this one tries: its insert fails on the key.
    db::Transaction outra(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &outra);
    q.setSQL("INSERT INTO TBL_SCRIPS_EXECROTINAS (CODIGO, DESCRICAO, DATA, GERADO) VALUES (12, 'x', "
             "'2026-05-04', 'S')");
    q.ExecSQL();
    RotinasUnicas rotinas(&Modulo->Conect);
    EXPECT_FALSE(rotinas.Executa(12));
    // After the commit the mark is an ordinary existing row, and the answer must still be false.
    outra.Commit();
    EXPECT_FALSE(rotinas.Executa(12));
    // The sale has a seller, so a routine that had run in spite of the mark would have left one
    // row here.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_VENDEDORES_VENDA").toInt(), 0);
}

TEST_F(RtRotinasTest, TheMainWindowAtStartOpensTheWindowWhichRunsOnlyTheMissingRoutines) {
    apagaMarcas({12, 13});
    antigo({"TBL_VENDA", "TBL_AGREVISAO"}, [&] {
        exec("INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
             "CH_COD_VENDEDOR, VLTOTAL) VALUES (1, '2010-01-04', '2010-01-04', 9001, 1, 1, 9001, 75)");
        // This revision would become an agenda row if routine 10 ran, so an empty agenda proves
        // that marked routines are left out.
        exec("INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO) VALUES "
             "(1, "
             "'2010-01-04', '2010-07-04', 'TROCA', 9001)");
    });
    auto w = create();
    ASSERT_TRUE(w);
    startRunningRoutines(w.get());
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9,10,11,12,13");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_VENDEDORES_VENDA").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_AGENDA").toInt(), 0); // routine 10 was done already
    finish(w);
}

// Routine 10 failed on one workstation while another ran on to 13: the next start finds 10 missing.
TEST_F(RtRotinasTest, ARoutineLeftUnmarkedRunsAtTheNextStartThoughTheLastIsMarked) {
    // Rotinas_Numeradas is a list apart from the routines themselves. The comparison covers order
    // as well as content, so a routine added to one of them alone fails here.
    QList<int> numeros;
    for (const RotinasUnicas::Rotina& r : RotinasUnicas::Rotinas())
        numeros << r.numero;
    EXPECT_EQ(numeros, Rotinas_Numeradas);

    // With 13 still marked, a check that looked just at the highest mark would find nothing to do.
    apagaMarcas({10});
    antigo({"TBL_AGREVISAO"}, [&] {
        exec("INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO) VALUES "
             "(1, '2010-01-04', '2010-07-04', 'TROCA', 9001)");
    });
    auto w = create();
    ASSERT_TRUE(w);
    startRunningRoutines(w.get());
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9,10,11,12,13");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_AGENDA").toInt(), 1);
    finish(w);
}

// While another workstation runs routine 12, this one does not go on to 13 before it.
TEST_F(RtRotinasTest, ARunStopsAtARoutineAnotherWorkstationIsRunning) {
    apagaMarcas({12, 13});
    // A connection of its own stands for the other workstation. It is declared before the
    // transaction and the query so that it is destroyed after them.
    db::Database estacao;
    estacao.Open(TModulo::connectParams(Modulo->Conect.params().database));
    db::Transaction outra(&estacao);
    db::Query q(&estacao, &outra);
    q.setSQL("INSERT INTO TBL_SCRIPS_EXECROTINAS (CODIGO, DESCRICAO, DATA, GERADO) VALUES (12, 'x', "
             "'2026-05-04', 'S')");
    q.ExecSQL();
    executa();
    // Routine 13 is due and nobody holds it, but it must wait, because 12 could not be taken.
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9,10,11");
    // Once committed, the other side's row counts as the mark of 12, so the next run passes over
    // it and goes on to 13.
    outra.Commit();
    executa();
    EXPECT_EQ(marcasCodigos(), "1,2,3,5,6,7,9,10,11,12,13");
}
