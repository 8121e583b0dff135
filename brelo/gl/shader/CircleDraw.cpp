#include "brelo/gl/shader/CircleDraw.h"

namespace brelo {

const char* CircleDraw::getVertexSource() {
    return "attribute vec2 a_position;uniform mat4 u_projection;uniform mat4 u_matrix;void main(void){\tgl_Position = "
           "u_projection * u_matrix * vec4(a_position, 0.0, 1.0);}";
}

}  // namespace brelo
