#pragma once
// The fill-colour chooser (command 1051): a grid of colours, more colours, no fill.
#include "host/model/FillData.h"

#include <QDialog>

namespace desktop {

class FillPreview;

class FillColorDialog : public QDialog {
    Q_OBJECT
public:
    FillColorDialog(const host::FillData& fill, QWidget* parent = nullptr);
    // The fill the user chose: a solid fill of the colour, or no fill.
    host::FillData fill() const { return m_fill; }
    // The colours of the grid, in order (red in the low byte).
    static const std::vector<int32_t>& gridColors();

    void chooseColor(int32_t rgb);
    void chooseNoFill();

private:
    host::FillData m_fill;
    FillPreview* m_preview;
};

}  // namespace desktop
