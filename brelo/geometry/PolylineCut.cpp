#include "brelo/geometry/PolylineCut.h"

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/PolygonProximity.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

using Record = CurveIntersectingPoint;

Record makeRecord(int32_t type, const Vector& point, float ratio) {
    Record record;
    record.type = type;
    record.point = point;
    record.parameter.segmentRatio = ratio;
    return record;
}

Record makeRunRecord(int32_t type, const Vector& point, float ratio, const Vector& curveBackward,
                     const Vector& polygonBackward, const Vector& curveForward, const Vector& polygonForward) {
    Record record = makeRecord(type, point, ratio);
    record.curveBackward = curveBackward;
    record.polygonBackward = polygonBackward;
    record.curveForward = curveForward;
    record.polygonForward = polygonForward;
    return record;
}

// The corner of a run record: the polygon's path through the record's point.
ThreePointsPolyline getRecordCorner(const Record& record) {
    return ThreePointsPolyline(false, record.point + record.polygonBackward, record.point,
                               record.point + record.polygonForward);
}

}  // namespace

std::vector<CurveIntersectingPoint> intersectCorners(const ThreePointsPolyline& a, const ThreePointsPolyline& b) {
    const Vector aStart = a.getStartPoint();
    const Vector aEnd = a.getEndPoint();
    const Vector bStart = b.getStartPoint();
    const Vector bEnd = b.getEndPoint();
    if (b.isPointOnLine(aStart, nullptr) && b.isPointOnLine(aEnd, nullptr)) {
        if (aStart == bStart && !b.isPointOnHalfLine(aEnd, nullptr)) {
            return {makeRecord(a.classifyVertexContact(b), aStart, 0.0f)};
        }
        return {};
    }
    if (bEnd == aStart) {
        // The meeting belongs to the polygon's next segment.
        return {};
    }
    const Vector aDirection = a.getDirection();
    const Vector bDirection = b.getDirection();
    const float denominator = static_cast<float>(aDirection.crossPrecise(bDirection));
    if (denominator == 0.0f) {
        return {};
    }
    const Vector startOffset = bStart - aStart;
    const float w = static_cast<float>(startOffset.crossPrecise(bDirection)) / denominator;
    const float v = static_cast<float>(startOffset.crossPrecise(aDirection)) / denominator;
    // Half-open segments: each end point belongs to the next segment.
    if (!(w >= 0.0f && w < 1.0f && v >= 0.0f && v < 1.0f)) {
        return {};
    }
    if (b.isPointOnSegment(aStart, false, nullptr)) {
        return {makeRecord(a.classifyVertexContact(b), aStart, 0.0f)};
    }
    if (!a.isPointOnSegment(bStart, true, nullptr)) {
        return {makeRecord(Record::Cross, aDirection * w + aStart, w)};
    }
    // The polygon's vertex lies inside the curve segment; its corner decides.
    if (b.isFirstSegment) {
        return {};
    }
    return {makeRecord(b.classifyVertexContact(a), bStart, a.getProjectionRatio(bStart))};
}

std::vector<CurveIntersectingPoint> getTouchingPoints(const ThreePointsPolyline& a, const ThreePointsPolyline& b) {
    const Vector aStart = a.getStartPoint();
    const Vector aEnd = a.getEndPoint();
    const Vector bStart = b.getStartPoint();
    const Vector aDirection = a.getDirection();
    const Vector bDirection = b.getDirection();
    if (a.isPointOnSegment(bStart, true, nullptr)) {
        const Vector bPrevious = b.getEffectivePreviousPoint();
        if (bPrevious == bStart) {
            return {};
        }
        if (aStart != bStart) {
            if (!a.isPointOnLine(bPrevious, nullptr)) {
                return {};
            }
            const int32_t type = Vector::isOnRay(bPrevious, bStart, aEnd) ? Record::RunStart : Record::RunEnd;
            return {makeRunRecord(type, bStart, a.getProjectionRatio(bStart), aStart - aEnd,
                                  -b.getIncomingDirection(), aDirection, bDirection)};
        }
        return {makeRunRecord(a.classifyRunContact(b), bStart, 0.0f, -a.getIncomingDirection(),
                              -b.getIncomingDirection(), aDirection, bDirection)};
    }
    if (b.isPointOnSegment(aStart, true, nullptr) && !a.isFirstSegment) {
        return {makeRunRecord(a.classifyRunContact(b), aStart, 0.0f, -a.getIncomingDirection(), -bDirection,
                              aDirection, bDirection)};
    }
    return {};
}

std::vector<CurveIntersectingPoint> getOverlapPoints(const ThreePointsPolyline& a, const ThreePointsPolyline& b) {
    const Vector aStart = a.getStartPoint();
    const Vector aEnd = a.getEndPoint();
    const Vector bStart = b.getStartPoint();
    const Vector bEnd = b.getEndPoint();
    const Vector aDirection = a.getDirection();
    const Vector bDirection = b.getDirection();
    const Vector aIncoming = a.getIncomingDirection();
    const Vector bIncoming = b.getIncomingDirection();
    if (a.isPointOnSegment(bStart, true, nullptr)) {
        if (bStart == aStart) {
            return {makeRunRecord(a.classifyRunContact(b), aStart, 0.0f, -aIncoming, -bIncoming, aDirection,
                                  bDirection)};
        }
        const float ratio = a.getProjectionRatio(bStart);
        if (Vector::isOnRay(bEnd, bStart, aEnd)) {
            // The polygon runs forward along the curve.
            if (!b.isFirstSegment && a.isPointOnLine(b.previousPoint, nullptr)) {
                return {};  // the run began at an earlier polygon segment
            }
            return {makeRunRecord(Record::RunStart, bStart, ratio, -aDirection, -bIncoming, aDirection, bDirection)};
        }
        // The polygon runs backward along the curve.
        std::vector<Record> records;
        if (!a.isPointOnHalfLine(bEnd, nullptr) && !b.isPointOnLine(a.getEffectivePreviousPoint(), nullptr)) {
            records.push_back(
                makeRunRecord(Record::RunStart, aStart, 0.0f, -aIncoming, -bDirection, aDirection, bDirection));
        }
        if (b.isFirstSegment || !a.isPointOnLine(b.previousPoint, nullptr)) {
            records.push_back(
                makeRunRecord(Record::RunEnd, bStart, ratio, -aDirection, -bIncoming, aDirection, bDirection));
        }
        return records;
    }
    if (a.isPointOnHalfLine(bStart, nullptr)) {
        // The polygon segment starts beyond the curve segment.
        if (a.isPointOnHalfLine(bEnd, nullptr)) {
            return {};
        }
        return {makeRunRecord(a.classifyRunContact(b), aStart, 0.0f, -aIncoming, -bDirection, aDirection,
                              bDirection)};
    }
    // The polygon segment starts behind the curve segment's start.
    if (!a.isPointOnHalfLine(bEnd, nullptr) || bEnd == aStart) {
        return {};
    }
    if (!a.isFirstSegment && b.isPointOnLine(a.previousPoint, nullptr)) {
        return {};
    }
    return {makeRunRecord(Record::RunStart, aStart, 0.0f, -aIncoming, -bDirection, aDirection, bDirection)};
}

std::vector<CurveIntersectingPoint> getIntersectingPoints(const ThreePointsPolyline& curveCorner,
                                                          const ThreePointsPolyline& polygonCorner, int segmentIndex,
                                                          float startParameter, float endParameter) {
    const auto place = [&](Record* record) {
        const float ratio = record->parameter.segmentRatio;
        record->parameter.segmentIndex = segmentIndex;
        record->parameter.pathParameter = (1.0f - ratio) * startParameter + ratio * endParameter;
    };
    std::vector<Record> records = intersectCorners(curveCorner, polygonCorner);
    if (!records.empty() && (records[0].type == Record::Touch || records[0].type == Record::Cross)) {
        place(&records[0]);
        return records;
    }
    records.clear();
    if (areSegmentsNear(curveCorner, polygonCorner, 0.0f)) {
        const bool collinear = curveCorner.isPointOnLine(polygonCorner.getStartPoint(), nullptr) &&
                               curveCorner.isPointOnLine(polygonCorner.getEndPoint(), nullptr);
        records = collinear ? getOverlapPoints(curveCorner, polygonCorner)
                            : getTouchingPoints(curveCorner, polygonCorner);
    }
    std::vector<Record> runs;
    for (Record& record : records) {
        if (record.type == Record::RunStart || record.type == Record::RunEnd) {
            place(&record);
            runs.push_back(record);
        }
    }
    return runs;
}

std::unordered_set<int> getIgnoredIntersections(const std::vector<CurveIntersectingPoint>& records, int segmentCount,
                                                bool closed) {
    std::unordered_set<int> ignored;
    const int count = static_cast<int>(records.size());
    for (int i = 0; i < count; ++i) {
        const Record& record = records[i];
        if (record.type < Record::Touch || record.type > Record::RunEnd) {
            return {};
        }
        if (record.type != Record::RunStart) {
            continue;
        }
        const bool last = i == count - 1;
        if (last && !closed) {
            continue;
        }
        const int j = last ? 0 : i + 1;
        // An open curve that starts on the boundary has no side to come from.
        const bool suppressed = !closed && !last && record.parameter.pathParameter == 0.0f;
        const Record& partner = records[j];
        const int sideBefore = getRecordCorner(record).getSide(record.point + record.curveBackward);
        const int sideAfter = getRecordCorner(partner).getSide(partner.point + partner.curveForward);
        if (!suppressed && (sideBefore == 0 || sideAfter == 0 || sideBefore == sideAfter)) {
            ignored.insert(i);
            ignored.insert(j);
        }
    }
    return ignored;
}

}  // namespace brelo
