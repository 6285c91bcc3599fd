/*
 * Turns a CSS font-family list into one family name for Qt. familyNames splits the list on commas
 * and strips matching quotes, and match picks one family. matchFontFamily keeps each list's answer
 * in a static cache behind a mutex, so each distinct list text is resolved only once. With
 * fontconfig built in, all the names go into one pattern and the configuration's best match wins.
 * Otherwise, or when that gives no family, the first installed or generic name is used, else the
 * first name as written.
 */
#include "host/formats/svg/FontMatch.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

#ifdef TINTO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace host::svg {

namespace {

// The names of a family list, without quotes.
QStringList familyNames(const QString& list)
{
    QStringList names;
    for (const QString& f : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString name = f.trimmed();
        // A name quoted at both ends with the same mark loses its quotes, so "'Times New Roman'"
        // gives Times New Roman; a lone quote (size 1) stays as it is.
        if (name.size() >= 2 && (name.front() == QLatin1Char('\'') || name.front() == QLatin1Char('"'))
            && name.back() == name.front())
            name = name.mid(1, name.size() - 2).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString match(const QStringList& names)
{
#ifdef TINTO_FONTCONFIG
    // All the names in one pattern: the configuration weighs each family's aliases against
    // the list's order, as text renderers on this system do.
    FcPattern* pattern = FcPatternCreate();
    for (const QString& name : names)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.toUtf8().constData()));
    // Configuration substitutions, then default values, are applied to the pattern before
    // matching.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8* value = nullptr;
    if (font && FcPatternGetString(font, FC_FAMILY, 0, &value) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (font)
        FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    if (!family.isEmpty())
        return family;
#endif
    // Without the configuration: the first installed family, else the first generic one.
    static const char* const generic[] = {"serif", "sans-serif", "sans", "monospace", "cursive", "fantasy"};
    for (const QString& name : names) {
        if (QFontDatabase::hasFamily(name))
            return name;
        for (const char* g : generic)
            if (name.compare(QLatin1String(g), Qt::CaseInsensitive) == 0)
                return name;
    }
    // No name is installed or generic, so the first name is returned as written.
    return names.isEmpty() ? QString() : names.front();
}

}  // namespace

QString matchFontFamily(const QString& familyList)
{
    static QMutex mutex;
    static QHash<QString, QString> matched;
    const QMutexLocker lock(&mutex);
    // The key is the raw list text, so "Arial, serif" and "Arial,serif" are cached separately;
    // empty results are cached too.
    if (const auto it = matched.constFind(familyList); it != matched.constEnd())
        return *it;
    const QStringList names = familyNames(familyList);
    QString family = names.isEmpty() ? QString() : match(names);
    matched.insert(familyList, family);
    return family;
}

}  // namespace host::svg
