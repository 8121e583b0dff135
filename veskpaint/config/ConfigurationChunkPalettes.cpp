#include <algorithm>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

namespace {

// A merge starts each palette's colours on a new row of the panel.
constexpr size_t kPaletteRowLength = 8;
constexpr char32_t kSamePalettes[] = U"targetPaletteId and sourcePaletteId are same";
constexpr char32_t kPaletteIdNotFound[] = U"paletteId not found";
constexpr char32_t kPaletteSetNotFound[] = U"paletteSet not found";

template <typename List>
auto findPalette(List& list, int32_t paletteId) {
    return std::find_if(list.begin(), list.end(), [paletteId](const auto& set) { return set->PaletteID == paletteId; });
}

}  // namespace

std::vector<std::unique_ptr<ColorPaletteSetSubChunk>> ConfigurationChunk::getColorPaletteSets() const {
    brelo::LockScope scope(lock.get());
    return DeepList<ColorPaletteSetSubChunk>::copyOf(colorPaletteSetList);
}

std::vector<int32_t> ConfigurationChunk::getColorPaletteSetOrder() const {
    brelo::LockScope scope(lock.get());
    return colorPaletteSetOrder;
}

std::unique_ptr<ColorPaletteSetSubChunk> ConfigurationChunk::getColorPaletteSet(int32_t paletteId) const {
    brelo::LockScope scope(lock.get());
    const auto found = findPalette(colorPaletteSetList, paletteId);
    return found != colorPaletteSetList.end() ? std::make_unique<ColorPaletteSetSubChunk>(**found) : nullptr;
}

ColorPaletteSetSubChunk* ConfigurationChunk::addColorPaletteSet(int32_t position,
                                                                std::unique_ptr<ColorPaletteSetSubChunk> set) {
    if (!set) {
        return nullptr;
    }
    brelo::LockScope scope(lock.get());
    const int32_t count = static_cast<int32_t>(colorPaletteSetList.size());
    if (position == -1) {
        position = count;
    }
    if (position < 0 || position > count) {
        return nullptr;
    }
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (const auto& stored : colorPaletteSetList) {
        if (stored->PaletteID >= 0 && stored->PaletteID < count) {
            taken[static_cast<size_t>(stored->PaletteID)] = true;
        }
    }
    const auto firstFree = std::find(taken.begin(), taken.end(), false);
    set->PaletteID = static_cast<int32_t>(firstFree - taken.begin());
    // The order list may be shorter than the set list when a file disagreed; insert at its end then.
    const size_t at = std::min(static_cast<size_t>(position), colorPaletteSetOrder.size());
    colorPaletteSetOrder.insert(colorPaletteSetOrder.begin() + static_cast<std::ptrdiff_t>(at), set->PaletteID);
    colorPaletteSetList.push_back(std::move(set));
    markModified();
    return colorPaletteSetList.back().get();
}

bool ConfigurationChunk::replaceColorPaletteSet(int32_t paletteId, std::unique_ptr<ColorPaletteSetSubChunk> set) {
    if (!set) {
        return false;
    }
    brelo::LockScope scope(lock.get());
    const auto found = findPalette(colorPaletteSetList, paletteId);
    if (found == colorPaletteSetList.end()) {
        return false;
    }
    *found = std::move(set);
    markModified();
    return true;
}

void ConfigurationChunk::setColorPaletteSetOrder(const std::vector<int32_t>& order) {
    brelo::LockScope scope(lock.get());
    colorPaletteSetOrder = order;
    markModified();
}

void ConfigurationChunk::removeAllColorPaletteSets() {
    brelo::LockScope scope(lock.get());
    colorPaletteSetList.clear();
    colorPaletteSetOrder.clear();
    markModified();
}

void ConfigurationChunk::mergeColorPaletteSets(int32_t targetId, int32_t sourceId, bool takeSourceName) {
    if (targetId == sourceId) {
        throw brelo::Exception(kPaletteMergeError, kSamePalettes);
    }
    brelo::LockScope scope(lock.get());
    const size_t count = colorPaletteSetList.size();
    bool targetSeen = false;
    bool sourceSeen = false;
    for (size_t i = 0; i < count && i < colorPaletteSetOrder.size() && !(targetSeen && sourceSeen); ++i) {
        targetSeen = targetSeen || colorPaletteSetOrder[i] == targetId;
        sourceSeen = sourceSeen || colorPaletteSetOrder[i] == sourceId;
    }
    if (!targetSeen || !sourceSeen) {
        throw brelo::Exception(kPaletteMergeError, kPaletteIdNotFound);
    }
    std::unique_ptr<ColorPaletteSetSubChunk> target = getColorPaletteSet(targetId);
    std::unique_ptr<ColorPaletteSetSubChunk> source = getColorPaletteSet(sourceId);
    if (!target || !source) {
        throw brelo::Exception(kPaletteMergeError, kPaletteSetNotFound);
    }
    ColorPaletteSetSubChunk::ColorList colors = target->getPaletteColors();
    while (colors.size() % kPaletteRowLength != 0) {
        colors.push_back(std::make_unique<ColorSubChunk>());
    }
    for (auto& color : source->getPaletteColors()) {
        colors.push_back(std::move(color));
    }
    if (takeSourceName) {
        target->PaletteName = source->PaletteName;
    }
    target->setPaletteColors(std::move(colors));

    colorPaletteSetList.erase(findPalette(colorPaletteSetList, sourceId));
    const auto inOrder = std::find(colorPaletteSetOrder.begin(), colorPaletteSetOrder.end(), sourceId);
    if (inOrder != colorPaletteSetOrder.end()) {
        colorPaletteSetOrder.erase(inOrder);
    }
    *findPalette(colorPaletteSetList, targetId) = std::move(target);
    markModified();
}

}  // namespace veskpaint
