/*
 * Builds the ground the agenda tests stand on: rights for two screens, one stored contact, and
 * helpers to insert appointments, open the editor, type into it and read a row back. Tests drive
 * the real window through key events and then query the database, so both sides get checked. SetUp
 * of the base class must run first, because the inserts need its database.
 */
#pragma once

#include "AgendaU.h"
#include "CadAgendaU.h"
#include "CadModeloU.h"
#include "DbMemo.h"
#include "FixedClock.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "RegistriesFixture.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QLineEdit>

// The agenda's windows with their rights, one contact and a fixed clock.
class AgendaTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        FormRegistry::add<TFCadAgenda>();
        for (int screen : {112, 113})
            setRights(screen, "X", "X", "X", "X");
        exec(
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE, "
            "FONE1, "
            "FONE2, FONE3, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP) VALUES (1, 'MARIA SOUZA', 'MARIA', 1, 'F', "
            "'S', '6232221111', '62999990000', '', 'RUA 7, 120', 'CENTRO', 'GOIANIA', 'GO', '74000000')");
        // The contact above was inserted with the fixed code 1, so the generator is moved to 1 and
        // the next key it gives is 2.
        exec("SET GENERATOR COD_CLI TO 1");
        Pesquisa_Campo_Vazio = false;
    }

    static QString ts(const QDateTime& t) { return "'" + t.toString("yyyy-MM-dd hh:mm:ss") + "'"; }

    // An appointment of user 1; returns its key.
    int appointment(const QDateTime& inicio, const QString& extraColumns = {},
                    const QString& extraValues = {}) {
        // Drawing the key first lets the helper return it without reading the row back.
        const int key = scalar("SELECT GEN_ID(GEN_COD_AGENDA, 1) FROM RDB$DATABASE").toInt();
        // Extra columns and values must match in number; their leading comma is added here when
        // they aren't empty. The alarm equals the start and the end stays NULL.
        exec(QString(
                 "INSERT INTO TBL_AGENDA (COD_AGENDA, TIPO, ASSUNTO, DT_INICIO, DT_ALARME, DT_FIM, ALARME, "
                 "REALIZADO, CH_COD_USUARIO%1) VALUES (%2, 'Compromisso', 'REVISAO', %3, %3, NULL, 'S', 'N', "
                 "1%4)")
                 .arg(extraColumns.isEmpty() ? QString() : ", " + extraColumns)
                 .arg(key)
                 .arg(ts(inicio))
                 .arg(extraValues.isEmpty() ? QString() : ", " + extraValues));
        return key;
    }

    TFCadAgenda* open(bool inclusao, int codigo = 0) { return openEditor<TFCadAgenda>(inclusao, codigo); }

    // Typed over the whole input; an empty text deletes it.
    static void retype(QLineEdit* e, const QString& text) { input::retype(e, text); }
    static void retype(QComboBox* c, const QString& text) { retype(c->lineEdit(), text); }
    static void save(QWidget* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }

    // Columns come back joined by "|", and a missing row gives an empty string.
    QString agenda(int key, const QString& columns) {
        return rows(QString("select %1 from TBL_AGENDA where COD_AGENDA = %2").arg(columns).arg(key))
            .value(0);
    }
};
