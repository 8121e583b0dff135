#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "brelo/component/Component.h"
#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

using namespace brelo;

namespace {

// A screen whose own state is one number; the engine may rebuild it by name.
class FuzzView : public Component, public EngineView {
public:
    Component* getComponent() override { return this; }
    void getBackgroundColor(Color* out) const override { *out = Color(0, 0, 0, 255); }
    bool isLargeScreen() const override { return false; }
    void onThemeChanged(ThemeValueTable* table) override {}
    void setEngine(BreloEngine* engine) override {}
    void setSafeAreaInsets(float left, float top, float right, float bottom) override {}
    void setRightToLeft(bool value) override {}
    void setViewFlag(bool on) override {}
    void getContentInsets(Rectangle* out) override { *out = Rectangle(); }
    void layoutSubComponents() override {}
    void refreshLayout() override {}
    int getForegroundState() const override { return foreground; }
    void onEnteringForeground() override { foreground = kEnteringForeground; }
    void onEnteredForeground() override { foreground = kForeground; }
    void onEnteringBackground() override { foreground = kEnteringForeground; }
    void onEnteredBackground() override { foreground = kBackground; }
    bool isDrawStarted() const override { return drawStarted; }
    void onDrawStart() override { drawStarted = true; }
    void onDrawEnd() override { drawStarted = false; }
    bool beginDraw() override { return true; }
    void endDraw() override {}
    bool isShown() const override { return shown; }
    void onAppear() override { shown = true; }
    void onDisappear() override { shown = false; }
    void beginPointers(const PointerInformation& pointers, double time) override {}
    void movePointers(const PointerInformation& pointers, double time) override {}
    void updatePointers(const PointerInformation& pointers, double time) override {}
    void scrollPointers(const PointerInformation& pointers, const Vector& amount, double time) override {}
    void endPointers(const PointerInformation& pointers, double time) override {}
    void cancelPointers(const PointerInformation& pointers, double time) override {}
    void cancelCurrentPointers() override {}
    void onKeyDown(KeyCodeType key, double time) override {}
    bool onKeyPress(KeyCodeType key, int value, double time) override { return false; }
    bool onKeyUp(KeyCodeType key, int value, double time) override { return false; }
    void onKeyCancel(KeyCodeType key, int value, double time) override {}
    void initializeState(DataInputStream* state, bool restoring) override {}
    void saveState(DataOutputStream* out) override { out->writeInt(value); }
    void restoreState(DataInputStream* in) override { value = in->readInt(); }
    void closeWindows() override {}
    bool canStartBackSwipe(const Vector& location) override { return true; }
    void onException(const Exception& exception) override {}
    void requestClose(int result) override {}
    bool isReadyForShareResult() const override { return true; }

    int foreground = kBackground;
    bool drawStarted = false;
    bool shown = false;
    int32_t value = 0;
};

class FuzzEngine : public BreloEngine {
public:
    void loadTexture() override {}
    void unloadTexture() override {}
    std::unique_ptr<EngineView> createFirstView() override { return std::make_unique<FuzzView>(); }
    String getViewIdentifier(EngineView* view) override { return String("view"); }
    std::unique_ptr<EngineView> createView(const String& identifier) override {
        return identifier == U"view" ? std::make_unique<FuzzView>() : nullptr;
    }
    bool openScreen(int kind, Object* parameter, bool hasView) override { return false; }
    String getExceptionMessage(const Exception& exception, String* title) override { return exception.getMessage(); }
    void terminate() override {}
};

}  // namespace

// Arbitrary bytes as the saved state a start is given: the engine restores what it can and
// never trusts a length it has not read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine engine;
    ByteArrayInputStream bytes(data, static_cast<int32_t>(size));
    DataInputStream in(&bytes, false);
    engine.restoreState(&in);
    for (int i = 0; i < engine.getViewCount(); ++i) {
        engine.getViewInformation(i);
    }
    return 0;
}
