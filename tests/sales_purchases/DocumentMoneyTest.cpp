/*
 * Builds a small workshop database, hands documents worth 415,75 to the movement editor and checks
 * what the program says and stores after each later change. A table of cases drives it: every case
 * is a list of steps, run against each kind of document it suits. The fixture supplies the
 * building blocks, some working real windows through simulated clicks and keys, others writing by
 * SQL as another workstation would. Messages are queued before the action that raises them,
 * because modal windows hold up the code until they close. After every step the document is
 * reopened and the account balances are recounted.
 */
#include "CadAuxItensMovU.h"
#include "CadCompraU.h"
#include "CadCompra_nfeU.h"
#include "CadMovimentoU.h"
#include "CadOSU.h"
#include "CadPecaOSU.h"
#include "CadVendaU.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "EditorRequest.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "OtherWorkstation.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <vector>

namespace {

// Closing advice of the notice about a slip still open at the bank; bolAberto joins it after a
// line break. The text is compared with what the program shows, so a change of wording there has
// to be copied here.
const QString kAberto =
    "Um boleto em aberto ainda pode ser pago no banco: se foi o banco que o recebeu, marque-o "
    "como \"Baixado\"; se não, peça a baixa dele ao banco, para que o sacado não pague duas "
    "vezes.";
// Closing advice of the notice about a cancelled slip, joined after a line break in the two cases
// where the cancellation goes through.
const QString kCancelado =
    "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um novo boleto "
    "com o valor e o vencimento de agora.";

// A document that hands its money to the movement editor: its table, lines and editor.
struct Documento {
    const char* nome;
    // Besides naming the table in the SQL, it is what the helpers test to choose between order,
    // sale and purchase. Purchases and goods entries share TBL_COMPRA, so telling those two apart
    // takes `documento` instead.
    QString tabela;
    QString tabelaLinhas, colDocumento, colPreco; // its lines and their price column
    QString documento;                            // as the notice names it ("da venda")
    // Stored as ORIGEM_GERAL of the slip inserted by the test. When it is empty the document skips
    // the cases marked soComBoleto.
    QString boleto;                               // "Gera Boleto"'s origin letter and name; empty: none
    QString nomeBoleto;
    // Returns the editor already shown on the given record. The caller owns the window and deletes
    // it.
    std::function<TForm*(int)> abre;
};

} // namespace

// Orders, sales, purchases and goods entries of 415,75 (lines of 51,00 and 364,75) handed to the real
// movement editor on a condition of three terms (138,57, 138,57 and 138,61), then worked after the hand-off
// as a workshop does: what the document's notice says when its total changes and when it is next opened,
// what its whole-document slip and its salesperson's commission say and hold, what was received and the
// kept account balances against a recount. Today is 20/05/2024.
class DocumentMoneyTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        // Fixed after the base set-up and released in TearDown after the base tear-down, so both
        // the test body and the base's cleaning run on the same day.
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        // Registered so that editors can be opened by class name, as noMovimento does with
        // "TFCadMovimento".
        FormRegistry::add<TFCadOS>();
        FormRegistry::add<TFCadVenda>();
        FormRegistry::add<TFCadCompra>();
        FormRegistry::add<TFCadCompra_nfe>();
        FormRegistry::add<TFCadMovimento>();
        FormRegistry::add<TFCadPecaOS>();
        for (int tela : {6, 30, 262, 258, 41})
            setRights(tela, "X", "X", "X", "X");
        // The third element is a column name, not a value: for 611 the statement sets TP_VENDEDOR
        // to 'S'. The codes are used literally further on: 1 as customer, 10 and 20 on purchases,
        // 611 on commission rows.
        const char* contatos[][3] = {{"1", "MARIA SOUZA", "TP_CLIENTE"},
                                     {"10", "AUTOPECAS SUL", "TP_FORNECEDOR"},
                                     {"20", "BRUNO COMPRADOR", "TP_COMPRADOR"},
                                     {"611", "CARLA VENDEDORA", "TP_VENDEDOR"}};
        for (const auto& c : contatos)
            exec(
                QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, %3) "
                        "VALUES (%1, '%2', '%2', 1, 'F', 'S')")
                    .arg(c[0], c[1], c[2]));
        // Vehicle 1 belongs to customer 1 and both go on each order; product 1 is on every
        // document line.
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'ABC-1234', 1)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (10, 'RECEITAS', 'C')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (11, 'DESPESAS', 'D')");
        // Each account hangs from a group of type C or D. The two interest accounts are picked by
        // description in the late fee steps, and by code (31 or 33) where the item is inserted by
        // SQL.
        const char* contas[][3] = {{"30", "VENDAS", "10"},
                                   {"31", "JUROS RECEBIDOS", "10"},
                                   {"32", "COMPRAS", "11"},
                                   {"33", "JUROS PAGOS", "11"}};
        for (const auto& c : contas)
            exec(QString(
                     "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (%1, '%2', %3)")
                     .arg(c[0], c[1], c[2]));
        // Default accounts for the installments a document generates. MATCHING on ITEM_CONFIG
        // replaces a setting that already exists instead of adding a second row for it.
        for (const auto& [item, valor] :
             {std::pair{"CONTA_PD_OS_INDIV", "30"}, std::pair{"CONTA_PD_VENDA", "30"},
              std::pair{"CONTA_PD_COMPRA", "32"}, std::pair{"CONTA_PD_DEVOLUCAO", "32"}})
            exec(QString("UPDATE OR INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('%1', '%2') "
                         "MATCHING (ITEM_CONFIG)")
                     .arg(item, valor));
        exec("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (20, '30/60/90', 'N')");
        // The percentages add up to 100, with the odd hundredth on the last term. Of 415,75, 33,33
        // % is 138,5695, rounded to 138,57, and 33,34 % is 138,6115, which becomes 138,61, so the
        // three installments close exactly on the total.
        const char* termos[][2] = {{"30", "33.33"}, {"60", "33.33"}, {"90", "33.34"}};
        for (int t = 0; t < 3; ++t)
            exec(QString(
                     "INSERT INTO TBL_ITENS_CONDPAG (CODIGO, PRAZO, PERCENTUAL, CHCONDPAG) VALUES (%1, %2, "
                     "%3, 20)")
                     .arg(200 + t)
                     .arg(termos[t][0], termos[t][1]));
        // Configuration 1 is the one the slip inserted by the test refers to in CHCONFBOLETO.
        exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
             "ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, 'ITAU', 'S', "
             "'OFICINA', 1, 2, 'N', '1234', '12345', '7', '175')");
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        RegistriesTest::TearDown();
        os::Clock::reset();
    }

public:
    // the table's steps work the fixture from outside it
    using CoreTest::copy;
    using CoreTest::exec;
    using CoreTest::prompter;

    // Builds the four kinds of document on each call. Adding a kind here runs it through all the
    // cases, provided cria and the helpers that branch on `tabela` know its table.
    static std::vector<Documento> documentos() {
        // Makes an opener for one editor class. T cannot be deduced from an empty brace or from a
        // lambda, which is why the calls below spell out operator()<...>.
        auto editor = []<class T>(std::function<void(T&)> prepara) {
            return [prepara](int codigo) -> TForm* {
                auto* f = createForm<T>(nullptr);
                // The record and the mode are set before show(), so that the window opens on an
                // existing document and not on a new one. `prepara` adds what a class needs beyond
                // that, also before show().
                f->Inclusao = false;
                f->Cod_Registro = codigo;
                f->Qry_Navegacao = &f->qryTabela;
                if (prepara) prepara(*f);
                f->show();
                f->activateWindow();
                (void)QTest::qWaitForWindowActive(f);
                return f;
            };
        };
        // The sale is opened with Modo_Venda = 2, the same 2 that cria writes in TBL_VENDA.TIPO.
        // The two empty braces of the purchase and the goods entry leave them without a slip
        // origin.
        return {
            {"O.S.", "TBL_OS", "TBL_PECA", "CHOS", "PRECO", "da O.S.", "O", "O.S.",
             editor.operator()<TFCadOS>({})},
            {"venda", "TBL_VENDA", "TBL_ITENS_VENDA", "CHVENDA", "VL_UNIT", "da venda", "V", "venda",
             editor.operator()<TFCadVenda>([](TFCadVenda& v) { v.Modo_Venda = 2; })},
            {"compra",
             "TBL_COMPRA",
             "TBL_ITENS_COMPRA",
             "CHCOMPRA",
             "VL_UNIT",
             "da compra",
             {},
             {},
             editor.operator()<TFCadCompra>({})},
            {"entrada",
             "TBL_COMPRA",
             "TBL_ITENS_COMPRA",
             "CHCOMPRA",
             "VL_UNIT",
             "da entrada / devolução",
             {},
             {},
             editor.operator()<TFCadCompra_nfe>({})},
        };
    }

    // Document `codigo` of 415,75 on condition 20, its lines 1 (51,00) and 2 (364,75).
    void cria(const Documento& d, int codigo) {
        const QString c = QString::number(codigo);
        // The three branches leave the document equally unpaid, not cancelled and on condition 20,
        // so that the cases can expect the same figures from all of them. The last branch serves
        // two documents and separates them by the wording in `documento`.
        if (d.tabela == "TBL_OS")
            exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, "
                 "VL_DESC, "
                 "PERC_DESC, DT_FATURAMENTO, TIPO_SAIDA) VALUES (" +
                 c + ", 1, 1, 20, 'N', 'N', 'V', 0, 0, '2024-05-01', 'V')");
        else if (d.tabela == "TBL_VENDA")
            exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, NUM_NF, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
                 "CHCONDPAG, CORTESIA, CANCELADA, PAG) VALUES (" +
                 c + ", 2, 'VD-" + c + "', '2024-05-01', '2024-05-01', 1, 1, 20, 'N', 'N', 'N')");
        else
            exec(QString(
                     "INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, NUM_NF, DATA, "
                     "DT_FATURAMENTO, "
                     "CHFORNECEDOR, CH_COD_VENDEDOR, CHNATUREZA_OP, CHCONDPAG, CANCELADA, PAG, TIPO_DESC) "
                     "VALUES (%1, '%2', '%3', 'NF-%1', '2024-05-01', '2024-05-01', 10, 20, 1, 20, 'N', 'N', "
                     "'V')")
                     .arg(codigo)
                     .arg(d.documento == "da compra" ? "I" : "D", d.documento == "da compra" ? "C" : "N"));
        linha(d, codigo, 1, "51");
        linha(d, codigo, 2, "364.75");
    }
    void linha(const Documento& d, int codigo, int numero, const QString& preco, bool outraEstacao = false) {
        const QString sql =
            QString("INSERT INTO %1 (CODIGO, %2, CHPRODUTO, QTD, %3) VALUES (%4, %5, 1, 1, %6)")
                .arg(d.tabelaLinhas, d.colDocumento, d.colPreco)
                .arg(codigo * 10 + numero)
                .arg(codigo)
                .arg(preco);
        // The other workstation's route leaves this program's windows out of the change, so no
        // message is expected here for it.
        outraEstacao ? otherWorkstationExec(copy.mainPath(), sql) : exec(sql);
    }
    // Deletes the way another workstation would, hence with no question and no notice in this
    // session; apagaNaJanela is the counterpart that goes through the window.
    void apagaLinha(const Documento& d, int codigo, int numero) {
        otherWorkstationExec(
            copy.mainPath(),
            QString("DELETE FROM %1 WHERE CODIGO = %2").arg(d.tabelaLinhas).arg(codigo * 10 + numero));
    }
    // Line `numero` deleted in the document's own window: the order's "Peças" window (which asks first), the
    // lines grid of the others.
    void apagaNaJanela(const Documento& d, int codigo, int numero) {
        const int linha = codigo * 10 + numero;
        TForm* f = d.abre(codigo);
        if (auto* os = qobject_cast<TFCadOS*>(f)) {
            ModalScript script;
            // The handler is queued before the click on "Peças", since that click only returns
            // once the modal window has closed.
            script.then([linha](QDialog* w) {
                auto* pecas = qobject_cast<TFCadPecaOS*>(w);
                ASSERT_NE(pecas, nullptr);
                // The window is made active first because keyboard focus is given only inside the
                // active window.
                QApplication::setActiveWindow(pecas);
                // Delete acts on the current row, so the query is moved to the wanted line first.
                ASSERT_TRUE(pecas->qryTabela.Locate("CODIGO", linha));
                pecas->Grade->setFocus();
                QTest::keyClick(pecas->Grade, Qt::Key_Delete);
                // Closes the lines window, which lets the click that opened it return. The
                // question about the deletion is answered by the prompter, where the test queued a
                // "Sim" for orders.
                QTest::keyClick(pecas, Qt::Key_Escape);
            });
            QTest::mouseClick(os->sbPecas, Qt::LeftButton);
        } else {
            auto* grade = f->findChild<ui::DbGrid*>("DBGrid1");
            ASSERT_NE(grade, nullptr);
            ASSERT_TRUE(grade->query()->Locate("CODIGO", linha));
            grade->setFocus();
            QTest::keyClick(grade, Qt::Key_Delete);
        }
        delete f;
    }
    // What the document's group received: its settled live installments.
    QString recebido(const Documento& d, int codigo) {
        // The coalesce makes a group with nothing settled read "0" rather than empty. The result
        // is compared as text with a decimal comma, for example "138,57".
        return rows(QString("select coalesce(sum(VALOR_TOTAL), 0) from TBL_MOVIMENTO where CH_MOV_PARC1 = "
                            "%1 and BAIXA = 'S' and EXCLUSAO = 'N'")
                        .arg(grupo(d, codigo)))
            .value(0);
    }
    // Every account whose kept balance differs from the sum of its settled live movements, as
    // "account: kept / recounted".
    QStringList saldosDivergentes() {
        // Recounts one account: settled live movements of type C add, the others subtract, and an
        // account without movements counts as 0.
        const QString recontado = "coalesce((select sum(iif(M.TIPO_DC = 'C', M.VALOR_TOTAL, -M.VALOR_TOTAL)) "
                                  "from TBL_MOVIMENTO M where M.CH_COD_CONTA_FIN = F.COD_CONTAS_FIN and "
                                  "M.BAIXA = 'S' and M.EXCLUSAO = 'N'), 0)";
        // "is distinct from" also reports an account whose kept balance is null, which a plain <>
        // would let through. An empty list means that every account agrees.
        return rows("select F.COD_CONTAS_FIN || ': ' || F.SALDO || ' / ' || " + recontado +
                    " from TBL_CONTAS_FIN F where F.SALDO is distinct from " + recontado + " order by 1");
    }

    // "Gera Mov." in the document's editor: the movement editor makes the installments and is closed.
    void entrega(const Documento& d, int codigo) {
        TForm* f = d.abre(codigo);
        {
            // The movement editor is closed with Escape and nothing is typed or saved in it, so
            // the installments asserted later are those it makes by itself on opening. The inner
            // block ends the script before the checks and before the document's window is deleted.
            ModalScript script;
            script.then([](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); });
            QTest::mouseClick(f->findChild<QPushButton*>("sbMovimento"), Qt::LeftButton);
        }
        EXPECT_EQ(prompter.pending(), 0);
        delete f;
    }
    // The document keeps its group in CHCOD_MOVIMENTO and each installment carries the same number
    // in CH_MOV_PARC1. Before the hand-off there is none and this gives 0, which is why the test
    // asserts a value above zero.
    int grupo(const Documento& d, int codigo) {
        return scalar(QString("select CHCOD_MOVIMENTO from %1 where CODIGO = %2").arg(d.tabela).arg(codigo))
            .toInt();
    }
    // The live installment `numero` of the document's group.
    int parcela(const Documento& d, int codigo, int numero) {
        // The filter on EXCLUSAO matters once installments have been deleted and made again, when
        // the same number can belong to a dead row and to a live one.
        return scalar(
                   QString("select COD_MOVIMENTO from TBL_MOVIMENTO where CH_MOV_PARC1 = %1 and PARCELA = %2 "
                           "and EXCLUSAO = 'N'")
                       .arg(grupo(d, codigo))
                       .arg(numero))
            .toInt();
    }
    // The document opened in its editor says `aviso` (nothing when empty), and is closed.
    void confere(const Documento& d, int codigo, const QString& aviso) {
        // Queued before the document is opened, since the notice comes up during the opening.
        if (!aviso.isEmpty()) prompter.expect(aviso);
        delete d.abre(codigo);
        EXPECT_EQ(prompter.pending(), 0) << aviso.toStdString();
        // Compares the whole text, whereas some messages in the cases are expected by a fragment
        // only.
        if (!aviso.isEmpty()) EXPECT_EQ(prompter.shown.last(), aviso);
    }

    // The movement editor opened on installment `cod` as a list opens it, worked by `trabalho`.
    void noMovimento(int cod, const std::function<void(TFCadMovimento*)>& trabalho) {
        // The handler has to be in place before r.open, which keeps control until the editor
        // closes. That also makes it sound to capture `trabalho` by reference.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            trabalho(e);
        });
        // Lets `trabalho` queue further windows on the same script through dialogoItens. It is
        // cleared on the way out because the script is a local and the pointer would outlive it.
        script_ = &script;
        EditorRequest r;
        r.key = cod;
        r.open(QStringLiteral("TFCadMovimento"), nullptr);
        script_ = nullptr;
    }
    // The next window the movement editor shows is its items dialog, worked by `trabalho`.
    void dialogoItens(const std::function<void(TFCadAuxItensMov*)>& trabalho) {
        // Works only inside the `trabalho` of noMovimento, where script_ is set. It must be called
        // before the click that opens the dialog; the work is captured by value because it runs
        // after this function has returned.
        script_->then([trabalho](QDialog* w) {
            auto* d = qobject_cast<TFCadAuxItensMov*>(w);
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            trabalho(d);
        });
    }
    // Empties the field by keystrokes before typing, so the editor receives the same events as
    // from a user and the old value is not left in front of the new one. Values are typed with a
    // decimal comma.
    static void digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // "Sim" in " Baixado ", the bank "CAIXA", "Data Venc." when given, then Ctrl+S.
    static void baixa(TFCadMovimento* e, const QString& vencimento = {}) {
        QApplication::setActiveWindow(e);
        QRadioButton* sim = e->rgBaixa->item(0);
        // Six pixels from the left edge at half height falls on the round button itself, whatever
        // the width of the widget.
        QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
        digita(e->edBanco->edLookup, "CAIXA");
        // Moving the focus away makes the bank field finish its lookup before anything is saved.
        e->edNumDoc->setFocus();
        // The date is typed as digits alone: "20/06/2024" goes in as 20062024.
        if (!vencimento.isEmpty()) digita(e->edDataVenc, QString(vencimento).remove('/'));
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    }
    // " Baixado " set back to "Não", then Ctrl+S.
    static void estorna(TFCadMovimento* e) {
        // Mirror of baixa: the second radio item, then a change of focus before saving. Bank and
        // dates are left as they were.
        QApplication::setActiveWindow(e);
        QRadioButton* nao = e->rgBaixa->item(1);
        QTest::mouseClick(nao, Qt::LeftButton, {}, QPoint(6, nao->height() / 2));
        e->edNumDoc->setFocus();
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    }
    // The installment's only item takes `valor` in the items dialog.
    void mudaItem(TFCadMovimento* e, const QString& valor) {
        // Queued first and clicked afterwards, because the click blocks while the dialog is open.
        // The change takes effect on the installment being edited, so a caller can go on to baixa
        // in the same visit.
        dialogoItens([valor](TFCadAuxItensMov* d) {
            digita(d->edValor, valor);
            QTest::keyClick(d, Qt::Key_Return);
        });
        QTest::mouseClick(e->spEditaItens, Qt::LeftButton);
    }
    // A new item of `valor` on `conta`, typed in the items dialog, which is then closed.
    void novoItem(TFCadMovimento* e, const QString& conta, const QString& valor) {
        // The account is typed by its description into the lookup field. The dialog stays open
        // after spOk, ready for another item, so Escape is needed to leave it.
        dialogoItens([conta, valor](TFCadAuxItensMov* d) {
            digita(d->edConta->edLookup, conta);
            digita(d->edValor, valor);
            QTest::mouseClick(d->spOk, Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(e->spIncluiItens, Qt::LeftButton);
    }
    // Installment `cod` settled at the counter on another workstation.
    void recebeFora(int cod) {
        // Writes the settlement by SQL, with no editor involved. The balances are still recounted
        // after such a step, so they have to follow a settlement made this way too. Account 1
        // receives the money.
        otherWorkstationExec(copy.mainPath(),
                             QString("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-06-01', "
                                     "CH_COD_CONTA_FIN = 1 WHERE COD_MOVIMENTO = %1")
                                 .arg(cod));
    }

    // Borrowed pointer to the script of the running noMovimento; null at any other time.
    ModalScript* script_ = nullptr;
};

namespace {

// A step of the workshop's week and what the document, opened after it, says ("{doc}" the document as the
// notice names it, "{mov}" its group, "{n}" its number, "{p1}".."{p3}" its installments, "{bol}" the
// slip's document); `durante`: what the step itself is told, in order ("{exclusao}": the order's lines
// window asks to confirm a deletion).
struct Passo {
    // Runs with the messages of `durante` already queued and may open and close any number of
    // windows, but must leave none open.
    std::function<void(DocumentMoneyTest&, const Documento&, int)> faz;
    // The texts are filled in just before the step runs, so "{p1}" means the installment that is
    // live at that moment.
    QStringList durante;
    // Every step in the table below leaves it empty: what was told during the step must not be
    // told again when the document is next opened.
    QString aviso;
    QString comissao;                // the salesperson's rows, "payment|base|commission"; empty: not asserted
    const char* cancelada = nullptr; // CANCELADA of the document; null: not asserted
    QString recebido;                // what the group's settled installments hold; empty: not asserted
};
// Each case gets a new document, handed off once, and its steps then run in order on it, each
// starting from what the previous one left.
struct Caso {
    const char* nome;
    bool soComBoleto; // sales and orders only: a whole-document slip and a salesperson
    // Runs when the document exists but before its hand-off; used to give it a salesperson.
    std::function<void(DocumentMoneyTest&, const Documento&, int)> antes;
    std::vector<Passo> passos;
};

} // namespace

// Eleven cases run on the four documents and four more on orders and sales only, 52 runs in all.
// The figures are the same for each document, so a failure on a single kind points at that kind's
// editor or tables.
TEST_F(DocumentMoneyTest, WhatTheDocumentTheSlipAndTheCommissionSayAfterTheHandOff) {
    using T = DocumentMoneyTest;
    // The installment is looked up when the step runs and not when the table is built: number 4,
    // for example, exists only after an earlier step has paid part of number 1.
    auto noMov = [](int numero, std::function<void(T&, TFCadMovimento*)> trabalho) {
        return [numero, trabalho](T& t, const Documento& d, int c) {
            t.noMovimento(t.parcela(d, c, numero), [&](TFCadMovimento* e) { trabalho(t, e); });
        };
    };
    // The numbers are copied into a vector because the array behind an initializer_list is gone by
    // the time the step runs.
    auto recebe = [](std::initializer_list<int> numeros) {
        return [n = std::vector<int>(numeros)](T& t, const Documento& d, int c) {
            for (int numero : n)
                t.recebeFora(t.parcela(d, c, numero));
        };
    };
    // "Cancelada" ticked in the sale's or order's editor and saved; a refused save is given up
    auto cancela = [](T&, const Documento& d, int c) {
        // Only sales and orders have the check box handled here; for another editor `caixa` stays
        // null and the assertion stops the step.
        TForm* f = d.abre(c);
        ui::DbCheckBox* caixa = nullptr;
        db::Query* tabela = nullptr;
        if (auto* os = qobject_cast<TFCadOS*>(f)) {
            caixa = os->cbCancelada;
            tabela = &os->qryTabela;
        }
        if (auto* v = qobject_cast<TFCadVenda*>(f)) {
            caixa = v->cbCancelada;
            tabela = &v->qryTabela;
        }
        ASSERT_NE(caixa, nullptr);
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        // After a refused save the table is still being edited. Cancelling discards the tick, so
        // the window can be deleted without a pending change and CANCELADA stays "N".
        if (tabela->State() != db::DataSetState::Browse) tabela->Cancel();
        delete f;
    };
    // the salesperson's row of the document, 5 % of it, in payment 77 (`estado`: "" none, "N" a draft,
    // "S" paid)
    auto vendedor = [](const char* estado) {
        // Called through `antes`, so the row exists at the hand-off. 5 % of 415,75 is 20,7875,
        // kept as 20,79. The order has separate rates for parts and services; its lines here are
        // parts, so 5 and 0 give the same commission as the sale.
        return [estado](T& t, const Documento& d, int c) {
            if (d.tabela == "TBL_VENDA")
                t.exec(
                    QString("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) "
                            "VALUES (%1, %1, 611, 5)")
                        .arg(c));
            else
                t.exec(QString("INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, "
                               "PERC_COMISSAO_SERV) VALUES (%1, %1, 611, 5, 0)")
                           .arg(c));
            // With "" the row stays outside any payment, and its first column reads empty in the
            // expected "|415,75|20,79".
            if (!*estado) return;
            t.exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (77, 611, 1)");
            t.exec(QString("UPDATE %1 SET CHCOMISSAOVEND = 77 WHERE CODIGO = %2")
                       .arg(d.tabela == "TBL_VENDA" ? "TBL_VENDEDORES_VENDA" : "TBL_VENDEDORES_OS")
                       .arg(c));
            // No WHERE is needed because 77 is the only payment: each case deletes its own at the
            // end.
            if (QString(estado) == "S")
                t.exec("UPDATE TBL_COMISSAOVEND SET PAG = 'S', DATAPAG = '2024-05-15'");
        };
    };
    // Two kinds of placeholder: %1 and %2 are filled while the table is built, the ones in braces
    // later by texto(), once the document and its group exist.
    const QString diferenca =
        "O total {doc} nº {n} passou de %1 para %2, mas o movimento {mov} foi gerado antes dessa mudança.\n";
    const QString abertas = "Como já há parcela baixada, %1 do movimento (botão \"Mov. {mov}\").";
    // Expected wherever the 51,00 line is deleted with an installment already settled. Later cases
    // reuse it unchanged after fees, discounts and partial payments, to show that none of these
    // alters the advice.
    const QString tire51 =
        diferenca.arg("415,75", "364,75") + abertas.arg("tire 51,00 das parcelas em aberto");
    auto apaga = [](int numero) {
        return [numero](T& t, const Documento& d, int c) { t.apagaNaJanela(d, c, numero); };
    };
    // The remaining %1 takes the reason, which is either one installment received or the whole
    // document paid.
    const QString bolAberto = "O boleto nº 900 (vencimento 10/06/2024, valor 415,75) continua em aberto no "
                              "banco: %1.\n" +
                              kAberto;
    const Caso casos[] = {
        {"nothing after the hand-off", false, {}, {{[](T&, const Documento&, int) {}, {}, {}}}},
        // the line added on another workstation is told there, where it was saved
        {"a line added elsewhere, the advice obeyed, a line deleted, the advice obeyed",
         false,
         {},
         {{[recebe](T& t, const Documento& d, int c) {
               // One settled installment is enough to turn the advice towards the open ones only.
               recebe({1})(t, d, c);
               t.linha(d, c, 3, "25.50", true);
           },
           {},
           {}},
          {noMov(2, [](T& t, TFCadMovimento* e) { t.mudaItem(e, "164,07"); }), {}, {}},
          {apaga(1),
           {"{exclusao}",
            diferenca.arg("441,25", "390,25") + abertas.arg("tire 51,00 das parcelas em aberto")},
           {}},
          {noMov(3, [](T& t, TFCadMovimento* e) { t.mudaItem(e, "87,61"); }),
           {},
           {},
           {},
           nullptr,
           "138,57"}}},
        {"the advice obeyed in the visit that settles the installment",
         false,
         {},
         {{[recebe, apaga](T& t, const Documento& d, int c) {
               // The receipt comes before the deletion, so that the notice raised by the deletion
               // already speaks of a settled installment.
               recebe({1})(t, d, c);
               apaga(1)(t, d, c);
           },
           {"{exclusao}", tire51},
           {},
           {},
           nullptr,
           "138,57"},
          {noMov(2,
                 [](T& t, TFCadMovimento* e) {
                     // 138,57 - 51,00 = 87,57, changed and settled in one visit. Received goes to
                     // 138,57 + 87,57 = 226,14, and the last installment of 138,61 brings it to
                     // the new total, 364,75.
                     t.mudaItem(e, "87,57");
                     baixa(e);
                 }),
           {},
           {},
           {},
           nullptr,
           "226,14"},
          {noMov(3, [](T&, TFCadMovimento* e) { baixa(e); }), {}, {}, {}, nullptr, "364,75"}}},
        {"a late fee saved before the customer pays",
         false,
         {},
         {{noMov(1,
                 [](T& t, TFCadMovimento* e) {
                     // The interest account must match the side of the installment, received for
                     // type C and paid otherwise. The 5,00 makes it 143,57, but it is no part of
                     // the document's total: the deletion that follows still reports 415,75 to
                     // 364,75.
                     t.novoItem(e,
                                e->qryTabela.FieldByName("TIPO_DC").AsString() == "C" ? "JUROS RECEBIDOS"
                                                                                      : "JUROS PAGOS",
                                "5");
                 }),
           {},
           {},
           {},
           nullptr,
           "0"},
          {noMov(1, [](T&, TFCadMovimento* e) { baixa(e); }), {}, {}, {}, nullptr, "143,57"},
          {apaga(1), {"{exclusao}", tire51}, {}, {}, nullptr, "143,57"}}},
        {"a discount given, the settlement reversed and the value put back",
         false,
         {},
         {{noMov(1,
                 [](T& t, TFCadMovimento* e) {
                     // A discount of 8,57 on 138,57. After the reversal nothing counts as
                     // received, and putting the value back has to leave no trace of the discount:
                     // the later advice is again for the full 51,00.
                     t.mudaItem(e, "130");
                     baixa(e);
                 }),
           {},
           {},
           {},
           nullptr,
           "130"},
          {noMov(1, [](T&, TFCadMovimento* e) { estorna(e); }), {}, {}, {}, nullptr, "0"},
          {noMov(1, [](T& t, TFCadMovimento* e) { t.mudaItem(e, "138,57"); }), {}, {}, {}, nullptr, "0"},
          {[recebe, apaga](T& t, const Documento& d, int c) {
               // Installment 2 is settled here, number 1 being open again after the reversal.
               recebe({2})(t, d, c);
               apaga(1)(t, d, c);
           },
           {"{exclusao}", tire51},
           {},
           {},
           nullptr,
           "138,57"}}},
        {"the advice obeyed on another workstation while the installment is on screen here",
         false,
         {},
         {{[recebe, apaga](T& t, const Documento& d, int c) {
               // Same start as two cases above; what differs is who changes installment 2 and
               // when.
               recebe({1})(t, d, c);
               apaga(1)(t, d, c);
           },
           {"{exclusao}", tire51},
           {},
           {},
           nullptr,
           "138,57"},
          {[](T& t, const Documento& d, int c) {
               const int p2 = t.parcela(d, c, 2);
               t.noMovimento(p2, [&](TFCadMovimento* e) {
                   // The item drops to 87,57 while the editor still shows what it loaded, 138,57.
                   // The settlement must hold the new value: 138,57 + 87,57 = 226,14, where the
                   // stale one would give 277,14.
                   otherWorkstationExec(
                       t.copy.mainPath(),
                       QString("UPDATE TBL_ITENS_MOV SET VALOR = 87.57 WHERE CH_COD_MOVIMENTO = %1").arg(p2));
                   baixa(e);
               });
           },
           {},
           {},
           {},
           nullptr,
           "226,14"}}},
        {"two partial settlements, then a line deleted",
         false,
         {},
         {{noMov(1,
                 [](T&, TFCadMovimento* e) {
                     // Paying 100,00 of 138,57 leaves 38,57, which goes to a new installment,
                     // number 4 after the existing three.
                     digita(e->edValorPago, "100");
                     baixa(e, "20/06/2024");
                 }),
           {"foi gerada com a diferença."},
           {},
           {},
           nullptr,
           "100"},
          {noMov(4,
                 [](T&, TFCadMovimento* e) {
                     // 20,00 of the 38,57 leaves 18,57 for installment 5. Once that is paid, the
                     // three receipts add up to the original 138,57, so the split changes nothing
                     // in the advice that follows.
                     digita(e->edValorPago, "20");
                     baixa(e, "30/06/2024");
                 }),
           {"foi gerada com a diferença."},
           {},
           {},
           nullptr,
           "120"},
          {noMov(5, [](T&, TFCadMovimento* e) { baixa(e); }), {}, {}, {}, nullptr, "138,57"},
          {apaga(1), {"{exclusao}", tire51}, {}, {}, nullptr, "138,57"}}},
        // what a database updated from an older level holds: installment 1 received with 5,00 of interest
        // before what a settlement added was kept anywhere
        {"installment 1 received with interest before the update",
         false,
         {},
         {{[](T& t, const Documento& d, int c) {
               const int p1 = t.parcela(d, c, 1);
               // The item is written straight into the table, under a code starting from 9000 to
               // keep clear of the generated ones. VALOR_TOTAL is not touched here, yet 143,57 is
               // expected as received, so the total has to follow its items.
               t.exec(
                   QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                           "VALUES (%1, 5, %2, %3)")
                       .arg(9000 + p1)
                       .arg(d.tabela == "TBL_COMPRA" ? 33 : 31)
                       .arg(p1));
               // Settled after the interest was added, as the case needs an installment already
               // worth 143,57 when it is received.
               t.recebeFora(p1);
           },
           {},
           {},
           {},
           nullptr,
           "143,57"},
          {apaga(1), {"{exclusao}", tire51}, {}, {}, nullptr, "143,57"}}},
        {"a late fee and a discount given at the counter",
         false,
         {},
         {{noMov(1,
                 [](T& t, TFCadMovimento* e) {
                     t.novoItem(e,
                                e->qryTabela.FieldByName("TIPO_DC").AsString() == "C" ? "JUROS RECEBIDOS"
                                                                                      : "JUROS PAGOS",
                                "5");
                     // The amount to pay must follow the new item at once, 138,57 + 5,00, before
                     // anything is saved.
                     EXPECT_EQ(e->edValorPago->text(), "143,57");
                     baixa(e);
                 }),
           {},
           {}},
          {noMov(2,
                 [](T& t, TFCadMovimento* e) {
                     // Less is received than was due, but the document's own total did not move,
                     // so no notice is expected on any later opening.
                     t.mudaItem(e, "130");
                     baixa(e);
                 }),
           {},
           {}},
          {recebe({3}), {}, {}}}},
        {"the installments deleted and provided three times",
         false,
         {},
         {{noMov(1,
                 [](T& t, TFCadMovimento* e) {
                     // The question comes up inside the click, so the answer is queued first.
                     t.prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim");
                     QTest::mouseClick(e->spExcluiParcelas, Qt::LeftButton);
                     // The generating fields are on another tab, which has to be the current one
                     // to take focus and keys. With the total unchanged, installments made again
                     // must not raise the notice.
                     e->pcPrincipal->setCurrentWidget(e->tsGerar);
                     digita(e->edQtdParc, "3");
                     QTest::mouseClick(e->spVisualizar1, Qt::LeftButton);
                 }),
           {},
           {}}}},
        {"100,00 of the first installment paid at the counter, then the rest",
         false,
         {},
         {{noMov(1,
                 [](T&, TFCadMovimento* e) {
                     // 100,00 now and 38,57 through installment 4, then numbers 2 and 3: the
                     // document ends up fully received, and it must stay silent at each opening on
                     // the way.
                     digita(e->edValorPago, "100");
                     baixa(e, "20/06/2024");
                 }),
           {"foi gerada com a diferença."},
           {}},
          {noMov(4, [](T&, TFCadMovimento* e) { baixa(e); }), {}, {}},
          {noMov(2, [](T&, TFCadMovimento* e) { baixa(e); }), {}, {}},
          {noMov(3, [](T&, TFCadMovimento* e) { baixa(e); }), {}, {}}}},
        {"the slip of the whole document while it is paid at the counter",
         true,
         {},
         {{noMov(1,
                 [](T&, TFCadMovimento* e) {
                     // The slip covers all 415,75, so receiving any part of it elsewhere calls for
                     // a warning. Two messages come in this order: the new installment first, then
                     // the slip. The receipts of 2 and 3 on another workstation say nothing here,
                     // and installment 4 completes the payment, which changes the reason to paid.
                     digita(e->edValorPago, "100");
                     baixa(e, "20/06/2024");
                 }),
           {"foi gerada com a diferença.",
            bolAberto.arg("a parcela 1 (Cód. Movimento {p1}) da {bol} foi baixada")},
           {}},
          {recebe({2, 3}), {}, {}},
          {noMov(4, [](T&, TFCadMovimento* e) { baixa(e); }), {bolAberto.arg("a {bol} foi paga")}, {}}}},
        {"cancelled, its salesperson's commission not in a payment",
         true,
         vendedor(""),
         {{cancela,
           {"O boleto nº 900 (vencimento 10/06/2024, valor 415,75) foi cancelado: a {bol} foi cancelada.\n" +
            kCancelado},
           {},
           "|415,75|20,79",
           "S"}}},
        {"cancelled, its salesperson's commission in a payment not yet handed on",
         true,
         vendedor("N"),
         {{cancela,
           {"{Bol} tem comissão de vendedor no pagamento de vendedor nº 77 e não pode ser cancelada! "
            "Retire-a "
            "desse pagamento (\"Remover Registro\") para liberá-la."},
           {},
           "77|415,75|20,79",
           "N"},
          // part of it given back on another workstation, which told it: the row in the draft follows, and so
          // does the payment's total
          {[](T& t, const Documento& d, int c) { t.apagaLinha(d, c, 1); }, {}, {}, "77|364,75|18,24", "N"}}},
        {"cancelled, its salesperson's commission paid",
         true,
         vendedor("S"),
         {{cancela,
           {"O boleto nº 900 (vencimento 10/06/2024, valor 415,75) foi cancelado: a {bol} foi cancelada.\n" +
                kCancelado,
            "{Bol} foi cancelada, mas o pagamento de vendedor nº 77, que já foi pago, tem 20,79 de "
            "comissão "
            "sobre ela: desconte esse valor num próximo pagamento do vendedor."},
           {},
           "77|415,75|20,79",
           "S"}}},
    };

    // Keeps growing across documents and cases, from 41 to 92. Documents and movements are not
    // deleted between cases, and two of the kinds share a table, so a restarted number would
    // collide.
    int codigo = 40;
    for (const Documento& d : documentos())
        for (const Caso& caso : casos) {
            if (caso.soComBoleto && d.boleto.isEmpty()) continue;
            SCOPED_TRACE(std::string(d.nome) + ": " + caso.nome);
            ++codigo;
            cria(d, codigo);
            // Slip 900 is in place before the hand-off, for the document's full value and still
            // open at the bank.
            if (caso.soComBoleto)
                exec(QString(
                         "INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                         "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, BAIXADO, ORIGEM_GERAL, CH_ORIGEM) "
                         "VALUES (900, 1, 1, '2024-05-01', '2024-06-10', 415.75, 2, 1, 1, '900', 'N', '%1', "
                         "%2)")
                         .arg(d.boleto)
                         .arg(codigo));
            if (caso.antes) caso.antes(*this, d, codigo);
            entrega(d, codigo);
            const int mov = grupo(d, codigo);
            ASSERT_GT(mov, 0);
            // Deleted rows are not filtered out, so this also proves that the hand-off left
            // exactly three.
            ASSERT_EQ(rows(QString("select PARCELA, VALOR_TOTAL from TBL_MOVIMENTO where CH_MOV_PARC1 = %1 "
                                   "order by PARCELA")
                               .arg(mov)),
                      (QStringList{"1|138,57", "2|138,57", "3|138,61"}));
            // Baseline: straight after the hand-off the document opens without a notice, so
            // whatever is said later comes from a step.
            confere(d, codigo, {});
            // Fills the braces for the current document. The installments are read from the
            // database on each call, so the result depends on when it is called. "{bol}" and
            // "{Bol}" differ only in case: document 56 gives "venda nº 56" inside a sentence and
            // "A venda nº 56" at the start of one.
            auto texto = [&](QString s) {
                s.replace("{doc}", d.documento).replace("{mov}", QString::number(mov));
                s.replace("{n}", QString::number(codigo));
                s.replace("{bol}", d.nomeBoleto + " nº " + QString::number(codigo));
                s.replace("{Bol}", (d.nomeBoleto == "venda" ? "A venda" : "A O.S.") + QString(" nº ") +
                                       QString::number(codigo));
                for (int n = 1; n <= 4; ++n)
                    s.replace(QString("{p%1}").arg(n), QString::number(parcela(d, codigo, n)));
                return s;
            };
            int passo = 0;
            for (const Passo& p : caso.passos) {
                SCOPED_TRACE("step " + std::to_string(++passo));
                // The whole queue is built before the step runs, in the order the messages should
                // appear. "{exclusao}" turns into a question for orders only, since the lines grid
                // of the other documents deletes without asking.
                for (const QString& dito : p.durante)
                    if (dito != "{exclusao}")
                        prompter.expect(texto(dito));
                    else if (d.tabela == "TBL_OS")
                        prompter.expect("Confirma a exclusão?", "Sim");
                p.faz(*this, d, codigo);
                // Checked before the document is reopened, so that a message the step failed to
                // show is not confused with what the opening says.
                EXPECT_EQ(prompter.pending(), 0);
                confere(d, codigo, texto(p.aviso));
                if (!p.comissao.isEmpty())
                    EXPECT_EQ(rows(d.tabela == "TBL_VENDA"
                                       ? QString("select CHCOMISSAOVEND, VL_TOTAL, VL_COMISSAO from "
                                                 "TBL_VENDEDORES_VENDA where CHVENDA = %1")
                                             .arg(codigo)
                                       : QString("select CHCOMISSAOVEND, VLTOTAL_PROD, VL_COMISSAO from "
                                                 "TBL_VENDEDORES_OS where CHOS = %1")
                                             .arg(codigo)),
                              QStringList{p.comissao});
                // A row inside payment 77 must also be reflected in the payment's own total.
                // section('|', 2) takes the commission out of the expected row: "77|364,75|18,24"
                // gives "18,24", which is 5 % of 364,75 rounded.
                if (p.comissao.startsWith("77|"))
                    EXPECT_EQ(rows("select VL_COMISSAO from TBL_COMISSAOVEND where CODIGO = 77"),
                              QStringList{p.comissao.section('|', 2)});
                if (!p.recebido.isEmpty()) EXPECT_EQ(recebido(d, codigo), p.recebido);
                // Run after every step of every case, so a balance that drifts is caught at the
                // step that caused it.
                EXPECT_EQ(saldosDivergentes(), QStringList{});
                if (p.cancelada)
                    EXPECT_EQ(
                        scalar(
                            QString("select CANCELADA from %1 where CODIGO = %2").arg(d.tabela).arg(codigo))
                            .toString(),
                        QString(p.cancelada));
            }
            // the next case starts clean
            exec("DELETE FROM TBL_BOLETO");
            // Payment 77 and slip 900 have fixed numbers and are inserted again by later cases, so
            // they must go. The rows let go of the payment and are deleted before the payment
            // itself.
            for (const char* linhas : {"TBL_VENDEDORES_VENDA", "TBL_VENDEDORES_OS"}) {
                exec(QString("UPDATE %1 SET CHCOMISSAOVEND = NULL").arg(linhas));
                exec(QString("DELETE FROM %1").arg(linhas));
            }
            exec("DELETE FROM TBL_COMISSAOVEND");
        }
}
