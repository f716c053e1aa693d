#pragma once

#include "ComprovanteTextoU.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;

// The six text-receipt entries of a document editor's print menu: a separator before the thermal
// entries and one before the dot-matrix entries, all hidden and disabled. Each entry, named after its
// handler, prints the receipt of the document whose key `numero` gives (none when 0) inside `guard`.
// Returns the entries and separators added, in menu order.
QList<QAction*> addReceiptEntries(QMenu* menu, DocumentoComprovante documento, std::function<int()> numero,
                                  std::function<void(const std::function<void()>&)> guard);
