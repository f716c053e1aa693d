/*
 * Builds the list of movements a slip collects and handles adding, deleting and opening them.
 * Adding and deleting go the same way: check the rights and the slip's state, post the slip if it
 * is being edited, change the item inside allOrNothing, check the total there, then commit and
 * reopen the editor on the slip. Movimento_Livre decides whether a movement may be added and
 * supplies its amount. Opening a movement leaves the writing to its own editor and then reads the
 * items again.
 */
#include "BoletoComposicaoU.h"

#include "AllOrNothing.h"
#include "CadBoletoU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "Field.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"
#include "UserAction.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Serves both for a typed code that is no positive number and for a movement that is absent or
// marked as deleted.
const QString kBolNaoLocalizado = "Movimento não localizado!";
const QString kBolDespesa = "Não é possível gerar este boleto, pois se trata de Despesa.";

// The row colours of the items: the movement's kind, settlement and custody.
class BolCoresItens : public QStyledItemDelegate {
public:
    BolCoresItens(db::Query* itens, QObject* parent) : QStyledItemDelegate(parent), itens_(itens) {}

    // Draws the whole cell without calling the base class, so whatever a cell should show has to
    // be drawn here.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QStringList nomes = itens_->FieldNames();
        auto valor = [&](const char* campo) {
            const int i = nomes.indexOf(campo);
            // A column the query lacks, or a row beyond its records, reads as empty text; the cell
            // then falls back to blue on white.
            if (i < 0 || index.row() >= itens_->RecordCount()) return QString();
            return itens_->valueAt(index.row(), i).toString().trimmed();
        };
        const QString tipo = valor("TIPO_DC");
        const bool debito = tipo == "D" || tipo == "I";
        QColor fundo = Qt::white;
        // Settlement is tested first, so a movement both settled and in custody takes the button
        // grey and not the yellow.
        if (valor("BAIXA") == "S")
            fundo = option.palette.color(QPalette::Button);
        else if (valor("CUSTODIA") == "S")
            fundo = QColor(255, 255, 128);
        QColor texto = debito ? Qt::red : Qt::blue;
        // Selection turns the kind's colour into the background, which hides the settlement or
        // custody colour while the row is selected.
        if (o.state & QStyle::State_Selected) {
            fundo = debito ? Qt::red : Qt::blue;
            texto = Qt::white;
        }
        p->fillRect(o.rect, fundo);
        p->setPen(texto);
        p->drawText(o.rect.adjusted(3, 0, -3, 0), (o.displayAlignment | Qt::AlignVCenter).toInt(), o.text);
    }

private:
    db::Query* itens_;
};

// After its items changed, a slip still worth more than zero; otherwise the save's refusal.
void bolTotalPositivo(db::Transaction& t, int boleto) {
    // Runs in the caller's transaction, so it sees the item change before it is committed.
    db::Query q(&Modulo->Conect, &t);
    // The coalesce calls matter: a null discount or addition would make the whole sum null.
    q.setSQL("select VALOR - coalesce(DESCONTO, 0) + coalesce(VL_ACRESCIMO, 0) from TBL_BOLETO\n"
             "where CODIGO = :cod");
    q.ParamByName("cod").setAsInteger(boleto);
    q.Open();
    // A value of 50.00 with a discount of 50.00 comes to zero and is refused. The abort happens
    // inside allOrNothing, so the item change is not kept.
    if (!q.IsEmpty() && q.Fields(0).AsMoney() <= db::Money()) {
        Mensagem(TFCadBoleto::kValorZero, MessageKind::Alerta);
        db::Abort();
    }
}

} // namespace

// The item carries an amount of its own, given by the caller, besides the link to the movement.
const QString BoletoComposicao::kInsereItem =
    "insert into TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) values (:CHBOLETO, "
    ":CHMOVIMENTO, :VALOR)";

// The editor is the QObject parent, so this object is destroyed with it and the reference stays
// valid for as long as the slots can run.
BoletoComposicao::BoletoComposicao(TFCadBoleto& editor, QVBoxLayout* corpo)
    : QObject(&editor), editor_(editor) {
    QWidget* painel = editor.Panel2;
    corpo->addWidget(new QLabel("Composição", painel));
    editor.grdItens = new ui::DbGrid(painel);
    editor.grdItens->setObjectName("grdItens");
    editor.grdItens->setQuery(&editor.qryItens);
    editor.grdItens->setColumns({{"CHMOVIMENTO", "Movimento", 10, {}, {}},
                                 {"NUM_DOC", "N. Doc.", 12, {}, {}},
                                 {"TIPO_DC", "Tipo", 4, {}, {}},
                                 {"VALOR", "Valor", 10, {}, "#0.00"},
                                 {"BAIXA", "Baixa", 4, {}, {}}});
    editor.grdItens->setItemDelegate(new BolCoresItens(&editor.qryItens, editor.grdItens));
    // The editor sees the grid's events before the grid does, and likewise those of the movement
    // box.
    editor.grdItens->installEventFilter(&editor);
    corpo->addWidget(editor.grdItens, 1);
    auto* botoes = new QHBoxLayout;
    corpo->addLayout(botoes);
    botoes->addWidget(new QLabel("Movimento:", painel));
    editor.edMovimento = new QLineEdit(painel);
    editor.edMovimento->setObjectName("edMovimento");
    editor.edMovimento->setMaximumWidth(120);
    editor.edMovimento->installEventFilter(&editor);
    botoes->addWidget(editor.edMovimento);
    auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, painel);
        b->setObjectName(nome);
        botoes->addWidget(b);
        return b;
    };
    editor.spIncluirItem = botao("Incluir", "spIncluirItem");
    editor.spExcluirItem = botao("Excluir", "spExcluirItem");
    editor.spEditarItem = botao("Editar", "spEditarItem");
    botoes->addStretch();

    // Wraps a handler into a slot run by TForm::runGuarded, because the handlers can be cut short
    // by db::Abort and an exception must not pass through Qt's signal delivery.
    auto guard = [this](void (BoletoComposicao::*acao)()) {
        return [this, acao] { TForm::runGuarded([this, acao] { (this->*acao)(); }); };
    };
    connect(editor.spIncluirItem, &QPushButton::clicked, this, guard(&BoletoComposicao::spIncluirItemClick));
    connect(editor.spExcluirItem, &QPushButton::clicked, this, guard(&BoletoComposicao::spExcluirItemClick));
    connect(editor.spEditarItem, &QPushButton::clicked, this, guard(&BoletoComposicao::spEditarItemClick));
    // Enter and double-click on a row do the same as the "Editar" button.
    connect(editor.grdItens, &ui::DbGrid::enterPressed, this, guard(&BoletoComposicao::spEditarItemClick));
    connect(editor.grdItens, &ui::DbGrid::rowDoubleClicked, this,
            guard(&BoletoComposicao::spEditarItemClick));
}

// Makes its checks in turn: the movement exists and is not deleted, is of type "C", and is on no
// slip that still counts. Each refusal shows its message and aborts, so a returned amount means
// all of them passed.
db::Money BoletoComposicao::Movimento_Livre(db::Transaction& t, int movimento, bool trava) {
    db::Query q(&Modulo->Conect, &t);
    // A null EXCLUSAO counts as not deleted. The lock clause works on a plain select from one
    // table, which is why the search for slips is a separate query further down.
    q.setSQL(QString("select VALOR_TOTAL, TIPO_DC from TBL_MOVIMENTO\n"
                     "where COD_MOVIMENTO = :cod and coalesce(EXCLUSAO, 'N') <> 'S'") +
             (trava ? "\nwith lock" : ""));
    q.ParamByName("cod").setAsInteger(movimento);
    q.Open();
    if (q.IsEmpty()) {
        Mensagem(kBolNaoLocalizado, MessageKind::Alerta);
        db::Abort();
    }
    const db::Money valor = q.FieldByName("VALOR_TOTAL").AsMoney();
    const QString tipo = q.FieldByName("TIPO_DC").AsString().trimmed();
    q.Close();
    // Anything but "C" is refused, an empty type included.
    if (tipo != "C") {
        Mensagem(kBolDespesa, MessageKind::Alerta);
        db::Abort();
    }
    // a cancelled slip stands for nothing any more
    q.setSQL("select first 1 I.CHBOLETO from TBL_ITENS_BOLETO I\n"
             "join TBL_BOLETO B on (B.CODIGO = I.CHBOLETO)\n"
             "where I.CHMOVIMENTO = :cod and coalesce(B.CANCELADO, 'N') <> 'S'\n"
             "order by I.CHBOLETO");
    q.ParamByName("cod").setAsInteger(movimento);
    q.Open();
    // The slip named in the message is the one with the lowest code among those found.
    if (!q.IsEmpty()) {
        Mensagem("Movimento " + QString::number(movimento) + " já incluído no boleto nº " +
                     q.Fields(0).AsString() + "!",
                 MessageKind::Alerta);
        db::Abort();
    }
    return valor;
}

void BoletoComposicao::spIncluirItemClick() {
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida() || editor_.Recusa_Cancelado("alterado")) return;
    bool ok = false;
    const int movimento = editor_.edMovimento->text().trimmed().toInt(&ok);
    // Empty text, letters and a number too large for an int leave `ok` false; zero and negatives
    // are caught by the second test.
    if (!ok || movimento <= 0) {
        Mensagem(kBolNaoLocalizado, MessageKind::Alerta);
        return;
    }
    {
        // A first check without lock, in a transaction that ends with this block. A movement
        // refused here leaves the slip as it was, still unposted.
        db::Transaction t(&Modulo->Conect);
        Movimento_Livre(t, movimento, false);
    }
    if (editor_.isEditing()) editor_.qryTabela.Post();
    const int cod = editor_.codigo();
    // The item needs the code of a saved slip, so nothing is added if the slip has none or is
    // still being edited after the post.
    if (cod == 0 || editor_.isEditing()) return;
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        // Checked again, now with the row locked, because another user may have put the movement
        // on a slip since the first check. The amount stored is the one read under the lock.
        const db::Money valor = Movimento_Livre(t, movimento, true);
        db::Query item(&Modulo->Conect, &t);
        item.setSQL(kInsereItem);
        // an item added is a change of the slip
        item.declareWrite(db::WriteKind::Modify);
        item.ParamByName("CHBOLETO").setAsInteger(cod);
        item.ParamByName("CHMOVIMENTO").setAsInteger(movimento);
        item.ParamByName("VALOR").setAsMoney(valor);
        item.ExecSQL();
        bolTotalPositivo(t, cod);
    });
    editor_.edMovimento->clear();
    // Reached after the transaction went through; a refused item does not mark the record as
    // changed.
    Registro_Alterado = 1;
    editor_.commitRetaining();
    editor_.reabre(cod);
}

void BoletoComposicao::spExcluirItemClick() {
    db::Query& itens = editor_.qryItens;
    if (!itens.Active() || itens.IsEmpty()) return;
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida() || editor_.Recusa_Cancelado("alterado")) return;
    // Taken while the chosen row is current; the steps below work by this code and no longer
    // depend on the grid's position.
    const int item = itens.FieldByName("CODIGO").AsInteger();
    // The slip as on screen first, so the total checked is the one the user sees.
    if (editor_.isEditing()) editor_.qryTabela.Post();
    const int cod = editor_.codigo();
    if (cod == 0 || editor_.isEditing()) return;
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("delete from TBL_ITENS_BOLETO where CODIGO = :cod");
        // an item taken away is a change of the slip
        q.declareWrite(db::WriteKind::Modify);
        q.ParamByName("cod").setAsInteger(item);
        q.ExecSQL();
        // A deletion that would leave the slip at zero or less is refused, and the item stays.
        bolTotalPositivo(t, cod);
    });
    Registro_Alterado = 1;
    editor_.commitRetaining();
    editor_.reabre(cod);
}

void BoletoComposicao::spEditarItemClick() {
    db::Query& itens = editor_.qryItens;
    if (!itens.Active() || itens.IsEmpty()) return;
    // Remembered because the items are read again below; Locate then returns to the same row.
    const int item = itens.FieldByName("CODIGO").AsInteger();
    EditorRequest request;
    request.key = itens.FieldByName("CHMOVIMENTO").Value();
    request.open(QStringLiteral("TFCadMovimento"), &editor_);
    // The movement's type or settlement may have changed in its editor, and both decide the row's
    // colours.
    editor_.abreItens();
    itens.Locate("CODIGO", item);
}
