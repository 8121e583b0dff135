#pragma once

#include <string>
#include <vector>

#include "brelo/gl/Shader.h"

namespace brelo {

struct Color;
class Texture;
class Vector;

// Coloured, textured geometry mixed over a source image inside a selection: the selection
// mixes softly into the colour and cuts the alpha hard.
class VertexPCTSelectionShader : public Shader {
public:
    static constexpr int32_t kKind = 146;
    static constexpr uint64_t kKeepSourceAlpha = 1ULL << 35;

    explicit VertexPCTSelectionShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPCTSelectionShader"; }
    virtual void setVertexAttributes(const Vector* positions, const Vector* texCoords, const Color* colors,
                                     std::vector<VertexAttribute>& list);
    void drawArrays(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords,
                    Texture* texture, Texture* selection, Texture* source, int32_t count);

    bool getKeepSourceAlpha() const { return keepSourceAlpha; }

private:
    bool keepSourceAlpha = false;
};

}  // namespace brelo
