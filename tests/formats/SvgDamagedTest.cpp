// Files that cannot be read safely get a clear message with the place of the fault; no
// document is opened and nothing crashes.
#include "SvgTestFiles.h"

namespace {

// A file name, the bytes to write under it, and the exact description that opening it must raise.
struct Damaged {
    const char* name;
    QByteArray bytes;
    QString message;
};

// Level 0 is one rect. Each level i is a g holding ten <use> of level i-1, and a final <use> shows
// the top level. The object count grows tenfold per level, so ten levels ask for 10^10 rect copies
// from a file of a few kilobytes.
QByteArray useBomb(int levels)
{
    QByteArray s = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n<defs>\n"
                   "<g id=\"l0\"><rect width=\"1\" height=\"1\"/></g>\n";
    for (int i = 1; i <= levels; ++i) {
        s += "<g id=\"l" + QByteArray::number(i) + "\">";
        for (int k = 0; k < 10; ++k)
            s += "<use xlink:href=\"#l" + QByteArray::number(i - 1) + "\"/>";
        s += "</g>\n";
    }
    s += "</defs>\n<use xlink:href=\"#l" + QByteArray::number(levels) + "\"/>\n</svg>\n";
    return s;
}

}  // namespace

TEST(SvgDamagedTest, EachFaultGetsItsMessageAndNoDocument)
{
    // Nine levels of ten references each: 3 × 10^8 bytes from a few hundred.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n <!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        laughs += " <!ENTITY lol" + QByteArray::number(i) + " \""
            + QByteArray("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&lol9;</text></svg>\n";
    auto withEntities = [](const QByteArray& declarations, const QByteArray& use) {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n" + declarations
            + "\n]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><text>" + use + "</text></svg>\n";
    };
    // classes.svg cut just before its first <g class and ended inside an attribute value. This
    // gives a fault at a line and column well into a real file.
    const QByteArray good = readFile(fixture("classes.svg"));
    const std::vector<Damaged> cases = {
        {"truncated.svg", good.left(good.indexOf("<g class")) + "<g class=\"la",
         QStringLiteral("Soubor truncated.svg nelze otevřít: chybný atribut (řádek 20, sloupec 11).")},
        {"text.svg", "this is not a drawing",
         QStringLiteral("Soubor text.svg nelze otevřít: soubor neobsahuje žádný prvek XML (řádek 1, sloupec 22).")},
        {"empty.svg", "",
         QStringLiteral("Soubor empty.svg nelze otevřít: soubor neobsahuje žádný prvek XML (řádek 1, sloupec 1).")},
        {"html.svg", "<html><body/></html>",
         QStringLiteral("Soubor html.svg nelze otevřít: nejde o kresbu SVG (kořenový prvek je <html>).")},
        {"laughs.svg", laughs,
         QStringLiteral("Soubor laughs.svg nelze otevřít: rozvinuté entity XML by byly příliš velké (více než 1024 kB) "
                        "(řádek 2); takové soubory se z bezpečnostních důvodů neotvírají.")},
        {"external.svg", withEntities("<!ENTITY secret SYSTEM \"file:///etc/passwd\">", "&secret;"),
         QStringLiteral(
             "Soubor external.svg nelze otevřít: soubor deklaruje externí entitu XML secret (řádek 2); takové "
             "soubory se z bezpečnostních důvodů neotvírají.")},
        {"parameter.svg", withEntities("<!ENTITY % p SYSTEM \"http://example.org/p.dtd\"> %p;", ""),
         QStringLiteral(
             "Soubor parameter.svg nelze otevřít: soubor deklaruje parametrickou entitu XML (řádek 2); takové "
             "soubory se z bezpečnostních důvodů neotvírají.")},
        {"loop.svg", withEntities("<!ENTITY a \"x&b;\"> <!ENTITY b \"&a;\">", "&a;"),
         QStringLiteral("Soubor loop.svg nelze otevřít: entity XML se na sebe odkazují příliš hluboko nebo v kruhu "
                        "(řádek 2); takové soubory se z bezpečnostních důvodů neotvírají.")},
        {"gzip.svgz", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x01\x02", 12),
         QStringLiteral("Soubor gzip.svgz nelze otevřít: komprimovaná data jsou poškozená nebo zkrácená.")},
        {"bomb.svg", useBomb(10),
         QStringLiteral("Soubor bomb.svg nelze otevřít: odkazy <use> by vytvořily příliš mnoho objektů (více než "
                        "4000000) (řádek 10).")},
        {"cycle.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
         "<g id=\"a\"><use xlink:href=\"#b\"/></g>\n<g id=\"b\"><use xlink:href=\"#a\"/></g>\n</svg>",
         QStringLiteral("Soubor cycle.svg nelze otevřít: odkaz <use> vede zpět sám na sebe (řádek 2).")},
        // The same, its lines broken inside tags and values: the line counts the text as it is.
        {"cycle-lines.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"\n xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
         "<path d=\"M0 0\nL1 1\"/>\n<g\n id=\"a\"><use\n xlink:href=\"#b\"/></g>\n"
         "<g id=\"b\"><use xlink:href=\"#a\"/></g>\n</svg>",
         QStringLiteral("Soubor cycle-lines.svg nelze otevřít: odkaz <use> vede zpět sám na sebe (řádek 5).")},
        {"deep.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\">" + QByteArray(2000 * 3, 'x').replace("xxx", "<g>")
             + QByteArray(2000 * 4, 'x').replace("xxxx", "</g>") + "</svg>",
         QStringLiteral(
             "Soubor deep.svg nelze otevřít: prvky jsou vnořeny příliš hluboko (více než 1024 úrovní) (řádek 1).")},
    };
    QTemporaryDir dir;
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = host::HostApplication::create();
        // A document that already exists, so the test can check that a failed open neither adds
        // one nor changes which is active.
        app->newDocument(true, QStringLiteral("Open"));
        const auto before = app->activeDocument();
        try {
            host::openSvg(writeFile(dir, QString::fromLatin1(c.name), c.bytes), *app);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            // Every fault here carries the same ErrBadFormat number; only the description tells
            // them apart.
            EXPECT_EQ(e.number(), host::svg::ErrBadFormat);
            // Both sides are compared as std::string so that a mismatch shows the two texts in the
            // failure output.
            EXPECT_EQ(e.description().toStdString(), c.message.toStdString());
        }
        // The app still holds just the document made above.
        EXPECT_EQ(app->documents().size(), 1u);
        EXPECT_EQ(app->activeDocument(), before);
    }
}

TEST(SvgDamagedTest, AMissingFileAndAnAcceptableUseChain)
{
    auto app = host::HostApplication::create();
    try {
        // A path that does not exist gives FileNotFound with its own message, not ErrBadFormat.
        host::openSvg(QStringLiteral("/nonexistent/a.svg"), *app);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::FileNotFound);
        EXPECT_EQ(e.description(), QStringLiteral("Soubor /nonexistent/a.svg nebyl nalezen."));
    }
    // Ten levels of one <use> each are a normal drawing: one object.
    QByteArray chain = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><defs>"
                       "<rect id=\"l0\" width=\"5\" height=\"5\" fill=\"red\"/>";
    // Each use l1 to l10 shows the level before it shifted by x=1, so the use top shows the rect
    // shifted ten times in a chain that is one object.
    for (int i = 1; i <= 10; ++i)
        chain +=
            "<use id=\"l" + QByteArray::number(i) + "\" xlink:href=\"#l" + QByteArray::number(i - 1) + "\" x=\"1\"/>";
    chain += "</defs><use id=\"top\" xlink:href=\"#l10\"/></svg>";
    QTemporaryDir dir;
    auto d = host::openSvg(writeFile(dir, QStringLiteral("chain.svg"), chain), *app);
    ASSERT_EQ(d->document()->count(), 1u);
    // The expected left edge is 10 × 0.75 = 7.5: the ten shifts of 1, times the factor 0.75 that
    // the test expects.
    EXPECT_EQ(d->document()->shapes()[0]->bounds().left(), 10 * 0.75);
}

TEST(SvgDamagedTest, UseLimitsHoldUpToTheirEdge)
{
    // Each limit once just met (the drawing opens) and once just passed; shown content that
    // holds other shown content is counted once each. Chains and depths are checked along the
    // way the file is first read: the <use> comes before what it shows.
    const QByteArray chain = "<use xlink:href='#u2'/><defs><rect id='r' width='1' height='1'/>"
                             "<use id='u1' xlink:href='#r'/><use id='u2' xlink:href='#u1'/></defs>";
    // 8 elements; the first <use> adds 4 (a, its rect, b and b's rect), the second 2.
    const QByteArray nested = "<defs><g id='a'><rect width='1' height='1'/><g id='b'><rect width='1' height='1'/></g>"
                              "</g></defs><use xlink:href='#a'/><use xlink:href='#b'/>";
    // The tree is 4 levels deep; the <use> shows a rect 5 levels down.
    const QByteArray deep =
        "<g><use xlink:href='#t'/></g><defs><g id='t'><g><rect width='1' height='1'/></g></g></defs>";
    // limit changes the default SvgLimits for one case. fault is the text expected after the file
    // prefix, or null when the file must open.
    struct Case {
        const char* name;
        QByteArray body;
        void (*limit)(host::svg::SvgLimits&);
        const char* fault;  // nullptr: opens
    };
    // The chain reaches the rect through u2 and u1, three references deep, so maxUseDepth 3 opens
    // and 2 fails. nested adds 4 and 2 to its 8 elements, giving 14 objects, so 14 opens and 13
    // fails. The last two cases keep the defaults and must fail as cycles.
    const Case cases[] = {
        {"chain at the limit", chain, [](host::svg::SvgLimits& l) { l.maxUseDepth = 3; }, nullptr},
        {"chain past the limit", chain, [](host::svg::SvgLimits& l) { l.maxUseDepth = 2; },
         "odkazy <use> jsou vnořeny příliš hluboko (více než 2) (řádek 1)."},
        {"objects at the limit", nested, [](host::svg::SvgLimits& l) { l.maxInstances = 14; }, nullptr},
        {"objects past the limit", nested, [](host::svg::SvgLimits& l) { l.maxInstances = 13; },
         "odkazy <use> by vytvořily příliš mnoho objektů (více než 13) (řádek 1)."},
        {"depth at the limit", deep, [](host::svg::SvgLimits& l) { l.maxDepth = 5; }, nullptr},
        {"depth past the limit", deep, [](host::svg::SvgLimits& l) { l.maxDepth = 4; },
         "prvky jsou přes odkazy <use> vnořeny příliš hluboko (řádek 1)."},
        {"inside what it shows", "<g id='a'><rect width='1' height='1'/><g><use xlink:href='#a'/></g></g>",
         [](host::svg::SvgLimits&) {}, "odkaz <use> vede zpět sám na sebe (řádek 1)."},
        {"shows itself", "<use id='s' xlink:href='#s'/>", [](host::svg::SvgLimits&) {},
         "odkaz <use> vede zpět sám na sebe (řádek 1)."},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from default limits and changes only the one it tests.
        host::svg::SvgLimits limits;
        c.limit(limits);
        const QByteArray file =
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>" + c.body + "</svg>";
        // A new app for each case, so no state carries over from the previous open.
        auto app = host::HostApplication::create();
        try {
            host::openSvg(writeFile(dir, QStringLiteral("use.svg"), file), *app, limits);
            // Opening without an error passes only for a case whose fault is null.
            EXPECT_FALSE(c.fault) << "opened";
        } catch (const Error& e) {
            // The description must equal the file prefix plus the case's fault exactly. For a case
            // meant to open, the expected text is empty.
            EXPECT_EQ(e.description().toStdString(),
                      c.fault ? "Soubor use.svg nelze otevřít: " + std::string(c.fault) : std::string());
        }
    }
}
