#include "brelo/stream/FilterOutputStream.h"

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {
constexpr uint64_t kInvalidState = 0x0001000200000000ULL;

OutputWindow* windowOf(OutputStream* stream, OutputWindow* none) {
    OutputWindow* window = stream != nullptr ? stream->getMemoryWindow() : nullptr;
    return window != nullptr ? window : none;
}
}

FilterOutputStream::FilterOutputStream(Weak<OutputStream> target, bool closeOut)
    : out(std::move(target)), closeOutputStream(closeOut) {
    direct = out.get();
    directWindow = windowOf(direct, &noWindow);
}

FilterOutputStream::FilterOutputStream(std::unique_ptr<OutputStream> target)
    : ownedOutputStream(std::move(target)), closeOutputStream(true) {
    if (ownedOutputStream) {
        out = ownedOutputStream->getWeak<OutputStream>();
        direct = ownedOutputStream.get();
        directWindow = windowOf(direct, &noWindow);
    }
}

FilterOutputStream::~FilterOutputStream() {
    try {
        close();
    } catch (...) {
        // A destructor lets nothing escape.
    }
    ownedOutputStream.reset();
}

void FilterOutputStream::throwClosed() {
    throw Exception(kInvalidState, U"[FilterOutputStream] The stream is closed");
}

void FilterOutputStream::flush() {
    target().flush();
}

void FilterOutputStream::write(int32_t b) {
    target().write(b);
}

void FilterOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    target().write(data, offset, length);
}

void FilterOutputStream::close() {
    OutputStream* stream = out.get();
    direct = nullptr;
    directWindow = &noWindow;
    if (stream == nullptr) {
        return;
    }
    std::unique_ptr<OutputStream> owned = std::move(ownedOutputStream);
    out = Weak<OutputStream>();
    if (closeOutputStream) {
        try {
            stream->flush();
        } catch (const Exception&) {
            // A failing flush must not stop the close.
        }
        stream->close();
    }
}

void FilterOutputStream::setCloseOutputStream(bool value) {
    if (!ownedOutputStream) {
        closeOutputStream = value;
    }
}

}  // namespace brelo
