// The command line's rows are the replacement model's over every object of a drawing: they
// must be the groups of the dialog's greedy scan, and recolouring must leave every object
// with the fill the record gives a range of the whole row.
#include "cli/DrawingRows.h"

#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "host/objectmodel/HostShape.h"
#include "palette/exchange/PaletteFile.h"
#include "replace/FillGrouping.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QImage>
#include <QSet>

namespace {

// Interleaved fills: identical ones far apart, equal ones that are not identical (0 and -0,
// invisible fills of different colours), and ones that never group (a NaN, a texture whose
// file name is unknown), among groups.
void build(host::DocumentBuilder& b)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(0x336699);  // (a new image's pixels are whatever the memory held)
    for (int i = 0; i < 3; ++i) {
        b.rect().solid(0x0000FF);
        b.rect().solid(0x00FF00).transparency(i == 1 ? -0.0f : 0.0f);
        b.rect().solid(0x100000 * (i + 1)).noFill();
        b.group(QString(), {b.rect().patterned(7, 0xFF, 0xFF00), b.rect().solid(0x0000FF)});
        b.rect().embeddedTexture(picture);
        b.rect().solid(0x0000FF).node().fill.transparency = std::numeric_limits<float>::quiet_NaN();
        b.rect().twoColorGradient(word::fill::Vertical, 3, 0xFF, 0xFF00);
    }
}

std::vector<host::ShapeNode*> leaves(const host::DocumentModel& model)
{
    std::vector<host::ShapeNode*> out;
    for (const auto& s : model.shapes())
        s->forEachLeaf([&](host::ShapeNode& leaf) { out.push_back(&leaf); });
    return out;
}

}  // namespace

TEST(DrawingRows, AreTheGreedyScansGroupsAndRecolourAsTheWholeRowsRange)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder ours(app), reference(app);
    build(ours);
    build(reference);
    const std::vector<host::ShapeNode*> objects = leaves(*ours.model()), referenceObjects = leaves(*reference.model());

    std::vector<std::shared_ptr<word::FillFormat>> fills;
    for (host::ShapeNode* s : objects)
        fills.push_back(app->shape(ours.model(), *s)->Fill());
    const std::vector<std::vector<size_t>> groups = GroupByFillGreedy(fills);

    ReplacementRows rows = cli::CollectRows(*app, ours.model());
    ASSERT_EQ(size_t(rows.count()), groups.size());
    std::vector<std::vector<size_t>> members(groups.size());
    QSet<QString> keys;
    for (size_t r = 0; r < groups.size(); ++r) {
        for (const auto& shape : rows.row(int(r + 1))->shapes) {
            host::ShapeNode* s = &dynamic_cast<host::HostShape&>(*shape).node();
            members[r].push_back(size_t(std::find(objects.begin(), objects.end(), s) - objects.begin()));
        }
        EXPECT_EQ(members[r], groups[r]) << "row " << r;
        keys.insert(rows.row(int(r + 1))->key);
    }
    EXPECT_EQ(size_t(keys.size()), groups.size());  // every row has a key of its own

    // New fills of three sorts: another kind, a colour only, the visibility only.
    for (size_t r = 0; r < groups.size(); ++r) {
        CFill& record = *rows.row(int(r + 1))->fill;
        FillParameters f = record.OriginalSet();
        if (r % 3 == 0) {
            f = SolidFill(0x345678);
            f.Transparency = 0.5f;
        } else if (r % 3 == 1) {
            f.ForeColorRGB = 0x0F0F0F;
        } else {
            f.Visible = f.Visible == word::tri::False ? word::tri::True : word::tri::False;
        }
        if (std::isnan(f.Transparency))
            f.Transparency = 0.25f;  // the host takes no NaN
        record.NewSet() = f;
        record.setNewVisible(f.Visible);

        // The reference: each object of the row given the record alone, as a range of one.
        for (size_t m : members[r])
            record.SetFormat(*app->range(reference.model(), {referenceObjects[m]})->Fill());
    }
    EXPECT_EQ(cli::Recolour(*app, rows), rows.count());
    for (size_t i = 0; i < objects.size(); ++i) {
        const host::FillData &got = objects[i]->fill, &want = referenceObjects[i]->fill;
        EXPECT_TRUE(got == want
                    && std::bit_cast<uint32_t>(got.transparency) == std::bit_cast<uint32_t>(want.transparency))
            << "object " << i;
    }
}
