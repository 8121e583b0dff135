#include <gtest/gtest.h>

#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/FilterInputStream.h"
#include "brelo/stream/FilterOutputStream.h"

using namespace brelo;

namespace {

// Records what happens to it, so the filters' ownership rules can be observed.
struct Events {
    int closed = 0;
    int flushed = 0;
    bool destroyed = false;
};

class RecordingInput : public ByteArrayInputStream {
public:
    explicit RecordingInput(Events& events) : ByteArrayInputStream(nullptr, 0), events(events) {}
    ~RecordingInput() override { events.destroyed = true; }
    void close() override { ++events.closed; }
    Events& events;
};

class RecordingOutput : public ByteArrayOutputStream {
public:
    explicit RecordingOutput(Events& events, bool failFlush = false) : events(events), failFlush(failFlush) {}
    ~RecordingOutput() override { events.destroyed = true; }
    void flush() override {
        ++events.flushed;
        if (failFlush) {
            throw Exception(0x1001000300000000ULL, U"flush failed");
        }
    }
    void close() override { ++events.closed; }
    Events& events;
    bool failFlush;
};

}  // namespace

TEST(ByteArrayInputStreamTest, ReadsSkipsAndMarks) {
    const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t buffer[8] = {};
    ByteArrayInputStream stream(data, 10);
    EXPECT_EQ(stream.read(buffer, 0, 4), 4);
    EXPECT_EQ(buffer[3], 3);
    EXPECT_EQ(stream.available(), 6);
    EXPECT_EQ(stream.skip(-3), 0);
    EXPECT_EQ(stream.skip(100), 6);
    EXPECT_EQ(stream.read(buffer, 0, 4), -1);
    EXPECT_EQ(stream.read(), -1);
    EXPECT_EQ(stream.read(buffer, 0, 0), 0);

    ByteArrayInputStream marked(data, 10);
    marked.skip(3);
    marked.mark();
    marked.read(buffer, 2, 4);
    EXPECT_EQ(buffer[2], 3);
    marked.reset();
    EXPECT_EQ(marked.position(), 0);
    EXPECT_EQ(marked.read(), 3);
    EXPECT_TRUE(marked.markSupported());
}

TEST(ByteArrayOutputStreamTest, GrowsByDoubling) {
    ByteArrayOutputStream stream;
    for (int i = 0; i < 33; ++i) {
        stream.write(i);
    }
    EXPECT_EQ(stream.getCapacity(), 64);
    EXPECT_EQ(stream.getLength(), 33);
    EXPECT_EQ(stream.getBuffer()[32], 32);

    ByteArrayOutputStream empty;
    empty.write(nullptr, 0, 0);
    EXPECT_EQ(empty.getBuffer(), nullptr);

    std::vector<uint8_t> large(100, 7);
    ByteArrayOutputStream once;
    once.write(large.data(), 0, 100);
    EXPECT_EQ(once.getCapacity(), 100);
    ByteArrayOutputStream small;
    small.write(large.data(), 0, 40);
    EXPECT_EQ(small.getCapacity(), 64);
}

TEST(ByteArrayOutputStreamTest, ReleaseBufferStartsAfresh) {
    ByteArrayOutputStream fresh;
    Buffer released = fresh.releaseBuffer();
    EXPECT_EQ(released.getSize(), 0u);
    ASSERT_NE(released.getData(), nullptr);
    EXPECT_EQ(released.getData()[31], 0);

    ByteArrayOutputStream stream;
    const uint8_t bytes[] = {1, 2, 3};
    stream.write(bytes, 1, 2);
    Buffer first = stream.releaseBuffer();
    EXPECT_EQ(first.getSize(), 2u);
    EXPECT_EQ(first.getData()[0], 2);
    EXPECT_EQ(stream.getCapacity(), 32);
    stream.write(9);
    EXPECT_EQ(stream.getLength(), 1);

    Buffer moved(std::move(first));
    EXPECT_EQ(first.getData(), nullptr);
    EXPECT_EQ(first.getSize(), 0u);
    EXPECT_EQ(moved.getSize(), 2u);
}

TEST(FilterInputStreamTest, OwnershipRules) {
    Events borrowedEvents;
    {
        RecordingInput borrowed(borrowedEvents);
        FilterInputStream filter(&borrowed, false);
        filter.close();
        filter.close();
        EXPECT_EQ(borrowedEvents.closed, 0);
        EXPECT_FALSE(borrowedEvents.destroyed);
    }
    Events ownedEvents;
    {
        FilterInputStream filter(new RecordingInput(ownedEvents));
        filter.setCloseInputStream(false);
        EXPECT_TRUE(filter.isCloseInputStream());
        filter.close();
        EXPECT_EQ(ownedEvents.closed, 1);
        EXPECT_TRUE(ownedEvents.destroyed);
        filter.close();
        EXPECT_EQ(ownedEvents.closed, 1);
    }
    Events closeBorrowed;
    RecordingInput stream(closeBorrowed);
    {
        FilterInputStream filter(&stream, true);
    }
    EXPECT_EQ(closeBorrowed.closed, 1);
    EXPECT_FALSE(closeBorrowed.destroyed);
}

TEST(FilterOutputStreamTest, OwnershipRules) {
    Events ownedEvents;
    {
        FilterOutputStream filter(std::make_unique<RecordingOutput>(ownedEvents));
        filter.setCloseOutputStream(false);
        filter.write(5);
        filter.close();
        EXPECT_EQ(ownedEvents.flushed, 1);
        EXPECT_EQ(ownedEvents.closed, 1);
        EXPECT_TRUE(ownedEvents.destroyed);
        filter.close();
        EXPECT_EQ(ownedEvents.closed, 1);
        EXPECT_THROW(filter.write(1), Exception);
    }

    Events goneEvents;
    auto target = std::make_unique<RecordingOutput>(goneEvents);
    FilterOutputStream orphan(target->getWeak<OutputStream>(), true);
    target.reset();
    orphan.close();
    EXPECT_EQ(goneEvents.closed, 0);

    // A failing flush of the target is dropped; the close still happens.
    Events failing;
    RecordingOutput failingTarget(failing, true);
    FilterOutputStream filter(failingTarget.getWeak<OutputStream>(), true);
    EXPECT_NO_THROW(filter.close());
    EXPECT_EQ(failing.closed, 1);

    Events borrowed;
    RecordingOutput borrowedTarget(borrowed);
    {
        FilterOutputStream keep(borrowedTarget.getWeak<OutputStream>(), false);
        const uint8_t bytes[] = {1, 2};
        keep.write(bytes, 0, 2);
    }
    EXPECT_EQ(borrowed.closed, 0);
    EXPECT_EQ(borrowedTarget.getLength(), 2);
}
