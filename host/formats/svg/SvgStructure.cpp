/*
 * Decides whether an element shows: conditionsHold walks the element's attributes once and fails
 * at the first requiredFeatures, requiredExtensions or systemLanguage condition that does not
 * hold, using featureDrawn, tokens and languagesMatch. The languages it compares against are the
 * ones userLanguages gives. overflowVisible reads the overflow attribute, lets any overflow
 * declaration in the style attribute replace it, and takes a byte path for ASCII text and a
 * QString path for the rest. No state is shared between calls.
 */
#include "host/formats/svg/SvgStructure.h"

#include <algorithm>
#include <cstring>
#include <QLocale>
#include <QRegularExpression>
#include <string_view>

namespace host::svg {

namespace {

// The features of SVG 1.1 (and SVG 1.0's static profile) a drawing read here shows: what a
// static picture has. Scripting, the object model, animation, events, cursors, links and
// fonts of the drawing's own are not.
bool featureDrawn(QStringView feature)
{
    static const char* const drawn[] = {"SVG-static",
                                        "CoreAttribute",
                                        "Structure",
                                        "BasicStructure",
                                        "ContainerAttribute",
                                        "ConditionalProcessing",
                                        "Image",
                                        "Style",
                                        "ViewportAttribute",
                                        "Shape",
                                        "Text",
                                        "BasicText",
                                        "PaintAttribute",
                                        "BasicPaintAttribute",
                                        "OpacityAttribute",
                                        "GraphicsAttribute",
                                        "BasicGraphicsAttribute",
                                        "Marker",
                                        "Gradient",
                                        "Pattern",
                                        "Clip",
                                        "BasicClip",
                                        "Mask",
                                        "Filter",
                                        "BasicFilter",
                                        "XlinkAttribute"};
    // This name is matched whole, outside the SVG 1.1 feature prefix below.
    if (feature == u"org.w3c.svg.static")
        return true;
    const QLatin1String prefix("http://www.w3.org/TR/SVG11/feature#");
    if (!feature.startsWith(prefix))
        return false;
    const QStringView name = feature.mid(prefix.size());
    for (const char* d : drawn)
        if (name == QLatin1String(d))
            return true;
    return false;
}

// With no separator, splits on runs of whitespace. Otherwise splits on the separator and trims
// each part, dropping empty ones: "en, ,fr" with ',' gives "en" and "fr".
QStringList tokens(const char* text, QChar separator = QChar())
{
    const QString t = QString::fromUtf8(text);
    if (separator.isNull())
        return t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& part : t.split(separator, Qt::SkipEmptyParts))
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty())
            out << trimmed;
    return out;
}

// One tag is the other, or the other's language with a region after it ("en" and "en-GB").
bool languagesMatch(const QString& a, const QString& b)
{
    // Compares the common length case-insensitively. "en" and "en-GB": n = 2, the prefixes match,
    // and the longer tag has '-' at index 2, so they match. "en" and "eng" do not, because the
    // character there is 'g'.
    const qsizetype n = std::min(a.size(), b.size());
    if (a.left(n).compare(b.left(n), Qt::CaseInsensitive) != 0)
        return false;
    const QString& longer = a.size() > b.size() ? a : b;
    return a.size() == b.size() || longer.at(n) == QLatin1Char('-');
}

bool isAscii(const char* text)
{
    for (; *text; ++text)
        if (uchar(*text) >= 0x80)
            return false;
    return true;
}

// ASCII text without the spaces QString::trimmed() takes off its ends.
std::string_view trimmed(std::string_view text)
{
    // Space, tab, line feed, vertical tab, form feed and carriage return.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

QStringList userLanguages()
{
    const QLocale locale = QLocale::system();
    // An empty list makes every systemLanguage condition fail in conditionsHold.
    if (locale.language() == QLocale::C)
        return {};
    return locale.uiLanguages();
}

bool conditionsHold(xml::xml_node el, const QStringList& languages)
{
    for (xml::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        // Only names that begin with 'r' or 's' can be conditions, so other names skip the string
        // comparisons.
        if (name[0] != 'r' && name[0] != 's')
            continue;
        if (!std::strcmp(name, "requiredFeatures")) {
            const QStringList features = tokens(a.value());
            // An empty or all-space requiredFeatures is false.
            if (features.isEmpty())
                return false;
            for (const QString& f : features)
                if (!featureDrawn(f))
                    return false;
        } else if (!std::strcmp(name, "requiredExtensions")) {
            return false;  // none is known here; an empty list is false as well
        } else if (!std::strcmp(name, "systemLanguage")) {
            bool any = false;
            // An empty attribute value or an empty languages list leaves any false, so the element
            // fails.
            for (const QString& wanted : tokens(a.value(), QLatin1Char(',')))
                for (const QString& user : languages)
                    any = any || languagesMatch(wanted, user);
            if (!any)
                return false;
        }
    }
    return true;
}

bool overflowVisible(xml::xml_node el)
{
    const char* overflowText = el.attribute("overflow").value();
    const char* styleText = el.attribute("style").value();
    // Both texts in ASCII take the byte path; otherwise the QString path below reads the same
    // rules.
    if (isAscii(overflowText) && isAscii(styleText)) {
        std::string_view value = trimmed(overflowText);
        const std::string_view style(styleText);
        if (style.find("overflow") != std::string_view::npos)
            for (size_t start = 0; start <= style.size();) {
                const size_t end = std::min(style.find(';', start), style.size());
                const std::string_view declaration = style.substr(start, end - start);
                const size_t colon = declaration.find(':');
                // colon > 0 skips declarations with an empty name, such as ":visible".
                if (colon != std::string_view::npos && colon > 0 && trimmed(declaration.substr(0, colon)) == "overflow")
                    value = trimmed(declaration.substr(colon + 1));
                start = end + 1;
            }
        // The value "auto" counts as visible as well. No value, as when neither the attribute nor
        // the style sets overflow, is not visible.
        return value == "visible" || value == "auto";
    }
    // Other text as the characters it spells: more of them are spaces.
    QString value = QString::fromUtf8(overflowText).trimmed();
    const QString style = QString::fromUtf8(styleText);
    if (style.contains(QLatin1String("overflow")))
        for (const QString& declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            if (colon > 0 && declaration.left(colon).trimmed() == QLatin1String("overflow"))
                value = declaration.mid(colon + 1).trimmed();
        }
    return value == QLatin1String("visible") || value == QLatin1String("auto");
}

}  // namespace host::svg
