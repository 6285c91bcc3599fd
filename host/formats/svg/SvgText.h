#pragma once
// The layout of an SVG <text>: its characters as they are read (white space collapsed or kept;
// <tspan>, <a>, <tref> and included text), placed by the x, y, dx, dy and rotate lists, in
// chunks aligned by their text-anchor and direction, shifted off the baseline where asked, in
// runs drawn with their fonts, fills and strokes.
#include "host/formats/svg/SvgStyle.h"
#include "host/model/ShapeLook.h"

#include "host/formats/xml/XmlTree.h"
#include <functional>
#include <memory>
#include <optional>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace host::svg {

// What a text takes from the drawing around it.
struct TextSources {
    const StyleSheet& sheet;
    QSizeF viewport;  // percentages of x and y
    double opacity = 1.0;  // of the fill and stroke colours, with the element's own
    // The element a <tref> names ("#id", or "file.svg#id" beside the drawing); null: none.
    std::function<xml::xml_node(const QString& href)> element;
    // The text of a file an XInclude names beside the drawing; nothing: it cannot be read.
    std::function<std::optional<QString>(const QString& href)> includedText;
    // The white space the tree leaves out between the tag before an element and the element.
    std::function<QString(xml::xml_node)> spaceBefore;
};

struct TextLayout {
    std::vector<TextRun> runs;
    // For each run, the paint server its fill names (empty: none) and the fill's opacity:
    // the reader lays it out on the text's box once that is known.
    std::vector<std::pair<QString, double>> fillServers;
    QRectF box;  // of the glyphs' advances and heights, user units
    QString content;  // the characters, runs of white space as one
};

// A text in two steps: reading what the tree gives (its characters, their styles and the places
// given them), then placing its runs, which finds their fonts and measures the glyphs. The
// sources are read in the first step only.
class TextDraft {
public:
    TextDraft(xml::xml_node text, const SvgStyle& style, const TextSources& sources);
    ~TextDraft();
    // No characters: placing it lays out no runs.
    bool empty() const;
    // Whether a run's fill is a paint server (the reader lays it out on the text's box).
    bool paintedByServer() const;
    // The characters, runs of white space as one.
    const QString& content() const;
    // The layout (once: the draft is spent).
    TextLayout place();

private:
    class Layout;
    std::unique_ptr<Layout> m_layout;
};

// Both steps at once.
TextLayout layoutText(xml::xml_node text, const SvgStyle& style, const TextSources& sources);

}  // namespace host::svg
