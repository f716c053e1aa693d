/*
 * Runs TFCadCargo and TFCadDepartamento through one script, handling both as TFCadDescricaoStaff.
 * On each screen a description already in the table is refused, a new one is stored and its key
 * handed back, and the stored row is then edited twice. The steps build on one another, and the
 * query on the table near the end checks what they left behind.
 */
#include "CadCargoU.h"
#include "CadDepartamentoU.h"
#include "DbEdit.h"
#include "LtCargoU.h"
#include "LtDepartamentoU.h"
#include "StaffFixture.h"

namespace {

class StaffNomesTest : public StaffTest {};

TEST_F(StaffNomesTest, RepeatedDescriptionsRefusedOwnAccepted) {
    exec("INSERT INTO TBL_CARGO (DESCRICAO) VALUES ('MECANICO')");
    exec("INSERT INTO TBL_DEPARTAMENTO (DESCRICAO) VALUES ('OFICINA')");
    struct Case {
        std::function<TFCadDescricaoStaff*()> open;
        QString existente, repetida, tabela, chave;
    };
    const Case cases[] = {
        {[this] { return novo<TFCadCargo>(); }, "MECANICO", "Cargo já cadastrado !", "TBL_CARGO",
         "COD_CARGO"},
        {[this] { return novo<TFCadDepartamento>(); }, "OFICINA", "Departamento já cadastrado !",
         "TBL_DEPARTAMENTO", "COD_DEPARTAMENTO"},
    };
    for (const Case& c : cases) {
        TFCadDescricaoStaff* f = c.open();
        ASSERT_FALSE(f->Refused());
        // The same name, and the same name but for a trailing blank (Firebird compares padded text).
        for (const QString& typed : {c.existente, c.existente + " "}) {
            // Queued before the save, because the message comes up while the save runs.
            prompter.expect(c.repetida);
            retype(f->edDescricao, typed);
            save(f->edDescricao);
            // A refusal leaves the insert open, so the next text typed goes into the same unsaved
            // record.
            EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
            EXPECT_EQ(f->focusWidget(), f->edDescricao);
        }
        retype(f->edDescricao, "NOVO");
        save(f->edDescricao);
        // The database's key comes back to the opener.
        const QVariant key = scalar("select " + c.chave + " from " + c.tabela + " where DESCRICAO = 'NOVO'");
        ASSERT_TRUE(key.isValid());
        EXPECT_EQ(f->Chave_Salva.toInt(), key.toInt());
        EXPECT_EQ(f->edCodigo->text(), key.toString());
        // Saving it again with its own description excludes its own row.
        ctrl(f->edDescricao, Qt::Key_E);
        retype(f->edDescricao, "NOVO");
        save(f->edDescricao);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        ctrl(f->edDescricao, Qt::Key_E);
        retype(f->edDescricao, "NOVO NOME");
        save(f->edDescricao);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        // Exactly two rows, the seeded one first by key: the refusals stored nothing and both
        // edits changed the new row in place.
        EXPECT_EQ(rows("select DESCRICAO from " + c.tabela + " order by " + c.chave),
                  (QStringList{c.existente, "NOVO NOME"}));
        // The history names the screen by its caption.
        EXPECT_TRUE(rows("select TIPO from TBL_HIST_CADASTRO where NOME_TELA = '" + f->windowTitle() + "'")
                        .contains("E"));
        delete f;
    }
    // Two refusals on each of two screens: all four queued messages must have been used up.
    EXPECT_EQ(prompter.pending(), 0);
}

} // namespace
