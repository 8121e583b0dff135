#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace veskpaint {

// One element of a parabola map: a (negated, for relief maps) squared distance and the
// pixel index x + y × W that it belongs to or that won it.
struct ParabolaCell {
    int32_t value = 0;
    int32_t index = 0;
};

// A grid of cells, row after row, on which the separable lower-envelope passes run. Each
// pass takes a half-open range of lines so that bands of one pass can run on several
// threads; a set cancel flag stops it between lines, leaving unprocessed lines unchanged.
class ParabolaMap {
public:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;

    // All cells zero.
    ParabolaMap(int32_t width, int32_t height);

    // Lower envelope along rows begin … end − 1, in place; each cell takes the index of
    // the winning cell.
    void solveHorizontal(int32_t begin, int32_t end, CancelFlag cancel);
    // Lower envelope along columns begin … end − 1 into output, transposed (column c becomes
    // output row c); each output cell gets its own pixel index.
    void solveVertical(ParabolaMap* output, int32_t begin, int32_t end, CancelFlag cancel);
    // The relief pass along columns begin … end − 1 (image rows): writes the sphere normals
    // as RGBA pixels and, when heights is not null, the integer heights.
    void solveVerticalAndWrite(uint32_t* pixels, int32_t begin, int32_t end, int32_t* heights, CancelFlag cancel);

    ParabolaCell* getCells() { return cells.get(); }
    const ParabolaCell* getCells() const { return cells.get(); }
    std::unique_ptr<ParabolaCell[]> releaseCells() { return std::move(cells); }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }

private:
    std::unique_ptr<ParabolaCell[]> cells;
    int32_t width;
    int32_t height;
};

}  // namespace veskpaint
