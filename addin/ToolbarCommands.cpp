#include "addin/ToolbarCommands.h"

#include "palette/frmLoadFill.h"
#include "palette/frmSaveFill.h"
#include "replace/frmEditGraphic.h"
#include "select/mToolbarFunction.h"

// Each command reports its own failures.

void RunSelectByFill(const std::shared_ptr<word::Application>& WordApp)
{
    VseDleTypuVyplne(WordApp);
}

void RunSelectByLine(const std::shared_ptr<word::Application>& WordApp)
{
    VseDleBarvyCary(WordApp);
}

void RunChangeFills(const std::shared_ptr<word::Application>& WordApp)
{
    frmEditGraphic::Open().ShowChangeColors(WordApp);
}

void CloseCommandWindows()
{
    // A dialog whose scan is yielding to the event loop cannot be destroyed under its own
    // feet; it closes itself when the scan reaches its next pause.
    if (frmEditGraphic* dialog = frmEditGraphic::Shared()) {
        if (dialog->isBusy())
            dialog->close();
        else
            delete dialog;
    }
    // The palette dialogs are made on first use and live until now (they are closed: they are
    // modal over the replacement dialog).
    frmLoadFill::Dispose();
    frmSaveFill::Dispose();
}
