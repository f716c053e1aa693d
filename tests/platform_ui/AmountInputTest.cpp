#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "TypedAmountCases.h"
#include "UiFixture.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>

// An amount input and a plain input on the parts' "Valor" (NUMERIC(15,2)), worked with the keyboard and
// the clipboard.
class AmountInputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* form = new QFormLayout(&window);
        edValor = new ui::DbCurrencyEdit(&window);
        edValor->bind(query.get(), "VALOR");
        edTexto = new ui::DbEdit(&window);
        edTexto->bind(query.get(), "VALOR");
        edDescricao = new ui::DbEdit(&window);
        edDescricao->bind(query.get(), "DESCRICAO");
        form->addRow("Valor", edValor);
        form->addRow("Valor (texto)", edTexto);
        form->addRow("Descrição", edDescricao);
        query->Open();
        query->FieldByName("VALOR").DisplayLabel = "Valor";
        showWindow();
    }
    static void paste(QWidget* w, const QString& text) {
        QClipboard* area = QGuiApplication::clipboard();
        area->setText(text);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    }
    // What the row holds now and what the database holds after a post.
    QString valor() { return query->FieldByName("VALOR").AsMoney().toString(); }
    QString gravado() {
        query->Post();
        const QString v = stored(1, "VALOR").isValid()
                              ? db::Money::fromDouble(stored(1, "VALOR").toDouble()).toString()
                              : QString("NULL");
        query->Edit();
        return v;
    }

    ui::DbCurrencyEdit* edValor = nullptr;
    ui::DbEdit* edTexto = nullptr;
    ui::DbEdit* edDescricao = nullptr;
};

TEST_F(AmountInputTest, APastedTextIsAnAmountOrRefusedAndTheFieldKeepsItsValue) {
    query->Edit();
    for (const TypedAmountCase& c : typedAmountCases()) {
        SCOPED_TRACE(c.text.toStdString());
        QTest::mouseClick(edValor, Qt::LeftButton); // selects the whole text
        const QString antes = edValor->text();
        if (c.pasted.isEmpty())
            notices.expect(c.tooLong ? "O campo \"Valor\" aceita no máximo 13 dígitos antes da vírgula!"
                                     : "Valor inválido no campo \"Valor\"!");
        paste(edValor, c.text);
        processEvents();
        if (c.pasted.isEmpty()) {
            EXPECT_EQ(edValor->text(), antes);
            EXPECT_EQ(valor(), "1234,5");
        } else {
            EXPECT_EQ(edValor->text(), c.text);
            EXPECT_EQ(valor(), c.pasted);
        }
        EXPECT_EQ(gravado(), c.pasted.isEmpty() ? QString("1234,5") : c.pasted);
        EXPECT_EQ(notices.pending(), 0);
        // back to the row's first value for the next text
        query->FieldByName("VALOR").setAsMoney(db::Money::fromScaled(12345, -1));
    }
}

TEST_F(AmountInputTest, TypedKeysThatMakeNoAmountAreDroppedSilently) {
    query->Edit();
    for (const TypedAmountCase& c : typedAmountCases()) {
        SCOPED_TRACE(c.text.toStdString());
        QTest::mouseClick(edValor, Qt::LeftButton);
        QTest::keyClicks(edValor, c.text);
        EXPECT_EQ(valor(), c.typed);
        edDescricao->setFocus();
        processEvents();
        EXPECT_EQ(gravado(), c.typed);
        EXPECT_TRUE(notices.texts.isEmpty()) << notices.texts.join(" / ").toStdString();
    }
}

// A text on its way to an amount ("1.", "1.500.0") left behind is refused when the input is left; the
// field keeps the amount the text last made.
TEST_F(AmountInputTest, ATextLeftHalfWayIsRefusedWhenTheInputIsLeft) {
    query->Edit();
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"7.", "7"}, {"1.500.0", "1500"}, {",", "1234,5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        query->FieldByName("VALOR").setAsMoney(db::Money::fromScaled(12345, -1));
        QTest::mouseClick(edValor, Qt::LeftButton);
        QTest::keyClicks(edValor, c.typed);
        EXPECT_EQ(edValor->text(), QString(c.typed));
        notices.expect("Valor inválido no campo \"Valor\"!");
        edDescricao->setFocus();
        processEvents();
        EXPECT_EQ(notices.pending(), 0);
        EXPECT_EQ(valor(), QString(c.kept));
    }
}

// A plain input bound to an amount field reads its text through the same reader: a pasted "1e9" or
// "1.5000" is no amount, "1.500" is fifteen hundred.
TEST_F(AmountInputTest, APlainInputOnAnAmountFieldReadsTheSameWay) {
    query->Edit();
    for (const TypedAmountCase& c : typedAmountCases()) {
        SCOPED_TRACE(c.text.toStdString());
        edTexto->setFocus();
        QTest::keyClick(edTexto, Qt::Key_A, Qt::ControlModifier);
        paste(edTexto, c.text);
        if (c.pastedSigned.isEmpty())
            notices.expect(c.tooLong ? "O campo \"Valor\" aceita no máximo 13 dígitos antes da vírgula!"
                                     : "Valor inválido no campo \"Valor\"!");
        edDescricao->setFocus();
        processEvents();
        EXPECT_EQ(notices.pending(), 0);
        const QString esperado = c.pastedSigned.isEmpty() ? QString("1234,5") : c.pastedSigned;
        EXPECT_EQ(gravado(), esperado);
        query->FieldByName("VALOR").setAsMoney(db::Money::fromScaled(12345, -1));
    }
}

// A plain input on a floating column, or on a NUMERIC of more than four decimals, reads its text through
// the same reader and keeps every decimal typed: "1.500" is fifteen hundred; "1e9" and "+5" are no amount.
TEST_F(AmountInputTest, APlainInputOnAFloatingOrSixDecimalColumnReadsTheSameWay) {
    db.ExecuteImmediate("CREATE TABLE TBL_TAXA (CODIGO INTEGER NOT NULL PRIMARY KEY, TAXA DOUBLE PRECISION, "
                        "IOF NUMERIC(15,6))");
    db.ExecuteImmediate("INSERT INTO TBL_TAXA VALUES (1, 7, 7)");
    db::Transaction t(&db);
    db::UpdateSql up{"TBL_TAXA", {"CODIGO"}};
    db::Query q(&db, &t);
    q.setUpdateObject(&up);
    q.setSQL("SELECT CODIGO, TAXA, IOF FROM TBL_TAXA");
    q.Open();
    q.FieldByName("TAXA").DisplayLabel = "Taxa";
    q.FieldByName("IOF").DisplayLabel = "IOF";
    auto* edTaxa = new ui::DbEdit(&window);
    edTaxa->bind(&q, "TAXA");
    auto* edIof = new ui::DbEdit(&window);
    edIof->bind(&q, "IOF");
    window.layout()->addWidget(edTaxa);
    window.layout()->addWidget(edIof);
    processEvents();
    const struct {
        const char* text;
        double stored; // 7 (as before) when refused
        bool refused;
    } cases[] = {
        {"1.500", 1500, false},
        {"1.234,5678", 1234.5678, false},
        {"0,000125", 0.000125, false},
        {"-2,5", -2.5, false},
        {"1e9", 7, true},
        {"+5", 7, true},
        {"1.5000", 7, true},
    };
    for (auto [edit, campo] : {std::pair{edTaxa, "TAXA"}, std::pair{edIof, "IOF"}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(campo) + " " + c.text);
            q.Edit();
            q.FieldByName(campo).setValue(7.0);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            paste(edit, c.text);
            if (c.refused)
                notices.expect("Valor inválido no campo \"" + q.FieldByName(campo).DisplayLabel + "\"!");
            edDescricao->setFocus();
            processEvents();
            EXPECT_EQ(notices.pending(), 0);
            q.Post();
            t.CommitRetaining();
            db::Transaction leitura(&db);
            db::Query r(&db, &leitura);
            r.setSQL(QString("SELECT %1 FROM TBL_TAXA WHERE CODIGO = 1").arg(campo));
            r.Open();
            EXPECT_DOUBLE_EQ(r.Fields(0).Value().toDouble(), c.stored);
        }
    }
}
