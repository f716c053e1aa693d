/*
 * Adds two parts to the borderô editor: a page of payment forms and a side panel with the
 * financial movements generated from its titles and forms. The forms live in the query and
 * transaction of the editor's session, while the movement list reads through a transaction shared
 * with other screens. The actions save a pending borderô first, commit so that the next reads see
 * what is stored now, do their work and then re-read the lists. Zero stands for "no key"
 * throughout.
 */
#include "BorderoFormasPagU.h"

#include "BorderoMovimentos.h"
#include "BorderoSessao.h"
#include "CadBorderoU.h"
#include "Clock.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DocumentReminders.h"
#include "EditorRequest.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "LinhaRepassada.h"
#include "ModuloU.h"
#include "QueryTableModel.h"
#include "TFormU.h"
#include "Transaction.h"
#include "UserAction.h"

#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int kFpTela = 275;

// A row in either state holds values not yet stored. The re-reading methods test this and leave
// such a row alone, since reopening would lose what was typed.
bool fpEditando(const db::Query& q) {
    return q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
}

// Null and invalid values become 0, the number the callers treat as no record.
int fpInteiro(const QVariant& v) {
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// Paid rows on the light 3D face colour, open ones white; movements written in their type's colour.
class FpLinhasModel : public ui::QueryTableModel {
public:
    FpLinhasModel(const QString& colunaPaga, bool corPorTipo)
        : colunaPaga_(colunaPaga), corPorTipo_(corPorTipo) {}
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.isValid() && role == Qt::BackgroundRole)
            return value(index.row(), colunaPaga_).toString() == "S" ? QPalette().color(QPalette::Midlight)
                                                                     : QColor(Qt::white);
        if (index.isValid() && role == Qt::ForegroundRole && corPorTipo_) {
            const QString tipo = value(index.row(), "TIPO_DC").toString();
            if (tipo == "D") return QColor(Qt::red);
            if (tipo == "C") return QColor(Qt::blue);
            if (tipo == "I") return QColor(128, 0, 0);
        }
        return ui::QueryTableModel::data(index, role);
    }

private:
    QString colunaPaga_;
    bool corPorTipo_;
};

QToolButton* fpBotao(QWidget* parent, const char* nome, const QString& texto, const QString& dica) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// The constant true lets the cell painters return this call directly.
bool fpTexto(QPainter* p, const QRect& r, const QString& texto) {
    p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, texto);
    return true;
}

} // namespace

// Installs the post hooks on the session's query, builds the page and the panel, places the panel
// beside the pages and connects the handlers. The hooks and the connections capture this object,
// so the query must not be posted after it is gone.
BorderoFormasPag::BorderoFormasPag(TFCadBordero* editor) : QObject(editor), editor_(editor) {
    BorderoSessao& s = sessao();
    // the shared installments transaction: it outlives the editor and sees what others committed
    qryMovimentos.setDatabase(&Modulo->Conect);
    qryMovimentos.setTransaction(&Modulo->Transaction_parcelas);
    qryMovimentos.setSQL(bordero_movimentos::kSelMovimentos);
    // Completes and tests a form before it is stored. The code is generated last, so a post
    // refused by the required fields or by confereForma uses up no generator number.
    s.qryFormas.BeforePost = [this](db::Query& q) {
        if (fpInteiro(q.FieldByName("CHBORDERO").Value()) == 0)
            q.FieldByName("CHBORDERO").setValue(sessao().Codigo());
        const struct {
            const char* campo;
            const char* rotulo;
        } obrigatorios[] = {
            {"VALOR", "Valor"}, {"DT_VENCIMENTO", "Dt. Venc."}, {"CHCONTASFIN", "Conta - Origem"}};
        for (const auto& o : obrigatorios)
            if (q.FieldByName(o.campo).IsNull()) {
                Mensagem(QString::fromUtf8("O campo \"%1\" é de preenchimento obrigatório!")
                             .arg(QString::fromUtf8(o.rotulo)),
                         MessageKind::Alerta);
                db::Abort();
            }
        confereForma(q);
        if (fpInteiro(q.FieldByName("CODIGO").Value()) == 0)
            q.FieldByName("CODIGO").setValue(Modulo->Gera_codigo("GEN_COD_BORDERO_FORMASPAG"));
    };
    s.qryFormas.AfterPost = [this](db::Query& q) {
        // Read before the re-reads below, because releFormas reopens the query and needs the code
        // to return to the row just stored.
        const QVariant codigo = q.FieldByName("CODIGO").Value();
        Registro_Alterado = 1;
        sessao().Commit();
        releBordero();
        releFormas(codigo);
    };

    // the page
    tsFormas = new QWidget(editor->PageControl1);
    tsFormas->setObjectName("tsFormasPag");
    editor->PageControl1->insertTab(2, tsFormas, "Formas Pagamento Bordero");
    auto* lf = new QVBoxLayout(tsFormas);
    lf->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* lc = TFCadBordero::Faixa_Pagina(lf, "Formas Pagamento Bordero", &s.qryFormas, "spForma");
    spincluir_formaspag = fpBotao(tsFormas, "spincluir_formaspag", "Incluir", "Incluir (Ctrl+N)");
    speditar_formaspag = fpBotao(tsFormas, "speditar_formaspag", "Editar", "Editar (Ctrl+E)");
    spexcluir_formaspag = fpBotao(tsFormas, "spexcluir_formaspag", "Excluir", "Excluir (Ctrl+D)");
    for (QToolButton* b : {spincluir_formaspag, speditar_formaspag, spexcluir_formaspag})
        lc->addWidget(b);
    DBGrid_formaspag = new ui::DbGrid(new FpLinhasModel("PAG", false), tsFormas);
    DBGrid_formaspag->setObjectName("DBGrid_formaspag");
    DBGrid_formaspag->setQuery(&s.qryFormas);
    DBGrid_formaspag->setColumns({{"CODIGO", QString::fromUtf8("Código")},
                                  {"PAG", "Pag."},
                                  {"DATAPAG", "Dt. Pag."},
                                  {"CHCOD_MOVIMENTO", QString::fromUtf8("Cód. Mov.")},
                                  {"DESCRICAO", "Banco", 30},
                                  {"VALOR", "Valor", 0, {}, "#0.00"},
                                  {"DT_VENCIMENTO", "Dt. Venc."}});
    DBGrid_formaspag->setCellPainter("PAG", [](QPainter* p, const QRect& r, const QString& v) {
        return DocumentReminders::Desenha_SimNao(p, r, v, 4);
    });
    lf->addWidget(DBGrid_formaspag, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(new QLabel("Total:", tsFormas));
    lbTotal = new QLabel("0,00", tsFormas);
    lbTotal->setObjectName("lbTotalFormas");
    rodape->addWidget(lbTotal);
    lf->addLayout(rodape);

    // the movements beside the pages
    pnMovimentos = new QWidget(editor->PageControl1->parentWidget());
    pnMovimentos->setObjectName("pnMovimentos");
    auto* lm = new QVBoxLayout(pnMovimentos);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->addWidget(
        new ui::GradientHeader(QString::fromUtf8("Movimentações Financeiras Geradas"), pnMovimentos));
    DBGrid_movimentos = new ui::DbGrid(new FpLinhasModel("BAIXA", true), pnMovimentos);
    DBGrid_movimentos->setObjectName("DBGrid_movimentos");
    DBGrid_movimentos->setQuery(&qryMovimentos);
    DBGrid_movimentos->setColumns({{"BAIXA", "Pag."},
                                   {"DT_BAIXA", "Dt. Pag."},
                                   {"COD_MOVIMENTO", QString::fromUtf8("Cód. Mov.")},
                                   {"TIPO_DC", "Tipo RD", 8},
                                   {"VALOR_TOTAL", "Valor", 0, {}, "#0.00"},
                                   {"DT_VENCIMENTO", "Dt.Venc."},
                                   {"CH_ORIGEM", QString::fromUtf8("Cód. Origem")},
                                   {"ORIGEM", "Origem", 9}});
    DBGrid_movimentos->setCellPainter("BAIXA", [](QPainter* p, const QRect& r, const QString& v) {
        return DocumentReminders::Desenha_SimNao(p, r, v, 4);
    });
    DBGrid_movimentos->setCellPainter("TIPO_DC", [](QPainter* p, const QRect& r, const QString& v) {
        return fpTexto(p, r, v == "C" ? "Receita" : v == "D" ? "Despesa" : v);
    });
    DBGrid_movimentos->setCellPainter("ORIGEM", [](QPainter* p, const QRect& r, const QString& v) {
        return fpTexto(p, r, v == "10" ? QString::fromUtf8("Títulos") : v == "13" ? "Form.Pag." : v);
    });
    lm->addWidget(DBGrid_movimentos, 1);
    auto* botoes = new QHBoxLayout;
    // The tool tip set here suits the two deletion buttons; sbMovimento replaces it right after it
    // is created.
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, pnMovimentos);
        b->setObjectName(nome);
        b->setToolTip(QString::fromUtf8("Excluir Parcelas Geradas na Movimentação"));
        return b;
    };
    sbMovimento = botao("sbMovimento", "Gera Mov.");
    sbMovimento->setToolTip(QString::fromUtf8("Gerar ou Abrir Movimento Financeiro."));
    sbexcluiparcela = botao("sbexcluiparcela", "Excluir");
    sbApagaParc = botao("sbApagaParc", "Excluir Todos");
    for (QPushButton* b : {sbMovimento, sbexcluiparcela, sbApagaParc})
        botoes->addWidget(b);
    lm->addLayout(botoes);
    pnMovimentos->setMaximumWidth(420);
    // the pages and the panel side by side, in the pages' place
    if (auto* corpo = qobject_cast<QBoxLayout*>(editor->PageControl1->parentWidget()->layout())) {
        const int i = corpo->indexOf(editor->PageControl1);
        if (i >= 0) {
            corpo->removeWidget(editor->PageControl1);
            auto* lado = new QHBoxLayout;
            lado->addWidget(editor->PageControl1, 1);
            lado->addWidget(pnMovimentos);
            corpo->insertLayout(i, lado, 1);
        }
    }

    // Handlers run through TForm::runGuarded because some of them let exceptions out, such as the
    // rethrow in exclui, and Qt does not support exceptions passing through a slot.
    auto liga = [this](QAbstractButton* b, void (BorderoFormasPag::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { TForm::runGuarded([this, handler] { (this->*handler)(); }); });
    };
    liga(spincluir_formaspag, &BorderoFormasPag::spincluir_formaspagClick);
    liga(speditar_formaspag, &BorderoFormasPag::speditar_formaspagClick);
    liga(spexcluir_formaspag, &BorderoFormasPag::spexcluir_formaspagClick);
    liga(sbMovimento, &BorderoFormasPag::sbMovimentoClick);
    liga(sbexcluiparcela, &BorderoFormasPag::sbexcluiparcelaClick);
    liga(sbApagaParc, &BorderoFormasPag::sbApagaParcClick);
    connect(DBGrid_formaspag, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { speditar_formaspagClick(); }); });
    connect(DBGrid_movimentos, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { abreParcela(); }); });
    // The grid is watched for focus changes and keys, the editor for being hidden; eventFilter
    // tells them apart by the watched object.
    DBGrid_formaspag->installEventFilter(this);
    editor->installEventFilter(this);
    // moving onto a linked title or form shows its installment
    connect(&s.qryTitulos, &db::Query::currentChanged, this, [this] { seleciona(sessao().qryTitulos); });
    connect(&s.qryFormas, &db::Query::currentChanged, this, [this] { seleciona(sessao().qryFormas); });
    // applyState asks the registry which dialogs exist, so it runs on the registry's notice as
    // well as once now.
    FormRegistry::watch(this, [this] { applyState(); });
    applyState();
}

void BorderoFormasPag::confereForma(db::Query& q) {
    // Zero is refused too. Nova_Forma can suggest zero when nothing is left to pay, and the user
    // then has to type a value before the form can be stored.
    if (q.FieldByName("VALOR").AsMoney() <= db::Money()) {
        Mensagem(kMsgFormaValor, MessageKind::Alerta);
        db::Abort();
    }
    // A new form is tested against the validated state of the borderô; the comparison with an
    // existing payable below applies to edited rows.
    if (q.State() == db::DataSetState::Insert) {
        sessao().Recusa_Insercao_Validado();
        return;
    }
    // a form with its payable keeps what the payable was made from
    if (!Altera_Repassada(q, sessao().Transacao(), "TBL_BORDERO_FORMASPAG",
                          "coalesce(CHCOD_MOVIMENTO, 0) <> 0", {"VALOR", "DT_VENCIMENTO", "CHCONTASFIN"}))
        return;
    // Commits before the message, so that the session's transaction does not stay open while the
    // box waits for an answer.
    sessao().Commit();
    Mensagem(kMsgFormaAlterada, MessageKind::Alerta);
    db::Abort();
}

// Dereferences the editor's session on each call, so the editor must have one whenever a method
// here runs.
BorderoSessao& BorderoFormasPag::sessao() {
    return *editor_->Sessao();
}

// Including and editing need the form dialog to be registered, while deleting opens no dialog and
// depends on the focus alone. The movement button does not depend on the focus.
void BorderoFormasPag::applyState() {
    // the page's buttons work while its grid has the focus
    spincluir_formaspag->setEnabled(FormRegistry::has(kClasseForma) && focoFormas_);
    speditar_formaspag->setEnabled(FormRegistry::has(kClasseForma) && focoFormas_);
    spexcluir_formaspag->setEnabled(focoFormas_);
    sbMovimento->setEnabled(FormRegistry::has(kClasseMovimento));
}

void BorderoFormasPag::seleciona(db::Query& q) {
    // Leaves the panel alone while the row is being edited, since its link may not be stored yet,
    // and while the movement list is closed.
    if (!q.Active() || q.IsEmpty() || fpEditando(q) || !qryMovimentos.Active()) return;
    const int grupo = fpInteiro(q.FieldByName("CHCOD_MOVIMENTO").Value());
    if (grupo == 0) return;
    TForm::runGuarded([this, grupo] {
        // A movement missing from the list may have been made after the list was read, so the list
        // is read again and searched once more.
        if (!qryMovimentos.Locate("COD_MOVIMENTO", grupo)) releMovimentos(grupo);
    });
}

// Reopens both lists for the borderô the session now holds. No code is passed, so the forms grid
// goes to its last row.
void BorderoFormasPag::Documento_Mostrado() {
    releFormas();
    releMovimentos();
}

// True when nothing was pending or the save succeeded. Callers stop on false, because forms and
// movements refer to the stored borderô.
bool BorderoFormasPag::salvaBordero() {
    if (!fpEditando(editor_->Documento())) return true;
    return editor_->Salva_Documento();
}

void BorderoFormasPag::releBordero() {
    // The commit happens even when the borderô is being edited; in that case just the re-read is
    // skipped, which keeps the typed values.
    sessao().Commit();
    if (fpEditando(editor_->Documento())) return;
    editor_->Rele_Documento();
}

void BorderoFormasPag::releFormas(const QVariant& codigo) {
    db::Query& f = sessao().qryFormas;
    if (fpEditando(f)) return;
    sessao().Abre_Formas();
    // Without a code, or when that row no longer exists, the last row becomes current. A caller
    // that needs a particular row must therefore locate it again, as the deletion does.
    if (!fpInteiro(codigo) || !f.Locate("CODIGO", codigo.toInt()))
        if (!f.IsEmpty()) f.Last();
    mostraTotal();
}

void BorderoFormasPag::releMovimentos(const QVariant& codigo) {
    // The order matters: the list is closed before its transaction is renewed, and reopened in the
    // new one so that rows committed by others appear. The query has two parameters for the
    // borderô, and both receive the same number.
    qryMovimentos.Close();
    Modulo->Renova_Transacao(Modulo->Transaction_parcelas);
    qryMovimentos.ParamByName("cod").setAsInteger(sessao().Codigo());
    qryMovimentos.ParamByName("cod2").setAsInteger(sessao().Codigo());
    qryMovimentos.Open();
    if (fpInteiro(codigo)) qryMovimentos.Locate("COD_MOVIMENTO", codigo.toInt());
}

void BorderoFormasPag::mostraTotal() {
    const int bordero = sessao().Codigo();
    // The total is summed from the database and not from the grid; a borderô without a number has
    // no stored forms, so it shows zero.
    lbTotal->setText(bordero ? bordero_movimentos::Soma_Formas(sessao().Transacao(), bordero).toString(2)
                             : "0,00");
}

// Leaves qryFormas in insert state with suggested values, to be posted or cancelled by the caller.
// The borderô number and the code are filled in by the query's BeforePost.
void BorderoFormasPag::Nova_Forma(BorderoSessao& sessao) {
    db::Query& f = sessao.qryFormas;
    if (!f.Active()) sessao.Abre_Formas();
    const int bordero = sessao.Codigo();
    // what is still to be paid, as stored now
    db::Money resto = bordero_movimentos::Liquido_Liberado(sessao.Transacao(), bordero) -
                      bordero_movimentos::Soma_Formas(sessao.Transacao(), bordero);
    // With a net amount of 1000.00 and forms of 600.00 the suggestion is 400.00; with forms of
    // 1200.00 it is zero and not a negative amount.
    if (resto < db::Money()) resto = db::Money();
    f.Append();
    f.FieldByName("DT_VENCIMENTO").setValue(os::Clock::today());
    f.FieldByName("PAG").setValue(QString("N"));
    f.FieldByName("VALOR").setAsMoney(resto);
}

// ---- payment forms ----

void BorderoFormasPag::spincluir_formaspagClick() {
    if (!FormRegistry::has(kClasseForma)) return;
    // A local object, so it lasts until the handler returns, including the time the dialog is
    // open.
    const UserAction acao(editor_, {editor_->Direito_Registro()});
    if (!acao || !editor_->Alteracao_Permitida()) return;
    // A number of zero after the save means there is still no stored borderô for a form to belong
    // to.
    if (!salvaBordero() || sessao().Codigo() == 0) return;
    if (editor_->Recusa_Validado(TFCadBordero::kMsgInsercaoValidado)) return;
    // the form's post checks again, holding the borderô until it commits
    sessao().Commit();
    abreForma(true);
}

void BorderoFormasPag::speditar_formaspagClick() {
    if (!FormRegistry::has(kClasseForma)) return;
    // The edit button, a double click and the Enter key lead here. The pending borderô is saved
    // first, then the current row is opened.
    if (!salvaBordero()) return;
    db::Query& f = sessao().qryFormas;
    if (!f.Active() || f.IsEmpty()) return;
    abreForma(false);
}

// Runs the same dialog for a new and an existing form. The row enters insert or edit state before
// the dialog is created, and the dialog works on it through the session it receives as a property.
void BorderoFormasPag::abreForma(bool inclusao) {
    editor_->Cod_Registro = sessao().Codigo();
    db::Query& f = sessao().qryFormas;
    if (inclusao)
        Nova_Forma(sessao());
    else
        f.Edit();
    TForm* d = FormRegistry::create(kClasseForma, editor_, [this](TForm* e) {
        e->setProperty("Sessao", QVariant::fromValue<QObject*>(&sessao()));
        e->setProperty("Cod_Registro", sessao().Codigo());
    });
    // The dialog may be unregistered or may refuse to open. Both cases fall through to the cleanup
    // below, where deleting a null pointer does nothing.
    if (d && !d->Refused()) d->ShowModal();
    delete d;
    // a row the dialog left unposted is dropped
    if (f.Active() && fpEditando(f)) f.Cancel();
    // Taken before the re-reads, which move the current row, so the grid can return to the form
    // that was stored or edited.
    const QVariant lembrada = f.Active() && !f.IsEmpty() ? f.FieldByName("CODIGO").Value() : QVariant();
    sessao().Commit();
    releBordero();
    releFormas(lembrada);
}

void BorderoFormasPag::spexcluir_formaspagClick() {
    db::Query& f = sessao().qryFormas;
    if (!f.Active() || f.IsEmpty()) return;
    const UserAction acao(editor_, {editor_->Direito_Registro()});
    if (!acao || !editor_->Alteracao_Permitida()) return;
    if (Confirma("Deseja excluir o registro?") != Answer::Sim) return;
    // Tested here before anything is saved, and again after salvaBordero, since the borderô may
    // have been validated in between.
    if (sessao().Validado()) {
        Mensagem(TFCadBordero::kMsgExclusaoValidado, MessageKind::Alerta);
        return;
    }
    const int forma = f.FieldByName("CODIGO").AsInteger();
    // as stored now: a payable made meanwhile counts
    sessao().Commit();
    if (bordero_movimentos::Forma_Tem_Movimento(sessao().Transacao(), forma)) {
        Mensagem(kMsgFormaMovimento, MessageKind::Alerta);
        releFormas(forma);
        return;
    }
    if (!salvaBordero()) return;
    if (editor_->Recusa_Validado(TFCadBordero::kMsgExclusaoValidado)) return;
    releFormas(forma);
    // If the form is gone, releFormas has moved to the last row, and deleting without this search
    // would remove a form the user did not confirm.
    if (!f.Locate("CODIGO", forma)) {
        sessao().Commit();
        return;
    }
    f.Delete();
    Registro_Alterado = 1;
    sessao().Commit();
    releBordero();
    releFormas();
}

// ---- movements ----

QList<Direito> BorderoFormasPag::direitosParcelas() {
    // the borderô changes, and its receivables are rows of the movement editor's
    return {editor_->Direito_Registro(), {FormRegistry::screenOf(kClasseMovimento), db::WriteKind::Delete}};
}

bool BorderoFormasPag::autorizado(const char* botao) {
    // The lookup answers true when the button is denied to the group, so a false result lets the
    // action go on.
    if (!Verifica_Permissao_Item(kFpTela, Cod_Grupo, botao)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

// Opens the movement editor for a new record with its values preset as properties. Returns the
// saved key, or zero when the editor was not shown or nothing was saved.
int BorderoFormasPag::geraMovimento(const QList<std::pair<const char*, QVariant>>& campos) {
    EditorRequest pedido;
    pedido.inclusao = true;
    pedido.showNavigation = false;
    // The list is captured by value, so the callback does not depend on the caller's temporary
    // list.
    pedido.prepare = [campos](TForm* f) {
        for (const auto& [nome, valor] : campos)
            f->setProperty(nome, valor);
    };
    const EditorResult r = pedido.open(kClasseMovimento, editor_);
    return r.shown ? fpInteiro(r.savedKey) : 0;
}

// Generates one movement for each title and form that still lacks one, receivables first and then
// payables, opening the editor for one after another. Cancelling one shows a message and goes on
// to the next.
void BorderoFormasPag::sbMovimentoClick() {
    if (!FormRegistry::has(kClasseMovimento)) return;
    if (!autorizado("sbMovimento")) return;
    if (!salvaBordero()) return;
    const int bordero = sessao().Codigo();
    if (bordero == 0) return;
    db::Transaction& t = sessao().Transacao();
    sessao().Commit();
    // A difference between the net amount and the sum of the forms does not prevent the
    // generation; it just has to be confirmed.
    if (bordero_movimentos::Liquido_Liberado(t, bordero) != bordero_movimentos::Soma_Formas(t, bordero) &&
        Confirma(kMsgDiferenca) != Answer::Sim)
        return;
    sessao().Le_Contrato(sessao().Contrato());
    // The contact comes from the contract and is zero when none was found.
    const int contato = sessao().qryContrato.Active() && !sessao().qryContrato.IsEmpty()
                            ? sessao().qryContrato.FieldByName("CHCONTRATANTE").AsInteger()
                            : 0;
    const QString nb = QString::number(bordero);
    using namespace bordero_movimentos;
    // each row is read again before its movement: another workstation's "Gera Mov." may have made it
    for (const Pendente& p : Titulos_Sem_Movimento(t, bordero)) {
        if (!Titulo_Pendente(t, p.codigo)) continue;
        const QString c = QString::number(p.codigo);
        // A title becomes a type C movement. Its code goes into the document number, so title 12
        // gives "TIT-12", and into Ch_Origem, which ties the movement to the title.
        const int grupo = geraMovimento({{"Tipo_DC", QString("C")},
                                         {"Dt_Faturamento", p.data},
                                         {"Valor", QVariant::fromValue(p.valor)},
                                         {"Num_Doc", "TIT-" + c},
                                         {"Historico", QString::fromUtf8("Entrada Borderô Nº. ") + nb +
                                                           QString::fromUtf8(" | Item título Nº. ") + c},
                                         {"Cod_Contato", contato},
                                         {"Cod_CondPag", 1},
                                         {"Origem", kOrigemTitulo},
                                         {"Ch_Origem", p.codigo},
                                         {"Origem_Sec", kOrigemSecBordero},
                                         {"Ch_Origem_Sec", bordero}});
        // the movement's save linked the title and its cheque with it
        if (grupo == 0) Mensagem(kMsgNaoCriado, MessageKind::Alerta);
    }
    for (const Pendente& p : Formas_Sem_Movimento(t, bordero)) {
        if (Forma_Tem_Movimento(t, p.codigo)) continue;
        const QString c = QString::number(p.codigo);
        // A payment form becomes a type D movement. Unlike a title it also presets the financial
        // account.
        const int grupo =
            geraMovimento({{"Tipo_DC", QString("D")},
                           {"Dt_Faturamento", p.data},
                           {"Valor", QVariant::fromValue(p.valor)},
                           {"Num_Doc", "FPAG-" + c},
                           {"Historico", QString::fromUtf8("Saída Borderô Nº. ") + nb +
                                             QString::fromUtf8(" | Item Forma Pagamento Nº. ") + c},
                           {"Cod_Contato", contato},
                           {"Cod_CondPag", 1},
                           {"Cod_Conta_Fin", p.conta},
                           {"Origem", kOrigemForma},
                           {"Ch_Origem", p.codigo},
                           {"Origem_Sec", kOrigemSecBordero},
                           {"Ch_Origem_Sec", bordero}});
        if (grupo == 0) Mensagem(kMsgNaoCriado, MessageKind::Alerta);
    }
    sessao().Commit();
    releBordero();
    // Read before the titles are reopened, so that the same title can be selected again once its
    // new link is shown.
    const QVariant titulo = sessao().Titulo_Atual();
    sessao().Abre_Titulos();
    sessao().Seleciona_Titulo(titulo);
    releMovimentos();
    releFormas();
}

// Common frame of both deletions: saves the borderô, runs the work in the session's transaction,
// commits and refreshes the lists. A false answer from the save ends it before anything is
// deleted.
template <class Work> void BorderoFormasPag::exclui(Work&& work) {
    if (!salvaBordero()) return;
    db::Transaction& t = sessao().Transacao();
    sessao().Commit();
    try {
        work(t);
        t.CommitRetaining();
    } catch (...) {
        // Undoes a deletion that failed halfway, then passes the exception on, so the change flag
        // and the refreshes below are skipped.
        if (t.InTransaction()) t.RollbackRetaining();
        throw;
    }
    Registro_Alterado = 1;
    const QVariant titulo = sessao().Titulo_Atual();
    sessao().Abre_Titulos();
    sessao().Seleciona_Titulo(titulo);
    releMovimentos();
    releFormas();
    sessao().Abre_Itens(); // the slips of the installments deleted with the receivables
}

void BorderoFormasPag::sbexcluiparcelaClick() {
    if (!autorizado("sbexcluiparcela")) return;
    if (!qryMovimentos.Active() || qryMovimentos.IsEmpty()) return;
    const UserAction acao(editor_, direitosParcelas());
    if (!acao || !editor_->Alteracao_Permitida()) return;
    if (Confirma(kMsgExcluiParcela) != Answer::Sim) return;
    // Read before exclui, which saves the borderô and reopens the lists, so the deletion applies
    // to the row that was confirmed.
    const int parcela = qryMovimentos.FieldByName("COD_MOVIMENTO").AsInteger();
    exclui(
        [parcela](db::Transaction& t) { bordero_movimentos::Exclui_Parcela(t, parcela, os::Clock::now()); });
}

void BorderoFormasPag::sbApagaParcClick() {
    if (!autorizado("sbApagaParc")) return;
    const UserAction acao(editor_, direitosParcelas());
    if (!acao || !editor_->Alteracao_Permitida()) return;
    if (Confirma(kMsgExcluiTodas) != Answer::Sim) return;
    // Covers the whole borderô, so no movement has to be selected; without a stored number there
    // is nothing to delete.
    const int bordero = sessao().Codigo();
    if (bordero == 0) return;
    exclui([bordero](db::Transaction& t) { bordero_movimentos::Exclui_Todas(t, bordero, os::Clock::now()); });
}

void BorderoFormasPag::abreParcela() {
    if (!FormRegistry::has(kClasseMovimento)) return;
    if (!qryMovimentos.Active() || qryMovimentos.IsEmpty()) return;
    if (!salvaBordero()) return;
    sessao().Commit();
    const int parcela = qryMovimentos.FieldByName("COD_MOVIMENTO").AsInteger();
    EditorRequest pedido;
    pedido.key = parcela;
    // The editor can step through the rows of this same query, so the current row may change while
    // it is open. The key and the origin are therefore read beforehand, and the list returns to
    // that key afterwards.
    pedido.navigationRows = &qryMovimentos;
    pedido.navigationKeyColumn = "COD_MOVIMENTO";
    pedido.prepare = [origem = qryMovimentos.FieldByName("ORIGEM").AsInteger()](TForm* f) {
        f->setProperty("Origem", origem);
    };
    pedido.open(kClasseMovimento, editor_);
    releBordero();
    releMovimentos(parcela);
    releFormas();
}

void BorderoFormasPag::Fecha() {
    // The list is closed before its transaction ends. Calling this again does no harm, since the
    // commit depends on an active transaction, and Documento_Mostrado opens the list anew.
    qryMovimentos.Close();
    db::Transaction& t = Modulo->Transaction_parcelas;
    if (t.InTransaction()) t.Commit();
}

bool BorderoFormasPag::eventFilter(QObject* watched, QEvent* event) {
    // the shared installments transaction is left inactive when the editor closes
    if (watched == editor_ && event->type() == QEvent::Hide) TForm::runGuarded([this] { Fecha(); });
    if (watched == DBGrid_formaspag &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // another window or a menu taking the focus for a while leaves the buttons as they are
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // A QToolButton takes focus by Tab and not by click, so clicking one of the page's
            // buttons does not first disable it through a focus loss.
            focoFormas_ = event->type() == QEvent::FocusIn;
            applyState();
        }
    }
    if (watched == DBGrid_formaspag && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        QToolButton* b = nullptr;
        if (k->key() == Qt::Key_Insert) b = spincluir_formaspag;
        if (k->key() == Qt::Key_Delete) b = spexcluir_formaspag;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) b = speditar_formaspag;
        if (b) {
            // The key is consumed even when its button is disabled, so the grid does not act on it
            // by itself.
            if (b->isEnabled()) b->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
