/*
 * Sets up trade bills and promissory notes for the tests of their list and editor, and offers the
 * input steps those windows need. SetUp() writes the contacts and payment conditions; titulo()
 * adds stored titles and keeps the key generator in step with them. After a window has worked,
 * grupo() reads back what a group holds. The static helpers type, leave boxes and close windows
 * through events, so the windows' own handlers run.
 */
#pragma once

#include "CadDuplicataU.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "FinanceFixture.h"
#include "LookupFieldU.h"
#include "LtDuplicataU.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Trade bills and promissory notes: their screens with every right, three contacts (2 a company), the
// company's city and payment conditions for each way of splitting.
class TituloTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        for (int screen : {226, 227, 228, 229})
            setRights(screen, "X", "X", "X", "X");
        const QList<std::tuple<int, QString, QString>> contatos = {
            {1, "SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA", "F"},
            {2, "OFICINA MECANICA SAO CRISTOVAO LTDA ME", "J"},
            {3, "COSTA", "F"}};
        for (const auto& [codigo, nome, pessoa] : contatos)
            exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                         "VALUES (%1, '%2', '%2', 1, '%3')")
                     .arg(codigo)
                     .arg(nome, pessoa));
        exec("UPDATE TBL_DADOS SET CIDADE = 'CURITIBA'");
        // Terms are days, percentage and interest. Condition 22 adds up to 99.99 percent, leaving
        // a remainder to place, 23 has a first term at 0 days, and 24 has a first term of 0
        // percent with all the value at 30 days.
        condicao(20, "T 50/50", "N", {{30, "50", "0"}, {60, "50", "0"}});
        condicao(21, "T JUROS", "A", {{30, "50", "2"}, {60, "50", "2"}});
        condicao(22, "T TERCOS", "N", {{30, "33.33", "0"}, {60, "33.33", "0"}, {90, "33.33", "0"}});
        condicao(23, "T ENTRADA", "N", {{0, "50", "0"}, {30, "50", "0"}});
        condicao(24, "T ZERO", "N", {{0, "0", "0"}, {30, "100", "0"}});
        Pesquisa_Campo_Vazio = false;
    }

    struct Termo {
        int prazo;
        QString percentual, juros;
    };
    // The item keys come from the database generator, so only the condition's `codigo` must be
    // unused. Percentages and interest enter the SQL unquoted and need a decimal point, as in
    // "33.33".
    void condicao(int codigo, const QString& descricao, const QString& tipo, const QList<Termo>& termos) {
        exec(QString("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (%1, '%2', '%3')")
                 .arg(codigo)
                 .arg(descricao, tipo));
        for (const Termo& t : termos)
            exec(QString("INSERT INTO TBL_ITENS_CONDPAG (CODIGO, CHCONDPAG, PRAZO, PERCENTUAL, JUROS_PORC) "
                         "VALUES (GEN_ID(COD_ITENS_CONDPAG, 1), %1, %2, %3, %4)")
                     .arg(codigo)
                     .arg(t.prazo)
                     .arg(t.percentual, t.juros));
    }

    // A stored title of kind `tipo`; a title by hand is its own group.
    void titulo(int codigo, const QString& tipo, const QString& valor, const QString& vencimento,
                const QString& origem = {}, int chOrigem = 0, int parcela = 1, int cliente = 1,
                const QString& baixa = "N") {
        // With no `origem` the title's own kind is its origin, and with chOrigem 0 its own key is
        // its group. So titulo(5, "D", ...) gets CH_ORIGEM 5, ORIGEM_GERAL 'D' and order number '5
        // - 1/1'. Kind "N" instead leaves TIPO NULL and names contact 3 as guarantor.
        const QString og = origem.isEmpty() ? tipo : origem;
        exec(QString("INSERT INTO TBL_DUPLICATAS (CODIGO, PARCELA, VALOR, PRACA_PAGAMENTO, BAIXA, "
                     "DT_VENCIMENTO, CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, NUM_ORDEM, "
                     "DUPLICATA_NOTAPROM, PROTESTO, ORIGEM_GERAL, TIPO_EMISSAO, CH_COD_AVALISTA1) "
                     "VALUES (%1, %2, %3, 'CURITIBA', '%4', '%5', %6, %7, %8, '%8', '%8 - %2/1', '%9', 'N', "
                     "'%10', 'D', %11)")
                 .arg(codigo)
                 .arg(parcela)
                 .arg(valor, baixa, vencimento)
                 .arg(cliente)
                 .arg(tipo == "D" ? "'M'" : "NULL")
                 .arg(chOrigem ? chOrigem : codigo)
                 .arg(tipo, og, tipo == "N" ? "3" : "NULL"));
        // Keys given by hand bypass the generator, so it is raised to the highest one. It never
        // goes down: at 5, storing title 3 leaves 5 and storing title 8 makes it 8, and the next
        // generated key is free.
        exec(QString("SET GENERATOR GEN_COD_DUPLICATA TO %1").arg(std::max(codigo, gerador())));
    }
    // A step of 0 reads the generator without advancing it.
    int gerador() { return scalar("select gen_id(GEN_COD_DUPLICATA, 0) from RDB$DATABASE").toInt(); }

    // The titles of a group: installment, value, due date and order number.
    QStringList grupo(int chOrigem, const QString& origem, const QString& tipo = "D") {
        // Value and date are cast to text so that tests compare them as the database writes them;
        // CODIGO settles the order of equal installments.
        return rows(QString("select PARCELA, cast(VALOR as varchar(20)), cast(DT_VENCIMENTO as varchar(10)), "
                            "NUM_ORDEM from TBL_DUPLICATAS where CH_ORIGEM = %1 and ORIGEM_GERAL = '%2' and "
                            "DUPLICATA_NOTAPROM = '%3' order by PARCELA, CODIGO")
                        .arg(chOrigem)
                        .arg(origem, tipo));
    }

    // Types into a contact box and leaves it: one match is taken.
    static void contato(TLookupField* box, const QString& texto, QWidget* depois) {
        box->edLookup->setFocus();
        QTest::keyClicks(box->edLookup, texto);
        // The match is taken when the box loses focus, so `depois` must be a widget that can
        // receive it.
        depois->setFocus();
    }
    template <class T> static T* input(QWidget* f, const char* nome) {
        auto* w = f->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Types a date into its masked box.
    static void data(QWidget* f, const char* campo, const QString& digitos) {
        auto* e = input<QLineEdit>(f, campo);
        e->setFocus();
        e->selectAll();
        // Home drops the selection and puts the cursor on the mask's first position, where the
        // digits must start.
        QTest::keyClick(e, Qt::Key_Home);
        input::type(e, digitos);
    }
    // Closes an editor as its title bar does; true when it closed.
    static bool fecha(QWidget* f) {
        // close() can be refused by the window, which then stays visible and gives false.
        f->close();
        QCoreApplication::processEvents();
        return !f->isVisible();
    }
    static void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};
