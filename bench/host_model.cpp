// The host model at the size of real drawings: 100 000 shapes built, enumerated, every fill's
// sixteen members read, and one Range over all names. Each reports its time against a plain
// loop over a std::vector of the same size measured in the same run (counter vs_vector),
// and the memory a plain shape takes (counter bytes_per_shape).
#include "host/objectmodel/DocumentBuilder.h"

#include "BenchMain.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <numeric>

namespace {

// One count for both the document and the baseline vector, so vs_vector compares passes over the
// same number of elements.
constexpr size_t kShapes = 100000;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The baseline: one pass over a vector of kShapes elements doing a little work per element.
double vectorLoop()
{
    // Static so the vector is allocated once; each call times only the pass, never the allocation.
    static std::vector<int64_t> values(kShapes, 1);
    const auto start = Clock::now();
    for (auto& v : values)
        v = v * 3 + 1;
    benchmark::DoNotOptimize(values.data());
    return seconds(start);
}

// Times work with its own clock and runs the baseline with timing paused, so the framework's time
// holds only work. vs_vector divides the sums over all iterations: for example 30 ms of work
// against 0.1 ms of loop gives 300.
template <class Work> void measure(benchmark::State& state, Work work)
{
    double host = 0, baseline = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        host += seconds(start);
        state.PauseTiming();
        baseline += vectorLoop();
        state.ResumeTiming();
    }
    state.counters["vs_vector"] = host / baseline;
    // Items are shapes: three iterations report 300 000 items.
    state.SetItemsProcessed(int64_t(state.iterations() * kShapes));
}

// app is declared before builder, so it is initialised first and the builder receives a created
// application.
struct Document {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    host::DocumentBuilder builder{app};
    Document() { builder.rects(kShapes, QStringLiteral("S"), 7); }
};

void BM_Build(benchmark::State& state)
{
    measure(state, [] {
        // d lives only inside the lambda, so the timed work includes both building and destroying
        // the whole document.
        Document d;
        benchmark::DoNotOptimize(d.builder.model()->count());
    });
}

void BM_Enumerate(benchmark::State& state)
{
    Document d;
    auto shapes = d.builder.document()->Shapes();
    measure(state, [&] {
        const long n = shapes->Count();
        // Items are indexed from 1 to Count inclusive.
        for (long i = 1; i <= n; ++i)
            benchmark::DoNotOptimize(shapes->Item(i));
    });
}

void BM_ReadSixteenFillMembers(benchmark::State& state)
{
    Document d;
    auto shapes = d.builder.document()->Shapes();
    measure(state, [&] {
        const long n = shapes->Count();
        for (long i = 1; i <= n; ++i) {
            auto f = shapes->Item(i)->Fill();
            int64_t sum = f->Visible() + f->ForeColor()->RGB() + f->BackColor()->RGB() + f->Type() + f->GradientStyle()
                + f->GradientColorType() + f->GradientVariant() + f->PresetGradientType() + f->TextureType()
                + f->PresetTexture() + f->Pattern();
            float t = f->Transparency();
            // The degree and texture name are read only in the cases where they apply, as a caller
            // would.
            if (f->GradientColorType() == word::fill::OneColor)
                t += f->GradientDegree();
            if (f->Type() == word::fill::Textured && f->TextureType() == word::fill::UserDefinedTexture)
                sum += f->TextureName().size();
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(t);
        }
    });
}

void BM_RangeOverAllNames(benchmark::State& state)
{
    Document d;
    // Names are collected before measure, so only the Range lookup is timed.
    QStringList names;
    names.reserve(qsizetype(kShapes));
    for (const auto& s : d.builder.model()->shapes())
        names << s->name;
    auto shapes = d.builder.document()->Shapes();
    measure(state, [&] { benchmark::DoNotOptimize(shapes->Range(names)->Count()); });
}

void BM_MemoryPerPlainShape(benchmark::State& state)
{
    for (auto _ : state) {
        // uordblks counts arena blocks only and leaves out blocks mapped on their own, so a single
        // allocation large enough to be mapped is not in bytes_per_shape.
        const size_t before = mallinfo2().uordblks;
        auto d = std::make_unique<Document>();
        // Read while d is still alive, before the document is freed.
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_shape"] = double(after - before) / double(kShapes);
    }
}

}  // namespace

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Enumerate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSixteenFillMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeOverAllNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerPlainShape)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
