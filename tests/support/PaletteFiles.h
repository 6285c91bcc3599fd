#pragma once
// Real palette database files in a temporary folder, for the database tests.
#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "palette/mMakeDatabase.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

class PaletteFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A new palette database (made by MakeDatabase) at name.
    QString newDatabase(const QString& name = QStringLiteral("fill.mdb"))
    {
        QString file = path(name);
        EXPECT_TRUE(MakeDatabase(file));
        return file;
    }

    // Adds a palette through a recordset and returns its ID.
    static int addPalette(db::Connection& connection, const QString& name, const QVariant& description = QVariant())
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM TFillGroup"), connection, db::LockType::Optimistic);
        rs.AddNew();
        rs["Name"] = name;
        rs["Description"] = description;
        rs.Update();
        return rs["ID"].toLong();
    }

    // Adds a solid fill row of the given colour to a palette.
    static void addFill(db::Connection& connection, int groupId, int order, int colour = 255)
    {
        connection.Execute(
            QStringLiteral("INSERT INTO TFillElementParameter (GroupID, OrderNumber, Visible, ForeColorRGB, "
                           "BackColorRGB, Transparency, GradientStyle, GradientColorType, GradientVariant, "
                           "GradientDegree, PresetGradientType, TextureType, Type, PresetTexture, TextureName, "
                           "Pattern, PictureName) VALUES (?, ?, -1, ?, 0, 0.0, 0, 0, 0, 0.0, 0, 0, 1, 0, '', 0, '')"),
            {groupId, order, colour});
    }

    QTemporaryDir m_dir;
};
