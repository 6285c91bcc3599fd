#include "host/formats/svg/SvgReader.h"

#include "host/formats/io/DrawingFolder.h"
#include "host/formats/svg/SvgBuilder.h"
#include "host/formats/svg/SvgDrawing.h"
#include "host/formats/svg/SvgError.h"
#include "host/objectmodel/HostApplication.h"

#include <algorithm>
#include <cstring>
#include <QFileInfo>

namespace host::svg {

void SvgReader::build(SvgDrawing& drawing, DrawingFolder& files, IdIndex ids)
{
    builder::Builder(drawing, files, std::move(ids)).run();
}

namespace {

// Counts the objects each element stands for once every <use> is expanded; a cycle or too
// deep a chain is a fault. Only the elements a <use> shows are reached more than once, and
// every cycle passes through one of them: they alone are remembered (counted once each).
//
// Walking the whole tree is needed only to say where a fault lies. Whether one can arise at
// all follows from the shown elements' own content: withinLimits() walks only that, and
// count() walks the tree when it cannot rule a fault out.
class UseCounter {
public:
    UseCounter(const SvgSource& source, const IdIndex& ids, const SvgLimits& limits)
        : m_source(source)
        , m_ids(ids)
        , m_limits(limits)
    {
        for (const xml::xml_node use : source.useElements())
            if (const xml::xml_node t = targetOf(use)) {
                m_shown.push_back({use, t});
                m_targets.push_back({t.internal_object()});
            }
        std::sort(m_targets.begin(), m_targets.end(), [](const Target& a, const Target& b) { return a.key < b.key; });
        m_targets.erase(std::unique(m_targets.begin(), m_targets.end(),
                                    [](const Target& a, const Target& b) { return a.key == b.key; }),
                        m_targets.end());
        std::sort(m_shown.begin(), m_shown.end());
    }

    // True when expanding every <use> surely stays within the limits: no cycle, no chain or
    // nesting too deep, not too many objects. False when count() must look.
    bool withinLimits()
    {
        qint64 total = qint64(m_source.elementCount());
        for (const auto& [use, shown] : m_shown) {
            // The tree counts each element once; each <use> adds what it shows, expanded.
            const int depth = depthOf(use);
            const Target* e = expand(shown, depth + 1, 1);
            if (!e)
                return false;
            total += e->count;
            if (total > m_limits.maxInstances || depth + 1 + e->height > m_limits.maxDepth
                || 1 + e->uses > m_limits.maxUseDepth)
                return false;
        }
        return true;
    }

    qint64 count(xml::xml_node el, int depth, int uses)
    {
        if (depth > m_limits.maxDepth)
            fault(QStringLiteral("prvky jsou přes odkazy <use> vnořeny příliš hluboko%1."), el);
        Target* target = targetAt(el.internal_object());
        if (target) {
            if (target->total >= 0)
                return target->total;
            if (target->active)
                fault(QStringLiteral("odkaz <use> vede zpět sám na sebe%1."), el);
            target->active = true;
        }
        qint64 total = 1;
        if (isUse(el))
            if (const xml::xml_node shown = targetOf(el)) {
                if (uses + 1 > m_limits.maxUseDepth)
                    fault(QStringLiteral("odkazy <use> jsou vnořeny příliš hluboko (více než %1)%2.")
                              .arg(m_limits.maxUseDepth),
                          el);
                // The target's own ancestors may not contain this <use>.
                for (xml::xml_node a = el; a; a = a.parent())
                    if (a == shown)
                        fault(QStringLiteral("odkaz <use> vede zpět sám na sebe%1."), el);
                total += count(shown, depth + 1, uses + 1);
            }
        for (xml::xml_node c = el.first_child(); c; c = c.next_sibling())
            if (c.type() == xml::node_element) {
                total += count(c, depth + 1, uses);
                if (total > m_limits.maxInstances)
                    break;
            }
        if (total > m_limits.maxInstances)
            fault(QStringLiteral("odkazy <use> by vytvořily příliš mnoho objektů (více než %1)%2.")
                      .arg(m_limits.maxInstances),
                  el);
        if (target) {
            // Found again: the vector does not move while counting.
            target->active = false;
            target->total = total;
        }
        return total;
    }

private:
    struct Target {
        const void* key;
        // For count():
        qint64 total = -1;  // not counted yet
        bool active = false;  // being counted (reached again: a cycle)
        // For withinLimits(): the element expanded, below it the deepest element (levels) and
        // the longest chain of <use> inside.
        bool expanded = false;
        bool expanding = false;
        qint64 count = 0;
        int height = 0;
        int uses = 0;
    };

    // The expansion of a shown element reached depth levels below the root through uses <use>
    // elements; null when it may fault (the caller gives up: marks stay where they were left).
    // Another shown element inside is expanded once, on its own.
    const Target* expand(xml::xml_node shown, int depth, int uses)
    {
        Target* target = targetAt(shown.internal_object());
        if (target->expanded)
            return target;
        if (target->expanding || depth > m_limits.maxDepth || uses > m_limits.maxUseDepth)
            return nullptr;
        target->expanding = true;
        qint64 count = 0;
        int height = 0, nested = 0;
        const auto add = [&](const Target& e, int below, int chain) {
            count += e.count;
            height = std::max(height, below + e.height);
            nested = std::max(nested, chain + e.uses);
        };
        int level = 0;  // below shown
        for (xml::xml_node n = shown;;) {
            bool into = false;
            if (n.type() == xml::node_element) {
                if (n != shown && targetAt(n.internal_object())) {
                    const Target* e = expand(n, depth + level, uses);
                    if (!e)
                        return nullptr;
                    add(*e, level, 0);
                } else {
                    into = true;
                    count += 1;
                    height = std::max(height, level);
                    if (isUse(n))
                        if (const xml::xml_node t = shownBy(n)) {
                            const Target* e = expand(t, depth + level + 1, uses + 1);
                            if (!e)
                                return nullptr;
                            add(*e, level + 1, 1);
                        }
                }
                if (count > m_limits.maxInstances)
                    return nullptr;
            }
            if (xml::xml_node c = into ? n.first_child() : xml::xml_node()) {
                n = c;
                ++level;
                continue;
            }
            while (n != shown && !n.next_sibling()) {
                n = n.parent();
                --level;
            }
            if (n == shown)
                break;
            n = n.next_sibling();
        }
        target->expanding = false;
        target->expanded = true;
        target->count = count;
        target->height = height;
        target->uses = nested;
        return target;
    }

    static bool isUse(xml::xml_node n) { return !std::strcmp(localName(n), "use"); }
    static int depthOf(xml::xml_node n)
    {
        int depth = 0;
        for (xml::xml_node a = n.parent(); a && a.type() == xml::node_element; a = a.parent())
            ++depth;
        return depth;
    }
    xml::xml_node targetOf(xml::xml_node use) const
    {
        const QString ref = builder::hrefOf(use);
        return ref.startsWith(QLatin1Char('#')) ? m_ids.find(ref.mid(1)) : xml::xml_node();
    }
    // What a <use> of the tree shows, as found at the start.
    xml::xml_node shownBy(xml::xml_node use) const
    {
        const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), use,
                                         [](const Shown& s, xml::xml_node u) { return s.first < u; });
        return it != m_shown.end() && it->first == use ? it->second : xml::xml_node();
    }
    Target* targetAt(const void* key)
    {
        const auto it = std::lower_bound(m_targets.begin(), m_targets.end(), key,
                                         [](const Target& t, const void* k) { return t.key < k; });
        return it != m_targets.end() && it->key == key ? &*it : nullptr;
    }
    // message has one place left for the element's line.
    [[noreturn]] void fault(const QString& message, xml::xml_node el) const
    {
        throwBadFile(m_source.fileName(), message.arg(placeText(m_source.lineOf(el), 0)));
    }

    const SvgSource& m_source;
    const IdIndex& m_ids;
    const SvgLimits& m_limits;
    using Shown = std::pair<xml::xml_node, xml::xml_node>;  // a <use> and what it shows
    std::vector<Shown> m_shown;  // sorted by the <use>
    std::vector<Target> m_targets;  // sorted by key
};

}  // namespace

IdIndex SvgReader::checkReferences(SvgSource& source, const SvgLimits& limits)
{
    IdIndex ids(source.root());
    // Only <use> makes more objects than elements; without any there is nothing to check.
    if (!source.anyUse())
        return ids;
    if (UseCounter counter(source, ids, limits); !counter.withinLimits())
        counter.count(source.root(), 0, 0);
    return ids;
}

}  // namespace host::svg

namespace host {

std::shared_ptr<SvgDrawing> openSvg(const QString& path, HostApplication& app, const svg::SvgLimits& limits)
{
    auto drawing = std::make_shared<SvgDrawing>();
    svg::SvgSource::load(drawing->m_source, path, limits);
    svg::IdIndex ids = svg::SvgReader::checkReferences(drawing->m_source, limits);
    const QFileInfo info(path);
    drawing->m_path = info.absoluteFilePath();
    drawing->m_document = app.newDocument(true, info.fileName());
    try {
        DrawingFolder files(info.absolutePath(), limits.allowFilesOutside);
        svg::SvgReader::build(*drawing, files, std::move(ids));
        drawing->m_filesLeftOut = files.leftOut();
        // Saving reads the tree again; an open drawing keeps only the file's bytes.
        drawing->m_source.releaseTree();
    } catch (...) {
        app.closeDocument(*drawing->m_document);
        throw;
    }
    return drawing;
}

}  // namespace host
