#pragma once
// A host session with the real Tintomatique module loaded through the host's add-in
// mechanism: registrations and the normal template in a temporary folder, the toolbar
// position settings cleared, message boxes scripted.
#include "addin/ToolbarPosition.h"
#include "common/services/Settings.h"
#include "host/addins/AddIns.h"
#include "host/addins/RegisterAddIn.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/HostApplication.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SessionFolder.h"

#include <gtest/gtest.h>

inline const QString kProgId = QStringLiteral("Tintomatique.ConnectW2000");
inline const QString kBarName = QStringLiteral("Tintomatique");
inline const QStringList kTags = {QStringLiteral("SellFill"), QStringLiteral("SellLine"),
                                  QStringLiteral("ChangeFillMagic")};
inline const QStringList kPositionKeys = {kPositionKey, kLeftKey, kTopKey, kRowIndexKey};

class AddInSession : public SessionFolder {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SessionFolder::SetUp());
        for (const QString& key : kPositionKeys)
            DeleteSetting(kToolBarPositionSection, key);
        host::registerAddIn(QStringLiteral(TINTO_MODULE_PATH), registry());
    }

    void TearDown() override { stop(); }

    host::HostOptions options(const QString& version = QStringLiteral("9.0"),
                              const QString& name = QStringLiteral("Microsoft Word")) const
    {
        host::HostOptions o;
        o.Name = name;
        o.Version = version;
        o.NormalTemplatePath = dir.filePath(QStringLiteral("Normal.json"));
        return o;
    }

    // Starts the host (its normal template restored when saved before) without add-ins yet.
    void startHost(const host::HostOptions& o)
    {
        app = host::HostApplication::create(host::WithDrawingParts(o));
        addIns = std::make_unique<host::AddIns>(app, registry());
    }
    // Starts the host and loads its start-up add-ins.
    void start(const host::HostOptions& o)
    {
        startHost(o);
        addIns->startUp();
    }
    void start() { start(options()); }
    // The host exits: its add-ins are disconnected and unloaded.
    void stop()
    {
        addIns.reset();
        app.reset();
    }

    // The bars named exactly so, in the host's order.
    std::vector<std::shared_ptr<word::CommandBar>> barsNamed(const QString& name) const
    {
        std::vector<std::shared_ptr<word::CommandBar>> found;
        auto bars = app->CommandBars();
        for (long i = 1; i <= bars->Count(); ++i)
            if (bars->Item(i)->Name() == name)
                found.push_back(bars->Item(i));
        return found;
    }
    std::shared_ptr<word::CommandBar> bar() const
    {
        auto found = barsNamed(kBarName);
        return found.size() == 1 ? found.front() : nullptr;
    }
    static std::shared_ptr<word::CommandBarControl> control(word::CommandBar& bar, long index)
    {
        return bar.Controls()->Item(index);
    }
    static QStringList tagsOf(word::CommandBar& bar)
    {
        QStringList tags;
        for (long i = 1; i <= bar.Controls()->Count(); ++i)
            tags.append(bar.Controls()->Item(i)->Tag());
        return tags;
    }
    static QStringList rememberedPosition()
    {
        QStringList values;
        for (const QString& key : kPositionKeys)
            values.append(GetSetting(kToolBarPositionSection, key, QStringLiteral("<none>")));
        return values;
    }
    static void remember(const QStringList& values)
    {
        for (int i = 0; i < kPositionKeys.size(); ++i)
            if (!values[i].isNull())
                SaveSetting(kToolBarPositionSection, kPositionKeys[i], values[i]);
    }

    ScriptedMessageBoxes boxes;
    std::shared_ptr<host::HostApplication> app;
    std::unique_ptr<host::AddIns> addIns;
};
