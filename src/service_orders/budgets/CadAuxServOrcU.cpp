/*
 * Edits one service line of a budget directly in the editor's query, so the window and the list
 * share the current row. Signals from that query lead to serviceChanged, which shows the service's
 * group and sub-group and fills in a missing quantity and price while the row is being edited.
 * Saving goes through the list's Grava, whose rules can refuse the row. Two members steer the
 * signals: shownService_ skips a service already shown, and following_ stops the handler from
 * calling itself.
 */
#include "CadAuxServOrcU.h"

#include "BudgetLinePage.h"
#include "BudgetLineRules.h"
#include "CadOrcamentoU.h"
#include "DbCurrencyEdit.h"
#include "DocumentLineEditor.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// The left joins keep a service without group or sub-group in the result; with inner joins its
// price would be lost too.
const char* const kLeServico = "select S.PRECO, G.DESCRICAO AS GRUPO, SG.DESCRICAO AS SUBGRUPO\n"
                               "from TBL_SERVICOP S\n"
                               "left join TBL_GRUPO_SERV G on G.CODIGO = S.CHGRUPO_SERV\n"
                               "left join TBL_SUBGRUPO_SERV SG on SG.CODIGO = S.CHSUBGRUPO_SERV\n"
                               "where S.CODIGO = :COD";

// `%1` stays in the text as the place of the search value. Services whose SITUACAO is not 'A' are
// not offered.
QString serviceSearchCadAuxServOrc(const QString& column, const QString& order) {
    return "Select S.REFERENCIA AS Ref,S.CODIGO AS Codigo, S.Nome AS Nome\rFROM TBL_SERVICOP S\rWHERE S." +
           column + " LIKE %1\rAND S.SITUACAO = 'A'\rORDER BY S." + order;
}

DocumentLineEditor::Config configuracaoCadAuxServOrc() {
    DocumentLineEditor::Config c;
    c.itemTable = "TBL_SERVICOP";
    c.itemField = "CHSERVICOP";
    c.itemEditor = "TFCadServico";
    c.searchCaption = "Serviços Selecionados";
    c.lookups = {{"edReferencia", "Ref.", "REFERENCIA",
                  serviceSearchCadAuxServOrc("REFERENCIA", "REFERENCIA"), "Ref;Nome", "Filtro(F3)", false,
                  false},
                 {"edServico", "Serviço", "NOME", serviceSearchCadAuxServOrc("NOME", "NOME"), "Ref;Nome",
                  "Filtro(F3)/Novo(F2)", true, false}};
    return c;
}

} // namespace

TFCadAuxServOrc::TFCadAuxServOrc(TFCadOrcamento& orcamento) : orcamento_(orcamento) {
    setWindowTitle("Serviço do Orçamento");
    spOk->setText("Salvar");
    spCancela->setText("Fechar");
    auto* body = new QVBoxLayout(Panel1);
    editor = new DocumentLineEditor(configuracaoCadAuxServOrc(), &line(), Panel1);
    body->addWidget(editor);
    auto* info = new QFormLayout(editor->pnInfo);
    edGrupo = TFCadDocumento::Caixa_Somente_Leitura(editor->pnInfo, "edGrupo");
    edSubGrupo = TFCadDocumento::Caixa_Somente_Leitura(editor->pnInfo, "edSubGrupo");
    info->addRow("Grupo", edGrupo);
    info->addRow("Sub-Grupo", edSubGrupo);

    db::Query* q = &line();
    for (TLookupField* lk : editor->lookups) {
        // every search puts the line in edit first
        lk->Antes_Pesquisa = [q] {
            if (q->State() == db::DataSetState::Browse && !q->IsEmpty()) q->Edit();
            return true;
        };
        lk->edLookup->installEventFilter(this);
    }
    // Once the row is posted, Edit opens it again so that the user can go on in the same line; a
    // refused row is left as it is.
    editor->postLine = [this] {
        runGuarded([this] {
            if (orcamento_.Servicos->Grava()) line().Edit();
        });
    };
    // After a hit by reference the cursor goes on to the quantity; a search by name leaves the
    // focus alone.
    connect(editor, &DocumentLineEditor::itemChosen, this, [this] {
        if (editor->lookup("edReferencia")->edLookup->hasFocus()) editor->edQtd->setFocus();
    });
    // serviceChanged writes QTD and PRECO, which can raise fieldChanged again; the flag drops such
    // nested calls.
    auto follow = [this] {
        if (!following_) runGuarded([this] { serviceChanged(); });
    };
    connect(q, &db::Query::fieldChanged, this, follow);
    connect(q, &db::Query::currentChanged, this, follow);
    connect(q, &db::Query::rowsReset, this, follow);
    resize(700, 300);
}

db::Query& TFCadAuxServOrc::line() {
    return orcamento_.qryServicoOr();
}

bool TFCadAuxServOrc::editando() {
    const db::DataSetState s = line().State();
    return s == db::DataSetState::Insert || s == db::DataSetState::Edit;
}

void TFCadAuxServOrc::FormShow() {
    TFRelModelo::FormShow();
    const bool somenteLeitura = orcamento_.Preco_Somente_Leitura();
    editor->edPreco->link().setReadOnly(somenteLeitura);
    editor->edPreco->setReadOnly(somenteLeitura);
    // Forgetting the last key makes the next call load the service of the line being opened.
    shownService_ = QVariant();
    serviceChanged();
    editor->lookup("edServico")->edLookup->setFocus();
}

void TFCadAuxServOrc::FormClose() {
    // The query belongs to the budget editor and goes on changing after this window closes, so its
    // signals are cut first.
    disconnect(&line(), nullptr, this, nullptr);
    TFRelModelo::FormClose();
}

void TFCadAuxServOrc::serviceChanged() {
    db::Query& q = line();
    if (!q.Active()) return;
    const QVariant servico = TFCadDocumento::Chave_Valida(q.FieldByName("CHSERVICOP").Value());
    // Validity is compared as well, so that no service and a real key are told apart however the
    // variants compare.
    if (servico == shownService_ && servico.isValid() == shownService_.isValid()) return;
    shownService_ = servico;
    const QScopedValueRollback<bool> following(following_, true);
    editor->showItem();
    edGrupo->clear();
    edSubGrupo->clear();
    if (!servico.isValid()) return;
    db::Query s(&Modulo->Conect, &orcamento_.Transacao());
    s.setSQL(kLeServico);
    s.ParamByName("COD").setValue(servico);
    s.Open();
    if (s.IsEmpty()) return;
    edGrupo->setText(s.FieldByName("GRUPO").AsString());
    edSubGrupo->setText(s.FieldByName("SUBGRUPO").AsString());
    // Moving between rows while browsing refreshes the boxes but must not write to the row.
    if (!editando()) return;
    // Just zeros are filled, so a quantity of 3 or a typed price survives a change of service.
    if (q.FieldByName("QTD").AsMoney() == db::Money()) q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
    if (q.FieldByName("PRECO").AsMoney() == db::Money())
        q.FieldByName("PRECO").setAsMoney(RoundN(s.FieldByName("PRECO").AsMoney(), 2));
    orcamento_.InsereDadosServPadrao();
}

void TFCadAuxServOrc::spOkClick() {
    // salvaLinha receives the posting, the field to focus and the appending of a further line; the
    // window closes when it returns true.
    if (editor->salvaLinha(
            orcamento_.Transacao(), [this] { return orcamento_.Servicos->Grava(); },
            editor->lookup("edReferencia")->edLookup, [this] { line().Append(); }))
        CloseForm();
}

void TFCadAuxServOrc::spCancelaClick() {
    // Drops values not yet posted; a line already posted stays in the budget.
    if (editando()) line().Cancel();
    CloseForm();
}

bool TFCadAuxServOrc::eventFilter(QObject* watched, QEvent* event) {
    // Insert adds nothing here
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert &&
        qobject_cast<QLineEdit*>(watched))
        return true;
    return TFRelModelo::eventFilter(watched, event);
}
