#include "veskpaint/image/TensorInterpreter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"

// The runtime library keeps one small allocation of its own for the life of the process,
// whatever the interpreter does; only that library's allocations are exempt from the leak check.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libonnxruntime.so\n";
}


namespace veskpaint {
namespace {

// Just enough of the protocol-buffer wire format to write a model by hand.
class ProtoWriter {
public:
    ProtoWriter& number(int field, uint64_t value) {
        varint(static_cast<uint64_t>(field) << 3);
        varint(value);
        return *this;
    }
    ProtoWriter& bytes(int field, const std::string& text) {
        varint((static_cast<uint64_t>(field) << 3) | 2);
        varint(text.size());
        data.append(text);
        return *this;
    }
    ProtoWriter& message(int field, const ProtoWriter& inner) { return bytes(field, inner.data); }
    const std::string& str() const { return data; }

private:
    void varint(uint64_t value) {
        while (value >= 0x80) {
            data.push_back(static_cast<char>((value & 0x7F) | 0x80));
            value >>= 7;
        }
        data.push_back(static_cast<char>(value));
    }

    std::string data;
};

constexpr uint64_t kFloatElement = 1;

// A float tensor value description; a dimension below 0 is left symbolic.
ProtoWriter tensorValue(const std::string& name, const std::vector<int64_t>& shape) {
    ProtoWriter dimensions;
    for (int64_t dimension : shape) {
        dimensions.message(1, dimension >= 0 ? ProtoWriter().number(1, static_cast<uint64_t>(dimension))
                                             : ProtoWriter().bytes(2, "batch"));
    }
    ProtoWriter tensor;
    tensor.number(1, kFloatElement).message(2, dimensions);
    return ProtoWriter().bytes(1, name).message(2, ProtoWriter().message(1, tensor));
}

ProtoWriter node(const std::string& type, const std::vector<std::string>& inputs, const std::string& output) {
    ProtoWriter written;
    for (const std::string& input : inputs) {
        written.bytes(1, input);
    }
    return written.bytes(2, output).bytes(3, output + "_node").bytes(4, type);
}

// sum = x + y and rectified = max(x, 0), for inputs x and y of the given shape.
std::vector<uint8_t> addReluModel(const std::vector<int64_t>& shape) {
    ProtoWriter graph;
    graph.message(1, node("Add", {"x", "y"}, "sum"))
        .message(1, node("Relu", {"x"}, "rectified"))
        .bytes(2, "test")
        .message(11, tensorValue("x", shape))
        .message(11, tensorValue("y", shape))
        .message(12, tensorValue("sum", shape))
        .message(12, tensorValue("rectified", shape));
    ProtoWriter model;
    model.number(1, 8).bytes(2, "test").message(7, graph).message(8, ProtoWriter().bytes(1, "").number(2, 13));
    return std::vector<uint8_t>(model.str().begin(), model.str().end());
}

TEST(TensorInterpreterTest, RunsTheModelAndCopiesOutputsByIndex) {
    struct ProviderCase {
        std::vector<int32_t> providers;
        int32_t provider;
    };
    // This platform's library has no accelerated provider: code 5 runs on the default execution
    // and passes its test run; an empty list goes straight to the default.
    const ProviderCase cases[] = {{{TensorInterpreter::kAcceleratedProvider}, TensorInterpreter::kAcceleratedProvider},
                                  {{}, TensorInterpreter::kDefaultProvider},
                                  {{7, TensorInterpreter::kAcceleratedProvider}, 7}};
    for (const ProviderCase& test : cases) {
        SCOPED_TRACE(test.providers.size());
        TensorInterpreter interpreter(addReluModel({1, 4}));
        ASSERT_TRUE(interpreter.initialize(test.providers));
        EXPECT_EQ(interpreter.getExecutionProvider(), test.provider);

        // The test run left zeros everywhere.
        std::vector<float> sum(4, -1.0f);
        ASSERT_TRUE(interpreter.getOutput(sum, 0));
        EXPECT_EQ(sum, std::vector<float>(4, 0.0f));

        ASSERT_TRUE(interpreter.setInput({1.5f, -2.0f, 3.0f, -0.5f}, 0));
        ASSERT_TRUE(interpreter.setInput({10.0f, 20.0f, 30.0f, 40.0f}, 1));
        ASSERT_EQ(interpreter.run(), TensorInterpreter::kRunSucceeded);
        ASSERT_TRUE(interpreter.getOutput(sum, 0));
        EXPECT_EQ(sum, (std::vector<float>{11.5f, 18.0f, 33.0f, 39.5f}));
        // out larger than the output: only the output's count is written.
        std::vector<float> rectified(6, 9.0f);
        ASSERT_TRUE(interpreter.getOutput(rectified, 1));
        EXPECT_EQ(rectified, (std::vector<float>{1.5f, 0.0f, 3.0f, 0.0f, 9.0f, 9.0f}));

        // Fewer values keep the rest of the buffer from the previous job.
        ASSERT_TRUE(interpreter.setInput({-4.0f}, 0));
        ASSERT_EQ(interpreter.run(), TensorInterpreter::kRunSucceeded);
        ASSERT_TRUE(interpreter.getOutput(sum, 0));
        EXPECT_EQ(sum, (std::vector<float>{6.0f, 18.0f, 33.0f, 39.5f}));
    }
}

TEST(TensorInterpreterTest, CopiesOutsideTheTensorsAreRefused) {
    TensorInterpreter interpreter(addReluModel({2, 2}));
    ASSERT_TRUE(interpreter.initialize({}));
    EXPECT_FALSE(interpreter.setInput(std::vector<float>(5, 1.0f), 0));
    EXPECT_FALSE(interpreter.setInput({1.0f}, 2));
    EXPECT_FALSE(interpreter.setInput({1.0f}, -1));
    std::vector<float> small(3);
    EXPECT_FALSE(interpreter.getOutput(small, 0));
    std::vector<float> enough(4);
    EXPECT_FALSE(interpreter.getOutput(enough, 2));
    EXPECT_TRUE(interpreter.getOutput(enough, 1));
}

TEST(TensorInterpreterTest, BrokenModelsFailTheSetUpWithoutThrowing) {
    const std::string text = "this is not a model";
    TensorInterpreter broken(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_FALSE(broken.initialize({TensorInterpreter::kAcceleratedProvider}));
    EXPECT_EQ(broken.getExecutionProvider(), TensorInterpreter::kDefaultProvider);
    EXPECT_EQ(broken.run(), TensorInterpreter::kRunFailed);

    TensorInterpreter empty(std::vector<uint8_t>{});
    EXPECT_FALSE(empty.initialize({}));
    EXPECT_EQ(empty.run(), TensorInterpreter::kRunFailed);
}

TEST(TensorInterpreterTest, ShapesWithoutAFixedSizeAreRefusedWithTheFrameworkException) {
    TensorInterpreter interpreter(addReluModel({-1, 4}));
    try {
        interpreter.initialize({});
        FAIL() << "a symbolic dimension was given a buffer";
    } catch (const brelo::Exception& exception) {
        EXPECT_EQ(exception.getCode(), TensorInterpreter::kInvalidParameterCode);
    }
    EXPECT_EQ(interpreter.run(), TensorInterpreter::kRunFailed);
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(TensorInterpreterTest, LibraryOfAnOlderReleaseThanTheHeaderIsRefused) {
    struct Case {
        const char* version;
        uint32_t apiVersion;
        bool served;
    };
    const Case cases[] = {
        {"1.29.0", 29, true},
        {"1.31.1", 29, true},
        {"1.29.0-dev.20260114", 29, true},
        {"1.28.2", 29, false},
        {"1.3.2", 29, false},
        {"2.0.0", 29, false},
        {"0.29.0", 29, false},
        {"1.29x", 29, false},
        {"1", 29, false},
        {"", 29, false},
        {"v1.29.0", 29, false},
        {"1.99999999999999999999.0", 29, false},
        {nullptr, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version != nullptr ? c.version : "null");
        EXPECT_EQ(TensorInterpreter::libraryServesApi(c.version, c.apiVersion), c.served);
    }
}

}  // namespace
}  // namespace veskpaint
