#include "DbEdit.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "NFeRequestCheck.h"
#include "OSFixture.h"
#include "Transaction.h"
#include "UserAction.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The expected texts are spelled out here instead of being taken from the checks, so a changed
// message makes a test fail.
const QString kSemMovimento = "Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da O.S.!!!";
const QString kSemLinhas =
    "Nenhum produto da venda inserido  - Deve ter ao menos um produto inserido na venda!!!";
// This prefix stops after the opening "<": each case appends the field name, the closing ">" and
// the rest of the sentence.
const QString kCliente = "Dados do cliente Incompletos para emissão da NFe (campo <";
// The product code goes between this text and kIncompleto, so code 7 gives "Dados do Produto de
// Cod.Prod.: 7 - Incompletos para emissão da NFe (campo <".
const QString kProduto = "Dados do Produto de Cod.Prod.: ";
const QString kIncompleto = " - Incompletos para emissão da NFe (campo <";

// Stands in for the NF-e editor: records what it was handed; "saving" posts a note of origin "O" and
// writes its key into the order, as the fiscal side does.
class TFCadNfe_saidaTeste : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(bool Importa_Origem MEMBER Importa_Origem)
    Q_PROPERTY(QString Origem MEMBER Origem)
    Q_PROPERTY(QString Reaproveita_Numero MEMBER Reaproveita_Numero)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
public:
    // Builds just the parts of the editor that the order screen is expected to hide: the button
    // panel and the ISSQN tab. Both carry object names so they can be found without knowing this
    // class. The tab order matters too, since the tests address "Dados" as index 0 and ISSQN as
    // index 1.
    TFCadNfe_saidaTeste() {
        auto* l = new QVBoxLayout(this);
        PanelBtn1 = new QWidget(this);
        PanelBtn1->setObjectName("PanelBtn1");
        l->addWidget(PanelBtn1);
        abas = new QTabWidget(this);
        l->addWidget(abas);
        abas->addTab(new QWidget, "Dados");
        auto* issqn = new QWidget;
        issqn->setObjectName("TabSheet2");
        abas->addTab(issqn, "Gr. de Vl. Totais ref. ao ISSQN");
    }
    // Must run after the caller has filled Ch_Origem, which is both the note's origin key and the
    // order to update. The note is stored with status 'N', the one the order's panel later shows
    // as awaiting validation.
    void salva(int nota) {
        // the note and its document's link, as the real editor's action writes them
        const UserAction acao(this, {{0, db::WriteKind::Insert}, {0, db::WriteKind::Modify}});
        // One transaction covers both statements, so an order never points to a note that was not
        // stored.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, STATUS_NFE_CURTO, STATUS_NFE) VALUES (:N, "
                 "'O', :O, "
                 "'N', 'NFE AGUARDANDO VALIDACAO')");
        q.ParamByName("N").setAsInteger(nota);
        q.ParamByName("O").setAsInteger(Ch_Origem);
        q.ExecSQL();
        q.setSQL("UPDATE TBL_OS SET CHNF_2 = :N WHERE CODIGO = :O");
        q.ParamByName("N").setAsInteger(nota);
        q.ParamByName("O").setAsInteger(Ch_Origem);
        q.ExecSQL();
        t.Commit();
    }
    // The MEMBER properties expose these fields by name, so code that holds only a TForm can fill
    // them through setProperty. The defaults differ from what a request for a new note sets:
    // Ch_Origem stays -1, for instance, until an order hands over its code.
    bool Inclusao = false;
    QVariant Cod_Registro;
    bool Importa_Origem = false;
    QString Origem, Reaproveita_Numero;
    int Ch_Origem = -1;
    QWidget* PanelBtn1;
    QTabWidget* abas;
};

// A natural person who passes every customer check. The CNPJ, third in the list, is left empty, so
// a case only has to change the person type to "J" to make it missing. The values are positional
// and must follow the field order of NFeCliente.
NFeCliente clienteCompleto() {
    return {"F", "123.456.789-09", "", "MARIA SOUZA", "MARIA", "S", "RUA A", "10", "CENTRO", "3550308"};
}

// A product that passes for consumer types "S" and "N", because both ICMS groups are filled. With
// CST 01 and no IPI, the rates in reais and the IPI group can stay at their defaults; cases that
// switch to CST 03 or to IPI make those fields matter.
NFeProduto produtoCompleto() {
    NFeProduto p;
    p.codigo = "7";
    p.nome = "FILTRO";
    p.sigla = "UN";
    p.ncm = "3";
    p.grupoPisCofins = "1";
    p.cstPis = "01";
    p.cstCofins = "01";
    p.sujeitoIpi = "N";
    p.icmsConsumidorFinal = "2";
    p.icmsSubstituicao = "5";
    return p;
}

// Order 1 of customer 1 with a part line of product 1, a movement and every fiscal row its checks read;
// the NF-e editor stands in under its class name.
class NFeRequestTest : public OSTest {
protected:
    // The rows form a chain that has to stay consistent: customer to municipality to state, and
    // product to NCM to the ICMS row of that state. Breaking one link is how the later cases
    // provoke a message.
    void SetUp() override {
        OSTest::SetUp();
        exec("UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', TIPO_CONSUMIDORFINAL = 'S', "
             "ENDDEST_LOGRADOURO_E06 = "
             "'RUA A', ENDDEST_NUMERO_E07 = '10', ENDDEST_BAIRRO_E09 = 'CENTRO', ENDDEST_CODMUNICIPIO_E10 = "
             "'9990001' WHERE CODIGO = 1");
        // SIGLA_UF 'SP' has to equal ESTADO in the NCM row inserted further down; that match is
        // what gives the product its ICMS group.
        exec("INSERT INTO TBL_NF_MUNICIPIO_IBGE (MUNICIPIO, MUNICIPIO_NOME, UF, NOME_UF, SIGLA_UF) VALUES "
             "('9990001', 'TESTE', '35', 'SAO PAULO', 'SP')");
        exec(
            "INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (900, '87089990', 'PARTES')");
        // CST 03, here for PIS and next for COFINS, makes the rates in reais mandatory. That is
        // why product 1 gets 0.30 and 1.5 below, and why setting the PIS rate to 0 is enough to
        // fail a case.
        exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9001, '03', "
             "'ALIQ. "
             "POR UNIDADE', 'PIS')");
        exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9002, '03', "
             "'ALIQ. "
             "POR UNIDADE', 'COFINS')");
        exec("INSERT INTO TBL_NF_GRUPOTRIB_PISCOFINS (CODIGO, DESCRICAO, CH_CST_PIS_SAIDA, "
             "CH_CST_PIS_ENTRADA, "
             "CH_CST_COFINS_SAIDA, CH_CST_COFINS_ENTRADA) VALUES (900, 'POR UNIDADE', 9001, 9001, 9002, "
             "9002)");
        // The foreign keys are taken from rows already in the database through MIN, so no fixed
        // codes are assumed. An aggregate without GROUP BY returns a single row, so the cross join
        // of the two tables still inserts one group.
        exec("INSERT INTO TBL_NF_GRUPOTRIB_ICMS (CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, "
             "CH_CFOP_S_DEST_I08, CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, "
             "CH_CFOP_E_FEST_I08, "
             "CH_CFOP_E_EXT_I08, CH_CST_N12, CH_CST_FE_N12, CH_CST_EX_N12) SELECT 900, 'CONSUMIDOR', 'E', "
             "MIN(O.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), "
             "MIN(N.CODIGO), 9001, 9001, 9001 FROM TBL_NF_ORIGEM_MERCADORIA O, TBL_NATUREZA_OP N");
        // Only 'SP' gets a final-consumer group, so moving the municipality to another state
        // leaves the product without one.
        exec("INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO, CH_GRUPOTRIBICMS_CONSFINAL) "
             "VALUES "
             "(900, 'SP', 900)");
        exec("UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 900, CH_GRUPO_TRIB_PISCOFINS = 900, "
             "ALIQUOTA_PIS_REAIS "
             "= 0.30, ALIQUOTA_COFINS_REAIS = 1.5, SUJEITO_IPI = 'N' WHERE CODIGO = 1");
        // A unit whose SIGLA is a single blank; the "product without unit" case points product 1
        // at it to show that a blank counts as missing.
        exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA) VALUES (90, 'SEM SIGLA', ' ')");
        // The movement code lets order 1 get past the financial movement check; order 2 in a later
        // test is created without one.
        order(1, "CHCOD_MOVIMENTO = 50");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 20)");
        FormRegistry::add("TFCadNfe_saida", 9006,
                          [] { return static_cast<TForm*>(new TFCadNfe_saidaTeste); });
        // a new note is a row of the NF-e editor: the group may insert there
        setRights(9006, "X", "X", "X", "X");
    }
    // Stops before clicking if the button is disabled, since a click on a disabled button would do
    // nothing and leave queued prompts unanswered. The assertion leaves only this helper; the
    // calling test goes on.
    static void click(TFCadOS* f) {
        ASSERT_TRUE(f->sbNF->isEnabled());
        QTest::mouseClick(f->sbNF, Qt::LeftButton);
    }
};

} // namespace

// Each case spoils a complete customer and expects the message of the first check that fails.
// Blanks do not count as content: a CPF of two spaces is empty, and "M " is a one-letter name,
// below the minimum of 2.
TEST(NFeRequestCheckRules, CustomerChecksInOrder) {
    const struct {
        const char* caso;
        std::function<void(NFeCliente&)> muda;
        QString mensagem;
    } casos[] = {
        {"complete", [](NFeCliente&) {}, QString()},
        {"person without CPF", [](NFeCliente& c) { c.cpf = "  "; },
         kCliente + "CPF> não pode ser vazio para cliente do tipo pessoa física)!!!"},
        {"company without CGC",
         [](NFeCliente& c) {
             // The CNPJ is already empty in the complete customer, so changing the type is what
             // triggers this message.
             c.tipoPessoa = "J";
             c.cpf.clear();
         },
         kCliente + "CNPJ> não pode ser vazio para cliente do tipo pessoa jurídica)!!!"},
        {"company with a one-letter trade name",
         [](NFeCliente& c) {
             c.tipoPessoa = "J";
             // The CNPJ must be filled here, otherwise its check would answer before the trade
             // name is reached.
             c.cgc = "12.345.678/0001-90";
             c.nomeFantasia = "M";
         },
         kCliente + "Nome Fantasia> não pode ser vazio ou menor que 2 caracteres)!!!"},
        {"one-letter name", [](NFeCliente& c) { c.nome = "M "; },
         kCliente + "Nome> não pode ser vazio ou menor que 2 caracteres)!!!"},
        {"no consumer type", [](NFeCliente& c) { c.tipoConsumidorFinal.clear(); },
         kCliente + "Tipo Consumidor> não pode ser vazio)!!!"},
        {"short street", [](NFeCliente& c) { c.logradouro = "R"; },
         kCliente + "End. Logradouro> do End. Destino não pode ser vazio ou menor que 2 caracteres)!!!"},
        {"no number", [](NFeCliente& c) { c.numero.clear(); },
         kCliente + "Número> do End. Destino não pode ser vazio)!!!"},
        {"no district", [](NFeCliente& c) { c.bairro.clear(); },
         kCliente + "Bairro> do End. Destino não pode ser vazio)!!!"},
        {"no municipality", [](NFeCliente& c) { c.codMunicipio.clear(); },
         kCliente + "Município> do End. Destino não pode ser vazio)!!!"},
        {"no name and no municipality: the first check",
         [](NFeCliente& c) {
             // Two fields are missing, but only the name is reported: the checks stop at the first
             // failure instead of collecting them.
             c.nome.clear();
             c.codMunicipio.clear();
         },
         kCliente + "Nome> não pode ser vazio ou menor que 2 caracteres)!!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh copy per case keeps one case's changes from reaching the next.
        NFeCliente cliente = clienteCompleto();
        c.muda(cliente);
        EXPECT_EQ(NFeRequestCheck::cliente(cliente), c.mensagem);
    }
}

// The same scheme for products, with the consumer type as an extra input because it decides which
// ICMS group is required: "S" the final consumer's, "N" the distributor's.
TEST(NFeRequestCheckRules, ProductChecksInOrder) {
    const QString p = kProduto + "7" + kIncompleto;
    // Both ICMS messages share this text up to the state; the ending then tells which consumer
    // type lacks its group.
    const QString icms =
        p + "Descrição NCM/SH> nos itens dos Tipos de Grupo Tributário ICMS do NCM/SH não possui "
            "nenhum grupo selecionado para o estado de destino RJ";
    const struct {
        const char* caso;
        QString consumidor;
        std::function<void(NFeProduto&)> muda;
        QString mensagem;
    } casos[] = {
        {"complete", "S", [](NFeProduto&) {}, QString()},
        {"no name", "S", [](NFeProduto& x) { x.nome.clear(); },
         p + "Nome> do Produto não pode ser vazio)!!!"},
        {"no unit", "S", [](NFeProduto& x) { x.sigla.clear(); },
         p + "Desc.Unid.> do Produto não pode ser vazio, a sigla deve estar informada)!!!"},
        {"no NCM", "S", [](NFeProduto& x) { x.ncm.clear(); },
         p + "Descrição NCM/SH> do Produto não pode ser vazio)!!!"},
        {"final consumer without an ICMS row", "S", [](NFeProduto& x) { x.icmsConsumidorFinal.clear(); },
         icms + " do consumidor final)!!!"},
        {"distributor without its group", "N", [](NFeProduto& x) { x.icmsSubstituicao.clear(); },
         icms + " do distribuidor)!!!"},
        {"another consumer type skips the ICMS check", "X",
         [](NFeProduto& x) {
             // Both groups are emptied to show that neither is looked at for a type other than "S"
             // or "N".
             x.icmsConsumidorFinal.clear();
             x.icmsSubstituicao.clear();
         },
         QString()},
        {"no PIS/COFINS group", "S", [](NFeProduto& x) { x.grupoPisCofins.clear(); },
         p + "Grupo Tributário PIS / COFINS> do Produto não pode ser vazio)!!!"},
        {"PIS 03 with 0,30", "S",
         [](NFeProduto& x) {
             // CST 03 demands a rate above its default: 0.30 passes here, while the next case
             // keeps the default and is refused.
             x.cstPis = "03";
             x.aliquotaPis = *db::Money::fromStoredText("0.30");
         },
         QString()},
        {"PIS 03 with 0", "S", [](NFeProduto& x) { x.cstPis = "03"; },
         p + "Alíquota do PIS (em reais)> do Produto não pode ser vazio para o CST do PIS igual a 03)!!!"},
        {"COFINS 03 with 0", "S", [](NFeProduto& x) { x.cstCofins = "03"; },
         p + "Alíquota do COFINS (em reais)> do Produto não pode ser vazio para o CST do COFINS igual a "
             "03)!!!"},
        {"IPI without its group", "S", [](NFeProduto& x) { x.sujeitoIpi = "S"; },
         p + "Grupo Tributário IPI> do Produto não pode ser vazio)!!!"},
        {"IPI per unit without its rate", "S",
         [](NFeProduto& x) {
             // IPI is checked in steps: being subject to it requires a group, and calculation per
             // unit also requires a rate in reais. The rate is left unset here, so the last step
             // fails.
             x.sujeitoIpi = "S";
             x.grupoIpi = "4";
             x.calculoIpiPorUnidade = "S";
         },
         p + "Aliquota IPI (em reais)> do Produto não pode ser vazio)!!!"},
        {"IPI by percentage", "S",
         [](NFeProduto& x) {
             // Without the per-unit flag no rate in reais is asked for, so the group alone is
             // enough.
             x.sujeitoIpi = "S";
             x.grupoIpi = "4";
         },
         QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NFeProduto produto = produtoCompleto();
        c.muda(produto);
        EXPECT_EQ(NFeRequestCheck::produto(produto, c.consumidor, "RJ"), c.mensagem);
    }
}

// Pins the caption and colour for each short status code; the colour strings end up in the panel's
// style sheet, as the click test below shows.
TEST(NFeRequestCheckRules, StatusCaptionsAndColours) {
    const struct {
        const char* codigo;
        const char* caption;
        const char* cor;
    } casos[] = {{"N", "NF-e Aguardando Validação", "red"},
                 {"G", "NF-e Aguardando Envio", "palette(highlight)"},
                 {"A", "NF-e Aguardando Autorização p/Uso", "olive"},
                 {"E", "NF-e com uso Autorizado", "green"},
                 {"C", "NF-e Cancelada", "black"}};
    for (const auto& c : casos) {
        const auto s = GeraNFeOrigem::status(c.codigo);
        // The result is empty for an unknown code, so it has to be tested before it is
        // dereferenced.
        ASSERT_TRUE(s) << c.codigo;
        EXPECT_EQ(s->caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(s->cor, QString(c.cor));
    }
    EXPECT_FALSE(GeraNFeOrigem::status("X"));
    EXPECT_FALSE(GeraNFeOrigem::status(""));
}

// Runs the checks against database rows instead of structs, through the button. Each case changes
// one row, expects one message and then restores the row.
TEST_F(NFeRequestTest, ChecksReadTheRegistriesAndStopAtTheFirstMissingData) {
    const struct {
        const char* caso;
        const char* sql;
        QString mensagem;
    } casos[] = {
        {"company without CGC", "UPDATE TBL_CLIENTE SET TIPOPESSOA = 'J' WHERE CODIGO = 1",
         kCliente + "CNPJ> não pode ser vazio para cliente do tipo pessoa jurídica)!!!"},
        {"product without unit", "UPDATE TBL_PRODUTO SET CHUNIDADE = 90 WHERE CODIGO = 1",
         kProduto + "1" + kIncompleto +
             "Desc.Unid.> do Produto não pode ser vazio, a sigla deve estar informada)!!!"},
        {"final consumer in a state without an ICMS row",
         "UPDATE TBL_NF_MUNICIPIO_IBGE SET SIGLA_UF = 'MG' WHERE MUNICIPIO = '9990001'",
         kProduto + "1" + kIncompleto +
             "Descrição NCM/SH> nos itens dos Tipos de Grupo Tributário ICMS do NCM/SH não possui nenhum "
             "grupo "
             "selecionado para o estado de destino MG do consumidor final)!!!"},
        {"PIS 03 with 0", "UPDATE TBL_PRODUTO SET ALIQUOTA_PIS_REAIS = 0 WHERE CODIGO = 1",
         kProduto + "1" + kIncompleto +
             "Alíquota do PIS (em reais)> do Produto não pode ser vazio para o CST do PIS igual a 03)!!!"},
        {"services only", "DELETE FROM TBL_PECA", kSemLinhas},
    };
    // "services only" has to stay the last case: the part line it deletes is not put back at the
    // end of the loop.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db::Transaction t(&Modulo->Conect);
        // The check must pass on the unchanged rows first, which proves that the message comes
        // from this case's change and that the previous case was fully undone. The query supplies
        // the product codes of the document bound to :DOC.
        EXPECT_EQ(NFeRequestCheck::verifica(t, 1, "select CHPRODUTO from TBL_PECA where CHOS = :DOC", 1,
                                            kSemLinhas),
                  QString())
            << "before the change";
        // Ends the check's transaction before the row is changed and the form opened.
        t.Commit();
        exec(c.sql);
        TFCadOS* f = open(false, 1);
        prompter.expect(c.mensagem);
        click(f);
        delete f;
        // put back for the next case
        exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'F' WHERE CODIGO = 1");
        exec("UPDATE TBL_PRODUTO SET CHUNIDADE = 1, ALIQUOTA_PIS_REAIS = 0.30 WHERE CODIGO = 1");
        exec("UPDATE TBL_NF_MUNICIPIO_IBGE SET SIGLA_UF = 'SP'");
    }
}

// Order 2 has a part line but no movement, which fixes the sequence of refusals: the missing
// movement is reported first, and once the right is withdrawn the same click reports that instead.
// So the right is tested before the movement.
TEST_F(NFeRequestTest, RightsAndTheMovementComeFirst) {
    order(2);
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 1, 20)");
    TFCadOS* f = open(false, 2);
    EXPECT_EQ(f->sbNF->text(), QString("Gera NFe."));
    EXPECT_EQ(f->pnNFe->text(), QString("NFe não gerada"));
    prompter.expect(kSemMovimento);
    click(f);
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbNF', 'F', 6)");
    prompter.expect(Msg_Nao_Autorizado);
    click(f);
    delete f;
    // disabled while the NF-e editor is not in the program
    FormRegistry::restore(saved);
    // Only the order form is registered again, as open() needs it; the editor stays absent. Order
    // 1 is used because it has a movement and complete data, leaving the missing editor as the
    // reason for the disabled button.
    FormRegistry::add<TFCadOS>();
    f = open(false, 1);
    EXPECT_FALSE(f->sbNF->isEnabled());
}

// Refused by the NF-e editor's insert right, the clerk on the order is told which screen to look for in the
// rights window: its name there, another group's name when his own row has none, else its number.
TEST_F(NFeRequestTest, TheNFeEditorsRefusalNamesItsScreen) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (2, 'OFICINA', 'F')");
    const struct {
        const char* caso;
        const char* nomeProprio; // group 1's row; null: none
        const char* nomeOutro;   // group 2's row; null: no row
        QString tela;
    } casos[] = {
        {"own row named", "Cadastro de NFe", "OUTRO NOME", "Cadastro de NFe"},
        {"only another group's row named", nullptr, "Cadastro de NFe", "Cadastro de NFe"},
        {"no name anywhere", nullptr, nullptr, "9006"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The empty second flag takes away the insert right. The last case also relies on this
        // call leaving group 1's row without a name, whatever an earlier case wrote there.
        setRights(9006, "X", "", "X", "X");
        if (c.nomeProprio)
            exec(QString("UPDATE TBL_PERMISSAO SET NOME_TELA = '%1' WHERE NUM_TELA = 9006")
                     .arg(c.nomeProprio));
        // Group 2's row is replaced after the UPDATE, which has no group filter. Inserted earlier,
        // 'OUTRO NOME' would be overwritten and the first case could no longer tell which row
        // supplied the name.
        exec("DELETE FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 2");
        if (c.nomeOutro)
            exec(QString(
                     "INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, NOME_TELA, INCLUI) VALUES (2, 9006, "
                     "'%1', 'X')")
                     .arg(c.nomeOutro));
        TFCadOS* f = open(false, 1);
        // No step is scripted, because the refusal has to come before the editor opens.
        ModalScript nenhuma;
        prompter.expect("Usuário sem acesso de \"Inclusão\" na tela \"" + c.tela + "\"!");
        click(f);
        EXPECT_EQ(prompter.pending(), 0);
        delete f;
        // The refusal must leave no trace: the order's note key is still empty and no note exists.
        EXPECT_EQ(rows("select CHNF_2 from TBL_OS where CODIGO = 1"), QStringList{""});
        EXPECT_EQ(rows("select count(*) from TBL_NFE"), QStringList{"0"});
    }
}

// KM is changed in the database behind the open form. The form must still show it empty after
// "Não", which proves that the order was not read again.
TEST_F(NFeRequestTest, NaoOpensNothingAndRefreshesNothing) {
    TFCadOS* f = open(false, 1);
    exec("UPDATE TBL_OS SET KM = '999' WHERE CODIGO = 1");
    prompter.expect(GeraNFeOrigem::kQuestao, "Não");
    click(f);
    EXPECT_EQ(column(f, "KM").toString(), QString());
    EXPECT_EQ(f->sbNF->text(), QString("Gera NFe."));
}

TEST_F(NFeRequestTest, ANewNoteIsRequestedThenOpenedAndLocksTheOrder) {
    // These values on the order are what turns Reaproveita_Numero into "S"; the test that leaves
    // them out expects "N".
    exec("UPDATE TBL_OS SET NFEDEL_CODIGO = 33, NFEDEL_NNF_B08 = 120 WHERE CODIGO = 1");
    TFCadOS* f = open(false, 1);
    // a pending change is saved first
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    // Typed but not saved, so the value can only reach the database if the button saves the order
    // before making the request.
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "500");
    ModalScript modal;
    // The step runs inside the click, while the editor is open as a modal dialog, so it must be in
    // place beforehand and has to close the dialog or the click would not return.
    modal.then([&](QDialog* w) {
        auto* n = qobject_cast<TFCadNfe_saidaTeste*>(w);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->Inclusao);
        EXPECT_TRUE(n->Importa_Origem);
        EXPECT_EQ(n->Origem, QString("O"));
        EXPECT_EQ(n->Reaproveita_Numero, QString("S"));
        EXPECT_EQ(n->Ch_Origem, 1);
        EXPECT_TRUE(n->PanelBtn1->isHidden());
        EXPECT_FALSE(n->abas->isTabVisible(1));
        EXPECT_TRUE(n->abas->isTabVisible(0));
        // Writes the note and the order's link directly to the database, so the form can learn of
        // note 41 only by reading the order again after the editor closes.
        n->salva(41);
        QTest::keyClick(n, Qt::Key_Escape);
    });
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    click(f);
    // Both values are needed: 500 shows that the pending edit was stored, and 41 that saving it
    // did not overwrite the link written by the editor.
    EXPECT_EQ(rows("select KM, CHNF_2 from TBL_OS where CODIGO = 1"), QStringList{"500|41"});
    EXPECT_EQ(column(f, "CHNF_2").toInt(), 41);
    EXPECT_EQ(f->sbNF->text(), QString("NFe Cód.:41"));
    EXPECT_EQ(f->pnNFe->text(), QString("NF-e Aguardando Validação"));
    EXPECT_TRUE(f->pnNFe->styleSheet().contains("background: red"));
    EXPECT_TRUE(f->pnNFe->isEnabled());

    // the note is opened on the next click, after the checks
    ModalScript again;
    // With CHNF_2 at 41 the same button takes the other path: no question is queued, Inclusao is
    // false and the existing note's code is passed in Cod_Registro.
    again.then([&](QDialog* w) {
        auto* n = qobject_cast<TFCadNfe_saidaTeste*>(w);
        ASSERT_NE(n, nullptr);
        EXPECT_FALSE(n->Inclusao);
        EXPECT_EQ(n->Cod_Registro.toInt(), 41);
        EXPECT_EQ(n->Ch_Origem, 1);
        EXPECT_FALSE(n->abas->isTabVisible(1));
        QTest::keyClick(n, Qt::Key_Escape);
    });
    click(f);

    // the order is locked: "Salvar", "Excluir Parcelas" and "Insere Kit"
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edKM->setFocus();
    // The edit itself is accepted; the lock takes effect on saving, where the message is expected.
    QTest::keyClicks(f->edKM, "1");
    prompter.expect("Edição não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    save(f);
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::mouseClick(f->sbApagaParc, Qt::LeftButton);
    delete f;

    // the panel follows the note's state when the order is shown
    exec("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'E' WHERE CODIGO = 41");
    // The status was changed by SQL with no form open, so the new caption and colour must come
    // from the note's row as the order loads.
    f = open(false, 1);
    EXPECT_EQ(f->pnNFe->text(), QString("NF-e com uso Autorizado"));
    EXPECT_TRUE(f->pnNFe->styleSheet().contains("background: green"));
}

TEST_F(NFeRequestTest, ClosingTheNFeEditorWithoutANoteSaysSo) {
    TFCadOS* f = open(false, 1);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* n = qobject_cast<TFCadNfe_saidaTeste*>(w);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Reaproveita_Numero, QString("N"));
        QTest::keyClick(n, Qt::Key_Escape);
    });
    // Two prompts are queued in the order they appear: the question before the editor opens, then
    // the notice once it has closed without a note.
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    prompter.expect(GeraNFeOrigem::kNaoCriada);
    click(f);
    EXPECT_EQ(f->sbNF->text(), QString("Gera NFe."));
    EXPECT_EQ(f->pnNFe->text(), QString("NFe não gerada"));
    // The panel is enabled only while the order has a note; the earlier test finds it enabled
    // after note 41 is stored.
    EXPECT_FALSE(f->pnNFe->isEnabled());
    EXPECT_EQ(rows("select CHNF_2 from TBL_OS where CODIGO = 1"), QStringList{""});
}

#include "NFeRequestTest.moc"
