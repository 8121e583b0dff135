#include "veskpaint/chunk/SymmetryRulerSubChunk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/PointSet.h"
#include "brelo/geometry/Rectangle.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

constexpr float kSymmetryPi = 3.1415927f;
constexpr float kPhaseScale = 100.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Index of the flag that keeps an array's corners as they are under a transform.
constexpr size_t kArrayShapeFlagIndex = 13;

bool isFinite(const brelo::Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

std::unique_ptr<Chunk> SymmetryRulerSubChunk::clone() const {
    return std::make_unique<SymmetryRulerSubChunk>(*this);
}

void SymmetryRulerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeByte(RulerType);
    out.writeFloatArray(parameters);
}

void SymmetryRulerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    RulerType = in.readByte();
    parameters.clear();
    in.readFloatArray(parameters);
}

brelo::String SymmetryRulerSubChunk::getRulerTypeName(uint8_t type) {
    switch (type) {
        case kTypeOff: return U"SymmetryRulerOff";
        case kTypeMirror: return U"SymmetryRulerMirror";
        case kTypeKaleidoscope: return U"SymmetryRulerKaleidoscope";
        case kTypeRotation: return U"SymmetryRulerRotation";
        case kTypeArray: return U"SymmetryRulerArray";
        case kTypePerspectiveArray: return U"SymmetryRulerPerspectiveArray";
        default: return U"SymmetryRulerUnknown";
    }
}

int32_t SymmetryRulerSubChunk::getPhaseIndex(uint8_t type) {
    switch (type) {
        case kTypeMirror: return 2;
        case kTypeKaleidoscope:
        case kTypeRotation: return 3;
        case kTypeArray: return 11;
        case kTypePerspectiveArray: return 23;
        default: return -1;
    }
}

int32_t SymmetryRulerSubChunk::getDivisionIndex(uint8_t type) {
    return (type == kTypeKaleidoscope || type == kTypeRotation) ? 2 : -1;
}

int32_t SymmetryRulerSubChunk::getPointCoordinateCount() const {
    switch (RulerType) {
        case kTypeMirror:
        case kTypeKaleidoscope:
        case kTypeRotation: return 2;
        case kTypeArray: return 8;
        case kTypePerspectiveArray: return 12;
        default: return 0;
    }
}

void SymmetryRulerSubChunk::setRulerType(uint8_t type) {
    static constexpr size_t lengths[] = {0, 3, 4, 4, 14, 31};
    RulerType = type;
    parameters.resize(type < 6 ? lengths[type] : 4, 0.0f);
    const float third = 1.0f / 3.0f;
    const float twoThirds = 2.0f / 3.0f;
    switch (type) {
        case kTypeMirror: parameters = {0.5f, 0.5f, kNaN}; break;
        case kTypeKaleidoscope:
        case kTypeRotation: parameters = {0.5f, 0.5f, 36.0f, kNaN}; break;
        case kTypeArray:
            parameters = {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f, 3.0f, 3.0f, 0.0f, kNaN, 0.0f, 0.0f};
            break;
        case kTypePerspectiveArray:
            parameters = {0.45f, 0.25f, 0.75f, third, 0.75f, twoThirds, 0.45f, 0.75f, 0.25f, twoThirds, 0.25f, third};
            parameters.resize(31, 0.0f);
            parameters[14] = parameters[15] = parameters[16] = 3.0f;
            parameters[23] = kNaN;
            break;
        default: break;
    }
}

float SymmetryRulerSubChunk::getParameter(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < parameters.size() ? parameters[static_cast<size_t>(index)] : 0.0f;
}

void SymmetryRulerSubChunk::setParameter(int32_t index, float value) {
    if (index >= 0 && static_cast<size_t>(index) < parameters.size()) {
        parameters[static_cast<size_t>(index)] = value;
    }
}

float SymmetryRulerSubChunk::getPhase() const {
    const int32_t index = getPhaseIndex(RulerType);
    if (index < 0) {
        return kNaN;
    }
    return getParameter(index) / kPhaseScale;
}

void SymmetryRulerSubChunk::setPhase(float phase) {
    const int32_t index = getPhaseIndex(RulerType);
    if (index >= 0) {
        setParameter(index, phase * kPhaseScale);
    }
}

bool SymmetryRulerSubChunk::equals(const SymmetryRulerSubChunk& other) const {
    if (RulerType != other.RulerType || parameters.size() != other.parameters.size()) {
        return false;
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (!(parameters[i] == other.parameters[i])) {
            return false;
        }
    }
    return true;
}

void SymmetryRulerSubChunk::copyParametersFrom(const SymmetryRulerSubChunk& other) {
    if (RulerType == other.RulerType && !parameters.empty() && parameters.size() == other.parameters.size()) {
        parameters = other.parameters;
    }
}

void SymmetryRulerSubChunk::transform(const brelo::Matrix& matrix, const brelo::Vector& sourceSize,
                                      const brelo::Vector& targetSize, int32_t orientationFlags, bool skipFit) {
    const float phase = getPhase();
    if (std::isnan(phase)) {
        return;
    }
    const bool quarterTurn = (orientationFlags & kOrientationQuarterTurn) != 0;
    const bool resquare = RulerType == kTypeArray &&
                             !(parameters.size() > kArrayShapeFlagIndex && parameters[kArrayShapeFlagIndex] == 1.0f);
    brelo::Matrix m;
    if (quarterTurn) {
        m.rotate(90.0f);
        m.translate(1.0f, 0.0f);
    }
    m.scale(sourceSize.x, sourceSize.y);
    m = matrix.multiply(m);
    m.scale(1.0f / targetSize.x, 1.0f / targetSize.y);
    if (quarterTurn) {
        m.translate(-1.0f, 0.0f);
        m.rotate(-90.0f);
    }
    // Worked on a copy and kept only when every handle stays finite: a degenerate matrix,
    // size or array frame leaves the ruler as it was instead of storing NaN or infinity.
    SymmetryRulerSubChunk next(*this);
    const int32_t coordinates = getPointCoordinateCount();
    brelo::Vector corners[4];
    for (int32_t i = 0; i + 1 < coordinates; i += 2) {
        const brelo::Vector moved = m.transformPoint(brelo::Vector(getParameter(i), getParameter(i + 1)));
        next.setParameter(i, moved.x);
        next.setParameter(i + 1, moved.y);
        if (i / 2 < 4) {
            corners[i / 2] = moved;
        }
    }
    if (RulerType == kTypeMirror || RulerType == kTypeKaleidoscope || RulerType == kTypeRotation) {
        const float sectors = RulerType == kTypeMirror ? 2.0f : getParameter(getDivisionIndex(RulerType));
        brelo::Matrix linear = matrix;
        if (quarterTurn) {
            brelo::Matrix turned;
            turned.rotate(90.0f);
            linear = linear.multiply(turned);
            brelo::Matrix back;
            back.rotate(-90.0f);
            linear = back.multiply(linear);
        }
        linear.m02 = 0.0f;
        linear.m12 = 0.0f;
        const float sector = 360.0f / sectors;
        const float a = sector * phase * kSymmetryPi / 180.0f;
        const brelo::Vector u = linear.transformPoint(brelo::Vector(std::sin(a), -std::cos(a)));
        const float beta = std::atan2(u.y, u.x) * 180.0f / kSymmetryPi + 90.0f + 360.0f;
        const float turnedPhase = std::floor(std::fmod(beta, sector) * 1000.0f / sector + 0.5f) / 1000.0f;
        // A zero or degenerate division gives no direction to keep: the phase stays.
        if (std::isfinite(turnedPhase)) {
            next.setPhase(turnedPhase);
        }
    }
    if (resquare && parameters.size() >= 8 && !next.squareArray(corners, targetSize, orientationFlags)) {
        return;
    }
    if (!skipFit) {
        next.fitHandles();
    }
    const int32_t held = std::min<int32_t>(coordinates, static_cast<int32_t>(parameters.size()));
    for (int32_t i = 0; i < held; ++i) {
        if (!std::isfinite(next.parameters[static_cast<size_t>(i)])) {
            return;
        }
    }
    parameters = std::move(next.parameters);
}

bool SymmetryRulerSubChunk::squareArray(const brelo::Vector corners[4], const brelo::Vector& targetSize,
                                        int32_t orientationFlags) {
    brelo::Vector size = targetSize;
    if ((orientationFlags & kOrientationQuarterTurn) != 0) {
        size = brelo::Vector(size.y, size.x);
    }
    brelo::Vector p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = brelo::Vector(corners[i].x * size.x, corners[i].y * size.y);
    }
    const brelo::Vector side = p[1] - p[0];
    const float sideLength = side.getLength();
    // Coinciding P0 and P1 give no line to square against, and a zero side no finite scale.
    if (!(sideLength > 0.0f)) {
        return false;
    }
    const brelo::Vector q = p[0] + side * ((p[3] - p[0]).dot(side) / (sideLength * sideLength));
    const brelo::Vector v = p[3] - q;
    const float height = v.getLength();
    if (!(height > 0.0f)) {
        return false;
    }
    p[2] = p[1] + v;
    p[3] = p[0] + v;
    float s = 1.0f;
    if (sideLength < 1.0f) {
        s = 1.0f / sideLength;
    }
    if (height < 1.0f) {
        s = std::max(s, 1.0f / height);
    }
    if (s != 1.0f) {
        const brelo::Vector centroid = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
        for (brelo::Vector& point : p) {
            point = centroid + (point - centroid) * s;
        }
    }
    brelo::Vector stored[4];
    for (int i = 0; i < 4; ++i) {
        stored[i] = brelo::Vector(p[i].x / size.x, p[i].y / size.y);
        if (!isFinite(stored[i])) {
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        parameters[static_cast<size_t>(2 * i)] = stored[i].x;
        parameters[static_cast<size_t>(2 * i + 1)] = stored[i].y;
    }
    return true;
}

void SymmetryRulerSubChunk::fitHandles() {
    const int32_t held = std::min<int32_t>(getPointCoordinateCount(), static_cast<int32_t>(parameters.size())) / 2;
    if (held <= 0) {
        return;
    }
    std::vector<brelo::Vector> points(static_cast<size_t>(held));
    for (int32_t i = 0; i < held; ++i) {
        points[static_cast<size_t>(i)] = brelo::Vector(parameters[static_cast<size_t>(2 * i)],
                                                       parameters[static_cast<size_t>(2 * i + 1)]);
    }
    brelo::PointSet<brelo::Vector> set(points.data(), held);
    set.fitInto(brelo::Rectangle(-1.0f, -1.0f, 3.0f, 3.0f), brelo::Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    for (int32_t i = 0; i < held; ++i) {
        parameters[static_cast<size_t>(2 * i)] = points[static_cast<size_t>(i)].x;
        parameters[static_cast<size_t>(2 * i + 1)] = points[static_cast<size_t>(i)].y;
    }
}

brelo::String SymmetryRulerSubChunk::toString() const {
    brelo::String text = U"SymmetryRulerSubChunk(" + getChunkIdString() + U")\n  RulerType:" +
                         getRulerTypeName(RulerType) + U"\n";
    for (size_t i = 0; i < parameters.size(); ++i) {
        text += U"  ParameterF" + brelo::String::fromInt(static_cast<int32_t>(i)) + U":" +
                brelo::String::fromFloat(parameters[i]) + U"\n";
    }
    return text;
}

brelo::String SymmetryRulerSubChunk::toShortString() const {
    return U"SymmetryRulerSubChunk(" + getChunkIdString() + U")   RulerType:" + getRulerTypeName(RulerType);
}

}  // namespace veskpaint
