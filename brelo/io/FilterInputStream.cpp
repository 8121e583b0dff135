#include "brelo/io/FilterInputStream.h"

#include <algorithm>
#include <memory>

namespace brelo {

FilterInputStream::FilterInputStream() = default;

FilterInputStream::FilterInputStream(InputStream* in) : in(in), deleteInputStream(true), closeInputStream(true) {}

FilterInputStream::FilterInputStream(InputStream* in, bool closeIn)
    : in(in), deleteInputStream(false), closeInputStream(closeIn) {}

FilterInputStream::~FilterInputStream() {
    if (in == nullptr) {
        return;
    }
    try {
        if (closeInputStream) {
            in->close();
        }
    } catch (...) {
        // A destructor lets nothing escape; the owned stream is still freed below.
    }
    if (deleteInputStream) {
        delete in;
    }
    in = nullptr;
}

int32_t FilterInputStream::available() {
    return in->available();
}

int32_t FilterInputStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    return in->read(buffer, offset, length);
}

int64_t FilterInputStream::skip(int64_t count) {
    return in->skip(count);
}

int32_t FilterInputStream::position() {
    return in->position();
}

void FilterInputStream::close() {
    if (in == nullptr) {
        return;
    }
    InputStream* stream = in;
    in = nullptr;
    struct DeleteOnExit {
        InputStream* stream;
        bool owned;
        ~DeleteOnExit() {
            if (owned) {
                delete stream;
            }
        }
    } deleteOnExit{stream, deleteInputStream};
    if (closeInputStream) {
        stream->close();
    }
}

void FilterInputStream::setCloseInputStream(bool value) {
    // An owned stream is always closed.
    if (!deleteInputStream) {
        closeInputStream = value;
    }
}

void FilterInputStream::setInputStream(InputStream* stream, bool closeIn) {
    in = stream;
    deleteInputStream = false;
    closeInputStream = closeIn;
}

int64_t FilterInputStream::skipByReading(InputStream& stream, int64_t n) {
    if (n < 0) {
        return 0;
    }
    const auto count = static_cast<int32_t>(std::min<int64_t>(n, kSkipBufferSize));
    auto scratch = std::make_unique<uint8_t[]>(static_cast<size_t>(count));
    const int32_t read = stream.read(scratch.get(), 0, count);
    return read < 0 ? n : read;
}

}  // namespace brelo
