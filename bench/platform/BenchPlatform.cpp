#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "compat/win32/Message.h"
#include "compat/win32/Module.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"

namespace {

std::atomic<int> delivered{0};

LRESULT countPointerMessages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_POINTERUPDATE) {
        delivered.fetch_add(1, std::memory_order_release);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND createCountingWindow(const char16_t* className) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = countPointerMessages;
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, className, u"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

// An injected pointer message on the window's own thread, to its window procedure.
void BM_PointerMessageToWindowProcedure(benchmark::State& state) {
    HWND hwnd = createCountingWindow(u"BenchPointerSameThread");
    MSG message;
    for (auto _ : state) {
        compat::win32::injectInputMessage(hwnd, WM_POINTERUPDATE, 1, 0);
        GetMessageW(&message, nullptr, 0, 0);
        DispatchMessageW(&message);
    }
    DestroyWindow(hwnd);
    // The window's end posted the quit message: leave the queue empty for what follows.
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
}
BENCHMARK(BM_PointerMessageToWindowProcedure);

// Injected on another thread: the window's thread wakes from its wait, takes the message
// and runs the window procedure.
void BM_PointerMessageAcrossThreads(benchmark::State& state) {
    std::atomic<HWND> window{nullptr};
    std::thread windowThread([&] {
        HWND hwnd = createCountingWindow(u"BenchPointerOtherThread");
        window.store(hwnd);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
    });
    while (window.load() == nullptr) {
        std::this_thread::yield();
    }
    HWND hwnd = window.load();
    for (auto _ : state) {
        int before = delivered.load(std::memory_order_acquire);
        compat::win32::injectInputMessage(hwnd, WM_POINTERUPDATE, 1, 0);
        while (delivered.load(std::memory_order_acquire) == before) {
        }
    }
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    windowThread.join();
}
BENCHMARK(BM_PointerMessageAcrossThreads)->UseRealTime();

class ResourceFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        compat::win32::setModuleFileNameForTesting(compat::win32::fromUtf8(BRELO_SOURCE_DIR "/bench"));
        brelo::ResourceLoader::initialize();
    }
    void TearDown(const benchmark::State&) override {
        brelo::ResourceLoader::terminate();
        compat::win32::setModuleFileNameForTesting(u"");
    }
};

BENCHMARK_F(ResourceFixture, ResourceLookupHit)(benchmark::State& state) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    brelo::String name(U"licenses.html");
    for (auto _ : state) {
        brelo::ResourceLoader::loadResource(name, &data, &size);
        benchmark::DoNotOptimize(data);
    }
}

BENCHMARK_F(ResourceFixture, ResourceLookupMiss)(benchmark::State& state) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    brelo::String name(U"no_such_file.png");
    for (auto _ : state) {
        try {
            brelo::ResourceLoader::loadResource(name, &data, &size);
        } catch (const brelo::Exception& exception) {
            benchmark::DoNotOptimize(&exception);
        }
    }
}

}  // namespace

BENCHMARK_MAIN();
