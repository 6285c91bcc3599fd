#pragma once
// The select-all commands of the toolbar.
#include <memory>

namespace word {
class Application;
}

// With one drawing object selected as the sample, selects every drawing object of the active
// document whose fill is the same as the sample's (IsSameFill), the sample included; a sample
// without a shown fill selects every object without one. Progress and the outcome go to the
// status bar; a wrong selection is told in a message box.
void VseDleTypuVyplne(std::shared_ptr<word::Application> application);

// The same for objects whose line has the sample's colour and visibility; a sample without a
// shown line selects every object without one.
void VseDleBarvyCary(std::shared_ptr<word::Application> application);
