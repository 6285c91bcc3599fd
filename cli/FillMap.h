#pragma once
// recolour --map KEY=FILL…: the pairs as the call gives them, checked before any drawing is
// opened, and the new fill each gives to a drawing's row.
#include "fill/FillParameters.h"
#include "replace/ReplacementRows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace cli {

struct MapEntry {
    QString key;  // a fill key, in lower case as the rows have it
    QString fill;  // a fill key, #rrggbb (a colour name is given as its value), none or JSON
};

// Throws UsageError for a pair that is not KEY=FILL, or a fill that is not understood.
QList<MapEntry> ParseMap(const QStringList& values);

// The new fill a map gives to a row: another row's current fill by key, a colour, none or a
// JSON description (members left out keep the row's current values). Throws Error for a key
// of no row.
FillParameters MappedFill(const QString& fill, const ReplacementRow& row, const ReplacementRows& rows,
                          const QHash<QString, int>& rowOfKey);

}  // namespace cli
