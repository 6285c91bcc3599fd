#pragma once
// Rectangles as vector editors write them: each with a gradient element of its own, in user
// space, that refers by xlink:href to a shared stop set — stopsA (linear copies, even
// rectangles) or stopsB (radial copies, odd ones); ten to a row of 18 px, 40 px between rows.
// The caller writes the two stop sets.
#include <QByteArray>
#include <QString>

inline void AppendGradientCopies(int count, QByteArray& defs, QByteArray& body)
{
    for (int i = 0; i < count; ++i) {
        const int x = 10 + 18 * (i % 10), y = 10 + 40 * (i / 10), w = 16, h = 30;
        if (i % 2 == 0)
            defs +=
                QStringLiteral("<linearGradient id=\"copy%1\" xlink:href=\"#stopsA\" gradientUnits=\"userSpaceOnUse\" "
                               "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\"/>")
                    .arg(i)
                    .arg(x)
                    .arg(y)
                    .arg(x + w)
                    .arg(y + h)
                    .toUtf8();
        else
            defs +=
                QStringLiteral("<radialGradient id=\"copy%1\" xlink:href=\"#stopsB\" gradientUnits=\"userSpaceOnUse\" "
                               "cx=\"%2\" cy=\"%3\" fx=\"%4\" fy=\"%3\" r=\"%5\"/>")
                    .arg(i)
                    .arg(x + w / 2.0)
                    .arg(y + h / 2.0)
                    .arg(x + w / 4.0)
                    .arg(w / 2.0)
                    .toUtf8();
        body += QStringLiteral("<rect id=\"r%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" fill=\"url(#copy%1)\"/>")
                    .arg(i)
                    .arg(x)
                    .arg(y)
                    .arg(w)
                    .arg(h)
                    .toUtf8();
    }
}
