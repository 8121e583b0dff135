#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"

namespace veskpaint {

// The gallery screen's sizing and enabling rules, apart from the controls they are applied to:
// which toolbar the screen shows for its size and mode, how big its buttons are, how many columns
// the grid has, the title text and which toolbar buttons may be pressed.
class ArtListLayoutRules {
public:
    enum ToolbarKind : int32_t { kToolbarNone = 0, kToolbarCompact = 1, kToolbarWide = 2, kToolbarSelection = 3 };

    enum ToolbarItem : int32_t {
        kItemSpace = 0,
        kItemNewArt = 16387,
        kItemInformation = 16388,
        kItemPlay = 16389,
        kItemExport = 16390,
        kItemArtMenu = 16391,
        kItemEdit = 16392,
        kItemSelect = 16393,
        kItemDelete = 16395,
        kItemMove = 16396,
    };

    // What the toolbar's enabled states depend on.
    struct Conditions {
        bool storageReadable = true;
        bool storageWritable = true;
        bool artZoomed = false;
        bool dragging = false;
        bool animating = false;
        bool inDownloads = false;
        bool selectionMode = false;
        size_t entryCount = 0;
        size_t selectedCount = 0;
    };

    struct Size {
        float width;
        float height;
    };

    static int32_t getToolbarLayoutKind(float width, float height, bool selectionMode);
    static bool isLargeScreen(float width, float height);
    // titleBarHeight is the theme's bar height for the view's orientation.
    static Size getToolbarButtonSize(int32_t kind, float viewWidth, bool inDownloads, float titleBarHeight);
    static float getToolbarHeight(float bottomInset, float titleBarHeight) { return bottomInset + titleBarHeight + 1.0f; }
    // The toolbar's items in order; kItemSpace stands for a flexible space.
    static std::vector<int32_t> getToolbarItems(int32_t kind, bool withDeleteButton);
    static int32_t getColumnCount(float contentWidth, bool largeThumbnails);
    static bool isToolbarItemEnabled(int32_t item, const Conditions& conditions);
    // "name (count)": the count of the top folder includes the downloads folder when it holds anything.
    static brelo::String formatFolderTitle(const brelo::String& name, size_t count);
    // The title bar's colour: the background over opaque grey, then the bar colour over that.
    static uint32_t blendTitleBarColor(uint32_t background, uint32_t barColor);
};

}  // namespace veskpaint
