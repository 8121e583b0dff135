#include <new>

#include "brelo/engine/Exception.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/brush/BrushArrayManagerListener.h"
#include "veskpaint/brush/DefaultBrushRows.h"
#include "veskpaint/chunk/BrushArrayChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {

namespace {

using Sub = BrushParameterSubChunk;

// The working parameter starts from this row.
constexpr int32_t kWorkingParameterRow = 4;
// Versions up to this one stored brush arrays that the current form must replace on disk.
constexpr int64_t kLastVersionNeedingSave = 59999;

// The version's number when its text is one, else -1.
int64_t versionNumber(const brelo::String& text) {
    if (text.empty() || text.size() > 9) {
        return -1;
    }
    int64_t value = 0;
    for (char32_t c : text) {
        if (c < U'0' || c > U'9') {
            return -1;
        }
        value = value * 10 + (c - U'0');
    }
    return value;
}

}  // namespace

brelo::File BrushArrayManager::getBrushArrayFile(bool temporary, int32_t kind) const {
    return brelo::File(folder.toString() + U"/" + BrushArrayChunk::getFileName(kind, temporary));
}

std::unique_ptr<BrushParameterSubChunk> BrushArrayManager::makeDefaultBrush(int32_t kind, int32_t defaultIndex,
                                                                            bool pixel) const {
    auto brush = std::make_unique<Sub>();
    getBrushTypeInfo(defaultIndex).toBrushParameter(static_cast<int16_t>(kind), pixel, *brush);
    return brush;
}

std::vector<std::unique_ptr<BrushParameterSubChunk>> BrushArrayManager::makeBuiltInList(int32_t kind, bool pixel) const {
    std::vector<std::unique_ptr<Sub>> list;
    for (int32_t index = 0; index < getDefaultBrushCount(); ++index) {
        if (belongsToKind(kind, index)) {
            list.push_back(makeDefaultBrush(kind, index, pixel));
        }
    }
    return list;
}

void BrushArrayManager::loadBrushArrays() {
    const std::lock_guard<std::recursive_mutex> guard(lock);
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        std::unique_ptr<BrushArrayChunk> loaded;
        try {
            // Reads the main file, else the temporary one (which then takes the main name);
            // a damaged main file is kept aside first.
            loaded = BrushArrayChunk::loadBrushArrayFile(folder, kind);
        } catch (const brelo::Exception&) {
            loaded.reset();
        }
        if (loaded) {
            arrays[static_cast<size_t>(kind)] = std::move(loaded);
        } else {
            resetBrushArray(kind);
        }
    }
}

void BrushArrayManager::saveBrushArrays() {
    const std::lock_guard<std::recursive_mutex> guard(lock);
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        const brelo::File temporary = getBrushArrayFile(true, kind);
        const brelo::File main = getBrushArrayFile(false, kind);
        BrushArrayChunk::writeBrushArrayFile(temporary, *arrays[static_cast<size_t>(kind)]);
        if (main.exists()) {
            main.remove();
        }
        temporary.moveTo(main);
    }
}

void BrushArrayManager::initialize() {
    try {
        loadBrushArrays();
        synchronizeWithDefaultBrushes();
        refreshDefaultBrushIds();
    } catch (const brelo::Exception&) {
        // The manager stays usable with the arrays as far as they got.
    } catch (const std::bad_alloc&) {
    }
}

void BrushArrayManager::synchronizeWithDefaultBrushes() {
    const int32_t count = getDefaultBrushCount();
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        BrushArrayChunk* array = getBrushArray(kind);
        const std::vector<int32_t>& pos = positions[static_cast<size_t>(kind)];
        if (array->SelectedBrushId < kFirstCustomBrushId && !belongsToKind(kind, array->SelectedBrushId)) {
            array->SelectedBrushId = getDefaultBrushId(kind);
        }
        auto& history = array->History;
        history.erase(std::remove_if(history.begin(), history.end(),
                                     [&](int32_t id) { return id < kFirstCustomBrushId && !belongsToKind(kind, id); }),
                      history.end());
        const bool pixel = synchronizeArrayFlags();
        auto& list = array->BaseParameterArray;
        int32_t j = 0;
        for (size_t cursor = 0; cursor < list.size();) {
            const int32_t id = list[cursor] ? list[cursor]->BrushId : -1;
            if (!belongsToKind(kind, id)) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(cursor));
                continue;
            }
            const int32_t p = pos[static_cast<size_t>(id)];
            while (j < p) {
                // A row of a newer table that the stored list lacks is inserted at its place.
                int32_t entry = id < count ? id : 0;
                const auto found = std::find(pos.begin(), pos.end(), j);
                if (found != pos.end()) {
                    entry = static_cast<int32_t>(found - pos.begin());
                }
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(cursor), makeDefaultBrush(kind, entry, pixel));
                ++cursor;
                ++j;
            }
            ++cursor;
            ++j;
        }
        const int32_t belonging = static_cast<int32_t>(std::count_if(pos.begin(), pos.end(), [](int32_t p) { return p != -1; }));
        if (static_cast<int32_t>(list.size()) < belonging) {
            for (int32_t index = 0; index < count; ++index) {
                if (pos[static_cast<size_t>(index)] >= static_cast<int32_t>(list.size())) {
                    list.push_back(makeDefaultBrush(kind, index, pixel));
                }
            }
        }
    }
}

void BrushArrayManager::refreshDefaultBrushIds() {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        BrushArrayChunk* array = getBrushArray(kind);
        const std::vector<int32_t>& pos = positions[static_cast<size_t>(kind)];
        for (size_t index = 0; index < pos.size(); ++index) {
            const int32_t p = pos[index];
            if (p != -1 && static_cast<size_t>(p) < array->BaseParameterArray.size() &&
                array->BaseParameterArray[static_cast<size_t>(p)] &&
                array->BaseParameterArray[static_cast<size_t>(p)]->BrushId != static_cast<int32_t>(index)) {
                array->BaseParameterArray[static_cast<size_t>(p)]->BrushId = static_cast<int32_t>(index);
                array->BaseParameterArray[static_cast<size_t>(p)]->OriginalBrushId = static_cast<int32_t>(index);
            }
        }
        const Sub* previous = array->getStandaloneParameter();
        if (previous == nullptr) {
            resetWorkingParameter(kind);
            continue;
        }
        const Sub old(*previous);
        const int32_t row = getDefaultBrushCount() >= 5 ? kWorkingParameterRow : 0;
        std::unique_ptr<Sub> fresh = makeDefaultBrush(kind, row, synchronizeArrayFlags());
        if (old.ThicknessType == fresh->ThicknessType) {
            fresh->Thickness = old.Thickness;
            fresh->clampThicknessRange();
        }
        fresh->Opacity = old.Opacity;
        array->setStandaloneParameter(fresh.get());
    }
}

void BrushArrayManager::resetWorkingParameter(int32_t kind) {
    if (!isArrayKind(kind)) {
        return;
    }
    const int32_t row = getDefaultBrushCount() >= 5 ? kWorkingParameterRow : 0;
    std::unique_ptr<Sub> working = makeDefaultBrush(kind, row, synchronizeArrayFlags());
    getBrushArray(kind)->setStandaloneParameter(working.get());
}

void BrushArrayManager::resetBrushArray(int32_t kind) {
    if (!isArrayKind(kind)) {
        return;
    }
    parameterModes[static_cast<size_t>(kind)] = false;
    parameterTabs[static_cast<size_t>(kind)] = 0;
    selectedGroups[static_cast<size_t>(kind)] = -1;
    auto array = std::make_unique<BrushArrayChunk>();
    array->ArrayFlags |= BrushArrayChunk::kFlagThicknessUnitPixel;
    array->BaseParameterArray = makeBuiltInList(kind, true);
    array->SelectedBrushId = getDefaultBrushId(kind);
    arrays[static_cast<size_t>(kind)] = std::move(array);
    resetWorkingParameter(kind);
}

void BrushArrayManager::resetBrushes(bool customOnly) {
    const bool pixel = synchronizeArrayFlags();
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        BrushArrayChunk* array = getBrushArray(kind);
        if (!customOnly) {
            array->BaseParameterArray = makeBuiltInList(kind, pixel);
            continue;
        }
        for (auto& brush : array->CustomParameterArray) {
            if (!brush) {
                continue;
            }
            const int32_t id = brush->BrushId;
            const int32_t original = brush->OriginalBrushId;
            getBrushTypeInfo(original >= 0 && original < getDefaultBrushCount() ? original : 0)
                .toBrushParameter(static_cast<int16_t>(kind), pixel, *brush);
            brush->BrushId = id;
            brush->Flag &= ~Sub::kDefaultParameter;
        }
    }
}

void BrushArrayManager::saveBrushArraysAfterUpgrade(bool firstLaunch, const brelo::String& previousVersion) {
    const int64_t version = versionNumber(previousVersion);
    if (!firstLaunch && (version < 0 || version > kLastVersionNeedingSave)) {
        return;
    }
    try {
        saveBrushArrays();
    } catch (const brelo::Exception&) {
        // The arrays are saved again by the next change.
    }
}

void BrushArrayManager::importBrushes(const std::vector<const BrushParameterSubChunk*>& brushes) {
    for (const Sub* source : brushes) {
        if (source == nullptr) {
            continue;
        }
        Sub brush(*source);
        if (!synchronizeArrayFlags()) {
            if (!brush.OriginalParameter.empty() && brush.OriginalParameter.front()) {
                brush.OriginalParameter.front()->OriginalParameter.clear();
            }
            BrushArrayChunk::convertParameterToRatio(brush);
        }
        addCustomBrush(kBrushKindBrush, brush);
    }
    saveBrushArrays();
}

void BrushArrayManager::mergeImportedBrushArrays(const std::array<const BrushArrayChunk*, kKindCount>& imported,
                                                 bool replaceBuiltIns, bool addCustoms,
                                                 const std::set<int32_t>& blockedPatternNumbers) {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (imported[static_cast<size_t>(kind)] != nullptr) {
            getBrushArray(kind)->importBrushArray(kind, imported[static_cast<size_t>(kind)], replaceBuiltIns, addCustoms,
                                                  blockedPatternNumbers, this);
        }
    }
}

bool BrushArrayManager::restoreLocked(BrushParameterSubChunk& brush) {
    if (!brush.isParametersLocked() || (brush.Flag & Sub::kDefaultParameter) != 0) {
        return false;
    }
    brush.restoreLockedParameter();
    return true;
}

void BrushArrayManager::restoreLockedParameter(int32_t kind, int32_t brushId) {
    Sub* brush = findBrushParameter(kind, brushId, true);
    if (brush != nullptr && restoreLocked(*brush)) {
        saveBrushArrays();
    }
}

void BrushArrayManager::restoreLockedParametersExceptCurrent(int32_t kind) {
    if (!isArrayKind(kind)) {
        return;
    }
    const int32_t current = getCurrentBrushId(kind);
    for (const auto* list : {&getBrushArray(kind)->BaseParameterArray, &getBrushArray(kind)->CustomParameterArray}) {
        for (const auto& brush : *list) {
            if (brush && brush->BrushId != current) {
                restoreLocked(*brush);
            }
        }
    }
}

std::array<int32_t, 3> BrushArrayManager::getDrawingPatternNumbers(int32_t kind, const BrushParameterSubChunk& brush) const {
    const std::unique_ptr<Sub> drawing = createDrawingBrushParameter(kind, brush);
    return {drawing->BrushPatternCustomNo, drawing->TexturePatternCustomNo, drawing->BlurringTextureCustomNo};
}

void BrushArrayManager::preparePatterns(int32_t kind, const BrushParameterSubChunk& brush) {
    const std::unique_ptr<Sub> drawing = createDrawingBrushParameter(kind, brush);
    if (!checkBrushPatternsAvailable(*drawing, nullptr)) {
        prepare({drawing.get()}, brelo::Weak<BrushArrayManagerListener>(), 0);
    }
}

BrushParameterSubChunk* BrushArrayManager::addCustomBrushParameter(int32_t kind, const BrushParameterSubChunk& brush) {
    return addCustomBrush(kind, brush);
}

bool BrushArrayManager::synchronizeArrayFlags() {
    const bool pixel = getBrushArray(kBrushKindBrush)->getIsThicknessUnitPixel();
    for (int32_t kind = 1; kind < kKindCount; ++kind) {
        getBrushArray(kind)->setIsThicknessUnitPixel(pixel);
    }
    return pixel;
}

void BrushArrayManager::setThicknessUnitPixel(bool pixel) {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        getBrushArray(kind)->setIsThicknessUnitPixel(pixel);
    }
}

}  // namespace veskpaint
