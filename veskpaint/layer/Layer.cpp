#include "veskpaint/layer/Layer.h"

#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerImage.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

namespace {

constexpr LayerOperator kFirstPatternOperator = 45;
constexpr LayerOperator kLastPatternOperator = 2576;
constexpr int32_t kProcessTypeCount = 16;

const char32_t* const kStateNames[] = {
    U"LayerLocked", U"SelectionLayerLocked", U"InvisibleDirect", U"InvisibleIndirect",
    U"InvisibleCanvasIndirect", U"InvisibleParent", U"InvisibleClippingDirect", U"InvisibleClippingIndirect",
    U"InvisibleParentClippingDirect", U"InvisibleParentClippingIndirect",
};

}  // namespace

Layer::Layer(LayerManager* owner, int32_t id, float requestedWidth, float requestedHeight, float layerScale,
             bool createEmptyFramebuffer) {
    record.LayerID = id;
    construct(owner, requestedWidth, requestedHeight, layerScale, createEmptyFramebuffer);
}

Layer::Layer(LayerManager* owner, const LayerSubChunk& stored, float requestedWidth, float requestedHeight,
             float layerScale, bool createEmptyFramebuffer)
    : record(stored) {
    construct(owner, requestedWidth, requestedHeight, layerScale, createEmptyFramebuffer);
}

void Layer::construct(LayerManager* owner, float requestedWidth, float requestedHeight, float layerScale,
                      bool createEmptyFramebuffer) {
    const float factor = layerScale == 0.0f || layerScale == -1.0f ? 1.0f : layerScale;
    width = factor * requestedWidth;
    height = factor * requestedHeight;
    if (width == 0.0f && height == 0.0f) {
        throw brelo::Exception(kInvalidSizeCode, U"Invalid layer size: (0,0)");
    }
    scale = layerScale;
    if (layerScale > 1.0f) {
        record.Flag2 |= kFlag2ScaleAboveOne;
    }
    manager = owner;
    if (manager != nullptr && record.LayerID >= 0) {
        manager->updateNextLayerId(record.LayerID);
    }
    if (createEmptyFramebuffer) {
        Layer::createFramebuffer(false);
    }
}

Layer::~Layer() {
    if (manager != nullptr) {
        manager->forgetLayer(this);
    }
}

void Layer::setLayerSubChunk(const LayerSubChunk& value) {
    if (value.getIsFolder() != record.getIsFolder()) {
        return;
    }
    record = value;
    refreshFramebufferColorParameters();
}

brelo::String Layer::getKindName() const {
    switch (record.LayerID) {
        case kCanvasLayerId: return U"CanvasLayer";
        case kTemporaryLayerId: return U"TemporaryLayer";
        case kDrawingLayerId: return U"DrawingLayer";
        case kSelectionLayerId: return U"SelectionLayer";
        default: return U"NormalLayer";
    }
}

LayerKind Layer::getLayerKind() const {
    if (record.getIsFolder()) {
        return (record.Flag2 & LayerSubChunk::kFlag2AnimationFrame) != 0 ? LayerKind::AnimationFrame
                                                                          : LayerKind::Folder;
    }
    if ((record.Flag & LayerSubChunk::kFlagTextLayer) != 0) return LayerKind::Text;
    if ((record.Flag & LayerSubChunk::kFlagFrameLayer) != 0) return LayerKind::Frame;
    if ((record.Flag & LayerSubChunk::kFlagShapeLayer) != 0) return LayerKind::Shape;
    if ((record.Flag2 & LayerSubChunk::kFlag2AdjustmentLayer) != 0) return LayerKind::Adjustment;
    if ((record.Flag2 & LayerSubChunk::kFlag2AnimationFrame) != 0) return static_cast<LayerKind>(7);
    return LayerKind::Normal;
}

int32_t Layer::getLayerContentType() const {
    if (isFolder()) return 3;
    if (isVectorLayer()) return 1;
    if (isAdjustmentLayer()) return 2;
    return 0;
}

brelo::String Layer::getStateName(int32_t state) const {
    if (state == 3) {
        return getKindName() + U"_Specific";
    }
    if (state >= 4 && state <= 13) {
        return kStateNames[state - 4];
    }
    return getKindName();
}

void Layer::setIsVisible(bool visible) {
    const uint8_t old = record.Flag;
    record.Flag = visible ? (record.Flag | LayerSubChunk::kFlagVisible)
                          : static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagVisible);
    if (old == record.Flag) {
        return;
    }
    markBoundingBoxChanged();
    // An adjustment layer changes everything below it.
    if (isAdjustmentLayer()) {
        if (LayerFolder* parent = getParentFolder()) {
            parent->markWholeFolderAreaChanged();
        }
    }
}

void Layer::setIsClipping(bool clipping) {
    const bool old = getIsClipping();
    if (old && !clipping) {
        if (Layer* base = getClippingBaseLayer()) {
            base->markBoundingBoxChanged();
        }
        record.Flag = static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagClipping);
    } else {
        if (old == clipping) {
            return;
        }
        record.Flag |= LayerSubChunk::kFlagClipping;
        if (Layer* base = getClippingBaseLayer()) {
            base->markBoundingBoxChanged();
        }
    }
    markBoundingBoxChanged();
    updateParentFolderId();
    flagParentRegroup();
}

void Layer::flagParentRegroup() {
    // Implicit folders are cut by clipping groups and blend modes: a run grouped before the
    // change would clip across a folder edge or blend against the folder's transparency.
    if (LayerFolder* parent = getParentFolder()) {
        parent->setIsRegroupNeeded(true);
        parent->markComposeNeededUpward();
    }
}

void Layer::setIsAlphaLocked(bool locked) {
    const uint8_t old = record.Flag;
    record.Flag = locked ? (record.Flag | LayerSubChunk::kFlagAlphaLocked)
                         : static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagAlphaLocked);
    if (old != record.Flag) {
        markBoundingBoxChanged();
    }
}

void Layer::setIsNoAlphaMask(bool value) {
    const uint32_t old = options;
    options = value ? (options | kOptionNoAlphaMask) : (options & ~kOptionNoAlphaMask);
    if (old != options) {
        refreshFramebufferColorParameters();
    }
}

void Layer::setIsLockedBit(bool locked) {
    record.Flag2 = locked ? (record.Flag2 | LayerSubChunk::kFlag2Locked) : (record.Flag2 & ~LayerSubChunk::kFlag2Locked);
}

void Layer::setAlpha(float alpha) {
    if (record.Alpha == alpha) {
        return;
    }
    record.Alpha = alpha;
    markBoundingBoxChanged();
}

void Layer::setOperator(LayerOperator op) {
    if (record.Operator == op) {
        return;
    }
    record.Operator = op;
    updateParentFolderId();
    markBoundingBoxChanged();
    flagParentRegroup();
}

brelo::Color Layer::setFirstColor(const brelo::Color& color) {
    return std::exchange(firstColor, color);
}

brelo::TextureParameterMap Layer::getTextureParameters(const Layer* layer) {
    if (layer == nullptr || layer->needsScaledSampling()) {
        return brelo::TextureParameterMap::createLinearClamp();
    }
    return brelo::TextureParameterMap::createNearestClamp();
}

LayerFolder* Layer::getParentFolder() {
    LayerFolder* folder = parentFolder;
    while (folder != nullptr && folder->getIsImplicit()) {
        folder = folder->parentFolder;
    }
    record.ParentId = folder != nullptr ? folder->getLayerId() : LayerSubChunk::kNoLayer;
    return folder;
}

Layer* Layer::getSiblingLayer(int32_t offset) const {
    if (parentFolder == nullptr) {
        return nullptr;
    }
    const std::vector<Layer*> siblings = parentFolder->getRawChildren();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == this) {
            const int64_t index = static_cast<int64_t>(i) + offset;
            if (index < 0 || index >= static_cast<int64_t>(siblings.size())) {
                return nullptr;
            }
            return siblings[static_cast<size_t>(index)];
        }
    }
    return nullptr;
}

int32_t Layer::getIndexInParent() const {
    if (parentFolder == nullptr) {
        return -1;
    }
    const std::vector<Layer*> siblings = parentFolder->getRawChildren();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == this) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool Layer::isDrawingLayer() const {
    return manager != nullptr && manager->getDrawingLayerIfAny() == this;
}

bool Layer::isClippingEffective() const {
    if (isDrawingLayer()) {
        Layer* current = manager->getCurrentLayer();
        return current != nullptr && current->getIsClipping();
    }
    if (isSelectionLayer()) {
        return false;
    }
    const Layer* below = getSiblingLayer(-1);
    if (below == nullptr) {
        return false;
    }
    if (!below->canBeClippingBase()) {
        if (!below->isClippingEffective()) {
            return false;
        }
    }
    return getIsClipping();
}

bool Layer::canBeClipped() const {
    if (isSelectionLayer()) {
        return false;
    }
    const Layer* below = getSiblingLayer(-1);
    return below != nullptr && (below->canBeClippingBase() || below->isClippingEffective());
}

Layer* Layer::getClippingBaseLayer() const {
    if (!isClippingEffective() || parentFolder == nullptr) {
        return nullptr;
    }
    Layer* candidate = nullptr;
    for (Layer* child : parentFolder->getRawChildren()) {
        if (child == this) {
            return candidate;
        }
        if (candidate == nullptr || !child->isClippingEffective()) {
            candidate = child;
        }
    }
    return nullptr;
}

LayerFolder* Layer::searchClippingAncestor(const LayerFolder* top) {
    for (LayerFolder* folder = getParentFolder(); folder != nullptr && folder != top;
         folder = folder->getParentFolder()) {
        if (folder->isClippingEffective()) {
            return folder;
        }
    }
    return nullptr;
}

int32_t Layer::getClippingBaseVisibilityState(bool ancestor) const {
    const Layer* base = getClippingBaseLayer();
    if (base == nullptr) {
        return 0;
    }
    const int32_t b = ancestor ? 2 : 0;
    if (!base->getIsVisible()) {
        return 10 + b;
    }
    if (base->isFolder() && !static_cast<const LayerFolder*>(base)->hasVisibleContent()) {
        return 11 + b;
    }
    return 0;
}

int32_t Layer::getVisibilityState() {
    if (!getIsVisible()) {
        return 6;
    }
    if (isFolder() && !static_cast<LayerFolder*>(this)->hasVisibleContent()) {
        return getLayerId() == kCanvasLayerId ? 8 : 7;
    }
    for (LayerFolder* folder = getParentFolder(); folder != nullptr; folder = folder->getParentFolder()) {
        if (!folder->getIsVisible()) {
            return 9;
        }
    }
    if (isClippingEffective()) {
        const int32_t state = getClippingBaseVisibilityState(false);
        if (state != 0) {
            return state;
        }
    }
    bool indirect = false;
    for (LayerFolder* folder = getParentFolder(); folder != nullptr; folder = folder->getParentFolder()) {
        const int32_t state = folder->getClippingBaseVisibilityState(true);
        if (state == 12) {
            return 12;
        }
        indirect = indirect || state == 13;
    }
    return indirect ? 13 : 0;
}

bool Layer::areAncestorsVisible() {
    for (LayerFolder* folder = getParentFolder(); folder != nullptr; folder = folder->getParentFolder()) {
        if (!folder->getIsVisible()) {
            return false;
        }
    }
    return true;
}

bool Layer::areAncestorsOpenUpTo(const LayerFolder* top) {
    for (LayerFolder* folder = getParentFolder(); folder != nullptr && folder != top;
         folder = folder->getParentFolder()) {
        if (folder->getIsFolderClosed()) {
            return false;
        }
    }
    return true;
}

bool Layer::isOpaqueUpTo(const LayerFolder* top) {
    if (isFolder() && !static_cast<LayerFolder*>(this)->hasNonZeroOpacityContent()) {
        return false;
    }
    if (getAlpha() == 0.0f) {
        return false;
    }
    for (LayerFolder* folder = getParentFolder(); folder != nullptr && folder != top;
         folder = folder->getParentFolder()) {
        if (folder->getAlpha() == 0.0f) {
            return false;
        }
    }
    LayerFolder* clippedAncestor = searchClippingAncestor(top);
    if (!isClippingEffective() && clippedAncestor == nullptr) {
        return true;
    }
    Layer* l = isClippingEffective() ? this : clippedAncestor;
    for (Layer* walk = l; walk != nullptr; walk = walk->getParentFolder()) {
        const Layer* base = walk->getClippingBaseLayer();
        if (base != nullptr &&
            (base->getAlpha() == 0.0f ||
             (base->isFolder() && !static_cast<const LayerFolder*>(base)->hasNonZeroOpacityContent()))) {
            return false;
        }
    }
    return true;
}

bool Layer::isVisibleUpTo(const LayerFolder* top) {
    if (!getIsVisible() || (isFolder() && !static_cast<LayerFolder*>(this)->hasVisibleContent())) {
        return false;
    }
    for (LayerFolder* folder = getParentFolder(); folder != nullptr && folder != top;
         folder = folder->getParentFolder()) {
        if (!folder->getIsVisible()) {
            return false;
        }
    }
    LayerFolder* clippedAncestor = searchClippingAncestor(top);
    if (!isClippingEffective() && clippedAncestor == nullptr) {
        return true;
    }
    Layer* l = isClippingEffective() ? this : clippedAncestor;
    for (Layer* walk = l; walk != nullptr; walk = walk->getParentFolder()) {
        const Layer* base = walk->getClippingBaseLayer();
        if (base != nullptr &&
            (!base->getIsVisible() ||
             (base->isFolder() && !static_cast<const LayerFolder*>(base)->hasVisibleContent()))) {
            return false;
        }
    }
    return true;
}

bool Layer::isLocked() { return getIsLockedBit() || isInLockedFolder(); }

bool Layer::isInLockedFolder() {
    for (LayerFolder* folder = getParentFolder(); folder != nullptr; folder = folder->getParentFolder()) {
        if (folder->getIsLockedBit()) {
            return true;
        }
    }
    return false;
}

bool Layer::isBlendOperator() const {
    const LayerOperator op = record.Operator;
    return op != kOperatorOverwriteAlpha && op != kOperatorOverwrite && op != kOperatorAlphaBlend10 &&
           op != kOperatorAlphaBlend12;
}

LayerFolder* Layer::getOutermostClosedFolder(const LayerFolder* top) {
    LayerFolder* p = getParentFolder();
    while (p != nullptr) {
        if (p == top) {
            return p;
        }
        bool closedAbove = false;
        for (LayerFolder* folder = p->getParentFolder(); folder != nullptr && folder != top;
             folder = folder->getParentFolder()) {
            if (folder->getIsFolderClosed()) {
                closedAbove = true;
                break;
            }
        }
        if (!closedAbove) {
            return p;
        }
        p = p->getParentFolder();
    }
    return nullptr;
}

bool Layer::hasPatternBlend(bool first, bool flag) {
    if (isLocked() || !first || flag) {
        return false;
    }
    return record.Operator >= kFirstPatternOperator && record.Operator <= kLastPatternOperator;
}

bool Layer::allowProcess(int32_t type, bool flag) {
    if (type < 0 || type >= kProcessTypeCount) {
        return false;
    }
    if (isFolder()) {
        return static_cast<LayerFolder*>(this)->allowProcessOfFolder(type, flag);
    }
    switch (type) {
        case 0:
        case 1:
        case 3: return !isLocked();
        case 6: return hasPatternBlend(true, flag);
        case 7: return false;
        case 9: {
            Layer* below = getSiblingLayer(-1);
            return below != nullptr && (below->hasOwnPixels() || below->hasPatternBlend(true, false));
        }
        case 10: {
            if (isLocked()) {
                return false;
            }
            LayerFolder* parent = getParentFolder();
            if (parent != nullptr && (parent->getRecord().Flag2 & LayerSubChunk::kFlag2AnimationFrame) != 0) {
                return parent->getChildren().size() >= 2;
            }
            const LayerFolder* root = getCanvasRoot();
            if (root == nullptr) {
                return true;
            }
            const std::vector<Layer*> top = root->getChildren();
            return !(top.size() == 1 && top[0] == this);
        }
        case 11: return false;
        case 14: return hasPatternBlend(true, flag) && hasBrushShapes();
        default: return true;
    }
}

const LayerFolder* Layer::getCanvasRoot() const {
    if (manager != nullptr && manager->getCanvasLayerIfAny() != nullptr) {
        return manager->getCanvasLayerIfAny();
    }
    // A tree without a manager: its topmost folder stands for the canvas.
    const LayerFolder* root = parentFolder;
    while (root != nullptr && root->getRawParentFolder() != nullptr) {
        root = root->getRawParentFolder();
    }
    return root;
}

brelo::Rectangle Layer::getCanvasRectangle() const {
    const brelo::Vector size = getCanvasSize();
    return brelo::Rectangle(0.0f, 0.0f, size.x, size.y);
}

brelo::Vector Layer::getCanvasSize() const {
    if (manager != nullptr) {
        return manager->getCanvasSize();
    }
    return brelo::Vector(width, height);
}

brelo::Framebuffer* Layer::getFramebuffer() {
    if (framebuffer == nullptr) {
        if (isAdjustmentLayer()) {
            return nullptr;
        }
        throw brelo::Exception(kMissingStateCode, U"[Layer] framebuffer is nullptr.");
    }
    return framebuffer.get();
}

void Layer::createFramebuffer(bool minimal) {
    brelo::TextureManager* textures = brelo::GlState::getInstance()->getTextureManager();
    const brelo::Vector size = minimal ? brelo::Vector(1.0f, 1.0f) : brelo::Vector(width, height);
    const bool filtering = scale != 0.0f && scale != -1.0f;
    setFramebuffer(textures->createFramebuffer(size, nullptr, 0, kClearColor, brelo::Framebuffer::kAlphaMask,
                                               filtering));
    refreshFramebufferColorParameters();
}

void Layer::setFramebuffer(std::unique_ptr<brelo::Framebuffer> replacement) {
    framebuffer = std::move(replacement);
    if (framebuffer != nullptr) {
        framebuffer->setListener(this);
    }
}

std::unique_ptr<brelo::Framebuffer> Layer::takeFramebuffer() {
    if (framebuffer != nullptr) {
        framebuffer->setListener(nullptr);
    }
    return std::move(framebuffer);
}

void Layer::deleteFramebuffer() {
    framebuffer.reset();
    positionBuffer.reset();
    blockImageBuffer.reset();
}

brelo::Color Layer::getSwapOutClearColor(int32_t type) {
    return type == 1 ? brelo::Color(0, 0, 0, 0) : kClearColor;
}

int32_t Layer::getSwapOutType() const {
    if (isCompressed()) {
        return compressionRecord.swapOutType;
    }
    return framebuffer != nullptr ? framebuffer->getSwapOutType() : 0;
}

void Layer::setSwapOutType(int32_t type) {
    const uint8_t oldFlag = record.Flag;
    const int32_t oldFlag2 = record.Flag2;
    const bool twoColors = getColorMode() == LayerSubChunk::kColorModeTwoColors;
    if (type == 0) {
        record.Flag = static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagPlacedBlack);
        record.Flag2 &= ~kFlag2RecordIntegers;
    } else if (type == 1) {
        record.Flag2 &= ~kFlag2RecordIntegers;
        record.Flag = static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagPlacedWhite);
    } else if (type == 2) {
        record.Flag = static_cast<uint8_t>(record.Flag &
                                           ~(LayerSubChunk::kFlagPlacedBlack | LayerSubChunk::kFlagPlacedWhite));
    } else {
        return;
    }
    if (twoColors && type != 2) {
        record.Flag2 &= ~LayerSubChunk::kFlag2ColorModeMask;
    }
    if (oldFlag != record.Flag || oldFlag2 != record.Flag2) {
        refreshFramebufferColorParameters();
    }
    if (isCompressed()) {
        compressionRecord.swapOutType = type;
        compressionRecord.clearColor = getSwapOutClearColor(type);
    } else if (framebuffer != nullptr) {
        framebuffer->setSwapOutType(type);
        framebuffer->setClearColor(getSwapOutClearColor(type), framebuffer->getClearColorMask());
    }
}

void Layer::refreshFramebufferColorParameters() {
    const bool twoColors = getColorMode() == LayerSubChunk::kColorModeTwoColors;
    int32_t type = getIsPlacedBlack() ? 1 : 0;
    if (getUsesRecordIntegers() || getIsNoAlphaMask() || twoColors) {
        type = 2;
    }
    uint32_t mask = brelo::Framebuffer::kAlphaMask;
    if (getUsesRecordIntegers() || getIsNoAlphaMask()) {
        mask = 0xFFFFFFFFU;
    } else if (twoColors) {
        mask = 0x0000FFFFU;
    }
    brelo::Color clear = type == 1 ? brelo::Color(0, 0, 0, 0) : kClearColor;
    if (twoColors) {
        clear = brelo::Color(0, 0, 0, 0);
    }
    if (isCompressed()) {
        compressionRecord.swapOutType = type;
        compressionRecord.clearColor = clear;
        compressionRecord.colorMask = mask;
    } else if (framebuffer != nullptr) {
        framebuffer->setSwapOutType(type);
        framebuffer->setClearColor(clear, mask);
    }
}

void Layer::onFramebufferDrawn(brelo::Framebuffer*) { isDrawingCacheDirty = true; }

void Layer::onFramebufferPixelsWritten(brelo::Framebuffer*) { isDrawingCacheDirty = true; }

void Layer::onFramebufferSetIsAllClear(brelo::Framebuffer*, bool) { isDrawingCacheDirty = true; }

}  // namespace veskpaint
