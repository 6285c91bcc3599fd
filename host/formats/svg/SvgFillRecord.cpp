/*
 * Writes a fill as a ';'-separated list of key=value pairs, and reads such a list back into a
 * FillData. The encoder writes the keys every fill has, then only those its type and its gradient
 * or texture kind use. The decoder accepts the keys in any order, builds the fill through its
 * setters, and checks the colours and the transparency. A record is therefore either taken whole
 * or refused, and the caller's fill is left unchanged when it is refused.
 */
#include "host/formats/svg/SvgFillRecord.h"

#include <QStringList>
#include <QUrl>

namespace host::svg {

QString encodeFillRecord(const FillData& f)
{
    // Floats are written with 9 significant digits so that each reads back as the same float.
    QString s = QStringLiteral("v=%1;fc=%2;bc=%3;t=%4;type=%5")
                    .arg(f.visible)
                    .arg(f.foreColor)
                    .arg(f.backColor)
                    .arg(double(f.transparency), 0, 'g', 9)
                    .arg(f.type);
    if (f.type == word::fill::Gradient) {
        s += QStringLiteral(";gct=%1;gs=%2;gv=%3").arg(f.gradientColorType).arg(f.gradientStyle).arg(f.gradientVariant);
        if (f.gradientColorType == word::fill::OneColor)
            s += QStringLiteral(";gd=%1").arg(double(f.gradientDegree), 0, 'g', 9);
        if (f.gradientColorType == word::fill::PresetColors)
            s += QStringLiteral(";pg=%1").arg(f.presetGradient);
    } else if (f.type == word::fill::Patterned) {
        s += QStringLiteral(";pat=%1").arg(f.pattern);
    } else if (f.type == word::fill::Textured) {
        s += QStringLiteral(";tt=%1").arg(f.textureType);
        if (f.textureType == word::fill::PresetTexture)
            s += QStringLiteral(";pt=%1").arg(f.presetTexture);
    }
    // Only whether the texture's file name is known is written, plus that name percent-encoded so
    // that ';' or '=' inside it cannot split the record. The image itself is not written.
    if (f.image) {
        s += QStringLiteral(";known=%1").arg(f.image->nameKnown ? 1 : 0);
        if (f.image->nameKnown)
            s += QStringLiteral(";name=") + QString::fromLatin1(QUrl::toPercentEncoding(f.image->fileName));
    }
    return s;
}

bool decodeFillRecord(const QString& text, FillData& f, QString& textureName, bool& known)
{
    FillData r;
    // Read as whole numbers and checked before they are kept: the fill stores its codes in
    // single bytes, and a damaged record must not wrap round into a valid code.
    int visible = word::tri::True, type = 0;
    int gct = 0, gs = 0, gv = 0, pg = 0, pat = 0, tt = 0, pt = 0;
    float gd = 0;
    bool haveType = false;
    known = false;
    textureName.clear();
    // Unknown keys are ignored. A part with no '=' or with an empty key, or a value that does not
    // parse as its number, refuses the whole record.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return false;
        const QString key = part.left(eq);
        const QString value = part.mid(eq + 1);
        bool ok = true;
        if (key == QLatin1String("v"))
            visible = value.toInt(&ok);
        else if (key == QLatin1String("fc"))
            r.foreColor = value.toInt(&ok);
        else if (key == QLatin1String("bc"))
            r.backColor = value.toInt(&ok);
        else if (key == QLatin1String("t"))
            r.transparency = value.toFloat(&ok);
        else if (key == QLatin1String("type")) {
            type = value.toInt(&ok);
            haveType = true;
        } else if (key == QLatin1String("gct"))
            gct = value.toInt(&ok);
        else if (key == QLatin1String("gs"))
            gs = value.toInt(&ok);
        else if (key == QLatin1String("gv"))
            gv = value.toInt(&ok);
        else if (key == QLatin1String("gd"))
            gd = value.toFloat(&ok);
        else if (key == QLatin1String("pg"))
            pg = value.toInt(&ok);
        else if (key == QLatin1String("pat"))
            pat = value.toInt(&ok);
        else if (key == QLatin1String("tt"))
            tt = value.toInt(&ok);
        else if (key == QLatin1String("pt"))
            pt = value.toInt(&ok);
        else if (key == QLatin1String("known"))
            known = value == QLatin1String("1");
        else if (key == QLatin1String("name"))
            textureName = QUrl::fromPercentEncoding(value.toLatin1());
        if (!ok)
            return false;
    }
    // The type key is required, and v must equal word::tri::True or word::tri::False. Other keys
    // that are missing keep r's defaults or zero.
    if (!haveType || (visible != word::tri::True && visible != word::tri::False))
        return false;
    r.visible = int8_t(visible);
    // The setters and checks throw Error for values out of range, and any such throw refuses the
    // record. A gradient or texture kind other than those listed also refuses it.
    try {
        switch (type) {
        case word::fill::Solid: r.setSolid(); break;
        case word::fill::Patterned: r.setPatterned(pat); break;
        case word::fill::Gradient:
            if (gct == word::fill::OneColor)
                r.setOneColorGradient(gs, gv, gd);
            else if (gct == word::fill::TwoColors)
                r.setTwoColorGradient(gs, gv);
            else if (gct == word::fill::PresetColors)
                r.setPresetGradient(gs, gv, pg);
            else
                return false;
            break;
        case word::fill::Textured:
            // A preset texture takes pt. A user texture is set with no image, which the caller
            // supplies using textureName.
            if (tt == word::fill::PresetTexture)
                r.setPresetTextured(pt);
            else if (tt == word::fill::UserDefinedTexture)
                r.setUserTextured(nullptr);
            else
                return false;
            break;
        case word::fill::Background: r.setBackground(); break;
        case word::fill::Picture: r.setPicture(nullptr); break;
        default: return false;
        }
        checkColor(r.foreColor);
        checkColor(r.backColor);
        checkTransparency(r.transparency);
    } catch (const Error&) {
        return false;
    }
    // f is written only after every check has passed.
    f = r;
    return true;
}

}  // namespace host::svg
