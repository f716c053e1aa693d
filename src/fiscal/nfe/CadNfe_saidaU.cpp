/*
 * Drives the edit window of one TBL_NFE row, from showing it to saving, deleting and unlinking it.
 * Query signals wired in the constructor lead to notaMostrada and mostraParciais, so names, state
 * and partial amounts follow the row. A save runs qryTabelaBeforePost, which rereads the stored
 * state, checks the fields and keys a new note, then qryTabelaAfterPost, which writes the link to
 * the origin document; resetaEstado_ carries one decision between them. Creation from a document
 * and deletion run in transactions of their own, the other writes here in ibtTabela.
 */
#include "CadNfe_saidaU.h"

#include "AllOrNothing.h"
#include "CadProdServNFeU.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbLookupCombo.h"
#include "DbMaskEdit.h"
#include "EventHook.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ListaNaturezas.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Money.h"
#include "NfeBanco.h"
#include "NfeCampos.h"
#include "NfeCriacao.h"
#include "NfeEnvio.h"
#include "NfeRegras.h"
#include "Query.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// ORIGEM first and CODIGO second (the record key); then the table's columns in their order, which is the
// order the required transport fields are checked in.
const QString kSelectNfe =
    "select ORIGEM, CODIGO, CHNATOP_B04, TIPO_PAG_B05, NNF_B08, DEMI_B09, DSAIENT_B10, HSAIENT_B10A, "
    "TPNF_B11,\n"
    "  CODMUNICIPIO_FG_B12, TIPO_EMISSAONFE_B22, FINALIDADE_NFE_B25, CHORIGEM, TIPO_SAIDA, NFE_DESTINO,\n"
    "  TIPO_PROD_CONJUGADA_SERV, CHCLIENTE, CHCONDPAG, CHUSUARIO, HISTORICO, STATUS_NFE_CURTO, STATUS_NFE,\n"
    "  IMPRESSA, CANCELADA, MOT_CANCELADA, DATA_IMPRESSAO, VALIDADA, RETTRANSP_X11, INFADFISCO_Z02,\n"
    "  INFCLP_Z03, VRETPIS_W24, VRETCOFINS_W25, VRETCSLL_W26, VBCIRRF_W27, VIRRF_W28, VBCRETPREV_W29,\n"
    "  VRETPREV_W30, MODFRETE_X02, CHTRANSPORTADORA, VSERV_TRANSP_X12, VBCRET_TRANSP_X13,\n"
    "  VPICMSRET_TRANSP_X14, VICMSRET_TRANSP_X15, CHCFOP_TRANSP_X16, CODMUNICIPIO_TRANSP_X17,\n"
    "  PLACAVEIC_TRANSP_X19, UFVEIC_TRANSP_X20, RNTC_VEIC_TRANSP_X21, PLACAREBOQUE_TRANSP_X23,\n"
    "  UFREBOQUE_TRANSP_X24, RNTC_REBOQUE_TRANSP_X25, VAGAO_REBOQUE_X25A, BALSA_REBOQUE_X25B, IDNOTA,\n"
    "  NFE_XML, IDRECIBO, RECIBO_XML, NUM_PROTOCOLO, PROTOCOLO_XML, NFE_XML_ASSINADO, NUM_CANCELAMENTO,\n"
    "  NFE_XML_CANCELAMENTO, VBC_ICMS_W03, VICMS_W04, VBCST_ICMS_W05, VST_ICMS_W06, VPROD_W07, VFRETE_W08,\n"
    "  VSEG_W09, VDESC_W10, VII_W11, VIPI_W12, VPIS_PROD_W13, VCOFINS_PROD_W14, VOUTRO_W15, VNF_W16,\n"
    "  VSERV_W18, VBC_ISS_W19, VISS_W20, VPIS_SERV_W21, VCONFINS_SERV_W22\n"
    "from TBL_NFE\n"
    "WHERE CODIGO =:cod";
const QString kNfeAguardandoValidacao = "NFE AGUARDANDO VALIDACAO";
// Run after saving a note whose stored state was G. The XML and IDNOTA go in the same statement as
// the state, so a note back in N never keeps those of its earlier content.
const QString kNfeResetaEstado =
    "update TBL_NFE set STATUS_NFE_CURTO = 'N', STATUS_NFE = :TEXTO, NFE_XML = null,\n"
    "  IDNOTA = null where CODIGO = :COD";

// Amounts an empty value of which is stored as 0.
const char* const kNfeZeraVazios[] = {"VSERV_TRANSP_X12", "VBCRET_TRANSP_X13", "VPICMSRET_TRANSP_X14",
                                      "VRETPIS_W24",      "VRETCOFINS_W25",    "VRETCSLL_W26",
                                      "VBCIRRF_W27",      "VIRRF_W28",         "VBCRETPREV_W29",
                                      "VRETPREV_W30"};

// Returns the first column of the row whose key is :CHAVE. An invalid, null or blank key gives
// empty text without a query, and so does a key that finds no row; 0 is not blank and is looked
// up.
QString nfeDescricao(db::Transaction& t, const QString& sql, const QVariant& chave) {
    if (!chave.isValid() || chave.isNull() || chave.toString().trimmed().isEmpty()) return {};
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    q.ParamByName("CHAVE").setValue(chave);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

} // namespace

const QString TFCadNfe_saida::kSaida = QString::fromUtf8("Nota Fiscal Eletrônica de Saída");
const QString TFCadNfe_saida::kEntrada = QString::fromUtf8("Nota Fiscal Eletrônica de Entrada");

// Built on the first call from strings that are set up at program start. A call from another
// file's static initialiser could come before they exist, so it belongs in code that runs later.
const EditorSpec& TFCadNfe_saida::Spec() {
    static const EditorSpec spec{kSaida, kScreen, kSelectNfe, "TBL_NFE", "CODIGO", QString()};
    return spec;
}

// The three queries share ibtTabela with the note, so they also see its changes that are not
// committed yet.
TFCadNfe_saida::TFCadNfe_saida()
    : qryVolumes(&Modulo->Conect, &ibtTabela), qryNaturezas(&Modulo->Conect, &ibtTabela),
      qryNatTransporte(&Modulo->Conect, &ibtTabela) {
    setObjectName("FCadNfe_saida");
    // Comes before the labels and formats below, which address fields of the query this spec
    // describes.
    applySpec(Spec());
    spIncluir->hide();
    // Hiding the button would not silence the action's key, so the shortcut is emptied as well.
    acIncluir->setShortcut(QKeySequence());

    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"CHNATOP_B04", "CFOP - Natureza Operação"},
                   {"CHTRANSPORTADORA", "Transportadora"},
                   {"VSERV_TRANSP_X12", "Vl. Serv.(Transp)"},
                   {"VBCRET_TRANSP_X13", "BC Retenção ICMS (Transp)"},
                   {"VPICMSRET_TRANSP_X14", "Alíquota Retenção (Transp)"},
                   {"VICMSRET_TRANSP_X15", "Vl. ICMS Retido (Transp)"},
                   {"CHCFOP_TRANSP_X16", "CFOP (Transp)"},
                   {"CODMUNICIPIO_TRANSP_X17", "Municipio ICMS"},
                   {"PLACAVEIC_TRANSP_X19", "Placa do Veíc."},
                   {"UFVEIC_TRANSP_X20", "UF (Transp)"},
                   {"RNTC_VEIC_TRANSP_X21", "ANTT do Veíc."},
                   {"PLACAREBOQUE_TRANSP_X23", "Placa (Reboque)"},
                   {"UFREBOQUE_TRANSP_X24", "UF (Reboque)"},
                   {"RNTC_REBOQUE_TRANSP_X25", "ANTT do Reboque"},
                   {"VAGAO_REBOQUE_X25A", "Identificação do vagão"},
                   {"BALSA_REBOQUE_X25B", "Identificação da balsa"},
                   {"HISTORICO", "Histórico"}};
    for (const auto& r : rotulos)
        field(r.campo).DisplayLabel = QString::fromUtf8(r.rotulo);
    // Chosen by scale and not by name, so a two-decimal column added to kSelectNfe gets the format
    // with no change here.
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        if (qryTabela.Fields(i).isNumeric() && qryTabela.Fields(i).Scale() == 2) {
            qryTabela.Fields(i).DisplayFormat = "#0.00";
            qryTabela.Fields(i).Alignment = Qt::AlignRight;
        }

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);

    // The head above the pages, then the pages in their order.
    pnCabecalho = new NfeCabecalho(Panel2, qryTabela, qryNaturezas);
    corpo->addWidget(pnCabecalho);
    // These pointers borrow widgets that the head created; the window uses them but does not
    // delete them. The same holds for the pointers taken from the pages below.
    edNomeMunicipioFG = pnCabecalho->edNomeMunicipioFG;
    edNomeCliente = pnCabecalho->edNomeCliente;
    edNomeUsuario = pnCabecalho->edNomeUsuario;
    edHistorico = pnCabecalho->edHistorico;
    pnStatus = pnCabecalho->pnStatus;
    sbDesvincular = pnCabecalho->sbDesvincular;

    pcNfe = new QTabWidget(Panel2);
    pcNfe->setObjectName("pcNfe");
    corpo->addWidget(pcNfe, 1);
    tsTotais = new NfeTotais(pcNfe, qryTabela);
    edParcialDesc = tsTotais->edParcialDesc;
    edParcialFrete = tsTotais->edParcialFrete;
    edParcialSeguro = tsTotais->edParcialSeguro;
    edParcialOutras = tsTotais->edParcialOutras;
    tsTransporte = new NfeTransporte(pcNfe, qryTabela, qryNatTransporte);
    pcTransporte = tsTransporte->pcTransporte;
    edTransportadora = tsTransporte->edTransportadora;
    edMunicipioTransporte = tsTransporte->edMunicipioTransporte;
    edBcRetTransp = tsTransporte->edBcRetTransp;
    edAliqRetTransp = tsTransporte->edAliqRetTransp;
    edIcmsRetTransp = tsTransporte->edIcmsRetTransp;
    edPlacaVeiculo = tsTransporte->edPlacaVeiculo;
    edPlacaReboque = tsTransporte->edPlacaReboque;
    // Takes the window itself, because the volumes page works on qryVolumes here, and
    // pcTransporte, so the transport page has to be built before it.
    tsVolumes = new NfeVolumes(this, pcTransporte);
    GridVolumes = tsVolumes->GridVolumes;
    BotoesVolumes = tsVolumes->BotoesVolumes;
    tsRetencoes = new NfeRetencoes(pcNfe, qryTabela);
    tsInfAdicionais = new NfeInfAdicionais(pcNfe, qryTabela);
    edNomeCondPag = tsInfAdicionais->edNomeCondPag;
    tsRetornos = new NfeRetornos(pcNfe, qryTabela);
    TabSheet2 = NfeTotais::paginaIss(pcNfe, qryTabela);

    // Foot: the hand-off buttons and the note's total
    {
        auto* pe = new QHBoxLayout;
        corpo->addLayout(pe);
        sbGerarNFe = new QPushButton("Gerar NFe", Panel2);
        sbGerarNFe->setObjectName("sbGerarNFe");
        sbEmail = new QPushButton("Envia E-mail", Panel2);
        sbEmail->setObjectName("sbEmail");
        sbItens = new QPushButton("Listar Itens Produtos", Panel2);
        sbItens->setObjectName("sbItens");
        // All three start disabled. sbGerarNFe is enabled just below, while sbItens waits for
        // notaMostrada to find a key and sbEmail for aplicaEstado to find state E.
        for (QPushButton* b : {sbGerarNFe, sbEmail, sbItens}) {
            b->setEnabled(false);
            pe->addWidget(b);
        }
        Envio = new NfeEnvio(this);
        sbGerarNFe->setEnabled(true);
        connect(sbGerarNFe, &QPushButton::clicked, this,
                [this] { runGuarded([this] { Envio->gerarNFe(); }); });
        connect(sbEmail, &QPushButton::clicked, this,
                [this] { runGuarded([this] { Envio->enviaEmail(); }); });
        pe->addStretch(1);
        pe->addWidget(new QLabel("Vl. Total da NF-e:", Panel2));
        edTotalNfe = NfeCampos(qryTabela).valor(Panel2, "VNF_W16");
        NfeCampos::leitura(edTotalNfe);
        pe->addWidget(edTotalNfe);
    }

    // Keys: Backspace empties the lists, the plates, the carrier and the municipality.
    limpaComBackspace(pnCabecalho->cbNatureza, [this] { field("CHNATOP_B04").setValue(QVariant()); });
    limpaComBackspace(tsTransporte->cbCfopTransporte,
                      [this] { field("CHCFOP_TRANSP_X16").setValue(QVariant()); });
    limpaComBackspace(edPlacaVeiculo, [this] { field("PLACAVEIC_TRANSP_X19").setValue(QVariant()); });
    limpaComBackspace(edPlacaReboque, [this] { field("PLACAREBOQUE_TRANSP_X23").setValue(QVariant()); });
    // The filter sits on the inner edLookup, because an event filter sees only the events of the
    // object it is installed on, and the keys go to that edit. Limpar empties the lookup through
    // its own method instead of through the field.
    limpaComBackspace(edTransportadora->edLookup, [this] { edTransportadora->Limpar(); });
    limpaComBackspace(edMunicipioTransporte->edLookup, [this] { edMunicipioTransporte->Limpar(); });

    // Handlers run inside runGuarded, because an exception, such as one raised by a refused save,
    // must not travel up into Qt's event loop.
    connect(sbItens, &QPushButton::clicked, this, [this] { runGuarded([this] { sbItensClick(); }); });
    connect(sbDesvincular, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbDesvincularClick(); }); });
    // Reopening the query and moving to another row both end in notaMostrada, so code that closes
    // and reopens qryTabela need not refresh the window itself.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { notaMostrada(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { notaMostrada(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        // The amount columns are recognised by their first letter. VALIDADA and VAGAO_REBOQUE_X25A
        // match too, which costs no more than an extra refresh of the partial amounts.
        if (qryTabela.Fields(index).FieldName().startsWith("V")) runGuarded([this] { mostraParciais(); });
    });
}

// Backspace clears the whole value and not one character: the filter returns true, so the widget
// never receives the key. With no note open the key is swallowed as well, but nothing is changed.
void TFCadNfe_saida::limpaComBackspace(QWidget* w, std::function<void()> limpa) {
    w->installEventFilter(new EventHook(this, [this, limpa](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Backspace)
            return false;
        runGuarded([this, &limpa] {
            if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
            startEditing();
            limpa();
        });
        return true;
    }));
}

// While a new note is being typed the query may still count as empty, hence the isEditing test.
// Its key field is filled only in qryTabelaBeforePost, so until then the result is 0, which the
// callers take as "not saved yet".
int TFCadNfe_saida::codigoNota() {
    if (!qryTabela.Active() || (qryTabela.IsEmpty() && !isEditing())) return 0;
    return keyField().AsInteger();
}

// ---- opening ----

void TFCadNfe_saida::FormShow() {
    runGuarded([this] {
        ListaNaturezas::AbreAtivas(qryNaturezas);
        ListaNaturezas::AbreTransporte(qryNatTransporte);
    });
    if (Inclusao && Importa_Origem) {
        // a note made from a document is a new row of this editor's, and the document takes its link
        QList<Direito> direitos{{0, db::WriteKind::Insert}};
        // An origin that NfeRegras does not know adds no second right; the insert right alone is
        // then asked for.
        if (const auto origem = NfeRegras::origem(Origem))
            direitos << Direito{FormRegistry::screenOf(origem->editor), db::WriteKind::Modify};
        if (const UserAction acao(this, direitos); acao) {
            criaDaOrigem();
        } else {
            // Refused: the flags are cleared so that the base FormShow does not take this for an
            // insertion. The close is queued because the window is still in the middle of being
            // shown; it runs once control is back in the event loop.
            Inclusao = false;
            Importa_Origem = false;
            Cod_Registro = 0;
            QMetaObject::invokeMethod(
                this, [this] { CloseForm(); }, Qt::QueuedConnection);
        }
    }
    TFCadModelo::FormShow();
}

void TFCadNfe_saida::sbItensClick() {
    // The item window needs a written note. If the save action leaves the note in edit, Post is
    // called directly, and an exception from it ends the click before the items are opened.
    if (isEditing()) {
        acSalvarExecute();
        if (isEditing()) qryTabela.Post();
    }
    // Read after the save, because a new note has no key before its post.
    const int codigo = codigoNota();
    if (codigo == 0) return;
    // Makes the saved note visible outside this transaction and releases its row locks before the
    // item window opens.
    commitRetaining();
    auto* f = createForm<TFCadProdServNFe>(this);
    f->Cod_NFe = codigo;
    f->Tipo_NF = field("TPNF_B11").AsInteger();
    f->Destino_NFe = field("NFE_DESTINO").AsString().trimmed();
    Abre_Form(f, 2);
    // The items may have changed the note's totals.
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setAsInteger(codigo);
    qryTabela.Open();
}

void TFCadNfe_saida::criaDaOrigem() {
    // Header, the document's link, items and credit sentences are written together or not at all.
    NfeCriacao::Criacao criacao;
    const bool criada = runGuarded([&] {
        // At most three attempts. An update conflict on the first or second goes round again in a
        // new transaction, which reads what the other workstation committed; a third conflict, or
        // any other error, is rethrown to runGuarded and leaves criada false.
        for (int tentativa = 1;; ++tentativa) {
            try {
                allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
                    criacao = NfeCriacao::cria(t, Origem, Ch_Origem, Reaproveita_Numero == "S", Cod_Usuario);
                });
                return;
            } catch (const db::DbError& e) {
                // Another workstation was writing the document's note: read it again once that is done.
                if (!e.isUpdateConflict() || tentativa == 3) throw;
            }
        }
    });
    // Cleared whether or not the creation succeeded, since FormShow goes on to the base class
    // either way. After a failure Cod_Registro is 0 and the queued close below ends the window.
    Inclusao = false;
    Importa_Origem = false;
    Cod_Registro = criada ? criacao.codigo : 0;
    if (criada) {
        Chave_Salva = criacao.codigo;
        Registro_Alterado = 1;
        // The document may already have had a note. That one is then opened and only this message
        // is shown; aviso and diferenca belong to a note just built, and both may appear.
        if (criacao.existente)
            Mensagem(NfeCriacao::mensagemExistente(Origem, criacao.codigo), MessageKind::Alerta);
        else {
            if (!criacao.aviso.isEmpty()) Mensagem(criacao.aviso, MessageKind::Alerta);
            if (!criacao.diferenca.isEmpty()) Mensagem(criacao.diferenca, MessageKind::Alerta);
        }
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { CloseForm(); }, Qt::QueuedConnection);
}

void TFCadNfe_saida::openRecord() {
    TFCadModelo::openRecord();
    notaMostrada();
}

void TFCadNfe_saida::notaMostrada() {
    // TPNF_B11 of 0 gives the entry title and any other value the exit title. A null leaves the
    // title as it was, as on a new note whose direction is not filled in.
    if (qryTabela.Active() && !qryTabela.IsEmpty() && !field("TPNF_B11").IsNull())
        setWindowTitle(field("TPNF_B11").AsInteger() == 0 ? kEntrada : kSaida);
    mostraNomes();
    mostraParciais();
    aplicaEstado();
    // The volumes are reread only when their query is closed or browsing. Rereading during an edit
    // would throw away the volume row being typed.
    if (qryVolumes.State() == db::DataSetState::Browse || !qryVolumes.Active()) tsVolumes->Le_Volumes();
    sbItens->setEnabled(codigoNota() != 0);
}

// Without a note the keys passed on are invalid, so nfeDescricao returns empty text and the boxes
// are cleared instead of keeping the names of the note before.
void TFCadNfe_saida::mostraNomes() {
    const bool temNota = qryTabela.Active() && (!qryTabela.IsEmpty() || isEditing());
    auto chave = [&](const char* campo) { return temNota ? field(campo).Value() : QVariant(); };
    edNomeCliente->setText(
        nfeDescricao(ibtTabela, "select NOME from TBL_CLIENTE where CODIGO = :CHAVE", chave("CHCLIENTE")));
    edNomeCondPag->setText(nfeDescricao(ibtTabela, "select DESCRICAO from TBL_CONDPAG where CODIGO = :CHAVE",
                                        chave("CHCONDPAG")));
    edNomeUsuario->setText(
        nfeDescricao(ibtTabela, "select nome from tbl_usuario where codigo = :CHAVE", chave("CHUSUARIO")));
    // "first 1" settles for one row if several share the municipality code. The result reads as
    // name, dash and state, for example "Santos - SP".
    edNomeMunicipioFG->setText(nfeDescricao(ibtTabela,
                                            "select first 1 MUNICIPIO_NOME || ' - ' || SIGLA_UF from "
                                            "TBL_NF_MUNICIPIO_IBGE where MUNICIPIO = :CHAVE",
                                            chave("CODMUNICIPIO_FG_B12")));
}

void TFCadNfe_saida::mostraParciais() {
    tsTotais->mostraParciais(qryTabela.Active() && (!qryTabela.IsEmpty() || isEditing()));
}

// ---- state ----

void TFCadNfe_saida::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    aplicaEstado();
    if (qryVolumes.State() == db::DataSetState::Browse || !qryVolumes.Active()) tsVolumes->Le_Volumes();
}

// Panel text, colour, button caption and what may be done all come from NfeRegras::estado. With no
// note it is asked about an empty code.
void TFCadNfe_saida::aplicaEstado() {
    const bool temNota = qryTabela.Active() && !qryTabela.IsEmpty();
    const NfeRegras::Estado e =
        NfeRegras::estado(temNota || isEditing() ? field("STATUS_NFE_CURTO").AsString() : QString());
    pnStatus->setText(e.painel);
    // A coloured panel gets white text. The neutral button colour may be light, so there the
    // palette's own button text is used to keep it readable.
    pnStatus->setStyleSheet("QLabel { background: " + e.cor + "; color: " +
                            (e.cor == "palette(button)" ? "palette(button-text)" : "white") + "; }");
    sbGerarNFe->setText(e.botao);
    sbEmail->setEnabled(temNota && field("STATUS_NFE_CURTO").AsString().trimmed() == "E");
    sbDesvincular->setVisible(e.desvincula);
    acExcluir->setEnabled(qryTabela.State() == db::DataSetState::Browse && temNota && Perm_Exclui &&
                          e.exclui);
}

// F5 and F12 stand for the two buttons. They count as handled even when the button is disabled, so
// the base class never gives them another meaning.
bool TFCadNfe_saida::FormKeyDown(QKeyEvent* e) {
    QPushButton* b = e->key() == Qt::Key_F5 ? sbItens : e->key() == Qt::Key_F12 ? sbGerarNFe : nullptr;
    if (!b) return TFCadModelo::FormKeyDown(e);
    if (b->isEnabled()) b->click();
    return true;
}

// ---- saving ----

void TFCadNfe_saida::qryTabelaBeforePost() {
    // Work already posted, such as volumes, is committed first, so a refusal below does not put it
    // at risk.
    commitRetaining();
    // Lowered before any check can abort; otherwise a flag raised by an earlier post that failed
    // could reset the state after a later one.
    resetaEstado_ = false;
    const int codigo = codigoNota();
    QString estado = field("STATUS_NFE_CURTO").AsString().trimmed();
    QString texto = field("STATUS_NFE").AsString();
    if (codigo != 0) {
        // The NF-e program may have moved the note on while it was open here.
        const auto gravado = NfeBanco::estadoGravado(ibtTabela, codigo);
        if (!gravado) {
            // Committed before the message, so that the row lock taken by estadoGravado is not
            // held while the box waits for the user. The refusal below does the same.
            commitRetaining();
            Mensagem(NfeBanco::kNaoExiste, MessageKind::Alerta);
            db::Abort();
        }
        // From here the stored state decides, not the one on the screen, which may be out of date.
        estado = gravado->curto;
        texto = gravado->texto;
    }
    // A new note with no state yet passes. Every other note, including a new one that already
    // carries a state, needs a state that alteravel accepts.
    if (!(codigo == 0 && estado.isEmpty()) && !NfeRegras::alteravel(estado)) {
        commitRetaining();
        Mensagem(QString::fromUtf8("NFe não pode ser alterada, ") + texto + " !!!", MessageKind::Alerta);
        db::Abort();
    }
    // Written after the post by its own statement: the screen may still show what the NF-e program has
    // changed since, and the post's update leaves alone what another workstation changed.
    resetaEstado_ = estado == "G";
    // Done before the transport amounts are read below, so those are 0 and not null.
    // VICMSRET_TRANSP_X15 is not in the list because it is computed at the end of this method.
    for (const char* campo : kNfeZeraVazios)
        if (field(campo).IsNull()) field(campo).setAsMoney(db::Money());

    // The marks stay on the fields between saves, so they are all lowered first. Otherwise a field
    // required by an amount the user has since removed would still block the save.
    for (const QString& c : NfeRegras::camposTransporte())
        field(c).Required = false;
    auto preenchido = [this](const char* campo) { return !field(campo).AsString().trimmed().isEmpty(); };
    NfeRegras::Transporte t;
    t.cfop = preenchido("CHCFOP_TRANSP_X16");
    t.municipio = preenchido("CODMUNICIPIO_TRANSP_X17");
    t.placaVeiculo = preenchido("PLACAVEIC_TRANSP_X19");
    t.ufVeiculo = preenchido("UFVEIC_TRANSP_X20");
    t.placaReboque = preenchido("PLACAREBOQUE_TRANSP_X23");
    t.ufReboque = preenchido("UFREBOQUE_TRANSP_X24");
    t.valorServico = NfeCampos::dinheiro(field("VSERV_TRANSP_X12"));
    t.baseRetencao = NfeCampos::dinheiro(field("VBCRET_TRANSP_X13"));
    t.aliquotaRetencao = NfeCampos::dinheiro(field("VPICMSRET_TRANSP_X14"));
    // Which fields are required depends on what else was filled in, so the marks are raised from
    // the current values and must be in place before checkRequiredFields looks at them.
    for (const QString& c : NfeRegras::obrigatorios(t))
        field(c).Required = true;
    checkRequiredFields();

    // Key and number are drawn only after every check has passed, so a note refused above takes
    // none. ORIGEM and CHORIGEM are filled in first because chaveNova receives them.
    if (codigo == 0) {
        if (field("ORIGEM").AsString().trimmed().isEmpty() && !Origem.isEmpty())
            field("ORIGEM").setValue(Origem);
        if (field("CHORIGEM").AsInteger() == 0 && Ch_Origem != 0) field("CHORIGEM").setValue(Ch_Origem);
        const NfeBanco::ChaveNova nova = NfeBanco::chaveNova(
            ibtTabela, field("ORIGEM").AsString(), field("CHORIGEM").AsInteger(), Reaproveita_Numero == "S");
        keyField().setValue(nova.codigo);
        // Without a number from chaveNova, NNF_B08 keeps what it already holds.
        if (nova.numero.isValid() && !nova.numero.isNull()) field("NNF_B08").setValue(nova.numero);
    }
    // Worked out again from base and rate at every save, so the stored value follows those two
    // whatever the field held before.
    field("VICMSRET_TRANSP_X15")
        .setAsMoney(NfeRegras::icmsRetido(NfeCampos::dinheiro(field("VBCRET_TRANSP_X13")),
                                          NfeCampos::dinheiro(field("VPICMSRET_TRANSP_X14"))));
}

void TFCadNfe_saida::qryTabelaAfterPost() {
    // Kept in a local because codigoNota returns 0 once the query is closed below.
    const int codigo = codigoNota();
    // Read and lowered in one step, so the flag serves this post only, even if a statement below
    // fails.
    const bool reseta = std::exchange(resetaEstado_, false);
    if (reseta) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL(kNfeResetaEstado);
        q.ParamByName("TEXTO").setAsString(kNfeAguardandoValidacao);
        q.ParamByName("COD").setAsInteger(codigo);
        q.ExecSQL();
    }
    // The link, like the reset above, is written in ibtTabela ahead of the base class's own
    // after-post work. It is written at every save, not only the first.
    NfeBanco::gravaVinculo(ibtTabela, field("ORIGEM").AsString(), field("CHORIGEM").AsInteger(), codigo);
    TFCadModelo::qryTabelaAfterPost();
    if (reseta) {
        // The note shows its new state, its XML and access key emptied.
        qryTabela.Close();
        qryTabela.ParamByName(keyParameter).setAsInteger(codigo);
        qryTabela.Open();
    }
    aplicaEstado();
}

// ---- deleting and unlinking ----

void TFCadNfe_saida::acExcluirExecute() {
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) db::Abort();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        Mensagem(QString::fromUtf8("Não há registros a serem excluídos!"), MessageKind::Alerta);
        db::Abort();
    }
    const UserAction acao(this, Direitos_Exclusao());
    // acExcluir carries the state rule from aplicaEstado, so testing it here also stops a call
    // that did not come through the enabled action. The user is asked last, once nothing else
    // stands in the way.
    if (!acao || !acExcluir->isEnabled() || !confirmaExclusao()) return;
    const int codigo = codigoNota();
    // What the volume grid posted is kept; the deletion itself is one transaction of its own.
    commitRetaining();
    // The history entry is written through the deletion's own transaction, so the two are kept or
    // undone together. An empty Nome_Tela_Historico writes no entry.
    NfeBanco::exclui(codigo, [this, codigo](db::Transaction& t) {
        if (!Nome_Tela_Historico.isEmpty()) Grava_Historico_Cadastro(t, "D", codigo);
    });
    Registro_Alterado = 1;
    // The key no longer names a row, so none is left behind as the saved one.
    Chave_Salva = 0;
    qryVolumes.Close();
    qryTabela.Close();
    CloseForm();
}

void TFCadNfe_saida::sbDesvincularClick() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    // the note and its origin document both change
    const auto origem = NfeRegras::origem(field("ORIGEM").AsString());
    QList<Direito> direitos{Direito_Registro()};
    if (origem) direitos << Direito{FormRegistry::screenOf(origem->editor), db::WriteKind::Modify};
    const UserAction acao(this, direitos);
    if (!acao || !Alteracao_Permitida()) return;
    // Committed before, so the unlinking does not mix with earlier pending work, and again after,
    // so its locks are gone before the message waits for the user.
    commitRetaining();
    const QString texto = NfeBanco::desvincula(ibtTabela, field("ORIGEM").AsString(),
                                               field("CHORIGEM").AsInteger(), codigoNota());
    commitRetaining();
    Registro_Alterado = 1;
    Mensagem(texto, MessageKind::Alerta);
}
