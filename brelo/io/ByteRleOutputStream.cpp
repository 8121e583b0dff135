#include "brelo/io/ByteRleOutputStream.h"

namespace brelo {

ByteRleOutputStream::ByteRleOutputStream(OutputStream* target, bool closeOut)
    : FilterOutputStream(weakOf(target), closeOut),
      literalBuffer(std::make_unique<uint8_t[]>(kMaxCount)) {}

void ByteRleOutputStream::writeCount(int32_t value) {
    OutputStream& out = target();
    out.write((value >> 8) & 0xFF);
    out.write(value & 0xFF);
}

void ByteRleOutputStream::writeLiterals() {
    writeCount(count);
    target().write(literalBuffer.get(), 0, count);
}

void ByteRleOutputStream::encode(uint8_t b) {
    if (inRun) {
        if (b == lastByte) {
            if (++count == kMaxCount) {
                writeCount(kMaxCount);
                count = 0;
            }
        } else {
            writeCount(count);
            first = false;
            inRun = false;
            literalBuffer[0] = b;
            count = 1;
        }
    } else if (first) {
        first = false;
        literalBuffer[0] = b;
        count = 1;
    } else if (b != lastByte) {
        literalBuffer[count++] = b;
        if (count == kMaxCount) {
            writeLiterals();
            writeCount(0);
            first = true;
            count = 0;
        }
    } else {
        writeLiterals();
        inRun = true;
        count = 1;
    }
    lastByte = b;
}

void ByteRleOutputStream::write(int32_t b) {
    target();
    encode(static_cast<uint8_t>(b));
}

void ByteRleOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    target();
    const uint8_t* bytes = data + offset;
    for (int32_t i = 0; i < length; ++i) {
        encode(bytes[i]);
    }
}

void ByteRleOutputStream::close() {
    if (closed) {
        return;
    }
    if (inRun) {
        writeCount(count);
    } else if (count > 0) {
        writeLiterals();
        writeCount(0);
    }
    closed = true;
    FilterOutputStream::close();
}

}  // namespace brelo
