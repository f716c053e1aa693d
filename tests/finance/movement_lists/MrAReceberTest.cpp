#include "CadCompraU.h"
#include "CadOSU.h"
#include "CadVendaU.h"
#include "DbGrid.h"
#include "FinanceFixture.h"
#include "LtCompraU.h"
#include "LtDocumentosAReceberU.h"
#include "LtOSU.h"
#include "LtVendaU.h"
#include "ModalScript.h"
#include "SaleDeletion.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QToolButton>
#include <functional>

namespace {

const QString kMrExcluir = "Tem certeza que deseja excluir?";

// The three unpaid document lists, registered as the program registers them, over a customer, a
// salesperson, a vehicle and the documents' own editors.
class MrAReceberTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        for (int screen : {TFLtOSAReceber::Spec().screen, TFLtVENDAAReceber::Spec().screen,
                           TFLtCompraAReceber::Spec().screen})
            setRights(screen, "X", "X", "X", "X");
        FormRegistry::add<TFCadOS>();
        FormRegistry::add<TFCadVenda>();
        FormRegistry::add<TFCadCompra>();
        for (const char* editor : {"TFCadOS", "TFCadVenda", "TFCadCompra"})
            setRights(FormRegistry::screenOf(editor), "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
             "'MARIA SOUZA', 'MARIA', 1, 'F')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (2, "
             "'CARLOS VENDEDOR', 'CARLOS', 1, 'F')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC-1234', "
             "1, 'FIAT', 'UNO')");
        Pesquisa_Campo_Vazio = false;
    }
    // A service order of customer 1: PAG, CORTESIA (SQL literal), CANCELADA.
    void ordem(int codigo, const QString& pag, const QString& cortesia, const QString& cancelada = "N") {
        exec(QString("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CORTESIA, CANCELADA, "
                     "TIPO_DESC, VL_DESC, PERC_DESC, DATAIN) VALUES (%1, 1, 1, 1, '%2', %3, '%4', 'V', 0, 0, "
                     "'2024-05-0%5')")
                 .arg(codigo)
                 .arg(pag, cortesia, cancelada)
                 .arg(codigo % 10));
    }
    // A sale of customer 1: TIPO, PAG, CORTESIA (SQL literal), salesperson (SQL literal), date.
    void venda(int codigo, int tipo, const QString& pag, const QString& cortesia, const QString& vendedor,
               const QString& data) {
        exec(QString(
                 "INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, CORTESIA, CH_COD_VENDEDOR, DATA, DT_FATURAMENTO, "
                 "CHCLIENTE, CHUSUARIO, CHCONDPAG, NUM_NF, OBS) VALUES (%1, %2, '%3', %4, %5, '%6', '%6', 1, "
                 "1, 1, 'NF-%1', 'ENTREGAR ''SEXTA''')")
                 .arg(codigo)
                 .arg(tipo)
                 .arg(pag, cortesia, vendedor, data));
    }
    // A purchase ("C") or goods entry ("N") from supplier 1.
    void compra(int codigo, const QString& pag, const QString& tipo) {
        exec(QString("INSERT INTO TBL_COMPRA (CODIGO, PAG, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG, "
                     "NUM_NF, DATA, DT_FATURAMENTO) VALUES (%1, '%2', '%3', 1, 1, 'CP-%1', '2024-05-10', "
                     "'2024-05-11')")
                 .arg(codigo)
                 .arg(pag, tipo));
    }
    static QList<int> codigos(TFLtModelo* l) {
        QList<int> out;
        db::Query& q = l->qryPrincipal;
        for (int r = 0; r < q.RecordCount(); ++r)
            out << q.valueAt(r, q.FieldByName("CODIGO").Index()).toInt();
        return out;
    }
    // The titles of the columns the grid shows.
    static QStringList titulos(TFLtModelo* l) {
        QStringList out;
        QAbstractItemModel* m = l->Grid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!l->Grid1->isColumnHidden(c)) out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The text the grid shows in a row under a column title.
    static QString celula(TFLtModelo* l, int linha, const QString& titulo) {
        QAbstractItemModel* m = l->Grid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == titulo)
                return m->index(linha, c).data().toString();
        ADD_FAILURE() << "no column " << titulo.toStdString();
        return {};
    }
    static void poe(TFLtModelo* l, int codigo) { ASSERT_TRUE(l->qryPrincipal.Locate("CODIGO", codigo)); }
    static void exclui(TFLtModelo* l) { QTest::mouseClick(l->spExcluir, Qt::LeftButton); }
};

} // namespace

// Unpaid orders that are not courtesy, whatever their state, newest first; a courtesy order never, paid or
// not; a group "F" does not see the values but keeps their sums.
TEST_F(MrAReceberTest, OrdersToReceiveLeaveOutCourtesyAndPaidOrders) {
    ordem(1, "N", "NULL");
    ordem(2, "N", "'S'");
    ordem(3, "S", "NULL");
    ordem(4, "N", "''");
    ordem(5, "N", "'N'", "S");
    ordem(6, "S", "'S'");
    auto* l = openList<TFLtOSAReceber>();
    EXPECT_EQ(l->windowTitle(), "O.S. À Receber");
    EXPECT_EQ(codigos(l), (QList<int>{5, 4, 1}));
    EXPECT_EQ(titulos(l), (QStringList{"Cód. O.S.", "Data Ent.", "Data Saída", "Placa", "Modelo",
                                       "Nome Cliente", "Vl. Total Prod.", "Vl. Total Serv.", "Total O.S"}));
    EXPECT_EQ(celula(l, 0, "Placa"), "ABC-1234");
    EXPECT_EQ(celula(l, 0, "Total O.S"), "0,00");
    EXPECT_FALSE(l->spIncluir->isVisible());
    const QStringList somas = l->Campos_Soma;
    EXPECT_EQ(somas, (QStringList{"VLTOTAL_PROD", "VLTOTAL_SERV", "VLTOTAL"}));
    delete l;

    loginAs(1, 1, "F", "FUNCIONARIO");
    l = openList<TFLtOSAReceber>();
    EXPECT_EQ(titulos(l),
              (QStringList{"Cód. O.S.", "Data Ent.", "Data Saída", "Placa", "Modelo", "Nome Cliente"}));
    EXPECT_EQ(l->Campos_Soma, somas);
    l->close();
}

// Unpaid consolidated sales, by date newest first, with or without a salesperson (then "Vendedor" is
// empty): a quote, a courtesy sale and a paid one are not listed.
TEST_F(MrAReceberTest, SalesToReceiveLeaveOutQuotesAndKeepThoseWithoutSalesperson) {
    venda(11, 2, "N", "NULL", "2", "2024-05-02");
    venda(12, 2, "N", "''", "2", "2024-05-09");
    venda(13, 1, "N", "NULL", "2", "2024-05-03");
    venda(14, 2, "N", "NULL", "NULL", "2024-05-04");
    venda(15, 2, "N", "'S'", "2", "2024-05-05");
    venda(16, 2, "S", "NULL", "2", "2024-05-06");
    auto* l = openList<TFLtVENDAAReceber>();
    EXPECT_EQ(l->windowTitle(), "Venda À Receber");
    EXPECT_EQ(codigos(l), (QList<int>{12, 14, 11}));
    EXPECT_EQ(l->lbRegistros->text(), "Registros 3");
    EXPECT_EQ(titulos(l), (QStringList{"Código", "Num. Doc.", "Cliente", "Dt. Cadastro", "Dt. Faturamento",
                                       "Total Venda", "Vendedor", "Observações"}));
    EXPECT_EQ(celula(l, 0, "Cliente"), "MARIA");
    EXPECT_EQ(celula(l, 0, "Vendedor"), "CARLOS");
    EXPECT_EQ(celula(l, 0, "Observações"), "ENTREGAR 'SEXTA'");
    EXPECT_EQ(celula(l, 1, "Cliente"), "MARIA");
    EXPECT_EQ(celula(l, 1, "Vendedor"), "");

    // settled meanwhile: gone at the next reading
    exec("UPDATE TBL_VENDA SET PAG = 'S' WHERE CODIGO = 12");
    QTest::mouseClick(l->sbExecutar, Qt::LeftButton);
    EXPECT_EQ(codigos(l), (QList<int>{14, 11}));
    l->close();
}

// Purchases to pay: unpaid purchases only, goods entries never.
TEST_F(MrAReceberTest, PurchasesToPayLeaveOutGoodsEntries) {
    compra(21, "N", "C");
    compra(22, "N", "N");
    compra(23, "S", "C");
    compra(24, "N", "C");
    auto* l = openList<TFLtCompraAReceber>();
    EXPECT_EQ(l->windowTitle(), "Compras À Pagar");
    EXPECT_EQ(codigos(l), (QList<int>{24, 21}));
    EXPECT_EQ(titulos(l), (QStringList{"Código", "Num. NF.", "Dt. Cadastro", "Dt. Faturamento", "Fornecedor",
                                       "Total Compra"}));
    EXPECT_EQ(celula(l, 0, "Fornecedor"), "MARIA");
    l->close();
}

// "Editar" (Enter) opens each document in its own editor on the row.
TEST_F(MrAReceberTest, EditOpensTheDocumentInItsOwnEditor) {
    ordem(31, "N", "NULL");
    venda(32, 2, "N", "NULL", "2", "2024-05-02");
    compra(33, "N", "C");
    auto abre = [this](TFLtModelo* l, const char* classe) {
        int aberto = 0;
        QString nome;
        {
            ModalScript script;
            script.then([&](QDialog* w) {
                nome = w->metaObject()->className();
                if (auto* e = qobject_cast<TFCadModelo*>(w))
                    aberto = e->qryTabela.FieldByName("CODIGO").AsInteger();
                w->close();
            });
            QTest::keyClick(l->Grid1, Qt::Key_Return);
        }
        EXPECT_EQ(nome, classe);
        l->close();
        return aberto;
    };
    EXPECT_EQ(abre(openList<TFLtOSAReceber>(), "TFCadOS"), 31);
    EXPECT_EQ(abre(openList<TFLtVENDAAReceber>(), "TFCadVenda"), 32);
    EXPECT_EQ(abre(openList<TFLtCompraAReceber>(), "TFCadCompra"), 33);
}

// "Excluir": only a group "A"; a document with a movement group or an NF-e is refused and stays; the
// others go through their own deletion after the question.
TEST_F(MrAReceberTest, DeletionOnlyForGroupAAndNeverOfADocumentWithMovementOrNote) {
    ordem(41, "N", "NULL");
    ordem(42, "N", "NULL");
    ordem(43, "N", "NULL");
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 900 WHERE CODIGO = 42");
    exec("UPDATE TBL_OS SET CHNF_2 = 901 WHERE CODIGO = 43");
    loginAs(1, 1, "U", "USUARIO");
    auto* l = openList<TFLtOSAReceber>();
    prompter.expect(Msg_Sem_Acesso_Opcao);
    exclui(l);
    EXPECT_EQ(prompter.pending(), 0);
    delete l;

    loginAs(1, 1, "A", "ADMINISTRADOR");
    l = openList<TFLtOSAReceber>();
    for (int codigo : {42, 43}) {
        poe(l, codigo);
        prompter.expect(TFLtDocumentoAReceber::kComMovimentoOuNFe);
        exclui(l);
    }
    poe(l, 41);
    prompter.expect(kMrExcluir, "Não");
    exclui(l);
    EXPECT_EQ(codigos(l), (QList<int>{43, 42, 41}));
    prompter.expect(kMrExcluir, "Sim");
    exclui(l);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(codigos(l), (QList<int>{43, 42}));
    EXPECT_EQ(count("TBL_OS", "CODIGO = 41"), 0);
    l->close();

    venda(51, 2, "N", "NULL", "2", "2024-05-02");
    venda(52, 2, "N", "NULL", "2", "2024-05-03");
    exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 902 WHERE CODIGO = 52");
    auto* v = openList<TFLtVENDAAReceber>();
    poe(v, 52);
    prompter.expect(TFLtDocumentoAReceber::kComMovimentoOuNFe);
    exclui(v);
    poe(v, 51);
    prompter.expect(kMrExcluir, "Sim");
    exclui(v);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(codigos(v), QList<int>{52});
    v->close();

    compra(61, "N", "C");
    compra(62, "N", "C");
    exec("UPDATE TBL_COMPRA SET CHNF_2 = 903 WHERE CODIGO = 62");
    auto* c = openList<TFLtCompraAReceber>();
    poe(c, 62);
    prompter.expect(TFLtDocumentoAReceber::kComMovimentoOuNFe);
    exclui(c);
    poe(c, 61);
    prompter.expect(kMrExcluir, "Sim");
    exclui(c);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(codigos(c), QList<int>{62});
    c->close();
}

// Without the delete right on its screen, even a group "A" deletes nothing from the three lists: the
// Delete key is refused as the button is, before any question.
TEST_F(MrAReceberTest, NoListDeletesWithoutTheDeleteRight) {
    ordem(81, "N", "NULL");
    venda(82, 2, "N", "NULL", "NULL", "2024-05-02");
    compra(83, "N", "C");
    const struct {
        const char* lista;
        std::function<TFLtModelo*()> abre;
        int tela;
        int codigo;
    } kListas[] = {
        {"O.S.", [this] { return openList<TFLtOSAReceber>(); }, TFLtOSAReceber::Spec().screen, 81},
        {"vendas", [this] { return openList<TFLtVENDAAReceber>(); }, TFLtVENDAAReceber::Spec().screen, 82},
        {"compras", [this] { return openList<TFLtCompraAReceber>(); }, TFLtCompraAReceber::Spec().screen,
         83}};
    for (const auto& c : kListas) {
        SCOPED_TRACE(c.lista);
        setRights(c.tela, "X", "", "X", "");
        TFLtModelo* l = c.abre();
        poe(l, c.codigo);
        EXPECT_FALSE(l->spExcluir->isEnabled());
        prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
        QTest::keyClick(l->Grid1, Qt::Key_Delete);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(codigos(l), QList<int>{c.codigo});
        l->close();
    }
    EXPECT_EQ(count("TBL_OS", "CODIGO = 81") + count("TBL_VENDA", "CODIGO = 82") +
                  count("TBL_COMPRA", "CODIGO = 83"),
              3);
}

// A document deleted on another workstation meanwhile: the list is read again, nothing else asked.
TEST_F(MrAReceberTest, ADocumentGoneMeanwhileIsNotDeletedTwice) {
    ordem(71, "N", "NULL");
    ordem(72, "N", "NULL");
    auto* l = openList<TFLtOSAReceber>();
    poe(l, 72);
    exec("DELETE FROM TBL_OS WHERE CODIGO = 72");
    exclui(l);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(codigos(l), QList<int>{71});
    l->close();
}

// The order, sale and purchase lists' buttons open the unpaid lists once they are registered.
TEST_F(MrAReceberTest, TheDocumentListsOpenTheirUnpaidLists) {
    FormRegistry::add<TFLtOS>();
    FormRegistry::add<TFLtVenda>();
    FormRegistry::add<TFLtCompra>();
    for (const char* lista : {"TFLtOS", "TFLtVenda", "TFLtCompra"})
        setRights(FormRegistry::screenOf(lista), "X", "X", "X", "X");
    auto abre = [](TFLtModelo* origem, const char* botao, const char* classe) {
        auto* b = origem->findChild<QToolButton*>(botao);
        ASSERT_NE(b, nullptr) << botao;
        ASSERT_TRUE(b->isEnabled()) << botao;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        TForm* aberto = FormRegistry::findLive(classe);
        ASSERT_NE(aberto, nullptr) << classe;
        EXPECT_TRUE(aberto->isVisible());
        aberto->close();
        origem->close();
    };
    abre(openList<TFLtOS>(), "SpOsareceber", "TFLtOSAReceber");
    abre(openList<TFLtVenda>(), "sbVendasReceber", "TFLtVENDAAReceber");
    abre(openList<TFLtCompra>(), "SpOsareceber", "TFLtCompraAReceber");
}
