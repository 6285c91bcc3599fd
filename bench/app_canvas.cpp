// The canvas on a drawing of 100 000 objects: drawing it once (every visible tile made) as
// the baseline; then redrawing after a pan, repainting with nothing changed, redrawing after
// one object changed, and undoing a recolouring run of every object (the canvas listening),
// each as a ratio to drawing once. Panning and repainting must not render every object again.
#include "host/app/Canvas.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "host/objectmodel/HostApplication.h"

#include "BenchMain.h"
#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr size_t kShapes = 100000;

struct Scene {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts());
    std::shared_ptr<host::DocumentModel> doc;
    desktop::Canvas canvas;
    QImage frame{1200, 800, QImage::Format_ARGB32_Premultiplied};

    Scene()
    {
        host::DocumentBuilder b(app);
        b.rects(kShapes, QStringLiteral("S"), 16);
        doc = b.model();
        canvas.resize(frame.size());
        canvas.setUnlimitedRendering(true);
        canvas.setDocument(doc);
        canvas.zoomToFit();
        canvas.setScale(canvas.scale() * 4, QPointF(600, 400));  // a quarter of the drawing in view
        draw();
    }
    void draw() { canvas.render(&frame); }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void DrawOnce(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        s.canvas.tiles().clear();
        s.draw();
    }
    state.counters["tiles"] = double(s.canvas.tiles().size());
}

void RedrawAfterPan(benchmark::State& state)
{
    Scene& s = scene();
    int direction = 1;
    for (auto _ : state) {
        s.canvas.panBy(QPoint(40 * direction, 25 * direction));
        direction = -direction;
        s.draw();
    }
}

void RepaintUnchanged(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        s.draw();
}

void RedrawAfterOneChange(benchmark::State& state)
{
    Scene& s = scene();
    host::ShapeNode* shape = s.doc->shapes()[kShapes / 2].get();
    host::FillData f = shape->fill;
    for (auto _ : state) {
        f.foreColor ^= 0x00FF00;
        s.doc->setFill(*shape, f, host::DocumentModel::Record::No);
        s.draw();
    }
}

// Undo of one recolouring step of 100 000 objects and the redraw after it.
void UndoRecolouringRun(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.app->beginCustomRecord(QStringLiteral("Přebarvit"));
        for (const auto& shape : s.doc->shapes()) {
            host::FillData f = shape->fill;
            f.foreColor ^= 0x0000FF;
            s.doc->setFill(*shape, f);
        }
        s.app->endCustomRecord();
        s.draw();
        state.ResumeTiming();
        s.doc->undoStack().undo();
        s.draw();
    }
}

BENCHMARK(DrawOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RedrawAfterPan)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RepaintUnchanged)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RedrawAfterOneChange)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(UndoRecolouringRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter = RatioReporter::EveryTo("DrawOnce", "ratio to drawing the 100 000-object drawing once:");
    return RunBenchmarks(argc, argv, &reporter);
}
