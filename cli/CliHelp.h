#pragma once
// The command line's help: a text for each command (help COMMAND, COMMAND -h) and the version.
#include <QString>

namespace cli {

// The help of one command (fills, recolour, render, palette); a null text for any other word.
QString CommandHelp(const QString& command);
// "tintomatique-cli 1.0.0.1": the product's version.
QString VersionText();

}  // namespace cli
