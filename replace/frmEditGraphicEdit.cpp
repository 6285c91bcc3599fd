// The rows' editing commands: a row's new fill through the host's colour command (1051),
// fill-effects command (1006) or format dialog (960), or toggled to no fill or half
// transparency. The host's commands act on its selection, so a sample rectangle in a hidden
// scratch document is painted with the new fill, selected, edited and read back. Previews are
// pictured by the host directly; the user's clipboard is left alone.
#include "replace/frmEditGraphic.h"

#include "common/ObjectRequired.h"
#include "common/services/System.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "fill/SampleRectangle.h"
#include "replace/ColorElement.h"

namespace {
const QString kSource = QStringLiteral("Tintomatique.frmEditGraphic.");

// The scratch document with its sample rectangle, closed without saving when it goes.
struct Sample {
    std::shared_ptr<word::Document> document;
    std::shared_ptr<word::Shape> shape;

    // A hidden document with the rectangle, outline off.
    void create(word::Application& app, Steps& steps)
    {
        steps.run([&] { document = app.Documents()->Add(false); });
        steps.run([&] {
            shape = Required(document).Shapes()->AddShape(word::shape::Rectangle, 0, 0, kSampleWidth, kSampleHeight);
        });
        steps.run([&] { Required(shape).Line()->setVisible(word::tri::False); });
    }
    // The sample becomes the host's selection.
    void select(Steps& steps)
    {
        steps.run([&] {
            Required(document).Activate();
            Required(shape).Select();
        });
    }
    std::shared_ptr<word::FillFormat> fill() { return Required(shape).Fill(); }
    // The row's new preview: the sample's picture, or none when its fill is not shown.
    void refresh(word::Application& app, ColorElement& element, Steps& steps)
    {
        steps.run([&] {
            const bool visible = fill()->Visible() != word::tri::False;
            element.setDestinationPicture(visible ? app.Selection()->CopyAsPicture() : Picture());
        });
    }
    void close(Steps& steps)
    {
        steps.run([&] {
            if (document)
                document->Close(false);
            document.reset();
        });
    }
    ~Sample()
    {
        if (document)
            IgnoringFailure([&] { document->Close(false); });
    }
};
}  // namespace

void frmEditGraphic::Element_mnuChDColor(int index)
{
    EditThroughHost(index, HostEdit::Command1051, QStringLiteral("Při pokusu změnit barvu objektu vznikla chyba..."),
                    QStringLiteral("Element_mnuChDColor"));
}

void frmEditGraphic::Element_mnuChDFill(int index)
{
    EditThroughHost(index, HostEdit::Command1006,
                    QStringLiteral("Při pokusu změnit vzhled výplně objektu vznikla chyba..."),
                    QStringLiteral("Element_mnuChDFill"));
}

void frmEditGraphic::Element_mnuChDFormat(int index)
{
    EditThroughHost(index, HostEdit::Dialog960, QStringLiteral("Při pokusu změnit formát objektu vznikla chyba..."),
                    QStringLiteral("Element_mnuChDFormat"));
}

void frmEditGraphic::EditThroughHost(int index, HostEdit edit, const QString& message, const QString& procedure)
{
    if (m_busy || !m_wordApp)
        return;
    EditGraphicBusy busy(*this);
    Steps steps(message, kSource + procedure);
    ColorElement* element = nullptr;
    steps.run([&] { element = Element(index); });
    if (steps.aborted() || !element)
        return;
    Sample sample;
    sample.create(*m_wordApp, steps);
    sample.select(steps);
    steps.run([&] { element->FillObject()->SetFormat(*sample.fill()); });
    steps.run([&] { setOnTop(false); });
    bool confirmed = true;
    steps.run([&] {
        switch (edit) {
        case HostEdit::Command1051:
        case HostEdit::Command1006: {
            const int id = edit == HostEdit::Command1051 ? word::control::FillColor : word::control::FillEffects;
            std::shared_ptr<word::CommandBarControl> control = m_wordApp->CommandBars()->FindControl(id);
            Required(control).Execute();
            break;
        }
        case HostEdit::Dialog960:
            confirmed = Required(m_wordApp->Dialogs()->Item(word::dialog::FormatDrawingObject)).Show() == -1;
            break;
        }
    });
    if (confirmed) {
        // Read back whatever the user did (a cancelled command still sets Change).
        steps.run([&] { element->FillObject()->SaveNewFormat(*sample.fill()); });
        sample.refresh(*m_wordApp, *element, steps);
    }
    sample.close(steps);
    // Also after an Abort: topmost and in front again (the scratch document goes with Sample).
    setOnTop(true);
    SetForegroundWindow(this);
}

void frmEditGraphic::Element_mnuChDNoFill(int index)
{
    if (m_busy || !m_wordApp)
        return;
    EditGraphicBusy busy(*this);
    Steps steps(QStringLiteral("Při pokusu odejmout výplň objektu vznikla chyba..."),
                kSource + QStringLiteral("Element_mnuChDNoFill"));
    ColorElement* element = nullptr;
    steps.run([&] { element = Element(index); });
    if (steps.aborted() || !element)
        return;
    if (element->FillObject()->NewVisible() == word::tri::True) {
        steps.run([&] { element->FillObject()->setNewVisible(word::tri::False); });
        steps.run([&] { element->setDestinationPicture(Picture()); });
        return;
    }
    Sample sample;
    sample.create(*m_wordApp, steps);
    sample.select(steps);
    steps.run([&] { element->FillObject()->setNewVisible(word::tri::True); });
    steps.run([&] { element->FillObject()->SetFormat(*sample.fill()); });
    sample.refresh(*m_wordApp, *element, steps);
    sample.close(steps);
}

void frmEditGraphic::Element_mnuChDTransparency(int index)
{
    if (m_busy || !m_wordApp)
        return;
    EditGraphicBusy busy(*this);
    Steps steps(QStringLiteral("Při pokusu změnit průhlednost objektu vznikla chyba..."),
                kSource + QStringLiteral("Element_mnuChDTransparency"));
    ColorElement* element = nullptr;
    steps.run([&] { element = Element(index); });
    if (steps.aborted() || !element)
        return;
    Sample sample;
    sample.create(*m_wordApp, steps);
    sample.select(steps);
    steps.run([&] {
        CFill& fill = *element->FillObject();
        fill.setNewTransparency(fill.NewTransparency() == 0.0f ? 0.5f : 0.0f);
    });
    steps.run([&] { element->FillObject()->SetFormat(*sample.fill()); });
    sample.refresh(*m_wordApp, *element, steps);
    sample.close(steps);
}
