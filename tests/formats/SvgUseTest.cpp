// Recolouring objects a <use> shows: the change is written where it takes effect.
#include "SvgTestFiles.h"

#include <QProcess>
#include <QStandardPaths>

using namespace word;

namespace {

// A phone as clip art draws it: one group of 19 shapes in <defs>, shown by <use>; the body
// and keys give their own fills, three buttons take theirs from a group inside the content.
QByteArray phones(int uses)
{
    QByteArray keys;
    for (int i = 0; i < 15; ++i)
        keys += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"12\" height=\"8\" fill=\"#%3\"/>")
                    .arg(5 + 17 * (i % 3))
                    .arg(20 + 10 * (i / 3))
                    .arg(i % 2 ? "cccccc" : "999999")
                    .toUtf8();
    QByteArray body =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"200\" "
        "height=\"120\">"
        "<defs><g id=\"phone\"><rect id=\"case\" x=\"0\" y=\"0\" width=\"60\" height=\"100\" fill=\"#222222\"/>"
        + keys
        + "<g fill=\"#00aa00\"><rect x=\"5\" y=\"75\" width=\"14\" height=\"10\"/><rect x=\"23\" y=\"75\" width=\"14\" "
          "height=\"10\"/>"
          "<rect x=\"41\" y=\"75\" width=\"14\" height=\"10\"/></g></g></defs>";
    for (int u = 0; u < uses; ++u)
        body += QStringLiteral("<use id=\"u%1\" xlink:href=\"#phone\" x=\"%2\" y=\"10\"/>")
                    .arg(u + 1)
                    .arg(10 + 100 * u)
                    .toUtf8();
    return body + "</svg>";
}

// The leaves of instance k (by place: instance k lies between 100k and 100k + 100 units).
std::vector<host::ShapeNode*> instance(host::SvgDrawing& d, int k)
{
    std::vector<host::ShapeNode*> out;
    for (const auto& top : d.document()->shapes())
        top->forEachLeaf([&](host::ShapeNode& leaf) {
            const double x = leaf.bounds().center().x() / 0.75;
            if (x >= 100 * k && x < 100 * k + 100)
                out.push_back(&leaf);
        });
    return out;
}

void recolour(host::SvgDrawing& d, int k, int32_t colour)
{
    for (host::ShapeNode* s : instance(d, k)) {
        host::FillData f = s->fill;
        f.setSolid();
        f.foreColor = colour;
        d.document()->setFill(*s, f);
    }
}

// How many of instance k's shapes rsvg-convert paints in the colour, at each shape's middle.
int shownIn(const QString& rsvg, const QString& svg, host::SvgDrawing& d, int k, QColor colour)
{
    const QString png = svg + QStringLiteral(".png");
    QProcess::execute(rsvg, {QStringLiteral("-o"), png, svg});
    const QImage picture(png);
    int n = 0;
    for (const host::ShapeNode* s : instance(d, k)) {
        const QPointF c = s->bounds().center() / 0.75;
        n += picture.pixelColor(int(c.x()), int(c.y())).rgb() == colour.rgb();
    }
    return n;
}

int count(const QByteArray& text, const QByteArray& what)
{
    return int(text.count(what));
}

class SvgUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (rsvg.isEmpty())
            GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin); ./test installs it.";
    }
    QString rsvg;
    QTemporaryDir dir;
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
};

}  // namespace

TEST_F(SvgUseTest, EveryShapeOfTheOnlyInstanceChanges)
{
    const QString path = writeFile(dir, QStringLiteral("phone.svg"), phones(1));
    auto d = host::openSvg(path, *app);
    ASSERT_EQ(instance(*d, 0).size(), 19u);
    recolour(*d, 0, rgb(0, 0, 255));
    host::saveSvg(*d);
    auto again = host::openSvg(path, *app);
    for (const host::ShapeNode* s : instance(*again, 0))
        EXPECT_EQ(s->fill.foreColor, rgb(0, 0, 255)) << s->name.toStdString();
    EXPECT_EQ(shownIn(rsvg, path, *again, 0, Qt::blue), 19);
    EXPECT_EQ(count(readFile(path), "<g id=\"phone\""), 1);  // the content itself changed, no copy
}

TEST_F(SvgUseTest, InstancesRecolouredAlikeChangeTheContentOthersGetTheirOwnCopy)
{
    const QString path = writeFile(dir, QStringLiteral("phones.svg"), phones(2));
    auto d = host::openSvg(path, *app);
    recolour(*d, 0, rgb(0, 0, 255));
    recolour(*d, 1, rgb(0, 0, 255));
    host::saveSvg(*d);
    EXPECT_FALSE(readFile(path).contains("tinto-fill"));
    EXPECT_EQ(shownIn(rsvg, path, *d, 0, Qt::blue), 19);
    EXPECT_EQ(shownIn(rsvg, path, *d, 1, Qt::blue), 19);

    // Only the first turns red: it shows a copy of its own, the second stays blue.
    recolour(*d, 0, rgb(255, 0, 0));
    host::saveSvg(*d);
    EXPECT_EQ(shownIn(rsvg, path, *d, 0, Qt::red), 19);
    EXPECT_EQ(shownIn(rsvg, path, *d, 1, Qt::blue), 19);
    EXPECT_FALSE(d->modified());
    // Later saves write into the copy; reading the file again gives what the model has.
    recolour(*d, 0, rgb(0, 255, 0));
    host::saveSvg(*d);
    EXPECT_EQ(shownIn(rsvg, path, *d, 0, Qt::green), 19);
    EXPECT_EQ(shownIn(rsvg, path, *d, 1, Qt::blue), 19);
    auto again = host::openSvg(path, *app);
    for (int k : {0, 1})
        for (const host::ShapeNode* s : instance(*again, k))
            EXPECT_EQ(s->fill.foreColor, k ? rgb(0, 0, 255) : rgb(0, 255, 0));

    // All undone: both show the file's own colours again.
    while (d->document()->undoStack().canUndo())
        d->document()->undoStack().undo();
    host::saveSvg(*d);
    const QString before = writeFile(dir, QStringLiteral("before.svg"), phones(2));
    QProcess::execute(rsvg, {QStringLiteral("-o"), before + QStringLiteral(".png"), before});
    QProcess::execute(rsvg, {QStringLiteral("-o"), path + QStringLiteral(".png"), path});
    EXPECT_EQ(QImage(path + QStringLiteral(".png")), QImage(before + QStringLiteral(".png")));
}
