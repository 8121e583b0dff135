#include "brelo/gl/shader/ExtendedAlphaShader.h"

#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

namespace {

std::string decimal(int32_t value) { return std::to_string(value) + ".0"; }

}  // namespace

ExtendedAlphaShader::ExtendedAlphaShader(const ShaderId& id) : Shader(id) {}

const std::vector<int32_t>& ExtendedAlphaShader::getExtendedAlphaLevels() {
    static const std::vector<int32_t> levels = {1, 129};
    return levels;
}

std::string ExtendedAlphaShader::getExtendedAlphaFunctionsSource() {
    std::vector<int32_t> levels = getExtendedAlphaLevels();
    if (levels.empty()) {
        levels = {1};
    }
    const auto c = static_cast<int32_t>(levels.size());
    std::vector<int32_t> steps;
    for (int32_t i = 0; i < c; ++i) {
        steps.push_back(i == 0 ? levels[0] : levels[i] - levels[i - 1]);
    }
    std::string s = "vec4 convertExtendedAlpha(float a) {\n  float q = floor(a * " + decimal(4 * c) +
                    " + 0.5) + 0.5;\n  vec4 m = vec4(q - " + decimal(3 * c) + ", q - " + decimal(2 * c) + ", q - " +
                    decimal(c) + ", q);\n  vec4 r = vec4(0.0);\n";
    for (int32_t j = c - 1; j >= 0; --j) {
        s += "  r += step(" + decimal(j + 1) + ", m) * " + decimal(steps[j]) + ";\n";
    }
    s += "  return r / 255.0;\n}\nfloat convertToAlpha(vec4 s) {\n  vec4 m = vec4(0.0);\n";
    for (int32_t i = c - 1; i >= 0; --i) {
        s += "  m += step(" + decimal(levels[i]) + ", s);\n";
    }
    s += "  m += vec4(" + decimal(3 * c) + ", " + decimal(2 * c) + ", " + decimal(c) +
         ", 0.0) * step(1.0, m);\n  return max(max(m.r, m.g), max(m.b, m.a)) / " + decimal(4 * c) + ";\n}\n";
    return s;
}

bool ExtendedAlphaShader::loadShader() {
    const std::string body = (getShaderId().getValue() & kDecodeExtendedAlpha) != 0
                                 ? "  gl_FragColor = vec4(1.0, 1.0, 1.0, convertToAlpha(s * 255.0 + 0.5));\n"
                                 : "  gl_FragColor = convertExtendedAlpha(s.a);\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment(getExtendedAlphaFunctionsSource(), body),
                        {"a_position", "a_texCoord"}, {"u_texture"});
}

}  // namespace brelo
