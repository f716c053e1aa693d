/*
 * Builds one row of widgets per field out of three hidden combo boxes used as parallel lists,
 * turns the rows into one SQL condition and carries the entries over to the next opening through
 * Memoria. The combo boxes and Memoria have to be filled in before the form is first shown,
 * because the rows are created and restored at that moment. On "Filtrar" the rows pass through
 * QuickFilter::build, and the result goes to the hidden inputs, to the list state if there is one,
 * and to the memory. The object names of the row widgets are the memory's keys, so saving and
 * restoring depend on them.
 */
#include "FiltroRapidoU.h"

#include "GeralU.h"
#include "ListQueryRewriter.h"
#include "RotinasU.h"
#include "UpperCaseInput.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Pixel geometry of the rows: row n starts at kTopo + n * kPasso, so row 2 starts at 30 + 44 = 74.
// kAltura is one less than kPasso, which leaves a gap of one pixel between rows.
constexpr int kTopo = 30;
constexpr int kPasso = 22;
constexpr int kAltura = 21;

} // namespace

TFFiltroRapido::TFFiltroRapido() {
    setWindowTitle(QStringLiteral("Filtro Rápido"));
    setObjectName(QStringLiteral("FFiltroRapido"));
    cbCampo = new QComboBox(this);
    cbCampo->setObjectName("cbCampo");
    cbTabela = new QComboBox(this);
    cbTabela->setObjectName("cbTabela");
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName("cbTipo");
    // Position n in each of the three boxes describes the same field, so they must be filled in
    // step.
    for (QComboBox* c : {cbCampo, cbTabela, cbTipo})
        c->hide();

    int x = 8;
    for (const char* h : {"Campos", "Operação", "Busca"}) {
        auto* l = new QLabel(QString::fromUtf8(h), this);
        l->move(x, 8);
        // Runs through 8, 180 and 306, the left edges criaLinhas uses for label, operator and
        // value.
        x = x == 8 ? 180 : 306;
    }

    meSQL = new QLineEdit(this);
    meSQL->setObjectName("meSQL");
    meSQL->hide();
    ed_recebe_sql = new QLineEdit(this);
    ed_recebe_sql->setObjectName("ed_recebe_sql");
    ed_recebe_sql->hide();

    auto* lbLogico = new QLabel(QStringLiteral("Operador lógico: "), this);
    lbLogico->setObjectName("lbLogico");
    rbE = new QRadioButton(QStringLiteral("E"), this);
    rbE->setObjectName("rbE");
    rbOU = new QRadioButton(QStringLiteral("OU"), this);
    rbOU->setObjectName("rbOU");
    auto* group = new QButtonGroup(this);
    group->addButton(rbE);
    group->addButton(rbOU);
    // One of the pair is checked from the start and the group is exclusive, so spOkClick can ask
    // rbOU alone.
    rbE->setChecked(true);

    spOk = new QPushButton(QStringLiteral("Filtrar"), this);
    spOk->setObjectName("spOk");
    spApagaUltimaLinha = new QPushButton(QStringLiteral("Limpar Filtro"), this);
    spApagaUltimaLinha->setObjectName("spApagaUltimaLinha");
    spCancela = new QPushButton(QStringLiteral("Fechar"), this);
    spCancela->setObjectName("spCancela");
    for (QPushButton* b : {spOk, spApagaUltimaLinha, spCancela})
        b->setAutoDefault(false);
    connect(spOk, &QPushButton::clicked, this, [this] { runGuarded([this] { spOkClick(); }); });
    connect(spApagaUltimaLinha, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spApagaUltimaLinhaClick(); }); });
    connect(spCancela, &QPushButton::clicked, this, [this] { spCancelaClick(); });
    resize(580, 200);
}

// The flag keeps a second show from adding another set of widgets on top of the first. Restoring
// has to follow criaLinhas, since it looks for its targets in linhas_.
void TFFiltroRapido::FormShow() {
    if (criadas_) return;
    criadas_ = true;
    criaLinhas();
    if (Memoria && !Memoria->isEmpty()) restauraMemoria();
}

void TFFiltroRapido::criaLinhas() {
    QFont fonte(QStringLiteral("MS Sans Serif"), 9);
    int topo = kTopo;
    for (int n = 0; n < cbCampo->count(); ++n, topo += kPasso) {
        Linha l;
        l.tipo = cbTipo->itemText(n).toInt();
        l.rotulo = new QLabel(cbCampo->itemText(n), this);
        l.rotulo->setObjectName("lb" + QString::number(n));
        l.rotulo->setGeometry(8, topo + 3, 170, kAltura - 3);
        l.operador = new QComboBox(this);
        l.operador->setObjectName("cb" + QString::number(n));
        l.operador->setGeometry(180, topo, 116, kAltura);
        l.operador->addItems(QuickFilter::operators(l.tipo));
        l.operador->setCurrentIndex(0);
        // Connected after the operators are filled in, so the index changes of the filling do not
        // reach cboperadoronchange.
        connect(l.operador, &QComboBox::currentIndexChanged, this, [this] { cboperadoronchange(); });
        l.valor = new QLineEdit(this);
        l.valor->setFont(fonte);
        l.valor->setGeometry(306, topo, 250, kAltura);
        if (l.tipo == ListQueryRewriter::Text) {
            l.valor->setObjectName("edstring" + QString::number(n));
            upperCaseWhileTyping(l.valor);
        } else if (l.tipo == ListQueryRewriter::WholeNumber) {
            // eventFilter recognises number inputs by the prefix "ednum"; with another name the
            // key filter and the select-all would stop working.
            l.valor->setObjectName("ednum" + QString::number(n));
            l.valor->setAlignment(Qt::AlignRight);
            l.valor->installEventFilter(this);
        } else {
            // Any kind other than text or whole number lands here. These rows alone get e and
            // valorFim, so a non-null valorFim marks a date row in the other methods.
            l.valor->setObjectName("eddata" + QString::number(n));
            l.valor->setInputMask(QStringLiteral("99/99/9999;_"));
            l.e = new QLabel(QStringLiteral("e"), this);
            l.e->setObjectName("lbd" + QString::number(n));
            l.e->setGeometry(424, topo + 3, 20, kAltura - 3);
            l.e->hide();
            l.valorFim = new QLineEdit(this);
            l.valorFim->setObjectName("eddatafim" + QString::number(n));
            l.valorFim->setFont(fonte);
            l.valorFim->setInputMask(QStringLiteral("99/99/9999;_"));
            l.valorFim->setGeometry(446, topo, 110, kAltura);
            l.valorFim->hide();
        }
        linhas_.append(l);
    }
    // Top of the last row, from which everything below is placed. With three rows it is 74, so the
    // logical operator sits at 114, the buttons at 144 and the form is 194 high; with no rows it
    // is 8.
    const int ultimo = linhas_.isEmpty() ? kTopo - kPasso : kTopo + kPasso * int(linhas_.size() - 1);
    const int base = ultimo + 40;
    findChild<QLabel*>("lbLogico")->setGeometry(8, base, 100, kAltura);
    rbE->setGeometry(110, base, 40, kAltura);
    rbOU->setGeometry(150, base, 50, kAltura);
    spOk->setGeometry(250, base + 30, 100, 25);
    spApagaUltimaLinha->setGeometry(356, base + 30, 100, 25);
    spCancela->setGeometry(462, base + 30, 100, 25);
    setFixedSize(580, ultimo + 120);
    if (!linhas_.isEmpty()) linhas_.first().operador->setFocus();
}

// Works over all date rows instead of the one that changed, so restauraMemoria can call it too.
// For a range the first input shrinks from 250 to 110 and ends at 416, leaving room for the "e" at
// 424 and the second date at 446.
void TFFiltroRapido::cboperadoronchange() {
    for (const Linha& l : linhas_) {
        if (!l.valorFim) continue;
        const bool entre = l.operador->currentText() == QuickFilter::Entre;
        const QRect g = l.valor->geometry();
        l.valor->setGeometry(306, g.y(), entre ? 110 : 250, g.height());
        l.e->setVisible(entre);
        l.valorFim->setVisible(entre);
    }
}

bool TFFiltroRapido::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit->objectName().startsWith("ednum")) {
        // Number inputs: the whole text selected on entering, the keys filtered.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            // Queued because the filter runs before the input's own handling of the event, which
            // may place the cursor and drop a selection made now.
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress) {
            // Returning true swallows the key, so the input never sees it.
            if (Filtra_Tecla_Numerica(edit, static_cast<QKeyEvent*>(event))) return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

void TFFiltroRapido::spOkClick() {
    QList<QuickFilter::Row> rows;
    for (int n = 0; n < linhas_.size(); ++n) {
        const Linha& l = linhas_.at(n);
        rows.append({cbCampo->itemText(n), cbTabela->itemText(n), l.tipo, l.operador->currentText(),
                     l.valor->text(), l.valorFim ? l.valorFim->text() : QString()});
    }
    // A value that cannot be used makes build throw. The return then comes before any assignment,
    // so the dialog stays open with the list state and the memory unchanged.
    QuickFilter::Result r;
    try {
        r = QuickFilter::build(rows, rbOU->isChecked());
    } catch (const FilterValueError& e) {
        Mensagem(e.message(), MessageKind::Alerta);
        return;
    }
    meSQL->setText(r.sql);
    ed_recebe_sql->setText(r.description);
    if (Estado) {
        Estado->Lista_Refiltrar = "S";
        Estado->Lista_Registro_Salvo = "S";
        Estado->Texto_Filtro_Geral = r.sql;
    }
    gravaMemoria();
    accept();
}

// Empties the inputs and the list's filter text but leaves the dialog open and Memoria as it was;
// the stored entries last until the next successful "Filtrar". Where the operator index changes,
// cboperadoronchange runs and lays out the date rows again.
void TFFiltroRapido::spApagaUltimaLinhaClick() {
    for (const Linha& l : linhas_) {
        l.valor->clear();
        if (l.valorFim) l.valorFim->clear();
        l.operador->setCurrentIndex(0);
    }
    if (Estado) Estado->Texto_Filtro_Geral.clear();
}

void TFFiltroRapido::spCancelaClick() {
    reject();
}

// The one list of what is remembered, shared by gravaMemoria and restauraMemoria; an input added
// to a row must be added here to survive.
QList<QWidget*> TFFiltroRapido::componentes() const {
    QList<QWidget*> out{rbE, rbOU};
    for (const Linha& l : linhas_) {
        out << l.operador << l.valor;
        if (l.valorFim) out << l.valorFim;
    }
    return out;
}

// Operators are stored by position and inputs by text. The keys contain the row number, such as
// "cb0" or "edstring0", so the entries fit only a list with the same fields in the same order.
void TFFiltroRapido::gravaMemoria() const {
    if (!Memoria) return;
    Memoria->clear();
    for (QWidget* w : componentes()) {
        if (auto* c = qobject_cast<QComboBox*>(w))
            Memoria->insert(c->objectName(), QString::number(c->currentIndex()));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            Memoria->insert(e->objectName(), e->text());
        else if (auto* r = qobject_cast<QRadioButton*>(w))
            Memoria->insert(r->objectName(), r->isChecked() ? "1" : "0");
    }
}

void TFFiltroRapido::restauraMemoria() {
    for (QWidget* w : componentes()) {
        const auto it = Memoria->constFind(w->objectName());
        if (it == Memoria->constEnd()) continue;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            const int i = it->toInt();
            // A stored position beyond the present operators is ignored and the default stays.
            if (i >= 0 && i < c->count()) c->setCurrentIndex(i);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(*it);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            // Only "1" has to be applied: checking one button of the group unchecks the other.
            if (*it == "1") r->setChecked(true);
        }
    }
    // A restored range shows its second date.
    cboperadoronchange();
}
