#pragma once

namespace veskpaint {

class ConfigurationChunk;

// Brings a freshly loaded or new configuration up to the running version (first-start
// values, version change, migrations) before the process uses it.
class ConfigurationStartupUpdater {
public:
    virtual ~ConfigurationStartupUpdater() = default;
    virtual void updateAtStartup(ConfigurationChunk& configuration) = 0;
};

}  // namespace veskpaint
