/*
 * Builds the printed commission reports of employees and salespeople from queries their dialog has
 * already opened. The base constructor sets up one group per section and one per person; each
 * concrete constructor then names its group and sum fields through setSecoes and places its
 * columns and totals. Before each generation QrBeforePrint has preenche copy the open queries into
 * dsComissoes, the first query as section 1 and the order query as section 2. During printing the
 * row's SECAO picks the items shown, the footer height and the section title. The section totals
 * kept by preenche feed the grand totals of the salesperson reports.
 */
#include "ImpSalFuncU.h"

#include "CommissionReportFigures.h"
#include "DataField.h"
#include "GlobaisU.h"
#include "Label.h"
#include "Query.h"
#include "ReportRecord.h"

using namespace report;

namespace {

// Every field a commission report prints, whichever statement it comes from.
const QStringList kCamposComissao = {"COD_OS",
                                     "DT_INCLUSAO",
                                     "SERVICO",
                                     "VL_SERVICO",
                                     "PERC_COMISSAO",
                                     "VL_COMISSAO",
                                     "CHCOMISSAOFUNC",
                                     "NUM_OS",
                                     "DATAOUT",
                                     "PLACA",
                                     "MODELO",
                                     "NOME_CLI",
                                     "TOTAL_PRMEC",
                                     "TOTAL",
                                     "COD_VENDA",
                                     "DATA_VENDA",
                                     "VL_TOTAL",
                                     "CHCOMISSAOVEND",
                                     "DATAOS",
                                     "VLTOTAL_PROD",
                                     "PERC_COMISSAO_PROD",
                                     "VL_COMISSAO_PROD",
                                     "VLTOTAL_SERV",
                                     "PERC_COMISSAO_SERV",
                                     "VL_COMISSAO_SERV",
                                     "SITUACAO"};

const char* const kValorComissao = "#0.00";
const char* const kDataComissao = "dd/MM/yyyy";

QFont arialComissao(int points, bool bold = false) {
    return QFont("Arial", points, bold ? QFont::Bold : QFont::Normal);
}

} // namespace

// The handlers installed here run at print time, so they see the sections, columns and totals that
// derived constructors register after this one has finished.
CommissionPrint::CommissionPrint(const QString& titulo, db::Query* linhas, db::Query* ordens, bool paisagem,
                                 QWidget* parent)
    : OrderReportPrint(titulo, linhas, paisagem, parent),
      dsComissoes(CommissionReportFigures::campos(kCamposComissao)), linhas_(linhas), ordens_(ordens) {
    // The print walks the merged copy, as a single source has to carry the rows of up to two
    // queries.
    Qr.setDataSource(&dsComissoes);
    // Only the salesperson reports print grand totals; their constructor enables this band again.
    SummaryBand1->setEnabled(false);

    ReportGroup& secao = Qr.addGroup(QStringLiteral("SECAO"));
    GrupoSecao = &secao.setHeader(8);
    lbSecao_ = &GrupoSecao->add<Label>(QRectF(0, 1.5, 150, 5.5), QString());
    lbSecao_->setName("lbSecao");
    lbSecao_->setFont(arialComissao(10, true));
    // The title is looked up when the band prints, because setSecoes has not run yet at this
    // point. An empty title suppresses the whole band, which is how the single-section reports
    // avoid a section header.
    GrupoSecao->setBeforePrint([this](Band&, bool& print) {
        const int s = Qr.context().value("SECAO").toInt();
        const QString titulo = s == 2 ? ordens_s_.titulo : vendas_.titulo;
        print = !titulo.isEmpty();
        lbSecao_->setCaption(titulo);
    });

    // The key joins section and person, so it changes between sections even when the name does
    // not: "1|Ana" and "2|Ana" are two groups, each with its own name line and totals.
    ReportGroup& nome = Qr.addGroup([](const ReportRecord& r) {
        return QVariant(r.value("SECAO").toString() + "|" + r.value("GRUPO").toString());
    });
    GrupoNome = &nome.setHeader(6);
    auto& nomeCampo = GrupoNome->add<DataField>(QRectF(0, 0.5, 150, 5), QStringLiteral("GRUPO"));
    nomeCampo.setFont(arialComissao(9, true));
    RodapeNome = &nome.setFooter(6);
    RodapeNome->setFrame(Frame{false, true, false, false, 1, Qt::black});

    // Every band of a row shows only the items of the row's section.
    auto porSecao = [this](Band&, bool&) {
        const int s = Qr.context().value("SECAO").toInt();
        // Items of both sections share the same bands and may overlap, so each pass must switch
        // the other section's items off as well as its own on. Items never registered in
        // itensSecao_ are left alone.
        for (auto it = itensSecao_.begin(); it != itensSecao_.end(); ++it)
            for (ReportItem* item : it.value())
                item->setEnabled(it.key() == s);
    };
    DetailBand1->setBeforePrint(porSecao);
    GrupoNome->setBeforePrint(porSecao);
    // The height is one unit of margin plus five per total line. One total gives 1 + 5 * 1 = 6;
    // the three totals of the salesperson's order section give 1 + 5 * 3 = 16. A section with no
    // registered total counts as one line.
    RodapeNome->setBeforePrint([this, porSecao](Band& band, bool& print) {
        porSecao(band, print);
        band.setHeight(1 + 5 * linhasTotal_.value(Qr.context().value("SECAO").toInt(), 1));
    });
}

CommissionPrint::~CommissionPrint() = default;

// Must be called before the first generation: preenche takes the group and sum fields from here,
// and the section header its title.
void CommissionPrint::setSecoes(const Secao& vendas, const Secao& ordens) {
    vendas_ = vendas;
    ordens_s_ = ordens;
}

// With `titulos` null the column goes whole to addColumns and is not registered under `secao`, so
// it is not switched by section; this suits only reports with one section. With a band, the title
// and the field are both registered and appear on rows of that section alone.
void CommissionPrint::addSecaoColumns(int secao, Band* titulos, double top,
                                      std::initializer_list<Coluna> colunas) {
    for (const Coluna& c : colunas) {
        if (titulos) {
            // Titles hold accented letters and are decoded as UTF-8; field names and formats are
            // plain ASCII, for which Latin-1 is enough.
            auto& t = titulos->add<Label>(QRectF(c.left, top, c.width, 5), QString::fromUtf8(c.titulo));
            t.setFont(arialComissao(8, true));
            if (c.direita) t.setAlignment(Qt::AlignRight);
            itensSecao_[secao] << &t;
        } else {
            addColumns({c});
            continue;
        }
        auto& linha = DetailBand1->add<DataField>(QRectF(c.left, 0, c.width, 5), QString::fromLatin1(c.campo),
                                                  QString::fromLatin1(c.formato));
        linha.setFont(arialComissao(8));
        if (c.direita) linha.setAlignment(Qt::AlignRight);
        itensSecao_[secao] << &linha;
    }
}

void CommissionPrint::addTotal(int secao, int linha, const QString& rotulo, int soma,
                               const QString& formato) {
    const double top = 1 + 5 * linha;
    const double direita = largura();
    auto& l = RodapeNome->add<Label>(QRectF(direita - 95, top, 55, 5), rotulo);
    l.setFont(arialComissao(8, true));
    l.setAlignment(Qt::AlignRight);
    auto& v =
        RodapeNome->add<DataField>(QRectF(direita - 38, top, 38, 5), QString("SOMA%1").arg(soma), formato);
    v.setFont(arialComissao(8, true));
    v.setAlignment(Qt::AlignRight);
    itensSecao_[secao] << &l << &v;
    linhasTotal_[secao] = qMax(linhasTotal_.value(secao, 1), linha + 1);
}

void CommissionPrint::QrBeforePrint() {
    OrderReportPrint::QrBeforePrint();
    preenche();
}

// Rows and totals are cleared first, so that printing again does not double them. A query that is
// null or closed is skipped and its totals list stays empty. The section numbers 1 and 2 passed
// here must match those given to addSecaoColumns and addTotal.
void CommissionPrint::preenche() {
    dsComissoes.clear();
    std::vector<QVariantList> linhas;
    totalVendas.clear();
    totalOrdens.clear();
    if (linhas_ && linhas_->Active())
        totalVendas = CommissionReportFigures::secao(linhas, *linhas_, 1, vendas_.grupo, kCamposComissao,
                                                     vendas_.somas);
    if (ordens_ && ordens_->Active())
        totalOrdens = CommissionReportFigures::secao(linhas, *ordens_, 2, ordens_s_.grupo, kCamposComissao,
                                                     ordens_s_.somas);
    for (const QVariantList& l : linhas)
        dsComissoes.addRow(l);
}

TFImpSalFunc::TFImpSalFunc(db::Query* linhas, QWidget* parent)
    : TFImpSalFunc("Comissões em abertas " + Termo_Profissionais + " (Serviços)", linhas, false, parent) {
    // The protected constructor sets no object name, so each public one, here and in the paid
    // report, supplies its own.
    setObjectName("FImpSalFunc");
}

// Shared by the open and the paid report. The order query is null, so preenche fills section 1
// only.
TFImpSalFunc::TFImpSalFunc(const QString& titulo, db::Query* linhas, bool paga, QWidget* parent)
    : CommissionPrint(titulo, linhas, nullptr, false, parent) {
    setSecoes({"NOME_FUNC", {"VL_COMISSAO"}, {}});
    // The paid layout makes room for the payment code and the situation by cutting SERVICO from 80
    // to 32 units. The three amount columns keep their places, 116 to 190, in both layouts.
    const char* v = kValorComissao;
    if (paga)
        addSecaoColumns(1, nullptr, 0,
                        {{"N. O.S.", "COD_OS", 0, 14, "", false},
                         {"Dt. Serv.", "DT_INCLUSAO", 15, 18, kDataComissao, false},
                         {"Cód. Pgt. Comissão", "CHCOMISSAOFUNC", 34, 33, "", false},
                         {"Serviço", "SERVICO", 68, 32, "", false},
                         {"Situação", "SITUACAO", 101, 14, "", false},
                         {"Vl. Total Serv.", "VL_SERVICO", 116, 24, v, true},
                         {"% Comissão", "PERC_COMISSAO", 141, 21, v, true},
                         {"Comissão", "VL_COMISSAO", 163, 27, v, true}});
    else
        addSecaoColumns(1, nullptr, 0,
                        {{"N. O.S.", "COD_OS", 0, 14, "", false},
                         {"Dt. Serv.", "DT_INCLUSAO", 15, 18, kDataComissao, false},
                         {"Serviço", "SERVICO", 34, 80, "", false},
                         {"Vl. Total Serv.", "VL_SERVICO", 116, 24, v, true},
                         {"% Comissão", "PERC_COMISSAO", 141, 21, v, true},
                         {"Comissão", "VL_COMISSAO", 163, 27, v, true}});
    addTotal(1, 0, "Total Geral......:", 1, paga ? "#.00" : v);
}

TFImpSalFuncpaga::TFImpSalFuncpaga(db::Query* linhas, QWidget* parent)
    : TFImpSalFunc("Comissões Pagas " + Termo_Profissionais + " (Serviços)", linhas, true, parent) {
    setObjectName("FImpSalFuncpaga");
}

TFImpSalFuncfechada::TFImpSalFuncfechada(db::Query* linhas, QWidget* parent)
    : CommissionPrint("Salário / Comissões de Funcionários", linhas, nullptr, false, parent) {
    setObjectName("FImpSalFuncfechada");
    // TOTAL is the commission here and the only summed field; TOTAL_PRMEC is printed on the rows
    // but gets no total.
    setSecoes({"NOME_MEC", {"TOTAL"}, {}});
    const char* v = kValorComissao;
    addSecaoColumns(1, nullptr, 0,
                    {{"N. O.S.", "NUM_OS", 0, 13, "", false},
                     {"Dt. Saída", "DATAOUT", 14, 18, kDataComissao, false},
                     {"Placa", "PLACA", 33, 17, "", false},
                     {"Modelo", "MODELO", 51, 30, "", false},
                     {"Nome do Cliente", "NOME_CLI", 82, 56, "", false},
                     {"T. Serv.", "TOTAL_PRMEC", 139, 24, v, true},
                     {"Comissão", "TOTAL", 164, 26, v, true}});
    addTotal(1, 0, "Total Geral......:", 1, "#.00");
}

TFImpSalVendedor::TFImpSalVendedor(db::Query* vendas, db::Query* ordens, QWidget* parent)
    : TFImpSalVendedor("Comissões em abertas Vendedores", vendas, ordens, false, parent) {
    setObjectName("FImpSalVendedor");
}

TFImpSalVendedor::TFImpSalVendedor(const QString& titulo, db::Query* vendas, db::Query* ordens, bool paga,
                                   QWidget* parent)
    : CommissionPrint(titulo, vendas, ordens, true, parent) {
    // The order of the summed fields fixes their numbers: in the order section SOMA1 is products,
    // SOMA2 services and SOMA3 both. The addTotal calls below and the index used in the summary
    // band depend on it.
    setSecoes({"VENDEDOR", {"VL_COMISSAO"}, "Comissões de Vendas Consolidadas"},
              {"VENDEDOR_OS",
               {"VL_COMISSAO_PROD", "VL_COMISSAO_SERV", "VL_COMISSAO"},
               "Comissões de Ordens de Serviços"});
    // The column titles go under each person's name, as the two sections differ.
    ColumnHeaderBand1->setEnabled(false);
    // The name field ends at 5.5; the titles start at 6.5 and are 5 high, ending at 11.5, so the
    // band needs 12.
    GrupoNome->setHeight(12);
    const char* v = kValorComissao;
    const double t = 6.5;
    if (paga)
        addSecaoColumns(1, GrupoNome, t,
                        {{"Num. Venda", "COD_VENDA", 0, 20, "", false},
                         {"Dt. Cad. Venda", "DATA_VENDA", 21, 24, kDataComissao, false},
                         {"Cód. Pgt. Comissão", "CHCOMISSAOVEND", 46, 33, "", false},
                         {"Vl. Total Venda", "VL_TOTAL", 80, 27, v, true},
                         {"% Comissão", "PERC_COMISSAO", 108, 22, v, true},
                         {"Comissão", "VL_COMISSAO", 131, 28, v, true},
                         {"Situação", "SITUACAO", 161, 20, "", false}});
    else
        addSecaoColumns(1, GrupoNome, t,
                        {{"Num. Venda", "COD_VENDA", 0, 20, "", false},
                         {"Dt. Cad. Venda", "DATA_VENDA", 21, 24, kDataComissao, false},
                         {"Vl. Total Venda", "VL_TOTAL", 46, 30, v, true},
                         {"% Comissão", "PERC_COMISSAO", 77, 22, v, true},
                         {"Comissão", "VL_COMISSAO", 100, 28, v, true}});
    const char* pProd = paga ? "% Prod." : "% Comis. Prod.";
    const char* pServ = paga ? "% Serv." : "% Comis. Serv.";
    // The paid layout puts the payment code at 40 to 60.5, so the amounts move right by 21: the
    // first starts at 40 + 21 = 61 and the last ends at 194 + 21 + 26 = 241, just before the
    // situation at 243.
    const double x = paga ? 21 : 0; // the payment code column after the date
    // a paid commission of an order cancelled since is still listed, marked so
    if (paga)
        addSecaoColumns(2, GrupoNome, t,
                        {{"Cód Pgt Com", "CHCOMISSAOVEND", 40, 20.5, "", false},
                         {"Situação", "SITUACAO", 243, 20, "", false}});
    // Calls for the same section add up, so these columns join the paid-only ones above. Position
    // comes from `left`, not from the order of the calls.
    addSecaoColumns(2, GrupoNome, t,
                    {{"Num. O.S", "COD_OS", 0, 16, "", false},
                     {"Dt. Cad. O.S.", "DATAOS", 17, 22, kDataComissao, false},
                     {"Vl. Prod.", "VLTOTAL_PROD", 40 + x, 24, v, true},
                     {pProd, "PERC_COMISSAO_PROD", 65 + x, 24, v, true},
                     {"Vl. Comis. Prod.", "VL_COMISSAO_PROD", 90 + x, 26, v, true},
                     {"Vl. Serv.", "VLTOTAL_SERV", 117 + x, 24, v, true},
                     {pServ, "PERC_COMISSAO_SERV", 142 + x, 24, v, true},
                     {"Vl. Comis. Serv.", "VL_COMISSAO_SERV", 167 + x, 26, v, true},
                     {"Vl. Comissão", "VL_COMISSAO", 194 + x, 26, v, true}});
    addTotal(1, 0, "Vl. Comissão Total (Venda):", 1, v);
    addTotal(2, 0, "Total Comi. Prod. O.S..:", 1, v);
    addTotal(2, 1, "Total Comi. Serv. O.S.:", 2, v);
    addTotal(2, 2, "Vl. Comissão Total (O.S):", 3, v);

    SummaryBand1->setEnabled(true);
    SummaryBand1->setHeight(18);
    const double d = largura();
    summaryLabel(QRectF(d - 95, 2, 55, 5), "Vl. Comissão Total (Venda):", true);
    summaryLabel(QRectF(d - 95, 7, 55, 5), "Vl. Comissão Total (O.S):", true);
    summaryLabel(QRectF(d - 95, 12, 55, 5), "Vl. Comissão Total:", true);
    // The value labels stay empty until the summary band prints.
    lbTotalVenda = &summaryLabel(QRectF(d - 38, 2, 38, 5), QString(), true);
    lbTotalVenda->setName("lbTotalVenda");
    lbTotalOS = &summaryLabel(QRectF(d - 38, 7, 38, 5), QString(), true);
    lbTotalOS->setName("lbTotalOS");
    lbTotal = &summaryLabel(QRectF(d - 38, 12, 38, 5), QString(), true);
    lbTotal->setName("lbTotal");
    // The totals exist only after preenche has run, so the captions are set as the band prints.
    // Index 0 is the one sale sum and index 2 the third order sum, VL_COMISSAO. value() yields a
    // default Money when a section was skipped, where direct indexing would go out of range.
    SummaryBand1->setBeforePrint([this, v](Band&, bool&) {
        const db::Money venda = totalVendas.value(0);
        const db::Money os = totalOrdens.value(2);
        lbTotalVenda->setCaption(formatted(venda, v));
        lbTotalOS->setCaption(formatted(os, v));
        lbTotal->setCaption(formatted(venda + os, v));
    });
}

TFImpSalVendedorpaga::TFImpSalVendedorpaga(db::Query* vendas, db::Query* ordens, QWidget* parent)
    : TFImpSalVendedor("Comissões Pagas Vendedores", vendas, ordens, true, parent) {
    setObjectName("FImpSalVendedorpaga");
}
