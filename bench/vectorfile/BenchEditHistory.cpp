// The main thread's cost of recording an edit while the IO thread writes undo images, the
// latency of one undo with few or many edits behind it, and a small stroke's undo save on a
// large canvas against reading its area alone.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/io/File.h"
#include "brelo/thread/StringLock.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/vectorfile/EditTool.h"
#include "veskpaint/vectorfile/EditToolCanvas.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/LayerUndoBackupSource.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"
#include "veskpaint/vectorfile/VectorFile.h"
#include "veskpaint/vectorfile/VectorFileServices.h"

namespace {

using namespace veskpaint;

class Callback : public brelo::ThreadManager::Callback {
public:
    void requestMainThreadWork() override {}
    void onException(const brelo::Exception&) override {}
    void onThreadException(const brelo::Exception&, brelo::ThreadObject*, int) override {}
    void onTaskException(const brelo::Exception&, brelo::TaskObject*, int) override {}
};

class Services : public VectorFileServices {
public:
    int32_t getMaxOperationHistory() const override { return 0; }
    bool isAddChunkValidatorEnabled() const override { return false; }
    brelo::String getDeviceUuid() const override { return U"bench"; }
    void reportWithBacktrace(int32_t, const brelo::String&) override {}
};

class FolderArtTool : public ArtTool {
public:
    explicit FolderArtTool(std::string root) : ArtTool(0), root(std::move(root)) {}

protected:
    brelo::String getUserDirectoryPath() const override { return brelo::String::fromUtf8Text(root + "/gallery"); }
    brelo::String getApplicationDataDirectoryPath() const override { return brelo::String::fromUtf8Text(root + "/data"); }

private:
    std::string root;
};

class Canvas : public EditToolCanvas {
public:
    LayerManager* getLayerManager() override { return manager; }
    LayerManager* manager = nullptr;
};

// The layer's own pre-edit backup, as the layers keep it while they are drawn on: handed over
// without a read.
class KeptBackups : public LayerUndoBackupSource {
public:
    std::unique_ptr<brelo::PlainImageInner<true>> takePreEditArea(Layer*, const brelo::Rectangle& area,
                                                                  bool* wasAllClear) override {
        auto image = std::make_unique<brelo::PlainImageInner<true>>(static_cast<int32_t>(area.width),
                                                                   static_cast<int32_t>(area.height),
                                                                   brelo::PixelDataFormat::RGBA8bit);
        image->fillRgba(255, 255, 255, 0);
        *wasAllClear = true;
        return image;
    }
};

struct Process {
    BenchEglContext egl;
    Callback callback;
    Services services;
    Process() {
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::GlState* state = brelo::GlState::getInstance();
        state->setBaseViewport(0.0f, 0.0f, 16.0f, 16.0f);
        state->getTextureManager()->setMemoryLimit(1ULL << 34);
        state->getTextureManager()->setSwapFilePathInfo(std::make_unique<brelo::SwapFilePathInfo>(
            brelo::String::fromUtf8Text("/tmp/bench-history-swap-" + std::to_string(getpid())), brelo::String(U"layer"),
            brelo::String(U".swp")));
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        brelo::StringLock::initialize();
        VectorFileServices::setInstance(&services);
        EditRecordFactory::install();
        VectorFile::setTopLevelChunkFactory(EditRecordFactory::getInstance().get());
    }
};

Process& process() {
    static Process instance;
    return instance;
}

// One edit session on a canvas of one layer, with its files in a fresh folder.
struct Session {
    std::string root;
    std::unique_ptr<FolderArtTool> tool;
    std::unique_ptr<LayerManager> manager;
    Canvas canvas;
    KeptBackups backups;
    std::unique_ptr<PaintVectorFile> drawing;
    std::unique_ptr<EditTool> editTool;
    double now = 10.0;

    explicit Session(int side) {
        process();
        std::string pattern = "/tmp/bench-history-XXXXXX";
        root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
        std::filesystem::create_directories(root + "/gallery/art_editing");
        tool = std::make_unique<FolderArtTool>(root);
        manager = std::make_unique<LayerManager>();
        manager->initialize(static_cast<float>(side), static_cast<float>(side));
        Layer* layer = manager->addNewLayer(nullptr);
        layer->fillColor(brelo::Rectangle(0, 0, 8, 8), brelo::Color(10, 20, 30, 255));
        manager->setCurrentLayer(layer, false);
        canvas.manager = manager.get();
        drawing = std::make_unique<PaintVectorFile>(tool.get(), brelo::File(brelo::String(U".")),
                                                    brelo::String::fromUtf8Text(root + "/gallery/art.zef"),
                                                    std::make_shared<ArtInfoSubChunk>(), PaintVectorFileFixType::None, nullptr);
        drawing->createCanvas(1.0, 1400, side, side, U"ID", U"art", U"me", 1, 1, ArtType::Illustration, nullptr, nullptr);
        editTool = std::make_unique<EditTool>(&canvas);
        editTool->setBackupSource(&backups);
        editTool->attachEditFiles(drawing.get(), std::make_unique<UndoCacheFile>(tool.get(), brelo::File(brelo::String(U".")), U"art", nullptr, 5),
                                  std::make_unique<VectorFile>(brelo::String::fromUtf8Text(root + "/gallery/art_editing/redo.zredo"), true),
                                  std::make_unique<VectorFile>(drawing->getImportUndoTemporaryFilePath(), true));
        editTool->startEditSession(now, false);
    }
    ~Session() {
        editTool->endEditing(true);
        editTool.reset();
        drawing.reset();
        manager.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void stroke(const brelo::Rectangle& area) {
        DrawChunk chunk;
        chunk.setOperationTime(now += 1.0);
        editTool->saveLayerToUndoCache(&chunk, false, area);
        editTool->addChunkToPaintVectorFile(&chunk);
    }
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

// Main-thread time per recorded 256 × 256 stroke on a 4096 × 4096 canvas, with the IO thread
// writing (argument 1) or paused (argument 0).
void BM_RecordEdit(benchmark::State& state) {
    Session session(4096);
    const bool writing = state.range(0) != 0;
    session.editTool->getIOThread()->setPaused(!writing);
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.stroke(brelo::Rectangle(static_cast<float>((i * 97) % 3840), static_cast<float>((i * 61) % 3840), 256, 256));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++i;
        if (!writing && i % 30 == 0) {
            // A paused writer's queue is drained outside the timing, so memory stays bounded.
            state.PauseTiming();
            session.editTool->getIOThread()->setPaused(false);
            session.editTool->waitForIOThread();
            session.editTool->getIOThread()->setPaused(true);
            state.ResumeTiming();
        }
    }
    session.editTool->getIOThread()->setPaused(false);
    state.counters["p50_ms"] = percentile(times, 0.5);
    state.counters["p99_ms"] = percentile(times, 0.99);
}
BENCHMARK(BM_RecordEdit)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

// One undo (and the redo that puts it back, untimed) with 100 or 10,000 edits behind it.
void BM_UndoLatency(benchmark::State& state) {
    Session session(256);
    for (int64_t i = 0; i < state.range(0); ++i) {
        session.stroke(brelo::Rectangle(static_cast<float>(i % 240), static_cast<float>((i * 7) % 240), 16, 16));
    }
    session.editTool->waitForIOThread();
    for (auto _ : state) {
        session.editTool->undo(false);
        state.PauseTiming();
        session.editTool->redo(false);
        session.editTool->waitForIOThread();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoLatency)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A 32 × 32 stroke's undo save on an 8192 × 8192 canvas against glReadPixels of that area.
void BM_SmallStrokeSaveOnLargeCanvas(benchmark::State& state) {
    Session session(8192);
    int i = 0;
    for (auto _ : state) {
        DrawChunk chunk;
        chunk.setOperationTime(session.now += 1.0);
        session.editTool->saveLayerToUndoCache(&chunk, false, brelo::Rectangle(static_cast<float>((i * 131) % 8000), 100, 32, 32));
        ++i;
        state.PauseTiming();
        session.editTool->waitForIOThread();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SmallStrokeSaveOnLargeCanvas)->Unit(benchmark::kMicrosecond);

void BM_ReadPixelsOfTheAreaAlone(benchmark::State& state) {
    Session session(8192);
    Layer* layer = session.manager->getCurrentLayer();
    std::vector<uint8_t> pixels(32 * 32 * 4);
    int i = 0;
    for (auto _ : state) {
        layer->getFramebuffer()->readPixels(brelo::Rectangle(static_cast<float>((i * 131) % 8000), 100, 32, 32), pixels.data(),
                                            static_cast<int64_t>(pixels.size()), false, nullptr, true, false);
        benchmark::DoNotOptimize(pixels.data());
        ++i;
    }
}
BENCHMARK(BM_ReadPixelsOfTheAreaAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
