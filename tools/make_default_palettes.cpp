// Build-time tool: writes the default palette database (Data/fill.mdb beside the add-in) with
// a few palettes of our own, so that a new user has something to load.
//
//     make_default_palettes <output file>
//
// The file is built under a temporary name and moved into place only when complete.
#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/Error.h"
#include "common/services/MessageBox.h"
#include "fill/CFill.h"
#include "fill/mDBMakeFillPreview.h"
#include "host/model/FillData.h"
#include "host/render/FillRenderer.h"
#include "palette/mMakeDatabase.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// A build has nobody to answer a box: print it and abort.
class PrintingMessageBoxes : public MessageBoxService {
public:
    // The title and text go to stderr, and the answer is always Abort, whatever buttons the style
    // asks for.
    int show(const QString& text, int, const QString& title) override
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(title), qPrintable(text));
        return vb::Abort;
    }
};

// Colours as the object model stores them: red in the low byte.
constexpr int32_t rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// Starts from a default FillParameters and sets visibility (-1 as true), the solid type, the given
// colour over a white back colour, and the transparency.
FillParameters solid(int32_t colour, float transparency = 0.0f)
{
    FillParameters p;
    p.Visible = -1;
    p.Type = 1;  // solid
    p.ForeColorRGB = colour;
    p.BackColorRGB = rgb(255, 255, 255);
    p.Transparency = transparency;
    return p;
}

// Built on solid, so visibility and transparency carry over; the back colour becomes the
// gradient's second colour, e.g. rgb(255, 204, 102) to rgb(255, 94, 58) in style 1.
FillParameters twoColourGradient(int32_t from, int32_t to, int32_t style)
{
    FillParameters p = solid(from);
    p.Type = 3;  // gradient
    p.GradientColorType = 2;  // two colours
    p.GradientStyle = style;  // 1 horizontal, 2 vertical, 3 diagonal up
    p.GradientVariant = 1;
    p.BackColorRGB = to;
    return p;
}

// The preview of a fill as the replacement dialog shows it: the sample rectangle of
// 60.7 × 19.0 points at 96 dpi.
Picture preview(const FillParameters& p)
{
    // Copies only the fields the renderer needs into a host fill; any type other than
    // word::fill::Gradient is drawn as solid.
    host::FillData fill;
    fill.foreColor = p.ForeColorRGB;
    fill.backColor = p.BackColorRGB;
    if (p.Type == word::fill::Gradient)
        fill.setTwoColorGradient(p.GradientStyle, p.GradientVariant);
    else
        fill.setSolid();
    fill.transparency = p.Transparency;
    fill.visible = p.Visible;
    // 81 × 25 pixels is the sample rectangle at 96 dpi: 60.7 pt × 96/72 ≈ 80.9 and 19.0 pt × 96/72
    // ≈ 25.3, rounded.
    return host::render::renderFill(fill, QSize(81, 25));
}

struct Palette {
    QString name;
    QString description;
    QList<FillParameters> fills;
};

QList<Palette> palettes()
{
    // Names and descriptions are stored as written; each palette's fills are written in list
    // order, which becomes OrderNumber 0, 1, 2 and so on.
    return {
        {QStringLiteral("Jaro"),
         QStringLiteral("Svěží zelené a žluté tóny"),
         {solid(rgb(198, 229, 142)), solid(rgb(134, 191, 84)), solid(rgb(74, 139, 52)), solid(rgb(247, 226, 107)),
          solid(rgb(250, 200, 205))}},
        {QStringLiteral("Moře"),
         QStringLiteral("Modré tóny od mělčiny po hlubinu"),
         {solid(rgb(207, 236, 247)), solid(rgb(126, 196, 227)), solid(rgb(41, 128, 185)), solid(rgb(21, 67, 117)),
          solid(rgb(10, 32, 64))}},
        {QStringLiteral("Podzim"),
         QStringLiteral("Teplé oranžové a hnědé tóny"),
         {solid(rgb(242, 177, 52)), solid(rgb(222, 111, 38)), solid(rgb(170, 57, 33)), solid(rgb(121, 79, 45)),
          solid(rgb(74, 52, 36))}},
        {QStringLiteral("Šedá škála"),
         QStringLiteral("Pět stupňů šedi od světlé po tmavou"),
         {solid(rgb(240, 240, 240)), solid(rgb(192, 192, 192)), solid(rgb(128, 128, 128)), solid(rgb(80, 80, 80)),
          solid(rgb(32, 32, 32))}},
        {QStringLiteral("Západ slunce"),
         QStringLiteral("Dvoubarevné přechody a poloprůhledný opar"),
         {twoColourGradient(rgb(255, 204, 102), rgb(255, 94, 58), 1),
          twoColourGradient(rgb(255, 94, 58), rgb(123, 31, 92), 1),
          twoColourGradient(rgb(123, 31, 92), rgb(28, 20, 56), 2), solid(rgb(255, 240, 220), 0.5f)}},
    };
}

void writePalette(db::Connection& connection, const Palette& palette)
{
    db::Recordset group;
    // ID is read only after Update has stored the row, and it becomes every fill's GroupID.
    group.Open(QStringLiteral("SELECT TFillGroup.* From TFillGroup"), connection, db::LockType::Optimistic);
    group.AddNew();
    group["Name"] = palette.name;
    group["Description"] = palette.description;
    group.Update();
    const int id = group["ID"].toLong();

    db::Recordset fills;
    fills.Open(QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter"), connection,
               db::LockType::Optimistic);
    int order = 0;
    // CFill writes the fill's own fields into the new row; preview, group and order are set on top
    // of them afterwards.
    for (const FillParameters& parameters : palette.fills) {
        CFill fill;
        fill.NewSet() = parameters;
        fills.AddNew();
        if (!fill.FillToRecordset(fills))
            throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Výplň palety %1 nelze zapsat.").arg(palette.name));
        fills["FillPreview"] = WritePictureToRS(preview(parameters));
        fills["GroupID"] = id;
        // order counts the rows written, so after the loop it is also the palette's fill count,
        // e.g. 5 for Jaro and 4 for Západ slunce.
        fills["OrderNumber"] = order++;
        fills.UpdateBatch();
    }
    // The group row is updated a second time because Count is known only once all the fills are
    // written.
    group["Count"] = order;
    group.Update();
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform needs no display, and the QGuiApplication exists before any preview
    // is painted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_default_palettes <output file>\n");
        return 2;
    }
    PrintingMessageBoxes boxes;
    setMessageBoxService(&boxes);

    const QString target = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // Building in target.part keeps a failed run from leaving a half-written file at the target.
    const QString partial = target + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(target).absolutePath());
    // A leftover .part file is removed first so that MakeDatabase starts from nothing.
    QFile::remove(partial);
    if (!MakeDatabase(partial))
        return 1;
    try {
        db::Connection connection;
        connection.Open(partial);
        for (const Palette& palette : palettes())
            writePalette(connection, palette);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        QFile::remove(partial);
        return 1;
    }
    // QFile::rename does not overwrite an existing file, so the old target is removed first.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        std::fprintf(stderr, "cannot move %s into place\n", qPrintable(partial));
        return 1;
    }
    return 0;
}
