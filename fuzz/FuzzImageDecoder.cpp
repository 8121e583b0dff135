#include <cstddef>
#include <cstdint>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/gl/ImageDecoder.h"
#include "brelo/image/PlainImageInner.h"

using namespace brelo;

namespace {

// Texture images larger than this are refused before decoding, which keeps every block
// the decoders may allocate within the fuzzer's memory limit.
constexpr int32_t kFuzzMaxDimension = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1U << 24)) {
        return 0;
    }
    const bool keepBottomUp = (data[size - 1] & 1) != 0;
    PlainImageInner<true> image;
    try {
        ImageDecoder::decodeImage(data, static_cast<int32_t>(size), &image, keepBottomUp, kFuzzMaxDimension);
        if (image.width > kFuzzMaxDimension || image.height > kFuzzMaxDimension) {
            __builtin_trap();
        }
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
