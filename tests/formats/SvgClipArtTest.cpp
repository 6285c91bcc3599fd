// Real clip art (public domain, from the Debian package openclipart-svg; see
// fixtures/clipart/SOURCES.txt) looks in our renderer as in rsvg-convert, and an unchanged
// save gives its bytes back. The thresholds are what each drawing reached when it was added,
// less a little: a drop means a feature it shows slid back.
#include "SvgTestFiles.h"

#include "host/render/PageImage.h"
#include "tools/InkAgreement.h"

#include <QProcess>
#include <QStandardPaths>

TEST(SvgClipArtTest, RealDrawingsLookAsInRsvgAndSaveUnchanged)
{
    struct Case {
        const char* file;
        double minAgreement;  // ink agreement at 256 pixels wide
    };
    const Case cases[] = {
        {"user_frederic_moser_01.svg", 0.93},  // entity declarations
        {"aragon_01.svg", 0.68},  // page in pt; miter joins (thin lines: edges differ)
        {"hammer_peterm1.svg", 0.82},  // group opacity
        {"otto_needs_you_01.svg", 0.69},  // text
        {"gender_jakob_chaosinfait_.svg", 0.95},  // clip paths made of <use>
        {"sandal_straps.svg", 0.95},  // a thin line round curves: its overlaps merged, not filled solid
    };
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path =
            QStringLiteral(TINTO_SOURCE_DIR "/tests/formats/fixtures/clipart/") + QLatin1String(c.file);
        auto app = host::HostApplication::create();
        auto d = host::openSvg(path, *app);
        const QString same = dir.filePath(QLatin1String(c.file));
        host::saveSvg(*d, same);
        EXPECT_EQ(readFile(same), readFile(path));
        if (rsvg.isEmpty())
            continue;  // ./test installs librsvg2-bin; the look is checked where it is
        const QString png = dir.filePath(QLatin1String(c.file) + QStringLiteral(".png"));
        ASSERT_EQ(
            QProcess::execute(rsvg, {QStringLiteral("-w"), QStringLiteral("256"), QStringLiteral("-o"), png, path}), 0);
        const QImage theirs(png);
        const QImage ours = host::render::renderPage(*d->document(), theirs.size());
        EXPECT_GE(tinto_check::inkAgreement(ours, theirs).share(), c.minAgreement);
    }
}
