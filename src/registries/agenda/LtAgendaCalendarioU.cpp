/*
 * Shows one month as a grid and lets the user move by month or year, open a day or go back to the
 * main window. montacalendario is the centre: opening, activation and navigation all call it, and
 * it loads the marks, stores Grade and Data_Mostrada, then fills the table. Painting and double
 * clicks read those two members rather than the table items, so the members and the items must
 * change together. Data_Base follows separately, as the starting point for navigation.
 */
#include "LtAgendaCalendarioU.h"

#include "Clock.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "Ltdetalhes_calenU.h"
#include "ModuloU.h"
#include "PrincipalU.h"
#include "RotinasU.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kTituloAtivo(0x99, 0xB4, 0xD1);

// Paints the whole cell itself with the colours the form returns, so the style's own selection and
// focus drawing does not appear. The form is the parent and outlives the delegate.
class CelulaDelegate : public QStyledItemDelegate {
public:
    explicit CelulaDelegate(TFLtAgendaCalendario* form) : QStyledItemDelegate(form), form_(form) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selecionada = option.state & QStyle::State_Selected;
        const auto cor = form_->Aparencia_Celula(index.row(), index.column(), selecionada);
        p->save();
        p->fillRect(option.rect, cor.fundo);
        p->setPen(cor.texto);
        // Line breaks in the text are honoured, which puts each marker on its own line below the
        // day number.
        p->drawText(option.rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    index.data().toString());
        p->restore();
    }

private:
    TFLtAgendaCalendario* form_;
};

QToolButton* botao(QWidget* parent, const char* name, QStyle::StandardPixmap icone, const QString& dica) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

} // namespace

const ListSpec& TFLtAgendaCalendario::Spec() {
    static const ListSpec spec = Lista_Sem_Linhas("Calendário", 194);
    return spec;
}

TFLtAgendaCalendario::TFLtAgendaCalendario() : TFLtModelo(Spec()) {
    // The base class's list is hidden, and the calendar is placed in the layout returned here.
    QVBoxLayout* base = Esconde_Lista(this);

    auto* corpo = new QWidget(this);
    auto* h = new QHBoxLayout(corpo);
    h->setContentsMargins(0, 0, 0, 0);

    pnLateral = new QFrame(corpo);
    pnLateral->setObjectName("pnLateral");
    pnLateral->setFrameShape(QFrame::Panel);
    auto* lateral = new QVBoxLayout(pnLateral);
    Image1 = new QLabel(pnLateral);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    LabelVertical = new QLabel(pnLateral);
    LabelVertical->setObjectName("LabelVertical");
    LabelVertical->setAlignment(Qt::AlignCenter);
    QString vertical;
    // A line break after each character makes the word read downwards.
    for (QChar c : QStringLiteral(" P R I N C I P A L "))
        vertical += QString(c) + '\n';
    LabelVertical->setText(vertical);
    Image2 = new QLabel(pnLateral);
    Image2->setObjectName("Image2");
    Image2->setPixmap(style()->standardIcon(QStyle::SP_ArrowBack).pixmap(32, 32));
    lateral->addWidget(Image1);
    lateral->addWidget(LabelVertical, 1);
    lateral->addWidget(Image2);
    // A QLabel has no clicked signal, so mouse releases on these three are caught in eventFilter.
    for (QLabel* l : {Image1, LabelVertical, Image2}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    h->addWidget(pnLateral);

    auto* painel = new QWidget(corpo);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(2, 2, 2, 2);
    auto* topo = new QHBoxLayout;
    spAnoAnterior = botao(painel, "spAnoAnterior", QStyle::SP_MediaSkipBackward, "Ano anterior");
    spMesAnterior = botao(painel, "spMesAnterior", QStyle::SP_MediaSeekBackward, "Mês anterior");
    lbMes = new QLabel(painel);
    lbMes->setObjectName("lbMes");
    lbMes->setAlignment(Qt::AlignCenter);
    QFont fonte = lbMes->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    lbMes->setFont(fonte);
    spProximoMes = botao(painel, "spProximoMes", QStyle::SP_MediaSeekForward, "Próximo mês");
    spProximoAno = botao(painel, "spProximoAno", QStyle::SP_MediaSkipForward, "Próximo ano");
    topo->addWidget(spAnoAnterior);
    topo->addWidget(spMesAnterior);
    topo->addWidget(lbMes, 1);
    topo->addWidget(spProximoMes);
    topo->addWidget(spProximoAno);
    v->addLayout(topo);

    // Seven rows are the most a month can need: the week-day row and six weeks.
    StringGrid1 = new QTableWidget(7, 7, painel);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setItemDelegate(new CelulaDelegate(this));
    // The week days sit in row 0 of the table, as both real headers are hidden. They are written
    // once, because montacalendario starts at row 1.
    for (int c = 0; c < 7; ++c)
        StringGrid1->setItem(0, c, new QTableWidgetItem(GradeMes::Cabecalho().at(c)));
    v->addWidget(StringGrid1, 1);
    h->addWidget(painel, 1);
    base->addWidget(corpo, 1);

    connect(spAnoAnterior, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spAnoAnteriorClick(); }); });
    connect(spMesAnterior, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spMesAnteriorClick(); }); });
    connect(spProximoMes, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spProximoMesClick(); }); });
    connect(spProximoAno, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spProximoAnoClick(); }); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { runGuarded([this] { StringGrid1DblClick(); }); });
}

void TFLtAgendaCalendario::FormShow() {
    TFLtModelo::FormShow();
    // Leaving here keeps Data_Mostrada invalid, which also stops FormActivate from querying.
    if (!Perm_Visualiza) return;
    ajustaTamanhos();
    pnLateral->setVisible(Esquema_Visual != "2");
    runGuarded([this] {
        Data_Base = Primeiro_Dia_Mes(os::Clock::today());
        montacalendario(os::Clock::today());
    });
}

void TFLtAgendaCalendario::FormActivate() {
    TFLtModelo::FormActivate();
    // Rebuilt from the database at every activation, so changes made meanwhile show.
    if (Data_Mostrada.isValid()) montacalendario(Data_Mostrada);
}

bool TFLtAgendaCalendario::FormKeyDown(QKeyEvent*) {
    return false; // the base list's keys act on its hidden grid
}

void TFLtAgendaCalendario::resizeEvent(QResizeEvent* e) {
    TFLtModelo::resizeEvent(e);
    ajustaTamanhos();
}

// Shares the visible area among six week rows and seven columns, with a floor of 20 pixels. For
// 700 x 440, rows get int(73.3 - 6) - 2 = 65 and columns 98; six rows plus the 25-pixel week-day
// row take 415, so everything fits without the disabled scroll bars.
void TFLtAgendaCalendario::ajustaTamanhos() {
    const QSize area = StringGrid1->viewport()->size();
    const int altura = std::max(20, int(area.height() / 6.0 - 6) - 2);
    const int largura = std::max(20, area.width() / 7 - 2);
    StringGrid1->verticalHeader()->setDefaultSectionSize(altura);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(largura);
    // Must follow the default size, which resizes the existing rows, this one included.
    StringGrid1->setRowHeight(0, 25);
}

void TFLtAgendaCalendario::montacalendario(const QDate& data) {
    const QHash<int, MarcasDia> marcas = Marcas_Mes(ibtPrincipal, data);
    // The marks are already in memory, so the transaction is ended here and does not stay open
    // while the month is on screen.
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::Commit);
    Grade = Monta_Grade(data, marcas);
    lbMes->setText(Mes_Extenso(data) + " de " + QString::number(data.year()));
    Data_Mostrada = data;
    // Either 6 or 7, depending on the month, so rows left over from a longer month are dropped.
    StringGrid1->setRowCount(Grade.linhas);
    // The table owns its items and deletes the one being replaced, so nothing needs freeing here.
    for (int r = 1; r < Grade.linhas; ++r)
        for (int c = 0; c < 7; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(Grade.celula[r][c]));
    ajustaTamanhos();

    const QDate hoje = os::Clock::today();
    // Today's cell is selected only the first time its month is built. Later rebuilds, which
    // happen at each activation, leave the user's selection and focus alone.
    if (!focoHoje_ && data.year() == hoje.year() && data.month() == hoje.month()) {
        for (int r = 1; r < Grade.linhas; ++r)
            for (int c = 0; c < 7; ++c)
                if (Dia_Celula(Grade.celula[r][c]) == hoje.day()) {
                    focoHoje_ = true;
                    StringGrid1->setFocus();
                    StringGrid1->setCurrentCell(r, c);
                }
    }
    // Colours depend on Data_Mostrada and Grade as well as on the item text, so the whole grid is
    // repainted.
    StringGrid1->viewport()->update();
}

// Data_Base advances only after the month has been built. If the build throws, it still matches
// the month on screen and the next click starts from there.
void TFLtAgendaCalendario::navega(QDate (*move)(const QDate&)) {
    const QDate nova = move(Data_Base);
    montacalendario(nova);
    Data_Base = nova;
}

void TFLtAgendaCalendario::spAnoAnteriorClick() {
    navega(&Ano_Anterior);
}
void TFLtAgendaCalendario::spMesAnteriorClick() {
    navega(&Mes_Anterior);
}
void TFLtAgendaCalendario::spProximoMesClick() {
    navega(&Proximo_Mes);
}
void TFLtAgendaCalendario::spProximoAnoClick() {
    navega(&Proximo_Ano);
}

// Later assignments override earlier ones: an empty cell, a plain day, a marked day, the
// selection, then the week-day row or today. Today therefore stays red even while selected.
TFLtAgendaCalendario::Aparencia TFLtAgendaCalendario::Aparencia_Celula(int linha, int coluna,
                                                                       bool selecionada) const {
    const QString texto = linha < 7 && coluna < 7 ? Grade.celula[linha][coluna] : QString();
    Aparencia a{Cor3DClara(), Cor3DClara()};
    if (!texto.isEmpty() && linha > 0) a = {Qt::white, Qt::black};
    // A bare day number has at most two characters, so a longer text means at least one marker
    // line.
    if (linha > 0 && texto.size() > 2) a = {palette().color(QPalette::ToolTipBase), Qt::black};
    if (selecionada) a = {palette().color(QPalette::Highlight), Qt::white};
    if (linha == 0) a = {kTituloAtivo, Qt::black};
    const QDate hoje = os::Clock::today();
    if (linha > 0 && Data_Mostrada.year() == hoje.year() && Data_Mostrada.month() == hoje.month() &&
        Dia_Celula(texto) == hoje.day())
        a = {Qt::red, Qt::white};
    return a;
}

void TFLtAgendaCalendario::StringGrid1DblClick() {
    int linha = StringGrid1->currentRow();
    const int coluna = StringGrid1->currentColumn();
    // Row 0 holds the week days, and the current row is -1 when no cell is current.
    if (linha < 1 || coluna < 0) return;
    const int dia = Dia_Celula(Grade.celula[linha][coluna]);
    // Blank cells before the first day and after the last one give 0.
    if (dia < 1) return;
    // Set before the window is opened, so the chosen day is available to it from the start.
    Dia_Calendario = QDate(Data_Mostrada.year(), Data_Mostrada.month(), dia);
    // An open day window is brought forward and shows the new day.
    auto* janela = qobject_cast<TFLtdetalhes_calen*>(Abre_Form("TFLtdetalhes_calen", 1, this));
    // Skipped when the window already shows this day, which avoids loading it twice.
    if (janela && janela->Dia_Mostrado() != Dia_Calendario) janela->Mostra_Dia(Dia_Calendario);
}

void TFLtAgendaCalendario::LabelVerticalClick() {
    // The main window is found by its type among the top-level windows; if there is none, the
    // click does nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* principal = qobject_cast<TFPrincipal*>(w)) principal->FechaMDIs();
}

bool TFLtAgendaCalendario::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == Image1 || watched == Image2 || watched == LabelVertical)) {
        runGuarded([this] { LabelVerticalClick(); });
        // Reports the release as handled, so the label does not process it as well.
        return true;
    }
    return TFLtModelo::eventFilter(watched, event);
}
