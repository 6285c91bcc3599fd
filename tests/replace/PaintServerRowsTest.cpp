// Rows of gradients and patterns that SVG drawings give: grouped by look, edited like any row.
#include "EditGraphicFixture.h"

#include "addin/ToolbarCommands.h"
#include "host/formats/svg/SvgDrawing.h"
#include "support/SvgGradientCopies.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// Twenty rectangles, each with its own gradient element referring to one of two shared stop
// sets with coordinates of its own (as vector editors write them), and two with their own
// patterns referring to one shared tile.
QByteArray editorDrawing()
{
    // Stop set A is linear with three stops and B is radial with two; the dots pattern draws a 6
    // by 6 tile in user space.
    QByteArray defs = "<linearGradient id=\"stopsA\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"0.4\" "
                      "stop-color=\"#0f0\"/>"
                      "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>"
                      "<radialGradient id=\"stopsB\"><stop offset=\"0\" stop-color=\"#ff0\"/><stop offset=\"1\" "
                      "stop-color=\"#0ff\"/></radialGradient>"
                      "<pattern id=\"dots\" patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\"><circle cx=\"3\" "
                      "cy=\"3\" r=\"2\" fill=\"#808\"/></pattern>";
    QByteArray body;
    // Adds the twenty gradient copies and their rectangles r0 to r19 to defs and body.
    AppendGradientCopies(20, defs, body);
    // p1 and p2 both take the dots tile and differ only in patternTransform, which moves each to
    // its rectangle's corner (10, 100) and (70, 100).
    defs += "<pattern id=\"p1\" xlink:href=\"#dots\" patternTransform=\"translate(10 100)\"/>"
            "<pattern id=\"p2\" xlink:href=\"#dots\" patternTransform=\"translate(70 100)\"/>";
    body += "<rect id=\"t1\" x=\"10\" y=\"100\" width=\"48\" height=\"24\" fill=\"url(#p1)\"/>"
            "<rect id=\"t2\" x=\"70\" y=\"100\" width=\"48\" height=\"24\" fill=\"url(#p2)\"/>";
    // The xlink namespace is declared because the patterns refer to their tile with xlink:href.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"200\" "
           "height=\"140\">"
           "<defs>"
        + defs + "</defs>" + body + "</svg>";
}

class PaintServerRows : public EditGraphic {
protected:
    void SetUp() override
    {
        EditGraphic::SetUp();
        const QString path = dir.filePath(QStringLiteral("editor.svg"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(editorDrawing());
        f.close();
        // Opened after the base SetUp, so the dialog is already showing when the drawing arrives.
        drawing = host::openSvg(path, *app);
    }
    void select(const QStringList& names)
    {
        std::vector<host::ShapeNode*> shapes;
        for (const QString& n : names)
            shapes.push_back(drawing->document()->find(n));
        drawing->document()->select(shapes);
    }
    // Names r{from} to r{to - 1}: rects(0, 2) gives r0 and r1.
    static QStringList rects(int from, int to)
    {
        QStringList names;
        for (int i = from; i < to; ++i)
            names.append(QStringLiteral("r%1").arg(i));
        return names;
    }
    // Fires the action named item in row k's menu, as if it had been chosen.
    void choose(int k, const char* item)
    {
        dlg->Element(k)->mnuWord()->findChild<QAction*>(QLatin1String(item))->trigger();
    }

    QTemporaryDir dir;
    std::shared_ptr<host::SvgDrawing> drawing;
};

TEST_F(PaintServerRows, CopiesOfTwoGradientsAreTwoRowsAndSelectByFillTakesHalf)
{
    select(rects(0, 20));
    button("cmdAdd")->click();
    // Twenty copies of two stop sets give only two rows, one per look, each holding ten
    // rectangles.
    ASSERT_EQ(dlg->ElementCount(), 2);
    EXPECT_EQ(members(1).size(), 10);
    EXPECT_EQ(members(2).size(), 10);
    boxes.clear();  // the count of rows found

    // Selecting by fill from r4 should take its ten look-alikes; every selected name must have an
    // even number after the r, so the even-numbered copies share one stop set.
    select({QStringLiteral("r4")});
    RunSelectByFill(app);
    QStringList selected;
    for (const host::ShapeNode* s : drawing->document()->selection())
        selected.append(s->name);
    EXPECT_EQ(selected.size(), 10);
    for (const QString& name : selected)
        EXPECT_EQ(name.mid(1).toInt() % 2, 0) << name.toStdString();
    // Unlike adding rows, selecting by fill shows no message box.
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(PaintServerRows, EditCommandsWorkOnGradientAndPatternRows)
{
    select(rects(0, 2) + QStringList{QStringLiteral("t1"), QStringLiteral("t2")});
    button("cmdAdd")->click();
    // t1 and t2 have different pattern elements, yet both reach the same tile and so share one
    // row.
    ASSERT_EQ(dlg->ElementCount(), 3);  // linear, radial, the pattern of both t1 and t2
    EXPECT_EQ(members(3), (QStringList{QStringLiteral("t1"), QStringLiteral("t2")}));
    boxes.clear();
    int runs = 0;
    QString seen;
    // The choosers see the row's paint on the scratch object, and confirm it unchanged.
    const host::Chooser keep = [&](word::ShapeRange& selection) {
        // Counts each chooser run and keeps the texture name the scratch object's fill reports.
        ++runs;
        seen = selection.Fill()->TextureName();
        return true;
    };
    // The same chooser answers the colour control, the fill effects control and the format dialog,
    // so each menu item triggers it.
    app->setChooser(word::control::FillColor, keep);
    app->setChooser(word::control::FillEffects, keep);
    app->setChooser(word::dialog::FormatDrawingObject, keep);
    for (int row : {1, 2, 3}) {
        const QString name = members(row).front();
        // The image file behind the row's first shape, which the chooser must see as the scratch
        // fill's texture name.
        const QString key = drawing->document()->find(name)->fill.image->fileName;
        for (const char* item : {"mnuWordColor", "mnuWordFill", "mnuWordFormat"}) {
            SCOPED_TRACE(item);
            choose(row, item);
            EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
            EXPECT_EQ(seen, key);
            // After each command the row still has a destination picture.
            EXPECT_FALSE(dlg->Element(row)->DestinationPicture().isNull());
        }
    }
    // Three rows times three menu items give nine chooser runs.
    EXPECT_EQ(runs, 9);
}

}  // namespace
