/*
 * Editor window for one appointment, built entirely in code on top of TFCadModelo. Most inputs are
 * bound to fields of qryTabela, but the start and end are plain date, hour and minute inputs that
 * the data set knows nothing about. Mostra_Registro copies those two moments from the record to
 * the screen, and qryTabelaBeforePost checks them and writes them back, working out the alarm on
 * the way. The flag horariosEditados_ links the two: it is set when such an input gains focus,
 * cleared when a record is shown, and makes saving or closing post the record.
 */
#include "CadAgendaU.h"

#include "AgendaU.h"
#include "CaixasLeitura.h"
#include "Clock.h"
#include "ContatoInputsU.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "EditorRequest.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpAgendaU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The join only fetches the name of the user who owns the appointment. It is an outer join so that
// a record whose user no longer exists still opens.
const char* const kSelect =
    "select A.TIPO, A.COD_AGENDA, A.ASSUNTO, A.LOCAL, A.DESCRICAO, A.DETALHES_REALIZADO, A.DT_CADASTRO, "
    "A.DT_INICIO, A.DT_FIM, A.ALARME, A.ALARME_TEMPOANTES, A.DT_ALARME, A.REALIZADO, A.CH_COD_CLIENTE, "
    "A.CH_COD_USUARIO, A.ORIGEM, A.CHORIGEM, A.COD_MOVIMENTO, A.TEMPO_AVISO, U.NOME\n"
    "from TBL_AGENDA A\nleft outer join TBL_USUARIO U on (U.CODIGO = A.CH_COD_USUARIO)\n"
    "where A.COD_AGENDA = :cod";

const char* const kContato =
    "select NOME, FONE1, FONE2, FONE3, ENDERECO, BAIRRO, CIDADE, ESTADO from TBL_CLIENTE where CODIGO = :COD";

const QStringList kTipos{"Compromisso", "Lembrete", "Ligação",  "Memorando",
                         "Recebimento", "Reunião",  "Pagamento"};

const QString kNumerico = QStringLiteral("Campo do tipo numérico!");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
// Longest subject in characters; qryTabelaBeforePost cuts longer text to this length without a
// message.
constexpr int kAssuntoMax = 300;

// Zero-padded so the choices match the "hh" and "mm" texts used to fill the inputs: 24 gives "00"
// to "23", 60 gives "00" to "59".
QStringList twoDigits(int count) {
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString("%1").arg(i, 2, 10, QChar('0'));
    return l;
}

// An editable list of numbers. NoInsert keeps typed text out of the choices, and the line edit
// exists only after setEditable, so its length limit has to come later. Typing is limited to two
// characters, but the range is checked only in momentoDigitado.
QComboBox* timeCombo(QWidget* parent, int count, const QString& name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(twoDigits(count));
    c->setMaxVisibleItems(count);
    c->lineEdit()->setMaxLength(2);
    // Adding items selects the first one, which would show "00" as if midnight had been chosen;
    // blank means not chosen yet.
    c->setEditText(QString());
    c->setMinimumContentsLength(2);
    return c;
}

QLineEdit* dateInput(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask("99/99/9999;_");
    e->setMaximumWidth(90);
    return e;
}

// With the input mask, text() of an untouched input still returns the slashes, so isEmpty would
// never be true. A single digit makes the date count as started.
bool emptyDate(const QLineEdit* e) {
    return !e->text().contains(QRegularExpression("\\d"));
}

// A number typed into an hour or minute input; -1 when it is empty or no number.
int typedNumber(const QComboBox* c) {
    // The flag separates a typed zero from a failed conversion, which also returns 0: "00" gives
    // 0, while a blank gives -1 and is refused by the range checks in momentoDigitado.
    bool ok = false;
    const int n = c->currentText().trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Places the widgets side by side and takes them over as children, whatever parent they had
// before. The stretch at the end keeps them to the left at their own width.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets) {
        x->setParent(w);
        l->addWidget(x);
    }
    l->addStretch(1);
    return w;
}

QLineEdit* readOnlyEdit(const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Upper-cases what is typed into a plain input, keeping the cursor.
void upperCaseTyping(QLineEdit* e) {
    // textEdited fires for the user's typing but not for setText, so replacing the text here does
    // not call the handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int pos = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(pos);
    });
}

QToolButton* sectionButton(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    // Without focus of its own, the button leaves the cursor in the input being edited when it is
    // clicked.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Created once and shared by every instance. Agenda_Origem reads the screen number from it too, so
// reminders added from documents are declared under the same screen as those edited here.
const EditorSpec& TFCadAgenda::Spec() {
    static const EditorSpec spec{
        "Agendamento de Compromisso", 112, kSelect, "TBL_AGENDA", "COD_AGENDA", "GEN_COD_AGENDA"};
    return spec;
}

// Builds the sections from top to bottom in the order they appear, then sets field rules, event
// filters and data set handlers. Bound inputs exchange their values with qryTabela directly; the
// ones made by dateInput and timeCombo depend on the handlers installed at the end.
TFCadAgenda::TFCadAgenda() {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    // Kind, times, alarm and done state.
    auto* topo = new QWidget(Panel2);
    FieldGrid grid(topo, &qryTabela);
    cbTipo = grid.field<ui::DbComboBox>("Tipo de Lembrete", "TIPO");
    cbTipo->setChoices(kTipos);
    // Date, hour, minute and the saved moment in red.
    auto moment = [&](const QString& label, const QString& name, QLineEdit*& data, QComboBox*& hora,
                      QComboBox*& minuto, QLabel*& salvo) {
        data = dateInput(topo, "edData" + name);
        hora = timeCombo(topo, 24, "cbHora" + name);
        minuto = timeCombo(topo, 60, "cbMinuto" + name);
        salvo = new QLabel(topo);
        salvo->setObjectName("lb" + name);
        salvo->setStyleSheet("color: red;");
        grid.add(label, row(topo, {data, hora, new QLabel(":"), minuto, salvo}));
    };
    moment("Começa", "Inicio", edDataInicio, cbHoraInicio, cbMinutoInicio, lbInicio);
    moment("Termina", "Fim", edDataFim, cbHoraFim, cbMinutoFim, lbFim);
    cbTempoAntes = grid.field<ui::DbComboBox>("Alerta", "ALARME_TEMPOANTES");
    // Text outside the list can be typed as well; qryTabelaBeforePost then finds no lead time for
    // it and keeps the alarm moment already in the record.
    cbTempoAntes->setEditable(true);
    cbTempoAntes->setChoices(Tempos_Antes());
    cbTempoAntes->setMaxVisibleItems(19);
    rgRealizado = new ui::DbRadioGroup("Compromisso Realizado", {"Sim", "Não"}, {"S", "N"}, 2);
    rgRealizado->setObjectName("rgRealizado");
    rgRealizado->bind(&qryTabela, "REALIZADO");
    rgAlarme = new ui::DbRadioGroup("Alarme", {"Sim", "Não"}, {"S", "N"}, 2);
    rgAlarme->setObjectName("rgAlarme");
    rgAlarme->bind(&qryTabela, "ALARME");
    pnRealizado = new QLabel;
    pnRealizado->setObjectName("pnRealizado");
    pnRealizado->setAlignment(Qt::AlignCenter);
    pnRealizado->setAutoFillBackground(true);
    pnRealizado->setMinimumWidth(180);
    grid.add("", row(topo, {rgRealizado, rgAlarme, pnRealizado}));
    // NOME comes from the joined user table, not from TBL_AGENDA, so it is for display only.
    edUsuario = grid.field("Usuário (Cadastro)", "NOME");
    caixasSoLeitura({edUsuario});
    // The sections follow one another without margins of their own above and below, so that both
    // memos show whole at the window's opening size.
    topo->layout()->setContentsMargins(8, 4, 8, 0);
    body->addWidget(topo);

    // Subject and place.
    pnAssunto = new QWidget(Panel2);
    pnAssunto->setObjectName("pnAssunto");
    FieldGrid ga(pnAssunto, &qryTabela);
    edAssunto = ga.field("Assunto", "ASSUNTO");
    edLocal = ga.field("Local", "LOCAL");
    for (ui::DbEdit* e : {edAssunto, edLocal})
        e->setCharCase(ui::DbEdit::CharCase::Upper);
    pnAssunto->layout()->setContentsMargins(8, 0, 8, 0);
    body->addWidget(pnAssunto);

    // Contact.
    pnContato = new QWidget(Panel2);
    pnContato->setObjectName("pnContato");
    FieldGrid gc(pnContato, &qryTabela);
    lkCliente = gc.add("Nome", new TLookupField(pnContato));
    lkCliente->setObjectName("lkCliente");
    lkCliente->bind(&qryTabela, "CH_COD_CLIENTE");
    setUpContactLookup(lkCliente, "Contato");
    upperCaseTyping(lkCliente->edLookup);
    edFones = gc.add("Telefones", readOnlyEdit("edFones"));
    edEndereco = gc.add("Endereço", readOnlyEdit("edEndereco"));
    edBairro = gc.add("Setor/Bairro", readOnlyEdit("edBairro"));
    edCidade = gc.add("Cidade", readOnlyEdit("edCidade"), false);
    edUF = gc.add("UF", readOnlyEdit("edUF"), true);
    edUF->setMaximumWidth(40);
    // The phones and address are not part of the appointment; they are read again each time the
    // lookup reports a new contact key.
    connect(lkCliente, &TLookupField::chaveAlterada, this, [this] { runGuarded([this] { Le_Contato(); }); });
    pnContato->layout()->setContentsMargins(8, 0, 8, 0);
    body->addWidget(pnContato);

    // The two memo sections with their plus and minus buttons.
    auto memoSection = [this, body](const QString& caption, const QString& fieldName, ui::DbMemo*& memo,
                                    QToolButton*& mais, QToolButton*& menos, const QString& name) {
        auto* secao = new QWidget(Panel2);
        secao->setObjectName(name);
        auto* l = new QVBoxLayout(secao);
        l->setContentsMargins(0, 0, 0, 0);
        auto* titulo = new QLabel(caption, secao);
        mais = sectionButton(secao, "+", name + "Mais");
        menos = sectionButton(secao, "-", name + "Menos");
        l->addWidget(row(secao, {titulo, mais, menos}));
        memo = new ui::DbMemo(secao);
        memo->setObjectName(fieldName);
        memo->bind(&qryTabela, fieldName);
        // at least three lines of text
        memo->setMinimumHeight(3 * memo->fontMetrics().lineSpacing() + 2 * memo->frameWidth() +
                               2 * static_cast<int>(memo->document()->documentMargin()));
        field(fieldName).DisplayLabel = caption;
        l->addWidget(memo, 1);
        body->addWidget(secao);
        // Plus gives the window to its own section; minus in either section brings the normal
        // arrangement back.
        connect(mais, &QToolButton::clicked, this, [this, secao] { Expande_Detalhe(secao); });
        connect(menos, &QToolButton::clicked, this, [this] { Expande_Detalhe(nullptr); });
        return secao;
    };
    pnDescricao = memoSection("Detalhes Assunto", "DESCRICAO", mmDescricao, sbMaisDescricao, sbMenosDescricao,
                              "pnDescricao");
    pnDetRealizado = memoSection("Detalhes Compromisso Realizado", "DETALHES_REALIZADO", mmRealizado,
                                 sbMaisRealizado, sbMenosRealizado, "pnDetRealizado");
    // Sets the initial heights and stretch factors. It touches the subject, contact and both memo
    // sections, so it can run only once all of them exist.
    Expande_Detalhe(nullptr);

    // Origin strip.
    pnOrigem = new QFrame(Panel2);
    pnOrigem->setObjectName("pnOrigem");
    lbOrigem = new QLabel(pnOrigem);
    lbOrigem->setObjectName("lbOrigem");
    sbVisualiza = sectionButton(pnOrigem, "Visualiza", "sbVisualiza");
    auto* lo = new QHBoxLayout(pnOrigem);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->addWidget(lbOrigem, 1);
    lo->addWidget(sbVisualiza);
    sbVisualiza->hide();
    connect(sbVisualiza, &QToolButton::clicked, this, [this] { runGuarded([this] { sbVisualizaClick(); }); });
    body->addWidget(pnOrigem);

    spImprimir = new QToolButton(PanelBtn2);
    spImprimir->setObjectName("spImprimir");
    spImprimir->setText("Imprimir");
    spImprimir->setToolTip("Imprimir (Ctrl+P)");
    spImprimir->setFocusPolicy(Qt::NoFocus);
    if (PanelBtn2->layout()) PanelBtn2->layout()->addWidget(spImprimir);
    connect(spImprimir, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimirClick(); }); });

    field("TIPO").Required = true;
    field("TIPO").DisplayLabel = "Tipo de Lembrete";
    // The start has no bound input, so this field is filled by code: qryTabelaAfterInsert puts in
    // the current time, and qryTabelaBeforePost replaces it with what was typed.
    field("DT_INICIO").Required = true;
    field("DT_INICIO").DisplayLabel = "Começa";
    field("ASSUNTO").Required = true;
    field("ASSUNTO").DisplayLabel = "Assunto";

    for (QWidget* w : {static_cast<QWidget*>(edDataInicio), static_cast<QWidget*>(edDataFim)})
        w->installEventFilter(this);
    // Both the combo and its inner line edit are watched, because either can be the object that
    // receives the focus event; isTimeInput accepts both for the same reason.
    for (QComboBox* c : {cbHoraInicio, cbMinutoInicio, cbHoraFim, cbMinutoFim}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    // Opening, moving to another record and cancelling all change what the plain inputs must show.
    // Without these handlers, a cancelled edit would leave the discarded date and time on screen.
    qryTabela.AfterOpen = [this](db::Query&) { runGuarded([this] { Mostra_Registro(); }); };
    qryTabela.AfterScroll = [this](db::Query&) { runGuarded([this] { Mostra_Registro(); }); };
    qryTabela.AfterCancel = [this](db::Query&) { runGuarded([this] { Mostra_Registro(); }); };
}

// ---- showing ----

void TFCadAgenda::FormShow() {
    // A neutral starting state, set before the base runs so that it cannot overwrite what a record
    // shown during that call puts here.
    sbVisualiza->hide();
    pnRealizado->setText("Compromisso Pendente");
    pnRealizado->setStyleSheet("background: red; color: white;");
    TFCadModelo::FormShow();
    // The button for a new contact works only if the contact editor's class is registered.
    lkCliente->sbNovo->setEnabled(FormRegistry::has(lkCliente->ClasseEditor));
    cbTipo->setFocus();
}

void TFCadAgenda::openRecord() {
    // The base goes first because the state tested below is the result of its work. Existing
    // records need nothing more here, as Mostra_Registro fills their inputs.
    TFCadModelo::openRecord();
    // The base empties the plain inputs of a new record after inserting it.
    if (qryTabela.State() == db::DataSetState::Insert) preencheInicio();
}

// Brings the unbound parts of the window in line with the current record: start, end, contact data
// and state. A record being inserted skips the copying, since qryTabelaAfterInsert and
// acIncluirExecute fill its inputs themselves.
void TFCadAgenda::Mostra_Registro() {
    // From here on the screen repeats the record, so there are no typed times left to save.
    horariosEditados_ = false;
    if (!qryTabela.Active()) return;
    if (qryTabela.State() != db::DataSetState::Insert) {
        auto mostra = [](const QVariant& valor, QLineEdit* data, QComboBox* hora, QComboBox* minuto,
                         QLabel* rotulo) {
            // Covers an end stored as Dia_Zero as well as NULL; both appear as blank inputs.
            if (Sem_Data(valor)) {
                data->clear();
                hora->setEditText(QString());
                minuto->setEditText(QString());
                rotulo->clear();
                return;
            }
            const QDateTime m = valor.toDateTime();
            // A start of 05/03/2024 14:07 shows as "05/03/2024", "14" and "07", and in the red
            // label as "05/03/2024 14:07".
            data->setText(m.date().toString(kFormatoData));
            // A moment at midnight leaves the hour and minute to be chosen.
            const bool meiaNoite = m.time() == QTime(0, 0);
            // The red label still shows 00:00 in that case. While the hour is blank,
            // momentoDigitado refuses to post, so midnight has to be entered as "00".
            hora->setEditText(meiaNoite ? QString() : m.toString("hh"));
            minuto->setEditText(meiaNoite ? QString() : m.toString("mm"));
            rotulo->setText(m.toString(kFormatoData + " hh:mm"));
        };
        mostra(field("DT_INICIO").Value(), edDataInicio, cbHoraInicio, cbMinutoInicio, lbInicio);
        mostra(field("DT_FIM").Value(), edDataFim, cbHoraFim, cbMinutoFim, lbFim);
        Le_Contato();
    }
    mostraEstado();
}

// Shows whether the appointment is done and where it came from. A REALIZADO value other than S, N
// or empty leaves the panel as it was.
void TFCadAgenda::mostraEstado() {
    const QString realizado = field("REALIZADO").AsString();
    if (realizado == "S") {
        pnRealizado->setText("Compromisso Realizado");
        pnRealizado->setStyleSheet("background: green; color: white;");
    } else if (realizado == "N" || realizado.isEmpty()) {
        pnRealizado->setText("Compromisso Pendente");
        pnRealizado->setStyleSheet("background: red; color: white;");
    }
    // Without a key there is no saved appointment to describe, so the origin strip is left
    // untouched.
    if (keyText().isEmpty() || keyText() == "0") return;
    bool visualiza = false;
    lbOrigem->setText(Texto_Origem(field("ORIGEM").Value(), field("CHORIGEM").Value(), &visualiza));
    // Two conditions must hold: the origin has a document key, and its editor is registered. Code
    // 2 with key 57 shows the button only if TFCadOS is in the registry.
    sbVisualiza->setVisible(visualiza && FormRegistry::has(Classe_Origem(field("ORIGEM").AsInteger())));
}

// Copies the start from the record, so DT_INICIO must be set before the call. Unlike
// Mostra_Registro it writes midnight as "00" and "00", because a new record's start is a real
// current time.
void TFCadAgenda::preencheInicio() {
    const QDateTime inicio = field("DT_INICIO").AsDateTime();
    edDataInicio->setText(inicio.date().toString(kFormatoData));
    cbHoraInicio->setEditText(inicio.toString("hh"));
    cbMinutoInicio->setEditText(inicio.toString("mm"));
}

// The texts start empty and are written to the inputs whatever happens, so an appointment without
// a contact, or with one that is not found, clears the previous contact's data.
void TFCadAgenda::Le_Contato() {
    QString nome, fones, endereco, bairro, cidade, uf;
    const QVariant codigo = field("CH_COD_CLIENTE").Value();
    if (!codigo.isNull() && codigo.isValid()) {
        // Reads through the window's own transaction, so it sees the same data as the appointment.
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL(kContato);
        q.ParamByName("COD").setValue(codigo);
        q.Open();
        if (!q.IsEmpty()) {
            nome = q.FieldByName("NOME").AsString();
            QStringList f;
            // The three numbers keep their places, so an empty one still leaves its separators.
            for (const char* c : {"FONE1", "FONE2", "FONE3"})
                f << q.FieldByName(c).AsString();
            fones = f.join(" / ");
            endereco = q.FieldByName("ENDERECO").AsString();
            bairro = q.FieldByName("BAIRRO").AsString();
            cidade = q.FieldByName("CIDADE").AsString();
            uf = q.FieldByName("ESTADO").AsString();
        }
        q.Close();
    }
    edFones->setText(fones);
    edEndereco->setText(endereco);
    edBairro->setText(bairro);
    edCidade->setText(cidade);
    edUF->setText(uf);
}

// Null restores the normal arrangement; otherwise only the given memo section stays visible among
// the subject, contact and memo sections. The cast relies on the constructor having given Panel2 a
// QVBoxLayout.
void TFCadAgenda::Expande_Detalhe(QWidget* secao) {
    auto* body = static_cast<QVBoxLayout*>(Panel2->layout());
    const bool padrao = secao == nullptr;
    pnAssunto->setVisible(padrao);
    pnContato->setVisible(padrao);
    pnDescricao->setVisible(padrao || secao == pnDescricao);
    pnDetRealizado->setVisible(padrao || secao == pnDetRealizado);
    // In the normal arrangement the first memo is capped and gets no stretch, so spare height goes
    // to the second. When expanded, the cap has to go or the memo could not fill the window.
    mmDescricao->setMaximumHeight(padrao ? 121 : QWIDGETSIZE_MAX);
    body->setStretchFactor(pnDescricao, padrao ? 0 : 1);
    body->setStretchFactor(pnDetRealizado, 1);
}

// ---- new record, saving ----

void TFCadAgenda::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    const QDateTime agora = os::Clock::now();
    field("ALARME").setValue("S");
    field("TIPO").setValue("Memorando");
    field("CH_COD_USUARIO").setValue(Cod_Usuario);
    field("DT_CADASTRO").setValue(agora);
    field("DT_INICIO").setValue(agora);
    field("REALIZADO").setValue("N");
    lbInicio->clear();
    lbFim->clear();
    preencheInicio();
    mostraEstado();
}

void TFCadAgenda::acIncluirExecute() {
    TFCadModelo::acIncluirExecute();
    // The base may return without a new record; the inputs then still belong to the record on
    // screen and must not be cleared.
    if (qryTabela.State() != db::DataSetState::Insert) return;
    preencheInicio();
    // A new appointment has no end until one is typed.
    edDataFim->clear();
    cbHoraFim->setEditText(QString());
    cbMinutoFim->setEditText(QString());
    lbOrigem->clear();
    sbVisualiza->hide();
    cbTipo->setFocus();
}

// Turns three inputs into one moment, or stops the save. Each failed check shows a message, puts
// the focus on the input at fault and calls db::Abort; the code after each check relies on that
// call not returning. "7" and "5" with 05/03/2024 give 05/03/2024 07:05.
QDateTime TFCadAgenda::momentoDigitado(QLineEdit* data, QComboBox* hora, QComboBox* minuto,
                                       const QString& campo) {
    const int h = typedNumber(hora);
    const int m = typedNumber(minuto);
    // A blank or non-numeric hour arrives as -1 and fails the same test as 24.
    if (h < 0 || h > 23) {
        Mensagem("A hora do campo \"" + campo + "\" deve se encontrar entre 0 e 23 horas",
                 MessageKind::Alerta);
        hora->setFocus();
        db::Abort();
    }
    if (m < 0 || m > 59) {
        Mensagem("O minuto do campo \"" + campo + "\" deve se encontrar entre 0 e 59 minutos",
                 MessageKind::Alerta);
        minuto->setFocus();
        db::Abort();
    }
    if (emptyDate(data)) {
        Mensagem("Selecione a data do campo \"" + campo + "\"", MessageKind::Informacao);
        data->setFocus();
        db::Abort();
    }
    // Reached with at least one digit typed, so this catches half-filled dates and days that do
    // not exist, such as 31/02/2024.
    const QDate d = QDate::fromString(data->text(), kFormatoData);
    if (!d.isValid()) {
        Mensagem("Data inválida!", MessageKind::Alerta);
        data->setFocus();
        db::Abort();
    }
    return QDateTime(d, QTime(h, m));
}

// Last step before the record is written, and the only place where the typed start and end reach
// their fields. The start is settled first because the alarm is worked out from it. A failed check
// aborts the post and leaves the user's input on screen.
void TFCadAgenda::qryTabelaBeforePost() {
    if (field("ASSUNTO").AsString().size() > kAssuntoMax)
        field("ASSUNTO").setValue(field("ASSUNTO").AsString().left(kAssuntoMax));
    TFCadModelo::qryTabelaBeforePost();

    const QDateTime inicio =
        momentoDigitado(edDataInicio, cbHoraInicio, cbMinutoInicio, "Data e hora Inicial");
    field("DT_INICIO").setValue(inicio);

    // Only three blank inputs mean "no end". As soon as one of them is filled, the end must be
    // complete and valid, so an hour without a date is refused.
    if (emptyDate(edDataFim) && cbHoraFim->currentText().trimmed().isEmpty() &&
        cbMinutoFim->currentText().trimmed().isEmpty())
        field("DT_FIM").setValue(Dia_Zero());
    else
        field("DT_FIM").setValue(momentoDigitado(edDataFim, cbHoraFim, cbMinutoFim, "Data e hora Final"));

    // The alarm follows the lead time: a start at 10:00 with "15 minutos antes" gives 09:45. An
    // empty text clears the alarm, and a text that is not in the list leaves the stored alarm
    // alone.
    const QString tempo = field("ALARME_TEMPOANTES").AsString();
    if (tempo.isEmpty())
        field("DT_ALARME").Clear();
    else if (const std::optional<QDateTime> alarme = Momento_Alarme(tempo, inicio))
        field("DT_ALARME").setValue(*alarme);
    // Every appointment ends up with an alarm moment: without a lead time, it is the start itself.
    if (Sem_Data(field("DT_ALARME").Value())) field("DT_ALARME").setValue(inicio);
    // A lead time from the list cannot put the alarm after the start. This catches an older alarm
    // kept under an unlisted text, such as 15:00 when the start has been moved to 14:00.
    if (inicio < field("DT_ALARME").AsDateTime()) {
        Mensagem("A data e hora do alarme não pode ser maior que a do compromisso!", MessageKind::Informacao);
        db::Abort();
    }
}

// Reads the saved record again by its key, which refreshes the joined user name and, through
// AfterOpen, the plain inputs and horariosEditados_.
void TFCadAgenda::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // Copied before Close, since the field has no current record to read from afterwards.
    const QVariant chave = keyField().Value();
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(chave);
    qryTabela.Open();
}

// Does nothing unless a date or time input has had the focus during this edit. Focus alone is
// enough; the text need not have changed.
void TFCadAgenda::postaHorarios() {
    // Times typed into the unbound inputs are saved even when no bound field changed.
    if (!isEditing() || !horariosEditados_) return;
    commitRetaining();
    // Runs qryTabelaBeforePost, which reads the typed times. If that aborts, the next line is not
    // reached and the record is not marked as changed.
    qryTabela.Post();
    Registro_Alterado = 1;
}

void TFCadAgenda::acSalvarExecute() {
    // Must come before the base's save, so that the typed times go through their checks first; an
    // abort there keeps the base from going on.
    postaHorarios();
    TFCadModelo::acSalvarExecute();
}

void TFCadAgenda::acFecharExecute() {
    // Closing also saves pending times. If they are refused, the base's close is not reached and
    // the user can correct them.
    postaHorarios();
    TFCadModelo::acFecharExecute();
}

// ---- other buttons ----

void TFCadAgenda::sbVisualizaClick() {
    // The class is looked up from the record again and not taken from the button's visibility, so
    // a call without a usable origin simply returns.
    const QString classe = Classe_Origem(field("ORIGEM").AsInteger());
    if (classe.isEmpty() || !FormRegistry::has(classe)) return;
    EditorRequest request;
    request.key = field("CHORIGEM").Value();
    request.showNavigation = false;
    // The document is opened for itself alone: no navigation, and the buttons for adding and
    // deleting are hidden if the editor has them.
    request.prepare = [](TForm* editor) {
        for (const char* botao : {"spIncluir", "spExcluir"})
            if (auto* w = editor->findChild<QWidget*>(botao)) w->hide();
    };
    request.open(classe, this);
}

void TFCadAgenda::spImprimirClick() {
    auto* imp = new TFImpAgenda;
    // The print window gets only the key; an empty key text becomes 0.
    imp->Cod_Agenda = keyText().toInt();
    Abre_Form(imp, 3);
}

// ---- keys ----

bool TFCadAgenda::isTimeInput(const QWidget* w) const {
    for (QComboBox* c : {cbHoraInicio, cbMinutoInicio, cbHoraFim, cbMinutoFim})
        if (w == c || w == c->lineEdit()) return true;
    return false;
}

bool TFCadAgenda::FormKeyDown(QKeyEvent* e) {
    // Returning true here ends the handling, so the base does not see Ctrl+P.
    if (e->key() == Qt::Key_P && e->modifiers() == Qt::ControlModifier) {
        spImprimirClick();
        return true;
    }
    return TFCadModelo::FormKeyDown(e);
}

bool TFCadAgenda::FormKeyPress(QKeyEvent* e) {
    // No upper-casing and no refused characters here: only the edit starts.
    if (isTimeInput(keyTarget()) && isTypedCharacter(e) && !e->text().at(0).isDigit()) {
        Mensagem(kNumerico, MessageKind::Alerta);
        return true;
    }
    // Deleting, cutting and pasting change the text just as typing does, so they also have to
    // start an edit. When beginEditOnTyping returns false, the key is reported as handled and does
    // not reach the input.
    if (isTypedCharacter(e) || e->matches(QKeySequence::Paste) || e->key() == Qt::Key_Backspace ||
        e->key() == Qt::Key_Delete || e->matches(QKeySequence::Cut))
        return !beginEditOnTyping(e);
    return false;
}

// Entering a date or time input puts the record in edit mode, because the data set cannot notice
// changes in unbound inputs. The event then goes on to the base, so focus behaves as usual.
bool TFCadAgenda::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w == edDataInicio || w == edDataFim || isTimeInput(w)) {
            runGuarded([this] {
                if (!qryTabela.Active()) return;
                startEditing();
                // Set after startEditing, so an exception raised there leaves the flag as it was.
                horariosEditados_ = true;
            });
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
