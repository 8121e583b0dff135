#include "veskpaint/image/ParabolaMapMaker.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/QueueThread.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/image/CalculateParabolaTask.h"
#include "veskpaint/image/ParabolaMapMakerListener.h"

namespace veskpaint {

void ParabolaMapMaker::initializeDist(int32_t width, int32_t height, const uint8_t* pixels, ParabolaCell* cells) {
    // Larger than any squared distance inside the image.
    const int32_t far = width * width + height * height + 1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t index = x + y * width;
            const bool feature = pixels[static_cast<size_t>(index) * 4 + 3] == 0 || x == 0 || x == width - 1 ||
                                 y == 0 || y == height - 1;
            cells[index].value = feature ? 0 : far;
            cells[index].index = index;
        }
    }
}

void ParabolaMapMaker::initializeRelief(int32_t width, int32_t height, int32_t minDistance, int32_t maxRadius,
                                        const ParabolaCell* dist, ParabolaCell* relief) {
    const int32_t minSquared = minDistance * minDistance;
    const int32_t maxSquared = maxRadius * maxRadius;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            const int32_t cell = x * height + y;
            const int32_t distance = dist[cell].value;
            const int32_t radiusSquared = distance > minSquared ? distance : 0;
            relief[cell].value = -std::min(maxSquared, radiusSquared);
            relief[cell].index = x + y * width;
        }
    }
}

std::unique_ptr<ParabolaCell[]> ParabolaMapMaker::makeDist(const brelo::PlainImageInnerBase& image) {
    const uint8_t* pixels = image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const int32_t width = image.width;
    const int32_t height = image.height;
    auto never = std::make_shared<std::atomic<bool>>(false);
    auto map = std::make_unique<ParabolaMap>(width, height);
    initializeDist(width, height, pixels, map->getCells());
    map->solveHorizontal(0, height, never);
    ParabolaMap output(height, width);
    map->solveVertical(&output, 0, width, never);
    map.reset();
    return output.releaseCells();
}

void ParabolaMapMaker::makeRelief(std::unique_ptr<uint32_t[]>& out, int32_t width, int32_t height,
                                  int32_t minDistance, int32_t maxRadius, const ParabolaCell* dist,
                                  int32_t* heights) {
    auto never = std::make_shared<std::atomic<bool>>(false);
    ParabolaMap relief(height, width);
    initializeRelief(width, height, minDistance, maxRadius, dist, relief.getCells());
    relief.solveHorizontal(0, width, never);
    out = std::make_unique<uint32_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height));
    relief.solveVerticalAndWrite(out.get(), 0, height, heights, never);
}

ParabolaMapMaker::ParabolaMapMaker(int32_t width, int32_t height, ParabolaMapMakerListener* listener)
    : threadCount(std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()))),
      listener(listener),
      width(width),
      height(height) {
    queueThread = std::make_unique<brelo::QueueThread>(threadCount, this, U"CalcParabolaMap");
    queueThread->start();
}

ParabolaMapMaker::~ParabolaMapMaker() {
    isDestroying = true;
    if (!isStopping) {
        for (const auto& flag : runningFlags) {
            flag->exchange(true);
        }
        isStopping = true;
    }
    runningFlags.clear();
    // Joins the workers and drops their undelivered tasks, so nothing is reported later.
    queueThread.reset();
}

std::vector<std::unique_ptr<CalculateParabolaTask>> ParabolaMapMaker::makeBandTasks(int32_t kind, int32_t lineCount,
                                                                                    ParabolaMap* map) const {
    std::vector<std::unique_ptr<CalculateParabolaTask>> tasks;
    const int32_t step = lineCount / threadCount;
    for (int32_t i = 0; i < threadCount; ++i) {
        auto task = std::make_unique<CalculateParabolaTask>();
        task->kind = kind;
        task->begin = i * step;
        task->end = i == threadCount - 1 ? lineCount : (i + 1) * step;
        task->map = map;
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void ParabolaMapMaker::runBlocking(std::vector<std::unique_ptr<CalculateParabolaTask>> tasks, int firstThreadId,
                                   const brelo::String& name) {
    // The tasks stay owned here, so a band whose thread failed is released all the same.
    for (size_t i = 0; i < tasks.size(); ++i) {
        brelo::ThreadManager::startThread(this, firstThreadId + static_cast<int>(i), name, tasks[i].get());
    }
    brelo::ThreadManager* manager = brelo::ThreadManager::getInstance();
    for (size_t i = 0; i < tasks.size(); ++i) {
        const int threadId = firstThreadId + static_cast<int>(i);
        brelo::ThreadManager::joinRunningThread(this, threadId);
        manager->waitThread(this, threadId, true);
    }
}

void ParabolaMapMaker::makeDistSync(ParabolaMap* map, ParabolaMap* output) {
    runBlocking(makeBandTasks(CalculateParabolaTask::kDistRows, height, map), kDistRowsThreadId, U"DHCalcParabSync");
    auto columns = makeBandTasks(CalculateParabolaTask::kDistColumns, width, map);
    for (auto& task : columns) {
        task->outputMap = output;
    }
    runBlocking(std::move(columns), kDistColumnsThreadId, U"DVCalcParabSync");
}

void ParabolaMapMaker::makeReliefSync(ParabolaMap* map, uint32_t* pixels, int32_t* heights) {
    runBlocking(makeBandTasks(CalculateParabolaTask::kReliefRows, width, map), kReliefRowsThreadId,
                U"RHCalcParabSync");
    auto columns = makeBandTasks(CalculateParabolaTask::kReliefColumnsWithOutput, height, map);
    for (auto& task : columns) {
        task->pixels = pixels;
        task->heights = heights;
    }
    runBlocking(std::move(columns), kReliefColumnsThreadId, U"RVCalcParabSync");
}

void ParabolaMapMaker::post(std::vector<std::unique_ptr<CalculateParabolaTask>> tasks) {
    for (auto& task : tasks) {
        runningFlags.push_back(task->cancelFlag);
        queueThread->addTask(std::move(task));
    }
}

void ParabolaMapMaker::startMakeDist(ParabolaMap* map, ParabolaMap* output) {
    if (isBusy()) {
        return;
    }
    distMap = map;
    distOutput = output;
    post(makeBandTasks(CalculateParabolaTask::kDistRows, height, map));
}

void ParabolaMapMaker::startMakeRelief(ParabolaMap* map, uint32_t* pixels, int32_t* heights) {
    if (isBusy()) {
        return;
    }
    reliefMap = map;
    reliefPixels = pixels;
    reliefHeights = heights;
    post(makeBandTasks(CalculateParabolaTask::kReliefRows, width, map));
}

void ParabolaMapMaker::stop() {
    if (isStopping) {
        return;
    }
    if (runningFlags.empty()) {
        if (listener != nullptr) {
            listener->onStopComplete(this);
        }
        return;
    }
    for (const auto& flag : runningFlags) {
        flag->exchange(true);
    }
    isStopping = true;
}

void ParabolaMapMaker::onQueueTaskFinished(std::unique_ptr<brelo::QueueTask> finished) {
    std::unique_ptr<CalculateParabolaTask> task(static_cast<CalculateParabolaTask*>(finished.release()));
    auto found = std::find(runningFlags.begin(), runningFlags.end(), task->cancelFlag);
    if (found == runningFlags.end()) {
        // A band of a pass abandoned after a failure.
        return;
    }
    if (std::unique_ptr<brelo::Exception>* held = task->getExceptionHolder(); *held) {
        // The failed pass cannot be finished: its other bands are cancelled and ignored when
        // they arrive, and the maker is idle again for a new start.
        for (const auto& flag : runningFlags) {
            flag->exchange(true);
        }
        runningFlags.clear();
        isStopping = false;
        throw brelo::Exception(**held);
    }
    runningFlags.erase(found);
    if (isDestroying || !runningFlags.empty()) {
        return;
    }
    if (isStopping) {
        isStopping = false;
        if (listener != nullptr) {
            listener->onStopComplete(this);
        }
        return;
    }
    switch (task->kind) {
        case CalculateParabolaTask::kDistRows: {
            auto columns = makeBandTasks(CalculateParabolaTask::kDistColumns, width, distMap);
            for (auto& column : columns) {
                column->outputMap = distOutput;
            }
            post(std::move(columns));
            break;
        }
        case CalculateParabolaTask::kReliefRows: {
            auto columns = makeBandTasks(CalculateParabolaTask::kReliefColumnsWithOutput, height, reliefMap);
            for (auto& column : columns) {
                column->pixels = reliefPixels;
                column->heights = reliefHeights;
            }
            post(std::move(columns));
            break;
        }
        case CalculateParabolaTask::kDistColumns:
            if (listener != nullptr) {
                listener->onDistanceFinished(this);
            }
            break;
        case CalculateParabolaTask::kReliefColumnsWithOutput:
            if (listener != nullptr) {
                listener->onReliefFinished(this);
            }
            break;
        default:
            break;
    }
}

void* ParabolaMapMaker::onThread(int threadId, void* parameter) {
    static_cast<CalculateParabolaTask*>(parameter)->run(0);
    return nullptr;
}

}  // namespace veskpaint
