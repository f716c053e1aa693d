#pragma once

#include <QFont>
#include <QString>

// A pattern ("." or "- ") repeated as many times as fits in `larguraMm` in the font it prints with,
// without trailing blanks.
QString linhaRepetida(const QString& padrao, const QFont& fonte, qreal larguraMm);
