// Opening a metafile of 100 000 records (and of 50 000 and 200 000, to show that the time
// grows linearly with the size), each as a ratio to reading the file's bytes once.
#include "host/formats/metafile/MetafileDrawing.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"

#include "BenchMain.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void u16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void u32(QByteArray& b, uint32_t v)
{
    u16(b, uint16_t(v & 0xFFFF));
    u16(b, uint16_t(v >> 16));
}
void record(QByteArray& b, uint16_t function, std::initializer_list<int> words)
{
    u32(b, uint32_t(3 + words.size()));
    u16(b, function);
    for (int w : words)
        u16(b, uint16_t(int16_t(w)));
}

// A placeable WMF of `records` records as converters write them: brushes created, selected
// and deleted, polygons, rectangles and ellipses, now and then a saved and restored state.
QByteArray wmf(int records)
{
    QByteArray body;
    int written = 0;
    for (int i = 0; written < records; ++i) {
        record(body, 0x02FC, {0, (i * 40503) & 0xFFFF, (i * 7) & 0xFF, 0});  // brush: style, colour, hatch
        record(body, 0x012D, {0});
        const int x = (i * 13) % 9000, y = (i * 29) % 9000;
        switch (i % 3) {
        case 0: record(body, 0x0324, {4, x, y, x + 40, y, x + 40, y + 30, x + 5, y + 35}); break;
        case 1: record(body, 0x041B, {y + 30, x + 40, y, x}); break;
        default: record(body, 0x0418, {y + 30, x + 40, y, x}); break;
        }
        record(body, 0x01F0, {0});
        written += 4;
        if (i % 50 == 0) {
            record(body, 0x001E, {});
            record(body, 0x0127, {-1});
            written += 2;
        }
    }
    record(body, 0, {});
    QByteArray out;
    u32(out, 0x9AC6CDD7);
    u16(out, 0);
    for (int v : {0, 0, 10000, 10000})
        u16(out, uint16_t(v));
    u16(out, 1440);
    u32(out, 0);
    u16(out, 0);  // checksum (not checked by readers)
    u16(out, 1), u16(out, 9), u16(out, 0x300), u32(out, uint32_t(9 + body.size() / 2)), u16(out, 1), u32(out, 12),
        u16(out, 0);
    return out + body;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void BM_OpenWmfAgainstReadingBytes(benchmark::State& state)
{
    const int records = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.wmf"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(wmf(records));
    }
    double read = 0, open = 0;
    size_t shapes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            uint32_t sum = 0;  // touch every byte once, as a reader must
            for (char c : bytes)
                sum += uint8_t(c);
            benchmark::DoNotOptimize(sum);
        }
        auto t1 = std::chrono::steady_clock::now();
        auto app = host::HostApplication::create();
        auto t2 = std::chrono::steady_clock::now();
        auto d = host::openMetafile(path, *app);
        auto t3 = std::chrono::steady_clock::now();
        shapes = d->shapes().front()->children.size();
        read += seconds(t0, t1);
        open += seconds(t2, t3);
        benchmark::DoNotOptimize(d);
    }
    state.counters["records"] = records;
    state.counters["shapes"] = double(shapes);
    state.counters["open_to_read_bytes"] = open / read;
    state.counters["open_us_per_record"] = open / double(state.iterations()) / records * 1e6;
}
BENCHMARK(BM_OpenWmfAgainstReadingBytes)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
