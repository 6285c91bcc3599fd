// "&Přidat" of the replacement dialog on 100 000 selected shapes with 1 000 distinct fills.
// Ratios measured in one run:
//   - the grouping (every fill read once into a profile, then hashed) against the plain greedy
//     scan with IsSameFill (target: at least 50 times faster);
//   - the whole command (grouping, progress texts, 1 000 rows with previews) against reading
//     every fill once (target: at most 5 times that floor).
#include "common/services/MessageBox.h"
#include "common/word/Word.h"
#include "host/model/DocumentBuilder.h"
#include "host/render/RenderedHost.h"
#include "replace/ColorElement.h"
#include "replace/FillGrouping.h"
#include "replace/frmEditGraphic.h"

#include <QApplication>
#include <QPushButton>
#include "BenchMain.h"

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

struct Drawing {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::render::WithRenderer());
    host::DocumentBuilder build{app};
    std::vector<std::shared_ptr<word::FillFormat>> fills;
    Drawing()
    {
        build.rects(kShapes, QStringLiteral("S"), kDistinct);
        QStringList names;
        for (int i = 1; i <= kShapes; ++i)
            names.append(QStringLiteral("S%1").arg(i));
        build.select(names);
        auto range = app->Selection()->ShapeRange();
        for (long i = 1; i <= range->Count(); ++i)
            fills.push_back(range->Item(i)->Fill());
    }
};

Drawing& drawing()
{
    static Drawing d;
    return d;
}

// The floor: every selected shape's fill had and read once.
void ReadEveryFillOnce(benchmark::State& state)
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
void Grouping(benchmark::State& state)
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
void GreedyScan(benchmark::State& state)
{
    Drawing& d = drawing();
    size_t groups = 0;
    for (auto _ : state)
        groups = GroupByFillGreedy(d.fills).size();
    state.counters["groups"] = double(groups);
}

// The whole command, from the click to the last row, previews and progress texts included.
void AddCommand(benchmark::State& state)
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

BENCHMARK(ReadEveryFillOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Grouping)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(GreedyScan)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(AddCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter("ratios:", {
        {"GreedyScan", "Grouping", "greedy scan / grouping (target >= 50)"},
        {"AddCommand", "ReadEveryFillOnce", "whole \"Přidat\" / reading every fill once (target <= 5)"},
        {"Grouping", "ReadEveryFillOnce", "grouping / reading every fill once"},
    });
    return RunBenchmarks(argc, argv, &reporter);
}
