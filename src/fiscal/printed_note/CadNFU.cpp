/*
 * Edits the header of a printed note: its type, customer, invoices, messages, totals and carrier,
 * with buttons that open the windows for its lines, invoices and sheets. Signals from qryTabela
 * drive the screen: a new row or state goes through linhaMostrada, and a changed field refreshes
 * what depends on it. The note's type decides which inputs and buttons are open, and a printed
 * sheet closes the main page and the totals. Opening a composition window saves the note first and
 * reads it again afterwards, since that window may change its figures.
 */
#include "CadNFU.h"

#include "CadNFCalculo.h"
#include "CaixasLeitura.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbIntegerEdit.h"
#include "DbMaskEdit.h"
#include "DbRadioGroup.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Money.h"
#include "RetFormulario.h"
#include "TypedAmount.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// TIPO first and CODIGO second: the record key is the second field, and the required fields are checked
// in this order.
const QString kSelectNF =
    "select TIPO, CODIGO, SITUACAO, IMPRESSAO, DATA_IMPRESSAO, CHNATUREZA_OP, CHCLIENTE, HISTORICO,\n"
    "  DATA_EMISSAO, DATA_SAIDA, HORA_SAIDA, VALOR_PROD, VALOR_SERV, DESC_PROD, DESC_SERV, VALOR_ICMS,\n"
    "  PORC_ISS, PORC_ISS_RETIDO, PORC_IRRF, CHTRANSPORTADORA, FRETE_POR_CONTA, QUANTIDADE, ESPECIE, MARCA,\n"
    "  NUMERO, PESO_BRUTO, PESO_LIQUIDO, CHUSUARIO, ADICIONAL, CHCONDPAG, IMP_MENSAGEM1, IMP_MENSAGEM2,\n"
    "  IMP_MENSAGEM3, IMP_MENSAGEM4, NUM_FATURA1, NUM_FATURA2, NUM_FATURA3, DATA_FATURA1, DATA_FATURA2,\n"
    "  DATA_FATURA3, VALOR_FATURA1, VALOR_FATURA2, VALOR_FATURA3, DESC_ITENS_PROD, DESC_ITENS_SERV\n"
    "from TBL_NF\n"
    "Where CODIGO = :cod";
// One printed sheet is enough to close the note's main data; verificaImpressa looks at whether any
// row came back, not at its value.
const QString kFolhaImpressa = "select Codigo from TBL_FORMULARIO F\n"
                               "Where F.IMPRESSA = 'S' and\n"
                               "F.CHNF = :cod_nf";
const QString kNatureza = "Select DESCRICAO, CFOP\nFrom TBL_NATUREZA_OP\nwhere CODIGO = :cod";

// Rates and weights are listed with the amounts because all of them share the two-decimal,
// right-aligned display.
const QStringList kMoneyFields = {"VALOR_PROD",    "VALOR_SERV",      "DESC_PROD",       "DESC_SERV",
                                  "VALOR_ICMS",    "PORC_ISS",        "PORC_ISS_RETIDO", "PORC_IRRF",
                                  "VALOR_FATURA1", "VALOR_FATURA2",   "VALOR_FATURA3",   "PESO_BRUTO",
                                  "PESO_LIQUIDO",  "DESC_ITENS_PROD", "DESC_ITENS_SERV"};

// A lookup of the note: its input, column, label, search, pick list and the referenced table and editor.
struct NfPesquisa {
    // Becomes the input's object name; the other inputs made in the constructor are mostly named
    // after their column.
    const char* nome;
    const char* campo;
    const char* rotulo;
    // The %1 after LIKE is the place of the searched text.
    const char* sql;
    // Names separated by semicolons. They must match the column names or aliases of the search
    // above, so an alias is renamed in both places.
    const char* colunas;
    // The column, by its name in the search result, that the search runs on.
    const char* localizar;
    const char* titulo;
    // Table whose row supplies the text shown for the stored key; the key column is CODIGO for all
    // lookups here.
    const char* tabela;
    const char* descricao;
    // Class name of the window that edits the referenced record.
    const char* editor;
};
// DESCRICAO is given the alias Natureza, and colunas and localizar use that alias, while descricao
// keeps the table's own column name.
const NfPesquisa kPesquisaNatureza{
    "edNatureza",
    "CHNATUREZA_OP",
    "Natureza da Op.",
    "Select N.CODIGO, N.DESCRICAO AS Natureza, N.CFOP\rFROM TBL_NATUREZA_OP N\r"
    "WHERE N.DESCRICAO LIKE %1\rORDER BY N.DESCRICAO",
    "Natureza;CFOP",
    "Natureza",
    "Natureza da Operação Selecionadas",
    "TBL_NATUREZA_OP",
    "DESCRICAO",
    "TFCadNatureza_Op"};
const NfPesquisa kPesquisaCliente{"edCliente",
                                  "CHCLIENTE",
                                  "Cliente",
                                  "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                  "WHERE F.NOME LIKE %1\rORDER BY F.NOME",
                                  "Codigo;Nome",
                                  "Nome",
                                  "Clientes Selecionados",
                                  "TBL_CLIENTE",
                                  "NOME",
                                  "TFCadCliente"};
// Carriers are the contacts of category 2.
const NfPesquisa kPesquisaTransportadoraNF{"edTransportadora",
                                           "CHTRANSPORTADORA",
                                           "Transportadora",
                                           "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                           "WHERE CH_COD_CATEG = 2 AND\rF.NOME LIKE %1\rORDER BY F.NOME",
                                           "Codigo;Nome",
                                           "Nome",
                                           "Fornecedores Selecionados",
                                           "TBL_CLIENTE",
                                           "NOME",
                                           "TFCadCliente"};
// CODIGO is selected but not listed in colunas, as lookup() sets it as the key field.
const NfPesquisa kPesquisaCondPag{"edCondPag",
                                  "CHCONDPAG",
                                  "Cond. de Pagamento",
                                  "Select C.CODIGO, C.DESCRICAO AS Condicoes\rFROM TBL_CONDPAG C\r"
                                  "WHERE C.DESCRICAO LIKE %1\rORDER BY C.DESCRICAO",
                                  "Condicoes",
                                  "Condicoes",
                                  "Condições Selecionadas",
                                  "TBL_CONDPAG",
                                  "DESCRICAO",
                                  "TFCadCondPag"};

// Opens or closes an input in both respects: its appearance, and whether its link may write to the
// record.
void nfHabilita(QWidget* w, bool sim) {
    if (sim)
        Habilita_DBEdit(w);
    else
        Desabilita_DBEdit(w);
    // The widget may have no data link, in which case there is nothing more to switch.
    if (auto* b = ui::BoundWidget::of(w)) b->link().setReadOnly(!sim);
}

// A rate typed or shown: empty and zero count as none.
bool nfTaxaZerada(const QString& texto) {
    const std::optional<db::Money> v =
        db::readTypedAmount(texto, db::AmountFormat{db::Money::kDecimals}).orZero();
    // Text that yields no amount is not taken for zero, so in excluiIss it closes the other rate
    // just as a real rate would.
    return v && *v == db::Money();
}

// A null amount counts as zero, so a note without, say, a discount still gets a subtotal.
db::Money nfValor(db::Query& q, const char* campo) {
    db::Field& f = q.FieldByName(campo);
    return f.IsNull() ? db::Money() : f.AsMoney();
}

// Makes a box for a figure worked out by calcula. It is not bound to a column, cannot be typed in
// and is skipped by the Tab key.
QLineEdit* nfCalculado(QWidget* parent, const QString& nome) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

const EditorSpec& TFCadNF::Spec() {
    static const EditorSpec spec{
        "Cadastro de Notas Fiscais", kScreen, kSelectNF, "TBL_NF", "CODIGO", "COD_NF"};
    return spec;
}

// Builds the pages and connects them to the query. qryImpressa shares ibtTabela, so the printed
// check reads in the same transaction as the note.
TFCadNF::TFCadNF() : qryImpressa(&Modulo->Conect, &ibtTabela) {
    setObjectName("FCadNF");
    applySpec(Spec());
    qryImpressa.setSQL(kFolhaImpressa);

    field("TIPO").DisplayLabel = "TIPO";
    field("CHNATUREZA_OP").DisplayLabel = "Natureza da Op.";
    field("CHCLIENTE").DisplayLabel = "CHCLIENTE";
    field("DATA_EMISSAO").DisplayLabel = "Dt. Emissão";
    field("HISTORICO").DisplayLabel = "Histórico";
    field("DATA_SAIDA").DisplayLabel = "Dt. Saída";
    field("HORA_SAIDA").DisplayLabel = "Hr. Saída";
    for (const QString& campo : kMoneyFields) {
        field(campo).DisplayFormat = "#0.00";
        field(campo).Alignment = Qt::AlignRight;
    }

    auto* corpo = new QGridLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    pcNota = new QTabWidget(Panel2);
    pcNota->setObjectName("pcNota");
    corpo->addWidget(pcNota, 0, 0, 1, 2);

    // Binds an input to a column and names it after that column. A plain DbEdit is made unless the
    // caller passes a more special one.
    auto edit = [this](QWidget* parent, const char* campo, ui::DbEdit* e = nullptr) {
        if (!e) e = new ui::DbEdit(parent);
        e->setParent(parent);
        e->setObjectName(campo);
        e->bind(&qryTabela, campo);
        return e;
    };
    // Same as edit, with a right-aligned currency input; it serves for rates and weights as well.
    auto money = [&edit](QWidget* parent, const char* campo) {
        auto* e = edit(parent, campo, new ui::DbCurrencyEdit(parent));
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    // Turns one NfPesquisa entry into a bound lookup. The fields are plain strings copied across,
    // so a new lookup needs just another constant.
    auto lookup = [this](QWidget* parent, const NfPesquisa& p) {
        auto* l = new TLookupField(parent);
        l->setObjectName(p.nome);
        l->bind(&qryTabela, p.campo);
        l->Rotulo = p.rotulo;
        l->SqlPesquisa = p.sql;
        l->Colunas = p.colunas;
        l->CampoChave = "CODIGO";
        l->CampoLocalizar = p.localizar;
        l->TituloPesquisa = p.titulo;
        l->TabelaDescricao = p.tabela;
        l->CampoDescricao = p.descricao;
        l->ClasseEditor = p.editor;
        return l;
    };

    // Principal
    tsPrincipal = new QWidget;
    tsPrincipal->setObjectName("tsPrincipal");
    pcNota->addTab(tsPrincipal, "    Principal    ");
    {
        auto* g = new QGridLayout(tsPrincipal);
        // Each caption close above its input: the editor opens without a scroll bar.
        g->setVerticalSpacing(3);
        auto* codigo = edit(tsPrincipal, "CODIGO");
        caixasSoLeitura({codigo});
        g->addWidget(new QLabel("Código", tsPrincipal), 0, 0);
        g->addWidget(codigo, 1, 0);
        // Captions and stored letters pair by position: Produto is P, Serviço is S, Ambos is A.
        // tipoEscolhido depends on these letters.
        rgTipo =
            new ui::DbRadioGroup(" Tipo ", {"Produto", "Serviço", "Ambos"}, {"P", "S", "A"}, 3, tsPrincipal);
        rgTipo->setObjectName("rgTipo");
        rgTipo->bind(&qryTabela, "TIPO");
        g->addWidget(rgTipo, 0, 1, 2, 2);
        edDataEmissao = edit(tsPrincipal, "DATA_EMISSAO", new ui::DbDateEdit(tsPrincipal));
        g->addWidget(new QLabel("Dt. Emissão", tsPrincipal), 0, 3);
        g->addWidget(edDataEmissao, 1, 3);
        edDataSaida = edit(tsPrincipal, "DATA_SAIDA", new ui::DbDateEdit(tsPrincipal));
        g->addWidget(new QLabel("Dt. Saída", tsPrincipal), 0, 4);
        g->addWidget(edDataSaida, 1, 4);
        auto* hora = new ui::DbMaskEdit(tsPrincipal);
        hora->setEditMask("!90:00;1;_");
        edHoraSaida = edit(tsPrincipal, "HORA_SAIDA", hora);
        g->addWidget(new QLabel("Hr. Saída", tsPrincipal), 0, 5);
        g->addWidget(edHoraSaida, 1, 5);
        spRemoveHora = new QPushButton("Remover Hora de Saída", tsPrincipal);
        spRemoveHora->setObjectName("spRemoveHora");
        g->addWidget(spRemoveHora, 1, 6);

        edNatureza = lookup(tsPrincipal, kPesquisaNatureza);
        g->addWidget(new QLabel("Natureza da Op.", tsPrincipal), 2, 0);
        g->addWidget(edNatureza, 3, 0, 1, 4);
        lbCfop = new QLabel(tsPrincipal);
        lbCfop->setObjectName("lbCfop");
        g->addWidget(new QLabel("CFOP", tsPrincipal), 2, 4);
        g->addWidget(lbCfop, 3, 4);

        edCliente = lookup(tsPrincipal, kPesquisaCliente);
        g->addWidget(new QLabel("Cliente", tsPrincipal), 4, 0);
        g->addWidget(edCliente, 5, 0, 1, 4);
        lbUsuario = new QLabel(tsPrincipal);
        lbUsuario->setObjectName("lbUsuario");
        g->addWidget(new QLabel("Usuário", tsPrincipal), 4, 4);
        g->addWidget(lbUsuario, 5, 4, 1, 3);

        edHistorico = edit(tsPrincipal, "HISTORICO");
        g->addWidget(new QLabel("Histórico", tsPrincipal), 6, 0);
        g->addWidget(edHistorico, 7, 0, 1, 4);
        edCondPag = lookup(tsPrincipal, kPesquisaCondPag);
        g->addWidget(new QLabel("Cond. de Pagamento", tsPrincipal), 6, 4);
        g->addWidget(edCondPag, 7, 4, 1, 3);
        // A customer included through the quick button moves on to the history.
        auto clienteIncluido = std::make_shared<bool>(false);
        // Notes whether the customer window was opened to include a new record. The flag is held
        // by a shared pointer because this handler and the next one both outlive the constructor.
        edCliente->Prepara_Editor = [clienteIncluido](TForm* f) {
            *clienteIncluido = f->property("Inclusao").toBool();
        };
        connect(edCliente, &TLookupField::chaveAlterada, this, [this, clienteIncluido] {
            if (std::exchange(*clienteIncluido, false)) edHistorico->setFocus();
        });
        // The CFOP beside the input belongs to the chosen operation, so it is looked up again
        // whenever the key changes.
        connect(edNatureza, &TLookupField::chaveAlterada, this,
                [this] { runGuarded([this] { mostraDescricoes(); }); });
    }

    // Faturas
    tsFaturas = new QWidget;
    tsFaturas->setObjectName("tsFaturas");
    pcNota->addTab(tsFaturas, "    Faturas    ");
    {
        auto* g = new QGridLayout(tsFaturas);
        g->addWidget(new QLabel("Número", tsFaturas), 0, 1);
        g->addWidget(new QLabel("Data", tsFaturas), 0, 2);
        g->addWidget(new QLabel("Valor", tsFaturas), 0, 3);
        // One row for each of the three invoices; i is both the grid row and the suffix of the
        // column names, as in NUM_FATURA2 on row 2.
        for (int i = 1; i <= 3; ++i) {
            g->addWidget(new QLabel(QString("Fatura %1:").arg(i), tsFaturas), i, 0);
            g->addWidget(edit(tsFaturas, qPrintable(QString("NUM_FATURA%1").arg(i))), i, 1);
            // The text behind qPrintable lives until the end of this statement, so the column name
            // must not be kept as a bare pointer.
            g->addWidget(
                edit(tsFaturas, qPrintable(QString("DATA_FATURA%1").arg(i)), new ui::DbDateEdit(tsFaturas)),
                i, 2);
            g->addWidget(money(tsFaturas, qPrintable(QString("VALOR_FATURA%1").arg(i))), i, 3);
        }
        g->setRowStretch(4, 1);
    }

    // Mensagens
    tsMensagens = new QWidget;
    tsMensagens->setObjectName("tsMensagens");
    pcNota->addTab(tsMensagens, "    Mensagens    ");
    {
        auto* l = new QVBoxLayout(tsMensagens);
        // The array counts from 0 and the columns from 1: cbMensagem[0] is IMP_MENSAGEM1. The
        // captions are provisional, as aplicaTipo replaces them with the configured texts.
        for (int i = 0; i < 4; ++i) {
            cbMensagem[i] = new ui::DbCheckBox(QString("Mensagem %1").arg(i + 1), tsMensagens);
            cbMensagem[i]->setObjectName(QString("IMP_MENSAGEM%1").arg(i + 1));
            cbMensagem[i]->setValueChecked("S");
            cbMensagem[i]->setValueUnchecked("N");
            cbMensagem[i]->bind(&qryTabela, QString("IMP_MENSAGEM%1").arg(i + 1));
            l->addWidget(cbMensagem[i]);
        }
        l->addStretch(1);
    }

    // Totals
    pnTotais = new QGroupBox("Cálculos Totais e Impostos", Panel2);
    pnTotais->setObjectName("pnTotais");
    corpo->addWidget(pnTotais, 1, 0);
    {
        auto* h = new QHBoxLayout(pnTotais);
        auto* produtos = new QGroupBox(" Produtos: ", pnTotais);
        auto* fp = new QFormLayout(produtos);
        // The value and the item discounts are shown but not typed here; the note's own discount
        // below is the one entered in this window.
        edValorProd = money(produtos, "VALOR_PROD");
        caixasSoLeitura({edValorProd});
        edDescItensProd = money(produtos, "DESC_ITENS_PROD");
        caixasSoLeitura({edDescItensProd});
        edDescProd = money(produtos, "DESC_PROD");
        edSubTProd = nfCalculado(produtos, "edSubTProd");
        edValorIcms = money(produtos, "VALOR_ICMS");
        fp->addRow("Valor", edValorProd);
        fp->addRow("Desc. Itens", edDescItensProd);
        fp->addRow("Desconto", edDescProd);
        fp->addRow("Sub-Total", edSubTProd);
        fp->addRow("Valor ICMS", edValorIcms);
        h->addWidget(produtos);

        auto* servicos = new QGroupBox(" Serviços: ", pnTotais);
        auto* fs = new QGridLayout(servicos);
        edValorServ = money(servicos, "VALOR_SERV");
        caixasSoLeitura({edValorServ});
        edDescItensServ = money(servicos, "DESC_ITENS_SERV");
        caixasSoLeitura({edDescItensServ});
        edDescServ = money(servicos, "DESC_SERV");
        edSubTServ = nfCalculado(servicos, "edSubTServ");
        edPorcIss = money(servicos, "PORC_ISS");
        edValorIss = nfCalculado(servicos, "edValorIss");
        edPorcIssRetido = money(servicos, "PORC_ISS_RETIDO");
        edValorIssRetido = nfCalculado(servicos, "edValorIssRetido");
        const QList<std::pair<QString, QWidget*>> linhas = {{"Valor", edValorServ},
                                                            {"Desc. Itens", edDescItensServ},
                                                            {"Desconto", edDescServ},
                                                            {"Sub-Total", edSubTServ},
                                                            {"% ISS", edPorcIss},
                                                            {"Valor ISS", edValorIss},
                                                            {"% ISS Retido", edPorcIssRetido},
                                                            {"Valor ISS Retido", edValorIssRetido}};
        // Fills two blocks of four rows, each a caption and an input. Entry 5, "Valor ISS", goes
        // to row 5 % 4 = 1, with its caption in column 2 and its input in column 3.
        for (int i = 0; i < linhas.size(); ++i) {
            fs->addWidget(new QLabel(linhas[i].first, servicos), i % 4, (i / 4) * 2);
            fs->addWidget(linhas[i].second, i % 4, (i / 4) * 2 + 1);
        }
        h->addWidget(servicos);

        auto* diversos = new QGroupBox(" Diversos: ", pnTotais);
        auto* fd = new QFormLayout(diversos);
        edPorcIrrf = money(diversos, "PORC_IRRF");
        fd->addRow("% IRRF", edPorcIrrf);
        h->addWidget(diversos);
    }

    // Carrier and volumes
    pnTransporte = new QGroupBox("Transportador / Volumes", Panel2);
    pnTransporte->setObjectName("pnTransporte");
    corpo->addWidget(pnTransporte, 2, 0);
    {
        auto* g = new QGridLayout(pnTransporte);
        edTransportadora = lookup(pnTransporte, kPesquisaTransportadoraNF);
        g->addWidget(new QLabel("Transportadora", pnTransporte), 0, 0);
        g->addWidget(edTransportadora, 1, 0, 1, 4);
        // Emitente is stored as 1 and Destinatário as 2, paired by position.
        rgFrete = new ui::DbRadioGroup(" Frete por Conta ", {"Emitente", "Destinatário"}, {"1", "2"}, 2,
                                       pnTransporte);
        rgFrete->setObjectName("rgFrete");
        rgFrete->bind(&qryTabela, "FRETE_POR_CONTA");
        g->addWidget(rgFrete, 0, 4, 2, 2);
        const QList<std::pair<QString, ui::DbEdit*>> volumes = {
            {"Quantidade", edit(pnTransporte, "QUANTIDADE", new ui::DbIntegerEdit(pnTransporte))},
            {"Espécie", edit(pnTransporte, "ESPECIE")},
            {"Marca", edit(pnTransporte, "MARCA")},
            {"Número", edit(pnTransporte, "NUMERO", new ui::DbIntegerEdit(pnTransporte))},
            {"Peso Bruto", money(pnTransporte, "PESO_BRUTO")},
            {"Peso Líquido", money(pnTransporte, "PESO_LIQUIDO")}};
        // Each volume takes one column, with its caption on row 2 and its input on row 3, below
        // the carrier.
        for (int i = 0; i < volumes.size(); ++i) {
            g->addWidget(new QLabel(volumes[i].first, pnTransporte), 2, i);
            g->addWidget(volumes[i].second, 3, i);
        }
    }

    // Composition
    pnComposicao = new QGroupBox("Composição", Panel2);
    pnComposicao->setObjectName("pnComposicao");
    corpo->addWidget(pnComposicao, 1, 1, 2, 1);
    {
        auto* l = new QVBoxLayout(pnComposicao);
        // The window's class name travels on the button as a property, so that one handler,
        // spComposicaoClick, can serve the four buttons.
        auto botao = [this, l](const QString& texto, const QString& nome, const char* classe) {
            auto* b = new QPushButton(texto, pnComposicao);
            b->setObjectName(nome);
            b->setProperty("classe", QString(classe));
            l->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, b] { spComposicaoClick(b); });
            return b;
        };
        spFaturas = botao("Faturas", "spFaturas", "TFCadFaturaNF");
        spProdutos = botao("Produtos", "spProdutos", "TFCadProdNF");
        spServicos = botao("Serviços", "spServicos", "TFCadServNF");
        spFormularios = botao("Formulários", "spFormularios", "TFCadFormularioNF");
        l->addStretch(1);
    }

    connect(spRemoveHora, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spRemoveHoraClick(); }); });
    // Listening to the text rather than the field makes the two rates exclude each other while the
    // user is still typing, and also when a record is shown.
    connect(edPorcIss, &QLineEdit::textChanged, this, [this] { excluiIss(); });
    connect(edPorcIssRetido, &QLineEdit::textChanged, this, [this] { excluiIss(); });
    // Refreshes just what the changed column affects: the type-dependent inputs, or the looked-up
    // texts. The totals are recalculated after any change.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        runGuarded([this, index] {
            const QString nome = qryTabela.Fields(index).FieldName();
            if (nome == "TIPO" || nome == "FRETE_POR_CONTA")
                aplicaTipo();
            else if (nome == "CHNATUREZA_OP" || nome == "CHUSUARIO")
                mostraDescricoes();
            calcula();
        });
    });
    // A reset, a move to another row and a change of state all lead to linhaMostrada, which can be
    // repeated without harm because it works everything out from the current row.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { linhaMostrada(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { linhaMostrada(); }); });
    connect(&qryTabela, &db::Query::stateChanged, this, [this] { runGuarded([this] { linhaMostrada(); }); });
    // Windows may be registered after this one is built, so the buttons are worked out again when
    // the registry reports a change.
    FormRegistry::watch(this, [this] { habilitaComposicao(); });
}

// The focus is set after the base class has opened the record, and a new note starts at its issue
// date.
void TFCadNF::openRecord() {
    TFCadModelo::openRecord();
    if (Inclusao) edDataEmissao->setFocus();
}

// Fills a new note: the current user, situation A, today's date and zero amounts. TIPO is left to
// the user, so until it is chosen tipoEscolhido answers A.
void TFCadNF::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    qryTabela.FieldByName("CHUSUARIO").setValue(Cod_Usuario);
    qryTabela.FieldByName("SITUACAO").setValue(QString("A"));
    qryTabela.FieldByName("DATA_EMISSAO").setValue(os::Clock::today());
    for (const char* campo : {"VALOR_PROD", "VALOR_SERV", "DESC_ITENS_PROD", "DESC_ITENS_SERV", "DESC_PROD",
                              "DESC_SERV", "PORC_ISS", "PORC_ISS_RETIDO", "PORC_IRRF"})
        qryTabela.FieldByName(campo).setAsMoney(db::Money());
    // Each message box starts from its configured default, such as IMP_MSG1_NF_PADRAO, and is
    // unchecked when that setting is absent.
    for (int i = 1; i <= 4; ++i)
        qryTabela.FieldByName(QString("IMP_MENSAGEM%1").arg(i))
            .setValue(Modulo->Le_Config(QString("IMP_MSG%1_NF_PADRAO").arg(i), "N"));
    // Called once the defaults are in place, so that inputs, buttons and message captions match
    // the new row.
    aplicaTipo();
}

// A saved note now has its key, so the type is locked and the printed state is looked up.
void TFCadNF::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    linhaMostrada();
}

// The composition windows open once they are registered.
void TFCadNF::habilitaComposicao() {
    // Products are closed for a service note and services for a product note; a note of both kinds
    // opens the two.
    const QChar tipo = tipoEscolhido();
    spProdutos->setEnabled(tipo != 'S' && FormRegistry::has("TFCadProdNF"));
    spServicos->setEnabled(tipo != 'P' && FormRegistry::has("TFCadServNF"));
    spFaturas->setEnabled(FormRegistry::has("TFCadFaturaNF"));
    spFormularios->setEnabled(FormRegistry::has("TFCadFormularioNF"));
}

// Gives P or S as stored and A for anything else, including an empty type, no row or a closed
// query. Callers therefore need no case of their own for these.
QChar TFCadNF::tipoEscolhido() {
    const QString tipo =
        qryTabela.Active() && !qryTabela.IsEmpty() ? qryTabela.FieldByName("TIPO").AsString() : QString();
    return tipo == "P" || tipo == "S" ? tipo.at(0) : QChar('A');
}

// Sets everything that follows from the type: lines per sheet, open inputs, composition buttons
// and message captions.
void TFCadNF::aplicaTipo() {
    const QChar tipo = tipoEscolhido();
    const RetFormulario::Itens itens = RetFormulario::itensDoTipo(QString(tipo));
    // A kind that the type does not have yields an empty setting name and so 0 lines.
    // Ret_Formulario uses these two counts, so they must be set before it is called.
    Qtd_Linha_Prod = itens.linhaProd.isEmpty() ? 0 : Modulo->Le_Config(itens.linhaProd, "0").toInt();
    Qtd_Linha_Serv = itens.linhaServ.isEmpty() ? 0 : Modulo->Le_Config(itens.linhaServ, "0").toInt();
    const bool produto = tipo != 'S';
    const bool servico = tipo != 'P';
    nfHabilita(edValorIcms, produto);
    nfHabilita(edDescProd, produto);
    nfHabilita(edDescServ, servico);
    nfHabilita(edPorcIrrf, servico);
    // A product note has no ISS, so both rates are closed outright. For the other types excluiIss
    // decides which of the two is open.
    if (!servico) {
        for (QWidget* w : {edPorcIss, edPorcIssRetido})
            nfHabilita(w, false);
        for (QLineEdit* e : {edValorIss, edValorIssRetido}) {
            Desabilita_DBEdit(e);
            e->setReadOnly(true);
        }
    } else {
        excluiIss();
    }
    habilitaComposicao();

    // Each type has its own four captions: for a product note the first box reads the setting
    // MSG_NF_PROD_1, and "Em Branco" is shown when it is absent.
    const QString prefixo = tipo == 'P' ? "MSG_NF_PROD_" : tipo == 'S' ? "MSG_NF_SERV_" : "MSG_NF_AMBOS_";
    for (int i = 0; i < 4; ++i)
        cbMensagem[i]->setText(Modulo->Le_Config(prefixo + QString::number(i + 1), "Em Branco"));

    // A new service note takes the configured IRRF rate.
    if (tipo == 'S' && qryTabela.State() == db::DataSetState::Insert &&
        (qryTabela.FieldByName("CODIGO").IsNull() || qryTabela.FieldByName("CODIGO").AsInteger() == 0)) {
        // A setting that cannot be read as an amount counts as a rate of zero.
        const std::optional<db::Money> irrf = db::Money::fromStoredText(Modulo->Le_Config("IRRF_NF", "0"));
        qryTabela.FieldByName("PORC_IRRF").setAsMoney(irrf.value_or(db::Money()));
    }
}

// Lets one of the two ISS rates be filled in. With both at zero both are open; with ISS 5 and none
// retained, the retained one closes; with 3 retained and no ISS, the ISS one closes.
void TFCadNF::excluiIss() {
    if (tipoEscolhido() == 'P') return;
    const bool semRetido = nfTaxaZerada(edPorcIssRetido->text());
    const bool semIss = nfTaxaZerada(edPorcIss->text());
    // When both rates hold a value this one is closed; once the retained rate is cleared it opens
    // again and the retained one closes.
    nfHabilita(edPorcIss, semRetido);
    // Both rates stored: the retained one stays open so it can be cleared.
    nfHabilita(edPorcIssRetido, semIss || !semRetido);
}

// Works out the four unbound boxes from the record's fields and writes nothing back to it.
void TFCadNF::calcula() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        // Without a row the boxes are emptied, so that the figures of the note shown before do not
        // remain.
        for (QLineEdit* e : {edSubTProd, edSubTServ, edValorIss, edValorIssRetido})
            e->clear();
        return;
    }
    // The lines' own discounts and the note's.
    const db::Money subProd =
        calculo_nf::subtotal(nfValor(qryTabela, "VALOR_PROD"),
                             nfValor(qryTabela, "DESC_ITENS_PROD") + nfValor(qryTabela, "DESC_PROD"));
    // For services of 1000.00, item discounts of 50.00 and a note discount of 50.00, the base is
    // 900.00; ISS at 5% is then 45.00.
    const db::Money base =
        calculo_nf::subtotal(nfValor(qryTabela, "VALOR_SERV"),
                             nfValor(qryTabela, "DESC_ITENS_SERV") + nfValor(qryTabela, "DESC_SERV"));
    // shown as the amounts beside them: "#,##0.00"
    auto valor = [](db::Money v) {
        return db::formatValue(QVariant::fromValue(v), QStringLiteral("#,##0.00"), db::FieldType::Numeric, 2);
    };
    edSubTProd->setText(valor(subProd));
    edSubTServ->setText(valor(base));
    // Both taxes are taken from the discounted service base, not from the gross value.
    edValorIss->setText(valor(calculo_nf::imposto(base, nfValor(qryTabela, "PORC_ISS"))));
    edValorIssRetido->setText(valor(calculo_nf::imposto(base, nfValor(qryTabela, "PORC_ISS_RETIDO"))));
}

// Shows the CFOP of the operation and the name of the user for the current row.
void TFCadNF::mostraDescricoes() {
    // Both labels are cleared first, so a null key or an operation that is not found leaves a
    // blank instead of the previous note's text.
    lbCfop->clear();
    lbUsuario->clear();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    const QVariant natureza = qryTabela.FieldByName("CHNATUREZA_OP").Value();
    if (!natureza.isNull() && natureza.isValid()) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL(kNatureza);
        q.ParamByName("cod").setValue(natureza);
        q.Open();
        if (!q.IsEmpty()) lbCfop->setText(q.FieldByName("CFOP").AsString());
        q.Close();
    }
    const QVariant usuario = qryTabela.FieldByName("CHUSUARIO").Value();
    if (!usuario.isNull() && usuario.isValid())
        lbUsuario->setText(Busca_Descricao("tbl_usuario", "nome", "codigo", usuario));
}

// Brings the whole window in line with the current row: type lock, printed state, type-dependent
// inputs, looked-up texts and totals.
void TFCadNF::linhaMostrada() {
    // Closed (the window or the connection closing): nothing to read.
    if (!qryTabela.Active()) {
        // With the query closed, calcula empties the boxes without reading any field.
        calcula();
        return;
    }
    const bool comLinha = !qryTabela.IsEmpty();
    const QVariant codigo = comLinha ? qryTabela.FieldByName("CODIGO").Value() : QVariant();
    // A key that is null or 0 means the note has not been saved yet, and its type can still be
    // changed.
    const bool salva = comLinha && !codigo.isNull() && codigo.isValid() && codigo.toInt() != 0;
    // A saved note keeps its type.
    rgTipo->setEnabled(!(salva && !qryTabela.FieldByName("TIPO").AsString().isEmpty()));
    // The printed check costs a query, so it runs when a different note is shown, not on each
    // change of state. Code that may have altered the sheets must reset codigoMostrado_ to force
    // it.
    if (codigo != codigoMostrado_) {
        codigoMostrado_ = codigo;
        verificaImpressa();
    }
    // The inputs are set by type before the figures are shown; calcula comes last and reads the
    // row as it then stands.
    aplicaTipo();
    mostraDescricoes();
    calcula();
}

// Expects codigoMostrado_ to hold the current note already. A note without a key counts as not
// printed.
void TFCadNF::verificaImpressa() {
    impressa_ = false;
    if (codigoMostrado_.isValid() && !codigoMostrado_.isNull()) {
        qryImpressa.Close();
        qryImpressa.ParamByName("cod_nf").setValue(codigoMostrado_);
        qryImpressa.Open();
        impressa_ = !qryImpressa.IsEmpty();
        qryImpressa.Close();
    }
    // Closes the main page and the totals. This method leaves the invoices, the messages and the
    // carrier as they are.
    tsPrincipal->setEnabled(!impressa_);
    pnTotais->setEnabled(!impressa_);
}

// Clears the departure time by storing null, not an empty text, and starts an edit first because a
// field cannot be set while browsing.
void TFCadNF::spRemoveHoraClick() {
    if (!qryTabela.Active()) return;
    if (!isEditing()) startEditing();
    qryTabela.FieldByName("HORA_SAIDA").setValue(QVariant());
}

// Finds a sheet of the note for one more product or service line, using the lines per sheet that
// aplicaTipo read for the current type.
int TFCadNF::Ret_Formulario(int nota, bool produto) {
    const RetFormulario::Resultado r =
        RetFormulario::aloca(Modulo->Conect, nota, produto, produto ? Qtd_Linha_Prod : Qtd_Linha_Serv);
    if (!r.formulario) {
        Mensagem(r.erro, MessageKind::Alerta);
        // Abort leaves the method by an exception, so the dereference below is reached with a
        // sheet in hand.
        db::Abort();
    }
    return *r.formulario;
}

// Saves the note, opens the window named on the button, and reads the note again when it returns.
void TFCadNF::spComposicaoClick(QPushButton* botao) {
    runGuarded([this, botao] {
        const QString classe = botao->property("classe").toString();
        if (isEditing()) acSalvarExecute();
        // Still editing after the save means that the save was refused, so the window is not
        // opened for a note that is not in the database.
        if (!qryTabela.Active() || qryTabela.IsEmpty() || isEditing()) return;
        // The values are copied out before the window opens: the key is needed again after the
        // query below has been closed.
        const QVariant nota = qryTabela.FieldByName("CODIGO").Value();
        const QVariant cliente = qryTabela.FieldByName("CHCLIENTE").Value();
        const QString tipo = qryTabela.FieldByName("TIPO").AsString();
        TForm* f = FormRegistry::create(classe, this, [&](TForm* w) {
            // Properties are passed by name and must be spelled as in the window's Q_PROPERTY. Qt
            // would accept an unknown name as a dynamic property and the window's member would
            // stay unset.
            w->setProperty("Cod_Nota", nota);
            if (botao == spFaturas) w->setProperty("Cod_Cliente", cliente);
            if (botao == spFormularios) w->setProperty("Tipo_Nota", tipo);
        });
        // No window was created, so there is nothing to show and the note need not be reread.
        if (!f) return;
        Abre_Form(f, 2);
        // The database's figures and the sheets' state as the window left them.
        commitRetaining();
        // Closing and reopening fetches the row anew, and the key parameter is set to the same
        // note.
        qryTabela.Close();
        qryTabela.ParamByName("cod").setValue(nota);
        qryTabela.Open();
        if (botao == spFormularios) {
            // Reopening shows the same key, which linhaMostrada would take as nothing new.
            // Forgetting it here makes the printed check run again after sheets were printed or
            // cancelled.
            codigoMostrado_ = QVariant();
            linhaMostrada();
        }
    });
}
