#pragma once

#include <cstdint>

namespace brelo {

// The line-thickening mode for one block: 0 off, 1 round caps, 2 square ends.
class CorrectVertexScope {
public:
    static constexpr int32_t kModeOff = 0;
    static constexpr int32_t kModeRoundCaps = 1;
    static constexpr int32_t kModeSquareEnds = 2;

    explicit CorrectVertexScope(int32_t mode);
    CorrectVertexScope(const CorrectVertexScope&) = delete;
    CorrectVertexScope& operator=(const CorrectVertexScope&) = delete;
    virtual ~CorrectVertexScope();

private:
    int32_t mode = 0;
    int32_t previousMode = 0;
};

}  // namespace brelo
