/*
 * Composes the dot-matrix prints of service orders, budgets, sales and bank slips. Each public
 * print hands runDotMatrixLayout a layout and a function that places texts by column, counted from
 * 1, and ends the lines in page order. The document's row stays open in Modulo->QAux1 while
 * Modulo->QAux is reopened in turn for customer, vehicle, names and item lines, so a value from
 * QAux must be used or copied before the next helper runs. Missing rows read as empty text, zero
 * amounts and key 0.
 */
#include "ImpMatricialDocumentosU.h"

#include "Clock.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialCampos.h"
#include "ImpMatricialU.h"
#include "ModuloU.h"

#include <QRegularExpression>

namespace {

using namespace printer_code;

// ---- Reading ----------------------------------------------------------------------------------------

// The lines of a typed text, split at CR LF, CR or LF.
QStringList textLines(const QString& value) {
    // CR LF comes first in the pattern so that the pair counts as one break. An empty text still
    // gives one empty line, and a break at the end gives an empty last one.
    return value.split(QRegularExpression("\r\n|\r|\n"));
}

// ---- Placing ----------------------------------------------------------------------------------------

void putWhole(const QString& value, int column, int width, bool writeLine = false) {
    // The width is only a minimum: "DESC: 1234567,89" has 16 characters and takes 16 columns even
    // when 13 are asked for.
    Posiciona_Texto(value, column, qMax(width, int(value.size())), "E", writeLine);
}
// An amount right-aligned to end at the column, whole.
void putEnding(const QString& value, int endColumn, int width, bool writeLine = false) {
    // With end column 88 and width 10, "1234,50" fills columns 79 to 88; a text of 12 characters
    // starts at 77 instead. Width 0 places just the text's own characters.
    const int length = qMax(width, int(value.size()));
    Posiciona_Texto(value, endColumn - length + 1, length, "D", writeLine);
}

// Draws 88 columns: 80 dashes from column 1 and 9 from column 80, the two runs sharing column 80.
void rule() {
    matricial::poe(Repete_Texto("-", 80), 1, 80);
    matricial::poeLinha(Repete_Texto("-", 9), 80, 9);
}

// A label and date that do not fit the width take the date's two-digit year rather than lose digits.
void putDate(const QString& label, db::Query& q, const QString& field, int column, int width,
             bool writeLine = false) {
    // "DT.PREV TERMINO: " has 17 characters, so a four-digit year makes 27 and overflows a width
    // of 26, while the short form makes 25. The second read checks for a row and for null itself,
    // because a long label alone could also exceed the width.
    QString value = label + matricial::texto(q, field);
    if (value.size() > width && !q.IsEmpty() && !q.FieldByName(field).IsNull())
        value = label + q.FieldByName(field).AsDate().toString("dd/MM/yy");
    Posiciona_Texto(value, column, width, "E", writeLine);
}

QString today() {
    return os::Clock::today().toString("dd/MM/yy");
}
QString now() {
    return os::Clock::time().toString("hh:mm:ss");
}

// Common start of the order, budget and sale prints. The order prints keep the default end codes;
// budget and sale set their own, ending in a form feed.
DotMatrixLayout twelvePitchLayout() {
    DotMatrixLayout l;
    l.startCodes = CondensedOff + Pitch12 + LineSpacing6;
    return l;
}

// These statements take the single parameter `codigo`, the one matricial::abre is given to bind.
const char* const kSqlClienteImpMatricialDocumentos = "Select * from tbl_cliente where codigo = :codigo";
const char* const kSqlVeiculoImpMatricialDocumentos = "Select * from tbl_veiculo where codigo = :codigo";
const char* const kSqlNomeImpMatricialDocumentos = "Select Nome from tbl_cliente where codigo = :codigo";

// Reuses QAux, so whatever row the caller had open there is gone afterwards. The name is copied
// before the query closes and is empty when the code has no row.
QString nameOf(int code) {
    db::Query& q = Modulo->QAux;
    matricial::abre(q, kSqlNomeImpMatricialDocumentos, "codigo", code);
    const QString name = matricial::texto(q, "NOME");
    q.Close();
    return name;
}

// ---- Service order ----------------------------------------------------------------------------------

const char* const kSqlOSImpMatricialDocumentos =
    "Select O.*, CP.DESCRICAO AS CONDPAG,\r"
    "(Select TOTAL from CALCULA_OS(O.CODIGO)) AS TOTAL,\r"
    "(Select VL_ISS from CALCULA_OS(O.CODIGO)) AS VL_ISS,\r"
    "(Select SUB_T_SERV from CALCULA_OS(O.CODIGO)) AS SUB_T_SERV,\r"
    "(Select SUB_T_PECA from CALCULA_OS(O.CODIGO)) AS SUB_T_PECA\r"
    " from tbl_os O\r"
    "LEFT JOIN TBL_CONDPAG CP ON (O.CHCONDPAG = CP.CODIGO)\r"
    "where O.codigo = :codigo";

// The product is joined by equality, so a part line without its product does not come back, while
// a product without a unit does, with SIGLA null. TOTAL multiplies the stored quantity, not the
// one cast to three decimals for printing.
const char* const kSqlPecasOS =
    "Select PO.CHOS, PO.CHPRODUTO, PO.CODIGO, PO.PRECO, CAST(PO.QTD AS NUMERIC(10,3)) AS QTD, PO.QTD_DESC,\r"
    "P.PRECOVENDA, P.REFERENCIA, P.NOME, U.SIGLA, PO.DESCRICAO_OLD, (PO.QTD * PO.PRECO) AS TOTAL\r"
    "from TBL_PECA PO, TBL_PRODUTO P\r"
    "left join tbl_unidade U on (P.chunidade = U.codigo)\r"
    "where PO.chos = :codigo and\r"
    "      PO.ChProduto = P.Codigo\r"
    "Order by PO.codigo";

const char* const kSqlServicosOS = "Select SO.CHOS, SO.CODIGO, SO.DESCRICAO_OLD, SO.PRECO, SO.QTD,\r"
                                   "S.NOME, SO.QTD_DESC, SO.CHSERVICOP, (SO.QTD * SO.PRECO) AS TOTAL\r"
                                   "from TBL_SERVICO SO, TBL_SERVICOP S\r"
                                   "where SO.chos = :codigo and\r"
                                   "      SO.ChServicoP = S.Codigo\r"
                                   "Order by SO.codigo";

// Budget counterpart of kSqlPecasOS. The column names read by partsBlock and partNumbers have to
// stay the same in both statements.
const char* const kSqlPecasOrc =
    "Select PO.CHOrcamento, PO.CHPRODUTO, PO.CODIGO, PO.PRECO, CAST(PO.QTD AS NUMERIC(10,3)) AS QTD, "
    "PO.QTD_DESC,\r"
    "P.PRECOVENDA, P.REFERENCIA, P.NOME, U.SIGLA, PO.DESCRICAO_OLD, (PO.QTD * PO.PRECO) AS TOTAL\r"
    "from TBL_PECA_OR PO, TBL_PRODUTO P\r"
    "left join tbl_unidade U on (P.chunidade = U.codigo)\r"
    "where PO.chorcamento = :codigo and\r"
    "      PO.ChProduto = P.Codigo\r"
    "Order by PO.codigo";

// Budget counterpart of kSqlServicosOS, with the same column names because servicesBlock reads
// either result.
const char* const kSqlServicosOrc = "Select SO.CHOrcamento, SO.CODIGO, SO.DESCRICAO_OLD, SO.PRECO, SO.QTD,\r"
                                    "S.NOME, SO.QTD_DESC, SO.CHSERVICOP, (SO.QTD * SO.PRECO) AS TOTAL\r"
                                    "from TBL_SERVICO_OR SO, TBL_SERVICOP S\r"
                                    "where SO.chorcamento = :codigo and\r"
                                    "      SO.ChServicoP = S.Codigo\r"
                                    "Order by SO.codigo";

// Column layout of a parts or services table: the budget's differs from the order's in a few places.
struct PartColumns {
    // `unit`, `qtd` and `unitTitle` are first columns, `priceEnd` and `totalEnd` last columns, the
    // rest are widths. The two layouts below are filled by position, so the order of these members
    // matters.
    int unit, qtd, qtdWidth, priceEnd, totalEnd, totalWidth, unitTitle, qtdTitleWidth, totalTitleWidth;
};
// The order's total covers columns 82 to 88 with the price ending at 80; the budget's wider total
// covers 78 to 88 with the price ending at 75.
const PartColumns kPecasOS{66, 70, 3, 80, 88, 7, 66, 3, 7};
const PartColumns kPecasOrc{59, 63, 4, 75, 88, 11, 59, 4, 11};

// Both figures come from the document's own row, not from adding up the printed lines. The label
// fills columns 68 to 78 and the amount follows from 79 to 88, ending the line.
void subtotal(db::Query& doc, const QString& desconto, const QString& subTotal) {
    putWhole("DESC: " + matricial::quantia(matricial::valor(doc, desconto)), 55, 13);
    matricial::poe("Sub Total: ", 68, 11);
    putEnding(matricial::quantia(matricial::valor(doc, subTotal)), 88, 10, true);
}

// Unit, quantity, unit price and total of a part line, placed right to left so that each number prints
// whole with a blank before it: a quantity or price too long for its column starts further left, over
// the unit (then cut) if it must, rather than lose digits under the next column.
void partNumbers(db::Query& q, const PartColumns& c) {
    const QString total = matricial::quantia(matricial::valor(q, "TOTAL"));
    const QString preco = matricial::quantia(matricial::valor(q, "PRECO"));
    const QString qtd = matricial::texto(q, "QTD");
    // With the order's columns, total "150,00", price "50,00" and quantity "3" stay in place: the
    // total starts at 82, the price covers 76 to 80, the quantity starts at 70 and the unit keeps
    // its 3 characters.
    const int totalInicio = c.totalEnd - qMax(c.totalWidth, int(total.size())) + 1;
    // With total "1234567,89" the total starts at 79 and the price has to end at 77. A price of
    // "123456,78" then starts at 69, a quantity of "10,125" moves to 62, and the unit's width
    // comes out as -5, so the unit is left out.
    const int precoFim = qMin(c.priceEnd, totalInicio - 2);
    const int precoInicio = precoFim - int(preco.size()) + 1;
    const int qtdInicio = qMin(c.qtd, precoInicio - 1 - int(qtd.size()));
    const int siglaLargura = qMin(3, qtdInicio - 1 - c.unit);
    if (siglaLargura > 0) matricial::poe(matricial::texto(q, "SIGLA"), c.unit, siglaLargura);
    // Placed before the price: the quantity is padded to its width, and after a shift to the left
    // that padding can reach the price's first column, which the price then writes over.
    putWhole(qtd, qtdInicio, c.qtdWidth);
    // Only the price's own characters: blanks before it would wipe the end of a long quantity.
    putEnding(preco, precoFim, 0);
    putEnding(total, c.totalEnd, c.totalWidth, true);
}

// Parts table and its subtotal line (bold when `boldSubtotal`).
void partsBlock(db::Query& doc, const char* sql, int key, const PartColumns& c, bool boldSubtotal) {
    // `doc` must not be QAux, which is reopened here for the part lines; the callers pass the
    // document in QAux1. A document without parts still gets the headings and the subtotal.
    rule();
    matricial::poe("|REF.", 1, 5);
    matricial::poe("PECAS", 11, 5);
    matricial::poe("UN.", c.unitTitle, 3);
    matricial::poe("QTD", c.qtd, c.qtdTitleWidth);
    // Seven characters starting six before `priceEnd`, so the title ends on the same column as the
    // prices.
    matricial::poe("PR. UN.", c.priceEnd - 6, 7);
    matricial::poeLinha("TOTAL |", 82, c.totalTitleWidth);
    rule();
    db::Query& q = Modulo->QAux;
    matricial::abre(q, sql, "codigo", key);
    while (!q.Eof()) {
        // Reference in columns 1 to 9 and name in 11 to 56, short of the budget's unit column at
        // 59. partNumbers() completes the row and ends its line.
        matricial::poe(matricial::texto(q, "REFERENCIA"), 1, 9);
        matricial::poe(matricial::texto(q, "NOME"), 11, 46);
        partNumbers(q, c);
        q.Next();
    }
    q.Close();
    // subtotal() ends its line before BoldOff is written, so the bold covers that line. The budget
    // passes false because its whole page may be running in bold, which a BoldOff here would cut
    // short.
    if (boldSubtotal) writePrintText(BoldOn);
    subtotal(doc, "VL_DESC_PECA", "SUB_T_PECA");
    if (boldSubtotal) writePrintText(BoldOff);
}

// Works like partsBlock() with fixed columns, and also takes QAux for its lines. The first column
// shows QTD_DESC under the title the caller passes.
void servicesBlock(db::Query& doc, const char* sql, int key, const QString& unitTitle, bool boldSubtotal) {
    rule();
    matricial::poe(unitTitle, 1, 7);
    matricial::poe("SERVICOS", 9, 8);
    matricial::poe("QTD", 62, 3);
    matricial::poe("PR UN.", 71, 6);
    matricial::poeLinha("TOTAL |", 82, 7);
    rule();
    db::Query& q = Modulo->QAux;
    matricial::abre(q, sql, "codigo", key);
    while (!q.Eof()) {
        matricial::poe(matricial::texto(q, "QTD_DESC"), 1, 7);
        matricial::poe(matricial::texto(q, "NOME"), 9, 51);
        // The quantity has 62 to 69, the price ends at 77 and the total at 88. The last call ends
        // the line.
        putWhole(matricial::texto(q, "QTD"), 62, 8);
        putEnding(matricial::quantia(matricial::valor(q, "PRECO")), 77, 7);
        putEnding(matricial::quantia(matricial::valor(q, "TOTAL")), 88, 7, true);
        q.Next();
    }
    q.Close();
    if (boldSubtotal) writePrintText(BoldOn);
    subtotal(doc, "VL_DESC_SERV", "SUB_T_SERV");
    if (boldSubtotal) writePrintText(BoldOff);
}

// `descontoFinal` names the column of the final discount, which is DESCONTO in an order and
// VL_DESC_FINAL in a budget. The second figure's field reaches column 33, where the ISS label
// starts, so the placing order from left to right matters.
void totalsLine(db::Query& doc, const QString& descontoFinal) {
    putWhole("Desc(R$): " + matricial::quantia(matricial::valor(doc, "VL_DESC")), 1, 16);
    putWhole("Desc F: " + matricial::quantia(matricial::valor(doc, descontoFinal)), 18, 16);
    putWhole("ISS: " + matricial::quantia(matricial::valor(doc, "VL_ISS")), 33, 16);
    matricial::poe("Total: ", 72, 7);
    putEnding(matricial::quantia(matricial::valor(doc, "TOTAL")), 88, 10, true);
}

// Uses up one line either way, so what follows stays at the same height when the document has no
// payment condition.
void paymentCondition(db::Query& doc) {
    const QString condicao = matricial::texto(doc, "CONDPAG");
    if (!condicao.isEmpty())
        matricial::poeLinha("Cond Pagto: " + condicao, 50, 39, "D");
    else
        Pula_Linhas(1);
}

// The function passed in has to end its own line, since BoldOff is written right after it.
void bold(const std::function<void()>& line) {
    writePrintText(BoldOn);
    line();
    writePrintText(BoldOff);
}

// The order's header and row (QAux1), and its customer's row (QAux) under the customer title.
struct OrderKeys {
    // Both keys stay 0 when the order has no row, and the lookups made with them then simply run
    // with code 0.
    int veiculo = 0;
    int mecanico = 0;
};
OrderKeys openOrder(const QString& title, int numero, const QString& sql) {
    // BoldOff is put in front of the date and time and after the number, so that only the title
    // and the order number stand out in the heading.
    Imprime_Cabecalho_Matricial({}, BoldOn + title + BoldOff, {}, {}, BoldOff + "DATA: " + today(),
                                BoldOff + "HORA: " + now(),
                                BoldOn + "O.S.: " + QString::number(numero) + BoldOff, {});
    // Left open on return, because the caller reads dates, totals and remarks from it and closes
    // it at the end. The statement passed in has to select CHCLIENTE, CHVEICULO and CHMECANICO.
    db::Query& os = Modulo->QAux1;
    matricial::abre(os, sql, "codigo", numero);
    const auto key = [&os](const char* field) {
        return os.IsEmpty() ? 0 : os.FieldByName(field).AsInteger();
    };
    matricial::abre(Modulo->QAux, kSqlClienteImpMatricialDocumentos, "codigo", key("CHCLIENTE"));
    bold([] { matricial::poeLinha("DADOS DO CLIENTE: ", 1, 80); });
    return {key("CHVEICULO"), key("CHMECANICO")};
}

// The vehicle's row (QAux) under the vehicle title, its plate, model and year placed.
void openVehicle(int veiculo) {
    // Replaces the customer's row in QAux, so the customer's fields have to be placed before this
    // call. The vehicle line is left open after the year: the caller adds the last item and ends
    // it.
    db::Query& q = Modulo->QAux;
    matricial::abre(q, kSqlVeiculoImpMatricialDocumentos, "codigo", veiculo);
    bold([] { matricial::poeLinha("DADOS DO VEICULO: ", 1, 80); });
    matricial::poe("PLACA: ", 1, 20);
    matricial::poe(BoldOn + matricial::texto(q, "PLACA") + BoldOff, 8, 20);
    matricial::poe("VEICULO: " + matricial::texto(q, "MODELO"), 22, 21);
    matricial::poe("ANO/MOD: " + matricial::texto(q, "ANOMOD"), 44, 14);
}

} // namespace

// Prints the order with its parts and services tables as chosen by the two flags. The result is
// that of runDotMatrixLayout. An order number without a row does not stop the print: its fields
// read as empty.
bool Imprime_OS_Matricial(int numero, bool comPecas, bool comServicos) {
    return runDotMatrixLayout(twelvePitchLayout(), [&] {
        const OrderKeys keys = openOrder("ORDEM DE SERVICO", numero, kSqlOSImpMatricialDocumentos);
        db::Query& os = Modulo->QAux1;
        db::Query& q = Modulo->QAux;
        matricial::poe("Nome: " + matricial::texto(q, "NOME"), 1, 59);
        // Anything but J, an empty type included, prints as CPF.
        if (matricial::texto(q, "TIPOPESSOA") == "J")
            matricial::poeLinha("CNPJ: " + matricial::texto(q, "CGC"), 62, 25, "D");
        else
            matricial::poeLinha("CPF: " + matricial::texto(q, "CPF"), 62, 25, "D");
        matricial::poe("Ender: " + matricial::texto(q, "ENDERECO"), 1, 40);
        matricial::poe("Bairro: " + matricial::texto(q, "BAIRRO"), 42, 20);
        matricial::poe("Cidade: " + matricial::texto(q, "CIDADE"), 63, 20);
        matricial::poeLinha("UF:" + matricial::texto(q, "ESTADO"), 84, 5);
        matricial::poe("FONES: " + matricial::texto(q, "FONE1") + " " + matricial::texto(q, "FONE2") + " " +
                           matricial::texto(q, "FONE3"),
                       1, 74);
        // The postal code after the phones, ending at column 88.
        const QString cep = matricial::texto(q, "CEP");
        // Width 0 keeps padding off the phones, which may reach column 74: "CEP: 12345-678" has 14
        // characters and takes 75 to 88. Without a CEP nothing is placed, but the line still ends.
        putEnding(cep.isEmpty() ? QString() : "CEP: " + cep, 88, 0, true);
        q.Close();

        openVehicle(keys.veiculo);
        matricial::poeLinha("COR: " + matricial::texto(q, "COR"), 62, 27);
        // Copied now because it is printed on the next line, after QAux has been closed.
        const QString chassi = matricial::texto(q, "CHASSI");
        q.Close();
        matricial::poe("CHASSI: " + chassi, 1, 20);
        putDate("DT.ENTRADA: ", os, "DATAIN", 28, 22);
        matricial::poe("H.ENTRADA: " + matricial::texto(os, "HORAIN"), 54, 16);
        matricial::poeLinha("KM: " + matricial::texto(os, "KM"), 72, 13);
        putDate("DT.PREV TERMINO: ", os, "DATA_PREV", 1, 26);
        matricial::poe("H.PREV TERMINO: " + matricial::texto(os, "HORA_PREV"), 28, 22);
        // nameOf() opens QAux again, which is possible here because nothing more is read from the
        // vehicle.
        matricial::poeLinha("FUNCIONARIO: " + nameOf(keys.mecanico), 54, 35);

        if (comPecas) {
            Pula_Linhas(1);
            partsBlock(os, kSqlPecasOS, numero, kPecasOS, true);
        }
        if (comServicos) {
            Pula_Linhas(1);
            servicesBlock(os, kSqlServicosOS, numero, "|Un.", true);
        }
        Pula_Linhas(1);
        rule();
        // The totals are those of the whole order, so they print only when both tables are on the
        // page; with one table its subtotal stands alone.
        if (comPecas && comServicos) bold([&] { totalsLine(os, "DESCONTO"); });
        paymentCondition(os);
        writePrintText(BoldOff);

        const QString obsOs = matricial::imprimivel(Modulo->Le_Config("OBS_OS", ""));
        if (!obsOs.isEmpty()) {
            Pula_Linhas(1);
            matricial::poe(obsOs, 13, 76, "D");
        }
        matricial::poeLinha("Observacoes:", 1, 89);
        // Read straight from the field, since matricial::texto would turn the line breaks into
        // spaces before textLines() could split at them. The control characters left in a line are
        // replaced afterwards.
        const QString obs = os.IsEmpty() ? QString() : os.FieldByName("OBS").AsString();
        for (const QString& line : textLines(obs))
            matricial::poeLinha(matricial::imprimivel(line), 1, 89);
        os.Close();
    });
}

// Prints a form to be filled in by hand: customer, vehicle and entry data come from the order,
// while the table below is blank rows whatever parts the order has.
bool Imprime_OS_Entrada_Matricial(int numero) {
    return runDotMatrixLayout(twelvePitchLayout(), [&] {
        const OrderKeys keys =
            openOrder("O.S. SEM PECAS E SERVICOS", numero, "Select * from tbl_os where codigo = :codigo");
        db::Query& os = Modulo->QAux1;
        db::Query& q = Modulo->QAux;
        // QAux still holds the customer's row opened by openOrder(), so CODIGO is the customer's
        // code and not the order's.
        matricial::poe("CODIGO: " + matricial::texto(q, "CODIGO"), 1, 12);
        matricial::poeLinha("PROPRIETARIO: " + matricial::texto(q, "NOME"), 14, 74);
        matricial::poeLinha("FONES: " + matricial::texto(q, "FONE1") + " " + matricial::texto(q, "FONE2") +
                                " " + matricial::texto(q, "FONE3"),
                            14, 74);
        q.Close();

        openVehicle(keys.veiculo);
        q.Close();
        // Ends the line openVehicle() left open, at column 64 after the year.
        matricial::poeLinha("MECANICO: " + nameOf(keys.mecanico), 64, 29);
        putDate("D. ENTRADA: ", os, "DATAIN", 1, 20);
        matricial::poe("H. ENTRADA: " + matricial::texto(os, "HORAIN"), 22, 20);
        matricial::poeLinha("KM: " + matricial::texto(os, "KM"), 44, 13);
        // Nothing below reads the order any more; the rest of the form is fixed text and the
        // company name.
        os.Close();

        rule();
        matricial::poe("|QUANTIDADE", 1, 11);
        matricial::poe("PECAS", 15, 5);
        matricial::poeLinha("VALOR   |", 80, 9);
        rule();
        // Twenty blank rows, each closed by a rule, which makes 40 printed lines.
        for (int i = 0; i < 20; ++i) {
            Pula_Linhas(1);
            rule();
        }
        matricial::poeLinha("Total: __________", 72, 17);
        Pula_Linhas(3);
        // The line to sign on covers columns 18 to 52. The company name below it starts at 25,
        // after seven blanks.
        matricial::poeLinha(Repete_Texto("-", 35), 18, 35);
        // The company name of the company data, not of the main window.
        matricial::abre(q, "Select NOME from tbl_dados where codigo = :codigo", "codigo", 1);
        matricial::poeLinha(Repete_Texto(" ", 7) + matricial::texto(q, "NOME"), 18, 45);
        q.Close();
    });
}

// The marker is the three typed characters #13, not a control character, so imprimivel() leaves it
// alone. "Linha um#13Linha dois" is cut at index 8 and resumes at 11. Without a marker the whole
// text becomes the second line and the first stays empty; a second marker would stay in the text.
ComentarioOrcamento comentarioOrcamento(const QString& comentario) {
    const qsizetype at = comentario.indexOf("#13");
    if (at < 0) return {QString(), comentario};
    return {comentario.left(at), comentario.mid(at + 3)};
}

bool Imprime_Orcamento_Matricial(int numero) {
    // The value "0" puts the whole page in bold; any other value limits the bold to the title and
    // the budget number.
    const bool negrito = Orcamento_Negrito == "0";
    DotMatrixLayout layout = twelvePitchLayout();
    // Bold is switched off before the form feed, so that it does not carry over to what the
    // printer gets next.
    layout.endCodes = (negrito ? BoldOff : QString()) + FormFeed;
    return runDotMatrixLayout(layout, [&] {
        const QString slogan = matricial::imprimivel(Modulo->Le_Config("SLOGAN_ORC", ""));
        const ComentarioOrcamento comentario =
            comentarioOrcamento(matricial::imprimivel(Modulo->Le_Config("COMENTARIO_ORC", "")));
        const QString data = "DATA: " + today();
        const QString hora = "HORA: " + now();
        const QString orc = "ORC.: " + QString::number(numero);
        // In this branch BoldOn has no matching BoldOff in the heading: the bold runs on through
        // the page until the end codes.
        if (negrito) {
            Imprime_Cabecalho_Matricial(BoldOn + "O R C A M E N T O", slogan, comentario.linhaA,
                                        comentario.linhaB, data, hora, orc, {});
        } else {
            Imprime_Cabecalho_Matricial(BoldOn + "O R C A M E N T O" + BoldOff, slogan, comentario.linhaA,
                                        comentario.linhaB, BoldOff + data, BoldOff + hora, BoldOn + orc, {});
            // Ends the bold that was opened for the budget number.
            writePrintText(BoldOff);
        }

        db::Query& orcamento = Modulo->QAux1;
        // The totals carry the same names as in the order's statement, which lets subtotal() and
        // totalsLine() serve both. The left join keeps a budget that has no payment condition.
        matricial::abre(orcamento,
                        "Select O.*, CP.DESCRICAO as CONDPAG,\r"
                        "(Select TOTAL from CALCULA_ORCAMENTO(O.CODIGO)) AS TOTAL,\r"
                        "(Select VL_ISS from CALCULA_ORCAMENTO(O.CODIGO)) AS VL_ISS,\r"
                        "(Select SUB_T_SERV from CALCULA_ORCAMENTO(O.CODIGO)) AS SUB_T_SERV,\r"
                        "(Select SUB_T_PECA from CALCULA_ORCAMENTO(O.CODIGO)) AS SUB_T_PECA\r"
                        " from tbl_orcamento O\r"
                        "LEFT JOIN TBL_CONDPAG CP ON (O.CHCONDPAG = CP.CODIGO)\r"
                        "where O.codigo = :codigo",
                        "codigo", numero);
        // Taken while the budget's row is at hand; 0 when there is none, as in openOrder().
        const int cliente = orcamento.IsEmpty() ? 0 : orcamento.FieldByName("CHCLIENTE").AsInteger();
        const int veiculo = orcamento.IsEmpty() ? 0 : orcamento.FieldByName("CHVEICULO").AsInteger();

        matricial::poeLinha("Descricao: " + matricial::texto(orcamento, "DESCRICAO"), 1, 73);
        db::Query& q = Modulo->QAux;
        matricial::abre(q, kSqlClienteImpMatricialDocumentos, "codigo", cliente);
        matricial::poe("A/C......: " + matricial::texto(q, "NOME"), 1, 67);
        matricial::poeLinha("Fone: " + matricial::texto(q, "FONE1"), 69, 20);
        // Reopening the query drops the customer, whose name and phone are already placed by now.
        matricial::abre(q, kSqlVeiculoImpMatricialDocumentos, "codigo", veiculo);
        matricial::poeLinha("Veiculo..: Placa: " + matricial::texto(q, "PLACA") + " " +
                                "Cor: " + matricial::texto(q, "COR") + " " +
                                "Modelo: " + matricial::texto(q, "MODELO") + " " +
                                "Fabric.: " + matricial::texto(q, "FABRICANTE") + " " +
                                "Ano/Mod: " + matricial::texto(q, "ANOMOD"),
                            1, 88);
        q.Close();
        Pula_Linhas(1);

        // No bold of its own for the subtotals, so that a page in bold stays so to the end.
        partsBlock(orcamento, kSqlPecasOrc, numero, kPecasOrc, false);
        Pula_Linhas(1);
        servicesBlock(orcamento, kSqlServicosOrc, numero, "|UN.", false);
        rule();
        // Unlike the order, the budget prints both tables unconditionally, so its totals line
        // needs no condition either.
        totalsLine(orcamento, "VL_DESC_FINAL");
        paymentCondition(orcamento);
        const QString validade = matricial::texto(orcamento, "VALIDADE");
        if (!validade.isEmpty()) {
            Pula_Linhas(1);
            matricial::poeLinha("Orcamento valido ate dia " + validade, 1, 88);
        }
        const QString obsOrc = matricial::imprimivel(Modulo->Le_Config("OBS_ORC", ""));
        if (!obsOrc.isEmpty()) {
            Pula_Linhas(1);
            matricial::poeLinha(obsOrc, 1, 89);
        }
        matricial::poeLinha("Observacoes:", 1, 89);
        // Raw for the same reason as the order's remarks: the line breaks are needed for the
        // split.
        const QString obs = orcamento.IsEmpty() ? QString() : orcamento.FieldByName("OBSERVACAO").AsString();
        for (const QString& line : textLines(obs))
            matricial::poeLinha(matricial::imprimivel(line), 1, 89);
        orcamento.Close();
    });
}

// Prints a sale under the budget's slogan, comment and remarks settings. The items are added up
// here while they print, and the final total comes from that sum. `imprimeAutorizacao` adds the
// lines to be signed at the end.
bool Imprime_Venda_Matricial(int numero, bool imprimeAutorizacao) {
    DotMatrixLayout layout = twelvePitchLayout();
    layout.endCodes = (Orcamento_Negrito == "0" ? BoldOff : QString()) + FormFeed;
    return runDotMatrixLayout(layout, [&] {
        const ComentarioOrcamento comentario =
            comentarioOrcamento(matricial::imprimivel(Modulo->Le_Config("COMENTARIO_ORC", "")));
        Imprime_Cabecalho_Matricial(BoldOn + "O R C A M E N T O  D E   V E N D A" + BoldOff,
                                    matricial::imprimivel(Modulo->Le_Config("SLOGAN_ORC", "")),
                                    comentario.linhaA, comentario.linhaB, BoldOff + "DATA: " + today(),
                                    BoldOff + "HORA: " + now(), BoldOn + "O.S.: " + QString::number(numero),
                                    {});
        writePrintText(BoldOff);

        db::Query& venda = Modulo->QAux1;
        // The customer is an inner join, so a sale without one gives no row and its fields print
        // empty; payment condition and salesperson may be missing. The salesperson is also a row
        // of TBL_CLIENTE.
        matricial::abre(
            venda,
            "Select VE.CODIGO,  C.NOME, C.ENDERECO, C.BAIRRO, C.CEP, C.CIDADE, C.ESTADO,\r"
            "C.FONE1, C.FONE2, C.FONE3, C.CGC, C.INSCEST, C.CPF, C.TIPOPESSOA, VE.DATA,  VE.PERC_DESC,\r"
            "VE.VLSEM_DESC, VE.VL_DESC, VE.VL_DESC_FINAL, CP.DESCRICAO AS CONDPAG, VD.NOME AS VENDEDOR,\r"
            "VE.DATA_BASE, VE.NUM_NF\r"
            "From TBL_VENDA VE\r"
            "INNER JOIN TBL_CLIENTE C ON (VE.ChCliente = C.Codigo)\r"
            "LEFT JOIN TBL_CONDPAG CP ON (CP.CODIGO = VE.CHCONDPAG)\r"
            "LEFT JOIN TBL_CLIENTE VD ON (VE.CH_COD_VENDEDOR = VD.CODIGO)\r"
            "Where VE.Codigo = :codigo",
            "codigo", numero);
        matricial::poe("Cliente: " + matricial::texto(venda, "NOME"), 1, 52);
        matricial::poeLinha("Fones: " + matricial::texto(venda, "FONE1") + "/" +
                                matricial::texto(venda, "FONE2"),
                            54, 36, "D");
        matricial::poe("End....: " + matricial::texto(venda, "ENDERECO"), 1, 60);
        matricial::poeLinha("Bairro: " + matricial::texto(venda, "BAIRRO"), 62, 28);
        matricial::poe("Cidade.: " + matricial::texto(venda, "CIDADE"), 1, 60);
        matricial::poe("UF: " + matricial::texto(venda, "ESTADO"), 62, 6);
        matricial::poeLinha("Cep: " + matricial::texto(venda, "CEP"), 72, 18);
        // Here anything but F prints the CGC, the opposite default to the service order's.
        if (matricial::texto(venda, "TIPOPESSOA") == "F")
            matricial::poe("CPF....: " + matricial::texto(venda, "CPF"), 1, 30);
        else
            matricial::poe("CNPF...: " + matricial::texto(venda, "CGC"), 1, 30);
        matricial::poeLinha("Insc Est: " + matricial::texto(venda, "INSCEST"), 62, 28);
        matricial::poe("Vendedor: " + matricial::texto(venda, "VENDEDOR"), 1, 55);
        matricial::poeLinha("Data Base Pagto: " + matricial::texto(venda, "DATA_BASE"), 62, 28);
        Pula_Linhas(1);

        // The item table, condensed at 130 columns.
        setPrintLineWidth(130);
        // The line being built has to be as long as the new width before a text is placed in it.
        // The previous line is already out, so no text is lost by replacing it.
        Texto_Linha_Impressao = QString(130, ' ');
        writePrintText(CondensedOn + Pitch10);
        // 89 dashes, as far as the TOTAL column reaches: 80 + 10 - 1 = 89.
        const auto itemRule = [] { matricial::poeLinha(Repete_Texto("-", 89), 1, 90); };
        itemRule();
        matricial::poe("NR.", 1, 3);
        matricial::poe("REF.", 5, 10);
        matricial::poe("PRODUTOS", 17, 25);
        matricial::poe("CATEGORIA", 44, 10);
        matricial::poe("QTD", 56, 3, "C");
        matricial::poe("UNIT", 62, 7, "D");
        matricial::poe("DESC", 71, 7, "D");
        matricial::poeLinha("TOTAL", 80, 10, "D");
        itemRule();
        db::Query& q = Modulo->QAux;
        // Sorted by category first, so the number printed beside an item is its place on this page
        // and not its stored code.
        matricial::abre(q,
                        "Select IV.CHVENDA, IV.CHPRODUTO, IV.CODIGO, IV.VL_UNIT, IV.QTD,\r"
                        "IV.VL_DESC, IV.VL_UNIT*IV.QTD-IV.VL_DESC AS TOTALPROD, P.PRECOVENDA,\r"
                        "P.REFERENCIA, P.NOME, U.SIGLA, C.DESCRICAO AS CATEGORIA, C.CODIGO,\r"
                        "IV.ESPECIFICACAO, IV.ALTURA, IV.LARGURA, IV.COMPRIMENTO\r"
                        "from TBL_ITENS_VENDA IV, TBL_PRODUTO P\r"
                        "left join tbl_unidade U on (P.chunidade = U.codigo)\r"
                        "left join tbl_Categoria_Prod C on (C.Codigo = P.ChCategoria_Prod)\r"
                        "where IV.ChVENDA = :codigo and\r"
                        "IV.ChProduto = P.Codigo\r"
                        "Order by C.CODIGO, IV.codigo",
                        "codigo", numero);
        db::Money subtotal;
        int item = 0;
        while (!q.Eof()) {
            // Exact: unit price times quantity less the discount, as the item's total.
            const db::Money total =
                matricial::valor(q, "VL_UNIT") * matricial::valor(q, "QTD") - matricial::valor(q, "VL_DESC");
            // Three units at 12,50 less 2,50 give 35,00. The sum takes the amounts as computed;
            // quantia() rounds only what is printed.
            subtotal += total;
            // Item 1 prints as 001; the padding adds zeros but does not shorten a longer number.
            matricial::poe(QString::number(++item).rightJustified(3, '0'), 1, 3);
            matricial::poe(matricial::texto(q, "REFERENCIA"), 5, 10);
            matricial::poe(matricial::texto(q, "NOME"), 17, 25);
            matricial::poe(matricial::texto(q, "CATEGORIA"), 44, 10);
            matricial::poe(matricial::texto(q, "QTD"), 56, 3, "C");
            matricial::poe(matricial::quantia(matricial::valor(q, "VL_UNIT")), 62, 7, "D");
            matricial::poe(matricial::quantia(matricial::valor(q, "VL_DESC")), 71, 7, "D");
            matricial::poeLinha(matricial::quantia(total), 80, 10, "D");
            q.Next();
        }
        q.Close();
        Pula_Linhas(1);
        matricial::poe("Sub Total: ", 67, 11);
        matricial::poeLinha(matricial::quantia(subtotal), 80, 10, "D");
        itemRule();

        // Back to 12 characters per inch; the width stays 130.
        Texto_Linha_Impressao = QString(89, ' ');
        writePrintText(CondensedOff + Pitch12);
        // Read before the sale closes, then taken off the sum of the items: 35,00 less 5,00 prints
        // 30,00.
        const db::Money descontoFinal = matricial::valor(venda, "VL_DESC_FINAL");
        putWhole("Desc Final: " + matricial::quantia(descontoFinal), 40, 18);
        matricial::poe("TOTAL: ", 71, 6);
        matricial::poeLinha(matricial::quantia(subtotal - descontoFinal), 79, 11, "D");
        venda.Close();

        const QString obsOrc = matricial::imprimivel(Modulo->Le_Config("OBS_ORC", ""));
        if (!obsOrc.isEmpty()) {
            Pula_Linhas(1);
            matricial::poeLinha(obsOrc, 1, 89);
        }
        // These lines come after the remarks, two lines further down, and carry only labels and
        // blanks to write on.
        if (imprimeAutorizacao) {
            Pula_Linhas(2);
            matricial::poeLinha("Vendedor: _____________________________", 1, 50);
            matricial::poeLinha("Autorizo a execução deste orçamento.", 1, 50);
            matricial::poeLinha(
                "Ass:___________________________________ Nome: __________________________________________", 1,
                89);
            matricial::poeLinha("CPF: __________________________________", 1, 50);
        }
    });
}

// ---- Bank slip --------------------------------------------------------------------------------------

const QString Banco_Nao_Disponivel_Boleto = "Banco ainda não disponível para impressão de Boletos!";

namespace {

// The payer comes with the slip in one row through an inner join, so a slip without its customer
// reads as no row at all.
const char* const kSqlBoletoImpMatricialDocumentos =
    "Select B.*, C.NOME, C.ENDERECO, C.BAIRRO, C.CIDADE,C.TIPOPESSOA,\r"
    "C.ESTADO, C.CEP, C.CGC, C.INSCEST, C.INSCMUN, C.CPF\r"
    "from tbl_BOLETO B \r"
    "INNER JOIN TBL_CLIENTE C ON (B.CHCLIENTE = C.CODIGO)\r"
    "where B.codigo = :codigo";

// The date of a slip field as dd/mm/yy; empty when missing.
QString shortDate(db::Query& q, const QString& field) {
    // Without this check a missing date would go through AsDate() instead of printing blank.
    if (q.IsEmpty() || q.FieldByName(field).IsNull()) return {};
    return q.FieldByName(field).AsDate().toString("dd/MM/yy");
}

} // namespace

// The percentages apply to the slip's amount: 200,00 with a 2 % fine and 0,1 % interest gives
// "Após Venc Multa de R$4,00 e Juros de R$0,20 a.d.". A percentage of zero or less drops its part
// of the sentence, and with neither the text is empty.
QString instrucaoBoletoMatricial(db::Money valor, db::Money porcMulta, db::Money porcJuro) {
    const db::Money cem = db::Money::fromInt(100);
    const QString multa = matricial::quantia(valor * porcMulta / cem);
    const QString juros = matricial::quantia(valor * porcJuro / cem);
    const bool comMulta = porcMulta > db::Money(), comJuros = porcJuro > db::Money();
    if (comMulta && comJuros) return "Após Venc Multa de R$" + multa + " e Juros de R$" + juros + " a.d.";
    if (comMulta) return "Após Venc Multa de R$" + multa + ".";
    if (comJuros) return "Após Venc Juros de R$" + juros + " a.d.";
    return {};
}

// The slip goes onto a pre-printed form, so every line skipped or printed below counts: one more
// or one less shifts the rest out of its boxes. Returns false after a message for a bank without a
// layout, otherwise the result of runDotMatrixLayout.
bool Imprime_Boleto_Matricial(int boleto, int banco) {
    // Only these two pre-printed forms are laid out; any other bank opens no preview.
    if (banco != 104 && banco != 341) {
        Mensagem(Banco_Nao_Disponivel_Boleto, MessageKind::Alerta);
        return false;
    }
    // Does not start from twelvePitchLayout(): the form has its own line spacing and 30 lines to a
    // page, and is bold from start to end.
    DotMatrixLayout layout;
    layout.startCodes = CondensedOff + Pitch12 + LineSpacing772 + BoldOn;
    layout.endCodes = BoldOff;
    layout.pageLines = 30;
    return runDotMatrixLayout(layout, [&] {
        db::Query& q = Modulo->QAux1;
        matricial::abre(q, kSqlBoletoImpMatricialDocumentos, "codigo", boleto);
        const QString local = matricial::imprimivel(Modulo->Le_Config("LOCAL_PAG_BOL", ""));
        const QString especie = matricial::imprimivel(Modulo->Le_Config("ESPECIE_DOC_BOL", ""));
        const QString aceite = matricial::imprimivel(Modulo->Le_Config("ACEITE_BOL", ""));
        // Read once for both the amount box and the instruction, so the fine and interest are
        // worked out from the figure that is printed.
        const db::Money valor = matricial::valor(q, "VALOR");
        Pula_Linhas(2);
        // Both branches use ten lines (1 + 5 + 1 + 2 + 1), so the shared part below starts at the
        // same height on either form. A change in one has to keep that sum.
        if (banco == 104) {
            matricial::poe(local, 1, 51);
            matricial::poeLinha(matricial::texto(q, "DATA_VENC"), 63, 10);
            Pula_Linhas(5);
            matricial::poe(shortDate(q, "DATA_DOC"), 1, 10);
            // Zeros fill the number up to five digits: 42 prints as 00042.
            matricial::poe(matricial::texto(q, "NUM_DOC").rightJustified(5, '0'), 20, 6);
            matricial::poeLinha("R$", 30, 2);
            Pula_Linhas(2);
            matricial::poe(especie, 17, 5);
            putEnding(matricial::quantia(valor), 67, 10, true);
        } else {
            matricial::poe(local, 1, 51);
            matricial::poeLinha(matricial::texto(q, "DATA_VENC"), 63, 14);
            Pula_Linhas(5);
            matricial::poe(shortDate(q, "DATA_DOC"), 1, 10);
            matricial::poe(matricial::texto(q, "NUM_DOC"), 22, 9);
            matricial::poe(especie, 37, 3);
            matricial::poe(aceite, 45, 2);
            matricial::poeLinha(today(), 50, 11);
            Pula_Linhas(2);
            // The amount ends at column 72 here and at 67 on the other form; a long one grows to
            // the left and keeps its digits.
            putEnding(matricial::quantia(valor), 72, 7, true);
        }
        Pula_Linhas(2);
        matricial::poeLinha(instrucaoBoletoMatricial(valor, matricial::valor(q, "PORC_MULTA"),
                                                     matricial::valor(q, "PORC_JURO")),
                            1, 51);
        Pula_Linhas(1);
        // The observation, a line and a blank at a time, while the form has room for it.
        QStringList linhas = q.IsEmpty() ? QStringList() : textLines(q.FieldByName("OBSERVACAO").AsString());
        // A text ending in a line break leaves an empty last entry, which would use up two lines
        // of the form for nothing. Only one such entry is removed.
        if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
        for (int i = 0; i < linhas.size() && Linha_Atual_Impressao <= 24; ++i) {
            matricial::poeLinha(matricial::imprimivel(linhas.at(i)), 1, 51);
            Pula_Linhas(1);
        }
        if (Linha_Atual_Impressao < 27) Pula_Linhas(27 - Linha_Atual_Impressao);
        matricial::poe(matricial::texto(q, "NOME"), 1, 51);
        // The inner call picks the column to print: CPF for type F, CGC for anything else.
        matricial::poeLinha(matricial::texto(q, matricial::texto(q, "TIPOPESSOA") == "F" ? "CPF" : "CGC"), 53,
                            23);
        Pula_Linhas(1);
        matricial::poeLinha(matricial::texto(q, "ENDERECO") + " " + matricial::texto(q, "BAIRRO") + " " +
                                matricial::texto(q, "CEP") + " " + matricial::texto(q, "CIDADE") + " " +
                                matricial::texto(q, "ESTADO"),
                            1, 76);
        Pula_Linhas(7);
        q.Close();
    });
}
