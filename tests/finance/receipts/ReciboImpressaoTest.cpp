/*
 * Prints receipts through the layouts of TFImpRecibo and checks texts, amounts in words, addresses
 * and box positions on the generated pages. SetUp writes the company and three customers, recibo
 * adds a receipt, and ReciboGera builds a layout, generates it and copies the results before
 * deleting the form. One test calls the text functions of recibo_textos directly, and the last
 * goes from the editor's menu to the preview.
 */
#include "CadReciboU.h"
#include "ExtensoImpressao.h"
#include "FinanceFixture.h"
#include "ImpReciboTextos.h"
#include "ImpReciboU.h"
#include "Label.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "ReportPages.h"
#include "RotinasU.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolButton>

namespace {

// The receipt prints over a company, a person with an address, a company contact and a person with
// identity card and CPF.
class ReciboImpressaoTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        for (int screen : {108, 109})
            setRights(screen, "X", "X", "X", "X");
        workshop::writeCompany();
        // Customer 1 is a person without RG or CPF, so its printed address carries no document.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, ENDERECO, "
             "BAIRRO, "
             "CIDADE, ESTADO, CEP) VALUES (1, 'SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA', 'SILVA E FILHOS "
             "COMERCIO DE AUTO PECAS LTDA', 1, 'F', 'RUA A 1', 'CENTRO', 'CURITIBA', "
             "'PR', "
             "'80000-000')");
        // Customer 2 has a NOME different from its NOME_FANTASIA, which lets a test tell which of
        // the two is printed.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, ENDERECO, "
             "BAIRRO, "
             "CIDADE, ESTADO, CEP, CGC) VALUES (2, 'OFICINA MECANICA SAO CRISTOVAO LTDA ME', 'OFICINA', 1, "
             "'J', 'RUA B 2', 'BATEL', "
             "'CURITIBA', 'PR', '80100-000', '12.345.678/0001-90')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, ENDERECO, "
             "BAIRRO, "
             "CIDADE, ESTADO, CEP, RG, CPF) VALUES (3, 'COSTA RIBEIRO DE ALBUQUERQUE NASCIMENTO', 'COSTA "
             "RIBEIRO DE ALBUQUERQUE NASCIMENTO', 1, 'F', 'RUA C 3', 'AGUA VERDE', "
             "'CURITIBA', 'PR', '80200-000', '12.345.678-9', '123.456.789-09')");
    }
    void recibo(int codigo, int cliente, const QString& valor, const QString& tipo = "R") {
        // %1 fills both CODIGO and NUM_DOC, so receipt 15 gets the document N-15 and a test can
        // tell the two apart on paper. valor goes in without quotes, as an SQL number with a
        // decimal point.
        exec(QString("INSERT INTO TBL_RECIBO (CODIGO, NUM_DOC, DATA, DATA_VENC, CHCLIENTE, ORIGEM, VALOR, "
                     "DESCRICAO, TIPO) VALUES (%1, 'N-%1', '2025-03-01', '2025-03-15', %2, 'LISTAGEM', %3, "
                     "'TROCA DE OLEO', '%4')")
                 .arg(codigo)
                 .arg(cliente)
                 .arg(valor, tipo));
    }
    // Generates a layout of the receipt; `antes` may change its page first.
    struct Impresso {
        QStringList textos;
        std::map<QString, QString> rotulos; // the named texts as printed
        // Shared, so the pages outlive the form that generated them.
        std::shared_ptr<report::PageList> paginas;
    };
    Impresso ReciboGera(int modelo, const QString& tipo, int codigo,
                        const std::function<void(TFImpRecibo&)>& antes = {}) {
        Impresso r;
        TFImpRecibo* f = TFImpRecibo::Cria(modelo, tipo, nullptr);
        // ASSERT cannot be used in a function that returns a value. A layout that was not created
        // therefore gives an empty result with null paginas, which a caller must check before
        // using the pages.
        EXPECT_NE(f, nullptr);
        if (!f) return r;
        f->Cod_Recibo = codigo;
        // The last moment to change or inspect the form before its pages are generated.
        if (antes) antes(*f);
        r.paginas = f->Qr.generate();
        for (const TextAt& t : allTexts(*r.paginas))
            r.textos << t.text;
        // The labels hold their printed text only after generate(), and they are read before the
        // form is deleted. Unnamed labels are left out of the map, though their text still appears
        // in textos.
        for (report::Band* b : {f->bdRecibo, f->bdCanhoto})
            for (const auto& item : b->items())
                if (auto* l = dynamic_cast<report::Label*>(item.get()); l && !l->name().isEmpty())
                    r.rotulos[l->name()] = l->preparedText();
        // Read last, so a name that also belongs to a label takes its value from here.
        for (const auto& [nome, texto] : f->pessoas())
            r.rotulos[nome] = texto;
        delete f;
        return r;
    }
};

} // namespace

// The member table: who pays, who signs and who the stub names in each layout; the number is CODIGO.
TEST_F(ReciboImpressaoTest, EachLayoutNamesPayerSignerAndStubAsTheFamilyTableSays) {
    // Both receipts share customer and amount, so any difference between the layouts comes from
    // the model and from TIPO.
    recibo(15, 1, "1500.25", "R");
    recibo(16, 1, "1500.25", "D");
    workshop::writeCustomerAddress(1);
    const QString contato = workshop::kRuaCliente + " " + workshop::kBairroCliente + " " +
                            workshop::kCidadeCliente + " PR " + workshop::kCepCliente;
    // The two blanks before "sob" and the one at the end belong to the printed text.
    const QString empresa = workshop::kEndereco + "  sob o cnpj " + workshop::kCnpj + " ";
    // 150025 scaled by -2 is 1500.25, the amount of both receipts.
    const QString palavras = "(" + valor_extenso(db::Money::fromScaled(150025, -2)) + ")";
    const QString silva = "SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA", auto_ = workshop::kNome;
    // With R the customer pays and the company signs; with D they change places. The stub of model
    // 1 repeats the payer in both fields, while models 2 and 3 put the signer in the payer's field
    // and the payer in the signer's. Only model 3 with R ends the address with an extra blank.
    const struct {
        int modelo;
        QString tipo, classe, pagador, endereco, assinante, canhotoPagador, canhotoAssinante;
    } casos[] = {
        {1, "R", "FImpReciboTipo2", silva, contato, auto_, silva, silva},
        {1, "D", "FImpReciboTipo_D2", auto_, empresa, silva, auto_, auto_},
        {2, "R", "FImpRecibotipo_c1", silva, contato, auto_, auto_, silva},
        {2, "D", "FImpRecibotipo_d1", auto_, empresa, silva, silva, auto_},
        {3, "R", "FImpRecibotipo_c3", silva, contato + " ", auto_, auto_, silva},
        {3, "D", "FImpRecibotipo_d3", auto_, empresa, silva, silva, auto_},
    };
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.classe.toStdString());
        const int codigo = c.tipo == "R" ? 15 : 16;
        QString classe;
        // The class name is taken through the callback because ReciboGera deletes the form before
        // it returns.
        Impresso p = ReciboGera(c.modelo, c.tipo, codigo, [&](TFImpRecibo& f) { classe = f.objectName(); });
        EXPECT_EQ(classe, c.classe);
        // The lines below use the pages, so a null result has to stop the test here.
        ASSERT_TRUE(p.paginas);
        EXPECT_EQ(p.paginas->pageCount(), 1);
        EXPECT_TRUE(p.textos.contains("R E C I B O"));
        // contains on a string list compares whole entries, so this looks for a printed text that
        // is exactly the document number.
        EXPECT_FALSE(p.textos.contains("N-" + QString::number(codigo))) << "NUM_DOC is not printed";
        EXPECT_FALSE(p.textos.contains("LISTAGEM")) << "nor is ORIGEM";
        EXPECT_TRUE(p.textos.contains("Destaque aqui"));
        EXPECT_EQ(p.rotulos["lbAssinante"], c.assinante);
        EXPECT_EQ(p.rotulos["lbCanhotoPagador"], c.canhotoPagador);
        EXPECT_EQ(p.rotulos["lbCanhotoAssinante"], c.canhotoAssinante);
        if (c.modelo == 3) {
            EXPECT_EQ(p.rotulos["lbNumero"], "Recibo número: " + QString::number(codigo));
            // Model 3 joins payer, address, amount and words in a single label, indented by twenty
            // blanks, so each blank between the parts counts.
            EXPECT_EQ(p.rotulos["lbParagrafo"],
                      QString(20, ' ') + "Recebi(emos) de " + c.pagador + ", residente na " + c.endereco +
                          " a quantia de 1.500,25 " + palavras + ", proveniente de: ");
        } else {
            EXPECT_EQ(p.rotulos["lbPagador"], c.pagador);
            EXPECT_EQ(p.rotulos["lbEnderecoPagador"], c.endereco);
        }
        if (c.modelo == 1) {
            EXPECT_EQ(p.rotulos["lbCedente"], c.assinante);
            // The body and the stub show the same five values, in labels that differ only by
            // prefix, as in lbNrDoc and lbCanhotoNrDoc.
            for (const QString prefixo : {"lb", "lbCanhoto"}) {
                EXPECT_EQ(p.rotulos[prefixo + "NrCliente"], "1");
                EXPECT_EQ(p.rotulos[prefixo + "NrDoc"], QString::number(codigo));
                EXPECT_EQ(p.rotulos[prefixo + "Especie"], "Recibo");
                EXPECT_EQ(p.rotulos[prefixo + "DataProcess"], "01/03/2025");
                EXPECT_EQ(p.rotulos[prefixo + "DataVenc"], "15/03/2025");
            }
            // Model 1 prints the amount without a thousands separator, unlike the 1.500,25 in
            // model 3's paragraph.
            EXPECT_EQ(p.rotulos["lbValorCobrado"], "1500,25");
            EXPECT_EQ(p.rotulos["lbCanhotoEndereco"], c.endereco);
            EXPECT_FALSE(p.textos.contains(palavras)) << "model 1 writes no words";
        } else {
            EXPECT_EQ(p.rotulos["lbCanhotoNumero"], QString::number(codigo));
            EXPECT_TRUE(p.textos.contains("TROCA DE OLEO"));
        }
        if (c.modelo == 2) EXPECT_EQ(p.rotulos["lbExtenso"], palavras);
        // one page image of each layout
        EXPECT_TRUE(report::PageRenderer::image(p.paginas->page(0), 90)
                        .save(VELK_BINARY_DIR "/test-artifacts/finance_" + c.classe + ".png"));
    }
    // Any other TIPO prints nothing.
    EXPECT_EQ(TFImpRecibo::Cria(1, "X", nullptr), nullptr);
    EXPECT_EQ(TFImpRecibo::Cria(2, "", nullptr), nullptr);
}

// The amount in words of the letter and declaration models, and the range check.
TEST_F(ReciboImpressaoTest, TheWordsFollowTheAmountAndAnAmountOutOfRangePrintsEmptyWords) {
    // valor and centavos give the same amount, once for the database and once for Money. An empty
    // palavras means that the expected words come from Valor_Extenso instead of being written out.
    const struct {
        const char* valor;
        qint64 centavos;
        QString palavras;
    } casos[] = {{"1.00", 100, "Um Real."},
                 {"0.01", 1, "Um Centavo."},
                 {"0.50", 50, "Cinquenta Centavos."},
                 {"100.00", 10000, "Cem Reais."},
                 {"2000.00", 200000, "Dois Mil Reais."},
                 {"1001.00", 100100, {}},
                 {"1005.00", 100500, {}},
                 {"1500.00", 150000, {}},
                 {"1500.25", 150025, {}}};
    // Increased before use, so the nine cases take codes 21 to 29 and stay clear of receipt 40.
    int codigo = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        recibo(++codigo, 1, c.valor);
        // Valor_Extenso gets its final dot added here, whereas valor_extenso, in lower case, is
        // used without one in the layout test.
        const QString palavras =
            c.palavras.isEmpty() ? Valor_Extenso(db::Money::fromScaled(c.centavos, -2)) + "." : c.palavras;
        EXPECT_EQ(ReciboGera(2, "R", codigo).rotulos["lbExtenso"], "(" + palavras + ")");
        EXPECT_TRUE(ReciboGera(3, "R", codigo).rotulos["lbParagrafo"].contains("(" + palavras + ")"));
    }
    recibo(40, 1, "1000000.00");
    // One million is already outside the range. The message comes while the pages are generated,
    // so it is queued first.
    prompter.expect("O valor está fora do intervalo permitido.");
    Impresso p = ReciboGera(2, "R", 40);
    EXPECT_EQ(p.rotulos["lbExtenso"], "()");
    EXPECT_TRUE(p.textos.contains("Destaque aqui")) << "the rest prints";
    EXPECT_EQ(prompter.pending(), 0);
}

// Address texts: a company with and without CGC; model 3's identified contact by person kind.
TEST_F(ReciboImpressaoTest, AddressesCarryTheCompanyCnpjAndTheContactsDocuments) {
    using namespace recibo_textos;
    // Filled by hand, since these functions work from the structure alone and need no receipt in
    // the database.
    DadosRecibo d;
    d.endereco = "RUA C 3";
    d.bairro = "AGUA VERDE";
    d.cidade = "CURITIBA";
    d.estado = "PR";
    d.cep = "80200-000";
    d.empresaEndereco = "AV BRASIL 100";
    EXPECT_EQ(enderecoEmpresa(d), "AV BRASIL 100");
    d.empresaCgc = "11.222.333/0001-44";
    EXPECT_EQ(enderecoEmpresa(d), "AV BRASIL 100  sob o cnpj 11.222.333/0001-44 ");
    // The address already ends in a blank and the document texts begin with another, which gives
    // two blanks between them. Without a document the single blank at the end remains.
    const QString base = "RUA C 3 AGUA VERDE CURITIBA PR 80200-000 ";
    const struct {
        QString pessoa, cgc, rg, cpf, esperado;
    } casos[] = {
        {"J", "12.345.678/0001-90", "", "", base + " sob o CNPJ de número 12.345.678/0001-90"},
        {"J", "", "", "", base},
        {"F", "", "", "", base},
        {"F", "", "12.345.678-9", "", base + " portador da cédula de identidade nº 12.345.678-9"},
        {"F", "", "", "123.456.789-09", base + " portador do CPF de nº 123.456.789-09"},
        {"F", "", "12.345.678-9", "123.456.789-09",
         base + " portador da cédula de identidade nº 12.345.678-9  e do CPF nº 123.456.789-09"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        // All four fields are set again for every case, so no document is left over from the one
        // before.
        d.tipoPessoa = c.pessoa;
        d.cgc = c.cgc;
        d.rg = c.rg;
        d.cpf = c.cpf;
        EXPECT_EQ(enderecoIdentificado(d), c.esperado);
    }
    // 123456725 hundredths are 1234567.25, enough to need two thousands separators.
    EXPECT_EQ(valorMilhar(db::Money::fromScaled(123456725, -2)), "1.234.567,25");

    // Printed: a person with RG and CPF in model 3, a company without CGC in the expense letter.
    recibo(30, 3, "10.00");
    // The same customer under D, where the company is the payer and its address is the one
    // printed.
    recibo(31, 3, "10.00", "D");
    EXPECT_TRUE(ReciboGera(3, "R", 30)
                    .rotulos["lbParagrafo"]
                    .contains("Recebi(emos) de COSTA RIBEIRO DE ALBUQUERQUE NASCIMENTO, residente na RUA C 3 "
                              "AGUA VERDE CURITIBA PR 80200-000  "
                              "portador da cédula de "
                              "identidade nº 12.345.678-9  e do CPF nº 123.456.789-09 a quantia de 10,00"));
    // Without a CGC the company's address must end after the street, with neither the "sob o cnpj"
    // part nor a blank.
    exec("UPDATE TBL_DADOS SET CGC = NULL");
    EXPECT_EQ(ReciboGera(2, "D", 31).rotulos["lbEnderecoPagador"], workshop::kEndereco);
}

// Model 1's boxes follow the printable width: wider on Letter, narrower on a narrow page, the same on every
// generation; a long declaration pushes the description down instead of covering it.
TEST_F(ReciboImpressaoTest, BoxesFollowThePrintableWidthAndGrownTextsPushTheRestDown) {
    recibo(50, 1, "10.00");
    // One paper is wider and one narrower than 210, so the boxes have to both grow and shrink.
    for (qreal papel : {216.0, 200.0}) {
        SCOPED_TRACE(papel);
        TFImpRecibo* f = TFImpRecibo::Cria(1, "R", nullptr);
        f->Cod_Recibo = 50;
        f->Qr.pageSetup().setPaperSize(papel, 297);
        // The boxes start at 10, and the paper loses 10 on each side: 216 leaves 196 to print on,
        // and 200 leaves 180.
        const qreal direita = 10 + recibo_textos::larguraCaixa(190, papel - 20);
        // The same form generates twice; if the widths were adjusted again from the already
        // adjusted ones, the right edge would move on the second pass.
        for (int vez = 0; vez < 2; ++vez) {
            auto paginas = f->Qr.generate();
            int caixas = 0;
            for (const auto& item : paginas->page(0).items)
                if (item.kind == report::DisplayItem::Kind::Rectangle && !item.fill.isValid()) {
                    ++caixas;
                    EXPECT_NEAR(item.rect.right(), direita, 0.01);
                }
            // The count also keeps the edge check honest, as the loop would pass unnoticed if it
            // found no boxes.
            EXPECT_EQ(caixas, 12 + 7) << "vez " << vez;
        }
        delete f;
    }
    // 718 * 25.4 / 96 is about 189.97, the printable width at which a box keeps its size.
    EXPECT_NEAR(recibo_textos::larguraCaixa(100, 718 * 25.4 / 96), 100, 1e-9);

    // Nine repeats of ten characters give an address of 90, which makes the payer's paragraph of
    // model 3 grow.
    exec(QString("UPDATE TBL_CLIENTE SET ENDERECO = '%1' WHERE CODIGO = 1")
             .arg(QString("RUA LONGA ").repeated(9)));
    auto p = ReciboGera(3, "R", 50);
    QRectF paragrafo, descricao;
    for (const TextAt& t : allTexts(*p.paginas)) {
        if (t.text.startsWith(QString(20, ' ') + "Recebi(emos)")) paragrafo = t.rect;
        if (t.text == "TROCA DE OLEO") descricao = t.rect;
    }
    ASSERT_FALSE(paragrafo.isNull());
    EXPECT_GT(paragrafo.height(), 6);
    // The description must start at or below the end of the grown paragraph; 0.01 allows for
    // rounding of the positions.
    EXPECT_GE(descricao.top(), paragrafo.bottom() - 0.01);
}

// From the editor: "Imprimir", a model, the preview of the receipt.
TEST_F(ReciboImpressaoTest, TheEditorsMenuPreviewsTheLayoutOfItsTipo) {
    recibo(60, 2, "75.00", "D");
    auto* f = createForm<TFCadRecibo>(nullptr);
    // Both values are set before show(), so the editor opens on the stored receipt 60 and not on a
    // new one.
    f->Inclusao = false;
    f->Cod_Registro = 60;
    f->show();
    QStringList textos;
    // The script has to be ready before the menu action is triggered, because it reads and closes
    // the preview that the action opens.
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFPreview*>(w);
        ASSERT_NE(p, nullptr);
        for (const TextAt& t : allTexts(*p->pages()))
            textos << t.text;
        QTest::keyClick(p, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spImprimir, Qt::LeftButton);
    ASSERT_TRUE(f->PopupMenu1->isVisible());
    f->ImpressaoJato2->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // textos stays empty if no preview was opened, so these checks also prove that it appeared.
    EXPECT_TRUE(textos.contains("R E C I B O"));
    // The customer signs under D, and the text is its NOME, not the shorter NOME_FANTASIA.
    EXPECT_TRUE(textos.contains("OFICINA MECANICA SAO CRISTOVAO LTDA ME")) << "the expense letter's signer";
    EXPECT_TRUE(textos.contains("(" + valor_extenso(db::Money::fromScaled(7500, -2)) + ")"));
    delete f;
}
