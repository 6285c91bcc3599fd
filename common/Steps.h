#pragma once
#include "common/mError.h"

#include <QString>
#include <utility>

// A reporting procedure is a list of steps run through one Steps object:
//
//     Steps steps(u"Při vybírání objektů došlo k chybě."_s, kSource);
//     steps.run([&] { cursor.wait(); });
//     steps.run([&] { sample = range->Item(1); });
//     if (steps.aborted()) { ...clean-up...; return; }
//
// A failing step is reported with ReportError. Retry runs exactly that step again (as often as
// the user asks), Ignore goes on with the next step, Abort (or any other answer) ends the
// procedure: the step returns false and every later run() does nothing and returns false.
class Steps {
public:
    enum class Answers {
        AbortRetryIgnore,  // the user chooses (AskAction true)
        OkOnly,  // the report is only acknowledged and the procedure ends (AskAction false)
    };

    Steps(QString message, QString source, Answers answers = Answers::AbortRetryIgnore)
        : m_message(std::move(message))
        , m_source(std::move(source))
        , m_answers(answers)
    {
    }

    // Runs one step; true when the procedure goes on (the step succeeded or was ignored).
    template <class Step> bool run(Step&& step)
    {
        if (m_aborted)
            return false;
        for (;;) {
            try {
                std::forward<Step>(step)();
                return true;
            } catch (...) {
                m_lastError = CurrentErrObject();
            }
            switch (report()) {
            case ReportRetry: continue;
            case ReportIgnore: return true;
            default: m_aborted = true; return false;
            }
        }
    }

    bool aborted() const { return m_aborted; }
    // The record of the last failure reported (number 0 when none failed).
    const ErrObject& lastError() const { return m_lastError; }

private:
    int16_t report();

    QString m_message;
    QString m_source;
    Answers m_answers;
    bool m_aborted = false;
    ErrObject m_lastError;
};

// Runs a step whose failure is ignored silently; true when it succeeded.
template <class Step> bool IgnoringFailure(Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        return false;
    }
}
