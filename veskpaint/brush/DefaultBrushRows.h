#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "veskpaint/brush/DefaultBrushEntry.h"

namespace veskpaint {

// The built-in brushes, row i holding brush id i. Built during static initialisation and
// only read afterwards, from any thread.
extern const std::vector<DefaultBrushEntry> defaultBrushTable;

// Builds the rows as the table is built at start.
std::vector<DefaultBrushEntry> buildDefaultBrushTable();

int32_t getDefaultBrushCount();
// The row of a brush id; row 0 for an id outside the table.
const DefaultBrushEntry& getBrushTypeInfo(int32_t brushId);
// Numbers of the online patterns the built-in brushes draw with.
std::unordered_set<int32_t> collectDefaultBrushCustomPatternNumbers();

// The brush whose stroke parameter frame shapes and vector shapes take.
constexpr int32_t kVectorPenBrushId = 388;

}  // namespace veskpaint
