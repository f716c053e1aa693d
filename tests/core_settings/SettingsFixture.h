#pragma once

#include "ConfiguracaoU.h"
#include "CoreFixture.h"
#include "ModalScript.h"
#include "TFormU.h"
#include "WindowInput.h"

#include "IniFile.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <functional>

// A private Config.ini read into the start-up globals the settings window compares with, a Brazilian locale
// and the rights of group 1 on the company (79) and e-mail (254) editors.
class SettingsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        Arquivo_Config = copy.file("Config.ini");
        writeIni("[DATABASE]\nPATH=" + copy.mainPath() +
                 "\nSERVIDOR=\nBACKUP=/dados/backup\n"
                 "[IMPRESSAO]\nPAPEL=A4 (210 x 297 mm)\nORC_NEGRITO=0\n"
                 "[DIVERSOS]\nLOGIN_INICIAL=ADMINISTRADOR\nALTERNAR_CAMPO=1\nCONF_FECHAMENTO=N\nLOGIN=Sim\n"
                 "LEMB_ANIV=N\nDIAS_ANTEC=15\n");
        ASSERT_TRUE(Le_Arquivo_Config(Arquivo_Config));
        for (int screen : {79, 254})
            setRights(screen, "X", "X", "X", "X");
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        CoreTest::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    void writeIni(const QString& text) {
        QFile f(Arquivo_Config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QString ini(const QString& section, const QString& key) {
        return os::IniFile(Arquivo_Config).readString(section, key, "<faltando>");
    }
    // The stored value of a configuration item; "<faltando>" without a row.
    QString item(const QString& name) {
        const QStringList r = rows("select VALOR_CONFIG from TBL_CONFIG where ITEM_CONFIG = '" + name + "'");
        return r.isEmpty() ? QString("<faltando>") : r.first();
    }
    void setItem(const QString& name, const QString& value) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("update or insert into TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) values (:I, :V) matching "
                 "(ITEM_CONFIG)");
        q.ParamByName("I").setAsString(name);
        q.ParamByName("V").setAsString(value);
        q.ExecSQL();
        t.Commit();
    }
    void deleteItem(const QString& name) {
        exec("delete from TBL_CONFIG where ITEM_CONFIG = '" + name + "'");
    }

    // Creates the window and shows it as a modeless one, so the test can work it.
    template <class T> T* open(const std::function<void(T&)>& prepare = {}) {
        return input::showForm<T>(prepare);
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Replaces an input's text by typing, as a user selecting it all and typing over it.
    static void retype(QLineEdit* e, const QString& text) { input::retype(e, text); }

    ScopedValue<QString> savedConfig{Arquivo_Config};
    ScopedValue<QString> savedPath{Caminho_Banco};
    ScopedValue<QString> savedServer{Servidor_Banco};
    ScopedValue<QString> savedPaper{Papel_Padrao};
    ScopedValue<QString> savedBold{Orcamento_Negrito};
    ScopedValue<QString> savedLogin{Opcao_Login};
    ScopedValue<int> savedSwitch{Alternar_Campo};
    ScopedValue<QString> savedConfirm{Confirma_Fechamento};
    ScopedValue<QString> savedBirthday{Lembrete_Aniversario};
    ScopedValue<int> savedDays{Dias_Antecedencia};
    ScopedValue<QString> savedCep{Caminho_CEP};
    ScopedValue<QString> savedScripts{Caminho_Scripts};
    ScopedValue<QString> savedConnection{Conexao_Banco};
    ScopedValue<QString> savedScriptFile{Arquivo_Nivel_Script};
};
