#include "common/services/PaintLibrary.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>

namespace {

const QLatin1String kPrefix("paint:");

struct Library {
    QMutex lock;
    QHash<QString, QString> byKey;
};

Library& library()
{
    static Library l;
    return l;
}

}  // namespace

QString PaintKey(const QString& description)
{
    const QByteArray digest = QCryptographicHash::hash(description.toUtf8(), QCryptographicHash::Sha256);
    return kPrefix + QString::fromLatin1(digest.left(16).toHex());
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
    Library& l = library();
    const QMutexLocker guard(&l.lock);
    if (!l.byKey.contains(key))
        l.byKey.insert(key, description);
}

QString PaintDescription(const QString& key)
{
    Library& l = library();
    const QMutexLocker guard(&l.lock);
    return l.byKey.value(key);
}
