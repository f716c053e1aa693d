#include "CadFormularioNFU.h"
#include "ComposicaoNFFixture.h"
#include "DbIntegerEdit.h"
#include "GlobaisU.h"
#include "ImpMatricialU.h"
#include "ImpNFMatricial.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "PreviewMatricialU.h"
#include "ScopedState.h"
#include "WindowInput.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolButton>

namespace {

// The preview's print dialog answered without a window; the save dialog cancelled.
class CompNFDialogos {
public:
    CompNFDialogos() {
        anteriorSalvar_ = TFPreviewMatricial::setSaveFileChooser([](QWidget*) { return QString(); });
        anteriorImprimir_ =
            TFPreviewMatricial::setPrintChooser([](QWidget*, TFPreviewMatricial::PrintChoice& c) {
                c.printer = "MATRICIAL";
                return true;
            });
    }
    ~CompNFDialogos() {
        TFPreviewMatricial::setSaveFileChooser(anteriorSalvar_);
        TFPreviewMatricial::setPrintChooser(anteriorImprimir_);
    }

private:
    TFPreviewMatricial::SaveFileChooser anteriorSalvar_;
    TFPreviewMatricial::PrintChooser anteriorImprimir_;
};

QByteArray compNFBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Sheet 11 (number 57) of note 1: two products, two services, the note's invoices, carrier, volumes,
// payment condition, messages 1 and 3, and two orders with vehicles. Capacities 15 and 18.
class CompNFMatricialTest : public CompNFTest {
protected:
    void SetUp() override {
        CompNFTest::SetUp();
        exec(QString("UPDATE TBL_NATUREZA_OP SET TIPO = 'SDE' WHERE CODIGO = %1").arg(natureza()));
        config("QTD_LINHA_AMBOS_PROD", "15");
        config("QTD_LINHA_AMBOS_SERV", "18");
        config("MSG_NF_AMBOS_1", "DOCUMENTO EMITIDO POR ME");
        config("MSG_NF_AMBOS_3", "NAO GERA CREDITO DE IPI");
        exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'J', CGC = '11.222.333/0001-44', CPF = '123.456.789-00', "
             "ENDERECO = 'RUA DAS OFICINAS, 100', BAIRRO = 'CENTRO', CEP = '13010-000', CIDADE = 'CAMPINAS', "
             "ESTADO = 'SP', INSCMUN = '4455', INSCEST = '123456789', FONE1 = '1932321000' WHERE CODIGO = "
             "9101");
        exec(
            "UPDATE TBL_CLIENTE SET TIPOPESSOA = 'J', CGC = '99.888.777/0001-66', ENDERECO = 'AV BRASIL, 1', "
            "CIDADE = 'SAO PAULO', ESTADO = 'SP', INSCEST = '998877' WHERE CODIGO = 9102");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, FABRICANTE, NUM_BLOCO, CHCLIENTE) VALUES "
             "(9102, 'XYZ9876', 'UNO', 'FIAT', 'B-2', 9101)");
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) VALUES "
             "(501, 9101, 9102, 1, 'N', 'N', '2026-12-01')");
        exec("UPDATE TBL_NF SET HISTORICO = 'REVISAO', DATA_SAIDA = '2026-12-02', HORA_SAIDA = '14:30:00', "
             "CHTRANSPORTADORA = 9102, FRETE_POR_CONTA = '1', QUANTIDADE = 2, ESPECIE = 'CAIXA', "
             "MARCA = 'VK', NUMERO = 7, PESO_BRUTO = 12.5, PESO_LIQUIDO = 11, CHCONDPAG = 1, "
             "IMP_MENSAGEM1 = 'S', IMP_MENSAGEM2 = 'N', IMP_MENSAGEM3 = 'S', IMP_MENSAGEM4 = 'N', "
             "NUM_FATURA1 = 'F-1', DATA_FATURA1 = '2026-12-20', VALOR_FATURA1 = 200, "
             "NUM_FATURA2 = 'F-2', DATA_FATURA2 = '2027-01-20', VALOR_FATURA2 = 0, "
             "PORC_ISS = 5, DESC_PROD = 10 WHERE CODIGO = 1");
        fatura(0, 500, 0);
        fatura(0, 501, 0);
        exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA, "
             "DADOS_ADICIONAIS, VL_FRETE) VALUES (11, 57, 7, 1, 'N', 'N', 'PEDIDO 42', 15)");
        exec("INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHOS, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
             "VALUES (1, 1, 500, 9102, 2, 250, 18, 11)");
        exec("INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHOS, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
             "VALUES (2, 1, 500, 9101, 1.5, 30, 0, 11)");
        exec("INSERT INTO TBL_SERVICO_NF (CODIGO, CHNF, CHOS, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO) VALUES "
             "(1, 1, 500, 9101, 1, 80, 11)");
        exec("INSERT INTO TBL_SERVICO_NF (CODIGO, CHNF, CHOS, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO) VALUES "
             "(2, 1, 500, 9102, 4, 15, 11)");
    }
    // Runs the print; the preview is closed, or printed with `imprime`. The page file's bytes.
    QByteArray imprime(int modelo, int folha, bool imprime = false) {
        CompNFDialogos dialogos;
        ModalScript modal;
        if (modelo == 1)
            modal.then([&](QDialog* w) {
                auto* p = qobject_cast<TFPreviewMatricial*>(w);
                ASSERT_NE(p, nullptr);
                if (imprime) QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
                QTest::keyClick(p, Qt::Key_Escape);
            });
        impresso = Imprime_NF_Matricial(modelo, folha);
        return compNFBytes(printFilePath());
    }
    static QStringList linhas(const QByteArray& pagina) {
        return Retira_Codigos_Impressora(pageFileLines(pagina));
    }
    static QString com(const QStringList& ls, const QString& texto) {
        for (const QString& l : ls)
            if (l.contains(texto)) return l;
        return {};
    }
    void confereGolden(const QByteArray& pagina, const QString& nome) {
        const QString caminho = QStringLiteral(VELK_SOURCE_DIR "/tests/fiscal/") + nome;
        if (qEnvironmentVariableIsSet("VELK_WRITE_GOLDEN")) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pagina);
        }
        EXPECT_EQ(pagina, compNFBytes(caminho)) << nome.toStdString();
    }
    bool impresso = false;
    ScopedValue<int> larguraSalva{Largura_Linha_Impressao};
    ScopedValue<int> linhasSalvas{Linhas_Pagina_Impressao};
};

// The whole page: printer codes first, 92 lines with P + S = 33, no form feed; the values at their boxes.
TEST_F(CompNFMatricialTest, FullSheetFillsTheFormExactly) {
    const QByteArray pagina = imprime(1, 11);
    confereGolden(pagina, "MatricialNF_folha.txt");
    EXPECT_FALSE(impresso);
    EXPECT_TRUE(pagina.startsWith("\x12\x1bM\x1b"
                                  "0"));
    EXPECT_FALSE(pagina.contains('\x0c'));
    const QStringList ls = linhas(pagina);
    EXPECT_EQ(ls.size(), 92 + 4);
    EXPECT_EQ(ls[1].indexOf('X'), 65);
    EXPECT_EQ(ls[1].mid(85).trimmed(), "000057");
    // The customer's CNPJ, one longer than its box as typed, ends at the box's end without its
    // punctuation; the invoice amounts only when not 0.
    EXPECT_EQ(com(ls, "OFICINA DO ZE").mid(64, 18), "   11222333000144 ");
    const QString faturas = com(ls, "F-1");
    EXPECT_EQ(faturas.mid(21, 10).trimmed(), "200,00");
    EXPECT_EQ(faturas.mid(32, 10).trimmed(), "F-2");
    EXPECT_EQ(faturas.mid(42, 10).trimmed(), "20/01/2027");
    EXPECT_TRUE(faturas.mid(53, 10).trimmed().isEmpty());
    EXPECT_FALSE(com(ls, "AM-77").isEmpty());
    EXPECT_EQ(com(ls, "PASTILHA").mid(62, 6).trimmed(), "1,5");
    EXPECT_EQ(com(ls, "***** TOTAL PRODUTOS").mid(80, 10).trimmed(), "545,00");
    // Services print the catalogue code.
    EXPECT_TRUE(com(ls, "BALANCEAMENTO").startsWith("9102 "));
    // Two orders billed: two vehicle rows; the carrier's CNPJ without punctuation.
    EXPECT_FALSE(com(ls, "VW//GOL/B-1/ABC1234").isEmpty());
    EXPECT_FALSE(com(ls, "FIAT//UNO/B-2/XYZ9876").isEmpty());
    EXPECT_EQ(com(ls, "TRANSPORTES RAPIDO").mid(80).trimmed(), "99888777000166");
    EXPECT_FALSE(com(ls, "CONDICAO DE PAGAMENTO: ").isEmpty());
    EXPECT_FALSE(com(ls, "DOCUMENTO EMITIDO POR ME").isEmpty());
    EXPECT_TRUE(com(ls, "CREDITO DE IPI").startsWith("NAO GERA"));
    EXPECT_TRUE(pagina.contains("\x1b"
                                "EPEDIDO 42"));
}

// An empty box closes with a diagonal of "**" at columns 1, 6, 11…; a left text is cut at its width; a
// document keeps to its box.
TEST_F(CompNFMatricialTest, EmptyBoxesAndLongTexts) {
    config("QTD_LINHA_AMBOS_PROD", "4");
    config("QTD_LINHA_AMBOS_SERV", "3");
    exec("DELETE FROM TBL_PECA_NF");
    exec("UPDATE TBL_CLIENTE SET NOME = 'AUTO CENTER E MECANICA PESADA DOS IRMAOS PEREIRA E FILHOS LIMITADA "
         "ME' WHERE CODIGO = 9101");
    const QStringList ls = linhas(imprime(1, 11));
    const int primeira = int(ls.indexOf(com(ls, "**")));
    ASSERT_GT(primeira, 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ls[primeira + k].indexOf("**"), 5 * k) << k;
    EXPECT_EQ(ls.size(), 59 + 4 + 3);
    const QString cliente = com(ls, "AUTO CENTER");
    EXPECT_EQ(cliente.left(64), QString("AUTO CENTER E MECANICA PESADA DOS IRMAOS PEREIRA E FILHOS LIMITA"));
    // The document within its box, without its punctuation; the issue date after it.
    EXPECT_EQ(cliente.mid(64, 19), "   11222333000144  ");
    EXPECT_EQ(cliente.mid(85, 10), "01/12/2026");
}

// A figure its box on the form cannot hold stops the print before its preview, naming each such figure and
// its box, rather than print another figure or run past the box: a line of two 9.999.999,99 items, a total
// of a million. A phone, a state registration or a document one longer than its box prints whole within it,
// without its spaces or punctuation.
TEST_F(CompNFMatricialTest, AFigureItsBoxCannotHoldStopsThePrintBeforeItStarts) {
    const struct {
        const char* caso;
        const char* linha;
        QStringList ditos;
        QString fora;
    } casos[] = {
        {"two items of 9.999.999,99",
         "QTD = 2, VL_UNIT = 9999999.99",
         {"Valor Total de \"AMORTECEDOR DIANTEIRO\": \"19999999,98\" tem 11 caracteres e o seu campo, na "
          "coluna 81, tem 10.",
          "Total dos Produtos: \"20000044,98\"", "Valor Total da Nota: \"", "Valor Total da Nota no canhoto"},
         "Valor Unitário"},
        {"a total of a million",
         "QTD = 1, VL_UNIT = 1000000",
         {"Valor Total da Nota: \"1000190,00\" tem 10 caracteres e o seu campo, na coluna 80, tem 9.",
          "Valor Total da Nota no canhoto: \"1000190,00\" tem 10 caracteres e o seu campo, na coluna 52, tem "
          "9."},
         "Valor Total de"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QString("UPDATE TBL_PECA_NF SET %1 WHERE CODIGO = 1").arg(c.linha));
        prompter.expect("A impressão foi cancelada: estes valores não cabem nos seus campos do formulário.");
        EXPECT_FALSE(Imprime_NF_Matricial(1, 11)) << "refused, no preview shown";
        EXPECT_EQ(prompter.pending(), 0);
        ASSERT_FALSE(prompter.shown.isEmpty());
        for (const QString& dito : c.ditos)
            EXPECT_TRUE(prompter.shown.last().contains(dito)) << prompter.shown.last().toStdString();
        EXPECT_FALSE(prompter.shown.last().contains(c.fora)) << prompter.shown.last().toStdString();
    }

    exec("UPDATE TBL_PECA_NF SET QTD = 2, VL_UNIT = 250 WHERE CODIGO = 1");
    // a state's rate with decimals is printed whole, without its sign, clear of the line's total
    exec("UPDATE TBL_PECA_NF SET PORC_ICMS = 17.5 WHERE CODIGO = 1");
    const QString linha = com(linhas(imprime(1, 11)), "AMORTECEDOR");
    EXPECT_EQ(linha.mid(84, 12), "500,00 17,5 ") << linha.toStdString();
    exec("UPDATE TBL_PECA_NF SET PORC_ICMS = 18 WHERE CODIGO = 1");
    exec("UPDATE TBL_CLIENTE SET FONE1 = '(24) 99988-7766', INSCEST = '123.456.789.110' WHERE CODIGO = 9101");
    const QString cidade = com(linhas(imprime(1, 11)), "CAMPINAS");
    EXPECT_EQ(cidade.mid(44, 14), "(24)99988-7766");
    EXPECT_EQ(cidade.mid(66, 14), "123456789110  ");
}

// Models 2 and 3 have no layout: refused, nothing shown.
TEST_F(CompNFMatricialTest, OtherModelsAreRefused) {
    for (int modelo : {2, 3}) {
        prompter.expect("Modelo não configurado para totalização individual!");
        EXPECT_FALSE(Imprime_NF_Matricial(modelo, 11));
    }
    EXPECT_EQ(prompter.pending(), 0);
}

// From the sheet window: closing the preview leaves the sheet open; printing sends the page's bytes to the
// printer and marks the sheet printed.
TEST_F(CompNFMatricialTest, SheetWindowMarksPrintedOnlyAfterTheRawJob) {
    auto* f = input::showForm<TFCadFormularioNF>([](TFCadFormularioNF& w) {
        w.Cod_Nota = 1;
        w.Tipo_Nota = "A";
    });
    CompNFDialogos dialogos;
    for (bool imprime : {false, true}) {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreviewMatricial*>(w);
            ASSERT_NE(p, nullptr);
            if (imprime) QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        f->acImprimirAtual->trigger();
        EXPECT_EQ(scalar("SELECT IMPRESSA FROM TBL_FORMULARIO WHERE CODIGO = 11").toString(),
                  imprime ? "S" : "N");
    }
    ASSERT_EQ(os.printJobs().size(), 1);
    EXPECT_EQ(os.printJobs()[0].printer, "MATRICIAL");
    EXPECT_EQ(os.printJobs()[0].data, compNFBytes(printFilePath()));
    EXPECT_FALSE(f->edNumNF->isEnabled());
}
