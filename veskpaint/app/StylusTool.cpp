#include "veskpaint/app/StylusTool.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/input/PointerPosition.h"
#include "veskpaint/app/StylusSettings.h"
#include "veskpaint/app/StylusToolListener.h"
#include "veskpaint/chunk/DrawChunk.h"

namespace veskpaint {

using brelo::Vector;

namespace {

std::atomic<PressureCurveBuilder*> curveBuilder{nullptr};

constexpr int kLengthDivisions = 10;
constexpr int32_t kFreehandCubicMode = 8;
// The order in which the tool builds its curves: the default kind last.
constexpr int32_t kCurveKinds[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 5};

using Table = std::vector<Vector>;

const Table& defaultTable(bool alternative) {
    static const Table normal{{0.0f, 0.8333333f}, {0.5f, 0.5f}, {0.8f, 0.0f}};
    static const Table other{{0.0f, 0.9166667f}, {0.5f, 0.875f}, {1.0f, 0.8333333f}};
    return alternative ? other : normal;
}

// The built-in control points of a kind; null for kinds that take the default table.
const Table* builtInTable(int32_t kind, bool alternative) {
    static const Table k1[2] = {{{0, 0.95f}, {0.5f, 0.5f}, {0.8f, 0}}, {{0, 0.95f}, {0.5f, 0.925f}, {1, 0.9f}}};
    static const Table k2[2] = {{{0, 0.9375f}, {0.5f, 0.5f}, {0.8f, 0}},
                                {{0, 0.9375f}, {0.5f, 0.90625f}, {1, 0.875f}}};
    static const Table k3[2] = {{{0, 0.9f}, {1, 0}}, {{0, 1}, {1, 0.8888889f}}};
    static const Table k4[2] = {{{0, 1}, {0.25f, 0.607f}, {0.387f, 0}},
                                {{0, 0.5833334f}, {0.5f, 0.375f}, {1, 0.1666667f}}};
    static const Table k6[2] = {{{0, 0.95f}, {0.472f, 0.523f}, {1, 0}}, {{0, 0.909f}, {0.986f, 0.75f}}};
    static const Table k9[2] = {{{0, 0.961f}, {0.589f, 0.704f}, {0.826f, 0}},
                                {{0, 0.961f}, {0.465f, 0.906f}, {0.984f, 0.751f}}};
    static const Table k10[2] = {{{0, 0.961f}, {0.8f, 0.3f}, {1, 0}}, {{0, 0.961f}, {0.465f, 0.906f}, {0.984f, 0.821f}}};
    static const Table k11[2] = {{{0, 0.95f}, {0.55f, 0.6f}, {1, 0}}, {{0, 0.95f}, {0.55f, 0.9f}, {1, 0.8f}}};
    const int index = alternative ? 1 : 0;
    switch (kind) {
        case 1: return &k1[index];
        case 2: return &k2[index];
        case 3: return &k3[index];
        case 4: return &k4[index];
        case 6: return &k6[index];
        case 9: return &k9[index];
        case 10:
        case 12:
        case 13:
        case 14: return &k10[index];
        case 11:
        case 15: return &k11[index];
        default: return nullptr;
    }
}

// Straight pieces through the points, from (0, first y) to (1, last y).
void buildStraightCurve(const std::vector<Vector>& points, std::vector<Vector>* out) {
    out->clear();
    if (points.empty()) {
        return;
    }
    out->push_back(Vector(0.0f, points.front().y));
    for (const Vector& point : points) {
        out->push_back(point);
    }
    out->push_back(Vector(1.0f, points.back().y));
}

// y of the sampled curve at x; false outside the curve.
bool curveValueAt(const std::vector<Vector>& curve, float x, float* y) {
    if (!(x >= 0.0f && x <= 1.0f)) {
        return false;
    }
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
        const Vector& a = curve[i];
        const Vector& b = curve[i + 1];
        if (x < a.x || x > b.x) {
            continue;
        }
        *y = b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        return true;
    }
    return false;
}

}  // namespace

void PressureCurveBuilder::install(PressureCurveBuilder* builder) { curveBuilder.store(builder); }

PressureCurveBuilder* PressureCurveBuilder::get() { return curveBuilder.load(); }

StylusTool::StylusTool(StylusToolListener* listener) : listener(listener) {
    for (int32_t kind : kCurveKinds) {
        rebuildPressureCurve(kind);
    }
}

StylusTool::~StylusTool() { clearPressureSamples(); }

int32_t StylusTool::getPressureCurveKind(int32_t stylusType) {
    switch (stylusType) {
        case 0: return 0;
        case 10: return 6;
        case 11: return 2;
        case 12: return 4;
        case 13: return 3;
        case 14: return 9;
        case 15: return 10;
        case 16: return 11;
        case 17: return 12;
        case 18: return 13;
        case 19: return 14;
        case 20: return 15;
        default: return 5;
    }
}

std::vector<Vector> StylusTool::getPressureCurvePoints(int32_t kind) {
    std::vector<Vector> points;
    if (kind == 0) {
        getDefaultPressureCurvePoints(0, false, &points);
        return points;
    }
    if (StylusSettings* settings = StylusSettings::get()) {
        if (settings->getPressureCurvePoints(kind, &points) && points.size() >= 2) {
            return points;
        }
    }
    getDefaultPressureCurvePoints(kind, false, &points);
    return points;
}

void StylusTool::getDefaultPressureCurvePoints(int32_t kind, bool alternative, std::vector<Vector>* out) {
    out->clear();
    if (kind == 5 || kind == 7) {
        *out = defaultTable(alternative);
    } else if (kind == 8) {
        *out = defaultTable(true);
    } else if (const Table* table = builtInTable(kind, alternative)) {
        *out = *table;
    } else {
        *out = {Vector(0.0f, 1.0f), Vector(1.0f, 0.0f)};
    }
}

float StylusTool::getPressureScale(int32_t kind) {
    switch (kind) {
        case 1: return 10.0f;
        case 2: return 8.0f;
        case 3:
        case 12:
        case 14: return 9.0f;
        case 4: return 1.2f;
        case 5:
        case 9:
        case 11:
        case 15: return 6.0f;
        case 6:
        case 10:
        case 13: return 12.0f;
        default: return 1.0f;
    }
}

void StylusTool::rebuildPressureCurve(int32_t kind) {
    if (kind == 0) {
        return;
    }
    const std::vector<Vector> points = getPressureCurvePoints(kind);
    std::vector<Vector> curve;
    if (PressureCurveBuilder* builder = PressureCurveBuilder::get()) {
        builder->buildPressureCurve(points, &curve);
    } else {
        buildStraightCurve(points, &curve);
    }
    pressureCurves[kind] = std::move(curve);
}

const std::vector<Vector>* StylusTool::getPressureCurve(int32_t kind) const {
    auto found = pressureCurves.find(kind);
    return found != pressureCurves.end() ? &found->second : nullptr;
}

void StylusTool::applyPressureCurve(float pressure, float* out) {
    if (listener == nullptr) {
        return;
    }
    const int32_t kind = listener->getPressureCurveKind(this, isPenPointer(), hasTouchPressure);
    const std::vector<Vector>* curve = kind != 0 ? getPressureCurve(kind) : nullptr;
    float y = 0.0f;
    if (curve != nullptr && curveValueAt(*curve, pressure, &y)) {
        *out = 1.0f - y;
    }
}

float StylusTool::scalePressure(float value) {
    if (!active || listener == nullptr) {
        return value;
    }
    return value * getPressureScale(listener->getPressureCurveKind(this, isPenPointer(), hasTouchPressure));
}

void StylusTool::getPressureAdjustedValue(const StylusBrushQuery* brush, float pressure, float* out) const {
    if (brush == nullptr) {
        return;
    }
    float base = 0.0f;
    float recordFactor = 0.0f;
    float toolFactor = 0.0f;
    brush->getPressureParameters(&base, &recordFactor, &toolFactor);
    *out = base;
    if (!std::isnan(pressure)) {
        const float m = 1.0f - (1.0f - pressure) * recordFactor * toolFactor;
        if (m > 1.0f) {
            *out = base * m;
        }
    }
}

void StylusTool::applyPositionOffset(std::vector<brelo::PointerPosition>& pointers) const {
    StylusSettings* settings = StylusSettings::get();
    if (settings == nullptr) {
        return;
    }
    const Vector offset = settings->getTouchOffset();
    if (offset.x == 0.0f && offset.y == 0.0f) {
        return;
    }
    for (brelo::PointerPosition& pointer : pointers) {
        pointer.position = pointer.position + offset;
        pointer.secondPosition = pointer.secondPosition + offset;
        pointer.previousPosition = pointer.previousPosition + offset;
    }
}

void StylusTool::setDrawingPointer(const brelo::PointerPosition& pointer) {
    pointerKind = pointer.penEnd;
    hasTouchPressure = (pointer.flags & kTouchPressureFlag) != 0;
}

bool StylusTool::canRecordPressureSamples() {
    if (!active || listener == nullptr || samplesNormalized) {
        return false;
    }
    StylusRulerQuery* ruler = listener->getRulerTool(this);
    StylusStabilizationQuery* stabilization = listener->getStabilizationTool(this);
    if (ruler == nullptr || stabilization == nullptr) {
        return false;
    }
    if (ruler->isRulerEnabled(false) || !stabilization->isStabilizationActive() ||
        !stabilization->isFreehandDrawingMode(stabilization->getDrawingModeType())) {
        return false;
    }
    return listener->isStylusPressureEnabled(this, isPenPointer());
}

void StylusTool::addPressureSample(const StylusBrushQuery* brush, float distance, float pressure) {
    if (brush == nullptr || brush->refusesPressureSamples() || !canRecordPressureSamples()) {
        return;
    }
    OriginalPressureSubChunk sample;
    sample.Distance = distance;
    sample.Pressure = pressure;
    pressureSamples.push_back(sample);
    ownsSamples = true;
}

void StylusTool::addPressureSampleFromLastPoint(const StylusBrushQuery* brush) {
    if (brush == nullptr || brush->refusesPressureSamples() || !canRecordPressureSamples()) {
        return;
    }
    float distance = 0.0f;
    float pressure = 0.0f;
    if (!brush->getLastStrokePoint(&distance, &pressure)) {
        return;
    }
    OriginalPressureSubChunk sample;
    sample.Distance = distance;
    sample.Pressure = pressure;
    pressureSamples.push_back(sample);
    ownsSamples = true;
}

void StylusTool::normalizePressureSamples(const StylusBrushQuery*) {
    if (!canRecordPressureSamples() || pressureSamples.empty()) {
        return;
    }
    float last = pressureSamples.back().Distance;
    if (last == 0.0f) {
        last = 1.0f;
    }
    for (OriginalPressureSubChunk& sample : pressureSamples) {
        sample.Distance /= last;
    }
    samplesNormalized = true;
}

void StylusTool::computeMidpointLength(const std::vector<Vector>& points) {
    strokeLength = 0.0f;
    const size_t n = points.size();
    if (n < 2) {
        return;
    }
    Vector previousMid = (points[0] + points[1]) * 0.5f;
    float length = (previousMid - points[0]).getLength();
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vector mid = (points[i] + points[i + 1]) * 0.5f;
        length += brelo::Bezier(previousMid, points[i], mid).getLengthBetween(0.0f, 1.0f, kLengthDivisions);
        previousMid = mid;
    }
    length += (points[n - 1] - previousMid).getLength();
    strokeLength = length;
}

void StylusTool::computeCubicLength(std::vector<Vector> points, std::vector<Vector> handles, int32_t curveMode,
                                    bool loop) {
    strokeLength = 0.0f;
    const int segments = static_cast<int>(points.size()) - 1;
    if (segments < 1) {
        return;
    }
    brelo::BezierCubicConnected curve(std::move(points), curveMode, loop, false, std::move(handles));
    const int available = std::min(segments, curve.getSegmentCount());
    float length = 0.0f;
    for (int i = 0; i < available; ++i) {
        if (std::unique_ptr<brelo::Curve> segment = curve.getSegmentCurve(i)) {
            length += segment->getLengthBetween(0.0f, 1.0f, kLengthDivisions);
        }
    }
    strokeLength = length;
}

void StylusTool::computeStrokeLength(const std::vector<Vector>& points, const std::vector<Vector>& handles,
                                     int32_t curveMode) {
    if (!samplesNormalized) {
        return;
    }
    if (handles.empty()) {
        computeMidpointLength(points);
    } else {
        computeCubicLength(points, handles, curveMode, false);
    }
}

void StylusTool::computeStrokeLength(const DrawChunk& chunk) {
    if (active) {
        return;
    }
    std::vector<Vector> points;
    points.reserve(chunk.Points.size());
    for (const auto& point : chunk.Points) {
        points.emplace_back(point->X, point->Y);
    }
    if (chunk.getDrawingMode() != kFreehandCubicMode) {
        computeMidpointLength(points);
    } else {
        computeCubicLength(std::move(points), chunk.ControlPoints, chunk.getFigureCurveMode(),
                           (chunk.Flag & DrawChunk::kFlagClosed) != 0);
    }
}

void StylusTool::getSampledPressure(float distance, float* out) const {
    if (!samplesNormalized) {
        return;
    }
    const float r = distance / strokeLength;
    for (size_t i = 0; i < pressureSamples.size(); ++i) {
        const OriginalPressureSubChunk& sample = pressureSamples[i];
        if (r < sample.Distance) {
            if (i == 0) {
                *out = sample.Pressure;
                return;
            }
            const OriginalPressureSubChunk& before = pressureSamples[i - 1];
            const float t = (r - before.Distance) / (sample.Distance - before.Distance);
            *out = (1.0f - t) * before.Pressure + t * sample.Pressure;
            return;
        }
    }
    *out = 0.0f;
}

void StylusTool::attachPressureSamples(DrawChunk& chunk) {
    if (!active || !samplesNormalized) {
        return;
    }
    chunk.Flag |= DrawChunk::kFlagOriginalPressures;
    std::vector<std::unique_ptr<OriginalPressureSubChunk>> records;
    records.reserve(pressureSamples.size());
    for (const OriginalPressureSubChunk& sample : pressureSamples) {
        records.push_back(std::make_unique<OriginalPressureSubChunk>(sample));
    }
    chunk.setOriginalPressures(std::move(records));
    pressureSamples.clear();
    samplesNormalized = false;
    ownsSamples = false;
}

void StylusTool::loadPressureSamples(DrawChunk& chunk, bool takeOwnership) {
    if (active || chunk.Points.size() < 2 || (chunk.Flag & DrawChunk::kFlagOriginalPressures) == 0 ||
        chunk.OriginalPressures.empty()) {
        return;
    }
    pressureSamples.clear();
    for (const auto& sample : chunk.OriginalPressures) {
        pressureSamples.push_back(*sample);
    }
    if (takeOwnership) {
        chunk.OriginalPressures.clear();
    }
    computeStrokeLength(chunk);
    samplesNormalized = true;
    samplesLoaded = true;
    ownsSamples = takeOwnership;
}

void StylusTool::clearPressureSamples() {
    pressureSamples.clear();
    ownsSamples = false;
    samplesNormalized = false;
}

void StylusTool::releaseLoadedSamples() {
    if (!samplesLoaded) {
        return;
    }
    if (!active) {
        clearPressureSamples();
    }
    samplesLoaded = false;
}

void StylusTool::getState(State* out) const {
    out->active = active;
    out->samplesNormalized = samplesNormalized;
    out->samplesLoaded = samplesLoaded;
    out->ownsSamples = ownsSamples;
    out->strokeLength = strokeLength;
    out->pointerKind = pointerKind;
    out->pressureSamples = pressureSamples;
    out->hasTouchPressure = hasTouchPressure;
}

void StylusTool::setState(State&& state) {
    active = state.active;
    samplesNormalized = state.samplesNormalized;
    samplesLoaded = state.samplesLoaded;
    ownsSamples = state.ownsSamples;
    strokeLength = state.strokeLength;
    pointerKind = state.pointerKind;
    pressureSamples = std::move(state.pressureSamples);
    hasTouchPressure = state.hasTouchPressure;
}

}  // namespace veskpaint
