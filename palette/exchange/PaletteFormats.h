#pragma once
// Reading and writing palette files: GIMP palettes (.gpl), Adobe Swatch Exchange (.ase),
// LibreOffice colour tables (.soc) — solid, named colours — and our own JSON, which keeps
// every fill whole. No widgets; failures are thrown as Error naming the file.
#include "palette/exchange/PaletteFile.h"

// Reads the palette in path, in the format its suffix names. Throws Error when the file
// cannot be read, is not a palette of that format or gives no colour.
PaletteFile ReadPaletteFile(const QString& path);
// The same for bytes in memory (fileName is used in messages).
PaletteFile ParsePalette(const QByteArray& bytes, PaletteFormat format, const QString& fileName);

// The file's bytes for the palette. A colour-only format keeps the fore colour of each fill:
// every fill that lost something on the way is told in simplified (one Czech line each), and
// an invisible fill is left out.
QByteArray FormatPalette(const PaletteFile& palette, PaletteFormat format, QStringList& simplified);
// Writes the palette to path in the format its suffix names: the file appears complete or
// not at all. Throws Error when it cannot be written.
void WritePaletteFile(const PaletteFile& palette, const QString& path, QStringList& simplified);

// The codecs, one per format.
namespace palette_codec {
PaletteFile readGpl(const QByteArray& bytes, const QString& fileName);
QByteArray writeGpl(const PaletteFile& palette);
PaletteFile readAse(const QByteArray& bytes, const QString& fileName);
QByteArray writeAse(const PaletteFile& palette);
PaletteFile readSoc(const QByteArray& bytes, const QString& fileName);
QByteArray writeSoc(const PaletteFile& palette);
PaletteFile readJson(const QByteArray& bytes, const QString& fileName);
QByteArray writeJson(const PaletteFile& palette);
// The palette a colour-only format can hold: one solid entry per visible fill, named.
PaletteFile colorsOnly(const PaletteFile& palette, QStringList& simplified);
// "Soubor <name> není platná paleta: <why>" as an Error.
[[noreturn]] void invalid(const QString& fileName, const QString& why);
}  // namespace palette_codec
