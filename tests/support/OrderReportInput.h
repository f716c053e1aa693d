#pragma once

#include "OrderReportDialog.h"

#include <QLineEdit>
#include <QTest>
#include <utility>

namespace input {

// Types the period of a report dialog over what its two date inputs held.
inline void typeDates(OrderReportDialog* f, const QString& inicio, const QString& fim) {
    for (auto [edit, text] : {std::pair{f->edDataInicial, inicio}, std::pair{f->edDataFinal, fim}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
}

} // namespace input
