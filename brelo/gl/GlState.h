#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/UniformValue.h"
#include "brelo/gl/VertexAttribute.h"

namespace brelo {

struct Color;
class Framebuffer;
class GlStateEventListener;
class MatrixStack;
class ProjectionMatrixStack;
class RoundedRectangle;
class Renderer;
class Shader;
class ShaderId;
class ShaderManager;
class TextureManager;

// The one way the system talks to OpenGL ES 2.0. It mirrors the state of one GL context
// that the system changes often, so redundant GL calls are skipped; every change goes
// through it or a scope over it, or the mirror would be wrong. One instance serves the
// main thread (the window's context), one all other threads (the off-screen context).
class GlState {
public:
    // Capability bits.
    static constexpr uint64_t kCapabilityFramebufferFetch = 1ULL << 0;
    static constexpr uint64_t kCapabilityNoFramebufferFetchPath = 1ULL << 7;
    // The framebuffer-fetch field of a compose key.
    static constexpr uint64_t kComposeKeyFramebufferFetch = 1ULL << 51;
    static constexpr uint64_t kCapabilityVertexTextures = 1ULL << 11;
    static constexpr uint64_t kCapabilityBlendMinMax = 1ULL << 13;
    static constexpr uint64_t kCapabilityMipmapFiltersUnsupported = 1ULL << 5;
    static constexpr uint64_t kCapabilityAlwaysSet = 1ULL << 29;
    static constexpr int kCapabilityBit27 = 27;

    // Primitive-mode table indexes.
    static constexpr int32_t kModePoints = 0;
    static constexpr int32_t kModeLines = 1;
    static constexpr int32_t kModeLineLoop = 2;
    static constexpr int32_t kModeLineStrip = 3;
    static constexpr int32_t kModeTriangles = 4;
    static constexpr int32_t kModeTriangleStrip = 5;
    static constexpr int32_t kModeTriangleFan = 6;
    // Pixel-format table indexes.
    static constexpr int32_t kFormatAlpha = 1;
    static constexpr int32_t kFormatRgb = 2;
    static constexpr int32_t kFormatRgba = 3;
    static constexpr int32_t kFormatLuminance = 5;
    // Data-type table indexes.
    static constexpr int32_t kTypeUnsignedByte = 1;
    static constexpr int32_t kTypeFloat = 4;
    // Framebuffer-attachment table indexes.
    static constexpr int32_t kAttachmentColor0 = 0;
    // Texture parameter values (GLTextureParameterValue).
    static constexpr int32_t kParameterNearest = 0;
    static constexpr int32_t kParameterLinear = 1;
    static constexpr int32_t kParameterNearestMipmapNearest = 2;
    static constexpr int32_t kParameterLinearMipmapNearest = 3;
    static constexpr int32_t kParameterNearestMipmapLinear = 4;
    static constexpr int32_t kParameterLinearMipmapLinear = 5;
    static constexpr int32_t kParameterRepeat = 6;
    static constexpr int32_t kParameterClampToEdge = 7;
    static constexpr int32_t kParameterMirroredRepeat = 8;
    static constexpr int32_t kParameterUnset = 9;
    // Clear flags.
    static constexpr int32_t kClearDepth = 1;
    static constexpr int32_t kClearStencil = 2;
    static constexpr int32_t kClearColor = 4;
    // Framebuffer status indexes.
    static constexpr int32_t kFramebufferComplete = 0;
    static constexpr int32_t kFramebufferUnsupported = 4;
    static constexpr int32_t kFramebufferStatusOther = 5;

    static constexpr uint64_t kInvalidValueCode = 0x0001000100000000ULL;
    static constexpr uint64_t kInvalidOperationCode = 0x0001000200000000ULL;
    static constexpr uint64_t kOutOfMemoryCode = 0x0001000400000000ULL;
    static constexpr int32_t kTextureUnitCount = 8;

    using DebugMessageCallback = void (*)(unsigned source, unsigned type, unsigned id, unsigned severity,
                                          int length, const char* message, const void* userParam);

    GlState(const GlState&) = delete;
    GlState& operator=(const GlState&) = delete;
    virtual ~GlState();

    // The instance of the calling thread kind, created on first use with the thread's
    // context current.
    static GlState* getInstance();
    static int32_t getContextIndex();
    static bool hasInstance();
    static GlState* getMainInstance();
    static void destroyInstance();
    static bool isSingleContextMode();
    static int32_t getMinimumTextureSize();
    static void checkRendererForMinimumTextureSize(const String& rendererName);
    // The size seen before any renderer was checked, for tests that check several in
    // one process: the size is kept for the process once a renderer raised it.
    static void resetMinimumTextureSizeForTesting();
    // Hides the framebuffer-fetch extension from instances created afterwards, so that the
    // plain shader variants can be exercised on drivers that have it.
    static void setFramebufferFetchHidden(bool hidden);
    static int32_t mapMipmapFilterValue(int32_t value);

    // EGL handles of the window surface, set by the platform view.
    void setEglContext(void* context) { eglContext = context; }
    void* getEglContext() const { return eglContext; }
    void setEglDisplay(void* display) { eglDisplay = display; }
    void* getEglDisplay() const { return eglDisplay; }

    MatrixStack* getMatrixStack() const { return matrixStack.get(); }
    ProjectionMatrixStack* getProjectionMatrixStack() const { return projectionMatrixStack.get(); }
    void resetModelViewMatrix();
    ShaderManager* getShaderManager() const { return shaderManager.get(); }
    // The compose program of key, reading the destination by framebuffer fetch exactly
    // when the renderer offers it.
    Shader* getComposeShader(const ShaderId& key);
    TextureManager* getTextureManager() const { return textureManager; }

    float getScreenScale() const;
    void setScreenScale(float value) { screenScale = value; }
    float getZoomFactor() const { return zoomFactor; }
    bool getIsUnitScale() const { return isUnitScale; }
    void setIsUnitScale(bool value) { isUnitScale = value; }
    int32_t getFrameNumber() const { return frameNumber; }
    void setFrameNumber(int32_t value) { frameNumber = value; }
    Renderer* getRenderer() const { return renderer.get(); }
    void requestRender(int32_t count);
    void setEventListener(GlStateEventListener* value) { listener = value; }
    int32_t getCompressionProbeResult() const { return compressionProbeResult; }
    void setCompressionProbeResult(int32_t value) { compressionProbeResult = value; }

    int32_t getMaxTextureSize() const { return maxTextureSize; }
    int32_t getGpuKind() const { return gpuKind; }
    int32_t getGpuSubKind() const { return gpuSubKind; }
    const String& getRendererName() const { return rendererName; }
    uint64_t getCapabilityFlags() const { return capabilityFlags; }
    bool getCapabilityBit27() const { return (capabilityFlags >> kCapabilityBit27) & 1U; }
    const float* getLineWidthRange() const { return lineWidthRange; }
    const String& getFramebufferFetchExtension() const { return framebufferFetchExtension; }
    String getGlVersionString() const;
    int32_t getMaxFragmentUniformVectors() const;
    String getFramebufferFetchVariableName() const;
    String getGpuBehaviorString() const;

    void pushBlendConfiguration(const BlendConfiguration& configuration);
    void popBlendConfiguration();
    const std::vector<BlendConfiguration>& getBlendStack() const { return blendStack; }

    bool pushClipping(const Rectangle& rectangle);
    void pushUnboundedClipping();
    void popClipping();
    Rectangle getClippingRectangle() const;
    size_t getClipDepth() const { return clipStack.size(); }
    // Rounded clips are applied by the drawing shaders, so pushing one makes no GL call.
    bool pushRoundedClipping(const RoundedRectangle& rectangle);
    void popRoundedClipping();
    float getRoundedClippingRadius() const;
    void setRoundedClippingRadius(float radius);
    // The top entry and the one below it, default rectangles standing in for missing ones.
    std::vector<RoundedRectangle> getRoundedClippingRectangles() const;
    size_t getRoundedClipDepth() const;

    void setBaseViewport(float x, float y, float width, float height);
    void pushViewport(const Rectangle& rectangle);
    void popViewport();
    Rectangle getViewport() const;
    // Maps the current viewport's pixels to clip space, y down; kept until its size changes.
    const Matrix& getViewportProjection();

    void pushLineWidth(float width, bool isPixelWidth);
    void popLineWidth();
    void setLineWidth(float width);
    float getCurrentLineWidth() const { return currentLineWidth; }
    bool getIsThickLine() const { return isThickLine; }

    int32_t getVertexCorrectionMode() const { return vertexCorrectionMode; }
    void setVertexCorrectionMode(int32_t mode) { vertexCorrectionMode = mode; }

    void setVertexAttributes(const std::vector<VertexAttribute>* attributes);
    const std::vector<VertexAttribute>* getVertexAttributes() const { return currentVertexAttributes; }
    bool enableVertexAttributes();
    void disableVertexAttributes();
    // glUseProgram, skipped when the program is already in use: every draw opens a shader scope.
    void useProgram(uint32_t program);
    // A deleted program's name may come back for a new one, which must then be made current anew.
    void forgetProgram(uint32_t program);
    // Bit per attribute location of the arrays left on in GL (locations 0 to 31; others are never kept on).
    uint32_t getEnabledAttributeArrays() const { return enabledAttributeArrays; }

    void applyUniform(int32_t location, const UniformValue& value);
    void pushUniformValues(const UniformVariableMap& values);
    void pushUniformValues(UniformVariableMap&& values);
    UniformVariableMap popUniformValues();

    void activeTexture(int32_t unit);
    int32_t getActiveTextureUnit() const { return activeTextureUnit; }
    void bindTexture(uint32_t textureName, int32_t unit);
    uint32_t getBoundTexture(int32_t unit) const { return boundTextures[unit]; }
    void texParameter(int32_t parameter, int32_t value);
    void generateMipmap(bool nicest);
    void texImage2D(int32_t level, int32_t internalFormat, int32_t width, int32_t height, int32_t format,
                    int32_t type, const void* data);
    void texImage2D(int32_t internalFormat, int32_t width, int32_t height, int32_t format, int32_t type,
                    const void* data);
    void texSubImage2D(int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t type,
                       const void* data);
    void copyTexSubImage2D(int32_t x, int32_t y, int32_t width, int32_t height);
    void genTextures(int32_t count, uint32_t* names);
    // Deleted names leave the binding mirror as GL unbinds them: GL hands names out again,
    // and a mirror still holding one would skip the next real bind.
    void deleteTextures(int32_t count, const uint32_t* names);

    void bindFramebuffer(Framebuffer* framebuffer);
    Framebuffer* getCurrentFramebuffer() const { return currentFramebuffer; }
    int32_t checkFramebufferStatus(bool throwOnError);
    void framebufferTexture2D(int32_t attachment, uint32_t textureName);
    void genFramebuffers(int32_t count, uint32_t* names);
    void deleteFramebuffers(int32_t count, const uint32_t* names);
    void clear(int32_t bufferFlags);
    void setClearColor(float r, float g, float b, float a);
    void setClearColor(const Color& color);
    void readPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type,
                    void* data);

    void checkError();
    void finish();
    void flush();
    void setDebugMessageCallback(DebugMessageCallback callback, const void* userParam);

    void drawArrays(int32_t mode, int32_t count);
    // Primitives without a shader of the caller's own; rounded clips in force are applied.
    void drawVerticesWithColor(int32_t mode, const Vector* positions, int32_t count, const Color& color);
    void drawVerticesWithColors(int32_t mode, const Vector* positions, const Color* colors, int32_t count);
    void drawTexturedVerticesWithColor(int32_t mode, const Vector* positions, const Vector* texCoords, int32_t count,
                                       const Color& color);
    void drawTexturedVerticesWithColorIgnoreRgb(int32_t mode, const Vector* positions, const Vector* texCoords,
                                                int32_t count, const Color& color);
    void drawTexturedVerticesWithColors(int32_t mode, const Vector* positions, const Color* colors,
                                        const Vector* texCoords, int32_t count);
    void drawVerticesWithColorUnclipped(int32_t mode, const Vector* positions, int32_t count, const Color& color);
    void drawVertices3d(int32_t mode, const Vector3* positions, const Color* colors, const Vector* texCoords,
                        int32_t count);
    // Whether the bounds of the positions overlap a corner square of either rounded clip.
    bool isTouchingRoundedCorners(const Vector* positions, int32_t count,
                                  const std::vector<RoundedRectangle>& roundedRects) const;

private:
    // The vertex-format kinds of the draw operations.
    enum VertexFormatKind : int32_t {
        kKindP = 3,
        kKindPC = 4,
        kKindPT = 5,
        kKindPTIgnoreRgb = 6,
        kKindPCT = 7,
        kKind3dPCT = 8,
        kKindPR = 11,
        kKindPCR = 13,
        kKindPTR = 15,
        kKindPTRIgnoreRgb = 17,
        kKindPCTR = 19,
    };

    // Hands the draw to the rounded-clip shader of the pair starting at kind when a clip in
    // force reaches the geometry; false when the plain shader is to draw.
    bool drawRoundedClipped(int32_t roundedKind, int32_t mode, const Vector* positions, const Color* colors,
                            const Vector* texCoords, int32_t count, const Color& color);
    void drawVertexFormat(int32_t kind, int32_t mode, const Vector* positions, const Color* colors,
                          const Vector* texCoords, int32_t count, const Color* color, int32_t colorIndex);

    explicit GlState(bool forOtherThreads);

    void initializeCapabilities();
    void applyBlendTransition(const BlendConfiguration& from, const BlendConfiguration& to);
    void setBlendEnabled(bool enabled);
    void applyBlendEquation(const BlendConfiguration& configuration);
    void applyBlendFunction(const BlendConfiguration& configuration);
    void applyClipping();
    void setScissor(const Rectangle& rectangle);
    float getViewportHeightForFlip() const;
    void markCurrentFramebufferDrawn();
    bool prepareLineCorrection(int32_t mode, int32_t count, std::vector<int32_t>* kinds, int32_t* newCount) const;
    bool correctLineVertices(const std::vector<int32_t>& kinds, std::vector<std::vector<uint8_t>>* outputs,
                             int32_t mode, int32_t count) const;
    void drawArraysDirect(int32_t mode, int32_t count);
    static void disableAttributeArrays(uint32_t arrays);
    static uint32_t attributeArrayBit(int32_t location);

    void* eglContext = nullptr;
    void* eglDisplay = nullptr;
    std::unique_ptr<MatrixStack> matrixStack;
    std::unique_ptr<ProjectionMatrixStack> projectionMatrixStack;
    std::unique_ptr<ShaderManager> shaderManager;
    TextureManager* textureManager = nullptr;
    std::vector<BlendConfiguration> blendStack;
    bool isBlendEnabled = false;
    const std::vector<VertexAttribute>* currentVertexAttributes = nullptr;
    bool areVertexAttributesEnabled = false;
    uint32_t enabledAttributeArrays = 0;
    uint32_t currentProgram = 0;
    bool isProgramKnown = false;
    float screenScale = 1.0f;
    float zoomFactor = 1.0f;
    bool isUnitScale = false;
    std::vector<Rectangle> clipStack;
    std::vector<RoundedRectangle> roundedClipStack;
    Rectangle baseViewport;
    std::deque<Rectangle> viewportStack;
    Matrix viewportProjection;
    // The size viewportProjection was made for, as bits, so that -0 and NaN count as changes.
    uint32_t projectionWidthBits = 0xFFFFFFFFU;
    uint32_t projectionHeightBits = 0xFFFFFFFFU;
    std::vector<float> lineWidthStack;
    float currentLineWidth = 1.0f;
    bool isThickLine = false;
    int32_t vertexCorrectionMode = 0;
    std::vector<UniformVariableMap> uniformStack;
    int32_t activeTextureUnit = 0;
    uint32_t boundTextures[kTextureUnitCount] = {};
    Framebuffer* currentFramebuffer = nullptr;
    uint32_t defaultFramebufferName = 0;
    int32_t maxTextureSize = 0;
    int32_t gpuKind = -1;
    String rendererName;
    int32_t gpuSubKind = -1;
    std::vector<String> extensions;
    String framebufferFetchExtension;
    float lineWidthRange[2] = {1.0f, 1.0f};
    int32_t maxVertexTextureImageUnits = 0;
    uint64_t capabilityFlags = 0;
    int32_t frameNumber = 0;
    GlStateEventListener* listener = nullptr;
    std::unique_ptr<Renderer> renderer;
    int32_t compressionProbeResult = 0;
};

}  // namespace brelo
