#include "veskpaint/config/ConfigurationSettingsReader.h"

#include <memory>

#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

brelo::String ConfigurationSettingsReader::getDeviceUuid() const {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    return configuration != nullptr ? configuration->getDeviceUuid() : brelo::String();
}

bool ConfigurationSettingsReader::isProvideAnalyticsData() const {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    return configuration != nullptr && configuration->getProvideAnalyticsData();
}

void ConfigurationSettingsReader::install() {
    ApplicationUtil::setSettingsReader(std::make_shared<ConfigurationSettingsReader>());
}

void ConfigurationSettingsReader::uninstall() {
    ApplicationUtil::setSettingsReader(nullptr);
}

}  // namespace veskpaint
