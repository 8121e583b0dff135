#pragma once

#include <cstdint>
#include <vector>

#include "brelo/image/Color.h"

namespace brelo {

// One colour stop of a gradient.
struct GradationNode {
    // Bits of flag that clearNodeMarks resets; the others belong to the gradient's owner.
    static constexpr uint32_t kTransientMarks = 0x3;

    Color color;
    float position = 0.0f;
    // Chosen by the owner; neither stored nor compared.
    int32_t id = -1;
    uint32_t flag = 0;
};

// A gradient: colour stops on 0..1, in insertion order, and how colours run between them.
class GradationData {
public:
    enum GradationFunctionType : int16_t {
        Linear = 0,
        Bezier = 1,
        Step = 2,
    };

    // 255 x 255: interpolation weights run on this scale.
    static constexpr uint32_t kWeightScale = 65025;

    GradationData() = default;
    GradationData(const GradationData&) = default;
    GradationData& operator=(const GradationData&) = default;
    GradationData(GradationData&&) = default;
    GradationData& operator=(GradationData&&) = default;
    virtual ~GradationData() = default;

    // The colour at x on the 0..255 scale between two nodes.
    Color interpolateColor(int32_t x, const GradationNode& from, const GradationNode& to) const;
    // The later node's share at x between the texels a and b (a != b) of two nodes, on kWeightScale,
    // as Linear and Bezier blend (any other type blends as Linear).
    uint32_t getInterpolationWeight(int32_t x, int32_t a, int32_t b) const;
    // True when a mark was set.
    bool clearNodeMarks();
    int32_t getNodeIndexById(int32_t id) const;
    GradationNode* findNodeById(int32_t id);
    // Mirrors the gradient.
    void reverse();
    bool isSorted() const;
    void sortNodes();
    // Positions, colours and flags index by index; ids and the function type take no part.
    bool operator==(const GradationData& other) const;

    std::vector<GradationNode> nodes;
    int16_t functionType = Linear;
};

}  // namespace brelo
