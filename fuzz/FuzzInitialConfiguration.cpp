#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "brelo/engine/Exception.h"
#include "veskpaint/service/InitialConfiguration.h"

namespace {

// The opened content of "ic.dat" (first byte even) or an answer of the service (odd), and
// every stored parameter read back through each typed getter.
class FuzzedConfiguration : public veskpaint::InitialConfiguration {
public:
    using InitialConfiguration::applyResponseText;
    using InitialConfiguration::parseCacheData;
};

FuzzedConfiguration* configuration = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The configuration record and the cache file belong in a folder of the run.
    char folder[] = "/tmp/fuzz-initial-configuration-XXXXXX";
    if (mkdtemp(folder) != nullptr) {
        setenv("XDG_DATA_HOME", folder, 1);
        setenv("XDG_CONFIG_HOME", folder, 1);
    }
    configuration = new FuzzedConfiguration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    const bool answer = (data[0] & 1) != 0;
    try {
        if (answer) {
            configuration->applyResponseText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        } else {
            veskpaint::InitialConfiguration::isCacheData(data + 1, size - 1);
            configuration->parseCacheData(data + 1, size - 1);
        }
        for (const brelo::String& key : configuration->getParameterKeys()) {
            configuration->getBoolean(key, false, nullptr);
            configuration->getInt(key, 0, nullptr);
            configuration->getLong(key, 0, nullptr);
            configuration->getFloat(key, 0.0f, nullptr);
            configuration->getString(key, nullptr);
        }
        configuration->getCountryCode();
    } catch (const brelo::Exception&) {
    }
    return 0;
}
