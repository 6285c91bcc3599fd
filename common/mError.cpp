/*
 * Builds the uniform failure report and shows it through MsgBox, so an installed message-box
 * service receives it too. A heading naming the source and line goes in front of the caller's
 * message, and the system description is added after it. NonNegative clamps a number at zero.
 */
#include "common/mError.h"

#include "common/services/MessageBox.h"

namespace {
const QString kHeadingStart = QStringLiteral("Chyba v modulu \"");
const QString kHeadingLine = QStringLiteral("\" na řádku č.");
const QString kHeadingSourceEnd = QStringLiteral("\"...");
const QString kHeadingLineOnly = QStringLiteral("Chyba na řádku č.");
const QString kHeadingLineEnd = QStringLiteral("...");
const QString kSystemLabel = QStringLiteral("Systémový popis výjimky:");
const QString kTitleStart = QStringLiteral("Chyba č. ");
const QString kBreak = QStringLiteral("\r\n");
}  // namespace

int16_t ReportError(const ErrObject& error, QString& Message, const QString& Source, bool AskAction)
{
    if (error.Number == 0)
        return ReportNothing;

    QString heading;
    if (!Source.isEmpty() && error.Line != 0)
        heading = kHeadingStart + Source + kHeadingLine + QString::number(error.Line) + kHeadingLineEnd;
    else if (!Source.isEmpty())
        heading = kHeadingStart + Source + kHeadingSourceEnd;
    else if (error.Line != 0)
        heading = kHeadingLineOnly + QString::number(error.Line) + kHeadingLineEnd;
    if (!heading.isEmpty())
        Message = heading + kBreak + kBreak + Message;

    const QString title = kTitleStart + QString::number(error.Number);
    const QString text = Message + kBreak + kBreak + kSystemLabel + kBreak + error.Description;

    if (AskAction)
        return static_cast<int16_t>(MsgBox(text, vb::Exclamation | vb::AbortRetryIgnore, title));
    MsgBox(text, vb::Critical | vb::OKOnly, title);
    return ReportNothing;
}

double NonNegative(double x)
{
    return x < 0 ? 0 : x;
}
