/*
 * Lists contacts, narrowed to one kind by a word such as CLIENTE. The constructor copies the
 * global word into the list, and from that copy come the fixed condition, the window title and the
 * kind preset in the editor, so a later change of the global does not affect an open list. The
 * kinds themselves come from the contact editor's table, which supplies the flag column for the
 * condition and for centring. The query, columns and editor class sit in one shared spec built on
 * first use.
 */
#include "LtClienteU.h"

#include "CadClienteU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"

#include <QHash>
#include <QToolButton>

namespace {

// The caption of each kind word.
QString caption(const QString& word) {
    // Built on the first call, so the caption with Termo_Profissionais keeps the text that term
    // had then.
    static const QHash<QString, QString> c = {
        {"CLIENTE", "Listagem de Clientes"},
        {"FORNECEDOR", "Listagem de Fornecedores"},
        {"FUNCIONARIO", "Listagem de " + Termo_Profissionais},
        {"PARCEIRO", "Listagem de Parceiros"},
        {"TRANSPORTADORA", "Listagem de Transportadoras"},
        {"VENDEDOR", "Listagem de Vendedores"},
        {"GERENTE", "Listagem de Gerentes"},
        {"DIRETOR", "Listagem de Diretores"},
        {"REPRESENTANTE", "Listagem de Representantes"},
        {"COMPRADOR", "Listagem de Compradores"},
    };
    return c.value(word);
}

} // namespace

const ListSpec& TFLtCliente::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Contatos (Geral) Todos";
        s.screen = 1;
        s.query.select =
            "C.CODIGO, C.NOME, C.NOME_FANTASIA, C.FONE1, A.DESCRICAO AS Categoria, C.TIPOPESSOA, "
            "C.CH_COD_CATEG, C.CGC, C.CPF, C.DATACAD, C.DIA_NASC, C.EMAIL, C.FONE2, C.FONE3, C.SITE, "
            "C.SITUACAO, C.ATIVO, C.TIPO_PRECO, C.TP_CLIENTE, C.TP_FORNECEDOR, C.TP_VENDEDOR, "
            "C.TP_TRANSPORTADORA,  C.TP_FUNCIONARIO,  C.TP_PARCEIRO, C.TP_GERENTE, C.TP_DIRETOR, "
            "C.TP_COMPRADOR, C.TP_REPRESENTANTE";
        s.query.from = "TBL_CLIENTE C";
        // The inner join leaves out a contact whose CH_COD_CATEG matches no category.
        s.query.joins = {"Inner Join TBL_CATEGORIA A ON (C.CH_COD_CATEG = A.COD_CATEGORIA)"};
        s.query.orderBy = "C.CODIGO desc";
        s.table = "TBL_CLIENTE";
        s.generator = "COD_CLI";
        // CATEGORIA is an alias of the select, so its entry also names the real column,
        // A.DESCRICAO.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DATACAD", "Dt. Cadastro", SearchKind::Date, 10},
                     {"NOME", "Nome", SearchKind::Text, 30},
                     {"NOME_FANTASIA", "Nome Fantasia", SearchKind::Text, 30},
                     {"CPF", "CPF", SearchKind::Text, 14},
                     {"CGC", "CNPJ", SearchKind::Text, 18},
                     {"FONE1", "Fone", SearchKind::Text, 15},
                     {"TP_CLIENTE", "Cliente", SearchKind::Text, 7},
                     {"TP_COMPRADOR", "Comprador", SearchKind::Text, 7},
                     {"TP_DIRETOR", "Diretor", SearchKind::Text, 7},
                     {"TP_FORNECEDOR", "Fornecedor", SearchKind::Text, 7},
                     {"TP_FUNCIONARIO", "Funcionário", SearchKind::Text, 7},
                     {"TP_GERENTE", "Gerente", SearchKind::Text, 7},
                     {"TP_PARCEIRO", "Parceiro", SearchKind::Text, 7},
                     {"TP_REPRESENTANTE", "Representante", SearchKind::Text, 7},
                     {"TP_TRANSPORTADORA", "Transportadora", SearchKind::Text, 7},
                     {"TP_VENDEDOR", "Vendedor", SearchKind::Text, 7},
                     {"FONE2", "Fone-2", SearchKind::Text, 15},
                     {"FONE3", "Fone Contato", SearchKind::Text, 15},
                     {"EMAIL", "e-mail", SearchKind::Text, 25},
                     {"SITE", "Site", SearchKind::Text, 25},
                     {"CATEGORIA", "Categoria", SearchKind::Text, 15, "A.DESCRICAO"},
                     {"TIPO_PRECO", "Tipo de Preço de Venda", SearchKind::Text, 8}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_CLIENTE\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadCliente";
        return s;
    }();
    return spec;
}

QString TFLtCliente::Filtro_Tipo(const QString& tipo) {
    // The word picks the kind and its campo fills the condition, so a campo X gives C.X='S'. An
    // empty or unknown word gives an empty string, meaning no condition on the kind; the isEmpty
    // test keeps an empty word from matching a kind with an empty palavra.
    for (const TFCadCliente::Tipo& t : TFCadCliente::Tipos())
        if (!tipo.isEmpty() && tipo == t.palavra) return QString("C.%1='S'").arg(t.campo);
    return {};
}

QString TFLtCliente::Titulo_Tipo(const QString& tipo) {
    // An empty or unknown word has no caption, so the title falls back to the one for all
    // contacts.
    const QString c = caption(tipo);
    return c.isEmpty() ? Spec().caption : c;
}

TFLtCliente::TFLtCliente() : TFLtModelo(Spec()), Tipo_Lista(::Tipo_Contato) {
    setWindowTitle(Titulo_Tipo(Tipo_Lista));
    for (const TFCadCliente::Tipo& t : TFCadCliente::Tipos())
        field(t.campo).Alignment = Qt::AlignCenter;
    // The contact listing belongs to another subsystem: opened by class name, usable once registered.
    spImprime->show();
    // Covers a report class registered before this list was created; the watch below handles later
    // changes.
    spImprime->setEnabled(FormRegistry::has(Classe_Relatorio));
    FormRegistry::watch(this, [this] { spImprime->setEnabled(FormRegistry::has(Classe_Relatorio)); });
    connect(spImprime, &QToolButton::clicked, this,
            [this] { Abre_Form(QString(Classe_Relatorio), 2, this); });
}

void TFLtCliente::FormShow() {
    // Set before the base FormShow so the condition is in place when that method runs. Tipo_Lista
    // is public, so condition and title are derived again here in case it was changed after
    // construction.
    Filtro_Fixo = Filtro_Tipo(Tipo_Lista);
    setWindowTitle(Titulo_Tipo(Tipo_Lista));
    TFLtModelo::FormShow();
}

TFCadModelo* TFLtCliente::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    // A new contact of this list is of its kind, whatever word the menu has left since.
    if (editor) editor->setProperty("Tipo_Contato", Tipo_Lista);
    return editor;
}
