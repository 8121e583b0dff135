#include "brelo/gl/shader/BrushBaseShader.h"

#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/ComposeSnippets.h"
#include "brelo/gl/shader/ExtendedAlphaShader.h"
#include "brelo/gl/shader/ShaderSnippets.h"

namespace brelo {

namespace {

// Degrees to radians in single precision, as the angle uniforms are specified.
constexpr float kBrushDegreesToRadians = 3.1415927f / 180.0f;
constexpr int32_t kLastTipMode = TipModeColorTexture;

const char* const kBrushUniformNames[] = {
    "u_texture",        "u_texturePaper",  "u_textureBlur",   "u_frame",      "u_angle",    "u_distance",
    "u_initAng",        "u_paperOpacity",  "u_paperOpFs",     "u_paperLowerLimit", "u_paperScale",
    "u_paperAngle",     "u_paperMoving",   "u_texSize",       "u_canvasSize", "u_scaleFactor", "u_blurDegree",
};

}  // namespace

struct BrushBaseShader::DrawValues {
    int32_t mode;
    const Vector* flatPositions;
    const Vector3* deepPositions;
    Texture* tipTexture;
    const Vector* texCoords;
    int32_t count;
    const Vector4* units;
    const Color* colors;
    float frame;
    const Vector3* blurCoords;
    Texture* blurTexture;
    const Vector* blurTexCoords;
    float blurDegree;
    Texture* paperTexture;
    float paperScale;
    float paperAngle;
    float paperOpacity;
    float paperMoving;
    const Vector* paperTextureSize;
    const Vector* canvasSize;
    float scaleFactor;
    float angle;
    float distance;
    float initialAngle;
    float paperLowerLimit;
    bool paperFollowsOpacity;
};

BrushBaseShader::BrushBaseShader(const ShaderId& id) : Shader(id) {}

int32_t BrushBaseShader::getTipMode(uint64_t key) {
    const auto mode = static_cast<int32_t>((key & kTipModeMask) >> kTipModeShift);
    return mode > kLastTipMode ? TipModeMask : mode;
}

bool BrushBaseShader::isMultisampled() const {
    const int32_t kind = getShaderId().getKind();
    return kind >= kMs16FlatKind && kind <= kMs4PerspectiveKind;
}

bool BrushBaseShader::isPerspective() const {
    const int32_t kind = getShaderId().getKind();
    return kind == kBrush3dKind || kind == kMs16PerspectiveKind || kind == kMs4PerspectiveKind;
}

bool BrushBaseShader::isTexCoord0Needed() const {
    if (!isMultisampled()) {
        return true;
    }
    const int32_t blendMode = getBlendMode(key());
    return getTipMode(key()) == TipModeOffsetPair || has(kGrayTipTint) || blendMode == kQuadrantPassA ||
           blendMode == kQuadrantPassB;
}

bool BrushBaseShader::isUnitUsed() const { return isMultisampled() || getTipMode(key()) == TipModeOffsetPair; }

std::string BrushBaseShader::writeVertexSource() const {
    const bool blur = has(kUseBlurTexture);
    const bool blurOrPaper = blur || has(kUsePaperTexture);
    const bool pair = getTipMode(key()) == TipModeOffsetPair;
    std::string s = "#version 100\nattribute vec2 a_texCoord;attribute vec4 a_color;";
    if (blurOrPaper) {
        s += "attribute vec3 a_blurCoord;varying vec3 v_blurCoord;";
    }
    if (blur) {
        s += "attribute vec2 a_texBlurCoord;varying vec2 v_texBlurCoord;";
    }
    s += "varying lowp vec4 v_color;";
    if (isMultisampled()) {
        s += "varying vec2 v_texCoord[4];";
    }
    if (isTexCoord0Needed()) {
        s += "varying vec2 v_texCoord0;";
    }
    if (isUnitUsed()) {
        s += "attribute vec4 a_unit;";
    }
    if (pair) {
        s += "varying vec4 v_unit;";
    }
    if (isPerspective()) {
        s += "attribute vec3 a_position;uniform mat4 u_perspective;\nvoid main(){"
             "gl_Position = -(u_perspective * vec4(a_position, 1.0));gl_Position.z = 0.0;";
    } else {
        s += "attribute vec2 a_position;uniform mat4 u_projection;uniform mat4 u_matrix;\nvoid main(){"
             "gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);";
    }
    writeVertexSampleCoords(s);
    s += "v_color = a_color / 255.0;";
    if (blurOrPaper) {
        s += "v_blurCoord = a_blurCoord;";
    }
    if (blur) {
        s += "v_texBlurCoord = a_texBlurCoord;";
    }
    if (isTexCoord0Needed()) {
        s += "v_texCoord0 = a_texCoord;";
    }
    if (pair) {
        s += "v_unit = vec4(a_unit.x, -a_unit.y, a_unit.z, a_unit.w);";
    }
    return s + "}\n";
}

void BrushBaseShader::writeFragmentSource(std::string& out) const {
    GlState* state = GlState::getInstance();
    const bool blur = has(kUseBlurTexture);
    const bool paper = has(kUsePaperTexture);
    const int32_t tipMode = getTipMode(key());
    const bool pair = tipMode == TipModeOffsetPair;
    const bool fetch = has(kFramebufferFetch);
    out += "#version 100\n";
    if (fetch) {
        out += "#extension " + state->getFramebufferFetchExtension().toUtf8() + " : require\n";
    }
    out += "precision highp float;";
    if (isMultisampled()) {
        out += "varying vec2 v_texCoord[4];";
    }
    if (isTexCoord0Needed()) {
        out += "varying vec2 v_texCoord0;";
    }
    if (pair) {
        out += "uniform float u_frame;uniform float u_angle;uniform float u_distance;uniform float u_initAng;"
               "varying vec4 v_unit;";
    }
    out += "varying lowp vec4 v_color;uniform sampler2D u_texture;";
    if (blur || paper) {
        out += "varying vec3 v_blurCoord;";
    }
    if (blur) {
        out += "uniform sampler2D u_textureBlur;uniform float u_blurDegree;varying vec2 v_texBlurCoord;";
    }
    if (paper) {
        out += "uniform sampler2D u_texturePaper;uniform float u_paperOpacity;uniform float u_paperLowerLimit;"
               "uniform float u_paperScale;uniform float u_paperAngle;uniform float u_paperMoving;"
               "uniform vec2 u_texSize;uniform vec2 u_canvasSize;uniform float u_scaleFactor;";
        if (pair) {
            out += "uniform float u_paperOpFs;";
        }
    }
    out += "\n";
    if (tipMode == TipModeMask && has(kExtendedAlphaOutput)) {
        out += ExtendedAlphaShader::getExtendedAlphaFunctionsSource();
    }
    // The blend snippets of the colour-model modes call these functions, so a fetch variant
    // blending with such a mode needs them as well.
    const int32_t blendMode = fetch ? getBlendMode(key()) : -1;
    if (tipMode == TipModeColorTexture || ComposeSnippets::isHslBlendType(blendMode)) {
        out += ComposeSnippets::getHslFunctionsSource();
    }
    if (ComposeSnippets::isLuminosityBlendType(blendMode)) {
        out += ComposeSnippets::getLuminosityFunctionsSource();
        if (ComposeSnippets::isSaturationBlendType(blendMode)) {
            out += ComposeSnippets::getSaturationFunctionsSource();
        }
    }
    if (pair) {
        out += ShaderSnippets::getAtanLikeCSource();
    }
    if (blur) {
        out += "float erodeByBlur(float x) {\n  return clamp(x * mix(1.0, texture2D(u_textureBlur, v_texBlurCoord).a, "
               "mix(v_blurCoord.z, 1.0, u_blurDegree)) - v_blurCoord.z, 0.0, 1.0);\n}\n";
    }
    if (paper) {
        // Zero stays zero, so the paper never adds coverage outside the tip.
        out += "float modulateByPaper(float x, float paper, float opacity) {\n"
               "  return x == 0.0 ? 0.0 : max(u_paperLowerLimit, x * (1.0 - (1.0 - paper) * opacity));\n}\n";
    }
    out += "void main(){\n";
    if (fetch) {
        out += "vec4 dst = " + state->getFramebufferFetchVariableName().toUtf8() + ";\n";
    }
    writeSampleFilters(out);
    if (paper) {
        writePaperSample(out);
    }
    switch (tipMode) {
        case TipModeColor:
        case TipModeWeightedColor:
            writeTipAlpha(out);
            writeColorOutput(out);
            break;
        case TipModeOffsetPair:
            writeOffsetPairOutput(out);
            break;
        case TipModeColorTexture:
            writeColorTextureOutput(out);
            break;
        default:
            writeTipAlpha(out);
            if (has(kSquaredAlpha)) {
                out += "a = a * a;\n";
            }
            out += "a = a * v_color.a;\n";
            out += has(kExtendedAlphaOutput) ? "gl_FragColor = convertExtendedAlpha(a);\n"
                                             : "gl_FragColor = vec4(v_color.rgb, a);\n";
            break;
    }
    out += "}\n";
}

void BrushBaseShader::writeSampleFilters(std::string&) const {}

void BrushBaseShader::writeColorSamples(std::string&) const {}

void BrushBaseShader::writeAlphaSamples(std::string&) const {}

void BrushBaseShader::writeTipAlpha(std::string& out) const {
    if (isMultisampled()) {
        writeAlphaSamples(out);
    } else {
        out += "vec2 tipInside = step(0.0, v_texCoord0) * step(-1.0, -v_texCoord0);\n"
               "float a = texture2D(u_texture, v_texCoord0).a * tipInside.x * tipInside.y;\n";
    }
    if (has(kUseBlurTexture)) {
        writeBlurErosion(out, "a");
    }
    if (has(kUsePaperTexture)) {
        out += "a = modulateByPaper(a, paperValue, u_paperOpacity);\n";
    }
}

void BrushBaseShader::writeBlurErosion(std::string& out, const char* value) const {
    out += std::string(value) + " = erodeByBlur(" + value + ");\n";
}

void BrushBaseShader::writePaperSample(std::string& out) const {
    if (has(kPaperNativeScale)) {
        out += "float paperAspect = 1.0;\n";
    } else {
        // Three paper tiles across the shorter side of the canvas.
        out += "float paperAspect = u_canvasSize.x < u_canvasSize.y ? u_texSize.x * 3.0 / u_canvasSize.x "
               ": u_texSize.y * 3.0 / u_canvasSize.y;\n";
    }
    out += "vec2 paperHalf = u_canvasSize / 2.0;\nvec2 paperPos = gl_FragCoord.xy / u_scaleFactor;\n";
    if (!has(kPaperSubpixel)) {
        out += "paperPos = floor(paperPos);\n";
    }
    out += "paperPos = paperPos - paperHalf - (v_blurCoord.xy - paperHalf) * u_paperMoving;\n"
           "float paperCos = cos(u_paperAngle);\nfloat paperSin = sin(u_paperAngle);\n"
           "paperPos = vec2(paperPos.x * paperCos - paperPos.y * paperSin, paperPos.x * paperSin + paperPos.y * "
           "paperCos) * paperAspect / u_paperScale;\n"
           "paperPos += u_texSize / 2.0;\npaperPos.y = -paperPos.y;\npaperPos = paperPos / u_texSize;\n";
    out += has(kPaperInverted) ? "float paperValue = 1.0 - texture2D(u_texturePaper, paperPos).a;\n"
                               : "float paperValue = texture2D(u_texturePaper, paperPos).a;\n";
}

void BrushBaseShader::writeQuadrantMask(std::string& out, const char* alpha) const {
    const int32_t blendMode = getBlendMode(key());
    if (blendMode != kQuadrantPassA && blendMode != kQuadrantPassB) {
        return;
    }
    out += "vec2 quad = v_texCoord0 - vec2(0.5, 0.5);\nfloat qu = quad.x * quad.y;\n";
    out += std::string(alpha) + (blendMode == kQuadrantPassA ? " *= step(0.0, qu);\n" : " *= step(0.0, -qu);\n");
}

void BrushBaseShader::writeColorSource(std::string& out) const {
    if (has(kGrayTipTint)) {
        out += "vec4 tint = texture2D(u_texture, v_texCoord0);\n"
               "if (tint.a != 0.0) { tint.rgb /= tint.a; }\n"
               "float gray = dot(tint, vec4(0.298912, 0.586611, 0.114478, 0.0));\n"
               "a = a * tint.a * v_color.a;\n"
               "vec4 source = gray > 0.5 ? mix(v_color, vec4(1.0), gray * 2.0 - 1.0) "
               ": mix(vec4(0.0, 0.0, 0.0, 1.0), v_color, gray * 2.0);\n";
    } else {
        out += "vec4 source = a == 0.0 ? vec4(1.0) : v_color;\na = a * source.a;\n";
    }
    if (!has(kFramebufferFetch)) {
        if (has(kPremultipliedOutput)) {
            writeQuadrantMask(out, "a");
            out += "source = source * a;\n";
        } else if (has(kWhiteBackgroundOutput)) {
            out += "source = (1.0 - a) + source * a;\n";
        }
    }
    out += "source.a = a;\n";
}

void BrushBaseShader::writeColorOutput(std::string& out) const {
    const bool weighted = getTipMode(key()) == TipModeWeightedColor;
    if (has(kFramebufferFetch)) {
        if (weighted) {
            out += "vec4 src = vec4(v_color.r * v_color.b, v_color.g * v_color.b, v_color.b, v_color.a * a);\n";
            writeFetchBlend(out, "vec4(0.0)");
        } else {
            writeColorSource(out);
            out += "vec4 src = source;\n";
            writeFetchBlend(out, "vec4(1.0, 1.0, 1.0, 0.0)");
        }
        return;
    }
    if (weighted && has(kPremultipliedOutput)) {
        writeQuadrantMask(out, "a");
        out += "float weightA1 = v_color.a * a;\nfloat weightA2 = weightA1 * v_color.b;\n"
               "gl_FragColor = vec4(v_color.r * weightA2, v_color.g * weightA2, weightA2, weightA1);\n";
        return;
    }
    if (weighted && has(kWhiteBackgroundOutput)) {
        out += "float weightA1 = v_color.a * a;\n"
               "gl_FragColor = vec4(1.0 + (v_color.r * v_color.b - v_color.b) * weightA1, "
               "1.0 + (v_color.g * v_color.b - v_color.b) * weightA1, 1.0 + (v_color.b - 1.0) * weightA1, "
               "weightA1);\n";
        return;
    }
    writeColorSource(out);
    out += "gl_FragColor = source;\n";
}

void BrushBaseShader::writeFetchBlend(std::string& out, const char* transparentColor) const {
    out += "vec4 ret, one, v1, v2, v3;\nfloat flag, sat, a0, a1, a2, a3, sa, da;\n";
    out += ComposeSnippets::getBlendSnippet(getBlendMode(key()), false, false);
    out += "sat = 1.0 - (1.0 - src.a) * (1.0 - dst.a);\n"
           "if (sat == 0.0) { gl_FragColor = " +
           std::string(transparentColor) +
           "; } else {\n"
           "  vec4 blended = (src * src.a * (1.0 - dst.a) + ret * src.a * dst.a + dst * (1.0 - src.a) * dst.a) / "
           "sat;\n";
    out += has(kAdditiveFetchAlpha) ? "  blended.a = src.a + dst.a;\n" : "  blended.a = sat;\n";
    out += "  gl_FragColor = blended;\n}\n";
}

void BrushBaseShader::writeColorTextureOutput(std::string& out) const {
    if (isMultisampled()) {
        writeColorSamples(out);
    } else {
        out += "vec2 tipInside = step(0.0, v_texCoord0) * step(-1.0, -v_texCoord0);\n"
               "vec4 a = texture2D(u_texture, v_texCoord0) * tipInside.x * tipInside.y;\n";
    }
    if (has(kUseBlurTexture)) {
        // A texel of alpha 0 erodes to 0, so its colour is dropped rather than divided by 0.
        out += "float eroded = erodeByBlur(a.a);\n"
               "a.rgb = a.a == 0.0 ? vec3(0.0) : a.rgb * (eroded / a.a);\na.a = eroded;\n";
    }
    if (has(kUsePaperTexture)) {
        out += "a = vec4(modulateByPaper(a.r, paperValue, u_paperOpacity), modulateByPaper(a.g, paperValue, "
               "u_paperOpacity), modulateByPaper(a.b, paperValue, u_paperOpacity), modulateByPaper(a.a, "
               "paperValue, u_paperOpacity));\n";
    }
    out += "if (a.a != 0.0) { a.rgb /= a.a; }\n"
           "vec4 vHsl = clamp(rgbToHsl(v_color), 0.0, 1.0);\nvec4 tHsl = clamp(rgbToHsl(a), 0.0, 1.0);\n"
           "vHsl.x = fract(vHsl.x + tHsl.x);\nvHsl.y = vHsl.y * tHsl.y;\n"
           "float lightL = vHsl.z;\nfloat lightT = tHsl.z;\nfloat lightK;\nfloat lightOut;\n"
           "if (lightL > 0.5) {\n"
           "  lightK = min(1.0, (1.0 - lightL) * 2.0 + 17.0 / 256.0);\n"
           "  lightOut = lightT > lightL * 0.5 ? lightK * (lightT - 1.0) + 1.0 "
           ": mix(0.0, lightK * (lightL * 0.5 - 1.0) + 1.0, lightT / (lightL * 0.5));\n"
           "} else {\n"
           "  float lightTs = 0.5 + lightL * 0.5;\n"
           "  lightK = min(1.0, lightL * 2.0 + 17.0 / 256.0);\n"
           "  lightOut = lightT < lightTs ? lightK * lightT "
           ": mix(lightK * lightTs, 1.0, (lightT - lightTs) / (1.0 - lightTs));\n"
           "}\n"
           "a.rgb = hslToRgb(vec3(vHsl.x, vHsl.y, lightOut)).rgb;\na.a = a.a * v_color.a;\n";
    if (has(kFramebufferFetch)) {
        out += "vec4 src = a;\n";
        writeFetchBlend(out, "vec4(1.0, 1.0, 1.0, 0.0)");
    } else if (has(kPremultipliedOutput)) {
        writeQuadrantMask(out, "a.a");
        out += "gl_FragColor = vec4(a.rgb * a.a, a.a);\n";
    } else if (has(kWhiteBackgroundOutput)) {
        out += "gl_FragColor = vec4((1.0 - a.a) + a.rgb * a.a, a.a);\n";
    } else {
        // Callers pick one of the three forms; straight colour is the least surprising rest.
        out += "gl_FragColor = a;\n";
    }
}

void BrushBaseShader::writeOffsetPairOutput(std::string& out) const {
    writeTipAlpha(out);
    out += "float initCos = cos(u_initAng);\nfloat initSin = sin(u_initAng);\n"
           "vec2 hori = vec2(initCos, initSin);\nvec2 vert = vec2(-initSin, initCos);\n"
           "hori.y *= v_unit.w;\nvert.y *= v_unit.w;\n"
           "float turn = v_unit.z - u_initAng;\nfloat turnCos = cos(turn);\nfloat turnSin = sin(turn);\n"
           "hori = vec2(hori.x * turnCos - hori.y * turnSin, hori.x * turnSin + hori.y * turnCos);\n"
           "vert = vec2(vert.x * turnCos - vert.y * turnSin, vert.x * turnSin + vert.y * turnCos);\n"
           "float alpha = atanLikeC(hori.y, hori.x);\nfloat beta = atanLikeC(vert.y, vert.x);\n"
           "hori = vec2(cos(alpha), sin(alpha)) / v_unit.x;\nvert = vec2(cos(beta), sin(beta)) / v_unit.y;\n"
           "vec2 v = vec2(cos(u_angle), sin(u_angle));\n"
           "float d = hori.x * vert.y - hori.y * vert.x;\n"
           "v = vec2((v.x * vert.y - v.y * vert.x) / d, -(v.x * hori.y - v.y * hori.x) / d);\n"
           "float m = atanLikeC(v.y, v.x);\n"
           "vec2 dir = vec2(cos(m), sin(m));\n";
    if (has(kPairFrameForm)) {
        out += "v = (v_texCoord0 - vec2(0.5, 0.5) - dir * length(v) * u_distance) / "
               "(vec2(1.0, 1.0) + min(v_unit.x, v_unit.y) * vec2(u_frame, u_frame) * 2.0) + vec2(0.5, 0.5);\n";
    } else {
        out += "vec2 w = vec2(dir.x * initCos - dir.y * initSin, dir.x * initSin + dir.y * initCos);\n"
               "w.y *= v_unit.w;\n"
               "v = (v_texCoord0 - vec2(0.5, 0.5) - dir / length(w) * u_distance) / (1.0 + u_frame * 2.0) + "
               "vec2(0.5, 0.5);\n";
    }
    out += "vec2 pairInside = step(0.0, v) * step(-1.0, -v);\n"
           "float pairA = texture2D(u_texture, v).a * pairInside.x * pairInside.y;\n";
    if (has(kUseBlurTexture)) {
        writeBlurErosion(out, "pairA");
    }
    if (has(kUsePaperTexture)) {
        out += "pairA = modulateByPaper(pairA, paperValue, u_paperOpFs);\n";
    }
    out += has(kPairToBlueAlpha) ? "gl_FragColor = vec4(0.0, 0.0, pairA * v_color.a, a * v_color.a);\n"
                                 : "gl_FragColor = vec4(pairA * v_color.a, a * v_color.a, 0.0, 0.0);\n";
}

bool BrushBaseShader::loadShader() {
    std::string fragment;
    writeFragmentSource(fragment);
    std::vector<const char*> attributes = {"a_position", "a_texCoord", "a_color"};
    if (isUnitUsed()) {
        attributes.push_back("a_unit");
    }
    if (has(kUseBlurTexture) || has(kUsePaperTexture)) {
        attributes.push_back("a_blurCoord");
    }
    if (has(kUseBlurTexture)) {
        attributes.push_back("a_texBlurCoord");
    }
    // Names the variant does not declare read as -1.
    return buildProgram(writeVertexSource(), fragment, attributes,
                        std::vector<const char*>(std::begin(kBrushUniformNames), std::end(kBrushUniformNames)));
}

void BrushBaseShader::drawArrays(int32_t mode, const Vector* positions, Texture* tipTexture, const Vector* texCoords,
                                 int32_t count, const Vector4* units, const Color* colors, float frame,
                                 const Vector3* blurCoords, Texture* blurTexture, const Vector* blurTexCoords,
                                 float blurDegree, Texture* paperTexture, float paperScale, float paperAngle,
                                 float paperOpacity, float paperMoving, const Vector* paperTextureSize,
                                 const Vector* canvasSize, float scaleFactor, float angle, float distance,
                                 float initialAngle, float paperLowerLimit, bool paperFollowsOpacity) {
    draw({mode, positions, nullptr, tipTexture, texCoords, count, units, colors, frame, blurCoords, blurTexture,
          blurTexCoords, blurDegree, paperTexture, paperScale, paperAngle, paperOpacity, paperMoving,
          paperTextureSize, canvasSize, scaleFactor, angle, distance, initialAngle, paperLowerLimit,
          paperFollowsOpacity});
}

void BrushBaseShader::drawArrays3d(int32_t mode, const Vector3* positions, Texture* tipTexture,
                                   const Vector* texCoords, int32_t count, const Vector4* units, const Color* colors,
                                   float frame, const Vector3* blurCoords, Texture* blurTexture,
                                   const Vector* blurTexCoords, float blurDegree, Texture* paperTexture,
                                   float paperScale, float paperAngle, float paperOpacity, float paperMoving,
                                   const Vector* paperTextureSize, const Vector* canvasSize, float scaleFactor,
                                   float angle, float distance, float initialAngle, float paperLowerLimit,
                                   bool paperFollowsOpacity) {
    draw({mode, nullptr, positions, tipTexture, texCoords, count, units, colors, frame, blurCoords, blurTexture,
          blurTexCoords, blurDegree, paperTexture, paperScale, paperAngle, paperOpacity, paperMoving,
          paperTextureSize, canvasSize, scaleFactor, angle, distance, initialAngle, paperLowerLimit,
          paperFollowsOpacity});
}

void BrushBaseShader::draw(const DrawValues& values) {
    const bool deep = values.deepPositions != nullptr;
    const bool blur = has(kUseBlurTexture);
    const bool paper = has(kUsePaperTexture);
    const bool pair = getTipMode(key()) == TipModeOffsetPair;
    {
        ShaderScope shaderScope(this);
        UniformVariableMap uniforms;
        std::vector<VertexAttribute> attributes;
        int32_t location = 0;
        if (deep) {
            setPerspectiveUniform(uniforms);
            addVertexAttribute(location++, values.deepPositions, attributes);
        } else {
            setProjectionUniform(uniforms);
            setMatrixUniform(uniforms);
            addVertexAttribute(location++, values.flatPositions, attributes, true);
        }
        addVertexAttribute(location++, values.texCoords, attributes);
        addVertexAttribute(location++, values.colors, attributes);
        if (isUnitUsed()) {
            addVertexAttribute(location++, values.units, attributes);
        }
        if (blur || paper) {
            addVertexAttribute(location++, values.blurCoords, attributes);
        }
        if (blur) {
            addVertexAttribute(location, values.blurTexCoords, attributes);
        }
        VertexAttributeScope attributeScope(std::move(attributes));
        if (pair) {
            setUniformFloat(kFrame, values.frame, uniforms);
            setUniformFloat(kAngle, values.angle * kBrushDegreesToRadians, uniforms);
            setUniformFloat(kDistance, values.distance, uniforms);
            setUniformFloat(kInitAng, values.initialAngle * kBrushDegreesToRadians, uniforms);
        }
        if (blur) {
            setUniformFloat(kBlurDegree, values.blurDegree, uniforms);
        }
        if (paper) {
            setUniformFloat(kPaperOpacity, values.paperOpacity, uniforms);
            setUniformFloat(kPaperLowerLimit, values.paperLowerLimit, uniforms);
            setUniformFloat(kPaperScale, values.paperScale, uniforms);
            setUniformFloat(kPaperAngle, values.paperAngle * kBrushDegreesToRadians, uniforms);
            setUniformFloat(kPaperMoving, values.paperMoving, uniforms);
            setUniformVector(kTexSize, *values.paperTextureSize, uniforms);
            const Vector canvas = deep ? *values.canvasSize
                                       : Vector(values.canvasSize->x / values.scaleFactor,
                                                values.canvasSize->y / values.scaleFactor);
            setUniformVector(kCanvasSize, canvas, uniforms);
            setUniformFloat(kScaleFactor, values.scaleFactor, uniforms);
            if (pair) {
                setUniformFloat(kPaperOpFs, values.paperFollowsOpacity ? values.paperOpacity : 0.0f, uniforms);
            }
        }
        std::vector<TextureBindInfo> textures = {{values.tipTexture, 0, Texture::Sample}};
        setUniformTexture(kTexture, 0, uniforms);
        if (paper) {
            textures.push_back({values.paperTexture, 1, Texture::Sample});
            setUniformTexture(kTexturePaper, 1, uniforms);
        }
        if (blur) {
            const int32_t unit = paper ? 2 : 1;
            textures.push_back({values.blurTexture, unit, Texture::Sample});
            setUniformTexture(kTextureBlur, unit, uniforms);
        }
        TextureScope textureScope(textures);
        UniformVariablesScope uniformScope(std::move(uniforms));
        GlState::getInstance()->drawArrays(values.mode, values.count);
    }
    if (has(kFramebufferFetch) || getBlendMode(key()) != kQuadrantPassA) {
        return;
    }
    // Pass B puts the other two quadrants behind what pass A drew. Fetching it may evict
    // this shader from the cache, so nothing of this object is used afterwards.
    const uint64_t passB = (key() & ~kBlendModeMask) | (static_cast<uint64_t>(kQuadrantPassB) << kBlendModeShift);
    auto* other = static_cast<BrushBaseShader*>(
        GlState::getInstance()->getShaderManager()->getShader(ShaderId::fromValue(passB)));
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOneMinusDstAlpha,
                          BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOneMinusDstAlpha,
                          BlendConfiguration::kFactorOne);
    other->draw(values);
}

}  // namespace brelo
