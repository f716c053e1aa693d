/*
 * Drives the system settings window as a user would and checks what it leaves in its three stores:
 * the TBL_CONFIG items, the TBL_CONFIG_AGENDA row and Config.ini. The usual path is to prepare the
 * stores, open the window, type or click, queue the expected message, save, and read the stores
 * back directly. Two tables at the top pair item names with what the window shows, and several
 * tests walk them. The start-up globals are a fourth piece of shared state: they are filled from
 * Config.ini before the window opens, so a test that rewrites the file reads it again before
 * opening.
 */
#include "SettingsFixture.h"

#include "ConfiguracaoSistemaU.h"
#include "Database.h"
#include "LookupFieldU.h"
#include "Query.h"
#include "RightsCases.h"
#include "Transaction.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Appears at two moments: while an out-of-range number is being typed, and again when the field is
// left or the window is saved.
const QString kPeriodo = "O período deve estar entre 1 e 1439 minutos!";
const QString kSucesso = "Alterações feitas com sucesso!";

// A group with nothing selected has a negative index and gives an empty string, so a stored value
// that matches neither button can be told apart from "Sim" and "Não".
QString choice(RadioChoice* c) {
    return c->index() < 0 ? QString() : c->button(c->index())->text();
}

// What the window shows for each item.
const QList<std::pair<QString, std::function<QString(TFConfiguracao&)>>>& shownItems() {
    // The order matters: MissingItemsShowTheirDefaultsAndTheFirstSaveStoresEveryOne pairs entry i
    // with expected[i] and stored[i]. An item added here needs a value at the same position in
    // both of those lists. Each entry is a function taking the window, so the one static list
    // serves every window a test opens.
    static const QList<std::pair<QString, std::function<QString(TFConfiguracao&)>>> items{
        {"QTD_LINHAS", [](TFConfiguracao& f) { return f.edNumLinhas->text(); }},
        {"PORC_SERV_MEC", [](TFConfiguracao& f) { return f.edPorcServMec->text(); }},
        {"AGRUPA_SERV_MEC", [](TFConfiguracao& f) { return choice(f.rgAgrupaComissao); }},
        {"IMPRIME_OBS", [](TFConfiguracao& f) { return choice(f.rgImprimeObs); }},
        {"IMP_TERMICA", [](TFConfiguracao& f) { return f.cpimptermica->currentText(); }},
        {"IMP_MATRICIAL", [](TFConfiguracao& f) { return f.cbimpmatricial->currentText(); }},
        {"OBS_OS", [](TFConfiguracao& f) { return f.edObsOS->text(); }},
        {"OBS_ORC", [](TFConfiguracao& f) { return f.edObsOrc->text(); }},
        {"TEXTO_RODAPE", [](TFConfiguracao& f) { return f.edTextoRodape->text(); }},
        {"SLOGAN_ORC", [](TFConfiguracao& f) { return f.edSlogan->text(); }},
        {"COMENTARIO_ORC", [](TFConfiguracao& f) { return f.edComentario->text(); }},
        {"DESC_MAX_SERV", [](TFConfiguracao& f) { return f.ceDescMaxServ->text(); }},
        {"DESC_MAX_PROD", [](TFConfiguracao& f) { return f.ceDescMaxProd->text(); }},
        {"DESC_MAX_FINAL", [](TFConfiguracao& f) { return f.ceDescMaxFinal->text(); }},
        {"OS_DUAS_VIAS", [](TFConfiguracao& f) { return choice(f.rgOSduasVias); }},
        {"QTD_MAX_IMP_ORC", [](TFConfiguracao& f) { return f.ceMaxImpOrc->text(); }},
        {"QTD_MAX_IMP_OS", [](TFConfiguracao& f) { return f.ceMaxImpOS->text(); }},
        {"PORC_ISS", [](TFConfiguracao& f) { return f.edPorcISS->text(); }},
        {"VALIDADE_ORC", [](TFConfiguracao& f) { return f.ceValidadeOrc->text(); }},
        {"SCRIPT_ORC", [](TFConfiguracao& f) { return f.mmScriptOrcamento->toPlainText(); }},
        {"OBRIG_CLI_NASC", [](TFConfiguracao& f) { return choice(f.rgObrigCli_DtNasc); }},
        {"OBRIG_CLI_FONE1", [](TFConfiguracao& f) { return choice(f.rgObrigCli_Fone1); }},
        {"OBRIG_CLI_FONE2", [](TFConfiguracao& f) { return choice(f.rgObrigCli_Fone2); }},
        {"OBRIG_CLI_FONE3", [](TFConfiguracao& f) { return choice(f.rgObrigCli_Fone3); }},
        {"OBRIG_CLI_CEP", [](TFConfiguracao& f) { return choice(f.rgObrigCli_Cep); }},
        {"OBRIG_CLI_END", [](TFConfiguracao& f) { return choice(f.rgObrigCli_Endereco); }},
        {"OBRIG_OS_MEC", [](TFConfiguracao& f) { return choice(f.rgObrigOS_Mecanico); }},
        {"OBRIG_OS_KM", [](TFConfiguracao& f) { return choice(f.rgObrigOS_Km); }},
        {"CONTA_PD_OS_INDIV", [](TFConfiguracao& f) { return f.lkContaOSIndiv->edLookup->text(); }},
        {"CONTA_PD_OS_AGRUP", [](TFConfiguracao& f) { return f.lkContaOSAgrup->edLookup->text(); }},
        {"CONTA_PD_COMPRA", [](TFConfiguracao& f) { return f.lkContaCompra->edLookup->text(); }},
        {"CONTA_PD_VENDA", [](TFConfiguracao& f) { return f.lkContaVenda->edLookup->text(); }},
        {"CONTA_PD_DEVOLUCAO", [](TFConfiguracao& f) { return f.lkContaDevolucao->edLookup->text(); }},
        {"CONTA_PD_COMISSAO_FUNC", [](TFConfiguracao& f) { return f.lkContaComissaoFunc->edLookup->text(); }},
        {"CONTA_PD_COMISSAO_VENDEDOR",
         [](TFConfiguracao& f) { return f.lkContaComissaoVendedor->edLookup->text(); }},
        {"BANCO_PD", [](TFConfiguracao& f) { return f.lkBanco->edLookup->text(); }},
        {"TIPO_FAT_PD", [](TFConfiguracao& f) { return f.lkTipoFatura->edLookup->text(); }},
    };
    return items;
}

// Every item with a stored value that is not its default, and how the window shows it.
const QList<std::tuple<QString, QString, QString>>& storedItems() {
    // Columns are item, stored value and shown text. The last two differ where the window
    // translates: "N" shows as "Não", and account 16 shows as its name. Key 999 has no record and
    // shows as nothing. The value "X" is deliberately in two items that treat it differently:
    // IMPRIME_OBS then shows neither choice, while OBRIG_CLI_FONE2 shows "Não".
    static const QList<std::tuple<QString, QString, QString>> items{
        {"QTD_LINHAS", "62", "62"},
        {"PORC_SERV_MEC", "12,5", "12,5"},
        {"AGRUPA_SERV_MEC", "N", "Não"},
        {"IMPRIME_OBS", "X", ""},
        {"IMP_TERMICA", "82,5 mm", "82,5 mm"},
        {"IMP_MATRICIAL", "89 mm", "89 mm"},
        {"OBS_OS", "Garantia de 90 dias", "Garantia de 90 dias"},
        {"OBS_ORC", "Orçamento 'válido'", "Orçamento 'válido'"},
        {"TEXTO_RODAPE", "Oficina \"Boa\"", "Oficina \"Boa\""},
        {"SLOGAN_ORC", "O melhor", "O melhor"},
        {"COMENTARIO_ORC", "Volte sempre", "Volte sempre"},
        {"DESC_MAX_SERV", "10", "10"},
        {"DESC_MAX_PROD", "7,5", "7,5"},
        {"DESC_MAX_FINAL", "3", "3"},
        {"OS_DUAS_VIAS", "S", "Sim"},
        {"QTD_MAX_IMP_ORC", "2", "2"},
        {"QTD_MAX_IMP_OS", "3", "3"},
        {"PORC_ISS", "5", "5"},
        {"VALIDADE_ORC", "30", "30"},
        {"SCRIPT_ORC", "Revisão completa", "Revisão completa"},
        {"OBRIG_CLI_NASC", "S", "Sim"},
        {"OBRIG_CLI_FONE1", "S", "Sim"},
        {"OBRIG_CLI_FONE2", "X", "Não"},
        {"OBRIG_CLI_FONE3", "S", "Sim"},
        {"OBRIG_CLI_CEP", "S", "Sim"},
        {"OBRIG_CLI_END", "S", "Sim"},
        {"OBRIG_OS_MEC", "S", "Sim"},
        {"OBRIG_OS_KM", "S", "Sim"},
        {"CONTA_PD_OS_INDIV", "16", "TRANSF. ENTRE CONTAS-BANCO"},
        {"CONTA_PD_OS_AGRUP", "16", "TRANSF. ENTRE CONTAS-BANCO"},
        {"CONTA_PD_COMPRA", "15", "TRANSF. ENTRE CONTAS-BANCO"},
        {"CONTA_PD_VENDA", "999", ""},
        {"CONTA_PD_DEVOLUCAO", "17", "DEVOLUCAO MERCADORIA / ENTRADA"},
        {"CONTA_PD_COMISSAO_FUNC", "18", "COMISSAO - FUNC.OPERACIONAL"},
        {"CONTA_PD_COMISSAO_VENDEDOR", "19", "COMISSAO - VENDEDORES"},
        {"BANCO_PD", "1", "CAIXA"},
        {"TIPO_FAT_PD", "2", "DINHEIRO"},
    };
    return items;
}
} // namespace

class ConfiguracaoTest : public SettingsTest {
protected:
    // The flag goes in through the prepare callback because the window returned by open is already
    // shown, and its visible tabs depend on the flag.
    TFConfiguracao* openSettings(bool agendaOnly = false) {
        return open<TFConfiguracao>([agendaOnly](TFConfiguracao& f) { f.agendaOnly = agendaOnly; });
    }
    // The message is queued before the click because it comes up while the click is being handled.
    // Passing another message is how a test states that the save must be refused.
    void save(TFConfiguracao* f, const QString& message = kSucesso) {
        prompter.expect(message);
        click(f->spSalvar);
    }
    // Each row comes back as one string with its columns joined by "|", such as "1|15|S".
    // Comparing the whole list also proves that no second row was inserted.
    QStringList agenda() { return rows("select CH_COD_USUARIO, PERIODO, ATIVAR from TBL_CONFIG_AGENDA"); }
    // Sorted by name because SQL promises no row order without it, and snapshots taken before and
    // after a save are compared as whole lists.
    QStringList allItems() {
        return rows("select ITEM_CONFIG, VALOR_CONFIG from TBL_CONFIG order by ITEM_CONFIG");
    }
    // Raw bytes show any rewriting of the file, even one that leaves each key's value the same,
    // which reading key by key with ini would miss. A file that cannot be opened gives an empty
    // array.
    QByteArray iniBytes() {
        QFile f(Arquivo_Config);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Changes an item through another attachment, as another workstation would.
    void changeElsewhere(const QString& name, const QString& value) {
        // Database, transaction and query are declared in this order so that they are destroyed in
        // reverse, the query first and the connection last.
        db::Database other;
        other.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&other);
        db::Query q(&other, &t);
        // A plain update, unlike setItem: an item without a row stays missing, so callers must use
        // a name that is already stored.
        q.setSQL("update TBL_CONFIG set VALOR_CONFIG = :V where ITEM_CONFIG = :I");
        q.ParamByName("V").setAsString(value);
        q.ParamByName("I").setAsString(name);
        q.ExecSQL();
        // Committed before returning, so the other workstation's value is already in the table
        // when the open window saves.
        t.Commit();
    }
};

TEST_F(ConfiguracaoTest, MissingItemsShowTheirDefaultsAndTheFirstSaveStoresEveryOne) {
    // The items are removed first so that the window has to fall back on its own defaults,
    // whatever the database copy holds.
    for (const auto& [name, shown] : shownItems())
        deleteItem(name);
    TFConfiguracao* f = openSettings();
    EXPECT_EQ(f->windowTitle(), "Configurações do Sistema");
    EXPECT_EQ(f->pcConfig->currentWidget(), f->tsGeral);
    EXPECT_EQ(f->edBD->text(), copy.mainPath());
    EXPECT_FALSE(f->edBD->isEnabled());
    EXPECT_EQ(f->edBackup->text(), "/dados/backup");
    EXPECT_EQ(f->edLoginInicial->text(), "ADMINISTRADOR");
    EXPECT_EQ(f->cbPapel->currentText(), "A4 (210 x 297 mm)");
    EXPECT_EQ(f->cbNegrito->currentText(), "Sim");
    EXPECT_EQ(f->rgAlternarCampo->index(), 1);
    EXPECT_TRUE(f->rbLembAnivNao->isChecked());
    // The number of days can be edited only while the reminder is on, yet the box still shows the
    // 15 read from Config.ini.
    EXPECT_FALSE(f->ceDiasAntecedencia->isEnabled());
    EXPECT_EQ(f->ceDiasAntecedencia->text(), "15");
    EXPECT_EQ(f->rgAgrupaComissao->title(), " Agrupar comissão no Mecânico Princ.?");

    // Position i belongs to shownItems()[i]. The trailing empty strings are the account, bank and
    // invoice type lookups, which show no text when they have no key.
    const QStringList expected{"60",  "50",  "Sim", "Sim", "",    "",    "",    "",    "",   "",
                               "",    "0",   "0",   "0",   "Não", "5",   "5",   "0",   "15", "",
                               "Não", "Não", "Não", "Não", "Não", "Não", "Não", "Não", "",   "",
                               "",    "",    "",    "",    "",    "",    ""};
    for (int i = 0; i < shownItems().size(); ++i)
        EXPECT_EQ(shownItems()[i].second(*f), expected[i]) << shownItems()[i].first.toStdString();

    const QByteArray iniBefore = iniBytes();
    save(f);
    // The same positions in stored form: "Sim" and "Não" become "S" and "N", and a lookup without
    // a key is stored as "0" although it shows an empty text. Empty text items are still written
    // as rows, since item would return "<faltando>" for a missing one.
    const QStringList stored{"60", "50", "S", "S", "",  "",   "",  "",  "",  "",  "",  "0", "0",
                             "0",  "N",  "5", "5", "0", "15", "",  "N", "N", "N", "N", "N", "N",
                             "N",  "N",  "0", "0", "0", "0",  "0", "0", "0", "0", "0"};
    for (int i = 0; i < shownItems().size(); ++i)
        EXPECT_EQ(item(shownItems()[i].first), stored[i]) << shownItems()[i].first.toStdString();
    // Nothing in Config.ini differed from what the start-up read.
    EXPECT_EQ(iniBytes(), iniBefore);
}

TEST_F(ConfiguracaoTest, StoredItemsAreShownAndASaveKeepsAChangeMadeElsewhere) {
    for (const auto& [name, value, shown] : storedItems())
        setItem(name, value);
    TFConfiguracao* f = openSettings();
    // Collected by name, so this test does not depend on storedItems and shownItems having the
    // same order.
    QMap<QString, QString> shownNow;
    for (const auto& [name, get] : shownItems())
        shownNow[name] = get(*f);
    for (const auto& [name, value, shown] : storedItems())
        EXPECT_EQ(shownNow[name], shown) << name.toStdString();

    // The window was opened earlier and still shows "Garantia de 90 dias" and bank 1. Neither
    // field is touched, so the save must leave the newer values alone; writing every field blindly
    // would bring the old ones back.
    changeElsewhere("OBS_OS", "Mudado em outra estação");
    changeElsewhere("BANCO_PD", "7");
    save(f);
    EXPECT_EQ(item("OBS_OS"), "Mudado em outra estação");
    EXPECT_EQ(item("BANCO_PD"), "7");
    // Items shown as neither choice, and a key without a record, stay as stored.
    EXPECT_EQ(item("IMPRIME_OBS"), "X");
    EXPECT_EQ(item("CONTA_PD_VENDA"), "999");
    // A value the window shows differently is written in its own form.
    EXPECT_EQ(item("OBRIG_CLI_FONE2"), "N");
    // Three items are left out because they no longer hold what setItem stored: two were changed
    // elsewhere, and OBRIG_CLI_FONE2 went from "X" to "N". All the others must be unchanged,
    // character for character.
    for (const auto& [name, value, shown] : storedItems())
        if (name != "OBS_OS" && name != "BANCO_PD" && name != "OBRIG_CLI_FONE2")
            EXPECT_EQ(item(name), value) << name.toStdString();
}

TEST_F(ConfiguracaoTest, TypedValuesRoundTrip) {
    TFConfiguracao* f = openSettings();
    retype(f->edObsOS, "Revisar freios; \"urgente\" 'já'");
    retype(f->edTextoRodape, "Rodapé com acento");
    // Typed with a decimal point and stored with a comma: "2.75" becomes "2,75", which is also how
    // the window shows it when opened again.
    retype(f->edPorcISS, "2.75");
    retype(f->ceValidadeOrc, "45");
    // The page is brought to the front first so that the mouse click lands on a visible button.
    // The mandatory fields need two steps, the outer page and then the inner tab that holds the
    // choice.
    f->pcConfig->setCurrentWidget(f->tsOutras);
    click(f->rgOSduasVias->button(0));
    f->pcConfig->setCurrentWidget(f->tsObrigatorios);
    f->pcObrigatorios->setCurrentIndex(1);
    click(f->rgObrigOS_Mecanico->button(0));
    f->pcConfig->setCurrentWidget(f->tsGeral);
    // Typed in lower case on purpose: the initial login is expected in Config.ini as "JOAO".
    retype(f->edLoginInicial, "joao");
    save(f);
    // Closing here makes the second half read from a new window filled from the stores, not from
    // widgets that still hold the typed text.
    f->CloseForm();

    EXPECT_EQ(item("OBS_OS"), "Revisar freios; \"urgente\" 'já'");
    EXPECT_EQ(item("PORC_ISS"), "2,75");
    EXPECT_EQ(item("VALIDADE_ORC"), "45");
    EXPECT_EQ(item("OS_DUAS_VIAS"), "S");
    EXPECT_EQ(item("OBRIG_OS_MEC"), "S");
    EXPECT_EQ(ini("DIVERSOS", "LOGIN_INICIAL"), "JOAO");

    TFConfiguracao* again = openSettings();
    EXPECT_EQ(again->edObsOS->text(), "Revisar freios; \"urgente\" 'já'");
    // Compared with the stored row, not with the typed text, so this line checks only that the
    // window and the table agree.
    EXPECT_EQ(again->edTextoRodape->text(), item("TEXTO_RODAPE"));
    EXPECT_EQ(again->edPorcISS->text(), "2,75");
    EXPECT_EQ(again->ceValidadeOrc->text(), "45");
    EXPECT_EQ(again->rgOSduasVias->index(), 0);
    EXPECT_EQ(again->rgObrigOS_Mecanico->index(), 0);
    EXPECT_EQ(again->edLoginInicial->text(), "JOAO");
}

TEST_F(ConfiguracaoTest, TypedNumbersAreStoredPlainAndZeroStaysZero) {
    const struct {
        // A pointer to member lets the table name a field before any window exists; f->*c.field
        // then finds it in the window opened for that case.
        QLineEdit* TFConfiguracao::*field;
        const char* item; // empty: DIAS_ANTEC of Config.ini
        const char* typed;
        // The stored form drops what the number does not need: "3.10" becomes "3,1" and "0,00"
        // becomes "0". A zero must be stored as "0", neither left empty nor replaced by a default
        // such as the 15 of VALIDADE_ORC.
        const char* stored;
    } cases[] = {
        {&TFConfiguracao::ceValidadeOrc, "VALIDADE_ORC", "0", "0"},
        {&TFConfiguracao::ceValidadeOrc, "VALIDADE_ORC", "15", "15"},
        {&TFConfiguracao::edPorcISS, "PORC_ISS", "12.5", "12,5"},
        {&TFConfiguracao::edPorcISS, "PORC_ISS", "3.10", "3,1"},
        {&TFConfiguracao::edPorcISS, "PORC_ISS", "0,00", "0"},
        {&TFConfiguracao::ceDiasAntecedencia, "", "0", "0"},
        {&TFConfiguracao::ceDiasAntecedencia, "", "20", "20"},
    };
    // The cases share one database and one Config.ini, so each starts from what the previous one
    // saved. That makes "15" after "0" a real change that has to be written, even though 15 is
    // also the default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TFConfiguracao* f = openSettings();
        if (QString(c.item).isEmpty()) {
            f->pcConfig->setCurrentWidget(f->tsOutras);
            // Choosing the reminder enables the days box and moves the focus to it. In the second
            // of these cases the previous one has already stored "S", so the click must move the
            // focus even though the choice does not change.
            click(f->rbLembAnivSim);
            EXPECT_TRUE(f->ceDiasAntecedencia->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), f->ceDiasAntecedencia);
        }
        retype(f->*c.field, c.typed);
        save(f);
        f->CloseForm();
        if (QString(c.item).isEmpty()) {
            EXPECT_EQ(ini("DIVERSOS", "DIAS_ANTEC"), c.stored);
            EXPECT_EQ(ini("DIVERSOS", "LEMB_ANIV"), "S");
        } else {
            EXPECT_EQ(item(c.item), c.stored);
        }
    }
}

TEST_F(ConfiguracaoTest, BirthdayKeysSetBackInOneRunAreWritten) {
    // Set back after closing and opening the window again, and in the same window.
    for (const bool reabre : {true, false}) {
        SCOPED_TRACE(reabre ? "reaberta" : "mesma janela");
        // Each pass starts from the same file and the same globals; otherwise the second would
        // inherit whatever the first one left.
        writeIni("[DIVERSOS]\nLEMB_ANIV=N\nDIAS_ANTEC=15\n");
        ASSERT_TRUE(Le_Arquivo_Config(Arquivo_Config));
        TFConfiguracao* f = openSettings();
        f->pcConfig->setCurrentWidget(f->tsOutras);
        click(f->rbLembAnivSim);
        retype(f->ceDiasAntecedencia, "20");
        save(f);
        EXPECT_EQ(ini("DIVERSOS", "LEMB_ANIV"), "S");
        EXPECT_EQ(ini("DIVERSOS", "DIAS_ANTEC"), "20");
        // The birthday settings reach the running program as soon as they are saved, so the
        // globals are checked together with the file.
        EXPECT_EQ(Lembrete_Aniversario, "S");
        EXPECT_EQ(Dias_Antecedencia, 20);
        if (reabre) {
            f->CloseForm();
            f = openSettings();
            f->pcConfig->setCurrentWidget(f->tsOutras);
            EXPECT_TRUE(f->rbLembAnivSim->isChecked());
            EXPECT_EQ(f->ceDiasAntecedencia->text(), "20");
        }
        // The days are typed before the reminder is switched off, because switching it off
        // disables the box. Both values return to those of the start, so a save that compared with
        // the start alone would skip them and leave "S" and "20" in the file.
        retype(f->ceDiasAntecedencia, "15");
        click(f->rbLembAnivNao);
        save(f);
        f->CloseForm();
        EXPECT_EQ(ini("DIVERSOS", "LEMB_ANIV"), "N");
        EXPECT_EQ(ini("DIVERSOS", "DIAS_ANTEC"), "15");
        EXPECT_EQ(Lembrete_Aniversario, "N");
        EXPECT_EQ(Dias_Antecedencia, 15);
    }
}

TEST_F(ConfiguracaoTest, BackupFolderLosesOneTrailingBackslash) {
    // Once the C++ escapes are undone, the first path ends in one backslash and loses it. The
    // second ends in two and keeps one, so only a single character is removed. Forward slashes
    // stay as they are, and all the paths are stored in upper case.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"c:\\velkora\\bkp\\", "C:\\VELKORA\\BKP"},
        {"c:\\velkora\\bkp\\\\", "C:\\VELKORA\\BKP\\"},
        {"/home/oficina/backup", "/HOME/OFICINA/BACKUP"},
    };
    for (const auto& c : cases) {
        TFConfiguracao* f = openSettings();
        retype(f->edBackup, c.typed);
        save(f);
        f->CloseForm();
        EXPECT_EQ(ini("DATABASE", "BACKUP"), c.stored) << c.typed;
    }
}

TEST_F(ConfiguracaoTest, IniKeysFollowTheirRules) {
    // PAPEL=2 matches no entry of the paper list, and several keys are absent, so this covers both
    // an unknown value and a missing one.
    writeIni("[DATABASE]\nPATH=" + copy.mainPath() +
             "\n[IMPRESSAO]\nPAPEL=2\n[DIVERSOS]\nALTERNAR_CAMPO=0\n");
    ASSERT_TRUE(Le_Arquivo_Config(Arquivo_Config));
    TFConfiguracao* f = openSettings();
    EXPECT_EQ(f->cbPapel->currentIndex(), -1);
    EXPECT_EQ(f->cbNegrito->currentIndex(), -1); // ORC_NEGRITO missing reads "ERROR"
    EXPECT_EQ(f->edLoginInicial->text(), "");
    EXPECT_EQ(f->rgAlternarCampo->index(), 0);
    save(f);
    f->CloseForm();
    // The ini helper tells two cases apart: "" is a key written with no value, "<faltando>" is a
    // key that does not exist. The unknown paper "2" is replaced by the empty text shown, and the
    // absent BACKUP is created empty, while the absent bold and login keys are not created.
    EXPECT_EQ(ini("IMPRESSAO", "PAPEL"), "");
    EXPECT_EQ(ini("IMPRESSAO", "ORC_NEGRITO"), "<faltando>");
    // A missing initial login stays missing; the login window would offer any text written.
    EXPECT_EQ(ini("DIVERSOS", "LOGIN_INICIAL"), "<faltando>");
    EXPECT_EQ(ini("DIVERSOS", "ALTERNAR_CAMPO"), "0");
    EXPECT_EQ(ini("DIVERSOS", "LOGIN"), "<faltando>");
    EXPECT_EQ(ini("DIVERSOS", "CONF_FECHAMENTO"), "<faltando>");
    EXPECT_EQ(ini("DATABASE", "BACKUP"), "");
}

TEST_F(ConfiguracaoTest, HiddenIniFieldsAreWrittenWhenTheyDifferFromTheStart) {
    TFConfiguracao* f = openSettings();
    f->edServ->setText("srv01");
    f->cbLogin->setEditText("Não");
    f->rgAlternarCampo->setIndex(0);
    f->cbConf_Fechamento->setChecked(true);
    f->cbPapel->setCurrentIndex(2);
    f->cbNegrito->setCurrentIndex(1);
    save(f);
    EXPECT_EQ(ini("DATABASE", "SERVIDOR"), "srv01");
    EXPECT_EQ(ini("DIVERSOS", "LOGIN"), "Não");
    EXPECT_EQ(ini("DIVERSOS", "ALTERNAR_CAMPO"), "0");
    EXPECT_EQ(ini("DIVERSOS", "CONF_FECHAMENTO"), "S");
    EXPECT_EQ(ini("IMPRESSAO", "PAPEL"), "Ofício (216 x 356 mm)");
    // Paper is stored as the text of its entry but bold as its index, so choosing entry 1 writes
    // "1" and not the caption.
    EXPECT_EQ(ini("IMPRESSAO", "ORC_NEGRITO"), "1");
    EXPECT_EQ(ini("DATABASE", "PATH"), copy.mainPath());
    // Only these two reach the running program at once.
    EXPECT_EQ(Alternar_Campo, 0);
    EXPECT_EQ(Confirma_Fechamento, "S");
    EXPECT_EQ(Servidor_Banco, "");
    EXPECT_EQ(Opcao_Login, "Sim");
}

// The server, login, paper and bold keys take effect at the next start, so the window compares them with
// what it read from Config.ini, not with the program's copies: one changed and set back within a run is
// written back, and a window opened again shows what was written.
TEST_F(ConfiguracaoTest, HiddenIniKeysSetBackInOneRunAreWritten) {
    // The position in this list ties everything below together: gravadas, mostradas and poe, and
    // the inicio and mudadas lists, all use server, login, paper, bold in this order. Each entry
    // is section and key, split at the slash.
    const QStringList chaves{"DATABASE/SERVIDOR", "DIVERSOS/LOGIN", "IMPRESSAO/PAPEL",
                             "IMPRESSAO/ORC_NEGRITO"};
    auto gravadas = [&] {
        QStringList valores;
        for (const QString& c : chaves)
            valores << ini(c.section('/', 0, 0), c.section('/', 1));
        return valores;
    };
    auto mostradas = [](TFConfiguracao* f) {
        return QStringList{f->edServ->text(), f->cbLogin->currentText(), f->cbPapel->currentText(),
                           QString::number(f->cbNegrito->currentIndex())};
    };
    // The hidden fields, set directly: no user reaches them.
    auto poe = [](TFConfiguracao* f, const QStringList& valores) {
        f->edServ->setText(valores[0]);
        f->cbLogin->setEditText(valores[1]);
        // findText gives -1 for a text that is not in the list, which would clear the selection,
        // so the paper names below must match the entries exactly.
        f->cbPapel->setCurrentIndex(f->cbPapel->findText(valores[2]));
        f->cbNegrito->setCurrentIndex(valores[3].toInt());
    };
    const QStringList inicio{"", "Sim", "A4 (210 x 297 mm)", "0"};
    const QStringList mudadas{"srv01", "Não", "Ofício (216 x 356 mm)", "1"};
    for (const bool reabre : {true, false}) {
        SCOPED_TRACE(reabre ? "reaberta" : "mesma janela");
        writeIni("[DATABASE]\nPATH=" + copy.mainPath() +
                 "\nSERVIDOR=\n[IMPRESSAO]\nPAPEL=A4 (210 x 297 mm)\nORC_NEGRITO=0\n[DIVERSOS]\nLOGIN=Sim\n");
        ASSERT_TRUE(Le_Arquivo_Config(Arquivo_Config));
        TFConfiguracao* f = openSettings();
        // An assertion that stops the test: if the window did not open with the starting values,
        // setting them back later would prove nothing.
        ASSERT_EQ(mostradas(f), inicio);
        poe(f, mudadas);
        save(f);
        EXPECT_EQ(gravadas(), mudadas);
        if (reabre) {
            f->CloseForm();
            f = openSettings();
            EXPECT_EQ(mostradas(f), mudadas);
        }
        poe(f, inicio);
        save(f);
        f->CloseForm();
        EXPECT_EQ(gravadas(), inicio);
        // the running program keeps the start's values
        EXPECT_EQ(Servidor_Banco, "");
        EXPECT_EQ(Opcao_Login, "Sim");
        EXPECT_EQ(Papel_Padrao, "A4 (210 x 297 mm)");
        EXPECT_EQ(Orcamento_Negrito, "0");
    }
}

// At its opening size the window fits a 1366x768 screen and shows every tab whole, none behind scroll
// arrows.
TEST_F(ConfiguracaoTest, EveryTabIsInSightAtTheOpeningSize) {
    TFConfiguracao* f = openSettings();
    // The width includes the window frame, but height() does not. The limit of 700 leaves 68 of
    // the 768 pixels for the frame and whatever else takes up the screen.
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->height(), 700);
    for (QTabWidget* abas : {f->pcConfig, f->pcObrigatorios}) {
        // The inner tab bar is visible only while its own page is the current one, and the checks
        // below need a bar that is laid out and shown.
        if (abas == f->pcObrigatorios) f->pcConfig->setCurrentWidget(f->tsObrigatorios);
        QTabBar* barra = abas->tabBar();
        ASSERT_TRUE(barra->isVisible());
        for (int i = 0; i < barra->count(); ++i) {
            SCOPED_TRACE(barra->tabText(i).toStdString());
            const QRect aba = barra->tabRect(i);
            EXPECT_TRUE(barra->rect().contains(aba)) << "cut at the tab bar's edge";
            // A tab narrower than its caption in the bar's own font would have the text cut short,
            // even with the tab itself fully inside the bar.
            EXPECT_GE(aba.width(), barra->fontMetrics().horizontalAdvance(barra->tabText(i)))
                << "caption shortened";
        }
        // The arrows may exist as hidden children of the tab bar, so what counts is whether they
        // are visible, not whether they are found.
        for (QToolButton* seta : barra->findChildren<QToolButton*>())
            EXPECT_FALSE(seta->isVisible()) << "scroll arrow shown";
    }
}

TEST_F(ConfiguracaoTest, PeriodIsCheckedBeforeAnythingIsWritten) {
    // Numbers outside 1 to 1439 are reported during typing and again on saving. An empty box is
    // silent while it is edited and is refused only by the save. With "1440" the first three
    // digits still form valid numbers (1, 14, 144), so the message comes once, at the last key.
    const struct {
        const char* typed;
        bool accepted;
        bool messageWhileTyping;
    } cases[] = {
        {"0", false, true},    {"1", true, false}, {"1439", true, false},
        {"1440", false, true}, {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        exec("delete from TBL_CONFIG_AGENDA");
        // A missing item makes a partial save visible: a save that wrote items before checking the
        // period would add QTD_LINHAS with its default of 60, and the list would differ.
        deleteItem("QTD_LINHAS");
        const QStringList itemsBefore = allItems();
        const QByteArray iniBefore = iniBytes();
        // A known interval that none of the accepted cases produces, so the test can tell whether
        // the save reset the timer.
        Modulo->AGENDA.setInterval(30000);

        TFConfiguracao* f = openSettings();
        retype(f->edObsOS, "NOVA OBS");
        f->pcConfig->setCurrentWidget(f->tsAgenda);
        click(f->rgAtivar->button(1));
        if (c.messageWhileTyping) prompter.expect(kPeriodo);
        retype(f->edPeriodo, c.typed);
        // The queued message must already have been used by the typing itself, so it cannot be
        // confused with the one the save raises next.
        EXPECT_EQ(prompter.pending(), 0);
        save(f, c.accepted ? kSucesso : kPeriodo);
        if (c.accepted) {
            EXPECT_EQ(agenda(), QStringList{"1|" + QString(c.typed) + "|S"});
            // The period is in minutes and the timer in milliseconds: 1439 gives 86340000, which
            // still fits an int.
            EXPECT_EQ(Modulo->AGENDA.Interval(), QString(c.typed).toInt() * 60000);
            EXPECT_EQ(item("OBS_OS"), "NOVA OBS");
            EXPECT_EQ(item("QTD_LINHAS"), "60");
        } else {
            EXPECT_EQ(QApplication::focusWidget(), f->edPeriodo);
            EXPECT_EQ(agenda(), QStringList{});
            EXPECT_EQ(allItems(), itemsBefore);
            EXPECT_EQ(iniBytes(), iniBefore);
            EXPECT_EQ(Modulo->AGENDA.Interval(), 30000);
        }
        f->CloseForm();
    }
}

TEST_F(ConfiguracaoTest, AgendaRowIsUpdatedByItsKeyAndLeavingTheFieldChecksIt) {
    exec("insert into TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) values (1, 10, 'N')");
    TFConfiguracao* f = openSettings();
    f->pcConfig->setCurrentWidget(f->tsAgenda);
    EXPECT_EQ(f->edPeriodo->text(), "10");
    EXPECT_EQ(f->rgAtivar->index(), 0);
    prompter.expect(kPeriodo);
    // The numbers 5, 50 and 500 are in range; only the fourth digit goes past 1439, so typing
    // raises one message. The Tab that follows raises the second and must not let the focus leave.
    retype(f->edPeriodo, "5000");
    prompter.expect(kPeriodo);
    QTest::keyClick(f->edPeriodo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->edPeriodo);
    retype(f->edPeriodo, "25");
    click(f->rgAtivar->button(1));
    save(f);
    EXPECT_EQ(agenda(), QStringList{"1|25|S"});
    // A second save in the same opening updates the same row.
    retype(f->edPeriodo, "26");
    save(f);
    EXPECT_EQ(agenda(), QStringList{"1|26|S"});
    // These items belong to other tabs and were not touched, so two saves made from the agenda
    // page must leave them as they were.
    EXPECT_EQ(item("BANCO_PD"), "1");
    EXPECT_EQ(item("CONTA_PD_DEVOLUCAO"), "17");
    // Ctrl+F closes the window even while the focus is in a text field.
    QTest::keyClick(f->edPeriodo, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ConfiguracaoTest, AgendaOnlyUsersSeeOneTabAndWriteOnlyTheirAgendaRow) {
    // The file holds values a full save would rewrite: the backup folder would lose its trailing
    // backslash and the unknown paper would become empty. Together with the missing QTD_LINHAS
    // below, this makes any write outside the agenda show up.
    writeIni("[DATABASE]\nPATH=" + copy.mainPath() + "\nBACKUP=C:\\BKP\\\n[IMPRESSAO]\nPAPEL=2\n");
    ASSERT_TRUE(Le_Arquivo_Config(Arquivo_Config));
    deleteItem("QTD_LINHAS");
    setItem("OBS_OS", "antes");
    // Types U and F are limited to the agenda by the user type alone; the administrator is limited
    // only because the window is opened with agendaOnly set.
    for (const auto& [type, agendaOnly] :
         {std::pair{QString("U"), false}, std::pair{QString("F"), false}, std::pair{QString("A"), true}}) {
        SCOPED_TRACE(type.toStdString());
        exec("delete from TBL_CONFIG_AGENDA");
        loginAs(1, 1, type, "ADMINISTRADOR");
        TFConfiguracao* f = openSettings(agendaOnly);
        for (int i = 0; i < f->pcConfig->count(); ++i)
            EXPECT_EQ(f->pcConfig->isTabVisible(i), f->pcConfig->widget(i) == f->tsAgenda) << i;
        EXPECT_EQ(f->pcConfig->currentWidget(), f->tsAgenda);
        changeElsewhere("OBS_OS", "mudado por outra estação " + type);
        // Taken after the change made elsewhere, so the comparison also proves that the window did
        // not put back the text it had loaded.
        const QStringList itemsBefore = allItems();
        const QByteArray iniBefore = iniBytes();
        click(f->rgAtivar->button(1));
        retype(f->edPeriodo, "15");
        save(f);
        EXPECT_EQ(agenda(), QStringList{"1|15|S"});
        EXPECT_EQ(allItems(), itemsBefore);
        EXPECT_EQ(iniBytes(), iniBefore);
        f->CloseForm();
    }
}

// Saving needs the modify right on the screen, for an administrator's group too: refused, nothing of the
// database, the agenda or the ini file changes.
TEST_F(ConfiguracaoTest, SavingAsksTheModifyRightEvenOfAnAdministrator) {
    for (const QString type : {"A", "U"})
        for (const RightsCase& c : rightsCases(db::WriteKind::Modify)) {
            SCOPED_TRACE(type.toStdString() + " " + c.caso);
            exec("delete from TBL_CONFIG_AGENDA");
            setItem("OBS_OS", "antes");
            setRights(76, "X", c.inclui, c.modifica, c.exclui);
            loginAs(1, 1, type, "ADMINISTRADOR");
            const QStringList itemsBefore = allItems();
            const QByteArray iniBefore = iniBytes();
            TFConfiguracao* f = openSettings();
            // Only the administrator sees the general tab here, so only then is the text changed;
            // the other user has just the agenda to save.
            const bool geral = f->pcConfig->isTabVisible(f->pcConfig->indexOf(f->tsGeral));
            EXPECT_EQ(geral, type == "A");
            if (geral) retype(f->edObsOS, "depois");
            f->pcConfig->setCurrentWidget(f->tsAgenda);
            click(f->rgAtivar->button(1));
            retype(f->edPeriodo, "15");
            save(f, c.feito ? kSucesso : QString("Usuário sem acesso de \"Alteração\" nesta tela!"));
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_EQ(agenda(), c.feito ? QStringList{"1|15|S"} : QStringList{});
            // Even with the right granted, the text changes only for the user who could reach it;
            // for type U a successful save writes the agenda row and leaves "antes".
            EXPECT_EQ(item("OBS_OS"), c.feito && geral ? "depois" : "antes");
            // Compared only after a refusal, because an accepted save by the administrator does
            // change the items.
            if (!c.feito) {
                EXPECT_EQ(allItems(), itemsBefore);
                EXPECT_EQ(iniBytes(), iniBefore);
            }
            f->CloseForm();
        }
}

TEST_F(ConfiguracaoTest, AdministratorsAloneMayChangeTheLimits) {
    // Type G still gets the general tab, unlike U and F, but finds the print and discount limits
    // disabled.
    for (const auto& [type, enabled] : {std::pair{QString("A"), true}, std::pair{QString("G"), false}}) {
        loginAs(1, 1, type, "ADMINISTRADOR");
        TFConfiguracao* f = openSettings();
        EXPECT_EQ(f->gbQtdMaxImp->isEnabled(), enabled);
        EXPECT_EQ(f->gbDescMax->isEnabled(), enabled);
        EXPECT_TRUE(f->pcConfig->isTabVisible(f->pcConfig->indexOf(f->tsGeral)));
        f->CloseForm();
    }
}

TEST_F(ConfiguracaoTest, LookupsTakeASingleMatchKeepTheKeyWhenClearedAndWhenNothingIsFound) {
    TFConfiguracao* f = openSettings();
    f->pcConfig->setCurrentWidget(f->tsFinanceiro);
    EXPECT_FALSE(f->lkBanco->sbNovo->isVisible());
    EXPECT_EQ(f->lkBanco->edLookup->text(), "CAIXA");

    // Expense accounts only: the one match is taken without a notice.
    f->lkContaCompra->edLookup->setFocus();
    // Typing part of a name and leaving the field runs the search. The single match fills in both
    // the key, 17, and the full name.
    QTest::keyClicks(f->lkContaCompra->edLookup, "DEVOL");
    QTest::keyClick(f->lkContaCompra->edLookup, Qt::Key_Tab);
    EXPECT_EQ(f->lkContaCompra->Chave().toInt(), 17);
    EXPECT_EQ(f->lkContaCompra->edLookup->text(), "DEVOLUCAO MERCADORIA / ENTRADA");

    // No revenue account matches: the key stays and the focus comes back.
    f->lkContaVenda->edLookup->setFocus();
    QTest::keyClicks(f->lkContaVenda->edLookup, "DEVOL");
    prompter.expect("Nenhum registro localizado!!!");
    QTest::keyClick(f->lkContaVenda->edLookup, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->lkContaVenda->edLookup);
    EXPECT_EQ(prompter.pending(), 0);

    // The clear button empties the text but leaves key 1 in place, so an empty box does not mean
    // that there is no bank.
    click(f->lkBanco->sbLimpa);
    EXPECT_EQ(f->lkBanco->edLookup->text(), "");
    EXPECT_EQ(f->lkBanco->Chave().toInt(), 1);

    f->lkContaVenda->edLookup->clear();
    save(f);
    // What counts on saving is the key each lookup holds, not its text: the bank box is empty, yet
    // BANCO_PD is still "1".
    EXPECT_EQ(item("CONTA_PD_COMPRA"), "17");
    EXPECT_EQ(item("CONTA_PD_VENDA"), "0");
    EXPECT_EQ(item("BANCO_PD"), "1");
}

// A paste the number boxes refuse is told, naming the box, as the amount boxes tell it; a paste they take
// is taken without a word, and a typed key they drop passes silently.
TEST_F(ConfiguracaoTest, ARefusedPasteIntoANumberBoxSaysWhy) {
    const struct {
        QLineEdit* TFConfiguracao::*field;
        // The page that holds the box, brought to the front before each case so that the box can
        // take the focus and the keys.
        QWidget* TFConfiguracao::*page;
        const char* pasted;
        const char* message; // empty: taken
    } cases[] = {
        {&TFConfiguracao::edPorcISS, &TFConfiguracao::tsSugeridos, "12,5%",
         "Valor inválido no campo \"Porc. ISS\": digite apenas números, com até duas casas decimais."},
        {&TFConfiguracao::edPorcISS, &TFConfiguracao::tsSugeridos, "3,75", ""},
        {&TFConfiguracao::ceValidadeOrc, &TFConfiguracao::tsSugeridos, "15 dias",
         "Valor inválido no campo \"Validade p/ Orçamentos\": digite apenas números inteiros."},
        {&TFConfiguracao::edPeriodo, &TFConfiguracao::tsAgenda, "1,5",
         "Valor inválido no campo \"Período entre os avisos\": digite apenas números inteiros."},
    };
    TFConfiguracao* f = openSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        f->pcConfig->setCurrentWidget(f->*c.page);
        QLineEdit* box = f->*c.field;
        box->setFocus();
        // The box is emptied first, so after a refusal it must be exactly empty: "12,5%" is
        // rejected whole and not trimmed to "12,5".
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QGuiApplication::clipboard()->setText(c.pasted);
        // The first character decides: an empty message is just the terminating zero, which means
        // that the paste is accepted and nothing is queued.
        if (*c.message) prompter.expect(c.message);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Handles events still waiting in the queue, so a message that is posted rather than shown
        // at once arrives before the check.
        QCoreApplication::processEvents();
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(box->text(), *c.message ? QString() : QString(c.pasted));
    }
    // typed, the refused key is dropped without a word
    f->edPorcISS->clear();
    // The "7" is taken and the "x" is dropped, with no message queued because none is expected.
    QTest::keyClicks(f->edPorcISS, "7x");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->edPorcISS->text(), "7");
    f->CloseForm();
}
