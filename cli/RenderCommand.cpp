// render DRAWING -o PICTURE.png [--width N]: the drawing as the canvas draws it.
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenedDrawing.h"
#include "common/Error.h"
#include "host/app/DrawingFile.h"
#include "host/app/DrawingPicture.h"
#include "host/objectmodel/HostApplication.h"

#include <QImageWriter>
#include <QSaveFile>

namespace cli {

int RunRender(const Arguments& args)
{
    args.allowOnly({QStringLiteral("-o"), QStringLiteral("--width"), kAllowFilesOutside});
    if (args.files.size() != 1)
        throw UsageError{QStringLiteral("Příkaz render kreslí právě jednu kresbu.")};
    if (!args.has(QStringLiteral("-o")))
        throw UsageError{QStringLiteral("Příkaz render potřebuje -o OBRÁZEK.png.")};
    int width = 0;
    if (args.has(QStringLiteral("--width"))) {
        bool ok = false;
        width = args.value(QStringLiteral("--width")).toInt(&ok);
        if (!ok || width < 1)
            throw UsageError{QStringLiteral("--width čeká kladné celé číslo.")};
    }
    const QString target = args.value(QStringLiteral("-o"));
    host::HostApplication& app = Host();
    return ForEachFile(args.files, [&](const QString& path) {
        const QImage picture = [&] {
            OpenedDrawing drawing(path, app, args.flag(kAllowFilesOutside));
            return desktop::DrawingPicture(*drawing.model(), width);
        }();
        // The picture appears complete or not at all.
        QSaveFile out(target);
        QImageWriter writer(&out, "png");
        if (!out.open(QIODevice::WriteOnly) || !writer.write(picture) || !out.commit())
            throw Error(
                ErrNo::PathFileAccess,
                QStringLiteral("Obrázek %1 nelze zapsat: %2")
                    .arg(target,
                         writer.error() != QImageWriter::UnknownError ? writer.errorString() : out.errorString()));
        cli::out(QStringLiteral("%1\t%2 × %3\t%4").arg(path).arg(picture.width()).arg(picture.height()).arg(target));
    });
}

}  // namespace cli
