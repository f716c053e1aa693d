/*
 * Drives the title editors and lists the way a user would, with keys, clicks and typed text, and
 * checks both the screen and the rows left in TBL_DUPLICATAS. Message boxes are announced through
 * the prompter before the action that raises them, and a final pending count of zero proves that
 * each one appeared. Forms that open modally are handled by a ModalScript set up before the
 * blocking call, and its callback must close the form so that the call can return. The editor
 * tests begin without titles, while the list tests share four titles whose differences make each
 * selection return its own set of codes.
 */
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "GeraTituloOrigem.h"
#include "GlobaisU.h"
#include "LtVendaU.h"
#include "ModuloU.h"
#include "ParcelasTitulo.h"
#include "TituloFixture.h"

#include "Clock.h"
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

namespace {

class TituloEditorTest : public TituloTest {
protected:
    // Wraps a label in the editor's refusal message. The label is a parameter because bills and
    // notes name the same column differently, such as "Praça Pagamento" and "Pagável em" for
    // PRACA_PAGAMENTO.
    static QString obrigatorio(const QString& rotulo) {
        return "O campo \"" + rotulo + "\" é de preenchimento obrigatório!";
    }
};

} // namespace

// Each kind refuses its empty required fields in the field order, with its own labels; a typed title is a
// group of its own numbered by its code.
TEST_F(TituloEditorTest, TitlesTypedByHandAskForTheirFieldsInOrderAndNumberThemselves) {
    for (const QString tipo : {"D", "N"}) {
        SCOPED_TRACE(tipo.toStdString());
        const bool nota = tipo == "N";
        // The note editor is handled through a TFCadDuplicata pointer, so one sequence of steps
        // covers both kinds and only the labels and the kind's own controls differ.
        TFCadDuplicata* f = nota ? openEditor<TFCadNotapromissoria>(true) : openEditor<TFCadDuplicata>(true);
        EXPECT_EQ(f->windowTitle(), nota ? "Cadastro de Nota Promissória" : "Cadastro de Duplicata");
        EXPECT_FALSE(f->gbGeracao->isEnabled());
        EXPECT_EQ(f->qryTabela.FieldByName("TIPO").AsString(), nota ? "" : "M");
        // The type group exists only in the bill editor and the guarantor field only in the note
        // editor; the other kind holds a null pointer. Later steps on rgTipo therefore stay behind
        // the test on nota.
        EXPECT_EQ(f->rgTipo == nullptr, nota);
        EXPECT_EQ(f->edAvalista1 == nullptr, !nota);
        QWidget* obs = input<QLineEdit>(f, "OBS");

        // Each round saves with exactly one more field filled than the round before. The message
        // that comes back names the first field still empty, which is how the order of the checks
        // is proved.
        prompter.expect(obrigatorio("Valor"));
        ctrl(f, Qt::Key_S);
        input::retype(input<QLineEdit>(f, "VALOR"), "150,00");
        prompter.expect(obrigatorio(nota ? "Pagável em" : "Praça Pagamento"));
        ctrl(f, Qt::Key_S);
        input::retype(input<QLineEdit>(f, "PRACA_PAGAMENTO"), "CURITIBA");
        prompter.expect(obrigatorio("Dt. Vencimento"));
        ctrl(f, Qt::Key_S);
        data(f, "DT_VENCIMENTO", "10012024");
        prompter.expect(obrigatorio(nota ? "Nome Emitente (Devedor)" : "Nome do Sacado"));
        ctrl(f, Qt::Key_S);
        EXPECT_TRUE(f->edCliente->edLookup->hasFocus());
        contato(f->edCliente, "SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA", obs);
        if (!nota) {
            // A new bill already carries type "M", so the check for a missing type can only be
            // reached by clearing the column first.
            f->qryTabela.FieldByName("TIPO").Clear();
            prompter.expect(obrigatorio("Tipo Vend.Mercantil/Prest.Serv."));
            ctrl(f, Qt::Key_S);
            click(f->rgTipo->item(1));
        }
        // The beneficiary is required once the contact's data are chosen.
        EXPECT_FALSE(f->edEmitente->isEnabled());
        QRadioButton* cliente = f->rgTipoEmissao->item(1);
        // The click goes near the left edge at half height because a radio button reacts only over
        // its indicator and text, and the centre of a wide button may lie outside them.
        QTest::mouseClick(cliente, Qt::LeftButton, {}, QPoint(6, cliente->height() / 2));
        EXPECT_TRUE(f->edEmitente->isEnabled());
        prompter.expect(obrigatorio("Nome Beneficiário"));
        ctrl(f, Qt::Key_S);
        // trade bills draw on companies only
        contato(f->edEmitente, nota ? "COSTA" : "OFICINA", obs);
        ctrl(f, Qt::Key_S);
        EXPECT_EQ(prompter.pending(), 0);

        // The code is read only after the successful save, since the expected origin, invoice and
        // order numbers are all built from it.
        const int codigo = f->keyField().AsInteger();
        ASSERT_GT(codigo, 0);
        const QString c = QString::number(codigo);
        // With code 12 a bill must read "12|12|D|12 - 1/1|D|S|2|N|N|1": the title is its own
        // origin, the second type choice stored "S", and contact 2 is the beneficiary. A note has
        // an empty type and contact 3 instead.
        EXPECT_EQ(rows("select CH_ORIGEM, NF_FATURA_NUM, ORIGEM_GERAL, NUM_ORDEM, DUPLICATA_NOTAPROM, TIPO, "
                       "CHEMITENTE, BAIXA, PROTESTO, PARCELA from TBL_DUPLICATAS where CODIGO = " +
                       c),
                  QStringList{c + "|" + c + "|" + tipo + "|" + c + " - 1/1|" + tipo + "|" +
                              (nota ? "" : "S") + "|" + (nota ? "3" : "2") + "|N|N|1"});
        EXPECT_EQ(f->lbOrigem->text(), " Origem: Local");
        EXPECT_TRUE(f->gbGeracao->isEnabled());
        EXPECT_EQ(f->Chave_Salva.toInt(), codigo);

        // Settlement: "Sim" fills today, "Não" clears it.
        ctrl(f, Qt::Key_E);
        QRadioButton* sim = f->rgBaixa->item(0);
        QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
        EXPECT_EQ(f->qryTabela.FieldByName("DT_BAIXA").AsDate(), os::Clock::today());
        EXPECT_TRUE(f->edDtBaixa->isEnabled());
        QRadioButton* nao = f->rgBaixa->item(1);
        QTest::mouseClick(nao, Qt::LeftButton, {}, QPoint(6, nao->height() / 2));
        EXPECT_TRUE(f->qryTabela.FieldByName("DT_BAIXA").IsNull());
        EXPECT_FALSE(f->edDtBaixa->isEnabled());
        ctrl(f, Qt::Key_Z);
        // Deleted here so that the second kind starts with the first editor gone.
        delete f;
    }
}

TEST_F(TituloEditorTest, ATitleFromAMovementShowsUnsavedAndNaoLeavesNothing) {
    // The callback fills the origin, contact, amount and due date before the editor shows, which
    // is why the fields below are already populated when they are read.
    auto* f = openEditor<TFCadDuplicata>(true, 0, [](TFCadDuplicata& e) {
        e.Origem_Geral = "M";
        e.Ch_Origem = 55;
        e.Cod_Cliente = 1;
        // 12345 scaled by -2 is 123.45, shown as "123,45" in the field.
        e.Valor = db::Money::fromScaled(12345, -2);
        e.Dt_Vencimento = QDate(2024, 3, 5);
    });
    EXPECT_TRUE(f->qryTabela.State() == db::DataSetState::Insert);
    EXPECT_EQ(f->lbOrigem->text(), " Origem: Movimentação Financeira nº 55");
    EXPECT_EQ(input<QLineEdit>(f, "PRACA_PAGAMENTO")->text(), "");
    // The number of the movement doubles as the invoice number, while the place of payment above
    // stays empty and is left to the user.
    EXPECT_EQ(input<QLineEdit>(f, "NF_FATURA_NUM")->text(), "55");
    EXPECT_EQ(input<QLineEdit>(f, "VALOR")->text(), "123,45");
    EXPECT_EQ(input<QLineEdit>(f, "DT_VENCIMENTO")->text(), "05/03/2024");
    EXPECT_EQ(f->edCliente->edLookup->text(), "SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA");
    prompter.expect("Deseja Salvar as alterações?", "Não");
    EXPECT_TRUE(fecha(f));
    // The condition "1 = 1" counts the whole table, so zero shows that the title was only ever in
    // the editor.
    EXPECT_EQ(count("TBL_DUPLICATAS", "1 = 1"), 0);
    EXPECT_EQ(prompter.pending(), 0);
}

// A consolidated sale's "Gera Duplicata": the title and its installments are stored before the editor
// shows; the second time the existing title is offered.
TEST_F(TituloEditorTest, ASaleMakesItsBillsAtOnceAndOffersThemTheSecondTime) {
    FormRegistry::add<TFLtVenda>();
    setRights(29, "X", "X", "X", "X");
    // The mode is a global, set before the list opens and cleared straight after, so that it does
    // not reach the forms opened later.
    Modo_Lista_Venda = "2";
    exec(
        "INSERT INTO TBL_VENDA (CODIGO, TIPO, NUM_NF, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
        "CORTESIA, CANCELADA, PAG) VALUES (7, 2, 'VD-7', '2024-05-01', '2024-05-06', 1, 1, 20, 'N', 'N', "
        "'N')");
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)");
    exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 7, 1, 1, "
         "1000.01)");
    auto* lista = openList<TFLtVenda>();
    Modo_Lista_Venda.clear();
    ASSERT_TRUE(lista->Titulos->GeraDuplicata1->isEnabled());
    QStringList vistos;
    {
        // gera() does not return while the editor is open, so the script has to be in place first.
        // The group is read inside the callback, with the editor still open, and compared
        // afterwards; that proves the rows were stored before the user could do anything.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = active<TFCadDuplicata>(w);
            ASSERT_NE(e, nullptr);
            vistos = grupo(7, "V");
            EXPECT_FALSE(e->PanelBtn1->isEnabled());
            EXPECT_EQ(e->lbOrigem->text(), " Origem: Venda Consolidada nº 7");
            EXPECT_EQ(e->cbCondPag->currentText(), "T 50/50");
            EXPECT_EQ(e->qryParcelas.RecordCount(), 2);
            e->close();
        });
        lista->Titulos->gera(Gera_Titulo_Origem::Titulo::Duplicata);
    }
    // The due dates run from the invoicing date, not the sale date: 2024-05-06 plus 30 and 60 days
    // gives 5 June and 5 July. The total of 1000.01 does not halve evenly, and the odd cent goes
    // to the first installment.
    EXPECT_EQ(vistos, (QStringList{"1|500.01|2024-06-05|7 - 1/2", "2|500.00|2024-07-05|7 - 2/2"}));
    // A single distinct row means both installments agree. The invoice number is the sale's code
    // 7, not its NUM_NF "VD-7".
    EXPECT_EQ(rows("select distinct PRACA_PAGAMENTO, CH_COD_CLIENTE, NF_FATURA_NUM from TBL_DUPLICATAS"),
              QStringList{"CURITIBA|1|7"});

    // Second time: the question; "Não" opens nothing, "Sim" the first title.
    const QString pergunta = "Atenção! Duplicata já cadastrada, deseja visualizá-las?";
    // No ModalScript is prepared for "Não", because no editor may open.
    prompter.expect(pergunta, "Não");
    lista->Titulos->gera(Gera_Titulo_Origem::Titulo::Duplicata);
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = active<TFCadDuplicata>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->qryTabela.FieldByName("PARCELA").AsInteger(), 1);
            EXPECT_FALSE(e->PanelBtn1->isEnabled());
            e->close();
        });
        prompter.expect(pergunta, "Sim");
        lista->Titulos->gera(Gera_Titulo_Origem::Titulo::Duplicata);
    }
    // Neither answer to the question adds rows; the two stored bills are still the only ones.
    EXPECT_EQ(count("TBL_DUPLICATAS", "1 = 1"), 2);
    // Without a city the place of payment is "LOCAL"; a note never gets a type.
    exec("UPDATE TBL_DADOS SET CIDADE = NULL");
    {
        ModalScript script;
        script.then([&](QDialog* w) { w->close(); });
        lista->Titulos->gera(Gera_Titulo_Origem::Titulo::NotaPromissoria);
    }
    // Notes are a group apart from the bills of the same sale, so they are made without the
    // question. The empty type shows as nothing between two bars.
    EXPECT_EQ(rows("select PARCELA, PRACA_PAGAMENTO, TIPO, NUM_ORDEM from TBL_DUPLICATAS where "
                   "DUPLICATA_NOTAPROM = 'N' order by PARCELA"),
              (QStringList{"1|LOCAL||7 - 1/2", "2|LOCAL||7 - 2/2"}));
    EXPECT_EQ(prompter.pending(), 0);
}

namespace {

class TituloListaTest : public TituloTest {
protected:
    void SetUp() override {
        TituloTest::SetUp();
        // Title 1 is settled; 2 and 3 are open, with 2 drawn on contact 3 and protested below; 4
        // is a note. The expected lists in the tests depend on this mix, so a changed row changes
        // several of them.
        titulo(1, "D", "100.00", "2024-01-10", "D", 0, 1, 1, "S");
        titulo(2, "D", "200.00", "2024-01-11", "D", 0, 1, 3, "N");
        titulo(3, "D", "300.00", "2024-01-12", "D", 0, 1, 1, "N");
        titulo(4, "N", "400.00", "2024-01-13", "N", 0, 1, 1, "N");
        exec("UPDATE TBL_DUPLICATAS SET PROTESTO = 'S' WHERE CODIGO = 2");
    }
    // Walks the list's own query and puts it back on the first row. Any position held before the
    // call is lost, so a Locate has to come after it.
    static QList<int> codigos(TFLtModelo* f) {
        QList<int> r;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            r << f->qryPrincipal.FieldByName("CODIGO").AsInteger();
        f->qryPrincipal.First();
        return r;
    }
};

} // namespace

TEST_F(TituloListaTest, SelectionsKeepTheKindAndASimpleFilterNarrowsThem) {
    auto* f = openList<TFLtDuplicata>();
    EXPECT_EQ(f->windowTitle(), "Listagem de Duplicatas");
    EXPECT_EQ(codigos(f), (QList<int>{3, 2, 1}));
    // Pairs a selection button's index with the codes it must leave: 1 settled, 2 open, 3
    // protested, 4 not protested, 0 everything. Ending on 0 also shows that a selection can be
    // undone.
    const struct {
        int opcao;
        QList<int> esperado;
    } casos[] = {{1, {1}}, {2, {3, 2}}, {3, {2}}, {4, {3, 1}}, {0, {3, 2, 1}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        click(f->rbSeleciona[c.opcao]);
        EXPECT_EQ(codigos(f), c.esperado);
    }
    // "Em Aberto" plus the drawee's name.
    click(f->rbSeleciona[2]);
    const int sacado = f->cbCampo->findText("Nome do Sacado");
    ASSERT_GE(sacado, 0);
    f->cbCampo->setCurrentIndex(sacado);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is raised by hand to make the form react to the new field.
    emit f->cbCampo->activated(sacado);
    input::retype(f->edValorString, "SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA");
    click(f->sbExecutar);
    // The open bills are 3 and 2, and 2 has another drawee, so only 3 passes both conditions.
    EXPECT_EQ(codigos(f), QList<int>{3});
    // colours by settlement
    EXPECT_EQ(TFLtDuplicata::Cores_Linha("N", false)->text, QColor(Qt::red));
    EXPECT_EQ(TFLtDuplicata::Cores_Linha("S", false)->text, QColor(Qt::blue));
    EXPECT_EQ(TFLtDuplicata::Cores_Linha("S", true)->background, QColor(Qt::blue));
    // A settlement value that is neither "S" nor "N" yields no colours at all rather than a
    // default.
    EXPECT_FALSE(TFLtDuplicata::Cores_Linha("", false).has_value());
    // the legend: the settled sample turns light face while pressed, cyan once released
    click(f->sbLegenda);
    ASSERT_TRUE(f->lbAmostras[0]->isVisible());
    EXPECT_EQ(f->lbAmostras[0]->text(), "Duplicata Baixada");
    auto fundo = [](QWidget* w) { return w->palette().color(QPalette::Window); };
    EXPECT_EQ(fundo(f->lbAmostras[1]), QColor(Qt::white));
    // Press and release are sent separately because the pressed colour can be seen only between
    // them.
    QTest::mousePress(f->lbAmostras[0], Qt::LeftButton);
    EXPECT_EQ(fundo(f->lbAmostras[0]), TFLtModelo::Cor3DClara());
    QTest::mouseRelease(f->lbAmostras[0], Qt::LeftButton);
    EXPECT_EQ(fundo(f->lbAmostras[0]), QColor(Qt::cyan));
    QTest::mouseClick(f->lbAmostras[1], Qt::LeftButton);
    EXPECT_EQ(fundo(f->lbAmostras[1]), QColor(Qt::white)) << "the other sample keeps its colour";

    auto* n = openList<TFLtNotapromissoria>();
    EXPECT_EQ(n->windowTitle(), "Listagem de Notas Promissórias");
    EXPECT_EQ(codigos(n), QList<int>{4});
    click(n->rbSeleciona[1]);
    // The only note is open, so the settled selection is empty; a settled bill must not appear in
    // its place.
    EXPECT_EQ(codigos(n), QList<int>{});
}

TEST_F(TituloListaTest, DeletingOneInstallmentKeepsTheOthersAndNovoStandsOnTheNewTitle) {
    // Splits title 3 into a group of three. The list then holds title 1 and these three rows,
    // since 2 loses its drawee below and 4 is a note.
    ASSERT_TRUE(ParcelasTitulo(Modulo->Conect, "D").gerarPorCondicao(3, 22).feito);
    // a drawee gone from an old database is not listed
    exec("ALTER TABLE TBL_DUPLICATAS DROP CONSTRAINT FK_TBL_DUPLICATAS_CLIENTE");
    exec("UPDATE TBL_DUPLICATAS SET CH_COD_CLIENTE = 99 WHERE CODIGO = 2");
    auto* f = openList<TFLtDuplicata>();
    const QList<int> antes = codigos(f);
    EXPECT_FALSE(antes.contains(2));
    ASSERT_EQ(antes.size(), 4); // 1, 3 and its two installments
    // Delete acts on the current row, so the list is placed on the middle installment. The
    // remaining ones must keep their numbers 1/3 and 3/3 and their dates 30 and 90 days after
    // 2024-01-12.
    ASSERT_TRUE(
        f->qryPrincipal.Locate("CODIGO", scalar("select CODIGO from TBL_DUPLICATAS where CH_ORIGEM = 3 "
                                                "and PARCELA = 2")));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(grupo(3, "D"), (QStringList{"1|99.99|2024-02-11|3 - 1/3", "3|99.99|2024-04-11|3 - 3/3"}));

    // "Novo": the list is read again and stands on the new title.
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = active<TFCadDuplicata>(w);
            ASSERT_NE(e, nullptr);
            input::retype(input<QLineEdit>(e, "VALOR"), "75,00");
            input::retype(input<QLineEdit>(e, "PRACA_PAGAMENTO"), "LONDRINA");
            data(e, "DT_VENCIMENTO", "01022024");
            contato(e->edCliente, "COSTA", input<QLineEdit>(e, "OBS"));
            ctrl(e, Qt::Key_S);
            e->close();
        });
        // The Insert key opens the modal editor, so the script that fills, saves and closes it is
        // already waiting.
        QTest::keyClick(f->Grid1, Qt::Key_Insert);
    }
    // The highest code belongs to the title just saved, which gives the expected position without
    // relying on a fixed number.
    const int novo = scalar("select max(CODIGO) from TBL_DUPLICATAS").toInt();
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), novo);
    EXPECT_EQ(f->qryPrincipal.FieldByName("NOME_FANTASIA").AsString(), "COSTA");
    EXPECT_EQ(prompter.pending(), 0);
}
