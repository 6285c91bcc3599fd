// Opening and saving SVG drawings, each as a ratio to pugixml parsing and saving the same file
// alone; memory of the opened drawing against the file's XML tree. Drawings: the generated one
// at 10 000, 100 000 and 1 000 000 elements (time per element at each size shows how the cost
// grows), and one made of 200 real clip-art files of the Debian package openclipart-svg put
// side by side (skipped with a message when the package is missing). Then our compact XML tree
// against pugixml's DOM on the same two drawings: parse time and bytes held, as ratios.
#include "host/formats/svg/SvgDrawing.h"
#include "host/formats/xml/XmlTree.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <malloc.h>
#include <map>
#include <pugixml.hpp>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <time.h>

namespace {

// Exporter-like content: a style sheet, groups of ten with transforms, classes, style
// attributes and presentation attributes.
QByteArray drawing(int elements)
{
    QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "width=\"2000\" height=\"2000\" viewBox=\"0 0 2000 2000\">\n"
                   "<style>.a{fill:#ff0000}.b{fill:#00ff00;stroke:#000;stroke-width:0.5}</style>\n";
    for (int i = 0; i < elements; ++i) {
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
    if (elements % 10)
        s += "</g>\n";
    s += "</svg>\n";
    return s;
}

const char* const kClipArtFolder = "/usr/share/openclipart/svg";
constexpr int kClipArtFiles = 200;

// The first 200 clip-art files (in name order) that stand alone once their prolog is gone (no
// declared entities), each as an <svg> element of one drawing; empty when there are none.
QByteArray clipArt()
{
    QStringList files;
    QDirIterator it(QString::fromLatin1(kClipArtFolder), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    pugi::xml_document all;
    pugi::xml_node root = all.append_child("svg");
    root.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    root.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    int taken = 0;
    for (const QString& file : files) {
        if (taken == kClipArtFiles)
            break;
        pugi::xml_document one;
        if (!one.load_file(file.toLocal8Bit().constData(), pugi::parse_default | pugi::parse_doctype))
            continue;
        const pugi::xml_node doctype =
            one.first_child().type() == pugi::node_doctype ? one.first_child() : pugi::xml_node();
        if ((doctype && std::strstr(doctype.value(), "<!ENTITY")) || std::strcmp(one.document_element().name(), "svg"))
            continue;
        pugi::xml_node copy = root.append_copy(one.document_element());
        copy.remove_attribute("x");
        copy.remove_attribute("y");
        copy.append_attribute("x") = (taken % 20) * 100;
        copy.append_attribute("y") = (taken / 20) * 100;
        ++taken;
    }
    if (taken == 0)
        return {};
    struct Writer : pugi::xml_writer {
        QByteArray text;
        void write(const void* data, size_t size) override
        {
            text.append(static_cast<const char*>(data), qsizetype(size));
        }
    } writer;
    all.save(writer, "", pugi::format_raw);
    return writer.text;
}

// The drawings, written once each into a folder kept for the whole run.
struct Fixture {
    QTemporaryDir dir;
    std::map<int, QString> generated;  // by element count
    QString clipArt;  // empty: the package is missing

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    const QString& drawingOf(int elements)
    {
        QString& path = generated[elements];
        if (path.isEmpty())
            path = write(QStringLiteral("generated%1.svg").arg(elements), drawing(elements));
        return path;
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

// Bytes the program holds from the allocator: blocks in the heap's arenas and the large
// blocks it maps on their own (a whole file's bytes, big arrays), which uordblks leaves out.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Opens and saves the drawing at path against pugixml alone; objects counts the drawing's
// drawn objects for the figures per object.
void OpenAndSave(benchmark::State& state, const QString& path)
{
    Fixture& fx = fixture();
    const std::string file = path.toStdString();
    const std::string pugiOut = fx.dir.filePath(QStringLiteral("pugi.svg")).toStdString();
    const QString ourOut = fx.dir.filePath(QStringLiteral("ours.svg"));
    double pugiParse = 0, pugiSave = 0, open = 0, save = 0;
    double pugiParseCpu = 0, pugiSaveCpu = 0, openCpu = 0, saveCpu = 0;
    size_t domBytes = 0, drawingBytes = 0, objects = 0;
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
        auto d = host::openSvg(path, *app);
        auto t4 = std::chrono::steady_clock::now();
        openCpu += cpuSeconds() - c3;
        drawingBytes = heapInUse() - h1;
        // Recolour every tenth object, then save.
        std::vector<host::ShapeNode*> leaves;
        for (const auto& top : d->document()->shapes())
            top->forEachLeaf([&](host::ShapeNode& s) { leaves.push_back(&s); });
        objects = leaves.size();
        for (size_t n = 0; n < leaves.size(); n += 10) {
            host::FillData f = leaves[n]->fill;
            f.foreColor = 0x00FF00;
            d->document()->setFill(*leaves[n], f, host::DocumentModel::Record::No);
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
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1 << 20);
    state.counters["objects"] = double(objects);
    state.counters["open_us_per_object"] = open / runs / double(std::max<size_t>(objects, 1)) * 1e6;
    state.counters["save_us_per_object"] = save / runs / double(std::max<size_t>(objects, 1)) * 1e6;
    state.counters["dom_MB"] = double(domBytes) / (1 << 20);
    state.counters["drawing_MB"] = double(drawingBytes) / (1 << 20);
    state.counters["drawing_to_dom"] = double(drawingBytes) / double(domBytes);
}
void BM_OpenAndSaveAgainstPugixml(benchmark::State& state)
{
    OpenAndSave(state, fixture().drawingOf(int(state.range(0))));
}
BENCHMARK(BM_OpenAndSaveAgainstPugixml)
    ->Arg(100000)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The clip-art drawing's file, written once; empty (the benchmark skipped) without clip art.
QString clipArtPath(benchmark::State& state)
{
    Fixture& fx = fixture();
    if (fx.clipArt.isEmpty()) {
        const QByteArray bytes = clipArt();
        if (bytes.isEmpty()) {
            state.SkipWithError("no clip art: install the Debian package openclipart-svg");
            return {};
        }
        fx.clipArt = fx.write(QStringLiteral("clipart.svg"), bytes);
    }
    return fx.clipArt;
}

void BM_ClipArtAgainstPugixml(benchmark::State& state)
{
    if (const QString path = clipArtPath(state); !path.isEmpty())
        OpenAndSave(state, path);
}
BENCHMARK(BM_ClipArtAgainstPugixml)->Unit(benchmark::kMillisecond)->Iterations(3);

// Parsing the bytes of the drawing at path (already in memory) into our XML tree and into
// pugixml's DOM, with the reader's flags: processor time and bytes held (pugixml's tree
// with its copy of the bytes; ours with its copy), each as a ratio of ours to pugixml's.
void TreeAgainstPugixml(benchmark::State& state, const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const unsigned int flags = pugi::parse_full | pugi::parse_ws_pcdata_single;
    double pugiCpu = 0, treeCpu = 0;
    size_t pugiBytes = 0, treeBytes = 0, treeHeld = 0;
    for (auto _ : state) {
        {
            const size_t h0 = heapInUse();
            const double c0 = cpuSeconds();
            pugi::xml_document doc;
            doc.load_buffer(bytes.constData(), size_t(bytes.size()), flags);
            pugiCpu += cpuSeconds() - c0;
            pugiBytes = heapInUse() - h0;
        }
        {
            const size_t h0 = heapInUse();
            const double c0 = cpuSeconds();
            host::xml::xml_document doc;
            doc.load_buffer(bytes.constData(), size_t(bytes.size()), flags);
            treeCpu += cpuSeconds() - c0;
            treeBytes = heapInUse() - h0;
            treeHeld = doc.bytesHeld();
        }
    }
    const double runs = double(state.iterations());
    state.counters["tree_to_pugixml_cpu"] = treeCpu / pugiCpu;
    state.counters["tree_to_pugixml_memory"] = double(treeBytes) / double(pugiBytes);
    state.counters["tree_ms"] = treeCpu / runs * 1000;
    state.counters["pugixml_ms"] = pugiCpu / runs * 1000;
    state.counters["tree_MB"] = double(treeBytes) / (1 << 20);
    state.counters["tree_held_MB"] = double(treeHeld) / (1 << 20);
    state.counters["pugixml_MB"] = double(pugiBytes) / (1 << 20);
}
void BM_XmlTreeAgainstPugixml(benchmark::State& state)
{
    TreeAgainstPugixml(state, fixture().drawingOf(int(state.range(0))));
}
BENCHMARK(BM_XmlTreeAgainstPugixml)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_XmlTreeClipArtAgainstPugixml(benchmark::State& state)
{
    if (const QString path = clipArtPath(state); !path.isEmpty())
        TreeAgainstPugixml(state, path);
}
BENCHMARK(BM_XmlTreeClipArtAgainstPugixml)->Unit(benchmark::kMillisecond)->Iterations(10);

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
