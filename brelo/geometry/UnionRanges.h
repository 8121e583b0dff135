#pragma once

#include <algorithm>
#include <set>

namespace brelo {

// A union of ranges of T kept as their end points in an ordered tree (starts before ends
// at equal values), so that overlapping ranges count once when the covered length is
// measured.
template <typename T>
class UnionRanges {
public:
    struct Endpoint {
        T value;
        bool isEnd;

        bool operator<(const Endpoint& other) const {
            return value < other.value || (value == other.value && !isEnd && other.isEnd);
        }
    };

    UnionRanges() = default;
    UnionRanges(const UnionRanges&) = default;
    UnionRanges& operator=(const UnionRanges&) = default;
    virtual ~UnionRanges() = default;

    void addRange(T start, T end) {
        endpoints.insert({start, false});
        endpoints.insert({end, true});
    }

    // Removes one start and one end equal to the given values, when present.
    void removeRange(T start, T end) {
        eraseOne({start, false});
        eraseOne({end, true});
    }

    void clear() { endpoints.clear(); }
    bool isEmpty() const { return endpoints.empty(); }
    const std::multiset<Endpoint>& getEndpoints() const { return endpoints; }

    // Length of the union of the ranges within [from, to].
    T getCoveredLength(T from, T to) const {
        T covered = T();
        T segmentStart = from;
        int depth = 0;
        for (const Endpoint& endpoint : endpoints) {
            const T t = std::clamp(endpoint.value, from, std::max(from, to));
            if (!endpoint.isEnd) {
                if (++depth == 1) {
                    segmentStart = t;
                }
            } else if (depth > 0 && --depth == 0) {
                covered += t - segmentStart;
            }
        }
        return covered;
    }

private:
    void eraseOne(const Endpoint& endpoint) {
        const auto found = endpoints.find(endpoint);
        if (found != endpoints.end()) {
            endpoints.erase(found);
        }
    }

    std::multiset<Endpoint> endpoints;
};

}  // namespace brelo
