#pragma once
// A fill record as JSON: every member of the fill by the object model's name, so that a fill
// written and read back is the same record. Used by the JSON palettes and by the command line.
#include "fill/FillParameters.h"

#include <QJsonObject>

QJsonObject FillToJson(const FillParameters& fill);
// Members left out keep the value they have in base; throws Error (with what) for a member of
// the wrong type or one a fill record does not have.
FillParameters FillFromJson(const QJsonObject& json, const FillParameters& base = {});
