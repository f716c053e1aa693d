/*
 * Lays out the header of the slip editor and shows the slip's total. The constructor binds the
 * inputs to the editor's qryTabela and stores several of them in the editor's own members, so the
 * editor can use those members once this widget is built. Mostra_Total then works from the
 * editor's current field values and writes into the edTotal box made here.
 */
#include "BoletoCabecalhoU.h"

#include "CadBoletoU.h"
#include "CaixasLeitura.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "Field.h"
#include "FieldGrid.h"
#include "LookupFieldU.h"
#include "Query.h"
#include "TFormU.h"

#include <QLineEdit>
#include <QPlainTextEdit>

BoletoCabecalho::BoletoCabecalho(TFCadBoleto& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    FieldGrid grid(this, &editor.qryTabela);
    auto* codigo = grid.field("Código", "CODIGO");
    // The code is shown but not typed; the print date below is treated the same way.
    caixasSoLeitura({codigo});
    auto* descricao = grid.beside("Descrição", "DESCRICAO");
    descricao->setCharCase(ui::DbEdit::CharCase::Upper);
    auto* numDoc = grid.beside("Núm. Doc.", "NUM_DOC");
    numDoc->setCharCase(ui::DbEdit::CharCase::Upper);
    grid.field<ui::DbDateEdit>("Dt. Documento", "DATA_DOC");
    grid.beside<ui::DbDateEdit>("Dt. Vencimento", "DATA_VENC");
    auto* valor = grid.beside<ui::DbCurrencyEdit>("Valor", "VALOR");
    editor.edValor = valor;
    auto* impressao = grid.beside<ui::DbDateEdit>("Dt. Impressão", "DATA_IMPRESSAO");
    caixasSoLeitura({impressao});
    // Not bound to a field, unlike its neighbours: its text has to be set through the editor's
    // member.
    editor.edUsuario = grid.add("Usuário", new QLineEdit(this), true);
    editor.edUsuario->setObjectName("edUsuario");
    editor.edUsuario->setReadOnly(true);
    editor.edUsuario->setFocusPolicy(Qt::NoFocus);

    editor.edSacado = new TLookupField(this);
    editor.edSacado->setObjectName("CHCLIENTE");
    editor.edSacado->bind(&editor.qryTabela, "CHCLIENTE");
    editor.edSacado->Rotulo = "Sacado";
    // The aliases Codigo and Nome are the names that Colunas and CampoLocalizar use below, so they
    // must change together. The \r characters only separate the lines of the statement.
    editor.edSacado->SqlPesquisa =
        "select CODIGO as Codigo, NOME as Nome\rfrom TBL_CLIENTE\rwhere NOME like %1\rorder by NOME";
    editor.edSacado->Colunas = "Codigo;Nome";
    editor.edSacado->CampoChave = "CODIGO";
    editor.edSacado->CampoLocalizar = "Nome";
    editor.edSacado->TituloPesquisa = "Clientes Selecionados";
    editor.edSacado->TabelaDescricao = "TBL_CLIENTE";
    editor.edSacado->CampoDescricao = "NOME";
    editor.edSacado->ClasseEditor = "TFCadCliente";
    // Hands the customer editor its contact kind, as a property set on the form.
    editor.edSacado->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("CLIENTE")); };
    grid.add("Sacado", editor.edSacado);
    // Gives the field the caption the user sees in place of its column name.
    editor.field("CHCLIENTE").DisplayLabel = "Sacado";

    QList<ui::DbCurrencyEdit*> numeros;
    // The value box was created further up; it joins the list so that all five amounts get the
    // same treatment below.
    numeros << grid.field<ui::DbCurrencyEdit>("% Multa", "PORC_MULTA")
            << grid.beside<ui::DbCurrencyEdit>("% Juros", "PORC_JURO")
            << grid.beside<ui::DbCurrencyEdit>("Descontos", "DESCONTO")
            << grid.beside<ui::DbCurrencyEdit>("Acréscimo", "VL_ACRESCIMO") << valor;
    // the editor filters their keys
    for (ui::DbCurrencyEdit* e : numeros) {
        // Typing on entry replaces the old amount instead of adding digits to it.
        e->setSelectAllOnEntry(true);
        e->installEventFilter(&editor);
    }
    editor.edTotal = grid.add("Vl. Total", new QLineEdit(this), true);
    editor.edTotal->setObjectName("edTotal");
    editor.edTotal->setReadOnly(true);
    editor.edTotal->setFocusPolicy(Qt::NoFocus);
    editor.edTotal->setAlignment(Qt::AlignRight);
    // The row label is empty because the check box carries its own caption.
    auto* baixado = grid.add(QString(), new ui::DbCheckBox("Baixado", this), true);
    baixado->setObjectName("BAIXADO");
    baixado->setValueChecked("S");
    baixado->setValueUnchecked("N");
    baixado->bind(&editor.qryTabela, "BAIXADO");
    auto* conf = grid.field<ui::DbLookupCombo>("Tipo Boleto (Banco)", "CHCONFBOLETO");
    // The slip stores CODIGO from qryConf while the list shows DESCRICAO.
    conf->setListSource(&editor.qryConf, "CODIGO", "DESCRICAO");
    auto* mensagem = grid.field<ui::DbMemo>("Mensagem do Boleto:", "OBSERVACAO");
    mensagem->setMaxLength(800);
    mensagem->setFixedHeight(70);

    editor.mmInfBoleto = grid.add("Inf. Boleto", new QPlainTextEdit(this), true);
    editor.mmInfBoleto->setObjectName("mmInfBoleto");
    editor.mmInfBoleto->setReadOnly(true);
    editor.mmInfBoleto->setFixedHeight(70);
}

void BoletoCabecalho::Mostra_Total() {
    db::Query& boleto = editor_.qryTabela;
    const bool temRegistro = boleto.Active() && !boleto.IsEmpty();
    // Without a slip the box goes blank, so it is not mistaken for a total of zero.
    if (!temRegistro) {
        editor_.edTotal->clear();
        return;
    }
    // A value of 100.00 with a discount of 5.00 and an addition of 2.50 shows 97.50. The fine and
    // interest percentages do not enter the sum.
    const db::Money total = editor_.field("VALOR").AsMoney() - editor_.field("DESCONTO").AsMoney() +
                            editor_.field("VL_ACRESCIMO").AsMoney();
    editor_.edTotal->setText(total.toString(2));
}
