#include "CadNfe_saidaU.h"
#include "CadOSU.h"
#include "FolhaDuasEstacoes.h"
#include "FormRegistry.h"
#include "GeraNFeOrigem.h"
#include "GlobaisU.h"
#include "NfeCriacao.h"
#include "NfeItens.h"
#include "NfeNovaNota.h"
#include "NfeOrdemFiscal.h"
#include "OtherWorkstation.h"
#include "RecordingOs.h"
#include "RetFormulario.h"
#include "ScopedState.h"
#include "ServerFixture.h"
#include "TempDir.h"

#include "DbError.h"

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <optional>

// Two workstations on the server, each a data module attached to the same database; `Modulo` is the one
// working. Customer 1 with vehicle 1, order 2 of that customer, a printed note 1 of products.
class FiscalServerTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        for (auto& e : estacoes) {
            e = std::make_unique<TModulo>();
            e->RxTimerList1.setActive(false);
            e->Conect.Open(TModulo::connectParams(database->connection()));
        }
        Modulo = estacoes[0].get();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE) "
             "VALUES "
             "(1, 'MARIA SOUZA', 'MARIA', 1, 'F', 'S')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'ABC1234', 1)");
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_SAIDA) "
             "VALUES (2, "
             "1, 1, 1, 'N', 'N', 'V')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) VALUES (1, 'FILTRO', "
             "1, "
             "10, 'A')");
        exec(
            "INSERT INTO TBL_NF (CODIGO, TIPO, SITUACAO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, VALOR_PROD, "
            "VALOR_SERV, DESC_PROD, DESC_SERV, CHUSUARIO) SELECT 1, 'P', 'A', MIN(CODIGO), 1, '2026-12-01', "
            "0, "
            "0, 0, 0, 1 FROM TBL_NATUREZA_OP");
        for (const char* item : {"PROX_NF_PROD", "PROX_FORM_PROD"})
            exec(QString("UPDATE OR INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('%1', '70') "
                         "MATCHING (ITEM_CONFIG)")
                     .arg(item));
    }
    void TearDown() override {
        Modulo = nullptr;
        for (auto& e : estacoes)
            e.reset();
        ServerTest::TearDown();
    }
    std::unique_ptr<TModulo> estacoes[2];
};

// Both workstations answer "Sim" to a new note of order 2: while the second writes its note, the first
// waits on the order's row and makes none; once it is written, the first finds it and makes none either.
TEST_F(FiscalServerTest, TwoGeraNFOnOneOrderMakeOneNote) {
    Modulo = estacoes[1].get();
    db::Transaction segunda(&Modulo->Conect);
    const NfeCriacao::Criacao dela = NfeCriacao::cria(segunda, "O", 2, false, 1);
    ASSERT_FALSE(dela.existente);

    Modulo = estacoes[0].get();
    {
        db::Transaction primeira(&Modulo->Conect);
        primeira.setLockTimeout(1);
        try {
            NfeCriacao::cria(primeira, "O", 2, false, 1);
            ADD_FAILURE() << "a note made while the other is written";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
        }
    }
    segunda.Commit();

    db::Transaction primeira(&Modulo->Conect);
    const NfeCriacao::Criacao esta = NfeCriacao::cria(primeira, "O", 2, false, 1);
    primeira.Commit();
    EXPECT_TRUE(esta.existente);
    EXPECT_EQ(esta.codigo, dela.codigo);
    EXPECT_EQ(rows("select count(*) from TBL_NFE where ORIGEM = 'O' and CHORIGEM = 2"), QStringList{"1"});
    EXPECT_EQ(rows("select CHNF_2 from TBL_OS where CODIGO = 2"), QStringList{QString::number(dela.codigo)});
}

// The item check holds the note from the check to the item's commit: the NF-e program's workstation
// cannot move it on in between, and can once the item is written.
TEST_F(FiscalServerTest, TheItemCheckHoldsTheNoteUntilTheItemIsWritten) {
    exec("INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, TPNF_B11, CHCLIENTE, STATUS_NFE_CURTO, STATUS_NFE) "
         "VALUES (8001, 'O', 2, 1, 1, 'N', 'NFE AGUARDANDO VALIDACAO')");
    const QString autoriza = "UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'A' WHERE CODIGO = 8001";
    {
        db::Transaction t(&Modulo->Conect);
        EXPECT_EQ(NfeItens::recusa(t, 8001), QString());
        EXPECT_THROW(otherWorkstationExec(database->connection(), autoriza), db::DbError);
        t.Commit();
    }
    otherWorkstationExec(database->connection(), autoriza);
    db::Transaction t(&Modulo->Conect);
    EXPECT_EQ(NfeItens::recusa(t, 8001),
              QString::fromUtf8("Itens da NFe não pode ser alterado, NFE AGUARDANDO "
                                "VALIDACAO !!!"));
}

// The second workstation adds a line to the note while the first writes the last line that fits on the
// open sheet: it waits, and its line opens the next sheet instead of overfilling this one.
TEST_F(FiscalServerTest, TwoWorkstationsAddingLinesNeverOverfillASheet) {
    db::Database& esta = Modulo->Conect;
    const std::optional<int> primeira =
        RetFormulario::aloca(esta, 1, true, 2, gravaPecaNF(esta, 1, 1)).formulario;
    ASSERT_TRUE(primeira.has_value());
    const auto [desta, daOutra] = linhasDeDuasEstacoes(esta, database->connection(), 1, 1);
    EXPECT_EQ(desta, primeira);
    ASSERT_TRUE(daOutra.has_value());
    EXPECT_NE(*daOutra, *primeira);
    EXPECT_EQ(rows("SELECT NUM_NF, (SELECT COUNT(*) FROM TBL_PECA_NF P WHERE P.CHFORMULARIO = F.CODIGO) FROM "
                   "TBL_FORMULARIO F ORDER BY NUM_NF"),
              (QStringList{"70|2", "71|1"}));
}

// The order editor and the NF-e editor on the first workstation, its administrator logged in: order 2
// has a movement and a part line, and every fiscal row "Gera N.F." checks.
class FiscalServerJanelaTest : public FiscalServerTest {
protected:
    void SetUp() override {
        FiscalServerTest::SetUp();
        if (IsSkipped()) return;
        anterior = os::OsServices::install(&so);
        so.setProgramFolder(pasta.path());
        so.setTempFolder(pasta.path());
        so.setHomeFolder(pasta.path());
        Cod_Usuario = 1;
        Cod_Grupo = 1;
        Tipo_Grupo = "A";
        Nome_Usuario = "ADMINISTRADOR";
        registros = FormRegistry::save();
        FormRegistry::add<TFCadOS>();
        FormRegistry::add<TFCadNfe_saida>();
        for (int tela : {6, TFCadNfe_saida::kScreen}) {
            exec(QString("DELETE FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 1 AND NUM_TELA = %1").arg(tela));
            exec(QString("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, "
                         "EXCLUI) VALUES (1, %1, 'X', 'X', 'X', 'X')")
                     .arg(tela));
        }
        for (const char* sql : kNfeOrdemFiscal)
            exec(QString::fromUtf8(sql));
        exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 51 WHERE CODIGO = 2");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 2, 20)");
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        if (registros) FormRegistry::restore(registros);
        if (anterior) os::OsServices::install(anterior);
        FiscalServerTest::TearDown();
    }
    TempDir pasta;
    os::RecordingOs so;
    os::OsServices* anterior = nullptr;
    std::shared_ptr<const FormRegistry::Saved> registros;
    ScopedValue<int> usuario{Cod_Usuario};
    ScopedValue<int> grupo{Cod_Grupo};
    ScopedValue<QString> tipoGrupo{Tipo_Grupo};
    ScopedValue<QString> nomeUsuario{Nome_Usuario};
};

// The second workstation makes and commits order 2's note while the first, its order open without a note,
// is asked "Deseja incluir uma Nota Fiscal?". "Sim" finds that note under the order's lock, says so and
// opens it: the order keeps one note, the other's.
TEST_F(FiscalServerJanelaTest, GeraNFAfterAnotherWorkstationCommittedItsNoteOpensThatNote) {
    auto* os = input::showForm<TFCadOS>([](TFCadOS& f) {
        f.Cod_Registro = 2;
        f.Qry_Navegacao = &f.qryTabela;
    });
    ASSERT_FALSE(os->Refused());
    EXPECT_EQ(os->sbNF->text(), QString("Gera NFe."));
    int dela = 0;
    PrompterComGancho p(GeraNFeOrigem::kQuestao, [&] {
        Modulo = estacoes[1].get();
        db::Transaction t(&Modulo->Conect);
        dela = NfeCriacao::cria(t, "O", 2, false, 1).codigo;
        t.Commit();
        Modulo = estacoes[0].get();
    });
    p.expect(GeraNFeOrigem::kQuestao, "Sim");
    p.expect("Esta O.S. já possui a NF-e de código");
    const int nota = notaPeloBotao(os->sbNF);
    EXPECT_EQ(p.pending(), 0);
    ASSERT_GT(dela, 0);
    EXPECT_EQ(p.shown.value(1), NfeCriacao::mensagemExistente("O", dela));
    EXPECT_EQ(nota, dela);
    EXPECT_EQ(rows("select count(*) from TBL_NFE where ORIGEM = 'O' and CHORIGEM = 2"), QStringList{"1"});
    EXPECT_EQ(rows("select CHNF_2 from TBL_OS where CODIGO = 2"), QStringList{QString::number(dela)});
    EXPECT_EQ(os->sbNF->text(), QString("NFe Cód.:%1").arg(dela));
}
