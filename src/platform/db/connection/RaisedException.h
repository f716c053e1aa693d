#pragma once

#include <QString>

namespace db {

class DbError;

// The text the database's exception `name` ("EX_...") was raised with; empty when the error is another.
QString exceptionText(const DbError& e, const QString& name);
// The text of whichever named exception of the database the error carries; empty when it is none.
QString raisedText(const DbError& e);

} // namespace db
