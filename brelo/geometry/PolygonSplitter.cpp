#include "brelo/geometry/PolygonSplitter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

using SplitVertex = PolygonSplitter::SplitVertex;

constexpr int kFirstLine = 1;
constexpr int kSecondLine = 2;

// NaN counts as a gap.
bool hasSplitGap(float gap) { return gap != 0.0f; }

bool onFirstLine(const SplitVertex* p) { return p->sideOfFirstLine == Line::kSideOn; }
bool onSecondLine(const SplitVertex* p) { return p->sideOfSecondLine == Line::kSideOn; }
bool onAnySplitLine(const SplitVertex* p) { return onFirstLine(p) || onSecondLine(p); }
bool onSplitLine(const SplitVertex* p, int line) { return line == kFirstLine ? onFirstLine(p) : onSecondLine(p); }
int sideToSplitLine(const SplitVertex* p, int line) {
    return line == kFirstLine ? p->sideOfFirstLine : p->sideOfSecondLine;
}
bool shareSplitLine(const SplitVertex* a, const SplitVertex* b) {
    return (onFirstLine(a) && onFirstLine(b)) || (onSecondLine(a) && onSecondLine(b));
}
bool inSplitRange(const SplitVertex* p) { return p->linePosition >= 0.0f && p->linePosition <= 1.0f; }
// Both codes non-zero and different.
bool strictlyInStrip(const SplitVertex* p) {
    return p->sideOfFirstLine != 0 && p->sideOfSecondLine != 0 && p->sideOfFirstLine != p->sideOfSecondLine;
}
// The point lies on the other line than s.
bool onOtherSplitLine(const SplitVertex* s, const SplitVertex* p) {
    return (onFirstLine(s) && onSecondLine(p)) || (!onFirstLine(s) && onSecondLine(s) && onFirstLine(p));
}

float lineParameterOf(const Line& line, const Vector& p) {
    const Vector d = line.getEndPoint() - line.getStartPoint();
    const float lengthSquared = d.dot(d);
    if (lengthSquared == 0.0f) {
        return PolygonSplitter::kNoLinePosition;
    }
    return (p - line.getStartPoint()).dot(d) / lengthSquared;
}

// Ring walks never take more steps than the list has records, whatever the links.
class RingBound {
public:
    explicit RingBound(size_t records) : left(records) {}
    bool step() { return left-- > 0; }

private:
    size_t left;
};

}  // namespace

Line PolygonSplitter::getSplitLine(const Line& line, float gap, int side) const {
    if (side == kFirstLine) {
        return line.getShiftedLine({0.0f, -gap / 2.0f});
    }
    if (side == kSecondLine) {
        return line.getShiftedLine({0.0f, gap / 2.0f});
    }
    return line;
}

float PolygonSplitter::getProjection(const Line& line, const Vector& p) const {
    const Vector s = line.getStartPoint();
    const Vector e = line.getEndPoint();
    return (p.x - s.x) * (e.x - s.x) + (p.y - s.y) * (e.y - s.y);
}

bool PolygonSplitter::isSplittablePair(const SplitVertex* a, const SplitVertex* b) const {
    if (a == nullptr || b == nullptr || a->linePosition == kNoLinePosition || b->linePosition == kNoLinePosition) {
        return false;
    }
    if (a->isForced || b->isForced) {
        return true;
    }
    return !((a->linePosition < 0.0f && b->linePosition < 0.0f) || (a->linePosition > 1.0f && b->linePosition > 1.0f));
}

void PolygonSplitter::split(const Line& line, float gap, std::vector<std::unique_ptr<Polyline>>* out) const {
    // isCounterClockwise also refuses self-intersecting outlines.
    if (polygon == nullptr || out == nullptr || !polygon->isCounterClockwise()) {
        return;
    }
    VertexList vertices;
    CrossPointList crossPoints;
    createVertexList(line, gap, &vertices, &crossPoints);
    sortCrossPoints(line, gap, &crossPoints);
    connectCrossPoints(line, gap, &vertices, &crossPoints);
    collectPolygons(line, &vertices, gap, out);
}

void PolygonSplitter::createVertexList(const Line& line, float gap, VertexList* vertices,
                                       CrossPointList* crossPoints) const {
    if (vertices == nullptr || crossPoints == nullptr || polygon == nullptr) {
        return;
    }
    const bool withGap = hasSplitGap(gap);
    const Line first = withGap ? getSplitLine(line, gap, kFirstLine) : line;
    const Line second = withGap ? getSplitLine(line, gap, kSecondLine) : line;
    const std::vector<Vector>& points = polygon->getPoints();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector p = points[i];
        const Vector q = points[(i + 1) % n];
        const int dA = first.getSide(p);
        const int eA = first.getSide(q);
        const int dB = withGap ? second.getSide(p) : dA;
        const int eB = withGap ? second.getSide(q) : eA;
        SplitVertex& record = vertices->emplace_back();
        record.position = p;
        record.sideOfFirstLine = dA;
        record.sideOfSecondLine = dB;
        record.isOriginal = true;
        if (dA == Line::kSideOn || dB == Line::kSideOn) {
            record.linePosition = lineParameterOf(dA == Line::kSideOn ? first : second, p);
            crossPoints->push_back(&record);
        }
        const Line edge(p, q);
        SplitVertex crossFirst;
        SplitVertex crossSecond;
        bool hasFirst = false;
        bool hasSecond = false;
        if (dA != Line::kSideOn && eA != Line::kSideOn && eA != dA) {
            Vector at;
            float alongEdge = 0.0f;
            float alongLine = 0.0f;
            if (edge.getIntersection(first, &at, &alongEdge, &alongLine)) {
                hasFirst = true;
                crossFirst.position = at;
                crossFirst.sideOfFirstLine = Line::kSideOn;
                crossFirst.sideOfSecondLine = withGap ? second.getSide(at) : Line::kSideOn;
                crossFirst.linePosition = lineParameterOf(first, at);
            }
        }
        if (withGap && dB != Line::kSideOn && eB != Line::kSideOn && eB != dB) {
            Vector at;
            float alongEdge = 0.0f;
            float alongLine = 0.0f;
            if (edge.getIntersection(second, &at, &alongEdge, &alongLine)) {
                hasSecond = true;
                crossSecond.position = at;
                crossSecond.sideOfFirstLine = first.getSide(at);
                crossSecond.sideOfSecondLine = Line::kSideOn;
                crossSecond.linePosition = lineParameterOf(second, at);
            }
        }
        const bool firstComesFirst = hasFirst && hasSecond && dA == Line::kSideNegative;
        for (int k = 0; k < 2; ++k) {
            const bool takeFirst = (k == 0) == firstComesFirst;
            if (takeFirst ? hasFirst : hasSecond) {
                vertices->push_back(takeFirst ? crossFirst : crossSecond);
                crossPoints->push_back(&vertices->back());
            }
        }
    }
    if (vertices->empty()) {
        return;
    }
    SplitVertex* previous = &vertices->back();
    for (SplitVertex& record : *vertices) {
        record.previous = previous;
        previous->next = &record;
        previous = &record;
    }
}

void PolygonSplitter::sortCrossPoints(const Line& line, float gap, CrossPointList* crossPoints) const {
    if (crossPoints == nullptr || crossPoints->empty()) {
        return;
    }
    const bool withGap = hasSplitGap(gap);
    const Line first = withGap ? getSplitLine(line, gap, kFirstLine) : line;
    const Line second = withGap ? getSplitLine(line, gap, kSecondLine) : line;
    // Group 0: on the first line; 1: on the second only. A NaN projection sorts last in its
    // group so that the order stays a strict weak one.
    struct Keyed {
        int group;
        float key;
        SplitVertex* vertex;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(crossPoints->size());
    for (SplitVertex* p : *crossPoints) {
        const int group = onFirstLine(p) ? 0 : (onSecondLine(p) ? 1 : 2);
        float key = group == 0 ? getProjection(first, p->position) : (group == 1 ? getProjection(second, p->position) : 0.0f);
        if (std::isnan(key)) {
            key = -INFINITY;
        }
        keyed.push_back({group, key, p});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.group != b.group ? a.group < b.group : a.key > b.key;
    });
    for (size_t i = 0; i < keyed.size(); ++i) {
        (*crossPoints)[i] = keyed[i].vertex;
    }
    SplitVertex* firstOnFirst = nullptr;
    SplitVertex* firstOnSecond = nullptr;
    for (SplitVertex* p : *crossPoints) {
        if (firstOnFirst == nullptr && onFirstLine(p)) {
            firstOnFirst = p;
        } else if (firstOnSecond == nullptr && onSecondLine(p)) {
            firstOnSecond = p;
        }
        if (firstOnFirst != nullptr && firstOnSecond != nullptr) {
            break;
        }
    }
    for (size_t i = 1; i < crossPoints->size(); ++i) {
        SplitVertex* p = (*crossPoints)[i];
        if (onFirstLine(p) && firstOnFirst != nullptr) {
            p->distance = (p->position - firstOnFirst->position).getLength();
        } else if (onSecondLine(p) && firstOnSecond != nullptr) {
            p->distance = (p->position - firstOnSecond->position).getLength();
        }
    }
}

void PolygonSplitter::connectCrossPoints(const Line& line, float gap, VertexList* vertices,
                                         CrossPointList* crossPoints) const {
    if (vertices == nullptr || crossPoints == nullptr) {
        return;
    }
    if (hasSplitGap(gap)) {
        markOppositeCrossings(line, gap, vertices, crossPoints);
        markCollinearRuns(line, gap, vertices, crossPoints);
        markStripDetours(line, gap, vertices, crossPoints);
    }
    const CrossPointList& list = *crossPoints;
    const size_t size = list.size();
    const auto lineOf = [](const SplitVertex* e) {
        return onFirstLine(e) ? kFirstLine : (onSecondLine(e) ? kSecondLine : 0);
    };
    size_t i = 0;
    SplitVertex* s = nullptr;
    while (i < size) {
        if (s == nullptr) {
            while (i < size) {
                SplitVertex* e = list[i++];
                const int l = lineOf(e);
                if (l == 0) {
                    continue;
                }
                const int pp = sideToSplitLine(e->previous, l);
                const int nn = sideToSplitLine(e->next, l);
                if ((pp == Line::kSideNegative &&
                     (nn == Line::kSidePositive || (nn == Line::kSideOn && e->next->distance < e->distance))) ||
                    (pp == Line::kSideOn && nn == Line::kSidePositive && e->previous->distance < e->distance)) {
                    s = e;
                    break;
                }
            }
            if (s == nullptr) {
                break;
            }
        }
        SplitVertex* e = nullptr;
        bool restart = false;
        while (i < size) {
            SplitVertex* f = list[i];
            int l = 0;
            if (onFirstLine(s) && onFirstLine(f)) {
                l = kFirstLine;
            } else if (!(onSecondLine(s) && onSecondLine(f))) {
                restart = true;
                break;
            } else {
                l = kSecondLine;
            }
            const int p = sideToSplitLine(f->previous, l);
            const int n = sideToSplitLine(f->next, l);
            if (p == Line::kSidePositive || ((p == Line::kSideOn || p == Line::kSideNegative) && n == Line::kSideNegative)) {
                e = f;
                break;
            }
            ++i;
        }
        if (restart) {
            s = nullptr;
            continue;
        }
        if (e == nullptr) {
            break;
        }
        SplitVertex* nextStart = nullptr;
        if (isSplittablePair(s, e)) {
            s->isBridged = true;
            e->isBridged = true;
            SplitVertex* sCopy = &vertices->emplace_back(*s);
            SplitVertex* eCopy = &vertices->emplace_back(*e);
            SplitVertex* sPrevious = s->previous;
            SplitVertex* ePrevious = e->previous;
            sCopy->previous = sPrevious;
            sCopy->next = e;
            eCopy->previous = ePrevious;
            eCopy->next = s;
            sPrevious->next = sCopy;
            s->previous = eCopy;
            ePrevious->next = eCopy;
            e->previous = sCopy;
            if ((onFirstLine(s) && eCopy->previous->sideOfFirstLine == Line::kSideNegative && onFirstLine(eCopy)) ||
                (onSecondLine(s) && eCopy->previous->sideOfSecondLine == Line::kSideNegative && onSecondLine(eCopy))) {
                nextStart = eCopy;
            } else if ((onFirstLine(s) && e->next->sideOfFirstLine == Line::kSidePositive) ||
                       (onSecondLine(e) && e->next->sideOfSecondLine == Line::kSidePositive)) {
                nextStart = e;
            }
        } else if ((onFirstLine(e) && e->previous->sideOfFirstLine == Line::kSideNegative) ||
                   (onSecondLine(e) && e->previous->sideOfSecondLine == Line::kSideNegative) ||
                   (onFirstLine(s) && e->next->sideOfFirstLine == Line::kSidePositive) ||
                   (onSecondLine(e) && e->next->sideOfSecondLine == Line::kSidePositive)) {
            nextStart = e;
        }
        s = nextStart;
        ++i;
    }
}

void PolygonSplitter::collectPolygons(const Line& line, VertexList* vertices, float gap,
                                      std::vector<std::unique_ptr<Polyline>>* out) const {
    if (vertices == nullptr || out == nullptr) {
        return;
    }
    for (SplitVertex& record : *vertices) {
        if (record.isVisited) {
            continue;
        }
        std::vector<Vector> ring;
        bool outside = false;
        bool closedRing = false;
        RingBound bound(vertices->size());
        SplitVertex* p = &record;
        while (bound.step()) {
            p->isVisited = true;
            const bool onLine = onAnySplitLine(p);
            const bool inStrip = p->sideOfFirstLine == Line::kSidePositive && p->sideOfSecondLine == Line::kSideNegative;
            const bool isOutside = !onLine && !inStrip;
            outside = outside || isOutside;
            // Crossing points that did not become bridge ends are dropped.
            if (!onLine || p->isBridged || p->isOriginal) {
                ring.push_back(p->position);
            }
            p = p->next;
            if (p == &record) {
                closedRing = true;
                break;
            }
            if (p->isVisited) {
                break;
            }
        }
        if (!closedRing || !outside) {
            continue;
        }
        auto piece = std::make_unique<Polyline>(std::move(ring));
        piece->setIsLoop(true);
        if (piece->isCounterClockwise()) {
            out->push_back(std::move(piece));
        }
    }
}

void PolygonSplitter::markOppositeCrossings(const Line& line, float gap, VertexList* vertices,
                                            CrossPointList* crossPoints) const {
    if (polygon == nullptr || vertices == nullptr || crossPoints == nullptr || !hasSplitGap(gap)) {
        return;
    }
    const Line first = getSplitLine(line, gap, kFirstLine);
    const Line second = getSplitLine(line, gap, kSecondLine);
    const auto inside = [this](const Line& l) {
        return (polygon->containsPoint(l.getStartPoint()) ? 1 : 0) + (polygon->containsPoint(l.getEndPoint()) ? 1 : 0);
    };
    const int firstCount = inside(first);
    const int secondCount = inside(second);
    if (firstCount == secondCount) {
        return;
    }
    const int chosen = firstCount > secondCount ? kFirstLine : kSecondLine;
    const int opposite = chosen == kFirstLine ? kSecondLine : kFirstLine;
    std::vector<SplitVertex*> candidates;
    for (SplitVertex* p : *crossPoints) {
        if (onSplitLine(p, chosen) && inSplitRange(p)) {
            candidates.push_back(p);
        }
    }
    if (candidates.empty() && std::abs(firstCount - secondCount) == 2) {
        for (SplitVertex* p : *crossPoints) {
            if (onSplitLine(p, chosen)) {
                candidates.push_back(p);
            }
        }
    }
    const size_t records = vertices->size();
    const auto forceAlong = [&](SplitVertex* from, bool forward) {
        SplitVertex* q = from;
        RingBound bound(records);
        while (bound.step()) {
            if (onSplitLine(q, chosen)) {
                return;
            }
            if (onSplitLine(q, opposite)) {
                RingBound run(records);
                while (run.step() && onSplitLine(q, opposite)) {
                    q->isForced = true;
                    q = forward ? q->next : q->previous;
                }
                return;
            }
            q = forward ? q->next : q->previous;
            if (q == from) {
                return;
            }
        }
    };
    for (SplitVertex* c : candidates) {
        if (c->isForced) {
            continue;
        }
        SplitVertex* p = c->previous;
        RingBound back(records);
        while (p != c && onSplitLine(p, chosen) && back.step()) {
            p = p->previous;
        }
        SplitVertex* n = c->next;
        RingBound ahead(records);
        while (n != c && onSplitLine(n, chosen) && ahead.step()) {
            n = n->next;
        }
        if (p == c || n == c || onSplitLine(p, chosen) || onSplitLine(n, chosen)) {
            continue;
        }
        const int sp = sideToSplitLine(p, chosen);
        const int sn = sideToSplitLine(n, chosen);
        const int inwardFrom = chosen == kFirstLine ? Line::kSideNegative : Line::kSidePositive;
        const int inwardTo = chosen == kFirstLine ? Line::kSidePositive : Line::kSideNegative;
        if (sp == inwardFrom && sn == inwardTo) {
            forceAlong(n, true);
        } else if (sp == inwardTo && sn == inwardFrom) {
            forceAlong(p, false);
        }
    }
}

void PolygonSplitter::markCollinearRuns(const Line& line, float gap, VertexList* vertices,
                                        CrossPointList* crossPoints) const {
    if (vertices == nullptr || crossPoints == nullptr || !hasSplitGap(gap)) {
        return;
    }
    const size_t records = vertices->size();
    std::unordered_set<const SplitVertex*> inRun;
    std::vector<std::pair<SplitVertex*, SplitVertex*>> runs;
    std::vector<const SplitVertex*> singles;
    bool someEndInRange = false;
    for (SplitVertex* e : *crossPoints) {
        if (inRun.count(e) != 0) {
            continue;
        }
        SplitVertex* end = e;
        RingBound ahead(records);
        while (end->next != e && shareSplitLine(end->next, e) && ahead.step()) {
            end = end->next;
        }
        SplitVertex* start = e;
        RingBound back(records);
        while (start->previous != e && shareSplitLine(start->previous, e) && back.step()) {
            start = start->previous;
        }
        // A ring lying wholly on the line: the run is the ring from e.
        if (end->next == e || start->previous == e) {
            start = e;
            end = e->previous;
        }
        if (start == end) {
            singles.push_back(e);
            continue;
        }
        runs.emplace_back(start, end);
        RingBound mark(records);
        for (SplitVertex* p = start; mark.step(); p = p->next) {
            inRun.insert(p);
            if (p == end) {
                break;
            }
        }
        someEndInRange = someEndInRange || inSplitRange(start) || inSplitRange(end);
    }
    const auto forceOutOfRange = [](SplitVertex* p) {
        if (!inSplitRange(p)) {
            p->isForced = true;
        }
    };
    const auto markRun = [&](SplitVertex* s, SplitVertex* t) {
        RingBound bound(records);
        for (SplitVertex* p = s; bound.step(); p = p->next) {
            forceOutOfRange(p);
            if (p == t) {
                break;
            }
        }
        for (int direction = 0; direction < 2; ++direction) {
            const bool forward = direction == 0;
            SplitVertex* stop = forward ? s : t;
            SplitVertex* q = forward ? t->next : s->previous;
            RingBound walk(records);
            while (q != stop && strictlyInStrip(q) && walk.step()) {
                q = forward ? q->next : q->previous;
            }
            if (q == stop || !onOtherSplitLine(s, q)) {
                continue;
            }
            RingBound other(records);
            while (q != stop && onOtherSplitLine(s, q) && other.step()) {
                forceOutOfRange(q);
                q = forward ? q->next : q->previous;
            }
        }
    };
    for (const auto& [s, t] : runs) {
        const float a = s->linePosition;
        const float b = t->linePosition;
        const bool below = a < 0.0f && b < 0.0f;
        const bool above = a > 1.0f && b > 1.0f;
        if (!below && !above) {
            markRun(s, t);
            continue;
        }
        if (!someEndInRange) {
            continue;
        }
        const bool blocked = std::any_of(singles.begin(), singles.end(), [&](const SplitVertex* u) {
            const float v = u->linePosition;
            return (below && v < 0.0f && v > std::max(a, b)) || (above && v > 1.0f && v < std::min(a, b));
        });
        if (!blocked) {
            markRun(s, t);
        }
    }
}

void PolygonSplitter::markStripDetours(const Line& line, float gap, VertexList* vertices,
                                       CrossPointList* crossPoints) const {
    if (vertices == nullptr || crossPoints == nullptr || vertices->empty()) {
        return;
    }
    const size_t records = vertices->size();
    SplitVertex* const start = &vertices->front();
    std::vector<std::pair<SplitVertex*, SplitVertex*>> pairs;
    size_t steps = 0;
    SplitVertex* node = start;
    do {
        ++steps;
        if (!onAnySplitLine(node)) {
            node = node->next;
            continue;
        }
        const auto onNodeLine = [node](const SplitVertex* p) { return shareSplitLine(p, node); };
        SplitVertex* cur = node->next;
        RingBound skip(records);
        while (cur != node && onNodeLine(cur) && skip.step()) {
            cur = cur->next;
        }
        const bool reversed = (onFirstLine(node) && node->sideOfSecondLine == Line::kSidePositive) ||
                              (onSecondLine(node) && node->sideOfFirstLine == Line::kSideNegative);
        const int ea = reversed ? Line::kSideNegative : Line::kSidePositive;
        const int eb = reversed ? Line::kSidePositive : Line::kSideNegative;
        const auto inStrip = [ea, eb](const SplitVertex* p) {
            return p->sideOfFirstLine == ea && p->sideOfSecondLine == eb;
        };
        const auto enters = [&](const SplitVertex* p) {
            return inStrip(p) || (onFirstLine(node) && onSecondLine(p) && !onFirstLine(p)) ||
                   (onSecondLine(node) && onFirstLine(p) && !onSecondLine(p));
        };
        std::vector<Vector> detour;
        bool touching = false;
        if (enters(cur)) {
            detour.push_back(cur->previous->position);
            RingBound walk(records);
            while (enters(cur) && walk.step()) {
                detour.push_back(cur->position);
                cur = cur->next;
            }
        } else if (cur->sideOfFirstLine == node->previous->sideOfFirstLine &&
                   cur->sideOfSecondLine == node->previous->sideOfSecondLine) {
            detour.push_back(node->previous->position);
            detour.push_back(node->position);
            touching = true;
        } else {
            node = cur->next;
            continue;
        }
        if (onNodeLine(cur) || touching) {
            detour.push_back(cur->position);
            if (node != start) {
                while (!(onNodeLine(cur) && !onNodeLine(cur->next)) && steps < records) {
                    cur = cur->next;
                    ++steps;
                }
            }
            Polyline outline(std::move(detour));
            if (outline.isCounterClockwise()) {
                cur = cur->next;
            } else {
                pairs.emplace_back(node, cur);
                if (!inStrip(cur->next)) {
                    cur = cur->next;
                }
            }
        } else {
            cur = cur->next;
        }
        node = cur;
    } while (node != start && steps < records);

    std::unordered_set<const SplitVertex*> ends;
    for (const auto& [s, t] : pairs) {
        ends.insert(s);
        ends.insert(t);
    }
    // Per line (0 first, 1 second): the points before the segment's start and beyond its end.
    std::vector<const SplitVertex*> below[2];
    std::vector<const SplitVertex*> above[2];
    for (const SplitVertex* p : *crossPoints) {
        if (inSplitRange(p) || ends.count(p) != 0 || !onAnySplitLine(p)) {
            continue;
        }
        const int index = onFirstLine(p) ? 0 : 1;
        (p->linePosition < 0.0f ? below : above)[index].push_back(p);
    }
    std::vector<std::pair<SplitVertex*, SplitVertex*>> taking;
    for (const auto& [s, t] : pairs) {
        const float a = s->linePosition;
        const float b = t->linePosition;
        if (inSplitRange(s) && inSplitRange(t)) {
            continue;
        }
        bool blocked = false;
        if (a > 1.0f && b > 1.0f) {
            const SplitVertex* x = a < b ? s : t;
            if (onAnySplitLine(x)) {
                const auto& list = above[onFirstLine(x) ? 0 : 1];
                blocked = std::any_of(list.begin(), list.end(), [x](const SplitVertex* p) {
                    return !p->isForced && p->linePosition < x->linePosition;
                });
            }
        } else if (a < 0.0f && b < 0.0f) {
            const SplitVertex* x = a > b ? s : t;
            if (onAnySplitLine(x)) {
                const auto& list = below[onFirstLine(x) ? 0 : 1];
                blocked = std::any_of(list.begin(), list.end(), [x](const SplitVertex* p) {
                    return !p->isForced && p->linePosition > x->linePosition;
                });
            }
        }
        if (!blocked) {
            taking.emplace_back(s, t);
        }
    }
    for (const auto& [s, t] : taking) {
        RingBound bound(records);
        for (SplitVertex* p = s->next; p != t && p != s && bound.step(); p = p->next) {
            if (onOtherSplitLine(s, p)) {
                p->isForced = true;
            }
        }
        const float lo = std::min(s->linePosition, t->linePosition);
        const float hi = std::max(s->linePosition, t->linePosition);
        for (int l = kFirstLine; l <= kSecondLine; ++l) {
            if (!onSplitLine(s, l) || !onSplitLine(t, l)) {
                continue;
            }
            for (SplitVertex* p : *crossPoints) {
                if (onSplitLine(p, l) && p->linePosition >= lo && p->linePosition <= hi) {
                    p->isForced = true;
                }
            }
            break;
        }
    }
}

}  // namespace brelo
