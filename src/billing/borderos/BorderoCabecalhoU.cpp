/*
 * Builds the header of the borderô editor and refills it when the contract changes. The
 * constructor creates the inputs, keeps them in the editor's own members and binds the editable
 * ones to the borderô query, so their values live in that query and not in this widget. A contract
 * key goes to Contrato_Mudou, which reads the contract through the session, shows it and, on a
 * borderô without a valid code, writes the starting rates into the query. Mostra_Totais works
 * apart from that: it takes the contract key from the borderô record and asks the session for two
 * totals that differ only in their date limit.
 */
#include "BorderoCabecalhoU.h"

#include "BorderoSessao.h"
#include "CadBorderoU.h"
#include "Clock.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbIntegerEdit.h"
#include "DbRadioGroup.h"
#include "Field.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "Query.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Amounts and counts keep the default right alignment; text and dates pass false.
QLineEdit* fcCaixa(QWidget* parent, const char* name, bool direita = true) {
    QLineEdit* e = TFCadDocumento::Caixa_Somente_Leitura(parent, name);
    if (direita) e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

BorderoCabecalho::BorderoCabecalho(TFCadBordero& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    db::Query& bordero = editor.Documento();
    FieldGrid top(this, &bordero);
    editor.edCodigo = top.field("Código", "CODIGO");
    TFCadBordero::Somente_Leitura(editor.edCodigo);
    editor.edDtCadastro = top.beside("Dt. Cadastro", "DT_CADASTRO");
    TFCadBordero::Somente_Leitura(editor.edDtCadastro);
    editor.edDtBase = top.beside<ui::DbDateEdit>("Dt. Base", "DT_BASE");
    editor.rgCarteira = new ui::DbRadioGroup("Carteira", {"Cheques", "Duplicatas"}, {"C", "D"}, 2, this);
    editor.rgCarteira->setObjectName("CARTEIRA");
    editor.rgCarteira->bind(&bordero, "CARTEIRA");
    top.add("", editor.rgCarteira, true);
    // The editor filters the events of the rates passed through here and lists them in taxas_. The
    // IOF rates and the day count are created without it and get neither.
    auto taxa = [&editor](ui::DbCurrencyEdit* e) {
        e->installEventFilter(&editor);
        editor.taxas_ << e;
        return e;
    };
    editor.edTxCompra = taxa(top.field<ui::DbCurrencyEdit>("Tx. Compra (%)", "TX_COMPRA_MES"));
    editor.edTxAdvalorem = taxa(top.beside<ui::DbCurrencyEdit>("Tx. Advalorem (%)", "TX_ADVALOREM"));
    editor.edDiasFlt = top.beside<ui::DbIntegerEdit>("Qtd. Dias FLT", "QTD_DIAS_FLT");
    editor.edTxIof = top.beside<ui::DbCurrencyEdit>("Tx. IOF/dia (%)", "TX_IOF");
    editor.edTxIofAdic = top.beside<ui::DbCurrencyEdit>("Tx. IOF Adic.(%)", "TX_IOF_ADIC");
    for (ui::DbCurrencyEdit* e : {editor.edTxIof, editor.edTxIofAdic})
        e->setDecimals(6);
    editor.cbTipoJuros = top.beside<ui::DbComboBox>("Tipo Cálculo", "TIPO_JUROS");
    editor.cbTipoJuros->setChoices({"C", "D", "S", "T"});

    editor.edContrato = new TLookupField(this);
    // The members are filled by position, so a change in the declaration of Pesquisa has to be
    // followed here.
    TFCadBordero::Pesquisa p{
        editor.edContrato,
        "edContrato",
        "CHCONTRATO_FAC",
        "Select F.CODIGO AS Contrato, C.Nome AS Nome\rFROM TBL_CONTRATO_FAC F\rINNER JOIN TBL_CLIENTE C "
        "ON (C.CODIGO=F.CHCONTRATANTE)\rWHERE F.CODIGO LIKE %1\rORDER BY F.CODIGO",
        "Contrato;Nome",
        "Nome",
        "Contratos Selecionados",
        "CHCONTRATO_FAC",
        "TBL_CONTRATO_FAC",
        "CODIGO",
        "TFCadContratoFac",
        QString(),
        nullptr,
        {}};
    editor.Prepara_Pesquisa(p);
    // This is the alias the select above gives F.CODIGO; rename both together.
    editor.edContrato->CampoChave = "CONTRATO";
    editor.edContrato->lbDica->setText("Filtro(F3)/Novo(F2)");
    top.add("Contrato", editor.edContrato);
    editor.edContratante = top.add("Contratante", fcCaixa(this, "edContratante", false), true);
    editor.edContratante->setMinimumWidth(260);
    editor.edVlLimite = top.add("Vl. Limite Crédito (R$)", fcCaixa(this, "edVlLimite"), true);
    editor.edDtValidade = top.add("Dt. Validade Contrato", fcCaixa(this, "edDtValidade", false), true);
    editor.edVlAberto = top.add("Vl. Total Aberto", fcCaixa(this, "edVlAberto"));
    editor.edQtdAberto = top.add("Qtd.Tit.", fcCaixa(this, "edQtdAberto"), true);
    editor.edVlAtraso = top.add("Vl. Total Atraso", fcCaixa(this, "edVlAtraso"), true);
    editor.edQtdAtraso = top.add("Qtd.Tit.", fcCaixa(this, "edQtdAtraso"), true);
    editor.rgIofEnviado = new ui::DbRadioGroup("IOF Gerado (Enviado)?", {"Sim", "Não"}, {"S", "N"}, 2, this);
    editor.rgIofEnviado->setObjectName("IOF_ENVIADO");
    editor.rgIofEnviado->bind(&bordero, "IOF_ENVIADO");
    top.add("", editor.rgIofEnviado);
    editor.rgNfseEnviada = new ui::DbRadioGroup("NFSe Gerada?", {"Sim", "Não"}, {"S", "N"}, 2, this);
    editor.rgNfseEnviada->setObjectName("NFSE_ENVIADA");
    editor.rgNfseEnviada->bind(&bordero, "NFSE_ENVIADA");
    top.add("", editor.rgNfseEnviada, true);
    editor.edNumNfse = top.beside<ui::DbIntegerEdit>("Num. NFSe", "NUM_NFSE");
}

// The IOF and NFS-e marks and the note number are left out, so locking this list does not touch
// them.
QList<QWidget*> BorderoCabecalho::Campos() const {
    return {editor_.edDtBase,    editor_.edTxCompra, editor_.edTxAdvalorem,
            editor_.edDiasFlt,   editor_.edTxIof,    editor_.edTxIofAdic,
            editor_.cbTipoJuros, editor_.rgCarteira, editor_.edContrato};
}

void BorderoCabecalho::Limpa_Contrato() {
    for (QLineEdit* e : {editor_.edContratante, editor_.edVlLimite, editor_.edDtValidade})
        e->clear();
}

// Works in stages, each with its own exit: the boxes are filled for a contract that is found, the
// client key is written only while editing, and the rates only on a new borderô.
void BorderoCabecalho::Contrato_Mudou(const QVariant& key) {
    BorderoSessao& sessao = *editor_.Sessao();
    db::Query& bordero = editor_.Documento();
    const bool achou = sessao.Le_Contrato(key);
    if (!achou) {
        // A valid key that finds no contract leaves the lookup text in place; only a missing key
        // clears it.
        if (!key.isValid()) editor_.edContrato->edLookup->clear();
        Limpa_Contrato();
        return;
    }
    db::Query& c = sessao.qryContrato;
    editor_.edContrato->edLookup->setText(c.FieldByName("CODIGO").AsString());
    editor_.edContratante->setText(c.FieldByName("NOME").AsString());
    editor_.edVlLimite->setText(c.FieldByName("VL_LIMITE_CREDITO").AsMoney().toString(2));
    editor_.edDtValidade->setText(c.FieldByName("DT_VALIDADE").AsDate().toString("dd/MM/yyyy"));
    // Outside editing only the boxes change; the lines below write to the borderô record.
    if (!editor_.isEditing()) return;
    bordero.FieldByName("CHCLIENTE_CONTRATO").setValue(c.FieldByName("CODIGO_CLI").Value());
    if (TFCadBordero::Chave_Valida(editor_.Valor("CODIGO")).isValid()) return;
    // only a new borderô takes the contract's and the settings' rates
    sessao.Le_Config();
    // Taxas_Novo takes no arguments and works from what the session holds, so the contract and the
    // settings have to be read before it.
    const BorderoTaxas t = sessao.Taxas_Novo();
    bordero.FieldByName("TX_COMPRA_MES").setAsMoney(t.txCompra);
    bordero.FieldByName("TIPO_JUROS").setValue(t.tipoJuros);
    bordero.FieldByName("QTD_DIAS_FLT").setValue(t.diasFlt);
    bordero.FieldByName("TX_ADVALOREM").setAsMoney(t.txAdvalorem);
    if (t.iof.escolha == BorderoIof::Escolha::PessoaFisica) {
        Mensagem(TFCadBordero::kMsgPessoaFisica, MessageKind::Alerta);
        // the refused client's contract does not stay on the borderô
        bordero.FieldByName("CHCONTRATO_FAC").Clear();
        bordero.FieldByName("CHCLIENTE_CONTRATO").Clear();
        return;
    }
    // With any other choice the two IOF fields keep the values they had.
    if (t.iof.escolha == BorderoIof::Escolha::Taxas) {
        // Written as floating point, unlike the rates set with setAsMoney: Money holds 4 decimals,
        // while these two inputs show 6, so 0,000041 would become 0,0000.
        bordero.FieldByName("TX_IOF").setValue(t.iof.iof.toDouble());
        bordero.FieldByName("TX_IOF_ADIC").setValue(t.iof.iofAdic.toDouble());
    }
    editor_.applyState();
}

// The boxes are cleared first, so a borderô without a contract shows blanks and not the totals of
// the one before.
void BorderoCabecalho::Mostra_Totais() {
    for (QLineEdit* e : {editor_.edVlAberto, editor_.edQtdAberto, editor_.edVlAtraso, editor_.edQtdAtraso})
        e->clear();
    const QVariant contrato = TFCadBordero::Chave_Valida(editor_.Valor("CHCONTRATO_FAC"));
    if (!contrato.isValid()) return;
    BorderoSessao& sessao = *editor_.Sessao();
    const QDateTime agora = os::Clock::now();
    // The open total is the overdue call with its limit moved 36500 days, about 100 years, ahead,
    // so the date cuts off practically nothing. Both limits come from one clock reading.
    const BorderoTotais aberto =
        sessao.Totais_Contrato(contrato.toInt(), QDateTime(agora.date().addDays(36500), agora.time()));
    const BorderoTotais atraso = sessao.Totais_Contrato(contrato.toInt(), agora);
    editor_.edVlAberto->setText(aberto.valor.toString(2));
    editor_.edQtdAberto->setText(QString::number(aberto.quantidade));
    editor_.edVlAtraso->setText(atraso.valor.toString(2));
    editor_.edQtdAtraso->setText(QString::number(atraso.quantidade));
}
