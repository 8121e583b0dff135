#include "brelo/gl/shader/ComposeShader.h"

#include <cstring>
#include <memory>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/BoxTextureScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/BlockDecompressionShader.h"
#include "brelo/gl/shader/BoxTexture.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposeSnippets.h"

namespace brelo {

namespace {

constexpr int32_t kPatternBlendType = 63;
constexpr int32_t kBlendAlphaMax = 34;
constexpr int32_t kBlendEraser = 35;

const char* const kComposeUniformNames[] = {
    "u_textureCurrentRaw",   "u_textureCurrentPos",     "u_textureCurrentImg",   "u_textureCurrentRawSize",
    "u_textureCurrentPosSize", "u_textureCurrentImgSize", "u_textureCurrentBlockSize",
    "u_textureCurrentBlockWidthCount", "u_textureDrawing", "u_textureDst", "u_textureSelRaw", "u_textureSelPos",
    "u_textureSelImg", "u_textureSelRawSize", "u_textureSelPosSize", "u_textureSelImgSize", "u_textureSelBlockSize",
    "u_textureSelBlockWidthCount", "u_color", "u_subColor", "u_colorDrawing", "u_patternSize", "u_texturePat",
    "u_textureTemp", "u_dstAlpha", "u_texDstPos", "u_texDstSize",
};

bool has(uint64_t key, uint64_t bit) { return (key & bit) != 0; }

// The uniforms the decompression function of a block-compressed texture reads.
std::string compressedDeclarations(const char* prefix) {
    const std::string u = std::string("u_") + prefix;
    return "uniform sampler2D " + u + "Pos;\nuniform sampler2D " + u + "Img;\nuniform vec2 " + u +
           "RawSize;\nuniform vec2 " + u + "PosSize;\nuniform vec2 " + u + "ImgSize;\nuniform vec2 " + u +
           "BlockSize;\nuniform float " + u + "BlockWidthCount;\n";
}

}  // namespace

ComposeShader::ComposeShader(const ShaderId& id) : LayerComposeShader(id) {}

ComposeShader::ComposeShader(const ShaderId& id, int32_t form) : LayerComposeShader(id), leanForm(form) {}

std::string ComposeShader::getShaderName() const {
    return "ComposeShader(" + std::to_string(key()) + ")";
}

bool ComposeShader::hasDrawing() const { return ComposeKey::getDrawingBlendType(key()) != ComposeKey::kNoDrawing; }

bool ComposeShader::isSelectionUsed() const {
    return has(key(), ComposeKey::kUseSelection) || has(key(), ComposeKey::kUseDrawingSelection);
}

bool ComposeShader::isDestinationTextureUsed() const {
    return !has(key(), ComposeKey::kNoDestination) && !has(key(), ComposeKey::kFramebufferFetch);
}

bool ComposeShader::hasDestinationCoordinates() const {
    return isDestinationTextureUsed() && (leanForm & kSharedCoordinates) == 0;
}

const char* ComposeShader::destinationCoordinateName() const {
    return (leanForm & kSharedCoordinates) != 0 ? "v_texCoordCurrent" : "v_texCoordDst";
}

bool ComposeShader::isSupportedKey(const ShaderId& id) {
    const uint64_t value = id.getValue();
    return !has(value, ComposeKey::kPattern);
}

ShaderId ComposeShader::setBoxTextureBits(const ShaderId& id, const BoxTexture& current, const BoxTexture* selection) {
    uint64_t value = id.getValue() & ~(ComposeKey::kCurrentCompressed | ComposeKey::kSelectionCompressed);
    if (current.rawTexture == nullptr) {
        value |= ComposeKey::kCurrentCompressed;
    }
    if (selection != nullptr && selection->rawTexture == nullptr) {
        value |= ComposeKey::kSelectionCompressed;
    }
    return ShaderId::fromValue(value);
}

std::string ComposeShader::buildVertexShader() const {
    std::vector<std::string> names = {"texCoordCurrent"};
    if (hasDestinationCoordinates()) {
        names.push_back("texCoordDst");
    }
    if (isSelectionUsed()) {
        names.push_back("texCoordSel");
    }
    if (hasDrawing()) {
        names.push_back("texCoordDrawing");
    }
    if (ComposeKey::getTipMode(key()) == ComposeKey::kTipModeWaterColor) {
        names.push_back("texCoordTemp");
    }
    std::string s = "#version 100\nuniform mat4 u_projection;\nuniform mat4 u_matrix;\nattribute vec2 a_position;\n";
    for (const std::string& name : names) {
        s += "attribute vec2 a_" + name + ";\nvarying vec2 v_" + name + ";\n";
    }
    s += "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n";
    for (const std::string& name : names) {
        s += "  v_" + name + " = a_" + name + ";\n";
    }
    return s + "}\n";
}

std::string ComposeShader::buildFragmentShader() const {
    const uint64_t k = key();
    GlState* state = GlState::getInstance();
    const int32_t tipMode = ComposeKey::getTipMode(k);
    std::string s = "#version 100\n";
    if (has(k, ComposeKey::kFramebufferFetch)) {
        s += "#extension " + state->getFramebufferFetchExtension().toUtf8() + " : require\n";
    }
    s += "precision highp float;\nuniform vec4 u_color;\nvarying vec2 v_texCoordCurrent;\n";
    s += has(k, ComposeKey::kCurrentCompressed) ? compressedDeclarations("textureCurrent")
                                                 : std::string("uniform sampler2D u_textureCurrentRaw;\n");
    if (hasDestinationCoordinates()) {
        s += "varying vec2 v_texCoordDst;\n";
    }
    if (isDestinationTextureUsed()) {
        s += "uniform sampler2D u_textureDst;\n";
    }
    if (isSelectionUsed()) {
        s += "varying vec2 v_texCoordSel;\n";
        s += has(k, ComposeKey::kSelectionCompressed) ? compressedDeclarations("textureSel")
                                                       : std::string("uniform sampler2D u_textureSelRaw;\n");
    }
    if (hasDrawing()) {
        s += "uniform vec4 u_colorDrawing;\nvarying vec2 v_texCoordDrawing;\nuniform sampler2D u_textureDrawing;\n";
    }
    if (tipMode == ComposeKey::kTipModeWaterColor) {
        s += "varying vec2 v_texCoordTemp;\nuniform sampler2D u_textureTemp;\n";
    }
    if (tipMode == ComposeKey::kTipModeTwoColors) {
        s += "uniform vec4 u_subColor;\n";
    }
    if (has(k, ComposeKey::kTransparentDestination) && !has(k, ComposeKey::kNoDestination)) {
        s += "uniform float u_dstAlpha;\n";
    }
    writeFragmentDeclarations(s);
    const int32_t c = has(k, ComposeKey::kPattern) ? kPatternBlendType : ComposeKey::getBlendType(k);
    const int32_t d = ComposeKey::getDrawingBlendType(k);
    if (tipMode == ComposeKey::kTipModeFullColor || ComposeSnippets::isHslBlendType(c) ||
        ComposeSnippets::isHslBlendType(d)) {
        s += ComposeSnippets::getHslFunctionsSource();
    }
    if (ComposeSnippets::isLuminosityBlendType(c) || ComposeSnippets::isLuminosityBlendType(d)) {
        s += ComposeSnippets::getLuminosityFunctionsSource();
        if (ComposeSnippets::isSaturationBlendType(c) || ComposeSnippets::isSaturationBlendType(d)) {
            s += ComposeSnippets::getSaturationFunctionsSource();
        }
    }
    if (has(k, ComposeKey::kCurrentCompressed)) {
        s += BlockDecompressionShader::getDecompressionFunctionSource("textureCurrent", "getTextureCurrentColor");
    }
    if (isSelectionUsed() && has(k, ComposeKey::kSelectionCompressed)) {
        s += BlockDecompressionShader::getDecompressionFunctionSource("textureSel", "getTextureSelectionColor");
    }
    s += has(k, ComposeKey::kCurrentCompressed)
             ? "void main() {\n  vec4 texCurrentColor = getTextureCurrentColor(v_texCoordCurrent);\n"
             : "void main() {\n  vec4 texCurrentColor = texture2D(u_textureCurrentRaw, v_texCoordCurrent);\n";
    if (hasDrawing()) {
        s += "  vec4 texSrc0Color = texture2D(u_textureDrawing, v_texCoordDrawing);\n"
             "  vec4 texSrc1Color = texCurrentColor;\n";
    } else {
        s += "  vec4 texSrc0Color = texCurrentColor;\n";
    }
    if (isSelectionUsed()) {
        s += has(k, ComposeKey::kSelectionCompressed)
                 ? "  vec4 texSelColor = getTextureSelectionColor(v_texCoordSel);\n"
                 : "  vec4 texSelColor = texture2D(u_textureSelRaw, v_texCoordSel);\n";
    }
    // The source colour.
    s += "  vec4 src;\n";
    if (tipMode == ComposeKey::kTipModeTwoColors) {
        if (has(k, ComposeKey::kPairInBothChannels)) {
            s += "  float iA = 1.0 - (1.0 - texSrc0Color.g) * (1.0 - texSrc0Color.a);\n"
                 "  float oA = 1.0 - (1.0 - texSrc0Color.r) * (1.0 - texSrc0Color.b);\n";
        } else {
            s += "  float iA = texSrc0Color.g;\n  float oA = texSrc0Color.r;\n";
        }
        if (!has(k, ComposeKey::kLayeredTwoColors)) {
            s += "  oA *= 1.0 - iA;\n";
        }
        s += "  if (iA + oA == 0.0) { src = vec4(1.0, 1.0, 1.0, 0.0); } else {\n  vec3 mixed;\n";
        if (has(k, ComposeKey::kLayeredTwoColors)) {
            s += "  oA *= u_subColor.a;\n  iA *= u_color.a;\n"
                 "  mixed = mix(u_subColor.rgb * oA, u_color.rgb, iA);\n  src.a = 1.0 - (1.0 - oA) * (1.0 - iA);\n";
        } else {
            s += "  mixed = clamp(u_subColor.rgb * u_subColor.a * iA + u_color.rgb * u_color.a * oA, 0.0, 1.0);\n"
                 "  src.a = u_subColor.a * iA + u_color.a * oA;\n";
        }
        s += "  if (src.a == 0.0) { src = vec4(1.0, 1.0, 1.0, 0.0); } else { src.rgb = clamp(mixed / src.a, 0.0, "
             "1.0); }\n  }\n";
    } else {
        s += "  src = texSrc0Color;\n";
        if (has(k, ComposeKey::kPlacedBlack)) {
            s += "  if (src.a == 0.0) { src = vec4(1.0, 1.0, 1.0, 0.0); } else { src.rgb = clamp(src.rgb / src.a, "
                 "0.0, 1.0); }\n";
        } else if (has(k, ComposeKey::kPlacedWhite)) {
            s += "  if (src.a == 0.0) { src = vec4(1.0, 1.0, 1.0, 0.0); } else { src.rgb = clamp((src.rgb - (1.0 - "
                 "src.a)) / src.a, 0.0, 1.0); }\n";
        }
        // Multiplying by white changes nothing, so the neutral form leaves it out.
        if ((leanForm & kNeutralFactors) == 0) {
            s += tipMode == ComposeKey::kTipModeFullColor ? "  src *= u_color;\n"
                                                          : "  if (src.a != 0.0) { src *= u_color; }\n";
        }
    }
    s += "  vec4 dst, ret, one, v1, v2, v3;\n  float flag, sat, a0, a1, a2, a3, sa, da;\n";
    if (hasDrawing()) {
        // The stroke is merged into the layer first, as a union with its own blend mode.
        uint64_t mode = ComposeKey::kTransparentDestination |
                        (static_cast<uint64_t>(ComposeKey::kNoDrawing) << ComposeKey::kDrawingBlendTypeShift);
        if (has(k, ComposeKey::kUseDrawingSelection)) {
            mode |= ComposeKey::kUseSelection;
            s += "  a0 = texSelColor.a;\n  if (a0 == 0.0) { a0 = 1.0; }\n";
        }
        if (has(k, ComposeKey::kIsDrawingAlphaLocked)) {
            mode |= ComposeKey::kIsAlphaLocked;
        }
        s += "  dst = texSrc1Color;\n";
        if (tipMode == ComposeKey::kTipModeWaterColor) {
            writeTemporaryComposition(s, d, mode);
        } else {
            if (has(k, ComposeKey::kUseDrawingSelection) && (d == kBlendAlphaMax || d == kBlendEraser)) {
                s += "  src.a *= a0;\n";
            }
            s += ComposeSnippets::getBlendSnippet(d, has(k, ComposeKey::kIsDrawingAlphaLocked), true);
            s += "  sa = src.a;\n  da = dst.a;\n";
            s += ComposeSnippets::getAlphaCompositionSnippet(getShaderId(), ShaderId::fromValue(mode));
            s += "  src.a = sat;\n";
        }
        s += "  src = clamp(src, 0.0, 1.0);\n  src = floor(src * 255.0 + 0.5) / 255.0;\n";
        if (has(k, ComposeKey::kFixedColorOver)) {
            s += "  src.rgb = u_colorDrawing.rgb;\n  src.a = clamp(src.a, 0.0, 1.0) * u_colorDrawing.a;\n";
        } else {
            s += "  src = clamp(src, 0.0, 1.0) * u_colorDrawing;\n";
        }
    }
    if (has(k, ComposeKey::kNoDestination)) {
        return s + "  gl_FragColor = src;\n}\n";
    }
    if (has(k, ComposeKey::kFramebufferFetch)) {
        s += "  dst = " + state->getFramebufferFetchVariableName().toUtf8() + ";\n";
    } else {
        s += std::string("  dst = texture2D(u_textureDst, ") + destinationCoordinateName() + ");\n";
    }
    if (has(k, ComposeKey::kTransparentDestination) && (leanForm & kNeutralFactors) == 0) {
        s += "  dst.a *= u_dstAlpha;\n";
    }
    writeFragmentComposition(s);
    return s + "}\n";
}

void ComposeShader::writeFragmentComposition(std::string& out) const {
    const uint64_t k = key();
    const int32_t t = ComposeKey::getBlendType(k);
    const bool premultiplied = !hasDrawing() && has(k, ComposeKey::kPremultipliedDestination);
    if (has(k, ComposeKey::kUseSelection)) {
        out += "  a0 = texSelColor.a;\n";
        if (has(k, ComposeKey::kEmptySelectionIsFull)) {
            out += "  if (a0 == 0.0) { a0 = 1.0; }\n";
        }
    }
    if (premultiplied) {
        out += "  dst.rgb /= dst.a == 0.0 ? 1.0 : dst.a;\n";
    }
    if (!hasDrawing() && ComposeKey::getTipMode(k) == ComposeKey::kTipModeWaterColor) {
        writeTemporaryComposition(out, t, k);
    } else {
        if (!hasDrawing() && has(k, ComposeKey::kUseSelection) && (t == kBlendAlphaMax || t == kBlendEraser)) {
            out += "  src.a *= a0;\n";
        }
        out += ComposeSnippets::getBlendSnippet(t, has(k, ComposeKey::kIsAlphaLocked), true);
        out += "  sa = src.a;\n  da = dst.a;\n";
        out += ComposeSnippets::getAlphaCompositionSnippet(getShaderId(), getShaderId());
        out += "  src.a = sat;\n";
    }
    if (premultiplied) {
        out += "  src.rgb *= src.a;\n";
    }
    out += "  gl_FragColor = src;\n";
}

void ComposeShader::writeTemporaryComposition(std::string& out, int32_t t, uint64_t modeKey) const {
    const uint64_t k = key();
    const bool modeSelection = has(modeKey, ComposeKey::kUseSelection);
    const bool modeLocked = has(modeKey, ComposeKey::kIsAlphaLocked);
    // The temporary texture's red joins the source texel's red, green and blue, which
    // move up one channel: the last one is the stroke's weight.
    out += "  vec4 texTempColor = texture2D(u_textureTemp, v_texCoordTemp);\n  sa = src.a;\n";
    const std::string eraserMean = t == kBlendEraser ? "  sa = (sa + src.a) / 2.0;\n" : "";
    if (has(k, ComposeKey::kPlacedBlack)) {
        out += "  sa = texTempColor.a;\n" + eraserMean +
               "  src = sa == 0.0 ? vec4(0.0) : vec4(texTempColor.r / sa, src.r, src.g, src.b);\n";
    } else if (has(k, ComposeKey::kPlacedWhite)) {
        out += "  sa = texTempColor.a;\n"
               "  src = sa == 0.0 ? vec4(0.0) : vec4((texTempColor.r + sa - 1.0) / sa, src.r, src.g, src.b);\n"
               "  src.rgb = src.a == 0.0 ? vec3(0.0) : clamp((src.rgb - (1.0 - src.a)) / src.a, 0.0, 1.0) * src.a;\n";
    } else {
        out += "  sa = texTempColor.a;\n" + eraserMean + "  src = vec4(texTempColor.r, src.r, src.g, src.b);\n";
    }
    out += "  sa = sa * u_color.a;\n  da = dst.a;\n  dst.a = 1.0;\n  sat = 1.0 - (1.0 - da) * (1.0 - sa);\n"
           "  if (sat == 0.0) {\n  src = vec4(1.0, 1.0, 1.0, 0.0);\n  } else {\n";
    if (t == kBlendAlphaMax) {
        out += "  dst.a = da;\n  src.rgb = src.a == 0.0 ? vec3(1.0) : src.rgb / src.a;\n  src.a = src.a * sa;\n";
        if (modeSelection) {
            out += "  src.a = src.a * a0;\n";
        }
        out += modeLocked ? "  if (da != 0.0) { dst = mix(dst, src, min(1.0, src.a / da)); }\n"
                          : "  da = max(src.a, da);\n  if (src.a != 0.0) { dst = mix(dst, src, src.a / da); }\n";
        out += "  ret = vec4(1.0, 1.0, 1.0, 0.0);\n  src = ret;\n  dst.a = 1.0;\n  sa = 0.0;\n  sat = 1.0;\n";
    } else if (t == kBlendEraser) {
        if (modeSelection) {
            out += "  sa = sa * a0;\n";
        }
        out += "  da = max(0.0, da - sa);\n  ret = vec4(1.0, 1.0, 1.0, 0.0);\n  src = ret;\n  sa = 0.0;\n"
               "  sat = 1.0;\n";
    } else {
        out += ComposeSnippets::getBlendSnippet(t, false, true) + "  ret.a = src.a;\n";
    }
    out += ComposeSnippets::getAlphaCompositionSnippet(getShaderId(), ShaderId::fromValue(modeKey));
    if (t != kBlendAlphaMax && t != kBlendEraser) {
        out += "  if (src.a != 0.0) { src.rgb /= src.a; }\n";
    }
    out += modeLocked ? "  src.a = da;\n  }\n" : "  src.a = src.a * sat;\n  }\n";
}

bool ComposeShader::loadShader() {
    std::vector<const char*> attributes = {"a_position", "a_texCoordCurrent"};
    if (hasDestinationCoordinates()) {
        attributes.push_back("a_texCoordDst");
    }
    if (isSelectionUsed()) {
        attributes.push_back("a_texCoordSel");
    }
    if (hasDrawing()) {
        attributes.push_back("a_texCoordDrawing");
    }
    if (ComposeKey::getTipMode(key()) == ComposeKey::kTipModeWaterColor) {
        attributes.push_back("a_texCoordTemp");
    }
    if (!buildProgram(buildVertexShader(), buildFragmentShader(), attributes, {})) {
        return false;
    }
    // Uniforms a variant does not declare read as -1.
    for (int32_t i = 0; i <= kTexDstSize; ++i) {
        setUniformLocation(i, kComposeUniformNames[i]);
    }
    return true;
}

void ComposeShader::prepareVariables(const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
                                     const BoxTexture& current, const Vector* currentTexCoords,
                                     const BoxTexture* selection, const Vector* selectionTexCoords, Texture* drawing,
                                     const Vector* drawingTexCoords, const Color& drawingColor, Texture* temporary,
                                     const Vector* temporaryTexCoords, const Color& color, const Color& subColor,
                                     float destinationAlpha, int32_t firstTextureUnit, BlendConfiguration& blend,
                                     std::vector<TextureBindInfo>& textures, std::vector<VertexAttribute>& attributes,
                                     UniformVariableMap& uniforms) {
    const uint64_t k = key();
    if (has(k, ComposeKey::kFixedColorOver)) {
        blend.set(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd,
                  BlendConfiguration::kFactorSrcAlpha, BlendConfiguration::kFactorOneMinusSrcAlpha,
                  BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOneMinusSrcAlpha);
    } else {
        blend.set(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                  BlendConfiguration::kFactorZero, BlendConfiguration::kFactorOne, BlendConfiguration::kFactorZero);
    }
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    int32_t location = 0;
    addVertexAttribute(location++, positions, attributes);
    addVertexAttribute(location++, currentTexCoords, attributes);
    if (hasDestinationCoordinates()) {
        addVertexAttribute(location++, destinationTexCoords, attributes);
    }
    if (isSelectionUsed()) {
        addVertexAttribute(location++, selectionTexCoords, attributes);
    }
    if (hasDrawing()) {
        addVertexAttribute(location++, drawingTexCoords, attributes);
    }
    const bool waterColor = ComposeKey::getTipMode(k) == ComposeKey::kTipModeWaterColor;
    if (waterColor) {
        addVertexAttribute(location, temporaryTexCoords, attributes);
    }
    if (has(k, ComposeKey::kCurrentCompressed)) {
        textures.push_back({current.positionTexture, 0, Texture::Sample});
        textures.push_back({current.imageTexture, 1, Texture::Sample});
        setCompressedUniforms(current, kTextureCurrentPos, 0, uniforms);
    } else {
        textures.push_back({current.rawTexture, 0, Texture::Sample});
        setUniformTexture(kTextureCurrentRaw, 0, uniforms);
    }
    if (hasDrawing()) {
        setUniformColor(kColorDrawing, drawingColor, uniforms);
    }
    setUniformColor(kColor, color, uniforms);
    if (ComposeKey::getTipMode(k) == ComposeKey::kTipModeTwoColors) {
        setUniformColor(kSubColor, subColor, uniforms);
    }
    if (getUniformLocation(kDstAlpha) >= 0) {
        setUniformFloat(kDstAlpha, destinationAlpha, uniforms);
    }
    int32_t unit = firstTextureUnit;
    if (isDestinationTextureUsed()) {
        textures.push_back({destination, unit, Texture::Sample});
        setUniformTexture(kTextureDst, unit++, uniforms);
    }
    if (isSelectionUsed() && selection != nullptr) {
        if (has(k, ComposeKey::kSelectionCompressed)) {
            textures.push_back({selection->positionTexture, unit, Texture::Sample});
            textures.push_back({selection->imageTexture, unit + 1, Texture::Sample});
            setCompressedUniforms(*selection, kTextureSelPos, unit, uniforms);
            unit += 2;
        } else {
            textures.push_back({selection->rawTexture, unit, Texture::Sample});
            setUniformTexture(kTextureSelRaw, unit++, uniforms);
        }
    }
    if (hasDrawing()) {
        textures.push_back({drawing, unit, Texture::Sample});
        setUniformTexture(kTextureDrawing, unit++, uniforms);
    }
    if (waterColor) {
        textures.push_back({temporary, unit, Texture::Sample});
        setUniformTexture(kTextureTemp, unit, uniforms);
    }
}

void ComposeShader::setCompressedUniforms(const BoxTexture& box, int32_t firstIndex, int32_t firstUnit,
                                          UniformVariableMap& uniforms) const {
    setUniformTexture(firstIndex, firstUnit, uniforms);
    setUniformTexture(firstIndex + 1, firstUnit + 1, uniforms);
    setUniformVector(firstIndex + 2, Vector(box.rawRectangle.width, box.rawRectangle.height), uniforms);
    setUniformVector(firstIndex + 3, box.positionTexture->getSize(), uniforms);
    setUniformVector(firstIndex + 4, box.imageTexture->getSize(), uniforms);
    setUniformVector(firstIndex + 5, box.blockSize, uniforms);
    setUniformFloat(firstIndex + 6, static_cast<float>(box.blockWidthCount), uniforms);
}

void ComposeShader::drawArrays(int32_t mode, const Vector* positions, const BoxTexture& current,
                               const Vector* currentTexCoords, int32_t count, const Color& color,
                               const Color& subColor, Texture* destination, const Vector* destinationTexCoords,
                               Texture* drawing, const Vector* drawingTexCoords, const Color& drawingColor,
                               const BoxTexture* selection, const Vector* selectionTexCoords, Texture* temporary,
                               const Vector* temporaryTexCoords, float destinationAlpha) {
    GlState* state = GlState::getInstance();
    const uint64_t k = key();
    const Vector* positionsPlace = positions;
    const Vector* currentPlace = currentTexCoords;
    const Vector* destinationPlace = destinationTexCoords;
    const Vector* drawingPlace = drawingTexCoords;
    const Vector* selectionPlace = selectionTexCoords;
    const Vector* temporaryPlace = temporaryTexCoords;
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(current.rawTexture, &currentPlace, -1);
    infos.emplace_back(isDestinationTextureUsed() ? destination : nullptr, &destinationPlace, -1);
    infos.emplace_back(hasDrawing() ? drawing : nullptr, &drawingPlace, -1);
    infos.emplace_back(selection != nullptr && isSelectionUsed() ? selection->rawTexture : nullptr, &selectionPlace,
                       -1);
    infos.emplace_back(temporary, &temporaryPlace, -1);
    const bool addTarget =
        destinationAlpha < 1.0f && (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    BoxTextureScope boxScope(&positionsPlace, count, std::move(infos), this, addTarget, &uniforms);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    std::vector<std::unique_ptr<TextureParameterScope>> parameterScopes;
    if (!has(k, ComposeKey::kKeepTextureParameters)) {
        const Rectangle viewport = state->getViewport();
        for (Texture* texture : {isDestinationTextureUsed() ? destination : nullptr, hasDrawing() ? drawing : nullptr,
                                 temporary}) {
            if (texture == nullptr || !texture->getFramebufferOption() || texture->isImageSizeDifferent()) {
                continue;
            }
            const Vector size = texture->getSize();
            const int32_t filter = size.x == viewport.width && size.y == viewport.height
                                       ? GlState::kParameterNearest
                                       : GlState::kParameterLinear;
            parameterScopes.push_back(std::make_unique<TextureParameterScope>(
                texture, 0, filter, 1, filter, 2, GlState::kParameterClampToEdge, 3, GlState::kParameterClampToEdge));
        }
        // Block-compressed textures are read texel for texel.
        std::vector<Texture*> blockTextures;
        if (has(k, ComposeKey::kCurrentCompressed)) {
            blockTextures = {current.positionTexture, current.imageTexture};
        }
        if (selection != nullptr && isSelectionUsed() && has(k, ComposeKey::kSelectionCompressed)) {
            blockTextures.push_back(selection->positionTexture);
            blockTextures.push_back(selection->imageTexture);
        }
        for (Texture* texture : blockTextures) {
            parameterScopes.push_back(
                std::make_unique<TextureParameterScope>(texture, TextureParameterMap::createNearestClamp()));
        }
    }
    const int32_t form = chooseLeanForm(currentPlace, destinationPlace, count, color, destinationAlpha);
    ComposeShader* program = form != 0 ? getLeanForm(form) : this;
    ShaderScope shaderScope(program);
    BlendConfiguration blend;
    std::vector<TextureBindInfo> textures;
    std::vector<VertexAttribute> attributes;
    program->prepareVariables(positionsPlace, destination, destinationPlace, current, currentPlace, selection,
                              selectionPlace, drawing, drawingPlace, drawingColor, temporary, temporaryPlace, color,
                              subColor, destinationAlpha, kFirstTextureUnit, blend, textures, attributes, uniforms);
    BlendScope blendScope(blend);
    TextureScope textureScope(textures);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariablesScope uniformScope(std::move(uniforms));
    state->drawArrays(mode, count);
}

int32_t ComposeShader::chooseLeanForm(const Vector* currentTexCoords, const Vector* destinationTexCoords,
                                      int32_t count, const Color& color, float destinationAlpha) const {
    if (!leanFormsEnabled) {
        return 0;
    }
    const uint64_t k = key();
    int32_t form = 0;
    // Equal bits interpolate to equal coordinates, whichever varying carries them.
    static_assert(sizeof(Vector) == 2 * sizeof(float));
    if (hasDestinationCoordinates() && currentTexCoords != nullptr && destinationTexCoords != nullptr && count > 0 &&
        (currentTexCoords == destinationTexCoords ||
         std::memcmp(currentTexCoords, destinationTexCoords, static_cast<size_t>(count) * sizeof(Vector)) == 0)) {
        form |= kSharedCoordinates;
    }
    // The two-colour source mixes u_color in rather than multiplying by it.
    const bool colorFactor = ComposeKey::getTipMode(k) != ComposeKey::kTipModeTwoColors;
    const bool alphaFactor = has(k, ComposeKey::kTransparentDestination) && !has(k, ComposeKey::kNoDestination);
    if ((colorFactor || alphaFactor) && (!colorFactor || color == Color(255, 255, 255, 255)) &&
        (!alphaFactor || destinationAlpha == 1.0f)) {
        form |= kNeutralFactors;
    }
    return form;
}

ComposeShader* ComposeShader::getLeanForm(int32_t form) {
    std::unique_ptr<ComposeShader>& slot = leanForms[form - 1];
    if (!slot) {
        slot.reset(new ComposeShader(getShaderId(), form));
    }
    return slot.get();
}

void ComposeShader::setPatternPosition(const float[2]) {}

void ComposeShader::writeFragmentDeclarations(std::string&) const {}

}  // namespace brelo
