#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/layer/LayerSelectionTool.h"
#include "veskpaint/layer/LayerSelectionToolView.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 10;
constexpr int32_t kH = 10;

// The editing screen as the tool sees it, with a clock that moves on by tick per reading.
class FakeView : public LayerSelectionToolView {
public:
    bool isInputBlocked() override { return blocked; }
    void showSelectionButton(bool) override { shown = true; }
    void hideSelectionButton(bool) override { shown = false; }
    void setButtonText(const brelo::String& value, bool key, int32_t number) override {
        text = value;
        isKey = key;
        layerNumber = number;
    }
    void setButtonEnabled(bool value) override { enabled = value; }
    void startTimer(int id) override { running.push_back(id); }
    void stopTimer(int id) override { running.erase(std::remove(running.begin(), running.end(), id), running.end()); }
    void selectLayer(Layer* layer) override { selected.push_back(layer); }
    void showMessage(const brelo::String& key) override { messages.push_back(key); }
    double getCurrentTime() override { return now += tick; }

    bool blocked = false;
    bool shown = false;
    brelo::String text;
    bool isKey = false;
    int32_t layerNumber = 0;
    bool enabled = false;
    std::vector<int> running;
    std::vector<Layer*> selected;
    std::vector<brelo::String> messages;
    double now = 0.0;
    double tick = 0.0;
};

// Opaque where inside is true, cleared elsewhere.
Pixels spot(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Pixels pixels(static_cast<size_t>(kW) * kH * 4, 255);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            pixels[(static_cast<size_t>(y) * kW + x) * 4 + 3] = (x >= x0 && x < x1 && y >= y0 && y < y1) ? 255 : 0;
        }
    }
    return pixels;
}

class LayerSelectionToolTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        makeManager(kW, kH);
    }
    void TearDown() override {
        tool.reset();
        LayerGlTest::TearDown();
    }
    LayerSelectionTool* makeTool() {
        tool = std::make_unique<LayerSelectionTool>(manager.get(), &view);
        return tool.get();
    }

    FakeView view;
    std::unique_ptr<LayerSelectionTool> tool;
};

TEST_F(LayerSelectionToolTest, FindsTheTopLayerThatShowsAtThePoint) {
    Layer* bottom = addLayer(manager->getCanvasLayer(), spot(0, 0, 10, 10));
    bottom->setName(U"paper");
    Layer* middle = addLayer(manager->getCanvasLayer(), spot(2, 2, 5, 5));
    middle->setName(U"ink");
    Layer* clipped = addLayer(manager->getCanvasLayer(), spot(0, 0, 10, 10));
    clipped->setIsClipping(true);
    Layer* top = addLayer(manager->getCanvasLayer(), spot(7, 7, 9, 9));
    manager->setCurrentLayer(bottom, false);
    LayerSelectionTool* t = makeTool();
    t->startSelection(1);
    EXPECT_TRUE(view.shown);

    struct Case {
        brelo::Vector point;
        Layer* expected;
    };
    // The clipped layer shows only where its base (the ink) does.
    const Case cases[] = {{brelo::Vector(3.5f, 3.5f), clipped}, {brelo::Vector(8.0f, 8.0f), top},
                          {brelo::Vector(6.0f, 1.0f), bottom},  {brelo::Vector(-1.0f, 3.0f), nullptr},
                          {brelo::Vector(NAN, 3.0f), nullptr}};
    for (const Case& c : cases) {
        ASSERT_TRUE(t->completeTouch(c.point, 1));
        EXPECT_EQ(t->getFoundLayer(), c.expected) << c.point.x << "," << c.point.y;
        EXPECT_EQ(view.enabled, c.expected != nullptr);
    }
    ASSERT_TRUE(t->completeTouch(brelo::Vector(3.0f, 3.0f), 1));
    EXPECT_EQ(view.text, brelo::String(U"Layer"));
    EXPECT_TRUE(view.isKey);
    EXPECT_EQ(view.layerNumber, 3);
    ASSERT_TRUE(t->completeTouch(brelo::Vector(0.5f, 9.5f), 1));
    EXPECT_EQ(view.text, brelo::String(U"paper"));
    EXPECT_FALSE(view.isKey);

    EXPECT_FALSE(t->endSelection(2));
    ASSERT_TRUE(t->completeTouch(brelo::Vector(8.0f, 8.0f), 1));
    ASSERT_TRUE(t->endSelection(1));
    ASSERT_EQ(view.selected.size(), 1u);
    EXPECT_EQ(view.selected[0], top);
    EXPECT_EQ(view.messages.back(), brelo::String(U"Canvas_LayerSelection_Layer_Changed_Message"));
    EXPECT_EQ(t->getMode(), 0);
    EXPECT_FALSE(view.shown);
}

TEST_F(LayerSelectionToolTest, LayersThatCannotBeSeenOrAreLockedAreNeverCandidates) {
    const Pixels full = spot(0, 0, 10, 10);
    Layer* visible = addLayer(manager->getCanvasLayer(), full);
    addLayer(manager->getCanvasLayer(), full)->setIsVisible(false);
    addLayer(manager->getCanvasLayer(), full)->setAlpha(0.0f);
    addLayer(manager->getCanvasLayer(), {});
    addLayer(manager->getCanvasLayer(), full)->setIsLockedBit(true);
    LayerFolder* hidden = addFolder(manager->getCanvasLayer());
    hidden->setIsVisible(false);
    addLayer(hidden, full);
    LayerFolder* clear = addFolder(manager->getCanvasLayer());
    clear->setAlpha(0.0f);
    addLayer(clear, full);
    LayerFolder* locked = addFolder(manager->getCanvasLayer());
    locked->setIsLockedBit(true);
    addLayer(locked, full);
    LayerSubChunk adjustment;
    adjustment.LayerID = manager->takeNextLayerId();
    adjustment.setKind(LayerKind::Adjustment, std::make_unique<AdjustmentLayerSubChunk>());
    manager->getCanvasLayer()->appendChild(manager->createLayer(adjustment, manager->getCanvasSize(), 1.0f, true, false));

    LayerSelectionTool* t = makeTool();
    t->startSelection(1);
    EXPECT_EQ(t->getCandidateCount(), 1u);
    ASSERT_TRUE(t->completeTouch(brelo::Vector(5.0f, 5.0f), 1));
    EXPECT_EQ(t->getFoundLayer(), visible);

    // Nothing at all: the background is named and the button cannot be tapped.
    visible->setIsVisible(false);
    t->startSelection(1);
    ASSERT_TRUE(t->completeTouch(brelo::Vector(5.0f, 5.0f), 1));
    EXPECT_EQ(t->getFoundLayer(), nullptr);
    EXPECT_EQ(view.text, brelo::String(U"Canvas_Layer_BackgroundColor"));
    EXPECT_FALSE(view.enabled);
    t->onButtonTapped(150);
    EXPECT_TRUE(view.selected.empty());
}

TEST_F(LayerSelectionToolTest, EachTickYieldsAfterItsBudgetPlusOneLayerRead) {
    for (int i = 0; i < 30; ++i) {
        addLayer(manager->getCanvasLayer(), spot(0, 0, 1, 1));
    }
    Layer* target = manager->getLayerByIndex(0);
    target->writePixelsTopDown(spot(0, 0, 10, 10).data());
    LayerSelectionTool* t = makeTool();
    t->startSelection(1);
    // Each reading of the clock moves it on by 0.003 s: a tick reads a few layers and yields.
    view.tick = 0.003;
    ASSERT_TRUE(t->moveSelection(brelo::Vector(5.0f, 5.0f), 1));
    EXPECT_NE(std::find(view.running.begin(), view.running.end(), LayerSelectionToolView::kSearchTimerId),
              view.running.end());
    int ticks = 0;
    int64_t reads = t->getPixelReadCount();
    do {
        t->onTimerElapsed(LayerSelectionToolView::kSearchTimerId);
        const int64_t now = t->getPixelReadCount();
        EXPECT_LE(now - reads, static_cast<int64_t>(LayerSelectionTool::kTickBudget / view.tick) + 1);
        EXPECT_GE(now - reads, 1);
        reads = now;
        ++ticks;
    } while (t->isSearching() && ticks < 100);
    EXPECT_FALSE(t->isSearching());
    EXPECT_EQ(t->getFoundLayer(), target);
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(reads, 30);
    EXPECT_EQ(std::find(view.running.begin(), view.running.end(), LayerSelectionToolView::kSearchTimerId),
              view.running.end());
}

TEST_F(LayerSelectionToolTest, BlockedInputStartsNothingAndOtherModesAreRefused) {
    addLayer(manager->getCanvasLayer(), spot(0, 0, 10, 10));
    LayerSelectionTool* t = makeTool();
    view.blocked = true;
    t->startSelection(2);
    EXPECT_EQ(t->getMode(), 0);
    view.blocked = false;
    t->startSelection(2);
    EXPECT_FALSE(t->moveSelection(brelo::Vector(1.0f, 1.0f), 1));
    EXPECT_FALSE(t->cancelSelection(1));
    EXPECT_TRUE(t->cancelSelection(2));
    EXPECT_TRUE(view.selected.empty());
    EXPECT_EQ(t->getMode(), 0);
}

}  // namespace
}  // namespace veskpaint::test
