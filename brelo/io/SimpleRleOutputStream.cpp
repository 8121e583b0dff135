#include "brelo/io/SimpleRleOutputStream.h"

#include "brelo/engine/Exception.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/RleOutputStream.h"

namespace brelo {

SimpleRleOutputStream::SimpleRleOutputStream(String path, int32_t header1, int32_t header2, int32_t key, int32_t mask)
    : path(std::move(path)), header1(header1), header2(header2), key(key), mask(mask) {}

SimpleRleOutputStream::~SimpleRleOutputStream() {
    try {
        close();
    } catch (...) {
        // A destructor cannot pass the failure on.
    }
}

bool SimpleRleOutputStream::isTransparent(const uint8_t* pixel) const {
    const uint32_t value = static_cast<uint32_t>(pixel[0]) | (static_cast<uint32_t>(pixel[1]) << 8) |
                           (static_cast<uint32_t>(pixel[2]) << 16) | (static_cast<uint32_t>(pixel[3]) << 24);
    return (value & static_cast<uint32_t>(mask)) == static_cast<uint32_t>(key);
}

void SimpleRleOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    if (length % kPixelSize != 0) {
        throw Exception(kInvalidParameter, U"Invalid len.");
    }
    if (closed) {
        throw Exception(kInvalidState, U"[SimpleRleOutputStream] The stream is closed");
    }
    const uint8_t* pixels = data + offset;
    const int32_t pixelCount = length / kPixelSize;
    int32_t first = 0;
    if (allTransparent) {
        while (first < pixelCount && isTransparent(pixels + static_cast<size_t>(first) * kPixelSize)) {
            ++first;
        }
        if (first == pixelCount) {
            leadingCount += first;
            return;
        }
        // The state changes only once the file and its header are there, so a failure here
        // leaves the stream as it was.
        auto file = std::make_unique<FileOutputStream>(path);
        {
            DataOutputStream header(file.get(), false);
            header.writeInt(header1);
            header.writeInt(header2);
        }
        auto created = std::make_unique<RleOutputStream>(std::move(file), true, key, mask);
        created->encodeRepeated(leadingCount + first);
        encoder = std::move(created);
        leadingCount += first;
        allTransparent = false;
    }
    encoder->write(pixels, first * kPixelSize, (pixelCount - first) * kPixelSize);
}

void SimpleRleOutputStream::close() {
    closed = true;
    // Deleted whatever happens; its close ends the encoding and closes the file it owns.
    const std::unique_ptr<RleOutputStream> ending = std::move(encoder);
    if (ending != nullptr) {
        ending->close();
    }
}

}  // namespace brelo
