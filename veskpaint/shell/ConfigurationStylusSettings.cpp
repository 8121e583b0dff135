#include "veskpaint/shell/ConfigurationStylusSettings.h"

#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

int32_t ConfigurationStylusSettings::getSelectionPalmRejectionType() const {
    return ConfigurationChunk::getConfigurationChunk()->getSelectionPalmRejectionType();
}

void ConfigurationStylusSettings::setSelectionPalmRejectionType(int32_t type) {
    ConfigurationChunk::getConfigurationChunk()->setSelectionPalmRejectionType(type);
}

int32_t ConfigurationStylusSettings::getLastSelectionPalmRejectionType(int32_t stylusType) const {
    return ConfigurationChunk::getConfigurationChunk()->getLastSelectionPalmRejectionType(stylusType);
}

void ConfigurationStylusSettings::setLastSelectionPalmRejectionType(int32_t stylusType, int32_t type) {
    ConfigurationChunk::getConfigurationChunk()->setLastSelectionPalmRejectionType(stylusType, type);
}

int32_t ConfigurationStylusSettings::getDefaultPalmRejectionType(int32_t stylusType, bool alternative) const {
    return ConfigurationChunk::getDefaultPalmRejectionType(stylusType, alternative);
}

bool ConfigurationStylusSettings::isPressureSensitivityEnabled() const {
    return ConfigurationChunk::getConfigurationChunk()->getEnablePressureSensitivity();
}

brelo::Vector ConfigurationStylusSettings::getTouchOffset() const {
    return ConfigurationChunk::getConfigurationChunk()->getTouchOffset();
}

bool ConfigurationStylusSettings::getPressureCurvePoints(int32_t, std::vector<brelo::Vector>*) const { return false; }

void ConfigurationStylusSettings::save() { ConfigurationChunk::getConfigurationChunk()->save(false); }

}  // namespace veskpaint
