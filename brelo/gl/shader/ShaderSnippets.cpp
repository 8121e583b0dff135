#include "brelo/gl/shader/ShaderSnippets.h"

namespace brelo {

const char* ShaderSnippets::getAtanLikeCSource() {
    return "float atanLikeC(float y, float x) {\n"
           "  return mix(1.570796326794896557999 * sign(y), atan(y, x), abs(sign(x)));\n"
           "}\n";
}

}  // namespace brelo
