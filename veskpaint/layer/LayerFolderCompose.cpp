#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/shader/CanvasPaperShader.h"
#include "veskpaint/layer/CanvasPaperTable.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerFolderListener.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/WorkingLayerScope.h"

// Composition of a folder's children into its framebuffer, and the implicit folders that
// composition keeps around runs of layers.
namespace veskpaint {

namespace {

using brelo::BlendConfiguration;
using brelo::Rectangle;

using Guard = brelo::FinallyScope<std::function<void()>>;

bool hasSpecialBlend(const Layer* layer) { return layer->getOperator() >= 1 && layer->getOperator() <= 44; }

// Adjustment layers are drawn by their effect; none is groupable here unless clipped.
bool isGroupable(const Layer* layer) { return !layer->isAdjustmentLayer() || layer->isClippingEffective(); }

}  // namespace

void LayerFolder::composeWithTextureCoord(brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings) {
    if (isComposeNeeded && !isComposeSuspended) {
        composeWithTextureCoordCore(strokeBlend, clippings);
    }
}

void LayerFolder::composeWithTextureCoordCore(brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings) {
    if (!isComposeNeeded || isComposeSuspended) {
        return;
    }
    if (isRegroupNeeded) {
        regroupImplicitFolders();
    }
    Guard finalGuard([this] {
        bool pending = false;
        for (LayerFolder* folder : getDescendentFolders(true)) {
            pending = pending || folder->isComposeSuspended || folder->isComposeNeeded;
        }
        if (!pending) {
            isComposeNeeded = false;
        }
        isRegroupNeeded = false;
        compressionPriority = 0;
    });
    std::vector<brelo::Weak<LayerFolderListener>> live = listeners;
    for (const auto& listener : live) {
        if (LayerFolderListener* l = listener.get()) {
            l->onLayerFolderComposeStarted(this);
        }
    }
    Guard listenerGuard([this, live] {
        for (const auto& listener : live) {
            if (LayerFolderListener* l = listener.get()) {
                l->onLayerFolderComposeFinished(this);
            }
        }
    });
    if (!children.empty() && children.front()->isFolder()) {
        auto* bottom = static_cast<LayerFolder*>(children.front().get());
        if (bottom->isImplicit && !(bottom->backgroundColor == backgroundColor)) {
            bottom->isComposeNeeded = true;
            bottom->isBoundingBoxUnionDirty = true;
            bottom->backgroundChangedArea = Rectangle::infinite();
            markComposeNeededUpward();
            bottom->backgroundColor = backgroundColor;
        }
    }
    for (const auto& child : children) {
        if (child->isFolder()) {
            auto* folder = static_cast<LayerFolder*>(child.get());
            if (folder->isComposeNeeded && !folder->isComposeSuspended) {
                folder->composeWithTextureCoordCore(strokeBlend, clippings);
            }
        }
    }
    std::vector<Layer*> list = getRawChildren();
    for (const auto& listener : live) {
        if (LayerFolderListener* l = listener.get()) {
            if (const std::vector<Layer*>* replaced = l->getLayersToCompose(this)) {
                list = *replaced;
            }
        }
    }
    const Rectangle canvas = getCanvasRectangle();
    bool needsWorkingLayer = false;
    Rectangle area = calculateComposeArea(list, &needsWorkingLayer);
    area.intersectWith(canvas);
    if (area.state == Rectangle::kStateEmpty || area.width <= 0.0f || area.height <= 0.0f) {
        return;
    }
    // Whole pixels: a partial pixel at the edge would be left half-composed.
    area.roundOut();
    area.intersectWith(canvas);
    Rectangle total;
    std::vector<Rectangle> sources = calculateSourceAreas(area, list, &total, &needsWorkingLayer);
    // Composition draws into this folder: it stays decompressed from here on.
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    WorkingLayerScope working;
    Layer* target = this;
    if (needsWorkingLayer && manager != nullptr) {
        manager->getWorkingLayer(&working);
        target = working.get();
    }
    bool transparentTarget = backgroundColor.a == 0;
    brelo::GlState* state = brelo::GlState::getInstance();
    {
        brelo::FramebufferScope bound(target->getFramebuffer());
        if (total == canvas) {
            state->setClearColor(backgroundColor);
            state->clear(brelo::GlState::kClearColor);
            target->setIsAllClear(backgroundColor.a == 0);
        } else {
            brelo::Vector vertices[4];
            brelo::Vector coords[4];
            brelo::Texture::calculateVerticesAndCoordinates(total, getSize(), vertices, coords, nullptr);
            brelo::BlendScope replace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                      BlendConfiguration::kFactorZero);
            // Also a background of alpha 0 overwrites what was there.
            state->drawVerticesWithColorUnclipped(brelo::GlState::kModeTriangleStrip, vertices, 4, backgroundColor);
        }
    }
    Layer* drawing = manager != nullptr ? manager->getDrawingLayerIfAny() : nullptr;
    Layer* current = manager != nullptr ? manager->getCurrentLayer() : nullptr;
    const bool drawingClip = drawing != nullptr && drawing->getIsClipping();
    const bool inserting = clippings == ClippingsInComposeType::DrawingAboveCurrent ||
                           clippings == ClippingsInComposeType::DrawingClipped;
    if (drawing != nullptr && inserting) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == current) {
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, drawing);
                sources.insert(sources.begin() + static_cast<std::ptrdiff_t>(i) + 1, sources[i]);
                LayerSubChunk& record = drawing->getRecord();
                record.Flag = clippings == ClippingsInComposeType::DrawingClipped
                                  ? (record.Flag | LayerSubChunk::kFlagClipping)
                                  : static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagClipping);
                break;
            }
        }
    }
    Guard areaGuard([this, list] {
        backgroundChangedArea = Rectangle();
        folderChangedArea = Rectangle();
        for (Layer* layer : list) {
            layer->clearChangedArea();
        }
    });
    {
        brelo::FramebufferScope bound(target->getFramebuffer());
        size_t index = 0;
        while (index < list.size()) {
            Layer* base = list[index];
            std::vector<Layer*> group;
            std::vector<Rectangle> groupAreas;
            for (size_t j = index + 1; j < list.size(); ++j) {
                Layer* l = list[j];
                bool belongs = false;
                if (inserting && l == drawing) {
                    belongs = clippings == ClippingsInComposeType::DrawingClipped;
                } else if (inserting && index > 0 && list[index - 1] == current) {
                    belongs = l->getIsClipping();
                } else {
                    belongs = l->isClippingEffective();
                }
                if (!belongs) {
                    break;
                }
                group.push_back(l);
                groupAreas.push_back(sources[j]);
            }
            if (manager != nullptr) {
                manager->drawLayerForComposeCanvas(target, base, sources[index], group, groupAreas, current,
                                                   transparentTarget, strokeBlend, clippings);
            }
            transparentTarget = transparentTarget || base->containsSpecialEffect();
            index += 1 + group.size();
        }
    }
    markAreaChanged(area);
    if (target != this) {
        brelo::Vector vertices[4];
        brelo::Vector coords[4];
        brelo::Texture::calculateVerticesAndCoordinates(area, getSize(), vertices, coords, nullptr);
        target->copyToLayerVertices(this, vertices, vertices, true, true, false);
        working.release();
    }
    {
        brelo::FramebufferScope bound(getFramebuffer());
        brelo::Vector vertices[4];
        brelo::Vector coords[4];
        brelo::Texture::calculateVerticesAndCoordinates(area, getSize(), vertices, coords, nullptr);
        applyPaperTexture(vertices, coords);
        applyColorMode();
    }
    if (drawing != nullptr) {
        LayerSubChunk& record = drawing->getRecord();
        record.Flag = drawingClip ? (record.Flag | LayerSubChunk::kFlagClipping)
                                  : static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagClipping);
    }
}

Rectangle LayerFolder::calculateComposeArea(const std::vector<Layer*>& list, bool* needsWorkingLayer) const {
    (void)needsWorkingLayer;
    Rectangle out = backgroundChangedArea;
    for (size_t i = 0; i < list.size(); ++i) {
        out.unionWith(list[i]->getChangedAreaForCompose());
        Rectangle group = list[i]->getChangedAreaForCompose();
        size_t j = i + 1;
        for (; j < list.size() && list[j]->isClippingEffective(); ++j) {
            group.unionWith(list[j]->getChangedAreaForCompose());
        }
        // A change in a clipped layer redraws its whole group over that area.
        if (j > i + 1) {
            out.unionWith(group);
            i = j - 1;
        }
    }
    out.unionWith(folderChangedArea);
    return out;
}

std::vector<Rectangle> LayerFolder::calculateSourceAreas(Rectangle& area, const std::vector<Layer*>& list,
                                                         Rectangle* total, bool* needsWorkingLayer) const {
    (void)needsWorkingLayer;
    const Rectangle whole(0.0f, 0.0f, width, height);
    // Without effect layers that read around them every layer is drawn over the area itself.
    std::vector<Rectangle> out(list.size(), area.getIntersection(whole));
    if (total != nullptr) {
        *total = total->getUnion(area).getIntersection(whole);
    }
    return out;
}

void LayerFolder::calculateBoundingBoxUnion(Rectangle* out) {
    if (out == nullptr) {
        return;
    }
    if (!isBoundingBoxUnionDirty) {
        *out = boundingBoxUnion;
        return;
    }
    Guard guard([this, out] {
        *out = boundingBoxUnion;
        isBoundingBoxUnionDirty = false;
    });
    if (isComposeNeeded && !isComposeSuspended) {
        composeWithTextureCoordCore(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    }
    Rectangle u;
    for (Layer* layer : getVisibleDescendentLayers()) {
        Rectangle box;
        if (layer->isAdjustmentLayer()) {
            box = Rectangle(0.0f, 0.0f, width, height);
        } else {
            box = layer->getRealBoundingBoxIndirect();
        }
        u.unionWith(box);
    }
    boundingBoxUnion = u;
}

void LayerFolder::drawBackground(brelo::Framebuffer* source, const brelo::Color& color, int32_t paper) {
    if (paper != paperType) {
        markWholeFolderAreaChanged();
        paperType = paper;
    }
    brelo::Framebuffer* own = getFramebuffer();
    own->clearWithColor(color);
    {
        brelo::FramebufferScope bound(own);
        const brelo::Vector vertices[4] = {brelo::Vector(0.0f, 0.0f), brelo::Vector(width, 0.0f),
                                           brelo::Vector(0.0f, height), brelo::Vector(width, height)};
        const brelo::Vector coords[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f),
                                         brelo::Vector(0.0f, 0.0f), brelo::Vector(1.0f, 0.0f)};
        {
            const BlendConfiguration blend =
                color.a == 255
                    ? BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                         BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorOne,
                                         BlendConfiguration::kFactorOneMinusSrcAlpha)
                    : BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                         BlendConfiguration::kFactorZero);
            brelo::BlendScope scope(blend);
            brelo::TextureScope boundTexture(source, 0, brelo::Texture::Sample);
            brelo::GlState::getInstance()->drawTexturedVerticesWithColor(brelo::GlState::kModeTriangleStrip, vertices,
                                                                         coords, 4, brelo::Color(255, 255, 255, 255));
        }
        applyPaperTexture(vertices, coords);
    }
    addOpacity();
}

void LayerFolder::dissolveImplicitFolders() {
    markComposeNeededUpward();
    isRegroupNeeded = true;
    for (size_t i = 0; i < children.size();) {
        auto* folder = children[i]->isFolder() ? static_cast<LayerFolder*>(children[i].get()) : nullptr;
        if (folder == nullptr || !folder->isImplicit) {
            ++i;
            continue;
        }
        std::vector<std::unique_ptr<Layer>> inner = folder->detachAllChildren();
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        const size_t count = inner.size();
        for (size_t k = 0; k < count; ++k) {
            Layer* raw = inner[k].get();
            children.insert(children.begin() + static_cast<std::ptrdiff_t>(i + k), std::move(inner[k]));
            adopt(raw);
        }
        i += count;
    }
}

std::vector<int32_t> LayerFolder::calculateImplicitGroups(size_t first, size_t last) const {
    const size_t n = last - first;
    std::vector<Rectangle> r(n);
    for (size_t i = 0; i < n; ++i) {
        Layer* child = children[first + i].get();
        r[i] = child->isAdjustmentLayer() ? Rectangle(0.0f, 0.0f, width, height) : child->getRealBoundingBoxIndirect();
    }
    std::vector<double> cost(n + 1, 1.0e10);
    std::vector<size_t> prev(n + 1, 0);
    cost[0] = 0.0;
    for (size_t k = 1; k <= n; ++k) {
        Rectangle u;
        for (size_t jj = k; jj-- > 0;) {
            const Layer* child = children[first + jj].get();
            const bool mayStart = first + jj == 0 || !child->getIsClipping();
            if (!mayStart) {
                continue;
            }
            u.unionWith(r[jj]);
            double area = 0.0;
            if (u.state == Rectangle::kStateInfinite) {
                area = std::numeric_limits<double>::infinity();
            } else if (u.state == Rectangle::kStateNormal) {
                area = static_cast<double>(static_cast<float>(u.width * u.height));
            }
            if (cost[k] > area + cost[jj]) {
                cost[k] = area + cost[jj];
                prev[k] = jj;
            }
        }
    }
    std::vector<int32_t> sizes;
    for (size_t k = n; k > 0; k = prev[k]) {
        sizes.insert(sizes.begin(), static_cast<int32_t>(k - prev[k]));
        if (prev[k] >= k) {
            break;
        }
    }
    return sizes;
}

size_t LayerFolder::createImplicitFolder(size_t first, size_t last) {
    const bool blendedGroup = first + 1 < children.size() && (first == 0 || !children[first]->getIsClipping()) &&
                              children[first + 1]->getIsClipping() && hasSpecialBlend(children[first].get());
    auto folder = std::make_unique<LayerFolder>(true, manager, 0, getSize(), 1.0f, true);
    if (blendedGroup) {
        folder->record.Operator = children[first]->getOperator();
    }
    std::vector<std::unique_ptr<Layer>> run;
    for (size_t i = first; i < last; ++i) {
        run.push_back(std::move(children[i]));
    }
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(first),
                   children.begin() + static_cast<std::ptrdiff_t>(last));
    folder->setChildren(std::move(run));
    folder->isComposeNeeded = true;
    folder->isRegroupNeeded = false;
    folder->parentFolder = this;
    folder->markWholeAreaChanged();
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(first), std::move(folder));
    return first + 1;
}

size_t LayerFolder::createImplicitFoldersOptimally(size_t first, size_t last) {
    size_t position = first;
    for (int32_t size : calculateImplicitGroups(first, last)) {
        if (size > 1) {
            position = createImplicitFolder(position, position + static_cast<size_t>(size));
        } else {
            position += static_cast<size_t>(size);
        }
    }
    return position;
}

void LayerFolder::regroupImplicitFolders() {
    dissolveImplicitFolders();
    for (const auto& listener : listeners) {
        LayerFolderListener* l = listener.get();
        if (l != nullptr && !l->getCanRegroupImplicitFolders(this)) {
            return;
        }
    }
    Layer* current = manager != nullptr ? manager->getCurrentLayer() : nullptr;
    if (current == nullptr) {
        return;
    }
    auto positionOfCurrent = [this, current]() -> size_t {
        for (size_t i = 0; i < children.size(); ++i) {
            Layer* child = children[i].get();
            if (child == current) {
                return i;
            }
            if (child->isFolder()) {
                const std::vector<Layer*> inside = static_cast<LayerFolder*>(child)->getDescendants();
                if (std::find(inside.begin(), inside.end(), current) != inside.end()) {
                    return i;
                }
            }
        }
        return children.size();
    };
    size_t p = positionOfCurrent();
    if (p == children.size()) {
        return;
    }
    size_t s = p;
    while (s > 0 && children[s]->getIsClipping()) {
        --s;
    }
    if (s >= 2) {
        bool optimal = true;
        for (size_t i = 0; i < s; ++i) {
            const Layer* child = children[i].get();
            const bool clipped = i > 0 && child->getIsClipping();
            optimal = optimal && isGroupable(child) && (clipped || !hasSpecialBlend(child));
        }
        if (optimal) {
            createImplicitFoldersOptimally(0, s);
        } else {
            createImplicitFolder(0, s);
        }
        p = positionOfCurrent();
    }
    p += 1;
    while (p < children.size()) {
        Layer* child = children[p].get();
        if ((p > 0 && child->getIsClipping()) || !isGroupable(child)) {
            ++p;
            continue;
        }
        size_t q = p + 1;
        if (hasSpecialBlend(child)) {
            while (q < children.size() && children[q]->getIsClipping()) {
                ++q;
            }
            p = q - p >= 2 ? createImplicitFolder(p, q) : q;
            continue;
        }
        while (q < children.size() && isGroupable(children[q].get()) &&
               (children[q]->getIsClipping() || !hasSpecialBlend(children[q].get()))) {
            ++q;
        }
        p = q - p >= 2 ? createImplicitFoldersOptimally(p, q) : q;
    }
}

void LayerFolder::applyPaperTexture(const brelo::Vector vertices[4], const brelo::Vector texCoords[4]) {
    if (paperType == 0 || manager == nullptr) {
        return;
    }
    const CanvasPaperEntry& entry = CanvasPaperTable::getEntry(paperType);
    brelo::Texture* paper = manager->getPaperTexture(paperType);
    if (paper == nullptr) {
        return;
    }
    brelo::GlState* state = brelo::GlState::getInstance();
    auto* shader = static_cast<brelo::CanvasPaperShader*>(
        state->getShaderManager()->getShaderOfType(brelo::CanvasPaperShader::kKind));
    const bool fetch = (state->getCapabilityFlags() & brelo::GlState::kCapabilityFramebufferFetch) != 0;
    WorkingLayerScope copy;
    if (!fetch) {
        // The shader reads the canvas under the paper from a copy.
        manager->getWorkingLayer(&copy);
        copyToLayerTexCoord(copy.get(), vertices, texCoords, true, true, false);
    }
    brelo::TextureParameterScope paperParameters(paper, brelo::TextureParameterMap::createLinearRepeat());
    const brelo::Vector paperSize = paper->getSize();
    const brelo::Vector canvas = manager->getCanvasLayer()->getSize();
    const int32_t turns = paperType % 100;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (turns % 2 == 1) {
        scaleX = (paperSize.x / canvas.y) / (paperSize.y / canvas.x);
    } else {
        scaleY = (paperSize.y / canvas.y) / (paperSize.x / canvas.x);
    }
    brelo::Vector paperCoords[4];
    CanvasPaperTable::calculateTextureCoordinates(texCoords, scaleX, scaleY, entry.repeat, turns, paperCoords);
    auto colorOf = [](uint32_t argb) {
        return brelo::Color(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                            static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
    };
    if (fetch) {
        shader->drawArraysWithFramebufferFetch(brelo::GlState::kModeTriangleStrip, vertices, paper, paperCoords, 4,
                                               1.0f, entry.blendType, colorOf(entry.color), entry.blendType2,
                                               colorOf(entry.color2));
    } else {
        brelo::TextureParameterScope copyParameters(copy->getStoredFramebuffer(), getTextureParameters(copy.get()));
        shader->drawArrays(brelo::GlState::kModeTriangleStrip, vertices, copy->getStoredFramebuffer(), texCoords,
                           paper, paperCoords, 4, 1.0f, entry.blendType, colorOf(entry.color), entry.blendType2,
                           colorOf(entry.color2));
    }
}

void LayerFolder::applyColorMode() {}

}  // namespace veskpaint
