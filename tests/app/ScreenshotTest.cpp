// Pictures of the program for people to look at: the main window with the sample drawing,
// each chooser, the add-in manager, the replacement dialog and the save question over it.
// Written only when TINTO_SCREENSHOTS names a folder. On a real display under a window manager
// (QT_QPA_PLATFORM=xcb, scripts/screenshots.sh) they are what the screen shows, frames and
// all; offscreen, the windows are drawn one over another.
#include "AppSession.h"

#include "common/services/MessageBox.h"
#include "common/services/Translations.h"

#include "host/app/FillEffectsDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>

namespace {

class Screenshots : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        folder = qEnvironmentVariable("TINTO_SCREENSHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "TINTO_SCREENSHOTS is not set";
        QDir().mkpath(folder);
        LoadQtTranslations();  // the standard buttons in Czech
        start();
        window->resize(1200, 820);
        ASSERT_NE(window->files()->open(QStringLiteral(TINTO_SOURCE_DIR "/examples/village.svg")), nullptr);
        settleWindow();
        canvas()->zoomToFit();
        // A few objects selected, as a user would have them.
        auto doc = canvas()->document();
        doc->select({doc->find(QStringLiteral("tree3")), doc->find(QStringLiteral("house2"))});
        settleWindow();
    }
    void save(const QImage& image, const char* name) const
    {
        ASSERT_TRUE(image.save(QDir(folder).filePath(QString::fromLatin1(name))));
    }
    static bool onScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    // What the screen shows in area, once the window manager has placed and drawn the windows.
    QImage screen(const QRect& area) const
    {
        QTest::qWait(500);
        return window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }
    // A window alone.
    QImage alone(QWidget* w) const { return onScreen() ? screen(w->frameGeometry()) : w->grab().toImage(); }
    // The main window with a dialog over it, as the screen shows them.
    QImage over(QWidget* dialog) const
    {
        if (onScreen())
            return screen(window->frameGeometry() | dialog->frameGeometry());
        QImage shot = window->grab().toImage();
        QPainter p(&shot);
        const QImage d = dialog->grab().toImage();
        const QPoint at((shot.width() - d.width()) / 2, (shot.height() - d.height()) / 2);
        p.fillRect(QRect(at + QPoint(6, 6), d.size()), QColor(0, 0, 0, 60));
        p.drawImage(at, d);
        return shot;
    }
    QString folder;
};

TEST_F(Screenshots, MainWindowChoosersAndAddInManager)
{
    save(alone(window.get()), "main-window.png");
    onModal([this](QWidget* d) {
        save(over(d), "fill-color.png");
        d->close();
    });
    action("mnuFillColor")->trigger();
    for (int page = 0; page < 3; ++page) {
        onModal([this, page](QWidget* d) {
            auto* dialog = qobject_cast<desktop::FillEffectsDialog*>(d);
            d->findChild<QTabWidget*>(QStringLiteral("tabPages"))->setCurrentIndex(page);
            if (page == 0)
                dialog->findChild<QAbstractButton*>(QStringLiteral("optTwoColors"))->click();
            if (page == 2)
                dialog->choosePattern(12);
            static const char* names[] = {"fill-effects-gradient.png", "fill-effects-texture.png",
                                          "fill-effects-pattern.png"};
            save(alone(d), names[page]);
            d->close();
        });
        action("mnuFillEffects")->trigger();
    }
    onModal([this](QWidget* d) {
        save(alone(d), "format-object.png");
        d->close();
    });
    action("mnuFormatObject")->trigger();
    onModal([this](QWidget* d) {
        save(over(d), "add-in-manager.png");
        d->close();
    });
    action("mnuAddIns")->trigger();
}

// The replacement dialog over the drawing: every object selected, "Přidat", two rows marked
// and given new fills.
TEST_F(Screenshots, ReplacementDialogOverTheDrawing)
{
    auto doc = canvas()->document();
    std::vector<host::ShapeNode*> all;
    for (const auto& shape : doc->shapes())
        all.push_back(shape.get());
    doc->select(all);
    settleWindow();

    auto bars = app->CommandBars();
    std::shared_ptr<word::CommandBarControl> change;
    for (long i = 1; i <= bars->Count(); ++i)
        if (bars->Item(i)->Name() == QStringLiteral("Tintomatique"))
            change = bars->Item(i)->FindControlByTag(QStringLiteral("ChangeFillMagic"));
    ASSERT_TRUE(change);
    app->click(*change);
    QWidget* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmEditGraphic") && w->isVisible())
            dialog = w;
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QAbstractButton*>(QStringLiteral("cmdAdd"))->click();
    settleWindow();
    const auto rows = dialog->findChildren<QAbstractButton*>(QStringLiteral("chkSelect"));
    ASSERT_GE(rows.size(), 4);
    rows[1]->click();
    rows[3]->click();
    settleWindow();

    dialog->move(window->geometry().right() - dialog->frameGeometry().width() - 40, window->geometry().top() + 90);
    QImage shot;
    if (onScreen()) {
        shot = screen(window->frameGeometry());
    } else {
        shot = window->grab().toImage();
        QPainter p(&shot);
        const QImage d = dialog->grab().toImage();
        const QPoint at(shot.width() - d.width() - 40, 90);
        p.fillRect(QRect(at + QPoint(6, 6), d.size()), QColor(0, 0, 0, 60));
        p.drawImage(at, d);
    }
    save(shot, "replacement-dialog.png");

    // The question about unsaved changes, asked while the dialog is open: above it, in Czech.
    auto doc2 = canvas()->document();
    host::FillData red = doc2->shapes().front()->fill;
    red.foreColor = 0x0000FF;
    doc2->setFill(*doc2->shapes().front(), red);
    MessageBoxService* scripted = setMessageBoxService(nullptr);
    onModal([this](QWidget* box) {
        save(over(box), "save-question.png");
        box->close();
    });
    action("mnuClose")->trigger();
    setMessageBoxService(scripted);
    dialog->close();
}

}  // namespace
