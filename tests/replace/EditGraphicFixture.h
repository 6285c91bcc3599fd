/*
 * Gives each replacement-dialog test the shared dialog, opened on a fresh host model and shown for
 * changing colours, with every status text it emits appended to status. TearDown closes whatever
 * dialog is still shared, checks that none is left and that no top-level window stays visible. The
 * helpers find the dialog's children by object name, add named shapes as rows, and read back a
 * row's shapes.
 */
#pragma once
// The replacement dialog opened on the host model, with scripted message boxes and the
// status panel's texts recorded.
#include "common/services/System.h"
#include "common/word/Word.h"
#include "controls/NoFocusButton.h"
#include "fill/CFill.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "replace/ColorElement.h"
#include "replace/frmEditGraphic.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>

inline int Twips(double twips)
{
    return TwipsToPixels(twips);
}

class EditGraphic : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg = &frmEditGraphic::Open();
        // Connected before ShowChangeColors, so texts emitted while the dialog first loads are
        // recorded too.
        QObject::connect(dlg, &frmEditGraphic::LoadStatusChanged, [this](const QString& text) { status.append(text); });
        dlg->ShowChangeColors(app);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (frmEditGraphic* open = frmEditGraphic::Shared())
            open->close();
        // Runs the deletions queued while closing, so the check below sees the shared dialog gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmEditGraphic::Shared(), nullptr);
        // No window left behind.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }

    // A missing child is reported as a test failure naming it, and nullptr is returned.
    template <class T = QWidget> T* w(const QString& name) const
    {
        T* found = dlg->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QPushButton* button(const char* name) const { return w<QPushButton>(QLatin1String(name)); }
    // "&Přidat" on the named shapes.
    void add(const QStringList& names)
    {
        build.select(names);
        button("cmdAdd")->click();
    }
    // Names of the shapes grouped in row k, in the row's own order; rows are numbered from 1.
    QStringList members(int k) const
    {
        QStringList names;
        for (const auto& shape : dlg->Element(k)->ElementsGroup())
            names.append(shape->Name());
        return names;
    }
    std::shared_ptr<word::FillFormat> fillOf(const QString& name) { return build.shape(name)->Fill(); }

    ScriptedMessageBoxes boxes;
    // Declared before build, which takes it, because members are initialised in declaration order.
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts());
    host::DocumentBuilder build{app};
    frmEditGraphic* dlg = nullptr;
    QStringList status;
};
