#pragma once
// The attributes the outline of an SVG shape is made of, noted by name as an element's
// attributes are read once, so that making the outline looks none up again.
#include "host/formats/svg/SvgAttributeWalk.h"

#include "host/formats/xml/XmlTree.h"
#include <cstddef>

namespace host::svg {

struct ShapeAttributes {
    enum Name { X, Y, Width, Height, Rx, Ry, Cx, Cy, R, X1, Y1, X2, Y2, D, Points, Count };
    // The value of each, or null when the element has none of that name; the first of a name
    // counts, as xml::xml_node::attribute() finds it.
    const char* values[Count] = {};

    ShapeAttributes() = default;
    explicit ShapeAttributes(xml::xml_node element)
    {
        forEachAttribute(element, [this](const char* name, const char* value) { note(name, value); });
    }
    void note(const char* name, const char* value) { noteAt(indexOf(name), value); }
    // The same for a name whose index is known already (-1: none of ours).
    void noteAt(int which, const char* value)
    {
        if (which >= 0 && !values[which])
            values[which] = value;
    }
    // The value, or "" when there is none.
    const char* operator[](Name name) const { return values[name] ? values[name] : ""; }

    // Whether name is word, compared in line: every attribute of every element is asked.
    template <size_t N> static bool is(const char* name, const char (&word)[N])
    {
        for (size_t i = 0; i < N; ++i)
            if (name[i] != word[i])
                return false;
        return true;
    }
    // Which of the names n is; -1 for any other.
    static int indexOf(const char* n)
    {
        switch (n[0]) {
        case 'x': return n[1] ? (n[2] ? -1 : n[1] == '1' ? X1 : n[1] == '2' ? X2 : -1) : X;
        case 'y': return n[1] ? (n[2] ? -1 : n[1] == '1' ? Y1 : n[1] == '2' ? Y2 : -1) : Y;
        case 'w': return is(n, "width") ? Width : -1;
        case 'h': return is(n, "height") ? Height : -1;
        case 'd': return n[1] ? -1 : D;
        case 'p': return is(n, "points") ? Points : -1;
        case 'r':
            if (!n[1])
                return R;
            if (n[2])
                return -1;
            return n[1] == 'x' ? Rx : n[1] == 'y' ? Ry : -1;
        case 'c':
            if (!n[1] || n[2])
                return -1;
            return n[1] == 'x' ? Cx : n[1] == 'y' ? Cy : -1;
        default: return -1;
        }
    }
};

}  // namespace host::svg
