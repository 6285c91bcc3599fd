// Pictures of the dialog, empty and with twenty rows, for a person to look at. Written only
// when TINTO_SCREENSHOTS names a folder.
#include "EditGraphicFixture.h"

#include <QDir>

namespace {

TEST_F(EditGraphic, Screenshots)
{
    const QString folder = qEnvironmentVariable("TINTO_SCREENSHOTS");
    // Without a folder the test is skipped rather than writing pictures.
    if (folder.isEmpty())
        GTEST_SKIP() << "TINTO_SCREENSHOTS is not set";
    // Creates the folder and any parents it lacks.
    QDir().mkpath(folder);
    EXPECT_TRUE(dlg->grab().save(folder + QStringLiteral("/frmEditGraphic-empty.png")));

    QStringList names;
    const int32_t colours[] = {0x3040C0, 0x40A040, 0xC04030, 0x30C0C0, 0xA040A0};
    for (int i = 0; i < 20; ++i) {
        names.append(QStringLiteral("S%1").arg(i + 1));
        host::ShapeBuilder s = build.rect(names.back());
        // i % 4 chooses the kind of fill; the colour also shifts by i * 0x000800, so no two solid
        // rows look alike.
        switch (i % 4) {
        case 0: s.solid(colours[i % 5] + i * 0x000800); break;
        case 1: s.twoColorGradient(word::fill::Horizontal, 1, colours[i % 5], 0xFFFFFF - i); break;
        case 2: s.patterned(1 + i, colours[i % 5], 0xFFFFFF); break;
        default:
            // Of the fourth-kind shapes only S4, where i is 3, has no fill; the others get preset
            // textures.
            if (i == 3)
                s.solid(colours[0]).noFill();
            else
                s.presetTexture(1 + i);
            break;
        }
    }
    add(names);
    ASSERT_EQ(dlg->ElementCount(), 20);
    // Marks rows 2 and 3 and focuses row 2, so the picture shows marks and focus.
    dlg->Element(2)->setSelectValue(1);
    dlg->Element(3)->setSelectValue(1);
    dlg->Element(2)->setFocus();
    EXPECT_TRUE(dlg->grab().save(folder + QStringLiteral("/frmEditGraphic-20rows.png")));
}

}  // namespace
