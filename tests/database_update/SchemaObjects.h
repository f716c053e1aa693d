#pragma once

#include "Database.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Every object of a database's own schema, keyed by its kind and name ("column TBL_X.COL"), with what
// defines it as one text: tables and views, columns (type, nullability, default, place), domains,
// constraints, indices, triggers, procedures and their parameters, exceptions and generators.
// Names the engine makes up (INTEG_12, RDB$FOREIGN7) are left out of keys and texts, so two databases
// built by different paths compare equal when their objects are.
QMap<QString, QString> schemaObjects(db::Database& database);

// One entry per object that differs, naming it: missing, extra, or its first differing line.
QStringList schemaDifferences(const QMap<QString, QString>& expected, const QMap<QString, QString>& actual);
