// The metafile corpus check's own steps (scripts/metafile-corpus.sh runs them):
//
//   metafile_corpus render IN.emf|IN.wmf OUT.png WIDTH [SAVED.svg]
//       our reading drawn on its page, WIDTH pixels wide, on white; optionally saved as SVG;
//       prints the picture's size ("600 282")
//   metafile_corpus compare A.png B.png
//       prints the ink agreement of the two pictures, strict and as seen, and the ink pixels
//       ("0.9731 0.9990 12345")
//   metafile_corpus hairlines IN.svg OUT.svg WIDTH
//       the drawing with every stroke under one pixel of a picture WIDTH pixels wide widened to
//       one pixel; prints how many were widened
//   metafile_corpus side OUT.png TITLE=A.png [TITLE=B.png ...]
//       the pictures side by side under their titles
#include "host/formats/metafile/MetafileDrawing.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"
#include "host/render/FillRenderer.h"
#include "tools/HairlineWidening.h"
#include "tools/InkAgreement.h"

#include "common/Error.h"

#include <cstdio>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace {

// The logical units per inch of a placeable WMF's header, or 0 for any other file.
int placeableWmfInch(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(16);
    if (head.size() < 16 || qFromLittleEndian<quint32>(head.constData()) != 0x9AC6CDD7)
        return 0;
    return qFromLittleEndian<quint16>(head.constData() + 14);
}

int render(const QStringList& args)
{
    auto app = host::HostApplication::create();
    auto d = host::openMetafile(args[0], *app);
    QRectF page = d->page();
    if (page.isEmpty())
        for (const auto& s : d->shapes())
            page = page.united(s->bounds());
    if (page.isEmpty())
        page = QRectF(0, 0, 1, 1);
    // inkscape reads a placeable WMF's page one logical unit wider and taller than the header's
    // bounds (its writer writes them one unit short), the drawing's scale unchanged: ours is
    // drawn on that page too, so that both pictures have the same scale.
    if (const int inch = placeableWmfInch(args[0]); inch > 0)
        page.adjust(0, 0, 72.0 / inch, 72.0 / inch);
    // The page fills the whole picture, as inkscape exports one: the height rounded to whole
    // pixels and the page stretched to it, so that both pictures put its edges on the same
    // pixels (a uniform scale would move the bottom edge by up to half a pixel).
    const int width = args[2].toInt();
    const int height = std::max(1, int(std::lround(page.height() * width / page.width())));
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(width / page.width(), height / page.height());
        p.translate(-page.topLeft());
        for (const auto& s : d->shapes())
            host::render::paintShape(p, *s);
    }
    if (!image.save(args[1]))
        return 2;
    std::printf("%d %d\n", width, height);
    if (args.size() > 3)
        host::saveMetafileAsSvg(*d, args[3]);
    return 0;
}

int compare(const QStringList& args)
{
    const QImage a(args[0]), b(args[1]);
    if (a.isNull() || b.isNull()) {
        std::printf("0 0 0\n");
        return 0;
    }
    // Renderers round the page's pixel size each their own way: a pixel or two more is
    // cropped from both; only a picture of another size is scaled to the first one's.
    const QSize d = a.size() - b.size();
    const bool close = std::abs(d.width()) <= 2 && std::abs(d.height()) <= 2;
    const QRect common(QPoint(0, 0), a.size().boundedTo(b.size()));
    const QImage first = close ? a.copy(common) : a;
    const QImage second = close ? b.copy(common) : b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const tinto_check::InkAgreement strict = tinto_check::inkAgreement(first, second);
    const tinto_check::InkAgreement seen = tinto_check::inkAgreementAsSeen(first, second);
    std::printf("%.4f %.4f %lld\n", strict.share(), seen.share(), static_cast<long long>(strict.ink));
    return 0;
}

int hairlines(const QStringList& args)
{
    pugi::xml_document svg;
    if (!svg.load_file(args[0].toLocal8Bit().constData()))
        return 2;
    std::printf("%d\n", tinto_check::widenHairlines(svg, args[2].toInt()));
    return svg.save_file(args[1].toLocal8Bit().constData()) ? 0 : 2;
}

int side(const QStringList& args)
{
    std::vector<std::pair<QString, QImage>> parts;
    int width = 0, height = 0;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const qsizetype eq = args[i].indexOf(QLatin1Char('='));
        QImage image(args[i].mid(eq + 1));
        if (image.isNull())
            image = QImage(200, 200, QImage::Format_RGB32), image.fill(Qt::lightGray);
        width += image.width() + 10;
        height = std::max(height, image.height());
        parts.emplace_back(args[i].left(eq), image);
    }
    QImage out(std::max(1, width), height + 24, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    int x = 0;
    for (const auto& [title, image] : parts) {
        p.drawText(QRect(x, 0, image.width(), 20), Qt::AlignCenter, title);
        p.drawImage(x, 24, image);
        x += image.width() + 10;
    }
    return out.save(args[0]) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    QStringList args = qt.arguments().mid(1);
    const QString verb = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (verb == QLatin1String("render") && args.size() >= 3)
            return render(args);
        if (verb == QLatin1String("compare") && args.size() == 2)
            return compare(args);
        if (verb == QLatin1String("hairlines") && args.size() == 3)
            return hairlines(args);
        if (verb == QLatin1String("side") && args.size() >= 2)
            return side(args);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: metafile_corpus render IN OUT.png WIDTH [SAVED.svg] | compare A.png B.png | hairlines IN.svg "
                 "OUT.svg WIDTH | side OUT.png T=A.png ...\n");
    return 64;
}
