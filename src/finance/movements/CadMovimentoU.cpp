/*
 * Edits one installment of a movement together with its items, its group's installments, its
 * settlement and its origin. The form coordinates parts that build their own areas of the screen
 * and exposes their inputs under its own names. A change of row leads to mostraParcela, which
 * reloads the dependent parts, while a change of field leads only to mostraTotal. A save runs in
 * two steps: qryTabelaBeforePost assigns keys, checks, locks and takes a snapshot of the edit,
 * then qryTabelaAfterPost makes the dependent writes before the base commits, or rolls back and
 * restores the snapshot.
 */
#include "CadMovimentoU.h"

#include "Clock.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "EntregaMovimento.h"
#include "FormatoFinanceiro.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ItemMovimentoTrava.h"
#include "ModuloU.h"
#include "MovimentoOrigem.h"
#include "Prompter.h"
#include "SituacaoDocumento.h"
#include "UserAction.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

// COD_MOVIMENTO must stay the second column, because restauraEdicao reads the key from index 1 of
// its snapshot. The outer join keeps a movement whose user has no row in TBL_USUARIO; LOGIN is
// then null.
const QString kSelectMovimento =
    "select M.NUM_DOC, M.COD_MOVIMENTO, M.DT_FATURAMENTO, M.HISTORICO, M.VALOR_TOTAL, M.DT_VENCIMENTO, "
    "M.TIPO_DC,\n"
    "  M.DT_BAIXA, M.CH_COD_CONTA_FIN, M.CH_COD_CONTATO, M.CH_COD_TIPO_FATURA, M.DT_CADASTRO, M.BAIXA,\n"
    "  M.CH_COD_USUARIO, M.PARCELA, M.CH_MOV_PARC1, M.CH_COD_CONDPAG, M.DT_EXCLUSAO, M.EXCLUSAO,\n"
    "  M.CH_COD_USUARIO_EXCLUSAO, U.LOGIN, M.ORIGEM, M.CH_ORIGEM, M.CUSTODIA, M.DT_CUSTODIA, M.ORIGEM_SEC,\n"
    "  M.CH_ORIGEM_SEC\n"
    "from TBL_MOVIMENTO M\n"
    "LEFT OUTER JOIN TBL_USUARIO U ON (U.CODIGO=M.CH_COD_USUARIO)\n"
    "where COD_MOVIMENTO = :cod";
const QString kTotalMov = "select VALOR_TOTAL from TBL_MOVIMENTO\nwhere COD_MOVIMENTO = :cod";
const QString kItensVivosMov = "SELECT COUNT(COD_ITENS_MOV) AS QTD_COD_MOV FROM TBL_ITENS_MOV\n"
                               "WHERE CH_COD_MOVIMENTO=:CODQTD and EXCLUSAO='N'";

} // namespace

namespace mov_tela {

bool Editando(const db::Query& q) {
    return q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
}

// A numeric 0 becomes the text "0" and counts as empty, so a row whose key is still 0 gets a new
// one in qryTabelaBeforePost. The text "0,00" does not count as empty.
bool Vazio(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty() || v.toString() == "0";
}

QPushButton* Botao(QWidget* parent, const QString& texto, const QString& nome) {
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

} // namespace mov_tela

const QString TFCadMovimento::Msg_Sem_Conta_Padrao = "Não existe conta padrão configurada, defina agora!";
const QString TFCadMovimento::Msg_Entrega_Sem_Item =
    "O movimento não foi gravado: ele precisa de um item. Inclua o item e salve novamente.";
const QString TFCadMovimento::Msg_Excluir_Itens =
    "Para excluir o registro é necessário excluir os itens do movimento, deseja continuar com a exclusão?";

const EditorSpec& TFCadMovimento::Spec() {
    static const EditorSpec spec{"Cadastro de Movimento", 41, kSelectMovimento, "TBL_MOVIMENTO",
                                 "COD_MOVIMENTO",         {}};
    return spec;
}

// C++ initialises members in the order the class declares them, whatever this list says, so the
// parts must be declared before the members that take their inputs and queries from them.
TFCadMovimento::TFCadMovimento()
    : cabecalho_(*this), baixa_(*this), faixa_(*this), itens_(*this), gerar_(*this), parcelas_(*this),
      cheques_(*this), qryMovParc(parcelas_.qryMovParc), qryItensMov(itens_.qryItensMov),
      qryRefreshMov(&Modulo->Conect, &ibtTabela), qryOrigem(&Modulo->Conect, &ibtTabela),
      edCodigo(cabecalho_.edCodigo), edNumDoc(cabecalho_.edNumDoc), rgTipo(cabecalho_.rgTipo),
      edTotal(cabecalho_.edTotal), edCondPag(cabecalho_.edCondPag), edBanco(baixa_.edBanco),
      rgBaixa(baixa_.rgBaixa), edDtBaixa(baixa_.edDtBaixa), edValorPago(baixa_.edValorPago),
      edDiferenca(baixa_.edDiferenca), edDataVenc(baixa_.edDataVenc), tsGerar(gerar_.tsGerar),
      grdItens(itens_.grdItens), spIncluiItens(itens_.spIncluiItens), spEditaItens(itens_.spEditaItens),
      spExcluiItens(itens_.spExcluiItens), pnInserirValor(itens_.pnInserirValor),
      grdParcelas(parcelas_.grdParcelas), pnCarregando(parcelas_.pnCarregando),
      botoesDocumentos(faixa_.botoesDocumentos), spExcluiParcelas(faixa_.spExcluiParcelas),
      rbAutomatico(gerar_.rbAutomatico), rbIntervalo(gerar_.rbIntervalo), edIntervalo(gerar_.edIntervalo),
      edQtdParc(gerar_.edQtdParc), edValorProvisao(gerar_.edValorProvisao),
      spVisualizar1(gerar_.spVisualizar1), spVisualizar2(gerar_.spVisualizar2),
      qryCheques(cheques_.qryCheques), grdCheques(cheques_.grdCheques),
      spIncluiCheque(cheques_.spIncluiCheque), spEditaCheque(cheques_.spEditaCheque),
      spExcluiCheque(cheques_.spExcluiCheque) {
    applySpec(Spec());
    qryRefreshMov.setSQL(kTotalMov);

    auto labelled = [this](const char* nome, const QString& rotulo, bool obrigatorio = false) {
        db::Field& f = field(nome);
        f.DisplayLabel = rotulo;
        f.Required = obrigatorio;
    };
    labelled("TIPO_DC", "Tipo de Movimento", true);
    labelled("CH_COD_CONTATO", "Contato", true);
    labelled("CH_COD_TIPO_FATURA", "Tipo de Fatura", true);
    // the database keeps the total; a save never writes it
    field("VALOR_TOTAL").ReadOnly = true;
    field("LOGIN").ReadOnly = true;

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    auto* cabecalho = new QGridLayout;
    corpo->addLayout(cabecalho);
    cabecalho_.monta(cabecalho);
    baixa_.monta(Panel2, corpo);
    faixa_.monta(Panel2, corpo);

    auto* divisor = new QSplitter(Qt::Horizontal, Panel2);
    corpo->addWidget(divisor, 1);
    pcPrincipal = new QTabWidget(divisor);
    pcPrincipal->setObjectName("pcPrincipal");
    itens_.monta(pcPrincipal);
    tsOrigem = new QWidget;
    tsOrigem->setObjectName("tsOrigem");
    auto* origem = new QVBoxLayout(tsOrigem);
    lbTituloOrigem = new QLabel(tsOrigem);
    lbTituloOrigem->setObjectName("lbTituloOrigem");
    origem->addWidget(lbTituloOrigem);
    grdOrigem = new ui::DbGrid(tsOrigem);
    grdOrigem->setObjectName("grdOrigem");
    origem->addWidget(grdOrigem, 1);
    pcPrincipal->addTab(tsOrigem, "Origem Lançamentos");
    gerar_.monta(pcPrincipal);
    tsCheques = new QWidget;
    tsCheques->setObjectName("tsCheques");
    pcPrincipal->addTab(tsCheques, "Cheques");
    for (QWidget* w : {tsOrigem, tsCheques})
        pcPrincipal->setTabVisible(pcPrincipal->indexOf(w), false);

    parcelas_.monta(divisor);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);

    // a cancelled new movement is no document's hand-off any more
    qryTabela.AfterCancel = [this](db::Query&) { entrega_.reset(); };
    // One move may raise both row signals; mostraParcela does the full reload only when the code
    // differs from the one shown. Field changes come with each edited value, so they refresh only
    // the amounts.
    auto segue = [this] { runGuarded([this] { mostraParcela(); }); };
    connect(&qryTabela, &db::Query::rowsReset, this, segue);
    connect(&qryTabela, &db::Query::currentChanged, this, segue);
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { mostraTotal(); }); });
    cheques_.monta(pcPrincipal, tsCheques);
    resize(1100, 680);
}

// Gives 0 when no record is open, and the rest of the form reads 0 as "not saved yet" or "nothing
// to delete".
int TFCadMovimento::codigo() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return keyField().AsInteger();
}

int TFCadMovimento::origemGravada() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return field("ORIGEM").AsInteger();
}

// Counts inside the editor's own transaction, so items written here and not yet committed are
// included.
int TFCadMovimento::contaItens(int codMovimento) {
    db::Query conta(&Modulo->Conect, &ibtTabela);
    conta.setSQL(kItensVivosMov);
    conta.ParamByName("CODQTD").setAsInteger(codMovimento);
    conta.Open();
    return conta.Fields(0).AsInteger();
}

// ---- opening ----

void TFCadMovimento::FormShow() {
    // A calendar origin is taken out of Origem before the record opens. The movement is therefore
    // stored with origin 0 and skips prefill and the hand-off; the calendar supplies only the due
    // date and the type, "D" or "C".
    int calendario = 0;
    if (Origem == movimento::kCalendarioDespesa || Origem == movimento::kCalendarioReceita) {
        calendario = Origem;
        Origem = 0;
    }
    pcPrincipal->setCurrentWidget(itens_.tsItens);
    // While this is set, mostraParcela and dsTabelaStateChange do nothing, so opening the record
    // and filling its fields does not reload the parts again and again. The single load comes
    // after it is cleared.
    abrindo_ = true;
    TFCadModelo::FormShow();
    if (Inclusao && mov_tela::Editando(qryTabela)) {
        field("ORIGEM").setValue(Origem);
        field("CH_ORIGEM").setValue(Ch_Origem);
        field("ORIGEM_SEC").setValue(Origem_Sec);
        field("CH_ORIGEM_SEC").setValue(Ch_Origem_Sec);
        if (Origem == movimento::kFormaPagBordero) {
            field("CH_COD_CONTA_FIN").setValue(Cod_Conta_Fin);
            field("BAIXA").setValue(QString("S"));
        }
        if (calendario != 0) {
            field("DT_VENCIMENTO")
                .setValue(Data_Calendario.isValid() ? QVariant(Data_Calendario) : QVariant());
            field("TIPO_DC").setValue(QString(calendario == movimento::kCalendarioDespesa ? "D" : "C"));
        }
    }
    abrindo_ = false;
    parcelaMostrada_ = QVariant();
    mostraParcela();
    if (Inclusao && Origem != 0) prefill();
    // A zero timer closes the window only once control is back in the event loop, after this
    // method has finished.
    if (Origem_Sec == movimento::kSecBordero) QTimer::singleShot(0, this, [this] { fechaSozinho(); });
}

void TFCadMovimento::fechaSozinho() {
    // made without the user: a movement its save refused is dropped, never left waiting on screen
    runGuarded([this] {
        if (mov_tela::Editando(qryTabela)) qryTabela.Cancel();
    });
    close();
}

void TFCadMovimento::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    const QDate hoje = os::Clock::today();
    // Defaults for an ordinary new movement. FormShow and prefill run later and may write over
    // several of them, such as BAIXA, DT_FATURAMENTO and CH_COD_USUARIO's neighbours
    // CH_COD_CONTA_FIN and DT_VENCIMENTO.
    field("DT_CADASTRO").setValue(hoje);
    field("CH_COD_USUARIO").setValue(Cod_Usuario);
    field("BAIXA").setValue(QString("N"));
    field("CUSTODIA").setValue(QString("N"));
    field("DT_FATURAMENTO").setValue(hoje);
    if (isVisible()) pcPrincipal->setCurrentWidget(itens_.tsItens);
}

void TFCadMovimento::prefill() {
    auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    field("TIPO_DC").setValue(Tipo_DC);
    field("NUM_DOC").setValue(Num_Doc);
    field("DT_FATURAMENTO").setValue(data(Dt_Faturamento));
    // The due date falls back to today when the document has no invoice date, whereas
    // DT_FATURAMENTO is then set to null, replacing the default given at insertion.
    field("DT_VENCIMENTO").setValue(Dt_Faturamento.isValid() ? Dt_Faturamento : os::Clock::today());
    // A valid settlement date brings the movement in as already paid, on the account in BANCO_PD;
    // a setting that is missing or not a number gives account 0.
    if (Dt_Baixa.isValid()) {
        field("DT_BAIXA").setValue(Dt_Baixa);
        field("BAIXA").setValue(QString("S"));
        field("CH_COD_CONTA_FIN").setValue(Modulo->Le_Config("BANCO_PD", "0").trimmed().toInt());
    }
    field("HISTORICO").setValue(Historico);
    field("CH_COD_CONTATO").setValue(Cod_Contato);
    field("CH_COD_TIPO_FATURA")
        .setValue(Cod_Tipo_Fatura != 0 ? Cod_Tipo_Fatura
                                       : Modulo->Le_Config("TIPO_FAT_PD", "0").trimmed().toInt());
    if (Cod_CondPag != 0) field("CH_COD_CONDPAG").setValue(Cod_CondPag);
    // The header's save is the hand-off (qryTabelaBeforePost, qryTabelaAfterPost); a refused header waits
    // on screen for the user, and its save then does the same.
    entrega_.emplace();
    runGuarded([this] { qryTabela.Post(); });
}

std::optional<entrega_movimento::Item> TFCadMovimento::itemDaEntrega() {
    // The default account is used without asking when it is configured and the rules accept it
    // with Valor. Otherwise the items dialog opens with the same account and value, and an empty
    // result means that no item was settled, which makes qryTabelaBeforePost abort.
    const QString item = movimento::Item_Conta_Documento(ibtTabela, Origem, Ch_Origem);
    const int conta = item.isEmpty() ? 0 : Modulo->Le_Config(item, "0").trimmed().toInt();
    if (conta == 0)
        Mensagem(Msg_Sem_Conta_Padrao, MessageKind::Alerta);
    else if (itens_.itemValido(conta, Valor))
        return entrega_movimento::Item{conta, Valor};
    // without a default account, or refused by the rules: mended in the items dialog
    std::optional<entrega_movimento::Item> escolhido = itens_.itemDaEntrega(conta, Valor);
    // The message asks the user to save again, which is impossible for a kSecBordero movement
    // because fechaSozinho cancels it and closes the window.
    if (!escolhido && Origem_Sec != movimento::kSecBordero)
        Mensagem(Msg_Entrega_Sem_Item, MessageKind::Alerta);
    return escolhido;
}

// ---- the installment on screen ----

void TFCadMovimento::mostraParcela() {
    if (abrindo_) return;
    const QVariant cod = codigo();
    // With the same code and the items open, only the amounts are refreshed. Code that changes
    // data behind an unchanged code must clear parcelaMostrada_ first, as reabreGrupo,
    // reloadRecord and qryTabelaAfterPost do.
    if (cod == parcelaMostrada_ && qryItensMov.Active()) {
        mostraTotal();
        return;
    }
    parcelaMostrada_ = cod;
    edDataVenc->clear();
    itens_.abreItens();
    abreParcelas();
    baixa_.abreSaldo();
    const bool salvo = cod.toInt() != 0;
    // The type can be chosen only until the first save, since the items dialog offers accounts
    // from groups of that type and a later change would leave items on accounts of the other.
    rgTipo->setEnabled(!salvo);
    faixa_.mostraParcela(salvo);
    mostraOrigem();
    cheques_.abreCheques();
    baixa_.mostraValorPago();
    mostraTotal();
}

void TFCadMovimento::mostraTotal() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    const db::Money total = temRegistro ? field("VALOR_TOTAL").AsMoney() : db::Money();
    cabecalho_.mostraTotal(total, temRegistro ? field("TIPO_DC").AsString() : QString());
    // A total of 0,00 disables the settlement area and shows pnInserirValor; once the total is
    // above zero, the two swap.
    const bool positivo = total > db::Money();
    baixa_.pnBaixa->setEnabled(positivo);
    pnInserirValor->setVisible(!positivo);
    edValorProvisao->setText(Formato_Ponto00(total));
    // "Valor Pago" follows every change of the total, and keeps what was typed otherwise
    if (total != baixa_.totalMostrado()) baixa_.mostraValorPago();
    baixa_.mostraDiferenca();
    edDtBaixa->setEnabled(temRegistro && field("BAIXA").AsString() == "S");
}

void TFCadMovimento::restauraEdicao() {
    // The rollback comes first, so that the query below reads the stored state and not the refused
    // writes.
    if (ibtTabela.InTransaction()) ibtTabela.RollbackRetaining();
    // Emptying edicao_ here means a snapshot is restored at most once; without one, only the
    // rollback takes place.
    const std::optional<Edicao> edicao = std::exchange(edicao_, std::nullopt);
    if (!edicao) return;
    if (edicao->inserindo) forgetInsertion();
    const bool antes = abrindo_;
    abrindo_ = true;
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(edicao->valores.at(1));
    qryTabela.Open();
    // A rolled back insertion is not found, so it is appended again; an edited row is found and
    // goes back into edit. Example: a new movement that had received code 57 reopens on 57, finds
    // nothing, is appended and gets 57 back from the snapshot, so the next save keeps that code
    // and does not generate another.
    if (qryTabela.IsEmpty())
        qryTabela.Append();
    else
        qryTabela.Edit();
    // Read-only fields such as VALOR_TOTAL and LOGIN keep what the query has just read.
    for (int i = 0; i < qryTabela.FieldCount() && i < int(edicao->valores.size()); ++i) {
        db::Field& f = qryTabela.Fields(i);
        if (!f.ReadOnly) f.setValue(edicao->valores[size_t(i)]);
    }
    abrindo_ = antes;
    parcelaMostrada_ = QVariant();
    mostraParcela();
    // Both texts go in last because mostraParcela clears the due date and may rewrite "Valor
    // Pago".
    edValorPago->setText(edicao->valorPago);
    edDataVenc->setText(edicao->dataVenc);
}

void TFCadMovimento::mostraOrigem() {
    const int origem = origemGravada();
    const movimento::PaginaOrigem pagina = movimento::Pagina_Origem(origem);
    // A movement without an origin, or with one that has no query, hides the page, and the
    // previous movement's rows are closed either way.
    const bool visivel = origem != 0 && !pagina.sql.isEmpty();
    pcPrincipal->setTabVisible(pcPrincipal->indexOf(tsOrigem), visivel);
    qryOrigem.Close();
    if (!visivel) return;
    lbTituloOrigem->setText(pagina.titulo);
    qryOrigem.setSQL(pagina.sql);
    qryOrigem.ParamByName("cod_mov").setAsInteger(field("CH_MOV_PARC1").AsInteger());
    qryOrigem.ParamByName("cod").setAsInteger(field("CH_ORIGEM").AsInteger());
    qryOrigem.Open();
    QList<ui::GridColumn> colunas;
    for (const movimento::ColunaOrigem& c : pagina.colunas)
        colunas << ui::GridColumn{c.campo, c.titulo, 0, {}, c.campo == "VALOR" ? "#0.00" : QString()};
    grdOrigem->setQuery(&qryOrigem);
    grdOrigem->setColumns(colunas);
}

void TFCadMovimento::abreParcelas() {
    parcelas_.abreParcelas();
    // One answer governs both deleting the group's installments and generating new ones.
    const bool primeira = gerar_.podeGerar();
    for (QPushButton* b : {spExcluiParcelas, spVisualizar1, spVisualizar2})
        b->setEnabled(primeira);
}

// ---- installments of the group ----

void TFCadMovimento::reabreGrupo() {
    // A header being edited is not refreshed, so the user's pending values survive the reload of
    // the parts.
    if (qryTabela.State() == db::DataSetState::Browse) qryTabela.Refresh();
    parcelaMostrada_ = QVariant();
    mostraParcela();
}

void TFCadMovimento::RefreshMov() {
    qryRefreshMov.Close();
    qryRefreshMov.ParamByName("cod").setAsInteger(codigo());
    qryRefreshMov.Open();
    qryRefreshMov.Close();
    // the header shows the stored total; a header being edited keeps its edit and gets it at its save
    if (qryTabela.Active() && !qryTabela.IsEmpty() && qryTabela.State() == db::DataSetState::Browse)
        qryTabela.Refresh();
    mostraTotal();
}

void TFCadMovimento::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    if (abrindo_) return;
    runGuarded([this] {
        // after a post or a cancel "Valor Pago" shows the total again
        if (qryTabela.State() == db::DataSetState::Browse) baixa_.mostraValorPago();
        mostraTotal();
    });
}

void TFCadMovimento::reloadRecord() {
    edicao_.reset();
    TFCadModelo::reloadRecord();
    parcelaMostrada_ = QVariant();
    mostraParcela();
}

void TFCadMovimento::acCancelarExecute() {
    TFCadModelo::acCancelarExecute();
    baixa_.mostraValorPago();
}

bool TFCadMovimento::eventFilter(QObject* watched, QEvent* event) {
    // The cast is needed because event() is public in QObject but protected in QWidget.
    if (watched == edDtBaixa && event->type() == QEvent::FocusOut) {
        // the input writes the typed date first, then the rule reads it
        static_cast<QObject*>(edDtBaixa)->event(event);
        runGuarded([this] { baixa_.saiDataBaixa(); });
        // The event was already delivered by hand above; returning true keeps the input from
        // handling the same loss of focus twice.
        return true;
    }
    if (watched == grdItens && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Insert || tecla == Qt::Key_Delete) {
            runGuarded([this, tecla] {
                tecla == Qt::Key_Insert ? itens_.spIncluiItensClick() : itens_.spExcluiItensClick();
            });
            return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}

// ---- saving ----

void TFCadMovimento::qryTabelaBeforePost() {
    // Moving the focus away makes the input write its typed date, through eventFilter, before the
    // checks read the field. Where the focus was is noted first, because confereBaixa is told
    // about it and it can't be found out afterwards.
    const bool naDataBaixa = edDtBaixa->hasFocus();
    if (naDataBaixa) edNumDoc->setFocus();
    TFCadModelo::qryTabelaBeforePost();
    db::Field& chave = keyField();
    // A movement without a key starts its own group: with generated code 812, COD_MOVIMENTO and
    // CH_MOV_PARC1 are both 812 and PARCELA is 1. A restored insertion already has its key and
    // skips this.
    if (mov_tela::Vazio(chave.Value())) {
        const int cod = Modulo->Gera_codigo("GEN_COD_MOVIMENTO");
        chave.setValue(cod);
        field("CH_MOV_PARC1").setValue(cod);
        field("PARCELA").setValue(1);
    }
    baixa_.confereBaixa(naDataBaixa);
    // a document's hand-off: its item is settled here, before anything is written
    if (entrega_ && !entrega_->item && qryTabela.State() == db::DataSetState::Insert) {
        // Asked once per hand-off: a save tried again after a failure finds the item still in
        // entrega_. Without an item, Abort stops the post and the header stays pending on screen.
        entrega_->item = itemDaEntrega();
        if (!entrega_->item) db::Abort();
    }
    // The installment as stored now, held until the save ends: one deleted meanwhile on another
    // workstation (its document's deletion, "Excluir Parcelas") takes no change, settlement least of all.
    if (qryTabela.State() == db::DataSetState::Edit && field("EXCLUSAO").AsString() != "S" &&
        !movimento::Trava_Parcela(ibtTabela, chave.AsInteger())) {
        // Ends what the transaction holds before the error reaches the user.
        if (ibtTabela.InTransaction()) ibtTabela.RollbackRetaining();
        throw db::DbError(movimento::kMovimentoExcluido, 0, 0, db::DbError::kNoRowState);
    }
    // a re-read finds the row just saved
    qryTabela.ParamByName(keyParameter).setValue(chave.Value());
    // Taken last, so it includes the key just assigned and whatever the checks changed. The two
    // typed texts are kept apart because the loop covers only the query's fields.
    Edicao edicao;
    edicao.inserindo = qryTabela.State() == db::DataSetState::Insert;
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        edicao.valores.push_back(qryTabela.Fields(i).Value());
    edicao.valorPago = edValorPago->text();
    edicao.dataVenc = edDataVenc->text();
    edicao_ = std::move(edicao);
}

void TFCadMovimento::qryTabelaAfterPost() {
    // The partial settlement, the document's link and its paid state are committed with the header, or
    // none of them. A document's hand-off is this post's transaction: the header inserted by the post, then
    // its item, installments and link (entrega_movimento::Grava), committed once below by the base; a
    // refusal is rolled back before it is shown, so no question waits while the document's row is held.
    const bool entrega = entrega_ && entrega_->item && edicao_ && edicao_->inserindo;
    const std::optional<baixa_parcial::Pagamento> pagamento = baixa_.tomaPagamento();
    baixa_parcial::Resultado resultado;
    ResultadoParcelas entregue = ResultadoParcelas::ok();
    // what the hand-off writes; the settled item stays for a save tried again
    std::optional<entrega_movimento::Item> escrito;
    // Keeps the value the screen showed, to be compared after the commit with the one actually
    // written.
    db::Money mostrado;
    if (entrega) {
        escrito = *entrega_->item;
        mostrado = escrito->valor;
    }
    try {
        // A refused payment skips both later writes. A hand-off writes its item, installments and
        // link through Grava; any other save only brings the document's state up to date.
        if (pagamento) resultado = baixa_parcial::Executa(ibtTabela, *pagamento);
        if (!resultado.recusa && entrega)
            entregue = entrega_movimento::Grava(ibtTabela, codigo(), *escrito, Valor,
                                                field("CH_COD_CONDPAG").AsInteger(),
                                                {Origem, Ch_Origem, Coluna_Valor});
        else if (!resultado.recusa)
            Grava_Situacao_Documento(ibtTabela, codigo(), Ch_Origem);
    } catch (...) {
        // Rolls back the header's own post as well, and puts the user's edit on screen before the
        // error is passed on.
        restauraEdicao();
        throw;
    }
    if (resultado.recusa) {
        restauraEdicao();
        Mensagem(resultado.recusa->mensagem, MessageKind::Alerta);
        edValorPago->setFocus();
        // Leaving through Abort is essential: carrying on would reach the base's AfterPost, which
        // commits.
        db::Abort();
    }
    if (!entregue.feito) {
        restauraEdicao();
        gerar_.mostraResultadoParcelas(entregue);
        db::Abort();
    }
    if (entrega) {
        // Cleared only after the writes succeeded; salvaCabecalho recognises a completed hand-off
        // by this.
        entrega_.reset();
        Registro_Alterado = 1;
        // the due date the generation wrote and the total the database keeps
        qryTabela.Refresh();
    }
    edicao_.reset();
    TFCadModelo::qryTabelaAfterPost();
    if (resultado.novaParcela != 0) {
        // the database keeps the reduced total
        qryTabela.Refresh();
        Registro_Alterado = 1;
    }
    baixa_.abreSaldo();
    parcelaMostrada_ = QVariant();
    mostraParcela();
    // Told after the base has committed, so the user never hears of an installment that a failed
    // commit would have undone.
    if (resultado.novaParcela != 0) Mensagem(resultado.mensagem, MessageKind::Informacao);
    // the total stored when the movement was written, told once committed when the screen showed another
    if (escrito && escrito->valor != mostrado)
        Mensagem(entrega_movimento::totalAlterado(mostrado, escrito->valor), MessageKind::Alerta);
}

// True only when this call completed a document's hand-off, that is, when entrega_ was set before
// the post and is empty after it. An ordinary save returns false too, so false does not mean
// failure; a refused post leaves by exception.
bool TFCadMovimento::salvaCabecalho() {
    const bool entrega = entrega_.has_value();
    if (mov_tela::Editando(qryTabela)) qryTabela.Post();
    return entrega && !entrega_;
}

// True means the caller may leave the record. An edit without changes is cancelled without a
// question, and "Cancelar" or Escape returns false. A refused post throws, so the caller does not
// move on in that case either.
bool TFCadMovimento::salvaAlteracoes() {
    if (!mov_tela::Editando(qryTabela)) return true;
    if (!qryTabela.Modified()) {
        qryTabela.Cancel();
        return true;
    }
    ui::Prompt p;
    p.title = "Salvar Registro";
    p.text = "Deseja Salvar as alterações?";
    p.icon = ui::PromptIcon::Question;
    p.buttons = {"Sim", "Não", "Cancelar"};
    p.defaultButton = 0;
    p.escapeButton = 2;
    switch (ui::Prompter::current().ask(p).button) {
    case 0:
        qryTabela.Post(); // a refused save keeps the edit on screen
        return true;
    case 1:
        qryTabela.Cancel();
        return true;
    default:
        return false;
    }
}

// ---- installments and navigation ----

void TFCadMovimento::Abre_Parcela(int codMovimento) {
    // Must come before Close, which would discard a pending edit.
    if (!salvaAlteracoes()) return;
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setAsInteger(codMovimento);
    qryTabela.Open();
    // No such row leaves the editor without a record, and no loading notice is shown.
    if (qryTabela.IsEmpty()) return;
    parcelas_.mostraCarregando(field("PARCELA").AsString());
}

void TFCadMovimento::acPrimeiroExecute() {
    if (salvaAlteracoes()) TFCadModelo::acPrimeiroExecute();
}
void TFCadMovimento::acAnteriorExecute() {
    if (salvaAlteracoes()) TFCadModelo::acAnteriorExecute();
}
void TFCadMovimento::acProximoExecute() {
    if (salvaAlteracoes()) TFCadModelo::acProximoExecute();
}
void TFCadMovimento::acUltimoExecute() {
    if (salvaAlteracoes()) TFCadModelo::acUltimoExecute();
}

void TFCadMovimento::FormClose() {
    // a document gets its group's key: the first live installment
    runGuarded([this] {
        // Origin 0 has no document to return to, which includes movements from the calendar. A
        // pending edit is left alone here, since Abre_Parcela would ask about saving it.
        if (Origem == 0 || !qryMovParc.Active() || qryMovParc.IsEmpty() || mov_tela::Editando(qryTabela))
            return;
        qryMovParc.First();
        const int primeira = qryMovParc.FieldByName("COD_MOVIMENTO").AsInteger();
        if (primeira != codigo()) Abre_Parcela(primeira);
    });
    TFCadModelo::FormClose();
}

// ---- deleting ----

void TFCadMovimento::acExcluirExecute() {
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) db::Abort();
    if (codigo() == 0) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        db::Abort();
    }
    if (!acExcluir->isEnabled()) return;
    const UserAction acao(this, Direitos_Exclusao());
    if (!acao) return;
    // Uses the origin stored in the record, not the Origem set by the caller, because navigation
    // may have led to a movement from elsewhere.
    const QString recusa = movimento::Recusa_Exclusao(origemGravada());
    if (!recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        edNumDoc->setFocus();
        return;
    }
    // Kept in a variable so that the questions and the save below all concern the same
    // installment.
    const int cod = codigo();
    if (contaItens(cod) > 0 && Confirma(Msg_Excluir_Itens) != Answer::Sim) return;
    // both questions come before any write; items and installment go together or not at all
    if (Confirma(Msg_Tem_Certeza) != Answer::Sim) return;
    // A pending edit is posted first; if that is refused, the exception leaves before anything is
    // deleted.
    salvaCabecalho();
    try {
        movimento::Exclui_Parcela(ibtTabela, cod, Cod_Usuario, os::Clock::now());
        commitRetaining();
    } catch (...) {
        // The retaining form undoes the deletion but keeps the transaction open for the form's
        // queries.
        ibtTabela.RollbackRetaining();
        throw;
    }
    edValorPago->setText(Formato_Ponto00(db::Money()));
    qryItensMov.Close();
    // With this query closed, FormClose finds no group and does not try to open its first
    // installment after the deletion.
    qryMovParc.Close();
    qryTabela.Close();
    LimpaEdit();
    Registro_Alterado = 1;
    CloseForm();
}

// ---- items ----

bool TFCadMovimento::Grava_Item() {
    // Lets the items dialog save through the form without knowing the items part.
    return itens_.Grava_Item();
}
