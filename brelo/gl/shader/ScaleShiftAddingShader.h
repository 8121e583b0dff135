#pragma once

#include <string>

#include "brelo/geometry/Vector4.h"
#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// The clamped sum of two textures, each scaled and shifted (in the order its switch says,
// fixed when the program is built).
class ScaleShiftAddingShader : public Shader {
public:
    static constexpr int32_t kKind = 209;

    ScaleShiftAddingShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "ScaleShiftAddingShader"; }
    void setScale1(float r, float g, float b, float a) { scale1 = Vector4(r, g, b, a); }
    void setShift1(float r, float g, float b, float a) { shift1 = Vector4(r, g, b, a); }
    void setScale2(float r, float g, float b, float a) { scale2 = Vector4(r, g, b, a); }
    void setShift2(float r, float g, float b, float a) { shift2 = Vector4(r, g, b, a); }
    void setScaleFirst1(bool value) { scaleFirst1 = value; }
    void setScaleFirst2(bool value) { scaleFirst2 = value; }
    // Under the caller's blend.
    void drawArrays(int32_t mode, int32_t count, const Vector* positions, Texture* texture1,
                    const Vector* texCoords1, Texture* texture2, const Vector* texCoords2);

private:
    Vector4 scale1 = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Vector4 shift1 = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    bool scaleFirst1 = true;
    Vector4 scale2 = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Vector4 shift2 = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    bool scaleFirst2 = true;
};

}  // namespace brelo
