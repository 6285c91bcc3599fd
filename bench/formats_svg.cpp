// Opening and saving a 100 000-element SVG drawing, each as a ratio to pugixml parsing and
// saving the same file alone; memory of the opened drawing against the file's XML tree.
#include "host/formats/SvgDrawing.h"
#include "host/model/DocumentModel.h"
#include "host/model/HostApplication.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <pugixml.hpp>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <time.h>

namespace {

constexpr int kElements = 100000;

// Exporter-like content: a style sheet, groups of ten with transforms, classes, style
// attributes and presentation attributes.
QByteArray drawing()
{
    QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "width=\"2000\" height=\"2000\" viewBox=\"0 0 2000 2000\">\n"
                   "<style>.a{fill:#ff0000}.b{fill:#00ff00;stroke:#000;stroke-width:0.5}</style>\n";
    for (int i = 0; i < kElements; ++i) {
        if (i % 10 == 0)
            s += "<g id=\"g" + QByteArray::number(i / 10) + "\" transform=\"translate(" + QByteArray::number(i % 1000)
                + " " + QByteArray::number(i / 1000 * 2) + ")\">\n";
        const QByteArray n = QByteArray::number(i);
        switch (i % 4) {
        case 0: s += " <rect id=\"r" + n + "\" class=\"a\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>\n"; break;
        case 1:
            s += " <circle id=\"c" + n + "\" cx=\"3\" cy=\"3\" r=\"2\" fill=\"#3366cc\" fill-opacity=\"0.5\"/>\n";
            break;
        case 2: s += " <path id=\"p" + n + "\" class=\"b\" d=\"M0 0L4 0L4 4C3 5 1 5 0 4Z\"/>\n"; break;
        default:
            s += " <rect id=\"s" + n
                + "\" style=\"fill:#abcdef;stroke:none\" x=\"1\" y=\"1\" width=\"3\" height=\"2\"/>\n";
            break;
        }
        if (i % 10 == 9)
            s += "</g>\n";
    }
    s += "</svg>\n";
    return s;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture()
    {
        path = dir.filePath(QStringLiteral("big.svg"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(drawing());
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// This thread's processor time: on a busy machine the wall clock also counts waiting.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_OpenAndSaveAgainstPugixml(benchmark::State& state)
{
    Fixture& fx = fixture();
    const std::string file = fx.path.toStdString();
    const std::string pugiOut = fx.dir.filePath(QStringLiteral("pugi.svg")).toStdString();
    const QString ourOut = fx.dir.filePath(QStringLiteral("ours.svg"));
    double pugiParse = 0, pugiSave = 0, open = 0, save = 0;
    double pugiParseCpu = 0, pugiSaveCpu = 0, openCpu = 0, saveCpu = 0;
    size_t domBytes = 0, drawingBytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuSeconds();
        const size_t h0 = heapInUse();
        {
            pugi::xml_document doc;
            doc.load_file(file.c_str());
            auto t1 = std::chrono::steady_clock::now();
            const double c1 = cpuSeconds();
            domBytes = heapInUse() - h0;
            doc.save_file(pugiOut.c_str());
            auto t2 = std::chrono::steady_clock::now();
            const double c2 = cpuSeconds();
            pugiParse += seconds(t0, t1);
            pugiSave += seconds(t1, t2);
            pugiParseCpu += c1 - c0;
            pugiSaveCpu += c2 - c1;
        }
        auto app = host::HostApplication::create();
        const size_t h1 = heapInUse();
        auto t3 = std::chrono::steady_clock::now();
        const double c3 = cpuSeconds();
        auto d = host::openSvg(fx.path, *app);
        auto t4 = std::chrono::steady_clock::now();
        openCpu += cpuSeconds() - c3;
        drawingBytes = heapInUse() - h1;
        // Recolour every tenth object, then save.
        int n = 0;
        for (const auto& g : d->document()->shapes())
            for (const auto& s : g->children)
                if (n++ % 10 == 0) {
                    host::FillData f = s->fill;
                    f.foreColor = 0x00FF00;
                    d->document()->setFill(*s, f, host::DocumentModel::Record::No);
                }
        auto t5 = std::chrono::steady_clock::now();
        const double c5 = cpuSeconds();
        host::saveSvg(*d, ourOut);
        auto t6 = std::chrono::steady_clock::now();
        saveCpu += cpuSeconds() - c5;
        open += seconds(t3, t4);
        save += seconds(t5, t6);
        benchmark::DoNotOptimize(d);
    }
    state.counters["open_to_pugixml_parse"] = open / pugiParse;
    state.counters["save_to_pugixml_save"] = save / pugiSave;
    state.counters["open_to_pugixml_parse_cpu"] = openCpu / pugiParseCpu;
    state.counters["save_to_pugixml_save_cpu"] = saveCpu / pugiSaveCpu;
    const double runs = double(state.iterations());
    state.counters["open_ms"] = open / runs * 1000;
    state.counters["save_ms"] = save / runs * 1000;
    state.counters["pugixml_parse_ms"] = pugiParse / runs * 1000;
    state.counters["pugixml_save_ms"] = pugiSave / runs * 1000;
    state.counters["file_MB"] = double(QFileInfo(fx.path).size()) / (1 << 20);
    state.counters["dom_MB"] = double(domBytes) / (1 << 20);
    state.counters["drawing_MB"] = double(drawingBytes) / (1 << 20);
    state.counters["drawing_to_dom"] = double(drawingBytes) / double(domBytes);
}
BENCHMARK(BM_OpenAndSaveAgainstPugixml)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
