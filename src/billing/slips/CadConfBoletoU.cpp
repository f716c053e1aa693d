/*
 * Edits one slip configuration per bank account and lets it be saved only after the user accepts a
 * warning and a test slip can be generated from the values on screen. The constructor binds the
 * inputs to the record, and the bank list feeds the drop-down, the default bank of a new row and
 * the bank number of the test. Saving a configuration as the default also clears the mark on the
 * others, in the transaction shared with the post. The actions that can post run inside a wrapper
 * that undoes that clearing when the post fails.
 */
#include "CadConfBoletoU.h"

#include "CaixasLeitura.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbRadioGroup.h"
#include "EGeradorBoleto.h"
#include "Field.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "TesteConfBoleto.h"
#include "Transaction.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStringList>

#include <algorithm>

namespace {

// Each element is one line of the message. Adjacent literals without a comma between them form a
// single element, so adding or dropping a comma moves a line break. The last element must end with
// the text of kBolPergunta.
const QStringList kBolAvisoPartes = {
    "Antes de prosseguir leia: A configuração do boleto é de responsabilidade do cliente (usuário),",
    "no sistema é aceito apenas boletos do tipo sem registro, os dados devem ser solicitados junto a sua "
    "agência ",
    "bancaria onde os mesmos retornarão com dados para configuração. Antes de emitir um boleto para cliente "
    "aconselhamos ",
    "que gere um boleto de teste por exemplo num valor de 5 reais e o pague em alguma agência e verifique se "
    "entrou na",
    "conta (geralmente são 2 dias para compensação). Não nos responsabilizamos por boletos emitidos "
    "diretamente "
    "para seus ",
    "clientes e que não foram testados anteriormente. Em caso de dúvidas e auxílio agendar um suporte "
    "diretamente "
    "conosco,",
    "valor cobrado do suporte de acordo com orçamento do sistema (hora treinamento). Deseja prosseguir?"};

// Only its length is used, to cut the question off the notice shown on the form. Nothing compares
// the two texts, so a change to the closing question has to be made in both places.
const QString kBolPergunta = " Deseja prosseguir?";

// A text input holding fewer characters than its column allows.
class BolEditLimitado : public ui::DbEdit {
public:
    BolEditLimitado(int limite, QWidget* parent = nullptr) : ui::DbEdit(parent), limite_(limite) {}

protected:
    // The inherited settings run first, then the limit only ever lowers the result: with a limit
    // of 67, a length of 100 becomes 67 and one of 40 stays 40.
    void applyFieldSettings() override {
        ui::DbEdit::applyFieldSettings();
        if (maxLength() > limite_) setMaxLength(limite_);
    }

private:
    int limite_;
};

// The group carries its own title, so the grid gets an empty label. The stored values are "N" and
// "S", in the order of the captions. The title also becomes the field's display label, when the
// query has that field.
ui::DbRadioGroup* bolRadioNaoSim(FieldGrid& grid, db::Query* q, const QString& campo, const QString& rotulo,
                                 bool mesmaLinha) {
    auto* r = grid.add(QString(), new ui::DbRadioGroup(rotulo, {"Não", "Sim"}, {"N", "S"}, 2), mesmaLinha);
    r->setObjectName(campo);
    r->bind(q, campo);
    if (db::Field* f = q->FindField(campo)) f->DisplayLabel = rotulo;
    return r;
}

} // namespace

QString TFCadConfBoleto::Aviso_Responsabilidade() {
    return kBolAvisoPartes.join('\r');
}

// Built once, on the first call, and shared afterwards. A column bound by the form has to be in
// this select.
const EditorSpec& TFCadConfBoleto::Spec() {
    static const EditorSpec spec{
        "Cadastro Configura Boleto",
        261,
        "select CH_BANCOBOLETO, CODIGO, DESCRICAO, PADRAO, CEDENTE, COD_CEDENTE, CARTEIRA, "
        "AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, MODALIDADE_CONTA, CONVENIO, "
        "ESPECIE_DOC, ACEITE, JUROS, MULTA, INSTRUCAO1, INSTRUCAO2, INSTRUCAO3, "
        "INSTRUCAO4, INSTRUCAO5, LOCAL_PAGAMENTO\n"
        "from TBL_CONFBOLETO\nwhere CODIGO = :cod",
        "TBL_CONFBOLETO",
        "CODIGO",
        "GEN_COD_CONFBOLETO"};
    return spec;
}

TFCadConfBoleto::TFCadConfBoleto() : qryBanco(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    // Just these four bank codes are offered. For a record holding another code,
    // numeroBancoMostrado finds no row and returns an empty number.
    qryBanco.setSQL("select CODIGO, BANCO || ' (' || NUM_BANCO || ')' as NOME, NUM_BANCO\n"
                    "from TBL_BANCOBOLETO\nwhere CODIGO in (1, 3, 5, 6)\norder by BANCO");

    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    cbBanco = grid.beside<ui::DbLookupCombo>("Banco", "CH_BANCOBOLETO");
    cbBanco->setListSource(&qryBanco, "CODIGO", "NOME");
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
    rgPadrao = bolRadioNaoSim(grid, &qryTabela, "PADRAO", "Padrão", true);
    edCedente = grid.field("Cedente", "CEDENTE");
    edCedente->setCharCase(ui::DbEdit::CharCase::Upper);
    edCodCedente = grid.beside("Código Cedente", "COD_CEDENTE");
    edCarteira = grid.field("Carteira", "CARTEIRA");
    edAgencia = grid.beside("Agência (Ag.)", "AGENCIA");
    edContaCorrente = grid.beside("Conta Corrente (C.C.)", "CONTACORRENTE");
    edDigito = grid.add("Dígito C.C.", new BolEditLimitado(1), true);
    edDigito->setObjectName("DIGITO_CONTACORRENTE");
    edDigito->bind(&qryTabela, "DIGITO_CONTACORRENTE");
    field("DIGITO_CONTACORRENTE").DisplayLabel = "Dígito C.C.";
    edModalidade = grid.field("Modalidade Conta", "MODALIDADE_CONTA");
    grid.add(QString(), new QLabel("(Nossa Caixa)", Panel2), true);
    edConvenio = grid.beside("Convênio", "CONVENIO");
    grid.add(QString(), new QLabel("(Banco do Brasil)", Panel2), true);
    edEspecieDoc = grid.field("Espécie Doc", "ESPECIE_DOC");
    edEspecieDoc->setCharCase(ui::DbEdit::CharCase::Upper);
    rgAceite = bolRadioNaoSim(grid, &qryTabela, "ACEITE", "Aceite", true);
    edJuros = grid.field<ui::DbCurrencyEdit>("Juros (%)", "JUROS");
    edMulta = grid.beside<ui::DbCurrencyEdit>("Multa (%)", "MULTA");
    // The filter sends the key presses of both percentages through eventFilter before the inputs
    // see them.
    for (ui::DbCurrencyEdit* e : {edJuros, edMulta}) {
        e->setSelectAllOnEntry(true);
        e->installEventFilter(this);
    }
    grid.section(" Instruções Boleto");
    // Builds INSTRUCAO1 to INSTRUCAO4, each limited to 67 characters and kept in edMensagens in
    // that order.
    for (int i = 1; i <= 4; ++i) {
        const QString campo = QString("INSTRUCAO%1").arg(i);
        auto* e = grid.add(QString("Mensagem %1").arg(i), new BolEditLimitado(67));
        e->setObjectName(campo);
        e->bind(&qryTabela, campo);
        e->setCharCase(ui::DbEdit::CharCase::Upper);
        field(campo).DisplayLabel = QString("Mensagem %1").arg(i);
        edMensagens << e;
    }
    // The label shows the same notice as the save confirmation, without its question and with line
    // feeds in place of the carriage returns.
    QString orientacao = Aviso_Responsabilidade();
    orientacao.chop(kBolPergunta.size());
    lbOrientacao = grid.add(QString(), new QLabel(orientacao.replace('\r', '\n'), Panel2));
    lbOrientacao->setObjectName("lbOrientacao");
    lbOrientacao->setWordWrap(true);
    QFont pequena = lbOrientacao->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    lbOrientacao->setFont(pequena);
    edLocalPagamento = grid.field("Local Pagamento", "LOCAL_PAGAMENTO");
    edLocalPagamento->setCharCase(ui::DbEdit::CharCase::Upper);
}

// The bank list opens before the inherited show, so a row inserted from then on can take its first
// bank. With the list closed, qryTabelaAfterInsert leaves the bank unset.
void TFCadConfBoleto::FormShow() {
    runGuarded([this] {
        if (!qryBanco.Active()) qryBanco.Open();
    });
    TFCadModelo::FormShow();
}

void TFCadConfBoleto::FormClose() {
    TFCadModelo::FormClose();
    runGuarded([this] { qryBanco.Close(); });
}

void TFCadConfBoleto::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    field("PADRAO").setAsString("N");
    field("ACEITE").setAsString("N");
    // The drop-down shows the first offered bank: the new row holds it.
    if (qryBanco.Active() && !qryBanco.IsEmpty())
        field("CH_BANCOBOLETO").setValue(qryBanco.valueAt(0, qryBanco.FieldNames().indexOf("CODIGO")));
}

// Looks up the record's bank code in the open list and returns the NUM_BANCO of the matching row,
// trimmed. A null code, a closed list or no match gives an empty string.
QString TFCadConfBoleto::numeroBancoMostrado() {
    const QVariant banco = field("CH_BANCOBOLETO").Value();
    if (banco.isNull() || !qryBanco.Active()) return {};
    const int codigo = qryBanco.FieldNames().indexOf("CODIGO");
    const int numero = qryBanco.FieldNames().indexOf("NUM_BANCO");
    for (int linha = 0; linha < qryBanco.RecordCount(); ++linha)
        if (qryBanco.valueAt(linha, codigo).toInt() == banco.toInt())
            return qryBanco.valueAt(linha, numero).toString().trimmed();
    return {};
}

// Generates from the field values being edited, before they are posted. A refusal by the generator
// is shown as an alert and aborts the save; other exceptions pass through unchanged.
void TFCadConfBoleto::geraBoletoTeste() {
    DadosConfBoleto conf;
    conf.NumBanco = numeroBancoMostrado();
    conf.Agencia = field("AGENCIA").AsString();
    conf.ContaCorrente = field("CONTACORRENTE").AsString();
    conf.DigitoContaCorrente = field("DIGITO_CONTACORRENTE").AsString();
    conf.CodigoCedente = field("COD_CEDENTE").AsString();
    conf.Cedente = field("CEDENTE").AsString();
    conf.Carteira = field("CARTEIRA").AsString();
    conf.ModalidadeConta = field("MODALIDADE_CONTA").AsString();
    conf.Convenio = field("CONVENIO").AsString();
    try {
        Testa_Configuracao_Boleto(conf, os::Clock::today());
    } catch (const EGeradorBoleto& e) {
        Mensagem(e.mensagem(), MessageKind::Alerta);
        db::Abort();
    }
}

// The order matters: the confirmation, the test slip and the inherited checks can each stop the
// save before another configuration is touched.
void TFCadConfBoleto::qryTabelaBeforePost() {
    if (Confirma(Aviso_Responsabilidade()) != Answer::Sim) db::Abort();
    geraBoletoTeste();
    TFCadModelo::qryTabelaBeforePost();
    // The default's update goes in the post's transaction: both are committed together, or neither.
    if (field("PADRAO").AsString() == "S") {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL("update TBL_CONFBOLETO\nset PADRAO = 'N'\nwhere CODIGO<>:cod");
        // one default at a time: part of saving this one
        q.declareWrite(Direito_Registro().tipo);
        // The row being saved is left out: saving 7 as default while 3 holds "S" turns 3 to "N".
        // The key must be filled by now, since a comparison with null matches no row and the old
        // default would stay.
        q.ParamByName("cod").setValue(keyField().Value());
        q.ExecSQL();
        // Raised only once the update has run, it tells desfazPadraoSeFalhar that there is
        // something to undo.
        padraoPendente_ = true;
    }
}

// The post has succeeded, so the flag drops before the inherited step: an error raised there no
// longer rolls back the change of default.
void TFCadConfBoleto::qryTabelaAfterPost() {
    padraoPendente_ = false;
    TFCadModelo::qryTabelaAfterPost();
}

// Runs the action and, if it throws while the flag is still up, rolls back the clearing of the
// other defaults. An answer other than "Sim" throws before the update, so nothing is rolled back;
// a post failing after it is. The exception goes on to the caller either way.
template <class F> void TFCadConfBoleto::desfazPadraoSeFalhar(F&& step) {
    padraoPendente_ = false;
    try {
        step();
    } catch (...) {
        if (padraoPendente_) {
            padraoPendente_ = false;
            // The retaining form undoes the changes but keeps the transaction going for the
            // queries that share it.
            Modulo->Controla_Transacao(ibtTabela, TransactionAction::RollbackRetaining);
        }
        throw;
    }
}

void TFCadConfBoleto::acSalvarExecute() {
    desfazPadraoSeFalhar([this] { TFCadModelo::acSalvarExecute(); });
}

// A post made while closing gets the same protection as an explicit save.
void TFCadConfBoleto::acFecharExecute() {
    desfazPadraoSeFalhar([this] { TFCadModelo::acFecharExecute(); });
}

// Moving on posts an edit in progress.
void TFCadConfBoleto::acPrimeiroExecute() {
    desfazPadraoSeFalhar([this] { TFCadModelo::acPrimeiroExecute(); });
}
void TFCadConfBoleto::acAnteriorExecute() {
    desfazPadraoSeFalhar([this] { TFCadModelo::acAnteriorExecute(); });
}
void TFCadConfBoleto::acProximoExecute() {
    desfazPadraoSeFalhar([this] { TFCadModelo::acProximoExecute(); });
}
void TFCadConfBoleto::acUltimoExecute() {
    desfazPadraoSeFalhar([this] { TFCadModelo::acUltimoExecute(); });
}

bool TFCadConfBoleto::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == edJuros || watched == edMulta) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // A printable character first has to put the record in edit mode; if that is refused, the
        // key is swallowed. Keys without printable text, such as arrows and Backspace, skip this
        // test.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
        // A key the numeric filter claims stops here; the rest go on to the inherited filter.
        if (Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched), k)) return true;
    }
    return TFCadModelo::eventFilter(watched, event);
}
