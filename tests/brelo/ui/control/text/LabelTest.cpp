#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "brelo/component/ComponentView.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LabelTextureGenerator.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"

namespace brelo::test {
namespace {

class LabelDirectionView : public ComponentView {
public:
    Component* getComponent() override { return nullptr; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return nullptr; }
    int32_t getLayoutDirection() const override { return 1; }
    CacheSuppressor* getEngine() const override { return nullptr; }
};

class LabelTest : public TextServicesTest {
protected:
    void SetUp() override {
        TextServicesTest::SetUp();
        DrawingShaderRegistration::registerShaderClasses();
        bindTestGlState(true);
    }

    static std::vector<uint8_t> pixelAt(int x, int y) {
        return readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
    }
};

TEST_F(LabelTest, DefaultsAndIgnoredValues) {
    Label label;
    EXPECT_EQ(label.getFontSize(), 16.0f);
    EXPECT_EQ(label.getFontName(), String("DEFAULT"));
    EXPECT_EQ(label.getLabelType(), TextControlBase::kLabelTypeSmall);
    EXPECT_TRUE(label.isIgnoringHits());
    label.setFontSize(0.0f);
    label.setFontSize(-3.0f);
    EXPECT_EQ(label.getFontSize(), 16.0f);
    // An empty label measures nothing and its image is one transparent pixel.
    EXPECT_EQ(label.getTextSize(), Vector(0, 0));
    auto image = label.createTextureImage(nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize(), Vector(1, 1));
    EXPECT_EQ(image->getPixelsWithFormat(PixelDataFormat::RGBA8bit)[3], 0);
    label.setSize(-1.0f, 0.0f, false);
    EXPECT_EQ(label.getWidth(), 0.0f);
}

TEST_F(LabelTest, OnlyChangesToTheRenderedTextMakeTheTextureStale) {
    Label label(String("Plain"), 20.0f);
    EXPECT_GT(label.getTextWidth(), 0.0f);
    ASSERT_FALSE(label.isTextureDirty());
    label.setTextColor(Color(255, 0, 0, 255));
    label.setIsEnabled(false);
    EXPECT_FALSE(label.isTextureDirty());  // tinted at draw time
    label.setIsEnabled(true);
    label.setFontSize(20.0f);
    EXPECT_FALSE(label.isTextureDirty());
    label.setFontSize(22.0f);
    EXPECT_TRUE(label.isTextureDirty());
    label.getTextWidth();
    // An emoji puts the colour into the texture: colour and enabled changes now regenerate.
    label.setText(String::fromUtf8Text("Hi \xF0\x9F\x98\x80"));
    label.getTextWidth();
    label.setTextColor(Color(0, 0, 255, 255));
    EXPECT_TRUE(label.isTextureDirty());
    label.getTextWidth();
    label.setIsEnabled(false);
    EXPECT_TRUE(label.isTextureDirty());
}

TEST_F(LabelTest, MirroringSwapsSidesInRightToLeftViews) {
    LabelDirectionView view;
    for (const auto& [alignment, effective] : std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 0}}) {
        Label label(String("Text"), 16.0f);
        label.setHorizontalAlignment(alignment);
        label.setView(&view);
        EXPECT_EQ(label.getEffectiveAlignment(), effective) << alignment;
        label.setIsAutoMirroring(false);
        EXPECT_EQ(label.getEffectiveAlignment(), alignment) << alignment;
        label.setView(nullptr);
    }
}

TEST_F(LabelTest, FittingOperations) {
    Label label(String("Fitting text"), 20.0f);
    label.setLabelType(TextControlBase::kLabelTypeNormal);
    label.sizeToFit(500.0f);
    EXPECT_EQ(label.getWidth(), label.getTextWidth());
    EXPECT_EQ(label.getHeight(), label.getTextHeight());

    Label shrinking(String("Shrinks"), 30.0f);
    shrinking.setLabelType(TextControlBase::kLabelTypeNormal);
    float lineAt = 0;
    TextControlBase::getFontMetrics(String("DEFAULT"), 27.0f, nullptr, nullptr, nullptr, &lineAt, nullptr, nullptr);
    EXPECT_TRUE(shrinking.shrinkFontToFit(30.0f, 300.0f, std::ceil(lineAt), 10.0f));
    EXPECT_EQ(shrinking.getFontSize(), 27.0f);
    EXPECT_EQ(shrinking.getVerticalAlignment(), TextControlBase::kVerticalAlignmentMiddle);
    // Eight steps at most: 30 down to 23 never fits a box of 2.
    EXPECT_FALSE(shrinking.shrinkFontToFit(30.0f, 300.0f, 2.0f, 1.0f));
    EXPECT_EQ(shrinking.getFontSize(), 23.0f);
    EXPECT_EQ(shrinking.getVerticalAlignment(), TextControlBase::kVerticalAlignmentTop);

    const float size = label.getFontSizeForLines(2, 60.0f, 4.0f);
    float lineHeight = 0;
    TextControlBase::getFontMetrics(String("DEFAULT"), size, nullptr, nullptr, nullptr, &lineHeight, nullptr, nullptr);
    EXPECT_GT(60.0f - 2 * label.getLineSpacing(), 2 * lineHeight);
}

TEST_F(LabelTest, DrawsTheTextTintedAtItsAlignment) {
    // A full block glyph gives a solid area to probe.
    Label label(String::fromUtf8Text("\xE2\x96\x88"), 40.0f);
    label.setLabelType(TextControlBase::kLabelTypeNormal);
    label.setSize(64.0f, 64.0f, false);
    label.setHorizontalAlignment(TextControlBase::kHorizontalAlignmentRight);
    label.setTextColor(Color(255, 0, 0, 255));
    label.drawWithCache();
    const Vector position = label.getTextPosition();
    EXPECT_EQ(position.x, 64.0f - label.getTextWidth());
    EXPECT_EQ(position.y, std::trunc((64.0f - label.getTextHeight()) * 0.5f));
    EXPECT_TRUE(pixelsNear(pixelAt(58, 32), solidPixels(1, 1, 255, 0, 0, 255), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(4, 32), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(58, 2), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));

    GlState::getInstance()->clear(GlState::kClearColor);
    label.setIsEnabled(false);
    label.setDisabledTextColor(Color(0, 255, 0, 255));
    label.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(58, 32), solidPixels(1, 1, 0, 255, 0, 255), 1, 2));
}

// RGBA pixels of a PNG file; empty when it cannot be read.
std::vector<uint8_t> readPng(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return {};
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

void writePng(const std::string& path, const uint8_t* pixels, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr);
}

TEST_F(LabelTest, TextureMatchesTheExpectedImage) {
    // Latin, Japanese and a colour emoji in the texture's own colours.
    Label label(String::fromUtf8Text("Ag \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80"),
                Color(20, 60, 200, 255), 24.0f);
    label.setLabelType(TextControlBase::kLabelTypeNormal);
    auto image = label.createTextureImage(nullptr);
    ASSERT_TRUE(image);
    const int width = static_cast<int>(image->getSize().x);
    const int height = static_cast<int>(image->getSize().y);
    const uint8_t* actual = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const char* sourceDir = std::getenv("BRELO_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    const std::string path = std::string(sourceDir) + "/tests/brelo/ui/control/text/expected/label-mixed-scripts.png";
    if (std::getenv("BRELO_UPDATE_EXPECTED") != nullptr) {
        writePng(path, actual, width, height);
    }
    int expectedWidth = 0;
    int expectedHeight = 0;
    const std::vector<uint8_t> expected = readPng(path, &expectedWidth, &expectedHeight);
    ASSERT_FALSE(expected.empty()) << path;
    ASSERT_EQ(expectedWidth, width);
    ASSERT_EQ(expectedHeight, height);
    // Within a tolerance: a few bytes may differ slightly with the rasteriser's version.
    size_t farOff = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        farOff += std::abs(static_cast<int>(expected[i]) - static_cast<int>(actual[i])) > 24 ? 1 : 0;
    }
    EXPECT_LT(farOff, expected.size() / 100);
}

}  // namespace
}  // namespace brelo::test
