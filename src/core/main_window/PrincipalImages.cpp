/*
 * Paints the window pictures with QPainter at run time, so no image files are needed. A table
 * gives each picture index its colour and mark; desenha turns one row into a tile, and
 * Imagem_Atalho keeps each tile after its first request. The two icons are built once, on their
 * first call, and later calls share the result. Since pixmaps are created here, the first call has
 * to come after the QGuiApplication exists and from the GUI thread.
 */
#include "PrincipalImages.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Rows are matched to ImagemAtalho by position alone, so a new enumerator needs its row at the
// same place. A row left out at the end still compiles and gives an invalid colour with a null
// texto.
struct Figura {
    QColor cor;
    const char* texto;
};

// A coloured tile with a short mark per kind of window.
const Figura kFiguras[Quantidade_Imagens] = {
    {QColor(0x2e, 0x7d, 0x32), "CT"}, // contatos
    {QColor(0x1e, 0x56, 0x9e), "VE"}, // veículos
    {QColor(0xef, 0x6c, 0x00), "OR"}, // orçamentos
    {QColor(0xc6, 0x28, 0x28), "OS"}, // ordens de serviço
    {QColor(0x6d, 0x4c, 0x41), "EN"}, // compras
    {QColor(0x00, 0x83, 0x8f), "VD"}, // vendas
    {QColor(0x55, 0x8b, 0x2f), "PR"}, // produtos
    {QColor(0x45, 0x27, 0xa0), "SV"}, // serviços
    {QColor(0x8d, 0x6e, 0x63), "%"},  // comissões
    {QColor(0x00, 0x69, 0x5c), "AG"}, // agenda
    {QColor(0x28, 0x35, 0x93), "31"}, // calendário
    {QColor(0x61, 0x61, 0x61), "↺"},  // logoff
    {QColor(0x1b, 0x5e, 0x20), "⌂"},  // tela principal
    {QColor(0xb7, 0x1c, 0x1c), "✕"},  // finalizar
    {QColor(0x2e, 0x7d, 0x32), "$"},  // financeiro
    {QColor(0x0d, 0x47, 0xa1), "BC"}, // bancos
    {QColor(0x5d, 0x40, 0x37), "CH"}, // títulos
    {QColor(0x37, 0x47, 0x4f), "NF"}, // notas
    {QColor(0x4e, 0x34, 0x2e), "TR"}, // tributos
    {QColor(0x01, 0x57, 0x9b), "?"},  // pesquisa
    {QColor(0x6a, 0x1b, 0x9a), "HI"}, // histórico
    {QColor(0x42, 0x42, 0x42), "RL"}, // relatórios
    {QColor(0xad, 0x14, 0x57), "GR"}, // gráficos
    {QColor(0x54, 0x6e, 0x7a), "⚙"},  // ferramentas
    {QColor(0x37, 0x47, 0x4f), "±"},  // calculadora
    {QColor(0x88, 0x0e, 0x4f), "♪"},  // mídia
    {QColor(0x30, 0x3f, 0x9f), "US"}, // usuários
    {QColor(0x45, 0x5a, 0x64), "CF"}, // configurações
    {QColor(0x00, 0x4d, 0x40), "BK"}, // backup
    {QColor(0x21, 0x21, 0x21), "DB"}, // sql
    {QColor(0x0d, 0x47, 0xa1), "EM"}, // empresa
    {QColor(0x60, 0x7d, 0x8b), "▦"},  // janelas
    {QColor(0x1a, 0x23, 0x7e), "i"},  // sobre
};

QPixmap desenha(const Figura& f) {
    QPixmap pixmap(32, 32);
    // A new QPixmap has undefined content; without this fill the corners outside the rounded
    // border could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, 32);
    fundo.setColorAt(0, f.cor.lighter(135));
    fundo.setColorAt(1, f.cor);
    QPainterPath borda;
    // The half-pixel inset puts the 1-pixel outline, centred on the path, over exactly 1 to 31, so
    // it stays sharp on its straight sides.
    borda.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    p.fillPath(borda, fundo);
    p.setPen(QPen(f.cor.darker(140), 1));
    p.drawPath(borda);
    QFont fonte("DejaVu Sans");
    fonte.setBold(true);
    // The length is taken after decoding, in characters and not bytes: "↺" is three bytes but one
    // character and gets 17 pixels, while "CT" gets 12 so that both letters fit.
    fonte.setPixelSize(QString::fromUtf8(f.texto).size() > 1 ? 12 : 17);
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromUtf8(f.texto));
    return pixmap;
}

} // namespace

QPixmap Imagem_Atalho(int index) {
    // Quantidade_Imagens is the count, not a picture, so it is refused too; the table is never
    // read outside its rows.
    if (index < 0 || index >= Quantidade_Imagens) return {};
    static QHash<int, QPixmap> prontas;
    auto it = prontas.find(index);
    if (it == prontas.end()) it = prontas.insert(index, desenha(kFiguras[index]));
    return *it;
}

QIcon Icone_Programa() {
    static const QIcon icone = [] {
        QIcon i;
        for (int lado : {16, 32, 48, 64}) {
            QPixmap pixmap(lado, lado);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            // All coordinates below are in a 32-unit square; at 48 pixels the factor is 1.5, so
            // the 30-unit background becomes 45 pixels wide.
            p.scale(lado / 32.0, lado / 32.0);
            QPainterPath fundo;
            fundo.addRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
            p.fillPath(fundo, QColor(0x2c, 0x57, 0xa8));
            // A gear: a ring with six teeth.
            p.translate(16, 16);
            p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::FlatCap));
            // With the origin at the centre, each tooth is the same line turned 60 degrees
            // further.
            for (int dente = 0; dente < 6; ++dente) {
                p.drawLine(QPointF(0, 8), QPointF(0, 12.5));
                p.rotate(60);
            }
            p.setPen(QPen(Qt::white, 3));
            p.setBrush(Qt::NoBrush);
            // Radius 7.5 with a 3-unit pen covers 6 to 9, overlapping the teeth that start at 8,
            // so no gap shows between them.
            p.drawEllipse(QPointF(0, 0), 7.5, 7.5);
            p.end();
            i.addPixmap(pixmap);
        }
        return i;
    }();
    return icone;
}

QIcon Icone_Ajuda() {
    static const QIcon icone = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x1a, 0x4f, 0x9c), 1));
        p.setBrush(QColor(0x2f, 0x74, 0xd0));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        // The question mark drawn as strokes, the same with any font.
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // drawPath also fills with the current brush; clearing it leaves only the strokes.
        p.setBrush(Qt::NoBrush);
        QPainterPath gancho;
        gancho.moveTo(5.2, 6);
        // The arc's centre is (8, 5.8) and its radius 2.8. It runs clockwise from the left over
        // the top and right to the bottom at (8, 8.6), where the stem goes straight down to 10.
        gancho.arcTo(QRectF(5.2, 3, 5.6, 5.6), 180, -270);
        gancho.quadTo(8, 8.6, 8, 10);
        p.drawPath(gancho);
        p.drawPoint(QPointF(8, 12.6));
        p.end();
        return QIcon(pixmap);
    }();
    return icone;
}
