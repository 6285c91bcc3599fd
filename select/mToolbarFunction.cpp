#include "select/mToolbarFunction.h"

#include "common/ObjectRequired.h"
#include "common/services/MessageBox.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "select/FillComparison.h"

#include <algorithm>
#include <QStringList>
#include <vector>

namespace {

const QString kSourcePrefix = QStringLiteral("Tintomatique.mToolbarFunction.");
const QString kFailureMessage = QStringLiteral("Při vybírání objektů došlo k chybě.");
const QString kFailureStatus = QStringLiteral("Při vybírání objektů došlo k chybě!");
const QString kWrongSelectionTitle = QStringLiteral("Nesprávný výběr");
const QString kNothingSelected = QStringLiteral("Není vybrán vzorový grafický prvkek!");
const QString kMoreSelected = QStringLiteral("Je vybráno více vzorových grafických prvků!");
const QString kParagraph = QStringLiteral("\r\n\r\n");

// What differs between the two commands.
struct Command {
    QString procedure;
    QString nothingSelectedHint;
    QString moreSelectedHint;
    QString resultCount;  // followed by the count and "."
    QString resultOnlySample;
    bool cursorBeforeResult;  // the fill command restores the cursor first, the line command last
};

const Command kByFill{
    QStringLiteral("VseDleTypuVyplne"),
    QStringLiteral("Označ libovolný grafický prvek obrázku, jehož výplň bude použita pro nalezení ostatních "
                   "prvků v obrázku a spusť nástroj znovu."),
    QStringLiteral("Označ pouze jeden libovolný grafický prvek obrázku, jehož barva výplně bude použita pro "
                   "nalezení ostatních prvků v obrázku a spusť nástroj znovu."),
    QStringLiteral("Celkový počet všech vybraných objektů se shodným typem výplně.. "),
    QStringLiteral("Nebyly nalezeny žádné jiné objekty se shodným typem výplně!"),
    true,
};

const Command kByLine{
    QStringLiteral("VseDleBarvyCary"),
    QStringLiteral("Označ libovolný grafický prvek obrázku, jehož barva čáry bude použita pro nalezení ostatních "
                   "prvků v obrázku a spusť nástroj znovu."),
    QStringLiteral("Označ pouze jeden libovolný grafický prvek obrázku, jehož barva čáry bude použita pro "
                   "nalezení ostatních prvků v obrázku a spusť nástroj znovu."),
    QStringLiteral("Celkový počet všech vybraných objektů se stejnou barvou čáry.. "),
    QStringLiteral("Nebyly nalezeny žádné jiné objekty se shodnou barvou čáry!"),
    false,
};

// An object a step after an ignored failure may lack: the failure of that step, not a crash.
[[noreturn]] void ObjectNotSet()
{
    throw ObjectVariableNotSetError();
}

template <class T> T& Must(const std::shared_ptr<T>& object)
{
    if (!object)
        ObjectNotSet();
    return *object;
}

// "Zpracovávám <counter>. objekt z <total>." — shown once per object, so it is built in one
// allocation rather than through temporaries.
class ProgressText {
public:
    QString operator()(long long counter, long total) const
    {
        char16_t text[128];
        qsizetype length = 0;
        const auto put = [&](const QString& part) {
            std::copy_n(reinterpret_cast<const char16_t*>(part.constData()), part.size(), text + length);
            length += part.size();
        };
        const auto number = [&](long long value) {
            char16_t digits[24];
            int n = 0;
            do {
                digits[n++] = static_cast<char16_t>(u'0' + value % 10);
                value /= 10;
            } while (value > 0);
            while (n > 0)
                text[length++] = digits[--n];
        };
        put(m_before);
        number(counter);
        put(m_between);
        number(total < 0 ? 0 : total);
        put(m_after);
        return QString(reinterpret_cast<const QChar*>(text), length);
    }

private:
    const QString m_before = QStringLiteral("Zpracovávám ");
    const QString m_between = QStringLiteral(". objekt z ");
    const QString m_after = QStringLiteral(".");
};

// Decides for one shape of the walk whether it joins the result.
class Matcher {
public:
    virtual ~Matcher() = default;
    // Reads what the walk compares against from the sample.
    virtual void TakeSample(word::Shape& sample) = 0;
    virtual bool Matches(word::Shape& shape) = 0;
};

class SameFill : public Matcher {
public:
    void TakeSample(word::Shape& sample) override
    {
        m_sample = sample.Fill();
        m_shown = m_sample->Visible() != word::tri::False;
        m_sampleTaken = true;
    }
    bool Matches(word::Shape& shape) override
    {
        if (!m_sampleTaken)
            ObjectNotSet();
        if (m_shown)
            return IsSameFill(Must(shape.Fill()), Must(m_sample));
        return shape.Fill()->Visible() == word::tri::False;
    }

private:
    std::shared_ptr<word::FillFormat> m_sample;
    bool m_shown = false;
    bool m_sampleTaken = false;
};

class SameLineColour : public Matcher {
public:
    void TakeSample(word::Shape& sample) override
    {
        const auto line = sample.Line();
        m_visible = line->Visible();
        if (m_visible != word::tri::False)
            m_rgb = line->ForeColor()->RGB();
        m_sampleTaken = true;
    }
    bool Matches(word::Shape& shape) override
    {
        if (!m_sampleTaken)
            ObjectNotSet();
        const auto line = shape.Line();
        if (m_visible == word::tri::False)
            return line->Visible() == word::tri::False;
        const bool sameColour = line->ForeColor()->RGB() == m_rgb;
        return line->Visible() == m_visible && sameColour;
    }

private:
    int m_visible = 0;
    int32_t m_rgb = 0;
    bool m_sampleTaken = false;
};

void SelectAllLike(word::Application& app, const Command& command, Matcher& matcher)
{
    Steps steps(kFailureMessage, kSourcePrefix + command.procedure);
    const auto normalCursorAndFailureText = [&] {
        // Clean-up after an Abort; a failure here has nobody left to tell.
        if (command.cursorBeforeResult)
            IgnoringFailure([&] { Must(app.System()).setCursor(word::cursor::Normal); });
        IgnoringFailure([&] { app.setStatusBar(kFailureStatus); });
        if (!command.cursorBeforeResult)
            IgnoringFailure([&] { Must(app.System()).setCursor(word::cursor::Normal); });
    };

    // Exactly one sample, else a box and nothing else changes.
    std::shared_ptr<word::ShapeRange> selected;
    long selectedCount = 0;
    if (!steps.run([&] {
            selected = Must(app.Selection()).ShapeRange();
            selectedCount = Must(selected).Count();
        }))
        return;
    if (selectedCount != 1) {
        const QString& first = selectedCount == 0 ? kNothingSelected : kMoreSelected;
        const QString& hint = selectedCount == 0 ? command.nothingSelectedHint : command.moreSelectedHint;
        MsgBox(first + kParagraph + hint, vb::Exclamation | vb::OKOnly, kWrongSelectionTitle);
        return;
    }

    // Wait cursor, the sample.
    std::shared_ptr<word::Shape> sample;
    steps.run([&] { Must(app.System()).setCursor(word::cursor::Wait); });
    steps.run([&] { sample = Must(selected).Item(1); });
    steps.run([&] { matcher.TakeSample(Must(sample)); });

    // The walk over the document's shapes in the host's order, groups as one object. The
    // walk does not yield, so the number of shapes read here stays current throughout.
    std::shared_ptr<word::Shapes> shapes;
    long total = 0;
    steps.run([&] {
        shapes = Must(app.ActiveDocument()).Shapes();
        total = Must(shapes).Count();
    });
    std::vector<std::shared_ptr<word::Shape>> result;
    long long counter = 0;
    const ProgressText progress;
    for (long i = 1; i <= total && !steps.aborted(); ++i) {
        steps.run([&] {
            const auto shape = Must(shapes).Item(i);
            if (matcher.Matches(Must(shape)))
                result.push_back(shape);
        });
        if (steps.aborted())
            break;
        ++counter;
        steps.run([&] { app.setStatusBar(progress(counter, total)); });
    }

    // The result replaces the selection. A sample outside the walked collection (for
    // instance in a page header) leaves the result empty: the selection then stays as it was.
    steps.run([&] {
        if (result.empty())
            return;
        QStringList names;
        names.reserve(static_cast<qsizetype>(result.size()));
        for (const auto& shape : result)
            names.append(Must(shape).Name());
        Must(Must(shapes).Range(names)).Select(true);
    });

    // Normal cursor and the outcome (the line command shows the outcome first).
    const QString outcome = result.size() > 1
        ? command.resultCount + QString::number(static_cast<qulonglong>(result.size())) + QStringLiteral(".")
        : command.resultOnlySample;
    if (command.cursorBeforeResult)
        steps.run([&] { Must(app.System()).setCursor(word::cursor::Normal); });
    steps.run([&] { app.setStatusBar(outcome); });
    if (!command.cursorBeforeResult)
        steps.run([&] { Must(app.System()).setCursor(word::cursor::Normal); });

    if (steps.aborted())
        normalCursorAndFailureText();
}

}  // namespace

void VseDleTypuVyplne(std::shared_ptr<word::Application> application)
{
    SameFill matcher;
    SelectAllLike(*application, kByFill, matcher);
}

void VseDleBarvyCary(std::shared_ptr<word::Application> application)
{
    SameLineColour matcher;
    SelectAllLike(*application, kByLine, matcher);
}
