#include "brelo/geometry/Vector2d.h"

#include <cmath>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

Vector2d::Vector2d(double angleDegrees) {
    if (std::fmod(angleDegrees, 90.0) != 0.0) {
        const double radians = angleDegrees * kPiDouble / 180.0;
        x = std::cos(radians);
        y = std::sin(radians);
        return;
    }
    double d = std::fmod(angleDegrees, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    if (d == 0.0) {
        x = 1.0;
        y = 0.0;
    } else if (d == 90.0) {
        x = 0.0;
        y = 1.0;
    } else if (d == 180.0) {
        x = -1.0;
        y = 0.0;
    } else {
        x = 0.0;
        y = -1.0;
    }
}

double Vector2d::getAngle() const { return getAngleDegrees(y, x); }

}  // namespace brelo
