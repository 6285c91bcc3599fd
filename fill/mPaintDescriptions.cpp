/*
 * Keeps paint descriptions in the database beside the palettes. Saving copies the description the
 * paint library holds for a key into TPaintDescription. Loading hands a stored description back to
 * the library when the library does not know the key yet. Both functions use the recordset's own
 * connection and do nothing when it has none.
 */
#include "fill/mPaintDescriptions.h"

#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/db/Statement.h"
#include "common/Error.h"
#include "common/services/PaintLibrary.h"

void SavePaintDescription(db::Recordset& rs, const QString& textureName)
{
    if (!IsPaintKey(textureName))
        return;
    const QString description = PaintDescription(textureName);
    const std::shared_ptr<db::ConnectionHandle> connection = rs.connectionHandle();
    if (description.isEmpty() || !connection || !connection->db)
        return;
    // The table is created on demand, so an older database gains it only when a paint fill is
    // first saved.
    db::Statement(connection->db,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS TPaintDescription ("
                                 "PaintKey TEXT NOT NULL PRIMARY KEY, Description TEXT NOT NULL)"))
        .execute();
    // INSERT OR IGNORE keeps the first description stored for a key; saving the same key again
    // leaves that row unchanged.
    db::Statement insert(
        connection->db,
        QStringLiteral("INSERT OR IGNORE INTO TPaintDescription (PaintKey, Description) VALUES (?, ?)"));
    insert.bind({textureName, description});
    insert.execute();
}

void LoadPaintDescription(db::Recordset& rs, const QString& textureName)
{
    // A key the library already describes needs no database read.
    if (!IsPaintKey(textureName) || !PaintDescription(textureName).isEmpty())
        return;
    const std::shared_ptr<db::ConnectionHandle> connection = rs.connectionHandle();
    if (!connection || !connection->db)
        return;
    try {
        db::Statement find(connection->db,
                           QStringLiteral("SELECT Description FROM TPaintDescription WHERE PaintKey = ?"));
        find.bind({textureName});
        // Only a description that is what the key says is taken.
        if (find.step()) {
            const QString description = find.value(0).toString();
            // A stored description that no longer yields its own key is ignored rather than
            // remembered under that name.
            if (PaintKey(description) == textureName)
                RememberPaint(description);
        }
    } catch (const Error&) {
        // An older database without the table.
    }
}
