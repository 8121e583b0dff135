#pragma once

#include <cstdint>
#include <string>

namespace brelo {

class ShaderId;

// The GLSL texts of the blend modes, the alpha compositions and the colour-model functions.
// Brush, pattern and effect programs paste them too, so their variable names are an
// interface: a blend snippet reads "src" and "dst" and writes "ret"; the programs declare
// "ret", "one", "v1", "v2", "v3" (vec4) and "flag" (float), and for the composition "sat",
// "a1", "a2", "a3", "sa", "da" and, with a selection, "a0".
class ComposeSnippets {
public:
    static constexpr int32_t kBlendTypeCount = 38;

    // Empty for types outside 0-37.
    static std::string getBlendSnippet(int32_t type, bool alphaLock, bool transparentWhite);
    static std::string getAlphaCompositionSnippet(const ShaderId& blendKey, const ShaderId& modeKey);
    static const char* getHslFunctionsSource();
    static const char* getLuminosityFunctionsSource();
    static const char* getSaturationFunctionsSource();
    static bool isHslBlendType(int32_t type);
    static bool isLuminosityBlendType(int32_t type);
    static bool isSaturationBlendType(int32_t type);
    // Declarations, the key's blend snippet and its alpha composition, ending with src.a = sat.
    static std::string writeComposeBody(const ShaderId& key);
};

}  // namespace brelo
