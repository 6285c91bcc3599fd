#pragma once
// The live sample of a fill (and line) in the choosers.
#include "host/model/FillData.h"

#include <QLabel>

namespace desktop {

class FillPreview : public QLabel {
public:
    explicit FillPreview(QWidget* parent = nullptr);
    void show(const host::FillData& fill, const host::LineData& line = host::LineData{});
};

}  // namespace desktop
