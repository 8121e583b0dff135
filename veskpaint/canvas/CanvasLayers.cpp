#include <memory>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/layer/ClippingsInComposeType.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

namespace {

constexpr uint64_t kVectorFileNotOpened = 0x1001000200000000ULL;
constexpr uint64_t kLayerAddFailedBase = 0x1000200000000ULL;

}  // namespace

void Canvas::startLayerInitialization() {
    if (canvasView == nullptr || firstDrawPending || canvasView->getLifecycleState() != brelo::View::kStateForeground) {
        return;
    }
    LayerManager* layers = canvasView->getLayerManager();
    if (layers == nullptr) {
        throw brelo::Exception(kVectorFileNotOpened, U"Vector file isn't opened.");
    }
    if (canvasView->isReplayMode()) {
        const int32_t version = canvasView->getArtFileVersion();
        if (version > CanvasView::kNewestReadableFileVersion) {
            canvasView->showNewerFileAlert(version);
            return;
        }
        layerInitializationStarted = true;
        canvasView->onCanvasReady();
        return;
    }
    if (layers->getCanvasLayerIfAny() == nullptr) {
        layers->initialize(artworkSize.x, artworkSize.y);
    }
    if (layers->getLayerCount() == 0) {
        createInitialLayer();
    }
    initializeLayerFinish();
}

void Canvas::createInitialLayer() {
    LayerManager* layers = canvasView->getLayerManager();
    auto chunk = std::make_unique<ManageLayerChunk>();
    chunk->setOperationTime(brelo::SystemClock::getCurrentTime());
    chunk->setBackNodes(layers->createLayerSubChunkList());
    chunk->BackCurrentLayerNo = layers->getCurrentLayer() != nullptr ? layers->getCurrentLayer()->getLayerId()
                                                                     : ManageLayerChunk::kNoLayer;
    chunk->LayerBgColor = brelo::Color(255, 255, 255, 0);
    Layer* layer = layers->addNewLayer(nullptr);
    if (layer == nullptr) {
        const int32_t count = layers->getLayerCount();
        throw brelo::Exception(static_cast<uint64_t>(count) * 0x10000ULL + kLayerAddFailedBase,
                               brelo::String(U"Can't add a layer.(") + brelo::String::fromInt(count) + U")");
    }
    chunk->CommandType = ManageLayerChunk::kAutoAdd;
    layers->setCurrentLayer(layer, false);
    ManageLayerChunk::LayerList targets;
    targets.push_back(std::make_unique<LayerSubChunk>(layer->getRecord()));
    chunk->setTargetLayers(std::move(targets));
    chunk->setNowNodes(layers->createLayerSubChunkList());
    chunk->CurrentLayerNo = layer->getLayerId();
    if (CanvasEditRecorder* recorder = canvasView->getEditRecorder(); recorder != nullptr) {
        recorder->addChunkToPaintVectorFile(std::move(chunk));
    }
}

void Canvas::initializeLayerFinish() {
    LayerManager* layers = canvasView->getLayerManager();
    layers->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    if (canvasView->getCurrentPaintTool() == nullptr) {
        canvasView->changeCurrentTool(canvasView->getStoredToolType(), false);
    }
    layerInitializationStarted = true;
    canvasView->onCanvasReady();
}

}  // namespace veskpaint
