#include "veskpaint/brush/DecompositionDisconnected.h"

#include <algorithm>
#include <cstddef>
#include <deque>

namespace veskpaint {

namespace {

struct Box {
    float left;
    float top;
    float right;
    float bottom;
};

// Boxes that only touch meet too.
bool meet(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

DecompositionDisconnected::DecompositionDisconnected(const brelo::Vector* positionsValue,
                                                     const brelo::Vector3* positions3dValue,
                                                     const brelo::Vector* texCoordsValue,
                                                     const brelo::Color* colorsValue,
                                                     const brelo::Vector4* attributesValue,
                                                     const brelo::Vector3* extraValue, int32_t vertexCount)
    : positions(positionsValue),
      positions3d(positions3dValue),
      texCoords(texCoordsValue),
      colors(colorsValue),
      attributes(attributesValue),
      extra(extraValue),
      quadCount(std::max(0, vertexCount) / 6) {}

int32_t DecompositionDisconnected::decompose() {
    groups.clear();
    if (quadCount == 0 || positions == nullptr) {
        return 0;
    }
    std::vector<Box> boxes(static_cast<size_t>(quadCount));
    for (int32_t q = 0; q < quadCount; ++q) {
        Box box{positions[6 * q + 1].x, positions[6 * q + 1].y, positions[6 * q + 1].x, positions[6 * q + 1].y};
        for (int v = 2; v <= 4; ++v) {
            const brelo::Vector& p = positions[6 * q + v];
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
        boxes[static_cast<size_t>(q)] = box;
    }
    std::deque<int32_t> queue;
    for (int32_t q = 0; q < quadCount; ++q) {
        queue.push_back(q);
    }
    while (!queue.empty()) {
        std::vector<int32_t> group{queue.front()};
        queue.pop_front();
        std::deque<int32_t> left;
        for (int32_t candidate : queue) {
            const bool touches = std::any_of(group.begin(), group.end(), [&](int32_t member) {
                return meet(boxes[static_cast<size_t>(member)], boxes[static_cast<size_t>(candidate)]);
            });
            if (touches) {
                left.push_back(candidate);
            } else {
                group.push_back(candidate);
            }
        }
        queue.swap(left);
        groups.push_back(std::move(group));
    }
    return static_cast<int32_t>(groups.size());
}

int32_t DecompositionDisconnected::getVertices(int32_t group) {
    outPositions.clear();
    outPositions3d.clear();
    outTexCoords.clear();
    outColors.clear();
    outAttributes.clear();
    outExtra.clear();
    if (group < 0 || group >= static_cast<int32_t>(groups.size())) {
        return 0;
    }
    for (int32_t quad : groups[static_cast<size_t>(group)]) {
        for (int v = 0; v < 6; ++v) {
            const auto i = static_cast<size_t>(6 * quad + v);
            outPositions.push_back(positions[i]);
            if (positions3d != nullptr) {
                outPositions3d.push_back(positions3d[i]);
            }
            if (texCoords != nullptr) {
                outTexCoords.push_back(texCoords[i]);
            }
            if (colors != nullptr) {
                outColors.push_back(colors[i]);
            }
            if (attributes != nullptr) {
                outAttributes.push_back(attributes[i]);
            }
            if (extra != nullptr) {
                outExtra.push_back(extra[i]);
            }
        }
    }
    return static_cast<int32_t>(outPositions.size());
}

}  // namespace veskpaint
