#include "brelo/gl/shader/ComposePatternShader.h"

#include <memory>
#include <vector>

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
#include "brelo/gl/shader/BoxTexture.h"
#include "brelo/gl/shader/ComposeKey.h"

namespace brelo {

namespace {

bool hasPatternBit(uint64_t key, uint64_t bit) { return (key & bit) != 0; }

// How the tile position turns with the orientation field.
const char* const kOrientationLines[] = {
    "  p.y = ps - p.y;\n",
    "  p = vec2(ps - p.y, ps - p.x);\n",
    "  p = vec2(ps - p.x, p.y);\n",
    "  p = vec2(p.y, p.x);\n",
};

}  // namespace

ComposePatternShader::ComposePatternShader(const ShaderId& id, Texture* patternTexture)
    : ComposeShader(id),
      pattern(patternTexture),
      orientation(static_cast<int32_t>((id.getValue() & kOrientationMask) >> kOrientationShift)) {}

ComposePatternShader::~ComposePatternShader() = default;

std::string ComposePatternShader::getShaderName() const {
    return "ComposePatternShader(" + std::to_string(key()) + ")";
}

void ComposePatternShader::setPatternPosition(const float position[2]) {
    patternPosition[0] = position[0];
    patternPosition[1] = position[1];
}

void ComposePatternShader::writeFragmentDeclarations(std::string& out) const {
    out +=
        "uniform sampler2D u_texturePat;\nuniform float u_patternSize;\nuniform vec2 u_texDstPos;\n"
        "uniform vec2 u_texDstSize;\n";
}

void ComposePatternShader::writeFragmentComposition(std::string& out) const {
    const uint64_t k = key();
    const bool selection = hasPatternBit(k, ComposeKey::kUseSelection);
    const bool transparent = hasPatternBit(k, ComposeKey::kTransparentDestination);
    const bool locked = hasPatternBit(k, ComposeKey::kIsAlphaLocked);
    // A transparent source counts as white: no ink.
    out +=
        "  float gray = 0.298912 * src.r + 0.586611 * src.g + 0.114478 * src.b;\n"
        "  gray = 1.0 - (1.0 - gray) * src.a;\n"
        "  float ps = u_patternSize;\n  vec2 co = v_texCoordCurrent * u_texDstSize + u_texDstPos;\n"
        "  vec2 p = mod(co, ps);\n";
    out += kOrientationLines[orientation & 3];
    // The level is rounded, not truncated: a byte grey L comes out of the weighted sum a
    // hair below L / 255 and would pick the tile of level L - 1.
    out +=
        "  float level = floor(gray * 255.0 + 0.5);\n"
        "  p.x += ps * mod(level, 16.0);\n  p.y += ps * floor(level / 16.0);\n"
        "  p = p / (ps * 16.0);\n  vec4 pat = texture2D(u_texturePat, p);\n  float ink = 1.0 - pat.r;\n";
    if (selection) {
        out += "  a0 = texSelColor.a;\n";
    }
    if (transparent && !(locked && !selection)) {
        out += selection ? "  float k = a0 * ink;\n  float alpha = 1.0 - (1.0 - dst.a) * (1.0 - k);\n"
                         : "  float k = ink;\n  float alpha = 1.0 - (1.0 - dst.a) * pat.r;\n";
        out += "  if (alpha == 0.0) {\n    gl_FragColor = dst;\n  } else {\n";
        out += locked ? "    gl_FragColor = vec4((dst * (1.0 - k / alpha)).rgb, dst.a);\n"
                      : "    gl_FragColor = vec4((dst * (1.0 - k / alpha)).rgb, alpha);\n";
        out += "  }\n";
        return;
    }
    const std::string factor = selection ? "(1.0 - ink * a0)" : "(1.0 - ink)";
    out += "  gl_FragColor = vec4((dst * " + factor + ").rgb, " + (locked ? "dst.a" : "1.0") + ");\n";
}

void ComposePatternShader::drawArrays(int32_t mode, const Vector* positions, const BoxTexture& current,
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
    const bool selectionUsed = selection != nullptr && isSelectionUsed();
    // The box scope writes the layer's place into the program's uniforms: load it first.
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    // The current texture's box tells the program where the layer lies in target pixels,
    // so the screentone stays put on the canvas.
    infos.push_back(BoxTextureInfoUniformAll(current.rawTexture, &currentPlace, kTexDstPos));
    infos.emplace_back(isDestinationTextureUsed() ? destination : nullptr, &destinationPlace, -1);
    infos.emplace_back(hasDrawing() ? drawing : nullptr, &drawingPlace, -1);
    infos.emplace_back(selectionUsed ? selection->rawTexture : nullptr, &selectionPlace, -1);
    infos.emplace_back(temporary, &temporaryPlace, -1);
    const bool addTarget =
        destinationAlpha < 1.0f && (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    BoxTextureScope boxScope(&positionsPlace, count, std::move(infos), this, addTarget, &uniforms);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    std::vector<std::unique_ptr<TextureParameterScope>> parameterScopes;
    if (!hasPatternBit(k, ComposeKey::kKeepTextureParameters)) {
        const Rectangle viewport = state->getViewport();
        for (Texture* texture :
             {isDestinationTextureUsed() ? destination : nullptr, hasDrawing() ? drawing : nullptr, temporary}) {
            if (texture == nullptr || !texture->getFramebufferOption() || texture->isImageSizeDifferent()) {
                continue;
            }
            const Vector size = texture->getSize();
            const int32_t filter = size.x == viewport.width && size.y == viewport.height ? GlState::kParameterNearest
                                                                                         : GlState::kParameterLinear;
            parameterScopes.push_back(std::make_unique<TextureParameterScope>(
                texture, 0, filter, 1, filter, 2, GlState::kParameterClampToEdge, 3, GlState::kParameterClampToEdge));
        }
        std::vector<Texture*> layerTextures = {current.rawTexture, current.positionTexture, current.imageTexture};
        if (selectionUsed) {
            layerTextures.push_back(selection->rawTexture);
            layerTextures.push_back(selection->positionTexture);
            layerTextures.push_back(selection->imageTexture);
        }
        for (Texture* texture : layerTextures) {
            if (texture != nullptr) {
                parameterScopes.push_back(
                    std::make_unique<TextureParameterScope>(texture, TextureParameterMap::createNearestClamp()));
            }
        }
    }
    parameterScopes.push_back(
        std::make_unique<TextureParameterScope>(pattern, TextureParameterMap::createNearestClamp()));
    BlendConfiguration blend;
    std::vector<TextureBindInfo> textures;
    std::vector<VertexAttribute> attributes;
    textures.push_back({pattern, kPatternTextureUnit, Texture::Sample});
    setUniformTexture(kTexturePat, kPatternTextureUnit, uniforms);
    setUniformFloat(kPatternSize, pattern->getSize().x / kTilesPerSide, uniforms);
    prepareVariables(positionsPlace, destination, destinationPlace, current, currentPlace, selection, selectionPlace,
                     drawing, drawingPlace, drawingColor, temporary, temporaryPlace, color, subColor, destinationAlpha,
                     kFirstVariableTextureUnit, blend, textures, attributes, uniforms);
    BlendScope blendScope(blend);
    TextureScope textureScope(textures);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariablesScope uniformScope(std::move(uniforms));
    state->drawArrays(mode, count);
}

}  // namespace brelo
