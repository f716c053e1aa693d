/*
 * Gives the windows of the program their shared helpers: prompts, opening windows, SQL text and
 * single-value lookups, group rights, and switching editors on and off. Windows are opened in two
 * steps: the overload by class name looks in FormRegistry for a live window or has one created,
 * then the overload by pointer checks refusal, marks the window as opened and shows it in the
 * requested mode. Lookups and rights checks run on queries and transactions owned by the global
 * Modulo, so Modulo must exist before they are called. Those queries are shared, which is why each
 * function closes them before setting parameters and again once the result is read.
 */
#include "GeralU.h"

#include "DbError.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "TFormU.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <stdexcept>

void Mensagem(const QString& text, MessageKind kind) {
    ui::Prompt p;
    p.text = text;
    switch (kind) {
    case MessageKind::Informacao:
        p.title = "Informação";
        p.icon = ui::PromptIcon::Information;
        break;
    case MessageKind::Alerta:
        p.title = "Alerta";
        p.icon = ui::PromptIcon::Warning;
        break;
    case MessageKind::Erro:
        p.title = "Erro";
        p.icon = ui::PromptIcon::Error;
        break;
    // Reached only by a value cast from outside the enumerators; the program's short name then
    // serves as title.
    default:
        p.title = Nome_Sistema_Curto;
        p.icon = ui::PromptIcon::Information;
        break;
    }
    // Button 0 is both default and escape, so Enter and Escape end the prompt alike, and the
    // answer is not looked at.
    p.buttons = {"OK"};
    p.defaultButton = 0;
    p.escapeButton = 0;
    ui::Prompter::current().ask(p);
}

// Buttons are answered by index: 0 is Sim and 1 is Não. Escape is mapped to button 1, so it gives
// Nao, while an index outside the two gives Fechado. Callers should compare with Answer::Sim,
// because "not Nao" would also accept a closed prompt.
Answer Confirma(const QString& text) {
    ui::Prompt p;
    p.title = "Confirmação";
    p.text = text;
    p.icon = ui::PromptIcon::Question;
    p.buttons = {"Sim", "Não"};
    p.defaultButton = 0;
    p.escapeButton = 1;
    const int b = ui::Prompter::current().ask(p).button;
    if (b == 0) return Answer::Sim;
    if (b == 1) return Answer::Nao;
    return Answer::Fechado;
}

namespace {

void showModeless(TForm* f) {
    QMdiArea* area = FormRegistry::mdiArea();
    // Without an MDI area, a list window skips this block and is shown as an ordinary top-level
    // window.
    if (f->IsMdiChild() && area) {
        QMdiSubWindow* sub = f->mdiSubWindow();
        // A form already wrapped keeps its subwindow; wrapping happens on the first showing. With
        // WA_DeleteOnClose, closing the subwindow destroys it together with the form inside, so
        // pointers to the form must not outlive that close.
        if (!sub) {
            sub = area->addSubWindow(f);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        sub->show();
        area->setActiveSubWindow(sub);
    }
    f->show();
    f->raise();
    f->activateWindow();
}

} // namespace

// Takes a window that may or may not have run its creation handler, and accepts nullptr so that
// the result of a failed creation can be passed straight in. A refused window is discarded here
// and the caller gets nullptr, so the passed pointer must not be used afterwards without checking
// the result.
TForm* Abre_Form(TForm* f, int mode) {
    if (!f) return nullptr;
    // never created by its opener: it has nothing to inherit from
    if (!f->Created()) f->Create(nullptr);
    if (f->Refused()) {
        // Discarded, so the rights are checked again at the next opening.
        if (QMdiSubWindow* sub = f->mdiSubWindow()) sub->close();
        // Deletion waits for the event loop, so events still under way for the form can finish
        // first.
        f->deleteLater();
        return nullptr;
    }
    // Marked before it is shown: the overload by class name deletes a list that is neither visible
    // nor marked, taking it for a leftover.
    FormRegistry::markOpened(f);
    switch (mode) {
    case 1:
        showModeless(f);
        break;
    case 2:
        // Three cases: a hidden window is simply shown modally, one already modal is only brought
        // to the front, and a visible modeless one is converted first.
        if (!f->isVisible()) {
            f->ShowModal();
        } else if (f->ShownModal()) {
            f->raise();
            f->activateWindow();
        } else {
            // A modeless window becomes an ordinary window and is shown modally.
            if (QMdiSubWindow* sub = f->mdiSubWindow()) {
                // The form is detached before the subwindow closes. Closed with the form still
                // inside, the subwindow would delete it through WA_DeleteOnClose and the ShowModal
                // below would run on a destroyed object.
                sub->setWidget(nullptr);
                f->setParent(nullptr, Qt::Dialog);
                sub->close();
            }
            f->hide();
            f->ShowModal();
        }
        break;
    case 3:
        f->RunPreview();
        f->CloseForm();
        break;
    // Other modes leave the window created and marked as opened, but not shown.
    default:
        break;
    }
    return f;
}

// Reuses a live window where it can, otherwise creates one. `abridora` matters only for a
// creation; a reused window keeps the opener it had. For mode 2 a live window goes on to the other
// overload, which decides between raising and converting it.
TForm* Abre_Form(const QString& className, int mode, TForm* abridora) {
    // Each print is a report of its own, even while another one's preview is open.
    TForm* f = mode == 3 ? nullptr : FormRegistry::findLive(className);
    if (f && f->IsMdiChild() && !f->Refused() && !f->isVisible() && !FormRegistry::wasOpened(f)) {
        // A list created and never opened: a set-up that failed half way left it; it is not reused.
        delete f;
        // Looked up again because a second live window of the class, or of one derived from it,
        // may exist. The leftover was deleted at once rather than with deleteLater, or this lookup
        // could return it again.
        f = FormRegistry::findLive(className);
    }
    if (f && !f->Refused() && mode == 1) {
        QMdiSubWindow* sub = f->mdiSubWindow();
        // Inside the MDI area the minimised state belongs to the subwindow, not to the form, so
        // that is the widget to test and restore.
        QWidget* w = sub ? static_cast<QWidget*>(sub) : f;
        if (w->isMinimized()) w->showNormal();
        showModeless(f);
        return f;
    }
    if (f && f->Refused()) {
        // A window refused at its creation is discarded, so the rights are checked again.
        f->deleteLater();
        f = nullptr;
    }
    if (!f) f = FormRegistry::create(className, abridora);
    if (!f) return nullptr;
    return Abre_Form(f, mode);
}

// Examples: "ab*c" gives 'ab%c', "D'Avila" gives 'D''Avila%', and an empty text gives '%'. A "%"
// or "_" typed by the user stays a wildcard. The result already carries its quotes, so it goes
// into SQL text as it is and must not be quoted again.
QString Monta_Like(const QString& text) {
    QString pattern = text;
    pattern.replace('\'', "''");
    if (pattern.contains('*'))
        pattern.replace('*', '%');
    else
        pattern += '%';
    return '\'' + pattern + '\'';
}

// Accepts one identifier or two joined by a dot: "TBL_CLIENTE.CODIGO" passes, while "A.B.C", "1A",
// an empty name or one with a blank fails.
bool Nome_SQL_Valido(const QString& name) {
    // \z: "$" would also accept a name followed by a line break.
    static const QRegularExpression valid(R"(\A[A-Za-z_][A-Za-z0-9_$]*(\.[A-Za-z_][A-Za-z0-9_$]*)?\z)");
    return valid.match(name).hasMatch();
}

namespace {

// Declared length in characters of a text column of a table; 0 when unknown or not text.
int comprimentoTexto(const QString& table, const QString& column) {
    // A qualified name would not match RDB$RELATION_NAME; 0 tells the caller to skip its length
    // test.
    if (table.contains('.')) return 0;
    db::Query m(&Modulo->Conect, &Modulo->ibtDescricaoCampo);
    m.setSQL("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
             "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = :TABELA AND "
             "R.RDB$FIELD_NAME = :CAMPO AND F.RDB$FIELD_TYPE IN (14, 37)");
    // Firebird stores unquoted identifiers in upper case, so the names are raised to match the
    // system tables.
    m.ParamByName("TABELA").setAsString(table.toUpper());
    m.ParamByName("CAMPO").setAsString(column.toUpper());
    m.Open();
    const int length = m.IsEmpty() ? 0 : m.Fields(0).AsInteger();
    m.Close();
    return length;
}

} // namespace

// Returns an empty string both when no row matches and when the field itself is empty, so the two
// cannot be told apart. Names cannot be bound as parameters and are therefore checked before they
// enter the SQL text, while the value is always bound.
QString Busca_Descricao(const QString& table, const QString& field, const QString& keyField,
                        const QVariant& value) {
    if (!Nome_SQL_Valido(table) || !Nome_SQL_Valido(field) || !Nome_SQL_Valido(keyField))
        throw db::DbError("Nome de tabela ou campo inválido.");
    db::Query& q = Modulo->qryDescricaoCampo;
    Modulo->Renova_Transacao(Modulo->ibtDescricaoCampo);
    q.Close();
    q.setSQL("Select " + field + " from " + table + "\nWhere " + keyField + " = :VALOR");
    QVariant v = value;
    // A missing or empty value is looked up as the number 0; being an integer, it also skips the
    // text length test below.
    if (!v.isValid() || v.toString().isEmpty()) v = 0;
    // A value the caller quoted for the SQL text is unquoted here.
    QString s = v.toString();
    // For example, a value passed as 'O''Brien' with its quotes is bound as O'Brien.
    if (s.size() >= 2 && s.startsWith('\'') && s.endsWith('\''))
        v = s.mid(1, s.size() - 2).replace("''", "'");
    // A text longer than the key (trailing blanks aside) can match no row; bound, it would be cut.
    if (v.typeId() == QMetaType::QString) {
        QString text = v.toString();
        while (text.endsWith(' '))
            text.chop(1);
        const int length = comprimentoTexto(table, keyField);
        if (length > 0 && text.size() > length) return QString();
    }
    q.ParamByName("VALOR").setValue(v);
    QString result;
    try {
        q.Open();
        if (!q.IsEmpty()) result = q.Fields(0).AsString();
    } catch (const db::DbError& e) {
        // A value the key cannot hold (a text for a number, too long, out of range) matches no row:
        // refused by the engine (-413 conversion, -802 and -303 truncation or overflow) or when it was
        // bound (no engine code).
        const bool valorImpossivel = e.sqlCode() == -413 || e.sqlCode() == -802 || e.sqlCode() == -303 ||
                                     (e.sqlCode() == 0 && e.gdsCode() == 0);
        // Closed before rethrowing, so the shared query is not left open for the next lookup.
        q.Close();
        if (!valorImpossivel) throw;
    } catch (const std::logic_error&) {
        // number conversions (std::invalid_argument, std::out_of_range)
        q.Close();
    }
    q.Close();
    return result;
}

// Each right is granted by exactly "X" in its column. Screen 0 and the support login get all four
// without a query.
void Verifica_Permissao(int screen, bool& view, bool& insert, bool& modify, bool& remove, bool& rowExists) {
    if (screen == 0 || Login_Suporte_Ativo) {
        view = insert = modify = remove = true;
        return;
    }
    // A transaction started only for this reading is ended with it.
    const bool wasActive = Modulo->Transaction.InTransaction();
    Modulo->Renova_Transacao(Modulo->Transaction);
    db::Query& q = Modulo->qryPermissao;
    q.Close();
    q.ParamByName("cod_grupo").setAsInteger(Cod_Grupo);
    q.ParamByName("num_tela").setAsInteger(screen);
    q.Open();
    rowExists = !q.IsEmpty();
    view = q.FieldByName("VISUALIZA").AsString() == "X";
    insert = q.FieldByName("INCLUI").AsString() == "X";
    modify = q.FieldByName("MODIFICA").AsString() == "X";
    remove = q.FieldByName("EXCLUI").AsString() == "X";
    q.Close();
    if (!wasActive) Modulo->Controla_Transacao(Modulo->Transaction, TransactionAction::Commit);
}

// Type "A" passes both rules, type "F" passes neither, and other types pass SemMecanicos only. The
// message is shown here, so a caller that gets false just stops.
bool Tipo_Grupo_Permite(RegraTipoGrupo regra) {
    const bool permite = regra == RegraTipoGrupo::SoAdministrador ? Tipo_Grupo == "A" : Tipo_Grupo != "F";
    if (!permite) Mensagem(Msg_Sem_Acesso_Opcao, MessageKind::Alerta);
    return permite;
}

QString Msg_Sem_Direito_Tela(db::WriteKind kind, const QString& nomeTela) {
    const QString direito = kind == db::WriteKind::Insert   ? QStringLiteral("Inclusão")
                            : kind == db::WriteKind::Modify ? QStringLiteral("Alteração")
                                                            : QStringLiteral("Exclusão");
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside a screen name
    // is left as text.
    return QStringLiteral("Usuário sem acesso de \"%1\" na tela \"%2\"!").arg(direito, nomeTela);
}

// The iif sorts the current group's row as 0 and the others as 1, and "first 1" keeps the top one.
// With rows for groups 1 and 3, group 3 reads its own name and group 5 reads that of group 1.
QString Nome_Tela(int screen) {
    Modulo->Renova_Transacao(Modulo->ibtDescricaoCampo);
    db::Query q{&Modulo->Conect, &Modulo->ibtDescricaoCampo};
    q.setSQL("select first 1 NOME_TELA from TBL_PERMISSAO where NUM_TELA = :tela and NOME_TELA > '' "
             "order by iif(CH_COD_GRUPO = :grupo, 0, 1), CH_COD_GRUPO");
    q.ParamByName("tela").setAsInteger(screen);
    q.ParamByName("grupo").setAsInteger(Cod_Grupo);
    q.Open();
    const QString nome = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    q.Close();
    return nome.isEmpty() ? QString::number(screen) : nome;
}

// Without a row the item is allowed. With one, a STATUS starting with T or Y in either case allows
// it, and other text, including an empty one, refuses it.
bool Verifica_Permissao_Item(int screen, int group, const QString& componentName) {
    db::Query& q = Modulo->qrygrupopermissao;
    q.Close();
    q.ParamByName("cod_tag").setAsInteger(screen);
    q.ParamByName("cod_grupo").setAsInteger(group);
    q.ParamByName("cod_descricao").setAsString(componentName);
    q.Open();
    bool refused = false;
    if (!q.IsEmpty()) {
        const QString status = q.FieldByName("STATUS").AsString();
        refused =
            !(status.startsWith('T', Qt::CaseInsensitive) || status.startsWith('Y', Qt::CaseInsensitive));
    }
    q.Close();
    return refused;
}

namespace {

// Text and spin editors become read-only, so their content can still be shown normally; other
// widgets are disabled. `offColour` is used only when switching off. Switching on sets a white
// base and StrongFocus, whatever the widget had before, and a null widget is ignored.
void setEditable(QWidget* w, bool editable, const QColor& offColour) {
    if (!w) return;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(!editable);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setReadOnly(!editable);
    else if (auto* t2 = qobject_cast<QTextEdit*>(w))
        t2->setReadOnly(!editable);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        s->setReadOnly(!editable);
    else
        w->setEnabled(editable);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, editable ? QColor(Qt::white) : offColour);
    w->setPalette(pal);
    w->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

const QColor kSilver(192, 192, 192);
const QColor kLight3D(227, 227, 227);

} // namespace

void Habilita_Edit(QWidget* w) {
    setEditable(w, true, kSilver);
}
void Desabilita_Edit(QWidget* w) {
    setEditable(w, false, kSilver);
}
void Habilita_MaskEdit(QWidget* w) {
    setEditable(w, true, kSilver);
}
void Desabilita_MaskEdit(QWidget* w) {
    setEditable(w, false, kSilver);
}
void Habilita_Combo(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setEnabled(true);
    setEditable(w, true, kSilver);
}
void Desabilita_Combo(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setEnabled(false);
    setEditable(w, false, kSilver);
}
void Habilita_DBEdit(QWidget* w) {
    setEditable(w, true, kLight3D);
}
void Desabilita_DBEdit(QWidget* w) {
    setEditable(w, false, kLight3D);
}
