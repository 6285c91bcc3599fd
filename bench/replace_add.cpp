// "&Přidat" of the replacement dialog on 100 000 selected shapes with 1 000 distinct fills:
// once on a drawing built in the model, once on an SVG drawing where half the objects use
// per-object copies of 500 gradients (as vector editors write them). Ratios measured in one
// run, for each drawing:
//   - the grouping (every fill read once into a profile, then hashed) against the plain greedy
//     scan with IsSameFill (target: at least 50 times faster);
//   - the whole command (grouping, progress texts, 1 000 rows with previews) against reading
//     every fill once (target: at most 3 times that floor).
#include "common/services/MessageBox.h"
#include "common/word/Word.h"
#include "host/formats/DrawingHost.h"
#include "host/formats/svg/SvgDrawing.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "replace/ColorElement.h"
#include "replace/FillGrouping.h"
#include "replace/frmEditGraphic.h"

#include "BenchMain.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kShapes = 100000;
constexpr int kDistinct = 1000;

class AnswerOk : public MessageBoxService {
public:
    int show(const QString&, int, const QString&) override { return vb::OK; }
};

// The selected shapes of a drawing and their fills.
struct Drawing {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts());
    std::vector<std::shared_ptr<word::FillFormat>> fills;
    void selectAll(host::DocumentModel& model)
    {
        std::vector<host::ShapeNode*> all;
        for (const auto& s : model.shapes())
            all.push_back(s.get());
        model.select(all);
        auto range = app->Selection()->ShapeRange();
        for (long i = 1; i <= range->Count(); ++i)
            fills.push_back(range->Item(i)->Fill());
    }
};

Drawing& modelDrawing()
{
    static Drawing d = [] {
        Drawing d;
        host::DocumentBuilder build(d.app);
        build.rects(kShapes, QStringLiteral("S"), kDistinct);
        d.selectAll(*build.model());
        return d;
    }();
    return d;
}

// Half solid colours, half rectangles each with its own gradient element referring to one
// of 500 stop sets, with coordinates of its own.
Drawing& gradientDrawing()
{
    static QTemporaryDir dir;
    static std::shared_ptr<host::SvgDrawing> svg;
    static Drawing d = [] {
        Drawing d;
        QByteArray defs, body;
        for (int k = 0; k < kDistinct / 2; ++k)
            defs +=
                QStringLiteral("<linearGradient id=\"s%1\"><stop offset=\"0\" stop-color=\"#%2\"/><stop offset=\"0.5\" "
                               "stop-color=\"#fff\" stop-opacity=\"0.5\"/><stop offset=\"1\" "
                               "stop-color=\"#000\"/></linearGradient>")
                    .arg(k)
                    .arg(k * 7919 % 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .toUtf8();
        for (int i = 0; i < kShapes; ++i) {
            const int x = i % 400 * 12, y = i / 400 * 12;
            if (i % 2) {
                defs += QStringLiteral(
                            "<linearGradient id=\"g%1\" href=\"#s%2\" gradientUnits=\"userSpaceOnUse\" x1=\"%3\" "
                            "y1=\"%4\" x2=\"%5\" y2=\"%4\"/>")
                            .arg(i)
                            .arg(i / 2 % (kDistinct / 2))
                            .arg(x)
                            .arg(y)
                            .arg(x + 10)
                            .toUtf8();
                body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"10\" height=\"10\" fill=\"url(#g%3)\"/>")
                            .arg(x)
                            .arg(y)
                            .arg(i)
                            .toUtf8();
            } else
                body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"10\" height=\"10\" fill=\"#%3\"/>")
                            .arg(x)
                            .arg(y)
                            .arg(i / 2 % (kDistinct / 2) * 31, 6, 16, QLatin1Char('0'))
                            .toUtf8();
        }
        QFile file(dir.filePath(QStringLiteral("copies.svg")));
        file.open(QIODevice::WriteOnly);
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4800\" height=\"3000\"><defs>" + defs + "</defs>"
                   + body + "</svg>");
        file.close();
        svg = host::openSvg(file.fileName(), *d.app);
        d.selectAll(*svg->document());
        return d;
    }();
    return d;
}

// The floor: every selected shape's fill had and read once.
template <Drawing& (*drawing)()> void ReadEveryFillOnce(benchmark::State& state)
{
    Drawing& d = drawing();
    for (auto _ : state) {
        auto range = d.app->Selection()->ShapeRange();
        const long n = range->Count();
        int64_t sum = 0;
        for (long i = 1; i <= n; ++i)
            sum += ReadFillProfile(*range->Item(i)->Fill()).reached;
        benchmark::DoNotOptimize(sum);
    }
}

// The grouping "&Přidat" does: a profile per fill, then the hash.
template <Drawing& (*drawing)()> void Grouping(benchmark::State& state)
{
    Drawing& d = drawing();
    size_t groups = 0;
    for (auto _ : state) {
        std::vector<FillProfile> profiles;
        profiles.reserve(d.fills.size());
        for (const auto& fill : d.fills)
            profiles.push_back(ReadFillProfile(*fill));
        groups = GroupByFill(profiles).size();
    }
    state.counters["groups"] = double(groups);
}

// The plain greedy scan: each shape left compared with each group's first shape.
template <Drawing& (*drawing)()> void GreedyScan(benchmark::State& state)
{
    Drawing& d = drawing();
    size_t groups = 0;
    for (auto _ : state)
        groups = GroupByFillGreedy(d.fills).size();
    state.counters["groups"] = double(groups);
}

// The whole command, from the click to the last row, previews and progress texts included.
template <Drawing& (*drawing)()> void AddCommand(benchmark::State& state)
{
    Drawing& d = drawing();
    AnswerOk ok;
    MessageBoxService* previous = setMessageBoxService(&ok);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frmEditGraphic& dialog = frmEditGraphic::Open();
        dialog.ShowChangeColors(d.app);
        QApplication::processEvents();
        auto* add = dialog.findChild<QPushButton*>(QStringLiteral("cmdAdd"));
        state.ResumeTiming();
        add->click();
        state.PauseTiming();
        rows = dialog.ElementCount();
        dialog.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    setMessageBoxService(previous);
    state.counters["rows"] = rows;
}

BENCHMARK(ReadEveryFillOnce<modelDrawing>)->Name("ReadEveryFillOnce")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Grouping<modelDrawing>)->Name("Grouping")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(GreedyScan<modelDrawing>)->Name("GreedyScan")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(AddCommand<modelDrawing>)->Name("AddCommand")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadEveryFillOnce<gradientDrawing>)
    ->Name("ReadEveryFillOnceCopies")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(Grouping<gradientDrawing>)->Name("GroupingCopies")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(GreedyScan<gradientDrawing>)->Name("GreedyScanCopies")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(AddCommand<gradientDrawing>)->Name("AddCommandCopies")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter(
        "ratios:",
        {
            {"GreedyScan", "Grouping", "greedy scan / grouping (target >= 50)"},
            {"AddCommand", "ReadEveryFillOnce", "whole \"Přidat\" / reading every fill once (target <= 3)"},
            {"Grouping", "ReadEveryFillOnce", "grouping / reading every fill once"},
            {"GreedyScanCopies", "GroupingCopies", "gradient copies: greedy scan / grouping (target >= 50)"},
            {"AddCommandCopies", "ReadEveryFillOnceCopies",
             "gradient copies: whole \"Přidat\" / reading every fill once (target <= 3)"},
            {"GroupingCopies", "ReadEveryFillOnceCopies", "gradient copies: grouping / reading every fill once"},
        });
    return RunBenchmarks(argc, argv, &reporter);
}
