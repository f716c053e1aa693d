#include "AtualizacaoU.h"
#include "CadMovimentoU.h"
#include "CadOSU.h"
#include "EditorRequest.h"
#include "FixedClock.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "InicioU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "OsServicesOverride.h"
#include "QueryRows.h"
#include "RecordingOs.h"
#include "RegionalDateFormat.h"
#include "Registro.h"
#include "ReleasedDatabase.h"
#include "ScopedState.h"
#include "ScriptedPrompter.h"
#include "Services.h"
#include "SituacaoDocumento.h"
#include "StartLogin.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kAvisoAtualizacao = "Foram detectadas atualizações para o sistema.";
const QString kAtualizado = "Atualização concluída com sucesso.\rO sistema VELKORA será encerrado, favor "
                            "reinicialize-o.";

// Rows of every table of a database, each read with the columns given for it.
using Snapshot = QMap<QString, QStringList>;

} // namespace

// A workshop's database of the last release, with its rows, started by the whole program as it stands:
// Config.ini beside the program names it and the folder the shipped update scripts were put in; today
// is 04/05/2026 10:30.
class ReleaseUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        os.setProgramFolder(dir.path());
        os.setTempFolder(dir.path());
        os.setHomeFolder(dir.file("home"));
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        Registra_Programa();
        ReleasedDatabase::copyTo(database());
        ASSERT_TRUE(QFile::copy(VELK_TEMPLATE_DIR "/cep.fdb", dir.file("CEP.FDB")));
        QFile::setPermissions(dir.file("CEP.FDB"), QFile::ReadOwner | QFile::WriteOwner);
        // What the installation does: the shipped scripts in the configured folder.
        QDir().mkpath(dir.file("Scripts"));
        for (const QString& file : ReleasedDatabase::updateFiles())
            ASSERT_TRUE(QFile::copy(file, dir.file("Scripts/") + file.section('/', -1)));
        QDir().mkpath(dir.file("backup"));
        QFile config(dir.file("Config.ini"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(
            QString("[DATABASE]\nPATH=" + database() + "\nPATH_CEP=" + dir.file("CEP.FDB") +
                    "\nPATH_SCRIPT=" + dir.file("Scripts/") + "\nSERVIDOR=\nBACKUP=" + dir.file("backup") +
                    "\n[IMPRESSAO]\nPAPEL=2\nORC_NEGRITO=0\n[DIVERSOS]\nLOGIN_INICIAL=ADMINISTRADOR\n"
                    "LOGIN=Sim\n")
                .replace("\n", "\r\n")
                .toUtf8());
    }
    void TearDown() override { os::RegionalDateFormat::reset(); }

    QString database() const { return dir.file("VELKORA.FDB"); }

    // Statements on an attachment of their own, committed together; the attachment is gone afterwards.
    void exec(std::initializer_list<QString> statements) {
        db::Database d;
        d.Open(TModulo::connectParams(database()));
        db::Transaction t(&d);
        db::Query q(&d, &t);
        for (const QString& sql : statements) {
            q.setSQL(sql);
            q.ExecSQL();
        }
        t.Commit();
    }
    void exec(const QString& sql) { exec({sql}); }
    QStringList rows(const QString& sql, const QString& path = {}) {
        db::Database d;
        d.Open(TModulo::connectParams(path.isEmpty() ? database() : path));
        return queryRows(d, sql);
    }
    int level(const QString& path = {}) {
        return rows("SELECT MAX(NR_SCRIPT) FROM TBL_SCRIPTS", path).value(0).toInt();
    }
    bool hasSplitMark(const QString& path = {}) {
        return rows("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'TBL_MOVIMENTO' AND "
                    "RDB$FIELD_NAME = 'CH_CONDPAG_GERACAO'",
                    path) == QStringList{"1"};
    }

    // The columns of every table of the database, in order.
    QMap<QString, QStringList> columns() {
        QMap<QString, QStringList> out;
        for (const QString& r :
             rows("SELECT TRIM(F.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS F JOIN "
                  "RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME WHERE "
                  "COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_SOURCE IS NULL "
                  "ORDER BY F.RDB$RELATION_NAME, F.RDB$FIELD_POSITION"))
            out[r.section('|', 0, 0)] << r.section('|', 1);
        return out;
    }
    Snapshot snapshot(const QMap<QString, QStringList>& tables) {
        db::Database d;
        d.Open(TModulo::connectParams(database()));
        Snapshot out;
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            out[it.key()] =
                queryRows(d, "SELECT " + it.value().join(", ") + " FROM " + it.key() + " ORDER BY 1");
        return out;
    }

    // What the workshop did with the last release: a movement split over condition 4 (30/60/90) into
    // three installments, a movement still whole on that condition, an order with a service line
    // waiting for its hand-off, an order of 300,00 handed off in two installments whose first was
    // received with 5,00 of interest on an item of its own, a printed note whose first sheet was
    // cancelled after its second was printed, and an NF-e purchase with import tax whose payable carries
    // the total that release gave it (vNF 247,45 less the 2,00 of import tax).
    void workshopRows() {
        exec({
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES "
            "(1, 'SILVA', 'SILVA', 1, 'F')",
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_FORNECEDOR) "
            "VALUES (10, 'AUTOPECAS SUL', 'AUTOPECAS SUL', 1, 'J', 'S')",
            "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, "
            "'ABC-1234', 1, 'FIAT', 'UNO')",
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)",
            "INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (1, 'REVISAO', "
            "'S-1', 'A', 150)",
            "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (10, 'RECEITAS', 'C')",
            "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (11, 'COMPRAS', 'D')",
            "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (30, 'SERVICOS', 10)",
            "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (31, 'MERCADORIAS', 11)",
            "INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_OS_INDIV', '30')",
            // the split: installment 1 and the two the condition wrote after it
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM, BAIXA, DT_FATURAMENTO, "
            "DT_VENCIMENTO) VALUES (100, 100, 1, 'C', 'DOC-100', 1, 2, 4, 0, 0, 'N', '2026-04-01', "
            "'2026-05-01')",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM, BAIXA, DT_FATURAMENTO, "
            "DT_VENCIMENTO) VALUES (101, 100, 2, 'C', 'DOC-100', 1, 2, 4, 0, 0, 'N', '2026-04-01', "
            "'2026-05-31')",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM, BAIXA, DT_FATURAMENTO, "
            "DT_VENCIMENTO) VALUES (102, 100, 3, 'C', 'DOC-100', 1, 2, 4, 0, 0, 'N', '2026-04-01', "
            "'2026-06-30')",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1000, "
            "99.99, 30, 100)",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1001, "
            "99.99, 30, 101)",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1002, "
            "100.02, 30, 102)",
            // whole, on the same condition
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM, BAIXA, DT_FATURAMENTO, "
            "DT_VENCIMENTO) VALUES (200, 200, 1, 'C', 'DOC-200', 1, 2, 4, 0, 0, 'N', '2026-04-01', "
            "'2026-04-01')",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (2000, "
            "300, 30, 200)",
            // the order: two services of 150,00
            "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, "
            "VL_DESC, PERC_DESC, DT_FATURAMENTO) VALUES (1, 1, 1, 4, 'N', 'N', 'V', 0, 0, '2026-04-20')",
            "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (1, 1, 1, 2, "
            "150, 0)",
            // the order handed off, installment 1 received with interest
            "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, "
            "VL_DESC, PERC_DESC, DT_FATURAMENTO) VALUES (2, 1, 1, 4, 'N', 'N', 'V', 0, 0, '2026-04-20')",
            "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (2, 2, 1, 2, "
            "150, 0)",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM, BAIXA, DT_BAIXA, "
            "CH_COD_CONTA_FIN, DT_FATURAMENTO, DT_VENCIMENTO) VALUES (400, 400, 1, 'C', 'OS-2', 1, 2, 4, 1, "
            "2, 'S', '2026-04-25', 1, '2026-04-20', '2026-04-20')",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM, BAIXA, DT_FATURAMENTO, "
            "DT_VENCIMENTO) VALUES (401, 400, 2, 'C', 'OS-2', 1, 2, 4, 1, 2, 'N', '2026-04-20', "
            "'2026-05-20')",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (4000, "
            "150, 30, 400)",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (4001, "
            "5, 30, 400)",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (4002, "
            "150, 30, 401)",
            "UPDATE TBL_OS SET CHCOD_MOVIMENTO = 400 WHERE CODIGO = 2",
            // the printed note
            "INSERT INTO TBL_NF (CODIGO, TIPO, SITUACAO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, "
            "VALOR_PROD, VALOR_SERV, DESC_PROD, DESC_SERV, CHUSUARIO) SELECT 1, 'A', 'A', MIN(CODIGO), 1, "
            "'2026-04-22', 0, 0, 0, 0, 1 FROM TBL_NATUREZA_OP",
            "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
            "(1, 101, 101, 1, 'S', 'N')",
            "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
            "(2, 102, 102, 1, 'S', 'N')",
            "UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE CODIGO = 1",
            // the purchase and its payable
            "INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, NUM_NF, DATA, CHFORNECEDOR, "
            "CHCONDPAG, CANCELADA, PAG, TIPO_DESC, CHAVE_ACESSO) VALUES (1, 'I', 'C', '4521', "
            "'2026-04-10', 10, 1, 'N', 'N', 'V', '35260412345678000190550010000045211000045210')",
            "INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, P04_VII) VALUES (1, "
            "1, 1, 1, 245.45, 2.00)",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM, BAIXA, DT_FATURAMENTO, "
            "DT_VENCIMENTO) VALUES (300, 300, 1, 'D', 'NF-4521', 10, 2, 1, 3, 1, 'N', '2026-04-10', "
            "'2026-04-10')",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) SELECT 3000, "
            "TOTAL_NF, 31, 300 FROM TBL_COMPRA WHERE CODIGO = 1",
            "UPDATE TBL_COMPRA SET CHCOD_MOVIMENTO = 300, PAG = 'S', DATAPAG = '2026-04-10' WHERE CODIGO = 1",
            // the weekly routines ran today: closing asks nothing
            "INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('BACKUP_AUTO', '04/05/2026')",
        });
    }

    // The first start of the new program: the notice, the backup window's backup, the scripts, the end.
    void firstStart() {
        prompter.expect(kAvisoAtualizacao).expect("Encontra-se no servidor?", "Sim").expect(kAtualizado);
        StartedSystem started = Inicia_Sistema();
        EXPECT_FALSE(started) << "the main window was shown";
        EXPECT_EQ(prompter.pending(), 0);
    }

    // The installments of a group: number, value and the condition mark.
    QStringList group(int code) {
        return rows(QString("SELECT PARCELA, VALOR_TOTAL, CH_CONDPAG_GERACAO FROM TBL_MOVIMENTO "
                            "WHERE CH_MOV_PARC1 = %1 ORDER BY PARCELA")
                        .arg(code));
    }
    // The movement editor on `code`, as a list opens it; `work` works it.
    static void movement(int code, const std::function<void(TFCadMovimento*)>& work) {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = as<TFCadMovimento>(w);
            if (!e) return;
            QApplication::setActiveWindow(e);
            work(e);
            closeWindow(e);
        });
        EditorRequest r;
        r.key = code;
        EXPECT_TRUE(r.open("TFCadMovimento", nullptr).shown);
    }
    // Closes a window by its "Fechar" button, as the user does; one that stays open fails the test and
    // is closed all the same, so a failing case never waits forever.
    static void closeWindow(QDialog* w) {
        auto* fechar = w->findChild<QAbstractButton*>("spFechar");
        if (fechar && fechar->isVisible() && fechar->isEnabled()) QTest::mouseClick(fechar, Qt::LeftButton);
        if (!w->isVisible()) return;
        ADD_FAILURE() << w->metaObject()->className() << " stayed open";
        w->QDialog::done(QDialog::Rejected);
    }
    // The window as the class a step expects; another one fails the test and is closed.
    template <class T> static T* as(QDialog* w) {
        auto* t = qobject_cast<T*>(w);
        if (!t) {
            ADD_FAILURE() << "unexpected window " << w->metaObject()->className();
            closeWindow(w);
        }
        return t;
    }
    // The scripts a database of the released level runs, from the first one up to the program's level.
    static QStringList scriptsFrom(int first) {
        QStringList names;
        for (int n = first; n <= Numero_Script(Nivel_Script + ".SQL"); ++n)
            names << QString("VELK-%1.SQL").arg(n, 3, 10, QChar('0'));
        return names;
    }
    static void click(QPushButton* b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    TempDir dir;
    os::RecordingOs os;
    os::OsServicesOverride useOs{os};
    os::FixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 30))};
    ScriptedPrompter prompter;
    ScopedValue<QString> savedConfig{Arquivo_Config};
    ScopeExit restoreRegistrations{[saved = FormRegistry::save()] { FormRegistry::restore(saved); }};
};

// The first start makes the backup and the dated copy, then runs the scripts and ends; the database is
// at the program's level with every row it had, as it had it.
TEST_F(ReleaseUpdateTest, FirstStartBacksUpThenUpdatesAndEnds) {
    workshopRows();
    const QMap<QString, QStringList> tables = columns();
    const Snapshot before = snapshot(tables);

    firstStart();

    EXPECT_EQ(level(), Numero_Script(Nivel_Script + ".SQL"));
    EXPECT_TRUE(hasSplitMark());
    Snapshot after = snapshot(tables);
    after.remove("TBL_SCRIPTS");
    // Base units got screens of their own: every group keeps every right it had on them, in new rows.
    const qsizetype permissoes = after["TBL_PERMISSAO"].size();
    after["TBL_PERMISSAO"].removeIf(
        [](const QString& r) { return r.contains("de Unidades Base)") && r.count("|X") == 4; });
    EXPECT_EQ(permissoes - after["TBL_PERMISSAO"].size(), 2 * before.value("TBL_GRUPO").size());
    Snapshot expected = before;
    expected.remove("TBL_SCRIPTS");
    // An order that said neither sale nor return (a budget's conversion wrote none) is a sale.
    const qsizetype tipoSaida = tables.value("TBL_OS").indexOf("TIPO_SAIDA");
    ASSERT_GE(tipoSaida, 0);
    for (QString& r : expected["TBL_OS"]) {
        QStringList colunas = r.split('|');
        if (colunas.value(tipoSaida).trimmed().isEmpty()) colunas[tipoSaida] = "V";
        r = colunas.join('|');
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(rows("SELECT ARQUIVO FROM TBL_SCRIPTS ORDER BY NR_SCRIPT"), scriptsFrom(127));

    // The backup and the copy hold the database as it was before the scripts.
    const QStringList backups = QDir(dir.file("backup")).entryList({"*.gbk"}, QDir::Files);
    ASSERT_EQ(backups, QStringList{"back_Script040526_103000.gbk"});
    const QString restored = dir.file("RESTAURADO.FDB");
    db::ServiceParams p;
    p.user = TModulo::connectParams(restored).user;
    p.password = TModulo::connectParams(restored).password;
    db::Services(p).Restore(dir.file("backup/") + backups.first(), restored);
    EXPECT_EQ(level(restored), ReleasedDatabase::kLevel);
    EXPECT_FALSE(hasSplitMark(restored));
    const QString copies = dir.file("home/VELKORA/database");
    const QStringList copied = QDir(copies).entryList({"bkp_*.gdb"}, QDir::Files);
    ASSERT_FALSE(copied.isEmpty());
    for (const QString& copy : copied) {
        SCOPED_TRACE(copy.toStdString());
        EXPECT_EQ(level(copies + "/" + copy), ReleasedDatabase::kLevel);
        EXPECT_FALSE(hasSplitMark(copies + "/" + copy));
    }
    EXPECT_FALSE(QFile::exists(dir.file("Scripts/Erros.log")));
}

// A statement of the first script fails on what the workshop's database holds: the update says which and
// that it will be tried again, the database stays at its level (no script counts), and the next start,
// the cause gone, runs every script again and reaches the program's level.
TEST_F(ReleaseUpdateTest, AFailedScriptLeavesTheLevelAndTheNextStartRunsItAgain) {
    QFile script(dir.file("Scripts/VELK-128.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    QByteArray text = script.readAll();
    script.close();
    const QByteArray falha = "INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('TRAVA', 'S');\n";
    const qsizetype depois = text.indexOf("COMMIT;\n") + 8;
    ASSERT_GT(depois, 8);
    text.insert(depois, falha);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(text);
    script.close();
    const int linha = int(text.left(depois).count('\n')) + 1;
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('TRAVA', 'S')");

    prompter.expect(kAvisoAtualizacao)
        .expect("Encontra-se no servidor?", "Sim")
        .expect(QString("Houve erro na atualização!!\rFalhou o comando da linha %1 do script VELK-128.sql "
                        "(INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('TRAVA', 'S')):\r")
                    .arg(linha));
    EXPECT_FALSE(Inicia_Sistema());
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(prompter.shown.last().contains("a atualização será feita de novo"));
    EXPECT_EQ(level(), ReleasedDatabase::kLevel);
    // the sections before and after the failing statement ran
    EXPECT_TRUE(hasSplitMark());
    EXPECT_TRUE(QFile::exists(dir.file("Scripts/Erros.log")));

    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TRAVA'");
    firstStart();
    EXPECT_EQ(level(), Numero_Script(Nivel_Script + ".SQL"));
    EXPECT_EQ(rows("SELECT ARQUIVO FROM TBL_SCRIPTS ORDER BY NR_SCRIPT"), scriptsFrom(127));
}

// At the next start the program opens; the money paths that failed on the old schema work, and what the
// old release wrote stays as it was: its split cannot give its value back and says so, its purchase
// keeps the total its payable carries.
TEST_F(ReleaseUpdateTest, NextStartWorksTheMoneyPathsAndLeavesTheOldRowsAsTheyWere) {
    workshopRows();
    firstStart();
    const QStringList oldSplit = group(100);
    EXPECT_EQ(oldSplit, (QStringList{"1|99,99|", "2|99,99|", "3|100,02|"}));
    const QString purchase = "SELECT TOTAL_NF FROM TBL_COMPRA WHERE CODIGO = %1";
    const QString payable = "SELECT VALOR_TOTAL FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = 300";
    EXPECT_EQ(rows(purchase.arg(1)), QStringList{"245,45"});

    StartedSystem started = Inicia_Sistema();
    ASSERT_TRUE(started);
    logInAtStart("ADMINISTRADOR", "TORVE");
    ASSERT_TRUE(started.mainWindow->isVisible());
    EXPECT_EQ(Nome_Usuario, "ADMINISTRADOR");

    // "Gerar" splits the whole movement; "Excluir Parcelas" gives its value back to installment 1.
    movement(200, [](TFCadMovimento* e) {
        e->pcPrincipal->setCurrentWidget(e->tsGerar);
        click(e->spVisualizar2);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
    });
    EXPECT_EQ(group(200), (QStringList{"1|99,99|", "2|99,99|4", "3|100,02|4"}));
    movement(200, [this](TFCadMovimento* e) {
        prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim");
        click(e->spExcluiParcelas);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 1);
    });
    EXPECT_EQ(group(200), QStringList{"1|300|"});

    // The old split carries no mark: its deletion asks, naming what installment 1 keeps.
    movement(100, [this](TFCadMovimento* e) {
        prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim")
            .expect("O valor das parcelas geradas não pode voltar para a parcela 1. Excluindo as parcelas, o "
                    "movimento ficará com 99,99 (valor da parcela 1); hoje as parcelas somam 300,00.\nDeseja "
                    "excluir as parcelas mesmo assim?",
                    "Não");
        click(e->spExcluiParcelas);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
    });
    EXPECT_EQ(group(100), oldSplit);

    // The order hands its 300,00 on to the financial over its condition.
    {
        ModalScript script;
        script.then([](QDialog* w) {
            auto* os = as<TFCadOS>(w);
            if (!os) return;
            QApplication::setActiveWindow(os);
            click(os->sbMovimento);
            closeWindow(os);
        });
        script.then([](QDialog* w) {
            auto* e = as<TFCadMovimento>(w);
            if (!e) return;
            EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
            closeWindow(e);
        });
        EditorRequest r;
        r.key = 1;
        EXPECT_TRUE(r.open("TFCadOS", nullptr).shown);
    }
    const QStringList handedOn =
        rows("SELECT M.PARCELA, M.VALOR_TOTAL, M.CH_CONDPAG_GERACAO FROM TBL_MOVIMENTO M "
             "JOIN TBL_OS O ON O.CHCOD_MOVIMENTO = M.CH_MOV_PARC1 WHERE O.CODIGO = 1 "
             "ORDER BY M.PARCELA");
    EXPECT_EQ(handedOn, (QStringList{"1|99,99|", "2|99,99|4", "3|100,02|4"}));

    // The order received with interest before the update opens without a word: its total never changed.
    {
        ModalScript script;
        script.then([](QDialog* w) {
            auto* os = as<TFCadOS>(w);
            if (!os) return;
            QApplication::setActiveWindow(os);
            EXPECT_EQ(os->sbMovimento->text(), "Mov. 400");
            closeWindow(os);
        });
        EditorRequest r;
        r.key = 2;
        EXPECT_TRUE(r.open("TFCadOS", nullptr).shown);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(group(400), (QStringList{"1|155|", "2|150|"}));

    // A purchase imported now totals with its import tax; the old one keeps the total its payable has.
    exec(
        "INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, NUM_NF, DATA, CHFORNECEDOR, CHCONDPAG, "
        "CANCELADA, PAG, TIPO_DESC) VALUES (2, 'I', 'C', '4522', '2026-05-04', 10, 1, 'N', 'N', 'V')");
    exec("INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, P04_VII) VALUES (2, 2, 1, "
         "1, "
         "245.45, 2.00)");
    EXPECT_EQ(rows(purchase.arg(2)), QStringList{"247,45"});
    EXPECT_EQ(rows(purchase.arg(1)), QStringList{"245,45"});
    EXPECT_EQ(rows(payable), QStringList{"245,45"});
    // Its payable settled as the program settles it writes the purchase's payment state: the total stays
    // beside the payable's until the purchase's own lines change.
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2026-05-04' WHERE COD_MOVIMENTO = 300");
    {
        db::Transaction t(&Modulo->Conect);
        Grava_Situacao_Documento(t, 300, 0);
        t.Commit();
    }
    EXPECT_EQ(rows("SELECT PAG, DATAPAG, TOTAL_NF FROM TBL_COMPRA WHERE CODIGO = 1"),
              QStringList{"S|10/04/2026|245,45"});
    exec("UPDATE TBL_ITENS_COMPRA SET VL_FRETE = 0 WHERE CODIGO = 1");
    EXPECT_EQ(rows(purchase.arg(1)), QStringList{"247,45"});

    // The database refuses to take back the cancelled sheet.
    try {
        exec("UPDATE TBL_FORMULARIO SET CANCELADA = 'N' WHERE CODIGO = 1");
        ADD_FAILURE() << "the cancelled sheet was taken back";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("a Nota Fiscal número 102, posterior a ela, já foi impressa"))
            << e.message().toStdString();
    }

    started.mainWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter.pending(), 0);
}
