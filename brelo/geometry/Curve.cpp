#include "brelo/geometry/Curve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

// The description lists at most this many table entries.
constexpr size_t kDescribedTableEntries = 10;
// Guard for absurd steps (a tiny step over a long curve would ask for a table that does
// not fit in memory); real strokes stay far below it.
constexpr float kMaxDivisionCount = 1 << 24;
// Sampled lengths are asked for within 0..1; farther parameters are pulled in so that the
// sample loop stays bounded.
constexpr float kSampledParameterLimit = 2.0f;

bool isSkipped(const std::unordered_set<int>& skip, int index) { return skip.count(index) != 0; }

}  // namespace

Curve::Curve() = default;

Curve::Curve(const Curve& other)
    : Object(other),
      flags(other.flags),
      dirty(other.dirty),
      approximatePolyline(other.approximatePolyline ? std::make_unique<Polyline>(*other.approximatePolyline)
                                                    : nullptr),
      length(other.length),
      pathParameters(other.pathParameters),
      cachedDivisions(other.cachedDivisions) {}

Curve::Curve(Curve&& other) noexcept
    : Object(other),
      flags(other.flags),
      dirty(other.dirty),
      approximatePolyline(std::move(other.approximatePolyline)),
      length(other.length),
      pathParameters(std::move(other.pathParameters)),
      cachedDivisions(other.cachedDivisions) {
    other.dirty = kDirtyAll;
    other.approximatePolyline.reset();
    other.pathParameters.clear();
}

Curve& Curve::operator=(const Curve& other) {
    if (this != &other) {
        flags = other.flags;
        dirty = other.dirty;
        approximatePolyline =
            other.approximatePolyline ? std::make_unique<Polyline>(*other.approximatePolyline) : nullptr;
        length = other.length;
        pathParameters = other.pathParameters;
        cachedDivisions = other.cachedDivisions;
    }
    return *this;
}

Curve& Curve::operator=(Curve&& other) noexcept {
    if (this != &other) {
        flags = other.flags;
        dirty = other.dirty;
        approximatePolyline = std::move(other.approximatePolyline);
        length = other.length;
        pathParameters = std::move(other.pathParameters);
        cachedDivisions = other.cachedDivisions;
        other.dirty = kDirtyAll;
        other.approximatePolyline.reset();
        other.pathParameters.clear();
    }
    return *this;
}

Curve::~Curve() = default;

float Curve::appendApproximation(float startLength, std::vector<Vector>* points, std::vector<float>* lengths,
                                 bool includeEnd, int divisions) const {
    const int n = normalizeDivisions(divisions);
    Vector previous = getStartPoint();
    points->push_back(previous);
    lengths->push_back(startLength);
    float sum = 0.0f;
    for (int i = 1; i <= n; ++i) {
        Vector p;
        evaluate(static_cast<float>(i) / static_cast<float>(n), &p);
        sum += (p - previous).getLength();
        if (!includeEnd && i == n) {
            break;
        }
        points->push_back(p);
        lengths->push_back(startLength + sum);
        previous = p;
    }
    return startLength + sum;
}

void Curve::evaluateFraction(float numerator, float denominator, Vector* out) const {
    if (numerator == 0.0f) {
        *out = getStartPoint();
    } else if (numerator == denominator) {
        *out = getEndPoint();
    } else {
        evaluate(numerator / denominator, out);
    }
}

void Curve::appendDescription(String* out, bool verbose) const {
    if (verbose && (flags & DistancePerimeter) != 0) {
        out->append(U"DistancePerimeter, ");
    }
    if (getIsClosed()) {
        out->append(U"Loop, ");
    }
    if ((flags & Loop) != 0 && (flags & Fill) != 0) {
        out->append(U"Fill, ");
    }
    if (verbose) {
        if (dirty != 0) {
            out->append(U"Dirty:");
            if ((dirty & kDirtyLength) != 0) {
                out->append(U" Length");
            }
            if ((dirty & kDirtyParameters) != 0) {
                out->append(U" Parameters");
            }
            if ((dirty & kDirtyPolyline) != 0) {
                out->append(U" Polyline");
            }
            out->append(U", ");
        }
        if ((dirty & kDirtyLength) == 0) {
            out->append(U"Length=");
            out->append(String::fromFloat(length));
            out->append(U", ");
        }
        if ((dirty & kDirtyParameters) == 0) {
            out->append(U"PathParameters=(size=");
            out->append(String::fromInt(static_cast<int32_t>(pathParameters.size())));
            out->append(U", {");
            const size_t shown = std::min(pathParameters.size(), kDescribedTableEntries);
            for (size_t i = 0; i < shown; ++i) {
                if (i > 0) {
                    out->append(U", ");
                }
                out->append(String::fromFloat(pathParameters[i]));
            }
            if (pathParameters.size() > kDescribedTableEntries) {
                out->append(U", ...");
            }
            out->append(U"}), ");
        }
        if ((dirty & kDirtyPolyline) == 0) {
            out->append(U"ApproximatePolyline=");
            if (approximatePolyline) {
                out->append(approximatePolyline->toString(false));
                out->append(U", ");
            } else {
                out->append(U"nullptr, ");
            }
        }
    }
    out->append(U"Start=");
    out->append(getStartPoint().toString());
    out->append(U", End=");
    out->append(getEndPoint().toString());
}

String Curve::getClassName() const { return U"Curve"; }

float Curve::getLength(int divisions) const {
    if ((dirty & kDirtyLength) != 0 || cachedDivisions != normalizeDivisions(divisions)) {
        updateCache(divisions);
    }
    return length;
}

bool Curve::isCacheValidFor(int divisions) const {
    return dirty == 0 && cachedDivisions == normalizeDivisions(divisions);
}

void Curve::setCachedPolyline(std::unique_ptr<Polyline> polyline) const { approximatePolyline = std::move(polyline); }

void Curve::updateCache(int divisions) const {
    if (isCacheValidFor(divisions)) {
        return;
    }
    const size_t n = static_cast<size_t>(normalizeDivisions(divisions));
    pathParameters.clear();
    std::vector<Vector> points;
    points.reserve(n + 1);
    pathParameters.reserve(n + 1);
    appendApproximation(0.0f, &points, &pathParameters, true, divisions);
    length = pathParameters.empty() ? 0.0f : pathParameters.back();
    // With a zero length the entries stay as they are (all 0); readers test the length first.
    if (length != 0.0f) {
        for (float& entry : pathParameters) {
            entry /= length;
        }
    }
    approximatePolyline = std::make_unique<Polyline>(std::move(points));
    cachedDivisions = static_cast<int>(n);
    dirty = 0;
}

std::vector<Vector> Curve::getControlPoints() const { return {}; }

std::vector<Vector> Curve::getShapePoints() const { return {getStartPoint(), getEndPoint()}; }

void Curve::findPathParameter(float lengthRatio, int* outIndex, float* outRatio, int divisions) const {
    updateCache(divisions);
    int k = 0;
    float e = 0.0f;
    const int size = static_cast<int>(pathParameters.size());
    if (length != 0.0f && size >= 2) {
        const float r = lengthRatio;
        if (!getIsClosed() && r <= 0.0f) {
            k = 0;
            e = 0.0f;
        } else if (!getIsClosed() && r >= 1.0f) {
            k = size - 2;
            e = pathParameters[static_cast<size_t>(k)];
        } else {
            const float w = std::floor(r);
            const float within = r - w;
            int lo = 0;
            int hi = size;
            k = hi / 2;
            while (hi - lo > 1) {
                if (within < pathParameters[static_cast<size_t>(k)]) {
                    hi = k;
                } else {
                    lo = k;
                }
                k = (lo + hi) / 2;
            }
            e = w + pathParameters[static_cast<size_t>(k)];
        }
    }
    *outIndex = k;
    *outRatio = e;
}

void Curve::evaluateByLength(float lengthRatio, Vector* out, int divisions) const {
    const float total = getLength(divisions);
    if (total == 0.0f) {
        *out = getStartPoint();
        return;
    }
    int k = 0;
    float e = 0.0f;
    findPathParameter(lengthRatio, &k, &e, divisions);
    // A polyline is its own approximation and keeps no cached copy.
    const Polyline* polyline = getApproximatePolyline(divisions);
    const int count = polyline != nullptr ? polyline->getPointCount() : 0;
    if (count == 0) {
        *out = getStartPoint();
        return;
    }
    const Vector a = polyline->getPoint(k);
    if (lengthRatio == e) {
        *out = a;
        return;
    }
    const Vector b = polyline->getPoint((k + 1) % count);
    const float chord = (b - a).getLength();
    // A stalled sample (zero chord) has no direction to move along.
    if (chord == 0.0f) {
        *out = a;
        return;
    }
    *out = a + (b - a) * ((lengthRatio - e) * total / chord);
}

void Curve::evaluate(float t, Vector* out) const {}

void Curve::evaluateDerivative(double t, Vector2d* out) const {
    Vector value(static_cast<float>(out->x), static_cast<float>(out->y));
    evaluateDerivative(static_cast<float>(t), &value);
    out->x = value.x;
    out->y = value.y;
}

void Curve::evaluateDerivative(float t, Vector* out) const {}

void Curve::evaluateSecondDerivative(double t, Vector2d* out) const {
    Vector value(static_cast<float>(out->x), static_cast<float>(out->y));
    evaluateSecondDerivative(static_cast<float>(t), &value);
    out->x = value.x;
    out->y = value.y;
}

void Curve::evaluateSecondDerivative(float t, Vector* out) const {}

void Curve::evaluateExtrapolated(float t, Vector* out) const {}

void Curve::evaluateExtended(float t, Vector* out) const {}

void Curve::evaluateMultipoint(const std::vector<float>& parameters, std::vector<Vector>* out) const {
    out->reserve(out->size() + parameters.size());
    for (float t : parameters) {
        Vector p;
        evaluate(t, &p);
        out->push_back(p);
    }
}

void Curve::evaluateMultipointPath(const std::vector<float>& lengthRatios, std::vector<Vector>* out) const {
    out->reserve(out->size() + lengthRatios.size());
    for (float r : lengthRatios) {
        Vector p;
        evaluateByLength(r, &p, 0);
        out->push_back(p);
    }
}

float Curve::getDistance(const Vector& point, int divisions) const {
    const int n = normalizeDivisions(divisions);
    float best = FLT_MAX;
    Vector previous;
    evaluate(0.0f, &previous);
    for (int i = 1; i <= n; ++i) {
        Vector p;
        evaluate(static_cast<float>(i) / static_cast<float>(n), &p);
        best = std::min(best, Line::getPointDistance(previous, p, point, true));
        previous = p;
    }
    return best;
}

float Curve::getLengthBetween(float t0, float t1, int divisions) const { return 0.0f; }

float Curve::getPathLengthBetween(float r0, float r1, int divisions) const {
    const Polyline* polyline = getApproximatePolyline(divisions);
    // A polyline is its own approximation and answers this itself.
    if (polyline == nullptr || polyline == static_cast<const void*>(this)) {
        return 0.0f;
    }
    return polyline->getPathLengthBetween(r0, r1, 0);
}

float Curve::getLoopLengthBetween(float t0, float t1, int divisions) const { return 0.0f; }

float Curve::getPolylineLengthBetween(float r0, float r1) const { return 0.0f; }

int Curve::getDivisionCount(float step) const {
    const float wanted = std::ceil(getLength(0) / step);
    // A step of zero or less, or a length that is no number, has no meaningful count.
    if (!std::isfinite(wanted) || !(wanted > static_cast<float>(kDefaultDivisions))) {
        return kDefaultDivisions;
    }
    return static_cast<int>(std::min(wanted, kMaxDivisionCount));
}

bool Curve::getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                            int divisions, float step) const {
    if (divisions == 0) {
        divisions = getDivisionCount(step);
    }
    updateCache(divisions);
    const Polyline* polyline = getApproximatePolyline(divisions);
    if (polyline == nullptr || polyline == static_cast<const void*>(this)) {
        return false;
    }
    if (byLength) {
        return polyline->getNearestPoint(true, point, outPoint, outParameter, 0, 1.0f);
    }
    float ratio = 0.0f;
    int segment = 0;
    if (!polyline->findNearestPoint(false, point, outPoint, &ratio, &segment, true, 0, 1.0f)) {
        return false;
    }
    const int segmentCount = polyline->getSegmentCount();
    if (outParameter != nullptr) {
        *outParameter = segmentCount > 0
                            ? (static_cast<float>(segment) + ratio) / static_cast<float>(segmentCount)
                            : 0.0f;
    }
    return true;
}

bool Curve::findParameterAtDistance(double t0, double distance, int precision, double* outT) const { return false; }

void Curve::setIsLoop(bool loop) {
    if (loop) {
        flags |= Loop;
    } else {
        flags &= ~Loop;
    }
    clearCache();
}

const Polyline* Curve::getApproximatePolyline(int divisions) const {
    if ((dirty & kDirtyPolyline) != 0 || cachedDivisions != normalizeDivisions(divisions)) {
        updateCache(divisions);
    }
    return approximatePolyline.get();
}

void Curve::cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const {}

bool Curve::getMidParameter(const std::vector<CurveIntersectingPoint>& crossings, int index, float length,
                            float* out) const {
    const int n = static_cast<int>(crossings.size());
    if (index < 0 || index >= n) {
        return false;
    }
    float next = 0.0f;
    if (index + 1 < n) {
        next = crossings[static_cast<size_t>(index) + 1].parameter.pathParameter;
    } else if (getIsClosed()) {
        next = crossings[0].parameter.pathParameter + 1.0f;
    } else {
        next = 1.0f;
    }
    const float current = crossings[static_cast<size_t>(index)].parameter.pathParameter;
    if (!((next - current) * length >= kMinimumCrossingGap)) {
        return false;
    }
    *out = std::fmod((current + next) * 0.5f, 1.0f);
    return true;
}

bool Curve::getMidPoint(bool byLength, const std::vector<CurveIntersectingPoint>& crossings, int index,
                        float length, Vector* out) const {
    float t = 0.0f;
    if (!getMidParameter(crossings, index, length, &t)) {
        return false;
    }
    if (byLength) {
        evaluateByLength(t, out, 0);
    } else {
        evaluate(t, out);
    }
    return true;
}

int Curve::findFirstTestableCrossing(const std::vector<CurveIntersectingPoint>& records, bool byLength,
                                     float length, const std::function<bool(float)>& insideAt,
                                     const CurveParameter& noPrevious, bool* insideBefore,
                                     CurveParameter* start) const {
    *insideBefore = false;
    *start = CurveParameter(-1, 0.0f, 0.0f);
    const bool wrap = getIsClosed() && !byLength;
    const int count = static_cast<int>(records.size());
    for (int i = 0; i < count; ++i) {
        const int32_t type = records[static_cast<size_t>(i)].type;
        if (type == CurveIntersectingPoint::Touch) {
            continue;
        }
        if (type != CurveIntersectingPoint::Cross) {
            return -1;
        }
        float mid = 0.0f;
        if (!getMidParameter(records, i, length, &mid)) {
            continue;
        }
        const bool in = insideAt(mid);
        const int j = wrap && i == 0 ? count : i;
        int previous = j - 1;
        if (!in) {
            for (int steps = 0; steps <= count; ++steps) {
                if (previous < 0) {
                    if (!wrap) {
                        break;
                    }
                    previous = count - 1;
                }
                if (records[static_cast<size_t>(previous)].type == CurveIntersectingPoint::Cross) {
                    break;
                }
                --previous;
            }
        }
        *start = previous >= 0 ? records[static_cast<size_t>(previous)].parameter : noPrevious;
        *insideBefore = !in;
        return i;
    }
    return -1;
}

float Curve::getCrossingParameter(const CurveParameter& parameter) const { return parameter.pathParameter; }

int Curve::findNextCrossing(bool byLength, const std::vector<CurveIntersectingPoint>& crossings,
                            const std::unordered_set<int>& skip, bool forceOpen, float length, InsideTest inside,
                            bool* outInside, CurveParameter* outFrom) const {
    *outInside = false;
    *outFrom = CurveParameter(-1, 0.0f, 0.0f);
    const bool closed = getIsClosed() && !forceOpen;
    const int n = static_cast<int>(crossings.size());
    for (int i = 0; i < n; ++i) {
        const int32_t type = crossings[static_cast<size_t>(i)].type;
        if (isSkipped(skip, i) || type == CurveIntersectingPoint::Touch || type == CurveIntersectingPoint::RunStart) {
            continue;
        }
        if (type != CurveIntersectingPoint::Cross && type != CurveIntersectingPoint::RunEnd) {
            return -1;
        }
        Vector mid;
        if (!getMidPoint(byLength, crossings, i, length, &mid)) {
            continue;
        }
        const bool isInside = inside && inside(mid);
        *outInside = isInside;
        if (isInside) {
            int j = type == CurveIntersectingPoint::RunEnd ? i - 1 : i;
            if (closed && j < 0) {
                j = n - 1;
            }
            *outFrom = j < 0 ? CurveParameter(0, 0.0f, 0.0f) : crossings[static_cast<size_t>(j)].parameter;
        } else {
            int k = i;
            if (closed && i == 0) {
                k = n;
            }
            int j = 0;
            if (type == CurveIntersectingPoint::RunEnd) {
                j = (closed && k - 1 == 0) ? n - 1 : k - 2;
            } else {
                j = k - 1;
            }
            CurveParameter found(0, 0.0f, 0.0f);
            // At most one turn: the walk meets record i itself at the latest.
            for (int steps = 0; steps <= n; ++steps) {
                if (j < 0) {
                    if (!closed) {
                        break;
                    }
                    j = n - 1;
                }
                const int32_t candidate = crossings[static_cast<size_t>(j)].type;
                if (!isSkipped(skip, j) &&
                    (candidate == CurveIntersectingPoint::Cross || candidate == CurveIntersectingPoint::RunEnd)) {
                    found = crossings[static_cast<size_t>(j)].parameter;
                    break;
                }
                --j;
            }
            *outFrom = found;
        }
        if (type == CurveIntersectingPoint::Cross) {
            *outInside = !*outInside;
        }
        return i;
    }
    return -1;
}

void Curve::collectSubsets(const std::vector<CurveIntersectingPoint>& crossings, const std::unordered_set<int>& skip,
                           bool forceOpen, int startIndex, int lastSegment, bool inside, CurveParameter from,
                           std::vector<CurveSubset>* out) const {
    const int n = static_cast<int>(crossings.size());
    if (startIndex < 0 || startIndex >= n) {
        return;
    }
    const bool closedFlag = getIsClosed();
    const bool countsOpen = !closedFlag || forceOpen;
    int i = startIndex;
    for (int step = 0; step < n; ++step) {
        const int next = i >= n - 1 ? 0 : i + 1;
        if (!isSkipped(skip, i)) {
            const CurveIntersectingPoint& record = crossings[static_cast<size_t>(i)];
            switch (record.type) {
                case CurveIntersectingPoint::Cross:
                    if (!inside) {
                        from = record.parameter;
                        inside = true;
                    } else {
                        out->push_back({this, from, record.parameter});
                        inside = false;
                        from = record.parameter;
                    }
                    break;
                case CurveIntersectingPoint::RunStart:
                    inside = !inside;
                    if (inside) {
                        from = record.parameter;
                    }
                    break;
                case CurveIntersectingPoint::RunEnd:
                    if (!inside) {
                        out->push_back({this, from, record.parameter});
                        from = record.parameter;
                    }
                    break;
                default:
                    break;
            }
        }
        i = next;
        if (next == 0 && countsOpen && inside) {
            addSubsetToEnd(crossings, lastSegment, from, out);
            if (!closedFlag) {
                return;
            }
            // A closed curve cut open at its seam: the piece goes on from the start.
            from = CurveParameter(0, 0.0f, 0.0f);
        }
    }
}

void Curve::addSubsetToEnd(const std::vector<CurveIntersectingPoint>& crossings, int lastSegment,
                           const CurveParameter& from, std::vector<CurveSubset>* out) const {
    out->push_back({this, from, CurveParameter(lastSegment, 1.0f, 1.0f)});
}

void Curve::addWholeCurveIfInside(bool byLength, int lastSegment, const std::vector<CurveIntersectingPoint>& crossings,
                                  float length, const InsideTest& inside, std::vector<CurveSubset>* out) const {
    float g = 0.0f;
    if (!crossings.empty()) {
        const float e = getCrossingParameter(crossings[0].parameter);
        if (e * length >= kMinimumCrossingGap) {
            g = e * 0.5f;
        } else {
            g = -1.0f;
            const size_t n = crossings.size();
            for (size_t k = 1; k <= n; ++k) {
                const float begin = crossings[k - 1].parameter.pathParameter;
                const float end = k < n ? crossings[k].parameter.pathParameter : 1.0f;
                if ((end - begin) * length >= kMinimumCrossingGap) {
                    g = (begin + end) * 0.5f;
                    break;
                }
            }
        }
    }
    Vector probe;
    const float t = std::fmod(g, 1.0f);
    if (byLength) {
        evaluateByLength(t, &probe, 0);
    } else {
        evaluate(t, &probe);
    }
    if (inside && inside(probe)) {
        out->push_back({this, CurveParameter(0, 0.0f, 0.0f), CurveParameter(lastSegment, 1.0f, 1.0f)});
    }
}

float Curve::getTotalLength(const std::vector<CurveSubset>& pieces) {
    float total = 0.0f;
    for (const CurveSubset& piece : pieces) {
        if (piece.curve != nullptr) {
            total += piece.curve->getLength(0);
        }
    }
    return total;
}

bool Curve::normalizeSubsets(const std::vector<CurveSubset>& subsets, float minLength, int segmentCount,
                             const Curve& curve, const SubsetLength& lengthOf, std::vector<CurveSubset>* out) {
    out->clear();
    if (subsets.empty()) {
        return false;
    }
    // 1. Even-odd merge over slots of equal (segment, ratio).
    struct Event {
        CurveParameter parameter;
        int delta;
    };
    std::vector<Event> events;
    events.reserve(subsets.size() * 2);
    for (const CurveSubset& subset : subsets) {
        events.push_back({subset.from, 1});
        events.push_back({subset.to, -1});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.parameter.segmentIndex != b.parameter.segmentIndex) {
            return a.parameter.segmentIndex < b.parameter.segmentIndex;
        }
        return a.parameter.segmentRatio < b.parameter.segmentRatio;
    });
    struct Slot {
        CurveParameter parameter;
        int sum;
        bool atEnds;
    };
    std::vector<Slot> slots;
    int running = 0;
    for (size_t i = 0; i < events.size();) {
        const CurveParameter& p = events[i].parameter;
        bool atEnds = true;
        size_t j = i;
        while (j < events.size() && events[j].parameter.segmentIndex == p.segmentIndex &&
               events[j].parameter.segmentRatio == p.segmentRatio) {
            running += events[j].delta;
            const float position = events[j].parameter.pathParameter;
            atEnds = atEnds && (position == 0.0f || position == 1.0f);
            ++j;
        }
        slots.push_back({p, running, atEnds});
        i = j;
    }
    std::vector<CurveSubset> merged;
    for (size_t i = 0; i < slots.size();) {
        if (slots[i].sum % 2 == 0) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < slots.size() && slots[j].sum % 2 != 0) {
            ++j;
        }
        if (j < slots.size()) {
            merged.push_back({&curve, slots[i].parameter, slots[j].parameter});
        }
        i = j;
    }
    bool coversWhole = std::all_of(slots.begin(), slots.end(), [](const Slot& s) { return s.atEnds; }) &&
                       events.front().parameter.pathParameter == 0.0f &&
                       events.back().parameter.pathParameter == 1.0f;
    if (coversWhole) {
        size_t first = 0;
        while (first < slots.size() && slots[first].sum == 0) {
            ++first;
        }
        for (size_t i = first; i + 1 < slots.size(); ++i) {
            if (slots[i].sum % 2 == 0) {
                coversWhole = false;
                break;
            }
        }
    }
    if (coversWhole) {
        *out = std::move(merged);
        return true;
    }

    // 2. A curve shorter than the minimum is kept whole.
    const CurveSubset whole{&curve, CurveParameter(0, 0.0f, 0.0f), CurveParameter(segmentCount, 0.0f, 1.0f)};
    if (lengthOf(whole) < minLength) {
        out->push_back(whole);
        return true;
    }

    // 3. Pieces at odd entries, gaps at even entries.
    const size_t m = merged.size();
    const size_t count = 2 * m + 1;
    std::vector<float> lengths(count);
    const CurveParameter start(0, 0.0f, 0.0f);
    const CurveParameter end(segmentCount, 0.0f, 1.0f);
    if (m == 0) {
        lengths[0] = lengthOf(whole);
    } else {
        lengths[0] = lengthOf({&curve, start, merged[0].from});
        for (size_t k = 0; k < m; ++k) {
            lengths[2 * k + 1] = lengthOf(merged[k]);
            if (k >= 1) {
                lengths[2 * k] = lengthOf({&curve, merged[k - 1].to, merged[k].from});
            }
        }
        lengths[2 * m] = lengthOf({&curve, merged[m - 1].to, end});
    }
    if (std::none_of(lengths.begin(), lengths.end(), [minLength](float l) { return l < minLength; })) {
        *out = std::move(merged);
        return false;
    }

    // 4. Keep flags; runs of short entries are settled from their neighbours.
    std::vector<bool> keep(count);
    for (size_t i = 0; i < count; ++i) {
        keep[i] = (i % 2) == 1;
    }
    for (size_t h = 0; h < count;) {
        if (!(lengths[h] < minLength)) {
            ++h;
            continue;
        }
        size_t l = h + 1;
        while (l < count && lengths[l] < minLength) {
            ++l;
        }
        const bool hasBefore = h > 0;
        const bool hasAfter = l < count;
        const bool before = hasBefore ? (((h - 1) % 2) == 1) : ((l % 2) == 1);
        const bool after = hasAfter ? ((l % 2) == 1) : before;
        const size_t runLength = l - h;
        if (runLength % 2 == 1) {
            if (h == 0 && l == count) {
                for (size_t i = h; i < l; ++i) {
                    keep[i] = true;
                }
            } else {
                float sum = 0.0f;
                for (size_t i = h; i < l; ++i) {
                    sum += lengths[i];
                }
                const bool neighbour = hasBefore ? before : after;
                const bool flag = sum < minLength ? neighbour : !neighbour;
                for (size_t i = h; i < l; ++i) {
                    keep[i] = flag;
                }
            }
        } else {
            const size_t u = (h + l) / 2;
            float s1 = 0.0f;
            float s2 = 0.0f;
            for (size_t i = h; i < u; ++i) {
                s1 += lengths[i];
            }
            for (size_t i = u; i < l; ++i) {
                s2 += lengths[i];
            }
            const bool long1 = s1 >= minLength;
            const bool long2 = s2 >= minLength;
            for (size_t i = h; i < l; ++i) {
                if (long1 == long2) {
                    keep[i] = i < u ? before : after;
                } else if (long1) {
                    keep[i] = after;
                } else {
                    keep[i] = before;
                }
            }
        }
        h = l;
    }

    // 5. Runs of kept entries become the pieces.
    auto boundaryBefore = [&merged](size_t entry) {
        return (entry % 2) == 1 ? merged[(entry - 1) / 2].from : merged[entry / 2 - 1].to;
    };
    for (size_t e = 0; e < count;) {
        if (!keep[e]) {
            ++e;
            continue;
        }
        size_t f = e + 1;
        while (f < count && keep[f]) {
            ++f;
        }
        if (e == 0 && f == count) {
            out->clear();
            out->push_back(whole);
            return true;
        }
        const CurveParameter from = e == 0 ? start : boundaryBefore(e);
        const CurveParameter to = f == count ? CurveParameter(segmentCount - 1, 1.0f, 1.0f) : boundaryBefore(f);
        out->push_back({&curve, from, to});
        e = f;
    }
    return false;
}

void Curve::clearCache() {
    dirty = kDirtyAll;
    approximatePolyline.reset();
    pathParameters.clear();
    cachedDivisions = 0;
}

String Curve::toString(bool verbose) const {
    String text = getClassName();
    text.append(U"(");
    appendDescription(&text, verbose);
    text.append(U")");
    return text;
}

float Curve::getSampledLengthBetween(float t0, float t1, int samples) const {
    const int n = normalizeDivisions(samples);
    if (std::isnan(t0) || std::isnan(t1)) {
        return 0.0f;
    }
    t0 = std::clamp(t0, -kSampledParameterLimit, kSampledParameterLimit);
    t1 = std::clamp(t1, -kSampledParameterLimit, kSampledParameterLimit);
    const float scale = static_cast<float>(n);
    const int e = static_cast<int>(std::ceil(t0 * scale));
    const int f = static_cast<int>(std::floor(t1 * scale));
    auto chord = [this, scale](int k) {
        Vector a;
        Vector b;
        evaluateFraction(static_cast<float>(k - 1), scale, &a);
        evaluateFraction(static_cast<float>(k), scale, &b);
        return (b - a).getLength();
    };
    if (e > f) {
        return chord(f + 1) * (t1 - t0) * scale;
    }
    float sum = 0.0f;
    if (e != 0) {
        sum = chord(e) * (static_cast<float>(e) - t0 * scale);
    }
    for (int k = e + 1; k <= f; ++k) {
        sum += chord(k);
    }
    if (f != n) {
        sum += chord(f + 1) * (t1 * scale - static_cast<float>(f));
    }
    return sum;
}

void Curve::setFlags(uint32_t value) {
    flags = value;
    clearCache();
}

namespace {

// Some three of the points (in index order) hold the point strictly inside their triangle.
bool isInsideSomeTriangle(const std::vector<Vector>& controls, const Vector& point) {
    auto cross = [&point](const Vector& a, const Vector& b) {
        return (static_cast<double>(b.x) - a.x) * (static_cast<double>(point.y) - a.y) -
               (static_cast<double>(b.y) - a.y) * (static_cast<double>(point.x) - a.x);
    };
    const size_t n = controls.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            for (size_t k = j + 1; k < n; ++k) {
                const double c1 = cross(controls[i], controls[j]);
                const double c2 = cross(controls[j], controls[k]);
                const double c3 = cross(controls[k], controls[i]);
                if ((c1 > 0 && c2 > 0 && c3 > 0) || (c1 < 0 && c2 < 0 && c3 < 0)) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

void Curve::getDistanceBounds(const Vector& point, float* outLower, float* outUpper) const {
    const std::vector<Vector> controls = getControlPoints();
    float nearest = FLT_MAX;
    float farthest = -1.0f;
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const float d = Line::getPointDistance(controls[i], controls[j], point, true);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
    }
    const float upper =
        std::min({(getStartPoint() - point).getLength(), (getEndPoint() - point).getLength(), farthest});
    *outUpper = upper;
    *outLower = isInsideSomeTriangle(controls, point) ? 0.0f : std::min(upper, nearest);
}

bool Curve::isInsideControlPolygon(const Vector& point) const {
    return isInsideSomeTriangle(getControlPoints(), point);
}

}  // namespace brelo
