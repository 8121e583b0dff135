#include "brelo/component/UiBlendScope.h"

namespace brelo {

namespace {

const BlendConfiguration kOffscreenPreset(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                          BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorOne,
                                          BlendConfiguration::kFactorOneMinusSrcAlpha);

// Main thread only, like every drawing of the user interface.
BlendConfiguration& currentConfiguration() {
    static BlendConfiguration configuration = BlendConfiguration::createForType(1);
    return configuration;
}

int32_t currentMode = 0;

}  // namespace

UiBlendScope::UiBlendScope(int32_t mode) : savedConfiguration(currentConfiguration()), savedMode(currentMode) {
    // The mode is recorded even inside a cache, where the configuration stays: the clip test
    // reads the mode of the innermost scope.
    currentMode = mode;
    BlendConfiguration& current = currentConfiguration();
    if (current == kOffscreenPreset) {
        return;
    }
    if (mode == kModeOffscreen) {
        current = kOffscreenPreset;
    } else if (mode == kModePremultiplied) {
        current = BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                     BlendConfiguration::kFactorOneMinusSrcAlpha);
    } else {
        current = BlendConfiguration::createForType(1);
    }
}

UiBlendScope::~UiBlendScope() {
    currentConfiguration() = savedConfiguration;
    currentMode = savedMode;
}

const BlendConfiguration& UiBlendScope::getCurrentConfiguration() {
    return currentConfiguration();
}

int32_t UiBlendScope::getCurrentMode() {
    return currentMode;
}

}  // namespace brelo
