#pragma once

#include <string>
#include <vector>

#include "brelo/gl/Shader.h"

namespace brelo {

// Codes an alpha in eighths over the four channels so that the per-channel maximum of two
// codes (blend equation max) codes the larger alpha; bit 28 of the key selects decoding.
class ExtendedAlphaShader : public Shader {
public:
    static constexpr int32_t kKind = 59;
    static constexpr uint64_t kDecodeExtendedAlpha = 1ULL << 28;

    explicit ExtendedAlphaShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "ExtendedAlphaShader"; }

    // The thresholds of the code, in byte units; the brush programs use the same list.
    static const std::vector<int32_t>& getExtendedAlphaLevels();
    // "convertExtendedAlpha"(float) and "convertToAlpha"(vec4) generated from the levels.
    static std::string getExtendedAlphaFunctionsSource();
};

}  // namespace brelo
