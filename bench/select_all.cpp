// Select-by-fill and select-by-line over 100 000 shapes with 1 000 distinct fills (and line
// colours), each as a ratio to the floor: reading every shape's fill once. Also the cost of
// the status-bar progress texts alone, as a share of the floor.
#include "common/word/Word.h"
#include "host/model/DocumentBuilder.h"
#include "select/mToolbarFunction.h"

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

// The progress texts of one walk, alone.
void StatusBarUpdates(benchmark::State& state)
{
    Drawing& d = drawing();
    for (auto _ : state) {
        d.reset(state);
        for (long i = 1; i <= kShapes; ++i)
            d.app->setStatusBar(QStringLiteral("Zpracovávám ") + QString::number(i) + QStringLiteral(". objekt z ")
                                + QString::number(kShapes) + QStringLiteral("."));
    }
}

BENCHMARK(ReadEveryFillOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SelectByFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SelectByLine)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(StatusBarUpdates)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints the ratios to the floor once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                m_time[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double floor = 0;
        for (const auto& [name, time] : m_time)
            if (name.rfind("ReadEveryFillOnce", 0) == 0)
                floor = time;
        if (floor <= 0)
            return;
        std::printf("\nratio to the floor (reading every shape's fill once; target <= 3.0):\n");
        for (const auto& [name, time] : m_time)
            std::printf("  %-40s %6.2f\n", name.c_str(), time / floor);
    }

private:
    std::map<std::string, double> m_time;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
