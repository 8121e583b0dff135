#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/clipboard/ClipboardDataImage.h"

using namespace brelo;

// The first byte picks bitmap or PNG decoding, the rest is what another program put on
// the clipboard.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    auto bytes = std::make_unique<uint8_t[]>(size - 1);
    if (size > 1) {
        std::memcpy(bytes.get(), data + 1, size - 1);
    }
    auto buffer = std::make_unique<Buffer>(std::move(bytes), size - 1);
    ClipboardDataImage payload(ClipboardDataImage::kImageTypeIdentifier);
    try {
        if (data[0] % 2 == 0) {
            payload.setDibData(std::move(buffer));
        } else {
            payload.setData(std::move(buffer));
        }
        String error;
        payload.getDibData(&error);
    } catch (const Exception&) {
        // Nothing here should throw for outside data, but an Exception is an orderly end.
    }
    return 0;
}
