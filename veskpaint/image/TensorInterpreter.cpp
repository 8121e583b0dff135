#include "veskpaint/image/TensorInterpreter.h"

#include <dlfcn.h>

#include <algorithm>

#include <cstdlib>
#include <limits>

#include <onnxruntime_c_api.h>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/util/StringUtil.h"

namespace veskpaint {
namespace {

constexpr const char* kOrtLibraryName = "libonnxruntime.so.1";
constexpr const char32_t* kOrtLoadFailedMessage = U"ONNX Runtime could not be loaded.";
constexpr const char32_t* kTensorInvalidParameterKey = U"Brelo_Error_General_Invalid_Parameter";
constexpr OrtLanguageProjection kOwnWrapperProjection = ORT_PROJECTION_CPLUSPLUS;

// The library's function table, looked up once, or why there is none.
struct OrtLoad {
    const OrtApi* api = nullptr;
    brelo::String failure;
};

const OrtLoad& loadOrt() {
    static const OrtLoad load = []() -> OrtLoad {
        void* library = nullptr;
#ifdef VESKPAINT_ONNXRUNTIME_LIBRARY
        library = dlopen(VESKPAINT_ONNXRUNTIME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
#endif
        if (library == nullptr) {
            library = dlopen(kOrtLibraryName, RTLD_NOW | RTLD_LOCAL);
        }
        if (library == nullptr) {
            return {nullptr, kOrtLoadFailedMessage};
        }
        using GetApiBase = const OrtApiBase* (*)();
        auto getApiBase = reinterpret_cast<GetApiBase>(dlsym(library, "OrtGetApiBase"));
        const OrtApiBase* base = getApiBase != nullptr ? getApiBase() : nullptr;
        if (base == nullptr) {
            return {nullptr, kOrtLoadFailedMessage};
        }
        // The header this file was compiled with fixes the table's layout: a library of an
        // older release is refused before any of its entries is called.
        const char* version = base->GetVersionString();
        const OrtApi* api =
            TensorInterpreter::libraryServesApi(version, ORT_API_VERSION) ? base->GetApi(ORT_API_VERSION) : nullptr;
        if (api == nullptr) {
            brelo::String failure = U"ONNX Runtime ";
            failure.append(version != nullptr ? version : "of unknown release");
            failure.append(" does not provide API version ");
            failure.appendUInt64(ORT_API_VERSION);
            failure.append(", which this program was built for.");
            return {nullptr, failure};
        }
        return {api, brelo::String()};
    }();
    return load;
}

const OrtApi* loadOrtApi() {
    return loadOrt().api;
}

const OrtApi& ortApi() {
    const OrtLoad& load = loadOrt();
    if (load.api == nullptr) {
        throw brelo::Exception(TensorInterpreter::kLibraryErrorCode, load.failure);
    }
    return *load.api;
}

// A failed status becomes the framework's exception, so that the entry points that catch it
// also catch the library's failures.
void checkStatus(OrtStatus* status) {
    if (status == nullptr) {
        return;
    }
    const OrtApi& api = ortApi();
    const int32_t code = static_cast<int32_t>(api.GetErrorCode(status));
    brelo::String message;
    try {
        message = brelo::String::fromUtf8Text(api.GetErrorMessage(status));
    } catch (const brelo::Exception&) {
        message = U"ONNX Runtime error";
    }
    api.ReleaseStatus(status);
    throw brelo::Exception(TensorInterpreter::kLibraryErrorCode, code, message, brelo::String());
}

// The element count of a fixed shape; dynamic or empty dimensions and counts beyond 31 bits
// would size a buffer wrongly, so they are refused.
int32_t elementCountOf(const std::vector<int64_t>& shape) {
    int64_t count = 1;
    for (int64_t dimension : shape) {
        if (dimension <= 0 || count * dimension > std::numeric_limits<int32_t>::max()) {
            throw brelo::Exception(TensorInterpreter::kInvalidParameterCode,
                                   brelo::StringUtil::localize(kTensorInvalidParameterKey));
        }
        count *= dimension;
    }
    return static_cast<int32_t>(count);
}

}  // namespace

bool TensorInterpreter::libraryServesApi(const char* libraryVersion, uint32_t apiVersion) {
    if (libraryVersion == nullptr) {
        return false;
    }
    // "major.minor", then anything (a patch number, a pre-release tag).
    const char* next = libraryVersion;
    auto number = [&next](uint64_t* value) {
        if (*next < '0' || *next > '9') {
            return false;
        }
        *value = 0;
        while (*next >= '0' && *next <= '9' && *value < 1000000) {
            *value = *value * 10 + static_cast<uint64_t>(*next - '0');
            ++next;
        }
        return true;
    };
    uint64_t major = 0;
    uint64_t minor = 0;
    if (!number(&major) || *next != '.') {
        return false;
    }
    ++next;
    if (!number(&minor) || (*next != '\0' && *next != '.' && *next != '-' && *next != '+')) {
        return false;
    }
    return major == 1 && minor >= apiVersion;
}

void TensorInterpreter::OrtRelease::operator()(OrtEnv* handle) const {
    ortApi().ReleaseEnv(handle);
}
void TensorInterpreter::OrtRelease::operator()(OrtSessionOptions* handle) const {
    ortApi().ReleaseSessionOptions(handle);
}
void TensorInterpreter::OrtRelease::operator()(OrtMemoryInfo* handle) const {
    ortApi().ReleaseMemoryInfo(handle);
}
void TensorInterpreter::OrtRelease::operator()(OrtSession* handle) const {
    ortApi().ReleaseSession(handle);
}
void TensorInterpreter::OrtRelease::operator()(OrtValue* handle) const {
    ortApi().ReleaseValue(handle);
}
void TensorInterpreter::OrtRelease::operator()(OrtTypeInfo* handle) const {
    ortApi().ReleaseTypeInfo(handle);
}

TensorInterpreter::OrtAllocatorResourceScope::~OrtAllocatorResourceScope() {
    if (allocator == nullptr) {
        return;
    }
    const OrtApi* api = loadOrtApi();
    for (std::vector<char*>* names : {&inputNames, &outputNames}) {
        for (char* name : *names) {
            OrtStatus* status = api->AllocatorFree(allocator, name);
            if (status != nullptr) {
                std::abort();
            }
        }
    }
}

TensorInterpreter::TensorInterpreter(std::vector<uint8_t> model) {
    const OrtApi& api = ortApi();
    OrtEnv* createdEnv = nullptr;
    checkStatus(api.CreateEnv(ORT_LOGGING_LEVEL_WARNING, "", &createdEnv));
    env.reset(createdEnv);
    checkStatus(api.SetLanguageProjection(env.get(), kOwnWrapperProjection));
    OrtMemoryInfo* createdInfo = nullptr;
    checkStatus(api.CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &createdInfo));
    memoryInfo.reset(createdInfo);
    modelData = std::move(model);
}

TensorInterpreter::~TensorInterpreter() {
    outputValues.clear();
    inputValues.clear();
    outputBuffers.clear();
    inputBuffers.clear();
    allocatorScope.reset();
    session.reset();
    memoryInfo.reset();
    sessionOptions.reset();
    env.reset();
    modelData.clear();
}

bool TensorInterpreter::initialize(const std::vector<int32_t>& providers) {
    for (int32_t provider : providers) {
        executionProvider = provider;
        if (!createSession()) {
            continue;
        }
        prepareTensors();
        if (run() == kRunSucceeded) {
            return true;
        }
    }
    executionProvider = kDefaultProvider;
    if (!createSession()) {
        return false;
    }
    prepareTensors();
    return run() == kRunSucceeded;
}

bool TensorInterpreter::createSession() {
    const OrtApi& api = ortApi();
    OrtSessionOptions* createdOptions = nullptr;
    checkStatus(api.CreateSessionOptions(&createdOptions));
    sessionOptions.reset(createdOptions);
    if (executionProvider == kAcceleratedProvider) {
        // This platform's library has no accelerated provider to append: the attempt runs on
        // the default execution and its test run decides.
        checkStatus(api.DisableMemPattern(sessionOptions.get()));
    }
    try {
        OrtSession* createdSession = nullptr;
        checkStatus(api.CreateSessionFromArray(env.get(), modelData.data(), modelData.size(), sessionOptions.get(),
                                               &createdSession));
        session.reset(createdSession);
        auto scope = std::make_unique<OrtAllocatorResourceScope>();
        checkStatus(api.GetAllocatorWithDefaultOptions(&scope->allocator));
        size_t inputCount = 0;
        checkStatus(api.SessionGetInputCount(session.get(), &inputCount));
        for (size_t i = 0; i < inputCount; ++i) {
            char* name = nullptr;
            checkStatus(api.SessionGetInputName(session.get(), i, scope->allocator, &name));
            scope->inputNames.push_back(name);
        }
        size_t outputCount = 0;
        checkStatus(api.SessionGetOutputCount(session.get(), &outputCount));
        for (size_t i = 0; i < outputCount; ++i) {
            char* name = nullptr;
            checkStatus(api.SessionGetOutputName(session.get(), i, scope->allocator, &name));
            scope->outputNames.push_back(name);
        }
        allocatorScope = std::move(scope);
    } catch (const brelo::Exception&) {
        return false;
    }
    return true;
}

void TensorInterpreter::prepareTensors() {
    const OrtApi& api = ortApi();
    inputValues.clear();
    outputValues.clear();
    inputBuffers.clear();
    outputBuffers.clear();
    auto prepare = [&](bool inputs) {
        size_t count = 0;
        checkStatus(inputs ? api.SessionGetInputCount(session.get(), &count)
                           : api.SessionGetOutputCount(session.get(), &count));
        for (size_t i = 0; i < count; ++i) {
            OrtTypeInfo* createdInfo = nullptr;
            checkStatus(inputs ? api.SessionGetInputTypeInfo(session.get(), i, &createdInfo)
                               : api.SessionGetOutputTypeInfo(session.get(), i, &createdInfo));
            OrtHandle<OrtTypeInfo> typeInfo(createdInfo);
            const OrtTensorTypeAndShapeInfo* tensorInfo = nullptr;
            checkStatus(api.CastTypeInfoToTensorInfo(typeInfo.get(), &tensorInfo));
            size_t dimensionCount = 0;
            checkStatus(api.GetDimensionsCount(tensorInfo, &dimensionCount));
            std::vector<int64_t> shape(dimensionCount);
            checkStatus(api.GetDimensions(tensorInfo, shape.data(), shape.size()));
            const int32_t elementCount = elementCountOf(shape);
            std::vector<std::vector<float>>& buffers = inputs ? inputBuffers : outputBuffers;
            buffers.emplace_back(static_cast<size_t>(elementCount), 0.0f);
            OrtValue* createdValue = nullptr;
            checkStatus(api.CreateTensorWithDataAsOrtValue(
                memoryInfo.get(), buffers.back().data(), static_cast<size_t>(elementCount) * sizeof(float),
                shape.data(), shape.size(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &createdValue));
            (inputs ? inputValues : outputValues).emplace_back(createdValue);
        }
    };
    prepare(true);
    prepare(false);
}

bool TensorInterpreter::setInput(const std::vector<float>& data, int index) {
    if (index < 0 || static_cast<size_t>(index) >= inputBuffers.size() || data.size() > inputBuffers[index].size()) {
        return false;
    }
    std::copy(data.begin(), data.end(), inputBuffers[index].begin());
    return true;
}

int TensorInterpreter::run() {
    // A set-up that failed part of the way leaves names without tensors.
    if (!session || !allocatorScope || allocatorScope->inputNames.size() != inputValues.size() ||
        allocatorScope->outputNames.size() != outputValues.size()) {
        return kRunFailed;
    }
    std::vector<const OrtValue*> inputs;
    for (const OrtHandle<OrtValue>& value : inputValues) {
        inputs.push_back(value.get());
    }
    std::vector<OrtValue*> outputs;
    for (const OrtHandle<OrtValue>& value : outputValues) {
        outputs.push_back(value.get());
    }
    try {
        checkStatus(ortApi().Run(session.get(), nullptr, allocatorScope->inputNames.data(), inputs.data(),
                                 inputs.size(), allocatorScope->outputNames.data(), outputs.size(), outputs.data()));
    } catch (const brelo::Exception&) {
        return kRunFailed;
    }
    return kRunSucceeded;
}

bool TensorInterpreter::getOutput(std::vector<float>& out, int index) {
    if (index < 0 || static_cast<size_t>(index) >= outputBuffers.size() || out.size() < outputBuffers[index].size()) {
        return false;
    }
    std::copy(outputBuffers[index].begin(), outputBuffers[index].end(), out.begin());
    return true;
}

}  // namespace veskpaint
