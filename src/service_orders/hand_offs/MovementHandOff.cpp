/*
 * Creates, opens and deletes the financial movement generated from a document, and tells the user
 * when the document's total has moved away from it. The document's link column is the state
 * everything turns on: zero means no movement, another value is the group key that grid, caption
 * and locks follow. Generating saves the document, opens the movement editor with a prepared
 * request and re-reads the document; deleting saves it, then marks the group inside the document's
 * own post so that both share one transaction. When either completes, Documento_Mostrado refreshes
 * the screen from the link. The total notices are static and use no instance.
 */
#include "MovementHandOff.h"

#include "AllOrNothing.h"
#include "AvisoAposAcao.h"
#include "CadDocumentoU.h"
#include "Clock.h"
#include "DbError.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "MovementGroup.h"
#include "RotinasU.h"
#include "TFormU.h"
#include "UserAction.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStringList>

#include <utility>

namespace {

// CH_MOV_PARC1 holds the key of installment 1 in the rows of its group, so one parameter fetches
// the group. COD_MOVIMENTO breaks ties between equal installment numbers and keeps the order
// stable.
const QString kParcelas =
    "select COD_MOVIMENTO, NUM_DOC, PARCELA, BAIXA, DT_BAIXA, DT_VENCIMENTO, VALOR_TOTAL,\n"
    "  DT_FATURAMENTO\n"
    "from TBL_MOVIMENTO\n"
    "where CH_MOV_PARC1 = :cod_parcelas\n"
    "order by PARCELA, COD_MOVIMENTO";
const QString kEditor = "TFCadMovimento";
// The group's live installments: how many are settled and how many open, the condition a split of
// installment 1 wrote them from, the condition installment 1 names, and the value the installments were last
// generated from with what they added up to then.
const QString kGrupo = "select coalesce(sum(iif(BAIXA = 'S', 1, 0)), 0) as BAIXADAS,\n"
                       "  coalesce(sum(iif(BAIXA = 'S', 0, 1)), 0) as ABERTAS,\n"
                       "  max(CH_CONDPAG_GERACAO) as CONDICAO_DIVISAO,\n"
                       "  max(iif(COD_MOVIMENTO = CH_MOV_PARC1, CH_COD_CONDPAG, null)) as CONDICAO,\n"
                       "  max(iif(COD_MOVIMENTO = CH_MOV_PARC1, VALOR_GERACAO, null)) as VALOR_GERACAO,\n"
                       "  max(iif(COD_MOVIMENTO = CH_MOV_PARC1, TOTAL_GERACAO, null)) as TOTAL_GERACAO\n"
                       "from TBL_MOVIMENTO\n"
                       "where CH_MOV_PARC1 = :GRUPO and coalesce(EXCLUSAO, 'N') <> 'S'";
const QString kAvisos = "select DOC_ORIGEM, DOCUMENTO, GRUPO, TOTAL_ANTES, TOTAL from TBL_MOVIMENTO_AVISO\n"
                        "order by DOC_ORIGEM, DOCUMENTO";
const QString kEsqueceAvisos = "delete from TBL_MOVIMENTO_AVISO";
// The panel of a document without a movement: grey text on the light face colour.
const QString kSemMovimentoCores = "QLabel { background: palette(light); color: gray; }";

bool editando(const db::Query& q) {
    return q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
}

// Shows the installments tab's rows again whenever the tab comes into view.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QObject* parent, std::function<void()> shown) : QObject(parent), shown_(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Guarded because Qt does not support exceptions leaving an event handler, and the
        // callback queries the database.
        if (event->type() == QEvent::Show) TForm::runGuarded(shown_);
        // The watcher only listens; passing on the base result lets the tab handle its own show
        // event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

} // namespace

const QString MovementHandOff::kQuestao = "Deseja realmente excluir as parcelas já geradas?";
const QString MovementHandOff::kNaoCriado = "O movimento não foi criado!";

MovementHandOff::MovementHandOff(TFCadDocumento* editor, MovementHandOffConfig config,
                                 QPushButton* sbMovimento, QPushButton* sbApagaParc, QLabel* pnMovimento,
                                 QWidget* tab, QList<QWidget*> travados)
    : QObject(editor), qryparcelas(&Modulo->Conect, &Modulo->Transaction_parcelas), editor_(editor),
      config_(std::move(config)), sbMovimento_(sbMovimento), sbApagaParc_(sbApagaParc),
      pnMovimento_(pnMovimento), travados_(std::move(travados)) {
    qryparcelas.setSQL(kParcelas);
    // a document without an installments tab keeps the grid hidden
    grdParcelas = new ui::DbGrid(tab ? tab : static_cast<QWidget*>(editor));
    if (!tab) grdParcelas->hide();
    grdParcelas->setObjectName("grdParcelas");
    grdParcelas->setQuery(&qryparcelas);
    grdParcelas->setColumns({{"COD_MOVIMENTO", "Cód. Mov."},
                             {"NUM_DOC", "Num. Doc."},
                             {"PARCELA", "Parcela"},
                             {"BAIXA", "Baixado"},
                             {"DT_BAIXA", "Dt. Baixa"},
                             {"DT_VENCIMENTO", "Dt. Vencimento"},
                             {"VALOR_TOTAL", "Vl. Total"}});
    if (tab && tab->layout()) tab->layout()->addWidget(grdParcelas);
    // The watcher is a child of this object and is destroyed with it, so the captured pointer goes
    // too; Qt drops a destroyed filter from the tab by itself.
    if (tab) tab->installEventFilter(new ShowWatcher(this, [this] { TabSheet2Show(); }));
    // a document's total changed under its movement is told after the action that changed it
    aviso_pos_acao::Registra(&Avisa_Total);
    // The state for no movement has to be set here: lastLink_ starts at 0, so a first document
    // without a link makes dbeChMovChange return before it touches any widget.
    sbApagaParc_->setEnabled(false);
    // Until a document is shown the panel keeps its caption, in the colours of a document without one.
    if (pnMovimento_) {
        pnMovimento_->setAutoFillBackground(true);
        pnMovimento_->setStyleSheet(kSemMovimentoCores);
    }
    connect(sbMovimento_, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { Gera_Movimento_Origem(); }); });
    connect(sbApagaParc_, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { Exclui_Parcelas_Origem(); }); });
}

// A closed or empty dataset counts as no movement, so callers can compare with 0 without checking
// the dataset first.
int MovementHandOff::link() const {
    db::Query& doc = editor_->Documento();
    if (!doc.Active() || doc.IsEmpty()) return 0;
    return doc.FieldByName(config_.colLink).AsInteger();
}

// The status part skips an unchanged link, but the grid is read again regardless, because
// installments can change while the group key stays the same.
void MovementHandOff::Documento_Mostrado() {
    dbeChMovChange(link());
    TabSheet2Show();
}

// Builds the notice from figures divergencia has worked out. With totals 1.000,00 and 1.200,00
// that become 1.050,00 and 1.260,00 under the payment condition, the amount to add is 210,00, not
// 200,00: the advice always uses the pair with the condition applied.
QString MovementHandOff::diferenca(const QString& documento, const Divergencia& d) {
    auto valor = [](db::Money m) {
        return db::formatValue(QVariant::fromValue(m), "#,##0.00", db::FieldType::Numeric, 2);
    };
    const QString mov = QString::number(d.grupo);
    const QString botao = "(botão \"Mov. " + mov + "\")";
    QString texto = "O total " + documento + " passou de " + valor(d.antes) + " para " + valor(d.total);
    // The bracket appears when the condition alters either total. Interest or discount is judged
    // on the earlier total, unless the condition left that one as it was, as with 0,00 under a
    // percentage; then the later total decides.
    if (d.antesCondicao != d.antes || d.totalCondicao != d.total)
        texto += " (de " + valor(d.antesCondicao) + " para " + valor(d.totalCondicao) +
                 ((d.antesCondicao != d.antes ? d.antesCondicao > d.antes : d.totalCondicao > d.total)
                      ? " com os juros"
                      : " com o desconto") +
                 " da condição de pagamento)";
    texto += ", mas o movimento " + mov + " foi gerado antes dessa mudança.\n";
    // The subtraction is turned round by the sign so that the amount shown is positive; the
    // wording carries the direction. divergencia never returns an equal pair, so the other case is
    // a real decrease.
    const bool falta = d.totalCondicao > d.antesCondicao;
    const db::Money diferenca = falta ? d.totalCondicao - d.antesCondicao : d.antesCondicao - d.totalCondicao;
    // With nothing settled the whole group can still be deleted and generated again. Once an
    // installment is settled deletion is refused, so the cases below advise an adjustment instead.
    if (d.baixadas == 0)
        return texto + "Para acertar, use \"Excluir Parcelas\" e depois \"Gera Mov.\" novamente.";
    if (d.abertas > 0)
        return texto + "Como já há parcela baixada, " +
               (falta ? "acrescente " + valor(diferenca) + " às parcelas em aberto"
                      : "tire " + valor(diferenca) + " das parcelas em aberto") +
               " do movimento " + botao + ".";
    // nothing open is left to take the difference
    if (falta)
        return texto + "Todas as parcelas do movimento já foram baixadas: lance no movimento " + botao +
               " uma nova parcela de " + valor(diferenca) + " com o que falta.";
    return texto + "Todas as parcelas do movimento já foram baixadas, com " + valor(diferenca) +
           " acima do total " + documento + ": esse valor deve ser devolvido.";
}

std::optional<MovementHandOff::Divergencia> MovementHandOff::divergencia(db::Transaction& t, int grupo,
                                                                         db::Money antes, db::Money total) {
    Divergencia d;
    d.grupo = grupo;
    // Rounding first keeps fractions of a cent from counting as a change: 100,001 and 100,004 both
    // become 100,00.
    d.antes = RoundN(antes, 2);
    d.total = RoundN(total, 2);
    db::Query soma(t.database(), &t);
    soma.setSQL(kGrupo);
    soma.ParamByName("GRUPO").setAsInteger(grupo);
    // An aggregate without GROUP BY gives one row even when no installment matches, so no empty
    // check is needed; the coalesced counts are then 0.
    soma.Open();
    d.baixadas = soma.FieldByName("BAIXADAS").AsInteger();
    d.abertas = soma.FieldByName("ABERTAS").AsInteger();
    const int divisao = soma.FieldByName("CONDICAO_DIVISAO").AsInteger();
    const int condicao = soma.FieldByName("CONDICAO").AsInteger();
    // Null is told apart from zero: a stored generation value of zero still counts as generated
    // and keeps the group away from the Total_Condicao fallback.
    const bool gerada = !soma.FieldByName("VALOR_GERACAO").IsNull();
    const db::Money valorGeracao = soma.FieldByName("VALOR_GERACAO").AsMoney();
    const db::Money totalGeracao = soma.FieldByName("TOTAL_GERACAO").AsMoney();
    soma.Close();
    // a link to no live installment is no movement to follow the document
    if (d.baixadas + d.abertas == 0) return std::nullopt;
    // Starting from the plain totals means that a group with no usable condition is compared on
    // the document's own values.
    d.antesCondicao = d.antes;
    d.totalCondicao = d.total;
    if (gerada) {
        // with the interest or discount its installments were generated with, never the condition's terms
        // of today
        if (totalGeracao != valorGeracao && valorGeracao != db::Money()) {
            // Scales both totals by the ratio of the last generation. Installments generated from
            // 800,00 that added up to 840,00 turn 1.000,00 into 1.050,00 and 1.200,00 into
            // 1.260,00. The zero check above protects this division.
            d.antesCondicao = (d.antes * totalGeracao / valorGeracao).rounded(2);
            d.totalCondicao = (d.total * totalGeracao / valorGeracao).rounded(2);
        }
    } else if (Total_Condicao && (divisao != 0 || condicao != 0)) {
        // a group made before the generation was kept: under the condition of its installments
        const int c = divisao != 0 ? divisao : condicao;
        const std::optional<db::Money> a = Total_Condicao(t, c, d.antes, divisao == 0);
        const std::optional<db::Money> n = Total_Condicao(t, c, d.total, divisao == 0);
        // Both results or neither: using just one would compare a total with the condition applied
        // against one without it, and report a difference that is not there.
        if (a && n) {
            d.antesCondicao = *a;
            d.totalCondicao = *n;
        }
    }
    // Compared after the condition is applied, since that is what the installments have to add up
    // to.
    if (d.antesCondicao == d.totalCondicao) return std::nullopt;
    return d;
}

// Reading and forgetting run in the same allOrNothing transaction, so the notices are not deleted
// apart from the reading that turned them into text.
QString MovementHandOff::Le_Aviso_Total(db::Database& banco) {
    QStringList avisos;
    allOrNothing(&banco, [&](db::Transaction& t) {
        // the notices an action left are the program's bookkeeping
        t.setProgramOwn(true);
        db::Query q(&banco, &t);
        q.setSQL(kAvisos);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString origem = q.FieldByName("DOC_ORIGEM").AsString();
            // The label carries its own preposition because diferenca puts it straight after "O
            // total". An origin other than O, V or C gets the entry or return wording.
            const QString documento = (origem == "O"   ? QString("da O.S.")
                                       : origem == "V" ? QString("da venda")
                                       : origem == "C" ? QString("da compra")
                                                       : QString("da entrada / devolução")) +
                                      " nº " + q.FieldByName("DOCUMENTO").AsString();
            // A notice whose group has no live installment, or whose change makes no difference,
            // yields no text but is still removed below.
            if (const std::optional<Divergencia> d =
                    divergencia(t, q.FieldByName("GRUPO").AsInteger(), q.FieldByName("TOTAL_ANTES").AsMoney(),
                                q.FieldByName("TOTAL").AsMoney()))
                avisos << diferenca(documento, *d);
        }
        // The query object is reused for the delete, so its cursor is closed first. The delete has
        // no filter and also clears the rows that produced no message.
        q.Close();
        q.setSQL(kEsqueceAvisos);
        q.ExecSQL();
    });
    return avisos.join('\n');
}

void MovementHandOff::Avisa_Total(db::Database& banco) {
    // The text is complete and the transaction over before the message box waits for the user.
    const QString aviso = Le_Aviso_Total(banco);
    if (!aviso.isEmpty()) Mensagem(aviso, MessageKind::Alerta);
}

QString MovementHandOff::alteradoEmOutraEstacao(const QString& documento, bool alterado) {
    return "As parcelas não foram excluídas porque o registro " + documento + " foi " +
           (alterado ? "alterado" : "excluído") + " em outra estação; ele foi lido de novo.";
}

void MovementHandOff::dbeChMovChange(int grupo) {
    // Relies on lastLink_ matching what the widgets show, so any code that changes their state
    // elsewhere would not be corrected here while the link stays the same.
    if (grupo == lastLink_) return;
    lastLink_ = grupo;
    const bool gerado = grupo != 0;
    // The delete button and the locked fields are opposites: a movement enables the first and
    // freezes the inputs it was generated from.
    sbApagaParc_->setEnabled(gerado);
    for (QWidget* w : travados_)
        w->setEnabled(!gerado);
    sbMovimento_->setText(gerado ? "Mov. " + QString::number(grupo) : "Gera Mov.");
    // The panel is the optional part and comes last, so an editor without one still gets its
    // buttons and locks updated.
    if (!pnMovimento_) return;
    pnMovimento_->setAutoFillBackground(true);
    if (gerado) {
        pnMovimento_->setText("Movimentação Financeira Gerada");
        pnMovimento_->setStyleSheet("QLabel { background: teal; color: palette(window); }");
    } else {
        pnMovimento_->setText("Movimentação Financeira não Gerada");
        pnMovimento_->setStyleSheet(kSemMovimentoCores);
    }
}

void MovementHandOff::TabSheet2Show() {
    // Closed before anything else: this empties the grid for a document without a movement, and
    // the transaction the query reads through is about to be renewed, which lets the new read see
    // what was committed meanwhile.
    qryparcelas.Close();
    const int grupo = link();
    if (grupo == 0) return; // nothing to list
    Modulo->Renova_Transacao(Modulo->Transaction_parcelas);
    qryparcelas.ParamByName("cod_parcelas").setAsInteger(grupo);
    qryparcelas.Open();
    qryparcelas.FieldByName("VALOR_TOTAL").DisplayFormat = "#0.00";
}

void MovementHandOff::Fecha() {
    qryparcelas.Close();
    db::Transaction& t = Modulo->Transaction_parcelas;
    // Committing only an active transaction lets this be called when the grid was never filled, or
    // twice.
    if (t.InTransaction()) t.Commit();
}

// Refusals come before the save, the save before the request is built, and the re-read after the
// movement editor returns. The same button serves both cases: a link opens the existing group,
// none creates one.
void MovementHandOff::Gera_Movimento_Origem() {
    if (config_.podeGerar && !config_.podeGerar()) return;
    // A true result means the button is denied to the group, the reverse of what the call's name
    // may suggest.
    if (Verifica_Permissao_Item(config_.tela, Cod_Grupo, "sbMovimento")) {
        Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
        return;
    }
    db::Query& doc = editor_->Documento();
    // A new movement links the document to it and is a row of the movement editor's: both rights first.
    std::optional<UserAction> acao;
    // The emplaced object is tested at once and lives until the method ends, so it spans the save
    // and the movement editor. With an existing link it is not created.
    if (link() == 0 &&
        !acao.emplace(editor_, QList<Direito>{editor_->Direito_Registro(),
                                              {FormRegistry::screenOf(kEditor), db::WriteKind::Insert}}))
        return;
    // a new movement of nothing is refused before anything is saved, and again on the total as saved
    if (semValor()) return;
    // The default date is set before the save so that it is stored with the document, and the new
    // movement then takes it from the same column.
    if (doc.FieldByName(config_.colFaturamento).IsNull()) {
        if (!editando(doc)) doc.Edit();
        doc.FieldByName(config_.colFaturamento).setValue(os::Clock::today());
    }
    // The movement refers to the document by key and copies its saved values, so a document that
    // could not be saved stops here.
    if (!editor_->Salva_Documento()) return;
    if (semValor()) return;
    // The hook receives config_ itself, not a copy, so what it sets stays for the next call; a
    // hook that varies by document must set its fields each time. It has to run before the origin,
    // type and prefix are read below.
    if (config_.ajusta) config_.ajusta(config_);

    const int codigo = editor_->keyField().AsInteger();
    // Read after the save; this value, not the earlier check, decides between opening and
    // creating.
    const int grupo = link();
    EditorRequest request;
    request.showNavigation = !config_.escondeNavegacao;
    if (grupo != 0) {
        request.key = grupo;
        request.prepare = [origem = config_.origem](TForm* f) { f->setProperty("Origem", origem); };
    } else {
        request.inclusao = true;
        // A null column becomes an invalid QDate, which stands for no date in the properties
        // below.
        auto date = [&doc](const QString& name) {
            db::Field& f = doc.FieldByName(name);
            return f.IsNull() ? QDate() : f.Value().toDate();
        };
        // Three things are needed for a movement born settled: the configuration allows it, the
        // document is marked "S" as paid, and the payment date is filled.
        const QDate baixa = config_.baixaPaga && doc.FieldByName(config_.colPag).AsString() == "S"
                                ? date(config_.colDataPag)
                                : QDate();
        // These names are the dynamic properties set on the movement editor, so a changed spelling
        // would set a different property without an error. A prefix "V-" and key 57 give "V-57" as
        // Num_Doc.
        const QList<std::pair<const char*, QVariant>> fields = {
            {"Tipo_DC", config_.tipoDC},
            {"Num_Doc", config_.prefixoDoc + QString::number(codigo)},
            {"Historico", config_.historico ? config_.historico(codigo) : QString()},
            {"Valor", QVariant::fromValue(RoundN(doc.FieldByName(config_.colValor).AsMoney(), 2))},
            // the movement takes the total stored when it is written
            {"Coluna_Valor", config_.colValor},
            {"Dt_Faturamento", date(config_.colFaturamento)},
            {"Dt_Baixa", baixa},
            {"Cod_Contato", doc.FieldByName(config_.colContato).AsInteger()},
            {"Cod_CondPag", config_.colCondPag.isEmpty() ? config_.condPag
                                                         : doc.FieldByName(config_.colCondPag).AsInteger()},
            {"Cod_Conta_Fin", 0},
            {"Cod_Tipo_Fatura", 0},
            {"Origem", config_.origem},
            {"Ch_Origem", codigo},
            {"Origem_Sec", config_.origemSec},
            {"Ch_Origem_Sec",
             config_.colOrigemSec.isEmpty() ? 0 : doc.FieldByName(config_.colOrigemSec).AsInteger()}};
        // The list is captured by value because the function is stored in the request and called
        // from outside this block.
        request.prepare = [fields](TForm* f) {
            for (const auto& [name, value] : fields)
                f->setProperty(name, value);
        };
    }
    // Wraps the step chosen above instead of replacing it: the properties are set first, then the
    // named widgets hidden. A name the form does not have is skipped.
    if (!config_.escondidos.isEmpty())
        request.prepare = [prepare = request.prepare, nomes = config_.escondidos](TForm* f) {
            if (prepare) prepare(f);
            for (const QString& nome : nomes)
                if (auto* w = f->findChild<QWidget*>(nome)) w->hide();
        };
    const EditorResult result = request.open(kEditor, editor_);
    // The warning is for a new movement whose editor was shown and closed without a saved key; an
    // editor that was not shown gives no message here.
    if (grupo == 0 && result.shown && result.savedKey.toInt() == 0) Mensagem(kNaoCriado, MessageKind::Alerta);
    // the link and paid state the movement editor wrote
    editor_->Rele_Documento();
    Documento_Mostrado();
}

bool MovementHandOff::semValor() {
    db::Query& doc = editor_->Documento();
    // A document that already has a movement is exempt, so its existing group can still be opened
    // when the total is zero.
    if (!config_.recusaSemValor || link() != 0 || !doc.Active() || doc.IsEmpty()) return false;
    // Judged in cents: 0,004 rounds to 0,00 and is refused, while 0,01 passes.
    const db::Money valor = RoundN(doc.FieldByName(config_.colValor).AsMoney(), 2);
    if (valor > db::Money()) return false;
    Mensagem(semValor(config_.documento, valor), MessageKind::Alerta);
    return true;
}

QString MovementHandOff::semValor(const QString& documento, db::Money valor) {
    return "O movimento não foi gerado porque o total " + documento + " é " +
           db::formatValue(QVariant::fromValue(valor), "#,##0.00", db::FieldType::Numeric, 2) + ".";
}

// excluiDireto skips the button permission, the NF-e check and the question. The rights on both
// editors' rows and the settled check apply either way.
void MovementHandOff::Exclui_Parcelas_Origem() {
    if (!config_.excluiDireto) {
        if (Verifica_Permissao_Item(config_.tela, Cod_Grupo, "sbApagaParc")) {
            Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
            return;
        }
        if (!config_.recusaNFe.isEmpty() && temNFe()) {
            Mensagem(config_.recusaNFe, MessageKind::Alerta);
            return;
        }
    }
    // the document's rights and the movement editor's (its rows go), and money already received or paid
    // stays: refused before the question
    const UserAction acao(
        editor_, {editor_->Direito_Registro(), {FormRegistry::screenOf(kEditor), db::WriteKind::Delete}});
    if (!acao) return;
    // Checked here so that the user is not asked about a deletion that cannot happen; apagaGrupo
    // checks again inside the post, since an installment may be settled while the question is
    // open.
    if (movement_group::settledRefused(editor_->Transacao(), link())) return;
    if (!config_.excluiDireto && Confirma(kQuestao) != Answer::Sim) return;
    apagaGrupo();
}

bool MovementHandOff::temNFe() {
    // a note requested on another workstation since the document was read counts too
    db::Query& doc = editor_->Documento();
    db::Query atual(&Modulo->Conect, &editor_->Transacao());
    // Table and column names cannot be bound as parameters, so they come from the configuration
    // and the key field; the key's value is bound.
    atual.setSQL("select " + config_.colNFe + " from " + config_.tabela + " where " +
                 editor_->keyField().FieldName() + " = :COD");
    atual.ParamByName("COD").setValue(editor_->keyField().Value());
    atual.Open();
    // Either source is enough: the row as loaded or as stored now. A row that no longer exists
    // adds no note of its own.
    const bool nfe = doc.FieldByName(config_.colNFe).AsInteger() != 0 ||
                     (!atual.IsEmpty() && atual.Fields(0).AsInteger() != 0);
    atual.Close();
    return nfe;
}

void MovementHandOff::apagaGrupo() {
    // pending changes go through the document's checks before anything is marked
    if (!editor_->Salva_Documento()) return;
    // The link is read after the save; with none left there is no group to mark and the document
    // stays untouched.
    const int grupo = link();
    if (grupo == 0) return;
    db::Query& doc = editor_->Documento();
    db::Transaction& t = editor_->Transacao();
    doc.Edit();
    // The marks are written once the document's checks passed and its row was written, before its
    // after-post commit: both are committed together or not at all.
    struct Restore {
        db::Query& q;
        db::Query::Event event;
        // Puts the previous handler back on every exit, exceptions included. Otherwise a later
        // ordinary post of the document would run the deletion again with this group's key.
        ~Restore() { q.AfterPost = event; }
    } restore{doc, doc.AfterPost};
    doc.AfterPost = [&t, grupo, anterior = restore.event](db::Query& q) {
        // settled on another workstation since the question: nothing is marked
        movement_group::refuseSettled(t, grupo);
        movement_group::softDelete(t, grupo, os::Clock::now());
        // The previous handler runs last because it does the commit; called earlier, it would
        // commit the unlinked document without the marks.
        if (anterior) anterior(q);
    };
    // Undoes the database first, then the screen. If the post failed while still editing, Cancel
    // drops the cleared fields; if the row had already been posted, the dataset shows values that
    // were rolled back and must be read again. That read is guarded so that its failure does not
    // replace the error being handled.
    auto desfaz = [&] {
        if (t.InTransaction()) t.RollbackRetaining();
        if (editando(doc))
            doc.Cancel();
        else
            TForm::runGuarded([this] { editor_->Rele_Documento(); });
    };
    try {
        // The document returns to the state before generation: no link, not paid, no payment date.
        doc.FieldByName(config_.colLink).Clear();
        doc.FieldByName(config_.colPag).setValue("N");
        doc.FieldByName(config_.colDataPag).Clear();
        doc.Post();
    } catch (const movement_group::Settled& recebida) {
        desfaz();
        // Told after the rollback, so no uncommitted change is held while the message waits.
        Mensagem(recebida.refusal(), MessageKind::Alerta);
        Documento_Mostrado();
        return;
    } catch (const db::DbError& e) {
        if (!e.isRecordGone()) {
            desfaz();
            throw;
        }
        // changed or deleted on another workstation since it was read here: shown as it is now
        if (t.InTransaction()) t.RollbackRetaining();
        if (editando(doc)) doc.Cancel();
        // Not guarded here, because the message below says the record was read again; if the read
        // fails, that error is raised instead.
        editor_->Rele_Documento();
        Mensagem(alteradoEmOutraEstacao(config_.documento, e.isRecordChanged()), MessageKind::Alerta);
        Documento_Mostrado();
        return;
    } catch (...) {
        desfaz();
        throw;
    }
    Documento_Mostrado();
}
