// Dialogs opened while the add-in's topmost replacement dialog is shown: each opens above it
// (topmost too) and is the one that takes the input.
#include "AppSession.h"

#include "common/services/FileDialog.h"
#include "common/services/MessageBox.h"
#include "common/services/System.h"

#include <QDialog>
#include <QFile>

namespace {

// A one-rectangle SVG that SetUp writes to disk, so there is a drawing whose only shape can be
// selected before the replacement dialog opens.
const QByteArray kDrawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">\n"
                            "  <rect id=\"a\" x=\"10\" y=\"10\" width=\"50\" height=\"40\" fill=\"#0000ff\"/>\n"
                            "</svg>\n";

// Each test starts with the replacement dialog already shown over that drawing with its shape
// selected; TearDown closes it if it still exists.
class TopmostDialogs : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        start();
        const QString path = dir.filePath(QStringLiteral("kresba.svg"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kDrawing);
        f.close();
        // The file goes through the window's file service, as a user's open would, so the canvas
        // holds it as its document.
        ASSERT_NE(window->files()->open(path), nullptr);
        auto doc = canvas()->document();
        doc->select({doc->shapes().front().get()});
        settleWindow();
        // The dialog is opened only once a shape is selected; SetUp fails when no visible
        // frmEditGraphic appears.
        replacement = openReplacementDialog();
        ASSERT_NE(replacement, nullptr);
    }
    void TearDown() override
    {
        if (replacement)
            replacement->close();
        // Flushing deferred deletes lets a closed dialog be destroyed before AppSession tears
        // down; replacement is a QPointer, so it reads null once the widget is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppSession::TearDown();
    }
    // "Změnit výplně" on the add-in's bar.
    QWidget* openReplacementDialog()
    {
        // Clicks the control tagged ChangeFillMagic on the bar with that name, then looks among
        // top-level widgets for a visible frmEditGraphic; returns null if none is shown.
        auto bars = app->CommandBars();
        for (long i = 1; i <= bars->Count(); ++i)
            if (bars->Item(i)->Name() == QStringLiteral("Tintomatique"))
                app->click(*bars->Item(i)->FindControlByTag(QStringLiteral("ChangeFillMagic")));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmEditGraphic") && w->isVisible())
                return w;
        return nullptr;
    }
    // Runs open, which shows a modal dialog (the one that takes the input), and reports how
    // that dialog stood.
    struct Seen {
        bool opened = false, onTop = false;
    };
    Seen whenOpened(const std::function<void()>& open)
    {
        Seen seen;
        // The zero-delay timer fires inside the event loop of the modal dialog that open() shows,
        // so activeModalWidget is that dialog; if nothing modal is up, both flags stay false. Both
        // the widget's flags and its native window's flags must carry the stays-on-top hint, and
        // closing the modal lets open() return.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen.opened = true;
            seen.onTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && modal->windowHandle()
                && modal->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            modal->close();
        });
        open();
        return seen;
    }

    QPointer<QWidget> replacement;
};

TEST_F(TopmostDialogs, EveryDialogOpensAboveTheReplacementDialog)
{
    ASSERT_TRUE(replacement->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(TopmostWindowShown());
    // The scripted service in place until now is kept and put back after the loop.
    MessageBoxService* scripted = setMessageBoxService(nullptr);  // real boxes from here on
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"Nástroje › Doplňky", [&] { action("mnuAddIns")->trigger(); }},
        {"Formát › Barva výplně", [&] { action("mnuFillColor")->trigger(); }},
        {"Formát › Objekt", [&] { action("mnuFormatObject")->trigger(); }},
        {"a message box", [&] { MsgBox(QStringLiteral("Zpráva")); }},
        {"a file dialog",
         [&] {
             FileDialogRequest request;
             request.DialogTitle = QStringLiteral("Otevřít");
             request.CancelError = false;
             ShowFileDialog(request, window.get());
         }},
        {"the save question",
         [&] {
             auto doc = canvas()->document();
             // Changing the fill marks the document modified, so closing it asks whether to save,
             // and that question is the modal dialog caught.
             host::FillData red = doc->shapes().front()->fill;
             red.foreColor = 0x0000FF;
             doc->setFill(*doc->shapes().front(), red);
             window->files()->close(doc.get());
         }},
    };
    // The case name is streamed into each failure to tell which dialog did not open or was not on
    // top.
    for (const auto& [name, open] : cases) {
        const Seen seen = whenOpened(open);
        EXPECT_TRUE(seen.opened) << name;
        EXPECT_TRUE(seen.onTop) << name;
    }
    setMessageBoxService(scripted);
}

TEST_F(TopmostDialogs, DialogsStayOrdinaryWhenNoWindowIsTopmost)
{
    // With the replacement dialog closed and deleted, no topmost window remains, and a dialog
    // opened then must carry no stays-on-top hint.
    replacement->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(TopmostWindowShown());
    const Seen seen = whenOpened([&] { action("mnuAddIns")->trigger(); });
    EXPECT_TRUE(seen.opened);
    EXPECT_FALSE(seen.onTop);
}

}  // namespace
