/*
 * Builds a tabbed settings dialog and ties its inputs to the name and value rows of TBL_CONFIG.
 * The constructor creates the pages and then calls declareItems, which records for each setting a
 * name, a default, a function that shows a text and a function that reads one back. FormShow fills
 * the inputs by running that list through readItems, and spOkClick stores them by running the same
 * list through writeItems. The two passes share stored_: readItems fills it with what the database
 * held, and writeItems compares against it to decide which rows to write.
 */
#include "ConfFaturamentoU.h"

#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RadioChoice.h"
#include "SettingsText.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Reads the whole table without a filter; rows that no declared item names end up in stored_ too,
// but are neither shown nor written.
const QString kItensConfig = "select ITEM_CONFIG, VALOR_CONFIG from TBL_CONFIG";
// Matching on ITEM_CONFIG lets one statement serve both cases: an existing row gets the new value
// and a missing one is inserted, so writeItems need not know which applies.
const QString kGravaConfig =
    "update or insert into TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) values (:ITEM, :VALOR)\n"
    "matching (ITEM_CONFIG)";
// TBL_CONFIG.VALOR_CONFIG
constexpr int kTamanhoValor = 100;

// The length limit applies to typed text and to setText alike, so what an edit hands back for
// saving is at most kTamanhoValor characters long.
QLineEdit* confEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(kTamanhoValor);
    return e;
}

// Filling an empty combo selects its first entry, so a selection exists even before readItems sets
// the real one.
QComboBox* confCombo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

RadioChoice* confRadio(QWidget* parent, const QString& name, const QString& title, const QStringList& items) {
    auto* r = new RadioChoice(title, items, parent);
    r->setObjectName(name);
    return r;
}

// The page is created without a parent because addTab hands it over to the tab widget, which then
// owns it.
QWidget* confPagina(QTabWidget* tabs, const QString& name, const QString& caption) {
    auto* w = new QWidget;
    w->setObjectName(name);
    tabs->addTab(w, caption);
    return w;
}

// A row of inputs under a framed title.
QGroupBox* confGrupo(QWidget* parent, const QString& title, const QList<QWidget*>& inputs) {
    auto* g = new QGroupBox(title, parent);
    auto* l = new QHBoxLayout(g);
    // The inputs were created as children of the page; moving them into the group makes the frame
    // their owner and keeps the order of the list from left to right.
    for (QWidget* w : inputs) {
        w->setParent(g);
        l->addWidget(w);
    }
    return g;
}

} // namespace

// The write transaction is tied to the shared connection here but not started; writeItems starts
// it when there is something to save.
TFConfFaturamento::TFConfFaturamento() : ibtConfig(&Modulo->Conect) {
    setObjectName("FConfFaturamento");
    setWindowTitle("Configura Recibo");
    Tag = kScreen;

    auto* corpo = new QVBoxLayout(Panel1);
    pcPaginas = new QTabWidget(Panel1);
    pcPaginas->setObjectName("pcPaginas");
    corpo->addWidget(pcPaginas);

    // Sugeridos em N.F.
    tsSugeridos = confPagina(pcPaginas, "tsSugeridos", " Sugeridos em N.F. ");
    {
        auto* g = new QGridLayout(tsSugeridos);
        edNatOp = confEdit(tsSugeridos, "edNatOp");
        lbNatOp = new QLabel(tsSugeridos);
        lbNatOp->setObjectName("lbNatOp");
        cbSugerirCfop = new QCheckBox("Sugerir?", tsSugeridos);
        cbSugerirCfop->setObjectName("cbSugerirCfop");
        g->addWidget(
            confGrupo(tsSugeridos, " Natureza da Operação Padrão: ", {edNatOp, lbNatOp, cbSugerirCfop}), 0, 0,
            1, 2);
        rgTipoPadrao = confRadio(tsSugeridos, "rgTipoPadrao",
                                 " Tipo padrão a ser utilizado: ", {"Produtos", "Serviços", "Ambos"});
        g->addWidget(rgTipoPadrao, 1, 0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            rgImpMsg[i] = confRadio(tsSugeridos, QString("rgImpMsg%1").arg(i + 1),
                                    QString(" Imprime Mensagem %1? ").arg(i + 1), {"Sim", "Não"});
            g->addWidget(rgImpMsg[i], 2 + i / 2, i % 2);
        }
        rgTotalizado = confRadio(tsSugeridos, "rgTotalizado", " Modelo a ser adotado: ",
                                 {"Totalizado Página a Página", "Totalizado apenas na Última Página"});
        g->addWidget(rgTotalizado, 4, 0, 1, 2);
        rgSugerirObs = confRadio(tsSugeridos, "rgSugerirObs", " Sugerir Obs. da O.S. no Campo Adicionais? ",
                                 {"Sim", "Não"});
        g->addWidget(rgSugerirObs, 5, 0, 1, 2);
        // Connected before any value is loaded, so the setText done by readItems also refreshes
        // the description, not just typing by the user.
        connect(edNatOp, &QLineEdit::textChanged, this, [this](const QString& codigo) {
            runGuarded([this, codigo] {
                bool ok = false;
                const int k = codigo.trimmed().toInt(&ok);
                // Blank or non-numeric text makes toInt fail, which empties the label without
                // querying the database; \" 12 \" is trimmed and looked up as 12.
                lbNatOp->setText(ok ? Busca_Descricao("TBL_NATUREZA_OP", "DESCRICAO", "CODIGO", k)
                                    : QString());
            });
        });
    }

    // The counters, capacities and messages of a note type.
    auto mensagens = [](QWidget* pagina, const QString& prefixo, QLineEdit** eds, int n) {
        // Creates n edits and stores them through eds, which must point to an array of at least n
        // pointers. Object names count from 1 while the array counts from 0: prefix edMsgProd
        // gives edMsgProd1 in edMsgProd[0].
        auto* g = new QGroupBox(" Mensagens: ", pagina);
        auto* l = new QVBoxLayout(g);
        for (int i = 0; i < n; ++i) {
            eds[i] = confEdit(g, QString("%1%2").arg(prefixo).arg(i + 1));
            l->addWidget(eds[i]);
        }
        return g;
    };
    // The last two parameters are references to the member pointers, so the call itself sets them;
    // later code, declareItems included, relies on that. The two groups take columns 0 and 1 of
    // row 0, which is why callers place their other groups from column 2 on.
    auto contadores = [](QWidget* pagina, QGridLayout* g, const QString& tipo, QLineEdit*& nf,
                         QLineEdit*& form) {
        nf = confEdit(pagina, "edProxNf" + tipo);
        form = confEdit(pagina, "edProxForm" + tipo);
        g->addWidget(confGrupo(pagina, " Núm. Próx. Nota Fiscal ", {nf}), 0, 0);
        g->addWidget(confGrupo(pagina, " Núm. Próx. Formulário ", {form}), 0, 1);
    };

    tsProduto = confPagina(pcPaginas, "tsProduto", "  N.F. Produto  ");
    {
        auto* g = new QGridLayout(tsProduto);
        contadores(tsProduto, g, "Prod", edProxNfProd, edProxFormProd);
        cbLayoutNf = confCombo(tsProduto, "cbLayoutNf", {"Padrão", "Padrão 1"});
        g->addWidget(confGrupo(tsProduto, " Layout Padrão ", {cbLayoutNf}), 0, 2);
        edQtdLinhaProd = confEdit(tsProduto, "edQtdLinhaProd");
        g->addWidget(confGrupo(tsProduto, " Qtd. de Linhas ", {edQtdLinhaProd}), 0, 3);
        g->addWidget(mensagens(tsProduto, "edMsgProd", edMsgProd, 4), 1, 0, 1, 4);
        edEspecie = confEdit(tsProduto, "edEspecie");
        edMarca = confEdit(tsProduto, "edMarca");
        edNumero = confEdit(tsProduto, "edNumero");
        g->addWidget(confGrupo(tsProduto, " Espécie ", {edEspecie}), 2, 0);
        g->addWidget(confGrupo(tsProduto, " Marca ", {edMarca}), 2, 1);
        g->addWidget(confGrupo(tsProduto, " Número ", {edNumero}), 2, 2);
        rgFrete = confRadio(tsProduto, "rgFrete", " Frete ", {"1 - Emitente", "2 - Destinatário"});
        g->addWidget(rgFrete, 2, 3);
    }

    tsServico = confPagina(pcPaginas, "tsServico", "  N.F. Serviço  ");
    {
        auto* g = new QGridLayout(tsServico);
        contadores(tsServico, g, "Serv", edProxNfServ, edProxFormServ);
        edQtdLinhaServ = confEdit(tsServico, "edQtdLinhaServ");
        g->addWidget(confGrupo(tsServico, " Qtd. de Linhas ", {edQtdLinhaServ}), 0, 2);
        g->addWidget(mensagens(tsServico, "edMsgServ", edMsgServ, 4), 1, 0, 1, 5);
        int coluna = 0;
        // Each tuple carries the address of a member pointer, so the loop can create the edit and
        // assign the member in one place. The columns of row 2 follow the order of the list, from
        // edPis in 0 to edIss in 4.
        for (auto [ed, nome, titulo] :
             {std::tuple{&edPis, "edPis", " % PIS "}, std::tuple{&edCofins, "edCofins", " % COFINS  "},
              std::tuple{&edContSocial, "edContSocial", " % Cont.Social "},
              std::tuple{&edIrrf, "edIrrf", " % IRRF "}, std::tuple{&edIss, "edIss", " % ISS "}}) {
            *ed = confEdit(tsServico, nome);
            (*ed)->setAlignment(Qt::AlignRight);
            g->addWidget(confGrupo(tsServico, titulo, {*ed}), 2, coluna++);
        }
    }

    tsAmbos = confPagina(pcPaginas, "tsAmbos", "  N.F. Ambos  ");
    {
        auto* g = new QGridLayout(tsAmbos);
        contadores(tsAmbos, g, "Ambos", edProxNfAmbos, edProxFormAmbos);
        edQtdLinhaAmbosProd = confEdit(tsAmbos, "edQtdLinhaAmbosProd");
        edQtdLinhaAmbosServ = confEdit(tsAmbos, "edQtdLinhaAmbosServ");
        g->addWidget(confGrupo(tsAmbos, " Qtd. de Linhas Prod. ", {edQtdLinhaAmbosProd}), 0, 2);
        g->addWidget(confGrupo(tsAmbos, " Qtd. de Linhas Serv. ", {edQtdLinhaAmbosServ}), 0, 3);
        g->addWidget(mensagens(tsAmbos, "edMsgAmbos", edMsgAmbos, 4), 1, 0, 1, 4);
        cbModeloNf = confCombo(tsAmbos, "cbModeloNf", {"Modelo 1", "Modelo 2", "Modelo 3"});
        g->addWidget(confGrupo(tsAmbos, " Modelo de N.F. ", {cbModeloNf}), 2, 0);
    }

    tsRecibo = confPagina(pcPaginas, "tsRecibo", "  Recibo  ");
    {
        auto* l = new QVBoxLayout(tsRecibo);
        cbLayoutRec = confCombo(tsRecibo, "cbLayoutRec", {"Padrão", "Padrão 2"});
        gbLayoutRec = confGrupo(tsRecibo, " Layout Padrão ", {cbLayoutRec});
        gbLayoutRec->setObjectName("gbLayoutRec");
        // Hiding the group does not take its combo out of the settings: LAYOUT_REC is still loaded
        // into cbLayoutRec and read back from it on saving.
        gbLayoutRec->hide();
        l->addWidget(gbLayoutRec);
        auto* g = new QGroupBox(" Mensagem padrão para o recibo ", tsRecibo);
        auto* f = new QFormLayout(g);
        for (int i = 0; i < 3; ++i) {
            edMsgRec[i] = confEdit(g, QString("edMsgRec%1").arg(i + 1));
            edMsgRec[i]->setMinimumWidth(420);
            f->addRow(QString("Linha %1").arg(i + 1), edMsgRec[i]);
        }
        l->addWidget(g);
        l->addStretch(1);
    }

    tsBoleto = confPagina(pcPaginas, "tsBoleto", "  Boleto  ");
    {
        auto* g = new QGridLayout(tsBoleto);
        edLocalPag = confEdit(tsBoleto, "edLocalPag");
        g->addWidget(confGrupo(tsBoleto, " Local de Pagamento: ", {edLocalPag}), 0, 0, 1, 4);
        auto* f = new QFormLayout;
        g->addLayout(f, 1, 0, 1, 2);
        edCedente = confEdit(tsBoleto, "edCedente");
        f->addRow("Cedente", edCedente);
        cbTipoBol = confCombo(tsBoleto, "cbTipoBol", {"Modelo 1", "Modelo 2"});
        f->addRow("Modelo de Boleto", cbTipoBol);
        edBanco = confEdit(tsBoleto, "edBanco");
        lbBanco = new QLabel(tsBoleto);
        lbBanco->setObjectName("lbBanco");
        auto* banco = new QHBoxLayout;
        banco->addWidget(edBanco);
        banco->addWidget(lbBanco, 1);
        f->addRow("Banco padrão para Boletos", banco);
        edConvenio = confEdit(tsBoleto, "edConvenio");
        edCarteira = confEdit(tsBoleto, "edCarteira");
        edVariacao = confEdit(tsBoleto, "edVariacao");
        f->addRow("Convênio", edConvenio);
        f->addRow("Carteira", edCarteira);
        f->addRow("Var. Cart.", edVariacao);
        auto* f2 = new QFormLayout;
        g->addLayout(f2, 1, 2, 1, 2);
        edAgencia = confEdit(tsBoleto, "edAgencia");
        edDvAgencia = confEdit(tsBoleto, "edDvAgencia");
        edConta = confEdit(tsBoleto, "edConta");
        edDvConta = confEdit(tsBoleto, "edDvConta");
        edNumCedente = confEdit(tsBoleto, "edNumCedente");
        edDvNumCedente = confEdit(tsBoleto, "edDvNumCedente");
        f2->addRow(confGrupo(tsBoleto, " Agência ", {edAgencia, edDvAgencia}));
        f2->addRow(confGrupo(tsBoleto, " Conta Corrente", {edConta, edDvConta}));
        f2->addRow(confGrupo(tsBoleto, "Núm. Cedente", {edNumCedente, edDvNumCedente}));
        edEspecieDoc = confEdit(tsBoleto, "edEspecieDoc");
        f2->addRow("Espécie Doc.", edEspecieDoc);
        rgAceite = confRadio(tsBoleto, "rgAceite", " Aceite ", {"Sim", "Não"});
        f2->addRow(rgAceite);
        g->addWidget(mensagens(tsBoleto, "edMsgBol", edMsgBol, 5), 2, 0, 1, 3);
        edMulta = confEdit(tsBoleto, "edMulta");
        edJuro = confEdit(tsBoleto, "edJuro");
        g->addWidget(confGrupo(tsBoleto, " % Multa ", {edMulta}), 2, 3);
        g->addWidget(confGrupo(tsBoleto, "% Juro ao dia", {edJuro}), 3, 3);
        // As with the nature code, this fires for loaded values as well as typed ones, so the bank
        // name is filled when the dialog opens.
        connect(edBanco, &QLineEdit::textChanged, this, [this](const QString& codigo) {
            runGuarded([this, codigo] {
                bool ok = false;
                const int k = codigo.trimmed().toInt(&ok);
                // Leaves before the two lookups, since without a number there is no key to search
                // by.
                if (!ok) {
                    lbBanco->clear();
                    return;
                }
                const QString nome = Busca_Descricao("TBL_AGENBANC", "NOME", "COD_AGENBANC", k);
                const QString numero = Busca_Descricao("TBL_AGENBANC", "N_COMPENSACAO", "COD_AGENBANC", k);
                // Pads the clearing number to three digits in front of the name: \"1\" is shown as
                // \"001 - \" plus the name, while a longer number is kept whole. Without a number
                // the name stands alone.
                lbBanco->setText(
                    numero.isEmpty() ? nome : QString("%1 - %2").arg(numero.rightJustified(3, '0'), nome));
            });
        });
    }

    // Only the receipt page is ever shown: the others do not size the dialog.
    for (QWidget* pagina : {tsSugeridos, tsProduto, tsServico, tsAmbos, tsBoleto})
        pagina->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // Must come after all the pages are built: the functions recorded there copy the widget
    // pointers, so an input created later would be captured before its pointer is set.
    declareItems();
}

// Fills items_, the single list that both loading and saving walk. A new setting needs one entry
// here; an input without an entry is neither loaded nor saved. The order of the calls is the order
// in which inputs are filled and rows are written.
void TFConfFaturamento::declareItems() {
    using Show = std::function<void(const QString&)>;
    using Value = std::function<std::optional<QString>()>;
    // The helpers below refer to one another by reference, which holds because they are used only
    // inside this method. The functions they store outlive it, so those capture the widget pointer
    // by value.
    auto add = [this](const QString& name, const QString& def, Show show, Value value) {
        items_.push_back({name, def, std::move(show), std::move(value)});
    };
    // The text goes in and comes out unchanged, even when empty. An emptied edit is therefore
    // written as an empty value, which readItems later treats as missing and replaces with the
    // default.
    auto text = [&add](const QString& name, const QString& def, QLineEdit* e) {
        add(
            name, def, [e](const QString& v) { e->setText(v); },
            [e]() -> std::optional<QString> { return e->text(); });
    };
    // Amount edits: the number as the settings store it.
    auto number = [&add](const QString& name, const QString& def, QLineEdit* e) {
        // Shows the stored text as it is but converts what it reads back. writeItems compares the
        // converted text, so a stored number spelled differently from the result of
        // configNumberText counts as changed even if nobody touched it.
        add(
            name, def, [e](const QString& v) { e->setText(v); },
            [e]() -> std::optional<QString> { return configNumberText(e->text()); });
    };
    // \"S\" selects the first option and every other text selects the second, so the radio's
    // options must be listed as yes, then no. The default is fixed at \"N\".
    auto simNao = [&add](const QString& name, RadioChoice* r) {
        add(
            name, "N", [r](const QString& v) { r->setIndex(v == "S" ? 0 : 1); },
            [r]() -> std::optional<QString> { return r->index() == 0 ? QString("S") : QString("N"); });
    };
    // The setting stores the caption of the entry, not its position, so renaming an entry cuts it
    // off from values already saved. A text that is not in the list clears the selection, and no
    // selection reads back as an empty value.
    auto combo = [&add](const QString& name, const QString& def, QComboBox* c) {
        add(
            name, def, [c](const QString& v) { c->setCurrentIndex(c->findText(v, Qt::MatchExactly)); },
            [c]() -> std::optional<QString> { return c->currentIndex() < 0 ? QString() : c->currentText(); });
    };

    add(
        "SUGERIR_CFOP", "N", [this](const QString& v) { cbSugerirCfop->setChecked(v == "S"); },
        [this]() -> std::optional<QString> {
            return cbSugerirCfop->isChecked() ? QString("S") : QString("N");
        });
    text("NATOP_NF_PADRAO", "", edNatOp);
    // The position in the list P, S, A must match the order of the captions given to rgTipoPadrao:
    // \"A\" is at index 2, selects \"Ambos\" and reads back as \"A\".
    add(
        "TIPO_NF_PADRAO", "",
        [this](const QString& v) {
            rgTipoPadrao->setIndex(QStringList{"P", "S", "A"}.indexOf(v));
        },
        [this]() -> std::optional<QString> {
            const int i = rgTipoPadrao->index();
            // With nothing selected there is no letter to store, so the item is left out of the
            // writing and its row, if there is one, stays as it was. The check also keeps at()
            // from being called with -1.
            if (i < 0) return std::nullopt;
            return QStringList{"P", "S", "A"}.at(i);
        });
    for (int i = 0; i < 4; ++i)
        simNao(QString("IMP_MSG%1_NF_PADRAO").arg(i + 1), rgImpMsg[i]);
    // \"TODAS\" selects the first option and any other text the second; saving turns the second
    // into \"ULTIMA\".
    add(
        "TOTALIZADO_NF", "TODAS", [this](const QString& v) { rgTotalizado->setIndex(v == "TODAS" ? 0 : 1); },
        [this]() -> std::optional<QString> {
            return rgTotalizado->index() == 0 ? QString("TODAS") : QString("ULTIMA");
        });
    simNao("SUGERIR_OBS_OS_ADIC", rgSugerirObs);
    text("PROX_NF_PROD", "1", edProxNfProd);
    text("PROX_FORM_PROD", "1", edProxFormProd);
    combo("LAYOUT_NF", "Padrão", cbLayoutNf);
    text("QTD_LINHA_PROD", "0", edQtdLinhaProd);
    for (int i = 0; i < 4; ++i)
        text(QString("MSG_NF_PROD_%1").arg(i + 1), "", edMsgProd[i]);
    // The species text and the freight option share the item: a chosen freight option is written last.
    add(
        "ESPECIE_NF", "",
        [this](const QString& v) {
            edEspecie->setText(v);
            rgFrete->setIndex(v == "1" ? 0 : v == "2" ? 1 : -1);
        },
        [this]() -> std::optional<QString> {
            const int frete = rgFrete->index();
            return frete < 0 ? edEspecie->text() : QString::number(frete + 1);
        });
    text("MARCA_NF", "", edMarca);
    text("NUMERO_NF", "", edNumero);
    text("PROX_NF_SERV", "1", edProxNfServ);
    text("PROX_FORM_SERV", "1", edProxFormServ);
    text("QTD_LINHA_SERV", "0", edQtdLinhaServ);
    for (int i = 0; i < 4; ++i)
        text(QString("MSG_NF_SERV_%1").arg(i + 1), "", edMsgServ[i]);
    number("PIS_NF", "0", edPis);
    number("COFINS_NF", "0", edCofins);
    number("CONT_SOCIAL_NF", "0", edContSocial);
    number("IRRF_NF", "0", edIrrf);
    number("PORC_ISS", "0", edIss);
    text("PROX_NF_AMBOS", "1", edProxNfAmbos);
    text("PROX_FORM_AMBOS", "1", edProxFormAmbos);
    text("QTD_LINHA_AMBOS_PROD", "0", edQtdLinhaAmbosProd);
    text("QTD_LINHA_AMBOS_SERV", "0", edQtdLinhaAmbosServ);
    for (int i = 0; i < 4; ++i)
        text(QString("MSG_NF_AMBOS_%1").arg(i + 1), "", edMsgAmbos[i]);
    combo("MODELO_NF_AMBOS", "Modelo 1", cbModeloNf);
    combo("LAYOUT_REC", "Padrão", cbLayoutRec);
    for (int i = 0; i < 3; ++i)
        text(QString("MSG_REC_%1").arg(i + 1), "", edMsgRec[i]);
    text("LOCAL_PAG_BOL", "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO", edLocalPag);
    text("CEDENTE_BOL", "", edCedente);
    combo("TIPO_BOL", "Pré-Impresso", cbTipoBol);
    // The default is a number, so an absent setting still triggers a lookup of bank 0 when it is
    // placed in the empty edit.
    text("BANCO_BOL", "0", edBanco);
    text("CONVENIO_BOL", "", edConvenio);
    text("CARTEIRA_BOL", "", edCarteira);
    text("VARIACAO_CART_BOL", "", edVariacao);
    text("AGENCIA_BOL", "", edAgencia);
    text("DV_AGENCIA_BOL", "", edDvAgencia);
    text("CONTA_CORRENTE_BOL", "", edConta);
    text("DV_CONTA_CORRENTE_BOL", "", edDvConta);
    text("NUM_CEDENTE_BOL", "", edNumCedente);
    text("DV_NUM_CEDENTE_BOL", "", edDvNumCedente);
    text("ESPECIE_DOC_BOL", "", edEspecieDoc);
    simNao("ACEITE_BOL", rgAceite);
    for (int i = 0; i < 5; ++i)
        text(QString("MSG_BOL_%1").arg(i + 1), "", edMsgBol[i]);
    // Unlike the tax percentages, these two start empty when nothing is stored, rather than at
    // \"0\".
    number("MULTA_BOL", "", edMulta);
    number("JURO_BOL", "", edJuro);
}

// Loads every declared item, including those on pages about to be hidden, because saving later
// reads the inputs of all pages and not just the visible one.
void TFConfFaturamento::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] { readItems(); });
    // Hiding a tab leaves its page and inputs alive, so their values can still be read by
    // writeItems. The tab position is looked up from the page, which keeps this independent of the
    // order of the tabs.
    for (QWidget* pagina : {tsSugeridos, tsProduto, tsServico, tsAmbos, tsBoleto})
        pcPaginas->setTabVisible(pcPaginas->indexOf(pagina), false);
    pcPaginas->setCurrentWidget(tsRecibo);
    edMsgRec[0]->setFocus();
}

// Starts from an empty stored_, so each showing compares against what the database holds at that
// moment. The read uses its own short transaction instead of ibtConfig and ends it before the
// inputs are filled.
void TFConfFaturamento::readItems() {
    stored_.clear();
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kItensConfig);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString valor = q.Fields(1).AsString();
        // A blank value counts as missing: the input will show the default, and because the name
        // is absent from stored_, saving will write the item even if it is left alone.
        if (!valor.trimmed().isEmpty()) stored_.insert(q.Fields(0).AsString(), valor);
    }
    q.Close();
    t.Commit();
    // Defaults go only to the inputs, not into stored_. That difference is what lets writeItems
    // recognize a default on screen that has no row yet.
    for (const Item& item : items_)
        item.show(stored_.value(item.name, item.defaultValue));
}

// The action is declared before anything is written, and if it does not hold the dialog stays open
// with nothing saved. The message and the closing come after writeItems, so an exception there
// skips both and leaves the user's input on screen.
void TFConfFaturamento::spOkClick() {
    runGuarded([this] {
        const UserAction acao(this, {{0, db::WriteKind::Modify}});
        if (!acao) return;
        writeItems();
        Mensagem("Alterações feitas com sucesso!", MessageKind::Informacao);
        CloseForm();
    });
}

// Writes the changed items as one unit: either all of them are committed or none is. Names and
// values are collected in written first, so stored_ keeps describing the database if a statement
// or the commit fails.
void TFConfFaturamento::writeItems() {
    QMap<QString, QString> written;
    db::Query q(&Modulo->Conect, &ibtConfig);
    try {
        ibtConfig.ensureStarted();
        q.setSQL(kGravaConfig);
        // a setting added or changed is a change of the settings
        q.declareWrite(db::WriteKind::Modify);
        for (const Item& item : items_) {
            const std::optional<QString> value = item.value();
            // No value means the input has nothing to say about this item, which differs from an
            // empty text: an empty text is written.
            if (!value) continue;
            // What was read and is still shown is not written again: another window's change stays.
            const auto stored = stored_.constFind(item.name);
            // Both conditions are needed. PROX_NF_PROD read as \"15\" and still \"15\" is skipped;
            // if it had no row, the default \"1\" on screen is written although the user changed
            // nothing. The comparison is exact, so case and spaces count.
            if (stored != stored_.constEnd() && *stored == *value) continue;
            q.ParamByName("ITEM").setAsString(item.name);
            q.ParamByName("VALOR").setAsString(*value);
            q.ExecSQL();
            written.insert(item.name, *value);
        }
        ibtConfig.Commit();
    } catch (...) {
        // The failure may have come from starting the transaction, in which case there is nothing
        // to roll back. Rethrowing keeps spOkClick from reporting success.
        if (ibtConfig.InTransaction()) ibtConfig.Rollback();
        throw;
    }
    // Reached only after the commit. From here the saved values are the new basis for comparison,
    // so a second save without further edits writes none of them again.
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        stored_.insert(it.key(), it.value());
}
