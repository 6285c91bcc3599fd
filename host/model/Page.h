#pragma once
// One page of a document: its name, its size and the pages drawn beneath its own objects.
// A drawing file has one page; an office document has many (slides over their layouts and
// masters, sheets, pages over their master pages). The page's objects are a run of the
// document's top-level shapes (DocumentModel::pageShapes), so a node carries no page of its own.
#include <cstdint>
#include <QRectF>
#include <QString>
#include <vector>

namespace host {

struct Page {
    QString name;
    // The page in document points, in its objects' coordinates; empty when the file declares
    // no size, and its objects' bounds stand for it.
    QRectF box;
    // Pages whose objects are drawn beneath this page's own, back first (a slide: its master,
    // then its layout). They are shown here but chosen only on their own page; the list is not
    // followed further (a layout's own underlay is not drawn under the slide unless listed).
    std::vector<uint32_t> underlay;
    // How many of the document's top-level shapes, after those of the pages before, are its own.
    size_t count = 0;
};

}  // namespace host
