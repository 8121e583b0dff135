#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "brelo/gl/Texture.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "veskpaint/layer/CanvasPaperTable.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::Vector;

constexpr int32_t kWidth = 12;
constexpr int32_t kHeight = 8;

TEST(CanvasPaperTableTest, TypesNameAPaperAndItsTurns) {
    struct Case {
        int32_t type;
        int32_t textureIndex;
        int32_t displayIndex;
    };
    for (const Case c : {Case{2203, 165, 4}, Case{2600, 84, 0}, Case{-150, 84, 0}, Case{0, 84, 0},
                         Case{2400, 167, 2}, Case{450, 88, 1}, Case{2500, 168, 8}}) {
        EXPECT_EQ(CanvasPaperTable::getEntry(c.type).textureIndex, c.textureIndex) << c.type;
        EXPECT_EQ(CanvasPaperTable::getTypeIndex(c.type), c.displayIndex) << c.type;
    }
    EXPECT_EQ(CanvasPaperTable::getTypeAt(0), 0);
    EXPECT_EQ(CanvasPaperTable::getTypeAt(25), 2100);
    EXPECT_EQ(CanvasPaperTable::getFileName(2300), brelo::String(U"paper_texture_23.png"));
    EXPECT_EQ(CanvasPaperTable::getEntry(2500).color, 0xBF000000U);
    EXPECT_FLOAT_EQ(CanvasPaperTable::getEntry(2200).repeat, 4.1f);
    for (int32_t type = 0; type < 2600; type += 100) {
        EXPECT_EQ(CanvasPaperTable::getEntry(type).blendType, 5);
        EXPECT_EQ(CanvasPaperTable::getEntry(type).blendType2, 32);
    }

    const Vector in[4] = {Vector(0, 1), Vector(1, 1), Vector(0, 0), Vector(1, 0)};
    Vector none[4];
    Vector four[4];
    Vector one[4];
    CanvasPaperTable::calculateTextureCoordinates(in, 1.0f, 1.0f, 1.0f, 0, none);
    CanvasPaperTable::calculateTextureCoordinates(in, 1.0f, 1.0f, 1.0f, 4, four);
    CanvasPaperTable::calculateTextureCoordinates(in, 1.0f, 1.0f, 1.0f, 1, one);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(none[i], in[i]);
        EXPECT_EQ(four[i], in[i]);
    }
    EXPECT_EQ(one[2], Vector(0, 1)) << "(0, 0) turns to (0, 1)";
    EXPECT_EQ(one[3], Vector(0, 0)) << "(1, 0) turns to (0, 0)";
    Vector repeated[4];
    CanvasPaperTable::calculateTextureCoordinates(in, 2.0f, 1.0f, 3.0f, 0, repeated);
    EXPECT_FLOAT_EQ(repeated[1].x, (0.5f / 2.0f) * 3.0f + 0.5f);
    EXPECT_FLOAT_EQ(repeated[2].y, -0.5f * 3.0f + 0.5f);
}

// A paper of one grey with a given alpha, made by the test.
class UniformPaper : public CanvasPaperTextureSource {
public:
    explicit UniformPaper(brelo::TextureManager* textures) {
        pixels.assign(4 * 4 * 4, 90);
        for (size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 150;
        }
        texture = textures->createPixelTexture(pixels.data(), Vector(4, 4));
    }
    brelo::Texture* getPaperTexture(int32_t paperType) override {
        requested = paperType;
        return texture.get();
    }
    std::vector<uint8_t> pixels;
    std::unique_ptr<brelo::Texture> texture;
    int32_t requested = -1;
};

class CanvasPaperTest : public LayerGlTest {
protected:
    void TearDown() override {
        paper.reset();
        LayerGlTest::TearDown();
    }

    void expectPaperOverCanvas() {
        paper = std::make_unique<UniformPaper>(textures);
        makeManager(kWidth, kHeight);
        manager->setPaperTextureSource(paper.get());
        manager->setCanvasBackgroundColor(Color(255, 255, 255, 255));
        Pixels gradient(static_cast<size_t>(kWidth) * kHeight * 4);
        for (int32_t i = 0; i < kWidth * kHeight; ++i) {
            gradient[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(i * 2);
            gradient[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(255 - i * 2);
            gradient[static_cast<size_t>(i) * 4 + 2] = 140;
            gradient[static_cast<size_t>(i) * 4 + 3] = 255;
        }
        addLayer(manager->getCanvasLayer(), gradient);
        manager->setCanvasPaperType(2301);
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        EXPECT_EQ(paper->requested, 2301);
        const Pixels canvas = readCanvas();
        const CanvasPaperEntry& entry = CanvasPaperTable::getEntry(2301);
        // Overlay with the paper's alpha in black, then luminosity towards black.
        const float a1 = 150.0f / 255.0f * ((entry.color >> 24) / 255.0f);
        const float a2 = 150.0f / 255.0f * ((entry.color2 >> 24) / 255.0f);
        for (int32_t i = 0; i < kWidth * kHeight; ++i) {
            for (int c = 0; c < 3; ++c) {
                const float d = gradient[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] / 255.0f;
                const float overlay = d < 0.5f ? 0.0f : 2.0f * d - 1.0f;
                const float first = d + (overlay - d) * a1;
                // The second tint is black: its luminosity, taken in the HSL model, is black too.
                const float second = first + (0.0f - first) * a2;
                const int expected = static_cast<int>(std::lround(second * 255.0f));
                ASSERT_NEAR(canvas[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)], expected, 2)
                    << "pixel " << i << " channel " << c;
            }
        }
        // Paper 0 is no paper.
        manager->setCanvasPaperType(0);
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        EXPECT_EQ(readCanvas(), gradient);
    }

    std::unique_ptr<UniformPaper> paper;
};

TEST_F(CanvasPaperTest, ThePaperTintsTheComposedCanvas) { expectPaperOverCanvas(); }

class CanvasPaperWithoutFetchTest : public CanvasPaperTest {
protected:
    void SetUp() override {
        brelo::GlState::setFramebufferFetchHidden(true);
        CanvasPaperTest::SetUp();
    }
    void TearDown() override {
        CanvasPaperTest::TearDown();
        brelo::GlState::setFramebufferFetchHidden(false);
    }
};

TEST_F(CanvasPaperWithoutFetchTest, ThePaperTintsTheComposedCanvas) { expectPaperOverCanvas(); }

}  // namespace
}  // namespace veskpaint::test
