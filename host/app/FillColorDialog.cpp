/*
 * Runs a fill-colour chooser on its own copy of the fill. It offers a "Bez výplně" button, a grid
 * of fixed swatches, a "Další barvy..." button that opens QColorDialog, a preview, and OK and
 * Storno. Each choice edits m_fill and redraws the preview at once. The caller's fill is not
 * touched.
 */
#include "host/app/FillColorDialog.h"

#include "host/app/ColorButton.h"
#include "host/app/DialogButtons.h"
#include "host/app/FillPreview.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace desktop {

const std::vector<int32_t>& FillColorDialog::gridColors()
{
    // The swatch colours are converted once, on the first call, and the same vector is returned on
    // every later call.
    static const std::vector<int32_t> colors = [] {
        const char* names[] = {"#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
                               "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
                               "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#969696",
                               "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
                               "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF"};
        std::vector<int32_t> out;
        for (const char* n : names)
            out.push_back(toRgb(QColor(QString::fromLatin1(n))));
        return out;
    }();
    return colors;
}

FillColorDialog::FillColorDialog(const host::FillData& fill, QWidget* parent) : QDialog(parent), m_fill(fill)
{
    setObjectName(QStringLiteral("frmFillColor"));
    setWindowTitle(QStringLiteral("Barva výplně"));
    auto* layout = new QVBoxLayout(this);

    auto* noFill = new QPushButton(QStringLiteral("Bez výplně"), this);
    noFill->setObjectName(QStringLiteral("cmdNoFill"));
    connect(noFill, &QPushButton::clicked, this, &FillColorDialog::chooseNoFill);
    layout->addWidget(noFill);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const auto& colors = gridColors();
    // The 40 colours are laid out 8 to a row, so index i goes to row i / 8 and column i % 8, for
    // example index 9 to row 1, column 1. The object names run from cmdColor0 to cmdColor39.
    for (size_t i = 0; i < colors.size(); ++i) {
        auto* swatch = new ColorButton(QStringLiteral("cmdColor%1").arg(i), this);
        swatch->setIconSize(QSize(18, 18));
        swatch->setRgb(colors[i]);
        swatch->setToolTip(toQColor(colors[i]).name());
        // Every existing connection to the swatch's clicked signal is dropped first, so that a
        // press only runs the chooseColor connected next.
        disconnect(swatch, &QToolButton::clicked, nullptr, nullptr);
        const int32_t rgb = colors[i];
        // rgb is captured by value, so each swatch keeps its own colour.
        connect(swatch, &QToolButton::clicked, this, [this, rgb] { chooseColor(rgb); });
        grid->addWidget(swatch, int(i / 8), int(i % 8));
    }
    layout->addLayout(grid);

    auto* more = new QPushButton(QStringLiteral("Další barvy..."), this);
    more->setObjectName(QStringLiteral("cmdMoreColors"));
    connect(more, &QPushButton::clicked, this, [this] {
        // The colour dialog opens at the current fill colour. An invalid result, returned when the
        // user cancels, leaves the fill unchanged.
        const QColor c = QColorDialog::getColor(toQColor(m_fill.foreColor), this, QStringLiteral("Další barvy"));
        if (c.isValid())
            chooseColor(toRgb(c));
    });
    layout->addWidget(more);

    m_preview = new FillPreview(this);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);

    layout->addWidget(OkStornoButtons(this));
    // The preview shows the fill the dialog started with.
    m_preview->show(m_fill);
}

// Picking a colour also makes the fill solid and visible, so a fill that was turned off comes back
// on in the picked colour.
void FillColorDialog::chooseColor(int32_t rgb)
{
    m_fill.foreColor = rgb;
    m_fill.setSolid();
    m_fill.visible = word::tri::True;
    m_preview->show(m_fill);
}

// Only visibility is turned off: the colour stays in m_fill and comes back if a colour is picked
// again.
void FillColorDialog::chooseNoFill()
{
    m_fill.visible = word::tri::False;
    m_preview->show(m_fill);
}

}  // namespace desktop
