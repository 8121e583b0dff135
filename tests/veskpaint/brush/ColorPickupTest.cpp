#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/MixingState.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using brelo::Vector;

constexpr int kSize = 64;

struct Pickup {
    std::array<uint32_t, 6> first{};
    std::array<uint32_t, 6> second{};
};

class ColorPickupTest : public ::testing::Test {
protected:
    ColorPickupTest() : tool(BrushTool::kKindBrush), buffer(kSize * kSize, 0xFF000000u) {}

    void paint(uint32_t colour) { std::fill(buffer.begin(), buffer.end(), colour); }

    Pickup stamp(float left, float top, float side, uint32_t input, int32_t mix, int32_t dragging, int32_t wetness) {
        const Vector corners[4] = {{left, top}, {left + side, top}, {left, top + side}, {left + side, top + side}};
        Pickup out;
        tool.sampleMixingColorOfStamp(brelo::Rectangle(0.0f, 0.0f, kSize, kSize), record, buffer.data(), 0, 0, kSize,
                                      kSize, mix, dragging, wetness, corners, input, out.first.data(),
                                      out.second.data());
        return out;
    }

    BrushTool tool;
    std::vector<uint32_t> buffer;
    MixingState record;
};

TEST_F(ColorPickupTest, FactorsFromTheBrush) {
    EXPECT_EQ(BrushTool::getMixingFactor(1.0f), 65025);
    EXPECT_EQ(BrushTool::getMixingFactor(0.0f), 0);
    EXPECT_EQ(BrushTool::getMixingFactor(0.008f), 13005);
    EXPECT_EQ(BrushTool::getWetnessFactor(0.5f), 8128);
    EXPECT_EQ(BrushTool::getWetnessFactor(1.0f), 65025);
}

TEST_F(ColorPickupTest, WetAlpha) {
    struct Case {
        int64_t wet;
        int64_t picked;
        int64_t carried;
        int64_t dragging;
        int64_t expected;
    };
    const Case cases[] = {
        {0, 100, 255, 65025, 65025},
        {13416, 255, 0, 51609, 65025 - 13416 + 13416 - 255 * 202},
        {65025, 0, 255, 0, 0},
        {65025, 128, 255, 0, 65025 - 65025 + 65025 * 128 / 255},
        // More wetness and dragging than there is paint: nothing, not a wrapped opaque alpha.
        {65025, 0, 0, 65025, 0},
        {60000, 10, 100, 65025, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrushTool::calculateWetAlpha(c.wet, c.picked, c.carried, c.dragging), c.expected)
            << c.wet << " " << c.picked << " " << c.carried << " " << c.dragging;
    }
}

TEST_F(ColorPickupTest, FirstStampTable) {
    struct Case {
        const char* name;
        bool premultiplied;
        uint32_t paintColour;
        uint32_t input;
        int32_t mix;
        int32_t wetness;
        uint32_t first;
        uint32_t second;
    };
    const Case cases[] = {
        {"no mixing gives the brush colour", true, 0xFF4080C0u, 0xFF102030u, 0, 0, 0xFFFF1020u, 0xFFFF0030u},
        {"no mixing, straight", false, 0xFF4080C0u, 0xFF102030u, 0, 0, 0xFFFF1020u, 0xFFFF0030u},
        {"full mixing picks the paint", true, 0xFF4080C0u, 0xFF102030u, 65025, 0, 0xFFFF4080u, 0xFFFF00C0u},
        {"full mixing, straight", false, 0xFF4080C0u, 0xFF102030u, 65025, 0, 0xFFFF4080u, 0xFFFF00C0u},
        {"input alpha byte is kept on top", true, 0xFF4080C0u, 0x7F102030u, 0, 0, 0x7FFF1020u, 0x7FFF0030u},
        {"full wetness over clear paint leaves nothing", true, 0x00000000u, 0xFF102030u, 0, 65025, 0xFF000000u,
         0xFF000000u},
        {"half wetness over clear paint", true, 0x00000000u, 0xFF102030u, 0, 32513, 0xFF7F1020u, 0xFF7F0030u},
    };
    for (const Case& c : cases) {
        record = MixingState();
        tool.getDrawingBrushParameter().Flag2 = c.premultiplied ? Sub::kWatercolorCorrect : 0;
        paint(c.paintColour);
        const Pickup out = stamp(20.0f, 20.0f, 10.0f, c.input, c.mix, 0, c.wetness);
        for (int v = 0; v < 6; ++v) {
            EXPECT_EQ(out.first[static_cast<size_t>(v)], c.first) << c.name << std::hex << " " << out.first[0];
            EXPECT_EQ(out.second[static_cast<size_t>(v)], c.second) << c.name << std::hex << " " << out.second[0];
        }
        EXPECT_TRUE(record.hasCarriedColor) << c.name;
        EXPECT_TRUE(record.hasPreviousCenter) << c.name;
        EXPECT_NEAR(record.previousCenter.x, 25.0f, 1e-4f) << c.name;
    }
}

TEST_F(ColorPickupTest, LaterStampsReuseWhatTheyCannotPickUp) {
    tool.getDrawingBrushParameter().Flag2 = Sub::kWatercolorCorrect;
    paint(0xFF4080C0u);
    stamp(20.0f, 20.0f, 10.0f, 0xFF102030u, 32768, 0, 0);
    const auto picked = record.pickedColor;
    ASSERT_EQ(picked[0], 0xC0u * 255u);
    // The next stamp lies wholly inside the first one's circle: nothing new is sampled.
    paint(0xFF0000FFu);
    stamp(23.0f, 23.0f, 4.0f, 0xFF102030u, 32768, 0, 0);
    EXPECT_EQ(record.pickedColor, picked);
    // A stamp outside the area samples nothing and keeps the stored colour too.
    stamp(100.0f, 100.0f, 4.0f, 0xFF102030u, 32768, 0, 0);
    EXPECT_EQ(record.pickedColor, picked);
    // Moved off the first stamp, it picks up the new paint.
    stamp(40.0f, 20.0f, 10.0f, 0xFF102030u, 32768, 0, 0);
    EXPECT_EQ(record.pickedColor[0], 0xFFu * 255u);
    EXPECT_EQ(record.pickedColor[1], 0u);
}

TEST_F(ColorPickupTest, ContourStartsAtTheLeadingPoint) {
    MixingState state;
    state.hasPreviousCenter = true;
    state.previousCenter = Vector(10.0f, 25.0f);
    const Vector corners[4] = {{20.0f, 20.0f}, {30.0f, 20.0f}, {20.0f, 30.0f}, {30.0f, 30.0f}};
    Vector centre;
    std::vector<Vector> contour;
    std::array<double, 9> inverse{};
    ASSERT_TRUE(BrushTool::buildTextureContour(state, corners, &centre, &contour, &inverse));
    ASSERT_EQ(contour.size(), 510u);
    EXPECT_NEAR(contour[0].x, 30.0f, 1e-4f);
    EXPECT_NEAR(contour[0].y, 25.0f, 1e-4f);
    EXPECT_NEAR(contour[255].x, 20.0f, 1e-3f);  // half way round
    EXPECT_NEAR(centre.x, 25.0f, 1e-4f);

    const Vector line[4] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}};
    EXPECT_FALSE(BrushTool::buildTextureContour(MixingState(), line, &centre, &contour, &inverse));
    EXPECT_TRUE(contour.empty());
    EXPECT_NEAR(centre.x, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace veskpaint
