#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GradationData.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"
#include "veskpaint/chunk/GradationNodeSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

std::unique_ptr<GradationNodeSubChunk> makeGradationTestNode(float position, brelo::Color color, int32_t flag) {
    auto node = std::make_unique<GradationNodeSubChunk>();
    node->Position = position;
    node->Color = color;
    node->Flag = flag;
    return node;
}

TEST(GradationRecordTest, GoldenBytesAndReadBack) {
    GradationNodeSubChunk plain;
    EXPECT_EQ(toHex(test::serialized(plain)),
              toHex(fromHex("03000e0b 0000000e 0000 00000000 000000ff 00000000 ffffffea")));

    GradationDataSubChunk data;
    data.FunctionType = 2;
    data.Nodes.push_back(makeGradationTestNode(0.5f, brelo::Color(1, 2, 3, 4), 3));
    data.Nodes.push_back(makeGradationTestNode(1.0f, brelo::Color(255, 0, 128, 255), 0x100));
    const std::string golden =
        "03000e0a 0000003c 0000 0002 00000002 "
        "03000e0b 0000000e 0000 3f000000 01020304 00000003 ffffffea "
        "03000e0b 0000000e 0000 3f800000 ff0080ff 00000100 ffffffea "
        "ffffffbc";
    EXPECT_EQ(toHex(test::serialized(data)), toHex(fromHex(golden)));

    auto back = test::readRecord<GradationDataSubChunk>(fromHex(golden));
    EXPECT_EQ(back->FunctionType, 2);
    ASSERT_EQ(back->Nodes.size(), 2u);
    EXPECT_EQ(back->Nodes[1]->Color, brelo::Color(255, 0, 128, 255));
    EXPECT_EQ(back->Nodes[1]->Flag, 0x100);
    EXPECT_TRUE(back->equals(data));
    EXPECT_EQ(toHex(test::serialized(*back)), toHex(fromHex(golden)));
}

TEST(GradationRecordTest, TolerantAndDamagedBodies) {
    // Only the version: the kind and the nodes take their defaults.
    auto versionOnly = test::readRecord<GradationDataSubChunk>(fromHex("03000e0a 00000002 0003 fffffff6"));
    EXPECT_EQ(versionOnly->Version, 3);
    EXPECT_EQ(versionOnly->FunctionType, 0);
    EXPECT_TRUE(versionOnly->Nodes.empty());
    // Written as version 0, yet compared with the version it holds.
    EXPECT_EQ(toHex(test::serialized(*versionOnly)), toHex(fromHex("03000e0a 00000008 0000 0000 00000000 fffffff0")));
    EXPECT_FALSE(versionOnly->equals(GradationDataSubChunk()));

    // A node without its flag word; a foreign sub-chunk among the nodes is skipped.
    auto mixed = test::readRecord<GradationDataSubChunk>(
        fromHex("03000e0a 0000002e 0000 0001 00000002 "
                "01000f00 00000004 00000007 fffffff4 "
                "03000e0b 0000000a 0000 3f000000 0a0b0c0d ffffffee "
                "ffffffca"));
    ASSERT_EQ(mixed->Nodes.size(), 1u);
    EXPECT_EQ(mixed->Nodes[0]->Flag, 0);
    EXPECT_EQ(mixed->Nodes[0]->Color, brelo::Color(10, 11, 12, 13));

    const struct {
        const char* name;
        const char* bytes;
        const char* message;
    } damaged[] = {
        {"empty data body", "03000e0a 00000000 fffffff8", "Can't read data for 2byte at ChunkInputStream::readShort()"},
        {"node without colour",
         "03000e0a 0000001a 0000 0000 00000001 03000e0b 00000006 0000 3f000000 fffffff2 ffffffde",
         "Can't read data for 4byte at ChunkInputStream::readColor()"},
        {"node without position", "03000e0a 00000016 0000 0000 00000001 03000e0b 00000002 0000 fffffff6 ffffffe2",
         "Can't read data for 4byte at ChunkInputStream::readFloat()"},
    };
    for (const auto& entry : damaged) {
        SCOPED_TRACE(entry.name);
        try {
            test::readRecord<GradationDataSubChunk>(fromHex(entry.bytes));
            ADD_FAILURE() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(entry.message));
        }
    }
}

TEST(GradationRecordTest, EqualityCopiesAndDescriptions) {
    GradationDataSubChunk forward;
    forward.Nodes.push_back(makeGradationTestNode(0.0f, brelo::Color(0, 0, 0, 255), 0));
    forward.Nodes.push_back(makeGradationTestNode(1.0f, brelo::Color(255, 255, 255, 255), 0));
    GradationDataSubChunk backward;
    backward.Nodes.push_back(makeGradationTestNode(1.0f, brelo::Color(255, 255, 255, 255), 0));
    backward.Nodes.push_back(makeGradationTestNode(0.0f, brelo::Color(0, 0, 0, 255), 0));
    EXPECT_FALSE(forward.equals(backward));

    GradationNodeSubChunk nan;
    nan.Position = std::numeric_limits<float>::quiet_NaN();
    GradationNodeSubChunk otherNan(nan);
    EXPECT_FALSE(nan.equals(otherNan));
    EXPECT_FALSE(nan.equals(nan));

    // Copies are deep: changing the copy leaves the original alone.
    forward.setOperationTime(12.5);
    auto cloned = forward.clone();
    auto& copy = static_cast<GradationDataSubChunk&>(*cloned);
    EXPECT_TRUE(copy.equals(forward));
    EXPECT_EQ(copy.getOperationTime(), 12.5);
    copy.Nodes[0]->Flag = 1;
    EXPECT_EQ(forward.Nodes[0]->Flag, 0);
    GradationDataSubChunk assigned;
    assigned = forward;
    EXPECT_TRUE(assigned.equals(forward));
    EXPECT_NE(assigned.Nodes[0].get(), forward.Nodes[0].get());

    EXPECT_EQ(forward.toString(),
              brelo::String(U"GradationData Sub chunk(0x03000e0a)\n  Version:0\n  FunctionType: 0\n  Nodes.size:2\n"));
    EXPECT_EQ(forward.toShortString(), brelo::String(U"GradationData Sub chunk(0x03000e0a) Nodes.size:2"));
    GradationNodeSubChunk flagged;
    flagged.Position = 0.25f;
    flagged.Flag = -1;
    EXPECT_EQ(flagged.toString(), brelo::String(U"GradationNode Sub chunk(0x03000e0b)\n  Version:0\n  Position: 0.25\n"
                                                U"  Color:0x000000ff (0, 0, 0, 255)\n  Flag:4294967295\n"));
    EXPECT_EQ(flagged.toShortString(), brelo::String(U"GradationNode Sub chunk(0x03000e0b) Position:0.25"));
}

TEST(GradationRecordTest, ConvertsToAndFromGradationData) {
    brelo::GradationData data;
    data.functionType = brelo::GradationData::Bezier;
    const struct {
        float position;
        brelo::Color color;
        int32_t id;
        uint32_t flag;
    } stops[] = {
        {0.0f, brelo::Color(10, 20, 30, 40), 7, 0},
        {0.4f, brelo::Color(50, 60, 70, 80), 8, 1},
        {1.0f, brelo::Color(90, 100, 110, 120), 9, 2 | 0x10},
    };
    for (const auto& stop : stops) {
        brelo::GradationNode node;
        node.position = stop.position;
        node.color = stop.color;
        node.id = stop.id;
        node.flag = stop.flag;
        data.nodes.push_back(node);
    }
    const GradationDataSubChunk record(data);
    EXPECT_EQ(record.FunctionType, 1);
    ASSERT_EQ(record.Nodes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record.Nodes[i]->Position, stops[i].position);
        EXPECT_EQ(record.Nodes[i]->Color, stops[i].color);
        EXPECT_EQ(record.Nodes[i]->Flag, static_cast<int32_t>(stops[i].flag));
    }

    const brelo::GradationData back = record.toGradationData(brelo::Color(1, 2, 3, 4));
    EXPECT_EQ(back.functionType, 1);
    ASSERT_EQ(back.nodes.size(), 3u);
    EXPECT_EQ(back.nodes[0].color, brelo::Color(10, 20, 30, 40));
    EXPECT_EQ(back.nodes[1].color, brelo::Color(1, 2, 3, 80));
    EXPECT_EQ(back.nodes[2].color, brelo::Color(90, 100, 110, 4));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.nodes[i].id, -1);
        EXPECT_EQ(back.nodes[i].flag, stops[i].flag);
        EXPECT_EQ(back.nodes[i].position, stops[i].position);
    }
}

}  // namespace
}  // namespace veskpaint
