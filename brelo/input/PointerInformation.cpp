#include "brelo/input/PointerInformation.h"

namespace brelo {

PointerPosition PointerInformation::get(int32_t index) const {
    if (index < 0 || index >= getCount()) {
        return PointerPosition{};
    }
    return positions[static_cast<size_t>(index)];
}

void PointerInformation::add(const Vector& position, const Vector& previousPosition, float pressure, float altitude,
                             float orientation, float spareValue, double time, int32_t penEnd, int32_t device,
                             int32_t flags, int32_t pointerId) {
    PointerPosition record;
    record.position = position;
    record.secondPosition = position;
    record.previousPosition = previousPosition;
    record.pressure = pressure;
    record.altitude = altitude;
    record.orientation = orientation;
    record.spareValue = spareValue;
    record.time = time;
    record.penEnd = penEnd;
    record.device = device;
    record.flags = flags;
    record.pointerId = pointerId;
    positions.push_back(record);
}

int32_t PointerInformation::countWithPenEnd(int32_t value) const {
    int32_t count = 0;
    for (const PointerPosition& record : positions) {
        if (record.penEnd == value) {
            ++count;
        }
    }
    return count;
}

double PointerInformation::getEarliestTimeOfDevice(int32_t device) const {
    bool found = false;
    double earliest = 0.0;
    for (const PointerPosition& record : positions) {
        if (record.device == device && (!found || record.time < earliest)) {
            earliest = record.time;
            found = true;
        }
    }
    return earliest;
}

}  // namespace brelo
