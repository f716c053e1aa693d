#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace db {
class Transaction;
class WriteGuard;
} // namespace db

// What a group that may only view a window still causes from it. Each is written apart from the window's
// rights, on a transaction of its own (writeAsViewer); every other write of a window passes its rights.
enum class ViewerWrite {
    ListSettings, // the user's page size, default filter and columns of a list
    PrintCount,   // a document printed counts the print
    SheetPrinted, // a printed-note sheet printed is marked printed
    SlipPrinted,  // a slip printed keeps the day it was printed
};

// A table, and the column when only that one is written, a viewer's write may touch.
struct ViewerWriteTarget {
    ViewerWrite write;
    QString table;
    QString column; // empty: whole rows
};
const QList<ViewerWriteTarget>& viewerWriteTargets();

// The guard of a viewer's write: a statement or a dataset's write passes when it writes only the write's
// tables (and, for one column, that column alone); anything else is refused as written outside the list.
db::WriteGuard& viewerGuard(ViewerWrite write);

// Runs `work` on a transaction of its own under viewerGuard(write), outside any window's rights, and
// commits it; anything thrown rolls it back and goes on.
void writeAsViewer(ViewerWrite write, const std::function<void(db::Transaction&)>& work);
