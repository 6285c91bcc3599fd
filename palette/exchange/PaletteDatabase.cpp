#include "palette/exchange/PaletteDatabase.h"

#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/Error.h"
#include "common/services/PaintLibrary.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "palette/mMakeDatabase.h"
#include "palette/mPaletteDataFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kGroupQuery = QStringLiteral("SELECT TFillGroup.* From TFillGroup ORDER BY Name");
constexpr int kNameMax = 30;
constexpr int kTextMax = 255;

QString elementQuery(int32_t groupId)
{
    return QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter Where (GroupID =")
        + QString::number(groupId) + QStringLiteral(")ORDER BY OrderNumber");
}

bool isUserTexture(const FillParameters& f)
{
    return f.Type == word::fill::Textured && f.TextureType == word::fill::UserDefinedTexture;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace

PaletteDatabase::PaletteDatabase(const QString& path)
{
    open(path);
}

PaletteDatabase::~PaletteDatabase() = default;

void PaletteDatabase::open(const QString& path)
{
    if (!DataFileFound(path))
        throw Error(ErrNo::FileNotFound, DataFileNotFoundText(path));
    m_connection = std::make_unique<db::Connection>();
    // A file the engine cannot open says why; an engine's database without palettes is
    // another program's.
    m_connection->Open(path);
    try {
        db::Recordset probe;
        probe.Open(kGroupQuery, *m_connection, db::LockType::ReadOnly);
        db::Recordset fills;
        fills.Open(elementQuery(0), *m_connection, db::LockType::ReadOnly);
    } catch (const Error&) {
        throw Error(ErrNo::DatabaseError, InvalidDataFileText(path));
    }
    m_path = m_connection->path();
}

std::unique_ptr<PaletteDatabase> PaletteDatabase::create(const QString& path)
{
    if (QFileInfo::exists(path))
        throw Error(58, QStringLiteral("Soubor %1 již existuje.").arg(path));
    if (!MakeDatabase(path))
        throw Error(ErrNo::DatabaseError, QStringLiteral("Databázi %1 se nepodařilo vytvořit.").arg(path));
    std::unique_ptr<PaletteDatabase> database(new PaletteDatabase);
    database->open(path);
    return database;
}

QList<PaletteSummary> PaletteDatabase::palettes()
{
    QList<PaletteSummary> list;
    db::Recordset rs;
    rs.Open(kGroupQuery, *m_connection, db::LockType::ReadOnly);
    while (!rs.Eof()) {
        PaletteSummary p;
        p.id = rs[QStringLiteral("ID")].toLong();
        p.name = rs[QStringLiteral("Name")].toText();
        p.description = rs[QStringLiteral("Description")].toText();
        const db::Field count = rs[QStringLiteral("Count")];
        p.count = count.isNull() ? -1 : count.toLong();
        list.append(p);
        rs.MoveNext();
    }
    return list;
}

PaletteSummary PaletteDatabase::find(const QString& name)
{
    QList<PaletteSummary> found;
    for (const PaletteSummary& p : palettes())
        if (p.name == name)
            found.append(p);
    if (found.isEmpty())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Paleta \"%1\" v databázi %2 není.").arg(name, m_path));
    if (found.size() > 1)
        throw Error(
            ErrNo::SubscriptOutOfRange,
            QStringLiteral("Palet jménem \"%1\" je v databázi %2 několik (%3).").arg(name, m_path).arg(found.size()));
    return found.first();
}

PaletteFile PaletteDatabase::read(const PaletteSummary& summary)
{
    PaletteFile palette;
    palette.name = summary.name;
    palette.description = summary.description;
    db::Recordset rs;
    rs.Open(elementQuery(summary.id), *m_connection, db::LockType::ReadOnly);
    while (!rs.Eof()) {
        CFill fill;
        fill.FillFromRecordset(rs);
        if (!fill.Change())
            throw Error(ErrNo::DatabaseError,
                        QStringLiteral("Výplň %1 palety \"%2\" nelze přečíst.")
                            .arg(palette.entries.size() + 1)
                            .arg(summary.name));
        PaletteEntry entry;
        entry.fill = fill.NewSet();
        entry.preview = rs[QStringLiteral("FillPreview")].Value().toByteArray();
        // Reading the row made its paint's description known to the program.
        if (isUserTexture(entry.fill) && IsPaintKey(entry.fill.TextureName))
            entry.paint = PaintDescription(entry.fill.TextureName);
        else if (isUserTexture(entry.fill))
            entry.texture = fileBytes(entry.fill.TextureName);
        palette.entries.append(entry);
        rs.MoveNext();
    }
    return palette;
}

int PaletteDatabase::give(const PaletteSummary& palette, const QList<CFill*>& records)
{
    db::Recordset rs;
    rs.Open(elementQuery(palette.id), *m_connection, db::LockType::ReadOnly);
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    int given = 0;
    for (CFill* record : records) {
        if (rs.Eof())
            break;
        record->FillFromRecordset(rs);
        rs.MoveNext();
        ++given;
    }
    return given;
}

QString PaletteDatabase::textureFolder() const
{
    const QFileInfo info(m_path);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-textury");
}

QString PaletteDatabase::placeTexture(const FillParameters& fill, const QByteArray& content)
{
    // The file named is used when it holds this content; otherwise the content gets a file of
    // its own, named after it, so that importing again finds it.
    if (fileBytes(fill.TextureName) == content)
        return fill.TextureName;
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(16));
    const QString suffix = QFileInfo(fill.TextureName).suffix();
    QString file =
        textureFolder() + QLatin1Char('/') + hash + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    if (fileBytes(file) == content)
        return file;
    QDir().mkpath(textureFolder());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Texturu %1 nelze zapsat: %2").arg(file, out.errorString()));
    return file;
}

int32_t PaletteDatabase::add(PaletteFile palette, const PreviewMaker& preview)
{
    if (palette.name.isEmpty() || palette.name.size() > kNameMax)
        throw Error(ErrNo::InvalidProcedureCall,
                    QStringLiteral("Název palety musí mít 1 až %1 znaků: \"%2\".").arg(kNameMax).arg(palette.name));
    if (palette.description.size() > kTextMax)
        throw Error(ErrNo::InvalidProcedureCall,
                    QStringLiteral("Popis palety smí mít nejvýše %1 znaků.").arg(kTextMax));
    for (const PaletteSummary& p : palettes())
        if (p.name == palette.name)
            throw Error(ErrNo::InvalidProcedureCall,
                        QStringLiteral("Paleta \"%1\" v databázi %2 již je.").arg(palette.name, m_path));
    for (qsizetype i = 0; i < palette.entries.size(); ++i) {
        PaletteEntry& e = palette.entries[i];
        if (!isUserTexture(e.fill))
            continue;
        if (!e.paint.isEmpty()) {
            // The description is made known, so the row stores it beside the palette.
            if (PaintKey(e.paint) != e.fill.TextureName)
                throw Error(ErrNo::InvalidProcedureCall,
                            QStringLiteral("Popis výplně %1 palety \"%2\" nepatří k jejímu klíči %3.")
                                .arg(i + 1)
                                .arg(palette.name, e.fill.TextureName));
            RememberPaint(e.paint);
        } else if (!e.texture.isEmpty()) {
            e.fill.TextureName = placeTexture(e.fill, e.texture);
        }
    }

    m_connection->BeginTrans();
    try {
        db::Recordset group;
        group.Open(QStringLiteral("SELECT TFillGroup.* From TFillGroup"), *m_connection, db::LockType::Optimistic);
        group.AddNew();
        group[QStringLiteral("Name")] = palette.name;
        group[QStringLiteral("Description")] = palette.description;
        group.Update();
        const int32_t id = group[QStringLiteral("ID")].toLong();

        db::Recordset rows;
        rows.Open(QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter"), *m_connection,
                  db::LockType::Optimistic);
        int32_t order = 0;
        for (const PaletteEntry& e : palette.entries) {
            CFill fill;
            fill.NewSet() = e.fill;
            rows.AddNew();
            if (!fill.FillToRecordset(rows))
                throw Error(ErrNo::DatabaseError,
                            QStringLiteral("Výplň %1 palety \"%2\" nelze zapsat.").arg(order + 1).arg(palette.name));
            const QByteArray png = e.preview.isEmpty() && preview ? preview(e.fill) : e.preview;
            rows[QStringLiteral("FillPreview")] = png.isEmpty() ? QVariant() : QVariant(png);
            rows[QStringLiteral("GroupID")] = id;
            rows[QStringLiteral("OrderNumber")] = order++;
            rows.UpdateBatch();
        }
        group[QStringLiteral("Count")] = order;
        group.Update();
        m_connection->CommitTrans();
        return id;
    } catch (...) {
        try {
            m_connection->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}
