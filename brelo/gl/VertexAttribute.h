#pragma once

#include <cstdint>

namespace brelo {

// One vertex array of a draw. type indexes the GL state's data-type table; data belongs to
// the caller and must live until the draw is done.
struct VertexAttribute {
    int32_t location = 0;
    int32_t componentCount = 0;
    int32_t type = 0;
    bool normalized = false;
    int32_t stride = 0;
    const void* data = nullptr;
    bool isPosition = false;
};

}  // namespace brelo
