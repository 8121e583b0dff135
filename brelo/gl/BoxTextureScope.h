#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/UniformValue.h"

namespace brelo {

class Framebuffer;
class Shader;

// Adjusts one draw for textures whose GL storage holds only part of their full area:
// coordinate arrays are mapped into the stored box, the positions of an axis-aligned quad
// shrink to the part that has content, and box uniforms tell shaders where the box is.
// Everything it changes in the caller's arrays and the textures' remap flags comes back
// when it ends.
class BoxTextureScope {
public:
    BoxTextureScope(const Vector** positionsPlace, int32_t vertexCount, std::vector<BoxTextureInfo> infos,
                    Shader* shader, bool addTargetCoordinates, UniformVariableMap* uniforms);
    // Positions read but never replaced; box mode stays off.
    BoxTextureScope(const Vector* positions, int32_t vertexCount, std::vector<BoxTextureInfo> infos, Shader* shader,
                    UniformVariableMap* uniforms);
    // Uniforms and remap flags only.
    BoxTextureScope(std::vector<BoxTextureInfo> infos, Shader* shader, UniformVariableMap* uniforms);
    BoxTextureScope(const BoxTextureScope&) = delete;
    BoxTextureScope& operator=(const BoxTextureScope&) = delete;
    virtual ~BoxTextureScope();

    // The quad covers no stored content: callers skip the draw.
    bool isNothingToDraw() const;
    bool getIsBoxMode() const { return isBoxMode; }

    // m = to-stored map of the image rectangle within the full size, applied after m.
    static void applyStoredAreaTransform(const Vector& fullSize, Rectangle imageRectangle, Matrix& m);
    // m = map from top-left pixels to coordinates with v upwards, applied after m.
    static void applyPixelToCoordinateTransform(const Vector& size, Matrix& m);

private:
    struct PositionFrame {
        Vector origin;
        Vector extent;
    };

    void initialize(bool addTargetCoordinates, UniformVariableMap* uniforms);
    bool computeBoxMode();
    void prepare(UniformVariableMap* uniforms);
    void applyBoxMode(UniformVariableMap* uniforms);
    void remapCoordinates(BoxTextureInfo& info);
    void setBoxUniforms(BoxTextureInfo& info, UniformVariableMap* uniforms);
    PositionFrame getPositionFrame() const;
    Vector mapPositionToCoordinate(const BoxTextureInfo& info, const Vector& position,
                                   const PositionFrame& frame) const;
    const Vector* storeCoordinates(std::vector<Vector> coordinates);

    const Vector** positionsPlace = nullptr;
    const Vector* savedPositions = nullptr;
    const Vector* positions = nullptr;
    int32_t vertexCount = 0;
    std::vector<BoxTextureInfo> infos;
    std::vector<std::unique_ptr<std::vector<Vector>>> generatedCoordinates;
    Shader* shader = nullptr;
    Vector targetCoordinates[4];
    const Vector* targetCoordinatesPointer = nullptr;
    bool isBoxMode = false;
    Rectangle box;
    Vector boxPositions[4];
    Framebuffer* target = nullptr;
    bool targetBoxed = false;
};

}  // namespace brelo
