/*
 * Runs the main menu of a real main window: the state its entries start in, what a login makes of
 * them and which windows they open. Fake windows, registered in FormRegistry under the class names
 * the entries ask for, write each opening to the shared JanelaFalsa::log. The tests compare that
 * log, the child windows of the MDI area and the globals Tipo_Contato, Modo_Lista_Venda and
 * Modo_Venda_Aberta. Group rights are stored before loggedIn(), since the login sets the menu up
 * from them. An entry that opens a modal window needs its ModalScript step queued before it is
 * triggered.
 */
#include "CalendarioU.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "MainFixture.h"
#include "PrincipalMenuRights.h"
#include "RegistraCoreU.h"

#include <QCalendarWidget>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>

// The main menu over the real main window: its entries, the set-up for the login and the entries'
// actions, with small windows registered under the class names the entries open.
namespace {

// The entries as the menu editor stores them: component name, screen, key and start state.
struct Esperada {
    const char* nome;
    // Compared with TFPrincipal::Tag, and the same number that joaoRights stores as NUM_TELA. It
    // is no key: several entries may share one screen, such as 62 or 95. Submenus have 0, and so
    // do entries like Logoff1 that are not compared with the rights.
    int tela;
    // Compared with QKeySequence::toString(), so it has to be written in Qt's portable form, such
    // as "Ctrl+D". An empty string means that the entry has no key.
    const char* tecla;
    // Start state in words, turned into an estado() value by the first test. Empty and "off" both
    // mean visible and enabled, "disabled" means visible but greyed, and "invisible, enabled"
    // speaks for itself. Any other text, such as "support" or "hidden, off", counts as hidden and
    // disabled, so a mistyped word would be read that way too.
    const char* inicio;
};

// clang-format off
const Esperada kEntradas[] = {
    {"Arquivo1", 0, "", ""},
    {"CadastrodeContatosDiversos1", 0, "", ""},
    {"CadastrodeClientes2", 1, "", ""},
    {"CadastrodeCompradores1", 1, "", ""},
    {"CadastrodeDiretores1", 1, "", ""},
    {"Fornecedores1", 1, "", ""},
    {"CadastroFuncOper", 1, "", ""},
    {"CadastrodeGerentes1", 1, "", ""},
    {"CadastrodeParceiros1", 1, "", ""},
    {"CadastrodeRepresentantes2", 1, "", ""},
    {"CadastrodeRepresentantes1", 1, "", ""},
    {"CadastrodeVendedores1", 1, "", ""},
    {"CadastrodeClientes1", 1, "F1", ""},
    {"CategoriasdeClientes1", 25, "", ""},
    {"ContratoFactoring1", 272, "", "off"},
    {"Bordero1", 274, "", "off"},
    {"FeriadosAno1", 276, "", "off"},
    {"CadastrodeVeculos1", 3, "F2", ""},
    {"OramentodeOSOrdemdeServio1", 0, "", ""},
    {"CadastrodeOramento1", 7, "F3", ""},
    {"CadastrodeOS1", 5, "F4", ""},
    {"AgendamentodeRevises1", 21, "", "hidden"},
    {"EntradadeMercadorias1", 0, "", ""},
    {"Compras1", 27, "F5", ""},
    {"EntradaDevoluomercadorias1", 257, "", ""},
    {"SadadeMercadorias1", 0, "", ""},
    {"OramentodeVendas1", 29, "F6", ""},
    {"VendasConsolidadas1", 29, "F7", ""},
    {"ControleDiariodeCaixa1", 33, "", ""},
    {"ProdutoseRelacionados1", 0, "", ""},
    {"Produto1", 17, "F8", ""},
    {"Marcas1", 11, "", ""},
    {"UnidadesdeMedida1", 13, "", ""},
    {"GrupoeSubGrupo1", 15, "", ""},
    {"CategoriadeProdutos1", 126, "", ""},
    {"ServioseRelacionados1", 0, "", ""},
    {"CadastrodeServios1", 23, "F9", ""},
    {"CadastrodeMotores1", 264, "", "off"},
    {"CadastrodeGruposdeServios1", 190, "", ""},
    {"CadastrodeSubGruposdeServios1", 191, "", ""},
    {"MontarKitProdutoseServios1", 231, "", ""},
    {"PagComissoFuncionario1", 268, "", ""},
    {"PgtComissoVendedor1", 270, "", ""},
    {"Funcionrio1", 0, "", "hidden"},
    {"CadastrodeFuncionriosPGT1", 174, "", "hidden"},
    {"BancodeHoras1", 175, "", "hidden"},
    {"CadastrodeCargos1", 176, "", "hidden"},
    {"CadastrodeDepartamento1", 177, "", "hidden"},
    {"ConfiguraodeValoresProfissional1", 178, "", "hidden"},
    {"BaixadeOS1", 37, "", ""},
    {"CalendriodeCompromissos1", 194, "", ""},
    {"AgendamentodeCompromissos1", 113, "", ""},
    {"Solicitaes1", 0, "", "hidden"},
    {"GerarSolicitaes1", 115, "", "hidden"},
    {"SolicitaesRecebidasemAberto1", 117, "", "hidden"},
    {"SolicitaesRecebidasFinalizadas1", 119, "", "hidden"},
    {"SolicitaesRealizadas1", 121, "", "hidden"},
    {"Logoff1", 0, "", ""},
    {"elaPrincipal1", 0, "Ctrl+D", ""},
    {"FinalizarPrograma1", 0, "Ctrl+F", ""},
    {"Financeiro1", 0, "", ""},
    {"CadastrodeMovimentao1", 40, "F10", ""},
    {"ransfernciaentreContas1", 230, "", ""},
    {"CadastroGruposFinanceiros1", 42, "", ""},
    {"CadastrodeContasFinanceiras1", 44, "", ""},
    {"CadastrodeContasBancrias1", 38, "", ""},
    {"CadastrodeCheques1", 98, "", ""},
    {"CadastrodeTiposdeFatura1", 46, "", ""},
    {"CadastrodeCondiesdePagamento1", 35, "", ""},
    {"Faturamento1", 0, "", ""},
    {"NFedeSada1", 244, "", ""},
    {"NFeProdutosdeEntrada1", 256, "", ""},
    {"ListagemdeNotasFiscais1", 104, "", ""},
    {"Recibos1", 108, "", ""},
    {"BoletosBancrios1", 195, "", "support"},
    {"ListagemDuplicatas1", 226, "", ""},
    {"CadastrodeNotasPromissrias1", 228, "", ""},
    {"NCMSH1", 0, "", "disabled"},
    {"NCMSHSeo1", 239, "", ""},
    {"NCMSHCaptulo1", 241, "", ""},
    {"ClassificaoFiscal1", 100, "", "disabled"},
    {"GruposTributriosICMS1", 248, "", ""},
    {"GruposTributriosPISCOFINS1", 250, "", ""},
    {"GruposTributriosIPI1", 252, "", ""},
    {"CSTCdigosdeSituaoTributria1", 124, "", "disabled"},
    {"NaturezadaOperao1", 102, "", "disabled"},
    {"OrigemMercadoria1", 237, "", "disabled"},
    {"Pesquisa1", 0, "", ""},
    {"OSPendente1", 48, "", ""},
    {"OSAReceber1", 49, "", ""},
    {"VendaReceber1", 168, "", ""},
    {"ComprasPagar1", 169, "", ""},
    {"ConsultaTtulosItensBorder1", 282, "", "off"},
    {"ConsultaItensRecompramultaeetc1", 283, "", "off"},
    {"PesquisaProdutoCdigodeBarra1", 170, "", ""},
    {"PesquisaProdutoCdigodeBarraAtacado1", 171, "", ""},
    {"ConsultaProdutoVarejo1", 222, "", ""},
    {"ConsultaValorProdutoAtacado1", 223, "", ""},
    {"ConsultaValorProdutoVarejo1", 224, "", ""},
    {"ConsultaValorProdutoVarejo2", 225, "", ""},
    {"Histrico1", 50, "", ""},
    {"HistricodoVeculo1", 51, "", ""},
    {"HistricodeVendasProdutosporCliente1", 196, "", ""},
    {"HistricodeVendasServiosporCliente1", 173, "", ""},
    {"HistricodoProduto1", 197, "", ""},
    {"HistricodoServio1", 172, "", ""},
    {"HistricoFinanceiroporCliente1", 198, "", ""},
    {"Financeiro2", 0, "", ""},
    {"MovimentaoemAberto1", 52, "", ""},
    {"MovimentaoBaixada1", 53, "", ""},
    {"Aniversariantes1", 94, "", ""},
    {"Pesquisar1", 0, "", ""},
    {"CheckListemBranco1", 179, "", ""},
    {"ListagensGerais1", 0, "", ""},
    {"OS1", 95, "", ""},
    {"Cliente1", 96, "", ""},
    {"ListagemdeProdutos1", 183, "", ""},
    {"ListagemdeProdutosVarejo1", 189, "", ""},
    {"ListagemdeProdutosAtacado1", 188, "", ""},
    {"ListagemdeServios1", 95, "", ""},
    {"ListagemdeCompras1", 182, "", ""},
    {"ListagemdeVendas1", 185, "", ""},
    {"EtiquetasMalaDireta1", 0, "", "hidden"},
    {"EtiquetasdeEndereamento1", 265, "", "hidden"},
    {"Planilhas1", 0, "", "hidden"},
    {"OSemBrancoparaAnotaes1", 0, "", "hidden"},
    {"PlanilhaparaCotaodePreos1", 0, "", "hidden"},
    {"ImprimirOSporNmero1", 0, "", "hidden"},
    {"Financeiro3", 0, "", ""},
    {"Listagemdecontas1", 59, "", ""},
    {"MoniventaoFinanceira1", 57, "", ""},
    {"FluxodeCaixa1", 58, "", ""},
    {"RelatriodeContasBancrias1", 186, "", ""},
    {"ResumodoPlanodeContas1", 122, "", ""},
    {"DemonstrativodeResultados1", 233, "", ""},
    {"FluxodeCaixaporMsContasFinanc1", 218, "", ""},
    {"MovimentaoFinanceiraporMsGruposFinancDtBaixa1", 219, "", ""},
    {"MovimentaoFinanceiraporMsContasFinancEmAberto1", 221, "", ""},
    {"MovimentaoFinanceiraporMsGruposFinancDtVencimento1", 220, "", ""},
    {"Cheque1", 60, "", "hidden"},
    {"CaixadoDia1", 0, "", "hidden"},
    {"SalrioComisses1", 0, "", ""},
    {"SalrioComissesdeFuncionrios1", 62, "", ""},
    {"FuncionriosOperacionaisMecnicosOSRecebida1", 209, "", ""},
    {"FuncionriosOperacionaisMecnicosOSFechada1", 210, "", "hidden"},
    {"FuncionriosdeVendas1", 62, "", ""},
    {"VendedoresVendaseOSRecebidas1", 62, "", ""},
    {"DemonstrativodeMovimentaodeProdutos1", 97, "", ""},
    {"LucrocomOS1", 107, "", ""},
    {"LucrocomProdutos1", 199, "", "invisible, enabled"},
    {"ProdutosVendidosnoPerodo1", 187, "", ""},
    {"ServiosRealizadosnoPerodo1", 267, "", ""},
    {"AvaliaodeProduos1", 212, "", ""},
    {"CurvaABCEstoquePorQuantidae1", 213, "", ""},
    {"CurvaABCCliente1", 214, "", ""},
    {"CurvaABCClienteServios1", 215, "", ""},
    {"CurvaABCServio1", 216, "", ""},
    {"CurvaABCClienteProdutoeServio1", 217, "", ""},
    {"Grficos1", 0, "", "hidden"},
    {"Financeiro4", 0, "", "hidden"},
    {"ContasBancrias1", 63, "", "hidden"},
    {"SaldosBancrios1", 64, "", "hidden"},
    {"CurvaReceitasDespesasBaixadas1", 65, "", "hidden"},
    {"GrficoReceitasDespesasBaixadas1", 66, "", "hidden"},
    {"GrficoReceitasDespesasemAberto1", 67, "", "hidden"},
    {"ProdutividadeFuncionrio1", 0, "", "hidden, off"},
    {"ConversoOramentoemOS1", 0, "", "hidden, off"},
    {"Utilitrios1", 0, "", "hidden"},
    {"Calendrio1", 0, "", "hidden"},
    {"Calculadora1", 0, "", "hidden"},
    {"CDPlayer1", 0, "", "hidden"},
    {"ConverteOramentoemOS1", 0, "", "hidden"},
    {"AjustesdoSistema1", 0, "", "disabled"},
    {"NenhumAjuste1", 0, "", "disabled"},
    {"UnificaFornecedorescomClientes1", 0, "", "disabled"},
    {"UnificaFuncionrioscomClientes1", 0, "", "disabled"},
    {"RotinasDiversas1", 0, "", "disabled"},
    {"ReajustartabeladePreos1", 69, "", "hidden, off"},
    {"Administrador1", 0, "", "support"},
    {"ItensdeMovimentosAlterados1", 74, "", "support"},
    {"MovimentosExcludos1", 75, "", "support"},
    {"AcessosdeUsurios1", 180, "", "support"},
    {"HistricodeEventosnosCadastros1", 181, "", "support"},
    {"Sistema1", 0, "", ""},
    {"ConfiguraesGerais1", 76, "", ""},
    {"ConfiguraesdeFaturamento1", 106, "", ""},
    {"ConfiguraBoleto1", 260, "", "support"},
    {"ConfiguraoNFe1", 243, "", ""},
    {"ConfiguraoEmail1", 254, "", "hidden"},
    {"ConfiguraoFactoring1", 281, "", "off"},
    {"BackupMensal1", 77, "", "support"},
    {"BackupDirio1", 0, "", "hidden"},
    {"DadosdaEmpresa1", 79, "", ""},
    {"Usurios1", 82, "", ""},
    {"GruposeUsurios1", 80, "", ""},
    {"HabilitaMenusGruposdeUsurios1", 263, "", ""},
    {"PermissesdeUsurios1", 89, "", ""},
    {"ExecuodeSQL1", 84, "", "support"},
    {"AtualizaesViaScripts1", 0, "", "disabled"},
    {"Rotinas1", 73, "", ""},
    {"Janelas1", 0, "", ""},
    {"LadoaLadoHorizontal1", 0, "", ""},
    {"LadoaLadoVertical1", 0, "", ""},
    {"EmCascata1", 0, "", ""},
    {"FecharTodas1", 0, "", ""},
    {"Sobre1", 88, "", ""},
};
// clang-format on

// Stands for a window not built yet: logs "class|L", "class|M" or "class|P" as it is opened, with the
// kind or mode its opener set.
class JanelaFalsa : public TForm {
public:
    // The object name is the class name; it is the first field of each log line, and abertas() and
    // ativa() report windows by it. With lista true the window is opened as a child of the MDI
    // area, otherwise as a modal dialog.
    JanelaFalsa(const QString& classe, bool lista) : lista_(lista) { setObjectName(classe); }
    bool IsMdiChild() const override { return lista_; }
    // Only logs and shows nothing, so an entry that opens a preview returns at once and needs no
    // ModalScript step.
    void RunPreview() override { log << objectName() + "|P"; }
    // Shared by all the fake windows, so the lines outlive the windows that wrote them. SetUp
    // empties it, and tests empty it again before a step whose lines they want alone.
    static inline QStringList log;

protected:
    // The kind and mode are dynamic properties that the opener sets before showing the window. A
    // property that was never set is invalid and adds no field, while one set to an empty text
    // still adds its bar. So a vehicle list logs "TFLtVeiculo|L", a contact list without kind
    // "TFLtCliente|L|" and a sales list in mode 2 "TFLtVenda|L|2".
    void FormShow() override {
        QString linha = objectName() + (lista_ ? "|L" : ShownModal() ? "|M" : "|?");
        if (property("Tipo_Contato").isValid()) linha += "|" + property("Tipo_Contato").toString();
        if (property("Modo_Venda").isValid()) {
            linha += "|" + property("Modo_Venda").toString();
            // The sales list keeps the mode of the open list.
            Modo_Venda_Aberta = property("Modo_Venda").toString();
        }
        log << linha;
    }
    // Only a window that was given a sales mode clears the global, so closing a vehicle list does
    // not make an open sales list look closed.
    void FormClose() override {
        if (property("Modo_Venda").isValid()) Modo_Venda_Aberta.clear();
    }

private:
    bool lista_;
};

} // namespace

// The menu finds an open contact or sales list by its class.
class TFLtCliente : public JanelaFalsa {
    Q_OBJECT
public:
    TFLtCliente() : JanelaFalsa("TFLtCliente", true) {}
};
// Q_OBJECT gives this class and the contact list a meta-object of their own; without it
// className() would return the name of the nearest base class that has one. Having the macro in a
// .cpp file is also why MainMenuTest.moc is included at the end.
class TFLtVenda : public JanelaFalsa {
    Q_OBJECT
public:
    TFLtVenda() : JanelaFalsa("TFLtVenda", true) {}
};

namespace {

// The factory runs later, when an entry opens the window, so it captures both arguments by value.
// TFLtCliente and TFLtVenda need their real subclasses and are lists whatever lista says; any
// other name gets a plain JanelaFalsa. It may also be called while a main window is open, which
// enables the entries of that class.
void registraMainMenu(const QString& classe, bool lista) {
    FormRegistry::add(classe, 0, [classe, lista]() -> TForm* {
        if (classe == "TFLtCliente") return new TFLtCliente();
        if (classe == "TFLtVenda") return new TFLtVenda();
        return new JanelaFalsa(classe, lista);
    });
}

// "visible/enabled" of an entry by its own state: "VE", "V-", "-E" or "--".
QString estado(const QAction* a) {
    // Habilitado is asked instead of isEnabled() because an entry whose window class is not
    // registered is disabled as an action but keeps its own state. Many entries have no window
    // registered in these tests and are still expected to be "VE".
    return QString(a->isVisible() ? "V" : "-") + (TFPrincipal::Habilitado(a) ? "E" : "-");
}

// Removes the mnemonic marks so that captions compare as the user reads them. The parameter is a
// copy because remove() changes the string in place.
QString semE(QString s) {
    return s.remove('&');
}

// A driver that closes the modal window it receives.
auto fecha() {
    // Rejecting the dialog ends its modal loop, which lets the trigger() or Executa_Item() that
    // opened it return to the test.
    return [](QDialog* d) { d->reject(); };
}

} // namespace

class MainMenuTest : public MainTest {
protected:
    // The log and these globals belong to the whole process, so a contact kind or sales mode left
    // by one test would change what the menu does in the next. TearDown clears the globals again
    // for tests of other fixtures.
    void SetUp() override {
        MainTest::SetUp();
        JanelaFalsa::log.clear();
        Tipo_Contato.clear();
        Modo_Lista_Venda.clear();
        Modo_Venda_Aberta.clear();
    }
    void TearDown() override {
        Tipo_Contato.clear();
        Modo_Lista_Venda.clear();
        Modo_Venda_Aberta.clear();
        MainTest::TearDown();
    }
    static QAction* item(TFPrincipal* w, const char* nome) {
        // Searches all descendants of the window by object name, so entries in nested submenus are
        // found as well. A missing entry is reported with its name.
        QAction* a = w->findChild<QAction*>(nome);
        EXPECT_NE(a, nullptr) << nome;
        return a;
    }
    // Presses keys where the user's focus is.
    static void tecla(TFPrincipal* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The focus may be nowhere or in another window; the key then goes to the main window
        // itself, where the menu shortcuts still work. The events are processed afterwards so that
        // a window opened by the key is shown before the caller checks it.
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && w->isAncestorOf(foco) ? foco : w, Qt::Key(key), mods);
        QCoreApplication::processEvents();
    }
    // Gives "class|kind" for each child window. Creation order is used so that bringing a window
    // forward does not change the result. A window without Tipo_Contato has an invalid property,
    // which turns into an empty text, as in "TFLtVeiculo|".
    static QStringList abertas(TFPrincipal* w) {
        QStringList nomes;
        for (QMdiSubWindow* sub : w->MdiArea->subWindowList(QMdiArea::CreationOrder))
            if (sub->widget())
                nomes << sub->widget()->objectName() + "|" +
                             sub->widget()->property("Tipo_Contato").toString();
        return nomes;
    }
    // An empty result means that no child window is active, or that the active one holds no
    // widget.
    static QString ativa(TFPrincipal* w) {
        QMdiSubWindow* sub = w->MdiArea->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->objectName() : QString();
    }
};

TEST_F(MainMenuTest, EveryEntryExistsOnceWithItsScreenKeyAndStartState) {
    auto w = create();
    ASSERT_TRUE(w);
    const QList<QAction*> itens = w->Itens_Menu();
    QStringList nomes;
    for (QAction* a : itens)
        if (!a->isSeparator()) nomes << a->objectName();
    // The sizes are compared here and each name of the table is looked up once below. Together
    // this catches both a new menu entry that nobody added to the table and a table row whose
    // entry is gone.
    EXPECT_EQ(nomes.size(), int(std::size(kEntradas))) << "entries without a place in the table";

    for (const Esperada& e : kEntradas) {
        SCOPED_TRACE(e.nome);
        // Has to be an ASSERT: the search below finds the entry only if its name is there, and the
        // pointer is used right after it.
        ASSERT_EQ(nomes.count(e.nome), 1);
        QAction* a = nullptr;
        for (QAction* x : itens)
            if (x->objectName() == e.nome) a = x;
        EXPECT_EQ(TFPrincipal::Tag(a), e.tela);
        EXPECT_EQ(a->shortcut().toString(), QString(e.tecla));
        const QString inicio(e.inicio);
        // "off" cannot be told from an ordinary entry at this point, as the difference shows only
        // after a login. ContratoFactoring1 is "VE" here, "--" for group 2 and "V-" for the
        // support login.
        const QString esperado = inicio.isEmpty() || inicio == "off" ? "VE"
                                 : inicio == "disabled"              ? "V-"
                                 : inicio == "invisible, enabled"    ? "-E"
                                                                     : "--"; // hidden, support
        EXPECT_EQ(estado(a), esperado);
        // Every entry that does something other than open a submenu has a picture.
        if (!a->menu() && e.tela != 0) EXPECT_GE(a->property("Imagem").toInt(), 0);
    }

    // The menu bar in order, "Sobre" a direct entry.
    QStringList topo;
    for (QAction* a : w->menuBar()->actions())
        topo << semE(a->text());
    EXPECT_EQ(topo, (QStringList{"Arquivo", "Financeiro", "Faturamento", "Pesquisa", "Relatórios", "Gráficos",
                                 "Utilitários", "Administrador", "Sistema", "Janelas", "Sobre"}));
    EXPECT_EQ(item(w.get(), "Sobre1")->menu(), nullptr);
    EXPECT_EQ(w->Sistema1, item(w.get(), "Sistema1")->menu());
    EXPECT_EQ(w->Logoff1->parent(), item(w.get(), "Arquivo1")->menu());
    EXPECT_EQ(w->FinalizarPrograma1->parent(), item(w.get(), "Arquivo1")->menu());
    // Captions as the Part writes them, the worker term filled in.
    EXPECT_EQ(item(w.get(), "CadastroFuncOper")->text(), "Cadastro de Mecânicos");
    EXPECT_EQ(item(w.get(), "RelatriodeContasBancrias1")->text(), "Relatório de  Contas Bancárias");
    EXPECT_EQ(item(w.get(), "CSTCdigosdeSituaoTributria1")->text(),
              "C.S.T (Códigos de Situação Tributária) ");
    // The separator after "Imprimir O.S. por Número" starts hidden, the one before it does not.
    const QList<QAction*> rel = item(w.get(), "Pesquisar1")->menu()->actions();
    const int imprimir = int(rel.indexOf(item(w.get(), "ImprimirOSporNmero1")));
    // indexOf returns -1 when the entry is not in the menu, and 0 would leave nothing before it.
    // The check rules out both, so imprimir - 1 is a valid index.
    ASSERT_GT(imprimir, 0);
    EXPECT_TRUE(rel[imprimir - 1]->isSeparator());
    EXPECT_TRUE(rel[imprimir - 1]->isVisible());
    EXPECT_TRUE(rel[imprimir + 1]->isSeparator());
    EXPECT_FALSE(rel[imprimir + 1]->isVisible());
}

namespace {
// An entry's state after an ordinary login of group 2, entries without the view right hidden
// ("menuoculto" refused) or greyed out.
struct Visibilidade {
    const char* nome;
    // State when entries without the view right are hidden. Hiding changes only the visibility:
    // CadastrodeVeculos1 becomes "-E", out of sight but still enabled.
    const char* ocultando;
    // State when entries without the view right stay in sight: CadastrodeVeculos1 becomes "V-". A
    // submenu whose entries are all greyed remains "VE", as Financeiro1 shows.
    const char* desabilitando;
};
// Group 2 sees 1, 25, 95, 199 and 272; it has a row without the view right on 3 and none on 5 or 40.
const Visibilidade kVisibilidade[] = {
    {"CadastrodeClientes2", "VE", "VE"},
    {"CategoriasdeClientes1", "VE", "VE"},
    {"CadastrodeVeculos1", "-E", "V-"},
    {"CadastrodeOS1", "-E", "V-"},
    {"CadastrodeOramento1", "-E", "V-"},
    {"OramentodeOSOrdemdeServio1", "-E", "VE"}, // submenu left empty
    {"OS1", "VE", "VE"},                        // screen 95 ...
    {"ListagemdeServios1", "VE", "VE"},         // ... both entries
    {"ListagensGerais1", "VE", "VE"},
    {"LucrocomProdutos1", "VE", "-E"}, // invisible, enabled: only where entries are hidden by right
    {"Financeiro1", "-E", "VE"},       // no screen of it
    {"CadastrodeMovimentao1", "-E", "V-"},
    {"Sobre1", "-E", "V-"},
    {"Logoff1", "VE", "VE"}, // screen 0: never compared
    {"elaPrincipal1", "VE", "VE"},
    {"FinalizarPrograma1", "VE", "VE"},
    {"Janelas1", "VE", "VE"},
    {"LadoaLadoHorizontal1", "VE", "VE"},
    {"FecharTodas1", "VE", "VE"},
    {"ContratoFactoring1", "--", "--"}, // switched off, though group 2 sees 272
    {"NCMSH1", "--", "--"},             // disabled
    {"ClassificaoFiscal1", "--", "--"},
    {"ExecuodeSQL1", "--", "--"}, // support
    {"Administrador1", "--", "--"},
    {"BackupMensal1", "--", "--"},
    {"BackupDirio1", "--", "--"}, // hidden
    {"Grficos1", "--", "--"},
    {"Utilitrios1", "--", "--"},
    {"AtualizaesViaScripts1", "--", "--"},
};
} // namespace

TEST_F(MainMenuTest, OrdinaryGroupSeesItsScreensHiddenOrGreyed) {
    joaoRights({1, 25, 95, 199, 272});
    // Stores a row whose VISUALIZA is NULL. Screen 3 must then behave like screens 5 and 40, which
    // have no row at all.
    joaoRights({3}, "");
    for (const bool ocultando : {true, false}) {
        SCOPED_TRACE(ocultando ? "menuoculto refused" : "menuoculto allowed");
        // The rights stay the same in both passes and only this option changes. Without a row
        // "menuoculto" counts as allowed, so the second pass expects greyed entries instead of
        // hidden ones. Each pass logs in to a new main window, because the login is what applies
        // the option.
        exec("DELETE FROM TBL_GRUPO_PERMISSAO WHERE CHGRUPO = 2");
        if (ocultando) joaoOption("menuoculto", "F");
        auto w = loggedIn("JOAO", "SEGREDO");
        ASSERT_TRUE(w);
        for (const Visibilidade& v : kVisibilidade) {
            SCOPED_TRACE(v.nome);
            EXPECT_EQ(estado(item(w.get(), v.nome)), ocultando ? v.ocultando : v.desabilitando);
        }
        finish(w);
    }
}

TEST_F(MainMenuTest, SupportLoginSeesItsNineEntriesAndTheSwitchedOffOnesGreyed) {
    auto w = loggedIn("KQOW", "QM71540");
    ASSERT_TRUE(w);
    // These are the entries marked "support" in kEntradas. They start as "--" and this login shows
    // and enables them, whereas group 2 never sees the three of them that kVisibilidade lists.
    for (const char* nome : {"ExecuodeSQL1", "Administrador1", "ItensdeMovimentosAlterados1",
                             "MovimentosExcludos1", "AcessosdeUsurios1", "HistricodeEventosnosCadastros1",
                             "ConfiguraBoleto1", "BoletosBancrios1", "BackupMensal1"}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(estado(item(w.get(), nome)), "VE");
    }
    // The entries marked "off" start as "VE" and are greyed by this login. NCMSH1 and
    // AtualizaesViaScripts1 are different: they are marked "disabled", start as "V-" and keep that
    // state here.
    for (const char* nome : {"CadastrodeMotores1", "ContratoFactoring1", "Bordero1", "FeriadosAno1",
                             "ConfiguraoFactoring1", "ConsultaTtulosItensBorder1",
                             "ConsultaItensRecompramultaeetc1", "NCMSH1", "AtualizaesViaScripts1"}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(estado(item(w.get(), nome)), "V-");
    }
    // Hidden entries stay hidden, switched off or not; the others as built, without group rights.
    for (const char* nome :
         {"ReajustartabeladePreos1", "ProdutividadeFuncionrio1", "BackupDirio1", "Grficos1"})
        EXPECT_EQ(estado(item(w.get(), nome)), "--") << nome;
    // This test stores no group rights, so "VE" on screen 3 shows that the support login does not
    // depend on them. LucrocomProdutos1 likewise keeps the "-E" it was built with.
    EXPECT_EQ(estado(item(w.get(), "CadastrodeVeculos1")), "VE");
    EXPECT_EQ(estado(item(w.get(), "LucrocomProdutos1")), "-E");
    finish(w);
}

TEST_F(MainMenuTest, AnEntryWhoseWindowIsNotRegisteredIsDisabledUntilItRegisters) {
    joaoRights({3, 21, 5});
    // Only the window of screen 5 is registered before the login. The group may view all three
    // screens, so the differences checked below come from the missing windows and the start
    // states, not from the rights.
    registraMainMenu("TFLtOS", true);
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    QAction* veiculos = item(w.get(), "CadastrodeVeculos1");
    QAction* revisoes = item(w.get(), "AgendamentodeRevises1"); // hidden at start
    QAction* os = item(w.get(), "CadastrodeOS1");
    EXPECT_TRUE(veiculos->isVisible());
    EXPECT_FALSE(veiculos->isEnabled());
    EXPECT_TRUE(TFPrincipal::Sem_Janela(veiculos));
    EXPECT_TRUE(os->isEnabled());
    EXPECT_FALSE(TFPrincipal::Sem_Janela(os));
    // F2 is the shortcut of the disabled entry, so pressing it must open nothing.
    tecla(w.get(), Qt::Key_F2);
    EXPECT_TRUE(JanelaFalsa::log.isEmpty());

    // No new login follows: registering the class is enough to enable an entry of a main window
    // already open. TFLtAgRevisao is registered too, to show that an entry hidden at the start is
    // not brought into sight by its window becoming available.
    registraMainMenu("TFLtVeiculo", true);
    registraMainMenu("TFLtAgRevisao", true);
    EXPECT_TRUE(veiculos->isEnabled());
    EXPECT_FALSE(TFPrincipal::Sem_Janela(veiculos));
    EXPECT_FALSE(revisoes->isVisible()); // takes its own state: hidden
    EXPECT_FALSE(TFPrincipal::Habilitado(revisoes));
    tecla(w.get(), Qt::Key_F2);
    EXPECT_EQ(JanelaFalsa::log, QStringList{"TFLtVeiculo|L"});

    // At the next login the entry is set up again, still usable.
    {
        ModalScript script;
        script.then(logsIn("JOAO", "SEGREDO"));
        // Logging off opens the login window again inside this call, so the answer has to be
        // queued before it.
        w->Logoff1->trigger();
    }
    EXPECT_TRUE(veiculos->isEnabled());
    finish(w);
}

TEST_F(MainMenuTest, EachKeyOpensItsListAndTheSalesModesExcludeEachOther) {
    joaoRights({1, 3, 5, 7, 17, 23, 27, 29, 40});
    for (const char* classe : {"TFLtCliente", "TFLtVeiculo", "TFLtOrcamento", "TFLtOS", "TFLtCompra",
                               "TFLtVenda", "TFLtProduto", "TFLtServico", "TFLtMovimento"})
        registraMainMenu(classe, true);
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    // F7 is left out because it opens the same TFLtVenda class as F6 and would be refused while
    // that list is open. The F1 line ends in a bar because its entry opens the contact list with
    // an empty kind.
    const struct {
        Qt::Key tecla;
        const char* aberta;
    } kTeclas[] = {
        {Qt::Key_F1, "TFLtCliente|L|"}, {Qt::Key_F2, "TFLtVeiculo|L"}, {Qt::Key_F3, "TFLtOrcamento|L"},
        {Qt::Key_F4, "TFLtOS|L"},       {Qt::Key_F5, "TFLtCompra|L"},  {Qt::Key_F6, "TFLtVenda|L|1"},
        {Qt::Key_F8, "TFLtProduto|L"},  {Qt::Key_F9, "TFLtServico|L"}, {Qt::Key_F10, "TFLtMovimento|L"},
    };
    for (const auto& k : kTeclas) {
        SCOPED_TRACE(k.aberta);
        JanelaFalsa::log.clear();
        tecla(w.get(), k.tecla);
        EXPECT_EQ(JanelaFalsa::log, QStringList{k.aberta});
        EXPECT_EQ(ativa(w.get()), QString(k.aberta).section('|', 0, 0));
    }
    EXPECT_EQ(Modo_Lista_Venda, "1");
    // One window for each of the nine keys: opening a list leaves the earlier ones open.
    EXPECT_EQ(w->MdiArea->subWindowList().size(), 9);

    // Ctrl+D: every child window closes.
    tecla(w.get(), Qt::Key_D, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty());
    // Cleared by FormClose of the sales list, so the menu no longer takes a sales list to be open.
    EXPECT_EQ(Modo_Venda_Aberta, "");

    // Consolidated sales open: F6 is refused, F7 brings the open list forward.
    JanelaFalsa::log.clear();
    tecla(w.get(), Qt::Key_F7);
    EXPECT_EQ(JanelaFalsa::log, QStringList{"TFLtVenda|L|2"});
    EXPECT_EQ(Modo_Lista_Venda, "2");
    // Puts the vehicle list in front before the refused key. If F6 brought the sales list forward
    // in spite of the message, the active window would then no longer be TFLtVeiculo; without this
    // step both outcomes would look alike.
    tecla(w.get(), Qt::Key_F2);
    prompter.expect(
        "Tela de \"Vendas Consolidadas\" aberta, para abrir esta tela de \"Orçamento de Vendas\" feche "
        "primeiro a tela de \"Vendas Consolidadas\"!!!");
    tecla(w.get(), Qt::Key_F6);
    // Nothing pending means that the announced message was really shown.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(ativa(w.get()), "TFLtVeiculo");
    EXPECT_EQ(Modo_Lista_Venda, "2");
    tecla(w.get(), Qt::Key_F7);
    EXPECT_EQ(ativa(w.get()), "TFLtVenda");
    // Two lines for three keys that were not refused: the second F7 raised the open list without
    // showing a new one.
    EXPECT_EQ(JanelaFalsa::log, (QStringList{"TFLtVenda|L|2", "TFLtVeiculo|L"}));
    EXPECT_EQ(w->MdiArea->subWindowList().size(), 2);

    // And the other way round.
    w->FechaMDIs();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tecla(w.get(), Qt::Key_F6);
    prompter.expect(
        "Tela de \"Orçamento de Vendas\" aberta, para abrir esta tela de \"Vendas Consolidadas\" feche "
        "primeiro a tela de \"Orçamento de Vendas\"!!!");
    tecla(w.get(), Qt::Key_F7);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(w->MdiArea->subWindowList().size(), 1);
    finish(w);
}

TEST_F(MainMenuTest, EntriesOpenTheirOwnClassInTheirMode) {
    // Screens 62 and 95 are shared: each entry opens its own window.
    const struct {
        // One case: the menu entry, the window class it should open, whether that class is
        // registered as a list, and the full log line expected. ListagemdeServios1 and OS1 both
        // have screen 95 but must log TFRelServico and TFRelListagemOS.
        const char* nome;
        const char* classe;
        bool lista;
        const char* aberta;
    } kCasos[] = {
        {"Sobre1", "TFSobre", false, "TFSobre|M"},
        {"CheckListemBranco1", "TFImpChecagemDados", false, "TFImpChecagemDados|P"},
        {"ransfernciaentreContas1", "TFTransfere", false, "TFTransfere|M"},
        {"SalrioComissesdeFuncionrios1", "TFRelSalFunc", false, "TFRelSalFunc|M"},
        {"FuncionriosdeVendas1", "TFRelSalVend", false, "TFRelSalVend|M"},
        {"VendedoresVendaseOSRecebidas1", "TFRelSalVendpaga", false, "TFRelSalVendpaga|M"},
        {"OS1", "TFRelListagemOS", false, "TFRelListagemOS|M"},
        {"ListagemdeServios1", "TFRelServico", false, "TFRelServico|M"},
        {"PermissesdeUsurios1", "TFCadPermissao", true, "TFCadPermissao|L"},
        {"Rotinas1", "TFRotDiversa", false, "TFRotDiversa|M"},
        {"PesquisaProdutoCdigodeBarra1", "TCadCodigoBarra", false, "TCadCodigoBarra|M"},
    };
    // Eight screens cover the eleven cases, because three entries share screen 62 and two share
    // 95.
    joaoRights({88, 179, 230, 62, 95, 89, 73, 170});
    // The fixture has already registered TFRotDiversa with a window that logs elsewhere.
    // Registering it again here has to take its place, since the Rotinas1 case expects a line in
    // JanelaFalsa::log.
    for (const auto& c : kCasos)
        registraMainMenu(c.classe, c.lista);
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        JanelaFalsa::log.clear();
        QAction* a = item(w.get(), c.nome);
        // trigger() does nothing on a disabled action, so a missing right or window is reported
        // here and not as an empty log later.
        ASSERT_TRUE(a->isEnabled());
        {
            ModalScript script;
            // Only the "|M" cases block inside trigger() and need a step that closes the window.
            // The list opens as a child window and the preview shows nothing, so both return by
            // themselves.
            if (!c.lista && QString(c.aberta).endsWith("|M")) script.then(fecha());
            a->trigger();
        }
        EXPECT_EQ(JanelaFalsa::log, QStringList{c.aberta});
    }
    finish(w);
}

TEST_F(MainMenuTest, TheHiddenCalendarEntryOpensAPlainCalendarOnceShown) {
    // Registra_Core puts the program's own windows into the registry, which all tests share. The
    // saved state is put back at the end so that later tests find the registry as it was.
    const auto antes = FormRegistry::save();
    Registra_Core();
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    QAction* a = item(w.get(), "Calendrio1");
    EXPECT_EQ(estado(a), "--"); // hidden at every start
    EXPECT_FALSE(TFPrincipal::Sem_Janela(a));
    a->setVisible(true);
    // Both calls are needed, as the entry starts as "--". The second sets the entry's own enabled
    // state, the one that Habilitado reports, and not just that of the action.
    PrincipalMenuRights::setEnabledState(a, true);
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* c = qobject_cast<TFCalendario*>(d);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->windowTitle(), "Calendário");
            // The date comes from the fixture's fixed clock, 4 May 2026, so one step to the right
            // has to give 5 May.
            EXPECT_EQ(c->Calendario->selectedDate(), QDate(2026, 5, 4));
            EXPECT_LE(c->frameGeometry().width(), 1366);
            EXPECT_LE(c->frameGeometry().height(), 768);
            // The arrow keys walk the days of the month shown.
            auto* dias = c->Calendario->findChild<QTableView*>();
            // QCalendarWidget shows its days in an inner table view, and that view is what takes
            // the arrow keys. Esc is sent to it as well, which checks that the key gets through to
            // the dialog and closes it, ending trigger().
            ASSERT_NE(dias, nullptr);
            QTest::keyClick(dias, Qt::Key_Right);
            EXPECT_EQ(c->Calendario->selectedDate(), QDate(2026, 5, 5));
            QTest::keyClick(dias, Qt::Key_Escape);
            EXPECT_FALSE(c->isVisible());
        });
        a->trigger();
    }
    finish(w);
    FormRegistry::restore(antes);
}

TEST_F(MainMenuTest, ContactKindReplacesTheActiveListAndOnlyBringsForwardOneBehind) {
    joaoRights({1, 3});
    registraMainMenu("TFLtCliente", true);
    registraMainMenu("TFLtVeiculo", true);
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    item(w.get(), "CadastrodeClientes2")->trigger();
    EXPECT_EQ(Tipo_Contato, "CLIENTE");
    EXPECT_EQ(abertas(w.get()), QStringList{"TFLtCliente|CLIENTE"});

    // The active list is closed and a list of suppliers takes its place.
    item(w.get(), "Fornecedores1")->trigger();
    // The replaced list is deleted later through the event queue. Running the deletion now keeps
    // it out of the child windows counted next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tipo_Contato, "FORNECEDOR");
    EXPECT_EQ(abertas(w.get()), QStringList{"TFLtCliente|FORNECEDOR"});
    EXPECT_EQ(JanelaFalsa::log, (QStringList{"TFLtCliente|L|CLIENTE", "TFLtCliente|L|FORNECEDOR"}));

    // Behind another window it is only brought forward, keeping its own kind.
    tecla(w.get(), Qt::Key_F2);
    ASSERT_EQ(ativa(w.get()), "TFLtVeiculo");
    item(w.get(), "CadastrodeClientes2")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The global holds the kind asked for last, while the window keeps the one it was opened with.
    // After this step they differ: the global says CLIENTE, the list in front is still the one of
    // suppliers.
    EXPECT_EQ(Tipo_Contato, "CLIENTE");
    EXPECT_EQ(ativa(w.get()), "TFLtCliente");
    EXPECT_EQ(abertas(w.get()), (QStringList{"TFLtCliente|FORNECEDOR", "TFLtVeiculo|"}));

    // "Cadastro Outros (Diversos)" (F1) on the active list: a list without kind.
    tecla(w.get(), Qt::Key_F1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tipo_Contato, "");
    // The contact list was active, so it was closed and a new one made. That is why it now comes
    // after the vehicle list in creation order, where before it came first.
    EXPECT_EQ(abertas(w.get()), (QStringList{"TFLtVeiculo|", "TFLtCliente|"}));
    EXPECT_EQ(JanelaFalsa::log.last(), "TFLtCliente|L|");
    finish(w);
}

TEST_F(MainMenuTest, OneTimeRoutinesOpenOnlyUntilMarkedAsRun) {
    for (const char* classe : {"TFRotPecaServ", "TFRotUnificaFornec", "TFRotUnificaFunc"})
        registraMainMenu(classe, false);
    auto w = loggedIn("KQOW", "QM71540");
    ASSERT_TRUE(w);
    const struct {
        // One case: the entry, the TBL_CONFIG item that records its run, the stored value and the
        // log line expected. The values show what counts as run: "1" does, even with a blank
        // before it, while "0", an empty value and a missing item still let the routine open.
        const char* nome;
        const char* item;
        const char* valor; // null: no item
        // Null means that no window may open and the message is expected instead.
        const char* aberta;
    } kCasos[] = {
        {"UnificaFornecedorescomClientes1", "AJ_CORR_FORNEC", "1", nullptr},
        {"UnificaFornecedorescomClientes1", "AJ_CORR_FORNEC", "0", "TFRotUnificaFornec|M"},
        {"NenhumAjuste1", "AJ_CORR_PECAOS", nullptr, "TFRotPecaServ|M"},
        {"NenhumAjuste1", "AJ_CORR_PECAOS", " 1", nullptr},
        {"UnificaFuncionrioscomClientes1", "AJ_CORR_MEC", "", "TFRotUnificaFunc|M"},
        {"UnificaFuncionrioscomClientes1", "AJ_CORR_MEC", "1", nullptr},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(std::string(c.item) + "=" + (c.valor ? c.valor : "<none>"));
        // A null QString makes setConfigItem delete the item and store nothing, while "" is not
        // null and stores an empty value. The two cases therefore have to be kept apart here.
        setConfigItem(c.item, c.valor ? QString(c.valor) : QString());
        JanelaFalsa::log.clear();
        // Disabled for every login: reached as a toolbar button reaches it.
        ASSERT_FALSE(item(w.get(), c.nome)->isEnabled());
        {
            ModalScript script;
            if (c.aberta)
                script.then(fecha());
            else
                prompter.expect("Rotina já executada");
            // Executa_Item runs the action even though the entry is disabled, where trigger()
            // would do nothing.
            w->Executa_Item(item(w.get(), c.nome));
        }
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(JanelaFalsa::log, c.aberta ? QStringList{c.aberta} : QStringList{});
    }
    finish(w);
}

TEST_F(MainMenuTest, QuickBackupClosesTheListsFirstAndProgramsStartSilently) {
    joaoRights({3});
    registraMainMenu("TFLtVeiculo", true);
    registraMainMenu("TFBackup", false);
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    tecla(w.get(), Qt::Key_F2);
    ASSERT_EQ(w->MdiArea->subWindowList().size(), 1);
    {
        ModalScript script;
        // This step runs while the backup window is open, the moment at which the lists must
        // already be gone. The pending deletions are carried out first, so that a closed but not
        // yet deleted list is not counted.
        script.then([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TFBackup");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty()) << "lists open under the backup";
            d->reject();
        });
        w->Executa_Item(item(w.get(), "BackupDirio1"));
    }

    // The first desktop calculator found starts; none found says nothing.
    os.setMissingProgram("gnome-calculator");
    w->Executa_Item(item(w.get(), "Calculadora1"));
    QStringList iniciados;
    for (const auto& p : os.startedPrograms())
        iniciados << p.program;
    // startedPrograms() records each attempt, not only the successful one: gnome-calculator is
    // tried first and missing, then kcalc is tried and the search stops.
    EXPECT_EQ(iniciados, (QStringList{"gnome-calculator", "kcalc"}));
    // Drops the two calculator attempts, so that the count below is of the players alone.
    os.clearRecords();
    for (const char* p : {"totem", "vlc", "rhythmbox", "celluloid", "mpv"})
        os.setMissingProgram(p);
    w->Executa_Item(item(w.get(), "CDPlayer1"));
    // All five players are missing, so each is tried once, and even then no message appears.
    EXPECT_EQ(os.startedPrograms().size(), 5);
    EXPECT_TRUE(prompter.shown.isEmpty());
    // No action at all.
    w->Executa_Item(item(w.get(), "PlanilhaparaCotaodePreos1"));
    finish(w);
}

TEST_F(MainMenuTest, TilingLaysTheWindowsOutAsStripsAndCascadeOverlaps) {
    registraMainMenu("TFLtVeiculo", true);
    registraMainMenu("TFLtOS", true);
    registraMainMenu("TFLtCompra", true);
    joaoRights({3, 5, 27});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    w->resize(1000, 700);
    tecla(w.get(), Qt::Key_F2);
    tecla(w.get(), Qt::Key_F4);
    tecla(w.get(), Qt::Key_F5);
    // One window is maximised first, because tiling has to bring it back to a normal size;
    // otherwise it would still fill the whole area and fail the strip checks.
    w->MdiArea->subWindowList().first()->showMaximized();
    QCoreApplication::processEvents();
    const QRect area = w->MdiArea->viewport()->rect();
    ASSERT_GT(area.height(), 300);

    const struct {
        const char* nome;
        bool horizontal;
    } kCasos[] = {{"LadoaLadoHorizontal1", true}, {"LadoaLadoVertical1", false}};
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        item(w.get(), c.nome)->trigger();
        QCoreApplication::processEvents();
        QList<QRect> faixas;
        for (QMdiSubWindow* sub : w->MdiArea->subWindowList())
            faixas << sub->geometry();
        ASSERT_EQ(faixas.size(), 3);
        // subWindowList() gives the windows in creation order, not by position, so they are sorted
        // before neighbours are compared.
        std::sort(faixas.begin(), faixas.end(), [&](const QRect& a, const QRect& b) {
            return c.horizontal ? a.top() < b.top() : a.left() < b.left();
        });
        // Where the next strip has to begin. QRect::bottom() is top + height - 1, so a strip with
        // top 0 and height 200 has bottom 199 and the next one must start at 200. Any gap or
        // overlap fails the comparison.
        int proxima = 0;
        for (const QRect& r : faixas) {
            if (c.horizontal) {
                EXPECT_EQ(r.left(), 0);
                EXPECT_EQ(r.width(), area.width());
                EXPECT_EQ(r.top(), proxima);
                // The height need not divide by three. An area of 650 gives 216 by integer
                // division, so strips of 216 and 217 are both accepted.
                EXPECT_NEAR(r.height(), area.height() / 3, 1);
                proxima = r.bottom() + 1;
            } else {
                EXPECT_EQ(r.top(), 0);
                EXPECT_EQ(r.height(), area.height());
                EXPECT_EQ(r.left(), proxima);
                EXPECT_NEAR(r.width(), area.width() / 3, 1);
                proxima = r.right() + 1;
            }
        }
        // After the last strip the position has to equal the full extent, so the pixels left over
        // by the division must have gone to one of the strips.
        EXPECT_EQ(proxima, c.horizontal ? area.height() : area.width());
        // The active window first.
        EXPECT_EQ(w->MdiArea->activeSubWindow()->geometry(), faixas.first());
    }
    item(w.get(), "EmCascata1")->trigger();
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> subs = w->MdiArea->subWindowList(QMdiArea::StackingOrder);
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
    finish(w);
}

TEST_F(MainMenuTest, ImageOfTheMainWindowWithArquivoOpen) {
    joaoRights({1, 3, 5, 7, 25, 27, 29, 17, 23, 231, 268, 270, 194, 113, 11, 13, 15, 126, 190, 191, 257});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    // As it will be once every window is built.
    for (QAction* a : w->Itens_Menu())
        if (!a->property("Classe").toString().isEmpty())
            registraMainMenu(a->property("Classe").toString(), true);
    w->resize(1024, 700);
    QCoreApplication::processEvents();
    QMenu* arquivo = item(w.get(), "Arquivo1")->menu();
    const QRect caixa = w->menuBar()->actionGeometry(item(w.get(), "Arquivo1"));
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    arquivo->popup(w->menuBar()->mapToGlobal(caixa.bottomLeft()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(arquivo->isVisible());
    // An open menu is a top-level window of its own and is missing from a grab of the main window.
    // It is grabbed separately and painted in at its screen position, converted to coordinates of
    // the main window.
    QImage imagem = w->grab().toImage();
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&imagem);
        p.drawPixmap(w->mapFromGlobal(arquivo->pos()), arquivo->grab());
    }
    arquivo->hide();
    // QImage::save does not create folders, so the path is made first. The test checks that the
    // picture can be written, not what it shows.
    QDir().mkpath(QStringLiteral(VELK_BINARY_DIR "/test-artifacts"));
    EXPECT_TRUE(imagem.save(QStringLiteral(VELK_BINARY_DIR "/test-artifacts/core_main_menu_arquivo.png")));
    finish(w);
}

#include "MainMenuTest.moc"
