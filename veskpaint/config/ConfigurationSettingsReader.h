#pragma once

#include "brelo/engine/String.h"
#include "veskpaint/app/ApplicationSettingsReader.h"

namespace veskpaint {

// Gives the application utilities the values they read of the process's configuration
// record, read anew on every call. Without a record there is no identifier and analytics
// are off.
class ConfigurationSettingsReader : public ApplicationSettingsReader {
public:
    brelo::String getDeviceUuid() const override;
    bool isProvideAnalyticsData() const override;

    // Hands a reader to the application utilities; the process start-up calls it once.
    static void install();
    static void uninstall();
};

}  // namespace veskpaint
