/*
 * Renders a drawing's pages with DrawingPicture and writes each one through QSaveFile, so a file
 * appears only when commit succeeds. PageFile picks the name for each page, and PictureFormat
 * picks the format from the extension.
 */
#include "cli/PagePictures.h"

#include "common/Error.h"
#include "host/app/DrawingPicture.h"
#include "host/model/DocumentModel.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace cli {

namespace {

void write(const QImage& picture, const QString& file)
{
    QSaveFile out(file);
    QImageWriter writer(&out, PictureFormat(file));
    // The writer's message is preferred when it has one. Otherwise the save file's message is
    // used, for example when opening or committing failed.
    if (!out.open(QIODevice::WriteOnly) || !writer.write(picture) || !out.commit())
        throw Error(
            ErrNo::PathFileAccess,
            QStringLiteral("Obrázek %1 nelze zapsat: %2")
                .arg(file, writer.error() != QImageWriter::UnknownError ? writer.errorString() : out.errorString()));
}

}  // namespace

QByteArray PictureFormat(const QString& file)
{
    // "Out.PNG" gives "png", which is kept only if Qt lists it among the formats it writes.
    const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

QString PageFile(const QString& target, size_t pages, size_t number)
{
    // A single-page drawing is written to the target exactly as named, whatever `number` is.
    if (pages == 1)
        return target;
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    const QString numbered = QStringLiteral("-%1").arg(number);
    // Only a dot in the file's own name starts an extension ("a.d/out" has none).
    if (suffix.isEmpty() || info.fileName().size() == suffix.size() + 1)
        return target + numbered;
    // For "out.png" and page 2 of 3: "out" + "-2" + ".png" gives "out-2.png".
    return target.left(target.size() - suffix.size() - 1) + numbered + QLatin1Char('.') + suffix;
}

QStringList WritePagePictures(const host::DocumentModel& document, const QString& target, int width,
                              std::optional<size_t> page)
{
    const size_t pages = document.pages().size();
    // The page is checked before anything is written, so page 0 or a page beyond the count writes
    // nothing.
    if (page && (*page < 1 || *page > pages))
        throw Error(ErrNo::SubscriptOutOfRange,
                    QStringLiteral("Kresba nemá stránku %1 (má jich %2).").arg(*page).arg(pages));
    QStringList lines;
    // With a page given, the loop runs once. Otherwise it runs from 1 to pages, and a drawing of
    // no pages writes nothing and returns an empty list.
    const size_t first = page ? *page : 1, last = page ? *page : pages;
    for (size_t number = first; number <= last; ++number) {
        // A chosen page always goes to the target unnumbered, even in a drawing of many pages.
        const QString file = page ? target : PageFile(target, pages, number);
        // DrawingPicture counts pages from 0, hence number - 1.
        const QImage picture = desktop::DrawingPicture(document, width, uint32_t(number - 1));
        write(picture, file);
        lines.append(QStringLiteral("%1 × %2\t%3").arg(picture.width()).arg(picture.height()).arg(file));
    }
    return lines;
}

}  // namespace cli
