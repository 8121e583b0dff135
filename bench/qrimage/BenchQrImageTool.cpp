// Composing the brush share picture and writing it as PNG, against what no layout can save:
// encoding the same bytes as a code, enlarging it to 416 pixels and writing that PNG.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/image/ImageIO.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/qrcode/QrCodeUtil.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/util/CharacterUtil.h"
#include "veskpaint/qrimage/QrImageTool.h"
#include "veskpaint/texture/UiTextureLoader.h"

namespace {

// About the size of an encoded brush record.
std::vector<uint8_t> brushBytes() {
    std::vector<uint8_t> bytes(700);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>((i * 131) ^ (i >> 3));
    }
    return bytes;
}

class BrushPicture : public veskpaint::QrImageTool {
public:
    brelo::Vector getImageSize() override { return {640.0f, 680.0f}; }
    std::unique_ptr<brelo::ByteArrayOutputStream> createQrData() override {
        auto out = std::make_unique<brelo::ByteArrayOutputStream>();
        out->write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
        return out;
    }
    int32_t getIconSpriteId() override { return kBrushIconSpriteId; }
    brelo::String getTagText() override { return U"#brush"; }
    brelo::String getTitle() override { return U"Soft pencil"; }

    std::vector<uint8_t> bytes = brushBytes();
};

struct Context {
    BenchEglContext egl;

    Context() {
        brelo::ThreadManager::setMainThread();
        brelo::DeviceInformation::initialize();
        brelo::CharacterUtil::initialize();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::TextControlBase::initializeTextServices();
        brelo::GlState* state = brelo::GlState::getInstance();
        state->setBaseViewport(0.0f, 0.0f, 16.0f, 16.0f);
        state->setScreenScale(1.0f);
        state->getTextureManager()->setMemoryLimit(1ULL << 30);
        // Drawing into images goes through framebuffers, which want a place for swap files.
        const std::filesystem::path swap = std::filesystem::temp_directory_path() / "bench-qrimage-swap";
        state->getTextureManager()->setSwapFilePathInfo(std::make_unique<brelo::SwapFilePathInfo>(
            brelo::String::fromUtf8Text(swap.string()), brelo::String(U"qr"), brelo::String(U".swp")));
        state->getTextureManager()->reserveTextureIds(veskpaint::UiTextureLoader::kTextureIdCount);
        veskpaint::UiTextureLoader::getInstance()->registerTextures(true, false);
        veskpaint::UiTextureLoader::getInstance()->registerSprites(false);
    }
};

Context& context() {
    static Context instance;
    return instance;
}

size_t writePng(const brelo::PlainImageInnerBase& image) {
    brelo::ByteArrayOutputStream out;
    brelo::PngMetaInfo meta;
    brelo::ImageIO::saveAsPng(out, image.width, image.height, image.pixels, &meta, true);
    return static_cast<size_t>(out.getLength());
}

void BM_ComposeBrushPicture(benchmark::State& run) {
    context();
    BrushPicture composer;
    for (auto _ : run) {
        std::unique_ptr<brelo::PlainImageInner<true>> picture = composer.createQrImage();
        benchmark::DoNotOptimize(writePng(*picture));
    }
}
BENCHMARK(BM_ComposeBrushPicture)->Unit(benchmark::kMillisecond);

void BM_EncodeEnlargeAndWriteCodeAlone(benchmark::State& run) {
    context();
    const std::vector<uint8_t> bytes = brushBytes();
    for (auto _ : run) {
        auto code = brelo::QrCodeUtil::createQrCodeImage(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<int>(bytes.size()), 0);
        brelo::PlainImageInner<true> enlarged;
        enlarged.resizeFrom(*code, veskpaint::QrImageTool::kCodeSide, veskpaint::QrImageTool::kCodeSide, false);
        benchmark::DoNotOptimize(writePng(enlarged));
    }
}
BENCHMARK(BM_EncodeEnlargeAndWriteCodeAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
