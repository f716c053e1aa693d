/*
 * Holds the product filter shared by four reports, which differ only in caption, screen number and
 * the print they preview. ProductFilterDialog builds the controls, fills its two lists at each
 * showing and turns the choices into one statement in Monta_SQL. On OK, spOkClick runs Monta_SQL,
 * opens qryPrincipal, calls the virtual Imprime and closes the query again. A subclass therefore
 * never opens or closes the query itself; its Imprime can count on finding it open.
 */
#include "RelProdutosU.h"

#include "GeralU.h"
#include "ImpAvaliacaoProdutosU.h"
#include "ImpProdutosU.h"
#include "LookupLists.h"
#include "ModuloU.h"
#include "OrderBox.h"
#include "RadioChoice.h"
#include "UpperCaseInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The left joins keep products that have no group, sub-group, category or unit. The closing
// condition on P.Codigo gives the statement its where clause, so each filter can simply be
// appended with "AND".
const QString kSelectRelProdutos =
    "Select P.*,G.DESCRICAO AS GRUPO, S.DESCRICAO AS SUBGRUPO,\n"
    "C.DESCRICAO AS CATEGORIA, U.SIGLA,(Select ESTOQUE_REAL from CONTA_ESTOQUE(P.CODIGO)) "
    "AS ESTFISICO_REAL\n"
    "From tbl_PRODUTO P\n"
    "LEFT JOIN TBL_GRUPO_PROD G ON (P.ChGrupoProd = G.Codigo)\n"
    "LEFT JOIN TBL_SUBGRUPO S ON (P.ChSubGrupo = S.Codigo)\n"
    "LEFT JOIN TBL_CATEGORIA_PROD C ON (P.ChCategoria_Prod = C.Codigo)\n"
    "LEFT JOIN TBL_UNIDADE U ON (P.CHUNIDADE = U.Codigo)\n"
    "Where P.Codigo > 0";
const QStringList kOrdensRelProdutos = {"CÓDIGO DO PRODUTO", "REFERÊNCIA", "NOME PRODUTO", "GRUPO",
                                        "SUB-GRUPO",         "CATEGORIA",  "UNIDADE",      "SITUAÇÃO"};
// Same order as the captions above; the combo's index is used directly on this list, so a new
// order needs an entry at the same position in both.
const QStringList kColunasOrdemRelProdutos = {"P.CODIGO",    "P.REFERENCIA", "P.NOME",  "G.DESCRICAO",
                                              "S.DESCRICAO", "C.DESCRICAO",  "U.SIGLA", "P.SITUACAO"};

} // namespace

// Protected constructor: the screen number and caption come from the subclass, and the object name
// is set there too. The two list queries only get their text here and run when the dialog shows.
ProductFilterDialog::ProductFilterDialog(int screen, const QString& caption)
    : qryGrupo(&Modulo->Conect, &ibtPrincipal), qrySubGrupo(&Modulo->Conect, &ibtPrincipal) {
    setWindowTitle(caption);
    Tag = screen;
    qryGrupo.setSQL("select * from tbl_grupo_prod\norder by DESCRICAO");
    qrySubGrupo.setSQL("select * from TBL_SUBGRUPO\norder by DESCRICAO");

    auto* grid = new QGridLayout(Panel1);
    auto* faixa = new QLabel("Opções para selecionamento de Produtos.", Panel1);
    faixa->setObjectName("lbFaixa");
    grid->addWidget(faixa, 0, 0, 1, 2);
    // Builds one radio group in the first column with its optional input beside it. The input must
    // already exist when this is called, because its pointer is copied into the click handler;
    // "Situação" has none and passes null.
    auto choice = [&](int row, const QString& title, const QStringList& items, const QString& name,
                      QWidget* input) {
        auto* rg = new RadioChoice(title, items, Panel1);
        rg->setObjectName(name);
        // Set before the handler is connected, so updateInputs cannot run from here while the
        // later groups are still unassigned.
        rg->setIndex(0);
        grid->addWidget(rg, row, 0);
        if (input) grid->addWidget(input, row, 1);
        // Index 1 is "Selecionar" in the groups that have an input. The input is enabled by
        // updateInputs first, since a disabled widget does not take the focus.
        connect(rg, &RadioChoice::clicked, this, [this, input](int i) {
            updateInputs();
            if (i == 1 && input) input->setFocus();
        });
        return rg;
    };
    cbgrupo = new QComboBox(Panel1);
    cbgrupo->setObjectName("cbgrupo");
    cbgrupo->setMinimumWidth(220);
    rgGrupo = choice(1, "Grupo (Produtos)", {"Todos", "Selecionar"}, "rgGrupo", cbgrupo);
    cbSubGrupo = new QComboBox(Panel1);
    cbSubGrupo->setObjectName("cbSubGrupo");
    rgSubGrupo = choice(2, "Sub-Grupo (Produtos)", {"Todos", "Selecionar"}, "rgSubGrupo", cbSubGrupo);
    edCategoria = new QLineEdit(Panel1);
    edCategoria->setObjectName("edCategoria");
    upperCaseWhileTyping(edCategoria);
    rgCategoria = choice(3, "Categoria (Produtos)", {"Todas", "Selecionar"}, "rgCategoria", edCategoria);
    rgSituacao = choice(4, "Situação", {"Ativo", "Inativo", "Todos"}, "rgSituacao", nullptr);
    rgSituacao->setIndex(2);
    // These are shortcuts to the buttons inside the radio groups, taken by position, so the item
    // lists above must keep their order.
    Grupo_todos = rgGrupo->button(0);
    Grupo_Selecionar = rgGrupo->button(1);
    SubGrupo_todos = rgSubGrupo->button(0);
    SubGrupo_Selecionar = rgSubGrupo->button(1);
    Categ_Todas = rgCategoria->button(0);
    Categ_Selecionar = rgCategoria->button(1);
    rbSituacaoAtivo = rgSituacao->button(0);
    rbSituacaoInativo = rgSituacao->button(1);
    rbSituacaoTodos = rgSituacao->button(2);

    auto* condicoes = new QGroupBox("Condições", Panel1);
    auto* cl = new QVBoxLayout(condicoes);
    cbAbaixoEstMin = new QCheckBox("Estão abaixo do Estoque Mínimo", condicoes);
    cbAbaixoEstMin->setObjectName("cbAbaixoEstMin");
    cbEstMenorZero = new QCheckBox("Estão com estoque MENOR ou IGUAL a zero", condicoes);
    cbEstMenorZero->setObjectName("cbEstMenorZero");
    cl->addWidget(cbAbaixoEstMin);
    cl->addWidget(cbEstMenorZero);
    grid->addWidget(condicoes, 4, 1);

    auto* ordem = new OrderBox(kOrdensRelProdutos, Panel1);
    Cb_Ordem = ordem->Cb_Ordem;
    Botao_Des = ordem->Botao_Des;
    Botao_Asc = ordem->Botao_Asc;
    grid->addWidget(ordem, 5, 0, 1, 2);
    connect(Botao_Des, &QPushButton::clicked, this, [this] { Ordem = "Desc"; });
    // Ascending is written as no word at all, which is SQL's default.
    connect(Botao_Asc, &QPushButton::clicked, this, [this] { Ordem.clear(); });
    // Needs all three groups and their inputs, so it comes last; it leaves the inputs disabled, as
    // each group starts at its first button.
    updateInputs();
}

// Derives the enabled state of each input from its group's index, so it can be called at any time
// after construction.
void ProductFilterDialog::updateInputs() {
    cbgrupo->setEnabled(rgGrupo->index() == 1);
    cbSubGrupo->setEnabled(rgSubGrupo->index() == 1);
    edCategoria->setEnabled(rgCategoria->index() == 1);
}

void ProductFilterDialog::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] {
        // The code is stored behind each entry, but Monta_SQL filters by the shown description.
        LookupLists::fill(cbgrupo, qryGrupo, "DESCRICAO", "CODIGO");
        LookupLists::fill(cbSubGrupo, qrySubGrupo, "DESCRICAO", "CODIGO");
    });
}

void ProductFilterDialog::FormClose() {
    qryGrupo.Close();
    qrySubGrupo.Close();
    TFRelModelo::FormClose();
}

// Checks the category before anything else, so that a refusal leaves qryPrincipal as it was. Then
// it collects the conditions, sets the new text and binds the parameters, without opening the
// query.
bool ProductFilterDialog::Monta_SQL() {
    const bool categoria = rgCategoria->index() == 1;
    if (categoria && edCategoria->text().isEmpty()) {
        Mensagem("Informe a Categoria!", MessageKind::Alerta);
        edCategoria->setFocus();
        return false;
    }
    QString sql = kSelectRelProdutos;
    // The descriptions are matched as values, never written into the statement.
    if (rgGrupo->index() == 1) sql += "\nAND G.DESCRICAO = :grupo";
    if (rgSubGrupo->index() == 1) sql += "\nAND S.DESCRICAO = :subgrupo";
    // A partial match: "TINTA" is bound as "%TINTA%" and finds the word anywhere in the
    // description. Products without a category drop out, because null matches no pattern.
    if (categoria) sql += "\nand C.DESCRICAO like :categoria";
    if (rgSituacao->index() == 0) sql += "\nAND P.SITUACAO = 'A'";
    if (rgSituacao->index() == 1) sql += "\nAND P.SITUACAO = 'I'";
    // The two stock conditions are independent and are joined with "AND" when both are checked, so
    // a product must then meet both.
    if (cbAbaixoEstMin->isChecked()) sql += "\nAND P.ESTFISICO < P.ESTMIN";
    if (cbEstMenorZero->isChecked()) sql += "\nAND P.ESTFISICO <= 0";
    const int o = Cb_Ordem->currentIndex();
    // Without a chosen order the index is -1 and the list is sorted by product code. The direction
    // still applies, so "Desc" alone gives the highest codes first.
    sql += "\nORDER BY " + (o >= 0 ? kColunasOrdemRelProdutos.at(o) : QString("P.Codigo")) + " " + Ordem;

    qryPrincipal.Close();
    qryPrincipal.setSQL(sql);
    // Parameters can be bound only after the text that names them is set, and each test repeats
    // the one that added its condition.
    if (rgGrupo->index() == 1) qryPrincipal.ParamByName("grupo").setValue(cbgrupo->currentText());
    if (rgSubGrupo->index() == 1) qryPrincipal.ParamByName("subgrupo").setValue(cbSubGrupo->currentText());
    if (categoria) qryPrincipal.ParamByName("categoria").setValue("%" + edCategoria->text() + "%");
    return true;
}

void ProductFilterDialog::spOkClick() {
    // Monta_SQL has already told the user what is missing, so there is nothing to add here.
    if (!Monta_SQL()) return;
    qryPrincipal.Open();
    Imprime();
    qryPrincipal.Close();
}

TFRelProdutos::TFRelProdutos() : ProductFilterDialog(kScreen, "Listagem de Produtos") {
    setObjectName("FRelProdutos");
}

// This override and the ones below differ just in the print class they create over the open query.
void TFRelProdutos::Imprime() {
    Abre_Form(createForm<TFImpProdutos>(this, &qryPrincipal), 3);
}

TFRelAvaliacaoProdutos::TFRelAvaliacaoProdutos() : ProductFilterDialog(kScreen, "Avaliação de Estoque") {
    setObjectName("FRelAvaliacaoProdutos");
}

void TFRelAvaliacaoProdutos::Imprime() {
    Abre_Form(createForm<TFImpAvaliacaoProdutos>(this, &qryPrincipal), 3);
}

TFRelProdutosVarejo::TFRelProdutosVarejo() : ProductFilterDialog(kScreen, "Listagem de Produtos (Varejo)") {
    setObjectName("FRelProdutosVarejo");
}

void TFRelProdutosVarejo::Imprime() {
    Abre_Form(createForm<TFImpProdutosVarejo>(this, &qryPrincipal), 3);
}

TFRelProdutosAtacado::TFRelProdutosAtacado()
    : ProductFilterDialog(kScreen, "Listagem de Produtos (Atacado)") {
    setObjectName("FRelProdutosAtacado");
}

void TFRelProdutosAtacado::Imprime() {
    Abre_Form(createForm<TFImpProdutosAtacado>(this, &qryPrincipal), 3);
}
