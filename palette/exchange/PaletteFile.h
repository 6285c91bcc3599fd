#pragma once
// A palette as it travels between databases and other programs: a name, a description and
// its fills in order. Each fill may carry a name (the colour formats name every colour), its
// preview picture and, for a user texture, the texture file's content or the description
// behind its paint key.
#include "fill/FillParameters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct PaletteEntry {
    FillParameters fill;
    QString name;
    QByteArray preview;  // PNG bytes, empty when none
    QByteArray texture;  // a user texture file's bytes, empty when unknown
    QString paint;  // the description behind a paint key (SVG gradients, patterns)
};

struct PaletteFile {
    QString name;
    QString description;
    QList<PaletteEntry> entries;
};

// The file formats a palette can be written to and read from.
enum class PaletteFormat { Gpl, Ase, Soc, Json };

// The format a file name's suffix names (.gpl, .ase, .soc, .json); throws Error for another.
PaletteFormat PaletteFormatOf(const QString& path);

// A solid, visible, opaque fill of the colour (red in the low byte) whose other members read
// as the host reads them for a solid fill (the mixed placeholder).
FillParameters SolidFill(int32_t rgb);
// "#rrggbb" of a colour (red in the low byte), and back; false for another text.
QString ColorText(int32_t rgb);
bool ParseColorText(const QString& text, int32_t& rgb);
