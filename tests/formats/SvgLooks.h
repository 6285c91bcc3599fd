#pragma once
// Small drawings drawn by our renderer and by rsvg-convert at the same size, each held to a
// least share of ink agreement. With TINTO_LOOK_DIR set, both pictures of each case are
// written there, and the share printed, to see what differs.
#include "SvgTestFiles.h"

#include "host/render/PageImage.h"
#include "tools/InkAgreement.h"

#include <cstdio>
#include <QProcess>
#include <QStandardPaths>
#include <span>

struct LookCase {
    const char* name;
    const char* body;  // the elements inside <svg width="100" height="100">
    double minAgreement;
};

inline void expectLooksAsRsvg(std::span<const LookCase> cases)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin); ./test installs it.";
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString svg =
            writeFile(dir, QLatin1String(c.name) + QStringLiteral(".svg"),
                      QByteArray("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                 "width='100' height='100'>")
                          + c.body + "</svg>\n");
        const QString png = svg + QStringLiteral(".png");
        ASSERT_EQ(
            QProcess::execute(rsvg, {QStringLiteral("-w"), QStringLiteral("256"), QStringLiteral("-o"), png, svg}), 0);
        const QImage theirs(png);
        auto d = host::openSvg(svg, *app);
        const QImage ours = host::render::renderPage(*d->document(), theirs.size());
        const double share = tinto_check::inkAgreement(ours, theirs).share();
        EXPECT_GE(share, c.minAgreement);
        if (qEnvironmentVariableIsSet("TINTO_LOOK_DIR")) {
            const QString base = qEnvironmentVariable("TINTO_LOOK_DIR") + QLatin1Char('/') + QLatin1String(c.name);
            ours.save(base + QStringLiteral(" ours.png"));
            theirs.save(base + QStringLiteral(" theirs.png"));
            std::printf("%s: %.4f\n", c.name, share);
        }
        app->closeDocument(*d->document());
    }
}
