#include "BorderoSessao.h"
#include "BorderoTituloTeste.h"
#include "CadBorderoItensU.h"
#include "CadBorderoU.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "DbMemo.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Stands in for the title editor of the finance windows: takes the opener's fields, runs the test's
// action (the user's typing there) and closes handing back its key.
class FtChequeFalso : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)
    Q_PROPERTY(int Origem MEMBER Origem)
    Q_PROPERTY(int Cod_Contato MEMBER Cod_Contato)
    Q_PROPERTY(QString Tipo MEMBER Tipo)
    Q_PROPERTY(QString Carteira MEMBER Carteira)
public:
    bool Inclusao = false;
    QVariant Cod_Registro;
    QVariant Chave_Salva = 0;
    int Origem = -1;
    int Cod_Contato = -1;
    QString Tipo, Carteira;

    static inline std::function<void(FtChequeFalso&)> acao;
    static inline QStringList vistos; // the opener's fields, one line per opening

protected:
    void FormShow() override {
        vistos << QString("%1|%2|%3|%4|%5|%6")
                      .arg(Inclusao ? "I" : "E", Cod_Registro.toString())
                      .arg(Origem)
                      .arg(Tipo, Carteira)
                      .arg(Cod_Contato);
        if (acao) acao(*this);
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    }
};

} // namespace

// The borderô editor's side of a title's editing: its session on one transaction, a post of a title
// committed and the titles re-read at once, the title editor opened through the registry as it does.
class FtCadBorderoItensTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        setRights(279, "X", "X", "X", "X");
        setRights(278, "X", "X", "X", "X"); // the open invoices a repurchase or an extension bills
        FormRegistry::add<TFCadBorderoItens>();
        FormRegistry::add("TFCadCheque", 99, [] { return static_cast<TForm*>(new FtChequeFalso()); });
        FtChequeFalso::acao = nullptr;
        FtChequeFalso::vistos.clear();
        // Duplicatas of the contract's client, due on Friday 2026-03-20, of 100,00; a holiday on the Monday.
        cheque(10);
        cheque(11);
        exec("INSERT INTO TBL_FERIADO_DATA (CODIGO, DATA, DESCRICAO) VALUES (1, '2026-03-23', 'FERIADO')");
        abreSessaoBordero1(transacao, bordero, sessao);
        QObject::connect(sessao.get(), &BorderoSessao::tituloGravado, [this](int codigo) {
            ++gravacoes;
            sessao->Commit();
            bordero->Close();
            bordero->Open();
            sessao->Abre_Titulos();
            sessao->Seleciona_Titulo(codigo);
        });
    }
    void TearDown() override {
        for (QPointer<TForm>& f : janelas)
            delete f.data();
        sessao.reset();
        bordero.reset();
        if (transacao->InTransaction()) transacao->Rollback();
        transacao.reset();
        FtChequeFalso::acao = nullptr;
        FaFactoringTest::TearDown();
    }

    // As "Incluir" (a new title appended) or "Editar" (the current title in edit) open the editor.
    TFCadBorderoItens* abre(bool novo) {
        if (novo)
            sessao->Novo_Titulo();
        else
            sessao->qryTitulos.Edit();
        sessao->Abre_Cheque();
        TForm* f = criaEditorTitulo(*sessao, novo);
        janelas << f;
        if (auto* t = qobject_cast<TFCadBorderoItens*>(f)) EXPECT_FALSE(t->Refused());
        return mostraEditorTitulo(f);
    }
    // A stored title of borderô 1 for the cheque, not computed yet.
    void tituloGravado(int codigo, int cheque) {
        exec(QString(
                 "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
                 "DT_VENC_ORI, DT_BASE, QTD_DIAS_FLT, TIPO_JUROS, TX_COMPRA_MES, TX_IOF, TX_IOF_ADIC, "
                 "TX_ADVALOREM, VL_ORIGINAL, VL_DESPESAS, STATUS_CALC) VALUES (%1, 1, %2, 'D', '2026-03-20', "
                 "'2026-03-20', '2026-02-02', 2, 'C', 3, 0.0041, 0.38, 1, 100, 0, 'A')")
                 .arg(codigo)
                 .arg(cheque));
        sessao->Commit();
        sessao->Abre_Titulos();
        sessao->Seleciona_Titulo(codigo);
    }
    static void escolhe(TFCadBorderoItens* f, const char* numero) {
        input::retype(f->edContrato->edLookup, numero);
        QTest::keyClick(f->edContrato->edLookup, Qt::Key_Tab);
    }
    static void clica(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    QString linha(int codigo) {
        return rows(QString("SELECT DT_PREVBAIXA, QTD_DIAS, QTD_DIAS_TOTAL, CAST(TX_COMPRA_TOTAL AS "
                            "NUMERIC(18,4)), "
                            "STATUS_CALC, DT_VENCIMENTO, DT_VENC_ORI, VL_ORIGINAL FROM TBL_BORDERO_ITENS "
                            "WHERE CODIGO = %1")
                        .arg(codigo))
            .value(0);
    }

    std::unique_ptr<db::Transaction> transacao;
    std::unique_ptr<db::Query> bordero;
    std::unique_ptr<BorderoSessao> sessao;
    QList<QPointer<TForm>> janelas;
    int gravacoes = 0;
};

TEST_F(FtCadBorderoItensTest, ANewTitleTakesItsChequeAndIsComputedAndTheBorderoKeepsItsMoney) {
    TFCadBorderoItens* f = abre(true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Itens Bordero (Títulos)"));
    // Borderô of duplicatas.
    EXPECT_EQ(f->lbTitulo->text(), QString::fromUtf8("Título (Duplicata)"));
    EXPECT_EQ(f->lbEmitente->text(), "Sacado");
    EXPECT_TRUE(f->edContrato->edLookup->isEnabled());
    EXPECT_TRUE(f->edContrato->edLookup->hasFocus());
    EXPECT_FALSE(f->sp_recompra->isVisible());
    EXPECT_TRUE(f->sp_ar->isVisible());
    EXPECT_FALSE(f->sp_ar->isEnabled());
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 700);

    escolhe(f, "10");
    db::Query& t = sessao->qryTitulos;
    EXPECT_EQ(t.FieldByName("CHCHEQUE").AsInteger(), 10);
    EXPECT_EQ(t.FieldByName("DT_VENCIMENTO").AsDate(), QDate(2026, 3, 20));
    EXPECT_EQ(t.FieldByName("DT_VENC_ORI").AsDate(), QDate(2026, 3, 20));
    EXPECT_EQ(f->edVlOriginal->text(), "100,00");
    EXPECT_EQ(f->edEmitente->text(), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    EXPECT_EQ(f->edBanco->text(), "BANCO");

    clica(f->spSalvarItem);
    EXPECT_FALSE(f->isVisible());
    const int codigo = scalar("SELECT MAX(CODIGO) FROM TBL_BORDERO_ITENS").toInt();
    ASSERT_GT(codigo, 0);
    // Friday 20th + 2 business days over the weekend and Monday's holiday: Wednesday 25th.
    EXPECT_EQ(linha(codigo), "25/03/2026|46|51|4,9008|F|20/03/2026|20/03/2026|100");
    // The database's money in the borderô: 4.9008 % of 100,00; IOF 0.0041 x 51 + 0.38 %; ad valorem 1 %.
    bordero->Close();
    bordero->Open();
    EXPECT_EQ(bordero->FieldByName("VL_ORIGINAL").AsMoney().toString(2), "100,00");
    EXPECT_EQ(bordero->FieldByName("VL_COMPRA").AsMoney().toString(2), "4,90");
    EXPECT_EQ(bordero->FieldByName("VL_ORI_COMPRA").AsMoney().toString(2), "95,10");
    EXPECT_EQ(bordero->FieldByName("VL_IOF").AsMoney().toString(2), "0,59");
    EXPECT_EQ(bordero->FieldByName("VL_ADVALOREM").AsMoney().toString(2), "1,00");
    const db::Money despesas = bordero->FieldByName("VL_DESPESAS").AsMoney();
    EXPECT_EQ(bordero->FieldByName("VL_LIQUIDO").AsMoney(), db::Money::fromScaled(9351, -2) - despesas);
}

TEST_F(FtCadBorderoItensTest, BaseNotBeforeTheDueDateStopsTheComputationAndAComputedTitleStays) {
    tituloGravado(500, 10);
    TFCadBorderoItens* f = abre(false);
    ASSERT_NE(f, nullptr);
    // An existing title: the lookup is off and the focus on the value.
    EXPECT_FALSE(f->edContrato->edLookup->isEnabled());
    EXPECT_TRUE(f->edVlOriginal->hasFocus());
    EXPECT_TRUE(f->sp_recompra->isVisible());
    EXPECT_EQ(f->sp_boleto->text(), "Gera Boleto");

    input::retype(f->edDtBase, "20/03/2026");
    const int antes = gravacoes;
    prompter.expect(TFCadBorderoItens::kMsgDtBase);
    clica(f->Sp_geracalculo);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(gravacoes, antes);
    EXPECT_TRUE(sessao->qryTitulos.FieldByName("DT_PREVBAIXA").IsNull());
    EXPECT_EQ(linha(500), "||||A|20/03/2026|20/03/2026|100");

    // A base before the due date computes; a second press, even after a change of rate, changes nothing.
    input::retype(f->edDtBase, "02/02/2026");
    clica(f->Sp_geracalculo);
    EXPECT_EQ(linha(500), "25/03/2026|46|51|4,9008|F|20/03/2026|20/03/2026|100");
    input::retype(f->edTxMes, "5");
    clica(f->Sp_geracalculo);
    EXPECT_EQ(linha(500), "25/03/2026|46|51|4,9008|F|20/03/2026|20/03/2026|100");
    EXPECT_EQ(scalar("SELECT CAST(TX_COMPRA_MES AS VARCHAR(20)) FROM TBL_BORDERO_ITENS WHERE CODIGO = 500")
                  .toString(),
              "5.00");
}

TEST_F(FtCadBorderoItensTest, TheSameChequeTwiceAndAValueOfZeroAreRefused) {
    tituloGravado(500, 10);
    TFCadBorderoItens* f = abre(true);
    ASSERT_NE(f, nullptr);
    escolhe(f, "10");
    prompter.expect(BorderoSessao::kMsgChequeInserido);
    clica(f->spSalvarItem);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_BORDERO_ITENS").toInt(), 1);
    // The refused post leaves the computation pending.
    EXPECT_EQ(sessao->qryTitulos.FieldByName("STATUS_CALC").AsString(), "A");

    // Another cheque, but of no value.
    escolhe(f, "11");
    EXPECT_EQ(sessao->qryTitulos.FieldByName("CHCHEQUE").AsInteger(), 11);
    input::retype(f->edVlOriginal, "0");
    prompter.expect(TFCadBorderoItens::kMsgVlOriginal);
    clica(f->spSalvarItem);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_BORDERO_ITENS").toInt(), 1);

    // Its value given, it is saved and computed.
    input::retype(f->edVlOriginal, "1000");
    clica(f->spSalvarItem);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(rows("SELECT CHCHEQUE, CAST(VL_ORIGINAL AS VARCHAR(20)), STATUS_CALC FROM TBL_BORDERO_ITENS "
                   "ORDER BY CHCHEQUE"),
              QStringList({"10|100.00|A", "11|1000.00|F"}));
}

TEST_F(FtCadBorderoItensTest, IncludeEditOfAStoredTitleRefreshesDueDateAndValueButKeepsTheOriginalDueDate) {
    tituloGravado(500, 10);
    TFCadBorderoItens* f = abre(false);
    ASSERT_NE(f, nullptr);
    // The user changes the title's due date and value in the title editor.
    FtChequeFalso::acao = [this](FtChequeFalso& c) {
        exec("UPDATE TBL_CHEQUE SET DTVENCIMENTO = '2026-04-10', VALOR = 150 WHERE CODIGO = 10");
        c.Chave_Salva = 10;
    };
    QTest::mouseClick(f->edContrato->sbNovo, Qt::LeftButton);
    EXPECT_EQ(FtChequeFalso::vistos, QStringList({"E|10|10|||-1"}));
    db::Query& t = sessao->qryTitulos;
    EXPECT_EQ(t.FieldByName("DT_VENCIMENTO").AsDate(), QDate(2026, 4, 10));
    EXPECT_EQ(t.FieldByName("DT_VENC_ORI").AsDate(), QDate(2026, 3, 20));
    EXPECT_EQ(f->edVlOriginal->text(), "150,00");
    // Search and clear are off for the rest of this opening; the focus waits on the float days.
    EXPECT_FALSE(f->edContrato->edLookup->isEnabled());
    EXPECT_FALSE(f->edContrato->sbPesquisa->isEnabled());
    EXPECT_FALSE(f->edContrato->sbLimpa->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->edQtdDiasFlt);
    clica(f->spSalvarItem);
    // 2026-04-10 is a Friday: + 2 business days is Tuesday the 14th.
    EXPECT_EQ(linha(500).section('|', 0, 2), "14/04/2026|67|71");
    EXPECT_EQ(linha(500).section('|', 5), "10/04/2026|20/03/2026|150");
}

TEST_F(FtCadBorderoItensTest, IncludeOfANewTitleOpensTheTitleEditorForTheClientAndTakesItsKey) {
    TFCadBorderoItens* f = abre(true);
    ASSERT_NE(f, nullptr);
    FtChequeFalso::acao = [this](FtChequeFalso& c) {
        exec(
            "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
            "SITUACAO, STATUS, CHCLIENTE, CHEMITENTE, ORIGEM) VALUES (77, 'N77', 'B', '2026-05-04', "
            "'2026-05-04', 250, 'C', 'D', 'AB', 'PD', 1, 1, 10)");
        c.Chave_Salva = 77;
    };
    QTest::keyClick(f->edContrato->edLookup, Qt::Key_F2);
    // New title: kind "C", the borderô's carteira, the contract's client, origin 10.
    EXPECT_EQ(FtChequeFalso::vistos, QStringList({"I||10|C|D|1"}));
    db::Query& t = sessao->qryTitulos;
    EXPECT_EQ(t.FieldByName("CHCHEQUE").AsInteger(), 77);
    EXPECT_EQ(t.FieldByName("DT_VENC_ORI").AsDate(), QDate(2026, 5, 4));
    EXPECT_EQ(f->edVlOriginal->text(), "250,00");
    EXPECT_EQ(f->edContrato->edLookup->text(), "N77");

    // Ctrl+S stores the title without computing it and chains a fresh one.
    input::ctrl(f, Qt::Key_S);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(rows("SELECT CHCHEQUE, STATUS_CALC FROM TBL_BORDERO_ITENS"), QStringList({"77|A"}));
    EXPECT_EQ(t.State(), db::DataSetState::Insert);
    EXPECT_TRUE(t.FieldByName("CHCHEQUE").IsNull());
    EXPECT_EQ(f->focusWidget(), f->edVlOriginal);
    // Ctrl+Z drops what was typed in the fresh title; "Cancelar" closes with nothing more written.
    input::retype(f->edTxMes, "9");
    input::ctrl(f, Qt::Key_Z);
    EXPECT_EQ(t.FieldByName("TX_COMPRA_MES").AsMoney(), db::Money::fromInt(3));
    clica(f->spCancelarItem);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_BORDERO_ITENS").toInt(), 1);
}

TEST_F(FtCadBorderoItensTest, TheSearchTakesTheTypedNumberAsTextAndOnlyTheClientsTitlesOfTheCarteira) {
    // A title of another client, one of the other carteira and one bought before (origin 10).
    cheque(12);
    exec("UPDATE TBL_CHEQUE SET CARTEIRA = 'C' WHERE CODIGO = 11");
    exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
         "VALUES (5, 'OUTRO', 'OUTRO', 1, 'J')");
    exec("UPDATE TBL_CHEQUE SET CHCLIENTE = 5 WHERE CODIGO = 12");
    cheque(13);
    exec("UPDATE TBL_CHEQUE SET ORIGEM = 10 WHERE CODIGO = 13");
    TFCadBorderoItens* f = abre(true);
    ASSERT_NE(f, nullptr);
    for (const char* numero : {"11", "12", "13", "1'0", "1' OR '1'='1"}) {
        SCOPED_TRACE(numero);
        prompter.expect("Nenhum registro localizado!!!");
        prompter.expect(QString::fromUtf8("não encontrado(a)!"), QString::fromUtf8("Não"));
        escolhe(f, numero);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(sessao->qryTitulos.FieldByName("CHCHEQUE").IsNull());
    }
    escolhe(f, "10");
    EXPECT_EQ(sessao->qryTitulos.FieldByName("CHCHEQUE").AsInteger(), 10);
}

TEST_F(FtCadBorderoItensTest, ATitleWithAMovementLocksItsChargesAndTheButtonsFollowItsState) {
    tituloGravado(500, 10);
    exec("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = 9 WHERE CODIGO = 500");
    exec("UPDATE TBL_CHEQUE SET STATUS = 'RE' WHERE CODIGO = 10");
    sessao->Commit();
    sessao->Abre_Titulos();
    TFCadBorderoItens* f = abre(false);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->edVlDespesas->isEnabled());
    EXPECT_FALSE(f->edVlDesc->isEnabled());
    EXPECT_FALSE(f->edVlAcrescimo->isEnabled());
    EXPECT_TRUE(f->edVlOriginal->isEnabled());
    EXPECT_EQ(f->sp_recompra->text(), QString::fromUtf8("Desfazer recompra título?"));
    EXPECT_FALSE(f->sp_prorrogar->isEnabled());
}

TEST_F(FtCadBorderoItensTest, ClosingWithChangesAsksAndSavesWithTheComputation) {
    tituloGravado(500, 10);
    TFCadBorderoItens* f = abre(false);
    ASSERT_NE(f, nullptr);
    input::retype(f->edTxMes, "7");
    prompter.expect(QString::fromUtf8("Deseja Salvar as alterações?"), "Cancelar");
    f->close();
    EXPECT_TRUE(f->isVisible());
    prompter.expect(QString::fromUtf8("Deseja Salvar as alterações?"), "Sim");
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(rows("SELECT CAST(TX_COMPRA_MES AS VARCHAR(20)), STATUS_CALC FROM TBL_BORDERO_ITENS"),
              QStringList({"7.00|F"}));
}

// A title whose value or due date another workstation changed after its number was typed here is not bought
// at the old figures: the save reads the title under a lock, takes its figures of now, says what changed and
// saves nothing; saved again, the title is computed on the new figures. A change of the value typed here is
// the user's and is kept.
TEST_F(FtCadBorderoItensTest, ATitleChangedSinceItsNumberWasTypedIsReadAgainAndNotBoughtAtTheOldFigures) {
    const struct {
        const char* caso;
        const char* mudanca;
        QString mensagem;
        const char* gravada; // DT_PREVBAIXA|STATUS_CALC|DT_VENCIMENTO|DT_VENC_ORI|VL_ORIGINAL once saved
    } casos[] = {
        {"valor e vencimento", "VALOR = 120, DTVENCIMENTO = '2026-03-27'",
         BorderoSessao::Msg_Titulo_Mudou("10",
                                         "o valor passou de 100,00 para 120,00 e o vencimento passou de "
                                         "20/03/2026 para 27/03/2026"),
         "31/03/2026|F|27/03/2026|27/03/2026|120"},
        {"só o valor", "VALOR = 90",
         BorderoSessao::Msg_Titulo_Mudou("11", "o valor passou de 100,00 para 90,00"),
         "25/03/2026|F|20/03/2026|20/03/2026|90"},
    };
    int cheque = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TFCadBorderoItens* f = abre(true);
        ASSERT_NE(f, nullptr);
        escolhe(f, QString::number(cheque).toUtf8().constData());
        EXPECT_EQ(f->edVlOriginal->text(), "100,00");
        outraEstacao(QString("UPDATE TBL_CHEQUE SET %1 WHERE CODIGO = %2").arg(c.mudanca).arg(cheque));
        prompter.expect(c.mensagem);
        clica(f->spSalvarItem);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(
            scalar(QString("SELECT COUNT(*) FROM TBL_BORDERO_ITENS WHERE CHCHEQUE = %1").arg(cheque)).toInt(),
            0);
        const QString gravada = QString::fromUtf8(c.gravada);
        EXPECT_EQ(f->edVlOriginal->text(), gravada.section('|', 4) + ",00");
        EXPECT_EQ(sessao->qryTitulos.FieldByName("STATUS_CALC").AsString(), "A");
        clica(f->spSalvarItem);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(
            rows(QString("SELECT DT_PREVBAIXA, STATUS_CALC, DT_VENCIMENTO, DT_VENC_ORI, VL_ORIGINAL FROM "
                         "TBL_BORDERO_ITENS WHERE CHCHEQUE = %1")
                     .arg(cheque)),
            QStringList{gravada});
        ++cheque;
    }

    // the value typed here after the number is the user's: saved as typed when the title did not change
    cheque = 12;
    this->cheque(cheque);
    TFCadBorderoItens* f = abre(true);
    ASSERT_NE(f, nullptr);
    escolhe(f, "12");
    input::retype(f->edVlOriginal, "80");
    clica(f->spSalvarItem);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(rows("SELECT VL_ORIGINAL FROM TBL_BORDERO_ITENS WHERE CHCHEQUE = 12"), QStringList{"80"});
}

// A stored title whose title another workstation changed since this window read it: the focus leaving
// "Vl. Original" saves it, and that save reads the row again as stored, says what changed and saves nothing.
// A title not computed yet is then bought on the figures of now; a computed one keeps its purchase. What was
// typed meanwhile stays and the next save keeps it.
TEST_F(FtCadBorderoItensTest, AStoredTitleChangedElsewhereIsReadAgainAndOnlyOneNotBoughtYetIsPricedAgain) {
    const QString mudanca = "o vencimento passou de 20/03/2026 para 27/03/2026";
    const struct {
        const char* caso;
        bool calculado;
        QString mensagem;
        const char* gravada; // linha() once saved
    } casos[] = {
        {"não calculado", false, BorderoSessao::Msg_Titulo_Mudou("10", mudanca),
         "31/03/2026|53|57|5,4614|F|27/03/2026|20/03/2026|100"},
        {"calculado", true, BorderoSessao::Msg_Titulo_Mudou_Fora("11", mudanca),
         "25/03/2026|46|51|4,9008|F|20/03/2026|20/03/2026|100"},
    };
    int codigo = 500;
    int cheque = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tituloGravado(codigo, cheque);
        if (c.calculado) {
            exec(QString("UPDATE TBL_BORDERO_ITENS SET DT_PREVBAIXA = '2026-03-25', QTD_DIAS = 46, "
                         "QTD_DIAS_TOTAL = 51, TX_COMPRA_TOTAL = 4.9008, STATUS_CALC = 'F' WHERE CODIGO = %1")
                     .arg(codigo));
            sessao->Commit();
            sessao->Abre_Titulos();
            sessao->Seleciona_Titulo(codigo);
        }
        const QString compra =
            scalar(QString("SELECT VL_COMPRA FROM TBL_BORDERO_ITENS WHERE CODIGO = %1").arg(codigo))
                .toString();
        TFCadBorderoItens* f = abre(false);
        ASSERT_NE(f, nullptr);
        outraEstacao(
            QString("UPDATE TBL_CHEQUE SET DTVENCIMENTO = '2026-03-27' WHERE CODIGO = %1").arg(cheque));
        prompter.expect(c.mensagem);
        QTabBar* abas = f->pcPaginas->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        QTest::mouseClick(f->mmObs->viewport(), Qt::LeftButton);
        input::type(f->mmObs, "COBRAR NO BANCO");
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(
            scalar(QString("SELECT OBS FROM TBL_BORDERO_ITENS WHERE CODIGO = %1").arg(codigo)).isNull());
        clica(f->spSalvarItem);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(linha(codigo), QString(c.gravada));
        EXPECT_EQ(scalar(QString("SELECT CAST(OBS AS VARCHAR(50)) FROM TBL_BORDERO_ITENS WHERE CODIGO = %1")
                             .arg(codigo))
                      .toString(),
                  "COBRAR NO BANCO");
        if (c.calculado)
            EXPECT_EQ(scalar(QString("SELECT VL_COMPRA FROM TBL_BORDERO_ITENS WHERE CODIGO = %1").arg(codigo))
                          .toString(),
                      compra);
        ++codigo;
        ++cheque;
    }
}

// The borderô editor opens the title editor from its titles page and shows the database's money after it.
class FtBorderoComTituloTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        setRights(275, "X", "X", "X", "X");
        setRights(279, "X", "X", "X", "X");
        setRights(278, "X", "X", "X", "X"); // the open invoices a repurchase or an extension bills
        FormRegistry::add<TFCadBordero>();
        FormRegistry::add<TFCadBorderoItens>();
        cheque(10);
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        FaFactoringTest::TearDown();
    }
    static void pressiona(TFCadBordero* f, QAbstractButton* botao) {
        f->PageControl1->setCurrentWidget(f->DBGrid_titulos->parentWidget());
        f->DBGrid_titulos->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(botao->isEnabled());
        QTest::mouseClick(botao, Qt::LeftButton);
    }
    static QString painel(TFCadBordero* f, const char* campo) {
        auto* e = f->findChild<QLineEdit*>(QString("pn1_") + campo);
        return e ? e->text() : QString("?");
    }
};

TEST_F(FtBorderoComTituloTest, ATitleAddedThroughTheBorderoIsComputedAndItsMoneyShownInThePanel) {
    TFCadBordero* f = input::showForm<TFCadBordero>([](TFCadBordero& b) {
        b.Inclusao = false;
        b.Cod_Registro = 1;
    });
    ASSERT_FALSE(f->Refused());
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* t = input::activeAs<TFCadBorderoItens>(w);
            if (!t) return;
            EXPECT_EQ(t->lbTitulo->text(), QString::fromUtf8("Título (Duplicata)"));
            input::retype(t->edContrato->edLookup, "10");
            QTest::keyClick(t->edContrato->edLookup, Qt::Key_Tab);
            QTest::mouseClick(t->spSalvarItem, Qt::LeftButton);
        });
        pressiona(f, f->sbIncluir);
    }
    // Friday 20th + 2 business days: Tuesday 24th, 50 days from the base; 4.8071 % of 100,00.
    EXPECT_EQ(rows("SELECT DT_PREVBAIXA, QTD_DIAS, QTD_DIAS_TOTAL, CAST(TX_COMPRA_TOTAL AS NUMERIC(18,4)), "
                   "STATUS_CALC, VL_COMPRA FROM TBL_BORDERO_ITENS"),
              QStringList({"24/03/2026|46|50|4,8071|F|4,81"}));
    EXPECT_EQ(painel(f, "VL_ORIGINAL"), "100,00");
    EXPECT_EQ(painel(f, "VL_COMPRA"), "4,81");
    EXPECT_EQ(painel(f, "VL_ORI_COMPRA"), "95,19");
    EXPECT_EQ(f->lbQtdTitulos->text(), "1");

    // Editing it: the lookup is off; "Cancelar" leaves it as stored.
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* t = input::activeAs<TFCadBorderoItens>(w);
            if (!t) return;
            EXPECT_FALSE(t->edContrato->edLookup->isEnabled());
            EXPECT_EQ(t->focusWidget(), t->edVlOriginal);
            input::retype(t->edTxMes, "9");
            QTest::mouseClick(t->spCancelarItem, Qt::LeftButton);
        });
        pressiona(f, f->sbEditar);
    }
    EXPECT_EQ(rows("SELECT CAST(TX_COMPRA_MES AS VARCHAR(20)), VL_COMPRA FROM TBL_BORDERO_ITENS"),
              QStringList({"3.00|4,81"}));
}

#include "FtCadBorderoItensTest.moc"
