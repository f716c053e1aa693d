/*
 * Hands work over to separate programs: the pending edit is saved, a request is written to the
 * database through sibling::gravaSolicitacao and the program is then started. `gerarNFe` and
 * `selecionaCertificado` also close their datasets, commit the form's transaction before the start
 * and read the record again afterwards. `enviaEmail` leaves the editor's datasets open. The editor
 * is the QObject parent, so it owns this object and outlives its use.
 */
#include "NfeEnvio.h"

#include "CadConfigNFU.h"
#include "CadNfe_saidaU.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ListaNaturezas.h"
#include "ModuloU.h"
#include "NFeRequestCheck.h"
#include "Query.h"
#include "SiblingPrograms.h"
#include "Transaction.h"

NfeEnvio::NfeEnvio(TFCadNfe_saida* editor) : QObject(editor), editor_(editor) {}

// The outcome is judged by the editing state, since a refused save leaves the editor in edit mode.
// Callers must stop on false, or the other program would work on old data.
bool NfeEnvio::salvaEdicao() {
    if (editor_->isEditing()) editor_->acSalvarExecute();
    return !editor_->isEditing();
}

// The carrier is looked at only after the customer has passed. A null or zero carrier counts as
// none and gives no error.
QString NfeEnvio::verificaPartes() {
    db::Transaction& t = editor_->ibtTabela;
    NFeRequestCheck::Parte cliente;
    cliente.tipoConsumidor = false;
    const NFeCliente parte = NFeRequestCheck::leCliente(t, editor_->field("CHCLIENTE").Value());
    if (QString erro = NFeRequestCheck::cliente(parte, cliente); !erro.isEmpty()) return erro;

    const db::Field& transportadora = editor_->field("CHTRANSPORTADORA");
    if (transportadora.IsNull() || transportadora.AsInteger() == 0) return {};
    NFeRequestCheck::Parte carrier;
    carrier.dados = "Dados da Transportadora";
    carrier.tipo = "Transportadora";
    carrier.tipoConsumidor = false;
    return NFeRequestCheck::cliente(NFeRequestCheck::leCliente(t, transportadora.Value()), carrier);
}

void NfeEnvio::gerarNFe() {
    // An empty dataset is accepted while editing, because a new note has no stored row until it is
    // saved.
    if (!editor_->qryTabela.Active() || (editor_->qryTabela.IsEmpty() && !editor_->isEditing())) return;
    if (!salvaEdicao()) return;
    // A volume typed in the grid goes with the note; one the grid refuses stops here with its message, and
    // a new row left blank is dropped.
    db::Query& volumes = editor_->qryVolumes;
    if (volumes.Active() && volumes.State() != db::DataSetState::Browse) {
        if (volumes.State() == db::DataSetState::Insert && !volumes.Modified())
            volumes.Cancel();
        else
            volumes.Post();
    }
    const int codigo = editor_->codigoNota();
    if (codigo == 0) return;
    if (const QString erro = verificaPartes(); !erro.isEmpty()) {
        Mensagem(erro, MessageKind::Erro);
        return;
    }
    const db::Field& numero = editor_->field("NNF_B08");
    // The number picks the request: null, 0 or a negative one asks for "GerarNota", while a note
    // already numbered, say 152, asks for "envia email". Both go to the same program.
    const bool semNumero = numero.IsNull() || numero.AsInteger() <= 0;
    db::Transaction& t = editor_->ibtTabela;
    // The request is written in the transaction that holds the note's changes, so the commit below
    // makes both visible at once.
    sibling::gravaSolicitacao(&Modulo->Conect, &t, semNumero ? "GerarNota" : "envia email",
                              {{"COD_NFE", codigo}});
    // the NF-e program sees everything this editor wrote
    editor_->qryVolumes.Close();
    editor_->qryTabela.Close();
    t.Commit();

    const sibling::Partida partida = sibling::inicia(sibling::kProgramaNFe);
    if (partida)
        Mensagem(sibling::kAguarde, MessageKind::Alerta);
    else
        sibling::avisaFalha(partida, sibling::kProgramaNFe);
    // Runs even when the program did not start, because the datasets were closed above and the
    // editor would otherwise stay empty.
    releNota(codigo);
}

// The key is passed in because the caller has closed the dataset it came from. The nature lists
// are opened before the record.
void NfeEnvio::releNota(int codigo) {
    editor_->Inclusao = false;
    editor_->Cod_Registro = codigo;
    ListaNaturezas::AbreAtivas(editor_->qryNaturezas);
    ListaNaturezas::AbreTransporte(editor_->qryNatTransporte);
    editor_->openRecord();
    Registro_Alterado = 1;
    editor_->Chave_Salva = codigo;
}

void NfeEnvio::enviaEmail() {
    if (!editor_->qryTabela.Active() || (editor_->qryTabela.IsEmpty() && !editor_->isEditing())) return;
    if (!salvaEdicao()) return;
    const int codigo = editor_->codigoNota();
    if (codigo == 0) return;
    QList<sibling::Coluna> colunas{{"COD_NFE", codigo}};
    colunas += sibling::colunasIdentidade();
    sibling::gravaSolicitacao(&Modulo->Conect, &editor_->ibtTabela, "email_nfe", colunas);
    sibling::avisaFalha(sibling::inicia(sibling::kEnviaEmail), sibling::kEnviaEmail);
}

void NfeEnvio::selecionaCertificado(TFCadConfigNF* config) {
    if (config->isEditing()) config->acSalvarExecute();
    if (config->isEditing()) return;
    db::Transaction& t = config->ibtTabela;
    sibling::gravaSolicitacao(&Modulo->Conect, &t, "Alterarcertificado1");
    // the lists the commit closes are opened again with the row
    QList<db::Query*> listas;
    // Only the lists open at this moment are remembered, so one that was closed stays closed
    // afterwards.
    for (db::Query* q : {&config->qryUF, &config->qryPais, &config->qrySDE, &config->qrySFE, &config->qrySEX,
                         &config->qryEDE, &config->qryEFE, &config->qryEEX})
        if (q->Active()) listas << q;
    config->qryTabela.Close();
    t.Commit();

    const sibling::Partida partida = sibling::inicia(sibling::kProgramaNFe);
    if (partida)
        Mensagem(sibling::kAguarde, MessageKind::Alerta);
    else
        sibling::avisaFalha(partida, sibling::kProgramaNFe);
    for (db::Query* q : listas)
        q->Open();
    config->openRecord();
}
