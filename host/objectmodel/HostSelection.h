#pragma once
// Selection: the selection of the active document, read anew at every call.
#include "host/objectmodel/HostApplication.h"

namespace host {

class HostSelection : public word::Selection {
public:
    explicit HostSelection(std::shared_ptr<HostApplication> app) : m_app(std::move(app)) { }
    std::shared_ptr<word::ShapeRange> ShapeRange() override;
    std::shared_ptr<word::Document> Document() override;
    // A picture of the selected shapes on the system clipboard (fails when none is selected).
    void Copy() override;
    // A picture of the selected shapes (empty when none is selected); the clipboard is untouched.
    Picture CopyAsPicture() override;
    // Asks the views of the active document to show its selection (nothing without one).
    void ScrollIntoView() override;

private:
    std::shared_ptr<HostApplication> m_app;
};

}  // namespace host
