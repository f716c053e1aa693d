/*
 * Checks the financial history of a contact, first its colouring rule as a plain function and then
 * the window itself on seeded installments. The window is created by class name through
 * FormRegistry, receives the contact in the Cod_Cliente property and is run modally by Abre_Form,
 * while a ModalScript step makes the checks and closes it. A code other than zero fixes the
 * contact and locks the search; zero leaves the name box open for the user.
 */
#include "DbGrid.h"
#include "GeralU.h"
#include "LtHistFinancClienteU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

TEST(CoresMovimentoTest, KindGivesTheTextStateTheCell) {
    // Settled rows use the palette's button colour and not a fixed value, so the expectation
    // follows the style the tests run under.
    const QColor cinza = QApplication::palette().color(QPalette::Button);
    const QColor amarelo(255, 255, 128);
    struct Case {
        QString tipo, baixa, custodia;
        bool selecionada;
        QColor texto, fundo;
    };
    // Text is blue for C and red for D and I. The cell is grey when baixa is S, otherwise yellow
    // when custodia is S, otherwise white, so D with S and S is grey: settled wins over custody.
    // Selection overrides both states and puts white text on the kind's colour, as in C with S and
    // S, which becomes white on blue.
    for (const Case& c :
         {Case{"C", "S", "N", false, Qt::blue, cinza}, Case{"D", "N", "S", false, Qt::red, amarelo},
          Case{"I", "N", "N", false, Qt::red, Qt::white}, Case{"C", "N", "N", false, Qt::blue, Qt::white},
          Case{"D", "S", "S", false, Qt::red, cinza}, Case{"D", "N", "N", true, Qt::white, Qt::red},
          Case{"I", "S", "N", true, Qt::white, Qt::red}, Case{"C", "S", "S", true, Qt::white, Qt::blue}}) {
        // Names the failing row in the output, for example "CSN" or "DNN selecionada".
        SCOPED_TRACE((c.tipo + c.baixa + c.custodia).toStdString() + (c.selecionada ? " selecionada" : ""));
        const auto cores = TFLtHistFinancCliente::Cores_Movimento(c.tipo, c.baixa, c.custodia, c.selecionada);
        EXPECT_EQ(cores.texto, c.texto);
        EXPECT_EQ(cores.fundo, c.fundo);
    }
}

// Contact 1 (SILVA) with a settled receivable, a payable in custody and a soft-deleted installment;
// contact 2 (SOUZA) with one payable.
class HistFinancClienteTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        setRights(198, "X", "X", "X", "X");
        FormRegistry::add<TFLtHistFinancCliente>();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
             "'SILVA', 'SILVA', 1, 'F')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (2, "
             "'SOUZA', 'SOUZA', 1, 'F')");
        // Each tuple differs in what the tests look for: 1 is settled, 2 is in custody, 3 is
        // soft-deleted and must stay hidden, and 4 belongs to the other contact and must not leak
        // into the first one's history.
        for (const auto& [mov, contato, tipo, baixa, custodia, exclusao] :
             QList<std::tuple<int, int, QString, QString, QString, QString>>{{1, 1, "C", "S", "N", "N"},
                                                                             {2, 1, "D", "N", "S", "N"},
                                                                             {3, 1, "C", "N", "N", "S"},
                                                                             {4, 2, "D", "N", "N", "N"}}) {
            // The first arg fills both uses of %1, the second fills %2, and the last call fills %3
            // to %6 together. Row 2 becomes 2, 'DOC2', 'D', 1, 1, 2, 'N', 'S', 'N'.
            exec(QString(
                     "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, TIPO_DC, PARCELA, CH_COD_CONTATO, "
                     "CH_COD_TIPO_FATURA, BAIXA, CUSTODIA, EXCLUSAO, DT_VENCIMENTO) VALUES (%1, "
                     "'DOC%1', '%3', 1, %2, 2, '%4', '%5', '%6', '2024-05-10')")
                     .arg(mov)
                     .arg(contato)
                     .arg(tipo, baixa, custodia, exclusao));
            // The installment's value is the sum of its items.
            exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                         "VALUES (%1, 100.50, 15, %1)")
                     .arg(mov));
        }
        showMainWindow();
    }
    // Walks the query from the first row, so the result is in display order and the cursor ends
    // past the last row. A query that is not open counts as an empty list.
    static QStringList movimentos(TFLtModelo* f) {
        QStringList out;
        if (!f->qryPrincipal.Active()) return out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName("COD_MOVIMENTO").AsString();
        return out;
    }
    // Opens the history as the contact editor does, and works it while it is shown.
    void openLocked(int codigo, const std::function<void(TFLtHistFinancCliente*)>& work) {
        // The callback puts the contact on the form as a dynamic property, so the code is already
        // there when Abre_Form shows the window.
        TForm* w = FormRegistry::create("TFLtHistFinancCliente", nullptr,
                                        [codigo](TForm* f) { f->setProperty("Cod_Cliente", codigo); });
        ASSERT_NE(w, nullptr);
        ModalScript modal;
        // Queued before Abre_Form, which blocks while the window is open. The reject at the end of
        // the step is what lets it return; capturing work by reference is fine because it outlives
        // that call.
        modal.then([&](QDialog* d) {
            work(static_cast<TFLtHistFinancCliente*>(d));
            d->reject();
        });
        Abre_Form(w, 2);
    }
};

TEST_F(HistFinancClienteTest, LockedContactShowsItsLiveInstallments) {
    openLocked(1, [](TFLtHistFinancCliente* f) {
        EXPECT_EQ(f->windowTitle(), QString("Histórico Financeiro do Cliente"));
        EXPECT_EQ(movimentos(f), (QStringList{"2", "1"})); // the soft-deleted one left out
        EXPECT_EQ(f->edCliente->text(), QString("SILVA"));
        EXPECT_TRUE(f->edCliente->isReadOnly());
        EXPECT_FALSE(f->sbFiltrar->isEnabled());
        EXPECT_FALSE(f->spIncluir->isVisible());
        EXPECT_FALSE(f->spEditar->isVisible());
        EXPECT_FALSE(f->spExcluir->isVisible());
        QStringList titles;
        for (int c = 0; c < f->Grid1->queryModel()->columnCount(); ++c)
            titles << f->Grid1->queryModel()->title(c);
        EXPECT_EQ(titles,
                  (QStringList{"Mov.", "Número", "Parc.", "Cliente", "Dt. Venc.", "Valor", "Dt. Baixa"}));
        // The payable in custody (first row, not current after a move) is painted red on light yellow.
        f->qryPrincipal.Last();
        QApplication::processEvents();
        QStyleOptionViewItem option;
        option.initFrom(f->Grid1);
        option.state &= ~QStyle::State_Selected;
        // Row 0 is movement 2, kind D, not settled and in custody, which the colour rule turns
        // into 255, 255, 128.
        const QModelIndex cell = f->Grid1->queryModel()->index(0, 1);
        const QImage image =
            f->Grid1->grab(f->Grid1->visualRect(cell).translated(f->Grid1->viewport()->pos())).toImage();
        // A pixel near the cell's corner shows the background, clear of the text.
        EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(255, 255, 128));
    });
    // Unknown contact: empty name, no rows.
    openLocked(99, [](TFLtHistFinancCliente* f) {
        EXPECT_TRUE(f->edCliente->text().isEmpty());
        EXPECT_TRUE(movimentos(f).isEmpty());
    });
}

TEST_F(HistFinancClienteTest, CodeZeroLetsTheUserSearchAndASingleMatchIsAnnounced) {
    openLocked(0, [this](TFLtHistFinancCliente* f) {
        EXPECT_TRUE(movimentos(f).isEmpty());
        EXPECT_FALSE(f->edCliente->isReadOnly());
        EXPECT_TRUE(f->sbFiltrar->isEnabled());
        f->edCliente->setFocus();
        QTest::keyClicks(f->edCliente, "sou");
        EXPECT_EQ(f->edCliente->text(), QString("SOU"));
        // SOU matches SOUZA alone, so the search takes that contact directly, announces it and
        // loads movement 4.
        prompter.expect("Registro já selecionado");
        QTest::mouseClick(f->sbFiltrar, Qt::LeftButton);
        EXPECT_EQ(f->edCliente->text(), QString("SOUZA"));
        EXPECT_EQ(movimentos(f), QStringList{"4"});

        // Nothing found: the focus back in the name.
        f->edCliente->selectAll();
        QTest::keyClicks(f->edCliente, "XAVIER");
        prompter.expect("Nenhum registro localizado!!!");
        QTest::mouseClick(f->sbFiltrar, Qt::LeftButton);
        EXPECT_EQ(f->focusWidget(), f->edCliente);
        // A search that finds nothing leaves the previous contact's rows in the list.
        EXPECT_EQ(movimentos(f), QStringList{"4"});
    });
}
