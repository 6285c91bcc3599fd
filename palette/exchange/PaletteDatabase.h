#pragma once
// The palettes of one palette database, for moving them to and from files: list, find by
// name, read whole, add whole. Rows are read and written through the fill record's own
// members (CFill::FillFromRecordset / FillToRecordset), as the palette dialogs do.
#include "palette/exchange/PaletteFile.h"

#include <functional>
#include <memory>
#include <QList>

class CFill;
namespace db {
class Connection;
}

struct PaletteSummary {
    int32_t id = 0;
    QString name;
    QString description;
    int32_t count = -1;  // -1: no count stored (a palette never completed)
};

class PaletteDatabase {
public:
    // Opens the palette database at path. Throws Error with the palette dialogs' texts when
    // there is no such file or it holds no palettes (another database, another file).
    explicit PaletteDatabase(const QString& path);
    // Creates a new, empty palette database at path (which must not exist) and opens it.
    // Throws Error when it cannot.
    static std::unique_ptr<PaletteDatabase> create(const QString& path);
    // Opens the palette database at path, first making it when there is none. The new
    // database is built under a name of its own and then put in place in one step that never
    // replaces a file: of several processes making it at once, one makes it and the others
    // open that one. created tells whether this call made it.
    static std::unique_ptr<PaletteDatabase> openOrCreate(const QString& path, bool& created);
    ~PaletteDatabase();

    const QString& path() const { return m_path; }
    // The palettes in the order the load dialog lists them (by name).
    QList<PaletteSummary> palettes();
    // The palette of that name; throws Error when there is none or several.
    PaletteSummary find(const QString& name);
    // Deletes the palette of that name with its fills, in one transaction; renames it. Of
    // several palettes of one name (a database written before names were kept unique) each
    // acts on the oldest, so that they can be told apart or removed one by one. Both throw
    // Error when there is no such palette; rename also when the new name is blank, too long
    // or taken.
    void remove(const QString& name);
    void rename(const QString& from, const QString& to);
    // The palette's fills in stored order, with previews and user textures' content.
    PaletteFile read(const PaletteSummary& palette);

    // Gives the palette's fills, in stored order, to the records, one each while fills remain
    // (what the load dialog's "&Použít" does for the marked rows). Returns the number given.
    int give(const PaletteSummary& palette, const QList<CFill*>& records);

    // The PNG bytes of a fill's preview (for fills that come without one).
    using PreviewMaker = std::function<QByteArray(const FillParameters&)>;
    // Adds the palette as a new one, in one transaction: all of it or nothing. A user texture
    // whose content came along but whose file is missing here is written beside the database
    // first. Throws Error when the name is taken, too long or blank, or when a write fails.
    // Whether the name is taken is decided inside the write transaction, so that palettes
    // added at once by several processes never share a name.
    int32_t add(PaletteFile palette, const PreviewMaker& preview);

    // The folder textures of imported palettes are written to.
    QString textureFolder() const;

private:
    PaletteDatabase() = default;
    void open(const QString& path);
    QString placeTexture(const FillParameters& fill, const QByteArray& content);
    // The palettes of that name, oldest first.
    QList<PaletteSummary> named(const QString& name);
    PaletteSummary oldestNamed(const QString& name);
    void refuseTakenName(const QString& name);
    // Runs writes in one transaction: all of them or none.
    void inTransaction(const std::function<void()>& writes);

    std::unique_ptr<db::Connection> m_connection;
    QString m_path;
};
