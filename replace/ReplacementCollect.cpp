// "&Přidat" of the replacement model: the selected shapes, groups opened up, grouped by equal
// fill into rows.
#include "replace/ReplacementRows.h"

#include "common/ObjectRequired.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "replace/FillGrouping.h"
#include "replace/FillKey.h"

#include <QHash>

namespace {
// Appends every shape of shapes that is not a group to collection; a group's members are
// flattened in its place, depth first.
void OpenGroups(word::ShapeRange& shapes, QList<std::shared_ptr<word::Shape>>& collection)
{
    const long count = shapes.Count();
    for (long i = 1; i <= count; ++i) {
        std::shared_ptr<word::Shape> shape = shapes.Item(i);
        if (shape->Type() == word::shape::Group)
            OpenGroups(*shape->GroupItems(), collection);
        else
            collection.append(std::move(shape));
    }
}
}  // namespace

void ReplacementRows::collect(word::ShapeRange& selection, Steps& steps, Mark mark, const CollectHooks& hooks)
{
    long selected = 0;
    steps.run([&] { selected = selection.Count(); });

    // Grouping by IsSameFill. Every fill is read once; the groups are those of the greedy
    // scan (groups in the order of their first shape, members in list order). Each selected
    // shape is listed just before its fill is read, while the host still has the shape at
    // hand (a second pass over 100 000 shapes costs a fetch from memory each). A shape that
    // cannot be listed ends the list there, the shapes listed so far kept; a retry lists that
    // shape again.
    QList<std::shared_ptr<word::Shape>> work;
    std::vector<FillProfile> profiles;
    work.reserve(qsizetype(selected));
    profiles.reserve(size_t(selected));
    long next = 1;  // the next selected shape to list
    for (qsizetype i = 0;; ++i) {
        while (i == work.size() && next <= selected) {
            const qsizetype listed = work.size();
            bool done = false;
            steps.run([&] {
                work.resize(listed);
                std::shared_ptr<word::Shape> shape = selection.Item(next);
                if (shape->Type() == word::shape::Group)
                    OpenGroups(*shape->GroupItems(), work);
                else
                    work.append(std::move(shape));
                done = true;
            });
            next = done ? next + 1 : selected + 1;
        }
        if (steps.aborted())
            return;
        if (i == work.size())
            break;
        std::shared_ptr<word::FillFormat> fill;
        // A shape whose fill cannot be had at all (the failure ignored) is like no other.
        if (steps.run([&] { fill = work[i]->Fill(); }) && fill)
            profiles.push_back(ReadFillProfile(*fill));
        else
            profiles.push_back(RefusedFillProfile());
        if (steps.aborted() || (hooks.read && !hooks.read()))
            return;
    }
    const std::vector<std::vector<size_t>> groups = GroupByFill(profiles);
    if (hooks.grouped)
        hooks.grouped(groups.size(), size_t(work.size()));

    // Each shape is in one group: the working list hands its references over. Fills the
    // comparison cannot tell apart, yet did not group (a refused read), get their row's place
    // after the key, so that each row of one collection has a key of its own.
    QHash<QString, int> keys;
    for (const std::vector<size_t>& members : groups) {
        auto row = std::make_shared<ReplacementRow>();
        row->shapes.reserve(qsizetype(members.size()));
        for (size_t m : members)
            row->shapes.append(std::move(work[qsizetype(m)]));
        row->key = FillKey(profiles[members.front()]);
        if (const int seen = keys[row->key]++; seen > 0)
            row->key += QStringLiteral("-%1").arg(seen + 1);
        std::shared_ptr<word::FillFormat> first;
        steps.run([&] { first = row->shapes.front()->Fill(); });
        steps.run([&] { row->fill->SaveOriginalFormat(Required(first)); });
        if (steps.aborted())
            return;
        append(mark, std::move(row));
        if (hooks.added && !hooks.added(count()))
            return;
    }
}
