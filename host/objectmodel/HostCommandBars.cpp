/*
 * Carries out the command-bar object model on the application's CommandBarSet: the collection
 * views index and add bars and controls, and the bar and control views read and change the shared
 * data they hold. Each bar and control view goes through live() first, so a bar or control marked
 * deleted throws ObjectDisconnected even though the view still keeps its data alive. Deleting
 * marks the data and also unlinks it from its owner. A control holds its click handlers only
 * weakly, through the subscription OnClick returns.
 */
#include "host/objectmodel/HostCommandBars.h"

#include <algorithm>
#include <QClipboard>
#include <QGuiApplication>

namespace host {
namespace {

// Shared by every live() below; the message names the kind of object that was deleted.
[[noreturn]] void deleted(const char* what)
{
    throw Error(ErrNo::ObjectDisconnected, QStringLiteral("%1 byl odstraněn.").arg(QString::fromUtf8(what)));
}

}  // namespace

long HostCommandBars::Count()
{
    return long(m_app->commandBarSet().bars.size());
}

std::shared_ptr<word::CommandBar> HostCommandBars::Item(long index)
{
    auto& bars = m_app->commandBarSet().bars;
    // Indexes are 1-based: with three bars, 1 to 3 map to bars[0] to bars[2], and 0 or 4 throws
    // SubscriptOutOfRange.
    if (index < 1 || size_t(index) > bars.size())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Panel nástrojů číslo %1 neexistuje.").arg(index));
    return m_app->commandBar(bars[size_t(index - 1)]);
}

std::shared_ptr<word::CommandBar> HostCommandBars::Add(const QString& name)
{
    // The injected fault is checked before the name, so it fires even for an empty name.
    m_app->faults().checkCall("CommandBars.Add");
    if (name.isEmpty())
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Panel nástrojů musí mít název."));
    auto bar = std::make_shared<CommandBarData>();
    bar->name = ownText(name);
    bar->position = word::bar::Floating;
    m_app->commandBarSet().bars.push_back(bar);
    return m_app->commandBar(bar);
}

std::shared_ptr<word::CommandBarControl> HostCommandBars::FindControl(int id)
{
    // Deleted bars are no longer in the set, so only current bars are searched; the first match in
    // bar order, then control order, wins, and nullptr comes back when none matches.
    for (auto& bar : m_app->commandBarSet().bars)
        for (auto& control : bar->controls)
            if (control->id == id)
                return m_app->control(control);
    return nullptr;
}

CommandBarData& HostCommandBar::live()
{
    if (m_bar->deleted)
        deleted("Panel nástrojů");
    return *m_bar;
}

void HostCommandBar::setPosition(int position)
{
    // Checked before live(), so an invalid position on a deleted bar reports the position, not the
    // deletion.
    if (position < word::bar::Left || position > word::bar::Floating)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Umístění panelu %1 není platné.").arg(position));
    live().position = position;
}

std::shared_ptr<word::CommandBarControls> HostCommandBar::Controls()
{
    live();
    return std::make_shared<HostCommandBarControls>(m_app, m_bar);
}

std::shared_ptr<word::CommandBarControl> HostCommandBar::FindControlByTag(const QString& tag)
{
    for (auto& control : live().controls)
        if (control->tag == tag)
            return m_app->control(control);
    return nullptr;
}

void HostCommandBar::Delete()
{
    CommandBarData& bar = live();
    if (bar.builtIn)
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Vestavěný panel nástrojů nelze odstranit."));
    // Marking the controls as well makes their views throw and makes click() ignore them; the
    // views' own shared pointers keep the data alive after it leaves the set.
    bar.deleted = true;
    for (auto& control : bar.controls)
        control->deleted = true;
    auto& bars = m_app->commandBarSet().bars;
    bars.erase(std::remove(bars.begin(), bars.end(), m_bar), bars.end());
}

CommandBarData& HostCommandBarControls::live()
{
    if (m_bar->deleted)
        deleted("Panel nástrojů");
    return *m_bar;
}

long HostCommandBarControls::Count()
{
    return long(live().controls.size());
}

std::shared_ptr<word::CommandBarControl> HostCommandBarControls::Item(long index)
{
    auto& controls = live().controls;
    if (index < 1 || size_t(index) > controls.size())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Ovládací prvek číslo %1 neexistuje.").arg(index));
    return m_app->control(controls[size_t(index - 1)]);
}

std::shared_ptr<word::CommandBarControl> HostCommandBarControls::Add(int type)
{
    // live() comes before the fault check, so a deleted bar reports the deletion first.
    CommandBarData& bar = live();
    m_app->faults().checkCall("Controls.Add");
    if (type != word::control::Button)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Ovládací prvek typu %1 nelze přidat.").arg(type));
    auto control = std::make_shared<ControlData>();
    // A raw back pointer to the owning bar, which Delete uses to unlink the control from it.
    control->bar = &bar;
    bar.controls.push_back(control);
    return m_app->control(control);
}

ControlData& HostCommandBarControl::live()
{
    if (m_control->deleted)
        deleted("Ovládací prvek");
    return *m_control;
}

void HostCommandBarControl::Delete(bool)
{
    ControlData& control = live();
    control.deleted = true;
    if (control.bar) {
        auto& controls = control.bar->controls;
        controls.erase(std::remove(controls.begin(), controls.end(), m_control), controls.end());
    }
    // Dropping the slots means no handler runs for this control again, even one whose subscription
    // is still held.
    control.clicks.clear();
}

void HostCommandBarControl::Execute()
{
    m_app->execute(live());
}

void HostCommandBarControl::CopyFace()
{
    ControlData& control = live();
    if (control.face.isNull())
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Ovládací prvek nemá obrázek."));
    QGuiApplication::clipboard()->setImage(control.face);
}

void HostCommandBarControl::PasteFace()
{
    ControlData& control = live();
    // A clipboard without an image throws and leaves the face unchanged.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Schránka neobsahuje obrázek."));
    control.face = image;
}

std::shared_ptr<word::ClickSubscription> HostCommandBarControl::OnClick(word::ClickHandler handler)
{
    ControlData& control = live();
    // The control keeps only a weak reference, so the handler runs only while the caller holds the
    // returned subscription; click() drops the expired ones.
    auto slot = std::make_shared<ClickSlot>();
    slot->handler = std::move(handler);
    control.clicks.push_back(slot);
    return slot;
}

}  // namespace host
