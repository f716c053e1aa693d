// The list window's bars: the toolbar, the filter toolbar, the paging strip, the active-filter strip and
// the grid.
#include "LtModeloU.h"

#include "DbGrid.h"
#include "ListWidgets.h"
#include "PrincipalImages.h"
#include "ScreenNumberLabel.h"
#include "WrappingRow.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using list_widgets::counterText;
using list_widgets::ListGridModel;

namespace {

// The panel comes with a layout because makeLabel(), makeEdit() and toolButton() add to their
// parent's layout without a check. The panel itself is not added anywhere: the caller does that,
// usually once it is filled.
QFrame* makePanelListBars(QWidget* parent, const QString& name, QFrame::Shape shape = QFrame::NoFrame) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(shape);
    // Tools wrap onto a second line rather than fall off a narrow window's edge.
    auto* l = new ui::WrappingRow(p);
    l->setContentsMargins(shape == QFrame::NoFrame ? 0 : 2, 0, 0, 0);
    l->setSpacing(3);
    return p;
}

// Appends to the parent's layout, so the order of the calls is the order on the bar.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    parent->layout()->addWidget(l);
    return l;
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    parent->layout()->addWidget(e);
    return e;
}

// The view lays the whole grid out again whenever any title's data changes. A list's row titles hold only
// the current-row mark, at a fixed size (ListGridModel::rowTitleSize), so their header repaints them by
// itself and the grid needs no new layout: every reopening (a page move) would otherwise pay for one.
// Column titles still lay the grid out again.
void layOutOnColumnTitlesOnly(ui::DbGrid* grid) {
    // Works on the model the grid has at this moment. A later setModel() would connect the view's
    // own slot again, so this has to run once the model is in place.
    QAbstractItemModel* model = grid->model();
    // The slot is private to the view and can be named only as text. When no such connection
    // exists the call returns false, and the grid keeps the view's own handling.
    if (!QObject::disconnect(model, SIGNAL(headerDataChanged(Qt::Orientation, int, int)), grid,
                             SLOT(_q_headerDataChanged())))
        return;
    // The grid is the context object, so the connection ends with it.
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, grid,
                     [grid](Qt::Orientation orientation) {
                         if (orientation == Qt::Horizontal)
                             QMetaObject::invokeMethod(grid, "_q_headerDataChanged");
                     });
}

} // namespace

// Makes a button and appends it to the parent's layout, which must exist. A null handler leaves
// the click unconnected, for buttons wired separately.
QToolButton* TFLtModelo::toolButton(QWidget* parent, const QString& name, const QString& caption,
                                    const QString& hint, void (TFLtModelo::*handler)()) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // A click leaves the keyboard focus where it was, in the grid or in a filter field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (handler)
        connect(b, &QToolButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    parent->layout()->addWidget(b);
    return b;
}

// Builds the window from top to bottom: the order in which the bars enter this layout is their
// order on screen. Each widget has a Qt parent that deletes it. Bars and tools hidden here stay
// hidden when the window is shown, until something shows them explicitly.
void TFLtModelo::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    // Toolbar
    Panel1 = makePanelListBars(this, "Panel1", QFrame::Panel);
    // These four have no caption because they show an icon alone; the hint is then the only text
    // that names them.
    Btn_Primeiro = toolButton(Panel1, "Btn_Primeiro", QString(), "Primeiro", &TFLtModelo::Btn_PrimeiroClick);
    Btn_Anterior = toolButton(Panel1, "Btn_Anterior", QString(), "Anterior", &TFLtModelo::Btn_AnteriorClick);
    Btn_Proximo = toolButton(Panel1, "Btn_Proximo", QString(), "Próximo", &TFLtModelo::Btn_ProximoClick);
    Btn_Ultimo = toolButton(Panel1, "Btn_Ultimo", QString(), "Último", &TFLtModelo::Btn_UltimoClick);
    Btn_Primeiro->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    Btn_Anterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    Btn_Proximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    Btn_Ultimo->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QToolButton* b : {Btn_Primeiro, Btn_Anterior, Btn_Proximo, Btn_Ultimo})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    spIncluir = toolButton(Panel1, "spIncluir", "Novo", "Incluir novo registro <INSERT>", nullptr);
    spEditar = toolButton(Panel1, "spEditar", "Editar", "Editar o registro selecionado <ENTER>", nullptr);
    spExcluir =
        toolButton(Panel1, "spExcluir", "Excluir", "Excluir o registro selecionado <DELETE>", nullptr);
    // The three share one method and differ only in its argument, which toolButton() cannot pass
    // on, so they were made without a handler. The action is captured by value, since the list of
    // pairs is gone when a click arrives.
    for (const auto& [botao, acao] : {std::pair{spIncluir, Acao::Incluir}, std::pair{spEditar, Acao::Editar},
                                      std::pair{spExcluir, Acao::Excluir}})
        connect(botao, &QToolButton::clicked, this,
                [this, acao] { runGuarded([this, acao] { Executa_Acao(acao); }); });
    spLocalizar =
        toolButton(Panel1, "spLocalizar", "Localizar", "Localizar <F11>", &TFLtModelo::spLocalizarClick);
    spLocalizar->hide();
    // This button and the next two get no handler, so a click on them does nothing through
    // toolButton().
    sp_rel_excel = toolButton(Panel1, "sp_rel_excel", "Exp. Excel", "Exp. Excel", nullptr);
    spbtn_listarel = toolButton(Panel1, "spbtn_listarel", "Imprime Listagem", "Imprime Listagem", nullptr);
    spImprime = toolButton(Panel1, "spImprime", "Relatório(s)", "Relatório(s)", nullptr);
    spImprime->hide();
    // addStretch() belongs to QBoxLayout, not to QLayout, hence the cast. It holds only while the
    // layout made by makePanelListBars() derives from QHBoxLayout; with another layout class it
    // would be undefined behaviour.
    static_cast<QHBoxLayout*>(Panel1->layout())->addStretch(1);
    lbRegistros = makeLabel(Panel1, "lbRegistros", "Registros 00000");
    // A panel inside the toolbar: it is filled first and then added to Panel1's layout as a single
    // item, so its contents stay together when the bar wraps.
    Panel_num_tela = makePanelListBars(Panel1, "Panel_num_tela");
    Rx_num_tela = new ui::ScreenNumberLabel(Panel_num_tela);
    Rx_num_tela->setObjectName("Rx_num_tela");
    Panel_num_tela->layout()->addWidget(Rx_num_tela);
    Panel1->layout()->addWidget(Panel_num_tela);
    panel_hab_grid = makePanelListBars(Panel1, "panel_hab_grid");
    sp_hab_grid = toolButton(panel_hab_grid, "sp_hab_grid", "Colunas", "Colunas", nullptr);
    sp_salvar_grid =
        toolButton(panel_hab_grid, "sp_salvar_grid", QString(), "Salva Colunas Selecionadas", nullptr);
    sp_salvar_grid->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    sp_salvar_grid->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Panel1->layout()->addWidget(panel_hab_grid);
    sp_help = toolButton(Panel1, "sp_help", QString(), "Ajuda", &TFLtModelo::sp_helpClick);
    sp_help->setIcon(Icone_Ajuda());
    sp_help->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Btn_Sair = toolButton(Panel1, "Btn_Sair", "Fechar", "Fechar <Esc>", &TFLtModelo::Btn_SairClick);
    layout->addWidget(Panel1);

    // Filter toolbar
    Panel_Ferramentas = makePanelListBars(this, "Panel_Ferramentas", QFrame::Panel);
    makeLabel(Panel_Ferramentas, "lbCampo", "Coluna: ");
    cbCampo = new QComboBox(Panel_Ferramentas);
    cbCampo->setObjectName("cbCampo");
    cbCampo->setMinimumWidth(160);
    Panel_Ferramentas->layout()->addWidget(cbCampo);
    // This box and cbTipo have the panel as parent but never enter its layout. They are hidden
    // because a child without a place in the layout would be drawn over the panel's top left
    // corner.
    cbTabela = new QComboBox(Panel_Ferramentas);
    cbTabela->setObjectName("cbTabela");
    cbTabela->hide();
    cbTipo = new QComboBox(Panel_Ferramentas);
    cbTipo->setObjectName("cbTipo");
    cbTipo->hide();
    // The value fields come in three panels, for text, number and date range, so that each set can
    // be shown or hidden as a whole, its label included.
    pnString = makePanelListBars(Panel_Ferramentas, "pnString");
    makeLabel(pnString, "lbIgualString", "=");
    edValorString = makeEdit(pnString, "edValorString", 220);
    Panel_Ferramentas->layout()->addWidget(pnString);
    pnNumero = makePanelListBars(Panel_Ferramentas, "pnNumero");
    makeLabel(pnNumero, "lbIgualNumero", "=");
    edValorInteiro = makeEdit(pnNumero, "edValorInteiro", 100);
    edValorInteiro->setAlignment(Qt::AlignRight);
    Panel_Ferramentas->layout()->addWidget(pnNumero);
    pnData = makePanelListBars(Panel_Ferramentas, "pnData");
    makeLabel(pnData, "lbEntre", "entre");
    edDataInicio = makeEdit(pnData, "edDataInicio", 90);
    makeLabel(pnData, "lbE", "e");
    edDataFim = makeEdit(pnData, "edDataFim", 90);
    // The mask takes digits only and keeps the slashes in place, but does not check the date:
    // 99/99/9999 fits it. An untouched field reads as "//", not as an empty text, because text()
    // drops the blanks and keeps the separators.
    for (QLineEdit* e : {edDataInicio, edDataFim})
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    Panel_Ferramentas->layout()->addWidget(pnData);
    pnBotoes = makePanelListBars(Panel_Ferramentas, "pnBotoes");
    sbExecutar = toolButton(pnBotoes, "sbExecutar", "Executar", "Executar Filtro <Enter>",
                            &TFLtModelo::sbExecutarClick);
    sbSalvar = toolButton(pnBotoes, "sbSalvar", "Salvar", "Definir ou Apagar Filtro Padrão",
                          &TFLtModelo::sbSalvarClick);
    Panel_Ferramentas->layout()->addWidget(pnBotoes);
    static_cast<QHBoxLayout*>(Panel_Ferramentas->layout())->addStretch(1);
    // Each is hidden by itself, so showing Panel_Ferramentas alone brings up no value field; one
    // of the three has to be shown as well.
    pnString->hide();
    pnNumero->hide();
    pnData->hide();
    Panel_Ferramentas->hide();
    // activated comes only from the user's choice, even of the entry already selected. Code that
    // fills the box or sets its index does not reach cbCampoClick() through it.
    connect(cbCampo, &QComboBox::activated, this, [this] { runGuarded([this] { cbCampoClick(); }); });
    layout->addWidget(Panel_Ferramentas);

    // Paging strip
    panel_nav_registros = makePanelListBars(this, "panel_nav_registros", QFrame::Panel);
    sp_filtrorapido = toolButton(panel_nav_registros, "sp_filtrorapido", "Filtro Rápido", "Filtro Rápido",
                                 &TFLtModelo::sp_filtrorapidoClick);
    sp_primeiro = toolButton(panel_nav_registros, "sp_primeiro", QString(), "Primeira Página",
                             &TFLtModelo::sp_primeiroClick);
    sp_anterior = toolButton(panel_nav_registros, "sp_anterior", QString(), "Página Anterior",
                             &TFLtModelo::sp_anteriorClick);
    // Made between the page buttons because the creation order is the order on the strip: the page
    // size sits before the button that applies it.
    Edit_qtd_reg = makeEdit(panel_nav_registros, "Edit_qtd_reg", 50);
    Edit_qtd_reg->setAlignment(Qt::AlignRight);
    sp_visualiza = toolButton(panel_nav_registros, "sp_visualiza", QString(),
                              "Seleciona quantidade de registros por página", &TFLtModelo::sp_visualizaClick);
    sp_proximo = toolButton(panel_nav_registros, "sp_proximo", QString(), "Próxima Página",
                            &TFLtModelo::sp_proximoClick);
    sp_ultimo =
        toolButton(panel_nav_registros, "sp_ultimo", QString(), "Última Página", &TFLtModelo::sp_ultimoClick);
    sp_primeiro->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    sp_anterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    sp_visualiza->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    sp_proximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    sp_ultimo->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QToolButton* b : {sp_primeiro, sp_anterior, sp_visualiza, sp_proximo, sp_ultimo})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Label_reg = makeLabel(panel_nav_registros, "Label_reg", "Registros: ");
    // Starts with the counter text for zero records, so the label has its usual form before it is
    // first updated.
    lb_registro_desc = makeLabel(panel_nav_registros, "lb_registro_desc", counterText(0, 0, 0));
    lb_inicio_registros = makeLabel(panel_nav_registros, "lb_inicio_registros", "0");
    lb_fim_registros = makeLabel(panel_nav_registros, "lb_fim_registros", "0");
    lb_total_registros = makeLabel(panel_nav_registros, "lb_total_registros", "0");
    // These three labels are in the layout but take no room while hidden.
    for (QLabel* l : {lb_inicio_registros, lb_fim_registros, lb_total_registros})
        l->hide();
    static_cast<QHBoxLayout*>(panel_nav_registros->layout())->addStretch(1);
    spFiltrar = toolButton(panel_nav_registros, "spFiltrar", "Filtro Personalizado",
                           "Filtro Personalizado <F12>", &TFLtModelo::spFiltrarClick);
    spFiltrar->hide();
    panel_nav_registros->hide();
    layout->addWidget(panel_nav_registros);

    // Active quick or general filter
    pn_filtrorapido = makePanelListBars(this, "pn_filtrorapido", QFrame::Panel);
    // A read-only line edit rather than a label: its size hint does not grow with the text, so a
    // long filter does not force the window wider.
    lb_recebe_sqlfiltro = new QLineEdit(pn_filtrorapido);
    lb_recebe_sqlfiltro->setObjectName("lb_recebe_sqlfiltro");
    lb_recebe_sqlfiltro->setReadOnly(true);
    lb_recebe_sqlfiltro->setFocusPolicy(Qt::NoFocus);
    // Changed on a copy, since palette() gives a read-only reference; only the text colour differs
    // from the style's.
    QPalette red = lb_recebe_sqlfiltro->palette();
    red.setColor(QPalette::Text, Qt::red);
    lb_recebe_sqlfiltro->setPalette(red);
    pn_filtrorapido->layout()->addWidget(lb_recebe_sqlfiltro);
    sp_limparfiltro = toolButton(pn_filtrorapido, "sp_limparfiltro", "Limpar Filtro", "Limpar Filtro",
                                 &TFLtModelo::sp_limparfiltroClick);
    pn_filtrorapido->hide();
    layout->addWidget(pn_filtrorapido);

    // Stays empty and hidden here; its place in the layout is between the active-filter strip and
    // the grid.
    Panel_Utilitarios = makePanelListBars(this, "Panel_Utilitarios");
    Panel_Utilitarios->hide();
    layout->addWidget(Panel_Utilitarios);

    // Grid
    Grid1 = new ui::DbGrid(new ListGridModel, this);
    Grid1->setObjectName("Grid1");
    Grid1->setQuery(&qryPrincipal);
    // The cast holds because the grid was created with a ListGridModel just above. The size is
    // read from the header once, so a later change of the header's default row height does not
    // reach rowTitleSize.
    static_cast<ListGridModel*>(Grid1->queryModel())->rowTitleSize =
        QSize(Grid1->verticalHeader()->minimumWidth(), Grid1->verticalHeader()->defaultSectionSize());
    // Must follow the creation of the grid, whose model it rewires.
    layOutOnColumnTitlesOnly(Grid1);
    // The grid alone has a stretch factor, so it takes the height the bars leave, and gains it
    // when a bar is hidden.
    layout->addWidget(Grid1, 1);
    // A double click on a row takes the same path as the spEditar button.
    connect(Grid1, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { Executa_Acao(Acao::Editar); }); });
    connect(Grid1, &ui::DbGrid::titleClicked, this,
            [this](int column, const QString&) { runGuarded([this, column] { Grid1TitleClick(column); }); });

    // Its parent is the viewport and no layout holds it, so it floats over the rows at the fixed
    // position given below.
    informativo_incluir = new QLabel(Grid1->viewport());
    informativo_incluir->setObjectName("informativo_incluir");
    informativo_incluir->setCursor(Qt::PointingHandCursor);
    QFont bold = informativo_incluir->font();
    bold.setBold(true);
    informativo_incluir->setFont(bold);
    informativo_incluir->move(12, 12);
    // A QLabel has no clicked signal; the filter passes its mouse events to this window's
    // eventFilter().
    informativo_incluir->installEventFilter(this);
    informativo_incluir->hide();

    // Called once the bars and the grid exist, so it can rely on all the widgets made above.
    buildGridTools();
    resize(900, 560);
}
