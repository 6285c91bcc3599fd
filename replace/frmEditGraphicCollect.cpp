// "&Přidat": one representative row per distinct fill of the selected drawing objects.
#include "replace/frmEditGraphic.h"

#include "common/ObjectRequired.h"
#include "common/services/MessageBox.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "controls/NoFocusButton.h"
#include "fill/CFill.h"
#include "fill/SampleRectangle.h"
#include "replace/ColorElement.h"
#include "replace/FillGrouping.h"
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

void frmEditGraphic::ShapeToCollection(word::ShapeRange& shapes, QList<std::shared_ptr<word::Shape>>& collection)
{
    const long count = shapes.Count();
    for (long i = 1; i <= count; ++i) {
        std::shared_ptr<word::Shape> shape = shapes.Item(i);
        if (shape->Type() == word::shape::Group)
            ShapeToCollection(*shape->GroupItems(), collection);
        else
            collection.append(std::move(shape));
    }
}

ColorElement* frmEditGraphic::LoadElement(int index)
{
    auto* element = new ColorElement(picElementGroup, ColorElement::Parts::WhenSeen);
    element->setObjectName(QStringLiteral("Element(%1)").arg(index));
    element->hide();
    if (size_t(index) >= m_element.size())
        m_element.resize(size_t(index) + 1, nullptr);
    m_element[size_t(index)] = element;
    if (index == m_rows.count() + 1)
        m_rows.append();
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
    Steps steps(QStringLiteral("Při vyhledávání typů výplní ve vybraných objektech vzikla chyba..."),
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
    // The working list: the selected shapes, groups opened up.
    std::shared_ptr<word::ShapeRange> range;
    long count = 0;
    steps.run([&] {
        range = m_wordApp->Selection()->ShapeRange();
        count = range->Count();
    });
    if (stopped())
        return;

    // The window answers now and then: the clock is asked at every 64th step of the scan only
    // (asking it costs more than reading a fill), the first step included.
    unsigned paced = 0;
    const auto pace = [&] {
        if (paced++ % 64 == 0)
            YieldNowAndThen();
    };

    // Grouping by IsSameFill. Every fill is read once; the groups are those of the
    // greedy scan (groups in the order of their first shape, members in list order).
    // Each selected shape is listed just before its fill is read, while the host still has
    // the shape at hand (a second pass over 100 000 shapes costs a fetch from memory each).
    // A shape that cannot be listed ends the list there, the shapes listed so far kept; a
    // retry lists that shape again.
    QList<std::shared_ptr<word::Shape>> work;
    std::vector<FillProfile> profiles;
    work.reserve(qsizetype(count));
    profiles.reserve(size_t(count));
    long next = 1;  // the next selected shape to list
    for (qsizetype i = 0;; ++i) {
        while (i == work.size() && next <= count) {
            const qsizetype listed = work.size();
            bool done = false;
            steps.run([&] {
                work.resize(listed);
                std::shared_ptr<word::Shape> shape = Required(range).Item(next);
                if (shape->Type() == word::shape::Group)
                    ShapeToCollection(*shape->GroupItems(), work);
                else
                    work.append(std::move(shape));
                done = true;
            });
            next = done ? next + 1 : count + 1;
        }
        if (stopped())
            return;
        if (i == work.size())
            break;
        std::shared_ptr<word::FillFormat> fill;
        // A shape whose fill cannot be had at all (the failure ignored) is like no other.
        if (steps.run([&] { fill = work[i]->Fill(); }) && fill)
            profiles.push_back(ReadFillProfile(*fill));
        else
            profiles.push_back(RefusedFillProfile());
        pace();
        if (stopped())
            return;
    }
    const qsizetype total = work.size();
    const std::vector<std::vector<size_t>> groups = GroupByFill(profiles);

    // Each shape is in one group: the working list hands its references over.
    qsizetype left = total;
    for (const std::vector<size_t>& members : groups) {
        // Progress at the start of a group and after each member taken.
        setScanProgress(total - left, total);
        pace();
        --left;
        QList<std::shared_ptr<word::Shape>> group;
        group.reserve(qsizetype(members.size()));
        group.append(std::move(work[qsizetype(members.front())]));
        for (size_t m = 1; m < members.size(); ++m) {
            group.append(std::move(work[qsizetype(members[m])]));
            --left;
            setScanProgress(total - left, total);
            pace();
        }
        if (stopped())
            return;

        // The representative: the sample painted with the group's fill, pictured by the
        // host directly (the user's clipboard is left alone).
        std::shared_ptr<word::FillFormat> firstFill;
        Picture preview;
        ColorElement* element = nullptr;
        steps.run([&] { firstFill = group.front()->Fill(); });
        steps.run([&] { CopyFill(Required(firstFill), Required(sampleFill)); });
        steps.run([&] {
            Required(scratch).Activate();
            Required(sample).Select();
            preview = m_wordApp->Selection()->CopyAsPicture();
        });
        steps.run([&] {
            element = LoadElement(m_lastIndex + 1);
            ++m_lastIndex;
        });
        steps.run([&] { Required(element).FillObject()->SaveOriginalFormat(Required(firstFill)); });
        steps.run([&] {
            const Picture picture = Required(firstFill).Visible() != word::tri::False ? preview : Picture();
            Required(element).setSourcePicture(picture);
            element->setDestinationPicture(picture);
        });
        steps.run([&] {
            Required(element).setElementsGroup(std::move(group));
            element->setDocument(source);
        });
        // The row is placed under the previous one; it is shown, and the list made as high as
        // the rows, with the scroll bar, before the dialog next repaints.
        steps.run([&] {
            const ColorElement* previous = m_element[size_t(m_lastIndex) - 1];
            Required(element).move(0, previous->y() + previous->height());
            m_scannedRows.append(element);
        });
        if (stopped())
            return;
    }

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
