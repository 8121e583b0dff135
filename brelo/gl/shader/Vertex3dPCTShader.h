#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

// Textured, coloured vertices with 3-D positions under the perspective matrix. Kind 9
// composes over the destination read by framebuffer fetch.
class Vertex3dPCTShader : public Shader {
public:
    static constexpr int32_t kPlainKind = 8;
    static constexpr int32_t kFramebufferFetchKind = 9;

    explicit Vertex3dPCTShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "Vertex3dPCTShader"; }
    virtual void writeVertexSource(std::ostringstream& out);
    virtual void writeFragmentSource(std::ostringstream& out);

    static void setVertexAttributes(const Vector3* positions, const Vector* texCoords, const Color* colors,
                                    std::vector<VertexAttribute>& list);
    // With blending off; the texture to sample is bound to unit 0 by the caller.
    void drawArrays(int32_t mode, const Vector3* positions, const Color* colors, const Vector* texCoords,
                    int32_t count);
};

}  // namespace brelo
