#pragma once
// The live sample of a fill (and line) in the choosers.
#include "host/model/FillData.h"

#include <QLabel>

class QBoxLayout;

namespace desktop {

class FillPreview : public QLabel {
public:
    explicit FillPreview(QWidget* parent = nullptr);
    void show(const host::FillData& fill, const host::LineData& line = host::LineData{});
};

// The "Ukázka:" column a chooser ends its body with: the caption, the preview, room below.
FillPreview* AddPreviewColumn(QWidget* dialog, QBoxLayout* body);

}  // namespace desktop
