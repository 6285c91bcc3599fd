#pragma once
#include "common/services/Picture.h"

#include <QString>

// Pictures of the add-in's own drawing, kept in the module (resources/Pictures.qrc).
namespace respic {
inline const QString Arrow = QStringLiteral("Arrow.png");  // white block arrow, black outline
inline const QString ArrowFocus = QStringLiteral("ArrowFocus.png");  // the arrow in a blue gradient
inline const QString Grip = QStringLiteral("Grip.png");  // vertical blue grip bar
inline const QString Icon = QStringLiteral("Icon.png");  // the add-in's icon
inline const QString Logo = QStringLiteral("Logo.png");  // the About box's logo
}  // namespace respic

// One of the pictures above. Throws Error(ErrNo::FileNotFound) for an unknown name.
Picture LoadResPicture(const QString& name);
