#include "veskpaint/brush/BrushArrayManager.h"

#include <algorithm>

#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/BuiltInBrushTable.h"
#include "veskpaint/brush/CustomBrushPatternService.h"
#include "veskpaint/brush/DefaultBrushRows.h"
#include "veskpaint/chunk/BrushArrayChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {

namespace {

using Sub = BrushParameterSubChunk;

constexpr std::array<int32_t, BrushArrayManager::kKindCount + 1> kDefaultBrushIds{1, 3, 8, 3, 5};
constexpr int32_t kLastBrushGroup = 21;
// Built-in brushes of these ids draw as erasers; the brush kind finds them in the eraser list.
constexpr int32_t kEraserModeBrushIds[] = {216, 217};

brelo::File instanceFolder;
std::once_flag instanceOnce;
std::unique_ptr<BrushArrayManager> instance;

}  // namespace

BrushArrayManager::BrushArrayManager(brelo::File settingsFolder) : folder(std::move(settingsFolder)) {
    const int32_t count = getDefaultBrushCount();
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        positions[static_cast<size_t>(kind)].assign(static_cast<size_t>(count), -1);
        int32_t position = 0;
        for (int32_t index = 0; index < count; ++index) {
            if (defaultBrushTable[static_cast<size_t>(index)].isAvailableForBrushKind(static_cast<int16_t>(kind))) {
                positions[static_cast<size_t>(kind)][static_cast<size_t>(index)] = position++;
            }
        }
        arrays[static_cast<size_t>(kind)] = std::make_unique<BrushArrayChunk>();
    }
    brushPatternMap.reserve(brushPatternMd5List.size());
    for (const auto& [key, entry] : brushPatternTable) {
        if (!entry.patternNumber.isCustom) {
            brushPatternMap.emplace(key, BrushPatternTextureInfo{kFirstBrushPatternTexture + entry.patternNumber.number,
                                                                 entry.isPatternColor, entry.averagePatternAlpha});
        }
    }
    for (const auto& [key, entry] : texturePatternTable) {
        if (!entry.patternNumber.isCustom) {
            texturePatternMap.emplace(key, kFirstTexturePatternTexture + entry.patternNumber.number);
        }
    }
    for (const auto& [key, entry] : blurringTextureTable) {
        if (!entry.patternNumber.isCustom) {
            blurringTextureMap.emplace(key, kFirstBlurringTextureTexture + entry.patternNumber.number);
        }
    }
    const DefaultBrushEntry& first = getBrushTypeInfo(count >= 2 ? 1 : 0);
    const BrushPatternTableEntry pattern = first.getBrushPatternEntry();
    defaultBrushPatternInfo = {first.brushPatternNumber.isCustom
                                   ? kFirstBrushPatternTexture
                                   : kFirstBrushPatternTexture + first.brushPatternNumber.number,
                               pattern.isPatternColor, pattern.averagePatternAlpha};
}

BrushArrayManager::~BrushArrayManager() {
    // Reports and posted tasks that still hold a reference find the manager gone.
    setDestroyed<BrushArrayManager>();
    setDestroyed<CustomBrushPatternManagerListener>();
}

void BrushArrayManager::setSettingsFolder(const brelo::File& settingsFolder) { instanceFolder = settingsFolder; }

BrushArrayManager* BrushArrayManager::getInstance() {
    std::call_once(instanceOnce, [] {
        // Records read from older files refill brushes from the built-in table.
        if (!DefaultBrushTable::getInstalled()) {
            DefaultBrushTable::install(std::make_shared<BuiltInBrushTable>());
        }
        instance = std::make_unique<BrushArrayManager>(instanceFolder);
        instance->initialize();
    });
    return instance.get();
}

int32_t BrushArrayManager::getDefaultBrushId(int32_t kind) {
    return kind >= 0 && kind <= kSpecialKind ? kDefaultBrushIds[static_cast<size_t>(kind)] : 0;
}

BrushArrayChunk* BrushArrayManager::getBrushArray(int32_t kind) const {
    return isArrayKind(kind) ? arrays[static_cast<size_t>(kind)].get() : nullptr;
}

int32_t BrushArrayManager::getDefaultBrushPosition(int32_t kind, int32_t defaultIndex) const {
    if (!isArrayKind(kind) || defaultIndex < 0 ||
        defaultIndex >= static_cast<int32_t>(positions[static_cast<size_t>(kind)].size())) {
        return -1;
    }
    return positions[static_cast<size_t>(kind)][static_cast<size_t>(defaultIndex)];
}

bool BrushArrayManager::belongsToKind(int32_t kind, int32_t defaultIndex) const {
    return getDefaultBrushPosition(kind, defaultIndex) != -1;
}

int32_t BrushArrayManager::getCurrentBrushId(int32_t kind) const {
    if (kind == kBrushKindBrush && patternEditingBrush) {
        return patternEditingBrush->BrushId;
    }
    return isArrayKind(kind) ? getBrushArray(kind)->SelectedBrushId : 0;
}

void BrushArrayManager::setCurrentBrushId(int32_t kind, int32_t brushId) {
    if (!isArrayKind(kind) || (kind == kBrushKindBrush && patternEditingBrush)) {
        return;
    }
    if (const Sub* brush = findBrushParameter(kind, brushId, true)) {
        getBrushArray(kind)->SelectedBrushId = brushId;
        if (checkBrushPatternsAvailable(*createDrawingBrushParameter(kind, *brush), nullptr)) {
            getBrushArray(kind)->LastSelectedUnlockedAndPreparedBrushId = brushId;
        }
    }
}

void BrushArrayManager::resetCurrentBrushId(int32_t kind) {
    if (isArrayKind(kind)) {
        getBrushArray(kind)->SelectedBrushId = getDefaultBrushId(kind);
    }
}

int32_t BrushArrayManager::getPreparedBrushId(int32_t kind) const {
    return isArrayKind(kind) ? getBrushArray(kind)->LastSelectedUnlockedAndPreparedBrushId : -1;
}

BrushParameterSubChunk* BrushArrayManager::getWorkingParameter(int32_t kind) {
    if (!isArrayKind(kind)) {
        return nullptr;
    }
    if (getBrushArray(kind)->getStandaloneParameter() == nullptr) {
        resetWorkingParameter(kind);
    }
    Sub* working = getBrushArray(kind)->getStandaloneParameter();
    if (working != nullptr) {
        working->isRecentUsePending = false;
    }
    return working;
}

BrushParameterSubChunk* BrushArrayManager::getBrushParameter(int32_t kind, bool current) {
    if (!current && isArrayKind(kind)) {
        return getWorkingParameter(kind);
    }
    if (!isArrayKind(kind)) {
        return nullptr;
    }
    Sub* brush = findBrushParameter(kind, getCurrentBrushId(kind), true);
    if (brush == nullptr) {
        // A current id that names no brush any more falls back to the kind's default.
        getBrushArray(kind)->SelectedBrushId = getDefaultBrushId(kind);
        brush = findBrushParameter(kind, getCurrentBrushId(kind), true);
    }
    return brush;
}

BrushParameterSubChunk* BrushArrayManager::findBrushParameter(int32_t kind, int32_t brushId, bool byId) {
    if (!isArrayKind(kind)) {
        return nullptr;
    }
    if (!byId) {
        return getWorkingParameter(kind);
    }
    if (brushId >= kFirstCustomBrushId) {
        if (kind == kBrushKindBrush && patternEditingBrush && patternEditingBrush->BrushId == brushId) {
            return patternEditingBrush.get();
        }
        for (const auto& brush : getBrushArray(kind)->CustomParameterArray) {
            if (brush && brush->BrushId == brushId) {
                return brush.get();
            }
        }
        return nullptr;
    }
    int32_t listKind = kind;
    int32_t position = getDefaultBrushPosition(kind, brushId);
    if (position == -1) {
        const bool eraserMode = std::find(std::begin(kEraserModeBrushIds), std::end(kEraserModeBrushIds), brushId) !=
                                std::end(kEraserModeBrushIds);
        if (kind != kBrushKindBrush || !eraserMode) {
            return nullptr;
        }
        listKind = kBrushKindEraser;
        position = getDefaultBrushPosition(listKind, brushId);
        if (position == -1) {
            return nullptr;
        }
    }
    const auto& list = getBrushArray(listKind)->BaseParameterArray;
    return static_cast<size_t>(position) < list.size() ? list[static_cast<size_t>(position)].get() : nullptr;
}

const std::vector<std::unique_ptr<BrushParameterSubChunk>>* BrushArrayManager::getOwnedBrushList(int32_t listType,
                                                                                                 int32_t kind) const {
    if (!isArrayKind(kind)) {
        return nullptr;
    }
    if (listType == kListBuiltIn) {
        return &getBrushArray(kind)->BaseParameterArray;
    }
    return listType == kListCustom ? &getBrushArray(kind)->CustomParameterArray : nullptr;
}

std::vector<BrushParameterSubChunk*> BrushArrayManager::getBrushList(int32_t listType, int32_t kind) {
    std::vector<Sub*> list;
    if (!isArrayKind(kind)) {
        return list;
    }
    if (listType == kListRecent) {
        for (int32_t id : getBrushArray(kind)->History) {
            list.push_back(findBrushParameter(kind, id, true));
        }
        return list;
    }
    if (const auto* owned = getOwnedBrushList(listType, kind)) {
        for (const auto& brush : *owned) {
            list.push_back(brush.get());
        }
    }
    return list;
}

int32_t BrushArrayManager::getCurrentListType(int32_t kind) {
    if (!isArrayKind(kind)) {
        return kListBuiltIn;
    }
    if (patternEditingBrush) {
        return kListCustom;
    }
    const int32_t id = getBrushArray(kind)->SelectedBrushId;
    const int32_t type = getBrushArray(kind)->LastSelectedArray;
    for (const Sub* brush : getBrushList(type, kind)) {
        if (brush != nullptr && brush->BrushId == id) {
            return type;
        }
    }
    return id >= kFirstCustomBrushId ? kListCustom : kListBuiltIn;
}

void BrushArrayManager::setListType(int32_t kind, int32_t listType) {
    if (isArrayKind(kind) && listType >= kListBuiltIn && listType <= kListRecent && !patternEditingBrush) {
        getBrushArray(kind)->LastSelectedArray = static_cast<uint8_t>(listType);
    }
}

void BrushArrayManager::addRecentBrush(int32_t kind, int32_t brushId) {
    if (isArrayKind(kind) && !(kind == kBrushKindBrush && patternEditingBrush)) {
        getBrushArray(kind)->addHistory(brushId);
    }
}

std::unique_ptr<BrushParameterSubChunk> BrushArrayManager::createDrawingBrushParameter(int32_t kind,
                                                                                       const BrushParameterSubChunk& brush) {
    if ((brush.Flag & Sub::kDefaultParameter) != 0) {
        if (!brush.OriginalParameter.empty() && brush.OriginalParameter.front()) {
            return std::make_unique<Sub>(*brush.OriginalParameter.front());
        }
        if (brush.BrushId < kFirstCustomBrushId) {
            auto rebuilt = std::make_unique<Sub>(brush);
            getBrushTypeInfo(brush.OriginalBrushId)
                .toBrushParameter(static_cast<int16_t>(kind), !brush.isDependsOnCanvasSize(), *rebuilt);
            return rebuilt;
        }
    }
    return std::make_unique<Sub>(brush);
}

void BrushArrayManager::setChildParameter(BrushParameterSubChunk& brush, std::unique_ptr<BrushParameterSubChunk> child) {
    brush.OriginalParameter.clear();
    if (child) {
        brush.OriginalParameter.push_back(std::move(child));
    }
}

BrushParameterSubChunk* BrushArrayManager::addCustomBrush(int32_t kind, const BrushParameterSubChunk& source) {
    if (!isArrayKind(kind)) {
        return nullptr;
    }
    const bool hasChild = !source.OriginalParameter.empty() && source.OriginalParameter.front() != nullptr;
    if (source.BrushId < kFirstCustomBrushId ? hasChild : ((source.Flag & Sub::kDefaultParameter) != 0 && !hasChild)) {
        return nullptr;
    }
    std::unique_ptr<Sub> copy = createDrawingBrushParameter(kind, source);
    if (copy->BrushPatternCustomNo == -1 || copy->TexturePatternCustomNo == -1 || copy->BlurringTextureCustomNo == -1) {
        return nullptr;
    }
    BrushArrayChunk* array = getBrushArray(kind);
    const int32_t id = array->MaxBrushId;
    copy->BrushId = id;
    setChildParameter(*copy, std::make_unique<Sub>(*copy));
    for (Sub* record : {copy->OriginalParameter.front().get(), copy.get()}) {
        record->Flag2 &= ~Sub::kIsParametersLocked;
        record->LockedParameter.reset();
    }
    if (id + 1 > kFirstCustomBrushId - 1) {
        array->MaxBrushId = id + 1;
    }
    Sub* added = copy.get();
    array->CustomParameterArray.push_back(std::move(copy));
    if (!(kind == kBrushKindBrush && patternEditingBrush) && findBrushParameter(kind, id, true) == added) {
        array->SelectedBrushId = id;
        if (checkBrushPatternsAvailable(*createDrawingBrushParameter(kind, *added), nullptr)) {
            array->LastSelectedUnlockedAndPreparedBrushId = id;
        }
    }
    return added;
}

void BrushArrayManager::removeCustomBrush(int32_t kind, const BrushParameterSubChunk& brush) {
    if (!isArrayKind(kind)) {
        return;
    }
    const int32_t id = brush.BrushId;
    auto& list = getBrushArray(kind)->CustomParameterArray;
    const auto found = std::find_if(list.begin(), list.end(), [id](const auto& b) { return b && b->BrushId == id; });
    if (found != list.end()) {
        list.erase(found);
    }
    auto& history = getBrushArray(kind)->History;
    const auto recent = std::find(history.begin(), history.end(), id);
    if (recent != history.end()) {
        history.erase(recent);
    }
}

std::map<int32_t, std::set<int32_t>> BrushArrayManager::getBrushIdsByKind() const {
    std::map<int32_t, std::set<int32_t>> ids;
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        for (const auto* list : {&getBrushArray(kind)->BaseParameterArray, &getBrushArray(kind)->CustomParameterArray}) {
            for (const auto& brush : *list) {
                if (brush) {
                    ids[kind].insert(brush->BrushId);
                }
            }
        }
    }
    return ids;
}

int32_t BrushArrayManager::getSelectedGroup(int32_t kind) const {
    return isArrayKind(kind) && !patternEditingBrush ? selectedGroups[static_cast<size_t>(kind)] : -1;
}

void BrushArrayManager::setSelectedGroup(int32_t kind, int32_t group) {
    if (isArrayKind(kind) && group >= -1 && group <= kLastBrushGroup && !patternEditingBrush) {
        selectedGroups[static_cast<size_t>(kind)] = group;
    }
}

int32_t BrushArrayManager::getParameterTab(int32_t kind) const {
    if (!isArrayKind(kind)) {
        return 0;
    }
    return patternEditingBrush ? patternEditingTab : parameterTabs[static_cast<size_t>(kind)];
}

void BrushArrayManager::setParameterTab(int32_t kind, int32_t tab) {
    if (!isArrayKind(kind) || tab < 0 || tab >= kParameterTabCount) {
        return;
    }
    (patternEditingBrush ? patternEditingTab : parameterTabs[static_cast<size_t>(kind)]) = tab;
}

bool BrushArrayManager::getIsParameterMode(int32_t kind) const {
    if (parameterModeForced) {
        return true;
    }
    if (kind < 0 || kind > kSpecialKind) {
        return false;
    }
    return patternEditingBrush ? patternEditingParameterMode : parameterModes[static_cast<size_t>(kind)];
}

void BrushArrayManager::setIsParameterMode(int32_t kind, bool on) {
    if (kind < 0 || kind > kSpecialKind) {
        return;
    }
    if (!on) {
        parameterModeForced = false;
    }
    if (!parameterModeForced) {
        (patternEditingBrush ? patternEditingParameterMode : parameterModes[static_cast<size_t>(kind)]) = on;
    }
}

void BrushArrayManager::resetPaneStates() {
    parameterModes.fill(false);
    parameterTabs.fill(0);
    selectedGroups.fill(-1);
    patternEditingParameterMode = false;
    patternEditingTab = 0;
}

void BrushArrayManager::setPatternEditingBrush(std::unique_ptr<BrushParameterSubChunk> brush) {
    if (!brush) {
        patternEditingBrush.reset();
        return;
    }
    if (!synchronizeArrayFlags()) {
        BrushArrayChunk::convertParameterToRatio(*brush);
    }
    brush->BrushId = getBrushArray(kBrushKindBrush)->MaxBrushId;
    if (brush->OriginalParameter.empty() || !brush->OriginalParameter.front()) {
        setChildParameter(*brush, std::make_unique<Sub>(*brush));
    }
    brush->OriginalParameter.front()->BrushId = brush->BrushId;
    patternEditingBrush = std::move(brush);
}

std::unique_ptr<BrushParameterSubChunk> BrushArrayManager::releasePatternEditingBrush() {
    return std::move(patternEditingBrush);
}

int32_t BrushArrayManager::textureIndexOf(const std::unordered_map<PatternMd5, int32_t, PatternMd5Hash>& map,
                                          const uint8_t* key, int32_t fallback) const {
    if (key == nullptr) {
        return fallback;
    }
    const PatternMd5 md5 = toPatternMd5(key);
    const auto found = map.find(md5);
    if (found != map.end()) {
        return found->second;
    }
    int32_t cached = 0;
    if (patternService != nullptr && patternService->getBrushPatternTextureId(md5, &cached)) {
        return cached;
    }
    return fallback;
}

BrushPatternTextureInfo BrushArrayManager::getBrushPatternInfo(const BrushParameterSubChunk& brush) const {
    if (brush.BrushPatternMd5.length != BrushParameterSubChunk::kMd5Length || !brush.BrushPatternMd5.hasData()) {
        return defaultBrushPatternInfo;
    }
    const auto found = brushPatternMap.find(toPatternMd5(brush.BrushPatternMd5.data.get()));
    return found != brushPatternMap.end() ? found->second : defaultBrushPatternInfo;
}

int32_t BrushArrayManager::getBrushPatternTextureIndex(const BrushParameterSubChunk& brush) const {
    return getBrushPatternInfo(brush).textureIndex;
}

int32_t BrushArrayManager::getTexturePatternTextureIndex(const BrushParameterSubChunk& brush) const {
    const Binary& key = brush.TexturePatternMd5;
    return textureIndexOf(texturePatternMap, key.length == Sub::kMd5Length ? key.data.get() : nullptr,
                          kFirstTexturePatternTexture);
}

int32_t BrushArrayManager::getBlurringTextureTextureIndex(const BrushParameterSubChunk& brush) const {
    const Binary& key = brush.BlurringTextureMd5;
    return textureIndexOf(blurringTextureMap, key.length == Sub::kMd5Length ? key.data.get() : nullptr,
                          kFirstBlurringTextureTexture);
}

}  // namespace veskpaint
