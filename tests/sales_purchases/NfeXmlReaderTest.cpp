/*
 * Checks how NF-e XML becomes database columns, one stage at a time. Bytes or a fixture file go
 * through the reader, which gives a flat set of named header fields and one such set for each
 * item, or throws NfeXmlError with a Portuguese reason. Item fields then go through the tax
 * mapping, which resolves codes to keys through a lookup passed in by the caller, so a fake one
 * stands in for the registries and no database is needed. The last test covers the import's
 * formatting and validation rules on plain values. The tests share only the small helpers at the
 * top and can run in any order.
 */
#include "NfeXmlReader.h"
#include "NfeTaxMapping.h"
#include "NfeXmlImport.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The directory is glued on by literal concatenation inside QStringLiteral, so VELK_SOURCE_DIR has
// to be a string literal macro. The literal ends in a slash, so the name is passed without one.
QString fixtureNfeXmlReader(const QString& name) {
    return QStringLiteral(VELK_SOURCE_DIR "/tests/sales_purchases/nfe/") + name;
}

// Turns the text into UTF-8 bytes, so that a failed comparison prints readable accents and can be
// compared with the plain literals of the tables.
std::string str(const QString& s) {
    return s.toStdString();
}

// The value a column ends with: the last one written wins.
QVariant last(const NfeColumns& columns, const QString& name) {
    // A column that was not written gives an invalid QVariant, and its toInt() is 0. Where absence
    // matters, the tests ask written() instead.
    QVariant v;
    for (const NfeColumn& c : columns)
        if (c.name == name) v = c.value;
    return v;
}

// Tells a column that was left out from one written with zero or an empty value, a difference
// last() cannot show once its result is converted.
bool written(const NfeColumns& columns, const QString& name) {
    for (const NfeColumn& c : columns)
        if (c.name == name) return true;
    return false;
}

// Two decimals with a comma: a column holding 125 compares equal to "125,00". The column has to
// hold a db::Money, because value() gives a default-constructed one for a type it cannot convert.
QString money(const QVariant& v) {
    return v.value<db::Money>().toString(2);
}

// Builds an item by hand, so that the mapping can be tested without XML and with combinations of
// groups that one note would not carry together.
NfeFields fields(const QList<std::pair<QString, QString>>& values) {
    NfeFields f;
    for (const auto& [name, value] : values)
        f.set(name, value);
    return f;
}

// Keys of the fake registries: origins 100 + digit, ICMS 200 + code, PIS 300, COFINS 400, IPI 500.
int fakeKey(NfeTaxMapping::Lookup kind, const QString& code) {
    // Relies on the order of the Lookup enumerators, counted from 0. IPI code "50" gives 100 * 5 +
    // 50 = 550 and PIS code "01" gives 301, so an expected key shows both which registry was asked
    // and with which code.
    return 100 * (int(kind) + 1) + code.toInt();
}

} // namespace

// Compares the fixture with literal values, so the XML file and the tables below have to be
// changed together.
TEST(NfeXmlReaderTest, TheAuthorisedNoteGivesItsHeaderAndItemsUnderTheirFieldNames) {
    const NfeXmlNote note = NfeXmlReader::readFile(fixtureNfeXmlReader("nota_autorizada.xml"));
    const NfeFields& h = note.header;
    // A tag found in several groups is told apart by its name: emit_CNPJ and dest_CNPJ carry their
    // group as a prefix, while the carrier's keeps the bare CNPJ. The version attribute appears
    // three times and is numbered instead. Values stay as the text of the file, "2.00" and not a
    // number.
    const struct {
        const char* field;
        const char* value;
    } header[] = {{"versao1", "2.00"},
                  {"infNFe_Id", "NFe42240547382915000172550010000045211000045213"},
                  {"versao2", "2.00"},
                  {"versao3", "2.00"},
                  {"infProt_Id", "ID342240000123456"},
                  {"nNF", "4521"},
                  {"mod", "55"},
                  {"dEmi", "2024-05-18"},
                  {"cMunFG1", "4209102"},
                  {"tpAmb1", "1"},
                  {"tpAmb2", "1"},
                  {"emit_CNPJ", "47382915000172"},
                  {"emit_xNome", "Distribuidora Pecas Vale Ltda"},
                  {"xFant", "Vale Pecas"},
                  {"enderEmit_fone", "04733334444"},
                  {"enderEmit_xCpl", "Galpao 2"},
                  {"emit_IE", "254123987"},
                  {"CRT", "3"},
                  {"dest_CNPJ", "93061528000151"},
                  {"dest_IE", "ISENTO"},
                  {"enderDest_xLgr", "Avenida Brasil"},
                  {"vDesc", "5.00"}, // the totals', not the invoice's
                  {"vNF", "247.45"},
                  {"modFrete", "0"},
                  {"CNPJ", "58120473000102"}, // the carrier's
                  {"xNome", "Transportes Exemplo"},
                  {"transporta_xMun", "Cidade Exemplo"},
                  {"qVol", "3"},
                  {"nFat", "4521"},
                  {"vLiq", "247.45"},
                  {"infCpl", "Pedido 77; entregar pela manha"},
                  {"chNFe", "42240547382915000172550010000045211000045213"},
                  {"dhRecbto", "2024-05-18T10:15:02"},
                  {"nProt", "342240000123456"},
                  {"cStat", "100"}};
    // The field name is streamed into the failure message, since the line number is the same for
    // the whole table.
    for (const auto& f : header)
        EXPECT_EQ(str(h.value(f.field)), f.value) << f.field;
    // the installments are not read
    for (const char* absent : {"nDup", "vDup", "dVenc"})
        EXPECT_FALSE(h.has(absent)) << absent;

    // Has to stop the test when it fails, because the lines below index items 0 to 2.
    ASSERT_EQ(note.items.size(), 4);
    const NfeFields& i1 = note.items[0];
    // vDesc is also a header field. The item's own is found here because each item has a separate
    // NfeFields, so equal names do not collide.
    const struct {
        const char* field;
        const char* value;
    } item[] = {{"nItem", "1"},
                {"cEAN", "7890001112221"},
                {"xProd", "Filtro de Oleo Motor Linha X"},
                {"NCM", "84212300"},
                {"CFOP", "5102"},
                {"qCom", "10.0000"},
                {"vDesc", "5.00"},
                {"ICMS00_orig", "0"},
                {"ICMS00_CST", "00"},
                {"ICMS00_pICMS", "17.00"},
                {"cEnq", "999"},
                {"IPITrib_CST", "50"},
                {"IPITrib_vBC", "125.00"},
                {"pIPI", "5.00"},
                {"vIPI", "6.25"},
                {"PISAliq_CST", "01"},
                {"PISAliq_vPIS", "2.06"},
                {"COFINSAliq_pCOFINS", "7.60"},
                {"infAdProd", "Lote A1"}};
    for (const auto& f : item)
        EXPECT_EQ(str(i1.value(f.field)), f.value) << f.field;
    // A tag missing from the note stays absent rather than becoming an empty field. The mapping
    // test below shows what a missing modBC turns into.
    EXPECT_FALSE(i1.has("ICMS00_modBC"));
    EXPECT_EQ(str(note.items[1].value("ICMSSN102_CSOSN")), "102");
    EXPECT_FALSE(note.items[1].has("PISNT_CST")); // groups the import does not map are not read
    const NfeFields& i3 = note.items[2];
    // Only the unmapped group is skipped: the unit, import tax and substitution PIS of the same
    // item are still read.
    EXPECT_FALSE(i3.has("ICMS90_CST"));
    EXPECT_EQ(str(i3.value("uCom")), "pc");
    EXPECT_EQ(str(i3.value("II_vBC")), "20.00");
    EXPECT_EQ(str(i3.value("vII")), "2.00");
    EXPECT_EQ(str(i3.value("PISST_vBC")), "10.00");
    EXPECT_EQ(str(i3.value("pPIS")), "1.00");

    // the note alone, with the date and time of issue
    const NfeXmlNote alone = NfeXmlReader::readFile(fixtureNfeXmlReader("nota_sem_protocolo.xml"));
    // This note gives its issue moment as dhEmi with time and offset, where the first one gave
    // dEmi. The reader keeps the text whole, and cutting out the date is left to Data_Emissao.
    EXPECT_EQ(str(alone.header.value("dhEmi")), "2024-06-02T14:30:00-03:00");
    EXPECT_EQ(str(alone.header.value("versao2")), "3.10");
    // chNFe comes from the authorisation protocol, so a note without one has no such field even
    // though the note itself is read.
    EXPECT_FALSE(alone.header.has("chNFe"));
    ASSERT_EQ(alone.items.size(), 1);
    EXPECT_EQ(str(alone.items[0].value("ICMSSN101_pCredSN")), "2.5600");
}

// Each refusal has to be an NfeXmlError whose text suits the user. The cases cover a wrong root,
// truncation, bad nesting, unknown or broken encodings, DTDs, undefined entities, batches of
// several notes and oversized fields.
TEST(NfeXmlReaderTest, AFileThatIsNoNoteOrNoXmlIsRefusedWithItsReason) {
    // One character over the limit: the expected messages spell it out as 5001 against 5000, so
    // they have to change if kMaxCampo does.
    const QByteArray longText(NfeXmlReader::kMaxCampo + 1, 'A');
    const struct {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {"<nfeProc><protNFe/></nfeProc>", "não é um XML de NF-e"},
        {"<html><body/></html>", "não é um XML de NF-e"},
        {"<NFe><infNFe><ide><nNF>1</nNF></ide>", "o arquivo está incompleto, termina na linha 1"},
        {"<NFe>\n<infNFe><ide><nNF>1</nNF></ide></infNFe><x></NFe>", "o XML está mal formado na linha 2"},
        {"texto qualquer", "O arquivo escolhido não é um arquivo XML!"},
        {"", "O arquivo escolhido não é um arquivo XML!"},
        {"<?xml version=\"1.0\" encoding=\"EBCDIC-XYZ\"?><NFe/>",
         "a codificação de caracteres \"EBCDIC-XYZ\" que o arquivo declara não é conhecida"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><infNFe>\xff</infNFe></NFe>",
         "não está na codificação UTF-8"},
        // a DTD, whatever it declares, and an entity no one declared
        {"<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<NFe><infNFe><ide><natOp>&b;</natOp></ide></infNFe></NFe>",
         "declaração DOCTYPE (DTD)"},
        {"<?xml version=\"1.0\"?><!DOCTYPE NFe SYSTEM \"nfe.dtd\"><NFe><infNFe/></NFe>", "DOCTYPE"},
        {"<NFe><infNFe><ide><natOp>VENDA &xpto; SA</natOp></ide></infNFe></NFe>",
         "a entidade \"&xpto;\", que não é definida"},
        {"<enviNFe><idLote>1</idLote><NFe><infNFe/></NFe><NFe><infNFe/></NFe></enviNFe>",
         "lote de envio com mais de uma NF-e"},
        {"<NFe><infNFe><infAdic><infCpl>" + longText + "</infCpl></infAdic></infNFe></NFe>",
         "O campo infCpl do XML da NF-e tem 5001 caracteres, mais do que os 5000"},
        {"<NFe><infNFe><det nItem=\"1\"><prod><xProd>" + longText + "</xProd></prod></det></infNFe></NFe>",
         "O campo xProd do XML da NF-e tem 5001 caracteres"},
    };
    // The trace is cut to 120 bytes because two of the documents carry a field of 5001 characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.left(120).toStdString());
        try {
            NfeXmlReader::read(c.xml);
            // Reached only when read() returns normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const NfeXmlError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << str(e.text());
            // Guards against the XML parser's own English wording reaching the user. The fragment
            // "ected" matches both "Expected" and "unexpected" without regard to the capital.
            EXPECT_FALSE(e.text().contains("Error") || e.text().contains("error") ||
                         e.text().contains("ected"))
                << str(e.text());
        }
    }
    // A file that cannot be opened is reported through the same exception type, so a caller needs
    // only one handler.
    EXPECT_THROW(NfeXmlReader::readFile(fixtureNfeXmlReader("nao_existe.xml")), NfeXmlError);
}

// The accepting side of two refusals above: a batch is read when it holds a single note, and a
// field of exactly kMaxCampo characters passes where one more is refused.
TEST(NfeXmlReaderTest, ANoteInsideItsSubmissionBatchAndAFieldAtTheLayoutsLimitAreRead) {
    const QByteArray atLimit(NfeXmlReader::kMaxCampo, 'B');
    const NfeXmlNote note = NfeXmlReader::read(
        "<enviNFe versao=\"4.00\"><idLote>7</idLote><indSinc>0</indSinc><NFe><infNFe Id=\"NFe123\" "
        "versao=\"4.00\"><ide><nNF>55</nNF></ide><det nItem=\"1\"><prod><xProd>PECA</xProd></prod></det>"
        "<infAdic><infCpl>" +
        atLimit + "</infCpl></infAdic></infNFe></NFe></enviNFe>");
    EXPECT_EQ(note.header.value("nNF"), QString("55"));
    EXPECT_EQ(note.header.value("infNFe_Id"), QString("NFe123"));
    // idLote belongs to the batch around the note, so it must not end up among the note's fields.
    EXPECT_FALSE(note.header.has("idLote"));
    // Checks the length as well as the acceptance, so a field at the limit cannot be shortened
    // silently.
    EXPECT_EQ(note.header.value("infCpl").size(), NfeXmlReader::kMaxCampo);
    ASSERT_EQ(note.items.size(), 1);
    EXPECT_EQ(note.items[0].value("xProd"), QString("PECA"));
}

// The same sentence arrives in three encodings and has to come out identical, both as a field and
// as the text kept for storage.
TEST(NfeXmlReaderTest, TheEncodingTheFileDeclaresOrMarksDecodesItsText) {
    const QString text =
        QString::fromUtf8("<NFe><infNFe><ide><natOp>Peça – Sérvico €</natOp></ide></infNFe></NFe>");
    // windows-1252: the dash and the euro sign are bytes 0x96 and 0x80
    const QByteArray cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                              "<NFe><infNFe><ide><natOp>Pe\xe7"
                              "a \x96 S\xe9rvico \x80</natOp></ide></infNFe></NFe>";
    // Little endian with a byte order mark: here the mark at the start tells the byte order, which
    // the declared name "UTF-16" leaves open.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16Bytes = utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + text);
    // Big endian without a mark, since the encoder writes one only when asked. The order has to be
    // found from the bytes themselves.
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    const QByteArray utf16NoMark = utf16be("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + text);
    for (const QByteArray& xml : {cp1252, utf16Bytes, utf16NoMark}) {
        // Shown as hex because the raw bytes of the UTF-16 cases contain zeros and would not print
        // as text.
        SCOPED_TRACE(xml.left(40).toHex().toStdString());
        EXPECT_EQ(NfeXmlReader::read(xml).header.value("natOp"), QString::fromUtf8("Peça – Sérvico €"));
        const QString stored = NfeXmlReader::textWithCrLf(xml);
        // The stored text is decoded, not a copy of the bytes. It gains a final line break that
        // none of the three inputs has, and the byte order mark is dropped.
        EXPECT_TRUE(stored.contains(QString::fromUtf8("<natOp>Peça – Sérvico €</natOp>"))) << str(stored);
        EXPECT_TRUE(stored.endsWith("</NFe>\r\n"));
        EXPECT_FALSE(stored.contains(QChar(0xFEFF)));
    }
}

// numero() gives the value to four decimals and valor() to two. Empty text counts as zero, but
// text that is not a plain decimal number is refused instead of becoming zero.
TEST(NfeXmlReaderTest, NumbersTakeFourDecimalsAndAreKeptWithTwo) {
    // Halves round up: 12.345 is kept as 12,35 and 0.12345 as 0,1235, where rounding to even would
    // give 12,34 and 0,1234. Comma and point both serve as decimal separator, surrounding blanks
    // are ignored, and exponents such as 1e5 are refused.
    const struct {
        const char* text;
        const char* numero; // four decimals; empty when it does not convert
        const char* valor;
    } cases[] = {{"10.5000", "10,5000", "10,50"},
                 {"", "0,0000", "0,00"},
                 {"1,5", "1,5000", "1,50"},
                 {"12.345", "12,3450", "12,35"},
                 {"0.12345", "0,1235", "0,12"},
                 {"-2.5", "-2,5000", "-2,50"},
                 {" 7 ", "7,0000", "7,00"},
                 {"abc", "", ""},
                 {"1.2.3", "", ""},
                 {"1e5", "", ""},
                 {".", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Tests for the terminating zero, that is, for the empty string that marks a value that
        // must not convert.
        if (*c.numero) {
            EXPECT_EQ(str(NfeXmlReader::numero(c.text, "qCom").toString(4)), c.numero);
            EXPECT_EQ(str(NfeXmlReader::valor(c.text, "qCom").toString(2)), c.valor);
        } else {
            try {
                NfeXmlReader::valor(c.text, "qCom (item 2)");
                ADD_FAILURE() << "converted";
            } catch (const NfeXmlError& e) {
                // The second argument is put into the message as given. That is how a caller adds
                // the item to the field name without the function knowing about items.
                EXPECT_EQ(e.text(), "O valor \"" + QString(c.text) +
                                        "\" do campo qCom (item 2) do XML da NF-e não é um número válido!");
            }
        }
    }
    // An absent code becomes 999 rather than 0, because 0 could be taken for a code of its own.
    // Anything other than a whole number throws.
    EXPECT_EQ(NfeXmlReader::codigo("", "modBC"), 999);
    EXPECT_EQ(NfeXmlReader::codigo("3", "modBC"), 3);
    EXPECT_THROW(NfeXmlReader::codigo("1.5", "modBC"), NfeXmlError);
    EXPECT_THROW(NfeXmlReader::codigo("x", "modBC"), NfeXmlError);
}

// A lone line feed, a lone carriage return and the pair each become one pair. The last line gets
// its ending if it lacks one, but an ending already there is not doubled, and an empty line at the
// end is kept.
TEST(NfeXmlReaderTest, TheStoredTextEndsEveryLineWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(NfeXmlReader::textWithCrLf("<a>\n<b/>\n</a>\n"), QString("<a>\r\n<b/>\r\n</a>\r\n"));
    EXPECT_EQ(NfeXmlReader::textWithCrLf("<a>\r\n</a>"), QString("<a>\r\n</a>\r\n"));
    EXPECT_EQ(NfeXmlReader::textWithCrLf("<a>\r</a>\n\n"), QString("<a>\r\n</a>\r\n\r\n"));
    // The literal is split after \xa7 because a hex escape takes in as many hex digits as follow,
    // and the letter a is one of them.
    EXPECT_EQ(NfeXmlReader::textWithCrLf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Pe\xc3\xa7"
                                         "a</a>"),
              QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Peça</a>\r\n"));
    // Only the characters are converted. The declaration keeps the encoding name the file came
    // with, though the text is no longer in it.
    EXPECT_EQ(NfeXmlReader::textWithCrLf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Pe\xe7"
                                         "a</a>"),
              QString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Peça</a>\r\n"));
}

// map() returns a list of column writes in which a column may occur more than once, hence last().
// The third argument is a label used only in error messages, as the final case shows.
TEST(NfeXmlReaderTest, TaxGroupsMapOntoTheLineColumnsInOrder) {
    // ICMS00 without modBC, IPI and PIS; nothing of substitution or import tax
    const NfeFields icms00 = fields({{"ICMS00_orig", "0"},
                                     {"ICMS00_CST", "00"},
                                     {"ICMS00_vBC", "125.00"},
                                     {"ICMS00_pICMS", "17.00"},
                                     {"ICMS00_vICMS", "21.25"},
                                     {"cEnq", "999"},
                                     {"IPITrib_CST", "50"},
                                     {"IPITrib_vBC", "125.00"},
                                     {"pIPI", "5.00"},
                                     {"vIPI", "6.25"},
                                     {"PISAliq_CST", "01"},
                                     {"PISAliq_vBC", "125.00"},
                                     {"PISAliq_pPIS", "1.65"},
                                     {"PISAliq_vPIS", "2.0625"}});
    // fakeKey is handed over as the lookup, so the key columns below hold made-up keys: situation
    // "00" gives 200, although its number is 0.
    NfeColumns c = NfeTaxMapping::map(icms00, fakeKey, "item 1");
    EXPECT_EQ(last(c, "N13_MODBC").toInt(), 999);
    EXPECT_EQ(last(c, "CH_ORIGEM_MERCADORIA").toInt(), 100);
    EXPECT_EQ(last(c, "CHSITUACAO_TRIB").toInt(), 200);
    EXPECT_EQ(str(money(last(c, "VL_BASE_ICMS"))), "125,00");
    EXPECT_EQ(str(money(last(c, "VL_ICMS"))), "21,25");
    EXPECT_EQ(last(c, "CH_O09_CST_IPI").toInt(), 550);
    EXPECT_EQ(last(c, "O06_CENQ").toString(), QString("999"));
    EXPECT_EQ(str(money(last(c, "PORC_IPI"))), "5,00");
    EXPECT_EQ(last(c, "CH_Q06_CST_PIS").toInt(), 301);
    // The item carries 2.0625, and the column is kept with two decimals.
    EXPECT_EQ(str(money(last(c, "Q09_VPIS"))), "2,06");
    // A contribution group that the item lacks leaves its key column unwritten, unlike the amounts
    // checked next.
    EXPECT_FALSE(written(c, "CH_S06_CST_COFINS"));
    // These columns of substitution PIS and COFINS and of import tax are written with zero even
    // when the item has none of those groups.
    for (const char* zero :
         {"R02_VBC", "R03_PPIS", "R04_QBCPROD", "R05_VALIQPROD", "R06_VPIS", "T02_VBC", "T03_PCOFINS",
          "T04_QBCPROD", "T05_VALIQPROD", "T06_VCOFINS", "P02_VBC", "P03_VDESPADU", "P04_VII", "P05_VIOF"})
        EXPECT_EQ(str(money(last(c, zero))), "0,00") << zero;

    // ICMS90 is not mapped: no situation, no origin, no ICMS amounts
    c = NfeTaxMapping::map(fields({{"ICMS90_orig", "0"}, {"ICMS90_CST", "90"}}), fakeKey, "item 1");
    for (const char* absent : {"CH_ORIGEM_MERCADORIA", "CHSITUACAO_TRIB", "N13_MODBC", "VL_ICMS"})
        EXPECT_FALSE(written(c, absent)) << absent;
    // Exactly the zero columns listed above are left, so the unmapped group added nothing under
    // any name.
    EXPECT_EQ(c.size(), 14);

    // a later group overwrites an earlier one; the code of ICMS40 is read under its bare name
    c = NfeTaxMapping::map(fields({{"ICMSSN500_orig", "1"},
                                   {"ICMSSN500_CSOSN", "500"},
                                   {"ICMSSN500_vBCSTRet", "3"},
                                   {"ICMS40_orig", "2"},
                                   {"ICMS40_CST", "41"},
                                   {"motDesICMS", "9"},
                                   {"ICMS40_vICMS", "1.10"},
                                   {"ICMS70_orig", "3"},
                                   {"ICMS70_CST", "70"},
                                   {"ICMS70_pRedBCST", "10"}}),
                           fakeKey, "item 1");
    EXPECT_EQ(last(c, "CH_ORIGEM_MERCADORIA").toInt(), 103);
    EXPECT_EQ(last(c, "CHSITUACAO_TRIB").toInt(), 270);
    // ICMS70 does not write this column, nor the N26 one below, so the values of the earlier
    // groups survive. Overwriting works column by column, not by clearing the line.
    EXPECT_EQ(last(c, "N28_MOTDESICMS").toInt(), 9);
    EXPECT_EQ(str(money(last(c, "N26_VBCSTRET"))), "3,00");
    EXPECT_EQ(last(c, "N13_MODBC").toInt(), 999); // ICMS70's empty code
    EXPECT_EQ(last(c, "N18_MODBCST").toInt(), 999);
    EXPECT_EQ(str(money(last(c, "N20_PREDBCST"))), "10,00");
    EXPECT_EQ(str(money(last(c, "VL_ICMS"))), "0,00"); // ICMS70 wrote its empty value over ICMS40's

    // a value that does not convert names its field and item
    try {
        // The broken value sits in a single field of an otherwise usable group. The mapping throws
        // rather than returning the columns it had converted so far.
        NfeTaxMapping::map(fields({{"COFINSQtde_CST", "03"}, {"COFINSQtde_qBCProd", "1,2,3"}}), fakeKey,
                           "item 7");
        ADD_FAILURE() << "converted";
    } catch (const NfeXmlError& e) {
        EXPECT_TRUE(e.text().contains("COFINSQtde_qBCProd (item 7)")) << str(e.text());
    }
}

// Pins which columns belong to which group, in both directions: a missing column and an extra one
// both fail.
TEST(NfeXmlReaderTest, EachIcmsGroupWritesTheColumnsOfItsOwnFields) {
    // Every ICMS field of the item with a value of its own: a group takes only those of its row.
    const struct {
        // The amounts are all different, 10.01 to 10.13, so a value taken from the wrong field
        // shows up as a wrong number. The three whole numbers are codes, not amounts.
        QString column;
        QString field;
        QString value;
    } sources[] = {{"N13_MODBC", "modBC", "1"},
                   {"N14_PREDBC", "pRedBC", "10.01"},
                   {"VL_BASE_ICMS", "vBC", "10.02"},
                   {"PORC_ICMS", "pICMS", "10.03"},
                   {"VL_ICMS", "vICMS", "10.04"},
                   {"N18_MODBCST", "modBCST", "2"},
                   {"N19_PMVAST", "pMVAST", "10.05"},
                   {"N20_PREDBCST", "pRedBCST", "10.06"},
                   {"N21_VBCST", "vBCST", "10.07"},
                   {"N22_PICMSST", "pICMSST", "10.08"},
                   {"N23_VICMSST", "vICMSST", "10.09"},
                   {"N26_VBCSTRET", "vBCSTRet", "10.10"},
                   {"N27_VICMSSTRET", "vICMSSTRet", "10.11"},
                   {"N28_MOTDESICMS", "motDesICMS", "3"},
                   {"N29_PCREDSN", "pCredSN", "10.12"},
                   {"N30_VCREDICMSSN", "vCredICMSSN", "10.13"}};
    // These lists name the column sets that several groups share, so each row below reads as a sum
    // of them. ICMS10 uses the substitution set without N20_PREDBCST, while ICMS30 uses the full
    // one.
    const QStringList icms = {"N13_MODBC", "VL_BASE_ICMS", "PORC_ICMS", "VL_ICMS"};
    const QStringList reduced = {"N13_MODBC", "N14_PREDBC", "VL_BASE_ICMS", "PORC_ICMS", "VL_ICMS"};
    const QStringList st = {"N18_MODBCST", "N19_PMVAST",  "N20_PREDBCST",
                            "N21_VBCST",   "N22_PICMSST", "N23_VICMSST"};
    const QStringList stWithoutReduction = {"N18_MODBCST", "N19_PMVAST", "N21_VBCST", "N22_PICMSST",
                                            "N23_VICMSST"};
    const QStringList credit = {"N29_PCREDSN", "N30_VCREDICMSSN"};
    const QStringList withheld = {"N26_VBCSTRET", "N27_VICMSSTRET"};
    const struct {
        const char* group;
        const char* situationField;
        const char* situation;
        QStringList columns;
    } cases[] = {
        {"ICMSSN101", "CSOSN", "101", credit},
        {"ICMSSN102", "CSOSN", "102", {}},
        {"ICMSSN201", "CSOSN", "201", st + credit},
        {"ICMSSN202", "CSOSN", "202", st},
        {"ICMSSN500", "CSOSN", "500", withheld},
        {"ICMSSN900", "CSOSN", "900", reduced + st + credit},
        {"ICMS00", "CST", "00", icms},
        {"ICMS10", "CST", "10", icms + stWithoutReduction},
        {"ICMS20", "CST", "20", reduced},
        {"ICMS30", "CST", "30", st},
        {"ICMS40", "CST", "41", {"N28_MOTDESICMS", "VL_ICMS"}},
        {"ICMS51", "CST", "51", reduced},
        {"ICMS60", "CST", "60", withheld},
        {"ICMS70", "CST", "70", reduced + st},
        {"ICMSPart", "CST", "90", reduced + st},
    };
    // Counts on across the cases and is taken modulo 8, which keeps the origin a digit from 0 to
    // 7. The first case expects 101, the eighth 100 and the last 107.
    int origin = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const QString prefix = QString(c.group) + "_";
        NfeFields item;
        item.set(prefix + "orig", QString::number(++origin % 8));
        item.set(prefix + c.situationField, c.situation);
        // The item gets all the source fields under the group's prefix, even those the group does
        // not use, so that a column too many can show. motDesICMS goes in without prefix for each
        // group, yet only ICMS40 may write it.
        for (const auto& f : sources)
            item.set(f.field == "motDesICMS" ? f.field : prefix + f.field, f.value);
        const NfeColumns mapped = NfeTaxMapping::map(item, fakeKey, "item 1");

        EXPECT_EQ(last(mapped, "CH_ORIGEM_MERCADORIA").toInt(), 100 + origin % 8);
        // CSOSN and CST codes go through the same lookup: "101" gives 301 and "41" gives 241.
        EXPECT_EQ(last(mapped, "CHSITUACAO_TRIB").toInt(), 200 + QString(c.situation).toInt());
        QStringList icmsWritten;
        for (const auto& f : sources) {
            if (!written(mapped, f.column)) continue;
            icmsWritten << f.column;
            const QVariant v = last(mapped, f.column);
            // The decimal point marks an amount, stored as money and printed with a comma: 10.04
            // is compared as "10,04". Values without one are codes and compared as integers.
            if (f.value.contains('.'))
                EXPECT_EQ(money(v), QString(f.value).replace('.', ',')) << str(f.column);
            else
                EXPECT_EQ(v.toInt(), f.value.toInt()) << str(f.column);
        }
        QStringList expected = c.columns;
        // Sorted on both sides because the found columns follow the order of the sources table and
        // the expected ones that of the group lists.
        std::sort(expected.begin(), expected.end());
        std::sort(icmsWritten.begin(), icmsWritten.end());
        EXPECT_EQ(icmsWritten, expected);
        // Origin, situation, the group's columns and the 14 of substitution and import tax.
        EXPECT_EQ(mapped.size(), c.columns.size() + 16);
    }
}

// These functions take the text of a note and return what is stored, with a fallback value instead
// of an exception where the text is unusable.
TEST(NfeXmlReaderTest, SupplierPhoneCnpjChapterAndBarcodeRules) {
    // A leading zero is dropped before the digits are counted. Ten digits split 4-4 after the area
    // code and eleven split 5-4, so "04733334444" and "47999998888" differ though both have eleven
    // characters. Eight digits have no area code and stay as they are.
    const struct {
        const char* fone;
        const char* stored;
    } phones[] = {{"04733334444", "(47) 3333-4444"},  {"4733334444", "(47) 3333-4444"},
                  {"47999998888", "(47) 99999-8888"}, {"(47) 3333-4444", "(47) 3333-4444"},
                  {"33334444", "33334444"},           {"", ""}};
    for (const auto& p : phones)
        EXPECT_EQ(str(NfeXmlImport::Formata_Fone(p.fone)), p.stored) << p.fone;
    EXPECT_EQ(NfeXmlImport::Formata_CNPJ("47382915000172"), QString("47.382.915/0001-72"));
    // The chapter is the first two digits when they lie between 1 and 97. Zero, 98, 99, letters
    // and an empty code fall back to chapter 1.
    const struct {
        const char* ncm;
        int chapter;
    } chapters[] = {{"00000000", 1}, {"01012100", 1}, {"84212300", 84}, {"97011000", 97},
                    {"98010000", 1}, {"99999999", 1}, {"AB123456", 1},  {"", 1}};
    for (const auto& c : chapters)
        EXPECT_EQ(NfeXmlImport::Capitulo_NCM(c.ncm), c.chapter) << c.ncm;
    // Refused are blank text, the words for "no barcode" in either case, and a code of fifteen
    // digits.
    for (const char* none : {"", "  ", "SEM GTIN", "sem gtin", "123456789012345"})
        EXPECT_FALSE(NfeXmlImport::Codigo_Barras_Valido(none)) << none;
    EXPECT_TRUE(NfeXmlImport::Codigo_Barras_Valido("7890001112221"));
    // Only the unaccented letters are raised: á and ç keep their lower case, unlike with
    // QString::toUpper().
    EXPECT_EQ(NfeXmlImport::Maiusculas("junta do cárter ç"), QString("JUNTA DO CáRTER ç"));
    // dEmi is used when it has text, otherwise the date part of dhEmi. An impossible day such as
    // 30 February gives an invalid date, which compares equal to QDate().
    const struct {
        const char* dEmi;
        const char* dhEmi;
        QDate date;
    } dates[] = {{"2024-05-18", "", QDate(2024, 5, 18)},
                 {"", "2024-06-02T14:30:00-03:00", QDate(2024, 6, 2)},
                 {"2024-02-30", "", QDate()},
                 {"", "", QDate()}};
    // Both fields are set in each case, one or both of them to empty text, so the choice has to
    // look at the content and not just at whether the field exists.
    for (const auto& d : dates)
        EXPECT_EQ(NfeXmlImport::Data_Emissao(fields({{"dEmi", d.dEmi}, {"dhEmi", d.dhEmi}})), d.date)
            << d.dEmi << d.dhEmi;
}
