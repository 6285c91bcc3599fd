// "Pře&barvit": every marked, changed row gives its shapes its new fill.
#include "replace/frmEditGraphic.h"

#include "common/Steps.h"
#include "common/word/Word.h"
#include "replace/ColorElement.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kSource = QStringLiteral("Tintomatique.frmEditGraphic.");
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
    // The model's run, one undo step in the host; the window answers before each row.
    const auto next = [&](int i) {
        if (m_closeRequested || m_stopRequested)
            return false;
        steps.run([&] {
            setLoadStatus(QStringLiteral("Upravuji ") + QString::number(i) + QStringLiteral(". skupinu objektů ze ")
                          + QString::number(ElementCount()) + QStringLiteral(" výplní..."));
            YieldNowAndThen();
        });
        return !steps.aborted();
    };
    m_rows.recolour(*m_wordApp, steps, next, [&](int i) { RowWidget(i)->Recoloured(); });
    // Also after an Abort: the panel goes and the button comes back.
    picLoadStatus->hide();
    cmdRecolour->setEnabled(true);
    if (!steps.aborted())
        cmdClose->setDefault(true);
}
