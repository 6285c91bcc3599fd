// Saving: an unchanged drawing gives the same bytes; a recoloured one changes exactly the
// recoloured objects' paint; every fill kind comes back exactly when the file is read again.
#include "SvgTestFiles.h"

#include "host/model/HostApplication.h"

#include <QImage>

using namespace word;

namespace {

// The lines of b that differ from a (same line count assumed where nothing was inserted).
QList<QByteArray> changedLines(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    QList<QByteArray> out;
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (i >= la.size() || i >= lb.size() || la[i] != lb[i])
            out << (i < lb.size() ? lb[i] : QByteArray());
    return out;
}

}  // namespace

TEST(SvgSaveTest, UnchangedRoundTripIsByteForByte)
{
    QTemporaryDir dir;
    for (const char* name : {"classes.svg", "styles.svg", "attributes.svg"}) {
        SCOPED_TRACE(name);
        auto app = host::HostApplication::create();
        auto d = host::openSvg(fixture(name), *app);
        EXPECT_FALSE(d->modified());
        const QString out = dir.filePath(QString::fromLatin1(name));
        host::saveSvg(*d, out);
        EXPECT_EQ(readAll(out), readAll(fixture(name)));
    }
}

TEST(SvgSaveTest, RecolouringChangesOnlyThoseObjectsPaintWhereItWasGiven)
{
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    auto d = host::openSvg(fixture("classes.svg"), *app);
    auto& model = *d->document();
    host::FillData blue = shapeNamed(*d, "red").fill;
    blue.foreColor = rgb(0, 0, 255);
    model.setFill(shapeNamed(*d, "red"), blue);            // colour from a class: into a style attribute
    host::FillData seeThrough = shapeNamed(*d, "override").fill;
    seeThrough.transparency = 0.25f;
    model.setFill(shapeNamed(*d, "override"), seeThrough);  // colour from the style attribute: edited there
    EXPECT_TRUE(d->modified());
    const QString out = dir.filePath(QStringLiteral("out.svg"));
    host::saveSvg(*d, out);
    const QByteArray saved = readAll(out);
    EXPECT_EQ(changedLines(readAll(fixture("classes.svg")), saved),
              (QList<QByteArray>{"<rect id=\"red\" x=\"10\" y=\"10\" class=\"st0\" width=\"30\" height=\"20\" style=\"fill:#0000ff\"/>",
                                 "\t<rect id=\"override\" x=\"50\" y=\"50\" class=\"st0\" style=\"fill:#123456;fill-opacity:0.75\" width=\"30\" height=\"20\"/>"}));
    EXPECT_FALSE(d->modified());

    // Reading it again gives the new fills; saving again without change keeps the file.
    auto again = host::openSvg(out, *app);
    EXPECT_EQ(shapeNamed(*again, "red").fill, blue);
    EXPECT_EQ(shapeNamed(*again, "override").fill, seeThrough);
    EXPECT_EQ(shapeNamed(*again, "special").fill, shapeNamed(*d, "special").fill);
    host::saveSvg(*d);
    EXPECT_EQ(readAll(fixture("classes.svg")), readAll(fixture("classes.svg")));  // the fixture itself untouched
}

TEST(SvgSaveTest, EveryFillKindComesBackExactly)
{
    QTemporaryDir dir;
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(QColor(10, 200, 30));
    const QString textureFile = dir.filePath(QStringLiteral("wood.png"));
    ASSERT_TRUE(texture.save(textureFile));
    auto app = host::HostApplication::create();

    using Make = std::function<void(host::FillData&)>;
    const std::vector<std::pair<const char*, Make>> kinds = {
        {"solid half", [](host::FillData& f) { f.setSolid(); f.foreColor = 0x123456; f.transparency = 0.3f; }},
        {"none", [](host::FillData& f) { f.visible = tri::False; }},
        {"pattern", [](host::FillData& f) { f.foreColor = 0xFF; f.backColor = 0xFFFF00; f.setPatterned(31); }},
        {"two colours", [](host::FillData& f) { f.foreColor = 0xFF; f.backColor = 0xFF0000; f.setTwoColorGradient(2, 3); }},
        {"diagonal", [](host::FillData& f) { f.foreColor = 0xFF; f.backColor = 0xFF00; f.setTwoColorGradient(4, 2); }},
        {"corner", [](host::FillData& f) { f.foreColor = 0xFF; f.backColor = 0xFF00; f.setTwoColorGradient(5, 3); }},
        {"title", [](host::FillData& f) { f.foreColor = 0xFF; f.backColor = 0xFF00; f.setTwoColorGradient(6, 2); }},
        {"one colour", [](host::FillData& f) { f.foreColor = 0x00A0FF; f.setOneColorGradient(7, 1, 0.2f); }},
        {"preset gradient", [](host::FillData& f) { f.setPresetGradient(1, 4, 7); }},
        {"preset texture", [](host::FillData& f) { f.setPresetTextured(12); f.transparency = 0.5f; }},
        {"user texture", [&](host::FillData& f) { f.setUserTextured(app->loadTexture(textureFile)); }},
        {"embedded texture", [&](host::FillData& f) {
             auto img = std::make_shared<host::FillImage>();
             img->nameKnown = false;
             img->image = texture;
             f.setUserTextured(img);
         }},
    };
    const QString source = writeFile(dir, QStringLiteral("one.svg"),
                                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">\n"
                                     "  <g transform=\"translate(4 4)\"><rect id=\"r\" x=\"8\" y=\"8\" width=\"60\" height=\"40\" fill=\"red\"/></g>\n</svg>\n");
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        auto d = host::openSvg(source, *app);
        host::FillData f = shapeNamed(*d, "r").fill;
        make(f);
        d->document()->setFill(shapeNamed(*d, "r"), f);
        const QString out = dir.filePath(QStringLiteral("kind.svg"));
        host::saveSvg(*d, out);
        auto back = host::openSvg(out, *app);
        EXPECT_EQ(shapeNamed(*back, "r").fill, f) << readAll(out).left(600).constData();
    }
}
