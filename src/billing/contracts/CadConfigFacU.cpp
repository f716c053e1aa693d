/*
 * Edits the single settings row of the factoring. The constructor applies the spec, builds the
 * fields bound to qryTabela and marks the required columns; FormShow then fixes the key to row 1,
 * whatever the caller asked for. Typing is what moves the row into edit, through FormKeyPress for
 * the form and through eventFilter for the amount edits listed in valores_. The hooks before post
 * and before delete keep the row from being saved without a key or removed.
 */
#include "CadConfigFacU.h"

#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbIntegerEdit.h"
#include "Field.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "RotinasU.h"
#include "TFormU.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The required columns and the label the required-field check names, in the table's order.
const QList<std::pair<const char*, const char*>>& facObrigatorios() {
    // Columns left out of this list may be saved empty: the contracted company and its
    // representatives, TX_ISS and TX_CONSULTASERASA. A name added here must also be in the select
    // of Spec(), since the constructor looks each one up as a field.
    static const QList<std::pair<const char*, const char*>> l = {
        {"TX_COMPRA", "TX_COMPRA"},
        {"QTD_DIAS_VALIDADE_CONTRATO", "QTD_DIAS_VALIDADE_CONTRATO"},
        {"TX_ADVALOREM", "TX_ADVALOREM"},
        {"QTD_DIAS_COMP_CHEQUE", "Qtd. Dias FLT"},
        {"TX_IOF", "TX_IOF"},
        {"TX_IOF_ADIC", "Tx. IOF Adic. PJ (%)"},
        {"TX_IOF_PF", "TX_IOF_PF"},
        {"TX_IOF_ADIC_PF", "Tx. IOF Adic. PF (%)"},
        {"TX_IOF_PJ_SIMPLES", "Tx. IOF PJ Simples ao dia (%)"},
        {"TX_IOF_ADIC_PJ_SIMPLES", "Tx. IOF Adic. PJ Simples (%)"},
        {"TX_IOF_PRODUTOR_RURAL", "Tx. IOF Produtor Rural ao dia (%)"},
        {"TX_IOF_ADIC_PRODUTOR_RURAL", "Tx. IOF Adic. Produtor Rural (%)"},
        {"PRAZO_NOTIFICACAO_HORAS", "Prazo Notificação Retorno Títulos (Horas)"},
        {"MULTA_DEVOLUCAO", "Multa Devolução Título (%)"},
        {"JUROS_MORATORIOS", "Juros Moratórios Devolução Título (%)"},
        {"PRAZO_RECOMPRATITULOS_HORAS", "Prazo Recompra Título Devolvido (Horas)"},
        {"TX_ADVALOREM_INFERIOR", "Tx. Inferior Advalorem (%)"},
        {"TX_ADVALOREM_SUPERIOR", "Tx. Superior Advalorem (%)"},
        {"VL_CONTRATO", "Valor Contrato"},
        {"TIPO_JUROS", "Tipo Cálculo"}};
    return l;
}

// The IOF rates: column and caption, daily and additional for each regime.
const QList<std::pair<const char*, const char*>>& facIof() {
    // The order is part of the layout: the constructor places entries by index, daily rate first
    // and its additional rate beside it. Add rates in pairs, or every later pair is split across
    // two lines.
    static const QList<std::pair<const char*, const char*>> l = {
        {"TX_IOF", "Tx. IOF PJ ao dia (%)"},
        {"TX_IOF_ADIC", "Tx. IOF Adic. PJ (%)"},
        {"TX_IOF_PF", "Tx. IOF PF ao dia (%)"},
        {"TX_IOF_ADIC_PF", "Tx. IOF Adic. PF (%)"},
        {"TX_IOF_PJ_SIMPLES", "Tx. IOF PJ Simples ao dia (%)"},
        {"TX_IOF_ADIC_PJ_SIMPLES", "Tx. IOF Adic. PJ Simples (%)"},
        {"TX_IOF_PRODUTOR_RURAL", "Tx. IOF Produtor Rural ao dia (%)"},
        {"TX_IOF_ADIC_PRODUTOR_RURAL", "Tx. IOF Adic. Produtor Rural (%)"}};
    return l;
}

} // namespace

const EditorSpec& TFCadConfigFac::Spec() {
    // The contracted company leads: the row's key stands second, where the base editor looks for it.
    static const EditorSpec spec{
        "Configura Factoring",
        281,
        "select CHCONTRATADA, CODIGO, CHCONTRATADA_REP1, CHCONTRATADA_REP2, CHCONTRATADA_REP3, TX_COMPRA, "
        "QTD_DIAS_VALIDADE_CONTRATO, TX_ADVALOREM, TX_ISS, TX_CONSULTASERASA, QTD_DIAS_COMP_CHEQUE, TX_IOF, "
        "TX_IOF_ADIC, TX_IOF_PF, TX_IOF_ADIC_PF, TX_IOF_PJ_SIMPLES, TX_IOF_ADIC_PJ_SIMPLES, "
        "TX_IOF_PRODUTOR_RURAL, TX_IOF_ADIC_PRODUTOR_RURAL, PRAZO_NOTIFICACAO_HORAS, MULTA_DEVOLUCAO, "
        "JUROS_MORATORIOS, PRAZO_RECOMPRATITULOS_HORAS, TX_ADVALOREM_INFERIOR, TX_ADVALOREM_SUPERIOR, "
        "VL_CONTRATO, TIPO_JUROS\n"
        "from TBL_CONFIG_FAC\n"
        "WHERE CODIGO = :cod",
        "TBL_CONFIG_FAC",
        "CODIGO",
        ""};
    return spec;
}

TFCadConfigFac::TFCadConfigFac() : TFCadModelo(false, nullptr) {
    applySpec(Spec());
    recordsHistory = false;

    FieldGrid grid(Panel2, &qryTabela);
    edContratada = grid.add("Contratada", contato("edContratada", "CHCONTRATADA", "Contratada"));
    edContratadaRep1 =
        grid.add("Contratada (Representante 1)",
                 contato("edContratadaRep1", "CHCONTRATADA_REP1", "Contratada (Representante 1)"));
    edContratadaRep2 =
        grid.add("Contratada (Representante 2)",
                 contato("edContratadaRep2", "CHCONTRATADA_REP2", "Contratada (Representante 2)"));

    // Both steps are needed: the filter brings the edit's events to eventFilter, and the entry in
    // valores_ is how eventFilter recognises it as an amount.
    auto valor = [this](ui::DbCurrencyEdit* e) {
        e->installEventFilter(this);
        valores_ << e;
        return e;
    };
    edTxCompra = valor(grid.field<ui::DbCurrencyEdit>("Tx. Compra (%)", "TX_COMPRA"));
    edDiasValidade =
        grid.beside<ui::DbIntegerEdit>("Qtd. Dias Contrato (Validade)", "QTD_DIAS_VALIDADE_CONTRATO");
    edTxAdvalorem = valor(grid.field<ui::DbCurrencyEdit>("Tx. Advalorem (%)", "TX_ADVALOREM"));
    edTxIss = valor(grid.beside<ui::DbCurrencyEdit>("Tx. ISS (%)", "TX_ISS"));
    edTxSerasa = valor(grid.field<ui::DbCurrencyEdit>("Tx. Serasa (%)", "TX_CONSULTASERASA"));
    edDiasFlt = grid.beside<ui::DbIntegerEdit>("Qtd. Dias FLT", "QTD_DIAS_COMP_CHEQUE");
    // Even positions open a new line and odd ones go beside them: TX_IOF at 0 starts a line,
    // TX_IOF_ADIC at 1 joins it.
    for (int i = 0; i < facIof().size(); ++i) {
        const auto& [campo, rotulo] = facIof().at(i);
        auto* e = i % 2 == 0 ? grid.field<ui::DbCurrencyEdit>(rotulo, campo)
                             : grid.beside<ui::DbCurrencyEdit>(rotulo, campo);
        // Six decimals keep small daily rates from being rounded on screen. These edits do not
        // pass through `valor`, so the numeric key filter of eventFilter leaves them alone; they
        // are kept in edIof instead.
        e->setDecimals(6);
        e->setSelectAllOnEntry(false);
        edIof << e;
    }
    edPrazoNotificacao =
        grid.field<ui::DbIntegerEdit>("Prazo Notificação Retorno Títulos (Horas)", "PRAZO_NOTIFICACAO_HORAS");
    edPrazoRecompra = grid.beside<ui::DbIntegerEdit>("Prazo Recompra Título Devolvido (Horas)",
                                                     "PRAZO_RECOMPRATITULOS_HORAS");
    edMulta = valor(grid.field<ui::DbCurrencyEdit>("Multa Devolução Título (%)", "MULTA_DEVOLUCAO"));
    edJuros =
        valor(grid.beside<ui::DbCurrencyEdit>("Juros Moratórios Devolução Título (%)", "JUROS_MORATORIOS"));
    edAdvaloremInferior =
        valor(grid.field<ui::DbCurrencyEdit>("Tx. Inferior Advalorem (%)", "TX_ADVALOREM_INFERIOR"));
    edAdvaloremSuperior =
        valor(grid.beside<ui::DbCurrencyEdit>("Tx. Superior Advalorem (%)", "TX_ADVALOREM_SUPERIOR"));
    edVlContrato = valor(grid.field<ui::DbCurrencyEdit>("Valor Contrato", "VL_CONTRATO"));
    cbTipoJuros = grid.beside<ui::DbComboBox>("Tipo Cálculo", "TIPO_JUROS");
    cbTipoJuros->setChoices({"C", "D", "S", "T"});

    // The key is marked apart because facObrigatorios() lists only the columns the user fills in.
    field("CODIGO").Required = true;
    field("CODIGO").DisplayLabel = "CODIGO";
    for (const auto& [campo, rotulo] : facObrigatorios()) {
        field(campo).Required = true;
        field(campo).DisplayLabel = QString::fromUtf8(rotulo);
    }
}

// Builds one lookup of a person among the clients, searched by name and stored by code in `campo`.
// All four lookups of the form share it and differ in object name, column and label. Panel2 is the
// parent and so deletes it.
TLookupField* TFCadConfigFac::contato(const QString& nome, const char* campo, const QString& rotulo) {
    auto* l = new TLookupField(Panel2);
    l->setObjectName(nome);
    l->bind(&qryTabela, campo);
    l->Rotulo = rotulo;
    l->SqlPesquisa = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                     "WHERE F.NOME LIKE %1\rORDER BY F.NOME";
    l->Colunas = "Codigo;Nome";
    l->CampoChave = "CODIGO";
    l->CampoLocalizar = "Nome";
    l->TituloPesquisa = "Clientes Selecionados";
    l->TabelaDescricao = "TBL_CLIENTE";
    l->CampoDescricao = "NOME";
    l->ClasseEditor = "TFCadCliente";
    // Tags the client editor opened from this lookup, so that the editor can tell it was called
    // for a "DIRETOR".
    l->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("DIRETOR")); };
    return l;
}

void TFCadConfigFac::FormShow() {
    // Both values are set before the base class shows the form, so that it opens the existing row
    // 1 for change and not a new row.
    Inclusao = false;
    Cod_Registro = 1;
    TFCadModelo::FormShow();
}

// Letters are kept as typed and quotes are allowed: a key only puts the row in edit.
bool TFCadConfigFac::FormKeyPress(QKeyEvent* e) {
    // The result is true, meaning the key is consumed, when the row refuses to go into edit;
    // otherwise the key goes on to the control. Paste, cut, Backspace and Delete count as typing
    // because they change the text too. Other keys, such as the arrows, pass without touching the
    // row's state.
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || isTypedCharacter(e) ||
        e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return !beginEditOnTyping(e);
    return false;
}

// No key is assigned here: a new row cannot be saved.
void TFCadConfigFac::qryTabelaBeforePost() {
    // The check comes before the base class's own hook, so a row without a key is refused with
    // this message and nothing further runs for it.
    if (keyField().AsString().isEmpty()) {
        Mensagem("O campo \"CODIGO\" é de preenchimento obrigatório!", MessageKind::Alerta);
        db::Abort();
    }
    TFCadModelo::qryTabelaBeforePost();
}

void TFCadConfigFac::qryTabelaBeforeDelete() {
    // Refuses without any condition; Abort is what stops the delete, the message alone would not.
    Mensagem(kMsgExclusao, MessageKind::Alerta);
    db::Abort();
}

bool TFCadConfigFac::eventFilter(QObject* watched, QEvent* event) {
    const bool valor =
        std::any_of(valores_.begin(), valores_.end(), [watched](QObject* e) { return e == watched; });
    if (event->type() == QEvent::KeyPress && valor) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Order matters here: a printable key must first put the row in edit, and is swallowed if
        // that fails, before the numeric filter may judge it. The empty-text test protects at(0),
        // since keys such as the arrows carry no text.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
        // The cast relies on `valor`: the object was found in valores_, which holds currency edits
        // only. A true result means the filter refused the key.
        if (Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched), k)) return true;
    }
    return TFCadModelo::eventFilter(watched, event);
}
