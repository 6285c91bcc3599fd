#include "cli/DrawingRows.h"

#include "cli/CliMessageBoxes.h"
#include "cli/LeafFillProfile.h"
#include "common/Error.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"
#include "replace/FillGrouping.h"
#include "replace/FillKey.h"

#include <algorithm>
#include <cmath>
#include <QHash>
#include <unordered_map>

namespace cli {

namespace {
// A failure the fill record reported (and was answered Abort) ends the file.
[[noreturn]] void refused(const QString& what)
{
    throw Error(ErrNo::HostMemberFailed, what);
}

struct IdentityHash {
    size_t operator()(const host::FillData* f) const { return f->identityHash(); }
};
struct Identical {
    bool operator()(const host::FillData* a, const host::FillData* b) const { return a->identical(*b); }
};

// Whether the objects of identical fills may share one profile: the dialog's scan groups no
// fill whose read was refused with another, nor one holding a NaN (which equals nothing), so
// each object of such a fill stays a fill of its own.
bool shareable(const FillProfile& p)
{
    return p.complete() && !std::isnan(p.transparency) && !std::isnan(p.degree);
}

// The distinct stored fills of a list of objects, in the order of their first object.
// Objects of identical fills have one profile, so the grouping runs over the distinct fills
// only.
struct DistinctFills {
    std::vector<FillProfile> profiles;
    std::vector<std::vector<uint32_t>> objects;  // of each distinct fill, in list order
    std::vector<uint32_t> fillOf;  // of each object, its distinct fill

    explicit DistinctFills(const std::vector<host::ShapeNode*>& work)
    {
        fillOf.reserve(work.size());
        std::unordered_map<const host::FillData*, uint32_t, IdentityHash, Identical> seen;
        uint32_t last = UINT32_MAX;  // the previous object's, when it may be shared (runs are common)
        for (uint32_t i = 0; i < work.size(); ++i) {
            const host::FillData& fill = work[i]->fill;
            uint32_t place = UINT32_MAX;
            if (last != UINT32_MAX && work[objects[last].front()]->fill.identical(fill))
                place = last;
            else if (const auto found = seen.find(&fill); found != seen.end())
                place = found->second;
            if (place == UINT32_MAX) {
                place = uint32_t(profiles.size());
                profiles.push_back(LeafFillProfile(fill));
                objects.emplace_back();
                if (shareable(profiles.back()))
                    seen.emplace(&fill, place);
            }
            objects[place].push_back(i);
            fillOf.push_back(place);
            last = shareable(profiles[place]) ? place : UINT32_MAX;
        }
    }
};
}  // namespace

std::vector<FillRow> CollectRows(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document)
{
    // The working list: every object of the drawing, groups opened up, in the host's order
    // (the order the dialog's collection walks the object model in).
    std::vector<host::ShapeNode*> work;
    work.reserve(document->count());
    for (const auto& shape : document->shapes())
        shape->forEachLeaf([&](host::ShapeNode& leaf) { work.push_back(&leaf); });

    const DistinctFills distinct(work);
    // Each distinct fill's first object's place in its row.
    std::vector<uint32_t> firstPlace(distinct.profiles.size(), UINT32_MAX);
    std::vector<FillRow> rows;
    QHash<QString, int> keys;
    // The groups of the distinct fills give the groups of the objects: a group's first object
    // is its first fill's first object, and its objects are those of its fills, in list order.
    for (const std::vector<size_t>& fills : GroupByFill(distinct.profiles)) {
        FillRow row;
        if (fills.size() == 1) {
            const std::vector<uint32_t>& objects = distinct.objects[fills.front()];
            row.shapes.reserve(objects.size());
            for (uint32_t m : objects)
                row.shapes.push_back(work[m]);
            row.firstAlike.assign(objects.size(), 0);
        } else {
            std::vector<uint32_t> members;
            for (size_t d : fills)
                members.insert(members.end(), distinct.objects[d].begin(), distinct.objects[d].end());
            std::sort(members.begin(), members.end());
            row.shapes.reserve(members.size());
            row.firstAlike.reserve(members.size());
            for (uint32_t m : members) {
                uint32_t& first = firstPlace[distinct.fillOf[m]];
                if (first == UINT32_MAX)
                    first = uint32_t(row.shapes.size());
                row.firstAlike.push_back(first);
                row.shapes.push_back(work[m]);
            }
        }
        row.fill = std::make_shared<CFill>();
        try {
            std::shared_ptr<word::FillFormat> first = app.shape(document, *row.shapes.front())->Fill();
            row.fill->SaveOriginalFormat(*first);
        } catch (const Error& e) {
            refused(e.description());
        }
        // The record reports a refused read itself (answered Abort here).
        if (const QString report = CliMessageBoxes::instance().take(); !report.isEmpty())
            refused(report);
        // Fills the comparison cannot tell apart, yet did not group (a refused read), get
        // their row's place after the key, so every row has a key of its own.
        QString key = FillKey(distinct.profiles[fills.front()]);
        const int seen = keys[key]++;
        if (seen > 0)
            key += QStringLiteral("-%1").arg(seen + 1);
        row.key = key;
        rows.push_back(std::move(row));
    }
    return rows;
}

int Recolour(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document,
              std::vector<FillRow>& rows)
{
    int changed = 0;
    for (FillRow& row : rows) {
        if (!row.fill->Change() || row.shapes.empty())
            continue;
        std::vector<host::ShapeNode*> firsts;
        for (size_t i = 0; i < row.shapes.size(); ++i)
            if (row.firstAlike[i] == i)
                firsts.push_back(row.shapes[i]);
        std::shared_ptr<word::FillFormat> fill = app.range(document, firsts)->Fill();
        row.fill->SetFormat(*fill);
        for (size_t i = 0; i < row.shapes.size(); ++i)
            if (row.firstAlike[i] != i)
                document->setFill(*row.shapes[i], row.shapes[row.firstAlike[i]]->fill);
        row.fill->ApplyChange();
        ++changed;
    }
    return changed;
}

}  // namespace cli
