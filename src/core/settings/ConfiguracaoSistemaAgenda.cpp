/*
 * Shows, checks and stores the current user's agenda reminder, one row of TBL_CONFIG_AGENDA. The
 * inputs are created here but kept in the editor's members, and read fills them from the row. read
 * also sets key_, which decides whether write inserts or updates, and ativarRead_, which keeps the
 * stored on/off value. write doesn't check the period itself, so acceptsPeriod has to come first.
 * Once the commit succeeds, write brings the remembered state up to date and passes the period to
 * Modulo.
 */
#include "ConfiguracaoSistemaAgenda.h"

#include "ConfiguracaoSistemaCampos.h"
#include "ConfiguracaoSistemaU.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "SettingsText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The join leaves out a setting whose user no longer exists in TBL_USUARIO.
const char* const SQL_AGENDA = "select A.CH_COD_USUARIO,\n"
                               "A.COD_CONFIG_AGENDA,\n"
                               "A.PERIODO,\n"
                               "A.ATIVAR\n"
                               "from TBL_CONFIG_AGENDA A, TBL_USUARIO U\n"
                               "WHERE U.CODIGO = A.CH_COD_USUARIO AND\n"
                               "A.CH_COD_USUARIO = :COD";
const char* const SQL_AGENDA_INSERE =
    "insert into TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) values (:USUARIO, :PERIODO, :ATIVAR)";
const char* const SQL_AGENDA_ALTERA =
    "update TBL_CONFIG_AGENDA set CH_COD_USUARIO = :USUARIO, PERIODO = :PERIODO, "
    "ATIVAR = :ATIVAR where COD_CONFIG_AGENDA = :COD";

const QString kMsgPeriodo = "O período deve estar entre 1 e 1439 minutos!";
} // namespace

ConfiguracaoSistemaAgenda::ConfiguracaoSistemaAgenda(TFConfiguracao* e, db::Transaction* transaction)
    : editor_(e), transaction_(transaction) {
    auto* col = new QVBoxLayout(this);
    col->addWidget(new QLabel("Obs: O Período deve ser maior que 1 minuto e menor que 1439 minutos."));
    // The order matters: read and write take index 0 as "N" and 1 as "S", the reverse of simNao().
    e->rgAtivar = new RadioChoice("Utilizar Lembretes de Agenda", {"Não", "Sim"});
    col->addWidget(e->rgAtivar);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Período entre os avisos "));
    e->edPeriodo = new QLineEdit;
    e->edPeriodo->setObjectName("edPeriodo");
    // Limits the box to six digits only; a number such as 5000 gets through here and is refused by
    // the range check.
    e->edPeriodo->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), e->edPeriodo));
    configuracao_sistema::tellRefusedNumberPaste(e->edPeriodo, "Período entre os avisos", false);
    e->edPeriodo->setMaximumWidth(80);
    row->addWidget(e->edPeriodo);
    row->addWidget(new QLabel("Minutos"));
    row->addStretch();
    col->addLayout(row);
    col->addStretch();
    connect(e->rgAtivar, &RadioChoice::clicked, e, [this] { beginEdit(); });
    // textEdited fires for the user's edits but not for setText, so filling the box in read never
    // raises the message.
    connect(e->edPeriodo, &QLineEdit::textEdited, e, [this] { checkTypedPeriod(); });
}

void ConfiguracaoSistemaAgenda::read() {
    db::Query q(&Modulo->Conect, transaction_);
    q.setSQL(SQL_AGENDA);
    q.ParamByName("COD").setAsInteger(Cod_Usuario);
    q.Open();
    // Cleared before the row is looked at, so a user without one leaves key_ empty and the first
    // write inserts.
    key_.reset();
    ativarRead_.clear();
    if (!q.IsEmpty()) {
        key_ = q.FieldByName("COD_CONFIG_AGENDA").AsInteger();
        ativarRead_ = q.FieldByName("ATIVAR").AsString();
        const db::Field& periodo = q.FieldByName("PERIODO");
        editor_->edPeriodo->setText(periodo.IsNull() ? QString() : configNumberText(periodo.AsString(), ','));
    } else {
        editor_->edPeriodo->clear();
    }
    // A value other than "S" or "N", or no row at all, leaves neither option chosen.
    editor_->rgAtivar->setIndex(ativarRead_ == "S" ? 1 : ativarRead_ == "N" ? 0 : -1);
    editing_ = false;
}

void ConfiguracaoSistemaAgenda::beginEdit() {
    editing_ = true;
}

void ConfiguracaoSistemaAgenda::checkTypedPeriod() {
    const QString text = editor_->edPeriodo->text().trimmed();
    // An emptied box passes, so the user can clear it and type again. The check runs at each edit:
    // "14" passes, "0" and "1440" are refused as soon as they are complete.
    if (text.isEmpty()) return;
    bool ok = false;
    const int minutes = text.toInt(&ok);
    if (ok && minutes >= 1 && minutes <= 1439) return;
    refusePeriod();
}

bool ConfiguracaoSistemaAgenda::acceptsPeriod() {
    if (periodAccepted()) return true;
    refusePeriod();
    return false;
}

bool ConfiguracaoSistemaAgenda::periodAccepted() const {
    const QString text = editor_->edPeriodo->text().trimmed();
    // Empty is refused only with "Sim" (index 1); it passes with "Não" and with no choice made
    // (-1).
    if (text.isEmpty()) return editor_->rgAtivar->index() != 1;
    bool ok = false;
    const int minutes = text.toInt(&ok);
    return ok && minutes >= 1 && minutes <= 1439;
}

void ConfiguracaoSistemaAgenda::refusePeriod() {
    Mensagem(kMsgPeriodo, MessageKind::Informacao);
    editor_->edPeriodo->setFocus();
}

void ConfiguracaoSistemaAgenda::write() {
    const QString text = editor_->edPeriodo->text().trimmed();
    // Empty text gives 0 here. The row then gets NULL, but setAgendaPeriod below receives the 0.
    const int minutes = text.toInt();
    const int ativar = editor_->rgAtivar->index();
    db::Query q(&Modulo->Conect, transaction_);
    try {
        q.setSQL(key_ ? SQL_AGENDA_ALTERA : SQL_AGENDA_INSERE);
        // the user's agenda setting, made by its first save: a change of the settings
        q.declareWrite(db::WriteKind::Modify);
        q.ParamByName("USUARIO").setAsInteger(Cod_Usuario);
        if (text.isEmpty())
            q.ParamByName("PERIODO").setValue(QVariant());
        else
            q.ParamByName("PERIODO").setAsInteger(minutes);
        // With no option chosen, the value read goes back unchanged, so an unexpected one survives
        // the save; an empty one is written as NULL.
        if (ativar < 0)
            q.ParamByName("ATIVAR").setValue(ativarRead_.isEmpty() ? QVariant() : QVariant(ativarRead_));
        else
            q.ParamByName("ATIVAR").setAsString(ativar == 1 ? "S" : "N");
        if (key_) q.ParamByName("COD").setAsInteger(*key_);
        q.ExecSQL();
        // An update that matches no row means the row behind key_ is gone. Throwing inside the try
        // sends this through the rollback as well.
        if (q.RowsAffected() == 0)
            throw db::DbError("A configuração da agenda deste usuário foi excluída por outra estação. "
                              "Feche a janela e abra-a novamente.");
        transaction_->CommitRetaining();
    } catch (...) {
        // Undoes the write and passes the error on. key_, ativarRead_ and editing_ haven't been
        // touched yet, so the change still counts as unsaved.
        if (transaction_->InTransaction()) transaction_->RollbackRetaining();
        throw;
    }
    // The insert doesn't return its key, so it is looked up by user; without it the next write
    // would insert a second row.
    if (!key_) {
        q.setSQL("select COD_CONFIG_AGENDA from TBL_CONFIG_AGENDA where CH_COD_USUARIO = :COD");
        q.ParamByName("COD").setAsInteger(Cod_Usuario);
        q.Open();
        if (!q.IsEmpty()) key_ = q.Fields(0).AsInteger();
        q.Close();
    }
    if (ativar >= 0) ativarRead_ = ativar == 1 ? "S" : "N";
    editing_ = false;
    Modulo->setAgendaPeriod(minutes);
}
