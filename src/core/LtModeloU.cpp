/*
 * Implements a list window: a grid over qryPrincipal with rights, a simple filter by column,
 * ordering by title, paging, and the opening of an editor. FormCreate() reads the rights and the
 * saved page size, then FormShow() adds paging to the SQL, prepares it, fills the filter combos
 * and does the first opening. Filter runs and page moves pass through runSimpleFilter() and
 * NovoWhere_SQL(), while ordering goes to NovoOrderBy_SQL(); both rewrite the SQL inside
 * reopenWith(), which returns to the former statement on an error. The flags in Estado, shared
 * with the editor, decide whether a run goes back to the first page and whether it counts the rows
 * again.
 */
#include "LtModeloU.h"

#include "CadBasicoModeloU.h"
#include "CadModeloU.h"
#include "DbDateEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ListQueryRewriter.h"
#include "ModuloU.h"
#include "PilhaTitulosU.h"
#include "ScreenNumberLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QString kErroSql = QStringLiteral("Erro na criação do SQL!");
const QString kSemInclusao = QStringLiteral("Usuário sem acesso de \"Inclusão\" nesta tela!");
const QString kSemAlteracao = QStringLiteral("Usuário sem acesso de \"Alteração\" nesta tela!");
const QString kSemExclusao = QStringLiteral("Usuário sem acesso de \"Exclusão\" nesta tela!");
const QString kVinculado = QStringLiteral(
    "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de Dados.");
const QString kNenhumComNovo = QStringLiteral("Nenhum registro localizado. Para Incluir um novo registro "
                                              "clique no botão \"Novo\" acima ou clique aqui.");
const QString kNenhum = QStringLiteral("Nenhum registro localizado.");
const QString kPaginaInvalida =
    QStringLiteral("A quantidade de registros por página deve ser um número maior que zero!");
const QString kValorLongo = QStringLiteral("O valor do filtro padrão pode ter no máximo 30 caracteres!");
const QString kTodos = QStringLiteral("Todos");

const char* const SQL_GRID_QTDLINHAS = "select * from TBL_GRID_QTDLINHAS\n"
                                       "where N_TELA = :N_TELA and COD_USUARIO = :COD_USUARIO";
const char* const SQL_INSERE_QTDLINHAS =
    "insert into TBL_GRID_QTDLINHAS (COD_USUARIO, N_TELA, QTD_REGISTROS)\n"
    "values (:COD_USUARIO, :N_TELA, :QTD_REGISTROS)";
// The insert above gives no CODIGO, yet this update finds its row by it, so the database has to
// fill that column.
const char* const SQL_ALTERA_QTDLINHAS = "update TBL_GRID_QTDLINHAS set QTD_REGISTROS = :QTD_REGISTROS\n"
                                         "where CODIGO = :OLD_CODIGO";

// The trailing notes give the same colours with the bytes in blue, green, red order.
const QColor kCorOrdem(0xE2, 0xEE, 0xFA);       // $FAEEE2
const QColor kCorPesquisavel(0xC0, 0xDC, 0xC0); // $C0DCC0

// The grid's model: the ordered column painted, searchable titles marked.
class ListGridModel : public ui::QueryTableModel {
public:
    using QueryTableModel::QueryTableModel;

    int orderColumn() const { return orderColumn_; }
    // Repaints the whole grid and not just the new column, since the column that was ordered
    // before must lose its colour too. With no rows there is nothing to repaint.
    void setOrderColumn(int column) {
        orderColumn_ = column;
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Tested ahead of the base model, so the order colour wins over a background that the base
        // would give. While orderColumn_ is -1 no column matches.
        if (role == Qt::BackgroundRole && index.isValid() && index.column() == orderColumn_) return kCorOrdem;
        return QueryTableModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Row titles hold only the current-row mark: their size is fixed, never measured row by row.
        if (orientation == Qt::Vertical && role == Qt::SizeHintRole && rowTitleSize.isValid())
            return rowTitleSize;
        if (orientation == Qt::Horizontal && (role == Qt::BackgroundRole || role == Qt::FontRole)) {
            // A Tag above 0 marks a searchable field; FormShow() uses the same test to fill the
            // filter combo and Grid1TitleClick() to accept a click.
            const db::Field* f = field(section);
            if (f && f->Tag > 0) {
                if (role == Qt::BackgroundRole) return kCorPesquisavel;
                QFont font;
                font.setUnderline(true);
                return font;
            }
        }
        return QueryTableModel::headerData(section, orientation, role);
    }

    // Set once by build(). While it is invalid, the base model answers the size request.
    QSize rowTitleSize;

private:
    int orderColumn_ = -1;
};

// While any list is open, every mouse-wheel turn of the program becomes an Up or Down arrow key for the
// widget it was meant for.
class WheelAsArrows : public QObject {
public:
    // Returning true swallows the wheel event. Objects that are not widgets must be let through:
    // Qt delivers the event to the window object first, and stopping it there would keep it from
    // ever reaching a widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        // The vertical turn counts first; a horizontal one is used just when there is no vertical
        // movement.
        const int turn = delta.y() != 0 ? delta.y() : delta.x();
        if (turn == 0) return false;
        // Qt reports 120 units for one notch of a common wheel. A turn of 360 sends three keys,
        // and a small one of 40 gives 0 by division but still sends one.
        const int notches = std::max(1, std::abs(turn) / 120);
        for (int i = 0; i < notches; ++i) {
            QKeyEvent key(QEvent::KeyPress, turn > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &key);
        }
        return true;
    }
};

// Number of list objects alive. The constructor that raises it from 0 installs the wheel filter,
// and the destructor that brings it back to 0 removes it.
int& listCount() {
    static int n = 0;
    return n;
}

// Returns a reference to the pointer, so that the constructor and destructor can assign it.
WheelAsArrows*& wheelFilter() {
    static WheelAsArrows* f = nullptr;
    return f;
}

// Gives the panel a horizontal layout at once. makeLabel(), makeEdit() and toolButton() add their
// widget through parent->layout(), so a parent without a layout would crash them.
QFrame* makePanel(QWidget* parent, const QString& name, QFrame::Shape shape = QFrame::NoFrame) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(shape);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(shape == QFrame::NoFrame ? 0 : 2, 0, 0, 0);
    l->setSpacing(3);
    return p;
}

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

// For 101, 200 and 250 the text is "[  101  a  200  de  250  ]".
QString counterText(int first, int last, int total) {
    return "[  " + QString::number(first) + "  a  " + QString::number(last) + "  de  " +
           QString::number(total) + "  ]";
}

// The date an input holds: nullopt for a text that is no date, an invalid date when empty.
std::optional<QDate> dateOf(const QLineEdit* e) {
    // Two levels of absence come back: no optional for an unreadable text, and an optional with an
    // invalid value for an empty date. The callers accept the second as an open end of the range.
    const std::optional<QVariant> v = ui::DbDateEdit::dateFromText(e->text());
    if (!v) return std::nullopt;
    return v->isValid() ? v->toDate() : QDate();
}

// Backspace (8) counts as typed, as do space and above except 127. Tab (9), Enter (13) and Esc
// (27) do not, nor does a key held with Ctrl, Alt or Meta.
bool isTypedCharacter(const QKeyEvent* e) {
    if (e->text().isEmpty()) return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const ushort c = e->text().at(0).unicode();
    return c == 8 || (c >= 32 && c != 127);
}

} // namespace

// ---- construction ----

TFLtModelo::TFLtModelo(QWidget* parent)
    : TForm(parent), ibtPrincipal(&Modulo->Conect), qryPrincipal(&Modulo->Conect, &ibtPrincipal),
      qrycontaprincipal(&Modulo->Conect, &ibtPrincipal), qry_grid_qtdlinhas(&Modulo->Conect, &ibtPrincipal) {
    setWindowTitle(QStringLiteral("Listagem - Geral"));
    setKeyPreview(true);

    qryPrincipal.setUpdateObject(&upPrincipal);
    // These hooks run for each open, delete, insert or edit of the query, whichever method starts
    // it, so the counters and the right checks do not depend on the buttons.
    qryPrincipal.AfterOpen = [this](db::Query&) { qryPrincipalAfterOpen(); };
    qryPrincipal.BeforeDelete = [this](db::Query&) { qryPrincipalBeforeDelete(); };
    qryPrincipal.AfterDelete = [this](db::Query&) { qryPrincipalAfterDelete(); };
    qryPrincipal.BeforeInsert = [this](db::Query&) { qryPrincipalBeforeInsert(); };
    qryPrincipal.BeforeEdit = [this](db::Query&) { qryPrincipalBeforeEdit(); };

    qry_grid_qtdlinhas.setSQL(SQL_GRID_QTDLINHAS);
    up_grid_qtdlinhas.InsertSQL = SQL_INSERE_QTDLINHAS;
    up_grid_qtdlinhas.ModifySQL = SQL_ALTERA_QTDLINHAS;
    // The update object supplies the insert and update statements that Post() needs in
    // savePageSize().
    qry_grid_qtdlinhas.setUpdateObject(&up_grid_qtdlinhas);

    build();

    // The post-increment compares the old value, so just the first list alive installs the filter.
    if (listCount()++ == 0) {
        wheelFilter() = new WheelAsArrows;
        qApp->installEventFilter(wheelFilter());
    }
}

TFLtModelo::~TFLtModelo() {
    setKeyPreview(false);
    // A list destroyed without closing still gives its title back.
    if (titlePushed_ && !Pilha_Titulos.isEmpty()) {
        Pilha_Titulos.removeLast();
        Mostra_Ultimo_Titulo();
    }
    if (--listCount() == 0) {
        // Deleting a QObject also removes it from the application's event filters. The pointer
        // goes back to null so that the next first list starts from a clear state.
        delete wheelFilter();
        wheelFilter() = nullptr;
    }
}

int TFLtModelo::openLists() {
    return listCount();
}

// Clicks reach the handler through runGuarded(), because handlers here leave early by throwing
// db::Abort(). A null handler gives a button with nothing connected. The parent must already have
// a layout.
QToolButton* TFLtModelo::toolButton(QWidget* parent, const QString& name, const QString& caption,
                                    const QString& hint, void (TFLtModelo::*handler)()) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // A click leaves the focus where it was, for instance in the filter value the user is typing.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (handler)
        connect(b, &QToolButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    parent->layout()->addWidget(b);
    return b;
}

void TFLtModelo::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    // Toolbar
    Panel1 = makePanel(this, "Panel1", QFrame::Panel);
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
    spIncluir = toolButton(Panel1, "spIncluir", "Novo", "Incluir novo registro <INSERT>",
                           &TFLtModelo::spIncluirClick);
    spEditar = toolButton(Panel1, "spEditar", "Editar", "Editar o registro selecionado <ENTER>",
                          &TFLtModelo::spEditarClick);
    spExcluir = toolButton(Panel1, "spExcluir", "Excluir", "Excluir o registro selecionado <DELETE>",
                           &TFLtModelo::spExcluirClick);
    spLocalizar =
        toolButton(Panel1, "spLocalizar", "Localizar", "Localizar <F11>", &TFLtModelo::spLocalizarClick);
    // While this button is hidden, F11 does nothing either, as FormKeyDown() tests its visibility.
    spLocalizar->hide();
    sp_rel_excel = toolButton(Panel1, "sp_rel_excel", "Exp. Excel", "Exp. Excel", nullptr);
    spbtn_listarel = toolButton(Panel1, "spbtn_listarel", "Imprime Listagem", "Imprime Listagem", nullptr);
    spImprime = toolButton(Panel1, "spImprime", "Relatório(s)", "Relatório(s)", nullptr);
    spImprime->hide();
    static_cast<QHBoxLayout*>(Panel1->layout())->addStretch(1);
    lbRegistros = makeLabel(Panel1, "lbRegistros", "Registros 00000");
    Panel_num_tela = makePanel(Panel1, "Panel_num_tela");
    Rx_num_tela = new ui::ScreenNumberLabel(Panel_num_tela);
    Rx_num_tela->setObjectName("Rx_num_tela");
    Panel_num_tela->layout()->addWidget(Rx_num_tela);
    Panel1->layout()->addWidget(Panel_num_tela);
    panel_hab_grid = makePanel(Panel1, "panel_hab_grid");
    sp_hab_grid = toolButton(panel_hab_grid, "sp_hab_grid", "Colunas", "Colunas", nullptr);
    sp_salvar_grid =
        toolButton(panel_hab_grid, "sp_salvar_grid", QString(), "Salva Colunas Selecionadas", nullptr);
    sp_salvar_grid->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    sp_salvar_grid->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Panel1->layout()->addWidget(panel_hab_grid);
    sp_help = toolButton(Panel1, "sp_help", QString(), "Ajuda", &TFLtModelo::sp_helpClick);
    sp_help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    sp_help->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Btn_Sair = toolButton(Panel1, "Btn_Sair", "Fechar", "Fechar <Esc>", &TFLtModelo::Btn_SairClick);
    layout->addWidget(Panel1);

    // Filter toolbar
    Panel_Ferramentas = makePanel(this, "Panel_Ferramentas", QFrame::Panel);
    makeLabel(Panel_Ferramentas, "lbCampo", "Coluna: ");
    cbCampo = new QComboBox(Panel_Ferramentas);
    cbCampo->setObjectName("cbCampo");
    cbCampo->setMinimumWidth(160);
    Panel_Ferramentas->layout()->addWidget(cbCampo);
    // cbTabela and cbTipo stay hidden and run parallel to cbCampo: the same index gives the label,
    // the SQL column and the kind of search. An item added to one must be added to the three.
    cbTabela = new QComboBox(Panel_Ferramentas);
    cbTabela->setObjectName("cbTabela");
    cbTabela->hide();
    cbTipo = new QComboBox(Panel_Ferramentas);
    cbTipo->setObjectName("cbTipo");
    cbTipo->hide();
    pnString = makePanel(Panel_Ferramentas, "pnString");
    makeLabel(pnString, "lbIgualString", "=");
    edValorString = makeEdit(pnString, "edValorString", 220);
    Panel_Ferramentas->layout()->addWidget(pnString);
    pnNumero = makePanel(Panel_Ferramentas, "pnNumero");
    makeLabel(pnNumero, "lbIgualNumero", "=");
    edValorInteiro = makeEdit(pnNumero, "edValorInteiro", 100);
    edValorInteiro->setAlignment(Qt::AlignRight);
    Panel_Ferramentas->layout()->addWidget(pnNumero);
    pnData = makePanel(Panel_Ferramentas, "pnData");
    makeLabel(pnData, "lbEntre", "entre");
    edDataInicio = makeEdit(pnData, "edDataInicio", 90);
    makeLabel(pnData, "lbE", "e");
    edDataFim = makeEdit(pnData, "edDataFim", 90);
    // With this mask an empty date still reads as "//", so whether a date was given is decided by
    // dateOf() and not by an empty text.
    for (QLineEdit* e : {edDataInicio, edDataFim})
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    Panel_Ferramentas->layout()->addWidget(pnData);
    pnBotoes = makePanel(Panel_Ferramentas, "pnBotoes");
    sbExecutar = toolButton(pnBotoes, "sbExecutar", "Executar", "Executar Filtro <Enter>",
                            &TFLtModelo::sbExecutarClick);
    sbSalvar = toolButton(pnBotoes, "sbSalvar", "Salvar", "Definir ou Apagar Filtro Padrão",
                          &TFLtModelo::sbSalvarClick);
    Panel_Ferramentas->layout()->addWidget(pnBotoes);
    static_cast<QHBoxLayout*>(Panel_Ferramentas->layout())->addStretch(1);
    pnString->hide();
    pnNumero->hide();
    pnData->hide();
    // Hidden by default, which means a list without filter and paging. hasFilterToolbar() reads
    // this state, so a list that wants them has to show the panel before FormShow() runs.
    Panel_Ferramentas->hide();
    // activated comes from a choice by the user and not from setCurrentIndex(), so code that
    // changes the index has to call cbCampoClick() itself.
    connect(cbCampo, &QComboBox::activated, this, [this] { runGuarded([this] { cbCampoClick(); }); });
    layout->addWidget(Panel_Ferramentas);

    // Paging strip
    panel_nav_registros = makePanel(this, "panel_nav_registros", QFrame::Panel);
    sp_filtrorapido = toolButton(panel_nav_registros, "sp_filtrorapido", "Filtro Rápido", "Filtro Rápido",
                                 &TFLtModelo::sp_filtrorapidoClick);
    sp_primeiro = toolButton(panel_nav_registros, "sp_primeiro", QString(), "Primeira Página",
                             &TFLtModelo::sp_primeiroClick);
    sp_anterior = toolButton(panel_nav_registros, "sp_anterior", QString(), "Página Anterior",
                             &TFLtModelo::sp_anteriorClick);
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
    lb_registro_desc = makeLabel(panel_nav_registros, "lb_registro_desc", counterText(0, 0, 0));
    lb_inicio_registros = makeLabel(panel_nav_registros, "lb_inicio_registros", "0");
    lb_fim_registros = makeLabel(panel_nav_registros, "lb_fim_registros", "0");
    lb_total_registros = makeLabel(panel_nav_registros, "lb_total_registros", "0");
    for (QLabel* l : {lb_inicio_registros, lb_fim_registros, lb_total_registros})
        l->hide();
    static_cast<QHBoxLayout*>(panel_nav_registros->layout())->addStretch(1);
    spFiltrar = toolButton(panel_nav_registros, "spFiltrar", "Filtro Personalizado",
                           "Filtro Personalizado <F12>", &TFLtModelo::spFiltrarClick);
    spFiltrar->hide();
    panel_nav_registros->hide();
    layout->addWidget(panel_nav_registros);

    // Active quick or general filter
    pn_filtrorapido = makePanel(this, "pn_filtrorapido", QFrame::Panel);
    lb_recebe_sqlfiltro = new QLineEdit(pn_filtrorapido);
    lb_recebe_sqlfiltro->setObjectName("lb_recebe_sqlfiltro");
    lb_recebe_sqlfiltro->setReadOnly(true);
    lb_recebe_sqlfiltro->setFocusPolicy(Qt::NoFocus);
    QPalette red = lb_recebe_sqlfiltro->palette();
    red.setColor(QPalette::Text, Qt::red);
    lb_recebe_sqlfiltro->setPalette(red);
    pn_filtrorapido->layout()->addWidget(lb_recebe_sqlfiltro);
    sp_limparfiltro = toolButton(pn_filtrorapido, "sp_limparfiltro", "Limpar Filtro", "Limpar Filtro",
                                 &TFLtModelo::sp_limparfiltroClick);
    pn_filtrorapido->hide();
    layout->addWidget(pn_filtrorapido);

    Panel_Utilitarios = makePanel(this, "Panel_Utilitarios");
    Panel_Utilitarios->hide();
    layout->addWidget(Panel_Utilitarios);

    // Grid
    Grid1 = new ui::DbGrid(new ListGridModel, this);
    Grid1->setObjectName("Grid1");
    Grid1->setQuery(&qryPrincipal);
    static_cast<ListGridModel*>(Grid1->queryModel())->rowTitleSize =
        QSize(Grid1->verticalHeader()->minimumWidth(), Grid1->verticalHeader()->defaultSectionSize());
    layout->addWidget(Grid1, 1);
    connect(Grid1, &ui::DbGrid::rowDoubleClicked, this, [this] { runGuarded([this] { spEditarClick(); }); });
    connect(Grid1, &ui::DbGrid::titleClicked, this,
            [this](int column, const QString&) { runGuarded([this, column] { Grid1TitleClick(column); }); });

    // Placed on the viewport so that it lies over the empty grid. QLabel has no clicked signal, so
    // the event filter installed below catches the mouse release.
    informativo_incluir = new QLabel(Grid1->viewport());
    informativo_incluir->setObjectName("informativo_incluir");
    informativo_incluir->setCursor(Qt::PointingHandCursor);
    QFont bold = informativo_incluir->font();
    bold.setBold(true);
    informativo_incluir->setFont(bold);
    informativo_incluir->move(12, 12);
    informativo_incluir->installEventFilter(this);
    informativo_incluir->hide();

    resize(900, 560);
}

// ---- fields ----

db::Field& TFLtModelo::field(const QString& name) {
    // The fields exist only once the statement is prepared, so it is prepared on demand and a list
    // can define its fields before it is opened.
    if (!qryPrincipal.Prepared()) qryPrincipal.Prepare();
    return qryPrincipal.FieldByName(name);
}

// A searchKind above 0 makes the column available for filtering and ordering, and tells which
// value input is shown. A width of 0 or an empty origin keeps what the query reports. Origins are
// stored in upper case, so the case of the name does not matter.
void TFLtModelo::defineField(const QString& name, const QString& label, int searchKind, int width,
                             const QString& origin) {
    db::Field& f = field(name);
    f.DisplayLabel = label;
    f.Tag = searchKind;
    if (width > 0) f.DisplayWidth = width;
    if (!origin.isEmpty()) origins_.insert(name.toUpper(), origin);
}

// An origin given by defineField() comes first, then the table and column reported by the query,
// such as "CLIENTE.NOME", and the column alone when no table is known.
QString TFLtModelo::fieldOrigin(const db::Field& f) const {
    const QString given = origins_.value(f.FieldName().toUpper());
    if (!given.isEmpty()) return given;
    if (f.Origin().isEmpty()) return f.OriginField();
    return f.Origin() + "." + f.OriginField();
}

QString TFLtModelo::Ret_Origem(const QString& origin) const {
    return ListQueryRewriter::sqlColumn(origin, qryPrincipal.SQL());
}

// isHidden() reads the panel's own setting, whereas isVisible() would be false for as long as the
// window itself is not on the screen.
bool TFLtModelo::hasFilterToolbar() const {
    return !Panel_Ferramentas->isHidden();
}

// ---- guard and rights ----

bool TFLtModelo::Permissao_Botao(const QString& buttonName, int screen) {
    // A true answer here means that the button is barred for the group, hence the negation.
    if (!Verifica_Permissao_Item(screen, Cod_Grupo, buttonName)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

// ---- creation, showing, closing ----

void TFLtModelo::FormCreate() {
    checkScreenRights(Perm_Visualiza, Perm_Inclui, Perm_Modifica, Perm_Exclui, Perm_Existe);
    // A refused list leaves before its title is pushed, and titlePushed_ stays false.
    if (Refused()) return;

    Pilha_Titulos.append(windowTitle());
    titlePushed_ = true;
    Mostra_Ultimo_Titulo();

    // The list is taken as already ordered by its first column, ascending. A first click on that
    // title therefore gives descending order, while a first click on another searchable title
    // gives ascending.
    Coluna_Ordem = 0;
    Tipo_Ordem = SortOrder::Ascending;
    Rx_num_tela->setNumber(Tag);

    // The page start counts rows from 0, not pages. The size of 100 holds unless the user has a
    // saved one for this screen.
    Lista_Inicio_Pagina = 0;
    Lista_Tamanho_Pagina = 100;
    runGuarded([this] {
        qry_grid_qtdlinhas.Close();
        qry_grid_qtdlinhas.ParamByName("N_TELA").setAsInteger(Tag);
        qry_grid_qtdlinhas.ParamByName("COD_USUARIO").setAsInteger(Cod_Usuario);
        qry_grid_qtdlinhas.Open();
        if (!qry_grid_qtdlinhas.IsEmpty()) {
            const int saved = qry_grid_qtdlinhas.FieldByName("QTD_REGISTROS").AsInteger();
            // A saved 0 or negative size is ignored, since a page needs at least one row.
            if (saved > 0) Lista_Tamanho_Pagina = saved;
        }
        qry_grid_qtdlinhas.Close();
    });
    Edit_qtd_reg->setText(QString::number(Lista_Tamanho_Pagina));
}

void TFLtModelo::FormShow() {
    // The rest must run once: a second pass would apply paged() to a statement that is already
    // paged and would connect the activation signal again.
    if (shown_) return;
    shown_ = true;
    if (QMdiSubWindow* sub = mdiSubWindow()) {
        sub->showMaximized();
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
                // The signal comes for each subwindow of the area, and with null when none is
                // active, so the list answers just to its own.
                if (w && w == mdiSubWindow()) runGuarded([this] { FormActivate(); });
            });
    } else if (isWindow()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }

    runGuarded([this] {
        // Without the right to view, the abort skips the rest of the setup and the query is not
        // opened.
        if (!Perm_Visualiza) {
            setResult(QDialog::Rejected);
            db::Abort();
        }
        sbSalvar->setEnabled(true);
        spIncluir->setEnabled(Perm_Inclui);
        spEditar->setEnabled(Perm_Modifica);
        spExcluir->setEnabled(Perm_Exclui);
        sp_help->setVisible(Ajuda_Visivel != "N" && Tag >= 1);
        Panel_num_tela->setVisible(Tag >= 1);

        const bool filtros = hasFilterToolbar();
        if (filtros) {
            // The paging is written into a select, so another kind of statement is refused before
            // its text is touched.
            if (!ListQueryRewriter::beginsWithSelect(qryPrincipal.SQL())) {
                Mensagem(kErroSql, MessageKind::Erro);
                db::Abort();
            }
            // Paging goes into the text ahead of Prepare(), and the parameters are set after
            // setSQL() because they belong to the new text.
            qryPrincipal.setSQL(ListQueryRewriter::paged(qryPrincipal.SQL()));
            setPagingParams();
        }

        lbRegistros->setText("Registros 00000");
        lb_inicio_registros->setText("0");
        lb_fim_registros->setText("0");
        lb_total_registros->setText("0");
        Lista_Total_Registros = 0;
        lb_registro_desc->setText(counterText(0, 0, 0));

        // Starts with no refresh pending, or the first opening would run the filter again from
        // qryPrincipalAfterOpen().
        clearFlags();
        Estado.Texto_Filtro_Geral.clear();

        // The fields (and with them the grid's columns) come from the prepared statement.
        qryPrincipal.Prepare();
        Grid1->queryModel()->refreshColumns();

        if (filtros) {
            panel_nav_registros->show();
            cbCampo->clear();
            cbTabela->clear();
            cbTipo->clear();
            for (int i = 0; i < qryPrincipal.FieldCount(); ++i) {
                db::Field& f = qryPrincipal.Fields(i);
                // Skipping a field skips it in the three combos at once, so combo indexes match
                // each other but not the field numbers.
                if (f.Tag <= 0) continue;
                cbCampo->addItem(f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel);
                cbTabela->addItem(Ret_Origem(fieldOrigin(f)));
                cbTipo->addItem(QString::number(f.Tag));
            }
            cbCampo->addItem(kTodos);
            cbTabela->addItem(kTodos);
            cbTipo->addItem(QStringLiteral("4"));
            // This call also opens the list, as it ends in runSimpleFilter(); that is why there is
            // no Open() in this branch.
            Carrega_Filtro_Simples();
            Grid1->setFocus();
            Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
        } else {
            panel_nav_registros->hide();
            spFiltrar->hide();
            sp_filtrorapido->hide();
            qryPrincipal.Close();
            qryPrincipal.Open();
            Grid1->setFocus();
        }
    });
}

void TFLtModelo::FormActivate() {
    Mostra_Titulo_Atual(windowTitle());
}

void TFLtModelo::FormClose() {
    qryPrincipal.Close();
    if (Perm_Visualiza && titlePushed_) {
        if (!Pilha_Titulos.isEmpty()) Pilha_Titulos.removeLast();
        // Cleared so that the destructor does not pop a second title, which would belong to
        // another window.
        titlePushed_ = false;
        Mostra_Ultimo_Titulo();
    }
    runGuarded([this] {
        // The commit has to come first: the rollback after it would otherwise discard what is
        // still pending.
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::Commit);
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::RollbackClose);
    });
}

void TFLtModelo::Btn_SairClick() {
    CloseForm();
}

void TFLtModelo::sp_helpClick() {
    showScreenHelp();
}

// ---- rows ----

void TFLtModelo::Btn_PrimeiroClick() {
    // The query may be closed after a failed opening, hence the test in these four handlers. They
    // move inside the loaded page; the sp_ buttons change the page.
    if (qryPrincipal.Active()) qryPrincipal.First();
}
void TFLtModelo::Btn_AnteriorClick() {
    if (qryPrincipal.Active()) qryPrincipal.Prior();
}
void TFLtModelo::Btn_ProximoClick() {
    if (qryPrincipal.Active()) qryPrincipal.Next();
}
void TFLtModelo::Btn_UltimoClick() {
    if (qryPrincipal.Active()) qryPrincipal.Last();
}

// ---- after each opening ----

void TFLtModelo::qryPrincipalAfterOpen() {
    // A pending refresh (an editor saved) runs the filter again, which reopens the list.
    if ((Estado.Lista_Refiltrar == "S" || Estado.Lista_Registro_Salvo == "S") && runSimpleFilter()) return;
    // Reached when no refresh is pending, or when the filter run stopped before reopening, so the
    // counters match the rows just loaded.
    updateCounters();
}

void TFLtModelo::updateCounters() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        lbRegistros->setText("Registros 00000");
        // sp_proximoClick() and sp_ultimoClick() calculate with this number, so it must follow
        // what is really loaded.
        Lista_Linhas_Pagina = 0;
        showCounters(0, 0);
        // isVisibleTo(this) asks whether the button would show together with the form, which also
        // works before the form is on the screen.
        informativo_incluir->setText(spIncluir->isVisibleTo(this) ? kNenhumComNovo : kNenhum);
        informativo_incluir->adjustSize();
        informativo_incluir->show();
        informativo_incluir->raise();
        return;
    }
    const int rows = qryPrincipal.RecordCount();
    // Without the paging strip the loaded rows are the whole list. With it they are one page, and
    // the total comes from countRows().
    lbRegistros->setText("Registros " +
                         QString::number(panel_nav_registros->isHidden() ? rows : Lista_Total_Registros));
    Lista_Linhas_Pagina = rows;
    // The start counts from 0 and the display from 1: a start of 200 with 50 rows shows 201 to
    // 250.
    showCounters(Lista_Inicio_Pagina + 1, Lista_Inicio_Pagina + rows);
    informativo_incluir->hide();
}

void TFLtModelo::showCounters(int first, int last) {
    lb_inicio_registros->setText(QString::number(first));
    lb_fim_registros->setText(QString::number(last));
    lb_registro_desc->setText(counterText(first, last, Lista_Total_Registros));
}

void TFLtModelo::informativo_incluirClick() {
    spIncluirClick();
}

// ---- simple filter ----

int TFLtModelo::currentKind() const {
    // -1 stands for no selection or a text that is no number. The callers stop at anything below
    // 1.
    if (cbTipo->currentIndex() < 0) return -1;
    bool ok = false;
    const int kind = cbTipo->currentText().toInt(&ok);
    return ok ? kind : -1;
}

void TFLtModelo::cbCampoClick() {
    const int i = cbCampo->currentIndex();
    // The hidden combos must follow before currentKind() is read, since it looks at cbTipo.
    cbTipo->setCurrentIndex(i);
    cbTabela->setCurrentIndex(i);
    const int kind = currentKind();
    pnString->setVisible(kind == ListQueryRewriter::Text);
    pnNumero->setVisible(kind == ListQueryRewriter::WholeNumber);
    pnData->setVisible(kind == ListQueryRewriter::Date);
    if (kind == ListQueryRewriter::Text)
        edValorString->setFocus();
    else if (kind == ListQueryRewriter::WholeNumber)
        edValorInteiro->setFocus();
    else if (kind == ListQueryRewriter::Date)
        edDataInicio->setFocus();
}

void TFLtModelo::sbExecutarClick() {
    runSimpleFilter();
}

// Returns true once the condition has been handed to NovoWhere_SQL(), and false when it stopped
// before touching the query. pageMove() and sp_visualizaClick() rely on that false to take back
// their paging flag, so a new early exit must return false too.
bool TFLtModelo::runSimpleFilter() {
    const int kind = currentKind();
    if (kind < 1) return false;

    QDate start, end;
    if (kind == ListQueryRewriter::Date) {
        const std::optional<QDate> s = dateOf(edDataInicio);
        const std::optional<QDate> e = dateOf(edDataFim);
        // Just an unreadable date stops the run. An empty one goes on as an invalid QDate, leaving
        // that end for fieldCondition() to treat.
        if (!s || !e) {
            Mensagem(QStringLiteral("Data inválida!"), MessageKind::Alerta);
            (!s ? edDataInicio : edDataFim)->setFocus();
            return false;
        }
        start = *s;
        end = *e;
    }
    const QString text =
        kind == ListQueryRewriter::WholeNumber ? edValorInteiro->text() : edValorString->text();
    std::optional<QString> condition;
    try {
        condition = ListQueryRewriter::fieldCondition(kind, cbTabela->currentText(), text, start, end);
    } catch (const FilterValueError& e) {
        Mensagem(e.message(), MessageKind::Alerta);
        edValorInteiro->setFocus();
        return false;
    }
    // Having no condition stops the run, whereas an empty condition string is still a value and
    // goes on.
    if (!condition) return false;

    // Back to the first page, unless a page move or the answer to a save is being served.
    if ((!Estado.Lista_Paginando && Estado.Lista_Registro_Salvo != "S") || Estado.Lista_Refiltrar == "S") {
        // Lista_Refiltrar set to "S" leads here even during a page move or after a save, because a
        // new filter makes the old start meaningless.
        Lista_Inicio_Pagina = 0;
        // Replaces a size that was typed but not confirmed with the one in use.
        Edit_qtd_reg->setText(QString::number(Lista_Tamanho_Pagina));
        setPagingParams();
    }
    NovoWhere_SQL(*condition);
    return true;
}

// Must follow each setSQL() and each change of page start or size. The tests let it run on a
// statement without paging, which has neither parameter.
void TFLtModelo::setPagingParams() {
    if (qryPrincipal.HasParam("sqtd_linhas"))
        qryPrincipal.ParamByName("sqtd_linhas").setAsInteger(Lista_Tamanho_Pagina);
    if (qryPrincipal.HasParam("sprox_linhas"))
        qryPrincipal.ParamByName("sprox_linhas").setAsInteger(Lista_Inicio_Pagina);
}

void TFLtModelo::clearFlags() {
    Estado.Lista_Paginando = false;
    Estado.Lista_Refiltrar.clear();
    Estado.Lista_Registro_Salvo.clear();
}

void TFLtModelo::closeForReopen() {
    // The grid follows the reopening alone: a page of the same size only changes its texts.
    const QSignalBlocker quiet(&qryPrincipal);
    qryPrincipal.Close();
}

// Sends the signals that closeForReopen() held back. It does nothing when the query is open, as
// the opening has then informed the grid.
void TFLtModelo::showClosed() {
    if (qryPrincipal.Active()) return;
    emit qryPrincipal.rowsReset();
    emit qryPrincipal.stateChanged();
    emit qryPrincipal.currentChanged();
}

// Runs the same statement again with its present parameters. On failure the grid is emptied before
// the exception goes on.
void TFLtModelo::reopen() {
    closeForReopen();
    try {
        qryPrincipal.Open();
    } catch (...) {
        showClosed();
        throw;
    }
}

void TFLtModelo::NovoWhere_SQL(const QString& condition) {
    const QString previous = qryPrincipal.SQL();
    // A page move does not change the total, so the count is skipped for it, except after a save,
    // which may have added a row. This is read before clearFlags() wipes the flags.
    const bool count = !Estado.Lista_Paginando || Estado.Lista_Registro_Salvo == "S";
    reopenWith(previous, [&] {
        const QString sql =
            ListQueryRewriter::newWhere(previous, Filtro_Fixo, condition, Estado.Texto_Filtro_Geral);
        closeForReopen();
        qryPrincipal.setSQL(sql);
        setPagingParams();
        // Has to come after setPagingParams(), whose values countRows() may copy, and before
        // Open(), whose AfterOpen shows the total.
        if (count) countRows(sql);
        // Must precede Open(): qryPrincipalAfterOpen() starts another filter run when it finds a
        // refresh flag, and with the flags still set the two would call each other without end.
        clearFlags();
        qryPrincipal.Open();
    });
}

// Runs a reopening and deals with its failure. EAbort is a deliberate stop and goes up without a
// message, so its handler has to stay ahead of the general one; another standard exception is
// reported and the previous statement is opened again.
void TFLtModelo::reopenWith(const QString& previous, const std::function<void()>& reopen) {
    try {
        reopen();
    } catch (const db::EAbort&) {
        showClosed();
        throw;
    } catch (const std::exception&) {
        showClosed();
        // The flags go too, so the reopening does not ask for the same failing run again.
        clearFlags();
        Mensagem(kErroSql, MessageKind::Erro);
        reopenAfterSqlError(previous);
    }
}

void TFLtModelo::reopenAfterSqlError(const QString& previousSql) {
    try {
        closeForReopen();
        // Going back to the old text needs its paging parameters set again, with the page start
        // and size now in force.
        qryPrincipal.setSQL(previousSql);
        setPagingParams();
        qryPrincipal.Open();
    } catch (const db::EAbort&) {
        showClosed();
        throw;
    } catch (const std::exception&) {
        // The old statement failed as well. The list stays closed with its counters at zero, and
        // there is no second message.
        qryPrincipal.Close();
        showClosed();
        updateCounters();
    }
}

void TFLtModelo::countRows(const QString& sql) {
    // The first field serves as the column to count; with no fields known, an empty name is passed
    // on.
    const QString column =
        qryPrincipal.FieldCount() > 0 ? Ret_Origem(fieldOrigin(qryPrincipal.Fields(0))) : QString();
    qrycontaprincipal.Close();
    qrycontaprincipal.setSQL(ListQueryRewriter::countStatement(sql, column));
    // Parameters that both statements share take the list's values, so the count covers the same
    // rows as the filter.
    for (const QString& name : qrycontaprincipal.ParamNames())
        if (qryPrincipal.HasParam(name))
            qrycontaprincipal.ParamByName(name).setValue(qryPrincipal.ParamByName(name).Value());
    qrycontaprincipal.Open();
    Lista_Total_Registros = qrycontaprincipal.IsEmpty() ? 0 : qrycontaprincipal.Fields(0).AsInteger();
    lb_total_registros->setText(QString::number(Lista_Total_Registros));
    qrycontaprincipal.Close();
}

void TFLtModelo::sp_limparfiltroClick() {
    // Makes the run return to the first page even if a paging flag is still set.
    Estado.Lista_Refiltrar = "S";
    // NovoWhere_SQL() reads this text, so it must be empty before the run.
    Estado.Texto_Filtro_Geral.clear();
    pn_filtrorapido->hide();
    const int todos = cbCampo->findText(kTodos);
    cbTipo->setCurrentIndex(cbTipo->findText(QStringLiteral("4")));
    cbCampo->setCurrentIndex(todos);
    cbCampoClick();
    runSimpleFilter();
}

// ---- default simple filter ----

void TFLtModelo::Carrega_Filtro_Simples() {
    // The query belongs to Modulo and is not private to this list, so the transaction is settled
    // first and both parameters are set on each use.
    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
    db::Query& q = Modulo->qryFiltroSimples;
    q.Close();
    q.ParamByName("cod_usuario").setAsInteger(Cod_Usuario);
    q.ParamByName("n_tela").setAsInteger(Tag);
    q.Open();
    const int todos = cbCampo->findText(kTodos);
    int chosen = todos;
    edValorString->clear();
    edValorInteiro->clear();
    edDataInicio->clear();
    edDataFim->clear();
    if (!q.IsEmpty()) {
        // A saved field that is gone, or values that read back as nothing to filter by, open the list
        // unfiltered ("Todos").
        const int saved = cbCampo->findText(q.FieldByName("CAMPO").AsString());
        const QString v1 = q.FieldByName("VALOR1").AsString();
        const QString v2 = q.FieldByName("VALOR2").AsString();
        // A field name no longer in the combo gives -1 and is handled as having no value to read.
        const int kind = saved >= 0 ? cbTipo->itemText(saved).toInt() : ListQueryRewriter::All;
        bool readable = true;
        if (kind == ListQueryRewriter::Text) {
            edValorString->setText(v1);
            readable = !v1.isEmpty();
        } else if (kind == ListQueryRewriter::WholeNumber) {
            bool ok = false;
            v1.trimmed().toLongLong(&ok);
            // " 12 " is taken as "12", while "12a" leaves the input empty and the list unfiltered.
            if (ok) edValorInteiro->setText(v1.trimmed());
            readable = ok;
        } else if (kind == ListQueryRewriter::Date) {
            edDataInicio->setText(v1);
            edDataFim->setText(v2);
            // The dates are read back through the inputs, so a saved text passes the same mask and
            // parsing as a typed one.
            const std::optional<QDate> s = dateOf(edDataInicio);
            const std::optional<QDate> e = dateOf(edDataFim);
            // One valid end is enough, but an unreadable text on either side rejects the pair.
            readable = s && e && (s->isValid() || e->isValid());
            if (!readable) {
                edDataInicio->clear();
                edDataFim->clear();
            }
        }
        if (saved >= 0 && readable) chosen = saved;
    }
    cbCampo->setCurrentIndex(chosen);
    // setCurrentIndex() does not trigger the slot, and the run below depends on the hidden combos
    // being aligned.
    cbCampoClick();
    runSimpleFilter();
    q.Close();
}

void TFLtModelo::sbSalvarClick() {
    const int kind = currentKind();
    if (kind < 1) return;
    QString v1, v2;
    if (kind == ListQueryRewriter::Text) {
        v1 = edValorString->text();
    } else if (kind == ListQueryRewriter::WholeNumber) {
        v1 = edValorInteiro->text().trimmed();
        bool ok = v1.isEmpty();
        if (!ok) v1.toLongLong(&ok);
        if (!ok) {
            Mensagem("O valor \"" + v1 + "\" não é um número inteiro válido!", MessageKind::Alerta);
            db::Abort();
        }
    } else if (kind == ListQueryRewriter::Date) {
        const std::optional<QDate> s = dateOf(edDataInicio);
        const std::optional<QDate> e = dateOf(edDataFim);
        if (!s || !e) {
            Mensagem(QStringLiteral("Data inválida!"), MessageKind::Alerta);
            db::Abort();
        }
        // A blank end is stored as an empty text and not as the slashes that the mask leaves in
        // the input.
        v1 = s->isValid() ? edDataInicio->text() : QString();
        v2 = e->isValid() ? edDataFim->text() : QString();
    }
    if (v1.size() > 30) {
        Mensagem(kValorLongo, MessageKind::Alerta);
        db::Abort();
    }

    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
    db::Query& q = Modulo->qryFiltroSimples;
    q.Close();
    q.ParamByName("cod_usuario").setAsInteger(Cod_Usuario);
    q.ParamByName("n_tela").setAsInteger(Tag);
    q.Open();
    // There is one row for each user and screen: the first save inserts it with its keys, and
    // later ones edit it.
    if (q.IsEmpty()) {
        q.Insert();
        q.FieldByName("NUM_TELA").setAsInteger(Tag);
        q.FieldByName("CHUSUARIO").setAsInteger(Cod_Usuario);
    } else {
        q.Edit();
    }
    q.FieldByName("CAMPO").setAsString(cbCampo->currentText());
    if (kind == ListQueryRewriter::Text || kind == ListQueryRewriter::WholeNumber) {
        q.FieldByName("VALOR1").setAsString(v1);
    } else if (kind == ListQueryRewriter::Date) {
        q.FieldByName("VALOR1").setAsString(v1);
        q.FieldByName("VALOR2").setAsString(v2);
    }
    try {
        q.Post();
    } catch (...) {
        // Takes the shared query out of its insert or edit state before the error goes on.
        q.Cancel();
        throw;
    }
    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::CommitRetaining);
    q.Close();
    Mensagem(QStringLiteral("Filtro salvo com sucesso!"), MessageKind::Informacao);
}

// ---- ordering ----

void TFLtModelo::Grid1TitleClick(int column) {
    auto* model = static_cast<ListGridModel*>(Grid1->queryModel());
    const db::Field* f = model->field(column);
    // A title without a field, or with one that is not searchable, leaves the order as it is.
    if (!f || f->Tag <= 0) return;
    // From column 0 ascending, a click on column 2 gives column 2 ascending, and a second click
    // there gives descending.
    if (column == Coluna_Ordem) {
        Tipo_Ordem = Tipo_Ordem == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    } else {
        Coluna_Ordem = column;
        Tipo_Ordem = SortOrder::Ascending;
    }
    model->setOrderColumn(column);
    NovoOrderBy_SQL(Ret_Origem(fieldOrigin(*f)), Tipo_Ordem);
}

void TFLtModelo::NovoOrderBy_SQL(const QString& column, SortOrder order) {
    // Ordering changes neither the set of rows nor the total, so nothing is counted and the page
    // start stays: the user sees the same positions in the new order.
    const QString previous = qryPrincipal.SQL();
    reopenWith(previous, [&] {
        closeForReopen();
        qryPrincipal.setSQL(ListQueryRewriter::newOrderBy(previous, column, order == SortOrder::Descending));
        setPagingParams();
        qryPrincipal.Open();
    });
}

// ---- paging ----

void TFLtModelo::pageMove(int start) {
    const int before = Lista_Inicio_Pagina;
    Lista_Inicio_Pagina = std::max(0, start);
    setPagingParams();
    // Tells runSimpleFilter() to keep the new start and NovoWhere_SQL() not to count again.
    Estado.Lista_Paginando = true;
    // A run that stopped (no value to filter by) leaves the page where it was.
    if (!runSimpleFilter()) {
        // NovoWhere_SQL() clears the flag when it runs; as it did not, a flag left here would make
        // the next filter keep an old page.
        Estado.Lista_Paginando = false;
        Lista_Inicio_Pagina = before;
        setPagingParams();
    }
}

void TFLtModelo::sp_primeiroClick() {
    pageMove(0);
}

// Starting at row 50 with a size of 100 gives -50, which pageMove() raises to 0.
void TFLtModelo::sp_anteriorClick() {
    pageMove(Lista_Inicio_Pagina - Lista_Tamanho_Pagina);
}

void TFLtModelo::sp_proximoClick() {
    // With a total of 250, a page starting at 100 with 100 rows gives 200 < 250 and moves to 200.
    // There 50 rows give 250, and the button does nothing.
    if (Lista_Linhas_Pagina + Lista_Inicio_Pagina < Lista_Total_Registros)
        pageMove(Lista_Inicio_Pagina + Lista_Tamanho_Pagina);
}

void TFLtModelo::sp_ultimoClick() {
    // Goes back from the end by the rows now shown: a total of 250 with 100 rows loaded starts at
    // 150 and shows 151 to 250, so the last page need not begin at a multiple of the page size.
    pageMove(Lista_Total_Registros - Lista_Linhas_Pagina);
}

void TFLtModelo::sp_visualizaClick() {
    const QString text = Edit_qtd_reg->text().trimmed();
    if (text.isEmpty()) return;
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1) {
        Mensagem(kPaginaInvalida, MessageKind::Alerta);
        // Puts back the size in force before aborting, so the input does not keep a value that was
        // refused.
        Edit_qtd_reg->setText(QString::number(Lista_Tamanho_Pagina));
        db::Abort();
    }
    Lista_Tamanho_Pagina = size;
    savePageSize();
    setPagingParams();
    // The flag keeps the present start row and avoids a new count, since a different page size
    // does not alter the total.
    Estado.Lista_Paginando = true;
    // If the run stops early, the new size is already saved and set in the parameters, so the next
    // opening uses it.
    if (!runSimpleFilter()) Estado.Lista_Paginando = false;
}

// Keeps one row for each user and screen, which FormCreate() reads the next time the list is
// created. A failed Post() is cancelled so that the query does not stay in edit.
void TFLtModelo::savePageSize() {
    db::Query& q = qry_grid_qtdlinhas;
    q.Close();
    q.ParamByName("N_TELA").setAsInteger(Tag);
    q.ParamByName("COD_USUARIO").setAsInteger(Cod_Usuario);
    q.Open();
    if (q.IsEmpty()) {
        q.Insert();
        q.FieldByName("COD_USUARIO").setAsInteger(Cod_Usuario);
        q.FieldByName("N_TELA").setAsInteger(Tag);
    } else {
        q.Edit();
    }
    q.FieldByName("QTD_REGISTROS").setAsInteger(Lista_Tamanho_Pagina);
    try {
        q.Post();
    } catch (...) {
        q.Cancel();
        throw;
    }
    // The list runs in this same transaction, so it is committed while retained rather than ended
    // under the open rows.
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    q.Close();
}

// ---- records ----

void TFLtModelo::spIncluirClick() {
    openEditor(true);
}

void TFLtModelo::spEditarClick() {
    // openEditor(false) reads the key from the current row, so there has to be one.
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem alterados!"), MessageKind::Informacao);
        db::Abort();
    }
    openEditor(false);
}

void TFLtModelo::openEditor(bool inclusao) {
    EditorRequest request;
    request.inclusao = inclusao;
    if (!inclusao) request.key = qryPrincipal.FieldByName(keyFieldName).Value();
    // The request holds pointers to this list's query and state, so both must outlive the editing.
    // Through Estado the editor can leave the flags that qryPrincipalAfterOpen() looks for.
    request.navigationRows = &qryPrincipal;
    request.navigationKeyColumn = keyFieldName;
    request.listState = &Estado;
    const EditorResult result = request.open(createEditor());
    if (!result.shown) return;
    Atualiza_QPrincipal(result.savedKey);
}

void TFLtModelo::Atualiza_QPrincipal(const QVariant& key) {
    // Registro_Alterado is a condition set outside this class; with a value other than 1 the list
    // is not read again and the cursor stays.
    if (Registro_Alterado != 1) return;
    reopen();
    // Comes after reopen(), which may have run the filter again, so it looks through the rows
    // finally loaded. A key of 0 or less names no record to find.
    if (key.isValid() && key.toLongLong() > 0) qryPrincipal.Locate(keyFieldName, key);
}

void TFLtModelo::spExcluirClick() {
    // Groups of type "F" are refused whatever Perm_Exclui says; that right is tested later, in
    // qryPrincipalBeforeDelete().
    if (Tipo_Grupo == "F") {
        Mensagem(QStringLiteral("Usuário sem acesso a essa opção!"), MessageKind::Alerta);
        db::Abort();
    }
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem excluídos!"), MessageKind::Alerta);
        db::Abort();
    }
    if (Confirma(QStringLiteral("Tem certeza que deseja excluir?")) != Answer::Sim) db::Abort();
    try {
        qryPrincipal.Delete();
    } catch (const db::EAbort&) {
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
        throw;
    } catch (const db::DbError& e) {
        QApplication::beep();
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
        // A row still referenced by others gets a readable warning, and other database errors show
        // their own text.
        Mensagem(e.isForeignKeyViolation() ? kVinculado : e.message(),
                 e.isForeignKeyViolation() ? MessageKind::Alerta : MessageKind::Erro);
        return;
    }
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    // The total is lowered without a new count, from 250 to 249. The floor of 0 matters in a list
    // without paging, where the total was never counted and is still 0.
    Lista_Total_Registros = std::max(0, Lista_Total_Registros - 1);
    lb_total_registros->setText(QString::number(Lista_Total_Registros));
    // A delete does not reopen the query, so AfterOpen does not refresh the counters here.
    updateCounters();
}

void TFLtModelo::qryPrincipalBeforeDelete() {
    // Disabling the button is not enough, because the Delete key looks at visibility alone.
    // Aborting at this point stops the delete whichever way it was started.
    if (Perm_Exclui) return;
    Mensagem(kSemExclusao, MessageKind::Alerta);
    db::Abort();
}

void TFLtModelo::qryPrincipalAfterDelete() {
    // This is the transaction of Modulo; the list's own one is committed by spExcluirClick().
    Modulo->Controla_Transacao(Modulo->Transaction, TransactionAction::CommitRetaining);
}

void TFLtModelo::qryPrincipalBeforeInsert() {
    // Guards inserts made directly on the list's query; openEditor() works through a separate
    // form.
    if (Perm_Inclui) return;
    Mensagem(kSemInclusao, MessageKind::Alerta);
    db::Abort();
}

void TFLtModelo::qryPrincipalBeforeEdit() {
    if (Perm_Modifica) return;
    Mensagem(kSemAlteracao, MessageKind::Alerta);
    db::Abort();
}

// ---- keys and events ----

QWidget* TFLtModelo::keyTarget() const {
    return KeyTarget() ? KeyTarget() : QApplication::focusWidget();
}

bool TFLtModelo::isValueInput(const QWidget* w) const {
    return w && (w == edValorString || w == edValorInteiro || w == edDataInicio || w == edDataFim);
}

bool TFLtModelo::FormKeyPreview(QKeyEvent* e) {
    bool consumed = false;
    // Shortcuts are tried first, and a key that is none of them is then looked at as a typed
    // character. If an exception cuts this short, consumed stays false.
    runGuarded([&] { consumed = FormKeyDown(e) || FormKeyPress(e); });
    if (consumed) return true;
    // Esc is not bound in lists (and must not close the window).
    return e->key() == Qt::Key_Escape;
}

bool TFLtModelo::FormKeyDown(QKeyEvent* e) {
    // The keypad flag is dropped so that Enter and Delete on the keypad count as keys without
    // modifiers.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        CloseForm();
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    // The keys test only whether a button is shown, not whether it is enabled.
    switch (e->key()) {
    case Qt::Key_Insert:
        if (!spIncluir->isVisibleTo(this)) return false;
        // Each handler has its own guard inside the outer one, so that a handler that aborts still
        // leads to the return and the key counts as used.
        runGuarded([this] { spIncluirClick(); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in a filter value runs the filter; this has to be tested before the branch that
        // opens the editor.
        if (isValueInput(keyTarget())) {
            runGuarded([this] { sbExecutarClick(); });
            return true;
        }
        if (!spEditar->isVisibleTo(this)) return false;
        runGuarded([this] { spEditarClick(); });
        return true;
    case Qt::Key_Delete:
        if (!spExcluir->isVisibleTo(this)) return false;
        runGuarded([this] { spExcluirClick(); });
        return true;
    case Qt::Key_F11:
        if (!spLocalizar->isVisibleTo(this)) return false;
        runGuarded([this] { spLocalizarClick(); });
        return true;
    case Qt::Key_F12:
        if (!sp_filtrorapido->isVisibleTo(this)) return false;
        runGuarded([this] { sp_filtrorapidoClick(); });
        return true;
    default:
        return false;
    }
}

bool TFLtModelo::FormKeyPress(QKeyEvent* e) {
    if (!isTypedCharacter(e)) return false;
    QWidget* target = keyTarget();
    if (target == Edit_qtd_reg) {
        const QChar c = e->text().at(0);
        // Digits go on to the input unchanged, while another typed character gets the message and
        // is consumed.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return false;
        Mensagem(QStringLiteral("Campo do tipo numérico!"), MessageKind::Alerta);
        return true;
    }
    QString text = e->text();
    bool changed = false;
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
            changed = true;
        }
    if (!changed || !target) return false;
    // The original event is replaced by a copy with upper-case text, sent straight to the input.
    // The copy holds no lower-case a to z, so it would pass here unchanged if it were previewed
    // again, and no loop arises.
    QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), text, e->isAutoRepeat(), ushort(e->count()));
    QCoreApplication::sendEvent(target, &again);
    return true;
}

bool TFLtModelo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == informativo_incluir && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { informativo_incluirClick(); });
        return true;
    }
    return TForm::eventFilter(watched, event);
}

bool TFLtModelo::event(QEvent* e) {
    // Covers a list in a window of its own; inside an MDI area the activation comes through the
    // signal connected in FormShow().
    if (e->type() == QEvent::WindowActivate && isWindow()) runGuarded([this] { FormActivate(); });
    return TForm::event(e);
}
