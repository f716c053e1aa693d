/*
 * Opens the job title and department lists over a few seeded rows and checks their captions, order
 * and search fields. It then adds and edits a job title from the grid by keyboard, with a script
 * playing the user in the modal window. What matters after each dialog is the record the list
 * stands on.
 */
#include "CadCargoU.h"
#include "CadDepartamentoU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LtCargoU.h"
#include "LtDepartamentoU.h"
#include "ModalScript.h"
#include "RegistraStaffU.h"
#include "StaffFixture.h"

#include <QComboBox>

namespace {

class StaffListasTest : public StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        Registra_Staff();
    }
    // Opens a list through Abre_Form and lets pending events run before the test reads it. The
    // checks are EXPECT because ASSERT can only be used in a function that returns void.
    template <class T> T* openList() {
        T* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    // Reads by row number instead of moving through the query, so the current record, which the
    // test checks next, is not disturbed.
    static QStringList coluna(TFLtModelo* f, const QString& campo) {
        QStringList out;
        const int i = f->qryPrincipal.FieldByName(campo).Index();
        for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
            out << f->qryPrincipal.valueAt(r, i).toString();
        return out;
    }
};

TEST_F(StaffListasTest, ListsByDescriptionAndStandOnTheNewRecord) {
    EXPECT_EQ(FormRegistry::classForScreen(176), "TFLtCargo");
    EXPECT_EQ(FormRegistry::classForScreen(177), "TFLtDepartamento");
    EXPECT_EQ(FormRegistry::classForScreen(204), "TFCadFuncPgt");
    EXPECT_EQ(FormRegistry::classForScreen(206), "TFCadCargo");
    EXPECT_EQ(FormRegistry::classForScreen(207), "TFCadDepartamento");
    // Inserted out of alphabetical order and without keys: the sorted result has to come from the
    // list, and the test looks the keys up by description.
    for (const char* d : {"SOLDADOR", "ELETRICISTA", "MECANICO"})
        exec(QString("INSERT INTO TBL_CARGO (DESCRICAO) VALUES ('%1')").arg(d));
    for (const char* d : {"PINTURA", "FUNILARIA"})
        exec(QString("INSERT INTO TBL_DEPARTAMENTO (DESCRICAO) VALUES ('%1')").arg(d));
    auto* d = openList<TFLtDepartamento>();
    EXPECT_EQ(d->windowTitle(), "Listagem de Departamentos");
    EXPECT_EQ(coluna(d, "DESCRICAO"), (QStringList{"FUNILARIA", "PINTURA"}));

    auto* f = openList<TFLtCargo>();
    EXPECT_EQ(f->windowTitle(), "Listagem de Cargos");
    EXPECT_EQ(coluna(f, "DESCRICAO"), (QStringList{"ELETRICISTA", "MECANICO", "SOLDADOR"}));
    QStringList campos;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        campos << f->cbCampo->itemText(i);
    EXPECT_TRUE(campos.contains("Descrição Cargo"));
    EXPECT_TRUE(campos.contains("Código Cargo"));

    // "Novo": the new title's key comes back and the list stands on it.
    {
        // The script must exist before the key press that opens the dialog, and the block ends it
        // before the next dialog gets its own.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadCargo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert);
            input::retype(e->edDescricao, "BORRACHEIRO");
            save(e->edDescricao);
            // Ctrl+F closes the dialog, which lets the key press on the grid return.
            ctrl(e->edDescricao, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Insert);
    }
    const int novo = scalar("select COD_CARGO from TBL_CARGO where DESCRICAO = 'BORRACHEIRO'").toInt();
    // A row that was not found would give 0 from toInt(), so this also proves that the insert
    // reached the table.
    EXPECT_GT(novo, 0);
    EXPECT_EQ(coluna(f, "DESCRICAO"), (QStringList{"BORRACHEIRO", "ELETRICISTA", "MECANICO", "SOLDADOR"}));
    EXPECT_EQ(f->qryPrincipal.FieldByName("COD_CARGO").AsInteger(), novo);

    // "Editar" closed without a change: no re-read, the row stays current.
    ASSERT_TRUE(
        f->qryPrincipal.Locate("COD_CARGO", scalar("select COD_CARGO from TBL_CARGO where DESCRICAO = "
                                                   "'MECANICO'")));
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadCargo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->edDescricao->text(), "MECANICO");
            ctrl(e->edDescricao, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(f->qryPrincipal.FieldByName("DESCRICAO").AsString(), "MECANICO");
}

} // namespace
