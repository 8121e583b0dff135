#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/vectorfile/PaintVectorFileTestSupport.h"
#include "tests/veskpaint/vectorfile/VectorFileTestSupport.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint::test {
namespace {

// The edit history as the screen sees it, over a real drawing file and IO worker.
class IOThreadRecorder : public CanvasEditRecorder {
public:
    bool isDrawingFileOpen() const override { return true; }
    void addChunkToPaintVectorFile(std::unique_ptr<Chunk> chunk) override {}
    IOThread* getIOThread() override { return io; }
    void saveArtInformation() override {
        // The file is secured only after the worker wrote everything queued.
        queuedWhenSaved = io->getTaskCount();
        ++saves;
    }
    IOThread* io = nullptr;
    int64_t queuedWhenSaved = -1;
    int saves = 0;
};

class CanvasBackgroundTest : public ::testing::Test, protected DrawingFolderFixture {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        VectorFileServices::setInstance(&services);
        drawing = openFile();
        drawing->createCanvas(1.0, 1400, 10, 10, U"ID", U"art", U"me", 1, 1, ArtType::Illustration, nullptr, nullptr);
        undoCache = std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
        io = std::make_unique<IOThread>(drawing.get(), undoCache.get(), nullptr,
                                        brelo::String::fromUtf8Text(root + "/ioimage"));
        brelo::ThreadManager::startThread(io.get(), IOThread::kThreadId, IOThread::kThreadName, nullptr);
        recorder.io = io.get();
    }
    void TearDown() override {
        brelo::ThreadManager::joinThread(io.get(), IOThread::kThreadId);
        io.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        VectorFileServices::setInstance(nullptr);
    }

    brelo::testing::RecordingCallback callback;
    RecordingServices services;
    std::unique_ptr<PaintVectorFile> drawing;
    std::unique_ptr<UndoCacheFile> undoCache;
    std::unique_ptr<IOThread> io;
    IOThreadRecorder recorder;
};

TEST_F(CanvasBackgroundTest, GoingToTheBackgroundDrainsAndPausesTheWorkerAndSecuresTheFile) {
    CanvasView view(CanvasView::Edit);
    view.setEditRecorder(&recorder);
    view.onEnteredForeground();
    const std::string before = readAll(zefPath());
    std::string expected = before;
    for (int i = 0; i < 30; ++i) {
        auto chunk = endEdit(i);
        chunk->setOperationTime(i);
        expected += serialized(*chunk);
        io->addTask(IOThread::createAddChunkTask(std::move(chunk)));
    }
    view.onEnteredBackground();
    EXPECT_EQ(io->getTaskCount(), 0);
    EXPECT_EQ(recorder.saves, 1);
    EXPECT_EQ(recorder.queuedWhenSaved, 0);
    EXPECT_EQ(readAll(zefPath()), expected);
    EXPECT_FALSE(view.isInputReady());

    // Back in the foreground the worker runs again.
    auto late = endEdit(99);
    late->setOperationTime(99);
    expected += serialized(*late);
    io->addTask(IOThread::createAddChunkTask(std::move(late)));
    view.onEnteredForeground();
    io->waitForEmpty();
    EXPECT_EQ(readAll(zefPath()), expected);
}

}  // namespace
}  // namespace veskpaint::test
