#pragma once

#include "Transaction.h"

#include <QList>
#include <QString>

// The marks of a group's rights row on a screen, for a window action that needs the right `kind`: viewing
// only, the other two rights, and that right alone; `feito` when the action goes through.
struct RightsCase {
    const char* caso;
    QString inclui, modifica, exclui;
    bool feito;
};

inline QList<RightsCase> rightsCases(db::WriteKind kind) {
    auto marca = [kind](db::WriteKind k, bool so) { return (k == kind) == so ? QString("X") : QString(); };
    QList<RightsCase> casos{{"viewing only", {}, {}, {}, false}};
    for (const bool so : {false, true})
        casos.append({so ? "that right alone" : "the other two rights", marca(db::WriteKind::Insert, so),
                      marca(db::WriteKind::Modify, so), marca(db::WriteKind::Delete, so), so});
    return casos;
}
