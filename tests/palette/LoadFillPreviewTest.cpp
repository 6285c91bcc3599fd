/*
 * Exercises the fill-preview column of the palette-loading dialog, measured in twips: tiles
 * stacked at a 450 pitch, each 375 high, inside a column that a vertical bar scrolls through
 * negative offsets. The fixture builds three palettes (ten fills, none, three), stores a 40×20
 * picture as the first fill's preview of the three-fill palette, and turns ShowPreview on before
 * each dialog is shown. Each test acts inside whileShown while ShowReadData runs the dialog, then
 * checks the outcome after it closes. Tests cover stacking without a bar, scrolling to the last
 * tile, an empty palette, toggling the preview, and the layout on resize, including sizes too
 * small for the panel.
 */
#include "PaletteDialogs.h"

#include "common/services/System.h"
#include "palette/frmLoadFill.h"
#include "palette/TwipsGeometry.h"

#include <algorithm>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Fixture shared by the preview tests; the dialog, the caller and the two palette IDs live as long
// as each test.
class LoadFillPreviewTest : public PaletteDialogTest {
protected:
    void SetUp() override
    {
        PaletteDialogTest::SetUp();
        const QString file = newDatabase();
        db::Connection c;
        c.Open(file);
        // Listed by name: Deset (10 fills), Prázdná (no fills), Tři (3 fills).
        three = palette(c, QStringLiteral("Tři"), {1, 2, 3});
        ten = palette(c, QStringLiteral("Deset"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        palette(c, QStringLiteral("Prázdná"), {});
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Only the first fill (OrderNumber 0) of "Tři" gets a stored preview, so one test can
        // check both a picture tile and an empty one.
        c.Execute(
            QStringLiteral("UPDATE TFillElementParameter SET FillPreview = ? WHERE GroupID = ? AND OrderNumber = 0"),
            {PictureToBytes(red), three});
        useDataFile(file);
        // With ShowPreview at "1" the dialog opens with the preview on, which the tile and bar
        // checks rely on.
        SaveSetting(QStringLiteral("Database"), QStringLiteral("ShowPreview"), QStringLiteral("1"));
    }

    // Selects the list item whose text matches exactly; if none matches, value(0) is null and
    // setCurrentItem clears the selection.
    static void select(QDialog& d, const QString& name)
    {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("lstFillGroup"));
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
    }

    // Tiles 1..n in index order.
    static QList<QLabel*> tiles(QDialog& d)
    {
        QList<QLabel*> all;
        // Labels with an Index of 0 or less, such as the template kept above the column, are left
        // out.
        for (QLabel* l : d.findChildren<QLabel*>(QStringLiteral("picElement")))
            if (l->property("Index").toInt() > 0)
                all << l;
        // findChildren gives no order by Index, so the tiles are sorted to make tile k the k-th
        // fill.
        std::sort(all.begin(), all.end(),
                  [](QLabel* a, QLabel* b) { return a->property("Index").toInt() < b->property("Index").toInt(); });
        return all;
    }

    static QList<double> tops(QDialog& d)
    {
        QList<double> t;
        for (QLabel* l : tiles(d))
            t << Twips(l).top();
        return t;
    }

    static void resizeTo(QDialog& d, double widthTwips, double heightTwips)
    {
        d.resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
        // Processing events lets the resize and the layout it triggers finish before the test
        // measures anything.
        QApplication::processEvents();
    }

    frmLoadFill dialog;
    TestCaller caller{1};
    int three = 0;
    int ten = 0;
};

TEST_F(LoadFillPreviewTest, ThreeFillsStackAtThePitchAndNeedNoBar)
{
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Tři"));
        // Tops at multiples of the 450 pitch; the column is 2 × 450 + 375 = 1275, the last tile's
        // top plus its height.
        EXPECT_EQ(tops(d), (QList<double>{0, 450, 900}));
        EXPECT_EQ(Twips(control<QWidget>(d, "picGroupElement")).height(), 1275);
        EXPECT_GE(Twips(control<QWidget>(d, "picMainPreview")).height(), 1275);
        // The viewport holds the whole column, so there is nothing to scroll.
        EXPECT_FALSE(control<QScrollBar>(d, "vsPreview")->isEnabled());
        EXPECT_TRUE(control<QWidget>(d, "picMainPreview")->isVisible());
        EXPECT_TRUE(control<QGroupBox>(d, "fraMainPreview")->isEnabled());
        // The template stays one pitch above the column, out of sight.
        EXPECT_EQ(Twips(d.findChildren<QLabel*>(QStringLiteral("picElement")).value(0)).top(), -450);
        // The stored preview is shown at its own size; a fill without one shows nothing.
        const QList<QLabel*> t = tiles(d);
        EXPECT_EQ(t[0]->pixmap().size(), QSize(40, 20));
        EXPECT_TRUE(t[1]->pixmap().isNull());
    });
    dialog.ShowReadData(caller);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(LoadFillPreviewTest, TenFillsScrollToTheLastTileWithANegativeMaximum)
{
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Deset"));
        ASSERT_EQ(tiles(d).size(), 10);
        const double column = Twips(control<QWidget>(d, "picGroupElement")).height();
        // 9 × 450 + 375 = 4425: the tenth tile's top plus one tile height.
        EXPECT_EQ(column, 9 * 450 + 375);
        const double viewport = Twips(control<QWidget>(d, "picMainPreview")).height();
        ASSERT_LT(viewport, column);
        auto* bar = control<QScrollBar>(d, "vsPreview");
        EXPECT_TRUE(bar->isEnabled());
        // The bar's maximum is viewport − column; the Qt bar holds it negated.
        EXPECT_EQ(-bar->maximum(), viewport - column);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->singleStep(), 450);
        // One step scrolls one tile pitch; one page scrolls a whole viewport.
        EXPECT_EQ(bar->pageStep(), viewport);
        EXPECT_EQ(bar->value(), 0);

        bar->setValue(bar->maximum());  // dragged to the bottom
        const double columnTop = Twips(control<QWidget>(d, "picGroupElement")).top();
        // At the bottom the column's top sits at viewport − column, which puts the tenth tile's
        // bottom exactly at the viewport's bottom edge.
        EXPECT_EQ(columnTop, viewport - column);
        EXPECT_EQ(columnTop + Twips(tiles(d).last()).bottom(), viewport);
        EXPECT_EQ(control<QWidget>(d, "picGroupElement")->y(), TwipsToPixels(viewport - column));
    });
    dialog.ShowReadData(caller);
}

TEST_F(LoadFillPreviewTest, PaletteWithoutFillsLeavesThePreviewHidden)
{
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Deset"));
        auto* bar = control<QScrollBar>(d, "vsPreview");
        // The maximum set for "Deset" is kept so the empty palette can be shown not to reset the
        // bar.
        const int maximum = bar->maximum();
        select(d, QStringLiteral("Prázdná"));
        EXPECT_TRUE(tiles(d).isEmpty());
        EXPECT_FALSE(control<QWidget>(d, "picMainPreview")->isVisible());
        EXPECT_FALSE(control<QGroupBox>(d, "fraMainPreview")->isEnabled());
        EXPECT_EQ(bar->maximum(), maximum);
    });
    dialog.ShowReadData(caller);
}

TEST_F(LoadFillPreviewTest, TurningThePreviewOffAndOnRebuildsItAtTheTop)
{
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Deset"));
        auto* bar = control<QScrollBar>(d, "vsPreview");
        // Scrolled to the bottom first, so turning the preview back on must visibly return the bar
        // and the column to the top.
        bar->setValue(bar->maximum());
        auto* check = control<QCheckBox>(d, "chkPreview");
        check->click();
        EXPECT_FALSE(control<QWidget>(d, "picMainPreview")->isVisible());
        EXPECT_FALSE(control<QGroupBox>(d, "fraMainPreview")->isEnabled());
        check->click();
        EXPECT_TRUE(control<QWidget>(d, "picMainPreview")->isVisible());
        EXPECT_EQ(tiles(d).size(), 10);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(Twips(control<QWidget>(d, "picGroupElement")).top(), 0);
    });
    dialog.ShowReadData(caller);
    // The setting written on close is "1", because the preview was left on when the dialog closed.
    EXPECT_EQ(setting(QStringLiteral("ShowPreview")), QStringLiteral("1"));
}

TEST_F(LoadFillPreviewTest, ResizeFollowsTheTableAndClampsAtZero)
{
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Deset"));
        // At 13500 × 9000 twips the list takes 13500 / 2.7 = 5000. The panel starts at 5000 + 50 =
        // 5050 and is 13500 − 5050 = 8450 wide and 9000 − 930 = 8070 high.
        resizeTo(d, 13500, 9000);
        EXPECT_EQ(InnerTwipsWidth(&d), 13500);
        EXPECT_EQ(Twips(control<QWidget>(d, "lstFillGroup")).width(), 5000);
        EXPECT_EQ(Twips(control<QWidget>(d, "lstFillGroup")).height(), 9000 - 1200);
        EXPECT_EQ(Twips(control<QWidget>(d, "picCMD")), QRectF(5050, 930, 8450, 8070));
        EXPECT_EQ(Twips(control<QWidget>(d, "fraMainPreview")).height(), 8070 - 1080);
        EXPECT_EQ(Twips(control<QWidget>(d, "picMainPreview")).height(), 8070 - 1080 - 240 - 120);
        EXPECT_EQ(Twips(control<QWidget>(d, "vsPreview")).height(), 8070 - 1200);
        EXPECT_EQ(Twips(control<QWidget>(d, "imgHorn")).topLeft(), QPointF(8450 - 240, 8070 - 240));
        EXPECT_EQ(Twips(control<QWidget>(d, "txtFillGroupDescription")).width(), 8450 - 50);
        // The path box is 1000 narrower than the form, and its button starts 50 to the right of
        // the box.
        EXPECT_EQ(Twips(control<QWidget>(d, "txtDataFile")).width(), 12500);
        EXPECT_EQ(Twips(control<QWidget>(d, "cmdConnectDataFile")).left(), 12550);
        EXPECT_EQ(Twips(control<QWidget>(d, "chkPreview")).width(), 8450 - 2400 - 50);
        for (const char* name : {"cmdApply", "cmdOK", "cmdCancel"})
            EXPECT_EQ(Twips(control<QWidget>(d, name)).width(), 8450 - 2400 - 50) << name;
        // The 4425 column fits the taller viewport: no bar.
        EXPECT_FALSE(control<QScrollBar>(d, "vsPreview")->isEnabled());

        resizeTo(d, 60, 60);  // narrower than the panel's left edge
        // At 60 twips the list is 60 / 2.7 wide. Every width and height that would go below zero
        // is clamped to 0, and because the zero-height viewport is shorter than the column, the
        // bar turns on.
        EXPECT_EQ(Twips(control<QWidget>(d, "lstFillGroup")).width(), 60 / 2.7);
        EXPECT_EQ(Twips(control<QWidget>(d, "picCMD")).width(), 0);
        EXPECT_EQ(Twips(control<QWidget>(d, "picCMD")).height(), 0);
        EXPECT_EQ(Twips(control<QWidget>(d, "picMainPreview")).height(), 0);
        EXPECT_EQ(Twips(control<QWidget>(d, "lstFillGroup")).height(), 0);
        EXPECT_EQ(Twips(control<QWidget>(d, "txtDataFile")).width(), 0);
        EXPECT_TRUE(control<QScrollBar>(d, "vsPreview")->isEnabled());
    });
    dialog.ShowReadData(caller);
    EXPECT_EQ(boxes.count(), 0);
}

}  // namespace
