/*
 * Sets up the order editor's test database and gives tests short helpers to fill it and drive the
 * window. SetUp builds the shared rows on top of the base fixture, then a test adds orders and
 * settings with SQL, opens the editor and acts on it through key presses and focus changes. Rows a
 * test wants the editor to load have to be in the database before open() is called.
 */
#pragma once

#include "CadOSU.h"
#include "Clock.h"
#include "LookupFieldU.h"
#include "RegistriesFixture.h"

#include <QLineEdit>
#include <QTest>

// The order editor on a private database: customers (one plain, one with an informative message, one
// blocked), an employee, their vehicles, a product and a catalogue service; today is 20/05/2024 09:30.
class OSTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        FormRegistry::add<TFCadOS>();
        setRights(6, "X", "X", "X", "X");
        contact(1, "MARIA SOUZA", "", "", "'A', 5.555, 10", "N");
        contact(2, "JOAO INFORMADO", "PAGA EM DINHEIRO", "I", "'V', 0, 0", "N");
        contact(3, "PEDRO BLOQUEADO", "DEVE 3 ORDENS", "B", "'V', 0, 0", "N");
        contact(4, "CARLOS MECANICO", "", "", "'V', 0, 0", "S");
        vehicle(1, "ABC-1234", 1, "FIAT", "UNO");
        vehicle(2, "INF-2222", 2, "VW", "GOL");
        vehicle(3, "BLQ-3333", 3, "GM", "CORSA");
        vehicle(4, "XYZ-0001", 1, "FORD", "KA");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (1, 'TROCA', "
             "'S-1', 'A', "
             "40)");
        // A global, set here so that a value left by an earlier test does not reach this one.
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        RegistriesTest::TearDown();
        // The clock is global too; without the reset the frozen date would outlast this test.
        os::Clock::reset();
    }

    void contact(int code, const QString& name, const QString& message, const QString& kind,
                 const QString& terms, const QString& employee) {
        // `terms` goes in unquoted because it carries three values at once: "'A', 5.555, 10" fills
        // TIPO_PRECO, PERC_DESC_PRODUTO and PERC_DESC_SERVICO. Its texts therefore bring their own
        // quotes.
        exec(
            QString(
                "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE, "
                "FONE1, MENSAGEM, TIPO_MENSAGEM, TIPO_PRECO, PERC_DESC_PRODUTO, PERC_DESC_SERVICO, "
                "TP_FUNCIONARIO) VALUES (%1, '%2', '%2', 1, 'F', 'S', '%1%1%1', '%3', '%4', %5, '%6')")
                .arg(code)
                .arg(name, message, kind, terms, employee));
    }
    void vehicle(int code, const QString& plate, int owner, const QString& maker, const QString& model) {
        exec(QString("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) "
                     "VALUES (%1, '%2', %3, '%4', '%5')")
                 .arg(code)
                 .arg(plate)
                 .arg(owner)
                 .arg(maker, model));
    }
    // A saved order of customer 1 with vehicle 1, condition 1; `more` sets further columns.
    void order(int code, const QString& more = {}) {
        exec(
            QString("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, "
                    "VL_DESC, PERC_DESC) VALUES (%1, 1, 1, 1, 'N', 'N', 'V', 0, 0)")
                .arg(code));
        // Pasted as a SET list after the insert, so it can also replace the defaults: "CHCLIENTE =
        // 5, CHVEICULO = 5" moves the order to another customer.
        if (!more.isEmpty()) exec(QString("UPDATE TBL_OS SET %1 WHERE CODIGO = %2").arg(more).arg(code));
    }
    void config(const QString& item, const QString& value) {
        exec(QString("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('%1', '%2')")
                 .arg(item, value));
    }

    TFCadOS* open(bool inclusao, int codigo = 0) { return openEditor<TFCadOS>(inclusao, codigo); }

    // Types into a lookup and leaves it for `next`, as a user does.
    static void typeAndLeave(TLookupField* lk, const QString& text, QWidget* next) {
        lk->edLookup->setFocus();
        QTest::keyClicks(lk->edLookup, text);
        next->setFocus();
    }
    static void save(TFCadOS* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }

    // Reads the editor's own dataset, not the table, so a test can tell whether the open window
    // has caught up with a stored change.
    QVariant column(TFCadOS* f, const char* name) { return f->qryTabela.FieldByName(name).Value(); }
};
