#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::Vector;

constexpr int32_t kScreen = 32;
const Color kScreenColor(0, 0, 255, 255);

class CanvasDisplayTest : public LayerGlTest {
protected:
    void TearDown() override {
        screen.reset();
        LayerGlTest::TearDown();
    }

    // A canvas whose every pixel has its own colour.
    void makeCanvas(int32_t width, int32_t height, const Color& background) {
        makeManager(width, height);
        manager->setCanvasBackgroundColor(background);
        Pixels pixels(static_cast<size_t>(width) * height * 4);
        for (int32_t i = 0; i < width * height; ++i) {
            pixels[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(10 + i * 7);
            pixels[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(i % width * 30);
            pixels[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(i / width * 30);
            pixels[static_cast<size_t>(i) * 4 + 3] = 255;
        }
        addLayer(manager->getCanvasLayer(), pixels);
        manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        canvas = readCanvas();
    }

    // The screen, top row first, after drawing the canvas onto it.
    Pixels drawOnScreen(float x, float y, float w, float h, float angle, bool showCanvas) {
        screen = textures->createUnswappableFramebuffer(Vector(kScreen, kScreen), kScreenColor, 0);
        screen->clearWithColor(kScreenColor);
        {
            brelo::FramebufferScope bound(screen.get());
            manager->drawCanvas(x, y, w, h, angle, false, false, false, showCanvas, false, 1.0f);
        }
        Pixels out(static_cast<size_t>(kScreen) * kScreen * 4);
        screen->readPixels(out.data(), static_cast<int64_t>(out.size()), false, nullptr, true);
        Pixels flipped(out.size());
        for (int32_t row = 0; row < kScreen; ++row) {
            std::copy_n(&out[static_cast<size_t>(kScreen - 1 - row) * kScreen * 4], kScreen * 4,
                        &flipped[static_cast<size_t>(row) * kScreen * 4]);
        }
        return flipped;
    }

    // Every screen pixel against the canvas pixel that the placement puts there.
    std::string compare(const Pixels& shown, float x, float y, float w, float h, float angle) {
        const double radians = angle * 3.14159265358979323846 / 180.0;
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        for (int32_t sy = 0; sy < kScreen; ++sy) {
            for (int32_t sx = 0; sx < kScreen; ++sx) {
                const double dx = sx + 0.5 - x;
                const double dy = sy + 0.5 - y;
                const double lx = dx * c + dy * s;
                const double ly = -dx * s + dy * c;
                const uint8_t* got = &shown[static_cast<size_t>(sy * kScreen + sx) * 4];
                const uint8_t* want = reinterpret_cast<const uint8_t*>(&kScreenColor);
                if (lx >= 0.0 && ly >= 0.0 && lx < w && ly < h) {
                    const auto col = static_cast<int32_t>(lx * canvasWidth / w);
                    const auto row = static_cast<int32_t>(ly * canvasHeight / h);
                    want = &canvas[static_cast<size_t>(row * canvasWidth + col) * 4];
                }
                for (int k = 0; k < 4; ++k) {
                    if (got[k] != want[k]) {
                        return "screen (" + std::to_string(sx) + ", " + std::to_string(sy) + ") channel " +
                               std::to_string(k) + ": " + std::to_string(got[k]) + " against " +
                               std::to_string(want[k]);
                    }
                }
            }
        }
        return "";
    }

    std::unique_ptr<brelo::Framebuffer> screen;
    Pixels canvas;
};

TEST_F(CanvasDisplayTest, TheCanvasLandsAtItsPlaceOnTheScreen) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        float x, y, w, h, angle;
    };
    for (const Case c : {Case{"in place", 8, 6, 4, 6, 8, 6, 0},
                         Case{"zoomed in", 6, 4, 3, 5, 18, 12, 0},
                         Case{"a landscape canvas stored turned", 4, 8, 28, 2, 4, 8, 90},
                         Case{"turned back the other way", 4, 8, 2, 30, 4, 8, 270},
                         Case{"upside down", 6, 5, 20, 20, 12, 10, 180}}) {
        SCOPED_TRACE(c.name);
        makeCanvas(c.width, c.height, Color(255, 255, 255, 255));
        const Pixels shown = drawOnScreen(c.x, c.y, c.w, c.h, c.angle, true);
        EXPECT_EQ(compare(shown, c.x, c.y, c.w, c.h, c.angle), "");
    }
}

TEST_F(CanvasDisplayTest, WithoutTheCanvasTheBackgroundColourIsShown) {
    makeCanvas(6, 6, Color(200, 100, 50, 255));
    const Pixels shown = drawOnScreen(10, 10, 6, 6, 0, false);
    const uint8_t* inside = &shown[static_cast<size_t>(12 * kScreen + 12) * 4];
    EXPECT_EQ(inside[0], 200);
    EXPECT_EQ(inside[1], 100);
    EXPECT_EQ(inside[2], 50);
    const uint8_t* outside = &shown[static_cast<size_t>(2 * kScreen + 2) * 4];
    EXPECT_EQ(outside[2], 255);
}

TEST_F(CanvasDisplayTest, TheTileFollowsTheBackgroundColour) {
    struct Case {
        Color background;
        int32_t tile;
    };
    for (const Case c : {Case{Color(0, 0, 0, 0), 3}, Case{Color(30, 40, 50, 0), 3}, Case{Color(255, 255, 255, 0), 2},
                         Case{Color(0, 0, 0, 255), 2}, Case{Color(127, 127, 127, 0), 3},
                         Case{Color(129, 129, 129, 0), 2}}) {
        makeManager(4, 4);
        manager->setCanvasBackgroundColor(c.background);
        EXPECT_EQ(manager->getTileTextureIndex(), c.tile) << static_cast<int>(c.background.r);
    }
}

}  // namespace
}  // namespace veskpaint::test
