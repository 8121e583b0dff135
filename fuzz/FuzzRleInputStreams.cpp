#include <cstddef>
#include <cstdint>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/io/ByteRleInputStream.h"
#include "brelo/io/RleInputStream.h"

using namespace brelo;

namespace {

// A few bytes of input can describe long runs; this bounds the time per input.
constexpr int64_t kMaxOutput = 64 * 1024 * 1024;
constexpr int32_t kMaxPixels = 1 << 16;
constexpr int kMaxSteps = 1 << 16;

template <typename Stream>
void readAll(Stream& in, uint8_t program) {
    std::vector<uint8_t> buffer(65536);
    int64_t total = 0;
    for (int step = 0; step < kMaxSteps && total < kMaxOutput; ++step) {
        int64_t count = 0;
        switch ((program + step) % 4) {
            case 0: count = in.read(); break;
            case 1: count = in.skip(1 + program * 257); break;
            case 2: count = in.read(nullptr, 0, 1 + program); break;
            default: count = in.read(buffer.data(), program % 5, 65536 - program % 5 - step % 3); break;
        }
        if (count < 0) {
            return;
        }
        total += count;
    }
}

}  // namespace

// The first byte picks the decoder and the read sizes, the rest is the encoded data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t program = data[0];
    ByteArrayInputStream source(data + 1, static_cast<int32_t>(size - 1));
    try {
        switch (program % 3) {
            case 0: {
                ByteRleInputStream in(&source, false);
                readAll(in, program);
                break;
            }
            case 1: {
                RleInputStream in(&source, 0x00FFFFFF, false);
                readAll(in, program);
                break;
            }
            default: {
                RleInputStream in(&source, 0, false);
                const int32_t pixels = (program * 997) % kMaxPixels;
                std::vector<uint8_t> out(static_cast<size_t>(pixels) * 4);
                in.readPixels(out.data(), pixels);
                break;
            }
        }
    } catch (const Exception&) {
        // Damaged groups end here, as they must.
    }
    return 0;
}
