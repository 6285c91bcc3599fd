/*
 * Each call looks up the active document again, so the object follows whichever document and
 * selection are current.
 */
#include "host/objectmodel/HostSelection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace host {

std::shared_ptr<word::ShapeRange> HostSelection::ShapeRange()
{
    auto doc = m_app->activeDocument();
    // Without an active document, the range has no document and no shapes; HostShapeRange skips
    // Select and Apply when its document is null.
    if (!doc)
        return m_app->range(nullptr, {});
    return m_app->range(doc, doc->selection());
}

std::shared_ptr<word::Document> HostSelection::Document()
{
    auto doc = m_app->activeDocument();
    if (!doc)
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Není otevřen žádný dokument."));
    return m_app->document(doc);
}

void HostSelection::Copy()
{
    // The fault check comes before anything else, so it fires even when nothing is selected.
    m_app->faults().checkCall("Selection.Copy");
    const Picture picture = CopyAsPicture();
    if (picture.isNull())
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Není vybrán žádný objekt, který by šlo zkopírovat."));
    QGuiApplication::clipboard()->setImage(picture);
}

Picture HostSelection::CopyAsPicture()
{
    auto doc = m_app->activeDocument();
    if (!doc || doc->selection().empty())
        return {};
    // The selection's pointers are copied into a vector of const nodes for pictureOf.
    std::vector<const ShapeNode*> shapes(doc->selection().begin(), doc->selection().end());
    return m_app->pictureOf(shapes);
}

void HostSelection::ScrollIntoView()
{
    m_app->faults().checkCall("Selection.ScrollIntoView");
    // Nothing is emitted when there is no active document or its selection is empty.
    if (auto doc = m_app->activeDocument(); doc && !doc->selection().empty())
        emit doc->revealRequested();
}

}  // namespace host
