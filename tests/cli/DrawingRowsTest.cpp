// The command line's rows and recolouring work over the distinct stored fills of a drawing:
// its rows must be the groups of the dialog's greedy scan over every object, and its
// recolouring must leave every object with the fill the record gives a range of the whole row.
#include "cli/DrawingRows.h"

#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "palette/exchange/PaletteFile.h"
#include "replace/FillGrouping.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QImage>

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

    std::vector<cli::FillRow> rows = cli::CollectRows(*app, ours.model());
    ASSERT_EQ(rows.size(), groups.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<size_t> members;
        for (host::ShapeNode* s : rows[r].shapes)
            members.push_back(size_t(std::find(objects.begin(), objects.end(), s) - objects.begin()));
        EXPECT_EQ(members, groups[r]) << "row " << r;
    }

    // New fills of three sorts: another kind, a colour only, the visibility only.
    for (size_t r = 0; r < rows.size(); ++r) {
        FillParameters f = rows[r].fill->OriginalSet();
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
        rows[r].fill->NewSet() = f;
        rows[r].fill->setNewVisible(f.Visible);

        // The reference: the record given to a range of every object of the row.
        std::vector<host::ShapeNode*> range;
        for (host::ShapeNode* s : rows[r].shapes)
            range.push_back(referenceObjects[size_t(std::find(objects.begin(), objects.end(), s) - objects.begin())]);
        rows[r].fill->SetFormat(*app->range(reference.model(), range)->Fill());
    }
    EXPECT_EQ(cli::Recolour(*app, ours.model(), rows), int(rows.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        const host::FillData &got = objects[i]->fill, &want = referenceObjects[i]->fill;
        EXPECT_TRUE(got == want
                    && std::bit_cast<uint32_t>(got.transparency) == std::bit_cast<uint32_t>(want.transparency))
            << "object " << i;
    }
}
