/*
 * Prints orders, check-in sheets, budgets and sales on dot matrix pages and checks text, columns,
 * printer codes and amounts. The fixture seeds customers, a vehicle, products and a service;
 * order(), budget() and sale() add one document each, and run() prints a layout through the
 * preview, keeps its result in `printed` and returns the page bytes. Tests compare those bytes
 * with golden pages, or pass them through shown() and search with lineWith() and endColumn().
 * Layouts also depend on shared state: the settings written with Grava_Config and the globals
 * Orcamento_Negrito, Nome_Empresa and Largura_Linha_Impressao.
 */
#include "Clock.h"
#include "CoreFixture.h"
#include "DotMatrixSupport.h"
#include "GlobaisU.h"
#include "ImpMatricialDocumentosU.h"
#include "ImpMatricialU.h"
#include "ModalScript.h"
#include "PreviewMatricialU.h"
#include "PrincipalU.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// Orders, a budget and a sale of one customer over a private database; today is 20/05/2024 09:30:15.
class DotMatrixDocumentsTest : public CoreTest {
protected:
    // The base set-up has to run first, as the inserts below need its database. Keys are fixed
    // numbers that the document helpers refer to: customer 1, mechanic 2, seller 3, vehicle 1,
    // products 1 to 3 and service 1.
    void SetUp() override {
        CoreTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30, 15)));
        exec("update TBL_DADOS set NOME = 'OFICINA CENTRAL', LOGO_MATRICIAL = 'OFICINA' where CODIGO = 1");
        contact(1, "JOAO D'AVILA", "F");
        // Both CPF and CGC are filled in, so that the page shows which one was chosen for the
        // customer's TIPOPESSOA.
        exec(
            "update TBL_CLIENTE set CPF = '123.456.789-00', CGC = '11.222.333/0001-44', ENDERECO = 'RUA A, "
            "10', "
            "BAIRRO = 'CENTRO', CIDADE = 'CAMPINAS', ESTADO = 'SP', CEP = '13010-000', FONE1 = '1932321000', "
            "FONE2 = '19999990000', INSCEST = 'ISENTO' where CODIGO = 1");
        contact(2, "CARLOS MECANICO", "F");
        contact(3, "ANA VENDEDORA", "F");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO, ANOMOD, COR, CHASSI) "
             "VALUES (1, 'ABC-1234', 1, 'VW', 'GOL', '10/11', 'PRATA', '9BW12345')");
        exec("INSERT INTO TBL_CATEGORIA_PROD (CODIGO, DESCRICAO) VALUES (1, 'FILTROS')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, CHCATEGORIA_PROD) "
             "VALUES (1, 'FILTRO DE OLEO', 'F-1', 1, 1)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, CHCATEGORIA_PROD) "
             "VALUES (2, 'OLEO 5W30', 'O-5', 1, 1)");
        // Unlike the other two products, this one has no category; the sale must still list it.
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (3, 'PALHETA', 'P-9', 1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO) VALUES (1, 'TROCA DE OLEO', 'A')");
        // A payment condition with an empty description, used to check that the order then prints
        // no "Cond Pagto" label.
        exec("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (50, '', 'N')");
        // "1" gives the plain budget page and "0" the bold one; the budget test prints both.
        Orcamento_Negrito = "1";
    }
    // The page file is closed and the clock released before the base class tears down.
    void TearDown() override {
        closePrintFile();
        os::Clock::reset();
        CoreTest::TearDown();
    }

    // Apostrophes are doubled, so D'AVILA can be passed as it is. A null `kind` becomes SQL NULL,
    // whereas an empty one would become an empty string. `%2` occurs twice, so the name also
    // serves as NOME_FANTASIA.
    void contact(int code, const QString& name, const QString& kind) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                     "VALUES (%1, '%2', '%2', 1, %3)")
                 .arg(code)
                 .arg(QString(name).replace("'", "''"), kind.isNull() ? "NULL" : "'" + kind + "'"));
    }
    // Order `code` of customer 1 and vehicle 1 with mechanic 2, two parts and one service.
    void order(int code, bool parts = true, bool services = true) {
        // The observation has three lines separated by CR LF, and ISS is 5 %. With both flags
        // false the order has no items, which suits tests that look only at the header or insert
        // their own rows.
        exec(QString(
                 "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHMECANICO, CHCONDPAG, PAG, CANCELADA, "
                 "DATAIN, HORAIN, KM, DATA_PREV, HORA_PREV, PERC_ISS, DESCONTO, OBS) VALUES (%1, 1, 1, 2, 1, "
                 "'N', 'N', '2024-05-02', '08:15:00', '45210', '2024-05-03', '17:00:00', 5, 1.50, "
                 "'BARULHO NA SUSPENSAO' || ascii_char(13) || ascii_char(10) || 'CLIENTE AGUARDA' || "
                 "ascii_char(13) || ascii_char(10) || 'LIGAR ANTES')")
                 .arg(code));
        // 12.5 x 4 and 2 x 25 give 50,00 each, so the parts come to 100,00.
        if (parts) {
            exec(QString("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (%1, 1, 12.5, 4)")
                     .arg(code));
            exec(QString("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (%1, 2, 2, 25)")
                     .arg(code));
        }
        // 1 x 40.10 less 0.10 gives 40,00 of services, on which 5 % ISS is 2,00.
        if (services)
            exec(QString("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, VL_DESC, QTD_DESC) "
                         "VALUES (%1, 1, 1, 40.10, 0.10, 'HORA')")
                     .arg(code));
    }
    // `validade` is pasted in as SQL, so a date must bring its own quotes and NULL can be passed
    // without them.
    void budget(int code, const QString& validade = "'2024-06-30'") {
        exec(QString("INSERT INTO TBL_ORCAMENTO (CODIGO, DESCRICAO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, "
                     "PERC_ISS, "
                     "VALIDADE, OBSERVACAO) VALUES (%1, 'REVISAO 40 MIL', '2024-05-10', 1, 1, 2, 2, %2, 'SEM "
                     "GARANTIA')")
                 .arg(code)
                 .arg(validade));
        // With the service below, the budget comes to 12000 + 345.67 = 12345,67, a total long
        // enough to show whether wide amounts are cut.
        exec(QString("INSERT INTO TBL_PECA_OR (CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (%1, 1, 1, 12000)")
                 .arg(code));
        exec(QString(
                 "INSERT INTO TBL_SERVICO_OR (CHORCAMENTO, CHSERVICOP, QTD, PRECO) VALUES (%1, 1, 1, 345.67)")
                 .arg(code));
    }
    // Sale 1 of customer 1 by seller 3: three items, 1,10 of final discount.
    void sale() {
        exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, NUM_NF, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
             "CHCONDPAG, CORTESIA, "
             "CANCELADA, PAG, CH_COD_VENDEDOR, DATA_BASE) VALUES (1, 1, 'VD-1', '2024-05-01', '2024-05-01', "
             "1, 1, 1, 'N', "
             "'N', "
             "'N', 3, '2024-06-01')");
        // The three items come to 3 x 0.10 = 0,30, then 0,20, then 2 x 150.55 - 1.00 = 300,10. The
        // item discount is taken once per line, not per unit. The sum is 300,60, and the final
        // discount of 1,10 leaves 299,50.
        exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC) VALUES (1, 1, "
             "1, 3, "
             "0.10, 0)");
        exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC) VALUES (2, 1, "
             "2, 1, "
             "0.20, 0)");
        exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC) VALUES (3, 1, "
             "3, 2, "
             "150.55, 1.00)");
        exec("update TBL_VENDA set VL_DESC_FINAL = 1.10 where CODIGO = 1");
    }

    // Runs a layout; the preview is closed at once, or printed with `print`. Returns the page file.
    QByteArray run(const std::function<bool()>& layout, bool print = false) {
        // The dialog helpers must be in place before layout() runs, because the layout does not
        // return until its preview closes.
        PreviewDialogs dialogs;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFPreviewMatricial*>(w);
            ASSERT_NE(f, nullptr);
            // Printing still ends with Escape, so both ways leave the preview by the same key.
            if (print) QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        // Keeps the layout's own result for the test: false when the preview was only closed, true
        // when the print button was clicked. The next run overwrites it.
        printed = layout();
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("\n").toStdString();
        return readBytes(printFilePath());
    }
    // The page as the preview shows it: without printer codes.
    static QStringList shown(const QByteArray& page) {
        return Retira_Codigos_Impressora(pageFileLines(page));
    }
    // The first shown line containing the text; empty when none.
    static QString lineWith(const QStringList& lines, const QString& text) {
        // Only the first match counts, so the text searched for must not occur earlier on the
        // page, for instance within a longer label.
        for (const QString& l : lines)
            if (l.contains(text)) return l;
        return {};
    }
    // 1-based column where the text ends on its line; 0 when missing.
    static int endColumn(const QStringList& lines, const QString& text) {
        // Suits right-aligned values, whose start moves with their length: "140,00" found at index
        // 82 gives 82 + 6 = 88.
        const QString l = lineWith(lines, text);
        return l.isEmpty() ? 0 : int(l.indexOf(text) + text.size());
    }

    // With VELK_WRITE_GOLDEN set, the stored file is rewritten from this page before the
    // comparison, so a run in that mode records new pages rather than testing the old ones.
    void expectGolden(const QByteArray& page, const QString& name) {
        if (qEnvironmentVariableIsSet("VELK_WRITE_GOLDEN")) {
            QFile f(QStringLiteral(VELK_SOURCE_DIR "/tests/core_dotmatrix/golden/") + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(page);
        }
        EXPECT_EQ(page, goldenFile(name)) << name.toStdString();
    }

    bool printed = false;
    // Members are built before SetUp runs, so these two take the globals as they were before the
    // test changed them. Printing a sale changes the width, and SetUp and the budget test change
    // the bold setting.
    ScopedValue<QString> savedBold{Orcamento_Negrito};
    ScopedValue<int> savedWidth{Largura_Linha_Impressao};
};

} // namespace

TEST_F(DotMatrixDocumentsTest, OrderWithPartsAndServices) {
    order(7);
    Modulo->Grava_Config("OBS_OS", "GARANTIA DE 90 DIAS");
    const QByteArray page = run([] { return Imprime_OS_Matricial(7, true, true); });
    expectGolden(page, "os_completa.txt");
    // The literal is split because a hex escape takes in all hex digits that follow: "\x1b2" would
    // be a single escape, not ESC and "2". The same holds for ESC E and ESC F further down.
    EXPECT_TRUE(page.startsWith("\x12\x1bM\x1b"
                                "2"));
    EXPECT_TRUE(page.endsWith("\x0c"));

    const QStringList lines = shown(page);
    // The label and number form one right-aligned text, so its end is checked and not its start.
    EXPECT_EQ(endColumn(lines, "CPF: 123.456.789-00"), 86);
    // The postal code after the phones, whole.
    const QString phones = lineWith(lines, "FONES: ");
    EXPECT_TRUE(phones.startsWith("FONES: 1932321000 19999990000")) << phones.toStdString();
    EXPECT_EQ(endColumn(lines, "CEP: 13010-000"), 88);
    // The quantity in its shortest form, never cut.
    EXPECT_EQ(lineWith(lines, "FILTRO DE OLEO").mid(69, 4), "12,5");
    // 12,5 x 4,00 = 50,00, with amounts ending in column 88.
    EXPECT_EQ(endColumn(lines, "50,00"), 88);
    EXPECT_TRUE(lineWith(lines, "FUNCIONARIO: ").contains("CARLOS MECANICO"));
    // Totals of the order's procedure: parts 100,00, services 40,00, ISS 5 % of the services.
    EXPECT_TRUE(lineWith(lines, "ISS: 2,00").contains("Total: "));
    // Parts of 100,00 plus services of 40,00.
    EXPECT_EQ(endColumn(lines, "140,00"), 88);
    EXPECT_EQ(endColumn(lines, "Cond Pagto: A VISTA"), 88);
    // OBS_OS shares its line with the title; the order's three lines follow.
    const qsizetype obs = lines.indexOf(lineWith(lines, "Observacoes:"));
    // The check protects lines[obs - 1] below, and stops the test if the title is not found.
    ASSERT_GT(obs, 0);
    EXPECT_EQ(endColumn(lines, "GARANTIA DE 90 DIAS"), 88);
    EXPECT_TRUE(lines[obs].startsWith("Observacoes:"));
    EXPECT_TRUE(lines[obs - 1].trimmed().isEmpty());
    QStringList obsLines;
    for (const QString& l : lines.mid(obs + 1, 3))
        obsLines << l.trimmed();
    EXPECT_EQ(obsLines, (QStringList{"BARULHO NA SUSPENSAO", "CLIENTE AGUARDA", "LIGAR ANTES"}));
    // Closing the preview without printing makes the layout return false.
    EXPECT_FALSE(printed);
}

TEST_F(DotMatrixDocumentsTest, LongQuantitiesAndPricesPrintWhole) {
    // Quantity, unit price: on the order's and the budget's page every number stays whole and apart.
    const struct {
        const char* qtd;
        const char* preco;
        QString qtdShown, precoShown, totalShown;
    } cases[] = {
        {"12.25", "4", "12,25", "4,00", "49,00"},     {"12.25", "1234.56", "12,25", "1234,56", "15123,36"},
        {"2.5", "99.9", "2,5", "99,90", "249,75"},    {"1000.5", "10", "1000,5", "10,00", "10005,00"},
        {"3", "9999.99", "3", "9999,99", "29999,97"},
    };
    // The order starts without items and the budget's part is deleted, so the loop below supplies
    // the only part on either page.
    order(7, false, false);
    budget(3);
    exec("DELETE FROM TBL_PECA_OR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qtdShown.toStdString() + " x " + c.precoShown.toStdString());
        for (const char* tabela : {"TBL_PECA", "TBL_PECA_OR"}) {
            const bool os = QString(tabela) == "TBL_PECA";
            // Old rows have to go first: lineWith() returns the first FILTRO DE OLEO line, which
            // would otherwise belong to the previous case.
            exec(QString("DELETE FROM %1").arg(tabela));
            // Values enter the SQL with a decimal point and are expected on the page with a comma:
            // 12.25 x 1234.56 becomes 12,25, 1234,56 and 15123,36.
            exec(QString("INSERT INTO %1 (%2, CHPRODUTO, QTD, PRECO) VALUES (%3, 1, %4, %5)")
                     .arg(tabela, os ? "CHOS" : "CHORCAMENTO", os ? "7" : "3", c.qtd, c.preco));
            const QStringList lines = shown(run(
                [os] { return os ? Imprime_OS_Matricial(7, true, false) : Imprime_Orcamento_Matricial(3); }));
            const QString linha = lineWith(lines, "FILTRO DE OLEO");
            // Cutting the first 58 columns drops the description, and splitting on spaces leaves
            // the numbers. Were two columns to touch, they would merge into one item and the last
            // three would no longer match.
            const QStringList numeros = linha.mid(58).split(' ', Qt::SkipEmptyParts);
            EXPECT_EQ(numeros.mid(numeros.size() - 3), (QStringList{c.qtdShown, c.precoShown, c.totalShown}))
                << tabela << ": " << linha.toStdString();
        }
    }
}

// The stored order has both parts and services; the flags of the print call alone decide which
// section appears. A page with one section keeps its "Sub Total: " but has no line with ISS.
TEST_F(DotMatrixDocumentsTest, PartsOnlyOrServicesOnlyHaveNoTotalsLine) {
    order(7);
    struct Case {
        bool parts, services;
        const char* golden;
    };
    for (const Case& c : {Case{true, false, "os_pecas.txt"}, Case{false, true, "os_servicos.txt"}}) {
        const QByteArray page = run([&] { return Imprime_OS_Matricial(7, c.parts, c.services); });
        expectGolden(page, c.golden);
        const QStringList lines = shown(page);
        // Both sides are "missing" flags: the PECAS heading must be absent exactly when parts were
        // not asked for.
        EXPECT_EQ(lineWith(lines, "PECAS").isEmpty(), !c.parts) << c.golden;
        EXPECT_EQ(lineWith(lines, "SERVICOS").isEmpty(), !c.services) << c.golden;
        EXPECT_TRUE(lineWith(lines, "ISS: ").isEmpty()) << c.golden;
        EXPECT_EQ(lineWith(lines, "Sub Total: ").isEmpty(), false) << c.golden;
    }
}

// Only "J" prints the CGC, labelled CNPJ. "F", an unknown letter and NULL all fall back to the
// CPF.
TEST_F(DotMatrixDocumentsTest, CustomerDocumentByKind) {
    order(7, false, false);
    const std::pair<QString, QString> cases[] = {{"F", "CPF: 123.456.789-00"},
                                                 {"J", "CNPJ: 11.222.333/0001-44"},
                                                 {"X", "CPF: 123.456.789-00"},
                                                 {QString(), "CPF: 123.456.789-00"}};
    for (const auto& [kind, expected] : cases) {
        exec("update TBL_CLIENTE set TIPOPESSOA = " + (kind.isNull() ? QString("NULL") : "'" + kind + "'") +
             " where CODIGO = 1");
        // Both documents must end in column 86 although they differ in length: the CPF text has 19
        // characters and starts at index 67, the CNPJ text has 24 and starts at index 62.
        const QStringList lines = shown(run([] { return Imprime_OS_Matricial(7, false, true); }));
        EXPECT_EQ(endColumn(lines, expected), 86) << kind.toStdString();
    }
}

TEST_F(DotMatrixDocumentsTest, EmptyConditionObservationAndMissingRows) {
    order(7, false, true);
    // Empties three things at once: condition 50 has no description, the mechanic link is NULL and
    // so is the observation. The page must keep its labels and row layout all the same.
    exec("update TBL_OS set CHCONDPAG = 50, CHMECANICO = NULL, OBS = NULL where CODIGO = 7");
    QStringList lines = shown(run([] { return Imprime_OS_Matricial(7, false, true); }));
    // Without OBS_OS no empty line precedes the title; the empty condition leaves one empty line.
    qsizetype obs = lines.indexOf("Observacoes:" + QString(96 - 12, ' '));
    // The title is matched as a whole line, its 12 characters padded to 96, so any text sharing
    // the line would make the search fail. The check also keeps lines[obs - 2] in range.
    ASSERT_GT(obs, 2) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[obs - 1].trimmed().isEmpty());
    EXPECT_TRUE(lines[obs - 2].startsWith("-----"));
    EXPECT_TRUE(lines[obs + 1].trimmed().isEmpty());
    EXPECT_TRUE(lineWith(lines, "Cond Pagto").isEmpty());
    // "FUNCIONARIO:" has 12 characters, so this proves that no name follows the label.
    EXPECT_EQ(lineWith(lines, "FUNCIONARIO: ").trimmed().right(12), "FUNCIONARIO:");

    // A number without an order prints the page with empty texts.
    lines = shown(run([] { return Imprime_OS_Matricial(999, true, true); }));
    EXPECT_TRUE(lineWith(lines, "Nome: ").trimmed().startsWith("Nome:"));
    // With no number to print, the label itself moves right and ends in column 86.
    EXPECT_EQ(endColumn(lines, "CPF: "), 86);
    EXPECT_TRUE(lineWith(lines, "PLACA: ").trimmed().startsWith("PLACA:"));
    const QString totals = lineWith(lines, "ISS: 0,00");
    // The line still spans from column 1 to column 88, because the zero amounts are padded to the
    // width of their fields.
    EXPECT_EQ(totals.trimmed().size(), 88);
    EXPECT_TRUE(totals.trimmed().endsWith("Total:       0,00"));
    // The check-in sheet also prints for a number without an order, with its labels in place.
    lines = shown(run([] { return Imprime_OS_Entrada_Matricial(999); }));
    EXPECT_FALSE(lineWith(lines, "PROPRIETARIO: ").isEmpty());
}

TEST_F(DotMatrixDocumentsTest, CheckInSheetWithTwentyRowsAndTheCompanyName) {
    order(7);
    // With this global empty, the sheet must still show the NOME that SetUp stored in TBL_DADOS.
    Nome_Empresa.clear(); // no main window painted it
    const QByteArray page = run([] { return Imprime_OS_Entrada_Matricial(7); }, true);
    expectGolden(page, "os_entrada.txt");
    EXPECT_TRUE(printed);
    const QStringList lines = shown(page);
    // A rule is 88 dashes followed by 8 spaces, which fills the 96 columns of the page. The rows
    // below are compared with it whole, trailing spaces included.
    const QString rule = Repete_Texto("-", 88) + QString(8, ' ');
    const qsizetype titles = lines.indexOf(lineWith(lines, "|QUANTIDADE"));
    ASSERT_GT(titles, 0);
    // Each row is a blank line and a rule. Row 0 takes titles + 2 and + 3, and row 19 takes + 40
    // and + 41, so the total line must follow at + 42.
    for (int row = 0; row < 20; ++row) {
        EXPECT_TRUE(lines[titles + 2 + 2 * row].trimmed().isEmpty()) << row;
        EXPECT_EQ(lines[titles + 3 + 2 * row], rule) << row;
    }
    EXPECT_TRUE(lines[titles + 42].contains("Total: __________"));
    EXPECT_EQ(lineWith(lines, "OFICINA CENTRAL").trimmed(), "OFICINA CENTRAL");
    EXPECT_EQ(lineWith(lines, "OFICINA CENTRAL").indexOf("OFICINA CENTRAL"), 17 + 7);
    EXPECT_TRUE(lineWith(lines, "MECANICO: ").contains("MECANICO: CARLOS MECANICO"));
}

// The separator is the three typed characters "#13", not a carriage return. The text is split at
// the first one only, so a second stays in linhaB, as in "B#13C". Without a separator the whole
// text goes to linhaB and linhaA is empty.
TEST_F(DotMatrixDocumentsTest, CommentLines) {
    const std::tuple<QString, QString, QString> cases[] = {
        {"", "", ""},
        {"LINHA UM#13LINHA DOIS", "LINHA UM", "LINHA DOIS"},
        {"SO UMA LINHA", "", "SO UMA LINHA"},
        {"#13B", "", "B"},
        {"A#13B#13C", "A", "B#13C"}};
    for (const auto& [text, a, b] : cases) {
        const ComentarioOrcamento c = comentarioOrcamento(text);
        EXPECT_EQ(c.linhaA, a) << text.toStdString();
        EXPECT_EQ(c.linhaB, b) << text.toStdString();
    }
}

TEST_F(DotMatrixDocumentsTest, BudgetPlainAndBold) {
    budget(3);
    // Stored with the typed "#13", so the page must show the two halves as separate header texts.
    Modulo->Grava_Config("COMENTARIO_ORC", "MECANICA EM GERAL#13FONE 3232-1000");
    Modulo->Grava_Config("SLOGAN_ORC", "QUALIDADE SEMPRE");
    const QByteArray plain = run([] { return Imprime_Orcamento_Matricial(3); });
    expectGolden(plain, "orcamento.txt");
    QStringList lines = shown(plain);
    EXPECT_FALSE(lineWith(lines, "O R C A M E N T O").isEmpty());
    EXPECT_FALSE(lineWith(lines, "ORC.: 3").isEmpty());
    EXPECT_FALSE(lineWith(lines, "MECANICA EM GERAL").isEmpty());
    EXPECT_FALSE(lineWith(lines, "FONE 3232-1000").isEmpty());
    // 12000,00 for the part plus 345,67 for the service.
    EXPECT_EQ(endColumn(lines, "12345,67"), 88); // the total, whole
    // The label takes indexes 71 to 77, which leaves ten columns for the amount up to column 88.
    EXPECT_EQ(lineWith(lines, "Total: ").indexOf("Total: "), 71);
    EXPECT_EQ(lineWith(lines, "Orcamento valido ate dia ").trimmed(), "Orcamento valido ate dia 30/06/2024");
    EXPECT_EQ(lineWith(lines, "Observacoes:").trimmed(), "Observacoes:");
    EXPECT_EQ(lines[lines.indexOf(lineWith(lines, "Observacoes:")) + 1].trimmed(), "SEM GARANTIA");
    // Bold only where the header asks.
    const int header = plain.indexOf("=====");
    // The header ends at the "=====" rule. No ESC E after that point means that the body of the
    // plain page is never switched to bold.
    EXPECT_EQ(plain.mid(header).count("\x1b"
                                      "E"),
              0);
    // The plain page goes from its last line straight to the form feed, whereas the bold one below
    // has an ESC F in between.
    EXPECT_TRUE(plain.endsWith("\r\n\x0c"));

    Orcamento_Negrito = "0";
    Modulo->Grava_Config("COMENTARIO_ORC", "SO UMA LINHA");
    // Without a validity date the whole sentence is dropped, not just the date.
    exec("update TBL_ORCAMENTO set VALIDADE = NULL where CODIGO = 3");
    const QByteArray bold = run([] { return Imprime_Orcamento_Matricial(3); });
    expectGolden(bold, "orcamento_negrito.txt");
    lines = shown(bold);
    EXPECT_TRUE(lineWith(lines, "Orcamento valido").isEmpty());
    // The whole comment is the second header line.
    EXPECT_FALSE(lineWith(lines, "SO UMA LINHA").isEmpty());
    const int title = bold.indexOf("O R C A M E N T O");
    // The two bytes directly before the title must be ESC E, which is only visible in the raw
    // page.
    EXPECT_EQ(bold.mid(title - 2, 2), "\x1b"
                                      "E");
    // From the title to the rule no line may end with ESC F, so bold carries on across the
    // header's line breaks.
    EXPECT_FALSE(bold.mid(title, bold.indexOf("=====") - title)
                     .contains("\x1b"
                               "F"
                               "\r\n"));
    EXPECT_TRUE(bold.endsWith("\r\n\x1b"
                              "F\x0c"));
}

TEST_F(DotMatrixDocumentsTest, SaleWithItemsTotalAndAuthorisation) {
    sale();
    const QByteArray page = run([] { return Imprime_Venda_Matricial(1, true); });
    expectGolden(page, "venda.txt");
    // The sale layout leaves its width in a global, so the budget printed at the end must set its
    // own again.
    EXPECT_EQ(Largura_Linha_Impressao, 130);
    QStringList lines = shown(page);
    QStringList numbers;
    // Item lines start with a three-digit number and a space. The pattern covers 001 to 009,
    // enough for the three items here.
    for (const QString& l : lines)
        if (QRegularExpression("^00\\d ").match(l).hasMatch()) numbers << l.left(3);
    EXPECT_EQ(numbers, (QStringList{"001", "002", "003"}));
    // Item 001 is P-9, the row inserted last, so the printed number counts lines on the page and
    // does not follow CODIGO.
    EXPECT_TRUE(lineWith(lines, "001 P-9").contains("300,10")); // 2 x 150,55 - 1,00
    // 0,30 + 0,20 + 300,10 exactly; less the final discount of 1,10.
    EXPECT_EQ(endColumn(lines, "300,60"), 89);
    EXPECT_TRUE(lineWith(lines, "Sub Total: ").contains("300,60"));
    // 300,60 less the final discount of 1,10.
    EXPECT_EQ(endColumn(lines, "299,50"), 89);
    EXPECT_TRUE(lineWith(lines, "Vendedor: ").contains("ANA VENDEDORA"));
    EXPECT_TRUE(lineWith(lines, "CPF....: ").contains("123.456.789-00"));
    EXPECT_FALSE(lineWith(lines, "Autorizo a execucao deste orcamento.").isEmpty());
    EXPECT_FALSE(lineWith(lines, "Ass:____").isEmpty());
    // Looked up in the raw page because shown() strips codes. In ESC/P, ESC SI selects condensed
    // type and ESC P ten characters per inch.
    EXPECT_TRUE(page.contains("\x1b\x0f\x1bP"));

    // The second argument controls the authorisation sentence and the signature line together.
    lines = shown(run([] { return Imprime_Venda_Matricial(1, false); }));
    EXPECT_TRUE(lineWith(lines, "Autorizo").isEmpty());
    EXPECT_TRUE(lineWith(lines, "Ass:").isEmpty());

    // The next layout is 96 wide again.
    budget(3);
    lines = shown(run([] { return Imprime_Orcamento_Matricial(3); }));
    // Lines are padded to the page width, so the length of one line shows that 130 did not carry
    // over from the sale.
    EXPECT_EQ(lineWith(lines, "Descricao: ").size(), 96);
}

TEST_F(DotMatrixDocumentsTest, TypedControlCharactersPrintAsSpaces) {
    order(7, false, false);
    // The name carries a full bold command, ESC and "E", and a form feed. If these reached the
    // printer, they would change the type or eject the page in mid-text.
    exec("update TBL_CLIENTE set NOME = 'ANA' || ascii_char(27) || 'E' || ascii_char(12) || 'LIMA' where "
         "CODIGO = 1");
    // The tab must become a space, while the lone line feed still breaks the line, so the text
    // prints as "A B" and "C".
    exec("update TBL_OS set OBS = 'A' || ascii_char(9) || 'B' || ascii_char(10) || 'C' where CODIGO = 7");
    // Uses pageFileLines() without shown(), since stripping the codes would also hide an ESC that
    // came from the data.
    const QStringList lines = pageFileLines(run([] { return Imprime_OS_Matricial(7, false, false); }));
    const QString name = lineWith(lines, "Nome: ");
    EXPECT_TRUE(name.startsWith(printer_code::BoldOff + "Nome: ANA E LIMA ")) << name.toStdString();
    // Skips the two characters of the layout's own BoldOff code; beyond it no ESC may appear.
    EXPECT_FALSE(name.mid(2).contains(QChar(27)));
    const qsizetype obs = lines.indexOf(lineWith(lines, "Observacoes:"));
    ASSERT_GT(obs, 0);
    EXPECT_EQ(lines[obs + 1].trimmed(), "A B");
    EXPECT_EQ(lines[obs + 2].trimmed(), "C");
    EXPECT_EQ(lines.filter(QChar(12)).size(), 1); // only the closing form feed
}
