// The list window's filter and paging: the counters after each opening, the simple field filter, the
// user's default filter, the ordering by a column title and the page moves. Every run assembles the
// statement from its parts.
#include "LtModeloU.h"

#include "DbDateEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ListQueryRewriter.h"
#include "ListSettings.h"
#include "ListWidgets.h"
#include "ModuloU.h"
#include "QuickFilter.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using list_widgets::counterText;
using list_widgets::ListGridModel;

namespace {

const QString kErroSql = QStringLiteral("Erro na criação do SQL!");
const QString kNenhumComNovo = QStringLiteral("Nenhum registro localizado. Para Incluir um novo registro "
                                              "clique no botão \"Novo\" acima ou clique aqui.");
const QString kNenhum = QStringLiteral("Nenhum registro localizado.");
const QString kPaginaInvalida =
    QStringLiteral("A quantidade de registros por página deve ser um número maior que zero!");
const QString kValorLongo = QStringLiteral("O valor do filtro padrão pode ter no máximo 30 caracteres!");
const QString kTodos = QStringLiteral("Todos");

// The date an input holds: nullopt for a text that is no date, an invalid date when empty.
std::optional<QDate> dateOf(const QLineEdit* e) {
    const std::optional<QVariant> v = ui::DbDateEdit::dateFromText(e->text());
    if (!v) return std::nullopt;
    // Callers can thus tell a bad text, which they refuse, from an empty input, which leaves that
    // end of the period open.
    return v->isValid() ? v->toDate() : QDate();
}

// True when the field of the simple filter's entry `entry` (the tagged fields in order) holds numbers.
bool numericEntry(db::Query& q, int entry) {
    for (int i = 0; i < q.FieldCount(); ++i) {
        const db::Field& f = q.Fields(i);
        // Untagged fields do not use up `entry`. With the tags 1, 0, 2 and entry 1, the first
        // field lowers it to 0, the second is passed over and the third answers.
        if (f.Tag <= 0 || entry-- > 0) continue;
        switch (f.DataType()) {
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::BigInt:
        case db::FieldType::Numeric:
        case db::FieldType::Float:
        case db::FieldType::Double:
            return true;
        default:
            return false;
        }
    }
    return false;
}

// The field of the entry, as numericEntry counts them.
const db::Field* fieldOfEntry(db::Query& q, int entry) {
    for (int i = 0; i < q.FieldCount(); ++i)
        if (q.Fields(i).Tag > 0 && entry-- == 0) return &q.Fields(i);
    return nullptr;
}

// True when the number entry's field keeps cents: an amount is searched as typed ("12,34" or "12.34").
bool amountEntry(db::Query& q, int entry) {
    const db::Field* f = fieldOfEntry(q, entry);
    // A Numeric field without decimals is no amount and is searched as a whole number.
    return f && f->DataType() == db::FieldType::Numeric && f->Scale() < 0;
}

} // namespace

// ---- after each opening ----

void TFLtModelo::qryPrincipalAfterOpen() {
    // A pending refresh (an editor saved) runs the filter again, which reopens the list.
    if ((Estado.Lista_Refiltrar == "S" || Estado.Lista_Registro_Salvo == "S") && runSimpleFilter()) return;
    // Reached when no refresh is pending or the filter had nothing to run. After a run, the
    // reopening has already come through here with the flags cleared and set the counters.
    updateCounters();
}

void TFLtModelo::updateCounters() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        lbRegistros->setText("Registros 00000");
        // sp_proximoClick and sp_ultimoClick calculate with this, so it must not keep the rows of
        // the page before.
        Lista_Linhas_Pagina = 0;
        showCounters(0, 0);
        // The longer text invites a click, which informativo_incluirClick turns into an insertion,
        // so it appears only where the button for a new record does.
        informativo_incluir->setText(spIncluir->isVisibleTo(this) ? kNenhumComNovo : kNenhum);
        informativo_incluir->adjustSize();
        informativo_incluir->show();
        informativo_incluir->raise();
        return;
    }
    const int rows = qryPrincipal.RecordCount();
    // Without the paging panel the rows read are the whole list; with it they are one page, and
    // the counted total is shown.
    lbRegistros->setText("Registros " +
                         QString::number(panel_nav_registros->isHidden() ? rows : Lista_Total_Registros));
    Lista_Linhas_Pagina = rows;
    // The start is zero-based and the display one-based: start 50 with 50 rows shows 51 to 100.
    showCounters(Lista_Inicio_Pagina + 1, Lista_Inicio_Pagina + rows);
    informativo_incluir->hide();
}

void TFLtModelo::showCounters(int first, int last) {
    lb_inicio_registros->setText(QString::number(first));
    lb_fim_registros->setText(QString::number(last));
    lb_registro_desc->setText(counterText(first, last, Lista_Total_Registros));
}

void TFLtModelo::informativo_incluirClick() {
    Executa_Acao(Acao::Incluir);
}

// ---- simple filter ----

int TFLtModelo::currentKind() const {
    // -1 stands for no choice or a text that is no number; callers treat what is below 1 as
    // nothing to run.
    if (cbTipo->currentIndex() < 0) return -1;
    bool ok = false;
    const int kind = cbTipo->currentText().toInt(&ok);
    return ok ? kind : -1;
}

void TFLtModelo::cbCampoClick() {
    const int i = cbCampo->currentIndex();
    // cbTipo and cbTabela mirror cbCampo by index, and currentKind reads cbTipo, so they are
    // aligned before the kind is asked for.
    cbTipo->setCurrentIndex(i);
    cbTabela->setCurrentIndex(i);
    const int kind = currentKind();
    pnString->setVisible(kind == ListQueryRewriter::Text);
    pnNumero->setVisible(kind == ListQueryRewriter::WholeNumber);
    pnData->setVisible(kind == ListQueryRewriter::Date);
    if (kind == ListQueryRewriter::Text)
        edValorString->setFocus();
    else if (kind == ListQueryRewriter::WholeNumber)
        edValorInteiro->setFocus();
    else if (kind == ListQueryRewriter::Date)
        edDataInicio->setFocus();
}

void TFLtModelo::sbExecutarClick() {
    runSimpleFilter();
}

// True means a statement was handed to runStatement, even if that one failed and the previous list
// came back. False means nothing ran and the list is as it was, which pageMove uses to undo its
// move.
bool TFLtModelo::runSimpleFilter() {
    const int kind = currentKind();
    if (kind < 1) {
        resetSums();
        return false;
    }

    QDate start, end;
    if (kind == ListQueryRewriter::Date) {
        const std::optional<QDate> s = dateOf(edDataInicio);
        const std::optional<QDate> e = dateOf(edDataFim);
        // Both dates are read before either is reported, and the focus goes to the first bad one.
        if (!s || !e) {
            Mensagem(QStringLiteral("Data inválida!"), MessageKind::Alerta);
            (!s ? edDataInicio : edDataFim)->setFocus();
            return false;
        }
        start = *s;
        end = *e;
    }
    const QString text =
        kind == ListQueryRewriter::WholeNumber ? edValorInteiro->text() : edValorString->text();
    std::optional<QString> condition;
    try {
        // A field searched as text may be numeric in the database. A value such a column cannot
        // hold is refused here, with the field's title in the message, instead of failing as an
        // SQL error.
        if (kind == ListQueryRewriter::Text && !ListQueryRewriter::fitsNumericColumn(text) &&
            numericEntry(qryPrincipal, cbCampo->currentIndex()))
            throw FilterValueError(ListQueryRewriter::notANumberMessage(cbCampo->currentText()));
        // An amount bypasses fieldCondition, and sqlNumber turns what was typed into the number
        // placed in the SQL. An empty input still goes through fieldCondition, like the other
        // kinds.
        if (kind == ListQueryRewriter::WholeNumber && amountEntry(qryPrincipal, cbCampo->currentIndex()) &&
            !text.trimmed().isEmpty()) {
            if (const QString tooLong = ListQueryRewriter::tooLongMessage(text); !tooLong.isEmpty())
                throw FilterValueError(tooLong);
            const std::optional<QString> amount = QuickFilter::sqlNumber(text);
            if (!amount) throw FilterValueError("O valor \"" + text.trimmed() + "\" não é um número válido!");
            condition = cbTabela->currentText() + " = " + *amount;
        } else {
            condition = ListQueryRewriter::fieldCondition(kind, cbTabela->currentText(), text, start, end);
        }
    } catch (const FilterValueError& e) {
        Mensagem(e.message(), MessageKind::Alerta);
        (kind == ListQueryRewriter::Text ? edValorString : edValorInteiro)->setFocus();
        return false;
    }
    // No condition means there is nothing to filter by, so the open list stays.
    if (!condition) return false;

    // Back to the first page, unless a page move or the answer to a save is being served.
    if ((!Estado.Lista_Paginando && Estado.Lista_Registro_Salvo != "S") || Estado.Lista_Refiltrar == "S") {
        // A pending Lista_Refiltrar returns to the first page even during a page move or after a
        // save. This has to happen before NovoWhere_SQL, which clears the flags on its way.
        Lista_Inicio_Pagina = 0;
        Edit_qtd_reg->setText(QString::number(Lista_Tamanho_Pagina));
        setPagingParams();
    }
    NovoWhere_SQL(*condition);
    resetSums();
    return true;
}

void TFLtModelo::setPagingParams() {
    // A statement need not have the paging parameters, hence the tests. openStatement calls this
    // again after setSQL, because the values belong to the new text.
    if (qryPrincipal.HasParam("sqtd_linhas"))
        qryPrincipal.ParamByName("sqtd_linhas").setAsInteger(Lista_Tamanho_Pagina);
    if (qryPrincipal.HasParam("sprox_linhas"))
        qryPrincipal.ParamByName("sprox_linhas").setAsInteger(Lista_Inicio_Pagina);
}

void TFLtModelo::clearFlags() {
    Estado.Lista_Paginando = false;
    Estado.Lista_Refiltrar.clear();
    Estado.Lista_Registro_Salvo.clear();
}

void TFLtModelo::closeForReopen() {
    // The grid follows the reopening alone: a page of the same size only changes its texts.
    const QSignalBlocker quiet(&qryPrincipal);
    qryPrincipal.Close();
}

void TFLtModelo::showClosed() {
    // An open query has already told the grid about its rows.
    if (qryPrincipal.Active()) return;
    emit qryPrincipal.rowsReset();
    emit qryPrincipal.stateChanged();
    emit qryPrincipal.currentChanged();
}

void TFLtModelo::reopen() {
    closeForReopen();
    try {
        qryPrincipal.Open();
    } catch (...) {
        showClosed();
        throw;
    }
}

void TFLtModelo::NovoWhere_SQL(const QString& condition) {
    // Works on a copy: statement_ changes in openStatement alone, so the ordering already chosen
    // is carried over and a failed run can go back.
    ListStatement next = statement_;
    next.filter = ListStatement::Filter{Filtro_Fixo, condition, Estado.Texto_Filtro_Geral};
    // A page move keeps the total, as the same rows still match. A save may have added or changed
    // rows, so it counts again even while paging.
    runStatement(next, !Estado.Lista_Paginando || Estado.Lista_Registro_Salvo == "S");
}

// The order matters: the parameters need the new text, the total must be known before Open because
// updateCounters shows it, and the flags must be gone by then.
void TFLtModelo::openStatement(const ListStatement& s, bool count) {
    closeForReopen();
    qryPrincipal.setSQL(s.text());
    setPagingParams();
    if (count) {
        // The count is given the origin of the list's first field, or an empty text when the
        // statement has no fields.
        const QString column =
            qryPrincipal.FieldCount() > 0 ? Ret_Origem(fieldOrigin(qryPrincipal.Fields(0))) : QString();
        Lista_Total_Registros = s.count(qrycontaprincipal, qryPrincipal, column);
        lb_total_registros->setText(QString::number(Lista_Total_Registros));
    }
    statement_ = s;
    // qryPrincipalAfterOpen checks these flags during Open. Left set, they would run the filter
    // again from inside its own opening.
    clearFlags();
    qryPrincipal.Open();
}

void TFLtModelo::runStatement(const ListStatement& next, bool count) {
    const int total = Lista_Total_Registros;
    // openStatement replaces statement_ before it opens, so the statement to return to is taken
    // now.
    const ListStatement previous = statement_;
    try {
        openStatement(next, count);
        // Statement and inputs are remembered together, so that a later failure brings back a list
        // and a toolbar that agree.
        lastGood_ = statement_;
        lastGoodInputs_ = filterInputs();
        return;
    } catch (const db::EAbort&) {
        showClosed();
        throw;
    } catch (const std::exception&) {
        showClosed();
        // The flags go too, so the reopening does not ask for the same failing run again.
        clearFlags();
    }
    Mensagem(kErroSql, MessageKind::Erro);
    // Back to the last run that worked, its filter inputs with it, always under the fixed condition.
    ListStatement back = lastGood_.query.select.isEmpty() ? previous : lastGood_;
    // The fixed condition may have changed since the last good run, and the list must not reopen
    // under the old one.
    if (back.filter) back.filter->fixed = Filtro_Fixo;
    restoreFilterInputs(lastGoodInputs_);
    // The failed run may have counted before its opening broke, so its total is taken back.
    Lista_Total_Registros = total;
    lb_total_registros->setText(QString::number(total));
    try {
        // Counts again, because rows may have changed since the last good run. lastGoodInputs_
        // needs no update, as the inputs were just restored from it.
        openStatement(back, true);
        lastGood_ = statement_;
    } catch (const db::EAbort&) {
        showClosed();
        throw;
    } catch (const std::exception&) {
        // Even the earlier statement failed. The list stays closed, and updateCounters shows zero
        // records and the notice instead of trying a third time.
        clearFlags();
        qryPrincipal.Close();
        showClosed();
        updateCounters();
    }
}

TFLtModelo::FilterInputs TFLtModelo::filterInputs() const {
    // The values are matched by position, so their order has to follow the fields of FilterInputs.
    return FilterInputs{cbCampo->currentIndex(),     edValorString->text(),       edValorInteiro->text(),
                        edDataInicio->text(),        edDataFim->text(),           Estado.Texto_Filtro_Geral,
                        lb_recebe_sqlfiltro->text(), !pn_filtrorapido->isHidden()};
}

void TFLtModelo::restoreFilterInputs(const FilterInputs& in) {
    // Lists without the toolbar have no inputs to restore.
    if (!hasFilterToolbar()) return;
    edValorString->setText(in.texto);
    edValorInteiro->setText(in.inteiro);
    edDataInicio->setText(in.dataInicio);
    edDataFim->setText(in.dataFim);
    Estado.Texto_Filtro_Geral = in.geral;
    lb_recebe_sqlfiltro->setText(in.rotulo);
    pn_filtrorapido->setVisible(in.painel);
    // An index of -1, or one past the end of the box, leaves the current field selected.
    if (in.campo >= 0 && in.campo < cbCampo->count()) {
        cbCampo->setCurrentIndex(in.campo);
        cbCampoClick();
    }
}

void TFLtModelo::sp_limparfiltroClick() {
    // Makes runSimpleFilter start from the first page whatever else is pending; clearFlags resets
    // it before the list opens.
    Estado.Lista_Refiltrar = "S";
    Estado.Texto_Filtro_Geral.clear();
    pn_filtrorapido->hide();
    const int todos = cbCampo->findText(kTodos);
    cbTipo->setCurrentIndex(cbTipo->findText(QStringLiteral("4")));
    cbCampo->setCurrentIndex(todos);
    cbCampoClick();
    runSimpleFilter();
}

// ---- default simple filter ----

void TFLtModelo::Carrega_Filtro_Simples() {
    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
    const std::optional<ListSettings::SimpleFilter> saved =
        ListSettings::loadFilter(Modulo->qryFiltroSimples, ListSettings::screenOf(*this, Tag), Cod_Usuario);
    const int todos = cbCampo->findText(kTodos);
    int chosen = todos;
    edValorString->clear();
    edValorInteiro->clear();
    edDataInicio->clear();
    edDataFim->clear();
    if (saved) {
        // A saved field that is gone, or values that read back as nothing to filter by, open the list
        // unfiltered ("Todos").
        const int entry = cbCampo->findText(saved->campo);
        const QString& v1 = saved->valor1;
        const QString& v2 = saved->valor2;
        // The kind comes from the box as it is now, not from the saved filter, so a field whose
        // kind has changed is read by its present rules.
        const int kind = entry >= 0 ? cbTipo->itemText(entry).toInt() : ListQueryRewriter::All;
        bool readable = true;
        if (kind == ListQueryRewriter::Text) {
            edValorString->setText(v1);
            readable = !v1.isEmpty();
        } else if (kind == ListQueryRewriter::WholeNumber) {
            bool ok = false;
            v1.trimmed().toLongLong(&ok);
            // "12,34" is no whole number, but it is accepted when the field is an amount, as in
            // runSimpleFilter.
            ok = ok || (amountEntry(qryPrincipal, entry) && QuickFilter::sqlNumber(v1));
            if (ok) edValorInteiro->setText(v1.trimmed());
            readable = ok;
        } else if (kind == ListQueryRewriter::Date) {
            edDataInicio->setText(v1);
            edDataFim->setText(v2);
            const std::optional<QDate> s = dateOf(edDataInicio);
            const std::optional<QDate> e = dateOf(edDataFim);
            readable = s && e && (s->isValid() || e->isValid());
            if (!readable) {
                edDataInicio->clear();
                edDataFim->clear();
            }
        }
        if (entry >= 0 && readable) chosen = entry;
    }
    cbCampo->setCurrentIndex(chosen);
    cbCampoClick();
    runSimpleFilter();
}

void TFLtModelo::sbSalvarClick() {
    const int kind = currentKind();
    if (kind < 1) return;
    QString v1, v2;
    if (kind == ListQueryRewriter::Text) {
        v1 = edValorString->text();
    } else if (kind == ListQueryRewriter::WholeNumber) {
        v1 = edValorInteiro->text().trimmed();
        bool ok = v1.isEmpty();
        if (!ok) v1.toLongLong(&ok);
        ok = ok || (amountEntry(qryPrincipal, cbCampo->currentIndex()) && QuickFilter::sqlNumber(v1));
        if (!ok) {
            Mensagem("O valor \"" + v1 + "\" não é um número inteiro válido!", MessageKind::Alerta);
            // Leaves the handler, so neither the write nor the success message below is reached.
            db::Abort();
        }
    } else if (kind == ListQueryRewriter::Date) {
        const std::optional<QDate> s = dateOf(edDataInicio);
        const std::optional<QDate> e = dateOf(edDataFim);
        if (!s || !e) {
            Mensagem(QStringLiteral("Data inválida!"), MessageKind::Alerta);
            db::Abort();
        }
        // The text is saved as typed and parsed again by dateOf on loading; an empty end is stored
        // as an empty text.
        v1 = s->isValid() ? edDataInicio->text() : QString();
        v2 = e->isValid() ? edDataFim->text() : QString();
    }
    // v2 needs no such test, as it is empty or a text that was read as a date.
    if (v1.size() > 30) {
        Mensagem(kValorLongo, MessageKind::Alerta);
        db::Abort();
    }

    // a viewer's write (ViewerWrite::ListSettings)
    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
    ListSettings::saveFilter(Modulo->Conect, Modulo->ibtFiltroSimples, ListSettings::screenOf(*this, Tag),
                             Cod_Usuario, {cbCampo->currentText(), v1, v2});
    Mensagem(QStringLiteral("Filtro salvo com sucesso!"), MessageKind::Informacao);
}

// ---- ordering ----

void TFLtModelo::Grid1TitleClick(int column) {
    auto* model = static_cast<ListGridModel*>(Grid1->queryModel());
    const db::Field* f = model->field(column);
    if (!f || f->Tag <= 0) return;
    // A second click on the same title turns the order around; another title starts ascending.
    // Columns without a positive Tag do not react.
    if (column == Coluna_Ordem) {
        Tipo_Ordem = Tipo_Ordem == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    } else {
        Coluna_Ordem = column;
        Tipo_Ordem = SortOrder::Ascending;
    }
    model->setOrderColumn(column);
    NovoOrderBy_SQL(Ret_Origem(fieldOrigin(*f)), Tipo_Ordem);
}

void TFLtModelo::NovoOrderBy_SQL(const QString& column, SortOrder order) {
    // The new ordering is laid over a copy of statement_, so that has to exist first, even if no
    // filter has run yet.
    ensureStatement();
    ListStatement next = statement_;
    next.orderColumn = column;
    next.descending = order == SortOrder::Descending;
    // Ordering does not change how many rows there are, so the total is kept.
    runStatement(next, false);
}

// ---- paging ----

void TFLtModelo::pageMove(int start) {
    const int before = Lista_Inicio_Pagina;
    // Going back from start 20 with pages of 50 gives -30, which becomes 0.
    Lista_Inicio_Pagina = std::max(0, start);
    setPagingParams();
    // Keeps runSimpleFilter from returning to the first page and NovoWhere_SQL from counting
    // again. Set before the run and cleared by openStatement.
    Estado.Lista_Paginando = true;
    // A run that stopped (no value to filter by) leaves the page where it was.
    if (!runSimpleFilter()) {
        Estado.Lista_Paginando = false;
        Lista_Inicio_Pagina = before;
        setPagingParams();
    }
}

void TFLtModelo::sp_primeiroClick() {
    pageMove(0);
}

void TFLtModelo::sp_anteriorClick() {
    pageMove(Lista_Inicio_Pagina - Lista_Tamanho_Pagina);
}

void TFLtModelo::sp_proximoClick() {
    // With 50 rows from start 50 and 120 in all, 100 is below 120 and the page moves to 100;
    // there, 20 + 100 reaches the total and a further click does nothing.
    if (Lista_Linhas_Pagina + Lista_Inicio_Pagina < Lista_Total_Registros)
        pageMove(Lista_Inicio_Pagina + Lista_Tamanho_Pagina);
}

void TFLtModelo::sp_ultimoClick() {
    // Steps back by the rows now shown: with 120 in all and 50 on the page, the start is 70 and
    // the list shows 71 to 120.
    pageMove(Lista_Total_Registros - Lista_Linhas_Pagina);
}

void TFLtModelo::sp_visualizaClick() {
    const QString text = Edit_qtd_reg->text().trimmed();
    if (text.isEmpty()) return;
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1) {
        Mensagem(kPaginaInvalida, MessageKind::Alerta);
        // Puts back the size in use, so the input never shows one that was refused.
        Edit_qtd_reg->setText(QString::number(Lista_Tamanho_Pagina));
        db::Abort();
    }
    Lista_Tamanho_Pagina = size;
    savePageSize();
    setPagingParams();
    // Treated like a page move: the list keeps its starting row and its total, and only the number
    // of rows read changes.
    Estado.Lista_Paginando = true;
    if (!runSimpleFilter()) Estado.Lista_Paginando = false;
}

void TFLtModelo::savePageSize() {
    // a viewer's write (ViewerWrite::ListSettings): apart from the list's own transaction
    ListSettings::savePageSize(Modulo->Conect, Modulo->ibtFiltroSimples, ListSettings::screenOf(*this, Tag),
                               Cod_Usuario, Lista_Tamanho_Pagina);
}
