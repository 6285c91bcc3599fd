/*
 * Every class here keeps only a shared handle to the HostApplication and forwards each member to
 * one application call. The dialog id is the only state added.
 */
#pragma once
// The small application services of the object model: NormalTemplate, System, Dialogs and
// UndoRecord, each a thin view onto HostApplication.
#include "host/objectmodel/HostApplication.h"

namespace host {

class HostTemplate : public word::Template {
public:
    explicit HostTemplate(std::shared_ptr<HostApplication> app) : m_app(std::move(app)) { }
    // This class makes no fault check of its own before forwarding.
    void Save() override { m_app->saveNormalTemplate(); }

private:
    std::shared_ptr<HostApplication> m_app;
};

class HostSystem : public word::System {
public:
    explicit HostSystem(std::shared_ptr<HostApplication> app) : m_app(std::move(app)) { }
    int Cursor() override { return m_app->cursor(); }
    void setCursor(int cursor) override { m_app->setCursorValue(cursor); }

private:
    std::shared_ptr<HostApplication> m_app;
};

// A built-in dialog: its chooser acts on the selection; -1 when confirmed, 0 otherwise.
class HostDialog : public word::Dialog {
public:
    HostDialog(std::shared_ptr<HostApplication> app, int id) : m_app(std::move(app)), m_id(id) { }
    // runChooser's bool is turned into the dialog convention: true gives -1, false gives 0.
    int Show() override { return m_app->runChooser(m_id) ? -1 : 0; }

private:
    std::shared_ptr<HostApplication> m_app;
    int m_id;
};

class HostDialogs : public word::Dialogs {
public:
    explicit HostDialogs(std::shared_ptr<HostApplication> app) : m_app(std::move(app)) { }
    // A new HostDialog is made on every call, with the id passed on unchecked.
    std::shared_ptr<word::Dialog> Item(int id) override { return std::make_shared<HostDialog>(m_app, id); }

private:
    std::shared_ptr<HostApplication> m_app;
};

class HostUndoRecord : public word::UndoRecord {
public:
    explicit HostUndoRecord(std::shared_ptr<HostApplication> app) : m_app(std::move(app)) { }
    // Start and end are forwarded separately, so callers must pair them themselves.
    void StartCustomRecord(const QString& name) override { m_app->beginCustomRecord(name); }
    void EndCustomRecord() override { m_app->endCustomRecord(); }

private:
    std::shared_ptr<HostApplication> m_app;
};

}  // namespace host
