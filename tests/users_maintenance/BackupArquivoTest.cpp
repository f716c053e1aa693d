/*
 * Drives the archive window against a copy of the test database: it writes archives, reads their
 * information back, restores them into a folder or over the database file, and provokes the
 * refusals. Each test works inside openWindow, whose callback clicks the window's buttons while
 * nested ModalScripts answer the file dialogs. Messages are queued on prompter before the click
 * that raises them. The globals Caminho_Banco and Servidor_Banco and extra database connections
 * set up the refusals, so tests change them while the window is open.
 */
#include "ArquivoBackupU.h"
#include "BackupArquivoU.h"
#include "Clock.h"
#include "CoreFixture.h"
#include "Database.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "Query.h"
#include "RegionalDateFormat.h"
#include "RegistraUsuariosU.h"
#include "TempDir.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

namespace {
const QString kArJanOutros = "Outros usuários estão utilizando o sistema. Feche antes de prosseguir.";
const QString kArJanNaoLocal = "O backup rápido deve ser feito na máquina onde está o banco de dados!";
// Ends before the rate because the window goes on with a number and " %."; the full text is
// checked separately where the rate is known.
const QString kArJanGerado = "Backup realizado com sucesso. Taxa de Compressão = ";
const QString kArJanRestaurado = "Restauração finalizada com successo!";
const QString kArJanFalhou = "Restauração falhou ou foi cancelada pelo usuário.";
} // namespace

// The archive window over the test database (the database file is Caminho_Banco, no server), with a
// folder for archives and a fixed clock on 10/12/2026 14:35.
class ArJanelaTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Registra_Usuarios();
        // This moment shows up in several expected strings: 101226 in the proposed archive name,
        // "10/12/2026 às 14:35" in the title and 143507, seconds included, in the name of the raw
        // database copy. Changing it means changing them all.
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(14, 35, 7)));
        // Pins the date format so that the expected texts don't depend on the regional settings of
        // the machine.
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        Caminho_Banco = copy.mainPath();
        Servidor_Banco.clear();
        pasta = copy.file("arquivos");
        QDir().mkpath(pasta);
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        // Objects released with deleteLater wait for an event loop; sending their events here
        // destroys them before the base teardown instead of during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::Clock::reset();
        os::RegionalDateFormat::reset();
        CoreTest::TearDown();
    }

    // The window shown modally; `drive` works it, then it is closed.
    void openWindow(const std::function<void(TFBackup*)>& drive) {
        // The script has to be in place before Abre_Form, which runs the window modally and
        // returns once the callback has closed it. Code after openWindow in a test therefore sees
        // the state left by the closed window.
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* w = qobject_cast<TFBackup*>(d);
            ASSERT_NE(w, nullptr);
            drive(w);
            w->close();
        });
        ASSERT_NE(Abre_Form("TFBackup", 2, nullptr), nullptr);
    }
    static void click(QAbstractButton* b) {
        // Qt may accept a click on a check box or radio button only over its indicator and label,
        // which can end before the middle of a wide widget. So those are hit 6 pixels from the
        // left at half height, for example (6, 10) when 20 high, and other buttons at their
        // centre.
        const bool marca = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, marca ? QPoint(6, b->height() / 2) : b->rect().center());
    }
    // "Gerar arquivo" saved as `file`; `proposed` receives the name the dialog offered.
    static void gera(TFBackup* w, const QString& file, QString* proposed = nullptr) {
        // Armed before the click, because the click returns only when the save dialog and the
        // backup after it are over. Callers can examine the archive on their next line.
        ModalScript script;
        script.then([=](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "SaveDialog");
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Arquivo de Backup (*.bkp)"});
            EXPECT_EQ(dialog->defaultSuffix(), "bkp");
            // Must be read before selectFile replaces the offered name. If nothing is selected,
            // value(0) yields an empty string rather than failing.
            if (proposed) *proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(file);
            // QFileDialog makes accept protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        click(w->SpeedButton1);
    }
    // The browse button of "EndArquivo" with `file` picked.
    static void escolhe(TFBackup* w, const QString& file) {
        ModalScript script;
        script.then([=](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Arquivo a ser restaurado:");
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Arquivos de Backup (*.bkp)"});
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        click(w->btEndArquivo);
    }
    static QString grupo7(const QString& database) {
        // Uses a connection of its own, so it can read a restored file or raw copy that the
        // program isn't attached to. It gives a null string when group 7 is missing, and lets a
        // failed open escape as an exception, which the test on writing over the database relies
        // on.
        db::Database d;
        d.Open(TModulo::connectParams(database));
        db::Transaction t(&d);
        db::Query q(&d, &t);
        q.setSQL("select DESCRICAO from TBL_GRUPO where CODIGO = 7");
        q.Open();
        const QString s = q.Eof() ? QString() : q.Fields(0).AsString();
        q.Close();
        t.Commit();
        d.Close();
        return s;
    }
    static qint64 totalDoArquivo(const QString& archive) {
        QFile f(archive);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The archive starts with a little-endian 4-byte length, that many bytes, then an unsigned
        // 4-byte total: with a length of 20 the total is at offset 24. Both must fit in the 4096
        // bytes read, so the length may not exceed 4088.
        const QByteArray b = f.read(4096);
        const qint32 len = qFromLittleEndian<qint32>(b.constData());
        return qFromLittleEndian<quint32>(b.constData() + 4 + len);
    }

    QString pasta;
    // Initialised when the fixture is constructed, before SetUp overwrites the two globals, so
    // they hold the values from before the test.
    ScopedValue<QString> savedPath{Caminho_Banco};
    ScopedValue<QString> savedServer{Servidor_Banco};
};

TEST_F(ArJanelaTest, ArchivesTheDatabaseAndRestoresItIntoAFolder) {
    // Accents, double quotes and an apostrophe have to survive the round trip. SQL stores each
    // doubled apostrophe as one, hence 'Y' in the final check.
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'AÇÃO \"X\" ''Y''', 'F')");
    // Switched on beforehand so the test can see it stopped while the window is open and running
    // again after it closes.
    Modulo->RxTimerList1.setActive(true);
    const QString arquivo = pasta + "/BKP-VELKORA-101226.bkp";
    const QString destino = copy.file("restaurado");
    openWindow([&](TFBackup* w) {
        EXPECT_FALSE(Modulo->RxTimerList1.Active());
        EXPECT_EQ(w->windowTitle(), "Geração / Restauração de Backup");
        EXPECT_LE(w->frameGeometry().width(), 1366);
        EXPECT_LE(w->frameGeometry().height(), 768);
        EXPECT_EQ(w->edTitulo->text(), "Backup do sistema VELKORA, realizado dia 10/12/2026 às 14:35");
        EXPECT_FALSE(w->edTitulo->isEnabled());
        EXPECT_EQ(w->rgCompressao->checkedId(), 1);
        EXPECT_TRUE(w->RadioButton1->isChecked());
        QList<int> progresso;
        // The window's own handler is kept and called first, since the Gauge value recorded after
        // it is the window's work; replacing it outright would lose that.
        auto progressoJanela = w->Backup.OnProgress;
        w->Backup.OnProgress = [&](const QString& n, int p, bool& c) {
            progressoJanela(n, p, c);
            progresso << w->Gauge->value();
            // The program's own connection must be down for as long as the archive is being
            // written, and back once the backup ends.
            EXPECT_FALSE(Modulo->Conect.Connected());
            EXPECT_FALSE(w->SpeedButton1->isEnabled());
            if (progresso.size() == 2) {
                // Closing is refused while the archive is written.
                w->close();
                EXPECT_TRUE(w->isVisible());
            }
        };
        QString proposto;
        prompter.expect(kArJanGerado);
        gera(w, arquivo, &proposto);
        EXPECT_TRUE(proposto.startsWith("BKP-VELKORA-101226")) << proposto.toStdString();
        // With a rate of 80, for example, the message must end in "= 80 %.".
        EXPECT_EQ(prompter.shown.last(), kArJanGerado + QString::number(w->Backup.CompressionRate()) + " %.");
        EXPECT_GT(w->Backup.CompressionRate(), 50);
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_TRUE(w->SpeedButton1->isEnabled());
        // More than two calls show that the close attempt made on the second one was reached and
        // that writing went on after it.
        ASSERT_GT(progresso.size(), 2);
        EXPECT_EQ(progresso.last(), 0); // emptied at the end
        EXPECT_GT(*std::max_element(progresso.begin(), progresso.end()), 50);
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"BKP-VELKORA-101226.bkp"});

        // The archive's information.
        escolhe(w, arquivo);
        EXPECT_EQ(w->EndArquivo->text(), arquivo);
        EXPECT_EQ(w->edTitulo1->text(), w->edTitulo->text());
        const qint64 total = totalDoArquivo(arquivo);
        EXPECT_GT(total, QFileInfo(copy.mainPath()).size());
        // The size comes from the total stored in the archive, which is larger than the database
        // file, divided by 1024 to give KB. The creation date is compared with the machine's real
        // day, not with the fixed clock.
        EXPECT_EQ(w->meComentario->toPlainText(),
                  "Arq.: " + QFileInfo(copy.mainPath()).absoluteFilePath() +
                      "\nTam.: " + QString::number(TArquivoBackup::RoundDiv(total, 1024)) +
                      " KB total \nCriado: " + QDate::currentDate().toString("dd/MM/yyyy"));

        input::retype(w->Diretorio, destino);
        prompter.expect(kArJanRestaurado);
        click(w->SpeedButton2);
        EXPECT_TRUE(Modulo->Conect.Connected());
    });
    EXPECT_TRUE(Modulo->RxTimerList1.Active());
    // The restored file keeps only its bare name; the folders of its stored path are not recreated
    // under the destination.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList{QFileInfo(copy.mainPath()).fileName()});
    EXPECT_EQ(grupo7(destino + "/" + QFileInfo(copy.mainPath()).fileName()), "AÇÃO \"X\" 'Y'");
}

TEST_F(ArJanelaTest, FloppyVolumesAreWrittenBesideTheFirstAndRestored) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'VOLUMES', 'F')");
    const QString arquivo = pasta + "/copia.bkp";
    const QString destino = copy.file("restaurado");
    // With compression off, a database larger than two volumes needs at least three files; a
    // smaller one would make the volume checks below meaningless.
    ASSERT_GT(QFileInfo(copy.mainPath()).size(), 2 * TFBackup::kVolumeDisquete);
    openWindow([&](TFBackup* w) {
        click(w->cbDisquete);
        ASSERT_TRUE(w->cbDisquete->isChecked());
        click(qobject_cast<QRadioButton*>(w->rgCompressao->button(3))); // "Não Gera"
        prompter.expect("Drive A indica um drive de disquete - insira o disquete!").expect(kArJanGerado);
        gera(w, arquivo);
        EXPECT_EQ(w->Backup.CompressionLevel, TNivelCompressao::clNone);
        // Only the .bkp name is given, so the restore has to find the numbered volumes beside it
        // by itself.
        w->EndArquivo->setText(arquivo);
        input::retype(w->Diretorio, destino);
        prompter.expect(kArJanRestaurado);
        click(w->SpeedButton2);
    });
    const QStringList volumes = QDir(pasta).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(volumes.size(), 3);
    // Digits sort before letters, so the numbered volumes precede copia.bkp although it is the
    // first. It stands for number one, which is why numbering starts at 002.
    EXPECT_EQ(volumes.mid(0, 2), (QStringList{"copia.002", "copia.003"}));
    EXPECT_EQ(volumes.last(), "copia.bkp");
    for (const QString& v : volumes)
        EXPECT_LE(QFileInfo(pasta + "/" + v).size(), TFBackup::kVolumeDisquete) << v.toStdString();
    EXPECT_EQ(grupo7(destino + "/" + QFileInfo(copy.mainPath()).fileName()), "VOLUMES");
}

TEST_F(ArJanelaTest, RefusesWhileOthersUseTheDatabaseOrItIsNotLocal) {
    openWindow([&](TFBackup* w) {
        {
            // This second attachment plays the other user. It is confined to the block so that the
            // checks after it meet only the not-local refusal.
            db::Database outra;
            outra.Open(TModulo::connectParams(copy.mainPath()));
            prompter.expect(kArJanOutros);
            click(w->SpeedButton1);
            click(w->opLocalOrig);
            EXPECT_FALSE(w->Diretorio->isEnabled());
            // No such archive exists, yet the message about other users is expected: that check
            // comes before the archive is looked at.
            w->EndArquivo->setText(pasta + "/x.bkp");
            prompter.expect(kArJanOutros);
            click(w->SpeedButton2);
        }
        // Either condition alone is enough to refuse: first a server name with a good path, then
        // no server name with a path to a file that doesn't exist.
        Servidor_Banco = "servidor-da-oficina";
        prompter.expect(kArJanNaoLocal);
        click(w->SpeedButton1);
        Servidor_Banco.clear();
        Caminho_Banco = copy.file("nenhum.fdb");
        prompter.expect(kArJanNaoLocal);
        click(w->SpeedButton1);
        EXPECT_TRUE(Modulo->Conect.Connected());
    });
    // A refusal must leave nothing behind, neither an archive nor a raw copy of the database.
    EXPECT_TRUE(QDir(pasta).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy.file("VELKORA/database/bkp_VELKORAuso10-12-2026_143507.gdb")));
}

TEST_F(ArJanelaTest, InformationMemoEmptyFolderAndFailedRestores) {
    // An archive of a plain file, without a file list.
    const QString origem = copy.file("dados/nota.txt");
    QDir().mkpath(copy.file("dados"));
    QFile f(origem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("original");
    f.close();
    TArquivoBackup arq;
    arq.BackupTitle = "Sem lista";
    const QString semLista = pasta + "/sem.bkp";
    ASSERT_TRUE(arq.Backup({origem}, semLista));
    QFile danificado(pasta + "/dano.bkp");
    ASSERT_TRUE(danificado.open(QIODevice::WriteOnly));
    QFile inteiro(semLista);
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    // Dropping the last 12 bytes leaves the start of the archive intact, so it still begins like a
    // good one but ends too soon.
    danificado.write(inteiro.readAll().chopped(12));
    danificado.close();

    openWindow([&](TFBackup* w) {
        escolhe(w, semLista);
        EXPECT_EQ(w->edTitulo1->text(), "Sem lista");
        EXPECT_EQ(w->meComentario->toPlainText(), "Não existe arquivo de informação para este arquivo");

        // An empty folder is refused before the connection is touched.
        input::retype(w->Diretorio, "   ");
        // A folder made only of spaces counts as empty, and the focus returns to the field.
        prompter.expect("Entre com o diretório de destino");
        click(w->SpeedButton2);
        EXPECT_EQ(w->focusWidget(), w->Diretorio);
        EXPECT_TRUE(Modulo->Conect.Connected());

        // A damaged archive: its error, then the failure; a missing one: the failure alone.
        input::retype(w->Diretorio, copy.file("dados"));
        w->EndArquivo->setText(pasta + "/dano.bkp");
        prompter.expect("Não é possível ler o arquivo.").expect(kArJanFalhou);
        click(w->SpeedButton2);
        w->EndArquivo->setText(pasta + "/nenhum.bkp");
        prompter.expect(kArJanFalhou);
        click(w->SpeedButton2);
        EXPECT_TRUE(Modulo->Conect.Connected());

        // "Local de Origem": the stored path, after a raw copy of the database.
        QFile g(origem);
        // The source is changed after being archived, so finding "original" at the end can only be
        // the work of the restore.
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write("alterado");
        g.close();
        escolhe(w, semLista);
        click(w->opLocalOrig);
        prompter.expect(kArJanRestaurado);
        click(w->SpeedButton2);
        click(w->RadioButton1);
        EXPECT_TRUE(w->Diretorio->isEnabled());
    });
    QFile r(origem);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), "original");
    EXPECT_TRUE(QFileInfo::exists(copy.file("VELKORA/database/bkp_VELKORAuso10-12-2026_143507.gdb")));
    // The failed restores were aimed at this folder too; hidden files are listed so that any
    // partial file they left would show.
    EXPECT_EQ(QDir(copy.file("dados")).entryList(QDir::Files | QDir::Hidden), QStringList{"nota.txt"});
}

// "Outro Local" naming the database's own folder writes over the database file as "Local de Origem"
// does: the same refusal while others use it and the same copy first.
TEST_F(ArJanelaTest, AnotherFolderThatHoldsTheDatabaseIsCheckedAsItsOwnPlace) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'ANTES', 'F')");
    const QString arquivo = pasta + "/base.bkp";
    const QString copia = copy.file("VELKORA/database/bkp_VELKORAuso10-12-2026_143507.gdb");
    openWindow([&](TFBackup* w) {
        prompter.expect(kArJanGerado);
        gera(w, arquivo);
        // From here "DEPOIS" marks the live database and "ANTES" the archive. The raw copy must
        // end with the first and the database with the second, which proves that the copy was
        // taken before the overwrite.
        exec("UPDATE TBL_GRUPO SET DESCRICAO = 'DEPOIS' WHERE CODIGO = 7");
        w->EndArquivo->setText(arquivo);
        // The same folder written another way.
        input::retype(w->Diretorio, copy.folder() + "/arquivos/../");
        {
            db::Database outra;
            outra.Open(TModulo::connectParams(copy.mainPath()));
            prompter.expect(kArJanOutros);
            click(w->SpeedButton2);
            EXPECT_TRUE(Modulo->Conect.Connected());
        }
        // The refusal comes before the raw copy, so no copy may exist until the second attempt.
        EXPECT_FALSE(QFileInfo::exists(copia));
        prompter.expect(kArJanRestaurado);
        click(w->SpeedButton2);
        EXPECT_TRUE(Modulo->Conect.Connected());
    });
    EXPECT_TRUE(QFileInfo::exists(copia));
    EXPECT_EQ(grupo7(copia), "DEPOIS");
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_GRUPO WHERE CODIGO = 7").toString(), "ANTES");
}

// A workstation attached when the database file is to be written over, unseen by the count at the click
// (here this program's own connection was lost), refuses the restore; one arriving while it runs is
// turned away. Either way the file is never replaced under a live attachment.
TEST_F(ArJanelaTest, TheDatabaseIsOutOfUseWhileItsFileIsWrittenOver) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'ANTES', 'F')");
    const QString arquivo = pasta + "/base.bkp";
    QStringList recusas;
    openWindow([&](TFBackup* w) {
        prompter.expect(kArJanGerado);
        gera(w, arquivo);
        exec("UPDATE TBL_GRUPO SET DESCRICAO = 'DEPOIS' WHERE CODIGO = 7");
        w->EndArquivo->setText(arquivo);
        click(w->opLocalOrig);
        // With this closed, the other connection is the only attachment: one in total, where the
        // program plus a workstation would make two.
        Modulo->Conect.Close();
        {
            db::Database outra;
            outra.Open(TModulo::connectParams(copy.mainPath()));
            prompter.expect(kArJanOutros);
            click(w->SpeedButton2);
            // The refused restore leaves the lost connection closed and the database file
            // unchanged, still readable beside the other attachment.
            EXPECT_FALSE(Modulo->Conect.Connected());
            EXPECT_EQ(grupo7(copy.mainPath()), "DEPOIS");
        }
        // As the file is written, a workstation arrives.
        w->Backup.OnFileRestored = [&](const QString&, QIODevice&) {
            // The attempt to attach is expected to throw. Catching it here keeps it out of the
            // restore that is calling this handler; if it succeeded, the list would stay empty and
            // the count below would fail.
            try {
                grupo7(copy.mainPath());
            } catch (const db::DbError& e) {
                recusas << e.message();
            }
        };
        prompter.expect(kArJanRestaurado);
        click(w->SpeedButton2);
    });
    ASSERT_EQ(recusas.size(), 1);
    // The text must name the shutdown, so that a failure for another reason, such as an unreadable
    // file, doesn't pass as the refusal.
    EXPECT_TRUE(recusas.constFirst().contains("shutdown")) << recusas.constFirst().toStdString();
    // Opening the file again also shows that it accepts connections once the restore is over.
    EXPECT_EQ(grupo7(copy.mainPath()), "ANTES");
}
