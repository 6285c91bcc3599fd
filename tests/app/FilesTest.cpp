// Opening and saving drawings: rename-over saving, Save As, recent files, the question about
// unsaved changes.
#include "AppSession.h"

#include "common/services/FileDialog.h"

#include <QDir>
#include <QFile>

namespace {

const QByteArray kDrawing =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">\n"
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
        desktop::DrawingFile::beforeRename() = nullptr;
        AppSession::TearDown();
    }
    static QByteArray read(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Recolours the first object of the shown drawing.
    void recolour()
    {
        auto doc = canvas()->document();
        host::FillData red = doc->shapes().front()->fill;
        red.foreColor = 0x0000FF;
        doc->setFill(*doc->shapes().front(), red);
    }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QString path;
};

TEST_F(Files, OpenShowsTheDrawingAndRemembersIt)
{
    ScriptedFileDialogs dialogs;
    dialogs.answer({path});
    action("mnuOpen")->trigger();
    ASSERT_NE(canvas()->document(), nullptr);
    EXPECT_EQ(canvas()->document()->count(), 2u);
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
    EXPECT_EQ(window->files()->open(path), nullptr);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("kresba.svg")));
    EXPECT_EQ(canvas()->document(), nullptr);
}

TEST_F(Files, ASaveInterruptedBeforeTheRenameLeavesTheOldFile)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    desktop::DrawingFile::beforeRename() = [](const QString& fresh) {
        EXPECT_TRUE(QFile::exists(fresh));  // the new file is complete here
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Disk odpojen."));
    };
    action("mnuSave")->trigger();
    EXPECT_EQ(read(path), kDrawing);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kresba.svg")}) << "the new file is removed";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Disk odpojen."));
    EXPECT_TRUE(window->files()->fileOf(canvas()->document().get())->modified());

    desktop::DrawingFile::beforeRename() = nullptr;
    action("mnuSave")->trigger();
    EXPECT_NE(read(path), kDrawing);
    EXPECT_TRUE(read(path).contains("#ff0000"));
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
    EXPECT_EQ(read(path), kDrawing);
    EXPECT_TRUE(read(other).contains("#ff0000"));
    EXPECT_EQ(window->files()->fileOf(canvas()->document().get())->path(), other);
    EXPECT_EQ(window->files()->recentFiles().value(0), other);
}

TEST_F(Files, UnsavedChangesAreAskedAboutOnClose)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    boxes.answer({vb::Cancel});
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Chcete uložit změny v kresbě kresba.svg?"));
    EXPECT_EQ(boxes.last().buttons(), vb::YesNoCancel);

    boxes.answer({vb::Yes});
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(read(path).contains("#ff0000"));
    EXPECT_TRUE(window->addIns()->connected().isEmpty());
}

TEST_F(Files, ClosingWithoutSavingDropsTheDocument)
{
    ASSERT_NE(window->files()->open(path), nullptr);
    recolour();
    boxes.answer({vb::No});
    action("mnuClose")->trigger();
    EXPECT_EQ(canvas()->document(), nullptr);
    EXPECT_EQ(read(path), kDrawing);
    EXPECT_TRUE(app->documents().empty());
}

}  // namespace
