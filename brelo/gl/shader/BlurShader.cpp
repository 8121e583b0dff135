#include "brelo/gl/shader/BlurShader.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/BoxTextureScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

namespace {

std::string blurDecimal(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9f", value);
    return text;
}

}  // namespace

BlurShader::BlurShader(const ShaderId& id, bool plain)
    : Shader(id),
      variant((id.getValue() & kSelectionVariant) != 0 ? kMaskedWithSelection : (plain ? kPlain : kMasked)),
      preserveAlpha((id.getValue() & kPreserveAlpha) != 0),
      wantedRadius(variant == kPlain ? kPlainRadius : kMaskedRadius) {}

std::string BlurShader::buildFragmentSource(int32_t discRadius) const {
    const bool weightedMix = (getShaderId().getValue() & kAlphaWeightedMix) != 0;
    const bool selection = variant == kMaskedWithSelection;
    const std::string r = blurDecimal(discRadius);
    // The loops run over constant bounds (the radius) and skip what lies outside the row,
    // as GLSL ES 1.00 asks of loops.
    std::string s = "#version 100\nprecision highp float;\nuniform float u_alpha;\nuniform vec2 u_unit;\n"
                    "uniform sampler2D u_texture0;\nvarying vec2 v_texCoord0;\n";
    if (variant != kPlain) {
        s += "uniform sampler2D u_texture1;\nvarying vec2 v_texCoord1;\n";
    }
    if (selection) {
        s += "uniform sampler2D u_texture2;\nuniform vec2 u_unitSel;\nvarying vec2 v_texCoord2;\n";
    }
    s += "vec4 ans;\nfloat a;\nfloat n;\n";
    s += selection ? "void addOffset(vec2 p) {\n  vec4 c = texture2D(u_texture0, v_texCoord0 + u_unit * p);\n"
                     "  vec4 s = texture2D(u_texture2, v_texCoord2 + u_unitSel * p);\n  float cs = c.a * s.a;\n"
                     "  a += cs;\n  n += s.a;\n  ans += c * cs;\n}\n"
                   : "void addOffset(vec2 p) {\n  vec4 c = texture2D(u_texture0, v_texCoord0 + u_unit * p);\n"
                     "  a += c.a;\n  ans += c * c.a;\n}\n";
    s += "void main() {\n";
    if (selection) {
        s += "  vec4 sel = texture2D(u_texture2, v_texCoord2);\n  if (sel.a == 0.0) {\n    discard;\n  }\n";
    }
    const std::string squared = blurDecimal(discRadius * discRadius);
    const std::string diagonal = blurDecimal(std::sqrt(discRadius * discRadius * 0.5));
    s += "  ans = vec4(0.0);\n  a = 0.0;\n  n = 0.0;\n  vec4 src = texture2D(u_texture0, v_texCoord0);\n";
    s += "  float cy = " + r + ";\n  for (float cx = 0.0; cx <= " + diagonal + "; cx += 1.0) {\n";
    s += "    float d1 = cx * cx + cy * cy - " + squared + ";\n    float d2 = cx * cx + (cy - 1.0) * (cy - 1.0) - " +
         squared + ";\n";
    s += "    if (abs(d1) > abs(d2)) {\n      cy -= 1.0;\n    }\n"
         "    for (float x = -" + r + "; x <= " + r + "; x += 1.0) {\n"
         "      if (abs(x) <= cy) {\n        addOffset(vec2(x, cx));\n        addOffset(vec2(x, -cx));\n      }\n"
         "      if (abs(x) <= cx) {\n        addOffset(vec2(x, cy));\n        addOffset(vec2(x, -cy));\n      }\n"
         "    }\n";
    if (!selection) {
        s += "    n += (2.0 * cy + 1.0) * 2.0 + (2.0 * cx + 1.0) * 2.0;\n";
    }
    // Where every texel of the disc is transparent the average has no colour: the
    // fragment's own colour stands in rather than a division by zero.
    s += "  }\n  ans = vec4(a == 0.0 ? src.rgb : ans.rgb / a, a / n);\n";
    switch (variant) {
        case kPlain: s += "  float rat = u_alpha;\n"; break;
        case kMasked: s += "  float rat = u_alpha * texture2D(u_texture1, v_texCoord1).a;\n"; break;
        default: s += "  vec4 tex1 = texture2D(u_texture1, v_texCoord1);\n  float rat = u_alpha * tex1.a * sel.a;\n";
    }
    if (preserveAlpha && weightedMix) {
        s += "  vec4 tmp = vec4(src.rgb * src.a, src.a);\n  ans.rgb *= ans.a;\n  vec4 res = mix(tmp, ans, rat);\n"
             "  if (res.a != 0.0) {\n    res.rgb /= res.a;\n  }\n"
             "  gl_FragColor = vec4(mix(src, res, res.a).rgb, src.a);\n";
    } else if (preserveAlpha) {
        s += "  gl_FragColor = vec4(mix(src, ans, rat).rgb, src.a);\n";
    } else if (weightedMix) {
        s += "  vec4 tmp = vec4(src.rgb * src.a, src.a);\n  ans.rgb *= ans.a;\n  vec4 res = mix(tmp, ans, rat);\n"
             "  gl_FragColor = res.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(res.rgb / res.a, res.a);\n";
    } else {
        s += "  gl_FragColor = mix(src, ans, rat);\n";
    }
    return s + "}\n";
}

bool BlurShader::loadShader() {
    std::string vertex =
        "#version 100\nuniform mat4 u_projection;\nuniform mat4 u_matrix;\nattribute vec2 a_position;\n";
    std::vector<const char*> attributes = {"a_position", "a_texCoord0"};
    std::vector<const char*> uniforms = {"u_alpha", "u_unit", "u_texture0"};
    const int32_t coordinateCount = variant + 1;
    for (int32_t i = 0; i < coordinateCount; ++i) {
        const std::string index = std::to_string(i);
        vertex += "attribute vec2 a_texCoord" + index + ";\nvarying vec2 v_texCoord" + index + ";\n";
    }
    vertex += "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n";
    for (int32_t i = 0; i < coordinateCount; ++i) {
        const std::string index = std::to_string(i);
        vertex += "  v_texCoord" + index + " = a_texCoord" + index + ";\n";
    }
    vertex += "}\n";
    if (variant != kPlain) {
        attributes.push_back("a_texCoord1");
        uniforms.push_back("u_texture1");
    }
    if (variant == kMaskedWithSelection) {
        attributes.push_back("a_texCoord2");
        uniforms.push_back("u_texture2");
        uniforms.push_back("u_unitSel");
    }
    radius = 0;
    const bool linked = buildProgram(vertex, buildFragmentSource(wantedRadius), attributes, uniforms);
    radius = linked ? wantedRadius : 0;
    return linked;
}

void BlurShader::prepareRadius(int32_t newRadius) {
    if (newRadius != radius || !getIsLoaded()) {
        wantedRadius = newRadius;
        // The draw's program scope builds it again, for the wanted radius; a failed build
        // leaves the shader unloaded and the draw returns without drawing.
        resetProgram();
    }
}

void BlurShader::draw(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords, Texture* mask,
                      const Vector* maskTexCoords, Texture* selection, const Vector* selectionTexCoords,
                      int32_t count, float alpha, const Vector* textureSize) {
    ShaderScope shaderScope(this);
    if (!getIsLoaded()) {
        return;
    }
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::vector<VertexAttribute> attributes;
    if (variant == kPlain) {
        attributes = DrawSetup::texturedAttributes(positions, {texCoords});
    } else if (variant == kMasked) {
        attributes = DrawSetup::texturedAttributes(positions, {texCoords, maskTexCoords});
    } else {
        attributes = DrawSetup::texturedAttributes(positions, {texCoords, maskTexCoords, selectionTexCoords});
    }
    VertexAttributeScope attributeScope(std::move(attributes));
    setUniformFloat(kAlpha, alpha, uniforms);
    setUniformVector(kUnit, Vector(1.0f / textureSize->x, -1.0f / textureSize->y), uniforms);
    std::vector<TextureBindInfo> textures;
    if (mask != nullptr) {
        textures.push_back({mask, 1, Texture::Sample});
        setUniformTexture(kTexture1, 1, uniforms);
    }
    if (selection != nullptr) {
        textures.push_back({selection, 2, Texture::Sample});
        setUniformTexture(kTexture2, 2, uniforms);
        const Vector selectionSize = selection->getSize();
        setUniformVector(kUnitSel, Vector(1.0f / selectionSize.x, -1.0f / selectionSize.y), uniforms);
    }
    textures.push_back({source, 0, Texture::Sample});
    setUniformTexture(kTexture0, 0, uniforms);
    TextureScope textureScope(textures);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void BlurShader::drawArrays(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords,
                            int32_t count, float alpha, const Vector* textureSize, int32_t newRadius) {
    prepareRadius(newRadius);
    TextureParameterScope parameterScope(source, TextureParameterMap::createNearestClamp());
    draw(mode, positions, source, texCoords, nullptr, nullptr, nullptr, nullptr, count, alpha, textureSize);
}

void BlurShader::drawArraysWithMask(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords,
                                    Texture* mask, const Vector* maskTexCoords, int32_t count, float alpha,
                                    const Vector* textureSize, int32_t newRadius) {
    prepareRadius(newRadius);
    draw(mode, positions, source, texCoords, mask, maskTexCoords, nullptr, nullptr, count, alpha, textureSize);
}

void BlurShader::drawArraysWithSelection(int32_t mode, const Vector* positions, Texture* source,
                                         const Vector* texCoords, Texture* mask, const Vector* maskTexCoords,
                                         Texture* selection, const Vector* selectionTexCoords, int32_t count,
                                         float alpha, const Vector* textureSize, int32_t newRadius) {
    prepareRadius(newRadius);
    const Vector* selectionPlace = selectionTexCoords;
    UniformVariableMap boxUniforms;
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(BoxTextureInfoNoUniform(selection, &selectionPlace));
    BoxTextureScope boxScope(positions, count, std::move(infos), this, &boxUniforms);
    draw(mode, positions, source, texCoords, mask, maskTexCoords, selection, selectionPlace, count, alpha,
         textureSize);
}

}  // namespace brelo
