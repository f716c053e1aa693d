#pragma once

#include "FiltroRapidoU.h"
#include "ListStatement.h"
#include "ListaEstadoU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"
#include "UpdateSql.h"
#include "WindowSpec.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QProgressBar;
class QLabel;
class QRadioButton;
class QLineEdit;
class TFCadModelo;
namespace ui {
class DbGrid;
class ScreenNumberLabel;
} // namespace ui

// The list window: the rows of one query in a read-only grid inside the main window, with Novo, Editar and
// Excluir, paging through FIRST/SKIP, the simple field filter and the user's default filter, ordering by a
// clicked column title, the record counters, the user's page size, the rights, the keys and the title
// stack.
//
// A derived list passes its ListSpec (caption, screen number, query parts, columns, key, delete statement,
// editor class, filter bar) to the base constructor, and overrides FormShow only to set Filtro_Fixo before
// calling the base. (A list may instead set the SQL text of qryPrincipal and call defineField; its text is
// read into parts once, when the list is shown.) The statement is assembled from its parts for every run.
class TFLtModelo : public TForm {
    Q_OBJECT
public:
    enum class SortOrder { Ascending, Descending };

    explicit TFLtModelo(QWidget* parent = nullptr);
    explicit TFLtModelo(const ListSpec& spec, QWidget* parent = nullptr);
    ~TFLtModelo() override;

    bool IsMdiChild() const override { return true; }

    int Coluna_Ordem = 0; // grid column the list was last ordered by
    SortOrder Tipo_Ordem = SortOrder::Ascending;
    QString Filtro_Fixo; // the derived list's fixed condition

    // This list's refresh flags and general filter; the editors it opens write here, never into another
    // list's.
    TListaEstado Estado;
    // Paging: rows skipped before the page (:sprox_linhas), rows per page (:sqtd_linhas), rows on the page,
    // and the total of the last count.
    int Lista_Inicio_Pagina = 0;
    int Lista_Tamanho_Pagina = 100;
    int Lista_Linhas_Pagina = 0;
    int Lista_Total_Registros = 0;

    db::Transaction ibtPrincipal;
    db::Query qryPrincipal;
    db::UpdateSql upPrincipal; // derived lists that delete rows write its DeleteSQL
    db::Query qrycontaprincipal;
    db::Query qry_grid_qtdlinhas;
    db::UpdateSql up_grid_qtdlinhas;

    ui::DbGrid* Grid1;
    QLabel* informativo_incluir; // notice over an empty grid; a click acts as Novo

    // Toolbar
    QFrame* Panel1;
    QToolButton* Btn_Primeiro;
    QToolButton* Btn_Anterior;
    QToolButton* Btn_Proximo;
    QToolButton* Btn_Ultimo;
    QToolButton* spIncluir;
    QToolButton* spEditar;
    QToolButton* spExcluir;
    QToolButton* spLocalizar;
    QToolButton* sp_rel_excel;
    QToolButton* spbtn_listarel;
    QToolButton* spImprime;
    QLabel* lbRegistros;
    QFrame* Panel_num_tela;
    ui::ScreenNumberLabel* Rx_num_tela;
    QFrame* panel_hab_grid;
    QToolButton* sp_hab_grid;
    QToolButton* sp_salvar_grid;
    QToolButton* sp_help;
    QToolButton* Btn_Sair;

    // Filter toolbar (hidden in the base)
    QFrame* Panel_Ferramentas;
    QComboBox* cbCampo;
    QComboBox* cbTabela; // hidden: SQL column of each entry of cbCampo
    QComboBox* cbTipo;   // hidden: kind of each entry of cbCampo
    QFrame* pnString;
    QLineEdit* edValorString;
    QFrame* pnNumero;
    QLineEdit* edValorInteiro;
    QFrame* pnData;
    QLineEdit* edDataInicio;
    QLineEdit* edDataFim;
    QFrame* pnBotoes;
    QToolButton* sbExecutar;
    QToolButton* sbSalvar;

    // Paging strip (shown with the filter toolbar)
    QFrame* panel_nav_registros;
    QToolButton* sp_filtrorapido;
    QToolButton* sp_primeiro;
    QToolButton* sp_anterior;
    QLineEdit* Edit_qtd_reg;
    QToolButton* sp_visualiza;
    QToolButton* sp_proximo;
    QToolButton* sp_ultimo;
    QLabel* Label_reg;
    QLabel* lb_registro_desc;
    QLabel* lb_inicio_registros;
    QLabel* lb_fim_registros;
    QLabel* lb_total_registros;
    QToolButton* spFiltrar;

    // Active quick or general filter
    QFrame* pn_filtrorapido;
    QLineEdit* lb_recebe_sqlfiltro;
    QToolButton* sp_limparfiltro;

    QFrame* Panel_Utilitarios; // the derived list's own option buttons

    // The selection and legend strip (ListSelection.cpp): "Seleciona:" radios that each set Filtro_Fixo
    // and run the list unfiltered under it, and "Ver Legenda"/"Ocultar Legenda" swapping them for the
    // colour samples of the rows. A list without options shows its legend alone, always.
    struct OpcaoSelecao {
        QString legenda;
        QString filtro; // Filtro_Fixo while chosen
    };
    struct AmostraLegenda {
        QString legenda;
        QColor fundo;
        QColor texto = Qt::black;
        int opcao = -1; // the option a click on the sample chooses; -1 none
    };
    void Monta_Selecao(const QList<OpcaoSelecao>& opcoes, const QList<AmostraLegenda>& amostras);
    // Chooses an option as its radio does: the fixed filter, "Todos" in the simple filter, no general filter.
    void Seleciona(int opcao);
    void sbLegendaClick();
    QFrame* pnSeleciona = nullptr;
    QList<QRadioButton*> rbSeleciona;
    QFrame* pnLegenda = nullptr;
    QList<QLabel*> lbAmostras;
    QToolButton* sbLegenda = nullptr;
    int ferramentas_ = 0; // tool buttons added after "Relatório(s)"

    // Rows whose `campo` holds one of the keys are drawn in its colours (the selected row stays the
    // grid's); light 3-D is the colour of inactive or finished rows.
    static QColor Cor3DClara();
    void Cores_Linhas(const QString& campo, const QHash<QString, QColor>& fundos);
    // The selected row keeps the colours its window gives it instead of the grid's highlight.
    void Selecao_Colorida();
    // A text tool button of the window's own, placed after "Relatório(s)" and the ones added before it.
    QToolButton* Botao_Ferramenta(const char* nome, const QString& texto);

    // Grid tools: the column menu, the sums of up to six money columns, the Excel export and the listing
    // print (ListGridTools.cpp).
    QMenu* PopupMenu_grid;
    QFrame* pn_somatorio;
    QToolButton* sp_soma_valores;
    QProgressBar* ProgressBar_soma_valores;
    QList<QFrame*> Panel_soma; // Panel_soma_1 .. Panel_soma_6
    QList<QLabel*> lb_soma;    // their titles
    QList<QLabel*> ed_soma_vl; // their values
    QStringList Campos_Soma;   // the summed field of each slot in use

    void sp_hab_gridClick();
    void AjustarColunasDoGrid();
    void MenuClick_grid(QAction* item);
    void sp_salvar_gridClick();
    void sp_soma_valoresClick();
    void sp_rel_excelClick();
    void ExportDBGrid();
    void spbtn_listarelClick();
    // The class of the grid print "Imprime Listagem" opens.
    static constexpr const char* ImpressaoGrid = "TFImpgridListagemContato";

    // The entries of this window's last quick filter; emptied when the user or the main window resizes it.
    MemoriaFiltroRapido Memoria_Filtro_Rapido;

    // The record actions of a list, each with its button and its right on the screen.
    enum class Acao { Incluir, Editar, Excluir };
    // Whether a record action may run now: its button shown and enabled, and the group's right on this
    // screen. A missing right is told; a button off for any other reason refuses silently, as its click.
    bool Acao_Liberada(Acao acao);
    // Every path to a record action (its button, its key, a double click, the notice over an empty grid, a
    // derived list's own grids and turns) runs it here, behind Acao_Liberada; false when refused.
    bool Executa_Acao(Acao acao);
    QToolButton* Botao_Acao(Acao acao) const;

    // Handlers; the buttons and keys run them through the guard (a failure is shown, never thrown on).
    void informativo_incluirClick();
    void Btn_PrimeiroClick();
    void Btn_AnteriorClick();
    void Btn_ProximoClick();
    void Btn_UltimoClick();
    void Btn_SairClick();
    void sp_helpClick();
    void cbCampoClick();
    void sbExecutarClick();
    void sbSalvarClick();
    void Carrega_Filtro_Simples();
    void NovoWhere_SQL(const QString& condition);
    void NovoOrderBy_SQL(const QString& column, SortOrder order);
    QString Ret_Origem(const QString& origin) const;
    void Grid1TitleClick(int column);
    void sp_primeiroClick();
    void sp_anteriorClick();
    void sp_proximoClick();
    void sp_ultimoClick();
    void sp_visualizaClick();
    void sp_limparfiltroClick();
    // The quick filter, general filter and locate dialogs (ListDialogs.cpp).
    virtual void sp_filtrorapidoClick();
    virtual void spFiltrarClick();
    virtual void spLocalizarClick();

    // After an editor returns: re-reads the list when Registro_Alterado is 1 and moves to the row keyed
    // `key` (when above 0).
    void Atualiza_QPrincipal(const QVariant& key);

    // The origin "TABLE.COLUMN" of a field (or the one defineField gave it).
    QString fieldOrigin(const db::Field& field) const;
    // True when the filter toolbar (and with it the paging) is in use.
    bool hasFilterToolbar() const;

    // Lists alive now.
    static int openLists();

protected:
    // The record handlers, reached only through Executa_Acao (a derived list's own paths included).
    virtual void spIncluirClick();
    virtual void spEditarClick();
    virtual void spExcluirClick();
    // What the list's deletion writes (its action asks it before any question): the list's own delete right
    // by default.
    virtual QList<Direito> Direitos_Exclusao();
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool FormKeyPreview(QKeyEvent* e) override;
    // Insert, Enter, Delete, F11, F12 and Ctrl+F; true consumes the key.
    virtual bool FormKeyDown(QKeyEvent* e);
    // Typed characters: digits only in the page size, letters a to z upper-cased.
    virtual bool FormKeyPress(QKeyEvent* e);
    virtual void FormActivate();

    virtual void qryPrincipalAfterOpen();
    virtual void qryPrincipalBeforeDelete();
    virtual void qryPrincipalAfterDelete();
    // Inserting or editing the list's own rows needs the insert or modify right.
    virtual void qryPrincipalBeforeInsert();
    virtual void qryPrincipalBeforeEdit();

    // The derived list's record editor; by default the spec's editor class through the form registry,
    // nullptr when the list opens none.
    virtual TFCadModelo* createEditor();
    // Opens the editor modally as a new record or on the current row, then refreshes the list.
    void openEditor(bool inclusao);
    // The list's deletion steps on a row of `rows` (a query on ibtPrincipal): the group's right, the empty
    // check, the question, the delete and the commit; false when the database refused it (already told).
    bool excluiLinha(db::Query& rows);

    // A field of qryPrincipal (preparing the query when needed).
    db::Field& field(const QString& name);
    // Declares a field: its label, searchable kind (0 none, 1 text, 2 whole number, 3 date), width in
    // characters (0 keeps the default) and, for a computed column, its origin. A searchable column without a
    // table and without an origin throws std::logic_error: the list could not filter or order by it.
    void defineField(const QString& name, const QString& label, int searchKind = 0, int width = 0,
                     const QString& origin = {});
    // The field the editors are opened on and Atualiza_QPrincipal moves to.
    QString keyFieldName = QStringLiteral("CODIGO");

    // Closes and opens qryPrincipal again (what option buttons of a derived list do after changing
    // Filtro_Fixo); the pending refresh, if any, runs the filter.
    void reopen();

    // The group's button right for a button name (Verifica_Permissao_Item); false after telling the user.
    bool Permissao_Botao(const QString& buttonName, int screen = 0);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    // The statement the list runs (its parts, paging, last filter and order).
    const ListStatement& statement() const { return statement_; }

private:
    // The filter inputs as the user left them at a run.
    struct FilterInputs {
        int campo = -1;
        QString texto, inteiro, dataInicio, dataFim, geral, rotulo;
        bool painel = false;
    };

    void applySpec(const ListSpec& spec);
    void build();
    QToolButton* toolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                            void (TFLtModelo::*handler)());
    // Runs the simple filter; false when it stopped before reopening the list.
    bool runSimpleFilter();
    void pageMove(int start);
    void setPagingParams();
    void updateCounters();
    void showCounters(int first, int last);
    void clearFlags();
    // The statement's parts, read from the SQL text of qryPrincipal when the list set none.
    void ensureStatement();
    // Opens the list with a new statement (counting first when asked); a failure shows the SQL error and
    // goes back to the last run that worked, with its filter inputs, under the current fixed condition.
    void runStatement(const ListStatement& next, bool count);
    void openStatement(const ListStatement& s, bool count);
    FilterInputs filterInputs() const;
    void restoreFilterInputs(const FilterInputs& inputs);
    // Closing qryPrincipal before it is opened again, without the grid seeing it empty in between.
    void closeForReopen();
    // Tells the grid the list is closed (after a reopening that failed).
    void showClosed();
    int currentKind() const;
    QWidget* keyTarget() const;
    bool isValueInput(const QWidget* w) const;
    void savePageSize();

    // Grid tools
    void buildGridTools();
    void setUpSums();
    void resetSums();
    void applyColumnChoice();
    void setColumnShown(int column, bool shown);
    void reapplyHiddenColumns();
    // Filter dialogs: the list's searchable fields into a dialog's three lists.
    void fillFieldLists(QComboBox* campo, QComboBox* tabela, QComboBox* tipo);
    // After a filter dialog's "Filtrar": first page, "Todos", the strip's text, the simple filter.
    void applyDialogFilter(const QString& description);

    QHash<QString, QString> origins_;
    QStringList filtrosSelecao_; // Filtro_Fixo of each selection option
    ListStatement statement_;
    QString specText_; // the text of the spec's query parts, while qryPrincipal still holds it
    QString editorClass_;
    ListStatement lastGood_;
    FilterInputs lastGoodInputs_;

    bool shown_ = false;
    bool paged_ = true; // the filter toolbar's lists run in pages
    bool titlePushed_ = false;
    QPoint menuPos_;              // where the column menu reopens
    QSet<QString> hiddenColumns_; // fields whose grid column the user hid
    bool wasMaximized_ = false;   // at the last resize
};
