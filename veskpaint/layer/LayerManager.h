#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/gl/TextureManagerListeners.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/TaskObject.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/layer/ClippingsInComposeType.h"

namespace brelo {
class ClipboardData;
class Texture;
}

namespace veskpaint {

class Layer;
class CanvasPaperTextureSource;
class LayerFolder;
class ClipboardLayerDataChunk;
class LayerImageStore;
class LayerPasteListener;
class LayerManagerListener;
class LayerRestoreSource;
class MetaInfoChunk;
class SelectionLayer;
class WorkingLayerScope;

// Owns the layer tree of one canvas (under the canvas layer, the root folder), the special
// layers beside it (selection, drawing, temporary), the current layer and a pool of working
// layers, and composes the canvas.
class LayerManager : public brelo::TaskObject, public brelo::TextureNeedCompressionListener {
public:
    static constexpr int32_t LAYER_ID_NOT_EXISTS = static_cast<int32_t>(0x80000000u);
    static constexpr uint64_t kInvalidSizeCode = 0x0001001000000000ULL;
    static constexpr int32_t kDefaultArtVersion = 1400;
    // Idle working layers kept for the next borrower.
    static constexpr size_t kIdleWorkingLayers = 2;
    static constexpr uint64_t kUnavailableLayerCode = 0x1000200000000ULL;

    // Main-thread tasks that the background restore of an artwork posts.
    static constexpr int kTaskCreateLayer = 101;
    static constexpr int kTaskReadPixels = 102;
    static constexpr int kTaskClearLayers = 106;
    static constexpr int kTaskRestoreCurrentLayer = 107;
    static constexpr int kTaskUpdateTextureMemoryLimits = 108;
    struct TaskParameter {
        LayerSubChunk record;
        brelo::Vector size;
        float scale = 1.0f;
        bool createFramebuffer = true;
        // Task 101 leaves the made layer here for the poster; task 102 reads this layer.
        std::unique_ptr<Layer> layer;
        Layer* source = nullptr;
        std::vector<uint8_t> pixels;
        // Task 101 of a restore puts the layer on top of the canvas layer (or, for the
        // selection record, into the selection layer) instead of handing it back.
        bool appendToCanvas = false;
        Layer* appended = nullptr;
        MetaInfoChunk* meta = nullptr;
        uint64_t textureCacheSize = 0;
        ~TaskParameter();
    };
    // Runs a posted task; the parameter of task 101 stays with the poster, the others are deleted.
    void runTask(int what, void* parameter) override;

    // With watchTextureMemory the manager compresses layers when texture memory runs short.
    explicit LayerManager(bool watchTextureMemory = false);
    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;
    ~LayerManager() override;

    // Sets the canvas size and makes the canvas layer.
    LayerFolder* initialize(float width, float height);
    brelo::Vector getCanvasSize() const { return canvasSize; }
    brelo::Vector getSize(bool swapped) const;
    void setCanvasSize(const brelo::Vector& size);

    // Special layers: each getter makes its layer on first use.
    LayerFolder* getCanvasLayer();
    LayerFolder* getCanvasLayerIfAny() const { return canvasLayer.get(); }
    SelectionLayer* getSelectionLayer();
    SelectionLayer* getSelectionLayerIfAny() const;
    Layer* getDrawingLayer();
    Layer* getDrawingLayerIfAny() const { return drawingLayer.get(); }
    Layer* getTemporaryLayer();
    // A drawing layer of canvas size; discard makes a fresh one, forceRecreate one that keeps
    // the old one's colour settings.
    Layer* prepareDrawingLayer(bool firstFlag, bool forceRecreate, bool discard);
    void deleteDrawingLayer();

    // The current layer; never set to null through this call.
    Layer* getCurrentLayer() const { return currentLayer; }
    Layer* setCurrentLayer(Layer* layer, bool notify);
    void markCurrentLayerAreaChanged(const brelo::Rectangle& area);
    void markCurrentLayerAllChanged();
    bool isCurrentLayerRasterDrawable() const;

    // Numbering and lookup over the canvas layer's descendants, bottom to top.
    int32_t getNextLayerId() const { return nextLayerId; }
    int32_t takeNextLayerId() { return nextLayerId++; }
    void updateNextLayerId(int32_t id);
    Layer* getLayerById(int32_t id) const;
    LayerFolder* getFolderById(int32_t id) const;
    Layer* getLayerByIndex(int32_t index) const;
    int32_t getLayerIndex(const Layer* layer) const;
    int32_t getLayerCount() const;

    // Canvas-wide settings.
    void setCanvasBackgroundColor(const brelo::Color& color);
    void setCanvasPaperType(int32_t type);
    int32_t getCanvasPaperType() const;
    // The paper images: by default the texture manager's paper textures.
    void setPaperTextureSource(CanvasPaperTextureSource* source) { paperTextureSource = source; }
    brelo::Texture* getPaperTexture(int32_t paperType) const;
    bool isBackgroundTransparent() const;
    int32_t getArtVersion() const { return artVersion; }
    void setArtVersion(int32_t version) { artVersion = version; }

    // Where the layers keep backups and undo pixels (not owned); a shared memory store
    // when none was given.
    void setImageStore(LayerImageStore* store) { imageStore = store; }
    LayerImageStore* getImageStore() const;

    // Listeners (not owned).
    void addListener(LayerManagerListener* listener);
    void removeListener(LayerManagerListener* listener);
    void notifyLayerReplaced(Layer* old, Layer* replacement);
    // A layer being destroyed: nothing may keep pointing at it.
    void forgetLayer(Layer* layer);

    // Working layers: canvas-size scratch layers lent for one operation.
    WorkingLayerScope* getWorkingLayer(WorkingLayerScope* out);
    void releaseWorkingLayer(Layer* layer);
    size_t getWorkingLayerPoolSize() const { return workingLayers.size(); }

    // Composition of the canvas layer.
    void composeCanvas(brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings);
    void composeCanvasWithAllParameters(bool transparentBackground, brelo::ComposeBlendType strokeBlend,
                                        ClippingsInComposeType clippings);
    void composeCanvasWithParameters(bool transparentBackground, brelo::ComposeBlendType strokeBlend,
                                     ClippingsInComposeType clippings);
    void composeCanvasWithDrawingLayerBlend();
    void composeCanvasWithDrawingLayerBlend(bool transparentBackground);
    // Draws one layer, or one clipping group (the base and the layers clipped onto it,
    // bottom-up), into target.
    void drawLayerForComposeCanvas(Layer* target, Layer* layer, const brelo::Rectangle& area,
                                   const std::vector<Layer*>& clippedLayers,
                                   const std::vector<brelo::Rectangle>& clippedAreas, Layer* current,
                                   bool transparentTarget, brelo::ComposeBlendType strokeBlend,
                                   ClippingsInComposeType clippings);
    Layer* getClippingReferenceLayer(const Layer* layer, ClippingsInComposeType clippings) const;

    // Display: the composed canvas at (x, y) with size (width, height), turned by angle
    // degrees, over the tile or the background colour, with the stroke and selection overlays.
    void drawCanvas(float x, float y, float width, float height, float angle, bool unused, bool strokeOnTop,
                    bool selectionEditing, bool showCanvas, bool showSelectionOutline, float alpha);
    void drawCanvasElements(float x, float y, float width, float height, float angle, float alpha, bool useTile,
                            bool strokeOverlay, bool selectionOverlay, bool selectionOutline, bool strokeOnTop,
                            bool strokeAsSelection, bool showCanvas);
    brelo::Color getCanvasBackgroundColor() const;
    // The tile under a transparent canvas: texture 3 under a dark background colour, else 2.
    int32_t getTileTextureIndex() const;
    void setUsesTile(bool value) { usesTile = value; }
    void setCanvasZoomLinear(bool value) { canvasZoomLinear = value; }

    // The layer factory: a layer of the record's class. Vector and adjustment layers are made
    // by their own subsystem and are refused here.
    std::unique_ptr<Layer> createLayer(const LayerSubChunk& record, const brelo::Vector& size, float scale,
                                       bool createFramebuffer, bool boxedFramebuffer);
    std::unique_ptr<Layer> createLayerWithData(const LayerSubChunk& record, const brelo::Vector& size, float scale,
                                               const uint8_t* pixels);
    // A raster layer outside the tree (id -11), owned by the caller; pixels top row first.
    std::unique_ptr<Layer> createDetachedLayer(const brelo::Vector& size, float scale, const uint8_t* pixels,
                                               bool createEmptyFramebuffer);
    std::unique_ptr<Layer> createSolidColorLayer(const brelo::Color& color);
    std::unique_ptr<Layer> cloneLayer(const Layer* source, bool asRaster, bool recursive,
                                      const std::unordered_map<int32_t, int32_t>* idMap);
    Layer* copyLayer(Layer* position, Layer* source, bool asRaster, const std::unordered_map<int32_t, int32_t>* idMap);
    // Merges a layer into the one below it; false when there is none or it is a folder.
    bool composeLayerDown(Layer* layer, int32_t mode);
    int32_t countRasterLayers() const;

    // Canvas size changes. area is a rectangle over the canvas as shown in oldOrientation
    // (quarter turns); parts outside the old canvas become transparent. A result wider than
    // tall is stored turned a quarter turn back, so that the stored canvas is upright.
    void changeCanvasSize(brelo::Rectangle& area, int32_t oldOrientation, int32_t newOrientation, int32_t changeKind,
                          bool notify);
    // Scales every layer to newSize (as shown in oldOrientation). Filters are GL filter
    // kinds (0 nearest, 1 linear, 5 linear with mipmaps); interpolation 1 or 2 shrinks on the
    // CPU resampler (2 its smooth form), 0 always scales on the GPU.
    void resizeCanvas(bool resizeBrushShapes, brelo::Vector newSize, int32_t minFilter, int32_t magFilter,
                      int32_t interpolation, int32_t oldOrientation, int32_t newOrientation, int32_t changeKind,
                      bool refreshVectorLayers);

    // Builds the layer tree of an opened drawing on a worker thread: layers are made and
    // written by main-thread tasks, images decoded here. receiver's task receiverTask runs
    // after each layer (with a TaskParameter holding the layer) when both are given. A
    // failure leaves the canvas marked incomplete (the end of editing must then not write
    // its layers back over the file) and propagates.
    static constexpr uint64_t kFileNotOpenedCode = 0x1001000200000000ULL;
    static constexpr uint64_t kUnreadableChunkCode = 0xCE00000100000000ULL;
    void restoreLayersOnBackground(LayerRestoreSource* file, int32_t direction, brelo::TaskObject* receiver,
                                   int receiverTask);
    bool isCanvasIncomplete() const { return canvasIncomplete; }
    bool getIsRestoringStructure() const { return isRestoringStructure; }
    // Makes the stored current layer (1-based over the descendants, count + 1 the selection
    // layer) current.
    void restoreCurrentLayer(const MetaInfoChunk* meta);
    // Puts the layers appended in order under the folders the parent map names.
    void restoreStructure(const std::unordered_map<int32_t, int32_t>& parents);

    // Bakes a raster layer's opacity and blend into its pixels (opacity 1, normal blend
    // after); null when the layer may not be processed or is not a raster layer.
    Layer* rasterizeLayer(Layer* layer);
    // Rebuilds a special layer (negative id) from an RGBA image, scaled to the canvas with
    // fitToCanvas; null for other layers.
    Layer* resizeSpecialLayerFromImage(const brelo::PlainImageInner<true>& image, Layer* special, bool fitToCanvas,
                                       bool nearest);

    // The clipboard. A paste reads the items of a clipboard answer: layer data of this
    // application pastes layers, shapes go to the shape tools, anything else is placed as an
    // image through the listener.
    void setPasteListener(LayerPasteListener* listener) { pasteListener = listener; }
    void setClipboardDirectory(const brelo::String& directory) { clipboardDirectory = directory; }
    const brelo::String& getClipboardDirectory() const { return clipboardDirectory; }
    void setMaximumCanvasSide(int32_t side) { maximumCanvasSide = side; }
    brelo::PlainImageInner<true>* getPlainImage() const { return plainImage.get(); }
    void pasteFromClipboard(std::vector<std::unique_ptr<brelo::ClipboardData>> items, int32_t orientation,
                            int32_t positionIndex);
    // Layers of a layer copy, each from its cache file, above the current layer; false
    // (nothing pasted) when a raster layer's file is missing.
    bool pasteLayers(const ClipboardLayerDataChunk& data, int32_t orientation, const brelo::Vector* sourceCanvasSize);
    bool fitImageForPaste(const brelo::PlainImageInner<true>& image, brelo::PlainImageInner<true>* out,
                          int32_t orientation) const;
    brelo::Vector calculatePastePosition(brelo::Vector point, brelo::Vector step, int32_t count) const;
    // Progress of a running copy: 0 idle, 1 running, 2 done; the copied image 1 nothing, 2 content.
    void setClipboardWriteState(int32_t state, bool failed);
    void setCopyOperationState(int32_t state) { copyOperationState = state; }
    void setCopiedImageState(int32_t state) { copiedImageState = state; }
    int32_t getClipboardWriteState() const { return clipboardWriteState; }
    int32_t getCopyOperationState() const { return copyOperationState; }
    void showClipboardCopyResult(bool isMove);

    // Turns a folder into one layer holding its composed image (only the selected part
    // when a selection exists) in the folder's place; null when it holds no layer.
    Layer* mergeFolder(LayerFolder* folder);
    // Moves a layer of the tree into folder directly above below (at its bottom when below is
    // not a child of it).
    void moveLayer(Layer* layer, Layer* below, LayerFolder* folder);
    bool hasCanvasPaper(bool enabled) const;
    bool hasOpaqueCanvasBackground(bool enabled) const;
    static bool isSelectionToolType(int32_t toolType) { return toolType == 4 || toolType == 5; }

    // Tree edits.
    Layer* addLayerWithSubChunk(LayerSubChunk& record, bool createEmptyFramebuffer, bool createFramebuffer,
                                Layer* position);
    Layer* addNewLayer(Layer* position);
    LayerFolder* addNewFolder(Layer* position);
    Layer* addLayerFromSubChunk(const LayerSubChunk& record);
    Layer* replaceLayerFromSubChunk(const LayerSubChunk& record);
    bool removeLayer(int32_t index);
    bool removeLayerById(int32_t id);
    void clearLayers();
    std::vector<int32_t> getIdListIf(const std::function<bool(const LayerSubChunk&)>& predicate) const;
    std::vector<int32_t> getLayerIdList() const;
    std::vector<int32_t> getFolderIdList() const;
    std::vector<int32_t> getNodeIdList() const;
    std::vector<std::unique_ptr<LayerSubChunk>> createLayerSubChunkList() const;
    std::unordered_map<int32_t, int32_t> getParentIdMap() const;
    std::vector<Layer*> getLockedLayers(Layer* layer, bool withAncestors, bool withSelection);
    static Layer* getClosedAncestor(Layer* layer);
    Layer* getClosedAncestorOfCurrentLayer();
    static void openAncestorFolders(Layer* layer);
    bool isClippingBaseLayer(Layer* layer) const;
    void updateIsAllClearOfAllLayers();
    static void setLayersLocked(const std::vector<Layer*>& layers, bool locked);

    // Composes carrier over backdrop into target with a blend given as a layer operator,
    // read the way the artwork's version drew it.
    void composeWithBlendType(bool useWhiteForm, bool maskFlag, bool flag, const brelo::Rectangle* area,
                              LayerOperator blendType, Layer* backdrop, Layer* target, Layer* carrier, Layer* second,
                              SelectionLayer* selection);
    LayerOperator mapBlendTypeForVersion(LayerOperator blendType) const;
    bool isArtVersionBefore560() const { return artVersion < 560; }
    bool isArtVersionBefore1220() const { return artVersion < 1220; }
    bool isArtVersionBefore1400() const { return artVersion < 1400; }

    // Sets a layer's state for a while; the returned scope puts it back.
    static brelo::FinallyScope<std::function<void()>> setTemporaryState(Layer* layer, bool visible, LayerOperator op,
                                                                        const brelo::Color& color, float opacity,
                                                                        bool alphaLocked);

    // Compression budget: the configured texture cache size becomes the memory limit, and
    // compression is asked for when less than one canvas of it is left.
    void updateTextureMemoryLimits(uint64_t textureCacheSize);
    void onTextureNeedCompression(uint64_t bytesOverThreshold) override;
    void onExceedNeedCompressionSize(uint64_t excess);
    // 2 on the path from the current layer to the root, 1 beside it, 0 inside those.
    void updateLayerCompressionPriority();

private:
    struct WorkingEntry {
        std::unique_ptr<Layer> layer;
        bool inUse = false;
        bool discardOnRelease = false;
    };

    void flagRegroupBetween(Layer* previous, Layer* layer);
    // Makes the drawing, temporary and idle working layers anew at the canvas size.
    void rebuildSpecialLayers();

    brelo::Vector canvasSize;
    int32_t nextLayerId = 0;
    int32_t artVersion = kDefaultArtVersion;
    std::unique_ptr<LayerFolder> canvasLayer;
    std::unique_ptr<SelectionLayer> selectionLayer;
    std::unique_ptr<Layer> drawingLayer;
    std::unique_ptr<Layer> temporaryLayer;
    Layer* currentLayer = nullptr;
    std::vector<WorkingEntry> workingLayers;
    std::vector<LayerManagerListener*> listeners;
    bool isTearingDown = false;
    bool watchesTextureMemory = false;
    CanvasPaperTextureSource* paperTextureSource = nullptr;
    LayerImageStore* imageStore = nullptr;
    bool canvasIncomplete = false;
    LayerPasteListener* pasteListener = nullptr;
    brelo::String clipboardDirectory;
    int32_t maximumCanvasSide = 16384;
    std::unique_ptr<brelo::PlainImageInner<true>> plainImage;
    int32_t clipboardWriteState = 0;
    int32_t copyOperationState = 0;
    int32_t copiedImageState = 0;
    bool clipboardWriteFailed = false;
    bool isRestoringStructure = false;
    bool usesTile = false;
    bool canvasZoomLinear = false;
};

}  // namespace veskpaint
