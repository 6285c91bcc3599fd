// A drawing that names files outside its folder opens without them, under a bar that says so;
// "Načíst je" opens it again with them, after the usual question about unsaved changes.
#include "AppSession.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

// The fixture writes outside.png in the session folder and drawing/kresba.svg inside a subfolder.
// The drawing's pattern names the image through "../", outside its own folder, while "plain" is a
// blue rectangle with no files.
class FilesOutside : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        start(false);
        // The subfolder is what puts the PNG outside the drawing's folder.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("drawing")));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("outside.png"))));
        path = dir.filePath(QStringLiteral("drawing/kresba.svg"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                "<defs><pattern id=\"p\" patternContentUnits=\"objectBoundingBox\" width=\"1\" height=\"1\">"
                "<image width=\"1\" height=\"1\" preserveAspectRatio=\"none\" href=\"../outside.png\"/></pattern>"
                "</defs><rect id=\"tex\" width=\"80\" height=\"60\" fill=\"url(#p)\"/>"
                "<rect id=\"plain\" x=\"100\" width=\"80\" height=\"60\" fill=\"#0000ff\"/></svg>");
    }
    // The bar and its button are found by object name; they stay in the window and are hidden
    // rather than deleted.
    QWidget* bar() const { return window->findChild<QWidget*>(QStringLiteral("barFilesOutside")); }
    QPushButton* loadButton() const { return window->findChild<QPushButton*>(QStringLiteral("btnLoadFilesOutside")); }
    const host::FillData& fillOf(const char* name) const
    {
        return canvas()->document()->find(QString::fromLatin1(name))->fill;
    }
    // Filled with the picture outside (without it the pattern is drawn from its shapes: none).
    static bool textured(const host::FillData& fill)
    {
        // Checks the file name of the image, so a fill drawn from the pattern's shapes counts as
        // untextured.
        return fill.image && fill.image->fileName.endsWith(QStringLiteral("/outside.png"));
    }

    QString path;
};

}  // namespace

TEST_F(FilesOutside, TheBarOffersTheFilesAndLoadingReopensTheDrawingWithThem)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    settle();
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->findChild<QLabel*>(QStringLiteral("lblFilesOutside"))->text(),
              QStringLiteral("Kresba odkazuje na soubory mimo svou složku; nebyly načteny."));
    EXPECT_EQ(loadButton()->text(), QStringLiteral("Načíst je"));
    // On first open, the outside file is not read, so "tex" has no picture.
    EXPECT_FALSE(textured(fillOf("tex")));

    QTest::mouseClick(loadButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(bar()->isVisible());
    ASSERT_NE(canvas()->document(), nullptr);
    EXPECT_TRUE(textured(fillOf("tex")));
    // Reopening replaces the drawing instead of adding a second document, and an unmodified
    // drawing asks nothing.
    EXPECT_EQ(app->documents().size(), 1u);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(FilesOutside, UnsavedChangesAreAskedAboutBeforeReopeningAndCancelKeepsTheDrawing)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    settle();
    auto doc = canvas()->document();
    host::FillData green = fillOf("plain");
    green.foreColor = 0x00FF00;
    // Changing the fill makes the drawing modified, so loading the files first asks about saving.
    doc->setFill(*doc->find(QStringLiteral("plain")), green);

    boxes.answer({vb::Cancel});
    QTest::mouseClick(loadButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Chcete uložit změny v kresbě kresba.svg?"));
    // Cancel keeps the same document and the bar.
    EXPECT_EQ(canvas()->document(), doc);
    EXPECT_TRUE(bar()->isVisible());

    boxes.answer({vb::No});
    QTest::mouseClick(loadButton(), Qt::LeftButton);
    settle();
    // No drops the change and reopens from the file, so a new document is shown.
    EXPECT_NE(canvas()->document(), doc);
    EXPECT_TRUE(textured(fillOf("tex")));
    EXPECT_EQ(fillOf("plain").foreColor, 0xFF0000);  // the file's blue, as BGR
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(FilesOutside, ADrawingWithinItsFolderShowsNoBar)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the drawing with one that names no outside files.
    f.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>");
    f.close();
    ASSERT_NE(window->files()->open(path), nullptr);
    settle();
    EXPECT_FALSE(bar()->isVisible());
}
