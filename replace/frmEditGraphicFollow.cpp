// The rows follow the drawings they were collected from: their current fills after an undo, a
// redo or any other change of their shapes' fills, their removal when the drawing closes, the
// dialog's title; "Vybrat objekty"; the guard that keeps a running command alone.
#include "replace/frmEditGraphic.h"

#include "common/ObjectRequired.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "controls/NoFocusButton.h"
#include "fill/SampleRectangle.h"
#include "replace/ColorElement.h"
#include "select/FillComparison.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QSet>
#include <QTimer>

namespace {
const QString kSource = QStringLiteral("Tintomatique.frmEditGraphic.");
const QString kCaption = QStringLiteral(" Změna výplně grafických objektů...");
const QString kFollowMessage = QStringLiteral("Při načítání změněných výplní vznikla chyba...");
const QString kSelectMessage = QStringLiteral("Při vybírání objektů v dokumentu vznikla chyba...");
// The status bar's line when a drawing with rows closes.
const QString kClosedStatus = QStringLiteral("Dokument „%1“ byl zavřen: jeho výplně (%2) byly z dialogu odebrány.");

// Counts the dialogs whose busy state is on, across every instance of the dialog; AnyBusy reports
// whether the count is above zero.
int g_busyDialogs = 0;

// The sample rectangle in a hidden scratch document, made when first wanted: pictures of fills
// rendered by the host (the user's clipboard is left alone).
class FillSample {
public:
    // The application is held by reference, so it must outlive the sample; the scratch document
    // and its rectangle are made only on the first fill that is not hidden.
    explicit FillSample(word::Application& app) : m_app(app) { }
    ~FillSample()
    {
        // The scratch document exists only if picture() went past the no-fill check; it is closed
        // unsaved, and a failure there is swallowed so the destructor never throws.
        if (m_scratch)
            IgnoringFailure([&] { m_scratch->Close(false); });
    }
    // The picture of fill; empty for no fill.
    Picture picture(word::FillFormat& fill)
    {
        // Only an explicit False means no fill; any other visibility value still gets a rendered
        // picture.
        if (fill.Visible() == word::tri::False)
            return {};
        // The first call makes a hidden document holding one rectangle of the sample size, with
        // its outline hidden so the picture shows only the fill.
        if (!m_scratch) {
            m_scratch = m_app.Documents()->Add(false);
            m_sample =
                Required(m_scratch).Shapes()->AddShape(word::shape::Rectangle, 0, 0, kSampleWidth, kSampleHeight);
            Required(m_sample).Line()->setVisible(word::tri::False);
        }
        // Each call overwrites the same rectangle's fill, so one scratch shape serves every row of
        // a FollowFills pass.
        CopyFill(fill, *Required(m_sample).Fill());
        // The scratch document is activated and the rectangle selected because the picture is
        // copied from the application's current selection.
        m_scratch->Activate();
        m_sample->Select();
        return m_app.Selection()->CopyAsPicture();
    }

private:
    word::Application& m_app;
    std::shared_ptr<word::Document> m_scratch;
    std::shared_ptr<word::Shape> m_sample;
};
}  // namespace

bool frmEditGraphic::AnyBusy()
{
    return g_busyDialogs > 0;
}

void frmEditGraphic::setBusy(bool busy)
{
    // A repeated call with the same state returns here, so g_busyDialogs moves by exactly one per
    // change and stays balanced.
    if (busy == m_busy)
        return;
    m_busy = busy;
    g_busyDialogs += busy ? 1 : -1;
    if (busy) {
        // The filter is installed on the application, so it sees events for every widget while the
        // command runs.
        qApp->installEventFilter(this);
        return;
    }
    qApp->removeEventFilter(this);
    // What waited for an editing command (RunCommand does this at once for its own).
    QTimer::singleShot(0, this, [this] {
        if (!m_busy && !m_closeRequested)
            AfterCommand();
    });
}

void frmEditGraphic::RunCommand(void (frmEditGraphic::*command)())
{
    // Cleared both before and after the command, so a stop request raised by a closing document
    // applies only to this run.
    m_stopRequested = false;
    {
        // The guard's scope ends before AfterCommand, which handles what arrived while the command
        // ran.
        EditGraphicBusy busy(*this);
        (this->*command)();
    }
    m_stopRequested = false;
    // When a close was requested during the command, the catch-up is skipped and close() runs once
    // the busy state has ended.
    if (!m_closeRequested)
        AfterCommand();
    if (m_closeRequested)
        close();
}

bool frmEditGraphic::RefusedWhileBusy(QObject* watched, QEvent* event) const
{
    // Only user input and drag-and-drop can be refused; painting, resizing, timers and all other
    // events always pass.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: break;
    default: return false;
    }
    // The application-wide filter also sees objects that are not widgets; those are never refused.
    if (!watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    // The rows (marks, menus, grips), marking all, removing, moving, the view and the palettes.
    for (const QWidget* guarded :
         std::initializer_list<const QWidget*>{picElementGroup, chkSelAll, cmdRemove, nfbUP, nfbDown, Frame1, fData})
        if (guarded && (guarded == widget || guarded->isAncestorOf(widget)))
            return true;
    // Widgets outside the listed groups, such as cmdClose, stay usable during a command.
    return false;
}

std::shared_ptr<word::Document> frmEditGraphic::SourceFor(const std::shared_ptr<word::Document>& doc)
{
    // An open Source for the same document is reused, so each open document is subscribed once;
    // the stored pointer is returned, and later == comparisons between rows rely on that shared
    // pointer.
    for (const auto& source : m_sources)
        if (!source->closed && source->document->IsSame(Required(doc)))
            return source->document;
    // The Source lives behind a unique_ptr so its address stays fixed as m_sources grows; the
    // notification lambda holds that raw pointer.
    auto source = std::make_unique<Source>();
    Source* s = source.get();
    s->document = doc;
    // The name is copied now because the status line and the caption still need it after the
    // document has closed.
    s->name = doc->Name();
    s->subscription = doc->OnChange(
        [this, s](word::DocumentChange change, const QStringList& names) { Source_Change(*s, change, names); });
    m_sources.push_back(std::move(source));
    return doc;
}

void frmEditGraphic::Source_Change(Source& source, word::DocumentChange change, const QStringList& names)
{
    // A closing document is marked closed and its queued names dropped, since none of its rows
    // will survive.
    if (change == word::DocumentChange::Closing) {
        source.closed = true;
        source.pendingFills.clear();
        // Rows are not removed under a running command; AfterCommand removes them once it ends.
        if (m_busy) {
            // The command stops at its next pause; the rows go after it.
            m_stopRequested = true;
            return;
        }
        RemoveSourceRows(source);
        // The subscription is delivering this very notification: it goes afterwards.
        QTimer::singleShot(0, this, &frmEditGraphic::DropClosedSources);
        return;
    }
    // Notifications after closing are ignored.
    if (source.closed)
        return;
    // Names gathered during a command are appended with duplicates kept; FollowFills folds them
    // into a set.
    if (m_busy) {
        source.pendingFills.append(names);
        return;
    }
    FollowFills(source, names);
}

void frmEditGraphic::FollowFills(Source& source, const QStringList& names)
{
    // Duplicates collapse here: the names "A", "A", "B" give a set of two.
    const QSet<QString> changed(names.begin(), names.end());
    // Busy while reading fills, so changes reported during this pass are queued instead of
    // re-entering FollowFills.
    EditGraphicBusy busy(*this);
    Steps steps(kFollowMessage, kSource + QStringLiteral("FollowFills"));
    // One sample per pass; its scratch document closes when the pass ends.
    FillSample sample(*m_wordApp);
    // Rows are numbered from 1, and ElementCount is read again on each turn.
    for (int k = 1; k <= ElementCount() && !steps.aborted(); ++k) {
        ColorElement* row = RowWidget(k);
        // Rows of another document, or with no shapes, are skipped.
        if (row->Document() != source.document || row->ElementsGroup().isEmpty())
            continue;
        bool touched = false;
        // A row is touched when any of its shapes' names is among the changed ones; the loop stops
        // at the first hit.
        steps.run([&] {
            for (const auto& shape : row->ElementsGroup())
                if ((touched = changed.contains(shape->Name())))
                    break;
        });
        if (!touched)
            continue;
        std::shared_ptr<word::FillFormat> fill;
        bool followed = false;
        // The first shape's fill stands for the whole row.
        steps.run([&] { fill = row->ElementsGroup().front()->Fill(); });
        steps.run([&] { followed = row->FollowFill(Required(fill)); });
        // A new picture is rendered only when FollowFill reports that the row took the fill.
        if (followed)
            steps.run([&] { row->FollowedPicture(sample.picture(*fill)); });
    }
}

void frmEditGraphic::RemoveSourceRows(Source& source)
{
    int removed = 0;
    // Counts downward, so removing row k never shifts a row that is still to be checked.
    for (int k = ElementCount(); k >= 1; --k) {
        if (RowWidget(k)->Document() == source.document) {
            RemoveElement(k);
            ++removed;
        }
    }
    // The status line is written only when some rows went, and a failure there is ignored.
    if (removed > 0 && m_wordApp)
        IgnoringFailure([&] { m_wordApp->setStatusBar(kClosedStatus.arg(source.name).arg(removed)); });
    // Up and down stay enabled only while focus is still on a row.
    UpDownEnabled(FocusedIndex() >= 1);
    UpdateCaption();
}

void frmEditGraphic::DropClosedSources()
{
    // During a command AfterCommand calls this when the command ends.
    if (m_busy)
        return;  // AfterCommand does it
    // Erasing a unique_ptr destroys the closed Source together with its subscription.
    std::erase_if(m_sources, [](const std::unique_ptr<Source>& source) { return source->closed; });
}

void frmEditGraphic::AfterCommand()
{
    // Closed sources lose their rows; open ones catch up on queued names.
    for (const auto& source : m_sources) {
        if (source->closed) {
            RemoveSourceRows(*source);
        } else if (!source->pendingFills.isEmpty()) {
            // The queue is emptied before FollowFills, so names arriving during that pass queue up
            // again instead of being lost.
            const QStringList names = std::exchange(source->pendingFills, {});
            FollowFills(*source, names);
        }
    }
    DropClosedSources();
    UpdateCaption();
}

void frmEditGraphic::UpdateCaption()
{
    // Names each open document that still has a row, in m_sources order; documents "A" and "B"
    // give the caption followed by " – A, B", and no documents give the bare caption.
    QStringList names;
    for (const auto& source : m_sources) {
        if (source->closed)
            continue;
        for (int k = 1; k <= ElementCount(); ++k) {
            if (RowWidget(k)->Document() == source->document) {
                names.append(source->name);
                break;
            }
        }
    }
    setWindowTitle(names.isEmpty() ? kCaption : kCaption + QStringLiteral(" – ") + names.join(QStringLiteral(", ")));
}

void frmEditGraphic::Element_mnuSelectObjects(int index)
{
    Steps steps(kSelectMessage, kSource + QStringLiteral("Element_mnuSelectObjects"));
    ColorElement* row = RowWidget(index);
    std::shared_ptr<word::Document> doc = row->Document();
    QStringList names;
    steps.run([&] {
        names.clear();
        names.reserve(row->ElementsGroup().size());
        for (const auto& shape : row->ElementsGroup())
            names.append(shape->Name());
    });
    // Nothing is selected when the row has no shapes or reading their names failed.
    if (names.isEmpty() || steps.aborted())
        return;
    steps.run([&] {
        // A row with no document falls back to the document holding the current selection.
        if (!doc)
            doc = m_wordApp->Selection()->Document();
        Required(doc).Activate();
    });
    // All the row's shapes are selected at once through a single range built from their names.
    steps.run([&] { Required(doc).Shapes()->Range(names)->Select(true); });
    steps.run([&] { m_wordApp->Selection()->ScrollIntoView(); });
}
