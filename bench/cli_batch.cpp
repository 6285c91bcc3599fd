// The command line's cost over opening: `fills` on a drawing of 100 000 objects as a ratio to
// opening it alone, and `fills` on 200 small clip-art drawings in one call as a ratio to 200
// opens in one process (the call's code, in process, without the process start).
#include "BenchMain.h"

#include "cli/DrawingRows.h"
#include "cli/FillText.h"
#include "fill/CFill.h"
#include "host/app/DrawingFile.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/HostApplication.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A drawing of n objects: rectangles and paths in groups of ten, fills from a palette of
// `colours` colours, some with opacity, some linear gradients.
QByteArray drawing(int n, int colours)
{
    QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='2000'>\n<defs>"
        "<linearGradient id='g'><stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
        "</linearGradient></defs>\n";
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            svg += "<g>";
        const int x = (i * 37) % 1990, y = (i * 53) % 1990;
        const int c = (i * 7) % colours;
        QByteArray fill = i % 97 == 0
            ? QByteArray("url(#g)")
            : QByteArray("#") + QByteArray::number(0x102030 + c * 0x030507, 16).rightJustified(6, '0');
        if (i % 2)
            svg += "<rect x='" + QByteArray::number(x) + "' y='" + QByteArray::number(y)
                + "' width='8' height='6' fill='" + fill + (i % 13 == 0 ? "' fill-opacity='0.5'/>" : "'/>");
        else
            svg += "<path d='M" + QByteArray::number(x) + ' ' + QByteArray::number(y) + " l8 0 l-4 6 z' fill='" + fill
                + "'/>";
        if (i % 10 == 9)
            svg += "</g>\n";
    }
    if (n % 10)
        svg += "</g>";
    return svg + "</svg>\n";
}

struct Files {
    Files()
    {
        big = dir.filePath(QStringLiteral("big.svg"));
        write(big, drawing(100000, 40));
        for (int i = 0; i < 200; ++i) {
            small.append(dir.filePath(QStringLiteral("clip%1.svg").arg(i)));
            write(small.back(), drawing(20 + i % 40, 6 + i % 8));  // clip-art: a few colours
        }
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString big;
    QStringList small;
};

Files& files()
{
    static Files f;
    return f;
}

enum class Work { Open, Fills };

// What one file costs: open it; for `fills` also collect its rows and describe them.
size_t run(host::HostApplication& app, const QString& path, Work work)
{
    std::unique_ptr<desktop::DrawingFile> file = desktop::DrawingFile::open(path, app);
    size_t rows = 0;
    if (work == Work::Fills) {
        const ReplacementRows collected = cli::CollectRows(app, file->document());
        for (int k = 1; k <= collected.count(); ++k)
            benchmark::DoNotOptimize(cli::FillText(collected.row(k)->fill->OriginalSet()));
        rows = size_t(collected.count());
    }
    app.closeDocument(*file->document());
    return rows;
}

void BM_OpenBig(benchmark::State& state)
{
    auto app = host::HostApplication::create(host::WithDrawingParts());
    for (auto _ : state)
        run(*app, files().big, Work::Open);
}
BENCHMARK(BM_OpenBig)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FillsBig(benchmark::State& state)
{
    auto app = host::HostApplication::create(host::WithDrawingParts());
    for (auto _ : state)
        state.counters["rows"] = double(run(*app, files().big, Work::Fills));
}
BENCHMARK(BM_FillsBig)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Open200Small(benchmark::State& state)
{
    auto app = host::HostApplication::create(host::WithDrawingParts());
    for (auto _ : state)
        for (const QString& path : files().small)
            run(*app, path, Work::Open);
}
BENCHMARK(BM_Open200Small)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Fills200Small(benchmark::State& state)
{
    auto app = host::HostApplication::create(host::WithDrawingParts());
    for (auto _ : state)
        for (const QString& path : files().small)
            run(*app, path, Work::Fills);
}
BENCHMARK(BM_Fills200Small)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    files();
    // One untimed open first, so that neither side of a ratio pays for the first touch of
    // the file's pages and of the allocator's memory.
    {
        auto app = host::HostApplication::create(host::WithDrawingParts());
        run(*app, files().big, Work::Fills);
    }
    RatioReporter reporter(
        "fills as a ratio to opening alone (target for the large drawing: at most 1.5)",
        {{"BM_FillsBig", "BM_OpenBig", "fills, 100 000 objects / open"},
         {"BM_Fills200Small", "BM_Open200Small", "fills, 200 clip-art drawings in one call / 200 opens"}});
    return RunBenchmarks(argc, argv, &reporter);
}
