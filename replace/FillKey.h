#pragma once
// A short, stable name of a fill for scripts: equal for fills the add-in's comparison calls
// the same (IsSameFill), different otherwise, and the same in every run and on every machine.
// It is made from the fill's profile (FillGrouping), so whatever the host reports in the fill
// record — a texture's name or a paint's content key — is part of it.
#include <QString>

struct FillProfile;

// "f" and twelve hexadecimal digits.
QString FillKey(const FillProfile& profile);

// Whether text has a key's form ("f" or "F" and twelve hexadecimal digits, either case).
bool IsFillKey(const QString& text);
