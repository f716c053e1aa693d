#include "CadBoletoU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeraTituloOrigem.h"
#include "LtMovimentoU.h"
#include "MovDocumentos.h"
#include "MovimentoFixture.h"
#include "OtherWorkstation.h"
#include "RaisedException.h"
#include "RegistraBoletosU.h"
#include "WindowInput.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A window opened by name: records that it was shown and closes.
class MrJanelaFalsa : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)

public:
    bool Inclusao = false;
    QVariant Cod_Registro, Chave_Salva = 0;
};

// What the slip editor showed when it opened.
struct MrBoletoVisto {
    bool aberto = false;
    int chave = 0;
    bool inclusao = false;
    int itens = 0;
    QString total, origem;
    bool navegacao = true;
};

// The movement editor and list with the real slip editor behind "Boleto" and "Gera Boleto": a payer with
// a CPF and a slip configuration of bank 341. The slip windows are registered by each test.
class MrBoletoMovTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        Cod_Usuario = 1;
        setRights(TFLtMovimento::kScreen, "X", "X", "X", "X");
        setRights(208, "X", "X", "X", "X");
        exec("UPDATE TBL_CLIENTE SET CPF = '11144477735' WHERE CODIGO = 1");
        confBoleto();
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    static void registraBoleto() {
        Registra_Boletos();
        QCoreApplication::processEvents();
    }
    // Runs `acao`; the slip editor it opens is read and closed. Not opened: `aberto` false.
    MrBoletoVisto boletoDe(const std::function<void()>& acao) {
        MrBoletoVisto v;
        {
            ModalScript script;
            script.then([&](QDialog* w) {
                auto* f = input::activeAs<TFCadBoleto>(w);
                if (!f) return;
                v.aberto = true;
                v.chave = f->qryTabela.FieldByName("CODIGO").AsInteger();
                v.inclusao = f->Inclusao;
                v.itens = f->qryItens.Active() ? f->qryItens.RecordCount() : 0;
                v.total = f->edTotal->text();
                v.origem = f->lbOrigem->text();
                if (auto* painel = f->findChild<QWidget*>("PanelBtn1")) v.navegacao = painel->isVisible();
                f->reject();
            });
            acao();
            QCoreApplication::processEvents();
            if (!v.aberto) ui::clearModalDrivers();
        }
        return v;
    }
    // The slips stored: key|origin|origin key|payer|due date|value, and each one's items.
    QStringList boletos() {
        return rows("select CODIGO, ORIGEM_GERAL, CH_ORIGEM, CHCLIENTE, DATA_VENC, VALOR from TBL_BOLETO "
                    "order by CODIGO");
    }
    QStringList itens() {
        return rows("select CHBOLETO, CHMOVIMENTO, VALOR from TBL_ITENS_BOLETO order by CHMOVIMENTO");
    }
    TFCadMovimento* abreMov(int codigo) {
        auto* e = openEditor<TFCadMovimento>(false, codigo);
        QApplication::setActiveWindow(e);
        return e;
    }
    static QPushButton* botaoBoleto(TFCadMovimento* e) {
        auto* b = e->findChild<QPushButton*>("spBoleto");
        EXPECT_NE(b, nullptr);
        return b;
    }
    // Clicks rows of the grid, the later ones with Ctrl held.
    static void seleciona(TFLtMovimento* l, const QList<int>& linhas) {
        l->Grid1->clearSelection();
        for (int i = 0; i < linhas.size(); ++i) {
            const QRect r = l->Grid1->visualRect(l->Grid1->model()->index(linhas[i], 0));
            QTest::mouseClick(l->Grid1->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                              r.center());
        }
        for (int linha : linhas)
            l->Grid1->selectionModel()->select(l->Grid1->model()->index(linha, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

// "Boleto" of the movement editor (present, hidden) waits for the slip editor; then it makes a slip holding
// the installment, saved at once with its item, and the second time offers that slip.
TEST_F(MrBoletoMovTest, TheEditorsSlipIsMadeOnceWithItsItemAndOfferedAfterwards) {
    parcela(70, 70, 1, 0, {"100", "23.45"});
    auto* e = abreMov(70);
    QPushButton* b = botaoBoleto(e);
    EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(b->isEnabled()) << "the slip editor is not registered yet";
    registraBoleto();
    ASSERT_TRUE(b->isEnabled());

    const MrBoletoVisto novo = boletoDe([b] { b->click(); });
    ASSERT_TRUE(novo.aberto);
    EXPECT_EQ(novo.itens, 1);
    EXPECT_EQ(novo.total, "123,45");
    EXPECT_EQ(novo.origem, " Origem: Movimentação Financeira nº 70");
    EXPECT_FALSE(novo.navegacao);
    const QStringList salvos = boletos();
    ASSERT_EQ(salvos.size(), 1);
    EXPECT_EQ(salvos.first(), QString("%1|M|70|1|10/03/2024|123,45").arg(novo.chave));
    EXPECT_EQ(itens(), QStringList{QString("%1|70|123,45").arg(novo.chave)});

    prompter.expect(mov_documentos::Msg_Boleto_Existe, "Sim");
    const MrBoletoVisto existente = boletoDe([b] { b->click(); });
    EXPECT_TRUE(existente.aberto);
    EXPECT_FALSE(existente.inclusao);
    EXPECT_EQ(existente.chave, novo.chave);
    prompter.expect(mov_documentos::Msg_Boleto_Existe, "Não");
    EXPECT_FALSE(boletoDe([b] { b->click(); }).aberto);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(boletos().size(), 1);
    e->close();
}

// An expense, and any movement without a slip configuration, is refused with its message: no slip window,
// no slip.
TEST_F(MrBoletoMovTest, TheEditorRefusesAnExpenseAndAMissingConfiguration) {
    registraBoleto();
    parcela(71, 71, 1, 0, {"30"}, "D");
    parcela(72, 72, 1, 0, {"45"});
    auto* e = abreMov(71);
    prompter.expect(mov_documentos::Msg_Boleto_Despesa);
    EXPECT_FALSE(boletoDe([e] { botaoBoleto(e)->click(); }).aberto);
    e->close();

    exec("DELETE FROM TBL_CONFBOLETO");
    e = abreMov(72);
    prompter.expect(mov_documentos::Msg_Sem_ConfBoleto);
    EXPECT_FALSE(boletoDe([e] { botaoBoleto(e)->click(); }).aberto);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(boletos().isEmpty());
    e->close();
}

// The list's "Gera Boleto": one row makes its slip and offers it the second time; three selected rows make
// one slip with three items in list order, the value their sum and the last row the origin; a payable among
// the selected rows, or no configuration, refuses.
TEST_F(MrBoletoMovTest, TheListMakesASlipOfOneRowAndOneOfSeveralSelectedRows) {
    parcela(81, 81, 1, 0, {"10"});
    parcela(82, 82, 1, 0, {"20.5"});
    parcela(83, 83, 1, 0, {"30"});
    parcela(84, 84, 1, 0, {"40"}, "D");
    exec("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = '2024-04-0' || (COD_MOVIMENTO - 80)");
    auto* l = openList<TFLtMovimento>();
    EXPECT_FALSE(l->MenuItem1->isEnabled());
    registraBoleto();
    ASSERT_TRUE(l->MenuItem1->isEnabled());

    ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", 83));
    const MrBoletoVisto um = boletoDe([l] { l->MenuItem1->trigger(); });
    ASSERT_TRUE(um.aberto);
    EXPECT_EQ(boletos(), QStringList{QString("%1|M|83|1|03/04/2024|30").arg(um.chave)});
    prompter.expect(mov_documentos::Msg_Boleto_Existe, "Sim");
    EXPECT_EQ(boletoDe([l] { l->MenuItem1->trigger(); }).chave, um.chave);
    EXPECT_EQ(prompter.pending(), 0);
    exec("DELETE FROM TBL_ITENS_BOLETO");
    exec("DELETE FROM TBL_BOLETO");

    prompter.expect("Tem certeza que deseja agrupar 2 movimentos em um único boleto?", "Não");
    seleciona(l, {1, 2});
    EXPECT_FALSE(boletoDe([l] { l->MenuItem1->trigger(); }).aberto);
    EXPECT_TRUE(boletos().isEmpty());

    // rows 84, 83, 82, 81: the three receivables picked out of order
    seleciona(l, {3, 1, 2});
    prompter.expect("Tem certeza que deseja agrupar 3 movimentos em um único boleto?", "Sim");
    const MrBoletoVisto grupo = boletoDe([l] { l->MenuItem1->trigger(); });
    ASSERT_TRUE(grupo.aberto);
    EXPECT_EQ(grupo.itens, 3);
    EXPECT_EQ(grupo.total, "60,50");
    EXPECT_EQ(grupo.origem, " Origem: Movimentação Financeira nº 81");
    EXPECT_EQ(boletos(), QStringList{QString("%1|M|81|1|01/04/2024|60,5").arg(grupo.chave)});
    const QString k = QString::number(grupo.chave);
    EXPECT_EQ(itens(), (QStringList{k + "|81|10", k + "|82|20,5", k + "|83|30"}));

    seleciona(l, {0, 1, 2});
    prompter.expect(mov_documentos::Msg_Boleto_Despesa);
    EXPECT_FALSE(boletoDe([l] { l->MenuItem1->trigger(); }).aberto);
    EXPECT_EQ(boletos().size(), 1);
    exec("DELETE FROM TBL_ITENS_BOLETO");
    exec("DELETE FROM TBL_BOLETO");
    exec("DELETE FROM TBL_CONFBOLETO");
    seleciona(l, {1, 2});
    prompter.expect(mov_documentos::Msg_Sem_ConfBoleto);
    EXPECT_FALSE(boletoDe([l] { l->MenuItem1->trigger(); }).aberto);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(boletos().isEmpty());
    l->close();
}

// The list's grouped "Gera Boleto" over installments of which some already have a slip: those are named
// with their slips and left out; the rest make one slip, asked for when two or more, made at once when
// one; when every one has a slip nothing is made.
TEST_F(MrBoletoMovTest, TheGroupedSlipLeavesOutAndNamesInstallmentsAlreadyOnASlip) {
    for (int c = 81; c <= 84; ++c)
        parcela(c, c, 1, 0, {QString::number(c - 70)});
    auto* l = openList<TFLtMovimento>();
    registraBoleto();
    ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", 82));
    const MrBoletoVisto um = boletoDe([l] { l->MenuItem1->trigger(); });
    ASSERT_TRUE(um.aberto);
    auto linha = [l](int codigo) {
        const int campo = int(l->qryPrincipal.FieldNames().indexOf("COD_MOVIMENTO"));
        for (int r = 0; r < l->qryPrincipal.RecordCount(); ++r)
            if (l->qryPrincipal.valueAt(r, campo).toInt() == codigo) return r;
        return -1;
    };
    const QString fora = "\nEles ficam fora do novo boleto.";

    seleciona(l, {linha(81), linha(82), linha(83)});
    prompter.expect(mov_documentos::Msg_Movimentos_Com_Boleto + QString("82 (boleto nº %1).").arg(um.chave) +
                    fora);
    prompter.expect("Tem certeza que deseja agrupar 2 movimentos em um único boleto?", "Sim");
    const MrBoletoVisto grupo = boletoDe([l] { l->MenuItem1->trigger(); });
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_TRUE(grupo.aberto);
    EXPECT_EQ(grupo.itens, 2);
    EXPECT_EQ(grupo.total, "24,00");
    const QString u = QString::number(um.chave), g = QString::number(grupo.chave);
    EXPECT_EQ(itens(), (QStringList{g + "|81|11", u + "|82|12", g + "|83|13"}));

    // one left free: its slip at once, no grouping question
    seleciona(l, {linha(83), linha(84)});
    prompter.expect(mov_documentos::Msg_Movimentos_Com_Boleto +
                    QString("83 (boleto nº %1).").arg(grupo.chave) + fora);
    const MrBoletoVisto sozinho = boletoDe([l] { l->MenuItem1->trigger(); });
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_TRUE(sozinho.aberto);
    EXPECT_EQ(sozinho.itens, 1);
    EXPECT_EQ(sozinho.origem, " Origem: Movimentação Financeira nº 84");

    // none left: named in the list's order, nothing opened
    seleciona(l, {linha(82), linha(84)});
    prompter.expect(mov_documentos::Msg_Movimentos_Com_Boleto +
                    QString("84 (boleto nº %1), 82 (boleto nº %2).").arg(sozinho.chave).arg(um.chave));
    EXPECT_FALSE(boletoDe([l] { l->MenuItem1->trigger(); }).aberto);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(boletos().size(), 3);
    EXPECT_EQ(itens().size(), 4);
    l->close();
}

// The slip opened from a movement: "Imprimir" and "Abre bordero" are on, since the print and the borderô
// editor register with the slip windows.
TEST_F(MrBoletoMovTest, TheSlipsPrintAndBorderoAreOnWithTheSlipWindows) {
    registraBoleto();
    parcela(90, 90, 1, 0, {"15"});
    auto* e = abreMov(90);
    bool ligados[2] = {false, false};
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* f = input::activeAs<TFCadBoleto>(w);
            if (!f) return;
            ligados[0] = f->spAbreBordero->isEnabled();
            ligados[1] = f->spImprimir->isEnabled();
            f->reject();
        });
        botaoBoleto(e)->click();
    }
    EXPECT_TRUE(ligados[0]);
    EXPECT_TRUE(ligados[1]);
    e->close();
}

// The list's rows as the grid paints them: text by type, background by state, the current row filled with
// its type's colour.
TEST_F(MrBoletoMovTest, TheGridPaintsRowsByTypeAndState) {
    parcela(101, 101, 1, 0, {"10"}, "D");
    parcela(102, 102, 1, 0, {"10"});
    parcela(103, 103, 1, 0, {"10"});
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-03-10' WHERE COD_MOVIMENTO = 101");
    exec("UPDATE TBL_MOVIMENTO SET CUSTODIA = 'S', DT_CUSTODIA = '2024-03-01' WHERE COD_MOVIMENTO = 102");
    exec("UPDATE TBL_MOVIMENTO SET TIPO_DC = 'I', CUSTODIA = 'N' WHERE COD_MOVIMENTO = 103");
    auto* l = openList<TFLtMovimento>();
    QAbstractItemModel* m = l->Grid1->model();
    ASSERT_EQ(m->rowCount(), 3);
    auto cores = [m](int linha) {
        const QModelIndex i = m->index(linha, 1);
        return m->data(i, Qt::BackgroundRole).value<QColor>().name() + "/" +
               m->data(i, Qt::ForegroundRole).value<QColor>().name();
    };
    // newest first: 103 (current), 102, 101
    EXPECT_EQ(cores(0), "#800000/#ffffff");
    EXPECT_EQ(cores(1), "#ffffe0/#0000ff");
    EXPECT_EQ(cores(2), TFLtModelo::Cor3DClara().name() + "/#ff0000");
    QTest::keyClick(l->Grid1, Qt::Key_Down);
    EXPECT_EQ(cores(0), "#ffffff/#800000");
    EXPECT_EQ(cores(1), "#0000ff/#ffffff");
    l->close();
}

// The list's entries of other windows follow the registration: the report entries registered now open
// their dialogs; the open and settled movement lists stay off until registered.
TEST_F(MrBoletoMovTest, TheListsEntriesFollowTheRegisteredWindows) {
    auto* l = openList<TFLtMovimento>();
    int ligados = 0;
    for (QAction* a : l->PopupMenu_relatorios->actions()) {
        EXPECT_EQ(a->isEnabled(), FormRegistry::has(a->objectName())) << a->objectName().toStdString();
        ligados += a->isEnabled();
    }
    EXPECT_GE(ligados, 6) << "the financial reports are registered";
    EXPECT_EQ(l->sbMovAberto->isEnabled(), FormRegistry::has("TFLtMovimentoAberto"));
    EXPECT_EQ(l->sbMovBaixados->isEnabled(), FormRegistry::has("TFLtMovimentoBaixa"));

    setRights(FormRegistry::screenOf("TFRelContas"), "X", "X", "X", "X");
    QAction* contas = l->PopupMenu_relatorios->findChild<QAction*>("TFRelContas");
    ASSERT_NE(contas, nullptr);
    ASSERT_TRUE(contas->isEnabled());
    QString aberto;
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            aberto = w->metaObject()->className();
            w->reject();
        });
        contas->trigger();
    }
    EXPECT_EQ(aberto, "TFRelContas");

    FormRegistry::add("TFLtMovimentoAberto", 9087, [] { return static_cast<TForm*>(new MrJanelaFalsa); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(l->sbMovAberto->isEnabled());
    l->close();
}

#include "MrBoletoMovTest.moc"

// A sale's money is on one live slip: the whole sale's or its installments', never both. Each "Gera Boleto"
// refuses naming the live slip and makes none; a slip made on another workstation while the other one waits
// on screen is found when that one is written.
TEST_F(MrBoletoMovTest, ASalesMoneyIsOnOneLiveSlipTheWholeSalesOrItsInstallments) {
    registraBoleto();
    exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
         "CHCOD_MOVIMENTO) VALUES (7, 2, 'N', '2024-03-01', '2024-03-01', 1, 1, 1, 80)");
    parcela(80, 80, 1, 4, {"150"});
    parcela(81, 80, 2, 4, {"150"});
    TituloOrigem venda;
    venda.origemGeral = "V";
    venda.chOrigem = 7;
    venda.codCliente = 1;
    venda.valor = db::Money::fromScaled(30000, -2);
    venda.vencimentoBoleto = QDate(2024, 3, 10);
    venda.descricaoBoleto = "Origem Venda nº 7";
    auto* botao = new QToolButton;
    Gera_Titulo_Origem titulos(
        botao, [venda] { return std::optional<TituloOrigem>(venda); }, nullptr);
    // the sale list's "Gera Boleto", saved in the slip editor; `antes` runs while it waits on screen
    auto daVenda = [&](const std::function<void()>& antes = {}) {
        bool aberto = false;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = input::activeAs<TFCadBoleto>(w);
            if (!f) return;
            aberto = true;
            if (antes) antes();
            QTest::mouseClick(f->spSalvar, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (f->qryTabela.State() != db::DataSetState::Browse) f->qryTabela.Cancel();
            f->reject();
        });
        titulos.gera(Gera_Titulo_Origem::Titulo::Boleto);
        QCoreApplication::processEvents();
        if (!aberto) ui::clearModalDrivers();
        return aberto;
    };
    auto daParcela = [&](int movimento) {
        auto* e = abreMov(movimento);
        const MrBoletoVisto v = boletoDe([e] { botaoBoleto(e)->click(); });
        e->close();
        return v.aberto;
    };
    auto vivos = [this] {
        return rows("select CODIGO || ' ' || ORIGEM_GERAL from TBL_BOLETO where coalesce(CANCELADO, 'N') <> "
                    "'S' order by CODIGO");
    };
    auto daParcelaRecusa = [](int boleto) {
        return QString("A parcela 2 (Cód. Movimento 81) é da venda nº 7, que já tem o boleto nº %1, não "
                       "cancelado, de todo o seu valor: um boleto da parcela cobraria o mesmo dinheiro duas "
                       "vezes. Nada foi gravado; para cobrar por parcela, cancele antes o boleto nº %1.")
            .arg(boleto);
    };
    auto daVendaRecusa = [](int boleto) {
        return QString(
                   "A venda nº 7 já tem a parcela 1 (Cód. Movimento 80) no boleto nº %1, não cancelado: um "
                   "boleto de toda a venda cobraria o mesmo dinheiro duas vezes. Nada foi gravado; para "
                   "cobrar a venda num só boleto, cancele antes o boleto nº %1.")
            .arg(boleto);
    };

    // the whole sale's slip first: the installment's is refused, by the editor and by the database
    ASSERT_TRUE(daVenda());
    const int inteiro = scalar("select CODIGO from TBL_BOLETO where ORIGEM_GERAL = 'V'").toInt();
    ASSERT_GT(inteiro, 0);
    prompter.expect(daParcelaRecusa(inteiro));
    EXPECT_FALSE(daParcela(81));
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(vivos(), QStringList{QString("%1 V").arg(inteiro)});
    try {
        exec(QString("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (%1, 81, 150)")
                 .arg(inteiro));
        ADD_FAILURE() << "the database took the installment";
    } catch (const db::DbError& e) {
        EXPECT_EQ(db::raisedText(e), daParcelaRecusa(inteiro));
    }

    // cancelled, it leaves the installments free; the installment's slip then refuses the whole sale's
    exec(QString("UPDATE TBL_BOLETO SET CANCELADO = 'S', MOTIVO_CANCELAMENTO = 'cobrar por parcela' WHERE "
                 "CODIGO = %1")
             .arg(inteiro));
    EXPECT_TRUE(daParcela(80));
    const int daPrimeira = scalar("select CHBOLETO from TBL_ITENS_BOLETO where CHMOVIMENTO = 80").toInt();
    prompter.expect(daVendaRecusa(daPrimeira));
    EXPECT_FALSE(daVenda());
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(vivos(), QStringList{QString("%1 M").arg(daPrimeira)});

    // the installment's slip made on another workstation while the whole sale's waits on screen
    exec(QString("UPDATE TBL_BOLETO SET CANCELADO = 'S', MOTIVO_CANCELAMENTO = 'cobrar a venda' WHERE "
                 "CODIGO = %1")
             .arg(daPrimeira));
    int outro = 0;
    EXPECT_TRUE(daVenda([&] {
        otherWorkstationExec(
            copy.mainPath(),
            "INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
            "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, BAIXADO, ORIGEM_GERAL, CH_ORIGEM) "
            "VALUES (90, 1, 1, '2024-03-01', '2024-03-10', 150, 2, 1, 1, '90', 'N', 'M', 80)");
        otherWorkstationExec(
            copy.mainPath(),
            "INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (90, 80, 150)");
        outro = 90;
        prompter.expect(daVendaRecusa(90));
    }));
    EXPECT_EQ(outro, 90);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(vivos(), QStringList{"90 M"});
    delete botao;
}
