#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "tests/brelo/runtime/EngineFixture.h"

namespace brelo::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes saveEngine(BreloEngine& engine) {
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    engine.saveState(&out);
    return Bytes(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

class SavedStateTest : public EngineTest {
protected:
    // A stack first <- alpha <- bravo, each with its own payload, stopped so that it may be saved.
    Bytes saveThreeViews() {
        startEngine();
        engine->current()->payload = 1;
        engine->pushView(engine->makeView("alpha"), Transition::kHorizontalSlide, true);
        engine->current()->payload = 2;
        engine->pushView(engine->makeView("bravo"), Transition::kFade, true);
        engine->current()->payload = 3;
        runMainThreadTasks();
        engine->pauseExecution();
        engine->stopDraw();
        engine->stopExecution();
        return saveEngine(*engine);
    }

    // A fresh engine started from the bytes.
    void restart(const Bytes& bytes) {
        engine->finalize();
        engine = std::make_unique<TestEngine>();
        ByteArrayInputStream input(bytes.data(), static_cast<int32_t>(bytes.size()));
        DataInputStream in(&input, false);
        engine->setViewSize(Vector(320.0f, 480.0f));
        engine->initialize(&in);
    }
};

TEST_F(SavedStateTest, AStackOfThreeViewsComesBackWithOnlyTheCurrentOneRebuilt) {
    const Bytes bytes = saveThreeViews();
    ASSERT_FALSE(bytes.empty());
    restart(bytes);
    ASSERT_EQ(engine->getViewCount(), 3);
    TestView* restored = engine->current();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->name, "bravo");
    EXPECT_EQ(restored->payload, 3);
    EXPECT_EQ(engine->getViewInformation(0)->view, nullptr);
    EXPECT_EQ(engine->getViewInformation(0)->identifier, U"first");
    EXPECT_EQ(engine->getViewInformation(1)->transitionType, Transition::kHorizontalSlide);
    EXPECT_EQ(engine->getViewInformation(2)->transitionType, Transition::kFade);

    engine->popView(nullptr, -1, 0, true);
    ASSERT_EQ(engine->current()->name, "alpha");
    EXPECT_EQ(engine->current()->payload, 2);
    engine->popView(nullptr, -1, 0, true);
    ASSERT_EQ(engine->current()->name, "first");
    EXPECT_EQ(engine->current()->payload, 1);
}

TEST_F(SavedStateTest, NothingIsWrittenWhileTheEngineRuns) {
    startEngine();
    EXPECT_TRUE(saveEngine(*engine).empty());
    engine->pauseExecution();
    EXPECT_TRUE(saveEngine(*engine).empty());
}

TEST_F(SavedStateTest, AFailingSaveThrowsAndLeavesTheStreamUntouched) {
    startEngine();
    engine->pushView(engine->makeView("alpha"), 0, true);
    runMainThreadTasks();
    engine->current()->failSave = true;
    engine->pauseExecution();
    engine->stopExecution();
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    out.writeInt(0x01020304);
    try {
        engine->saveState(&out);
        FAIL() << "the failure was not reported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), U"disk full");
    }
    EXPECT_EQ(bytes.getLength(), 4);
}

// Offsets inside a saved record of three views (see the engine's record layout).
constexpr size_t kVersionOffset = 0;
constexpr size_t kInitializedOffset = 4;

struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    // Views on the stack after the start, and the name of the current one.
    int views;
    const char* current;
};

// The saved index follows the last entry: "bravo", its type byte, length 4 and payload.
size_t currentIndexOffset(const Bytes& bytes) {
    const std::string last = "bravo";
    auto found = std::find_end(bytes.begin(), bytes.end(), last.begin(), last.end());
    return static_cast<size_t>(found - bytes.begin()) + last.size() + 1 + 4 + 4;
}

void writeInt(Bytes& bytes, size_t offset, int32_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 24);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 16);
    bytes[offset + 2] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 3] = static_cast<uint8_t>(value);
}

// Replaces every occurrence of one identifier with another of the same length.
void renameView(Bytes& bytes, const std::string& from, const std::string& to) {
    for (size_t i = 0; i + from.size() <= bytes.size(); ++i) {
        if (std::equal(from.begin(), from.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
            std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

TEST_F(SavedStateTest, DamagedRecordsRestoreWhatTheyStillCan) {
    const DamageCase cases[] = {
        {"intact", [](Bytes&) {}, 3, "bravo"},
        {"wrong version", [](Bytes& b) { writeInt(b, kVersionOffset, 99); }, 1, "first"},
        {"not initialized", [](Bytes& b) { b[kInitializedOffset] = 0; }, 1, "first"},
        {"short stream", [](Bytes& b) { b.resize(b.size() - 7); }, 1, "first"},
        {"empty stream", [](Bytes& b) { b.clear(); }, 1, "first"},
        {"index out of range", [](Bytes& b) { writeInt(b, currentIndexOffset(b), 7); }, 3, "bravo"},
        {"negative index", [](Bytes& b) { writeInt(b, currentIndexOffset(b), -1); }, 3, "bravo"},
        {"index of a lower view", [](Bytes& b) { writeInt(b, currentIndexOffset(b), 1); }, 3, "alpha"},
        {"unknown current view", [](Bytes& b) { renameView(b, "bravo", "xxxxx"); }, 2, "alpha"},
        {"unknown views", [](Bytes& b) {
             renameView(b, "bravo", "xxxxx");
             renameView(b, "alpha", "yyyyy");
         }, 1, "first"},
    };
    const Bytes saved = saveThreeViews();
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = saved;
        c.damage(bytes);
        restart(bytes);
        EXPECT_EQ(engine->getViewCount(), c.views);
        ASSERT_NE(engine->current(), nullptr);
        EXPECT_EQ(engine->current()->name, c.current);
    }
}

TEST_F(SavedStateTest, ALengthFieldLargerThanTheStreamIsRefusedWithoutAllocatingIt) {
    Bytes bytes = saveThreeViews();
    // The first entry: identifier "first" (2 + 5 bytes), type byte, then its data length.
    const std::string marker = "first";
    auto found = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(found, bytes.end());
    const size_t lengthOffset = static_cast<size_t>(found - bytes.begin()) + marker.size() + 1;
    writeInt(bytes, lengthOffset, 0x7FFFFFF0);
    restart(bytes);
    ASSERT_EQ(engine->getViewCount(), 1);
    EXPECT_EQ(engine->current()->name, "first");
}

}  // namespace
}  // namespace brelo::test
