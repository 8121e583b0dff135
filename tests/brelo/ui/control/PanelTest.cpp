#include <gtest/gtest.h>

#include <memory>

#include "brelo/engine/WeakProvider.h"
#include "brelo/ui/control/Panel.h"
#include "brelo/ui/control/PanelWindow.h"
#include "tests/brelo/ui/control/ControlTestSupport.h"

namespace brelo::test {
namespace {

// A window that answers the wide layout on one screen and the compact one elsewhere.
class LayoutAnsweringWindow : public PanelWindow, public WeakProvider {
public:
    int getLayoutType(ComponentView* view) override {
        asked = view;
        return view == wideScreen ? kLayoutTypeWide : kLayoutTypeCompact;
    }
    ComponentView* getWindowView() const override { return shownOn; }

    ComponentView* shownOn = nullptr;
    ComponentView* wideScreen = nullptr;
    ComponentView* asked = nullptr;
};

TEST(PanelTest, ThePanelPassesOnTheLayoutItsWindowChoosesForTheWindowsOwnView) {
    ControlTestHost wide;
    ControlTestHost narrow;
    auto window = std::make_unique<LayoutAnsweringWindow>();
    window->wideScreen = &wide;
    window->shownOn = &wide;
    Panel panel(window->getWeak<PanelWindow>());
    // The panel's own view is not the one the window is asked about.
    panel.setView(&narrow);
    EXPECT_EQ(panel.getWindowLayoutType(), PanelWindow::kLayoutTypeWide);
    EXPECT_EQ(window->asked, &wide);
    window->shownOn = &narrow;
    EXPECT_EQ(panel.getWindowLayoutType(), PanelWindow::kLayoutTypeCompact);
    panel.setView(nullptr);
}

TEST(PanelTest, APanelWithoutAWindowOrWhoseWindowIsGoneAnswersNone) {
    EXPECT_EQ(Panel().getWindowLayoutType(), PanelWindow::kLayoutTypeNone);
    Panel withId(12);
    EXPECT_EQ(withId.getTag(), 12);
    EXPECT_EQ(withId.getWindowLayoutType(), PanelWindow::kLayoutTypeNone);

    ControlTestHost screen;
    auto window = std::make_unique<LayoutAnsweringWindow>();
    window->shownOn = &screen;
    Panel panel(window->getWeak<PanelWindow>());
    EXPECT_EQ(panel.getWindowLayoutType(), PanelWindow::kLayoutTypeCompact);
    window.reset();
    EXPECT_EQ(panel.getWindowLayoutType(), PanelWindow::kLayoutTypeNone);
}

}  // namespace
}  // namespace brelo::test
