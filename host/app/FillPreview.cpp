/*
 * Draws a fill and its line onto a fixed 160×80 image over a chequered ground and shows the result
 * in a framed label; AddPreviewColumn adds one, with a caption, to a dialog's body layout.
 */
#include "host/app/FillPreview.h"

#include "host/render/FillRenderer.h"

#include <QBoxLayout>
#include <QPainter>

namespace desktop {

namespace {
const QSize kSample(160, 80);
}

FillPreview::FillPreview(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("picPreview"));
    // The extra 4 pixels leave room for the frame around the sample.
    setFixedSize(kSample + QSize(4, 4));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
}

FillPreview* AddPreviewColumn(QWidget* dialog, QBoxLayout* body)
{
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Ukázka:"), dialog));
    auto* preview = new FillPreview(dialog);
    side->addWidget(preview);
    side->addStretch();
    body->addLayout(side);
    return preview;
}

void FillPreview::show(const host::FillData& fill, const host::LineData& line)
{
    // A chequered ground shows transparency.
    QImage image(kSample, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // The 8-pixel squares alternate by row: even rows start at x=0, odd rows at x=8, stepping
        // by 16.
        for (int y = 0; y < kSample.height(); y += 8)
            for (int x = (y / 8) % 2 * 8; x < kSample.width(); x += 16)
                p.fillRect(x, y, 8, 8, QColor(0xDD, 0xDD, 0xDD));
        host::LineData l = line;
        // The line weight is capped at 6, so a weight of 10 is drawn as 6.
        l.weight = std::min(l.weight, 6.0f);
        p.drawImage(0, 0, host::render::renderFillAndLine(fill, l, kSample));
    }
    setPixmap(QPixmap::fromImage(image));
}

}  // namespace desktop
