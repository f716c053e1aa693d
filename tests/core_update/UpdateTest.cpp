/*
 * Exercises the database update against a copied database, together with the dated safety copy and
 * two text helpers that read script names and statements. The fixture points the program's global
 * paths at the copy and fixes the program's level at 127 and the applied level at 126. The update
 * cases prepare the script folder, let Verifica_Scripts fill Lista_Scripts, queue the message they
 * expect and only then call Atualiza_Sistema. Because the update closes the program's connection,
 * results are read back through a separate attachment.
 */
#include "AtualizacaoU.h"
#include "CoreFixture.h"
#include "FixedClock.h"

#include <QDir>
#include <QFile>

class UpdateTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The trailing slash matters: write() and the Erros.log checks append a bare file name to
        // this string.
        scripts = copy.file("Scripts/");
        QDir().mkpath(scripts);
        Caminho_Scripts = scripts;
        Caminho_Banco = copy.mainPath();
        Conexao_Banco = copy.mainPath();
        // An empty server name stands for a local database; a name left here would make the dated
        // copy refuse to run.
        Servidor_Banco.clear();
        // A level of the tests' own: the cases hold whatever level the program is at.
        Arquivo_Nivel_Script = "VELK-127.SQL";
        // Applied level 126, recorded with names of unequal width.
        exec("DELETE FROM TBL_SCRIPTS");
        // As text, 'VELK-99.SQL' sorts after 'VELK-126.SQL', so a level taken from the highest
        // name would be 99. The expected 126 only comes out when the numbers are compared.
        exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-99.SQL', 99)");
        exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-126.SQL', 126)");
    }
    // Creates or truncates the script file. The ASSERT leaves only this helper when the file
    // cannot be opened; the calling test goes on.
    void write(const QString& name, const QString& text) {
        QFile f(scripts + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // Builds the statement by which a script records itself as applied. arg() fills both %1
    // markers, so record(127) yields 'VELK-127.SQL' and 127, and the closing newline lets it be
    // appended to other statements.
    static QString record(int n) {
        return QString("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-%1.SQL', %1);\n").arg(n);
    }
    // Reads through a fresh attachment (the update closes the program's own).
    QVariant fresh(const QString& sql) {
        // Declared in this order so that the query goes first on leaving, then the transaction,
        // then the attachment. No row gives an invalid QVariant, whose toInt() is 0, the same as a
        // count of zero.
        db::Database d;
        d.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&d);
        db::Query q(&d, &t);
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    }
    QString scripts;
};

TEST(ScriptNumbers, FromFileNames) {
    // Case, outer blanks and leading zeros are accepted. Anything but plain digits between the
    // dash and the extension gives 0, which stands for "not a script"; a second dash is not read
    // as a minus sign.
    const std::pair<const char*, int> cases[] = {
        {"VELK-127.SQL", 127}, {"velk-0127.sql", 127}, {" VELK-5.SQL ", 5}, {"VELK-12A.SQL", 0},
        {"VELKX.SQL", 0},      {"VELK-.SQL", 0},       {"VELK--1.SQL", 0},  {"VELK-1.2.SQL", 0}};
    for (const auto& [name, n] : cases)
        EXPECT_EQ(Numero_Script(name), n) << name;
}

TEST(ScriptProgress, LinesOfTheLog) {
    const std::pair<const char*, const char*> cases[] = {
        {"SET TERM ^ ;", "* Setando Terminal."},
        {"SET SQL DIALECT 3;", "* Setando Dialeto para SQL em 3."},
        {"SET NAMES UTF8;", ""},
        {"connect 'x.gdb' user 'A' password 'B';", "* Conectando ao banco de dados: \"'x.gdb'\""},
        {"CREATE TABLE TBL_X (A INTEGER);", "Criando  tabela TBL_X"},
        {"create trigger TBL_X_BI for TBL_X active", "Criando  gatilho TBL_X_BI para tabela TBL_X"},
        {"DROP TRIGGER TBL_X_BI;", "Apagando  gatilho TBL_X_BI;"},
        {"ALTER   PROCEDURE   SOMA(A INTEGER)", "Alterando  procedimento SOMA(A"},
        {"CREATE DATABASE 'a.fdb';", "Criando  banco de dados \"'a.fdb';\""},
    };
    for (const auto& [line, expected] : cases) {
        // The flag starts at the opposite of the expected value, so the call has to set it. It is
        // separate from the text because SET NAMES is recognised and still yields an empty line.
        bool has = false;
        EXPECT_EQ(Linha_Progresso(line, &has), QString(expected)) << line;
        EXPECT_TRUE(has) << line;
    }
    // Starts true here, to prove that an unrecognised statement clears it.
    bool has = true;
    EXPECT_EQ(Linha_Progresso("INSERT INTO X VALUES (1);", &has), QString());
    EXPECT_FALSE(has);
}

TEST_F(UpdateTest, OnlyScriptsAboveTheAppliedLevelAndUpToTheProgramsRun) {
    // 125 is below the applied 126 and 128 is above the program's 127, so both must be left out
    // although their files are valid.
    write("VELK-125.SQL", "CREATE TABLE T125 (A INTEGER);\n" + record(125));
    write("velk-127.sql", "CREATE TABLE T127 (A INTEGER);\nINSERT INTO T127 VALUES (7);\n" + record(127));
    write("VELK-128.SQL", "CREATE TABLE T128 (A INTEGER);\n" + record(128));
    write("VELK-12A.SQL", "CREATE TABLE T12A (A INTEGER);");
    write("VELKX.SQL", "CREATE TABLE TX (A INTEGER);");
    write("LEIAME.TXT", "");

    EXPECT_EQ(Nivel_Aplicado(), 126);
    ASSERT_TRUE(Verifica_Scripts());
    // Each entry is the number padded to four digits followed by the file name as found on disk.
    // With the padding, text order equals numeric order: 0099 comes before 0127.
    EXPECT_EQ(Lista_Scripts, (QStringList{"0127velk-127.sql"}));

    // The expected message has to be queued before the call that shows it.
    prompter.expect("Atualização concluída com sucesso.\rO sistema VELKORA será encerrado");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida);
    EXPECT_FALSE(Modulo->Conect.Connected());
    EXPECT_EQ(fresh("SELECT A FROM T127").toInt(), 7);
    EXPECT_EQ(
        fresh("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('T125','T128','T12A','TX')")
            .toInt(),
        0);
    EXPECT_TRUE(Log_Atualizacao.contains("Rodando o script: velk-127.sql"));
    // The script written above has no dialect statement, so this line comes from the lines the
    // update puts before the file's own text.
    EXPECT_TRUE(Log_Atualizacao.contains("* Setando Dialeto para SQL em 3."));
    EXPECT_TRUE(Log_Atualizacao.contains("Criando  tabela T127"));
    EXPECT_FALSE(QFile::exists(scripts + "Erros.log"));

    // The next start finds the level reached: nothing runs twice.
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    // Reopened first, because the update left Modulo->Conect closed and the level is read through
    // it.
    EXPECT_FALSE(Verifica_Scripts());
}

TEST_F(UpdateTest, FailingStatementIsLoggedAndTheRestOfItsScriptRuns) {
    // Takes the applied level down to 125, so that 126 and 127 are both due and the first can stop
    // the second.
    exec("DELETE FROM TBL_SCRIPTS WHERE ARQUIVO = 'VELK-126.SQL'");
    exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-125.SQL', 125)");
    write("VELK-126.SQL", "CREATE TABLE T1 (A INTEGER);\nINSERT INTO NAO_EXISTE VALUES (1);\n"
                          "CREATE TABLE T2 (A INTEGER);\n" +
                              record(126));
    write("VELK-127.SQL", "CREATE TABLE T3 (A INTEGER);\n" + record(127));
    ASSERT_TRUE(Verifica_Scripts());
    EXPECT_EQ(Lista_Scripts.size(), 2);

    prompter.expect("Houve erro na atualização!!");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Erro);
    EXPECT_EQ(Qtd_Erros_Script, 1);
    EXPECT_EQ(fresh("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('T1','T2')").toInt(), 2);
    // The failing script runs to its end, but the script after it is not started.
    EXPECT_EQ(fresh("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T3'").toInt(), 0);
    // the script with the failure does not count
    EXPECT_EQ(fresh("SELECT MAX(NR_SCRIPT) FROM TBL_SCRIPTS").toInt(), 125);

    QFile log(scripts + "Erros.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // the failing statement ends on line 4: two lines come before the file's own
    EXPECT_TRUE(text.contains("*** Erro na linha: 4 ***")) << text.toStdString();
    EXPECT_TRUE(text.contains("FAILED - ")) << text.toStdString();
    EXPECT_TRUE(text.contains("NAO_EXISTE")) << text.toStdString();
}

TEST_F(UpdateTest, RefusedWhileOtherUsersAreAttached) {
    write("VELK-127.SQL", "CREATE TABLE T3 (A INTEGER);\n" + record(127));
    ASSERT_TRUE(Verifica_Scripts());
    // A second attachment beside the program's own is enough for the refusal; the program's own
    // does not count, as the successful update shows.
    db::Database other;
    other.Open(TModulo::connectParams(copy.mainPath()));
    prompter.expect("Para executar a atualização é necessário que o VELKORA esteja fechado.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::UsuariosConectados);
    other.Close();
    EXPECT_EQ(fresh("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T3'").toInt(), 0);
}

TEST_F(UpdateTest, MissingFilesAreReported) {
    // True with an empty list: the answer says the database is behind the program (126 against
    // 127), not that a script was found.
    ASSERT_TRUE(Verifica_Scripts());
    EXPECT_TRUE(Lista_Scripts.isEmpty());
    prompter.expect("os arquivos necessários não foram encontrados.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::SemArquivos);
}

TEST_F(UpdateTest, DatedCopyIsConsistentAndNeverOverwritten) {
    // The copy's name carries the time to the second, here 090507 for 9:05:07, so a fixed clock
    // makes it predictable and lets two calls collide.
    os::FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7)));
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('ANTES_DA_COPIA', 'S')");
    const QString path = Copia_Banco();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith("/VELKORA/database/bkp_VELKORAuso12-12-2026_090507.gdb")) << path.toStdString();
    EXPECT_TRUE(Copia_Banco().isEmpty()); // same second: the older copy stays

    db::Database d;
    // Opening the copy as a database of its own shows that it needs no restore step, and the row
    // written just before the copy must be in it.
    d.Open(TModulo::connectParams(path));
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG = 'ANTES_DA_COPIA'");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    // the original is usable again after the copy
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('DEPOIS_DA_COPIA', 'S')");
}
