/*
 * Lays out and fills the printout of one appointment. The constructor builds the bands once and
 * binds their items by field name to four in-memory sources. Before each print, QrBeforePrint
 * reads the row for Cod_Agenda and copies it into those sources, so the code must be set before
 * printing starts. Rows are added by position, which means the order of values there must match
 * the field lists given in the constructor.
 */
#include "ImpAgendaU.h"

#include "AgendaU.h"
#include "ContactBlock.h"
#include "DataField.h"
#include "ModuloU.h"
#include "SubDetail.h"

using namespace report;

namespace {

// The left join keeps an appointment that has no contact; its C columns then come back null.
const char* const kSelectAgenda =
    "Select A.*,C.NOME, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP, C.FONE1, C.FONE2, C.FONE3, C.CGC, "
    "C.CPF, C.INSCEST, C.TIPOPESSOA\nFROM TBL_AGENDA A\n"
    "LEFT JOIN TBL_CLIENTE C ON (A.CH_COD_CLIENTE = C.Codigo)\nWhere A.COD_AGENDA = :cod";

constexpr qreal kLinha = 5;
constexpr qreal kRotulo = 45;
// 190 - 45 - 2 = 143, so a value starts 2 units after its label and ends at the right edge of the
// 190-wide band.
constexpr qreal kValor = 190 - kRotulo - 2;

QFont arial(int points, bool bold = false) {
    return QFont(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
}

// A value without a date prints as blank text.
QString momento(const QVariant& v) {
    return Sem_Data(v) ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// A label and its value on one line of a band.
void line(Band& band, qreal top, const QString& label, const QString& fieldName) {
    band.add<Label>(QRectF(0, top, kRotulo, kLinha), label).setFont(arial(9, true));
    auto& v = band.add<DataField>(QRectF(kRotulo + 2, top, kValor, kLinha), fieldName);
    v.setFont(arial(9));
    v.setName(fieldName);
}

// A section: its caption, then its text over as many lines as it takes.
void memoSection(Report& report, MemoryDataSource* source, const QString& caption) {
    SubDetail& s = report.addSubDetail(source, kLinha + 1);
    Band& h = s.setHeader(kLinha + 2);
    h.add<Label>(QRectF(0, 1, 190, kLinha), caption).setFont(arial(10, true));
    auto& text = s.band().add<DataField>(QRectF(0, 0, 190, kLinha), QStringLiteral("TEXTO"));
    text.setFont(arial(9));
    text.setWordWrap(true);
    // Together with word wrap, this lets the item grow from its starting height of one line to fit
    // the whole text.
    text.setAutoStretch(true);
    // Keeps the section on paper even when its source holds no row, as happens when the
    // appointment is not found.
    s.setPrintIfEmpty(true);
}

} // namespace

// Without Modulo the query gets a null connection, so the form can still be constructed. Each name
// list fixes the column order that addRow has to follow.
TFImpAgenda::TFImpAgenda(QWidget* parent)
    : TFImpModelo(parent), qryAgenda(Modulo ? &Modulo->Conect : nullptr, &ibtPrincipal),
      dsAgenda(
          {"REALIZADO", "ALARME", "DT_INICIO", "DT_FIM", "ALARME_TEMPOANTES", "ASSUNTO", "LOCAL", "TIPO"}),
      dsDescricao({"TEXTO"}), dsRealizado({"TEXTO"}),
      dsCliente({"NOME", "FONES", "ENDERECO", "BAIRRO", "CIDADE", "ESTADO", "CEP"}) {
    setObjectName(QStringLiteral("FImpAgenda"));
    Qr.setTitle(QStringLiteral("Agendamento de Compromisso"));
    qryAgenda.setSQL(kSelectAgenda);
    Qr.setDataSource(&dsAgenda);

    // The height is 49: seven lines run from 2 to 37, the rule sits at 38 and the last line takes
    // 40 to 45, leaving 4 units below.
    Band& detalhe = Qr.addBand(BandKind::Detail, 9 * kLinha + 4);
    const std::pair<const char*, const char*> linhas[] = {{"Compromisso Realizado:", "REALIZADO"},
                                                          {"Alarme:", "ALARME"},
                                                          {"Começa:", "DT_INICIO"},
                                                          {"Termina:", "DT_FIM"},
                                                          {"Alerta:", "ALARME_TEMPOANTES"},
                                                          {"Assunto:", "ASSUNTO"},
                                                          {"Local:", "LOCAL"}};
    qreal top = 2;
    for (const auto& [rotulo, campo] : linhas) {
        line(detalhe, top, QString::fromUtf8(rotulo), QString::fromUtf8(campo));
        top += kLinha;
    }
    detalhe.add<ShapeItem>(QRectF(0, top + 1, 190, 1), Shape::HorizontalLine);
    line(detalhe, top + 3, QStringLiteral("Tipo de Lembrete:"), QStringLiteral("TIPO"));

    memoSection(Qr, &dsDescricao, QStringLiteral("Detalhes Assunto"));
    memoSection(Qr, &dsRealizado, QStringLiteral("Detalhes Compromisso Realizado"));

    // Collapsed when the appointment names no contact: its source then has no row.
    SubDetail& cliente = Qr.addSubDetail(&dsCliente, 4 * kLinha + 4);
    // Three rows of 5 units fill the block's height of 15; adding a row means raising this height
    // and that of the band.
    auto& bloco = cliente.band().add<ContactBlock>(QRectF(0, 2, 190, 3 * kLinha));
    bloco.setName(QStringLiteral("cliente"));
    bloco.setFont(arial(9));
    bloco.setCaptionFont(arial(9, true));
    bloco.setRowHeight(kLinha);
    auto campo = [](const char* nome) { return ContactBlock::field(QString::fromLatin1(nome)); };
    bloco.addRow().cell(0, "Cliente....:", campo("NOME"), 23).cell(122, "Fones:", campo("FONES"), 14);
    bloco.addRow().cell(0, "Endereço:", campo("ENDERECO"), 23).cell(122, "Bairro:", campo("BAIRRO"), 14);
    bloco.addRow()
        .cell(0, "Cidade....:", campo("CIDADE"), 23)
        .cell(82, "UF:", campo("ESTADO"), 9)
        .cell(122, "CEP:", campo("CEP"), 14);
}

void TFImpAgenda::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // Sources keep their rows between runs, so without clearing them a second print would add the
    // new appointment after the old one.
    for (MemoryDataSource* ds : {&dsAgenda, &dsDescricao, &dsRealizado, &dsCliente})
        ds->clear();
    // Closed first so that the new code takes effect when the query is opened again.
    qryAgenda.Close();
    qryAgenda.ParamByName("cod").setAsInteger(Cod_Agenda);
    qryAgenda.Open();
    if (!qryAgenda.IsEmpty()) {
        auto s = [this](const char* f) { return qryAgenda.FieldByName(f).AsString(); };
        // Only the two timestamps are reformatted; the other values print as stored, for example S
        // or N for REALIZADO.
        dsAgenda.addRow({s("REALIZADO"), s("ALARME"), momento(qryAgenda.FieldByName("DT_INICIO").Value()),
                         momento(qryAgenda.FieldByName("DT_FIM").Value()), s("ALARME_TEMPOANTES"),
                         s("ASSUNTO"), s("LOCAL"), s("TIPO")});
        dsDescricao.addRow({s("DESCRICAO")});
        dsRealizado.addRow({s("DETALHES_REALIZADO")});
        // FONES is no column of the query: it is built here by joining the three phones with
        // spaces. A null or zero contact code adds no row.
        if (qryAgenda.FieldByName("CH_COD_CLIENTE").AsInteger() > 0)
            dsCliente.addRow({s("NOME"), QStringList{s("FONE1"), s("FONE2"), s("FONE3")}.join(" "),
                              s("ENDERECO"), s("BAIRRO"), s("CIDADE"), s("ESTADO"), s("CEP")});
    }
    // The text is already copied, so printing reads the memory sources and needs no open query.
    qryAgenda.Close();
}

void TFImpAgenda::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base call, so this caption replaces whatever title the base put there.
    lbTitulo->setCaption(QStringLiteral("Agendamento de Compromisso"));
}
