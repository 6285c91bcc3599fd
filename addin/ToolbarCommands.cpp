#include "addin/ToolbarCommands.h"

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
