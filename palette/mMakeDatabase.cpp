#include "palette/mMakeDatabase.h"

#include "common/db/Connection.h"
#include "common/Steps.h"

#include <QFile>

namespace {

const QString kMessage = QStringLiteral("Při vytváření databáze vznikla chyba...");
const QString kSource = QStringLiteral("Tintomatique.mMakeDatabase.MakeDatabase");

// Column types: INTEGER is the auto-increment key, INT32 a 32-bit integer, FLOAT32 a single
// float, VARCHAR(n) a text of at most n characters, BLOB long binary. The engine stores any
// value in any column, so each column also checks its own type and range.
enum class Nulls { Refused, Allowed };

QString int32Check(const QString& column, Nulls nulls)
{
    const QString rule = QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -2147483648 AND 2147483647").arg(column);
    return nulls == Nulls::Allowed ? QStringLiteral("CHECK (%1 IS NULL OR (%2))").arg(column, rule)
                                   : QStringLiteral("CHECK (%1)").arg(rule);
}

QString int32Column(const QString& column)
{
    return QStringLiteral("%1 INT32 NOT NULL %2").arg(column, int32Check(column, Nulls::Refused));
}

QString singleColumn(const QString& column)
{
    return QStringLiteral("%1 FLOAT32 NOT NULL CHECK (typeof(%1) = 'real' AND abs(%1) <= 3.402823466e38)").arg(column);
}

// A nullable text that accepts the empty text.
QString textColumn(const QString& column, int size)
{
    return QStringLiteral("%1 VARCHAR(%2) CHECK (%1 IS NULL OR (typeof(%1) = 'text' AND length(%1) <= %2))")
        .arg(column)
        .arg(size);
}

QString createFillGroup()
{
    return QStringLiteral(
               "CREATE TABLE TFillGroup (\n"
               "  ID INTEGER NOT NULL CONSTRAINT PIXTFillGroup PRIMARY KEY AUTOINCREMENT,\n"
               "  Name VARCHAR(30) NOT NULL CHECK (typeof(Name) = 'text' AND length(Name) BETWEEN 1 AND 30),\n"
               "  %1,\n"
               "  Count INT32 %2\n"
               ")")
        .arg(textColumn(QStringLiteral("Description"), 255), int32Check(QStringLiteral("Count"), Nulls::Allowed));
}

QString createFillElementParameter()
{
    QStringList columns;
    columns << QStringLiteral("ID INTEGER NOT NULL CONSTRAINT PIXTFillElementParameter PRIMARY KEY AUTOINCREMENT");
    // The relation "Relace": no cascading; a palette with fills cannot be deleted and a fill
    // cannot refer to a palette that does not exist.
    columns << int32Column(QStringLiteral("GroupID"))
            + QStringLiteral(" CONSTRAINT Relace REFERENCES TFillGroup (ID) ON UPDATE NO ACTION ON DELETE NO ACTION");
    for (const char* name : {"OrderNumber", "Visible", "ForeColorRGB", "BackColorRGB"})
        columns << int32Column(QLatin1String(name));
    columns << singleColumn(QStringLiteral("Transparency"));
    for (const char* name : {"GradientStyle", "GradientColorType", "GradientVariant"})
        columns << int32Column(QLatin1String(name));
    columns << singleColumn(QStringLiteral("GradientDegree"));
    // TextureType comes before Type.
    for (const char* name : {"PresetGradientType", "TextureType", "Type", "PresetTexture"})
        columns << int32Column(QLatin1String(name));
    columns << textColumn(QStringLiteral("TextureName"), 255);
    columns << int32Column(QStringLiteral("Pattern"));
    columns << textColumn(QStringLiteral("PictureName"), 255);
    columns << QStringLiteral("FillPreview BLOB CHECK (FillPreview IS NULL OR typeof(FillPreview) = 'blob')");
    return QStringLiteral("CREATE TABLE TFillElementParameter (\n  %1\n)").arg(columns.join(QStringLiteral(",\n  ")));
}

}  // namespace

const QStringList& PaletteSchemaStatements()
{
    static const QStringList statements{
        createFillGroup(),
        createFillElementParameter(),
        // The fills of one palette are read and deleted by GroupID.
        QStringLiteral("CREATE INDEX Relace_GroupID ON TFillElementParameter (GroupID, OrderNumber)"),
        // Marks the file as a palette database ("Tint") of schema version 1.
        QStringLiteral("PRAGMA application_id = 1416195700"),
        QStringLiteral("PRAGMA user_version = 1"),
    };
    return statements;
}

bool MakeDatabase(const QString& path)
{
    Steps steps(kMessage, kSource);
    db::Connection catalog;
    bool created = false;

    steps.run([&] {
        catalog.Create(path);
        created = true;
    });
    steps.run([&] { catalog.Execute(PaletteSchemaStatements()[0]); });  // TFillGroup
    steps.run([&] { catalog.Execute(PaletteSchemaStatements()[1]); });  // TFillElementParameter with Relace
    steps.run([&] { catalog.Execute(PaletteSchemaStatements()[2]); });  // index of Relace
    steps.run([&] { catalog.Execute(PaletteSchemaStatements()[3]); });  // file mark
    steps.run([&] { catalog.Execute(PaletteSchemaStatements()[4]); });  // schema version

    const QString file = catalog.path();
    catalog.Close();
    if (steps.aborted()) {
        // A half-made database is of no use to anyone: the file this call created goes.
        if (created) {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
        return false;
    }
    return true;
}
