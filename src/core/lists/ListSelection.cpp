// The list window's selection and legend strip, and the colours of its rows.
#include "LtModeloU.h"

#include "DbGrid.h"
#include "ListWidgets.h"
#include "WrappingRow.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>

using list_widgets::ListGridModel;

namespace {

// Paints a row that has colours of its own without the selection highlight.
class SelecaoColoridaDelegate : public QStyledItemDelegate {
public:
    // The wrapped delegate is only borrowed: painting and size hints are passed on to it, so it
    // has to live as long as this object.
    SelecaoColoridaDelegate(QAbstractItemDelegate* original, QObject* parent)
        : QStyledItemDelegate(parent), original_(original) {}

    // The test is made cell by cell. A background from the model, whether the row's own colour, a
    // highlighted column or the ordered column, turns the highlight off for that cell; cells
    // without one are painted selected as usual. The option arrives const, so the flag is cleared
    // on a copy.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        if (index.data(Qt::BackgroundRole).isValid()) o.state &= ~QStyle::State_Selected;
        original_->paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return original_->sizeHint(option, index);
    }

private:
    QAbstractItemDelegate* original_;
};

const QString kVerLegenda = QStringLiteral("Ver Legenda");
const QString kOcultarLegenda = QStringLiteral("Ocultar Legenda");

// The object name is what tells the strip's panels apart, since all of them come from here with
// the same layout settings.
QFrame* stripPanel(QWidget* parent, const QString& name) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    // The options wrap rather than widen the list past its window.
    auto* l = new ui::WrappingRow(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    return p;
}

// A sample box of the legend: its caption on the row colours it stands for; a click chooses its option.
class SampleLabel : public QLabel {
public:
    SampleLabel(const TFLtModelo::AmostraLegenda& a, std::function<void()> onClick, QWidget* parent)
        : QLabel(a.legenda, parent), onClick_(std::move(onClick)) {
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::Box);
        setMinimumWidth(90);
        // A label leaves its background to the parent unless this is on, and the sample's Window
        // colour would then not be seen.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, a.fundo);
        p.setColor(QPalette::WindowText, a.texto);
        setPalette(p);
        // An empty onClick makes a plain sample: no hand cursor, and the release handler skips the
        // call.
        if (onClick_) setCursor(Qt::PointingHandCursor);
    }

protected:
    // The choice is made on release and only inside the box, so dragging off the sample before
    // letting go cancels it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (onClick_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick_();
        QLabel::mouseReleaseEvent(e);
    }

private:
    std::function<void()> onClick_;
};

} // namespace

QColor TFLtModelo::Cor3DClara() {
    return QColor(0xE3, 0xE3, 0xE3);
}

// Builds the strip from the options and the legend samples. Position i ties together an option's
// filter, its radio and its click handler, and Seleciona relies on that. The filters are cleared
// here but the radios and samples are appended, so the pairing holds for one call per window.
void TFLtModelo::Monta_Selecao(const QList<OpcaoSelecao>& opcoes, const QList<AmostraLegenda>& amostras) {
    filtrosSelecao_.clear();
    for (const OpcaoSelecao& o : opcoes)
        filtrosSelecao_ << o.filtro;
    auto* strip = stripPanel(Panel_Utilitarios, QStringLiteral("pnSelecaoLegenda"));
    auto* stripLayout = static_cast<QHBoxLayout*>(strip->layout());

    if (!opcoes.isEmpty()) {
        pnSeleciona = stripPanel(strip, QStringLiteral("pnSeleciona"));
        pnSeleciona->layout()->addWidget(new QLabel(QStringLiteral("Seleciona:"), pnSeleciona));
        for (int i = 0; i < opcoes.size(); ++i) {
            auto* rb = new QRadioButton(opcoes[i].legenda, pnSeleciona);
            rb->setObjectName(QStringLiteral("rbSeleciona%1").arg(i));
            pnSeleciona->layout()->addWidget(rb);
            rbSeleciona << rb;
            // Only the user's click chooses; the radios are set by Seleciona without running it twice.
            connect(rb, &QRadioButton::clicked, this, [this, i] { runGuarded([this, i] { Seleciona(i); }); });
        }
        stripLayout->addWidget(pnSeleciona);
    }

    // Without options the legend is the whole strip: it stays visible with its own caption and
    // gets no toggle button. With options it starts hidden and shares its place with the radios.
    pnLegenda = stripPanel(strip, QStringLiteral("pnLegenda"));
    if (opcoes.isEmpty()) pnLegenda->layout()->addWidget(new QLabel(QStringLiteral("Legenda:"), pnLegenda));
    for (const AmostraLegenda& a : amostras) {
        std::function<void()> choose;
        // A sample whose opcao matches no option stays inert. With three options, opcao 2 chooses
        // the third, while -1 or 3 leaves choose empty.
        if (a.opcao >= 0 && a.opcao < opcoes.size())
            choose = [this, i = a.opcao] { runGuarded([this, i] { Seleciona(i); }); };
        auto* sample = new SampleLabel(a, std::move(choose), pnLegenda);
        sample->setObjectName(QStringLiteral("lbAmostra%1").arg(lbAmostras.size()));
        pnLegenda->layout()->addWidget(sample);
        lbAmostras << sample;
    }
    stripLayout->addWidget(pnLegenda);

    // sbLegenda is created only in this branch, so sbLegendaClick can run only when both panels
    // exist.
    if (!opcoes.isEmpty()) {
        pnLegenda->hide();
        sbLegenda = new QToolButton(strip);
        sbLegenda->setObjectName(QStringLiteral("sbLegenda"));
        sbLegenda->setText(kVerLegenda);
        sbLegenda->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A click on the button leaves the keyboard focus where it was, for instance in the grid.
        sbLegenda->setFocusPolicy(Qt::NoFocus);
        connect(sbLegenda, &QToolButton::clicked, this, [this] { runGuarded([this] { sbLegendaClick(); }); });
        stripLayout->addWidget(sbLegenda);
    }
    stripLayout->addStretch(1);

    // Position 0 puts the strip ahead of whatever the panel already holds, and the stretch of 1
    // gives it the spare room.
    static_cast<QBoxLayout*>(Panel_Utilitarios->layout())->insertWidget(0, strip, 1);
    Panel_Utilitarios->show();
}

// Called by the radios and by the legend samples. A sample's click has not touched the radio, so
// it is checked here; setChecked does not emit clicked, which keeps the handler from coming back
// in. An index without a radio is ignored, as is every index when the list has no options.
void TFLtModelo::Seleciona(int opcao) {
    if (opcao < 0 || opcao >= rbSeleciona.size()) return;
    rbSeleciona[opcao]->setChecked(true);
    // Set before the clearing call, which has to find the new condition already in place.
    Filtro_Fixo = filtrosSelecao_.value(opcao);
    // The fixed condition alone: back to "Todos", no general or quick filter.
    sp_limparfiltroClick();
}

// Swaps the radios and the legend, so that one of them shows at a time; the caption names what the
// next click does. isHidden reads the panel's own flag, whereas isVisible would also be false
// while a parent window is not shown.
void TFLtModelo::sbLegendaClick() {
    const bool showLegend = pnLegenda->isHidden();
    pnLegenda->setVisible(showLegend);
    if (pnSeleciona) pnSeleciona->setVisible(!showLegend);
    sbLegenda->setText(showLegend ? kOcultarLegenda : kVerLegenda);
}

QToolButton* TFLtModelo::Botao_Ferramenta(const char* nome, const QString& texto) {
    auto* barra = static_cast<QBoxLayout*>(Panel1->layout());
    auto* b = new QToolButton(Panel1);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    // Buttons line up after spImprime in the order they are added. With spImprime at index 4 and
    // ferramentas_ at 0, the first goes to 5 and the next to 6. The click is left for the caller
    // to connect.
    barra->insertWidget(barra->indexOf(spImprime) + 1 + ferramentas_++, b);
    return b;
}

// The delegate in use at this moment is wrapped and goes on doing the painting, so one meant to
// paint the cells must be installed before this call. The view does not take ownership of a
// delegate; the Grid1 parent frees the new one.
void TFLtModelo::Selecao_Colorida() {
    Grid1->setItemDelegate(new SelecaoColoridaDelegate(Grid1->itemDelegate(), Grid1));
}

// Colours each row by the text of one field, matched exactly and case-sensitively. If fundos holds
// only "A", a row with "A" gets that background and black text, while "a" or "B" returns nullopt
// and keeps the grid's colours. The map is copied into the function, so later changes to the
// caller's map have no effect.
void TFLtModelo::Cores_Linhas(const QString& campo, const QHash<QString, QColor>& fundos) {
    auto* model = static_cast<ListGridModel*>(Grid1->queryModel());
    model->rowColours = [model, campo, fundos](int row) -> std::optional<ListGridModel::RowColours> {
        const QString v = model->value(row, campo).toString();
        const auto it = fundos.constFind(v);
        if (it == fundos.constEnd()) return std::nullopt;
        return ListGridModel::RowColours{*it, QColor(Qt::black)};
    };
    // Assigning rowColours emits no model signal, so the rows already on screen are repainted by
    // hand.
    Grid1->viewport()->update();
}
