/*
 * Checks the register of screens with their default rights, and the window that writes them into
 * TBL_PERMISSAO for a user group. The first test looks at the blocks returned by Registro_Telas
 * for the types "A", "U" and "F"; the others choose a group, run one of the two update buttons and
 * compare the stored rows with a block. For this, linhas and registro build the same text, one
 * from the table and one from the register. The generate button adds and reorders but keeps rights
 * and titles, while the default button also puts those back.
 */
#include "CadPermissaoU.h"
#include "GroupPicker.h"
#include "RegistroTelasU.h"
#include "UsersFixture.h"

#include <QComboBox>
#include <QDir>
#include <QSet>

namespace {

const QString kConfirma = "Tem certeza que deseja atualizar as Telas?";

// The order is view, insert, modify, delete, and an empty right leaves its place empty: "X|X|X|"
// lacks only the delete right.
QString marcas(const TelaRegistro& t) {
    return t.VISUALIZA + "|" + t.INCLUI + "|" + t.MODIFICA + "|" + t.EXCLUI;
}

// Counts from 1, like ORDEM in the table, and gives 0 when the screen is absent.
int posicao(const QList<TelaRegistro>& bloco, int tela) {
    for (int i = 0; i < bloco.size(); ++i)
        if (bloco[i].NUM_TELA == tela) return i + 1;
    return 0;
}

} // namespace

TEST(RegistroTelas, BlocksHoldEveryScreenOnceWithTheirDefaults) {
    struct Case {
        QString tipo;
        QList<QPair<QString, int>> contagem; // rights pattern and how many screens have it
        int ordem186;
    };
    // The counts of each block add up to 223, for example 194 + 23 + 6 for "A", so no screen with
    // another pattern can hide.
    const Case cases[] = {
        {"A", {{"X|X|X|X", 194}, {"X|X|X|", 23}, {"X|||", 6}}, 114},
        {"U", {{"X|X|X|X", 105}, {"|X|X|X", 71}, {"X|X|X|", 35}, {"|X|X|", 6}, {"X|||", 4}, {"|||", 2}}, 107},
        {"F", {{"X|X|X|X", 102}, {"|X|X|X", 86}, {"|X|X|", 19}, {"X|||", 8}, {"X|X|X|", 4}, {"|||", 4}}, 107},
    };
    QList<int> ordemA;
    for (const TelaRegistro& t : Registro_Telas("A"))
        ordemA << t.NUM_TELA;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo.toStdString());
        const QList<TelaRegistro> bloco = Registro_Telas(c.tipo);
        // Has to stop the test on failure, because fixed positions of the block are read further
        // down.
        ASSERT_EQ(bloco.size(), 223);
        QSet<int> telas;
        QHash<QString, int> por;
        for (const TelaRegistro& t : bloco) {
            telas.insert(t.NUM_TELA);
            ++por[marcas(t)];
        }
        // As many different numbers as entries means that no screen occurs twice.
        EXPECT_EQ(telas.size(), 223);
        for (const auto& [padrao, n] : c.contagem)
            EXPECT_EQ(por.value(padrao), n) << padrao.toStdString();
        // Screen 186 stands at 114 in block "A" but at 107 in "U" and "F"; 187 follows it directly
        // in all three.
        EXPECT_EQ(posicao(bloco, 186), c.ordem186);
        EXPECT_EQ(posicao(bloco, 187), c.ordem186 + 1);
        if (c.tipo != "A") EXPECT_EQ(posicao(bloco, 185), c.ordem186 - 1);
        // Apart from 186 and 187, the same order as block "A".
        QList<int> resto, restoA = ordemA;
        for (const TelaRegistro& t : bloco)
            if (t.NUM_TELA != 186 && t.NUM_TELA != 187) resto << t.NUM_TELA;
        // restoA is a copy, so ordemA stays whole for the next type.
        restoA.removeAll(186);
        restoA.removeAll(187);
        EXPECT_EQ(resto, restoA);
        // Numbers that no block may contain; 78 serves later as a row unknown to the register.
        for (int fora : {69, 70, 71, 72, 78, 264, 266, 272, 277, 283})
            EXPECT_FALSE(telas.contains(fora)) << fora;
        EXPECT_EQ(bloco[posicao(bloco, 59) - 1].NOME_TELA, c.tipo == "A"
                                                               ? "Relatórios - (Listagem de Contas Bancárias)"
                                                               : "Relatórios - (Contas Bancárias)");
        // The fourth title contains Termo_Profissionais, so the expected text is put together at
        // run time.
        EXPECT_EQ(bloco[3].NOME_TELA,
                  "Arquivo - (Cadastro de Contatos (Diversos) - Listagem de " + Termo_Profissionais + ")");
    }
    // An empty or unknown type gives no screens, which is why a group without type gets no rows.
    EXPECT_TRUE(Registro_Telas("").isEmpty());
    EXPECT_TRUE(Registro_Telas("X").isEmpty());
}

// The rights window on the test database: groups 1 "A" (seeded rights), 2 VENDAS "U", 3 OFICINA "F",
// 4 DIVERSOS without type.
class PermissoesTest : public UsersTest {
protected:
    TFCadPermissao* abre() {
        auto* f = openList<TFCadPermissao>();
        // EXPECT and not ASSERT, since ASSERT can be used only in functions that return void.
        EXPECT_EQ(f->windowTitle(), "Listagem Permissões Grupo Usuário");
        EXPECT_FALSE(f->spIncluir->isVisibleTo(f));
        EXPECT_FALSE(f->spEditar->isVisibleTo(f));
        EXPECT_FALSE(f->spExcluir->isVisibleTo(f));
        return f;
    }
    // Picks a group in the combo with the keyboard.
    static void escolhe(TFCadPermissao* f, int codigo) {
        // The combo is searched by the group's code, not by its name, so two groups called VENDAS
        // can be told apart. Home goes to the first entry and alvo presses of Down reach the
        // wanted one; the last check confirms the code.
        QComboBox* cb = f->cbusuario->combo();
        const int alvo = cb->findData(codigo);
        ASSERT_GE(alvo, 0);
        cb->setFocus();
        QTest::keyClick(cb, Qt::Key_Home);
        for (int i = 0; i < alvo; ++i)
            QTest::keyClick(cb, Qt::Key_Down);
        ASSERT_EQ(f->cbusuario->grupo(), codigo);
    }
    // True presses the button that restores the defaults, false the one that only generates. The
    // "Sim" is queued first, because the click raises the question.
    void gera(TFCadPermissao* f, bool padrao) {
        prompter.expect(kConfirma, "Sim");
        click(padrao ? f->spOk : f->sbGerarTela);
    }
    // A group's rows as "ORDEM|NUM_TELA|NOME_TELA|V|I|M|E" by ORDEM.
    QStringList linhas(int grupo) {
        // NUM_TELA settles the order of rows with equal ORDEM, so the result is the same on each
        // run.
        return rows(QString("select ORDEM, NUM_TELA, NOME_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI from "
                            "TBL_PERMISSAO where CH_COD_GRUPO = %1 order by ORDEM, NUM_TELA")
                        .arg(grupo));
    }
    QStringList registro(const QString& tipo) {
        QStringList out;
        // Position in the block becomes ORDEM, starting at 1.
        int ordem = 0;
        for (const TelaRegistro& t : Registro_Telas(tipo))
            out << QString::number(++ordem) + "|" + QString::number(t.NUM_TELA) + "|" + t.NOME_TELA + "|" +
                       marcas(t);
        return out;
    }
    // Unlike linhas, the text has no screen number, so section 0 is ORDEM and section 1 the title.
    // A missing row gives an empty string.
    QString linha(int grupo, int tela) {
        const QStringList r =
            rows(QString("select ORDEM, NOME_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI from "
                         "TBL_PERMISSAO where CH_COD_GRUPO = %1 and NUM_TELA = %2")
                     .arg(grupo)
                     .arg(tela));
        return r.isEmpty() ? QString() : r.first();
    }
    // Clicks the cell of a right on the row of a screen.
    static void clicaDireito(TFCadPermissao* f, int tela, const QString& campo) {
        // The column is found in the grid's model and the row in the dataset, relying on both
        // having the same row order.
        auto* m = f->Grid1->queryModel();
        int coluna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldName(c) == campo) coluna = c;
        ASSERT_GE(coluna, 0);
        const int iTela = f->qryPrincipal.FieldByName("NUM_TELA").Index();
        int linhaGrid = -1;
        for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
            if (f->qryPrincipal.valueAt(r, iTela).toInt() == tela) linhaGrid = r;
        ASSERT_GE(linhaGrid, 0);
        const QModelIndex idx = m->index(linhaGrid, coluna);
        // Scrolling comes first: visualRect refers to the viewport, and a click on a row out of
        // view would miss it.
        f->Grid1->scrollTo(idx);
        QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(idx).center());
    }
};

TEST_F(PermissoesTest, TheSeedOfTheAdministratorGroupIsBlockA) {
    EXPECT_EQ(linhas(1), registro("A"));
}

TEST_F(PermissoesTest, ANewGroupGetsItsBlockInOrder) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (5, 'GERENCIA', 'A')");
    auto* f = abre();
    escolhe(f, 5);
    // The new group starts without rows, so the generate button alone must supply all 223.
    EXPECT_EQ(f->qryPrincipal.RecordCount(), 0);
    gera(f, false);
    EXPECT_EQ(linhas(5), registro("A"));
    EXPECT_EQ(f->qryPrincipal.RecordCount(), 223);
    EXPECT_EQ(f->Contador_Telas, 223);
    // The variable holds group codes, 2 and 3; here the default button fills the groups, not the
    // generate button.
    for (int tipo : {2, 3}) {
        escolhe(f, tipo);
        gera(f, true);
    }
    // The same places as in the register: 107 for screen 186 in "U", 108 for 187 in "F", 114 for
    // 186 in "A".
    EXPECT_EQ(linha(2, 186).section('|', 0, 0), "107");
    EXPECT_EQ(linha(3, 187).section('|', 0, 0), "108");
    EXPECT_EQ(linha(5, 186).section('|', 0, 0), "114");
    EXPECT_EQ(linhas(3), registro("F"));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(PermissoesTest, GenerateKeepsChangesAndDefaultRestoresThem) {
    // Three departures from block "A" are prepared: screen 80 loses a right and its title, screen
    // 1 gets a wrong order, and screen 78, which is in no block, is added.
    exec("UPDATE TBL_PERMISSAO SET EXCLUI = NULL, NOME_TELA = 'NOME ANTIGO' WHERE CH_COD_GRUPO = 1 AND "
         "NUM_TELA = 80");
    exec("UPDATE TBL_PERMISSAO SET ORDEM = 300 WHERE CH_COD_GRUPO = 1 AND NUM_TELA = 1");
    exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, NOME_TELA, VISUALIZA, ORDEM) VALUES (1, 78, "
         "'BACKUP', 'X', 50)");
    auto* f = abre();
    escolhe(f, 1);
    gera(f, false);
    // Generating leaves the missing right and the old title as they are, yet brings screen 1 back
    // from 300 to 1.
    EXPECT_EQ(linha(1, 80), "137|NOME ANTIGO|X|X|X|");
    EXPECT_EQ(linha(1, 1).section('|', 0, 0), "1");
    EXPECT_EQ(linha(1, 78), "50|BACKUP|X|||");
    gera(f, true);
    EXPECT_EQ(linha(1, 80), "137|Sistema - (Listagem de Grupos)|X|X|X|X");
    // A row outside the register is left alone even by the default button.
    EXPECT_EQ(linha(1, 78), "50|BACKUP|X|||");
    // The 223 screens of the block plus the extra row for 78.
    EXPECT_EQ(scalar("select count(*) from TBL_PERMISSAO where CH_COD_GRUPO = 1").toInt(), 224);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(PermissoesTest, ATypeChangeKeepsRightsAndReorders) {
    auto* f = abre();
    escolhe(f, 2);
    gera(f, false);
    exec("UPDATE TBL_PERMISSAO SET VISUALIZA = 'X' WHERE CH_COD_GRUPO = 2 AND NUM_TELA = 89");
    // Changed in the table while the window is open and the group already chosen; the new order
    // below shows that the next pass reads the type afresh.
    exec("UPDATE TBL_GRUPO SET TIPO = 'A' WHERE CODIGO = 2");
    gera(f, false);
    // The view right given by hand survives, while the order is now that of block "A".
    EXPECT_EQ(linha(2, 89), "145|Administrador - (Permissão de Usuário)|X|X|X|X");
    EXPECT_EQ(linha(2, 186), "114|Relatórios - (Relatório de Contas Bancárias)|X|X|X|X");
    // Still the title and the empty view right of block "U", but placed by "A" at 113, just before
    // 186.
    EXPECT_EQ(linha(2, 59), "113|Relatórios - (Contas Bancárias)||X|X|X");
    EXPECT_EQ(linha(2, 168), "88|Pesquisa - (Vendas À Receber)||||");
    // Only now do the title and rights of "A" replace those left from "U".
    gera(f, true);
    EXPECT_EQ(linha(2, 59), "113|Relatórios - (Listagem de Contas Bancárias)|X|X|X|X");
    EXPECT_EQ(linha(2, 168), "88|Pesquisa - (Vendas À Receber)|X|||");
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(PermissoesTest, PassesThatWriteNothing) {
    auto* f = abre();
    // The whole table is kept, so a write to any group would be noticed.
    const QStringList antes = rows("select * from TBL_PERMISSAO order by COD_PERMISSAO");
    prompter.expect(kConfirma, "Não");
    click(f->sbGerarTela);
    // The question comes before the check for a chosen group, so even with none chosen "Sim" is
    // asked for first and the notice follows.
    prompter.expect(kConfirma, "Sim");
    prompter.expect("Selecione Primeiro um Grupo de Usuário");
    click(f->spOk);
    EXPECT_EQ(prompter.titles.last(), "Informação");
    // Group 4 has no type, so its block is empty and the confirmed pass has nothing to write.
    escolhe(f, 4);
    gera(f, true);
    EXPECT_EQ(rows("select * from TBL_PERMISSAO order by COD_PERMISSAO"), antes);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(PermissoesTest, AClickSwitchesARightAndCommits) {
    // A blank instead of null must count as switched off: the first click has to store "X".
    exec("UPDATE TBL_PERMISSAO SET VISUALIZA = ' ' WHERE CH_COD_GRUPO = 1 AND NUM_TELA = 82");
    auto* f = abre();
    escolhe(f, 1);
    clicaDireito(f, 82, "VISUALIZA");
    EXPECT_EQ(scalar("select VISUALIZA from TBL_PERMISSAO where CH_COD_GRUPO = 1 and NUM_TELA = 82"), "X");
    clicaDireito(f, 82, "VISUALIZA");
    // Switching off stores null, not the blank the row began with.
    EXPECT_TRUE(
        scalar("select VISUALIZA from TBL_PERMISSAO where CH_COD_GRUPO = 1 and NUM_TELA = 82").isNull());
    // Screen 168 has only the view right in block "A", so the click turns an empty delete right
    // into "X".
    clicaDireito(f, 168, "EXCLUI");
    EXPECT_EQ(scalar("select EXCLUI from TBL_PERMISSAO where CH_COD_GRUPO = 1 and NUM_TELA = 168"), "X");
    const QString antes = linha(1, 80);
    // A click outside the four rights columns must change nothing.
    clicaDireito(f, 80, "NOME_TELA");
    EXPECT_EQ(linha(1, 80), antes);

    // VELK_BINARY_DIR is a macro holding a string literal, joined to the rest at compile time;
    // mkpath creates the folder, without which save would fail.
    const QString pasta = QStringLiteral(VELK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(pasta);
    f->resize(1000, 600);
    EXPECT_TRUE(f->grab().save(pasta + "/users_permissoes.png"));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(PermissoesTest, GroupsOfTheSameNameStayApart) {
    // Same name as group 2 but type "F", so a mix-up by name would show as the wrong block.
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (5, 'VENDAS', 'F')");
    auto* f = abre();
    escolhe(f, 2);
    gera(f, true);
    escolhe(f, 5);
    // Group 2 has its rows by now, yet none of them may appear for group 5.
    EXPECT_EQ(f->qryPrincipal.RecordCount(), 0);
    gera(f, false);
    EXPECT_EQ(linhas(5), registro("F"));
    EXPECT_EQ(linhas(2), registro("U"));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(PermissoesTest, GenerateWithTheGridFilteredReadsEveryRowOfTheGroup) {
    auto* f = abre();
    escolhe(f, 1);
    const int i = f->cbCampo->findText("Nome da Tela");
    ASSERT_GE(i, 0);
    f->cbCampo->setCurrentIndex(i);
    emit f->cbCampo->activated(i);
    f->edValorString->setText("Sistema");
    click(f->sbExecutar);
    // Some rows but fewer than 30 prove that the filter is at work; without that the checks below
    // would show nothing.
    ASSERT_GT(f->qryPrincipal.RecordCount(), 0);
    ASSERT_LT(f->qryPrincipal.RecordCount(), 30);
    exec("UPDATE TBL_PERMISSAO SET EXCLUI = NULL WHERE CH_COD_GRUPO = 1 AND NUM_TELA = 2");
    gera(f, false);
    // A pass that saw only the filtered rows would take the others for missing and add them again,
    // raising the count above 223.
    EXPECT_EQ(scalar("select count(*) from TBL_PERMISSAO where CH_COD_GRUPO = 1").toInt(), 223);
    gera(f, true);
    // The right removed from screen 2 is back, and rows outside the filter match the block as
    // well.
    EXPECT_EQ(linhas(1), registro("A"));
    // The grid shows the group's rows only, still filtered.
    const int iGrupo = f->qryPrincipal.FieldByName("CH_COD_GRUPO").Index();
    for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
        EXPECT_EQ(f->qryPrincipal.valueAt(r, iGrupo).toInt(), 1);
    EXPECT_EQ(prompter.pending(), 0);
}
