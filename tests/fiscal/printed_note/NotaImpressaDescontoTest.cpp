#include "CadNFU.h"
#include "CadProdNFU.h"
#include "CadServNFU.h"
#include "ComposicaoNFFixture.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "GlobaisU.h"
#include "ImpMatricialU.h"
#include "ImpNFMatricial.h"
#include "LinhasNF.h"
#include "ModalScript.h"
#include "QueryTableModel.h"
#include "ScopedState.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

db::Money reais(const char* texto) {
    return *db::Money::fromStoredText(QString::fromUtf8(texto));
}

} // namespace

// Note 1 bills order 510 (two oil filters at 30,00 less 6,00, an alignment of 80,00) and sale 610 (four
// gaskets at 12,25 and a shock absorber at 60,00, less a final discount of 2,00): 249,00 before the
// discounts, 241,00 billed. Sheets take two product and two service lines.
class NotaDescontoTest : public CompNFTest {
protected:
    void SetUp() override {
        CompNFTest::SetUp();
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ICMS) VALUES (9103, "
             "'FILTRO DE OLEO', 1, 10, 'A', 18)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ICMS) VALUES (9104, "
             "'JUNTA', 1, 5, 'A', 12)");
        ordem(510, 9101);
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO, VL_DESC) VALUES (510, 9103, 2, 30, 6)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (510, 9101, 1, 80)");
        exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
             "CHCONDPAG) VALUES (610, 2, 'N', '2026-12-02', '2026-12-02', 9101, 1, 1)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (610, 9104, 4, 12.25)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (610, 9102, 1, 60)");
        exec("UPDATE TBL_VENDA SET VL_DESC_FINAL = 2 WHERE CODIGO = 610");
        fatura(0, 510, 0);
        fatura(0, 0, 610);
    }
    // Each sheet's printed figures: number, products, their discount, ICMS base and value, services,
    // total.
    QStringList folhasDaNota() {
        return rows("SELECT F.NUM_NF, C.VALOR_PROD, C.DESC_PROD, C.BASE_ICMS, C.VALOR_ICMS, C.VALOR_SERV, "
                    "C.TOTAL_NF FROM TBL_FORMULARIO F, CALCULA_NF(F.CODIGO) C WHERE F.CHNF = 1 "
                    "ORDER BY F.NUM_NF");
    }
    // The sheet's page as the dot-matrix print writes it, the preview closed.
    QStringList pagina(int numNf) {
        ModalScript modal;
        modal.then([](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); });
        Imprime_NF_Matricial(
            1, scalar(QString("SELECT CODIGO FROM TBL_FORMULARIO WHERE NUM_NF = %1").arg(numNf)).toInt());
        QFile f(printFilePath());
        return f.open(QIODevice::ReadOnly) ? Retira_Codigos_Impressora(pageFileLines(f.readAll()))
                                           : QStringList();
    }
    static QString com(const QStringList& ls, const QString& texto) {
        for (const QString& l : ls)
            if (l.contains(texto)) return l;
        return {};
    }
    ScopedValue<int> larguraSalva{Largura_Linha_Impressao};
    ScopedValue<int> linhasSalvas{Linhas_Pagina_Impressao};
};

// Copied through the note editor's windows, each line keeps its price and carries its document's
// discount, the sale's final discount spread over the sale's lines; each sheet prints its lines' discount
// and ICMS on the net, and the sheets add up to what the order and the sale bill.
TEST_F(NotaDescontoTest, TheNoteBillsWhatItsDocumentsBill) {
    auto* nf = input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    {
        ModalScript modal;
        modal
            .then([&](QDialog* d) {
                auto* f = input::activeAs<TFCadProdNF>(d);
                ASSERT_NE(f, nullptr);
                QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
                QTest::mouseClick(f->spAdicionaVenda, Qt::LeftButton);
                // Origem|Produto|Qtd.|Un.|Unit.|Total|Desc.|% ICMS; the sale's lines first.
                EXPECT_EQ(compNFGrade(f->grdLinhas),
                          (QStringList{"Venda 610|AMORTECEDOR DIANTEIRO|1,000|UN|60,00|60,00|1,10|18,00",
                                       "Venda 610|JUNTA|4,000|UN|12,25|49,00|0,90|12,00",
                                       "O.S. 510|FILTRO DE OLEO|2,000|UN|30,00|60,00|6,00|18,00"}));
                QTest::keyClick(f, Qt::Key_Escape);
            })
            .then([&](QDialog* d) {
                auto* f = input::activeAs<TFCadServNF>(d);
                ASSERT_NE(f, nullptr);
                QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
                EXPECT_EQ(compNFGrade(f->grdLinhas), QStringList{"O.S. 510|ALINHAMENTO|1|80,00|80,00|0,00"});
                QTest::keyClick(f, Qt::Key_Escape);
            });
        QTest::mouseClick(nf->spProdutos, Qt::LeftButton);
        QTest::mouseClick(nf->spServicos, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(nf->edValorProd->text(), "169,00");
    EXPECT_EQ(nf->edDescItensProd->text(), "8,00");
    EXPECT_EQ(nf->edDescProd->text(), "0,00");
    EXPECT_EQ(nf->edSubTProd->text(), "161,00");
    EXPECT_EQ(nf->edSubTServ->text(), "80,00");

    // Sheet 120: the filters (54,00 net, ICMS 9,72) and the shock absorber (58,90, ICMS 10,60) and the
    // service; sheet 121: the gaskets (48,10, ICMS 5,77).
    EXPECT_EQ(folhasDaNota(),
              (QStringList{"120|120|7,1|112,9|20,32|80|192,9", "121|49|0,9|48,1|5,77|0|48,1"}));
    EXPECT_EQ(rows("SELECT SUM(C.TOTAL_NF) FROM TBL_FORMULARIO F, CALCULA_NF(F.CODIGO) C WHERE F.CHNF = 1"),
              QStringList{"241"});

    const QStringList ls = pagina(120);
    EXPECT_EQ(com(ls, "***** TOTAL PRODUTOS").mid(80, 10).trimmed(), "120,00");
    EXPECT_EQ(com(ls, "***** D E S C O N T O").mid(80, 10).trimmed(), "-7,10");
    EXPECT_EQ(com(ls, "112,90").left(18).trimmed(), "112,90");
    EXPECT_EQ(com(ls, "112,90").mid(19, 17).trimmed(), "20,32");
    EXPECT_EQ(com(ls, "192,90").mid(79, 9).trimmed(), "192,90");
}

// Sale 620 bills a shock absorber of 238,00 (ICMS 18 %) with 10,00 of freight, 1,50 of insurance and 0,50
// of other charges; the clerk types a discount of 8,00 on the note. The sheet takes the charges its line
// brings, as the sale's NF-e would, and its ICMS is on the value less the discount plus the charges: base
// 242,00, ICMS 43,56, total 242,00. With the ICMS typed, the typed value stands.
TEST_F(NotaDescontoTest, TheNotesDiscountLowersTheIcmsAndTheSalesChargesReachTheSheet) {
    exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
         "VALUES (620, 2, 'N', '2026-12-03', '2026-12-03', 9101, 1, 1)");
    exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_FRETE, VL_SEGURO, "
         "VL_OUTRASDESPESAS) "
         "VALUES (620, 9102, 1, 238, 10, 1.5, 0.5)");
    fatura(0, 0, 620);
    auto* nf = input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = input::activeAs<TFCadProdNF>(d);
            ASSERT_NE(f, nullptr);
            f->cbVenda->setCurrentIndex(f->cbVenda->findText("V.D.: 620"));
            QTest::mouseClick(f->spAdicionaVenda, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(nf->spProdutos, Qt::LeftButton);
    }
    input::retype(nf->edDescProd, "8");
    QTest::keyClick(nf, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(
        rows("SELECT C.VALOR_PROD, C.DESC_PROD, C.BASE_ICMS, C.VALOR_ICMS, C.VL_FRETE, C.VL_SEGURO, "
             "C.VL_OUTRA_DESPESA, C.TOTAL_NF FROM TBL_FORMULARIO F, CALCULA_NF(F.CODIGO) C WHERE F.CHNF = 1"),
        QStringList{"238|8|242|43,56|10|1,5|0,5|242"});
    const QStringList ls = pagina(120);
    const QString icms = com(ls, "43,56");
    EXPECT_EQ(icms.left(18).trimmed(), "242,00");
    EXPECT_EQ(icms.mid(19, 17).trimmed(), "43,56");
    const QString encargos = com(ls, "10,00");
    EXPECT_EQ(encargos.left(18).trimmed(), "10,00");
    EXPECT_EQ(encargos.mid(79, 9).trimmed(), "242,00");

    exec("UPDATE TBL_NF SET VALOR_ICMS = 40 WHERE CODIGO = 1");
    EXPECT_EQ(rows("SELECT C.VALOR_ICMS FROM TBL_FORMULARIO F, CALCULA_NF(F.CODIGO) C WHERE F.CHNF = 1"),
              QStringList{"40"});

    // an order's part lines bring their charges alike
    exec("UPDATE TBL_PECA SET VL_FRETE = 4 WHERE CHOS = 510");
    {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = input::activeAs<TFCadProdNF>(d);
            ASSERT_NE(f, nullptr);
            QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(nf->spProdutos, Qt::LeftButton);
    }
    EXPECT_EQ(rows("SELECT SUM(C.VL_FRETE) FROM TBL_FORMULARIO F, CALCULA_NF(F.CODIGO) C WHERE F.CHNF = 1"),
              QStringList{"14"});
}

// A line's discount is corrected in the grid like its quantity; one above the line's value is refused and
// undone, and the note's figures follow what is saved.
TEST_F(NotaDescontoTest, ADiscountCorrectedInTheGridStaysWithinItsLine) {
    auto* f = input::showForm<TFCadProdNF>([](TFCadProdNF& w) { w.Cod_Nota = 1; });
    QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
    ASSERT_EQ(f->grdLinhas->queryModel()->rowCount(), 1);
    int coluna = -1;
    for (int c = 0; c < f->grdLinhas->queryModel()->columnCount(); ++c)
        if (f->grdLinhas->queryModel()->fieldName(c) == "VL_DESC") coluna = c;
    ASSERT_GE(coluna, 0);
    auto digita = [&](const QString& texto) {
        const QModelIndex celula = f->grdLinhas->model()->index(0, coluna);
        f->grdLinhas->scrollTo(celula);
        const QPoint centro = f->grdLinhas->visualRect(celula).center();
        QTest::mouseClick(f->grdLinhas->viewport(), Qt::LeftButton, {}, centro);
        QCoreApplication::processEvents();
        QTest::mouseDClick(f->grdLinhas->viewport(), Qt::LeftButton, {}, centro);
        auto* editor = f->grdLinhas->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    prompter.expect("O desconto não pode ser maior que o valor da linha (R$ 60,00)!");
    digita("60,01");
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows("SELECT VL_DESC FROM TBL_PECA_NF"), QStringList{"6"});

    digita("7,5");
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("SELECT VALOR_PROD, DESC_ITENS_PROD FROM TBL_NF WHERE CODIGO = 1"), QStringList{"60|7,5"});
    EXPECT_EQ(folhasDaNota(), QStringList{"120|60|7,5|52,5|9,45|0|52,5"});
}

namespace {

// Sale 630 of customer 9101, billed by note 1, with lines of brake pads (18 %), gaskets (12 %), a tyre
// under ST and an exempt manual (neither of these two computes ICMS of its own on the note) and the shock
// absorber (18 %).
class NotaBaseTest : public NotaDescontoTest {
protected:
    void SetUp() override {
        NotaDescontoTest::SetUp();
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ICMS) VALUES (9105, "
             "'PASTILHA DE FREIO', 1, 10, 'A', 18)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ICMS) VALUES (9106, "
             "'PNEU 175/70', 1, 10, 'A', 0)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ICMS) VALUES (9107, "
             "'REVISTA TECNICA', 1, 10, 'A', 0)");
        exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
             "CHCONDPAG) "
             "VALUES (630, 2, 'N', '2026-12-03', '2026-12-03', 9101, 1, 1)");
        fatura(0, 0, 630);
    }
    // One unit of the product at `preco`, less `desconto`.
    void linha(int produto, const char* preco, const char* desconto = "0") {
        exec(QString(
                 "INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC) VALUES (630, %1, "
                 "1, %2, %3)")
                 .arg(produto)
                 .arg(QString(preco), QString(desconto)));
    }
    // Note 1 in its editor.
    static TFCadNF* abreNota() {
        return input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    }
    // Sale 630's products copied through the editor's "Produtos" window.
    void copiaVenda(TFCadNF* nf) {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = input::activeAs<TFCadProdNF>(d);
            ASSERT_NE(f, nullptr);
            f->cbVenda->setCurrentIndex(f->cbVenda->findText("V.D.: 630"));
            QTest::mouseClick(f->spAdicionaVenda, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(nf->spProdutos, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
    }
    // `texto` typed in one of the note's amounts and saved.
    void digita(TFCadNF* nf, QLineEdit* campo, const QString& texto) {
        input::retype(campo, texto);
        QTest::keyClick(nf, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompter.pending(), 0);
    }
    // The base and the value of the ICMS row of a sheet's page, found by the value.
    QString linhaIcms(int numNf, const QString& valor) {
        const QString l = com(pagina(numNf), valor);
        return l.left(18).trimmed() + "|" + l.mid(19, 17).trimmed();
    }
    QStringList icmsDasFolhas() {
        return rows("SELECT F.NUM_NF, C.VALOR_ICMS FROM TBL_FORMULARIO F, CALCULA_NF(F.CODIGO) C ORDER BY 1");
    }
};

} // namespace

// Pads 100,00 at 18 %, gaskets 50,00 at 12 %, the tyre 30,00 and the manual 50,00: the sheets print as
// their ICMS base what their taxed lines are taxed on, as the NF-e's vBC (150,00), not the products'
// 230,00; with 23,00 of the note's discount, 135,00. Sheet 120 holds the gaskets and the pads, sheet 121
// the tyre and the manual, so its base is 0,00 beside its ICMS of 0,00.
TEST_F(NotaBaseTest, ThePrintedBaseIsTheTaxedLinesBase) {
    linha(9105, "100");
    linha(9104, "50");
    linha(9106, "30");
    linha(9107, "50");
    auto* nf = abreNota();
    copiaVenda(nf);
    // number|products|discount|base|ICMS|services|total
    EXPECT_EQ(folhasDaNota(), (QStringList{"120|150|0|150|24|0|150", "121|80|0|0|0|0|80"}));
    config("TOTALIZADO_NF", "ULTIMA");
    EXPECT_EQ(folhasDaNota(), (QStringList{"120|0|0|0|0|0|0", "121|230|0|150|24|0|230"}));

    // the discount goes 15,00 and 8,00 over the sheets, 10,00 and 5,00 over the pads and the gaskets
    digita(nf, nf->edDescProd, "23");
    EXPECT_EQ(folhasDaNota(), (QStringList{"120|0|0|0|0|0|0", "121|230|23|135|21,6|0|207"}));
    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TOTALIZADO_NF'");
    EXPECT_EQ(folhasDaNota(), (QStringList{"120|150|15|135|21,6|0|135", "121|80|8|0|0|0|72"}));
    EXPECT_EQ(linhaIcms(120, "21,60"), "135,00|21,60");
    EXPECT_EQ(linhaIcms(121, "72,00"), "0,00|0,00");
}

// The note's own discount goes over what each line still bills: pads of 100,00 given whole on the sale
// take none of the note's 20,00, so the gaskets' 100,00 are taxed on 80,00 at 12 % (9,60), not the pads
// on -10,00 and the gaskets on 90,00 (9,00). Over the sheets alike.
TEST_F(NotaBaseTest, TheNotesDiscountGoesOverWhatTheLinesStillBill) {
    linha(9105, "100", "100");
    linha(9104, "100");
    auto* nf = abreNota();
    copiaVenda(nf);
    digita(nf, nf->edDescProd, "20");
    EXPECT_EQ(folhasDaNota(), QStringList{"120|200|120|80|9,6|0|80"});
    EXPECT_EQ(linhaIcms(120, "9,60"), "80,00|9,60");

    // a sheet a line: the pads on 121 take none of it, the gaskets on 122 take it all
    exec("UPDATE TBL_CONFIG SET VALOR_CONFIG = '1' WHERE ITEM_CONFIG = 'QTD_LINHA_AMBOS_PROD'");
    exec("DELETE FROM TBL_PECA_NF");
    exec("DELETE FROM TBL_FORMULARIO");
    exec("UPDATE TBL_PRODUTO SET NOME = 'AA PASTILHA' WHERE CODIGO = 9105");
    copiaVenda(nf);
    EXPECT_EQ(folhasDaNota(), (QStringList{"121|100|100|0|0|0|0", "122|100|20|80|9,6|0|80"}));
}

// An ICMS typed on the note goes over the sheets in proportion to what their lines compute: 4,80 (the shock
// absorber's 3,60 and the gaskets' 1,20), 1,80 (the pads; the tyre computes none) and nothing on the
// manual's sheet: 6,00 typed gives 4,36, 1,64 and 0,00, not 2,40, 2,40 and 1,20 by the sheets' values.
TEST_F(NotaBaseTest, ATypedIcmsGoesWhereTheLinesComputeIt) {
    linha(9102, "20");
    linha(9104, "10");
    linha(9105, "10");
    linha(9106, "20");
    linha(9107, "15");
    auto* nf = abreNota();
    copiaVenda(nf);
    EXPECT_EQ(icmsDasFolhas(), (QStringList{"120|4,8", "121|1,8", "122|0"}));
    digita(nf, nf->edValorIcms, "6");
    EXPECT_EQ(icmsDasFolhas(), (QStringList{"120|4,36", "121|1,64", "122|0"}));
    EXPECT_EQ(linhaIcms(120, "4,36"), "30,00|4,36");
    // none computing any: as the discount goes, over what the sheets bill
    exec("UPDATE TBL_PECA_NF SET PORC_ICMS = 0");
    EXPECT_EQ(icmsDasFolhas(), (QStringList{"120|2,4", "121|2,4", "122|1,2"}));
}

// The sale's final discount spread over its lines to the cent, in proportion to what each line is worth
// after its own discount.
TEST(RateioDescontoNF, SharesAddUpToTheDiscount) {
    const struct {
        const char* caso;
        const char* desconto;
        QList<const char*> valores;
        QStringList partes;
    } casos[] = {
        {"two lines", "2,00", {"49,00", "60,00"}, {"0,90", "1,10"}},
        {"a tie goes to the first line", "1,00", {"10,00", "10,00", "10,00"}, {"0,34", "0,33", "0,33"}},
        {"the largest remainder", "0,10", {"33,33", "33,33", "33,34"}, {"0,03", "0,03", "0,04"}},
        {"a line worth nothing takes nothing", "5,00", {"0,00", "100,00"}, {"0,00", "5,00"}},
        {"the whole value", "30,00", {"10,00", "20,00"}, {"10,00", "20,00"}},
        {"no discount", "0,00", {"10,00", "20,00"}, {"0,00", "0,00"}},
        {"nothing to spread over", "1,00", {"0,00", "0,00"}, {"0,00", "0,00"}},
        {"no lines", "1,00", {}, {}},
    };
    for (const auto& c : casos) {
        QList<db::Money> valores;
        for (const char* v : c.valores)
            valores << reais(v);
        QStringList partes;
        for (const db::Money& p : linhas_nf::rateiaDesconto(reais(c.desconto), valores))
            partes << p.toString(2);
        EXPECT_EQ(partes, c.partes) << c.caso;
    }
}
