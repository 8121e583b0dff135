#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/EffectConfigurationSubChunk.h"
#include "veskpaint/chunk/EffectParameterHolder.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

// An effect operation record as the effect framework keeps it; its layout takes a fixed
// number of parameters.
class EffectTestRecord : public EffectParameterHolder {
public:
    int16_t getEffectType() const override { return effectType; }
    int32_t getFlag() const override { return flag; }
    void setFlag(int32_t value) override { flag = value; }
    int32_t getParameterCount() const override { return static_cast<int32_t>(parameters.size()); }
    float getParameterF(int32_t index) const override { return parameters.at(static_cast<size_t>(index)); }
    void setParameterF(int32_t index, float value) override { parameters.at(static_cast<size_t>(index)) = value; }
    void resizeParameters(int32_t count) override { parameters.resize(static_cast<size_t>(count), 0.0f); }
    int32_t getCommonFlag() const override { return commonFlag; }
    void setCommonFlag(int32_t value) override { commonFlag = value; }
    int16_t getCommandVersion() const override { return commandVersion; }
    int32_t getStringCount() const override { return static_cast<int32_t>(strings.size()); }
    brelo::String getString(int32_t index) const override { return strings.at(static_cast<size_t>(index)); }
    void setString(int32_t index, const brelo::String& text) override { strings.at(static_cast<size_t>(index)) = text; }
    void resizeStrings(int32_t count) override { strings.resize(static_cast<size_t>(count)); }
    bool fitsParameterLayout(const std::vector<float>& values) const override {
        return static_cast<int32_t>(values.size()) == layoutSize;
    }

    int16_t effectType = 0;
    int32_t flag = 0;
    std::vector<float> parameters;
    int32_t commonFlag = 0;
    int16_t commandVersion = 1;
    std::vector<brelo::String> strings;
    int32_t layoutSize = 0;
};

// The new record's gradation: white from transparent to opaque.
const char* const kNewEffectGradationHex =
    "03000e0a 0000003c 0000 0000 00000002 "
    "03000e0b 0000000e 0000 00000000 ffffff00 00000000 ffffffea "
    "03000e0b 0000000e 0000 3f800000 ffffffff 00000000 ffffffea "
    "ffffffbc";

TEST(EffectConfigurationTest, GoldenBytesAndReadBack) {
    const EffectConfigurationSubChunk fresh;
    EXPECT_EQ(toHex(test::serialized(fresh)),
              toHex(fromHex(std::string("03000e09 00000066 0007 7fff 00000000 00000000 00000000 00000001 0001 00000000 "
                                        "00000001 ") +
                            kNewEffectGradationHex + " ffffff92")));

    EffectConfigurationSubChunk record;
    record.EffectType = 5;
    record.Flag = 0x10;
    record.ParameterF = {1.5f, -2.0f};
    record.CommonFlag = 3;
    record.ConfigurationVersion = 2;
    record.CommandVersion = 4;
    record.StringArray = {U"ab"};
    GradationDataSubChunk gradation;
    gradation.FunctionType = 2;
    auto node = std::make_unique<GradationNodeSubChunk>();
    node->Position = 0.5f;
    node->Color = brelo::Color(1, 2, 3, 4);
    node->Flag = 3;
    gradation.Nodes.push_back(std::move(node));
    record.setGradation(gradation);
    const std::string golden =
        "03000e09 00000058 0007 0005 00000010 00000002 3fc00000 c0000000 00000003 00000002 0004 00000001 0002 6162 "
        "00000001 03000e0a 00000022 0000 0002 00000001 "
        "03000e0b 0000000e 0000 3f000000 01020304 00000003 ffffffea ffffffd6 "
        "ffffffa0";
    EXPECT_EQ(toHex(test::serialized(record)), toHex(fromHex(golden)));

    auto back = test::readRecord<EffectConfigurationSubChunk>(fromHex(golden));
    EXPECT_EQ(back->EffectType, 5);
    EXPECT_EQ(back->ParameterF, (std::vector<float>{1.5f, -2.0f}));
    EXPECT_EQ(back->CommonFlag, 3);
    EXPECT_EQ(back->CommandVersion, 4);
    ASSERT_EQ(back->StringArray.size(), 1u);
    EXPECT_EQ(back->StringArray[0], brelo::String(U"ab"));
    EXPECT_TRUE(back->getGradation().equals(gradation));
    EXPECT_EQ(toHex(test::serialized(*back)), toHex(fromHex(golden)));
}

TEST(EffectConfigurationTest, TolerantReading) {
    // An empty body: the read defaults, with an empty gradation rather than the new record's.
    auto empty = test::readRecord<EffectConfigurationSubChunk>(fromHex("03000e09 00000000 fffffff8"));
    EXPECT_EQ(empty->Version, 7);
    EXPECT_EQ(empty->EffectType, 0x7fff);
    EXPECT_EQ(empty->Flag, 0);
    EXPECT_EQ(empty->ConfigurationVersion, 1);
    EXPECT_EQ(empty->CommandVersion, 1);
    EXPECT_TRUE(empty->ParameterF.empty());
    EXPECT_TRUE(empty->StringArray.empty());
    EXPECT_TRUE(empty->getGradation().Nodes.empty());
    EXPECT_EQ(empty->getGradation().FunctionType, 0);

    // Cut after the parameters; a stored older command version stays as stored.
    auto older = test::readRecord<EffectConfigurationSubChunk>(
        fromHex("03000e09 0000000c 0006 0003 00000001 00000000 ffffffec"));
    EXPECT_EQ(older->Version, 6);
    EXPECT_EQ(older->EffectType, 3);
    EXPECT_EQ(older->ConfigurationVersion, 1);
    EXPECT_EQ(older->CommandVersion, 1);

    // The gradation sub-record: a count of 0, a foreign first record, or a gradation in second
    // place all give the empty default gradation; only a first gradation is read.
    const std::string head = "0007 0001 00000000 00000000 00000000 00000001 0001 00000000 ";
    const struct {
        const char* name;
        std::string body;
        size_t nodes;
    } gradations[] = {
        {"count 0", head + "00000000", 0},
        {"foreign first", head + "00000002 01000f00 00000000 fffffff8 " + kNewEffectGradationHex, 0},
        {"gradation first", head + "00000002 " + kNewEffectGradationHex + " 01000f00 00000000 fffffff8", 2},
    };
    for (const auto& entry : gradations) {
        SCOPED_TRACE(entry.name);
        const std::vector<uint8_t> bytes = test::framedRecord(EffectConfigurationSubChunk::kChunkId, fromHex(entry.body));
        auto record = test::readRecord<EffectConfigurationSubChunk>(bytes);
        EXPECT_EQ(record->getGradation().Nodes.size(), entry.nodes);
    }
}

TEST(EffectConfigurationTest, CountsBeyondTheBodyEndInTheReadError) {
    const struct {
        const char* name;
        const char* bytes;
        const char* message;
    } damaged[] = {
        {"parameters", "03000e09 00000010 0007 0001 00000000 00000003 3f800000 ffffffe8",
         "Can't read data for 4byte at ChunkInputStream::readFloatArray()"},
        {"huge parameter count", "03000e09 0000000c 0007 0001 00000000 7fffffff ffffffec",
         "Can't read data for 4byte at ChunkInputStream::readFloatArray()"},
        {"strings", "03000e09 0000001e 0007 0001 00000000 00000000 00000000 00000001 0001 7fffffff 0001 61 ffffffda",
         "Can't read data for 2byte at ChunkInputStream::readStringArray()"},
    };
    for (const auto& entry : damaged) {
        SCOPED_TRACE(entry.name);
        try {
            test::readRecord<EffectConfigurationSubChunk>(fromHex(entry.bytes));
            ADD_FAILURE() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage().toUtf8(), entry.message);
        }
    }
}

TEST(EffectConfigurationTest, AppliesToAnEffectRecord) {
    EffectConfigurationSubChunk record;
    record.Flag = 0x0f0;
    record.ParameterF = {1.0f, 2.0f, 3.0f};
    record.CommonFlag = 0x55;
    record.StringArray = {U"font", U"text"};

    const struct {
        const char* name;
        int32_t mask;
        int32_t expectedFlag;
    } masks[] = {
        {"mask 0 takes the record's flag word", 0, 0x0f0},
        {"full mask keeps the target's", -1, 0x30f},
        {"mask bits keep the target's", 0x300, 0x3f0},
    };
    for (const auto& entry : masks) {
        SCOPED_TRACE(entry.name);
        EffectTestRecord target;
        target.flag = 0x30f;
        target.parameters = {9.0f, 9.0f, 9.0f, 9.0f};
        target.strings = {U"old"};
        target.commandVersion = 6;
        EXPECT_TRUE(record.applyToEffectChunk(target, {0, 2}, entry.mask,
                                              EffectConfigurationSubChunk::kNoGradationParameters,
                                              brelo::Color(1, 2, 3, 4)));
        EXPECT_EQ(target.flag, entry.expectedFlag);
        EXPECT_EQ(target.parameters, (std::vector<float>{9.0f, 2.0f, 9.0f}));
        EXPECT_EQ(target.commonFlag, 0x55);
        ASSERT_EQ(target.strings.size(), 2u);
        EXPECT_EQ(target.strings[1], brelo::String(U"text"));
        EXPECT_EQ(target.commandVersion, 6);
    }
}

TEST(EffectConfigurationTest, GradationStopsFollowTheDrawingColour) {
    EffectConfigurationSubChunk record;
    record.ParameterF.assign(22, 0.5f);
    GradationDataSubChunk gradation;
    for (int32_t flag : {0, GradationNodeSubChunk::kFlagFollowDrawingAlpha}) {
        auto node = std::make_unique<GradationNodeSubChunk>();
        node->Flag = flag;
        gradation.Nodes.push_back(std::move(node));
    }
    record.setGradation(gradation);

    EffectTestRecord target;
    record.applyToEffectChunk(target, {}, 0, 10, brelo::Color(10, 20, 30, 40));
    std::vector<float> expected(22, 0.5f);
    expected[21] = 40.0f;
    EXPECT_EQ(target.parameters, expected);

    // Colour and alpha of the first stop; the second stop's block lies past the parameters and
    // is left alone, as is a start that would wrap around.
    record.ParameterF.assign(8, 0.0f);
    GradationDataSubChunk both;
    for (int i = 0; i < 2; ++i) {
        auto node = std::make_unique<GradationNodeSubChunk>();
        node->Flag = GradationNodeSubChunk::kFlagFollowDrawingColor | GradationNodeSubChunk::kFlagFollowDrawingAlpha;
        both.Nodes.push_back(std::move(node));
    }
    record.setGradation(both);
    EffectTestRecord small;
    record.applyToEffectChunk(small, {}, 0, 0, brelo::Color(10, 20, 30, 40));
    EXPECT_EQ(small.parameters, (std::vector<float>{0, 0, 0, 10, 20, 30, 40, 0}));
    EffectTestRecord wrapped;
    record.applyToEffectChunk(wrapped, {}, 0, 0x7ffffffe, brelo::Color(10, 20, 30, 40));
    EXPECT_EQ(wrapped.parameters, std::vector<float>(8, 0.0f));
}

TEST(EffectConfigurationTest, TakesFromAnEffectRecordAndCopies) {
    EffectTestRecord effect;
    effect.effectType = 12;
    effect.flag = 0x21;
    effect.parameters = {0.25f, 4.0f};
    effect.commonFlag = 9;
    effect.commandVersion = 3;
    effect.strings = {U"a", U"b", U"c"};
    effect.layoutSize = 2;

    EffectConfigurationSubChunk record;
    record.ConfigurationVersion = 5;
    record.StringArray = {U"x", U"y", U"z", U"w"};
    record.setFromEffectChunk(effect);
    EXPECT_EQ(record.EffectType, 12);
    EXPECT_EQ(record.Flag, 0x21);
    EXPECT_EQ(record.ParameterF, effect.parameters);
    EXPECT_EQ(record.CommonFlag, 9);
    EXPECT_EQ(record.CommandVersion, 3);
    EXPECT_EQ(record.StringArray, effect.strings);
    EXPECT_EQ(record.Version, 7);
    EXPECT_EQ(record.ConfigurationVersion, 5);
    EXPECT_EQ(record.getGradation().Nodes.size(), 2u);
    EXPECT_TRUE(record.isCompatibleWith(effect));
    record.resizeParameters(5);
    EXPECT_EQ(record.ParameterF, (std::vector<float>{0.25f, 4.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(record.isCompatibleWith(effect));

    EffectConfigurationSubChunk three;
    three.ParameterF = {1.0f, 2.0f, 3.0f};
    three.setOperationTime(4.5);
    record = three;
    EXPECT_EQ(record.ParameterF, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(record.getOperationTime(), 4.5);
    EXPECT_TRUE(record.StringArray.empty());
    auto cloned = three.clone();
    auto& copy = static_cast<EffectConfigurationSubChunk&>(*cloned);
    EXPECT_NE(&copy.getGradation(), &three.getGradation());
    EXPECT_TRUE(copy.getGradation().equals(three.getGradation()));
    EXPECT_EQ(toHex(test::serialized(copy)), toHex(test::serialized(three)));
}

TEST(EffectConfigurationTest, Descriptions) {
    EffectConfigurationSubChunk record;
    record.EffectType = 4;
    record.ParameterF = {0.5f};
    record.CommonFlag = 77;
    record.StringArray = {U"name"};
    const brelo::String text = record.toString();
    EXPECT_TRUE(text.starts_with(U"EffectConfigurationSubChunk(0x03000e09)\n  Version:7\n  EffectType:4\n  Flag:0\n"
                                 U"  ParameterF0:0.5\n  ConfigurationVersion:1\n  CommandVersion:1\n"
                                 U"  StringArray0:name\n  Gradation Data:GradationData Sub chunk(0x03000e0a)\n"));
    EXPECT_EQ(text.find(U"77"), brelo::String::npos);
    EXPECT_EQ(record.toShortString(), brelo::String(U" EffectConfigurationSubChunk(0x03000e09)  EffectType:4"));
}

}  // namespace
}  // namespace veskpaint
