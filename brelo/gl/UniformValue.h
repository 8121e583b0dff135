#pragma once

#include <cstdint>
#include <unordered_map>
#include <variant>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Matrix4.h"
#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/image/Color.h"
#include "brelo/gl/UniformNodeAllocator.h"

namespace brelo {

// The ten kinds of uniform value, in the order of their kind numbers.
using UniformValue = std::variant<float, int32_t, Vector, Vector3, Color, Vector4, Matrix, Matrix4,
                                  std::vector<float>, std::vector<Vector>>;

// Uniform location to value, as one draw applies them.
using UniformVariableMap = std::unordered_map<int32_t, UniformValue, std::hash<int32_t>, std::equal_to<int32_t>,
                                              UniformNodeAllocator<std::pair<const int32_t, UniformValue>>>;

}  // namespace brelo
