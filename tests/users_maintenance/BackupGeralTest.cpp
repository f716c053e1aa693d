/*
 * Works the backup and restore window as a user would, through its buttons and file dialog, and
 * then checks the messages, the backup folder, the connection and the rows. A test queues the
 * messages it expects before the click that brings them up, because the click returns only when
 * the operation has ended. What must hold while the window is open is checked inside the function
 * given to openWindow, and what must hold once it has closed comes after that call. File names can
 * be compared whole because the fixture fixes the clock. A successful restore leaves the program
 * disconnected, so those tests open the connection again before they query.
 */
#include "BackupGeralFixture.h"

#include "AtualizacaoU.h"
#include "OtherWorkstation.h"
#include "QueryRows.h"
#include "Services.h"

#include <QProgressBar>
#include <QTimer>

// The server part ends at the first colon, but a single drive letter is not a server: "C:\x" stays
// whole, while "servidor/3051:D:\b.gdb" loses the name together with the port and keeps
// "D:\b.gdb". A path with no colon comes back unchanged.
TEST_F(ManutBackupTest, DatabasePathAsTheServerSeesIt) {
    const struct {
        QString path, expected;
    } cases[] = {{"C:\\x", "C:\\x"},
                 {"localhost:C:\\x", "C:\\x"},
                 {"server:/x", "/x"},
                 {"localhost:/x", "/x"},
                 {"/x", "/x"},
                 {"servidor/3051:D:\\b.gdb", "D:\\b.gdb"},
                 {"base.gdb", "base.gdb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TFBackupGeral::Caminho_No_Servidor(c.path), c.expected);
    }
}

// A missing SERVIDOR line and an empty one differ in the capital letter: "Localhost" when the line
// is absent, "localhost" when it is there with nothing or blanks after it. The server written
// inside PATH does not reach the database part of the text.
TEST_F(ManutBackupTest, StatusBarNamesTheServerAndTheDatabase) {
    const struct {
        QString line, server;
    } cases[] = {{"", "Localhost"}, {"SERVIDOR=\n", "localhost"}, {"SERVIDOR=  \n", "localhost"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeConfig(c.line, "localhost:C:\\VELKORA\\VELKORA.GDB");
        std::unique_ptr<TFBackupGeral> w(createForm<TFBackupGeral>(nullptr));
        // The unique_ptr owns this window, so the window must not free itself on closing as well.
        w->setFreeOnClose(false);
        EXPECT_EQ(w->StatusBar1->text(),
                  "Servidor: " + c.server + " - Base de dados: C:\\VELKORA\\VELKORA.GDB");
    }
}

TEST_F(ManutBackupTest, ManualBackupWritesTheDatedFileAndLogsTheServiceLines) {
    // Turned on beforehand, so that finding it off inside the window and on again afterwards shows
    // that the window did both.
    Modulo->RxTimerList1.setActive(true);
    openWindow([&](TFBackupGeral* w) {
        EXPECT_FALSE(Modulo->RxTimerList1.Active());
        manualBackup(w);
        EXPECT_TRUE(w->ExecBack->isEnabled());
        EXPECT_EQ(w->pnl_backup->text(), " Gerando Backup: " + backupFile("back_"));
        EXPECT_TRUE(w->log_back->toPlainText().contains("closing file, committing, and finishing"))
            << w->log_back->toPlainText().right(300).toStdString();
        EXPECT_TRUE(w->Backup_Realizado());
    });
    EXPECT_TRUE(Modulo->RxTimerList1.Active());
    // Day, month, two-digit year and time of the fixed clock: 10/12/2026 14:35:07 gives
    // 101226_143507.
    EXPECT_EQ(backups(), QStringList{"back_101226_143507.gbk"});
    // The file copy came first.
    EXPECT_TRUE(QFile::exists(copy.file("VELKORA/database/bkp_VELKORAuso10-12-2026_143507.gdb")));
}

// Three clicks, three refusals. The second attachment is opened after the first click, so that one
// can stop only at the answer "Não"; it then stays open to the end of the function, where both the
// backup and the restore meet it.
TEST_F(ManutBackupTest, AnsweringNoOrASecondAttachmentMakesNoBackup) {
    openWindow([&](TFBackupGeral* w) {
        prompter.expect(kManutPergunta, "Não");
        click(w->ExecBack);
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        prompter.expect("Outros usuários estão utilizando o sistema (verifique se o sistema não está aberto");
        click(w->ExecBack);
        // A file has to be picked or the click would just ask for one. The live database serves,
        // since the refusal expected here is about the other user and not about the file.
        choose(w, copy.mainPath());
        prompter.expect("Outros usuários estão utilizando o sistema. Feche antes de prosseguir.");
        click(w->Restaura);
        EXPECT_TRUE(Modulo->Conect.Connected());
    });
    EXPECT_TRUE(backups().isEmpty());
}

// This run still asks whether it is at the server, but no closing message is queued for it, unlike
// the manual backup. Its file has the prefix "back_Script".
TEST_F(ManutBackupTest, PreUpdateBackupAsksRunsOnceAndCloses) {
    prompter.expect(kManutPergunta, "Sim");
    EXPECT_TRUE(openAutomatic(true));
    EXPECT_EQ(backups(), QStringList{"back_Script101226_143507.gbk"});
    EXPECT_FALSE(Modulo->RxTimerList1.Active());
}

TEST_F(ManutBackupTest, WeeklyBackupAsksNothingAndCloses) {
    // "S" selects the weekly run. The fixture clears the routine before each test and puts the
    // earlier value back afterwards.
    Rotina_Selecionada = "S";
    db::Database outra; // the weekly run does not count attachments
    outra.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_TRUE(openAutomatic(false));
    EXPECT_EQ(backups(), QStringList{"back_101226_143507.gbk"});
}

TEST_F(ManutBackupTest, FailedBackupIsShownAndNeverReportedDone) {
    // The backup folder is a file: the server cannot write there.
    QFile bloqueio(copy.file("bloqueio"));
    // Opening and closing leaves an empty file. A path that goes through a plain file fails for
    // whichever account the server runs under, which a folder without write permission would not
    // guarantee.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    writeConfig("BACKUP=" + copy.file("bloqueio") + "\n");
    // told in the user's words, not the engine's
    const QString motivo = "Falha na criação do arquivo: a pasta não existe ou não permite gravação.";
    openWindow([&](TFBackupGeral* w) {
        prompter.expect(kManutPergunta, "Sim")
            .expect("Não foi possível gerar o backup " + copy.file("bloqueio/back_101226_143507.gbk") +
                    ":\r" + motivo);
        click(w->ExecBack);
        EXPECT_TRUE(w->ExecBack->isEnabled());
        EXPECT_FALSE(w->Backup_Realizado());
        // The wait cursor must be released on the failure path too, or the whole program would go
        // on showing it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    // The weekly run shows nothing itself: the step and its error are left for the main window to tell.
    Rotina_Selecionada = "S";
    QString falha;
    EXPECT_FALSE(openAutomatic(false, &falha));
    // Only the two ends are compared; between them stands the path of the file that could not be
    // written.
    EXPECT_TRUE(falha.startsWith("Falhou o backup do banco de dados:\rNão foi possível gerar o backup "))
        << falha.toStdString();
    EXPECT_TRUE(falha.endsWith(":\r" + motivo)) << falha.toStdString();
}

TEST_F(ManutBackupTest, RestoreBringsBackTheBackedUpRowsAfterBackingUpTheCurrentDatabase) {
    // Group 7 goes into the backup and is deleted after it, so finding it at the end proves that
    // the rows came from the file.
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 7");
        w->PageControl1->setCurrentIndex(1);
        prompter.expect("Informe o arquivo a restaurar através do botão Procurar ...");
        click(w->Restaura);
        choose(w, backupFile("back_"));
        EXPECT_EQ(w->pnl_rest->text(), " Restaurar Backup: " + backupFile("back_"));
        prompter.expect(kManutRestaurado);
        click(w->Restaura);
        EXPECT_FALSE(Modulo->Conect.Connected());
        EXPECT_TRUE(w->log_rest->toPlainText().contains("finishing, closing, and going home"));
        EXPECT_TRUE(w->Arquivo_Restaurar.isEmpty());
    });
    // Both files carry the same second of the fixed clock and differ by prefix alone. Sorted by
    // name, the digit after "back_" comes before the "R".
    EXPECT_EQ(backups(), (QStringList{"back_101226_143507.gbk", "back_Restore101226_143507.gbk"}));
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_GRUPO WHERE CODIGO = 7").toString(), "OFICINA");
}

TEST_F(ManutBackupTest, RestoreWhosePreviousBackupFailsLeavesTheDatabaseUntouched) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 7");
        QFile bloqueio(copy.file("bloqueio"));
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        // Changed only now: the manual backup needed the good folder, and the backup made ahead of
        // the replacement must meet the bad one.
        writeConfig("BACKUP=" + copy.file("bloqueio") + "\n");
        choose(w, backupFile("back_"));
        prompter.expect("nada foi restaurado");
        click(w->Restaura);
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_TRUE(w->Restaura->isEnabled());
    });
    // A restore that had gone through would have brought group 7 back and made this 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_GRUPO WHERE CODIGO = 7").toInt(), 0);
}

// While the restore runs the window goes on answering: it shows how far the restore has come, Esc does
// not close it, and "Cancelar" stops the restore. The database is as it was and in use, nothing is left
// beside it and no copy of it was made; the window is ready for another restore.
TEST_F(ManutBackupTest, ARestoreCancelledWhileItRunsLeavesTheDatabaseAsItWas) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 7");
        choose(w, backupFile("back_"));
        // At the first progress shown the user presses Esc, then "Cancelar": the window takes them only
        // while it handles its events during the restore.
        bool pedido = false;
        bool aberta = false;
        // The value changes many times during a restore, so `pedido` lets the first one above zero
        // through and ignores the rest.
        QObject::connect(w->Progresso, &QProgressBar::valueChanged, w, [&](int milesimos) {
            if (pedido || milesimos <= 0) return;
            pedido = true;
            // Put off to the next turn of the event loop, so the key and the click arrive as the
            // user's would and not from inside the progress bar's own signal. The variables taken
            // by reference are still alive then, because the click on Restaura has not returned.
            QTimer::singleShot(0, w, [&] {
                QTest::keyClick(w, Qt::Key_Escape);
                aberta = w->isVisible();
                click(w->Cancelar);
            });
        });
        prompter.expect("A restauração foi cancelada. O banco de dados não foi alterado.");
        click(w->Restaura);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(prompter.titles.last(), "Informação");
        EXPECT_TRUE(pedido);
        EXPECT_TRUE(aberta);
        EXPECT_TRUE(w->Restaura->isEnabled());
        EXPECT_FALSE(w->Cancelar->isVisible());
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    // No "back_Restore" file: the cancel took effect before the current database was copied.
    EXPECT_EQ(backups(), QStringList{"back_101226_143507.gbk"});
    // The pattern asks for at least one character after the name, so the database itself does not
    // match but a leftover with a longer name does.
    EXPECT_EQ(QDir(copy.folder()).entryList({"VELKORA.FDB?*"}, QDir::Files), QStringList());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_GRUPO WHERE CODIGO = 7").toInt(), 0);
    otherWorkstationExec(copy.mainPath(),
                         "INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
}

// A cut backup is found out before the database is touched or taken out of use: nothing replaced, no
// copy of it needed, the work of the moment kept, each time.
TEST_F(ManutBackupTest, ACutBackupLeavesTheDatabaseAsItWasAndInUse) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        const QString cut = cutInHalf(backupFile("back_"), pasta + "/cortado.gbk");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
        choose(w, cut);
        // The second round shows that a refused restore leaves nothing behind that hinders the
        // next one. The file is chosen once, as a failure keeps the choice that a success clears.
        // The rounds save groups 9 and 10 from another workstation.
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            prompter.expect("O banco de dados não foi alterado.");
            click(w->Restaura);
            EXPECT_TRUE(prompter.shown.constLast().endsWith("\rO banco de dados não foi alterado."));
            otherWorkstationExec(
                copy.mainPath(),
                QString("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (%1, 'OUTRA', "
                        "'F')")
                    .arg(8 + vez));
            EXPECT_TRUE(Modulo->Conect.Connected());
            EXPECT_TRUE(w->Restaura->isEnabled());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    });
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO BETWEEN 7 AND 10 ORDER BY 1"),
              (QStringList{"7", "8", "9", "10"}));
    EXPECT_EQ(backups(), (QStringList{"back_101226_143507.gbk", "cortado.gbk"}));
    EXPECT_EQ(QDir(copy.folder()).entryList({"VELKORA.FDB?*"}, QDir::Files), QStringList());
}

TEST_F(ManutBackupTest, WithoutABackupFolderTheFileGoesBesideTheDatabase) {
    writeConfig("BACKUP=\n");
    openWindow([&](TFBackupGeral* w) { manualBackup(w); });
    EXPECT_TRUE(QFileInfo::exists(copy.folder() + "/back_101226_143507.gbk"));

    // A folder of blanks counts as none. The folder then comes from the database path with either
    // kind of slash, the root keeps its "/", and a bare file name gives an empty folder.
    const struct {
        QString backup, database, folder;
    } cases[] = {{"/copias", "/dados/base.fdb", "/copias"},
                 {"", "/dados/base.fdb", "/dados"},
                 {"  ", "C:\\Dados\\BASE.GDB", "C:\\Dados"},
                 {"", "/base.fdb", "/"},
                 {"", "base.fdb", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        EXPECT_EQ(TFBackupGeral::Pasta_Backup(c.backup, c.database), c.folder);
    }
}

// Workstations that arrive to save while the restore runs are either turned away with the server's
// word or saved before the copy of the database made just ahead of the replacement: nothing they saved
// is lost without a trace.
TEST_F(ManutBackupTest, WhatArrivesDuringTheRestoreIsRefusedOrKeptInTheCopyBeforeIt) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
    // Declared outside the window's function because the arrivals write into them by reference and
    // they are read after the window has closed.
    QStringList recusas, salvos;
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        choose(w, backupFile("back_"));
        arrivesWhileRestoring(w, copy.mainPath(), salvos, recusas);
        prompter.expect(kManutRestaurado);
        click(w->Restaura);
    });
    // Both kinds must have happened, or the checks below would pass on empty lists and prove
    // nothing.
    ASSERT_FALSE(recusas.isEmpty());
    ASSERT_FALSE(salvos.isEmpty());
    for (const QString& r : recusas)
        EXPECT_TRUE(r.contains("shutdown")) << r.toStdString();
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    // The arrivals came after the backup was made, so the restored database has group 7 and none
    // of the codes from 101 up.
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO = 7 OR CODIGO > 100"), QStringList{"7"});
    // The restored database is in use again.
    otherWorkstationExec(copy.mainPath(),
                         "INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");

    // The copy made before the replacement is restored into a separate file, so it can be read
    // without touching the live database.
    const QString conferencia = copy.file("conferencia.fdb");
    db::Services().Restore(backupFile("back_Restore"), conferencia);
    db::Database d;
    d.Open(TModulo::connectParams(conferencia));
    // Codes rise with each arrival, refused or not, so ordering by code gives the order in which
    // they were saved.
    EXPECT_EQ(queryRows(d, "SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO > 100 ORDER BY 1"), salvos);
    d.Close();
}

// A workstation attached when the database is to be taken out of use, unseen by the count at the click
// (here this program's own connection was lost), refuses the restore: it keeps working, all it saved
// kept.
TEST_F(ManutBackupTest, AnAttachmentTheClickDidNotSeeRefusesTheRestore) {
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        choose(w, backupFile("back_"));
        Modulo->Conect.Close();
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        // Each save commits its own transaction on the same attachment, so group 9, saved after
        // the refusal, shows that this attachment was not cut off.
        auto salva = [&outra](int codigo) {
            db::Transaction t(&outra);
            db::Query q(&outra, &t);
            q.setSQL(QString("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (%1, 'OUTRA', 'F')")
                         .arg(codigo));
            q.ExecSQL();
            t.Commit();
        };
        salva(8);
        prompter.expect("Outros usuários estão utilizando o sistema. Feche antes de prosseguir.");
        click(w->Restaura);
        salva(9);
        EXPECT_TRUE(w->Restaura->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    EXPECT_EQ(backups(), QStringList{"back_101226_143507.gbk"});
    // This program's connection was closed on purpose above and the refused restore is not relied
    // on to reopen it.
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (8, 9) ORDER BY 1"),
              (QStringList{"8", "9"}));
}
