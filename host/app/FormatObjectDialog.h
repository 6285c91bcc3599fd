#pragma once
// The drawing-object format dialog (dialog 960): fill colour, fill effects, no fill,
// transparency; line colour, no line, line weight; with a live sample.
#include "host/model/FillData.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QSlider;
class QSpinBox;

namespace host {
class HostApplication;
}

namespace desktop {

class ColorButton;
class FillPreview;

class FormatObjectDialog : public QDialog {
    Q_OBJECT
public:
    FormatObjectDialog(host::HostApplication& app, const host::FillData& fill, const host::LineData& line,
                       QWidget* parent = nullptr);
    host::FillData fill() const { return m_fill; }
    host::LineData line() const { return m_line; }

    // Opens the fill-effects chooser for the dialog's fill.
    void editFillEffects();

private:
    void takeControls();
    void showFormat();

    host::HostApplication& m_app;
    host::FillData m_fill;
    host::LineData m_line;
    bool m_loading = false;
    ColorButton* m_fillColor;
    QCheckBox* m_noFill;
    QSlider* m_transparency;
    QSpinBox* m_transparencyValue;
    ColorButton* m_lineColor;
    QCheckBox* m_noLine;
    QDoubleSpinBox* m_weight;
    FillPreview* m_preview;
};

}  // namespace desktop
