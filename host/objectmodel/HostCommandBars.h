/*
 * Declares the views the object model hands out for command bars: a collection of bars over the
 * whole CommandBarSet, one bar, one bar's controls, and one control. Each holds the application
 * and a shared pointer to the bar or control data, so views made at different times see the same
 * state, and every accessor goes through live() first. HostApplication builds the bar and control
 * views through commandBar() and control().
 */
#pragma once
// CommandBars, CommandBar, CommandBarControls and CommandBarControl: views onto the host's
// CommandBarSet. A deleted bar or control answers with Error(ErrNo::ObjectDisconnected).
#include "host/objectmodel/HostApplication.h"

namespace host {

// Reads the set through the application on every call, so bars added or deleted elsewhere show at
// once.
class HostCommandBars : public word::CommandBars {
public:
    explicit HostCommandBars(std::shared_ptr<HostApplication> app) : m_app(std::move(app)) { }
    long Count() override;
    std::shared_ptr<word::CommandBar> Item(long index) override;
    // A new user bar, floating and hidden; names may repeat.
    std::shared_ptr<word::CommandBar> Add(const QString& name) override;
    std::shared_ptr<word::CommandBarControl> FindControl(int id) override;

private:
    std::shared_ptr<HostApplication> m_app;
};

// Every getter and setter checks deletion first; the Left, Top and RowIndex setters store any
// value, unlike setPosition, which checks its range.
class HostCommandBar : public word::CommandBar {
public:
    HostCommandBar(std::shared_ptr<HostApplication> app, std::shared_ptr<CommandBarData> bar)
        : m_app(std::move(app))
        , m_bar(std::move(bar))
    {
    }
    QString Name() override { return live().name; }
    bool BuiltIn() override { return live().builtIn; }
    bool Visible() override { return live().visible; }
    void setVisible(bool visible) override { live().visible = visible; }
    int Position() override { return live().position; }
    void setPosition(int position) override;
    int Left() override { return live().left; }
    void setLeft(int left) override { live().left = left; }
    int Top() override { return live().top; }
    void setTop(int top) override { live().top = top; }
    int RowIndex() override { return live().rowIndex; }
    void setRowIndex(int row) override { live().rowIndex = row; }
    std::shared_ptr<word::CommandBarControls> Controls() override;
    std::shared_ptr<word::CommandBarControl> FindControlByTag(const QString& tag) override;
    void Delete() override;

private:
    CommandBarData& live();
    std::shared_ptr<HostApplication> m_app;
    std::shared_ptr<CommandBarData> m_bar;
};

// Bound to one bar's data: Count and Item fail once that bar is deleted, and Add makes only Button
// controls.
class HostCommandBarControls : public word::CommandBarControls {
public:
    HostCommandBarControls(std::shared_ptr<HostApplication> app, std::shared_ptr<CommandBarData> bar)
        : m_app(std::move(app))
        , m_bar(std::move(bar))
    {
    }
    long Count() override;
    std::shared_ptr<word::CommandBarControl> Item(long index) override;
    std::shared_ptr<word::CommandBarControl> Add(int type = word::control::Button) override;

private:
    CommandBarData& live();
    std::shared_ptr<HostApplication> m_app;
    std::shared_ptr<CommandBarData> m_bar;
};

// A view of one ControlData; the same data may be shown by many views at once, and all of them
// fail after Delete.
class HostCommandBarControl : public word::CommandBarControl {
public:
    HostCommandBarControl(std::shared_ptr<HostApplication> app, std::shared_ptr<ControlData> control)
        : m_app(std::move(app))
        , m_control(std::move(control))
    {
    }
    // The data behind the view, which HostApplication::click uses to reach a control from an
    // object-model reference.
    const std::shared_ptr<ControlData>& data() const { return m_control; }
    int Id() override { return live().id; }
    QString Tag() override { return live().tag; }
    // The text setters store their text through ownText; the getters return what was stored.
    void setTag(const QString& tag) override { live().tag = ownText(tag); }
    QString Caption() override { return live().caption; }
    void setCaption(const QString& caption) override { live().caption = ownText(caption); }
    QString TooltipText() override { return live().tooltip; }
    void setTooltipText(const QString& text) override { live().tooltip = ownText(text); }
    bool Enabled() override { return live().enabled; }
    void setEnabled(bool enabled) override { live().enabled = enabled; }
    void Delete(bool Temporary = false) override;
    void Execute() override;
    void CopyFace() override;
    void PasteFace() override;
    // Face reads and setFace writes the picture directly, with no null check, unlike CopyFace and
    // PasteFace, which throw on a missing picture.
    Picture Face() override { return live().face; }
    void setFace(const Picture& face) override { live().face = face; }
    std::shared_ptr<word::ClickSubscription> OnClick(word::ClickHandler handler) override;

private:
    ControlData& live();
    std::shared_ptr<HostApplication> m_app;
    std::shared_ptr<ControlData> m_control;
};

}  // namespace host
