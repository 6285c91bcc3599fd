#include "addin/ToolbarCommands.h"

// Each command reports its own failures. A command whose subsystem is not built into the
// add-in yet is not connected: its button does nothing.

void RunSelectByFill(const std::shared_ptr<word::Application>& WordApp)
{
    (void)WordApp;  // not connected yet: VseDleTypuVyplne(WordApp)
}

void RunSelectByLine(const std::shared_ptr<word::Application>& WordApp)
{
    (void)WordApp;  // not connected yet: VseDleBarvyCary(WordApp)
}

void RunChangeFills(const std::shared_ptr<word::Application>& WordApp)
{
    (void)WordApp;  // not connected yet: the replacement dialog's ShowChangeColors(WordApp)
}
