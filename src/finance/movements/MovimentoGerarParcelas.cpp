/*
 * Generates a movement's installments, from a typed provision or from its payment condition, and
 * deletes them again. The three actions share one path: podeGerar and the user's rights are
 * checked, the pending work is committed, and ParcelasMovimento does the job on its own from the
 * movement's code. The commit has to come first, because only the code and a few parameters are
 * passed on, not the editor's unsaved fields. Results come back as values that this class turns
 * into messages, a focus change or a reload of the group.
 */
#include "MovimentoGerarParcelas.h"

#include "AmountText.h"
#include "CadMovimentoU.h"
#include "GeraParcelas.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementGroup.h"
#include "UserAction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

MovimentoGerarParcelas::MovimentoGerarParcelas(TFCadMovimento& editor) : editor_(editor) {}

void MovimentoGerarParcelas::monta(QTabWidget* pcPrincipal) {
    tsGerar = new QWidget;
    tsGerar->setObjectName("tsGerar");
    auto* gerar = new QVBoxLayout(tsGerar);
    gerar->addWidget(new QLabel("Geração de Parcelas", tsGerar));
    auto* provisao = new QGroupBox(" Provisão ", tsGerar);
    auto* provisaoLayout = new QGridLayout(provisao);
    rbAutomatico = new QRadioButton("Automático (30 dias)", provisao);
    rbAutomatico->setObjectName("rbAutomatico");
    // Radio buttons with the same parent exclude each other, so one of the two is checked from the
    // start and the handler needs to test only rbIntervalo.
    rbAutomatico->setChecked(true);
    rbIntervalo = new QRadioButton("Intervalo de", provisao);
    rbIntervalo->setObjectName("rbIntervalo");
    edIntervalo = new QLineEdit("30", provisao);
    edIntervalo->setObjectName("edIntervalo");
    edIntervalo->setValidator(new ui::WholeNumberValidator(3650, edIntervalo));
    edIntervalo->setMaximumWidth(60);
    edQtdParc = new QLineEdit("1", provisao);
    edQtdParc->setObjectName("edQtdParc");
    edQtdParc->setValidator(new ui::WholeNumberValidator(999, edQtdParc));
    edQtdParc->setMaximumWidth(60);
    edValorProvisao = new QLineEdit(provisao);
    edValorProvisao->setObjectName("edValorProvisao");
    // Display only: it takes neither typing nor focus, and the provision handler does not read it.
    edValorProvisao->setReadOnly(true);
    edValorProvisao->setFocusPolicy(Qt::NoFocus);
    edValorProvisao->setAlignment(Qt::AlignRight);
    edValorProvisao->setMaximumWidth(100);
    spVisualizar1 = mov_tela::Botao(provisao, "Gerar", "spVisualizar1");
    // Two rows, so that the page and the " Parcelamento " box below fit the editor's height.
    provisaoLayout->addWidget(rbAutomatico, 0, 0, 1, 2);
    provisaoLayout->addWidget(rbIntervalo, 0, 2);
    provisaoLayout->addWidget(edIntervalo, 0, 3);
    provisaoLayout->addWidget(new QLabel("dias", provisao), 0, 4);
    provisaoLayout->addWidget(new QLabel("Qtd. Parc.", provisao), 1, 0);
    provisaoLayout->addWidget(edQtdParc, 1, 1);
    provisaoLayout->addWidget(new QLabel("Valor", provisao), 1, 2);
    provisaoLayout->addWidget(edValorProvisao, 1, 3, 1, 2);
    provisaoLayout->addWidget(spVisualizar1, 1, 5);
    provisaoLayout->setColumnStretch(6, 1);
    gerar->addWidget(provisao);
    auto* parcelamento = new QGroupBox(" Parcelamento ", tsGerar);
    auto* parcelamentoLayout = new QHBoxLayout(parcelamento);
    parcelamentoLayout->addWidget(new QLabel("Cond. de Pag.", parcelamento));
    // The condition lookup belongs to the editor and must exist before this page is built; adding
    // it to the layout moves it into this box.
    parcelamentoLayout->addWidget(editor_.edCondPag, 1);
    spVisualizar2 = mov_tela::Botao(parcelamento, "Gerar", "spVisualizar2");
    parcelamentoLayout->addWidget(spVisualizar2);
    gerar->addWidget(parcelamento);
    gerar->addStretch();
    pcPrincipal->addTab(tsGerar, "Gerar Parcelas");
    connect(spVisualizar1, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spVisualizar1Click(); }); });
    connect(spVisualizar2, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spVisualizar2Click(); }); });
}

// Passes for PARCELA 0 as well as 1, while installment 2 or later is refused without a message.
// The query tests come first because the field is read from the current row.
bool MovimentoGerarParcelas::podeGerar() {
    return editor_.qryTabela.Active() && !editor_.qryTabela.IsEmpty() &&
           editor_.field("PARCELA").AsInteger() <= 1;
}

// Success reloads the group without a message. Otherwise the message is shown, and the focus moves
// only when the result names the condition as the cause.
void MovimentoGerarParcelas::mostraResultadoParcelas(const ResultadoParcelas& r) {
    if (r.feito) {
        editor_.reabreGrupo();
        return;
    }
    Mensagem(r.mensagem, r.tipo);
    if (r.foco == ResultadoParcelas::Foco::Condicao) editor_.edCondPag->edLookup->setFocus();
}

void MovimentoGerarParcelas::spVisualizar2Click() {
    if (!podeGerar()) return;
    // the installments are new rows of the movement's
    const UserAction acao(&editor_, {editor_.Direito_Registro(), {0, db::WriteKind::Insert}});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    // a document's movement saved just now got the condition's installments with it
    if (editor_.salvaCabecalho()) return;
    // Marks the record as changed for the rest of the program before the commit makes the saved
    // header visible to the generator.
    Registro_Alterado = 1;
    editor_.commitRetaining();
    const int condicao = editor_.field("CH_COD_CONDPAG").AsInteger();
    mostraResultadoParcelas(ParcelasMovimento(Modulo->Conect).gerarPorCondicao(editor_.codigo(), condicao));
}

// Both numbers are read before anything is saved, so a bad entry leaves the movement untouched.
// With "Intervalo de" checked, 45 days and 3 installments give automatico false, quantidade 3 and
// intervaloDias 45.
void MovimentoGerarParcelas::spVisualizar1Click() {
    if (!podeGerar()) return;
    const UserAction acao(&editor_, {editor_.Direito_Registro(), {0, db::WriteKind::Insert}});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    Provisao provisao;
    provisao.automatico = !rbIntervalo->isChecked();
    bool ok = false;
    // The validator still lets the box be empty, and toInt reports that through ok.
    provisao.quantidade = edQtdParc->text().trimmed().toInt(&ok);
    if (!ok) {
        Mensagem("Informe a quantidade de parcelas.", MessageKind::Alerta);
        edQtdParc->setFocus();
        return;
    }
    // In automatic mode the interval box is not read at all, so an empty one does not block the
    // generation.
    if (!provisao.automatico) {
        provisao.intervaloDias = edIntervalo->text().trimmed().toInt(&ok);
        if (!ok) {
            Mensagem("Informe o intervalo de dias.", MessageKind::Alerta);
            edIntervalo->setFocus();
            return;
        }
    }
    editor_.salvaCabecalho();
    Registro_Alterado = 1;
    editor_.commitRetaining();
    mostraResultadoParcelas(ParcelasMovimento(Modulo->Conect).provisionar(editor_.codigo(), provisao));
}

// Runs from the strip's button, not from this page. Everything that can refuse or cancel comes
// before the commit, so a "no" changes nothing.
void MovimentoGerarParcelas::spApagarParcClick() {
    if (!podeGerar() || editor_.codigo() == 0) return;
    // the installments and their items go for good
    const UserAction acao(&editor_, {editor_.Direito_Registro(), {0, db::WriteKind::Delete}});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    // a settled installment refuses it before the question (and again under a lock when deleting)
    if (movement_group::settledRefused(editor_.ibtTabela, editor_.codigo())) return;
    if (Confirma(TFCadMovimento::Msg_Apagar_Parcelas) != Answer::Sim) return;
    Registro_Alterado = 1;
    editor_.commitRetaining();
    // Empty on the first call. When the deletion answers Confirmar with a kept value of, say,
    // 150.00 and the user agrees, the next call passes 150.00 back as the value agreed to. A
    // further change brings another question, and any other outcome or a "no" leaves the loop.
    std::optional<db::Money> mantido;
    for (;;) {
        const ExclusaoParcelas r =
            ParcelasMovimento(Modulo->Conect).excluirParcelas(editor_.codigo(), mantido);
        if (r.estado == ExclusaoParcelas::Estado::Recusada) Mensagem(r.mensagem, MessageKind::Alerta);
        // asked again when another workstation changed installment 1 meanwhile
        if (r.estado == ExclusaoParcelas::Estado::Confirmar && Confirma(r.pergunta()) == Answer::Sim) {
            mantido = r.mantido;
            continue;
        }
        break;
    }
    // Reloaded on every way out of the loop, a refusal included, since the stored rows may differ
    // from those on screen.
    editor_.reabreGrupo();
}
