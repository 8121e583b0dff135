#include "brelo/stream/OutputStream.h"

namespace brelo {

void OutputStream::write(int32_t b) {
    const auto byte = static_cast<uint8_t>(b);
    write(&byte, 0, 1);
}

}  // namespace brelo
