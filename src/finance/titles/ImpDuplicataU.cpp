#include "ImpDuplicataU.h"

#include "ContactBlock.h"
#include "GlobaisRelatorioU.h"
#include "Label.h"
#include "LayoutUnits.h"
#include "QRRotuloGiradoU.h"
#include "QueryDataSource.h"
#include "ShapeItem.h"

#include <QFont>

using namespace report;
using namespace imp_titulo;

// One trade bill's copy: the issuer block, the numbers, the drawee, the amount in words, the
// acceptance and, along the left edge, the issuer turned upwards; the cut line under it.
class CopiaDuplicata {
public:
    static constexpr qreal kAltura = 127;
    // The issuer's name ends short of "DUPLICATA"; the texts end short of the frame.
    static constexpr qreal kLarguraNome = 94;
    static constexpr qreal kDireitaTexto = 188;

    CopiaDuplicata(Band& b, db::Query* dados) : corte(b, 121, ajuste) {
        // the issuer, turned along the left edge
        giradoNome = &girado(b, QRectF(1, 8, 4, 5), QString(), 7);
        giradoNome2 = &girado(b, QRectF(3.5, 8, 3, 5), QString(), 7);
        giradoCnpj = &girado(b, QRectF(5, 8, 4, 5), QString(), 7);
        ajuste.alarga(caixa(b, QRectF(10, 0, 180, 119)));

        logo = &b.add<QueryImageField>(QRectF(12, 2, 30, 21), dados, QStringLiteral("LOGOTIPO"));
        // the name stays clear of "DUPLICATA" beside it, smaller, then on a second line, when it is long
        ContactBlock& nome =
            bloco(b, QRectF(0, 2, kLarguraNome, 6), QFont(QStringLiteral("Arial"), 11, QFont::Bold));
        nome.addRow().cell(0, QString(), ContactBlock::of(&textos_.emitenteNome));
        emitenteCnpjRotulo = &texto(b, QRectF(0, 8, 10, 4), "CNPJ:", 8);
        emitenteCnpj = &texto(b, QRectF(0, 8, 40, 4), QString(), 8);
        emitenteInscRotulo = &texto(b, QRectF(0, 8, 22, 4), "Insc.Estadual:", 8);
        emitenteInscEst = &texto(b, QRectF(0, 8, 30, 4), QString(), 8);
        // left of "Data de Emissão"
        ContactBlock& municipio = bloco(b, QRectF(0, 12.5, 72, 5), QFont(QStringLiteral("Arial"), 8));
        municipio.addRow().cell(0, QString(), ContactBlock::of(&textos_.emitenteMunicipio));
        // below the date, as wide as the frame leaves it: smaller, then over more lines
        emitenteEndereco = &bloco(b, QRectF(0, 17.5, 100, 7.5), QFont(QStringLiteral("Arial"), 8));
        emitenteEndereco->addRow().cell(0, QString(), ContactBlock::of(&textos_.emitenteEndereco));
        emitente = {{&nome, 0},
                    {emitenteCnpjRotulo, 0},
                    {emitenteCnpj, 11},
                    {emitenteInscRotulo, 52},
                    {emitenteInscEst, 75},
                    {&municipio, 0},
                    {emitenteEndereco, 0}};
        Label& titulo = texto(b, QRectF(140, 2, 48, 8), "DUPLICATA", 16, true);
        titulo.setAlignment(Qt::AlignRight | Qt::AlignTop);
        ajuste.move(titulo);
        dataEmissao = &texto(b, QRectF(128, 13, 60, 4), QString(), 8);
        dataEmissao->setAlignment(Qt::AlignRight | Qt::AlignTop);
        ajuste.move(*dataEmissao);

        // the numbers
        const struct {
            const char* rotulo;
            qreal largura;
            Label** valor;
        } numeros[] = {{"NF-FATF/ DUPLICATA - Valor", 38, &valor},
                       {"NF Fatura nº", 30, &nfFatura},
                       {"Duplicata - nº de ordem", 36, &numOrdem},
                       {"Vencimento", 28, &vencimento},
                       {"PARA USO DA INSTITUIÇÃO FINANCEIRA", 46, nullptr}};
        qreal x = 11;
        for (const auto& n : numeros) {
            ShapeItem& moldura = caixa(b, QRectF(x, 25, n.largura, 14));
            Label& rotulo =
                texto(b, QRectF(x + 1, 25.5, n.largura - 2, 3.5), QString::fromUtf8(n.rotulo), 6, true);
            if (n.valor) {
                *n.valor = &texto(b, QRectF(x + 1, 31, n.largura - 2, 5), QString(), 10, true);
                (*n.valor)->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            } else {
                // the last box takes the extra width; its caption over two lines
                rotulo.setFont(QFont(QStringLiteral("Arial"), 6, QFont::Bold));
                rotulo.setWordWrap(true);
                rotulo.setHeight(6);
                ajuste.alarga(moldura);
                ajuste.alarga(rotulo);
            }
            x += n.largura;
        }

        texto(b, QRectF(12, 41, 23, 4), "Desconto de:", 8, true);
        desconto = &texto(b, QRectF(36, 41, 18, 4), QString(), 8);
        pagAte = &texto(b, QRectF(55, 41, 70, 4), QString(), 8);
        texto(b, QRectF(12, 46, 32, 4), QString::fromUtf8("Condições Especiais"), 8, true);
        condicoes = &texto(b, QRectF(47, 46, 141, 4), QString(), 8);
        ajuste.alarga(*condicoes);

        // the drawee
        ajuste.alarga(caixa(b, QRectF(11, 51, 178, 28)));
        // the drawee: each text smaller, then over more lines, the rows below moving down within the box
        ContactBlock& sacado = bloco(b, QRectF(12, 52.5, 176, 26), QFont(QStringLiteral("Arial"), 8));
        sacado.setCaptionFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
        auto de = [this](QString TextosDuplicata::*campo) {
            return [this, campo](const PrintContext&) { return textos_.*campo; };
        };
        sacado.addRow().cell(0, "Nome do Sacado:", de(&TextosDuplicata::sacadoNome), 30);
        // the second column starts where the longest address and district each take two lines at most
        sacado.addRow()
            .cell(0, QString::fromUtf8("Endereço:"), de(&TextosDuplicata::sacadoEndereco), 30)
            .cell(106, "Bairro:", de(&TextosDuplicata::sacadoBairro), 13);
        sacado.addRow()
            .cell(0, QString::fromUtf8("Município:"), de(&TextosDuplicata::sacadoMunicipio), 30)
            .cell(106, "Estado:", de(&TextosDuplicata::sacadoEstado), 13)
            .cell(130, "CEP:", de(&TextosDuplicata::sacadoCep), 9);
        sacado.addRow()
            .cell(0, QString::fromUtf8("Praça Pagamento:"), de(&TextosDuplicata::praca), 30)
            .cell(106, "Fone:", de(&TextosDuplicata::sacadoFone), 10);
        sacado.addRow()
            .cell(0, de(&TextosDuplicata::sacadoDocRotulo), de(&TextosDuplicata::sacadoDoc), 30)
            .cell(
                106,
                [this](const PrintContext&) {
                    return textos_.sacadoInscVisivel ? QStringLiteral("Insc. Estadual:") : QString();
                },
                [this](const PrintContext&) {
                    return textos_.sacadoInscVisivel ? textos_.sacadoInscEst : QString();
                },
                25);
        ajuste.alarga(sacado);

        ajuste.alarga(caixa(b, QRectF(11, 81, 178, 12)));
        texto(b, QRectF(12, 81.5, 60, 3.5), "VALOR POR EXTENSO", 7, true);
        extenso = &texto(b, QRectF(12, 85.5, 176, 7), QString(), 9);
        extenso->setWordWrap(true);
        ajuste.alarga(*extenso);

        aceite = &texto(b, QRectF(12, 95, 176, 10), QString(), 8);
        aceite->setWordWrap(true);
        ajuste.alarga(*aceite);

        texto(b, QRectF(14, 108, 50, 4), "Em  _____ /_____/_____", 9);
        texto(b, QRectF(14, 113, 50, 4), "Data do Aceite", 8);
        ShapeItem& assinatura = b.add<ShapeItem>(QRectF(95, 109, 90, 4), Shape::HorizontalLine, 0.5);
        ajuste.move(assinatura);
        Label& rotuloAssinatura = texto(b, QRectF(95, 113, 90, 4), "Assinatura do Sacado", 8);
        rotuloAssinatura.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        ajuste.move(rotuloAssinatura);
    }

    void preenche(const TextosDuplicata& t, bool comCorte, qreal extra, bool np) {
        textos_ = t;
        ajuste.aplica(extra);
        corte.mostra(comCorte);
        // the issuer's text beside the logo, or at the left edge without it
        logo->setEnabled(t.comLogo);
        const qreal inicio = t.comLogo ? 44 : 12;
        for (const auto& [item, x] : emitente)
            item->setLeft(inicio + x);
        emitenteEndereco->setWidth(kDireitaTexto + extra - inicio);
        emitenteCnpj->setCaption(t.emitenteCnpj);
        emitenteInscEst->setCaption(t.emitenteInscEst);
        dataEmissao->setCaption(t.dataEmissao);
        valor->setCaption(t.valor);
        nfFatura->setCaption(t.nfFatura);
        numOrdem->setCaption(t.numOrdem);
        vencimento->setCaption(t.vencimento);
        desconto->setCaption(t.desconto);
        pagAte->setCaption(t.pagAte);
        condicoes->setCaption(t.condicoes);
        extenso->setCaption(t.extenso);
        aceite->setCaption(t.aceite);
        // with "NP" the turned text starts higher: it is anchored lower down
        for (TQRRotuloGirado* g : {giradoNome, giradoNome2, giradoCnpj})
            g->setTop(np ? 62 : 8);
        viraNome(t.giradoNome);
        giradoCnpj->setCaption(t.giradoCnpj);
    }

private:
    // The turned name along the frame's height: smaller, down to the smallest size read, then in two
    // turned lines, the document moving right.
    void viraNome(const QString& nome) {
        constexpr qreal kComprimento = 110, kX = 1;
        QFont f(QStringLiteral("Arial"), 7);
        while (units::widthOf(nome, f) > kComprimento && f.pointSizeF() - 0.5 >= kSmallestPoints)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        QString primeira = nome, segunda;
        if (units::widthOf(nome, f) > kComprimento) {
            // the last blank the first line reaches
            qsizetype corte = nome.lastIndexOf(QLatin1Char(' '));
            while (corte > 0 && units::widthOf(nome.left(corte), f) > kComprimento)
                corte = nome.lastIndexOf(QLatin1Char(' '), corte - 1);
            if (corte > 0) {
                primeira = nome.left(corte);
                segunda = nome.mid(corte + 1);
            }
        }
        // two lines and the document closer together, in the name's size, clear of the frame
        const bool duas = !segunda.isEmpty();
        const qreal linha = units::pointsToMm(f.pointSizeF()) * 1.45;
        const qreal x = duas ? 0.6 : kX;
        giradoNome->setFont(f);
        giradoNome2->setFont(f);
        giradoCnpj->setFont(duas ? f : QFont(QStringLiteral("Arial"), 7));
        giradoNome->setLeft(x);
        giradoNome->setCaption(primeira);
        giradoNome2->setCaption(segunda);
        giradoNome2->setLeft(x + linha);
        giradoCnpj->setLeft(duas ? x + 2 * linha : 5);
    }

    Ajuste ajuste;
    LinhaCorte corte;
    QueryImageField* logo;
    static ContactBlock& bloco(Band& b, const QRectF& r, const QFont& fonte) {
        auto& c = b.add<ContactBlock>(r);
        c.setGrows(false);
        c.setFont(fonte);
        c.setRowHeight(4.5);
        return c;
    }

    // The copy's texts, which the blocks read as they print.
    TextosDuplicata textos_;
    Label *emitenteCnpjRotulo, *emitenteCnpj, *emitenteInscRotulo, *emitenteInscEst, *dataEmissao, *valor,
        *nfFatura, *numOrdem, *vencimento, *desconto, *pagAte, *condicoes, *extenso, *aceite;
    ContactBlock* emitenteEndereco;
    TQRRotuloGirado *giradoNome, *giradoNome2, *giradoCnpj;
    std::vector<std::pair<ReportItem*, qreal>> emitente; // offsets from the block's left
};

TFImpDuplicataBase::TFImpDuplicataBase(bool np) : TFImpTitulo(CopiaDuplicata::kAltura, 2, np) {
    copia_ = std::make_unique<CopiaDuplicata>(*Detalhe, &qryDados);
}

TFImpDuplicataBase::~TFImpDuplicataBase() = default;

void TFImpDuplicataBase::preparaTextos(const std::vector<DadosTitulo>& titulos, const QDate& emissao) {
    textos_.clear();
    for (const DadosTitulo& t : titulos)
        textos_.push_back(imp_titulo::textosDuplicata(t, emissao, Qr.locale()));
}

void TFImpDuplicataBase::preencheCopia(int indice, bool corte, qreal extra) {
    if (indice < 0 || indice >= static_cast<int>(textos_.size())) return;
    copia_->preenche(textos_[static_cast<std::size_t>(indice)], corte, extra, Impressao_NP == "NP");
}

TFImpDuplicata::TFImpDuplicata() : TFImpDuplicataBase(false) {
    setObjectName("FImpDuplicata");
    setWindowTitle("Duplicata");
    Qr.setTitle("Duplicata");
}

void TFImpDuplicata::abreTitulos(db::Query& q) {
    q.setSQL(imp_titulo::kSelectTitulo);
    q.ParamByName("cod_duplicata").setAsInteger(Cod_Duplicata);
}

std::vector<std::pair<int, bool>> TFImpDuplicata::copias(int titulos) const {
    if (titulos == 0) return {};
    if (Duas_Vias) return {{0, true}, {0, false}};
    return {{0, false}};
}

TFImpDuplicata_todas::TFImpDuplicata_todas() : TFImpDuplicataBase(true) {
    setObjectName("FImpDuplicata_todas");
    setWindowTitle("Duplicatas");
    Qr.setTitle("Duplicatas");
}

void TFImpDuplicata_todas::abreTitulos(db::Query& q) {
    q.setSQL(imp_titulo::kSelectGrupo);
    q.ParamByName("cod_origem_geral").setAsString(Origem_Geral);
    q.ParamByName("cod_ch_origem").setAsInteger(Ch_Origem);
    q.ParamByName("tipo").setAsString("D");
}

// Two copies a title, a page each.
std::vector<std::pair<int, bool>> TFImpDuplicata_todas::copias(int titulos) const {
    std::vector<std::pair<int, bool>> c;
    for (int i = 0; i < titulos; ++i) {
        c.emplace_back(i, true);
        c.emplace_back(i, false);
    }
    return c;
}
