/*
 * Runs the typed SQL on qryPrincipal, the query behind the grid, and settles ibtPrincipal
 * according to the statement's Kind. A placeholder query without rows stands in while there is
 * nothing to show, so the grid still has a column. Rows from a plain query leave the transaction
 * open, while a data change ends in commit or rollback before the handler returns. Keys typed in
 * the memo bypass the list's key handling.
 */
#include "LtSQLU.h"

#include "DbGrid.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "QueryTableModel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// What the grid shows before the first run: one empty column.
const QString kSemConsultaLtSQL = "SELECT CAST('' AS VARCHAR(1)) AS SQL FROM RDB$DATABASE WHERE 1 = 0";
const QString kConfirmaEstruturaLtSQL =
    "Este comando altera a estrutura do banco de dados e não poderá ser desfeito. Confirma?";
} // namespace

const ListSpec& TFLtSQL::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Execução de SQL";
        s.screen = 84;
        s.filterBar = false;
        return s;
    }();
    return spec;
}

TFLtSQL::TFLtSQL() : TFLtModelo(Spec()) {
    // The spec has no select, so the query gets its first text here.
    qryPrincipal.setSQL(kSemConsultaLtSQL);
    if (!Panel_Utilitarios->layout()) new QHBoxLayout(Panel_Utilitarios);
    Memo_SQL = new QPlainTextEdit(Panel_Utilitarios);
    Memo_SQL->setObjectName("Memo_SQL");
    Memo_SQL->setStyleSheet("QPlainTextEdit { background: #000080; color: white; }");
    Memo_SQL->setFixedHeight(120);
    Panel_Utilitarios->layout()->addWidget(Memo_SQL);
    Btn_ExecutaSQL = new QPushButton("Exec. SQL", Panel_Utilitarios);
    Btn_ExecutaSQL->setObjectName("Btn_ExecutaSQL");
    Panel_Utilitarios->layout()->addWidget(Btn_ExecutaSQL);
    Panel_Utilitarios->show();
    // Btn_ExecutaSQLClick rethrows database errors, and an exception must not leave a Qt slot, so
    // the call goes through runGuarded.
    connect(Btn_ExecutaSQL, &QPushButton::clicked, this,
            [this] { runGuarded([this] { Btn_ExecutaSQLClick(); }); });
}

void TFLtSQL::FormShow() {
    TFLtModelo::FormShow();
    for (QWidget* w : std::initializer_list<QWidget*>{sp_rel_excel, spbtn_listarel, panel_hab_grid})
        w->hide();
    Memo_SQL->setFocus();
}

void TFLtSQL::Btn_ExecutaSQLClick() {
    const QString texto = Memo_SQL->toPlainText();
    if (texto.trimmed().isEmpty()) return;
    qryPrincipal.Close();
    // A failed statement leaves an empty grid.
    qryPrincipal.setSQL(kSemConsultaLtSQL);
    // The columns are read again after each change of the SQL; otherwise the grid would keep those
    // of the previous statement.
    Grid1->queryModel()->refreshColumns();
    qryPrincipal.setSQL(texto);
    const db::Query::StatementKind tipo = qryPrincipal.Kind();
    // A change of the database's structure is confirmed before it runs.
    if (tipo == db::Query::StatementKind::Other && Confirma(kConfirmaEstruturaLtSQL) != Answer::Sim) {
        qryPrincipal.setSQL(kSemConsultaLtSQL);
        Grid1->queryModel()->refreshColumns();
        return;
    }
    // a block or procedure typed here says nothing of what it writes: it is asked as a change
    if (tipo == db::Query::StatementKind::DataChange && qryPrincipal.PreparedAsProcedure())
        qryPrincipal.declareWrite(db::WriteKind::Modify);
    try {
        qryPrincipal.ExecSQL();
    } catch (...) {
        // Rolls back before the error goes on, so that nothing half done stays in the transaction
        // for the next run to commit.
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::Rollback);
        throw;
    }
    Grid1->queryModel()->refreshColumns();
    if (tipo == db::Query::StatementKind::DataChange) {
        // Changed rows stay uncommitted until the user has seen how many they are.
        const int linhas = qryPrincipal.RowsAffected();
        // The question comes even for 0 rows. Any answer but Sim rolls back.
        const bool confirma =
            Confirma(QString("%1 registro(s) afetado(s). Confirma?").arg(linhas)) == Answer::Sim;
        Modulo->Controla_Transacao(ibtPrincipal,
                                   confirma ? TransactionAction::Commit : TransactionAction::Rollback);
        return;
    }
    // An active query is still feeding the grid, so this path returns without ending the
    // transaction; what follows handles statements that returned no rows.
    if (qryPrincipal.Active()) {
        Grid1->setFocus();
        return;
    }
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::Commit);
    Mensagem("Comando executado.", MessageKind::Informacao);
}

bool TFLtSQL::FormKeyPress(QKeyEvent* e) {
    QWidget* alvo = KeyTarget();
    // A text edit receives input through child widgets such as its viewport, hence the ancestor
    // test besides the direct comparison.
    if (alvo && (alvo == Memo_SQL || Memo_SQL->isAncestorOf(alvo))) return false;
    return TFLtModelo::FormKeyPress(e);
}
