#pragma once

#include <memory>

#include "brelo/engine/Object.h"

namespace brelo {

class DataInputStream;
class DataOutputStream;

// The data a screen is opened with or finishes with; saved with the screen's state and
// rebuilt by type through the screen's factory.
class ViewData : public Object {
public:
    virtual int getDataType() const = 0;
    virtual std::unique_ptr<ViewData> clone() const = 0;
    virtual void read(DataInputStream* in) {}
    virtual void write(DataOutputStream* out) {}
};

}  // namespace brelo
