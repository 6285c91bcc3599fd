#pragma once
#include <QString>

// The per-user settings store of the application "Tintomatique": text values under a section
// and a key. A missing key yields the caller's default (empty text when none is given).
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
// Both write the store at once and throw Error (path/file access) when it cannot be written.
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);

// Where the store lives. Empty: the user's configuration folder (QSettings' native place for
// organisation and application "Tintomatique"). Tests point it at a file of their own.
void setSettingsFile(const QString& iniPath);
QString settingsFile();
