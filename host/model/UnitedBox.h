#pragma once
#include <QRectF>

namespace host {

// The union of two boxes as QRectF::united() makes it, to the last bit, but in line: a group's
// box is the union of its members', found for every group of a file being read.
inline QRectF unitedBox(const QRectF& a, const QRectF& b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    // Each box's edges from its corner and its size, which may be negative.
    auto span = [](double at, double size, double& low, double& high) {
        low = high = at;
        (size < 0 ? low : high) += size;
    };
    double left, right, top, bottom, otherLeft, otherRight, otherTop, otherBottom;
    span(a.x(), a.width(), left, right);
    span(a.y(), a.height(), top, bottom);
    span(b.x(), b.width(), otherLeft, otherRight);
    span(b.y(), b.height(), otherTop, otherBottom);
    // Compared as qMin() and qMax() compare (which side wins a tie or a NaN matters to the bit).
    left = left < otherLeft ? left : otherLeft;
    right = right < otherRight ? otherRight : right;
    top = top < otherTop ? top : otherTop;
    bottom = bottom < otherBottom ? otherBottom : bottom;
    return QRectF(left, top, right - left, bottom - top);
}

}  // namespace host
