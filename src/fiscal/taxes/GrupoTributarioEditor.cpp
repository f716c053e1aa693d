/*
 * Shared base of the tax group editors. Derived constructors ask it for rate inputs and for list
 * queries, which it owns in `listas_` and leaves closed; FormShow opens them and FormClose closes
 * them. Its event filter handles typing and selection for the inputs registered in `taxas_`.
 */
#include "GrupoTributarioEditor.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "FieldGrid.h"
#include "ListaNaturezas.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

GrupoTributarioEditor::GrupoTributarioEditor() = default;
GrupoTributarioEditor::~GrupoTributarioEditor() = default;

ui::DbEdit* GrupoTributarioEditor::cabecalho(QVBoxLayout* body) {
    auto* topo = new QWidget(Panel2);
    body->addWidget(topo);
    FieldGrid grid(topo, &qryTabela);
    ui::DbEdit* descricao = grid.field("Descrição", "DESCRICAO");
    ui::DbEdit* codigo = grid.beside("Código", "CODIGO");
    caixasSoLeitura({codigo});
    return descricao;
}

ui::DbEdit* GrupoTributarioEditor::taxa(FieldGrid& grid, const QString& rotulo, const QString& campo,
                                        bool beside) {
    ui::DbEdit* e = beside ? grid.beside(rotulo, campo) : grid.field(rotulo, campo);
    e->installEventFilter(this);
    // Registers the input for eventFilter, which ignores edits that aren't in this list.
    taxas_.append(e);
    field(campo).DisplayFormat = "#0.00";
    return e;
}

// Returns a closed query that this editor owns. The codes are joined into the filter, so "01" and
// "02" become CST in ('01', '02'), and order by 2 sorts by CST_DESC.
db::Query* GrupoTributarioEditor::listaCst(const QString& imposto, const QStringList& codigos) {
    auto q = std::make_unique<db::Query>(&Modulo->Conect, &ibtTabela);
    // The tax and the codes are the window's own constants.
    q->setSQL("select CODIGO, CST || ' - ' || DESCRICAO as CST_DESC\nfrom TBL_SITUACAO_TRIB\nwhere "
              "IMP_TRIBUTACAO = '" +
              imposto + "' and CST in ('" + codigos.join("', '") + "')\norder by 2");
    listas_.push_back(std::move(q));
    return listas_.back().get();
}

db::Query* GrupoTributarioEditor::lista(const QString& sql) {
    listas_.push_back(std::make_unique<db::Query>(&Modulo->Conect, &ibtTabela));
    listas_.back()->setSQL(sql);
    // The container holds pointers, so this address stays valid when more lists are added.
    return listas_.back().get();
}

db::Query* GrupoTributarioEditor::naturezas(const QString& tipo) {
    listas_.push_back(std::make_unique<db::Query>(&Modulo->Conect, &ibtTabela));
    ListaNaturezas::PreparaTipo(*listas_.back(), tipo);
    return listas_.back().get();
}

ui::DbLookupCombo* GrupoTributarioEditor::caixaCst(FieldGrid& grid, const QString& rotulo,
                                                   const QString& campo, db::Query* lista) {
    auto* box = grid.field<ui::DbLookupCombo>(rotulo, campo);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(40);
    box->setListSource(lista, "CODIGO", "CST_DESC");
    return box;
}

void GrupoTributarioEditor::FormShow() {
    // The lists are opened before the base shows the form, so the boxes can already resolve their
    // keys; those already open are left as they are.
    runGuarded([this] {
        for (auto& q : listas_)
            if (!q->Active()) q->Open();
    });
    TFCadModelo::FormShow();
}

void GrupoTributarioEditor::FormClose() {
    TFCadModelo::FormClose();
    runGuarded([this] {
        for (auto& q : listas_)
            q->Close();
    });
}

void GrupoTributarioEditor::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    keyField().setValue(0);
}

// Rate inputs get their key and selection handling here; events that aren't swallowed go on to the
// base filter.
bool GrupoTributarioEditor::eventFilter(QObject* watched, QEvent* event) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && taxas_.contains(edit)) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // A printable key is swallowed when beginEditOnTyping refuses it, before the numeric
            // filter sees it.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            if (Filtra_Tecla_Numerica(edit, k)) return true;
            break;
        }
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // The filter runs before the input handles the event itself, which would then undo the
            // selection, so selecting waits for the next turn of the event loop. With `edit` as
            // context, the call is dropped if the input is destroyed first.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
            break;
        default:
            break;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
