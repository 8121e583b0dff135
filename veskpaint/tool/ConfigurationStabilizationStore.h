#pragma once

#include <cstdint>

#include "veskpaint/tool/StabilizationSettingsStore.h"

namespace veskpaint {

class ConfigurationChunk;

// The stabilization settings kept in the configuration: its five records and flag 0x20.
class ConfigurationStabilizationStore : public StabilizationSettingsStore {
public:
    static constexpr uint32_t kAfterStrokeFlag = 0x20;

    // The process's configuration record when configuration is null.
    explicit ConfigurationStabilizationStore(ConfigurationChunk* configuration = nullptr);

    void getStabilization(int32_t index, StabilizationSubChunk& record) const override;
    void setStabilization(int32_t index, const StabilizationSubChunk& record) override;
    bool isAfterStrokeMethod() const override;
    void setAfterStrokeMethod(bool afterStroke) override;
    void save() override;

private:
    ConfigurationChunk* get() const;

    ConfigurationChunk* configuration;
};

}  // namespace veskpaint
