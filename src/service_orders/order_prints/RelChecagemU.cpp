/*
 * The form edits the single check list row of the order in Cod_OS, with its inputs bound directly
 * to the columns of qryPrincipal. FormShow counts the stored rows and then appends, edits or only
 * shows the row, depending on the rights. Saving posts, commits and reopens the row, which leaves
 * it in browse state; the event filter puts it back into edit when an input is about to change.
 * Closing and printing both go through Salva if the row is still being edited.
 */
#include "RelChecagemU.h"

#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "GeralU.h"
#include "ImpChecagemDadosU.h"
#include "ModuloU.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSelectChecagemRelChecagem = "select * from TBL_CHECAGEM where CH_COD_OS = :cod";
// The count decides in FormShow between a new row and the stored one, and so which right is
// checked.
const QString kContaChecagem = "select count(*) from TBL_CHECAGEM where CH_COD_OS = :cod";
const QString kSelectMecanico = "select CODIGO, NOME_FANTASIA from TBL_CLIENTE where CH_COD_CATEG = 3\n"
                                "order by NOME_FANTASIA";

// campo is the column an input is bound to and also the tail of its object name, so renaming a
// column renames the widget.
struct CampoRelChecagem {
    const char* titulo;
    const char* campo;
};

const CampoRelChecagem kEstadoRelChecagem[] = {
    {"Lado Direito", "LD_DIREITO"}, {"Lado Esquerdo", "LD_ESQUERDO"}, {"Dianteira", "DIANTEIRA"},
    {"Traseira", "TRASEIRA"},       {"Superior", "SUPERIOR"},         {"Interior", "INTERIOR"}};

const CampoRelChecagem kPneusRelChecagem[] = {{"Pneu Dianteiro Esquerdo", "PNEU_DIANTESQ"},
                                              {"Pneu Dianteiro Direito", "PNEU_DIANTDIR"},
                                              {"Pneu Traseiro Esquerdo", "PNEU_TRASESQ"},
                                              {"Pneu Traseiro Direito", "PNEU_TRASDIR"},
                                              {"Pneu Estepe", "PNEU_ESTEPE"}};

// FormShow also walks this table to set "N", so each entry must be a text column of TBL_CHECAGEM.
// At five boxes a row the 13 entries use grid rows 0 to 2; beyond 15 they would run into the fuel
// group fixed at row 3.
const CampoRelChecagem kAcessoriosRelChecagem[] = {{"Documentos", "DOCUMENTOS"},
                                                   {"Chave de Roda", "CHAVERODA"},
                                                   {"Macaco", "MACACO"},
                                                   {"Tapete", "TAPETE"},
                                                   {"Triângulo de Sinalização", "TRIANGULO"},
                                                   {"Antena", "ANTENA"},
                                                   {"Som (Cd/DVD/Toca Fita)", "SOM"},
                                                   {"Caixa de Som (Subwoofer)", "CAIXASOM"},
                                                   {"Amplificador", "AMPLIFICADOR"},
                                                   {"Disqueteira", "DISQUETEIRA"},
                                                   {"Manual", "MANUAL_C"},
                                                   {"Calotas", "CALOTAS"},
                                                   {"Extintor", "EXTINTOR"}};

QGroupBox* secao(const QString& titulo, QWidget* parent) {
    auto* box = new QGroupBox(titulo, parent);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

// The fixed height keeps a memo from taking the spare height of the window.
ui::DbMemo* memo(const QString& name, QWidget* parent) {
    auto* m = new ui::DbMemo(parent);
    m->setObjectName(name);
    m->setFixedHeight(44);
    m->setFont(QFont());
    return m;
}

} // namespace

TFRelChecagem::TFRelChecagem()
    : qryConta(&Modulo->Conect, &ibtPrincipal), qryMecanico(&Modulo->Conect, &ibtPrincipal),
      updChecagem("TBL_CHECAGEM", {"COD_CHECAGEM"}) {
    setObjectName("FRelChecagem");
    setWindowTitle("Check List");
    Tag = kScreen;
    // the check list's writes answer to this screen's rights
    Direitos_Na_Transacao(ibtPrincipal);
    qryPrincipal.setSQL(kSelectChecagemRelChecagem);
    // COD_CHECAGEM is the key given to the update object, through which edits of this query are
    // written to the table.
    qryPrincipal.setUpdateObject(&updChecagem);
    qryConta.setSQL(kContaChecagem);
    qryMecanico.setSQL(kSelectMecanico);

    spOk->setText("Salvar");
    spCancela->setText("Fechar");
    SpeedButton1 = new QPushButton("Imprimir", Panel2);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setAutoDefault(false);
    // Without focus of its own the button leaves the field being typed in focused when it is
    // clicked.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // The cast is unchecked: the base form must already have given Panel2 a QVBoxLayout holding at
    // least two items.
    static_cast<QVBoxLayout*>(Panel2->layout())->insertWidget(2, SpeedButton1);
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { runGuarded([this] { SpeedButton1Click(); }); });

    auto* layout = new QVBoxLayout(Panel1);

    // Body and interior.
    QGroupBox* estado = secao("Estado do Automóvel (Lataria, Interior)", Panel1);
    auto* ge = new QGridLayout(estado);
    int i = 0;
    for (const CampoRelChecagem& c : kEstadoRelChecagem) {
        auto* edit = new ui::DbEdit(estado);
        edit->setObjectName(QString("ed_") + c.campo);
        edit->setFont(QFont());
        edit->bind(&qryPrincipal, c.campo);
        auto* label = new QLabel(QString::fromUtf8(c.titulo), estado);
        label->setFont(QFont());
        // Each field takes two grid columns, label then editor, with two fields a row: i = 3 gives
        // row 1, columns 2 and 3. Six fields fill rows 0 to 2, so a seventh would collide with the
        // memo's label at row 3.
        ge->addWidget(label, i / 2, (i % 2) * 2);
        ge->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        Estado << edit;
        ++i;
    }
    auto* lbEstado = new QLabel("Obs. Estado do Automóvel", estado);
    lbEstado->setFont(QFont());
    ge->addWidget(lbEstado, 3, 0, 1, 4);
    mmEstado = memo("mmEstado", estado);
    mmEstado->bind(&qryPrincipal, "OBS_ESTADO_VEICULO");
    ge->addWidget(mmEstado, 4, 0, 1, 4);
    layout->addWidget(estado);

    // Tyres.
    QGroupBox* pneus = secao("Estado dos Pneus", Panel1);
    auto* gp = new QHBoxLayout(pneus);
    for (const CampoRelChecagem& c : kPneusRelChecagem) {
        // Two columns: the inspector and the signature below stay in view at the opening size.
        auto* rg = new ui::DbRadioGroup(QString::fromUtf8(c.titulo), {"Ótimo", "Bom", "Médio", "Ruim"},
                                        {"O", "B", "M", "R"}, 2, pneus);
        rg->setObjectName(QString("rg_") + c.campo);
        rg->setFont(QFont());
        rg->bind(&qryPrincipal, c.campo);
        gp->addWidget(rg);
        Pneus << rg;
    }
    layout->addWidget(pneus);

    // Accessories, fuel and general defects.
    QGroupBox* acessorios = secao("Acessórios do Automóvel, Nível de Combustível e Defeitos Gerais", Panel1);
    auto* ga = new QGridLayout(acessorios);
    i = 0;
    for (const CampoRelChecagem& c : kAcessoriosRelChecagem) {
        auto* ck = new ui::DbCheckBox(QString::fromUtf8(c.titulo), acessorios);
        ck->setObjectName(QString("ck_") + c.campo);
        ck->setFont(QFont());
        ck->bind(&qryPrincipal, c.campo);
        // i = 12, the last accessory, lands in row 2, column 2.
        ga->addWidget(ck, i / 5, i % 5);
        Acessorios << ck;
        ++i;
    }
    // The texts show a level, while the column receives the matching entry of the second list,
    // such as "50" for the half-full choice.
    rgCombustivel = new ui::DbRadioGroup(
        "Nível de Combustível", {"Vazio ou 0%", "1/4 ou 25%", "1/2 ou 50%", "3/4 0u 75%", "Cheio ou 100%"},
        {"0", "25", "50", "75", "100"}, 5, acessorios);
    rgCombustivel->setObjectName("rgCombustivel");
    rgCombustivel->setFont(QFont());
    rgCombustivel->bind(&qryPrincipal, "COMBUSTIVEL");
    ga->addWidget(rgCombustivel, 3, 0, 1, 5);
    auto* lbDefeitos = new QLabel("Obs. Defeitos Gerais", acessorios);
    lbDefeitos->setFont(QFont());
    ga->addWidget(lbDefeitos, 4, 0, 1, 2);
    auto* lbAcessorios = new QLabel("Obs. Acessórios do Automóvel", acessorios);
    lbAcessorios->setFont(QFont());
    ga->addWidget(lbAcessorios, 4, 2, 1, 3);
    mmDefeitos = memo("mmDefeitos", acessorios);
    mmDefeitos->bind(&qryPrincipal, "OBS_DEFEITOS");
    ga->addWidget(mmDefeitos, 5, 0, 1, 2);
    mmAcessorios = memo("mmAcessorios", acessorios);
    mmAcessorios->bind(&qryPrincipal, "OBS_ACESSORIOS");
    ga->addWidget(mmAcessorios, 5, 2, 1, 3);
    layout->addWidget(acessorios);

    // Who inspected and whether the customer signed.
    QGroupBox* responsavel = secao("Responsável pelo Check-List:", Panel1);
    auto* gr = new QHBoxLayout(responsavel);
    cbMecanico = new ui::DbLookupCombo(responsavel);
    cbMecanico->setObjectName("cbMecanico");
    cbMecanico->setFont(QFont());
    cbMecanico->setMinimumWidth(260);
    // The list shows NOME_FANTASIA while the check list row stores the chosen CODIGO.
    cbMecanico->setListSource(&qryMecanico, "CODIGO", "NOME_FANTASIA");
    cbMecanico->bind(&qryPrincipal, "CH_COD_MEC_VISTORIA");
    gr->addWidget(cbMecanico);
    ckAssinado = new ui::DbCheckBox("Cliente Assinou - Validando o Check-List", responsavel);
    ckAssinado->setObjectName("ckAssinado");
    ckAssinado->setFont(QFont());
    ckAssinado->bind(&qryPrincipal, "CHECK_ASSINADO");
    gr->addWidget(ckAssinado);
    gr->addStretch(1);
    layout->addWidget(responsavel);

    // This must stay after all inputs are created. The search is recursive, so it also reaches the
    // buttons inside the radio groups, but a widget added later would not be watched.
    for (QWidget* w : Panel1->findChildren<QWidget*>())
        w->installEventFilter(this);
}

namespace {

// A key or click that changes the value of an input.
bool startsChange(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys reaching labels, boxes and other widgets are ignored, because they alter no field.
        if (!(qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
              qobject_cast<QComboBox*>(watched) || qobject_cast<QAbstractButton*>(watched)))
            return false;
        // These two keys change text but yield no printable character, so the last test would miss
        // them.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
        // On a combo box the up and down arrows select another entry, unlike in a line edit.
        if (qobject_cast<QComboBox*>(watched) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))
            return true;
        // A button is toggled by Space alone, so a letter typed on a check box does not put the
        // row into edit.
        if (qobject_cast<QAbstractButton*>(watched)) return key->key() == Qt::Key_Space;
        // A letter or digit passes. Tab and Ctrl+C carry control characters or no text and are
        // left out, so moving around or copying leaves the row in browse.
        return !key->text().isEmpty() && key->text().at(0).isPrint();
    }
    // A click in a line edit or memo only places the cursor, so it does not count as a change.
    if (event->type() == QEvent::MouseButtonPress)
        return qobject_cast<QAbstractButton*>(watched) || qobject_cast<QComboBox*>(watched);
    return false;
}

} // namespace

bool TFRelChecagem::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only a stored row at rest needs this. A row already in edit or insert takes the input
    // directly, and an empty result has nothing to edit.
    if (widget && Panel1->isAncestorOf(widget) && qryPrincipal.State() == db::DataSetState::Browse &&
        !qryPrincipal.IsEmpty() && startsChange(watched, event)) {
        // This input was the last one refused, so the event is swallowed without trying again or
        // repeating the message. Another input gets its own attempt.
        if (watched == recusado_) return true;
        // Edit runs before the widget receives the event, so on success the same key or click goes
        // on and is not lost. On failure returning true stops it, and the input keeps its value.
        if (!runGuarded([this] { qryPrincipal.Edit(); })) {
            recusado_ = watched;
            return true;
        }
    }
    return TFRelModelo::eventFilter(watched, event);
}

void TFRelChecagem::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] {
        qryConta.Close();
        // Cod_OS must be set before the form is shown, since both the count and the check list
        // query depend on it.
        qryConta.ParamByName("cod").setValue(Cod_OS);
        qryConta.Open();
        const int existentes = qryConta.Fields(0).AsInteger();
        qryConta.Close();
        qryMecanico.Close();
        qryMecanico.Open();
        Abre_Checagem();
        // a group that may not write it sees the stored check list
        if (existentes == 0 ? !Perm_Inclui : !Perm_Modifica) return;
        if (existentes == 0) {
            qryPrincipal.Append();
            qryPrincipal.FieldByName("CH_COD_OS").setAsInteger(Cod_OS);
            // The accessories and the signature start as an explicit "N" rather than unset; the
            // tyres, fuel and texts are left for the user to fill.
            for (const CampoRelChecagem& c : kAcessoriosRelChecagem)
                qryPrincipal.FieldByName(c.campo).setAsString("N");
            qryPrincipal.FieldByName("CHECK_ASSINADO").setAsString("N");
        } else {
            qryPrincipal.Edit();
        }
    });
}

void TFRelChecagem::FormClose() {
    qryMecanico.Close();
    TFRelModelo::FormClose();
}

bool TFRelChecagem::FormKeyDown(QKeyEvent* e) {
    // Enter starts a new line in a memo, not "Salvar".
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        qobject_cast<QPlainTextEdit*>(KeyTarget()))
        return false;
    return TFRelModelo::FormKeyDown(e);
}

void TFRelChecagem::Abre_Checagem() {
    // The query is closed first so that opening it again runs with the current order number and
    // reads the row afresh.
    qryPrincipal.Close();
    qryPrincipal.ParamByName("cod").setValue(Cod_OS);
    qryPrincipal.Open();
}

void TFRelChecagem::Salva() {
    // After a save the row is back in browse, so pressing "Salvar" again needs Edit before Post
    // can be called.
    if (qryPrincipal.State() == db::DataSetState::Browse) qryPrincipal.Edit();
    qryPrincipal.Post();
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    // Reading the row back after the commit matters for a new one: COD_CHECAGEM is never assigned
    // in this form, yet printing takes it from the reopened row.
    Abre_Checagem();
}

void TFRelChecagem::spOkClick() {
    Salva();
}

void TFRelChecagem::spCancelaClick() {
    const db::DataSetState state = qryPrincipal.State();
    if (state == db::DataSetState::Edit || state == db::DataSetState::Insert) {
        // Any answer other than "Sim" discards the changes, and the form then closes. If Salva
        // throws, CloseForm is not reached.
        if (Confirma("Deseja Salvar o Chek List?") == Answer::Sim)
            Salva();
        else
            qryPrincipal.Cancel();
    }
    CloseForm();
}

void TFRelChecagem::SpeedButton1Click() {
    const db::DataSetState state = qryPrincipal.State();
    // The print form receives only the key of the row, so pending changes are stored first.
    if (state == db::DataSetState::Edit || state == db::DataSetState::Insert) Salva();
    // The result is empty when the order has no check list and the user may not create one; there
    // is then no key to print.
    if (qryPrincipal.IsEmpty()) return;
    auto* impressao = createForm<TFImpChecagemDados>(this);
    impressao->Cod_Checagem = qryPrincipal.FieldByName("COD_CHECAGEM").AsInteger();
    Abre_Form(impressao, 3);
}
