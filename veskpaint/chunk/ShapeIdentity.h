#pragma once

#include <cstdint>

namespace veskpaint {

// What the records here ask of a shape record (the shape classes live with the
// edit-operation records above this library and take this as a second base).
class ShapeIdentity {
public:
    static constexpr int32_t kShapeTypeText = 0;

    virtual ~ShapeIdentity() = default;
    virtual int32_t getShapeType() const = 0;
    virtual int32_t getShapeID() const = 0;
};

}  // namespace veskpaint
