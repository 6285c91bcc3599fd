#include "common/Steps.h"

int16_t Steps::report()
{
    // ReportError puts the heading in front of the message it is given; each report starts
    // again from the procedure's own message.
    QString message = m_message;
    const bool ask = m_answers == Answers::AbortRetryIgnore;
    const int16_t answer = ReportError(m_lastError, message, m_source, ask);
    if (!ask)
        return ReportAbort;
    // A failure without a number (never expected) is treated as an abort, not a silent retry.
    if (m_lastError.Number == 0)
        return ReportAbort;
    return answer;
}
