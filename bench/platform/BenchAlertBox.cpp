#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/platform/win32/AlertBoxAdapter.h"
#include "brelo/platform/win32/AlertBoxAdapterView.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/AlertBox.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/AlertIsland.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Window.h"

// After the stand-in's headers: GLib defines TRUE and FALSE as macros.
#include <gtk/gtk.h>

namespace {

class BenchWindow : public brelo::Win32Window {
public:
    explicit BenchWindow(const char32_t* name) : Win32Window(nullptr, brelo::String(std::u32string(name))) {}
    ~BenchWindow() override { destroyWindow(); }
};

// A frame window with the view inside, as the alert dialogs see the GL view.
class BenchAlertView : public brelo::AlertBoxAdapterView {
public:
    BenchAlertView() {
        frame.registerWindowClass();
        frame.createWindow(brelo::String(U"frame"), static_cast<DWORD>(WS_POPUP), 0, nullptr, 0, 0, 1024, 768);
        view.registerWindowClass();
        view.createWindow(brelo::String(U"view"), static_cast<DWORD>(WS_CHILD | WS_VISIBLE), 0, frame.getWindow(), 0, 0,
                          1024, 768);
        ShowWindow(frame.getWindow(), SW_SHOW);
    }
    HWND getViewWindow() const override { return view.getWindow(); }
    void* getViewModule() const override { return nullptr; }
    brelo::Vector getViewWindowSize() const override { return view.getWindowSize(); }
    brelo::Vector getViewClientSize() const override { return view.getClientSize(); }
    float getViewScaleFactor() override { return 1.0f; }
    void cancelAllKeys() override {}
    brelo::TouchKeyboardDetector* getTouchKeyboardDetector() const override { return nullptr; }
    HWND getHolderWindow() const override { return frame.getWindow(); }

    BenchWindow frame{U"BenchAlertFrame"};
    BenchWindow view{U"BenchAlertView"};
};

// The display when DISPLAY names one (run under xvfb-run), else the headless records.
const char* backEnd() {
    static const bool display = std::getenv("DISPLAY") != nullptr && compat::gtk::initialize();
    return display ? "display" : "headless";
}

void drainDisplayEvents() {
    if (compat::gtk::isInitialized()) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
}

// An alert with a field and two buttons shown, answered with its default key, and its
// island removed as the message loop does after the answer.
void BM_AlertBoxOpenAndAnswer(benchmark::State& state) {
    state.SetLabel(backEnd());
    BenchAlertView view;
    brelo::AlertBoxAdapter adapter(&view);
    brelo::AlertBox::setAlertBoxAdapter(&adapter);
    drainDisplayEvents();
    for (auto _ : state) {
        brelo::AlertBox alert(0, brelo::String(U"Rename"), brelo::String(U"A new name for the layer:"), false);
        alert.addButton(brelo::String(U"Cancel"));
        alert.addButton(brelo::String(U"Rename"));
        alert.addEditField(brelo::String(U"Layer 1"));
        alert.preferredButtonIndex = 1;
        alert.show();
        drainDisplayEvents();
        adapter.handleKeyDown(VK_RETURN, 0);
        adapter.destroyClosedAlertWindows();
        drainDisplayEvents();
        benchmark::DoNotOptimize(alert.getIsClosed());
    }
    brelo::AlertBox::setAlertBoxAdapter(nullptr);
}
BENCHMARK(BM_AlertBoxOpenAndAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
