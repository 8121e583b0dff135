// A screen of 500 components drawn with and without component caches on the headless
// Mesa context, and 1,000 running animations stepped once per frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/gl/BenchEglContext.h"
#include "brelo/animation/FadeAnimation.h"
#include "brelo/animation/MoveAnimation.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "tests/brelo/component/ComponentTestSupport.h"

namespace {

using brelo::test::TestBox;
using brelo::test::TestControl;
using brelo::test::TestView;

constexpr int kScreenSize = 512;
constexpr int kPanels = 25;
constexpr int kBoxesPerPanel = 20;
constexpr int kAnimations = 1000;

struct ComponentBenchContext {
    BenchEglContext egl;
    std::string swapDirectory;

    ComponentBenchContext() {
        brelo::DrawingShaderRegistration::registerShaderClasses();
        state = brelo::GlState::getInstance();
        state->setBaseViewport(0.0f, 0.0f, 16.0f, 16.0f);
        // As the platform sets it from the device's memory: nothing here is swapped out.
        state->getTextureManager()->setMemoryLimit(1ULL << 33);
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-component-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            swapDirectory = pattern;
        }
        state->getTextureManager()->setSwapFilePathInfo(std::make_unique<brelo::SwapFilePathInfo>(
            brelo::String::fromUtf8Text(swapDirectory), brelo::String(U"cache"), brelo::String(U".swp")));
        screen = state->getTextureManager()->createFramebuffer(brelo::Vector(kScreenSize, kScreenSize), nullptr, 0,
                                                               brelo::Color(0, 0, 0, 255), 0, false);
    }
    ~ComponentBenchContext() {
        screen.reset();
        std::filesystem::remove_all(swapDirectory);
    }

    brelo::GlState* state = nullptr;
    std::unique_ptr<brelo::Framebuffer> screen;
};

ComponentBenchContext& benchContext() {
    static ComponentBenchContext context;
    return context;
}

// 25 panels of 20 partly transparent boxes each: 500 leaf components.
std::unique_ptr<TestView> makeScreen(bool cached) {
    auto view = std::make_unique<TestView>(static_cast<float>(kScreenSize), static_cast<float>(kScreenSize));
    for (int panel = 0; panel < kPanels; ++panel) {
        const float x = static_cast<float>((panel % 5) * 100);
        const float y = static_cast<float>((panel / 5) * 100);
        auto* control = view->addChild(
            std::make_unique<TestControl>(x + 4.0f, y + 4.0f, 96.0f, 96.0f, brelo::Color(30, 30, 90, 255)));
        control->setIsCacheEnabled(cached);
        for (int box = 0; box < kBoxesPerPanel; ++box) {
            const auto shade = static_cast<uint8_t>(box * 12);
            control->addChild(std::make_unique<TestBox>(static_cast<float>((box % 5) * 18 + 2),
                                                        static_cast<float>((box / 5) * 22 + 4), 16.0f, 20.0f,
                                                        brelo::Color(shade, 200, 255 - shade, 200)));
        }
    }
    return view;
}

void BM_DrawScreen500(benchmark::State& state) {
    ComponentBenchContext& context = benchContext();
    const bool cached = state.range(0) != 0;
    std::unique_ptr<TestView> view = makeScreen(cached);
    for (auto _ : state) {
        brelo::FramebufferScope target(context.screen.get());
        context.screen->clearWithColor(brelo::Color(0, 0, 0, 255));
        view->drawWithCache();
        context.state->finish();
    }
    int contentDraws = 0;
    for (const std::unique_ptr<brelo::Component>& panel : view->children) {
        contentDraws += static_cast<TestControl*>(panel.get())->drawCount;
    }
    // How often the panels drew their content: once per frame directly, once in all cached.
    state.counters["panel_draws_per_frame"] =
        benchmark::Counter(static_cast<double>(contentDraws) / static_cast<double>(state.iterations()) / kPanels);
    state.SetItemsProcessed(state.iterations() * kPanels * kBoxesPerPanel);
    state.SetLabel(cached ? "panels cached" : "drawn directly");
}
BENCHMARK(BM_DrawScreen500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The clear and the wait for the renderer that every frame above includes.
void BM_EmptyFrame(benchmark::State& state) {
    ComponentBenchContext& context = benchContext();
    for (auto _ : state) {
        brelo::FramebufferScope target(context.screen.get());
        context.screen->clearWithColor(brelo::Color(0, 0, 0, 255));
        context.state->finish();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_StepAnimations1000(benchmark::State& state) {
    TestView view(static_cast<float>(kScreenSize), static_cast<float>(kScreenSize));
    view.manager.setFixedTime(true);
    for (int i = 0; i < kAnimations; ++i) {
        auto* box = view.addChild(std::make_unique<TestBox>(0.0f, 0.0f, 10.0f, 10.0f, brelo::Color()));
        if (i % 2 == 0) {
            auto move = std::make_unique<brelo::MoveAnimation>(box->getWeak<brelo::Component>(), 1.0e9);
            move->endPosition = brelo::Vector(400.0f, 300.0f);
            move->setEaseType(brelo::EaseType::Out);
            move->setEaseParameters({1.25});
            view.manager.startAnimation(std::move(move));
        } else {
            auto fade = std::make_unique<brelo::FadeAnimation>(box->getWeak<brelo::Component>(), 1.0e9);
            view.manager.startAnimation(std::move(fade));
        }
    }
    if (view.manager.getCount() != static_cast<size_t>(kAnimations)) {
        state.SkipWithError("animations missing");
    }
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        benchmark::DoNotOptimize(view.manager.executeAnimations(now));
    }
    state.SetItemsProcessed(state.iterations() * kAnimations);
}
BENCHMARK(BM_StepAnimations1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
