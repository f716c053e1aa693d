/*
 * Edits an engine together with the list of services priced for it. The engine record drives the
 * lines: when its key changes, the line query is reopened for that key, and the import controls
 * are unlocked only while there are no lines. Lines are added and changed through a separate
 * dialog, or copied in bulk from another engine chosen by search. Each posted or deleted line is
 * committed at once rather than waiting for the engine's save. A line needs the key of its engine,
 * so adding or importing first saves a pending edit.
 */
#include "CadMotorU.h"

#include "CadServMotor2U.h"
#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "PesquisaU.h"
#include "ReajustePrecoU.h"
#include "RotinasU.h"
#include "UserAction.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const kSqlLinhas = "select SM.*, S.NOME\nfrom TBL_SERV_MOTOR SM\n"
                               "INNER JOIN TBL_SERVICOP S ON (S.CODIGO = SM.CHSERVICOP)\n"
                               "Where SM.CHMOTOR = :cod\nOrder By S.NOME";
const char* const kSqlPesquisaMotor = "Select C.CODIGO as Codigo, C.DESCRICAO AS Motor\rFROM TBL_Motor C\r"
                                      "WHERE C.DESCRICAO LIKE %1\rORDER BY C.DESCRICAO";
const char* const kSqlImporta = "select * from TBL_SERV_MOTOR\nWhere CHMOTOR = :cod\nOrder by CHSERVICOP";

QToolButton* lineButton(QHBoxLayout* bar, const QString& caption, const QString& name) {
    auto* b = new QToolButton;
    b->setText(caption);
    b->setObjectName(name);
    // Without a focus policy, a click on these buttons does not take the focus from
    // edMotorImporta, whose focus-out would otherwise start the engine search on its own.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
}
} // namespace

const EditorSpec& TFCadMotor::Spec() {
    static const EditorSpec spec{
        "Cadastro de Motores",
        266,
        "select DESCRICAO, CODIGO, CILINDRO, DIAMETRO from TBL_MOTOR\nWhere Codigo = :cod",
        "TBL_MOTOR",
        "CODIGO",
        "COD_MOTOR"};
    return spec;
}

TFCadMotor::TFCadMotor() {
    applySpec(Spec());
    recordsHistory = false;
    FieldGrid grid(Panel2, &qryTabela);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edCodigo = grid.beside("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    edCilindro = grid.field("Cilind.", "CILINDRO");
    edDiametro = grid.beside("Diâm.", "DIAMETRO");
    edDiametro->installEventFilter(this);
    field("DESCRICAO").Required = true;
    field("DESCRICAO").DisplayLabel = "Descrição";

    auto* importa = grid.add(QString(), new QGroupBox(" Importar Serviços do Motor: "));
    auto* ih = new QHBoxLayout(importa);
    edMotorImporta = new QLineEdit;
    edMotorImporta->setObjectName("edMotorImporta");
    edMotorImporta->installEventFilter(this);
    ih->addWidget(edMotorImporta);
    sbMotorImporta = lineButton(ih, "...", "sbMotorImporta");
    spImportar = lineButton(ih, "Importar Serviços", "spImportar");

    grid.section("Relação de Serviços para o Motor");
    auto* panel = grid.add(QString(), new QWidget);
    auto* v = new QVBoxLayout(panel);
    auto* bar = new QHBoxLayout;
    spPrimLinha = lineButton(bar, "|<", "spPrimLinha");
    spAntLinha = lineButton(bar, "<", "spAntLinha");
    spProxLinha = lineButton(bar, ">", "spProxLinha");
    spUltLinha = lineButton(bar, ">|", "spUltLinha");
    spIncluirLinha = lineButton(bar, "Incluir", "spIncluirLinha");
    spEditarLinha = lineButton(bar, "Editar", "spEditarLinha");
    spExcluirLinha = lineButton(bar, "Excluir", "spExcluirLinha");
    bar->addStretch();
    v->addLayout(bar);
    gridServicos = new ui::DbGrid;
    gridServicos->setObjectName("gridServicos");
    v->addWidget(gridServicos);
    gridServicos->installEventFilter(this);

    qryServMotor.setDatabase(&Modulo->Conect);
    qryServMotor.setTransaction(&ibtTabela);
    qryServMotor.setSQL(kSqlLinhas);
    // The select joins two tables, so inserts, updates and deletes are directed to TBL_SERV_MOTOR
    // alone, with CODIGO identifying the row.
    upServMotor.setTable("TBL_SERV_MOTOR", {"CODIGO"});
    qryServMotor.setUpdateObject(&upServMotor);
    qryServMotor.BeforePost = [this](db::Query& q) { servMotorBeforePost(q); };
    qryServMotor.AfterPost = [this](db::Query&) { commitRetaining(); };
    qryServMotor.AfterDelete = [this](db::Query&) { commitRetaining(); };
    gridServicos->setQuery(&qryServMotor);
    gridServicos->setColumns(
        {{"REF", "Ref."}, {"NOME", "Serviço", 40}, {"QTD", "Qtd. Pd."}, {"PRECO", "Pr. Serv."}});

    auto guardedMove = [this](void (db::Query::*move)()) {
        runGuarded([this, move] {
            if (qryServMotor.Active()) (qryServMotor.*move)();
        });
    };
    connect(spPrimLinha, &QToolButton::clicked, this, [=] { guardedMove(&db::Query::First); });
    connect(spAntLinha, &QToolButton::clicked, this, [=] { guardedMove(&db::Query::Prior); });
    connect(spProxLinha, &QToolButton::clicked, this, [=] { guardedMove(&db::Query::Next); });
    connect(spUltLinha, &QToolButton::clicked, this, [=] { guardedMove(&db::Query::Last); });
    connect(spIncluirLinha, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spIncluirLinhaClick(); }); });
    connect(spEditarLinha, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spEditarLinhaClick(); }); });
    connect(gridServicos, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { spEditarLinhaClick(); }); });
    connect(spExcluirLinha, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spExcluirLinhaClick(); }); });
    connect(sbMotorImporta, &QToolButton::clicked, this,
            [this] { runGuarded([this] { sbMotorImportaClick(); }); });
    connect(spImportar, &QToolButton::clicked, this, [this] { runGuarded([this] { spImportarClick(); }); });
    // A reload and a move to another row can both change the engine; the handler compares keys, so
    // a repeated signal for the same engine does nothing while the lines are open.
    for (auto signal : {&db::Query::rowsReset, &db::Query::currentChanged})
        connect(&qryTabela, signal, this, [this] { runGuarded([this] { openLinesWhenKeyChanges(); }); });
}

qint64 TFCadMotor::engineKey() {
    // Zero stands for no engine, when the query is closed or empty, and callers test for it before
    // adding lines.
    return qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().AsLargeInt() : 0;
}

void TFCadMotor::openLinesWhenKeyChanges(bool force) {
    const QVariant key = engineKey();
    if (!force && key == linesKey_ && qryServMotor.Active()) return;
    // The import choice belongs to the engine on screen: going from engine 12 to 15 clears it,
    // while a forced reopen on 12 keeps it.
    if (key != linesKey_) {
        Motor_Importa = 0;
        edMotorImporta->clear();
    }
    linesKey_ = key;
    qryServMotor.Close();
    qryServMotor.ParamByName("cod").setValue(key);
    qryServMotor.Open();
    lockImport();
}

void TFCadMotor::lockImport() {
    // Import fills an engine without lines; once one exists, the box is read-only and both buttons
    // are off.
    const bool free = qryServMotor.IsEmpty();
    edMotorImporta->setReadOnly(!free);
    sbMotorImporta->setEnabled(free);
    spImportar->setEnabled(free);
}

void TFCadMotor::servMotorBeforePost(db::Query& q) {
    // Both checks come before the reference and the code are made, so a refused line takes no
    // number from the generator.
    if (q.FieldByName("CHSERVICOP").IsNull()) {
        Mensagem("O campo \"Serviço\" é de preenchimento obrigatório!", MessageKind::Alerta);
        db::Abort();
    }
    if (q.FieldByName("PRECO").IsNull()) {
        Mensagem("O campo \"Pr. Serv.\" é de preenchimento obrigatório!", MessageKind::Alerta);
        db::Abort();
    }
    // REF is derived again on every post from the service and the engine, so a change of service
    // carries through to it.
    q.FieldByName("REF").setAsString(EnginePrices::reference(q.FieldByName("CHSERVICOP").AsLargeInt(),
                                                             q.FieldByName("CHMOTOR").AsLargeInt()));
    db::Field& codigo = q.FieldByName("CODIGO");
    // Only a line without a code gets one, so an edited line keeps its identity.
    if (codigo.IsNull() || codigo.AsLargeInt() == 0) codigo.setValue(Modulo->Gera_codigo("COD_SERV_MOTOR"));
}

void TFCadMotor::spIncluirLinhaClick() {
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    // The line stores the engine's key, so a pending engine edit is saved first; if there is still
    // no key, nothing is appended.
    if (isEditing()) acSalvarExecute();
    if (engineKey() == 0) return;
    // The save may have given the engine its key, and the lines must be open for that key before a
    // row is appended.
    openLinesWhenKeyChanges();
    qryServMotor.Append();
    qryServMotor.FieldByName("CHMOTOR").setValue(engineKey());
    editLine();
}

void TFCadMotor::spEditarLinhaClick() {
    if (!qryServMotor.Active() || qryServMotor.IsEmpty()) return;
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    qryServMotor.Edit();
    editLine();
}

void TFCadMotor::editLine() {
    auto* dialog = createForm<TFCadServMotor2>(this);
    dialog->Motor = this;
    Abre_Form(dialog, 2);
    QVariant key;
    // A line still in insert or edit state after the dialog returns was not posted, so it is
    // dropped before the refresh.
    if (qryServMotor.State() != db::DataSetState::Browse) qryServMotor.Cancel();
    // The code is noted before Refresh, which reloads the rows in order of service name, so the
    // same line can be found again. With no lines the key stays invalid and nothing is located.
    if (!qryServMotor.IsEmpty()) key = qryServMotor.FieldByName("CODIGO").Value();
    qryServMotor.Refresh();
    if (key.isValid()) qryServMotor.Locate("CODIGO", key);
    lockImport();
}

void TFCadMotor::spExcluirLinhaClick() {
    if (!qryServMotor.Active() || qryServMotor.IsEmpty()) return;
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    if (Confirma("Confirma exclusão?") != Answer::Sim) return;
    qryServMotor.Delete();
    // Deleting the last line makes the import available again.
    lockImport();
}

void TFCadMotor::sbMotorImportaClick() {
    if (!qryServMotor.IsEmpty()) return;
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    const QVariant key = Pesquisa_Registro(QString(kSqlPesquisaMotor).arg(Monta_Like(edMotorImporta->text())),
                                           "Codigo;Motor", "CODIGO", "MOTOR", "Motores Selecionados");
    if (!key.isValid() || key.toLongLong() == 0) return;
    // Choosing an engine puts the record into editing, which spImportarClick ends by saving before
    // it copies.
    startEditing();
    Motor_Importa = key;
    edMotorImporta->setText(Busca_Descricao("TBL_MOTOR", "Descricao", "CODIGO", key));
}

void TFCadMotor::spImportarClick() {
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    if (isEditing()) acSalvarExecute();
    // Both are needed: blanking the text drops the choice even though Motor_Importa still holds
    // the key.
    if (Motor_Importa.toLongLong() == 0 || edMotorImporta->text().trimmed().isEmpty()) {
        Mensagem("Defina o motor a ser importado!", MessageKind::Alerta);
        edMotorImporta->setFocus();
        return;
    }
    if (engineKey() == 0 || !qryServMotor.IsEmpty()) return;
    db::Query origem(&Modulo->Conect, &ibtTabela);
    origem.setSQL(kSqlImporta);
    origem.ParamByName("cod").setValue(Motor_Importa);
    origem.Open();
    for (; !origem.Eof(); origem.Next()) {
        qryServMotor.Append();
        qryServMotor.FieldByName("CHMOTOR").setValue(engineKey());
        // REF and CODIGO are not copied: posting runs servMotorBeforePost, which makes them for
        // the new line, so the copy has its own code and a reference built from this engine.
        for (const char* name : {"CHSERVICOP", "PRECO", "QTD"})
            qryServMotor.FieldByName(name).setValue(origem.FieldByName(name).Value());
        qryServMotor.Post();
    }
    origem.Close();
    // The key has not changed, so the reopen is forced; it brings in the service names from the
    // join and locks the import.
    openLinesWhenKeyChanges(true);
}

void TFCadMotor::FormShow() {
    TFCadModelo::FormShow();
    // An invalid key differs from any engine's, so showing the window again starts with an empty
    // import choice and freshly read lines.
    linesKey_ = QVariant();
    runGuarded([this] { openLinesWhenKeyChanges(true); });
    edDescricao->setFocus();
}

void TFCadMotor::FormClose() {
    TFCadModelo::FormClose();
    qryServMotor.Close();
}

bool TFCadMotor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edDiametro && event->type() == QEvent::KeyPress &&
        Filtra_Tecla_Numerica(edDiametro, static_cast<QKeyEvent*>(event)))
        return true;
    // Leaving the box with typed text and no engine chosen starts the search. Popups and window
    // switches are excluded, since the user has not moved on.
    if (watched == edMotorImporta && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        !edMotorImporta->text().trimmed().isEmpty() && !edMotorImporta->isReadOnly() &&
        Motor_Importa.toLongLong() == 0)
        runGuarded([this] { sbMotorImportaClick(); });
    // Insert, Enter and Delete act as the line buttons and are swallowed, so the grid does not
    // handle them too.
    if (watched == gridServicos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) return runGuarded([this] { spIncluirLinhaClick(); }), true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return runGuarded([this] { spEditarLinhaClick(); }), true;
        if (key == Qt::Key_Delete) return runGuarded([this] { spExcluirLinhaClick(); }), true;
    }
    return TFCadModelo::eventFilter(watched, event);
}
