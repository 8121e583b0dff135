#include <array>
#include <cmath>
#include <mutex>

#include "brelo/engine/SystemClock.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/EffectConfigurationSubChunk.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"
#include "veskpaint/chunk/PressureGraphSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/config/ConfigurationServices.h"

namespace veskpaint {

namespace {

constexpr size_t kMaxHistoryLength = 20;
constexpr double kMillimetersPerInch = 25.4;

struct PresetRow {
    float width;
    float height;
    float finalWidth;
    float finalHeight;
    float bleed;
    float innerWidth;
    float innerHeight;
    float dpi;
};

// Millimetres; inner frames are centred (offset 0).
constexpr std::array<PresetRow, ConfigurationChunk::kMangaManuscriptPresetTypeCount> kPresetRows{{
    {154, 216, 148, 210, 3, 122, 180, 350},
    {154, 216, 148, 210, 3, 122, 180, 600},
    {188, 263, 182, 257, 3, 150, 220, 350},
    {188, 263, 182, 257, 3, 150, 220, 600},
    {210, 297, 182, 257, 7, 150, 220, 350},
    {210, 297, 182, 257, 7, 150, 220, 600},
    {257, 364, 220, 310, 7, 180, 270, 350},
    {257, 364, 220, 310, 7, 180, 270, 600},
    {258, 391, 248, 381, 5, 228, 361, 350},
    {258, 391, 248, 381, 5, 228, 361, 600},
}};

const std::array<std::unique_ptr<MangaManuscriptPresetSubChunk>, ConfigurationChunk::kMangaManuscriptPresetTypeCount>&
defaultPresets() {
    static const auto presets = [] {
        std::array<std::unique_ptr<MangaManuscriptPresetSubChunk>, ConfigurationChunk::kMangaManuscriptPresetTypeCount>
            made;
        for (size_t type = 0; type < kPresetRows.size(); ++type) {
            const PresetRow& row = kPresetRows[type];
            made[type] = std::make_unique<MangaManuscriptPresetSubChunk>(
                static_cast<int32_t>(type), brelo::Vector(row.width, row.height), row.dpi,
                brelo::Vector(row.finalWidth, row.finalHeight), row.bleed, brelo::Vector(row.innerWidth, row.innerHeight),
                brelo::Vector(0.0f, 0.0f), 0, UnitType::Millimeter);
        }
        return made;
    }();
    return presets;
}

// Most recent first, no duplicates, at most 20; the mark only when the front changes.
bool addToHistory(std::vector<int16_t>& history, int32_t type) {
    const int16_t value = static_cast<int16_t>(type);
    const bool changed = !history.empty() && history.front() != value;
    const auto found = std::find(history.begin(), history.end(), value);
    if (found != history.end()) {
        history.erase(found);
    }
    history.insert(history.begin(), value);
    if (history.size() > kMaxHistoryLength) {
        history.resize(kMaxHistoryLength);
    }
    return changed;
}

int32_t removeEqualGradations(std::vector<std::unique_ptr<GradationDataSubChunk>>& list,
                              const GradationDataSubChunk& record) {
    int32_t removed = 0;
    for (size_t i = list.size(); i > 0; --i) {
        if (list[i - 1]->equals(record)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
            ++removed;
        }
    }
    return removed;
}

bool validIndex(int32_t index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

}  // namespace

// ---- Filter and adjustment-layer parameter sets ----

void ConfigurationChunk::setEffectConfiguration(std::unique_ptr<EffectConfigurationSubChunk> configuration) {
    if (!configuration) {
        return;
    }
    brelo::LockScope scope(lock.get());
    markModified();
    for (auto& entry : effectConfigurationList) {
        if (entry->EffectType == configuration->EffectType) {
            entry = std::move(configuration);
            return;
        }
    }
    effectConfigurationList.push_back(std::move(configuration));
}

void ConfigurationChunk::setAdjustmentLayerConfiguration(std::unique_ptr<EffectConfigurationSubChunk> configuration) {
    if (!configuration) {
        return;
    }
    brelo::LockScope scope(lock.get());
    markModified();
    for (auto& entry : adjustmentLayerConfigurationList) {
        if (entry->EffectType == configuration->EffectType) {
            entry = std::move(configuration);
            return;
        }
    }
    adjustmentLayerConfigurationList.push_back(std::move(configuration));
}

std::unique_ptr<EffectConfigurationSubChunk> ConfigurationChunk::getAdjustmentLayerConfiguration(int32_t type) const {
    brelo::LockScope scope(lock.get());
    const int16_t wanted = static_cast<int16_t>(type);
    for (const auto& entry : adjustmentLayerConfigurationList) {
        if (entry->EffectType == wanted) {
            return std::make_unique<EffectConfigurationSubChunk>(*entry);
        }
    }
    return nullptr;
}

void ConfigurationChunk::clearEffectConfigurations() {
    brelo::LockScope scope(lock.get());
    effectConfigurationList.clear();
    markModified();
}

void ConfigurationChunk::clearAdjustmentLayerConfigurations() {
    brelo::LockScope scope(lock.get());
    adjustmentLayerConfigurationList.clear();
    markModified();
}

// ---- Histories ----

void ConfigurationChunk::addEffectHistory(int32_t type) {
    brelo::LockScope scope(lock.get());
    if (addToHistory(EffectHistory, type)) {
        markModified();
    }
}

void ConfigurationChunk::addAdjustmentLayerHistory(int32_t type) {
    brelo::LockScope scope(lock.get());
    if (addToHistory(AdjustmentLayerHistory, type)) {
        markModified();
    }
}

void ConfigurationChunk::getEffectHistory(std::vector<int16_t>& list) const {
    brelo::LockScope scope(lock.get());
    list.insert(list.end(), EffectHistory.begin(), EffectHistory.end());
}

void ConfigurationChunk::getAdjustmentLayerHistory(std::vector<int16_t>& list) const {
    brelo::LockScope scope(lock.get());
    list.insert(list.end(), AdjustmentLayerHistory.begin(), AdjustmentLayerHistory.end());
}

// ---- Gradation presets ----

void ConfigurationChunk::addGradationData(const GradationDataSubChunk& record) {
    auto copy = std::unique_ptr<GradationDataSubChunk>(static_cast<GradationDataSubChunk*>(record.clone().release()));
    brelo::LockScope scope(lock.get());
    gradationDataList.insert(gradationDataList.begin(), std::move(copy));
    markModified();
}

void ConfigurationChunk::addGradationDataGrayScale(const GradationDataSubChunk& record) {
    auto copy = std::unique_ptr<GradationDataSubChunk>(static_cast<GradationDataSubChunk*>(record.clone().release()));
    brelo::LockScope scope(lock.get());
    gradationDataListGrayScale.insert(gradationDataListGrayScale.begin(), std::move(copy));
    markModified();
}

int32_t ConfigurationChunk::removeGradationData(const GradationDataSubChunk& record) {
    brelo::LockScope scope(lock.get());
    const int32_t removed = removeEqualGradations(gradationDataList, record);
    if (removed > 0) {
        markModified();
    }
    return removed;
}

int32_t ConfigurationChunk::removeGradationDataGrayScale(const GradationDataSubChunk& record) {
    brelo::LockScope scope(lock.get());
    const int32_t removed = removeEqualGradations(gradationDataListGrayScale, record);
    if (removed > 0) {
        markModified();
    }
    return removed;
}

std::vector<std::unique_ptr<GradationDataSubChunk>> ConfigurationChunk::getGradationDataList() const {
    brelo::LockScope scope(lock.get());
    return DeepList<GradationDataSubChunk>::copyOf(gradationDataList);
}

std::vector<std::unique_ptr<GradationDataSubChunk>> ConfigurationChunk::getGradationDataListGrayScale() const {
    brelo::LockScope scope(lock.get());
    return DeepList<GradationDataSubChunk>::copyOf(gradationDataListGrayScale);
}

// ---- Manga manuscript presets ----

const MangaManuscriptPresetSubChunk* ConfigurationChunk::getDefaultMangaManuscriptPreset(int32_t type) {
    if (!validIndex(type, kPresetRows.size())) {
        return nullptr;
    }
    return defaultPresets()[static_cast<size_t>(type)].get();
}

const MangaManuscriptPresetSubChunk* ConfigurationChunk::findDefaultMangaManuscriptPresetBySize(
    const brelo::Vector& sizeInPixels) {
    for (const auto& preset : defaultPresets()) {
        const double dpi = preset->getDpi();
        const double width = std::round(preset->getManuscriptWidth(UnitType::Millimeter) * dpi / kMillimetersPerInch);
        const double height = std::round(preset->getManuscriptHeight(UnitType::Millimeter) * dpi / kMillimetersPerInch);
        if (width == static_cast<double>(sizeInPixels.x) && height == static_cast<double>(sizeInPixels.y)) {
            return preset.get();
        }
    }
    return nullptr;
}

MangaManuscriptPresetSubChunk* ConfigurationChunk::findOrAddLastMangaManuscriptPreset(int32_t type) {
    brelo::LockScope scope(lock.get());
    for (const auto& preset : LastMangaManuscriptPreset) {
        if (preset->getPresetType() == type) {
            return preset.get();
        }
    }
    // A type without a built-in preset used to add a null entry; it now adds nothing.
    const MangaManuscriptPresetSubChunk* builtIn = getDefaultMangaManuscriptPreset(type);
    if (!builtIn) {
        return nullptr;
    }
    LastMangaManuscriptPreset.push_back(std::make_unique<MangaManuscriptPresetSubChunk>(*builtIn));
    markModified();
    return LastMangaManuscriptPreset.back().get();
}

std::unique_ptr<MangaManuscriptPresetSubChunk> ConfigurationChunk::getLastMangaManuscriptPreset(int32_t type) {
    brelo::LockScope scope(lock.get());
    const MangaManuscriptPresetSubChunk* stored = findOrAddLastMangaManuscriptPreset(type);
    return stored ? std::make_unique<MangaManuscriptPresetSubChunk>(*stored) : nullptr;
}

void ConfigurationChunk::setLastMangaManuscriptPreset(std::unique_ptr<MangaManuscriptPresetSubChunk> preset) {
    if (!preset) {
        return;
    }
    brelo::LockScope scope(lock.get());
    markModified();
    for (auto& stored : LastMangaManuscriptPreset) {
        if (stored->getPresetType() == preset->getPresetType()) {
            stored = std::move(preset);
            return;
        }
    }
    LastMangaManuscriptPreset.push_back(std::move(preset));
}

void ConfigurationChunk::removeLastMangaManuscriptPreset(int32_t type) {
    std::erase_if(LastMangaManuscriptPreset, [type](const auto& preset) { return preset->getPresetType() == type; });
}

// ---- Acquired brush patterns ----

std::vector<std::unique_ptr<AcquiredBrushPatternNoSubChunk>> ConfigurationChunk::getAcquiredBrushPatternNos() const {
    brelo::LockScope scope(lock.get());
    return DeepList<AcquiredBrushPatternNoSubChunk>::copyOf(AcquiredBrushPatternNoList);
}

void ConfigurationChunk::addAcquiredBrushPatternNos(const std::set<int32_t>& numbers) {
    brelo::LockScope scope(lock.get());
    std::set<int32_t> stored;
    for (const auto& entry : AcquiredBrushPatternNoList) {
        stored.insert(entry->getBrushPatternNo());
    }
    for (int32_t number : numbers) {
        if (number <= 0 || stored.count(number) != 0) {
            continue;
        }
        auto entry = std::make_unique<AcquiredBrushPatternNoSubChunk>();
        entry->setBrushPatternNo(number);
        entry->setAcquisitionTime(brelo::SystemClock::getCurrentTime());
        AcquiredBrushPatternNoList.push_back(std::move(entry));
        stored.insert(number);
        markModified();
    }
}

void ConfigurationChunk::addBuiltInBrushPatternNos() {
    addAcquiredBrushPatternNos(ConfigurationServices::getBuiltInBrushPatternNos());
}

// ---- Key-to-value tables ----

namespace {

int32_t lookUpKeyedValue(const std::map<int32_t, IntegerIntegerSubChunk*>& index, int32_t key) {
    const auto found = index.find(key);
    return found != index.end() ? found->second->Value : 0;
}

// True when the table changed.
bool storeKeyedValue(std::map<int32_t, IntegerIntegerSubChunk*>& index,
                     std::vector<std::unique_ptr<IntegerIntegerSubChunk>>& list, int32_t key, int32_t value) {
    const auto found = index.find(key);
    if (found == index.end()) {
        auto entry = std::make_unique<IntegerIntegerSubChunk>();
        entry->Key = key;
        entry->Value = value;
        index.emplace(key, entry.get());
        list.push_back(std::move(entry));
        return true;
    }
    if (found->second->Value == value) {
        return false;
    }
    found->second->Value = value;
    return true;
}

}  // namespace

int32_t ConfigurationChunk::getLastSelectionPalmRejectionType(int32_t stylusType) const {
    brelo::LockScope scope(lock.get());
    return lookUpKeyedValue(lastSelectionPalmRejectionTypeMap, stylusType);
}

void ConfigurationChunk::setLastSelectionPalmRejectionType(int32_t stylusType, int32_t value) {
    brelo::LockScope scope(lock.get());
    if (stylusType != 0 &&
        storeKeyedValue(lastSelectionPalmRejectionTypeMap, lastSelectionPalmRejectionTypes, stylusType, value)) {
        markModified();
    }
}

int32_t ConfigurationChunk::getFileDialogLastFilterIndex(int32_t key) const {
    brelo::LockScope scope(lock.get());
    return lookUpKeyedValue(fileDialogLastFilterIndexMap, key);
}

void ConfigurationChunk::setFileDialogLastFilterIndex(int32_t key, int32_t value) {
    brelo::LockScope scope(lock.get());
    if (storeKeyedValue(fileDialogLastFilterIndexMap, FileDialogLastFilterIndexes, key, value)) {
        markModified();
    }
}

std::vector<std::unique_ptr<IntegerChunkSubChunk<IntegerIntegerSubChunk>>>
ConfigurationChunk::getDigitalStylusConfigurations() const {
    brelo::LockScope scope(lock.get());
    return DeepList<IntegerChunkSubChunk<IntegerIntegerSubChunk>>::copyOf(digitalStylusConfigurations);
}

// ---- Fixed arrays and id-keyed records ----

void ConfigurationChunk::getFillParameter(int32_t index, FillParameterSubChunk& record) const {
    brelo::LockScope scope(lock.get());
    // An index outside the seven fills read past the list; it now reads the kind's defaults.
    if (!validIndex(index, FillParameters.size())) {
        record = FillParameterSubChunk(index);
        return;
    }
    record = *FillParameters[static_cast<size_t>(index)];
}

void ConfigurationChunk::setFillParameter(int32_t index, const FillParameterSubChunk& record) {
    brelo::LockScope scope(lock.get());
    if (!validIndex(index, FillParameters.size())) {
        return;
    }
    FillParameterSubChunk& stored = *FillParameters[static_cast<size_t>(index)];
    if (!stored.equals(record)) {
        stored = record;
        markModified();
    }
}

void ConfigurationChunk::getStabilization(int32_t index, StabilizationSubChunk& record) const {
    brelo::LockScope scope(lock.get());
    const int32_t entry = static_cast<uint16_t>(index);
    // An index outside the five entries read past the list; it now reads the defaults.
    if (!validIndex(entry, stabilization.size())) {
        const StabilizationSubChunk defaults;
        record.copyFrom(&defaults);
        return;
    }
    record.copyFrom(stabilization[static_cast<size_t>(entry)].get());
}

void ConfigurationChunk::setStabilization(int32_t index, const StabilizationSubChunk& record) {
    brelo::LockScope scope(lock.get());
    const int32_t entry = static_cast<uint16_t>(index);
    if (!validIndex(entry, stabilization.size())) {
        return;
    }
    StabilizationSubChunk& stored = *stabilization[static_cast<size_t>(entry)];
    if (!stored.isEqual(record)) {
        stored.copyFrom(&record);
        markModified();
    }
}

std::unique_ptr<PressureGraphSubChunk> ConfigurationChunk::getPressureGraph(int32_t id) const {
    if (id == 0) {
        return nullptr;
    }
    brelo::LockScope scope(lock.get());
    for (const auto& graph : PressureGraphs) {
        if (graph->type == id) {
            return std::make_unique<PressureGraphSubChunk>(*graph);
        }
    }
    return nullptr;
}

void ConfigurationChunk::setPressureGraph(int32_t id, const std::vector<brelo::Vector>& values) {
    if (id == 0) {
        return;
    }
    auto graph = std::make_unique<PressureGraphSubChunk>(id, values);
    brelo::LockScope scope(lock.get());
    markModified();
    for (auto& stored : PressureGraphs) {
        if (stored->type == id) {
            stored = std::move(graph);
            return;
        }
    }
    PressureGraphs.push_back(std::move(graph));
}

// ---- String and shape lists ----

void ConfigurationChunk::getFavoriteFontList(std::vector<brelo::String>& list) const {
    brelo::LockScope scope(lock.get());
    list.insert(list.end(), favoriteFontList.begin(), favoriteFontList.end());
}

void ConfigurationChunk::setFavoriteFontList(const std::vector<brelo::String>& list) {
    brelo::LockScope scope(lock.get());
    favoriteFontList = list;
    markModified();
}

void ConfigurationChunk::getFontHistoryList(std::vector<brelo::String>& list) const {
    brelo::LockScope scope(lock.get());
    list.insert(list.end(), fontHistoryList.begin(), fontHistoryList.end());
}

void ConfigurationChunk::setFontHistoryList(const std::vector<brelo::String>& list) {
    brelo::LockScope scope(lock.get());
    fontHistoryList = list;
    markModified();
}

std::vector<std::unique_ptr<Chunk>> ConfigurationChunk::getLastShapeProperties() const {
    brelo::LockScope scope(lock.get());
    return DeepList<Chunk>::copyOf(lastShapeProperties);
}

void ConfigurationChunk::setLastShapeProperties(std::vector<std::unique_ptr<Chunk>> list) {
    brelo::LockScope scope(lock.get());
    lastShapeProperties = std::move(list);
    markModified();
}

}  // namespace veskpaint
