#pragma once
// The names of drawing objects (the ids of a file's objects, the names made for objects
// without one), as QStrings that share small blocks of text: each name points into a block
// holding several, so most names cost no allocation of their own. A name is an ordinary
// QString: copied, it shares its block; changed, it is copied out of it first, as any shared
// QString is (the copy starts with the room of a block); a block is freed with the last name
// in it.
#include <QString>
#include <QStringView>

namespace host {

class NameText {
public:
    NameText() = default;
    NameText(const NameText&) = delete;
    NameText& operator=(const NameText&) = delete;

    // The name UTF-8 text gives. Text that is not ASCII, or long, is read into a QString of
    // its own.
    QString operator()(const char* utf8);
    // The same for UTF-16 text.
    QString operator()(QStringView text);

    // The room of a block, in UTF-16 units (a name and its terminating zero).
    static constexpr qsizetype kBlockSize = 128;

private:
    QString::DataPointer m_block;  // the block names go into; our reference to it
    qsizetype m_used = 0;
};

}  // namespace host
