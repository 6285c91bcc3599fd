// Renders SVG drawings with our renderer at the size of another renderer's pictures of them
// and prints how far they agree where there is ink. Reads lines "drawing.svg<TAB>their.png"
// on standard input; prints for each "share<TAB>ink pixels<TAB>drawing<TAB>note" and, with
// an output folder, writes ours | theirs | disagreeing pixels side by side as <line>.png.
//
//     svg_render_check [side-by-side folder] < list
#include "host/formats/SvgDrawing.h"
#include "host/model/DocumentModel.h"
#include "host/model/HostApplication.h"
#include "host/render/PageImage.h"
#include "tools/InkAgreement.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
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
