// The replacement dialog hands its marked rows to the palette dialogs: a palette loaded onto
// them recolours the drawing, and the marked rows' new fills are saved as a palette.
#include "EditGraphicFixture.h"

#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/services/Settings.h"
#include "palette/mMakeDatabase.h"

#include <functional>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class PaletteHandOff : public EditGraphic {
protected:
    void SetUp() override
    {
        EditGraphic::SetUp();
        ASSERT_TRUE(MakeDatabase(file));
        SaveSetting(QStringLiteral("Database"), QStringLiteral("FileName"), file);
        build.rect("A").solid(0x0000FF);
        build.rect("B").solid(0x00FF00);
        build.rect("C").solid(0xFF0000);
        add({"A", "B", "C"});
        boxes.clear();
        for (int k : {1, 3})
            dlg->Element(k)->findChild<QCheckBox*>(QStringLiteral("chkSelect"))->click();
    }

    // Works the modal palette dialog once it is open, then closes it if still open.
    static void whileShown(std::function<void(QDialog&)> body)
    {
        QTimer::singleShot(0, [body] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            body(*dialog);
            if (dialog->isVisible())
                dialog->close();
        });
    }
    template <class W> static W* control(QDialog& d, const char* name)
    {
        W* found = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("fill.mdb"));
};

TEST_F(PaletteHandOff, SavedPaletteOfMarkedRowsLoadsBackAndRecolours)
{
    // Save the marked rows (red and blue) as "Dvojice".
    whileShown([](QDialog& d) {
        d.activateWindow();
        QApplication::processEvents();
        // The database is empty: the dialog offers a new palette at once (answered Yes).
        auto* name = control<QLineEdit>(d, "txtFillGroupName");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Dvojice"));
        control<QWidget>(d, "txtFillGroupDescription")->setFocus();  // the box writes on focus loss
        EXPECT_TRUE(control<QPushButton>(d, "cmdApply")->isEnabled());
        control<QPushButton>(d, "cmdApply")->click();
        control<QPushButton>(d, "cmdOK")->click();
    });
    button("cmdToDatabase")->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Databáze nemá žádné záznamy. Chcete založit nový?"));
    {
        db::Connection c;
        c.Open(file);
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT ForeColorRGB FROM TFillElementParameter ORDER BY OrderNumber"), c,
                db::LockType::ReadOnly);
        ASSERT_EQ(rs.RecordCount(), 2);
        EXPECT_EQ(rs["ForeColorRGB"].toLong(), 0x0000FF);
        rs.MoveNext();
        EXPECT_EQ(rs["ForeColorRGB"].toLong(), 0xFF0000);
    }

    // Mark the second row instead and give it the palette's first fill.
    for (int k : {1, 2, 3})
        dlg->Element(k)->findChild<QCheckBox*>(QStringLiteral("chkSelect"))->click();
    ASSERT_EQ(dlg->SelectCount(), 1);
    whileShown([](QDialog& d) {
        control<QListWidget>(d, "lstFillGroup")->setCurrentRow(0);
        control<QPushButton>(d, "cmdApply")->click();
        control<QPushButton>(d, "cmdOK")->click();
    });
    button("cmdFromDatabase")->click();
    EXPECT_TRUE(dlg->FillObject(2).Change());
    EXPECT_EQ(dlg->FillObject(2).NewSet().ForeColorRGB, 0x0000FF);
    EXPECT_TRUE(button("cmdRecolour")->isDefault());
    EXPECT_TRUE(dlg->onTop());

    button("cmdRecolour")->click();
    EXPECT_EQ(fillOf("B")->ForeColor()->RGB(), 0x0000FF);
    EXPECT_EQ(fillOf("A")->ForeColor()->RGB(), 0x0000FF);
    EXPECT_EQ(fillOf("C")->ForeColor()->RGB(), 0xFF0000);
}

}  // namespace
