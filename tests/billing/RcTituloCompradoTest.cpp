#include "BorderoFormasPagU.h"
#include "BorderoRecompra.h"
#include "BorderoSessao.h"
#include "CadBorderoFormaspagU.h"
#include "CadBorderoItensSubretU.h"
#include "CadBorderoItensU.h"
#include "CadBorderoU.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "Database.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"
#include "WindowInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// What the clerk does to a bought title of borderô 11 in its title editor.
enum class Acao {
    Prorroga,        // "Prorrogar?" to 10/03/2027 with the computed charges
    Recompra,        // "Recomprar título?" with the new date 10/03/2027 and the computed charges
    NotaAposProrroga // another workstation extended it to 10/03/2027 (charges 31,45); the clerk types a note
};

struct Caso {
    const char* nome;
    const char* titulo; // its number: 1003 typed last, 1002 before it
    Acao acao;
    bool reaberto;        // the borderô editor closed and opened again before
    bool salva;           // "Salvar / Fechar"; otherwise closed with "Não" to the save question
    const char* compra;   // the title row's VL_COMPRA|VL_IOF|VL_LIQUIDO as bought, kept whatever happens
    const char* encargos; // the charges of the extension to 10/03/2027
};

const Caso kCasos[] = {
    {"UltimoDigitadoProrrogado", "1003", Acao::Prorroga, false, true, "45,83|4,82|683,85", "31,45"},
    {"UltimoDigitadoRecompradoFechadoSemSalvar", "1003", Acao::Recompra, false, false, "45,83|4,82|683,85",
     "31,45"},
    {"DigitadoAntesProrrogadoFechadoSemSalvar", "1002", Acao::Prorroga, false, false, "115,48|14,42|2328,35",
     "166,72"},
    {"DigitadoAntesRecomprado", "1002", Acao::Recompra, false, true, "115,48|14,42|2328,35", "166,72"},
    {"ReabertoProrrogadoFechadoSemSalvar", "1003", Acao::Prorroga, true, false, "45,83|4,82|683,85", "31,45"},
    {"ReabertoRecomprado", "1003", Acao::Recompra, true, true, "45,83|4,82|683,85", "31,45"},
    {"ProrrogadoEmOutraEstacaoAbertoParaUmaNota", "1003", Acao::NotaAposProrroga, false, true,
     "45,83|4,82|683,85", "31,45"},
    {"ProrrogadoEmOutraEstacaoNotaDescartada", "1003", Acao::NotaAposProrroga, false, false,
     "45,83|4,82|683,85", "31,45"},
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The bills: number, value, days from the base to the forecast settlement, forecast settlement.
struct Duplicata {
    const char* numero;
    const char* valor;
    const char* vencimento;
    int dias;
    const char* prevista;
};
const Duplicata kDuplicatas[] = {{"1001", "1000", "2027-01-11", 34, "13/01/2027"},
                                 {"1002", "2500", "2027-01-25", 48, "27/01/2027"},
                                 {"1003", "750", "2027-02-10", 64, "12/02/2027"}};

const Duplicata& duplicata(const QString& numero) {
    for (const Duplicata& d : kDuplicatas)
        if (numero == d.numero) return d;
    return kDuplicatas[0];
}

// Extended or repurchased to 10/03/2027: the forecast settlement, 2 business days on.
const QString kNovaPrevista = "12/03/2027";
const QString kNota = QString::fromUtf8("LIGAR ANTES DO VENCIMENTO");

void clica(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// A factoring day through the real windows, on 10/12/2026: borderô 11 buys the trade bills 1001 (1.000,00
// due 11/01/2027), 1002 (2.500,00 due 25/01/2027) and 1003 (750,00 due 10/02/2027), typed in that order in
// the title editor and computed at 3 % a month (compound discount), ad valorem 1,5 %, IOF 0,0041 % a day
// plus 0,38 %, expenses 4,25 and 2 float days; its payment form of the net 3.954,81 is made, the borderô
// validated and "Gera Mov." run; then the receivables of 1002 and 1003 are deleted as the titles come back.
// The clerk then extends or repurchases one of them, or opens one another workstation extended: each is saved
// in one go (or told once of the change made elsewhere), the purchase and the borderô keep their figures,
// and the title, its charges, its history, the borderô's row and the receivable made next agree.
class RcTituloCompradoTest : public FaFactoringTest, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        for (int tela : {275, 278, 279, 280, 41})
            setRights(tela, "X", "X", "X", "X");
        exec("UPDATE TBL_CONFIG_FAC SET TX_CONSULTASERASA = 4.25 WHERE CODIGO = 1");
        contasDosMovimentos();
        exec(
            "INSERT INTO TBL_BORDERO (CODIGO, CHCONTRATO_FAC, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, "
            "TIPO_JUROS, TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES "
            "(11, "
            "1, 'D', '2026-12-10', '2026-12-10', 3, 'C', 1.5, 2, 0.0041, 0.38, 'N', 'N')");
        for (const Duplicata& d : kDuplicatas)
            exec(QString(
                     "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, "
                     "CARTEIRA, SITUACAO, STATUS, CHCLIENTE, CHEMITENTE) VALUES (%1, '%1', 'BANCO', '%3', "
                     "'%3', %2, 'C', 'D', 'AB', 'PD', 1, 1)")
                     .arg(d.numero, d.valor, d.vencimento));
        FormRegistry::add<TFCadBordero>();
        FormRegistry::add<TFCadBorderoItens>();
        FormRegistry::add<TFCadBorderoFormaspag>();
        FormRegistry::add<TFCadMovimento>();
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }

    TFCadBordero* abreBordero() {
        TFCadBordero* f = input::showForm<TFCadBordero>([](TFCadBordero& b) {
            b.Inclusao = false;
            b.Cod_Registro = 11;
        });
        EXPECT_FALSE(f->Refused());
        return f;
    }
    // A button of the titles page, as the user reaches it: the page shown, the title's row chosen in the
    // grid, which takes the focus.
    static void botaoTitulos(TFCadBordero* f, QAbstractButton* b, int titulo = 0) {
        QApplication::setActiveWindow(f);
        f->PageControl1->setCurrentWidget(f->DBGrid_titulos->parentWidget());
        if (titulo) ASSERT_TRUE(f->Sessao()->Seleciona_Titulo(titulo));
        f->DBGrid_titulos->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(b->isEnabled());
        clica(b);
    }
    // The borderô title row of a title.
    int linhaDo(const char* numero) {
        return scalar(QString("SELECT BI.CODIGO FROM TBL_BORDERO_ITENS BI JOIN TBL_CHEQUE CH ON "
                              "(CH.CODIGO = BI.CHCHEQUE) WHERE BI.CHBORDERO = 11 AND CH.NUMERO = '%1'")
                          .arg(numero))
            .toInt();
    }
    QString compra(int linha) {
        return rows(QString("SELECT VL_COMPRA, VL_IOF, VL_LIQUIDO FROM TBL_BORDERO_ITENS WHERE CODIGO = %1")
                        .arg(linha))
            .value(0);
    }
    QString bordero() {
        return rows("SELECT VL_LIQUIDO, VL_LIQUIDO_LIBERADO, VALIDADO FROM TBL_BORDERO WHERE CODIGO = 11")
            .value(0);
    }
    // The live receivables of the borderô's titles: title row, due date, value.
    QStringList recebiveis() {
        return rows(
            "SELECT M.CH_ORIGEM, M.DT_VENCIMENTO, M.VALOR_TOTAL FROM TBL_MOVIMENTO M WHERE M.ORIGEM = 10 "
            "AND COALESCE(M.EXCLUSAO, 'N') = 'N' ORDER BY M.CH_ORIGEM");
    }

    // The titles typed and computed one by one, the payment form of the whole net value, the borderô
    // validated, "Gera Mov.", and the receivables of 1002 and 1003 deleted.
    TFCadBordero* borderoPago() {
        TFCadBordero* f = abreBordero();
        for (const char* numero : {"1001", "1002", "1003"}) {
            SCOPED_TRACE(numero);
            ModalScript modal;
            modal.then([numero](QDialog* w) {
                auto* t = input::activeAs<TFCadBorderoItens>(w);
                if (!t) return;
                input::retype(t->edContrato->edLookup, numero);
                QTest::keyClick(t->edContrato->edLookup, Qt::Key_Tab);
                clica(t->spSalvarItem);
            });
            botaoTitulos(f, f->sbIncluir);
        }
        EXPECT_EQ(compra(linhaDo("1003")), QString("45,83|4,82|683,85"));
        EXPECT_EQ(bordero(), QString("3954,81|3954,81|N"));

        BorderoFormasPag* p = f->FormasPag;
        f->PageControl1->setCurrentWidget(p->tsFormas);
        {
            ModalScript modal;
            modal.then([](QDialog* w) {
                if (auto* d = input::activeAs<TFCadBorderoFormaspag>(w)) clica(d->spSalvarForma);
            });
            QApplication::setActiveWindow(f);
            p->DBGrid_formaspag->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            clica(p->spincluir_formaspag);
        }
        EXPECT_EQ(rows("SELECT VALOR FROM TBL_BORDERO_FORMASPAG WHERE CHBORDERO = 11"),
                  QStringList{"3954,81"});
        prompter.expect(TFCadBordero::kMsgValidar, "Sim");
        clica(f->sb_validabordero);
        input::ctrl(f, Qt::Key_S);
        EXPECT_EQ(bordero(), QString("3954,81|3954,81|S"));
        clica(p->sbMovimento);
        EXPECT_EQ(recebiveis().size(), 3);
        for (const char* numero : {"1002", "1003"}) {
            EXPECT_TRUE(p->qryMovimentos.Locate("ORIGEM;CH_ORIGEM", QVariantList{10, linhaDo(numero)}));
            prompter.expect(BorderoFormasPag::kMsgExcluiParcela, "Sim");
            clica(p->sbexcluiparcela);
        }
        EXPECT_EQ(recebiveis(), QStringList{QString("%1|13/01/2027|1000").arg(linhaDo("1001"))});
        EXPECT_EQ(prompter.pending(), 0);
        return f;
    }

    // The charges dialog: the new due date, "Calcula", the charges it computed, "OK".
    static void prorrogaPara10DeMarco(ModalScript& modal, const Caso& c) {
        modal.then([&c](QDialog* w) {
            auto* d = input::activeAs<TFCadBorderoItens_subret>(w);
            if (!d) return;
            input::retype(d->ed_dtvenc, "10/03/2027");
            clica(d->sp_calcula);
            EXPECT_EQ(d->ed_dtprev->text(), kNovaPrevista);
            EXPECT_EQ(d->ed_valor->text(), c.encargos);
            clica(d->sp_descok);
        });
    }
    // The clerk's note on the page "Geral", the focus leaving "Vl. Original" for it.
    static void digitaNota(TFCadBorderoItens* t) {
        QTabBar* abas = t->pcPaginas->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        QTest::mouseClick(t->mmObs->viewport(), Qt::LeftButton);
        ASSERT_TRUE(t->mmObs->hasFocus());
        input::type(t->mmObs, kNota);
    }
};

TEST_P(RcTituloCompradoTest, IsSavedInOneGoAndKeepsThePurchase) {
    const Caso& c = GetParam();
    TFCadBordero* f = borderoPago();
    const int linha = linhaDo(c.titulo);
    ASSERT_EQ(compra(linha), QString(c.compra));
    if (c.reaberto) {
        f->close();
        delete f;
        f = abreBordero();
    }
    if (c.acao == Acao::NotaAposProrroga) {
        // the same extension, worked on another workstation
        db::Database estacao;
        estacao.Open(TModulo::connectParams(copy.mainPath()));
        EncargosTitulo e;
        e.valor = db::Money::fromScaled(3145, -2);
        e.novoVencimento = QDate(2027, 3, 10);
        e.novaPrevBaixa = QDate(2027, 3, 12);
        BorderoRecompra(estacao).Prorroga(linha, e);
        estacao.Close();
    }

    {
        ModalScript modal;
        modal.then([this, &c](QDialog* w) {
            auto* t = input::activeAs<TFCadBorderoItens>(w);
            if (!t) return;
            EXPECT_EQ(t->edContrato->edLookup->text(), c.titulo);
            EXPECT_TRUE(t->edVlOriginal->hasFocus());
            if (c.acao == Acao::NotaAposProrroga)
                prompter.expect(BorderoSessao::Msg_Titulo_Mudou_Fora(
                    c.titulo, "o vencimento passou de 10/02/2027 para 10/03/2027"));
            digitaNota(t);
            EXPECT_EQ(prompter.pending(), 0);
            if (c.acao == Acao::Prorroga) {
                prompter.expect(QString::fromUtf8("Deseja realmente Prorrogar o título?"), "Sim");
                prompter.expect(QString::fromUtf8("Título prorrogado, foi gerado o valor dos encargos"));
                clica(t->sp_prorrogar);
            } else if (c.acao == Acao::Recompra) {
                prompter.expect(QString::fromUtf8("Deseja realmente Recomprar o título?"), "Sim");
                prompter.expect(QString::fromUtf8("Título recomprado, foi gerado o valor do titulo"));
                clica(t->sp_recompra);
            }
            EXPECT_EQ(prompter.pending(), 0);
            // what was typed stays, on the title as it is now
            EXPECT_EQ(t->mmObs->toPlainText(), kNota);
            EXPECT_EQ(t->edDtVencimento->text(), "10/03/2027");
            EXPECT_EQ(t->edDtPrevBaixa->text(), kNovaPrevista);
            if (c.salva) {
                clica(t->spSalvarItem);
            } else {
                prompter.expect(QString::fromUtf8("Deseja Salvar as alterações?"), QString::fromUtf8("Não"));
                t->close();
            }
            EXPECT_FALSE(t->isVisible());
            // a refused save leaves it open: what it holds is dropped, the checks below read what is stored
            if (t->isVisible()) clica(t->spCancelarItem);
        });
        if (c.acao != Acao::NotaAposProrroga) prorrogaPara10DeMarco(modal, c);
        botaoTitulos(f, f->sbEditar, linha);
    }
    EXPECT_EQ(prompter.pending(), 0);

    // the purchase and the borderô keep their figures, computed once
    const Duplicata& d = duplicata(c.titulo);
    EXPECT_EQ(compra(linha), QString(c.compra));
    EXPECT_EQ(
        rows(QString("SELECT STATUS_CALC, QTD_DIAS_TOTAL, DT_VENCIMENTO, DT_PREVBAIXA, CAST(OBS AS "
                     "VARCHAR(100)) FROM TBL_BORDERO_ITENS WHERE CODIGO = %1")
                 .arg(linha)),
        QStringList{
            QString("F|%1|10/03/2027|%2|%3").arg(d.dias).arg(kNovaPrevista, c.salva ? kNota : QString())});
    EXPECT_EQ(bordero(), QString("3954,81|3954,81|S"));
    // the title, its charges and its history agree with the borderô's row
    const bool recomprado = c.acao == Acao::Recompra;
    EXPECT_EQ(
        rows(QString("SELECT SITUACAO, STATUS, DTVENCIMENTO, DTPREVISTA FROM TBL_CHEQUE WHERE NUMERO = '%1'")
                 .arg(c.titulo)),
        QStringList{QString(recomprado ? "OK|RE" : "AB|PO") + "|10/03/2027|" + kNovaPrevista});
    QStringList itens;
    if (recomprado) itens << QString("R|") + d.valor;
    itens << QString("S|") + c.encargos;
    EXPECT_EQ(rows(QString("SELECT TRIBUTADO, VL_TOTAL FROM TBL_CONTRATO_FAC_ITENS WHERE CHBORDEROITENS = %1 "
                           "ORDER BY CODIGO")
                       .arg(linha)),
              itens);
    EXPECT_EQ(rows(QString("SELECT TIPO_ORIGEM, DT_NOVA_VENC, DT_NOVA_PREVBAIXA, CAST(VL_COBRANCA AS "
                           "NUMERIC(15,2)) FROM TBL_BORDERO_ITENS_HIST WHERE CHBORDEROITENS = %1")
                       .arg(linha)),
              QStringList{QString(recomprado ? "Recompra" : "Prorrogado") + "|10/03/2027|" + kNovaPrevista +
                          "|" + c.encargos});

    // "Gera Mov." finds the forms paying what the borderô releases; the receivable it makes is due on the
    // new forecast, and a repurchased title, the client's again, gets none
    BorderoFormasPag* p = f->FormasPag;
    f->PageControl1->setCurrentWidget(p->tsFormas);
    QApplication::setActiveWindow(f);
    clica(p->sbMovimento);
    EXPECT_EQ(prompter.pending(), 0);
    QStringList esperados;
    for (const Duplicata& outra : kDuplicatas) {
        const bool esta = QString(outra.numero) == c.titulo;
        if (esta && recomprado) continue;
        esperados << QString("%1|%2|%3")
                         .arg(linhaDo(outra.numero))
                         .arg(esta ? kNovaPrevista : QString(outra.prevista), outra.valor);
    }
    EXPECT_EQ(recebiveis(), esperados);
}

INSTANTIATE_TEST_SUITE_P(Casos, RcTituloCompradoTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });
