#pragma once
// The metafile readers' logging category, "tintomatique.metafile": every record a reader skips,
// as unsupported or as damaged, is named with its place in the file, so that a user's odd
// file can be diagnosed (QT_LOGGING_RULES="tintomatique.metafile.debug=true" shows each one;
// a summary per file is logged as info).
#include <cstdint>
#include <map>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcMetafile)

namespace host::metafile {

class SkippedRecords {
public:
    explicit SkippedRecords(const char* format) : m_format(format) { }
    SkippedRecords(const SkippedRecords&) = delete;
    SkippedRecords& operator=(const SkippedRecords&) = delete;
    // Logs the summary of what was skipped.
    ~SkippedRecords();

    // A record type the reader does not draw.
    void unsupported(uint32_t type, int64_t offset);
    // A record (or a part of it) left out because its content cannot be used.
    void damaged(uint32_t type, int64_t offset, const QString& why);

private:
    const char* m_format;
    std::map<uint32_t, int> m_unsupported;  // by record type
    int m_damaged = 0;
};

}  // namespace host::metafile
