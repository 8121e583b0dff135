#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// Where the art store sends repair and failure reports of drawing files: the application's
// log reporter lies above the store and implements this. Called on any thread.
class ArtFileReporter {
public:
    virtual ~ArtFileReporter() = default;

    virtual void report(int32_t reportType, const brelo::String& message) = 0;
};

}  // namespace veskpaint
