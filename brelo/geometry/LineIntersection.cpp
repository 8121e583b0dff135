#include "brelo/geometry/LineIntersection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Line.h"

namespace brelo {

namespace {

// Ties on the sweep line are broken this far further along it.
constexpr float kTieBreakStep = 0.001f;

// Strict order of floats with NaN after every number.
bool lessTotal(float a, float b) {
    if (std::isnan(a)) {
        return false;
    }
    if (std::isnan(b)) {
        return true;
    }
    return a < b;
}

bool sweepBefore(const Vector& a, const Vector& b) {
    if (lessTotal(a.y, b.y)) {
        return true;
    }
    if (lessTotal(b.y, a.y)) {
        return false;
    }
    return lessTotal(a.x, b.x);
}

bool contains(const LineIntersection::IndexSet& set, int s) { return set.find(s) != set.end(); }

void record(int s, const Vector& point, LineIntersection::PointsByLine* pointsByLine,
            LineIntersection::LinesByPoint* linesByPoint) {
    (*linesByPoint)[point].insert(s);
    (*pointsByLine)[s].insert(point);
}

void addPair(const Vector& point, int a, int b, std::unordered_map<Vector, LineIntersection::IndexSet>* newEvents) {
    auto& set = (*newEvents)[point];
    set.insert(a);
    set.insert(b);
}

}  // namespace

// Access for the file-local helpers below to the protected working types.
struct LineIntersectionAccess : LineIntersection {
    using LineIntersection::Segment;
    using LineIntersection::Segments;
    using LineIntersection::XCache;
};

namespace {

using Segment = LineIntersectionAccess::Segment;
using Segments = LineIntersectionAccess::Segments;
using XCache = LineIntersectionAccess::XCache;

// x of segment s on the sweep line at y. Cached per sweep line (vertical segments need no
// cache) so that each position is interpolated once and event points stay pinned.
float xOnSweepLine(int s, float y, const Segments& lines, XCache* cache) {
    if (s < 0 || static_cast<size_t>(s) >= lines.size()) {
        return kFloatInfinity;
    }
    const Segment& line = lines[static_cast<size_t>(s)];
    if (line.horizontal) {
        return kFloatInfinity;
    }
    if (cache != nullptr) {
        if (const float* cached = cache->find(s)) {
            return *cached;
        }
    }
    if (line.start.x == line.end.x) {
        return line.start.x;
    }
    const float x = (line.end.x - line.start.x) / (line.end.y - line.start.y) * (y - line.start.y) + line.start.x;
    if (cache != nullptr) {
        cache->emplace(s, x);
    }
    return x;
}

// The same without any cache: what a cache that is empty at the start of a comparison gives.
float xFresh(const Segment& line, float y) {
    if (line.horizontal) {
        return kFloatInfinity;
    }
    if (line.start.x == line.end.x) {
        return line.start.x;
    }
    return (line.end.x - line.start.x) / (line.end.y - line.start.y) * (y - line.start.y) + line.start.x;
}

// Adds a and b at their crossing when it lies on both segments below the sweep line;
// segments sharing their lower end are paired there.
void testPair(int a, int b, float sweepY, const std::vector<Line>& lineValues, const Segments& lines,
              std::unordered_map<Vector, LineIntersection::IndexSet>* newEvents) {
    const Vector& lowerA = lines[static_cast<size_t>(a)].lower;
    if (lowerA == lines[static_cast<size_t>(b)].lower) {
        addPair(lowerA, a, b, newEvents);
        return;
    }
    Vector point;
    float ratioA = 0.0f;
    float ratioB = 0.0f;
    if (!lineValues[static_cast<size_t>(a)].getIntersection(lineValues[static_cast<size_t>(b)], &point, &ratioA,
                                                            &ratioB)) {
        return;
    }
    if (ratioA < 0.0f || ratioA > 1.0f || ratioB < 0.0f || ratioB > 1.0f || !(point.y > sweepY)) {
        return;
    }
    addPair(point, a, b, newEvents);
}

}  // namespace

LineIntersection::LineEvent::LineEvent(int kind, const Vector& eventPoint, IndexSet lines) : point(eventPoint) {
    switch (kind) {
        case kKindStart:
            startLines = std::move(lines);
            break;
        case kKindCrossing:
            crossingLines = std::move(lines);
            break;
        default:
            endLines = std::move(lines);
            break;
    }
}

bool LineIntersection::SweepOrder::operator()(const Vector& a, const Vector& b) const { return sweepBefore(a, b); }

const float* LineIntersection::XCache::find(int s) const {
    const size_t i = static_cast<size_t>(s);
    return stamps[i] == generation ? &values[i] : nullptr;
}

void LineIntersection::XCache::emplace(int s, float x) {
    const size_t i = static_cast<size_t>(s);
    if (stamps[i] != generation) {
        stamps[i] = generation;
        values[i] = x;
    }
}

LineIntersection::Segments LineIntersection::readSegments(const std::vector<Line>& lines) {
    Segments segments;
    segments.reserve(lines.size());
    for (const Line& line : lines) {
        Segment segment;
        segment.start = line.getStartPoint();
        segment.end = line.getEndPoint();
        const bool reversed = sweepBefore(segment.end, segment.start);
        segment.upper = reversed ? segment.end : segment.start;
        segment.lower = reversed ? segment.start : segment.end;
        const Vector d = segment.lower - segment.upper;
        segment.angle = radiansToDegrees(std::atan2(d.y, d.x));
        segment.horizontal = segment.start.y == segment.end.y;
        segment.degenerate = segment.start == segment.end;
        segments.push_back(segment);
    }
    return segments;
}

void LineIntersection::getIntersections(const std::vector<Line>& lineValues, PointsByLine* pointsByLine,
                                        LinesByPoint* linesByPoint) {
    if (pointsByLine == nullptr || linesByPoint == nullptr) {
        return;
    }
    const Segments lines = readSegments(lineValues);
    EventQueue queue;
    createEvents(lines, &queue);
    Status status;
    XCache cache(lines.size());
    IndexSet activeHorizontals;
    float previousY = kFloatInfinity;
    while (!queue.empty()) {
        const auto current = queue.begin();
        const LineEvent& event = current->second;
        if (event.point.y != previousY) {
            cache.clear();
            activeHorizontals.clear();
            cacheEventPositions(current, queue, &cache);
            previousY = event.point.y;
        }
        updateStatus(event, lines, &status, &cache);
        size_t first = 0;
        size_t last = 0;
        reportIntersections(event, lines, status, activeHorizontals, &cache, pointsByLine, linesByPoint, &first,
                            &last);
        addNewEvents(event, lineValues, lines, status, first, last, &cache, &activeHorizontals, &queue);
        queue.erase(current);
    }
}

void LineIntersection::createEvents(const Segments& lines, EventQueue* queue) {
    if (queue == nullptr) {
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const int index = static_cast<int>(i);
        const Vector& upper = lines[i].upper;
        const Vector& lower = lines[i].lower;
        const auto atUpper = queue->find(upper);
        if (atUpper == queue->end()) {
            queue->emplace(upper, LineEvent(LineEvent::kKindStart, upper, {index}));
        } else {
            atUpper->second.startLines.insert(index);
        }
        const auto atLower = queue->find(lower);
        if (atLower == queue->end()) {
            queue->emplace(lower, LineEvent(LineEvent::kKindEnd, lower, {index}));
        } else {
            atLower->second.endLines.insert(index);
        }
    }
}

void LineIntersection::cacheEventPositions(EventQueue::const_iterator first, const EventQueue& queue,
                                           XCache* cache) {
    if (cache == nullptr || first == queue.end()) {
        return;
    }
    const float y = first->second.point.y;
    for (auto it = first; it != queue.end() && it->second.point.y == y; ++it) {
        const LineEvent& event = it->second;
        for (const IndexSet* set : {&event.endLines, &event.crossingLines, &event.startLines}) {
            for (int s : *set) {
                cache->emplace(s, event.point.x);
            }
        }
    }
}

void LineIntersection::updateStatus(const LineEvent& event, const Segments& lines, Status* status, XCache* cache) {
    if (status == nullptr || cache == nullptr) {
        return;
    }
    if (!event.endLines.empty()) {
        status->erase(std::remove_if(status->begin(), status->end(),
                                     [&](int s) {
                                         return contains(event.endLines, s) &&
                                                !lines[static_cast<size_t>(s)].horizontal;
                                     }),
                      status->end());
    }
    for (int s : event.startLines) {
        if (!lines[static_cast<size_t>(s)].horizontal) {
            status->push_back(s);
        }
    }

    // Order by x on the sweep line, ties by x a little further along. Each sweep-line key
    // is taken once; the status is nearly sorted from the previous event, so an insertion
    // sort costs little more than the keys, and it stays within bounds even where NaN
    // coordinates make the order inconsistent.
    struct Keyed {
        float x;
        int s;
    };
    const float y = event.point.y;
    const float nextY = y + kTieBreakStep;
    std::vector<Keyed> keyed;
    keyed.reserve(status->size());
    for (int s : *status) {
        keyed.push_back({xOnSweepLine(s, y, lines, cache), s});
    }
    const auto before = [&](const Keyed& a, const Keyed& b) {
        if (a.x != b.x) {
            return a.x < b.x;
        }
        return xFresh(lines[static_cast<size_t>(a.s)], nextY) < xFresh(lines[static_cast<size_t>(b.s)], nextY);
    };
    for (size_t i = 1; i < keyed.size(); ++i) {
        const Keyed moving = keyed[i];
        size_t j = i;
        while (j > 0 && before(moving, keyed[j - 1])) {
            keyed[j] = keyed[j - 1];
            --j;
        }
        keyed[j] = moving;
    }
    for (size_t i = 0; i < keyed.size(); ++i) {
        (*status)[i] = keyed[i].s;
    }
}

void LineIntersection::reportIntersections(const LineEvent& event, const Segments& lines, const Status& status,
                                           const IndexSet& activeHorizontals, XCache* cache,
                                           PointsByLine* pointsByLine, LinesByPoint* linesByPoint, size_t* first,
                                           size_t* last) {
    if (cache == nullptr || pointsByLine == nullptr || linesByPoint == nullptr || first == nullptr ||
        last == nullptr) {
        return;
    }
    const Vector& point = event.point;
    int degenerate = 0;
    for (int s : event.startLines) {
        if (lines[static_cast<size_t>(s)].degenerate) {
            ++degenerate;
        }
    }
    const int startCount = static_cast<int>(event.startLines.size());
    const int endCount = static_cast<int>(event.endLines.size());

    for (int s : event.crossingLines) {
        record(s, point, pointsByLine, linesByPoint);
    }
    if (startCount - degenerate > 0) {
        for (int s : event.endLines) {
            record(s, point, pointsByLine, linesByPoint);
        }
        for (int s : activeHorizontals) {
            record(s, point, pointsByLine, linesByPoint);
        }
    }
    if (startCount > 1 || !event.crossingLines.empty() || endCount - degenerate > 0 || !activeHorizontals.empty()) {
        for (int s : event.startLines) {
            record(s, point, pointsByLine, linesByPoint);
        }
    }

    const float y = point.y;
    const auto begin = std::lower_bound(status.begin(), status.end(), point.x, [&](int s, float x) {
        return xOnSweepLine(s, y, lines, cache) < x;
    });
    size_t index = static_cast<size_t>(begin - status.begin());
    *first = index;
    for (; index < status.size(); ++index) {
        const int s = status[index];
        if (xOnSweepLine(s, y, lines, cache) != point.x) {
            break;
        }
        if (event.startLines.empty() || contains(event.startLines, s) || contains(event.crossingLines, s) ||
            contains(event.endLines, s)) {
            continue;
        }
        // s passes through the event point's interior.
        record(s, point, pointsByLine, linesByPoint);
        cache->emplace(s, point.x);
        if (startCount == 1) {
            record(*event.startLines.begin(), point, pointsByLine, linesByPoint);
        }
    }
    *last = index;
}

void LineIntersection::addNewEvents(const LineEvent& event, const std::vector<Line>& lineValues,
                                    const Segments& lines, const Status& status, size_t first, size_t last,
                                    XCache* cache, IndexSet* activeHorizontals, EventQueue* queue) {
    if (queue == nullptr) {
        return;
    }
    NewEvents newEvents;
    IndexList leftEdge;
    IndexList rightEdge;
    getEdgeLinesOnEventPoint(event, lines, status, first, last, &leftEdge, &rightEdge, &newEvents);
    IndexList leftNeighbors;
    IndexList rightNeighbors;
    getNeighborLines(event.point.y, lines, status, first, last, &leftNeighbors, &rightNeighbors, cache);
    getIntersectionWithNextLines(event.point, lineValues, lines, std::move(leftEdge), std::move(rightEdge),
                                 std::move(leftNeighbors), std::move(rightNeighbors), &newEvents);
    checkHorizontalLines(event, lines, status, last, cache, activeHorizontals, &newEvents);

    for (auto& [point, set] : newEvents) {
        const auto found = queue->lower_bound(point);
        if (found != queue->end() && !sweepBefore(point, found->first)) {
            found->second.crossingLines.insert(set.begin(), set.end());
        } else {
            queue->emplace_hint(found, point, LineEvent(LineEvent::kKindCrossing, point, std::move(set)));
        }
    }
}

void LineIntersection::getEdgeLinesOnEventPoint(const LineEvent& event, const Segments& lines, const Status& status,
                                                size_t first, size_t last, IndexList* leftEdge,
                                                IndexList* rightEdge, NewEvents* newEvents) {
    if (leftEdge == nullptr || rightEdge == nullptr || newEvents == nullptr || !leftEdge->empty() ||
        !rightEdge->empty()) {
        return;
    }
    last = std::min(last, status.size());
    if (first >= last) {
        return;
    }
    std::vector<IndexList> runs;
    std::vector<float> runAngles;
    for (size_t i = first; i < last; ++i) {
        const int s = status[i];
        const float angle = lines[static_cast<size_t>(s)].angle;
        if (runs.empty() || runAngles.back() != angle) {
            runs.emplace_back();
            runAngles.push_back(angle);
        }
        runs.back().push_back(s);
    }
    for (size_t r = 0; r < runs.size(); ++r) {
        const IndexList& run = runs[r];
        if (run.size() < 2) {
            continue;
        }
        for (int started : event.startLines) {
            const Segment& startLine = lines[static_cast<size_t>(started)];
            if (startLine.angle != runAngles[r]) {
                continue;
            }
            // Overlapping collinear segments meet at the lower end of the new one.
            const Vector& end = startLine.lower;
            IndexList spanning;
            for (int s : run) {
                const Segment& line = lines[static_cast<size_t>(s)];
                if (line.upper.y <= end.y && end.y <= line.lower.y) {
                    spanning.push_back(s);
                }
            }
            if (spanning.size() > 1) {
                (*newEvents)[end].insert(spanning.begin(), spanning.end());
            }
        }
    }
    *leftEdge = runs.front();
    *rightEdge = runs.back();
}

void LineIntersection::getNeighborLines(float y, const Segments& lines, const Status& status, size_t first,
                                        size_t last, IndexList* leftNeighbors, IndexList* rightNeighbors,
                                        XCache* cache) {
    if (leftNeighbors == nullptr || rightNeighbors == nullptr || !leftNeighbors->empty() ||
        !rightNeighbors->empty()) {
        return;
    }
    // Neighbours continue while a segment lies exactly on the one before it.
    const auto sameAsPrevious = [&](int s, int previous) {
        return lines[static_cast<size_t>(s)].angle == lines[static_cast<size_t>(previous)].angle &&
               xOnSweepLine(s, y, lines, cache) == xOnSweepLine(previous, y, lines, cache);
    };
    if (first > 0 && first <= status.size()) {
        size_t i = first - 1;
        leftNeighbors->push_back(status[i]);
        while (i > 0 && sameAsPrevious(status[i - 1], status[i])) {
            --i;
            leftNeighbors->push_back(status[i]);
        }
    }
    if (last < status.size()) {
        size_t i = last;
        rightNeighbors->push_back(status[i]);
        while (i + 1 < status.size() && sameAsPrevious(status[i + 1], status[i])) {
            ++i;
            rightNeighbors->push_back(status[i]);
        }
    }
}

void LineIntersection::getIntersectionWithNextLines(Vector eventPoint, const std::vector<Line>& lineValues,
                                                    const Segments& lines, IndexList leftEdge,
                                                    IndexList rightEdge, IndexList leftNeighbors,
                                                    IndexList rightNeighbors, NewEvents* newEvents) {
    if (newEvents == nullptr) {
        return;
    }
    const float y = eventPoint.y;
    if (!leftEdge.empty()) {
        for (int neighbor : leftNeighbors) {
            for (int edge : leftEdge) {
                testPair(neighbor, edge, y, lineValues, lines, newEvents);
            }
        }
    }
    if (!rightEdge.empty()) {
        for (int edge : rightEdge) {
            for (int neighbor : rightNeighbors) {
                testPair(edge, neighbor, y, lineValues, lines, newEvents);
            }
        }
    }
    if (leftEdge.empty() && rightEdge.empty()) {
        for (int left : leftNeighbors) {
            for (int right : rightNeighbors) {
                testPair(left, right, y, lineValues, lines, newEvents);
            }
        }
    }
}

void LineIntersection::checkHorizontalLines(const LineEvent& event, const Segments& lines, const Status& status,
                                            size_t last, XCache* cache, IndexSet* activeHorizontals,
                                            NewEvents* newEvents) {
    if (cache == nullptr || activeHorizontals == nullptr || newEvents == nullptr) {
        return;
    }
    const auto isProperHorizontal = [&](int s) {
        const Segment& line = lines[static_cast<size_t>(s)];
        return line.horizontal && !line.degenerate;
    };
    if (!activeHorizontals->empty()) {
        for (int s : event.endLines) {
            if (isProperHorizontal(s)) {
                activeHorizontals->erase(s);
            }
        }
    }
    IndexList horizontals;
    for (int s : event.startLines) {
        if (isProperHorizontal(s)) {
            horizontals.push_back(s);
        }
    }
    if (horizontals.empty()) {
        return;
    }
    const float y = event.point.y;
    for (size_t i = last; i < status.size(); ++i) {
        const int s = status[i];
        const float x = xOnSweepLine(s, y, lines, cache);
        for (int h : horizontals) {
            if (lines[static_cast<size_t>(h)].lower.x >= x) {
                addPair(Vector(x, y), h, s, newEvents);
            }
        }
    }
    activeHorizontals->insert(horizontals.begin(), horizontals.end());
}

}  // namespace brelo
