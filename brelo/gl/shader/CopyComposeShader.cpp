#include "brelo/gl/shader/CopyComposeShader.h"

#include <vector>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

namespace {

enum CopyUniform : int32_t {
    kCopyMask = 0,
    kCopyReference = 1,
    kCopyUnit = 2,
    kCopyRef = 3,
    kCopyOpacity = 4,
    kCopyZoom = 5,
    kCopyAngle = 6,
    kCopyBase = 7,
};

constexpr int32_t kCopyMaskUnit = 0;
constexpr int32_t kCopyReferenceUnit = 1;
constexpr int32_t kCopySelectionUnit = 2;
constexpr int32_t kCopyDestinationUnit = 3;

}  // namespace

CopyComposeShader::CopyComposeShader(const ShaderId& id) : Shader(id) {}

bool CopyComposeShader::readsDestinationTexture() const {
    return getShaderId().getKind() == kSeparateKind && !framebufferFetch;
}

bool CopyComposeShader::loadShader() {
    GlState* state = GlState::getInstance();
    const bool separate = getShaderId().getKind() == kSeparateKind;
    framebufferFetch = separate && (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    const bool selection = getUsesSelection();
    std::vector<const char*> attributes = {"a_position", "a_texCoord", "a_texCoordRef"};
    std::vector<const char*> uniforms = {"u_texture", "u_textureRef", "u_unit",  "u_ref",
                                         "u_opacity", "u_zoom",       "u_angle", "u_base"};
    std::vector<std::string> suffixes = {"texCoord", "texCoordRef"};
    if (selection) {
        attributes.push_back("a_texCoordSel");
        uniforms.push_back("u_textureSel");
        suffixes.push_back("texCoordSel");
    }
    if (readsDestinationTexture()) {
        attributes.push_back("a_texCoordDst");
        uniforms.push_back("u_textureDst");
        suffixes.push_back("texCoordDst");
    }
    std::string vertex = "attribute vec2 a_position;uniform mat4 u_projection;uniform mat4 u_matrix;";
    std::string passOn;
    std::string varyings;
    for (const std::string& suffix : suffixes) {
        vertex += "attribute vec2 a_" + suffix + ";varying vec2 v_" + suffix + ";";
        varyings += "varying vec2 v_" + suffix + ";\n";
        passOn += "  v_" + suffix + " = a_" + suffix + ";\n";
    }
    vertex +=
        "\nvoid main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n" + passOn + "}\n";
    std::string fragment;
    if (framebufferFetch) {
        fragment += "#extension " + state->getFramebufferFetchExtension().toUtf8() + " : require\n";
    }
    fragment += "precision highp float;\n" + varyings +
                "uniform sampler2D u_texture;\nuniform sampler2D u_textureRef;\nuniform vec2 u_unit;\n"
                "uniform vec2 u_ref;\nuniform float u_opacity;\nuniform vec2 u_zoom;\nuniform float u_angle;\n"
                "uniform vec2 u_base;\n";
    if (selection) {
        fragment += "uniform sampler2D u_textureSel;\n";
    }
    if (readsDestinationTexture()) {
        fragment += "uniform sampler2D u_textureDst;\n";
    }
    fragment +=
        "void main() {\n  vec2 pos = v_texCoordRef;\n  pos = (pos + u_unit * u_ref) / u_unit - u_base;\n"
        "  pos = pos / u_zoom;\n  float cs = cos(-u_angle);\n  float sn = sin(-u_angle);\n"
        "  pos = vec2(pos.x * cs - pos.y * sn, pos.x * sn + pos.y * cs);\n  pos = (pos + u_base) * u_unit;\n"
        "  vec4 ref = texture2D(u_textureRef, pos);\n  if (ref.a != 0.0) { ref.rgb /= ref.a; }\n"
        "  ref *= step(0.0, pos.x) * step(-1.0, -pos.x) * step(0.0, pos.y) * step(-1.0, -pos.y);\n"
        "  vec4 c = texture2D(u_texture, v_texCoord);\n  ref.a = ref.a * c.a * u_opacity;\n";
    if (selection) {
        fragment += "  ref.a *= texture2D(u_textureSel, v_texCoordSel).a;\n";
    }
    if (!separate) {
        fragment += "  vec4 dst = texture2D(u_textureRef, v_texCoordRef);\n  if (dst.a != 0.0) { dst.rgb /= dst.a; }\n";
    } else if (framebufferFetch) {
        fragment += "  vec4 dst = " + state->getFramebufferFetchVariableName().toUtf8() + ";\n";
    } else {
        fragment += "  vec4 dst = texture2D(u_textureDst, v_texCoordDst);\n";
    }
    // Where both alphas are 0 nothing is left to divide by: the pixel becomes the
    // system's transparent white.
    fragment +=
        "  float sat = dst.a + ref.a - dst.a * ref.a;\n"
        "  if (sat == 0.0) {\n    gl_FragColor = vec4(1.0, 1.0, 1.0, 0.0);\n    return;\n  }\n"
        "  dst.rgb = mix(dst.rgb * dst.a, ref.rgb, ref.a) / sat;\n  dst.a = sat;\n  gl_FragColor = dst;\n}\n";
    return buildProgram(vertex, fragment, attributes, uniforms);
}

void CopyComposeShader::drawArrays(int32_t mode, const Vector* positions, Texture* mask, const Vector* maskTexCoords,
                                   Texture* reference, const Vector* referenceTexCoords, Texture* selection,
                                   const Vector* selectionTexCoords, Texture* destination,
                                   const Vector* destinationTexCoords, int32_t count, const Vector& referenceSize,
                                   const Vector& referenceOffset, float opacity, const Vector& zoom, float angle,
                                   const Vector& base) {
    ShaderScope shaderScope(this);
    const bool selectionUsed = getUsesSelection();
    const bool destinationUsed = readsDestinationTexture();
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positions, attributes, true);
    addVertexAttribute(1, maskTexCoords, attributes);
    addVertexAttribute(2, referenceTexCoords, attributes);
    int32_t location = 3;
    if (selectionUsed) {
        addVertexAttribute(location++, selectionTexCoords, attributes);
    }
    if (destinationUsed) {
        addVertexAttribute(location, destinationTexCoords, attributes);
    }
    std::vector<TextureBindInfo> bindings = {{mask, kCopyMaskUnit, Texture::Sample},
                                             {reference, kCopyReferenceUnit, Texture::Sample}};
    setUniformTexture(kCopyMask, kCopyMaskUnit, uniforms);
    setUniformTexture(kCopyReference, kCopyReferenceUnit, uniforms);
    setUniformVector(kCopyUnit, Vector(1.0f / referenceSize.x, -1.0f / referenceSize.y), uniforms);
    setUniformVector(kCopyRef, referenceOffset, uniforms);
    setUniformFloat(kCopyOpacity, opacity, uniforms);
    setUniformVector(kCopyZoom, zoom, uniforms);
    setUniformFloat(kCopyAngle, degreesToRadians(angle), uniforms);
    setUniformVector(kCopyBase, Vector(base.x, base.y - referenceSize.y), uniforms);
    int32_t next = kCopyBase + 1;
    if (selectionUsed) {
        bindings.push_back({selection, kCopySelectionUnit, Texture::Sample});
        setUniformTexture(next++, kCopySelectionUnit, uniforms);
    }
    if (destinationUsed) {
        bindings.push_back({destination, kCopyDestinationUnit, Texture::Sample});
        setUniformTexture(next, kCopyDestinationUnit, uniforms);
    }
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    VertexAttributeScope attributeScope(std::move(attributes));
    TextureScope textureScope(bindings);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
