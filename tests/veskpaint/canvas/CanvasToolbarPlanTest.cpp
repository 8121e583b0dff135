#include <gtest/gtest.h>

#include <vector>

#include "veskpaint/canvas/CanvasToolbarPlan.h"

namespace veskpaint::test {
namespace {

std::vector<int32_t> idsOf(const std::vector<CanvasToolbarPlan::Button>& buttons) {
    std::vector<int32_t> ids;
    for (const auto& button : buttons) {
        ids.push_back(button.id);
    }
    return ids;
}

TEST(CanvasToolbarPlanTest, EachArtTypeGetsItsExtraToolbar) {
    const struct {
        int32_t artType;
        int32_t kind;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.kind, CanvasToolbarPlan::getExtraToolbarKind(c.artType)) << c.artType;
    }
}

TEST(CanvasToolbarPlanTest, ToolSelectionUndoAndRedoButtonsComeAndGoWithThePanelAndTheLayout) {
    const struct {
        const char* name;
        bool edit;
        int32_t side;
        bool wide;
        std::vector<int32_t> ids;
    } cases[] = {
        {"panel docked left", true, 0, false, {792, 785, 786, 787, 788, 791}},
        {"panel docked right", true, 1, false, {792, 785, 786, 787, 788, 791}},
        {"panel undocked", true, 2, false, {792, 784, 785, 786, 787, 788, 791}},
        {"replay hides the panel", false, 0, false, {792, 784, 785, 786, 787, 788, 791}},
        {"wide layout", true, 0, true, {792, 785, 786, 787, 789, 790, 788, 791}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buttons = CanvasToolbarPlan::getButtons(c.edit, c.side, c.wide);
        EXPECT_EQ(c.ids, idsOf(buttons));
        // Every button but the file menu's is followed by a flexible space.
        for (const auto& button : buttons) {
            EXPECT_EQ(button.id != 791, button.spaceAfter) << button.id;
        }
    }
}

}  // namespace
}  // namespace veskpaint::test
