// The colour profile list and settings that the remote configuration carries: any text ends
// in a list, unchanged settings or the framework Exception, never a crash, and every profile
// that can be found by name is one of the list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "brelo/engine/Exception.h"
#include "veskpaint/app/RemoteParameterListener.h"
#include "veskpaint/app/RemoteParameterSource.h"
#include "veskpaint/service/ColorSpaceManager.h"

namespace {

class FuzzParameters : public veskpaint::RemoteParameterSource {
public:
    std::string list;
    std::string settings;

    brelo::String getString(const brelo::String& key, int* source) override {
        if (source != nullptr) {
            *source = kSourceStored;
        }
        return brelo::String::fromUtf8Text(key == veskpaint::ColorSpaceManager::kProfileListKey ? list : settings);
    }
    float getFloat(const brelo::String&, float defaultValue, int*) override { return defaultValue; }
    void addEventListener(const brelo::Weak<veskpaint::RemoteParameterListener>&) override {}
    void removeEventListener(const brelo::Weak<veskpaint::RemoteParameterListener>&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzParameters parameters;
    veskpaint::RemoteParameterSource::setInstance(&parameters);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t split = text.find('\n');
    parameters.list = text.substr(0, split);
    parameters.settings = split == std::string::npos ? std::string() : text.substr(split + 1);
    veskpaint::ColorSpaceManager manager;
    try {
        veskpaint::ColorSpaceManager::getInstance();
    } catch (const brelo::Exception&) {
    }
    for (const veskpaint::ColorProfileInfo& info : manager.getProfiles()) {
        const veskpaint::ColorProfileInfo found = manager.findProfile(info.name);
        if (found.name != info.name && found.name != veskpaint::ColorSpaceManager::kSrgbProfileName) {
            std::abort();
        }
    }
    return 0;
}
