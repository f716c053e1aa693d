#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class TFConfiguracao;
namespace db {
class Transaction;
}

// "Config. Agenda": the user's appointment reminder, whether it is on and the minutes between its
// notices, read and written in TBL_CONFIG_AGENDA through `transaction`. Its inputs are the editor's.
class ConfiguracaoSistemaAgenda : public QWidget {
public:
    ConfiguracaoSistemaAgenda(TFConfiguracao* editor, db::Transaction* transaction);

    void read();
    // Changed since read or last written: only then is it written.
    bool editing() const { return editing_; }
    void beginEdit();
    // Checks a typed period; a refused one is told and keeps the focus.
    void checkTypedPeriod();
    // The period is acceptable for saving (a whole number from 1 to 1439, or empty while "Não"); a
    // refused one is told and keeps the focus.
    bool acceptsPeriod();
    // Inserts or updates the user's row and commits; a row deleted by another workstation is refused.
    void write();

private:
    bool periodAccepted() const;
    void refusePeriod();

    TFConfiguracao* editor_;
    db::Transaction* transaction_;
    std::optional<int> key_;
    QString ativarRead_;
    bool editing_ = false;
};
