/*
 * Keeps armed failures in a hash keyed by kind, shape name and member. The fail* calls arm or
 * re-arm a key. check, reached through the inline checkFill, checkLine and checkCall, throws
 * HostMemberFailed when that key is armed.
 */
#include "host/objectmodel/HostFaults.h"

#include "common/Error.h"

namespace host {

QString HostFaults::key(const QString& what, const QString& shapeName, const QString& member)
{
    // The parts are joined by a control character, so "Fill", "R1", "Visible" gives a key distinct
    // from every other triple whose names avoid that character.
    return what + QLatin1Char('\x1f') + shapeName + QLatin1Char('\x1f') + member;
}

void HostFaults::failFill(const QString& shapeName, const QString& member, FaultMode mode)
{
    // insert replaces an existing entry, so arming the same member again only changes its mode.
    m_armed.insert(key(QStringLiteral("Fill"), shapeName, member), mode);
}

void HostFaults::failLine(const QString& shapeName, const QString& member, FaultMode mode)
{
    m_armed.insert(key(QStringLiteral("Line"), shapeName, member), mode);
}

void HostFaults::failCall(const QString& call, FaultMode mode)
{
    // Calls have no shape, so the empty name here must match the QString() passed by checkCall.
    m_armed.insert(key(QStringLiteral("Call"), QString(), call), mode);
}

void HostFaults::clear()
{
    m_armed.clear();
}

void HostFaults::check(const QString& what, const QString& shapeName, const char* member)
{
    const QString memberName = QString::fromLatin1(member);
    auto it = m_armed.find(key(what, shapeName, memberName));
    if (it == m_armed.end())
        return;
    // A Once failure is disarmed before throwing, so the next check of that key passes; an Always
    // failure stays armed.
    if (it.value() == FaultMode::Once)
        m_armed.erase(it);
    ++m_triggered;
    if (what == QLatin1String("Call"))
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Příkaz %1 se nepodařilo provést.").arg(memberName));
    const QString part = what == QLatin1String("Fill") ? QStringLiteral("výplně") : QStringLiteral("čáry");
    throw Error(ErrNo::HostMemberFailed,
                QStringLiteral("Vlastnost %1 %2 objektu „%3“ není dostupná.").arg(memberName, part, shapeName));
}

}  // namespace host
