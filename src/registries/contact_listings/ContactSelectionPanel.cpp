/*
 * Lets the user narrow a contact listing and choose its order, and hands the result over as a
 * ContactSelection. Each criterion pairs a two-way choice with an input that is enabled only while
 * the second option is chosen. The city, state and category lists are read from the database
 * through the shared lookup query when first needed. Nothing is checked while the user fills in
 * the panel; selecao() does that when the caller asks for the result.
 */
#include "ContactSelectionPanel.h"

#include "GeralU.h"
#include "Query.h"
#include "RadioChoice.h"
#include "TFormU.h"
#include "UpperCaseInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const char* const SQL_CIDADES = "select DISTINCT(CIDADE)  from TBL_CLIENTE\norder by CIDADE";
const char* const SQL_ESTADOS = "select DISTINCT(ESTADO)  from TBL_CLIENTE\norder by ESTADO";
const char* const SQL_CATEGORIAS = "select DESCRICAO from TBL_CATEGORIA\norder by DESCRICAO";

// Editable, so a value outside the list can be typed, while NoInsert keeps typed text from
// becoming a list entry. That matters to choose(), which loads the values only while the list is
// empty.
QComboBox* dropDown(const QString& name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    upperCaseWhileTyping(c->lineEdit());
    c->setEnabled(false);
    return c;
}

QLineEdit* textBox(const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    upperCaseWhileTyping(e);
    e->setEnabled(false);
    return e;
}

QLineEdit* twoDigitsContactSelectionPanel(const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    // The mask admits digits only, at most two, so the text converts directly to a number once it
    // is not blank.
    e->setInputMask("99");
    e->setMaximumWidth(32);
    e->setEnabled(false);
    return e;
}

} // namespace

ContactSelectionPanel::ContactSelectionPanel(db::Query* lookup, QWidget* parent)
    : QGroupBox("Opções para selecionamento de contatos", parent), lookup_(lookup) {
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Puts a choice and its input side by side and moves to the next row. The inputs are created
    // without a parent and get one when the grid takes them in. After the last call, row points to
    // the line used by the order controls.
    auto line = [&](RadioChoice* group, QWidget* input) {
        grid->addWidget(group, row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    };
    rgCidade = new RadioChoice(" Cidade ", {"Todas", "Selecionar"}, this);
    line(rgCidade, cbCidade = dropDown("cbCidade"));
    rgEstado = new RadioChoice(" UF ", {"Todos", "Selecionar"}, this);
    line(rgEstado, cbEstado = dropDown("cbEstado"));
    rgCategoria = new RadioChoice(" Categoria ", {"Todos", "Selecionar"}, this);
    line(rgCategoria, cbCategoria = dropDown("cbCategoria"));
    rgEndereco = new RadioChoice("Endereço", {"Todos", "Selecionar"}, this);
    line(rgEndereco, edEndereco = textBox("edEndereco"));
    rgBairro = new RadioChoice("Bairro", {"Todos", "Selecionar"}, this);
    line(rgBairro, edBairro = textBox("edBairro"));

    rgNascimento = new RadioChoice(" Data Nascimento ", {"Todos", "Nascidos entre"}, this);
    auto* periodo = new QWidget(this);
    auto* p = new QHBoxLayout(periodo);
    p->setContentsMargins(0, 0, 0, 0);
    edDiaInicial = twoDigitsContactSelectionPanel("edDiaInicial");
    edMesInicial = twoDigitsContactSelectionPanel("edMesInicial");
    edDiaFinal = twoDigitsContactSelectionPanel("edDiaFinal");
    edMesFinal = twoDigitsContactSelectionPanel("edMesFinal");
    p->addWidget(edDiaInicial);
    p->addWidget(new QLabel("/"));
    p->addWidget(edMesInicial);
    p->addWidget(new QLabel("e"));
    p->addWidget(edDiaFinal);
    p->addWidget(new QLabel("/"));
    p->addWidget(edMesFinal);
    p->addStretch(1);
    line(rgNascimento, periodo);

    auto* ordem = new QWidget(this);
    auto* o = new QHBoxLayout(ordem);
    o->setContentsMargins(0, 0, 0, 0);
    o->addWidget(new QLabel("Ordenado por:"));
    cbOrdem = new QComboBox(ordem);
    cbOrdem->setObjectName("cbOrdem");
    // The accented texts are compared literally in ContactSelection::orderLine, so a change here
    // must be made there too. The blank entries, like having no entry selected, lead to sorting by
    // name.
    cbOrdem->addItems({"CÓDIGO", "NOME", "ENDEREÇO", "CIDADE", "ESTADO", "CEP", "", ""});
    cbOrdem->setCurrentIndex(-1);
    o->addWidget(cbOrdem);
    sbAscendente = new QToolButton(ordem);
    sbAscendente->setObjectName("sbAscendente");
    sbAscendente->setText("A-Z");
    sbAscendente->setToolTip("Ordenar em ASCENDENTE");
    sbDescendente = new QToolButton(ordem);
    sbDescendente->setObjectName("sbDescendente");
    sbDescendente->setText("Z-A");
    sbDescendente->setToolTip("Ordenar em DESCENDENTE");
    lbDirecao = new QLabel("Ascendente", ordem);
    lbDirecao->setObjectName("lbDirecao");
    o->addWidget(sbAscendente);
    o->addWidget(sbDescendente);
    o->addWidget(lbDirecao);
    o->addStretch(1);
    grid->addWidget(ordem, row, 0, 1, 2);
    // The direction is held in descendente_ and the label only mirrors it, so each handler sets
    // both.
    connect(sbAscendente, &QToolButton::clicked, this, [this] {
        descendente_ = false;
        lbDirecao->setText("Ascendente");
    });
    connect(sbDescendente, &QToolButton::clicked, this, [this] {
        descendente_ = true;
        lbDirecao->setText("Descendente");
    });

    // Index 0 is the unrestricted option in each group, which agrees with the inputs having been
    // created disabled.
    for (RadioChoice* r : {rgCidade, rgEstado, rgCategoria, rgEndereco, rgBairro, rgNascimento})
        r->setIndex(0);
    connect(rgCidade, &RadioChoice::clicked, this,
            [this] { choose(rgCidade, cbCidade, cbCidade, SQL_CIDADES); });
    connect(rgEstado, &RadioChoice::clicked, this,
            [this] { choose(rgEstado, cbEstado, cbEstado, SQL_ESTADOS); });
    connect(rgCategoria, &RadioChoice::clicked, this,
            [this] { choose(rgCategoria, cbCategoria, cbCategoria, SQL_CATEGORIAS); });
    connect(rgEndereco, &RadioChoice::clicked, this, [this] { choose(rgEndereco, edEndereco, nullptr, {}); });
    connect(rgBairro, &RadioChoice::clicked, this, [this] { choose(rgBairro, edBairro, nullptr, {}); });
    // Handled apart from choose() because one choice governs four inputs; the focus goes to the
    // first of them.
    connect(rgNascimento, &RadioChoice::clicked, this, [this] {
        const bool on = rgNascimento->index() == 1;
        for (QLineEdit* e : {edDiaInicial, edMesInicial, edDiaFinal, edMesFinal})
            e->setEnabled(on);
        if (on) edDiaInicial->setFocus();
    });
}

// Common reaction to a click on a choice: index 1 enables the input and gives it the focus, any
// other disables it but keeps what it holds. Text inputs pass a null values pointer and an empty
// sql, which skips the lookup.
void ContactSelectionPanel::choose(RadioChoice* group, QWidget* input, QComboBox* values,
                                   const QString& sql) {
    const bool on = group->index() == 1;
    input->setEnabled(on);
    if (!on) return;
    // Loaded once per list: later clicks find entries and skip the query, so values added to the
    // table meanwhile do not appear. If the table gave no rows, the next click tries again.
    if (values && values->count() == 0)
        TForm::runGuarded([&] {
            // The three lists share one lookup query, so it is closed before its SQL is replaced
            // and again after reading.
            lookup_->Close();
            lookup_->setSQL(sql);
            lookup_->Open();
            for (lookup_->First(); !lookup_->Eof(); lookup_->Next())
                values->addItem(lookup_->Fields(0).AsString());
            lookup_->Close();
            // Adding the first item to an empty combo box selects it. Clearing that leaves the
            // edit text empty, so the user has to make a choice and selecao() can notice when none
            // was made.
            values->setCurrentIndex(-1);
        });
    input->setFocus();
}

// Returns nothing as soon as a required value is missing, after telling the user and moving the
// focus to that input. A caller must therefore treat an empty result as "stay on the panel", not
// as an unrestricted selection. Criteria left at index 0 stay unset and add no condition.
std::optional<ContactSelection> ContactSelectionPanel::selecao() {
    auto stop = [](const QString& message, QWidget* focus) {
        Mensagem(message, MessageKind::Alerta);
        focus->setFocus();
        return std::nullopt;
    };
    ContactSelection s;
    if (rgNascimento->index() == 1) {
        // Checked in the order in which the fields are read, so the message names the first gap.
        // With 20, 12, 10 and 01 entered, the period becomes 20 December to 10 January, which
        // ContactSelection handles as running over the year end.
        const std::pair<QLineEdit*, const char*> parts[] = {{edDiaInicial, "Digite o dia inicial!"},
                                                            {edMesInicial, "Digite o mês inicial!"},
                                                            {edDiaFinal, "Digite o dia final!"},
                                                            {edMesFinal, "Digite o mês final!"}};
        for (const auto& [edit, message] : parts)
            if (edit->text().trimmed().isEmpty()) return stop(message, edit);
        s.nascimento =
            ContactSelection::Nascimento{edDiaInicial->text().toInt(), edMesInicial->text().toInt(),
                                         edDiaFinal->text().toInt(), edMesFinal->text().toInt()};
    }
    if (rgCidade->index() == 1) {
        if (cbCidade->currentText().isEmpty()) return stop("Informar a Cidade !", cbCidade);
        s.cidade = cbCidade->currentText();
    }
    if (rgEstado->index() == 1) {
        if (cbEstado->currentText().isEmpty()) return stop("Informar o UF !", cbEstado);
        s.estado = cbEstado->currentText();
    }
    if (rgBairro->index() == 1) {
        if (edBairro->text().isEmpty()) return stop("Informe o Bairro", edBairro);
        s.bairro = edBairro->text();
    }
    if (rgEndereco->index() == 1) s.endereco = edEndereco->text();
    if (rgCategoria->index() == 1) s.categoria = cbCategoria->currentText();
    // With no entry selected the text is empty, which ContactSelection accepts as ordering by
    // name.
    s.ordem = cbOrdem->currentText();
    s.descendente = descendente_;
    return s;
}
