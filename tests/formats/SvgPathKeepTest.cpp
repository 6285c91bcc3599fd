// Path data and point lists read straight into a kept path give what reading them into a
// QPainterPath and keeping that gives: the same elements, bit for bit, and the same bounds.
#include "KeptPathBits.h"

#include "host/formats/svg/SvgPath.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QTransform>
#include <random>
#include <string>

using namespace host::svg;

namespace {

const QTransform kTransforms[] = {QTransform(), QTransform::fromTranslate(3.25, -7.5), QTransform::fromScale(0.75, 1.5),
                                  QTransform(0.8, 0.6, -0.6, 0.8, 10, 20), QTransform::fromScale(1e-300, 1e-300)};

QTransform projective()
{
    QTransform to;
    to.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    return to;
}

// What a path kept whole, as a QPainterPath, holds on the heap.
size_t wholeBytes()
{
    QPainterPath line(QPointF(0, 0));
    line.lineTo(5, 5);
    return host::KeptPath(line, projective()).heapBytes();
}

// Keeps the text both ways and compares; `what` names the case.
void expectSameAsThroughQPainterPath(const std::string& text, bool pathData, bool close = false)
{
    for (const QTransform& to : kTransforms) {
        for (const Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
            QPainterPath made =
                pathData ? parsePathData(std::string_view(text)) : parsePoints(std::string_view(text), close);
            made.setFillRule(rule);
            QRectF bounds(1, 2, 3, 4), userBounds;
            host::KeptPath kept;
            const bool direct = pathData ? keepPathData(text, to, rule, kept, bounds, &userBounds)
                                         : keepPoints(text, close, to, rule, kept, bounds, &userBounds);
            const std::string what = text + " at " + std::to_string(to.m11()) + "," + std::to_string(to.m12());
            // Told from its start whether it draws: never yes for a path without elements, and
            // always for ASCII text with them (other text is read in full).
            const bool draws = pathData ? pathDataDraws(text) : pointsDraw(text, close);
            const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
            EXPECT_FALSE(draws && made.isEmpty()) << what;
            EXPECT_TRUE(draws || made.isEmpty() || !ascii) << what;
            // Its box in user units read without keeping it: the path's, or none when empty.
            QRectF box;
            const bool boxed = pathData ? pathDataBox(text, box) : pointsBox(text, close, box);
            EXPECT_EQ(boxed, !made.isEmpty()) << what;
            if (boxed) {
                EXPECT_EQ(bitsOf(box), bitsOf(made.boundingRect())) << what;
            }
            if (made.isEmpty()) {
                EXPECT_TRUE(direct) << what;
                EXPECT_FALSE(kept) << what;
                continue;
            }
            const host::KeptPath want(made, to);
            // Made when first used from where the text lies in a file: as read now.
            const QByteArray file = "<path d='" + QByteArray::fromStdString(text) + "'/>";
            const host::KeptPath later = host::KeptPath::deferred(file, 9, qsizetype(text.size()), to, rule,
                                                                  pathData    ? makePathData
                                                                      : close ? makePolygon
                                                                              : makePolyline);
            EXPECT_TRUE(later.isDeferred()) << what;
            EXPECT_EQ(bitsOf(later), bitsOf(want)) << what;
            EXPECT_EQ(bitsOf(later.boundingRect()), bitsOf(want.boundingRect())) << what;
            if (!direct) {
                // Left to the QPainterPath: only for a path that is then kept whole.
                EXPECT_EQ(want.heapBytes(), wholeBytes()) << what;
                EXPECT_EQ(bitsOf(bounds), bitsOf(QRectF(1, 2, 3, 4))) << what;
                continue;
            }
            EXPECT_EQ(bitsOf(kept), bitsOf(want)) << what;
            EXPECT_EQ(kept.heapBytes(), want.heapBytes()) << what;
            EXPECT_EQ(bitsOf(bounds), bitsOf(want.boundingRect())) << what;
            EXPECT_EQ(bitsOf(userBounds), bitsOf(made.boundingRect())) << what;
        }
    }
}

TEST(SvgPathKeep, PathDataKeptDirectlyIsKeptAsThroughAPainterPath)
{
    // Every command; and the cases in which QPainterPath's building calls drop, merge or add
    // points: lines and curves that go nowhere (exactly or all but), closes that end at or all
    // but at the start, segments after a close (a move is added), moves in a row, points too
    // far out, faults, empty data, text that is not ASCII.
    const char* const cases[] = {"M0 0L4 0L4 4C3 5 1 5 0 4Z",
                                 "m10,10 l5-5h3v-2.5 c1 1 2 2 3 3 s4 4 5 5 q1 2 3 4 t5 6 a5 5 0 0 1 10 0 z",
                                 "M1 1 L1 1 L1.0000000000000002 1 L2 2",
                                 "M1 1 C1 1 1 1 1 1 Q1 1 1 1 L2 2 C2 2 2 2 2 2.0000000000000004",
                                 "M0 0 L10 0 L10 10 L1e-13 0 Z",
                                 "M3 3 L10 0 L10 10 L3.0000000000000004 3 Z",
                                 "M0 0 L4 0 L4 4 Z L 8 8 Z Z M 1 1 l 2 2",
                                 "M0 0 L4 0 Z L 0 0 L 3 3",
                                 "M0 0 L1 1 M5 5 Z L2 2",
                                 "M1 2 M3 4 M5 6 L7 8",
                                 "M1 2 L1e200 3 L4 5 C1e129 0 1 1 2 2 L6 7",
                                 "M5 5 Z",
                                 "M5 5 L5 5",
                                 "M5 5 h0 v0 M6 6",
                                 "M1 2A5 5 0 1 0 7 8 A0 3 0 0 1 9 9 A2 2 0 0 1 9 9",
                                 "M1 2 L3",
                                 "L1 2",
                                 "",
                                 "M1\xc2\xa0"
                                 "2 L3 4 L \xc3\xa9 5 6"};
    for (const char* d : cases)
        expectSameAsThroughQPainterPath(d, true);
}

TEST(SvgPathKeep, PointsKeptDirectlyAreKeptAsThroughAPainterPath)
{
    for (const bool close : {false, true})
        for (const char* points : {"1,2 3,4 5,6", "1,2 1,2 1,2", "1,2", "", "1,2 3,4 5", "0,0 4,0 1e-13,0"})
            expectSameAsThroughQPainterPath(points, false, close);
}

TEST(SvgPathKeep, RandomPathDataIsKeptAsThroughAPainterPath)
{
    // Commands with few distinct coordinates, so that points meet as often as in drawn paths.
    std::mt19937 random(7);
    const std::string commands = "MmLlHhVvCcSsQqTtAaZz";
    const char* const numbers[] = {"0", "1", "-1", "0.5", "2", "1e-13", "3.0000000000000004"};
    for (int n = 0; n < 400; ++n) {
        std::string d = "M1 1";
        const int segments = int(random() % 12);
        for (int s = 0; s < segments; ++s) {
            const char c = commands[random() % commands.size()];
            d += ' ';
            d += c;
            const int count = (c == 'A' || c == 'a') ? 7 : int(random() % 7);
            for (int k = 0; k < count; ++k) {
                d += ' ';
                d += (c == 'A' || c == 'a') && (k == 3 || k == 4) ? (random() % 2 ? "1" : "0")
                                                                  : numbers[random() % std::size(numbers)];
            }
        }
        expectSameAsThroughQPainterPath(d, true);
    }
}

TEST(SvgPathKeep, AProjectiveTransformLeavesThePathToAPainterPath)
{
    host::KeptPath kept;
    QRectF bounds;
    EXPECT_FALSE(keepPathData("M0 0 L5 5", projective(), Qt::WindingFill, kept, bounds));
    EXPECT_FALSE(kept);
    // Made later, it is kept whole then, as a reader keeps it now.
    const QPainterPath made = parsePathData(std::string_view("M0 0 L5 5"));
    const host::KeptPath later =
        host::KeptPath::deferred(QByteArray("M0 0 L5 5"), 0, 9, projective(), Qt::OddEvenFill, makePathData);
    EXPECT_EQ(later.heapBytes(), host::KeptPath::deferredBytes());
    EXPECT_EQ(bitsOf(later), bitsOf(host::KeptPath(made, projective())));
    // Made, it holds the made path alone; a copy made before shares the record until then.
    EXPECT_FALSE(later.isDeferred());
    EXPECT_EQ(later.heapBytes(), wholeBytes());
    const host::KeptPath shared =
        host::KeptPath::deferred(QByteArray("M0 0 L5 5"), 0, 9, QTransform(), Qt::OddEvenFill, makePathData);
    host::KeptPath copy = shared;
    EXPECT_EQ(bitsOf(copy), bitsOf(shared));
    EXPECT_TRUE(shared.isDeferred() && copy.isDeferred());
    copy = host::KeptPath();
    EXPECT_EQ(shared.elementCount(), 2);
    EXPECT_FALSE(shared.isDeferred());
}

}  // namespace
