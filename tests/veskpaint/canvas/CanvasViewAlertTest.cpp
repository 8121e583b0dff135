#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/runtime/AlertBox.h"
#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "veskpaint/canvas/CanvasScreenWindows.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"

namespace veskpaint::test {
namespace {

// Platform dialogs that only keep which alerts are open.
class OpenDialogs : public brelo::AlertBoxService {
public:
    int showAlertBox(brelo::AlertBoxContent* alert) override {
        if (alert == nullptr) {
            return 0;
        }
        open[++lastId] = alert;
        return lastId;
    }
    std::vector<std::shared_ptr<brelo::AlertBoxTextBox>> getEditFields(int id) override { return {}; }
    void closeAlertBox(int id, int buttonIndex) override { open.erase(id); }
    bool pressDefaultButton(int id) override { return false; }
    std::map<int, brelo::AlertBoxContent*> open;
    int lastId = 0;
};

class CanvasViewAlertTest : public ::testing::Test {
protected:
    void SetUp() override { brelo::AlertBox::setAlertBoxAdapter(&dialogs); }
    void TearDown() override {
        view.reset();
        brelo::AlertBox::setAlertBoxAdapter(nullptr);
    }
    brelo::AlertBox* show(int tag) {
        auto alert = std::make_unique<brelo::AlertBox>(tag, brelo::String(U"title"), brelo::String(U"text"), false);
        alert->addButton(brelo::String(U"Cancel"));
        alert->addButton(brelo::String(U"OK"));
        brelo::AlertBox* raw = alert.get();
        view->showAlert(std::move(alert));
        return raw;
    }

    OpenDialogs dialogs;
    std::unique_ptr<CanvasView> view = std::make_unique<CanvasView>(CanvasView::Edit);
};

TEST_F(CanvasViewAlertTest, ANewAlertDismissesTheShownOne) {
    brelo::AlertBox* first = show(2400);
    ASSERT_EQ(1u, dialogs.open.size());
    brelo::AlertBox* second = show(2393);
    EXPECT_TRUE(first->getIsClosed());
    EXPECT_EQ(second, view->getAlertBox());
    EXPECT_EQ(1u, dialogs.open.size());
    EXPECT_FALSE(view->isCloseRequested());
}

TEST_F(CanvasViewAlertTest, DismissingReportsWhatWasShownAndAnswersUnlessSilenced) {
    bool critical = true;
    EXPECT_FALSE(view->dismissAlerts(true, &critical)) << "nothing shown";
    EXPECT_FALSE(critical);
    // An IO failure dismissed silently delivers no answer: the screen stays.
    show(CanvasView::kAlertIOThreadError);
    EXPECT_TRUE(view->dismissAlerts(true, &critical));
    EXPECT_TRUE(critical);
    EXPECT_EQ(nullptr, view->getAlertBox());
    EXPECT_FALSE(view->isCloseRequested());
    EXPECT_TRUE(dialogs.open.empty());
    // Not silenced, the screen hears the cancel answer and closes without saving.
    show(CanvasView::kAlertIOThreadError);
    EXPECT_TRUE(view->dismissAlerts(false, &critical));
    EXPECT_TRUE(view->isCloseRequested());
    EXPECT_FALSE(view->didSaveOnClose());
}

TEST_F(CanvasViewAlertTest, TheCanvasAlertMakesTheDismissalCritical) {
    show(CanvasView::kAlertOpenOtherArt);
    view->showNewerFileAlert(2000);
    bool critical = false;
    EXPECT_TRUE(view->dismissAlerts(true, &critical));
    EXPECT_TRUE(critical);
    EXPECT_EQ(0, view->getShownAlertTag());
    EXPECT_FALSE(view->isCloseRequested()) << "silenced with the canvas alert, no answer reaches the screen";
    view->showNewerFileAlert(2000);
    EXPECT_TRUE(view->dismissAlerts(true, &critical)) << "the canvas closed its own";
}

TEST_F(CanvasViewAlertTest, AnswersCloseTheScreenAsTheirAlertSays) {
    struct Case {
        int tag;
        int answer;
        bool closes;
        bool saves;
    };
    const Case cases[] = {
        {CanvasView::kAlertIOThreadError, 0, true, false},
        {CanvasView::kAlertMemoryLack, 1, true, false},
        {CanvasView::kAlertStorageFull, 0, true, false},
        {CanvasView::kAlertReplayError, 0, true, false},
        {CanvasView::kAlertRestoreError, 1, true, false},
        {CanvasView::kAlertCloseEdit, 1, true, true},
        {CanvasView::kAlertOpenOtherArt, 0, true, true},
        {CanvasView::kAlertOpenOtherArt, 1, false, false},
        {CanvasView::kAlertBackWithWaitingOpen, 0, true, true},
        {CanvasView::kAlertBackWithWaitingOpen, 1, false, false},
        {4321, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag * 10 + c.answer);
        view = std::make_unique<CanvasView>(CanvasView::Edit);
        brelo::AlertBox* alert = show(c.tag);
        alert->handleButtonTapped(c.answer, {});
        EXPECT_EQ(nullptr, view->getAlertBox()) << "every answer forgets the alert";
        EXPECT_EQ(c.closes, view->isCloseRequested());
        EXPECT_EQ(c.saves, view->didSaveOnClose());
        // An answer of an alert the screen no longer holds is ignored.
        view->onAlertBoxButtonTapped(alert, 0);
    }
}


// Only the colour window is looked at.
class ColorWindowOnly : public CanvasScreenWindows {
public:
    void closeFloatingWindows(int32_t reason, bool animated) override {}
    bool isToolWindowOpen() const override { return false; }
    void openToolWindow(bool animated) override {}
    bool isLayerWindowOpen() const override { return false; }
    void openLayerWindow(bool animated) override {}
    bool isColorWindowOpen() const override { return colorWindow; }
    void openColorWindow() override { colorWindow = true; }
    bool isColorButtonVisible() const override { return true; }
    bool isSettingsWindowOpen() const override { return false; }
    void openSettingsWindow() override {}
    void closeSettingsWindow() override {}
    bool isShortcutWindowOpen() const override { return false; }
    void openShortcutWindow() override {}
    void closeShortcutWindow() override {}
    void openEffectSelector() override {}
    bool isToolSelectionPopupOpen() const override { return false; }
    void openToolSelectionPopup() override {}
    void openFileMenu() override {}
    void closeTutorial(int32_t type) override {}
    bool colorWindow = false;
};

class CanvasColorWindowTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        brelo::AlertBox::setAlertBoxAdapter(&dialogs);
        view = std::make_unique<CanvasView>(CanvasView::Edit);
    }
    void TearDown() override {
        view.reset();
        brelo::AlertBox::setAlertBoxAdapter(nullptr);
        LayerGlTest::TearDown();
    }
    OpenDialogs dialogs;
    std::unique_ptr<CanvasView> view;
};

TEST_F(CanvasColorWindowTest, TheSelectionLayerShowsAnAlertInsteadOfTheColourWindow) {
    ColorWindowOnly windows;
    view->setScreenWindows(&windows);
    auto layers = std::make_unique<LayerManager>();
    layers->initialize(64, 64);
    LayerManager* manager = layers.get();
    view->setLayerManager(std::move(layers));
    manager->setCurrentLayer(manager->getSelectionLayer(), false);
    view->openColorWindow();
    EXPECT_FALSE(windows.colorWindow);
    ASSERT_NE(nullptr, view->getAlertBox());
    EXPECT_EQ(CanvasView::kAlertColorOnSelectionLayer, view->getAlertBox()->getTag());
    EXPECT_EQ(1, view->getAlertBox()->getButtonCount());
    // Its answer only forgets the alert.
    view->getAlertBox()->handleButtonTapped(0, {});
    EXPECT_EQ(nullptr, view->getAlertBox());
    EXPECT_FALSE(view->isCloseRequested());
    manager->setCurrentLayer(nullptr, false);
    view->openColorWindow();
    EXPECT_TRUE(windows.colorWindow);
}

}  // namespace
}  // namespace veskpaint::test
