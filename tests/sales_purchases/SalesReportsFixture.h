/*
 * Gives report tests a database to fill and a way to drive the report dialogs and read what they
 * print. SetUp grants the rights and inserts customer 1 and vehicle 1, which the insert helpers
 * then refer to. A test inserts its documents, opens a dialog with dialog(), sets its filters and
 * hands it to ok(), which returns the preview's pages. printed() and rightOf() read those pages,
 * while listed() reads the rows of the dialog's query.
 */
#pragma once

#include "ChoiceInput.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "PreviewU.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RegistraVendasU.h"
#include "RegistriesFixture.h"
#include "ReportSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

// The product reports and rankings registered as the program registers them, with the rights of group 1,
// over a private database; documents are inserted directly.
class SalesReportsTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        workshop::writeCompany();
        Registra_Vendas();
        // dialog() expects a form that is not refused, so a test for a screen outside this list
        // grants the rights itself.
        for (int screen : {97, 183, 187, 188, 189, 199, 212, 213, 214, 215, 216, 217})
            setRights(screen, "X", "X", "X", "X");
        // Customer 1 is the default of venda() and ordemServico(), so customers added by a test
        // take codes from 2 up.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'JOAO BATISTA "
             "DE OLIVEIRA SANTOS FILHO', 'JOAO BATISTA DE OLIVEIRA SANTOS FILHO', "
             "1)");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'ABC-1234', 1)");
    }

    // Doubles the quotes inside the text so that it stays one SQL literal: D'AGUA becomes
    // 'D''AGUA'. It works on a copy because replace() changes the string in place.
    static QString sqlText(const QString& s) {
        QString t = s;
        return "'" + t.replace("'", "''") + "'";
    }
    void cliente(int codigo, const QString& nome, int categoria = 1) {
        // arg() fills both %2 markers at once, so NOME and NOME_FANTASIA are the same.
        exec(
            QString(
                "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (%1, %2, %2, %3)")
                .arg(codigo)
                .arg(sqlText(nome))
                .arg(categoria));
    }
    // A product with its prices; grupo 0 for none.
    void produto(int codigo, const QString& nome, const QString& ref, int grupo, const char* venda = "0",
                 const char* atacado = "0", const char* compra = "0", const char* situacao = "A") {
        // Prices go into the statement unquoted and need a decimal point: "12,5" would be read as
        // two values.
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, CHGRUPOPROD, PRECOVENDA, "
                     "PRECOATACADO, PRECOCOMPRA, SITUACAO) VALUES (%1, %2, %3, 1, %4, %5, %6, %7, '%8')")
                 .arg(codigo)
                 .arg(sqlText(nome), sqlText(ref), grupo ? QString::number(grupo) : QString("NULL"))
                 .arg(venda, atacado, compra, situacao));
    }
    // Writes the header only; linhaVenda() adds the lines. The one date fills both DATA and
    // DT_FATURAMENTO, so a test that needs them apart updates the row afterwards.
    void venda(int codigo, int tipo, const char* data, int cliente = 1, const char* cancelada = "N") {
        exec(
            QString(
                "INSERT INTO TBL_VENDA (CODIGO, TIPO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
                "CANCELADA) VALUES (%1, %2, '%3', '%3', %4, 1, 1, '%5')")
                .arg(codigo)
                .arg(tipo)
                .arg(data)
                .arg(cliente)
                .arg(cancelada));
    }
    // The cost belongs to the line and is not looked up: left out, it goes in as 0 even if
    // produto() was given a purchase price.
    void linhaVenda(int venda, int produto, const char* qtd, const char* unit, const char* custo = "0") {
        exec(QString("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC, PRECO_CUSTO) "
                     "VALUES (%1, %2, %3, %4, 0, %5)")
                 .arg(venda)
                 .arg(produto)
                 .arg(qtd, unit, custo));
    }
    // The order is for vehicle 1 whichever customer is passed.
    void ordemServico(int codigo, const char* dataIn, int cliente = 1) {
        exec(QString(
                 "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, DATAIN) VALUES (%1, %2, 1, 1, "
                 "'%3')")
                 .arg(codigo)
                 .arg(cliente)
                 .arg(dataIn));
    }
    void peca(int os, int produto, const char* qtd, const char* preco, const char* custo = "0") {
        exec(QString("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO, VL_DESC, PRECO_CUSTO) "
                     "VALUES (%1, %2, %3, %4, 0, %5)")
                 .arg(os)
                 .arg(produto)
                 .arg(qtd, preco, custo));
    }
    // Header and line are written together, so a second call with the same codigo would insert the
    // header again. Further lines of one purchase need their own insert.
    void compra(int codigo, const char* data, int produto, const char* qtd, const char* unit) {
        exec(
            QString(
                "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, TIPO, DATA, CHFORNECEDOR, CHCONDPAG) "
                "VALUES (%1, 'C', 'I', '%2', 1, 1)")
                .arg(codigo)
                .arg(data));
        exec(QString(
                 "INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) VALUES (%1, %2, %3, %4)")
                 .arg(codigo)
                 .arg(produto)
                 .arg(qtd, unit));
    }

    // A refused form fails the test but is still shown and returned, as EXPECT does not stop. The
    // form has no parent, so the caller deletes it.
    template <class T> T* dialog() {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    // setDate() alone moves no focus, so the field is focused first, as it would be under a user's
    // typing.
    static void typeDate(QDateEdit* e, const QDate& d) {
        e->setFocus();
        e->setDate(d);
    }
    // Presses "OK"; `work` runs in the preview, which is then closed. The pages it showed come back.
    std::shared_ptr<const report::PageList> ok(TFRelModelo* f,
                                               const std::function<void(TFPreview*)>& work = {}) {
        std::shared_ptr<const report::PageList> pages;
        ModalScript modal;
        // The step is queued before the click on OK, because the preview runs and closes within
        // that click.
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            // ASSERT leaves only this lambda. If another dialog comes up, `pages` stays null, so
            // callers check the result before reading it.
            ASSERT_NE(p, nullptr);
            pages = p->pages();
            if (work) work(p);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Carries out pending deleteLater() calls now; the shared pointer keeps the pages alive
        // without the preview.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pages;
    }
    // A column of the dialog's query as the preview listed it.
    static QStringList listed(TFRelModelo* f, const QString& field) {
        QStringList out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName(field).AsString();
        return out;
    }
    // Every text printed on the pages, in order.
    static QStringList printed(const report::PageList& pages) {
        QStringList out;
        for (const auto& t : allTexts(pages))
            out << t.text;
        return out;
    }
    // The text printed to the right of `label` on its line (the nearest one).
    static QString rightOf(const report::PageList& pages, const QString& label) {
        const auto all = allTexts(pages);
        // The first text equal to the label decides. Of the texts on its page whose vertical
        // centres lie less than 1.0 away, the leftmost one beyond the label wins: with the label
        // at 10 and texts at 80 and 120, the one at 80.
        for (const auto& l : all) {
            if (l.text.trimmed() != label.trimmed()) continue;
            const TextAt* best = nullptr;
            for (const auto& t : all)
                if (t.page == l.page && qAbs(t.rect.center().y() - l.rect.center().y()) < 1.0 &&
                    t.rect.left() > l.rect.left() && (!best || t.rect.left() < best->rect.left()))
                    best = &t;
            // An empty string means nothing stands beside the label, while "<no ...>" means the
            // label was not printed, so a failed comparison tells the two apart.
            return best ? best->text : QString();
        }
        return "<no " + label + ">";
    }

    ReportDialogs dialogs;
};
