/*
 * Builds the first tab of the contact editor and wires its inputs back to the editor. The inputs
 * that are needed later are stored in members of TFCadCliente, which locks, checks and focuses
 * them, while their values live in qryTabela through the bindings made here. All the work happens
 * once, in the constructor, so PageControl1 must exist and qryTabela must be set up before the
 * page is created. Clicks and focus changes return to the editor through signals and through its
 * event filter.
 */
#include "CadClienteContatos.h"

#include "CadClienteU.h"
#include "ContatoInputsU.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "RotinasU.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

CadClienteContatos::CadClienteContatos(TFCadCliente* e) {
    // The page is created without a parent; addTab hands it to the tab widget, which owns it from
    // then on.
    e->PageControl1->addTab(this, "Contatos");
    auto* l = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    l->addWidget(top);
    FieldGrid grid(top, &e->qryTabela);
    e->edNome = TFCadCliente::upper(grid.field("Nome", "NOME"));
    e->edCodigo = grid.beside("Código", "CODIGO");
    // Locked because the user never types a code: qryTabelaBeforePost has it generated as the last
    // step of a save.
    e->edCodigo->link().setReadOnly(true);
    e->edDataCad = grid.beside("Dt. Cadastro", "DATACAD");
    e->edDataCad->link().setReadOnly(true);
    e->edFantasia = TFCadCliente::upper(grid.field("Nome Fantasia", "NOME_FANTASIA"));
    // Labels and stored values pair up by position: "Jurídica" stores J and "Física" stores F, the
    // letters that applyPersonRule and qryTabelaBeforePost compare with.
    e->rgTipoPessoa =
        grid.add("", new ui::DbRadioGroup("Tipo Pessoa", {"Jurídica", "Física"}, {"J", "F"}, 2), true);
    e->rgTipoPessoa->setObjectName("TIPOPESSOA");
    e->rgTipoPessoa->bind(&e->qryTabela, "TIPOPESSOA");
    e->edUsuario = grid.beside("Usuário (Cadastro)", "USUARIO");
    // USUARIO comes from the joined TBL_USUARIO, so it is for display only; the contact itself
    // stores CH_COD_USUARIO.
    e->edUsuario->link().setReadOnly(true);
    e->lkCategoria = grid.add("Categoria", new TLookupField);
    // The values fill LookupSetup by position, so their order must follow the order of its
    // members.
    e->setUpLookup(e->lkCategoria, {"lkCategoria", "CH_COD_CATEG",
                                    "Select M.COD_CATEGORIA, M.DESCRICAO AS Categoria\rFROM TBL_CATEGORIA M\r"
                                    "WHERE M.DESCRICAO LIKE %1\rORDER BY M.DESCRICAO",
                                    "Categoria", "COD_CATEGORIA", "Categoria", "Categorias Selecionadas",
                                    "Categoria", "TBL_CATEGORIA", "DESCRICAO", "COD_CATEGORIA"});
    // FormShow enables the lookup's "new" button only if this class name is in the FormRegistry.
    e->lkCategoria->ClasseEditor = "TFCadCategoria";
    // The phone boxes must stay DbFoneEdit: qryTabelaBeforePost finds them by that type to apply
    // the landline rule before a save.
    e->edFone1 = grid.field<DbFoneEdit>("Fone - 1", "FONE1");
    e->edFone2 = grid.beside<DbFoneEdit>("Fone-2", "FONE2");
    e->edFone3 = grid.beside<DbFoneEdit>("Fone Contato", "FONE3");
    e->edContato = TFCadCliente::upper(grid.field("Contato", "CONTATO"));
    // The check given here runs again in qryTabelaBeforePost, which stops the save and brings the
    // user back to this box if the value is refused.
    e->edEmail = grid.add("E-Mail", new DbCheckedEdit(Valida_Email, "e-mail inválido!"), true);
    e->edEmail->setObjectName("EMAIL");
    e->edEmail->bind(&e->qryTabela, "EMAIL");
    e->edSite = grid.beside("Site", "SITE");
    // The day, month and year of birth are three separate columns, so each gets its own box; the
    // number is the box's width in digits, 2 for day and month and 4 for the year.
    auto nascimento = [&](const QString& label, const QString& name, int width, bool beside) {
        auto* edit = grid.add(label, new DbZeroFilledEdit(width), beside);
        edit->setObjectName(name);
        edit->bind(&e->qryTabela, name);
        return edit;
    };
    e->edDiaNasc = nascimento("Dt. Nascimento", "DIA_NASC", 2, false);
    e->edMesNasc = nascimento("/", "MES_NASC", 2, true);
    e->edAnoNasc = nascimento("/", "ANO_NASC", 4, true);
    e->edInscMun = grid.field("Insc. Mun.", "INSCMUN");
    e->edInscEst = grid.beside("Insc. Est.", "INSCEST");
    e->edRG = grid.field("RG", "RG");
    e->edCPF = grid.add("CPF", new DbCheckedEdit(Valida_CPF, "CPF inválido!"), true);
    e->edCPF->setObjectName("CPF");
    e->edCPF->bind(&e->qryTabela, "CPF");
    // The 1 in the mask keeps the dots and the hyphen in the stored value.
    e->edCPF->setEditMask("999.999.999-99;1;_");
    e->edCGC = grid.add("CNPJ", new DbCheckedEdit(Valida_CNPJ, "CNPJ inválido!"), true);
    e->edCGC->setObjectName("CGC");
    e->edCGC->bind(&e->qryTabela, "CGC");
    e->edCGC->setEditMask("99.999.999/9999-99;1;_");
    grid.field<ui::DbMemo>("Obs.", "OBS");

    auto* tipos = new QGroupBox("Tipo Contato", this);
    tipos->setObjectName("gbTipoContato");
    auto* tl = new QGridLayout(tipos);
    // Five boxes to a row, in the order of Tipos(): the eighth kind, index 7, lands in row 1,
    // column 2. The ten kinds fill rows 0 and 1, which leaves row 2 for the commission button; an
    // eleventh kind would collide with it.
    for (int i = 0; i < TFCadCliente::Tipos().size(); ++i) {
        auto* cb = new ui::DbCheckBox(TFCadCliente::Tipos().at(i).rotulo, tipos);
        cb->setObjectName(TFCadCliente::Tipos().at(i).campo);
        cb->bind(&e->qryTabela, TFCadCliente::Tipos().at(i).campo);
        cb->installEventFilter(e);
        tl->addWidget(cb, i / 5, i % 5);
        e->cbTipos << cb;
    }
    e->sbconfigcomissaovend = new QToolButton(tipos);
    e->sbconfigcomissaovend->setObjectName("sbconfigcomissaovend");
    e->sbconfigcomissaovend->setText("Config. Comissão");
    // Starts hidden; recordShown shows it for a saved contact marked as salesperson.
    e->sbconfigcomissaovend->hide();
    tl->addWidget(e->sbconfigcomissaovend, 2, 0, 1, 2);
    connect(e->sbconfigcomissaovend, &QToolButton::clicked, e,
            [e] { e->runGuarded([e] { e->sbconfigcomissaovendClick(); }); });
    l->addWidget(tipos);

    auto* termos = new QGroupBox(this);
    auto* tg = new QVBoxLayout(termos);
    auto* msgRow = new QWidget(termos);
    FieldGrid mg(msgRow, &e->qryTabela);
    e->edMensagem = mg.field("Mensagem para Orçamentos e O.S.", "MENSAGEM");
    // the group's own margins are enough: the page fits the window's height without a scroll bar
    msgRow->layout()->setContentsMargins(0, 0, 0, 0);
    tg->addWidget(msgRow);
    auto* radios = new QHBoxLayout;
    e->rgTipoMensagem =
        new ui::DbRadioGroup("Tipo da Mensagem", {"Informativa", "Bloqueio"}, {"I", "B"}, 2, termos);
    e->rgTipoMensagem->bind(&e->qryTabela, "TIPO_MENSAGEM");
    e->rgTipoPreco =
        new ui::DbRadioGroup(" Tipo de Preço de Venda ", {"Varejo", "Atacado"}, {"V", "A"}, 2, termos);
    e->rgTipoPreco->bind(&e->qryTabela, "TIPO_PRECO");
    // S and N answer whether the contact is a final consumer, so "Distribuidor" is stored as N.
    e->rgConsumidor =
        new ui::DbRadioGroup("Tipo Consumidor", {"Consumidor Final", "Distribuidor"}, {"S", "N"}, 2, termos);
    e->rgConsumidor->bind(&e->qryTabela, "TIPO_CONSUMIDORFINAL");
    for (QWidget* w : {static_cast<QWidget*>(e->rgTipoMensagem), static_cast<QWidget*>(e->rgTipoPreco),
                       static_cast<QWidget*>(e->rgConsumidor)})
        radios->addWidget(w);
    e->sbHistVendaServ = historyButton(e, termos, "Hist.Serv.", "Histórico de Vendas (Serviços)",
                                       "sbHistVendaServ", "TFLtHistVendaServCliente");
    e->sbHistVenda = historyButton(e, termos, "Hist.Prod.", "Histórico de Vendas (Produtos)", "sbHistVenda",
                                   "TFLtHistVendaCliente");
    e->sbHistFinanc = historyButton(e, termos, "Hist.Financ.", "Histórico Financeiro", "sbHistFinanc",
                                    "TFLtHistFinancCliente");
    for (QToolButton* b : {e->sbHistVendaServ, e->sbHistVenda, e->sbHistFinanc})
        radios->addWidget(b);
    tg->addLayout(radios);
    l->addWidget(termos);

    // The group reports the user's choice here; a change made by code reaches the same rule
    // through the editor's fieldChanged handler.
    connect(e->rgTipoPessoa, &ui::DbRadioGroup::changed, e, [e] { e->applyPersonRule(); });
    // The editor's eventFilter checks for a duplicate name when edNome loses the focus and fills
    // edFantasia when it gains it.
    e->edNome->installEventFilter(e);
    e->edFantasia->installEventFilter(e);
}

// The name does double duty: it is the object name and also the right that openHistory checks
// before opening the window, so renaming a button changes the permission it asks for. The click
// handler copies its strings, because the arguments are gone by the time the user clicks.
QToolButton* CadClienteContatos::historyButton(TFCadCliente* e, QWidget* parent, const QString& caption,
                                               const QString& hint, const QString& name,
                                               const QString& className) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setObjectName(name);
    connect(b, &QToolButton::clicked, e, [e, name, className] {
        e->runGuarded([e, name, className] { e->openHistory(name, className); });
    });
    return b;
}
