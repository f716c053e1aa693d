// Every print that writes a contact's name and address, rendered with the contact at the longest the
// contact window takes and with a real customer: no text is cut, none is drawn under 6 pt or across a ruled
// line, and the house number prints whole.
#include "BoletoImgU.h"
#include "BorderoImpressao.h"
#include "CadComissaoFuncU.h"
#include "CadComissaoVendU.h"
#include "CartaBoletoTextos.h"
#include "ContactBlock.h"
#include "CoreFixture.h"
#include "GlobaisRelatorioU.h"
#include "ImpAgendaU.h"
#include "ImpAniversarioU.h"
#include "ImpArcorreiosU.h"
#include "ImpBorderoContratanteItensU.h"
#include "ImpBorderoContratanteU.h"
#include "ImpBorderoInternoU.h"
#include "ImpCartaBoletoU.h"
#include "ImpChecagemDadosU.h"
#include "ImpChequeU.h"
#include "ImpComissaoFuncU.h"
#include "ImpComissaoVendU.h"
#include "ImpDuplicataU.h"
#include "ImpEtiquetaContatoU.h"
#include "ImpFichaExecucaoU.h"
#include "ImpFluxodeCaixaU.h"
#include "ImpListagemContatoU.h"
#include "ImpMovimFinancU.h"
#include "ImpNotapromissoriaU.h"
#include "ImpOSCPSU.h"
#include "ImpOSCPS_DupU.h"
#include "ImpOSSPSU.h"
#include "ImpOrcamentoU.h"
#include "ImpReciboU.h"
#include "ImpVendaConsolid2viasU.h"
#include "ImpVendaConsolidU.h"
#include "LayoutUnits.h"
#include "PageRenderer.h"
#include "RealWorkshop.h"
#include "RegistraBoletosU.h"
#include "RelFluxodeCaixaU.h"
#include "ReportLayoutCheck.h"
#include "ReportPages.h"
#include "WindowInput.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// A contact as the prints meet it.
struct Contato {
    const char* nome; // of the case
    QString razao, endereco, bairro, cidade, uf, cep;
};

// Words up to exactly `size` characters, the last one cut to fit.
QString ate(const QString& palavras, int size) {
    // Copies of the phrase are joined by a space until the text is long enough, then cut: a phrase
    // of 40 characters grows 40, 81, 122 and is cut to 100. The phrase must not be empty, or the
    // loop would never end.
    QString s;
    while (s.size() < size)
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + palavras;
    return s.left(size);
}

// Every field at the longest the contact window takes: name 100, address 100 ending with its number,
// district 72, city 50.
Contato noLimite() {
    // The number takes the last 6 of the 100 characters, so a print that cuts the end of the
    // address loses it first. The street gets the other 94; the cut there falls inside a word, so
    // trimming removes nothing and the total stays 100.
    const QString numero = QStringLiteral(", 1578");
    return {"no_limite",
            ate("COMERCIO DE PECAS E SERVICOS AUTOMOTIVOS", 100),
            ate("AVENIDA DOUTOR ANTONIO CARLOS DE OLIVEIRA", 100 - numero.size()).trimmed() + numero,
            ate("JARDIM DAS PALMEIRAS", 72),
            ate("SAO JOSE DOS CAMPOS", 50),
            QStringLiteral("SP"),
            QStringLiteral("12345-678")};
}

// The customer the prints were seen with.
Contato real() {
    return {"cliente_real",
            QStringLiteral("AUTO CENTER E COMERCIO DE PECAS AUTOMOTIVAS IRMAOS CAVALCANTI LTDA"),
            workshop::kRuaCliente,
            workshop::kBairroCliente,
            workshop::kCidadeCliente,
            workshop::kUfCliente,
            workshop::kCepCliente};
}

// CODIGO of the contact's row in TBL_CLIENTE. The inserts below use it in several roles at once:
// customer, mechanic, seller, issuer and guarantor.
constexpr int kContato = 7;

class ContactPrintTest;

// A print and how it is set up for contact kContato; the form it returns is generated and freed.
struct Caso {
    const char* nome;
    // Runs in the test body, once SetUp has written the company and the contact. It adds the rows
    // its print reads and returns the form with its keys set, not yet generated.
    std::function<TFImpModelo*(ContactPrintTest&)> monta;
};

// The first number of the parameter is an index into casos(), the second picks the contact: 0 for
// noLimite(), 1 for real(). The fixture also owns whatever a print reads from while it is
// generated, so those objects outlive the callback that made them.
class ContactPrintTest : public CoreTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    void SetUp() override {
        CoreTest::SetUp();
        workshop::writeCompany();
        const Contato c = std::get<1>(GetParam()) == 0 ? noLimite() : real();
        // Must be set before the insert below, because exec takes the texts of its parameters from
        // this member.
        contato = c;
        // One row marked as customer, employee and seller, so that sales, commissions and titles
        // can all point to it. The name also fills NOME_FANTASIA, which gives the prints that show
        // the trade name the same long text.
        exec(
            QString(
                "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE, "
                "TP_FUNCIONARIO, TP_VENDEDOR, CGC, INSCEST, FONE1, FONE2, EMAIL, CONTATO, DIA_NASC, "
                "MES_NASC, "
                "ANO_NASC, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP) VALUES (%1, :NOME, :NOME, 1, 'J', 'S', "
                "'S', "
                "'S', '11.222.333/0001-81', '123.456.789.110', '(41) 3333-4444', '(41) 99999-8888', "
                "'compras.oficina@cavalcantiautocenter.com.br', 'JOSE', 5, 6, 1970, :ENDERECO, :BAIRRO, "
                ":CIDADE, :UF, :CEP)")
                .arg(kContato));
        // Emptied for each test, so that a text left by an earlier print cannot change this one.
        Impressao_NP.clear();
    }
    // The order matters. Pending deletes run first, so a closed print is gone before the editor it
    // was built on; then the editor goes, then the query before its transaction, and the base
    // fixture last.
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The QPointer is null when no editor was opened or when it has already been destroyed,
        // and deleting null does nothing.
        delete editor.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        consulta.reset();
        leitura.reset();
        dialogoFluxo.reset();
        CoreTest::TearDown();
    }

    // Runs a statement with the contact's texts as parameters, on its own transaction.
    void exec(const QString& sql) {
        // The commit at the end lets the other transactions, those of the prints and editors, read
        // the row. Rows that refer to each other must therefore be written in order, the referred
        // one first.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        const std::pair<const char*, QString> textos[] = {
            {"NOME", contato.razao},    {"ENDERECO", contato.endereco},
            {"BAIRRO", contato.bairro}, {"CIDADE", contato.cidade},
            {"UF", contato.uf},         {"CEP", contato.cep}};
        // Only the parameters the statement names are set. The test is a plain text search, so a
        // name added to the table must not be the beginning of another parameter's name. A time
        // such as '10:00' in a statement matches none of them.
        for (const auto& [nome, valor] : textos)
            if (sql.contains(":" + QString::fromLatin1(nome))) q.ParamByName(nome).setAsString(valor);
        q.ExecSQL();
        t.Commit();
    }

    // A query of the contact's row on a transaction of the test, open while the print is generated.
    db::Query* contatos(const QString& colunas) {
        // Both are members because the print reads through the returned pointer after this call
        // has ended. It is meant for one call a test: a second one replaces the query behind the
        // first pointer.
        leitura = std::make_unique<db::Transaction>(&Modulo->Conect);
        consulta = std::make_unique<db::Query>(&Modulo->Conect, leitura.get());
        // The alias C lets a caller rename a column, as in C.NOME as CLIENTE, or mix constants
        // with the contact's own columns.
        consulta->setSQL(
            QString("select %1 from TBL_CLIENTE C where C.CODIGO = %2").arg(colunas).arg(kContato));
        consulta->Open();
        return consulta.get();
    }

    // The letter's data, built in memory without any row. The contact is issuer, client,
    // contracted party and representative at once, so each of these places gets the long name.
    carta_boleto::Dados dadosCarta() const {
        carta_boleto::Dados d;
        d.codigo = 1;
        d.numero = "1234-1";
        d.vencimento = QDate(2026, 12, 10);
        d.valor = db::Money::fromDouble(1234.56);
        d.numeroNf = "98765";
        d.dtVencimentoTitulo = d.vencimento;
        d.emitente = contato.razao;
        d.enderecoCob = contato.endereco;
        d.bairroCob = contato.bairro;
        d.cepCob = contato.cep;
        d.cidadeCob = contato.cidade;
        d.estadoCob = contato.uf;
        d.cliente = contato.razao;
        d.cgcCliente = "11.222.333/0001-81";
        d.contratada = contato.razao;
        d.cidadeContratada = contato.cidade;
        d.representante = contato.razao;
        return d;
    }

    // Writes sale 1 of the contact with one item, 2 at 25. The product and the sale come before
    // the item, which refers to both.
    void venda() {
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO DE OLEO', "
             "'F-1', 1)");
        exec(QString(
                 "INSERT INTO TBL_VENDA (CODIGO, TIPO, NUM_NF, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
                 "CHCONDPAG, CORTESIA, CANCELADA, PAG) VALUES (1, 2, 'VD-1', '2024-05-01', '2024-05-01', %1, "
                 "1, "
                 "1, 'N', 'N', 'N')")
                 .arg(kContato));
        exec(
            "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 1, 1, 2, 25)");
    }

    // The int is not read and callers pass 0; it tells this overload from the plain venda(), which
    // writes the rows first. The form is then pointed at sale 1, and the contact's name serves as
    // the seller's too.
    template <class T> T* venda(int) {
        venda();
        auto* f = createForm<T>(nullptr);
        f->Cod_Venda = 1;
        f->Modo_Venda = 2;
        f->Nome_Vendedor = contato.razao;
        return f;
    }

    // Writes vehicle 1 and then order 1, which refers to it. The name "TBL_OS" gives a service
    // order with the contact as mechanic too; any other name gives an estimate with the contact as
    // seller.
    void ordem(const char* tabela) {
        exec(QString("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, "
                     "'ABC1D23', "
                     "%1, 'FIAT', 'UNO')")
                 .arg(kContato));
        // The QByteArray makes this a comparison of characters; two bare char pointers would be
        // compared by address.
        if (QByteArray(tabela) == "TBL_OS")
            exec(
                QString(
                    "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, "
                    "VL_DESC, PERC_DESC, CHMECANICO) VALUES (1, %1, 1, 1, 'N', 'N', 'V', 0, 0, %1)")
                    .arg(kContato));
        else
            exec(
                QString("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, VIROU_OS, "
                        "CORTESIA, TIPO_DESC, VL_DESC, PERC_DESC, CH_COD_VENDEDOR) VALUES (1, '2024-05-10', "
                        "%1, 1, "
                        "1, 'N', 'N', 'V', 0, 0, %1)")
                    .arg(kContato));
    }

    // For forms that take their key in Cod_OS. The estimate's form takes Cod_Orcamento instead, so
    // its entry in casos() calls ordem itself.
    template <class T> T* ordemDe(const char* tabela) {
        ordem(tabela);
        auto* f = createForm<T>(nullptr);
        f->Cod_OS = 1;
        return f;
    }

    // Writes title 1, with the contact as customer, issuer and first guarantor and its city as
    // place of payment. `tipo` goes to DUPLICATA_NOTAPROM: the entries for promissory notes pass
    // "N", those for duplicatas "D".
    void titulo(const char* tipo) {
        exec(QString(
                 "INSERT INTO TBL_DUPLICATAS (CODIGO, PARCELA, VALOR, PRACA_PAGAMENTO, BAIXA, DT_VENCIMENTO, "
                 "DT_EMISSAO, CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, NUM_ORDEM, DUPLICATA_NOTAPROM, "
                 "PROTESTO, ORIGEM_GERAL, TIPO_EMISSAO, CHEMITENTE, CH_COD_AVALISTA1) VALUES (1, 1, 1234.56, "
                 ":CIDADE, 'N', '2026-12-10', '2026-11-10', %1, 1, 1, '1', '1 - 1/1', '%2', 'N', 'D', 'C', "
                 "%1, "
                 "%1)")
                 .arg(kContato)
                 .arg(tipo));
    }

    // The same row 1 serves each receipt class in the table; what changes from one case to the
    // next is the form that draws it.
    void recibo() {
        exec(QString("INSERT INTO TBL_RECIBO (CODIGO, NUM_DOC, DATA, DATA_VENC, CHCLIENTE, ORIGEM, VALOR, "
                     "DESCRICAO, "
                     "TIPO) VALUES (1, 'N-1', '2025-03-01', '2025-03-15', %1, 'LISTAGEM', 1234.56, "
                     "'SERVICOS', 'R')")
                 .arg(kContato));
    }

    // A commission payment of the contact, `tabela`'s row 1, open in its editor as the print reads it.
    template <class Editor> Editor* pagamento(const char* tabela, const char* coluna) {
        exec(QString("INSERT INTO %1 (CODIGO, %2, CHCONDPAG, CHUSUARIO, PAG, OBS) VALUES (1, %3, 1, 1, 'N', "
                     "'PAGO EM DINHEIRO')")
                 .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna))
                 .arg(kContato));
        // The rights for the editor's screen are given before it is shown, and the record number
        // is set in the callback. The check on Refused below would report an editor that did not
        // accept to open.
        setRights(Editor::kTela, "X", "X", "X", "X");
        auto* f = input::showForm<Editor>([](Editor& e) { e.Cod_Registro = 1; });
        // Kept so that TearDown can free it: the print is built on this editor and needs it until
        // its pages are made.
        editor = f;
        // An EXPECT, because an ASSERT returns without a value and cannot be used in a function
        // that returns a pointer.
        EXPECT_FALSE(f->Refused());
        return f;
    }

    Contato contato;
    QPointer<TForm> editor;
    // Declared before consulta because members are destroyed in reverse order: the query goes
    // before the transaction it was opened on, even without the resets in TearDown.
    std::unique_ptr<db::Transaction> leitura;
    std::unique_ptr<db::Query> consulta;
    // Filled only by the cash flow cases, whose prints are given a pointer to the dialog.
    std::unique_ptr<TFRelFluxodeCaixa> dialogoFluxo;
};

template <class T> Caso recibo(const char* nome) {
    // The return type is written out because the lambda would otherwise return T*. The form gets
    // only its key and loads receipt 1 from it.
    return {nome, [](ContactPrintTest& t) -> TFImpModelo* {
                t.recibo();
                auto* f = createForm<T>(nullptr);
                f->Cod_Recibo = 1;
                return f;
            }};
}

// The cash flow of the contact's row as the report's dialog hands it over: its trade name, and its street
// for the history.
template <class T> Caso fluxo(const char* nome) {
    return {nome, [](ContactPrintTest& t) -> TFImpModelo* {
                // The dialog is not shown: its query gets its text here and is opened by hand. The
                // fixture owns it because the print made below holds on to it while the pages are
                // generated.
                t.dialogoFluxo = std::make_unique<TFRelFluxodeCaixa>();
                db::Query& q = t.dialogoFluxo->qryPrincipal;
                // One row, with constants for dates, numbers and amount and the contact's own
                // texts for the rest. The address goes out as HISTORICO, which is how the house
                // number reaches this print.
                q.setSQL(
                    QString("select date '2025-03-01' as DATA, date '2025-03-01' as DT_VENCIMENTO, "
                            "C.NOME_FANTASIA, C.ENDERECO as HISTORICO, '123456' as NUM_DOC, '' as NUMERO, "
                            "C.BAIRRO as CONTA, 'D' as TIPO_DC, cast(100 as numeric(15,2)) as VALOR_TOTAL "
                            "from TBL_CLIENTE C where C.CODIGO = %1")
                        .arg(kContato));
                q.Open();
                return createForm<T>(nullptr, t.dialogoFluxo.get());
            }};
}

// Every title of the order of the contact's title.
template <class T> Caso todosTitulos(const char* nome, const char* tipo) {
    // `tipo` is captured as a pointer and the list of cases lives as long as the program, so
    // callers must pass a literal.
    return {nome, [tipo](ContactPrintTest& t) -> TFImpModelo* {
                t.titulo(tipo);
                auto* f = createForm<T>(nullptr);
                // These two keys must match what titulo writes in CH_ORIGEM and ORIGEM_GERAL, 1
                // and 'D'. That 'D' is not `tipo`: it is the same for promissory notes.
                f->Ch_Origem = 1;
                f->Origem_Geral = QStringLiteral("D");
                return f;
            }};
}

// A borderô of the contact, with one trade bill it issued, as the borderô editor hands it to its prints.
template <class T> Caso bordero(const char* nome) {
    return {nome, [](ContactPrintTest& t) -> TFImpModelo* {
                BorderoImpressao dados;
                // Each header field first gets an empty text, so that the print finds also those
                // that are not filled below.
                for (const QString& campo : BorderoImpressao::camposCabecalho())
                    dados.cabecalho.insert(campo, QString());
                // The contact stands both as the client and as the contracted party, so both names
                // are printed long.
                const std::pair<const char*, QString> textos[] = {{"CODIGO", "12"},
                                                                  {"NOME", t.contato.razao},
                                                                  {"ROTULO_DOC", "CNPJ:"},
                                                                  {"DOCUMENTO", "11.222.333/0001-81"},
                                                                  {"DOC_CLIENTE", "CNPJ: 11.222.333/0001-81"},
                                                                  {"ENDERECO", t.contato.endereco},
                                                                  {"BAIRRO", t.contato.bairro},
                                                                  {"CIDADE", t.contato.cidade},
                                                                  {"ESTADO", t.contato.uf},
                                                                  {"CEP", t.contato.cep},
                                                                  {"FONE1", "(41) 3333-4444"},
                                                                  {"CARTEIRA", "D"},
                                                                  {"NOME_CONTRATADA", t.contato.razao}};
                for (const auto& [campo, valor] : textos)
                    dados.cabecalho.insert(campo, valor);
                QVariantList titulo;
                // A title is a plain list of values in the order of camposTitulos(), so one is
                // added for each field, null where the print gets nothing. Only the issuer's name
                // is filled.
                for (const QString& campo : BorderoImpressao::camposTitulos())
                    titulo << (campo == "NOME_EMITENTE" ? QVariant(t.contato.razao) : QVariant());
                dados.titulos << titulo;
                auto* f = createForm<T>(nullptr);
                f->prepara(dados);
                return f;
            }};
}

// Every print that writes a contact's (or the company's) name and address.
const std::vector<Caso>& casos() {
    // Built once, on the first call, and read while the tests are being registered, before any
    // fixture exists; that is why the entries hold callbacks and touch no database. The position
    // of an entry is the test's parameter. Its name must be the exact class name, since
    // NamesEveryPrint compares it with the classes found in the sources.
    static const std::vector<Caso> lista = {
        {"TFImpVendaConsolid",
         [](ContactPrintTest& t) -> TFImpModelo* { return t.venda<TFImpVendaConsolid>(0); }},
        {"TFImpVendaConsolid2vias",
         [](ContactPrintTest& t) -> TFImpModelo* { return t.venda<TFImpVendaConsolid2vias>(0); }},
        {"TFImpCartaBoleto",
         [](ContactPrintTest& t) -> TFImpModelo* {
             auto* f = createForm<TFImpCartaBoleto>(nullptr);
             f->prepara(t.dadosCarta(), carta_boleto::TipoCarta::Individual);
             return f;
         }},
        {"TFImpArcorreios",
         [](ContactPrintTest& t) -> TFImpModelo* {
             auto* f = createForm<TFImpArcorreios>(nullptr);
             f->prepara(t.dadosCarta());
             return f;
         }},
        {"TFImpEtiquetaContato",
         [](ContactPrintTest& t) -> TFImpModelo* {
             // The label gets the contact's row from an open query, which the fixture keeps until
             // TearDown.
             return createForm<TFImpEtiquetaContato>(
                 nullptr, t.contatos("NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, CX_POSTAL, PAIS"));
         }},
        {"TFImpListagemContato",
         [](ContactPrintTest& t) -> TFImpModelo* {
             return createForm<TFImpListagemContato>(
                 nullptr,
                 t.contatos(
                     "CODIGO, NOME, 'CLIENTES' as CATEGORIA, DIA_NASC, MES_NASC, ANO_NASC, ENDERECO, BAIRRO, "
                     "CEP, CIDADE, ESTADO, CONTATO, FONE1, FONE2, FONE3, EMAIL"));
         }},
        {"TFImpAniversario",
         [](ContactPrintTest& t) -> TFImpModelo* {
             return createForm<TFImpAniversario>(
                 nullptr, t.contatos("NOME, '05/06' as CDATANASC, FONE1, ENDERECO, CEP, BAIRRO"));
         }},
        {"TFImpAgenda",
         [](ContactPrintTest& t) -> TFImpModelo* {
             t.exec(
                 QString("INSERT INTO TBL_AGENDA (COD_AGENDA, TIPO, ASSUNTO, DT_INICIO, DT_ALARME, ALARME, "
                         "REALIZADO, CH_COD_USUARIO, CH_COD_CLIENTE) VALUES (1, 'Compromisso', 'REVISAO', "
                         "'2025-03-01 10:00', '2025-03-01 09:00', 'S', 'N', 1, %1)")
                     .arg(kContato));
             auto* f = createForm<TFImpAgenda>(nullptr);
             f->Cod_Agenda = 1;
             return f;
         }},
        {"TFImpComissaoFunc",
         [](ContactPrintTest& t) -> TFImpModelo* {
             // This print is built on the open editor, not on a query or a key. The arguments are
             // the table and the column that points to the contact.
             return new TFImpComissaoFunc(
                 t.pagamento<TFCadComissaoFunc>("TBL_COMISSAOFUNC", "CHFUNCIONARIO"));
         }},
        {"TFImpComissaoVend",
         [](ContactPrintTest& t) -> TFImpModelo* {
             return new TFImpComissaoVend(t.pagamento<TFCadComissaoVend>("TBL_COMISSAOVEND", "CHVENDEDOR"));
         }},
        {"TFImpChecagemDados",
         [](ContactPrintTest& t) -> TFImpModelo* {
             // The checklist row refers to order 1, so the order and its vehicle are written
             // first.
             t.ordem("TBL_OS");
             t.exec(
                 QString(
                     "INSERT INTO TBL_CHECAGEM (COD_CHECAGEM, CH_COD_OS, CH_COD_MEC_VISTORIA) VALUES (1, 1, "
                     "%1)")
                     .arg(kContato));
             auto* f = createForm<TFImpChecagemDados>(nullptr);
             f->Cod_Checagem = 1;
             return f;
         }},
        {"TfrmBoletoImg",
         [](ContactPrintTest& t) -> TFImpModelo* {
             Registra_Boletos();
             // The contact's name is also the CEDENTE, so the boleto is drawn with the long text
             // on both sides. The configuration goes in before the boleto, which refers to it as
             // CHCONFBOLETO 1.
             t.exec(
                 "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, "
                 "COD_CEDENTE, "
                 "JUROS, MULTA, ACEITE, ESPECIE_DOC, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) "
                 "VALUES (1, 6, 'CONF 1', 'S', :NOME, '12345', 1, 2, 'N', 'DM', '1234', '12345', '6', "
                 "'109')");
             t.exec(
                 QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                         "DESCONTO, VL_ACRESCIMO, NUM_DOC, PORC_MULTA, PORC_JURO, OBSERVACAO, CHCONFBOLETO) "
                         "VALUES (12345678, %1, 1, '2026-01-05', '2026-01-15', 150, 0, 0, '777', 2, 1, "
                         "'REFERENTE A O.S. 7', 1)")
                     .arg(kContato));
             auto* f = createForm<TfrmBoletoImg>(nullptr);
             f->Cod_Boleto = 12345678;
             return f;
         }},
        {"TFImpNotapromissoria",
         [](ContactPrintTest& t) -> TFImpModelo* {
             t.titulo("N");
             auto* f = createForm<TFImpNotapromissoria>(nullptr);
             f->Cod_Duplicata = 1;
             return f;
         }},
        todosTitulos<TFImpNotapromissoria_todas>("TFImpNotapromissoria_todas", "N"),
        todosTitulos<TFImpDuplicata_todas>("TFImpDuplicata_todas", "D"),
        {"TFImpDuplicata",
         [](ContactPrintTest& t) -> TFImpModelo* {
             t.titulo("D");
             auto* f = createForm<TFImpDuplicata>(nullptr);
             f->Cod_Duplicata = 1;
             return f;
         }},
        {"TFImpOSCPS", [](ContactPrintTest& t) -> TFImpModelo* { return t.ordemDe<TFImpOSCPS>("TBL_OS"); }},
        {"TFImpOSCPS_Dup",
         [](ContactPrintTest& t) -> TFImpModelo* { return t.ordemDe<TFImpOSCPS_Dup>("TBL_OS"); }},
        {"TFImpOSSPS", [](ContactPrintTest& t) -> TFImpModelo* { return t.ordemDe<TFImpOSSPS>("TBL_OS"); }},
        {"TFImpFichaExecucao",
         [](ContactPrintTest& t) -> TFImpModelo* { return t.ordemDe<TFImpFichaExecucao>("TBL_OS"); }},
        {"TFImpOrcamento",
         [](ContactPrintTest& t) -> TFImpModelo* {
             t.ordem("TBL_ORCAMENTO");
             auto* f = createForm<TFImpOrcamento>(nullptr);
             f->Cod_Orcamento = 1;
             return f;
         }},
        recibo<TFImpReciboTipo2>("TFImpReciboTipo2"),
        recibo<TFImpReciboTipo_D2>("TFImpReciboTipo_D2"),
        recibo<TFImpRecibotipo_c1>("TFImpRecibotipo_c1"),
        recibo<TFImpRecibotipo_d1>("TFImpRecibotipo_d1"),
        recibo<TFImpRecibotipo_c3>("TFImpRecibotipo_c3"),
        recibo<TFImpRecibotipo_d3>("TFImpRecibotipo_d3"),
        fluxo<TFImpFluxodeCaixa>("TFImpFluxodeCaixa"),
        fluxo<TFImpFluxodeCaixa2>("TFImpFluxodeCaixa2"),
        // the listings that print a contact in a column: the cheques' customer, the movements' contact with
        // a street and number for the history
        {"TFImpCheque",
         [](ContactPrintTest& t) -> TFImpModelo* {
             // The row has the customer's name but no address, which is why this print is listed
             // in semEndereco in the test below.
             return createForm<TFImpCheque>(
                 nullptr, t.contatos("'123456' as NUMERO, '341' as BANCO, date '2025-03-01' as DTPREVISTA, "
                                     "C.NOME as CLIENTE, 'C' as TIPO, 'PD' as SITUACAO, 'N' as STATUS, "
                                     "'N' as SEMFUNDO, cast(1234.56 as numeric(15,2)) as VALOR, "
                                     "cast(null as date) as DTBAIXA, 1 as ORIGEM, 7 as CHORIGEM, "
                                     "0 as CHMOVIMENTO"));
         }},
        {"TFImpMovimFinanc",
         [](ContactPrintTest& t) -> TFImpModelo* {
             // The period, 1 to 31 March 2025, holds the row's dates, all of them 1 March.
             return createForm<TFImpMovimFinanc>(
                 nullptr,
                 t.contatos("date '2025-03-01' as DT_BAIXA, date '2025-03-01' as DT_VENCIMENTO, "
                            "date '2025-03-01' as DT_FATURAMENTO, C.NOME_FANTASIA, '123456' as NUM_DOC, "
                            "cast(100 as numeric(15,2)) as VALOR, 'DUP' as FATURA_ABRV, C.ENDERECO as "
                            "HISTORICO, 'D' as TIPO_DC, 'DESPESAS GERAIS DA OFICINA' as GRUPO_FINANC, "
                            "'MANUTENCAO DE EQUIPAMENTOS' as CONTA_FINANC"),
                 TFImpMovimFinanc::Tipo::Despesas, TFImpMovimFinanc::Situacao::Baixados, QDate(2025, 3, 1),
                 QDate(2025, 3, 31));
         }},
        bordero<TFImpBorderoContratante_itens>("TFImpBorderoContratante_itens"),
        bordero<TFImpBorderoContratante>("TFImpBorderoContratante"),
        bordero<TFImpBorderoInterno>("TFImpBorderoInterno"),
    };
    return lista;
}

// The prints of the program: every class of the sources derived, through any bases, from the print form;
// each with whether it writes a contact block, in its own sources (a file declaring it or defining a
// member of it) or its bases'.
std::map<QString, bool> classesDeImpressao() {
    // Captures a class name and the text of its base list up to the brace. A forward declaration
    // or a class without bases has no colon after its name and is not matched.
    static const QRegularExpression declaracao(
        QStringLiteral(R"(\bclass\s+(\w+)(?:\s+final)?\s*:([^{;]*)\{)"));
    // A base is found by the access word before it, so it must be written out, as in `public
    // TFImpModelo`.
    static const QRegularExpression base(QStringLiteral(R"(\b(?:public|protected|private)\s+([\w:]+))"));
    // Finds the X of `X::name(` or `X::~X(`. Calls such as QString::number( match too, but such
    // names are harmless: only classes that have an entry in `herda` are looked up.
    static const QRegularExpression membro(QStringLiteral(R"(\b(\w+)::~?\w+\s*\()"));
    // Maps each class to the names of its direct bases. It takes in classes of all kinds; the loop
    // further down keeps those that lead to TFImpModelo.
    std::map<QString, QStringList> herda;
    std::set<QString> comBloco;
    QDirIterator it(QStringLiteral(VELK_SOURCE_DIR "/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        // Any mention of the name in the file counts, an include as well.
        const bool bloco = text.contains(QLatin1String("ContactBlock"));
        for (auto m = declaracao.globalMatch(text); m.hasNext();) {
            const auto d = m.next();
            // Only the part after the last :: is kept, so a base written as ns::Base is stored as
            // Base and matches the plain name of its declaration.
            for (auto b = base.globalMatch(d.captured(2)); b.hasNext();)
                herda[d.captured(1)] << b.next().captured(1).section(QStringLiteral("::"), -1);
            if (bloco) comBloco.insert(d.captured(1));
        }
        // A .cpp often declares no class, so the classes whose members it defines are marked here.
        // This covers a print that uses the block only in its source file and not in its header.
        if (bloco)
            for (auto m = membro.globalMatch(text); m.hasNext();)
                comBloco.insert(m.next().captured(1));
    }
    std::map<QString, bool> classes;
    // Passes go on until one changes nothing, because the map runs in name order and a class may
    // come before its base. With A derived from B and B from TFImpModelo, the first pass adds only
    // B, the second adds A, the third ends the loop. An entry is only added or turned from false
    // to true, so the loop does end.
    for (bool mais = true; mais;) {
        mais = false;
        for (const auto& [classe, deQuem] : herda)
            for (const QString& b : deQuem)
                if (b == QLatin1String("TFImpModelo") || classes.count(b)) {
                    // A class writes the block if its own files mention it or if the base being
                    // looked at is already known to write it.
                    const bool escreve = comBloco.count(classe) || (classes.count(b) && classes.at(b));
                    // A known class is taken up again only to turn false into true, which happens
                    // when its base was marked after it; the new pass then carries the mark on to
                    // the classes derived from it.
                    if (!classes.count(classe) || (escreve && !classes.at(classe))) {
                        classes[classe] = escreve;
                        mais = true;
                    }
                }
    }
    return classes;
}

// The bases of prints: the table reaches them through the prints derived from them.
const std::set<QString>& bases() {
    // The test skips these names altogether, even when they write a contact block. A class belongs
    // here only if other prints derive from it and it is not printed itself.
    static const std::set<QString> classes = {
        "ServiceOrderPrint",  "SaleDocumentPrint", "TFImpTitulo",    "TFImpNotapromissoriaBase",
        "TFImpDuplicataBase", "TFImpBorderoBase",  "TFImpRecibo",    "ImpFluxoCaixa",
        "OrderReportPrint",   "RankingPrint",      "CommissionPrint"};
    return classes;
}

// Prints that write no contact's address (lists of figures, products, accounts).
const std::set<QString>& semContato() {
    // A name here excuses a print from the table only as long as no contact block is found in its
    // sources or its bases'; once one is, the print must be rendered.
    static const std::set<QString> classes = {
        // no contact's name and address
        "TFImpCaixa", "TFImpContas", "TFImpSaldoContasGerenciais", "TFImpResumoPlanConta",
        "TFImpDemoResultadoU", "TFImpFluxoMensal", "TFImpServico", "TFImpEtiquetaProd", "TFImpEtiquetaProd33",
        "TFImpContratoFacAberto", "TFImpServicoCli", "TFImpLucroOS", "TFImpListOSsint", "TFImpProdporCli",
        "TFImpAvaliacaoProdutos", "TFImpProdutos", "TFImpLucroProd", "TFImpLucro", "TFImpVenda",
        "TFImpCompra", "TFImpgridListagemContato", "TFImpProdutosAtacado", "TFImpProdutosVarejo",
        "TFImpABCPROD_QTD", "TFImpABC_servico",
        // names in a ranking or a commission listing, without an address
        "TFImpABC_cliente", "TFImpABC_cliente_est_serv", "TFImpABC_cliente_servico", "TFImpSalFunc",
        "TFImpSalFuncfechada", "TFImpSalFuncpaga", "TFImpSalVendedor", "TFImpSalVendedorpaga"};
    return classes;
}

// Compares the classes found in the sources with the three lists, so a new print class fails here
// until it is added to one of them.
TEST(ContactPrintList, NamesEveryPrint) {
    std::set<QString> naTabela;
    for (const Caso& c : casos())
        naTabela.insert(QString::fromLatin1(c.nome));
    for (const auto& [classe, escreveBloco] : classesDeImpressao()) {
        if (bases().count(classe)) continue;
        // a print writing a contact block is rendered, whatever it is listed as
        if (escreveBloco)
            EXPECT_TRUE(naTabela.count(classe))
                << classe.toStdString() << ": writes a contact block, not rendered";
        else
            EXPECT_TRUE(naTabela.count(classe) || semContato().count(classe))
                << classe.toStdString() << ": a print the contact table neither renders nor names";
    }
}

TEST_P(ContactPrintTest, HoldsTheContactWhole) {
    const Caso& caso = casos()[static_cast<size_t>(std::get<0>(GetParam()))];
    // The callback writes its rows through this fixture, so the form is made here and not when the
    // list is built.
    TFImpModelo* form = caso.monta(*this);
    ASSERT_NE(form, nullptr);
    std::shared_ptr<report::PageList> pages;
    {
        // the table checks every page itself, with the smallest size read
        ReportLayoutCheckOff off;
        // The pages are held by a shared pointer of their own, which lets the checks further down
        // go on after the form is closed.
        pages = form->Qr.generate();
    }
    ASSERT_TRUE(pages);
    ASSERT_GT(pages->pageCount(), 0);
    // Read now, because the form must not be used after CloseForm.
    const QRectF printable = form->Qr.pageSetup().contentRect();
    QStringList faults;
    // The faults of all pages are collected before anything is reported, so one run shows the
    // whole list, with pages counted from 1.
    for (int p = 0; p < pages->pageCount(); ++p)
        for (const QString& fault :
             layoutFaults(pages->page(p), printable, report::kSmallestPoints) + textsOnRules(pages->page(p)))
            faults << QString("page %1: %2").arg(p + 1).arg(fault);
    form->CloseForm();
    // Carries out the deletes that closing the form has posted, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(faults.isEmpty()) << caso.nome << ":\n  " << faults.join("\n  ").toStdString();
    // a phone number reads on one line: never its area code at a line's end and its number on the next
    static const QRegularExpression codigoDeArea(QStringLiteral("\\(\\d{2,3}\\)$"));
    for (int p = 0; p < pages->pageCount(); ++p)
        for (const report::DisplayItem& item : pages->page(p).items)
            if (item.kind == report::DisplayItem::Kind::Text && (item.flags & Qt::TextWordWrap)) {
                // The text is broken into lines again with the item's own font, width and flags. A
                // line that ends in "(41)" with "3333-4444" on the next one is a failure.
                const std::vector<report::units::LaidLine> linhas =
                    report::units::layOutLines(item.text, item.font, item.rect.width(), item.flags);
                // The last line has none after it and is left out. Writing l + 1 on the left keeps
                // an empty list from running, where size() - 1 would wrap around to a huge number.
                for (size_t l = 0; l + 1 < linhas.size(); ++l)
                    EXPECT_FALSE(linhas[l].text.trimmed().contains(codigoDeArea))
                        << caso.nome << ": \"" << linhas[l].text.toStdString() << "\" then \""
                        << linhas[l + 1].text.toStdString() << "\"";
            }
    // The texts are joined with blanks, and simplified() folds runs of blanks into one, so a name
    // broken between words is still found. Only its first 20 characters are looked for.
    QString desenhado;
    for (const TextAt& at : allTexts(*pages))
        desenhado += at.text + QLatin1Char(' ');
    // the name and the house number are drawn
    EXPECT_TRUE(desenhado.simplified().contains(contato.razao.left(20))) << caso.nome;
    // an expense receipt writes the company's address: the contact signs it; two borderôs name the
    // contractor without an address, the cheques listing its customer
    static const std::set<QByteArray> semEndereco = {"TFImpReciboTipo_D2",  "TFImpRecibotipo_d1",
                                                     "TFImpRecibotipo_d3",  "TFImpBorderoContratante",
                                                     "TFImpBorderoInterno", "TFImpCheque"};
    // 1578 is the house number of the noLimite() contact alone, so the check is made only for that
    // one.
    if (std::get<1>(GetParam()) == 0 && !semEndereco.count(caso.nome))
        EXPECT_TRUE(desenhado.contains(QStringLiteral("1578"))) << caso.nome;
    // The first page is kept as an image when a check has failed or when the variable asks for it.
    // The contact's name is part of the file name, so the two runs of a print do not overwrite
    // each other.
    if (::testing::Test::HasFailure() || qEnvironmentVariableIsSet("VELK_KEEP_PAGES")) {
        const QString folder = VELK_BINARY_DIR "/test-artifacts/contact-prints";
        QDir().mkpath(folder);
        report::PageRenderer::image(pages->page(0), 110)
            .save(folder + QString("/%1-%2.png").arg(caso.nome, contato.nome));
    }
}

// Test names must be unique and made of letters, digits and underscores, which class names
// satisfy. Parameter (0, 0) gives TFImpVendaConsolid_no_limite. The meaning of the second number
// must stay the same as in SetUp.
std::string nomeDoCaso(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return std::string(casos()[static_cast<size_t>(std::get<0>(info.param))].nome) + "_" +
           (std::get<1>(info.param) == 0 ? "no_limite" : "cliente_real");
}

// Range leaves out its end, so the indexes run from 0 to the last entry, and each print is run
// twice, once for each contact. An entry added to casos() is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Todas, ContactPrintTest,
                         ::testing::Combine(::testing::Range(0, int(casos().size())),
                                            ::testing::Values(0, 1)),
                         nomeDoCaso);

} // namespace
