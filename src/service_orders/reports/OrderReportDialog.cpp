/*
 * Builds the shared report controls, checks what was chosen and runs the finished statement. The
 * constructor only creates the period and order controls; a derived constructor places them with
 * addPeriod and addOrder among its own rows, each call taking the row at nextRow. On confirmation
 * periodo, escolhido and ordem turn the controls into values, where an empty optional means no
 * filter. preview then runs the statement on qryPrincipal, which the print reads, while qryLista
 * serves the drop-downs alone.
 */
#include "OrderReportDialog.h"

#include "AmountText.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "RadioChoice.h"
#include "RotinasU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

QLineEdit* OrderReportDialog::dateInput(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Each 9 demands a digit and the slashes are part of the text, so an untouched input reads
    // "//" and not an empty string.
    e->setInputMask("99/99/9999;_");
    e->setMaximumWidth(90);
    return e;
}

QDate OrderReportDialog::typedDate(const QLineEdit* e) {
    // The parse is strict: "31/02/2024" or a half-typed year gives an invalid QDate, which callers
    // must test with isValid.
    return QDate::fromString(e->text(), "dd/MM/yyyy");
}

bool OrderReportDialog::emptyDate(const QLineEdit* e) {
    // Looks for a digit because the mask's slashes are still in the text when nothing was typed.
    return !e->text().contains(QRegularExpression("\\d"));
}

bool OrderReportDialog::typedDates(QLineEdit* inicial, QLineEdit* final, QDate& inicio, QDate& fim) {
    inicio = typedDate(inicial);
    fim = typedDate(final);
    // The initial date comes first, so when both are wrong the user gets one message and the focus
    // lands on the initial one. Both outputs are already written by then and count only when the
    // result is true.
    for (auto [data, edit] : {std::pair{inicio, inicial}, std::pair{fim, final}}) {
        if (!data.isValid()) {
            Mensagem("Data inválida!", MessageKind::Alerta);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

OrderReportDialog::OrderReportDialog(const QStringList& ordens) : qryLista(&Modulo->Conect, &ibtPrincipal) {
    grid = new QGridLayout(Panel1);

    rgOrdem = new RadioChoice("Ordenado por:", ordens, Panel1);
    rgOrdem->setObjectName("rgOrdem");
    btnAsc = new QPushButton("Ordenar em ASCENDENTE", Panel1);
    btnAsc->setObjectName("btnAsc");
    btnDesc = new QPushButton("Ordenar em DESCENDENTE", Panel1);
    btnDesc->setObjectName("btnDesc");
    Lbl_Ordem = new QLabel("Ascendente", Panel1);
    Lbl_Ordem->setObjectName("Lbl_Ordem");
    // The two buttons are what changes Ordem_Direcao; the label shows the state that ordem() will
    // read.
    connect(btnAsc, &QPushButton::clicked, this, [this] {
        Ordem_Direcao.clear();
        Lbl_Ordem->setText("Ascendente");
    });
    connect(btnDesc, &QPushButton::clicked, this, [this] {
        Ordem_Direcao = "Desc";
        Lbl_Ordem->setText("Descendente");
    });

    rgPeriodo = new RadioChoice("Período de Realização", {"Todos", "Realizados de"}, Panel1);
    rgPeriodo->setObjectName("rgPeriodo");
    rgPeriodo->setIndex(0);
    edDataInicial = dateInput(Panel1, "edDataInicial");
    edDataFinal = dateInput(Panel1, "edDataFinal");
    connect(rgPeriodo, &RadioChoice::clicked, this, [this](int i) {
        // The inputs are enabled before the focus moves, because Qt ignores setFocus on a disabled
        // widget.
        updateInputs();
        if (i == 1) edDataInicial->setFocus();
    });
}

RadioChoice* OrderReportDialog::addChoice(const QString& title, QComboBox*& combo, const QString& name) {
    auto* rg = new RadioChoice(title, {"Todos", "Selecionar"}, Panel1);
    // Drops the two-letter prefix of the drop-down's name: "cbCliente" gives "rgCliente".
    rg->setObjectName("rg" + name.mid(2));
    rg->setIndex(0);
    combo = new QComboBox(Panel1);
    combo->setObjectName(name);
    combo->setMinimumWidth(260);
    QComboBox* c = combo;
    // The handler keeps its own copy of the pointer, so it does not depend on the caller's
    // variable that `combo` refers to.
    connect(rg, &RadioChoice::clicked, this, [this, c](int i) {
        updateInputs();
        if (i == 1) c->setFocus();
    });
    grid->addWidget(rg, nextRow, 0);
    // nextRow moves on with the second cell, so the choice and its drop-down share one row.
    grid->addWidget(combo, nextRow++, 1);
    return rg;
}

void OrderReportDialog::addPeriod() {
    auto* datas = new QWidget(Panel1);
    auto* l = new QHBoxLayout(datas);
    l->setContentsMargins(0, 0, 0, 0);
    // Both dates move into one host widget because the grid has a single cell for them beside the
    // choice.
    edDataInicial->setParent(datas);
    edDataFinal->setParent(datas);
    l->addWidget(edDataInicial);
    l->addWidget(new QLabel("a", datas));
    l->addWidget(edDataFinal);
    l->addStretch(1);
    grid->addWidget(rgPeriodo, nextRow, 0);
    grid->addWidget(datas, nextRow++, 1);
}

void OrderReportDialog::addOrder(QWidget* escolha) {
    auto* botoes = new QWidget(Panel1);
    auto* l = new QVBoxLayout(botoes);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{btnAsc, btnDesc, Lbl_Ordem}) {
        w->setParent(botoes);
        l->addWidget(w);
    }
    l->addStretch(1);
    // rgOrdem is hidden and not deleted, since ordem() still reads its index.
    if (escolha) rgOrdem->hide();
    grid->addWidget(escolha ? escolha : rgOrdem, nextRow, 0);
    grid->addWidget(botoes, nextRow++, 1);
    // Sets the first enabled state of the inputs. The call is virtual and runs inside the derived
    // constructor, so each control that the derived updateInputs reads must exist before addOrder
    // is called.
    updateInputs();
}

void OrderReportDialog::fill(QComboBox* combo, const QString& sql, bool escolhido) {
    combo->clear();
    qryLista.Close();
    qryLista.setSQL(sql);
    qryLista.Open();
    // Asked after Open, when the result's columns are known. With "select CODIGO, NOME" style
    // pairs the second column becomes the item's data; with one column the data stays an empty
    // QVariant.
    const bool chave = qryLista.FieldNames().size() > 1;
    for (qryLista.First(); !qryLista.Eof(); qryLista.Next())
        combo->addItem(qryLista.Fields(0).AsString(), chave ? qryLista.Fields(1).Value() : QVariant());
    qryLista.Close();
    // Qt makes the first item added to an empty drop-down current by itself. Without the reset to
    // -1 that item would pass the check in escolhido though the user never picked it.
    combo->setCurrentIndex(escolhido && combo->count() > 0 ? 0 : -1);
}

void OrderReportDialog::updateInputs() {
    const bool periodo = rgPeriodo->index() == 1;
    edDataInicial->setEnabled(periodo);
    edDataFinal->setEnabled(periodo);
}

bool OrderReportDialog::periodo(std::optional<OrderReportQuery::Period>& out) {
    out.reset();
    if (rgPeriodo->index() != 1) return true;
    QDate inicio, fim;
    if (!typedDates(edDataInicial, edDataFinal, inicio, fim)) return false;
    // Equal dates pass and give a period of one day.
    if (fim < inicio) {
        Mensagem("Data inicial maior que data final!", MessageKind::Erro);
        edDataInicial->setFocus();
        return false;
    }
    out = OrderReportQuery::Period{inicio, fim};
    return true;
}

bool OrderReportDialog::escolhido(RadioChoice* rg, QComboBox* combo, const QString& mensagem,
                                  std::optional<QString>& out) {
    out.reset();
    if (rg->index() != 1) return true;
    if (combo->currentIndex() < 0) {
        Mensagem(mensagem, MessageKind::Alerta);
        combo->setFocus();
        return false;
    }
    // Hands over the shown text, not the item's data, so the statement must compare with the
    // column that was listed.
    out = combo->currentText();
    return true;
}

OrderReportQuery::Order OrderReportDialog::ordem() const {
    return {rgOrdem->index(), Ordem_Direcao == "Desc"};
}

void OrderReportDialog::preview(const OrderReportQuery& q, const std::function<TForm*()>& print) {
    // Closes the query on each way out of preview, also when Open or the print throws.
    struct Closer {
        db::Query& q;
        ~Closer() { q.Close(); }
    } closer{qryPrincipal};
    qryPrincipal.Close();
    q.applyTo(qryPrincipal);
    qryPrincipal.Open();
    // print() is called only after Open, so the print is built over rows that are already there.
    Abre_Form(print(), 3);
}

void OrderReportDialog::FormClose() {
    qryLista.Close();
    qryPrincipal.Close();
    TFRelModelo::FormClose();
}

RadioChoice* OrderReportDialog::addAmountChoice(const QString& title, const QStringList& choices,
                                                QLineEdit*& amount) {
    auto* rg = new RadioChoice(title, choices, Panel1);
    rg->setIndex(0);
    auto* box = new QWidget(Panel1);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    amount = new QLineEdit("0,00", box);
    amount->setMaximumWidth(110);
    amount->setAlignment(Qt::AlignRight);
    amount->installEventFilter(this);
    ui::guardAmountInput(amount, db::AmountFormat{}, title);
    // eventFilter recognises the amount inputs by this list; an input left out of it would take
    // its keys unfiltered.
    amounts_ << amount;
    l->addWidget(amount);
    l->addWidget(new QLabel("R$", box));
    l->addStretch(1);
    QLineEdit* e = amount;
    connect(rg, &RadioChoice::clicked, this, [this, e](int i) {
        updateInputs();
        if (i > 0) {
            e->setFocus();
            e->selectAll();
        }
    });
    grid->addWidget(rg, nextRow, 0);
    grid->addWidget(box, nextRow++, 1);
    return rg;
}

std::optional<db::Money> OrderReportDialog::typedAmount(QLineEdit* amount) {
    const db::TypedAmount lido = db::readTypedAmount(amount->text());
    // A text that cannot be read as an amount gives nullopt, so callers must stop there and not go
    // on with zero.
    if (lido.isAmount()) return lido.value;
    Mensagem("Valor inválido!", MessageKind::Alerta);
    amount->setFocus();
    return std::nullopt;
}

bool OrderReportDialog::eventFilter(QObject* watched, QEvent* event) {
    // The order of the tests matters: the casts hold only for a key press on one of the listed
    // inputs. Returning true swallows the key, and everything else goes to the base class.
    if (event->type() == QEvent::KeyPress && amounts_.contains(watched) &&
        Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    return TFRelModelo::eventFilter(watched, event);
}
