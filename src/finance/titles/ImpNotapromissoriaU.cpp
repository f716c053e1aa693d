#include "ImpNotapromissoriaU.h"

#include "ContactBlock.h"
#include "Label.h"
#include "LinhaRepetida.h"
#include "QRRotuloGiradoU.h"
#include "ShapeItem.h"

#include <algorithm>

using namespace report;
using namespace imp_titulo;

// One promissory note: the due date, number and value, the promise with the dates and amount in
// words, the maker, and the strip of the guarantors turned along the left edge; the cut line under it.
class CopiaNota {
public:
    static constexpr qreal kAltura = 85;

    CopiaNota(Band& b) : corte(b, 80, ajuste) {
        caixa(b, QRectF(0, 0, 19, 78));
        ajuste.alarga(caixa(b, QRectF(20, 0, 170, 78)));
        // turned upwards; the notes print with "NP", which centres the text on its anchor
        girado(b, QRectF(2, 39, 4, 5), QString::fromUtf8("REPÚBLICA FEDERATIVA DO BRASIL"), 7);
        girado(b, QRectF(7, 39, 4, 5), "AVALISTA(S)", 7);
        avalista1 = &girado(b, QRectF(11, 39, 4, 5), QString(), 7);
        avalista2 = &girado(b, QRectF(15, 39, 4, 5), QString(), 7);

        // the longest date ("Dezembro") a little smaller, clear of the number's caption
        vencimento = &texto(b, QRectF(22, 2, 73.5, 5), QString(), 10, true);
        vencimento->setShrinkToFit(kSmallestPoints);
        Label& rotuloNumero =
            texto(b, QRectF(97, 2.5, 40, 4), QString::fromUtf8("NOTA PROMISSÓRIA Nº:"), 8, true);
        // the note's own number and instalment ("123456 - 12/12") a little smaller, then on a second line
        numero = &texto(b, QRectF(137, 2.5, 16, 7), QString(), 8);
        numero->setShrinkToFit(7);
        numero->setWordWrap(true);
        // the value inside its box, clear of the frame: "R$ 999.999,99" fits
        ShapeItem& caixaValor = caixa(b, QRectF(154, 1, 34, 7));
        valor = &texto(b, QRectF(155.5, 1.5, 31, 6), QString(), 10, true);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (ReportItem* i : std::initializer_list<ReportItem*>{&rotuloNumero, numero, &caixaValor, valor})
            ajuste.move(*i);

        texto(b, QRectF(22, 10, 10, 4.5), "Ao(s)", 9);
        aos = &texto(b, QRectF(32, 10, 156, 4.5), QString(), 9, true);
        ajuste.alarga(*aos);
        Label& pontilhado = texto(b, QRectF(22, 15, 57, 4.5), QString(), 9);
        pontilhado.setCaption(linhaRepetida(".", pontilhado.font(), pontilhado.geometry().width()));
        texto(b, QRectF(80, 15, 108, 4.5),
              QString::fromUtf8(" pagarei por esta única via de NOTA PROMISSÓRIA"), 9);
        // the beneficiary: a long name smaller, then on a second line above "ou à sua ordem"
        ContactBlock& aFavor = bloco(b, QRectF(22, 21, 166, 6), 9);
        aFavor.setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        aFavor.setCaptionFont(QFont(QStringLiteral("Arial"), 9));
        aFavor.addRow()
            .cell(0, "a", ContactBlock::of(&textos_.beneficiario), 5)
            .cell(106, QString(), ContactBlock::of(&textos_.beneficiarioDoc));
        ajuste.alarga(aFavor);
        texto(b, QRectF(22, 27, 50, 4.5), QString::fromUtf8("ou à sua ordem, a quantia de "), 9);
        // three lines: the largest amount in words with its closing words takes them
        quantia = &texto(b, QRectF(72, 27, 116, 13.5), QString(), 9, true);
        quantia->setWordWrap(true);
        ajuste.alarga(*quantia);

        texto(b, QRectF(22, 41.5, 60, 6), QString::fromUtf8("NOTA PROMISSÓRIA"), 12, true);
        ContactBlock& pagavel = bloco(b, QRectF(90, 42.5, 98, 6), 8);
        pagavel.addRow().cell(0, QString::fromUtf8("Pagável em:"), ContactBlock::of(&textos_.praca), 21.5);
        ajuste.alarga(pagavel);
        // the maker and the address: smaller, then over more lines, above the date
        ContactBlock& emitente = bloco(b, QRectF(22, 49, 166, 13), 8);
        emitente.addRow()
            .cell(0, "Emitente:", ContactBlock::of(&textos_.emitente), 17.5)
            .cell(108, ContactBlock::of(&textos_.emitenteDocRotulo), ContactBlock::of(&textos_.emitenteDoc),
                  11);
        emitente.addRow().cell(0, QString::fromUtf8("Endereço:"), ContactBlock::of(&textos_.endereco), 17.5);
        ajuste.alarga(emitente);

        dataEmissao = &texto(b, QRectF(22, 62, 70, 4.5), QString(), 9);
        ShapeItem& linha = b.add<ShapeItem>(QRectF(100, 68, 85, 4), Shape::HorizontalLine, 0.5);
        assinatura = &texto(b, QRectF(100, 71, 85, 4), QString(), 8);
        assinatura->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // a long name smaller, then on a second line above the cut line
        assinatura->setFitToWidth(kSmallestPoints);
        ajuste.move(linha);
        ajuste.move(*assinatura);
    }

    void preenche(const TextosNota& t, bool comCorte, qreal extra) {
        textos_ = t;
        ajuste.aplica(extra);
        corte.mostra(comCorte);
        vencimento->setCaption(t.vencimento);
        numero->setCaption(t.numero);
        valor->setCaption(t.valor);
        aos->setCaption(t.aos);
        quantia->setCaption(t.quantia);
        dataEmissao->setCaption(t.dataEmissao);
        assinatura->setCaption(t.assinatura);
        avalista1->setCaption(t.avalista1);
        avalista2->setCaption(t.avalista2);
    }

private:
    Ajuste ajuste;
    LinhaCorte corte;
    static ContactBlock& bloco(Band& b, const QRectF& r, int pontos) {
        auto& c = b.add<ContactBlock>(r);
        c.setGrows(false);
        c.setFont(QFont(QStringLiteral("Arial"), pontos));
        c.setCaptionFont(QFont(QStringLiteral("Arial"), pontos, QFont::Bold));
        c.setRowHeight(4.5);
        return c;
    }

    // The copy's texts, which the blocks read as they print.
    TextosNota textos_;
    Label *vencimento, *numero, *valor, *aos, *quantia, *dataEmissao, *assinatura;
    TQRRotuloGirado *avalista1, *avalista2;
};

TFImpNotapromissoriaBase::TFImpNotapromissoriaBase() : TFImpTitulo(CopiaNota::kAltura, 3, true) {
    copia_ = std::make_unique<CopiaNota>(*Detalhe);
}

TFImpNotapromissoriaBase::~TFImpNotapromissoriaBase() = default;

void TFImpNotapromissoriaBase::preparaTextos(const std::vector<DadosTitulo>& titulos, const QDate& emissao) {
    textos_.clear();
    for (const DadosTitulo& t : titulos)
        textos_.push_back(imp_titulo::textosNota(t, emissao, Qr.locale()));
}

void TFImpNotapromissoriaBase::preencheCopia(int indice, bool corte, qreal extra) {
    if (indice < 0 || indice >= static_cast<int>(textos_.size())) return;
    copia_->preenche(textos_[static_cast<std::size_t>(indice)], corte, extra);
}

TFImpNotapromissoria::TFImpNotapromissoria() {
    setObjectName("FImpNotapromissoria");
    setWindowTitle(QString::fromUtf8("Nota Promissória"));
    Qr.setTitle(QString::fromUtf8("Nota Promissória"));
}

void TFImpNotapromissoria::abreTitulos(db::Query& q) {
    q.setSQL(imp_titulo::kSelectTitulo);
    q.ParamByName("cod_duplicata").setAsInteger(Cod_Duplicata);
}

// One note and its cut line; two notes with one cut line between them; three with a cut line after
// the first two.
std::vector<std::pair<int, bool>> TFImpNotapromissoria::copias(int titulos) const {
    if (titulos == 0) return {};
    const int vias = std::clamp(Vias, 1, 3);
    if (vias == 1) return {{0, true}};
    std::vector<std::pair<int, bool>> c(static_cast<std::size_t>(vias), {0, true});
    c.back().second = false;
    return c;
}

TFImpNotapromissoria_todas::TFImpNotapromissoria_todas() {
    setObjectName("FImpNotapromissoria_todas");
    setWindowTitle(QString::fromUtf8("Notas Promissórias"));
    Qr.setTitle(QString::fromUtf8("Notas Promissórias"));
}

void TFImpNotapromissoria_todas::abreTitulos(db::Query& q) {
    q.setSQL(imp_titulo::kSelectGrupo);
    q.ParamByName("cod_origem_geral").setAsString(Origem_Geral);
    q.ParamByName("cod_ch_origem").setAsInteger(Ch_Origem);
    q.ParamByName("tipo").setAsString("N");
}

std::vector<std::pair<int, bool>> TFImpNotapromissoria_todas::copias(int titulos) const {
    std::vector<std::pair<int, bool>> c;
    for (int i = 0; i < titulos; ++i)
        c.emplace_back(i, true);
    return c;
}
