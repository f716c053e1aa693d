/*
 * Lists the TBL_AGENDA reminders of one document on a tab of its editor, and adds, edits and
 * deletes them. A reminder belongs to the document through ORIGEM, taken from the config, and
 * CHORIGEM, the document's key, so a document needs a stored key before it can have one. The list
 * and the delete run in the editor's own transaction, and each of the three handlers saves a
 * pending document before going on. reabre() is the single place where the list is opened, and the
 * handlers end there to show the result.
 */
#include "DocumentReminders.h"

#include "AgendaU.h"
#include "CadAgendaU.h"
#include "CadDocumentoU.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GradientHeader.h"
#include "ModuloU.h"
#include "TFormU.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// COD_AGENDA settles the order of reminders with the same start, which keeps row numbers steady
// between two openings; the delete handler relies on that to place the cursor.
const QString kAgenda =
    "select COD_AGENDA, TIPO, ASSUNTO, LOCAL, DESCRICAO, DETALHES_REALIZADO, DT_CADASTRO, DT_INICIO, "
    "DT_FIM,\n"
    "  ALARME, ALARME_TEMPOANTES, DT_ALARME, REALIZADO, CH_COD_CLIENTE, CH_COD_USUARIO, ORIGEM, CHORIGEM,\n"
    "  COD_MOVIMENTO, TEMPO_AVISO, CHVEICULO\n"
    "from TBL_AGENDA\n"
    "where ORIGEM = :codorigem and CHORIGEM = :codchorigem\n"
    "order by DT_INICIO, COD_AGENDA";
const QString kApaga = "delete from TBL_AGENDA where COD_AGENDA = :COD";
const QString kEditorAgenda = QStringLiteral("TFCadAgenda");

// The tab's two pictures: 0 a yes mark, 1 a no mark.
const QImage& picture(int index) {
    // Drawn once, on the first call, and then kept, so painting a cell just copies a finished
    // picture.
    static const std::array<QImage, 2> pictures = [] {
        std::array<QImage, 2> p{QImage(16, 16, QImage::Format_ARGB32), QImage(16, 16, QImage::Format_ARGB32)};
        for (QImage& i : p)
            i.fill(Qt::transparent);
        QPainter ps(&p[0]);
        ps.setRenderHint(QPainter::Antialiasing);
        ps.setPen(QPen(QColor(0, 128, 0), 3));
        ps.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 3)}));
        // Ended by hand so that no painter is still active on an image when the array is handed
        // out.
        ps.end();
        QPainter pn(&p[1]);
        pn.setRenderHint(QPainter::Antialiasing);
        pn.setPen(QPen(QColor(200, 0, 0), 3));
        pn.drawLine(4, 4, 12, 12);
        pn.drawLine(12, 4, 4, 12);
        pn.end();
        return p;
    }();
    return pictures[size_t(index)];
}

QToolButton* buttonDocumentReminders(QWidget* parent, const QString& name, const QString& text,
                                     const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The editor is the parent and so deletes this object, while the widgets belong to the tab. The
// query is prepared here but not opened: its parameters need a document, which
// Documento_Mostrado() brings.
DocumentReminders::DocumentReminders(TFCadDocumento* editor, DocumentRemindersConfig config, QWidget* tab)
    : QObject(editor), qryagenda(&Modulo->Conect, &editor->Transacao()), editor_(editor),
      config_(std::move(config)) {
    qryagenda.setSQL(kAgenda);
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    header = new ui::GradientHeader("Agendamento (Lembretes) - Revisões", tab);
    l->addWidget(header);
    auto* buttons = new QHBoxLayout(header);
    buttons->setContentsMargins(260, 0, 4, 0);
    buttons->addStretch();
    SpeedButton6 = buttonDocumentReminders(header, "SpeedButton6", "|<", QString());
    SpeedButton7 = buttonDocumentReminders(header, "SpeedButton7", "<", QString());
    SpeedButton8 = buttonDocumentReminders(header, "SpeedButton8", ">", QString());
    SpeedButton9 = buttonDocumentReminders(header, "SpeedButton9", ">|", QString());
    spinclui_agenda = buttonDocumentReminders(header, "spinclui_agenda", "Incluir", "Incluir (Ctrl+N)");
    spedita_agenda = buttonDocumentReminders(header, "spedita_agenda", "Editar", "Editar (Ctrl+E)");
    spexclui_agenda = buttonDocumentReminders(header, "spexclui_agenda", "Excluir", "Excluir (Ctrl+D)");
    for (QToolButton* b : {SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9, spinclui_agenda,
                           spedita_agenda, spexclui_agenda})
        buttons->addWidget(b);

    DBGrid_agenda = new ui::DbGrid(tab);
    DBGrid_agenda->setObjectName("DBGrid_agenda");
    DBGrid_agenda->setQuery(&qryagenda);
    DBGrid_agenda->setColumns({{"DT_INICIO", "Começa"},
                               {"TIPO", "Tipo"},
                               {"ALARME", "Alarme"},
                               {"REALIZADO", "Realizado"},
                               {"ASSUNTO", "Assunto", 40},
                               {"DESCRICAO", "Detalhes Assunto", 60}});
    DBGrid_agenda->setCellPainter(
        "ALARME", [](QPainter* p, const QRect& r, const QString& v) { return Desenha_SimNao(p, r, v, 12); });
    DBGrid_agenda->setCellPainter("REALIZADO", [](QPainter* p, const QRect& r, const QString& v) {
        return Desenha_SimNao(p, r, v, 17);
    });
    l->addWidget(DBGrid_agenda);

    // Wraps a handler in TForm::runGuarded, as the double click below does too. A new button that
    // writes should be connected through here.
    auto on = [this](QToolButton* b, void (DocumentReminders::*handler)()) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { TForm::runGuarded([&] { (this->*handler)(); }); });
    };
    on(spinclui_agenda, &DocumentReminders::spinclui_agendaClick);
    on(spedita_agenda, &DocumentReminders::spedita_agendaClick);
    on(spexclui_agenda, &DocumentReminders::spexclui_agendaClick);
    const struct {
        QToolButton* b;
        void (db::Query::*move)();
    } moves[] = {{SpeedButton6, &db::Query::First},
                 {SpeedButton7, &db::Query::Prior},
                 {SpeedButton8, &db::Query::Next},
                 {SpeedButton9, &db::Query::Last}};
    // The member pointer is copied into the lambda because the table is local to the constructor.
    // A click before the list is first opened does nothing.
    for (const auto& m : moves)
        connect(m.b, &QToolButton::clicked, this, [this, move = m.move] {
            if (qryagenda.Active()) (qryagenda.*move)();
        });
    connect(DBGrid_agenda, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { spedita_agendaClick(); }); });
}

// A value other than "S" or "N" leaves the cell without a picture and still returns true. With the
// cell's left edge at 100 and an offset of 12, the picture starts at x = 112, one pixel below the
// top.
bool DocumentReminders::Desenha_SimNao(QPainter* painter, const QRect& cell, const QString& valor,
                                       int deslocamento) {
    if (valor == "S" || valor == "N")
        painter->drawImage(QPoint(cell.left() + deslocamento, cell.top() + 1), picture(valor == "S" ? 0 : 1));
    return true;
}

// Returns 0 when there is no document to hang a reminder on, and callers test for that value.
int DocumentReminders::documento() const {
    db::Query& doc = editor_->Documento();
    if (!doc.Active() || doc.IsEmpty()) return 0;
    return editor_->keyField().AsInteger();
}

// Closes first, so the new parameters take effect at the next opening. With an invalid position
// the cursor stays where the opening puts it.
void DocumentReminders::reabre(const QVariant& posicao) {
    qryagenda.Close();
    qryagenda.ParamByName("codorigem").setAsInteger(config_.origem);
    qryagenda.ParamByName("codchorigem").setAsInteger(documento());
    qryagenda.Open();
    if (posicao.isValid()) qryagenda.Locate("COD_AGENDA", posicao);
}

void DocumentReminders::Documento_Mostrado() {
    reabre(QVariant());
}

// True means the caller may go on: nothing was pending, or the save went through. False means a
// check refused the document, and the caller has to stop.
bool DocumentReminders::salvaDocumento() {
    const db::DataSetState s = editor_->Documento().State();
    if (s != db::DataSetState::Edit && s != db::DataSetState::Insert) return true;
    return editor_->Salva_Documento();
}

QList<Direito> DocumentReminders::direitos(db::WriteKind agenda) {
    // an appointment of the document's: the document's rights and the agenda's
    return {editor_->Direito_Registro(), {TFCadAgenda::Spec().screen, agenda}};
}

void DocumentReminders::spinclui_agendaClick() {
    // A new document still has no key but may pass, because the save below can give it one; that
    // is why the key is tested again afterwards.
    if (documento() == 0 && editor_->Documento().State() != db::DataSetState::Insert) return;
    // The rights come before the save, so a refused user does not cause the document to be
    // written.
    const UserAction acao(editor_, direitos(db::WriteKind::Insert));
    if (!acao) return;
    if (!salvaDocumento() || documento() == 0) return;
    db::Query& doc = editor_->Documento();
    Lembrete lembrete;
    lembrete.origem = config_.origem;
    lembrete.chOrigem = documento();
    // An empty or 0 key becomes an invalid value, meaning none: 0 gives no customer, 42 gives 42.
    // It is read after the save, when the header row is settled.
    auto chave = [&doc](const QString& name) {
        db::Field& f = doc.FieldByName(name);
        return f.IsNull() || f.AsInteger() == 0 ? QVariant() : QVariant(f.AsInteger());
    };
    lembrete.cliente = chave(config_.colCliente);
    if (!config_.colVeiculo.isEmpty()) lembrete.veiculo = chave(config_.colVeiculo);
    // inserted and committed before the appointment editor opens on it
    const int codigo = Agenda_Origem(editor_->Transacao(), lembrete);
    // The first reopening puts the cursor on the new reminder while its editor is open; the second
    // brings in what was changed there.
    reabre(codigo);
    Abre_Lembrete(codigo);
    reabre(codigo);
}

void DocumentReminders::spedita_agendaClick() {
    if (!salvaDocumento()) return;
    if (!qryagenda.Active() || qryagenda.IsEmpty()) return;
    // Kept as a value because reopening the list closes the query it came from.
    const QVariant atual = qryagenda.FieldByName("COD_AGENDA").Value();
    EditorRequest request;
    request.key = atual;
    // The editor gets the list itself to move through, so it may end on another reminder than the
    // one it was opened with.
    request.navigationRows = &qryagenda;
    request.navigationKeyColumn = "COD_AGENDA";
    // Adding and deleting stay with this tab's buttons, which tie the row to the document; a
    // button that is not found is skipped.
    request.prepare = [](TForm* f) {
        for (const char* botao : {"spIncluir", "spExcluir"})
            if (auto* w = f->findChild<QWidget*>(botao)) w->hide();
    };
    const EditorResult result = request.open(kEditorAgenda, editor_);
    // If reminder 12 was opened and 15 was the one saved, the list returns to 15; a saved key of 0
    // means none, and it returns to 12.
    const QVariant mostrado = result.savedKey.toInt() != 0 ? result.savedKey : atual;
    reabre(mostrado);
}

void DocumentReminders::spexclui_agendaClick() {
    if (!qryagenda.Active() || qryagenda.IsEmpty()) return;
    const UserAction acao(editor_, direitos(db::WriteKind::Delete));
    if (!acao) return;
    if (!salvaDocumento()) return;
    // Tested again because the save reads the document anew, and the list may have changed with
    // it.
    if (!qryagenda.Active() || qryagenda.IsEmpty()) return;
    db::Query apaga(&Modulo->Conect, &editor_->Transacao());
    apaga.setSQL(kApaga);
    // Names the same screen and kind of write as direitos() was asked for above, and has to come
    // before ExecSQL.
    apaga.declareWrite(db::WriteKind::Delete, TFCadAgenda::Spec().screen);
    apaga.ParamByName("COD").setValue(qryagenda.FieldByName("COD_AGENDA").Value());
    apaga.ExecSQL();
    // durable at once, whatever becomes of the document's edit
    editor_->Transacao().CommitRetaining();
    // The list has not been reopened yet, so this is still the deleted row's number. Deleting row
    // 2 of 5 puts the cursor on the former row 3; deleting row 5 leaves 4 rows, and min(5, 4) puts
    // it on the last.
    const int linha = qryagenda.RecNo();
    reabre(QVariant());
    if (!qryagenda.IsEmpty()) qryagenda.setRecNo(std::min(linha, qryagenda.RecordCount()));
}
