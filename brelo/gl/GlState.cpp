#include "brelo/gl/GlState.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cmath>
#include <limits>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/ProjectionMatrixStack.h"
#include "brelo/geometry/ProjectionMatrixStackScope.h"
#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/image/Color.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlStateEventListener.h"
#include "brelo/gl/Renderer.h"
#include "brelo/gl/RoundedClipShader.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

namespace {

constexpr GLenum kPrimitiveModes[] = {GL_POINTS,    GL_LINES,          GL_LINE_LOOP,  GL_LINE_STRIP,
                                      GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
constexpr GLenum kBlendEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                      GL_MAX_EXT};
constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_ALPHA,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_DST_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA_SATURATE};
constexpr GLenum kTextureParameterNames[] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_WRAP_S,
                                             GL_TEXTURE_WRAP_T};
constexpr GLenum kTextureParameterValues[] = {GL_NEAREST,
                                              GL_LINEAR,
                                              GL_NEAREST_MIPMAP_NEAREST,
                                              GL_LINEAR_MIPMAP_NEAREST,
                                              GL_NEAREST_MIPMAP_LINEAR,
                                              GL_LINEAR_MIPMAP_LINEAR,
                                              GL_REPEAT,
                                              GL_CLAMP_TO_EDGE,
                                              GL_MIRRORED_REPEAT};
constexpr GLenum kPixelFormats[] = {GL_DEPTH_COMPONENT16, GL_ALPHA,     GL_RGB,           GL_RGBA,
                                    GL_BGRA_EXT,          GL_LUMINANCE, GL_LUMINANCE_ALPHA};
constexpr GLenum kDataTypes[] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                                 GL_FLOAT, GL_FIXED,        GL_HALF_FLOAT_OES};
constexpr GLenum kAttachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
constexpr GLenum kFramebufferStatuses[] = {GL_FRAMEBUFFER_COMPLETE, GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT,
                                           GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT,
                                           GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS, GL_FRAMEBUFFER_UNSUPPORTED};

constexpr char kBlendMinMaxSuffix[] = "_blend_minmax";
constexpr char kFramebufferFetchSuffix[] = "_shader_framebuffer_fetch";
constexpr char kArmFramebufferFetch[] = "GL_ARM_shader_framebuffer_fetch";
constexpr char kPowerVrSgxPrefix[] = "PowerVR SGX ";
constexpr int32_t kPowerVrMinimumTextureSize = 9;
constexpr int32_t kGpuKindAmd = 9;
constexpr int32_t kGpuKindIntel = 10;
constexpr int32_t kGpuKindNvidia = 11;
constexpr int kBehaviorBitCount = 35;
constexpr size_t kBlendStackReserve = 32;
// Line correction: attribute kinds, and the vertices one segment becomes.
constexpr int32_t kLineKindFloat2 = 0;
constexpr int32_t kLineKindBytes4 = 1;
constexpr int32_t kRoundCapMode = 1;
constexpr int32_t kVerticesPerRoundSegment = 24;
constexpr int32_t kVerticesPerSquareSegment = 6;
constexpr int32_t kVerticesPerCap = 9;

std::unique_ptr<GlState> mainInstance;
std::unique_ptr<GlState> otherInstance;
std::atomic<int32_t> minimumTextureSize{1};
std::atomic<bool> framebufferFetchHidden{false};
std::atomic<PFNGLDEBUGMESSAGECALLBACKKHRPROC> debugMessageCallbackFunction{nullptr};
// Nothing in the system switches to several contexts; the switch stays for its readers.
constexpr bool kMultiContextMode = false;

bool isMainThreadKind() { return !ThreadManager::hasMainThread() || ThreadManager::isMainThread(); }

bool endsWith(const std::string& text, const char* suffix) {
    const size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

String glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? String::fromUtf8Text(reinterpret_cast<const char*>(text)) : String();
}

Rectangle unboundedRectangle() {
    Rectangle r = Rectangle::infinite();
    r.x = -std::numeric_limits<float>::infinity();
    r.y = -std::numeric_limits<float>::infinity();
    r.width = std::numeric_limits<float>::infinity();
    r.height = std::numeric_limits<float>::infinity();
    return r;
}

bool isPureScaleAndTranslation(const Matrix& m) {
    return m.m01 == 0.0f && m.m10 == 0.0f && m.m20 == 0.0f && m.m21 == 0.0f;
}

// Scopes used where no GL state exists (before start-up, after shut-down) change nothing
// instead of creating a GL state without a context.
MatrixStack* locateMatrixStack() {
    return GlState::hasInstance() ? GlState::getInstance()->getMatrixStack() : nullptr;
}

ProjectionMatrixStack* locateProjectionMatrixStack() {
    return GlState::hasInstance() ? GlState::getInstance()->getProjectionMatrixStack() : nullptr;
}

Vector unitTowards(const Vector& from, const Vector& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) {
        return {1.0f, 0.0f};
    }
    return {dx / length, dy / length};
}

Vector rotate60(const Vector& v) {
    constexpr float kCos60 = 0.5f;
    const float kSin60 = std::sqrt(3.0f) / 2.0f;
    return {v.x * kCos60 - v.y * kSin60, v.x * kSin60 + v.y * kCos60};
}

}  // namespace

GlState* GlState::getInstance() {
    std::unique_ptr<GlState>& slot = isMainThreadKind() ? mainInstance : otherInstance;
    if (!slot) {
        slot.reset(new GlState(!isMainThreadKind()));
        MatrixStackScope::setStackLocator(&locateMatrixStack);
        ProjectionMatrixStackScope::setStackLocator(&locateProjectionMatrixStack);
    }
    return slot.get();
}

int32_t GlState::getContextIndex() { return isMainThreadKind() ? 0 : 1; }

bool GlState::hasInstance() { return isMainThreadKind() ? mainInstance != nullptr : otherInstance != nullptr; }

GlState* GlState::getMainInstance() { return mainInstance.get(); }

void GlState::destroyInstance() {
    if (isMainThreadKind()) {
        otherInstance.reset();
        TextureManager::destroyInstance();
        mainInstance.reset();
    } else {
        otherInstance.reset();
    }
}

bool GlState::isSingleContextMode() { return !kMultiContextMode; }

int32_t GlState::getMinimumTextureSize() { return minimumTextureSize.load(); }

void GlState::checkRendererForMinimumTextureSize(const String& name) {
    if (name.toUtf8().rfind(kPowerVrSgxPrefix, 0) == 0) {
        minimumTextureSize.store(kPowerVrMinimumTextureSize);
    }
}

void GlState::resetMinimumTextureSizeForTesting() { minimumTextureSize.store(1); }

void GlState::setFramebufferFetchHidden(bool hidden) { framebufferFetchHidden.store(hidden); }

int32_t GlState::mapMipmapFilterValue(int32_t value) {
    switch (value) {
        case kParameterNearestMipmapNearest:
        case kParameterNearestMipmapLinear:
            return kParameterNearest;
        case kParameterLinearMipmapNearest:
        case kParameterLinearMipmapLinear:
            return kParameterLinear;
        default:
            return value;
    }
}

GlState::GlState(bool forOtherThreads)
    : matrixStack(std::make_unique<MatrixStack>()),
      projectionMatrixStack(std::make_unique<ProjectionMatrixStack>()),
      shaderManager(std::make_unique<ShaderManager>(forOtherThreads)),
      textureManager(TextureManager::getInstance()),
      renderer(std::make_unique<Renderer>()) {
    blendStack.reserve(kBlendStackReserve);
    initializeCapabilities();
    if (forOtherThreads) {
        if (mainInstance) {
            screenScale = mainInstance->screenScale;
            zoomFactor = mainInstance->zoomFactor;
        }
        // The off-screen surface is one pixel.
        baseViewport = Rectangle(0.0f, 0.0f, 1.0f, 1.0f);
        glViewport(0, 0, 1, 1);
    }
}

GlState::~GlState() {
    // A later state on this context starts from arrays all off, and no array may point into the
    // lists of ended draws.
    disableAttributeArrays(enabledAttributeArrays);
    matrixStack.reset();
    projectionMatrixStack.reset();
    renderer.reset();
    shaderManager.reset();
    glFinish();
    try {
        checkError();
    } catch (const Exception&) {
        // Errors left at teardown have no caller to go to.
    }
}

void GlState::initializeCapabilities() {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    maxTextureSize = value;
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, lineWidthRange);

    const std::string all = glString(GL_EXTENSIONS).toUtf8();
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(' ', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        if (end > start) {
            extensions.push_back(String::fromUtf8Text(all.substr(start, end - start)));
        }
        start = end + 1;
    }
    for (const String& extension : extensions) {
        const std::string name = extension.toUtf8();
        if (endsWith(name, kBlendMinMaxSuffix)) {
            capabilityFlags |= kCapabilityBlendMinMax;
            if (capabilityFlags & kCapabilityFramebufferFetch) {
                break;
            }
        } else if (endsWith(name, kFramebufferFetchSuffix) && !framebufferFetchHidden.load()) {
            framebufferFetchExtension = extension;
            capabilityFlags |= kCapabilityFramebufferFetch;
            if (capabilityFlags & kCapabilityBlendMinMax) {
                break;
            }
        }
    }
    glGetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &value);
    maxVertexTextureImageUnits = value;
    if (maxVertexTextureImageUnits > 0) {
        capabilityFlags |= kCapabilityVertexTextures;
    }
    if (!framebufferFetchExtension.empty()) {
        capabilityFlags |= kCapabilityFramebufferFetch;
    }

    rendererName = glString(GL_RENDERER);
    std::string name = rendererName.toUtf8();
    gpuKind = -1;
    if (name.size() >= 5 && name.rfind("ANGLE", 0) == 0) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find("amd") != std::string::npos || name.find("radeon") != std::string::npos) {
            gpuKind = kGpuKindAmd;
        } else if (name.find("intel") != std::string::npos) {
            gpuKind = kGpuKindIntel;
        } else if (name.find("nvidia") != std::string::npos) {
            gpuKind = kGpuKindNvidia;
        }
    }
    capabilityFlags |= kCapabilityNoFramebufferFetchPath | kCapabilityAlwaysSet;
    setLineWidth(screenScale);
}

void GlState::resetModelViewMatrix() { matrixStack->current = Matrix(); }

float GlState::getScreenScale() const { return isUnitScale ? 1.0f : screenScale; }

void GlState::requestRender(int32_t count) {
    if (count != 0 && renderer->getCallback() != nullptr) {
        renderer->requestRender(count);
    }
}

String GlState::getGlVersionString() const {
    const String version = glString(GL_VERSION);
    return version.toUtf8().rfind("OpenGL ES ", 0) == 0 ? version : String();
}

int32_t GlState::getMaxFragmentUniformVectors() const {
    GLint value = 0;
    glGetIntegerv(GL_MAX_FRAGMENT_UNIFORM_VECTORS, &value);
    return value;
}

String GlState::getFramebufferFetchVariableName() const {
    return framebufferFetchExtension.toUtf8() == kArmFramebufferFetch ? String(U"gl_LastFragColorARM")
                                                                      : String(U"gl_LastFragData[0]");
}

String GlState::getGpuBehaviorString() const {
    std::string text = std::to_string(maxTextureSize) + "/";
    text += (capabilityFlags & (1ULL << 3)) ? "20/" : "150/";
    if (isSingleContextMode()) {
        text += "-1";
    }
    bool first = true;
    for (int bit = 0; bit < kBehaviorBitCount; ++bit) {
        if (capabilityFlags & (1ULL << bit)) {
            if (!first) {
                text += ",";
            }
            text += std::to_string(bit + 1);
            first = false;
        }
    }
    return String::fromUtf8Text(text);
}

void GlState::setBlendEnabled(bool enabled) {
    if (enabled != isBlendEnabled) {
        if (enabled) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        isBlendEnabled = enabled;
    }
}

void GlState::applyBlendEquation(const BlendConfiguration& c) {
    if (c.equationRgb == c.equationAlpha) {
        glBlendEquation(kBlendEquations[c.equationRgb]);
    } else {
        glBlendEquationSeparate(kBlendEquations[c.equationRgb], kBlendEquations[c.equationAlpha]);
    }
}

void GlState::applyBlendFunction(const BlendConfiguration& c) {
    glBlendFuncSeparate(kBlendFactors[c.sourceRgb], kBlendFactors[c.destinationRgb], kBlendFactors[c.sourceAlpha],
                        kBlendFactors[c.destinationAlpha]);
}

void GlState::applyBlendTransition(const BlendConfiguration& from, const BlendConfiguration& to) {
    const bool wasEnabled = isBlendEnabled;
    setBlendEnabled(!to.isNoBlending());
    if (wasEnabled != isBlendEnabled) {
        applyBlendEquation(to);
        applyBlendFunction(to);
        return;
    }
    if (from.equationRgb != to.equationRgb || from.equationAlpha != to.equationAlpha) {
        applyBlendEquation(to);
    }
    if (from.sourceRgb != to.sourceRgb || from.destinationRgb != to.destinationRgb ||
        from.sourceAlpha != to.sourceAlpha || from.destinationAlpha != to.destinationAlpha) {
        applyBlendFunction(to);
    }
}

void GlState::pushBlendConfiguration(const BlendConfiguration& configuration) {
    if (blendStack.empty()) {
        setBlendEnabled(!configuration.isNoBlending());
        applyBlendEquation(configuration);
        applyBlendFunction(configuration);
    } else {
        applyBlendTransition(blendStack.back(), configuration);
    }
    blendStack.push_back(configuration);
}

void GlState::popBlendConfiguration() {
    if (blendStack.empty()) {
        return;
    }
    if (blendStack.size() > 1) {
        applyBlendTransition(blendStack.back(), blendStack[blendStack.size() - 2]);
    }
    blendStack.pop_back();
}

float GlState::getViewportHeightForFlip() const {
    const Rectangle viewport = getViewport();
    return viewport.state == Rectangle::kStateNormal ? std::fabs(viewport.height) : viewport.height;
}

bool GlState::pushClipping(const Rectangle& rectangle) {
    const Matrix& m = matrixStack->current;
    if (!isPureScaleAndTranslation(m)) {
        return false;
    }
    float x = screenScale * rectangle.x + m.m02;
    float y = screenScale * rectangle.y + m.m12;
    float width = m.m00 * rectangle.width;
    float height = m.m11 * rectangle.height;
    if (width < 0.0f) {
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
    y = getViewportHeightForFlip() - (y + height);
    Rectangle clip(x, y, width, height);
    if (!clipStack.empty() && clipStack.back().state != Rectangle::kStateInfinite) {
        clip = clip.getIntersection(clipStack.back());
    }
    clipStack.push_back(clip);
    applyClipping();
    return true;
}

bool GlState::pushRoundedClipping(const RoundedRectangle& rectangle) {
    const Matrix& m = matrixStack->current;
    if (!isPureScaleAndTranslation(m)) {
        return false;
    }
    const float scale = getScreenScale();
    float x = scale * rectangle.getPosition().x + m.m02;
    float y = scale * rectangle.getPosition().y + m.m12;
    const float width = m.m00 * rectangle.getSize().x;
    const float height = m.m11 * rectangle.getSize().y;
    y = getViewportHeightForFlip() - (y + height);
    roundedClipStack.emplace_back(Vector(x, y), Vector(width, height), scale * rectangle.getRadius());
    return true;
}

size_t GlState::getRoundedClipDepth() const { return roundedClipStack.size(); }

void GlState::popRoundedClipping() {
    if (!roundedClipStack.empty()) {
        roundedClipStack.pop_back();
    }
}

float GlState::getRoundedClippingRadius() const {
    return roundedClipStack.empty() ? 0.0f : roundedClipStack.back().getRadius();
}

void GlState::setRoundedClippingRadius(float radius) {
    if (!roundedClipStack.empty()) {
        roundedClipStack.back().setRadius(radius);
    }
}

std::vector<RoundedRectangle> GlState::getRoundedClippingRectangles() const {
    std::vector<RoundedRectangle> result(2);
    const size_t count = roundedClipStack.size();
    for (size_t i = 0; i < 2 && i < count; ++i) {
        result[i] = roundedClipStack[count - 1 - i];
    }
    return result;
}

void GlState::pushUnboundedClipping() {
    clipStack.push_back(unboundedRectangle());
    applyClipping();
}

void GlState::popClipping() {
    if (!clipStack.empty()) {
        clipStack.pop_back();
    }
    applyClipping();
}

Rectangle GlState::getClippingRectangle() const {
    return clipStack.empty() ? unboundedRectangle() : clipStack.back();
}

void GlState::applyClipping() {
    if (clipStack.empty() || clipStack.back().state == Rectangle::kStateInfinite) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    setScissor(clipStack.back());
}

void GlState::setScissor(const Rectangle& r) {
    glFlush();
    const int x0 = static_cast<int>(std::ceil(r.x - 0.5f));
    const int y0 = static_cast<int>(std::round(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width - 0.5f));
    const int y1 = static_cast<int>(std::round(r.y + r.height));
    glScissor(x0, y0, x1 - x0, y1 - y0);
}

void GlState::setBaseViewport(float x, float y, float width, float height) {
    baseViewport = Rectangle(x, y, width, height);
    if (viewportStack.empty()) {
        glViewport(static_cast<GLint>(baseViewport.x), static_cast<GLint>(baseViewport.y),
                   static_cast<GLsizei>(baseViewport.width), static_cast<GLsizei>(baseViewport.height));
    }
}

Rectangle GlState::getViewport() const { return viewportStack.empty() ? baseViewport : viewportStack.back(); }

const Matrix& GlState::getViewportProjection() {
    // Every draw asks for it, and the viewport rarely changes between two draws.
    const Rectangle& viewport = viewportStack.empty() ? baseViewport : viewportStack.back();
    const auto widthBits = std::bit_cast<uint32_t>(viewport.width);
    const auto heightBits = std::bit_cast<uint32_t>(viewport.height);
    if (widthBits != projectionWidthBits || heightBits != projectionHeightBits) {
        Matrix projection;
        projection.scale(2.0f / viewport.width, -2.0f / viewport.height);
        projection.translate(-1.0f, 1.0f);
        viewportProjection = projection;
        projectionWidthBits = widthBits;
        projectionHeightBits = heightBits;
    }
    return viewportProjection;
}

void GlState::pushViewport(const Rectangle& rectangle) {
    const Rectangle previous = getViewport();
    viewportStack.push_back(rectangle);
    if (rectangle.state == previous.state &&
        (rectangle.state != Rectangle::kStateNormal ||
         (rectangle.x == previous.x && rectangle.y == previous.y && rectangle.width == previous.width &&
          rectangle.height == previous.height))) {
        return;
    }
    glViewport(static_cast<GLint>(rectangle.x), static_cast<GLint>(rectangle.y),
               static_cast<GLsizei>(rectangle.width), static_cast<GLsizei>(rectangle.height));
}

void GlState::popViewport() {
    const Rectangle removed = viewportStack.back();
    viewportStack.pop_back();
    const Rectangle now = getViewport();
    if (now == removed) {
        return;
    }
    glViewport(static_cast<GLint>(now.x), static_cast<GLint>(now.y), static_cast<GLsizei>(now.width),
               static_cast<GLsizei>(now.height));
}

void GlState::setLineWidth(float width) {
    glLineWidth(std::max(std::min(width, lineWidthRange[1]), lineWidthRange[0]));
    currentLineWidth = width;
    isThickLine = width > 1.0f;
}

void GlState::pushLineWidth(float width, bool isPixelWidth) {
    const float value = isPixelWidth ? width : width * screenScale;
    lineWidthStack.push_back(value);
    setLineWidth(value);
}

void GlState::popLineWidth() {
    lineWidthStack.pop_back();
    setLineWidth(lineWidthStack.empty() ? screenScale : lineWidthStack.back());
}

void GlState::setVertexAttributes(const std::vector<VertexAttribute>* attributes) {
    currentVertexAttributes = attributes;
    areVertexAttributesEnabled = false;
}

bool GlState::enableVertexAttributes() {
    if (currentVertexAttributes == nullptr) {
        return false;
    }
    if (areVertexAttributesEnabled) {
        return true;
    }
    uint32_t named = 0;
    for (const VertexAttribute& a : *currentVertexAttributes) {
        glVertexAttribPointer(a.location, a.componentCount, kDataTypes[a.type], a.normalized ? GL_TRUE : GL_FALSE,
                              a.stride, a.data);
        const uint32_t bit = attributeArrayBit(a.location);
        if ((enabledAttributeArrays & bit) == 0 || bit == 0) {
            glEnableVertexAttribArray(a.location);
        }
        named |= bit;
    }
    disableAttributeArrays(enabledAttributeArrays & ~named);
    enabledAttributeArrays = named;
    areVertexAttributesEnabled = true;
    return true;
}

void GlState::disableVertexAttributes() {
    // The arrays stay on until a draw whose list does not name them: turning them off and on again
    // around every draw makes the renderer validate its vertex input anew for each one. No draw
    // reads an array its list does not name.
    if (currentVertexAttributes != nullptr && areVertexAttributesEnabled) {
        for (const VertexAttribute& a : *currentVertexAttributes) {
            if (attributeArrayBit(a.location) == 0) {
                glDisableVertexAttribArray(a.location);
            }
        }
    }
    areVertexAttributesEnabled = false;
}

void GlState::useProgram(uint32_t program) {
    if (isProgramKnown && program == currentProgram) {
        return;
    }
    glUseProgram(program);
    currentProgram = program;
    isProgramKnown = true;
}

void GlState::forgetProgram(uint32_t program) {
    if (currentProgram == program) {
        isProgramKnown = false;
    }
}

void GlState::disableAttributeArrays(uint32_t arrays) {
    for (uint32_t location = 0; arrays != 0; ++location, arrays >>= 1) {
        if ((arrays & 1U) != 0) {
            glDisableVertexAttribArray(location);
        }
    }
}

uint32_t GlState::attributeArrayBit(int32_t location) {
    return location >= 0 && location < 32 ? 1U << location : 0U;
}

void GlState::applyUniform(int32_t location, const UniformValue& value) {
    switch (value.index()) {
        case 0:
            glUniform1f(location, std::get<float>(value));
            break;
        case 1:
            glUniform1i(location, std::get<int32_t>(value));
            break;
        case 2: {
            const Vector& v = std::get<Vector>(value);
            const GLfloat data[2] = {v.x, v.y};
            glUniform2fv(location, 1, data);
            break;
        }
        case 3: {
            const Vector3& v = std::get<Vector3>(value);
            const GLfloat data[3] = {v.x, v.y, v.z};
            glUniform3fv(location, 1, data);
            break;
        }
        case 4: {
            const Color& c = std::get<Color>(value);
            glUniform4f(location, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
            break;
        }
        case 5: {
            const Vector4& v = std::get<Vector4>(value);
            const GLfloat data[4] = {v.x, v.y, v.z, v.w};
            glUniform4fv(location, 1, data);
            break;
        }
        case 6: {
            const Matrix& m = std::get<Matrix>(value);
            GLfloat data[16];
            for (int c = 0; c < 4; ++c) {
                Vector4 column;
                m.getColumn4(c, &column);
                data[c * 4 + 0] = column.x;
                data[c * 4 + 1] = column.y;
                data[c * 4 + 2] = column.z;
                data[c * 4 + 3] = column.w;
            }
            glUniformMatrix4fv(location, 1, GL_FALSE, data);
            break;
        }
        case 7: {
            const Matrix4 columns = std::get<Matrix4>(value).getTransposed();
            glUniformMatrix4fv(location, 1, GL_FALSE, columns.m);
            break;
        }
        case 8: {
            const std::vector<float>& list = std::get<std::vector<float>>(value);
            glUniform1fv(location, static_cast<GLsizei>(list.size()), list.data());
            break;
        }
        default: {
            const std::vector<Vector>& list = std::get<std::vector<Vector>>(value);
            static_assert(sizeof(Vector) == 2 * sizeof(float));
            glUniform2fv(location, static_cast<GLsizei>(list.size()), reinterpret_cast<const GLfloat*>(list.data()));
            break;
        }
    }
}

void GlState::pushUniformValues(const UniformVariableMap& values) { uniformStack.push_back(values); }

void GlState::pushUniformValues(UniformVariableMap&& values) { uniformStack.push_back(std::move(values)); }

UniformVariableMap GlState::popUniformValues() {
    if (uniformStack.empty()) {
        return {};
    }
    uniformStack.pop_back();
    return uniformStack.empty() ? UniformVariableMap() : uniformStack.back();
}

void GlState::activeTexture(int32_t unit) {
    if (unit != activeTextureUnit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        activeTextureUnit = unit;
    }
}

void GlState::bindTexture(uint32_t textureName, int32_t unit) {
    activeTexture(unit);
    if (boundTextures[unit] != textureName) {
        glBindTexture(GL_TEXTURE_2D, textureName);
        boundTextures[unit] = textureName;
    }
}

void GlState::texParameter(int32_t parameter, int32_t value) {
    if (capabilityFlags & kCapabilityMipmapFiltersUnsupported) {
        value = mapMipmapFilterValue(value);
    }
    glTexParameteri(GL_TEXTURE_2D, kTextureParameterNames[parameter], static_cast<GLint>(kTextureParameterValues[value]));
}

void GlState::generateMipmap(bool nicest) {
    glHint(GL_GENERATE_MIPMAP_HINT, nicest ? GL_NICEST : GL_DONT_CARE);
    if (!(capabilityFlags & kCapabilityMipmapFiltersUnsupported)) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void GlState::markCurrentFramebufferDrawn() {
    if (currentFramebuffer != nullptr) {
        currentFramebuffer->setIsDrawn(true);
    }
}

void GlState::texImage2D(int32_t level, int32_t internalFormat, int32_t width, int32_t height, int32_t format,
                         int32_t type, const void* data) {
    markCurrentFramebufferDrawn();
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(kPixelFormats[internalFormat]), width, height, 0,
                 kPixelFormats[format], kDataTypes[type], data);
    checkError();
}

void GlState::texImage2D(int32_t internalFormat, int32_t width, int32_t height, int32_t format, int32_t type,
                         const void* data) {
    texImage2D(0, internalFormat, width, height, format, type, data);
}

void GlState::texSubImage2D(int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t type,
                            const void* data) {
    markCurrentFramebufferDrawn();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, kPixelFormats[format], kDataTypes[type], data);
    checkError();
}

void GlState::copyTexSubImage2D(int32_t x, int32_t y, int32_t width, int32_t height) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    checkError();
}

void GlState::genTextures(int32_t count, uint32_t* names) { glGenTextures(count, names); }

void GlState::deleteTextures(int32_t count, const uint32_t* names) {
    glDeleteTextures(count, names);
    for (int32_t i = 0; i < count; ++i) {
        for (uint32_t& bound : boundTextures) {
            if (bound == names[i]) {
                bound = 0;
            }
        }
    }
}

void GlState::bindFramebuffer(Framebuffer* framebuffer) {
    currentFramebuffer = framebuffer;
    const uint32_t name =
        framebuffer != nullptr ? framebuffer->getFramebufferObject(getContextIndex()) : defaultFramebufferName;
    glBindFramebuffer(GL_FRAMEBUFFER, name);
}

int32_t GlState::checkFramebufferStatus(bool throwOnError) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (throwOnError) {
        checkError();
    }
    int32_t index = kFramebufferStatusOther;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kFramebufferStatuses)); ++i) {
        if (kFramebufferStatuses[i] == status) {
            index = i;
            break;
        }
    }
    if (index == kFramebufferUnsupported && listener != nullptr) {
        listener->onGlStateEvent(this);
    }
    if (throwOnError && index != kFramebufferComplete) {
        throw Exception(kInvalidOperationCode, String(U"framebuffer error code=") + String::fromInt(index));
    }
    return index;
}

void GlState::framebufferTexture2D(int32_t attachment, uint32_t textureName) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, kAttachments[attachment], GL_TEXTURE_2D, textureName, 0);
    checkError();
}

void GlState::genFramebuffers(int32_t count, uint32_t* names) { glGenFramebuffers(count, names); }

void GlState::deleteFramebuffers(int32_t count, const uint32_t* names) { glDeleteFramebuffers(count, names); }

void GlState::clear(int32_t bufferFlags) {
    GLbitfield mask = 0;
    if (bufferFlags & kClearDepth) {
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (bufferFlags & kClearStencil) {
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (bufferFlags & kClearColor) {
        mask |= GL_COLOR_BUFFER_BIT;
    }
    glClear(mask);
    markCurrentFramebufferDrawn();
}

void GlState::setClearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

void GlState::setClearColor(const Color& color) {
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

void GlState::readPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type,
                         void* data) {
    glReadPixels(x, y, width, height, format, type, data);
    checkError();
}

void GlState::checkError() {
    String message = U"OpenGL Error: ";
    uint64_t code = 0;
    bool any = false;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        any = true;
        switch (error) {
            case GL_INVALID_ENUM:
                message += U"Invalid enum.";
                code = kInvalidValueCode;
                break;
            case GL_INVALID_VALUE:
                message += U"Invalid value.";
                code = kInvalidValueCode;
                break;
            case GL_INVALID_OPERATION:
                message += U"Invalid operation.";
                code = kInvalidOperationCode;
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                message += U"Invalid framebuffer operation.";
                code = kInvalidOperationCode;
                break;
            case GL_OUT_OF_MEMORY:
                if (listener != nullptr) {
                    listener->onGlStateEvent(this);
                }
                message += U"Out of memory.";
                code = kOutOfMemoryCode;
                break;
            default:
                message += U"Unknown.";
                code = 0;
                break;
        }
    }
    if (any) {
        throw Exception(code, message);
    }
}

void GlState::finish() {
    glFinish();
    checkError();
}

void GlState::flush() { glFlush(); }

void GlState::setDebugMessageCallback(DebugMessageCallback callback, const void* userParam) {
    PFNGLDEBUGMESSAGECALLBACKKHRPROC function = debugMessageCallbackFunction.load();
    if (function == nullptr) {
        function = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKKHRPROC>(eglGetProcAddress("glDebugMessageCallbackKHR"));
        debugMessageCallbackFunction.store(function);
    }
    if (function != nullptr) {
        function(reinterpret_cast<GLDEBUGPROCKHR>(callback), userParam);
    }
}

void GlState::drawArraysDirect(int32_t mode, int32_t count) {
    if (enableVertexAttributes()) {
        glDrawArrays(kPrimitiveModes[mode], 0, count);
    }
}

void GlState::drawArrays(int32_t mode, int32_t count) {
    if (count < 0) {
        return;
    }
    std::vector<int32_t> kinds;
    int32_t newCount = 0;
    if (!prepareLineCorrection(mode, count, &kinds, &newCount)) {
        drawArraysDirect(mode, count);
    } else {
        std::vector<std::vector<uint8_t>> outputs(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == kLineKindBytes4) {
                outputs[i].resize(static_cast<size_t>(newCount) * 4);
                for (int32_t v = 0; v < newCount; ++v) {
                    outputs[i][v * 4 + 3] = 255;
                }
            } else {
                outputs[i].assign(static_cast<size_t>(newCount) * 2 * sizeof(float), 0);
            }
        }
        if (correctLineVertices(kinds, &outputs, mode, count)) {
            std::vector<VertexAttribute> corrected = *currentVertexAttributes;
            for (size_t i = 0; i < corrected.size(); ++i) {
                corrected[i].data = outputs[i].data();
                corrected[i].isPosition = false;
            }
            VertexAttributeScope scope(std::move(corrected));
            drawArraysDirect(kModeTriangles, newCount);
        } else {
            drawArraysDirect(mode, count);
        }
    }
    markCurrentFramebufferDrawn();
}

bool GlState::prepareLineCorrection(int32_t mode, int32_t count, std::vector<int32_t>* kinds,
                                    int32_t* newCount) const {
    if (mode != kModeLines && mode != kModeLineLoop && mode != kModeLineStrip) {
        return false;
    }
    if (!isThickLine || vertexCorrectionMode == 0) {
        return false;
    }
    if (currentVertexAttributes == nullptr || areVertexAttributesEnabled) {
        return false;
    }
    const Matrix& m = matrixStack->current;
    if (!projectionMatrixStack->current.isIdentity() || m.m20 != 0.0f || m.m21 != 0.0f || m.m22 != 1.0f) {
        return false;
    }
    bool hasPosition = false;
    for (const VertexAttribute& a : *currentVertexAttributes) {
        const bool isFloat2 = a.type == kTypeFloat && a.componentCount == 2;
        const bool isBytes4 = a.type == kTypeUnsignedByte && a.componentCount == 4;
        if (a.isPosition) {
            if (hasPosition || !isFloat2) {
                return false;
            }
            hasPosition = true;
            kinds->push_back(kLineKindFloat2);
        } else if (isFloat2) {
            kinds->push_back(kLineKindFloat2);
        } else if (isBytes4) {
            kinds->push_back(kLineKindBytes4);
        } else {
            return false;
        }
    }
    if (!hasPosition || count <= 1) {
        return false;
    }
    int32_t segments = 0;
    if (mode == kModeLines) {
        if (count % 2 != 0) {
            return false;
        }
        segments = count / 2;
    } else if (mode == kModeLineLoop) {
        segments = count;
    } else {
        segments = count - 1;
    }
    *newCount = segments * (vertexCorrectionMode == kRoundCapMode ? kVerticesPerRoundSegment : kVerticesPerSquareSegment);
    return true;
}

bool GlState::correctLineVertices(const std::vector<int32_t>& kinds, std::vector<std::vector<uint8_t>>* outputs,
                                  int32_t mode, int32_t count) const {
    if (currentVertexAttributes == nullptr || kinds.size() != outputs->size() ||
        kinds.size() != currentVertexAttributes->size() || count <= 0) {
        return false;
    }
    const bool roundCaps = vertexCorrectionMode == kRoundCapMode;
    const int32_t segments = mode == kModeLines ? count / 2 : (mode == kModeLineLoop ? count : count - 1);
    auto endsOf = [&](int32_t s, int32_t* i0, int32_t* i1) {
        if (mode == kModeLines) {
            *i0 = 2 * s;
            *i1 = 2 * s + 1;
        } else {
            *i0 = s;
            *i1 = (s + 1) % count;
        }
    };
    const Matrix& m = matrixStack->current;
    const float halfWidth = currentLineWidth / 2.0f;
    for (size_t a = 0; a < kinds.size(); ++a) {
        const VertexAttribute& attribute = (*currentVertexAttributes)[a];
        uint8_t* out = (*outputs)[a].data();
        if (kinds[a] == kLineKindBytes4) {
            const uint8_t* in = static_cast<const uint8_t*>(attribute.data);
            size_t v = 0;
            auto put = [&](int32_t index) {
                std::copy_n(in + index * 4, 4, out + v * 4);
                ++v;
            };
            for (int32_t s = 0; s < segments; ++s) {
                int32_t i0 = 0;
                int32_t i1 = 0;
                endsOf(s, &i0, &i1);
                if (roundCaps) {
                    for (int k = 0; k < kVerticesPerCap; ++k) put(i1);
                    for (int k = 0; k < kVerticesPerCap; ++k) put(i0);
                }
                for (int32_t index : {i1, i1, i0, i1, i0, i0}) put(index);
            }
            continue;
        }
        const Vector* in = static_cast<const Vector*>(attribute.data);
        Vector* outVectors = reinterpret_cast<Vector*>(out);
        size_t v = 0;
        if (!attribute.isPosition) {
            for (int32_t s = 0; s < segments; ++s) {
                int32_t i0 = 0;
                int32_t i1 = 0;
                endsOf(s, &i0, &i1);
                if (roundCaps) {
                    for (int k = 0; k < kVerticesPerCap; ++k) outVectors[v++] = in[i1];
                    for (int k = 0; k < kVerticesPerCap; ++k) outVectors[v++] = in[i0];
                }
                for (int32_t index : {i1, i1, i0, i1, i0, i0}) outVectors[v++] = in[index];
            }
            continue;
        }
        for (int32_t s = 0; s < segments; ++s) {
            int32_t i0 = 0;
            int32_t i1 = 0;
            endsOf(s, &i0, &i1);
            const Vector p0 = m.transformPoint(in[i0]);
            const Vector p1 = m.transformPoint(in[i1]);
            const Vector e = unitTowards(p1, p0);
            const Vector d = Vector(e.x * halfWidth, e.y * halfWidth).getRotated90();
            if (roundCaps) {
                auto fan = [&](const Vector& centre, Vector u) {
                    for (int k = 0; k < 3; ++k) {
                        const Vector next = rotate60(u);
                        outVectors[v++] = centre;
                        outVectors[v++] = Vector(centre.x + u.x, centre.y + u.y);
                        outVectors[v++] = Vector(centre.x + next.x, centre.y + next.y);
                        u = next;
                    }
                };
                fan(p1, d);
                const Vector e0 = unitTowards(p0, p1);
                fan(p0, Vector(e0.x * halfWidth, e0.y * halfWidth).getRotated90());
            }
            const Vector p1a(p1.x + d.x, p1.y + d.y);
            const Vector p1b(p1.x - d.x, p1.y - d.y);
            const Vector p0a(p0.x + d.x, p0.y + d.y);
            const Vector p0b(p0.x - d.x, p0.y - d.y);
            for (const Vector& p : {p1a, p1b, p0a, p1b, p0a, p0b}) outVectors[v++] = p;
        }
        // The third row is (0, 0, 1) here, so the 2 x 2 part decides invertibility.
        if (m.m00 * m.m11 - m.m01 * m.m10 != 0.0f) {
            const Matrix inverse = m.getInverse();
            for (size_t i = 0; i < v; ++i) {
                outVectors[i] = inverse.transformPoint(outVectors[i]);
            }
        }
    }
    return true;
}

}  // namespace brelo

namespace brelo {

namespace {

constexpr float kNoRadius = 0.000001f;
constexpr int32_t kPlainColorIndex = 0;
constexpr int32_t kTexturedColorIndex = 1;

}  // namespace

Shader* GlState::getComposeShader(const ShaderId& key) {
    uint64_t value = key.getValue() & ~kComposeKeyFramebufferFetch;
    if ((capabilityFlags & kCapabilityFramebufferFetch) != 0) {
        value |= kComposeKeyFramebufferFetch;
    }
    return shaderManager->getShader(ShaderId::fromValue(value));
}

bool GlState::isTouchingRoundedCorners(const Vector* positions, int32_t count,
                                       const std::vector<RoundedRectangle>& roundedRects) const {
    Rectangle bounds;
    for (int32_t i = 0; i < count; ++i) {
        bounds.unionWithPoint(positions[i]);
    }
    const Rectangle viewport = getViewport();
    const float viewportHeight = std::fabs(viewport.height);
    // Local coordinates to window pixels with the origin at the bottom left.
    Matrix toWindow = matrixStack->current;
    toWindow.scale(1.0f, -1.0f);
    toWindow.translate(0.0f, viewportHeight);
    const Matrix toLocal = toWindow.getInverse();
    const float columnX = std::hypot(toLocal.m00, toLocal.m10);
    float columnY = std::hypot(toLocal.m01, toLocal.m11);
    if ((toLocal.m00 < 0.0f) != (toLocal.m11 < 0.0f)) {
        columnY = -columnY;
    }
    for (const RoundedRectangle& clip : roundedRects) {
        const float r = clip.getRadius();
        if (r < kNoRadius) {
            return false;
        }
        const Vector p = clip.getPosition();
        const Vector size = clip.getSize();
        const Vector corners[4] = {Vector(p.x, p.y), Vector(p.x + size.x - r, p.y), Vector(p.x, p.y + size.y - r),
                                   Vector(p.x + size.x - r, p.y + size.y - r)};
        for (const Vector& corner : corners) {
            const Vector origin = toLocal.transformPoint(corner);
            float x = origin.x;
            float y = origin.y;
            float width = r * columnX;
            float height = r * columnY;
            if (width < 0.0f) {
                x += width;
                width = -width;
            }
            if (height < 0.0f) {
                y += height;
                height = -height;
            }
            if (Rectangle(x, y, width, height).intersects(bounds)) {
                return true;
            }
        }
    }
    return false;
}

bool GlState::drawRoundedClipped(int32_t roundedKind, int32_t mode, const Vector* positions, const Color* colors,
                                 const Vector* texCoords, int32_t count, const Color& color) {
    if (roundedClipStack.empty() ||
        (currentFramebuffer != nullptr && !currentFramebuffer->getIsRoundedClippingEnabled())) {
        return false;
    }
    const std::vector<RoundedRectangle> clips = getRoundedClippingRectangles();
    if (!isTouchingRoundedCorners(positions, count, clips)) {
        return false;
    }
    // Premultiplied colours (source factor one) scale all four channels by the coverage.
    const bool premultiplied = blendStack.empty() || blendStack.back().sourceRgb == BlendConfiguration::kFactorOne;
    auto* shader = static_cast<RoundedClipShader*>(shaderManager->getShaderOfType(roundedKind + (premultiplied ? 0 : 1)));
    shader->drawClipped(mode, positions, colors, texCoords, count, color, clips);
    return true;
}

void GlState::drawVertexFormat(int32_t kind, int32_t mode, const Vector* positions, const Color* colors,
                               const Vector* texCoords, int32_t count, const Color* color, int32_t colorIndex) {
    Shader* shader = shaderManager->getShaderOfType(kind);
    ShaderScope shaderScope(shader);
    // Locations follow the vertex formats: position, then texture coordinates, then colours.
    std::vector<VertexAttribute> attributes;
    Shader::addVertexAttribute(0, positions, attributes, true);
    int32_t location = 1;
    if (texCoords != nullptr) {
        Shader::addVertexAttribute(location++, texCoords, attributes);
    }
    if (colors != nullptr) {
        Shader::addVertexAttribute(location, colors, attributes);
    }
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms;
    shader->setProjectionUniform(uniforms);
    shader->setMatrixUniform(uniforms);
    if (color != nullptr) {
        shader->setUniformColor(colorIndex, *color, uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    drawArrays(mode, count);
}

void GlState::drawVerticesWithColor(int32_t mode, const Vector* positions, int32_t count, const Color& color) {
    if (color.a == 0 || drawRoundedClipped(kKindPR, mode, positions, nullptr, nullptr, count, color)) {
        return;
    }
    drawVertexFormat(kKindP, mode, positions, nullptr, nullptr, count, &color, kPlainColorIndex);
}

void GlState::drawVerticesWithColors(int32_t mode, const Vector* positions, const Color* colors, int32_t count) {
    if (drawRoundedClipped(kKindPCR, mode, positions, colors, nullptr, count, Color())) {
        return;
    }
    drawVertexFormat(kKindPC, mode, positions, colors, nullptr, count, nullptr, 0);
}

void GlState::drawTexturedVerticesWithColor(int32_t mode, const Vector* positions, const Vector* texCoords,
                                            int32_t count, const Color& color) {
    if (color.a == 0 || drawRoundedClipped(kKindPTR, mode, positions, nullptr, texCoords, count, color)) {
        return;
    }
    drawVertexFormat(kKindPT, mode, positions, nullptr, texCoords, count, &color, kTexturedColorIndex);
}

void GlState::drawTexturedVerticesWithColorIgnoreRgb(int32_t mode, const Vector* positions, const Vector* texCoords,
                                                     int32_t count, const Color& color) {
    if (color.a == 0 || drawRoundedClipped(kKindPTRIgnoreRgb, mode, positions, nullptr, texCoords, count, color)) {
        return;
    }
    drawVertexFormat(kKindPTIgnoreRgb, mode, positions, nullptr, texCoords, count, &color, kTexturedColorIndex);
}

void GlState::drawTexturedVerticesWithColors(int32_t mode, const Vector* positions, const Color* colors,
                                             const Vector* texCoords, int32_t count) {
    if (drawRoundedClipped(kKindPCTR, mode, positions, colors, texCoords, count, Color())) {
        return;
    }
    drawVertexFormat(kKindPCT, mode, positions, colors, texCoords, count, nullptr, 0);
}

void GlState::drawVerticesWithColorUnclipped(int32_t mode, const Vector* positions, int32_t count,
                                             const Color& color) {
    drawVertexFormat(kKindP, mode, positions, nullptr, nullptr, count, &color, kPlainColorIndex);
}

void GlState::drawVertices3d(int32_t mode, const Vector3* positions, const Color* colors, const Vector* texCoords,
                             int32_t count) {
    Shader* shader = shaderManager->getShaderOfType(kKind3dPCT);
    ShaderScope shaderScope(shader);
    std::vector<VertexAttribute> attributes;
    Shader::addVertexAttribute(0, positions, attributes);
    Shader::addVertexAttribute(1, texCoords, attributes);
    Shader::addVertexAttribute(2, colors, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms;
    shader->setPerspectiveUniform(uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    drawArrays(mode, count);
}

}  // namespace brelo
