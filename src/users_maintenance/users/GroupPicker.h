#pragma once

#include "Query.h"

#include <QObject>

class QComboBox;
class QWidget;

// The group picker of the rights and menu windows: every group shown by its description and keyed by
// its code, so two groups of the same name stay apart. Starts with no group chosen.
class GroupPicker : public QObject {
    Q_OBJECT
public:
    // Adds the caption and the combo to `panel` (its layout made when missing).
    GroupPicker(QWidget* panel, db::Database* database, db::Transaction* transaction);

    QComboBox* combo() const { return combo_; }
    // Reads the groups again, keeping the chosen one when it still exists.
    void load();
    // The chosen group's code, 0 when none.
    int grupo() const;
    // The chosen group's type as stored now (read afresh), empty when none.
    QString tipo();
    void select(int codigo);

signals:
    void changed();

private:
    QComboBox* combo_;
    db::Query qryGrupo_;
};
