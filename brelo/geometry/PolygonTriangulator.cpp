#include "brelo/geometry/PolygonTriangulator.h"

#include <algorithm>
#include <numeric>

#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

// Differences in float, products in double, sign taken in float.
float sweepCross(const Vector& u, const Vector& w) { return static_cast<float>(u.crossPrecise(w)); }

bool isHorizontal(const PolygonTriangulator::StatusEntry& e) { return e.start.y == e.end.y; }

}  // namespace

bool PolygonTriangulator::StatusOrder::operator()(const StatusEntry& a, const StatusEntry& b) const {
    const bool aFlat = isHorizontal(a);
    const bool bFlat = isHorizontal(b);
    if (aFlat && bFlat) {
        return a.start.y < b.start.y;
    }
    if (bFlat) {
        return sweepCross(a.end - a.start, b.start - a.start) > 0.0f;
    }
    if (aFlat || a.start.y < b.start.y) {
        return sweepCross(b.end - b.start, a.start - b.start) <= 0.0f;
    }
    return sweepCross(a.end - a.start, b.start - a.start) > 0.0f;
}

bool PolygonTriangulator::triangulate(std::vector<Vector>* triangles, std::vector<Polyline>* pieces) {
    // isCounterClockwise also refuses self-intersecting outlines.
    if (outer == nullptr || triangles == nullptr || !outer->isCounterClockwise()) {
        return false;
    }
    std::vector<Polyline> polygons;
    polygons.emplace_back(std::vector<Vector>(outer->getPoints()));
    for (const Polyline* hole : holes) {
        if (hole == nullptr || !hole->isCounterClockwise()) {
            continue;
        }
        std::vector<Vector> reversed(hole->getPoints().rbegin(), hole->getPoints().rend());
        polygons.emplace_back(std::move(reversed));
    }
    std::vector<Polyline> found;
    if (!makeMonotone(polygons, &found)) {
        return false;
    }
    bool all = true;
    for (const Polyline& piece : found) {
        all = triangulateMonotone(piece, triangles) && all;
    }
    if (pieces != nullptr) {
        *pieces = std::move(found);
    }
    return all;
}

bool PolygonTriangulator::addDiagonal(std::vector<SweepVertex>* table, int64_t* count, int64_t a, int64_t b,
                                      StatusRefs* statusRefs, Status* status, std::vector<int64_t>* anchors) {
    const int64_t n = *count;
    if (static_cast<size_t>(n + 2) > table->size()) {
        return false;
    }
    std::vector<SweepVertex>& t = *table;
    const int64_t aNext = t[static_cast<size_t>(a)].next;
    const int64_t bNext = t[static_cast<size_t>(b)].next;
    SweepVertex& copyA = t[static_cast<size_t>(n)];
    SweepVertex& copyB = t[static_cast<size_t>(n + 1)];
    copyA = t[static_cast<size_t>(a)];
    copyB = t[static_cast<size_t>(b)];
    copyA.isVisited = false;
    copyB.isVisited = false;
    copyA.next = aNext;
    copyA.previous = b;
    copyB.next = bNext;
    copyB.previous = a;
    t[static_cast<size_t>(aNext)].previous = n;
    t[static_cast<size_t>(bNext)].previous = n + 1;
    t[static_cast<size_t>(a)].next = n + 1;
    t[static_cast<size_t>(b)].next = n;
    // The outgoing edges of a and b now start at the copies.
    for (const auto& [from, to] : {std::pair{a, n}, std::pair{b, n + 1}}) {
        StatusRefs& refs = *statusRefs;
        refs[static_cast<size_t>(to)] = refs[static_cast<size_t>(from)];
        if (refs[static_cast<size_t>(from)] != status->end()) {
            refs[static_cast<size_t>(from)]->edge = to;
            refs[static_cast<size_t>(from)] = status->end();
        }
        (*anchors)[static_cast<size_t>(to)] = (*anchors)[static_cast<size_t>(from)];
    }
    *count = n + 2;
    return true;
}

bool PolygonTriangulator::makeMonotone(const std::vector<Polyline>& polygons, std::vector<Polyline>* pieces) {
    size_t total = 0;
    for (const Polyline& polygon : polygons) {
        total += static_cast<size_t>(polygon.getPointCount());
    }
    std::vector<SweepVertex> table(total * kTableRoomPerVertex);
    size_t base = 0;
    for (const Polyline& polygon : polygons) {
        const size_t n = static_cast<size_t>(polygon.getPointCount());
        for (size_t k = 0; k < n; ++k) {
            SweepVertex& v = table[base + k];
            v.position = polygon.getPoints()[k];
            v.previous = static_cast<int64_t>(base + (k + n - 1) % n);
            v.next = static_cast<int64_t>(base + (k + 1) % n);
        }
        base += n;
    }
    std::vector<int64_t> order(total);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&table](int64_t p, int64_t q) {
        return isAbove(table[static_cast<size_t>(p)].position, table[static_cast<size_t>(q)].position);
    });
    for (size_t i = 0; i < total; ++i) {
        SweepVertex& v = table[i];
        const Vector prev = table[static_cast<size_t>(v.previous)].position;
        const Vector next = table[static_cast<size_t>(v.next)].position;
        const float c = static_cast<float>(static_cast<double>(prev.x - next.x) * (v.position.y - next.y) -
                                           static_cast<double>(v.position.x - next.x) * (prev.y - next.y));
        if (isAbove(v.position, prev) && isAbove(v.position, next)) {
            v.type = c > 0.0f ? Start : Split;
        } else if (isAbove(prev, v.position) && isAbove(next, v.position)) {
            v.type = c > 0.0f ? End : Merge;
        } else {
            v.type = Regular;
        }
    }

    Status status;
    StatusRefs refs(table.size(), status.end());
    std::vector<int64_t> anchors(table.size(), 0);
    int64_t count = static_cast<int64_t>(total);
    const auto typeOf = [&table](int64_t record) { return table[static_cast<size_t>(record)].type; };
    const auto insertEdge = [&](int64_t edge) {
        const StatusEntry entry{edge, table[static_cast<size_t>(edge)].position,
                                table[static_cast<size_t>(table[static_cast<size_t>(edge)].next)].position};
        const auto [it, added] = status.insert(entry);
        refs[static_cast<size_t>(edge)] = it;
    };
    const auto removeEntry = [&](Status::iterator it) {
        refs[static_cast<size_t>(it->edge)] = status.end();
        status.erase(it);
    };
    // The edge directly left of the point, or the status's end when there is none.
    const auto findLeft = [&](const Vector& p) {
        auto it = status.lower_bound(StatusEntry{-1, p, p});
        if (it == status.begin()) {
            return status.end();
        }
        return std::prev(it);
    };
    // Closes the edge that ends at v, first joining v to a merge vertex waiting on that edge.
    // The record that carries v on (v, or the copy the diagonal made), or -1 when it failed.
    const auto closeEdgeEndingAt = [&](int64_t v, int64_t prev) -> int64_t {
        const Status::iterator entry = refs[static_cast<size_t>(prev)];
        if (entry == status.end()) {
            return -1;
        }
        int64_t w = v;
        const int64_t anchor = anchors[static_cast<size_t>(entry->edge)];
        if (typeOf(anchor) == Merge) {
            w = count;
            if (!addDiagonal(&table, &count, v, anchor, &refs, &status, &anchors)) {
                return -1;
            }
        }
        removeEntry(entry);
        return w;
    };
    // Makes record w the anchor of the edge left of the point, first joining w to a merge
    // vertex waiting on that edge. False when there is no such edge or the diagonal failed.
    const auto anchorLeftEdgeAt = [&](const Vector& p, int64_t w) {
        const Status::iterator left = findLeft(p);
        if (left == status.end()) {
            return false;
        }
        const int64_t anchor = anchors[static_cast<size_t>(left->edge)];
        if (typeOf(anchor) == Merge && !addDiagonal(&table, &count, w, anchor, &refs, &status, &anchors)) {
            return false;
        }
        anchors[static_cast<size_t>(left->edge)] = w;
        return true;
    };
    bool failed = false;
    for (size_t k = 0; k < total && !failed; ++k) {
        const int64_t v = order[k];
        const Vector position = table[static_cast<size_t>(v)].position;
        const int64_t prev = table[static_cast<size_t>(v)].previous;
        switch (table[static_cast<size_t>(v)].type) {
            case Start:
                insertEdge(v);
                anchors[static_cast<size_t>(v)] = v;
                break;
            case End:
                failed = closeEdgeEndingAt(v, prev) < 0;
                break;
            case Split: {
                const Status::iterator left = findLeft(position);
                if (left == status.end()) {
                    failed = true;
                    break;
                }
                const int64_t e = left->edge;
                const int64_t copy = count;
                if (!addDiagonal(&table, &count, v, anchors[static_cast<size_t>(e)], &refs, &status, &anchors)) {
                    failed = true;
                    break;
                }
                anchors[static_cast<size_t>(left->edge)] = v;
                insertEdge(copy);
                anchors[static_cast<size_t>(copy)] = copy;
                break;
            }
            case Merge: {
                const int64_t w = closeEdgeEndingAt(v, prev);
                failed = w < 0 || !anchorLeftEdgeAt(position, w);
                break;
            }
            default: {
                if (isAbove(table[static_cast<size_t>(prev)].position, position)) {
                    const int64_t w = closeEdgeEndingAt(v, prev);
                    if (w < 0) {
                        failed = true;
                        break;
                    }
                    insertEdge(w);
                    // The record that carries the outgoing edge: a later diagonal from below
                    // must enter the corner under the diagonal just added, not the one above it.
                    anchors[static_cast<size_t>(w)] = w;
                } else {
                    failed = !anchorLeftEdgeAt(position, v);
                }
                break;
            }
        }
    }
    if (failed) {
        return false;
    }
    for (int64_t i = 0; i < count; ++i) {
        if (table[static_cast<size_t>(i)].isVisited) {
            continue;
        }
        std::vector<Vector> ring;
        int64_t r = i;
        // A ring longer than the table means the links were broken by input that is not simple.
        while (!table[static_cast<size_t>(r)].isVisited) {
            if (ring.size() > static_cast<size_t>(count)) {
                return false;
            }
            table[static_cast<size_t>(r)].isVisited = true;
            ring.push_back(table[static_cast<size_t>(r)].position);
            r = table[static_cast<size_t>(r)].next;
        }
        if (r != i) {
            return false;
        }
        pieces->emplace_back(std::move(ring));
    }
    return true;
}

bool PolygonTriangulator::triangulateMonotone(const Polyline& piece, std::vector<Vector>* triangles) const {
    const std::vector<Vector>& p = piece.getPoints();
    const int n = static_cast<int>(p.size());
    if (n <= 2) {
        return false;
    }
    if (n == 3) {
        triangles->insert(triangles->end(), p.begin(), p.end());
        return true;
    }
    int top = 0;
    int bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (isAbove(p[static_cast<size_t>(i)], p[static_cast<size_t>(top)])) {
            top = i;
        }
        if (isAbove(p[static_cast<size_t>(bottom)], p[static_cast<size_t>(i)])) {
            bottom = i;
        }
    }
    const auto at = [&p](int i) { return p[static_cast<size_t>(i)]; };
    const auto forward = [n](int i) { return (i + 1) % n; };
    const auto backward = [n](int i) { return (i + n - 1) % n; };
    for (int i = top; i != bottom; i = forward(i)) {
        if (!isAbove(at(i), at(forward(i)))) {
            return false;
        }
    }
    for (int i = bottom; i != top; i = forward(i)) {
        if (!isAbove(at(forward(i)), at(i))) {
            return false;
        }
    }
    struct Step {
        int index;
        int chain;
    };
    std::vector<Step> sequence{{top, 0}};
    int f = forward(top);
    int b = backward(top);
    while (f != bottom || b != bottom) {
        const bool takeBackward = f == bottom || (b != bottom && isAbove(at(b), at(f)));
        if (takeBackward) {
            sequence.push_back({b, -1});
            b = backward(b);
        } else {
            sequence.push_back({f, 1});
            f = forward(f);
        }
    }
    sequence.push_back({bottom, 0});
    const auto emit = [triangles](const Vector& a, const Vector& c, const Vector& d) {
        triangles->push_back(a);
        triangles->push_back(c);
        triangles->push_back(d);
    };
    std::vector<Step> stack{sequence[0], sequence[1]};
    for (size_t k = 2; k + 1 < sequence.size(); ++k) {
        const Step u = sequence[k];
        const Vector pu = at(u.index);
        if (u.chain == stack.back().chain) {
            while (stack.size() >= 2) {
                const Vector a = at(stack[stack.size() - 2].index);
                const Vector c = at(stack.back().index);
                if (u.chain == 1 && sweepCross(a - pu, c - pu) > 0.0f) {
                    emit(pu, a, c);
                } else if (u.chain == -1 && sweepCross(c - pu, a - pu) > 0.0f) {
                    emit(pu, c, a);
                } else {
                    break;
                }
                stack.pop_back();
            }
            stack.push_back(u);
        } else {
            for (size_t i = 0; i + 1 < stack.size(); ++i) {
                if (u.chain == 1) {
                    emit(at(stack[i + 1].index), at(stack[i].index), pu);
                } else {
                    emit(at(stack[i].index), at(stack[i + 1].index), pu);
                }
            }
            stack = {sequence[k - 1], u};
        }
    }
    const Vector last = at(bottom);
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
        if (stack[i + 1].chain == 1) {
            emit(at(stack[i].index), at(stack[i + 1].index), last);
        } else {
            emit(at(stack[i + 1].index), at(stack[i].index), last);
        }
    }
    return true;
}

}  // namespace brelo
