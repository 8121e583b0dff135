#include "brelo/image/PixelWord.h"

#include "brelo/stream/InputStream.h"

namespace brelo {

bool readPixelBytes(InputStream& in, uint8_t* bytes, int32_t length) {
    int32_t done = 0;
    while (done < length) {
        const int32_t n = in.read(bytes, done, length - done);
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace brelo
