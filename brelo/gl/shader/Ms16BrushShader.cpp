#include "brelo/gl/shader/Ms16BrushShader.h"

namespace brelo {

namespace {

constexpr int32_t kMs16GridSide = 4;
const char* const kMs16Offsets[kMs16GridSide] = {"-0.375", "-0.125", "0.125", "0.375"};

// The sum of the 16 grid samples; samples outside the tip weigh 0 and the divisor stays 16.
std::string ms16SampleSum(const char* component) {
    std::string sum = "(";
    for (int32_t i = 0; i < kMs16GridSide; ++i) {
        for (int32_t j = 0; j < kMs16GridSide; ++j) {
            const std::string x = std::to_string(i);
            const std::string y = std::to_string(j);
            if (i != 0 || j != 0) {
                sum += " + ";
            }
            sum += "texture2D(u_texture, vec2(v_texCoord[" + x + "].x, v_texCoord[" + y + "].y))" + component +
                   " * (msFilters[" + x + "].x * msFilters[" + y + "].y)";
        }
    }
    return sum + ") / 16.0";
}

}  // namespace

Ms16BrushShader::Ms16BrushShader(const ShaderId& id) : BrushBaseShader(id) {}

void Ms16BrushShader::writeVertexSampleCoords(std::string& out) const {
    for (int32_t k = 0; k < kMs16GridSide; ++k) {
        out += "v_texCoord[" + std::to_string(k) + "] = a_texCoord + a_unit.xy * vec2(" + kMs16Offsets[k] + ", " +
               kMs16Offsets[k] + ");";
    }
}

void Ms16BrushShader::writeSampleFilters(std::string& out) const {
    out += "lowp vec2 msFilters[4];\n";
    for (int32_t k = 0; k < kMs16GridSide; ++k) {
        const std::string index = std::to_string(k);
        out += "msFilters[" + index + "] = step(0.0, v_texCoord[" + index + "]) * step(-1.0, -v_texCoord[" + index +
               "]);\n";
    }
}

void Ms16BrushShader::writeColorSamples(std::string& out) const {
    out += "vec4 a = " + ms16SampleSum("") + ";\n";
}

void Ms16BrushShader::writeAlphaSamples(std::string& out) const {
    out += "float a = " + ms16SampleSum(".a") + ";\n";
}

}  // namespace brelo
