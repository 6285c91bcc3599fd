#pragma once
// Path data ("d") and point lists into painter paths, in user units, or straight into the
// paths a drawing keeps.
#include "host/model/KeptPath.h"

#include <QPainterPath>
#include <QStringView>
#include <string_view>

namespace host::svg {

// Every command (M L H V C S Q T A Z, absolute and relative, implicit repeats). A fault
// ends the path at the last good segment, as SVG renderers do.
QPainterPath parsePathData(QStringView d);
// The same from the UTF-8 text of the attribute, read in place when it is ASCII.
QPainterPath parsePathData(std::string_view utf8);
// The same added to path, which is empty: new, or cleared (a path reused from element to
// element keeps the room it grew).
void parsePathData(std::string_view utf8, QPainterPath& path);
// polyline / polygon "points".
QPainterPath parsePoints(QStringView points, bool close);
QPainterPath parsePoints(std::string_view utf8, bool close);
void parsePoints(std::string_view utf8, bool close, QPainterPath& path);
// The path data as KeptPath(parsePathData(utf8) with fill rule `rule`, to) keeps it, and
// bounds as that path's boundingRect(), read without making the QPainterPath. kept is left
// null when the data draws nothing (parsePathData() would give an empty path). False, with
// kept and bounds left alone, for a path kept whole (to is projective, or the mapped points
// are not ones QPainterPath's building calls give back): make the QPainterPath then.
// userBounds, when given, gets the bounds in user units (the unmapped path's boundingRect()).
bool keepPathData(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds,
                  QRectF* userBounds = nullptr);
// The same for polyline / polygon "points".
bool keepPoints(std::string_view utf8, bool close, const QTransform& to, Qt::FillRule rule, KeptPath& kept,
                QRectF& bounds, QRectF* userBounds = nullptr);
// Whether the path data surely draws something (keepPathData() would keep a path), told from
// as much of its start as shows it. False when it does not, or when what shows it is not ASCII.
bool pathDataDraws(std::string_view utf8);
// The same for polyline / polygon "points".
bool pointsDraw(std::string_view utf8, bool close);
// The bounds in user units of what the path data draws, as the path keepPathData() reads
// gives them (its userBounds), read without keeping the path; false when it draws nothing.
bool pathDataBox(std::string_view utf8, QRectF& box);
// The same for polyline / polygon "points".
bool pointsBox(std::string_view utf8, bool close, QRectF& box);
// What a reader keeps of a path's data mapped through `to` with fill rule `rule`, and its bounds
// (as KeptPath::boundingRect() gives them), as KeptPath::deferred() makes paths: kept by
// keepPathData(), or else whole from parsePathData().
void makePathData(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds);
// The same for polyline and polygon "points".
void makePolyline(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds);
void makePolygon(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds);
// Adds an elliptical arc from the path's current point, as the A command describes it.
void arcTo(QPainterPath& path, double rx, double ry, double xAxisRotation, bool largeArc, bool sweep, double x,
           double y);

}  // namespace host::svg
