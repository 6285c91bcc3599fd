// "Vybrat objekty" of the replacement dialog on a row standing for 100 000 objects: the row's
// objects selected in their drawing and brought into the canvas's view, as a ratio to reading
// every fill of the drawing once (the floor of any command that looks at every object).
#include "common/services/MessageBox.h"
#include "host/app/Canvas.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "replace/ColorElement.h"
#include "replace/FillGrouping.h"
#include "replace/frmEditGraphic.h"

#include "BenchMain.h"
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShapes = 100000;

class AnswerOk : public MessageBoxService {
public:
    int show(const QString&, int, const QString&) override { return vb::OK; }
};

struct Scene {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    host::DocumentBuilder build{app};
    desktop::Canvas canvas;
    AnswerOk answers;
    MessageBoxService* previous = setMessageBoxService(&answers);
    frmEditGraphic& dialog = frmEditGraphic::Open();
    QAction* selectObjects = nullptr;

    Scene()
    {
        // One fill: one row for every object.
        build.rects(kShapes, QStringLiteral("S"), 1);
        canvas.resize(1200, 800);
        canvas.setDocument(build.model());
        QStringList names;
        for (int i = 1; i <= kShapes; ++i)
            names.append(QStringLiteral("S%1").arg(i));
        build.select(names);
        dialog.ShowChangeColors(app);
        dialog.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        selectObjects = dialog.Element(1)->mnuWord()->findChild<QAction*>(QStringLiteral("mnuWordSelectObjects"));
    }
    // Nothing selected, the view zoomed in on one corner.
    void reset()
    {
        build.model()->clearSelection();
        canvas.zoomToFit();
        canvas.setScale(canvas.scale() * 16, QPointF(0, 0));
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void ReadEveryFillOnce(benchmark::State& state)
{
    Scene& s = scene();
    auto shapes = s.build.document()->Shapes();
    for (auto _ : state) {
        const long n = shapes->Count();
        int64_t sum = 0;
        for (long i = 1; i <= n; ++i)
            sum += ReadFillProfile(*shapes->Item(i)->Fill()).reached;
        benchmark::DoNotOptimize(sum);
    }
}

void SelectObjects(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        s.selectObjects->trigger();
    }
    state.counters["selected"] = double(s.build.model()->selection().size());
}

BENCHMARK(ReadEveryFillOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SelectObjects)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter =
        RatioReporter::EveryTo("ReadEveryFillOnce", "ratio to reading every fill of the 100 000-object drawing once:");
    return RunBenchmarks(argc, argv, &reporter);
}
