#include <gtest/gtest.h>

#include "ChunkTestSupport.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/chunk/CommandKeybindSubChunk.h"
#include "veskpaint/chunk/CommandKeybindValidator.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;
using Keybinds = CommandKeybindConfigurationSubChunk;

constexpr int32_t kCtrlS = 0x10053;
constexpr int32_t kWinA = 0x100041;
constexpr int32_t kBit17A = 0x20041;

std::string keybindRecordHex(int32_t commandId, const std::vector<int32_t>& keys) {
    CommandKeybindSubChunk binding(commandId);
    binding.keySet = keys;
    return toHex(test::serialized(binding));
}

std::vector<uint8_t> keybindsWith(const std::string& listHex) {
    return test::frameRecordBody(Keybinds::kChunkId, std::string("0001 0003 ") + listHex);
}

// Command ids that carry keys, with their keys, in list order.
std::vector<std::pair<int32_t, std::vector<int32_t>>> boundCommands(const Keybinds& keybinds) {
    std::vector<std::pair<int32_t, std::vector<int32_t>>> bound;
    for (const auto& binding : keybinds.bindings) {
        if (!binding->keySet.empty()) {
            bound.emplace_back(binding->CommandId, binding->keySet);
        }
    }
    return bound;
}

void expectFullBindingList(const Keybinds& keybinds) {
    ASSERT_EQ(keybinds.bindings.size(), 119u);
    for (size_t i = 0; i < keybinds.bindings.size(); ++i) {
        EXPECT_EQ(keybinds.bindings[i]->CommandId, static_cast<int32_t>(i));
    }
}

TEST(CommandKeybindTest, GoldenBytesReadBack) {
    CommandKeybindSubChunk save(5);
    save.addKey(kCtrlS);
    save.addKey(0x41);
    const std::string saveHex = "03000e1c 00000010 00000005 00000002 00010053 00000041 ffffffe8";
    EXPECT_EQ(toHex(test::serialized(save)), toHex(fromHex(saveHex)));
    EXPECT_EQ(toHex(test::serialized(CommandKeybindSubChunk())),
              toHex(fromHex("03000e1c 00000008 ffffffff 00000000 fffffff0")));

    Keybinds keybinds;
    EXPECT_EQ(toHex(test::serialized(keybinds)), toHex(fromHex("03000e1b 00000008 0001 0000 00000000 fffffff0")));
    keybinds.OperationSystem = 3;
    keybinds.bindings.push_back(std::make_unique<CommandKeybindSubChunk>(save));
    const std::string expected = std::string("03000e1b 00000024 0001 0003 00000001 ") + saveHex + " ffffffd4";
    EXPECT_EQ(toHex(test::serialized(keybinds)), toHex(fromHex(expected)));

    // Read back, the one stored binding takes its place in a full list.
    auto back = test::readRecord<Keybinds>(fromHex(expected));
    EXPECT_EQ(back->Version, 1);
    EXPECT_EQ(back->OperationSystem, 3);
    expectFullBindingList(*back);
    EXPECT_EQ(boundCommands(*back), (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{5, {kCtrlS, 0x41}}}));
    auto again = test::readRecord<Keybinds>(test::serialized(*back));
    EXPECT_EQ(toHex(test::serialized(*again)), toHex(test::serialized(*back)));
}

TEST(CommandKeybindTest, StoredListsAreRebuiltByCommandId) {
    // Two records for 7 keep the second; 200, -1 and a foreign record drop out.
    auto merged = test::readRecord<Keybinds>(keybindsWith(
        "00000006 " + keybindRecordHex(7, {1}) + keybindRecordHex(200, {2}) + keybindRecordHex(3, {3}) +
        keybindRecordHex(-1, {4}) + test::frameRecordBodyHex(0x03000e12, "0000 00000000 00000000 00000000") +
        keybindRecordHex(7, {5, 6})));
    expectFullBindingList(*merged);
    EXPECT_EQ(boundCommands(*merged),
              (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{3, {3}}, {7, {5, 6}}}));

    // Only out-of-range ids still give the full, empty list.
    auto outOfRange = test::readRecord<Keybinds>(keybindsWith("00000001 " + keybindRecordHex(119, {1})));
    expectFullBindingList(*outOfRange);
    EXPECT_TRUE(boundCommands(*outOfRange).empty());

    // No stored binding leaves the list as it was: empty when new, kept when filled.
    for (const std::string& list :
         {std::string("00000000"), std::string(""),
          "00000001 " + test::frameRecordBodyHex(0x03000e12, "0000 00000000 00000000 00000000")}) {
        SCOPED_TRACE(list);
        EXPECT_TRUE(test::readRecord<Keybinds>(keybindsWith(list))->bindings.empty());
        test::ChunkReader reader(keybindsWith(list));
        reader.in.startChunk();
        Keybinds filled;
        filled.resetBindings({{4, kCtrlS}});
        filled.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
        EXPECT_EQ(filled.OperationSystem, 3);
        EXPECT_EQ(boundCommands(filled), (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{4, {kCtrlS}}}));
    }
}

TEST(CommandKeybindTest, TolerantAndStrictFields) {
    auto noBody = test::readRecord<CommandKeybindSubChunk>(test::frameRecordBody(CommandKeybindSubChunk::kChunkId, ""));
    EXPECT_EQ(noBody->CommandId, -1);
    EXPECT_TRUE(noBody->keySet.empty());
    auto idOnly = test::readRecord<CommandKeybindSubChunk>(
        test::frameRecordBody(CommandKeybindSubChunk::kChunkId, "00000009 0000"));
    EXPECT_EQ(idOnly->CommandId, 9);
    EXPECT_TRUE(idOnly->keySet.empty());
    test::expectRecordReadError(
        [] {
            test::readRecord<CommandKeybindSubChunk>(
                test::frameRecordBody(CommandKeybindSubChunk::kChunkId, "00000009 7fffffff 00000001"));
        },
        U"Can't read data for 4byte at ChunkInputStream::readIntegerArray()");
    test::expectRecordReadError(
        [] { test::readRecord<Keybinds>(test::frameRecordBody(Keybinds::kChunkId, "0001")); },
        U"Can't read data for 2byte at ChunkInputStream::readShort()");
    test::expectRecordReadError(
        [] {
            test::readRecord<Keybinds>(
                keybindsWith("00000001 " +
                             test::frameRecordBodyHex(CommandKeybindSubChunk::kChunkId, "00000001 00000002 00000001")));
        },
        U"Can't read data for 4byte at ChunkInputStream::readIntegerArray()");
}

TEST(CommandKeybindTest, OperationSystemMovesTheSystemModifier) {
    Keybinds keybinds;
    keybinds.OperationSystem = 3;
    keybinds.resetBindings({{1, kWinA}, {1, kCtrlS}, {2, kWinA | kCtrlS}});
    struct Step {
        int16_t system;
        std::vector<int32_t> command1;
        int32_t command2;
    };
    const Step steps[] = {
        {0, {kBit17A, kCtrlS}, kBit17A | kCtrlS},
        {2, {kWinA, kCtrlS}, kWinA | kCtrlS},
        {3, {kWinA, kCtrlS}, kWinA | kCtrlS},
        {5, {kBit17A, kCtrlS}, kBit17A | kCtrlS},
        {1, {kBit17A, kCtrlS}, kBit17A | kCtrlS},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.system);
        keybinds.setOperationSystem(step.system);
        EXPECT_EQ(keybinds.OperationSystem, step.system);
        EXPECT_EQ(keybinds.bindings[1]->keySet, step.command1);
        EXPECT_EQ(keybinds.bindings[2]->keySet, (std::vector<int32_t>{step.command2}));
    }
}

class RecordingKeybindValidator : public CommandKeybindValidator {
public:
    explicit RecordingKeybindValidator(bool verdict) : verdict(verdict) {}
    bool validateBindings(const std::vector<std::unique_ptr<CommandKeybindSubChunk>>& list) const override {
        seenCount = list.size();
        return verdict;
    }
    bool verdict;
    mutable size_t seenCount = 0;
};

TEST(CommandKeybindTest, ResetBindingsAsksTheInstalledValidator) {
    Keybinds keybinds;
    keybinds.bindings.push_back(std::make_unique<CommandKeybindSubChunk>(40));
    keybinds.bindings.back()->addKey(1);
    EXPECT_FALSE(keybinds.resetBindings({{57, kCtrlS}, {119, 1}, {-1, 2}, {57, 0x41}, {0, 3}}));
    expectFullBindingList(keybinds);
    EXPECT_EQ(boundCommands(keybinds),
              (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{0, {3}}, {57, {kCtrlS, 0x41}}}));

    for (bool verdict : {true, false}) {
        auto validator = std::make_shared<RecordingKeybindValidator>(verdict);
        CommandKeybindValidator::install(validator);
        EXPECT_EQ(keybinds.resetBindings({}), verdict);
        EXPECT_EQ(validator->seenCount, 119u);
    }
    CommandKeybindValidator::install(nullptr);
    EXPECT_TRUE(boundCommands(keybinds).empty());
}

TEST(CommandKeybindTest, CopiesAreDeep) {
    Keybinds keybinds;
    keybinds.OperationSystem = 3;
    keybinds.resetBindings({{8, kCtrlS}});
    std::unique_ptr<Chunk> clone = keybinds.clone();
    Keybinds assigned;
    assigned = keybinds;
    auto& cloned = static_cast<Keybinds&>(*clone);
    cloned.bindings[8]->addKey(1);
    assigned.setOperationSystem(0);
    assigned.bindings[8]->keySet.clear();
    EXPECT_EQ(keybinds.bindings[8]->keySet, (std::vector<int32_t>{kCtrlS}));
    EXPECT_EQ(keybinds.OperationSystem, 3);
    EXPECT_EQ(toHex(test::serialized(Keybinds(keybinds))), toHex(test::serialized(keybinds)));
    EXPECT_EQ(cloned.bindings.size(), 119u);
}

TEST(CommandKeybindTest, Dumps) {
    Keybinds keybinds;
    keybinds.OperationSystem = 3;
    keybinds.bindings.push_back(std::make_unique<CommandKeybindSubChunk>(57));
    keybinds.bindings.back()->addKey(kCtrlS);
    keybinds.bindings.back()->addKey(0x41);
    keybinds.bindings.push_back(std::make_unique<CommandKeybindSubChunk>(3));
    EXPECT_EQ(keybinds.toString(), brelo::String(U"CommandKeybindConfiguration sub chunk(0x03000e1b)\n"
                                                 U"  Version: 1\n"
                                                 U"  OperationSystem: 3\n"
                                                 U"CommandKeybind sub chunk(0x03000e1c)\n"
                                                 U"  CommandId: 57\n"
                                                 U"  keySet: 65619\n"
                                                 U"  keySet: 65\n"
                                                 U"CommandKeybind sub chunk(0x03000e1c)\n"
                                                 U"  CommandId: 3\n"));
    EXPECT_TRUE(keybinds.toShortString().empty());
    EXPECT_TRUE(keybinds.bindings[0]->toShortString().empty());
}

}  // namespace
}  // namespace veskpaint
