/*
 * Reads an SVG text element into a flat list of characters, each tied to a span that holds the
 * style and baseline shift it was read under, then places them and measures them. The constructor
 * of Layout does all the reading. It follows tspan, a, textPath, tref and XInclude children,
 * collapses white space, and copies the x, y, dx, dy and rotate lists onto the characters. place()
 * cuts the characters into runs wherever a position, span or rotation changes. It groups the runs
 * into chunks that start at absolute positions, shifts each chunk by its anchor, and unites the
 * run boxes. The sources are dropped after reading, so place() uses only what the constructor
 * stored.
 */
#include "host/formats/svg/SvgText.h"

#include "host/formats/svg/FontMatch.h"
#include "host/formats/svg/SvgNumbers.h"

#include <algorithm>
#include <cstring>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

namespace host::svg {

namespace {

// Fonts are laid out at this pixel size and scaled to the text's own.
constexpr double kFontPixels = 64.0;
// Text elements nested deeper than this are not read.
constexpr int kMaxDepth = 256;

const char* const kXIncludeNamespace = "http://www.w3.org/2001/XInclude";

// The namespace an element's prefix stands for, from the nearest declaration above it.
std::string namespaceOf(xml::xml_node el)
{
    // For an element named "xi:include" the declaration looked for is "xmlns:xi"; an unprefixed
    // name looks for the default "xmlns".
    const char* name = el.name();
    const char* colon = std::strchr(name, ':');
    const std::string attribute = colon ? "xmlns:" + std::string(name, size_t(colon - name)) : std::string("xmlns");
    // The walk starts at the element itself, so its own declaration wins; with none on any
    // ancestor the result is empty and matches no namespace.
    for (xml::xml_node n = el; n; n = n.parent())
        if (const xml::xml_attribute a = n.attribute(attribute.c_str()))
            return a.value();
    return {};
}

bool isXInclude(xml::xml_node el)
{
    // Both the local name and the resolved namespace must match, so a prefixed "include" from
    // another namespace is not taken.
    return !std::strcmp(localName(el), "include") && namespaceOf(el) == kXIncludeNamespace;
}

// All the character data below an element, in document order.
QString flattenedText(xml::xml_node el)
{
    QString text;
    // Only character data and nested elements contribute; comments and processing instructions are
    // skipped.
    for (xml::xml_node n = el.first_child(); n; n = n.next_sibling()) {
        if (n.type() == xml::node_pcdata || n.type() == xml::node_cdata)
            text += QString::fromUtf8(n.value());
        else if (n.type() == xml::node_element)
            text += flattenedText(n);
    }
    return text;
}

// Whether white space is kept as written: the nearest xml:space at or above the element.
bool preservesSpace(xml::xml_node el, bool inherited)
{
    const xml::xml_attribute a = el.attribute("xml:space");
    // Any value other than "preserve" turns preservation off; only an absent attribute inherits.
    return a ? !std::strcmp(a.value(), "preserve") : inherited;
}

// A baseline-shift in user units, upwards.
double baselineShiftOf(const QString& value, double fontSize)
{
    if (value.isEmpty() || value == QLatin1String("baseline"))
        return 0.0;
    // With a font size of 20, "sub" gives -4 and "super" gives 8; any other value is read as a
    // length relative to the font size.
    if (value == QLatin1String("sub"))
        return -0.2 * fontSize;
    if (value == QLatin1String("super"))
        return 0.4 * fontSize;
    return lengthOr(QStringView(value), 0.0, fontSize, fontSize);
}

// A list of lengths (x, y, dx, dy); it ends at the first value that is not one.
std::vector<double> lengthList(const char* text, double percentBase, double fontSize)
{
    std::vector<double> values;
    // Static, so the pattern is compiled once. Runs of spaces and commas split the list, and empty
    // parts are skipped: "10, 20 foo 30" gives {10, 20}.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    for (const QString& part : QString::fromUtf8(text).split(separators, Qt::SkipEmptyParts)) {
        double v = 0;
        if (!parseLength(part, v, percentBase, fontSize))
            break;
        values.push_back(v);
    }
    return values;
}

QFont fontOf(const SvgStyle& style)
{
    // Every font is made at kFontPixels, and runs scale it to the style's size afterwards.
    QFont font;
    // When no family matches, the default family of QFont stays.
    if (const QString family = matchFontFamily(style.fontFamily()); !family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(int(kFontPixels));
    font.setWeight(QFont::Weight(std::clamp(style.fontWeight, 1, 1000)));
    font.setItalic(style.italic);
    // Spacing is given in user units but applies at 64 px: with font size 16 the scale is 0.25, so
    // a letter spacing of 2 is set as 8.
    const double scale = style.fontSize / kFontPixels;
    if (style.letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing / scale);
    if (style.wordSpacing != 0.0)
        font.setWordSpacing(style.wordSpacing / scale);
    return font;
}

}  // namespace

// The text's characters with the style they are drawn in, then their places.
class TextDraft::Layout {
public:
    // Reads what the tree gives: the characters, their styles and the places given them.
    Layout(xml::xml_node text, const SvgStyle& style, const TextSources& sources)
        : m_sources(&sources)
        , m_opacity(sources.opacity)
    {
        // Only ancestors above the text element count here; the text element's own xml:space is
        // applied by preservesSpace in the next call.
        bool preserve = false;
        for (xml::xml_node a = text.parent(); a; a = a.parent())
            if (const xml::xml_attribute s = a.attribute("xml:space")) {
                preserve = !std::strcmp(s.value(), "preserve");
                break;
            }
        collect(text, style, baselineShiftOf(style.baselineShift(), style.fontSize), preservesSpace(text, preserve), 0);
        // Trailing white space is dropped as leading white space was.
        while (!m_chars.empty() && m_chars.back().collapsible && m_chars.back().text == QLatin1String(" "))
            m_chars.pop_back();
        // Trailing spaces were removed after the ranges were recorded, so ends are clamped to keep
        // assignPositions inside m_chars.
        for (Placed& p : m_placed)
            p.end = std::min(p.end, m_chars.size());
        assignPositions();
        // The ranges hold tree nodes and are only needed for reading.
        m_placed.clear();
        for (const Char& c : m_chars)
            m_content += c.text;
        // simplified() also trims and merges preserved white space, so content differs from the
        // laid-out text.
        m_content = m_content.simplified();
        // place() must not touch the sources from here on, since they belong to the caller.
        m_sources = nullptr;  // what reading needed is left behind
    }

    bool empty() const { return m_chars.empty(); }
    bool paintedByServer() const
    {
        return std::any_of(m_spans.begin(), m_spans.end(), [](const Span& span) {
            return span.style.visible && span.style.fill.kind == SvgPaint::Kind::Url;
        });
    }
    const QString& content() const { return m_content; }

    // The runs placed with their fonts, and the box they take.
    TextLayout place()
    {
        // m_out is moved out, which is why a draft can be placed once.
        placeRuns();
        m_out.content = m_content;
        return std::move(m_out);
    }

private:
    struct Span {
        SvgStyle style;
        // Added to y with the sign flipped in addRun, since y grows downwards.
        double shift = 0.0;  // baseline shift, user units upwards
    };
    struct Char {
        QString text;  // one code point
        int span = 0;
        bool collapsible = false;  // white space read without xml:space="preserve"
        std::optional<double> x, y, rotate;
        double dx = 0.0, dy = 0.0;
    };
    // An element whose position lists apply to characters [start, end).
    struct Placed {
        xml::xml_node element;
        size_t start = 0, end = 0;
        double fontSize = 16.0;
    };

    static bool hasPositions(xml::xml_node el)
    {
        return el.attribute("x") || el.attribute("y") || el.attribute("dx") || el.attribute("dy")
            || el.attribute("rotate");
    }

    void collect(xml::xml_node el, const SvgStyle& style, double shift, bool preserve, int depth)
    {
        // Every collected element gets a span index, even one that yields no characters;
        // characters refer to spans by index.
        const int span = int(m_spans.size());
        m_spans.push_back({style, shift});
        // The entry is pushed before the children are read, so outer elements come before inner
        // ones in m_placed; its end is filled in after them.
        const size_t placed = m_placed.size();
        if (hasPositions(el))
            m_placed.push_back({el, m_chars.size(), 0, style.fontSize});
        // A tref gets the target's flattened text in its own span, and its own children are not
        // read.
        if (!std::strcmp(localName(el), "tref")) {
            if (m_sources->element)
                if (const xml::xml_node target = m_sources->element(QString::fromUtf8(hrefOf(el))))
                    addText(flattenedText(target), span, preserve);
        } else
            collectChildren(el, style, span, shift, preserve, depth);
        if (placed < m_placed.size())
            m_placed[placed].end = m_chars.size();
    }

    void collectChildren(xml::xml_node el, const SvgStyle& style, int span, double shift, bool preserve, int depth)
    {
        // spaceBefore is asked only for an element with no text node directly before it, including
        // a first child.
        bool afterText = false;
        for (xml::xml_node n = el.first_child(); n; n = n.next_sibling()) {
            const bool text = n.type() == xml::node_pcdata || n.type() == xml::node_cdata;
            if (text)
                addText(QString::fromUtf8(n.value()), span, preserve);
            else if (n.type() == xml::node_element && !afterText && m_sources->spaceBefore)
                addText(m_sources->spaceBefore(n), span, preserve);
            afterText = text;
            // Elements beyond kMaxDepth are skipped, after any white space before them was already
            // added.
            if (n.type() != xml::node_element || depth >= kMaxDepth)
                continue;
            // The cheap check for a colon runs before the walk for a namespace declaration.
            if (std::strchr(n.name(), ':') && isXInclude(n)) {
                include(n, style, span, shift, preserve, depth);
                continue;
            }
            const char* name = localName(n);
            // Any other element, for example a title, is skipped together with its text.
            if (std::strcmp(name, "tspan") && std::strcmp(name, "a") && std::strcmp(name, "textPath")
                && std::strcmp(name, "tref"))
                continue;
            // m_scratch is a buffer reused by every computeStyle call.
            const SvgStyle inner = computeStyle(style, n, m_sources->sheet, m_scratch);
            if (inner.display)
                collect(n, inner, shift + baselineShiftOf(inner.baselineShift(), inner.fontSize),
                        preservesSpace(n, preserve), depth + 1);
        }
    }

    // An XInclude of a text file: its text, or what its fallback holds when it cannot be read.
    void include(xml::xml_node n, const SvgStyle& style, int span, double shift, bool preserve, int depth)
    {
        // The text is used only for parse="text" when the callback gives a value; otherwise the
        // fallback children are read in the including element's span.
        if (!std::strcmp(n.attribute("parse").value(), "text") && m_sources->includedText)
            if (const std::optional<QString> text =
                    m_sources->includedText(QString::fromUtf8(n.attribute("href").value()))) {
                addText(*text, span, preserve);
                return;
            }
        for (xml::xml_node f = n.first_child(); f; f = f.next_sibling())
            if (f.type() == xml::node_element && !std::strcmp(localName(f), "fallback"))
                collectChildren(f, style, span, shift, preserve, depth + 1);
    }

    static const char* hrefOf(xml::xml_node n)
    {
        const char* h = n.attribute("href").value();
        // A non-empty plain href wins over xlink:href.
        return *h ? h : n.attribute("xlink:href").value();
    }

    // Character data as SVG lays it out: kept as written (new lines and tabs as spaces), or
    // without new lines, tabs as spaces, and no space at the start or after another.
    void addText(const QString& raw, int span, bool preserve)
    {
        for (qsizetype i = 0; i < raw.size(); ++i) {
            QString c(raw[i]);
            // A surrogate pair stays one Char, so position lists count code points rather than
            // UTF-16 units.
            if (raw[i].isHighSurrogate() && i + 1 < raw.size() && raw[i + 1].isLowSurrogate())
                c += raw[++i];
            const bool space = c == QLatin1String(" ") || c == QLatin1String("\t");
            const bool newLine = c == QLatin1String("\n") || c == QLatin1String("\r");
            // Without preservation, "a \n  b" gives "a b": line breaks are dropped, and spaces and
            // tabs are dropped at the start or after a space.
            if (!preserve && (newLine || (space && (m_chars.empty() || m_chars.back().text == QLatin1String(" ")))))
                continue;
            // With preservation, line breaks and tabs each become one space.
            if (space || newLine)
                c = QStringLiteral(" ");
            Char ch;
            ch.text = std::move(c);
            ch.span = span;
            ch.collapsible = !preserve;
            m_chars.push_back(std::move(ch));
        }
    }

    // The position lists, outer elements first: an inner element's values replace theirs
    // for its own characters. A rotation list's last value turns the characters after it.
    void assignPositions()
    {
        // Outer ranges are handled first, so an inner element's values overwrite them for its own
        // characters.
        for (const Placed& p : m_placed) {
            if (p.start >= p.end)
                continue;
            const size_t count = p.end - p.start;
            const xml::xml_node el = p.element;
            const double w = m_sources->viewport.width(), h = m_sources->viewport.height();
            auto assign = [&](const char* attr, double base, auto set) {
                if (const char* v = el.attribute(attr).value(); *v) {
                    const std::vector<double> values = lengthList(v, base, p.fontSize);
                    // Only as many values as there are characters are used. A shorter list leaves
                    // the remaining characters as set by outer elements, and percentages of x are
                    // of the viewport width.
                    for (size_t k = 0; k < std::min(count, values.size()); ++k)
                        set(m_chars[p.start + k], values[k]);
                }
            };
            assign("x", w, [](Char& c, double v) { c.x = v; });
            assign("y", h, [](Char& c, double v) { c.y = v; });
            assign("dx", w, [](Char& c, double v) { c.dx = v; });
            assign("dy", h, [](Char& c, double v) { c.dy = v; });
            if (const char* v = el.attribute("rotate").value(); *v) {
                const std::vector<double> angles = parseNumberList(QString::fromUtf8(v));
                // With angles {10, 20} and four characters the rotations are 10, 20, 20, 20.
                for (size_t k = 0; k < count && !angles.empty(); ++k)
                    m_chars[p.start + k].rotate = angles[std::min(k, angles.size() - 1)];
            }
        }
    }

    const QFont& fontOfSpan(int span)
    {
        // One font per span, made on first use.
        auto it = m_fonts.find(span);
        if (it == m_fonts.end())
            it = m_fonts.insert(span, fontOf(m_spans[size_t(span)].style));
        return *it;
    }

    void placeRuns()
    {
        struct Chunk {
            size_t firstRun;
            const SvgStyle* style;  // of its first character
        };
        std::vector<Chunk> chunks;
        std::vector<double> widths;
        QPointF pen;
        size_t runStart = 0;
        const size_t n = m_chars.size();
        auto rotation = [&](size_t i) { return m_chars[i].rotate.value_or(0.0); };
        // Running to n inclusive flushes the last run.
        for (size_t i = 0; i <= n; ++i) {
            if (i < n && i > 0) {
                const Char& c = m_chars[i];
                // A run breaks where a character has a position of its own, changes span, or where
                // it or the previous character is rotated, so each rotated character is a run by
                // itself.
                const bool breaks = c.x || c.y || c.dx != 0.0 || c.dy != 0.0 || c.span != m_chars[i - 1].span
                    || rotation(i) != 0.0 || rotation(i - 1) != 0.0;
                if (!breaks)
                    continue;
            }
            // chunks.back() always exists, since index 0 started a chunk.
            if (i > 0)
                addRun(runStart, i, chunks.back().style->rightToLeft, pen, widths);
            if (i == n)
                break;
            const Char& c = m_chars[i];
            // An absolute x or y starts a new chunk, and a missing coordinate keeps the pen's.
            if (i == 0 || c.x || c.y) {
                pen = QPointF(c.x.value_or(pen.x()), c.y.value_or(pen.y()));
                chunks.push_back({m_out.runs.size(), &m_spans[size_t(c.span)].style});
            }
            // dx and dy apply after any absolute position.
            pen += QPointF(c.dx, c.dy);
            runStart = i;
        }
        // The end marker bounds the last chunk's runs; its null style is never read, because k + 1
        // stays below the size.
        chunks.push_back({m_out.runs.size(), nullptr});
        // Each chunk aligned by its anchor: its advance starts, is centred or ends at its x.
        for (size_t k = 0; k + 1 < chunks.size(); ++k) {
            const QString& anchor = chunks[k].style->textAnchor();
            const double share = anchor == QLatin1String("middle") ? 0.5 : anchor == QLatin1String("end") ? 1.0 : 0.0;
            if (share == 0.0)
                continue;
            // left stays above right only for a chunk without runs.
            double left = 1e300, right = -1e300;
            for (size_t r = chunks[k].firstRun; r < chunks[k + 1].firstRun; ++r) {
                left = std::min(left, m_out.runs[r].origin.x());
                right = std::max(right, m_out.runs[r].origin.x() + widths[r]);
            }
            if (left > right)
                continue;
            // Right to left, the advance runs leftwards from the x: it moves the other way.
            const double shift = (right - left) * share * (chunks[k].style->rightToLeft ? 1.0 : -1.0);
            for (size_t r = chunks[k].firstRun; r < chunks[k + 1].firstRun; ++r)
                m_out.runs[r].origin.rx() += shift;
        }
        for (size_t r = 0; r < m_out.runs.size(); ++r) {
            const TextRun& run = m_out.runs[r];
            const QFontMetricsF fm(run.font);
            // The box reaches the ascent above the baseline and is as tall as the line, both
            // scaled from 64 px.
            const QRectF local(0, -fm.ascent() * run.scale, widths[r], fm.height() * run.scale);
            // The rotation is about the run's origin, and then the run is translated there.
            const QRectF box =
                (QTransform().rotate(run.rotate) * QTransform::fromTranslate(run.origin.x(), run.origin.y()))
                    .mapRect(local);
            m_out.box = m_out.box.isNull() ? box : m_out.box.united(box);
        }
    }

    // Characters [start, end) of one span, one after another from the pen (leftwards from it
    // right to left).
    void addRun(size_t start, size_t end, bool rightToLeft, QPointF& pen, std::vector<double>& widths)
    {
        const Char& first = m_chars[start];
        const Span& span = m_spans[size_t(first.span)];
        const SvgStyle& style = span.style;
        TextRun run;
        for (size_t i = start; i < end; ++i)
            run.text += m_chars[i].text;
        run.font = fontOfSpan(first.span);
        run.scale = style.fontSize / kFontPixels;
        run.rotate = first.rotate.value_or(0.0);
        // Right to left, the pen moves before the origin is taken, so the origin is still the
        // run's left edge.
        const double width = QFontMetricsF(run.font).horizontalAdvance(run.text) * run.scale;
        if (rightToLeft)
            pen.rx() -= width;
        run.origin = pen - QPointF(0, span.shift);
        if (!rightToLeft)
            pen.rx() += width;
        QString server;
        double serverAlpha = 0;
        if (style.visible) {
            const double opacity = m_opacity;
            SvgPaint fill = style.fill;
            // A paint-server fill is recorded with its opacity, and the run is coloured with the
            // fallback colour, or black without one.
            if (fill.kind == SvgPaint::Kind::Url) {
                server = fill.url;
                serverAlpha = style.fillOpacity * opacity;
                fill = fill.hasFallback ? SvgPaint::ofColor(fill.fallbackColor) : SvgPaint::ofColor(Qt::black);
            }
            if (fill.kind == SvgPaint::Kind::Color || fill.kind == SvgPaint::Kind::CurrentColor) {
                run.color = style.resolve(fill);
                // The colour's own alpha is multiplied by the fill opacity and the text's opacity,
                // then clamped to [0, 1].
                run.color.setAlphaF(float(std::clamp(run.color.alphaF() * style.fillOpacity * opacity, 0.0, 1.0)));
            }
            SvgPaint stroke = style.stroke;
            // A stroke server is never recorded: only a valid fallback colour is drawn, otherwise
            // nothing.
            if (stroke.kind == SvgPaint::Kind::Url)
                stroke = stroke.hasFallback && stroke.fallbackColor.isValid() ? SvgPaint::ofColor(stroke.fallbackColor)
                                                                              : SvgPaint::none();
            // A stroke width of zero leaves the run without a pen.
            if ((stroke.kind == SvgPaint::Kind::Color || stroke.kind == SvgPaint::Kind::CurrentColor)
                && style.strokeWidth > 0) {
                QColor c = style.resolve(stroke);
                c.setAlphaF(float(std::clamp(c.alphaF() * style.strokeOpacity * opacity, 0.0, 1.0)));
                run.stroke = QPen(c, style.strokeWidth, Qt::SolidLine, style.lineCap, style.lineJoin);
                run.stroke.setMiterLimit(style.miterLimit);
                run.strokeFirst = style.strokeFirst;
            }
        }
        widths.push_back(width);
        m_out.runs.push_back(std::move(run));
        // fillServers stays parallel to runs, with an empty name where no server is named.
        m_out.fillServers.emplace_back(server, serverAlpha);
    }

    const TextSources* m_sources;  // while the tree is read
    double m_opacity;
    QString m_content;
    std::vector<Span> m_spans;
    std::vector<Char> m_chars;
    std::vector<Placed> m_placed;
    QHash<int, QFont> m_fonts;
    std::vector<const Declaration*> m_scratch;
    TextLayout m_out;
};

TextDraft::TextDraft(xml::xml_node text, const SvgStyle& style, const TextSources& sources)
    : m_layout(std::make_unique<Layout>(text, style, sources))
{
}

TextDraft::~TextDraft() = default;

bool TextDraft::empty() const
{
    return m_layout->empty();
}

bool TextDraft::paintedByServer() const
{
    return m_layout->paintedByServer();
}

const QString& TextDraft::content() const
{
    return m_layout->content();
}

TextLayout TextDraft::place()
{
    return m_layout->place();
}

TextLayout layoutText(xml::xml_node text, const SvgStyle& style, const TextSources& sources)
{
    // The draft is a temporary that is read and placed at once.
    return TextDraft(text, style, sources).place();
}

}  // namespace host::svg
