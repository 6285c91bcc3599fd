#pragma once
#include <QString>
#include <QStringList>

// The palette database: two tables, TFillGroup (one row per palette) and
// TFillElementParameter (one row per fill of a palette), joined by the key "Relace".

// Creates a new, empty palette database at path (which must not exist). Every failure is
// reported (Abort / Retry / Ignore); true when every step ran, false after Abort, in which
// case a file this call created is removed again and an existing file is left untouched.
bool MakeDatabase(const QString& path);

// The statements that build the schema of an empty database, in order.
const QStringList& PaletteSchemaStatements();
