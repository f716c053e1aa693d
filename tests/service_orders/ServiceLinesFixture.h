#pragma once

#include "PartLinesFixture.h"
#include "WindowInput.h"

// Orders 1 and 2 of the part-line fixture with employees for the commissions: 4 "CARLOS MECANICO" and
// 5 "ANA FUNCIONARIA"; service 1 (40,00) has employee 5 at 10 %, service 2 (60,00) none, service 4
// "LAVAGEM" employee 5 at 12,345 % and no price.
class ServiceLinesTest : public PartLinesTest {
protected:
    void SetUp() override {
        PartLinesTest::SetUp();
        setRights(90, "X", "X", "X", "X");
        contact(5, "ANA FUNCIONARIA", "", "", "'V', 0, 0", "S");
        exec("UPDATE TBL_SERVICOP SET CHMECANICO = 5, PERC_COMISSAO = 10 WHERE CODIGO = 1");
        exec("UPDATE TBL_SERVICOP SET PERC_COMISSAO = 7 WHERE CODIGO = 2");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, CHMECANICO, PERC_COMISSAO) "
             "VALUES (4, 'LAVAGEM', 'S-4', 'A', 5, 12.345)");
    }

    // A stored service line without commission rows.
    void serviceLine(int code, int order, int servico, const QString& qtd, const QString& preco) {
        exec(QString("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, OK) "
                     "VALUES (%1, %2, %3, %4, %5, 'N')")
                 .arg(code)
                 .arg(order)
                 .arg(servico)
                 .arg(qtd, preco));
    }
    // The order's service lines: service|qtd|price|discount|ok|total|commission.
    QStringList serviceLines(int order) {
        return rows(
            QString("select CHSERVICOP, QTD, PRECO, VL_DESC, OK, VLTOTAL, VLCOMISSAO from TBL_SERVICO "
                    "where CHOS = %1 order by CODIGO")
                .arg(order));
    }
    // The commission rows of the order's lines: line|employee|percentage|base|commission|payment.
    QStringList commissions(int order) {
        return rows(
            QString("select F.CHSERVICO, F.CHFUNCIONARIO, F.PERC_COMISSAO, F.VL_SERVICO, F.VL_COMISSAO, "
                    "F.CHCOMISSAOFUNC from TBL_SERVFUNC F join TBL_SERVICO S on S.CODIGO = F.CHSERVICO "
                    "where S.CHOS = %1 order by F.CODIGO")
                .arg(order));
    }
    // The order's service total and commission total.
    QString serviceTotals(int order) {
        return rows(QString("select VLTOTAL_SERV, VLTOTALCOMISSAO from TBL_OS where CODIGO = %1").arg(order))
            .value(0);
    }
};

#include "CadAuxServOSU.h"
#include "CadServicoOSU.h"
#include "InlineRowsInput.h"
#include "RowButtons.h"

#include "DbMemo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

// Working the service lines window and its line editor as a user.
class ServiceLinesWindowTest : public ServiceLinesTest {
protected:
    TFCadServicoOS* openServices(int order, int mecanico = 0, const QString& perc = "0") {
        auto* f = createForm<TFCadServicoOS>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->Cod_OS = order;
        f->Cod_Mecanico = mecanico;
        f->Perc_Desc_Servico = *db::Money::fromStoredText(perc);
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static TFCadAuxServOS* lineEditor(QDialog* w) {
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        return qobject_cast<TFCadAuxServOS*>(w);
    }
    static QLineEdit* lookupEdit(TFCadAuxServOS* e, const char* name) {
        return e->editor->lookup(name)->edLookup;
    }
    // Types a service name and leaves for the memo, which takes the single match.
    static void chooseService(TFCadAuxServOS* e, const QString& name) {
        QLineEdit* nome = lookupEdit(e, "edServico");
        nome->setFocus();
        nome->selectAll();
        type(nome, name);
        e->editor->edMemo->setFocus();
    }
    static void retype(QLineEdit* e, const QString& text) { input::retype(e, text); }
    static void pickName(InlineRowsGrid* g, const QString& name) { inline_rows::pickName(g, name); }
    static void typeCell(InlineRowsGrid* g, const QString& field, const QString& text) {
        inline_rows::typeCell(g, field, text);
    }
};
