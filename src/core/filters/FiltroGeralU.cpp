/*
 * Lets the user build an SQL condition line by line in four steps: field, operator, value and the
 * E or OU that joins the next line. Applying a step opens the next one, and taking it back clears
 * the steps after it. Monta_SQL rebuilds the current line from the state of the buttons. The lines
 * live in two parallel lists, sql_ for the query and visivel_ for the reader, with linha_ as the
 * index of the current line and -1 for none. Filtrar accepts the dialog once the current line has
 * its value applied.
 */
#include "FiltroGeralU.h"

#include "Clock.h"
#include "DbDateEdit.h"
#include "GeralU.h"
#include "ListQueryRewriter.h"
#include "QuickFilter.h"
#include "RotinasU.h"
#include "UpperCaseInput.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* toggle(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("Aplicar"));
    b->setCheckable(true);
    return b;
}

// Frames one step of the form with its title above and its apply button at the right. Widgets made
// without a parent are adopted by the frame through its layout.
QWidget* step(QVBoxLayout* main, const QString& title, QToolButton* apply, const QList<QWidget*>& widgets) {
    auto* box = new QFrame;
    box->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 2, 4, 2);
    auto* strip = new QLabel(title);
    strip->setStyleSheet(QStringLiteral("font-weight: bold"));
    v->addWidget(strip);
    auto* h = new QHBoxLayout;
    for (QWidget* w : widgets)
        h->addWidget(w);
    h->addStretch(1);
    h->addWidget(apply);
    v->addLayout(h);
    main->addWidget(box);
    return box;
}

QRadioButton* radio(const QString& text, const char* name, QButtonGroup* group) {
    auto* r = new QRadioButton(text);
    r->setObjectName(name);
    group->addButton(r);
    return r;
}

// Changes the tick without emitting signals. The step handlers hang on clicked, which setChecked
// does not emit, so a caller that also wants the step carried out must call its handler.
void setChecked(QToolButton* b, bool on) {
    const QSignalBlocker quiet(b);
    b->setChecked(on);
}

// An exclusive group refuses to untick its checked button, so exclusivity is lifted for the moment
// and then put back as it was.
void clearRadios(const QList<QRadioButton*>& radios) {
    for (QRadioButton* r : radios) {
        QButtonGroup* g = r->group();
        const bool exclusive = g && g->exclusive();
        if (g) g->setExclusive(false);
        r->setChecked(false);
        if (g) g->setExclusive(exclusive);
    }
}

} // namespace

TFFiltroGeral::TFFiltroGeral() {
    setWindowTitle(QStringLiteral("Filtro Geral"));
    setKeyPreview(true);
    auto* main = new QVBoxLayout(this);

    cbCampo = new QComboBox;
    cbCampo->setObjectName("cbCampo");
    cbCampo->setMinimumWidth(220);
    // Hidden and in no layout, so it needs the dialog as its parent. Its entries must stand in the
    // same order as those of cbCampo, because cbCampoClick selects all three combos by one index.
    cbTabela = new QComboBox(this);
    cbTabela->setObjectName("cbTabela");
    cbTabela->hide();
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName("cbTipo");
    cbTipo->hide();
    lbTipoCampo = new QLabel;
    lbTipoCampo->setObjectName("lbTipoCampo");
    spAplicaCampo = toggle(this, "spAplicaCampo");
    step(main, QStringLiteral("Campo de Consulta:"), spAplicaCampo, {cbCampo, lbTipoCampo});

    // The captions are more than labels: Monta_SQL writes the caption into the SQL as the
    // operator, except for rbContem and rbNulo, which it translates by object name.
    auto* ops = new QButtonGroup(this);
    rbContem = radio("#", "rbContem", ops);
    rbIgual = radio("=", "rbIgual", ops);
    rbMaiorIgual = radio(">=", "rbMaiorIgual", ops);
    rbMenorIgual = radio("<=", "rbMenorIgual", ops);
    rbMaior = radio(">", "rbMaior", ops);
    rbMenor = radio("<", "rbMenor", ops);
    rbDiferente = radio("<>", "rbDiferente", ops);
    rbNulo = radio("nulo", "rbNulo", ops);
    spAplicaOper = toggle(this, "spAplicaOper");
    QList<QWidget*> opWidgets;
    for (QRadioButton* r : operadores())
        opWidgets << r;
    step(main, QStringLiteral("Operador de Campo:"), spAplicaOper, opWidgets);

    edValor = new QLineEdit;
    edValor->setObjectName("edValor");
    upperCaseWhileTyping(edValor);
    spAplicaValor = toggle(this, "spAplicaValor");
    step(main, QStringLiteral("Valor do Campo:"), spAplicaValor, {edValor});

    auto* logic = new QButtonGroup(this);
    rbE = radio("E", "rbE", logic);
    rbOU = radio("OU", "rbOU", logic);
    spAplicaLogico = toggle(this, "spAplicaLogico");
    step(main, QStringLiteral("Operador Lógico:"), spAplicaLogico, {rbE, rbOU});

    main->addWidget(new QLabel(QStringLiteral("Visualização:")));
    meVisualizacao = new QPlainTextEdit;
    meVisualizacao->setObjectName("meVisualizacao");
    meVisualizacao->setReadOnly(true);
    meVisualizacao->setFixedHeight(90);
    main->addWidget(meVisualizacao);
    meSQL = new QPlainTextEdit(this);
    meSQL->setObjectName("meSQL");
    meSQL->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    spOk = new QPushButton(QStringLiteral("Filtrar"));
    spOk->setObjectName("spOk");
    spApagaUltimaLinha = new QPushButton(QStringLiteral("Limpar Filtro"));
    spApagaUltimaLinha->setObjectName("spApagaUltimaLinha");
    spCancela = new QPushButton(QStringLiteral("&Fechar"));
    spCancela->setObjectName("spCancela");
    for (QPushButton* b : {spOk, spApagaUltimaLinha, spCancela}) {
        // Enter would otherwise press one of these buttons from another field; here it is meant to
        // apply the current step.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    // Wraps a member handler so that the click runs it through runGuarded.
    const auto guarded = [this](void (TFFiltroGeral::*h)()) {
        return [this, h] { runGuarded([this, h] { (this->*h)(); }); };
    };
    connect(cbCampo, &QComboBox::activated, this, guarded(&TFFiltroGeral::cbCampoClick));
    connect(spAplicaCampo, &QToolButton::clicked, this, guarded(&TFFiltroGeral::spAplicaCampoClick));
    connect(spAplicaOper, &QToolButton::clicked, this, guarded(&TFFiltroGeral::spAplicaOperClick));
    connect(spAplicaValor, &QToolButton::clicked, this, guarded(&TFFiltroGeral::spAplicaValorClick));
    connect(spAplicaLogico, &QToolButton::clicked, this, guarded(&TFFiltroGeral::spAplicaLogicoClick));
    connect(spOk, &QPushButton::clicked, this, guarded(&TFFiltroGeral::spOkClick));
    connect(spApagaUltimaLinha, &QPushButton::clicked, this,
            guarded(&TFFiltroGeral::spApagaUltimaLinhaClick));
    connect(spCancela, &QPushButton::clicked, this, [this] { spCancelaClick(); });
}

QList<QRadioButton*> TFFiltroGeral::operadores() const {
    return {rbContem, rbIgual, rbMaiorIgual, rbMenorIgual, rbMaior, rbMenor, rbDiferente, rbNulo};
}

QRadioButton* TFFiltroGeral::operadorEscolhido() const {
    for (QRadioButton* r : operadores())
        if (r->isChecked()) return r;
    return nullptr;
}

// Text that is empty or not a number gives 0, as toInt does.
int TFFiltroGeral::tipo() const {
    return cbTipo->currentText().toInt();
}

// Starts with all later steps closed, then applies the first field and a default operator, so that
// the user can type a value at once.
void TFFiltroGeral::FormShow() {
    lbTipoCampo->clear();
    linha_ = -1;
    for (QWidget* w : operadores())
        w->setEnabled(false);
    spAplicaOper->setEnabled(false);
    edValor->setEnabled(false);
    spAplicaValor->setEnabled(false);
    rbE->setEnabled(false);
    rbOU->setEnabled(false);
    spAplicaLogico->setEnabled(false);
    // Without fields there is nothing to apply, and the later steps stay disabled.
    if (cbCampo->count() == 0) return;
    cbCampo->setCurrentIndex(0);
    cbCampoClick();
    setChecked(spAplicaCampo, true);
    spAplicaCampoClick();
    (tipo() == ListQueryRewriter::Text ? rbContem : rbIgual)->setChecked(true);
    setChecked(spAplicaOper, true);
    spAplicaOperClick();
    edValor->setFocus();
}

// Brings the hidden combos to the chosen field and prepares the value box for its type. A type
// that is neither text nor whole number is treated as a date, just as in valor.
void TFFiltroGeral::cbCampoClick() {
    const int i = cbCampo->currentIndex();
    cbTipo->setCurrentIndex(i);
    cbTabela->setCurrentIndex(i);
    // The mask of an earlier date field must go first, or it would reject the default text of the
    // other types.
    edValor->setInputMask(QString());
    switch (tipo()) {
    case ListQueryRewriter::Text:
        lbTipoCampo->setText(QStringLiteral("Tipo: TEXTO"));
        edValor->setFixedWidth(355);
        edValor->setText("*");
        break;
    case ListQueryRewriter::WholeNumber:
        lbTipoCampo->setText(QStringLiteral("Tipo: NUMÉRICO"));
        edValor->setFixedWidth(110);
        edValor->setText("0");
        break;
    default:
        lbTipoCampo->setText(QStringLiteral("Tipo: DATA"));
        edValor->setFixedWidth(90);
        edValor->setInputMask(QStringLiteral("99/99/9999;_"));
        edValor->setText(os::Clock::today().toString("dd/MM/yyyy"));
        break;
    }
}

// Writes both versions of the current line together, so the lists stay in step. Does nothing while
// linha_ points at no line.
void TFFiltroGeral::setLinha(const QString& sql, const QString& visivel) {
    if (linha_ < 0 || linha_ >= sql_.size()) return;
    sql_[linha_] = sql;
    visivel_[linha_] = visivel;
    mostraLinhas();
}

void TFFiltroGeral::mostraLinhas() {
    meSQL->setPlainText(sql_.join('\n'));
    meVisualizacao->setPlainText(visivel_.join('\n'));
}

void TFFiltroGeral::liberaCampo() {
    setChecked(spAplicaCampo, false);
    spAplicaCampo->setEnabled(true);
    Habilita_Combo(cbCampo);
}

// Clears and disables the value and logic steps, and with comOperador the operator step too. It
// does not touch the stored lines, so a finished line survives it.
void TFFiltroGeral::limpaPassos(bool comOperador) {
    if (comOperador) {
        setChecked(spAplicaOper, false);
        clearRadios(operadores());
        for (QWidget* w : operadores())
            w->setEnabled(false);
        spAplicaOper->setEnabled(false);
    }
    setChecked(spAplicaValor, false);
    Habilita_MaskEdit(edValor);
    edValor->setEnabled(false);
    spAplicaValor->setEnabled(false);
    setChecked(spAplicaLogico, false);
    clearRadios({rbE, rbOU});
    rbE->setEnabled(false);
    rbOU->setEnabled(false);
    spAplicaLogico->setEnabled(false);
}

// Ticking opens a new line and writes its beginning; unticking removes that line and goes back to
// the one before.
void TFFiltroGeral::spAplicaCampoClick() {
    if (spAplicaCampo->isChecked()) {
        if (cbCampo->currentIndex() < 0) {
            setChecked(spAplicaCampo, false);
            db::Abort();
        }
        ++linha_;
        // Makes linha_ a valid index before Monta_SQL writes there. With one line stored and
        // linha_ going from 0 to 1, one empty entry is added to each list.
        while (sql_.size() <= linha_) {
            sql_.append(QString());
            visivel_.append(QString());
        }
        Desabilita_Combo(cbCampo);
        for (QWidget* w : operadores())
            w->setEnabled(true);
        spAplicaOper->setEnabled(true);
        Monta_SQL();
        (tipo() == ListQueryRewriter::Text ? rbContem : rbIgual)->setFocus();
    } else {
        if (linha_ >= 0 && linha_ < sql_.size()) {
            sql_.removeAt(linha_);
            visivel_.removeAt(linha_);
        }
        linha_ = std::max(-1, linha_ - 1);
        // Only the display is refreshed. Monta_SQL would blank the line before, which linha_ now
        // points at, because the field button is unticked.
        mostraLinhas();
        Habilita_Combo(cbCampo);
        limpaPassos(true);
    }
}

// Ticking locks the operators and opens the value; unticking opens the operators again with the
// choice kept, and drops the value and logic steps.
void TFFiltroGeral::spAplicaOperClick() {
    if (spAplicaOper->isChecked()) {
        if (!operadorEscolhido()) {
            setChecked(spAplicaOper, false);
            return;
        }
        for (QWidget* w : operadores())
            w->setEnabled(false);
        edValor->setEnabled(true);
        spAplicaValor->setEnabled(true);
        edValor->setFocus();
    } else {
        for (QWidget* w : operadores())
            w->setEnabled(true);
        limpaPassos(false);
        edValor->setEnabled(false);
    }
    Monta_SQL();
}

// Turns the typed text into an SQL literal and its readable form. Returns false after telling the
// user why the text was refused, and the caller must then not use the results.
bool TFFiltroGeral::valor(QString& sql, QString& visivel) const {
    const QString texto = edValor->text();
    // A null test takes no operand, so the text is not checked and the SQL part stays empty.
    if (rbNulo->isChecked()) {
        sql.clear();
        visivel = texto;
        return true;
    }
    if (ListQueryRewriter::hasControlCharacter(texto)) {
        Mensagem(QStringLiteral("O valor do campo contém caracteres inválidos!"), MessageKind::Alerta);
        return false;
    }
    if (const QString tooLong = ListQueryRewriter::tooLongMessage(texto); !tooLong.isEmpty()) {
        Mensagem(tooLong, MessageKind::Alerta);
        return false;
    }
    switch (tipo()) {
    case ListQueryRewriter::Text:
        // Quotes are doubled so that the literal does not end early: D'AVILA becomes 'D''AVILA'.
        sql = rbContem->isChecked() ? Monta_Like(texto) : "'" + QString(texto).replace('\'', "''") + "'";
        visivel = "'" + texto + "'";
        return true;
    case ListQueryRewriter::WholeNumber: {
        const std::optional<QString> n = QuickFilter::sqlNumber(texto);
        if (!n) {
            Mensagem("O valor \"" + texto + "\" não é um número válido!", MessageKind::Alerta);
            return false;
        }
        sql = *n;
        visivel = texto.trimmed();
        return true;
    }
    default: {
        const std::optional<QVariant> d = ui::DbDateEdit::dateFromText(texto);
        // A missing result and an invalid date are both refused, so toDate below has a real date
        // to format.
        if (!d || !d->isValid()) {
            Mensagem(QStringLiteral("Data inválida!"), MessageKind::Alerta);
            return false;
        }
        sql = "'" + Data_SQL(d->toDate()) + "'";
        visivel = "'" + d->toDate().toString("dd/MM/yyyy") + "'";
        return true;
    }
    }
}

void TFFiltroGeral::spAplicaValorClick() {
    if (spAplicaValor->isChecked()) {
        const QString texto = edValor->text();
        // A masked date box with nothing typed still returns its separators, as in "//", so these
        // count as empty. An empty value passes only with rbNulo.
        const bool vazio = texto.trimmed().isEmpty() || texto == "/  /" || texto == "//";
        QString s, v;
        if ((vazio && !rbNulo->isChecked()) || !valor(s, v)) {
            setChecked(spAplicaValor, false);
            return;
        }
        Desabilita_MaskEdit(edValor);
        rbE->setEnabled(true);
        rbOU->setEnabled(true);
        spAplicaLogico->setEnabled(true);
        rbE->setFocus();
    } else {
        Habilita_MaskEdit(edValor);
        setChecked(spAplicaLogico, false);
        clearRadios({rbE, rbOU});
        rbE->setEnabled(false);
        rbOU->setEnabled(false);
        spAplicaLogico->setEnabled(false);
    }
    Monta_SQL();
}

// Finishes the current line and frees the field step for the next one. linha_ stays on the
// finished line until spAplicaCampoClick moves it on.
void TFFiltroGeral::spAplicaLogicoClick() {
    if (!rbE->isChecked() && !rbOU->isChecked()) {
        setChecked(spAplicaLogico, false);
        return;
    }
    setChecked(spAplicaLogico, true);
    // Must come before liberaCampo, which unticks the field button; Monta_SQL would then blank the
    // line just finished.
    Monta_SQL();
    liberaCampo();
    limpaPassos(true);
    cbCampo->setFocus();
}

// Builds the line anew from the ticked steps, so calling it again adds nothing twice. Column
// C.NOME shown as Nome, with =, ANA and E, gives (C.NOME = 'ANA') AND for the query and Nome =
// 'ANA' E for the reader.
void TFFiltroGeral::Monta_SQL() {
    if (!spAplicaCampo->isChecked()) {
        setLinha(QString(), QString());
        return;
    }
    QString sql = "(" + cbTabela->currentText();
    QString visivel = cbCampo->currentText();
    QRadioButton* op = operadorEscolhido();
    if (spAplicaOper->isChecked() && op) {
        static const QHash<QString, QPair<QString, QString>> signs = {{"rbContem", {"like", "CONTÉM"}},
                                                                      {"rbNulo", {"is null", "NULO"}}};
        const auto it = signs.constFind(op->objectName());
        sql += " " + (it == signs.constEnd() ? op->text() : it->first);
        visivel += " " + (it == signs.constEnd() ? op->text() : it->second);
    }
    if (spAplicaValor->isChecked()) {
        QString s, v;
        // The closing parenthesis comes with the value, so the line stays open, as in (C.NOME =,
        // until one is applied. With rbNulo the empty value gives (C.NOME is null ).
        if (valor(s, v)) {
            sql += " " + s + ")";
            visivel += " " + v;
        }
    }
    if (spAplicaLogico->isChecked()) {
        sql += rbE->isChecked() ? " AND" : " OR";
        visivel += rbE->isChecked() ? " E" : " OU";
    }
    setLinha(sql, visivel);
}

void TFFiltroGeral::spOkClick() {
    // Joining with E or OU clears the value step, so a filter that ends in a dangling AND or OR is
    // turned down here.
    if (!spAplicaValor->isChecked()) {
        Mensagem(QStringLiteral("Filtro não definido!"), MessageKind::Informacao);
        return;
    }
    accept();
}

void TFFiltroGeral::spApagaUltimaLinhaClick() {
    if (linha_ >= 0 && linha_ < sql_.size()) {
        sql_.removeAt(linha_);
        visivel_.removeAt(linha_);
    }
    linha_ = std::max(-1, linha_ - 1);
    mostraLinhas();
    liberaCampo();
    limpaPassos(true);
    if (Estado) Estado->Texto_Filtro_Geral.clear();
}

void TFFiltroGeral::spCancelaClick() {
    reject();
}

// Steers the steps from the keyboard: Enter applies the step that has the focus, and $ takes back
// the one before it. Returning true keeps the key from the control.
bool TFFiltroGeral::FormKeyPreview(QKeyEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        CloseForm();
        return true;
    }
    QWidget* t = KeyTarget();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool isOperador = operadores().contains(qobject_cast<QRadioButton*>(t));
    const bool isLogico = t == rbE || t == rbOU;
    // Clicks only when the state has to change, since a click toggles: a second Enter on an
    // applied step does not undo it.
    const auto press = [](QToolButton* b, bool on) {
        if (b->isEnabled() && b->isChecked() != on) b->click();
    };
    if (t == cbCampo) {
        if (enter && cbCampo->currentIndex() >= 0) {
            press(spAplicaCampo, true);
            return true;
        }
        if (e->text() == ".") {
            runGuarded([this] { spApagaUltimaLinhaClick(); });
            return true;
        }
    }
    if (enter && (isOperador || isLogico || t == edValor)) {
        if (isOperador) {
            qobject_cast<QRadioButton*>(t)->setChecked(true);
            press(spAplicaOper, true);
        } else if (isLogico) {
            qobject_cast<QRadioButton*>(t)->setChecked(true);
            press(spAplicaLogico, true);
        } else {
            press(spAplicaValor, true);
        }
        return true;
    }
    if (e->text() == "$" && (isOperador || isLogico || t == edValor)) {
        // Undoes the step before.
        press(isOperador ? spAplicaCampo : isLogico ? spAplicaValor : spAplicaOper, false);
        return true;
    }
    // Keys that produce text are swallowed in the preview, while keys without text, such as the
    // arrows, still reach it for scrolling.
    if (t == meVisualizacao) return !e->text().isEmpty();
    return false;
}
