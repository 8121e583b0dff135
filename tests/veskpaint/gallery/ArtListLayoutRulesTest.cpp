#include <gtest/gtest.h>

#include <vector>

#include "veskpaint/gallery/ArtListLayoutRules.h"

namespace veskpaint::test {
namespace {

using Rules = ArtListLayoutRules;

TEST(ArtListLayoutRulesTest, ToolbarKindFollowsOrientationSizeAndSelection) {
    struct Case {
        float width, height;
        bool selection;
        int32_t kind;
    };
    const Case cases[] = {
        {1280, 540, false, Rules::kToolbarCompact}, {1280, 550, false, Rules::kToolbarWide},
        {1280, 560, false, Rules::kToolbarWide},    {599, 900, false, Rules::kToolbarCompact},
        {600, 900, false, Rules::kToolbarWide},     {700, 700, false, Rules::kToolbarWide},
        {599, 599, false, Rules::kToolbarCompact},  {1280, 800, true, Rules::kToolbarSelection},
        {320, 480, true, Rules::kToolbarSelection},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::getToolbarLayoutKind(c.width, c.height, c.selection), c.kind) << c.width << "x" << c.height;
    }
    EXPECT_TRUE(Rules::isLargeScreen(600, 900));
    EXPECT_FALSE(Rules::isLargeScreen(599, 900));
    EXPECT_TRUE(Rules::isLargeScreen(900, 490));
    EXPECT_FALSE(Rules::isLargeScreen(900, 489));
}

TEST(ArtListLayoutRulesTest, ButtonSizesAndToolbarHeight) {
    struct Case {
        int32_t kind;
        float viewWidth;
        bool downloads;
        float width, height;
    };
    const Case cases[] = {
        {Rules::kToolbarWide, 900, true, 44, 44},     {Rules::kToolbarWide, 900, false, 36, 44},
        {Rules::kToolbarWide, 1000, false, 44, 44},   {Rules::kToolbarWide, 924, false, 44, 44},
        {Rules::kToolbarCompact, 900, false, 50, 50}, {Rules::kToolbarSelection, 900, true, 50, 50},
    };
    for (const Case& c : cases) {
        Rules::Size size = Rules::getToolbarButtonSize(c.kind, c.viewWidth, c.downloads, 50);
        EXPECT_EQ(size.width, c.width) << c.kind << " " << c.viewWidth;
        EXPECT_EQ(size.height, c.height) << c.kind << " " << c.viewWidth;
    }
    EXPECT_EQ(Rules::getToolbarHeight(34, 50), 85.0f);
}

TEST(ArtListLayoutRulesTest, ToolbarItemsPerKind) {
    using V = std::vector<int32_t>;
    const int32_t s = Rules::kItemSpace;
    const V common = {Rules::kItemNewArt, s, Rules::kItemInformation, s, Rules::kItemPlay, s, Rules::kItemExport, s,
                      Rules::kItemArtMenu};
    V compact = common;
    compact.insert(compact.end(), {s, Rules::kItemEdit});
    EXPECT_EQ(Rules::getToolbarItems(Rules::kToolbarCompact, false), compact);
    V wideEmpty = common;
    wideEmpty.insert(wideEmpty.end(), {s, Rules::kItemSelect, s, Rules::kItemDelete});
    EXPECT_EQ(Rules::getToolbarItems(Rules::kToolbarWide, true), wideEmpty);
    EXPECT_EQ(Rules::getToolbarItems(Rules::kToolbarSelection, false), (V{s, Rules::kItemDelete, s, Rules::kItemMove, s}));
    EXPECT_TRUE(Rules::getToolbarItems(Rules::kToolbarNone, false).empty());
}

TEST(ArtListLayoutRulesTest, ColumnCountRoundsToTheThumbnailSize) {
    struct Case {
        float width;
        bool large;
        int32_t columns;
    };
    const Case cases[] = {{0, false, 2},     {-5, false, 2},    {300, false, 2},   {400, false, 3},
                          {399, false, 2},   {1040, false, 7},  {1120, false, 7},  {1200, false, 8},
                          {1200, true, 5},   {600, true, 3},    {599, true, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::getColumnCount(c.width, c.large), c.columns) << c.width << (c.large ? " large" : "");
    }
}

TEST(ArtListLayoutRulesTest, ToolbarButtonsEnabledByStorageZoomDragAndSelection) {
    Rules::Conditions zoomed;
    zoomed.artZoomed = true;
    zoomed.entryCount = 3;
    for (int32_t item : {Rules::kItemNewArt, Rules::kItemInformation, Rules::kItemPlay, Rules::kItemExport,
                         Rules::kItemArtMenu, Rules::kItemEdit, Rules::kItemSelect, Rules::kItemDelete}) {
        EXPECT_TRUE(Rules::isToolbarItemEnabled(item, zoomed)) << item;
    }
    EXPECT_FALSE(Rules::isToolbarItemEnabled(Rules::kItemMove, zoomed));

    struct Case {
        const char* name;
        void (*change)(Rules::Conditions&);
        std::vector<int32_t> disabled;
    };
    const Case cases[] = {
        {"downloads", [](Rules::Conditions& c) { c.inDownloads = true; },
         {Rules::kItemInformation, Rules::kItemEdit, Rules::kItemMove}},
        {"read-only storage", [](Rules::Conditions& c) { c.storageWritable = false; },
         {Rules::kItemNewArt, Rules::kItemInformation, Rules::kItemEdit, Rules::kItemMove}},
        {"unreadable storage", [](Rules::Conditions& c) { c.storageReadable = false; },
         {Rules::kItemPlay, Rules::kItemExport, Rules::kItemMove}},
        {"dragging", [](Rules::Conditions& c) { c.dragging = true; },
         {Rules::kItemNewArt, Rules::kItemInformation, Rules::kItemPlay, Rules::kItemExport, Rules::kItemArtMenu,
          Rules::kItemEdit, Rules::kItemSelect, Rules::kItemMove}},
        {"empty grid", [](Rules::Conditions& c) { c.artZoomed = false, c.entryCount = 0; },
         {Rules::kItemPlay, Rules::kItemExport, Rules::kItemArtMenu, Rules::kItemEdit, Rules::kItemSelect,
          Rules::kItemMove}},
        {"selection, none chosen", [](Rules::Conditions& c) { c.selectionMode = true; },
         {Rules::kItemDelete, Rules::kItemMove}},
        {"selection, two chosen while animating",
         [](Rules::Conditions& c) { c.selectionMode = true, c.selectedCount = 2, c.animating = true; },
         {Rules::kItemNewArt, Rules::kItemInformation, Rules::kItemPlay, Rules::kItemExport, Rules::kItemArtMenu,
          Rules::kItemEdit, Rules::kItemSelect, Rules::kItemDelete, Rules::kItemMove}},
    };
    const int32_t items[] = {Rules::kItemNewArt, Rules::kItemInformation, Rules::kItemPlay,
                             Rules::kItemExport, Rules::kItemArtMenu,     Rules::kItemEdit,
                             Rules::kItemSelect, Rules::kItemDelete,      Rules::kItemMove};
    for (const Case& c : cases) {
        Rules::Conditions conditions = zoomed;
        conditions.selectedCount = 0;
        c.change(conditions);
        for (int32_t item : items) {
            bool expectDisabled = std::find(c.disabled.begin(), c.disabled.end(), item) != c.disabled.end();
            EXPECT_EQ(Rules::isToolbarItemEnabled(item, conditions), !expectDisabled) << c.name << " item " << item;
        }
    }
    Rules::Conditions chosen = zoomed;
    chosen.selectionMode = true;
    chosen.selectedCount = 1;
    EXPECT_TRUE(Rules::isToolbarItemEnabled(Rules::kItemDelete, chosen));
    EXPECT_TRUE(Rules::isToolbarItemEnabled(Rules::kItemMove, chosen));
}

TEST(ArtListLayoutRulesTest, TitleTextAndBarColour) {
    EXPECT_EQ(Rules::formatFolderTitle(U"My Gallery", 0), brelo::String(U"My Gallery (0)"));
    EXPECT_EQ(Rules::formatFolderTitle(U"Skizzen", 12345), brelo::String(U"Skizzen (12345)"));
    // An opaque background hides the grey; a half-transparent bar colour mixes in integer steps.
    EXPECT_EQ(Rules::blendTitleBarColor(0xFFE9F4F5u, 0x00FFFFFFu), 0xFFE9F4F5u);
    EXPECT_EQ(Rules::blendTitleBarColor(0x00000000u, 0x80FFFFFFu), 0xFFDFDFDFu);
    EXPECT_EQ(Rules::blendTitleBarColor(0xFFE9F4F5u, 0xFF102030u), 0xFF102030u);
}

}  // namespace
}  // namespace veskpaint::test
