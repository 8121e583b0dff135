#include "veskpaint/tool/ConfigurationStabilizationStore.h"

#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

ConfigurationStabilizationStore::ConfigurationStabilizationStore(ConfigurationChunk* configurationValue)
    : configuration(configurationValue) {}

ConfigurationChunk* ConfigurationStabilizationStore::get() const {
    return configuration != nullptr ? configuration : ConfigurationChunk::getConfigurationChunk();
}

void ConfigurationStabilizationStore::getStabilization(int32_t index, StabilizationSubChunk& record) const {
    get()->getStabilization(index, record);
}

void ConfigurationStabilizationStore::setStabilization(int32_t index, const StabilizationSubChunk& record) {
    get()->setStabilization(index, record);
}

bool ConfigurationStabilizationStore::isAfterStrokeMethod() const {
    return get()->getConfigurationFlag(kAfterStrokeFlag);
}

void ConfigurationStabilizationStore::setAfterStrokeMethod(bool afterStroke) {
    get()->setConfigurationFlag(kAfterStrokeFlag, afterStroke);
}

void ConfigurationStabilizationStore::save() { get()->save(false); }

}  // namespace veskpaint
