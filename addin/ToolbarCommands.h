#pragma once
// The commands the toolbar buttons start, each with the host application. The click handlers
// of ConnectW2000 call these and nothing else, so each command is connected here, in one place.
#include "common/word/Word.h"

#include <memory>

// "Dle výplne": selects every drawing object whose fill equals the selected one's.
void RunSelectByFill(const std::shared_ptr<word::Application>& WordApp);
// "Dle čáry": selects every drawing object whose line colour equals the selected one's.
void RunSelectByLine(const std::shared_ptr<word::Application>& WordApp);
// "Změnit výplně": opens the bulk fill replacement dialog.
void RunChangeFills(const std::shared_ptr<word::Application>& WordApp);
// Closes and destroys the windows the commands left open (the replacement dialog), so that
// nothing of the add-in's code is on screen when the host unloads the module.
void CloseCommandWindows();
