// "Pře&barvit": every marked, changed row gives its shapes its new fill.
#include "replace/frmEditGraphic.h"

#include "common/ObjectRequired.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "replace/ColorElement.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kSource = QStringLiteral("Tintomatique.frmEditGraphic.");
// The name of the one undo step the whole run makes in the host.
const QString kUndoName = QStringLiteral("Změnit výplně");
}  // namespace

void frmEditGraphic::cmdRecolour_Click()
{
    if (m_busy || !m_wordApp)
        return;  // "&Přidat" or another run is in progress
    RunCommand(&frmEditGraphic::Recolour);
}

void frmEditGraphic::Recolour()
{
    Steps steps(QStringLiteral("Při převádění výplní došlo k chybě..."),
                kSource + QStringLiteral("cmdDiscolour_Click"));
    steps.run([&] {
        cmdRecolour->setEnabled(false);
        picLoadStatus->show();
        picLoadStatus->raise();
    });
    int n = 0;
    steps.run([&] { n = ElementCount(); });
    // One undo step in the host for the whole run.
    std::shared_ptr<word::UndoRecord> undo;
    steps.run([&] {
        undo = m_wordApp->UndoRecord();
        undo->StartCustomRecord(kUndoName);
    });
    for (int i = 1; i <= n && !steps.aborted() && !m_closeRequested && !m_stopRequested; ++i) {
        // Rows removed while the run yielded are not visited.
        if (i > ElementCount())
            break;
        steps.run([&] {
            setLoadStatus(QStringLiteral("Upravuji ") + QString::number(i) + QStringLiteral(". skupinu objektů ze ")
                          + QString::number(ElementCount()) + QStringLiteral(" výplní..."));
            YieldNowAndThen();
        });
        // The drawing the row was collected from, whichever is active.
        std::shared_ptr<word::Document> doc = i <= ElementCount() ? RowWidget(i)->Document() : nullptr;
        if (!doc)
            steps.run([&] { doc = m_wordApp->Selection()->Document(); });
        steps.run([&] {
            if (!doc)
                throw ObjectVariableNotSetError();
            if (i <= ElementCount())
                RowWidget(i)->Recolour(*doc);  // reports its own failures
        });
    }
    if (undo)
        IgnoringFailure([&] { undo->EndCustomRecord(); });
    // Also after an Abort: the panel goes and the button comes back.
    picLoadStatus->hide();
    cmdRecolour->setEnabled(true);
    if (!steps.aborted())
        cmdClose->setDefault(true);
}
