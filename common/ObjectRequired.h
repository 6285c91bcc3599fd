#pragma once
// Using a reference that holds nothing fails the way the host's members fail: with an error
// the step convention reports, never with a crash.
#include "common/Error.h"

#include <memory>

inline Error ObjectVariableNotSetError()
{
    return Error(ErrNo::ObjectVariableNotSet, QStringLiteral("Proměnná objektu nebo bloku With není nastavena"));
}

// The object the reference holds; throws the error above when it holds nothing.
template <class T> T& Required(const std::shared_ptr<T>& reference)
{
    if (!reference)
        throw ObjectVariableNotSetError();
    return *reference;
}
template <class T> T& Required(T* reference)
{
    if (!reference)
        throw ObjectVariableNotSetError();
    return *reference;
}
