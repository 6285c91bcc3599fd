// render DRAWING -o PICTURE.png [--width N] [--page N]: the drawing's pages as the canvas draws them.
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenedDrawing.h"
#include "cli/PagePictures.h"
#include "host/objectmodel/HostApplication.h"

#include <QImageWriter>

namespace cli {

// Every option is checked before any drawing is opened, so a usage mistake fails without loading
// anything; the result is whatever ForEachFile returns for the one drawing.
int RunRender(const Arguments& args)
{
    args.allowOnly({QStringLiteral("-o"), QStringLiteral("--width"), QStringLiteral("--page"), kAllowFilesOutside});
    if (args.files.size() != 1)
        throw UsageError{QStringLiteral("Příkaz render kreslí právě jednu kresbu.")};
    if (!args.has(QStringLiteral("-o")))
        throw UsageError{QStringLiteral("Příkaz render potřebuje -o OBRÁZEK.png.")};
    // A width of 0 means no --width was given; when the option is present, only whole numbers from
    // 1 up get through.
    int width = 0;
    if (args.has(QStringLiteral("--width"))) {
        bool ok = false;
        // toInt leaves ok false for text that is not a whole number, so "--width 12px" or an empty
        // value is refused just as "--width 0" is.
        width = args.value(QStringLiteral("--width")).toInt(&ok);
        if (!ok || width < 1)
            throw UsageError{QStringLiteral("--width čeká kladné celé číslo.")};
    }
    // An empty page means no --page was given; a given page keeps its 1-based number, so "--page
    // 2" is stored as 2.
    std::optional<size_t> page;
    if (args.has(QStringLiteral("--page"))) {
        bool ok = false;
        const int number = args.value(QStringLiteral("--page")).toInt(&ok);
        if (!ok || number < 1)
            throw UsageError{QStringLiteral("--page čeká číslo stránky od 1.")};
        page = size_t(number);
    }
    const QString target = args.value(QStringLiteral("-o"));
    // The extension decides the format: a picture is never written under another's name.
    if (PictureFormat(target).isEmpty()) {
        // The message lists the names of every format the image writer reports, so the user can
        // see which extensions would work.
        QStringList formats;
        for (const QByteArray& f : QImageWriter::supportedImageFormats())
            formats.append(QString::fromLatin1(f));
        throw UsageError{QStringLiteral("Obrázek %1: přípona musí určit formát, do kterého lze kreslit (%2).")
                             .arg(target, formats.join(QStringLiteral(", ")))};
    }
    host::HostApplication& app = Host();
    return ForEachFile(args.files, [&](const QString& path) {
        OpenedDrawing drawing(path, app, args.flag(kAllowFilesOutside));
        // Each line WritePagePictures returns is printed after the drawing's path and a tab.
        for (const QString& line : WritePagePictures(*drawing.model(), target, width, page))
            cli::out(QStringLiteral("%1\t%2").arg(path, line));
    });
}

}  // namespace cli
