#include "Database.h"
#include "FolhaDuasEstacoes.h"
#include "ModuloU.h"
#include "NotaImpressaFixture.h"
#include "RetFormulario.h"

#include <QThread>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

class NotaImpFolhaTest : public NotaImpTest {
protected:
    // Allocates a sheet for a line and posts the line on it, as a line window does.
    int linhaNova(int nota, bool produto, int capacidade) {
        const RetFormulario::Resultado r = RetFormulario::aloca(Modulo->Conect, nota, produto, capacidade);
        EXPECT_TRUE(r.formulario.has_value()) << r.erro.toStdString();
        if (!r.formulario) return 0;
        linha(nota, *r.formulario, produto);
        return *r.formulario;
    }
    QString numero(int folha) {
        return rows(QString("SELECT NUM_NF, NUM_FORMULARIO FROM TBL_FORMULARIO WHERE CODIGO = %1").arg(folha))
            .value(0);
    }
};

// Products and services of a combined note fill the same sheets, each counted against its own capacity.
TEST_F(NotaImpFolhaTest, CombinedNoteCountsProductsAndServicesApart) {
    nota(1, "A");
    config("PROX_NF_AMBOS", "10");
    config("PROX_FORM_AMBOS", "500");
    config("QTD_LINHA_AMBOS_PROD", "2");
    config("QTD_LINHA_AMBOS_SERV", "1");
    const int a = linhaNova(1, true, 2);
    EXPECT_EQ(numero(a), "10|500");
    EXPECT_EQ(linhaNova(1, true, 2), a);
    EXPECT_EQ(linhaNova(1, false, 1), a);
    const int b = linhaNova(1, true, 2);
    EXPECT_NE(b, a);
    EXPECT_EQ(numero(b), "11|501");
    // Capacities read from the configuration of the note's type.
    const RetFormulario::Resultado servico = RetFormulario::aloca(Modulo->Conect, 1, false);
    EXPECT_EQ(servico.formulario, b);
    EXPECT_EQ(item("PROX_NF_AMBOS"), "12");
    EXPECT_EQ(item("PROX_FORM_AMBOS"), "502");
}

// With room for three, the fourth line opens the next sheet and each counter moves by one; a line
// cancelled on a sheet still takes its place.
TEST_F(NotaImpFolhaTest, FourthLineOfThreeOpensTheNextSheet) {
    nota(1, "P");
    config("PROX_NF_PROD", "41");
    config("PROX_FORM_PROD", "7");
    const int primeira = linhaNova(1, true, 3);
    EXPECT_EQ(linhaNova(1, true, 3), primeira);
    exec("UPDATE TBL_PECA_NF SET CANCELADA = 'S' WHERE CHNF = 1");
    EXPECT_EQ(linhaNova(1, true, 3), primeira);
    EXPECT_EQ(item("PROX_NF_PROD"), "42");
    const int segunda = linhaNova(1, true, 3);
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(folhas(1), (QStringList{"41|7", "42|8"}));
    EXPECT_EQ(item("PROX_NF_PROD"), "43");
    EXPECT_EQ(item("PROX_FORM_PROD"), "9");
}

// Printed and cancelled sheets take nothing, however much room they have; the open sheet with the lowest
// number does, and with none left a new sheet is numbered.
TEST_F(NotaImpFolhaTest, PrintedAndCancelledSheetsAreSkipped) {
    nota(1, "S");
    nota(2, "S");
    config("PROX_NF_SERV", "90");
    config("PROX_FORM_SERV", "90");
    folha(901, 1, 50, "S", "N");
    folha(902, 1, 51, "N", "S");
    folha(903, 1, 53, "N", "N");
    folha(904, 1, 52, "N", "N");
    folha(905, 2, 40, "N", "N");
    EXPECT_EQ(linhaNova(1, false, 1), 904);
    EXPECT_EQ(linhaNova(1, false, 1), 903);
    const int nova = linhaNova(1, false, 1);
    EXPECT_EQ(numero(nova), "90|90");
    EXPECT_EQ(item("PROX_NF_SERV"), "91");
}

// Without capacity every line opens a sheet of its own.
TEST_F(NotaImpFolhaTest, CapacityZeroGivesEachLineItsOwnSheet) {
    nota(1, "P");
    config("PROX_NF_PROD", "1");
    config("PROX_FORM_PROD", "1");
    for (int i = 0; i < 3; ++i)
        linhaNova(1, true, 0);
    EXPECT_EQ(folhas(1), (QStringList{"1|1", "2|2", "3|3"}));
    const RetFormulario::Resultado configurada = RetFormulario::aloca(Modulo->Conect, 1, true);
    ASSERT_TRUE(configurada.formulario.has_value());
    EXPECT_EQ(numero(*configurada.formulario), "4|4");
}

// Counters never configured refuse the sheet and start at 1, so the next line takes note 1 and form 1.
// A refused sheet numbers nothing: a configured counter stays where it was.
TEST_F(NotaImpFolhaTest, UnconfiguredCountersAreRefusedAndStartAtOne) {
    nota(1, "A");
    const RetFormulario::Resultado recusada = RetFormulario::aloca(Modulo->Conect, 1, true, 0);
    EXPECT_FALSE(recusada.formulario.has_value());
    EXPECT_EQ(recusada.erro, "Número de Nota Fiscal inválido!\nVá no menu Sistema/Configurações de "
                             "Faturamento e faça a configuração.");
    EXPECT_EQ(folhas(1), QStringList());
    EXPECT_EQ(item("PROX_NF_AMBOS"), "1");
    EXPECT_EQ(item("PROX_FORM_AMBOS"), "1");
    const int folha = linhaNova(1, true, 0);
    EXPECT_EQ(numero(folha), "1|1");
    EXPECT_EQ(item("PROX_NF_AMBOS"), "2");

    struct Caso {
        const char* nf;
        const char* form;
        const char* erro;
        const char* nfDepois;
        const char* formDepois;
    };
    const Caso casos[] = {
        {"15", "0", "Número de Formulário inválido!", "15", "1"},
        {"15", "", "Número de Formulário inválido!", "15", "1"},
        {"0", "8", "Número de Nota Fiscal inválido!", "1", "8"},
        {"ABC", "8", "Número de Nota Fiscal inválido!", "ABC", "8"},
        {"15", "1O", "Número de Formulário inválido!", "15", "1O"},
    };
    nota(2, "P");
    for (const Caso& c : casos) {
        config("PROX_NF_PROD", c.nf);
        config("PROX_FORM_PROD", c.form);
        const RetFormulario::Resultado r = RetFormulario::aloca(Modulo->Conect, 2, true, 0);
        EXPECT_FALSE(r.formulario.has_value()) << c.nf << "/" << c.form;
        EXPECT_EQ(r.erro.section('\n', 0, 0), c.erro) << c.nf << "/" << c.form;
        EXPECT_EQ(item("PROX_NF_PROD"), c.nfDepois) << c.nf << "/" << c.form;
        EXPECT_EQ(item("PROX_FORM_PROD"), c.formDepois) << c.nf << "/" << c.form;
    }
    EXPECT_EQ(folhas(2), QStringList());
}

// Two workstations opening sheets at the same moment never take the same numbers.
TEST_F(NotaImpFolhaTest, ConcurrentAllocationsTakeDifferentNumbers) {
    nota(1, "P");
    config("PROX_NF_PROD", "100");
    config("PROX_FORM_PROD", "200");
    constexpr int kPorEstacao = 6;
    std::atomic<int> falhas{0};
    std::atomic<int> prontas{0};
    auto estacao = [&] {
        db::Database d;
        d.Open(TModulo::connectParams(copy.mainPath()));
        ++prontas;
        while (prontas.load() < 2)
            std::this_thread::yield();
        for (int i = 0; i < kPorEstacao; ++i) {
            try {
                if (!RetFormulario::aloca(d, 1, true, 0).formulario) ++falhas;
            } catch (...) {
                ++falhas;
            }
        }
        d.Close();
    };
    std::thread a(estacao);
    std::thread b(estacao);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NUM_NF) FROM TBL_FORMULARIO WHERE CHNF = 1").toInt(),
              2 * kPorEstacao);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NUM_FORMULARIO) FROM TBL_FORMULARIO WHERE CHNF = 1").toInt(),
              2 * kPorEstacao);
    EXPECT_EQ(item("PROX_NF_PROD"), QString::number(100 + 2 * kPorEstacao));
    EXPECT_EQ(item("PROX_FORM_PROD"), QString::number(200 + 2 * kPorEstacao));
}

// Another workstation adds a line to the note while this one is writing the last line that fits on the
// open sheet: the sheet is chosen under the note's and the counters' lock, held until the line is
// written, so the other line waits and goes to a new sheet instead of overfilling this one.
TEST_F(NotaImpFolhaTest, TwoWorkstationsAddingLinesNeverOverfillASheet) {
    nota(1, "P");
    config("PROX_NF_PROD", "60");
    config("PROX_FORM_PROD", "600");
    const int primeira = linhaNova(1, true, 2);
    const auto [desta, daOutra] = linhasDeDuasEstacoes(Modulo->Conect, copy.mainPath(), 1, 9101);
    EXPECT_EQ(desta, primeira);
    ASSERT_TRUE(daOutra.has_value());
    EXPECT_NE(*daOutra, primeira);
    EXPECT_EQ(numero(*daOutra), "61|601");
    EXPECT_EQ(rows("SELECT CHFORMULARIO, COUNT(*) FROM TBL_PECA_NF GROUP BY CHFORMULARIO ORDER BY 1"),
              (QStringList{QString("%1|2").arg(primeira), QString("%1|1").arg(*daOutra)}));
}
