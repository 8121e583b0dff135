#include "brelo/gl/shader/ComposeSnippets.h"

#include "brelo/gl/ShaderId.h"
#include "brelo/gl/shader/ComposeBlendType.h"
#include "brelo/gl/shader/ComposeKey.h"

namespace brelo {

namespace {

constexpr char kWeights[] = "vec3(0.2960382, 0.5914675, 0.1124943)";

// Colour burn and dodge with their guards, on all four components; used by several modes.
std::string burnOf(const char* sourceScale) {
    return std::string("v3 = step(src, vec4(1.0 / 256.0));\n") + "v1 = one - min((one - dst + v3) / (" + sourceScale +
           " * src + 0.001 * v3), one);\n";
}

std::string dodgeOf(const char* twoOrOne) {
    return std::string("v3 = step(vec4(255.0 / 256.0), src);\n") + "v2 = min((dst + v3) / (" + twoOrOne +
           " * (one - src) + 0.001 * v3), one);\n";
}

}  // namespace

std::string ComposeSnippets::getBlendSnippet(int32_t type, bool alphaLock, bool transparentWhite) {
    const std::string transparent = transparentWhite ? "vec4(1.0, 1.0, 1.0, 0.0)" : "vec4(0.0)";
    std::string s = "one = vec4(1.0);\n";
    switch (static_cast<ComposeBlendType>(type)) {
        case ComposeBlendType::Normal: return s + "ret = src;\n";
        case ComposeBlendType::Add: return s + "ret = src + dst;\n";
        case ComposeBlendType::Subtract: return s + "ret = dst - src;\n";
        case ComposeBlendType::Multiply: return s + "ret = src * dst;\n";
        case ComposeBlendType::Screen: return s + "ret = one - (one - src) * (one - dst);\n";
        case ComposeBlendType::Overlay:
            return s + "ret = mix(2.0 * dst * src, one - 2.0 * (one - dst) * (one - src), step(0.5, dst));\n";
        case ComposeBlendType::Darken: return s + "ret = min(src, dst);\n";
        case ComposeBlendType::ColorBurn: return s + burnOf("1.0") + "ret = v1;\n";
        case ComposeBlendType::LinearBurn: return s + "ret = max(src + dst - one, vec4(0.0));\n";
        case ComposeBlendType::DarkerColor:
            return s + "ret = dot(" + kWeights + ", dst.rgb) >= dot(" + kWeights + ", src.rgb) ? src : dst;\n";
        case ComposeBlendType::Lighten: return s + "ret = max(src, dst);\n";
        case ComposeBlendType::ColorDodge: return s + dodgeOf("1.0") + "ret = v2;\n";
        case ComposeBlendType::LinearDodge: return s + "ret = min(src + dst, one);\n";
        case ComposeBlendType::LighterColor:
            return s + "ret = dot(" + kWeights + ", src.rgb) >= dot(" + kWeights + ", dst.rgb) ? src : dst;\n";
        case ComposeBlendType::SoftLight:
            return s +
                   "ret = mix(2.0 * dst * src + dst * dst * (one - 2.0 * src), sqrt(dst) * (2.0 * src - one) + "
                   "2.0 * dst * (one - src), step(0.5, src));\n";
        case ComposeBlendType::HardLight:
            return s + "ret = mix(2.0 * dst * src, one - 2.0 * (one - dst) * (one - src), step(0.5, src));\n";
        case ComposeBlendType::VividLightSimple:
            return s + burnOf("1.0") + dodgeOf("1.0") + "ret = mix(v1, v2, step(0.5, src));\n";
        case ComposeBlendType::VividLight:
            return s + burnOf("2.0") + dodgeOf("2.0") + "ret = mix(v1, v2, step(0.5, src));\n";
        case ComposeBlendType::LinearLight: return s + "ret = clamp(2.0 * src + dst - one, 0.0, 1.0);\n";
        case ComposeBlendType::PinLight:
            return s + "ret = mix(min(dst, 2.0 * src), max(dst, 2.0 * src - one), step(0.5, src));\n";
        case ComposeBlendType::HardMixSimple:
            return s + burnOf("1.0") + dodgeOf("1.0") + "ret = step(0.5, mix(v1, v2, step(0.5, src)));\n";
        case ComposeBlendType::HardMix:
            return s + burnOf("2.0") + dodgeOf("2.0") + "ret = step(0.5, mix(v1, v2, step(0.5, src)));\n";
        case ComposeBlendType::Invert:
            return s + "ret = src.a != 0.0 ? vec4(one.rgb - dst.rgb, src.a) : " + transparent + ";\n";
        case ComposeBlendType::Difference: return s + "ret = abs(dst - src);\n";
        case ComposeBlendType::Exclusion: return s + "ret = dst + src - 2.0 * dst * src;\n";
        case ComposeBlendType::Divide:
            return s + "v3 = one - step(vec4(1.0 / 256.0), src);\nret = min((dst + v3) / (src + 0.001 * v3), one);\n";
        case ComposeBlendType::HueHsl:
            return s + "v1 = rgbToHsl(src);\nv2 = rgbToHsl(dst);\nret = hslToRgb(vec3(v1.x, v2.y, v2.z));\n";
        case ComposeBlendType::Hue:
            return s + "ret = setLuminosity(getLuminosity(dst), setSaturation(getSaturation(dst), src));\n";
        case ComposeBlendType::SaturationHsl:
            return s + "v1 = rgbToHsl(src);\nv2 = rgbToHsl(dst);\nret = hslToRgb(vec3(v2.x, v1.y, v2.z));\n";
        case ComposeBlendType::Saturation:
            return s + "ret = setLuminosity(getLuminosity(dst), setSaturation(getSaturation(src), dst));\n";
        case ComposeBlendType::ColorHsl:
            return s + "v1 = rgbToHsl(src);\nv2 = rgbToHsl(dst);\nret = hslToRgb(vec3(v1.x, v1.y, v2.z));\n";
        case ComposeBlendType::Color: return s + "ret = setLuminosity(getLuminosity(dst), src);\n";
        case ComposeBlendType::LuminosityHsl:
            return s + "v1 = rgbToHsl(src);\nv2 = rgbToHsl(dst);\nret = hslToRgb(vec3(v2.x, v2.y, v1.z));\n";
        case ComposeBlendType::Luminosity: return s + "ret = setLuminosity(getLuminosity(src), dst);\n";
        case ComposeBlendType::AlphaMax:
            if (alphaLock) {
                s += "if (dst.a != 0.0) { dst.rgb = mix(dst.rgb, src.rgb, min(src.a, dst.a) / dst.a); }\n";
            } else {
                s += "flag = max(src.a, dst.a);\n"
                     "if (src.a != 0.0) { dst.rgb = mix(dst.rgb, src.rgb, src.a / flag); }\n"
                     "dst.a = flag;\n";
            }
            return s + "ret = " + transparent + ";\nsrc = ret;\n";
        case ComposeBlendType::Eraser:
            return s + "dst.a = max(0.0, dst.a - src.a);\nret = " + transparent + ";\nsrc = ret;\n";
        case ComposeBlendType::Behind: return s + "ret = dst;\n";
        case ComposeBlendType::Chain:
            return s +
                   "flag = (v_texCoord0.x - 0.5) * (v_texCoord0.y - 0.5);\n"
                   "ret = flag > 0.0 ? src : (flag < 0.0 ? dst : src + dst);\n";
    }
    return std::string();
}

std::string ComposeSnippets::getAlphaCompositionSnippet(const ShaderId& blendKey, const ShaderId& modeKey) {
    const uint64_t blend = blendKey.getValue();
    const uint64_t mode = modeKey.getValue();
    const bool selection = (mode & ComposeKey::kUseSelection) != 0;
    const bool locked = (mode & ComposeKey::kIsAlphaLocked) != 0;
    const bool transparent = (mode & ComposeKey::kTransparentDestination) != 0;
    const int32_t behind = static_cast<int32_t>(ComposeBlendType::Behind);
    const bool lockedUnion =
        locked && (ComposeKey::getDrawingBlendType(blend) == behind ||
                   ((blend & ComposeKey::kPattern) == 0 && ComposeKey::getBlendType(blend) == behind));
    const std::string unionForm =
        "sat = 1.0 - (1.0 - da) * (1.0 - sa);\n"
        "if (sat == 0.0) { src = dst; } else {\n"
        "  src = (sa * (1.0 - da) * src + sa * da * ret + (1.0 - sa) * da * dst) / sat;\n"
        "}\n";
    std::string s;
    if (locked && !lockedUnion) {
        s = selection ? "src = mix(dst, ret, sa * a0);\n" : "src = mix(dst, ret, sa);\n";
    } else if (locked || transparent) {
        if (selection) {
            s = "sa = sa * a0;\n";
        }
        s += unionForm;
    } else {
        s = selection ? "src = mix(dst, ret, sa * a0);\n" : "src = mix(dst, ret, sa);\n";
        return s + "sat = 1.0;\n";
    }
    if (locked) {
        s += "sat = da;\n";
    }
    return s;
}

const char* ComposeSnippets::getHslFunctionsSource() {
    return "vec4 rgbToHsl(vec4 c) {\n"
           "  float mn = min(min(c.r, c.g), c.b);\n"
           "  float mx = max(max(c.r, c.g), c.b);\n"
           "  float delta = mx - mn;\n"
           "  float l = (mx + mn) / 2.0;\n"
           "  if (delta == 0.0) return vec4(0.0, 0.0, l, 0.0);\n"
           "  float s = l < 0.5 ? delta / (mx + mn) : delta / (2.0 - mx - mn);\n"
           "  float dR = ((mx - c.r) / 6.0 + delta / 2.0) / delta;\n"
           "  float dG = ((mx - c.g) / 6.0 + delta / 2.0) / delta;\n"
           "  float dB = ((mx - c.b) / 6.0 + delta / 2.0) / delta;\n"
           "  float h;\n"
           "  if (c.r == mx) h = dB - dG;\n"
           "  else if (c.g == mx) h = 1.0 / 3.0 + dR - dB;\n"
           "  else h = 2.0 / 3.0 + dG - dR;\n"
           "  return vec4(fract(h), s, l, 0.0);\n"
           "}\n"
           "float hueToRgb(float f1, float f2, float h) {\n"
           "  if (h < 1.0 / 6.0) return f1 + (f2 - f1) * 6.0 * h;\n"
           "  if (h < 0.5) return f2;\n"
           "  if (h < 2.0 / 3.0) return f1 + (f2 - f1) * (2.0 / 3.0 - h) * 6.0;\n"
           "  return f1;\n"
           "}\n"
           "vec4 hslToRgb(vec3 hsl) {\n"
           "  float h = hsl.x; float s = hsl.y; float l = hsl.z;\n"
           "  if (s == 0.0) return vec4(l);\n"
           "  float f2 = l < 0.5 ? l * (1.0 + s) : l + s - s * l;\n"
           "  float f1 = 2.0 * l - f2;\n"
           "  return vec4(hueToRgb(f1, f2, fract(h + 1.0 / 3.0)), hueToRgb(f1, f2, h), hueToRgb(f1, f2, fract(h - 1.0 / "
           "3.0)), 1.0);\n"
           "}\n";
}

const char* ComposeSnippets::getLuminosityFunctionsSource() {
    return "vec4 rgbToYCbCr(vec4 c) {\n"
           "  return vec4(0.299 * c.r + 0.587 * c.g + 0.114 * c.b, -0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b,\n"
           "              0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b, c.a);\n"
           "}\n"
           "vec4 yCbCrToRgb(vec4 y) {\n"
           "  return vec4(y.x + 1.402 * y.z, y.x - 0.344136 * y.y - 0.714136 * y.z, y.x + 1.772 * y.y, y.a);\n"
           "}\n"
           "float getLuminosity(vec4 c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }\n"
           "vec4 clipColor(vec4 c) {\n"
           "  float lum = getLuminosity(c);\n"
           "  float mn = min(min(c.r, c.g), c.b);\n"
           "  float mx = max(max(c.r, c.g), c.b);\n"
           "  vec3 rgb = c.rgb;\n"
           "  if (mn < 0.0) rgb = lum + (rgb - lum) * lum / (lum - mn);\n"
           "  if (mx > 1.0) rgb = lum + (rgb - lum) * (1.0 - lum) / (mx - lum);\n"
           "  return vec4(rgb, c.a);\n"
           "}\n"
           "vec4 setLuminosity(float lum, vec4 c) {\n"
           "  float d = lum - getLuminosity(c);\n"
           "  return clipColor(vec4(c.rgb + d, c.a));\n"
           "}\n";
}

const char* ComposeSnippets::getSaturationFunctionsSource() {
    return "float getSaturation(vec4 c) { return max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b); }\n"
           "vec4 setSaturation(float sat, vec4 c) {\n"
           "  int iMin = c.r <= c.g && c.r <= c.b ? 0 : (c.g <= c.b ? 1 : 2);\n"
           "  int iMax = c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2);\n"
           "  if (iMin == iMax) { iMin = 0; iMax = 1; }\n"
           "  int iMid = 3 - iMin - iMax;\n"
           "  float vMin = iMin == 0 ? c.r : (iMin == 1 ? c.g : c.b);\n"
           "  float vMax = iMax == 0 ? c.r : (iMax == 1 ? c.g : c.b);\n"
           "  float vMid = iMid == 0 ? c.r : (iMid == 1 ? c.g : c.b);\n"
           "  float outMid = 0.0;\n"
           "  float outMax = 0.0;\n"
           "  if (vMax > vMin) { outMid = (vMid - vMin) * sat / (vMax - vMin); outMax = sat; }\n"
           "  vec3 rgb = vec3(0.0);\n"
           "  if (iMid == 0) rgb.r = outMid; else if (iMid == 1) rgb.g = outMid; else rgb.b = outMid;\n"
           "  if (iMax == 0) rgb.r = outMax; else if (iMax == 1) rgb.g = outMax; else rgb.b = outMax;\n"
           "  return vec4(rgb, c.a);\n"
           "}\n";
}

bool ComposeSnippets::isHslBlendType(int32_t type) { return type == 26 || type == 28 || type == 30 || type == 32; }

bool ComposeSnippets::isLuminosityBlendType(int32_t type) {
    return type == 27 || type == 29 || type == 31 || type == 33;
}

bool ComposeSnippets::isSaturationBlendType(int32_t type) { return type == 27 || type == 29; }

std::string ComposeSnippets::writeComposeBody(const ShaderId& key) {
    const uint64_t value = key.getValue();
    return "vec4 ret, one, v1, v2, v3;\nfloat flag, sat, a1, a2, a3, sa, da;\n" +
           getBlendSnippet(ComposeKey::getBlendType(value), (value & ComposeKey::kIsAlphaLocked) != 0, true) +
           "sa = src.a;\nda = dst.a;\n" + getAlphaCompositionSnippet(key, key) + "src.a = sat;\n";
}

}  // namespace brelo
