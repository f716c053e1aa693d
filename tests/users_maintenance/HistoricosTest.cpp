/*
 * Checks the list of logins and the list of record changes against rows the tests insert
 * themselves. The fixture's acesso and evento run the insert statements held by Modulo, each in a
 * transaction of its own, so the lists read rows of the shape the program writes. A test inserts
 * first, then opens the list, and then compares what the grid, its titles and the filter combo
 * show. Both tests end by filtering through the toolbar, which runs the query again on the same
 * rows.
 */
#include "LtAcessoLoginU.h"
#include "LtHistCadastrosU.h"
#include "ModuloU.h"
#include "UsersFixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The rows the grid shows, cells joined by "|".
QStringList grade(TFLtModelo* f) {
    // Cells come from displayText, so the comparison sees the formatted text and not the stored
    // value; an empty last cell leaves the line ending in "|".
    QStringList out;
    auto* m = f->Grid1->queryModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->displayText(r, c);
        out << cells.join('|');
    }
    return out;
}

QStringList titulos(TFLtModelo* f) {
    QStringList out;
    auto* m = f->Grid1->queryModel();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->title(c);
    return out;
}

QStringList campos(TFLtModelo* f) {
    QStringList out;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        out << f->cbCampo->itemText(i);
    return out;
}

} // namespace

class HistoricosTest : public UsersTest {
protected:
    // A login's row as the core writes it; the exit stays empty until the main window closes.
    void acesso(int usuario, const QDateTime& entrada, const QDateTime& saida = {}) {
        // The local transaction must be committed before the list opens, because Firebird shows
        // other transactions committed rows only.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(Modulo->UP_ACESSOS.InsertSQL);
        q.ParamByName("CH_COD_USUARIO").setAsInteger(usuario);
        q.ParamByName("USUARIO").setAsString("LOGIN");
        q.ParamByName("SISTEMA").setAsString("VELKORA");
        q.ParamByName("DT_ACESSO").setAsDateTime(entrada);
        // A default QDateTime is invalid and becomes a null QVariant, so leaving out the third
        // argument stores an open login with a null exit.
        q.ParamByName("DT_SAIDA").setValue(saida.isValid() ? QVariant(saida) : QVariant());
        q.ParamByName("N_HD").setAsString("HD");
        q.ParamByName("TIPO").setAsString("E");
        q.ExecSQL();
        t.Commit();
    }
    // The type letter goes in unchecked, which lets a test store a letter the list has no word
    // for.
    void evento(int usuario, const QString& tipo, int codigo, const QString& tela, const QDateTime& quando) {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(Modulo->Up_Hist_Cadastro.InsertSQL);
        q.ParamByName("CH_COD_USUARIO").setAsInteger(usuario);
        q.ParamByName("DATA_HORA").setAsDateTime(quando);
        q.ParamByName("TIPO").setAsString(tipo);
        q.ParamByName("CODIGO_TELA").setAsInteger(codigo);
        q.ParamByName("NOME_TELA").setAsString(tela);
        q.ExecSQL();
        t.Commit();
    }
};

TEST_F(HistoricosTest, AccessListShowsLoginsOfExistingUsersNewestFirst) {
    const QDate d(2026, 5, 4);
    acesso(2, QDateTime(d, QTime(8, 0)), QDateTime(d, QTime(12, 0)));
    // Code 99 belongs to no user, so this login must be missing below: three rows go in and two
    // are expected.
    acesso(99, QDateTime(d, QTime(9, 0)), QDateTime(d, QTime(9, 30)));
    // The latest entry, at 10:00, so MARIA comes before JOAO, who entered at 8:00.
    acesso(3, QDateTime(d, QTime(10, 0)));
    auto* f = openList<TFLtAcessoLogin>();
    EXPECT_EQ(f->windowTitle(), "Listagem de Acessos ao Sistema");
    EXPECT_EQ(titulos(f), (QStringList{"Nome (Usuário de Acesso)", "Login (Usuário de Acesso)",
                                       "Dt. e Hora de Acesso", "Dt. e Hora de Saída"}));
    const QStringList linhas = grade(f);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].startsWith("MARIA LUZ|MARIA|")) << linhas[0].toStdString();
    // The exit is the last column, so a null exit shows as a trailing "|", and a filled one, as in
    // JOAO's row, does not.
    EXPECT_TRUE(linhas[0].endsWith("|")) << "exit of a login still open";
    EXPECT_TRUE(linhas[1].startsWith("JOAO SILVA|JOAO|")) << linhas[1].toStdString();
    EXPECT_FALSE(linhas[1].endsWith("|"));
    EXPECT_EQ(campos(f), (QStringList{"Nome (Usu. Acesso)", "Login (Usu. Acesso)", "Dt. e Hora de Acesso",
                                      "Dt. e Hora de Saída", "Todos"}));
    EXPECT_FALSE(f->spIncluir->isVisibleTo(f));
    EXPECT_FALSE(f->spEditar->isVisibleTo(f));
    EXPECT_FALSE(f->spExcluir->isVisibleTo(f));
    EXPECT_FALSE(f->sp_filtrorapido->isEnabled());
    EXPECT_FALSE(f->spFiltrar->isVisibleTo(f));
    EXPECT_TRUE(f->sp_proximo->isVisibleTo(f)) << "paged as every list";

    // Filtering by login through the toolbar.
    const int i = f->cbCampo->findText("Login (Usu. Acesso)");
    f->cbCampo->setCurrentIndex(i);
    // QComboBox emits activated only for a choice made by the user; after setCurrentIndex it has
    // to be emitted by hand for the form to react.
    emit f->cbCampo->activated(i);
    f->edValorString->setText("JO");
    click(f->sbExecutar);
    // "JO" fits the login JOAO and not MARIA, so one of the two rows remains.
    ASSERT_EQ(grade(f).size(), 1);
    EXPECT_TRUE(grade(f).first().startsWith("JOAO SILVA|"));
}

TEST_F(HistoricosTest, HistoryListNamesEachEventPerLogin) {
    const QDateTime t(QDate(2026, 5, 4), QTime(10, 0));
    // JOAO's events are one minute apart, 10:00, 10:01 and 10:02, and are expected back in
    // reverse: D, E, I.
    evento(2, "I", 7, "Cadastro de Grupos", t);
    evento(2, "E", 7, "Cadastro de Grupos", t.addSecs(60));
    evento(2, "D", 7, "Cadastro de Grupos", t.addSecs(120));
    // "X" is none of I, E and D, so its word comes out empty, giving "MARIA||5|..." in the
    // summary.
    evento(3, "X", 5, "Cadastro de Usuários", t);
    evento(99, "I", 1, "Cadastro de Usuários", t);
    auto* f = openList<TFLtHistCadastros>();
    EXPECT_EQ(f->windowTitle(), "Listagem do Histórico de Cadastros");
    EXPECT_EQ(titulos(f), (QStringList{"Nome do Usuário", "Login do Usuário", "Dt. e Hora do Evento",
                                       "Tipo do Evento", "Código do Cadastro", "Nome da Tela de Cadastro"}));
    QStringList resumo;
    for (const QString& l : grade(f)) {
        // Cells 0 and 2, the name and the time, are left out of the summary; the order of the rows
        // still shows the sorting by time.
        const QStringList c = l.split('|');
        resumo << c[1] + "|" + c[3] + "|" + c[4] + "|" + c[5];
    }
    EXPECT_EQ(resumo, (QStringList{"JOAO|EXCLUSÃO|7|Cadastro de Grupos", "JOAO|EDIÇÃO|7|Cadastro de Grupos",
                                   "JOAO|INCLUSÃO|7|Cadastro de Grupos", "MARIA||5|Cadastro de Usuários"}));
    EXPECT_EQ(campos(f),
              (QStringList{"Nome do Usuário", "Login do Usuário", "Data do Evento", "Código do Cadastro",
                           "Tela de Cadastro", "Tipo do Evento (I,E,D)", "Todos"}));
    auto* obs = f->findChild<QLabel*>("lbObs");
    ASSERT_NE(obs, nullptr);
    EXPECT_EQ(obs->text(),
              "Obs: Para filtrar por \"Tipo do Evento\" use:\nI para Inclusão, E para Edição e D "
              "para Exclusão");

    // The note's letters filter the events; a quote in the value is only text.
    const int i = f->cbCampo->findText("Tipo do Evento (I,E,D)");
    // "E" finds the single edit, while a lone quote finds nothing and must not break the statement
    // that the filter runs.
    for (const auto& [valor, n] : {std::pair{QString("E"), 1}, {QString("'"), 0}}) {
        f->cbCampo->setCurrentIndex(i);
        emit f->cbCampo->activated(i);
        f->edValorString->setText(valor);
        click(f->sbExecutar);
        EXPECT_EQ(grade(f).size(), n) << valor.toStdString();
    }
}
