// "&Přidat": one representative row per distinct fill of the selected drawing objects.
#include "replace/frmEditGraphic.h"

#include "common/ObjectRequired.h"
#include "common/services/MessageBox.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "controls/NoFocusButton.h"
#include "fill/SampleRectangle.h"
#include "replace/ColorElement.h"
#include "select/FillComparison.h"

#include <QLabel>
#include <QMetaMethod>

namespace {
const QString kSource = QStringLiteral("Tintomatique.frmEditGraphic.");

// "Zpracováno <done> ze <total> objektů...", built in one allocation (it is set per shape).
QString progressText(qsizetype done, qsizetype total)
{
    char16_t digits[2][24];
    const auto number = [](qsizetype n, char16_t* end) {
        char16_t* p = end;
        do {
            *--p = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n > 0);
        return QStringView(p, end);
    };
    const QStringView a = number(done, digits[0] + 24), b = number(total, digits[1] + 24);
    QString text;
    text.reserve(40);
    text.append(u"Zpracováno ").append(a).append(u" ze ").append(b).append(u" objektů...");
    return text;
}
}  // namespace

ColorElement* frmEditGraphic::LoadElement(int index)
{
    auto* element = new ColorElement(picElementGroup, ColorElement::Parts::WhenSeen);
    element->setObjectName(QStringLiteral("Element(%1)").arg(index));
    element->hide();
    if (size_t(index) >= m_element.size())
        m_element.resize(size_t(index) + 1, nullptr);
    m_element[size_t(index)] = element;
    // The widget shows the model's row at its place (a new one when the model has none yet).
    if (index >= 1) {
        if (index == m_rows.count() + 1)
            m_rows.append();
        element->setRow(m_rows.row(index));
    }
    connectElement(element, index);
    return element;
}

void frmEditGraphic::setScanProgress(qsizetype done, qsizetype total)
{
    // The text is made for the status panel when the dialog next repaints; a listener hears
    // every step.
    m_scanProgress = {done, total};
    m_scanProgressShown = false;
    if (m_statusListeners > 0)
        emit LoadStatusChanged(progressText(done, total));
}

void frmEditGraphic::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&frmEditGraphic::LoadStatusChanged))
        ++m_statusListeners;
}

void frmEditGraphic::disconnectNotify(const QMetaMethod& signal)
{
    // An invalid method: several connections went at once; count them again.
    if (signal == QMetaMethod::fromSignal(&frmEditGraphic::LoadStatusChanged))
        --m_statusListeners;
    else if (!signal.isValid())
        m_statusListeners = receivers(SIGNAL(LoadStatusChanged(QString)));
}

void frmEditGraphic::ShowScannedRows()
{
    if (!m_scanProgressShown) {
        m_scanProgressShown = true;
        lblLoadStatus->setText(progressText(m_scanProgress.first, m_scanProgress.second));
        FitLoadStatus();
    }
    if (m_scannedRows.isEmpty())
        return;
    ColorElement* last = nullptr;
    for (const QPointer<ColorElement>& row : std::as_const(m_scannedRows)) {
        if (row) {
            row->show();
            last = row;
        }
    }
    m_scannedRows.clear();
    if (last) {
        picElementGroup->resize(picElementGroup->width(), last->y() + last->height());
        SetScroll();
        ShowMarksOnSelAll();
    }
}

void frmEditGraphic::cmdAdd_Click()
{
    if (m_busy || !m_wordApp)
        return;  // a scan is running already
    RunCommand(&frmEditGraphic::Collect);
}

void frmEditGraphic::Collect()
{
    Steps steps(QStringLiteral("Při vyhledávání typů výplní ve vybraných objektech vznikla chyba..."),
                kSource + QStringLiteral("cmdAdd_Click"));

    // Something must be selected.
    long selected = 0;
    steps.run([&] { selected = m_wordApp->Selection()->ShapeRange()->Count(); });
    if (steps.aborted())
        return;
    if (selected == 0) {
        MsgBox(QStringLiteral("Nejsou vybrány žádné grafické objekty."), vb::Exclamation | vb::OKOnly);
        return;
    }

    // The drawing scanned: its rows follow it.
    std::shared_ptr<word::Document> source;
    steps.run([&] { source = SourceFor(m_wordApp->Selection()->Document()); });
    if (steps.aborted())
        return;

    std::shared_ptr<word::Document> scratch;
    std::shared_ptr<word::Shape> sample;
    std::shared_ptr<word::FillFormat> sampleFill;
    // After an Abort, or when the dialog is closed meanwhile: no scratch document left behind,
    // the default pointer and the status panel hidden.
    const auto cleanUp = [&] {
        if (!m_closeRequested)
            ShowScannedRows();
        if (scratch)
            IgnoringFailure([&] { scratch->Close(false); });
        unsetCursor();
        picLoadStatus->hide();
    };
    const auto stopped = [&] {
        if (!steps.aborted() && !m_closeRequested && !m_stopRequested)
            return false;
        cleanUp();
        return true;
    };

    // Hourglass and status panel.
    steps.run([&] {
        setCursor(Qt::WaitCursor);
        picLoadStatus->show();
        picLoadStatus->raise();
        setLoadStatus(QStringLiteral("Prohledávám označené objekty..."));
    });
    // The scratch document and its sample rectangle without outline.
    steps.run([&] { scratch = m_wordApp->Documents()->Add(false); });
    steps.run([&] {
        sample = Required(scratch).Shapes()->AddShape(word::shape::Rectangle, 0, 0, kSampleWidth, kSampleHeight);
    });
    steps.run([&] { Required(sample).Line()->setVisible(word::tri::False); });
    steps.run([&] { sampleFill = Required(sample).Fill(); });
    // The selected shapes.
    std::shared_ptr<word::ShapeRange> range;
    steps.run([&] { range = m_wordApp->Selection()->ShapeRange(); });
    if (stopped())
        return;

    // The window answers now and then: the clock is asked at every 64th step of the scan only
    // (asking it costs more than reading a fill), the first step included.
    unsigned paced = 0;
    const auto pace = [&] {
        if (paced++ % 64 == 0)
            YieldNowAndThen();
    };
    // The rows are the model's ("&Přidat" without the window); the window answers while the
    // fills are read and shows the progress as each row's shapes are taken.
    qsizetype total = 0, left = 0;
    const auto goesOn = [&] { return !steps.aborted() && !m_closeRequested && !m_stopRequested; };
    ReplacementRows::CollectHooks hooks;
    hooks.read = [&] {
        pace();
        return goesOn();
    };
    hooks.grouped = [&](size_t, size_t shapes) { total = left = qsizetype(shapes); };
    hooks.added = [&](int k) {
        const std::shared_ptr<ReplacementRow>& row = m_rows.row(k);
        // Progress at the start of a group and after each member taken.
        setScanProgress(total - left, total);
        pace();
        --left;
        for (qsizetype m = 1; m < row->shapes.size(); ++m) {
            --left;
            setScanProgress(total - left, total);
            pace();
        }
        // A row stopped before its widget was made leaves the list too.
        if (!goesOn()) {
            m_rows.removeAt(k);
            return false;
        }

        // The representative: the sample painted with the group's fill, pictured by the
        // host directly (the user's clipboard is left alone).
        std::shared_ptr<word::FillFormat> firstFill;
        Picture preview;
        ColorElement* element = nullptr;
        steps.run([&] { firstFill = row->shapes.front()->Fill(); });
        steps.run([&] { CopyFill(Required(firstFill), Required(sampleFill)); });
        steps.run([&] {
            Required(scratch).Activate();
            Required(sample).Select();
            preview = m_wordApp->Selection()->CopyAsPicture();
        });
        steps.run([&] {
            element = LoadElement(k);
            m_lastIndex = k;
        });
        if (!element) {
            m_rows.removeAt(k);
            return false;
        }
        steps.run([&] {
            const Picture picture = Required(firstFill).Visible() != word::tri::False ? preview : Picture();
            Required(element).setSourcePicture(picture);
            element->setDestinationPicture(picture);
        });
        steps.run([&] { Required(element).setDocument(source); });
        // The row is placed under the previous one; it is shown, and the list made as high as
        // the rows, with the scroll bar, before the dialog next repaints.
        steps.run([&] {
            const ColorElement* previous = m_element[size_t(m_lastIndex) - 1];
            Required(element).move(0, previous->y() + previous->height());
            m_scannedRows.append(element);
        });
        return goesOn();
    };
    if (range)
        m_rows.collect(*range, steps, 0, hooks);
    if (stopped())
        return;

    ShowScannedRows();
    // The system clipboard is not used, so there is nothing to empty.
    // The count of all representatives in the dialog.
    MsgBox(QStringLiteral("Celkový počet nalezených výplní.. ") + QString::number(ElementCount()) + QStringLiteral("."),
           vb::Information | vb::OKOnly, QStringLiteral("Zpracování je dokončeno..."));
    // The scratch document goes, the list scrolls from the top, "Smazat" is offered when
    // there are rows, and the pointer and the status panel are back to normal.
    steps.run([&] {
        if (scratch)
            scratch->Close(false);
        scratch.reset();
    });
    steps.run([&] { SetScroll(); });
    steps.run([&] { cmdRemove->setEnabledAndNotify(ElementCount() > 0); });
    steps.run([&] {
        unsetCursor();
        picLoadStatus->hide();
    });
    if (stopped())
        return;
}
