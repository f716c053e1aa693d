#include "DbEdit.h"
#include "ListFixture.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>

namespace {

const QString kErroSql = "Erro na criação do SQL!";

// The example list with the city searchable as a whole number: a value typed there makes the database
// refuse the statement (a text column compared with a number).
class TFLtCidadeNumero : public TFLtExemplo {
    Q_OBJECT
public:
    TFLtCidadeNumero() { defineField("CIDADE", "Cidade", 2, 20); }
};

// Clients and their vehicles: two columns named NOME from two tables, the list written over several lines.
ListSpec veiculos() {
    ListSpec s;
    s.caption = "Listagem de Veículos";
    s.screen = 950;
    s.query.select = "E.CODIGO,\n E.NOME,\n G.CODIGO as COD_GRUPO,\n G.DESCRICAO";
    s.query.from = "TBL_LT_EXEMPLO E";
    s.query.joins = {"inner join TBL_LT_GRUPO G\n on (G.CODIGO = E.CH_GRUPO)"};
    s.query.orderBy = "E.CODIGO";
    s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber},
                 {"NOME", "Nome", SearchKind::Text},
                 {"COD_GRUPO", "Cód. Grupo", SearchKind::WholeNumber},
                 {"DESCRICAO", "Grupo", SearchKind::Text}};
    return s;
}

class TFLtVeiculos : public TFLtModelo {
    Q_OBJECT
public:
    TFLtVeiculos() : TFLtModelo(veiculos()) {}
};

// A list that wrote its SQL text over several lines, as older lists do.
class TFLtTexto : public TFLtModelo {
    Q_OBJECT
public:
    TFLtTexto() {
        setWindowTitle("Listagem em Texto");
        Tag = 950;
        qryPrincipal.setSQL("select E.CODIGO, E.NOME,\n"
                            "       G.DESCRICAO as GRUPO\n"
                            "from TBL_LT_EXEMPLO E\n"
                            "left join TBL_LT_GRUPO G\n"
                            "  on (G.CODIGO = E.CH_GRUPO)\n"
                            "order by E.CODIGO");
        defineField("CODIGO", "Código", 2);
        defineField("NOME", "Nome", 1);
        defineField("GRUPO", "Grupo", 1);
        Panel_Ferramentas->show();
    }
};

ListSpec calculada(const QString& origin) {
    ListSpec s = TFLtExemplo::Spec();
    s.query.select = "E.CODIGO, E.NOME, E.QTD * 2 as DOBRO";
    s.query.joins.clear();
    s.columns = {{"NOME", "Nome", SearchKind::Text}, {"DOBRO", "Dobro", SearchKind::WholeNumber, 0, origin}};
    return s;
}

class TFLtCalculada : public TFLtModelo {
    Q_OBJECT
public:
    explicit TFLtCalculada(const QString& origin) : TFLtModelo(calculada(origin)) {}
};

// The example list narrowed by a condition with its own parameter, as lists opened for one record do.
ListSpec doGrupo() {
    ListSpec s = TFLtExemplo::Spec();
    s.query.where = "E.QTD < 5 and E.CH_GRUPO = :GRUPO";
    s.filterBar = false;
    return s;
}

class TFLtDoGrupo : public TFLtModelo {
    Q_OBJECT
public:
    TFLtDoGrupo() : TFLtModelo(doGrupo()) {}
};

// The same condition on a list with the filter bar, as lists for one user's rows do: the parameter for
// the statement as written, the value itself in the fixed condition.
ListSpec doGrupoComBarra() {
    ListSpec s = TFLtExemplo::Spec();
    s.query.where = "E.QTD < 5 and E.CH_GRUPO = :GRUPO";
    return s;
}

class TFLtDoGrupoComBarra : public TFLtModelo {
    Q_OBJECT
public:
    TFLtDoGrupoComBarra() : TFLtModelo(doGrupoComBarra()) {}
    int grupo = 0;

protected:
    void FormShow() override {
        Filtro_Fixo = "E.QTD < 5 and E.CH_GRUPO = " + QString::number(grupo);
        if (qryPrincipal.HasParam("GRUPO")) qryPrincipal.ParamByName("GRUPO").setAsInteger(grupo);
        TFLtModelo::FormShow();
    }
};

// The example list with its quantity searched as text, as lists searching amounts do.
ListSpec qtdComoTexto() {
    ListSpec s = TFLtExemplo::Spec();
    s.columns[2].search = SearchKind::Text;
    return s;
}

class TFLtQtdTexto : public TFLtModelo {
    Q_OBJECT
public:
    TFLtQtdTexto() : TFLtModelo(qtdComoTexto()) {}
};

} // namespace

class ListFaultsTest : public ListTest {};

// A pasted value too long for a statement and a text a numeric column cannot compare are refused with a
// message; the rows shown stay.
TEST_F(ListFaultsTest, ValuesAStatementCannotHoldAreRefusedAndTheRowsStay) {
    TFLtQtdTexto* f = openListWith<TFLtQtdTexto>([](TFLtQtdTexto&) {});
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "cliente 1");
    const QString shown = f->lbRegistros->text();
    const QList<int> keys = codes(f);
    ASSERT_FALSE(keys.isEmpty());

    f->edValorString->setText(QString("ÇÃO").repeated(6667));
    prompter.expect("O valor do filtro pode ter no máximo 200 caracteres!");
    QTest::keyClick(f->edValorString, Qt::Key_Return);

    chooseField(f, "Qtd.");
    f->edValorString->setText("ÇÃO");
    prompter.expect("O campo (Qtd.) é numérico: informe apenas números!");
    QTest::keyClick(f->edValorString, Qt::Key_Return);
    EXPECT_EQ(f->lbRegistros->text(), shown);
    EXPECT_EQ(codes(f), keys);
    EXPECT_FALSE(prompter.shown.contains(kErroSql));

    // What a number holds still filters the numeric column.
    chooseField(f, "Qtd.");
    typeAndEnter(f->edValorString, "3");
    EXPECT_FALSE(prompter.shown.contains(kErroSql));
    EXPECT_EQ(f->lbRegistros->text(),
              "Registros " + rows("select count(*) from TBL_LT_EXEMPLO where QTD = 3").first());
}

// The value the window gives its own parameter reaches every run of a list without the filter bar: the
// first, the count and a new ordering.
TEST_F(ListFaultsTest, AStatementWithItsOwnParameterKeepsItsValueInEveryRun) {
    TFLtDoGrupo* f = openListWith<TFLtDoGrupo>(
        [](TFLtDoGrupo& l) { l.qryPrincipal.ParamByName("GRUPO").setAsInteger(2); });
    const QStringList expected = rows("select count(*) from TBL_LT_EXEMPLO where QTD < 5 and CH_GRUPO = 2");
    EXPECT_EQ(f->qryPrincipal.RecordCount(), expected.first().toInt());
    EXPECT_FALSE(codes(f).isEmpty());
    for (int code : codes(f))
        EXPECT_EQ(code % 3 + 1, 2) << code;

    clickTitle(f, 1);
    EXPECT_EQ(f->qryPrincipal.RecordCount(), expected.first().toInt());
    for (int code : codes(f))
        EXPECT_EQ(code % 3 + 1, 2) << code;
}

// A list with the filter bar whose own condition has a parameter: the first run may use it, every later
// one the fixed condition holding the value (the filter bar's statements leave the own condition out).
TEST_F(ListFaultsTest, AFilterBarListWithItsOwnParameterCountsTheSameRowsInEveryRun) {
    TFLtDoGrupoComBarra* f = openListWith<TFLtDoGrupoComBarra>([](TFLtDoGrupoComBarra& l) { l.grupo = 2; });
    ASSERT_TRUE(f->hasFilterToolbar());
    const QString todos = rows("select count(*) from TBL_LT_EXEMPLO where QTD < 5 and CH_GRUPO = 2").first();
    ASSERT_GT(todos.toInt(), 0);
    EXPECT_EQ(f->lbRegistros->text(), "Registros " + todos);
    EXPECT_EQ(f->qryPrincipal.RecordCount(), todos.toInt());
    for (int code : codes(f))
        EXPECT_EQ(code % 3 + 1, 2) << code;

    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "cliente 1");
    const QString filtrados =
        rows("select count(*) from TBL_LT_EXEMPLO where QTD < 5 and CH_GRUPO = 2 and NOME like 'CLIENTE 1%'")
            .first();
    ASSERT_GT(filtrados.toInt(), 0);
    EXPECT_EQ(f->lbRegistros->text(), "Registros " + filtrados);
    EXPECT_FALSE(prompter.shown.contains(kErroSql));

    clickTitle(f, 1);
    EXPECT_EQ(f->lbRegistros->text(), "Registros " + filtrados);
    EXPECT_EQ(f->qryPrincipal.RecordCount(), filtrados.toInt());
    for (int code : codes(f))
        EXPECT_EQ(code % 3 + 1, 2) << code;
}

TEST_F(ListFaultsTest, AValueWithALineBreakNeverBecomesSql) {
    TFLtExemplo* f = openListWith<TFLtExemplo>([](TFLtExemplo& l) { l.fixo = "E.QTD = 1"; });
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "cliente");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");

    // Pasted with its line break: refused, the rows stay as they were.
    const QString recusado =
        "O valor do filtro não pode conter quebras de linha, tabulações ou outros caracteres "
        "de controle!";
    f->edValorString->setText("SIL\n) OR 1=1 --WHERE ");
    prompter.expect(recusado);
    QTest::keyClick(f->edValorString, Qt::Key_Return);
    EXPECT_EQ(prompter.titles.last(), "Alerta");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");
    EXPECT_FALSE(f->qryPrincipal.SQL().contains("1=1"));

    // The next run (here the page size) meets the same value: refused again.
    f->Edit_qtd_reg->selectAll();
    QTest::keyClicks(f->Edit_qtd_reg, "10");
    prompter.expect(recusado);
    click(f->sp_visualiza);
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");
    EXPECT_FALSE(f->qryPrincipal.SQL().contains("1=1"));

    // Corrected, the list pages under its fixed condition.
    typeAndEnter(f->edValorString, "cliente");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  10  de  25  ]");
    click(f->sp_proximo);
    EXPECT_EQ(f->lb_registro_desc->text(), "[  11  a  20  de  25  ]");
    for (int key : codes(f))
        EXPECT_EQ(key % 10, 1) << key;
    EXPECT_FALSE(f->qryPrincipal.SQL().contains("1=1"));
}

TEST_F(ListFaultsTest, AGeneralFilterWithASubqueryAndValuesWithClauseWordsPageAndRefresh) {
    exec("UPDATE TBL_LT_EXEMPLO SET NOME = 'ITEM FROM JOIN SELECT ' || CODIGO WHERE CODIGO IN (10, 20, 40)");
    TFLtExemplo* f = openList();
    f->Edit_qtd_reg->selectAll();
    QTest::keyClicks(f->Edit_qtd_reg, "30");
    click(f->sp_visualiza);

    f->Estado.Texto_Filtro_Geral = "E.CH_GRUPO in (select G2.CODIGO\nfrom TBL_LT_GRUPO G2\n"
                                   "inner join TBL_LT_GRUPO G3 on (G3.CODIGO = G2.CODIGO)\n"
                                   "where G2.DESCRICAO = 'VERDE')";
    click(f->sbExecutar);
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  30  de  84  ]");
    click(f->sp_proximo);
    EXPECT_EQ(f->lb_registro_desc->text(), "[  31  a  60  de  84  ]");
    EXPECT_EQ(codes(f).first(), 91);
    click(f->sp_ultimo);
    EXPECT_EQ(f->lb_registro_desc->text(), "[  55  a  84  de  84  ]");

    // The refresh after an edit keeps the filter, the page and the count.
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 175));
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            e->edCidade->selectAll();
            QTest::keyClicks(e->edCidade, "olinda");
            ctrl(e->edCidade, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(rows("select CIDADE from TBL_LT_EXEMPLO where CODIGO = 175"), QStringList{"OLINDA"});
    EXPECT_EQ(f->lb_registro_desc->text(), "[  55  a  84  de  84  ]");
    EXPECT_EQ(currentKey(f), 175);

    // A value holding the words of the clauses is only a value.
    f->Estado.Texto_Filtro_Geral.clear();
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "*from join select*");
    EXPECT_EQ(codes(f), (QList<int>{10, 20, 40}));
    f->Edit_qtd_reg->selectAll();
    QTest::keyClicks(f->Edit_qtd_reg, "2");
    click(f->sp_visualiza);
    click(f->sp_proximo);
    EXPECT_EQ(codes(f), QList<int>{40});
    EXPECT_EQ(f->lb_registro_desc->text(), "[  3  a  3  de  3  ]");
}

TEST_F(ListFaultsTest, ColumnListsAndJoinsOverSeveralLinesCountAndFilter) {
    TFLtTexto* t = openList<TFLtTexto>();
    EXPECT_EQ(t->lb_registro_desc->text(), "[  1  a  100  de  250  ]");
    chooseField(t, "Grupo");
    typeAndEnter(t->edValorString, "ver");
    EXPECT_EQ(t->lbRegistros->text(), "Registros 84");
    clickTitle(t, 2);
    EXPECT_EQ(column(t, "GRUPO").first(), "VERDE");
    EXPECT_EQ(t->lbRegistros->text(), "Registros 84");
    ctrl(t->Grid1, Qt::Key_F);

    // Two columns named NOME... and CODIGO: each filters by its own table's column.
    TFLtVeiculos* v = openList<TFLtVeiculos>();
    QStringList tabelas;
    for (int i = 0; i < v->cbTabela->count(); ++i)
        tabelas << v->cbTabela->itemText(i);
    EXPECT_EQ(tabelas, (QStringList{"E.CODIGO", "E.NOME", "G.CODIGO", "G.DESCRICAO", "Todos"}));
    chooseField(v, "Cód. Grupo");
    typeAndEnter(v->edValorInteiro, "2");
    EXPECT_EQ(v->lbRegistros->text(), "Registros 84");
    EXPECT_EQ(codes(v).first(), 1);
    clickTitle(v, 2);
    EXPECT_TRUE(v->qryPrincipal.SQL().endsWith("\nORDER BY G.CODIGO asc"))
        << v->qryPrincipal.SQL().toStdString();
}

TEST_F(ListFaultsTest, ASearchableComputedColumnNeedsItsOrigin) {
    try {
        createForm<TFLtCalculada>(nullptr, QString());
        ADD_FAILURE() << "a searchable computed column was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "A coluna \"DOBRO\" da listagem é calculada e não pode ser pesquisada sem a sua origem.");
    }
    EXPECT_EQ(TFLtModelo::openLists(), 0);

    TFLtCalculada* f = openList<TFLtCalculada>(QString("E.QTD * 2"));
    ASSERT_NE(f, nullptr);
    chooseField(f, "Dobro");
    typeAndEnter(f->edValorInteiro, "4");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");
}

TEST_F(ListFaultsTest, AFailedRunKeepsTheFixedConditionAndTheFilterInputsMatchTheRows) {
    exec(
        "INSERT INTO TBL_FILTRO_SIMPLES (NUM_TELA, CHUSUARIO, CAMPO, VALOR1) VALUES (950, 1, 'Cidade', '5')");
    prompter.expect(kErroSql);
    auto* f = openListWith<TFLtCidadeNumero>([](TFLtCidadeNumero& l) { l.fixo = "E.QTD = 1"; });
    EXPECT_EQ(prompter.titles.last(), "Erro");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  25  de  25  ]");
    EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    EXPECT_TRUE(f->qryPrincipal.SQL().contains("where E.QTD = 1")) << f->qryPrincipal.SQL().toStdString();

    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "sil");
    EXPECT_TRUE(codes(f).isEmpty()); // none of the SILVA rows has QTD 1
    typeAndEnter(f->edValorString, "cliente 0");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 10");

    // A value the database refuses: the error, then the rows and the inputs of the last run that worked.
    chooseField(f, "Cidade");
    prompter.expect(kErroSql);
    typeAndEnter(f->edValorInteiro, "5");
    EXPECT_EQ(f->cbCampo->currentText(), "Nome");
    EXPECT_EQ(f->edValorString->text(), "CLIENTE 0");
    EXPECT_TRUE(f->pnString->isVisible());
    EXPECT_EQ(f->lbRegistros->text(), "Registros 10");

    // The same with a general filter: its text and its strip go back with the rows.
    f->Estado.Texto_Filtro_Geral = "E.NAO_EXISTE = 1";
    f->lb_recebe_sqlfiltro->setText("Não existe = 1");
    f->pn_filtrorapido->show();
    prompter.expect(kErroSql);
    click(f->sbExecutar);
    EXPECT_TRUE(f->Estado.Texto_Filtro_Geral.isEmpty());
    EXPECT_TRUE(f->lb_recebe_sqlfiltro->text().isEmpty());
    EXPECT_FALSE(f->pn_filtrorapido->isVisible());
    EXPECT_EQ(f->lbRegistros->text(), "Registros 10");
}

TEST_F(ListFaultsTest, CtrlFClosesTheListBeforeTheMainWindowShortcut) {
    auto* finalizar = new QAction("Finalizar Programa", main.get());
    finalizar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    main->addAction(finalizar);
    QSignalSpy triggered(finalizar, &QAction::triggered);

    QPointer<TFLtExemplo> f = openList();
    f->Grid1->setFocus();
    ctrl(f->Grid1, Qt::Key_F);
    EXPECT_EQ(triggered.count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);

    // Without a list the main window's shortcut works as before.
    auto* campo = new QLineEdit(main.get());
    campo->show();
    campo->setFocus();
    ctrl(campo, Qt::Key_F);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(ListFaultsTest, RegisteredByItsSpecAndASetUpThatThrowsLeavesNoList) {
    FormRegistry::add<TFLtExemplo>();
    EXPECT_EQ(FormRegistry::screenOf("TFLtExemplo"), 950);
    EXPECT_EQ(FormRegistry::classForScreen(951), "TFCadLtExemplo");
    FormRegistry::add<TFLtExemploDois>(953); // the old form still names the screen
    EXPECT_EQ(FormRegistry::screenOf("TFLtExemploDois"), 953);

    EXPECT_THROW(
        FormRegistry::create("TFLtExemplo", nullptr, [](TForm*) { throw std::runtime_error("falhou"); }),
        std::runtime_error);
    EXPECT_EQ(FormRegistry::findLive("TFLtExemplo"), nullptr);
    EXPECT_EQ(TFLtModelo::openLists(), 0);

    // A list created and never opened (a set-up that failed half way) is not reused by the next opening.
    QPointer<TForm> half = FormRegistry::create("TFLtExemplo", nullptr);
    static_cast<TFLtExemplo*>(half.data())->fixo = "E.CODIGO = 0";
    TForm* f = Abre_Form("TFLtExemplo", 1, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(half);
    EXPECT_EQ(static_cast<TFLtExemplo*>(f)->lbRegistros->text(), "Registros 250");
    // An opened list is reused.
    EXPECT_EQ(Abre_Form("TFLtExemplo", 1, nullptr), f);
}

#include "ListFaultsTest.moc"
