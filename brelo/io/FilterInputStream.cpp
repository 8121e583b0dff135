#include "brelo/io/FilterInputStream.h"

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

}  // namespace brelo
