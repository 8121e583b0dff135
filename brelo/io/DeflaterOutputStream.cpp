#include "brelo/io/DeflaterOutputStream.h"

#include <zlib.h>

#include "brelo/engine/Exception.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

// Buffer errors only say that no progress was possible, which the loops expect.
bool isSuccess(int result) {
    return result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR;
}

[[noreturn]] void throwStatus(int32_t status) {
    throw Exception(DeflaterOutputStream::kZlibError, StringUtil::format(U"[DOS]Zlib status %d is illegal.", status));
}

}  // namespace

DeflaterOutputStream::DeflaterOutputStream(OutputStream* target, bool closeOut)
    : FilterOutputStream(weakOf(target), closeOut),
      outputBuffer(std::make_unique<uint8_t[]>(kBufferSize)),
      stream(std::make_unique<z_stream>()) {}

DeflaterOutputStream::~DeflaterOutputStream() {
    if (state == kCompressing) {
        try {
            finish();
        } catch (...) {
            // A destructor cannot pass the failure on; the zlib state is still released.
        }
        deflateEnd(stream.get());
        state = kFinished;
    }
}

void DeflaterOutputStream::start() {
    status = deflateInit2(stream.get(), kLevel, kMethod, kWindowBits, kMemoryLevel, kStrategy);
    if (status != Z_OK) {
        throwStatus(status);
    }
    state = kCompressing;
}

int32_t DeflaterOutputStream::deflateStep(int flushMode) {
    stream->next_out = outputBuffer.get();
    stream->avail_out = kBufferSize;
    status = deflate(stream.get(), flushMode);
    if (!isSuccess(status)) {
        throwStatus(status);
    }
    return kBufferSize - static_cast<int32_t>(stream->avail_out);
}

void DeflaterOutputStream::write(int32_t b) {
    const auto byte = static_cast<uint8_t>(b);
    write(&byte, 0, 1);
}

void DeflaterOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    OutputStream& out = target();
    if (state == kNotStarted) {
        start();
    } else if (state == kFinished) {
        throwClosed();
    }
    stream->next_in = const_cast<Bytef*>(data + offset);
    stream->avail_in = static_cast<uInt>(length);
    for (;;) {
        const int32_t produced = deflateStep(Z_NO_FLUSH);
        if (produced == 0) {
            // The deflater keeps these bytes for now: no output, so no sync flush either.
            return;
        }
        out.write(outputBuffer.get(), 0, produced);
        if (stream->avail_in == 0) {
            break;
        }
    }
    for (;;) {
        const int32_t produced = deflateStep(Z_SYNC_FLUSH);
        if (produced == 0) {
            break;
        }
        out.write(outputBuffer.get(), 0, produced);
        if (status == Z_STREAM_END) {
            break;
        }
    }
}

void DeflaterOutputStream::flush() {
    target().flush();
}

void DeflaterOutputStream::finish() {
    stream->next_in = nullptr;
    stream->avail_in = 0;
    do {
        const int32_t produced = deflateStep(Z_FINISH);
        if (produced == 0 && status != Z_STREAM_END) {
            // Finishing with a fresh buffer always progresses; anything else would spin.
            throwStatus(status);
        }
        // The destructor finishes too, when a borrowed target may already be gone.
        OutputStream* sink = out.get();
        if (sink != nullptr) {
            sink->write(outputBuffer.get(), 0, produced);
        }
    } while (status != Z_STREAM_END);
}

void DeflaterOutputStream::endDeflater() {
    state = kFinished;
    status = deflateEnd(stream.get());
    if (status != Z_OK) {
        throwStatus(status);
    }
}

void DeflaterOutputStream::close() {
    if (state == kCompressing) {
        finish();
        endDeflater();
    }
    FilterOutputStream::close();
}

}  // namespace brelo
