// Undo and redo from the Edit menu: a recolouring run made inside one undo record is one step.
#include "AppSession.h"

#include "common/word/Word.h"

namespace {

class Undo : public AppSession { };

TEST_F(Undo, ARecolouringRunIsOneStep)
{
    start(false);
    host::DocumentBuilder b(app);
    b.rects(2000, QStringLiteral("S"), 4);
    auto doc = b.model();
    show(doc);
    const size_t steps = doc->undoStack().count();

    // What the replacement dialog does around its run.
    auto record = app->UndoRecord();
    record->StartCustomRecord(QStringLiteral("Přebarvit"));
    auto shapes = app->ActiveDocument()->Shapes();
    for (long i = 1; i <= shapes->Count(); ++i)
        shapes->Item(i)->Fill()->ForeColor()->setRGB(0x00A0FF);
    record->EndCustomRecord();
    window->syncWithModel();
    EXPECT_EQ(doc->undoStack().count(), steps + 1);
    EXPECT_TRUE(action("mnuUndo")->isEnabled());

    action("mnuUndo")->trigger();
    int restored = 0;
    for (const auto& shape : doc->shapes())
        restored += shape->fill.foreColor != 0x00A0FF;
    EXPECT_EQ(restored, 2000);
    EXPECT_TRUE(action("mnuRedo")->isEnabled());

    action("mnuRedo")->trigger();
    for (const auto& shape : doc->shapes())
        ASSERT_EQ(shape->fill.foreColor, 0x00A0FF);
    EXPECT_FALSE(action("mnuRedo")->isEnabled());
}

}  // namespace
