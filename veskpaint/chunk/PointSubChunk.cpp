#include "veskpaint/chunk/PointSubChunk.h"

#include <cmath>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr float kDefaultPressure = 1.0f;
constexpr float kDefaultAltitude = 90.0f;

// Cosine and sine of whole quarter turns are exact, so stored right angles survive.
void unitOfDegrees(double degrees, double& c, double& s) {
    const double turns = degrees / 90.0;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e9) {
        static constexpr double cosines[4] = {1.0, 0.0, -1.0, 0.0};
        static constexpr double sines[4] = {0.0, 1.0, 0.0, -1.0};
        const auto quarter = static_cast<int64_t>(turns);
        const auto index = static_cast<size_t>(((quarter % 4) + 4) % 4);
        c = cosines[index];
        s = sines[index];
        return;
    }
    c = std::cos(degrees * kRadiansPerDegree);
    s = std::sin(degrees * kRadiansPerDegree);
}

struct Direction3 {
    double x, y, z;
};

Direction3 directionOf(float altitude, float azimuth) {
    double ce, se, ca, sa;
    unitOfDegrees(altitude, ce, se);
    unitOfDegrees(azimuth, ca, sa);
    return {ce * ca, ce * sa, se};
}

}  // namespace

PointSubChunk::PointSubChunk(const PointSubChunk& a, const PointSubChunk& b, double t) : Chunk(kChunkId) {
    const auto tf = static_cast<float>(t);
    Time = a.Time + (b.Time - a.Time) * t;
    X = (1.0f - tf) * a.X + tf * b.X;
    Y = (1.0f - tf) * a.Y + tf * b.Y;
    Pressure = (1.0f - tf) * a.Pressure + tf * b.Pressure;
    const Direction3 da = directionOf(a.Altitude, a.Azimuth);
    const Direction3 db = directionOf(b.Altitude, b.Azimuth);
    const Direction3 d{da.x + (db.x - da.x) * t, da.y + (db.y - da.y) * t, da.z + (db.z - da.z) * t};
    Altitude = static_cast<float>(brelo::getAngleDegrees(d.z, std::sqrt(d.x * d.x + d.y * d.y)));
    Azimuth = static_cast<float>(brelo::getAngleDegrees(d.y, d.x));
    double ra, rsa, rb, rsb;
    unitOfDegrees(a.Roll, ra, rsa);
    unitOfDegrees(b.Roll, rb, rsb);
    Roll = static_cast<float>(brelo::getAngleDegrees(rsa + (rsb - rsa) * t, ra + (rb - ra) * t));
}

std::unique_ptr<Chunk> PointSubChunk::clone() const {
    return std::make_unique<PointSubChunk>(*this);
}

void PointSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(Time);
    out.writeFloat(X);
    out.writeFloat(Y);
    // Ordered comparisons: a NaN counts as set and is written.
    const bool orientationDefault = Altitude == kDefaultAltitude && Azimuth == 0.0f && Roll == 0.0f;
    if (Pressure == kDefaultPressure && orientationDefault) {
        return;
    }
    out.writeFloat(Pressure);
    if (orientationDefault) {
        return;
    }
    out.writeFloat(Altitude);
    out.writeFloat(Azimuth);
    if (!(Roll == 0.0f)) {
        out.writeFloat(Roll);
    }
}

void PointSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Time = in.readTime();
    X = in.readFloat();
    Y = in.readFloat();
    Pressure = in.readFloatWithDefault(kDefaultPressure);
    Altitude = in.readFloatWithDefault(kDefaultAltitude);
    Azimuth = in.readFloatWithDefault(0.0f);
    Roll = in.readFloatWithDefault(0.0f);
}

bool PointSubChunk::equals(const PointSubChunk& other) const {
    return Time == other.Time && X == other.X && Y == other.Y && Pressure == other.Pressure &&
           Altitude == other.Altitude && Azimuth == other.Azimuth && Roll == other.Roll;
}

brelo::String PointSubChunk::toString() const {
    brelo::String text = U"Point sub chunk(" + getChunkIdString() + U")\n";
    text += U"  Time:" + ChunkDump::formatDateTime(Time) + U"\n";
    text += U"  X:" + brelo::String::fromFloat(X) + U"\n";
    text += U"  Y:" + brelo::String::fromFloat(Y) + U"\n";
    text += U"  Pressure:" + brelo::String::fromFloat(Pressure) + U"\n";
    text += U"  Altitude:" + brelo::String::fromFloat(Altitude) + U"\n";
    text += U"  Azimuth:" + brelo::String::fromFloat(Azimuth) + U"\n";
    text += U"  Roll:" + brelo::String::fromFloat(Roll) + U"\n";
    return text;
}

brelo::String PointSubChunk::toShortString() const {
    brelo::String text = U"Point sub chunk(" + getChunkIdString() + U") Time:" + ChunkDump::formatDateTime(Time) +
                         U" X:" + brelo::String::fromFloat(X) + U" Y:" + brelo::String::fromFloat(Y);
    if (Pressure != kDefaultPressure) {
        text += U" Pressure:" + brelo::String::fromFloat(Pressure);
    }
    if (Altitude != kDefaultAltitude) {
        text += U" Altitude:" + brelo::String::fromFloat(Altitude);
    }
    if (Azimuth != 0.0f) {
        text += U" Azimuth:" + brelo::String::fromFloat(Azimuth);
    }
    if (Roll != 0.0f) {
        text += U" Roll:" + brelo::String::fromFloat(Roll);
    }
    return text;
}

}  // namespace veskpaint
