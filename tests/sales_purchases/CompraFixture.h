/*
 * Gives purchase editor tests a known starting point and the keystrokes to drive it. SetUp fixes
 * the clock, registers the editor with full rights on screen 262 and writes the contacts and
 * products. A test then adds purchases and lines by direct SQL, calls open, and works the form
 * through the static helpers. Rows have to be written before the editor that is to read them is
 * opened.
 */
#pragma once

#include "CadCompraU.h"
#include "CadItensCompraU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbLookupCombo.h"
#include "FiltroU.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// The purchase editor on a private database: two suppliers, a buyer, a carrier and four products (ABC-1
// and ABC-2 active, ABC-3 inactive, XABC-4 active); today is 20/05/2024 09:30.
class CompraTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        FormRegistry::add<TFCadCompra>();
        setRights(262, "X", "X", "X", "X");
        contact(10, "AUTOPECAS SUL", "TP_FORNECEDOR");
        contact(11, "DISTRIBUIDORA NORTE", "TP_FORNECEDOR");
        contact(20, "BRUNO COMPRADOR", "TP_COMPRADOR");
        contact(30, "TRANSPORTES RAPIDO", "TP_TRANSPORTADORA");
        product(1, "ABC-1", "FILTRO DE OLEO", "12.34", "A");
        product(2, "ABC-2", "FILTRO DE AR", "20", "A");
        product(3, "ABC-3", "VELA", "5", "I");
        product(4, "XABC-4", "PASTILHA", "8", "A");
        // keys of the lines written here stay clear of the generator's
        exec("ALTER SEQUENCE COD_ITENS_COMPRA RESTART WITH 100");
        Pesquisa_Campo_Vazio = false;
    }
    // The base teardown runs first, so whatever it closes still sees the fixed date; the real
    // clock comes back last.
    void TearDown() override {
        RegistriesTest::TearDown();
        os::Clock::reset();
    }

    void contact(int code, const QString& name, const QString& kind) {
        // `kind` is a column name, not a value: contact(10, ..., "TP_FORNECEDOR") sets that flag
        // column to 'S'. The name fills both NOME and NOME_FANTASIA.
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, %3) "
                     "VALUES (%1, '%2', '%2', 1, 'J', 'S')")
                 .arg(code)
                 .arg(name, kind));
    }
    void product(int code, const QString& ref, const QString& name, const QString& price,
                 const QString& situacao) {
        // `price` goes into the SQL unquoted, so it must be a number with a decimal point, such as
        // 12.34.
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, REFERENCIA, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) "
                     "VALUES (%1, '%2', '%3', 1, %4, '%5')")
                 .arg(code)
                 .arg(ref, name, price, situacao));
    }
    // A saved purchase of supplier 10, buyer 20, nature 1, condition 1; `more` sets further columns.
    void purchase(int code, const QString& more = {}) {
        // The code also forms the note number: purchase 57 gets NUM_NF 'NF-57'.
        exec(QString(
                 "INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, NUM_NF, DATA, CHFORNECEDOR, "
                 "CH_COD_VENDEDOR, CHNATUREZA_OP, CHCONDPAG, CANCELADA, PAG, TIPO_DESC) VALUES (%1, 'I', "
                 "'C', 'NF-%1', '2024-05-01', 10, 20, 1, 1, 'N', 'N', 'V')")
                 .arg(code));
        // Runs after the insert, so `more` can override the defaults above, for example "PAG =
        // 'S'". It is a bare SET list without a leading comma.
        if (!more.isEmpty()) exec(QString("UPDATE TBL_COMPRA SET %1 WHERE CODIGO = %2").arg(more).arg(code));
    }
    void line(int code, int compra, int produto, const QString& qtd, const QString& unit,
              const QString& more = {}) {
        // Quantity and unit price are spliced in as SQL numbers; "2.5" is valid, "2,5" would shift
        // the value list.
        exec(QString("INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) "
                     "VALUES (%1, %2, %3, %4, %5)")
                 .arg(code)
                 .arg(compra)
                 .arg(produto)
                 .arg(qtd, unit));
        if (!more.isEmpty())
            exec(QString("UPDATE TBL_ITENS_COMPRA SET %1 WHERE CODIGO = %2").arg(more).arg(code));
    }

    // New purchases pass true and leave the code at 0; saved ones pass false and their code.
    TFCadCompra* open(bool inclusao, int codigo = 0) { return openEditor<TFCadCompra>(inclusao, codigo); }

public:
    // Types into a lookup and leaves it for `next`, as a user does.
    static void typeAndLeave(TLookupField* lk, const QString& text, QWidget* next) {
        lk->edLookup->setFocus();
        lk->edLookup->clear();
        QTest::keyClicks(lk->edLookup, text);
        next->setFocus();
    }
    // Replaces an amount's text and leaves it for `next`.
    static void typeAmount(QLineEdit* e, const QString& text, QWidget* next) {
        // The selection is overwritten by the first key, so the field is never left empty in
        // between.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        next->setFocus();
    }
    static void save(TFCadCompra* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }
    // The first active nature ("1102 - ...", code 1), chosen with the keyboard.
    static void chooseNature(TFCadCompra* f) {
        f->cbNatureza->setFocus();
        QTest::keyClick(f->cbNatureza, Qt::Key_Home);
    }

protected:
    // Reads the editor's own dataset, which shows whether the form was refreshed, not just the
    // table.
    QVariant column(TFCadCompra* f, const char* name) { return f->qryTabela.FieldByName(name).Value(); }
    static QString money(const db::Field& f) { return f.AsMoney().toString(2); }
};
