#include "addin/ToolbarCommands.h"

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
    // Not connected yet: the replacement dialog's ShowChangeColors(WordApp). Until it is
    // built into the add-in, the button does nothing.
    (void)WordApp;
}
