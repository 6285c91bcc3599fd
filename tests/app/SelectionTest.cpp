// Selecting with the mouse and the keyboard on the canvas feeds the object model's selection.
#include "AppSession.h"

#include "common/word/Word.h"

namespace {

class Selection : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        start(false);
        host::DocumentBuilder b(app);
        b.rect(QStringLiteral("Back"), QRectF(0, 220, 400, 80)).solid(0xEEEEEE);
        b.rect(QStringLiteral("A"), QRectF(20, 20, 60, 40)).solid(0x0000FF);
        b.ellipse(QStringLiteral("B"), QRectF(100, 20, 60, 40)).solid(0x00FF00);
        b.group(QStringLiteral("G"),
                {b.rect(QStringLiteral("G1"), QRectF(20, 120, 40, 40)).solid(0xFF0000),
                 b.rect(QStringLiteral("G2"), QRectF(80, 120, 40, 40)).solid(0xFF0000)});
        b.rect(QStringLiteral("Top"), QRectF(200, 20, 60, 40)).solid(0x00FFFF);
        b.rect(QStringLiteral("Over"), QRectF(230, 30, 60, 40)).solid(0xFF00FF);  // above Top, overlapping
        doc = b.model();
        show(doc);
    }
    QStringList selected() const
    {
        QStringList names;
        auto range = app->Selection()->ShapeRange();
        for (long i = 1; i <= range->Count(); ++i)
            names.append(range->Item(i)->Name());
        return names;
    }
    void click(QPointF p, Qt::KeyboardModifiers m = {}) { QTest::mouseClick(canvas(), Qt::LeftButton, m, at(p)); }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(canvas(), Qt::LeftButton, m, at(from));
        QTest::mouseMove(canvas(), at((from + to) / 2));
        QTest::mouseMove(canvas(), at(to));
        QTest::mouseRelease(canvas(), Qt::LeftButton, m, at(to));
    }
    std::shared_ptr<host::DocumentModel> doc;
};

TEST_F(Selection, ClickSelectsTheTopmostObjectAndAGroupForAMember)
{
    click(QPointF(50, 40));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("A")});
    click(QPointF(250, 40));  // Over lies above Top here
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Over")});
    click(QPointF(210, 25));  // only Top here
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Top")});
    click(QPointF(30, 130));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("G")});
    click(QPointF(300, 260));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Back")});
    click(QPointF(103, 22));  // inside B's box, outside its ellipse: nothing there
    EXPECT_TRUE(selected().isEmpty());
    click(QPointF(30, 130));
    click(QPointF(600, 500));  // beyond everything
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(Selection, ShiftAndCtrlClickAddAndRemove)
{
    click(QPointF(50, 40));
    click(QPointF(130, 40), Qt::ShiftModifier);
    click(QPointF(30, 130), Qt::ControlModifier);
    EXPECT_EQ(selected(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("G")}));
    click(QPointF(130, 40), Qt::ShiftModifier);
    EXPECT_EQ(selected(), (QStringList{QStringLiteral("A"), QStringLiteral("G")}));
    click(QPointF(600, 500), Qt::ShiftModifier);  // an extending click on nothing keeps the selection
    EXPECT_EQ(selected(), (QStringList{QStringLiteral("A"), QStringLiteral("G")}));
}

TEST_F(Selection, RubberBandSelectsObjectsWhollyInside)
{
    drag(QPointF(10, 10), QPointF(170, 170));
    EXPECT_EQ(selected(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("G")}));
    // Top is only partly inside: with Shift the band adds Over alone.
    drag(QPointF(225, 12), QPointF(300, 80), Qt::ShiftModifier);
    EXPECT_EQ(selected(),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("G"), QStringLiteral("Over")}));
}

TEST_F(Selection, RubberBandStartsOnlyOnEmptyPaper)
{
    // A press on an object selects it; the drag that follows draws no band.
    drag(QPointF(50, 40), QPointF(170, 170));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("A")});
}

TEST_F(Selection, SelectAllAndEscape)
{
    action("mnuSelectAll")->trigger();
    EXPECT_EQ(selected().size(), 6);
    EXPECT_EQ(app->Selection()->ShapeRange()->Count(), 6);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(selected().isEmpty());
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 6);
}

TEST_F(Selection, ShowsWhatTheAddInSelects)
{
    // A selection made through the object model (a member of a group) is what the canvas shows.
    app->shape(QStringLiteral("G2"))->Select();
    EXPECT_EQ(doc->selection().size(), 1u);
    const QImage image = canvas()->grab().toImage();
    const QPoint corner = at(QPointF(80, 120));
    // A handle sits on the member's corner: white inside a dark frame.
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white));
}

}  // namespace
