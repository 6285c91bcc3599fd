/*
 * Answers message boxes when no one is there to ask. It also keeps the text of the last box as one
 * line, until take() hands it over and clears it.
 */
#include "cli/CliMessageBoxes.h"

#include "cli/CliOutput.h"

#include <utility>

namespace cli {

CliMessageBoxes& CliMessageBoxes::instance()
{
    static CliMessageBoxes boxes;
    return boxes;
}

int CliMessageBoxes::show(const QString& text, int style, const QString& title)
{
    // A box not yet taken is overwritten, so only the latest report survives.
    m_last = oneLine(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
    switch (style & vb::ButtonsMask) {
    case vb::AbortRetryIgnore: return vb::Abort;
    case vb::YesNo:
    case vb::YesNoCancel: return vb::No;
    case vb::OKCancel:
    case vb::RetryCancel: return vb::Cancel;
    default: return vb::OK;
    }
}

QString CliMessageBoxes::take()
{
    return std::exchange(m_last, QString());
}

}  // namespace cli
