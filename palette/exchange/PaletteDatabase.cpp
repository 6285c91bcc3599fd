/*
 * Wraps a palette database file in which palettes are rows of TFillGroup and their fills are rows
 * of TFillElementParameter, linked by GroupID and ordered by OrderNumber. Opening probes both
 * tables, so a database without them is refused; openOrCreate builds a new file under a temporary
 * name and then renames it. read turns rows into PaletteFile entries, resolving user textures to a
 * paint description or file bytes. add does the reverse, placing texture files and drawing
 * previews before one transaction writes the group and its rows.
 */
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
#include <QUuid>

#include <algorithm>

namespace {

const QString kGroupQuery = QStringLiteral("SELECT TFillGroup.* From TFillGroup ORDER BY Name");
constexpr int kNameMax = 30;
constexpr int kTextMax = 255;

// groupId is formatted as a decimal number: for 7 the query ends "(GroupID =7)ORDER BY
// OrderNumber", so fills come back in their stored order.
QString elementQuery(int32_t groupId)
{
    return QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter Where (GroupID =")
        + QString::number(groupId) + QStringLiteral(")ORDER BY OrderNumber");
}

// User textures are the only fills whose TextureName refers to something outside the record: a
// file path or a paint key.
bool isUserTexture(const FillParameters& f)
{
    return f.Type == word::fill::Textured && f.TextureType == word::fill::UserDefinedTexture;
}

// An empty path or a file that cannot be opened gives empty bytes, which callers treat as no
// content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A palette's name: not blank, at most kNameMax characters.
void checkName(const QString& name)
{
    if (name.trimmed().isEmpty())
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Název palety nesmí být prázdný."));
    // size counts UTF-16 units: a 30-letter name passes and a 31-letter one is refused.
    if (name.size() > kNameMax)
        throw Error(ErrNo::InvalidProcedureCall,
                    QStringLiteral("Název palety musí mít 1 až %1 znaků: \"%2\".").arg(kNameMax).arg(name));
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
        // Group 0 need not exist; the element query only has to run, which shows the table and its
        // columns are there.
        probe.Open(kGroupQuery, *m_connection, db::LockType::ReadOnly);
        db::Recordset fills;
        fills.Open(elementQuery(0), *m_connection, db::LockType::ReadOnly);
    } catch (const Error&) {
        // Any engine error in the probe becomes the invalid-data-file error, so callers see one
        // kind of failure.
        throw Error(ErrNo::DatabaseError, InvalidDataFileText(path));
    }
    // m_path is taken from the connection; error messages and textureFolder use it.
    m_path = m_connection->path();
}

std::unique_ptr<PaletteDatabase> PaletteDatabase::create(const QString& path)
{
    if (QFileInfo::exists(path))
        throw Error(58, QStringLiteral("Soubor %1 již existuje.").arg(path));
    if (!MakeDatabase(path))
        throw Error(ErrNo::DatabaseError, QStringLiteral("Databázi %1 se nepodařilo vytvořit.").arg(path));
    // The default constructor leaves the object unopened, so open must follow before any other
    // call.
    std::unique_ptr<PaletteDatabase> database(new PaletteDatabase);
    database->open(path);
    return database;
}

std::unique_ptr<PaletteDatabase> PaletteDatabase::openOrCreate(const QString& path, bool& created)
{
    created = false;
    if (QFileInfo::exists(path))
        return std::make_unique<PaletteDatabase>(path);
    const QFileInfo info(path);
    // Example: for /d/pal.mdb the file is built as /d/.pal.mdb.<id>.tmp, a hidden name in the same
    // folder that is unique to this call.
    const QString building = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    if (!MakeDatabase(building))
        throw Error(ErrNo::DatabaseError, QStringLiteral("Databázi %1 se nepodařilo vytvořit.").arg(path));
    // Renaming refuses a name that exists: the database another process put there first is
    // the one used.
    created = QFile::rename(building, path);
    if (!created) {
        // A failed rename discards the built file. If the path still does not exist, the rename
        // failed for a reason other than another file being there.
        QFile::remove(building);
        if (!QFileInfo::exists(path))
            throw Error(ErrNo::DatabaseError, QStringLiteral("Databázi %1 se nepodařilo vytvořit.").arg(path));
    }
    return std::make_unique<PaletteDatabase>(path);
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
        // -1 marks a palette whose Count is null, as distinct from one with zero fills.
        p.count = count.isNull() ? -1 : count.toLong();
        list.append(p);
        rs.MoveNext();
    }
    return list;
}

PaletteSummary PaletteDatabase::find(const QString& name)
{
    const QList<PaletteSummary> found = named(name);
    if (found.isEmpty())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Paleta \"%1\" v databázi %2 není.").arg(name, m_path));
    // Several palettes with the same name are refused here; rename and remove act on the one with
    // the lowest ID instead.
    if (found.size() > 1)
        throw Error(ErrNo::SubscriptOutOfRange,
                    QStringLiteral("Palet jménem \"%1\" je v databázi %2 několik (%3); palette rename nebo palette "
                                   "delete je rozliší, počínaje nejstarší.")
                        .arg(name, m_path)
                        .arg(found.size()));
    return found.first();
}

QList<PaletteSummary> PaletteDatabase::named(const QString& name)
{
    QList<PaletteSummary> found;
    for (const PaletteSummary& p : palettes())
        if (p.name == name)
            found.append(p);
    // Sorting by ID puts the lowest ID first; oldestNamed returns that one.
    std::sort(found.begin(), found.end(), [](const PaletteSummary& a, const PaletteSummary& b) { return a.id < b.id; });
    return found;
}

PaletteSummary PaletteDatabase::oldestNamed(const QString& name)
{
    const QList<PaletteSummary> found = named(name);
    if (found.isEmpty())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Paleta \"%1\" v databázi %2 není.").arg(name, m_path));
    return found.first();
}

void PaletteDatabase::refuseTakenName(const QString& name)
{
    if (!named(name).isEmpty())
        throw Error(ErrNo::InvalidProcedureCall,
                    QStringLiteral("Paleta \"%1\" v databázi %2 již je.").arg(name, m_path));
}

void PaletteDatabase::inTransaction(const std::function<void()>& writes)
{
    // If writes throws, a rollback is attempted and any failure of the rollback is swallowed, so
    // the caller sees the original exception.
    m_connection->BeginTrans();
    try {
        writes();
        m_connection->CommitTrans();
    } catch (...) {
        try {
            m_connection->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

void PaletteDatabase::remove(const QString& name)
{
    inTransaction([&] {
        // The lookup runs inside the transaction together with the deletes. Fill rows are deleted
        // before their group row, and the transaction makes both go or neither.
        const PaletteSummary palette = oldestNamed(name);
        m_connection->Execute(QStringLiteral("DELETE FROM TFillElementParameter WHERE GroupID = ?"), {palette.id});
        m_connection->Execute(QStringLiteral("DELETE FROM TFillGroup WHERE ID = ?"), {palette.id});
    });
}

void PaletteDatabase::rename(const QString& from, const QString& to)
{
    // The new name is checked before the transaction. from must still exist even when to equals
    // it, and in that case nothing is changed.
    checkName(to);
    inTransaction([&] {
        const PaletteSummary palette = oldestNamed(from);
        if (to == from)
            return;
        // Checked inside the transaction, against the palettes present when the update runs.
        refuseTakenName(to);
        m_connection->Execute(QStringLiteral("UPDATE TFillGroup SET Name = ? WHERE ID = ?"), {to, palette.id});
    });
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
        // Change() false means the row could not be turned into a fill; the 1-based index names
        // which one.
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
    // MoveFirst is called only when there are rows.
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    int given = 0;
    // Records are filled in row order until either the records or the rows run out; the count
    // returned tells the caller how many got values.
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
    // Example: for /d/colours.mdb the folder is /d/colours-textury.
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-textury");
}

QString PaletteDatabase::placeTexture(const FillParameters& fill, const QByteArray& content)
{
    // The file named is used when it holds this content; otherwise the content gets a file of
    // its own, named after it, so that importing again finds it.
    if (fileBytes(fill.TextureName) == content)
        return fill.TextureName;
    // The name is the first 16 hex digits of the content's SHA-1 plus the original suffix, so the
    // same content always maps to the same file name.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(16));
    const QString suffix = QFileInfo(fill.TextureName).suffix();
    QString file =
        textureFolder() + QLatin1Char('/') + hash + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    // An existing file that already holds this content is reused rather than rewritten.
    if (fileBytes(file) == content)
        return file;
    QDir().mkpath(textureFolder());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial texture under this name.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Texturu %1 nelze zapsat: %2").arg(file, out.errorString()));
    return file;
}

// palette is taken by value because its entries are rewritten here: texture names are moved to
// placed files and missing previews are filled in.
int32_t PaletteDatabase::add(PaletteFile palette, const PreviewMaker& preview)
{
    checkName(palette.name);
    if (palette.description.size() > kTextMax)
        throw Error(ErrNo::InvalidProcedureCall,
                    QStringLiteral("Popis palety smí mít nejvýše %1 znaků.").arg(kTextMax));
    // A name taken already is refused before any work is done; inside the transaction it is
    // decided again, for the palettes other processes have added meanwhile.
    refuseTakenName(palette.name);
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
            // The fill now names the placed file, and that is the name stored in the row.
            e.fill.TextureName = placeTexture(e.fill, e.texture);
        }
    }
    // Previews are drawn before the transaction, which then holds the write lock only briefly.
    if (preview)
        for (PaletteEntry& e : palette.entries)
            if (e.preview.isEmpty())
                e.preview = preview(e.fill);

    int32_t id = 0;
    inTransaction([&] {
        refuseTakenName(palette.name);
        db::Recordset group;
        group.Open(QStringLiteral("SELECT TFillGroup.* From TFillGroup"), *m_connection, db::LockType::Optimistic);
        group.AddNew();
        group[QStringLiteral("Name")] = palette.name;
        group[QStringLiteral("Description")] = palette.description;
        // Update saves the new group row, after which its ID can be read and used for the fill
        // rows.
        group.Update();
        id = group[QStringLiteral("ID")].toLong();

        db::Recordset rows;
        rows.Open(QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter"), *m_connection,
                  db::LockType::Optimistic);
        // order numbers the rows from 0 in list order. After the loop it equals the number of
        // rows, which becomes Count.
        int32_t order = 0;
        for (const PaletteEntry& e : palette.entries) {
            CFill fill;
            fill.NewSet() = e.fill;
            rows.AddNew();
            if (!fill.FillToRecordset(rows))
                throw Error(ErrNo::DatabaseError,
                            QStringLiteral("Výplň %1 palety \"%2\" nelze zapsat.").arg(order + 1).arg(palette.name));
            // An empty preview is stored as null rather than as an empty value.
            rows[QStringLiteral("FillPreview")] = e.preview.isEmpty() ? QVariant() : QVariant(e.preview);
            rows[QStringLiteral("GroupID")] = id;
            rows[QStringLiteral("OrderNumber")] = order++;
            rows.UpdateBatch();
        }
        // Count is set only after every row is written, in the same transaction, so it matches the
        // rows stored.
        group[QStringLiteral("Count")] = order;
        group.Update();
    });
    return id;
}
