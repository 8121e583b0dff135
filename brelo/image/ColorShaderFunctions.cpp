#include "brelo/image/ColorShaderFunctions.h"

#include <ostream>

namespace brelo {

void writeSrgbShaderFunctions(std::ostream& out) {
    out << std::dec;
    out << "float rgbToSrgbSub(float x) {\n"
           "  const float blackOffsetThreshold = 0.04045;\n"
           "  float y = x >= blackOffsetThreshold ? pow((x + 0.055) / 1.055, 2.4) : x / 12.92;\n"
           "  return clamp(y, 0.0, 1.0);\n"
           "}\n"
           "float srgbToRgbSub(float x) {\n"
           "  const float blackOffsetInverseThreshold = 0.0031308;\n"
           "  float y = x > blackOffsetInverseThreshold ? 1.055 * pow(x, 1.0 / 2.4) - 0.055 : 12.92 * x;\n"
           "  return clamp(y, 0.0, 1.0);\n"
           "}\n"
           "vec4 rgbToSrgb(vec4 c) {\n"
           "  return vec4(rgbToSrgbSub(c.r), rgbToSrgbSub(c.g), rgbToSrgbSub(c.b), c.a);\n"
           "}\n"
           "vec4 srgbToRgb(vec4 c) {\n"
           "  return vec4(srgbToRgbSub(c.r), srgbToRgbSub(c.g), srgbToRgbSub(c.b), c.a);\n"
           "}\n";
}

void writeCieLabShaderFunctions(std::ostream& out) {
    out << std::dec;
    // The matrices are given by rows; each product loops so that every output component is
    // one row times the input, whatever the driver does with matrix-vector products.
    out << "const float cieDelta = 6.0 / 29.0;\n"
           "float transformXyzToLab(float x) {\n"
           "  return x > cieDelta * cieDelta * cieDelta ? pow(x, 1.0 / 3.0)\n"
           "      : x / (3.0 * cieDelta * cieDelta) + 2.0 * cieDelta / 3.0;\n"
           "}\n"
           "float transformLabToXyz(float x) {\n"
           "  return x > cieDelta ? x * x * x : 3.0 * cieDelta * cieDelta * (x - 2.0 * cieDelta / 3.0);\n"
           "}\n"
           "vec4 multiplyRows(mat4 rows, vec4 v) {\n"
           "  vec4 result = vec4(0.0);\n"
           "  for (int i = 0; i < 4; i++) {\n"
           "    float sum = 0.0;\n"
           "    for (int j = 0; j < 4; j++) {\n"
           "      sum += rows[j][i] * v[j];\n"
           "    }\n"
           "    result[i] = sum;\n"
           "  }\n"
           "  return result;\n"
           "}\n"
           "vec4 srgbToCieLab(vec4 srgbCol) {\n"
           "  mat4 m = mat4(0.4124, 0.2126, 0.0193, 0.0,\n"
           "                0.3576, 0.7152, 0.1192, 0.0,\n"
           "                0.1805, 0.0722, 0.9505, 0.0,\n"
           "                0.0, 0.0, 0.0, 1.0);\n"
           "  vec4 xyz = multiplyRows(m, vec4(srgbCol.rgb, 1.0));\n"
           "  float fx = transformXyzToLab(xyz.x / 0.9505);\n"
           "  float fy = transformXyzToLab(xyz.y / 1.0000);\n"
           "  float fz = transformXyzToLab(xyz.z / 1.0890);\n"
           "  return vec4(116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz), srgbCol.a);\n"
           "}\n"
           "vec4 rgbToCieLab(vec4 Col) {\n"
           "  return srgbToCieLab(rgbToSrgb(Col));\n"
           "}\n"
           "vec4 cieLabToSrgb(vec4 Col) {\n"
           "  float fy = (Col.x + 16.0) / 116.0;\n"
           "  float fx = fy + Col.y / 500.0;\n"
           "  float fz = fy - Col.z / 200.0;\n"
           "  vec4 xyz = vec4(0.9505 * transformLabToXyz(fx), 1.0000 * transformLabToXyz(fy),\n"
           "                  1.0890 * transformLabToXyz(fz), 1.0);\n"
           "  mat4 n = mat4(3.2406, -0.9689, 0.0557, 0.0,\n"
           "                -1.5372, 1.8758, -0.2040, 0.0,\n"
           "                -0.4986, 0.0415, 1.0570, 0.0,\n"
           "                0.0, 0.0, 0.0, 1.0);\n"
           "  vec4 srgb = multiplyRows(n, xyz);\n"
           "  return vec4(srgb.rgb, Col.a);\n"
           "}\n"
           "vec4 cieLabToRgb(vec4 Col) {\n"
           "  return srgbToRgb(cieLabToSrgb(Col));\n"
           "}\n"
           "float calculateSquaredCie76ColorDistance(vec4 col1, vec4 col2) {\n"
           "  vec3 d = col1.xyz - col2.xyz;\n"
           "  return d.x * d.x + d.y * d.y + d.z * d.z;\n"
           "}\n"
           "float calculateCie76ColorDistance(vec4 col1, vec4 col2) {\n"
           "  return sqrt(calculateSquaredCie76ColorDistance(col1, col2));\n"
           "}\n";
}

}  // namespace brelo
