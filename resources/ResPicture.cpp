#include "resources/ResPicture.h"

#include "common/Error.h"

// The resource file is compiled into a static library: register it explicitly so that the
// linker keeps it.
static void initPictures()
{
    Q_INIT_RESOURCE(Pictures);
}

Picture LoadResPicture(const QString& name)
{
    static const bool registered = (initPictures(), true);
    (void)registered;
    Picture picture(QStringLiteral(":/pictures/") + name);
    if (picture.isNull())
        throw Error(ErrNo::FileNotFound, QStringLiteral("Obrázek \"%1\" nebyl nalezen.").arg(name));
    return picture;
}
