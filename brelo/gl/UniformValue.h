#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Matrix4.h"
#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/image/Color.h"
#include "brelo/gl/UniformNodeAllocator.h"

namespace brelo {

// The ten kinds of uniform value, in the order of their kind numbers.
using UniformValue = std::variant<float, int32_t, Vector, Vector3, Color, Vector4, Matrix, Matrix4,
                                  std::vector<float>, std::vector<Vector>>;

// Uniform location to value, as one draw applies them. A draw sets a handful of values and
// drops them again, so they stand in one flat block (from the per-thread pool) searched in
// order, instead of a hash table with a node per value. The first value put in for a
// location wins; the order of the values means nothing.
class UniformVariableMap {
public:
    using key_type = int32_t;
    using mapped_type = UniformValue;
    using value_type = std::pair<int32_t, UniformValue>;
    using Entries = std::vector<value_type, UniformNodeAllocator<value_type>>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;
    using size_type = size_t;

    UniformVariableMap() = default;
    UniformVariableMap(std::initializer_list<value_type> values) {
        entries.reserve(std::max(values.size(), kUsualCount));
        for (const value_type& value : values) {
            try_emplace(value.first, value.second);
        }
    }

    template <typename... Args>
    std::pair<iterator, bool> try_emplace(int32_t location, Args&&... args) {
        const iterator found = find(location);
        if (found != entries.end()) {
            return {found, false};
        }
        if (entries.capacity() == 0) {
            entries.reserve(kUsualCount);
        }
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(location),
                             std::forward_as_tuple(std::forward<Args>(args)...));
        return {entries.end() - 1, true};
    }
    std::pair<iterator, bool> insert(const value_type& value) { return try_emplace(value.first, value.second); }
    std::pair<iterator, bool> insert(value_type&& value) { return try_emplace(value.first, std::move(value.second)); }
    template <typename... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        return insert(value_type(std::forward<Args>(args)...));
    }
    UniformValue& operator[](int32_t location) { return try_emplace(location).first->second; }

    iterator find(int32_t location) {
        return std::find_if(entries.begin(), entries.end(), [location](const value_type& e) { return e.first == location; });
    }
    const_iterator find(int32_t location) const {
        return std::find_if(entries.begin(), entries.end(), [location](const value_type& e) { return e.first == location; });
    }
    bool contains(int32_t location) const { return find(location) != entries.end(); }
    size_t count(int32_t location) const { return contains(location) ? 1 : 0; }
    UniformValue& at(int32_t location) {
        const iterator found = find(location);
        if (found == entries.end()) {
            throw std::out_of_range("UniformVariableMap::at");
        }
        return found->second;
    }
    const UniformValue& at(int32_t location) const {
        const const_iterator found = find(location);
        if (found == entries.end()) {
            throw std::out_of_range("UniformVariableMap::at");
        }
        return found->second;
    }
    size_t erase(int32_t location) {
        const iterator found = find(location);
        if (found == entries.end()) {
            return 0;
        }
        entries.erase(found);
        return 1;
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() { entries.clear(); }

private:
    // Room for what a draw usually sets, taken in one block on the first value.
    static constexpr size_t kUsualCount = 6;

    Entries entries;
};

}  // namespace brelo
