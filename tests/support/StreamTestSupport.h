#pragma once

#include <cstdint>
#include <vector>

#include "brelo/stream/InputStream.h"

namespace brelo::test {

// Everything a stream delivers, read in blocks of step bytes, so that decoders are
// exercised across every split of their groups.
inline std::vector<uint8_t> readAllInSteps(InputStream& in, int32_t step) {
    std::vector<uint8_t> result;
    std::vector<uint8_t> chunk(static_cast<size_t>(step));
    for (;;) {
        const int32_t count = in.read(chunk.data(), 0, step);
        if (count < 0) {
            return result;
        }
        result.insert(result.end(), chunk.begin(), chunk.begin() + count);
    }
}

}  // namespace brelo::test
