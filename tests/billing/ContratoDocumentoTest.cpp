/*
 * Checks how a factoring contract becomes an ODT document: the tag values computed from the
 * contract and its parties, the choice of template, and the filled file. The fixture puts the
 * parties in the database and keeps a contract in memory; a test writes small templates that carry
 * each tag next to its own name, generates the document and reads the values back from its XML.
 * The list of tag names is shared by the templates and the expectations, so its order and content
 * must match what the code under test produces. The clock is fixed while a test runs.
 */
#include "ContratoDocumento.h"
#include "ContratoValores.h"
#include "FaFactoringFixture.h"
#include "OdtDocument.h"

#include "Clock.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Suffixes of the tags of one party, joined to a prefix such as CONTRATADA_ to give
// CONTRATADA_NOME. Their order counts, because the produced tags are compared with them as a list.
const QStringList kCtEmpresa{"NOME", "CNPJ", "INSEST", "END",    "BAIRRO", "CIDADE",
                             "CEP",  "FONE", "FAX",    "FUNDAC", "PROF"};
const QStringList kCtRepresentante{"NOME", "CPF",  "RG",       "END",      "BAIRRO", "CIDADE",
                                   "CEP",  "FONE", "ESTCIVIL", "DATANASC", "PROF",   "NACIO"};
// Built from the list above, so it has to stay below it: constants of one source file are
// initialised from top to bottom. A guarantor has the 12 suffixes of a representative plus three
// for the spouse, 15 in all.
const QStringList kCtFiador = kCtRepresentante + QStringList{"CON_NOME", "CON_RG", "CON_CPF"};

// Every tag of the contract document in the order it is filled.
QStringList ctTagNames() {
    // The order mixes parties and single tags: DATA_CONTRATO stands between the contracted company
    // and its representative. With 11 company, 12 representative and 15 guarantor suffixes the
    // list comes to 135 names. A new tag has to be added here at the place where it is filled.
    QStringList names;
    auto add = [&](const QString& prefix, const QStringList& suffixes) {
        for (const QString& s : suffixes)
            names << prefix + s;
    };
    add("CONTRATADA_", kCtEmpresa);
    names << "DATA_CONTRATO";
    add("COMPREP1_", kCtRepresentante);
    add("CONTRATANTE_", kCtEmpresa);
    for (int i = 1; i <= 5; ++i)
        add(QString("VENDREP%1_").arg(i), kCtRepresentante);
    add("FIADOR1_", kCtFiador);
    add("FIADOR2_", kCtFiador);
    names << "NUM_CONTRATO"
          << "PRAZO_NOTIFICACAO_HORAS"
          << "MULTA_DEVOLUCAO"
          << "JUROS_MORATORIOS"
          << "PRAZO_RECOMPRATITULOS_HORAS"
          << "TX_ADVALOREM_INFERIOR"
          << "TX_ADVALOREM_SUPERIOR"
          << "VL_CONTRATO"
          << "DATA_VALIDADE"
          << "TEMPO_CONTRATO";
    return names;
}

// Leaves the document open inside office:text; writeTemplate adds the paragraphs and the closing
// tags.
const QString kCtContentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>";
// A page style with one footer paragraph that holds a tag, so a test can see that tags outside the
// main content are filled too. The angle brackets are escaped, as they must be in XML text.
const QString kCtStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"><office:automatic-styles>"
    "<style:page-layout style:name=\"pm1\"><style:footer-style><style:header-footer-properties "
    "fo:min-height=\"0.5cm\"/></style:footer-style></style:page-layout></office:automatic-styles>"
    "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\">"
    "<style:footer><text:p>&lt;CONTRATADA_NOME&gt;</text:p></style:footer></style:master-page>"
    "</office:master-styles></office:document-styles>";

// The text of each paragraph, in order.
QStringList ctParagraphs(const QByteArray& xml, bool* parsed = nullptr) {
    // Text is gathered while depth is above zero, so the pieces of a paragraph split into spans
    // come out joined. A paragraph nested in another adds its text to the outer one rather than
    // making an entry of its own. Entities arrive decoded: &amp;lt; in the file is < in the
    // result.
    QStringList out;
    QXmlStreamReader reader(xml);
    QString current;
    int depth = 0;
    // atEnd also turns true on a parse error, so the loop ends on broken XML. The paragraphs
    // completed before the error are still returned, and only the parsed flag tells the two cases
    // apart.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.qualifiedName() == u"text:p") {
            if (depth++ == 0) current.clear();
        } else if (reader.isEndElement() && reader.qualifiedName() == u"text:p") {
            if (--depth == 0) out << current;
        } else if (reader.isCharacters() && depth > 0) {
            current += reader.text();
        }
    }
    if (parsed) *parsed = !reader.hasError();
    return out;
}

} // namespace

class CtContratoTest : public FaFactoringTest {
protected:
    // Prepares contacts 2 to 7, points the configuration at 2 and 3, and fills the contract the
    // tests start from. That contract is an object in memory with code 12 and is not inserted as a
    // row.
    void SetUp() override {
        FaFactoringTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        // FONE2 feeds the fax tag, and the three birth numbers feed the founding date.
        contact(2, "FOMENTO & CIA",
                "CGC = '11.222.333/0001-81', INSCEST = '123.456', ENDERECO = 'RUA A, 1', "
                "BAIRRO = 'CENTRO', CIDADE = 'CURITIBA', ESTADO = 'PR', CEP = '80000-000', "
                "FONE1 = '(41) 3333-0000', FONE2 = '(41) 3333-0001', DIA_NASC = 5, MES_NASC = 3, "
                "ANO_NASC = 1990, PROFISSAO = 'FOMENTO'");
        contact(3, "JOAO REPRESENTANTE",
                "CPF = '111.444.777-35', RG = '12.345', ESTADOCIVIL = 'CASADO', "
                "NACIONALIDADE = 'BRASILEIRA', DIA_NASC = 7, MES_NASC = 11, ANO_NASC = 1970");
        // The ampersand and angle brackets are here to go through XML escaping; a name written raw
        // would break the document or look like a tag.
        contact(4, "SILVA & FILHOS <LTDA>", "CIDADE = 'LONDRINA', ESTADO = 'PR'");
        contact(5, "MARIA \"SOCIA\"", "CPF = '222'");
        contact(6, "PEDRO SOCIO", "CPF = '333'");
        contact(7, "ANA FIADORA", "NOME_CONJUGE = 'CARLOS', RG_CONJUGE = '9.876', CPF_CONJUGE = '444'");
        // The contracted company and its representative come from this configuration row, while
        // the other parties are named by the contract itself.
        exec("UPDATE TBL_CONFIG_FAC SET CHCONTRATADA = 2, CHCONTRATADA_REP1 = 3 WHERE CODIGO = 1");
        contrato.codigo = 12;
        contrato.dtCadastro = QDate(2026, 12, 10);
        contrato.dtValidade = QDate(2027, 12, 10);
        contrato.chContratante = 4;
        contrato.chRepresentantes = {5, 6, 0, 0, 0};
        // Two representatives without a gap lead to the second template. Places left at 0 stand
        // for an empty party.
        contrato.chFiador1 = 7;
        contrato.prazoNotificacaoHoras = 48;
        contrato.multaDevolucao = db::Money::fromInt(2);
        contrato.jurosMoratorios = *db::Money::fromStoredText("1.5");
        contrato.prazoRecompraTitulosHoras = 24;
        contrato.txAdvaloremInferior = db::Money::fromInt(1);
        contrato.txAdvaloremSuperior = *db::Money::fromStoredText("2.25");
        contrato.vlContrato = db::Money::fromInt(50000);
        // The templates are saved in this folder, so it is created before a test writes to it.
        QDir().mkpath(ContratoDocumento::pasta());
    }
    void TearDown() override {
        // The fixed time is set through a static call and would outlive the test, so it is put
        // back here.
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }

    // Inserts the fixed columns, then sets the rest from extra, a ready list of SQL assignments.
    // The name goes between single quotes as it is, so it may not contain one, and extra must
    // bring its own quotes.
    void contact(int codigo, const QString& nome, const QString& extra) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                     "VALUES (%1, '%2', 'X', 1, 'F')")
                 .arg(codigo)
                 .arg(nome));
        exec(QString("UPDATE TBL_CLIENTE SET %1 WHERE CODIGO = %2").arg(extra).arg(codigo));
    }

    // A template naming itself in its first paragraph, with every tag once, a tag split over three runs
    // and a tag used twice.
    void writeTemplate(const QString& name) {
        QString body = "<text:p>MODELO " + name + "</text:p>";
        // Each paragraph looks like [NUM_CONTRATO]=<NUM_CONTRATO>. The label in square brackets is
        // left alone by the filling, so the output tells which value belongs to which tag.
        for (const QString& tag : ctTagNames())
            body += "<text:p>[" + tag + "]=&lt;" + tag + "&gt;</text:p>";
        // The tag is cut into CONTRA, TANTE_ and NOME, with the middle part in a span, the way a
        // word processor may store text that reads as one word.
        body +=
            "<text:p>SPLIT=&lt;CONTRA<text:span text:style-name=\"T1\">TANTE_</text:span>NOME&gt;</text:p>";
        body += "<text:p>TWICE=&lt;NUM_CONTRATO&gt;/&lt;NUM_CONTRATO&gt;</text:p>";
        OdtDocument doc;
        // Set before the other entries because the OpenDocument packaging expects mimetype as the
        // first one; the generated file is checked for the same.
        doc.setEntry("mimetype", "application/vnd.oasis.opendocument.text");
        doc.setEntry(
            "content.xml",
            (kCtContentHead + body + "</office:text></office:body></office:document-content>").toUtf8());
        doc.setEntry("styles.xml", kCtStyles.toUtf8());
        doc.setEntry("META-INF/manifest.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
                     "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>");
        ASSERT_TRUE(doc.save(ContratoDocumento::pasta() + "/" + name));
    }
    void writeAllTemplates() {
        writeTemplate("contrato_factoring.odt");
        for (int i = 2; i <= 5; ++i)
            writeTemplate(QString("contrato_factoring%1.odt").arg(i));
    }
    // The name carries the fixture's contract code, 12. A test that generates from another code
    // has to build its own path.
    QString output() const { return ContratoDocumento::pasta() + "/contrato_12.odt"; }

    // The paragraphs of the output's content, "[TAG]=value" read into a map.
    QHash<QString, QString> outputValues(QStringList* paragraphs = nullptr) {
        // EXPECT is used instead of ASSERT because the function returns a value, and ASSERT works
        // only in functions returning void. After a failed load the result is therefore simply
        // empty.
        OdtDocument doc;
        EXPECT_TRUE(doc.load(output()));
        bool parsed = false;
        const QStringList list = ctParagraphs(doc.entry("content.xml"), &parsed);
        EXPECT_TRUE(parsed);
        QHash<QString, QString> values;
        // For "[NUM_CONTRATO]=12" the closing bracket is at 13, so 12 characters from position 1
        // give the tag and the text from position 15 gives "12". The MODELO, SPLIT and TWICE
        // paragraphs do not start with a bracket; they are reached through the paragraphs
        // argument.
        for (const QString& p : list)
            if (p.startsWith('[')) values.insert(p.mid(1, p.indexOf(']') - 1), p.mid(p.indexOf("]=") + 2));
        if (paragraphs) *paragraphs = list;
        return values;
    }

    ContratoDados contrato;
};

// The number of representatives picks the template, provided they fill the places from the first
// on. A gap, as in 5, 0, 7, or an empty first place gives no template. Which contact stands in a
// place does not matter here.
TEST_F(CtContratoTest, TemplateFollowsTheRepresentativesFilledInOrder) {
    const struct {
        std::array<int, 5> reps;
        const char* modelo;
    } cases[] = {
        {{5, 0, 0, 0, 0}, "contrato_factoring.odt"},
        {{5, 6, 0, 0, 0}, "contrato_factoring2.odt"},
        {{5, 6, 7, 0, 0}, "contrato_factoring3.odt"},
        {{5, 6, 7, 3, 0}, "contrato_factoring4.odt"},
        {{5, 6, 7, 3, 2}, "contrato_factoring5.odt"},
        {{5, 0, 7, 0, 0}, ""},
        {{0, 6, 0, 0, 0}, ""},
        {{0, 0, 0, 0, 0}, ""},
        {{5, 6, 7, 0, 2}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContratoDocumento::modelo(c.reps), QString(c.modelo)) << c.modelo;
    EXPECT_EQ(ContratoDocumento::pasta(), copy.folder() + "/VELKORA/contratos");
}

TEST_F(CtContratoTest, TagsComeInTheirOrderWithThePartiesAndTheContractValues) {
    // The tags come as an ordered list of pairs. The loop splits them into names, to check the
    // order, and a map, to look up single values.
    const odt::TagValues tags = ContratoValores(Modulo->Conect).tags(contrato, QDate(2026, 12, 10));
    QStringList names;
    QHash<QString, QString> v;
    for (const auto& [tag, value] : tags) {
        names << tag;
        v.insert(tag, value);
    }
    EXPECT_EQ(names, ctTagNames());
    // A selection of values that shows the formats. A city is joined to its state with " - ",
    // dates of persons have no leading zeros (day 5, month 3, year 1990 give 5/3/1990), and
    // percentages take two decimals and a comma. Hours, the fine, the interest and the contract
    // amount are followed by their words in brackets, whereas the ad valorem rates stand alone.
    const QList<QPair<const char*, QString>> expected{
        {"CONTRATADA_NOME", "FOMENTO & CIA"},
        {"CONTRATADA_CNPJ", "11.222.333/0001-81"},
        {"CONTRATADA_INSEST", "123.456"},
        {"CONTRATADA_END", "RUA A, 1"},
        {"CONTRATADA_CIDADE", "CURITIBA - PR"},
        {"CONTRATADA_FAX", "(41) 3333-0001"},
        {"CONTRATADA_FUNDAC", "5/3/1990"},
        {"CONTRATADA_PROF", "FOMENTO"},
        {"DATA_CONTRATO", QString::fromUtf8("CURITIBA, quinta-feira, 10 de dezembro de 2026")},
        {"COMPREP1_NOME", "JOAO REPRESENTANTE"},
        {"COMPREP1_CPF", "111.444.777-35"},
        {"COMPREP1_ESTCIVIL", "CASADO"},
        {"COMPREP1_DATANASC", "7/11/1970"},
        {"COMPREP1_NACIO", "BRASILEIRA"},
        {"CONTRATANTE_NOME", "SILVA & FILHOS <LTDA>"},
        {"CONTRATANTE_CIDADE", "LONDRINA - PR"},
        {"CONTRATANTE_FUNDAC", "//"},
        {"VENDREP1_NOME", "MARIA \"SOCIA\""},
        {"VENDREP2_CPF", "333"},
        // An empty party: empty texts, the date "//" and the city " - ".
        {"VENDREP3_NOME", ""},
        {"VENDREP3_DATANASC", "//"},
        {"VENDREP3_CIDADE", " - "},
        {"FIADOR1_NOME", "ANA FIADORA"},
        {"FIADOR1_CON_NOME", "CARLOS"},
        {"FIADOR1_CON_RG", "9.876"},
        {"FIADOR1_CON_CPF", "444"},
        {"FIADOR2_CON_NOME", ""},
        {"NUM_CONTRATO", "12"},
        {"PRAZO_NOTIFICACAO_HORAS", "48 (Quarenta e Oito) horas"},
        {"MULTA_DEVOLUCAO", "2,00% (Dois por cento)"},
        {"PRAZO_RECOMPRATITULOS_HORAS", "24 (Vinte e Quatro) horas"},
        {"TX_ADVALOREM_INFERIOR", "1,00%"},
        {"TX_ADVALOREM_SUPERIOR", "2,25%"},
        {"VL_CONTRATO", "R$ 50000,00 (Cinquenta Mil Reais)"},
        {"DATA_VALIDADE", "10/12/2027"},
        {"TEMPO_CONTRATO", "1"},
    };
    for (const auto& [tag, value] : expected)
        EXPECT_EQ(v.value(tag), value) << tag;
    // Checked only at both ends, which leaves the wording of the fraction in 1.5 open.
    EXPECT_TRUE(v.value("JUROS_MORATORIOS").startsWith("1,50% ("))
        << v.value("JUROS_MORATORIOS").toStdString();
    EXPECT_TRUE(v.value("JUROS_MORATORIOS").endsWith(" por cento)"));
}

TEST_F(CtContratoTest, WholeYearsOfTheContractAndAmountsPastTheWords) {
    // A year counts once its anniversary is reached. From 10/12/2026 to 1/1/2029 two anniversaries
    // have passed and the third has not, so the result is 2; one day short of the first gives 0. A
    // validity before the start, or no date at all, also gives 0 instead of a negative number.
    const struct {
        QDate cadastro, validade;
        int anos;
    } cases[] = {
        {{2026, 12, 10}, {2027, 12, 10}, 1},
        {{2026, 12, 10}, {2027, 12, 9}, 0},
        {{2026, 12, 10}, {2029, 1, 1}, 2},
        {{2026, 12, 10}, {2025, 12, 10}, 0},
        {{2026, 12, 10}, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContratoValores::tempoContrato(c.cadastro, c.validade), c.anos)
            << c.validade.toString().toStdString();

    // A million has no words: core's notice, and the amount stands with empty words.
    QStringList notices;
    // The handler writes into the local list by reference, so it may not stay installed after this
    // test ends.
    auto previous = setRoutineNoticeHandler([&](const QString& text, RoutineNotice) { notices << text; });
    contrato.vlContrato = db::Money::fromInt(1000000);
    QString valor;
    for (const auto& [tag, value] : ContratoValores(Modulo->Conect).tags(contrato, QDate(2026, 12, 10)))
        if (tag == "VL_CONTRATO") valor = value;
    // Restored before the assertions: a failing ASSERT returns at once and would leave a handler
    // pointing at a list that no longer exists.
    setRoutineNoticeHandler(previous);
    EXPECT_EQ(valor, "R$ 1000000,00 ()");
    // The size is asserted before the first notice is read, and it also shows that the amount is
    // reported once and not twice.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QString::fromUtf8("O valor está fora do intervalo permitido.")));
}

// Runs the whole path with all five templates in place, then reads the result three ways: the
// filled content, the footer in the styles, and the archive itself.
TEST_F(CtContratoTest, GeneratesTheDocumentFromTheSecondTemplateAndOpensIt) {
    writeAllTemplates();
    const QString made = ContratoDocumento(Modulo->Conect).gerar(contrato);
    EXPECT_EQ(made, output());
    ASSERT_TRUE(QFileInfo(output()).isFile());
    EXPECT_EQ(os.openedDocuments(), QStringList{output()});

    QStringList paragraphs;
    const QHash<QString, QString> v = outputValues(&paragraphs);
    EXPECT_EQ(paragraphs.value(0), "MODELO contrato_factoring2.odt");
    // Every tag was replaced with its value; the ones of an empty party with empty texts.
    const odt::TagValues tags = ContratoValores(Modulo->Conect).tags(contrato, QDate(2026, 12, 10));
    // Equal sizes make sure the loop below covers the whole list of names and does not pass on a
    // shorter one.
    ASSERT_EQ(tags.size(), ctTagNames().size());
    // The fallback "(ausente)" tells a paragraph missing from the output apart from one whose
    // value is empty, as with the tags of an empty party.
    for (const auto& [tag, value] : tags)
        EXPECT_EQ(v.value(tag, "(ausente)"), value) << tag.toStdString();
    EXPECT_EQ(v.value("CONTRATANTE_NOME"), "SILVA & FILHOS <LTDA>");
    EXPECT_EQ(v.value("VENDREP3_NOME"), "");
    EXPECT_EQ(v.value("VENDREP3_CIDADE"), " - ");
    // The tag cut over three runs is replaced as a whole, and the special characters read back as
    // typed, so they were escaped on writing.
    EXPECT_TRUE(paragraphs.contains("SPLIT=SILVA & FILHOS <LTDA>"));
    EXPECT_TRUE(paragraphs.contains("TWICE=12/12"));

    OdtDocument doc;
    ASSERT_TRUE(doc.load(output()));
    EXPECT_EQ(doc.entryNames().value(0), "mimetype");
    bool parsed = false;
    // The template's footer had one paragraph and the output has two: a line with the contract's
    // number, client and validity is put in front of it.
    const QStringList footer = ctParagraphs(doc.entry("styles.xml"), &parsed);
    EXPECT_TRUE(parsed);
    // The footer line first, then the footer's own text with its tag filled.
    EXPECT_EQ(footer,
              QStringList({QString::fromUtf8("CONTRATO DE FOMENTO MERCANTIL Nº 12 - SILVA & FILHOS <LTDA> - "
                                             "Válido até 10/12/2027"),
                           "FOMENTO & CIA"}));
    // An outside program tests the archive, so the check does not lean on OdtDocument reading its
    // own output. If unzip cannot be started, the wait below fails the test.
    QProcess unzip;
    unzip.start("unzip", {"-tq", output()});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0);
}

TEST_F(CtContratoTest, GeneratingAgainReplacesTheEarlierDocument) {
    writeAllTemplates();
    {
        // The inner block closes the file before the document is generated over it. Its content is
        // not a ZIP archive, so it could not be loaded as a document if it were left in place.
        QFile earlier(output());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("editado à mão");
    }
    ASSERT_EQ(ContratoDocumento(Modulo->Conect).gerar(contrato), output());
    // Both changes show in the second output: one representative selects the first template, and a
    // validity one day short of a year turns TEMPO_CONTRATO from 1 to 0.
    contrato.chRepresentantes = {5, 0, 0, 0, 0};
    contrato.dtValidade = QDate(2027, 12, 9);
    ASSERT_EQ(ContratoDocumento(Modulo->Conect).gerar(contrato), output());
    QStringList paragraphs;
    const QHash<QString, QString> v = outputValues(&paragraphs);
    EXPECT_EQ(paragraphs.value(0), "MODELO contrato_factoring.odt");
    EXPECT_EQ(v.value("TEMPO_CONTRATO"), "0");
    EXPECT_EQ(v.value("VENDREP2_NOME"), "");
    // Each generation opens the document, so the same path is recorded twice.
    EXPECT_EQ(os.openedDocuments(), QStringList({output(), output()}));
}

TEST_F(CtContratoTest, RefusesWithoutCodeTemplateOrTemplateFile) {
    // Only the first template exists. The case with three representatives therefore gets as far as
    // choosing a file and is refused because that file is not there.
    writeTemplate("contrato_factoring.odt");
    const struct {
        int codigo;
        std::array<int, 5> reps;
        QString message;
    } cases[] = {
        {0, {5, 0, 0, 0, 0}, ContratoDocumento::kMsgSemCodigo},
        {12, {5, 0, 7, 0, 0}, ContratoDocumento::kMsgSemModelo},
        {12, {0, 6, 0, 0, 0}, ContratoDocumento::kMsgSemModelo},
        {12,
         {5, 6, 7, 0, 0},
         QString::fromUtf8("Modelo de contrato não encontrado: ") + ContratoDocumento::pasta() +
             "/contrato_factoring3.odt!"},
    };
    for (const auto& c : cases) {
        contrato.codigo = c.codigo;
        contrato.chRepresentantes = c.reps;
        prompter.expect(c.message);
        EXPECT_EQ(ContratoDocumento(Modulo->Conect).gerar(contrato), QString());
        EXPECT_EQ(prompter.pending(), 0) << c.message.toStdString();
    }
    // Checked after the loop for all the cases together: the folder still holds just the template,
    // so no refusal left a partial document, and nothing was opened.
    EXPECT_EQ(QDir(ContratoDocumento::pasta()).entryList(QDir::Files), QStringList{"contrato_factoring.odt"});
    EXPECT_TRUE(os.openedDocuments().isEmpty());
}

TEST_F(CtContratoTest, TakesTheContractAsItStandsOnTheEditorsRecord) {
    writeAllTemplates();
    // Row 1 is expected to exist already with its dates, terms and rates; this fills in its
    // parties. The second guarantor is set and the first is not.
    exec("UPDATE TBL_CONTRATO_FAC SET CHCONTRATANTE = 4, CHCONTRATANTE_REP1 = 5, CH_FIADOR2 = 7 WHERE CODIGO "
         "= 1");
    db::Transaction t(&Modulo->Conect);
    // The query is declared after the transaction it works in, so it is destroyed before it.
    db::Query registro(&Modulo->Conect, &t);
    registro.setSQL("select * from TBL_CONTRATO_FAC where CODIGO = :cod");
    registro.ParamByName("cod").setAsInteger(1);
    registro.Open();
    // Edit opens the record for changes, and the values set below live in the query's buffer
    // without a post. Reading the contract from the table instead of this query would miss them.
    registro.Edit();
    // Typed on screen, not saved.
    registro.FieldByName("CHCONTRATANTE_REP2").setAsInteger(6);
    registro.FieldByName("VL_CONTRATO").setAsMoney(*db::Money::fromStoredText("1234.5"));
    const ContratoDados dados = ContratoDados::doRegistro(registro);
    EXPECT_EQ(dados.codigo, 1);
    EXPECT_EQ(dados.dtCadastro, QDate(2026, 1, 5));
    EXPECT_EQ(dados.dtValidade, QDate(2027, 1, 5));
    // The 5 was stored by the update above and the 6 exists only in the buffer, so both sources
    // are seen in one contract.
    EXPECT_EQ(dados.chRepresentantes, (std::array<int, 5>{5, 6, 0, 0, 0}));
    EXPECT_EQ(dados.chFiador1, 0);
    EXPECT_EQ(dados.chFiador2, 7);
    EXPECT_EQ(dados.prazoNotificacaoHoras, 48);
    EXPECT_EQ(dados.multaDevolucao, db::Money::fromInt(2));
    EXPECT_EQ(dados.txAdvaloremSuperior, db::Money::fromInt(2));

    ASSERT_EQ(ContratoDocumento(Modulo->Conect).gerar(dados), ContratoDocumento::pasta() + "/contrato_1.odt");
    OdtDocument doc;
    ASSERT_TRUE(doc.load(ContratoDocumento::pasta() + "/contrato_1.odt"));
    const QStringList paragraphs = ctParagraphs(doc.entry("content.xml"));
    // The unsaved second representative already decides the template: the stored row alone, with
    // one, would have led to the first.
    EXPECT_EQ(paragraphs.value(0), "MODELO contrato_factoring2.odt");
    EXPECT_TRUE(paragraphs.contains(
        QString::fromUtf8("[VL_CONTRATO]=R$ 1234,50 (Um Mil Duzentos e Trinta e Quatro Reais e "
                          "Cinquenta Centavos)")))
        << paragraphs.join("\n").toStdString();
    // The guarantors are filled independently: an empty first one does not move the second into
    // its place.
    EXPECT_TRUE(paragraphs.contains("[FIADOR2_NOME]=ANA FIADORA"));
    EXPECT_TRUE(paragraphs.contains("[FIADOR1_NOME]="));
    // Drops the edit, so the contract is printed from values that are not stored.
    t.Rollback();
}
