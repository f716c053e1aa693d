#pragma once

#include "../registries_products/RegistriesFixture.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModalScript.h"

#include <QDialog>

// Kits and engines over a few products, services and service groups.
class KitsTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        for (int screen : {231, 232, 264, 266, 69})
            setRights(screen, "X", "X", "X", "X");
        // Retail and wholesale prices differ, so a test sees which one a line took.
        for (int i = 1; i <= 4; ++i)
            exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, SITUACAO, CALCULO_AUTOMATICO, "
                         "PRECOVENDA, PRECOATACADO) VALUES (%1, 'PRODUTO %1', 1, 'A', 'N', %1.25, %1.10)")
                     .arg(i));
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (1, 'MOTOR')");
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (2, 'FREIOS')");
        for (int i = 1; i <= 3; ++i)
            exec(QString("INSERT INTO TBL_SERVICOP (CODIGO, NOME, PRECO, SITUACAO, CHGRUPO_SERV) "
                         "VALUES (%1, 'SERVICO %1', %1%1.00, 'A', %2)")
                     .arg(i)
                     .arg(i == 3 ? 2 : 1));
    }
    // A kit with its lines: products (code, qty, unit, discount, freight, insurance, other) and services
    // (code, qty, unit, discount, unit text).
    int addKit(const QString& descricao, const QString& tipo, const QString& ativo = "A") {
        const int codigo = scalar("SELECT GEN_ID(GEN_COD_KIT, 1) FROM RDB$DATABASE").toInt();
        exec(QString("INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO, ATIVO, TIPO_VAREJO_ATAC) "
                     "VALUES (%1, '%2', '%3', '%4', 'V')")
                 .arg(codigo)
                 .arg(descricao, tipo, ativo));
        return codigo;
    }
    void addKitProduct(int kit, int produto, const QString& values) {
        exec(QString(
                 "INSERT INTO TBL_KIT_PROD (CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT, VL_DESC, VL_FRETE, "
                 "VL_SEGURO, VL_OUTRASDESPESAS) VALUES (%1, %2, %3)")
                 .arg(kit)
                 .arg(produto)
                 .arg(values));
    }
    void addKitService(int kit, int servico, const QString& values) {
        exec(QString("INSERT INTO TBL_KIT_SERV (CH_COD_KIT, CH_COD_SERV, QTD, VALOR_UNIT, VL_DESC, UN) "
                     "VALUES (%1, %2, %3)")
                 .arg(kit)
                 .arg(servico)
                 .arg(values));
    }
};

// A picker registered under a later window's class name; the test's modal driver works it.
inline void registerPicker(const QString& className) {
    FormRegistry::add(className, 0, [] { return new TForm; });
}

// A modal driver for a picker: records what the opener gave it, ticks `tick` and confirms.
struct PickerSeen {
    QVariant grupo, tipoPreco;
    QStringList preenchidos;
};
inline auto pickAndConfirm(PickerSeen* seen, const QStringList& tick, int result = QDialog::Accepted) {
    return [=](QDialog* w) {
        if (seen) *seen = {w->property("Cod_Grupo_Produto"), w->property("Tipo_Preco"), Lista_Selecionados};
        for (const QString& c : tick)
            if (!Lista_Selecionados.contains(c)) Lista_Selecionados << c;
        w->done(result);
    };
}
