#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/canvas/CanvasScaledWindows.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint::test {
namespace {

// A window whose state is one number (its tab or scroll position).
class NumberWindow : public CanvasWindowState {
public:
    NumberWindow(std::string name, int32_t value, std::vector<std::string>* log)
        : name(std::move(name)), value(value), log(log) {}
    void saveState(brelo::DataOutputStream& out) override { out.writeInt(value); }
    void restoreState(brelo::DataInputStream& in) override {
        value = in.readInt();
        log->push_back(name + " gets " + std::to_string(value));
    }
    std::string name;
    int32_t value;
    std::vector<std::string>* log;
};

class RebuiltWindows : public CanvasScaledWindows {
public:
    void recreateLayerAndPanelWindows() override { log.push_back("panels"); }
    CanvasWindowState* getFileMenuWindow() override { return fileMenu.get(); }
    CanvasWindowState* getToolWindow() override { return toolWindow.get(); }
    bool isBrushToolWindow() override { return brushToolWindow; }
    void closeFloatingWindows(bool withFileMenu) override {
        log.push_back(withFileMenu ? "close with file menu" : "close");
        toolWindow.reset();
        if (withFileMenu) {
            fileMenu.reset();
        }
    }
    CanvasWindowState* reopenFileMenuWindow() override {
        fileMenu = std::make_unique<NumberWindow>("new file menu", 0, &log);
        return fileMenu.get();
    }
    CanvasWindowState* reopenToolWindow() override {
        toolWindow = std::make_unique<NumberWindow>("new tool window", 0, &log);
        return toolWindow.get();
    }
    void recreateColorAndToolPopups() override { log.push_back("popups"); }

    std::vector<std::string> log;
    std::unique_ptr<NumberWindow> fileMenu;
    std::unique_ptr<NumberWindow> toolWindow;
    bool brushToolWindow = false;
};

class CanvasViewScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setSize(400.0f, 300.0f, false);
        view.setScaledWindows(&windows);
    }
    CanvasView view{CanvasView::Edit};
    RebuiltWindows windows;
};

using Log = std::vector<std::string>;

TEST_F(CanvasViewScaleTest, WithoutAnArtworkNothingIsRebuilt) {
    windows.toolWindow = std::make_unique<NumberWindow>("tool window", 3, &windows.log);
    view.onChangeScreenScale();
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(CanvasViewScaleTest, WithNoWindowOpenOnlyThePanelsAndPopupsAreRebuilt) {
    view.setLayerManager(std::make_unique<LayerManager>());
    view.onChangeScreenScale();
    EXPECT_EQ((Log{"panels", "popups"}), windows.log);
}

TEST_F(CanvasViewScaleTest, TheFileMenuAndTheToolWindowEachGetTheirOwnStateFromTheSharedSnapshot) {
    view.setLayerManager(std::make_unique<LayerManager>());
    windows.fileMenu = std::make_unique<NumberWindow>("file menu", 17, &windows.log);
    windows.toolWindow = std::make_unique<NumberWindow>("tool window", 42, &windows.log);
    view.onChangeScreenScale();
    EXPECT_EQ((Log{"panels", "close with file menu", "new file menu gets 17", "new tool window gets 42", "popups"}),
              windows.log);
    // Only the tool window open: the file menu stays closed.
    windows.log.clear();
    windows.fileMenu.reset();
    view.onChangeScreenScale();
    EXPECT_EQ((Log{"panels", "close", "new tool window gets 42", "popups"}), windows.log);
    EXPECT_EQ(nullptr, windows.fileMenu);
}

TEST_F(CanvasViewScaleTest, ABrushToolWindowGetsItsStateBackLast) {
    view.setLayerManager(std::make_unique<LayerManager>());
    windows.brushToolWindow = true;
    windows.toolWindow = std::make_unique<NumberWindow>("brush window", 7, &windows.log);
    view.onChangeScreenScale();
    EXPECT_EQ((Log{"panels", "close", "new tool window gets 7", "popups", "new tool window gets 7"}), windows.log);
}

}  // namespace
}  // namespace veskpaint::test
