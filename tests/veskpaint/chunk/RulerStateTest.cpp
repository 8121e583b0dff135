#include <gtest/gtest.h>

#include <vector>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

// Stands in for the ruler records of the edit operations: one float of position.
class TestRuler : public Chunk {
public:
    explicit TestRuler(int32_t id, float position = 0.0f) : Chunk(id), Position(position) {}
    std::unique_ptr<Chunk> clone() const override { return std::make_unique<TestRuler>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override { out.writeFloat(Position); }
    void readClassSpecifics(ChunkInputStream& in) override { Position = in.readFloat(); }
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override { return U"Ruler\n"; }
    brelo::String toShortString() const override { return U"Ruler " + brelo::String::fromFloat(Position); }

    float Position = 0.0f;
};

class TestRulerFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        for (int32_t kind = 0; kind < RulerStateSubChunk::kRulerKindCount; ++kind) {
            if (chunkId == RulerStateSubChunk::getRulerChunkId(kind)) {
                return std::make_unique<TestRuler>(chunkId);
            }
        }
        return nullptr;
    }
};

class RulerStateTest : public ::testing::Test {
protected:
    RulerStateTest() { RulerFactoryRegistry::setRulerSubChunkFactory(std::make_shared<TestRulerFactory>()); }
    ~RulerStateTest() override { RulerFactoryRegistry::setRulerSubChunkFactory(nullptr); }
};

std::vector<uint8_t> rulerBytes(int32_t id, float position) {
    return test::serialized(TestRuler(id, position));
}

std::vector<uint8_t> stateWithBody(const std::vector<uint8_t>& body) {
    ChunkOutputStream out;
    out.startChunk(RulerStateSubChunk::kChunkId);
    out.write(body.data(), 0, static_cast<int32_t>(body.size()));
    out.endChunk();
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

void appendList(std::vector<uint8_t>& body, const std::vector<std::vector<uint8_t>>& elements) {
    const auto count = static_cast<uint32_t>(elements.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        body.push_back(static_cast<uint8_t>(count >> shift));
    }
    for (const auto& element : elements) {
        body.insert(body.end(), element.begin(), element.end());
    }
}

TEST_F(RulerStateTest, GoldenBytesAndShortBodies) {
    RulerStateSubChunk defaults;
    const std::vector<uint8_t> written = test::serialized(defaults);
    EXPECT_EQ(toHex(written), toHex(fromHex("30000900 00000015 00000001 ff 00000000 00000000 00000000 00000000 ffffffe3")));

    RulerStateSubChunk filled;
    filled.CurrentRulerMode = 2;
    filled.getStates(2).push_back(std::make_unique<TestRuler>(RulerStateSubChunk::kEllipseRulerChunkId, 1.0f));
    EXPECT_EQ(toHex(test::serialized(filled)),
              toHex(fromHex("30000900 00000025 00000001 02 00000000 00000000 00000001 "
                            "30000c00 00000004 3f800000 fffffff4 00000000 ffffffd3")));

    auto back = test::readRecord<RulerStateSubChunk>(stateWithBody(fromHex("00000003 07")));
    EXPECT_EQ(back->Version, 3);
    EXPECT_EQ(back->CurrentRulerMode, 7);
    for (int32_t kind = 0; kind < RulerStateSubChunk::kRulerKindCount; ++kind) {
        EXPECT_TRUE(back->getStates(kind).empty());
    }
    EXPECT_NE(back->toString().find(U"  Current Ruler Mode:Unknown\n"), brelo::String::npos);

    ChunkReader reader(stateWithBody(fromHex("00000003")));
    reader.in.startChunk();
    RulerStateSubChunk cut;
    try {
        cut.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
        FAIL() << "a state without its mode was accepted";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 1byte at ChunkInputStream::readByte()"));
    }
}

TEST_F(RulerStateTest, ListsKeepTheirOwnKindOnly) {
    std::vector<uint8_t> body = fromHex("00000001 00");
    appendList(body, {rulerBytes(RulerStateSubChunk::kStraightRulerChunkId, 1.0f),
                      rulerBytes(RulerStateSubChunk::kStraightRulerChunkId, 2.0f),
                      rulerBytes(RulerStateSubChunk::kStraightRulerChunkId, 3.0f)});
    appendList(body, {rulerBytes(0x30000e00, 9.0f), rulerBytes(RulerStateSubChunk::kStraightRulerChunkId, 9.0f)});
    appendList(body, {rulerBytes(RulerStateSubChunk::kEllipseRulerChunkId, 4.0f)});
    appendList(body, {rulerBytes(RulerStateSubChunk::kRadialRulerChunkId, 5.0f),
                      rulerBytes(RulerStateSubChunk::kRadialRulerChunkId, 6.0f)});
    const std::vector<uint8_t> bytes = stateWithBody(body);
    auto back = test::readRecord<RulerStateSubChunk>(bytes);
    ASSERT_EQ(back->getStates(0).size(), 3u);
    EXPECT_EQ(static_cast<TestRuler&>(*back->getStates(0)[2]).Position, 3.0f);
    EXPECT_TRUE(back->getStates(1).empty());
    ASSERT_EQ(back->getStates(2).size(), 1u);
    ASSERT_EQ(back->getStates(3).size(), 2u);
    EXPECT_EQ(static_cast<TestRuler&>(*back->getStates(3)[1]).Position, 6.0f);
    EXPECT_NE(back->toShortString().find(U", Radial States:[Ruler 5, Ruler 6]"), brelo::String::npos);

    RulerStateSubChunk copy(*back);
    EXPECT_EQ(toHex(test::serialized(copy)), toHex(test::serialized(*back)));
    EXPECT_NE(copy.getStates(0)[0].get(), back->getStates(0)[0].get());
    copy.clearRulers();
    EXPECT_EQ(copy.CurrentRulerMode, 255);
    EXPECT_TRUE(copy.getStates(3).empty());
    EXPECT_EQ(back->getStates(3).size(), 2u);

    // Without the ruler records' factory stored rulers are passed over.
    RulerFactoryRegistry::setRulerSubChunkFactory(nullptr);
    back = test::readRecord<RulerStateSubChunk>(bytes);
    EXPECT_TRUE(back->getStates(0).empty());
    EXPECT_EQ(back->Version, 1);
}

}  // namespace
}  // namespace veskpaint
