// The command line reads each object's fill profile from the model; it must be the profile
// the add-in reads through the object model, for every kind of fill.
#include "cli/LeafFillProfile.h"

#include "common/word/Word.h"
#include "host/objectmodel/DocumentBuilder.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>
#include <QImage>
#include <QTemporaryDir>

namespace {

namespace wf = word::fill;

// Floats are compared by their bit patterns, so a NaN equals a NaN and 0 differs from -0; a plain
// == would fail every NaN profile and let a sign change pass.
void expectSame(const FillProfile& model, const FillProfile& read, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(model.reached, read.reached);
    EXPECT_EQ(model.refused, read.refused);
    // Each of the StepCount steps is compared separately, so a failure names the step.
    for (int step = 0; step < FillProfile::StepCount; ++step)
        EXPECT_EQ(model.values[step], read.values[step]) << "step " << step;
    EXPECT_EQ(std::bit_cast<uint32_t>(model.degree), std::bit_cast<uint32_t>(read.degree));
    EXPECT_EQ(std::bit_cast<uint32_t>(model.transparency), std::bit_cast<uint32_t>(read.transparency));
    EXPECT_EQ(model.textureName, read.textureName);
}

// One rectangle per kind of fill, each with its own name. The profile the command line builds from
// the model's fill data must match ReadFillProfile over the same shape's object-model Fill().
TEST(LeafFillProfile, IsTheProfileReadThroughTheObjectModel)
{
    QTemporaryDir dir;
    const QString texture = dir.filePath(QStringLiteral("t.png"));
    // The texture only needs to exist as a file for userTexture to name it; its pixels do not
    // matter.
    QImage(4, 4, QImage::Format_RGB32).save(texture);
    const QImage picture(4, 4, QImage::Format_RGB32);

    auto app = host::HostApplication::create();
    host::DocumentBuilder build(app);
    build.rect(QStringLiteral("solid")).solid(0x123456);
    build.rect(QStringLiteral("clear")).solid(0x123456).transparency(0.25f);
    // The NaN is written straight into the node's fill data, past the builder.
    build.rect(QStringLiteral("nan")).solid(0x123456).node().fill.transparency =
        std::numeric_limits<float>::quiet_NaN();
    build.rect(QStringLiteral("none")).solid(0x123456).noFill();
    build.rect(QStringLiteral("pattern")).patterned(7, 0xFF, 0xFF00);
    build.rect(QStringLiteral("one")).oneColorGradient(wf::Horizontal, 2, 0.75f, 0xFF);
    build.rect(QStringLiteral("two")).twoColorGradient(wf::Vertical, 3, 0xFF, 0xFF00);
    build.rect(QStringLiteral("preset")).presetGradient(wf::Horizontal, 1, 5);
    build.rect(QStringLiteral("presetTexture")).presetTexture(4);
    build.rect(QStringLiteral("userTexture")).userTexture(texture);
    // The host refuses the file name of a texture kept in the drawing itself.
    build.rect(QStringLiteral("embedded")).embeddedTexture(picture);
    build.rect(QStringLiteral("background")).background();
    build.rect(QStringLiteral("picture")).pictureFill(picture, QStringLiteral("p.png"));

    // build.shape() finds the object-model shape by name, so the names above must be unique.
    for (const auto& node : app->activeDocument()->shapes())
        expectSame(cli::LeafFillProfile(node->fill), ReadFillProfile(*build.shape(node->name)->Fill()), node->name);
}

}  // namespace
