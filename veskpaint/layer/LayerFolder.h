#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/layer/Layer.h"

namespace veskpaint {

class LayerFolderListener;

// A folder of the layer tree. It owns its children (bottom first) and keeps their
// composed image in its own framebuffer, brought up to date over the area that changed.
// Implicit folders are made by composition around runs of layers; every query of the
// user's tree looks through them.
class LayerFolder : public Layer {
public:
    LayerFolder(bool isImplicit, LayerManager* manager, int32_t id, const brelo::Vector& size, float scale,
                bool createEmptyFramebuffer);
    LayerFolder(LayerManager* manager, const LayerSubChunk& record, const brelo::Vector& size, float scale,
                bool createEmptyFramebuffer);
    ~LayerFolder() override;

    static std::unique_ptr<LayerFolder> create(LayerManager* manager, int32_t id, const brelo::Vector& size,
                                               float scale, bool createEmptyFramebuffer);

    bool isFolder() const override { return true; }
    bool getIsImplicit() const { return isImplicit; }
    // The implicit folder at the bottom of its parent that also holds the parent's background.
    bool isBottomImplicitFolder() const;
    bool hasOwnPixels() const override { return false; }
    bool hasVectorContent() const override { return hasVectorDescendantLayer(); }
    void createFramebuffer(bool minimal) override;

    // Children.
    std::vector<Layer*> getChildren() const;
    std::vector<Layer*> getRawChildren() const;
    size_t getRawChildCount() const { return children.size(); }
    Layer* getFirstChild() const;
    void appendChild(std::unique_ptr<Layer> layer);
    void insertChildAbove(std::unique_ptr<Layer> layer, Layer* below);
    // Takes the layer when below is found among the logical descendants.
    void insertLayerAbove(std::unique_ptr<Layer>& layer, Layer* below);
    void addLayerAbove(std::unique_ptr<Layer> layer, Layer* below);
    std::unique_ptr<Layer> removeLayer(Layer* layer, bool notify);
    std::unique_ptr<Layer> replaceLayer(Layer* old, std::unique_ptr<Layer> newLayer);
    std::vector<std::unique_ptr<Layer>> detachAllChildren();
    void setChildren(std::vector<std::unique_ptr<Layer>> layers);
    void removeAllChildren();
    // Moves a logical child to another logical index among its siblings.
    bool moveChild(Layer* layer, int32_t newIndex);

    // Descendants, bottom to top, a folder after its contents.
    std::vector<Layer*> getDescendants() const;
    std::vector<Layer*> getDescendantsWithImplicit() const;
    std::vector<Layer*> getDescendantsIf(const std::function<bool(Layer*)>& predicate, bool includeImplicit) const;
    std::vector<Layer*> getDescendentLayers() const;
    std::vector<LayerFolder*> getDescendentFolders(bool includeImplicit) const;
    std::vector<Layer*> getVisibleDescendentLayers();
    std::vector<LayerFolder*> getVisibleDescendentFolders();
    std::vector<Layer*> getLockedDescendantLayers() const;
    std::vector<Layer*> getDescendentLayersProcessType(int32_t type, bool flag) const;
    void collectDescendantIdsIf(const std::function<bool(Layer*)>& predicate, bool includeImplicit,
                                std::vector<int32_t>* out) const;
    bool containsCurrentLayer() const;
    bool hasLockedDescendant() const;
    bool hasVectorDescendantLayer() const;
    bool hasVisibleContent() const;
    bool hasNonZeroOpacityContent() const;
    bool allowProcessOfFolder(int32_t type, bool flag);

    // Listeners.
    void addLayerFolderListener(brelo::Weak<LayerFolderListener> listener);
    void removeLayerFolderListener(brelo::Weak<LayerFolderListener> listener);

    // Composition.
    void composeWithTextureCoord(brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings);
    void composeWithTextureCoordCore(brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings);
    brelo::Rectangle calculateComposeArea(const std::vector<Layer*>& list, bool* needsWorkingLayer) const;
    std::vector<brelo::Rectangle> calculateSourceAreas(brelo::Rectangle& area, const std::vector<Layer*>& list,
                                                       brelo::Rectangle* total, bool* needsWorkingLayer) const;
    void calculateBoundingBoxUnion(brelo::Rectangle* out);

    // Change marking.
    void markComposeNeededUpward();
    void addFolderChangedArea(const brelo::Rectangle& area);
    void markWholeFolderAreaChanged();
    void markBackgroundChanged();
    void markAllChanged();
    bool getIsComposeNeeded() const { return isComposeNeeded; }
    void setIsComposeNeeded(bool value) { isComposeNeeded = value; }
    bool getIsComposeSuspended() const { return isComposeSuspended; }
    void setIsComposeSuspended(bool value) { isComposeSuspended = value; }
    bool getIsRegroupNeeded() const { return isRegroupNeeded; }
    void setIsRegroupNeeded(bool value) { isRegroupNeeded = value; }

    // Background, paper and colour mode of the composed image.
    brelo::Color getBackgroundColor() const { return backgroundColor; }
    brelo::Color setBackgroundColor(const brelo::Color& color, bool markChanged);
    int32_t getPaperType() const { return paperType; }
    void setPaperType(int32_t type, bool markChanged);
    int32_t getColorModeType() const { return colorModeType; }
    void setColorModeType(int32_t type);
    // Fills this folder with color, draws source over it and applies paper.
    void drawBackground(brelo::Framebuffer* source, const brelo::Color& color, int32_t paper);

    // Implicit folders: rebuilt around runs of layers far from the current layer.
    void regroupImplicitFolders();
    void dissolveImplicitFolders();
    // Puts the stored children [first, last) into one implicit folder; the position after it.
    size_t createImplicitFolder(size_t first, size_t last);
    size_t createImplicitFoldersOptimally(size_t first, size_t last);
    // The part sizes, bottom first, that minimise the summed area of the parts' boxes.
    std::vector<int32_t> calculateImplicitGroups(size_t first, size_t last) const;

private:
    void collectDescendantsIf(const std::function<bool(Layer*)>& predicate, bool includeImplicit,
                              std::vector<Layer*>* out) const;
    void applyPaperTexture(const brelo::Vector vertices[4], const brelo::Vector texCoords[4]);
    void applyColorMode();
    bool isWithinVisible(Layer* layer);
    void adopt(Layer* layer);
    // Composes and then clears the change areas; out of line so a guard can run it.
    void finishComposition();

    std::vector<std::unique_ptr<Layer>> children;
    bool isImplicit = false;
    bool isComposeNeeded = true;
    bool isRegroupNeeded = false;
    bool isComposeSuspended = false;
    brelo::Color backgroundColor = brelo::Color(255, 255, 255, 0);
    int32_t paperType = 0;
    int32_t colorModeType = 0;
    brelo::Rectangle backgroundChangedArea;
    brelo::Rectangle folderChangedArea;
    bool isBoundingBoxUnionDirty = true;
    brelo::Rectangle boundingBoxUnion;
    std::vector<brelo::Weak<LayerFolderListener>> listeners;
};

}  // namespace veskpaint
