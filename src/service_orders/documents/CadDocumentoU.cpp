/*
 * Gives document editors their shared steps around the record in qryTabela: saving, rereading,
 * deleting, counting prints, spreading an amount over lines and wiring lookups. Abre_Rateio and
 * Conta_Impressao save an open edit before they start and reread the record afterwards, so the
 * screen follows the database. A document with an NF-e is guarded through Recusa_Estado, whose
 * empty answer means that the change may go on. Key changes are followed separately: Observa_Chave
 * registers handlers and Segue_Chaves runs them when a key differs.
 */
#include "CadDocumentoU.h"

#include "UserAction.h"

#include <optional>

#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DocumentNFe.h"
#include "FinalDiscount.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "PreviewU.h"
#include "RotinasU.h"
#include "SpreadDialog.h"
#include "ViewerWrites.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

// An empty plate is typed from its first position, wherever the cursor was left.
class EmptyPlateCursor : public QObject {
public:
    // The lookup is also the parent, so the filter is deleted with it.
    explicit EmptyPlateCursor(TLookupField* placa) : QObject(placa), placa_(placa) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The input mask leaves its hyphen in an empty plate, so the text is judged after
        // TextoPesquisa has taken it out.
        if (watched == placa_->edLookup && event->type() == QEvent::FocusIn && placa_->TextoPesquisa &&
            placa_->TextoPesquisa(placa_->edLookup->text()).isEmpty())
            placa_->edLookup->setCursorPosition(0);
        return false;
    }

private:
    TLookupField* placa_;
};

} // namespace

// Returns true when no edit is open at the end, also if none was open at the start. An aborted
// save gives false; other exceptions pass to the caller.
bool TFCadDocumento::Salva_Documento() {
    try {
        commitRetaining();
        rereadRecord();
        commitRetaining();
        if (isEditing()) acSalvarExecute();
    } catch (const db::EAbort&) {
        return false;
    }
    return !isEditing();
}

void TFCadDocumento::Rele_Documento() {
    if (!qryTabela.Active() || keyText().isEmpty()) return;
    // The key is taken before Close, since the current row is gone afterwards and the parameter
    // needs its value.
    const QVariant key = keyField().Value();
    commitRetaining();
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}

QObject* TFCadDocumento::Linhas(const QString&) {
    return nullptr;
}

void TFCadDocumento::Aplica_Termos_Cliente(db::Query& cliente) {
    Tipo_Preco = cliente.FieldByName("TIPO_PRECO").AsString().left(1);
    Perc_Desc_Produto = RoundN(cliente.FieldByName("PERC_DESC_PRODUTO").AsMoney(), 2);
    Perc_Desc_Servico = RoundN(cliente.FieldByName("PERC_DESC_SERVICO").AsMoney(), 2);
}

// Deletes through the caller's callbacks: confirm asks its questions and execute does the work.
// Rights are checked only for an existing record. confirm runs before the empty-record message, so
// it must cope with having no current record.
void TFCadDocumento::Exclui_Documento(const std::function<bool()>& confirm,
                                      const std::function<void()>& execute) {
    const bool hasRecord = qryTabela.Active() && !qryTabela.IsEmpty();
    // Declared outside the condition so that the action lasts until the method returns.
    std::optional<UserAction> acao;
    if (hasRecord &&
        (!acExcluir->isEnabled() || !acao.emplace(this, Direitos_Exclusao()) || !Exclusao_Permitida()))
        return;
    const QVariant codigo = hasRecord ? keyField().Value() : QVariant();
    if (!confirm()) return;
    if (!hasRecord || codigo.toLongLong() == 0) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        return;
    }
    if (!confirmaExclusao()) return;
    try {
        execute();
    } catch (const db::DbError& e) {
        reportDeleteRefusal(e);
        return;
    }
    if (!Nome_Tela_Historico.isEmpty()) Grava_Historico_Cadastro("D", codigo);
    commitRetaining();
    // Reopening on the removed key leaves the query active without a row.
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(codigo);
    qryTabela.Open();
    Chave_Salva = 0;
    Registro_Alterado = 1;
}

void TFCadDocumento::Aviso_Cliente(const QString& mensagem, const QString& tipoMensagem) {
    // Blank text ends the method before the type is examined, so type B cancels only when there is
    // something to show.
    if (mensagem.trimmed().isEmpty()) return;
    if (tipoMensagem == "B") {
        Mensagem("Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
                 "Descrição da Mensagem:\n\n\"" +
                     mensagem.trimmed() + "\"",
                 MessageKind::Alerta);
        acCancelarExecute();
        return;
    }
    Mensagem("Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"" +
                 mensagem.trimmed() + "\"",
             MessageKind::Alerta);
}

// Copies the description into the lookup and adds what happens around its editor. The callbacks
// outlive this call, so they capture copies of the values rather than p.
void TFCadDocumento::Prepara_Pesquisa(const Pesquisa& p) {
    TLookupField* lk = p.lk;
    lk->setObjectName(p.name);
    lk->bind(&qryTabela, p.field);
    lk->SqlPesquisa = p.sql;
    lk->Colunas = p.columns;
    lk->CampoChave = "CODIGO";
    lk->CampoLocalizar = p.locate;
    lk->TituloPesquisa = p.title;
    lk->Rotulo = p.label;
    lk->TabelaDescricao = p.table;
    lk->CampoDescricao = p.description;
    lk->ClasseEditor = p.editor;
    // Shared by the two callbacks below: Prepara_Editor records whether the editor opened for a
    // new record, and the click handler reads and resets it.
    auto openedNew = std::make_shared<bool>(false);
    const QString tipo = p.tipoContato;
    lk->Prepara_Editor = [openedNew, tipo](TForm* f) {
        *openedNew = f->property("Inclusao").toBool();
        if (tipo.isEmpty()) return;
        Tipo_Contato = tipo;
        // only the customer and employee lookups may reach the contact's products
        if (tipo != "CLIENTE" && tipo != "FUNCIONARIO") f->setProperty("Bloqueia_Produtos", false);
    };
    QWidget* next = p.focusAfterNew;
    const std::function<void()> afterEdit = p.afterEdit;
    connect(lk->sbNovo, &QToolButton::clicked, this, [this, lk, next, openedNew, afterEdit] {
        const QVariant key = lk->Chave();
        // This step runs for a new or an existing key alike, while the focus moves on only after a
        // new record and while the document is being edited.
        if (afterEdit && key.isValid() && key.toLongLong() != 0) runGuarded(afterEdit);
        if (*openedNew && isEditing() && next) {
            if (auto* target = qobject_cast<TLookupField*>(next))
                target->edLookup->setFocus();
            else
                next->setFocus();
        }
        *openedNew = false;
    });
}

// Lays out a sum in two grid rows, captions above values, with the last term as the result. Three
// terms with the sign "+" take columns 0, 2 and 4, with "+" in column 1 and "=" in column 3. row
// moves on by two, ready for the next sum.
void TFCadDocumento::Monta_Soma(QGridLayout* grid, int& row, const QList<std::pair<QString, QString>>& terms,
                                const QString& sign) {
    QWidget* w = grid->parentWidget();
    int col = 0;
    for (int i = 0; i < terms.size(); ++i) {
        if (i > 0) grid->addWidget(new QLabel(i == terms.size() - 1 ? "=" : sign, w), row + 1, col++);
        grid->addWidget(new QLabel(terms[i].first, w), row, col);
        auto* e = new ui::DbCurrencyEdit(w);
        e->setObjectName(terms[i].second);
        e->bind(&qryTabela, terms[i].second);
        Somente_Leitura(e);
        grid->addWidget(e, row + 1, col++);
    }
    row += 2;
}

void TFCadDocumento::Somente_Leitura(ui::DbEdit* e) {
    e->link().setReadOnly(true);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
}

QLineEdit* TFCadDocumento::Caixa_Somente_Leitura(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // a long value shows its start
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
    return e;
}

void TFCadDocumento::Prepara_Campos(std::initializer_list<Rotulo> rotulos) {
    for (const Rotulo& r : rotulos) {
        field(r.campo).Required = r.obrigatorio;
        field(r.campo).DisplayLabel = r.rotulo;
    }
    // Covers the whole query, not just the fields passed in; numeric fields with a scale other
    // than 2 keep their format.
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        if (qryTabela.Fields(i).isNumeric() && qryTabela.Fields(i).Scale() == 2)
            qryTabela.Fields(i).DisplayFormat = "#0.00";
}

// mostrado is tied to two signals and can run more than once for one record, so it has to be
// repeatable. alterado runs for a change in any field, without being told which.
void TFCadDocumento::Segue_Registro(std::function<void()> mostrado, std::function<void()> alterado) {
    auto shown = [this, mostrado] { runGuarded(mostrado); };
    connect(&qryTabela, &db::Query::rowsReset, this, shown);
    connect(&qryTabela, &db::Query::currentChanged, this, shown);
    connect(&qryTabela, &db::Query::fieldChanged, this, [alterado](int) { runGuarded(alterado); });
}

// Looks at the loaded row first and at the stored one only if that shows no note, since a note may
// have been added after the record was read. Null and zero both count as none.
bool TFCadDocumento::Tem_NFe() {
    auto set = [](const QVariant& v) { return v.isValid() && !v.isNull() && v.toLongLong() != 0; };
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return false;
    if (set(qryTabela.FieldByName("CHNF_2").Value())) return true;
    if (!set(keyField().Value())) return false;
    commitRetaining();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select CHNF_2 from " + upTabela.table() + " where CODIGO = :COD");
    q.ParamByName("COD").setValue(keyField().Value());
    q.Open();
    return !q.IsEmpty() && set(q.Fields(0).Value());
}

QString TFCadDocumento::Recusa_Estado() {
    // An empty Documento_NFe switches the rule off and spares the query in Tem_NFe.
    if (Documento_NFe.isEmpty() || !Tem_NFe()) return {};
    return Recusa_Com_NFe(MudancaComNFe::Edicao, Documento_NFe);
}

void TFCadDocumento::Verifica_Cabecalho() {
    if (const QString recusa = Recusa_Estado(); !recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        db::Abort();
    }
    db::Field& faturamento = qryTabela.FieldByName("DT_FATURAMENTO");
    if (faturamento.IsNull()) faturamento.setValue(os::Clock::today());
    // The qualified name bypasses virtual dispatch, so an override of qryTabelaBeforePost can call
    // this method without ending up in a loop.
    TFCadDocumento::qryTabelaBeforePost();
}

// Looks up a seller only for group type U; an unset or zero seller gives an invalid QVariant, the
// same answer as for the other groups.
QVariant TFCadDocumento::Vendedor_Usuario() {
    if (Tipo_Grupo != "U") return {};
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("SELECT CH_COD_VENDEDOR FROM TBL_USUARIO WHERE CODIGO=:COD_USUARIO_VENDEDOR");
    q.ParamByName("COD_USUARIO_VENDEDOR").setAsInteger(Cod_Usuario);
    q.Open();
    const QVariant v = q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    return v.isValid() && !v.isNull() && v.toLongLong() != 0 ? v : QVariant();
}

bool TFCadDocumento::Verifica_Limite_Impressao(const QString& chave) {
    if (Tipo_Grupo == "A") return true;
    bool ok = false;
    int maximo = Modulo->Le_Config(chave, "5").trimmed().toInt(&ok);
    // A failed toInt leaves 0, which would refuse each print, so unreadable text falls back to 5.
    // With a limit of 5, a count of 4 still prints and 5 is refused.
    if (!ok) maximo = 5;
    if (Qtd_Impressao() < maximo) return true;
    Mensagem("Quantidade máxima de impressões (" + QString::number(maximo) + ") esgotadas!",
             MessageKind::Alerta);
    return false;
}

bool TFCadDocumento::Conta_Impressao() {
    if (!qryTabela.Active() || qryTabela.IsEmpty() || keyText().isEmpty()) return false;
    // an edit still open is saved first; a refused save counts nothing
    if (isEditing()) {
        if (!runGuarded([this] { acSalvarExecute(); }) || isEditing()) return false;
    }
    // A viewer's print counts too: on the stored row, so prints counted elsewhere since it was read stay. A
    // document with an NF-e printed, but its count stays: the row is counted only while it has none, so a
    // note requested on another workstation meanwhile is kept to as well.
    const QVariant key = keyField().Value();
    const bool regraNFe = !Documento_NFe.isEmpty();
    int contadas = 0;
    writeAsViewer(ViewerWrite::PrintCount, [&](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        // The database does the increment, so null becomes 1 and 7 becomes 8 whatever the screen
        // shows. Under the NF-e rule a row with a note matches nothing, and RowsAffected gives 0.
        q.setSQL("update " + upTabela.table() + " set QTD_IMPRESSAO = coalesce(QTD_IMPRESSAO, 0) + 1 where " +
                 keyField().FieldName() + " = :COD" + (regraNFe ? " and coalesce(CHNF_2, 0) = 0" : ""));
        q.ParamByName("COD").setValue(key);
        q.ExecSQL();
        contadas = q.RowsAffected();
    });
    // No counted row may also mean that the record is gone, so the message appears only when
    // Recusa_Estado confirms the note.
    if (contadas == 0 && regraNFe) {
        if (const QString recusa = Recusa_Estado(); !recusa.isEmpty()) Mensagem(recusa, MessageKind::Alerta);
    }
    Rele_Documento();
    return contadas > 0;
}

// Checks key and limit before printing and counts only after imprime reports success. False can
// therefore also mean printed but not counted.
bool TFCadDocumento::Impressao_Contada(const QString& chave, const std::function<bool()>& imprime) {
    if (!Chave_Valida(Valor(keyField().FieldName())).isValid()) return false;
    if (!Verifica_Limite_Impressao(chave)) return false;

    if (!imprime()) return false;
    return Conta_Impressao();
}

bool TFCadDocumento::Previa_Impressa(TForm* impressao) {
    // Only a preview this print opened counts: an earlier one may still be around.
    const QPointer<TFPreview> anterior = FPreview;
    if (!Abre_Form(impressao, 3)) return false;
    // QPointer becomes null when the earlier preview is destroyed, so a new one that happens to
    // get the same address still counts as different.
    return FPreview && FPreview != anterior && FPreview->Impresso;
}

bool TFCadDocumento::Botao_Permitido(const QString& botao) {
    // The call answers true when the button is barred, hence the negation.
    if (!Verifica_Permissao_Item(Tag, Cod_Grupo, botao)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

// Each field is written only when null or different, which avoids needless change signals; the
// separate null test lets a computed zero replace a null.
void TFCadDocumento::Ajusta_Desconto_Final() {
    db::Field& valor = qryTabela.FieldByName("VL_DESC");
    db::Field& perc = qryTabela.FieldByName("PERC_DESC");
    const FinalDiscount d = FinalDiscount::adjusted(
        qryTabela.FieldByName("TIPO_DESC").AsString(), valor.AsMoney(), perc.AsMoney(),
        qryTabela.FieldByName("VLPECA").AsMoney(), qryTabela.FieldByName("VLSERVICO").AsMoney());
    // the kept totals are read, never written back
    if (valor.IsNull() || valor.AsMoney() != d.value) valor.setAsMoney(d.value);
    if (perc.IsNull() || perc.AsMoney() != d.percent) perc.setAsMoney(d.percent);
}

// Accepts a decimal comma: "2,5" is read as 2.5. Text that cannot be read gives a default Money
// instead of an error.
db::Money TFCadDocumento::Perc_ISS_Config() {
    return db::Money::fromStoredText(Modulo->Le_Config("PORC_ISS", "0").trimmed().replace(',', '.'))
        .value_or(db::Money());
}

// The mask turns letters to upper case and leaves its positions optional, so a partial plate can
// be searched: "ABC-" becomes "ABC", and the bare "-" of an empty input becomes an empty text.
void TFCadDocumento::Prepara_Placa(TLookupField* placa) {
    placa->edLookup->setInputMask(">xxx-xxxx");
    placa->TextoPesquisa = [](const QString& text) {
        QString t = text;
        t.remove(' ');
        if (t.endsWith('-')) t.chop(1);
        return t;
    };
    placa->edLookup->installEventFilter(new EmptyPlateCursor(placa));
}

// The last value marks the key as not yet seen, so the first Segue_Chaves calls the handler even
// if the key is empty.
void TFCadDocumento::Observa_Chave(const QString& campo, std::function<void(const QVariant&)> changed) {
    chaves_.append({campo, std::move(changed), QVariant(), false});
}

// Runs the handler of each watched field whose key changed since the last call, plus the one named
// in forcado. Null, empty and zero keys are equal here, because Chave_Valida turns them into the
// same invalid value.
void TFCadDocumento::Segue_Chaves(const QString& forcado) {
    for (KeyWatch& w : chaves_) {
        const QVariant key = Chave_Valida(Valor(w.campo));
        if (w.vista && w.ultima == key && w.campo != forcado) continue;
        // Remembered before the handler runs, so a nested call without forcado finds the key
        // already seen. A handler must not register another key, because appending may move the
        // entries this loop refers to.
        w.ultima = key;
        w.vista = true;
        w.changed(key);
    }
}

QVariant TFCadDocumento::Valor(const QString& campo) {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return {};
    return qryTabela.FieldByName(campo).Value();
}

const QString TFCadDocumento::Sql_Pesquisa_Cliente =
    "Select C.CODIGO AS Codigo, C.NOME AS Cliente\rFROM TBL_CLIENTE C\rWHERE C.NOME LIKE %1\rORDER BY C.NOME";
const QString TFCadDocumento::Sql_Pesquisa_CondPag =
    "Select C.CODIGO, C.DESCRICAO AS Condicoes\rFROM TBL_CONDPAG C\rWHERE C.DESCRICAO LIKE %1\rORDER BY "
    "C.CODIGO";

// The values are positional and must follow the member order of Pesquisa. sql has to return a
// column called Condicoes. The empty contact type leaves Tipo_Contato alone, and the empty last
// entry means no step after editing.
TFCadDocumento::Pesquisa TFCadDocumento::Pesquisa_CondPag(TLookupField* lk, const QString& sql,
                                                          QWidget* focusAfterNew) {
    return {lk,
            "edCondPag",
            "CHCONDPAG",
            sql,
            "Condicoes",
            "CONDICOES",
            "Condições Selecionadas",
            "Cond. de Pag.",
            "TBL_CONDPAG",
            "DESCRICAO",
            "TFCadCondPag",
            QString(),
            focusAfterNew,
            {}};
}

QVariant TFCadDocumento::Chave_Valida(const QVariant& v) {
    return v.isValid() && !v.isNull() && !v.toString().isEmpty() && v.toLongLong() != 0 ? v : QVariant();
}

// Opens the form that spreads an amount over the document's lines. Rights come first, then the
// save, because the line count and the dialog work from the stored document by its key. A document
// without lines gets the r.semLinhas message and no dialog.
void TFCadDocumento::Abre_Rateio(const QString& classe, const Rateio& r) {
    if (!FormRegistry::has(classe)) return;
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida() || !Salva_Documento() || keyText().isEmpty()) return;
    const int codigo = keyField().AsInteger();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select count(*) from " + r.tabelaLinhas + " where " + r.documento + " = :COD");
    q.ParamByName("COD").setAsInteger(codigo);
    q.Open();
    if (q.Fields(0).AsInteger() == 0) {
        Mensagem(r.semLinhas, MessageKind::Informacao);
        return;
    }
    // "#0.00": no thousands separator
    const QString valor = qryTabela.FieldByName(r.coluna).AsMoney().toString(2);
    TForm* f = FormRegistry::create(classe, this, [&](TForm* w) {
        auto* d = qobject_cast<SpreadDialog*>(w);
        if (!d) return;
        d->Campo_Rateio = r.campo;
        d->Cod_Documento = codigo;
        d->ed_valor->setText(valor);
        d->Rotulo(r.rotulo);
    });
    if (f) Abre_Form(f, 2);
    // Reread before Apos_Rateio, so that this last step works with what is now stored.
    Rele_Documento();
    Apos_Rateio();
}

namespace {

// Runs a handler on a key typed into one input.
class TypedKeyHook : public QObject {
public:
    TypedKeyHook(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab, Enter and the arrows have no printable text and pass through. A printable key runs
        // the handler and is consumed, so the character does not reach the input.
        if (key->text().isEmpty() || !key->text().at(0).isPrint()) return false;
        handler_();
        return true;
    }

private:
    std::function<void()> handler_;
};

} // namespace

void TFCadDocumento::Liga_Rateio(QAbstractButton* botao, QWidget* campo, const QString& classe,
                                 const Rateio& r) {
    // Captures copies, since the button and the input keep this function after the call returns.
    auto abre = [this, classe, r] { runGuarded([this, classe, r] { Abre_Rateio(classe, r); }); };
    connect(botao, &QAbstractButton::clicked, this, abre);
    if (campo) campo->installEventFilter(new TypedKeyHook(campo, abre));
    auto enable = [botao, classe] { botao->setEnabled(FormRegistry::has(classe)); };
    // Sets the button now, and the watch hands the same check to the registry for later. Typing
    // needs no such state, because Abre_Rateio returns at once for an unregistered class.
    enable();
    FormRegistry::watch(botao, enable);
}

// Prefers the stored count, which includes prints made elsewhere, to the loaded one. The loaded
// count serves for a record without a key or one no longer found.
int TFCadDocumento::Qtd_Impressao() {
    const db::Field& lida = qryTabela.FieldByName("QTD_IMPRESSAO");
    int qtd = lida.IsNull() ? 0 : lida.AsInteger();
    if (keyText().isEmpty()) return qtd;
    commitRetaining();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select QTD_IMPRESSAO from " + upTabela.table() + " where " + keyField().FieldName() +
             " = :COD");
    q.ParamByName("COD").setValue(keyField().Value());
    q.Open();
    if (!q.IsEmpty()) qtd = q.Fields(0).IsNull() ? 0 : q.Fields(0).AsInteger();
    return qtd;
}
