/*
 * Checks how the "Insere Kit" dialog offers kits and hands a chosen kit's lines to a document. The
 * dialog gets the document type and a KitTarget through properties; the target here records each
 * line as text instead of writing a sale or order. Lines gather in pending, and finish moves them
 * to written while abandon drops them, so a test can tell a completed insertion from one broken
 * off halfway. The counters show how often each ending was reached.
 */
#include "CadItensKit_vendaU.h"
#include "DbError.h"
#include "GeralU.h"
#include "KitsFixture.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// A document that takes a kit's lines: each line is held until the insertion finishes; a line can be
// refused as the document's rules would.
class DocumentoFalso : public KitTarget {
public:
    // Amounts are written with two decimals, so 3 reads "3,00" and the expected texts compare
    // exactly.
    void addProduct(const KitProductLine& l) override {
        add(QString("P %1 qtd %2 unit %3 desc %4 frete %5 seguro %6 outras %7")
                .arg(l.produto)
                .arg(l.qtd.toString(2), l.valorUnit.toString(2), l.desconto.toString(2), l.frete.toString(2),
                     l.seguro.toString(2), l.outrasDespesas.toString(2)));
    }
    // The "S" prefix tells services from products in one list, which makes their relative order
    // visible. A line without a unit text ends right after "qtd_desc ".
    void addService(const KitServiceLine& l) override {
        add(QString("S %1 qtd %2 unit %3 desc %4 qtd_desc %5")
                .arg(l.servico)
                .arg(l.qtd.toString(2), l.valorUnit.toString(2), l.desconto.toString(2), l.un));
    }
    // This is the one place where lines reach written; a dialog that forgot to call it would leave
    // the document empty.
    void finish() override {
        written += pending;
        pending.clear();
        ++finished;
    }
    void abandon() override {
        pending.clear();
        ++abandoned;
    }

    // Left at 0 it refuses nothing, because the count compared with it starts at 1.
    int refuseLine = 0; // 1-based line the document refuses
    QStringList pending, written;
    int finished = 0, abandoned = 0;

private:
    void add(const QString& line) {
        // The line about to be added is number size + 1: with two lines pending, refuseLine = 3
        // stops the third before it is stored.
        if (refuseLine == pending.size() + 1) {
            Mensagem("Produto já inserido!", MessageKind::Alerta);
            // The notice tells the user why; Abort then breaks off the insertion, and the dialog
            // is expected to answer with abandon.
            db::Abort();
        }
        pending << line;
    }
};

class InsereKitTest : public KitsTest {
protected:
    TFCadItensKit_venda* dialogo(const QString& tipo) {
        return open<TFCadItensKit_venda>([&](TFCadItensKit_venda& f) {
            f.setProperty("Tipo_Documento", tipo);
            // The pointer is stored as KitTarget*, the interface type, because a QVariant keeps
            // the exact type it was given and a DocumentoFalso* would be a different one.
            f.setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&documento));
        });
    }
    // The texts are returned in the box's own order, so the tests check sorting as well as
    // content.
    static QStringList offered(TFCadItensKit_venda* f) {
        QStringList out;
        for (int i = 0; i < f->cbKit->count(); ++i)
            out << f->cbKit->itemText(i);
        return out;
    }
    // Picks the n-th kit (0-based) with the arrow keys and presses "Insere Kit".
    static void insere(TFCadItensKit_venda* f, int n) {
        // The box starts with nothing chosen, so the first Down lands on kit 0 and kit n takes n +
        // 1 presses.
        f->cbKit->setFocus();
        for (int i = 0; i <= n; ++i)
            QTest::keyClick(f->cbKit, Qt::Key_Down);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
    }
    DocumentoFalso documento;
};

// A sale takes product kits alone; both order types take all three kinds, sorted by description.
// The kits are added out of order to show the sorting, and the inactive one appears in no list.
TEST_F(InsereKitTest, KitsOfferedByDocument) {
    addKit("C PRODUTOS", "P");
    addKit("A COMPLETO", "A");
    addKit("B SERVICOS", "S");
    addKit("D INATIVO", "P", "I");
    EXPECT_EQ(offered(dialogo("V")), QStringList{"C PRODUTOS"});
    EXPECT_EQ(offered(dialogo("OS")), (QStringList{"A COMPLETO", "B SERVICOS", "C PRODUTOS"}));
    EXPECT_EQ(offered(dialogo("OM")), (QStringList{"A COMPLETO", "B SERVICOS", "C PRODUTOS"}));
}

TEST_F(InsereKitTest, NothingInsertedWithoutAChosenKit) {
    addKit("KIT", "P");
    TFCadItensKit_venda* f = dialogo("V");
    prompter.expect("Selecione o Kit!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_TRUE(documento.written.isEmpty());
    EXPECT_EQ(documento.finished, 0);
}

TEST_F(InsereKitTest, ProductKitIntoASaleGivesOneItemPerProductLine) {
    const int kit = addKit("KIT P", "P");
    // Product 2 is added before product 1, so the result shows that lines follow their order in
    // the kit and not the product code.
    addKitProduct(kit, 2, "3, 2.25, 0.75, 1.10, 0.20, 0.30");
    addKitProduct(kit, 1, "1, 1.25, 0, 0, 0, 0");
    TFCadItensKit_venda* f = dialogo("V");
    prompter.expect("Itens do kit inseridos com sucesso!");
    insere(f, 0);
    EXPECT_EQ(documento.written,
              (QStringList{"P 2 qtd 3,00 unit 2,25 desc 0,75 frete 1,10 seguro 0,20 outras 0,30",
                           "P 1 qtd 1,00 unit 1,25 desc 0,00 frete 0,00 seguro 0,00 outras 0,00"}));
    EXPECT_EQ(documento.finished, 1);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(InsereKitTest, TwoPressesInsertTheKitOnce) {
    const int kit = addKit("KIT P", "P");
    addKitProduct(kit, 2, "3, 2.25, 0, 0, 0, 0");
    // The form is created by hand and run by Abre_Form as a modal dialog, so the second click and
    // the Return arrive inside the handler, after the first insertion but before the modal loop
    // has ended.
    auto* f = createForm<TFCadItensKit_venda>(nullptr);
    f->setProperty("Tipo_Documento", "OM");
    f->setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&documento));
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* d = qobject_cast<TFCadItensKit_venda*>(w);
        ASSERT_NE(d, nullptr);
        // A single success notice is queued for three gestures; the late ones must neither insert
        // nor announce anything.
        prompter.expect("Itens do kit inseridos com sucesso!");
        insere(d, 0);
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        QTest::keyClick(d->cbKit, Qt::Key_Return);
    });
    Abre_Form(f, 2);
    EXPECT_EQ(documento.written,
              QStringList{"P 2 qtd 3,00 unit 2,25 desc 0,00 frete 0,00 seguro 0,00 outras 0,00"});
    EXPECT_EQ(documento.finished, 1);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(InsereKitTest, FullKitIntoAServiceOrderGivesPartsThenServices) {
    const int kit = addKit("KIT A", "A");
    // The service goes in before the product, yet the document must receive the part first and
    // then the services in their own order.
    addKitService(kit, 1, "1.5, 11, 1, 'H'");
    addKitProduct(kit, 3, "2, 3.25, 0, 0, 0, 0");
    addKitService(kit, 2, "1, 22, 0, NULL");
    TFCadItensKit_venda* f = dialogo("OS");
    prompter.expect("Itens do kit inseridos com sucesso!");
    insere(f, 0);
    EXPECT_EQ(documento.written,
              (QStringList{"P 3 qtd 2,00 unit 3,25 desc 0,00 frete 0,00 seguro 0,00 outras 0,00",
                           "S 1 qtd 1,50 unit 11,00 desc 1,00 qtd_desc H",
                           "S 2 qtd 1,00 unit 22,00 desc 0,00 qtd_desc "}));
}

TEST_F(InsereKitTest, KitsWithoutTheLinesADocumentTakesWriteNothing) {
    // Being a "P" kit, it is offered to a sale, where its service line does not count and the
    // missing products are reported.
    const int servicos = addKit("A SO SERVICOS", "P"); // a "P" kit left with only a service line
    addKitService(servicos, 1, "1, 11, 0, NULL");
    addKit("B VAZIO", "A");
    prompter.expect(
        "Kit sem itens de produtos, insira itens de produtos neste kit para que possa ser utilizado!");
    insere(dialogo("V"), 0);
    prompter.expect(
        "Kit sem itens de produtos e serviços, insira itens de produtos ou serviços neste kit para que "
        "possa ser utilizado!");
    // An "OM" document lists both kits by description, so index 1 is "B VAZIO", which has no lines
    // of either kind.
    insere(dialogo("OM"), 1);
    EXPECT_TRUE(documento.written.isEmpty());
    // The emptiness check comes before the target is touched, so there is nothing to finish or to
    // abandon.
    EXPECT_EQ(documento.finished + documento.abandoned, 0);
}

TEST_F(InsereKitTest, ALineTheDocumentRefusesLeavesTheDocumentAsItWas) {
    const int kit = addKit("KIT", "A");
    addKitProduct(kit, 1, "1, 1.25, 0, 0, 0, 0");
    addKitProduct(kit, 2, "1, 2.25, 0, 0, 0, 0");
    addKitService(kit, 1, "1, 11, 0, NULL");
    // The two products are accepted and the service is refused as the third line, so the refusal
    // falls when lines are already pending and must be taken back.
    documento.refuseLine = 3;
    TFCadItensKit_venda* f = dialogo("OM");
    prompter.expect("Produto já inserido!");
    insere(f, 0);
    EXPECT_TRUE(documento.written.isEmpty());
    EXPECT_TRUE(documento.pending.isEmpty());
    EXPECT_EQ(documento.abandoned, 1);
    EXPECT_EQ(documento.finished, 0);
}

} // namespace
