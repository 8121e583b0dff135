#include <cstddef>
#include <cstdint>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/io/InflaterInputStream.h"

using namespace brelo;

namespace {
// Deflate expands about a thousandfold at most; this bounds the time per input.
constexpr int64_t kMaxOutput = 64 * 1024 * 1024;
constexpr int kMaxSteps = 1 << 16;
}

// The first byte picks the read sizes, the rest is the raw deflate data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t program = data[0];
    ByteArrayInputStream source(data + 1, static_cast<int32_t>(size - 1));
    InflaterInputStream in(&source, false);
    std::vector<uint8_t> buffer(8192);
    int64_t total = 0;
    try {
        for (int step = 0; step < kMaxSteps && total < kMaxOutput; ++step) {
            int32_t count = 0;
            switch ((program + step) % 5) {
                case 0: count = in.read(); break;
                case 1: in.skip(program * 3); break;
                case 2: count = in.read(buffer.data(), 0, 0); break;
                default: count = in.read(buffer.data(), program % 7, 8192 - program % 7 - (step % 3) * 1000); break;
            }
            if (count < 0) {
                break;
            }
            total += count;
        }
        in.close();
    } catch (const Exception&) {
        // Damaged and truncated data end here, as they must.
    }
    return 0;
}
