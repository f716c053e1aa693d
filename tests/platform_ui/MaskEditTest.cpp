#include "DbMaskEdit.h"
#include "UiFixture.h"

#include <QVBoxLayout>

namespace {

// A masked input bound to the parts' free text, on the parts window.
class MaskEditTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        edit = new ui::DbMaskEdit(&window);
        edit->bind(query.get(), "OBS");
        layout->addWidget(edit);
        query->Open();
        showWindow();
    }
    // The row's text emptied, then `typed` typed into the box from its start, as a user does.
    void typeFresh(const QString& typed) {
        query->FieldByName("OBS").setValue(QVariant());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, typed);
    }

    ui::DbMaskEdit* edit = nullptr;
};

} // namespace

// Each mask as the windows write it: what an empty box shows, what typing shows and stores, and how a
// stored text is shown back. "!" only says how blanks are kept, "\" makes a literal of a mask
// character, "<>" leaves the case as typed.
TEST_F(MaskEditTest, EveryDirectiveShowsTypesAndStoresAsTheMaskSays) {
    const struct {
        const char* mask;
        const char* empty;
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"!90:00;1;_", "__:__", "1430", "14:30", "14:30"},
        {"!99/99/0000;1;_", "__/__/____", "01022026", "01/02/2026", "01/02/2026"},
        {"!99/99/00;1;_", "__/__/__", "311226", "31/12/26", "31/12/26"},
        {"999.999.999-99;1;_", "___.___.___-__", "12345678909", "123.456.789-09", "123.456.789-09"},
        {"99999-999;0;_", "_____-___", "80000123", "80000-123", "80000123"},
        {">AAA-AAAA;1;_", "___-____", "abc1d23", "ABC-1D23", "ABC-1D23"},
        {"(99) 99999-9999;1;_", "(__) _____-____", "41999887766", "(41) 99988-7766", "(41) 99988-7766"},
        {"\\L\\9-99;0;_", "L9-__", "12", "L9-12", "12"},
        {">L<LL<>LL;1;_", "_____", "aBcDe", "AbcDe", "AbcDe"},
    };
    query->Edit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        edit->setEditMask(QString::fromUtf8(c.mask));
        query->FieldByName("OBS").setValue(QVariant());
        processEvents();
        EXPECT_EQ(edit->displayText(), QString::fromUtf8(c.empty));
        typeFresh(QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->displayText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(query->FieldByName("OBS").AsString(), QString::fromUtf8(c.stored));
        // A stored text shown back in the box, away from it.
        edit->clearFocus();
        query->FieldByName("OBS").setValue(QString::fromUtf8(c.stored));
        processEvents();
        EXPECT_EQ(edit->displayText(), QString::fromUtf8(c.shown));
    }
    query->Cancel();
}
