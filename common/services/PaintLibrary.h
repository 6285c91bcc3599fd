#pragma once
// Fills that SVG paint servers (gradients, patterns) and metafile brushes give are user
// textures named by a short key of their content's description, so that equal-looking fills
// have equal names wherever they come from. The library keeps the description behind each
// key for the whole program: the drawings add theirs as they are read, the palette database
// adds those of the palettes it loads, and whoever turns a key into a fill again looks it up.

#include <QByteArray>
#include <QString>

// The key of a description: "paint:" and 32 hexadecimal digits of its SHA-256 (of its UTF-8).
QString PaintKey(const QString& description);
QString PaintKey(const QByteArray& utf8);
// Whether a texture name is a key of this kind (it names no file).
bool IsPaintKey(const QString& textureName);
// Keeps the description under its key (nothing when the key is known already).
void RememberPaint(const QString& description);
// The same, for a key already made of the description (hashing a long one is not free).
void RememberPaint(const QString& description, const QString& key);
// The same for a description in UTF-8: the library shares it rather than keeping a copy.
void RememberPaint(const QByteArray& utf8, const QString& key);
// The description of a key; empty when the library does not know it.
QString PaintDescription(const QString& key);
