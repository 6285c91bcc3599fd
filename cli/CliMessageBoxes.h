#pragma once
// Message boxes without a window: nobody is there to answer, so a failure report is answered
// Abort, a question No, anything else OK. The text of the last box is kept: it is the
// message the command line gives for the file it was working on.
#include "common/services/MessageBox.h"

namespace cli {

class CliMessageBoxes : public MessageBoxService {
public:
    // The one instance the program installs.
    static CliMessageBoxes& instance();
    int show(const QString& text, int style, const QString& title) override;
    // The last box's text (one line), then forgotten.
    QString take();

private:
    QString m_last;
};

}  // namespace cli
