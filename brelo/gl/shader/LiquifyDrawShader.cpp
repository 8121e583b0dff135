#include "brelo/gl/shader/LiquifyDrawShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/LiquifyComposeShader.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {

namespace {

constexpr double kFixedPointScale = 8.0;
constexpr double kFieldCentre = 32768.0;
constexpr double kFieldMaximum = 65535.0;
constexpr double kMantissaCentre = 4096.0;
constexpr double kMantissaMaximum = 8191.0;
constexpr double kLogStep = 0.0002538532754766496942964;
constexpr double kLogMaximum = 32767.0;
constexpr double kPositionBudget = 65536.0;
constexpr float kShiftedSizeFactor = 3.0f;
constexpr int32_t kUniformTexture = 0;
constexpr int32_t kUniformSize = 1;
constexpr int32_t kUniformRadius = 2;
constexpr int32_t kUniformCount = 3;
constexpr int32_t kUniformResolution = 4;

const char* const kSplitFunction = "vec2 splitField(float f) {\n  return vec2(floor(f / 256.0), mod(f, 256.0));\n}\n";

// The two bytes of a 16-bit field.
void putField(double field, uint8_t* high, uint8_t* low) {
    const auto value = static_cast<uint32_t>(field);
    *high = static_cast<uint8_t>(value >> 8);
    *low = static_cast<uint8_t>(value & 0xFF);
}

// Nearest integer, halves away from zero, within the 16-bit range.
double roundedField(double value) { return std::clamp(std::round(value), 0.0, kFieldMaximum); }

void encodeFloatComponent(double v, uint8_t* high, uint8_t* low) {
    const double exponent = std::clamp(std::ceil(std::log2(std::fabs(v))) - 12.0, -7.0, 0.0);
    const double mantissa =
        std::clamp(std::floor(v / std::exp2(exponent) + 0.5) + kMantissaCentre, 0.0, kMantissaMaximum);
    *high = static_cast<uint8_t>(std::floor(mantissa / 32.0));
    *low = static_cast<uint8_t>(std::fmod(mantissa, 32.0) * 8.0 + exponent + 7.0);
}

double encodeLogComponent(double v) {
    double x = std::clamp(std::floor(std::log(std::fabs(v) + 1.0) / kLogStep + 0.5), 0.0, kLogMaximum);
    if (v < 0.0) {
        x = -x;
    }
    return x + kFieldCentre;
}

}  // namespace

LiquifyDrawShader::LiquifyDrawShader(const ShaderId& id) : Shader(id), mapEncoding(readEncoding(id)) {}

int32_t LiquifyDrawShader::readEncoding(const ShaderId& id) {
    return static_cast<int32_t>((id.getValue() & kEncodingMask) >> kEncodingShift);
}

std::string LiquifyDrawShader::writeEncodingFunctions(int32_t encoding) {
    std::string s = kSplitFunction;
    switch (encoding) {
        case FixedPointOffset:
            return s +
                   "vec2 fromInner(vec4 b) {\n"
                   "  return (vec2(256.0 * b.r + b.g, 256.0 * b.b + b.a) - 32768.0) / 8.0;\n}\n"
                   "vec4 toInner(vec2 v) {\n  vec2 f = v * 8.0 + 32768.0;\n"
                   "  return vec4(splitField(f.x), splitField(f.y)) / 255.0;\n}\n";
        case FloatOffset:
            return s +
                   "float fromComponent(float h, float l) {\n"
                   "  return (32.0 * h + floor(l / 8.0) - 4096.0) * exp2(mod(l, 8.0) - 7.0);\n}\n"
                   "vec2 fromInner(vec4 b) {\n  return vec2(fromComponent(b.r, b.g), fromComponent(b.b, b.a));\n}\n"
                   "vec2 toComponent(float v) {\n"
                   "  float ex = clamp(ceil(log2(abs(v))) - 12.0, -7.0, 0.0);\n"
                   "  float man = clamp(floor(v / exp2(ex) + 0.5) + 4096.0, 0.0, 8191.0);\n"
                   "  return vec2(floor(man / 32.0), mod(man, 32.0) * 8.0 + ex + 7.0);\n}\n"
                   "vec4 toInner(vec2 v) {\n  return vec4(toComponent(v.x), toComponent(v.y)) / 255.0;\n}\n";
        case LogOffset:
            return s +
                   "float fromComponent(float t) {\n  float y = abs(t);\n"
                   "  float v = mix(pow(1.000253885498946004873, y), pow(2.828603187121456308262, y / 4096.0),"
                   " step(4096.0, y)) - 1.0;\n"
                   "  return t >= 0.0 ? v : -v;\n}\n"
                   "vec2 fromInner(vec4 b) {\n"
                   "  return vec2(fromComponent(256.0 * b.r + b.g - 32768.0), fromComponent(256.0 * b.b + b.a - "
                   "32768.0));\n"
                   "}\n"
                   "float toComponent(float v) {\n"
                   "  float x = clamp(floor(log(abs(v) + 1.0) / 0.0002538532754766496942964 + 0.5), 0.0, 32767.0);\n"
                   "  return (v < 0.0 ? -x : x) + 32768.0;\n}\n"
                   "vec4 toInner(vec2 v) {\n"
                   "  return vec4(splitField(toComponent(v.x)), splitField(toComponent(v.y))) / 255.0;\n}\n";
        case AbsolutePosition:
            return s +
                   "vec2 fromInner(vec4 b) {\n  return vec2(256.0 * b.r + b.g, 256.0 * b.b + b.a) / u_resolution;\n}\n"
                   "vec4 toInner(vec2 v) {\n  vec2 f = clamp(v * u_resolution, 0.0, 65535.0);\n"
                   "  return vec4(splitField(f.x), splitField(f.y)) / 255.0;\n}\n";
        case ShiftedPosition:
            return s +
                   "vec2 fromInner(vec4 b) {\n"
                   "  return vec2(256.0 * b.r + b.g, 256.0 * b.b + b.a) / u_resolution - u_size;\n}\n"
                   "vec4 toInner(vec2 v) {\n  vec2 f = clamp((v + u_size) * u_resolution, 0.0, 65535.0);\n"
                   "  return vec4(splitField(f.x), splitField(f.y)) / 255.0;\n}\n";
        default:
            // No such encoding: the map passes through unchanged.
            return s +
                   "vec2 fromInner(vec4 b) {\n  return vec2(0.0);\n}\n"
                   "vec4 toInner(vec2 v) {\n  return vec4(128.0, 0.0, 128.0, 0.0) / 255.0;\n}\n";
    }
}

int32_t LiquifyDrawShader::getMaxPointCount() const {
    return std::min(GlState::getInstance()->getMaxFragmentUniformVectors() - kReservedUniformVectors, kMaxPointCount);
}

std::string LiquifyDrawShader::writeFragmentSource(int32_t pointCount) const {
    const int32_t kind = getShaderId().getKind();
    const bool positions = isPositionEncoding(mapEncoding);
    const std::string n = std::to_string(pointCount);
    std::string s =
        "precision highp float;\nvarying vec2 v_texCoord;\nuniform sampler2D u_texture;\n"
        "uniform vec2 u_size;\nuniform float u_radius;\nuniform int u_count;\n";
    if (positions) {
        s += "uniform vec2 u_resolution;\n";
    }
    s += "uniform vec2 u_vec[" + n + "];\n";
    s += writeEncodingFunctions(mapEncoding);
    s += "vec2 readMap(vec2 coord) {\n  return fromInner(floor(texture2D(u_texture, coord) * 255.0 + 0.5));\n}\n";
    if (kind == kSmoothenKind) {
        s += positions
                 ? "vec2 pickVec(vec2 d) {\n  vec2 pt = clamp(v_texCoord * u_size + d, vec2(0.5), u_size - 0.5);\n"
                   "  vec2 cp = floor(pt) + 0.5;\n  return readMap(cp / u_size) - cp;\n}\n"
                 : "vec2 pickVec(vec2 d) {\n  return readMap(v_texCoord + d / u_size);\n}\n";
        s += "void main() {\n  vec2 crd = floor(v_texCoord * u_size) + vec2(0.5);\n  bool inner = false;\n"
             "  for (int i = 0; i < " +
             n +
             "; ++i) {\n    if (i >= u_count) { break; }\n"
             "    vec2 diff = crd - u_vec[i];\n    if (dot(diff, diff) < u_radius * u_radius) {\n"
             "      inner = true;\n      break;\n    }\n  }\n"
             "  vec2 result;\n  if (inner) {\n    vec2 sum = vec2(0.0);\n    float n = 0.0;\n"
             "    for (int i = 0; i < 81; ++i) {\n"
             "      vec2 p = vec2(mod(float(i), 9.0) - 4.0, floor(float(i) / 9.0) - 4.0);\n"
             "      if (dot(p, p) < 20.25) {\n        sum += pickVec(p);\n        n += 1.0;\n      }\n    }\n"
             "    result = sum / n;\n  } else {\n    result = pickVec(vec2(0.0));\n  }\n";
        if (positions) {
            s += "  result += v_texCoord * u_size;\n";
        }
        return s + "  gl_FragColor = toInner(result);\n}\n";
    }
    const bool pinches = kind == kShrinkKind || kind == kExpandKind;
    s += "void main() {\n  vec2 crd = floor(v_texCoord * u_size) + vec2(0.5);\n  vec2 now = crd;\n"
         "  float weight = 0.0;\n";
    s += kind == kDragKind ? "  for (int i = 1; i < " + n + " - 1; ++i) {\n    if (i >= u_count - 1) { break; }\n"
                           : "  for (int i = 0; i < " + n + "; ++i) {\n    if (i >= u_count) { break; }\n";
    s += "    vec2 diff = now - u_vec[i];\n    float w = length(diff);\n    if (w < u_radius) {\n"
         "      w = w / u_radius;\n";
    if (pinches) {
        s += "      float m = clamp(1.0 - w, 0.0, 1.0);\n";
    }
    s += "      w = (sin((2.0 * w + 1.0) * 3.1415926535897932384626433832795 / 2.0) + 1.0) / 2.0;\n";
    if (pinches) {
        s += "      w = clamp(w * m, 0.0, 1.0);\n";
    }
    switch (kind) {
        case kDragKind:
            s += "      now += (u_vec[i + 1] - u_vec[i - 1]) * w * 0.1;\n";
            break;
        case kShrinkKind:
            s += "      now += diff * w * 0.1;\n";
            break;
        case kExpandKind:
            s += "      now -= diff * w * 0.1;\n";
            break;
        default:
            s += "      weight += w * 0.1;\n";
            break;
    }
    s += "    }\n  }\n";
    if (kind == kRevertKind) {
        s += "  vec2 result = readMap(v_texCoord);\n";
        s += positions ? "  result = mix(crd, result, clamp(1.0 - weight, 0.0, 1.0));\n"
                       : "  result = result * clamp(1.0 - weight, 0.0, 1.0);\n";
        return s + "  gl_FragColor = toInner(result);\n}\n";
    }
    s += positions ? "  vec2 result = now - clamp(now, vec2(0.5), u_size - 0.5);\n  now -= crd;\n"
                   : "  now -= crd;\n  vec2 result = now;\n";
    s += "  vec2 r = fract(now);\n"
         "  result += readMap(v_texCoord + floor(now) / u_size) * (1.0 - r.x) * (1.0 - r.y)"
         " + readMap(v_texCoord + vec2(ceil(now.x), floor(now.y)) / u_size) * r.x * (1.0 - r.y)"
         " + readMap(v_texCoord + vec2(floor(now.x), ceil(now.y)) / u_size) * (1.0 - r.x) * r.y"
         " + readMap(v_texCoord + ceil(now) / u_size) * r.x * r.y;\n";
    return s + "  gl_FragColor = toInner(result);\n}\n";
}

bool LiquifyDrawShader::loadShader() {
    const int32_t pointCount = std::max(getMaxPointCount(), 1);
    const std::string vertex =
        "attribute vec2 a_position;attribute vec2 a_texCoord;attribute vec4 a_color;uniform mat4 u_projection;"
        "uniform mat4 u_matrix;varying vec2 v_texCoord;\n"
        "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
        "  v_texCoord = a_texCoord;\n}\n";
    std::vector<const char*> uniforms = {"u_texture", "u_size", "u_radius", "u_count"};
    if (isPositionEncoding(mapEncoding)) {
        uniforms.push_back("u_resolution");
    }
    if (!buildProgram(vertex, writeFragmentSource(pointCount), {"a_position", "a_texCoord"}, uniforms)) {
        return false;
    }
    for (int32_t i = 0; i < pointCount; ++i) {
        const std::string name = "u_vec[" + std::to_string(i) + "]";
        addUniformLocation(name.c_str());
    }
    return true;
}

void LiquifyDrawShader::drawArrays(int32_t mode, const Vector* positions, Texture* map, const Vector* texCoords,
                                   int32_t count, const Vector* mapSize, float radius, const Vector* points,
                                   int32_t pointCount) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    TextureScope textureScope(map, 0, Texture::Sample);
    setUniformTexture(kUniformTexture, 0, uniforms);
    setUniformVector(kUniformSize, *mapSize, uniforms);
    setUniformFloat(kUniformRadius, radius, uniforms);
    // The program was written for the limit of its build; a later, smaller limit must not
    // address entries it does not have.
    const int32_t slots =
        static_cast<int32_t>(getUniformLocationCount()) - kUniformCount - 1 - (isPositionEncoding(mapEncoding) ? 1 : 0);
    const int32_t used = std::max(0, std::min({pointCount, getMaxPointCount(), slots}));
    setUniformInt(kUniformCount, used, uniforms);
    int32_t next = kUniformCount + 1;
    if (isPositionEncoding(mapEncoding)) {
        setUniformVector(kUniformResolution, calculateResolution(mapEncoding, *mapSize), uniforms);
        ++next;
    }
    for (int32_t j = 0; j < slots; ++j) {
        setUniformVector(next + j, j < used ? points[used - 1 - j] : Vector(0.0f, 0.0f), uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

Vector LiquifyDrawShader::calculateResolution(int32_t encoding, const Vector& size) {
    Vector stored = size;
    if (encoding == ShiftedPosition) {
        stored = Vector(size.x * kShiftedSizeFactor, size.y * kShiftedSizeFactor);
    }
    auto factor = [](float side) {
        return static_cast<float>(2.0 * std::floor(kPositionBudget / static_cast<double>(side) / 2.0));
    };
    return {factor(stored.x), factor(stored.y)};
}

void LiquifyDrawShader::clearMap(int32_t encoding, Framebuffer* map) {
    map->setIsAllClear(false);
    if (!isPositionEncoding(encoding)) {
        map->clearWithRgba(kZeroOffsetBytes[0] / 255.0f, 0.0f, kZeroOffsetBytes[2] / 255.0f, 0.0f);
        // The zero offset has alpha 0, which the clear takes for the framebuffer's clear
        // colour; flagged all-clear, the map would be swapped out and back as (0, 0, 0, 0),
        // a displacement of -4096 pixels.
        map->setIsAllClear(false);
        return;
    }
    FramebufferScope scope(map);
    const Vector size = map->getSize();
    const Rectangle area(0.0f, 0.0f, size.x, size.y);
    Vector vertices[4];
    Vector texCoords[4];
    Texture::calculateVerticesAndCoordinates(area, size, vertices, texCoords, nullptr);
    const uint64_t key =
        ShaderId(LiquifyComposeShader::kIdentityKind).getValue() | (static_cast<uint64_t>(encoding) << kEncodingShift);
    auto* identity = static_cast<LiquifyComposeShader*>(
        GlState::getInstance()->getShaderManager()->getShader(ShaderId::fromValue(key)));
    identity->drawIdentity(GlState::kModeTriangleStrip, vertices, texCoords, 4, &size);
}

void LiquifyDrawShader::fillIdentity(int32_t encoding, PlainImageInnerBase* image) {
    if (!isPositionEncoding(encoding)) {
        image->fillRgba(kZeroOffsetBytes[0], kZeroOffsetBytes[1], kZeroOffsetBytes[2], kZeroOffsetBytes[3]);
        return;
    }
    uint8_t* pixels = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    if (pixels == nullptr) {
        return;
    }
    const Vector size = image->getSize();
    const Vector resolution = calculateResolution(encoding, size);
    for (int32_t y = 0; y < image->height; ++y) {
        for (int32_t x = 0; x < image->width; ++x) {
            const uint32_t value = encodeVector(encoding, Vector(static_cast<float>(x), static_cast<float>(y)),
                                                Vector(0.0f, 0.0f), resolution, size);
            uint8_t* p = pixels + (static_cast<size_t>(y) * image->width + x) * 4;
            for (int i = 0; i < 4; ++i) {
                p[i] = static_cast<uint8_t>(value >> (8 * i));
            }
        }
    }
}

uint32_t LiquifyDrawShader::encodeVector(int32_t encoding, const Vector& pixel, const Vector& offset,
                                         const Vector& resolution, const Vector& size) {
    uint8_t b[4] = {0, 0, 0, 0};
    switch (encoding) {
        case FixedPointOffset:
            putField(roundedField(offset.x * kFixedPointScale + kFieldCentre), &b[0], &b[1]);
            putField(roundedField(offset.y * kFixedPointScale + kFieldCentre), &b[2], &b[3]);
            break;
        case FloatOffset:
            encodeFloatComponent(offset.x, &b[0], &b[1]);
            encodeFloatComponent(offset.y, &b[2], &b[3]);
            break;
        case LogOffset:
            putField(encodeLogComponent(offset.x), &b[0], &b[1]);
            putField(encodeLogComponent(offset.y), &b[2], &b[3]);
            break;
        case AbsolutePosition:
        case ShiftedPosition: {
            const double shiftX = encoding == ShiftedPosition ? size.x : 0.0;
            const double shiftY = encoding == ShiftedPosition ? size.y : 0.0;
            putField(roundedField((pixel.x + 0.5 + offset.x + shiftX) * resolution.x), &b[0], &b[1]);
            putField(roundedField((pixel.y + 0.5 + offset.y + shiftY) * resolution.y), &b[2], &b[3]);
            break;
        }
        default:
            return 0;
    }
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace brelo
