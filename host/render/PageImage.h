#pragma once
// A document drawn on its page: the whole page scaled into an image of a given size, on white,
// as other viewers show a drawing file. Checks against other renderers and previews use it.
#include <QImage>
#include <QSize>

namespace host {

class DocumentModel;

namespace render {

// The document's page (its objects' bounds when it declares none) scaled to fit size, its
// proportions kept, from the top left corner.
QImage renderPage(const DocumentModel& document, QSize size);

}  // namespace render
}  // namespace host
