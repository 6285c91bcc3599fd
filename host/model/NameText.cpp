#include "host/model/NameText.h"

#include <algorithm>
#include <cstring>

namespace host {

QString NameText::operator()(const char* utf8)
{
    if (!*utf8)
        return QString::fromUtf8(utf8, 0);
    // Each name is followed by a terminating zero, as QString keeps its text. The name is
    // copied into the room left in the block as its end is looked for: a name that is not
    // ASCII, or longer than half a block, is read on its own; one that does not fit what is
    // left goes at the start of a new block.
    for (;;) {
        const qsizetype left = m_block.d ? std::min(kBlockSize - m_used, kBlockSize / 2) : 0;
        char16_t* const out = m_block.d ? m_block.ptr + m_used : nullptr;
        qsizetype n = 0;
        for (; n < left; ++n) {
            const uchar c = uchar(utf8[n]);
            if (uchar(c - 1) >= 0x7F)  // the end (0), or not ASCII (0x80 and above)
                break;
            out[n] = char16_t(c);
        }
        if (n < left && !utf8[n]) {
            out[n] = 0;
            m_used += n + 1;
            m_block.d->ref();  // the name's own reference
            return QString(QString::DataPointer(m_block.d, out, n));
        }
        if (n < left || left == kBlockSize / 2 || std::strlen(utf8 + n) + size_t(n) >= size_t(kBlockSize / 2))
            return QString::fromUtf8(utf8);  // not ASCII, or long
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(kBlockSize));
        m_used = 0;
        if (!m_block.d)
            return QString::fromUtf8(utf8);
    }
}

QString NameText::operator()(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n + 1 > kBlockSize / 2)
        return text.toString();
    if (!m_block.d || m_used + n + 1 > kBlockSize) {
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(kBlockSize));
        m_used = 0;
        if (!m_block.d)
            return text.toString();
    }
    char16_t* const out = m_block.ptr + m_used;
    std::copy(text.utf16(), text.utf16() + n, out);
    out[n] = 0;
    m_used += n + 1;
    m_block.d->ref();  // the name's own reference
    return QString(QString::DataPointer(m_block.d, out, n));
}

}  // namespace host
