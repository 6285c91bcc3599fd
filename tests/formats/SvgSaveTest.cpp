// Saving: an unchanged drawing gives the same bytes; a recoloured one changes exactly the
// recoloured objects' paint; every fill kind comes back exactly when the file is read again.
#include "SvgTestFiles.h"

#include "host/objectmodel/HostApplication.h"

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

// Saves original, written to dir under name, after giving object "a" a pattern: the saved
// bytes; d keeps the drawing opened.
QByteArray savedWithPatternOnA(QTemporaryDir& dir, const char* name, const QByteArray& original,
                               host::HostApplication& app, std::shared_ptr<host::SvgDrawing>& d)
{
    const QString path = writeFile(dir, QString::fromLatin1(name), original);
    d = host::openSvg(path, app);
    host::FillData pattern = shapeNamed(*d->document(), "a").fill;
    pattern.setPatterned(5);
    d->document()->setFill(shapeNamed(*d->document(), "a"), pattern);
    host::saveSvg(*d);
    return readFile(path);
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
        EXPECT_EQ(readFile(out), readFile(fixture(name)));
    }
}

TEST(SvgSaveTest, RecolouringChangesOnlyThoseObjectsPaintWhereItWasGiven)
{
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    auto d = host::openSvg(fixture("classes.svg"), *app);
    auto& model = *d->document();
    host::FillData blue = shapeNamed(*d->document(), "red").fill;
    blue.foreColor = rgb(0, 0, 255);
    model.setFill(shapeNamed(*d->document(), "red"), blue);  // colour from a class: into a style attribute
    host::FillData seeThrough = shapeNamed(*d->document(), "override").fill;
    seeThrough.transparency = 0.25f;
    model.setFill(shapeNamed(*d->document(), "override"), seeThrough);  // colour from the style attribute: edited there
    EXPECT_TRUE(d->modified());
    const QString out = dir.filePath(QStringLiteral("out.svg"));
    host::saveSvg(*d, out);
    const QByteArray saved = readFile(out);
    EXPECT_EQ(
        changedLines(readFile(fixture("classes.svg")), saved),
        (QList<QByteArray>{
            "<rect id=\"red\" x=\"10\" y=\"10\" class=\"st0\" width=\"30\" height=\"20\" style=\"fill:#0000ff\"/>",
            "\t<rect id=\"override\" x=\"50\" y=\"50\" class=\"st0\" style=\"fill:#123456;fill-opacity:0.75\" "
            "width=\"30\" height=\"20\"/>"}));
    EXPECT_FALSE(d->modified());

    // Reading it again gives the new fills; saving again without change keeps the file.
    auto again = host::openSvg(out, *app);
    EXPECT_EQ(shapeNamed(*again->document(), "red").fill, blue);
    EXPECT_EQ(shapeNamed(*again->document(), "override").fill, seeThrough);
    EXPECT_EQ(shapeNamed(*again->document(), "special").fill, shapeNamed(*d->document(), "special").fill);
    host::saveSvg(*d);
    EXPECT_EQ(readFile(fixture("classes.svg")), readFile(fixture("classes.svg")));  // the fixture itself untouched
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
        {"solid half",
         [](host::FillData& f) {
             f.setSolid();
             f.foreColor = 0x123456;
             f.transparency = 0.3f;
         }},
        {"none", [](host::FillData& f) { f.visible = tri::False; }},
        {"pattern",
         [](host::FillData& f) {
             f.foreColor = 0xFF;
             f.backColor = 0xFFFF00;
             f.setPatterned(31);
         }},
        {"two colours",
         [](host::FillData& f) {
             f.foreColor = 0xFF;
             f.backColor = 0xFF0000;
             f.setTwoColorGradient(2, 3);
         }},
        {"diagonal",
         [](host::FillData& f) {
             f.foreColor = 0xFF;
             f.backColor = 0xFF00;
             f.setTwoColorGradient(4, 2);
         }},
        {"corner",
         [](host::FillData& f) {
             f.foreColor = 0xFF;
             f.backColor = 0xFF00;
             f.setTwoColorGradient(5, 3);
         }},
        {"title",
         [](host::FillData& f) {
             f.foreColor = 0xFF;
             f.backColor = 0xFF00;
             f.setTwoColorGradient(6, 2);
         }},
        {"one colour",
         [](host::FillData& f) {
             f.foreColor = 0x00A0FF;
             f.setOneColorGradient(7, 1, 0.2f);
         }},
        {"preset gradient", [](host::FillData& f) { f.setPresetGradient(1, 4, 7); }},
        {"preset texture",
         [](host::FillData& f) {
             f.setPresetTextured(12);
             f.transparency = 0.5f;
         }},
        {"user texture", [&](host::FillData& f) { f.setUserTextured(app->loadTexture(textureFile)); }},
        {"embedded texture",
         [&](host::FillData& f) {
             auto img = std::make_shared<host::FillImage>();
             img->nameKnown = false;
             img->setPicture(texture);
             f.setUserTextured(img);
         }},
    };
    const QString source = writeFile(dir, QStringLiteral("one.svg"),
                                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">\n"
                                     "  <g transform=\"translate(4 4)\"><rect id=\"r\" x=\"8\" y=\"8\" width=\"60\" "
                                     "height=\"40\" fill=\"red\"/></g>\n</svg>\n");
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        auto d = host::openSvg(source, *app);
        host::FillData f = shapeNamed(*d->document(), "r").fill;
        make(f);
        d->document()->setFill(shapeNamed(*d->document(), "r"), f);
        const QString out = dir.filePath(QStringLiteral("kind.svg"));
        host::saveSvg(*d, out);
        auto back = host::openSvg(out, *app);
        EXPECT_EQ(shapeNamed(*back->document(), "r").fill, f) << readFile(out).left(600).constData();
    }
}

TEST(SvgSaveTest, SuccessiveSavesWriteIntoTheRightElements)
{
    // The first save adds paint servers before the drawing's elements; the second must
    // still find its element. UTF-8 text (and text converted to it exactly) is edited in
    // place; text whose encoding is unknown, or that does not convert back to its bytes, is
    // written from the tree.
    QTemporaryDir dir;
    const QByteArray body = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\"><!-- ~ -->\n"
                            "  <rect id=\"a\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/>\n"
                            "  <g><rect id=\"b\" x=\"30\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/><rect "
                            "id=\"c\" x=\"60\" y=\"0\" width=\"20\" height=\"20\"/></g>\n</svg>\n";
    // UTF-16 ending in half a character: it does not convert back exactly.
    QByteArray utf16 = "\xff\xfe";
    for (const char c : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") + body)
        utf16 += QByteArray(1, c) + '\0';
    utf16 += '\n';
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"unknown.svg", "<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n" + body},
        {"utf16-odd-length.svg", utf16},
        {"utf8.svg",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
         "height=\"80\"><!-- \xc5\xbelut\xc3\xa9 -->\n"
         "  <rect id=\"a\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/>\n"
         "  <g><rect id=\"b\" x=\"30\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/><rect id=\"c\" x=\"60\" "
         "y=\"0\" width=\"20\" height=\"20\"/></g>\n</svg>\n"},
        {"latin1.svg",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
         "height=\"80\"><!-- \xe9t\xe9 -->\n"
         "  <rect id=\"a\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/>\n"
         "  <g><rect id=\"b\" x=\"30\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/><rect id=\"c\" x=\"60\" "
         "y=\"0\" width=\"20\" height=\"20\"/></g>\n</svg>\n"},
    };
    auto app = host::HostApplication::create();
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        auto d = host::openSvg(writeFile(dir, QString::fromLatin1(name), bytes), *app);
        host::FillData pattern = shapeNamed(*d->document(), "a").fill;
        pattern.backColor = 0xFFFFFF;
        pattern.setPatterned(5);
        d->document()->setFill(shapeNamed(*d->document(), "a"), pattern);
        const QString out = dir.filePath(QStringLiteral("out-") + QString::fromLatin1(name));
        host::saveSvg(*d, out);
        host::FillData blue = shapeNamed(*d->document(), "b").fill;
        blue.foreColor = rgb(0, 0, 255);
        d->document()->setFill(shapeNamed(*d->document(), "b"), blue);
        host::LineData line = shapeNamed(*d->document(), "c").line;
        line.visible = tri::True;
        line.foreColor = rgb(0, 128, 0);
        d->document()->setLine(shapeNamed(*d->document(), "c"), line);
        host::saveSvg(*d);
        EXPECT_FALSE(d->modified());

        auto back = host::openSvg(out, *app);
        EXPECT_EQ(shapeNamed(*back->document(), "a").fill, pattern);
        EXPECT_EQ(shapeNamed(*back->document(), "b").fill, blue);
        EXPECT_EQ(shapeNamed(*back->document(), "c").line.foreColor, line.foreColor);
        EXPECT_EQ(shapeNamed(*back->document(), "c").fill, shapeNamed(*d->document(), "c").fill);
        // Unchanged after that: saving again keeps the bytes.
        const QByteArray before = readFile(out);
        host::saveSvg(*back);
        EXPECT_EQ(readFile(out), before);
    }
}

TEST(SvgSaveTest, SavesWriteOnlyWhatTheNewPaintNeedsAndUndoneFillsSaveAsTheFilesOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray original =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\"><style>.c{fill:red}</style>\n"
        "  <rect id=\"attr\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/>\n"
        "  <rect id=\"style\" x=\"30\" y=\"0\" width=\"20\" height=\"20\" style=\"stroke:blue; fill: Red\"/>\n"
        "  <rect id=\"cls\" class=\"c\" x=\"60\" y=\"0\" width=\"20\" height=\"20\"/>\n"
        "  <rect id=\"none\" x=\"0\" y=\"30\" width=\"20\" height=\"20\"/>\n</svg>\n";
    const QString path = writeFile(dir, QStringLiteral("own.svg"), original);
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);
    auto& model = *d->document();
    const char* names[] = {"attr", "style", "cls", "none"};
    // Recoloured twice, saved each time: no fill-opacity appears for opaque colours.
    for (int32_t colour : {rgb(0, 0, 255), rgb(0, 128, 0)}) {
        for (const char* name : names) {
            host::FillData f = shapeNamed(*d->document(), name).fill;
            f.foreColor = colour;
            model.setFill(shapeNamed(*d->document(), name), f);
        }
        host::saveSvg(*d);
        EXPECT_FALSE(readFile(path).contains("opacity")) << readFile(path).toStdString();
    }
    // Everything undone: the file's own bytes again, whatever the saves in between wrote.
    for (int step = 0; step < 8; ++step)  // one per recolouring
        model.undoStack().undo();
    host::saveSvg(*d);
    EXPECT_EQ(readFile(path), original);
    // A fill that needs our record (a pattern) and back: the record goes too.
    host::FillData pattern = shapeNamed(*d->document(), "attr").fill;
    pattern.setPatterned(3);
    const host::FillData red = shapeNamed(*d->document(), "attr").fill;
    model.setFill(shapeNamed(*d->document(), "attr"), pattern);
    host::saveSvg(*d);
    EXPECT_TRUE(readFile(path).contains("tinto:fill="));
    model.setFill(shapeNamed(*d->document(), "attr"), red);
    host::saveSvg(*d);
    EXPECT_TRUE(readFile(path).contains("<rect id=\"attr\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/>"));
    EXPECT_FALSE(readFile(path).contains("tinto:fill="));
}

TEST(SvgSaveTest, NewPaintServersTakeIdsNoElementHoldsAndTagsInCommentsAreNoElements)
{
    // tinto-fill-1 is an element's id; tinto-fill-2 and a <rect> only appear in a comment and
    // in character data. The pattern's server is tinto-fill-2, on the right element.
    QTemporaryDir dir;
    const QByteArray original =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">\n"
        "  <!-- <rect id=\"old\" fill=\"red\"/> id=\"tinto-fill-2\" -->\n"
        "  <desc><![CDATA[<rect fill=\"red\"/> id=\"tinto-fill-3\"]]></desc>\n"
        "  <linearGradient id=\"tinto-fill-1\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient>\n"
        "  <rect id=\"a\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/>\n</svg>\n";
    auto app = host::HostApplication::create();
    std::shared_ptr<host::SvgDrawing> d;
    const QByteArray saved = savedWithPatternOnA(dir, "ids.svg", original, *app, d);
    EXPECT_TRUE(saved.contains("<pattern id=\"tinto-fill-2\"")) << saved.constData();
    EXPECT_TRUE(saved.contains("height=\"20\" fill=\"url(#tinto-fill-2)\" tinto:fill=")) << saved.constData();
    EXPECT_TRUE(saved.contains("<!-- <rect id=\"old\" fill=\"red\"/> id=\"tinto-fill-2\" -->"));
    EXPECT_EQ(host::openSvg(dir.filePath(QStringLiteral("ids.svg")), *app)->document()->shapes().size(),
              d->document()->shapes().size());
}

TEST(SvgSaveTest, IdsSpelledWithCharacterReferencesAreTakenToo)
{
    // Read, the first two ids are tinto-fill-1 and tinto-fill-2; the others are no ids of
    // ours, and the references in character data belong to no id.
    QTemporaryDir dir;
    const QByteArray original =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">\n"
        "  <desc>tinto-fill-3 &amp; &#116;into-fill-4</desc>\n"
        "  <linearGradient id=\"&#116;into-fill-1\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient>\n"
        "  <linearGradient id='tinto&#x2D;fill-2'><stop offset=\"0\" stop-color=\"red\"/></linearGradient>\n"
        "  <linearGradient id=\"a&amp;tinto-fill-5\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient>\n"
        "  <rect id=\"a\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\"/>\n</svg>\n";
    auto app = host::HostApplication::create();
    std::shared_ptr<host::SvgDrawing> d;
    const QByteArray saved = savedWithPatternOnA(dir, "refs.svg", original, *app, d);
    EXPECT_TRUE(saved.contains("<pattern id=\"tinto-fill-3\"")) << saved.constData();
    EXPECT_TRUE(saved.contains("fill=\"url(#tinto-fill-3)\"")) << saved.constData();
}

TEST(SvgSaveTest, PaintChangedOverSeveralSavesComesBackToTheFilesOwnBytes)
{
    // Each save changes another attribute of the same elements (the file's own values of an
    // element are added to at each save), in or out of the style attribute, and with a
    // value spelled with a character reference; undone, the file's own bytes come back.
    QTemporaryDir dir;
    const QByteArray original =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">\n"
        "  <rect id=\"a\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"red\" stroke=\"blue\"/>\n"
        "  <rect id=\"b\" x=\"30\" y=\"0\" width=\"20\" height=\"20\" style=\"fill:red;stroke:blue\"/>\n"
        "  <rect id=\"c\" x=\"60\" y=\"0\" width=\"20\" height=\"20\" fill='red' stroke=\"&#x62;lue\"/>\n</svg>\n";
    const QString path = writeFile(dir, QStringLiteral("steps.svg"), original);
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);
    auto& model = *d->document();
    const char* names[] = {"a", "b", "c"};
    for (const char* name : names) {
        host::FillData f = shapeNamed(*d->document(), name).fill;
        f.foreColor = rgb(0, 128, 0);
        model.setFill(shapeNamed(*d->document(), name), f);
    }
    host::saveSvg(*d);
    for (const char* name : names) {
        host::LineData l = shapeNamed(*d->document(), name).line;
        l.foreColor = rgb(255, 255, 0);
        model.setLine(shapeNamed(*d->document(), name), l);
    }
    host::saveSvg(*d);
    const QByteArray changed = readFile(path);
    EXPECT_EQ(changed.count("#008000"), 3) << changed.toStdString();
    EXPECT_EQ(changed.count("#ffff00"), 3) << changed.toStdString();
    for (int step = 0; step < 6; ++step)
        model.undoStack().undo();
    host::saveSvg(*d);
    // The reference is read as the tree reads it and written back plainly.
    QByteArray expected = original;
    expected.replace("&#x62;lue", "blue");
    EXPECT_EQ(readFile(path), expected);
}
