#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/widget/BadgeDecorator.h"
#include "brelo/ui/widget/DirectionButton.h"
#include "brelo/ui/widget/LinkButton.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class SilentListener : public ButtonBaseEventListener {};

TEST(DirectionButtonTest, CrossIsCentredAndSnappedToWholeUnits) {
    SilentListener listener;
    DirectionButton cross(11, 12, 13, 14, 0.0f, 0.0f, &listener);
    cross.setSize(200.0f, 150.0f, true);
    cross.layoutIfNeeded();
    EXPECT_FLOAT_EQ(cross.getCrossOrigin().x, 46.0f);
    EXPECT_FLOAT_EQ(cross.getCrossOrigin().y, 21.0f);
    const struct {
        Button* button;
        int32_t id;
        int32_t sprite;
        float x;
        float y;
    } expected[] = {{cross.getUpButton(), 11, DirectionButton::kUpSprite, 82.0f, 21.0f},
                    {cross.getDownButton(), 12, DirectionButton::kDownSprite, 82.0f, 93.0f},
                    {cross.getLeftButton(), 13, DirectionButton::kLeftSprite, 46.0f, 57.0f},
                    {cross.getRightButton(), 14, DirectionButton::kRightSprite, 118.0f, 57.0f}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        ASSERT_NE(e.button, nullptr);
        EXPECT_EQ(e.button->getTag(), e.id);
        EXPECT_FLOAT_EQ(e.button->getX(), e.x);
        EXPECT_FLOAT_EQ(e.button->getY(), e.y);
        EXPECT_FLOAT_EQ(e.button->getWidth(), 36.0f);
        EXPECT_FLOAT_EQ(e.button->getHeight(), 36.0f);
        EXPECT_TRUE(e.button->isEnabled());
    }

    // An odd size snaps down: 101 / 2 - 54 = -3.5 becomes -4.
    cross.setSize(101.0f, 108.0f, true);
    cross.layoutIfNeeded();
    EXPECT_FLOAT_EQ(cross.getCrossOrigin().x, -4.0f);
    EXPECT_FLOAT_EQ(cross.getCrossOrigin().y, 0.0f);
}

TEST(LinkButtonTest, ShowsOnlyItsTextWithoutAFrame) {
    LinkButton link(5);
    EXPECT_EQ(link.getTag(), 5);
    EXPECT_EQ(link.getButtonType(), Button::kTypeText);
    EXPECT_EQ(link.getColorScheme(), Button::kSchemeCustom);
    EXPECT_EQ(link.getContentPosition(), Button::kPositionLeft);
    EXPECT_EQ(link.getBackgroundSpriteId(), -1);
    EXPECT_EQ(link.getPressedBackgroundSpriteId(), -1);
    Color color;
    ThemeValueTable::getInstance()->getColor(color, LinkButton::kThemeLinkColor);
    EXPECT_EQ(link.getTextColor(), color);
    ThemeValueTable::getInstance()->getColor(color, LinkButton::kThemeLinkPressedColor);
    EXPECT_EQ(link.getPressedTextColor(), color);
}

// A control whose screen reads right to left.
class RightToLeftControl : public Control {
public:
    int32_t getLayoutDirection() const override { return 1; }
};

using BadgeDrawTest = BasicControlDrawTest;

TEST(BadgeDecoratorTest, NinePlacementsOnAControl) {
    // Diameter 10, outline 2, margin 3: an 18 × 18 box on a 100 × 40 control.
    const struct {
        int32_t placement;
        float x;
        float y;
    } cases[] = {{0, 41.0f, 0.0f}, {1, 82.0f, 11.0f}, {2, 41.0f, 22.0f}, {3, 0.0f, 11.0f}, {4, 41.0f, 11.0f},
                 {5, 0.0f, 0.0f},  {6, 82.0f, 0.0f},  {7, 0.0f, 22.0f}, {8, 82.0f, 22.0f}};
    Control control;
    control.setSize(100.0f, 40.0f, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        BadgeDecorator badge(10.0f, Color(255, 0, 0, 255), 2.0f, Color(0, 0, 0, 255), 3.0f, c.placement);
        EXPECT_FLOAT_EQ(badge.boxWidth, 18.0f);
        EXPECT_FLOAT_EQ(badge.radius, 5.0f);
        badge.decorate(&control);
        EXPECT_FLOAT_EQ(badge.position.x, c.x);
        EXPECT_FLOAT_EQ(badge.position.y, c.y);
    }
    BadgeDecorator plain(10.0f, Color(255, 0, 0, 255), 3.0f, BadgeDecorator::kRightBottom);
    EXPECT_FLOAT_EQ(plain.boxWidth, 16.0f);
    EXPECT_EQ(plain.outlineColor.a, 0);
    plain.offset = Vector(-2.0f, 1.0f);
    plain.decorate(&control);
    EXPECT_FLOAT_EQ(plain.position.x, 82.0f);
    EXPECT_FLOAT_EQ(plain.position.y, 25.0f);
}

TEST_F(BadgeDrawTest, BesideALabelsTextAndMirroredOnceForRightToLeft) {
    Label label(U"Layers");
    label.setSize(200.0f, 40.0f, true);
    label.layoutIfNeeded();
    const Vector text = label.getTextSize();
    const Vector origin = label.getTextPosition();
    ASSERT_GT(text.x, 0.0f);
    BadgeDecorator badge(10.0f, Color(255, 0, 0, 255), 2.0f, Color(0, 0, 0, 255), 3.0f, BadgeDecorator::kRightMiddle);
    badge.decorate(&label);
    EXPECT_FLOAT_EQ(badge.position.x, text.x + origin.x);
    EXPECT_FLOAT_EQ(badge.position.y, (text.y - 18.0f) / 2.0f + origin.y);
    badge.placement = BadgeDecorator::kLeftBottom;
    badge.decorate(&label);
    EXPECT_FLOAT_EQ(badge.position.x, -18.0f + origin.x);
    EXPECT_FLOAT_EQ(badge.position.y, text.y - 18.0f + origin.y);
    badge.placement = BadgeDecorator::kCentreTop;
    badge.decorate(&label);
    EXPECT_FLOAT_EQ(badge.position.x, (text.x - 18.0f) / 2.0f + origin.x);

    // Mirroring happens on the first draw only; the owner's later choice stands.
    RightToLeftControl control;
    control.setSize(100.0f, 40.0f, true);
    BadgeDecorator mirrored(10.0f, Color(255, 0, 0, 255), 0.0f, BadgeDecorator::kRightTop);
    mirrored.mirrorsForRightToLeft = true;
    mirrored.decorate(&control);
    EXPECT_EQ(mirrored.placement, BadgeDecorator::kLeftTop);
    EXPECT_FLOAT_EQ(mirrored.position.x, 0.0f);
    mirrored.decorate(&control);
    EXPECT_EQ(mirrored.placement, BadgeDecorator::kLeftTop);
    BadgeDecorator unmirrored(10.0f, Color(255, 0, 0, 255), 0.0f, BadgeDecorator::kRightTop);
    unmirrored.decorate(&control);
    EXPECT_EQ(unmirrored.placement, BadgeDecorator::kRightTop);

    BadgeDecorator hidden(10.0f, Color(255, 0, 0, 255), 0.0f, BadgeDecorator::kRightTop);
    hidden.visible = false;
    hidden.decorate(&control);
    EXPECT_TRUE(hidden.firstDrawPending);
}

TEST_F(BadgeDrawTest, TheCircleIsDrawnInsideItsBox) {
    // A 20-point disc with a 2-point white ring, no margin, at the control's right bottom.
    Control control;
    control.setSize(60.0f, 60.0f, true);
    control.addDecorator(std::make_unique<BadgeDecorator>(20.0f, Color(255, 0, 0, 255), 2.0f,
                                                          Color(255, 255, 255, 255), 0.0f,
                                                          BadgeDecorator::kRightBottom));
    control.drawWithCache();
    // Box 22 × 22 from (38, 38): centre (49, 49), fill radius 10, ring to 12.
    auto rgb = [](int x, int y) {
        std::vector<uint8_t> pixel = pixelAt(x, y);
        pixel.resize(3);
        return pixel;
    };
    EXPECT_EQ(rgb(49, 49), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(rgb(42, 49), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(rgb(49, 38), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(rgb(38, 38), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(rgb(10, 10), (std::vector<uint8_t>{0, 0, 0}));
}

}  // namespace
}  // namespace brelo::test
