#include "brelo/gl/shader/Ms4BrushShader.h"

namespace brelo {

namespace {

const char* const kMs4Offsets[] = {"vec2(-0.25, -0.25)", "vec2(0.25, -0.25)", "vec2(-0.25, 0.25)",
                                   "vec2(0.25, 0.25)"};
// Sample k lies left or right by its first filter, above or below by its second.
const char* const kMs4Weights[] = {"msFilter1.x * msFilter1.y", "msFilter2.x * msFilter1.y",
                                   "msFilter1.x * msFilter2.y", "msFilter2.x * msFilter2.y"};

std::string ms4SampleSum(const char* component) {
    std::string sum = "(";
    for (int32_t k = 0; k < 4; ++k) {
        if (k != 0) {
            sum += " + ";
        }
        sum += "texture2D(u_texture, v_texCoord[" + std::to_string(k) + "])" + component + " * (" + kMs4Weights[k] +
               ")";
    }
    return sum + ") / 4.0";
}

}  // namespace

Ms4BrushShader::Ms4BrushShader(const ShaderId& id) : BrushBaseShader(id) {}

void Ms4BrushShader::writeVertexSampleCoords(std::string& out) const {
    for (int32_t k = 0; k < 4; ++k) {
        out += "v_texCoord[" + std::to_string(k) + "] = a_texCoord + a_unit.xy * " + kMs4Offsets[k] + ";";
    }
}

void Ms4BrushShader::writeSampleFilters(std::string& out) const {
    out += "vec2 msFilter1 = step(0.0, v_texCoord[0]) * step(-1.0, -v_texCoord[0]);\n"
           "vec2 msFilter2 = step(0.0, v_texCoord[3]) * step(-1.0, -v_texCoord[3]);\n";
}

void Ms4BrushShader::writeColorSamples(std::string& out) const { out += "vec4 a = " + ms4SampleSum("") + ";\n"; }

void Ms4BrushShader::writeAlphaSamples(std::string& out) const {
    out += "float a = " + ms4SampleSum(".a") + ";\n";
}

}  // namespace brelo
