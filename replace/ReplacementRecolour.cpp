// "Pře&barvit" of the replacement model: a row's shapes get its new fill in one write of the
// whole fill, the rows of a run all in one undo step.
#include "replace/ReplacementRows.h"

#include "common/ObjectRequired.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "fill/CFill.h"

namespace {
// The report of a row that cannot be recoloured, under the procedure name users know it by.
const QString kRecolourMessage = QStringLiteral("Chyba při pokusu přebarvit grafické prvky...");
const QString kRecolourSource = QStringLiteral("Tintomatique.ColorElement.Discolour");
}  // namespace

const QString ReplacementRows::kRecolourUndoName = QStringLiteral("Změnit výplně");

bool ReplacementRow::recolour()
{
    if (!fill->Change() || shapes.isEmpty())
        return false;
    Steps steps(kRecolourMessage, kRecolourSource);
    // The shapes themselves, wherever they are now (a range of the references, not of names).
    std::shared_ptr<word::FillFormat> format;
    steps.run([&] { format = shapes.front()->Document()->Shapes()->RangeOf(shapes)->Fill(); });
    steps.run([&] { fill->SetFormat(Required(format)); });
    steps.run([&] {
        fill->ApplyChange();
        tracking.recoloured = true;
    });
    return !steps.aborted();
}

int ReplacementRows::recolour(word::Application& app, Steps& steps, const std::function<bool(int k)>& next,
                              const std::function<void(int k)>& done)
{
    const int n = count();
    std::shared_ptr<word::UndoRecord> undo;
    steps.run([&] {
        undo = app.UndoRecord();
        undo->StartCustomRecord(kRecolourUndoName);
    });
    int recoloured = 0;
    for (int k = 1; k <= n && !steps.aborted(); ++k) {
        if ((next && !next(k)) || k > count())
            break;
        // The row is held while it works: a report's message box lets the window run.
        const std::shared_ptr<ReplacementRow> current = row(k);
        if (mark(k) != 0 && current->recolour()) {
            ++recoloured;
            if (done && k <= count() && row(k) == current)
                done(k);
        }
    }
    if (undo)
        IgnoringFailure([&] { undo->EndCustomRecord(); });
    return recoloured;
}
