/*
 * Builds the tabs of the budget editor and wires its two line lists to the posting rules, the line
 * windows and the pickers. The constructor makes the tabs; setUpLines and setUpReminders come
 * later because they place their contents on them, and shown needs both lists and the kit button
 * to exist. What is built is kept in the editor's members, which is the state these steps share.
 * For a kit, a BudgetKit is handed to the kit window and posts through the same two lists, holding
 * back their commits until finish or abandon.
 */
#include "BudgetPages.h"

#include "BudgetLinePage.h"
#include "BudgetLineRules.h"
#include "CadAuxPecaOrcU.h"
#include "CadAuxServOrcU.h"
#include "CadOrcamentoU.h"
#include "DbCurrencyEdit.h"
#include "DbMemo.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "KitDestinoU.h"
#include "RotinasU.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// CPRODUTO is selected as a null 200-character column so that the query has a field for the
// calculation in setUpLines to fill; NOME, SIGLA and the three measures are read to feed it. The
// left join keeps lines whose product has no unit.
const QString kPecasCadOrcamento =
    "select P.CHORCAMENTO, P.CODIGO, P.CHPRODUTO, P.QTD, P.PRECO, P.QTD_DESC, P.COMPRIMENTO, P.LARGURA, "
    "P.ALTURA, P.VL_DESC, P.PERC_DESC, P.VL_FRETE, P.VL_SEGURO, P.VL_OUTRASDESPESAS, P.INFADPROD, "
    "P.VLSEM_DESC, P.VLCOM_DESC, P.VLTOTAL, PR.REFERENCIA, PR.NOME, PR.PRECOVENDA, U.SIGLA, "
    "CAST(NULL AS VARCHAR(200)) AS CPRODUTO\n"
    "from TBL_PECA_OR P\n"
    "join TBL_PRODUTO PR on PR.CODIGO = P.CHPRODUTO\n"
    "left join TBL_UNIDADE U on U.CODIGO = PR.CHUNIDADE\n"
    "where P.CHORCAMENTO = :cod\n"
    "order by P.CODIGO";
const QString kServicosCadOrcamento =
    "select S.CHORCAMENTO, S.CODIGO, S.CHSERVICOP, S.QTD_DESC, S.QTD, S.PRECO, S.VL_DESC, "
    "S.PERC_DESC, S.VLSEM_DESC, S.VLCOM_DESC, S.VLTOTAL, SP.NOME AS SERVICO, SP.REFERENCIA\n"
    "from TBL_SERVICO_OR S\n"
    "join TBL_SERVICOP SP on SP.CODIGO = S.CHSERVICOP\n"
    "where S.CHORCAMENTO = :cod\n"
    "order by S.CODIGO";
const int kOrigemAgenda = 5;
const QString kKitOrcamento = "TFCadItensKit_venda";

// The budget as a kit's destination: each line goes through the list's rules; the lines are committed
// together at the end, or all taken back.
class BudgetKit : public KitTarget {
public:
    // Both lists stop committing while this object lives; otherwise each posted line would be
    // final and abandon could not take it back.
    explicit BudgetKit(TFCadOrcamento* editor) : editor_(editor) {
        for (BudgetLinePage* p : {editor_->Pecas, editor_->Servicos})
            p->setAdiaCommit(true);
    }
    // Brings immediate commits back even when neither finish nor abandon was called.
    ~BudgetKit() override {
        for (BudgetLinePage* p : {editor_->Pecas, editor_->Servicos})
            p->setAdiaCommit(false);
    }
    // The price and quantity of the kit stand; the rules run at the post replace them just when
    // they are missing.
    void addProduct(const KitProductLine& l) override {
        post(*editor_->Pecas, [&](db::Query& q) {
            q.FieldByName("CHPRODUTO").setValue(l.produto);
            q.FieldByName("PRECO").setAsMoney(l.valorUnit);
            q.FieldByName("QTD").setAsMoney(l.qtd);
            q.FieldByName("VL_FRETE").setAsMoney(l.frete);
            q.FieldByName("VL_SEGURO").setAsMoney(l.seguro);
            q.FieldByName("VL_OUTRASDESPESAS").setAsMoney(l.outrasDespesas);
            q.FieldByName("VL_DESC").setAsMoney(l.desconto);
        });
    }
    void addService(const KitServiceLine& l) override {
        post(*editor_->Servicos, [&](db::Query& q) {
            q.FieldByName("CHSERVICOP").setValue(l.servico);
            q.FieldByName("PRECO").setAsMoney(l.valorUnit);
            q.FieldByName("QTD").setAsMoney(l.qtd);
            q.FieldByName("VL_DESC").setAsMoney(l.desconto);
            q.FieldByName("QTD_DESC").setValue(l.un);
        });
    }
    void finish() override {
        editor_->Transacao().CommitRetaining();
        reopen();
    }
    // Undoes the product and service lines posted since the last commit, then re-reads both lists
    // so that they show what is really stored.
    void abandon() override {
        editor_->Transacao().RollbackRetaining();
        reopen();
    }

private:
    // A refused row is cancelled so that the list isn't left in insert with a half-filled line.
    // The exception then goes on to the caller, which can still abandon the whole kit.
    void post(BudgetLinePage& page, const std::function<void(db::Query&)>& fill) {
        page.qryLinhas.Append();
        fill(page.qryLinhas);
        try {
            page.qryLinhas.Post();
        } catch (...) {
            if (page.qryLinhas.State() == db::DataSetState::Insert) page.qryLinhas.Cancel();
            throw;
        }
    }
    // Immediate commits are switched on before the re-read, so a line the user posts afterwards is
    // committed on its own again.
    void reopen() {
        for (BudgetLinePage* p : {editor_->Pecas, editor_->Servicos}) {
            p->setAdiaCommit(false);
            p->Abre();
        }
        editor_->Rele_Documento();
    }
    TFCadOrcamento* editor_;
};

} // namespace

// `p` must already have a QVBoxLayout: the tabs are added through its layout, and the static_cast
// at the end relies on that type for the button row.
BudgetPages::BudgetPages(TFCadOrcamento& editor, QWidget* p) : QObject(&editor), orc_(editor) {
    orc_.PageControl1 = new QTabWidget(p);
    orc_.PageControl1->setObjectName("PageControl1");
    p->layout()->addWidget(orc_.PageControl1);

    orc_.tsPecas = new QWidget;
    orc_.tsPecas->setObjectName("tsPecas");
    orc_.PageControl1->addTab(orc_.tsPecas, "Relação de Peças");
    orc_.tsServicos = new QWidget;
    orc_.tsServicos->setObjectName("tsServicos");
    orc_.PageControl1->addTab(orc_.tsServicos, "Relação de Serviços");

    orc_.tsObservacoes = new QWidget;
    orc_.PageControl1->addTab(orc_.tsObservacoes, "Observações");
    FieldGrid go(orc_.tsObservacoes, &orc_.qryTabela);
    go.section("Observações do Orçamento");
    go.field<ui::DbMemo>("", "OBSERVACAO");

    orc_.tsAgenda = new QWidget;
    orc_.PageControl1->addTab(orc_.tsAgenda, "Agendamento (Lembretes)");

    auto* bar = new QHBoxLayout;
    orc_.btn_kit = TFCadOrcamento::pending("Insere Kit", "btn_kit");
    bar->addWidget(orc_.btn_kit);
    bar->addStretch();
    static_cast<QVBoxLayout*>(p->layout())->addLayout(bar);
}

void BudgetPages::setUpLines() {
    BudgetLinePageConfig pecas;
    pecas.titulo = "Relação de Peças do Orçamento";
    pecas.select = kPecasCadOrcamento;
    pecas.tabela = "TBL_PECA_OR";
    pecas.campoItem = "CHPRODUTO";
    pecas.colunas = {{"REFERENCIA", "Ref.", 10},
                     {"CPRODUTO", "Produto", 35},
                     {"SIGLA", "Un.", 4},
                     {"QTD", "Qtd.", 8},
                     {"PRECO", "Vl. Unit.", 10},
                     {"VL_DESC", "Vl. Desc.", 10},
                     {"VL_FRETE", "Vl. Frete", 10},
                     {"VL_SEGURO", "Vl. Seguro", 10},
                     {"VL_OUTRASDESPESAS", "Vl. Outras", 10},
                     {"VLTOTAL", "Vl. Total Prod.", 12}};
    pecas.picker = "TFSelecProduto";
    pecas.listagem = "Listagem de Peças";
    pecas.dicaListagem = "Listagem de Produtos (Ctrl + L)";
    pecas.prefixo = "Prod";
    orc_.Pecas = new BudgetLinePage(&orc_, pecas, orc_.tsPecas);
    // The values in `v` are ordered by field index, hence the search for each name's position. The
    // result goes into CPRODUTO, the column the grid shows as "Produto".
    orc_.Pecas->qryLinhas.OnCalcFields = [](db::Query& q, std::vector<QVariant>& v) {
        auto at = [&](const char* name) -> QVariant& { return v[size_t(q.FieldByName(name).Index())]; };
        at("CPRODUTO") = BudgetLineRules::produtoTexto(at("NOME").toString(), at("SIGLA").toString(),
                                                       {at("COMPRIMENTO"), at("LARGURA"), at("ALTURA")});
    };
    // The budget's key is read at each post and not once at setup, because a new budget may not
    // have one yet when the lists are built.
    orc_.Pecas->regras = [this](db::Query& q) {
        BudgetLineRules(orc_.keyField().AsLargeInt()).beforePostPart(q, orc_.Transacao());
    };
    orc_.Pecas->janela = [this] { return static_cast<TForm*>(createForm<TFCadAuxPecaOrc>(&orc_, orc_)); };
    orc_.Pecas->preparaPicker = [this](TForm* f) { f->setProperty("Tipo_Preco", orc_.Tipo_Preco); };
    // The quantity is 1, so the discount on one unit is the discount of the whole line: 10 percent
    // on a price of 50.00 stores a VL_DESC of 5.00. Without a percentage above zero both discount
    // fields stay untouched.
    orc_.Pecas->preencheListado = [this](db::Query& q, qint64 produto) {
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        const db::Money preco = precoListado(produto);
        q.FieldByName("PRECO").setAsMoney(preco);
        if (orc_.Perc_Desc_Produto > db::Money()) {
            q.FieldByName("PERC_DESC").setAsMoney(orc_.Perc_Desc_Produto);
            q.FieldByName("VL_DESC").setAsMoney(
                BudgetLineRules::descontoListado(orc_.Perc_Desc_Produto, preco));
        }
    };

    BudgetLinePageConfig servicos;
    servicos.titulo = "Relação de Serviços do Orçamento";
    servicos.select = kServicosCadOrcamento;
    servicos.tabela = "TBL_SERVICO_OR";
    servicos.campoItem = "CHSERVICOP";
    servicos.colunas = {{"SERVICO", "Serviço", 35},   {"QTD_DESC", "Un.", 6},
                        {"QTD", "Qtd.", 8},           {"PRECO", "Vl. Unit.", 10},
                        {"VL_DESC", "Vl. Desc.", 10}, {"VLTOTAL", "Vl. Total Serv.", 12}};
    servicos.picker = "TFSelecServico";
    servicos.listagem = "Listagem de Serv.";
    servicos.dicaListagem = "Listagem de Serviços (Ctrl + L)";
    servicos.prefixo = "";
    orc_.Servicos = new BudgetLinePage(&orc_, servicos, orc_.tsServicos);
    orc_.Servicos->janela = [this] { return static_cast<TForm*>(createForm<TFCadAuxServOrc>(&orc_, orc_)); };
    orc_.Servicos->regras = [this](db::Query& q) {
        BudgetLineRules(orc_.keyField().AsLargeInt()).beforePostService(q, orc_.Transacao());
    };
    // Gives an appended service row quantity 1 up front; a kit then overwrites it with its own
    // quantity.
    orc_.Servicos->qryLinhas.AfterInsert = [](db::Query& q) {
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
    };
    // A catalogue price that cannot be read as an amount becomes 0.
    orc_.Servicos->preencheListado = [](db::Query& q, qint64 servico) {
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        const QString preco = Busca_Descricao("TBL_SERVICOP", "PRECO", "CODIGO", servico);
        q.FieldByName("PRECO").setAsMoney(db::Money::fromStoredText(preco).value_or(db::Money()));
    };

    // the retained ISS under the service lines
    auto* iss = new QHBoxLayout;
    iss->addStretch();
    iss->addWidget(new QLabel("(%) ISS Ret.:", orc_.tsServicos));
    orc_.edPercISS = new ui::DbCurrencyEdit(orc_.tsServicos);
    orc_.edPercISS->setObjectName("PERC_ISS");
    orc_.edPercISS->bind(&orc_.qryTabela, "PERC_ISS");
    iss->addWidget(orc_.edPercISS);
    // The cast relies on the list page having put a vertical layout on the tab, so this row has to
    // be added after the list is constructed.
    static_cast<QVBoxLayout*>(orc_.tsServicos->layout())->addLayout(iss);
}

void BudgetPages::setUpReminders() {
    DocumentRemindersConfig agenda;
    agenda.origem = kOrigemAgenda;
    orc_.Lembretes = new DocumentReminders(&orc_, agenda, orc_.tsAgenda);
}

// Price type "A" reads PRECOATACADO, any other value PRECOVENDA. A price that cannot be read
// counts as 0, and a stored 19.996 comes back as 20.00.
db::Money BudgetPages::precoListado(qint64 produto) {
    const QString coluna = orc_.Tipo_Preco == "A" ? "PRECOATACADO" : "PRECOVENDA";
    return RoundN(db::Money::fromStoredText(Busca_Descricao("TBL_PRODUTO", coluna, "CODIGO", produto))
                      .value_or(db::Money()),
                  2);
}

// Comparing the page pointer tells which picker belongs to which list; a button stays disabled
// when its window is not registered.
void BudgetPages::shown() {
    for (BudgetLinePage* page : {orc_.Pecas, orc_.Servicos})
        page->sbListagem->setEnabled(
            FormRegistry::has(page == orc_.Pecas ? "TFSelecProduto" : "TFSelecServico"));
    orc_.btn_kit->setEnabled(FormRegistry::has(kKitOrcamento));
}

void BudgetPages::insereKit() {
    TFCadOrcamento::runGuarded([this] {
        if (!orc_.Pecas->vazia()) {
            Mensagem("Para selecionar um Kit não pode ter registros inseridos em \"Produtos\"!",
                     MessageKind::Informacao);
            return;
        }
        if (!orc_.Servicos->vazia()) {
            Mensagem("Para selecionar um Kit não pode ter registros inseridos em \"Serviços\"!",
                     MessageKind::Informacao);
            return;
        }
        const UserAction acao(&orc_, {orc_.Direito_Registro()});
        // The order matters: rights and permission are tested before the save, so a refused user
        // causes no write. The budget must no longer be new afterwards, because each kit line
        // stores its key in CHORCAMENTO.
        if (!acao || !orc_.Alteracao_Permitida() || !orc_.Salva_Documento() || orc_.novoOrcamento()) return;
        orc_.Cod_Registro = orc_.keyField().Value();
        // A local object that the window reaches by pointer, so the window must be finished with
        // it by the time Abre_Form returns. If no window is created, the early return destroys it
        // and the lists commit at once again.
        BudgetKit destino(&orc_);
        TForm* f = FormRegistry::create(kKitOrcamento, &orc_, [&destino](TForm* w) {
            w->setProperty("Tipo_Documento", "OM");
            // The type is spelled out so that the variant holds a KitTarget pointer and not one to
            // BudgetKit, a class that code outside this namespace cannot name.
            w->setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&destino));
        });
        if (!f) return;
        // Lifts the editor's insert guard just while the window runs; the previous value returns
        // even when an exception leaves this scope.
        const QScopedValueRollback<bool> guard(orc_.Bloqueia_Insercao_Itens, false);
        Abre_Form(f, 2);
    });
}
