#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/TextControlBase.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

constexpr Color kClear(0, 0, 0, 0);

// The theme's frame images on one texture of 8 x 8 cells: red corners, green edges, a blue
// centre. The light frame's pieces are 8 wide, the alternative frame's 6 and the dark
// frame's 4, each cut from the middle of its cell.
class FramedWindowTest : public WindowTest {
protected:
    static constexpr int kCell = 8;

    void SetUp() override {
        WindowTest::SetUp();
        const int side = 3 * kCell;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int piece = (y / kCell) * 3 + x / kCell;
                const bool corner = piece == 0 || piece == 2 || piece == 6 || piece == 8;
                const bool centre = piece == 4;
                pixels.insert(pixels.end(), {static_cast<uint8_t>(corner ? 255 : 0),
                                             static_cast<uint8_t>(!corner && !centre ? 255 : 0),
                                             static_cast<uint8_t>(centre ? 255 : 0), 255});
            }
        }
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(
            pixels.data(), Vector(static_cast<float>(side), static_cast<float>(side)));
        registerFrame(Window::kFrameSpriteLight, 8.0f);
        registerFrame(Window::kFrameSpriteAlternative, 6.0f);
        registerFrame(Window::kFrameSpriteDark, 4.0f);
    }

    void TearDown() override {
        for (int32_t first : {Window::kFrameSpriteLight, Window::kFrameSpriteAlternative, Window::kFrameSpriteDark}) {
            for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
                SpriteManager::getInstance()->removeSprite(first + i);
            }
        }
        texture.reset();
        WindowTest::TearDown();
    }

    void registerFrame(int32_t first, float size) {
        const float inset = (kCell - size) / 2.0f;
        for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
            SpriteManager::getInstance()->registerSprite(first + i, texture.get(),
                                                         static_cast<float>((i % 3) * kCell) + inset,
                                                         static_cast<float>((i / 3) * kCell) + inset, size, size, 1,
                                                         0, 0, 1.0f);
        }
    }

    static int frameSprite(const Window& window) {
        return window.getBackground() != nullptr ? window.getBackground()->getSprite(0).getSpriteId() : -1;
    }

    static void expectBorder(Window& window, const Color& color, float width) {
        for (int side = 0; side < 4; ++side) {
            EXPECT_FLOAT_EQ(window.getBorderWidth(side), width) << side;
            const Color* colors = window.getBorderColors();
            if (colors != nullptr) {
                EXPECT_EQ(colors[side], color) << side;
            } else {
                EXPECT_EQ(color, kClear);
            }
        }
    }

    // The texture reads its pixels when it is first drawn.
    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> texture;
};

TEST_F(FramedWindowTest, ANewWindowHasTheThemeFrameAndNoTitle) {
    Window window(screen.get());
    EXPECT_EQ(window.getBackgroundMode(), Window::kBackgroundModeFrame);
    ASSERT_NE(window.getBackground(), nullptr);
    EXPECT_EQ(frameSprite(window), Window::kFrameSpriteLight);
    EXPECT_FLOAT_EQ(window.getBackground()->getCornerSize(Control::kSideTop), 8.0f);
    EXPECT_EQ(window.getBackground()->getPosition(), Vector(-3.0f, -3.0f));
    EXPECT_EQ(window.getBackground()->getView(), screen.get());
    EXPECT_TRUE(window.getIsBackgroundDrawn());
    EXPECT_EQ(window.getTitleLabel(), nullptr);
    EXPECT_EQ(window.getBackgroundColor(), kClear);
    expectBorder(window, kClear, 0.0f);

    // The frame reaches the outset beyond the window on every side.
    window.setSize(200.0f, 100.0f, true);
    window.layoutIfNeeded();
    EXPECT_EQ(window.getBackground()->getSize(), Vector(206.0f, 106.0f));
}

TEST_F(FramedWindowTest, BackgroundModesReplaceTheBackgroundAtOnce) {
    struct Step {
        int mode;
        int sprite;
        Color fill;
        Color border;
        float borderWidth;
    };
    // From a frame to the dim panel, to the other frame, to no background, and from the dim
    // panel to no background.
    const Step steps[] = {
        {0, -1, Color(0, 0, 0, 127), Color(0, 0, 0, 255), 1.0f},
        {2, Window::kFrameSpriteAlternative, kClear, kClear, 0.0f},
        {5, -1, kClear, kClear, 0.0f},
        {0, -1, Color(0, 0, 0, 127), Color(0, 0, 0, 255), 1.0f},
        {5, -1, kClear, kClear, 0.0f},
        {1, Window::kFrameSpriteLight, kClear, kClear, 0.0f},
    };
    Window window(screen.get());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        window.setBackgroundMode(step.mode);
        EXPECT_EQ(window.getBackgroundMode(), step.mode);
        EXPECT_EQ(frameSprite(window), step.sprite);
        EXPECT_EQ(window.getBackgroundColor(), step.fill);
        expectBorder(window, step.border, step.borderWidth);
    }

    // The default background brings back the drawn frame of mode 1.
    window.setBackgroundMode(0);
    window.setIsBackgroundDrawn(false);
    window.setDefaultBackground();
    EXPECT_EQ(window.getBackgroundMode(), 1);
    EXPECT_TRUE(window.getIsBackgroundDrawn());
    EXPECT_EQ(frameSprite(window), Window::kFrameSpriteLight);
    EXPECT_EQ(window.getBackgroundColor(), kClear);
    expectBorder(window, kClear, 0.0f);
}

TEST_F(FramedWindowTest, TheFrameInsetIsTheCornerLessTheFrameShadow) {
    Window window(nullptr);
    const struct {
        int mode;
        float inset;
    } cases[] = {{1, 6.0f}, {2, 4.0f}, {0, 0.0f}, {5, 0.0f}};
    for (const auto& c : cases) {
        window.setBackgroundMode(c.mode);
        EXPECT_FLOAT_EQ(window.getFrameInset(), c.inset) << c.mode;
    }
    ThemeValueTable::getInstance()->fill(1, nullptr);
    window.setBackgroundMode(1);
    EXPECT_FLOAT_EQ(window.getFrameInset(), 2.0f);
}

TEST_F(FramedWindowTest, AlphaScalesTheDimPanelAndReachesFrameAndTitle) {
    struct Case {
        int mode;
        bool cached;
        Color fill;
        Color border;
        float passed;
    };
    const Case cases[] = {
        {0, false, Color(0, 0, 0, 63), Color(0, 0, 0, 127), 0.5f},
        // A cached window's parts draw opaque into the cache; the panel still scales.
        {0, true, Color(0, 0, 0, 63), Color(0, 0, 0, 127), 1.0f},
        {1, false, kClear, kClear, 0.5f},
        {2, true, kClear, kClear, 1.0f},
        // No background stays no background.
        {5, false, kClear, kClear, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << (c.cached ? " cached" : ""));
        Window window(screen.get());
        window.setTitle(String(U"Title"));
        window.setBackgroundMode(c.mode);
        window.setIsCacheEnabled(c.cached);
        window.setAlpha(0.5f);
        EXPECT_FLOAT_EQ(window.getAlpha(), 0.5f);
        EXPECT_EQ(window.getBackgroundColor(), c.fill);
        const Color* borders = window.getBorderColors();
        EXPECT_EQ(borders != nullptr ? borders[0] : kClear, c.border);
        if (window.getBackground() != nullptr) {
            EXPECT_FLOAT_EQ(window.getBackground()->getAlpha(), c.passed);
        }
        EXPECT_FLOAT_EQ(window.getTitleLabel()->getAlpha(), c.passed);
    }

    // Alphas outside 0..1 scale the dim panel as the nearest end.
    Window dim(nullptr);
    dim.setBackgroundMode(0);
    dim.setAlpha(3.0f);
    EXPECT_EQ(dim.getBackgroundColor(), Color(0, 0, 0, 127));
    dim.setAlpha(-1.0f);
    EXPECT_EQ(dim.getBackgroundColor(), kClear);
}

TEST_F(FramedWindowTest, TheTitleLabelIsMadeOnceAndLaidOutAtTheTopLeft) {
    Window window(screen.get());
    window.setSize(200.0f, 100.0f, true);
    window.setPadding(10.0f);
    EXPECT_FLOAT_EQ(window.getTitleHeight(), 0.0f);
    window.setTitleVisible(true);
    EXPECT_EQ(window.getTitleLabel(), nullptr);
    window.layoutIfNeeded();

    window.setTitle(String(U"Brushes"));
    Label* label = window.getTitleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(window.getTitle(), String(U"Brushes"));
    EXPECT_EQ(label->getText(), String(U"Brushes"));
    EXPECT_FLOAT_EQ(label->getFontSize(), 18.0f);
    EXPECT_EQ(label->getFontName(), TextControlBase::getDefaultBoldFontName());
    EXPECT_EQ(label->getHorizontalAlignment(), TextControlBase::kHorizontalAlignmentLeft);
    EXPECT_EQ(label->getVerticalAlignment(), TextControlBase::kVerticalAlignmentMiddle);
    EXPECT_EQ(label->getView(), screen.get());
    EXPECT_FLOAT_EQ(window.getTitleHeight(), 38.0f);
    // A window laid out before its title still places the new title.
    window.layoutIfNeeded();
    EXPECT_EQ(label->getPosition(), Vector(8.0f, 8.0f));
    EXPECT_EQ(label->getSize(), Vector(180.0f, 30.0f));
    EXPECT_FLOAT_EQ(label->getPadding(Control::kSideLeft), 4.0f);
    EXPECT_FLOAT_EQ(label->getPadding(Control::kSideBottom), 4.0f);

    window.setTitle(String(U"Layers"));
    EXPECT_EQ(window.getTitleLabel(), label);
    EXPECT_EQ(label->getText(), String(U"Layers"));
    window.setTitleVisible(false);
    EXPECT_FLOAT_EQ(window.getTitleHeight(), 0.0f);
    EXPECT_EQ(window.getTitleLabel(), label);
    window.setTitle(String(U"Colors"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_FLOAT_EQ(window.getTitleHeight(), 38.0f);

    // The frame and the title follow the window to another view.
    Window moved(nullptr);
    moved.setTitle(String(U"Moved"));
    EXPECT_EQ(moved.getTitleLabel()->getView(), nullptr);
    moved.setView(screen.get());
    EXPECT_EQ(moved.getTitleLabel()->getView(), screen.get());
    EXPECT_EQ(moved.getBackground()->getView(), screen.get());
}

TEST_F(FramedWindowTest, AThemeChangeRebuildsTheFrameAndRecoloursTheTitle) {
    Window framed(nullptr);
    framed.setTitle(String(U"Title"));
    Window dim(nullptr);
    dim.setBackgroundMode(0);
    ThemeValueTable* theme = ThemeValueTable::getInstance();
    theme->fill(1, nullptr);
    framed.onThemeChanged(nullptr);
    EXPECT_EQ(frameSprite(framed), Window::kFrameSpriteLight);

    framed.onThemeChanged(theme);
    dim.onThemeChanged(theme);
    EXPECT_EQ(frameSprite(framed), Window::kFrameSpriteDark);
    EXPECT_EQ(framed.getTitleLabel()->getTextColor(), Color::fromRgba(0x262626FF));
    EXPECT_EQ(frameSprite(dim), -1);
    EXPECT_EQ(dim.getBackgroundColor(), Color(0, 0, 0, 127));
}

TEST_F(FramedWindowTest, TheSavedStateEndsWithTheBackgroundMode) {
    for (int mode : {2, 5, 0}) {
        SCOPED_TRACE(mode);
        Window window(nullptr);
        window.setPosition(30.0f, 40.0f, false);
        window.setBackgroundMode(mode);
        const std::vector<uint8_t> bytes = saved(window);
        EXPECT_EQ(bytes.back(), mode);
        Window restored(nullptr);
        restore(restored, bytes);
        EXPECT_EQ(restored.getBackgroundMode(), mode);
        EXPECT_EQ(restored.getBackground() != nullptr, mode == 2);
        EXPECT_EQ(restored.getPosition(), Vector(30.0f, 40.0f));
    }

    // The screen rebuilds a framed window from its saved state.
    auto opened = std::make_unique<Window>(nullptr);
    opened->setBackgroundMode(2);
    opened->setPosition(12.0f, 34.0f, false);
    ViewWindow* original = screen->openWindow(std::move(opened), 0);
    std::unique_ptr<ViewWindow> rebuilt = screen->recreateWindow(
        original, [] { return std::make_unique<Window>(nullptr); }, false, false);
    ASSERT_NE(rebuilt, nullptr);
    auto* window = static_cast<Window*>(rebuilt->getControl());
    EXPECT_EQ(window->getBackgroundMode(), 2);
    EXPECT_EQ(window->getPosition(), Vector(12.0f, 34.0f));
    EXPECT_EQ(screen->getWindowCount(), 0u);
}

// A 40 x 30 window at (8, 8) drawn on its own; sprites keep the cleared alpha, text does not.
class FramedWindowDrawTest : public FramedWindowTest {
protected:
    void SetUp() override {
        FramedWindowTest::SetUp();
        window = std::make_unique<Window>(screen.get());
        window->setPosition(8.0f, 8.0f, false);
        window->setSize(40.0f, 30.0f, true);
    }

    void TearDown() override {
        window.reset();
        FramedWindowTest::TearDown();
    }

    std::vector<uint8_t> draw() {
        GlState::getInstance()->clear(GlState::kClearColor);
        window->drawWithCache();
        return pixelAt(0, 0);
    }

    // The middle of the title's text, on screen.
    std::vector<uint8_t> titlePixel() {
        Label* label = window->getTitleLabel();
        const Vector centre = window->getPosition() + label->getPosition() + label->getTextPosition() +
                              label->getTextSize() * 0.5f;
        return pixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }

    std::unique_ptr<Window> window;
};

TEST_F(FramedWindowDrawTest, TheFrameDrawsAroundTheWindowWhileDrawingIsOn) {
    draw();
    // The frame's corner starts 3 points outside the window; its centre fills the window.
    EXPECT_TRUE(pixelsNear(pixelAt(6, 6), solidPixels(1, 1, 255, 0, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(28, 6), solidPixels(1, 1, 0, 255, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(28, 25), solidPixels(1, 1, 0, 0, 255, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(2, 2), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));

    window->setIsBackgroundDrawn(false);
    draw();
    EXPECT_TRUE(pixelsNear(pixelAt(6, 6), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(28, 25), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));

    window->setBackgroundMode(0);
    draw();
    EXPECT_TRUE(pixelsNear(pixelAt(6, 6), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

TEST_F(FramedWindowDrawTest, AVisibleChildOverTheTitleTextHidesTheTitle) {
    const std::vector<uint8_t> white = solidPixels(1, 1, 255, 255, 255, 255);
    const std::vector<uint8_t> frameCentre = solidPixels(1, 1, 0, 0, 255, 0);
    window->setTitle(String::fromUtf8Text("\xE2\x96\x88"));
    draw();
    EXPECT_TRUE(pixelsNear(titlePixel(), white, 1, 2));

    // A child without a look of its own, over the title text.
    Label* label = window->getTitleLabel();
    const Vector textOrigin = label->getPosition() + label->getTextPosition();
    auto child = std::make_unique<Control>(1, textOrigin.x + 2.0f, textOrigin.y + 2.0f, 4.0f, 4.0f);
    Control* cover = child.get();
    window->addChild(std::move(child));
    draw();
    EXPECT_TRUE(pixelsNear(titlePixel(), frameCentre, 1, 2));

    cover->setVisible(false, true);
    draw();
    EXPECT_TRUE(pixelsNear(titlePixel(), white, 1, 2));

    cover->setVisible(true, true);
    window->setIsTitleAlwaysDrawn(true);
    draw();
    EXPECT_TRUE(pixelsNear(titlePixel(), white, 1, 2));

    // Touching the text's edge is not overlapping it.
    window->setIsTitleAlwaysDrawn(false);
    const Vector textSize = label->getTextSize();
    cover->setPosition(textOrigin.x + textSize.x, textOrigin.y, true);
    draw();
    EXPECT_TRUE(pixelsNear(titlePixel(), white, 1, 2));
}

}  // namespace
}  // namespace brelo::test
