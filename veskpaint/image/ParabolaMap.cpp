#include "veskpaint/image/ParabolaMap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace veskpaint {
namespace {

// One position of the envelope under construction: the next position on the envelope to
// the right and the coordinate from which that one's parabola is the lower one.
struct EnvelopeEntry {
    int32_t successor;
    float boundary;
    int32_t value;
    int32_t index;
};

// The last position's boundary: beyond every coordinate of a line.
constexpr float kEnvelopeEnd = 2147483648.0f;

// Working storage of one pass, allocated once and reused for each line of the band.
class LineEnvelope {
public:
    explicit LineEnvelope(int32_t length) : entries(static_cast<size_t>(length)) {
        stack.reserve(static_cast<size_t>(length));
    }

    // Builds the envelope from right to left over the line's cells, which lie stride cells
    // apart.
    void build(const ParabolaCell* line, int32_t length, int32_t stride) {
        stack.clear();
        for (int32_t q = length - 1; q >= 0; --q) {
            const ParabolaCell& cell = line[static_cast<ptrdiff_t>(q) * stride];
            EnvelopeEntry& entry = entries[static_cast<size_t>(q)];
            entry.value = cell.value;
            entry.index = cell.index;
            if (stack.empty()) {
                entry.successor = -1;
                entry.boundary = kEnvelopeEnd;
            } else {
                float s = boundary(q, stack.back());
                while (stack.size() >= 2) {
                    float below = boundary(q, stack[stack.size() - 2]);
                    if (!(s > below)) {
                        break;
                    }
                    stack.pop_back();
                    s = below;
                }
                entry.successor = stack.back();
                entry.boundary = s;
            }
            stack.push_back(q);
        }
    }

    // The position whose parabola is lowest at j, moving on from the previous answer; j must
    // not decrease between calls after reset.
    int32_t winnerAt(int32_t j) {
        while (entries[static_cast<size_t>(current)].boundary < static_cast<float>(j)) {
            current = entries[static_cast<size_t>(current)].successor;
        }
        return current;
    }
    void reset() { current = 0; }
    const EnvelopeEntry& entry(int32_t position) const { return entries[static_cast<size_t>(position)]; }

private:
    float boundary(int32_t a, int32_t b) const {
        const EnvelopeEntry& left = entries[static_cast<size_t>(a)];
        const EnvelopeEntry& right = entries[static_cast<size_t>(b)];
        int32_t numerator = right.value + b * b - left.value - a * a;
        return static_cast<float>(numerator) / (2.0f * static_cast<float>(b - a));
    }

    std::vector<EnvelopeEntry> entries;
    std::vector<int32_t> stack;
    int32_t current = 0;
};

bool isCancelled(const ParabolaMap::CancelFlag& cancel) { return cancel && cancel->load(); }

int32_t squared(int32_t value) { return value * value; }

}  // namespace

ParabolaMap::ParabolaMap(int32_t width, int32_t height)
    : cells(std::make_unique<ParabolaCell[]>(static_cast<size_t>(width) * static_cast<size_t>(height))),
      width(width),
      height(height) {}

void ParabolaMap::solveHorizontal(int32_t begin, int32_t end, CancelFlag cancel) {
    if (begin >= end || width <= 0) {
        return;
    }
    LineEnvelope envelope(width);
    std::vector<int32_t> newValues(static_cast<size_t>(width));
    std::vector<int32_t> newIndexes(static_cast<size_t>(width));
    for (int32_t row = begin; row < end; ++row) {
        if (isCancelled(cancel)) {
            return;
        }
        ParabolaCell* line = cells.get() + static_cast<ptrdiff_t>(row) * width;
        envelope.build(line, width, 1);
        if (isCancelled(cancel)) {
            return;
        }
        envelope.reset();
        for (int32_t j = 0; j < width; ++j) {
            int32_t d = envelope.winnerAt(j);
            newValues[static_cast<size_t>(j)] = envelope.entry(d).value + squared(j - d);
            newIndexes[static_cast<size_t>(j)] = envelope.entry(d).index;
        }
        if (isCancelled(cancel)) {
            return;
        }
        for (int32_t j = 0; j < width; ++j) {
            line[j].value = newValues[static_cast<size_t>(j)];
            line[j].index = newIndexes[static_cast<size_t>(j)];
        }
    }
}

void ParabolaMap::solveVertical(ParabolaMap* output, int32_t begin, int32_t end, CancelFlag cancel) {
    if (begin >= end || height <= 0) {
        return;
    }
    LineEnvelope envelope(height);
    for (int32_t column = begin; column < end; ++column) {
        if (isCancelled(cancel)) {
            return;
        }
        envelope.build(cells.get() + column, height, width);
        if (isCancelled(cancel)) {
            return;
        }
        envelope.reset();
        ParabolaCell* out = output->cells.get() + static_cast<ptrdiff_t>(column) * height;
        for (int32_t j = 0; j < height; ++j) {
            int32_t d = envelope.winnerAt(j);
            out[j].value = envelope.entry(d).value + squared(j - d);
            out[j].index = column + j * width;
        }
    }
}

void ParabolaMap::solveVerticalAndWrite(uint32_t* pixels, int32_t begin, int32_t end, int32_t* heights,
                                        CancelFlag cancel) {
    if (begin >= end || height <= 0) {
        return;
    }
    // The map is transposed: its height is the image's width, its width the image's height.
    const int32_t imageWidth = height;
    LineEnvelope envelope(height);
    for (int32_t y = begin; y < end; ++y) {
        if (isCancelled(cancel)) {
            return;
        }
        envelope.build(cells.get() + y, height, width);
        if (isCancelled(cancel)) {
            return;
        }
        envelope.reset();
        for (int32_t x = 0; x < imageWidth; ++x) {
            int32_t d = envelope.winnerAt(x);
            int32_t lowest = envelope.entry(d).value + squared(x - d);
            uint8_t rgba[4] = {127, 127, 127, 0};
            int32_t pixelHeight = 0;
            if (static_cast<float>(lowest) < 0.0f) {
                float h = std::sqrt(static_cast<float>(-lowest));
                int32_t centre = envelope.entry(d).index;
                float dx = static_cast<float>(x - centre % imageWidth);
                float dy = static_cast<float>(y - centre / imageWidth);
                float length = std::sqrt(dx * dx + dy * dy + h * h);
                float gain = 127.0f / std::max(length, 1.0f);
                rgba[0] = static_cast<uint8_t>(static_cast<int32_t>(dx * gain + 127.0f));
                rgba[1] = static_cast<uint8_t>(static_cast<int32_t>(dy * gain + 127.0f));
                rgba[2] = static_cast<uint8_t>(static_cast<int32_t>(h * gain));
                rgba[3] = 255;
                pixelHeight = static_cast<int32_t>(h);
            }
            const ptrdiff_t target = static_cast<ptrdiff_t>(x) + static_cast<ptrdiff_t>(y) * imageWidth;
            std::memcpy(pixels + target, rgba, sizeof(rgba));
            if (heights != nullptr) {
                heights[target] = pixelHeight;
            }
        }
    }
}

}  // namespace veskpaint
