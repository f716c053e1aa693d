#pragma once

#include "CadCompra_nfeU.h"
#include "CadItensCompra_nfeU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DocumentLineEditor.h"
#include "FakeMovementEditor.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

// The goods entry editor on a private database: a customer, a supplier, a buyer, a carrier and three
// products (ABC-1 and ABC-2 active, ABC-3 inactive); the movement editor stands in; today is 20/05/2024
// 09:30.
class EntradaTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        FormRegistry::add<TFCadCompra_nfe>();
        setRights(258, "X", "X", "X", "X");
        FormRegistry::add("TFCadMovimento", 9005,
                          [] { return static_cast<TForm*>(new FakeMovementEditor("TBL_COMPRA")); });
        setRights(9005, "X", "X", "X", "X");
        contact(10, "OFICINA CENTRAL", "TP_CLIENTE");
        contact(11, "AUTOPECAS SUL", "TP_FORNECEDOR");
        contact(20, "BRUNO COMPRADOR", "TP_COMPRADOR");
        contact(30, "TRANSPORTES RAPIDO", "TP_TRANSPORTADORA");
        product(1, "ABC-1", "FILTRO DE OLEO", "12.34", "A");
        product(2, "ABC-2", "FILTRO DE AR", "20", "A");
        product(3, "ABC-3", "VELA", "5", "I");
        // keys written here stay clear of the generators'
        exec("ALTER SEQUENCE COD_ITENS_COMPRA RESTART WITH 100");
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        RegistriesTest::TearDown();
        os::Clock::reset();
    }

    void contact(int code, const QString& name, const QString& kind) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, %3) "
                     "VALUES (%1, '%2', '%2', 1, 'J', 'S')")
                 .arg(code)
                 .arg(name, kind));
    }
    void product(int code, const QString& ref, const QString& name, const QString& price,
                 const QString& situacao) {
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, REFERENCIA, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) "
                     "VALUES (%1, '%2', '%3', 1, %4, '%5')")
                 .arg(code)
                 .arg(ref, name, price, situacao));
    }
    // A saved return of customer 10, buyer 20, condition 1; `more` sets further columns.
    void document(int code, const QString& more = {}) {
        exec(QString(
                 "INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, NUM_NF, DATA, DT_FATURAMENTO, "
                 "CHFORNECEDOR, CH_COD_VENDEDOR, CHCONDPAG, CANCELADA, PAG, TIPO_DESC) VALUES (%1, 'D', 'N', "
                 "'DEV-%1', '2024-05-01', '2024-05-01', 10, 20, 1, 'N', 'N', 'V')")
                 .arg(code));
        if (!more.isEmpty()) exec(QString("UPDATE TBL_COMPRA SET %1 WHERE CODIGO = %2").arg(more).arg(code));
    }
    void line(int code, int doc, int produto, const QString& qtd, const QString& unit) {
        exec(QString("INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) "
                     "VALUES (%1, %2, %3, %4, %5)")
                 .arg(code)
                 .arg(doc)
                 .arg(produto)
                 .arg(qtd, unit));
    }
    // Document 57 linked to group 100: three open installments, the last without items (items 901 and 902).
    void linkedDocument(const QString& more = {}) {
        document(57, "CHCOD_MOVIMENTO = 100, PAG = 'S', DATAPAG = '2024-05-01'" + more);
        for (int p = 0; p < 3; ++p)
            exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                         "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA) VALUES (%1, 100, %2, "
                         "'D', 'DEV-57', 10, 2, 7, 57, 'N')")
                     .arg(100 + p)
                     .arg(p + 1));
        for (int i = 0; i < 2; ++i)
            exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                         "VALUES (%1, 50, 15, %2)")
                     .arg(901 + i)
                     .arg(100 + i));
    }

    // Group 100 made worth document 57's total as stored now, all in installment 1, as a hand-off after
    // the lines would have made it: the document shows no difference from its installments.
    void groupWorthDocument() {
        exec("UPDATE TBL_ITENS_MOV SET VALOR = IIF(COD_ITENS_MOV = 901, (SELECT COALESCE(TOTAL_NF, 0) FROM "
             "TBL_COMPRA WHERE CODIGO = 57), 0) WHERE COD_ITENS_MOV IN (901, 902)");
    }

    TFCadCompra_nfe* open(bool inclusao, int codigo = 0) {
        return openEditor<TFCadCompra_nfe>(inclusao, codigo);
    }

    // The line dialog opened by `button`, worked by `work`, which closes it.
    void onLineDialog(QAbstractButton* button, const std::function<void(TFCadItensCompra_nfe*)>& work) {
        ModalScript modal;
        modal.then([work](QDialog* w) {
            auto* d = qobject_cast<TFCadItensCompra_nfe*>(w);
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            work(d);
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }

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
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        next->setFocus();
    }
    static void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }

protected:
    QVariant column(TFCadCompra_nfe* f, const char* name) { return f->qryTabela.FieldByName(name).Value(); }
    static QString money(const db::Field& f) { return f.AsMoney().toString(2); }
    QStringList lines(int doc = 57) {
        return rows(
            QString("select CHPRODUTO, QTD, VL_UNIT, VL_DESC from TBL_ITENS_COMPRA where CHCOMPRA = %1 "
                    "order by CODIGO")
                .arg(doc));
    }
};
