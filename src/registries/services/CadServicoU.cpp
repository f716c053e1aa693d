/*
 * Edits one row of TBL_SERVICOP and shows the commission it yields. The constructor builds the
 * fields, sets up three lookups and connects the query's signals to showCommission, so the
 * computed amount follows the record. A new record gets its default percentage and status in
 * qryTabelaAfterInsert. Before a post, required fields and duplicates are checked first and the
 * key is generated last. The event filter controls typing and selection in the two amount fields.
 */
#include "CadServicoU.h"

#include "CaixasLeitura.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"
#include "ServicoComissao.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kSelectCadServico =
    "select REFERENCIA, CODIGO, NOME, PRECO, CHMECANICO, PERC_COMISSAO, SITUACAO, "
    "CHGRUPO_SERV, CHSUBGRUPO_SERV, CHUNIDADE from TBL_SERVICOP\nWhere Codigo = :cod";

// An empty group or sub-group is compared as 0 and so never matches a stored empty one.
const QString kDuplicadoCadServico = "Select codigo from tbl_servicop\n"
                                     "where Nome = :nome AND\n"
                                     "      CHGrupo_Serv = :grupo and\n"
                                     "      CHSubGrupo_Serv = :subgrupo and\n"
                                     "      CODIGO <> :cod";

// Null reads as 0, which lets a record without a code go through the duplicate check: CODIGO <> 0
// then leaves every stored non-zero code in the comparison.
qint64 keyOrZero(const db::Field& f) {
    return f.IsNull() ? 0 : f.AsLargeInt();
}

} // namespace

const EditorSpec& TFCadServico::Spec() {
    static const EditorSpec spec{"Cadastro de Serviços", 24,       kSelectCadServico,
                                 "TBL_SERVICOP",         "CODIGO", "COD_SERVP"};
    return spec;
}

TFCadServico::TFCadServico() {
    setObjectName("FCadServico");
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    edReferencia = grid.beside("Referência", "REFERENCIA");
    edNome = grid.field("Nome", "NOME");
    edGrupo = grid.field<TLookupField>("Grupo", "CHGRUPO_SERV");
    edPreco = grid.beside<ui::DbCurrencyEdit>("Preço Sugerido", "PRECO");
    edSubGrupo = grid.field<TLookupField>("Sub-Grupo", "CHSUBGRUPO_SERV");
    // The radio group is made by hand rather than by grid.field, so its object name, binding and
    // label are set in the lines that follow.
    rgSituacao =
        grid.add("", new ui::DbRadioGroup(" Situação ", {"Ativo", "Inativo"}, {"A", "I"}, 2, Panel2), true);
    rgSituacao->setObjectName("SITUACAO");
    rgSituacao->bind(&qryTabela, "SITUACAO");
    field("SITUACAO").DisplayLabel = "Situação";
    edMecanico = grid.field<TLookupField>(Termo_Profissional + " Padrão", "CHMECANICO");
    // Wide enough for a whole name.
    edMecanico->edLookup->setMinimumWidth(edMecanico->edLookup->fontMetrics().averageCharWidth() * 40);
    edPercComissao = grid.beside<ui::DbCurrencyEdit>("% Comissão", "PERC_COMISSAO");
    // Bound to no column: showCommission is what fills and clears it.
    edPrComissao = grid.add("Pr. Comissão", new QLineEdit(Panel2), true);
    edPrComissao->setObjectName("edPrComissao");
    edPrComissao->setReadOnly(true);
    edPrComissao->setAlignment(Qt::AlignRight);
    sbHistServico = grid.add("", new QPushButton("Hist. Serviço", Panel2));
    sbHistServico->setObjectName("sbHistServico");
    sbHistServico->setToolTip("Histórico do Serviço");
    // Without focus the button stays out of the Tab order, and a click on it does not take the
    // focus from the field being edited.
    sbHistServico->setFocusPolicy(Qt::NoFocus);
    field("NOME").Required = true;
    field("SITUACAO").Required = true;

    // The second argument is the widget that gets the focus once a key is taken. Group leads to
    // price, sub-group to status and employee to percentage, each being the next input on the
    // form.
    lookup({"CHGRUPO_SERV", "TBL_GRUPO_SERV", "DESCRICAO",
            "Select G.CODIGO AS Codigo, G.DESCRICAO AS Grupo\rFROM TBL_GRUPO_SERV G\r"
            "WHERE G.DESCRICAO LIKE %1\rORDER BY G.DESCRICAO",
            "Codigo;Grupo", "Grupos Selecionados", "Grupo", "Grupo", "TFCadGrupoServ"},
           edPreco);
    lookup({"CHSUBGRUPO_SERV", "TBL_SUBGRUPO_SERV", "DESCRICAO",
            "Select G.CODIGO AS Codigo, G.DESCRICAO AS SubGrupo\rFROM TBL_SUBGRUPO_SERV G\r"
            "WHERE G.DESCRICAO LIKE %1\rORDER BY G.DESCRICAO",
            "Codigo;SubGrupo", "Sub-Grupos Selecionados", "SubGrupo", "Subgrupo", "TFCadSubGrupoServ"},
           rgSituacao);
    // Employees are the rows of TBL_CLIENTE with TP_FUNCIONARIO='S'. The same term serves as
    // column alias, as entry in the column list and as locate column, and the three must match. As
    // the alias is unquoted, the term has to be a single word.
    lookup({"CHMECANICO", "TBL_CLIENTE", "NOME",
            "Select M.CODIGO AS Codigo, M.NOME AS " + Termo_Profissional_Simples +
                " \rFROM TBL_CLIENTE M\rWHERE M.TP_FUNCIONARIO='S' AND\rM.NOME LIKE %1\rORDER BY M.NOME",
            "Codigo;" + Termo_Profissional_Simples, Termo_Profissionais + " Selecionados",
            Termo_Profissional_Simples, Termo_Profissional, "TFCadCliente"},
           edPercComissao);
    // The search above lists employees only, so the editor reached from this field is given the
    // matching contact type.
    edMecanico->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("FUNCIONARIO")); };

    for (QLineEdit* e : {static_cast<QLineEdit*>(edPreco), static_cast<QLineEdit*>(edPercComissao)})
        e->installEventFilter(this);
    connect(sbHistServico, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbHistServicoClick(); }); });
    // The commission is recomputed on a reload, on a move to another row and on a change of any
    // field, since the field index is ignored.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { showCommission(); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { showCommission(); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int) { showCommission(); });
}

// Copies one setup into its lookup field and chains the focus to the next input.
TLookupField* TFCadServico::lookup(const LookupSetup& setup, QWidget* next) {
    // Found by object name, which has to equal the column name in the setup, so the field must
    // have been created before this runs.
    auto* l = findChild<TLookupField*>(setup.field);
    l->TabelaDescricao = setup.table;
    l->CampoDescricao = setup.description;
    l->Rotulo = setup.label;
    l->SqlPesquisa = setup.search;
    l->Colunas = setup.columns;
    l->TituloPesquisa = setup.title;
    l->CampoLocalizar = setup.locate;
    l->CampoChave = "CODIGO";
    l->ClasseEditor = setup.editor;
    // A key taken moves on to the next field.
    connect(l, &TLookupField::chaveAlterada, this, [next](const QVariant& key) {
        // A cleared field or a key of 0 or less leaves the focus where it is.
        if (!key.isValid() || key.toLongLong() <= 0) return;
        // Once the search or the editor it opened is over.
        QTimer::singleShot(0, next, [next] {
            // The focus goes to a button of the group, not to the group itself: the chosen one, or
            // the first when the index is negative.
            if (auto* rg = qobject_cast<ui::DbRadioGroup*>(next))
                rg->item(qMax(0, rg->itemIndex()))->setFocus();
            else
                next->setFocus();
        });
    });
    return l;
}

void TFCadServico::FormShow() {
    TFCadModelo::FormShow();
    // The history and new-record buttons work only when the window class they open is registered,
    // because those windows are created by name.
    sbHistServico->setEnabled(FormRegistry::has("TFLtHistServico"));
    for (TLookupField* l : {edGrupo, edSubGrupo, edMecanico})
        l->sbNovo->setEnabled(FormRegistry::has(l->ClasseEditor));
    showCommission();
}

void TFCadServico::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // The default percentage is set only while the record has no code. A configured text that
    // yields no amount falls back to 50, the same value used when the setting is absent.
    if (keyOrZero(field("CODIGO")) == 0) {
        const std::optional<db::Money> perc =
            db::Money::fromStoredText(Modulo->Le_Config("PORC_SERV_MEC", "50"));
        field("PERC_COMISSAO").setAsMoney(perc.value_or(db::Money::fromInt(50)));
    }
    field("SITUACAO").setValue("A");
}

// The order matters: a missing required field or a duplicate is dealt with before generateKey is
// reached, so a key is generated only for a record that passed both checks.
void TFCadServico::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kDuplicadoCadServico);
    q.ParamByName("nome").setValue(field("NOME").AsString());
    q.ParamByName("grupo").setValue(keyOrZero(field("CHGRUPO_SERV")));
    q.ParamByName("subgrupo").setValue(keyOrZero(field("CHSUBGRUPO_SERV")));
    // Leaves the record itself out of the search: saving service 12 under its unchanged name looks
    // only at codes other than 12.
    q.ParamByName("cod").setValue(keyOrZero(field("CODIGO")));
    q.Open();
    const bool repetido = !q.IsEmpty();
    q.Close();
    if (repetido) {
        Mensagem("Serviço já cadastrado!", MessageKind::Alerta);
        edNome->setFocus();
        db::Abort();
    }
    generateKey();
}

void TFCadServico::showCommission() {
    // An empty result still counts while editing, because a new record in an empty table already
    // has a price and a percentage to work with.
    if (!qryTabela.Active() || (qryTabela.IsEmpty() && !isEditing())) {
        edPrComissao->clear();
        return;
    }
    // A price of 200.00 at 10 percent shows 20.00.
    const db::Money valor = CPrComissao(field("PRECO").AsMoney(), field("PERC_COMISSAO").AsMoney());
    edPrComissao->setText(valor.toString(2));
}

void TFCadServico::sbHistServicoClick() {
    // A record without a code passes 0 instead of an empty value.
    const QVariant key = keyText().isEmpty() ? QVariant(0) : keyField().Value();
    // The window is known here only by its registered name, so the service code is handed over as
    // a property. Nothing is opened when creation gives no window.
    TForm* f =
        FormRegistry::create("TFLtHistServico", this, [&](TForm* w) { w->setProperty("Cod_Servico", key); });
    if (f) Abre_Form(f, 2);
}

bool TFCadServico::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edPreco || watched == edPercComissao) {
        auto* edit = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // A printable key must first bring the record into edit; if that is refused, the key
            // is swallowed so the text cannot differ from the record. Keys without printable text,
            // such as Backspace, skip this test.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            if (Filtra_Tecla_Numerica(edit, k)) return true;
            break;
        }
        // The selection waits for a zero timer because the edit handles the event after this
        // filter and could undo a selection made now. A part selected by dragging also becomes the
        // whole amount on release.
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // Entering or clicking the amount selects all of it.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
            break;
        default:
            break;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
