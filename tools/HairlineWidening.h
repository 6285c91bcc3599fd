#pragma once
// The metafile corpus check's reference for WMF draws pens as the format's own system does:
// a pen thinner than one device pixel (a width of zero included) still draws one pixel wide.
// inkscape's reading of a WMF, saved as plain SVG, is given that rule here before inkscape
// draws it: every stroke under one pixel of the picture it will be drawn on is widened to
// one pixel.
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <string>
#include <vector>

namespace tinto_check {

namespace hairline_detail {

// A length in user units (px), or NaN when it has a unit this check does not follow (%, em).
inline double length(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin)
        return std::nan("");
    std::string unit(end);
    unit.erase(0, unit.find_first_not_of(" \t"));
    unit.erase(unit.find_last_not_of(" \t") + 1);
    static const std::pair<const char*, double> units[] = {
        {"", 1}, {"px", 1}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}, {"pt", 96 / 72.0}, {"pc", 16}};
    for (const auto& [name, factor] : units)
        if (unit == name)
            return v * factor;
    return std::nan("");
}

// The value of a property from the element's style attribute, else its presentation
// attribute; empty when neither names it.
inline std::string property(const pugi::xml_node& e, const char* name)
{
    const std::string style = e.attribute("style").value();
    const size_t nameSize = std::strlen(name);
    for (size_t at = 0; at < style.size();) {
        size_t end = style.find(';', at);
        if (end == std::string::npos)
            end = style.size();
        const std::string decl = style.substr(at, end - at);
        const size_t colon = decl.find(':');
        if (colon != std::string::npos) {
            std::string key = decl.substr(0, colon);
            key.erase(0, key.find_first_not_of(" \t\n"));
            key.erase(key.find_last_not_of(" \t\n") + 1);
            if (key.size() == nameSize && key == name)
                return decl.substr(colon + 1);
        }
        at = end + 1;
    }
    return e.attribute(name).value();
}

// The element's style with stroke-width set to value (replaced where it was, else appended).
inline void setStrokeWidth(pugi::xml_node& e, double value)
{
    std::string style = e.attribute("style").value(), out;
    for (size_t at = 0; at < style.size();) {
        size_t end = style.find(';', at);
        if (end == std::string::npos)
            end = style.size();
        const std::string decl = style.substr(at, end - at);
        const size_t colon = decl.find(':');
        std::string key = colon == std::string::npos ? std::string() : decl.substr(0, colon);
        key.erase(0, key.find_first_not_of(" \t\n"));
        key.erase(key.find_last_not_of(" \t\n") + 1);
        if (key != "stroke-width" && decl.find_first_not_of(" \t\n") != std::string::npos)
            out += decl + ';';
        at = end + 1;
    }
    out += "stroke-width:" + QString::number(value, 'g', 9).toStdString() + "px";
    (e.attribute("style") ? e.attribute("style") : e.append_attribute("style")).set_value(out.c_str());
}

// What separates the numbers of a list in SVG.
inline const QRegularExpression& separators()
{
    static const QRegularExpression re(QStringLiteral("[\\s,]+"));
    return re;
}

// The transform attribute's matrix (matrix, translate, scale, rotate, skewX, skewY, in order).
inline QTransform transform(const char* text)
{
    QTransform m;
    const QString s = QString::fromUtf8(text);
    qsizetype at = 0;
    while (true) {
        const qsizetype open = s.indexOf(QLatin1Char('('), at), close = s.indexOf(QLatin1Char(')'), open);
        if (open < 0 || close < 0)
            return m;
        const QString name = s.mid(at, open - at).remove(QLatin1Char(',')).trimmed();
        std::vector<double> v;
        for (const QString& n : s.mid(open + 1, close - open - 1).split(separators(), Qt::SkipEmptyParts))
            v.push_back(n.toDouble());
        const size_t given = v.size();
        v.resize(6, 0.0);
        QTransform t;
        if (name == QLatin1String("matrix"))
            t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        else if (name == QLatin1String("translate"))
            t.translate(v[0], v[1]);
        else if (name == QLatin1String("scale"))
            t.scale(v[0], given > 1 ? v[1] : v[0]);
        else if (name == QLatin1String("rotate"))
            t.rotate(v[0]);
        else if (name == QLatin1String("skewX"))
            t.shear(std::tan(v[0] * M_PI / 180), 0);
        else if (name == QLatin1String("skewY"))
            t.shear(0, std::tan(v[0] * M_PI / 180));
        m = t * m;
        at = close + 1;
    }
}

inline bool drawsStroke(const char* tag)
{
    for (const char* shape : {"path", "line", "polyline", "polygon", "rect", "circle", "ellipse", "text"})
        if (std::strcmp(tag, shape) == 0)
            return true;
    return false;
}

// Widens the element's stroke and those under it; what is only referenced (definitions,
// patterns, clips) is left alone. stroke and width are what the element inherits.
inline int widen(pugi::xml_node e, const QTransform& parent, std::string stroke, double width)
{
    const std::string tag = e.name();
    if (tag == "defs" || tag == "pattern" || tag == "marker" || tag == "symbol" || tag == "clipPath" || tag == "mask")
        return 0;
    const QTransform m = transform(e.attribute("transform").value()) * parent;
    if (std::string own = property(e, "stroke"); !own.empty() && own != "inherit")
        stroke = own.substr(std::min(own.size(), own.find_first_not_of(' ')));
    if (const std::string own = property(e, "stroke-width"); !own.empty() && own != "inherit")
        width = length(own);
    int widened = 0;
    if (drawsStroke(tag.c_str()) && stroke.rfind("none", 0) != 0 && !std::isnan(width)) {
        // The pen's width in device pixels; for a drawing scaled unevenly, by the mean of its axes.
        const double scale = std::sqrt(std::abs(m.determinant()));
        if (scale > 0 && width * scale < 1) {
            setStrokeWidth(e, 1 / scale);
            ++widened;
        }
    }
    for (pugi::xml_node child = e.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            widened += widen(child, m, stroke, width);
    return widened;
}

}  // namespace hairline_detail

// Widens every stroke under one pixel of a picture pictureWidth pixels wide of the whole page;
// returns how many were widened.
inline int widenHairlines(pugi::xml_document& svg, int pictureWidth)
{
    pugi::xml_node root = svg.child("svg");
    double pageWidth = hairline_detail::length(root.attribute("width").value());
    if (const QStringList box = QString::fromUtf8(root.attribute("viewBox").value())
                                    .split(hairline_detail::separators(), Qt::SkipEmptyParts);
        box.size() == 4)
        pageWidth = box[2].toDouble();
    if (!(pageWidth > 0))
        return 0;
    const double pixels = pictureWidth / pageWidth;
    // SVG's initial stroke is none and its initial width 1.
    return hairline_detail::widen(root, QTransform::fromScale(pixels, pixels), "none", 1.0);
}

}  // namespace tinto_check
