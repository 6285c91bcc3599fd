/*
 * Builds a three-tab dialog that edits a copy of a fill and shows each change in a preview column.
 * The constructor builds the gradient, texture and pattern pages from that copy, opens the tab
 * matching the fill's type and draws the first preview. Each user action goes through one choose
 * method. That method rewrites m_fill from the controls of its own page, marks the fill visible
 * and calls showFill. As a result, m_fill holds whatever the user last chose on any page,
 * whichever tab is open, and fill() hands that copy back to the caller.
 */
#include "host/app/FillEffectsDialog.h"

#include "common/Error.h"
#include "common/services/FileDialog.h"
#include "common/services/MessageBox.h"
#include "host/app/ColorButton.h"
#include "host/app/DialogButtons.h"
#include "host/app/FillPreview.h"
#include "host/objectmodel/HostApplication.h"
#include "host/render/FillDesigns.h"
#include "host/render/FillRenderer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace desktop {

namespace {

// Shading style names, indexed by style number minus one; makeGradientPage walks the styles from
// Horizontal to FromCenter, so the entries must keep that order and count.
const char* const kStyleNames[] = {"Vodorovně", "Svisle",    "Šikmo nahoru", "Šikmo dolů",
                                   "Z rohu",    "Z nadpisu", "Ze středu"};

// Renders the fill with a default line into an image of the given size; the preset, pattern and
// variant faces are all drawn this way.
QIcon iconOf(const host::FillData& fill, QSize size)
{
    return QIcon(QPixmap::fromImage(host::render::renderFillAndLine(fill, host::LineData{}, size)));
}

}  // namespace

FillEffectsDialog::FillEffectsDialog(host::HostApplication& app, const host::FillData& fill, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_fill(fill)
{
    setObjectName(QStringLiteral("frmFillEffects"));
    setWindowTitle(QStringLiteral("Vzhled výplně"));
    // Set while the pages are built: the pattern page's recolour step checks it, so its first call
    // only paints icons instead of replacing the incoming fill with a pattern.
    m_loading = true;
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabPages"));
    m_tabs->addTab(makeGradientPage(), QStringLiteral("Přechod"));
    m_tabs->addTab(makeTexturePage(), QStringLiteral("Textura"));
    m_tabs->addTab(makePatternPage(), QStringLiteral("Vzorek"));
    body->addWidget(m_tabs, 1);
    // m_preview must exist before showFill runs at the end of the constructor.
    m_preview = AddPreviewColumn(this, body);
    layout->addLayout(body);

    layout->addWidget(OkStornoButtons(this));

    // The page of the fill's kind opens first.
    if (m_fill.type == word::fill::Textured)
        m_tabs->setCurrentIndex(1);
    else if (m_fill.type == word::fill::Patterned)
        m_tabs->setCurrentIndex(2);
    m_loading = false;
    // Controls are enabled for the checked mode and style first, because updateVariantFaces blanks
    // disabled variant buttons; showFill then draws the fill exactly as it was passed in.
    enableGradientControls();
    updateVariantFaces();
    showFill();
}

// Builds the gradient page: colour-mode radios, two colour buttons, the dark-to-light degree
// slider, the preset combo, style radios and a 2×2 grid of variant buttons, all started from
// m_fill when it is a gradient and from defaults otherwise.
QWidget* FillEffectsDialog::makeGradientPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabGradient"));
    auto* layout = new QVBoxLayout(page);

    auto* colors = new QGroupBox(QStringLiteral("Barvy"), page);
    auto* cl = new QGridLayout(colors);
    m_oneColor = new QRadioButton(QStringLiteral("&Jedna barva"), colors);
    m_oneColor->setObjectName(QStringLiteral("optOneColor"));
    m_twoColors = new QRadioButton(QStringLiteral("&Dvě barvy"), colors);
    m_twoColors->setObjectName(QStringLiteral("optTwoColors"));
    m_preset = new QRadioButton(QStringLiteral("&Předvolba"), colors);
    m_preset->setObjectName(QStringLiteral("optPreset"));
    cl->addWidget(m_oneColor, 0, 0);
    cl->addWidget(m_twoColors, 1, 0);
    cl->addWidget(m_preset, 2, 0);

    // For a fill that is not a gradient, the colour buttons still take its fore and back colours,
    // but mode, style and variant fall back to two colours, Horizontal and 1.
    const bool gradient = m_fill.type == word::fill::Gradient;
    m_color1 = new ColorButton(QStringLiteral("cmdColor1"), colors);
    m_color1->setRgb(m_fill.foreColor);
    m_color2 = new ColorButton(QStringLiteral("cmdColor2"), colors);
    m_color2->setRgb(m_fill.backColor);
    cl->addWidget(new QLabel(QStringLiteral("Barva 1:"), colors), 0, 1);
    cl->addWidget(m_color1, 0, 2);
    cl->addWidget(new QLabel(QStringLiteral("Barva 2:"), colors), 1, 1);
    cl->addWidget(m_color2, 1, 2);
    m_degree = new QSlider(Qt::Horizontal, colors);
    m_degree->setObjectName(QStringLiteral("sldDegree"));
    m_degree->setRange(0, 100);
    // The degree is stored as a fraction and shown as a percentage, so 0.3 becomes 30; with no
    // degree set, the slider starts at 50.
    m_degree->setValue(m_fill.hasGradientDegree() ? qRound(m_fill.gradientDegree * 100) : 50);
    auto* degreeRow = new QHBoxLayout;
    degreeRow->addWidget(new QLabel(QStringLiteral("Tmavá"), colors));
    degreeRow->addWidget(m_degree);
    degreeRow->addWidget(new QLabel(QStringLiteral("Světlá"), colors));
    cl->addLayout(degreeRow, 3, 1, 1, 2);
    m_presets = new QComboBox(colors);
    m_presets->setObjectName(QStringLiteral("cboPreset"));
    m_presets->setIconSize(QSize(48, 14));
    // Presets are numbered from 1, so combo index i-1 shows preset i, drawn Horizontal with
    // variant 1; chooseGradient adds 1 back to currentIndex.
    for (int i = 1; i <= word::fill::PresetGradientCount; ++i) {
        host::FillData f;
        f.setPresetGradient(word::fill::Horizontal, 1, i);
        m_presets->addItem(iconOf(f, QSize(48, 14)), QStringLiteral("Předvolba %1").arg(i));
    }
    cl->addWidget(m_presets, 2, 1, 1, 2);
    layout->addWidget(colors);

    const int colorType = gradient ? m_fill.gradientColorType : word::fill::TwoColors;
    (colorType == word::fill::OneColor           ? m_oneColor
         : colorType == word::fill::PresetColors ? m_preset
                                                 : m_twoColors)
        ->setChecked(true);
    // A preset number below 1 is clamped to the first entry; presetGradient 5 selects index 4.
    if (gradient && m_fill.gradientColorType == word::fill::PresetColors)
        m_presets->setCurrentIndex(std::max(0, m_fill.presetGradient - 1));

    auto* bottom = new QHBoxLayout;
    auto* styles = new QGroupBox(QStringLiteral("Styl stínování"), page);
    auto* sl = new QVBoxLayout(styles);
    m_styles = new QButtonGroup(page);
    // The style numbers serve as button ids, so checkedId goes straight to the FillData setters,
    // while kStyleNames is indexed with s - 1.
    for (int s = word::fill::Horizontal; s <= word::fill::FromCenter; ++s) {
        auto* b = new QRadioButton(QString::fromUtf8(kStyleNames[s - 1]), styles);
        b->setObjectName(QStringLiteral("optStyle%1").arg(s));
        m_styles->addButton(b, s);
        sl->addWidget(b);
    }
    const int style = gradient ? m_fill.gradientStyle : word::fill::Horizontal;
    m_styles->button(style)->setChecked(true);
    bottom->addWidget(styles);

    auto* variants = new QGroupBox(QStringLiteral("Varianty"), page);
    auto* vl = new QGridLayout(variants);
    m_variants = new QButtonGroup(page);
    // Variant ids run from 1 to 4, and m_variantButtons holds them at index v-1. The grid puts v=1
    // and v=2 in row 0 and v=3 and v=4 in row 1; v=3, for example, goes to row 1, column 0.
    for (int v = 1; v <= 4; ++v) {
        auto* b = new QToolButton(variants);
        b->setObjectName(QStringLiteral("cmdVariant%1").arg(v));
        b->setCheckable(true);
        b->setIconSize(QSize(56, 56));
        m_variants->addButton(b, v);
        m_variantButtons.push_back(b);
        vl->addWidget(b, (v - 1) / 2, (v - 1) % 2);
    }
    m_variants->button(gradient ? m_fill.gradientVariant : 1)->setChecked(true);
    bottom->addWidget(variants);
    layout->addLayout(bottom);

    // Every gradient control feeds this handler, so any change re-enables the controls and
    // rebuilds the whole gradient from all of them at once.
    auto changed = [this] {
        if (m_loading)
            return;
        enableGradientControls();
        chooseGradient();
    };
    connect(m_oneColor, &QRadioButton::clicked, this, changed);
    connect(m_twoColors, &QRadioButton::clicked, this, changed);
    connect(m_preset, &QRadioButton::clicked, this, changed);
    connect(m_color1, &ColorButton::colorChanged, this, changed);
    connect(m_color2, &ColorButton::colorChanged, this, changed);
    connect(m_degree, &QSlider::valueChanged, this, changed);
    connect(m_presets, &QComboBox::currentIndexChanged, this, changed);
    connect(m_styles, &QButtonGroup::idClicked, this, changed);
    connect(m_variants, &QButtonGroup::idClicked, this, changed);
    return page;
}

// Builds the texture page: a wrapping list of preset tiles scaled to 48×48, with each item's
// preset number kept in Qt::UserRole, plus a label for a user texture's file name and a button to
// pick a picture file.
QWidget* FillEffectsDialog::makeTexturePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabTexture"));
    auto* layout = new QVBoxLayout(page);
    m_textures = new QListWidget(page);
    m_textures->setObjectName(QStringLiteral("lstTexture"));
    m_textures->setViewMode(QListView::ListMode);
    m_textures->setFlow(QListView::LeftToRight);
    m_textures->setWrapping(true);
    m_textures->setIconSize(QSize(48, 48));
    m_textures->setMovement(QListView::Static);
    m_textures->setResizeMode(QListView::Adjust);
    m_textures->setSpacing(3);
    for (int i = 1; i <= word::fill::PresetTextureCount; ++i) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(host::render::presetTextureTile(i).scaled(48, 48))),
                                         QString(), m_textures);
        item->setToolTip(QStringLiteral("Textura %1").arg(i));
        item->setData(Qt::UserRole, i);
    }
    // The click maps back to the preset number stored on the item, not to its row.
    connect(m_textures, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choosePresetTexture(item->data(Qt::UserRole).toInt()); });
    layout->addWidget(m_textures);
    auto* row = new QHBoxLayout;
    m_textureName = new QLabel(page);
    m_textureName->setObjectName(QStringLiteral("lblTextureName"));
    row->addWidget(m_textureName, 1);
    auto* other = new QPushButton(QStringLiteral("&Jiná textura..."), page);
    other->setObjectName(QStringLiteral("cmdOtherTexture"));
    connect(other, &QPushButton::clicked, this, &FillEffectsDialog::chooseTextureFile);
    row->addWidget(other);
    layout->addLayout(row);
    // Only a preset texture selects a row, at preset number minus one; a user texture leaves the
    // list unselected.
    if (m_fill.type == word::fill::Textured && m_fill.textureType == word::fill::PresetTexture)
        m_textures->setCurrentRow(m_fill.presetTexture - 1);
    return page;
}

// Builds the pattern page: a wrapping list of patterns, numbered from 1 in Qt::UserRole, and fore
// and back colour buttons whose colours are used to draw every pattern icon.
QWidget* FillEffectsDialog::makePatternPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabPattern"));
    auto* layout = new QVBoxLayout(page);
    m_patterns = new QListWidget(page);
    m_patterns->setObjectName(QStringLiteral("lstPattern"));
    m_patterns->setViewMode(QListView::ListMode);
    m_patterns->setFlow(QListView::LeftToRight);
    m_patterns->setWrapping(true);
    m_patterns->setIconSize(QSize(32, 24));
    m_patterns->setMovement(QListView::Static);
    m_patterns->setResizeMode(QListView::Adjust);
    m_patterns->setSpacing(2);
    // Items start without icons; recolour paints them below.
    for (int i = 1; i <= word::fill::PatternCount; ++i) {
        auto* item = new QListWidgetItem(QString(), m_patterns);
        item->setToolTip(QStringLiteral("Vzorek %1").arg(i));
        item->setData(Qt::UserRole, i);
    }
    connect(m_patterns, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choosePattern(item->data(Qt::UserRole).toInt()); });
    layout->addWidget(m_patterns);
    auto* colors = new QFormLayout;
    m_fore = new ColorButton(QStringLiteral("cmdForeColor"), page);
    m_fore->setRgb(m_fill.foreColor);
    m_back = new ColorButton(QStringLiteral("cmdBackColor"), page);
    m_back->setRgb(m_fill.backColor);
    colors->addRow(QStringLiteral("&Popředí:"), m_fore);
    colors->addRow(QStringLiteral("Po&zadí:"), m_back);
    layout->addLayout(colors);
    // Repaints every pattern icon in the current fore and back colours. If the fill is already a
    // pattern, choosing the same pattern again carries the new colours into m_fill.
    auto recolour = [this] {
        for (int i = 0; i < m_patterns->count(); ++i) {
            host::FillData f;
            f.foreColor = m_fore->rgb();
            f.backColor = m_back->rgb();
            f.setPatterned(i + 1);
            m_patterns->item(i)->setIcon(iconOf(f, QSize(32, 24)));
        }
        if (!m_loading && m_fill.type == word::fill::Patterned)
            choosePattern(m_fill.pattern);
    };
    connect(m_fore, &ColorButton::colorChanged, this, recolour);
    connect(m_back, &ColorButton::colorChanged, this, recolour);
    // This first call runs with m_loading set, so it only paints icons.
    recolour();
    if (m_fill.type == word::fill::Patterned)
        m_patterns->setCurrentRow(m_fill.pattern - 1);
    return page;
}

// Enables what the checked mode uses: colour 1 for one or two colours, colour 2 only for two
// colours, the degree only for one colour and the preset list only for presets.
void FillEffectsDialog::enableGradientControls()
{
    const bool one = m_oneColor->isChecked(), two = m_twoColors->isChecked(), preset = m_preset->isChecked();
    m_color1->setEnabled(one || two);
    m_color2->setEnabled(two);
    m_degree->setEnabled(one);
    m_presets->setEnabled(preset);
    // "From centre" has two variants.
    const bool centre = m_styles->checkedId() == word::fill::FromCenter;
    m_variantButtons[2]->setEnabled(!centre);
    m_variantButtons[3]->setEnabled(!centre);
    if (centre && m_variants->checkedId() > 2)
        m_variants->button(1)->setChecked(true);
}

// Rebuilds m_fill as a gradient from the page's controls. enableGradientControls must run before
// the variant is read, because it may move the check, so variant 4 with FromCenter becomes variant
// 1. Colour 1 always becomes the fore colour, while colour 2 is taken only in two-colour mode.
void FillEffectsDialog::chooseGradient()
{
    const int style = m_styles->checkedId();
    enableGradientControls();
    const int variant = m_variants->checkedId();
    m_fill.foreColor = m_color1->rgb();
    if (m_oneColor->isChecked()) {
        // The slider's 0–100 becomes a fraction, so 75 gives 0.75.
        m_fill.setOneColorGradient(style, variant, float(m_degree->value()) / 100.0f);
    } else if (m_twoColors->isChecked()) {
        m_fill.backColor = m_color2->rgb();
        m_fill.setTwoColorGradient(style, variant);
    } else {
        m_fill.setPresetGradient(style, variant, m_presets->currentIndex() + 1);
    }
    // Picking any effect turns the fill on, even if the incoming fill was hidden.
    m_fill.visible = word::tri::True;
    updateVariantFaces();
    showFill();
}

// Draws each variant button's face as the current mode and style would render that variant,
// reading the controls rather than m_fill; disabled buttons get an empty icon, so this must follow
// enableGradientControls.
void FillEffectsDialog::updateVariantFaces()
{
    const int style = m_styles->checkedId();
    for (int v = 1; v <= 4; ++v) {
        QToolButton* b = m_variantButtons[size_t(v - 1)];
        if (!b->isEnabled()) {
            b->setIcon(QIcon());
            continue;
        }
        host::FillData f;
        f.foreColor = m_color1->rgb();
        f.backColor = m_color2->rgb();
        if (m_oneColor->isChecked())
            f.setOneColorGradient(style, v, float(m_degree->value()) / 100.0f);
        else if (m_twoColors->isChecked())
            f.setTwoColorGradient(style, v);
        else
            f.setPresetGradient(style, v, m_presets->currentIndex() + 1);
        b->setIcon(iconOf(f, QSize(56, 56)));
    }
}

void FillEffectsDialog::choosePresetTexture(int preset)
{
    // preset is the 1-based number taken from the item; its list row is one less.
    m_fill.setPresetTextured(preset);
    m_fill.visible = word::tri::True;
    m_textures->setCurrentRow(preset - 1);
    showFill();
}

// Asks for a picture file, and an empty path leaves the fill unchanged. The picture is loaded
// through the application; if that throws an Error, the message is shown and the fill keeps its
// previous value, because setUserTextured is never reached.
void FillEffectsDialog::chooseTextureFile()
{
    FileDialogRequest request;
    request.DialogTitle = QStringLiteral("Vybrat texturu");
    request.Filter = QStringLiteral(
        "Obrázky (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif|Všechny soubory (*.*)|*.*");
    request.CancelError = false;
    const QString path = ShowFileDialog(request, this);
    if (path.isEmpty())
        return;
    try {
        m_fill.setUserTextured(m_app.loadTexture(path));
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Exclamation);
        return;
    }
    m_fill.visible = word::tri::True;
    // A user texture has no row in the preset list, so any selection is cleared.
    m_textures->clearSelection();
    showFill();
}

// Builds a pattern fill using the colour buttons, not the fill's current colours, and selects the
// pattern's row, which is its number minus one.
void FillEffectsDialog::choosePattern(int pattern)
{
    m_fill.foreColor = m_fore->rgb();
    m_fill.backColor = m_back->rgb();
    m_fill.setPatterned(pattern);
    m_fill.visible = word::tri::True;
    m_patterns->setCurrentRow(pattern - 1);
    showFill();
}

// Shows a user texture's file name, or empty text for any other fill or for a user texture without
// an image, then redraws the preview.
void FillEffectsDialog::showFill()
{
    m_textureName->setText(m_fill.isUserTexture() && m_fill.image ? QFileInfo(m_fill.image->fileName).fileName()
                                                                  : QString());
    m_preview->show(m_fill);
}

}  // namespace desktop
