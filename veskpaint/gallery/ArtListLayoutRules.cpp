#include "veskpaint/gallery/ArtListLayoutRules.h"

#include <cmath>
#include <string>

namespace veskpaint {

int32_t ArtListLayoutRules::getToolbarLayoutKind(float width, float height, bool selectionMode) {
    if (selectionMode) {
        return kToolbarSelection;
    }
    if (width > height) {
        return height >= 550.0f ? kToolbarWide : kToolbarCompact;
    }
    return width >= 600.0f ? kToolbarWide : kToolbarCompact;
}

bool ArtListLayoutRules::isLargeScreen(float width, float height) {
    return height >= width ? width >= 600.0f : height >= 490.0f;
}

ArtListLayoutRules::Size ArtListLayoutRules::getToolbarButtonSize(int32_t kind, float viewWidth, bool inDownloads,
                                                                  float titleBarHeight) {
    if (kind != kToolbarWide) {
        return {titleBarHeight, titleBarHeight};
    }
    if (inDownloads) {
        return {44.0f, 44.0f};
    }
    return {viewWidth * 3.0f / 7.0f < 396.0f ? 36.0f : 44.0f, 44.0f};
}

std::vector<int32_t> ArtListLayoutRules::getToolbarItems(int32_t kind, bool withDeleteButton) {
    if (kind == kToolbarSelection) {
        return {kItemSpace, kItemDelete, kItemSpace, kItemMove, kItemSpace};
    }
    if (kind != kToolbarCompact && kind != kToolbarWide) {
        return {};
    }
    std::vector<int32_t> items = {kItemNewArt, kItemSpace, kItemInformation, kItemSpace, kItemPlay,
                                  kItemSpace,  kItemExport, kItemSpace,      kItemArtMenu};
    if (kind == kToolbarWide) {
        items.push_back(kItemSpace);
        items.push_back(kItemSelect);
    }
    items.push_back(kItemSpace);
    items.push_back(withDeleteButton ? kItemDelete : kItemEdit);
    return items;
}

int32_t ArtListLayoutRules::getColumnCount(float contentWidth, bool largeThumbnails) {
    if (!(contentWidth > 0.0f)) {
        return 2;
    }
    const double columns = std::round(static_cast<double>(contentWidth) / (largeThumbnails ? 240.0 : 160.0));
    return columns >= 3.0 ? static_cast<int32_t>(columns) : 2;
}

bool ArtListLayoutRules::isToolbarItemEnabled(int32_t item, const Conditions& c) {
    const bool idle = !c.dragging && !c.animating;
    switch (item) {
        case kItemNewArt:
            return c.storageWritable && idle;
        case kItemInformation:
            return c.storageWritable && !(c.artZoomed && c.inDownloads) && idle;
        case kItemPlay:
        case kItemExport:
            return c.storageReadable && c.artZoomed && idle;
        case kItemArtMenu:
            return c.artZoomed && idle;
        case kItemEdit:
            return !c.inDownloads && c.storageWritable && c.artZoomed && idle;
        case kItemSelect:
            return c.entryCount > 0 && idle;
        case kItemDelete:
            return c.selectionMode ? c.selectedCount > 0 && !c.animating : true;
        case kItemMove:
            return c.selectedCount > 0 && !c.animating;
        default:
            return false;
    }
}

brelo::String ArtListLayoutRules::formatFolderTitle(const brelo::String& name, size_t count) {
    brelo::String title = name;
    title += U" (";
    for (char c : std::to_string(count)) {
        title += static_cast<char32_t>(c);
    }
    title += U")";
    return title;
}

uint32_t ArtListLayoutRules::blendTitleBarColor(uint32_t background, uint32_t barColor) {
    auto over = [](uint32_t under, uint32_t color) {
        const uint32_t alpha = color >> 24;
        uint32_t result = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t u = (under >> shift) & 0xFF;
            const uint32_t o = (color >> shift) & 0xFF;
            result |= ((u * (255 - alpha) + o * alpha) / 255) << shift;
        }
        return result;
    };
    return over(over(0xFFBFBFBFu, background), barColor);
}

}  // namespace veskpaint
