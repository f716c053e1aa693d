/*
 * Builds the system settings window, loads its inputs when it is shown and writes them back on
 * "Salvar". The tab pages share the window's own input pointers, and items_ ties each TBL_CONFIG
 * name to a pair of functions, one that shows a text and one that reads the input back. Opening
 * goes through readIni and readItems, which also keep what was found, and saving compares the
 * inputs mostly with those copies, so unchanged values are mostly left alone. The pages have to
 * exist before declareItems, and the lookup row must be open for editing before readItems. When
 * just the agenda tab is visible, saving skips Config.ini and TBL_CONFIG.
 */
#include "ConfiguracaoSistemaU.h"

#include "ConfiguracaoSistemaAgenda.h"
#include "ConfiguracaoSistemaFinanceiro.h"
#include "ConfiguracaoSistemaGeral.h"
#include "ConfiguracaoSistemaObrigatorios.h"
#include "ConfiguracaoSistemaOutras.h"
#include "ConfiguracaoSistemaSugeridos.h"
#include "ConfiguracaoU.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "SettingsText.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const SQL_ITENS = "select ITEM_CONFIG, VALOR_CONFIG from TBL_CONFIG";
// RDB$DATABASE is Firebird's one-row system table, so this yields one row of nine null integers, a
// scratch record that holds the lookup keys. Each alias must equal the object name of its lookup
// and its item name in TBL_CONFIG, because declareItems uses that single name for all three.
const char* const SQL_CHAVES = "select cast(null as integer) as CONTA_PD_OS_INDIV, "
                               "cast(null as integer) as CONTA_PD_OS_AGRUP, "
                               "cast(null as integer) as CONTA_PD_COMPRA, "
                               "cast(null as integer) as CONTA_PD_VENDA, "
                               "cast(null as integer) as CONTA_PD_DEVOLUCAO, "
                               "cast(null as integer) as CONTA_PD_COMISSAO_FUNC, "
                               "cast(null as integer) as CONTA_PD_COMISSAO_VENDEDOR, "
                               "cast(null as integer) as BANCO_PD, "
                               "cast(null as integer) as TIPO_FAT_PD from RDB$DATABASE";
// Default of Le_Ini that no stored key can hold: tells a missing key apart.
const QString kFaltando = QStringLiteral("\u0001");
// "S" shows the first choice ("Sim"), "N" the second; anything else neither, or "Não" when told.
int yesNoIndex(const QString& value, bool otherIsNo) {
    if (value == "S") return 0;
    // With otherIsNo, an empty or unknown text such as "X" gives 1; without it the same text falls
    // through to -1, no choice.
    if (value == "N" || otherIsNo) return 1;
    return -1;
}
} // namespace

// ---- TFConfiguracao --------------------------------------------------------------------------------

TFConfiguracao::TFConfiguracao() : ibtConfig(&Modulo->Conect), qryContas(&Modulo->Conect, &ibtConfig) {
    setWindowTitle("Configurações do Sistema");
    Tag = 76;

    auto* main = new QHBoxLayout(this);
    pcConfig = new QTabWidget(this);
    pcConfig->setObjectName("pcConfig");
    pcConfig->setDocumentMode(true);
    // Every tab in sight at the opening size: no scroll arrows, no shortened captions.
    pcConfig->setUsesScrollButtons(false);
    pcConfig->setElideMode(Qt::ElideNone);
    main->addWidget(pcConfig, 1);
    auto* buttons = new QVBoxLayout;
    main->addLayout(buttons);
    // Captures by reference, which is fine only because the lambda is used inside this
    // constructor. The buttons appear in the order of the calls.
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setObjectName(name);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(80);
        buttons->addWidget(b);
        return b;
    };
    spSalvar = button("Salvar", "spSalvar");
    spCancelar = button("Cancelar", "spCancelar");
    spFechar = button("Fechar", "spFechar");
    spFechar->setToolTip("Fechar Cadastro (Ctrl+F)");
    spPadroes = button("Padrões", "spPadroes");
    buttons->addStretch();
    connect(spSalvar, &QToolButton::clicked, this, [this] { spSalvarClick(); });
    connect(spFechar, &QToolButton::clicked, this, [this] { spFecharClick(); });

    // Key preview filters every event of the program: it also brings the period field's focus events.
    setKeyPreview(true);
    // The pages come before declareItems, which copies the input pointers into its functions; a
    // pointer set later would not reach them.
    tsGeral = new ConfiguracaoSistemaGeral(this);
    pcConfig->addTab(tsGeral, "Geral");
    tsSugeridos = new ConfiguracaoSistemaSugeridos(this);
    pcConfig->addTab(tsSugeridos, "Sugeridos");
    tsObrigatorios = new ConfiguracaoSistemaObrigatorios(this);
    pcConfig->addTab(tsObrigatorios, "Campos Obrigatórios");
    tsOutras = new ConfiguracaoSistemaOutras(this);
    pcConfig->addTab(tsOutras, "Outras Configurações");
    // This page gets qryContas itself, the same query into which the key items put their values,
    // so both work on one record.
    tsFinanceiro = new ConfiguracaoSistemaFinanceiro(this, &qryContas);
    pcConfig->addTab(tsFinanceiro, "Financeiro/Administrativo");
    // The page is kept twice: tsAgenda as a plain widget for tab handling, agenda_ with its own
    // type for the calls to read, write and check the period.
    tsAgenda = agenda_ = new ConfiguracaoSistemaAgenda(this, &ibtConfig);
    pcConfig->addTab(tsAgenda, "Config. Agenda");
    declareItems();
}

TFConfiguracao::~TFConfiguracao() = default;

// Fills items_ once, from the constructor. A second call would append every item again, and each
// would then be shown and compared twice. The local helpers build the show and read functions for
// one kind of input; they capture the widget pointer by value because the functions outlive this
// method.
void TFConfiguracao::declareItems() {
    auto text = [](QLineEdit* e) {
        return std::pair{[e](const QString& v) { e->setText(v); },
                         [e]() -> std::optional<QString> { return e->text(); }};
    };
    // The stored text is shown as it is, and only the way back goes through configNumberText, so
    // the value compared and written is the normalised one.
    auto number = [](QLineEdit* e) {
        return std::pair{[e](const QString& v) { e->setText(v); },
                         [e]() -> std::optional<QString> { return configNumberText(e->text()); }};
    };
    // Sim/Não of a flag: "S" or "N", or no write while neither is chosen.
    auto flag = [](RadioChoice* c, bool otherIsNo) {
        return std::pair{[c, otherIsNo](const QString& v) { c->setIndex(yesNoIndex(v, otherIsNo)); },
                         [c, otherIsNo]() -> std::optional<QString> {
                             // With otherIsNo false, a stored "X" selects nothing, reads back as
                             // no value, and writeItems leaves the "X" in the table. With
                             // otherIsNo true, no selection counts as "N".
                             if (c->index() < 0 && !otherIsNo) return std::nullopt;
                             return c->index() == 0 ? QString("S") : QString("N");
                         }};
    };
    // The match is exact: a stored text that is not in the list selects nothing, and no selection
    // reads back as an empty text, not as "no write".
    auto combo = [](QComboBox* c) {
        return std::pair{
            [c](const QString& v) { c->setCurrentIndex(c->findText(v, Qt::MatchExactly)); },
            [c]() -> std::optional<QString> { return c->currentIndex() < 0 ? QString() : c->currentText(); }};
    };
    auto key = [this](TLookupField* lk) {
        const QString item = lk->objectName();
        // Captures the field's name and looks the field up at each call, since FormShow closes and
        // reopens qryContas every time.
        return std::pair{[this, item](const QString& v) {
                             bool ok = false;
                             // A text that is not an integer becomes a null key: "12" gives 12,
                             // "abc" gives null.
                             const int k = v.trimmed().toInt(&ok);
                             qryContas.FieldByName(item).setValue(ok ? QVariant(k) : QVariant());
                         },
                         [lk]() -> std::optional<QString> {
                             // No key is written as "0", the same text the lookups have as
                             // default, so an unset lookup has one stored form.
                             const QVariant k = lk->Chave();
                             return k.isValid() && !k.isNull() ? k.toString() : QString("0");
                         }};
    };
    // Takes any pair of functions: first shows a text, second returns the value to write. The
    // default is what Le_Config receives for the item in readItems.
    auto add = [this](const QString& name, const QString& def, const auto& io) {
        items_.push_back({name, def, io.first, io.second});
    };
    auto memo = std::pair{[this](const QString& v) { mmScriptOrcamento->setPlainText(v); },
                          [this]() -> std::optional<QString> { return mmScriptOrcamento->toPlainText(); }};

    add("QTD_LINHAS", "60", number(edNumLinhas));
    add("PORC_SERV_MEC", "50", number(edPorcServMec));
    add("AGRUPA_SERV_MEC", "S", flag(rgAgrupaComissao, false));
    add("IMPRIME_OBS", "S", flag(rgImprimeObs, false));
    add("IMP_TERMICA", "", combo(cpimptermica));
    add("IMP_MATRICIAL", "", combo(cbimpmatricial));
    add("OBS_OS", "", text(edObsOS));
    add("OBS_ORC", "", text(edObsOrc));
    add("TEXTO_RODAPE", "", text(edTextoRodape));
    add("SLOGAN_ORC", "", text(edSlogan));
    add("COMENTARIO_ORC", "", text(edComentario));
    add("DESC_MAX_SERV", "0", number(ceDescMaxServ));
    add("DESC_MAX_PROD", "0", number(ceDescMaxProd));
    add("DESC_MAX_FINAL", "0", number(ceDescMaxFinal));
    add("OS_DUAS_VIAS", "N", flag(rgOSduasVias, true));
    add("QTD_MAX_IMP_ORC", "5", number(ceMaxImpOrc));
    add("QTD_MAX_IMP_OS", "5", number(ceMaxImpOS));
    add("PORC_ISS", "0", number(edPorcISS));
    add("VALIDADE_ORC", "15", number(ceValidadeOrc));
    add("SCRIPT_ORC", "", memo);
    add("OBRIG_CLI_NASC", "N", flag(rgObrigCli_DtNasc, true));
    add("OBRIG_CLI_FONE1", "N", flag(rgObrigCli_Fone1, true));
    add("OBRIG_CLI_FONE2", "N", flag(rgObrigCli_Fone2, true));
    add("OBRIG_CLI_FONE3", "N", flag(rgObrigCli_Fone3, true));
    add("OBRIG_CLI_CEP", "N", flag(rgObrigCli_Cep, true));
    add("OBRIG_CLI_END", "N", flag(rgObrigCli_Endereco, true));
    add("OBRIG_OS_MEC", "N", flag(rgObrigOS_Mecanico, true));
    add("OBRIG_OS_KM", "N", flag(rgObrigOS_Km, true));
    // The item name comes from the object name, so renaming one of these widgets would change both
    // the TBL_CONFIG item and the qryContas field it looks for.
    for (TLookupField* lk : {lkContaOSIndiv, lkContaOSAgrup, lkContaCompra, lkContaVenda, lkContaDevolucao,
                             lkContaComissaoFunc, lkContaComissaoVendedor, lkBanco, lkTipoFatura})
        add(lk->objectName(), "0", key(lk));
}

// ---- Opening ---------------------------------------------------------------------------------------

void TFConfiguracao::FormShow() {
    // Reloads everything at each showing, so edits left unsaved in an earlier showing are
    // replaced.
    qryContas.Close();
    qryContas.setSQL(SQL_CHAVES);
    qryContas.Open();
    // The row must be in edit state before readItems, whose key items set field values in it.
    qryContas.Edit();
    readIni();
    readItems();

    // Hides tabs without ever showing them again here. Hiding has a second effect: onlyAgendaShown
    // then makes save skip all that these tabs hold.
    if (Tipo_Grupo == "F" || Tipo_Grupo == "U" || agendaOnly)
        for (QWidget* tab : {tsFinanceiro, tsOutras, tsObrigatorios, tsSugeridos, tsGeral})
            pcConfig->setTabVisible(pcConfig->indexOf(tab), false);
    gbQtdMaxImp->setEnabled(Tipo_Grupo == "A");
    gbDescMax->setEnabled(Tipo_Grupo == "A");
    agenda_->read();
    // Chosen after the hiding above, since the "Geral" tab may no longer be visible.
    pcConfig->setCurrentWidget(onlyAgendaShown() ? tsAgenda : tsGeral);
}

void TFConfiguracao::readIni() {
    // Shows the path this run uses, not the one in the file. writeIni compares with the same
    // variable and does not change it, so a new path is not taken into use by the save.
    edBD->setText(Caminho_Banco);
    // These four as Config.ini holds them now, with the start-up's defaults: the program's copies keep
    // the start's values until the next start, so they would hide a change made earlier in this run.
    servidorLido_ = Le_Ini("DATABASE", "SERVIDOR", "");
    // "ERROR" stands for a missing key and is kept as the value read; while the input still shows
    // it, gravaLido sees no change and the key stays missing.
    loginLido_ = Le_Ini("DIVERSOS", "LOGIN", "ERROR");
    papelLido_ = Le_Ini("IMPRESSAO", "PAPEL", "ERROR");
    negritoLido_ = Le_Ini("IMPRESSAO", "ORC_NEGRITO", "ERROR");
    edServ->setText(servidorLido_);
    edBackup->setText(Le_Ini("DATABASE", "BACKUP", ""));
    // A missing initial login stays missing: the login window would offer any text shown here.
    const QString login = Le_Ini("DIVERSOS", "LOGIN_INICIAL", kFaltando);
    // Remembers whether the key exists, so that writeIni can tell a login left missing from one
    // that was emptied.
    loginInicialStored_ = login != kFaltando;
    edLoginInicial->setText(loginInicialStored_ ? login : QString());
    cbLogin->setEditText(loginLido_);
    rgAlternarCampo->setIndex(Alternar_Campo);
    cbConf_Fechamento->setChecked(Le_Ini("DIVERSOS", "CONF_FECHAMENTO", "N") == "S");
    cbPapel->setCurrentIndex(cbPapel->findText(papelLido_, Qt::MatchExactly));
    bool ok = false;
    const int negrito = negritoLido_.toInt(&ok);
    // An index outside the list selects nothing: with two entries, "2" or "abc" gives -1. writeIni
    // skips a negative index, so the text in the file stays.
    cbNegrito->setCurrentIndex(ok && negrito >= 0 && negrito < cbNegrito->count() ? negrito : -1);
    const bool lembrete = Le_Ini("DIVERSOS", "LEMB_ANIV", "N") == "S";
    // Anything but "S" counts as "N", so a missing or odd value is not rewritten just because the
    // window was saved.
    lembAnivLido_ = lembrete ? "S" : "N";
    rbLembAnivSim->setChecked(lembrete);
    rbLembAnivNao->setChecked(!lembrete);
    pnDias->setEnabled(lembrete);
    const QString dias = Le_Ini("DIVERSOS", "DIAS_ANTEC", "15");
    // Normalised in the same way as the typed text in writeIni, so the two can be compared as
    // texts.
    diasAntecLido_ = configNumberText(dias);
    ceDiasAntecedencia->setText(dias);
}

void TFConfiguracao::readItems() {
    // Emptied first, otherwise items removed from the table since the last showing would still
    // count as stored.
    storedItems_.clear();
    db::Query q(&Modulo->Conect, &ibtConfig);
    q.setSQL(SQL_ITENS);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString value = q.FieldByName("VALOR_CONFIG").AsString();
        // A blank value counts as not stored. writeItems then finds no entry and writes what the
        // input holds, even if that is only the default shown.
        if (!value.trimmed().isEmpty()) storedItems_.insert(q.FieldByName("ITEM_CONFIG").AsString(), value);
    }
    q.Close();
    for (const Item& item : items_)
        item.show(Modulo->Le_Config(item.name, item.defaultValue));
}

bool TFConfiguracao::onlyAgendaShown() const {
    // Asks for the tab's visibility flag, not whether the page is on screen: pages behind the
    // current tab still count as shown.
    for (int i = 0; i < pcConfig->count(); ++i)
        if (pcConfig->widget(i) != tsAgenda && pcConfig->isTabVisible(i)) return false;
    return true;
}

// ---- Agenda ----------------------------------------------------------------------------------------

bool TFConfiguracao::eventFilter(QObject* watched, QEvent* event) {
    // Only observes the period field. Every event, this field's included, still goes on to TForm,
    // so focus handling is not altered.
    if (watched == edPeriodo) {
        if (event->type() == QEvent::FocusIn) {
            agenda_->beginEdit();
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup such as the context menu also takes
            // the focus, but the user has not left the field, so the period is not checked yet.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                agenda_->checkTypedPeriod();
        }
    }
    return TForm::eventFilter(watched, event);
}

bool TFConfiguracao::FormKeyPreview(QKeyEvent* e) {
    // The keypad flag is masked out before comparing; any other extra modifier, as in
    // Ctrl+Shift+F, makes the test fail and the key is left to others.
    if (e->key() != Qt::Key_F || (e->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    spFecharClick();
    return true;
}

// ---- Saving ----------------------------------------------------------------------------------------

void TFConfiguracao::spSalvarClick() {
    // an administrator's group too: its row for this screen decides
    runGuarded([this] {
        // The action object is tested before anything is written; when it converts to false, save
        // is not called and no message comes from here.
        const UserAction acao(this, {{0, db::WriteKind::Modify}});
        if (acao) save();
    });
}

void TFConfiguracao::spFecharClick() {
    CloseForm();
}

void TFConfiguracao::save() {
    // Every check before the first write.
    if (!agenda_->acceptsPeriod()) return;
    // The hidden tabs were loaded too, but their values are not written when the agenda is all the
    // user could see.
    if (!onlyAgendaShown()) {
        writeIni();
        writeItems();
    }
    if (agenda_->editing()) agenda_->write();
    // Reached only if no write threw. It also appears when nothing differed and nothing needed
    // writing.
    Mensagem("Alterações feitas com sucesso!", MessageKind::Informacao);
}

void TFConfiguracao::writeIni() {
    if (edBD->text() != Caminho_Banco) Grava_Ini("DATABASE", "PATH", edBD->text());
    // Written at every save without a comparison, with any trailing backslash removed first.
    Grava_Ini("DATABASE", "BACKUP", withoutTrailingBackslash(edBackup->text()));
    // Compared with what this window read, so a value set back in the same run is written too.
    gravaLido("DATABASE", "SERVIDOR", edServ->text(), servidorLido_);
    // A missing key with an empty input stays missing. Once the key exists, emptying the input
    // writes an empty text.
    if (loginInicialStored_ || !edLoginInicial->text().isEmpty()) {
        Grava_Ini("DIVERSOS", "LOGIN_INICIAL", edLoginInicial->text());
        loginInicialStored_ = true;
    }
    const int alternar = rgAlternarCampo->index();
    // Alternar_Campo is both the value compared with and the running setting, so the choice takes
    // effect at once. A negative index, no choice, writes nothing.
    if (alternar >= 0 && alternar != Alternar_Campo) {
        Grava_Ini("DIVERSOS", "ALTERNAR_CAMPO", QString::number(alternar));
        Alternar_Campo = alternar;
    }
    gravaLido("DIVERSOS", "LOGIN", cbLogin->currentText(), loginLido_);
    const QString fechamento = cbConf_Fechamento->isChecked() ? "S" : "N";
    // Compared with the program's running copy, not with the file's text shown at opening; the
    // copy changes only after the write.
    if (fechamento != Confirma_Fechamento) {
        Grava_Ini("DIVERSOS", "CONF_FECHAMENTO", fechamento);
        Confirma_Fechamento = fechamento;
    }
    gravaLido("IMPRESSAO", "PAPEL", cbPapel->currentIndex() < 0 ? QString() : cbPapel->currentText(),
              papelLido_);
    const int negrito = cbNegrito->currentIndex();
    if (negrito >= 0) gravaLido("IMPRESSAO", "ORC_NEGRITO", QString::number(negrito), negritoLido_);
    // The program's copies of these two follow what was written.
    const QString lembrete = rbLembAnivSim->isChecked() ? "S" : rbLembAnivNao->isChecked() ? "N" : QString();
    // An empty text means neither button is checked, and then the stored setting is kept.
    if (!lembrete.isEmpty() && lembrete != lembAnivLido_) {
        Grava_Ini("DIVERSOS", "LEMB_ANIV", lembrete);
        lembAnivLido_ = lembrete;
        Lembrete_Aniversario = lembrete;
    }
    // The start-up reads the days as a whole number: an empty text is not written.
    const QString dias = configNumberText(ceDiasAntecedencia->text());
    if (!dias.isEmpty() && dias != diasAntecLido_) {
        Grava_Ini("DIVERSOS", "DIAS_ANTEC", dias);
        diasAntecLido_ = dias;
        bool inteiro = false;
        const int n = dias.toInt(&inteiro);
        // Falls back to 15 as the start-up does for a text that is no integer, so this run and the
        // next agree. "20" gives 20; a number too large for int gives 15.
        Dias_Antecedencia = inteiro ? n : 15;
    }
}

void TFConfiguracao::gravaLido(const QString& secao, const QString& chave, const QString& valor,
                               QString& lido) {
    // `lido` is passed by reference and updated only after Grava_Ini returns. If the write throws,
    // it keeps the old value and the next save tries again.
    if (valor == lido) return;
    Grava_Ini(secao, chave, valor);
    lido = valor;
}

void TFConfiguracao::writeItems() {
    // Only what differs from the stored value, so a change made elsewhere meanwhile stays.
    for (const Item& item : items_) {
        // No value, from a flag without a choice, leaves the table alone; an empty text is a value
        // and can be written.
        const std::optional<QString> value = item.value();
        if (!value) continue;
        const auto stored = storedItems_.constFind(item.name);
        // An item without a stored value always gets past this test. Stored "60" and input "60" is
        // skipped, while nothing stored and input "60" is written.
        if (stored != storedItems_.constEnd() && *stored == *value) continue;
        Modulo->Grava_Config(item.name, *value);
        // Keeps storedItems_ under the same rule as readItems, blank meaning not stored, so a
        // second save in the same showing compares with what was just written.
        if (value->trimmed().isEmpty())
            storedItems_.remove(item.name);
        else
            storedItems_.insert(item.name, *value);
    }
}
