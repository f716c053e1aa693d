/*
 * Builds and drives the editor that pays a salesperson's commission, with one page of rows from
 * sales and another from service orders. Both pages run through the same methods, which take a
 * Pagina holding its source, query, buttons and grid. A change goes from listar, excluir or
 * excluirTodos through prepara to aplica, which runs the CommissionTies work and then rereads the
 * record and both grids. The sums are never calculated or written here: they are read back from
 * the database. Both pages share one payment, one transaction and the global Lista_Selecionados.
 */
#include "CadComissaoVendU.h"

#include "CadComissaoFuncU.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpComissaoVendU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "QueryTableModel.h"
#include "TFormU.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// CHVENDEDOR first and CODIGO second: CODIGO is the record key. The salesperson is optional, so the
// contact is joined on the left: a payment without one is still read back.
const QString kCvSelect =
    "select C.CHVENDEDOR, C.CODIGO, C.CHMOVIMENTO, C.OBS, C.DT_CADASTRO, C.CHUSUARIO, C.PAG, C.CHCONDPAG,\n"
    "  C.DATAPAG, C.VL_COMISSAO_VENDA, C.VL_COMISSAO_OS, C.VL_COMISSAO_PROD_OS, C.VL_COMISSAO_SERV_OS,\n"
    "  C.VL_COMISSAO, U.LOGIN, F.NOME, F.ENDERECO, F.BAIRRO, F.CIDADE, F.ESTADO, F.CEP, F.FONE1,\n"
    "  F.FONE2, F.FONE3, F.CGC, F.CPF, F.INSCEST, F.TIPOPESSOA, CP.DESCRICAO AS CONDPAG\n"
    "from TBL_COMISSAOVEND C\n"
    "inner join TBL_USUARIO U on (U.CODIGO = C.CHUSUARIO)\n"
    "left join TBL_CLIENTE F on (F.CODIGO = C.CHVENDEDOR)\n"
    "inner join TBL_CONDPAG CP on (CP.CODIGO = C.CHCONDPAG)\n"
    "where C.CODIGO = :cod";
// The sums the database keeps, and the payment's columns read back after a post.
const char* const kCvSomas[] = {"VL_COMISSAO_VENDA", "VL_COMISSAO_OS", "VL_COMISSAO_PROD_OS",
                                "VL_COMISSAO_SERV_OS", "VL_COMISSAO"};
// Names only columns of TBL_COMISSAOVEND, so the joined contact, user and condition texts are not
// part of this reading. A sum added to kCvSomas has to be added here too, or it would keep its old
// value after a save.
const QString kCvRelido =
    "select CHVENDEDOR, CODIGO, CHMOVIMENTO, OBS, DT_CADASTRO, CHUSUARIO, PAG, CHCONDPAG, DATAPAG,\n"
    "  VL_COMISSAO_VENDA, VL_COMISSAO_OS, VL_COMISSAO_PROD_OS, VL_COMISSAO_SERV_OS, VL_COMISSAO\n"
    "from TBL_COMISSAOVEND where CODIGO = :CODIGO";
// V.CODIGO is the key of the tied row and not the sale's number, which is COD_VENDA. The grid
// shows the latter, while excluir needs the former.
const QString kCvVendas = "select V.CODIGO, VD.CODIGO AS COD_VENDA, VD.DATA AS DATAVENDA, V.VL_TOTAL, "
                          "V.PERC_COMISSAO, V.VL_COMISSAO\n"
                          "from TBL_VENDEDORES_VENDA V\n"
                          "inner join TBL_VENDA VD on (VD.CODIGO = V.CHVENDA)\n"
                          "where V.CHCOMISSAOVEND = :cod\n"
                          "order by V.CODIGO";
// An order row carries two rates, one for products and one for services, each with its own base
// and commission, besides the row's whole commission. V.CODIGO is again the key that excluir
// releases by, and COD_OS the number shown.
const QString kCvOS = "select V.CODIGO, O.CODIGO AS COD_OS, O.DT_CADASTRO AS DATAOS, V.VLTOTAL_PROD, "
                      "V.PERC_COMISSAO_PROD, V.VL_COMISSAO_PROD,\n"
                      "  V.VLTOTAL_SERV, V.PERC_COMISSAO_SERV, V.VL_COMISSAO_SERV, V.VL_COMISSAO\n"
                      "from TBL_VENDEDORES_OS V\n"
                      "inner join TBL_OS O on (O.CODIGO = V.CHOS)\n"
                      "where V.CHCOMISSAOVEND = :cod\n"
                      "order by V.CODIGO";
// The same contact table as for employees, narrowed by TP_VENDEDOR='S', so a contact carrying both
// flags can be found in either lookup.
const QString kCvPesquisaVendedor = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                    "WHERE F.TP_VENDEDOR='S' AND F.NOME LIKE %1\rORDER BY F.NOME";

// The commission columns in red.
class CvTiedRowsModel : public ui::QueryTableModel {
public:
    using ui::QueryTableModel::QueryTableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        // A prefix and not an exact name, as one model serves both grids: VL_COMISSAO,
        // VL_COMISSAO_PROD and VL_COMISSAO_SERV match, while PERC_COMISSAO_PROD and VLTOTAL_PROD
        // keep the normal colour.
        if (role == Qt::ForegroundRole && index.isValid() &&
            fieldName(index.column()).startsWith("VL_COMISSAO"))
            return QColor(Qt::red);
        return ui::QueryTableModel::data(index, role);
    }
};

} // namespace

// Built once and shared by later calls. The title has no variable term, so keeping it is harmless.
const EditorSpec& TFCadComissaoVend::Spec() {
    static const EditorSpec spec{"Pagamento Vendedor", kTela,    kCvSelect,
                                 "TBL_COMISSAOVEND",   "CODIGO", "GEN_COD_COMISSAOVEND"};
    return spec;
}

// Fills a Pagina and connects its buttons. The click handlers keep a reference to p, and p keeps
// the address of the source, so both must live as long as the buttons; a local Pagina would leave
// the handlers dangling. The caller sets the SQL before and the grid's columns after, since those
// differ between the pages.
void TFCadComissaoVend::montaPagina(Pagina& p, const CommissionSource& fonte, QWidget* pagina,
                                    QPushButton* listarBotao, QPushButton* excluirBotao,
                                    QPushButton* excluirTodosBotao, ui::DbGrid* grid) {
    p.fonte = &fonte;
    p.listar = listarBotao;
    p.excluir = excluirBotao;
    p.excluirTodos = excluirTodosBotao;
    p.grid = grid;
    auto* layout = new QVBoxLayout(pagina);
    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    for (QPushButton* b : {listarBotao, excluirBotao, excluirTodosBotao})
        botoes->addWidget(b);
    botoes->addStretch();
    p.qry.setDatabase(&Modulo->Conect);
    // Both pages read in the transaction that the ties are made in, so a reload shows a change
    // made there at once.
    p.qry.setTransaction(&ibtTabela);
    grid->setQuery(&p.qry);
    layout->addWidget(grid, 1);
    // Inside the handler listar is the method, while p.listar is only the button.
    connect(listarBotao, &QPushButton::clicked, this, [this, &p] { runGuarded([this, &p] { listar(p); }); });
    connect(excluirBotao, &QPushButton::clicked, this,
            [this, &p] { runGuarded([this, &p] { excluir(p); }); });
    connect(excluirTodosBotao, &QPushButton::clicked, this,
            [this, &p] { runGuarded([this, &p] { excluirTodos(p); }); });
}

// vendas and os must be filled before the first reabre, which goes through both pages whichever
// one is visible. The lookups and movement buttons likewise have to exist before they are handed
// over near the end.
TFCadComissaoVend::TFCadComissaoVend() {
    applySpec(Spec());
    setObjectName("FCadComissaoVend");
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    FieldGrid g(header, &qryTabela);
    Somente_Leitura(g.field("Código", "CODIGO"));
    Somente_Leitura(g.beside<ui::DbDateEdit>("Dt. Cadastro", "DT_CADASTRO"));
    Somente_Leitura(g.beside("Usuário (Cadastro)", "LOGIN"));
    edVendedor = g.add("Vendedor", new TLookupField(header));
    edObs = g.field<ui::DbMemo>("Observação", "OBS");
    edObs->setMaximumHeight(50);
    sbImprimir = TFCadComissaoFunc::botao("Imprimir", "sbImprimir", header);
    g.add("", sbImprimir);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1, 1);
    // The pages are created without a parent; each belongs to its tab widget from addTab on.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    PageControl1->addTab(TabSheet1, "Movimentação / Totalização");
    auto* t1 = new QVBoxLayout(TabSheet1);
    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName("PageControl2");
    t1->addWidget(PageControl2, 1);
    tsVendas = new QWidget;
    tsVendas->setObjectName("tsVendas");
    PageControl2->addTab(tsVendas, "Comissões sobre (Vendas Consolidadas)");
    tsOS = new QWidget;
    tsOS->setObjectName("tsOS");
    PageControl2->addTab(tsOS, "Comissões sobre (Ordens de Serviço)");

    sbListagemProd =
        TFCadComissaoFunc::botao("Listar comissões em aberto (Vendas)", "sbListagemProd", tsVendas);
    sbExcluir = TFCadComissaoFunc::botao("Remover Registro", "sbExcluir", tsVendas);
    sbExcluir_todos = TFCadComissaoFunc::botao("Remover Todos", "sbExcluir_todos", tsVendas);
    grdVendas = new ui::DbGrid(new CvTiedRowsModel, tsVendas);
    grdVendas->setObjectName("grdVendas");
    // The SQL is set here because montaPagina knows nothing of the rows' tables; its parameter
    // :cod is filled in by reabre.
    vendas.qry.setSQL(kCvVendas);
    montaPagina(vendas, CommissionSource::vendVendas(), tsVendas, sbListagemProd, sbExcluir, sbExcluir_todos,
                grdVendas);
    grdVendas->setColumns({{"COD_VENDA", "Num. Venda", 10},
                           {"DATAVENDA", "Dt. Cad. Venda", 12},
                           {"VL_TOTAL", "Vl. Total", 12, {}, "#0.00"},
                           {"PERC_COMISSAO", "% Comissão", 10, {}, "#0.00"},
                           {"VL_COMISSAO", "Vl. Comissão", 12, {}, "#0.00"}});

    splistarcomissoesos =
        TFCadComissaoFunc::botao("Listar comissões em aberto (O.S)", "splistarcomissoesos", tsOS);
    sbexcluir_os = TFCadComissaoFunc::botao("Remover Registro", "sbexcluir_os", tsOS);
    sbExcluirtodos_os = TFCadComissaoFunc::botao("Remover Todos", "sbExcluirtodos_os", tsOS);
    grdOS = new ui::DbGrid(new CvTiedRowsModel, tsOS);
    grdOS->setObjectName("grdOS");
    // The same steps as for the sales page, with the order rows' SQL and source. The buttons have
    // their own object names, so the two sets can be told apart.
    os.qry.setSQL(kCvOS);
    montaPagina(os, CommissionSource::vendOS(), tsOS, splistarcomissoesos, sbexcluir_os, sbExcluirtodos_os,
                grdOS);
    grdOS->setColumns({{"COD_OS", "Num. O.S", 8},
                       {"DATAOS", "Dt. Cad. O.S", 10},
                       {"VLTOTAL_PROD", "Vl. Total Prod.", 10, {}, "#0.00"},
                       {"PERC_COMISSAO_PROD", "% Comissão Prod.", 8, {}, "#0.00"},
                       {"VL_COMISSAO_PROD", "Vl. Comissão Prod.", 10, {}, "#0.00"},
                       {"VLTOTAL_SERV", "Vl. Total Serv.", 10, {}, "#0.00"},
                       {"PERC_COMISSAO_SERV", "% Comissão Serv.", 8, {}, "#0.00"},
                       {"VL_COMISSAO_SERV", "Vl. Comissão Serv.", 10, {}, "#0.00"},
                       {"VL_COMISSAO", "Vl. Total Comissão", 10, {}, "#0.00"}});

    // the totals, all read back from the database
    auto* totais = new QWidget(TabSheet1);
    t1->addWidget(totais);
    auto* tl = new QHBoxLayout(totais);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* geral = new QWidget(totais);
    tl->addWidget(geral);
    // The plus sign is only a label between two fields: nothing on the form adds them up. With
    // 100.00 from sales and 50.00 from orders, the 150.00 below comes from the VL_COMISSAO column.
    FieldGrid r(geral, &qryTabela);
    Somente_Leitura(r.field<ui::DbCurrencyEdit>("Vl. Comissão Total (Venda):", "VL_COMISSAO_VENDA"));
    r.add("", new QLabel("+", geral));
    Somente_Leitura(r.field<ui::DbCurrencyEdit>("Vl. Comissão Total (O.S):", "VL_COMISSAO_OS"));
    edTotal = r.field<ui::DbCurrencyEdit>("Vl. Total Comissão:", "VL_COMISSAO");
    Somente_Leitura(edTotal);
    Somente_Leitura(r.field<ui::DbDateEdit>("Dt. Pag.", "DATAPAG"));
    cbPago = r.beside<ui::DbCheckBox>("Pago?", "PAG");
    cbPago->setValueChecked("S");
    cbPago->setValueUnchecked("N");
    // Disabled, so the paid state is shown from the record and cannot be ticked by hand.
    cbPago->setEnabled(false);
    edCondPag = r.add("Cond. de Pag.", new TLookupField(geral));
    sbMovimento = TFCadComissaoFunc::botao("Gera Mov.", "sbMovimento", geral);
    r.add("", sbMovimento, true);

    auto* grupoVendas = new QGroupBox("Comissão de Vendas Consolidadas", totais);
    tl->addWidget(grupoVendas, 0, Qt::AlignTop);
    FieldGrid gv(grupoVendas, &qryTabela);
    // The same field as in the general totals, bound a second time; both editors show the one
    // value of qryTabela and cannot differ.
    Somente_Leitura(gv.field<ui::DbCurrencyEdit>("Vl. Comissão Total (Venda):", "VL_COMISSAO_VENDA"));
    auto* grupoOS = new QGroupBox("Comissão de O.S.", totais);
    tl->addWidget(grupoOS, 0, Qt::AlignTop);
    // Lays out the order sum in its parts: 30.00 for services and 20.00 for products stand above
    // an order total of 50.00. The three are separate columns, read and not computed.
    FieldGrid go(grupoOS, &qryTabela);
    Somente_Leitura(go.field<ui::DbCurrencyEdit>("Vl. Comissão Serviços (O.S.):", "VL_COMISSAO_SERV_OS"));
    go.add("", new QLabel("+", grupoOS));
    Somente_Leitura(go.field<ui::DbCurrencyEdit>("Vl. Comissão Produtos (O.S):", "VL_COMISSAO_PROD_OS"));
    go.add("", new QLabel("=", grupoOS));
    Somente_Leitura(go.field<ui::DbCurrencyEdit>("Vl. Comissão Total (O.S):", "VL_COMISSAO_OS"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet2, "Parcelas da Movimentação");
    auto* t2 = new QVBoxLayout(TabSheet2);
    auto* texto = new QLabel("Parcelas geradas pela movimentação financeira deste pagamento. \"Excluir "
                             "Parcelas\" as exclui e libera o pagamento para nova movimentação.",
                             TabSheet2);
    texto->setWordWrap(true);
    t2->addWidget(texto);
    sbApagaParc = TFCadComissaoFunc::botao("Excluir Parcelas", "sbApagaParc", TabSheet2);
    t2->addWidget(sbApagaParc, 0, Qt::AlignLeft);

    // Has to follow the creation of both lookups, whose pointers are copied into the entries.
    const Pesquisa pesquisas[] = {
        {edVendedor,
         "edVendedor",
         "CHVENDEDOR",
         kCvPesquisaVendedor,
         "Codigo;Nome",
         "NOME",
         "Vendedores Selecionados",
         "Vendedor",
         "TBL_CLIENTE",
         "NOME",
         "TFCadCliente",
         "VENDEDOR",
         nullptr,
         {}},
        Pesquisa_CondPag(edCondPag, Sql_Pesquisa_CondPag),
    };
    for (const Pesquisa& p : pesquisas)
        Prepara_Pesquisa(p);

    // Origin 9 and the prefix "CV-" tell these movements from the employees' ones, which use 8 and
    // "CF-". The other settings are shared, so a change in configMovimento affects both payments.
    MovementHandOffConfig mov =
        TFCadComissaoFunc::configMovimento(kTela, 9, "CV-", "TBL_COMISSAOVEND", "CHVENDEDOR");
    mov.historico = [](int codigo) { return "Comissão Vendedor: Nº. " + QString::number(codigo); };
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, nullptr, TabSheet2, {edCondPag});
    TFCadComissaoFunc::colunasParcelas(*Movimento);

    // The salesperson is left out of the required fields, so code further down must cope with a
    // payment that has none.
    Prepara_Campos({{"CHCONDPAG", "Cond. de Pag.", true}});
    // only the condition is required; the joined columns and the kept sums are shown, never written
    for (int i = 0; i < qryTabela.FieldCount(); ++i) {
        db::Field& f = qryTabela.Fields(i);
        if (f.FieldName() != "CHCONDPAG") f.Required = false;
    }
    // Another workstation may tie rows while the payment is open here: a save writes none of the sums
    // and reads them back on its own transaction, as the database keeps them.
    for (const char* soma : kCvSomas)
        qryTabela.FieldByName(soma).ReadOnly = true;
    // If the form shows 80.00 and another workstation has since brought the stored sum to 100.00,
    // the save does not put 80.00 back, and this reading replaces the shown value with the stored
    // one.
    upTabela.RefreshSQL = kCvRelido;

    Segue_Registro([this] { registroMostrado(); }, [] {});
    connect(sbImprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { sbImprimirClick(); }); });
    resize(900, 640);
}

// Done before the members of this class go away, so that a record signal sent during destruction
// cannot call reabre on pages that no longer exist.
TFCadComissaoVend::~TFCadComissaoVend() {
    disconnect(&qryTabela, nullptr, this, nullptr);
}

void TFCadComissaoVend::FormShow() {
    TFCadDocumento::FormShow();
    setWindowTitle("Pagamento Vendedor");
    mostraPagamento({edVendedor, edCondPag});
}

// Reloads both pages even when only one has changed, because the salesperson's lock depends on the
// two together. With code 0 both queries stay closed and the lookup is enabled.
void TFCadComissaoVend::reabre() {
    const int cod = codigo();
    bool vinculadas = false;
    for (Pagina* p : {&vendas, &os}) {
        p->qry.Close();
        if (cod != 0) {
            p->qry.ParamByName("cod").setAsInteger(cod);
            p->qry.Open();
        }
        // Accumulated over the loop, not assigned: with two sales rows and no order rows, the
        // second pass must not undo the first. A row on either page is enough to lock the
        // salesperson.
        vinculadas = vinculadas || (p->qry.Active() && !p->qry.IsEmpty());
    }
    edVendedor->setEnabled(!vinculadas);
}

// The common end of the three actions. When vincula returns false nothing is reread. It returns no
// result of its own, so a caller that needs one, as listar does, gets it through variables
// captured by the work.
void TFCadComissaoVend::aplica(const QString& mensagem, const std::function<void()>& work) {
    if (!vincula(mensagem, work)) return;
    // the database keeps the sums: read them back
    Rele_Documento();
    // Comes after the record has been reread, so the grids and the salesperson's lock are set for
    // the record as it now stands.
    reabre();
}

// Serves both pages; p decides which rows are offered and tied. An existing payment whose picker
// is cancelled is left as it was, while a new one goes on with an empty choice so that the check
// for missing rows still takes place.
void TFCadComissaoVend::listar(Pagina& p) {
    const Listagem inicio = inicioListagem();
    if (!prepara(kComMovimentoAbrir)) return;
    const int cod = codigo();
    const CommissionTies ties(ibtTabela, *p.fonte);
    // Starts with the keys tied on this page only. The other page's rows come from another table,
    // where the same number would mean a different row.
    Lista_Selecionados = ties.tiedKeys(cod);
    // The destructor empties the shared list however the method ends, so opening the picker from
    // the other page does not start with these keys.
    struct Release {
        ~Release() { Lista_Selecionados.clear(); }
    } release;
    // The salesperson is optional, so this is 0 when none has been chosen.
    const int pessoa = Valor("CHVENDEDOR").toInt();
    TForm* picker = FormRegistry::create(p.fonte->picker, this,
                                         [pessoa](TForm* f) { f->setProperty("Cod_Pessoa", pessoa); });
    if (!picker) return;
    const bool escolhido = Abre_Form(picker, 2) && picker->result() == QDialog::Accepted;
    // a new payment left without a row is not kept
    if (!escolhido && !inicio.novo) return;
    // Copied out of the global list, so the work has its own keys and an empty set after a
    // cancelled picker, whatever the list still holds.
    const QStringList chosen = escolhido ? Lista_Selecionados : QStringList();
    QStringList skipped;
    bool recusado = false;
    // A payment counts as empty only when neither page has a tied row. With nothing chosen among
    // the sales but one order row tied, the loop finds the latter and returns false. Asking only
    // the current page would report such a payment as having no rows.
    const auto semLinhas = [&] {
        for (const Pagina* pagina : {&vendas, &os})
            if (!CommissionTies(ibtTabela, *pagina->fonte).tiedKeys(cod).isEmpty()) return false;
        return true;
    };
    aplica(kComMovimentoAbrir, [&] {
        skipped = ties.tie(cod, chosen);
        // semLinhas is called after tie and inside the work, so it counts the rows just tied;
        // called earlier, it would describe the payment as it was before the choice.
        recusado = recusaSemLinhas(inicio, semLinhas(), skipped);
    });
    if (recusado) {
        // hasOpen is asked of this page's source only, so the message speaks of open sales or open
        // orders according to the button pressed.
        mostraRecusaSemLinhas(inicio, skipped, !ties.hasOpen(pessoa));
        return;
    }
    if (!skipped.isEmpty()) Mensagem(CommissionTies::skippedMessage(skipped), MessageKind::Alerta);
}

void TFCadComissaoVend::excluir(Pagina& p) {
    if (!prepara(kComMovimentoExcluir)) return;
    // Takes the key from this page's own query; the row selected on the other page plays no part.
    // An empty page gives 0, for which the work releases nothing but aplica still rereads the
    // record.
    const int linha = p.qry.Active() && !p.qry.IsEmpty() ? p.qry.FieldByName("CODIGO").AsInteger() : 0;
    aplica(kComMovimentoExcluir, [&] {
        if (linha != 0) CommissionTies(ibtTabela, *p.fonte).release(codigo(), linha);
    });
}

// Releases the rows of one page only. If the other page still has some, reabre keeps the
// salesperson locked.
void TFCadComissaoVend::excluirTodos(Pagina& p) {
    if (!prepara(kComMovimentoExcluir)) return;
    aplica(kComMovimentoExcluir, [&] { CommissionTies(ibtTabela, *p.fonte).releaseAll(codigo()); });
}

// Saving comes first, since the preview is opened on the stored payment. The record and both grids
// are then reread, which also brings in sums changed from another workstation. A payment that
// still has no code ends here without a preview.
void TFCadComissaoVend::sbImprimirClick() {
    if (!Botao_Permitido("sbImprimir")) return;
    if (!Salva_Documento()) return;
    if (codigo() == 0) return;
    Rele_Documento();
    reabre();
    auto* impressao = createForm<TFImpComissaoVend>(this, this);
    Abre_Form(impressao, 3);
}
