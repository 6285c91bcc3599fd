// Renders SVG drawings with our renderer at the size of another renderer's pictures of them
// and prints how far they agree where there is ink. Reads lines "drawing.svg<TAB>their.png"
// on standard input; prints for each "share<TAB>ink pixels<TAB>drawing<TAB>note" and, with
// an output folder, writes ours | theirs | disagreeing pixels side by side as <line>.png.
// With --saves instead, reads drawing paths and prints those whose unchanged save does not
// give their bytes back, or that do not open.
//
//     svg_render_check [side-by-side folder] < list
//     svg_render_check --saves < drawings
#include "host/formats/svg/SvgDrawing.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"
#include "host/render/PageImage.h"
#include "tools/InkAgreement.h"

#include <cstdio>
#include <iostream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <string>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int checkSaves()
{
    auto app = host::HostApplication::create();
    QTemporaryDir dir;
    std::string line;
    int opened = 0, same = 0;
    while (std::getline(std::cin, line)) {
        const QString path = QString::fromStdString(line);
        const QString copy =
            dir.filePath(QStringLiteral("copy") + (path.endsWith(QLatin1String(".svgz")) ? ".svgz" : ".svg"));
        try {
            auto drawing = host::openSvg(path, *app);
            ++opened;
            host::saveSvg(*drawing, copy);
            app->closeDocument(*drawing->document());
            if (bytesOf(copy) == bytesOf(path))
                ++same;
            else
                std::printf("changed\t%s\n", qPrintable(path));
        } catch (const std::exception& e) {
            std::printf("refused\t%s\t%s\n", qPrintable(path), e.what());
        }
    }
    std::printf("%d opened, %d saved byte for byte\n", opened, same);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--saves")
        return checkSaves();
    const QString sides = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!sides.isEmpty())
        QDir().mkpath(sides);
    auto app = host::HostApplication::create();
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        const QString text = QString::fromStdString(line);
        const QString svg = text.section(QLatin1Char('\t'), 0, 0), png = text.section(QLatin1Char('\t'), 1, 1);
        const QImage theirs(png);
        if (theirs.isNull()) {
            std::printf("-\t0\t%s\ttheir picture is missing\n", qPrintable(svg));
            continue;
        }
        QImage ours(theirs.size(), QImage::Format_RGB32);
        ours.fill(Qt::white);
        QString note;
        try {
            auto drawing = host::openSvg(svg, *app);
            ours = host::render::renderPage(*drawing->document(), theirs.size());
            app->closeDocument(*drawing->document());
        } catch (const std::exception& e) {
            note = QString::fromUtf8(e.what()).simplified();
        }
        QImage marks;
        const tinto_check::InkAgreement r = tinto_check::inkAgreement(ours, theirs, sides.isEmpty() ? nullptr : &marks);
        std::printf("%.4f\t%lld\t%s\t%s\n", r.share(), r.ink, qPrintable(svg), qPrintable(note));
        std::fflush(stdout);
        if (!sides.isEmpty()) {
            const QSize s = theirs.size();
            QImage side(s.width() * 3 + 8, s.height(), QImage::Format_RGB32);
            side.fill(QColor(0x80, 0x80, 0x80));
            QPainter p(&side);
            p.drawImage(0, 0, tinto_check::onWhite(ours, s));
            p.drawImage(s.width() + 4, 0, tinto_check::onWhite(theirs, s));
            p.drawImage(2 * s.width() + 8, 0, marks);
            p.end();
            side.save(QDir(sides).filePath(QStringLiteral("%1.png").arg(number)));
        }
    }
    return 0;
}
