/*
 * Builds the movement editor's header and binds its inputs to the editor's qryTabela, so what the
 * user enters goes to the current record without passing through this class. The total is the
 * exception: it is an unbound, read-only field that shows whatever mostraTotal was last given.
 * monta creates the widgets and must run before mostraTotal or any use of the public pointers.
 */
#include "MovimentoCabecalho.h"

#include "CadMovimentoU.h"
#include "CaptionGrid.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FormatoFinanceiro.h"
#include "LookupFieldU.h"

#include <QGridLayout>
#include <QLineEdit>
#include <memory>
#include <utility>

MovimentoCabecalho::MovimentoCabecalho(TFCadMovimento& editor) : editor_(editor) {}

void MovimentoCabecalho::monta(QGridLayout* cabecalho) {
    QWidget* corpo = editor_.Panel2;
    db::Query* tabela = &editor_.qryTabela;
    CaptionGrid g(corpo, cabecalho, tabela);
    edCodigo = g.edit("COD_MOVIMENTO", true);
    g.add(0, 0, "Código", edCodigo);
    edNumDoc = g.edit("NUM_DOC");
    g.add(0, 1, "Num. Doc.", edNumDoc);
    g.add(0, 2, "Dt. Faturamento", g.bound<ui::DbDateEdit>("DT_FATURAMENTO"));
    g.add(0, 3, "Dt. Vencimento", g.bound<ui::DbDateEdit>("DT_VENCIMENTO"));
    g.add(0, 4, "Parc.", g.edit("PARCELA", true));
    edTotal = new QLineEdit(corpo);
    edTotal->setObjectName("edTotal");
    edTotal->setReadOnly(true);
    edTotal->setFocusPolicy(Qt::NoFocus);
    edTotal->setAlignment(Qt::AlignRight);
    g.add(0, 5, "Total", edTotal);

    // Labels and stored codes are paired by position, so both lists must keep the same order.
    rgTipo = new ui::DbRadioGroup("Tipo de Movimento", {"Receita (C)", "Despesa (D)", "Investimento (I)"},
                                  {"C", "D", "I"}, 3, corpo);
    rgTipo->setObjectName("TIPO_DC");
    rgTipo->bind(tabela, "TIPO_DC");
    // Placed directly in the layout over three columns; the g.add calls of row 1 start at column 3
    // to leave it that room.
    cabecalho->addWidget(rgTipo, 2, 0, 2, 3);
    g.add(1, 3, "Dt. Cadastro", g.edit("DT_CADASTRO", true));
    g.add(1, 4, "Usuário (Cadastro)", g.edit("LOGIN", true));
    auto* dtBaixaCopia = g.edit("DT_BAIXA", true);
    // The settlement panel has its own input named DT_BAIXA on the same field; a different object
    // name keeps the two apart when searching by name.
    dtBaixaCopia->setObjectName("edDtBaixaCopia");
    g.add(1, 5, "Dt. Baixa", dtBaixaCopia);

    // Captures by reference, so it may only be used while monta runs; the callbacks stored further
    // down do not hold it.
    auto lookup = [&](const QString& nome, const QString& rotulo, const char* campo) {
        auto* l = new TLookupField(corpo);
        l->setObjectName(nome);
        l->bind(tabela, campo);
        l->Rotulo = rotulo;
        return l;
    };
    edContato = lookup("edContato", "Contato", "CH_COD_CONTATO");
    edContato->SqlPesquisa = "Select M.CODIGO as Codigo, M.NOME AS Nome, M.NOME_FANTASIA AS Nome_Fantasia\r"
                             "FROM TBL_CLIENTE M\rWHERE M.Nome LIKE %1\rORDER BY M.Nome";
    edContato->Colunas = "Codigo;Nome;Nome_Fantasia";
    edContato->CampoChave = "CODIGO";
    edContato->CampoLocalizar = "Nome";
    edContato->TituloPesquisa = "Contatos Selecionadas";
    edContato->TabelaDescricao = "TBL_CLIENTE";
    edContato->CampoDescricao = "NOME";
    edContato->ClasseEditor = "TFCadCliente";
    // Hands the contact editor its Tipo_Contato as a property, so a contact opened from here is
    // treated as "CLIENTE".
    edContato->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("CLIENTE")); };
    g.add(2, 0, "Contato", edContato, 3);
    edTipoFatura = lookup("edTipoFatura", "Tipo de Fatura", "CH_COD_TIPO_FATURA");
    edTipoFatura->SqlPesquisa =
        "Select M.COD_TIPO_FATURA, M.DESCRICAO AS Tipo_Fatura\rFROM TBL_TIPO_FATURA M\r"
        "WHERE M.DESCRICAO LIKE %1\rORDER BY M.DESCRICAO";
    edTipoFatura->Colunas = "Tipo_Fatura";
    edTipoFatura->CampoChave = "COD_TIPO_FATURA";
    edTipoFatura->CampoLocalizar = "Tipo_Fatura";
    edTipoFatura->TituloPesquisa = "Lista Tipo de Faturas";
    edTipoFatura->TabelaDescricao = "TBL_TIPO_FATURA";
    edTipoFatura->CampoDescricao = "DESCRICAO";
    // Set because this table's key is COD_TIPO_FATURA; the contact and payment condition lookups,
    // both keyed by CODIGO, leave this property unset.
    edTipoFatura->CampoChaveDescricao = "COD_TIPO_FATURA";
    edTipoFatura->ClasseEditor = "TFCadTipoFatura";
    // Shared by the two lambdas below, which outlive this method; a plain local would be gone when
    // they run.
    auto tipoIncluido = std::make_shared<bool>(false);
    edTipoFatura->Prepara_Editor = [tipoIncluido](TForm* f) {
        *tipoIncluido = f->property("Inclusao").toBool();
    };
    connect(edTipoFatura, &TLookupField::chaveAlterada, this, [this, tipoIncluido] {
        // Focus moves to the document number only when the key changes after the type's editor was
        // opened for an inclusion. The exchange clears the flag, so a later ordinary choice leaves
        // the focus where it is.
        if (std::exchange(*tipoIncluido, false)) edNumDoc->setFocus();
    });
    g.add(2, 3, "Tipo de Fatura", edTipoFatura, 3);
    edCondPag = lookup("edCondPag", "Cond. de Pag.", "CH_COD_CONDPAG");
    edCondPag->SqlPesquisa = "Select C.CODIGO, C.DESCRICAO AS Condicoes\rFROM TBL_CONDPAG C\r"
                             "WHERE C.DESCRICAO LIKE %1\rORDER BY C.CODIGO";
    edCondPag->Colunas = "Condicoes";
    edCondPag->CampoChave = "CODIGO";
    edCondPag->CampoLocalizar = "Condicoes";
    edCondPag->TituloPesquisa = "Condições Selecionadas";
    edCondPag->TabelaDescricao = "TBL_CONDPAG";
    edCondPag->CampoDescricao = "DESCRICAO";
    edCondPag->ClasseEditor = "TFCadCondPag";
    // shown in the " Parcelamento " box of "Gerar Parcelas", beside its "Gerar"
    auto* historico = new ui::DbMemo(corpo);
    // No member keeps this memo, so the object name is the way to find it from elsewhere.
    historico->setObjectName("HISTORICO");
    historico->bind(tabela, "HISTORICO");
    historico->setMaximumHeight(48);
    g.add(3, 0, "Histórico", historico, 6);
}

// The colour follows the movement's type, not the sign of the total: 100 is red for "D" or "I".
// For any other type the empty style sheet removes a red left by the record shown before.
void MovimentoCabecalho::mostraTotal(db::Money total, const QString& tipo) {
    edTotal->setText(Formato_Ponto00(total));
    edTotal->setStyleSheet(tipo == "D" || tipo == "I" ? "QLineEdit { color: red; }" : QString());
}
