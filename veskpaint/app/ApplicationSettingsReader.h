#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

// What the application utilities read of the configuration record, which lives above this
// library: the configuration installs one of these (ApplicationUtil::setSettingsReader).
class ApplicationSettingsReader {
public:
    virtual ~ApplicationSettingsReader() = default;

    // The installation's device identifier ("deviceUUID").
    virtual brelo::String getDeviceUuid() const = 0;
    // Whether the user allows analytics data ("ProvideAnalyticsData").
    virtual bool isProvideAnalyticsData() const = 0;
};

}  // namespace veskpaint
