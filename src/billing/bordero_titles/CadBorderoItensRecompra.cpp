/*
 * Repurchases, undoes the repurchase of and extends a title from the title editor, and builds the
 * editor's page of history and installments. A click asks for the user's rights, commits the
 * session, reads the title as stored through BorderoRecompra and compares it with what the window
 * shows; only then come the confirmation, the charges dialog where one applies, and the write
 * through grava. Afterwards aposRecompra reads the borderô's title row again and atualizaRecompra
 * resets the two buttons from the stored status. The history page works on a transaction of its
 * own, so saving or deleting a history row commits apart from the borderô session.
 */
#include "CadBorderoItensRecompra.h"

#include "BorderoParcelas.h"
#include "BorderoRecompra.h"
#include "BorderoSessao.h"
#include "CadBorderoItensSubretU.h"
#include "CadBorderoItensU.h"
#include "CadContratoItensLancU.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "Field.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "TFormU.h"
#include "UserAction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Also parses the texts the charges dialog hands back, so it has to match the pattern that dialog
// writes with; a different one would turn its dates into invalid QDate values.
const char* const kRcFormato = "dd/MM/yyyy";

// The button takes no focus, so a click leaves the keyboard in the input being edited. The caption
// is read as UTF-8.
QPushButton* rcBotao(QWidget* pai, const char* nome, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// ---- the history and installments page ----

RcHistorico::RcHistorico(QWidget* parent) : QWidget(parent), ibtHistorico(&Modulo->Conect) {
    setObjectName("tsHistorico");
    // Both queries share ibtHistorico, so a commit made for the history also covers the
    // installments read.
    for (db::Query* q : {&qryhistitens, &qryparcelas}) {
        q->setDatabase(&Modulo->Conect);
        q->setTransaction(&ibtHistorico);
    }
    // The order by CODIGO is what lets Abre select the highest code with Last().
    qryhistitens.setSQL("select * from TBL_BORDERO_ITENS_HIST where CHBORDEROITENS = :cod order by CODIGO");
    qryhistitens.setUpdateObject(&uphistitens);
    auto* corpo = new QHBoxLayout(this);
    corpo->setContentsMargins(4, 4, 4, 4);

    auto* historico = new QGroupBox(QString::fromUtf8("Histórico do iten de borderô"), this);
    historico->setObjectName("gbHistorico");
    auto* lh = new QVBoxLayout(historico);
    auto* botoes = new QHBoxLayout;
    sps_editar = rcBotao(historico, "sps_editar", "Editar");
    sps_salvar = rcBotao(historico, "sps_salvar", "Salvar");
    sps_excluir = rcBotao(historico, "sps_excluir", "Excluir");
    sps_cancelar = rcBotao(historico, "sps_cancelar", "Cancelar");
    for (QPushButton* b : {sps_editar, sps_salvar, sps_excluir, sps_cancelar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    lh->addLayout(botoes);
    DBGrid_hist = new ui::DbGrid(historico);
    DBGrid_hist->setObjectName("DBGrid_hist");
    DBGrid_hist->setQuery(&qryhistitens);
    DBGrid_hist->setColumns({{"CODIGO", "Cod."},
                             {"DT_HISTORICO", "Dt. Evento"},
                             {"TIPO_ORIGEM", "Tipo Hist."},
                             {"OBSERVACAO", QString::fromUtf8("Observação"), 40},
                             {"DT_NOVA_VENC", "Dt. Venc."},
                             {"DT_NOVA_PREVBAIXA", "Dt. Prev. Baixa"},
                             {"VL_COBRANCA", "Vl. Encargos", 0, {}, "#0.00"}});
    DBGrid_hist->setMinimumHeight(60);
    lh->addWidget(DBGrid_hist, 1);
    // The row held by "Editar" is changed here.
    auto* g = new QGridLayout;
    edDtHistorico = new ui::DbDateEdit(historico);
    edTipoOrigem = new ui::DbEdit(historico);
    edObservacao = new ui::DbEdit(historico);
    edDtNovaVenc = new ui::DbDateEdit(historico);
    edDtNovaPrevBaixa = new ui::DbDateEdit(historico);
    edVlCobranca = new ui::DbCurrencyEdit(historico);
    edVlCobranca->setDisplayFormat("#0.00");
    // Each widget is listed twice because it is used through two base types: QWidget for the
    // layout and enabling, BoundWidget for the binding to the query.
    const std::tuple<const char*, const char*, QWidget*, ui::BoundWidget*> campos[] = {
        {"Dt. Evento", "DT_HISTORICO", edDtHistorico, edDtHistorico},
        {"Tipo Hist.", "TIPO_ORIGEM", edTipoOrigem, edTipoOrigem},
        {"Observação", "OBSERVACAO", edObservacao, edObservacao},
        {"Dt. Venc.", "DT_NOVA_VENC", edDtNovaVenc, edDtNovaVenc},
        {"Dt. Prev. Baixa", "DT_NOVA_PREVBAIXA", edDtNovaPrevBaixa, edDtNovaPrevBaixa},
        {"Vl. Encargos", "VL_COBRANCA", edVlCobranca, edVlCobranca}};
    int c = 0;
    for (const auto& [rotulo, campo, w, b] : campos) {
        w->setObjectName(QString("hist_") + campo);
        b->bind(&qryhistitens, campo);
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), historico), 0, c);
        g->addWidget(w, 1, c);
        // The note gets 3 of the 8 stretch parts, the other five inputs 1 each.
        g->setColumnStretch(c, QString(campo) == "OBSERVACAO" ? 3 : 1);
        // mostraEstado enables and disables exactly the inputs collected here; an input left out
        // would stay enabled with no row in edit.
        entradas_ << w;
        ++c;
    }
    lh->addLayout(g);
    corpo->addWidget(historico, 1);

    auto* parcelas = new QGroupBox(QString::fromUtf8("Parcelas do Título (Itens Borderô)"), this);
    parcelas->setObjectName("gbParcelas");
    auto* lp = new QVBoxLayout(parcelas);
    DBGrid_parcelas = new ui::DbGrid(parcelas);
    DBGrid_parcelas->setObjectName("DBGrid_parcelas");
    DBGrid_parcelas->setQuery(&qryparcelas);
    DBGrid_parcelas->setColumns({{"CODIGO", QString::fromUtf8("Cód. Item Bord.")},
                                 {"NUMERO", QString::fromUtf8("Num. Título")},
                                 {"NUMERO_NF", "Num. NF"},
                                 {"DT_VENCIMENTO", "Dt. Vencimento"},
                                 {"VL_ORIGINAL", "Vl. Original", 0, {}, "#0.00"},
                                 {"SITUACAO", QString::fromUtf8("Situação")},
                                 {"STATUS", "Status"},
                                 {"CHCODIGOITEM_PARCELA", "Cod. Item Ori Parc."}});
    DBGrid_parcelas->setMinimumHeight(60);
    lp->addWidget(DBGrid_parcelas, 1);
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel("Vl. Total NF:", parcelas));
    lbVlTotalNf = new QLabel("0,00", parcelas);
    lbVlTotalNf->setObjectName("lbVlTotalNf");
    total->addWidget(lbVlTotalNf);
    lp->addLayout(total);
    corpo->addWidget(parcelas, 1);

    connect(sps_editar, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { sps_editarClick(); }); });
    connect(sps_salvar, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { sps_salvarClick(); }); });
    connect(sps_excluir, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { sps_excluirClick(); }); });
    connect(sps_cancelar, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { sps_cancelarClick(); }); });
    // The click handlers never refresh the buttons themselves: Edit, Post and Cancel change the
    // query's state and this signal does it. The direct call below sets the first display, before
    // any state change.
    connect(&qryhistitens, &db::Query::stateChanged, this, [this] { mostraEstado(); });
    mostraEstado();
}

// Insert counts as well as Edit, so a row in either state can be saved or cancelled and is not
// taken for one at rest.
bool RcHistorico::editando() const {
    const db::DataSetState s = qryhistitens.State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// Derives every enabled state from the query alone. With a row at rest, "Editar" and "Excluir" are
// on; with a row in edit, the inputs, "Salvar" and "Cancelar" are on; with no rows and no edit,
// all four buttons are off.
void RcHistorico::mostraEstado() {
    const bool edita = editando();
    for (QWidget* w : entradas_)
        w->setEnabled(edita);
    const bool linha = qryhistitens.Active() && !qryhistitens.IsEmpty();
    sps_editar->setEnabled(linha && !edita);
    sps_excluir->setEnabled(linha && !edita);
    sps_salvar->setEnabled(edita);
    sps_cancelar->setEnabled(edita);
}

// Decides separately for the two lists. With title 12 and group 5 shown, Abre(12, 7) leaves the
// history alone, even a row in edit, and reads only the installments; Abre(13, 5) reads only the
// history and drops a row in edit without asking. titulo_ starts at -1, so the first call reads
// even for code 0.
void RcHistorico::Abre(int tituloBordero, const QVariant& itemParcela, bool forca) {
    const bool mudouTitulo = tituloBordero != titulo_;
    if (forca || mudouTitulo || !qryhistitens.Active()) {
        if (editando() && !forca && !mudouTitulo) return;
        // The edit is cancelled before the commit and the close, so half-typed values are not part
        // of what is committed.
        if (editando()) qryhistitens.Cancel();
        if (ibtHistorico.InTransaction()) ibtHistorico.CommitRetaining();
        qryhistitens.Close();
        qryhistitens.ParamByName("cod").setValue(tituloBordero);
        qryhistitens.Open();
        qryhistitens.Last();
    }
    if (forca || mudouTitulo || itemParcela != parcela_ || !qryparcelas.Active()) {
        bordero_parcelas::Abre(qryparcelas, itemParcela);
        // The total is taken from the rows just opened, so it has to follow the read; it is
        // rounded to two decimals for display only.
        lbVlTotalNf->setText(bordero_parcelas::Total(qryparcelas).rounded(2).toString(2));
    }
    // Remembered only after both reads went through. If one throws, the old keys stay and the next
    // call for the same title still counts as a change and reads again.
    titulo_ = tituloBordero;
    parcela_ = itemParcela;
    mostraEstado();
}

void RcHistorico::sps_editarClick() {
    // The conditions of the button are tested again because the method is public and can be called
    // without a click.
    if (!qryhistitens.Active() || qryhistitens.IsEmpty() || editando()) return;
    qryhistitens.Edit();
    edObservacao->setFocus();
}

void RcHistorico::sps_salvarClick() {
    if (!editando()) return;
    // A post that throws skips the commit. The state change caused by a successful one switches
    // the inputs off through mostraEstado.
    qryhistitens.Post();
    ibtHistorico.CommitRetaining();
}

void RcHistorico::sps_excluirClick() {
    if (!qryhistitens.Active() || qryhistitens.IsEmpty() || editando()) return;
    if (Confirma(kMsgExcluir) != Answer::Sim) return;
    // The deletion is committed at once, so "Cancelar" cannot bring the row back; the question
    // above is the only way out.
    qryhistitens.Delete();
    ibtHistorico.CommitRetaining();
}

void RcHistorico::sps_cancelarClick() {
    // Only values not yet posted are dropped, so there is nothing to commit here.
    if (editando()) qryhistitens.Cancel();
}

// ---- the title editor's repurchase and extension ----

void TFCadBorderoItens::montaRecompra() {
    // Created without a parent: addTab hands the page to the tab widget, which then owns it.
    // pcPaginas and the two buttons must exist by now, which is why the constructor calls this
    // method last.
    rcHistorico = new RcHistorico;
    // the history rows are the title's: they answer to this editor's rights
    Direitos_Na_Transacao(rcHistorico->ibtHistorico);
    pcPaginas->addTab(rcHistorico, QString::fromUtf8("Histórico / Parcelas"));
    connect(sp_recompra, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sp_recompratituloClick(); }); });
    connect(sp_prorrogar, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sp_prorrogadoClick(); }); });
}

// Reads the status from TBL_CHEQUE on the session's transaction instead of from the borderô's row,
// which may still hold an earlier one. A title not found gives an empty text, and the trim lets
// "RE" match even when the column comes padded with blanks.
QString TFCadBorderoItens::statusTitulo() {
    db::Query q(&sessao_->Banco(), &sessao_->Transacao());
    q.setSQL("select STATUS from TBL_CHEQUE where CODIGO = :cod");
    q.ParamByName("cod").setValue(titulo().FieldByName("CHCHEQUE").AsInteger());
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName("STATUS").AsString().trimmed();
}

// Sets the two buttons and the history page from the stored status. "RE" turns the first button
// into the undo and switches the extension off; "PO" changes only the caption, so an extended
// title can be extended again. A new title has both buttons off.
void TFCadBorderoItens::atualizaRecompra() {
    if (!sessao_ || !titulo().Active() || !rcHistorico) return;
    const bool existente = !titulo().IsEmpty() && !tituloNovo();
    // The title's state as stored: a repurchase or an extension changes it without re-reading the titles.
    const QString status = existente ? statusTitulo() : QString();
    // Kept for the click: sp_recompratituloClick decides between repurchase and undo by what the
    // user saw, then checks that against the database.
    statusMostrado_ = status;
    sp_recompra->setText(status == "RE" ? QString::fromUtf8("Desfazer recompra título?")
                                        : QString::fromUtf8("Recomprar título?"));
    sp_prorrogar->setText(status == "PO" ? "Prorrogado" : "Prorrogar?");
    sp_recompra->setEnabled(existente);
    sp_prorrogar->setEnabled(existente && status != "RE");
    // A new title has no code yet, so the page is opened for code 0 and a null group instead of
    // keeping the rows of the title shown before.
    rcHistorico->Abre(existente ? titulo().FieldByName("CODIGO").AsInteger() : 0,
                      existente ? titulo().FieldByName("CHCODIGOITEM_PARCELA").Value() : QVariant());
}

// Builds the list of rights an action needs before it starts. With fatura it includes inserting
// contract items, as charges are billed there; undoing a repurchase passes false and does not need
// that right. The borderô's own right is added only when the session's transaction is guarded by a
// form.
QList<Direito> TFCadBorderoItens::direitosEncargos(bool fatura) {
    QList<Direito> d{{0, db::WriteKind::Modify}};
    if (fatura) d << Direito{TFCadContratoItensLanc::Spec().screen, db::WriteKind::Insert};
    // the borderô's row of the title takes the new dates, on the borderô's transaction
    if (sessao_)
        if (const auto* bordero = dynamic_cast<const TForm*>(sessao_->Transacao().guard()))
            d << Direito{bordero->Tela_Direitos(), db::WriteKind::Modify};
    return d;
}

QString TFCadBorderoItens::Msg_Titulo_Mudou_Acao(const QString& numero, const QString& mudancas,
                                                 const QString& acao) {
    // The three-argument arg() fills all the places in one pass, so a "%2" inside the title number
    // would stay plain text.
    return QString::fromUtf8("O título nº %1 mudou em outra estação desde que foi lido aqui: %2. O título do "
                             "borderô foi lido de novo como está gravado e %3 conta a partir dele.")
        .arg(numero, mudancas, acao);
}

// Compares the two dates the window holds with the stored ones and tells the user about each
// difference, but does not stop the action: podeAlterar goes on after it. Two empty dates count as
// equal, since invalid QDate values compare equal.
void TFCadBorderoItens::confereGravado(const BorderoRecompra::Gravado& gravado, const QString& acao) {
    db::Query& t = titulo();
    QStringList mudancas;
    const struct {
        const char* campo;
        const char* nome;
        QDate agora;
    } datas[] = {{"DT_VENCIMENTO", "o vencimento", gravado.vencimento},
                 {"DT_PREVBAIXA", "a previsão de baixa", gravado.prevBaixa}};
    for (const auto& d : datas) {
        const QDate lida = t.FieldByName(d.campo).AsDate();
        if (lida != d.agora)
            mudancas << BorderoSessao::Msg_Mudanca(QString::fromUtf8(d.nome), lida.toString(kRcFormato),
                                                   d.agora.toString(kRcFormato));
    }
    // With no difference the row is not read again. Otherwise the message comes first and the row
    // is refreshed after it, so the charges dialog opened later starts from the stored dates.
    if (mudancas.isEmpty()) return;
    Mensagem(Msg_Titulo_Mudou_Acao(gravado.numero, mudancas.join(" e "), acao), MessageKind::Alerta);
    aposRecompra();
}

// A title that already has a movement is refused; dates changed elsewhere only bring a message and
// a fresh read. The caller's acao text ends up inside that message.
bool TFCadBorderoItens::podeAlterar(const BorderoRecompra::Gravado& gravado, const QString& acao) {
    if (gravado.movimento > 0) {
        Mensagem(BorderoRecompra::kMsgMovimento, MessageKind::Alerta);
        return false;
    }
    confereGravado(gravado, acao);
    return true;
}

EncargosTitulo TFCadBorderoItens::dialogoEncargos() {
    // Cleared first, because these members outlive one use: if the dialog is refused or destroyed,
    // the values of an earlier action must not be handed on.
    Vl_Encargos = db::Money();
    Nova_Dt_Vencimento.clear();
    Nova_Dt_PrevBaixa.clear();
    Obs_Historico.clear();
    db::Query& t = titulo();
    const QDate prevBaixa = t.FieldByName("DT_PREVBAIXA").AsDate();
    // ShowModal runs an event loop in which the window can be destroyed. The QPointer then becomes
    // null and the cleared values above are returned; otherwise the results are copied out before
    // the dialog is deleted here.
    QPointer<TFCadBorderoItens_subret> d(new TFCadBorderoItens_subret);
    d->Create(this);
    if (!d->Refused()) {
        d->Qtd_Dias_Flt = t.FieldByName("QTD_DIAS_FLT").AsInteger();
        // The dialog gets one rate, the monthly purchase rate plus the ad valorem one: 3.50 and
        // 0.50 become 4.00.
        d->Tx_Encargos = t.FieldByName("TX_COMPRA_MES").AsMoney() + t.FieldByName("TX_ADVALOREM").AsMoney();
        d->Dt_PrevBaixa_Ori = prevBaixa.isValid() ? prevBaixa.toString(kRcFormato) : QString();
        d->Vl_Original = t.FieldByName("VL_ORIGINAL").AsMoney();
        d->Tipo_Juros = t.FieldByName("TIPO_JUROS").AsString();
        d->ShowModal();
    }
    if (d) {
        Vl_Encargos = d->Vl_Encargos;
        Nova_Dt_Vencimento = d->Nova_Dt_Vencimento;
        Nova_Dt_PrevBaixa = d->Nova_Dt_PrevBaixa;
        Obs_Historico = d->Obs_Historico;
        delete d.data();
    }
    // Empty texts, as left by a dialog closed without "OK", become invalid dates here. The last
    // value is the forecast date read before the dialog opened, not the new one.
    return {Vl_Encargos, QDate::fromString(Nova_Dt_Vencimento, kRcFormato),
            QDate::fromString(Nova_Dt_PrevBaixa, kRcFormato), Obs_Historico, prevBaixa};
}

// Runs the write of an action after committing the session. Only PrevisaoMudou is handled here:
// its message is shown, the window is refreshed and false is returned, so the caller just stops.
// Any other exception passes on to the caller's runGuarded.
bool TFCadBorderoItens::grava(const std::function<void()>& escrita) {
    // nothing of this window's is held on the rows the action writes
    sessao_->Commit();
    try {
        escrita();
        return true;
    } catch (const PrevisaoMudou& e) {
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Alerta);
    }
    aposRecompra();
    atualizaRecompra();
    return false;
}

// The row is read before the message is shown, so the stored dates are already in the window
// behind it; the buttons and the remembered status follow once it is answered.
void TFCadBorderoItens::conclui(const QString& mensagem) {
    aposRecompra();
    Mensagem(mensagem, MessageKind::Alerta);
    atualizaRecompra();
}

void TFCadBorderoItens::aposRecompra() {
    // The action wrote the borderô title row's dates with the title's: the row is read again as stored, what
    // was typed in it kept, and stays in edit for the next save. A row gone meanwhile is left to its save.
    if (!sessao_->Rele_Titulo()) return;
    poeEmEdicao();
    // a slip with the old date was cancelled
    mostraBoleto();
    // Forced, because the title code is the same as before and Abre would otherwise keep the rows
    // it already shows. A history row in edit is dropped by this.
    rcHistorico->Abre(titulo().FieldByName("CODIGO").AsInteger(),
                      titulo().FieldByName("CHCODIGOITEM_PARCELA").Value(), true);
}

// Handles both directions of the button. The undo asks once and writes; the repurchase also checks
// the movement and the dates and collects the charges. Nothing is written before the last answer.
void TFCadBorderoItens::sp_recompratituloClick() {
    if (!sessao_ || !titulo().Active() || titulo().IsEmpty() || tituloNovo()) return;
    const int codigo = titulo().FieldByName("CODIGO").AsInteger();
    BorderoRecompra escrita(sessao_->Banco());
    // what the button offered, against the title as stored now
    const bool desfaz = statusMostrado_ == "RE";
    // the title changes; a repurchase bills the client's contract an open invoice
    const UserAction acao(this, direitosEncargos(!desfaz));
    if (!acao) return;
    sessao_->Commit();
    const BorderoRecompra::Gravado gravado = escrita.Le(codigo);
    // Refuses when the offer no longer fits. An offered undo on a title no longer "RE" reports
    // that it is not repurchased; an offered repurchase on a title already "RE" reports that it
    // is. Both refresh the window, so the next click starts from the right caption.
    if (desfaz != (gravado.status == "RE")) {
        Mensagem(desfaz ? BorderoRecompra::kMsgNaoRecomprado : BorderoRecompra::kMsgJaRecomprado,
                 MessageKind::Alerta);
        aposRecompra();
        atualizaRecompra();
        return;
    }
    if (desfaz) {
        if (Confirma(QString::fromUtf8(
                "Já foi realizada a recompra deste título, deseja realmente desfazer a recompra? Caso sim "
                "deverá remover manualmente o valor já gerado da recompra em Faturas em aberto do contrato "
                "do "
                "cliente!!!")) != Answer::Sim)
            return;
        if (grava([&] { escrita.Desfaz_Recompra(codigo); })) conclui(BorderoRecompra::kMsgDesfeito);
        return;
    }
    if (!podeAlterar(gravado, QString::fromUtf8("a recompra"))) return;
    if (Confirma(
            QString::fromUtf8("Deseja realmente Recomprar o título? Uma vez aceito não terá como alterar "
                              "novamente!!!")) != Answer::Sim)
        return;
    // Every row is written after the dialog is answered, in one transaction; a dialog closed without
    // "OK" still repurchases, without charges.
    const EncargosTitulo encargos = dialogoEncargos();
    BorderoRecompra::Resultado r;
    // r is filled inside the lambda and read only when grava returned true, that is, after
    // Recompra ended without throwing.
    if (grava([&] { r = escrita.Recompra(codigo, encargos); })) conclui(r.mensagem);
}

// Follows the repurchase's order of steps, but always asks for the invoice right and refuses only
// the status "RE"; a title already "PO" goes on.
void TFCadBorderoItens::sp_prorrogadoClick() {
    if (!sessao_ || !titulo().Active() || titulo().IsEmpty() || tituloNovo()) return;
    // the title changes, and its charges are billed to the client's contract
    const UserAction acao(this, direitosEncargos(true));
    if (!acao) return;
    const int codigo = titulo().FieldByName("CODIGO").AsInteger();
    BorderoRecompra escrita(sessao_->Banco());
    sessao_->Commit();
    const BorderoRecompra::Gravado gravado = escrita.Le(codigo);
    if (gravado.status == "RE") {
        // repurchased since this window read it
        Mensagem(BorderoRecompra::kMsgJaRecomprado, MessageKind::Alerta);
        aposRecompra();
        atualizaRecompra();
        return;
    }
    if (!podeAlterar(gravado, QString::fromUtf8("a prorrogação"))) return;
    if (Confirma(QString::fromUtf8("Deseja realmente Prorrogar o título?")) != Answer::Sim) return;
    const EncargosTitulo encargos = dialogoEncargos();
    // Optional, because there are two outcomes besides success: grava returning false, already
    // reported there, and Prorroga ending normally without a result, which is reported below as
    // cancelled.
    std::optional<BorderoRecompra::Resultado> r;
    if (!grava([&] { r = escrita.Prorroga(codigo, encargos); })) return;
    if (!r) {
        Mensagem(QString::fromUtf8("Prorrogação Cancelada!!!"), MessageKind::Alerta);
        return;
    }
    conclui(r->mensagem);
}
