#include <gtest/gtest.h>

#include <memory>

#include "brelo/io/File.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewData.h"
#include "brelo/ui/view/ViewWindow.h"
#include "veskpaint/shell/BaseView.h"

namespace veskpaint {
namespace {

class PlainScreen : public BaseView {
public:
    void openArt(const brelo::File&, const brelo::String&) override {}
    bool canSaveWindow(brelo::ViewWindow*) override { return false; }
    brelo::String getWindowClassName(brelo::ViewWindow*) override { return {}; }
    std::unique_ptr<brelo::ViewWindow> createWindow(const brelo::String&) override { return nullptr; }
    std::unique_ptr<brelo::ViewData> createViewData(int) override { return nullptr; }
};

// The framework never sets the input-ready flag itself: a screen that did not would refuse
// every command, so a window's OK, Escape and Enter would do nothing in the program.
TEST(BaseViewTest, AScreenTakesCommandsOnlyWhileInTheForeground) {
    PlainScreen screen;
    screen.onAttached();
    screen.onStarted();
    const int done = brelo::View::kCommandDone;
    const int condition = brelo::View::kConditionDone;
    EXPECT_FALSE(screen.isInputReady());
    EXPECT_FALSE(screen.isCommandAllowed(done, condition, 0));

    screen.onEnteredForeground();
    EXPECT_TRUE(screen.isInputReady());
    EXPECT_TRUE(screen.isCommandAllowed(done, condition, 0));

    screen.onEnteringBackground();
    screen.onEnteredBackground();
    EXPECT_FALSE(screen.isInputReady());
    EXPECT_FALSE(screen.isCommandAllowed(done, condition, 0));

    // Back in front after a stop, it takes commands again.
    screen.onStarted();
    screen.onEnteredForeground();
    EXPECT_TRUE(screen.isCommandAllowed(done, condition, 0));
    screen.onDetached();
}

}  // namespace
}  // namespace veskpaint
