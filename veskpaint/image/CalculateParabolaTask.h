#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/thread/QueueTask.h"

namespace veskpaint {

class ParabolaMap;

// One band of one pass of a parabola map.
class CalculateParabolaTask : public brelo::QueueTask {
public:
    static constexpr int32_t kDistRows = 0;
    static constexpr int32_t kDistColumns = 1;
    static constexpr int32_t kReliefRows = 2;
    static constexpr int32_t kReliefColumnsWithOutput = 3;

    CalculateParabolaTask();
    ~CalculateParabolaTask() override;

    // The task is finished after one run, so it always goes back to the maker.
    bool run(int threadIndex) override;
    std::unique_ptr<brelo::Exception>* getExceptionHolder() override;

    std::shared_ptr<std::atomic<bool>> cancelFlag;
    int32_t kind = kDistRows;
    int32_t begin = 0;
    int32_t end = 0;
    ParabolaMap* map = nullptr;
    ParabolaMap* outputMap = nullptr;
    uint32_t* pixels = nullptr;
    int32_t* heights = nullptr;

private:
    std::unique_ptr<brelo::Exception> exceptionHolder;
};

}  // namespace veskpaint
