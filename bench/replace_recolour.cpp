// "Pře&barvit" of the replacement dialog on 100 000 selected shapes in 1 000 rows: every row
// marked and given a new fill, then the click timed (one undo step for the whole run). Beside
// it, the floor: every shape's fill written once through the host model directly. The ratio
// says what the object model, the fill records and the dialog add to that.
#include "common/services/MessageBox.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/formats/DrawingHost.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "replace/ColorElement.h"
#include "replace/frmEditGraphic.h"

#include "BenchMain.h"
#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShapes = 100000;
constexpr int kDistinct = 1000;

class AnswerOk : public MessageBoxService {
public:
    int show(const QString&, int, const QString&) override { return vb::OK; }
};

struct Drawing {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts());
    host::DocumentBuilder build{app};
    Drawing()
    {
        build.rects(kShapes, QStringLiteral("S"), kDistinct);
        std::vector<host::ShapeNode*> all;
        for (const auto& s : build.model()->shapes())
            all.push_back(s.get());
        build.model()->select(all);
    }
};

Drawing& drawing()
{
    static Drawing d;
    return d;
}

// A colour of run `round` for row k: another one every round, so every row changes.
int32_t newColour(int k, int round)
{
    return int32_t((uint32_t(k) * 2654435761u + uint32_t(round) * 40503u) & 0xFFFFFF);
}

// The floor: each shape's whole fill replaced once, in the model, without undo.
void WriteEveryFillOnce(benchmark::State& state)
{
    Drawing& d = drawing();
    host::DocumentModel& model = *d.build.model();
    int round = 0;
    for (auto _ : state) {
        ++round;
        int k = 0;
        for (const auto& s : model.shapes()) {
            host::FillData fill = s->fill;
            fill.foreColor = newColour(k++ % kDistinct, round);
            fill.transparency = 0.25f;
            model.setFill(*s, fill);
        }
    }
}

// The whole command, from the click to the last row recoloured.
void RecolourCommand(benchmark::State& state)
{
    Drawing& d = drawing();
    AnswerOk ok;
    MessageBoxService* previous = setMessageBoxService(&ok);
    frmEditGraphic& dialog = frmEditGraphic::Open();
    dialog.ShowChangeColors(d.app);
    QApplication::processEvents();
    dialog.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    auto* recolour = dialog.findChild<QPushButton*>(QStringLiteral("cmdRecolour"));
    const int rows = dialog.ElementCount();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int k = 1; k <= rows; ++k) {
            dialog.Element(k)->setSelectValue(1);
            CFill& fill = dialog.FillObject(k);
            fill.NewSet().ForeColorRGB = newColour(k, round);
            fill.NewSet().Type = word::fill::Solid;
            fill.setNewTransparency(0.25f);
        }
        state.ResumeTiming();
        recolour->click();
    }
    state.counters["rows"] = rows;
    dialog.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMessageBoxService(previous);
}

BENCHMARK(WriteEveryFillOnce)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RecolourCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter(
        "ratios:",
        {{"RecolourCommand", "WriteEveryFillOnce", "whole \"Pře&barvit\" / writing every fill once in the model"}});
    return RunBenchmarks(argc, argv, &reporter);
}
