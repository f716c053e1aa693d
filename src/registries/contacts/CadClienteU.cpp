/*
 * Runs the contact editor: it assembles the tabs, keeps what is on screen in step with the current
 * record, and applies the rules for a new or saved contact. The tabs share one query, qryTabela;
 * its signals lead to recordShown or to the refresh that belongs to one changed field. A save
 * passes through qryTabelaBeforePost, which cleans and checks the record before a key is
 * generated, and acSalvarExecute then reads it again. Address searches and the windows opened from
 * here put the record in edit mode before they write to it.
 */
#include "CadClienteU.h"

#include "CadClienteBancos.h"
#include "CadClienteContatos.h"
#include "CadClienteEnderecos.h"
#include "CadClienteNFe.h"
#include "CadClienteOutros.h"
#include "Clock.h"
#include "ContatoInputsU.h"
#include "DbEdit.h"
#include "DbError.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSemTipo = "É Nessario selecionar ao menos um Tipo Contato";

// Inputs and rules reach fields by name in the result of this select, so a column that a tab binds
// to must be listed here.
QString columns() {
    return "C.NOME, C.CODIGO, C.NOME_FANTASIA, C.CH_COD_CATEG, C.DATACAD, C.TIPOPESSOA, C.CH_COD_USUARIO, "
           "C.CPF, C.CGC, C.RG, C.INSCEST, C.INSCMUN, C.CONTATO, C.EMAIL, C.SITE, C.FONE1, C.FONE2, C.FONE3, "
           "C.FONE_RADIO, C.FONE_RADIO2, C.DIA_NASC, C.MES_NASC, C.ANO_NASC, C.OBS, C.SITUACAO, C.ATIVO, "
           "C.TIPO_SANGUINEO, C.NUM_HABILITACAO, C.LOGIN_INTERNET, C.SENHA_INTERNET, C.TP_CLIENTE, "
           "C.TP_FORNECEDOR, C.TP_FUNCIONARIO, C.TP_PARCEIRO, C.TP_VENDEDOR, C.TP_TRANSPORTADORA, "
           "C.TP_GERENTE, C.TP_COMPRADOR, C.TP_DIRETOR, C.TP_REPRESENTANTE, C.MENSAGEM, C.TIPO_MENSAGEM, "
           "C.TIPO_PRECO, C.PERC_DESC_PRODUTO, C.PERC_DESC_SERVICO, C.TIPO_CONSUMIDORFINAL, C.ISS_RETIDO, "
           "C.ENQUADRAMENTO_FISCAL, C.PORC_COMISSAOVEND_PROD_OS, C.PORC_COMISSAOVEND_SERV_OS, "
           "C.PORC_COMISSAOVEND_PROD_VENDA, C.DESCMAX_VEND_PROD_OS, C.DESCMAX_VEND_SERV_OS, "
           "C.DESCMAX_VEND_PROD_VENDA, C.CH_COD_AGENBANC1, C.AGENCIA1, C.N_CONTA1, C.TEL_BANCO1, C.GERENTE1, "
           "C.CIDADE_BANCO1, C.UF_BANCO1, C.OBS_BANCO1, C.CH_COD_AGENBANC2, C.AGENCIA2, C.N_CONTA2, "
           "C.TEL_BANCO2, C.GERENTE2, C.CIDADE_BANCO2, C.UF_BANCO2, C.OBS_BANCO2, C.ESTADOCIVIL, "
           "C.NACIONALIDADE, C.PROFISSAO, C.NATURALIDADE, C.NOME_CONJUGE, C.CPF_CONJUGE, C.RG_CONJUGE, "
           "C.CEP, "
           "C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.PAIS, C.CX_POSTAL, C.CEP_COB, C.ENDERECO_COB, "
           "C.BAIRRO_COB, C.CIDADE_COB, C.ESTADO_COB, C.PAIS_COB, C.CX_POSTAL_COB, C.ENDDEST_CEP_E13, "
           "C.ENDDEST_LOGRADOURO_E06, C.ENDDEST_NUMERO_E07, C.ENDDEST_COMPLEMENTO_E08, C.ENDDEST_BAIRRO_E09, "
           "C.ENDDEST_CODMUNICIPIO_E10, C.ENDDEST_CODPAIS_E14, C.INSCRICAO_SUFRAMA_E18, "
           "C.ENDRET_LOGRADOURO_F03, C.ENDRET_NUMERO_F04, C.ENDRET_COMPLEMENTO_F05, C.ENDRET_BAIRRO_F06, "
           "C.ENDRET_CODMUNICIPIO_F07, C.ENDENT_LOGRADOURO_G03, C.ENDENT_NUMERO_G04, "
           "C.ENDENT_COMPLEMENTO_G05, C.ENDENT_BAIRRO_G06, C.ENDENT_CODMUNICIPIO_G07";
}

} // namespace

const QString TFCadCliente::kMunicipio = "Município";

const QStringList& TFCadCliente::UFs() {
    static const QStringList ufs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                    "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                    "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return ufs;
}

// Returns the box it was given, so that the call can wrap the creation of an input.
ui::DbEdit* TFCadCliente::upper(ui::DbEdit* e) {
    e->setCharCase(ui::DbEdit::CharCase::Upper);
    return e;
}

// Zero counts as no key, like an invalid or empty value: the number 0 becomes the text "0" and
// gives true, while 15 gives false.
bool TFCadCliente::isEmptyKey(const QVariant& v) {
    return !v.isValid() || v.toString().isEmpty() || v.toString() == "0";
}

// The left join keeps a contact on screen even if its user no longer exists; USUARIO is then
// empty.
const EditorSpec& TFCadCliente::Spec() {
    static const EditorSpec spec{"Cadastro de Contatos",
                                 2,
                                 "select " + columns() +
                                     ", U.NOME AS USUARIO\nfrom TBL_CLIENTE C\n"
                                     "LEFT JOIN TBL_USUARIO U ON (U.CODIGO=C.CH_COD_USUARIO)\n"
                                     "where C.CODIGO = :cod",
                                 "TBL_CLIENTE",
                                 "CODIGO",
                                 "COD_CLI"};
    return spec;
}

// Each entry holds the flag column, the label of its box and the word compared with Tipo_Contato
// on a new record. The order is also the order of the boxes on the first tab.
const QList<TFCadCliente::Tipo>& TFCadCliente::Tipos() {
    static const QList<Tipo> tipos = {
        {"TP_CLIENTE", "Cliente", "CLIENTE"},
        {"TP_FORNECEDOR", "Fornecedor", "FORNECEDOR"},
        {"TP_FUNCIONARIO", "Funcionário", "FUNCIONARIO"},
        {"TP_PARCEIRO", "Parceiro", "PARCEIRO"},
        {"TP_VENDEDOR", "Vendedor", "VENDEDOR"},
        {"TP_TRANSPORTADORA", "Transportadora", "TRANSPORTADORA"},
        {"TP_GERENTE", "Gerente", "GERENTE"},
        {"TP_COMPRADOR", "Comprador", "COMPRADOR"},
        {"TP_DIRETOR", "Diretor", "DIRETOR"},
        {"TP_REPRESENTANTE", "Representante", "REPRESENTANTE"},
    };
    return tipos;
}

TFCadCliente::TFCadCliente() : qryPais(&Modulo->Conect, &ibtTabela) {
    // Comes before the tabs are made, because they bind their inputs to the query set up here.
    applySpec(Spec());
    qryPais.setSQL("select * from TBL_NF_PAIS_BACEN\norder by PAIS");

    auto* body = new QVBoxLayout(Panel2);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1);
    // Each page adds itself to PageControl1 before building its inputs.
    new CadClienteContatos(this);
    new CadClienteEnderecos(this);
    // These two pointers are kept because recordShown and the fieldChanged handler call their
    // pages again; both must be set before the signals below are connected.
    nfe_ = new CadClienteNFe(this);
    bancos_ = new CadClienteBancos(this);
    new CadClienteOutros(this);
    sbProdutos = new QPushButton("Produtos --->", Panel2);
    sbProdutos->setObjectName("sbProdutos");
    sbProdutos->setToolTip("Produtos vendidos pelo Fornecedor");
    sbProdutos->hide();
    body->addWidget(sbProdutos, 0, Qt::AlignRight);
    connect(sbProdutos, &QPushButton::clicked, this, [this] { runGuarded([this] { sbProdutosClick(); }); });

    field("NOME").Required = true;
    field("NOME_FANTASIA").Required = true;
    field("NOME_FANTASIA").DisplayLabel = "NOME_FANTASIA";
    field("NOME").DisplayLabel = "NOME";
    field("CH_COD_CATEG").Required = true;
    field("CH_COD_CATEG").DisplayLabel = "Categoria";
    field("ENDDEST_CODMUNICIPIO_E10").DisplayLabel = kMunicipio;
    // E-mail and site are kept in lower case.
    for (const char* name : {"EMAIL", "SITE"})
        field(name).OnChange = [](db::Field& f) {
            const QString lower = f.AsString().toLower();
            // Writing the value fires OnChange again; the comparison ends that second round, since
            // the text is already in lower case.
            if (lower != f.AsString()) f.setValue(lower);
        };

    // Opening the query and moving to another row both change the record on screen, so both
    // refresh everything derived from it.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { recordShown(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { recordShown(); }); });
    // Catches changes made by code as well as by the user, for the fields that something else on
    // screen depends on.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        const QString name = qryTabela.Fields(index).FieldName();
        runGuarded([this, name] {
            if (name == "CH_COD_CATEG") showProductsButton();
            if (name == "CH_COD_AGENBANC1") bancos_->showBank(1);
            if (name == "CH_COD_AGENBANC2") bancos_->showBank(2);
            if (name == "ENDDEST_CODMUNICIPIO_E10") nfe_->showMunicipality();
            if (name == "TIPOPESSOA") applyPersonRule();
        });
    });
}

void TFCadCliente::setUpLookup(TLookupField* lk, const LookupSetup& s) {
    lk->setObjectName(s.name);
    lk->bind(&qryTabela, s.field);
    lk->SqlPesquisa = s.sql;
    lk->Colunas = s.columns;
    lk->CampoChave = s.key;
    lk->CampoLocalizar = s.locate;
    lk->TituloPesquisa = s.title;
    lk->Rotulo = s.label;
    lk->TabelaDescricao = s.table;
    lk->CampoDescricao = s.description;
    lk->CampoChaveDescricao = s.descriptionKey;
}

// ---- showing ----

void TFCadCliente::FormShow() {
    // The country list is read once and kept.
    runGuarded([this] {
        if (!qryPais.Active()) qryPais.Open();
    });
    // Forgets the last code shown, so that the commission button is decided afresh even if the
    // window opens on the same contact.
    shownCode_ = QVariant();
    TFCadModelo::FormShow();
    if (Bloqueia_Produtos) sbProdutos->setEnabled(false);
    // A button whose window is not registered is disabled instead of failing on a click.
    lkCategoria->sbNovo->setEnabled(FormRegistry::has(lkCategoria->ClasseEditor));
    sbHistVendaServ->setEnabled(FormRegistry::has("TFLtHistVendaServCliente"));
    sbHistVenda->setEnabled(FormRegistry::has("TFLtHistVendaCliente"));
    sbHistFinanc->setEnabled(FormRegistry::has("TFLtHistFinancCliente"));
    sbconfigcomissaovend->setEnabled(FormRegistry::has("TFCadConfigComissaoVend"));
    recordShown();
    edNome->setFocus();
}

void TFCadCliente::FormClose() {
    TFCadModelo::FormClose();
    // The country list goes with the window, its transaction with it.
    runGuarded([this] {
        // Closed before the commit because qryPais runs in ibtTabela; the next FormShow finds it
        // closed and opens it again.
        qryPais.Close();
        Modulo->Controla_Transacao(ibtTabela, TransactionAction::Commit);
    });
}

// Refreshes what is derived from the current record: locked document boxes, products button, bank
// details and state. It runs several times for one record, so each step must give the same result
// when repeated.
void TFCadCliente::recordShown() {
    if (!qryTabela.Active()) return;
    applyPersonRule();
    showProductsButton();
    bancos_->showBank(1);
    bancos_->showBank(2);
    nfe_->showMunicipality();
    const QVariant code = keyField().Value();
    // An invalid code is never taken as already shown. A new salesperson has no code, so the
    // button stays hidden; once the contact is saved and read again under, say, code 57, the code
    // differs from the remembered one and the button appears.
    if (code == shownCode_ && shownCode_.isValid()) return;
    shownCode_ = code;
    // A salesperson's commission: shown when the code on screen changes, not on ticking the box.
    sbconfigcomissaovend->setVisible(field("TP_VENDEDOR").AsString() == "S" && !isEmptyKey(code));
}

// Opens CPF and RG for a person (F) and CNPJ for any other value, and locks the opposite side. The
// rule reads the field, not the radio group, so it also holds for values set by code.
void TFCadCliente::applyPersonRule() {
    if (!qryTabela.Active()) return;
    const bool fisica = field("TIPOPESSOA").AsString() == "F";
    auto set = [](ui::DbEdit* e, bool writable) {
        e->link().setReadOnly(!writable);
        if (writable)
            Habilita_DBEdit(e);
        else
            Desabilita_DBEdit(e);
        // Set last, so that the box ends with the state its link reports, whatever the two helpers
        // did to it.
        e->setReadOnly(e->link().readOnly());
    };
    set(edCGC, !fisica);
    set(edRG, fisica);
    set(edCPF, fisica);
}

void TFCadCliente::showProductsButton() {
    const QVariant cat = qryTabela.Active() ? field("CH_COD_CATEG").Value() : QVariant();
    // Only category 2 shows the button; a closed query or an empty category hides it.
    sbProdutos->setVisible(!isEmptyKey(cat) && cat.toInt() == 2);
    sbProdutos->setEnabled(!Bloqueia_Produtos);
}

// ---- editing ----

void TFCadCliente::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    field("DATACAD").setValue(os::Clock::today());
    field("CH_COD_USUARIO").setValue(Cod_Usuario);
    field("TIPOPESSOA").setValue("J");
    field("TIPO_PRECO").setValue("V");
    field("PAIS").setValue("BRASIL");
    // Every flag must start as N, because qryTabelaBeforePost takes anything else, even an empty
    // flag, as a chosen kind. The loop further down then marks the kind the editor was opened for:
    // with Tipo_Contato "FORNECEDOR", TP_FORNECEDOR becomes S.
    for (const Tipo& t : Tipos())
        field(t.campo).setValue("N");
    field("TIPO_CONSUMIDORFINAL").setValue("S");
    for (const Tipo& t : Tipos())
        if (!Tipo_Contato.isEmpty() && Tipo_Contato == t.palavra) field(t.campo).setValue("S");
}

// Runs before each post and may cancel it. The order matters: corrections come first, then the
// checks, and the key is generated last, so a refused save does not use one up.
void TFCadCliente::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    // Only the documents of the chosen kind are kept: anything but J loses its CNPJ, and J loses
    // CPF and RG, so changing the kind and saving erases the old numbers.
    if (field("TIPOPESSOA").AsString() != "J")
        field("CGC").Clear();
    else {
        field("CPF").Clear();
        field("RG").Clear();
    }
    // What leaving the boxes does, for a save made from inside one of them.
    for (DbFoneEdit* fone : findChildren<DbFoneEdit*>())
        fone->applyLandlineRule();
    // These boxes sit on different tabs, so the first one that refuses its value is brought into
    // view before the save is cancelled.
    for (DbCheckedEdit* box : {edCPF, edCGC, edEmail, edCPFConjuge})
        if (!box->acceptsPostedValue()) {
            focusOnPage(box);
            db::Abort();
        }
    bool anyKind = false;
    for (const Tipo& t : Tipos())
        if (field(t.campo).AsString() != "N") anyKind = true; // an empty flag of an older row counts
    if (!anyKind) {
        Mensagem(kSemTipo, MessageKind::Alerta);
        db::Abort();
    }
    generateKey();
}

// The record is read again only if the save ended edit mode. If it is still being edited,
// reopening the query would throw away what the user typed.
void TFCadCliente::acSalvarExecute() {
    TFCadModelo::acSalvarExecute();
    commitRetaining();
    // The record again, with the joined user name as it stands now.
    if (!isEditing() && !keyText().isEmpty()) reopenOn(keyField().Value());
}

// Selects the tab that contains the box first, since a box on a hidden tab could not be seen or
// typed in.
void TFCadCliente::focusOnPage(QWidget* box) {
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(box)) PageControl1->setCurrentIndex(i);
    box->setFocus();
}

// Closes and opens the query on the given key, so any change not yet posted is lost; callers post
// or save first.
void TFCadCliente::reopenOn(const QVariant& key) {
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}

// Warns that another contact has exactly this name, without preventing the save. It does nothing
// while a record is only being viewed.
void TFCadCliente::checkDuplicateName() {
    if (!isEditing()) return;
    const QString nome = edNome->text();
    // The search has its own transaction, so committing it leaves the one behind qryTabela alone.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("Select CODIGO from TBL_CLIENTE where nome = :pnome AND\r       CODIGO <> :pcod");
    q.ParamByName("pnome").setAsString(nome);
    const QVariant code = keyField().Value();
    // Leaves the contact itself out of the search. A new one has no code yet, so 0 is used:
    // editing contact 15 looks for codes other than 15.
    q.ParamByName("pcod").setValue(isEmptyKey(code) ? QVariant(0) : code);
    q.Open();
    const bool found = !q.IsEmpty();
    q.Close();
    t.Commit();
    // Told once for each name typed, so the warning never holds the user in the box.
    if (!found || nome == warnedName_) return;
    warnedName_ = nome;
    Mensagem("Contato já cadastrado!", MessageKind::Alerta);
    edNome->setFocus();
}

bool TFCadCliente::FormKeyPress(QKeyEvent* e) {
    // Typed letters keep their case here; the refused characters are still refused by the base.
    if (isTypedCharacter(e)) {
        bool refused = false;
        for (QChar c : e->text())
            refused = refused || isRefusedCharacter(c);
        // Answers for ordinary characters without calling the base, with the opposite of what
        // beginEditOnTyping returns; one refused character is enough to send the key to the base
        // instead.
        if (!refused) return !beginEditOnTyping(e);
    }
    return TFCadModelo::FormKeyPress(e);
}

bool TFCadCliente::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edNome && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a context menu or switching to another window also takes the focus away, but the
        // user has not finished with the name then.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            runGuarded([this] { checkDuplicateName(); });
    } else if (watched == edFantasia && event->type() == QEvent::FocusIn) {
        // For a person, entering the trade name replaces it with the name, even if it already held
        // something.
        runGuarded([this] {
            if (isEditing() && field("TIPOPESSOA").AsString() == "F")
                field("NOME_FANTASIA").setValue(field("NOME").Value());
        });
    } else if ((watched == edCep || watched == edCepCob) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const bool cobranca = watched == edCepCob;
            runGuarded([this, cobranca] { Busca_Cep(cobranca); });
            // Enter has done its job here and must not travel on to the box or the base.
            return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}

// ---- addresses ----

void TFCadCliente::Busca_Cep(bool cobranca) {
    ui::DbMaskEdit* cep = cobranca ? edCepCob : edCep;
    // Takes only what the user typed, without the mask's own characters, so a box showing just the
    // mask counts as empty.
    const QString digits = cep->typedCharacters(cep->displayText());
    if (digits.isEmpty()) {
        Mensagem("Digite o CEP!", MessageKind::Informacao);
        cep->setFocus();
        return;
    }
    db::Query& q = Modulo->qryCep;
    // The query belongs to Modulo and is shared, so it is closed before it gets a new parameter,
    // and closed again on both ways out.
    q.Close();
    q.ParamByName("cep").setAsString(digits);
    q.Open();
    if (q.IsEmpty()) {
        q.Close();
        Mensagem("CEP não localizado!", MessageKind::Informacao);
        cep->setFocus();
        return;
    }
    const QString s = cobranca ? "_COB" : "";
    // The address boxes type in upper case; the postal-code database has mixed case.
    const QString endereco = q.FieldByName("NOME_LOGRADOURO").AsString().toUpper();
    const QString bairro = q.FieldByName("NOME_BAIRRO").AsString().toUpper();
    const QString cidade = q.FieldByName("NOME_LOCALIDADE").AsString().toUpper();
    const QString uf = q.FieldByName("UF_LOCALIDADE").AsString().toUpper();
    // The results were copied into strings above, because they cannot be read from a closed query.
    q.Close();
    // Edit mode starts only once an address is found, so a failed search leaves the record
    // untouched.
    startEditing();
    // The typed postal code goes with the address it found.
    field("CEP" + s).setValue(cep->text());
    field("ENDERECO" + s).setValue(endereco);
    field("BAIRRO" + s).setValue(bairro);
    field("CIDADE" + s).setValue(cidade);
    field("ESTADO" + s).setValue(uf);
    field("PAIS" + s).setValue("BRASIL");
    if (cobranca)
        edCepCob->setFocus();
    else
        edEndereco->setFocus();
}

// Copies postal code, street and district of the main address to the NF-e tab and puts the city in
// the municipality lookup. Number, complement and country stay as they are.
void TFCadCliente::btCopiaEnderecoClick() {
    startEditing();
    // The destination holds the digits alone: "12345-678" is stored as "12345678".
    field("ENDDEST_CEP_E13").setValue(QString(field("CEP").AsString()).remove('-'));
    field("ENDDEST_LOGRADOURO_E06").setValue(field("ENDERECO").Value());
    field("ENDDEST_BAIRRO_E09").setValue(field("BAIRRO").Value());
    // The municipality is looked up when the user leaves its box.
    lkMunicipio->edLookup->setText(field("CIDADE").AsString());
}

// ---- other windows ----

bool TFCadCliente::buttonAllowed(const QString& rightKey) {
    // A true answer from Verifica_Permissao_Item means the button is barred for the group, hence
    // the negation.
    if (!Verifica_Permissao_Item(2, Cod_Grupo, rightKey)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

void TFCadCliente::openHistory(const QString& rightKey, const QString& className) {
    if (!buttonAllowed(rightKey)) return;
    // A contact that has no code yet is passed as 0.
    const QVariant code = keyText().isEmpty() ? QVariant(0) : keyField().Value();
    TForm* f =
        FormRegistry::create(className, this, [code](TForm* w) { w->setProperty("Cod_Cliente", code); });
    // create may give no window, and then nothing is opened.
    if (f) Abre_Form(f, 2);
}

void TFCadCliente::sbconfigcomissaovendClick() {
    if (!buttonAllowed("sbconfigcomissaovend")) return;
    // Pending changes are posted first and the record is put back in edit mode, because the
    // commission window works on this same query.
    if (isEditing()) qryTabela.Post();
    startEditing();
    const QVariant code = keyField().Value();
    TForm* f = FormRegistry::create("TFCadConfigComissaoVend", this, [this, code](TForm* w) {
        w->setProperty("Cod_Cliente", code);
        // Passes a pointer to the live query, not a copy, so changes made through it land in the
        // record on screen.
        w->setProperty("Qry_Cliente", QVariant::fromValue(&qryTabela));
    });
    if (f) Abre_Form(f, 2);
}

// Products are tied to the supplier's code, so an unsaved contact has to be saved before the
// window can open.
void TFCadCliente::sbProdutosClick() {
    startEditing();
    if (isEmptyKey(keyField().Value())) {
        if (Confirma("Será necessário salvar o Fornecedor Deseja fazer agora?") != Answer::Sim) return;
        acSalvarExecute();
        // Still editing or still without a key means the save did not go through, so the window is
        // not opened.
        if (isEditing() || isEmptyKey(keyField().Value())) return;
        startEditing();
    }
    // Held as a copy because the query is closed and reopened on this code at the end.
    const QVariant code = keyField().Value();
    EditorRequest request;
    request.key = code;
    request.showNavigation = false;
    request.navigateOwnRecord = true;
    request.prepare = [code](TForm* w) {
        w->setProperty("Cod_Vinculo", code);
        w->setProperty("Modo_Fornecedor", true);
        w->setProperty("Modo_Produto", false);
    };
    request.open(QStringLiteral("TFCadFornProd"), this);
    // After the window returns, the record is posted if it is still being edited, and only then
    // read again, since reopening would drop unposted changes.
    if (isEditing()) qryTabela.Post();
    commitRetaining();
    reopenOn(code);
}
