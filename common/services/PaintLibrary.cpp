#include "common/services/PaintLibrary.h"

#include <QHash>
#include <QMutex>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {

const QLatin1String kPrefix("paint:");

struct Library {
    QMutex lock;
    QHash<QString, QByteArray> byKey;  // descriptions in UTF-8
};

Library& library()
{
    static Library l;
    return l;
}

}  // namespace

QString PaintKey(const QString& description)
{
    return PaintKey(description.toUtf8());
}

QString PaintKey(const QByteArray& utf8)
{
    // libcrypto's SHA-256 uses the processor's SHA instructions where it has them: a drawing's
    // paints are keyed by the thousand as it opens, some descriptions kilobytes long. The
    // digest is looked up once (SHA256() looks it up on every call).
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!sha256 || !EVP_Digest(utf8.constData(), size_t(utf8.size()), digest, &size, sha256, nullptr))
        SHA256(reinterpret_cast<const unsigned char*>(utf8.constData()), size_t(utf8.size()), digest);
    return kPrefix + QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(digest), 16).toHex());
}

bool IsPaintKey(const QString& textureName)
{
    return textureName.startsWith(kPrefix) && textureName.size() == kPrefix.size() + 32;
}

void RememberPaint(const QString& description)
{
    RememberPaint(description, PaintKey(description));
}

void RememberPaint(const QString& description, const QString& key)
{
    QByteArray utf8 = description.toUtf8();
    utf8.squeeze();  // converting leaves room for three bytes a character
    RememberPaint(utf8, key);
}

void RememberPaint(const QByteArray& utf8, const QString& key)
{
    Library& l = library();
    const QMutexLocker guard(&l.lock);
    if (!l.byKey.contains(key))
        l.byKey.insert(key, utf8);
}

QString PaintDescription(const QString& key)
{
    Library& l = library();
    const QMutexLocker guard(&l.lock);
    return QString::fromUtf8(l.byKey.value(key));
}
