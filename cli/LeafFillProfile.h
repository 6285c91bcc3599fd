#pragma once
// The fill profile of one object, read from the host's model instead of through the object
// model: the values HostFillFormat answers for a single shape, as ReadFillProfile would read
// them, without making a shape, fill and two colour objects for each of a drawing's objects.
// The command line's host has no failures injected, so only the refusals of the fill itself
// (a one-colour gradient without degree, a texture whose file name is unknown) cut the
// profile short.
#include "replace/FillGrouping.h"

namespace host {
struct FillData;
}

namespace cli {

FillProfile LeafFillProfile(const host::FillData& fill);

}  // namespace cli
