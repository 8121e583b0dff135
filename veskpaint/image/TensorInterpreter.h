#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct OrtAllocator;
struct OrtEnv;
struct OrtMemoryInfo;
struct OrtSession;
struct OrtSessionOptions;
struct OrtTypeInfo;
struct OrtValue;

namespace veskpaint {

// Runs a neural-network model through ONNX Runtime on float tensors of fixed shape. Set-up
// tests each execution provider of the caller's list with one run on zero inputs and keeps the
// first that works, falling back to the library's default execution.
class TensorInterpreter {
public:
    // The accelerated execution provider; every other code is the default execution.
    static constexpr int32_t kAcceleratedProvider = 5;
    static constexpr int32_t kDefaultProvider = 0;
    static constexpr int kRunSucceeded = 0;
    static constexpr int kRunFailed = 3;
    // Failures of the library reach callers as the framework's exception with this code, the
    // library's own error code as custom code and its message as text.
    static constexpr uint64_t kLibraryErrorCode = 0x0001001000000000ULL;
    static constexpr uint64_t kInvalidParameterCode = 0x0001000100000000ULL;

    // Hands each owned library handle back to the library.
    struct OrtRelease {
        void operator()(OrtEnv* handle) const;
        void operator()(OrtSessionOptions* handle) const;
        void operator()(OrtMemoryInfo* handle) const;
        void operator()(OrtSession* handle) const;
        void operator()(OrtValue* handle) const;
        void operator()(OrtTypeInfo* handle) const;
    };
    template <typename T>
    using OrtHandle = std::unique_ptr<T, OrtRelease>;

    // The input and output names of a session, allocated by the library's default allocator.
    class OrtAllocatorResourceScope {
    public:
        OrtAllocatorResourceScope() = default;
        OrtAllocatorResourceScope(const OrtAllocatorResourceScope&) = delete;
        OrtAllocatorResourceScope& operator=(const OrtAllocatorResourceScope&) = delete;
        // A failure to free a name ends the process: a destructor cannot report it.
        virtual ~OrtAllocatorResourceScope();

        OrtAllocator* allocator = nullptr;
        std::vector<char*> inputNames;
        std::vector<char*> outputNames;
    };

    explicit TensorInterpreter(std::vector<uint8_t> modelData);
    TensorInterpreter(const TensorInterpreter&) = delete;
    TensorInterpreter& operator=(const TensorInterpreter&) = delete;
    virtual ~TensorInterpreter();

    bool initialize(const std::vector<int32_t>& providers);
    // False for an index outside the inputs or more values than the input holds.
    bool setInput(const std::vector<float>& data, int index);
    // kRunSucceeded, or kRunFailed when the library reports an error or nothing is set up.
    int run();
    // False for an index outside the outputs or an out smaller than the output.
    bool getOutput(std::vector<float>& out, int index);
    bool createSession();
    void prepareTensors();

    int32_t getExecutionProvider() const { return executionProvider; }

    // Whether a library of the given release ("1.29.0") serves the function table of the given
    // API version: the table only grows, and release 1.N brings API version N. A header newer
    // than the library would call entries the library does not have.
    static bool libraryServesApi(const char* libraryVersion, uint32_t apiVersion);

private:
    std::vector<uint8_t> modelData;
    OrtHandle<OrtEnv> env;
    OrtHandle<OrtSessionOptions> sessionOptions;
    OrtHandle<OrtMemoryInfo> memoryInfo;
    OrtHandle<OrtSession> session;
    std::unique_ptr<OrtAllocatorResourceScope> allocatorScope;
    std::vector<std::vector<float>> inputBuffers;
    std::vector<std::vector<float>> outputBuffers;
    std::vector<OrtHandle<OrtValue>> inputValues;
    std::vector<OrtHandle<OrtValue>> outputValues;
    int32_t executionProvider = kDefaultProvider;
};

}  // namespace veskpaint
