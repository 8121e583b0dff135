#include "brelo/stream/FilterInputStream.h"

#include <algorithm>
#include <memory>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {
constexpr uint64_t kEndOfData = 0x1001000400000000ULL;

InputWindow* windowOf(InputStream* stream, InputWindow* none) {
    InputWindow* window = stream != nullptr ? stream->getMemoryWindow() : nullptr;
    return window != nullptr ? window : none;
}
}  // namespace

FilterInputStream::FilterInputStream() = default;

FilterInputStream::FilterInputStream(InputStream* in)
    : in(in), inWindow(windowOf(in, &noWindow)), deleteInputStream(true), closeInputStream(true) {}

FilterInputStream::FilterInputStream(InputStream* in, bool closeIn)
    : in(in), inWindow(windowOf(in, &noWindow)), deleteInputStream(false), closeInputStream(closeIn) {}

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
    inWindow = &noWindow;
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
    inWindow = &noWindow;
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
    inWindow = windowOf(stream, &noWindow);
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

int32_t FilterInputStream::readUpTo(InputStream& stream, uint8_t* buffer, int32_t length) {
    int32_t got = 0;
    while (got < length) {
        const int32_t count = stream.read(buffer, got, length - got);
        if (count < 0) {
            return got == 0 ? -1 : got;
        }
        got += count;
    }
    return got;
}

int32_t FilterInputStream::readCount(InputStream& stream) {
    uint8_t bytes[2];
    if (readUpTo(stream, bytes, 2) != 2) {
        throwEndOfData();
    }
    return (bytes[0] << 8) | bytes[1];
}

bool FilterInputStream::readCountOrEnd(InputStream& stream, int32_t* count) {
    uint8_t bytes[2];
    const int32_t got = readUpTo(stream, bytes, 2);
    if (got < 0) {
        return false;
    }
    if (got != 2) {
        throwEndOfData();
    }
    *count = (bytes[0] << 8) | bytes[1];
    return true;
}

void FilterInputStream::throwEndOfData() {
    throw Exception(kEndOfData, U"Detect EOF");
}

}  // namespace brelo
