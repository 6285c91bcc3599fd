#pragma once
// The desktop program's main window on a real host model, offscreen: add-in registrations,
// the normal template and the drawings in a temporary folder, message boxes scripted.
#include "host/addins/AddIns.h"
#include "host/addins/RegisterAddIn.h"
#include "host/app/Canvas.h"
#include "host/app/CommandBarToolBars.h"
#include "host/app/DocumentFiles.h"
#include "host/app/MainWindow.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "host/objectmodel/HostApplication.h"
#include "support/QtPrint.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SessionFolder.h"
#include "support/Settle.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

class AppSession : public SessionFolder {
protected:
    void TearDown() override
    {
        window.reset();
        app.reset();
    }

    // The program as it starts: the window shown, then (when registered) the add-ins loaded.
    void start(bool withAddIn = true)
    {
        if (withAddIn)
            host::registerAddIn(QStringLiteral(TINTO_MODULE_PATH), registry());
        host::HostOptions o;
        o.NormalTemplatePath = dir.filePath(QStringLiteral("Normal.json"));
        app = host::HostApplication::create(host::WithDrawingParts(o));
        window = std::make_unique<desktop::MainWindow>(app, registry());
        window->resize(1000, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->startUp();
        canvas()->setUnlimitedRendering(true);
    }

    desktop::Canvas* canvas() const { return window->canvas(); }
    QAction* action(const char* name) const { return window->action(QString::fromLatin1(name)); }
    // Lets the posted events run and brings the window up to date with the model.
    void settleWindow() const
    {
        settle();
        window->syncWithModel();
    }
    // Shows a document on the canvas at a known zoom (1 pixel a point, paper at 0, 0).
    void show(const std::shared_ptr<host::DocumentModel>& document)
    {
        app->activate(document);
        window->syncWithModel();
        canvas()->setScale(1.0, QPointF(0, 0));
        canvas()->panBy(canvas()->offset());
        settleWindow();
    }
    QPoint at(QPointF documentPoint) const { return canvas()->toWidget(documentPoint).toPoint(); }

    // Runs f on the modal dialog that the next call opens (KDE style), then leaves it to f to close it.
    static void onModal(std::function<void(QWidget*)> f)
    {
        QTimer::singleShot(0, [f] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr) << "no modal dialog opened";
            f(w);
        });
    }

    ScriptedMessageBoxes boxes;
    std::shared_ptr<host::HostApplication> app;
    std::unique_ptr<desktop::MainWindow> window;
};
