/*
 * Drives the company editor beside a live main window and checks what the desktop picture and the
 * status bar show once the editor has closed. The main window is created before the editor and
 * outlives it, so the checks after CloseForm read what saving and closing changed in a window
 * already on hand. The pictures are told apart by size: 40x30 is the stored one, 8x6 the picked
 * one.
 */
#include "MainFixture.h"

#include "CadEmpresaU.h"

#include "DbCheckBox.h"
#include "DbEdit.h"
#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QToolButton>

namespace {
// A new QImage holds uninitialised pixels, so it is filled before it is encoded; callers rely on
// the size surviving the encoding.
QByteArray picture(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

// Closing the company editor shows the stored photo on the desktop, never a picked and unsaved one.
TEST_F(MainTest, CompanyEditorClosingShowsTheStoredPhoto) {
    {
        // Committed before create(), so that the new window finds the photo. AMPLIADO starts as
        // 'N', so the 'S' expected at the end has to come from the click on cbAmpliado.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("UPDATE TBL_DADOS SET FOTO = :FOTO, AMPLIADO = 'N' WHERE CODIGO = 1");
        q.ParamByName("FOTO").setAsBytes(picture(40, 30, "PNG"));
        q.ExecSQL();
        t.Commit();
    }
    auto w = create();
    ASSERT_EQ(w->imgFoto->pixmap().size(), QSize(40, 30));
    loginAs(1, 1, "A", "ADMINISTRADOR");
    setRights(79, "X", "X", "X", "X");
    const QString novaFoto = copy.file("nova.bmp");
    {
        QFile f(novaFoto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(picture(8, 6, "BMP"));
    }
    auto pickNewPhoto = [&](TFCadEmpresa* f) {
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(novaFoto);
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(f->bt_abrir_imagem, Qt::LeftButton);
    };

    // Picked and cancelled: the desktop keeps the stored photo.
    TFCadEmpresa* f = createForm<TFCadEmpresa>(nullptr);
    f->show();
    pickNewPhoto(f);
    QTest::mouseClick(f->spCancelar, Qt::LeftButton);
    f->CloseForm();
    EXPECT_EQ(w->imgFoto->pixmap().size(), QSize(40, 30));

    // Picked, enlarged and saved: the desktop shows it stretched.
    f = createForm<TFCadEmpresa>(nullptr);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    pickNewPhoto(f);
    QTest::mouseClick(f->cbAmpliado, Qt::LeftButton, {}, QPoint(6, f->cbAmpliado->height() / 2));
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    f->CloseForm();
    EXPECT_EQ(rows("select AMPLIADO from TBL_DADOS"), QStringList{"S"});
    EXPECT_EQ(w->imgFoto->pixmap().size(), QSize(8, 6));
    EXPECT_TRUE(w->imgFoto->hasScaledContents());
}

// A name saved in the company editor is on the status bar once the editor closes.
TEST_F(MainTest, CompanyEditorClosingShowsTheSavedNameOnTheStatusBar) {
    auto w = create();
    loginAs(1, 1, "A", "ADMINISTRADOR");
    setRights(79, "X", "X", "X", "X");
    w->Atualiza_StatusBar();
    EXPECT_EQ(w->Texto_Painel(1), QString("OFICINA MODELO"));
    TFCadEmpresa* f = createForm<TFCadEmpresa>(nullptr);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    f->edNome->setFocus();
    // With the old name selected, the typed text replaces it instead of being added to it.
    f->edNome->selectAll();
    QTest::keyClicks(f->edNome, "AUTO CENTER");
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    f->CloseForm();
    EXPECT_EQ(rows("select NOME from TBL_DADOS"), QStringList{"AUTO CENTER"});
    EXPECT_EQ(w->Texto_Painel(1), QString("AUTO CENTER"));
}
