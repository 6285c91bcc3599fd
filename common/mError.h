#pragma once
#include "common/Error.h"

#include <QString>

// Answer codes ReportError returns (the host's standard message-box answers).
enum ReportAnswer : int16_t {
    ReportNothing = 0,
    ReportAbort = 3,
    ReportRetry = 4,
    ReportIgnore = 5,
};

// Shows the uniform failure report. Number 0 shows nothing and returns 0. Message receives
// the heading in front of it. AskAction true: exclamation box with Abort/Retry/Ignore and the
// pressed button's code; false: critical box with OK and 0.
int16_t ReportError(const ErrObject& error, QString& Message, const QString& Source, bool AskAction);

// The number itself, or 0 when it is negative.
double NonNegative(double x);
