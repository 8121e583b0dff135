#include "veskpaint/canvas/CanvasBrushPaintTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/BrushToolSmudge.h"
#include "veskpaint/canvas/CanvasBrushSource.h"
#include "veskpaint/canvas/CanvasEditHistory.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/layer/ClippingsInComposeType.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/layer/WorkingLayerScope.h"

namespace veskpaint {
namespace {

constexpr int32_t kTipSide = 32;

// A soft round tip: alpha falls from the centre to nothing at the rim.
std::vector<uint8_t> roundTipPixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kTipSide * kTipSide * 4), 0);
    for (int32_t j = 0; j < kTipSide; ++j) {
        for (int32_t i = 0; i < kTipSide; ++i) {
            const double r = std::hypot(i + 0.5 - kTipSide / 2.0, j + 0.5 - kTipSide / 2.0) / (kTipSide / 2.0);
            const double a = std::clamp((1.0 - r) / 0.6, 0.0, 1.0);
            const size_t at = static_cast<size_t>((j * kTipSide + i) * 4);
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
            rgba[at + 3] = static_cast<uint8_t>(std::lround(a * 255.0));
        }
    }
    return rgba;
}

// A round brush of medium size at full opacity, until the brush model hands its own.
void setDefaultParameter(BrushParameterSubChunk& p, int16_t brushKind) {
    using Sub = BrushParameterSubChunk;
    // An eraser with the saturation flag would paint like a brush into the drawing layer.
    p.Flag = Sub::kAntialis | Sub::kConstantOpacity | (brushKind == BrushTool::kKindEraser ? 0 : Sub::kUseSaturation);
    p.Thickness = 12.0f;
    p.Spacing = 0.3f;
    p.ThicknessOfStart = 1.0f;
    p.ThicknessOfEnd = 1.0f;
    p.AlphaOfStart = 1.0f;
    p.AlphaOfEnd = 1.0f;
    p.PatternAlpha = 1.0f;
    p.ThicknessToPressure = 0.0f;
    p.OpacityToPressure = 0.0f;
}

}  // namespace

CanvasBrushPaintTool::CanvasBrushPaintTool(std::unique_ptr<BrushTool> brushTool, CanvasView* canvasView,
                                           CanvasEditHistory* editHistory)
    : brush(std::move(brushTool)), view(canvasView), history(editHistory) {
    setDefaultParameter(brush->getDrawingBrushParameter(), brush->getBrushKind());
    // The stamps carry the tool's colour.
    brush->setPassKind(1);
    brush->setToolColor(color);
    brush->setStrokeRecordListener(history);
    if (LayerManager* layers = view != nullptr ? view->getLayerManager() : nullptr;
        layers != nullptr && layers->getCanvasLayerIfAny() != nullptr) {
        brush->setCanvasView(true, static_cast<int32_t>(layers->getCanvasLayerIfAny()->getWidth()),
                             static_cast<int32_t>(layers->getCanvasLayerIfAny()->getHeight()));
    }
}

CanvasBrushPaintTool::~CanvasBrushPaintTool() {
    brush->setStrokeRecordListener(nullptr);
    if (history != nullptr && strokeLayer != nullptr) {
        history->dropLayerStroke();
    }
}

void CanvasBrushPaintTool::setStabilization(StrokeStabilization* stabilization) { brush->setStabilization(stabilization); }

void CanvasBrushPaintTool::setColor(const brelo::Color& value) {
    color = value;
    brush->setToolColor(value);
}

void CanvasBrushPaintTool::setBrush(const BrushParameterSubChunk& chosen, brelo::Texture* pattern) {
    BrushParameterSubChunk& parameter = brush->getDrawingBrushParameter();
    parameter = chosen;
    if (parameter.getThicknessType() != static_cast<int32_t>(BrushThicknessType::Pixel)) {
        if (std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled(); catalog != nullptr) {
            catalog->convertToPixelThickness(&parameter);
        }
    }
    if (brush->getBrushKind() == BrushTool::kKindEraser) {
        // The eraser that paints into the drawing layer is not drawn here: it erases directly.
        parameter.Flag &= ~BrushParameterSubChunk::kUseSaturation;
    }
    patternTip = pattern;
}

int32_t CanvasBrushPaintTool::getToolType() const { return brush->getToolType(); }

Layer* CanvasBrushPaintTool::currentLayer() const {
    LayerManager* layers = view != nullptr ? view->getLayerManager() : nullptr;
    return layers != nullptr ? layers->getCurrentLayer() : nullptr;
}

void CanvasBrushPaintTool::startTouch(const brelo::PointerPosition& p) {
    // A stroke still queued from before is completed first: its record keeps its own layer.
    processPendingWork();
    if (brushSource != nullptr) {
        if (const BrushParameterSubChunk* chosen = brushSource->getChosenBrush(brush->getBrushKind()); chosen != nullptr) {
            setBrush(*chosen, brushSource->getBrushPatternTexture(*chosen));
        }
    }
    strokeLayer = currentLayer();
    if (history != nullptr) {
        history->beginLayerStroke(strokeLayer);
    }
    if (LayerManager* layers = view != nullptr ? view->getLayerManager() : nullptr;
        layers != nullptr && layers->getCanvasLayerIfAny() != nullptr) {
        brush->setCanvasView(true, static_cast<int32_t>(layers->getCanvasLayerIfAny()->getWidth()),
                             static_cast<int32_t>(layers->getCanvasLayerIfAny()->getHeight()));
    }
    brush->startTouch(p);
}

void CanvasBrushPaintTool::moveTouch(const brelo::PointerPosition& p) { brush->moveTouch(p); }

void CanvasBrushPaintTool::endTouch(const brelo::PointerPosition& p) {
    brush->endTouch(p);
    setIsTouching(false);
    // The stroke is finished on the layer and recorded before the next one can begin.
    processPendingWork();
}

void CanvasBrushPaintTool::tapTouch(const brelo::PointerPosition& p) { brush->clickTouch(p); }

void CanvasBrushPaintTool::cancelTouch() {
    brush->cancelTouch();
    drawnStamps = 0;
    strokeLayer = nullptr;
    if (history != nullptr) {
        history->restoreLayerStroke();
    }
}

void CanvasBrushPaintTool::flushTouch() { processPendingWork(); }

void CanvasBrushPaintTool::finishTouch() { processPendingWork(); }

int32_t CanvasBrushPaintTool::checkDrawable(Layer* layer) { return brush->checkLayerDrawable(layer); }

float CanvasBrushPaintTool::getBrushSize() const { return brush->getDrawingBrushParameter().Thickness; }

bool CanvasBrushPaintTool::canSwitchToEraser() const { return brush->getBrushKind() == BrushTool::kKindBrush; }

void CanvasBrushPaintTool::preDraw() { processPendingWork(); }

StabilizationPaintTool::Kind CanvasBrushPaintTool::getKind() const {
    switch (brush->getBrushKind()) {
        case BrushTool::kKindBrush: return kBrush;
        case BrushTool::kKindEraser: return kEraser;
        case BrushTool::kKindSmudge: return kSmudge;
        case BrushTool::kKindBlur: return kBlur;
        default: return kOther;
    }
}

int32_t CanvasBrushPaintTool::getDrawingModeType() const { return brush->getDrawingModeType(); }

void CanvasBrushPaintTool::processPendingWork() {
    // The engine's own drain would hand the record on before the last stamps are drawn; the
    // same steps are taken here with the drawing between them.
    for (;;) {
        if (!brush->getQueuedEvents().empty()) {
            if (brush->getPhase() == BrushTool::kPhaseIdle) {
                drawnStamps = 0;
            }
            brush->processQueuedTouchEvents();
            drawNewStamps();
        }
        if (brush->getPhase() == BrushTool::kPhaseEnded) {
            brush->finishPendingStroke();
            drawnStamps = 0;
            strokeLayer = nullptr;
        }
        if (brush->getQueuedEvents().empty() && brush->getPhase() != BrushTool::kPhaseEnded) {
            break;
        }
    }
}

void CanvasBrushPaintTool::drawNewStamps() {
    const auto count = static_cast<int32_t>(brush->getBrushPoints().centerPoints.size());
    if (count <= drawnStamps) {
        drawnStamps = std::min(drawnStamps, count);
        return;
    }
    Layer* layer = strokeLayer != nullptr ? strokeLayer : currentLayer();
    LayerManager* layers = view != nullptr ? view->getLayerManager() : nullptr;
    brelo::Texture* tipTexture = ensureTip();
    if (layer == nullptr || layers == nullptr || tipTexture == nullptr || !layer->hasPixels()) {
        drawnStamps = count;
        return;
    }
    if (layer->isCompressed()) {
        layer->decompressFramebuffer(false);
    }
    const int16_t kind = brush->getBrushKind();
    const bool underMask = kind == BrushTool::kKindSmudge || kind == BrushTool::kKindBlur;
    BrushTool::PassLayers pass;
    pass.current = layer->getFramebuffer();
    pass.alphaLocked = layer->getIsAlphaLocked();
    if (SelectionLayer* selection = layers->getSelectionLayerIfAny();
        selection != nullptr && selection->hasPixels() && !selection->getIsAllClear()) {
        pass.selection = selection->getFramebuffer();
    }
    // Blur and smudge work under a mask of their stamps and need scratch layers of canvas
    // size: the manager's drawing and temporary layers and a working layer lent for the pass.
    WorkingLayerScope working;
    if (underMask) {
        pass.drawing = layers->getDrawingLayer()->getFramebuffer();
        layers->getWorkingLayer(&working);
        pass.working = working.get() != nullptr ? working->getFramebuffer() : nullptr;
        if (kind == BrushTool::kKindSmudge) {
            pass.temporary = layers->getTemporaryLayer()->getFramebuffer();
            // The smudge drags colour along from where the stroke came from, towards its newest stamp.
            const BrushPoint& newest = brush->getBrushPoints().centerPoints.back();
            if (auto* smudge = dynamic_cast<BrushToolSmudge*>(brush.get()); smudge != nullptr) {
                smudge->setSmudgeVector(smudge->calculateDragTowards(brelo::Vector(newest.x, newest.y)));
            }
        }
    }
    brelo::Rectangle area;
    brush->drawStampPass(pass, tipTexture, drawnStamps, count - drawnStamps,
                         brush->getPhase() == BrushTool::kPhaseEnded, &area);
    working.release();
    drawnStamps = count;
    if (kind == BrushTool::kKindBrush) {
        layer->setIsAllClear(false);
    }
    layer->markAreaChanged(area);
    if (history != nullptr) {
        history->addStrokeArea(area);
    }
    // The screen shows the composed canvas: it takes the new stamps in before the next frame.
    layers->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
}

brelo::Texture* CanvasBrushPaintTool::ensureTip() {
    if (patternTip != nullptr) {
        return patternTip;
    }
    if (tip == nullptr) {
        brelo::GlState* state = brelo::GlState::getInstance();
        if (state == nullptr || state->getTextureManager() == nullptr) {
            return nullptr;
        }
        tipPixels = roundTipPixels();
        tip = state->getTextureManager()->createPixelTexture(tipPixels.data(),
                                                             brelo::Vector(static_cast<float>(kTipSide),
                                                                           static_cast<float>(kTipSide)));
    }
    return tip.get();
}

}  // namespace veskpaint
