/*
 * Edits one service line of an engine directly in the engine editor's own query. The constructor
 * only builds the widgets; FormShow binds them to qryServMotor through Motor, so the opener has to
 * set Motor before the dialog is shown. OK posts the line and Cancel drops it, and since both
 * forms work on the same query, nothing has to be copied back.
 */
#include "CadServMotor2U.h"

#include "CadMotorU.h"
#include "DbEdit.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "RotinasU.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TFCadServMotor2::TFCadServMotor2() {
    setWindowTitle("Cadastro de Serviço / Motor");
    Tag = 0;
    FieldGrid grid(Panel1);
    edMotor = grid.add("Motor", new QLineEdit);
    edCilindro = grid.add("Cilind.", new QLineEdit, true);
    edDiametro = grid.add("Diâm.", new QLineEdit, true);
    // The engine's data is shown for reference: without focus, Tab skips these three and starts at
    // the service.
    for (QLineEdit* e : {edMotor, edCilindro, edDiametro}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    lkServico = grid.add("Serviço", new TLookupField);
    lkServico->setObjectName("lkServico");
    lkServico->SqlPesquisa =
        "Select S.NOME AS Servicos, S.CODIGO\rFROM TBL_SERVICOP S\rWHERE S.NOME LIKE %1\r"
        "      and (S.SITUACAO = 'A')\rORDER BY S.NOME";
    lkServico->Colunas = "Servicos";
    lkServico->CampoChave = "CODIGO";
    lkServico->CampoLocalizar = "SERVICOS";
    lkServico->TituloPesquisa = "Serviços Selecionados";
    lkServico->Rotulo = "Serviço";
    lkServico->TabelaDescricao = "TBL_SERVICOP";
    lkServico->CampoDescricao = "NOME";
    lkServico->ClasseEditor = "TFCadServico";
    edPreco = grid.add("Pr. Serv.", new ui::DbEdit);
    edPreco->setObjectName("PRECO");
    edPreco->installEventFilter(this);
    edQtd = grid.add("Qtd. Padrão", new ui::DbEdit, true);
    edQtd->setObjectName("QTD");
    // Choosing a service moves on to its price; an invalid key, or one not above 0, leaves the
    // focus where it is.
    connect(lkServico, &TLookupField::chaveAlterada, this, [this](const QVariant& key) {
        if (key.isValid() && key.toLongLong() > 0) edPreco->setFocus();
    });
}

void TFCadServMotor2::FormShow() {
    TFRelModelo::FormShow();
    if (!Motor) return;
    db::Query& lines = Motor->qryServMotor;
    lkServico->bind(&lines, "CHSERVICOP");
    edPreco->bind(&lines, "PRECO");
    edQtd->bind(&lines, "QTD");
    // Copied from the editor's boxes, not from the database, so the heading shows what is typed
    // there at this moment.
    edMotor->setText(Motor->edDescricao->text());
    edCilindro->setText(Motor->edCilindro->text());
    edDiametro->setText(Motor->edDiametro->text());
    lkServico->sbNovo->setEnabled(FormRegistry::has(lkServico->ClasseEditor));
    lkServico->edLookup->setFocus();
}

void TFCadServMotor2::spOkClick() {
    Registro_Alterado = 1;
    if (!Motor) return;
    db::Query& lines = Motor->qryServMotor;
    // Read before Post, which ends the insert; afterwards a new line could not be told from an
    // edited one.
    const bool novo = lines.State() == db::DataSetState::Insert;
    if (lines.State() != db::DataSetState::Browse) lines.Post();
    if (!novo) {
        CloseForm();
        return;
    }
    // Several services in a row: the next new line at once.
    lines.Append();
    // This line is started here and not by the editor, so its link to the engine has to be filled
    // in here.
    lines.FieldByName("CHMOTOR").setValue(Motor->keyField().Value());
    lkServico->edLookup->setFocus();
}

void TFCadServMotor2::spCancelaClick() {
    // After a run of new lines this drops the blank one that the last OK appended; the lines
    // already posted stay.
    if (Motor && Motor->qryServMotor.State() != db::DataSetState::Browse) Motor->qryServMotor.Cancel();
    TFRelModelo::spCancelaClick();
}

bool TFCadServMotor2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edPreco && event->type() == QEvent::KeyPress &&
        Filtra_Tecla_Numerica(edPreco, static_cast<QKeyEvent*>(event)))
        return true;
    return TFRelModelo::eventFilter(watched, event);
}
