/*
 * Edits a receipt and offers its prints. For a new receipt, FormShow has prefill copy the opener's
 * fields into the inserted row, and mostraOrigem keeps the origin label in step with the row
 * shown. Saving gives a blank document number the receipt's key and then commits. Printing starts
 * in spImprimirClick, which saves pending edits before it shows the menu, and goes on in Imprime,
 * which opens the print for the chosen model and the receipt's TIPO.
 */
#include "CadReciboU.h"

#include "CaixasLeitura.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ImpReciboU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace cad_recibo {

// The key is the query's second field.
const QString kSelectRecibo = "select NUM_DOC, CODIGO, DATA, DATA_VENC, CHCLIENTE, ORIGEM, VALOR, DESCRICAO, "
                              "TIPO, CH_ORIGEM, ORIGEM_GERAL from TBL_RECIBO\n"
                              "Where Codigo = :cod";
// The aliases Codigo and Nome are the names that the lookup's Colunas, CampoChave and
// CampoLocalizar refer to; change them together.
const QString kContatos = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                          "WHERE F.NOME LIKE %1\rORDER BY F.NOME";
constexpr int kTamanhoDescricao = 200;

// Selects the value's whole text when it is entered or clicked, and filters its keys.
class FiltroValor : public QObject {
public:
    // The edit is the filter's parent and so deletes it. The callback is asked about each
    // printable key and answers whether that key may go on.
    FiltroValor(QLineEdit* edit, std::function<bool(QKeyEvent*)> comecaEdicao)
        : QObject(edit), edit_(edit), comecaEdicao_(std::move(comecaEdicao)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // A printable key that cannot start editing is swallowed here. Keys without text, such
            // as the arrows, and control characters, such as Backspace, skip this test and go
            // straight to the numeric filter.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !comecaEdicao_(k)) return true;
            return Filtra_Tecla_Numerica(edit_, k);
        }
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // Deferred to the event loop because the edit handles the event after this filter
            // returns, and its own cursor placement would undo a selection made now. With the edit
            // as context, the call is dropped if the edit is destroyed first.
            QTimer::singleShot(0, edit_, [e = edit_] { e->selectAll(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* edit_;
    std::function<bool(QKeyEvent*)> comecaEdicao_;
};

} // namespace cad_recibo

const EditorSpec& TFCadRecibo::Spec() {
    static const EditorSpec spec{"Cadastro de Recibos", kScreen,  cad_recibo::kSelectRecibo,
                                 "TBL_RECIBO",          "CODIGO", "COD_RECIBO"};
    return spec;
}

// Drops empty lines before joining, so they leave no gaps: "A", "" and "B" become two lines. The
// line breaks count towards the 200 characters, and the cut can fall inside a line.
QString TFCadRecibo::Descricao_Inicial(const QStringList& linhas) {
    QStringList usadas;
    for (const QString& l : linhas)
        if (!l.isEmpty()) usadas << l;
    return usadas.join('\n').left(cad_recibo::kTamanhoDescricao);
}

// An empty origin code means a receipt made locally, while an unknown one gives an empty label.
// Code "M" with key 57 ends in "Movimentação Financeira nº 57".
QString TFCadRecibo::Texto_Origem(const QString& origemGeral, const QString& chOrigem) {
    if (origemGeral == "M") return " Origem: Movimentação Financeira nº " + chOrigem;
    if (origemGeral == "V") return " Origem: Venda Consolidada nº " + chOrigem;
    if (origemGeral == "O") return " Origem: Ordem de Serviço nº " + chOrigem;
    if (origemGeral.isEmpty()) return " Origem: Local";
    return {};
}

TFCadRecibo::TFCadRecibo() {
    using namespace cad_recibo;
    setObjectName("FCadRecibo");
    applySpec(Spec());
    field("VALOR").DisplayFormat = "#0.00";
    field("DATA").Required = true;
    field("CHCLIENTE").Required = true;
    field("VALOR").Required = true;

    FieldGrid grid(Panel2, &qryTabela);
    auto* codigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({codigo});
    grid.beside("Número", "NUM_DOC");
    grid.beside<ui::DbDateEdit>("Data", "DATA");
    grid.beside<ui::DbDateEdit>("Dt. Venc.", "DATA_VENC");

    edCliente = new TLookupField(Panel2);
    edCliente->setObjectName("edCliente");
    edCliente->bind(&qryTabela, "CHCLIENTE");
    edCliente->Rotulo = "Cliente";
    edCliente->SqlPesquisa = kContatos;
    edCliente->Colunas = "Codigo;Nome";
    edCliente->CampoChave = "CODIGO";
    edCliente->CampoLocalizar = "Nome";
    edCliente->TituloPesquisa = "Clientes Selecionados";
    edCliente->TabelaDescricao = "TBL_CLIENTE";
    edCliente->CampoDescricao = "NOME";
    edCliente->ClasseEditor = "TFCadCliente";
    field("CHCLIENTE").DisplayLabel = "Cliente";
    grid.add("Cliente", edCliente);

    grid.field("Origem", "ORIGEM");
    auto* valor = grid.beside<ui::DbCurrencyEdit>("Valor", "VALOR");
    valor->installEventFilter(new FiltroValor(valor, [this](QKeyEvent* k) { return beginEditOnTyping(k); }));
    rgTipo = grid.add(QString(), new ui::DbRadioGroup("Tipo", {"Receita", "Despesa"}, {"R", "D"}, 2, Panel2),
                      true);
    rgTipo->setObjectName("TIPO");
    rgTipo->bind(&qryTabela, "TIPO");

    mmDescricao = grid.field<ui::DbMemo>("Descrição", "DESCRICAO");
    mmDescricao->setMinimumHeight(90);
    lbOrigem = grid.add(QString(), new QLabel(Panel2));
    lbOrigem->setObjectName("lbOrigem");
    lbOrigem->setStyleSheet("QLabel { color: red; font-weight: bold; }");

    // After a new contact the description is next.
    auto novoCliente = std::make_shared<bool>(false);
    // Notes whether the contact's window was opened for a new record. The flag is shared between
    // two lambdas that outlive the constructor, hence the shared pointer; chaveAlterada reads and
    // clears it, so a later choice of an existing contact leaves the focus alone.
    edCliente->Prepara_Editor = [novoCliente](TForm* f) {
        f->setProperty("Tipo_Contato", QString("CLIENTE"));
        *novoCliente = f->property("Inclusao").toBool();
    };
    connect(edCliente, &TLookupField::chaveAlterada, this, [this, novoCliente] {
        // once the contact's window has handed the focus back
        if (std::exchange(*novoCliente, false))
            QTimer::singleShot(0, mmDescricao, [this] { mmDescricao->setFocus(); });
    });

    spImprimir = new QToolButton(PanelBtn2);
    spImprimir->setObjectName("spImprimir");
    spImprimir->setText("Imprimir");
    spImprimir->setToolTip("Imprimir Recibo");
    if (PanelBtn2->layout()) PanelBtn2->layout()->addWidget(spImprimir);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // Lets the loop store each action in its own member: model 1 goes through jatos[0] to
    // ImpressaoJato1.
    QAction** jatos[] = {&ImpressaoJato1, &ImpressaoJato2, &ImpressaoJato3};
    for (int modelo = 1; modelo <= 3; ++modelo) {
        QAction* a = PopupMenu1->addAction(QString("Impressão a Jato (modelo %1)").arg(modelo));
        a->setObjectName(QString("ImpressaoJato%1").arg(modelo));
        connect(a, &QAction::triggered, this,
                [this, modelo] { runGuarded([this, modelo] { Imprime(modelo); }); });
        *jatos[modelo - 1] = a;
    }
    ImpressaoMatricial1 = PopupMenu1->addAction("Impressão Matricial");
    ImpressaoMatricial1->setObjectName("ImpressaoMatricial1");
    ImpressaoMatricial1->setVisible(false);
    ImpressaoMatricial1->setEnabled(false);
    connect(ImpressaoMatricial1, &QAction::triggered, this, [this] { ImpressaoMatricial1Click(); });
    connect(spImprimir, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimirClick(); }); });

    auto segue = [this] { runGuarded([this] { mostraOrigem(); }); };
    connect(&qryTabela, &db::Query::rowsReset, this, segue);
    connect(&qryTabela, &db::Query::currentChanged, this, segue);
    resize(760, 430);
}

// ---- opening ----

void TFCadRecibo::FormShow() {
    TFCadModelo::FormShow();
    // Without the receipt list's rows there is nothing to walk.
    if (PanelBtn1) PanelBtn1->setEnabled(Qry_Navegacao != nullptr);
    // A stored receipt keeps its values; the opener's fields go only into a row being inserted.
    // The label is refreshed afterwards because field changes alone do not trigger it.
    if (Inclusao && qryTabela.State() == db::DataSetState::Insert) prefill();
    mostraOrigem();
}

// Works in two passes, defaults first and the opener's fields over them. ORIGEM, NUM_DOC, VALOR,
// CH_ORIGEM, ORIGEM_GERAL and CHCLIENTE are written even when the opener left them unset; TIPO and
// DATA_VENC only when given.
void TFCadRecibo::prefill() {
    field("DATA").setValue(os::Clock::today());
    field("VALOR").setAsMoney(db::Money());
    field("TIPO").setValue(QString("R"));
    QStringList linhas;
    for (int i = 1; i <= 3; ++i)
        linhas << Modulo->Le_Config(QString("MSG_REC_%1").arg(i), QString());
    const QString descricao = Descricao_Inicial(linhas);
    field("DESCRICAO").setValue(descricao.isEmpty() ? QVariant() : QVariant(descricao));

    // Empty text is stored as null, not as an empty string.
    auto texto = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    field("ORIGEM").setValue(texto(Origem));
    field("NUM_DOC").setValue(texto(Num_Doc));
    field("VALOR").setAsMoney(Valor);
    field("CH_ORIGEM").setValue(Ch_Origem != 0 ? QVariant(Ch_Origem) : QVariant());
    field("ORIGEM_GERAL").setValue(texto(Origem_Geral));
    // No contact is key 0: the receipt waits for one to be chosen.
    field("CHCLIENTE").setValue(Cod_Cliente > 0 ? QVariant(Cod_Cliente) : QVariant());
    if (!Tipo.isEmpty()) field("TIPO").setValue(Tipo);
    if (Dt_Vencimento.isValid()) field("DATA_VENC").setValue(Dt_Vencimento);
}

// The state can change without a move to another row, so the label is refreshed here as well.
void TFCadRecibo::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    runGuarded([this] { mostraOrigem(); });
}

void TFCadRecibo::mostraOrigem() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        lbOrigem->setText(Texto_Origem(QString(), QString()));
        return;
    }
    // The code is trimmed because a padded "M " would match no origin and leave the label empty.
    lbOrigem->setText(
        Texto_Origem(field("ORIGEM_GERAL").AsString().trimmed(), field("CH_ORIGEM").AsString()));
}

// ---- saving ----

void TFCadRecibo::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost();
    // A number of blanks alone counts as missing: a receipt with key 31 then gets number "31".
    if (field("NUM_DOC").AsString().trimmed().isEmpty()) field("NUM_DOC").setValue(keyField().AsString());
    // a re-read finds the row just saved
    qryTabela.ParamByName(keyParameter).setValue(keyField().Value());
}

void TFCadRecibo::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // Commits once the base handler is done, so the receipt is stored before a print looks it up.
    commitRetaining();
}

// ---- printing ----

void TFCadRecibo::spImprimirClick() {
    // A refused save stops here with its message.
    if (isEditing()) acSalvarExecute();
    // Still editing at this point means the save did not go through, and the menu stays closed.
    if (!qryTabela.Active() || qryTabela.IsEmpty() || isEditing()) return;
    PopupMenu1->popup(QCursor::pos());
}

void TFCadRecibo::Imprime(int modelo) {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    TFImpRecibo* impressao = TFImpRecibo::Cria(modelo, field("TIPO").AsString(), this);
    if (!impressao) return;
    // Must be set before the window opens: apart from the model and TIPO, the code is all the
    // print is given.
    impressao->Cod_Recibo = keyField().AsInteger();
    Abre_Form(impressao, 3);
}

void TFCadRecibo::ImpressaoMatricial1Click() {
    Mensagem("Impressão ainda não disponível!", MessageKind::Informacao);
}
