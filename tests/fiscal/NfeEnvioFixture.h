#pragma once

#include "NfeEditorFixture.h"
#include "OsServicesOverride.h"
#include "QueryRows.h"
#include "RecordingOs.h"

#include <functional>

// Program starts recorded as RecordingOs does, running `aoIniciar` at each start, as if the program
// started worked on the database meanwhile.
class NfeEnvOs : public os::RecordingOs {
public:
    std::function<void(const QString& programa)> aoIniciar;
    Outcome startDetached(const QString& program, const QStringList& arguments = {},
                          const QString& workingFolder = {}) override {
        if (aoIniciar) aoIniciar(program);
        return RecordingOs::startDetached(program, arguments, workingFolder);
    }
};

// The NF-e editor's fixture with a customer and a carrier complete for an NF-e, and the program starts
// going to NfeEnvOs.
class NfeEnvTest : public NfeEdTest {
protected:
    void SetUp() override {
        NfeEdTest::SetUp();
        instalado = std::make_unique<os::OsServicesOverride>(sistema);
        sistema.setProgramFolder(copy.folder());
        for (int contato : {9301, 9302})
            exec(QString(
                     "UPDATE TBL_CLIENTE SET TIPOPESSOA = 'F', CPF = '52998224725', "
                     "ENDDEST_LOGRADOURO_E06 = 'RUA DAS FLORES', ENDDEST_NUMERO_E07 = '10', "
                     "ENDDEST_BAIRRO_E09 = 'CENTRO', ENDDEST_CODMUNICIPIO_E10 = '3550308' WHERE CODIGO = %1")
                     .arg(contato));
    }
    void TearDown() override {
        instalado.reset();
        NfeEdTest::TearDown();
    }

    // What another attachment reads now.
    QStringList outraLe(const QString& sql) {
        db::Database other;
        other.Open(TModulo::connectParams(copy.mainPath()));
        return queryRows(other, sql);
    }
    QString pedido(const QString& colunas) {
        return rows("SELECT " + colunas + " FROM TBL_TEMP_NFE WHERE CODIGO = 1").value(0);
    }
    static void f12(QWidget* w) { QTest::keyClick(w, Qt::Key_F12); }

    NfeEnvOs sistema;
    std::unique_ptr<os::OsServicesOverride> instalado;
};
