#include "CadNFVolumesU.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "GradeDigitavel.h"
#include "ModalScript.h"
#include "NfeEditorFixture.h"
#include "RowButtons.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kNfeEdExcluir = "Deseja realmente excluir?";

class NfeEdVolumesTest : public NfeEdTest {
protected:
    TFCadNfe_saida* abreVolumes(int codigo) {
        auto* f = abre(codigo);
        f->pcNfe->setCurrentWidget(f->tsTransporte);
        f->pcTransporte->setCurrentWidget(f->tsVolumes);
        return f;
    }
    static void clica(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A volume typed into the grid and saved with its button.
    static void novoVolume(TFCadNfe_saida* f, const QString& especie, const QString& qtd) {
        clica(f->BotoesVolumes->incluir);
        if (!especie.isEmpty()) {
            EXPECT_TRUE(f->GridVolumes->writeText("ESPECIE_X28", especie));
        }
        EXPECT_TRUE(f->GridVolumes->writeText("QTDVOL_X27", qtd));
        clica(f->BotoesVolumes->salvar);
    }
};

} // namespace

// The grid's quantity is a whole number, the kind is required, and only "Salvar" and "Cancelar" work
// while a volume is pending; volumes are kept whatever the note's state.
TEST_F(NfeEdVolumesTest, GridRoundsTheQuantityAndRequiresTheKind) {
    nota(7001, "E");
    auto* f = abreVolumes(7001);
    clica(f->BotoesVolumes->incluir);
    EXPECT_TRUE(f->BotoesVolumes->salvar->isEnabled());
    EXPECT_TRUE(f->BotoesVolumes->cancelar->isEnabled());
    for (QToolButton* b : {f->BotoesVolumes->incluir, f->BotoesVolumes->excluir, f->BotoesVolumes->primeiro})
        EXPECT_FALSE(b->isEnabled());
    clica(f->BotoesVolumes->cancelar);
    EXPECT_FALSE(f->BotoesVolumes->salvar->isEnabled());
    EXPECT_TRUE(f->BotoesVolumes->incluir->isEnabled());

    for (const char* qtd : {"2,6", "2,5", "2,4"})
        novoVolume(f, "CAIXA", qtd);
    EXPECT_EQ(rows("SELECT QTDVOL_X27, ESPECIE_X28, CH_COD_NF2 FROM TBL_NF_GRUPOVOLUME_X26 ORDER BY CODIGO"),
              QStringList({"3|CAIXA|7001", "3|CAIXA|7001", "2|CAIXA|7001"}));

    prompter.expect(QString::fromUtf8("O campo \"Especie\" é de preenchimento obrigatório!"));
    novoVolume(f, QString(), "1");
    EXPECT_EQ(f->qryVolumes.State(), db::DataSetState::Insert);
    clica(f->BotoesVolumes->cancelar);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NF_GRUPOVOLUME_X26").toInt(), 3);
}

// A volume deleted from the grid takes its seals with it; "Não" keeps it.
TEST_F(NfeEdVolumesTest, DeletedVolumeTakesItsSeals) {
    nota(7001, "N");
    volume(8001, 7001, "CAIXA", "1");
    volume(8002, 7001, "FARDO", "2");
    lacre(8101, 8001, "L-1");
    lacre(8102, 8001, "L-2");
    lacre(8103, 8002, "L-3");
    auto* f = abreVolumes(7001);
    prompter.expect(kNfeEdExcluir, QString::fromUtf8("Não"));
    clica(f->BotoesVolumes->excluir);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NF_GRUPOVOLUME_X26").toInt(), 2);
    prompter.expect(kNfeEdExcluir, "Sim");
    clica(f->BotoesVolumes->excluir);
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_NF_GRUPOVOLUME_X26"), QStringList({"8002"}));
    EXPECT_EQ(rows("SELECT NLACRE_X34 FROM TBL_NF_GRUPOLACRES_X33"), QStringList({"L-3"}));
}

// A double click on an empty grid opens an empty volume editor; the seal panel shows once the new volume is
// saved, and the note's grid shows the volume after the editor closes.
TEST_F(NfeEdVolumesTest, VolumeEditorRecordsAVolumeAndItsSeals) {
    nota(7001, "N");
    auto* f = abreVolumes(7001);
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* v = input::activeAs<TFCadNFVolumes>(w);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->windowTitle(), "Volumes Transporte");
        EXPECT_TRUE(v->qryTabela.IsEmpty());
        EXPECT_FALSE(v->pnLacres->isVisible());
        input::ctrl(v, Qt::Key_N);
        EXPECT_FALSE(v->pnLacres->isVisible());
        input::retype(v->edQtd, "1,5");
        prompter.expect(QString::fromUtf8("O campo \"Espécie dos Volumes\" é de preenchimento obrigatório!"));
        input::ctrl(v, Qt::Key_S);
        EXPECT_FALSE(v->pnLacres->isVisible());
        input::retype(v->edEspecie, "CAIXA");
        input::ctrl(v, Qt::Key_S);
        ASSERT_EQ(v->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_TRUE(v->pnLacres->isVisible());
        QCoreApplication::processEvents(); // the panel just shown is laid out
        QTest::mouseClick(v->BotoesLacres->incluir, Qt::LeftButton);
        EXPECT_TRUE(v->GridLacres->writeText("NLACRE_X34", "LACRE 001"));
        QTest::mouseClick(v->BotoesLacres->salvar, Qt::LeftButton);
        v->close();
    });
    QTest::mouseDClick(f->GridVolumes->viewport(), Qt::LeftButton);
    EXPECT_EQ(
        rows("SELECT V.QTDVOL_X27, V.ESPECIE_X28, V.CH_COD_NF2, L.NLACRE_X34 FROM TBL_NF_GRUPOVOLUME_X26 V "
             "JOIN TBL_NF_GRUPOLACRES_X33 L ON L.CH_COD_NF_GRUPOVOLUME_X26 = V.CODIGO"),
        QStringList({"2|CAIXA|7001|LACRE 001"}));
    EXPECT_EQ(f->qryVolumes.RecordCount(), 1);
}

// The editor opens on the grid's volume with its seals.
TEST_F(NfeEdVolumesTest, VolumeEditorOpensTheGridsVolume) {
    nota(7001, "N");
    volume(8001, 7001, "CAIXA", "1");
    volume(8002, 7001, "FARDO", "2");
    lacre(8101, 8002, "L-9");
    auto* f = abreVolumes(7001);
    f->qryVolumes.Last();
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* v = input::activeAs<TFCadNFVolumes>(w);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->edEspecie->text(), "FARDO");
        EXPECT_TRUE(v->pnLacres->isVisible());
        EXPECT_EQ(v->qryLacres.RecordCount(), 1);
        v->close();
    });
    QTest::mouseDClick(f->GridVolumes->viewport(), Qt::LeftButton);
}
