/*
 * Keeps text settings in an INI store and opens a fresh QSettings for each call, so a change of
 * the settings file takes effect on the next call. Writes sync at once and report a failed sync as
 * an error.
 */
#include "common/services/Settings.h"

#include "common/Error.h"

#include <memory>
#include <QSettings>

namespace {
QString g_file;

std::unique_ptr<QSettings> openStore()
{
    if (!g_file.isEmpty())
        return std::make_unique<QSettings>(g_file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tintomatique"),
                                       QStringLiteral("Tintomatique"));
}

// Example: section "Window" and key "Left" give "Window/Left", which QSettings stores as key Left
// in the INI group Window.
QString path(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// Writes the store out; a store that could not be written is an error, not a silent loss.
void write(QSettings& store)
{
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Error(ErrNo::PathFileAccess,
                    QStringLiteral("Nastavení se nepodařilo uložit do souboru „%1“.").arg(store.fileName()));
}
}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return openStore()->value(path(section, key), defaultValue).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    auto store = openStore();
    store->setValue(path(section, key), value);
    write(*store);
}

void DeleteSetting(const QString& section, const QString& key)
{
    auto store = openStore();
    store->remove(path(section, key));
    write(*store);
}

void setSettingsFile(const QString& iniPath)
{
    g_file = iniPath;
}

QString settingsFile()
{
    // Opening the store to ask for its path gives the same file that reading and writing would use
    // at that moment.
    return openStore()->fileName();
}
