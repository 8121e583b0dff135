#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BoxTexture.h"
#include "brelo/gl/FramebufferListener.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/TaskObject.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/layer/ClippingsInComposeType.h"

namespace brelo {
class ClipboardData;
class Framebuffer;
class OutputStream;
}

namespace veskpaint {

class Chunk;
class FolderNodeSubChunk;
class ImageChunk;
class LayerFolder;
class LayerImage;
class LayerImageBuffer;
class LayerImageStore;
class LayerManager;
class UndoCacheChunk;

// One layer of the open canvas: a framebuffer of pixels and its stored record. Folders,
// the selection layer and the manager's special layers derive from it; special layers are
// told apart by their negative ids.
class Layer : public brelo::FramebufferListener, public brelo::WeakProvider, public brelo::TaskObject {
public:
    // A record that the image restore, the undo restore or another layer's data cannot use.
    static constexpr uint64_t kInvalidRecordCode = 0x0001000100000000ULL;

    // Main-thread tasks that worker threads post to a layer.
    static constexpr int kTaskWritePixels = 100;
    static constexpr int kTaskReadSubPixels = 101;
    static constexpr int kTaskWriteSubPixels = 102;
    static constexpr int kTaskReadPixels = 103;
    static constexpr int kTaskRestoreImage = 104;
    static constexpr int kTaskInvertHorizontal = 105;
    static constexpr int kTaskInvertVertical = 106;
    static constexpr int kTaskInvertColor = 107;
    static constexpr int kTaskCompress = 108;
    struct TaskParameter {
        // Pixels, rows from the bottom; reads fill it up to length bytes.
        std::unique_ptr<uint8_t[]> pixels;
        int64_t length = 0;
        bool isAllClear = false;
        brelo::Rectangle rectangle;
        brelo::Rectangle sourceRectangle;
        float value1 = 0.0f;
        float value2 = 0.0f;
    };

    static constexpr uint64_t kInvalidSizeCode = 0x1001000000000ULL;
    static constexpr uint64_t kFormatMismatchCode = 0x1000100000000ULL;
    static constexpr uint64_t kMissingStateCode = 0x1000200000000ULL;

    static constexpr int32_t kSelectionLayerId = -1;
    static constexpr int32_t kDrawingLayerId = -2;
    static constexpr int32_t kTemporaryLayerId = -4;
    static constexpr int32_t kCanvasLayerId = -5;
    static constexpr int32_t kDetachedLayerId = -11;

    // The cleared pixel of a layer: white with alpha 0.
    static constexpr brelo::Color kClearColor = brelo::Color(255, 255, 255, 0);
    static constexpr uint32_t kOptionNoAlphaMask = 1;

    // Layer operators this class treats specially.
    static constexpr LayerOperator kOperatorNormal = 0;
    static constexpr LayerOperator kOperatorAdd = 1;
    static constexpr LayerOperator kOperatorOverwriteAlpha = 4;
    static constexpr LayerOperator kOperatorSubtract = 7;
    static constexpr LayerOperator kOperatorOverwrite = 8;
    static constexpr LayerOperator kOperatorAlphaBlend10 = 10;
    static constexpr LayerOperator kOperatorAlphaBlend12 = 12;
    static constexpr LayerOperator kLastComposeOperator = 43;

    // What a block-compressed layer remembers of the framebuffer it replaced.
    struct CompressionRecord {
        brelo::Rectangle boxRectangle;
        brelo::Rectangle imageRectangle;
        brelo::Rectangle realBoundingBox;
        brelo::Vector fullSize;
        int32_t swapOutType = 0;
        brelo::Color clearColor = brelo::Color(0, 0, 0, 255);
        uint32_t colorMask = 0;
        bool filtering = false;
    };

    Layer(LayerManager* manager, int32_t id, float width, float height, float scale, bool createFramebuffer);
    // A layer for an existing record; the record's id is kept.
    Layer(LayerManager* manager, const LayerSubChunk& record, float width, float height, float scale,
          bool createFramebuffer);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer() override;

    // Identity and kind.
    int32_t getLayerId() const { return record.LayerID; }
    void setLayerId(int32_t id) { record.LayerID = id; }
    const LayerSubChunk& getLayerSubChunk() const { return record; }
    LayerSubChunk& getRecord() { return record; }
    // Takes the record's settings; a folder record on a plain layer (or the reverse) is
    // incompatible and leaves the layer as it was.
    void setLayerSubChunk(const LayerSubChunk& value);
    brelo::String getKindName() const;
    LayerKind getLayerKind() const;
    int32_t getLayerContentType() const;
    brelo::String getStateName(int32_t state) const;
    virtual bool isFolder() const { return false; }
    bool isAdjustmentLayer() const { return (record.Flag2 & LayerSubChunk::kFlag2AdjustmentLayer) != 0; }
    bool isVectorLayer() const { return (record.Flag & LayerSubChunk::kFlagShapeLayer) != 0; }
    bool isSelectionLayer() const { return record.LayerID == kSelectionLayerId; }
    bool isSpecialLayer() const { return record.LayerID < 0; }
    LayerManager* getManager() const { return manager; }
    brelo::String getName() const { return record.LayerName; }
    void setName(const brelo::String& name) { record.LayerName = name; }

    // Record flags and blend settings; changes that alter the picture mark the layer.
    bool getIsVisible() const { return (record.Flag & LayerSubChunk::kFlagVisible) != 0; }
    void setIsVisible(bool visible);
    bool getIsClipping() const { return (record.Flag & LayerSubChunk::kFlagClipping) != 0; }
    void setIsClipping(bool clipping);
    bool getIsAlphaLocked() const { return (record.Flag & LayerSubChunk::kFlagAlphaLocked) != 0; }
    void setIsAlphaLocked(bool locked);
    bool getIsPlacedBlack() const { return (record.Flag & LayerSubChunk::kFlagPlacedBlack) != 0; }
    bool getIsPlacedWhite() const { return (record.Flag & LayerSubChunk::kFlagPlacedWhite) != 0; }
    int32_t getColorMode() const { return record.Flag2 & LayerSubChunk::kFlag2ColorModeMask; }
    bool getIsOpaqueFormat() const { return (record.Flag2 & kFlag2OpaqueFormat) != 0; }
    bool getIsNoAlphaMask() const { return (options & kOptionNoAlphaMask) != 0; }
    void setIsNoAlphaMask(bool value);
    bool getUsesRecordIntegers() const { return (record.Flag2 & kFlag2RecordIntegers) != 0; }
    bool getIsLockedBit() const { return (record.Flag2 & LayerSubChunk::kFlag2Locked) != 0; }
    void setIsLockedBit(bool locked);
    bool getIsFolderClosed() const { return (record.Flag2 & LayerSubChunk::kFlag2Bit7) != 0; }
    float getAlpha() const { return record.Alpha; }
    void setAlpha(float alpha);
    LayerOperator getOperator() const { return record.Operator; }
    void setOperator(LayerOperator op);
    brelo::Color getFirstColor() const { return firstColor; }
    brelo::Color setFirstColor(const brelo::Color& color);
    brelo::Color getSecondColor() const { return secondColor; }
    void setSecondColor(const brelo::Color& color) { secondColor = color; }
    float getScale() const { return scale; }
    bool needsScaledSampling() const { return scale != 1.0f && scale != -1.0f; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    brelo::Vector getSize() const { return brelo::Vector(width, height); }
    bool getNoShrink() const { return noShrink; }
    void setNoShrink(bool value) { noShrink = value; }
    static brelo::TextureParameterMap getTextureParameters(const Layer* layer);

    // Tree links. The raw parent may be an implicit folder; the parent folder is the
    // nearest real one, and finding it refreshes the record's parent id.
    LayerFolder* getRawParentFolder() const { return parentFolder; }
    LayerFolder* getParentFolder();
    void updateParentFolderId() { getParentFolder(); }
    // The sibling offset places away in the raw parent's child list; null past either end.
    Layer* getSiblingLayer(int32_t offset) const;
    int32_t getIndexInParent() const;

    // Clipping and visibility.
    virtual bool canBeClippingBase() const { return !isAdjustmentLayer(); }
    bool isClippingEffective() const;
    bool canBeClipped() const;
    Layer* getClippingBaseLayer() const;
    LayerFolder* searchClippingAncestor(const LayerFolder* top);
    int32_t getClippingBaseVisibilityState(bool ancestor) const;
    int32_t getVisibilityState();
    bool areAncestorsVisible();
    bool areAncestorsOpenUpTo(const LayerFolder* top);
    bool isOpaqueUpTo(const LayerFolder* top);
    bool isVisibleUpTo(const LayerFolder* top);
    bool isLocked();
    bool isInLockedFolder();
    bool isBlendOperator() const;
    LayerFolder* getOutermostClosedFolder(const LayerFolder* top);
    bool allowProcess(int32_t type, bool flag);
    bool hasPatternBlend(bool first, bool flag);
    virtual bool hasOwnPixels() const { return true; }
    virtual bool hasVectorContent() const { return isVectorLayer(); }
    virtual bool hasBrushShapes() const { return false; }
    // Whether drawing this layer changes how the layers above it reach the target.
    virtual bool containsSpecialEffect() const { return false; }

    // Pixels.
    bool hasFramebuffer() const { return framebuffer != nullptr; }
    bool hasPixels() const { return hasFramebuffer() || isCompressed(); }
    bool isCompressed() const { return positionBuffer != nullptr && blockImageBuffer != nullptr; }
    brelo::Framebuffer* getFramebuffer();
    brelo::Framebuffer* getStoredFramebuffer() const { return framebuffer.get(); }
    virtual void createFramebuffer(bool minimal);
    void setFramebuffer(std::unique_ptr<brelo::Framebuffer> replacement);
    std::unique_ptr<brelo::Framebuffer> takeFramebuffer();
    virtual void deleteFramebuffer();
    // What a shader samples: the framebuffer, or the compressed pair with its layout.
    brelo::BoxTexture getTextureSource();
    brelo::FinallyScope<std::function<void()>> enableKeepCurrentCompressionStateScope();
    bool getKeepCurrentCompressionState() const { return keepCurrentCompressionState; }
    void setKeepCurrentCompressionState(bool value) { keepCurrentCompressionState = value; }

    // Changed areas; special layers ignore them.
    void markAreaChanged(const brelo::Rectangle& area);
    void markBoundingBoxChanged();
    void markWholeAreaChanged();
    void clearChangedArea();
    brelo::Rectangle getChangedAreaForCompose() const;
    const brelo::Rectangle& getChangedArea() const { return changedArea; }
    bool getIsChanged() const { return isChanged; }

    // Bounding boxes, in canvas units; empty when nothing counts as content.
    void calculateBoundingBox(brelo::Rectangle* out);
    brelo::Rectangle getRealBoundingBoxIndirect();

    // Emptiness.
    virtual bool getIsAllClear() const;
    virtual void setIsAllClear(bool clear);
    virtual void addOpacity(bool stillClear);
    void addOpacity() { setIsAllClear(false); }
    virtual void updateIsAllClear();

    // Colour parameters of the framebuffer from the record: swap-out type, clear colour and
    // the channels that count as content.
    virtual void setSwapOutType(int32_t type);
    virtual int32_t getSwapOutType() const;
    void refreshFramebufferColorParameters();
    static brelo::Color getSwapOutClearColor(int32_t type);

    // Drawing into the bound target: at (x, y), turned by rotation degrees, tinted by the
    // first colour with alpha × the argument, blended by the operator.
    void drawTexture(float x, float y, float rotation, const brelo::Rectangle& area, float alpha, bool skipIfClear);
    void drawTextureWithCoord(float x, float y, float rotation, const brelo::Rectangle& area,
                              const brelo::Vector texCoords[4], float alpha, bool skipIfClear);
    virtual void draw(float x, float y, float w, float h, float rotation, float alpha, bool skipIfClear);
    void drawIgnoreRgb(float x, float y, float w, float h, float rotation, float alpha, bool skipIfClear);

    // Drawing: composition of this layer into a target for canvas and folder composition.
    virtual void drawTexture(Layer* target, const brelo::Vector vertices[4], const brelo::Vector texCoords[4],
                             std::unique_ptr<brelo::TextureParameterMap> parameters, bool transparentTarget,
                             brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings, bool force,
                             float value);
    void drawLayerEx(const brelo::Vector vertices[4], const brelo::Vector texCoords[4], Layer* target,
                     Layer* drawingLayer, Layer* selection, Layer* backdrop, brelo::ComposeBlendType strokeBlend,
                     bool mergeDrawing, bool transparentTarget, float value);
    void drawLayer(Layer* source, const brelo::Vector vertices[4], const brelo::Vector texCoords[4], Layer* target,
                   Layer* clipBase, Layer* drawingLayer, brelo::ComposeBlendType strokeBlend, const brelo::Color& color,
                   LayerOperator op, bool mergeDrawing, bool transparentTarget, float value);
    // Draws source's pixels under the blending the caller set, tinted by color.
    void drawTextureQuad(Layer* source, const brelo::Vector vertices[4], const brelo::Vector texCoords[4],
                         const brelo::Color& color);
    // Composes this layer over backdrop into target with an explicit blend, given as a layer
    // operator, as the commit of a stroke or a transform does; area null means the whole layer.
    void composeToLayerWithRectangle(Layer* backdrop, Layer* target, Layer* second, const brelo::Rectangle* area,
                                     bool flagE, int32_t mode, LayerOperator op);
    void composeToLayer(Layer* backdrop, Layer* target, Layer* second, bool flagE, int32_t mode, LayerOperator op);
    void composeToLayerWithMaskAndRectangle(bool flagC, Layer* backdrop, Layer* target, Layer* second, Layer* mask,
                                            const brelo::Rectangle* area, bool flagE, int32_t mode,
                                            LayerOperator op);
    void composeWhiteToLayerWithRectangle(Layer* backdrop, Layer* target, Layer* second, const brelo::Rectangle* area,
                                          bool flagE, LayerOperator op);
    // The quad, texture coordinates and compose key bits for composing this layer.
    void prepareComposeParameters(const brelo::Rectangle& area, LayerOperator op, bool withMask, bool flagC, bool fetch,
                                  bool flagE, const Layer& reference, brelo::Vector vertices[4],
                                  brelo::Vector texCoords[4], uint64_t& key, Layer** second) const;
    void executeCompose(Layer* destination, uint64_t key, const brelo::Vector vertices[4], Layer* base, Layer* mask,
                        Layer* second, const brelo::Vector texCoords[4], const brelo::Color& color,
                        const brelo::Color& secondColor, int32_t mode);
    // Draws the whole layer into target with its opacity and plain blending.
    virtual void drawToLayer(Layer* target);
    brelo::BlendConfiguration getBlendConfiguration() const;

    // Pixel operations.
    virtual void clear();
    virtual void clearWithRectangle(const brelo::Rectangle& area);
    virtual void fillColor(const brelo::Color& color);
    void fillColor(const brelo::Rectangle& area, const brelo::Color& color);
    // Copies the channels chosen from this layer into target under the given quad.
    void copyToLayerVertices(Layer* target, const brelo::Vector vertices[4], const brelo::Vector sourcePositions[4],
                             bool copyColor, bool copyAlpha, bool linear);
    void copyToLayerTexCoord(Layer* target, const brelo::Vector vertices[4], const brelo::Vector texCoords[4],
                             bool copyColor, bool copyAlpha, bool linear);
    void copyToRectangleOfLayer(Layer* target, float x, float y, float w, float h, const brelo::Vector texCoords[4],
                                bool copyColor, bool copyAlpha, bool linear);
    virtual void copyToLayer(Layer* target);
    // Reads the layer's pixels as RGBA rows, top row first; compressed layers are read
    // through a decompressed copy.
    std::vector<uint8_t> readPixelsTopDown();
    // Writes RGBA rows, top row first, over the whole layer and marks it changed.
    void writePixelsTopDown(const uint8_t* pixels);

    // Block compression: the compressed pair and the record of what they replaced.
    brelo::Framebuffer* getPositionBuffer() const { return positionBuffer.get(); }
    brelo::Framebuffer* getBlockImageBuffer() const { return blockImageBuffer.get(); }
    const CompressionRecord& getCompressionRecord() const { return compressionRecord; }
    int32_t getCompressionPriority() const { return compressionPriority; }
    void setCompressionPriority(int32_t value) { compressionPriority = value; }
    brelo::Vector getBlockSize() const { return blockSize; }
    int32_t getBlockColumns() const { return blockColumns; }
    double getCompressionRatio() const { return compressionRatio; }
    // Replaces the framebuffer by the compressed pair (4 × 4 or 8 × 8 blocks) when allowed
    // and worth it; false leaves the layer exactly as it was.
    bool compressWithBlockSize(const brelo::Vector& block);
    bool compress();
    // Puts a full framebuffer back in place of the compressed pair; nothing when not
    // compressed. Layers are not boxed, so keepBox changes nothing.
    void decompressFramebuffer(bool keepBox);
    bool canCompress() const;

    // Draws this layer over the whole of target with normal blending, keeping target's alpha.
    void blendNormallyToOpaqueLayer(Layer* target);
    // The thumbnail for the layer panel, redrawn only when the pixels changed; null with
    // useLayerItself set when the limit is not smaller than the layer (the caller draws the
    // layer itself), or when the layer has nothing to show.
    brelo::Framebuffer* getComposedDrawingFramebuffer(brelo::Vector size, brelo::Vector limit, bool boundingBoxMode,
                                                      bool* useLayerItself, bool* redrawn);
    // Draws source into the bound thumbnail: its bounding box fitted, or the whole layer covering it.
    void drawThumbnailOfBoundingBox(Layer* source);
    void drawThumbnailOfWholeLayer(Layer* source);
    bool getIsDrawingCacheDirty() const { return isDrawingCacheDirty; }

    // Backups of the pixels for undo and for operations that put them back; the images
    // live in the manager's image store.
    virtual void copySwapInfoFrom(Layer* source);
    brelo::FinallyScope<std::function<void()>> backupSwapInfo(const std::shared_ptr<Layer*>& target);
    virtual void swapFrameBuffers(Layer* other);
    virtual void createBackup(const brelo::Rectangle& area);
    virtual void createBackup(bool withShapes);
    std::unique_ptr<LayerImage> createBackupData(brelo::Rectangle& area, bool* isAllClear);
    virtual void createBackupFromFramebuffer(const brelo::Rectangle& area, brelo::Framebuffer* source);
    bool createBackupIsAllClear();
    bool createBackupIsAllClearFromFramebuffer(brelo::Framebuffer* source);
    virtual void deleteBackup();
    void deleteBackupIsAllClear() { backupKind = 0; }
    std::unique_ptr<LayerImage> releaseBackup(brelo::Rectangle* outArea, bool* outIsAllClear);
    void setBackupImage(std::unique_ptr<LayerImage> image, const brelo::Rectangle& area, bool isAllClear);
    std::unique_ptr<LayerImageBuffer> getBackupImageBuffer() const;
    bool getBackupIsAllClear() const { return backupKind == 1; }
    bool hasBackupIsAllClear() const { return backupKind != 0; }
    const brelo::Rectangle* getBackupRectangle() const { return backupRectangle.get(); }
    virtual void restoreFromBackup();
    virtual void restoreFromAnotherBackup(Layer* source);
    void restoreFromIOThreadImage(LayerImage* image, const brelo::Rectangle& area, bool isAllClear);
    void restoreIsAllClearFromBackup() { restoreIsAllClearFromAnotherBackup(this); }
    void restoreIsAllClearFromAnotherBackup(Layer* source);
    bool hasBackupImage() const { return backupImageId != nullptr; }
    void setPixelsForUndoCache(std::unique_ptr<LayerImage> image);
    bool hasPixelsForUndoCache() const { return swapImageId != nullptr; }
    void deletePixelsForUndoCache();
    virtual std::unique_ptr<LayerImage> releasePixelsForUndoCache();
    LayerImageStore* getImageStore() const;

    // Rectangles of pixels: rows from the bottom; areas in drawing coordinates.
    virtual std::unique_ptr<brelo::PlainImageInner<true>> readSubPixels(const brelo::Rectangle& area);
    virtual void readSubPixelsToBuffer(const brelo::Rectangle& area, uint8_t* data, int64_t length);
    virtual void writeSubPixels(const brelo::Rectangle& area, const uint8_t* data);
    // Writes the area and then sets the all-clear mark instead of working it out.
    void writeSubPixelsWithAllClear(const brelo::Rectangle& area, const uint8_t* data, bool isAllClear);
    virtual void invertHorizontal(int32_t mode);
    virtual void invertVertical(int32_t mode);
    virtual void invertColor();

    // Undo and redo put recorded images back; with onWorkerThread every pixel access is a
    // main-thread task.
    void runTask(int what, void* parameter) override;
    virtual void restoreFromUndoCache(const UndoCacheChunk* record, bool isUndo, bool onWorkerThread);
    virtual void restoreFromUndoCacheChunk(const UndoCacheChunk* record, bool isUndo, bool onWorkerThread);
    void restoreFromUndoCacheChunkInvertHorizontal(const UndoCacheChunk* record, bool isUndo, bool onWorkerThread);
    void restoreFromUndoCacheChunkInvertVertical(const UndoCacheChunk* record, bool isUndo, bool onWorkerThread);
    void restoreFromUndoCacheChunkInvertColor(const UndoCacheChunk* record, bool isUndo, bool onWorkerThread);
    virtual void restoreStateFromUndoCacheChunk(const UndoCacheChunk* record);
    void restoreFromLayerSubChunk(const LayerSubChunk& value);

    // Layer images of the drawing file: decoding may run on a worker, the framebuffer half
    // runs on the main thread (task 104 with viaTask).
    virtual void restoreFromImageChunk(const ImageChunk& chunk, int32_t imageDirection, bool viaTask);
    std::unique_ptr<uint8_t[]> createImageDataFromImageChunk(const ImageChunk& chunk, int32_t imageDirection,
                                                             brelo::Rectangle* content, brelo::Rectangle* box) const;
    void restoreImage(bool isAllClear, const brelo::Rectangle& box, const brelo::Rectangle& content,
                      std::unique_ptr<uint8_t[]> pixels);
    // The layer as an image for a file: masked, cut to the mask's bounds, turned.
    virtual std::unique_ptr<brelo::PlainImageInner<true>> createImageToSaveFile(const brelo::PlainImageInner<true>* mask,
                                                                        int32_t fileType, int32_t direction,
                                                                        bool fillTransparentColors);
    virtual bool saveImage(brelo::OutputStream& stream, int32_t format, bool readFresh, int32_t direction);
    virtual bool saveImageWithRectangle(const brelo::Rectangle& area, brelo::OutputStream& stream, int32_t format,
                                bool readFresh, int32_t direction);
    void getImageToClipboard(const brelo::PlainImageInner<true>* mask, int32_t direction,
                             std::unique_ptr<brelo::PlainImageInner<true>>* out, brelo::Vector* position);
    static brelo::Vector getImageOffsetForDirection(brelo::Vector position, int32_t direction,
                                                    brelo::Vector canvasSize, brelo::Vector imageSize);
    static brelo::String getClipboardFilePath(const brelo::String& directory, int32_t n);
    // Canvas size changes: the layer takes a new size and, when given, new pixels (rows from
    // the bottom, of the new size); backups of the old size are dropped.
    void resizeFramebuffer(const brelo::Vector& size, const brelo::PlainImageInner<true>* pixels);
    // Clipboard items of a copy: image, layer data (one record in the chunk format) and
    // text, each with its type identifier.
    static constexpr const char32_t* kClipboardTextType = U"com.brelo.text";
    static constexpr const char32_t* kClipboardLayerType = U"com.veskpaint.clipboardLayer";
    static void getClipboardDataImage(std::unique_ptr<brelo::PlainImageInner<true>> image, uint16_t flags,
                                      std::vector<std::unique_ptr<brelo::ClipboardData>>& items);
    static void getClipboardDataText(const std::vector<brelo::String>& lines,
                                     std::vector<std::unique_ptr<brelo::ClipboardData>>& items);
    static void getClipboardDataLayer(std::unique_ptr<Chunk> record,
                                      std::vector<std::unique_ptr<brelo::ClipboardData>>& items);
    // A single layer is never put on the clipboard by itself.
    virtual bool saveToClipboard(std::unique_ptr<brelo::ClipboardData> item);
    // The layer's node of a layer copy: its record and position number, its masked image
    // written as a canvas-size file named by its id into directory.
    void getClipboardLayerNode(const brelo::PlainImageInner<true>* mask, int32_t direction,
                               const brelo::String& directory, std::vector<std::unique_ptr<FolderNodeSubChunk>>& nodes,
                               brelo::Vector* canvasSize);
    // Draws this layer into target where selection covers it (selection alpha as coverage).
    void createCopyLayerWithSelection(Layer* target, Layer* selection);

    // FramebufferListener.
    void onFramebufferDrawn(brelo::Framebuffer* framebuffer) override;
    void onFramebufferPixelsWritten(brelo::Framebuffer* framebuffer) override;
    void onFramebufferSetIsAllClear(brelo::Framebuffer* framebuffer, bool isAllClear) override;

protected:
    static constexpr int32_t kFlag2OpaqueFormat = 0x10;
    static constexpr int32_t kFlag2ScaleAboveOne = 0x20;
    static constexpr int32_t kFlag2RecordIntegers = 0x40;

    // The canvas root: the manager's canvas layer, or the topmost folder above this layer.
    const LayerFolder* getCanvasRoot() const;
    // The canvas rectangle of the manager, or this layer's own size without a manager.
    brelo::Rectangle getCanvasRectangle() const;
    brelo::Vector getCanvasSize() const;
    LayerManager* manager = nullptr;
    LayerFolder* parentFolder = nullptr;
    LayerSubChunk record;
    std::unique_ptr<brelo::Framebuffer> framebuffer;
    bool noShrink = false;
    float width = 0.0f;
    float height = 0.0f;
    brelo::Color firstColor = brelo::Color(255, 255, 255, 255);
    brelo::Color secondColor = brelo::Color(255, 255, 255, 255);
    float scale = 1.0f;
    uint32_t options = 0;
    bool keepCurrentCompressionState = false;
    int32_t compressionPriority = 0;
    CompressionRecord compressionRecord;
    brelo::Vector blockSize;
    int32_t blockColumns = 0;
    double compressionRatio = 0.5;
    std::unique_ptr<brelo::Framebuffer> positionBuffer;
    std::unique_ptr<brelo::Framebuffer> blockImageBuffer;
    brelo::Rectangle changedArea;
    bool isChanged = false;
    std::unique_ptr<brelo::Framebuffer> drawingCacheFramebuffer;
    bool isDrawingCacheDirty = true;
    bool drawingCacheMode = false;
    std::unique_ptr<LayerImage> backupImageId;
    std::unique_ptr<brelo::Rectangle> backupRectangle;
    int32_t backupKind = 0;
    std::unique_ptr<LayerImage> swapImageId;

private:
    friend class LayerFolder;

    void construct(LayerManager* owner, float requestedWidth, float requestedHeight, float layerScale,
                   bool createEmptyFramebuffer);
    bool isDrawingLayer() const;
    void flagParentRegroup();
};

}  // namespace veskpaint
