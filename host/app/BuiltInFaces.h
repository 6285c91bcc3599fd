#pragma once
// Captions and faces the program shows for the host's built-in commands (the command bars
// keep their own captions; these are what a Czech user reads).
#include <QIcon>
#include <QList>
#include <QString>

namespace desktop {

// The Czech caption of a built-in command, or empty text for other controls.
QString builtInCaption(int id);
// A drawn face for a built-in command (fill colour, fill effects, format dialog), or a null icon.
// It holds a picture for each of faceRatios().
QIcon builtInFace(int id);
// The screen ratios a face is made for: 1, 1.5, 2 and the program's own.
QList<qreal> faceRatios();

// Czech titles of the built-in bars ("Standard" → "Standardní"); other names stay.
QString barTitle(const QString& name);

}  // namespace desktop
