// A damaged palette database that the engine still opens (its schema intact) is found when it
// is connected, not read silently.
#include "support/PaletteFiles.h"

#include "common/db/Engine.h"

class DamagedDatabaseTest : public PaletteFiles { };

TEST_F(DamagedDatabaseTest, DamageBeyondTheSchemaIsFoundWhenConnected)
{
    const QString file = newDatabase();
    {
        db::Connection c;
        c.Open(file);
        // Enough rows for several pages of data after the schema.
        for (int i = 0; i < 300; ++i)
            addPalette(c, QStringLiteral("Paleta %1").arg(i), QString(200, QLatin1Char('x')));
    }
    const QByteArray whole = readFile(file);
    ASSERT_GT(whole.size(), 8 * 4096);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray flipped = whole;
    for (qsizetype i = whole.size() - 3000; i < whole.size() - 2000; ++i)
        flipped[i] = char(~flipped[i]);
    const Case cases[] = {
        {"bytes flipped on the last page", flipped},
        {"cut short by two pages", whole.left(whole.size() - 2 * 4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString damaged = writeFile(m_dir, QStringLiteral("damaged.mdb"), c.bytes);
        db::Connection connection;
        try {
            connection.Open(damaged);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), db::DbErr::NotADatabase);
            EXPECT_TRUE(e.description().contains(QStringLiteral("poškozený"))) << qPrintable(e.description());
        }
        EXPECT_EQ(connection.State(), 0);
        EXPECT_EQ(readFile(damaged), c.bytes);
    }
}
