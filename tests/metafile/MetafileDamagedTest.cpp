// Damaged metafiles: every fault gives its message with the offset of the record, and no
// document is left behind.
#include "MetafileTestFiles.h"

#include <QLoggingCategory>

using namespace metafiletest;

namespace {

// One fixture: a label used in failure output, the file's bytes, and the message text expected
// after the common prefix.
struct Damaged {
    const char* name;
    QByteArray bytes;
    QString message;
};

// Appends the record's byte offset in the reader's form. For example, at(x, 18) is x followed by
// the parenthesis that holds 18.
QString at(const QString& what, qsizetype offset)
{
    return QStringLiteral("%1 (záznam na pozici %2)").arg(what).arg(offset);
}

std::vector<Damaged> damagedFiles()
{
    std::vector<Damaged> out;
    const QRect frame(0, 0, 100, 100);
    {
        WmfWriter w(frame, 72);
        // nextOffset is read before the bad record is written, so the expected offset is where
        // that record starts.
        const qsizetype offset = w.nextOffset();
        w.rawRecord(0, 0x041B, Bytes().i16(1).i16(1).i16(0).i16(0).data());
        out.push_back({"WMF record of no length", w.bytes(), at("záznam má nepřípustnou délku 0", offset)});
    }
    {
        WmfWriter w(frame, 72);
        w.rectangle(0, 0, 1, 1);
        const qsizetype offset = w.nextOffset();
        w.rawRecord(1000, 0x041B, Bytes().i16(1).i16(1).i16(0).i16(0).data());
        // bytes(false) leaves out the end record. The oversized record is therefore the last one
        // and reaches past the end of the file.
        out.push_back({"WMF record past the end", w.bytes(false), at("záznam přesahuje konec souboru", offset)});
    }
    {
        WmfWriter w(frame, 72);
        w.rectangle(0, 0, 1, 1);
        const qsizetype offset = w.nextOffset();
        // Three bytes after the last whole record are too few for a record header. The cut is
        // reported at the offset where those bytes begin.
        out.push_back({"WMF cut inside a record header", w.bytes(false) + QByteArray(3, '\x05'),
                       at("záznam je useknutý", offset)});
    }
    {
        WmfWriter w(frame, 72);
        const qsizetype offset = w.nextOffset();
        // The count of 30000 points is followed by only two more words.
        w.record(0x0324, {30000, 1, 2});
        out.push_back({"WMF polygon of more points than it holds", w.bytes(),
                       at("počet položek záznamu přesahuje jeho délku", offset)});
    }
    {
        WmfWriter w(frame, 72);
        const qsizetype offset = w.nextOffset();
        // Five polygons are announced, but only one more word follows instead of the five counts.
        w.record(0x0538, {5, 3});
        out.push_back({"WMF poly-polygon without its counts", w.bytes(),
                       at("počet položek záznamu přesahuje jeho délku", offset)});
    }
    {
        WmfWriter w(frame, 72);
        const qsizetype offset = w.nextOffset();
        // Index 500 lies beyond the object table declared in the header.
        w.select(500);
        out.push_back({"WMF selection outside the object table", w.bytes(),
                       at("číslo objektu 500 leží mimo tabulku objektů", offset)});
    }
    {
        WmfWriter w(frame, 72);
        QByteArray dib = dib2x2(0, 0, 0, 0);
        dib[4] = '\xFF', dib[5] = '\xFF', dib[6] = '\xFF', dib[7] = '\x7F';  // 2147483647 pixels wide
        const qsizetype offset = w.nextOffset();
        w.record(wmf::DIBCREATEPATTERNBRUSH, Bytes().u16(5).u16(0).raw(dib).data());
        out.push_back({"WMF bitmap of impossible size", w.bytes(), at("bitmapa má nepřípustné rozměry", offset)});
    }
    {
        WmfWriter w(frame, 72);
        const qsizetype offset = w.nextOffset();
        // 10001 SAVEDC records are written. Each is 6 bytes, so the last one starts 10000 × 6
        // bytes after the first, and that one is refused.
        for (int i = 0; i <= 10000; ++i)
            w.record(wmf::SAVEDC, {});
        out.push_back({"WMF saving the state without end", w.bytes(),
                       at("příliš mnoho vnořených uložení stavu kreslení", offset + 10000 * 6)});
    }
    {
        EmfWriter w(frame);
        const qsizetype offset = w.nextOffset();
        // A size of 10 is not a multiple of 4, which the reader rejects.
        w.rawRecord(43, 10, Bytes().i32(0).i16(0).data());
        out.push_back({"EMF record size not in whole words", w.bytes(), at("záznam má nepřípustnou délku 10", offset)});
    }
    {
        EmfWriter w(frame);
        const qsizetype offset = w.nextOffset();
        w.rawRecord(43, 0, {});
        out.push_back({"EMF record of no length", w.bytes(), at("záznam má nepřípustnou délku 0", offset)});
    }
    {
        EmfWriter w(frame);
        const qsizetype offset = w.nextOffset();
        // The bitmap header "lies" at offset 8, inside the record's own fields.
        w.record(emf::STRETCHDIBITS,
                 Bytes()
                     .i32(0)
                     .i32(0)
                     .i32(0)
                     .i32(0)
                     .i32(0)
                     .i32(0)
                     .i32(0)
                     .i32(0)
                     .i32(2)
                     .i32(2)
                     .u32(8)
                     .u32(40)
                     .u32(8)
                     .u32(16)
                     .u32(0)
                     .u32(0xCC0020)
                     .i32(2)
                     .i32(2)
                     .data());
        out.push_back(
            {"EMF bitmap pointing into its own record", w.bytes(), at("záznam odkazuje sám do sebe", offset)});
    }
    {
        EmfWriter w(frame);
        const qsizetype offset = w.nextOffset();
        // Two polygons of 3 and 5 points, but 4 points in all.
        w.record(91,
                 Bytes().i32(0).i32(0).i32(0).i32(0).u32(2).u32(4).u32(3).u32(5).i32(0).i32(0).i32(0).i32(0).data());
        out.push_back({"EMF poly-polygon counts", w.bytes(), at("počty bodů nesouhlasí s jejich součtem", offset)});
    }
    {
        EmfWriter w(frame);
        const qsizetype offset = w.nextOffset();
        // A second header record follows the first, with a body of 80 zero bytes.
        w.record(emf::HEADER, QByteArray(80, '\0'));
        out.push_back({"EMF header inside the file", w.bytes(), at("druhá hlavička uvnitř metasouboru", offset)});
    }
    {
        // Creating object 0 must fail as if it lay outside the table, even though the table has
        // other slots.
        EmfWriter w(frame, 4);
        const qsizetype offset = w.nextOffset();
        w.brush(0, BS_SOLID, 0);
        out.push_back(
            {"EMF object in the reserved slot", w.bytes(), at("číslo objektu 0 leží mimo tabulku objektů", offset)});
    }
    {
        QByteArray bytes = EmfWriter(frame).bytes();
        // Byte 4 is the low byte of the first record's size. 0x50 = 80 bytes is too short for the
        // header, so the fault is reported at offset 0.
        bytes[4] = '\x50';  // header record of 80 bytes
        out.push_back({"EMF header too short", bytes, at("záznam má nepřípustnou délku 80", 0)});
    }
    // Content with no metafile signature, and an empty file, both get the bare message with no
    // record offset.
    out.push_back(
        {"not a metafile", QByteArray("GIF89a, surely not a metafile at all"), "není to metasoubor WMF ani EMF"});
    out.push_back({"empty file", QByteArray(), "není to metasoubor WMF ani EMF"});
    return out;
}

}  // namespace

TEST(MetafileDamagedTest, EveryDamagedFileGetsItsMessageAndNoDocument)
{
    QTemporaryDir files;
    auto app = host::HostApplication::create();
    // The count is taken first, so a failed open that left a document behind would show up as a
    // larger count.
    const auto before = app->documents().size();
    for (const Damaged& c : damagedFiles()) {
        // Every fixture, EMF ones included, is written as bad.wmf. The file name in the message is
        // therefore fixed, while each message is specific to the record format.
        const QString path = writeFile(files, "bad.wmf", c.bytes);
        try {
            host::openMetafile(path, *app);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const Error& e) {
            // Every fault uses error number 321, and the full description is compared exactly.
            EXPECT_EQ(e.number(), 321) << c.name;
            EXPECT_EQ(e.description().toStdString(),
                      (QStringLiteral("Soubor bad.wmf nelze otevřít: ") + c.message).toStdString())
                << c.name;
        }
        // Checked on both paths, whether the open threw or wrongly succeeded.
        EXPECT_EQ(app->documents().size(), before) << c.name;
    }
}

TEST(MetafileDamagedTest, MissingFileAndMissingEndRecord)
{
    QTemporaryDir files;
    auto app = host::HostApplication::create();
    try {
        // A missing file fails the same way. Only the prefix with the file name is checked.
        host::openMetafile(files.filePath("none.emf"), *app);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Soubor none.emf nelze otevřít: ")))
            << e.description().toStdString();
    }
    // A file that simply ends after a whole record keeps what it drew.
    WmfWriter w(QRect(0, 0, 10, 10), 72);
    w.rectangle(0, 0, 5, 5);
    // readMetafile takes the bytes and a name directly, with no file on disk.
    auto d = host::readMetafile(w.bytes(false), "noend.wmf", *app);
    EXPECT_EQ(group(*d).children.size(), 1u);
}

namespace {
// Set only while the logging test reads its file. It is nullptr outside that window, so
// keepMessage then stores nothing.
QStringList* g_logged = nullptr;
void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Only messages of the metafile category are kept, so output from other parts does not affect
    // the checks.
    if (g_logged && QByteArray(context.category) == "tintomatique.metafile")
        g_logged->append(message);
}
}  // namespace

TEST(MetafileDamagedTest, SkippedRecordsAreNamedWithTheirPlaceInTheLog)
{
    EmfWriter w(QRect(0, 0, 100, 100));
    const qsizetype unsupported = w.nextOffset();
    // Type 26 is logged and skipped, and reading goes on with the next record.
    w.record(26, Bytes().u32(0).data());  // a record type we do not draw
    const qsizetype damaged = w.nextOffset();
    // Extents of 1 by 0 leave the scale undefined, so the record is dropped as damaged while the
    // drawing after it still goes on.
    w.record(32, Bytes().i32(1).i32(0).i32(1).i32(0).data());  // window extents scaled by 1/0
    w.rectangle(0, 0, 10, 10);

    QStringList logged;
    g_logged = &logged;
    // Enables the category's debug output for the read only. The rules and the handler are
    // restored before any assertion can end the test early.
    QLoggingCategory::setFilterRules(QStringLiteral("tintomatique.metafile.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    auto app = host::HostApplication::create();
    auto d = host::readMetafile(w.bytes(), "odd.emf", *app);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    g_logged = nullptr;

    // Skipping both records still leaves the rectangle drawn.
    EXPECT_EQ(group(*d).children.size(), 1u);
    const QString all = logged.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("EMF record 0x001a at offset %1 skipped: not supported").arg(unsupported)))
        << all.toStdString();
    EXPECT_TRUE(all.contains(
        QStringLiteral("EMF record 0x0020 at offset %1 skipped as damaged: zero denominator").arg(damaged)))
        << all.toStdString();
    // The closing summary counts skipped records per unsupported type, and damaged ones in total.
    EXPECT_TRUE(all.contains(QStringLiteral("EMF records skipped: unsupported 0x001a ×1 | damaged 1")))
        << all.toStdString();
}
