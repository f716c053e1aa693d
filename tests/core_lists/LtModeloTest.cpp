#include "DbEdit.h"
#include "DbIntegerEdit.h"
#include "GeralU.h"
#include "ListFixture.h"
#include "ScreenNumberLabel.h"

#include <QListWidget>
#include <QPointer>
#include <QWheelEvent>
#include <functional>

namespace {

const QString kCaption = "Listagem de Exemplos";
const QString kExcluir = "Tem certeza que deseja excluir?";
const QString kNotice = "Nenhum registro localizado. Para Incluir um novo registro clique no botão \"Novo\" "
                        "acima ou clique aqui.";

void wheel(QWidget* w, int delta) {
    const QPointF at(5, 5);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The example editor keeping its user to one record (150 unless a test moves it).
class TFCadLtExemploRestrito : public TFCadLtExemplo {
public:
    static inline const QString Recusa = "Este registro não é seu!";
    static inline int Seu = 150;

protected:
    QString Recusa_Registro(const QVariant& key) override { return key.toInt() == Seu ? QString() : Recusa; }
};

// The example editor without a screen of its own, as a window a list opens.
class TFCadLtExemploSemTela : public TFCadLtExemplo {
public:
    TFCadLtExemploSemTela() { Tag = 0; }
};

// The example list with the base's button-right helper reachable.
class TFLtExemploBotao : public TFLtExemplo {
public:
    using TFLtModelo::Permissao_Botao;
};

} // namespace

class LtModeloTest : public ListTest {};

TEST_F(LtModeloTest, OpensTheFirstPageInsideTheMainWindow) {
    TFLtExemplo* f = openList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(codes(f), range(1, 100));
    EXPECT_EQ(f->lbRegistros->text(), "Registros 250");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  100  de  250  ]");
    EXPECT_EQ(f->Edit_qtd_reg->text(), "100");
    EXPECT_EQ(f->Rx_num_tela->text(), " N. TELA: 950");
    EXPECT_FALSE(f->informativo_incluir->isVisible());

    // Paged, and the list's own condition gives way to its fixed condition (none here).
    EXPECT_TRUE(f->qryPrincipal.SQL().startsWith("SELECT first :sqtd_linhas skip :sprox_linhas "))
        << f->qryPrincipal.SQL().toStdString();
    EXPECT_FALSE(f->qryPrincipal.SQL().contains("E.QTD < 5"));

    // The searchable fields in field order, their SQL columns and kinds, then "Todos".
    QStringList campos, tabelas, tipos;
    for (int i = 0; i < f->cbCampo->count(); ++i) {
        campos << f->cbCampo->itemText(i);
        tabelas << f->cbTabela->itemText(i);
        tipos << f->cbTipo->itemText(i);
    }
    EXPECT_EQ(campos, (QStringList{"Código", "Nome", "Qtd.", "Data", "Grupo", "Todos"}));
    EXPECT_EQ(tabelas, (QStringList{"E.CODIGO", "E.NOME", "E.QTD", "E.DATA", "G.DESCRICAO", "Todos"}));
    EXPECT_EQ(tipos, (QStringList{"2", "1", "2", "3", "1", "4"}));
    EXPECT_EQ(f->cbCampo->currentText(), "Todos");

    // Searchable titles are marked; the others are not.
    QAbstractItemModel* m = f->Grid1->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_TRUE(m->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().underline());
    EXPECT_FALSE(m->headerData(4, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome");

    // The window: an MDI child, maximized, with its tools.
    ASSERT_NE(f->mdiSubWindow(), nullptr);
    EXPECT_TRUE(f->mdiSubWindow()->isMaximized());
    EXPECT_TRUE(f->panel_nav_registros->isVisible());
    EXPECT_FALSE(f->spLocalizar->isVisible());
    EXPECT_FALSE(f->spFiltrar->isVisible());
    EXPECT_FALSE(f->spImprime->isVisible());
    EXPECT_FALSE(f->pn_filtrorapido->isVisible());
    EXPECT_TRUE(f->sp_rel_excel->isVisible());
    EXPECT_TRUE(f->spbtn_listarel->isVisible());
    EXPECT_EQ(f->spIncluir->text(), "Novo");
    EXPECT_EQ(f->spIncluir->toolTip(), "Incluir novo registro <INSERT>");
    EXPECT_EQ(f->spEditar->toolTip(), "Editar o registro selecionado <ENTER>");
    EXPECT_EQ(f->spExcluir->toolTip(), "Excluir o registro selecionado <DELETE>");
    EXPECT_EQ(f->sbExecutar->toolTip(), "Executar Filtro <Enter>");
    EXPECT_EQ(f->sp_visualiza->toolTip(), "Seleciona quantidade de registros por página");

    EXPECT_EQ(Pilha_Titulos, (QStringList{"Principal", kCaption}));
    EXPECT_EQ(titulos.last(), kCaption);
}

TEST_F(LtModeloTest, TitleStackAndClosing) {
    TFLtExemplo* a = openList();
    TFLtExemploDois* b = openList<TFLtExemploDois>();
    EXPECT_EQ(Pilha_Titulos, (QStringList{"Principal", kCaption, "Listagem de Exemplos Dois"}));
    EXPECT_EQ(titulos.last(), "Listagem de Exemplos Dois");

    // Activating a list shows its own caption.
    area->setActiveSubWindow(a->mdiSubWindow());
    EXPECT_EQ(titulos.last(), kCaption);

    // Esc is not bound: the list stays open.
    QTest::keyClick(a->Grid1, Qt::Key_Escape);
    EXPECT_TRUE(a->isVisible());

    // Closing a list that is not the last one opened removes the last title; the list that becomes active
    // shows its own caption again.
    QPointer<TFLtExemplo> guard(a);
    ctrl(a->Grid1, Qt::Key_F);
    EXPECT_EQ(Pilha_Titulos, (QStringList{"Principal", kCaption}));
    EXPECT_EQ(titulos.last(), "Listagem de Exemplos Dois");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);

    click(b->Btn_Sair);
    EXPECT_EQ(Pilha_Titulos, QStringList{"Principal"});
    EXPECT_EQ(titulos.last(), "Principal");
}

TEST_F(LtModeloTest, PagesForwardAndBack) {
    TFLtExemplo* f = openList();
    click(f->sp_proximo);
    EXPECT_EQ(codes(f), range(101, 200));
    EXPECT_EQ(f->lb_registro_desc->text(), "[  101  a  200  de  250  ]");
    click(f->sp_proximo);
    EXPECT_EQ(codes(f), range(201, 250));
    EXPECT_EQ(f->lb_registro_desc->text(), "[  201  a  250  de  250  ]");
    // On the last page "Próxima Página" changes nothing.
    click(f->sp_proximo);
    EXPECT_EQ(codes(f), range(201, 250));
    click(f->sp_anterior);
    EXPECT_EQ(codes(f), range(101, 200));
    click(f->sp_primeiro);
    EXPECT_EQ(codes(f), range(1, 100));
    // On the first page "Página Anterior" stays there.
    click(f->sp_anterior);
    EXPECT_EQ(codes(f), range(1, 100));
    // "Última Página" from a full page of 100 out of 250.
    click(f->sp_ultimo);
    EXPECT_EQ(codes(f), range(151, 250));
    EXPECT_EQ(f->lb_registro_desc->text(), "[  151  a  250  de  250  ]");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 250");

    // The rows buttons move within the page.
    click(f->Btn_Ultimo);
    EXPECT_EQ(currentKey(f), 250);
    click(f->Btn_Anterior);
    EXPECT_EQ(currentKey(f), 249);
    click(f->Btn_Primeiro);
    EXPECT_EQ(currentKey(f), 151);
    click(f->Btn_Proximo);
    EXPECT_EQ(currentKey(f), 152);

    // A page move does not count again; a filter run does.
    exec("INSERT INTO TBL_LT_EXEMPLO (CODIGO, NOME) VALUES (251, 'ZECA')");
    click(f->sp_primeiro);
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  100  de  250  ]");
    click(f->sbExecutar);
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  100  de  251  ]");
}

TEST_F(LtModeloTest, FiltersByEachKind) {
    TFLtExemplo* f = openList();

    chooseField(f, "Nome");
    EXPECT_TRUE(f->pnString->isVisible());
    EXPECT_FALSE(f->pnNumero->isVisible());
    EXPECT_FALSE(f->pnData->isVisible());
    // Typed letters are upper-cased; Enter in the value input runs the filter.
    typeAndEnter(f->edValorString, "sil");
    EXPECT_EQ(f->edValorString->text(), "SIL");
    EXPECT_EQ(codes(f), (QList<int>{50, 100, 150, 200, 250}));
    EXPECT_EQ(f->lbRegistros->text(), "Registros 5");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  5  de  5  ]");
    // A quote in the value is only a character of the pattern.
    typeAndEnter(f->edValorString, "d'av");
    EXPECT_EQ(codes(f), QList<int>{7});
    // "*" is the wildcard where it stands, without the trailing one.
    typeAndEnter(f->edValorString, "*IL*");
    EXPECT_EQ(codes(f), (QList<int>{7, 50, 100, 150, 200, 250}));
    typeAndEnter(f->edValorString, "*LA");
    EXPECT_EQ(codes(f), QList<int>{7});
    // An empty value runs nothing.
    typeAndEnter(f->edValorString, "");
    EXPECT_EQ(codes(f), QList<int>{7});

    chooseField(f, "Qtd.");
    EXPECT_TRUE(f->pnNumero->isVisible());
    EXPECT_FALSE(f->pnString->isVisible());
    typeAndEnter(f->edValorInteiro, "3");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");
    EXPECT_EQ(codes(f).first(), 3);
    EXPECT_EQ(codes(f).last(), 243);
    // A value that is not a number never reaches the statement.
    prompter.expect("O valor \"3 OR 1=1\" não é um número inteiro válido!");
    typeAndEnter(f->edValorInteiro, "3 or 1=1");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");

    chooseField(f, "Data");
    EXPECT_TRUE(f->pnData->isVisible());
    QTest::keyClicks(f->edDataInicio, "01022026");
    typeAndEnter(f->edDataFim, "10022026");
    EXPECT_EQ(codes(f), range(32, 41));
    // One date alone bounds the range on its side only.
    f->edDataFim->clear();
    typeAndEnter(f->edDataInicio, "01092026");
    EXPECT_EQ(codes(f), range(244, 250));
    f->edDataInicio->clear();
    typeAndEnter(f->edDataFim, "05012026");
    EXPECT_EQ(codes(f), range(1, 5));
    prompter.expect("Data inválida!");
    typeAndEnter(f->edDataFim, "31022026");
    EXPECT_EQ(codes(f), range(1, 5));

    // A text field of a joined table, through its alias.
    chooseField(f, "Grupo");
    typeAndEnter(f->edValorString, "ver");
    EXPECT_EQ(f->lbRegistros->text(), "Registros 84");
    EXPECT_TRUE(f->qryPrincipal.SQL().contains("where G.DESCRICAO Like 'VER%' "))
        << f->qryPrincipal.SQL().toStdString();

    chooseField(f, "Todos");
    EXPECT_FALSE(f->pnString->isVisible());
    EXPECT_FALSE(f->pnNumero->isVisible());
    EXPECT_FALSE(f->pnData->isVisible());
    EXPECT_TRUE(f->pnBotoes->isVisible());
    click(f->sbExecutar);
    EXPECT_EQ(f->lbRegistros->text(), "Registros 250");

    // A filter run goes back to the first page.
    click(f->sp_proximo);
    chooseField(f, "Qtd.");
    typeAndEnter(f->edValorInteiro, "0");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  25  de  25  ]");
}

TEST_F(LtModeloTest, AStoppedRunLeavesThePageAndTheNextFilterStartsOver) {
    TFLtExemplo* f = openList();
    chooseField(f, "Nome"); // nothing typed: page moves run nothing
    click(f->sp_proximo);
    click(f->sp_proximo);
    EXPECT_EQ(codes(f), range(1, 100));
    EXPECT_EQ(f->Lista_Inicio_Pagina, 0);
    typeAndEnter(f->edValorString, "cliente");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  100  de  244  ]");
}

TEST_F(LtModeloTest, FixedConditionEmptyListAndItsNotice) {
    TFLtExemplo* f = openListWith<TFLtExemplo>([](TFLtExemplo& l) { l.fixo = "E.QTD < 5"; });
    EXPECT_EQ(f->lbRegistros->text(), "Registros 125");
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "sil");
    EXPECT_EQ(codes(f), (QList<int>{50, 100, 150, 200, 250}));
    EXPECT_TRUE(f->qryPrincipal.SQL().contains("where E.QTD < 5 and ( E.NOME Like 'SIL%' )"));

    chooseField(f, "Qtd.");
    typeAndEnter(f->edValorInteiro, "7");
    EXPECT_TRUE(codes(f).isEmpty());
    EXPECT_EQ(f->lbRegistros->text(), "Registros 00000");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  0  a  0  de  0  ]");
    EXPECT_TRUE(f->informativo_incluir->isVisible());
    EXPECT_EQ(f->informativo_incluir->text(), kNotice);

    prompter.expect("Não há registros a serem alterados!");
    QTest::keyClick(f->Grid1, Qt::Key_Return);
    EXPECT_EQ(prompter.titles.last(), "Informação");
    prompter.expect("Não há registros a serem excluídos!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.titles.last(), "Alerta");

    // A click on the notice acts as "Novo".
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->Inclusao);
            ctrl(e->edNome, Qt::Key_F);
        });
        QTest::mouseClick(f->informativo_incluir, Qt::LeftButton);
    }

    // Without "Novo" shown the notice says only that nothing was found.
    f->spIncluir->hide();
    click(f->sbExecutar);
    EXPECT_EQ(f->informativo_incluir->text(), "Nenhum registro localizado.");
}

TEST_F(LtModeloTest, OrdersByAClickedTitle) {
    TFLtExemplo* f = openList();
    auto* m = f->Grid1->model();
    // The first click on the first column orders it descending: it is the initial order column.
    clickTitle(f, 0);
    EXPECT_EQ(codes(f).first(), 250);
    EXPECT_EQ(codes(f).last(), 151);
    EXPECT_TRUE(f->qryPrincipal.SQL().endsWith("\nORDER BY E.CODIGO desc"));
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xE2, 0xEE, 0xFA));
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::BackgroundRole).isValid());
    clickTitle(f, 0);
    EXPECT_EQ(codes(f), range(1, 100));

    // A column that is not searchable changes nothing.
    const QString before = f->qryPrincipal.SQL();
    clickTitle(f, 4);
    EXPECT_EQ(f->qryPrincipal.SQL(), before);
    EXPECT_EQ(f->Coluna_Ordem, 0);

    clickTitle(f, 1);
    EXPECT_EQ(column(f, "NOME").first(), "CLIENTE 001");
    EXPECT_TRUE(f->qryPrincipal.SQL().endsWith("\nORDER BY E.NOME asc"));
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m->data(m->index(0, 1), Qt::BackgroundRole).isValid());

    // Ordering keeps the page; a filter run keeps the order.
    click(f->sp_proximo);
    clickTitle(f, 5);
    EXPECT_TRUE(f->qryPrincipal.SQL().endsWith("\nORDER BY G.DESCRICAO asc"));
    EXPECT_EQ(f->lb_registro_desc->text(), "[  101  a  200  de  250  ]");
    chooseField(f, "Qtd.");
    typeAndEnter(f->edValorInteiro, "3");
    EXPECT_TRUE(f->qryPrincipal.SQL().endsWith("where E.QTD = 3 \nORDER BY G.DESCRICAO asc"));
    EXPECT_EQ(column(f, "GRUPO").first(), "AZUL");
    EXPECT_EQ(column(f, "GRUPO").last(), "VERDE");
}

TEST_F(LtModeloTest, OpensTheEditorForNewAndEditAndRepositions) {
    TFLtExemplo* f = openList();
    clickTitle(f, 1); // by name, so the new record lands on the first page
    ModalScript modal;
    modal
        .then([](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->Inclusao);
            QTest::keyClicks(e->edNome, "cliente 010b");
            ctrl(e->edNome, Qt::Key_S);
            ctrl(e->edNome, Qt::Key_F);
        })
        .then([](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_FALSE(e->Inclusao);
            EXPECT_EQ(e->Cod_Registro.toInt(), 150);
            EXPECT_EQ(e->edNome->text(), "SILVA 150");
            e->edCidade->selectAll();
            QTest::keyClicks(e->edCidade, "olinda");
            ctrl(e->edCidade, Qt::Key_F);
        })
        .then([](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Cod_Registro.toInt(), 160);
            ctrl(e->edNome, Qt::Key_F);
        });

    // Insert: a new record; the list returns to its first page with a new count and moves to it.
    QTest::keyClick(f->Grid1, Qt::Key_Insert);
    EXPECT_EQ(rows("select NOME from TBL_LT_EXEMPLO where CODIGO = 251"), QStringList{"CLIENTE 010B"});
    EXPECT_EQ(f->lbRegistros->text(), "Registros 251");
    EXPECT_EQ(codes(f).indexOf(251), 9);
    EXPECT_EQ(currentKey(f), 251);
    EXPECT_EQ(f->Grid1->currentIndex().row(), 9);

    // Enter edits the current row; the list stays on its page, counts again and moves to the record.
    clickTitle(f, 0); // by code again
    click(f->sp_proximo);
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 150));
    QTest::keyClick(f->Grid1, Qt::Key_Return);
    EXPECT_EQ(rows("select CIDADE from TBL_LT_EXEMPLO where CODIGO = 150"), QStringList{"OLINDA"});
    EXPECT_EQ(codes(f), range(101, 200));
    EXPECT_EQ(currentKey(f), 150);
    EXPECT_EQ(f->qryPrincipal.FieldByName("CIDADE").AsString(), "OLINDA");
    EXPECT_EQ(f->lb_registro_desc->text(), "[  101  a  200  de  251  ]");
    EXPECT_TRUE(f->Estado.Lista_Registro_Salvo.isEmpty());

    // A double click edits too; an editor closed untouched leaves the page as it was.
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 160));
    const QRect cell = f->Grid1->visualRect(f->Grid1->model()->index(f->Grid1->currentIndex().row(), 1));
    QTest::mouseDClick(f->Grid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(codes(f), range(101, 200));
    EXPECT_EQ(currentKey(f), 160);
}

// An editor that keeps its user to some rows: it never opens another row, no navigation button reaches
// one (the list's row stays on the editor's), and a row that stopped being the user's while on screen is
// neither saved nor deleted.
TEST_F(LtModeloTest, AnEditorKeptToItsRowsNeitherOpensWalksToSavesNorDeletesAnother) {
    FormRegistry::add("TFCadLtExemplo", 951, [] { return static_cast<TForm*>(new TFCadLtExemploRestrito); });
    TFCadLtExemploRestrito::Seu = 150;
    TFLtExemplo* f = openList();
    click(f->sp_proximo);
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 150));
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            for (QToolButton* b : {e->spPrim, e->spAnt, e->spProx, e->spUlt}) {
                SCOPED_TRACE(b->objectName().toStdString());
                prompter.expect(TFCadLtExemploRestrito::Recusa);
                click(b);
                EXPECT_EQ(prompter.pending(), 0);
                EXPECT_EQ(e->edNome->text(), "SILVA 150");
                EXPECT_EQ(currentKey(f), 150);
            }
            ctrl(e->edNome, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }

    // Opened by another opener on another row: refused at the opening, no record shown.
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->edNome->text(), "");
            EXPECT_TRUE(e->qryTabela.IsEmpty());
            ctrl(e->edNome, Qt::Key_F);
        });
        prompter.expect(TFCadLtExemploRestrito::Recusa);
        EditorRequest request;
        request.key = 5;
        request.open(createForm<TFCadLtExemploRestrito>(nullptr));
        EXPECT_EQ(prompter.pending(), 0);
    }

    // Row 5 opened while it was the user's, taken from him before the save or the deletion.
    const struct {
        const char* caminho;
        std::function<void(TFCadLtExemplo*)> faz;
    } kEscritas[] = {
        {"Salvar",
         [](TFCadLtExemplo* e) {
             e->edCidade->selectAll();
             QTest::keyClicks(e->edCidade, "olinda");
             ctrl(e->edCidade, Qt::Key_S);
         }},
        {"Excluir", [](TFCadLtExemplo* e) { ctrl(e->edCidade, Qt::Key_D); }},
    };
    for (const auto& c : kEscritas) {
        SCOPED_TRACE(c.caminho);
        TFCadLtExemploRestrito::Seu = 5;
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->edNome->text(), "CLIENTE 005");
            TFCadLtExemploRestrito::Seu = 150;
            prompter.expect(TFCadLtExemploRestrito::Recusa);
            c.faz(e);
            EXPECT_EQ(prompter.pending(), 0);
            if (e->qryTabela.State() != db::DataSetState::Browse) ctrl(e->edCidade, Qt::Key_Z);
            ctrl(e->edCidade, Qt::Key_F);
        });
        EditorRequest request;
        request.key = 5;
        request.open(createForm<TFCadLtExemploRestrito>(nullptr));
    }
    EXPECT_EQ(rows("select CIDADE from TBL_LT_EXEMPLO where CODIGO = 5"), QStringList{"RECIFE"});
}

TEST_F(LtModeloTest, DeletesWithTheRefusals) {
    TFLtExemplo* f = openList();
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 3));
    prompter.expect(kExcluir, "Não");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(scalar("select count(*) from TBL_LT_EXEMPLO").toInt(), 250);

    prompter.expect(kExcluir, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_TRUE(rows("select CODIGO from TBL_LT_EXEMPLO where CODIGO = 3").isEmpty());
    EXPECT_FALSE(codes(f).contains(3));
    EXPECT_EQ(f->lbRegistros->text(), "Registros 249");

    // A row other rows refer to stays, with the database's refusal explained.
    exec("INSERT INTO TBL_LT_ITEM VALUES (1, 4)");
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 4));
    prompter.expect(kExcluir, "Sim")
        .expect("Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco "
                "de Dados.");
    click(f->spExcluir);
    EXPECT_EQ(rows("select CODIGO from TBL_LT_EXEMPLO where CODIGO = 4"), QStringList{"4"});
    EXPECT_TRUE(codes(f).contains(4));

    // A group of type "F" deletes nothing.
    loginAs(1, 1, "F", "OPERADOR");
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 5));
    prompter.expect("Usuário sem acesso a essa opção!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(rows("select CODIGO from TBL_LT_EXEMPLO where CODIGO = 5"), QStringList{"5"});
    ctrl(f->Grid1, Qt::Key_F);

    // Without the delete right the button is off, and the key is refused as the button is: nothing asked.
    loginAs(1, 1, "A", "ADMINISTRADOR");
    setRights(950, "X", "X", "X", "");
    TFLtExemplo* g = openList();
    EXPECT_FALSE(g->spExcluir->isEnabled());
    EXPECT_TRUE(g->spIncluir->isEnabled());
    ASSERT_TRUE(g->qryPrincipal.Locate("CODIGO", 5));
    prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
    QTest::keyClick(g->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select CODIGO from TBL_LT_EXEMPLO where CODIGO = 5"), QStringList{"5"});
}

// Every path to a record action answers as its button: without the right it is refused with the right's
// message and nothing opens or goes; with the right, a button the list switched off leaves every path
// silent.
TEST_F(LtModeloTest, EveryPathToARecordActionAnswersAsItsButton) {
    const QString semInclusao = "Usuário sem acesso de \"Inclusão\" nesta tela!";
    const QString semAlteracao = "Usuário sem acesso de \"Alteração\" nesta tela!";
    const QString semExclusao = "Usuário sem acesso de \"Exclusão\" nesta tela!";
    const auto duploClique = [](TFLtModelo* l) {
        const QRect cell = l->Grid1->visualRect(l->Grid1->model()->index(l->Grid1->currentIndex().row(), 1));
        QTest::mouseDClick(l->Grid1->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const struct {
        const char* caminho;
        std::function<void(TFLtModelo*)> faz;
        QString recusa;
    } kCaminhos[] = {
        {"Insert", [](TFLtModelo* l) { QTest::keyClick(l->Grid1, Qt::Key_Insert); }, semInclusao},
        {"Enter", [](TFLtModelo* l) { QTest::keyClick(l->Grid1, Qt::Key_Return); }, semAlteracao},
        {"duplo clique", duploClique, semAlteracao},
        {"Delete", [](TFLtModelo* l) { QTest::keyClick(l->Grid1, Qt::Key_Delete); }, semExclusao},
    };

    setRights(950, "X", "", "", "");
    TFLtExemplo* f = openList();
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 5));
    {
        ModalScript nenhuma;
        for (const auto& c : kCaminhos) {
            SCOPED_TRACE(c.caminho);
            prompter.expect(c.recusa);
            c.faz(f);
            EXPECT_EQ(prompter.pending(), 0);
        }
        // the notice over an empty grid stands for "Novo"
        chooseField(f, "Nome");
        typeAndEnter(f->edValorString, "NINGUEM");
        ASSERT_TRUE(f->informativo_incluir->isVisible());
        prompter.expect(semInclusao);
        QTest::mouseClick(f->informativo_incluir, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(scalar("select count(*) from TBL_LT_EXEMPLO").toInt(), 250);
    ctrl(f->Grid1, Qt::Key_F);

    setRights(950, "X", "X", "X", "X");
    TFLtExemplo* g = openList();
    ASSERT_TRUE(g->qryPrincipal.Locate("CODIGO", 5));
    for (QToolButton* b : {g->spIncluir, g->spEditar, g->spExcluir})
        b->setEnabled(false);
    const qsizetype mostradas = prompter.shown.size();
    {
        ModalScript nenhuma;
        for (const auto& c : kCaminhos) {
            SCOPED_TRACE(c.caminho);
            c.faz(g);
        }
    }
    EXPECT_EQ(prompter.shown.size(), mostradas);
    EXPECT_EQ(scalar("select count(*) from TBL_LT_EXEMPLO").toInt(), 250);
}

// A window without a screen opened from a list of the work area has the list's rights.
TEST_F(LtModeloTest, AWindowWithoutAScreenOpenedFromTheListHasItsRights) {
    setRights(950, "X", "", "X", "");
    TFLtExemplo* lista = openList();
    const TForm* aberta = createForm<TFCadLtExemploSemTela>(lista);
    EXPECT_EQ((QList<bool>{aberta->Perm_Visualiza, aberta->Perm_Inclui, aberta->Perm_Modifica,
                           aberta->Perm_Exclui}),
              (QList<bool>{true, false, true, false}));
}

TEST_F(LtModeloTest, RightsAtCreationAndOnTheButtons) {
    exec("DELETE FROM TBL_PERMISSAO WHERE NUM_TELA = 950");
    prompter.expect("Tela não gerada para este grupo de usuário");
    EXPECT_EQ(openList(), nullptr);
    setRights(950, "", "X", "X", "X");
    prompter.expect("Usuário sem acesso de \"Visualização\" desta tela");
    EXPECT_EQ(openList(), nullptr);
    EXPECT_EQ(Pilha_Titulos, QStringList{"Principal"});

    // Buttons follow the rights, and so does Insert: no editor opens.
    setRights(950, "X", "", "X", "");
    TFLtExemploBotao* f = openList<TFLtExemploBotao>();
    EXPECT_FALSE(f->spIncluir->isEnabled());
    EXPECT_TRUE(f->spEditar->isEnabled());
    EXPECT_FALSE(f->spExcluir->isEnabled());
    {
        ModalScript nenhuma;
        prompter.expect("Usuário sem acesso de \"Inclusão\" nesta tela!");
        QTest::keyClick(f->Grid1, Qt::Key_Insert);
    }

    // Button rights of the group.
    EXPECT_TRUE(f->Permissao_Botao("sbOpcao", 950));
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (900, 1, "
         "'sbOpcao', 'F', 950)");
    prompter.expect(Msg_Nao_Autorizado);
    EXPECT_FALSE(f->Permissao_Botao("sbOpcao", 950));
}

TEST_F(LtModeloTest, RemembersTheDefaultFilterPerUserAndScreen) {
    TFLtExemplo* f = openList();
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "sil");
    prompter.expect("Filtro salvo com sucesso!");
    click(f->sbSalvar);
    EXPECT_EQ(rows("select NUM_TELA, CHUSUARIO, CAMPO, VALOR1, VALOR2 from TBL_FILTRO_SIMPLES"),
              QStringList{"950|1|Nome|SIL|"});
    ctrl(f->Grid1, Qt::Key_F);

    TFLtExemplo* g = openList();
    EXPECT_EQ(g->cbCampo->currentText(), "Nome");
    EXPECT_EQ(g->edValorString->text(), "SIL");
    EXPECT_TRUE(g->pnString->isVisible());
    EXPECT_EQ(codes(g), (QList<int>{50, 100, 150, 200, 250}));
    // Another list's screen is not touched.
    TFLtExemploDois* outra = openList<TFLtExemploDois>();
    EXPECT_EQ(outra->lbRegistros->text(), "Registros 250");
    ctrl(outra->Grid1, Qt::Key_F);
    ctrl(g->Grid1, Qt::Key_F);

    // Another user opens the list unfiltered and keeps a default of their own.
    exec("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'BIA', 'BIA', 1, 'S')");
    loginAs(2, 1, "A", "BIA");
    TFLtExemplo* h = openList();
    EXPECT_EQ(h->cbCampo->currentText(), "Todos");
    EXPECT_EQ(h->lbRegistros->text(), "Registros 250");
    chooseField(h, "Data");
    QTest::keyClicks(h->edDataInicio, "01022026");
    typeAndEnter(h->edDataFim, "10022026");
    prompter.expect("Filtro salvo com sucesso!");
    click(h->sbSalvar);
    EXPECT_EQ(rows("select CAMPO, VALOR1, VALOR2 from TBL_FILTRO_SIMPLES where CHUSUARIO = 2"),
              QStringList{"Data|01/02/2026|10/02/2026"});
    ctrl(h->Grid1, Qt::Key_F);
    TFLtExemplo* h2 = openList();
    EXPECT_EQ(codes(h2), range(32, 41));
    ctrl(h2->Grid1, Qt::Key_F);

    // "Todos" saved as the default opens the list unfiltered.
    loginAs(1, 1, "A", "ADMINISTRADOR");
    TFLtExemplo* i = openList();
    chooseField(i, "Todos");
    prompter.expect("Filtro salvo com sucesso!");
    click(i->sbSalvar);
    EXPECT_EQ(rows("select CAMPO from TBL_FILTRO_SIMPLES where CHUSUARIO = 1"), QStringList{"Todos"});
    ctrl(i->Grid1, Qt::Key_F);
    EXPECT_EQ(openList()->lbRegistros->text(), "Registros 250");

    // A saved field that is gone, or a saved value that reads back as nothing, opens with "Todos".
    for (const char* saved :
         {"CAMPO = 'Antigo', VALOR1 = 'X'", "CAMPO = 'Qtd.', VALOR1 = 'X'", "CAMPO = 'Nome', VALOR1 = NULL",
          "CAMPO = 'Data', VALOR1 = '99/99/2026', VALOR2 = NULL"}) {
        exec(QString("UPDATE TBL_FILTRO_SIMPLES SET %1 WHERE CHUSUARIO = 1").arg(saved));
        TFLtExemplo* j = openList();
        EXPECT_EQ(j->cbCampo->currentText(), "Todos") << saved;
        EXPECT_EQ(j->lbRegistros->text(), "Registros 250") << saved;
        ctrl(j->Grid1, Qt::Key_F);
    }
}

TEST_F(LtModeloTest, PageSizeIsCheckedAndRememberedPerUser) {
    TFLtExemplo* f = openList();
    // The input takes digits only; Backspace and letters are refused.
    prompter.expect("Campo do tipo numérico!").expect("Campo do tipo numérico!");
    f->Edit_qtd_reg->end(false);
    QTest::keyClick(f->Edit_qtd_reg, Qt::Key_Backspace);
    QTest::keyClick(f->Edit_qtd_reg, Qt::Key_A);
    EXPECT_EQ(f->Edit_qtd_reg->text(), "100");

    // Below 1 is refused; an empty input is ignored.
    f->Edit_qtd_reg->selectAll();
    QTest::keyClicks(f->Edit_qtd_reg, "0");
    prompter.expect("A quantidade de registros por página deve ser um número maior que zero!");
    click(f->sp_visualiza);
    EXPECT_EQ(f->Lista_Tamanho_Pagina, 100);
    EXPECT_EQ(f->Edit_qtd_reg->text(), "100");
    f->Edit_qtd_reg->clear();
    click(f->sp_visualiza);
    EXPECT_EQ(codes(f), range(1, 100));
    EXPECT_TRUE(rows("select * from TBL_GRID_QTDLINHAS").isEmpty());

    f->Edit_qtd_reg->selectAll();
    QTest::keyClicks(f->Edit_qtd_reg, "40");
    click(f->sp_visualiza);
    EXPECT_EQ(codes(f), range(1, 40));
    EXPECT_EQ(f->lb_registro_desc->text(), "[  1  a  40  de  250  ]");
    EXPECT_EQ(rows("select COD_USUARIO, N_TELA, QTD_REGISTROS from TBL_GRID_QTDLINHAS"),
              QStringList{"1|950|40"});
    click(f->sp_proximo);
    EXPECT_EQ(codes(f), range(41, 80));
    // The page start stays when the size changes.
    f->Edit_qtd_reg->selectAll();
    QTest::keyClicks(f->Edit_qtd_reg, "50");
    click(f->sp_visualiza);
    EXPECT_EQ(codes(f), range(41, 90));
    EXPECT_EQ(rows("select COD_USUARIO, N_TELA, QTD_REGISTROS from TBL_GRID_QTDLINHAS"),
              QStringList{"1|950|50"});
    ctrl(f->Grid1, Qt::Key_F);

    TFLtExemplo* g = openList();
    EXPECT_EQ(g->Edit_qtd_reg->text(), "50");
    EXPECT_EQ(codes(g), range(1, 50));
    ctrl(g->Grid1, Qt::Key_F);

    exec("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'BIA', 'BIA', 1, 'S')");
    loginAs(2, 1, "A", "BIA");
    TFLtExemplo* h = openList();
    EXPECT_EQ(h->Edit_qtd_reg->text(), "100");
    EXPECT_EQ(codes(h), range(1, 100));
}

TEST_F(LtModeloTest, TwoListsKeepTheirOwnFiltersAndPages) {
    TFLtExemplo* a = openList();
    TFLtExemploDois* b = openList<TFLtExemploDois>();
    chooseField(a, "Nome");
    typeAndEnter(a->edValorString, "sil");
    click(b->sp_proximo);
    EXPECT_EQ(codes(a), (QList<int>{50, 100, 150, 200, 250}));
    EXPECT_EQ(codes(b), range(101, 200));

    // Each list's general filter is its own.
    a->Estado.Texto_Filtro_Geral = "E.QTD = 0";
    a->lb_recebe_sqlfiltro->setText("Qtd. = 0");
    a->pn_filtrorapido->show();
    b->Estado.Texto_Filtro_Geral = "E.QTD = 1";
    click(a->sbExecutar);
    click(b->sbExecutar);
    EXPECT_EQ(a->lbRegistros->text(), "Registros 5");
    EXPECT_EQ(b->lbRegistros->text(), "Registros 25");

    // An insert through A's editor empties A's general filter and refreshes A only.
    {
        ModalScript modal;
        modal.then([a](QDialog* w) {
            auto* e = qobject_cast<TFCadLtExemplo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Estado_Lista, &a->Estado);
            QTest::keyClicks(e->edNome, "silva novo");
            ctrl(e->edNome, Qt::Key_F);
        });
        click(a->spIncluir);
    }
    EXPECT_TRUE(a->Estado.Texto_Filtro_Geral.isEmpty());
    EXPECT_EQ(a->lbRegistros->text(), "Registros 6");
    EXPECT_TRUE(a->pn_filtrorapido->isVisible()); // still names the dropped filter until it is cleared
    EXPECT_EQ(b->Estado.Texto_Filtro_Geral, "E.QTD = 1");
    EXPECT_TRUE(b->Estado.Lista_Refiltrar.isEmpty());
    EXPECT_TRUE(b->Estado.Lista_Registro_Salvo.isEmpty());
    EXPECT_EQ(b->lbRegistros->text(), "Registros 25");

    // "Limpar Filtro" drops the filter text and lists everything.
    b->pn_filtrorapido->show();
    click(b->sp_limparfiltro);
    EXPECT_FALSE(b->pn_filtrorapido->isVisible());
    EXPECT_EQ(b->cbCampo->currentText(), "Todos");
    EXPECT_EQ(b->lbRegistros->text(), "Registros 251");
    EXPECT_EQ(b->lb_registro_desc->text(), "[  1  a  100  de  251  ]");
    EXPECT_EQ(a->lbRegistros->text(), "Registros 6");
}

TEST_F(LtModeloTest, AStatementTheDatabaseRefusesKeepsTheList) {
    TFLtExemplo* f = openList();
    f->Estado.Texto_Filtro_Geral = "E.NAO_EXISTE = 1";
    prompter.expect("Erro na criação do SQL!");
    click(f->sbExecutar);
    EXPECT_EQ(prompter.titles.last(), "Erro");
    EXPECT_EQ(codes(f), range(1, 100));
    EXPECT_FALSE(f->qryPrincipal.SQL().contains("NAO_EXISTE"));
    f->Estado.Texto_Filtro_Geral = "E.QTD = 1";
    click(f->sbExecutar);
    EXPECT_EQ(f->lbRegistros->text(), "Registros 25");
}

TEST_F(LtModeloTest, AListWithoutTheFilterToolbarRunsItsStatementAsWritten) {
    auto* f = createForm<TFLtExemplo>(nullptr, 950, QString("Listagem Simples"), false);
    f->fixo = "E.QTD = 1";
    ASSERT_EQ(Abre_Form(f, 1), f);
    EXPECT_FALSE(f->panel_nav_registros->isVisible());
    EXPECT_FALSE(f->Panel_Ferramentas->isVisible());
    EXPECT_FALSE(f->qryPrincipal.SQL().contains("first", Qt::CaseInsensitive));
    EXPECT_EQ(f->qryPrincipal.RecordCount(), 125); // its own condition, unpaged, the fixed one ignored
    EXPECT_EQ(f->lbRegistros->text(), "Registros 125");
    QTest::keyClick(f->Grid1, Qt::Key_F12);
    EXPECT_EQ(f->quickFilterClicks, 0);
}

TEST_F(LtModeloTest, KeysAndTheMouseWheel) {
    TFLtExemplo* f = openList();
    QTest::keyClick(f->Grid1, Qt::Key_F12);
    EXPECT_EQ(f->quickFilterClicks, 1);
    QTest::keyClick(f->Grid1, Qt::Key_F11); // the locate button is hidden: nothing

    // The wheel turns into arrow keys: one row per notch.
    EXPECT_EQ(currentKey(f), 1);
    wheel(f->Grid1->viewport(), -120);
    EXPECT_EQ(currentKey(f), 2);
    wheel(f->Grid1->viewport(), -240);
    EXPECT_EQ(currentKey(f), 4);
    wheel(f->Grid1->viewport(), 120);
    EXPECT_EQ(currentKey(f), 3);

    // ... in any window while a list is open, and no more once the last list is gone.
    QListWidget other;
    other.addItems({"A", "B", "C", "D"});
    other.setCurrentRow(0);
    other.show();
    wheel(other.viewport(), -120);
    EXPECT_EQ(other.currentRow(), 1);
    ctrl(f->Grid1, Qt::Key_F);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TFLtModelo::openLists(), 0);
    wheel(other.viewport(), -120);
    EXPECT_EQ(other.currentRow(), 1);
}
