/*
 * Parses SVG transform lists into a QTransform and computes the mapping that fits a viewBox into a
 * given width and height under preserveAspectRatio. parseTransform reads the list one entry at a
 * time and composes each entry into a running total. viewBoxTransform reads an element's viewBox
 * and preserveAspectRatio attributes and passes them to aspectTransform.
 */
#include "host/formats/SvgTransform.h"

#include "host/formats/SvgNumbers.h"

#include <cmath>
#include <vector>

namespace host::svg {

// Entries may be separated by spaces or commas. Each entry's argument count must match one of its
// allowed forms, or the whole list fails. Example: "translate(10) scale(2)" gives total = S*T, so
// the point (1,0) is scaled to (2,0) and then moved to (12,0).
QTransform parseTransform(QStringView text, bool* ok)
{
    QTransform total;
    qsizetype p = 0;
    const qsizetype n = text.size();
    auto fail = [&] {
        if (ok)
            *ok = false;
        return QTransform();
    };
    while (true) {
        while (p < n && (text[p].isSpace() || text[p] == QLatin1Char(',')))
            ++p;
        if (p >= n)
            break;
        const qsizetype nameStart = p;
        // The name is taken as a run of letters. An empty or unknown name still reaches the '('
        // check and then fails the name matching below.
        while (p < n && text[p].isLetter())
            ++p;
        const QStringView name = text.mid(nameStart, p - nameStart);
        while (p < n && text[p].isSpace())
            ++p;
        if (p >= n || text[p] != QLatin1Char('('))
            return fail();
        // The arguments are everything from the '(' up to the next ')'.
        const qsizetype close = text.indexOf(QLatin1Char(')'), p);
        if (close < 0)
            return fail();
        const std::vector<double> a = parseNumberList(text.mid(p + 1, close - p - 1));
        p = close + 1;
        QTransform t;
        const size_t c = a.size();
        if (name == u"matrix" && c == 6)
            t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
        else if (name == u"translate" && (c == 1 || c == 2))
            t.translate(a[0], c == 2 ? a[1] : 0.0);
        else if (name == u"scale" && (c == 1 || c == 2))
            t.scale(a[0], c == 2 ? a[1] : a[0]);
        else if (name == u"rotate" && (c == 1 || c == 3)) {
            // Qt's translate and rotate apply before what is already in t, so a point is first
            // moved so the centre sits at the origin, then rotated, then moved back.
            if (c == 3)
                t.translate(a[1], a[2]);
            t.rotate(a[0]);
            if (c == 3)
                t.translate(-a[1], -a[2]);
        } else if (name == u"skewX" && c == 1)
            t = QTransform(1, 0, std::tan(a[0] * M_PI / 180.0), 1, 0, 0);
        else if (name == u"skewY" && c == 1)
            t = QTransform(1, std::tan(a[0] * M_PI / 180.0), 0, 1, 0, 0);
        else
            return fail();
        // Qt composes row-vector style: the later entry applies first.
        total = t * total;
    }
    if (ok)
        *ok = true;
    return total;
}

// Maps content onto 0..width by 0..height and returns the identity for empty content. Example:
// content 0,0,100,50 into 200×200 gives sx=2, sy=4; meet picks s=2, freeY=100, and YMid gives
// ty=50.
QTransform aspectTransform(const QRectF& content, double width, double height, const QString& preserveAspectRatio)
{
    if (!(content.width() > 0 && content.height() > 0))
        return {};
    const QString par = preserveAspectRatio.simplified();
    double sx = width / content.width(), sy = height / content.height();
    if (par.startsWith(QLatin1String("none")))
        return QTransform(sx, 0, 0, sy, -content.x() * sx, -content.y() * sy);
    const bool slice = par.contains(QLatin1String("slice"));
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    // "slice" anywhere in the value chooses slice. The alignment is the first word; xMin and YMin
    // leave their offsets at 0.
    const QString align = par.isEmpty() ? QStringLiteral("xMidYMid") : par.section(QLatin1Char(' '), 0, 0);
    double tx = 0, ty = 0;
    const double freeX = width - content.width() * s, freeY = height - content.height() * s;
    if (align.contains(QLatin1String("xMid")))
        tx = freeX / 2;
    else if (align.contains(QLatin1String("xMax")))
        tx = freeX;
    if (align.contains(QLatin1String("YMid")))
        ty = freeY / 2;
    else if (align.contains(QLatin1String("YMax")))
        ty = freeY;
    return QTransform(s, 0, 0, s, tx - content.x() * s, ty - content.y() * s);
}

QTransform viewBoxTransform(xml::xml_node el, double width, double height)
{
    const std::vector<double> vb = parseNumberList(QString::fromUtf8(el.attribute("viewBox").value()));
    // Unless there are exactly four numbers with a positive width and height, no mapping is
    // applied.
    if (vb.size() != 4 || vb[2] <= 0 || vb[3] <= 0)
        return {};
    return aspectTransform(QRectF(vb[0], vb[1], vb[2], vb[3]), width, height,
                           QString::fromUtf8(el.attribute("preserveAspectRatio").value()));
}

}  // namespace host::svg
