#pragma once

#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3Inner.h"

namespace brelo {

using Vector3 = Vector3Inner<float, Vector>;

}  // namespace brelo
