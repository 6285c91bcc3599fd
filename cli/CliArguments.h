#pragma once
// The command line's words: a command (and a palette sub-command), file names, options with a
// value (given as "--db FILE" or "--db=FILE"; --map may repeat and takes the KEY=FILL pairs
// that follow it) and flags.
#include <QHash>
#include <QString>
#include <QStringList>

namespace cli {

// Thrown for a call that is not understood (exit status 2).
struct UsageError {
    QString message;
};

// The flag of the commands that open drawings: the files a drawing names are read from
// outside its folder too.
inline const QString kAllowFilesOutside = QStringLiteral("--allow-files-outside");

struct Arguments {
    QString command;
    QString subcommand;  // palette list|show|export|import|rename|delete
    QStringList files;
    QHash<QString, QStringList> options;
    QStringList flags;

    bool flag(const QString& name) const { return flags.contains(name); }
    bool has(const QString& name) const { return options.contains(name); }
    QString value(const QString& name) const { return options.value(name).value(0); }
    QStringList values(const QString& name) const { return options.value(name); }
    // Refuses any option or flag not named in allowed.
    void allowOnly(const QStringList& allowed) const;
};

Arguments ParseArguments(const QStringList& words);
// The usage text.
QString UsageText();

}  // namespace cli
