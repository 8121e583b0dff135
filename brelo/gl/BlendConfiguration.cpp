#include "brelo/gl/BlendConfiguration.h"

namespace brelo {

BlendConfiguration::BlendConfiguration(int32_t equationRgbValue, int32_t equationAlphaValue, int32_t sourceRgbValue,
                                       int32_t destinationRgbValue, int32_t sourceAlphaValue,
                                       int32_t destinationAlphaValue) {
    set(equationRgbValue, equationAlphaValue, sourceRgbValue, destinationRgbValue, sourceAlphaValue,
        destinationAlphaValue);
}

BlendConfiguration::BlendConfiguration(int32_t equation, int32_t source, int32_t destination,
                                       int32_t sourceAlphaValue, int32_t destinationAlphaValue) {
    set(equation, source, destination, sourceAlphaValue, destinationAlphaValue);
}

BlendConfiguration::BlendConfiguration(int32_t equation, int32_t source, int32_t destination) {
    set(equation, source, destination);
}

void BlendConfiguration::set() { *this = BlendConfiguration(); }

void BlendConfiguration::set(int32_t equationRgbValue, int32_t equationAlphaValue, int32_t sourceRgbValue,
                             int32_t destinationRgbValue, int32_t sourceAlphaValue, int32_t destinationAlphaValue) {
    equationRgb = equationRgbValue;
    equationAlpha = equationAlphaValue;
    sourceRgb = sourceRgbValue;
    destinationRgb = destinationRgbValue;
    sourceAlpha = sourceAlphaValue;
    destinationAlpha = destinationAlphaValue;
}

void BlendConfiguration::set(int32_t equation, int32_t source, int32_t destination, int32_t sourceAlphaValue,
                             int32_t destinationAlphaValue) {
    set(equation, equation, source, destination, sourceAlphaValue, destinationAlphaValue);
}

void BlendConfiguration::set(int32_t equation, int32_t source, int32_t destination) {
    set(equation, equation, source, destination, source, destination);
}

BlendConfiguration BlendConfiguration::createForType(int32_t type) {
    switch (type) {
        case 1:
            return {kEquationAdd, kFactorSrcAlpha, kFactorOneMinusSrcAlpha, kFactorZero, kFactorOne};
        case 2:
            return {kEquationAdd, kFactorSrcAlpha, kFactorOneMinusSrcAlpha, kFactorOne, kFactorOneMinusSrcAlpha};
        case 3:
            return {kEquationAdd, kFactorOne, kFactorOneMinusSrcAlpha, kFactorOne, kFactorOneMinusSrcAlpha};
        case 4:
            return {kEquationReverseSubtract, kFactorZero, kFactorOne, kFactorOne, kFactorOne};
        default:
            return {};
    }
}

bool BlendConfiguration::isNoBlending() const {
    return equationRgb == kEquationAdd && sourceRgb == kFactorOne && sourceAlpha == kFactorOne &&
           destinationRgb == kFactorZero && destinationAlpha == kFactorZero;
}

}  // namespace brelo
