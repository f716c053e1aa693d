/*
 * Builds the purchase editor's additional buttons, label menu and tab contents, and carries out
 * what they start in other windows or programs. The constructor creates the widgets in the places
 * the editor gives, sets up the shared movement and reminder helpers for purchases and connects
 * the clicks. Documento_Mostrado and Fecha pass the editor's events on to those helpers. The
 * handlers take the current purchase from editor_ and check its state, and where needed the
 * rights, before they open a form or start the viewer.
 */
#include "PurchaseHandOffs.h"

#include "CadCompraU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DocumentReminders.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "OsServices.h"
#include "Prompter.h"
#include "SiblingPrograms.h"
#include "TFormU.h"
#include "UserAction.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kMenuVisualiza = "CompraVisualizaXMLNFe";
const QString kComItens = "Para importar o XML não pode ter nenhum item de compra inserido \"Relação de "
                          "Produtos da Entrada\"!";
const QString kImportaXml = "TFCadXmlCompra";
const QString kEtiquetaCarta = "TFImpEtiquetaProd";
const QString kEtiquetaA4 = "TFImpEtiquetaProd33";

QPushButton* botao(QWidget* parent, const char* nome, const QString& texto, const QString& dica = {}) {
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

const QString PurchaseHandOffs::kProgramaNFe = sibling::kProgramaNFe;
const QString PurchaseHandOffs::kFechaVisualizador =
    "Certifique-se que a tela do Visualizando XML da NFe esteja fechado e clique em ok!";

// The editor becomes the QObject parent, so this object is destroyed with it. edCondPag and
// edDtEmissao must already exist in the editor, and the movement and XML places must already have
// a layout. The installments place must have none, because a Qt widget does not accept a second
// one.
PurchaseHandOffs::PurchaseHandOffs(TFCadCompra* editor, const Places& places)
    : QObject(editor), editor_(editor) {
    // "Gera Mov." under the condition, the total and the paid box.
    sbMovimento = botao(places.movimento, "sbMovimento", "Gera Mov.", "Gerar ou Abrir Movimento Financeiro.");
    places.movimento->layout()->addWidget(sbMovimento);

    // The installments tab: the grid, and beside it the text and "Excluir Parcelas".
    auto* parcelas = new QHBoxLayout(places.parcelas);
    auto* lado = new QWidget(places.parcelas);
    auto* col = new QVBoxLayout(lado);
    col->addWidget(new QLabel("Parcelas da movimentação\ngeradas a partir\ndesta compra", lado));
    sbApagaParc = botao(lado, "sbApagaParc", "Excluir Parcelas",
                        QString::fromUtf8("Excluir Parcelas Geradas na Movimentação"));
    col->addWidget(sbApagaParc);
    col->addStretch();
    auto* grade = new QWidget(places.parcelas);
    new QVBoxLayout(grade);
    // Stretch 1 against 0 for the side column: the grid takes the spare width, while the text and
    // the button keep theirs.
    parcelas->addWidget(grade, 1);
    parcelas->addWidget(lado);

    // Tells the shared movement code which table and columns a purchase uses. The names are plain
    // text, so a renamed column of TBL_COMPRA must be changed here too; the compiler would not
    // notice.
    MovementHandOffConfig mov;
    mov.tela = kTela;
    mov.origem = kOrigem;
    mov.tipoDC = "D";
    mov.prefixoDoc = "CP-";
    mov.tabela = "TBL_COMPRA";
    mov.colValor = "TOTAL_NF";
    mov.documento = "da compra";
    mov.colContato = "CHFORNECEDOR";
    mov.baixaPaga = false;
    mov.escondeNavegacao = false;
    // Purchase 15 gets the history "Compra Nº. 15".
    mov.historico = [](int codigo) { return QString::fromUtf8("Compra Nº. ") + QString::number(codigo); };
    // sbMovimento, sbApagaParc and the grid's holder are passed as pointers and so must be created
    // first. The clicks of these two buttons are not connected below with the others; the buttons
    // are handed to the helper instead.
    Movimento = new MovementHandOff(editor, mov, sbMovimento, sbApagaParc, nullptr, grade,
                                    QList<QWidget*>{editor->edCondPag, editor->edDtEmissao});
    Movimento->grdParcelas->setColumns({{"COD_MOVIMENTO", "Cód. Movimento"},
                                        {"NUM_DOC", "Num. Doc."},
                                        {"PARCELA", "Parcela"},
                                        {"BAIXA", "Baixado"},
                                        {"DT_BAIXA", "Dt. Baixa"},
                                        {"DT_VENCIMENTO", "Dt. Vencimento"},
                                        {"VALOR_TOTAL", "Vl. Total"}});

    DocumentRemindersConfig agenda;
    // The same origin number as the movement's, with the supplier in the client's role.
    agenda.origem = kOrigem;
    agenda.colCliente = "CHFORNECEDOR";
    Lembretes = new DocumentReminders(editor, agenda, places.agenda);
    Lembretes->header->setCaption("Agendamento (Lembretes)");

    // Labels and the XML import beside the line buttons.
    QWidget* linhas = places.itens->parentWidget();
    sbImprimir = botao(linhas, "sbImprimir", "Imprimir Etiquetas");
    sbimpxml = botao(linhas, "sbimpxml", "Imp. XML NF-e");
    // Positions count from 0 and depend on what the editor has already put in the row. The labels
    // button goes in first, so that the import button lands right after it.
    places.itens->insertWidget(3, sbImprimir);
    places.itens->insertWidget(4, sbimpxml);
    PopupEtiquetas = new QMenu(editor);
    PopupEtiquetas->setObjectName("PopupEtiquetas");
    EtiquetaparaProdutos1 =
        PopupEtiquetas->addAction("Etiqueta para Produtos (Tipo Carta: 3 colunas x 10 linhas) 30 etiquetas");
    EtiquetaparaProdutosa41 =
        PopupEtiquetas->addAction("Etiqueta para Produtos (Tipo A4: 3 colunas x 11 linhas) 33 etiquetas");

    btn_visualiza_xml = botao(places.xml, "btn_visualiza_xml", "Visualiza Estrutura do XML da NF-e");
    places.xml->layout()->addWidget(btn_visualiza_xml);

    // The lambda ignores the signal's arguments, so clicked(bool) and triggered(bool) both fit
    // handlers without parameters. With this object as the receiver, the connections end when it
    // is destroyed.
    auto on = [this](auto* sender, auto signal, void (PurchaseHandOffs::*handler)()) {
        connect(sender, signal, this, [this, handler] { TForm::runGuarded([&] { (this->*handler)(); }); });
    };
    on(sbImprimir, &QPushButton::clicked, &PurchaseHandOffs::sbImprimirClick);
    on(sbimpxml, &QPushButton::clicked, &PurchaseHandOffs::sbimpxmlClick);
    on(btn_visualiza_xml, &QPushButton::clicked, &PurchaseHandOffs::btn_visualiza_xmlClick);
    on(EtiquetaparaProdutos1, &QAction::triggered, &PurchaseHandOffs::EtiquetaparaProdutos1Click);
    on(EtiquetaparaProdutosa41, &QAction::triggered, &PurchaseHandOffs::EtiquetaparaProdutosa41Click);

    // Once for the forms registered so far, then again whenever the registry calls back.
    atualizaBotoes();
    FormRegistry::watch(this, [this] { atualizaBotoes(); });
}

// sbImprimir is left out: its menu can still open, but only the entries whose label form is
// registered can be chosen.
void PurchaseHandOffs::atualizaBotoes() {
    sbMovimento->setEnabled(FormRegistry::has("TFCadMovimento"));
    sbimpxml->setEnabled(FormRegistry::has(kImportaXml));
    EtiquetaparaProdutos1->setEnabled(FormRegistry::has(kEtiquetaCarta));
    EtiquetaparaProdutosa41->setEnabled(FormRegistry::has(kEtiquetaA4));
}

void PurchaseHandOffs::Documento_Mostrado() {
    Movimento->Documento_Mostrado();
    Lembretes->Documento_Mostrado();
}

void PurchaseHandOffs::Fecha() {
    Movimento->Fecha();
}

bool PurchaseHandOffs::permitido(const char* nome) {
    // Verifica_Permissao_Item answers true when the group is barred from the button, hence the
    // negation.
    if (!Verifica_Permissao_Item(kTela, Cod_Grupo, nome)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

// ---- product labels ----

void PurchaseHandOffs::sbImprimirClick() {
    if (!permitido("sbImprimir")) return;
    // The label form receives only the purchase's key, so pending changes are saved before the
    // menu opens. A failed save ends the click here.
    const db::DataSetState estado = editor_->Documento().State();
    if ((estado == db::DataSetState::Edit || estado == db::DataSetState::Insert) &&
        !editor_->Salva_Documento())
        return;
    if (editor_->codigoCompra() == 0) return;
    PopupEtiquetas->popup(QCursor::pos());
}

void PurchaseHandOffs::EtiquetaparaProdutos1Click() {
    imprimeEtiquetas(kEtiquetaCarta);
}

void PurchaseHandOffs::EtiquetaparaProdutosa41Click() {
    imprimeEtiquetas(kEtiquetaA4);
}

void PurchaseHandOffs::imprimeEtiquetas(const QString& classe) {
    const int compra = editor_->codigoCompra();
    // Checked again because the two menu handlers are public and can run without sbImprimirClick.
    if (compra == 0) return;
    // The key travels as the property Cod_Compra, set in the callback, so this code needs no
    // header of the label form. When no form is created, nothing opens.
    TForm* impressao =
        FormRegistry::create(classe, editor_, [compra](TForm* f) { f->setProperty("Cod_Compra", compra); });
    if (impressao) Abre_Form(impressao, 3);
}

// ---- NF-e XML ----

void PurchaseHandOffs::sbimpxmlClick() {
    if (!permitido("sbimpxml")) return;
    db::Query& compra = editor_->Documento();
    if (!compra.Active()) return;
    // The file makes a purchase: the insert right of purchases, and the purchase shown must take changes.
    QList<Direito> direitos{{0, db::WriteKind::Insert}};
    // An empty data set has no record to ask a right for. It gets past this point and is stopped
    // by the loop over the required fields, at the first entry.
    if (!compra.IsEmpty()) direitos << editor_->Direito_Registro();
    // A named local, so the action lives until the handler ends, past the opening of the import
    // form. As a temporary it would end with this statement.
    const UserAction acao(editor_, direitos);
    if (!acao || (!compra.IsEmpty() && !editor_->Alteracao_Permitida())) return;
    const db::Query& itens = editor_->qryItensCompra;
    if (itens.Active() && !itens.IsEmpty()) {
        Mensagem(kComItens, MessageKind::Alerta);
        return;
    }
    // Column and the caption used in the message, in the order they are checked. The first one
    // that is null or 0 ends the import, so the user is told of one field at a time.
    const struct {
        const char* campo;
        const char* titulo;
    } exigidos[] = {{"CHNATUREZA_OP", "Natureza da Op."},
                    {"CH_COD_VENDEDOR", "Responsável  (Compras)"},
                    {"CHCONDPAG", "Cond. de Pag."}};
    for (const auto& e : exigidos) {
        const db::Field& f = compra.FieldByName(e.campo);
        if (compra.IsEmpty() || f.IsNull() || f.AsInteger() == 0) {
            Mensagem("Campo " + QString::fromUtf8(e.titulo) +
                         " deve ser informado antes da importação do XML da NF-e (compra de mercadorias)!",
                     MessageKind::Alerta);
            return;
        }
    }
    // The import works on this open editor and saves it itself.
    Abre_Form(kImportaXml, 2, editor_);
}

// The viewer is started without any argument for the purchase; the key goes through the database
// as COD_NFE. The request must therefore be stored before the program starts, and a failure here
// keeps it from starting.
bool PurchaseHandOffs::gravaSolicitacao(int compra) {
    if (sibling::gravaSolicitacao(&Modulo->Conect, &editor_->Transacao(), kMenuVisualiza,
                                  {{"COD_NFE", compra}}, sibling::SeFaltar::Recusa))
        return true;
    Mensagem(sibling::kSemSolicitacao, MessageKind::Erro);
    return false;
}

void PurchaseHandOffs::btn_visualiza_xmlClick() {
    db::Query& compra = editor_->Documento();
    // Without a stored XML, or with one made of blanks alone, the click ends without a message.
    if (!compra.Active() || compra.IsEmpty() ||
        compra.FieldByName("XML_NFE_ENTRADA").AsString().trimmed().isEmpty())
        return;
    const int codigo = editor_->codigoCompra();
    if (codigo == 0 || !gravaSolicitacao(codigo)) return;

    const sibling::Partida visualizador = sibling::inicia(kProgramaNFe, sibling::Modo::Mantido);
    // A missing program is reported with its own error text, any other failed start with the
    // general message.
    if (visualizador.estado == sibling::Partida::Ausente)
        Mensagem(visualizador.erro + "\nA estrutura do XML não pode ser visualizada.", MessageKind::Alerta);
    else if (!visualizador)
        sibling::mensagemSimples(sibling::kErroExecucao);
    // The process is ended only after this message, so the user can look at the structure for as
    // long as the message stays open.
    Mensagem(kFechaVisualizador, MessageKind::Alerta);
    // In place of closing the viewer's window by its title: the process started here, if still running.
    if (visualizador) os::OsServices::current().endProcess(visualizador.processo);
}
