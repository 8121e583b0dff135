#include "brelo/gl/shader/ResamplingShader.h"

#include <stdexcept>
#include <vector>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Matrix4.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Rectangle.h"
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
#include "brelo/gl/shader/ResamplingKernel.h"
#include "brelo/image/ScalingImplementTable.h"

namespace brelo {

namespace {

constexpr int32_t kNearestImplement = static_cast<int32_t>(ScalingImplement::NearestNeighbor);
constexpr int32_t kOversamplingImplement = static_cast<int32_t>(ScalingImplement::AveragePixelOversampling);
constexpr int32_t kTwoSamplesPerPixelImplement = static_cast<int32_t>(ScalingImplement::Lanczos3LowQuality);

// Sampling kinds (which "resampCol" the program gets).
constexpr int32_t kKindAreaAverage = 0;
constexpr int32_t kKindRotatedAreaAverage = 1;
constexpr int32_t kKindKernelReduction = 2;
constexpr int32_t kKindSupersampling = 3;
constexpr int32_t kKindKernelSupersampling = 4;
constexpr int32_t kKindAdaptive = 5;
constexpr int32_t kKindSupersampling3x3 = 6;
constexpr int32_t kKindFixedKernelSupersampling = 7;
constexpr int32_t kKindInnerAverage = 8;
constexpr int32_t kKindInnerAverageMarked = 9;

// Result forms (how "main" obtains the result).
constexpr int32_t kFormSupersamplingByDensity = 0;
constexpr int32_t kFormSampling = 1;
constexpr int32_t kFormDirect = 2;
constexpr int32_t kFormOversampling = 3;

// Bounds of the data-dependent loops: the planning keeps the density within these many
// samples per axis; a larger one is cut off rather than looping without bound.
constexpr int32_t kShortAxisLoopLimit = 9;
constexpr int32_t kLongAxisLoopLimit = 24;
constexpr int32_t kOversamplingSide = 30;
// A footprint as wide as the density limit also touches a partly covered texel at each end.
constexpr int32_t kFootprintOverhang = 2;

std::string glslFloatText(int32_t value) { return std::to_string(value) + ".0"; }

std::string glslIntText(int32_t value) { return std::to_string(value); }

}  // namespace

struct ResamplingShader::Traits {
    int32_t implement = 0;
    int32_t kernel = ResamplingKernel::kNone;
    int32_t interpolation = 0;
    int32_t samplingKind = 0;
    int32_t resultForm = 0;
    int32_t taps = 1;
    bool clipOutside = false;
    bool repeat = false;
    bool repeatToHorizon = false;
    bool alphaOnly = false;
    bool perspective = false;
    bool framebufferFetch = false;
    bool anisotropy = false;
    bool premultiplied = false;
    bool tintColor = false;
    bool boxTexture = false;
    bool debugHalfAlpha = false;
    bool debugMarkEmpty = false;
    bool horizon = false;
    bool declaresSize = false;
    bool declaresWindow = false;
};

uint64_t ResamplingKey::make(int32_t implement, uint64_t options) {
    return ShaderId(ResamplingShader::kKind).getValue() | (static_cast<uint64_t>(implement) << kImplementShift) |
           options;
}

ResamplingShader::ResamplingShader(const ShaderId& id) : MeshResamplingShader(id) {}

ResamplingShader::Traits ResamplingShader::readTraits() const {
    const uint64_t key = getShaderId().getValue();
    Traits t;
    t.implement = substituteLowQualityImplement(ResamplingKey::getImplement(key));
    const ScalingImplementInfo& info = getImplementInfo(t.implement);
    t.kernel = info.kernel;
    t.interpolation = info.interpolation;
    t.samplingKind = info.routine;
    t.resultForm = info.evaluation;
    t.taps = ResamplingKernel::getTapCount(t.kernel);
    t.clipOutside = (key & ResamplingKey::kClipOutside) != 0;
    t.repeat = (key & ResamplingKey::kRepeat) != 0;
    t.repeatToHorizon = (key & ResamplingKey::kRepeatToHorizon) != 0;
    t.alphaOnly = (key & ResamplingKey::kAlphaOnly) != 0;
    t.perspective = (key & ResamplingKey::kPerspective) != 0;
    t.framebufferFetch = (key & ResamplingKey::kFramebufferFetch) != 0;
    t.anisotropy = (key & ResamplingKey::kAnisotropy) != 0;
    t.premultiplied = (key & ResamplingKey::kPremultiplied) != 0;
    t.tintColor = (key & ResamplingKey::kTintColor) != 0;
    t.boxTexture = (key & ResamplingKey::kBoxTexture) != 0;
    t.debugHalfAlpha = (key & ResamplingKey::kDebugHalfAlpha) != 0;
    t.debugMarkEmpty = (key & ResamplingKey::kDebugMarkEmpty) != 0;
    t.horizon = t.perspective && t.repeat && t.repeatToHorizon;
    t.declaresSize = !t.boxTexture || t.clipOutside || t.repeat;
    t.declaresWindow = t.clipOutside && t.repeat;
    return t;
}

const ScalingImplementInfo& ResamplingShader::getImplementInfo(int32_t implement) {
    const auto& rows = ScalingImplementTable::getRows();
    auto found = rows.find(static_cast<ScalingImplement>(implement));
    if (found == rows.end()) {
        throw std::out_of_range(ResamplingKernel::kMissingKeyText);
    }
    return found->second;
}

bool ResamplingShader::hasReducedQualityTrait() {
    return (GlState::getInstance()->getCapabilityFlags() & kCapabilityReducedQuality) != 0;
}

int32_t ResamplingShader::substituteLowQualityImplement(int32_t implement) {
    if (!hasReducedQualityTrait()) {
        return implement;
    }
    switch (implement) {
        case 2:
        case 7:
        case 8:
            return 13;
        case 3:
        case 9:
            return 14;
        case 4:
        case 10:
            return 15;
        case 5:
        case 11:
            return 16;
        case 6:
        case 12:
            return 17;
        default:
            return implement;
    }
}

bool ResamplingShader::usesDensity() const {
    const uint64_t key = getShaderId().getValue();
    const int32_t implement = ResamplingKey::getImplement(key);
    if (hasReducedQualityTrait() || (key & ResamplingKey::kPerspective) != 0 || implement == kOversamplingImplement) {
        return false;
    }
    return getImplementInfo(implement).routine <= kKindKernelSupersampling;
}

bool ResamplingShader::usesAngle() const {
    const int32_t implement = substituteLowQualityImplement(ResamplingKey::getImplement(getShaderId().getValue()));
    return getImplementInfo(implement).routine == kKindRotatedAreaAverage;
}

std::string ResamplingShader::writeVertexSource() const {
    const uint64_t key = getShaderId().getValue();
    if ((key & ResamplingKey::kAnisotropy) != 0) {
        return "attribute vec2 a_position;attribute vec2 a_fragCoord;attribute vec4 a_anisotropy;"
               "uniform mat4 u_projection;uniform mat4 u_matrix;varying vec2 v_fragCoord;varying vec4 v_anisotropy;\n"
               "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
               "  v_fragCoord = a_fragCoord;\n  v_anisotropy = a_anisotropy;\n}\n";
    }
    if ((key & ResamplingKey::kPerspective) != 0) {
        return "attribute vec3 a_position;attribute vec2 a_fragCoord;uniform mat4 u_perspective;"
               "varying vec2 v_fragCoord;\n"
               "void main() {\n  vec4 p = -(u_perspective * vec4(a_position, 1.0));\n  p /= p.w;\n  p.z = 1.0;\n"
               "  gl_Position = p;\n  v_fragCoord = a_fragCoord;\n}\n";
    }
    return "attribute vec2 a_position;attribute vec2 a_fragCoord;uniform mat4 u_projection;uniform mat4 u_matrix;"
           "varying vec2 v_fragCoord;\n"
           "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
           "  v_fragCoord = a_fragCoord;\n}\n";
}

namespace {

std::string writeToTex(bool anisotropy, bool perspective) {
    if (anisotropy) {
        return "vec2 toTex(vec2 fr) {\n  vec2 base = (u_invMat * vec4(v_fragCoord, 0.0, 1.0)).xy;\n"
               "  vec2 diff = fr - v_fragCoord;\n  vec4 an = v_anisotropy;\n"
               "  return base + vec2(mix(an.x, an.y, diff.y + 0.5) * diff.x, mix(an.z, an.w, diff.x + 0.5) * diff.y);\n"
               "}\n";
    }
    if (perspective) {
        return "vec2 toTex(vec2 fr) {\n  vec4 p = u_invMat * vec4(fr, 0.0, 1.0);\n  return p.xy / p.w;\n}\n";
    }
    return "vec2 toTex(vec2 fr) {\n  return (u_invMat * vec4(fr, 0.0, 1.0)).xy;\n}\n";
}

// One raw texel at a source position, premultiplied unless the source already is.
std::string writePickCol(bool clip, bool repeat, bool box, bool nearest, bool premultiplied) {
    std::string s = "vec4 pickCol(vec2 pos) {\n  vec4 res;\n";
    const std::string boxRead = "texture2D(u_texture, (pos - u_boxPos) / u_boxSize)";
    if (!clip && !repeat) {
        s += box ? "  res = " + boxRead + ";\n" : "  res = texture2D(u_texture, pos / u_size);\n";
    } else if (clip && !repeat) {
        s += "  vec2 p = pos / u_size;\n  vec2 inside = step(0.0, p) * step(-1.0, -p);\n";
        s += box ? "  res = " + boxRead + " * inside.x * inside.y;\n"
                 : "  res = texture2D(u_texture, p) * inside.x * inside.y;\n";
    } else if (!clip || !nearest) {
        s += box ? "  pos = fract(pos / u_size) * u_size;\n  res = " + boxRead + ";\n"
                 : "  res = texture2D(u_texture, fract(pos / u_size));\n";
    } else {
        s += "  vec2 p = pos / u_size;\n  vec2 inside = step(u_clamp0, p) * step(-u_clamp1, -p);\n";
        s += box ? "  pos = fract(p) * u_size;\n  res = " + boxRead + " * inside.x * inside.y;\n"
                 : "  res = texture2D(u_texture, fract(p)) * inside.x * inside.y;\n";
    }
    if (!premultiplied) {
        s += "  res.rgb *= res.a;\n";
    }
    return s + "  return res;\n}\n";
}

std::string writeIntCol(int32_t interpolation, int32_t taps, int32_t kernel, bool fadeWindowEdges) {
    std::string s = "vec4 intCol(vec2 pos) {\n";
    if (interpolation == 0) {
        s += "  vec4 c = pickCol(pos);\n";
    } else if (taps == 2) {
        s += "  vec2 r = fract(pos - 0.5);\n  vec2 q = floor(pos - 0.5) + 0.5;\n"
             "  vec4 c = pickCol(q) * (1.0 - r.x) * (1.0 - r.y) + pickCol(q + vec2(1.0, 0.0)) * r.x * (1.0 - r.y)"
             " + pickCol(q + vec2(0.0, 1.0)) * (1.0 - r.x) * r.y + pickCol(q + vec2(1.0, 1.0)) * r.x * r.y;\n";
    } else {
        const std::string o = glslFloatText(taps / 2 - 1);
        s += "  vec2 r = fract(pos - 0.5) + vec2(" + o + ", " + o + ");\n" +
             "  vec2 q = floor(pos - 0.5) + 0.5 - vec2(" + o + ", " + o + ");\n" +
             "  vec4 c = vec4(0.0);\n  float ws = 0.0;\n" + "  for (int i = 0; i < " + glslIntText(taps * taps) +
             "; ++i) {\n    int y = i / " + glslIntText(taps) + ";\n    int x = i - y * " + glslIntText(taps) + ";\n" +
             "    float k = kernel(float(x) - r.x) * kernel(float(y) - r.y);\n" +
             "    c += pickCol(q + vec2(float(x), float(y))) * k;\n    ws += k;\n  }\n";
        if (kernel != ResamplingKernel::kBicubic) {
            s += "  if (ws > 0.0) { c /= ws; }\n";
        }
    }
    if (fadeWindowEdges) {
        s += "  vec2 p0 = clamp(u_clamp1 - pos, 0.0, 1.0);\n  vec2 p1 = clamp(pos - u_clamp0, 0.0, 1.0);\n"
             "  c *= p0.x * p0.y * p1.x * p1.y;\n";
    }
    return s + "  return c;\n}\n";
}

// The loop head over a sx x sy rectangle of texel centres, cut off at limit x limit.
std::string rectangleLoop(int32_t limit) {
    return "  for (int i = 0; i < " + glslIntText(limit * limit) +
           "; ++i) {\n    if (i >= sx * sy) { break; }\n    int y = i / sx;\n    int x = i - y * sx;\n"
           "    vec2 p = vec2(float(x), float(y));\n";
}

// The 5 x 5 or 3 x 3 grid of target offsets, each sample projected itself in the horizon form.
std::string writeGridSampling(int32_t side, bool horizon, const std::string& pullSetUp, bool pull) {
    const std::string n = glslIntText(side);
    std::string s = "vec4 resampCol() {\n" + pullSetUp + "  vec4 sum = vec4(0.0);\n  for (int i = 0; i < " +
                    glslIntText(side * side) + "; ++i) {\n    int y = i / " + n + ";\n    int x = i - y * " + n +
                    ";\n" + "    vec2 off = (vec2(float(x), float(y)) - " + glslFloatText((side - 1) / 2) + ") / " +
                    glslFloatText(side) + ";\n";
    if (horizon) {
        s += "    vec4 h = u_invMat * vec4(v_fragCoord + off, 0.0, 1.0);\n    vec2 pos = h.xy / h.w;\n";
    } else {
        s += "    vec2 pos = toTex(v_fragCoord + off);\n";
    }
    if (pull) {
        s += "    pos = mix(pos, floor(pos) + 0.5, a);\n";
    }
    s += horizon ? "    sum += intCol(pos) * step(0.0, h.w);\n" : "    sum += intCol(pos);\n";
    return s + "  }\n  return sum / " + glslFloatText(side * side) + ";\n}\n";
}

std::string writeResampCol(int32_t kind, int32_t implement, int32_t taps, int32_t resultForm, bool anisotropy,
                           bool perspective, bool horizon) {
    const std::string wid = glslFloatText(taps / 2);
    switch (kind) {
        case kKindAreaAverage:
            return "vec4 resampCol() {\n  vec2 d = u_density;\n  vec2 pos = toTex(v_fragCoord);\n"
                   "  vec2 p0 = pos - d / 2.0;\n  vec2 p1 = pos + d / 2.0;\n  vec2 q0 = floor(p0);\n"
                   "  vec2 q1 = ceil(p1);\n  vec2 range = q1 - q0;\n  int sx = int(range.x);\n  int sy = "
                   "int(range.y);\n"
                   "  vec2 first = 1.0 - (p0 - q0);\n  vec2 last = 1.0 - (q1 - p1);\n"
                   "  vec4 sum = vec4(0.0);\n  float ws = 0.0;\n" +
                   rectangleLoop(kShortAxisLoopLimit + kFootprintOverhang) +
                   "    vec2 f0 = step(0.0, -p);\n    vec2 f1 = step(range - 1.0, p);\n"
                   "    vec2 w = f0 * first + f1 * last + (1.0 - f0) * (1.0 - f1);\n"
                   "    sum += intCol(q0 + 0.5 + p) * w.x * w.y;\n    ws += w.x * w.y;\n  }\n"
                   "  if (ws > 0.0) { sum /= ws; }\n  return sum;\n}\n";
        case kKindRotatedAreaAverage:
            return "vec4 resampCol() {\n  vec2 d = u_density;\n  vec2 pos = toTex(v_fragCoord);\n"
                   "  float c = abs(cos(u_angle));\n  float s = abs(sin(u_angle));\n  float coef = 1.0 / max(c, s);\n"
                   "  vec2 p0 = pos - d * coef / 2.0;\n  vec2 p1 = pos + d * coef / 2.0;\n  vec2 q0 = floor(p0);\n"
                   "  vec2 q1 = ceil(p1);\n  vec2 range = q1 - q0;\n  int sx = int(range.x);\n  int sy = "
                   "int(range.y);\n"
                   "  vec4 sum = vec4(0.0);\n  float ws = 0.0;\n" +
                   rectangleLoop(kShortAxisLoopLimit + kFootprintOverhang) +
                   "    vec2 t = q0 + 0.5 + p;\n    vec2 diff = t - pos;\n"
                   "    diff = vec2(c * diff.x - s * diff.y, s * diff.x + c * diff.y);\n"
                   "    vec2 w = clamp((d + 1.0) / 2.0 - abs(diff), 0.0, 1.0);\n"
                   "    sum += intCol(t) * w.x * w.y;\n    ws += w.x * w.y;\n  }\n"
                   "  if (ws > 0.0) { sum /= ws; }\n  return sum;\n}\n";
        case kKindKernelReduction:
            return "vec4 resampCol() {\n  vec2 d = u_density;\n  vec2 pos = toTex(v_fragCoord);\n"
                   "  vec2 wid = vec2(" +
                   wid + ", " + wid +
                   ");\n  vec2 q0 = floor(pos - wid * d);\n  vec2 q1 = ceil(pos + wid * d);\n"
                   "  vec2 range = q1 - q0;\n  int sx = int(range.x);\n  int sy = int(range.y);\n"
                   "  vec4 sum = vec4(0.0);\n  float ws = 0.0;\n" +
                   rectangleLoop(kLongAxisLoopLimit + kFootprintOverhang) +
                   "    vec2 t = q0 + 0.5 + p;\n    vec2 diff = (t - pos) / d;\n"
                   "    float w = kernel(diff.x) * kernel(diff.y);\n    sum += intCol(t) * w;\n    ws += w;\n  }\n"
                   "  if (ws > 0.0) { sum /= ws; }\n  return sum;\n}\n";
        case kKindSupersampling: {
            const int32_t limit = resultForm == kFormOversampling ? kOversamplingSide : kShortAxisLoopLimit;
            return "vec4 resampCol(vec2 dens) {\n  int sx = int(dens.x);\n  int sy = int(dens.y);\n"
                   "  vec4 sum = vec4(0.0);\n" +
                   rectangleLoop(limit) +
                   "    vec2 off = (p - (vec2(float(sx), float(sy)) - 1.0) / 2.0) / dens;\n" +
                   // Beyond the horizon the division by a negative w would fold the plane
                   // back into the sky; those samples count as transparent.
                   (horizon ? "    vec4 h = u_invMat * vec4(v_fragCoord + off, 0.0, 1.0);\n"
                              "    sum += intCol(h.xy / h.w) * step(0.0, h.w);\n  }\n"
                            : "    sum += intCol(toTex(v_fragCoord + off));\n  }\n") +
                   "  return sum / float(sx * sy);\n}\n";
        }
        case kKindKernelSupersampling:
            return "vec4 resampCol() {\n  vec2 scale = ceil(u_density);\n  int sx = int(scale.x) * " +
                   glslIntText(taps) + ";\n  int sy = int(scale.y) * " + glslIntText(taps) +
                   ";\n  vec4 sum = vec4(0.0);\n" + rectangleLoop(kLongAxisLoopLimit) +
                   "    vec2 off = (p - (vec2(float(sx), float(sy)) - 1.0) / 2.0) / scale;\n"
                   "    sum += intCol(toTex(v_fragCoord + off)) * kernel(off.x) * kernel(off.y) / scale.x / scale.y;\n"
                   "  }\n  return sum;\n}\n";
        case kKindAdaptive: {
            if (anisotropy) {
                return writeGridSampling(
                    5, false,
                    "  vec4 an = abs(v_anisotropy);\n"
                    "  float a = clamp(min(min(an.x, an.y), min(an.z, an.w)) * 2.0 - 1.0, 0.0, 1.0);\n",
                    true);
            }
            if (perspective) {
                return writeGridSampling(
                    5, horizon,
                    "  vec2 v = v_fragCoord;\n"
                    "  vec2 d0 = abs(toTex(v + vec2(0.5, 0.5)) - toTex(v + vec2(-0.5, -0.5)));\n"
                    "  vec2 d1 = abs(toTex(v + vec2(-0.5, 0.5)) - toTex(v + vec2(0.5, -0.5)));\n"
                    "  float a = clamp(min(min(d0.x, d0.y), min(d1.x, d1.y)) * 2.0 - 1.0, 0.0, 1.0);\n",
                    true);
            }
            return writeGridSampling(5, false, "", false);
        }
        case kKindSupersampling3x3:
            return writeGridSampling(3, horizon, "", false);
        case kKindFixedKernelSupersampling: {
            const int32_t r = implement == kTwoSamplesPerPixelImplement ? 2 : 3;
            const int32_t side = taps * r;
            return "vec4 resampCol() {\n  vec4 sum = vec4(0.0);\n  for (int i = 0; i < " + glslIntText(side * side) +
                   "; ++i) {\n    int y = i / " + glslIntText(side) + ";\n    int x = i - y * " + glslIntText(side) +
                   ";\n" + "    vec2 off = (vec2(float(x), float(y)) - " + glslFloatText(side - 1) + " / 2.0) / " +
                   glslFloatText(r) +
                   ";\n    sum += intCol(toTex(v_fragCoord + off)) * kernel(off.x) * kernel(off.y);\n  }\n" +
                   "  return sum / " + glslFloatText(r * r) + ";\n}\n";
        }
        case kKindInnerAverage:
        case kKindInnerAverageMarked: {
            const std::string limit = glslIntText(kLongAxisLoopLimit);
            return std::string("float crossOf(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }\n"
                   "bool isInner(vec2 p, vec2 a, vec2 b, vec2 c, vec2 d) {\n"
                   "  bool pred0 = crossOf(p - b, a - b) < 0.0;\n  bool pred1 = crossOf(p - d, b - d) < 0.0;\n"
                   "  bool pred2 = crossOf(p - c, d - c) < 0.0;\n  bool pred3 = crossOf(p - a, c - a) < 0.0;\n"
                   "  return pred0 == pred1 && pred1 == pred2 && pred2 == pred3;\n}\n"
                   "vec4 resampCol() {\n") +
                   // A pixel beyond the horizon would gather the plane folded back into the sky.
                   (horizon ? "  if ((u_invMat * vec4(v_fragCoord, 0.0, 1.0)).w < 0.0) { return vec4(0.0); }\n" : "") +
                   "  vec2 v = v_fragCoord;\n  vec2 q0 = toTex(floor(v));\n"
                   "  vec2 q1 = toTex(vec2(ceil(v.x), floor(v.y)));\n  vec2 q2 = toTex(vec2(floor(v.x), ceil(v.y)));\n"
                   "  vec2 q3 = toTex(ceil(v));\n  vec2 lo = floor(min(min(q0, q1), min(q2, q3)) - 0.5) + 0.5;\n"
                   "  vec2 hi = ceil(max(max(q0, q1), max(q2, q3)) - 0.5) + 0.5;\n"
                   "  vec4 sum = vec4(0.0);\n  float n = 0.0;\n"
                   "  for (int j = 0; j < " +
                   limit + "; ++j) {\n    float y = lo.y + float(j);\n    if (y >= hi.y + 0.5) { break; }\n" +
                   "    for (int i = 0; i < " + limit + "; ++i) {\n      float x = lo.x + float(i);\n" +
                   "      if (x >= hi.x + 0.5) { break; }\n      vec2 s = vec2(x, y);\n" +
                   "      if (isInner(s, q0, q1, q2, q3)) {\n        sum += intCol(s);\n        n += 1.0;\n      }\n" +
                   "    }\n  }\n  if (n > 0.0) { return sum / n; }\n  vec4 r = intCol(toTex(v_fragCoord));\n" +
                   (kind == kKindInnerAverageMarked ? "  r.r = 1.0;\n" : "") + "  return r;\n}\n";
        }
        default:
            return "";
    }
}

}  // namespace

std::string ResamplingShader::writeFragmentSource() const {
    const Traits t = readTraits();
    GlState* state = GlState::getInstance();
    std::string s;
    if (t.framebufferFetch) {
        s += "#extension " + state->getFramebufferFetchExtension().toUtf8() + " : require\n";
    }
    s += "precision highp float;\nvarying vec2 v_fragCoord;\nuniform sampler2D u_texture;\nuniform mat4 u_invMat;\n";
    if (t.declaresSize) {
        s += "uniform vec2 u_size;\n";
    }
    if (t.boxTexture) {
        s += "uniform vec2 u_boxPos;\nuniform vec2 u_boxSize;\n";
    }
    if (t.anisotropy) {
        s += "varying vec4 v_anisotropy;\n";
    }
    if (usesDensity()) {
        s += "uniform vec2 u_density;\n";
    }
    if (usesAngle()) {
        s += "uniform float u_angle;\n";
    }
    if (t.tintColor) {
        s += "uniform vec4 u_color;\n";
    }
    if (t.declaresWindow) {
        s += "uniform vec2 u_clamp0;\nuniform vec2 u_clamp1;\n";
    }
    s += writeToTex(t.anisotropy, t.perspective);
    s += writePickCol(t.clipOutside, t.repeat, t.boxTexture, t.implement == kNearestImplement, t.premultiplied);
    const bool fixedBilinear = t.kernel == ResamplingKernel::kBilinear && t.interpolation == 1;
    const bool kindCallsKernel = t.samplingKind == kKindKernelReduction || t.samplingKind == kKindKernelSupersampling ||
                                 t.samplingKind == kKindFixedKernelSupersampling;
    if (!fixedBilinear || kindCallsKernel) {
        s += ResamplingKernel::getSource(t.kernel);
    }
    const bool fade = t.implement != kNearestImplement && t.declaresWindow && !t.repeatToHorizon;
    s += writeIntCol(t.interpolation, t.taps, t.kernel, fade);
    s += writeResampCol(t.samplingKind, t.implement, t.taps, t.resultForm, t.anisotropy, t.perspective, t.horizon);
    s += "void main() {\n";
    switch (t.resultForm) {
        case kFormSupersamplingByDensity:
            s += "  vec4 result = resampCol(max(vec2(3.0, 3.0), floor(u_density)));\n";
            break;
        case kFormSampling:
            s += "  vec4 result = resampCol();\n";
            break;
        case kFormDirect:
            s += t.horizon ? "  vec4 p = u_invMat * vec4(v_fragCoord, 0.0, 1.0);\n"
                             "  vec4 result = intCol(p.xy / p.w) * step(0.0, p.w);\n"
                           : "  vec4 result = intCol(toTex(v_fragCoord));\n";
            break;
        case kFormOversampling:
            s += "  vec4 result = resampCol(vec2(30.0, 30.0));\n";
            break;
        default:
            break;
    }
    if (t.tintColor) {
        s += "  result *= u_color;\n";
    }
    if (t.alphaOnly) {
        return s + "  gl_FragColor = vec4(1.0, 1.0, 1.0, result.a);\n}\n";
    }
    if (!t.premultiplied) {
        s += std::string("  if (result.a == 0.0) {\n    result = ") +
             (t.debugMarkEmpty ? "vec4(0.0, 1.0, 0.0, 0.5)" : "vec4(0.0, 0.0, 0.0, 0.0)") +
             ";\n  } else {\n    result.rgb /= result.a;\n" +
             (t.debugHalfAlpha ? "    result.a = result.a / 2.0 + 0.5;\n" : "") + "  }\n";
    }
    if (t.framebufferFetch) {
        // Both alphas zero would divide zero by zero: the destination then stays.
        s += "  vec4 dst = " + state->getFramebufferFetchVariableName().toUtf8() +
             ";\n  float sat = result.a + (1.0 - result.a) * dst.a;\n"
             "  gl_FragColor = vec4(mix(dst.rgb, result.rgb, sat > 0.0 ? result.a / sat : 0.0), sat);\n";
    } else {
        s += "  gl_FragColor = result;\n";
    }
    return s + "}\n";
}

bool ResamplingShader::loadShader() {
    const Traits t = readTraits();
    if (t.interpolation == 2) {
        // The plain textured draw serves these; no sampling program exists for them.
        return false;
    }
    std::vector<const char*> attributes = {"a_position", "a_fragCoord"};
    if (t.anisotropy) {
        attributes.push_back("a_anisotropy");
    }
    std::vector<const char*> uniforms;
    if (t.declaresSize) {
        uniforms.push_back("u_size");
    }
    if (t.boxTexture) {
        uniforms.push_back("u_boxPos");
        uniforms.push_back("u_boxSize");
    }
    uniforms.push_back("u_texture");
    uniforms.push_back("u_invMat");
    if (usesDensity()) {
        uniforms.push_back("u_density");
    }
    if (usesAngle()) {
        uniforms.push_back("u_angle");
    }
    if (t.declaresWindow) {
        uniforms.push_back("u_clamp0");
        uniforms.push_back("u_clamp1");
    }
    if (t.tintColor) {
        uniforms.push_back("u_color");
    }
    return buildProgram(writeVertexSource(), writeFragmentSource(), attributes, uniforms);
}

int32_t ResamplingShader::setSourceTextureUniforms(Texture* source, std::unique_ptr<BoxTextureScope>& boxScope,
                                                   UniformVariableMap& uniforms) {
    const Traits t = readTraits();
    int32_t n = 0;
    if (t.declaresSize) {
        setUniformVector(n, source->getTextureSize(), uniforms);
        ++n;
    }
    if (t.boxTexture) {
        std::vector<BoxTextureInfo> infos;
        infos.push_back(BoxTextureInfoUniformNoCoord(source, n));
        boxScope = std::make_unique<BoxTextureScope>(std::move(infos), this, &uniforms);
        n += 2;
    }
    return n;
}

int32_t ResamplingShader::getWindowUniformIndex(int32_t textureIndex) const {
    int32_t n = textureIndex + 2;
    if (usesDensity()) {
        ++n;
    }
    if (usesAngle()) {
        ++n;
    }
    return n;
}

void ResamplingShader::setWindowUniforms(int32_t index, Texture* source, const Vector& windowMinimum,
                                         const Vector& windowMaximum, UniformVariableMap& uniforms) const {
    if (ResamplingKey::getImplement(getShaderId().getValue()) == kNearestImplement) {
        setUniformVector(index, windowMinimum, uniforms);
        setUniformVector(index + 1, windowMaximum, uniforms);
        return;
    }
    const Vector size = source->getTextureSize();
    setUniformVector(index, Vector(size.x * windowMinimum.x - 0.5f, size.y * windowMinimum.y - 0.5f), uniforms);
    setUniformVector(index + 1, Vector(size.x * windowMaximum.x + 0.5f, size.y * windowMaximum.y + 0.5f), uniforms);
}

void ResamplingShader::drawArrays(const BlendConfiguration& blend, int32_t mode, const Vector* positions,
                                  const Vector* fragCoords, const Matrix& inverse, Texture* source,
                                  const Vector& density, float angle, int32_t count, const Color& color) {
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::unique_ptr<BoxTextureScope> boxScope;
    const int32_t n = setSourceTextureUniforms(source, boxScope, uniforms);
    BlendScope blendScope(blend);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {fragCoords}));
    TextureScope textureScope(source, 0, Texture::Sample);
    TextureParameterScope parameterScope(source, TextureParameterMap::createNearestClamp());
    setUniformTexture(n, 0, uniforms);
    setUniformMatrixAtLocation(getUniformLocation(n + 1), inverse, uniforms);
    int32_t next = n + 2;
    if (usesDensity()) {
        setUniformVector(next++, density, uniforms);
    }
    if (usesAngle()) {
        setUniformFloat(next++, degreesToRadians(angle), uniforms);
    }
    const Traits t = readTraits();
    if (t.declaresWindow) {
        next += 2;
    }
    if (t.tintColor) {
        setUniformColor(next, color, uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void ResamplingShader::drawPerspectiveArrays(const BlendConfiguration& blend, int32_t mode, const Vector3* positions,
                                             const Vector* fragCoords, const Matrix4& inverse, Texture* source,
                                             const Vector& windowMinimum, const Vector& windowMaximum, int32_t count,
                                             const Color& color) {
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms;
    setPerspectiveUniform(uniforms);
    std::unique_ptr<BoxTextureScope> boxScope;
    const int32_t n = setSourceTextureUniforms(source, boxScope, uniforms);
    BlendScope blendScope(blend);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positions, attributes);
    addVertexAttribute(1, fragCoords, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    TextureScope textureScope(source, 0, Texture::Sample);
    TextureParameterScope parameterScope(source, TextureParameterMap::createNearestClamp());
    setUniformTexture(n, 0, uniforms);
    setUniformMatrix4AtLocation(getUniformLocation(n + 1), inverse, uniforms);
    int32_t next = getWindowUniformIndex(n);
    const Traits t = readTraits();
    if (t.declaresWindow) {
        setWindowUniforms(next, source, windowMinimum, windowMaximum, uniforms);
        next += 2;
    }
    if (t.tintColor) {
        setUniformColor(next, color, uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void ResamplingShader::drawMeshArrays(const BlendConfiguration& blend, int32_t mode, const Vector* positions,
                                      const Vector* texCoords, const Vector4* anisotropy, Texture* source,
                                      const Vector& windowMinimum, const Vector& windowMaximum, int32_t count,
                                      const Color& color) {
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::unique_ptr<BoxTextureScope> boxScope;
    const int32_t n = setSourceTextureUniforms(source, boxScope, uniforms);
    BlendScope blendScope(blend);
    std::vector<VertexAttribute> attributes = DrawSetup::texturedAttributes(positions, {texCoords});
    if (ResamplingKey::getImplement(getShaderId().getValue()) != kNearestImplement) {
        addVertexAttribute(2, anisotropy, attributes);
    }
    VertexAttributeScope attributeScope(std::move(attributes));
    TextureScope textureScope(source, 0, Texture::Sample);
    TextureParameterScope parameterScope(source, TextureParameterMap::createNearestClamp());
    setUniformTexture(n, 0, uniforms);
    Matrix toTexels;
    const Vector size = source->getTextureSize();
    toTexels.scale(size.x, size.y);
    setUniformMatrixAtLocation(getUniformLocation(n + 1), toTexels, uniforms);
    int32_t next = getWindowUniformIndex(n);
    const Traits t = readTraits();
    if (t.declaresWindow) {
        setWindowUniforms(next, source, windowMinimum, windowMaximum, uniforms);
        next += 2;
    }
    if (t.tintColor) {
        setUniformColor(next, color, uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void ResamplingShader::calculateResamplingCoordinates(const Vector& viewportSize, Texture* source, const Matrix& model,
                                                      const Matrix& inverseModel, const Vector unit[4],
                                                      Vector fragCoords[4], Matrix* inverse) {
    const Vector size = source->getTextureSize();
    Matrix s;
    s.scale(1.0f, -1.0f);
    s.translate(0.0f, 1.0f);
    s.scale(size.x, size.y);
    s = model.multiply(s);
    s.scale(2.0f / viewportSize.x, -2.0f / viewportSize.y);
    s.translate(-1.0f, 1.0f);
    s.translate(1.0f, 1.0f);
    s.scale(viewportSize.x, viewportSize.y);
    s.scale(0.5f, 0.5f);
    for (int i = 0; i < 4; ++i) {
        fragCoords[i] = s.transformPoint(unit[i]);
    }
    Matrix windowToDrawing;
    windowToDrawing.scale(1.0f, -1.0f);
    windowToDrawing.translate(0.0f, viewportSize.y);
    Matrix result = inverseModel.multiply(windowToDrawing);
    result.scale(1.0f, -1.0f);
    result.translate(0.0f, size.y);
    *inverse = result;
}

void ResamplingShader::drawTextureRectangle(const BlendConfiguration& blend, const Rectangle& rect, float angle,
                                            Texture* source, const Color& color) {
    const Vector positions[4] = {Vector(0.0f, 0.0f), Vector(rect.width, 0.0f), Vector(0.0f, rect.height),
                                 Vector(rect.width, rect.height)};
    const Vector unit[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};
    GlState* state = GlState::getInstance();
    const Rectangle viewport = state->getViewport();
    Vector fragCoords[4];
    Matrix inverse;
    calculateResamplingCoordinates(Vector(viewport.width, viewport.height), source, Matrix(), Matrix(), unit,
                                   fragCoords, &inverse);
    MatrixStackScope matrixScope;
    state->getMatrixStack()->translate(rect.x, rect.y);
    state->getMatrixStack()->rotate(angle);
    drawArrays(blend, GlState::kModeTriangleStrip, positions, fragCoords, inverse, source, Vector(1.0f, 1.0f), 0.0f, 4,
               color);
}

}  // namespace brelo
