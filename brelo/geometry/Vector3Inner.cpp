#include "brelo/geometry/Vector3Inner.h"

#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector2d.h"

namespace brelo {

namespace {

Vector directionOf(float degrees) { return Vector::fromAngle(degrees); }
Vector2d directionOf(double degrees) { return Vector2d(degrees); }

String componentText(float value) { return String::fromFloat(value); }
String componentText(double value) { return String::fromDouble(value); }

}  // namespace

template <typename Element, typename Planar>
bool Vector3Inner<Element, Planar>::normalize() {
    const Element sum = x * x + y * y + z * z;
    if (sum == 0) {
        set(1, 0, 0);
        return false;
    }
    const Element length = std::sqrt(sum);
    x /= length;
    y /= length;
    z /= length;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        set(1, 0, 0);
        return false;
    }
    return true;
}

template <typename Element, typename Planar>
Vector3Inner<Element, Planar> Vector3Inner<Element, Planar>::getNormalized(bool* ok) const {
    Vector3Inner result = *this;
    const bool normalized = result.normalize();
    if (ok != nullptr) {
        *ok = normalized;
    }
    return result;
}

template <typename Element, typename Planar>
Vector3Inner<Element, Planar> Vector3Inner<Element, Planar>::fromAngles(Element elevation, Element azimuth) {
    const Planar e = directionOf(elevation);
    const Planar a = directionOf(azimuth);
    return {static_cast<Element>(e.x * a.x), static_cast<Element>(e.x * a.y), static_cast<Element>(e.y)};
}

template <typename Element, typename Planar>
Element Vector3Inner<Element, Planar>::getElevation() const {
    return getAngleDegrees(z, static_cast<Element>(std::sqrt(x * x + y * y)));
}

template <typename Element, typename Planar>
Element Vector3Inner<Element, Planar>::getAzimuth() const {
    return getAngleDegrees(y, x);
}

template <typename Element, typename Planar>
String Vector3Inner<Element, Planar>::toString() const {
    String text = U"(";
    text += componentText(x);
    text += U",";
    text += componentText(y);
    text += U",";
    text += componentText(z);
    text += U")";
    return text;
}

template class Vector3Inner<float, Vector>;
template class Vector3Inner<double, Vector2d>;

}  // namespace brelo
