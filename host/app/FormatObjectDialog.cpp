/*
 * Edits copies of a fill and a line: fill colour, no fill and transparency, then line colour, no
 * line and weight, with a button that opens the fill-effects dialog. The controls are built from
 * the passed data while m_loading is set, then wired so that each change runs takeControls.
 * takeControls writes the controls into m_fill and m_line and redraws the preview, and fill() and
 * line() return the edited copies.
 */
#include "host/app/FormatObjectDialog.h"

#include "host/app/ColorButton.h"
#include "host/app/DialogButtons.h"
#include "host/app/FillEffectsDialog.h"
#include "host/app/FillPreview.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace desktop {

FormatObjectDialog::FormatObjectDialog(host::HostApplication& app, const host::FillData& fill,
                                       const host::LineData& line, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_fill(fill)
    , m_line(line)
{
    setObjectName(QStringLiteral("frmFormatObject"));
    setWindowTitle(QStringLiteral("Formát objektu"));
    m_loading = true;
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* groups = new QVBoxLayout;

    auto* fillBox = new QGroupBox(QStringLiteral("Výplň"), this);
    auto* fl = new QFormLayout(fillBox);
    m_fillColor = new ColorButton(QStringLiteral("cmdFillColor"), fillBox);
    // Only the fore colour is shown here; a gradient, texture or pattern keeps its kind until this
    // colour is picked.
    m_fillColor->setRgb(fill.foreColor);
    auto* effects = new QPushButton(QStringLiteral("&Vzhled výplně..."), fillBox);
    effects->setObjectName(QStringLiteral("cmdFillEffects"));
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(m_fillColor);
    colorRow->addWidget(effects);
    fl->addRow(QStringLiteral("Barva:"), colorRow);
    m_noFill = new QCheckBox(QStringLiteral("Bez výplně"), fillBox);
    m_noFill->setObjectName(QStringLiteral("chkNoFill"));
    m_noFill->setChecked(fill.visible == word::tri::False);
    fl->addRow(m_noFill);
    m_transparency = new QSlider(Qt::Horizontal, fillBox);
    m_transparency->setObjectName(QStringLiteral("sldTransparency"));
    m_transparency->setRange(0, 100);
    m_transparencyValue = new QSpinBox(fillBox);
    m_transparencyValue->setObjectName(QStringLiteral("txtTransparency"));
    m_transparencyValue->setRange(0, 100);
    m_transparencyValue->setSuffix(QStringLiteral(" %"));
    // Transparency is stored as a fraction and shown in percent, so 0.4 shows as 40.
    m_transparency->setValue(qRound(fill.transparency * 100));
    m_transparencyValue->setValue(qRound(fill.transparency * 100));
    auto* tRow = new QHBoxLayout;
    tRow->addWidget(m_transparency);
    tRow->addWidget(m_transparencyValue);
    fl->addRow(QStringLiteral("Průhlednost:"), tRow);
    groups->addWidget(fillBox);

    auto* lineBox = new QGroupBox(QStringLiteral("Čára"), this);
    auto* ll = new QFormLayout(lineBox);
    m_lineColor = new ColorButton(QStringLiteral("cmdLineColor"), lineBox);
    m_lineColor->setRgb(line.foreColor);
    ll->addRow(QStringLiteral("Ba&rva:"), m_lineColor);
    m_noLine = new QCheckBox(QStringLiteral("Bez čáry"), lineBox);
    m_noLine->setObjectName(QStringLiteral("chkNoLine"));
    m_noLine->setChecked(line.visible == word::tri::False);
    ll->addRow(m_noLine);
    m_weight = new QDoubleSpinBox(lineBox);
    m_weight->setObjectName(QStringLiteral("txtWeight"));
    // The weight runs from 0.25 to 100 in steps of 0.25 and is shown with two decimals.
    m_weight->setRange(0.25, 100);
    m_weight->setSingleStep(0.25);
    m_weight->setDecimals(2);
    m_weight->setSuffix(QStringLiteral(" b"));
    m_weight->setValue(line.weight);
    ll->addRow(QStringLiteral("&Tloušťka:"), m_weight);
    groups->addWidget(lineBox);
    body->addLayout(groups, 1);

    m_preview = AddPreviewColumn(this, body);
    layout->addLayout(body);

    layout->addWidget(OkStornoButtons(this));

    // Picking a colour turns the fill solid in that colour and clears no fill, which drops any
    // gradient, texture or pattern.
    connect(m_fillColor, &ColorButton::colorChanged, this, [this](int32_t rgb) {
        m_fill.foreColor = rgb;
        m_fill.setSolid();
        m_noFill->setChecked(false);
        takeControls();
    });
    connect(effects, &QPushButton::clicked, this, &FormatObjectDialog::editFillEffects);
    connect(m_noFill, &QCheckBox::toggled, this, &FormatObjectDialog::takeControls);
    // The slider and the spin box drive each other; only the slider's change runs takeControls, so
    // editing the spin box reaches the fill through the slider.
    connect(m_transparency, &QSlider::valueChanged, m_transparencyValue, &QSpinBox::setValue);
    connect(m_transparencyValue, &QSpinBox::valueChanged, m_transparency, &QSlider::setValue);
    connect(m_transparency, &QSlider::valueChanged, this, &FormatObjectDialog::takeControls);
    connect(m_lineColor, &ColorButton::colorChanged, this, [this] {
        m_noLine->setChecked(false);
        takeControls();
    });
    connect(m_noLine, &QCheckBox::toggled, this, &FormatObjectDialog::takeControls);
    connect(m_weight, &QDoubleSpinBox::valueChanged, this, &FormatObjectDialog::takeControls);
    m_loading = false;
    showFormat();
}

// Runs the effects dialog on the current fill, and a cancel changes nothing. On accept, the chosen
// fill replaces m_fill. m_loading is set while no fill is cleared and the colour button is
// updated, so the toggle's takeControls returns early; takeControls then runs once at the end.
void FormatObjectDialog::editFillEffects()
{
    FillEffectsDialog dialog(m_app, m_fill, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_fill = dialog.fill();
    m_loading = true;
    m_noFill->setChecked(false);
    m_fillColor->setRgb(m_fill.foreColor);
    m_loading = false;
    takeControls();
}

void FormatObjectDialog::takeControls()
{
    if (m_loading)
        return;
    m_fill.visible = m_noFill->isChecked() ? word::tri::False : word::tri::True;
    const float transparency = float(m_transparency->value()) / 100.0f;
    if (std::abs(transparency - m_fill.transparency) >= 0.005f)
        m_fill.transparency = transparency;
    m_line.visible = m_noLine->isChecked() ? word::tri::False : word::tri::True;
    m_line.foreColor = m_lineColor->rgb();
    if (std::abs(m_weight->value() - m_line.weight) >= 0.005)
        m_line.weight = float(m_weight->value());
    showFormat();
}

void FormatObjectDialog::showFormat()
{
    m_preview->show(m_fill, m_line);
}

}  // namespace desktop
