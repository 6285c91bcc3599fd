/*
 * Turns a fill profile into a key: each step the profile reached is written as space-separated
 * text (floats by their bits, the texture name as hex of its UTF-8, a step the comparison skips as
 * "-"), and a refused profile adds where it stopped. The key is "f" plus the first twelve hex
 * digits of that text's SHA-1, so equal profiles always give equal keys.
 */
#include "replace/FillKey.h"

#include "common/word/Word.h"
#include "replace/FillGrouping.h"

#include <bit>
#include <QCryptographicHash>

namespace {
// The bits of a float with -0 and 0 alike (the comparison holds them equal).
uint32_t floatBits(float f)
{
    // -0.0f == 0.0f is true, so both give the bits of +0; a NaN is never equal to 0 and keeps its
    // own bits.
    return std::bit_cast<uint32_t>(f == 0.0f ? 0.0f : f);
}
}  // namespace

QString FillKey(const FillProfile& p)
{
    using Step = FillProfile::Step;
    QByteArray text;
    text.reserve(160);
    const auto add = [&text](qint64 v) { text.append(QByteArray::number(v)).append(' '); };
    for (int step = 0; step < p.reached && step < Step::StepCount; ++step) {
        if (step == Step::Visible) {
            add(p.values[step]);
            if (p.values[step] == word::tri::False)
                break;  // nothing more is compared
            continue;
        }
        switch (step) {
        case Step::GradientDegree:
            // The degree is written only for one-colour gradients; otherwise the placeholder makes
            // fills that differ only in an unused degree get the same text.
            if (p.values[Step::GradientColorType] == word::fill::OneColor)
                add(floatBits(p.degree));
            else
                text.append("- ");
            break;
        case Step::Transparency: add(floatBits(p.transparency)); break;
        case Step::TextureName:
            if (p.values[Step::TextureType] == word::fill::UserDefinedTexture
                && p.values[Step::Type] == word::fill::Textured)
                text.append(p.textureName.toUtf8().toHex()).append(' ');
            else
                text.append("- ");
            break;
        default: add(p.values[step]); break;
        }
    }
    // A fill whose reading stopped short says where.
    if (p.refused)
        text.append("refused ").append(QByteArray::number(p.reached));
    // One letter plus twelve lower-case hex digits: thirteen characters, the form IsFillKey
    // accepts.
    return QLatin1Char('f')
        + QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(12));
}

bool IsFillKey(const QString& text)
{
    if (text.size() != 13 || (text[0] != u'f' && text[0] != u'F'))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}
