#pragma once

#include <cstdint>
#include <vector>

#include "brelo/input/PointerPosition.h"

namespace brelo {

// The pointers of one pointer event, in the order the platform reported them.
class PointerInformation {
public:
    int32_t getCount() const { return static_cast<int32_t>(positions.size()); }
    // The record at index; the default record for an index outside the list.
    PointerPosition get(int32_t index) const;
    // Appends a record whose second position equals position.
    void add(const Vector& position, const Vector& previousPosition, float pressure, float altitude,
             float orientation, float spareValue, double time, int32_t penEnd, int32_t device, int32_t flags,
             int32_t pointerId);
    // Passes a record through unchanged.
    void add(const PointerPosition& record) { positions.push_back(record); }
    int32_t countWithPenEnd(int32_t value) const;
    // The smallest time among the records of that device; 0 when there is none.
    double getEarliestTimeOfDevice(int32_t device) const;

    const std::vector<PointerPosition>& getPositions() const { return positions; }
    void clear() { positions.clear(); }

private:
    std::vector<PointerPosition> positions;
};

}  // namespace brelo
