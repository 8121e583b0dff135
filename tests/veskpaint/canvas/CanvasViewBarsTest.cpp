#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "veskpaint/canvas/CanvasBars.h"
#include "veskpaint/canvas/CanvasView.h"

namespace veskpaint::test {
namespace {

// The bars as a log of what the screen asked of them.
class RecordingBars : public CanvasBars {
public:
    bool canShowBars() const override { return !popupOpen; }
    void hideBars(bool animated) override { log.push_back("hide"); }
    void showBars(bool animated) override { log.push_back("show"); }
    void switchBarsToPosition(int32_t position) override { log.push_back("switch " + std::to_string(position)); }
    void hideBarsForUpperMenu(int32_t position) override { log.push_back("menu out " + std::to_string(position)); }
    void updateFloatingWindows(bool animated) override { log.push_back("floating"); }
    void onBarsLayoutChanged() override { log.push_back("relaid"); }
    bool popupOpen = false;
    std::vector<std::string> log;
};

class CanvasViewBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setSize(400.0f, 300.0f, false);
        view.setBars(&bars);
    }
    std::vector<std::string> take() { return std::exchange(bars.log, {}); }

    CanvasView view{CanvasView::Edit};
    RecordingBars bars;
};

using Log = std::vector<std::string>;

TEST_F(CanvasViewBarsTest, HidingTwiceHidesOnceAndShowingBringsBackTheLivePosition) {
    view.setIsUiHidden(true, true);
    view.setIsUiHidden(true, true);
    EXPECT_TRUE(view.isUiHidden());
    EXPECT_EQ((Log{"floating", "hide", "relaid"}), take());
    view.setIsUiHidden(false, true);
    EXPECT_EQ((Log{"floating", "show", "relaid"}), take());
    // With a tool popup over the bars the floating windows follow, the bars stay as they are.
    bars.popupOpen = true;
    view.setIsUiHidden(true, false);
    EXPECT_EQ((Log{"floating"}), take());
}

TEST_F(CanvasViewBarsTest, AToolPopupCoversTheBarsUntilItClosesUnlessTheUserHidThem) {
    bars.popupOpen = true;
    view.onToolPopupChanged(false, true);
    EXPECT_EQ((Log{"hide"}), take());
    bars.popupOpen = false;
    view.onToolPopupChanged(true, true);
    EXPECT_EQ((Log{"show"}), take());
    // Another tool's popup still open keeps them out.
    bars.popupOpen = true;
    view.onToolPopupChanged(true, true);
    EXPECT_TRUE(take().empty());
    bars.popupOpen = false;
    view.setIsUiHidden(true, true);
    take();
    bars.popupOpen = true;
    view.onToolPopupChanged(false, true);
    bars.popupOpen = false;
    view.onToolPopupChanged(true, true);
    EXPECT_TRUE(take().empty()) << "hidden by the user, the bars stay out";
}

TEST_F(CanvasViewBarsTest, AReplayedPositionChangeMovesBarsOnlyWhileTheyShow) {
    view.setToolbarPosition(1);
    EXPECT_EQ((Log{"switch 1", "relaid"}), take());
    view.setToolbarPosition(1);
    EXPECT_TRUE(take().empty());
    view.setIsUiHidden(true, false);
    take();
    view.setToolbarPosition(0);
    EXPECT_EQ(0, view.getToolbarPosition());
    EXPECT_TRUE(take().empty());
}

TEST_F(CanvasViewBarsTest, TheUpperMenuSlidesTheBarsOfTheLivePositionOutAndBack) {
    view.onUpperMenuShown(true);
    EXPECT_EQ((Log{"menu out 0", "floating"}), take());
    view.onUpperMenuShown(false);
    EXPECT_EQ((Log{"switch 0", "relaid", "floating"}), take());
    // The toolbar layout command switches the bars and follows with the floating windows.
    view.toggleToolbarLayout();
    EXPECT_EQ((Log{"switch 1", "relaid", "floating"}), take());
    view.onUpperMenuShown(true);
    EXPECT_EQ((Log{"menu out 1", "floating"}), take());
}

}  // namespace
}  // namespace veskpaint::test
