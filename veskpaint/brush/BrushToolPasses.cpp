// The stamp pass: vertex arrays drawn with the brush shaders in bounded batches.
#include <algorithm>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/shader/BrushBaseShader.h"
#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

namespace {

thread_local int32_t submittedVertices = 0;
thread_local int64_t forcedFlushes = 0;

}  // namespace

int32_t BrushTool::getSubmittedVertexCount() { return submittedVertices; }

void BrushTool::resetSubmittedVertexCount() {
    submittedVertices = 0;
    forcedFlushes = 0;
}

int64_t BrushTool::getForcedFlushCount() { return forcedFlushes; }

brelo::BlendConfiguration BrushTool::getBrushBlendConfiguration() const {
    using B = brelo::BlendConfiguration;
    if (brushKind == kKindEraser) {
        // Colour stays, alpha is taken away.
        return {B::kEquationReverseSubtract, B::kFactorZero, B::kFactorOne, B::kFactorOne, B::kFactorOne};
    }
    return {B::kEquationAdd, B::kFactorOne, B::kFactorOneMinusSrcAlpha};
}

brelo::BrushBaseShader* BrushTool::getStampShader() const {
    int32_t kind = brelo::BrushBaseShader::kBrushKind;
    if (drawingVersion >= 7 && usesThinMultiSampling()) {
        kind = drawingParameter.Thickness < 10.0f ? brelo::BrushBaseShader::kMs16FlatKind
                                                  : brelo::BrushBaseShader::kMs4FlatKind;
    }
    // The colour tip form with premultiplied output: the over blend of the pass takes
    // premultiplied colour, so a stamp of alpha 0 leaves the layer as it was.
    const uint64_t key = static_cast<uint64_t>(kind) |
                         (static_cast<uint64_t>(brelo::TipModeColor) << brelo::BrushBaseShader::kTipModeShift) |
                         brelo::BrushBaseShader::kPremultipliedOutput;
    return static_cast<brelo::BrushBaseShader*>(
        brelo::GlState::getInstance()->getShaderManager()->getShader(brelo::ShaderId::fromValue(key)));
}

void BrushTool::drawStampVerticesInBatches(brelo::BrushBaseShader* shader, brelo::Framebuffer* target,
                                           brelo::Texture* tip, const brelo::Vector* positions,
                                           const brelo::Vector* texCoords, const brelo::Color* colors,
                                           const brelo::Vector4* stampParameters, int32_t vertexCount) {
    brelo::GlState* state = brelo::GlState::getInstance();
    const brelo::Vector canvasSize = target->getSize();
    const brelo::Vector paperSize(1.0f, 1.0f);
    for (int32_t first = 0; first < vertexCount;) {
        const int32_t count = std::min(vertexCount - first, kMaxBatchVertices);
        brelo::FramebufferScope scope(target);
        shader->drawArrays(brelo::GlState::kModeTriangleStrip, positions + first, tip, texCoords + first, count,
                           stampParameters + first, colors + first, drawingParameter.FrameShadowSize, nullptr,
                           nullptr, nullptr, 0.0f, nullptr, 1.0f, 0.0f, 0.0f, 0.0f, &paperSize, &canvasSize, 1.0f,
                           frameShadowAngle, drawingParameter.FrameShadowDistance, drawingParameter.InitialAngle,
                           0.0f, false);
        ++drawCallCount;
        submittedVertices += count;
        if (submittedVertices >= kMaxBatchVertices) {
            // A long stroke must not pile up unbounded work in the GPU queue.
            state->flush();
            ++forcedFlushes;
            submittedVertices = 0;
        }
        first += count;
    }
}

void BrushTool::drawStamps(brelo::Framebuffer* target, brelo::Texture* tip, int32_t first, int32_t count,
                           bool lastCall, brelo::Rectangle* area) {
    if (count <= 0 || target == nullptr) {
        return;
    }
    const auto vertices = static_cast<size_t>(6 * count);
    std::vector<brelo::Vector> positions(vertices);
    std::vector<brelo::Vector> texCoords(vertices);
    std::vector<brelo::Color> colors(vertices);
    std::vector<brelo::Vector4> stampParameters(vertices);
    stampBatchAligned = true;
    const int32_t written = buildStampVertices(first, count, lastCall, false, points, positions.data(),
                                               texCoords.data(), colors.data(), stampParameters.data(), area);
    brelo::BlendScope blend(getBrushBlendConfiguration());
    drawStampVerticesInBatches(getStampShader(), target, tip, positions.data(), texCoords.data(), colors.data(),
                               stampParameters.data(), written);
}

}  // namespace veskpaint
