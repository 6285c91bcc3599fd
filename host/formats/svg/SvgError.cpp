/*
 * Builds the messages for drawings that cannot be read: it throws the format error, and it formats
 * a fault's line and column.
 */
#include "host/formats/svg/SvgError.h"

namespace host::svg {

void throwBadFile(const QString& fileName, const QString& what)
{
    throw Error(ErrBadFormat, QStringLiteral("Soubor %1 nelze otevřít: %2").arg(fileName, what));
}

QString placeText(long line, long column)
{
    if (line <= 0)
        return {};
    // A column of 0 or less gives the line alone.
    if (column <= 0)
        return QStringLiteral(" (řádek %1)").arg(line);
    return QStringLiteral(" (řádek %1, sloupec %2)").arg(line).arg(column);
}

}  // namespace host::svg
