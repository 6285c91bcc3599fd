#pragma once
// How a drawing's text is stored in its file: compressed with gzip (.svgz) or not, and in
// UTF-8 or the encoding its XML declaration or byte order mark names (ISO-8859-1, UTF-16,
// windows-1250, ...). Drawings are read and edited as UTF-8 text, so byte offsets of the
// parsed tree point into it; saving turns the text back into the file's own form, which
// gives the file's bytes again exactly where the text was not changed.
#include <QByteArray>
#include <QString>

namespace host::svg {

class FileForm {
public:
    // The UTF-8 text of a file's bytes. Text in an encoding that does not give its bytes back
    // exactly is left as it is (transcoded() is false then), sharing the file's bytes: moved
    // in, they are not copied. Returns an empty text and sets fault when the file cannot be
    // unpacked.
    QByteArray decode(QByteArray file, qint64 maxTextBytes, QString& fault);
    // The bytes of a file holding text (the file's own bytes when text is still what
    // decode() gave).
    QByteArray encode(const QByteArray& text) const;
    // After a save: text is what the file now holds, written as file.
    void saved(const QByteArray& text, const QByteArray& file);

    // True when the text was converted to UTF-8 from the file's own encoding.
    bool transcoded() const { return !m_encoding.isEmpty(); }

private:
    bool m_gzip = false;
    QByteArray m_encoding;  // empty: the text is the file's (UTF-8 or not convertible)
    QByteArray m_textHash;  // of the text decode() or saved() last gave
    QByteArray m_fileBytes;  // the compressed file then (a packed file does not pack the same twice)
};

}  // namespace host::svg
