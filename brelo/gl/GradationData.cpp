#include "brelo/gl/GradationData.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/BezierCubic.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

namespace {

// The ease curve of the Bezier gradation: a cubic from (0, 0) to (1, 1) with control
// points (0.3, 0) and (0.7, 1), read as y over x.
constexpr double kEaseControlX = static_cast<double>(0.3f);
constexpr float kEaseFirstControlX = 0.3f;
constexpr float kEaseSecondControlX = 0.7f;

float easeCurveY(double x) {
    static_assert(kEaseFirstControlX + kEaseSecondControlX == 1.0f);
    static const BezierCubic curve(Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), Vector(kEaseFirstControlX, 0.0f),
                                   Vector(kEaseSecondControlX, 1.0f));
    Vector point;
    curve.evaluate(static_cast<float>(BezierCubic::findParameterForX(x, kEaseControlX)), &point);
    return point.y;
}

uint8_t blendChannel(uint8_t from, uint8_t to, uint32_t weight) {
    return static_cast<uint8_t>((uint32_t{to} * weight + uint32_t{from} * (GradationData::kWeightScale - weight)) /
                                GradationData::kWeightScale);
}

}  // namespace

uint32_t GradationData::getInterpolationWeight(int32_t x, int32_t a, int32_t b) const {
    uint32_t weight = 0;
    if (functionType == Bezier) {
        const double r = std::clamp(static_cast<double>(x - a) / static_cast<double>(b - a), 0.0, 1.0);
        weight = static_cast<uint32_t>(static_cast<int64_t>(easeCurveY(r) * static_cast<float>(kWeightScale)));
    } else {
        weight = static_cast<uint32_t>((x - a) * static_cast<int32_t>(kWeightScale) / (b - a));
    }
    return std::min(weight, kWeightScale);
}

Color GradationData::interpolateColor(int32_t x, const GradationNode& from, const GradationNode& to) const {
    const int32_t a = static_cast<int32_t>(from.position * 255.0f);
    const int32_t b = static_cast<int32_t>(to.position * 255.0f);
    if (a == b) {
        return from.color;
    }
    if (functionType == Step) {
        return x > (a + b) / 2 ? to.color : from.color;
    }
    const uint32_t weight = getInterpolationWeight(x, a, b);
    return {blendChannel(from.color.r, to.color.r, weight), blendChannel(from.color.g, to.color.g, weight),
            blendChannel(from.color.b, to.color.b, weight), blendChannel(from.color.a, to.color.a, weight)};
}

bool GradationData::clearNodeMarks() {
    bool any = false;
    for (GradationNode& node : nodes) {
        if (node.flag & GradationNode::kTransientMarks) {
            any = true;
            node.flag &= ~GradationNode::kTransientMarks;
        }
    }
    return any;
}

int32_t GradationData::getNodeIndexById(int32_t id) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == id) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

GradationNode* GradationData::findNodeById(int32_t id) {
    const int32_t index = getNodeIndexById(id);
    return index < 0 ? nullptr : &nodes[index];
}

void GradationData::reverse() {
    std::reverse(nodes.begin(), nodes.end());
    for (GradationNode& node : nodes) {
        node.position = 1.0f - node.position;
    }
}

bool GradationData::isSorted() const {
    float running = 0.0f;
    for (const GradationNode& node : nodes) {
        if (node.position < running) {
            return false;
        }
        running = node.position;
    }
    return true;
}

void GradationData::sortNodes() {
    std::sort(nodes.begin(), nodes.end(),
              [](const GradationNode& a, const GradationNode& b) { return a.position < b.position; });
}

bool GradationData::operator==(const GradationData& other) const {
    if (nodes.size() != other.nodes.size()) {
        return false;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!(nodes[i].position == other.nodes[i].position) || !(nodes[i].color == other.nodes[i].color) ||
            nodes[i].flag != other.nodes[i].flag) {
            return false;
        }
    }
    return true;
}

}  // namespace brelo
