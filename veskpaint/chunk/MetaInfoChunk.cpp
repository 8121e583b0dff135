#include "veskpaint/chunk/MetaInfoChunk.h"

#include <algorithm>
#include <cmath>

#include "brelo/engine/DeviceInformation.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoLink.h"
#include "veskpaint/chunk/BrushPaletteStateSubChunk.h"
#include "veskpaint/chunk/BrushPatternSettingsSubChunk.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/SymmetryRulerRecord.h"
#include "veskpaint/chunk/UuidGenerator.h"

namespace veskpaint {

namespace {

// The last format whose readers take the free texts of the first rows, which must hold no
// surrogate code points from that format on.
constexpr int32_t kMetaInfoLastVersionWithoutFullTexts = 210;
// Title, description, tag, artist name and upload error are stored twice.
constexpr int32_t kMetaInfoFullTextCount = 5;
constexpr brelo::Color kMetaInfoOpaqueBlue{0, 0, 255, 255};
constexpr brelo::Color kMetaInfoOpaqueWhite{255, 255, 255, 255};
// The print-size conversion keeps two decimals.
constexpr double kMetaInfoPrintSizeDecimals = 100.0;
constexpr double kMetaInfoMillimetresPerInch = 25.4;
// The palette scroll position of tool index 2 depends on the screen class of the device: the
// device group's low byte marks the large screens.
constexpr float kMetaInfoPaletteViewYLargeScreen = 2.77f;
constexpr float kMetaInfoPaletteViewYSmallScreen = 6.0f;
constexpr float kMetaInfoPaletteViewYTool3 = 1.0f;
constexpr uint32_t kMetaInfoDeviceGroupLowByte = 0xFF;

struct MetaInfoPalettePosition {
    int32_t row;
    int32_t column;
};
constexpr MetaInfoPalettePosition kMetaInfoPalettePositions[MetaInfoChunk::kDefaultBrushPaletteCount] = {
    {1, 0}, {3, 2}, {8, 2}, {3, 0}};

brelo::Color metaInfoBackgroundAsColor(int32_t type) {
    return brelo::Color::fromRgba(static_cast<uint32_t>(type));
}

int32_t metaInfoBackgroundFromColor(const brelo::Color& color) {
    return static_cast<int32_t>((static_cast<uint32_t>(color.r) << 24) | (static_cast<uint32_t>(color.g) << 16) |
                                (static_cast<uint32_t>(color.b) << 8) | color.a);
}

brelo::HsbColor metaInfoHsbWithAlpha(int32_t packed, float alpha) {
    brelo::HsbColor color(packed);
    color.alpha = alpha;
    return color;
}

std::unique_ptr<SymmetryRulerRecord> makeMetaInfoSymmetryRuler() {
    const std::shared_ptr<const ChunkFactory> factory = RulerFactoryRegistry::getRulerSubChunkFactory();
    if (!factory) {
        return nullptr;
    }
    std::unique_ptr<Chunk> made = factory->createChunk(SymmetryRulerRecord::kChunkId);
    auto* ruler = dynamic_cast<SymmetryRulerRecord*>(made.get());
    if (ruler == nullptr) {
        return nullptr;
    }
    made.release();
    return std::unique_ptr<SymmetryRulerRecord>(ruler);
}

std::unique_ptr<SymmetryRulerRecord> cloneMetaInfoSymmetryRuler(const SymmetryRulerRecord& ruler) {
    std::unique_ptr<Chunk> copy = ruler.clone();
    auto* typed = dynamic_cast<SymmetryRulerRecord*>(copy.get());
    if (typed == nullptr) {
        return nullptr;
    }
    copy.release();
    return std::unique_ptr<SymmetryRulerRecord>(typed);
}

std::unique_ptr<BrushPaletteStateSubChunk> makeMetaInfoPaletteState(int32_t index) {
    auto state = std::make_unique<BrushPaletteStateSubChunk>();
    state->ToolType = static_cast<int16_t>(index);
    MetaInfoChunk::getDefaultBrushPalettePosition(static_cast<int16_t>(index), state->Row, state->Column);
    state->ViewY = MetaInfoChunk::getDefaultBrushPaletteViewY(static_cast<int16_t>(index));
    return state;
}

float cutMetaInfoPrintSize(double value) {
    return static_cast<float>(std::trunc(value * kMetaInfoPrintSizeDecimals) / kMetaInfoPrintSizeDecimals);
}

// The copy of a free text that readers of format 210 and older take: they know no surrogate
// pairs, so every UTF-16 unit of a pair (and any lone surrogate) becomes a space, which keeps
// the text's length in units.
brelo::String metaInfoOlderReaderCopy(const brelo::String& text) {
    brelo::String copy;
    copy.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0xFFFF) {
            copy += U"  ";
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            copy += U' ';
        } else {
            copy += c;
        }
    }
    return copy;
}

// A deep copy keeping the class of the part, which may derive from T.
template <typename T>
std::unique_ptr<T> cloneMetaInfoPart(const T& part) {
    return std::unique_ptr<T>(static_cast<T*>(part.clone().release()));
}

brelo::String metaInfoLine(const char32_t* label, const brelo::String& value) {
    return brelo::String(label) + value + U"\n";
}

brelo::String metaInfoBool(bool value) {
    return value ? U"true" : U"false";
}

}  // namespace

MetaInfoChunk::MetaInfoChunk() : Chunk(kChunkId), SelectionLayerColorHsb(kMetaInfoOpaqueBlue) {
    resetBrushPaletteStates();
    RulerStates.push_back(std::make_unique<RulerStateSubChunk>());
    for (int32_t i = 0; i < SymmetryRulerRecord::kRulerTypeCount; ++i) {
        std::unique_ptr<SymmetryRulerRecord> ruler = makeMetaInfoSymmetryRuler();
        if (!ruler) {
            break;
        }
        SymmetryRulerArray.push_back(std::move(ruler));
    }
}

MetaInfoChunk::MetaInfoChunk(ArtInfoLink* artInfo, bool link) : MetaInfoChunk() {
    setArtInfoSubChunk(artInfo, link);
}

MetaInfoChunk::MetaInfoChunk(const MetaInfoChunk& other)
    : Chunk(other),
      FormatVersion(other.FormatVersion),
      ArtID(other.ArtID),
      ArtName(other.ArtName),
      ArtDescription(other.ArtDescription),
      ArtTag(other.ArtTag),
      ArtDirection(other.ArtDirection),
      ArtUploadState(other.ArtUploadState),
      ArtUploadError(other.ArtUploadError),
      MovieUrl(other.MovieUrl),
      StartDate(other.StartDate),
      LastUpdate(other.LastUpdate),
      LastEditDate(other.LastEditDate),
      Time(other.Time),
      ArtURL(other.ArtURL),
      Width(other.Width),
      Height(other.Height),
      ArtistName(other.ArtistName),
      ArtistAccountType(other.ArtistAccountType),
      ArtistAccount(other.ArtistAccount),
      CurrentLayerNo(other.CurrentLayerNo),
      CurrentTool(other.CurrentTool),
      CurrentColor(other.CurrentColor),
      CurrentColorAlpha(other.CurrentColorAlpha),
      FloodFillReferenceLayerID(other.FloodFillReferenceLayerID),
      ArtistAccountId(other.ArtistAccountId),
      CurrentColorHsb(other.CurrentColorHsb),
      MovieType(other.MovieType),
      NeedVersionForPlay(other.NeedVersionForPlay),
      NeedVersionForEdit(other.NeedVersionForEdit),
      SelectionLayerColor(other.SelectionLayerColor),
      SelectionLayerColorAlpha(other.SelectionLayerColorAlpha),
      SelectionLayerColorHsb(other.SelectionLayerColorHsb),
      MovieService(other.MovieService),
      ArtDpi(other.ArtDpi),
      CanvasBackgroundType(other.CanvasBackgroundType),
      CurrentSymmetryRulerType(other.CurrentSymmetryRulerType),
      DpiUnitType(other.DpiUnitType),
      OutputCanvasWidth(other.OutputCanvasWidth),
      OutputCanvasHeight(other.OutputCanvasHeight),
      CreationFormatVersion(other.CreationFormatVersion),
      InitialCanvasWidth(other.InitialCanvasWidth),
      InitialCanvasHeight(other.InitialCanvasHeight),
      ChunkCount(other.ChunkCount),
      CanvasPaperType(other.CanvasPaperType),
      CurrentReferenceImageID(other.CurrentReferenceImageID),
      IsReferenceWindowCanvasMode(other.IsReferenceWindowCanvasMode),
      CanvasBackgroundOpaqueRgb(other.CanvasBackgroundOpaqueRgb),
      Flag(other.Flag),
      ColorModeType(other.ColorModeType),
      artType(other.artType),
      LastUploadDate(other.LastUploadDate),
      nextComposingGroupId(other.nextComposingGroupId),
      ArtUuid(other.ArtUuid),
      UnknownTrailingBytes(other.UnknownTrailingBytes) {
    for (const auto& node : other.Nodes) {
        Nodes.push_back(cloneMetaInfoPart(*node));
    }
    for (const auto& state : other.BrushPaletteStates) {
        BrushPaletteStates.push_back(cloneMetaInfoPart(*state));
    }
    // Every ruler state is copied: a copy that kept only the first would lose the others
    // when it is written back.
    for (const auto& state : other.RulerStates) {
        RulerStates.push_back(cloneMetaInfoPart(*state));
    }
    for (const auto& ruler : other.SymmetryRulerArray) {
        if (std::unique_ptr<SymmetryRulerRecord> copy = cloneMetaInfoSymmetryRuler(*ruler)) {
            SymmetryRulerArray.push_back(std::move(copy));
        }
    }
    if (other.MangaManuscriptSettings) {
        MangaManuscriptSettings = cloneMetaInfoPart(*other.MangaManuscriptSettings);
    }
    if (other.AnimationSettings) {
        AnimationSettings = cloneMetaInfoPart(*other.AnimationSettings);
    }
    if (other.BrushPatternSettings) {
        BrushPatternSettings = cloneMetaInfoPart(*other.BrushPatternSettings);
    }
    createSettingsForArtType();
}

MetaInfoChunk::~MetaInfoChunk() {
    if (linkedArtInfo != nullptr && linkedArtInfo->getMetaInfoChunk() == this) {
        ArtInfoLink* artInfo = linkedArtInfo;
        linkedArtInfo = nullptr;
        artInfo->setMetaInfoChunk(nullptr, true);
    }
}

std::unique_ptr<Chunk> MetaInfoChunk::clone() const {
    return std::make_unique<MetaInfoChunk>(*this);
}

void MetaInfoChunk::createSettingsForArtType() {
    if (artType == ArtType::Animation && !AnimationSettings) {
        AnimationSettings = std::make_unique<AnimationSettingsSubChunk>();
    }
    if (isBrushPatternArtType(artType) && !BrushPatternSettings) {
        BrushPatternSettings = std::make_unique<BrushPatternSettingsSubChunk>();
        BrushPatternSettings->createDefaultTrialDrawBrushParameter();
    }
}

void MetaInfoChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    const bool cleanOlderCopies = FormatVersion > kMetaInfoLastVersionWithoutFullTexts;
    const auto olderCopy = [cleanOlderCopies](const brelo::String& text) {
        return cleanOlderCopies ? metaInfoOlderReaderCopy(text) : text;
    };
    out.writeInt(FormatVersion);
    out.writeString(ArtID);
    out.writeString(olderCopy(ArtName));
    out.writeString(olderCopy(ArtDescription));
    out.writeString(olderCopy(ArtTag));
    out.writeInt(ArtDirection);
    out.writeInt(ArtUploadState);
    out.writeString(olderCopy(ArtUploadError));
    out.writeString(MovieUrl);
    out.writeDouble(StartDate);
    out.writeDouble(LastUpdate);
    out.writeDouble(LastEditDate);
    out.writeLong(Time);
    out.writeString(ArtURL);
    out.writeInt(Width);
    out.writeInt(Height);
    out.writeString(olderCopy(ArtistName));
    out.writeInt(ArtistAccountType);
    out.writeString(ArtistAccount);
    out.writeInt(CurrentLayerNo);
    out.writeSubChunks(Nodes);
    out.writeInt(CurrentTool);
    for (int32_t i = 0; i < kLegacyBrushPaletteCount; ++i) {
        const bool present = static_cast<size_t>(i) < BrushPaletteStates.size();
        out.writeInt(present ? BrushPaletteStates[static_cast<size_t>(i)]->Row : 0);
        out.writeInt(present ? BrushPaletteStates[static_cast<size_t>(i)]->Column : 0);
        out.writeFloat(present ? BrushPaletteStates[static_cast<size_t>(i)]->ViewY : 0.0f);
    }
    out.writeColor(CurrentColor);
    out.writeFloat(CurrentColorAlpha);
    out.writeInt(FloodFillReferenceLayerID);
    out.writeString(ArtistAccountId);
    out.writeInt(CurrentColorHsb.toInt());
    out.writeInt(MovieType);
    out.writeString(ArtName);
    out.writeString(ArtDescription);
    out.writeString(ArtTag);
    out.writeString(ArtistName);
    out.writeString(ArtUploadError);
    out.writeInt(NeedVersionForPlay);
    out.writeInt(NeedVersionForEdit);
    out.writeSubChunks(BrushPaletteStates);
    out.writeColor(SelectionLayerColor);
    out.writeFloat(SelectionLayerColorAlpha);
    out.writeInt(SelectionLayerColorHsb.toInt());
    out.writeInt(MovieService);
    out.writeSubChunks(RulerStates);
    out.writeShort(ArtDpi);
    out.writeColor(metaInfoBackgroundAsColor(CanvasBackgroundType));
    out.writeByte(CurrentSymmetryRulerType);
    out.writeSubChunks(SymmetryRulerArray);
    out.writeInt(DpiUnitType);
    out.writeFloat(OutputCanvasWidth);
    out.writeFloat(OutputCanvasHeight);
    out.writeInt(CreationFormatVersion);
    out.writeInt(InitialCanvasWidth);
    out.writeInt(InitialCanvasHeight);
    out.writeInt(ChunkCount);
    out.writeInt(CanvasPaperType);
    out.writeInt(CurrentReferenceImageID);
    out.writeBoolean(IsReferenceWindowCanvasMode);
    out.writeColor(CanvasBackgroundOpaqueRgb);
    out.writeSubChunkOne(MangaManuscriptSettings.get());
    out.writeInt(static_cast<int32_t>(Flag));
    out.writeInt(ColorModeType);
    out.writeByte(static_cast<uint8_t>(artType));
    out.writeSubChunkOne(AnimationSettings.get());
    out.writeDouble(LastUploadDate);
    out.writeInt(nextComposingGroupId);
    out.writeString(ArtUuid);
    out.writeSubChunkOne(BrushPatternSettings.get());
    if (!UnknownTrailingBytes.empty()) {
        out.write(UnknownTrailingBytes.data(), 0, static_cast<int32_t>(UnknownTrailingBytes.size()));
    }
}

void MetaInfoChunk::readClassSpecifics(ChunkInputStream& in) {
    FormatVersion = in.readInt();
    const int32_t version = FormatVersion;
    ArtID = in.readString();
    ArtName = in.readString();
    ArtDescription = in.readString();
    ArtTag = in.readString();
    ArtDirection = in.readInt();
    ArtUploadState = in.readInt();
    ArtUploadError = in.readString();
    MovieUrl = in.readString();
    StartDate = in.readDouble();
    LastUpdate = in.readDouble();
    LastEditDate = in.readDouble();
    Time = in.readLong();
    ArtURL = in.readString();
    Width = in.readInt();
    Height = in.readInt();
    ArtistName = in.readString();
    ArtistAccountType = in.readInt();
    ArtistAccount = in.readString();
    CurrentLayerNo = in.readInt();
    Nodes = in.readSubChunks<LayerSubChunk>({LayerSubChunk::kFolderChunkId});
    CurrentTool = static_cast<int8_t>(in.readInt() & 0xFF);
    MetaInfoPalettePosition legacyPositions[kLegacyBrushPaletteCount];
    float legacyViewY[kLegacyBrushPaletteCount];
    for (int32_t i = 0; i < kLegacyBrushPaletteCount; ++i) {
        legacyPositions[i].row = in.readInt();
        legacyPositions[i].column = in.readInt();
        legacyViewY[i] = in.readFloat();
    }
    if (version < kVersionPaletteList) {
        for (int32_t i = 0; i < kLegacyBrushPaletteCount; ++i) {
            ensureBrushPaletteState(static_cast<int16_t>(i));
            BrushPaletteStateSubChunk& state = *BrushPaletteStates[static_cast<size_t>(i)];
            state.ToolType = static_cast<int16_t>(i);
            state.Row = legacyPositions[i].row;
            state.Column = legacyPositions[i].column;
            state.ViewY = legacyViewY[i];
        }
    }
    CurrentColor = in.readColor();
    CurrentColorAlpha = in.readFloat();
    FloodFillReferenceLayerID = in.readInt();
    ArtistAccountId = in.readStringWithDefault(ArtistAccountId);
    CurrentColorHsb =
        metaInfoHsbWithAlpha(in.readIntWithDefault(brelo::HsbColor(CurrentColor).toInt()), CurrentColorAlpha);
    MovieType = in.readIntWithDefault(0);

    if (version < kVersionFullTexts) {
        for (int32_t i = 0; i < kMetaInfoFullTextCount; ++i) {
            in.skipString();
        }
        in.skipInt();
        in.skipInt();
        NeedVersionForPlay = kDefaultNeedVersion;
        NeedVersionForEdit = kDefaultNeedVersion;
    } else {
        ArtName = in.readStringWithDefault(ArtName);
        ArtDescription = in.readStringWithDefault(ArtDescription);
        ArtTag = in.readStringWithDefault(ArtTag);
        ArtistName = in.readStringWithDefault(ArtistName);
        ArtUploadError = in.readStringWithDefault(ArtUploadError);
        NeedVersionForPlay = in.readIntWithDefault(kDefaultNeedVersion);
        NeedVersionForEdit = in.readIntWithDefault(kDefaultNeedVersion);
    }

    if (version < kVersionPaletteList) {
        // This build writes every row whatever the version: the selection colour rows are
        // passed over with the list so that the later rows stay in place.
        in.skipSubChunks();
        in.skipColor();
        in.skipOneFloat();
        in.skipInt();
        SelectionLayerColor = kMetaInfoOpaqueBlue;
        SelectionLayerColorAlpha = 1.0f;
        SelectionLayerColorHsb = brelo::HsbColor(kMetaInfoOpaqueBlue);
        SelectionLayerColorHsb.alpha = 1.0f;
    } else {
        readPalettesByPosition(in);
        SelectionLayerColor = in.readColorWithDefault(kMetaInfoOpaqueBlue);
        SelectionLayerColorAlpha = in.readFloatWithDefault(1.0f);
        const int32_t selectionHsb = in.readIntWithDefault(brelo::HsbColor(SelectionLayerColor).toInt());
        SelectionLayerColorHsb = metaInfoHsbWithAlpha(selectionHsb, SelectionLayerColorAlpha);
    }

    if (version < kVersionMovieService) {
        in.skipInt();
        MovieService = 0;
    } else {
        MovieService = in.readIntWithDefault(0);
    }

    if (version < kVersionRulerStates) {
        in.skipSubChunks();
        in.skipShort();
        ArtDpi = 0;
    } else {
        if (in.canRead(4)) {
            RulerStates = in.readSubChunks<RulerStateSubChunk>();
        }
        ArtDpi = in.readShortWithDefault(0);
    }
    // Readers of the ruler state take the first entry; a stored empty list must not leave
    // them without one.
    if (RulerStates.empty()) {
        RulerStates.push_back(std::make_unique<RulerStateSubChunk>());
    }

    if (version < kVersionBackgroundType) {
        in.skipColor();
    } else {
        CanvasBackgroundType =
            normalizeCanvasBackgroundType(metaInfoBackgroundFromColor(in.readColorWithDefault(kMetaInfoOpaqueWhite)));
    }

    if (version < kVersionSymmetryRulers) {
        in.skipByte();
        in.skipSubChunks();
        for (int32_t i = 0; i < SymmetryRulerRecord::kRulerTypeCount; ++i) {
            resetSymmetryRuler(i);
        }
        in.skipInt();
        in.skipOneFloat();
        in.skipOneFloat();
    } else {
        CurrentSymmetryRulerType = in.readByte();
        readSymmetryRulers(in);
        DpiUnitType = in.readIntWithDefault(0);
        OutputCanvasWidth = in.readFloatWithDefault(0.0f);
        OutputCanvasHeight = in.readFloatWithDefault(0.0f);
    }

    if (version < kVersionCreationSize) {
        in.skipInt();
        in.skipInt();
        in.skipInt();
        InitialCanvasWidth = Width;
        InitialCanvasHeight = Height;
        convertLegacyPrintSize();
    } else {
        CreationFormatVersion = in.readIntWithDefault(0);
        InitialCanvasWidth = in.readIntWithDefault(Width);
        InitialCanvasHeight = in.readIntWithDefault(Height);
    }

    ChunkCount = in.readIntWithDefault(kChunkCountNotCounted);
    CanvasPaperType = in.readIntWithDefault(0);
    CurrentReferenceImageID = in.readIntWithDefault(0);
    IsReferenceWindowCanvasMode = in.readBooleanWithDefault(true);
    CanvasBackgroundOpaqueRgb = in.readColorWithDefault(kMetaInfoOpaqueWhite);
    MangaManuscriptSettings = in.readSubChunkOne<MangaManuscriptSettingsSubChunk>();
    Flag = static_cast<uint32_t>(in.readIntWithDefault(0));
    ColorModeType = in.readIntWithDefault(0);
    artType = in.canRead(1) ? static_cast<ArtType>(in.readByte()) : ArtType::Illustration;
    AnimationSettings = in.readSubChunkOne<AnimationSettingsSubChunk>();
    LastUploadDate = in.readDoubleWithDefault(0.0);
    nextComposingGroupId = in.readIntWithDefault(0);
    ArtUuid = in.canRead(2) ? in.readString() : UuidGenerator::generate();
    BrushPatternSettings = in.readSubChunkOne<BrushPatternSettingsSubChunk>();
    createSettingsForArtType();
    UnknownTrailingBytes = in.readRemainingBytes();
}

void MetaInfoChunk::readPalettesByPosition(ChunkInputStream& in) {
    if (!in.canRead(4)) {
        return;
    }
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t j = 0; j < count; ++j) {
        const int32_t id = in.startChunk();
        // Tool indexes are 16-bit: a stored list cannot name a palette past them.
        if (id == BrushPaletteStateSubChunk::kChunkId && j <= INT16_MAX) {
            ensureBrushPaletteState(static_cast<int16_t>(j));
            BrushPaletteStates[static_cast<size_t>(j)]->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
        in.endChunk();
    }
}

void MetaInfoChunk::readSymmetryRulers(ChunkInputStream& in) {
    const int32_t count = in.readIntWithDefault(0);
    const int32_t total = std::max(count, SymmetryRulerRecord::kRulerTypeCount);
    for (int32_t j = 0; j < total; ++j) {
        if (j >= count) {
            resetSymmetryRuler(j);
            continue;
        }
        const int32_t id = in.startChunk();
        if (id == SymmetryRulerRecord::kChunkId && j < SymmetryRulerRecord::kRulerTypeCount && ensureSymmetryRuler(j)) {
            SymmetryRulerArray[static_cast<size_t>(j)]->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
        in.endChunk();
    }
}

void MetaInfoChunk::convertLegacyPrintSize() {
    if (OutputCanvasWidth > 0.0f && OutputCanvasHeight > 0.0f && OutputCanvasWidth > OutputCanvasHeight) {
        std::swap(OutputCanvasWidth, OutputCanvasHeight);
    }
    // The old layout stored the pixel size as the print size.
    if (OutputCanvasWidth != static_cast<float>(Width) || OutputCanvasHeight != static_cast<float>(Height) ||
        ArtDpi < 1) {
        return;
    }
    const double dpi = ArtDpi;
    const double unitsPerInch = DpiUnitType == 1 ? 1.0 : kMetaInfoMillimetresPerInch;
    OutputCanvasWidth = cutMetaInfoPrintSize(static_cast<double>(Width) / dpi * unitsPerInch);
    OutputCanvasHeight = cutMetaInfoPrintSize(static_cast<double>(Height) / dpi * unitsPerInch);
}

bool MetaInfoChunk::ensureSymmetryRuler(int32_t index) {
    while (SymmetryRulerArray.size() <= static_cast<size_t>(index)) {
        std::unique_ptr<SymmetryRulerRecord> ruler = makeMetaInfoSymmetryRuler();
        if (!ruler) {
            return false;
        }
        SymmetryRulerArray.push_back(std::move(ruler));
    }
    return true;
}

void MetaInfoChunk::resetSymmetryRuler(int32_t index) {
    if (index < SymmetryRulerRecord::kRulerTypeCount && ensureSymmetryRuler(index)) {
        SymmetryRulerArray[static_cast<size_t>(index)]->setRulerType(static_cast<uint8_t>(index));
    }
}

void MetaInfoChunk::replaceSymmetryRuler(int32_t index, const SymmetryRulerRecord& ruler) {
    std::unique_ptr<SymmetryRulerRecord> copy = cloneMetaInfoSymmetryRuler(ruler);
    if (!copy) {
        return;
    }
    if (static_cast<size_t>(index) < SymmetryRulerArray.size()) {
        SymmetryRulerArray[static_cast<size_t>(index)] = std::move(copy);
    } else if (index == 0 || ensureSymmetryRuler(index - 1)) {
        SymmetryRulerArray.push_back(std::move(copy));
    }
}

void MetaInfoChunk::setArtInfoSubChunk(ArtInfoLink* artInfo, bool link) {
    ArtInfoLink* previous = linkedArtInfo;
    linkedArtInfo = artInfo;
    if (!link) {
        return;
    }
    if (previous != nullptr && previous->getMetaInfoChunk() == this) {
        previous->setMetaInfoChunk(nullptr, false);
    }
    if (artInfo != nullptr && artInfo->getMetaInfoChunk() != this) {
        artInfo->setMetaInfoChunk(this, false);
    }
}

void MetaInfoChunk::setArtName(const brelo::String& name, bool syncArtInfo) {
    if (ArtName != name) {
        ArtName = name;
    }
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setArtName(ArtName, false);
    }
}

void MetaInfoChunk::setArtistName(const brelo::String& name, bool syncArtInfo) {
    if (ArtistName != name) {
        ArtistName = name;
    }
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setArtistName(ArtistName, false);
    }
}

void MetaInfoChunk::setArtDirection(int32_t direction, bool syncArtInfo) {
    ArtDirection = direction;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setArtDirection(direction, false);
    }
}

void MetaInfoChunk::setWidth(int32_t width, bool syncArtInfo) {
    Width = width;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setWidth(width, false);
    }
}

void MetaInfoChunk::setHeight(int32_t height, bool syncArtInfo) {
    Height = height;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setHeight(height, false);
    }
}

void MetaInfoChunk::setStartDate(double date, bool syncArtInfo) {
    StartDate = date;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setStartDate(date, false);
    }
}

void MetaInfoChunk::setLastEditDate(double date, bool syncArtInfo) {
    LastEditDate = date;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setLastEditDate(date, false);
    }
}

void MetaInfoChunk::setArtType(ArtType type, bool syncArtInfo) {
    artType = type;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setArtType(type, false);
    }
}

void MetaInfoChunk::setCanvasPaperType(int32_t paperType, bool syncArtInfo) {
    CanvasPaperType = paperType;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setCanvasPaperType(paperType, false);
    }
}

void MetaInfoChunk::setCanvasBackgroundType(int32_t backgroundType, bool syncArtInfo) {
    CanvasBackgroundType = normalizeCanvasBackgroundType(backgroundType);
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setCanvasBackgroundType(CanvasBackgroundType, false);
    }
}

void MetaInfoChunk::setCanvasBackground(const CanvasBackground& background, bool syncArtInfo) {
    CanvasBackgroundType = background.type;
    CanvasBackgroundOpaqueRgb = background.color;
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setCanvasBackgroundType(background.type, false);
    }
}

void MetaInfoChunk::setZoomingMode(int32_t mode, bool syncArtInfo) {
    const uint32_t stored = std::min(static_cast<uint32_t>(mode), static_cast<uint32_t>(kZoomingModeSmooth));
    Flag = (Flag & ~kFlagZoomingModeMask) | (stored << kFlagZoomingModeShift);
    if (syncArtInfo && linkedArtInfo != nullptr) {
        linkedArtInfo->setZoomingMode(mode, false);
    }
}

void MetaInfoChunk::setFlagBitSynchronised(uint32_t mask, bool on, bool syncArtInfo) {
    setFlagBits(static_cast<int32_t>(mask), on, Flag);
    if (syncArtInfo && linkedArtInfo != nullptr) {
        uint32_t flags = linkedArtInfo->getArtFlag();
        setFlagBits(static_cast<int32_t>(mask), on, flags);
        linkedArtInfo->setArtFlag(flags, false);
    }
}

void MetaInfoChunk::setLastImageIncorrect(bool on, bool syncArtInfo) {
    setFlagBitSynchronised(kFlagLastImageIncorrect, on, syncArtInfo);
}

void MetaInfoChunk::setLeadToRestoration(bool on, bool syncArtInfo) {
    setFlagBitSynchronised(kFlagLeadToRestoration, on, syncArtInfo);
}

void MetaInfoChunk::setAiExampleImageAdded(bool on, bool syncArtInfo) {
    if (!on && (Flag & kFlagAiExampleImageAdded) != 0) {
        return;
    }
    setFlagBitSynchronised(kFlagAiExampleImageAdded, on, syncArtInfo);
}

void MetaInfoChunk::setVectorLayerTextureSalvaged(bool on, bool syncArtInfo) {
    setFlagBitSynchronised(kFlagVectorLayerTextureSalvaged, on, syncArtInfo);
}

void MetaInfoChunk::setUploadFinished(bool on, bool syncArtInfo) {
    setFlagBitSynchronised(kFlagUploadFinished, on, syncArtInfo);
}

void MetaInfoChunk::setFlagBits(int32_t mask, bool on, uint32_t& flags) {
    if (on) {
        flags |= static_cast<uint32_t>(mask);
    } else {
        flags &= ~static_cast<uint32_t>(mask);
    }
}

void MetaInfoChunk::setAnimationSettings(std::unique_ptr<AnimationSettingsSubChunk> settings) {
    AnimationSettings = std::move(settings);
}

void MetaInfoChunk::setBrushPatternSettings(std::unique_ptr<BrushPatternSettingsSubChunk> settings) {
    BrushPatternSettings = std::move(settings);
}

void MetaInfoChunk::setMangaManuscriptSettings(std::unique_ptr<MangaManuscriptSettingsSubChunk> settings) {
    MangaManuscriptSettings = std::move(settings);
}

void MetaInfoChunk::updateFromArtInfo() {
    if (linkedArtInfo == nullptr) {
        return;
    }
    const ArtInfoLink& source = *linkedArtInfo;
    const brelo::String name = source.getArtName();
    if (ArtName != name) {
        ArtName = name;
    }
    ArtDirection = source.getArtDirection();
    StartDate = source.getStartDate();
    LastEditDate = source.getLastEditDate();
    Width = source.getWidth();
    Height = source.getHeight();
    const brelo::String artistName = source.getArtistName();
    if (ArtistName != artistName) {
        ArtistName = artistName;
    }
    CanvasPaperType = source.getCanvasPaperType();
    CanvasBackgroundType = normalizeCanvasBackgroundType(source.getCanvasBackgroundType());
    Flag = source.getArtFlag();
    artType = source.getArtType();
}

int32_t MetaInfoChunk::normalizeCanvasBackgroundType(int32_t type) {
    return type == kBackgroundOpaque || type == kBackgroundTransparentWhite || type == kBackgroundTransparentBlack
               ? type
               : kBackgroundOpaque;
}

CanvasBackground MetaInfoChunk::getCanvasBackground() const {
    CanvasBackground background;
    background.type = normalizeCanvasBackgroundType(CanvasBackgroundType);
    background.color = CanvasBackgroundOpaqueRgb;
    background.color.a = 255;
    return background;
}

int32_t MetaInfoChunk::getZoomingMode() const {
    const auto mode = static_cast<int32_t>((Flag & kFlagZoomingModeMask) >> kFlagZoomingModeShift);
    return std::min(mode, kZoomingModeSmooth);
}

std::unique_ptr<MangaManuscriptSettingsSubChunk> MetaInfoChunk::copyMangaManuscriptSettings() const {
    return MangaManuscriptSettings ? cloneMetaInfoPart(*MangaManuscriptSettings) : nullptr;
}

RulerStateSubChunk* MetaInfoChunk::getRulerState() const {
    return RulerStates.empty() ? nullptr : RulerStates.front().get();
}

int32_t MetaInfoChunk::toAccountType(int32_t artistAccountType) {
    return artistAccountType >= 1 && artistAccountType <= 3 ? artistAccountType : 0;
}

std::vector<LayerSubChunk*> MetaInfoChunk::getNodeList() const {
    std::vector<LayerSubChunk*> nodes;
    nodes.reserve(Nodes.size());
    for (const auto& node : Nodes) {
        nodes.push_back(node.get());
    }
    return nodes;
}

void MetaInfoChunk::setNodeList(NodeList&& nodes) {
    Nodes = std::move(nodes);
}

LayerSubChunk* MetaInfoChunk::findNode(int32_t id) const {
    for (const auto& node : Nodes) {
        if (node->LayerID == id) {
            return node.get();
        }
    }
    return nullptr;
}

std::vector<int32_t> MetaInfoChunk::getNodeIdList() const {
    std::vector<int32_t> ids;
    ids.reserve(Nodes.size());
    for (const auto& node : Nodes) {
        ids.push_back(node->LayerID);
    }
    return ids;
}

void MetaInfoChunk::getNodeMap(std::unordered_map<int32_t, LayerSubChunk*>& map) const {
    for (const auto& node : Nodes) {
        map[node->LayerID] = node.get();
    }
}

std::unordered_map<int32_t, int32_t> MetaInfoChunk::getParentIdMap() const {
    std::unordered_map<int32_t, int32_t> map;
    for (const auto& node : Nodes) {
        map[node->LayerID] = node->ParentId;
    }
    return map;
}

void MetaInfoChunk::collectLayerIds(std::set<int32_t>& ids) const {
    for (const auto& node : Nodes) {
        if (!node->getIsFolder()) {
            ids.insert(node->LayerID);
        }
    }
}

void MetaInfoChunk::removeNode(int32_t id) {
    int32_t position = 1;
    for (auto it = Nodes.begin(); it != Nodes.end();) {
        if ((*it)->LayerID == id) {
            if (position == CurrentLayerNo) {
                CurrentLayerNo = std::max(CurrentLayerNo - 1, 1);
            }
            it = Nodes.erase(it);
        } else {
            ++position;
            ++it;
        }
    }
}

void MetaInfoChunk::getDefaultBrushPalettePosition(int16_t index, int32_t& row, int32_t& column) {
    if (index >= 0 && index < kDefaultBrushPaletteCount) {
        row = kMetaInfoPalettePositions[index].row;
        column = kMetaInfoPalettePositions[index].column;
    } else {
        row = 0;
        column = 0;
    }
}

float MetaInfoChunk::getDefaultBrushPaletteViewY(int16_t index) {
    switch (index) {
        case 2:
            return (brelo::DeviceInformation::getDeviceTypeGroup() & kMetaInfoDeviceGroupLowByte) != 0
                       ? kMetaInfoPaletteViewYLargeScreen
                       : kMetaInfoPaletteViewYSmallScreen;
        case 3: return kMetaInfoPaletteViewYTool3;
        default: return 0.0f;
    }
}

void MetaInfoChunk::resetBrushPaletteStates() {
    BrushPaletteStates.clear();
    for (int32_t i = 0; i < kDefaultBrushPaletteCount; ++i) {
        BrushPaletteStates.push_back(makeMetaInfoPaletteState(i));
    }
}

void MetaInfoChunk::ensureBrushPaletteState(int16_t index) {
    // A negative index names no tool; it must not grow the list or reach past it.
    if (index < 0) {
        return;
    }
    while (BrushPaletteStates.size() <= static_cast<size_t>(index)) {
        BrushPaletteStates.push_back(makeMetaInfoPaletteState(static_cast<int32_t>(BrushPaletteStates.size())));
    }
}

int32_t MetaInfoChunk::getBrushPaletteRow(int16_t index) const {
    return index >= 0 && static_cast<size_t>(index) < BrushPaletteStates.size()
               ? BrushPaletteStates[static_cast<size_t>(index)]->Row
               : 0;
}

int32_t MetaInfoChunk::getBrushPaletteColumn(int16_t index) const {
    return index >= 0 && static_cast<size_t>(index) < BrushPaletteStates.size()
               ? BrushPaletteStates[static_cast<size_t>(index)]->Column
               : 0;
}

float MetaInfoChunk::getBrushPaletteViewY(int16_t index) const {
    return index >= 0 && static_cast<size_t>(index) < BrushPaletteStates.size()
               ? BrushPaletteStates[static_cast<size_t>(index)]->ViewY
               : 0.0f;
}

void MetaInfoChunk::setBrushPaletteRow(int16_t index, int32_t row) {
    ensureBrushPaletteState(index);
    if (index >= 0) {
        BrushPaletteStates[static_cast<size_t>(index)]->Row = row;
    }
}

void MetaInfoChunk::setBrushPaletteColumn(int16_t index, int32_t column) {
    ensureBrushPaletteState(index);
    if (index >= 0) {
        BrushPaletteStates[static_cast<size_t>(index)]->Column = column;
    }
}

void MetaInfoChunk::setBrushPaletteViewY(int16_t index, float viewY) {
    ensureBrushPaletteState(index);
    if (index >= 0) {
        BrushPaletteStates[static_cast<size_t>(index)]->ViewY = viewY;
    }
}

void MetaInfoChunk::setRulerState(const RulerStateSubChunk& state) {
    std::unique_ptr<RulerStateSubChunk> copy = cloneMetaInfoPart(state);
    if (RulerStates.empty()) {
        RulerStates.push_back(std::move(copy));
    } else {
        RulerStates.front() = std::move(copy);
    }
}

void MetaInfoChunk::setSymmetryRuler(const SymmetryRulerRecord& ruler) {
    const int32_t type = ruler.getRulerType();
    if (type < SymmetryRulerRecord::kRulerTypeCount) {
        replaceSymmetryRuler(type, ruler);
    }
}

void MetaInfoChunk::setSymmetryRulerArray(const SymmetryRulerList& rulers) {
    const size_t count = std::min(rulers.size(), static_cast<size_t>(SymmetryRulerRecord::kRulerTypeCount));
    for (size_t i = 0; i < count; ++i) {
        replaceSymmetryRuler(static_cast<int32_t>(i), *rulers[i]);
    }
}

brelo::String MetaInfoChunk::getArtTypeString(ArtType type) {
    return veskpaint::getArtTypeString(type);
}

brelo::String MetaInfoChunk::getCurrentToolString(int8_t tool) {
    static constexpr const char32_t* kToolNames[] = {
        U"Brush", U"Eraser", U"Spuit", U"Flood fill", U"Magic Wand", U"Lasso",   U"Smudge",
        U"Blur",  U"Text",   U"Frame Divider", U"Effect Brush", U"Special", U"Vector"};
    constexpr int32_t count = static_cast<int32_t>(sizeof(kToolNames) / sizeof(kToolNames[0]));
    return tool >= 0 && tool < count ? kToolNames[tool] : U"Unknown";
}

brelo::String MetaInfoChunk::getArtUploadStateString(int32_t state) {
    switch (state) {
        case 0: return U"Before upload";
        case 1: return U"After upload YouTube processing";
        case 2: return U"YouTube exhibition";
        case 3: return U"Complete";
        case 4: return U"YouTube error";
        default: return U"Unknown";
    }
}

brelo::String MetaInfoChunk::getArtistAccountTypeString(int32_t type) {
    switch (type) {
        case 0: return U"Twitter";
        case 1: return U"Facebook";
        case 2: return U"Apple";
        case 3: return U"veskAccount";
        default: return U"Unknown";
    }
}

brelo::String MetaInfoChunk::getMovieTypeString(int32_t type) {
    switch (type) {
        case -1: return U"No Designated";
        case 0: return U"Normal";
        case 1: return U"No Window";
        case 2: return U"View Fixation";
        default: return U"Unknown";
    }
}

brelo::String MetaInfoChunk::getMovieServiceString(int32_t service) {
    switch (service) {
        case 0: return U"YouTube";
        case 1: return U"vesk(AWS)";
        default: return U"Unknown";
    }
}

brelo::String MetaInfoChunk::getZoomingModeString(int32_t mode) {
    switch (mode) {
        case kZoomingModeNone: return U"ZoomingModeNone";
        case kZoomingModePixelated: return U"ZoomingModePixelated";
        case kZoomingModeSmooth: return U"ZoomingModeSmooth";
        default: return U"ZoomingModeUnknown";
    }
}

brelo::String MetaInfoChunk::getSymmetryRulerTypeString(uint8_t type) {
    switch (type) {
        case 0: return U"SymmetryRulerOff";
        case 1: return U"SymmetryRulerMirror";
        case 2: return U"SymmetryRulerKaleidoscope";
        case 3: return U"SymmetryRulerRotation";
        case 4: return U"SymmetryRulerArray";
        case 5: return U"SymmetryRulerPerspectiveArray";
        default: return U"SymmetryRulerUnknown";
    }
}

brelo::String MetaInfoChunk::getVersionString(int32_t version) {
    return ChunkDump::formatVersion(version);
}

brelo::String MetaInfoChunk::toShortString() const {
    return brelo::String(U"Meta Info chunk(") + getChunkIdString() + U") FormatVersion:" +
           getVersionString(FormatVersion) + U" ArtID:" + ArtID;
}

brelo::String MetaInfoChunk::toString() const {
    brelo::String text = brelo::String(U"Meta Info chunk(") + getChunkIdString() + U")\n";
    text += metaInfoLine(U"  FormatVersion:", getVersionString(FormatVersion));
    text += metaInfoLine(U"  ArtID:", ArtID);
    text += metaInfoLine(U"  ArtName:", ArtName);
    text += metaInfoLine(U"  ArtDescription:", ArtDescription);
    text += metaInfoLine(U"  ArtTag:", ArtTag);
    text += metaInfoLine(U"  ArtDirection:", brelo::String::fromInt(ArtDirection));
    text += metaInfoLine(U"  ArtUploadState:", getArtUploadStateString(ArtUploadState));
    text += metaInfoLine(U"  ArtUploadError:", ArtUploadError);
    text += metaInfoLine(U"  MovieUrl:", MovieUrl);
    text += metaInfoLine(U"  StartDate:", ChunkDump::formatDateTime(StartDate));
    text += metaInfoLine(U"  LastUpdate:", ChunkDump::formatDateTime(LastUpdate));
    text += metaInfoLine(U"  LastEditDate:", ChunkDump::formatDateTime(LastEditDate));
    text += metaInfoLine(U"  Time:", brelo::String::fromInt64(Time));
    text += metaInfoLine(U"  ArtURL:", ArtURL);
    text += metaInfoLine(U"  Width:", brelo::String::fromInt(Width));
    text += metaInfoLine(U"  Height:", brelo::String::fromInt(Height));
    text += metaInfoLine(U"  ArtistName:", ArtistName);
    text += metaInfoLine(U"  ArtistAccountType:", getArtistAccountTypeString(ArtistAccountType));
    text += metaInfoLine(U"  ArtistAccount:", ArtistAccount);
    text += metaInfoLine(U"  ArtistAccountId:", ArtistAccountId);
    text += metaInfoLine(U"  CurrentLayerNo:", brelo::String::fromInt(CurrentLayerNo));
    text += U"  Nodes:\n";
    for (size_t i = 0; i < Nodes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Nodes[i]->toShortString());
    }
    text += metaInfoLine(U"  CurrentTool:", getCurrentToolString(CurrentTool));
    text += metaInfoLine(U"  CurrentColor:", ChunkDump::formatColor(CurrentColor));
    text += metaInfoLine(U"  CurrentColorAlpha:", brelo::String::fromFloat(CurrentColorAlpha));
    text += metaInfoLine(U"  CurrentColorHsb:", CurrentColorHsb.toString());
    text += metaInfoLine(U"  FloodFillReferenceLayerID:", brelo::String::fromInt(FloodFillReferenceLayerID));
    text += metaInfoLine(U"  MovieType:", getMovieTypeString(MovieType));
    text += metaInfoLine(U"  NeedVersionForPlay:", brelo::String::fromInt(NeedVersionForPlay));
    text += metaInfoLine(U"  NeedVersionForEdit:", brelo::String::fromInt(NeedVersionForEdit));
    text += U"  BrushPaletteStates:\n";
    for (size_t i = 0; i < BrushPaletteStates.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), BrushPaletteStates[i]->toShortString());
    }
    text += metaInfoLine(U"  SelectionLayerColor:", ChunkDump::formatColor(SelectionLayerColor));
    text += metaInfoLine(U"  SelectionLayerColorAlpha:", brelo::String::fromFloat(SelectionLayerColorAlpha));
    text += metaInfoLine(U"  SelectionLayerColorHsb:", SelectionLayerColorHsb.toString());
    text += metaInfoLine(U"  MovieService:", getMovieServiceString(MovieService));
    text += metaInfoLine(U"  ArtDpi:", brelo::String::fromInt16(ArtDpi));
    text += metaInfoLine(U"  CanvasBackgroundType:",
                         brelo::String::fromUInt(static_cast<uint32_t>(CanvasBackgroundType)));
    text += metaInfoLine(U"  CurrentSymmetryRulerType:", getSymmetryRulerTypeString(CurrentSymmetryRulerType));
    text += U"  SymmetryRulerArray:\n";
    for (size_t i = 0; i < SymmetryRulerArray.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), SymmetryRulerArray[i]->toShortString());
    }
    text += metaInfoLine(U"  DpiUnitType:", brelo::String::fromInt(DpiUnitType));
    text += metaInfoLine(U"  OutputCanvasWidth:", brelo::String::fromFloat(OutputCanvasWidth));
    text += metaInfoLine(U"  OutputCanvasHeight:", brelo::String::fromFloat(OutputCanvasHeight));
    text += metaInfoLine(U"  CanvasPaperType:", brelo::String::fromInt(CanvasPaperType));
    text += metaInfoLine(U"  Current Reference Image ID:\n",
                         brelo::String::fromUInt(static_cast<uint32_t>(CurrentReferenceImageID)));
    text += metaInfoLine(U"  Is Reference Window Canvas Mode:\n", metaInfoBool(IsReferenceWindowCanvasMode));
    text += metaInfoLine(U"  CanvasBackgroundOpaqueRgb:", ChunkDump::formatColor(CanvasBackgroundOpaqueRgb));
    text += metaInfoLine(U"  Manga Manuscript Settings Sub Chunk:",
                         MangaManuscriptSettings ? MangaManuscriptSettings->toString() : brelo::String(U"nullptr"));
    text += U"  Flag:\n";
    text += metaInfoLine(U"    LastImageIncorrect:", metaInfoBool(isFlagSet(kFlagLastImageIncorrect)));
    text += metaInfoLine(U"    LeadToRestoration:", metaInfoBool(isFlagSet(kFlagLeadToRestoration)));
    text += metaInfoLine(U"    ZoomingMode:", getZoomingModeString(getZoomingMode()));
    text += metaInfoLine(U"    UploadFinished:", metaInfoBool(isFlagSet(kFlagUploadFinished)));
    text += metaInfoLine(U"  Color Mode Type:", brelo::String::fromInt(ColorModeType));
    text += metaInfoLine(U"  ArtType:", getArtTypeString(artType));
    if (AnimationSettings) {
        text += metaInfoLine(U"  AnimationSettings:", AnimationSettings->toShortString());
    }
    text += metaInfoLine(U"  Last Upload Date:", ChunkDump::formatDateTime(LastUploadDate));
    text += metaInfoLine(U"  nextComposingGroupId:", brelo::String::fromInt(nextComposingGroupId));
    text += metaInfoLine(U"  ArtUuid:", ArtUuid);
    if (BrushPatternSettings) {
        text += metaInfoLine(U"  BrushPatternSettings:", BrushPatternSettings->toString());
    }
    return text;
}

}  // namespace veskpaint
