#include <algorithm>
#include <map>
#include <string>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/CanvasSizeSubChunk.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"
#include "veskpaint/chunk/GridSettingsSubChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"
#include "veskpaint/chunk/PressureGraphSubChunk.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"
#include "veskpaint/chunk/SpecialSettingsSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/config/ConfigurationKeyBindings.h"
#include "veskpaint/config/ConfigurationServices.h"
#include "veskpaint/config/StylusDeviceContext.h"

namespace veskpaint {

namespace {

// Bits that stay with the device: the confirm word's bits 1 and 2; the flag word's one-time
// usage mark (6) and bits 24 and 25.
constexpr uint32_t kDeviceConfirmBits = 0x6;
constexpr uint32_t kDeviceConfigurationBits = 0x40 | 0x1000000 | 0x2000000;
constexpr int32_t kImportedDefaultStylusType = 16;
constexpr int32_t kPopupToolPositionBefore = 90000;
constexpr char32_t kImportedPaletteNameKey[] = U"Canvas_Shape_ColorPicker_Palette";

int32_t keepBits(int32_t taken, int32_t kept, uint32_t keptMask) {
    return static_cast<int32_t>((static_cast<uint32_t>(taken) & ~keptMask) | (static_cast<uint32_t>(kept) & keptMask));
}

void dropTrailingEmptyColors(std::vector<std::unique_ptr<ColorSubChunk>>& colors) {
    while (!colors.empty() && !colors.back()->isSet) {
        colors.pop_back();
    }
}

template <typename T>
std::unique_ptr<T> cloneOf(const T& record) {
    return std::unique_ptr<T>(static_cast<T*>(record.clone().release()));
}

int32_t leadingNumber(const brelo::String& text) {
    const std::string utf8 = text.toUtf8();
    return static_cast<int32_t>(std::strtol(utf8.c_str(), nullptr, 10));
}

}  // namespace

std::unique_ptr<ConfigurationChunk> ConfigurationChunk::createExportConfiguration() const {
    brelo::LockScope scope(lock.get());
    auto out = std::make_unique<ConfigurationChunk>();
    out->appVersion = appVersion;

    out->noticePublish = noticePublish;
    out->noticeComment = noticeComment;
    out->disableTemporarySpuit = disableTemporarySpuit;
    out->tipsFlag = tipsFlag;
    out->noticeArtLike = noticeArtLike;
    out->noticeArtArtistComment = noticeArtArtistComment;
    out->noticeSystemNews = noticeSystemNews;
    out->selectionDigitalStylusType = selectionDigitalStylusType;
    out->digitalStylusButton1Function = digitalStylusButton1Function;
    out->digitalStylusButton2Function = digitalStylusButton2Function;
    out->digitalStylusConfigurations = digitalStylusConfigurations;
    out->enableDigitalStylusPalmRejection = enableDigitalStylusPalmRejection;
    out->disableCanvasZoomLinearFilter = disableCanvasZoomLinearFilter;
    out->enablePressureSensitivity = enablePressureSensitivity;
    out->enableCanvasRotation = enableCanvasRotation;
    out->stabilization = stabilization;
    out->favoriteFontList = favoriteFontList;
    out->favoriteMaterialList = favoriteMaterialList;
    out->ConfirmFlag = keepBits(ConfirmFlag, out->ConfirmFlag, kDeviceConfirmBits);
    out->ColorTheme = ColorTheme;
    out->ConfigurationFlag = keepBits(ConfigurationFlag, out->ConfigurationFlag, kDeviceConfigurationBits);
    out->TouchOffset = TouchOffset;
    out->tipsFlag2 = tipsFlag2;
    out->gradationDataList = gradationDataList;
    out->gradationDataListGrayScale = gradationDataListGrayScale;
    out->PressureGraphs = PressureGraphs;
    out->LayerItemHeight = LayerItemHeight;
    out->FillParameters = FillParameters;
    out->CanvasSizeRowParameters = CanvasSizeRowParameters;
    out->ScalingMethod = ScalingMethod;
    out->digitalStylusDisplayBrushSize = digitalStylusDisplayBrushSize;
    out->SpuitReferenceLayerType = SpuitReferenceLayerType;
    out->SpuitReferenceLayerTypeSelection = SpuitReferenceLayerTypeSelection;
    out->DesiredColumnCount = DesiredColumnCount;
    out->StylusTabletButtonFunctions = StylusTabletButtonFunctions;
    out->CanvasViewBackgroundColor = CanvasViewBackgroundColor;
    out->GridSettings = GridSettings;
    out->LastMangaManuscriptPresetType = LastMangaManuscriptPresetType;
    out->LastMangaManuscriptPreset = LastMangaManuscriptPreset;
    out->MangaGuidelineColor = MangaGuidelineColor;
    out->KeyboardLayout = KeyboardLayout;
    out->RankingCategoryId = RankingCategoryId;
    out->FloatingLayerItemHeight = FloatingLayerItemHeight;
    out->quickSpuitStartUpTime = quickSpuitStartUpTime;
    out->selectionPalmRejectionType = selectionPalmRejectionType;
    out->lastSelectionPalmRejectionTypes = lastSelectionPalmRejectionTypes;
    out->IsEditHandles = IsEditHandles;
    out->simplifyVerticesStrength = simplifyVerticesStrength;
    out->simplifyVerticesAngleThreshold = simplifyVerticesAngleThreshold;
    out->selectionBrushCursorType = selectionBrushCursorType;
    out->shapeSelectMode = shapeSelectMode;

    out->colorPaletteSetList = colorPaletteSetList;
    out->colorPaletteSetOrder = colorPaletteSetOrder;
    out->paletteArray = paletteArray;
    dropTrailingEmptyColors(out->paletteArray);
    out->AcquiredBrushPatternNoList = AcquiredBrushPatternNoList;
    out->SpecialSettings = SpecialSettings;
    out->commandKeybindConfiguration = commandKeybindConfiguration;
    out->rebuildLookupIndexes();
    return out;
}

void ConfigurationChunk::importSettings(std::unique_ptr<ConfigurationChunk> source, bool palettes,
                                        bool clearExistingPalettes, bool otherSettings, bool brushPatterns,
                                        const StylusDeviceContext* stylus, const std::set<int32_t>& excludedPatternNos,
                                        bool keyBindings) {
    if (!source) {
        return;
    }
    brelo::LockScope scope(lock.get());
    ConfigurationChunk& from = *source;
    markModified();

    if (otherSettings) {
        noticePublish = from.noticePublish;
        noticeComment = from.noticeComment;
        disableTemporarySpuit = from.disableTemporarySpuit;
        tipsFlag = from.tipsFlag;
        noticeArtLike = from.noticeArtLike;
        noticeArtArtistComment = from.noticeArtArtistComment;
        noticeSystemNews = from.noticeSystemNews;

        const int32_t type = from.selectionDigitalStylusType;
        selectionDigitalStylusType = stylus && stylus->isStylusTypeSupported(type) && type != 0
                                         ? type
                                         : kImportedDefaultStylusType;
        digitalStylusButton1Function = from.digitalStylusButton1Function;
        digitalStylusButton2Function = from.digitalStylusButton2Function;

        std::map<int32_t, IntegerChunkSubChunk<IntegerIntegerSubChunk>*> sourceConfigurations;
        for (const auto& entry : from.digitalStylusConfigurations) {
            sourceConfigurations[entry->Key] = entry.get();
        }
        for (auto& entry : digitalStylusConfigurations) {
            const auto found = sourceConfigurations.find(entry->Key);
            if (found != sourceConfigurations.end()) {
                entry = cloneOf(*found->second);
            }
        }

        enableDigitalStylusPalmRejection = from.enableDigitalStylusPalmRejection;
        disableCanvasZoomLinearFilter = from.disableCanvasZoomLinearFilter;
        enablePressureSensitivity = from.enablePressureSensitivity;
        enableCanvasRotation = from.enableCanvasRotation;
        for (size_t i = 0; i < std::min(stabilization.size(), from.stabilization.size()); ++i) {
            stabilization[i]->copyFrom(from.stabilization[i].get());
        }
        favoriteFontList = from.favoriteFontList;
        favoriteMaterialList = std::move(from.favoriteMaterialList);

        ConfirmFlag = keepBits(from.ConfirmFlag, ConfirmFlag, kDeviceConfirmBits);
        ColorTheme = from.ColorTheme;
        ConfigurationFlag = keepBits(from.ConfigurationFlag, ConfigurationFlag, kDeviceConfigurationBits);
        if ((brelo::DeviceInformation::getDeviceTypeGroup() & kDeviceTypeGroupByte) == 0 &&
            leadingNumber(from.appVersion) < kPopupToolPositionBefore) {
            setToolPosition(kToolPositionPopup);
        }
        TouchOffset = from.TouchOffset;
        tipsFlag2 = from.tipsFlag2;
        gradationDataList = std::move(from.gradationDataList);
        gradationDataListGrayScale = std::move(from.gradationDataListGrayScale);
        PressureGraphs = std::move(from.PressureGraphs);
        LayerItemHeight = from.LayerItemHeight;
        if (FillParameters.size() >= from.FillParameters.size()) {
            for (size_t i = 0; i < from.FillParameters.size(); ++i) {
                FillParameters[i] = std::move(from.FillParameters[i]);
            }
        }
        if (CanvasSizeRowParameters.size() >= from.CanvasSizeRowParameters.size()) {
            for (size_t i = 0; i < from.CanvasSizeRowParameters.size(); ++i) {
                CanvasSizeRowParameters[i] = std::move(from.CanvasSizeRowParameters[i]);
            }
        }
        ScalingMethod = from.ScalingMethod;
        digitalStylusDisplayBrushSize = from.digitalStylusDisplayBrushSize;
        SpuitReferenceLayerType = from.SpuitReferenceLayerType;
        SpuitReferenceLayerTypeSelection = from.SpuitReferenceLayerTypeSelection;
        DesiredColumnCount = from.DesiredColumnCount;
        StylusTabletButtonFunctions = from.StylusTabletButtonFunctions;
        CanvasViewBackgroundColor = from.CanvasViewBackgroundColor;
        GridSettings = std::move(from.GridSettings);
        LastMangaManuscriptPresetType = from.LastMangaManuscriptPresetType;
        LastMangaManuscriptPreset = std::move(from.LastMangaManuscriptPreset);
        MangaGuidelineColor = from.MangaGuidelineColor;
        KeyboardLayout = from.KeyboardLayout;
        RankingCategoryId = from.RankingCategoryId;
        FloatingLayerItemHeight = from.FloatingLayerItemHeight;
        quickSpuitStartUpTime = from.quickSpuitStartUpTime;

        int32_t palmRejection = from.selectionPalmRejectionType;
        const bool matched = stylus && stylus->hasActiveAdapter() &&
                             stylus->getAdapterStylusType() == selectionDigitalStylusType;
        if (matched) {
            if (enableDigitalStylusPalmRejection) {
                palmRejection =
                    getDefaultPalmRejectionType(stylus->getAdapterStylusType(), stylus->getAdapterAlternativeMode());
                enableDigitalStylusPalmRejection = false;
            }
            if (palmRejection != 0 && !stylus->isPalmRejectionTypeSupported(palmRejection)) {
                palmRejection = stylus->getNearestPalmRejectionType(palmRejection);
            }
        }
        selectionPalmRejectionType = palmRejection;
        lastSelectionPalmRejectionTypes = std::move(from.lastSelectionPalmRejectionTypes);
        if (matched && selectionPalmRejectionType != 0) {
            for (auto& entry : lastSelectionPalmRejectionTypes) {
                if (entry->Key == stylus->getAdapterStylusType()) {
                    entry->Value = selectionPalmRejectionType;
                }
            }
        }
        rebuildLookupIndexes();

        IsEditHandles = from.IsEditHandles;
        simplifyVerticesStrength = from.simplifyVerticesStrength;
        simplifyVerticesAngleThreshold = from.simplifyVerticesAngleThreshold;
        selectionBrushCursorType = from.selectionBrushCursorType;
        shapeSelectMode = from.shapeSelectMode;
    }

    if (palettes) {
        normalizeColorPaletteSets();
        from.normalizeColorPaletteSets();
        // An empty order starts the imported ids at 0; counting from -1 gave the first
        // imported set the id -1.
        int32_t next = 0;
        for (int32_t id : colorPaletteSetOrder) {
            next = std::max(next, id + 1);
        }
        const bool sourceHasColors = std::any_of(from.paletteArray.begin(), from.paletteArray.end(),
                                                 [](const auto& color) { return color->isSet; });
        if (from.colorPaletteSetList.empty() && sourceHasColors) {
            auto set = std::make_unique<ColorPaletteSetSubChunk>();
            set->PaletteName = brelo::StringUtil::localize(brelo::String(kImportedPaletteNameKey));
            set->setPaletteColors(DeepList<ColorSubChunk>::copyOf(from.paletteArray));
            set->Expanded = true;
            from.addColorPaletteSet(0, std::move(set));
        }
        if (clearExistingPalettes) {
            paletteArray.clear();
            colorPaletteSetList.clear();
            colorPaletteSetOrder.clear();
        } else {
            dropTrailingEmptyColors(paletteArray);
            std::map<int32_t, int32_t> renumbered;
            for (size_t i = 0; i < from.colorPaletteSetOrder.size(); ++i) {
                renumbered[from.colorPaletteSetOrder[i]] = next + static_cast<int32_t>(i);
            }
            for (auto& set : from.colorPaletteSetList) {
                set->PaletteID = renumbered[set->PaletteID];
            }
            for (size_t i = 0; i < from.colorPaletteSetOrder.size(); ++i) {
                from.colorPaletteSetOrder[i] = next + static_cast<int32_t>(i);
            }
        }
        if (!from.colorPaletteSetList.empty()) {
            for (auto& set : from.colorPaletteSetList) {
                colorPaletteSetList.push_back(std::move(set));
            }
            colorPaletteSetOrder.insert(colorPaletteSetOrder.end(), from.colorPaletteSetOrder.begin(),
                                        from.colorPaletteSetOrder.end());
        }
        for (auto& color : from.paletteArray) {
            paletteArray.push_back(std::move(color));
        }
    }

    if (brushPatterns) {
        std::set<int32_t> stored;
        for (const auto& entry : AcquiredBrushPatternNoList) {
            stored.insert(entry->getBrushPatternNo());
        }
        for (auto& entry : from.AcquiredBrushPatternNoList) {
            const int32_t number = entry->getBrushPatternNo();
            if (stored.count(number) == 0 && excludedPatternNos.count(number) == 0) {
                stored.insert(number);
                AcquiredBrushPatternNoList.push_back(std::move(entry));
            }
        }
    }

    if (keyBindings) {
        commandKeybindConfiguration = std::move(from.commandKeybindConfiguration);
        normalizeCommandKeybindConfiguration();
    }
}

void ConfigurationChunk::importSpecialSettings(std::unique_ptr<ConfigurationChunk> source) {
    if (!source || !source->SpecialSettings) {
        return;
    }
    SpecialSettingsSubChunk& incoming = *source->SpecialSettings;
    const bool sourcePixelMode = (incoming.flags & SpecialSettingsSubChunk::kFlagThicknessUnitPixel) != 0;
    if (ConfigurationServices::getSpecialPenMode() != sourcePixelMode) {
        ConfigurationServices::switchSpecialPenMode();
    }
    if (SpecialSettings) {
        for (int32_t type : SpecialSettingsSubChunk::kSpecialTypes) {
            const int32_t position = SpecialSettingsSubChunk::getSpecialTypeIndex(type);
            if (position < 0 || static_cast<size_t>(position) >= incoming.ParameterArray.size() ||
                static_cast<size_t>(position) >= SpecialSettings->ParameterArray.size()) {
                continue;
            }
            auto& theirs = incoming.ParameterArray[static_cast<size_t>(position)];
            auto& ours = SpecialSettings->ParameterArray[static_cast<size_t>(position)];
            // A kind the file never stored keeps this device's parameters.
            if (theirs && ours && !theirs->isDeserialized) {
                std::swap(theirs, ours);
            }
        }
    }
    SpecialSettings = std::move(source->SpecialSettings);
    markModified();
}

void ConfigurationChunk::resetCommandKeybindConfiguration() {
    const auto manager = ConfigurationServices::getKeyBindings();
    if (!manager) {
        return;
    }
    if (!commandKeybindConfiguration) {
        commandKeybindConfiguration = std::make_unique<CommandKeybindConfigurationSubChunk>();
    }
    commandKeybindConfiguration->resetBindings(manager->getDefaultTable());
    markModified();
}

void ConfigurationChunk::normalizeCommandKeybindConfiguration() {
    if (!commandKeybindConfiguration) {
        commandKeybindConfiguration = std::make_unique<CommandKeybindConfigurationSubChunk>();
    }
    const auto manager = ConfigurationServices::getKeyBindings();
    if (commandKeybindConfiguration->bindings.empty()) {
        if (manager) {
            commandKeybindConfiguration->resetBindings(manager->adoptBuiltInTable());
        }
    } else {
        if (commandKeybindConfiguration->OperationSystem != CommandKeybindConfigurationSubChunk::kThisOperationSystem) {
            commandKeybindConfiguration->setOperationSystem(CommandKeybindConfigurationSubChunk::kThisOperationSystem);
        }
        if (manager) {
            manager->setCurrentTable(*cloneOf(*commandKeybindConfiguration));
        }
    }
    if (manager) {
        manager->selectActiveTable();
    }
    markModified();
}

}  // namespace veskpaint
