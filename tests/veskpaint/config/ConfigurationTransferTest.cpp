#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ConfigurationTestSupport.h"
#include "brelo/engine/DeviceInformation.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"
#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"
#include "veskpaint/chunk/GridSettingsSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/config/StylusDeviceContext.h"

namespace veskpaint {
namespace {

using configtest::Bytes;
using configtest::bodyOf;

constexpr uint32_t kDeviceBits = 0x40 | 0x1000000 | 0x2000000;

// Values of fields that a settings file carries.
void changeTransferredFields(ConfigurationChunk& record) {
    record.setNoticePublish(false);
    record.setNoticeSystemNews(false);
    record.setTipsFlag(5);
    record.setDigitalStylusButton1Function(3);
    record.setEnablePressureSensitivity(false);
    StabilizationSubChunk stabilization;
    stabilization.Value = 4.0f;
    record.setStabilization(1, stabilization);
    record.setFavoriteFontList({U"Serif"});
    std::vector<std::unique_ptr<FavoriteMaterialSubChunk>> materials;
    materials.push_back(std::make_unique<FavoriteMaterialSubChunk>());
    record.setFavoriteMaterialList(std::move(materials));
    record.setConfirmFlag(0x1, false);
    record.setColorTheme(2);
    record.setConfigurationFlag(0x10000 | 0x4000, true);
    record.setTouchOffset(brelo::Vector(3.0f, -2.0f));
    record.setTipsFlag2(int64_t{7});
    GradationDataSubChunk gradation;
    gradation.FunctionType = 2;
    record.addGradationData(gradation);
    record.setPressureGraph(3, {{0.0f, 0.2f}, {1.0f, 0.9f}});
    record.setLayerItemHeight(60);
    FillParameterSubChunk fill(2);
    fill.Expantion = 7.0f;
    record.setFillParameter(2, fill);
    record.setCanvasSizeRowParameter(5, brelo::Vector(640.0f, 480.0f));
    record.setScalingMethod(3);
    record.setDesiredColumnCount(3);
    record.resizeStylusTabletButtonFunctions(2);
    record.setStylusTabletButtonFunction(0, 5);
    record.setCanvasViewBackgroundColor(brelo::Color(10, 20, 30, 255));
    auto grid = std::make_unique<GridSettingsSubChunk>();
    grid->grid1Interval = 16;
    record.setGridSettings(std::move(grid));
    record.setLastMangaManuscriptPresetType(3);
    record.getLastMangaManuscriptPreset(2);
    record.setMangaGuidelineColor(brelo::Color(1, 2, 3, 4));
    record.setKeyboardLayout(1);
    record.setRankingCategoryId(4);
    record.setFloatingLayerItemHeight(40);
    record.setQuickSpuitStartUpTime(5);
    record.setSelectionPalmRejectionType(2);
    record.setLastSelectionPalmRejectionType(12, 1);
    record.setSimplifyVerticesStrength(3);
    record.setSelectionBrushCursorType(1);
    record.setShapeSelectMode(1);
    auto palette = std::make_unique<ColorPaletteSetSubChunk>();
    palette->PaletteName = U"mine";
    record.addColorPaletteSet(-1, std::move(palette));
}

// Values that stay with the device.
void changeDeviceFields(ConfigurationChunk& record) {
    record.setTwitterId(U"bird");
    record.setFreeCanvasWidth(1234);
    record.setMaxArtNo(9);
    record.setUploadServiceId(1);
    record.setConfigurationFlag(kDeviceBits, true);
    record.setConfirmFlag(0x6, false);
    record.addEffectHistory(3);
    record.addEffectHistory(4);
    record.setFileDialogLastFilterIndex(1, 2);
    record.setUserCountry(U"FR");
    record.setFontHistoryList({U"Mono"});
    record.setRamSize(5);
    record.setVeskAccountName(U"device-account");
}

class FixedStylus : public StylusDeviceContext {
public:
    bool isStylusTypeSupported(int32_t type) const override { return type == 12 || type == 16; }
    bool hasActiveAdapter() const override { return true; }
    int32_t getAdapterStylusType() const override { return 12; }
    bool getAdapterAlternativeMode() const override { return true; }
    bool isPalmRejectionTypeSupported(int32_t type) const override { return type == 1; }
    int32_t getNearestPalmRejectionType(int32_t) const override { return 1; }
};

TEST(ConfigurationTransferTest, ExportCarriesExactlyTheTransferredFields) {
    ConfigurationChunk source;
    changeTransferredFields(source);
    changeDeviceFields(source);
    auto exported = source.createExportConfiguration();

    ConfigurationChunk expected;
    changeTransferredFields(expected);
    EXPECT_EQ(bodyOf(*exported), bodyOf(expected));
    EXPECT_FALSE(exported->getConfigurationFlag(kDeviceBits));
    EXPECT_TRUE(exported->getConfirmFlag(0x6)) << "the new record's device bits";
}

TEST(ConfigurationTransferTest, ImportMovesExactlyTheTransferredFields) {
    ConfigurationChunk source;
    changeTransferredFields(source);
    changeDeviceFields(source);
    auto exported = source.createExportConfiguration();

    ConfigurationChunk target;
    target.setVeskAccountName(U"mine");
    target.setConfigurationFlag(0x1000000, true);
    target.importSettings(std::move(exported), true, false, true, true, nullptr, {}, true);

    ConfigurationChunk expected;
    expected.setVeskAccountName(U"mine");
    expected.setConfigurationFlag(0x1000000, true);
    changeTransferredFields(expected);
    // Without a stylus context the stylus type is the default one; an old source on a device
    // of group 0 gets the pop-up tool window.
    expected.setSelectionDigitalStylusType(16);
    if ((brelo::DeviceInformation::getDeviceTypeGroup() & 0xFF) == 0) {
        expected.setToolPosition(2);
    }
    EXPECT_EQ(bodyOf(target), bodyOf(expected));
    EXPECT_TRUE(target.getConfigurationFlag(0x1000000)) << "a device bit keeps this device's value";
    EXPECT_EQ(target.getLastSelectionPalmRejectionType(12), 1) << "the lookup index follows the list";
}

TEST(ConfigurationTransferTest, StylusTypeAndPalmRejectionFollowThisDevice) {
    ConfigurationChunk source;
    source.setSelectionDigitalStylusType(12);
    source.setSelectionPalmRejectionType(2);
    source.setLastSelectionPalmRejectionType(12, 2);
    source.setEnableDigitalStylusPalmRejection(true);
    ConfigurationChunk target;
    FixedStylus stylus;
    target.importSettings(source.createExportConfiguration(), false, false, true, false, &stylus, {}, false);
    EXPECT_EQ(target.getSelectionDigitalStylusType(), 12);
    EXPECT_EQ(target.getSelectionPalmRejectionType(), 1) << "the adapter's alternative-mode default";
    EXPECT_EQ(target.getLastSelectionPalmRejectionType(12), 1);

    ConfigurationChunk unknown;
    unknown.setSelectionDigitalStylusType(5);
    ConfigurationChunk other;
    other.importSettings(unknown.createExportConfiguration(), false, false, true, false, &stylus, {}, false);
    EXPECT_EQ(other.getSelectionDigitalStylusType(), 16);
}

TEST(ConfigurationTransferTest, PalettesAreRenumberedAfterTheExistingOnes) {
    auto makeSets = [](ConfigurationChunk& record, std::initializer_list<const char32_t*> names) {
        for (const char32_t* name : names) {
            auto set = std::make_unique<ColorPaletteSetSubChunk>();
            set->PaletteName = name;
            record.addColorPaletteSet(-1, std::move(set));
        }
    };
    ConfigurationChunk target;
    makeSets(target, {U"a", U"b"});
    target.setColorPaletteSetOrder({1, 0});
    ConfigurationChunk source;
    makeSets(source, {U"c", U"d"});
    target.importSettings(source.createExportConfiguration(), true, false, false, false, nullptr, {}, false);
    EXPECT_EQ(target.getColorPaletteSetOrder(), (std::vector<int32_t>{1, 0, 2, 3}));
    const auto sets = target.getColorPaletteSets();
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[2]->PaletteID, 2);
    EXPECT_EQ(sets[3]->PaletteName, brelo::String(U"d"));

    ConfigurationChunk cleared;
    makeSets(cleared, {U"x", U"y", U"z"});
    ConfigurationChunk two;
    makeSets(two, {U"c", U"d"});
    cleared.importSettings(two.createExportConfiguration(), true, true, false, false, nullptr, {}, false);
    EXPECT_EQ(cleared.getColorPaletteSetOrder(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(cleared.getColorPaletteSets()[0]->PaletteName, brelo::String(U"c"));

    // An empty configuration numbers the imported sets from 0.
    ConfigurationChunk empty;
    ConfigurationChunk one;
    makeSets(one, {U"c"});
    empty.importSettings(one.createExportConfiguration(), true, false, false, false, nullptr, {}, false);
    EXPECT_EQ(empty.getColorPaletteSetOrder(), (std::vector<int32_t>{0}));
}

TEST(ConfigurationTransferTest, BrushPatternsKeepTheirOwnAcquisitionTimes) {
    ConfigurationChunk target;
    target.addAcquiredBrushPatternNos({5});
    const double ownTime = target.getAcquiredBrushPatternNos()[0]->getAcquisitionTime();
    ConfigurationChunk source;
    source.addAcquiredBrushPatternNos({5, 6, 7});
    target.importSettings(source.createExportConfiguration(), false, false, false, true, nullptr, {7}, false);
    const auto patterns = target.getAcquiredBrushPatternNos();
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0]->getAcquisitionTime(), ownTime);
    EXPECT_EQ(patterns[1]->getBrushPatternNo(), 6);
}

}  // namespace
}  // namespace veskpaint
