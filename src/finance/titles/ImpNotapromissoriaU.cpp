#include "ImpNotapromissoriaU.h"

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
    static constexpr qreal kMenorPonto = 6.5;

    CopiaNota(Band& b) : corte(b, 80, ajuste) {
        caixa(b, QRectF(0, 0, 19, 78));
        ajuste.alarga(caixa(b, QRectF(20, 0, 170, 78)));
        // turned upwards; the notes print with "NP", which centres the text on its anchor
        girado(b, QRectF(2, 39, 4, 5), QString::fromUtf8("REPÚBLICA FEDERATIVA DO BRASIL"), 7);
        girado(b, QRectF(7, 39, 4, 5), "AVALISTA(S)", 7);
        avalista1 = &girado(b, QRectF(11, 39, 4, 5), QString(), 7);
        avalista2 = &girado(b, QRectF(15, 39, 4, 5), QString(), 7);

        vencimento = &texto(b, QRectF(22, 2, 76, 5), QString(), 10, true);
        Label& rotuloNumero =
            texto(b, QRectF(97, 2.5, 40, 4), QString::fromUtf8("NOTA PROMISSÓRIA Nº:"), 8, true);
        numero = &texto(b, QRectF(137, 2.5, 16, 4), QString(), 8);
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
        texto(b, QRectF(22, 21, 4, 4.5), "a", 9);
        beneficiario = &texto(b, QRectF(27, 21, 100, 4.5), QString(), 9, true);
        beneficiario->setShrinkToFit(kMenorPonto);
        beneficiarioDoc = &texto(b, QRectF(128, 21, 60, 4.5), QString(), 9);
        ajuste.move(*beneficiarioDoc);
        texto(b, QRectF(22, 27, 50, 4.5), QString::fromUtf8("ou à sua ordem, a quantia de "), 9);
        // three lines: the largest amount in words with its closing words takes them
        quantia = &texto(b, QRectF(72, 27, 116, 13.5), QString(), 9, true);
        quantia->setWordWrap(true);
        ajuste.alarga(*quantia);

        texto(b, QRectF(22, 41.5, 60, 6), QString::fromUtf8("NOTA PROMISSÓRIA"), 12, true);
        texto(b, QRectF(90, 42.5, 21.5, 4), QString::fromUtf8("Pagável em: "), 8, true);
        praca = &texto(b, QRectF(111.5, 42.5, 76.5, 4), QString(), 8);
        texto(b, QRectF(22, 49, 17.5, 4), "Emitente: ", 8, true);
        emitente = &texto(b, QRectF(39.5, 49, 88.5, 4), QString(), 8);
        emitente->setShrinkToFit(kMenorPonto);
        emitenteDocRotulo = &texto(b, QRectF(130, 49, 11, 4), QString(), 8, true);
        emitenteDoc = &texto(b, QRectF(141, 49, 47, 4), QString(), 8);
        texto(b, QRectF(22, 54.5, 17.5, 4), QString::fromUtf8("Endereço:"), 8, true);
        // a real-length address prints smaller, then on a second line, above the date
        endereco = &texto(b, QRectF(39.5, 54.5, 148.5, 7), QString(), 8);
        endereco->setShrinkToFit(kMenorPonto);
        endereco->setWordWrap(true);
        ajuste.alarga(*endereco);

        dataEmissao = &texto(b, QRectF(22, 62, 70, 4.5), QString(), 9);
        ShapeItem& linha = b.add<ShapeItem>(QRectF(100, 68, 85, 4), Shape::HorizontalLine, 0.5);
        assinatura = &texto(b, QRectF(100, 71, 85, 4), QString(), 8);
        assinatura->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        ajuste.move(linha);
        ajuste.move(*assinatura);
    }

    void preenche(const TextosNota& t, bool comCorte, qreal extra) {
        ajuste.aplica(extra);
        corte.mostra(comCorte);
        vencimento->setCaption(t.vencimento);
        numero->setCaption(t.numero);
        valor->setCaption(t.valor);
        aos->setCaption(t.aos);
        beneficiario->setCaption(t.beneficiario);
        beneficiarioDoc->setCaption(t.beneficiarioDoc);
        quantia->setCaption(t.quantia);
        praca->setCaption(t.praca);
        emitente->setCaption(t.emitente);
        emitenteDocRotulo->setCaption(t.emitenteDocRotulo);
        emitenteDoc->setCaption(t.emitenteDoc);
        endereco->setCaption(t.endereco);
        dataEmissao->setCaption(t.dataEmissao);
        assinatura->setCaption(t.assinatura);
        avalista1->setCaption(t.avalista1);
        avalista2->setCaption(t.avalista2);
    }

private:
    Ajuste ajuste;
    LinhaCorte corte;
    Label *vencimento, *numero, *valor, *aos, *beneficiario, *beneficiarioDoc, *quantia, *praca, *emitente,
        *emitenteDocRotulo, *emitenteDoc, *endereco, *dataEmissao, *assinatura;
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
