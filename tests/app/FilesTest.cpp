// Opening and saving drawings: rename-over saving, Save As, recent files, the question about
// unsaved changes.
#include "AppSession.h"

#include "common/services/FileDialog.h"
#include "common/services/Translations.h"
#include "host/formats/io/FileReplace.h"
#include "support/MetafileWriter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A two-shape drawing; rectangle "a" comes first and is the shape that recolour() changes.
const QByteArray kDrawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">\n"
                            "  <rect id=\"a\" x=\"10\" y=\"10\" width=\"50\" height=\"40\" fill=\"#0000ff\"/>\n"
                            "  <circle id=\"b\" cx=\"120\" cy=\"40\" r=\"30\" fill=\"#00ff00\"/>\n"
                            "</svg>\n";

class Files : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        start(false);
        path = dir.filePath(QStringLiteral("kresba.svg"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kDrawing);
    }
    void TearDown() override
    {
        // The save hooks are global, so they are cleared before the window goes, keeping one
        // test's hook from reaching the next.
        host::fileReplaceSeams() = {};
        AppSession::TearDown();
    }
    // Recolours the first object of the shown drawing.
    void recolour()
    {
        // The first shape gets 0x0000FF, red in BGR, which the saved SVG writes as "#ff0000"; the
        // drawing then counts as modified.
        auto doc = canvas()->document();
        host::FillData red = doc->shapes().front()->fill;
        red.foreColor = 0x0000FF;
        doc->setFill(*doc->shapes().front(), red);
    }
    // Hidden files are listed too, so a leftover temporary file from a save would show up.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QString path;
};

TEST_F(Files, OpenShowsTheDrawingAndRemembersIt)
{
    ScriptedFileDialogs dialogs;
    dialogs.answer({path});
    action("mnuOpen")->trigger();
    ASSERT_NE(canvas()->document(), nullptr);
    // The two shapes in kDrawing.
    EXPECT_EQ(canvas()->document()->count(), 2u);
    // The opened path goes first in the recent files.
    EXPECT_EQ(window->files()->recentFiles().value(0), path);
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("kresba.svg")));
}

TEST_F(Files, ADamagedFileIsReportedAndOpensNothing)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    f.close();
    // A truncated SVG opens nothing and yields one message naming the file.
    EXPECT_EQ(window->files()->open(path), nullptr);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("kresba.svg")));
    EXPECT_EQ(canvas()->document(), nullptr);
}

TEST_F(Files, ASaveInterruptedBeforeTheRenameLeavesTheOldFile)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    // The hook runs once the new file is fully written and before it replaces the old one;
    // throwing here aborts the save.
    host::fileReplaceSeams().beforeRename = [](const QString& fresh) {
        EXPECT_TRUE(QFile::exists(fresh));  // the new file is complete here
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Disk odpojen."));
    };
    action("mnuSave")->trigger();
    EXPECT_EQ(readFile(path), kDrawing);
    // The failed save removes its new file and leaves only the original.
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kresba.svg")}) << "the new file is removed";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Disk odpojen."));
    // The document stays modified, so the change is not lost.
    EXPECT_TRUE(window->files()->fileOf(canvas()->document().get())->modified());

    host::fileReplaceSeams() = {};
    // With the hook cleared, the same save goes through and leaves no extra file.
    action("mnuSave")->trigger();
    EXPECT_NE(readFile(path), kDrawing);
    EXPECT_TRUE(readFile(path).contains("#ff0000"));
    EXPECT_FALSE(window->files()->fileOf(canvas()->document().get())->modified());
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kresba.svg")});
}

TEST_F(Files, SaveAsWritesTheNewFileAndKeepsTheOld)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    ScriptedFileDialogs dialogs;
    const QString other = dir.filePath(QStringLiteral("kopie.svg"));
    dialogs.answer({other});
    action("mnuSaveAs")->trigger();
    // The original file keeps its contents, and the document now belongs to the new path.
    EXPECT_EQ(readFile(path), kDrawing);
    EXPECT_TRUE(readFile(other).contains("#ff0000"));
    EXPECT_EQ(window->files()->fileOf(canvas()->document().get())->path(), other);
    EXPECT_EQ(window->files()->recentFiles().value(0), other);
}

// The real file dialog: choosing an existing drawing asks (in Czech) before replacing it.
TEST_F(Files, SaveAsOntoAnExistingDrawingAsksFirst)
{
    // Qt's own translations give the file dialog's Czech question.
    LoadQtTranslations();
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    const QString other = dir.filePath(QStringLiteral("jina.svg"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jiná kresba");
    }
    QString question;
    onModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(other);
        // Scheduled before accept, so it runs inside the overwrite question's own modal loop.
        onModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr) << "no question before replacing";
            question = message->text();
            message->button(QMessageBox::No)->click();
        });
        // accept triggers the dialog's overwrite check; after No, the dialog stays open and is
        // then rejected, which cancels Save As.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);  // answered No: the dialog stays open
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    action("mnuSaveAs")->trigger();
    EXPECT_TRUE(question.contains(QStringLiteral("jina.svg"))) << qPrintable(question);
    EXPECT_TRUE(question.contains(QStringLiteral("již existuje"))) << qPrintable(question);
    // The other file is untouched, and the document keeps its original path.
    EXPECT_EQ(readFile(other), QByteArray("jiná kresba"));
    EXPECT_EQ(window->files()->fileOf(canvas()->document().get())->path(), path);
}

TEST_F(Files, UnsavedChangesAreAskedAboutOnClose)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    boxes.answer({vb::Cancel});
    // Cancel stops the close and leaves the window shown.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Chcete uložit změny v kresbě kresba.svg?"));
    EXPECT_EQ(boxes.last().buttons(), vb::YesNoCancel);

    boxes.answer({vb::Yes});
    // Yes saves before closing; no add-in is connected once the window has closed.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(readFile(path).contains("#ff0000"));
    EXPECT_TRUE(window->addIns()->connected().isEmpty());
}

TEST_F(Files, ClosingWithoutSavingDropsTheDocument)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    boxes.answer({vb::No});
    // Answering No drops the document without writing the file.
    action("mnuClose")->trigger();
    EXPECT_EQ(canvas()->document(), nullptr);
    EXPECT_EQ(readFile(path), kDrawing);
    EXPECT_TRUE(app->documents().empty());
}

}  // namespace

namespace {

// A metafile opens as a drawing; saving it writes SVG under a name the user confirms (the
// metafile's name with .svg proposed), and later saves go to that SVG.
TEST_F(Files, AMetafileIsSavedAsSvg)
{
    const QString wmf = dir.filePath(QStringLiteral("obrazek.wmf"));
    {
        // WmfWriter builds a small metafile with one green rectangle drawn by a solid brush.
        metafiletest::WmfWriter w(QRect(0, 0, 1000, 500), 1000);
        w.brush(0 /* solid */, 0x00FF00);
        w.select(0).rectangle(100, 100, 500, 300);
        QFile f(wmf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(w.bytes());
    }
    ASSERT_NE(window->files()->open(wmf), nullptr);
    ASSERT_NE(canvas()->document(), nullptr);
    recolour();

    const QString svg = dir.filePath(QStringLiteral("obrazek.svg"));
    ScriptedFileDialogs dialogs;
    dialogs.answer({svg});
    // The first save asks for a name; the proposed name is the metafile's name with .svg.
    action("mnuSave")->trigger();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].FileName, svg);
    EXPECT_EQ(dialogs.requests()[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_TRUE(readFile(svg).contains("<svg"));
    // The document is no longer modified after being written as SVG.
    EXPECT_FALSE(window->files()->fileOf(canvas()->document().get())->modified());

    // The metafile itself is never overwritten; the next save goes to the SVG without asking.
    const QByteArray metafile = readFile(wmf);
    recolour();
    action("mnuSave")->trigger();
    // No further file dialog appears, and the metafile's bytes are unchanged.
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(readFile(wmf), metafile);
    EXPECT_EQ(boxes.count(), 0);
}

}  // namespace
