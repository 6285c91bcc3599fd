#pragma once
// Shapes of a host document found by name, and colours written as the model keeps them.
#include "host/model/DocumentModel.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// The shape of that name; a test that names a missing shape fails with its name.
inline host::ShapeNode& shapeNamed(const host::DocumentModel& document, const QString& name)
{
    host::ShapeNode* shape = document.find(name);
    if (!shape)
        throw std::runtime_error("no shape " + name.toStdString());
    return *shape;
}

// A colour as the object model stores it: red in the low byte.
constexpr int32_t rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
