/*
 * Parses SVG transform lists into a QTransform and builds the viewport transform of a viewBox and
 * preserveAspectRatio. One template reads the list from either UTF-16 text or ASCII bytes: the
 * character tests are chosen by overload on the view's element type, and the number scanner by
 * template argument. The UTF-8 entry point reads pure ASCII in place and widens any other bytes to
 * a QString first, so both paths see the same characters. viewBoxTransform reads an element's two
 * attributes and leaves the fitting arithmetic to aspectTransform.
 */
#include "host/formats/svg/SvgTransform.h"

#include "host/formats/svg/SvgNumbers.h"

#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

namespace host::svg {

namespace {

bool isSpaceOf(QChar c)
{
    return c.isSpace();
}
bool isSpaceOf(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');  // the ASCII characters QChar::isSpace() takes
}
bool isLetterOf(QChar c)
{
    return c.isLetter();
}
bool isLetterOf(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isChar(QChar c, char want)
{
    return c.unicode() == char16_t(want);
}
bool isChar(char c, char want)
{
    return c == want;
}

// Whether name (a run of letters) is word.
template <class View> bool named(View name, std::string_view word)
{
    // Sizes are compared first, so the loop never indexes past the name: "scaleX" fails here
    // against "scale".
    if (size_t(name.size()) != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (!isChar(name[qsizetype(i)], word[i]))
            return false;
    return true;
}

// The list read from UTF-16 text, or from ASCII bytes as UTF-16 text of the same characters
// reads. No entry takes more than six numbers: the seventh is read only to refuse the entry.
template <class Scanner> QTransform transformList(typename Scanner::View text, bool* ok)
{
    using View = typename Scanner::View;
    QTransform total;
    bool first = true;
    qsizetype p = 0;
    const qsizetype n = qsizetype(text.size());
    auto fail = [&] {
        if (ok)
            *ok = false;
        return QTransform();
    };
    while (true) {
        // Whitespace and commas separate entries, so an empty list, or one of separators only,
        // ends here with the identity and ok set to true.
        while (p < n && (isSpaceOf(text[p]) || isChar(text[p], ',')))
            ++p;
        if (p >= n)
            break;
        const qsizetype nameStart = p;
        // The name may be empty, as in "(1 2)"; then no branch below matches and the list fails.
        while (p < n && isLetterOf(text[p]))
            ++p;
        const View name(text.data() + nameStart, p - nameStart);
        while (p < n && isSpaceOf(text[p]))
            ++p;
        if (p >= n || !isChar(text[p], '('))
            return fail();
        qsizetype close = p;
        // The first ')' closes the entry; everything between the brackets is handed to the
        // scanner.
        while (close < n && !isChar(text[close], ')'))
            ++close;
        if (close >= n)
            return fail();
        // The numbers up to the first text that is none (the rest of the brackets is ignored).
        Scanner numbers(View(text.data() + p + 1, close - p - 1));
        // There are seven slots so that a seventh number is counted: "matrix(1 0 0 1 0 0 9)" gives
        // c == 7, which matches no branch and fails.
        double a[7];
        size_t c = 0;
        while (c < std::size(a) && numbers.number(a[c]))
            ++c;
        p = close + 1;
        QTransform t;
        if (named(name, "matrix") && c == 6)
            t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
        else if (named(name, "translate") && (c == 1 || c == 2))
            t.translate(a[0], c == 2 ? a[1] : 0.0);
        else if (named(name, "scale") && (c == 1 || c == 2))
            t.scale(a[0], c == 2 ? a[1] : a[0]);
        else if (named(name, "rotate") && (c == 1 || c == 3)) {
            // Translating to (cx, cy), rotating, then translating back rotates about that point,
            // as three-argument rotate does.
            if (c == 3)
                t.translate(a[1], a[2]);
            t.rotate(a[0]);
            if (c == 3)
                t.translate(-a[1], -a[2]);
        } else if (named(name, "skewX") && c == 1)
            t = QTransform(1, 0, std::tan(a[0] * M_PI / 180.0), 1, 0, 0);
        else if (named(name, "skewY") && c == 1)
            t = QTransform(1, std::tan(a[0] * M_PI / 180.0), 0, 1, 0, 0);
        else
            return fail();
        // Qt composes row-vector style: the later entry applies first. (The first entry is the
        // list so far, as t * QTransform() would give it.)
        total = first ? t : t * total;
        first = false;
    }
    // ok is set only here on success; every failure goes through fail, which sets it false.
    if (ok)
        *ok = true;
    return total;
}

}  // namespace

QTransform parseTransform(QStringView text, bool* ok)
{
    return transformList<NumberScanner>(text, ok);
}

QTransform parseTransform(std::string_view utf8, bool* ok)
{
    // Pure ASCII is read without building a QString; any other byte sends the text through UTF-8
    // decoding.
    if (isAscii(utf8))
        return transformList<AsciiNumberScanner>(utf8, ok);
    return parseTransform(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), ok);
}

QTransform aspectTransform(const QRectF& content, double width, double height, const QString& preserveAspectRatio)
{
    // The negated test also refuses NaN sizes, not only zero or negative ones.
    if (!(content.width() > 0 && content.height() > 0))
        return {};
    const QString par = preserveAspectRatio.simplified();
    double sx = width / content.width(), sy = height / content.height();
    if (par.startsWith(QLatin1String("none")))
        return QTransform(sx, 0, 0, sy, -content.x() * sx, -content.y() * sy);
    const bool slice = par.contains(QLatin1String("slice"));
    // meet takes the smaller scale so the whole content fits; slice takes the larger so the box is
    // filled. For content 100×50 in a 200×200 box, sx = 2 and sy = 4, so meet gives s = 2, freeX =
    // 0 and freeY = 100, and xMidYMid makes ty = 50.
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    // Only the first word is the alignment; an empty text means xMidYMid.
    const QString align = par.isEmpty() ? QStringLiteral("xMidYMid") : par.section(QLatin1Char(' '), 0, 0);
    double tx = 0, ty = 0;
    const double freeX = width - content.width() * s, freeY = height - content.height() * s;
    // With neither xMid nor xMax the content stays at the left (xMin, tx = 0); the same holds for
    // y below.
    if (align.contains(QLatin1String("xMid")))
        tx = freeX / 2;
    else if (align.contains(QLatin1String("xMax")))
        tx = freeX;
    if (align.contains(QLatin1String("YMid")))
        ty = freeY / 2;
    else if (align.contains(QLatin1String("YMax")))
        ty = freeY;
    // The translation brings the content's origin to (tx, ty) after scaling.
    return QTransform(s, 0, 0, s, tx - content.x() * s, ty - content.y() * s);
}

QTransform viewBoxTransform(xml::xml_node el, double width, double height)
{
    const std::vector<double> vb = parseNumberList(QString::fromUtf8(el.attribute("viewBox").value()));
    // Anything but exactly four numbers with a positive width and height leaves the identity.
    if (vb.size() != 4 || vb[2] <= 0 || vb[3] <= 0)
        return {};
    return aspectTransform(QRectF(vb[0], vb[1], vb[2], vb[3]), width, height,
                           QString::fromUtf8(el.attribute("preserveAspectRatio").value()));
}

}  // namespace host::svg
