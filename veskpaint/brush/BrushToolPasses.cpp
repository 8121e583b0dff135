// The stamp pass: vertex arrays drawn with the brush shaders in bounded batches.
#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/BrushBaseShader.h"
#include "brelo/gl/shader/CopyShader.h"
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
    if (brushKind == kKindEraser && !isEraserActingTransparent()) {
        // Colour stays; the stamp's alpha is subtracted, or scales what is left.
        if ((drawingParameter.Flag & BrushParameterSubChunk::kEraserBlendAdd) != 0) {
            return {B::kEquationReverseSubtract, B::kFactorZero, B::kFactorOne, B::kFactorOne, B::kFactorOne};
        }
        return {B::kEquationReverseSubtract, B::kFactorZero, B::kFactorOne, B::kFactorZero,
                B::kFactorOneMinusSrcAlpha};
    }
    return {B::kEquationAdd, B::kFactorOne, B::kFactorOneMinusSrcAlpha};
}

brelo::BlendConfiguration BrushTool::getBlendConfiguration() const {
    using B = brelo::BlendConfiguration;
    if (brushKind != kKindSmudge && brushKind != kKindBlur) {
        return getBrushBlendConfiguration();
    }
    // The mask of blur and smudge: only its alpha is read.
    if (drawingVersion <= 21) {
        return {B::kEquationAdd, B::kFactorZero, B::kFactorOne, B::kFactorSrcAlpha, B::kFactorOne};
    }
    if ((drawingParameter.Flag & BrushParameterSubChunk::kEraserBlendAdd) != 0) {
        return {B::kEquationAdd, B::kFactorOne, B::kFactorOneMinusSrcAlpha, B::kFactorOne, B::kFactorOne};
    }
    return {B::kEquationAdd, B::kFactorOne, B::kFactorOneMinusSrcAlpha};
}

bool BrushTool::isEraserActingTransparent() const {
    if (brushKind != kKindEraser) {
        return false;
    }
    const BrushParameterSubChunk& p = drawingParameter;
    if (shapeDrawingMode || (p.ChunkVersion == 2 && (p.Flag & BrushParameterSubChunk::kUseSaturation) != 0)) {
        return true;
    }
    // A preview without canvas erases in place only when it composes at touch-up.
    return !canvasViewPresent && !p.isComposeAtTouchUp();
}

int32_t BrushTool::getToolAlphaLimit() const {
    if (brushKind == kKindSmudge || brushKind == kKindBlur || (brushKind == kKindEraser && !isEraserActingTransparent())) {
        return toolAlpha;
    }
    return 255;
}

void BrushTool::drawStampPass(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count,
                              bool lastCall, brelo::Rectangle* area) {
    drawStamps(layers.current, tip, first, count, lastCall, area);
}

namespace {

// The four corners of a canvas-size quad and where they sample a canvas-size layer.
void canvasQuad(const brelo::Rectangle& r, const brelo::Vector& size, brelo::Vector* positions,
                brelo::Vector* texCoords) {
    const float xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
    const float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    for (int i = 0; i < 4; ++i) {
        positions[i] = brelo::Vector(xs[i], ys[i]);
        texCoords[i] = brelo::Vector(xs[i] / size.x, (size.y - ys[i]) / size.y);
    }
}

}  // namespace

void BrushTool::copyLayerContent(brelo::Framebuffer* source, brelo::Framebuffer* destination) {
    if (source == nullptr || destination == nullptr || source == destination) {
        return;
    }
    const brelo::Vector size = destination->getSize();
    copyLayerRectangle(source, destination, brelo::Rectangle(0.0f, 0.0f, size.x, size.y));
}

void BrushTool::copyLayerRegion(brelo::Texture* source, brelo::Framebuffer* destination,
                                const brelo::Vector* region, const brelo::Vector* texCoords, int32_t count) {
    if (source == nullptr || destination == nullptr || source == destination || count <= 0) {
        return;
    }
    auto* shader = brelo::GlState::getInstance()->getShaderManager()->getShaderAs<brelo::CopyShader>(
        brelo::ShaderId::fromValue(static_cast<uint64_t>(brelo::CopyShader::kKind) |
                                   brelo::ShaderId::kNeutralVariantBits));
    brelo::FramebufferScope scope(destination);
    brelo::BlendScope blend(brelo::BlendConfiguration::kEquationAdd, brelo::BlendConfiguration::kFactorOne,
                            brelo::BlendConfiguration::kFactorZero);
    brelo::TextureParameterScope parameters(source, brelo::TextureParameterMap::createNearestClamp());
    shader->drawArrays(brelo::GlState::kModeTriangleStrip, region, source, texCoords, count);
}

void BrushTool::copyLayerRectangle(brelo::Texture* source, brelo::Framebuffer* destination,
                                   const brelo::Rectangle& rectangle) {
    if (destination == nullptr || rectangle.width <= 0.0f || rectangle.height <= 0.0f) {
        return;
    }
    brelo::Vector positions[4];
    brelo::Vector texCoords[4];
    canvasQuad(rectangle, destination->getSize(), positions, texCoords);
    copyLayerRegion(source, destination, positions, texCoords, 4);
}

void BrushTool::backupCurrentLayer(brelo::Framebuffer* current, brelo::Framebuffer* backup) {
    // A replay draws its strokes for good: nothing there is cancelled.
    if (replayDrawing || current == nullptr || backup == nullptr) {
        return;
    }
    copyLayerContent(current, backup);
    backupTaken = true;
}

void BrushTool::restoreLayers(brelo::Framebuffer* current, brelo::Framebuffer* backup, bool keepBackup) {
    if (replayDrawing) {
        return;
    }
    if (backupTaken) {
        copyLayerContent(backup, current);
    }
    if (!keepBackup) {
        backupTaken = false;
    }
}

void BrushTool::buildStampRegion(const brelo::Vector* positions, int32_t vertexCount, const brelo::Vector& canvasSize,
                                 std::vector<brelo::Vector>* region, std::vector<brelo::Vector>* texCoords) {
    region->clear();
    texCoords->clear();
    // Each box is one quad of the strip; the repeated vertices between boxes draw nothing.
    // Boxes may overlap: every pass reads a copy, so a pixel drawn twice comes out the same.
    for (int32_t base = 0; base + 6 <= vertexCount; base += 6) {
        float minX = positions[base].x, maxX = minX, minY = positions[base].y, maxY = minY;
        for (int v = 1; v < 6; ++v) {
            minX = std::min(minX, positions[base + v].x);
            maxX = std::max(maxX, positions[base + v].x);
            minY = std::min(minY, positions[base + v].y);
            maxY = std::max(maxY, positions[base + v].y);
        }
        minX = std::max(0.0f, std::floor(minX));
        minY = std::max(0.0f, std::floor(minY));
        maxX = std::min(canvasSize.x, std::ceil(maxX));
        maxY = std::min(canvasSize.y, std::ceil(maxY));
        if (maxX <= minX || maxY <= minY) {
            continue;
        }
        brelo::Vector quad[4];
        brelo::Vector tex[4];
        canvasQuad(brelo::Rectangle(minX, minY, maxX - minX, maxY - minY), canvasSize, quad, tex);
        if (!region->empty()) {
            region->push_back(region->back());
            texCoords->push_back(texCoords->back());
            region->push_back(quad[0]);
            texCoords->push_back(tex[0]);
        }
        region->insert(region->end(), quad, quad + 4);
        texCoords->insert(texCoords->end(), tex, tex + 4);
    }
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
    const auto vertices = static_cast<size_t>(6 * count) * static_cast<size_t>(getParticleCount());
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

int32_t BrushTool::drawStampMask(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count,
                                 bool lastCall, brelo::Rectangle* area, std::vector<brelo::Vector>* positions) {
    if (layers.current == nullptr || layers.drawing == nullptr || count <= 0) {
        return 0;
    }
    const auto vertices = static_cast<size_t>(6 * count) * static_cast<size_t>(getParticleCount());
    positions->assign(vertices, brelo::Vector());
    std::vector<brelo::Vector> texCoords(vertices);
    std::vector<brelo::Color> colors(vertices);
    std::vector<brelo::Vector4> stampParameters(vertices);
    brelo::Rectangle stampArea;
    stampBatchAligned = true;
    const int32_t written = buildStampVertices(first, count, lastCall, false, points, positions->data(),
                                               texCoords.data(), colors.data(), stampParameters.data(), &stampArea);
    if (area != nullptr && written > 0) {
        area->unionWith(stampArea);
    }
    // No strength, nothing to mix: the layer must stay bit for bit as it was.
    if (written == 0 || toolAlpha == 0 || drawingParameter.PatternAlpha <= 0.0f ||
        isRectangleOutsideCanvas(stampArea)) {
        return 0;
    }
    layers.drawing->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
    brelo::BlendScope blend(getBlendConfiguration());
    drawStampVerticesInBatches(getStampShader(), layers.drawing, tip, positions->data(), texCoords.data(),
                               colors.data(), stampParameters.data(), written);
    return written;
}

}  // namespace veskpaint
