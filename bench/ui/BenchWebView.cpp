// A page loaded from HTML text, from the load call to the finish notification, through the
// web view control against the browser adapter alone (goal: at most 1.1 times slower). The
// test browser engine stands in for the platform's, so the figures show the control's own
// cost rather than the page's.
#include <benchmark/benchmark.h>

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/platform/win32/WebView2AdapterListener.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/widget/WebViewControl.h"
#include "brelo/ui/widget/WebViewControlEventListener.h"
#include "compat/webview2/FakeBrowserEngine.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"

namespace {

const char32_t kPage[] = U"<html><body><p>Export preview</p></body></html>";

void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
            continue;
        }
        DispatchMessageW(&message);
    }
}

class Host : public brelo::Win32Window {
public:
    Host() : Win32Window(nullptr, brelo::String(U"BenchWebViewHost")) {
        registerWindowClass();
        createWindow(brelo::String(U"Host"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 0, 0, 640, 480);
    }
    ~Host() override { destroyWindow(); }
};

// A fresh engine per benchmark: the test engine keeps every request, and a list grown by
// the one benchmark would slow the next.
struct BrowserSetUp {
    compat::webview2::FakeBrowserEngine engine;
    BrowserSetUp() {
        brelo::ThreadManager::setMainThread();
        compat::webview2::setBrowserEngine(&engine);
        brelo::WebView2Adapter::prepareEnvironment();
        pump();
    }
    ~BrowserSetUp() {
        pump();
        brelo::WebView2Adapter::releaseEnvironment();
        compat::webview2::setBrowserEngine(nullptr);
    }
};

class AdapterFinish : public brelo::WebView2AdapterListener {
public:
    void onFinishLoading(brelo::WebView2Adapter*) override { ++finished; }
    int finished = 0;
};

class ControlFinish : public brelo::WebViewControlEventListener, public brelo::WeakProvider {
public:
    void onWebViewControlFinishLoad(int32_t) override { ++finished; }
    int finished = 0;
};

class HostedControl : public brelo::WebViewControl {
public:
    explicit HostedControl(brelo::Win32Window* host) : WebViewControl(1), host(host) {}

protected:
    brelo::Win32Window* findHostWindow() const override { return host; }

private:
    brelo::Win32Window* host;
};

void BM_AdapterLoadHtmlToFinish(benchmark::State& state) {
    BrowserSetUp browser;
    Host host;
    AdapterFinish listener;
    auto* adapter = new brelo::WebView2Adapter(&listener);
    adapter->setRectangle(brelo::Rectangle(0, 0, 640, 480));
    adapter->create(&host);
    pump();
    for (auto _ : state) {
        const int before = listener.finished;
        adapter->loadHtmlContent(brelo::String(kPage), brelo::String());
        while (listener.finished == before) {
            pump();
        }
    }
    adapter->setListener(nullptr);
    adapter->close();
    adapter->Release();
    pump();
}
BENCHMARK(BM_AdapterLoadHtmlToFinish)->Unit(benchmark::kMicrosecond);

void BM_ControlLoadHtmlToFinish(benchmark::State& state) {
    BrowserSetUp browser;
    Host host;
    ControlFinish listener;
    auto control = std::make_unique<HostedControl>(&host);
    control->setWebViewControlEventListener(listener.getWeak<brelo::WebViewControlEventListener>());
    control->setSize(640.0f, 480.0f, true);
    control->attachWebView();
    pump();
    for (auto _ : state) {
        const int before = listener.finished;
        control->loadHtmlString(brelo::String(kPage), brelo::String());
        while (listener.finished == before) {
            pump();
        }
    }
    control.reset();
    pump();
}
BENCHMARK(BM_ControlLoadHtmlToFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
