#include <cstddef>
#include <cstdint>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewData.h"
#include "brelo/ui/view/ViewWindow.h"

using namespace brelo;

namespace {

// A window whose own state is one number; "floating" names the floating kind.
class FuzzWindow : public Control, public ViewWindow {
public:
    explicit FuzzWindow(bool floating) : floating(floating) {}
    Control* getControl() override { return this; }
    bool isWindow() const override { return true; }
    bool isClosedByOutsideTap() const override { return false; }
    bool isPassive() const override { return false; }
    bool isInputBlocking() const override { return false; }
    bool isFloating() const override { return floating; }
    void showWindow(int animationType) override {}
    std::unique_ptr<ViewWindow> close(bool animated) override {
        auto* screen = dynamic_cast<View*>(getView());
        return screen != nullptr ? screen->removeWindow(this) : nullptr;
    }
    bool isClosing() const override { return false; }
    bool isCloseAnimationRunning() const override { return false; }
    void layoutWindow() override {}
    void saveState(DataOutputStream* out) override { out->writeInt(value); }
    void restoreState(DataInputStream* in, bool rebuilt) override { value = in->readInt(); }

    bool floating;
    int32_t value = 0;
};

class FuzzData : public ViewData {
public:
    int getDataType() const override { return 7; }
    std::unique_ptr<ViewData> clone() const override { return std::make_unique<FuzzData>(); }
    void read(DataInputStream* in) override { value = in->readInt(); }
    void write(DataOutputStream* out) override { out->writeInt(value); }
    int32_t value = 0;
};

class FuzzScreen : public View {
public:
    bool canSaveWindow(ViewWindow* window) override { return true; }
    String getWindowClassName(ViewWindow* window) override {
        return String(window->isFloating() ? "floating" : "window");
    }
    std::unique_ptr<ViewWindow> createWindow(const String& name) override {
        if (name == String("window") || name == String("floating")) {
            return std::make_unique<FuzzWindow>(name == String("floating"));
        }
        return nullptr;
    }
    std::unique_ptr<ViewData> createViewData(int type) override {
        return type == 7 ? std::make_unique<FuzzData>() : nullptr;
    }
};

}  // namespace

// Saved screen states come back from disk after a suspension: any bytes restore either
// the saved screen or the defaults, and never crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScreen screen;
    ByteArrayInputStream source(data, static_cast<int32_t>(size));
    DataInputStream in(&source, false);
    try {
        screen.restoreState(&in);
    } catch (const Exception&) {
        // The window and data classes' own reads may end early; the screen stays usable.
    }
    screen.closeAllWindowsForTermination();
    return 0;
}
