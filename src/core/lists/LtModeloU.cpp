/*
 * Carries a list window from construction to closing: it takes in a query, checks the user's
 * rights, opens the rows and turns keys into record actions. FormCreate pushes the window title
 * and loads the page size; FormShow then assembles and prepares the statement, fills the filter
 * lists and makes the first run. Insert, edit and delete keys pass through Executa_Acao, which
 * asks Acao_Liberada before it reaches a handler. An editor works on this list's Estado and query,
 * and the rows are read again after it returns. Living lists share one counter and one wheel
 * filter, installed with the first and removed with the last.
 */
#include "LtModeloU.h"

#include "CadBasicoModeloU.h"
#include "CadModeloU.h"
#include "DatabaseRefusal.h"
#include "DbDateEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ListQueryRewriter.h"
#include "ListSettings.h"
#include "ListWidgets.h"
#include "ModuloU.h"
#include "PilhaTitulosU.h"
#include "QueryTableModel.h"
#include "ScreenNumberLabel.h"
#include "UserAction.h"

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

#include <stdexcept>

using list_widgets::counterText;

namespace {

const QString kErroSqlLtModelo = QStringLiteral("Erro na criação do SQL!");
const QString kTodosLtModelo = QStringLiteral("Todos");

const char* const SQL_GRID_QTDLINHAS = "select * from TBL_GRID_QTDLINHAS\n"
                                       "where N_TELA = :N_TELA and COD_USUARIO = :COD_USUARIO";

// While any list is open, every mouse-wheel turn of the program becomes an Up or Down arrow key for the
// widget it was meant for.
class WheelAsArrows : public QObject {
public:
    // Returning true swallows the wheel event, so the widget sees the arrow keys and does not
    // scroll as well. A horizontal turn counts only when there is no vertical one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        const int turn = delta.y() != 0 ? delta.y() : delta.x();
        if (turn == 0) return false;
        // A wheel notch is 120 units: a turn of 240 sends two keys. A smaller step, such as 40
        // from a fine-grained wheel, divides to 0 and is raised to 1 so that it still moves.
        const int notches = std::max(1, std::abs(turn) / 120);
        for (int i = 0; i < notches; ++i) {
            QKeyEvent key(QEvent::KeyPress, turn > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
            // sendEvent delivers before it returns, which is why the key event can live on the
            // stack.
            QCoreApplication::sendEvent(watched, &key);
        }
        return true;
    }
};

int& listCount() {
    static int n = 0;
    return n;
}

// Returned by reference so that the first list can store the filter here and the last one can
// reset it to null.
WheelAsArrows*& wheelFilter() {
    static WheelAsArrows* f = nullptr;
    return f;
}

// Tells text input from command keys: a key without text, or one held with Ctrl, Alt or Meta, is
// not typing. Of the control characters only code 8 (backspace) passes; 127 (delete) does not.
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
    Direitos_Na_Transacao(ibtPrincipal);

    qryPrincipal.setUpdateObject(&upPrincipal);
    qryPrincipal.AfterOpen = [this](db::Query&) { qryPrincipalAfterOpen(); };
    qryPrincipal.BeforeDelete = [this](db::Query&) { qryPrincipalBeforeDelete(); };
    qryPrincipal.AfterDelete = [this](db::Query&) { qryPrincipalAfterDelete(); };
    qryPrincipal.BeforeInsert = [this](db::Query&) { qryPrincipalBeforeInsert(); };
    qryPrincipal.BeforeEdit = [this](db::Query&) { qryPrincipalBeforeEdit(); };

    qry_grid_qtdlinhas.setSQL(SQL_GRID_QTDLINHAS);

    // The widgets must exist before the delegating constructor goes on to applySpec, which uses
    // the grid and the filter panel.
    build();

    // The count is tested before it is raised, so only the list that finds 0 installs the filter;
    // a second filter would double the arrow keys of each turn.
    if (listCount()++ == 0) {
        wheelFilter() = new WheelAsArrows;
        qApp->installEventFilter(wheelFilter());
    }
}

// The delegated constructor has finished when applySpec runs, so if a bad column makes it throw,
// the destructor still runs and the count of open lists stays right.
TFLtModelo::TFLtModelo(const ListSpec& spec, QWidget* parent) : TFLtModelo(parent) {
    applySpec(spec);
}

void TFLtModelo::applySpec(const ListSpec& spec) {
    if (!spec.caption.isEmpty()) setWindowTitle(spec.caption);
    Tag = spec.screen;
    statement_ = ListStatement{};
    statement_.query = spec.query;
    specText_ = spec.query.text();
    // The SQL has to be in place before the columns are defined, because defineField prepares the
    // query to find its fields.
    qryPrincipal.setSQL(specText_);
    upPrincipal.DeleteSQL = spec.deleteSql;
    keyFieldName = spec.key;
    editorClass_ = spec.editorClass;
    for (const ListColumn& c : spec.columns)
        defineField(c.field, c.label, int(c.search), c.width, c.origin);
    // Replaces the grid's columns with the spec's, in the spec's order, leaving other fields of
    // the query out of the grid.
    if (spec.namedColumnsOnly) {
        QList<ui::GridColumn> columns;
        for (const ListColumn& c : spec.columns)
            columns << ui::GridColumn{c.field, {}, 0, {}, {}};
        Grid1->setColumns(columns);
    }
    // Offered columns start out hidden: they join the same set that holds the columns the user
    // hides.
    for (const QString& name : spec.offeredColumns)
        hiddenColumns_.insert(name);
    reapplyHiddenColumns();
    Panel_Ferramentas->setVisible(spec.filterBar);
    paged_ = spec.paged;
}

// The editor is created as a child of this list. The result is null only when no editor class was
// given; an unregistered class or one of the wrong type throws std::logic_error instead.
TFCadModelo* TFLtModelo::createEditor() {
    if (editorClass_.isEmpty()) return nullptr;
    TForm* f = FormRegistry::create(editorClass_, this);
    if (!f) throw std::logic_error("A janela \"" + editorClass_.toStdString() + "\" não está registrada.");
    auto* editor = qobject_cast<TFCadModelo*>(f);
    if (!editor) {
        // Not handed to the caller, so it is deleted here rather than left alive until the list
        // goes.
        delete f;
        throw std::logic_error("A janela \"" + editorClass_.toStdString() + "\" não é um cadastro.");
    }
    return editor;
}

TFLtModelo::~TFLtModelo() {
    setKeyPreview(false);
    // The grid outlives this list's members: its model's reset when the query goes must not reach them.
    if (Grid1 && Grid1->queryModel()) Grid1->queryModel()->disconnect(this);
    // A list destroyed without closing still gives its title back.
    if (titlePushed_ && !Pilha_Titulos.isEmpty()) {
        // FormClose clears titlePushed_ when it removes the title, so one push is not undone
        // twice.
        Pilha_Titulos.removeLast();
        Mostra_Ultimo_Titulo();
    }
    if (--listCount() == 0) {
        // Qt drops a destroyed event filter from the application by itself; the pointer is reset
        // so that the next first list starts from null.
        delete wheelFilter();
        wheelFilter() = nullptr;
    }
}

int TFLtModelo::openLists() {
    return listCount();
}

// ---- fields ----

db::Field& TFLtModelo::field(const QString& name) {
    // The fields exist only once the statement is prepared, so a list may ask for one before it is
    // ever opened.
    if (!qryPrincipal.Prepared()) qryPrincipal.Prepare();
    return qryPrincipal.FieldByName(name);
}

void TFLtModelo::defineField(const QString& name, const QString& label, int searchKind, int width,
                             const QString& origin) {
    db::Field& f = field(name);
    // A column with no table behind it and no given origin offers nothing to put in a condition,
    // so it is refused at definition time instead of failing at the first search.
    if (searchKind > 0 && origin.isEmpty() && f.Origin().isEmpty())
        throw std::logic_error("A coluna \"" + name.toStdString() +
                               "\" da listagem é calculada e não pode ser pesquisada sem a sua origem.");
    f.DisplayLabel = label;
    // The kind travels in the field's Tag: FormShow offers the fields whose Tag is above 0 and
    // copies the number into cbTipo.
    f.Tag = searchKind;
    if (width > 0) f.DisplayWidth = width;
    // Keyed in upper case, as fieldOrigin looks it up, so the case used by the list's definition
    // does not matter.
    if (!origin.isEmpty()) origins_.insert(name.toUpper(), origin);
}

// An origin given to defineField wins over the one the database reports. Otherwise table and
// column are joined, so table CLIENTE and column NOME give "CLIENTE.NOME"; without a table the
// column stands alone.
QString TFLtModelo::fieldOrigin(const db::Field& f) const {
    const QString given = origins_.value(f.FieldName().toUpper());
    if (!given.isEmpty()) return given;
    if (f.Origin().isEmpty()) return f.OriginField();
    return f.Origin() + "." + f.OriginField();
}

// Uses the query's parts when they are known and falls back to reading the SQL text of
// qryPrincipal when they are not.
QString TFLtModelo::Ret_Origem(const QString& origin) const {
    if (!statement_.query.select.isEmpty()) return statement_.query.sqlColumn(origin);
    return ListQueryRewriter::sqlColumn(origin, qryPrincipal.SQL());
}

// Keeps statement_ in step with qryPrincipal. The parts are still good while the query holds
// either the spec's text or the text last assembled from them; any other text was set by hand and
// is parsed. A text that cannot be parsed ends in std::invalid_argument, which FormShow reports,
// and leaves statement_ empty.
void TFLtModelo::ensureStatement() {
    if (!specText_.isEmpty() && qryPrincipal.SQL() == specText_) return;
    if (!statement_.query.select.isEmpty() && qryPrincipal.SQL() == statement_.text()) return;
    // A list that wrote its SQL text: its parts, read once.
    statement_ = ListStatement{};
    statement_.query = ListQuery::parse(qryPrincipal.SQL());
    specText_ = statement_.query.text();
}

bool TFLtModelo::hasFilterToolbar() const {
    // isHidden tells whether the panel itself was hidden, so the answer is right even before the
    // window is on screen, when isVisible would still be false.
    return !Panel_Ferramentas->isHidden();
}

// ---- guard and rights ----

bool TFLtModelo::Permissao_Botao(const QString& buttonName, int screen) {
    // A true answer from Verifica_Permissao_Item means the button is barred to the group, hence
    // the negation.
    if (!Verifica_Permissao_Item(screen, Cod_Grupo, buttonName)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

QToolButton* TFLtModelo::Botao_Acao(Acao acao) const {
    switch (acao) {
    case Acao::Incluir:
        return spIncluir;
    case Acao::Editar:
        return spEditar;
    case Acao::Excluir:
        break;
    }
    return spExcluir;
}

// Checks in a fixed order: button shown, right held, button enabled. FormShow disables a button
// whose right is missing, so testing the enabled state first would refuse silently and the user
// would not be told why.
bool TFLtModelo::Acao_Liberada(Acao acao) {
    const QToolButton* botao = Botao_Acao(acao);
    if (!botao->isVisibleTo(this)) return false;
    const bool direito = acao == Acao::Incluir  ? Perm_Inclui
                         : acao == Acao::Editar ? Perm_Modifica
                                                : Perm_Exclui;
    if (!direito) {
        Mensagem(acao == Acao::Incluir  ? Msg_Sem_Inclusao
                 : acao == Acao::Editar ? Msg_Sem_Alteracao
                                        : Msg_Sem_Exclusao,
                 MessageKind::Alerta);
        return false;
    }
    return botao->isEnabled();
}

// True means the action was let through, not that it succeeded: a declined deletion right or a
// refused delete still returns true. A handler that calls db::Abort leaves by exception.
bool TFLtModelo::Executa_Acao(Acao acao) {
    if (!Acao_Liberada(acao)) return false;
    switch (acao) {
    case Acao::Incluir:
        spIncluirClick();
        break;
    case Acao::Editar:
        spEditarClick();
        break;
    case Acao::Excluir: {
        // what the list's deletion writes, asked before its questions
        const UserAction excluir(this, Direitos_Exclusao());
        // `excluir` stays in scope while the handler runs, so the action it stands for spans the
        // whole deletion.
        if (excluir) spExcluirClick();
        break;
    }
    }
    return true;
}

// ---- creation, showing, closing ----

void TFLtModelo::FormCreate() {
    checkScreenRights();
    // A refused list leaves before its title is pushed; titlePushed_ stays false and neither
    // closing nor destruction removes another window's title.
    if (Refused()) return;

    Pilha_Titulos.append(windowTitle());
    titlePushed_ = true;
    Mostra_Ultimo_Titulo();

    Coluna_Ordem = 0;
    Tipo_Ordem = SortOrder::Ascending;
    Rx_num_tela->setNumber(Tag);

    Lista_Inicio_Pagina = 0;
    // The default is set first, so it stands when nothing is saved, when the saved size is 0 or
    // negative, or when reading it fails.
    Lista_Tamanho_Pagina = 100;
    runGuarded([this] {
        const std::optional<int> saved =
            ListSettings::pageSize(qry_grid_qtdlinhas, ListSettings::screenOf(*this, Tag), Cod_Usuario);
        if (saved && *saved > 0) Lista_Tamanho_Pagina = *saved;
    });
    Edit_qtd_reg->setText(QString::number(Lista_Tamanho_Pagina));
}

void TFLtModelo::FormShow() {
    // A window can be shown several times, for instance after being minimized; the setup, with its
    // connection and first run, must happen once.
    if (shown_) return;
    shown_ = true;
    if (QMdiSubWindow* sub = mdiSubWindow()) {
        sub->showMaximized();
        if (QMdiArea* area = sub->mdiArea()) {
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
                if (w && w == mdiSubWindow()) runGuarded([this] { FormActivate(); });
            });
            // Lets eventFilter see the main area's resizes, which clear the quick filter's memory.
            area->installEventFilter(this);
        }
    } else if (isWindow()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }

    runGuarded([this] {
        // Without the view right the abort leaves the guarded block here, before the statement is
        // prepared or opened.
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
            try {
                ensureStatement();
            } catch (const std::invalid_argument&) {
                Mensagem(kErroSqlLtModelo, MessageKind::Erro);
                db::Abort();
            }
            // Paging and the cleared filter must be set before the text is assembled, since the
            // query is prepared from that text further down.
            statement_.paged = paged_;
            statement_.filter.reset();
            qryPrincipal.setSQL(statement_.text());
            setPagingParams();
        }

        lbRegistros->setText("Registros 00000");
        lb_inicio_registros->setText("0");
        lb_fim_registros->setText("0");
        lb_total_registros->setText("0");
        Lista_Total_Registros = 0;
        lb_registro_desc->setText(counterText(0, 0, 0));

        clearFlags();
        Estado.Texto_Filtro_Geral.clear();

        // The fields (and with them the grid's columns) come from the prepared statement.
        qryPrincipal.Prepare();
        Grid1->queryModel()->refreshColumns();
        setUpSums();
        spbtn_listarel->setEnabled(FormRegistry::has(ImpressaoGrid));

        if (filtros) {
            panel_nav_registros->show();
            for (QWidget* w : std::initializer_list<QWidget*>{sp_primeiro, sp_anterior, Edit_qtd_reg,
                                                              sp_visualiza, sp_proximo, sp_ultimo, Label_reg})
                w->setVisible(paged_);
            // The three boxes are filled in step: entry i of cbCampo has its SQL column at i in
            // cbTabela and its kind at i in cbTipo. Adding to one alone would pair a field with
            // another's column.
            cbCampo->clear();
            cbTabela->clear();
            cbTipo->clear();
            for (int i = 0; i < qryPrincipal.FieldCount(); ++i) {
                db::Field& f = qryPrincipal.Fields(i);
                if (f.Tag <= 0) continue;
                cbCampo->addItem(f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel);
                cbTabela->addItem(Ret_Origem(fieldOrigin(f)));
                cbTipo->addItem(QString::number(f.Tag));
            }
            cbCampo->addItem(kTodosLtModelo);
            cbTabela->addItem(kTodosLtModelo);
            cbTipo->addItem(QStringLiteral("4"));
            // A first run that fails falls back to the fixed condition alone.
            lastGood_ = statement_;
            lastGood_.filter = ListStatement::Filter{Filtro_Fixo, QString(), QString()};
            lastGoodInputs_ = FilterInputs{int(cbCampo->count()) - 1, {}, {}, {}, {}, {}, {}, false};
            Carrega_Filtro_Simples();
            Grid1->setFocus();
            Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
            applyColumnChoice();
        } else {
            panel_nav_registros->hide();
            spFiltrar->hide();
            sp_filtrorapido->hide();
            // Lists without the filter bar run their SQL as it stands, with no paging or assembled
            // filter.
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
        titlePushed_ = false;
        Mostra_Ultimo_Titulo();
    }
    runGuarded([this] {
        // The commit has to come before the rollback, which would otherwise discard whatever is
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
    // On a closed query the four movement buttons do nothing, for example after a run that failed.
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

// ---- records ----

void TFLtModelo::spIncluirClick() {
    openEditor(true);
}

void TFLtModelo::spEditarClick() {
    // openEditor reads the key from the current row, so there must be one; the abort throws and
    // keeps it from being reached.
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem alterados!"), MessageKind::Informacao);
        db::Abort();
    }
    openEditor(false);
}

void TFLtModelo::openEditor(bool inclusao) {
    EditorRequest request;
    request.inclusao = inclusao;
    // A new record leaves the key as an invalid QVariant, since it has none yet.
    if (!inclusao) request.key = qryPrincipal.FieldByName(keyFieldName).Value();
    request.navigationRows = &qryPrincipal;
    request.navigationKeyColumn = keyFieldName;
    // The editor writes its refresh flags through this pointer, so it must not outlive the list.
    request.listState = &Estado;
    const EditorResult result = request.open(createEditor());
    if (!result.shown) return;
    Atualiza_QPrincipal(result.savedKey);
}

void TFLtModelo::Atualiza_QPrincipal(const QVariant& key) {
    if (Registro_Alterado != 1) return;
    reopen();
    // Runs after the reopening, since the move must be made in the freshly read rows. A null or
    // non-numeric key converts to 0 and leaves the cursor where the reopening put it.
    if (key.isValid() && key.toLongLong() > 0) qryPrincipal.Locate(keyFieldName, key);
}

QList<Direito> TFLtModelo::Direitos_Exclusao() {
    return {{0, db::WriteKind::Delete}};
}

void TFLtModelo::spExcluirClick() {
    if (!excluiLinha(qryPrincipal)) return;
    // The total is lowered in memory instead of counting again, and the floor of 0 keeps a list
    // that was not counted from showing -1.
    Lista_Total_Registros = std::max(0, Lista_Total_Registros - 1);
    lb_total_registros->setText(QString::number(Lista_Total_Registros));
    updateCounters();
}

// Ends in one of three ways: true when the row is gone, false when the database refused it, and
// EAbort when the rule, the empty check or the user's answer stops it. A caller should adjust its
// counters only on true.
bool TFLtModelo::excluiLinha(db::Query& rows) {
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) db::Abort();
    if (!rows.Active() || rows.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem excluídos!"), MessageKind::Alerta);
        db::Abort();
    }
    if (Confirma(QStringLiteral("Tem certeza que deseja excluir?")) != Answer::Sim) db::Abort();
    try {
        rows.Delete();
    } catch (const db::EAbort&) {
        // An abort raised during Delete, such as the one in qryPrincipalBeforeDelete, is passed on
        // after the commit. The retaining commit ends the work but keeps the transaction's
        // context, so the open rows need not be closed.
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
        throw;
    } catch (const db::DbError& e) {
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
        DatabaseRefusal::tellDeletion(e);
        return false;
    }
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    return true;
}

// Repeats the right check at the query itself, so a Delete on qryPrincipal that did not come
// through Executa_Acao is stopped too. The abort is what prevents the deletion; returning normally
// lets it proceed.
void TFLtModelo::qryPrincipalBeforeDelete() {
    if (Perm_Exclui) return;
    Mensagem(Msg_Sem_Exclusao, MessageKind::Alerta);
    db::Abort();
}

void TFLtModelo::qryPrincipalAfterDelete() {
    // This commits the shared Modulo->Transaction; the list's own ibtPrincipal is committed
    // separately by excluiLinha.
    Modulo->Controla_Transacao(Modulo->Transaction, TransactionAction::CommitRetaining);
}

void TFLtModelo::qryPrincipalBeforeInsert() {
    if (Perm_Inclui) return;
    Mensagem(Msg_Sem_Inclusao, MessageKind::Alerta);
    db::Abort();
}

void TFLtModelo::qryPrincipalBeforeEdit() {
    if (Perm_Modifica) return;
    Mensagem(Msg_Sem_Alteracao, MessageKind::Alerta);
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
    // FormKeyPress sees only the keys FormKeyDown left alone. If either throws, `consumed` stays
    // false and the key goes on as usual.
    runGuarded([&] { consumed = FormKeyDown(e) || FormKeyPress(e); });
    if (consumed) return true;
    // Esc is not bound in lists (and must not close the window).
    return e->key() == Qt::Key_Escape;
}

bool TFLtModelo::FormKeyDown(QKeyEvent* e) {
    // The numeric keypad adds its own modifier; masking it makes the keypad's Enter work like the
    // main one.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        CloseForm();
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    // A key of a shown button does what the button would, under the same right and state.
    const auto acao = [this](Acao a) {
        // A hidden button gives its key back to the focused widget. A shown one consumes the key
        // even when the action is refused.
        if (!Botao_Acao(a)->isVisibleTo(this)) return false;
        runGuarded([this, a] { Executa_Acao(a); });
        return true;
    };
    switch (e->key()) {
    case Qt::Key_Insert:
        return acao(Acao::Incluir);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in a filter value runs the filter; anywhere else it opens the editor on the
        // current row.
        if (isValueInput(keyTarget())) {
            runGuarded([this] { sbExecutarClick(); });
            return true;
        }
        return acao(Acao::Editar);
    case Qt::Key_Delete:
        return acao(Acao::Excluir);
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
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return false;
        Mensagem(QStringLiteral("Campo do tipo numérico!"), MessageKind::Alerta);
        return true;
    }
    QString text = e->text();
    bool changed = false;
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            // Only plain a to z are shifted: 'a' is 97, and 97 - 97 + 65 gives 65, 'A'. Accented
            // letters such as 'ç' pass unchanged.
            c = QChar(c.unicode() - 'a' + 'A');
            changed = true;
        }
    if (!changed || !target) return false;
    QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), text, e->isAutoRepeat(), ushort(e->count()));
    // The upper-cased copy replaces the original, which is consumed below so the letter is not
    // typed twice. Should the copy come through here again, nothing in it needs changing and it is
    // let through, so there is no loop.
    QCoreApplication::sendEvent(target, &again);
    return true;
}

bool TFLtModelo::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+F closes the list: its own key wins over a shortcut of the main window with the same keys.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        auto* k = static_cast<QKeyEvent*>(event);
        if ((w == this || isAncestorOf(w)) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            k->key() == Qt::Key_F) {
            // Accepting a ShortcutOverride makes Qt deliver the keys as an ordinary key press,
            // which then reaches FormKeyDown. The ancestor test limits this to widgets of this
            // list.
            event->accept();
            return true;
        }
    }
    // The main window changing size empties the quick filter's memory.
    if (event->type() == QEvent::Resize && mdiSubWindow() && watched == mdiSubWindow()->mdiArea())
        Memoria_Filtro_Rapido.clear();
    // A label has no click signal, so the mouse release stands in for one.
    if (watched == informativo_incluir && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { informativo_incluirClick(); });
        return true;
    }
    return TForm::eventFilter(watched, event);
}

bool TFLtModelo::event(QEvent* e) {
    // Covers a list open as a window of its own; one inside the main window gets FormActivate from
    // the subWindowActivated connection made in FormShow.
    if (e->type() == QEvent::WindowActivate && isWindow()) runGuarded([this] { FormActivate(); });
    return TForm::event(e);
}
