#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/thread/QueueThreadListener.h"
#include "brelo/thread/ThreadObject.h"
#include "veskpaint/image/ParabolaMap.h"

namespace brelo {
class PlainImageInnerBase;
class QueueThread;
class String;
}  // namespace brelo

namespace veskpaint {

class CalculateParabolaTask;
class ParabolaMapMakerListener;

// Computes the exact squared distance of every pixel to the nearest transparent or frame
// pixel (the dist map), and from it the upper surface of a union of spheres, one per
// interior pixel with its distance as radius (the relief map, delivered as normals). Three
// forms give identical results: single-threaded, multi-threaded blocking, and
// multi-threaded on a queue thread reporting to the listener on the main thread, so that
// a preview can be stopped and restarted.
class ParabolaMapMaker : public brelo::QueueThreadListener, public brelo::ThreadObject {
public:
    static constexpr int kDistRowsThreadId = 1000000;
    static constexpr int kDistColumnsThreadId = 2000000;
    static constexpr int kReliefRowsThreadId = 3000000;
    static constexpr int kReliefColumnsThreadId = 4000000;

    // The dist input map of W × H from the pixels' alpha.
    static void initializeDist(int32_t width, int32_t height, const uint8_t* pixels, ParabolaCell* cells);
    // The relief map (H wide, W high) from the transposed dist result.
    static void initializeRelief(int32_t width, int32_t height, int32_t minDistance, int32_t maxRadius,
                                 const ParabolaCell* dist, ParabolaCell* relief);
    // The transposed dist result (H × W cells) of an RGBA8bit image.
    static std::unique_ptr<ParabolaCell[]> makeDist(const brelo::PlainImageInnerBase& image);
    // out receives a new W × H block of RGBA pixels.
    static void makeRelief(std::unique_ptr<uint32_t[]>& out, int32_t width, int32_t height, int32_t minDistance,
                           int32_t maxRadius, const ParabolaCell* dist, int32_t* heights);

    ParabolaMapMaker(int32_t width, int32_t height, ParabolaMapMakerListener* listener);
    // Stops running work; no notification follows.
    ~ParabolaMapMaker() override;

    // The caller's maps and arrays must stay alive until the return (blocking forms) or the
    // notification (asynchronous forms).
    void makeDistSync(ParabolaMap* map, ParabolaMap* output);
    void makeReliefSync(ParabolaMap* map, uint32_t* pixels, int32_t* heights);
    // Ignored while busy.
    void startMakeDist(ParabolaMap* map, ParabolaMap* output);
    void startMakeRelief(ParabolaMap* map, uint32_t* pixels, int32_t* heights);
    // onStopComplete follows, at once when idle.
    void stop();
    bool isBusy() const { return !runningFlags.empty(); }
    int32_t getThreadCount() const { return threadCount; }

    void onQueueTaskFinished(std::unique_ptr<brelo::QueueTask> task) override;
    void* onThread(int threadId, void* parameter) override;

private:
    // The tasks of one pass, one per band of lineCount lines.
    std::vector<std::unique_ptr<CalculateParabolaTask>> makeBandTasks(int32_t kind, int32_t lineCount,
                                                                      ParabolaMap* map) const;
    void runBlocking(std::vector<std::unique_ptr<CalculateParabolaTask>> tasks, int firstThreadId,
                     const brelo::String& name);
    void post(std::vector<std::unique_ptr<CalculateParabolaTask>> tasks);

    std::unique_ptr<brelo::QueueThread> queueThread;
    bool isStopping = false;
    bool isDestroying = false;
    std::vector<std::shared_ptr<std::atomic<bool>>> runningFlags;
    int32_t threadCount = 1;
    ParabolaMapMakerListener* listener = nullptr;
    int32_t width;
    int32_t height;
    ParabolaMap* distMap = nullptr;
    ParabolaMap* distOutput = nullptr;
    ParabolaMap* reliefMap = nullptr;
    uint32_t* reliefPixels = nullptr;
    int32_t* reliefHeights = nullptr;
};

}  // namespace veskpaint
