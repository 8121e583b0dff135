#include "veskpaint/layer/LayerFolder.h"

#include <algorithm>
#include <utility>

#include "veskpaint/layer/LayerFolderListener.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

LayerFolder::LayerFolder(bool implicit, LayerManager* owner, int32_t id, const brelo::Vector& size, float layerScale,
                         bool createEmptyFramebuffer)
    : Layer(implicit ? nullptr : owner, id, size.x, size.y, layerScale, false), isImplicit(implicit) {
    // Implicit folders all carry id 0, which numbers no layer of the user's.
    manager = owner;
    record.markAsFolder();
    if (createEmptyFramebuffer) {
        LayerFolder::createFramebuffer(false);
    }
}

LayerFolder::LayerFolder(LayerManager* owner, const LayerSubChunk& stored, const brelo::Vector& size,
                         float layerScale, bool createEmptyFramebuffer)
    : Layer(owner, stored, size.x, size.y, layerScale, false) {
    record.markAsFolder();
    if (createEmptyFramebuffer) {
        LayerFolder::createFramebuffer(false);
    }
}

LayerFolder::~LayerFolder() {
    // Children go first, while this folder is still a folder they can report to.
    std::vector<std::unique_ptr<Layer>> owned = std::move(children);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        (*it)->parentFolder = nullptr;
        it->reset();
    }
}

std::unique_ptr<LayerFolder> LayerFolder::create(LayerManager* owner, int32_t id, const brelo::Vector& size,
                                                 float layerScale, bool createEmptyFramebuffer) {
    return std::make_unique<LayerFolder>(false, owner, id, size, layerScale, createEmptyFramebuffer);
}

void LayerFolder::createFramebuffer(bool minimal) { Layer::createFramebuffer(minimal); }

bool LayerFolder::isBottomImplicitFolder() const {
    return isImplicit && parentFolder != nullptr && !parentFolder->isImplicit &&
           !parentFolder->children.empty() && parentFolder->children.front().get() == this;
}

std::vector<Layer*> LayerFolder::getChildren() const {
    std::vector<Layer*> out;
    for (const auto& child : children) {
        if (child->isFolder() && static_cast<LayerFolder*>(child.get())->isImplicit) {
            const std::vector<Layer*> inner = static_cast<LayerFolder*>(child.get())->getChildren();
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(child.get());
        }
    }
    return out;
}

std::vector<Layer*> LayerFolder::getRawChildren() const {
    std::vector<Layer*> out;
    out.reserve(children.size());
    for (const auto& child : children) {
        out.push_back(child.get());
    }
    return out;
}

Layer* LayerFolder::getFirstChild() const {
    const std::vector<Layer*> all = getChildren();
    return all.empty() ? nullptr : all.front();
}

void LayerFolder::adopt(Layer* layer) {
    layer->parentFolder = this;
    layer->updateParentFolderId();
    layer->markBoundingBoxChanged();
}

void LayerFolder::appendChild(std::unique_ptr<Layer> layer) {
    if (layer == nullptr) {
        return;
    }
    isRegroupNeeded = true;
    Layer* raw = layer.get();
    children.push_back(std::move(layer));
    adopt(raw);
}

void LayerFolder::insertChildAbove(std::unique_ptr<Layer> layer, Layer* below) {
    if (layer == nullptr) {
        return;
    }
    isRegroupNeeded = true;
    dissolveImplicitFolders();
    auto it = std::find_if(children.begin(), children.end(), [below](const auto& c) { return c.get() == below; });
    const auto at = it == children.end() ? children.begin() : it + 1;
    Layer* raw = layer.get();
    children.insert(at, std::move(layer));
    adopt(raw);
}

void LayerFolder::insertLayerAbove(std::unique_ptr<Layer>& layer, Layer* below) {
    if (layer == nullptr || below == nullptr) {
        return;
    }
    for (Layer* child : getChildren()) {
        if (child == below) {
            dissolveImplicitFolders();
            auto it = std::find_if(children.begin(), children.end(),
                                   [below](const auto& c) { return c.get() == below; });
            Layer* raw = layer.get();
            children.insert(it + 1, std::move(layer));
            adopt(raw);
            isRegroupNeeded = true;
            return;
        }
        if (child->isFolder()) {
            static_cast<LayerFolder*>(child)->insertLayerAbove(layer, below);
            if (layer == nullptr) {
                return;
            }
        }
    }
}

void LayerFolder::addLayerAbove(std::unique_ptr<Layer> layer, Layer* below) {
    insertLayerAbove(layer, below);
    if (layer != nullptr) {
        appendChild(std::move(layer));
    }
}

std::unique_ptr<Layer> LayerFolder::removeLayer(Layer* layer, bool notify) {
    if (layer == nullptr) {
        return nullptr;
    }
    for (Layer* child : getChildren()) {
        if (child == layer) {
            if (notify && manager != nullptr) {
                if (layer->isFolder()) {
                    for (Layer* d : static_cast<LayerFolder*>(layer)->getDescendants()) {
                        manager->notifyLayerReplaced(d, nullptr);
                    }
                }
                manager->notifyLayerReplaced(layer, nullptr);
            }
            dissolveImplicitFolders();
            markWholeFolderAreaChanged();
            auto it = std::find_if(children.begin(), children.end(),
                                   [layer](const auto& c) { return c.get() == layer; });
            std::unique_ptr<Layer> out = std::move(*it);
            children.erase(it);
            isRegroupNeeded = true;
            out->parentFolder = nullptr;
            out->updateParentFolderId();
            return out;
        }
        if (child->isFolder()) {
            std::unique_ptr<Layer> out = static_cast<LayerFolder*>(child)->removeLayer(layer, notify);
            if (out != nullptr) {
                return out;
            }
        }
    }
    return nullptr;
}

std::unique_ptr<Layer> LayerFolder::replaceLayer(Layer* old, std::unique_ptr<Layer> newLayer) {
    if (old == nullptr || newLayer == nullptr) {
        return nullptr;
    }
    for (auto& child : children) {
        if (child.get() == old) {
            if (manager != nullptr) {
                if (old->isFolder()) {
                    for (Layer* d : static_cast<LayerFolder*>(old)->getDescendants()) {
                        manager->notifyLayerReplaced(d, nullptr);
                    }
                }
                manager->notifyLayerReplaced(old, newLayer.get());
            }
            const bool wasCurrent = manager != nullptr && manager->getCurrentLayer() == old;
            old->markBoundingBoxChanged();
            std::unique_ptr<Layer> out = std::move(child);
            out->parentFolder = nullptr;
            child = std::move(newLayer);
            adopt(child.get());
            if (wasCurrent) {
                manager->setCurrentLayer(child.get(), false);
            }
            if (isImplicit) {
                isRegroupNeeded = true;
            } else if (LayerFolder* parent = getParentFolder()) {
                parent->isRegroupNeeded = true;
            }
            return out;
        }
        // Only the folder that holds the old layer may take the new one: a folder that does
        // not would destroy it.
        if (child->isFolder()) {
            auto* folder = static_cast<LayerFolder*>(child.get());
            const std::vector<Layer*> inside = folder->getDescendantsWithImplicit();
            if (std::find(inside.begin(), inside.end(), old) != inside.end()) {
                return folder->replaceLayer(old, std::move(newLayer));
            }
        }
    }
    return nullptr;
}

std::vector<std::unique_ptr<Layer>> LayerFolder::detachAllChildren() {
    isRegroupNeeded = true;
    std::vector<std::unique_ptr<Layer>> out = std::move(children);
    children.clear();
    for (auto& child : out) {
        child->parentFolder = nullptr;
    }
    return out;
}

void LayerFolder::setChildren(std::vector<std::unique_ptr<Layer>> layers) {
    isRegroupNeeded = true;
    removeAllChildren();
    for (auto& layer : layers) {
        Layer* raw = layer.get();
        children.push_back(std::move(layer));
        adopt(raw);
    }
}

void LayerFolder::removeAllChildren() {
    std::vector<std::unique_ptr<Layer>> owned = std::move(children);
    children.clear();
    for (auto& child : owned) {
        if (child->isFolder()) {
            static_cast<LayerFolder*>(child.get())->removeAllChildren();
        }
        if (manager != nullptr) {
            manager->notifyLayerReplaced(child.get(), nullptr);
        }
        child->parentFolder = nullptr;
        child.reset();
    }
}

bool LayerFolder::moveChild(Layer* layer, int32_t newIndex) {
    std::vector<Layer*> logical = getChildren();
    const auto it = std::find(logical.begin(), logical.end(), layer);
    if (it == logical.end() || newIndex < 0 || newIndex >= static_cast<int32_t>(logical.size())) {
        return false;
    }
    dissolveImplicitFolders();
    layer->markBoundingBoxChanged();
    auto from = std::find_if(children.begin(), children.end(), [layer](const auto& c) { return c.get() == layer; });
    std::unique_ptr<Layer> owned = std::move(*from);
    children.erase(from);
    children.insert(children.begin() + newIndex, std::move(owned));
    layer->markBoundingBoxChanged();
    isRegroupNeeded = true;
    return true;
}

void LayerFolder::collectDescendantsIf(const std::function<bool(Layer*)>& predicate, bool includeImplicit,
                                       std::vector<Layer*>* out) const {
    if (out == nullptr) {
        return;
    }
    for (const auto& child : children) {
        if (child->isFolder()) {
            static_cast<LayerFolder*>(child.get())->collectDescendantsIf(predicate, includeImplicit, out);
        }
        const bool implicitFolder = child->isFolder() && static_cast<LayerFolder*>(child.get())->isImplicit;
        if ((includeImplicit || !implicitFolder) && predicate(child.get())) {
            out->push_back(child.get());
        }
    }
}

std::vector<Layer*> LayerFolder::getDescendantsIf(const std::function<bool(Layer*)>& predicate,
                                                  bool includeImplicit) const {
    std::vector<Layer*> out;
    collectDescendantsIf(predicate, includeImplicit, &out);
    return out;
}

std::vector<Layer*> LayerFolder::getDescendants() const {
    return getDescendantsIf([](Layer*) { return true; }, false);
}

std::vector<Layer*> LayerFolder::getDescendantsWithImplicit() const {
    return getDescendantsIf([](Layer*) { return true; }, true);
}

std::vector<Layer*> LayerFolder::getDescendentLayers() const {
    return getDescendantsIf([](Layer* l) { return !l->isFolder(); }, false);
}

std::vector<LayerFolder*> LayerFolder::getDescendentFolders(bool includeImplicit) const {
    std::vector<LayerFolder*> out;
    for (Layer* l : getDescendantsIf([](Layer* layer) { return layer->isFolder(); }, includeImplicit)) {
        out.push_back(static_cast<LayerFolder*>(l));
    }
    return out;
}

bool LayerFolder::isWithinVisible(Layer* layer) { return layer->isVisibleUpTo(this); }

std::vector<Layer*> LayerFolder::getVisibleDescendentLayers() {
    return getDescendantsIf([this](Layer* l) { return !l->isFolder() && isWithinVisible(l); }, false);
}

std::vector<LayerFolder*> LayerFolder::getVisibleDescendentFolders() {
    std::vector<LayerFolder*> out;
    for (Layer* l : getDescendantsIf([this](Layer* layer) { return layer->isFolder() && isWithinVisible(layer); },
                                     false)) {
        out.push_back(static_cast<LayerFolder*>(l));
    }
    return out;
}

std::vector<Layer*> LayerFolder::getLockedDescendantLayers() const {
    return getDescendantsIf([](Layer* l) { return l->getIsLockedBit(); }, false);
}

std::vector<Layer*> LayerFolder::getDescendentLayersProcessType(int32_t type, bool flag) const {
    return getDescendantsIf([type, flag](Layer* l) { return !l->isFolder() && l->allowProcess(type, flag); }, false);
}

void LayerFolder::collectDescendantIdsIf(const std::function<bool(Layer*)>& predicate, bool includeImplicit,
                                         std::vector<int32_t>* out) const {
    if (out == nullptr) {
        return;
    }
    for (Layer* l : getDescendantsIf(predicate, includeImplicit)) {
        out->push_back(l->getLayerId());
    }
}

bool LayerFolder::containsCurrentLayer() const {
    if (manager == nullptr || manager->getCurrentLayer() == nullptr) {
        return false;
    }
    const std::vector<Layer*> all = getDescendants();
    return std::find(all.begin(), all.end(), manager->getCurrentLayer()) != all.end();
}

bool LayerFolder::hasLockedDescendant() const { return !getLockedDescendantLayers().empty(); }

bool LayerFolder::hasVectorDescendantLayer() const {
    const std::vector<Layer*> layers = getDescendentLayers();
    return std::any_of(layers.begin(), layers.end(), [](Layer* l) { return l->isVectorLayer(); });
}

bool LayerFolder::hasVisibleContent() const {
    for (Layer* child : getChildren()) {
        if (!child->getIsVisible()) {
            continue;
        }
        const bool folderWithout = child->isFolder() && !static_cast<LayerFolder*>(child)->hasVisibleContent();
        if (!child->isClippingEffective() && !folderWithout) {
            return true;
        }
        const Layer* base = child->getClippingBaseLayer();
        if (base != nullptr && base->getIsVisible() &&
            (!base->isFolder() || static_cast<const LayerFolder*>(base)->hasVisibleContent())) {
            return true;
        }
    }
    return false;
}

bool LayerFolder::hasNonZeroOpacityContent() const {
    for (Layer* child : getChildren()) {
        if (child->getAlpha() == 0.0f) {
            continue;
        }
        const bool folderWithout =
            child->isFolder() && !static_cast<LayerFolder*>(child)->hasNonZeroOpacityContent();
        if (!child->isClippingEffective() && !folderWithout) {
            return true;
        }
        const Layer* base = child->getClippingBaseLayer();
        if (base != nullptr && base->getAlpha() != 0.0f &&
            (!base->isFolder() || static_cast<const LayerFolder*>(base)->hasNonZeroOpacityContent())) {
            return true;
        }
    }
    return false;
}

bool LayerFolder::allowProcessOfFolder(int32_t type, bool flag) {
    switch (type) {
        case 0:
        case 1: return !(getIsLockedBit() || isInLockedFolder());
        case 3:
        case 6:
        case 7:
        case 14: {
            if (getIsLockedBit() || isInLockedFolder()) {
                return false;
            }
            // The locked descendants are asked about as if unlocked.
            const std::vector<Layer*> locked = getLockedDescendantLayers();
            for (Layer* l : locked) {
                l->setIsLockedBit(false);
            }
            brelo::FinallyScope<std::function<void()>> relock([locked] {
                for (Layer* l : locked) {
                    l->setIsLockedBit(true);
                }
            });
            return !getDescendentLayersProcessType(type, flag).empty();
        }
        case 9: return !getDescendentLayers().empty();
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
        default: return type >= 0 && type <= 15;
    }
}

void LayerFolder::addLayerFolderListener(brelo::Weak<LayerFolderListener> listener) {
    LayerFolderListener* target = listener.get();
    for (const auto& existing : listeners) {
        if (target != nullptr && existing.get() == target) {
            return;
        }
    }
    listeners.push_back(std::move(listener));
}

void LayerFolder::removeLayerFolderListener(brelo::Weak<LayerFolderListener> listener) {
    LayerFolderListener* target = listener.get();
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [target](const brelo::Weak<LayerFolderListener>& l) { return l.get() == target; }),
                    listeners.end());
}

void LayerFolder::markComposeNeededUpward() {
    for (LayerFolder* folder = this; folder != nullptr; folder = folder->parentFolder) {
        folder->isComposeNeeded = true;
        folder->isBoundingBoxUnionDirty = true;
    }
}

void LayerFolder::addFolderChangedArea(const brelo::Rectangle& area) {
    markComposeNeededUpward();
    folderChangedArea.unionWith(area);
}

void LayerFolder::markWholeFolderAreaChanged() { addFolderChangedArea(brelo::Rectangle::infinite()); }

void LayerFolder::markBackgroundChanged() {
    markComposeNeededUpward();
    backgroundChangedArea = brelo::Rectangle::infinite();
}

void LayerFolder::markAllChanged() {
    backgroundChangedArea = brelo::Rectangle::infinite();
    for (const auto& child : children) {
        child->markWholeAreaChanged();
        if (child->isFolder()) {
            static_cast<LayerFolder*>(child.get())->markAllChanged();
        }
    }
    addFolderChangedArea(brelo::Rectangle::infinite());
}

brelo::Color LayerFolder::setBackgroundColor(const brelo::Color& color, bool markChanged) {
    const brelo::Color old = backgroundColor;
    if (markChanged && !(old == color)) {
        markBackgroundChanged();
    }
    backgroundColor = color;
    return old;
}

void LayerFolder::setPaperType(int32_t type, bool markChanged) {
    if (type == paperType) {
        return;
    }
    if (markChanged) {
        markWholeFolderAreaChanged();
    }
    paperType = type;
}

void LayerFolder::setColorModeType(int32_t type) {
    if (type == colorModeType) {
        return;
    }
    markWholeFolderAreaChanged();
    colorModeType = type;
}

}  // namespace veskpaint
