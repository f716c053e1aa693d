/*
 * Runs the borderô editor: builds the window from its panels and tabs, keeps them in step with the
 * record shown, and handles validating, printing and mailing. Key changes reach the pages through
 * observers set in the constructor, while changes of state, rows or focus end in applyState. The
 * pages share one session, which holds the titles, the contract and the configuration, and commits
 * in it separate one step from the next. Reports get part of their input through globals such as
 * Cod_Bordero and Arquivo_PDF, which must be set before a report window is created.
 */
#include "CadBorderoU.h"

#include "BorderoCabecalhoU.h"
#include "BorderoDebitosCreditosU.h"
#include "BorderoEnvio.h"
#include "BorderoFormasPagU.h"
#include "BorderoImpressao.h"
#include "BorderoSessao.h"
#include "BorderoTitulosU.h"
#include "BorderoValoresU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DocumentReminders.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "ImpBorderoContratanteItensU.h"
#include "ImpBorderoContratanteU.h"
#include "ImpBorderoInternoU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "SiblingPrograms.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const int kFbOrigemAgenda = 9;

// The contract's client rides along for the reminders; it is not a column of the borderô.
const char* const kFbSelect =
    "select B.CHCONTRATO_FAC, B.CODIGO, B.CARTEIRA, B.DT_CADASTRO, B.DT_BASE, B.TX_COMPRA_MES, B.TIPO_JUROS, "
    "B.TX_ADVALOREM, B.QTD_DIAS_FLT, B.TX_IOF, B.VALIDADO, B.TX_IOF_ADIC, B.NFSE_ENVIADA, B.IOF_ENVIADO, "
    "B.NUM_NFSE, B.OBS, B.STATUS, B.VL_ORIGINAL, B.VL_COMPRA, B.VL_ORI_COMPRA, B.VL_ADVALOREM, B.VL_IOF, "
    "B.VL_DESPESAS, B.VL_DESC, B.VL_ACRESCIMO, B.VL_LIQUIDO, B.VL_DEBITOS_GERAL, B.VL_CREDITOS_GERAL, "
    "B.VL_LIQUIDO_OPERACAO, B.VL_RECOMPRA, B.VL_DEBITOS_GERAL_JATRIBUTADO, B.VL_CREDITOS_GERAL_JATRIBUTADO, "
    "B.VL_LIQUIDO_LIBERADO, B.VL_DIFERENCA, B.VL_DIFERENCA_LIBERADO, B.VL_BASE_PIS_COFINS,\n"
    "  (select F.CHCONTRATANTE from TBL_CONTRATO_FAC F where F.CODIGO = B.CHCONTRATO_FAC) as "
    "CHCLIENTE_CONTRATO\n"
    "from TBL_BORDERO B\n"
    "where B.CODIGO = :cod";

} // namespace

// A QToolButton takes the focus by Tab but not by a click. Pressing one therefore leaves the focus
// on the grid, which applyState needs to keep the page's buttons enabled.
QToolButton* TFCadBordero::Botao_Faixa(QWidget* parent, const char* name, const QString& text,
                                       const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// The layout must already be set on a widget, because the header takes that widget as its parent.
// The buttons keep `q` as a bare pointer, so the query has to live as long as the page. The
// strip's layout is returned for the page to append its own buttons.
QHBoxLayout* TFCadBordero::Faixa_Pagina(QVBoxLayout* page, const QString& caption, db::Query* q,
                                        const char* prefixo) {
    auto* header = new ui::GradientHeader(caption, page->parentWidget());
    page->addWidget(header);
    auto* l = new QHBoxLayout(header);
    l->setContentsMargins(260, 0, 4, 0);
    l->addStretch();
    const struct {
        const char* sufixo;
        const char* texto;
        void (db::Query::*move)();
    } moves[] = {{"Prim", "|<", &db::Query::First},
                 {"Ant", "<", &db::Query::Prior},
                 {"Prox", ">", &db::Query::Next},
                 {"Ult", ">|", &db::Query::Last}};
    for (const auto& m : moves) {
        // The object name is prefix plus suffix: "sbTit" and "Prim" give "sbTitPrim".
        const QByteArray nome = QByteArray(prefixo) + m.sufixo;
        QToolButton* b = Botao_Faixa(header, nome.constData(), m.texto);
        QObject::connect(b, &QToolButton::clicked, header, [q, move = m.move] {
            // Moves only in Browse, so a click cannot leave a row that has pending changes.
            if (q->Active() && q->State() == db::DataSetState::Browse) (q->*move)();
        });
        l->addWidget(b);
    }
    return l;
}

const EditorSpec& TFCadBordero::Spec() {
    static const EditorSpec spec{"Bordero", 275, kFbSelect, "TBL_BORDERO", "CODIGO", "GEN_COD_BORDERO"};
    return spec;
}

// The order matters. The session comes first because the pages take their queries from it, and
// PageControl1 comes before the pages that add themselves to it as tabs. DBGrid_titulos exists
// only once its page is built, so the event filter is installed later, and the observers follow
// the parts their callbacks use.
TFCadBordero::TFCadBordero() {
    applySpec(Spec());
    sessao_ = new BorderoSessao(Modulo->Conect, ibtTabela, qryTabela, this);
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->setSpacing(2);

    // header
    Cabecalho = new BorderoCabecalho(*this, Panel2);
    body->addWidget(Cabecalho);

    // money panel: sign, caption and the column the database keeps
    body->addWidget(new BorderoValores(*this, Panel2));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1, 1);

    // titles
    Titulos = new BorderoTitulos(*this);

    // consumed items of the contract's running account
    DebitosCreditos = new BorderoDebitosCreditos(*this);

    auto* obs = new QWidget(PageControl1);
    PageControl1->addTab(obs, "Observações");
    auto* lo = new QVBoxLayout(obs);
    mmObs = new ui::DbMemo(obs);
    mmObs->setObjectName("OBS");
    mmObs->bind(&qryTabela, "OBS");
    lo->addWidget(mmObs);

    auto* agenda = new QWidget(PageControl1);
    PageControl1->addTab(agenda, "Agendamento (Lembretes)");
    DocumentRemindersConfig cfg;
    cfg.origem = kFbOrigemAgenda;
    cfg.colCliente = "CHCLIENTE_CONTRATO";
    Lembretes = new DocumentReminders(this, cfg, agenda);

    // Created without a parent; adding the buttons to PanelBtn2's layout makes that panel their
    // owner.
    sbImprimir = new QPushButton("Imprimir");
    sbImprimir->setObjectName("sbImprimir");
    sbImprimir->setToolTip("Imprimir (Ctrl+P)");
    sb_validabordero = new QPushButton("Validar Borderô");
    sb_validabordero->setObjectName("sb_validabordero");
    sb_desvalidabordero = new QPushButton("Borderô Validado");
    sb_desvalidabordero->setObjectName("sb_desvalidabordero");
    for (QPushButton* b : {sbImprimir, sb_validabordero, sb_desvalidabordero})
        PanelBtn2->layout()->addWidget(b);
    sbenvia_borderos = new QPushButton("Envia Borderôs");
    sbenvia_borderos->setObjectName("sbenvia_borderos");
    sbenvia_nfse = new QPushButton("Envia NFse");
    sbenvia_nfse->setObjectName("sbenvia_nfse");
    for (QPushButton* b : {sbenvia_borderos, sbenvia_nfse})
        PanelBtn2->layout()->addWidget(b);
    pmImprimir = new QMenu(this);
    pmImprimir->setObjectName("pmImprimir");
    // The second string is the type Imprime compares and passes on to the report; one matching
    // neither "TermoAditivo" nor "Bordero" would open the internal print.
    const std::pair<const char*, const char*> vias[] = {{"Via Contratante (Termo Aditivo)", "TermoAditivo"},
                                                        {"Via Contratante (Borderô)", "Bordero"},
                                                        {"Via Contratada (Interno)", "Interno"}};
    for (const auto& [texto, tipo] : vias) {
        QAction* a = pmImprimir->addAction(QString::fromUtf8(texto));
        const QString t = QString::fromLatin1(tipo);
        connect(a, &QAction::triggered, this, [this, t] { runGuarded([this, t] { Imprime(t); }); });
        acImprime << a;
    }

    auto liga = [this](QAbstractButton* b, void (TFCadBordero::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    };
    liga(sb_validabordero, &TFCadBordero::sb_validaborderoClick);
    liga(sb_desvalidabordero, &TFCadBordero::sb_desvalidaborderoClick);
    liga(sbImprimir, &TFCadBordero::sbImprimirClick);
    liga(sbenvia_borderos, &TFCadBordero::sbenvia_borderosClick);
    liga(sbenvia_nfse, &TFCadBordero::sbenvia_nfseClick);
    for (ui::DbGrid* g : {DBGrid_titulos, DBGrid_lanc})
        g->installEventFilter(this);

    Prepara_Campos({{"CHCONTRATO_FAC", "CHCONTRATO_FAC", true},
                    {"CARTEIRA", "Carteira", true},
                    {"DT_CADASTRO", "Dt. Cadastro", true},
                    {"DT_BASE", "Dt. Base", true},
                    {"TX_COMPRA_MES", "Tx. Compra (%)", true},
                    {"TIPO_JUROS", "Tipo Cálculo", true},
                    {"TX_ADVALOREM", "Tx. Advalorem (%)", true},
                    {"QTD_DIAS_FLT", "Qtd. Dias FLT", true},
                    {"TX_IOF", "Tx. IOF/dia (%)", true},
                    {"VALIDADO", "Borderô Validado?", true},
                    {"TX_IOF_ADIC", "Tx. IOF Adic.(%)", true},
                    {"NFSE_ENVIADA", "NFSe Gerada?", true}});
    for (const char* c : {"TX_IOF", "TX_IOF_ADIC"})
        field(c).DisplayFormat = "#0.000000";
    // The value comes from the subselect and is not entered, so requiring it could hold up the
    // post of a new borderô.
    field("CHCLIENTE_CONTRATO").Required = false;

    Observa_Chave("CHCONTRATO_FAC", [this](const QVariant& k) { Cabecalho->Contrato_Mudou(k); });
    // A new code reloads what hangs on the borderô. The payment forms have an observer of their
    // own below, because FormasPag is created later.
    Observa_Chave("CODIGO", [this](const QVariant&) {
        sessao_->Abre_Titulos();
        sessao_->Abre_Itens();
        Lembretes->Documento_Mostrado();
        Cabecalho->Mostra_Totais();
    });
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       Segue_Chaves();
                       applyState();
                   });
    // Reloaded titles change the count and decide whether the header inputs are open, so
    // applyState has to follow.
    connect(&sessao_->qryTitulos, &db::Query::rowsReset, this, [this] { applyState(); });
    // A stored title changes amounts the database keeps in the header, so the header is re-read as
    // well. The reload loses the grid's position, hence the selection by code at the end.
    connect(sessao_, &BorderoSessao::tituloGravado, this, [this](int codigo) {
        Registro_Alterado = 1;
        sessao_->Commit();
        releBordero();
        sessao_->Abre_Titulos();
        sessao_->Seleciona_Titulo(codigo);
    });
    // Some buttons depend on which window classes are registered, so a change in the registry
    // recomputes them.
    FormRegistry::watch(this, [this] { applyState(); });
    FormasPag = new BorderoFormasPag(this);
    Observa_Chave("CODIGO", [this](const QVariant&) { FormasPag->Documento_Mostrado(); });
}

// The queries can outlast this class's own part of the object. A signal from them at that point
// would run callbacks that use members already gone.
TFCadBordero::~TFCadBordero() {
    disconnect(&qryTabela, nullptr, this, nullptr);
    disconnect(&sessao_->qryTitulos, nullptr, this, nullptr);
}

void TFCadBordero::FormShow() {
    TFCadDocumento::FormShow();
    edContrato->sbNovo->setEnabled(FormRegistry::has(edContrato->ClasseEditor));
    sessao_->Le_Config();
    recordShown();
    // Cod_Item asks for one title to be selected on opening. It is cleared once used, so a later
    // show does not jump to that title again.
    if (Cod_Item > 0) {
        sessao_->Abre_Titulos();
        sessao_->Seleciona_Titulo(Cod_Item);
        Cod_Item = 0;
    }
}

void TFCadBordero::FormClose() {
    TFCadDocumento::FormClose();
    Lembretes->qryagenda.Close();
}

// Both dates take a single reading of the clock, so they cannot differ around midnight. The flags
// start at "N" rather than null.
void TFCadBordero::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    const QDate hoje = os::Clock::today();
    qryTabela.FieldByName("DT_CADASTRO").setValue(hoje);
    qryTabela.FieldByName("DT_BASE").setValue(hoje);
    for (const char* c : {"VALIDADO", "NFSE_ENVIADA", "IOF_ENVIADO"})
        qryTabela.FieldByName(c).setValue(QString("N"));
}

// Stops the post of a header that was validated elsewhere while it was being edited here. Example:
// the row was loaded with "N" and another workstation stored "S"; OldValue is still "N",
// Validado_Gravado answers true and the post is refused. Inserts pass, having no stored row to
// compare with.
void TFCadBordero::qryTabelaBeforePost() {
    TFCadDocumento::qryTabelaBeforePost();
    if (qryTabela.State() != db::DataSetState::Edit) return;
    // a validated borderô read as such may still change its header (and be reopened)
    if (qryTabela.FieldByName("VALIDADO").OldValue().toString() == "S") return;
    if (!sessao_->Validado_Gravado()) return;
    // The commit comes before the message, so no transaction waits for the user to answer. Cancel
    // ends the edit so that the stored row can be loaded, and Abort comes last because it leaves
    // the post at once.
    sessao_->Commit();
    Mensagem(kMsgAlteracaoValidado, MessageKind::Alerta);
    qryTabela.Cancel();
    Rele_Documento();
    db::Abort();
}

void TFCadBordero::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    applyState();
}

void TFCadBordero::recordShown() {
    Segue_Chaves();
    // With no record there is no contract to show, so the text of the previous one is cleared by
    // hand.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        edContrato->edLookup->clear();
        Cabecalho->Limpa_Contrato();
    }
    applyState();
}

// Works everything out anew from the queries, the registry and the focus flags. It changes no
// data, so it may be called repeatedly, and callers need not say what changed. It needs the
// widgets of the header and the pages to exist.
void TFCadBordero::applyState() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    const bool validado = temRegistro && qryTabela.FieldByName("VALIDADO").AsString() == "S";
    sbImprimir->setEnabled(validado);
    // The two buttons take each other's place: "S" in VALIDADO shows sb_desvalidabordero, while
    // another value, or no record, shows sb_validabordero.
    sb_validabordero->setVisible(!validado);
    sb_desvalidabordero->setVisible(validado);
    // The header inputs are open only while there is no title: 0 rows or a closed query enables
    // them, 1 row disables them.
    const bool semTitulos = !sessao_->qryTitulos.Active() || sessao_->qryTitulos.RecordCount() == 0;
    for (QWidget* w : Cabecalho->Campos())
        w->setEnabled(semTitulos);
    lbQtdTitulos->setText(
        QString::number(sessao_->qryTitulos.Active() ? sessao_->qryTitulos.RecordCount() : 0));
    // a page's buttons work while its grid has the focus
    const bool titulo = FormRegistry::has(BorderoTitulos::kClasseTitulo);
    sbIncluir->setEnabled(titulo && focoTitulos_);
    sbEditar->setEnabled(titulo && focoTitulos_);
    // Deleting opens no title window, so the registry is not asked here.
    sbExcluir->setEnabled(focoTitulos_);
    sbincluir_lanc->setEnabled(FormRegistry::has(BorderoDebitosCreditos::kClasseSeletor) && focoItens_);
    sbexcluir_lanc->setEnabled(focoItens_);
}

// True when there is nothing to save. False means the save did not go through, and the caller has
// to stop.
bool TFCadBordero::salvaBordero() {
    if (!isEditing()) return true;
    return Salva_Documento();
}

// The commit goes first so that the re-read starts from the rows as stored now. During an edit the
// re-read is left out, as it would discard what the user has typed.
void TFCadBordero::releBordero() {
    sessao_->Commit();
    if (isEditing()) return;
    Rele_Documento();
}

// Tests the loaded flag and, if that is not set, the stored one. On false nothing has been
// committed, so the caller must commit when its own work is done.
bool TFCadBordero::Recusa_Validado(const QString& mensagem) {
    if (!sessao_->Validado() && !sessao_->Validado_Gravado()) return false;
    sessao_->Commit();
    Mensagem(mensagem, MessageKind::Alerta);
    // the state another workstation stored shows
    releBordero();
    return true;
}

// ---- validation ----

void TFCadBordero::sb_validaborderoClick() {
    marcaValidado(kMsgValidar, "S");
}

void TFCadBordero::sb_desvalidaborderoClick() {
    marcaValidado(kMsgReabrir, "N");
}

// Earlier changes are saved before the question, so the flag is then the only pending change. It
// is merely set in the record, which stays in edit until the next save. Setting a field does not
// by itself refresh the buttons, hence the call to applyState.
void TFCadBordero::marcaValidado(const QString& pergunta, const QString& validado) {
    if (!salvaBordero()) return;
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    if (Confirma(pergunta) != Answer::Sim) return;
    startEditing();
    qryTabela.FieldByName("VALIDADO").setValue(validado);
    applyState();
}

// ---- prints and mails ----

void TFCadBordero::sbImprimirClick() {
    if (!Botao_Permitido("sbImprimir")) return;
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    releBordero();
    sessao_->Commit();
    // A borderô marked as validated a moment ago may still be in edit; this save stores the flag
    // before the test below reads it.
    if (!salvaBordero()) return;
    // only a validated borderô prints, as stored
    if (sessao_->Codigo() == 0 || !sessao_->Validado()) return;
    Cod_Bordero = sessao_->Codigo();
    // The folder must exist before the menu offers the reports. If it cannot be created, the path
    // is cleared so that no later print picks it up.
    Arquivo_PDF = bordero_envio::pasta(Cod_Bordero);
    if (!QDir().mkpath(Arquivo_PDF)) {
        const QString pasta = QDir::toNativeSeparators(Arquivo_PDF);
        Arquivo_PDF.clear();
        Mensagem("Não foi possível criar a pasta \"" + pasta + "\".", MessageKind::Alerta);
        return;
    }
    sessao_->Commit();
    pmImprimir->popup(QCursor::pos());
}

void TFCadBordero::Imprime(const QString& tipo) {
    // The destructor clears the path on each way out, including the early return and an exception.
    struct Limpa {
        ~Limpa() { Arquivo_PDF.clear(); }
    } limpa;
    sessao_->Le_Contrato(Valor("CHCONTRATO_FAC"));
    sessao_->Le_Config();
    // These globals are set before the report window is created, so they are ready while it is
    // being built.
    Cod_Bordero = sessao_->Codigo();
    Tipo_Relatorio_Bordero = tipo;
    TFImpBorderoBase* f = nullptr;
    if (tipo == "TermoAditivo")
        f = createForm<TFImpBorderoContratante>(this);
    else if (tipo == "Bordero")
        f = createForm<TFImpBorderoContratante_itens>(this);
    else
        f = createForm<TFImpBorderoInterno>(this);
    if (f->Refused()) return;
    // The report's data is gathered from the session, so the contract and configuration must have
    // been read by now.
    f->prepara(BorderoImpressao::le(*sessao_));
    Previa_Impressa(f);
}

void TFCadBordero::sbenvia_borderosClick() {
    enviaEmail(bordero_envio::kMenuBorderos, false);
}

void TFCadBordero::sbenvia_nfseClick() {
    enviaEmail(bordero_envio::kMenuNfse, true);
}

// Sends nothing by itself: it stores a request and starts the program that mails. The files are
// checked first, and an empty `falta` means that nothing is missing. Without a borderô code it
// does nothing.
void TFCadBordero::enviaEmail(const QString& menu, bool nfse) {
    const int codigo = sessao_->Codigo();
    if (codigo == 0) return;
    sessao_->Le_Contrato(Valor("CHCONTRATO_FAC"));
    const QString falta =
        nfse ? (QFileInfo(bordero_envio::arquivoNfse(codigo)).isFile() ? QString()
                                                                       : bordero_envio::kMsgSemNfse)
             : bordero_envio::relatorioFaltando(codigo);
    if (!falta.isEmpty()) {
        Mensagem(falta, MessageKind::Alerta);
        return;
    }
    sessao_->Le_Config();
    bordero_envio::Dados d;
    d.codigo = codigo;
    d.carteira = qryTabela.FieldByName("CARTEIRA").AsString();
    d.numNfse = qryTabela.FieldByName("NUM_NFSE").AsString();
    db::Query& c = sessao_->qryContrato;
    // Without a contract row, name and address stay at their defaults and the request is still
    // written.
    if (c.Active() && !c.IsEmpty()) {
        d.nomeFantasia = c.FieldByName("NOME_FANTASIA").AsString();
        d.email = c.FieldByName("EMAIL").AsString();
    }
    db::Query& g = sessao_->qryConfig;
    if (g.Active() && !g.IsEmpty()) d.contato = g.FieldByName("CONTATO").AsString();
    // Stored before the program starts, so that the request is there when it looks for one.
    sibling::gravaSolicitacao(&Modulo->Conect, &Modulo->Transaction, menu,
                              nfse ? bordero_envio::colunasNfse(d) : bordero_envio::colunasBorderos(d));
    sibling::avisaFalha(sibling::inicia(sibling::kEnviaEmail), sibling::kEnviaEmail);
    Numero_Relatorio.clear();
    Assunto_Relatorio.clear();
    Email_Relatorio.clear();
    Cliente_Relatorio.clear();
}

// ---- keys ----

bool TFCadBordero::eventFilter(QObject* watched, QEvent* event) {
    // Each grid has its own flag, set on FocusIn and cleared on FocusOut. Going from the titles to
    // the items clears the first and sets the second, so only the buttons of the grid in use are
    // enabled.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        (watched == DBGrid_titulos || watched == DBGrid_lanc)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // another window or a menu taking the focus for a while leaves the buttons as they are
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            (watched == DBGrid_titulos ? focoTitulos_ : focoItens_) = event->type() == QEvent::FocusIn;
            applyState();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool taxa =
            std::any_of(taxas_.begin(), taxas_.end(), [watched](QObject* e) { return e == watched; });
        if (taxa) {
            // If the record cannot go into edit, the key is eaten, so the box does not show a
            // value the record lacks.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            if (Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched), k)) return true;
        }
        if (watched == DBGrid_titulos || watched == DBGrid_lanc) {
            const bool titulos = watched == DBGrid_titulos;
            QToolButton* b = nullptr;
            // Insert and Delete serve both grids, Enter only the titles.
            if (k->key() == Qt::Key_Insert) b = titulos ? sbIncluir : sbincluir_lanc;
            if (k->key() == Qt::Key_Delete) b = titulos ? sbExcluir : sbexcluir_lanc;
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && titulos) b = sbEditar;
            if (b) {
                // Going through the button applies the same enabling rules and guarded handler as
                // a mouse click. The key is eaten even when the button is disabled, so it does not
                // reach the base class.
                if (b->isEnabled()) b->click();
                return true;
            }
        }
    }
    return TFCadDocumento::eventFilter(watched, event);
}
