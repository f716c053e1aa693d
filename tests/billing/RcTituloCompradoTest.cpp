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
#include "DbError.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "OtherWorkstation.h"
#include "Query.h"
#include "RaisedException.h"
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

#include <functional>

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

    TFCadBordero* abreBordero(int codigo = 11) {
        TFCadBordero* f = input::showForm<TFCadBordero>([codigo](TFCadBordero& b) {
            b.Inclusao = false;
            b.Cod_Registro = codigo;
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
            digitaTitulo(f, numero);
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

    // Another workstation extends the title of the borderô title row, with these charges.
    void prorrogaEmOutraEstacao(int linha, const QDate& vencimento, const QDate& prevista, qint64 centavos) {
        db::Database estacao;
        estacao.Open(TModulo::connectParams(copy.mainPath()));
        EncargosTitulo e;
        e.valor = db::Money::fromScaled(centavos, -2);
        e.novoVencimento = vencimento;
        e.novaPrevBaixa = prevista;
        BorderoRecompra(estacao).Prorroga(linha, e);
        estacao.Close();
    }
    // The title of the number typed in a new title of the borderô and "Salvar / Fechar"; a save refused
    // leaves the title editor open, and it is then cancelled.
    void digitaTitulo(TFCadBordero* f, const char* numero) {
        ModalScript modal;
        modal.then([numero](QDialog* w) {
            auto* t = input::activeAs<TFCadBorderoItens>(w);
            if (!t) return;
            input::retype(t->edContrato->edLookup, numero);
            QTest::keyClick(t->edContrato->edLookup, Qt::Key_Tab);
            clica(t->spSalvarItem);
            if (t->isVisible()) clica(t->spCancelarItem);
        });
        botaoTitulos(f, f->sbIncluir);
    }
    // "Gera Mov." of the borderô (its difference with the payment forms accepted).
    void geraMovimentos(TFCadBordero* f, bool diferenca) {
        BorderoFormasPag* p = f->FormasPag;
        f->PageControl1->setCurrentWidget(p->tsFormas);
        QApplication::setActiveWindow(f);
        if (diferenca) prompter.expect(BorderoFormasPag::kMsgDiferenca, "Sim");
        clica(p->sbMovimento);
        EXPECT_EQ(prompter.pending(), 0);
    }
    QString chequeDo(const char* numero) {
        return rows(
                   QString("SELECT SITUACAO, STATUS, DTBAIXA, DTVENCIMENTO, DTPREVISTA FROM TBL_CHEQUE WHERE "
                           "NUMERO = '%1'")
                       .arg(numero))
            .value(0);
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

namespace {

QString rcEmBordero(const char* numero, int bordero) {
    return QString::fromUtf8(
               "O título nº %1 já está no borderô nº %2: um título só pode estar em um borderô de "
               "cada vez. Para comprá-lo aqui, o cliente deve antes recomprá-lo no borderô nº %2.")
        .arg(numero)
        .arg(bordero);
}

} // namespace

// The day goes on with borderô 12 of the same contract: a title is held by one borderô at a time. One open
// on borderô 11 is refused there, whoever writes it; one the client bought back is bought again only when
// the clerk says so, and is then collected by borderô 12 alone (taken out of it, it is the client's again);
// one the debtor paid is not bought again.
TEST_F(RcTituloCompradoTest, ATitleIsHeldByOneBorderoAtATime) {
    TFCadBordero* f = borderoPago();
    FaFactoringTest::bordero(12);
    exec("UPDATE TBL_BORDERO SET DT_BASE = '2026-12-10', TX_ADVALOREM = 1.5 WHERE CODIGO = 12");
    TFCadBordero* g = abreBordero(12);
    const int linha1002 = linhaDo("1002");
    auto linha12 = [this](const char* numero) {
        return scalar(QString("SELECT BI.CODIGO FROM TBL_BORDERO_ITENS BI JOIN TBL_CHEQUE CH ON "
                              "(CH.CODIGO = BI.CHCHEQUE) WHERE BI.CHBORDERO = 12 AND CH.NUMERO = '%1'")
                          .arg(numero))
            .toInt();
    };
    const QString repurchased = QString("OK|RE|10/12/2026|25/01/2027|25/01/2027");
    const QString open = QString("AB|PD||25/01/2027|25/01/2027");
    const struct {
        const char* nome;
        std::function<void()> antes; // what happened to the title meanwhile
        const char* titulo;
        const char* resposta; // to the question of buying it again; null: none asked
        QString recusa;       // the refusal shown; empty: none
        QString cheque;       // the title after it
    } casos[] = {
        {"aberto no borderô 11", [] {}, "1001", nullptr, rcEmBordero("1001", 11),
         "AB|PD||11/01/2027|11/01/2027"},
        {"recomprado, o cliente não vende de novo",
         [&] { BorderoRecompra(Modulo->Conect).Recompra(linha1002, EncargosTitulo{}); },
         "1002",
         "Não",
         {},
         repurchased},
        {"recomprado, comprado de novo", [] {}, "1002", "Sim", {}, open},
        {"comprado de novo e retirado do borderô 12",
         [&] {
             prompter.expect("Deseja excluir o registro?", "Sim");
             botaoTitulos(g, g->sbExcluir, linha12("1002"));
         },
         nullptr,
         nullptr,
         {},
         repurchased},
        {"recomprado, comprado de novo outra vez", [] {}, "1002", "Sim", {}, open},
        {"pago pelo sacado",
         [this] {
             exec("UPDATE TBL_CHEQUE SET SITUACAO = 'OK', STATUS = 'DP', DTBAIXA = '2027-01-13' WHERE NUMERO "
                  "= "
                  "'1001'");
         },
         "1001", nullptr,
         QString::fromUtf8("O título nº 1001 foi comprado no borderô nº 11 e já está baixado: não pode ser "
                           "comprado de novo."),
         "OK|DP|13/01/2027|11/01/2027|11/01/2027"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.antes();
        if (c.titulo) {
            if (c.resposta)
                prompter.expect(BorderoSessao::Msg_Comprar_De_Novo(c.titulo, 11),
                                QString::fromUtf8(c.resposta));
            if (!c.recusa.isEmpty()) prompter.expect(c.recusa);
            digitaTitulo(g, c.titulo);
            EXPECT_EQ(prompter.pending(), 0);
            if (!c.recusa.isEmpty()) EXPECT_EQ(prompter.shown.last(), c.recusa);
        }
        const QString numero = c.titulo ? c.titulo : "1002";
        EXPECT_EQ(chequeDo(numero.toUtf8().constData()), c.cheque);
        const bool comprado = c.resposta && QString(c.resposta) == "Sim";
        EXPECT_EQ(linha12(numero.toUtf8().constData()) != 0, comprado);
    }
    EXPECT_EQ(rows("SELECT DESCRICAO_STATUS FROM TBL_CHEQUE WHERE NUMERO = '1002'"),
              QStringList{QString::fromUtf8("Título comprado de novo no borderô de nº 12")});

    // another workstation's write is refused the same way
    try {
        otherWorkstationExec(
            copy.mainPath(),
            "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL) SELECT 900, "
            "2, CODIGO, VALOR FROM TBL_CHEQUE WHERE NUMERO = '1003'");
        ADD_FAILURE() << "1003 bought by a second borderô";
    } catch (const db::DbError& e) {
        EXPECT_EQ(db::raisedText(e), rcEmBordero("1003", 11));
    }

    // the title bought again is collected by borderô 12 alone, on its own forecast
    geraMovimentos(f, false);
    geraMovimentos(g, true);
    EXPECT_EQ(recebiveis(), QStringList({QString("%1|13/01/2027|1000").arg(linhaDo("1001")),
                                         QString("%1|12/02/2027|750").arg(linhaDo("1003")),
                                         QString("%1|27/01/2027|2500").arg(linha12("1002"))}));
    // the contract's open titles count it once, on borderô 12: 1002 and 1003 (1001 is paid)
    const BorderoTotais aberto = g->Sessao()->Totais_Contrato(1, QDateTime(QDate(2100, 1, 1), QTime()));
    EXPECT_EQ(QString("%1|%2").arg(aberto.valor.toString(2)).arg(aberto.quantidade), QString("3250,00|2"));
    // and borderô 11 no longer extends or repurchases it
    {
        ModalScript modal;
        modal.then([this](QDialog* w) {
            auto* t = input::activeAs<TFCadBorderoItens>(w);
            if (!t) return;
            EXPECT_EQ(t->sp_recompra->text(), QString::fromUtf8("Recomprar título?"));
            prompter.expect(BorderoRecompra::Msg_Comprado_De_Novo("1002", 12));
            clica(t->sp_recompra);
            EXPECT_EQ(prompter.pending(), 0);
            clica(t->spCancelarItem);
        });
        botaoTitulos(f, f->sbEditar, linha1002);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONTRATO_FAC_ITENS").toInt(), 1);
    EXPECT_EQ(bordero(), QString("3954,81|3954,81|S"));
}

// Another workstation extends a title while the clerk's title editor shows it as it was: "Prorrogar?" and
// "Recomprar título?" tell it once and count the charges from the stored forecast, and an extension made
// while the charges dialog is open is refused with nothing written. Then, the borderô reopened, the
// extended and the repurchased titles are not deleted from it: the clerk is told at once all that holds
// each, and the receivable and the borderô's figures stay.
TEST_F(RcTituloCompradoTest, TheChargesCountFromTheTitleAsStoredAndAnExtendedTitleStaysOnItsBordero) {
    TFCadBordero* f = borderoPago();
    const int linha1002 = linhaDo("1002");
    const int linha1003 = linhaDo("1003");
    const QString mudou = QString::fromUtf8(
        "o vencimento passou de %1 para 10/03/2027 e a previsão de baixa passou de %2 para 12/03/2027");
    const struct {
        const char* nome;
        const char* titulo;
        bool recompra;
        bool duranteDialogo; // the other workstation's extension comes while the charges dialog is open
        qint64 outraEncargos;
        QString aviso;         // told before the question
        const char* origem;    // the forecast the dialog starts from
        const char* novaData;  // typed by the clerk
        const char* encargos;  // computed
        QStringList itens;     // the title row's contract items after it
        QStringList historico; // its history after it
        QString cheque;        // the title after it
    } casos[] = {
        {"prorrogado depois de aberto", "1003", false, false, 3145,
         TFCadBorderoItens::Msg_Titulo_Mudou_Acao("1003", mudou.arg("10/02/2027", "12/02/2027"),
                                                  QString::fromUtf8("a prorrogação")),
         "12/03/2027", "09/04/2027", "36,05", QStringList({"S|31,45", "S|36,05"}),
         QStringList({"Prorrogado|10/03/2027|12/03/2027|31,45", "Prorrogado|09/04/2027|13/04/2027|36,05"}),
         "AB|PO||09/04/2027|13/04/2027"},
        {"recomprado depois de aberto", "1002", true, false, 16672,
         TFCadBorderoItens::Msg_Titulo_Mudou_Acao("1002", mudou.arg("25/01/2027", "27/01/2027"),
                                                  QString::fromUtf8("a recompra")),
         "12/03/2027", "09/04/2027", "120,18", QStringList({"S|166,72", "R|2500", "S|120,18"}),
         QStringList({"Prorrogado|10/03/2027|12/03/2027|166,72", "Recompra|09/04/2027|13/04/2027|120,18"}),
         "OK|RE|10/12/2026|09/04/2027|13/04/2027"},
        {"prorrogado com os encargos abertos",
         "1003",
         false,
         true,
         1000,
         {},
         "13/04/2027",
         "10/05/2027",
         "32,60",
         QStringList({"S|31,45", "S|36,05", "S|10"}),
         QStringList({"Prorrogado|10/03/2027|12/03/2027|31,45", "Prorrogado|09/04/2027|13/04/2027|36,05",
                      "Prorrogado|30/04/2027|04/05/2027|10"}),
         "AB|PO||30/04/2027|04/05/2027"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int linha = linhaDo(c.titulo);
        auto outra = [this, &c, linha] {
            if (c.duranteDialogo)
                prorrogaEmOutraEstacao(linha, QDate(2027, 4, 30), QDate(2027, 5, 4), c.outraEncargos);
            else
                prorrogaEmOutraEstacao(linha, QDate(2027, 3, 10), QDate(2027, 3, 12), c.outraEncargos);
        };
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* t = input::activeAs<TFCadBorderoItens>(w);
            if (!t) return;
            // opened before the other workstation's extension
            if (!c.duranteDialogo) outra();
            if (!c.aviso.isEmpty()) prompter.expect(c.aviso);
            prompter.expect(c.recompra ? QString::fromUtf8("Deseja realmente Recomprar o título?")
                                       : QString::fromUtf8("Deseja realmente Prorrogar o título?"),
                            "Sim");
            if (c.duranteDialogo)
                prompter.expect(BorderoRecompra::Msg_Previsao_Mudou(
                    c.titulo, QDate(2027, 4, 13), QDate(2027, 5, 4), QString::fromUtf8("a prorrogação")));
            else
                prompter.expect(c.recompra ? QString::fromUtf8("Título recomprado, foi gerado")
                                           : QString::fromUtf8("Título prorrogado, foi gerado"));
            clica(c.recompra ? t->sp_recompra : t->sp_prorrogar);
            EXPECT_EQ(prompter.pending(), 0);
            if (!c.aviso.isEmpty()) EXPECT_EQ(prompter.shown.value(prompter.shown.size() - 3), c.aviso);
            // the window shows the title as stored
            EXPECT_EQ(t->edDtPrevBaixa->text(), c.cheque.section('|', 4));
            clica(t->spSalvarItem);
            EXPECT_FALSE(t->isVisible());
        });
        modal.then([&](QDialog* w) {
            auto* d = input::activeAs<TFCadBorderoItens_subret>(w);
            if (!d) return;
            EXPECT_EQ(d->ed_dtorivenc->text(), c.origem);
            input::retype(d->ed_dtvenc, c.novaData);
            clica(d->sp_calcula);
            EXPECT_EQ(d->ed_valor->text(), c.encargos);
            if (c.duranteDialogo) outra();
            clica(d->sp_descok);
        });
        botaoTitulos(f, f->sbEditar, linha);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(
            rows(QString("SELECT TRIBUTADO, VL_TOTAL FROM TBL_CONTRATO_FAC_ITENS WHERE CHBORDEROITENS = "
                         "%1 ORDER BY CODIGO")
                     .arg(linha)),
            c.itens);
        EXPECT_EQ(
            rows(QString("SELECT TIPO_ORIGEM, DT_NOVA_VENC, DT_NOVA_PREVBAIXA, CAST(VL_COBRANCA AS "
                         "NUMERIC(15,2)) FROM TBL_BORDERO_ITENS_HIST WHERE CHBORDEROITENS = %1 ORDER BY "
                         "CODIGO")
                     .arg(linha)),
            c.historico);
        EXPECT_EQ(chequeDo(c.titulo), c.cheque);
        EXPECT_EQ(rows(QString("SELECT DT_VENCIMENTO, DT_PREVBAIXA FROM TBL_BORDERO_ITENS WHERE CODIGO = %1")
                           .arg(linha)),
                  QStringList{c.cheque.section('|', 3, 4)});
    }

    // the extended title gets its receivable; the borderô is reopened
    geraMovimentos(f, false);
    const QStringList pagos = {QString("%1|13/01/2027|1000").arg(linhaDo("1001")),
                               QString("%1|04/05/2027|750").arg(linha1003)};
    EXPECT_EQ(recebiveis(), pagos);
    prompter.expect(TFCadBordero::kMsgReabrir, "Sim");
    clica(f->sb_desvalidabordero);
    input::ctrl(f, Qt::Key_S);
    const QString excluir = QString::fromUtf8(
        "Item Título não pode ser excluido pois foi %1: os lançamentos nº %2 de Faturas em aberto do "
        "contrato "
        "nº 1 e o histórico do título no borderô se referem a ele; exclua antes esses lançamentos no "
        "contrato e "
        "o histórico (página \"Histórico / Parcelas\" do título) para depois excluir o Item Título!!!");
    const struct {
        int linha;
        QString recusa;
    } exclusoes[] = {
        {linha1003, excluir.arg("prorrogado", "1, 2 e 6") + "\n\n" + TFCadBordero::kMsgTituloMovimento},
        {linha1002, excluir.arg("prorrogado e recomprado", "3, 4 e 5")},
    };
    for (const auto& e : exclusoes) {
        prompter.expect("Deseja excluir o registro?", "Sim");
        prompter.expect(e.recusa);
        botaoTitulos(f, f->sbExcluir, e.linha);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(prompter.shown.last(), e.recusa);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = 11").toInt(), 3);
    EXPECT_EQ(recebiveis(), pagos);
    EXPECT_EQ(bordero(), QString("3954,81|3954,81|N"));
}
