/*
 * Drives the movement editor and its items dialog through real modal windows, over rows written
 * directly in SQL. A test builds a request with pedido() and hands it to abre(), whose callback
 * works the editor while open() blocks. Inside that callback dialogoItens() must be called before
 * the click that shows the dialog, because it only queues the step. Both share scriptAtual, which
 * says whether a script is running.
 */
#pragma once

#include "CadAuxItensMovU.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "EditorRequest.h"
#include "FinanceFixture.h"
#include "FixedClock.h"
#include "LookupFieldU.h"

#include <QLineEdit>
#include <QPushButton>

// The movement editor registered on its screen, a contact, a chart of accounts with groups of every
// type and the order account configured.
class MovimentoTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        // abre() opens the editor by its class name, so the class has to be registered before a
        // test does so.
        FormRegistry::add<TFCadMovimento>();
        setRights(41, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
             "'SILVA', "
             "'SILVA', 1, 'F')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (10, 'RECEITAS', 'C')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (11, 'DESPESAS GERAIS', 'D')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (12, 'APLICACOES', 'I')");
        // Key, name and group: 30 and 31 fall under revenue, 32 and 34 under expenses, 33 under
        // the 'I' group. parcela() relies on these keys.
        const QList<std::tuple<int, QString, int>> contas = {{30, "VENDAS", 10},
                                                             {31, "SERVICOS", 10},
                                                             {32, "ALUGUEL", 11},
                                                             {33, "POUPANCA", 12},
                                                             {34, "LUZ", 11}};
        for (const auto& [codigo, nome, grupo] : contas)
            exec(QString(
                     "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (%1, '%2', %3)")
                     .arg(codigo)
                     .arg(nome)
                     .arg(grupo));
        exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_OS_INDIV', '31')");
        Pesquisa_Campo_Vazio = false;
    }

    // Opens the editor modally as its openers do; `trabalho` works it, and a window left open is closed.
    EditorResult abre(EditorRequest pedido, const std::function<void(TFCadMovimento*)>& trabalho) {
        // The script lives on this stack frame and is filled before open(), which returns only
        // after the modal editor is done. That is also why the step may capture by reference.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            // A failed ASSERT leaves only this step, not abre(), which still returns the result of
            // open().
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            trabalho(e);
        });
        scriptAtual = &script;
        const EditorResult r = pedido.open(QStringLiteral("TFCadMovimento"), nullptr);
        scriptAtual = nullptr;
        return r;
    }
    // A request that writes the editor's public fields.
    static EditorRequest pedido(bool inclusao, int chave,
                                const QList<std::pair<const char*, QVariant>>& campos) {
        EditorRequest r;
        r.inclusao = inclusao;
        r.key = chave;
        // The list is captured by copy because the request runs this after pedido() has returned.
        // setProperty() gives false for a name the class does not declare, so a misspelt field
        // fails the test with its name.
        r.prepare = [campos](TForm* f) {
            for (const auto& [nome, valor] : campos)
                EXPECT_TRUE(f->setProperty(nome, valor)) << nome;
        };
        return r;
    }
    // The next window the editor shows is the items dialog, worked by `trabalho`.
    void dialogoItens(const std::function<void(TFCadAuxItensMov*)>& trabalho) {
        // `trabalho` is copied, since the step runs after this call has ended.
        auto passo = [trabalho](QDialog* w) {
            auto* d = qobject_cast<TFCadAuxItensMov*>(w);
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            trabalho(d);
        };
        // With an editor open through abre(), the step goes to the end of its script; otherwise it
        // is pushed as a driver of its own.
        if (scriptAtual)
            scriptAtual->then(passo);
        else
            ui::pushModalDriver(passo);
    }
    // Types an item in the open dialog: account by name, value, then "Salvar".
    static void digitaItem(TFCadAuxItensMov* d, const QString& conta, const QString& valor) {
        // Selecting the old text first makes the typed text replace it. Moving the focus to the
        // value box then leaves the account box, before "Salvar" is clicked.
        d->edConta->edLookup->setFocus();
        d->edConta->edLookup->selectAll();
        QTest::keyClicks(d->edConta->edLookup, conta);
        d->edValor->setFocus();
        d->edValor->selectAll();
        QTest::keyClicks(d->edValor, valor);
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    }
    static void clica(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Installment `codigo` of group `grupo` with one item per value, on accounts 30, 31...
    void parcela(int codigo, int grupo, int numero, int origem, const QStringList& valores = {},
                 const QString& tipo = "C") {
        exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                     "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA, DT_VENCIMENTO) VALUES "
                     "(%1, %2, "
                     "%3, '%5', 'DOC-%2', 1, 2, %4, 7, 'N', '2024-03-10')")
                 .arg(codigo)
                 .arg(grupo)
                 .arg(numero)
                 .arg(origem)
                 .arg(tipo));
        // Item keys are codigo * 10 + i, so installment 3 with two values gets items 30 and 31,
        // and more than ten values would run into the keys of installment 4. Type "D" puts the
        // first value on account 32 and the rest on 34; other types count up from 30.
        for (int i = 0; i < valores.size(); ++i)
            exec(
                QString(
                    "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, %2, %3, %4)")
                    .arg(codigo * 10 + i)
                    .arg(valores[i])
                    .arg(tipo == "D" ? (i == 0 ? 32 : 34) : 30 + i)
                    .arg(codigo));
    }

    // A default slip configuration of bank 341.
    void confBoleto() {
        exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
             "ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, 'ITAU', 'S', "
             "'OFICINA', 1, 2, 'N', '1234', '12345', '7', '175')");
    }

    // Set only while abre() is opening an editor; it points to a local of that call.
    ModalScript* scriptAtual = nullptr;
};
