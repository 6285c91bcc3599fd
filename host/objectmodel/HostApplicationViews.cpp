// The object-model views HostApplication hands out: the application's collections and
// services, the views of documents, shapes, ranges and command bars, and a toolbar click,
// which shows its handlers the clicked control's view. Kept apart from HostApplication.cpp
// because every view holds the application: the views sit above HostApplication.h, and the
// code that makes them above the views.
#include "host/objectmodel/HostApplication.h"

#include "host/objectmodel/HostCommandBars.h"
#include "host/objectmodel/HostDocument.h"
#include "host/objectmodel/HostDocuments.h"
#include "host/objectmodel/HostSelection.h"
#include "host/objectmodel/HostServices.h"
#include "host/objectmodel/HostShape.h"
#include "host/objectmodel/HostShapeRange.h"

namespace host {

std::shared_ptr<word::Selection> HostApplication::Selection()
{
    return std::make_shared<HostSelection>(shared_from_this());
}

std::shared_ptr<word::Documents> HostApplication::Documents()
{
    return std::make_shared<HostDocuments>(shared_from_this());
}

std::shared_ptr<word::CommandBars> HostApplication::CommandBars()
{
    return std::make_shared<HostCommandBars>(shared_from_this());
}

std::shared_ptr<word::Template> HostApplication::NormalTemplate()
{
    return std::make_shared<HostTemplate>(shared_from_this());
}

std::shared_ptr<word::System> HostApplication::System()
{
    return std::make_shared<HostSystem>(shared_from_this());
}

std::shared_ptr<word::Dialogs> HostApplication::Dialogs()
{
    return std::make_shared<HostDialogs>(shared_from_this());
}

std::shared_ptr<word::UndoRecord> HostApplication::UndoRecord()
{
    return std::make_shared<HostUndoRecord>(shared_from_this());
}

std::shared_ptr<word::Document> HostApplication::document(const std::shared_ptr<DocumentModel>& document)
{
    return std::make_shared<HostDocument>(shared_from_this(), document);
}

std::shared_ptr<word::Shape> HostApplication::shape(const std::shared_ptr<DocumentModel>& document, ShapeNode& shape)
{
    return std::make_shared<HostShape>(shared_from_this(), document, shape);
}

std::shared_ptr<word::ShapeRange> HostApplication::range(const std::shared_ptr<DocumentModel>& document,
                                                         std::vector<ShapeNode*> shapes)
{
    return std::make_shared<HostShapeRange>(shared_from_this(), document, std::move(shapes));
}

void HostApplication::click(word::CommandBarControl& control)
{
    auto* hostControl = dynamic_cast<HostCommandBarControl*>(&control);
    if (!hostControl)
        throw Error(ErrNo::TypeMismatch, QStringLiteral("Ovládací prvek nepatří tomuto programu."));
    click(*hostControl->data());
}

void HostApplication::click(ControlData& control)
{
    if (control.deleted || !control.enabled)
        return;
    bool cancel = false;
    // Handlers may subscribe or unsubscribe while running: work on the live ones of now.
    std::vector<std::shared_ptr<ClickSlot>> live;
    for (auto& weak : control.clicks)
        if (auto slot = weak.lock())
            live.push_back(slot);
    control.clicks.erase(std::remove_if(control.clicks.begin(), control.clicks.end(),
                                        [](const std::weak_ptr<ClickSlot>& w) { return w.expired(); }),
                         control.clicks.end());
    if (!live.empty()) {
        auto self = std::shared_ptr<ControlData>(std::shared_ptr<ControlData>{}, &control);
        HostCommandBarControl view(shared_from_this(), self);
        for (auto& slot : live)
            if (slot->handler)
                slot->handler(view, cancel);
    }
    if (!cancel && control.id != word::control::Button)
        runChooser(control.id);
}

std::shared_ptr<word::CommandBar> HostApplication::commandBar(const std::shared_ptr<CommandBarData>& bar)
{
    return std::make_shared<HostCommandBar>(shared_from_this(), bar);
}

std::shared_ptr<word::CommandBarControl> HostApplication::control(const std::shared_ptr<ControlData>& control)
{
    return std::make_shared<HostCommandBarControl>(shared_from_this(), control);
}

}  // namespace host
