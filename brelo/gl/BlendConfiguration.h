#pragma once

#include <cstdint>

namespace brelo {

// One blend set-up as indexes into the GL state's equation and factor tables. Equation 0
// is add; factor 0 is zero and factor 1 is one.
class BlendConfiguration {
public:
    static constexpr int32_t kEquationAdd = 0;
    static constexpr int32_t kEquationSubtract = 1;
    static constexpr int32_t kEquationReverseSubtract = 2;
    static constexpr int32_t kEquationMin = 3;
    static constexpr int32_t kEquationMax = 4;
    static constexpr int32_t kFactorZero = 0;
    static constexpr int32_t kFactorOne = 1;
    static constexpr int32_t kFactorSrcColor = 2;
    static constexpr int32_t kFactorOneMinusSrcColor = 3;
    static constexpr int32_t kFactorSrcAlpha = 4;
    static constexpr int32_t kFactorOneMinusSrcAlpha = 5;
    static constexpr int32_t kFactorDstAlpha = 6;
    static constexpr int32_t kFactorOneMinusDstAlpha = 7;
    static constexpr int32_t kFactorDstColor = 8;
    static constexpr int32_t kFactorOneMinusDstColor = 9;
    static constexpr int32_t kFactorSrcAlphaSaturate = 10;

    int32_t equationRgb = kEquationAdd;
    int32_t equationAlpha = kEquationAdd;
    int32_t sourceRgb = kFactorOne;
    int32_t destinationRgb = kFactorZero;
    int32_t sourceAlpha = kFactorOne;
    int32_t destinationAlpha = kFactorZero;

    BlendConfiguration() = default;
    BlendConfiguration(int32_t equationRgbValue, int32_t equationAlphaValue, int32_t sourceRgbValue,
                       int32_t destinationRgbValue, int32_t sourceAlphaValue, int32_t destinationAlphaValue);
    BlendConfiguration(int32_t equation, int32_t source, int32_t destination, int32_t sourceAlphaValue,
                       int32_t destinationAlphaValue);
    BlendConfiguration(int32_t equation, int32_t source, int32_t destination);
    BlendConfiguration(const BlendConfiguration&) = default;
    BlendConfiguration& operator=(const BlendConfiguration&) = default;

    void set();
    void set(int32_t equationRgbValue, int32_t equationAlphaValue, int32_t sourceRgbValue,
             int32_t destinationRgbValue, int32_t sourceAlphaValue, int32_t destinationAlphaValue);
    void set(int32_t equation, int32_t source, int32_t destination, int32_t sourceAlphaValue,
             int32_t destinationAlphaValue);
    void set(int32_t equation, int32_t source, int32_t destination);
    void set(const BlendConfiguration& other) { *this = other; }

    // Presets: 0 (and any unknown type) no blending, 1 straight colour keeping the
    // target's alpha, 2 straight-alpha normal, 3 premultiplied normal, 4 erasing.
    static BlendConfiguration createForType(int32_t type);

    // The alpha equation takes no part: GL blending off gives the same pixels for any.
    bool isNoBlending() const;

    bool operator==(const BlendConfiguration& other) const = default;
};

}  // namespace brelo
