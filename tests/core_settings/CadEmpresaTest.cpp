/*
 * Checks that the company form keeps its pictures and text fields in step with row 1 of TBL_DADOS.
 * A picked picture is shown at once but reaches the table with the next save, a cancel drops it,
 * and the delete button writes immediately. The helpers make picture files of an exact size,
 * answer the file dialog and read columns straight from the database, so the form's display and
 * the stored value are checked separately.
 */
#include "SettingsFixture.h"

#include "CadEmpresaU.h"
#include "DbEdit.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTabWidget>

class CadEmpresaTest : public SettingsTest {
protected:
    // A BMP picture padded to exactly `size` bytes.
    QString pictureFile(const QString& name, qint64 size) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = copy.file(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        // The BMP header gives the picture's dimensions, so the bytes added behind the pixels
        // change the file size but not the image.
        EXPECT_TRUE(f.resize(size));
        return path;
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Clicks a picture button and picks the file in its dialog.
    void pick(QToolButton* button, const QString& path) {
        // The script must be ready before the click, because the dialog is modal and the click
        // does not return until it closes. accept() is protected in QFileDialog, hence the call by
        // name.
        ModalScript script;
        script.then([path](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        click(button);
    }
    // An invalid QVariant is how the tests recognise a null column.
    QVariant stored(const QString& column) {
        return scalar("select " + column + " from TBL_DADOS where CODIGO = 1");
    }
};

// The limit is 1,000,000 bytes, not 1,048,576, and is exclusive: 999,999 is the largest size
// accepted.
TEST_F(CadEmpresaTest, PicturesUnderOneMegabyteAreStoredByTheNextSave) {
    const struct {
        qint64 size;
        bool accepted;
    } cases[] = {{999999, true}, {1000000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        exec("update TBL_DADOS set FOTO = null where CODIGO = 1");
        const QString path = pictureFile(QString("foto%1.bmp").arg(c.size), c.size);
        TFCadEmpresa* f = open<TFCadEmpresa>();
        ASSERT_FALSE(f->Refused());
        if (!c.accepted) prompter.expect("1 MB");
        pick(f->bt_abrir_imagem, path);
        // A refused file also leaves the row in edit state, so the save below runs in both cases
        // and must store nothing for the refused one.
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        EXPECT_EQ(f->imgFoto->pixmap().isNull(), !c.accepted);
        EXPECT_FALSE(stored("FOTO").isValid()); // not before the save
        click(f->spSalvar);
        // EXPECT_TRUE on a comparison keeps a failure from printing close to a megabyte of bytes,
        // as EXPECT_EQ would.
        if (c.accepted)
            EXPECT_TRUE(stored("FOTO").toByteArray() == bytesOf(path));
        else
            EXPECT_FALSE(stored("FOTO").isValid());
        f->CloseForm();
    }
}

TEST_F(CadEmpresaTest, DeletingAPictureSavesAtOnceAndACancelForgetsAPick) {
    TFCadEmpresa* f = open<TFCadEmpresa>();
    EXPECT_FALSE(f->spIncluir->isVisible());
    EXPECT_FALSE(f->spExcluir->isVisible());
    EXPECT_FALSE(f->pcImagens->isTabVisible(2));
    const QString foto = pictureFile("foto.bmp", 5000);
    pick(f->bt_abrir_imagem, foto);
    click(f->spSalvar);
    EXPECT_TRUE(stored("FOTO").toByteArray() == bytesOf(foto));
    EXPECT_FALSE(f->imgFoto->pixmap().isNull());

    f->pcImagens->setCurrentIndex(0);
    // No save is clicked after this: the row is back in browse state and the column already null.
    click(f->SpeedButton2);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_FALSE(stored("FOTO").isValid());
    EXPECT_TRUE(f->imgFoto->pixmap().isNull());

    // A logo picked and cancelled never reaches a later save.
    f->pcImagens->setCurrentIndex(1);
    pick(f->bt_abrir_imagem2, pictureFile("logo.bmp", 3000));
    EXPECT_FALSE(f->imgLogo->pixmap().isNull());
    click(f->spCancelar);
    EXPECT_TRUE(f->imgLogo->pixmap().isNull());
    // Changing the name gives the next save something to write, so a logo left over from the
    // cancelled pick would be stored with it.
    f->edNome->setFocus();
    input::type(f->edNome, "x");
    click(f->spSalvar);
    EXPECT_FALSE(stored("LOGOTIPO").isValid());
}

TEST_F(CadEmpresaTest, AnEmptyEnlargedFlagIsSavedAsNo) {
    exec("update TBL_DADOS set AMPLIADO = '' where CODIGO = 1");
    TFCadEmpresa* f = open<TFCadEmpresa>();
    f->edNome->setFocus();
    // The expected message is registered before typing because the apostrophe triggers it in
    // mid-text. That character is dropped and the rest goes on in upper case, giving OFICINA
    // DOURO.
    prompter.expect("Caracter não permitido!!!");
    input::type(f->edNome, "oficina d'ouro");
    click(f->spSalvar);
    EXPECT_EQ(rows("select NOME, AMPLIADO from TBL_DADOS"), QStringList{"OFICINA DOURO|N"});
}
