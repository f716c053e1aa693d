/*
 * Edits one product on tabs for general data, taxes, location and two pictures. Most inputs are
 * bound to qryTabela; its signals lead to rowLoaded and fieldChanged, which enable, lock or fill
 * the inputs that depend on other columns. Saving passes through qryTabelaBeforePost, which checks
 * the row and works out margins, and qryTabelaAfterPost, which commits and reads the row again.
 * Stock and tax groups come from separate queries on the same transaction. The supplier and brand
 * windows need a stored product, so opening them saves first.
 */
#include "CadProdutosU.h"

#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbImage.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "FieldGrid.h"
#include "FocusWatch.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "ProductPricing.h"
#include "RotinasU.h"

#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Inputs are bound, and handlers read and write, by column name, so a column used anywhere in this
// window has to be listed here.
const QString kSelectCadProdutos =
    "Select P.NOME, P.CODIGO, P.REFERENCIA, P.CODBARRA, P.COMPLEMENTO, P.MODELO, P.SITUACAO, P.CHGRUPOPROD,\n"
    "P.CHSUBGRUPO, P.CHCATEGORIA_PROD, P.CHUNIDADE, P.PRECOCOMPRA, P.ESTFISICO, P.ESTMIN, P.ESTMAX,\n"
    "P.ULTCOMPRA, P.ULTVENDA, P.IPI_ENTRADA, P.PORC_FRETE, P.PORC_OUTRAS_DESP, P.CUSTO_REAL,\n"
    "P.PRECOCOMPRA_MEDIO, P.CALCULO_AUTOMATICO, P.PORC_LUCRO_ATACADO, P.PRECOATACADO, P.PORC_LUCRO_VAREJO,\n"
    "P.PRECOVENDA, P.IPI_SAIDA, P.CHCLASSIF_FISCAL_SAI, P.CHCLASSIF_FISCAL_ENT, P.ST_SAIDA,\n"
    "P.CH_GRUPO_TRIB_PISCOFINS, P.CH_GRUPO_TRIB_IPI, P.SUJEITO_IPI, P.CALCULO_IPI_POR_UNIDADE,\n"
    "P.ALIQUOTA_PIS_REAIS, P.ALIQUOTA_COFINS_REAIS, P.ALIQUOTA_IPI_REAIS, P.LOCAL, P.SECAO, P.PRATELEIRA,\n"
    "P.OBS_LOCALIZACAO, P.FOTO1, P.FOTO2, P.ICMS, P.ICMS_INTERESTADUAL, P.PERCCOMISSAO, P.VLCOMISSAO, P.VA,\n"
    "P.PESOLIQUIDO, P.PESOBRUTO, P.VOLUME, P.CHUNIDADE_COMPRA, P.CHSITUACAO_TRIB,\n"
    "P.CH_GRUPOTRIB_ICMS_CRT02_03, P.CH_GRUPOTRIB_ICMS_CRT02_03_ENT\n"
    "from tbl_produto P\n"
    "Where P.codigo = :cod";

// The inner joins drop a group that lacks any of its four CST rows. showPisCofinsRow reads the
// four aliases by name, so their spelling has to stay the same in both places.
const QString kPisCofins =
    "select G.*, CE.CST AS CST_CONFINS_ENTRADA, CS.CST AS CST_CONFINS_SAIDA,PE.CST AS CST_PIS_ENTRADA,"
    "PS.CST AS CST_PIS_SAIDA\n"
    "from TBL_NF_GRUPOTRIB_PISCOFINS G\n"
    "INNER JOIN TBL_SITUACAO_TRIB CE ON (G.CH_CST_COFINS_ENTRADA = CE.CODIGO)\n"
    "INNER JOIN TBL_SITUACAO_TRIB CS ON (G.CH_CST_COFINS_SAIDA = CS.CODIGO)\n"
    "INNER JOIN TBL_SITUACAO_TRIB PE ON (G.CH_CST_PIS_ENTRADA = PE.CODIGO)\n"
    "INNER JOIN TBL_SITUACAO_TRIB PS ON (G.CH_CST_PIS_SAIDA = PS.CODIGO)\n"
    "ORDER BY G.CODIGO";

// Leaves out a group whose entry CST has no row in TBL_SITUACAO_TRIB.
const QString kIpi =
    "select I.CODIGO, I.DESCRICAO from TBL_NF_GRUPOTRIB_IPI I\n"
    "where exists (select 1 from TBL_SITUACAO_TRIB S where S.CODIGO = I.CH_CST_IPI_ENTRADA)\n"
    "order by I.CODIGO";

// The stock comes from a procedure that is selected from like a table; refreshStock reads its
// first column by position.
const QString kEstoque = "Select ESTOQUE_REAL from CONTA_ESTOQUE (:codigo_prod)";

// A duplicate has the same name and the same reference. The name "Mesa" with reference "A1" does
// not clash with "Mesa" and "B2". The CODIGO test leaves out the record being edited.
const QString kDuplicado = "Select codigo from tbl_produto where nome = :pnome AND\n"
                           "referencia = :pref AND\n"
                           "CODIGO <> :pcod";

const QString kGtinInvalido = "GTIN / EAN (Cód Barra) inválido!";

// Holds one chooser for the whole program, at first the standard file dialog. It is returned by
// reference so that setImageFileChooser can replace it.
TFCadProdutos::ImageFileChooser& imageChooser() {
    static TFCadProdutos::ImageFileChooser chooser = [](QWidget* parent, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, "Selecionar uma Imagem", QString(), filter);
    };
    return chooser;
}

QLabel* redNote(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet("color: red;");
    l->setWordWrap(true);
    return l;
}

// Enabled on the window colour, or disabled on the button face.
void setWindowColoured(QWidget* w, bool enabled) {
    w->setEnabled(enabled);
    QPalette pal = w->palette();
    // setColor without a colour group sets Base for the active, inactive and disabled states
    // alike.
    pal.setColor(QPalette::Base, enabled ? QColor(Qt::white) : pal.color(QPalette::Button));
    w->setPalette(pal);
}

} // namespace

const EditorSpec& TFCadProdutos::Spec() {
    static const EditorSpec spec{"Cadastro de Produtos", 18,       kSelectCadProdutos,
                                 "TBL_PRODUTO",          "CODIGO", "COD_PRODUTO"};
    return spec;
}

// Returns the chooser that was in place, so the caller can put it back later. The change affects
// each window of this class, as the chooser is shared.
TFCadProdutos::ImageFileChooser TFCadProdutos::setImageFileChooser(ImageFileChooser chooser) {
    ImageFileChooser previous = imageChooser();
    imageChooser() = std::move(chooser);
    return previous;
}

TFCadProdutos::TFCadProdutos()
    : qryPisCofins(&Modulo->Conect, &ibtTabela), qryIpi(&Modulo->Conect, &ibtTabela),
      qryEstoque(&Modulo->Conect, &ibtTabela) {
    setObjectName("FCadProdutos");
    applySpec(Spec());
    qryPisCofins.setSQL(kPisCofins);
    qryIpi.setSQL(kIpi);
    qryEstoque.setSQL(kEstoque);

    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1);
    auto page = [this](const QString& caption) {
        auto* w = new QWidget(PageControl1);
        PageControl1->addTab(w, caption);
        return w;
    };
    buildGeneral(page("Geral"));
    buildTaxes(page("Tributação"));
    buildLocation(page("Localização do Produto"));
    PageControl1->addTab(buildPicture(1), "Imagem 1");
    PageControl1->addTab(buildPicture(2), "Imagem 2");
    PageControl1->setCurrentIndex(0);

    // Makes the base class's required-field check cover the purchase price; qryTabelaBeforePost
    // then also refuses zero and negative values.
    field("PRECOCOMPRA").Required = true;
    // Connected after the tabs are built, because the handlers use inputs from several of them.
    // runGuarded wraps each call.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { rowLoaded(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { rowLoaded(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this,
            [this](int i) { runGuarded([this, i] { fieldChanged(i); }); });
}

// Sets up a lookup input that the grid has already created. It is found by its object name, which
// is the column name, so the grid call for that column has to come first. The tables used here all
// have CODIGO as key and DESCRICAO as description.
TLookupField* TFCadProdutos::lookup(const LookupSetup& setup) {
    auto* l = findChild<TLookupField*>(setup.field);
    l->TabelaDescricao = setup.table;
    l->CampoDescricao = "DESCRICAO";
    l->Rotulo = field(setup.field).DisplayLabel;
    l->SqlPesquisa = setup.search;
    l->Colunas = setup.columns;
    l->TituloPesquisa = setup.title;
    l->CampoLocalizar = setup.locate;
    l->CampoChave = "CODIGO";
    l->ClasseEditor = setup.editor;
    return l;
}

void TFCadProdutos::buildGeneral(QWidget* page) {
    FieldGrid grid(page, &qryTabela);
    edCodigo = grid.field("Cód.Produto", "CODIGO");
    edReferencia = grid.beside("Ref.", "REFERENCIA");
    edCodBarra = grid.beside("GTIN / EAN (Cód Barra)", "CODBARRA");
    edNome = grid.field("Nome", "NOME");
    grid.field("Complemento", "COMPLEMENTO");
    grid.beside("Modelo", "MODELO");
    auto* situacao = grid.beside<ui::DbComboBox>("Situação", "SITUACAO");
    situacao->setChoices({"Ativo", "Inativo"}, {"A", "I"});
    grid.field<TLookupField>("Grupo de Produto", "CHGRUPOPROD");
    grid.beside<TLookupField>("Sub-Grupo de Produto", "CHSUBGRUPO");
    grid.field<TLookupField>("Categoria de Produto", "CHCATEGORIA_PROD");
    grid.beside<TLookupField>("Desc.Unid.", "CHUNIDADE");
    edEstMin = grid.field<ui::DbCurrencyEdit>("Est. Mín.", "ESTMIN");
    grid.beside<ui::DbCurrencyEdit>("Est. Máx.", "ESTMAX");
    // Not bound to a column: refreshStock fills it from the stock procedure, so it can differ from
    // P.ESTFISICO.
    ed_estoque_real = grid.add("Estoque", new QLineEdit(page), true);
    ed_estoque_real->setObjectName("ed_estoque_real");
    ed_estoque_real->setReadOnly(true);
    sp_chama_compra = grid.add("", new QToolButton(page), true);
    sp_chama_compra->setObjectName("sp_chama_compra");
    sp_chama_compra->setText("Compras");
    grid.beside("Ult. Compra", "ULTCOMPRA")->link().setReadOnly(true);
    grid.beside("Ult. Venda", "ULTVENDA")->link().setReadOnly(true);
    edPrecoCompra = grid.field<ui::DbCurrencyEdit>("Pr. Compra", "PRECOCOMPRA");
    grid.beside<ui::DbCurrencyEdit>("IPI (%)", "IPI_ENTRADA");
    grid.beside<ui::DbCurrencyEdit>("Frete (%)", "PORC_FRETE");
    grid.beside<ui::DbCurrencyEdit>("Outras Desp. (%)", "PORC_OUTRAS_DESP");
    grid.field<ui::DbCurrencyEdit>("Custo Real", "CUSTO_REAL")->link().setReadOnly(true);
    grid.beside<ui::DbCurrencyEdit>("Pr. Méd. Compra", "PRECOCOMPRA_MEDIO")->link().setReadOnly(true);
    cbCalculoAutomatico = grid.beside<ui::DbCheckBox>("", "CALCULO_AUTOMATICO");
    cbCalculoAutomatico->setText("Cálculo Automático?");
    grid.field<ui::DbCurrencyEdit>("Lucro Atac. (%)", "PORC_LUCRO_ATACADO");
    edPrecoAtacado = grid.beside<ui::DbCurrencyEdit>("Pr. Atacado", "PRECOATACADO");
    grid.beside<ui::DbCurrencyEdit>("Lucro Varejo (%)", "PORC_LUCRO_VAREJO");
    edPrecoVenda = grid.beside<ui::DbCurrencyEdit>("Pr. Varejo", "PRECOVENDA");
    // Changes the field's display label and not the caption beside the input, which stays "Pr.
    // Varejo" and is searched for by that text below.
    field("PRECOVENDA").DisplayLabel = "Pr. Venda";
    edCodigo->link().setReadOnly(true);

    auto* buttons = new QWidget(page);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, buttons);
        b->setObjectName(name);
        // A click on these buttons leaves the focus in the current input, so its leave check does
        // not run because of the click.
        b->setFocusPolicy(Qt::NoFocus);
        bl->addWidget(b);
        return b;
    };
    btnFornecedor = button("Fornecedores", "btnFornecedor");
    btnMarca = button("Marcas", "btnMarca");
    sbHistVenda = button("Hist. Produto", "sbHistVenda");
    bl->addStretch(1);
    grid.add("", buttons);

    // The captions are found by their exact text, so this has to run before the unit handler
    // rewrites them, and a change of caption above has to be repeated here.
    for (QLabel* l : page->findChildren<QLabel*>()) {
        if (l->text() == "Estoque") lbEstoque = l;
        if (l->text() == "Pr. Varejo") lbPrecoVenda = l;
    }

    edGrupo = lookup({"CHGRUPOPROD", "TBL_GRUPO_PROD",
                      "Select G.CODIGO AS Codigo, G.DESCRICAO AS Grupo\rFROM TBL_GRUPO_PROD G\r"
                      "WHERE G.DESCRICAO LIKE %1\rORDER BY G.DESCRICAO",
                      "Codigo;Grupo", "Grupos Selecionados", "Grupo", "TFCadGrupoProd"});
    // The subgroup's search is completed with the group before each search.
    edSubGrupo = lookup({"CHSUBGRUPO", "TBL_SUBGRUPO", QString(), "Codigo;SubGrupo",
                         "Sub-Grupos Selecionados", "SubGrupo", "TFCadSubGrupo"});
    // Runs before a subgroup search. A null or zero group shows a message, moves to the group and
    // returns false; otherwise the search text is rebuilt. With group 7 it contains "S.CHGRUPOPROD
    // = 7", so a change of group takes effect at the next search.
    edSubGrupo->Antes_Pesquisa = [this] {
        const db::Field& grupo = qryTabela.FieldByName("CHGRUPOPROD");
        if (grupo.IsNull() || grupo.AsInteger() == 0) {
            Mensagem("Defina o Grupo primeiramente !", MessageKind::Alerta);
            edGrupo->focusInput();
            return false;
        }
        // The group's key is a whole number, never typed text.
        edSubGrupo->SqlPesquisa = "Select S.CODIGO AS Codigo, S.DESCRICAO AS SubGrupo\rFROM TBL_SUBGRUPO S\r"
                                  "WHERE S.DESCRICAO LIKE %1 AND\rS.CHGRUPOPROD = " +
                                  QString::number(grupo.AsLargeInt()) + "\rORDER BY S.DESCRICAO";
        return true;
    };
    // The group is read when the editor opens, not when this function is assigned, so the editor
    // gets the record's current group.
    edSubGrupo->Prepara_Editor = [this](TForm* f) {
        f->setProperty("Cod_Grupo_Prod", qryTabela.FieldByName("CHGRUPOPROD").Value());
    };
    edCategoria = lookup({"CHCATEGORIA_PROD", "TBL_CATEGORIA_PROD",
                          "Select C.DESCRICAO AS Categoria, C.CODIGO\rFROM TBL_CATEGORIA_PROD C\r"
                          "WHERE C.DESCRICAO LIKE %1\rORDER BY C.DESCRICAO",
                          "Categoria", "Categorias Selecionadas", "Categoria", "TFCadCategoriaProd"});
    edUnidade = lookup({"CHUNIDADE", "TBL_UNIDADE",
                        "Select U.CODIGO AS Codigo, U.DESCRICAO AS Unidade\rFROM TBL_UNIDADE U\r"
                        "WHERE U.DESCRICAO LIKE %1\rORDER BY U.DESCRICAO",
                        "Codigo;Unidade", "Unidades Selecionadas", "Unidade", "TFCadUnidade"});

    // A picked subgroup or unit moves on to the stock limits.
    for (TLookupField* l : {edSubGrupo, edUnidade})
        connect(l, &TLookupField::chaveAlterada, this, [this](const QVariant& key) {
            // An invalid key or "0" means that nothing was picked, and the focus stays where it
            // is.
            if (key.isValid() && key.toString() != "0") edEstMin->focusInput();
        });
    connect(edGrupo, &TLookupField::chaveAlterada, this, [this](const QVariant& key) {
        if (key.isValid() && key.toString() != "0") edSubGrupo->focusInput();
    });
    // Second handler on the unit, which puts its abbreviation into two captions: for "KG" they
    // read "Pr. Venda [KG]" and "Estoque [KG]". An empty or zero key leaves the captions as they
    // were.
    connect(edUnidade, &TLookupField::chaveAlterada, this, [this](const QVariant& key) {
        runGuarded([this, key] {
            if (!key.isValid() || key.toString().isEmpty() || key.toString() == "0") return;
            const QString sigla = Busca_Descricao("TBL_UNIDADE", "SIGLA", "CODIGO", key);
            lbPrecoVenda->setText("Pr. Venda [" + sigla + "]");
            lbEstoque->setText("Estoque [" + sigla + "]");
        });
    });

    connect(cbCalculoAutomatico, &ui::DbCheckBox::changed, this, [this] { updatePriceEdits(); });
    connect(btnFornecedor, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btnFornecedorClick(); }); });
    connect(btnMarca, &QPushButton::clicked, this, [this] { runGuarded([this] { btnMarcaClick(); }); });
    connect(sbHistVenda, &QPushButton::clicked, this, [this] { runGuarded([this] { sbHistVendaClick(); }); });
    connect(sp_chama_compra, &QToolButton::clicked, this,
            [this] { runGuarded([this] { sp_chama_compraClick(); }); });
    // Leaving the name or the reference warns of a duplicate; leaving the barcode checks it.
    watchFocus(edNome, {}, [this] { inputLeft(edNome); });
    watchFocus(edReferencia, {}, [this] { inputLeft(edReferencia); });
    // Unlike the other two, the barcode also has an enter handler: it remembers the value that an
    // invalid entry is put back to.
    watchFocus(
        edCodBarra, [this] { inputEntered(edCodBarra); }, [this] { inputLeft(edCodBarra); });
}

// Builds the tax tab. Its two combo boxes take their lists from qryPisCofins and qryIpi, which
// FormCreate opens, and updatePisCofins moves the first of those queries to the record's group to
// read its CST codes.
void TFCadProdutos::buildTaxes(QWidget* page) {
    FieldGrid grid(page, &qryTabela);
    grid.field<TLookupField>("Descrição NCM/SH (Saída)", "CHCLASSIF_FISCAL_SAI");
    // Not bound to a column: showNcmCode fills it with the code of the chosen classification.
    edClFisc = grid.add("NCM/SH", new QLineEdit(page), true);
    edClFisc->setObjectName("edClFisc");
    edClFisc->setReadOnly(true);
    cbGrupoPisCofins =
        grid.field<ui::DbLookupCombo>("Grupo Tributário PIS / COFINS", "CH_GRUPO_TRIB_PISCOFINS");
    cbGrupoPisCofins->setListSource(&qryPisCofins, "CODIGO", "DESCRICAO");
    edAliquotaPis = grid.field<ui::DbCurrencyEdit>("Alíquota do PIS (em reais)", "ALIQUOTA_PIS_REAIS");
    edAliquotaCofins =
        grid.beside<ui::DbCurrencyEdit>("Alíquota do COFINS (em reais)", "ALIQUOTA_COFINS_REAIS");
    grid.add(
        "",
        redNote("As alíquotas em reais do PIS e do COFINS são preenchidas somente para o CST \"03\".", page));
    cbSujeitoIpi = grid.field<ui::DbCheckBox>("", "SUJEITO_IPI");
    cbSujeitoIpi->setText("Produto Sujeito ao IPI?");
    cbGrupoIpi = grid.field<ui::DbLookupCombo>("Grupo Tributário IPI", "CH_GRUPO_TRIB_IPI");
    cbGrupoIpi->setListSource(&qryIpi, "CODIGO", "DESCRICAO");
    cbIpiPorUnidade = grid.field<ui::DbCheckBox>("", "CALCULO_IPI_POR_UNIDADE");
    cbIpiPorUnidade->setText("Cálculo do IPI por unidade (em reais)?");
    edAliquotaIpi = grid.beside<ui::DbCurrencyEdit>("Aliquota IPI (em reais)", "ALIQUOTA_IPI_REAIS");
    grid.add("",
             redNote("A alíquota do IPI em reais é preenchida somente quando o IPI é calculado por unidade; "
                     "para o IPI por percentual deixe-a vazia e o cálculo por unidade desmarcado.",
                     page));

    // The search text is compared with the description, while the rows come sorted by the NCM/SH
    // code and show both.
    edNcm = lookup({"CHCLASSIF_FISCAL_SAI", "TBL_CLASSIF_FISCAL",
                    "Select C.CL_FISC AS NCMSH, C.DESCRICAO AS Descricao, C.CODIGO\r"
                    "FROM TBL_CLASSIF_FISCAL C\rWHERE C.DESCRICAO LIKE %1\rORDER BY C.CL_FISC",
                    "NCMSH;Descricao", "NCM/SH Selecionadas", "NCMSH", "TFCadClassif_Fiscal"});
    edNcm->AvisaSelecionado = true;
}

void TFCadProdutos::buildLocation(QWidget* page) {
    FieldGrid grid(page, &qryTabela);
    grid.field("Localização (Produto)", "LOCAL");
    grid.field("Seção", "SECAO");
    grid.beside("Prateleira", "PRATELEIRA");
    auto* obs = grid.field<ui::DbMemo>("Observação Localização", "OBS_LOCALIZACAO");
    obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Builds the tab for picture 1 or 2. The number becomes part of the object names and of the
// column, so picture 2 gives Image2, btnSelecionaImagem2 and FOTO2, and at the end it decides
// which members receive the widgets. Any number other than 1 would fill the members of picture 2.
QWidget* TFCadProdutos::buildPicture(int picture) {
    auto* page = new QWidget(PageControl1);
    auto* l = new QVBoxLayout(page);
    l->addWidget(new QLabel("Obs: A imagem deve ser do tipo .BMP (Formato bitmap)", page));
    auto* image = new ui::DbImage(page);
    image->setObjectName(QString("Image%1").arg(picture));
    image->bind(&qryTabela, QString("FOTO%1").arg(picture));
    // The picture input itself is read-only, so a change goes through the two buttons and their
    // handlers.
    image->link().setReadOnly(true);
    image->setMinimumSize(200, 150);
    l->addWidget(image, 1);
    auto* panel = new QLabel(picture == 1 ? "A imagem deve ser do tipo .BMP ou .JPG e ter no máximo 300 kB."
                                          : "A imagem deve ser do tipo .BMP e ter no máximo 300 kB.",
                             page);
    panel->setFrameShape(QFrame::Panel);
    l->addWidget(panel);
    auto* row = new QHBoxLayout;
    auto* select = new QPushButton("Selecionar uma Imagem (Tipo .bmp)", page);
    select->setObjectName(QString("btnSelecionaImagem%1").arg(picture));
    auto* remove = new QPushButton("Excluir", page);
    remove->setObjectName(QString("btnExcluiImagem%1").arg(picture));
    row->addWidget(select);
    row->addWidget(remove);
    row->addStretch(1);
    l->addLayout(row);
    connect(select, &QPushButton::clicked, this,
            [this, picture] { runGuarded([this, picture] { SelecionaImagem(picture); }); });
    connect(remove, &QPushButton::clicked, this,
            [this, picture] { runGuarded([this, picture] { ExcluiImagem(picture); }); });
    if (picture == 1) {
        Image1 = image;
        btnSelecionaImagem1 = select;
        btnExcluiImagem1 = remove;
    } else {
        Image2 = image;
        btnSelecionaImagem2 = select;
        btnExcluiImagem2 = remove;
    }
    return page;
}

// ---- opening and loading ----

void TFCadProdutos::FormCreate() {
    TFCadModelo::FormCreate();
    // When the base class refused the window, the tax lists are not opened.
    if (Refused()) return;
    runGuarded([this] {
        qryPisCofins.Open();
        qryIpi.Open();
        // Sets the two amounts from the list's first row, since updatePisCofins leaves them alone
        // for a record without a group.
        showPisCofinsRow();
    });
}

void TFCadProdutos::FormShow() {
    TFCadModelo::FormShow();
    // A button works only if its target window is registered. The supplier and brand buttons also
    // obey a blocking flag; the link windows name the same flags in their configuration, as
    // produtoBloqueia.
    btnFornecedor->setEnabled(!Bloqueia_Fornecedores && FormRegistry::has("TFCadFornProd"));
    btnMarca->setEnabled(!Bloqueia_Marcas && FormRegistry::has("TFCadMarcaProd"));
    sbHistVenda->setEnabled(FormRegistry::has("TFLtHistProduto"));
    sp_chama_compra->setEnabled(FormRegistry::has("TFLtCompra"));
    for (TLookupField* l : {edGrupo, edSubGrupo, edCategoria, edUnidade, edNcm})
        l->sbNovo->setEnabled(FormRegistry::has(l->ClasseEditor));
    runGuarded([this] {
        // A code below 1 means that no stored product was asked for, so the stock is left blank.
        if (Cod_Registro.toLongLong() < 1)
            refreshStock(QVariant());
        else
            refreshStock(keyText().isEmpty() ? QVariant() : keyField().Value());
        // Runs in addition to the query's signals, so that the dependent inputs match the row when
        // the window appears.
        rowLoaded();
    });
}

void TFCadProdutos::FormClose() {
    qryPisCofins.Close();
    qryIpi.Close();
    TFCadModelo::FormClose();
}

void TFCadProdutos::openNavigationRow() {
    TFCadModelo::openNavigationRow();
    // rowLoaded does not touch the stock, so moving to another record has to refresh it here.
    refreshStock(keyText().isEmpty() ? QVariant() : keyField().Value());
}

// Shows the stock of one product. The input is cleared first, so a missing key, a key below 1 or
// an empty result leaves it blank and not on the previous product's figure. The amount is written
// with two decimals in the default locale: 1234.5 reads "1.234,50" in a Brazilian one.
void TFCadProdutos::refreshStock(const QVariant& productKey) {
    ed_estoque_real->clear();
    if (!productKey.isValid() || productKey.toLongLong() < 1) return;
    qryEstoque.Close();
    qryEstoque.ParamByName("codigo_prod").setValue(productKey);
    qryEstoque.Open();
    if (!qryEstoque.IsEmpty())
        ed_estoque_real->setText(QLocale().toString(qryEstoque.Fields(0).AsMoney().toDouble(), 'f', 2));
    qryEstoque.Close();
}

// Brings what depends on the row up to date after a load or a move to another record. The stored
// barcode is remembered here as well, so a later invalid entry goes back to this record's value
// and not to that of the record before.
void TFCadProdutos::rowLoaded() {
    if (!qryTabela.Active()) return;
    keptBarcode_ = qryTabela.FieldByName("CODBARRA").Value();
    updatePriceEdits();
    updatePisCofins();
    updateIpi();
    showNcmCode();
}

// Passes a changed column on to the update that depends on it; other columns need none. The signal
// carries a field index, which is checked against the field count before it is used.
void TFCadProdutos::fieldChanged(int index) {
    if (index < 0 || index >= qryTabela.FieldCount()) return;
    const QString name = qryTabela.Fields(index).FieldName();
    if (name == "CALCULO_AUTOMATICO")
        updatePriceEdits();
    else if (name == "SUJEITO_IPI")
        updateIpi();
    else if (name == "CH_GRUPO_TRIB_PISCOFINS")
        updatePisCofins();
    else if (name == "CHCLASSIF_FISCAL_SAI")
        showNcmCode();
}

// With automatic calculation on ("S"), the wholesale and retail prices are locked; otherwise they
// can be typed. A closed query counts as not automatic. qryTabelaBeforePost looks at the same
// column to decide whether to work out margins from typed prices.
void TFCadProdutos::updatePriceEdits() {
    const bool automatic =
        qryTabela.Active() && qryTabela.FieldByName("CALCULO_AUTOMATICO").AsString() == "S";
    for (ui::DbEdit* e : {static_cast<ui::DbEdit*>(edPrecoAtacado), static_cast<ui::DbEdit*>(edPrecoVenda)}) {
        if (automatic)
            Desabilita_DBEdit(e);
        else
            Habilita_DBEdit(e);
        // The input's own setting; the record's state still decides on top of it.
        e->link().setReadOnly(automatic);
    }
}

void TFCadProdutos::updatePisCofins() {
    if (!qryTabela.Active() || !qryPisCofins.Active()) return;
    const db::Field& group = qryTabela.FieldByName("CH_GRUPO_TRIB_PISCOFINS");
    // Without a group the list stays on its row, and so do the two amounts.
    if (group.IsNull() || group.AsInteger() == 0) return;
    // Moves the list to the record's group, because showPisCofinsRow reads the list's current row.
    // If the group is not in the list, both amounts keep their state.
    if (qryPisCofins.Locate("CODIGO", group.Value())) showPisCofinsRow();
}

// Enables the PIS and COFINS amounts separately, each when its entry or its exit CST is "03". A
// group with entry "03" and exit "01" enables the amount; "01" on both sides disables it.
void TFCadProdutos::showPisCofinsRow() {
    if (!qryPisCofins.Active() || qryPisCofins.IsEmpty()) return;
    auto cst03 = [this](const char* a, const char* b) {
        // Trimmed, because a fixed-length column can return the code padded with spaces.
        return qryPisCofins.FieldByName(a).AsString().trimmed() == "03" ||
               qryPisCofins.FieldByName(b).AsString().trimmed() == "03";
    };
    setWindowColoured(edAliquotaPis, cst03("CST_PIS_ENTRADA", "CST_PIS_SAIDA"));
    setWindowColoured(edAliquotaCofins, cst03("CST_CONFINS_ENTRADA", "CST_CONFINS_SAIDA"));
}

// The three IPI inputs follow SUJEITO_IPI: usable for "S", disabled for any other value or with
// the query closed. The stored values are not cleared.
void TFCadProdutos::updateIpi() {
    const bool subject = qryTabela.Active() && qryTabela.FieldByName("SUJEITO_IPI").AsString() == "S";
    setWindowColoured(cbGrupoIpi, subject);
    setWindowColoured(cbIpiPorUnidade, subject);
    setWindowColoured(edAliquotaIpi, subject);
}

// Shows the NCM/SH code that belongs to the stored key. Without a key the input is cleared, so the
// code of an earlier record does not remain.
void TFCadProdutos::showNcmCode() {
    const QVariant key =
        qryTabela.Active() ? qryTabela.FieldByName("CHCLASSIF_FISCAL_SAI").Value() : QVariant();
    if (!key.isValid() || key.isNull() || key.toLongLong() == 0)
        edClFisc->clear();
    else
        edClFisc->setText(Busca_Descricao("TBL_CLASSIF_FISCAL", "CL_FISC", "CODIGO", key));
}

// Checks the barcode when its input is left during an edit. An empty code is accepted. An invalid
// one is replaced by keptBarcode_, the value from when the input was entered or the row was
// loaded, and the focus goes back. If the field held a valid code and one digit was mistyped, the
// valid code returns.
void TFCadProdutos::checkAssignedBarcode() {
    if (!qryTabela.Active() || !isEditing()) return;
    db::Field& f = qryTabela.FieldByName("CODBARRA");
    const QString code = f.AsString();
    if (code.isEmpty() || Valida_GTIN(code)) return;
    f.setValue(keptBarcode_);
    warnAndRefocus(kGtinInvalido, edCodBarra);
}

// ---- saving ----

void TFCadProdutos::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // A new product starts active, with the three tax flags at "N"; updateIpi therefore keeps the
    // IPI inputs disabled until the product is marked as subject to IPI.
    qryTabela.FieldByName("SITUACAO").setAsString("A");
    qryTabela.FieldByName("ST_SAIDA").setAsString("N");
    qryTabela.FieldByName("SUJEITO_IPI").setAsString("N");
    qryTabela.FieldByName("CALCULO_IPI_POR_UNIDADE").setAsString("N");
}

// Last checks before a row is written. Each refusal shows a message, moves to the input concerned
// and calls db::Abort, which ends the save at that point, so the later steps see a row that passed
// the earlier ones.
void TFCadProdutos::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost(); // required fields, then the key (kept if a later step refuses)
    const db::Field& ncm = qryTabela.FieldByName("CHCLASSIF_FISCAL_SAI");
    // Without a fiscal classification the outgoing IPI is set to 0, whatever the field held
    // before.
    if (ncm.IsNull() || ncm.AsInteger() == 0) qryTabela.FieldByName("IPI_SAIDA").setAsInteger(0);
    const db::Field& compra = qryTabela.FieldByName("PRECOCOMPRA");
    // The base check covers a missing value; this one also refuses zero and below, so 0.00 stops
    // the save and 0.01 passes.
    if (compra.IsNull() || compra.AsMoney() <= db::Money()) {
        Mensagem("O Valor de Pr.Compra deve ser maior que zero!", MessageKind::Alerta);
        edPrecoCompra->focusInput();
        db::Abort();
    }
    const QString barcode = qryTabela.FieldByName("CODBARRA").AsString();
    // Checked again here, because the check on leaving the input does not see a save made while
    // the focus is still in it.
    if (!barcode.isEmpty() && !Valida_GTIN(barcode)) {
        Mensagem(kGtinInvalido, MessageKind::Alerta);
        edCodBarra->focusInput();
        db::Abort();
    }
    // Margins are worked out for exactly "N"; with "S" or null the row is saved with the margins
    // it has.
    if (qryTabela.FieldByName("CALCULO_AUTOMATICO").AsString() == "N") applyPriceModel();
}

// Works out the profit margins from the typed prices. The purchase price and the three percentages
// go to ProductPricing::compute with the two selling prices, and a margin is written to the row
// when the result holds one. A price below the real cost brings a warning but does not stop the
// save. The order matters: this runs from the before-post handler, so the margins are stored with
// the same row.
void TFCadProdutos::applyPriceModel() {
    auto amount = [this](const char* name) { return qryTabela.FieldByName(name).AsMoney(); };
    // Keeps a missing selling price apart from a price of zero, so compute can tell that nothing
    // was entered.
    auto optional = [this](const char* name) -> std::optional<db::Money> {
        const db::Field& f = qryTabela.FieldByName(name);
        if (f.IsNull()) return std::nullopt;
        return f.AsMoney();
    };
    ProductPricing::Input in{amount("PRECOCOMPRA"),      amount("IPI_ENTRADA"),    amount("PORC_FRETE"),
                             amount("PORC_OUTRAS_DESP"), optional("PRECOATACADO"), optional("PRECOVENDA")};
    const ProductPricing::Result r = ProductPricing::compute(in);
    if (r.wholesaleBelowCost)
        Mensagem("Valor \"Pr. Atacado\" menor que o de \"Custo Real\"!!!", MessageKind::Alerta);
    if (r.wholesaleMargin) qryTabela.FieldByName("PORC_LUCRO_ATACADO").setAsMoney(*r.wholesaleMargin);
    if (r.retailBelowCost)
        Mensagem("Valor \"Pr. Varejo\" menor que o de \"Custo Real\"!!!", MessageKind::Alerta);
    if (r.retailMargin) qryTabela.FieldByName("PORC_LUCRO_VAREJO").setAsMoney(*r.retailMargin);
}

// Commits each save at once, keeping the transaction usable, and then reads the row again by its
// key. A later cancel therefore cannot take back a save that got this far.
void TFCadProdutos::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    commitRetaining();
    // The columns the database keeps (cost, automatic prices, dates) are shown as stored.
    reopenOn(keyField().Value());
}

// The query has to be closed before it can run with another key. Opening it again replaces the row
// in memory, so changes not yet posted have to be saved before this is called.
void TFCadProdutos::reopenOn(const QVariant& key) {
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}

// ---- warnings ----

void TFCadProdutos::inputEntered(QObject* input) {
    // Taken on entering, so that checkAssignedBarcode returns to the last accepted code and not to
    // the one first loaded.
    if (input == edCodBarra && qryTabela.Active()) keptBarcode_ = qryTabela.FieldByName("CODBARRA").Value();
}

// The barcode check tests for an edit by itself; the duplicate warning for the name and the
// reference is limited to an edit here.
void TFCadProdutos::inputLeft(QObject* input) {
    if (input == edCodBarra)
        checkAssignedBarcode();
    else if (isEditing())
        warnDuplicate(input == edNome);
}

// Searches for another product with the typed name and reference. The query is the same whichever
// input was left; fromName picks the message and the input that gets the focus back. It is a
// warning: the save handlers do not repeat this search.
void TFCadProdutos::warnDuplicate(bool fromName) {
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kDuplicado);
    q.ParamByName("pnome").setAsString(edNome->text());
    q.ParamByName("pref").setAsString(edReferencia->text());
    // A record without a key yet uses 0, so that no stored product with a positive key is left out
    // of the search.
    q.ParamByName("pcod").setAsInteger(keyText().isEmpty() ? 0 : keyField().AsLargeInt());
    q.Open();
    if (q.IsEmpty()) return;
    if (fromName) {
        warnAndRefocus("Produto já cadastrado!", edNome);
    } else {
        warnAndRefocus("Referência já cadastrada!", edReferencia);
    }
}

// ---- pictures ----

void TFCadProdutos::SelecionaImagem(int picture) {
    // Puts the record into edit state before the field is assigned. Cancelling the file dialog
    // afterwards leaves the record in that state with nothing changed.
    startEditing();
    // The first picture offers bitmaps and JPG files, the second bitmaps alone.
    const QString filter = picture == 1 ? "Bitmaps (*.bmp);;Jpg (*.jpg)" : QString("Bitmaps (*.bmp)");
    const QString path = imageChooser()(this, filter);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Mensagem("Não foi possível ler o arquivo " + path + ".", MessageKind::Alerta);
        return;
    }
    const QByteArray bytes = file.readAll();
    // The limit itself is already too large: a file of exactly kMaxImageBytes is refused and the
    // field keeps its old picture.
    if (bytes.size() >= kMaxImageBytes) {
        Mensagem("Tamanho da imagem excedeu 300.000 bytes!", MessageKind::Informacao);
        return;
    }
    // Stored with the record's next save; a cancelled edit drops it.
    qryTabela.FieldByName(QString("FOTO%1").arg(picture)).setAsBytes(bytes);
}

void TFCadProdutos::ExcluiImagem(int picture) {
    startEditing();
    // Unlike choosing a picture, removing one is posted at once. The post runs the usual checks
    // and the commit, so other changes pending in the record are saved with it, and a failed check
    // stops the removal too.
    qryTabela.FieldByName(QString("FOTO%1").arg(picture)).setValue(QVariant());
    qryTabela.Post();
    if (picture == 2) {
        setResult(QDialog::Rejected);
        CloseForm();
    }
}

// ---- linked windows ----

bool TFCadProdutos::buttonAllowed(const QString& button) {
    // Verifica_Permissao_Item returns true when the user's group is barred from the button, so the
    // result is negated here.
    if (!Verifica_Permissao_Item(Tag, Cod_Grupo, button)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

// Opens the supplier or brand window for this product. The link rows refer to the product's key,
// so the product has to be stored first: a record without a key is saved after the user agrees,
// and pending changes to a stored one are posted without a question. When the window closes, the
// work is committed and the product is read again.
void TFCadProdutos::openLinkWindow(const QString& button, const QString& className,
                                   const char* ownModeProperty) {
    if (!buttonAllowed(button)) return;
    if (keyText().isEmpty() || keyField().AsLargeInt() == 0) {
        if (Confirma("Será necessário salvar o Produto Deseja fazer agora?") != Answer::Sim) return;
        startEditing();
        qryTabela.Post(); // a refused save opens nothing
    } else if (isEditing()) {
        qryTabela.Post();
    }
    // Copied before the other window opens, because reopenOn closes the query that the key comes
    // from.
    const QVariant key = keyField().Value();
    TForm* f = FormRegistry::create(className, this, [&](TForm* w) {
        // The properties are set by name before the window is shown. ownModeProperty has to match
        // the Q_PROPERTY of the target class, such as Modo_Fornecedor or Modo_Marca; with an
        // unknown name Qt would merely add a dynamic property and the mode would stay unchanged.
        w->setProperty("Cod_Vinculo", key);
        w->setProperty(ownModeProperty, false);
        w->setProperty("Modo_Produto", true);
    });
    if (!f) return;
    Abre_Form(f, 2);
    commitRetaining();
    reopenOn(key);
}

void TFCadProdutos::btnFornecedorClick() {
    openLinkWindow("btnFornecedor", "TFCadFornProd", "Modo_Fornecedor");
}

void TFCadProdutos::btnMarcaClick() {
    openLinkWindow("btnMarca", "TFCadMarcaProd", "Modo_Marca");
}

void TFCadProdutos::sbHistVendaClick() {
    if (!buttonAllowed("sbHistVenda")) return;
    // The history window stores nothing for the product, so no save is needed first; a record
    // without a key is passed as 0.
    const QVariant key = keyText().isEmpty() ? QVariant(0) : keyField().Value();
    TForm* f =
        FormRegistry::create("TFLtHistProduto", this, [&](TForm* w) { w->setProperty("Cod_Produto", key); });
    if (f) Abre_Form(f, 2);
}

void TFCadProdutos::sp_chama_compraClick() {
    // This window closes only after the purchases list was opened; if that fails, the product
    // stays on screen.
    if (!Abre_Form("TFLtCompra", 1, this)) return;
    acFecharExecute();
}
