#include "DbGrid.h"
#include "GeraTituloOrigem.h"
#include "GeralU.h"
#include "LtVendaU.h"
#include "ModalScript.h"
#include "PilhaTitulosU.h"
#include "SaleDeletion.h"
#include "SaleFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The first of the three deletion questions, asked when the sale has a movement. The order in
// which the list asks is movement, items, final confirmation, and the deletion test walks it one
// answer at a time.
const QString kMovimento = "Para excluir o registro é necessário excluir a movimentação financeira, deseja "
                           "continuar com a exclusão?";
const QString kItens =
    "Para excluir o registro é necessário excluir itens da venda, deseja continuar com a exclusão?";
const QString kTemCertezaLtVenda = "Tem certeza que deseja excluir?";

// The order here is the order of the recorded "name=value" texts, whatever order the opener sets
// the properties in. The expected lists in the titles test follow it, so moving a name here
// changes those lists too.
const QStringList kCamposTitulo = {"Inclusao",      "Cod_Registro", "Cod_Cliente", "Valor",
                                   "Dt_Vencimento", "Origem_Geral", "Ch_Origem",   "Descricao",
                                   "Origem",        "Num_Doc",      "Tipo",        "Cod_CondPag"};

// A title editor of another subsystem: records the fields its opener set, then closes.
class TituloFalso : public TForm {
    Q_OBJECT
    Q_PROPERTY(QVariant Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QVariant Valor MEMBER Valor)
    Q_PROPERTY(QVariant Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(QVariant Origem_Geral MEMBER Origem_Geral)
    Q_PROPERTY(QVariant Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(QVariant Descricao MEMBER Descricao)
    Q_PROPERTY(QVariant Origem MEMBER Origem)
    Q_PROPERTY(QVariant Num_Doc MEMBER Num_Doc)
    Q_PROPERTY(QVariant Tipo MEMBER Tipo)
    Q_PROPERTY(QVariant Cod_CondPag MEMBER Cod_CondPag)
public:
    // QVariant members start invalid, which is how a field the opener never set is told apart from
    // one set to zero or to an empty text.
    QVariant Inclusao, Cod_Registro, Cod_Cliente, Valor, Dt_Vencimento, Origem_Geral, Ch_Origem, Descricao,
        Origem, Num_Doc, Tipo, Cod_CondPag;
    // Static, so the record can still be read once the form has closed, and shared by the four
    // editors below. A test clears classe before opening a title; otherwise the name left by an
    // earlier one would still be there.
    static inline QString classe;
    static inline QStringList campos;

protected:
    // Records on showing, when the opener has already set its properties, and then closes the form
    // without a user.
    void showEvent(QShowEvent* e) override {
        TForm::showEvent(e);
        // metaObject() is virtual, so this gives the derived editor's name. That works because
        // each derived class carries its own Q_OBJECT.
        classe = metaObject()->className();
        campos.clear();
        for (const QString& c : kCamposTitulo) {
            const QVariant v = property(c.toLatin1().constData());
            // A field left unset leaves no entry at all, so the expected lists also prove which
            // fields the opener did not pass.
            if (!v.isValid()) continue;
            // Money is written with two decimals and dates as dd/MM/yyyy, so that the expected
            // texts do not depend on how a QVariant would convert them: 61.10 becomes
            // "Valor=61,10". A bool becomes "true" or "false" through toString.
            campos << c + "=" +
                          (v.userType() == qMetaTypeId<db::Money>() ? v.value<db::Money>().toString(2)
                           : v.userType() == QMetaType::QDate       ? v.toDate().toString("dd/MM/yyyy")
                                                                    : v.toString());
        }
        // Queued, so the form closes from the event loop after showEvent has returned, not while
        // it is still being shown.
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
    }
};
class TFCadBoleto : public TituloFalso {
    Q_OBJECT
};
class TFCadRecibo : public TituloFalso {
    Q_OBJECT
};
class TFCadDuplicata : public TituloFalso {
    Q_OBJECT
};
class TFCadNotapromissoria : public TituloFalso {
    Q_OBJECT
};

// A list or dialog of another part of the program.
class JanelaFalsa : public TForm {
public:
    // There is no Q_OBJECT here, so the class has no meta-object name of its own; the tests
    // register it under an explicit name and recognise it by its window title.
    explicit JanelaFalsa(const QString& titulo) { setWindowTitle(titulo); }
};

} // namespace

// Quote 1; consolidated sales 2 (received), 3 (not received) and 4 (courtesy, not received); quote 5 a
// courtesy.
class LtVendaTest : public SaleTest {
protected:
    // The second argument of sale is the mode in which the sale is listed, 1 for quotes and 2 for
    // consolidated sales. Sale 3 has two different dates on purpose: the titles test tells from
    // them which date each kind of title takes as its due date.
    void SetUp() override {
        SaleTest::SetUp();
        FormRegistry::add<TFLtVenda>();
        // The fourth mark is the delete right: the deletion test blanks it and expects the refusal
        // for "Exclusão".
        setRights(29, "X", "X", "X", "X");
        sale(1, 1, "DATA_BASE = '2024-05-02'");
        sale(2, 2, "PAG = 'S', DATAPAG = '2024-05-03', OBS = 'PAGA'");
        sale(3, 2, "DATA_BASE = '2024-05-04', DT_FATURAMENTO = '2024-05-06', CHCONDPAG = 2");
        sale(4, 2, "CORTESIA = 'S', CHCONDPAG = 10");
        sale(5, 1, "CORTESIA = 'S'");
        // 2 x 30.55 gives sale 3 the total 61,10 that the titles test expects. It is also the one
        // sale with a line, so the question about items is asked for it and not for sale 4.
        line(3, 1, "2", "30.55");
        showMainWindow();
    }
    // The two mode texts are globals, so they outlive the window; left set, they would carry one
    // test's mode into the next.
    void TearDown() override {
        Modo_Lista_Venda.clear();
        Modo_Venda_Aberta.clear();
        SaleTest::TearDown();
    }

    // The list as the menu opens it in a mode.
    TFLtVenda* openList(const QString& modo) {
        // The mode is handed over twice, as the global text and as the integer property set while
        // the form is being created, before Abre_Form shows it.
        Modo_Lista_Venda = modo;
        TForm* w = FormRegistry::create("TFLtVenda", nullptr,
                                        [&](TForm* v) { v->setProperty("Modo_Venda", modo.toInt()); });
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        EXPECT_NE(w, nullptr);
        Abre_Form(w, 1);
        QCoreApplication::processEvents();
        return static_cast<TFLtVenda*>(w);
    }
    static QAbstractItemModel* grid(TFLtModelo* f) { return f->Grid1->model(); }
    // Reads column 0 in row order, so comparing the result checks the sorting as well as the
    // filter.
    static QList<int> codes(TFLtModelo* f) {
        QList<int> out;
        for (int r = 0; r < grid(f)->rowCount(); ++r)
            out << grid(f)->data(grid(f)->index(r, 0)).toInt();
        return out;
    }
    // Hidden columns are left out. A position in this list is therefore a model column only while
    // no hidden column stands before it, which the deletion test relies on for "Status NFe".
    static QStringList titles(TFLtModelo* f) {
        QStringList out;
        for (int c = 0; c < grid(f)->columnCount(); ++c)
            if (!f->Grid1->isColumnHidden(c)) out << grid(f)->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Gives -1 for a sale that is not listed. pick and colours build a model index from it without
    // a check, so their sale must be in the grid.
    static int row(TFLtModelo* f, int codigo) { return int(codes(f).indexOf(codigo)); }
    static void pick(TFLtModelo* f, int codigo) {
        const QModelIndex i = grid(f)->index(row(f, codigo), 1);
        // The click goes to the viewport, the widget of an item view that receives the mouse, at
        // the centre of the cell in view coordinates.
        QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(i).center());
    }
    // "background/text" of a sale's row, as colour names; "-" for the grid's own.
    static QString colours(TFLtModelo* f, int codigo) {
        // One cell in column 3 stands for the whole row.
        const QModelIndex i = grid(f)->index(row(f, codigo), 3);
        const QVariant fundo = i.data(Qt::BackgroundRole);
        if (!fundo.isValid()) return "-";
        return fundo.value<QColor>().name() + "/" + i.data(Qt::ForegroundRole).value<QColor>().name();
    }
    // Matches the visible text exactly, accents included. An unknown text gives nullptr, which the
    // callers use without a check.
    static QRadioButton* radio(TFLtModelo* f, const QString& texto) {
        for (QRadioButton* r : f->rbSeleciona)
            if (r->text() == texto) return r;
        return nullptr;
    }
    // Sale 3 gets a movement group of two installments, one with an item.
    void movement() {
        // The installments are 100 and 101, numbered 1 and 2 and tied together by CH_MOV_PARC1 =
        // 100, the same key that the sale keeps in CHCOD_MOVIMENTO. The one movement item hangs on
        // installment 100.
        exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 100 WHERE CODIGO = 3");
        for (int p = 0; p < 2; ++p)
            exec(
                QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, "
                        "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (%1, 100, %2, 'C', 1, "
                        "2, 4, 3)")
                    .arg(100 + p)
                    .arg(p + 1));
        exec(
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, 50, "
            "15, 100)");
    }
    // Holds the columns that deleting a sale may change, in four tables. Each query is ordered, so
    // two snapshots are equal when nothing was removed, unlinked or marked as excluded.
    QStringList snapshot() {
        QStringList all;
        for (const char* sql : {"select CODIGO, CHCOD_MOVIMENTO, PAG, DATAPAG from TBL_VENDA order by 1",
                                "select CODIGO, CHVENDA from TBL_ITENS_VENDA order by 1",
                                "select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1",
                                "select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1"})
            all << rows(sql).join(";");
        return all;
    }
};

TEST_F(LtVendaTest, ConsolidatedSalesWithTheirSelectionsLegendAndColours) {
    QStringList titulos;
    // Catches the titles sent to the main window. The hook refers to titulos, which is declared
    // first and so is destroyed after it.
    ScopedValue<std::function<void(const QString&)>> titulo{Mostra_Titulo,
                                                            [&](const QString& t) { titulos << t; }};
    auto* f = openList("2");
    EXPECT_EQ(f->windowTitle(), "Vendas Consolidadas");
    EXPECT_EQ(titulos.last(), "Vendas Consolidadas");
    EXPECT_EQ(Modo_Venda_Aberta, "2");
    EXPECT_EQ(f->Modo_Venda, 2);
    // Newest code first; quotes 1 and 5 stay out of this mode.
    EXPECT_EQ(codes(f), (QList<int>{4, 3, 2}));
    EXPECT_EQ(titles(f), (QStringList{"Código", "Documento", "Data", "Cliente", "Cond. Pag.", "Cortesia",
                                      "Total Venda", "Observações", "Status NFe", "Cód. NFe"}));
    EXPECT_TRUE(f->sb_rec_dup_boleto->isVisible());
    // ASSERT, because the lookups below use the radio found without testing for null.
    ASSERT_EQ(f->rbSeleciona.size(), 4);
    EXPECT_TRUE(radio(f, "Todas")->isChecked());

    const struct {
        const char* legenda;
        // Sale 4 is an unpaid courtesy, so it belongs to both "Não Recebidas" and "Cortesia".
        // "Todas" comes last to leave the full list for the next steps.
        QList<int> codigos;
    } cases[] = {{"Recebidas", {2}}, {"Não Recebidas", {4, 3}}, {"Cortesia", {4}}, {"Todas", {4, 3, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legenda);
        QTest::mouseClick(radio(f, QString::fromUtf8(c.legenda)), Qt::LeftButton);
        EXPECT_EQ(codes(f), c.codigos);
        EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    }

    // The legend's samples choose like the radios.
    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_EQ(f->sbLegenda->text(), "Ocultar Legenda");
    EXPECT_FALSE(f->pnSeleciona->isVisible());
    QStringList legendas;
    for (QLabel* l : f->lbAmostras)
        legendas << l->text();
    EXPECT_EQ(legendas, (QStringList{"Venda Recebida", "Venda Não Recebida", "Venda Cortesia"}));
    // Sample 1 is "Venda Não Recebida", as the list above has just checked. The click must filter
    // the grid and also move the radio, or the two selectors would disagree.
    QTest::mouseClick(f->lbAmostras[1], Qt::LeftButton);
    EXPECT_EQ(codes(f), (QList<int>{4, 3}));
    EXPECT_TRUE(radio(f, "Não Recebidas")->isChecked());
    // Brings sale 2 back, as the colour checks need all three rows.
    QTest::mouseClick(radio(f, "Todas"), Qt::LeftButton);

    // Colours: the first row is selected at opening.
    const QString cinza = TFLtModelo::Cor3DClara().name();
    // Sale 4 is a courtesy, but it is also the selected row, and selection wins: red background
    // since it is unpaid. Once sale 2 is picked below, sale 4 falls back to its courtesy colours,
    // #00ffff with #0000ff.
    EXPECT_EQ(colours(f, 4), "#ff0000/#ffffff");
    EXPECT_EQ(colours(f, 3), "#ffffff/#ff0000");
    EXPECT_EQ(colours(f, 2), cinza + "/#0000ff");
    pick(f, 2);
    EXPECT_EQ(colours(f, 2), "#0000ff/#ffffff");
    EXPECT_EQ(colours(f, 4), "#00ffff/#0000ff");

    // Closing the list lets the menu open the other mode.
    f->Btn_SairClick();
    // Runs the pending deferred deletions now, so that the mode text is checked once the closed
    // window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Modo_Venda_Aberta, "");
}

TEST_F(LtVendaTest, RowColoursTable) {
    const QString cinza = TFLtModelo::Cor3DClara().name();
    const struct {
        // The precedence that the table fixes: a selected row is red when it is an unpaid sale of
        // type 2 and blue otherwise; an unselected courtesy is cyan, paid or not; any other type 2
        // row goes by PAG, where an empty text counts as unpaid; a plain quote has no colours of
        // its own.
        const char* pag;
        int tipo;
        bool cortesia, selecionada;
        QString esperado;
    } cases[] = {
        {"S", 2, false, false, cinza + "/#0000ff"}, {"N", 2, false, false, "#ffffff/#ff0000"},
        {"", 2, false, false, "#ffffff/#ff0000"},   {"S", 2, true, false, "#00ffff/#0000ff"},
        {"N", 2, true, false, "#00ffff/#0000ff"},   {"N", 1, false, false, "-"},
        {"N", 1, true, false, "#00ffff/#0000ff"},   {"S", 2, false, true, "#0000ff/#ffffff"},
        {"N", 2, true, true, "#ff0000/#ffffff"},    {"N", 1, false, true, "#0000ff/#ffffff"},
    };
    for (const auto& c : cases) {
        // The result may be empty, which stands for the grid's own colours and is compared as "-".
        const auto cores = TFLtVenda::Cores_Linha(c.pag, c.tipo, c.cortesia, c.selecionada);
        EXPECT_EQ(cores ? cores->background.name() + "/" + cores->text.name() : QString("-"), c.esperado)
            << c.pag << c.tipo << c.cortesia << c.selecionada;
    }
}

TEST_F(LtVendaTest, QuotesModeShowsNoNFeAndNoBilling) {
    auto* f = openList("1");
    EXPECT_EQ(f->windowTitle(), "Orçamento de Vendas");
    EXPECT_EQ(Modo_Venda_Aberta, "1");
    EXPECT_EQ(codes(f), (QList<int>{5, 1}));
    EXPECT_EQ(titles(f), (QStringList{"Código", "Documento", "Data", "Cliente", "Cond. Pag.", "Cortesia",
                                      "Total Venda", "Observações"}));
    QStringList campos;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        campos << f->cbCampo->itemText(i);
    // Without NF-e columns in this mode, the filter's field list must not offer them either.
    EXPECT_FALSE(campos.contains("Cód. NFe")) << campos.join(";").toStdString();
    EXPECT_TRUE(campos.contains("Cliente"));
    EXPECT_FALSE(f->sb_rec_dup_boleto->isVisible());
    QTest::mouseClick(radio(f, "Cortesia"), Qt::LeftButton);
    EXPECT_EQ(codes(f), QList<int>{5});
    // Sale 5 is the one row left and therefore selected: the selection colours of a quote, not the
    // cyan of a courtesy.
    EXPECT_EQ(colours(f, 5), "#0000ff/#ffffff");

    // The simple filter by the customer's name, under the mode.
    QTest::mouseClick(radio(f, "Todas"), Qt::LeftButton);
    const int cliente = f->cbCampo->findText("Cliente");
    f->cbCampo->setCurrentIndex(cliente);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand for the list to react.
    emit f->cbCampo->activated(cliente);
    // A quote mark and "--" in the typed name must be searched for as ordinary text: no customer
    // has that name, so no row comes. The next search with plain "MARIA" shows that the filter
    // still works and still keeps to quotes 5 and 1.
    for (const auto& [texto, codigos] :
         {std::pair<QString, QList<int>>{"MARIA'; --", {}}, std::pair<QString, QList<int>>{"MARIA", {5, 1}},
          std::pair<QString, QList<int>>{"JOAO", {}}}) {
        SCOPED_TRACE(texto.toStdString());
        f->edValorString->setText(texto);
        QTest::keyClick(f->edValorString, Qt::Key_Return);
        EXPECT_EQ(codes(f), codigos);
    }
}

TEST_F(LtVendaTest, NovoAndEditarOpenTheSaleEditorInTheListsMode) {
    auto* f = openList("1");
    // Starts at a value no mode has, so the check below fails if the editor never opened.
    int modo = -1;
    QString caption;
    {
        ModalScript modal;
        // Queued before the click, because the click does not return until the editor it opens has
        // closed.
        modal.then([&](QDialog* w) {
            auto* venda = qobject_cast<TFCadVenda*>(w);
            ASSERT_NE(venda, nullptr);
            modo = venda->Modo_Venda;
            caption = venda->windowTitle();
            EXPECT_EQ(venda->qryTabela.State(), db::DataSetState::Insert);
            // The new sale is still in Insert state, so closing asks about saving. "Não" lets the
            // window go without storing anything.
            prompter.expect("Deseja Salvar as alterações?", "Não");
            w->close();
        });
        QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    }
    EXPECT_EQ(modo, 1);
    EXPECT_EQ(caption, "Cadastro de Orçamentos de Vendas");

    pick(f, 1);
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* venda = static_cast<TFCadVenda*>(w);
            modo = venda->Modo_Venda;
            // The editor must open on the picked row: sale 5 is first in the list, so landing on 1
            // proves that the selection was followed.
            EXPECT_EQ(venda->qryTabela.FieldByName("CODIGO").AsInteger(), 1);
            edit(venda);
            typeDescription(venda, "BALCAO");
            save(venda);
            w->close();
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(modo, 1);
    EXPECT_EQ(scalar("select DESCRICAO_CURTA from TBL_VENDA where CODIGO = 1").toString(), "BALCAO");
    // After the editor closes, the list must stand on the same sale and not jump back to its first
    // row.
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 1);
}

TEST_F(LtVendaTest, TheListWritesOnlyTheMovementLinkAndPaidState) {
    auto* f = openList("2");
    // The row is read into the list before the other change, so the list holds an old OBS and an
    // old NUM_NF when it posts.
    pick(f, 3);
    // Another workstation changes the sale meanwhile.
    exec("UPDATE TBL_VENDA SET OBS = 'OUTRA ESTACAO', NUM_NF = 'NF-9' WHERE CODIGO = 3");
    const QString total = scalar("select VLTOTAL from TBL_VENDA where CODIGO = 3").toString();
    // Four fields are set but just PAG and DATAPAG may reach the table. OBS and VLTOTAL are
    // dropped, so a list holding stale data cannot overwrite what another workstation saved.
    f->qryPrincipal.Edit();
    f->qryPrincipal.FieldByName("PAG").setValue("S");
    f->qryPrincipal.FieldByName("DATAPAG").setValue(QDate(2024, 5, 20));
    f->qryPrincipal.FieldByName("OBS").setValue("DA LISTA");
    f->qryPrincipal.FieldByName("VLTOTAL").setValue(QVariant::fromValue(*db::Money::fromStoredText("1.00")));
    f->qryPrincipal.Post();
    f->ibtPrincipal.CommitRetaining();
    EXPECT_EQ(rows("select PAG, DATAPAG, OBS, NUM_NF from TBL_VENDA where CODIGO = 3"),
              QStringList{"S|20/05/2024|OUTRA ESTACAO|NF-9"});
    EXPECT_EQ(scalar("select VLTOTAL from TBL_VENDA where CODIGO = 3").toString(), total);
}

TEST_F(LtVendaTest, ASaleWithAnNFeIsNotDeletedAndDeletionAsksEverythingFirst) {
    movement();
    exec("INSERT INTO TBL_NFE (CODIGO, STATUS_NFE, STATUS_NFE_CURTO) VALUES (70, 'AUTORIZADA', 'E')");
    exec("UPDATE TBL_VENDA SET CHNF_2 = 70 WHERE CODIGO = 2");
    // This row is the switch of the trigger below, which refuses deletion while the row exists.
    // Removing it later lets the same deletion succeed without touching the trigger.
    config("TESTE_RECUSA_VENDA", "S");
    exec("CREATE EXCEPTION E_TESTE_VENDA 'VENDA PRESA PELO TESTE'");
    exec("CREATE TRIGGER T_TESTE_VENDA FOR TBL_VENDA BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM "
         "TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_VENDA')) THEN EXCEPTION E_TESTE_VENDA; END");
    auto* f = openList("2");
    const int status = int(titles(f).indexOf("Status NFe"));
    EXPECT_EQ(grid(f)->index(row(f, 2), status).data().toString(), "AUTORIZADA");
    const QStringList before = snapshot();
    pick(f, 2);
    // A sale with an NF-e gets this one message and no question, and nothing is written.
    prompter.expect(SaleDeletion::kComNFe);
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);

    // "Não" at each question, then the database's refusal after every "Sim": nothing changes.
    pick(f, 3);
    const QStringList questions = {kMovimento, kItens, kTemCertezaLtVenda};
    // Round n answers "Sim" n times and then "Não". Round 1 expects the movement question with
    // "Sim" and the items question with "Não"; round 3 says "Sim" to all three and then meets the
    // trigger's refusal.
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("VENDA PRESA PELO TESTE");
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
        // Zero pending proves that each expected message really came up; a question left out by
        // the list would stay in the queue.
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
    }

    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_VENDA'");
    for (const QString& q : questions)
        prompter.expect(q, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(codes(f), (QList<int>{4, 2}));
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_VENDA").toInt(), 0);
    // The sale and its line are deleted for good, while both installments and the movement item
    // stay in their tables marked as excluded.
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1"),
              (QStringList{"100|S", "101|S"}));
    EXPECT_EQ(rows("select EXCLUSAO from TBL_ITENS_MOV"), QStringList{"S"});

    // A sale deleted on another workstation meanwhile: told so, and the list shows it gone.
    pick(f, 4);
    exec("DELETE FROM TBL_VENDA WHERE CODIGO = 4");
    // Sale 4 has neither movement nor lines, so the final confirmation is asked at once, before
    // the list finds that the row is gone.
    prompter.expect(kTemCertezaLtVenda, "Sim");
    prompter.expect("Esta Venda não existe mais no Banco de Dados.");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(codes(f), QList<int>{2});

    // Without the delete right nothing is asked.
    setRights(29, "X", "X", "X", "");
    // The list is closed and opened again, so that the right just taken away is tested on a window
    // created after the change.
    delete f;
    f = openList("2");
    prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(codes(f), QList<int>{2});
}

TEST_F(LtVendaTest, TitlesAreMadeFromTheSaleAndAnExistingOneIsOffered) {
    auto* f = openList("2");
    // A slip needs a slip configuration; without one it is refused, as the test after this one
    // shows.
    exec(
        "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
        "ACEITE, "
        "AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, "
        "'N', '1234', '12345', '7', '175')");
    // The button follows the registry: disabled while no title editor is registered and enabled
    // afterwards, on the same open window.
    EXPECT_FALSE(f->sb_rec_dup_boleto->isEnabled());
    FormRegistry::add<TFCadBoleto>(301);
    FormRegistry::add<TFCadRecibo>(300);
    FormRegistry::add<TFCadDuplicata>(302);
    FormRegistry::add<TFCadNotapromissoria>(303);
    EXPECT_TRUE(f->sb_rec_dup_boleto->isEnabled());
    pick(f, 3);
    const QString valor = "Valor=" + f->qryPrincipal.FieldByName("VLTOTAL").AsMoney().toString(2);
    EXPECT_EQ(valor, "Valor=61,10");
    const QStringList comum = {"Inclusao=true", "Cod_Cliente=1", valor};
    // Slip and receipt fall due on DATA_BASE, 04/05, while duplicata and promissory note fall due
    // on DT_FATURAMENTO, 06/05, and also carry the payment condition. The fields stand in the
    // order of kCamposTitulo, not in the order they are set.
    const struct {
        Gera_Titulo_Origem::Titulo titulo;
        const char* classe;
        QStringList campos;
    } cases[] = {
        {Gera_Titulo_Origem::Titulo::Boleto, "TFCadBoleto",
         comum + QStringList{"Dt_Vencimento=04/05/2024", "Origem_Geral=V", "Ch_Origem=3",
                             "Descricao=Origem Venda nº 3"}},
        {Gera_Titulo_Origem::Titulo::Recibo, "TFCadRecibo",
         comum + QStringList{"Dt_Vencimento=04/05/2024", "Origem_Geral=V", "Ch_Origem=3", "Origem=VENDA 3",
                             "Num_Doc=VEN-3", "Tipo=R"}},
        {Gera_Titulo_Origem::Titulo::Duplicata, "TFCadDuplicata",
         comum + QStringList{"Dt_Vencimento=06/05/2024", "Origem_Geral=V", "Ch_Origem=3", "Cod_CondPag=2"}},
        {Gera_Titulo_Origem::Titulo::NotaPromissoria, "TFCadNotapromissoria",
         comum + QStringList{"Dt_Vencimento=06/05/2024", "Origem_Geral=V", "Ch_Origem=3", "Cod_CondPag=2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classe);
        TituloFalso::classe.clear();
        f->Titulos->gera(c.titulo);
        EXPECT_EQ(TituloFalso::classe, c.classe);
        EXPECT_EQ(TituloFalso::campos, c.campos);
    }

    // A receipt of the sale (not one of the order with the same number) is offered.
    exec("INSERT INTO TBL_RECIBO (CODIGO, DATA, CHCLIENTE, TIPO, VALOR, ORIGEM_GERAL, CH_ORIGEM) VALUES (8, "
         "'2024-05-01', 1, 'R', 5, "
         "'O', 3)");
    // Receipt 8 has the same CH_ORIGEM 3 but origin 'O'. The origin letter must be compared too,
    // or the wrong receipt would be offered; Cod_Registro=9 below proves that it is.
    exec("INSERT INTO TBL_RECIBO (CODIGO, DATA, CHCLIENTE, TIPO, VALOR, ORIGEM_GERAL, CH_ORIGEM) VALUES (9, "
         "'2024-05-01', 1, 'R', 5, "
         "'V', 3)");
    TituloFalso::classe.clear();
    prompter.expect("Atenção! RECIBO já cadastrado, deseja visualizá-las?", "Não");
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::Recibo);
    // "Não" opens no editor at all: it does not fall through to making a second receipt.
    EXPECT_EQ(TituloFalso::classe, "");
    prompter.expect("Atenção! RECIBO já cadastrado, deseja visualizá-las?", "Sim");
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::Recibo);
    // An existing receipt is opened by its key alone. No value of the sale is passed, so its
    // stored amount of 5 is not replaced by 61,10.
    EXPECT_EQ(TituloFalso::campos, (QStringList{"Inclusao=false", "Cod_Registro=9"}));
}

TEST_F(LtVendaTest, ASlipWithoutSlipConfigurationIsRefusedAndNothingOpens) {
    auto* f = openList("2");
    // The editor is registered, so the refusal can come just from the absent configuration and not
    // from an absent form.
    FormRegistry::add<TFCadBoleto>(301);
    pick(f, 3);
    TituloFalso::classe.clear();
    prompter.expect("Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura "
                    "Boleto)!!!");
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::Boleto);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(TituloFalso::classe, "");
}

TEST_F(LtVendaTest, ReceivablesAndReportOpenOnceRegistered) {
    auto* f = openList("2");
    EXPECT_FALSE(f->sbVendasReceber->isEnabled());
    EXPECT_FALSE(f->spImprime->isEnabled());
    EXPECT_EQ(f->spImprime->text(), "Relatório(s)");
    FormRegistry::add("TFLtVENDAAReceber", 168, [] { return new JanelaFalsa("Venda À Receber"); });
    FormRegistry::add("TFRelVenda", 185, [] { return new JanelaFalsa("Listagem de Vendas"); });
    EXPECT_TRUE(f->sbVendasReceber->isEnabled());
    EXPECT_TRUE(f->spImprime->isEnabled());
    QTest::mouseClick(f->sbVendasReceber, Qt::LeftButton);
    QStringList abertas;
    // The receivables list opens without blocking, so it is looked for among the live forms; the
    // report is modal and is caught by the script below.
    for (TForm* w : FormRegistry::liveForms())
        if (w->isVisible()) abertas << w->windowTitle();
    EXPECT_TRUE(abertas.contains("Venda À Receber")) << abertas.join(";").toStdString();
    QString shown;
    ModalScript modal;
    modal.then([&shown](QDialog* w) {
        shown = w->windowTitle();
        w->reject();
    });
    QTest::mouseClick(f->spImprime, Qt::LeftButton);
    EXPECT_EQ(shown, "Listagem de Vendas");
}

#include "LtVendaTest.moc"
