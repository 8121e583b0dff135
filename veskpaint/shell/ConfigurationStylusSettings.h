#pragma once

#include "veskpaint/app/StylusSettings.h"

namespace veskpaint {

// The pen settings as the configuration record holds them.
class ConfigurationStylusSettings : public StylusSettings {
public:
    int32_t getSelectionPalmRejectionType() const override;
    void setSelectionPalmRejectionType(int32_t type) override;
    int32_t getLastSelectionPalmRejectionType(int32_t stylusType) const override;
    void setLastSelectionPalmRejectionType(int32_t stylusType, int32_t type) override;
    int32_t getDefaultPalmRejectionType(int32_t stylusType, bool alternative) const override;
    bool isPressureSensitivityEnabled() const override;
    brelo::Vector getTouchOffset() const override;
    // The configuration keeps no curves of the user's own yet.
    bool getPressureCurvePoints(int32_t kind, std::vector<brelo::Vector>* out) const override;
    void save() override;
};

}  // namespace veskpaint
