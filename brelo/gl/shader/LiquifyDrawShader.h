#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Framebuffer;
class PlainImageInnerBase;
class Texture;

// How a displacement map packs one 2-D vector into a pixel's four bytes.
enum LiquifyEncoding : int32_t {
    FixedPointOffset = 0,
    FloatOffset = 1,
    LogOffset = 2,
    AbsolutePosition = 3,
    ShiftedPosition = 4,
};

// Renders a new displacement map from the current one under a liquify stroke: drag,
// shrink, expand, smoothen or revert (kinds 37 to 41). The map read and the target are
// different framebuffers.
class LiquifyDrawShader : public Shader {
public:
    static constexpr int32_t kDragKind = 37;
    static constexpr int32_t kShrinkKind = 38;
    static constexpr int32_t kExpandKind = 39;
    static constexpr int32_t kSmoothenKind = 40;
    static constexpr int32_t kRevertKind = 41;
    static constexpr int32_t kEncodingShift = 28;
    static constexpr uint64_t kEncodingMask = 0x1FULL << kEncodingShift;
    static constexpr uint64_t kFormatErrorCode = 0x0001000100000000ULL;
    static constexpr int32_t kMaxPointCount = 57;
    // The uniform vectors the program needs besides the stroke points.
    static constexpr int32_t kReservedUniformVectors = 7;
    static constexpr float kSmoothingReach = 4.0f;
    // The zero offset of the offset encodings, byte by byte.
    static constexpr uint8_t kZeroOffsetBytes[4] = {128, 0, 128, 0};

    explicit LiquifyDrawShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "LiquifyDrawShader"; }
    int32_t getMapEncoding() const { return mapEncoding; }

    // points: the stroke in map pixels; at most getMaxPointCount of them are used.
    void drawArrays(int32_t mode, const Vector* positions, Texture* map, const Vector* texCoords, int32_t count,
                    const Vector* mapSize, float radius, const Vector* points, int32_t pointCount);
    int32_t getMaxPointCount() const;

    static float getSmoothingReach() { return kSmoothingReach; }
    static Vector calculateResolution(int32_t encoding, const Vector& size);
    static void clearMap(int32_t encoding, Framebuffer* map);
    // The identity map on the CPU; the image's rows are numbered as stored.
    static void fillIdentity(int32_t encoding, PlainImageInnerBase* image);
    // The map pixel in memory byte order R, G, B, A (R the lowest byte).
    static uint32_t encodeVector(int32_t encoding, const Vector& pixel, const Vector& offset, const Vector& resolution,
                                 const Vector& size);

    static bool isPositionEncoding(int32_t encoding) {
        return encoding == AbsolutePosition || encoding == ShiftedPosition;
    }
    static int32_t readEncoding(const ShaderId& id);
    // GLSL: "fromInner" (bytes to vector) and "toInner" (vector to channel values) of the
    // encoding; the position encodings read "u_resolution" and, shifted, "u_size".
    static std::string writeEncodingFunctions(int32_t encoding);

private:
    std::string writeFragmentSource(int32_t pointCount) const;

    int32_t mapEncoding = 0;
};

}  // namespace brelo
