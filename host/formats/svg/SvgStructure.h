#pragma once
// What decides whether the structural parts of a drawing show: the conditions an element sets
// (requiredFeatures, requiredExtensions, systemLanguage), which a <switch> chooses its child
// by and any other element is drawn only when they hold, and whether a viewport clips.
#include "host/formats/xml/XmlTree.h"
#include <QStringList>

namespace host::svg {

// The languages of the user's locale, most preferred first ("cs-CZ", "cs"); none for the
// C locale, which names no language.
QStringList userLanguages();

// Whether every condition the element sets holds: each feature it requires is one this
// reader draws, it requires no extension, and one of its languages is one of languages
// (a language also matches its regional variants, and a regional variant its language).
bool conditionsHold(xml::xml_node element, const QStringList& languages);

// Whether the element's overflow (attribute or style attribute) lets its content show
// outside its viewport: visible or auto. A nested <svg>, a <symbol> and a <marker> clip
// otherwise.
bool overflowVisible(xml::xml_node element);

}  // namespace host::svg
