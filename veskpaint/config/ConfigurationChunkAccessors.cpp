#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>
#include <type_traits>

#include "brelo/engine/SystemClock.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/CanvasFloatingWindowsSubChunk.h"
#include "veskpaint/chunk/CanvasSizeSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"
#include "veskpaint/chunk/GridSettingsSubChunk.h"
#include "veskpaint/chunk/ImageExportSettingsSubChunk.h"
#include "veskpaint/chunk/MaterialHistorySubChunk.h"
#include "veskpaint/chunk/ReferenceImageSubChunk.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"
#include "veskpaint/chunk/SpecialSettingsSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

namespace {

constexpr int32_t kMaxDesiredColumnCount = 3;
constexpr int32_t kDefaultDesiredColumnCount = 2;
constexpr uint32_t kMaxEffectCategory = 12;
constexpr uint8_t kOpaqueAlpha = 0xFF;
const brelo::Color kDefaultCanvasViewBackgroundColor{191, 191, 191, 255};
constexpr double kSecondsPerDay = 86400.0;
constexpr int kEditDayStartHour = 4;
constexpr int32_t kMaxEditDay = 32;
constexpr uint32_t kToolPositionMask = 0xC;
constexpr int kToolPositionShift = 2;
constexpr uint32_t kZoomingModeMask = 0x600000;
constexpr int kZoomingModeShift = 21;
constexpr uint32_t kZoomingModeSmoothBit = 0x400000;
constexpr int32_t kMaxZoomingMode = 2;
constexpr uint32_t kFlagCreateFolderPopupShown = 0x40000000;
constexpr uint32_t kFlagFloatingWindowZeroVisible = 0x20000;
constexpr int32_t kReferenceWindowType = 0;
constexpr int32_t kSpecialSettingsFlagBit = 1;

// A float size stored as whole pixels: NaN stores 0 and values beyond int32 saturate, where
// a plain cast would be undefined.
int32_t truncatedToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// The flag-word rule: new = on ? old | mask : old & ~mask.
template <typename Word, typename Mask>
Word withMask(Word word, Mask mask, bool on) {
    using Unsigned = std::make_unsigned_t<Word>;
    const auto old = static_cast<Unsigned>(word);
    return static_cast<Word>(on ? old | static_cast<Unsigned>(mask) : old & ~static_cast<Unsigned>(mask));
}

}  // namespace

template <typename T>
void ConfigurationChunk::storeOnChange(T& field, const T& value) {
    brelo::LockScope scope(lock.get());
    if (!(field == value)) {
        field = value;
        markModified();
    }
}

// The start-up update stores byte and integer fields from another source file: an optimised build
// would otherwise keep only the inlined copies of that form here.
template void ConfigurationChunk::storeOnChange<uint8_t>(uint8_t& field, const uint8_t& value);
template void ConfigurationChunk::storeOnChange<int32_t>(int32_t& field, const int32_t& value);

#define VESKPAINT_CONFIGURATION_DEFINE_GETTER(Name, field)                                        \
    decltype(ConfigurationChunkFields::field) ConfigurationChunk::get##Name() const {            \
        brelo::LockScope scope(lock.get());                                                       \
        return field;                                                                             \
    }
#define VESKPAINT_CONFIGURATION_DEFINE_SETTER(Name, field)                                        \
    void ConfigurationChunk::set##Name(const decltype(ConfigurationChunkFields::field)& value) { \
        storeOnChange(field, value);                                                              \
    }
#define VESKPAINT_CONFIGURATION_DEFINE_BOTH(Name, field) \
    VESKPAINT_CONFIGURATION_DEFINE_GETTER(Name, field)   \
    VESKPAINT_CONFIGURATION_DEFINE_SETTER(Name, field)
#define VESKPAINT_CONFIGURATION_DEFINE_LIST(Name, field, Element)                      \
    std::vector<std::unique_ptr<Element>> ConfigurationChunk::get##Name() const {      \
        brelo::LockScope scope(lock.get());                                            \
        return DeepList<Element>::copyOf(field);                                       \
    }                                                                                  \
    void ConfigurationChunk::set##Name(std::vector<std::unique_ptr<Element>> list) {   \
        brelo::LockScope scope(lock.get());                                            \
        field = std::move(list);                                                       \
        markModified();                                                                \
    }

VESKPAINT_CONFIGURATION_PLAIN_FIELDS(VESKPAINT_CONFIGURATION_DEFINE_BOTH)
VESKPAINT_CONFIGURATION_READ_ONLY_FIELDS(VESKPAINT_CONFIGURATION_DEFINE_GETTER)
VESKPAINT_CONFIGURATION_WRITE_ONLY_FIELDS(VESKPAINT_CONFIGURATION_DEFINE_SETTER)
VESKPAINT_CONFIGURATION_LIST_FIELDS(VESKPAINT_CONFIGURATION_DEFINE_LIST)

#undef VESKPAINT_CONFIGURATION_DEFINE_GETTER
#undef VESKPAINT_CONFIGURATION_DEFINE_SETTER
#undef VESKPAINT_CONFIGURATION_DEFINE_BOTH
#undef VESKPAINT_CONFIGURATION_DEFINE_LIST

// ---- Validated and computed values ----

int32_t ConfigurationChunk::getDesiredColumnCount() const {
    brelo::LockScope scope(lock.get());
    return DesiredColumnCount >= 1 && DesiredColumnCount <= kMaxDesiredColumnCount ? DesiredColumnCount
                                                                                    : kDefaultDesiredColumnCount;
}

int32_t ConfigurationChunk::getLastEffect() const {
    brelo::LockScope scope(lock.get());
    return static_cast<uint16_t>(LastEffect);
}

void ConfigurationChunk::setLastEffect(int32_t value) {
    storeOnChange(LastEffect, static_cast<int16_t>(value));
}

int32_t ConfigurationChunk::getLastEffectCategory() const {
    brelo::LockScope scope(lock.get());
    const uint16_t category = static_cast<uint16_t>(LastEffectCategory);
    return category <= kMaxEffectCategory ? category : 0;
}

void ConfigurationChunk::setLastEffectCategory(int32_t value) {
    storeOnChange(LastEffectCategory, static_cast<int16_t>(value));
}

int32_t ConfigurationChunk::getLastAdjustmentLayer() const {
    brelo::LockScope scope(lock.get());
    return static_cast<uint16_t>(LastAdjustmentLayer);
}

void ConfigurationChunk::setLastAdjustmentLayer(int32_t value) {
    storeOnChange(LastAdjustmentLayer, static_cast<int16_t>(value));
}

int32_t ConfigurationChunk::getLastAdjustmentLayerCategory() const {
    brelo::LockScope scope(lock.get());
    const uint16_t category = static_cast<uint16_t>(LastAdjustmentLayerCategory);
    return category <= kMaxEffectCategory ? category : 0;
}

void ConfigurationChunk::setLastAdjustmentLayerCategory(int32_t value) {
    storeOnChange(LastAdjustmentLayerCategory, static_cast<int16_t>(value));
}

bool ConfigurationChunk::getIsDisplayedRecommendCloud() const {
    return std::atomic_ref<const bool>(IsDisplayedRecommendCloud).load(std::memory_order_relaxed);
}

bool ConfigurationChunk::getIsStatisticsSent() const {
    return std::atomic_ref<const bool>(IsStatisticsSent).load(std::memory_order_relaxed);
}

void ConfigurationChunk::setIsStatisticsSent(bool value) {
    brelo::LockScope scope(lock.get());
    std::atomic_ref<bool>(IsStatisticsSent).store(value, std::memory_order_relaxed);
}

int64_t ConfigurationChunk::getTextureCacheSize() const {
    brelo::LockScope scope(lock.get());
    return TextureCacheSize;
}

void ConfigurationChunk::setTextureCacheSize(int64_t value) {
    brelo::LockScope scope(lock.get());
    TextureCacheSize = value;
    markModified();
}

int64_t ConfigurationChunk::getTextureCacheBaseSize() const {
    brelo::LockScope scope(lock.get());
    return TextureCacheBaseSize;
}

void ConfigurationChunk::setTextureCacheBaseSize(int64_t value) {
    brelo::LockScope scope(lock.get());
    TextureCacheBaseSize = value;
    markModified();
}

int64_t ConfigurationChunk::getTextureCacheCorrectedBaseSize() const {
    brelo::LockScope scope(lock.get());
    return TextureCacheCorrectedBaseSize;
}

void ConfigurationChunk::setTextureCacheCorrectedBaseSize(int64_t value) {
    brelo::LockScope scope(lock.get());
    TextureCacheCorrectedBaseSize = value;
    markModified();
}

int64_t ConfigurationChunk::getRamSize() const {
    brelo::LockScope scope(lock.get());
    return RamSize;
}

void ConfigurationChunk::setRamSize(int64_t value) {
    brelo::LockScope scope(lock.get());
    RamSize = value;
    markModified();
}

void ConfigurationChunk::setTextureCacheAscendingMode(bool value) {
    brelo::LockScope scope(lock.get());
    TextureCacheAscendingMode = value;
    markModified();
}

bool ConfigurationChunk::getIsLargeMemoryDevice() const {
    brelo::LockScope scope(lock.get());
    return RamSize >= kLargeMemoryDevice;
}

void ConfigurationChunk::setLayerItemHeight(int32_t value) {
    brelo::LockScope scope(lock.get());
    LayerItemHeight = value;
    markModified();
}

int32_t ConfigurationChunk::getLayerItemHeight() const {
    brelo::LockScope scope(lock.get());
    return LayerItemHeight;
}

void ConfigurationChunk::setQuickSpuitStartUpTime(int32_t value) {
    brelo::LockScope scope(lock.get());
    quickSpuitStartUpTime = value;
    markModified();
}

int32_t ConfigurationChunk::getQuickSpuitStartUpTime() const {
    brelo::LockScope scope(lock.get());
    return quickSpuitStartUpTime;
}

std::vector<std::unique_ptr<ColorSubChunk>> ConfigurationChunk::getPaletteArray() const {
    brelo::LockScope scope(lock.get());
    return DeepList<ColorSubChunk>::copyOf(paletteArray);
}

std::unique_ptr<GridSettingsSubChunk> ConfigurationChunk::getGridSettings() const {
    brelo::LockScope scope(lock.get());
    return DeepOne<GridSettingsSubChunk>::copyOf(GridSettings);
}

void ConfigurationChunk::setGridSettings(std::unique_ptr<GridSettingsSubChunk> settings) {
    brelo::LockScope scope(lock.get());
    const bool differs = !settings || !GridSettings || settings->isDifferent(*GridSettings);
    if (differs && (settings || GridSettings)) {
        GridSettings = std::move(settings);
        markModified();
    }
}

std::unique_ptr<ImageExportSettingsSubChunk> ConfigurationChunk::getImageExportSettings() const {
    brelo::LockScope scope(lock.get());
    return DeepOne<ImageExportSettingsSubChunk>::copyOf(ImageExportSettings);
}

void ConfigurationChunk::setImageExportSettings(std::unique_ptr<ImageExportSettingsSubChunk> settings) {
    brelo::LockScope scope(lock.get());
    ImageExportSettings = std::move(settings);
    markModified();
}

brelo::Color ConfigurationChunk::getCanvasViewBackgroundColor() const {
    brelo::LockScope scope(lock.get());
    return CanvasViewBackgroundColor.a == kOpaqueAlpha ? CanvasViewBackgroundColor : kDefaultCanvasViewBackgroundColor;
}

void ConfigurationChunk::setCanvasViewBackgroundColor(const brelo::Color& color) {
    brelo::Color opaque = color;
    opaque.a = kOpaqueAlpha;
    storeOnChange(CanvasViewBackgroundColor, opaque);
}

brelo::Color ConfigurationChunk::getMangaGuidelineColor() const {
    brelo::LockScope scope(lock.get());
    return MangaGuidelineColor;
}

void ConfigurationChunk::setMangaGuidelineColor(const brelo::Color& color) {
    storeOnChange(MangaGuidelineColor, color);
}

bool ConfigurationChunk::getProvideAnalyticsData() const {
    brelo::LockScope scope(lock.get());
    return ProvideAnalyticsData;
}

void ConfigurationChunk::setProvideAnalyticsData(bool value) {
    storeOnChange(ProvideAnalyticsData, value);
}

brelo::Vector ConfigurationChunk::getTouchOffset() const {
    brelo::LockScope scope(lock.get());
    return TouchOffset;
}

void ConfigurationChunk::setTouchOffset(const brelo::Vector& offset) {
    brelo::LockScope scope(lock.get());
    if (!(TouchOffset.x == offset.x) || !(TouchOffset.y == offset.y)) {
        TouchOffset = offset;
        markModified();
    }
}

brelo::Vector ConfigurationChunk::getCanvasSizeRowParameter(int32_t index) const {
    brelo::LockScope scope(lock.get());
    // An unchecked row read past the list; it now reads the empty size.
    if (index < 0 || static_cast<size_t>(index) >= CanvasSizeRowParameters.size()) {
        return brelo::Vector(0.0f, 0.0f);
    }
    const CanvasSizeSubChunk& row = *CanvasSizeRowParameters[static_cast<size_t>(index)];
    return brelo::Vector(static_cast<float>(row.CanvasWidth), static_cast<float>(row.CanvasHeight));
}

void ConfigurationChunk::setCanvasSizeRowParameter(int32_t index, const brelo::Vector& size) {
    brelo::LockScope scope(lock.get());
    if (index < 0 || static_cast<size_t>(index) >= CanvasSizeRowParameters.size()) {
        return;
    }
    CanvasSizeSubChunk& row = *CanvasSizeRowParameters[static_cast<size_t>(index)];
    if (!(static_cast<float>(row.CanvasWidth) == size.x) || !(static_cast<float>(row.CanvasHeight) == size.y)) {
        row.CanvasWidth = truncatedToInt(size.x);
        row.CanvasHeight = truncatedToInt(size.y);
        markModified();
    }
}

bool ConfigurationChunk::getHasCreateFolderPopupDisplayDate() const {
    brelo::LockScope scope(lock.get());
    return lastCreateFolderPopupDisplayDate != 0.0;
}

bool ConfigurationChunk::getIsFirstLaunch() const {
    brelo::LockScope scope(lock.get());
    return isFirstLaunch;
}

bool ConfigurationChunk::isDeviceIdentifierNew() const {
    return getIsFirstLaunch();
}

brelo::String ConfigurationChunk::getPreviousAppVersion() const {
    brelo::LockScope scope(lock.get());
    return previousAppVersion;
}

bool ConfigurationChunk::getIsUpdatedFromPreviousVersion() const {
    brelo::LockScope scope(lock.get());
    return !previousAppVersion.empty();
}

float ConfigurationChunk::getColorPaletteScrollPosition() const {
    brelo::LockScope scope(lock.get());
    return colorPaletteScrollPosition;
}

void ConfigurationChunk::setColorPaletteScrollPosition(float value) {
    brelo::LockScope scope(lock.get());
    colorPaletteScrollPosition = value;
}

float ConfigurationChunk::getConfigurationWindowScrollPosition(int32_t index) const {
    brelo::LockScope scope(lock.get());
    if (index < 0 || index >= static_cast<int32_t>(std::size(configurationWindowScrollPositions))) {
        return 0.0f;
    }
    return configurationWindowScrollPositions[index];
}

void ConfigurationChunk::setConfigurationWindowScrollPosition(int32_t index, float value) {
    brelo::LockScope scope(lock.get());
    if (index >= 0 && index < static_cast<int32_t>(std::size(configurationWindowScrollPositions))) {
        configurationWindowScrollPositions[index] = value;
    }
}

// ---- Counters and edit days ----

void ConfigurationChunk::addCanvasUsedTime(double seconds) {
    brelo::LockScope scope(lock.get());
    canvasUsedTime += seconds;
    markModified();
}

void ConfigurationChunk::incrementMemoryCrashFreeCount() {
    brelo::LockScope scope(lock.get());
    ++MemoryCrashFreeCount;
    markModified();
}

void ConfigurationChunk::setFirstEditTime(double time) {
    brelo::LockScope scope(lock.get());
    FirstEditTime = time;
    markModified();
}

double ConfigurationChunk::getFirstEditTime() const {
    brelo::LockScope scope(lock.get());
    return FirstEditTime;
}

int32_t ConfigurationChunk::getEditDayIndex(double time) const {
    brelo::LockScope scope(lock.get());
    if (!std::isfinite(FirstEditTime) || !std::isfinite(time)) {
        return 0;
    }
    std::tm local{};
    brelo::SystemClock::toLocalTime(static_cast<int64_t>(std::floor(FirstEditTime)), &local);
    const bool beforeDayStart = local.tm_hour < kEditDayStartHour;
    local.tm_hour = kEditDayStartHour;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    if (!beforeDayStart) {
        ++local.tm_mday;
    }
    const double firstBoundary = static_cast<double>(std::mktime(&local));
    if (time <= firstBoundary) {
        return 0;
    }
    const double days = std::ceil((time - firstBoundary) / kSecondsPerDay);
    return days >= static_cast<double>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                              : static_cast<int32_t>(days);
}

void ConfigurationChunk::setEditDay(int32_t day) {
    brelo::LockScope scope(lock.get());
    if (day < 1 || day > kMaxEditDay) {
        return;
    }
    DurationFlag = withMask(DurationFlag, 1u << (day - 1), true);
    markModified();
}

int32_t ConfigurationChunk::getContinuousEditDayCount() const {
    brelo::LockScope scope(lock.get());
    const uint32_t days = static_cast<uint32_t>(DurationFlag);
    for (int32_t k = 0; k < 32; ++k) {
        if (days == (1u << k) - 1u) {
            return k + 1;
        }
    }
    return -1;
}

int32_t ConfigurationChunk::getEditDayIndexAfterContinuousDays(double time) const {
    brelo::LockScope scope(lock.get());
    return getEditDayIndex(time) - getContinuousEditDayCount() + 1;
}

// ---- Flag words ----

bool ConfigurationChunk::getConfigurationFlag(uint32_t mask) const {
    brelo::LockScope scope(lock.get());
    return (static_cast<uint32_t>(ConfigurationFlag) & mask) != 0;
}

void ConfigurationChunk::setConfigurationFlag(uint32_t mask, bool on) {
    brelo::LockScope scope(lock.get());
    storeOnChange(ConfigurationFlag, withMask(ConfigurationFlag, mask, on));
}

int32_t ConfigurationChunk::getToolPosition() const {
    brelo::LockScope scope(lock.get());
    return static_cast<int32_t>((static_cast<uint32_t>(ConfigurationFlag) & kToolPositionMask) >> kToolPositionShift);
}

void ConfigurationChunk::setToolPosition(int32_t value) {
    brelo::LockScope scope(lock.get());
    const uint32_t old = static_cast<uint32_t>(ConfigurationFlag);
    const uint32_t placed = (static_cast<uint32_t>(value) << kToolPositionShift) & kToolPositionMask;
    storeOnChange(ConfigurationFlag, static_cast<int32_t>((old & ~kToolPositionMask) | placed));
}

int32_t ConfigurationChunk::getDefaultZoomingMode() const {
    brelo::LockScope scope(lock.get());
    const uint32_t word = static_cast<uint32_t>(ConfigurationFlag);
    if ((word & kZoomingModeSmoothBit) != 0) {
        return kMaxZoomingMode;
    }
    return static_cast<int32_t>((word & kZoomingModeMask) >> kZoomingModeShift);
}

void ConfigurationChunk::setDefaultZoomingMode(int32_t value) {
    brelo::LockScope scope(lock.get());
    const uint32_t mode = static_cast<uint32_t>(std::clamp(value, 0, kMaxZoomingMode));
    const uint32_t old = static_cast<uint32_t>(ConfigurationFlag);
    storeOnChange(ConfigurationFlag, static_cast<int32_t>((old & ~kZoomingModeMask) | (mode << kZoomingModeShift)));
}

bool ConfigurationChunk::getDisableStylusDisplayCross() const {
    return getConfigurationFlag(kFlagStylusDisplayCross);
}

void ConfigurationChunk::setDisableStylusDisplayCross(bool on) {
    setConfigurationFlag(kFlagStylusDisplayCross, on);
}

bool ConfigurationChunk::getHasShownCreateFolderPopup() const {
    return getConfigurationFlag(kFlagCreateFolderPopupShown);
}

void ConfigurationChunk::markCreateFolderPopupShown() {
    setConfigurationFlag(kFlagCreateFolderPopupShown, true);
}

bool ConfigurationChunk::getCloudStorageFlag(uint32_t mask) const {
    brelo::LockScope scope(lock.get());
    return (static_cast<uint32_t>(CloudStorageFlag) & mask) != 0;
}

void ConfigurationChunk::setCloudStorageFlag(uint32_t mask, bool on) {
    brelo::LockScope scope(lock.get());
    storeOnChange(CloudStorageFlag, withMask(CloudStorageFlag, mask, on));
}

bool ConfigurationChunk::getConfirmFlag(uint32_t mask) const {
    brelo::LockScope scope(lock.get());
    return (static_cast<uint32_t>(ConfirmFlag) & mask) != 0;
}

void ConfigurationChunk::setConfirmFlag(uint32_t mask, bool on) {
    brelo::LockScope scope(lock.get());
    storeOnChange(ConfirmFlag, withMask(ConfirmFlag, mask, on));
}

bool ConfigurationChunk::isMigrationFlagSet(uint32_t mask) const {
    const auto word = static_cast<uint32_t>(std::atomic_ref<const int32_t>(migrationFlag).load(std::memory_order_relaxed));
    return (word & mask) == mask;
}

void ConfigurationChunk::setMigrationFlag(uint32_t mask, bool on) {
    brelo::LockScope scope(lock.get());
    const int32_t word = withMask(migrationFlag, mask, on);
    if (word != migrationFlag) {
        std::atomic_ref<int32_t>(migrationFlag).store(word, std::memory_order_relaxed);
        markModified();
    }
}

bool ConfigurationChunk::getTipsFlag(uint32_t mask) const {
    brelo::LockScope scope(lock.get());
    return (static_cast<uint32_t>(tipsFlag) & mask) != 0;
}

int32_t ConfigurationChunk::getTipsFlag() const {
    brelo::LockScope scope(lock.get());
    return tipsFlag;
}

void ConfigurationChunk::setTipsFlag(uint32_t mask, bool on) {
    brelo::LockScope scope(lock.get());
    if (((static_cast<uint32_t>(tipsFlag) & mask) != 0) != on) {
        tipsFlag = withMask(tipsFlag, mask, on);
        markModified();
    }
}

void ConfigurationChunk::setTipsFlag(int32_t value) {
    storeOnChange(tipsFlag, value);
}

bool ConfigurationChunk::getTipsFlag2(uint64_t mask) const {
    brelo::LockScope scope(lock.get());
    return (static_cast<uint64_t>(tipsFlag2) & mask) != 0;
}

int64_t ConfigurationChunk::getTipsFlag2() const {
    brelo::LockScope scope(lock.get());
    return tipsFlag2;
}

void ConfigurationChunk::setTipsFlag2(uint64_t mask, bool on) {
    brelo::LockScope scope(lock.get());
    if (((static_cast<uint64_t>(tipsFlag2) & mask) != 0) != on) {
        tipsFlag2 = withMask(tipsFlag2, mask, on);
        markModified();
    }
}

void ConfigurationChunk::setTipsFlag2(int64_t value) {
    storeOnChange(tipsFlag2, value);
}

// ---- Stylus tablet buttons ----

int32_t ConfigurationChunk::getStylusTabletButtonFunction(int32_t index) const {
    brelo::LockScope scope(lock.get());
    // An index past the list used to throw out of the drawing code; it reads the default now.
    if (index < 0 || static_cast<size_t>(index) >= StylusTabletButtonFunctions.size()) {
        return kDefaultTabletButtonFunction;
    }
    return StylusTabletButtonFunctions[static_cast<size_t>(index)];
}

int32_t ConfigurationChunk::getStylusTabletButtonFunctionCount() const {
    brelo::LockScope scope(lock.get());
    return static_cast<int32_t>(StylusTabletButtonFunctions.size());
}

void ConfigurationChunk::setStylusTabletButtonFunction(int32_t index, int32_t value) {
    brelo::LockScope scope(lock.get());
    if (index < 0 || static_cast<size_t>(index) >= StylusTabletButtonFunctions.size()) {
        return;
    }
    storeOnChange(StylusTabletButtonFunctions[static_cast<size_t>(index)], value);
}

void ConfigurationChunk::resizeStylusTabletButtonFunctions(int32_t count) {
    brelo::LockScope scope(lock.get());
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    if (StylusTabletButtonFunctions.size() < wanted) {
        StylusTabletButtonFunctions.resize(wanted, kDefaultTabletButtonFunction);
        markModified();
    } else {
        StylusTabletButtonFunctions.resize(wanted);
    }
}

// ---- Canvas floating windows ----

CanvasFloatingWindowPlacement ConfigurationChunk::getCanvasFloatingWindowSetting(int32_t windowType) const {
    brelo::LockScope scope(lock.get());
    return canvasFloatingWindows ? canvasFloatingWindows->getWindowSetting(windowType)
                                 : CanvasFloatingWindowsSubChunk().getWindowSetting(windowType);
}

void ConfigurationChunk::setCanvasFloatingWindowSetting(int32_t windowType,
                                                        const CanvasFloatingWindowPlacement& placement) {
    brelo::LockScope scope(lock.get());
    if (!canvasFloatingWindows) {
        canvasFloatingWindows = std::make_unique<CanvasFloatingWindowsSubChunk>();
    }
    canvasFloatingWindows->setWindowSetting(windowType, placement);
    markModified();
}

bool ConfigurationChunk::getIsCanvasFloatingWindowVisible(int32_t windowType) const {
    brelo::LockScope scope(lock.get());
    if (windowType == kReferenceWindowType &&
        (!canvasFloatingWindows || !canvasFloatingWindows->hasWindowSetting(kReferenceWindowType))) {
        return (static_cast<uint32_t>(ConfigurationFlag) & kFlagFloatingWindowZeroVisible) != 0;
    }
    return canvasFloatingWindows && canvasFloatingWindows->getIsDisplay(windowType);
}

void ConfigurationChunk::setIsCanvasFloatingWindowVisible(int32_t windowType, bool visible) {
    brelo::LockScope scope(lock.get());
    if (windowType == kReferenceWindowType &&
        (!canvasFloatingWindows || !canvasFloatingWindows->hasWindowSetting(kReferenceWindowType))) {
        setConfigurationFlag(kFlagFloatingWindowZeroVisible, visible);
        return;
    }
    if (!canvasFloatingWindows) {
        canvasFloatingWindows = std::make_unique<CanvasFloatingWindowsSubChunk>();
    }
    if (canvasFloatingWindows->getIsDisplay(windowType) != visible) {
        canvasFloatingWindows->setIsDisplay(windowType, visible);
        markModified();
    }
}

std::vector<int32_t> ConfigurationChunk::getCanvasFloatingWindowOrder() const {
    brelo::LockScope scope(lock.get());
    return canvasFloatingWindows ? canvasFloatingWindows->getWindowOrder() : std::vector<int32_t>();
}

void ConfigurationChunk::bringCanvasFloatingWindowToFront(int32_t windowType) {
    brelo::LockScope scope(lock.get());
    if (canvasFloatingWindows) {
        canvasFloatingWindows->bringToFront(windowType);
    }
    markModified();
}

void ConfigurationChunk::moveReferenceWindowToFloatingWindow(float areaX, float areaY, float areaWidth,
                                                             [[maybe_unused]] float areaHeight) {
    brelo::LockScope scope(lock.get());
    if (!canvasFloatingWindows) {
        canvasFloatingWindows = std::make_unique<CanvasFloatingWindowsSubChunk>();
    }
    if (canvasFloatingWindows->hasWindowSetting(kReferenceWindowType)) {
        return;
    }
    const bool visible = (static_cast<uint32_t>(ConfigurationFlag) & kFlagFloatingWindowZeroVisible) != 0;
    CanvasFloatingWindowPlacement placement;
    placement.Origin = CanvasFloatingWindowSettingSubChunk::kOriginTopRight;
    placement.Size = ReferenceWindowSize;
    placement.Position = brelo::Vector(
        std::round(ReferenceWindowPosition.x + ReferenceWindowSize.x / 2.0f - (areaX + areaWidth)),
        std::round(ReferenceWindowPosition.y + ReferenceWindowSize.y / 2.0f - areaY));
    canvasFloatingWindows->putWindowSettingSubChunk(
        kReferenceWindowType,
        std::make_unique<CanvasFloatingWindowSettingSubChunk>(kReferenceWindowType, visible, placement));
    if (visible) {
        canvasFloatingWindows->bringToFront(kReferenceWindowType);
    }
    markModified();
}

// ---- Special settings ----

int32_t ConfigurationChunk::getSpecialToolMode() const {
    brelo::LockScope scope(lock.get());
    return SpecialSettings ? SpecialSettings->selectedSpecialType : SpecialSettingsSubChunk().selectedSpecialType;
}

void ConfigurationChunk::setSpecialToolMode(int32_t mode) {
    brelo::LockScope scope(lock.get());
    if (SpecialSettings) {
        SpecialSettings->selectedSpecialType = mode;
    }
}

std::unique_ptr<SpecialParameterSubChunk> ConfigurationChunk::getSpecialParameter(int32_t mode) const {
    brelo::LockScope scope(lock.get());
    // A mode without an entry was read through a null record; it now reads the mode's defaults.
    const SpecialParameterSubChunk* entry = SpecialSettings ? SpecialSettings->getSpecialParameter(mode) : nullptr;
    return entry ? std::make_unique<SpecialParameterSubChunk>(*entry) : std::make_unique<SpecialParameterSubChunk>(mode);
}

bool ConfigurationChunk::getSpecialSettingsFlag() const {
    brelo::LockScope scope(lock.get());
    return SpecialSettings && (SpecialSettings->flags & kSpecialSettingsFlagBit) != 0;
}

void ConfigurationChunk::setSpecialSettingsFlag(bool on) {
    brelo::LockScope scope(lock.get());
    if (SpecialSettings) {
        SpecialSettings->flags = withMask(SpecialSettings->flags, kSpecialSettingsFlagBit, on);
    }
}

void ConfigurationChunk::setSpecialParameterValue(int32_t mode, std::unique_ptr<Chunk> value) {
    brelo::LockScope scope(lock.get());
    if (SpecialParameterSubChunk* entry = SpecialSettings ? SpecialSettings->getSpecialParameter(mode) : nullptr) {
        entry->SpecialParameter = std::move(value);
    }
}

void ConfigurationChunk::updateSpecialSettings(const std::function<void(SpecialSettingsSubChunk&)>& update) {
    brelo::LockScope scope(lock.get());
    if (!SpecialSettings) {
        SpecialSettings = std::make_unique<SpecialSettingsSubChunk>();
    }
    update(*SpecialSettings);
}

// ---- Key bindings and statics ----

std::unique_ptr<CommandKeybindConfigurationSubChunk> ConfigurationChunk::getCommandKeybindConfiguration() const {
    return DeepOne<CommandKeybindConfigurationSubChunk>::copyOf(commandKeybindConfiguration);
}

int32_t ConfigurationChunk::getDefaultPalmRejectionType(int32_t stylusType, bool alternative) {
    switch (stylusType) {
        case 10:
        case 14:
            return 1;
        case 12:
            return alternative ? 1 : 2;
        case 11:
        case 13:
            return 2;
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
            return 3;
        default:
            return 0;
    }
}

}  // namespace veskpaint
