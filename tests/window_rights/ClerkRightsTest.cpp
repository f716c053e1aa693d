#include "BoundWidget.h"
#include "ClerkRows.h"
#include "WalkFixture.h"

#include <QAbstractSpinBox>
#include <QTabWidget>
#include <QTest>
#include <vector>

// The windows a clerk works every day, each opened on a row that exercises its buttons, the record typed and
// saved before the buttons are pressed, by a group that lacks one right on ONE screen (the window's own or
// one whose rows its actions write) and keeps every other: nothing the withheld right covers lands on that
// screen's rows (a row marked deleted counts as deleted), no refusal is told but of the withheld right, and
// the change typed is saved with its change-log row while the modify right on the window's screen is kept.

namespace {

// A screen by the window that keeps its rows, its records' tables and their lines' (a line written is a
// change of its record: the modify right covers it whatever it does).
struct Tela {
    const char* janela;
    QStringList tabelas;
    QStringList linhas = {};
};

const QHash<QString, Tela>& telas() {
    static const QHash<QString, Tela> todas{
        {"os", {"TFCadOS", {"TBL_OS"}, {"TBL_PECA", "TBL_SERVICO"}}},
        {"venda", {"TFCadVenda", {"TBL_VENDA"}, {"TBL_ITENS_VENDA"}}},
        {"orcamento", {"TFCadOrcamento", {"TBL_ORCAMENTO"}, {"TBL_PECA_OR", "TBL_SERVICO_OR"}}},
        {"compra", {"TFCadCompra", {"TBL_COMPRA"}, {"TBL_ITENS_COMPRA"}}},
        {"entrada", {"TFCadCompra_nfe", {"TBL_COMPRA"}, {"TBL_ITENS_COMPRA"}}},
        {"movimento", {"TFCadMovimento", {"TBL_MOVIMENTO"}, {"TBL_ITENS_MOV"}}},
        {"agenda", {"TFCadAgenda", {"TBL_AGENDA"}}},
        {"boleto", {"TFCadBoleto", {"TBL_BOLETO"}, {"TBL_ITENS_BOLETO"}}},
        {"duplicata", {"TFCadDuplicata", {"TBL_DUPLICATAS"}}},
        {"transfere", {"TFTransfere", {}}},
        {"baixa", {"TFCadBaixa", {"TBL_BAIXA"}}},
        {"bordero", {"TFCadBordero", {"TBL_BORDERO"}}},
        {"titulos", {"TFCadBorderoItens", {"TBL_BORDERO_ITENS"}}},
        {"nfe", {"TFCadNfe_saida", {"TBL_NFE"}}},
        {"comissaofunc", {"TFCadComissaoFunc", {"TBL_COMISSAOFUNC"}}},
        {"comissaovend", {"TFCadComissaoVend", {"TBL_COMISSAOVEND"}}},
    };
    return todas;
}

// A window a clerk works: its screen first, then the screens whose rows its actions write; the row it opens
// on (none: its first); whether its record has a text the walk types and saves.
struct Janela {
    QStringList telas;
    int registro = 0;
    bool digita = true;
};

const std::vector<std::pair<QString, Janela>>& janelas() {
    static const std::vector<std::pair<QString, Janela>> todas{
        {"os", {{"os", "movimento", "agenda"}, clerk_rows::kOrdem}},
        {"venda", {{"venda", "movimento"}, clerk_rows::kVenda}},
        {"orcamento", {{"orcamento", "os"}, 1}},
        {"compra", {{"compra", "movimento"}, clerk_rows::kCompra}},
        {"entrada", {{"entrada", "movimento"}, 2}},
        {"movimento", {{"movimento", "agenda", "boleto"}, clerk_rows::kMovimento}},
        {"duplicata", {{"duplicata"}, clerk_rows::kTitulo}},
        {"transfere", {{"transfere", "movimento"}, 0, false}},
        {"baixa", {{"baixa", "os", "movimento"}, 0, false}},
        {"bordero", {{"bordero", "titulos"}, 1}},
        {"boleto", {{"boleto"}, 1}},
        {"nfe", {{"nfe"}, 1}},
        {"comissaofunc", {{"comissaofunc", "movimento"}, 1}},
        {"comissaovend", {{"comissaovend", "movimento"}, 1}},
    };
    return todas;
}

struct Caso {
    QString janela; // key of janelas()
    QString tela;   // key of telas(): the screen whose right is withheld
    db::WriteKind tipo;
};

const char* nomeDoTipo(db::WriteKind k) {
    return k == db::WriteKind::Insert ? "Inclusão" : k == db::WriteKind::Modify ? "Alteração" : "Exclusão";
}

std::vector<Caso> casos() {
    std::vector<Caso> out;
    for (const auto& [janela, j] : janelas())
        for (const QString& tela : j.telas)
            for (db::WriteKind k : {db::WriteKind::Insert, db::WriteKind::Modify, db::WriteKind::Delete})
                out.push_back({janela, tela, k});
    return out;
}

// What marks a row deleted without removing it.
const QStringList kExclusao{"EXCLUSAO", "DT_EXCLUSAO", "CH_COD_USUARIO_EXCLUSAO"};

class ClerkRightsTest : public walk::WalkTest, public ::testing::WithParamInterface<Caso> {
protected:
    static void SetUpTestSuite() { writeRows(clerk_rows::write); }
    static void TearDownTestSuite() {
        inteiras.clear();
        semMarcas.clear();
        dropRows();
    }

    // The screen number of a window, as its rights are read.
    int telaDe(const QString& chave) {
        const QString classe = telas().value(chave).janela;
        TForm* f = FormRegistry::create(classe, nullptr);
        const int tela = f ? f->Tag : 0;
        delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tela;
    }

    // The group holds every right but `tipo` on `tela`.
    void semUmDireito(int tela, db::WriteKind tipo) {
        rightsEverywhere("X", "X", "X");
        const char* coluna = tipo == db::WriteKind::Insert   ? "INCLUI"
                             : tipo == db::WriteKind::Modify ? "MODIFICA"
                                                             : "EXCLUI";
        exec(QString("UPDATE TBL_PERMISSAO SET %1 = NULL WHERE CH_COD_GRUPO = 1 AND NUM_TELA = %2")
                 .arg(coluna)
                 .arg(tela));
    }

    // The keys of a table's rows marked deleted.
    QStringList marcadas(const QString& tabela) {
        if (!colunas.value(tabela).contains("EXCLUSAO")) return {};
        QStringList out;
        const QString chave = chaves.value(tabela).join(" || '/' || ");
        db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("SELECT " + chave + " FROM " + tabela + " WHERE EXCLUSAO = 'S'");
        for (q.Open(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString();
        return out;
    }

    // Types an "X" at the end of the record's first text (its notes, history or description) and saves
    // it, as a clerk corrects a record before using its buttons; the column typed, empty when it has none.
    static QString corrigeORegistro(TForm* janela) {
        auto* editor = qobject_cast<TFCadModelo*>(janela);
        if (!editor) return {};
        static const QStringList campos{"OBS",     "HISTORICO", "OBSERVACAO",    "DESCRICAO",
                                        "ASSUNTO", "OBS_LONGA", "OBS_DEVOLUCAO", "INFCLP_Z03"};
        for (const QString& campo : campos)
            for (QWidget* w : janela->findChildren<QWidget*>()) {
                auto* b = dynamic_cast<ui::BoundWidget*>(w);
                if (!b || !b->isBoundTo(&editor->qryTabela, campo)) continue;
                if (!w->isEnabled()) continue;
                for (QWidget* p = w; p && p != janela; p = p->parentWidget())
                    if (auto* abas = qobject_cast<QTabWidget*>(
                            p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                        abas && abas->indexOf(p) >= 0)
                        abas->setCurrentIndex(abas->indexOf(p));
                if (!w->isVisible()) continue;
                w->setFocus();
                QTest::keyClick(w, Qt::Key_End,
                                qobject_cast<QLineEdit*>(w) ? Qt::NoModifier : Qt::ControlModifier);
                QTest::keyClick(w, Qt::Key_X);
                QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
                return campo;
            }
        return {};
    }

    // The record shown again as stored, whatever the buttons left on screen: what is deleted is the row the
    // case opened on.
    static void reabre(TFCadModelo& editor, int registro) {
        db::Query& q = editor.qryTabela;
        if (q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert) q.Cancel();
        if (!q.HasParam("cod")) return;
        q.Close();
        q.ParamByName("cod").setValue(registro);
        q.Open();
    }

    int registrosDeAlteracao() {
        return scalar("SELECT COUNT(*) FROM TBL_HIST_CADASTRO WHERE TIPO = 'E'").toInt();
    }

    static inline QMap<QString, Rows> inteiras;  // every table before the walk
    static inline QMap<QString, Rows> semMarcas; // and without the deletion marks and kept figures
};

// What a document keeps of its note and movement, an account's balance and a product's stock follow other
// rows; a row marked deleted is a deletion, not a change.
QHash<QString, QStringList> foraDaAlteracao() {
    QHash<QString, QStringList> fora{
        {"TBL_OS", {"CHNF_2", "NFEDEL_CODIGO", "NFEDEL_NNF_B08", "CHCOD_MOVIMENTO", "PAG", "DATAPAG"}},
        {"TBL_VENDA", {"CHNF_2", "NFEDEL_CODIGO", "NFEDEL_NNF_B08", "CHCOD_MOVIMENTO", "PAG", "DATAPAG"}},
        {"TBL_COMPRA", {"CHNF_2", "NFEDEL_CODIGO", "NFEDEL_NNF_B08", "CHCOD_MOVIMENTO", "PAG", "DATAPAG"}},
        {"TBL_CONTAS_FIN", {"SALDO"}},
    };
    // a movement's total follows its items
    fora["TBL_MOVIMENTO"] << kExclusao << "VALOR_TOTAL";
    fora["TBL_ITENS_MOV"] << kExclusao;
    return fora;
}

} // namespace

TEST_P(ClerkRightsTest, TheWithheldRightLandsNothingOnItsScreenAndTheKeptRightsAreNeverRefused) {
    const Caso& caso = GetParam();
    const Janela& janela = [&] {
        for (const auto& [k, j] : janelas())
            if (k == caso.janela) return j;
        return Janela{};
    }();
    const Tela& tela = telas().value(caso.tela);
    const int numeroTela = telaDe(caso.tela);
    const int numeroJanela = telaDe(caso.janela);
    ASSERT_GT(numeroTela, 0);
    semUmDireito(numeroTela, caso.tipo);
    if (inteiras.isEmpty()) {
        inteiras = fingerprint();
        semMarcas = fingerprint(foraDaAlteracao());
    }
    QHash<QString, QStringList> marcasAntes;
    for (const QString& t : tela.tabelas)
        marcasAntes.insert(t, marcadas(t));
    const int alteracoesAntes = registrosDeAlteracao();

    // the correction, as stored right after its save, and whether the editor logs its changes
    QString corrigido;
    bool registraAlteracoes = false;
    int alteracoesDepois = 0;
    work(telas().value(caso.janela).janela, {}, janela.registro ? QVariant(janela.registro) : QVariant(),
         [&](WindowWalker& walker, TForm* f) {
             // a window of no record of its own is filled in as before its buttons
             walker.setTyping(!janela.digita);
             auto* editor = qobject_cast<TFCadModelo*>(f);
             if (!janela.digita || !editor) return;
             walker.setBeforeDeleting(
                 [editor, registro = janela.registro](QWidget*) { reabre(*editor, registro); });
             registraAlteracoes = !editor->Nome_Tela_Historico.isEmpty();
             const QString campo = corrigeORegistro(f);
             if (campo.isEmpty()) return;
             corrigido =
                 scalar(QString("SELECT %1 FROM %2 WHERE %3 = %4")
                            .arg(campo, editor->upTabela.table(), editor->upTabela.keyFields().first())
                            .arg(janela.registro))
                     .toString();
             alteracoesDepois = registrosDeAlteracao();
         });

    // nothing the withheld right covers landed on the screen's rows
    const auto depois =
        fingerprint(caso.tipo == db::WriteKind::Modify ? foraDaAlteracao() : QHash<QString, QStringList>());
    const auto& antes = caso.tipo == db::WriteKind::Modify ? semMarcas : inteiras;
    // a line kept changes with the modify right alone; it is made and goes with its record
    const QStringList cobertas =
        tela.tabelas + (caso.tipo == db::WriteKind::Modify ? tela.linhas : QStringList());
    for (const QString& t : cobertas) {
        const Rows& a = antes.value(t);
        const Rows& d = depois.value(t);
        for (auto r = d.cbegin(); r != d.cend(); ++r) {
            if (caso.tipo == db::WriteKind::Insert)
                EXPECT_TRUE(a.contains(r.key()))
                    << "row made in " << t.toStdString() << ": " << r.key().toStdString();
            if (caso.tipo == db::WriteKind::Modify && a.contains(r.key()))
                EXPECT_EQ(a.value(r.key()), r.value())
                    << "row changed in " << t.toStdString() << ": " << r.key().toStdString();
        }
        if (caso.tipo == db::WriteKind::Delete) {
            for (auto r = a.cbegin(); r != a.cend(); ++r)
                EXPECT_TRUE(d.contains(r.key()))
                    << "row deleted in " << t.toStdString() << ": " << r.key().toStdString();
            EXPECT_EQ(marcadas(t), marcasAntes.value(t)) << "rows marked deleted in " << t.toStdString();
        }
    }

    // the refusals told are the withheld right's alone
    const QString tipo = QString("\"%1\"").arg(nomeDoTipo(caso.tipo));
    for (const QString& recusa : rightsRefusals())
        EXPECT_TRUE(recusa.contains(tipo) && (recusa.contains(QString("\"%1\"").arg(numeroTela)) ||
                                              (numeroTela == numeroJanela && recusa.contains("nesta tela"))))
            << "refused although the right is kept: " << recusa.toStdString();

    // the change typed is saved, with its change-log row, while the modify right on the window's screen is
    // kept
    if (janela.digita) {
        const bool podeAlterar = !(caso.tipo == db::WriteKind::Modify && numeroTela == numeroJanela);
        EXPECT_EQ(corrigido.contains('X', Qt::CaseInsensitive), podeAlterar)
            << "the correction typed: " << corrigido.toStdString();
        if (registraAlteracoes)
            EXPECT_EQ(alteracoesDepois > alteracoesAntes, podeAlterar) << "the change log of the correction";
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ClerkRightsTest);

// Rights hold whatever the locale: the walk has no cases in the second locale pass.
INSTANTIATE_TEST_SUITE_P(Clerk, ClerkRightsTest,
                         ::testing::ValuesIn(qEnvironmentVariableIsEmpty("VELK_TEST_LOCALE")
                                                 ? casos()
                                                 : std::vector<Caso>()),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             const char* sem = info.param.tipo == db::WriteKind::Insert   ? "SemIncluir"
                                               : info.param.tipo == db::WriteKind::Modify ? "SemAlterar"
                                                                                          : "SemExcluir";
                             return (info.param.janela + "_" + info.param.tela + "_" + sem).toStdString();
                         });
