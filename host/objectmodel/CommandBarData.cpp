/*
 * Builds the host's default command bars and converts a bar set to and from JSON. builtIn supplies
 * the bars that restore matches against. save writes every bar, built-in or not, with its place
 * and controls. restore merges a saved document into an existing set, updating built-in bars found
 * by name and appending user bars. Control faces travel as base64 text of the PictureToBytes
 * bytes.
 */
#include "host/objectmodel/CommandBarData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace host {
namespace {

std::shared_ptr<CommandBarData> bar(const char* name, bool visible, int position, int row)
{
    auto b = std::make_shared<CommandBarData>();
    b->name = QString::fromUtf8(name);
    b->builtIn = true;
    b->visible = visible;
    b->position = position;
    b->rowIndex = row;
    return b;
}

void addControl(CommandBarData& b, int id, const char* caption)
{
    // The tooltip starts as the caption; bar is a plain back pointer to the bar that owns the
    // control through controls.
    auto c = std::make_shared<ControlData>();
    c->id = id;
    c->caption = QString::fromUtf8(caption);
    c->tooltip = c->caption;
    c->bar = &b;
    b.controls.push_back(c);
}

}  // namespace

CommandBarSet CommandBarSet::builtIn()
{
    CommandBarSet set;
    // Standard and Formatting share the top, on rows 0 and 1; Drawing, at the bottom, is the only
    // bar given controls.
    set.bars.push_back(bar("Standard", true, word::bar::Top, 0));
    set.bars.push_back(bar("Formatting", true, word::bar::Top, 1));
    auto drawing = bar("Drawing", true, word::bar::Bottom, 0);
    addControl(*drawing, word::control::FillColor, "Fill Color");
    addControl(*drawing, word::control::FillEffects, "Fill Effects...");
    set.bars.push_back(drawing);
    return set;
}

QByteArray CommandBarSet::save() const
{
    QJsonArray bars;
    for (const auto& b : this->bars) {
        QJsonObject o;
        o[u"name"] = b->name;
        o[u"builtIn"] = b->builtIn;
        o[u"visible"] = b->visible;
        o[u"position"] = b->position;
        o[u"left"] = b->left;
        o[u"top"] = b->top;
        o[u"rowIndex"] = b->rowIndex;
        QJsonArray controls;
        for (const auto& c : b->controls) {
            QJsonObject co;
            co[u"id"] = c->id;
            co[u"tag"] = c->tag;
            co[u"caption"] = c->caption;
            co[u"tooltip"] = c->tooltip;
            co[u"enabled"] = c->enabled;
            co[u"face"] = QString::fromLatin1(PictureToBytes(c->face).toBase64());
            controls.append(co);
        }
        o[u"controls"] = controls;
        bars.append(o);
    }
    QJsonObject root;
    root[u"commandBars"] = bars;
    return QJsonDocument(root).toJson();
}

void CommandBarSet::restore(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A parse failure, or a root that is not an object, throws before any bar is touched.
    if (doc.isNull() || !doc.isObject())
        throw Error(ErrNo::PathFileAccess,
                    QStringLiteral("Soubor normální šablony je poškozen: %1").arg(error.errorString()));
    // A missing or non-array commandBars value gives an empty array, so nothing changes.
    for (const QJsonValue v : doc.object().value(u"commandBars").toArray()) {
        const QJsonObject o = v.toObject();
        std::shared_ptr<CommandBarData> target;
        const QString name = o.value(u"name").toString();
        if (o.value(u"builtIn").toBool()) {
            // Every built-in bar of that name is checked and the last match wins; a saved built-in
            // bar the set lacks is skipped.
            for (auto& b : bars)
                if (b->builtIn && b->name == name)
                    target = b;
            if (!target)
                continue;
        } else {
            // A user bar is always appended, even when a bar of that name already exists.
            target = std::make_shared<CommandBarData>();
            target->name = name;
            bars.push_back(target);
        }
        target->visible = o.value(u"visible").toBool();
        // An absent position reads as 0 and is clamped like any other value into the Left to
        // Floating range.
        target->position = std::clamp(o.value(u"position").toInt(), int(word::bar::Left), int(word::bar::Floating));
        target->left = o.value(u"left").toInt();
        target->top = o.value(u"top").toInt();
        target->rowIndex = o.value(u"rowIndex").toInt();
        // The old controls are flagged deleted before the list is cleared, so any holder of their
        // shared pointers can tell they were removed; the saved controls then replace them, on
        // built-in bars too.
        for (auto& c : target->controls)
            c->deleted = true;
        target->controls.clear();
        for (const QJsonValue cv : o.value(u"controls").toArray()) {
            const QJsonObject co = cv.toObject();
            auto c = std::make_shared<ControlData>();
            // Absent keys fall back to a Button id, empty texts and an enabled control.
            c->id = co.value(u"id").toInt(word::control::Button);
            c->tag = co.value(u"tag").toString();
            c->caption = co.value(u"caption").toString();
            c->tooltip = co.value(u"tooltip").toString();
            c->enabled = co.value(u"enabled").toBool(true);
            try {
                c->face = PictureFromBytes(QByteArray::fromBase64(co.value(u"face").toString().toLatin1()));
            } catch (const Error&) {
                c->face = {};  // a damaged face leaves the button without a picture
            }
            c->bar = target.get();
            target->controls.push_back(c);
        }
    }
}

}  // namespace host
