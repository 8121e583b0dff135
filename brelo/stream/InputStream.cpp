#include "brelo/stream/InputStream.h"

namespace brelo {

int32_t InputStream::read() {
    uint8_t byte = 0;
    for (;;) {
        int32_t count = read(&byte, 0, 1);
        if (count < 0) {
            return -1;
        }
        if (count > 0) {
            return byte;
        }
    }
}

}  // namespace brelo
