#pragma once
#include "common/services/FileDialog.h"

#include <functional>
#include <QString>

class Steps;

// What the two palette dialogs share about the palette database file: where it is looked for,
// the remembered path, the messages about a file that cannot be used, and the file dialogs.

// The folder of the add-in module (the program's folder when the code is linked into one).
QString ModuleFolder();
// The module's folder, a separator unless the folder ends with one, then "Data/fill.mdb"; for
// code linked into an installed program without one there, the installed add-in's database.
QString DefaultDataFile();

// The remembered path: "Database"/"FileName", DefaultDataFile() when absent.
QString DataFileSetting();
void SaveDataFileSetting(const QString& path);
// "Database"/"ShowPreview" as stored ("0" when absent).
QString ShowPreviewSetting();
void SaveShowPreviewSetting(int value);

// True when a file exists at path (an empty path has none).
bool DataFileFound(const QString& path);
// "Soubor databáze "path" nebyl nalezen!" (exclamation, OK).
void ShowDataFileNotFound(const QString& path);
QString DataFileNotFoundText(const QString& path);
// The box about a file that holds no palettes (exclamation, OK).
void ShowInvalidDataFile(const QString& path);
QString InvalidDataFileText(const QString& path);

// Runs one step of connecting the palette database at path (opening it, reading its palettes).
// A database another program holds locked goes to the failure report of steps, whose Retry
// runs the step again; any other failure shows ShowInvalidDataFile. True when the step ran.
bool ConnectingStep(Steps& steps, const QString& path, const std::function<void()>& step);

// The open-file dialog for choosing an existing palette database.
FileDialogRequest OpenDataFileRequest();
// The save-file dialog for placing a new palette database.
FileDialogRequest NewDataFileRequest();
