#include "brelo/io/InflaterInputStream.h"

#include <zlib.h>

#include <algorithm>

#include "brelo/engine/Exception.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

[[noreturn]] void throwStatus(const char32_t* format, int32_t status) {
    throw Exception(InflaterInputStream::kZlibError, StringUtil::format(format, status));
}

}  // namespace

InflaterInputStream::InflaterInputStream(InputStream* in, bool closeIn)
    : FilterInputStream(in, closeIn),
      inputBuffer(std::make_unique<uint8_t[]>(kBufferSize)),
      stream(std::make_unique<z_stream>()) {}

InflaterInputStream::~InflaterInputStream() {
    if (state == kInflating) {
        // Nothing to report from a destructor; the zlib state is released either way.
        inflateEnd(stream.get());
        state = kEnded;
    }
}

bool InflaterInputStream::refill() {
    for (;;) {
        const int32_t count = in->read(inputBuffer.get(), 0, kBufferSize);
        if (count < 0) {
            return false;
        }
        if (count > 0) {
            stream->next_in = inputBuffer.get();
            stream->avail_in = static_cast<uInt>(count);
            return true;
        }
    }
}

void InflaterInputStream::start() {
    if (!refill()) {
        stream->next_in = inputBuffer.get();
        stream->avail_in = 0;
    }
    status = inflateInit2(stream.get(), kWindowBits);
    if (status != Z_OK) {
        throwStatus(U"[IIS]Zlib status %d is illegal.", status);
    }
    state = kInflating;
}

int32_t InflaterInputStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    if ((status == Z_STREAM_END || state == kEnded) && length > 0) {
        return -1;
    }
    if (state == kEnded) {
        return 0;
    }
    if (state == kNotStarted) {
        start();
    }
    // zlib refuses a null output even when there is no room in it.
    uint8_t unused = 0;
    stream->next_out = buffer != nullptr ? buffer + offset : &unused;
    stream->avail_out = buffer != nullptr ? static_cast<uInt>(std::max(length, 0)) : 0;
    for (;;) {
        status = inflate(stream.get(), Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            throwStatus(U"[IIS]Zlib status %d inputStream illegal.", status);
        }
        if (stream->avail_out == 0) {
            break;
        }
        if (stream->avail_in != 0) {
            continue;
        }
        if (!refill()) {
            // The wrapped stream ended before the compressed data did. Bytes already
            // inflated are delivered first; then a truncated stream is an error, while a
            // stream that held nothing at all reads as empty, as an unwritten deflater
            // leaves it.
            const int32_t delivered = length - static_cast<int32_t>(stream->avail_out);
            if (delivered > 0) {
                return delivered;
            }
            if (stream->total_in == 0) {
                return -1;
            }
            throwStatus(U"[IIS]Zlib status %d inputStream illegal.", Z_BUF_ERROR);
        }
    }
    return (buffer != nullptr ? std::max(length, 0) : 0) - static_cast<int32_t>(stream->avail_out);
}

int64_t InflaterInputStream::skip(int64_t n) {
    return skipByReading(*this, n);
}

void InflaterInputStream::close() {
    if (state == kInflating) {
        state = kEnded;
        status = inflateEnd(stream.get());
        if (status != Z_OK) {
            throwStatus(U"[DOS]Zlib status %d is illegal.", status);
        }
    }
    FilterInputStream::close();
}

}  // namespace brelo
