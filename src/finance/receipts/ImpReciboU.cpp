/*
 * Lays out a receipt and its stub once, in the constructor, and fills them at print time. The
 * layout methods add items to two bands and record each one with its design rectangle in itens_;
 * labels with a name also go to valores_, and the contact block texts live in pessoas_. When the
 * receipt band is about to print, leRecibo reads the row for Cod_Recibo, has the texts composed
 * and writes them by name into both bands, then mostra fits the band to the page. The stub band
 * relies on that earlier read, so Cod_Recibo must be set and the receipt band printed first.
 */
#include "ImpReciboU.h"

#include "ContactBlock.h"

#include "ExtensoImpressao.h"
#include "Label.h"
#include "LayoutUnits.h"
#include "LinhaRepetida.h"
#include "ModuloU.h"
#include "ShapeItem.h"

#include <QFont>
#include <QTextLayout>

#include <algorithm>

using namespace report;

namespace imp_recibo {

// Both selects end in a line break because kFromRecibo is appended directly; without it the last
// column would run into "from".
const QString kSelectImpRecibo = "select R.*, C.NOME, C.CIDADE, C.ENDERECO, C.ESTADO, C.BAIRRO, C.CEP\n";
const QString kSelectIdentificado =
    "select R.*, C.NOME, C.CIDADE, C.ENDERECO, C.ESTADO, C.BAIRRO, C.CEP, C.TIPOPESSOA,C.CGC, C.CPF, C.RG\n";
const QString kFromRecibo = "from TBL_RECIBO R\n"
                            "INNER JOIN TBL_CLIENTE C ON (R.CHCLIENTE = C.CODIGO)\n"
                            "Where R.Codigo = :codRecibo";
const QString kTituloRecibo = "R E C I B O";
const QString kRecebidoEm = "Recebi(emos) em: _____ / _____ / _________";

constexpr qreal kLargura = 190; // the design's printable width
// Slack for comparing layout lengths, so that floating-point residue does not count as an overflow
// or a growth.
constexpr qreal kTolerancia = 0.01;

// A column the query does not have gives an empty string. The two selects differ in their columns,
// TIPOPESSOA, CGC, CPF and RG being named in the longer one, so leRecibo can read the same list
// after either.
QString campo(db::Query& q, const char* nome) {
    db::Field* f = q.FindField(nome);
    return f ? f->AsString().trimmed() : QString();
}

} // namespace imp_recibo

using namespace imp_recibo;

TFImpRecibo::TFImpRecibo(const MembroRecibo& membro, QWidget* parent)
    : TFImpModelo(parent), Membro(membro), qryRecibo(&Modulo->Conect, &ibtPrincipal) {
    // The object name is the class name without its first letter: "TFImpReciboTipo2" gives
    // "FImpReciboTipo2".
    setObjectName(QString::fromLatin1(membro.classe).mid(1));
    setWindowTitle("Impressão de Recibo");
    Qr.setTitle(kTituloRecibo);
    // Model 3 for 'R' is the one form whose query also names the client's person type and document
    // numbers.
    const bool identificado = membro.modelo == 3 && membro.tipo == 'R';
    // The parentheses matter: without them kFromRecibo would be joined to the second select alone.
    qryRecibo.setSQL((identificado ? kSelectIdentificado : kSelectImpRecibo) + kFromRecibo);
    bdRecibo = &Qr.addBand(BandKind::Detail, 10);
    bdCanhoto = &Qr.addBand(BandKind::Summary, 10);
    // Model 1 arranges both bands itself; models 2 and 3 arrange the receipt and share the stub of
    // canhotoCarta.
    switch (membro.modelo) {
    case 1:
        modelo1();
        break;
    case 2:
        modelo2();
        canhotoCarta();
        break;
    default:
        modelo3();
        canhotoCarta();
        break;
    }
    // The read comes before the layout because mostra measures the captions that leRecibo has just
    // written. The stub's handler does not read again.
    bdRecibo->setBeforePrint([this](Band& band, bool&) {
        leRecibo();
        mostra(band);
    });
    bdCanhoto->setBeforePrint([this](Band& band, bool&) { mostra(band); });
}

// Finds the member for the pair and creates the form whose class name it holds. The last class is
// returned without a comparison, so another class in the table would need its own line above it.
TFImpRecibo* TFImpRecibo::Cria(int modelo, const QString& tipo, TForm* abridora) {
    const MembroRecibo* m = Membro_Recibo(modelo, tipo);
    if (!m) return nullptr;
    const QString classe = QString::fromLatin1(m->classe);
    if (classe == "TFImpReciboTipo2") return createForm<TFImpReciboTipo2>(abridora);
    if (classe == "TFImpReciboTipo_D2") return createForm<TFImpReciboTipo_D2>(abridora);
    if (classe == "TFImpRecibotipo_c1") return createForm<TFImpRecibotipo_c1>(abridora);
    if (classe == "TFImpRecibotipo_d1") return createForm<TFImpRecibotipo_d1>(abridora);
    if (classe == "TFImpRecibotipo_c3") return createForm<TFImpRecibotipo_c3>(abridora);
    return createForm<TFImpRecibotipo_d3>(abridora);
}

// ---- the items ----

Label& TFImpRecibo::texto(Band& band, const QRectF& r, const QString& caption, int pontos, bool negrito,
                          const QString& nome) {
    auto& l = band.add<Label>(r, caption);
    l.setFont(QFont("Arial", pontos, negrito ? QFont::Bold : QFont::Normal));
    // Only a named label can be found by escreve; an unnamed one keeps the caption given here,
    // apart from the dashed line that mostra fills.
    if (!nome.isEmpty()) {
        l.setName(nome);
        valores_.push_back(&l);
    }
    // The rectangle is stored as the design position, from which mostra starts at each print.
    itens_.push_back({&l, r, false, false});
    return l;
}

Label& TFImpRecibo::estica(Band& band, const QRectF& r, int pontos, bool negrito, const QString& nome) {
    Label& l = texto(band, r, QString(), pontos, negrito, nome);
    l.setWordWrap(true);
    // Marks the entry that texto has just appended, so nothing may be added to itens_ between the
    // two steps.
    itens_.back().estica = true;
    return l;
}

// The caixa flag makes mostra recompute the width on each print, even where the design width would
// fit.
ShapeItem& TFImpRecibo::caixa(Band& band, const QRectF& r) {
    auto& s = band.add<ShapeItem>(r, Shape::Rectangle, 1);
    itens_.push_back({&s, r, true, false});
    return s;
}

ShapeItem& TFImpRecibo::linha(Band& band, const QRectF& r) {
    auto& s = band.add<ShapeItem>(r, Shape::HorizontalLine, 1);
    itens_.push_back({&s, r, false, false});
    return s;
}

void TFImpRecibo::legenda(Band& band, qreal left, qreal top, const QString& caption) {
    texto(band, QRectF(left + 1, top + 0.5, 45, 3), caption, 6);
}

// Starts empty and is filled by escreve under its name. Unlike a text from estica it keeps its
// height, so it never moves what stands below it.
void TFImpRecibo::valor(Band& band, const QRectF& r, const QString& nome, int pontos, bool negrito,
                        Qt::Alignment alinhamento) {
    Label& l = texto(band, r, QString(), pontos, negrito, nome);
    l.setAlignment(alinhamento | Qt::AlignTop);
    // a value too long prints smaller rather than past its box
    l.setShrinkToFit(kSmallestPoints);
}

void TFImpRecibo::pessoa(Band& band, const QRectF& r, const QString& nome, int pontos, bool negrito,
                         Qt::Alignment alinhamento) {
    // a name or address smaller, then on a second line, within its box
    auto& bloco = band.add<ContactBlock>(r);
    bloco.setName(nome);
    bloco.setGrows(false);
    bloco.setFont(QFont("Arial", pontos, negrito ? QFont::Bold : QFont::Normal));
    bloco.setAlignment(alinhamento);
    bloco.setRowHeight(r.height());
    // This creates the entry that escreve later looks up, and the block is given the address of
    // the string. A std::map keeps its elements in place as others are inserted, so the pointer
    // holds while the remaining blocks are added; erasing the entry or changing to a container
    // that relocates its values would break it. Two blocks of the same name would share one text.
    QString& texto = pessoas_[nome];
    bloco.addRow().cell(0, QString(), ContactBlock::of(&texto));
    itens_.push_back({&bloco, r, false, false});
}

// The name goes 1.5 below the rule, over the same 110 width, so that it is centred under the line.
// Both have tops below the growing texts of models 2 and 3 and move down together.
void TFImpRecibo::rodapeAssinatura(Band& band, qreal top, const QString& nome) {
    linha(band, QRectF(40, top, 110, 1));
    pessoa(band, QRectF(40, top + 1.5, 110, 5), nome, 9, false, Qt::AlignHCenter);
}

// Every ruled box runs to the right edge, so the boxes of a row draw its dividers and all of them follow
// the printable width.
void TFImpRecibo::modelo1() {
    Band& r = *bdRecibo;
    r.setHeight(96);
    caixa(r, QRectF(0, 0, kLargura, 10));
    legenda(r, 0, 0, "Cedente");
    pessoa(r, QRectF(1, 4, 185, 5), "lbCedente", 10, true);
    const struct {
        const char* legenda;
        const char* nome;
    } linhaDoc[] = {{"Nr. Cliente", "lbNrCliente"},
                    {"Nr. Doc.", "lbNrDoc"},
                    {"Espécie Doc.", "lbEspecie"},
                    {"Data Process.", "lbDataProcess"},
                    {"Data Vencimento", "lbDataVenc"}};
    for (int i = 0; i < 5; ++i) {
        // Five columns of 38 fill the 190 width. Each box starts at its column and runs to the
        // right edge: the third starts at 76 and is 114 wide.
        const qreal x = i * 38;
        caixa(r, QRectF(x, 10, kLargura - x, 10));
        legenda(r, x, 10, QString::fromUtf8(linhaDoc[i].legenda));
        valor(r, QRectF(x + 1, 14, 36, 5), linhaDoc[i].nome);
    }
    caixa(r, QRectF(0, 20, kLargura, 32));
    legenda(r, 0, 20, "Observações");
    // Wraps inside the observations box but is not marked as growing, so it keeps its height of 27
    // and the form below stays in place.
    texto(r, QRectF(1, 24, 137, 27), QString(), 8, false, "lbObservacoes").setWordWrap(true);
    const char* coluna[] = {"(=) Valor do Doc.", "(=) Desconto", "(+) Outros/ Acréscimos",
                            "(=) Valor Cobrado"};
    // Four rows of 8 make up the 32 of the observations box, from 20 to 52. The value labels below
    // sit in the first row (20 to 28) and the last (44 to 52); the two middle rows carry just
    // their captions.
    for (int i = 0; i < 4; ++i) {
        caixa(r, QRectF(140, 20 + i * 8, kLargura - 140, 8));
        legenda(r, 140, 20 + i * 8, QString::fromUtf8(coluna[i]));
    }
    valor(r, QRectF(141, 23.5, 47, 4.5), "lbValorDoc", 9, false, Qt::AlignRight);
    valor(r, QRectF(141, 46.5, 47, 5.5), "lbValorCobrado", 11, true, Qt::AlignRight);
    caixa(r, QRectF(0, 52, kLargura, 17));
    legenda(r, 0, 52, "Recebi(emos) de");
    pessoa(r, QRectF(1, 56, 185, 5), "lbPagador", 10, true);
    pessoa(r, QRectF(1, 62, 185, 7), "lbEnderecoPagador", 8);
    rodapeAssinatura(r, 80, "lbAssinante");
    texto(r, QRectF(1, 89, 120, 5), kRecebidoEm, 9);

    Band& c = *bdCanhoto;
    c.setHeight(62);
    linha(c, QRectF(0, 2, kLargura, 1));
    Label& destaque = texto(c, QRectF(80, 0.5, 30, 4), "Destaque aqui", 7);
    destaque.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label spans 0.5 to 4.5, across the rule at 2; the white background keeps the rule from
    // running through the words.
    destaque.setBackground(Qt::white);
    const struct {
        const char* legenda;
        const char* nome;
    } canhoto[] = {{"Nr. Cliente", "lbCanhotoNrCliente"},    {"Nr. Doc.", "lbCanhotoNrDoc"},
                   {"Espécie Doc.", "lbCanhotoEspecie"},     {"Data Process.", "lbCanhotoDataProcess"},
                   {"Data Vencimento", "lbCanhotoDataVenc"}, {"(=) Valor Cobrado", "lbCanhotoValor"}};
    for (int i = 0; i < 6; ++i) {
        // Columns are 31 wide except the last, which starts at 155 and takes the remaining 35.
        const qreal x = i * 31;
        caixa(c, QRectF(x, 7, kLargura - x, 10));
        legenda(c, x, 7, QString::fromUtf8(canhoto[i].legenda));
        // The last cell holds the amount, so it is bold, right-aligned and sized from what is
        // left: 190 - 155 - 3 gives 32 instead of 29.
        if (i < 5)
            valor(c, QRectF(x + 1, 11, 29, 5), canhoto[i].nome);
        else
            valor(c, QRectF(x + 1, 11, kLargura - x - 3, 5), canhoto[i].nome, 10, true, Qt::AlignRight);
    }
    caixa(c, QRectF(0, 17, kLargura, 17));
    legenda(c, 0, 17, "Recebi(emos) de");
    pessoa(c, QRectF(1, 21, 185, 5), "lbCanhotoPagador", 10, true);
    pessoa(c, QRectF(1, 27, 185, 7), "lbCanhotoEndereco", 8);
    // Has a fixed height of 10, ending at 45, above the signature line at 48.
    texto(c, QRectF(1, 35, 188, 10), QString(), 8, false, "lbCanhotoDescricao").setWordWrap(true);
    texto(c, QRectF(1, 48, 188, 5),
          "Assinatura: ___________________________________________________ Data: ______ / ______ / _________",
          9);
    pessoa(c, QRectF(0, 55, kLargura, 5), "lbCanhotoAssinante", 9, false, Qt::AlignHCenter);
}

void TFImpRecibo::modelo2() {
    Band& r = *bdRecibo;
    r.setHeight(78);
    texto(r, QRectF(0, 2, 45, 7), "Recibo número:", 12, true);
    valor(r, QRectF(45, 1, 60, 8), "lbNumero", 16, true);
    texto(r, QRectF(0, 14, 35, 5), "Recebi(emos) de:", 9);
    pessoa(r, QRectF(36, 14, 154, 5), "lbPagador", 10, true);
    texto(r, QRectF(0, 21, 35, 5), "Endereço:", 9);
    // The address, the amount in words and the description can each take more lines. The rows
    // below are placed for one line each and mostra shifts them, so a row's top must not be above
    // the design bottom of the growing text it follows.
    estica(r, QRectF(36, 21, 154, 5), 9, false, "lbEnderecoPagador");
    texto(r, QRectF(0, 28, 35, 5), "Valor:", 9);
    valor(r, QRectF(36, 28, 30, 5), "lbValor", 10, true);
    estica(r, QRectF(68, 28, 122, 5), 9, false, "lbExtenso");
    texto(r, QRectF(0, 35, 35, 5), "Referente A:", 9);
    estica(r, QRectF(36, 35, 154, 5), 9, false, "lbDescricao");
    rodapeAssinatura(r, 58, "lbAssinante");
    texto(r, QRectF(0, 70, 120, 5), kRecebidoEm, 9);
}

void TFImpRecibo::modelo3() {
    Band& r = *bdRecibo;
    r.setHeight(64);
    // No fixed caption stands beside this number; leRecibo writes "Recibo número: " into the value
    // itself for model 3.
    valor(r, QRectF(110, 1, 80, 7), "lbNumero", 12, true, Qt::AlignRight);
    // The paragraph ends at 18 in the design and the description starts at 20, so each extra line
    // of the paragraph pushes the description and the signature down.
    estica(r, QRectF(0, 12, kLargura, 6), 11, true, "lbParagrafo");
    estica(r, QRectF(0, 20, kLargura, 5), 10, false, "lbDescricao");
    rodapeAssinatura(r, 44, "lbAssinante");
    texto(r, QRectF(0, 56, 120, 5), kRecebidoEm, 9);
}

void TFImpRecibo::canhotoCarta() {
    Band& c = *bdCanhoto;
    c.setHeight(50);
    texto(c, QRectF(0, 1, kLargura, 4), "Destaque aqui", 7).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Left empty here because the number of dashes depends on the width found at print time;
    // mostra fills it. Model 1 does not call this method, so there the pointer stays null and
    // matches no item.
    tracejado_ = &texto(c, QRectF(0, 5, kLargura, 3), QString(), 6);
    texto(c, QRectF(0, 11, 32, 5), "Recebi(emos) de", 9);
    pessoa(c, QRectF(33, 11, 157, 5), "lbCanhotoPagador", 10, true);
    texto(c, QRectF(0, 18, 40, 5), "O recibo de número: ", 9);
    valor(c, QRectF(40, 18, 40, 5), "lbCanhotoNumero", 10, true);
    texto(c, QRectF(0, 26, 130, 5), "_________________ , ____ de _________________ de 20_____", 9);
    linha(c, QRectF(110, 38, 80, 1));
    texto(c, QRectF(110, 39.5, 30, 4), "Assinatura", 7);
    pessoa(c, QRectF(110, 43, 80, 5), "lbCanhotoAssinante", 9, false, Qt::AlignRight);
}

// ---- printing ----

Label* TFImpRecibo::rotulo(const QString& nome) const {
    // Returns the first label with the name, or nullptr when the current model has none, which
    // escreve accepts.
    for (Label* l : valores_)
        if (l->name() == nome) return l;
    return nullptr;
}

// Writes to the label or the contact block of that name and does nothing when the model has
// neither. That lets leRecibo write the names of every model without asking which one is in use,
// but a name changed on one side alone leaves its field blank without an error.
void TFImpRecibo::escreve(const QString& nome, const QString& caption) {
    if (Label* l = rotulo(nome)) l->setCaption(caption);
    if (auto p = pessoas_.find(nome); p != pessoas_.end()) p->second = caption;
}

void TFImpRecibo::leRecibo() {
    // Closed first so that the query runs again with the current Cod_Recibo on each print.
    qryRecibo.Close();
    qryRecibo.ParamByName("codRecibo").setAsInteger(Cod_Recibo);
    qryRecibo.Open();
    // Starting from fresh data means that a code with no row prints empty fields rather than those
    // of the receipt read before.
    Dados = DadosRecibo();
    if (!qryRecibo.IsEmpty()) {
        Dados.codigo = qryRecibo.FieldByName("CODIGO").AsInteger();
        Dados.chCliente = qryRecibo.FieldByName("CHCLIENTE").AsInteger();
        Dados.data = qryRecibo.FieldByName("DATA").AsDate();
        // A null due date is kept as an invalid QDate, which becomes an empty text below.
        Dados.dataVenc = qryRecibo.FieldByName("DATA_VENC").IsNull()
                             ? QDate()
                             : qryRecibo.FieldByName("DATA_VENC").AsDate();
        Dados.valor = qryRecibo.FieldByName("VALOR").AsMoney();
        Dados.descricao = qryRecibo.FieldByName("DESCRICAO").AsString();
        Dados.nome = campo(qryRecibo, "NOME");
        Dados.endereco = campo(qryRecibo, "ENDERECO");
        Dados.bairro = campo(qryRecibo, "BAIRRO");
        Dados.cidade = campo(qryRecibo, "CIDADE");
        Dados.estado = campo(qryRecibo, "ESTADO");
        Dados.cep = campo(qryRecibo, "CEP");
        Dados.tipoPessoa = campo(qryRecibo, "TIPOPESSOA");
        Dados.cgc = campo(qryRecibo, "CGC");
        Dados.cpf = campo(qryRecibo, "CPF");
        Dados.rg = campo(qryRecibo, "RG");
    }
    // The company's data comes from the form's other query; when that is closed or empty, these
    // fields stay blank.
    if (qryDados.Active() && !qryDados.IsEmpty()) {
        Dados.empresaNome = campo(qryDados, "NOME");
        Dados.empresaEndereco = campo(qryDados, "ENDERECO");
        Dados.empresaCgc = campo(qryDados, "CGC");
    }
    // Only the models that write the amount in words check its range.
    const QString extenso = Membro.modelo == 1 ? QString() : valor_extenso(Dados.valor);
    // Needs Dados complete, company fields included, because the texts written below are taken
    // from its result.
    Textos = recibo_textos::monta(Membro, Dados, extenso);

    const QString dataProcess = Dados.data.isValid() ? Dados.data.toString("dd/MM/yyyy") : QString();
    const QString dataVenc = Dados.dataVenc.isValid() ? Dados.dataVenc.toString("dd/MM/yyyy") : QString();
    // A client code of 0 prints as blank, not as "0".
    const QString cliente = Dados.chCliente ? QString::number(Dados.chCliente) : QString();
    escreve("lbCedente", Textos.cedente);
    escreve("lbPagador", Textos.pagador);
    escreve("lbEnderecoPagador", Textos.enderecoPagador);
    escreve("lbAssinante", Textos.assinante);
    escreve("lbObservacoes", Dados.descricao);
    escreve("lbDescricao", Dados.descricao);
    escreve("lbValorDoc", Textos.valor);
    escreve("lbValorCobrado", Textos.valor);
    escreve("lbValor", Textos.valor);
    // Model 2 alone has this label, so the empty parentheses that model 1 would give are never
    // shown.
    escreve("lbExtenso", "(" + Textos.extenso + ")");
    escreve("lbParagrafo", Textos.paragrafo);
    escreve("lbNumero", Membro.modelo == 3 ? "Recibo número: " + Textos.numero : Textos.numero);
    // The same five values go to the receipt and the stub: "lb" and "lbCanhoto" give "lbNrDoc" and
    // "lbCanhotoNrDoc". These names exist in model 1.
    for (const QString& prefixo : {QString("lb"), QString("lbCanhoto")}) {
        escreve(prefixo + "NrCliente", cliente);
        escreve(prefixo + "NrDoc", Textos.numero);
        escreve(prefixo + "Especie", "Recibo");
        escreve(prefixo + "DataProcess", dataProcess);
        escreve(prefixo + "DataVenc", dataVenc);
    }
    escreve("lbCanhotoValor", Textos.valor);
    escreve("lbCanhotoPagador", Textos.canhotoPagador);
    escreve("lbCanhotoEndereco", Textos.canhotoEndereco);
    escreve("lbCanhotoDescricao", Dados.descricao);
    escreve("lbCanhotoAssinante", Textos.canhotoAssinante);
    escreve("lbCanhotoNumero", Textos.numero);
}

// The band from its design: boxes to the printable width, on a narrower page the texts and lines that
// would pass its edge drawn in as much as the boxes, then what stands under a grown text moved down by
// its growth, measured as the engine draws it.
void TFImpRecibo::mostra(Band& band) {
    const qreal faixa = Qr.pageSetup().contentRect().width();
    std::vector<const Item*> daBanda;
    // itens_ covers both bands, so the items of this one are picked by identity. The pointers stay
    // valid because nothing is added to itens_ here.
    for (const Item& i : itens_)
        for (const auto& own : band.items())
            if (own.get() == i.item) daBanda.push_back(&i);
    std::vector<std::pair<qreal, qreal>> crescimentos; // design bottom, growth
    for (const Item* i : daBanda) {
        // Working from the design rectangle rather than the current one keeps a repeated print
        // from adding its changes to those of the last.
        QRectF r = i->projeto;
        // A box always gets its width from the page; another item does so when its right edge
        // passes it. The floor of 1 keeps a very narrow page from giving a zero or negative width.
        if (i->caixa || r.right() > faixa + kTolerancia)
            r.setWidth(std::max<qreal>(1, recibo_textos::larguraCaixa(r.width(), faixa)));
        i->item->setGeometry(r);
        if (i->item == tracejado_) tracejado_->setCaption(linhaRepetida("- ", tracejado_->font(), r.width()));
        if (!i->estica) continue;
        auto* l = static_cast<Label*>(i->item);
        // Measured with the width already fitted to the page, since a narrower text wraps into
        // more lines. The height only ever increases: a shorter text keeps its design height.
        const qreal altura = units::heightOf(units::layOutLines(l->caption(), l->font(), r.width(),
                                                                int(l->alignment()) | int(Qt::TextWordWrap)));
        if (altura > r.height() + kTolerancia) {
            i->item->setHeight(altura);
            crescimentos.emplace_back(i->projeto.bottom(), altura - r.height());
        }
    }
    // Second pass, once all growths are known. Design positions are compared, so growths simply
    // add up. In model 2, if the address grows by 4 (design bottom 26) and the description by 8
    // (design bottom 40), "Referente A:" at 35 moves 4 and the signature rule at 58 moves 12, to
    // 70. An item beside a grown text starts above its bottom and stays.
    for (const Item* i : daBanda) {
        qreal desce = 0;
        for (const auto& [fundo, cresce] : crescimentos)
            if (i->projeto.top() >= fundo - kTolerancia) desce += cresce;
        if (desce > 0) i->item->setTop(i->projeto.top() + desce);
    }
}

void TFImpRecibo::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base handler so that this title is the one that remains.
    lbTitulo->setCaption(kTituloRecibo);
}

void TFImpRecibo::PageFooterBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::PageFooterBand1BeforePrint(band, printBand);
    // The base handler runs first, then the band is suppressed whatever it decided, so the receipt
    // has no page footer.
    printBand = false;
}

void TFImpRecibo::FormClose() {
    TFImpModelo::FormClose();
    qryRecibo.Close();
}

namespace imp_recibo {

// Dereferences the lookup directly, so it must be called with a pair that Membro_Recibo knows. The
// form keeps the reference, not a copy, so the member has to outlive it.
const MembroRecibo& membro(int modelo, const char* tipo) {
    return *Membro_Recibo(modelo, QString::fromLatin1(tipo));
}

} // namespace imp_recibo

// Each class differs only in the pair it passes. The pair must be the one whose member names that
// class, because Cria chooses by that name and the object name is taken from it.
TFImpReciboTipo2::TFImpReciboTipo2(QWidget* parent) : TFImpRecibo(membro(1, "R"), parent) {}
TFImpReciboTipo_D2::TFImpReciboTipo_D2(QWidget* parent) : TFImpRecibo(membro(1, "D"), parent) {}
TFImpRecibotipo_c1::TFImpRecibotipo_c1(QWidget* parent) : TFImpRecibo(membro(2, "R"), parent) {}
TFImpRecibotipo_d1::TFImpRecibotipo_d1(QWidget* parent) : TFImpRecibo(membro(2, "D"), parent) {}
TFImpRecibotipo_c3::TFImpRecibotipo_c3(QWidget* parent) : TFImpRecibo(membro(3, "R"), parent) {}
TFImpRecibotipo_d3::TFImpRecibotipo_d3(QWidget* parent) : TFImpRecibo(membro(3, "D"), parent) {}
