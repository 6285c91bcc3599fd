// ConnectW2000::CreateToolbar: finds or builds the toolbar "Tintomatique" with its three
// buttons and restores the toolbar's remembered position.
#include "addin/ConnectW2000.h"

#include "addin/mOtherFunctions.h"
#include "addin/ToolbarPosition.h"
#include "common/ObjectRequired.h"
#include "common/services/Settings.h"
#include "common/Steps.h"

#include <cmath>
#include <cstdint>

namespace {

const QString kToolbarName = QStringLiteral("Tintomatique");
const QString kCreateToolbarFailed = QStringLiteral("Při vytváření nástrojového panelu došlo k chybě.");
const QString kCreateToolbarSource = QStringLiteral("Tintomatique.Connect2000.CreateToolbar");

struct ButtonEntry {
    QString tag;
    QString caption;
    QString tooltip;
    int16_t icon;
};

const ButtonEntry kSelectByFill{
    QStringLiteral("SellFill"), QStringLiteral("Dle výplne"),
    QStringLiteral("Vybere všechny ostatní grafické objekty se shodným typem výplně jako je právě zvolený objekt"),
    101};
const ButtonEntry kSelectByLine{
    QStringLiteral("SellLine"), QStringLiteral("Dle čáry"),
    QStringLiteral("Vybere všechny ostatní grafické objekty se shodnou barvou čáry jako je právě zvolený objekt"), 102};
const ButtonEntry kChangeFillMagic{QStringLiteral("ChangeFillMagic"), QStringLiteral("Změnit výplně"),
                                   QStringLiteral("Zobrazí dialog hromadné záměny výplně grafických objektů"), 103};

constexpr int16_t kThrowAwayFace = 101;
constexpr int kNoPosition = -1;

// A remembered value as a whole number; empty or other text fails like a type conversion.
int WholeNumber(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !(number >= INT32_MIN && number <= INT32_MAX))
        throw Error(ErrNo::TypeMismatch, QStringLiteral("Nesoulad typů"));
    return static_cast<int>(std::lround(number));
}

int RememberedValue(const QString& key, const QString& defaultValue = QString())
{
    return WholeNumber(GetSetting(kToolBarPositionSection, key, defaultValue));
}

// Looks for the button by its tag on the bar; when it is not there, adds it at the end with its
// tag, caption, tooltip and face and notes that something was added. A button found keeps
// everything it has. Each host call is one step.
void FindOrAddButton(Steps& steps, const std::shared_ptr<word::CommandBar>& bar, EventButton& button,
                     const ButtonEntry& entry, bool& added)
{
    steps.run([&] { button.set(Required(bar).FindControlByTag(entry.tag)); });
    if (button || steps.aborted())
        return;
    steps.run([&] { button.set(Required(bar->Controls()).Add(word::control::Button)); });
    steps.run([&] { button->setTag(entry.tag); });
    steps.run([&] { button->setCaption(entry.caption); });
    steps.run([&] { button->setTooltipText(entry.tooltip); });
    steps.run([&] { SetButtonFace(button.get(), entry.icon); });
    steps.run([&] { added = true; });
}

}  // namespace

std::shared_ptr<word::CommandBar> ConnectW2000::CreateToolbar()
{
    Steps steps(kCreateToolbarFailed, kCreateToolbarSource);
    std::shared_ptr<word::CommandBars> bars;
    std::shared_ptr<word::CommandBar> bar;
    bool added = false;

    // The first bar named exactly "Tintomatique".
    steps.run([&] { bars = Required(m_WordApp).CommandBars(); });
    steps.run([&] {
        const long count = Required(bars).Count();
        for (long i = 1; i <= count; ++i) {
            std::shared_ptr<word::CommandBar> candidate = bars->Item(i);
            if (Required(candidate).Name() == kToolbarName) {
                bar = candidate;
                break;
            }
        }
    });

    // None: a new bar of ours, made visible. A bar found keeps its visibility.
    if (!bar && !steps.aborted()) {
        steps.run([&] { bar = Required(bars).Add(kToolbarName); });
        steps.run([&] { Required(bar).setVisible(true); });
        steps.run([&] { m_CreatedToolbar = true; });
        steps.run([&] { added = true; });
    }

    // A throw-away button is given a face and deleted again, on every connection.
    std::shared_ptr<word::CommandBarControl> throwAway;
    steps.run([&] { throwAway = Required(Required(bar).Controls()).Add(word::control::Button); });
    steps.run([&] { SetButtonFace(throwAway, kThrowAwayFace); });
    steps.run([&] { Required(throwAway).Delete(); });
    throwAway.reset();

    // The three buttons, found by their tags or added.
    FindOrAddButton(steps, bar, tbSelectByFill, kSelectByFill, added);
    FindOrAddButton(steps, bar, tbSelectByLine, kSelectByLine, added);
    FindOrAddButton(steps, bar, tbChangeFillMagic, kChangeFillMagic, added);

    // The remembered position, when there is one.
    int position = kNoPosition;
    bool restore = false;
    steps.run([&] {
        position = RememberedValue(kPositionKey, QString::number(kNoPosition));
        restore = position != kNoPosition;
    });
    if (restore) {
        steps.run([&] { Required(bar).setPosition(RememberedValue(kPositionKey)); });
        steps.run([&] { Required(bar).setLeft(RememberedValue(kLeftKey)); });
        steps.run([&] { Required(bar).setTop(RememberedValue(kTopKey)); });
        steps.run([&] { Required(bar).setRowIndex(RememberedValue(kRowIndexKey)); });
    }
    if (steps.aborted())
        return nullptr;

    // The bar; the normal template keeps what was added (a failed save is ignored).
    if (added)
        IgnoringFailure([&] { Required(Required(m_WordApp).NormalTemplate()).Save(); });
    return bar;
}
