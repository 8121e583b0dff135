#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "brelo/clipboard/ClipboardDataImage.h"
#include "brelo/runtime/ClipboardManager.h"
#include "compat/win32/Clipboard.h"

namespace brelo {
namespace {

constexpr int32_t kSide = 4096;

// A photo-like picture: smooth gradients with noise, so the PNG is neither trivial nor
// incompressible.
std::unique_ptr<PlainImageInner<1>> picture() {
    auto image = std::make_unique<PlainImageInner<1>>(kSide, kSide, PixelDataFormat::RGBA8bit);
    std::mt19937 random(7);
    for (int32_t y = 0; y < kSide; ++y) {
        uint8_t* row = image->pixels + static_cast<size_t>(y) * kSide * 4;
        for (int32_t x = 0; x < kSide; ++x) {
            const auto noise = static_cast<uint8_t>(random() & 7);
            row[x * 4] = static_cast<uint8_t>((x >> 4) + noise);
            row[x * 4 + 1] = static_cast<uint8_t>((y >> 4) + noise);
            row[x * 4 + 2] = static_cast<uint8_t>(((x + y) >> 5) + noise);
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

// Paste: the load job's body reading a 4096 x 4096 PNG off the clipboard and decoding it.
void BM_PasteLargePng(benchmark::State& state) {
    ClipboardManager clipboard;
    ClipboardDataImage source{String(ClipboardDataImage::kImageTypeIdentifier)};
    source.setImage(picture(), 72);
    std::unique_ptr<Buffer> png = source.getPngData(nullptr);
    if (!OpenClipboard(nullptr) || !EmptyClipboard()) {
        state.SkipWithError("clipboard unavailable");
        return;
    }
    SetClipboardData(clipboard.getPngFormat(),
                     ClipboardManager::createClipboardData(png->getData(), png->getSize(), nullptr));
    CloseClipboard();
    for (auto _ : state) {
        std::vector<std::unique_ptr<ClipboardData>> items;
        items.push_back(std::make_unique<ClipboardDataImage>(String(ClipboardDataImage::kImageTypeIdentifier)));
        std::unique_ptr<String> error = clipboard.loadImage(items);
        if (error != nullptr) {
            state.SkipWithError("paste failed");
            return;
        }
        benchmark::DoNotOptimize(items.front().get());
    }
    state.counters["png_MB"] = static_cast<double>(png->getSize()) / 1e6;
}
BENCHMARK(BM_PasteLargePng)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brelo

BENCHMARK_MAIN();
