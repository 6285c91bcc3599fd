#pragma once
// Kept paths and boxes written out bit for bit, for tests that compare them exactly.
#include "host/model/KeptPath.h"

#include <bit>
#include <cstdint>
#include <QRectF>
#include <string>

// Each element's kind and coordinates' bits, after the fill rule.
inline std::string bitsOf(const host::KeptPath& p)
{
    std::string out = std::to_string(int(p.fillRule())) + ":";
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        out += std::to_string(int(e.type)) + " " + std::to_string(std::bit_cast<uint64_t>(e.x)) + " "
            + std::to_string(std::bit_cast<uint64_t>(e.y)) + ";";
    }
    return out;
}

inline std::string bitsOf(const QRectF& r)
{
    std::string out;
    for (const double v : {r.x(), r.y(), r.width(), r.height()})
        out += std::to_string(std::bit_cast<uint64_t>(v)) + " ";
    return out;
}
