/*
 * Draws a fill's preview by adding a scratch document to the host and placing a rectangle of the
 * sample size with its outline hidden. The fill is applied through CFill, the rectangle is
 * selected, and the selection is copied as a picture. The scratch document is closed on both the
 * normal and the error path.
 */
#include "palette/exchange/FillSample.h"

#include "common/services/Picture.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "fill/SampleRectangle.h"

QByteArray FillSamplePng(word::Application& app, const FillParameters& fill)
{
    // An invisible fill has no preview (as a row of the replacement dialog shows it).
    if (fill.Visible == word::tri::False)
        return {};
    std::shared_ptr<word::Document> scratch = app.Documents()->Add(false);
    try {
        std::shared_ptr<word::Shape> sample =
            scratch->Shapes()->AddShape(word::shape::Rectangle, 0, 0, kSampleWidth, kSampleHeight);
        sample->Line()->setVisible(word::tri::False);
        CFill record;
        record.NewSet() = fill;
        record.SetFormat(*sample->Fill());
        scratch->Activate();
        sample->Select();
        QByteArray png = PictureToBytes(app.Selection()->CopyAsPicture());
        scratch->Close(false);
        return png;
    } catch (...) {
        scratch->Close(false);
        throw;
    }
}
