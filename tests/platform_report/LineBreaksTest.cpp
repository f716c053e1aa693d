#include "DataField.h"
#include "Label.h"
#include "LayoutUnits.h"
#include "MemoryDataSource.h"
#include "PageList.h"
#include "Report.h"
#include "ReportExport.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace report;

namespace {

const QString kPrimeira = QStringLiteral("NAO RECEBER APOS 30 DIAS");
const QString kSegunda = QStringLiteral("PROTESTAR APOS 5 DIAS UTEIS");

struct LbQuebra {
    const char* nome;
    QString quebra;
};

const LbQuebra kQuebras[] = {
    {"CR LF", QStringLiteral("\r\n")}, {"CR", QStringLiteral("\r")}, {"LF", QStringLiteral("\n")}};

} // namespace

// Texts typed on Windows, joined by a program with a bare carriage return or typed here break their lines
// alike: laid out, in a stretching memo and a fixed caption of a generated page, and in the PDF.
TEST(LineBreaksTest, CrLfCrAndLfEachStartALineWhereverTheTextIsPrinted) {
    const QFont arial(QStringLiteral("Arial"), 8);
    for (const LbQuebra& q : kQuebras) {
        SCOPED_TRACE(q.nome);
        const QString texto = kPrimeira + q.quebra + kSegunda;

        for (const int flags : {0, int(Qt::TextWordWrap)}) {
            const auto linhas = units::layOutLines(texto, arial, 150, flags);
            ASSERT_EQ(linhas.size(), 2u);
            EXPECT_EQ(linhas[0].text, kPrimeira);
            EXPECT_EQ(linhas[1].text, kSegunda);
        }
        // Two breaks in a row leave one empty line between.
        EXPECT_EQ(units::layOutLines(kPrimeira + q.quebra + q.quebra + kSegunda, arial, 150, 0).size(), 3u);

        MemoryDataSource dados(QStringList{QStringLiteral("MEMO")});
        dados.addRow(QVariantList{texto});
        Report relatorio;
        relatorio.setDataSource(&dados);
        Band& detalhe = relatorio.addBand(BandKind::Detail, 6);
        auto& memo = detalhe.add<DataField>(QRectF(0, 0, 150, 4), QStringLiteral("MEMO"));
        memo.setFont(arial);
        memo.setWordWrap(true);
        memo.setAutoStretch(true);
        auto& legenda = detalhe.add<Label>(QRectF(0, 20, 150, 10), texto);
        legenda.setFont(arial);
        const auto paginas = relatorio.generate();
        ASSERT_EQ(paginas->pageCount(), 1);
        // The memo grows to its two lines; the caption keeps its box.
        const auto textos = allTexts(*paginas);
        ASSERT_EQ(textos.size(), 2u);
        const qreal duasLinhas = units::heightOf(units::layOutLines(texto, arial, 150, Qt::TextWordWrap));
        EXPECT_GT(duasLinhas, 2 * units::pointsToMm(8));
        EXPECT_NEAR(textos[0].rect.height(), duasLinhas, 0.01);
        EXPECT_NEAR(textos[1].rect.height(), 10, 0.01);

        TempDir dir;
        const QString pdf = dir.file(QStringLiteral("quebras.pdf"));
        exportPdf(*paginas, pdf);
        const QStringList extraido =
            runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                .split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(extraido.filter(kPrimeira).size(), 2) << extraido.join(u'|').toStdString();
        EXPECT_EQ(extraido.filter(kSegunda).size(), 2) << extraido.join(u'|').toStdString();
        EXPECT_TRUE(extraido.filter(QStringLiteral("DIASPROTESTAR")).isEmpty());
        EXPECT_TRUE(extraido.filter(QStringLiteral("DIAS PROTESTAR")).isEmpty());
    }
}

// A phone number wraps whole: at every width that breaks its line near it, the area code never ends a line
// with the number on the next, whatever comes before it; the lines keep the text as given.
TEST(LineBreaksTest, APhoneNumberNeverBreaksAfterItsAreaCode) {
    const QFont fonte(QStringLiteral("Arial"), 8);
    for (const QString& texto : {QStringLiteral("Fone: (41) 3333-4444 / (41) 99999-8888"),
                                 QStringLiteral("RUA DAS PALMEIRAS, 1578 - CENTRO - Fone: (041) 3333-4444"),
                                 QStringLiteral("CONTATO JOSE (11) 98765-4321")}) {
        SCOPED_TRACE(texto.toStdString());
        int quebrou = 0;
        for (qreal largura = 10; largura <= 80; largura += 0.5) {
            const std::vector<units::LaidLine> linhas =
                units::layOutLines(texto, fonte, largura, Qt::AlignLeft | Qt::TextWordWrap);
            QStringList partes;
            for (const units::LaidLine& l : linhas)
                partes << l.text;
            quebrou += linhas.size() > 1;
            for (size_t i = 0; i + 1 < linhas.size(); ++i)
                EXPECT_FALSE(linhas[i].text.trimmed().contains(QRegularExpression("\\(\\d{2,3}\\)$")))
                    << largura << " mm: " << partes.join(" | ").toStdString();
            EXPECT_EQ(partes.join(QString()).remove(' '), QString(texto).remove(' '));
            EXPECT_FALSE(partes.join(QString()).contains(QChar(QChar::Nbsp)));
        }
        EXPECT_GT(quebrou, 10);
    }
}
