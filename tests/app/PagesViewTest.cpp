// The canvas shows a document's pages one under another, each with its name above it: objects
// are drawn and chosen on their page, a page's underlay is drawn beneath it but chosen only on
// its own page, Ctrl+A takes every page's objects and "Celá kresba" fits the page at the centre.
#include "AppSession.h"

#include "common/word/Word.h"

#include <QDir>

namespace {

// A master page and two slides; the first slide draws the master beneath its own objects.
class PagesView : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        start(false);
        host::DocumentBuilder b(app);
        b.model()->setPage(QRectF(0, 0, 400, 300));
        b.rect(QStringLiteral("M"), QRectF(0, 250, 400, 50)).solid(0x0000FF).noLine();  // red
        b.page(QStringLiteral("Snímek 1"), QRectF(0, 0, 400, 300), {0});
        b.rect(QStringLiteral("A"), QRectF(20, 20, 60, 40)).solid(0xFF0000).noLine();  // blue
        b.page(QStringLiteral("Snímek 2"), QRectF(0, 0, 200, 150));
        b.rect(QStringLiteral("B"), QRectF(10, 10, 50, 50)).solid(0x00FF00).noLine();
        doc = b.model();
        show(doc);
        canvas()->setScale(0.5, QPointF(0, 0));
        settle();
    }
    // A page's own point on the canvas.
    QPointF placed(size_t page, QPointF p) const { return p + canvas()->index().pages()[page].offset; }
    QStringList selected() const
    {
        QStringList names;
        auto range = app->Selection()->ShapeRange();
        for (long i = 1; i <= range->Count(); ++i)
            names.append(range->Item(i)->Name());
        return names;
    }
    void click(QPointF canvasPoint) { QTest::mouseClick(canvas(), Qt::LeftButton, {}, at(canvasPoint)); }
    QColor pixel(const QImage& image, QPointF canvasPoint) const { return image.pixelColor(at(canvasPoint)); }
    std::shared_ptr<host::DocumentModel> doc;
};

TEST_F(PagesView, PagesLieOneUnderAnotherCentredWithAGapForTheirNames)
{
    const std::vector<desktop::PlacedPage>& pages = canvas()->index().pages();
    ASSERT_EQ(pages.size(), 3u);
    const double gap = desktop::ShapeIndex::kPageGap;
    EXPECT_EQ(pages[0].sheet, QRectF(0, gap, 400, 300));
    EXPECT_EQ(pages[1].sheet, QRectF(0, 300 + 2 * gap, 400, 300));
    EXPECT_EQ(pages[2].sheet, QRectF(100, 600 + 3 * gap, 200, 150));  // centred under the wider ones
    EXPECT_EQ(pages[2].name, QStringLiteral("Snímek 2"));

    const QImage image = canvas()->grab().toImage();
    EXPECT_EQ(pixel(image, placed(0, QPointF(200, 275))), QColor(255, 0, 0));  // the master
    EXPECT_EQ(pixel(image, placed(1, QPointF(200, 275))), QColor(255, 0, 0));  // beneath slide 1
    EXPECT_EQ(pixel(image, placed(1, QPointF(50, 40))), QColor(0, 0, 255));
    EXPECT_EQ(pixel(image, placed(2, QPointF(35, 35))), QColor(0, 255, 0));
    EXPECT_EQ(pixel(image, placed(2, QPointF(150, 120))), QColor(Qt::white));  // slide 2 has no master
    // The caption above slide 1 is written in the gap.
    const QPoint caption = at(placed(1, QPointF(0, 0))) + QPoint(0, -10);
    bool ink = false;
    for (int x = caption.x(); x < caption.x() + 40; ++x)
        ink = ink || qGray(image.pixel(x, caption.y())) < 0x90;
    EXPECT_TRUE(ink) << "no caption above the page";
}

TEST_F(PagesView, ObjectsAreChosenOnTheirOwnPageOnly)
{
    click(placed(1, QPointF(50, 40)));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("A")});
    click(placed(2, QPointF(35, 35)));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("B")});
    click(placed(1, QPointF(200, 275)));  // the master drawn beneath slide 1: not chosen there
    EXPECT_TRUE(selected().isEmpty());
    click(placed(0, QPointF(200, 275)));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("M")});
    // A band round the whole of slide 1 takes its own object, not the master's.
    const QPointF from = placed(1, QPointF(-10, -10)), to = placed(1, QPointF(410, 310));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, at(from));
    QTest::mouseMove(canvas(), at((from + to) / 2));
    QTest::mouseMove(canvas(), at(to));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(to));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("A")});
}

TEST_F(PagesView, CtrlASelectsEveryObjectOfEveryPage)
{
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected(), (QStringList{QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(PagesView, AChangeOnAMasterRepaintsItBeneathItsSlides)
{
    canvas()->grab();
    host::ShapeNode* master = doc->find(QStringLiteral("M"));
    host::FillData fill = master->fill;
    fill.foreColor = 0x00FFFF;  // yellow
    doc->setFill(*master, fill);
    const QImage image = canvas()->grab().toImage();
    EXPECT_EQ(pixel(image, placed(0, QPointF(200, 275))), QColor(255, 255, 0));
    EXPECT_EQ(pixel(image, placed(1, QPointF(200, 275))), QColor(255, 255, 0));
}

TEST_F(PagesView, FitShowsThePageAtTheCentreAndTheSelectionIsShownOnItsPage)
{
    const auto fills = [&](size_t page) {
        const QRectF sheet = canvas()->index().pages()[page].sheet;
        const QRectF shown(canvas()->toWidget(sheet.topLeft()), canvas()->toWidget(sheet.bottomRight()));
        const QRectF view(canvas()->rect());
        return view.adjusted(-1, -1, 1, 1).contains(shown)
            && (shown.width() > 0.9 * view.width() || shown.height() > 0.9 * view.height());
    };
    // A document shown anew fits its first page.
    canvas()->setDocument(nullptr);
    canvas()->setDocument(doc);
    EXPECT_TRUE(fills(0));
    // Scrolled down to slide 2, "Celá kresba" fits slide 2.
    const QPointF centre = canvas()->toWidget(canvas()->index().pages()[2].sheet.center());
    canvas()->panBy((QPointF(canvas()->width() / 2.0, canvas()->height() / 2.0) - centre).toPoint());
    action("mnuZoomFit")->trigger();
    EXPECT_TRUE(fills(2));
    // The object model scrolls to a selection on another page, at its place there.
    doc->select({doc->find(QStringLiteral("A"))});
    app->Selection()->ScrollIntoView();
    const QPointF a = canvas()->toWidget(placed(1, QPointF(50, 40)));
    EXPECT_TRUE(QRectF(canvas()->rect()).contains(a));
    action("mnuZoomFit")->trigger();
    EXPECT_TRUE(fills(1));
}

// A picture of the three pages for people to look at, written only when TINTO_SCREENSHOTS
// names a folder; on a real display (xcb) the window stays a moment for a screen grab.
TEST_F(PagesView, Screenshot)
{
    const QString folder = qEnvironmentVariable("TINTO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINTO_SCREENSHOTS is not set";
    canvas()->setScale(0.7, QPointF(0, 0));
    canvas()->panBy(canvas()->offset() + QPoint(40, 10));
    doc->select({doc->find(QStringLiteral("A"))});
    settle();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QTest::qWait(3000);
    ASSERT_TRUE(window->grab().save(QDir(folder).filePath(QStringLiteral("pages.png"))));
}

TEST(OnePage, IsShownAtItsOwnPointsWithoutACaption)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    b.model()->setPage(QRectF(-10, -20, 300, 200));
    b.rect(QStringLiteral("R"), QRectF(0, 0, 10, 10));
    desktop::ShapeIndex index;
    index.rebuild(*b.model());
    ASSERT_EQ(index.pages().size(), 1u);
    EXPECT_EQ(index.pages()[0].sheet, QRectF(-10, -20, 300, 200));
    EXPECT_EQ(index.offset(0), QPointF());
}

}  // namespace
