#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrushToolTestSupport.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/PaintTool.h"
#include "veskpaint/brush/PaintToolEventListener.h"

namespace veskpaint {
namespace {

using T = TouchType;

// Notes every hook with the flags as they stand when it runs.
class LoggingTool : public BrushTool {
public:
    LoggingTool() : BrushTool(kKindBrush) {}
    void onSelect() override { note("select"); }
    void onDeselect() override { note("deselect"); }
    void onStart() override { note("start"); }
    void onStop() override { note("stop"); }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }

    void note(const char* hook) {
        log.push_back(std::string(hook) + (getIsSelected() ? " S" : " -") + (getIsStarted() ? "S" : "-") +
                      (getIsActive() ? "A" : "-"));
    }
    std::vector<std::string> log;
};

class NotedScreen : public PaintToolEventListener {
public:
    void onToolTouchBegan(PaintTool*, const brelo::Vector& position) override {
        events.push_back("began " + std::to_string(static_cast<int>(position.x)));
    }
    void onToolTouchMoved(PaintTool*, const brelo::PointerPosition&, const brelo::Vector& second) override {
        events.push_back("moved " + std::to_string(static_cast<int>(second.x)));
    }
    void onToolFinished(PaintTool*) override { events.push_back("finished"); }
    std::vector<std::string> events;
};

TEST(PaintToolTest, LifecycleSetsEachFlagBeforeItsHookAndTakesThemDownInReverse) {
    LoggingTool tool;
    EXPECT_FALSE(tool.isReady());
    tool.select();
    EXPECT_TRUE(tool.isReady());
    tool.deselect();
    EXPECT_EQ(tool.log, (std::vector<std::string>{"select S--", "start SS-", "activate SSA", "deactivate SS-",
                                                  "stop S--", "deselect ---"}));
}

TEST(PaintToolTest, PressedTouchesAreAcceptedOnlyOnADrawableLayer) {
    LoggingTool tool;
    EXPECT_FALSE(tool.pressTouch(test::pointerOf({T::Began, 1.0f, 1.0f, 0.0}), PaintTool::kLayerDrawable));
    EXPECT_TRUE(tool.getQueuedEvents().empty());
    tool.select();
    tool.log.clear();
    EXPECT_TRUE(tool.pressTouch(test::pointerOf({T::Began, 1.0f, 1.0f, 0.0}), PaintTool::kLayerDrawable));
    EXPECT_EQ(tool.log, (std::vector<std::string>{"activate SSA"}));
    ASSERT_EQ(tool.getQueuedEvents().size(), 1u);
    EXPECT_EQ(tool.getQueuedEvents().front().type, T::Began);
    // A refusal deactivates the tool and drops what was queued.
    tool.log.clear();
    EXPECT_FALSE(tool.pressTouch(test::pointerOf({T::Began, 1.0f, 1.0f, 0.1}), PaintTool::kToolUnavailable));
    EXPECT_EQ(tool.log, (std::vector<std::string>{"deactivate SS-"}));
    EXPECT_TRUE(tool.getQueuedEvents().empty());
    EXPECT_EQ(tool.checkLayerDrawable(nullptr), PaintTool::kLayerRefused);
    EXPECT_TRUE(tool.isStrokeTool());
    EXPECT_EQ(tool.getBrushKind(), BrushTool::kKindBrush);
}

TEST(PaintToolTest, ToolTypeNames) {
    const char32_t* const names[] = {U"Brush", U"Eraser",       U"Spuit",       U"FloodFill", U"MagicWand",
                                     U"Lasso", U"Smudge",       U"Blur",        U"Text",      U"FrameDivider",
                                     U"EffectBrush", U"Special", U"Vector"};
    for (int32_t type = 0; type < 13; ++type) {
        EXPECT_EQ(PaintTool::getToolTypeNameOf(type), brelo::String(names[type])) << type;
    }
    EXPECT_TRUE(PaintTool::getToolTypeNameOf(13).empty());
    EXPECT_TRUE(PaintTool::getToolTypeNameOf(-1).empty());
    EXPECT_EQ(BrushTool::create(BrushTool::kKindSmudge)->getToolTypeName(), brelo::String(U"Smudge"));
}

TEST(PaintToolTest, TouchesReachTheScreenOncePerFrame) {
    NotedScreen screen;
    LoggingTool tool;
    tool.setPaintToolEventListener(&screen);
    tool.select();
    tool.pressTouch(test::pointerOf({T::Began, 1.0f, 1.0f, 0.0}), PaintTool::kLayerDrawable);
    tool.moveTouch(test::pointerOf({T::Moved, 5.0f, 1.0f, 0.1}));
    EXPECT_TRUE(screen.events.empty());  // nothing happens before the frame
    tool.processPendingWork();
    tool.endTouch(test::pointerOf({T::Ended, 9.0f, 1.0f, 0.2}));
    tool.processPendingWork();
    EXPECT_EQ(screen.events, (std::vector<std::string>{"began 1", "moved 5", "finished"}));
    EXPECT_EQ(tool.getPointCount(), 3);
    EXPECT_EQ(tool.getPhase(), BrushTool::kPhaseIdle);
}

}  // namespace
}  // namespace veskpaint
