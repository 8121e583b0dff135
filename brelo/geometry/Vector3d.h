#pragma once

#include "brelo/geometry/Vector2d.h"
#include "brelo/geometry/Vector3Inner.h"

namespace brelo {

using Vector3d = Vector3Inner<double, Vector2d>;

}  // namespace brelo
