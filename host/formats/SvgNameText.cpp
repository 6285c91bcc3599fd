/*
 * Converts UTF-8 names to QString, packing short ASCII names into shared blocks of UTF-16 instead
 * of giving each name its own allocation. Each returned string holds a reference on its block, so
 * a block stays alive while any name in it is in use. Other names fall back to QString::fromUtf8.
 */
#include "host/formats/SvgNameText.h"

#include <cstring>

namespace host::svg {

QString NameText::operator()(const char* utf8)
{
    const size_t n = std::strlen(utf8);
    if (n == 0)
        return QString::fromUtf8(utf8, 0);
    // Each name is followed by a terminating zero, as QString keeps its text.
    const qsizetype room = qsizetype(n) + 1;
    // Names that would take more than half a block get their own string, so one block can hold at
    // least two names.
    if (room > kBlockSize / 2)
        return QString::fromUtf8(utf8, qsizetype(n));
    // A new block is started when there is none or the name does not fit; the strings already
    // handed out keep the old block alive.
    if (!m_block.d || m_used + room > kBlockSize) {
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(kBlockSize));
        m_used = 0;
        if (!m_block.d)
            return QString::fromUtf8(utf8, qsizetype(n));
    }
    char16_t* const out = m_block.ptr + m_used;
    for (size_t i = 0; i < n; ++i) {
        // On non-ASCII input m_used is not advanced, so the characters already copied are
        // overwritten by the next name.
        if (uchar(utf8[i]) >= 0x80)
            return QString::fromUtf8(utf8, qsizetype(n));
        out[i] = char16_t(uchar(utf8[i]));
    }
    out[n] = 0;
    m_used += room;
    m_block.d->ref();  // the name's own reference
    return QString(QString::DataPointer(m_block.d, out, qsizetype(n)));
}

}  // namespace host::svg
