#include "host/formats/metafile/MetafileLog.h"

Q_LOGGING_CATEGORY(lcMetafile, "tintomatique.metafile", QtInfoMsg)

namespace host::metafile {

namespace {
QString typeText(uint32_t type)
{
    return QStringLiteral("0x%1").arg(type, 4, 16, QLatin1Char('0'));
}
}  // namespace

SkippedRecords::~SkippedRecords()
{
    if (m_unsupported.empty() && !m_damaged)
        return;
    QStringList kinds;
    for (const auto& [type, count] : m_unsupported)
        kinds << QStringLiteral("%1 ×%2").arg(typeText(type)).arg(count);
    qCInfo(lcMetafile).noquote() << m_format << "records skipped: unsupported"
                                 << (kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(", ")))
                                 << "| damaged" << m_damaged;
}

void SkippedRecords::unsupported(uint32_t type, int64_t offset)
{
    ++m_unsupported[type];
    qCDebug(lcMetafile).noquote() << m_format << "record" << typeText(type) << "at offset" << offset
                                  << "skipped: not supported";
}

void SkippedRecords::damaged(uint32_t type, int64_t offset, const QString& why)
{
    ++m_damaged;
    qCDebug(lcMetafile).noquote() << m_format << "record" << typeText(type) << "at offset" << offset
                                  << "skipped as damaged:" << why;
}

}  // namespace host::metafile
