// The title editor's slip, attachments, texts and e-mail requests.

#include "BorderoItensTextos.h"
#include "BorderoSessao.h"
#include "CadBorderoItensU.h"
#include "DbEdit.h"
#include "EditorRequest.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "Query.h"
#include "SiblingPrograms.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <tuple>
#include <utility>

namespace {

// Both joins to TBL_CLIENTE are left joins, so a title without a matching CHEMITENTE or CHCLIENTE
// still comes back, with those names and addresses null; inner joins would make it look like a
// missing title. The alias EMAIL_VEND keeps the second address apart from EMAIL.
const char* const kExTitulo = "select CH.NUMERO, CH.NUMERO_NF, CH.DTVENCIMENTO, CH.VALOR, CH.CHEMITENTE, "
                              "CE.NOME as NOME_EMITENTE, CE.EMAIL, C.EMAIL as EMAIL_VEND\n"
                              "from TBL_CHEQUE CH\n"
                              "left join TBL_CLIENTE CE on (CE.CODIGO = CH.CHEMITENTE)\n"
                              "left join TBL_CLIENTE C on (C.CODIGO = CH.CHCLIENTE)\n"
                              "where CH.CODIGO = :cod";

// The order matters, because boletoTitulo reads just the first row: the latest DATA_DOC wins, and
// on the same date the highest CODIGO.
const char* const kExSlips = "select B.CODIGO, B.CANCELADO, B.MOTIVO_CANCELAMENTO\n"
                             "from TBL_BOLETO B\n"
                             "where B.CH_ORIGEM = :Codori AND B.ORIGEM_GERAL='C'\n"
                             "Order by B.DATA_DOC desc, B.CODIGO desc";

const char* const kExMenuBoleto = "email_relatorios_factoring";
const char* const kExMenuAviso = "email_avisovenc_factoring";

QString exEscolhePadrao(QWidget* parent, const QString& pasta, const QString& filtro) {
    return QFileDialog::getOpenFileName(parent, "Abrir", pasta, filtro);
}

// One chooser shared by every editor in the process, created on first use. It is returned by
// reference so that setEscolheAnexo can replace it and anexa sees the change at once.
TFCadBorderoItens::EscolheAnexo& exEscolhe() {
    static TFCadBorderoItens::EscolheAnexo escolhe = exEscolhePadrao;
    return escolhe;
}

// A left click on the watched widget runs the action.
class ExCliqueCaminho : public QObject {
public:
    // The parent owns the filter, and the action runs for as long as the filter lives, so whatever
    // the action captures must last as long as the parent.
    ExCliqueCaminho(QObject* parent, std::function<void()> acao) : QObject(parent), acao_(std::move(acao)) {}

protected:
    // Acts on the release of the button and then hands the event on to the base, which does not
    // consume it, so the widget still gets its own mouse handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            acao_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> acao_;
};

// The report target is emptied however the slip button ends.
struct ExLimpaArquivoPdf {
    // A destructor also runs on early returns and on exceptions, so the global path does not
    // outlast the click that set it.
    ~ExLimpaArquivoPdf() { Arquivo_PDF.clear(); }
};

// Creates missing parent folders too, and succeeds when the folder is already there, so it can be
// called before each write. The failure is reported here; callers just stop.
bool exCriaPasta(const QString& pasta) {
    if (QDir().mkpath(pasta)) return true;
    Mensagem(QString::fromUtf8("Não foi possível criar a pasta \"") + QDir::toNativeSeparators(pasta) + "\".",
             MessageKind::Erro);
    return false;
}

} // namespace

// The title's newest slip; `cancelado` when it no longer stands for the title.
struct TFCadBorderoItens::BoletoTitulo {
    // Zero means the title has no slip yet; cancelado is then false as well.
    int codigo = 0;
    bool cancelado = false;
    QString motivo;

    // The refusal of sending a cancelled slip.
    QString recusa() const {
        return QString::fromUtf8("O boleto nº %1 deste título foi cancelado (%2); gere e imprima um novo "
                                 "boleto antes de enviá-lo!")
            .arg(codigo)
            .arg(motivo);
    }
};

// The title as the texts and files need it, read again from the database.
struct TFCadBorderoItens::EnvioTitulo {
    // Turns true only when the query found the title. The fields taken from the editor's row are
    // filled even when it is false, so test this before using the rest.
    bool achou = false;
    bordero_textos::DadosTitulo dados;
    int bordero = 0;
    int emitente = 0;
    QString carteira;
    QString localNf;
    QString emailEmitente;
    QString emailCliente;
    QString contato;

    // The invoice's or the duplicata's attachment in the borderô's folder.
    QString anexo(bool nf) const {
        // The path is derived from the borderô and the number just read, not from the stored
        // LOCAL_NF or LOCAL_DUP. Attaching and opening both come through here and so agree on the
        // file.
        return nf ? bordero_textos::Arquivo_Anexo_NF(bordero, dados.numeroNf)
                  : bordero_textos::Arquivo_Anexo_Dup(bordero, dados.numero);
    }
};

// Returns the chooser that was in place so the caller can put it back. An empty function restores
// the standard file dialog.
TFCadBorderoItens::EscolheAnexo TFCadBorderoItens::setEscolheAnexo(EscolheAnexo escolhe) {
    const EscolheAnexo anterior = exEscolhe();
    exEscolhe() = escolhe ? escolhe : exEscolhePadrao;
    return anterior;
}

void TFCadBorderoItens::montaEnvio() {
    // The attachments on the page "Geral", below the collection fields.
    QWidget* geral = nullptr;
    // The page is found by its caption, so renaming the tab sends the attachment rows to the text
    // page instead.
    for (int i = 0; i < pcPaginas->count(); ++i)
        if (pcPaginas->tabText(i) == "Geral") geral = pcPaginas->widget(i);
    // Builds one attachment row, a button and an underlined path field that looks like a link, and
    // returns the row with its two controls. The column name serves both as the object name and as
    // the binding registered in ligacoes_.
    auto anexo = [this](QWidget* p, const char* nomeBotao, const char* texto, const char* campo) {
        auto* linha = new QWidget(p);
        auto* h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto* b = new QPushButton(QString::fromUtf8(texto), linha);
        b->setObjectName(nomeBotao);
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);
        auto* e = new ui::DbEdit(linha);
        e->setObjectName(campo);
        ligacoes_ << std::pair<ui::BoundWidget*, QString>(e, campo);
        // Set on the data link as well as on the widget, so neither typing nor the binding edits
        // the path; anexa writes it to the column.
        e->link().setReadOnly(true);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QFont f = e->font();
        f.setUnderline(true);
        e->setFont(f);
        e->setCursor(Qt::PointingHandCursor);
        h->addWidget(b);
        h->addWidget(e, 1);
        return std::pair{linha, std::pair{b, e}};
    };
    auto* paginaTexto = new QWidget;
    auto [linhaNf, nf] = anexo(geral ? geral : paginaTexto, "sp_seleciona_nf", "Anexar NF", "LOCAL_NF");
    auto [linhaDup, dup] =
        anexo(geral ? geral : paginaTexto, "sp_seleciona_dup", "Anexar Duplicata", "LOCAL_DUP");
    std::tie(sp_seleciona_nf, edLocalNf) = nf;
    std::tie(sp_seleciona_dup, edLocalDup) = dup;
    // Null when the page was not found or its layout is not a form. The rows then go into the text
    // page's layout, which also takes them over as children if they were created on the other
    // page.
    auto* form = geral ? qobject_cast<QFormLayout*>(geral->layout()) : nullptr;
    auto* v = new QVBoxLayout(paginaTexto);
    if (form) {
        form->addRow(QString(), linhaNf);
        form->addRow(QString(), linhaDup);
    } else {
        v->addWidget(linhaNf);
        v->addWidget(linhaDup);
    }

    // The page of the texts to the debtor.
    sp_gera_texto = new QPushButton("Gera Texto", paginaTexto);
    sp_gera_texto->setObjectName("sp_gera_texto");
    sp_gera_texto->setFocusPolicy(Qt::NoFocus);
    sp_gera_texto->setEnabled(false);
    mmTextoEmail = new QPlainTextEdit(paginaTexto);
    mmTextoEmail->setObjectName("mmTextoEmail");
    mmTextoBoleto = new QPlainTextEdit(paginaTexto);
    mmTextoBoleto->setObjectName("mmTextoBoleto");
    mmTextoBoleto->setMaximumHeight(60);
    auto* topo = new QHBoxLayout;
    topo->addWidget(sp_gera_texto);
    topo->addStretch(1);
    v->addLayout(topo);
    v->addWidget(new QLabel("Texto Corpo Email", paginaTexto));
    v->addWidget(mmTextoEmail, 1);
    v->addWidget(new QLabel("Texto Boleto", paginaTexto));
    v->addWidget(mmTextoBoleto);
    pcPaginas->addTab(paginaTexto, "Texto Email / Boleto");

    // Takes a member function so that each button runs its handler inside runGuarded, as the
    // clicks on the path fields below do.
    const auto clique = [this](QPushButton* b, void (TFCadBorderoItens::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { runGuarded([this, acao] { (this->*acao)(); }); });
    };
    clique(sp_boleto, &TFCadBorderoItens::sp_geraboletoClick);
    clique(sp_seleciona_nf, &TFCadBorderoItens::sp_seleciona_nfClick);
    clique(sp_seleciona_dup, &TFCadBorderoItens::sp_seleciona_dupClick);
    clique(sp_gera_texto, &TFCadBorderoItens::sp_gera_textoClick);
    clique(sp_envia_boleto, &TFCadBorderoItens::sp_envia_emailClick);
    clique(sp_aviso_venc, &TFCadBorderoItens::sp_avisovenc_emailClick);
    // A line edit has no clicked signal, so an event filter supplies one. It is a child of the
    // editor and is deleted with it.
    edLocalNf->installEventFilter(
        new ExCliqueCaminho(this, [this] { runGuarded([this] { DBEdit11Click(); }); }));
    edLocalDup->installEventFilter(
        new ExCliqueCaminho(this, [this] { runGuarded([this] { DBEdit12Click(); }); }));
}

// The precondition of every action here: a session, an open title query with a row, and a row that
// is already stored. The session is tested first because the later tests need it.
bool TFCadBorderoItens::linhaGravada() {
    return sessao_ && titulo().Active() && !titulo().IsEmpty() && !tituloNovo();
}

void TFCadBorderoItens::mostraEnvio() {
    const bool gravada = linhaGravada();
    // The handlers test the same condition again, so a click that arrives after the row has
    // changed does nothing.
    for (QPushButton* b :
         {sp_boleto, sp_envia_boleto, sp_aviso_venc, sp_seleciona_nf, sp_seleciona_dup, sp_gera_texto})
        b->setEnabled(gravada);
}

// Gathers the editor's row, the contract and the configuration first, then reads the title itself
// from the database. Callers must have passed linhaGravada, since the session and the row are used
// here without a test.
TFCadBorderoItens::EnvioTitulo TFCadBorderoItens::leEnvioTitulo() {
    EnvioTitulo e;
    db::Query& t = titulo();
    e.dados.id = t.FieldByName("CODIGO").AsInteger();
    e.bordero = t.FieldByName("CHBORDERO").AsInteger();
    // A row that gives 0 takes the session's borderô, because the attachment folder and file names
    // are built from this number.
    if (e.bordero == 0) e.bordero = sessao_->Codigo();
    e.carteira = t.FieldByName("CARTEIRA").AsString().trimmed();
    e.localNf = t.FieldByName("LOCAL_NF").AsString();
    e.dados.cobrancaTipo = t.FieldByName("COBRANCA_CLIENTE_TIPO").AsString().trimmed();
    e.dados.rastreio = t.FieldByName("RASTREIOCORREIOS").AsString();
    // Without an open contract the client's name and CGC stay empty and the reading goes on; the
    // configuration below is treated the same way.
    if (sessao_->qryContrato.Active() && !sessao_->qryContrato.IsEmpty()) {
        e.dados.cliente = sessao_->qryContrato.FieldByName("NOME").AsString();
        e.dados.cgcCliente = sessao_->qryContrato.FieldByName("CGC").AsString();
    }
    if (sessao_->qryConfig.Active() && !sessao_->qryConfig.IsEmpty()) {
        e.dados.contratada = sessao_->qryConfig.FieldByName("NOME").AsString();
        e.contato = sessao_->qryConfig.FieldByName("CONTATO").AsString();
    }
    commitRetaining();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kExTitulo);
    // Two keys are in play: CHCHEQUE finds the title in TBL_CHEQUE, while dados.id holds the row's
    // CODIGO, which names the slip's file and is what slips refer to in CH_ORIGEM. Swapping them
    // would fetch another record.
    q.ParamByName("cod").setValue(t.FieldByName("CHCHEQUE").Value());
    q.Open();
    if (!q.IsEmpty()) {
        e.achou = true;
        e.dados.numero = q.FieldByName("NUMERO").AsString().trimmed();
        e.dados.numeroNf = q.FieldByName("NUMERO_NF").AsString().trimmed();
        e.dados.emitente = q.FieldByName("NOME_EMITENTE").AsString();
        e.dados.vencimento = q.FieldByName("DTVENCIMENTO").AsDate();
        e.dados.valor = q.FieldByName("VALOR").AsMoney();
        e.emitente = q.FieldByName("CHEMITENTE").AsInteger();
        e.emailEmitente = q.FieldByName("EMAIL").AsString().trimmed();
        e.emailCliente = q.FieldByName("EMAIL_VEND").AsString().trimmed();
    }
    q.Close();
    commitRetaining();
    // The user is told here, so callers only test achou and return without a second message.
    if (!e.achou) Mensagem(QString::fromUtf8("Título não localizado!"), MessageKind::Alerta);
    return e;
}

// ---- slip ----

TFCadBorderoItens::BoletoTitulo TFCadBorderoItens::boletoTitulo(int linha) {
    // The argument is the title row's CODIGO. With no slip found, the defaults are returned: code
    // 0 and not cancelled.
    BoletoTitulo b;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kExSlips);
    q.ParamByName("Codori").setValue(linha);
    q.Open();
    if (!q.IsEmpty()) {
        b.codigo = q.FieldByName("CODIGO").AsInteger();
        b.cancelado = q.FieldByName("CANCELADO").AsString() == "S";
        b.motivo = q.FieldByName("MOTIVO_CANCELAMENTO").AsString();
    }
    q.Close();
    commitRetaining();
    return b;
}

void TFCadBorderoItens::sp_geraboletoClick() {
    if (!linhaGravada()) return;
    // Tested before anything is read or created, so a refused title leaves no folder or file
    // behind.
    if (statusTitulo() == "RE") {
        Mensagem(kMsgBoletoRecomprado, MessageKind::Alerta);
        return;
    }
    // Declared before Arquivo_PDF is set, so each later return empties it again.
    ExLimpaArquivoPdf limpa;
    const EnvioTitulo e = leEnvioTitulo();
    if (!e.achou) return;
    {
        db::Query conf(&Modulo->Conect, &ibtTabela);
        conf.setSQL("select CODIGO from TBL_CONFBOLETO");
        conf.Open();
        // Copied before the query is closed, because the answer is needed afterwards.
        const bool semConfiguracao = conf.IsEmpty();
        conf.Close();
        if (semConfiguracao) {
            Mensagem(QString::fromUtf8("Nenhuma configuração de boleto registrada, para configurar vá em "
                                       "(Sistema - Configura Boleto)!!!"),
                     MessageKind::Alerta);
            return;
        }
    }
    const int linha = e.dados.id;
    // The same path that enviaEmail looks for later, so a slip printed elsewhere would not be
    // found for sending.
    Arquivo_PDF = bordero_textos::Arquivo_Boleto(linha);
    if (!exCriaPasta(QFileInfo(Arquivo_PDF).absolutePath())) return;

    const BoletoTitulo ultimo = boletoTitulo(linha);
    // a cancelled slip is not offered again, and its file goes with it: a new slip is made
    const int existente = ultimo.cancelado ? 0 : ultimo.codigo;
    // Suppose the newest slip is 15. If cancelled, existente is 0, its file is deleted and a new
    // slip is started; if not, existente is 15 and that slip is offered for viewing. A failed
    // deletion stops here, because the old file would otherwise satisfy enviaEmail's file test
    // once a newer slip exists.
    if (ultimo.cancelado && QFileInfo::exists(Arquivo_PDF) && !QFile::remove(Arquivo_PDF)) {
        Mensagem(QString::fromUtf8("Não foi possível apagar o arquivo do boleto cancelado \"") +
                     QDir::toNativeSeparators(Arquivo_PDF) + "\".",
                 MessageKind::Erro);
        return;
    }
    EditorRequest pedido;
    pedido.showNavigation = false;
    if (existente > 0) {
        // Any answer other than Sim ends the click; no second slip is started while a valid one
        // exists.
        if (Confirma(QString::fromUtf8("Atenção! Boleto já cadastrado, deseja visualizá-las?")) !=
            Answer::Sim)
            return;
        pedido.key = existente;
    } else {
        pedido.inclusao = true;
        // The title's data is captured by copy, so the callback does not depend on this method's
        // locals. The values travel as named properties, so these names must match the ones the
        // slip form reads.
        pedido.prepare = [e](TForm* f) {
            f->setProperty("Cod_Cliente", e.emitente);
            f->setProperty("Dt_Vencimento", e.dados.vencimento);
            f->setProperty("Valor", QVariant::fromValue(e.dados.valor));
            f->setProperty("Ch_Origem", e.dados.id);
            f->setProperty("Origem_Geral", QString("C"));
            f->setProperty("Descricao", bordero_textos::Descricao_Boleto(e.dados));
            f->setProperty("Observacao", bordero_textos::Observacao_Boleto(e.dados));
            f->setProperty("Lista_Movimentos", QStringList());
        };
    }
    pedido.open("TFCadBoleto", this);
    // Asked again because the current row may no longer qualify after the slip form was opened.
    if (linhaGravada()) mostraBotoes();
}

// ---- attachments ----

void TFCadBorderoItens::sp_seleciona_nfClick() {
    anexa(true);
}

void TFCadBorderoItens::sp_seleciona_dupClick() {
    anexa(false);
}

// Copies the chosen PDF into the borderô's folder and then records its path in the row. The copy
// comes first, so a refused or failed one leaves the column as it was.
void TFCadBorderoItens::anexa(bool nf) {
    if (!linhaGravada()) return;
    const EnvioTitulo e = leEnvioTitulo();
    if (!e.achou) return;
    const QString pasta = bordero_textos::Pasta_Bordero(e.bordero);
    if (!exCriaPasta(pasta)) return;
    // The target name comes from the title, not from the chosen file, so abreAnexo can work out
    // the same path later without the original name.
    const QString alvo = e.anexo(nf);
    const QString naoSalvo =
        nf ? QString::fromUtf8("Não foi salvo a NF!") : QString::fromUtf8("Não foi salvo a Duplicata!");
    const QString escolhido = exEscolhe()(this, pasta, "PDF (*.pdf)");
    if (escolhido.isEmpty()) return;
    // Canonical paths resolve links and relative parts, so two spellings of one file compare
    // equal. A missing file has an empty canonical path, which is why the target's existence is
    // tested too. When both are the same file, the question and the copy are skipped, since
    // copying a file onto itself must be avoided.
    const QFileInfo origem(escolhido), destino(alvo);
    // The attachment chosen again is already in place.
    const bool mesmo = destino.exists() && origem.canonicalFilePath() == destino.canonicalFilePath();
    if (!mesmo) {
        // Declining the replacement counts as not saved: the old attachment stays and the row is
        // not changed.
        if (destino.exists() &&
            Confirma("O arquivo " + destino.fileName() +
                     QString::fromUtf8(" já existe, deseja substituí-lo?")) != Answer::Sim) {
            Mensagem(naoSalvo, MessageKind::Erro);
            return;
        }
        if (!os::OsServices::current().copyFile(escolhido, alvo, true)) {
            Mensagem(naoSalvo, MessageKind::Erro);
            return;
        }
    }
    Mensagem(nf ? QString("Nf salva!") : QString("Duplicata salva!"), MessageKind::Alerta);
    // The path is written to the row only while it is being edited; the copied file stays in place
    // either way.
    if (!editando()) return;
    titulo().FieldByName(nf ? "LOCAL_NF" : "LOCAL_DUP").setValue(alvo);
    gravaTitulo(false);
}

void TFCadBorderoItens::DBEdit11Click() {
    abreAnexo(true);
}

void TFCadBorderoItens::DBEdit12Click() {
    abreAnexo(false);
}

// Opens the file at the derived path, not at the path shown in the clicked field.
void TFCadBorderoItens::abreAnexo(bool nf) {
    if (!linhaGravada()) return;
    const EnvioTitulo e = leEnvioTitulo();
    if (!e.achou) return;
    const QString arquivo = e.anexo(nf);
    // A folder with that name is refused as well as a missing file.
    if (!QFileInfo(arquivo).isFile()) {
        sibling::mensagemSimples("The specified file was not found.");
        return;
    }
    if (!os::OsServices::current().openDocument(arquivo))
        sibling::mensagemSimples("There is no application associated with the given filename extension.");
}

// ---- texts and mails ----

void TFCadBorderoItens::sp_gera_textoClick() {
    // The texts are built anew on each click and replace whatever the two memos hold, including
    // anything typed there.
    if (!linhaGravada()) return;
    const EnvioTitulo e = leEnvioTitulo();
    if (!e.achou) return;
    // The memos show the carriage returns as their lines.
    mmTextoEmail->setPlainText(
        bordero_textos::Texto_Corpo_Email(e.dados).replace(QChar(u'\r'), QChar(u'\n')));
    mmTextoBoleto->setPlainText(bordero_textos::Texto_Boleto(e.dados));
}

void TFCadBorderoItens::sp_envia_emailClick() {
    enviaEmail(false);
}

void TFCadBorderoItens::sp_avisovenc_emailClick() {
    enviaEmail(true);
}

// Both mails pass the same checks; aviso changes only the menu name, the subject and the body. The
// checks run from the title's kind to its slip and then its invoice, so the user is told of the
// first obstacle only.
void TFCadBorderoItens::enviaEmail(bool aviso) {
    if (!linhaGravada()) return;
    const EnvioTitulo e = leEnvioTitulo();
    if (!e.achou) return;
    if (e.carteira == "C") {
        Mensagem(
            QString::fromUtf8("Não pode ser gerado pois a carteira é do tipo Cheque, para envio dever ser "
                              "do tipo Duplicata!!!"),
            MessageKind::Alerta);
        return;
    }
    // A title with no slip row is not cancelled and passes this test; the file test below then
    // decides.
    const BoletoTitulo ultimo = boletoTitulo(e.dados.id);
    if (ultimo.cancelado) {
        Mensagem(ultimo.recusa(), MessageKind::Alerta);
        return;
    }
    if (!QFileInfo(bordero_textos::Arquivo_Boleto(e.dados.id)).isFile()) {
        Mensagem(QString::fromUtf8("Boleto não gerado, primeiro gerar boleto impresso (pdf)!!!"),
                 MessageKind::Alerta);
        return;
    }
    // Looks at the path recorded in the row, which anexa fills, and not at the disk.
    if (e.localNf.trimmed().isEmpty()) {
        Mensagem(QString::fromUtf8("NF não anexada, primeiro anexar a NF!!!"), MessageKind::Alerta);
        return;
    }
    QList<sibling::Coluna> colunas{{"COD_NFE", 1}};
    colunas += sibling::colunasIdentidade();
    // Both recipients go into one text separated by a semicolon, first the address found through
    // CHEMITENTE and then the one found through CHCLIENTE.
    colunas += {{"ID_TABELA", e.dados.id},
                {"EMAIL_RELATORIO", e.emailEmitente + ";" + e.emailCliente},
                {"CLIENTE_RELATORIO", "Atenciosamente, \r\r" + e.contato},
                {"ASSUNTO_RELATORIO",
                 aviso ? bordero_textos::Assunto_Aviso(e.dados) : bordero_textos::Assunto_Boleto(e.dados)},
                {"CORPO_RELATORIO",
                 aviso ? bordero_textos::Corpo_Aviso(e.dados) : bordero_textos::Corpo_Boleto(e.dados)}};
    // The request is written before the mail program is started; in the reverse order the program
    // could start with no request to find.
    sibling::gravaSolicitacao(&Modulo->Conect, &Modulo->Transaction, aviso ? kExMenuAviso : kExMenuBoleto,
                              colunas);
    sibling::avisaFalha(sibling::inicia(sibling::kEnviaEmail), sibling::kEnviaEmail);
    // These globals are not used to build the request above; they are emptied so that values left
    // from an earlier report do not carry over.
    Numero_Relatorio.clear();
    Assunto_Relatorio.clear();
    Email_Relatorio.clear();
    Cliente_Relatorio.clear();
}
