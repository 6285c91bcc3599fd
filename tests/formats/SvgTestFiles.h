#pragma once
// Helpers of the SVG tests: fixture paths, files written into a temporary folder, and
// looking shapes up by name.
#include "host/formats/svg/SvgDrawing.h"
#include "host/formats/svg/SvgError.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

inline QString fixture(const char* name)
{
    return QStringLiteral(TINTO_SOURCE_DIR "/tests/formats/fixtures/") + QLatin1String(name);
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline host::ShapeNode& shapeNamed(host::SvgDrawing& d, const char* name)
{
    host::ShapeNode* s = d.document()->find(QString::fromUtf8(name));
    if (!s)
        throw std::runtime_error(std::string("no shape ") + name);
    return *s;
}

inline int32_t rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
