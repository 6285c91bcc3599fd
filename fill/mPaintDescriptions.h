#pragma once
// The descriptions behind the paint keys that fill rows name as their TextureName (fills of
// SVG gradients and patterns), kept beside the palettes in a table of our own:
//
//     TPaintDescription (PaintKey TEXT PRIMARY KEY, Description TEXT)
//
// A database without that table opens and reads as before; the table is made by the first
// save of such a fill.
#include <QString>

namespace db {
class Recordset;
}

// Stores the description of textureName when it is a paint key the program knows, on the
// recordset's connection. Any other name: nothing. Throws Error when the database refuses.
void SavePaintDescription(db::Recordset& rs, const QString& textureName);
// Makes the description of textureName known to the program when the database holds it.
// Never fails: a database without descriptions leaves the key unknown.
void LoadPaintDescription(db::Recordset& rs, const QString& textureName);
