#include <gtest/gtest.h>

#include <limits>

#include "veskpaint/canvas/CanvasFloatingPlacement.h"

namespace veskpaint::test {
namespace {

using P = CanvasFloatingPlacement;

TEST(CanvasFloatingPlacementTest, AWindowKeepsItsCornerWhenTheScreenChangesSize) {
    const brelo::Rectangle area(0, 40, 800, 600);
    const struct {
        const char* name;
        brelo::Rectangle rect;
        int32_t anchor;
    } cases[] = {
        {"top left", {20, 60, 200, 100}, P::kAnchorTopLeft},
        {"top right", {560, 60, 200, 100}, P::kAnchorTopRight},
        {"bottom left", {20, 500, 200, 100}, P::kAnchorBottomLeft},
        {"bottom right", {560, 500, 200, 100}, P::kAnchorBottomRight},
    };
    const brelo::Rectangle wider(0, 40, 1200, 900);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const P::Setting setting = P::getSettingFromRect(c.rect, area);
        EXPECT_EQ(c.anchor, setting.anchor);
        const brelo::Rectangle same = P::getRectFromSetting(setting, area, 50, 50, true);
        EXPECT_FLOAT_EQ(c.rect.x, same.x);
        EXPECT_FLOAT_EQ(c.rect.y, same.y);
        // On the wider screen it keeps its distances from its corner's edges.
        const brelo::Rectangle moved = P::getRectFromSetting(setting, wider, 50, 50, true);
        const bool right = c.anchor == P::kAnchorTopRight || c.anchor == P::kAnchorBottomRight;
        const bool bottom = c.anchor == P::kAnchorBottomLeft || c.anchor == P::kAnchorBottomRight;
        EXPECT_FLOAT_EQ(right ? 800 - (c.rect.x + c.rect.width) : c.rect.x,
                        right ? 1200 - (moved.x + moved.width) : moved.x);
        EXPECT_FLOAT_EQ(bottom ? 640 - (c.rect.y + c.rect.height) : c.rect.y,
                        bottom ? 940 - (moved.y + moved.height) : moved.y);
    }
}

TEST(CanvasFloatingPlacementTest, StoredPlacesFromOutsideStillLeaveTheWindowInsideItsArea) {
    const brelo::Rectangle area(10, 40, 800, 600);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const P::Setting cases[] = {
        {P::kAnchorTopLeft, nan, nan, nan, nan},
        {P::kAnchorBottomRight, inf, -inf, inf, -inf},
        {P::kAnchorTopRight, 3e38f, -3e38f, 3e38f, 3e38f},
        {P::kAnchorAbsolute, -1e30f, 1e30f, -5000, 200},
        {42, 100, 100, 100, 100},
    };
    for (const P::Setting& setting : cases) {
        SCOPED_TRACE(setting.anchor);
        const brelo::Rectangle rect = P::getRectFromSetting(setting, area, 50, 50, true);
        EXPECT_GE(rect.x, area.x);
        EXPECT_GE(rect.y, area.y);
        EXPECT_LE(rect.x + rect.width, area.x + area.width);
        EXPECT_LE(rect.y + rect.height, area.y + area.height);
        EXPECT_GE(rect.width, 50.0f);
        EXPECT_GE(rect.height, 50.0f);
    }
}

}  // namespace
}  // namespace veskpaint::test
