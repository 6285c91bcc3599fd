#pragma once
// The fill-effects chooser (command 1006): gradient (one colour with a degree from dark to
// light, two colours, or one of the 24 presets; a style and its variants), texture (the 24
// presets or a picture file of the user's) and pattern (48 patterns in a fore and a back
// colour), each with a live sample.
#include "host/model/FillData.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace host {
class HostApplication;
}

namespace desktop {

class ColorButton;
class FillPreview;

class FillEffectsDialog : public QDialog {
    Q_OBJECT
public:
    FillEffectsDialog(host::HostApplication& app, const host::FillData& fill, QWidget* parent = nullptr);
    host::FillData fill() const { return m_fill; }

    // What the pages do when the user works them (tests call them too).
    void chooseGradient();  // from the gradient page's controls
    void choosePresetTexture(int preset);
    void chooseTextureFile();  // asks for a picture file
    void choosePattern(int pattern);  // from the pattern page's colours

private:
    QWidget* makeGradientPage();
    QWidget* makeTexturePage();
    QWidget* makePatternPage();
    void showFill();
    void updateVariantFaces();
    void enableGradientControls();

    host::HostApplication& m_app;
    host::FillData m_fill;
    bool m_loading = false;
    QTabWidget* m_tabs = nullptr;
    FillPreview* m_preview = nullptr;
    // Gradient page.
    QRadioButton* m_oneColor = nullptr;
    QRadioButton* m_twoColors = nullptr;
    QRadioButton* m_preset = nullptr;
    ColorButton* m_color1 = nullptr;
    ColorButton* m_color2 = nullptr;
    QSlider* m_degree = nullptr;
    QComboBox* m_presets = nullptr;
    QButtonGroup* m_styles = nullptr;
    QButtonGroup* m_variants = nullptr;
    std::vector<QToolButton*> m_variantButtons;
    // Texture page.
    QListWidget* m_textures = nullptr;
    QLabel* m_textureName = nullptr;
    // Pattern page.
    QListWidget* m_patterns = nullptr;
    ColorButton* m_fore = nullptr;
    ColorButton* m_back = nullptr;
};

}  // namespace desktop
