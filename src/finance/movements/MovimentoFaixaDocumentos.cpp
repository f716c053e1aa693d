/*
 * Builds the row of document buttons under the movement editor and turns their clicks into calls
 * for the installment on screen. The row must be built before mostraParcela runs, because that
 * method indexes the button list. Receipt, slip and the two titles pack the same editor fields
 * through parcelaDocumento and hand them on, while the reminder first checks rights, asks, saves
 * the header and only then copies the fields. Buttons are enabled from two places: the editor's
 * report that the installment is saved, and a watch on the form registry that touches the slip
 * alone.
 */
#include "MovimentoFaixaDocumentos.h"

#include "CadAgendaU.h"
#include "CadMovimentoU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "UserAction.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

MovimentoFaixaDocumentos::MovimentoFaixaDocumentos(TFCadMovimento& editor) : editor_(editor) {}

void MovimentoFaixaDocumentos::monta(QWidget* corpo, QBoxLayout* layout) {
    // documents made from the movement and the generation: their windows come later
    auto* faixa = new QHBoxLayout;
    layout->addLayout(faixa);
    // The order is shared by position with botoesDocumentos and cliquesDocumentos, and index 2 is
    // taken as the slip in three places, so an entry added or moved here must be moved there too.
    const QList<std::pair<QString, QString>> documentos = {{"Gerar Lembrete", "spGerarLembrete"},
                                                           {"Recibo", "spRecibo"},
                                                           {"Boleto", "spBoleto"},
                                                           {"Duplicata", "spDuplicata"},
                                                           {"Nt. Promissória", "spPromissoria"}};
    for (const auto& [texto, nome] : documentos) {
        QPushButton* b = mov_tela::Botao(corpo, texto, nome);
        b->setEnabled(false);
        faixa->addWidget(b);
        botoesDocumentos << b;
    }
    botoesDocumentos[2]->hide();
    spExcluiParcelas = mov_tela::Botao(corpo, "Excluir Parcelas", "spExcluiParcelas");
    spExcluiParcelas->setEnabled(false);
    faixa->addWidget(spExcluiParcelas);
    faixa->addStretch();

    connect(spExcluiParcelas, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { editor_.gerar_.spApagarParcClick(); }); });
    const QList<void (MovimentoFaixaDocumentos::*)()> cliquesDocumentos = {
        &MovimentoFaixaDocumentos::SPGERARClick, &MovimentoFaixaDocumentos::sbGeraReciboClick,
        &MovimentoFaixaDocumentos::sbGeraBoletoClick, &MovimentoFaixaDocumentos::Sp_b_duplicataClick,
        &MovimentoFaixaDocumentos::Sp_b_ntpromissoriaClick};
    // value(i) gives a null member pointer past the end of the list, so a button without a handler
    // stays unconnected instead of being read out of range.
    for (int i = 0; i < botoesDocumentos.size(); ++i)
        if (auto clique = cliquesDocumentos.value(i))
            connect(botoesDocumentos[i], &QPushButton::clicked, this,
                    [this, clique] { TForm::runGuarded([this, clique] { (this->*clique)(); }); });
    // The slip editor may be registered while an installment is already on screen, so its button
    // is worked out again here. A parcelaMostrada_ that converts to 0 counts as no saved
    // installment.
    FormRegistry::watch(this, [this] {
        botoesDocumentos[2]->setEnabled(editor_.parcelaMostrada_.toInt() != 0 &&
                                        FormRegistry::has(mov_documentos::kClasseBoleto));
    });
}

void MovimentoFaixaDocumentos::mostraParcela(bool salvo) {
    for (QPushButton* b : botoesDocumentos)
        b->setEnabled(salvo);
    // the slip's button (hidden) also waits for the slip editor
    botoesDocumentos[2]->setEnabled(salvo && FormRegistry::has(mov_documentos::kClasseBoleto));
}

// The braces fill Parcela_Documento by position, so the order must follow its fields: code, type,
// contact, total, due date.
mov_documentos::Parcela_Documento MovimentoFaixaDocumentos::parcelaDocumento() {
    return {editor_.codigo(), editor_.field("TIPO_DC").AsString(),
            editor_.field("CH_COD_CONTATO").AsInteger(), editor_.field("VALOR_TOTAL").AsMoney(),
            editor_.field("DT_VENCIMENTO").AsDate()};
}

// A row still being inserted, or a code of 0, has no stored installment to make a document from,
// so the click does nothing. The other handlers open with the same test.
void MovimentoFaixaDocumentos::sbGeraReciboClick() {
    if (editor_.qryTabela.State() == db::DataSetState::Insert || editor_.codigo() == 0) return;
    mov_documentos::Gera_Recibo(parcelaDocumento());
}

void MovimentoFaixaDocumentos::sbGeraBoletoClick() {
    if (editor_.qryTabela.State() == db::DataSetState::Insert || editor_.codigo() == 0) return;
    mov_documentos::Gera_Boleto(parcelaDocumento());
}

void MovimentoFaixaDocumentos::Sp_b_duplicataClick() {
    if (editor_.qryTabela.State() == db::DataSetState::Insert || editor_.codigo() == 0) return;
    mov_documentos::Gera_Titulo(parcelaDocumento(), "D");
}

void MovimentoFaixaDocumentos::Sp_b_ntpromissoriaClick() {
    if (editor_.qryTabela.State() == db::DataSetState::Insert || editor_.codigo() == 0) return;
    mov_documentos::Gera_Titulo(parcelaDocumento(), "N");
}

void MovimentoFaixaDocumentos::SPGERARClick() {
    if (editor_.qryTabela.State() == db::DataSetState::Insert || editor_.codigo() == 0) return;
    if (editor_.field("DT_VENCIMENTO").IsNull()) {
        Mensagem("O campo Dt.Vencimento é de preenchimento obrigatório!", MessageKind::Alerta);
        return;
    }
    // Whether a reminder exists decides the right that is asked for, the wording of the question
    // and the branch taken at the end: one found means Modify and an update, none means Insert and
    // a new one.
    const bool existe = mov_documentos::Conta_Lembretes(editor_.ibtTabela, editor_.codigo()) > 0;
    // the appointment is a row of the agenda's
    const UserAction acao(
        &editor_, {editor_.Direito_Registro(),
                   {TFCadAgenda::Spec().screen, existe ? db::WriteKind::Modify : db::WriteKind::Insert}});
    if (!acao) return;
    if (Confirma(existe ? "Tem certeza que deseja alterar o lembrete?"
                        : "Tem certeza que deseja criar lembrete?") != Answer::Sim)
        return;
    // Saved after the answer, so that a refusal leaves the header as it was, and before the fields
    // are copied, so that the reminder carries the saved values.
    editor_.salvaCabecalho();
    mov_documentos::Lembrete_Movimento m;
    m.codMovimento = editor_.codigo();
    m.contato = editor_.field("CH_COD_CONTATO").Value();
    m.vencimento = editor_.field("DT_VENCIMENTO").AsDate();
    m.historico = editor_.field("HISTORICO").AsString();
    m.tipoDC = editor_.field("TIPO_DC").AsString();
    m.totalTexto = editor_.edTotal->text();
    if (!existe) {
        mov_documentos::Cria_Lembrete(editor_.ibtTabela, m);
        Mensagem("Lembrete inserido com sucesso!", MessageKind::Informacao);
    } else {
        mov_documentos::Altera_Lembrete(editor_.ibtTabela, m);
        editor_.commitRetaining();
        Mensagem("Lembrete alterado com sucesso!", MessageKind::Informacao);
    }
}
