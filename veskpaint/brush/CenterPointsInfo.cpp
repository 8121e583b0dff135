#include "veskpaint/brush/CenterPointsInfo.h"

#include <cstddef>
#include <algorithm>
#include <utility>

namespace veskpaint {

void CenterPointsInfo::reset(bool clearLength) {
    touchPoints.clear();
    centerPoints.clear();
    processedTouchCount = 0;
    segmentCenterPointCount = 0;
    tailCenterPointCount = 0;
    carriedLength = 0.0f;
    delayReferenceTime = -1.0;
    isFirstSegment = true;
    if (clearLength) {
        strokeLength = 0.0f;
    }
}

// An empty holder takes the source's current list as it stands; otherwise both systems are
// extended index by index, so that canvas and plane points keep matching indices.
void CenterPointsInfo::appendTouchPoints(int32_t from, int32_t to, CoordinateSystemPoints<TouchPoint> source) {
    if (from < 0) {
        from = 0;
    }
    if (touchPoints.empty()) {
        const auto& list = source.current();
        const size_t end = std::min(static_cast<size_t>(std::max(to, 0)), list.size());
        touchPoints.clear();
        touchPoints.isPlane = source.isPlane;
        for (size_t i = static_cast<size_t>(from); i < end; ++i) {
            touchPoints.current().push_back(list[i]);
        }
        return;
    }
    for (int32_t i = from; i < to; ++i) {
        const auto index = static_cast<size_t>(i);
        if (index < source.canvasPoints.size()) {
            touchPoints.canvasPoints.push_back(source.canvasPoints[index]);
            touchPoints.isPlane = false;
        }
        if (index < source.planePoints.size()) {
            touchPoints.planePoints.push_back(source.planePoints[index]);
            touchPoints.isPlane = true;
        }
    }
}

bool CenterPointsInfo::getIsAtEnd(int32_t curveKind) const {
    switch (curveKind) {
        case 0:
            return processedTouchCount >= getTouchPointCount();
        case 1:
        case 2:
            return processedTouchCount >= getTouchPointCount() - 1;
        default:
            return true;
    }
}

}  // namespace veskpaint
