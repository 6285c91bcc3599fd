/*
 * Writes lines as UTF-8 to standard output or standard error, flushing each one, and flattens
 * texts to a single line.
 */
#include "cli/CliOutput.h"

#include <QRegularExpression>

namespace cli {

void out(const QString& line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

void err(const QString& line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stderr);
    std::fflush(stderr);
}

void progress(qsizetype done, qsizetype total, const QString& file)
{
    if (total > 1)
        err(QStringLiteral("[%1/%2] %3").arg(done).arg(total).arg(file));
}

QString oneLine(const QString& text)
{
    // Each run of line breaks, with the spaces around it, becomes one space: "a \r\n  b" gives "a
    // b".
    static const QRegularExpression breaks(QStringLiteral("\\s*[\r\n]+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

}  // namespace cli
