/*
 * Builds and drives the editor that pays an employee's commission on services. The constructor
 * lays out the record's inputs, the grid of tied rows and the movement page over one record query
 * and one transaction. Listing and removing rows follow the same path: prepara may stop the
 * action, vincula runs the CommissionTies work, then atualizaTotal stores the new sum and reabre
 * reloads the grid. The total has to come after the work because it is summed from the ties just
 * changed. The salesperson payment borrows the static helpers for its buttons, movement settings
 * and parcel columns.
 */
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
#include "ImpComissaoFuncU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "QueryTableModel.h"
#include "TFormU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// CHFUNCIONARIO first and CODIGO second: CODIGO is the record key.
const QString kCmSelect =
    "select C.CHFUNCIONARIO, C.CODIGO, C.CHMOVIMENTO, C.OBS, C.DT_CADASTRO, C.CHUSUARIO, C.PAG, "
    "C.CHCONDPAG,\n"
    "  C.VL_COMISSAO, C.DATAPAG, U.LOGIN, F.NOME, F.ENDERECO, F.BAIRRO, F.CIDADE, F.ESTADO, F.CEP, F.FONE1,\n"
    "  F.FONE2, F.FONE3, F.CGC, F.CPF, F.INSCEST, F.TIPOPESSOA, CP.DESCRICAO AS CONDPAG\n"
    "from TBL_COMISSAOFUNC C\n"
    "inner join TBL_USUARIO U on (U.CODIGO = C.CHUSUARIO)\n"
    "inner join TBL_CLIENTE F on (F.CODIGO = C.CHFUNCIONARIO)\n"
    "inner join TBL_CONDPAG CP on (CP.CODIGO = C.CHCONDPAG)\n"
    "where C.CODIGO = :cod";
const QString kCmServicos = "select S.CODIGO, O.CODIGO AS COD_OS, SP.NOME AS SERVICO, S.VL_SERVICO, "
                            "S.PERC_COMISSAO, S.VL_COMISSAO\n"
                            "from TBL_SERVFUNC S\n"
                            "inner join TBL_SERVICO SE on (SE.CODIGO = S.CHSERVICO)\n"
                            "inner join TBL_OS O on (O.CODIGO = SE.CHOS)\n"
                            "inner join TBL_SERVICOP SP on (SP.CODIGO = SE.CHSERVICOP)\n"
                            "where S.CHCOMISSAOFUNC = :cod\n"
                            "order by S.CODIGO";
// Employees and salespeople are both rows of TBL_CLIENTE; TP_FUNCIONARIO='S' keeps this lookup to
// the employees. The %1 stays in the text as the place for the search pattern.
const QString kCmPesquisaFuncionario = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                       "WHERE F.TP_FUNCIONARIO='S' AND F.NOME LIKE %1\rORDER BY F.NOME";

// The commission column in red.
class CmTiedRowsModel : public ui::QueryTableModel {
public:
    using ui::QueryTableModel::QueryTableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        // The column is recognised by its field name and not by its position, so the colour
        // follows VL_COMISSAO when the columns are reordered. The index is tested first because an
        // invalid one has no column to ask about.
        if (role == Qt::ForegroundRole && index.isValid() && fieldName(index.column()) == "VL_COMISSAO")
            return QColor(Qt::red);
        return ui::QueryTableModel::data(index, role);
    }
};

} // namespace

// The static is built on the first call and kept, so its title holds Termo_Profissional as it read
// then. FormShow composes the window title again from the current value.
const EditorSpec& TFCadComissaoFunc::Spec() {
    static const EditorSpec spec{"Pagamento comissão " + Termo_Profissional,
                                 kTela,
                                 kCmSelect,
                                 "TBL_COMISSAOFUNC",
                                 "CODIGO",
                                 "GEN_COD_COMISSAOFUNC"};
    return spec;
}

// The order of the steps counts. applySpec comes first, since the field editors and the required
// flags work on the fields of qryTabela, and the widgets must exist before the lookup list and
// MovementHandOff take their pointers.
TFCadComissaoFunc::TFCadComissaoFunc() {
    applySpec(Spec());
    setObjectName("FCadComissaoFunc");
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    FieldGrid g(header, &qryTabela);
    Somente_Leitura(g.field("Código", "CODIGO"));
    Somente_Leitura(g.beside<ui::DbDateEdit>("Dt. Cadastro", "DT_CADASTRO"));
    Somente_Leitura(g.beside("Usuário (Cadastro)", "LOGIN"));
    edFuncionario = g.add(Termo_Profissional, new TLookupField(header));
    edObs = g.field<ui::DbMemo>("Observação", "OBS");
    edObs->setMaximumHeight(60);
    sbImprimir = botao("Imprimir", "sbImprimir", header);
    g.add("", sbImprimir);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1, 1);
    // Created without a parent: addTab hands the page to the tab widget, which then owns it.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    PageControl1->addTab(TabSheet1, "Movimentação / Totalização");
    auto* t1 = new QVBoxLayout(TabSheet1);
    auto* botoes = new QHBoxLayout;
    t1->addLayout(botoes);
    sbListagemProd = botao("Listar serviços comissões em aberto", "sbListagemProd", TabSheet1);
    sbExcluir = botao("Remover Registro", "sbExcluir", TabSheet1);
    sbExcluir_todos = botao("Remover Todos", "sbExcluir_todos", TabSheet1);
    for (QPushButton* b : {sbListagemProd, sbExcluir, sbExcluir_todos})
        botoes->addWidget(b);
    botoes->addStretch();

    qryServicos.setDatabase(&Modulo->Conect);
    // The same transaction that CommissionTies is given, so reabre sees the rows tied or released
    // there a moment before.
    qryServicos.setTransaction(&ibtTabela);
    qryServicos.setSQL(kCmServicos);
    grdServicos = new ui::DbGrid(new CmTiedRowsModel, TabSheet1);
    grdServicos->setObjectName("grdServicos");
    grdServicos->setQuery(&qryServicos);
    grdServicos->setColumns({{"COD_OS", "Num. O.S.", 10},
                             {"SERVICO", "Nome Serviço", 40},
                             {"VL_SERVICO", "Vl. Total Serv.", 12, {}, "#0.00"},
                             {"PERC_COMISSAO", "% Comissão", 10, {}, "#0.00"},
                             {"VL_COMISSAO", "Vl. Comissão", 12, {}, "#0.00"}});
    t1->addWidget(grdServicos, 1);

    auto* rodape = new QWidget(TabSheet1);
    t1->addWidget(rodape);
    FieldGrid r(rodape, &qryTabela);
    edTotal = r.field<ui::DbCurrencyEdit>("Vl. Total Comissão:", "VL_COMISSAO");
    Somente_Leitura(edTotal);
    Somente_Leitura(r.beside<ui::DbDateEdit>("Dt. Pag.", "DATAPAG"));
    cbPago = r.beside<ui::DbCheckBox>("Pago?", "PAG");
    // PAG holds a letter, so the box is told which one stands for each state. It only displays the
    // state: being disabled, it cannot be used to mark a payment as paid by hand.
    cbPago->setValueChecked("S");
    cbPago->setValueUnchecked("N");
    cbPago->setEnabled(false);
    edCondPag = r.add("Cond. de Pag.", new TLookupField(rodape));
    sbMovimento = botao("Gera Mov.", "sbMovimento", rodape);
    r.add("", sbMovimento, true);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet2, "Parcelas da Movimentação");
    auto* t2 = new QVBoxLayout(TabSheet2);
    auto* texto = new QLabel("Parcelas geradas pela movimentação financeira deste pagamento. \"Excluir "
                             "Parcelas\" as exclui e libera o pagamento para nova movimentação.",
                             TabSheet2);
    texto->setWordWrap(true);
    t2->addWidget(texto);
    sbApagaParc = botao("Excluir Parcelas", "sbApagaParc", TabSheet2);
    t2->addWidget(sbApagaParc, 0, Qt::AlignLeft);

    // The entries hold the lookup pointers by value, so the list can only be built after
    // edFuncionario and edCondPag have been created above.
    const Pesquisa pesquisas[] = {
        {edFuncionario,
         "edFuncionario",
         "CHFUNCIONARIO",
         kCmPesquisaFuncionario,
         "Codigo;Nome",
         "NOME",
         "Funcionários Selecionados",
         Termo_Profissional,
         "TBL_CLIENTE",
         "NOME",
         "TFCadCliente",
         "FUNCIONARIO",
         nullptr,
         {}},
        Pesquisa_CondPag(edCondPag, Sql_Pesquisa_CondPag),
    };
    for (const Pesquisa& p : pesquisas)
        Prepara_Pesquisa(p);

    MovementHandOffConfig mov = configMovimento(kTela, 8, "CF-", "TBL_COMISSAOFUNC", "CHFUNCIONARIO");
    // Captures nothing and reads Termo_Profissional when called; payment 15 gives the term
    // followed by "Nº. 15".
    mov.historico = [](int codigo) {
        return "Comissão " + Termo_Profissional + ": Nº. " + QString::number(codigo);
    };
    // sbMovimento and sbApagaParc get no clicked connection in this constructor; they are handed
    // over here together with the page for the parcels.
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, nullptr, TabSheet2, {edCondPag});
    colunasParcelas(*Movimento);

    Prepara_Campos({{"CHFUNCIONARIO", Termo_Profissional.toUtf8().constData(), true},
                    {"CHCONDPAG", "Cond. de Pag.", true}});
    // only the employee and the condition are required; the joined columns are shown, never written
    for (int i = 0; i < qryTabela.FieldCount(); ++i) {
        db::Field& f = qryTabela.Fields(i);
        if (f.FieldName() != "CHFUNCIONARIO" && f.FieldName() != "CHCONDPAG") f.Required = false;
    }

    Segue_Registro([this] { registroMostrado(); }, [] {});
    connect(sbListagemProd, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbListagemProdClick(); }); });
    connect(sbExcluir, &QPushButton::clicked, this, [this] { runGuarded([this] { sbExcluirClick(); }); });
    connect(sbExcluir_todos, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbExcluir_todosClick(); }); });
    connect(sbImprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { sbImprimirClick(); }); });
    resize(820, 600);
}

// Holds what the two commission payments have in common, so both tables must carry CHMOVIMENTO,
// DT_CADASTRO and VL_COMISSAO. Screen, origin, document prefix, table and contact column differ
// and come from the caller, which also sets historico on the returned copy.
MovementHandOffConfig TFCadComissaoFunc::configMovimento(int tela, int origem, const QString& prefixo,
                                                         const QString& tabela, const QString& colContato) {
    MovementHandOffConfig mov;
    mov.tela = tela;
    mov.origem = origem;
    mov.tipoDC = "D";
    mov.prefixoDoc = prefixo;
    mov.tabela = tabela;
    mov.baixaPaga = false;
    mov.colLink = "CHMOVIMENTO";
    mov.colFaturamento = "DT_CADASTRO";
    mov.colValor = "VL_COMISSAO";
    mov.documento = "do pagamento";
    mov.recusaSemValor = true;
    mov.colContato = colContato;
    return mov;
}

QPushButton* TFCadComissaoFunc::botao(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Qt makes a push button inside a dialog auto-default, so Enter in an input could click it and
    // start a removal.
    b->setAutoDefault(false);
    return b;
}

// Works on the grid inside the hand-off, so it is called once the MovementHandOff has been
// constructed.
void TFCadComissaoFunc::colunasParcelas(MovementHandOff& movimento) {
    movimento.grdParcelas->setColumns({{"COD_MOVIMENTO", "Cód. Movimento"},
                                       {"NUM_DOC", "Num. Doc."},
                                       {"PARCELA", "Parcela"},
                                       {"BAIXA", "Baixado"},
                                       {"DT_BAIXA", "Dt. Baixa"},
                                       {"DT_VENCIMENTO", "Dt. Vencimento"},
                                       {"VALOR_TOTAL", "Vl. Total"}});
}

// This body runs before the members declared in this class are destroyed. Cutting the signals of
// qryTabela here keeps a late record change from reaching reabre and qryServicos while the form is
// being taken down.
TFCadComissaoFunc::~TFCadComissaoFunc() {
    disconnect(&qryTabela, nullptr, this, nullptr);
}

void TFCadComissaoFunc::FormShow() {
    TFCadDocumento::FormShow();
    setWindowTitle("Pagamento comissão " + Termo_Profissional);
    mostraPagamento({edFuncionario, edCondPag});
}

// Closing first drops the rows of the record shown before. With code 0 the query stays closed, so
// a payment without a number shows an empty grid instead of somebody else's rows.
void TFCadComissaoFunc::reabre() {
    qryServicos.Close();
    const int cod = codigo();
    if (cod != 0) {
        qryServicos.ParamByName("cod").setAsInteger(cod);
        qryServicos.Open();
    }
    const bool vinculadas = qryServicos.Active() && !qryServicos.IsEmpty();
    edFuncionario->setEnabled(!vinculadas);
}

// Rereads the record before comparing, so the decision to post rests on the stored value and not
// on what the screen held. When both agree nothing is edited or posted.
void TFCadComissaoFunc::atualizaTotal() {
    Rele_Documento();
    const int cod = codigo();
    if (cod == 0) return;
    const db::Money total = CommissionTies(ibtTabela, fonte()).total(cod);
    // With 120.00 stored and 150.00 summed, the record is edited and posted. The null test covers
    // a payment that has no value yet: a sum of 0.00 is then written even if a null reads as zero.
    if (qryTabela.FieldByName("VL_COMISSAO").AsMoney() != total ||
        qryTabela.FieldByName("VL_COMISSAO").IsNull()) {
        startEditing();
        qryTabela.FieldByName("VL_COMISSAO").setAsMoney(total);
        qryTabela.Post();
    }
}

void TFCadComissaoFunc::sbListagemProdClick() {
    // Taken before prepara so that it describes the payment as the click found it; inicio.novo
    // later decides whether leaving the picker may simply end the action.
    const Listagem inicio = inicioListagem();
    if (!prepara(kComMovimentoAbrir)) return;
    const int cod = codigo();
    const CommissionTies ties(ibtTabela, fonte());
    // The global list is how this form and the picker exchange keys. It starts with the rows
    // already tied: if 4 and 7 are tied and the picker leaves 4, 7 and 9, tie receives all three.
    Lista_Selecionados = ties.tiedKeys(cod);
    // Clears the global list on every way out, early returns and exceptions included, so the keys
    // of this payment do not turn up in the next picker.
    struct Release {
        ~Release() { Lista_Selecionados.clear(); }
    } release;
    const int pessoa = Valor("CHFUNCIONARIO").toInt();
    // The picker is created by the name its source gives, so the salesperson's rows can use
    // another one. The person is set as a property before the form is opened.
    TForm* picker = FormRegistry::create(fonte().picker, this,
                                         [pessoa](TForm* f) { f->setProperty("Cod_Pessoa", pessoa); });
    if (!picker) return;
    const bool escolhido = Abre_Form(picker, 2) && picker->result() == QDialog::Accepted;
    // a new payment left without a row is not kept
    if (!escolhido && !inicio.novo) return;
    // After a cancelled picker on a new payment the work still runs, with no keys, so that
    // recusaSemLinhas can deal with a payment that has no rows.
    const QStringList chosen = escolhido ? Lista_Selecionados : QStringList();
    QStringList skipped;
    bool recusado = false;
    if (!vincula(kComMovimentoAbrir, [&] {
            skipped = ties.tie(cod, chosen);
            // tiedKeys is asked again after tie, within the same work, so the answer counts the
            // rows just tied and not those the picker started from.
            recusado = recusaSemLinhas(inicio, ties.tiedKeys(cod).isEmpty(), skipped);
        }))
        return;
    // The message waits until vincula has returned, so no dialog is opened from inside the work. A
    // refused payment skips the total and the reload.
    if (recusado) {
        mostraRecusaSemLinhas(inicio, skipped, !ties.hasOpen(pessoa));
        return;
    }
    atualizaTotal();
    reabre();
    if (!skipped.isEmpty()) Mensagem(CommissionTies::skippedMessage(skipped), MessageKind::Alerta);
}

void TFCadComissaoFunc::sbExcluirClick() {
    if (!prepara(kComMovimentoExcluir)) return;
    // Read after prepara, from the row the query stands on. 0 stands for no tied row: the work
    // then releases nothing, while the total and the grid are still refreshed.
    const int linha =
        qryServicos.Active() && !qryServicos.IsEmpty() ? qryServicos.FieldByName("CODIGO").AsInteger() : 0;
    if (!vincula(kComMovimentoExcluir, [&] {
            if (linha != 0) CommissionTies(ibtTabela, fonte()).release(codigo(), linha);
        }))
        return;
    atualizaTotal();
    reabre();
}

// Needs no current row, since releaseAll takes only the payment's code. The reload then finds no
// rows and unlocks the employee.
void TFCadComissaoFunc::sbExcluir_todosClick() {
    if (!prepara(kComMovimentoExcluir)) return;
    if (!vincula(kComMovimentoExcluir, [&] { CommissionTies(ibtTabela, fonte()).releaseAll(codigo()); }))
        return;
    atualizaTotal();
    reabre();
}

// The payment is saved first and then read back with its rows, so the preview is opened on stored
// data and not on pending edits. A code still 0 after the save means there is nothing to print.
void TFCadComissaoFunc::sbImprimirClick() {
    if (!Botao_Permitido("sbImprimir")) return;
    if (!Salva_Documento()) return;
    if (codigo() == 0) return;
    Rele_Documento();
    reabre();
    auto* impressao = createForm<TFImpComissaoFunc>(this, this);
    Abre_Form(impressao, 3);
}
