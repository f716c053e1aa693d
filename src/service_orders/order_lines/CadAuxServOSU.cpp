/*
 * Edits one service line of an order in a modal window, together with its work dates and its
 * employees' commissions. The line is the current row of the host's qryTabela and the commissions
 * are the rows of qryservfunc. A change of service or row reaches serviceChanged() through the
 * query's signals, which loads the group boxes and gives a new line its default quantity and
 * price. The commission grid opens once the line is stored, and its total is read again when the
 * commission rows are reloaded. Saving a stored line commits and closes the window, while saving a
 * new one appends the next row.
 */
#include "CadAuxServOSU.h"

#include "CadServicoOSU.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbError.h"
#include "DbMaskEdit.h"
#include "DocumentLineEditor.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "InlineRowsGrid.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "RotinasU.h"
#include "RowButtons.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The left joins keep a service without group or subgroup in the result; its boxes are then just
// empty.
const char* const kLocServico =
    "select S.CODIGO, S.REFERENCIA, S.NOME, S.PRECO, S.CHMECANICO, S.PERC_COMISSAO, G.DESCRICAO AS GRUPO, "
    "SG.DESCRICAO AS SUBGRUPO\n"
    "from TBL_SERVICOP S\n"
    "left join TBL_GRUPO_SERV G on G.CODIGO = S.CHGRUPO_SERV\n"
    "left join TBL_SUBGRUPO_SERV SG on SG.CODIGO = S.CHSUBGRUPO_SERV\n"
    "where S.CODIGO = :COD";
// The total shown under the grid is the value held on the line's own record, not a sum made over
// the grid's rows.
const char* const kComissaoLinha = "select VLCOMISSAO from TBL_SERVICO where CODIGO = :COD";
const char* const kHoras = "90:00;1;_";

// `condition` must open the WHERE clause and end in LIKE, since %1 and the AND are added right
// after it. Services whose SITUACAO is not 'A' are not offered, but a line that already has one
// still loads it through kLocServico.
QString serviceSearch(const QString& condition, const QString& order) {
    return "Select S.REFERENCIA AS Ref,S.CODIGO AS Codigo, S.Nome AS Nome\rFROM TBL_SERVICOP S\r" +
           condition + " %1\rAND S.SITUACAO = 'A'\r" + order;
}

const DocumentLineEditor::Config& serviceLineConfig() {
    // Built on the first call and then shared by later windows, so nothing that depends on the
    // user or the line may go in here.
    static const DocumentLineEditor::Config config = [] {
        DocumentLineEditor::Config c;
        c.itemTable = "TBL_SERVICOP";
        c.itemField = "CHSERVICOP";
        c.itemEditor = "TFCadServico";
        c.searchCaption = "Serviços Selecionados";
        c.lookups = {
            {"edReferencia", "Ref.", "REFERENCIA",
             serviceSearch("WHERE S.REFERENCIA LIKE", "ORDER BY S.REFERENCIA"), "Ref;Nome", "Filtro(F3)",
             false, true},
            {"edServico", "Serviço", "NOME", serviceSearch("WHERE S.NOME LIKE", "ORDER BY S.NOME"),
             "Ref;Nome", "Filtro(F3)/Novo(F2)", true, true},
        };
        c.net = "VLTOTAL";
        c.memo = "OBS";
        c.memoCaption = "Informações Adicionais do Serviço";
        return c;
    }();
    return config;
}

QLineEdit* infoBoxCadAuxServOSU(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

bool editing(const db::Query& q) {
    return q.State() == db::DataSetState::Insert || q.State() == db::DataSetState::Edit;
}

} // namespace

TFCadAuxServOS::TFCadAuxServOS(TFCadServicoOS& lines) : lines_(lines) {
    setWindowTitle("Serviço da O.S.");
    spOk->setText("Salvar");
    spCancela->setText("Fechar");
    db::Query& q = lines.qryTabela;
    auto* body = new QVBoxLayout(Panel1);

    // dates and hours of the work, and the done mark
    auto* dates = new QGridLayout;
    body->addLayout(dates);
    // The order of the entries is the order on screen, and each field name serves both as the
    // bound column and as the object name.
    const struct {
        const char *caption, *field;
        bool hour;
    } moments[] = {{"Dt. Inicio Serv.", "DT_INICIO", false},     {"Hr. Inicio Serv.", "HR_INICIO", true},
                   {"Dt. Prevista Serv.", "DT_PREVISTA", false}, {"Hr. Prevista Serv.", "HR_PREVISTA", true},
                   {"Dt. Final Serv.", "DT_FIM", false},         {"Hr. Final Serv.", "HR_FIM", true}};
    int col = 0;
    // The caption goes in row 0 and its edit in row 1 of the same column, so `col` advances only
    // after the edit is placed. The six entries take columns 0 to 5, which leaves column 6 for the
    // done mark.
    for (const auto& m : moments) {
        dates->addWidget(new QLabel(m.caption, Panel1), 0, col);
        if (m.hour) {
            auto* e = new ui::DbMaskEdit(Panel1);
            e->setObjectName(m.field);
            e->bind(&q, m.field);
            e->setEditMask(kHoras);
            dates->addWidget(e, 1, col++);
        } else {
            auto* e = new ui::DbDateEdit(Panel1);
            e->setObjectName(m.field);
            e->bind(&q, m.field);
            dates->addWidget(e, 1, col++);
        }
    }
    cbRealizado = new ui::DbCheckBox("Serviço Realizado?", Panel1);
    cbRealizado->setObjectName("cbRealizado");
    cbRealizado->setValueChecked("S");
    cbRealizado->setValueUnchecked("N");
    cbRealizado->bind(&q, "OK");
    dates->addWidget(cbRealizado, 1, col);

    editor = new DocumentLineEditor(serviceLineConfig(), &q, Panel1);
    body->addWidget(editor);
    // The label is found by its text. FormShow() later looks for the new text to hide it, so the
    // two strings must be changed together.
    for (QLabel* l : editor->findChildren<QLabel*>())
        if (l->text() == "Vl. C/ Desc.") l->setText("Vl. Total Serv.");
    // the reference is reached by a click, not by Tab
    editor->lookup("edReferencia")->edLookup->setFocusPolicy(Qt::ClickFocus);
    auto* info = new QFormLayout(editor->pnInfo);
    edGrupo = infoBoxCadAuxServOSU(editor->pnInfo, "edGrupo");
    edSubGrupo = infoBoxCadAuxServOSU(editor->pnInfo, "edSubGrupo");
    info->addRow("Grupo", edGrupo);
    info->addRow("Sub-Grupo", edSubGrupo);

    // the line's employee commissions
    lbProfissionais = new QLabel(Termo_Profissionais, Panel1);
    lbProfissionais->setObjectName("lbProfissionais");
    body->addWidget(lbProfissionais);
    gridComissao = new InlineRowsGrid(Panel1);
    gridComissao->setObjectName("gridComissao");
    gridComissao->setQuery(&lines.qryservfunc);
    gridComissao->setColumns({{"NOME", Termo_Profissional, 30},
                              {"PERC_COMISSAO", "% Comissão", 10},
                              {"VL_SERVICO", "Vl. Total Serv.", 12},
                              {"VL_COMISSAO", "Vl. Comissão", 12}});
    gridComissao->setAmountColumns({"PERC_COMISSAO"});
    gridComissao->setMaximumHeight(140);
    btComissao = new RowButtons("spc_", lines.qryservfunc, gridComissao, Panel1);
    // A commission belongs to a stored line, so its buttons follow the same lineStored() test as
    // the grid in commissionsFollowLine().
    btComissao->active = [this] { return lines_.lineStored(); };
    // The grid is not in the layout yet, so indexOf() gives -1 and insertWidget() appends at the
    // end. The grid is added next, which puts the buttons above it.
    body->insertWidget(body->indexOf(gridComissao), btComissao);
    body->addWidget(gridComissao);
    auto* total = new QHBoxLayout;
    body->addLayout(total);
    total->addStretch();
    total->addWidget(new QLabel("Vl Total Comissão:", Panel1));
    edTotalComissao = infoBoxCadAuxServOSU(Panel1, "edTotalComissao");
    edTotalComissao->setAlignment(Qt::AlignRight);
    total->addWidget(edTotalComissao);

    editor->postLine = [this] { runGuarded([this] { post(); }); };
    // Called for a typed price: group "U" gets a message and false, even though FormShow() already
    // makes the edit read-only for it.
    editor->priceEntered = [] {
        if (Tipo_Grupo != "U") return true;
        Mensagem("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!", MessageKind::Informacao);
        return false;
    };
    connect(editor, &DocumentLineEditor::itemChosen, this, [this] {
        // the reference search goes on to the quantity
        if (editor->lookup("edReferencia")->edLookup->hasFocus()) editor->edQtd->setFocus();
    });
    // a service created by the quick include goes on to the quantity
    TLookupField* servico = editor->lookup("edServico");
    // Both lambdas below need this flag after the constructor has returned, so they share its
    // ownership.
    auto openedNew = std::make_shared<bool>(false);
    servico->Prepara_Editor = [openedNew](TForm* f) { *openedNew = f->property("Inclusao").toBool(); };
    // The exchange uses up the flag, so one quick include moves the focus once. Later changes of
    // the key, such as an ordinary search, leave the focus alone.
    connect(servico, &TLookupField::chaveAlterada, this, [this, openedNew] {
        if (std::exchange(*openedNew, false) &&
            PartLineRules::isSet(line().FieldByName("CHSERVICOP").Value()))
            editor->edQtd->setFocus();
    });
    // The default quantity and price written by serviceChanged() raise fieldChanged themselves;
    // following_ ignores those signals.
    auto follow = [this] {
        if (!following_) runGuarded([this] { serviceChanged(); });
    };
    connect(&q, &db::Query::fieldChanged, this, follow);
    connect(&q, &db::Query::currentChanged, this, follow);
    connect(&q, &db::Query::rowsReset, this, follow);
    connect(&q, &db::Query::rowsReset, this, [this] { commissionsFollowLine(); });
    // Starting or posting a row changes whether the line is stored without reloading the rows, so
    // the state is followed as well.
    connect(&q, &db::Query::stateChanged, this, [this] { commissionsFollowLine(); });
    connect(&lines.qryservfunc, &db::Query::rowsReset, this,
            [this] { runGuarded([this] { showLineCommission(); }); });
    resize(820, 560);
}

db::Query& TFCadAuxServOS::line() {
    return lines_.qryTabela;
}

void TFCadAuxServOS::FormShow() {
    TFRelModelo::FormShow();
    const bool f = Tipo_Grupo == "F";
    for (QWidget* w : {static_cast<QWidget*>(editor->edPreco), static_cast<QWidget*>(editor->edVlComDesc)})
        w->setVisible(!f);
    // Labels are matched by the captions on screen, including the one renamed in the constructor.
    // Group "F" sees neither the unit price nor the total.
    for (QLabel* l : editor->findChildren<QLabel*>())
        if (l->text() == "Vl. Unit." || l->text() == "Vl. Total Serv.") l->setVisible(!f);
    editor->edPreco->link().setReadOnly(Tipo_Grupo == "U");
    editor->edPreco->setReadOnly(Tipo_Grupo == "U");
    lbProfissionais->setText(Termo_Profissionais);
    QList<InlineRowsGrid::Choice> choices;
    db::Query& funcionarios = lines_.qryFuncionarios;
    // The choices are built anew each time the window is shown, with the key from the first column
    // and the name from the second. If the query is closed the list stays empty.
    if (funcionarios.Active())
        for (funcionarios.First(); !funcionarios.Eof(); funcionarios.Next())
            choices << InlineRowsGrid::Choice{funcionarios.Fields(0).Value(),
                                              funcionarios.Fields(1).AsString()};
    gridComissao->setLookup("NOME", "CHFUNCIONARIO", choices);
    // With no service remembered, the call below loads the boxes for a line that already has one.
    shownService_ = QVariant();
    serviceChanged();
    commissionsFollowLine();
    showLineCommission();
    editor->lookup("edServico")->edLookup->setFocus();
}

void TFCadAuxServOS::FormClose() {
    // The queries belong to the host and live on after this window, so both are disconnected
    // before the base class closes it.
    disconnect(&lines_.qryTabela, nullptr, this, nullptr);
    disconnect(&lines_.qryservfunc, nullptr, this, nullptr);
    TFRelModelo::FormClose();
}

void TFCadAuxServOS::serviceChanged() {
    db::Query& q = line();
    if (!q.Active()) return;
    const QVariant servico = q.FieldByName("CHSERVICOP").Value();
    // The load runs just when the service really changes. With 7 shown, a new quantity on the same
    // line returns here, while service 9 or a cleared one goes on.
    if (PartLineRules::isSet(servico) == PartLineRules::isSet(shownService_) &&
        (!PartLineRules::isSet(servico) || servico == shownService_))
        return;
    shownService_ = servico;
    following_ = true;
    // Resets the flag on whichever way the method is left, an exception included, so later changes
    // are followed again.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{following_};
    editor->showItem();
    if (!PartLineRules::isSet(servico)) {
        edGrupo->clear();
        edSubGrupo->clear();
        return;
    }
    db::Query s(&Modulo->Conect, &lines_.transaction());
    s.setSQL(kLocServico);
    s.ParamByName("COD").setValue(servico);
    s.Open();
    if (s.IsEmpty()) return;
    edGrupo->setText(s.FieldByName("GRUPO").AsString());
    edSubGrupo->setText(s.FieldByName("SUBGRUPO").AsString());
    // Defaults are for a line without a key yet; a stored line keeps its amounts, even a price of
    // zero. The quantity is tested after rounding to a whole number: 0.4 rounds to 0 and becomes
    // 1, while 0.6 rounds to 1 and stays 0.6.
    if (editing(q) && !PartLineRules::isSet(q.FieldByName("CODIGO").Value())) {
        if (RoundN(q.FieldByName("QTD").AsMoney(), 0) == db::Money())
            q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        if (q.FieldByName("PRECO").AsMoney() == db::Money())
            q.FieldByName("PRECO").setAsMoney(RoundN(s.FieldByName("PRECO").AsMoney(), 2));
    }
}

void TFCadAuxServOS::commissionsFollowLine() {
    gridComissao->setEnabled(lines_.lineStored());
}

void TFCadAuxServOS::showLineCommission() {
    // A line not yet stored has no record to read, so zero is shown without a query.
    if (!lines_.lineStored()) {
        edTotalComissao->setText(db::Money().toString(2));
        return;
    }
    db::Query c(&Modulo->Conect, &lines_.transaction());
    c.setSQL(kComissaoLinha);
    c.ParamByName("COD").setValue(lines_.keyField().Value());
    c.Open();
    edTotalComissao->setText(c.IsEmpty() ? QString() : c.Fields(0).AsMoney().toString(2));
}

// Used when the editor posts by itself: the row is reopened so the window keeps working on it.
// After a refusal the window closes only if the row is no longer open.
void TFCadAuxServOS::post() {
    if (lines_.postLine())
        line().Edit();
    else
        fechaSemLinha();
}

void TFCadAuxServOS::fechaSemLinha() {
    if (!editing(line())) CloseForm();
}

void TFCadAuxServOS::spOkClick() {
    TLookupField* ref = editor->lookup("edReferencia");
    // A reference typed with the focus still in its edit is searched first, so the line is posted
    // with the service it finds. The global flag is raised just for this search.
    if (ref->edLookup->hasFocus() && !ref->edLookup->text().trimmed().isEmpty()) {
        Pesquisa_Campo_Vazio = true;
        ref->Pesquisar(false);
        Pesquisa_Campo_Vazio = false;
    }
    Registro_Alterado = 1;
    db::Query& q = line();
    if (!editing(q)) return;
    // Read before the post, because posting may give a new line its key and the two cases could no
    // longer be told apart.
    const bool stored = PartLineRules::isSet(q.FieldByName("CODIGO").Value());
    if (!lines_.postLine()) {
        fechaSemLinha();
        return;
    }
    if (stored) {
        // The posted line is committed before it is read back. The retaining commit leaves the
        // transaction usable, so the refresh can run in it.
        lines_.transaction().CommitRetaining();
        q.Refresh();
        lines_.transaction().CommitRetaining();
        CloseForm();
        return;
    }
    // the focus first: leaving an amount edit must not post the next, empty row
    ref->edLookup->setFocus();
    lines_.appendLine();
}

void TFCadAuxServOS::spCancelaClick() {
    db::Query& c = lines_.qryservfunc;
    // An open commission row is dropped before the line it belongs to. Neither cancel touches rows
    // that were already posted.
    if (editing(c)) c.Cancel();
    db::Query& q = line();
    if (editing(q)) q.Cancel();
    CloseForm();
}

bool TFCadAuxServOS::FormKeyDown(QKeyEvent* e) {
    // Enter and Esc inside the commission grid belong to its cell editor
    QWidget* focus = QApplication::focusWidget();
    // False leaves the key to the widget inside the grid. When the grid itself has the focus, the
    // form's own keys still work.
    if (focus && gridComissao->isAncestorOf(focus) && focus != gridComissao) return false;
    return TFRelModelo::FormKeyDown(e);
}
