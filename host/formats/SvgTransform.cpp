#include "host/formats/SvgTransform.h"

#include "host/formats/SvgNumbers.h"

#include <cmath>
#include <vector>

namespace host::svg {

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
        while (p < n && text[p].isLetter())
            ++p;
        const QStringView name = text.mid(nameStart, p - nameStart);
        while (p < n && text[p].isSpace())
            ++p;
        if (p >= n || text[p] != QLatin1Char('('))
            return fail();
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

}  // namespace host::svg
