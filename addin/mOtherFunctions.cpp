#include "addin/mOtherFunctions.h"

#include "addin/DrawIconToPicture.h"
#include "common/Error.h"
#include "common/services/System.h"

#include <QImageReader>

// The icons live in the add-in's resources; the add-in's code is a static library, so the
// resource file is registered by name before the first look-up.
static void InitToolbarResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(toolbar);
        return true;
    }();
    (void)registered;
}

namespace {
constexpr int32_t kResourceNotFound = 326;
// The size of a face the host draws for a plain button, used when the button has no face yet.
constexpr int kFaceSize = 16;
}  // namespace

Picture LoadResIcon(int16_t iconId)
{
    InitToolbarResources();
    QImageReader reader(QStringLiteral(":/toolbar/%1.ico").arg(iconId));
    Picture icon = reader.read();
    if (icon.isNull())
        throw Error(kResourceNotFound, QStringLiteral("Prostředek s identifikátorem '%1' nebyl nalezen").arg(iconId));
    return icon;
}

// The face goes to the button directly (setFace) rather than through the system clipboard:
// the user's clipboard keeps what the user put there.
void SetButtonFace(const std::shared_ptr<word::CommandBarControl>& button, int16_t iconId)
{
    if (!button)
        return;
    // The button's current face, as the host draws it.
    Picture face = button->Face();
    if (face.isNull()) {
        face = Picture(kFaceSize, kFaceSize, QImage::Format_ARGB32_Premultiplied);
        face.fill(Qt::transparent);
    }
    const Picture icon = LoadResIcon(iconId);
    DrawIconToPicture(icon, face);
    DoEvents();
    button->setFace(face);
}
