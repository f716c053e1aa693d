/*
 * Checks the list of titles and its report dialog: which rows each preset selects, how they are
 * coloured, how the buttons open other forms, and what the printed listing holds. All tests run on
 * the ten titles that carteira() stores, so the expected orders and totals change with that
 * fixture. Modal windows are answered by steps queued on a ModalScript before the click that opens
 * them, because the click returns only when the window closes. The report is checked as text:
 * previa() gathers the texts of the preview's pages and depois() picks the one that follows a
 * label.
 */
#include "CadChequeU.h"
#include "ChequeFixture.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "ImpChequeU.h"
#include "LtChequeU.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RadioChoice.h"
#include "RelChequesU.h"
#include "ReportPages.h"
#include "WindowInput.h"

#include "DbRadioGroup.h"
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

class ChequeListaTest : public ChequeTest {
protected:
    // Reads the rows by index, which leaves the query on its current record; moving it would
    // change which row is painted as current. An empty list gives an empty result.
    static QStringList numerosLista(TFLtCheque* l) {
        QStringList out;
        db::Query& q = l->qryPrincipal;
        for (int r = 0; r < q.RecordCount(); ++r)
            out << q.valueAt(r, q.FieldByName("NUMERO").Index()).toString();
        return out;
    }
    static void escolhe(RadioChoice* rg, int index) {
        QRadioButton* b = rg->button(index);
        // Aims at the indicator near the left edge, since the blank part of a wide radio button
        // does not react to clicks.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Previews the report with the dialog's choices and gives the texts of its pages.
    static QStringList previa(TFRelCheques* f, const QString& imagem = {}) {
        QStringList texts;
        ModalScript modal;
        // The click on spOk further down stays inside the preview until the Escape sent here, so
        // texts is complete when that click returns.
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            for (const TextAt& t : allTexts(*p->pages()))
                texts << t.text;
            // Only a test that passes a file name leaves a picture, and just of the first page.
            if (!imagem.isEmpty()) {
                QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
                EXPECT_TRUE(report::PageRenderer::image(p->pages()->page(0), 110)
                                .save(VELK_BINARY_DIR "/test-artifacts/" + imagem));
            }
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Objects released with deleteLater() wait for the event loop to destroy them. Handling
        // those events here keeps a closed window from lingering into the test's next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }
    // The text right after `rotulo` on the pages.
    static QString depois(const QStringList& texts, const QString& rotulo) {
        // Takes the first exact match of the label. A label that is absent or comes last gives
        // "(none)", so the comparison fails with a readable value instead of reading past the end.
        const int i = int(texts.indexOf(rotulo));
        return i < 0 || i + 1 >= texts.size() ? QString("(none)") : texts[i + 1];
    }
};

} // namespace

TEST_F(ChequeListaTest, PresetsPickTheTitlesOfEachStateAndRowsAreColouredByTypeAndState) {
    carteira();
    TFLtCheque* l = openList<TFLtCheque>();
    EXPECT_EQ(l->windowTitle(), "Listagem de Títulos Cheques / Duplicatas");
    // This order is used again below: a title's position here is taken as its row in the grid's
    // model.
    const QStringList todas = {"BAIX-2",  "DEPOSIT", "ANT-RP", "ANT-SF", "ANT-PD",
                               "BAIXADO", "DEVOLV",  "REPASS", "NOVO-C", "NOVO-D"};
    EXPECT_EQ(numerosLista(l), todas) << "newest first";
    QStringList titulos;
    auto* model = l->Grid1->queryModel();
    for (int c = 0; c < model->columnCount(); ++c)
        titulos << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titulos,
              (QStringList{"Código", "Carteira", "Número", "Banco / Praça Pagamento", "Beneficiário",
                           "Sacado (Duplicata) / Emissor (Cheque)", "Dt. Vencimento", "Dt. Prevista Baixa",
                           "Dt. Baixa", "Tipo", "Sit.", "Valor", "Origem", "Observação"}));
    // the situation alone in bold
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_EQ(model->index(0, c).data(Qt::FontRole).value<QFont>().bold(), titulos[c] == "Sit.")
            << titulos[c].toStdString();

    // Each row's origin text and colours (the current row apart).
    struct Linha {
        const char* numero;
        const char* origem;
        QColor fundo, texto;
    };
    const QColor claro = TFLtModelo::Cor3DClara(), verde = TFLtCheque::CorVerdeDinheiro();
    // The text colour tells the type, red for a debit and blue for a credit, and the ground tells
    // the state: claro for settled, verde for without funds, white for the rest. ANT-SF, a credit
    // without funds, is therefore blue on verde.
    const Linha linhas[] = {
        {"NOVO-D", "O.S. 70", Qt::white, Qt::red},      {"NOVO-C", "Venda 80", Qt::white, Qt::blue},
        {"REPASS", "Sem Origem", Qt::white, Qt::blue},  {"DEVOLV", "Sem Origem", verde, Qt::red},
        {"BAIXADO", "Compra 90", claro, Qt::blue},      {"ANT-PD", "O.S. Agrupada", Qt::white, Qt::red},
        {"ANT-SF", "Iten Borderô 6", verde, Qt::blue},  {"ANT-RP", "Sem Origem", Qt::white, Qt::red},
        {"DEPOSIT", "Sem Origem", Qt::white, Qt::blue}, {"BAIX-2", "Sem Origem", claro, Qt::red}};
    const int colOrigem = int(titulos.indexOf("Origem"));
    l->qryPrincipal.Last(); // NOVO-D is current
    for (const Linha& x : linhas) {
        const int r = int(todas.indexOf(x.numero));
        EXPECT_EQ(model->index(r, colOrigem).data().toString(), QString::fromUtf8(x.origem)) << x.numero;
        // The current row turns the scheme round: its type's colour becomes the ground under white
        // text. NOVO-D, a debit, is thus white on red and cannot be compared with the colours in
        // the table.
        if (QString(x.numero) == "NOVO-D") {
            EXPECT_EQ(model->index(r, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
            EXPECT_EQ(model->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
            continue;
        }
        EXPECT_EQ(model->index(r, 0).data(Qt::BackgroundRole).value<QColor>(), x.fundo) << x.numero;
        EXPECT_EQ(model->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), x.texto) << x.numero;
    }
    // The current credit is filled blue.
    l->qryPrincipal.Locate("NUMERO", "NOVO-C");
    EXPECT_EQ(model->index(int(todas.indexOf("NOVO-C")), 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::blue));

    // botao is the index in rbSeleciona, not the position in this table.
    struct Preset {
        int botao;
        const char* legenda;
        QStringList numeros;
    };
    // "Todas" comes last so that it has to bring back all ten rows after a narrower choice.
    // REPASS, ANT-RP and DEPOSIT appear under no other preset.
    const Preset presets[] = {{1, "Desp.Baixada", {"BAIX-2"}},
                              {2, "Rec. Baixada", {"BAIXADO"}},
                              {3, "Desp.Pré-Datado", {"ANT-PD", "NOVO-D"}},
                              {4, "Rec. Pré-Datado", {"NOVO-C"}},
                              {5, "Desp.Sem Fundo", {"DEVOLV"}},
                              {6, "Rec.Sem Fundo", {"ANT-SF"}},
                              {0, "Todas", todas}};
    for (const Preset& p : presets) {
        QRadioButton* b = l->rbSeleciona[p.botao];
        EXPECT_EQ(b->text(), QString::fromUtf8(p.legenda));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_EQ(numerosLista(l), p.numeros) << p.legenda;
    }

    // The legend in place of the presets, and back with the last preset still in force.
    QTest::mouseClick(l->rbSeleciona[5], Qt::LeftButton, {}, QPoint(6, l->rbSeleciona[5]->height() / 2));
    // Preset 5 was chosen just before because it leaves one row, DEVOLV: if the legend reset the
    // choice, the list at the end would differ.
    QTest::mouseClick(l->sbLegenda, Qt::LeftButton);
    EXPECT_EQ(l->sbLegenda->text(), "Ocultar Legenda");
    EXPECT_TRUE(l->pnLegenda->isVisible());
    EXPECT_FALSE(l->pnSeleciona->isVisible());
    QStringList amostras;
    for (QLabel* a : l->lbAmostras)
        amostras << a->text();
    EXPECT_EQ(amostras, (QStringList{"Débito - Baixado", "Débito - Pré-Datado", "Crédito - Baixado",
                                     "Crédito - Pré-Datado", "Débito - Sem Fundo", "Crédito - Sem Fundo"}));
    // Sample 4 is "Débito - Sem Fundo", which must have the same ground as the rows without funds.
    EXPECT_EQ(l->lbAmostras[4]->palette().color(QPalette::Window), verde);
    QTest::mouseClick(l->sbLegenda, Qt::LeftButton);
    EXPECT_EQ(l->sbLegenda->text(), "Ver Legenda");
    EXPECT_TRUE(l->pnSeleciona->isVisible());
    EXPECT_TRUE(l->rbSeleciona[5]->isChecked());
    EXPECT_EQ(numerosLista(l), QStringList{"DEVOLV"});
    delete l;
}

// Three windows are opened from one list in turn, each with its own step queued before the click:
// a new title given up, a stored title renamed, and the report dialog.
TEST_F(ChequeListaTest, NovoAndEditarOpenTheTitleEditorAndTheListReturnsToTheTitleSaved) {
    carteira();
    TFLtCheque* l = openList<TFLtCheque>();
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCheque>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert);
        EXPECT_TRUE(e->rgTipo->isEnabled()) << "no type given by the list";
        // Escape on a title still in Insert asks about saving; "Não" drops it. The answer has to
        // be queued before the key is sent.
        prompter.expect("Deseja Salvar as alterações?", "Não");
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(l->spIncluir, Qt::LeftButton);

    // Editar opens the list's current title, so the list is placed on ANT-PD first.
    l->qryPrincipal.Locate("NUMERO", "ANT-PD");
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCheque>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edNumero->text(), "ANT-PD");
        // Saved with Ctrl+S before Escape, so that closing raises no question; none is queued.
        input::retype(e->edNumero, "ANT-PD-2");
        input::ctrl(e, Qt::Key_S);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(l->spEditar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // The new number shows that the list was read again after the editor closed, and code 6 that
    // it is still on the same title.
    EXPECT_EQ(l->qryPrincipal.FieldByName("NUMERO").AsString(), "ANT-PD-2")
        << "the list is on the title saved";
    EXPECT_EQ(l->qryPrincipal.FieldByName("CODIGO").AsInteger(), 6);

    modal.then([&](QDialog* w) {
        EXPECT_NE(qobject_cast<TFRelCheques*>(w), nullptr);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(l->spImprime, Qt::LeftButton);
    delete l;
}

// The dialog is left with several mistakes at once and they are mended one by one, so each message
// shows which check comes next: dates in reverse, client missing, a date missing, number missing.
TEST_F(ChequeListaTest, TheReportDialogChecksItsChoicesInOrder) {
    carteira();
    auto* f = createForm<TFRelCheques>(nullptr);
    ASSERT_FALSE(f->Refused());
    f->show();
    EXPECT_EQ(f->windowTitle(), "Cheques por Dia");
    EXPECT_EQ(f->rgCliente->index(), 0);
    EXPECT_FALSE(f->cbCliente->isEnabled());
    EXPECT_EQ(f->cbCliente->currentIndex(), -1);
    EXPECT_FALSE(f->gbPeriodo->isEnabled());
    EXPECT_EQ(f->rgSituacao->index(), 0);
    EXPECT_FALSE(f->edNumero->isEnabled());
    EXPECT_EQ(f->rgTipo->index(), 0);
    // No order is chosen at the start, unlike the other groups checked here, which begin on their
    // first item.
    EXPECT_EQ(f->rgOrdem->index(), -1);
    EXPECT_EQ(f->btnAsc->text(), "Asc.");
    EXPECT_EQ(f->btnDesc->text(), "Desc.");
    EXPECT_FALSE(f->rgPeriodo->isVisible());

    // Situation 2 uses the period, so its box is enabled and takes a title to match; situation 1,
    // further down, disables it again.
    escolhe(f->rgSituacao, 2);
    EXPECT_TRUE(f->gbPeriodo->isEnabled());
    EXPECT_EQ(f->gbPeriodo->title(), " Período de Pré-Datado ");
    input::retype(f->edDataInicial, "30062024");
    input::retype(f->edDataFinal, "01062024");
    // Asks for a client without choosing one, while the dates run from 30/06 back to 01/06. The
    // dates are reported first.
    escolhe(f->rgCliente, 1);
    EXPECT_TRUE(f->cbCliente->isEnabled());
    prompter.expect("Data inicial maior que data final!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // focusWidget() is asked of the form itself, so the answer does not depend on which window the
    // desktop has active.
    EXPECT_EQ(f->focusWidget(), f->edDataInicial);
    // With one date empty there is nothing to compare, so the check passes on to the client; the
    // missing date is reported only once a client is chosen.
    input::retype(f->edDataInicial, "");
    prompter.expect("Informar o Cliente !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    f->cbCliente->setCurrentIndex(f->cbCliente->findText("BETA COMERCIO DE PNEUS E ACESSORIOS LTDA"));
    prompter.expect("É necessário informar a data Inicial e Data Final !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    input::retype(f->edDataInicial, "01062024");
    input::retype(f->edDataFinal, "30062024");
    escolhe(f->rgNumero, 1);
    prompter.expect("Informar o Número do Cheque !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(f->focusWidget(), f->edNumero);
    EXPECT_EQ(prompter.pending(), 0);

    // Without a situation that uses it the period is not checked, whatever it holds.
    escolhe(f->rgNumero, 0);
    escolhe(f->rgCliente, 0);
    escolhe(f->rgSituacao, 1);
    EXPECT_FALSE(f->gbPeriodo->isEnabled());
    // This is the half-filled period that was refused above; under situation 1 the preview opens
    // all the same.
    input::retype(f->edDataFinal, "");
    const QStringList s = previa(f);
    EXPECT_TRUE(s.contains("Listagem de Cheques"));
    EXPECT_FALSE(s.contains("ANT-PD")) << "returned titles only";
    EXPECT_TRUE(s.contains("DEVOLV"));
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_FALSE(f->qryPrincipal.Active()) << "closed after the preview";
    delete f;
}

// Prints three times from the same dialog: all titles, a single number, and a number that matches
// none.
TEST_F(ChequeListaTest, TheListingPrintsEachTitleWithItsOriginAndTheTotalsPerState) {
    carteira();
    auto* f = createForm<TFRelCheques>(nullptr);
    ASSERT_FALSE(f->Refused());
    f->show();
    escolhe(f->rgOrdem, 1);
    QStringList s = previa(f, "finance_cheques.png");
    for (const char* t : {"Listagem de Cheques", "Núm.", "Banco", "Dt. Prev.", "Cliente", "Tp.", "Sit.",
                          "Valor", "Dt. Baixa", "Origem", "Legenda:", "SF : Sem Fundo", "PD : Pré-Datado",
                          "OK : Baixado/Compensado", "RP : Repassado", "Tp : Tipo"})
        EXPECT_TRUE(s.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(depois(s, "Total de SF:"), "110,00");
    EXPECT_EQ(depois(s, "Total de PD:"), "90,10");
    EXPECT_EQ(depois(s, "Total de OK:"), "50,30");
    // REPASS with 30,00 and ANT-RP with 80,00 make up this total; the run limited to ANT-RP below
    // prints 80,00.
    EXPECT_EQ(depois(s, "Total de RP:"), "110,00");
    // A line: number, bank, expected date, client, type, state, value, settlement date, origin.
    const int repass = int(s.indexOf("REPASS"));
    ASSERT_GE(repass, 0);
    // Eight texts for nine columns: REPASS has no settlement date and an empty cell leaves no
    // text, so the origin comes right after the value.
    EXPECT_EQ(s.mid(repass, 8),
              (QStringList{"REPASS", "ITAU", "07/06/2024", "ALFA", "C", "RP", "30,00", "Movimento 900"}));
    const int deposito = int(s.indexOf("DEPOSIT"));
    ASSERT_GE(deposito, 0);
    // The offset of 4 skips number, bank, expected date and client, and lands on the type. It
    // holds only for a line in which those four are filled.
    EXPECT_EQ(s.mid(deposito + 4, 3), (QStringList{"C", "AB", "90,00"}))
        << "no state: its situation, no total";
    EXPECT_EQ(s.mid(int(s.indexOf("NOVO-D")) + 4, 2), (QStringList{"D", "PD"}));
    EXPECT_EQ(s.mid(int(s.indexOf("BAIX-2")) + 4, 3), (QStringList{"D", "OK", "0,25"}))
        << "a value under one real keeps its zero";
    // The list's own order, newest first, has BAIX-2 ahead of ANT-PD, so this comparison fails if
    // the chosen order is ignored.
    EXPECT_LT(s.indexOf("ANT-PD"), s.indexOf("BAIX-2")) << "ordered by number";

    escolhe(f->rgNumero, 1);
    input::retype(f->edNumero, "ANT-RP");
    s = previa(f);
    EXPECT_EQ(depois(s, "Total de RP:"), "80,00");
    // A total of zero prints as ",00", with no digit before the comma, unlike the "0,25" of a
    // title's own line.
    for (const char* t : {"Total de SF:", "Total de PD:", "Total de OK:"})
        EXPECT_EQ(depois(s, t), ",00") << t;

    // A number that matches no title is not refused: the preview still opens, and previa() depends
    // on that to run its step.
    input::retype(f->edNumero, "NENHUM");
    s = previa(f);
    EXPECT_EQ(depois(s, "Total de RP:"), ",00") << "an empty listing with zero totals";
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}
