#pragma once
// How alike two pictures of one drawing are: of the pixels that are not white in either
// picture ("ink"), the share whose colours agree within a tolerance in every channel.
#include <QImage>

namespace host::render {

struct InkAgreement {
    double share = 1.0;  // agreeing ink pixels over all ink pixels (1 when neither has ink)
    qint64 ink = 0;  // pixels not white in either picture
};

// The pictures are compared over their common size, composed on white.
InkAgreement inkAgreement(const QImage& a, const QImage& b, int tolerance = 12);

}  // namespace host::render
