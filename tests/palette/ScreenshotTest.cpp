// Pictures of both dialogs as they are shown, for a person to look at. Written only when
// TINTO_SCREENSHOTS names a folder.
#include "PaletteDialogs.h"

#include "palette/frmLoadFill.h"
#include "palette/frmSaveFill.h"

#include <QDir>
#include <QListWidget>

namespace {

class ScreenshotTest : public PaletteDialogTest {
protected:
    // Runs the base set-up first, then skips unless TINTO_SCREENSHOTS is set. It then builds a
    // fresh database holding two palettes: "Duha", with seven colours and a description, and
    // "Azur", with two.
    void SetUp() override
    {
        PaletteDialogTest::SetUp();
        folder = qEnvironmentVariable("TINTO_SCREENSHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "TINTO_SCREENSHOTS is not set";
        QDir().mkpath(folder);
        const QString file = newDatabase();
        db::Connection c;
        c.Open(file);
        const int duha =
            palette(c, QStringLiteral("Duha"), {0x0000FF, 0x00A5FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0x82004B, 0xEE82EE},
                    QStringLiteral("Sedm barev duhy, od červené po fialovou."));
        palette(c, QStringLiteral("Azur"), {0xFF8000, 0xFFC080});
        // Gives each of Duha's seven elements its own preview tile, matched by the group id and an
        // OrderNumber from 0 to 6.
        for (int i = 0; i < 7; ++i) {
            QImage tile(97, 25, QImage::Format_RGB32);
            const int bgr = QList<int>{0x0000FF, 0x00A5FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0x82004B, 0xEE82EE}[i];
            // The colour ints keep red in the low byte. So 0x00A5FF gives QColor(255, 165, 0), and
            // 0x0000FF gives pure red.
            tile.fill(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
            c.Execute(QStringLiteral(
                          "UPDATE TFillElementParameter SET FillPreview = ? WHERE GroupID = ? AND OrderNumber = ?"),
                      {PictureToBytes(tile), duha, i});
        }
        useDataFile(file);
        // Saved once the data file is in use and before any dialog is built, so both tests'
        // dialogs read the value when they open.
        SaveSetting(QStringLiteral("Database"), QStringLiteral("ShowPreview"), QStringLiteral("1"));
    }

    // Renders the dialog as it is now and saves it under the folder. The size check counts device
    // pixels, so a 400×300 dialog at ratio 2 must give an 800×600 image.
    void grab(QDialog& d, const QString& name) const
    {
        const QImage picture = d.grab().toImage();
        EXPECT_EQ(picture.size(), d.size() * d.devicePixelRatio());
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name)));
    }

    QString folder;
};

TEST_F(ScreenshotTest, LoadDialogWithPreview)
{
    frmLoadFill dialog;
    TestCaller caller(1);
    // The callback is registered before ShowReadData, the call that shows the dialog, so the row
    // is picked and the picture taken while the dialog is on screen.
    whileShown([&](QDialog& d) {
        auto* list = control<QListWidget>(d, "lstFillGroup");
        list->setCurrentRow(1);  // Duha
        grab(d, QStringLiteral("frmLoadFill.png"));
    });
    dialog.ShowReadData(caller);
}

TEST_F(ScreenshotTest, SaveDialogWithAPaletteListed)
{
    frmSaveFill dialog;
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        control<QListWidget>(d, "lstFillGroup")->setCurrentRow(1);
        grab(d, QStringLiteral("frmSaveFill.png"));
    });
    dialog.ShowSaveData(caller);
}

}  // namespace
