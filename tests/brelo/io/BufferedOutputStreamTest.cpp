#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/io/BufferedOutputStream.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

// Records every call a filter makes on its target, in order.
class RecordingStream : public OutputStream {
public:
    void write(const uint8_t* data, int32_t offset, int32_t length) override {
        events.push_back("write " + std::to_string(length));
        bytes.insert(bytes.end(), data + offset, data + offset + length);
    }
    void flush() override { events.push_back("flush"); }
    void close() override { events.push_back("close"); }

    std::vector<std::string> events;
    Bytes bytes;
};

Bytes sequence(int32_t count, uint8_t first) {
    Bytes bytes(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(first + i);
    }
    return bytes;
}

}  // namespace

TEST(BufferedOutputStreamTest, FillsThenPassesFullBufferAndKeepsTheRest) {
    RecordingStream target;
    BufferedOutputStream out(&target, 8, true);
    const Bytes first = sequence(5, 1);
    const Bytes second = sequence(5, 6);
    out.write(first.data(), 0, 5);
    EXPECT_TRUE(target.events.empty());
    out.write(second.data(), 0, 5);
    EXPECT_EQ(target.events, (std::vector<std::string>{"write 8", "flush"}));
    EXPECT_EQ(target.bytes, sequence(8, 1));
    EXPECT_EQ(out.getBufferCount(), 2);

    // A write as large as the buffer first hands over what is held, then goes straight through.
    const Bytes large = sequence(8, 100);
    out.write(large.data(), 0, 8);
    EXPECT_EQ(target.events, (std::vector<std::string>{"write 8", "flush", "write 2", "flush", "write 8"}));
    Bytes expected = sequence(10, 1);
    expected.insert(expected.end(), large.begin(), large.end());
    EXPECT_EQ(target.bytes, expected);
    EXPECT_EQ(out.getBufferCount(), 0);
}

TEST(BufferedOutputStreamTest, OneByteWritesTakeTheSamePath) {
    RecordingStream target;
    BufferedOutputStream out(&target, 4, true);
    for (int32_t b = 0; b < 5; ++b) {
        out.write(0x100 + b);
    }
    EXPECT_EQ(target.events, (std::vector<std::string>{"write 4", "flush"}));
    EXPECT_EQ(target.bytes, sequence(4, 0));
    EXPECT_EQ(out.getBufferCount(), 1);
}

TEST(BufferedOutputStreamTest, FlushWritesEvenAnEmptyBuffer) {
    RecordingStream target;
    BufferedOutputStream out(&target, 16, true);
    out.flush();
    EXPECT_EQ(target.events, (std::vector<std::string>{"write 0", "flush"}));
}

TEST(BufferedOutputStreamTest, CloseWithoutFlushDropsHeldBytes) {
    RecordingStream target;
    {
        BufferedOutputStream out(&target, 16, true);
        const Bytes bytes = sequence(3, 1);
        out.write(bytes.data(), 0, 3);
        out.close();
    }
    EXPECT_EQ(target.events, (std::vector<std::string>{"flush", "close"}));
    EXPECT_TRUE(target.bytes.empty());
}
