#include "veskpaint/image/CalculateParabolaTask.h"

#include "veskpaint/image/ParabolaMap.h"

namespace veskpaint {

CalculateParabolaTask::CalculateParabolaTask() : cancelFlag(std::make_shared<std::atomic<bool>>(false)) {}

CalculateParabolaTask::~CalculateParabolaTask() = default;

bool CalculateParabolaTask::run(int threadIndex) {
    if (cancelFlag->load()) {
        return true;
    }
    switch (kind) {
        case kDistRows:
        case kReliefRows:
            map->solveHorizontal(begin, end, cancelFlag);
            break;
        case kDistColumns:
            map->solveVertical(outputMap, begin, end, cancelFlag);
            break;
        case kReliefColumnsWithOutput:
            map->solveVerticalAndWrite(pixels, begin, end, heights, cancelFlag);
            break;
        default:
            break;
    }
    return true;
}

std::unique_ptr<brelo::Exception>* CalculateParabolaTask::getExceptionHolder() { return &exceptionHolder; }

}  // namespace veskpaint
