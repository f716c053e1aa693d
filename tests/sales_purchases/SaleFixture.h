/*
 * Base fixture for tests of the sale editor: it fixes the clock, registers the editor with its
 * rights and stores a few contacts and a product. The SQL helpers write sales, lines and settings
 * straight into the tables, while open() and the typing helpers work on the editor as a user
 * would. Tests usually write their rows first and open the editor afterwards.
 */
#pragma once

#include "CadVendaU.h"
#include "Clock.h"
#include "DbEdit.h"
#include "LookupFieldU.h"
#include "RegistriesFixture.h"

#include <QLineEdit>
#include <QTest>

// The sale editor on a private database: customers (one plain, one with an informative message, one
// blocked), a carrier and a product; today is 20/05/2024 09:30.
class SaleTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        FormRegistry::add<TFCadVenda>();
        setRights(30, "X", "X", "X", "X");
        contact(1, "MARIA SOUZA", "", "", "'A', 5.555", "N");
        contact(2, "JOAO INFORMADO", "PAGA EM DINHEIRO", "I", "'V', 0", "N");
        contact(3, "PEDRO BLOQUEADO", "DEVE 3 VENDAS", "B", "'V', 0", "N");
        contact(4, "RAPIDO TRANSPORTES", "", "", "'V', 0", "S");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)");
        Pesquisa_Campo_Vazio = false;
    }
    // The clock is shared by the whole process, so it is released here; otherwise later tests
    // would keep the fixed time.
    void TearDown() override {
        RegistriesTest::TearDown();
        os::Clock::reset();
    }

    // `terms` goes in unquoted and fills two columns, price type and product discount, as in "'A',
    // 5.555". The other texts are pasted between quotes, so a name with an apostrophe has to be
    // set by a separate UPDATE.
    void contact(int code, const QString& name, const QString& message, const QString& kind,
                 const QString& terms, const QString& carrier) {
        exec(
            QString(
                "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE, "
                "MENSAGEM, TIPO_MENSAGEM, TIPO_PRECO, PERC_DESC_PRODUTO, TP_TRANSPORTADORA) VALUES (%1, "
                "'%2', '%2', 1, 'F', 'S', '%3', '%4', %5, '%6')")
                .arg(code)
                .arg(name, message, kind, terms, carrier));
    }
    // A saved sale of customer 1, condition 1, of the kind given; `more` sets further columns.
    void sale(int code, int tipo, const QString& more = {}) {
        exec(QString(
                 "INSERT INTO TBL_VENDA (CODIGO, TIPO, NUM_NF, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
                 "CHCONDPAG, CORTESIA, CANCELADA, PAG) VALUES (%1, %2, 'VD-%1', '2024-05-01', "
                 "'2024-05-01', 1, 1, 1, 'N', 'N', 'N')")
                 .arg(code)
                 .arg(tipo));
        // Runs as an UPDATE after the insert, so `more` can also replace values given above, such
        // as the date or the customer.
        if (!more.isEmpty()) exec(QString("UPDATE TBL_VENDA SET %1 WHERE CODIGO = %2").arg(more).arg(code));
    }
    // The product is always 1. `code` is the key of the line itself, so it must differ between
    // sales too, and the quantity and price are SQL literals with a decimal point.
    void line(int sale, int code, const QString& qtd, const QString& price) {
        exec(QString(
                 "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (%1, %2, 1, "
                 "%3, %4)")
                 .arg(code)
                 .arg(sale)
                 .arg(qtd, price));
    }
    void config(const QString& item, const QString& value) {
        exec(QString("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('%1', '%2')")
                 .arg(item, value));
    }

    TFCadVenda* open(bool inclusao, int codigo = 0, int modo = 0) {
        return openEditor<TFCadVenda>(inclusao, codigo, [modo](TFCadVenda& f) { f.Modo_Venda = modo; });
    }

    // Types into a lookup and leaves it for `next`, as a user does.
    static void typeAndLeave(TLookupField* lk, const QString& text, QWidget* next) {
        // The lookup does its search when it loses the focus, so it must have it first; moving on
        // to `next` is what sets the search off.
        lk->edLookup->setFocus();
        QTest::keyClicks(lk->edLookup, text);
        next->setFocus();
    }
    static void save(TFCadVenda* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }
    static void edit(TFCadVenda* f) { QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier); }
    // Types a short description into the shown sale.
    static void typeDescription(TFCadVenda* f, const QString& text) {
        f->edDescricaoCurta->setFocus();
        QTest::keyClicks(f->edDescricaoCurta, text);
    }

    // Reads the editor's own dataset, so a value that is chosen but not yet saved is seen as well.
    QVariant column(TFCadVenda* f, const char* name) { return f->qryTabela.FieldByName(name).Value(); }
};
