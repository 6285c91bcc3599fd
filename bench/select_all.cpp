// Select-by-fill and select-by-line over 100 000 shapes with 1 000 distinct fills (and line
// colours), each as a ratio to the floor: reading every shape's fill once. Also the host's
// own cost of one walk's status-bar updates, as a share of the floor. Ratios are given for
// wall time and for CPU time (the CPU ratio is the steadier one on a busy machine).
#include "common/word/Word.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "select/mToolbarFunction.h"

#include "BenchMain.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kShapes = 100000;
constexpr int kDistinct = 1000;

struct Drawing {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    host::DocumentBuilder build{app};
    Drawing()
    {
        build.rects(kShapes, QStringLiteral("S"), kDistinct);
        int i = 0;
        for (const auto& shape : build.model()->shapes())
            shape->line.foreColor = (i++ % kDistinct) * 0x010203;
    }
    // The sample alone selected and the histories emptied, outside the timing.
    void reset(benchmark::State& state)
    {
        state.PauseTiming();
        build.select({QStringLiteral("S1")});
        app->clearStatusHistory();
        state.ResumeTiming();
    }
};

Drawing& drawing()
{
    static Drawing d;
    return d;
}

void ReadEveryFillOnce(benchmark::State& state)
{
    Drawing& d = drawing();
    for (auto _ : state) {
        auto shapes = d.app->ActiveDocument()->Shapes();
        const long n = shapes->Count();
        int64_t sum = 0;
        for (long i = 1; i <= n; ++i) {
            const auto fill = shapes->Item(i)->Fill();
            sum += fill->Visible() + fill->ForeColor()->RGB() + fill->BackColor()->RGB() + fill->Type()
                + fill->GradientStyle() + fill->GradientColorType() + fill->GradientVariant()
                + fill->PresetGradientType() + static_cast<int64_t>(fill->Transparency()) + fill->TextureType()
                + fill->PresetTexture() + fill->Pattern();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void SelectByFill(benchmark::State& state)
{
    Drawing& d = drawing();
    for (auto _ : state) {
        d.reset(state);
        VseDleTypuVyplne(d.app);
    }
    state.counters["selected"] = static_cast<double>(d.build.model()->selection().size());
}

void SelectByLine(benchmark::State& state)
{
    Drawing& d = drawing();
    for (auto _ : state) {
        d.reset(state);
        VseDleBarvyCary(d.app);
    }
    state.counters["selected"] = static_cast<double>(d.build.model()->selection().size());
}

// The host's own cost of one walk's status-bar updates (a ready text each time).
void HostStatusBarOnly(benchmark::State& state)
{
    Drawing& d = drawing();
    const QString text = QStringLiteral("Zpracovávám 12345. objekt z 100000.");
    for (auto _ : state) {
        d.reset(state);
        for (long i = 1; i <= kShapes; ++i)
            d.app->setStatusBar(text);
    }
}

BENCHMARK(ReadEveryFillOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SelectByFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SelectByLine)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(HostStatusBarOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter = RatioReporter::EveryTo(
        "ReadEveryFillOnce", "ratio to the floor (reading every shape's fill once; target <= 3.0):");
    return RunBenchmarks(argc, argv, &reporter);
}
