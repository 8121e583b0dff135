#pragma once

#include <iosfwd>

namespace brelo {

// GLSL source of the colour-space functions effect shaders append: the sRGB transfer
// curves (rgbToSrgb, srgbToRgb), then CIE L*a*b* and the CIE76 distance, which call them.
void writeSrgbShaderFunctions(std::ostream& out);
void writeCieLabShaderFunctions(std::ostream& out);

}  // namespace brelo
