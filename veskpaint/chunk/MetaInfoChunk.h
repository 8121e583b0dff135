#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/HsbColor.h"
#include "brelo/engine/String.h"
#include "veskpaint/chunk/ArtType.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

class AnimationSettingsSubChunk;
class ArtInfoLink;
class BrushPaletteStateSubChunk;
class BrushPatternSettingsSubChunk;
class LayerSubChunk;
class MangaManuscriptSettingsSubChunk;
class RulerStateSubChunk;
class SymmetryRulerRecord;

// The background of the canvas as the meta information hands it out and takes it.
struct CanvasBackground {
    int32_t type = -1;
    brelo::Color color;
};

// The state record of one artwork, kept as the drawing file's last record and rewritten in
// place: identity, texts, dates, sizes, colours, the layer tree, palette, ruler and symmetry
// states, the optional animation, manuscript and brush-pattern settings. Body bytes that a
// newer build appended are kept and written back.
//
// It is linked in memory with the gallery's art-information record of the same artwork;
// the synchronised setters change both.
class MetaInfoChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000600;
    // The format this build creates artworks with.
    static constexpr int32_t kCurrentFormatVersion = 1400;
    static constexpr int32_t kDefaultNeedVersion = 10000;

    // Stored layouts, by the first format version that holds them.
    static constexpr int32_t kVersionFullTexts = 211;
    static constexpr int32_t kVersionPaletteList = 250;
    static constexpr int32_t kVersionMovieService = 302;
    static constexpr int32_t kVersionRulerStates = 340;
    static constexpr int32_t kVersionBackgroundType = 370;
    static constexpr int32_t kVersionSymmetryRulers = 410;
    static constexpr int32_t kVersionCreationSize = 420;

    static constexpr int32_t kBackgroundOpaque = -1;
    static constexpr int32_t kBackgroundTransparentWhite = -256;
    static constexpr int32_t kBackgroundTransparentBlack = 0;

    static constexpr uint32_t kFlagLastImageIncorrect = 0x01;
    static constexpr uint32_t kFlagLeadToRestoration = 0x02;
    static constexpr uint32_t kFlagZoomingModeMask = 0x0C;
    static constexpr int32_t kFlagZoomingModeShift = 2;
    static constexpr uint32_t kFlagAiExampleImageAdded = 0x10;
    static constexpr uint32_t kFlagVectorLayerTextureSalvaged = 0x20;
    static constexpr uint32_t kFlagUploadFinished = 0x40;

    static constexpr int32_t kZoomingModeNone = 0;
    static constexpr int32_t kZoomingModePixelated = 1;
    static constexpr int32_t kZoomingModeSmooth = 2;

    static constexpr int32_t kChunkCountNotCounted = -1;
    static constexpr int32_t kDefaultBrushPaletteCount = 4;
    // The legacy body keeps the palette positions of the first two tools.
    static constexpr int32_t kLegacyBrushPaletteCount = 2;

    using NodeList = std::vector<std::unique_ptr<LayerSubChunk>>;
    using BrushPaletteList = std::vector<std::unique_ptr<BrushPaletteStateSubChunk>>;
    using RulerStateList = std::vector<std::unique_ptr<RulerStateSubChunk>>;
    using SymmetryRulerList = std::vector<std::unique_ptr<SymmetryRulerRecord>>;

    MetaInfoChunk();
    MetaInfoChunk(ArtInfoLink* artInfo, bool link);
    // A deep copy; the copy starts unlinked.
    MetaInfoChunk(const MetaInfoChunk& other);
    MetaInfoChunk& operator=(const MetaInfoChunk& other) = delete;
    ~MetaInfoChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Linking with the art-information record.
    ArtInfoLink* getArtInfoSubChunk() const { return linkedArtInfo; }
    void setArtInfoSubChunk(ArtInfoLink* artInfo, bool link);

    // Setters that also change the linked art-information record when syncArtInfo is true.
    void setArtName(const brelo::String& name, bool syncArtInfo);
    void setArtistName(const brelo::String& name, bool syncArtInfo);
    void setArtDirection(int32_t direction, bool syncArtInfo);
    void setWidth(int32_t width, bool syncArtInfo);
    void setHeight(int32_t height, bool syncArtInfo);
    void setStartDate(double date, bool syncArtInfo);
    void setLastEditDate(double date, bool syncArtInfo);
    void setArtType(ArtType type, bool syncArtInfo);
    void setCanvasPaperType(int32_t paperType, bool syncArtInfo);
    void setCanvasBackgroundType(int32_t backgroundType, bool syncArtInfo);
    // The type is stored as given; the art-information record normalises it itself.
    void setCanvasBackground(const CanvasBackground& background, bool syncArtInfo);
    void setZoomingMode(int32_t mode, bool syncArtInfo);
    void setLastImageIncorrect(bool on, bool syncArtInfo);
    void setLeadToRestoration(bool on, bool syncArtInfo);
    // Once set, the bit is never cleared.
    void setAiExampleImageAdded(bool on, bool syncArtInfo);
    void setVectorLayerTextureSalvaged(bool on, bool syncArtInfo);
    void setUploadFinished(bool on, bool syncArtInfo);

    void setColorModeType(int32_t type) { ColorModeType = type; }
    void setArtUuid(const brelo::String& uuid) { ArtUuid = uuid; }
    void setAnimationSettings(std::unique_ptr<AnimationSettingsSubChunk> settings);
    void setBrushPatternSettings(std::unique_ptr<BrushPatternSettingsSubChunk> settings);
    void setMangaManuscriptSettings(std::unique_ptr<MangaManuscriptSettingsSubChunk> settings);
    static void setFlagBits(int32_t mask, bool on, uint32_t& flags);

    // Rebuilds the synchronised fields from the linked art-information record; no setter of
    // that record is called.
    void updateFromArtInfo();

    // 0, -256 and -1 stay; any other background type counts as opaque (-1).
    static int32_t normalizeCanvasBackgroundType(int32_t type);
    CanvasBackground getCanvasBackground() const;
    int32_t getZoomingMode() const;
    bool isFlagSet(int32_t mask) const { return (static_cast<uint32_t>(mask) & Flag) != 0; }
    bool getIsBrushPatternArt() const { return isBrushPatternArtType(artType); }
    AnimationSettingsSubChunk* getAnimationSettings() const { return AnimationSettings.get(); }
    MangaManuscriptSettingsSubChunk* getMangaManuscriptSettings() const { return MangaManuscriptSettings.get(); }
    // Null when the record holds none.
    std::unique_ptr<MangaManuscriptSettingsSubChunk> copyMangaManuscriptSettings() const;
    brelo::String getArtUuid() const { return ArtUuid; }
    // Never null: every path that empties the list puts a default state back.
    RulerStateSubChunk* getRulerState() const;
    SymmetryRulerList& getSymmetryRulerArray() { return SymmetryRulerArray; }
    const SymmetryRulerList& getSymmetryRulerArray() const { return SymmetryRulerArray; }
    // The account kind the sign-in code compares with: 1, 2 and 3 themselves, all else 0.
    static int32_t toAccountType(int32_t artistAccountType);

    // The layer and folder tree.
    std::vector<LayerSubChunk*> getNodeList() const;
    void setNodeList(NodeList&& nodes);
    LayerSubChunk* findNode(int32_t id) const;
    std::vector<int32_t> getNodeIdList() const;
    void getNodeMap(std::unordered_map<int32_t, LayerSubChunk*>& map) const;
    std::unordered_map<int32_t, int32_t> getParentIdMap() const;
    void collectLayerIds(std::set<int32_t>& ids) const;
    // Removing the node at the current layer's position moves the current layer one step
    // down, never below 1.
    void removeNode(int32_t id);

    // Brush palette positions, one entry per tool index.
    void resetBrushPaletteStates();
    void ensureBrushPaletteState(int16_t index);
    int32_t getBrushPaletteRow(int16_t index) const;
    int32_t getBrushPaletteColumn(int16_t index) const;
    float getBrushPaletteViewY(int16_t index) const;
    void setBrushPaletteRow(int16_t index, int32_t row);
    void setBrushPaletteColumn(int16_t index, int32_t column);
    void setBrushPaletteViewY(int16_t index, float viewY);
    // The palette position a tool index starts with; 0, 0 for an unknown index.
    static void getDefaultBrushPalettePosition(int16_t index, int32_t& row, int32_t& column);
    static float getDefaultBrushPaletteViewY(int16_t index);

    // The argument may be the record's own entry: it is cloned before the entry goes.
    void setRulerState(const RulerStateSubChunk& state);
    // Into the entry of the ruler's own type.
    void setSymmetryRuler(const SymmetryRulerRecord& ruler);
    // The first entries, one per given ruler; later entries stay.
    void setSymmetryRulerArray(const SymmetryRulerList& rulers);

    static brelo::String getArtTypeString(ArtType type);
    static brelo::String getCurrentToolString(int8_t tool);
    static brelo::String getArtUploadStateString(int32_t state);
    static brelo::String getArtistAccountTypeString(int32_t type);
    static brelo::String getMovieTypeString(int32_t type);
    static brelo::String getMovieServiceString(int32_t service);
    static brelo::String getZoomingModeString(int32_t mode);
    static brelo::String getSymmetryRulerTypeString(uint8_t type);
    // The format version as a dotted text: 1400 is 14.0.0.
    static brelo::String getVersionString(int32_t version);

    int32_t FormatVersion = 0;
    brelo::String ArtID;
    brelo::String ArtName;
    brelo::String ArtDescription;
    brelo::String ArtTag;
    int32_t ArtDirection = 0;
    int32_t ArtUploadState = 0;
    brelo::String ArtUploadError;
    brelo::String MovieUrl;
    double StartDate = 0.0;
    double LastUpdate = 0.0;
    double LastEditDate = 0.0;
    int64_t Time = 0;
    brelo::String ArtURL;
    int32_t Width = 0;
    int32_t Height = 0;
    brelo::String ArtistName;
    int32_t ArtistAccountType = 0;
    brelo::String ArtistAccount;
    int32_t CurrentLayerNo = 0;
    NodeList Nodes;
    int8_t CurrentTool = 0;
    BrushPaletteList BrushPaletteStates;
    brelo::Color CurrentColor{0, 0, 0, 255};
    float CurrentColorAlpha = 1.0f;
    int32_t FloodFillReferenceLayerID = 0;
    brelo::String ArtistAccountId;
    brelo::HsbColor CurrentColorHsb{0, 0.0f, 0.0f, 1.0f};
    int32_t MovieType = 0;
    int32_t NeedVersionForPlay = kDefaultNeedVersion;
    int32_t NeedVersionForEdit = kDefaultNeedVersion;
    brelo::Color SelectionLayerColor{0, 0, 255, 255};
    float SelectionLayerColorAlpha = 1.0f;
    brelo::HsbColor SelectionLayerColorHsb;
    int32_t MovieService = 0;
    RulerStateList RulerStates;
    int16_t ArtDpi = 0;
    int32_t CanvasBackgroundType = kBackgroundOpaque;
    uint8_t CurrentSymmetryRulerType = 0;
    SymmetryRulerList SymmetryRulerArray;
    int32_t DpiUnitType = 0;
    float OutputCanvasWidth = 0.0f;
    float OutputCanvasHeight = 0.0f;
    int32_t CreationFormatVersion = 0;
    int32_t InitialCanvasWidth = 0;
    int32_t InitialCanvasHeight = 0;
    int32_t ChunkCount = kChunkCountNotCounted;
    int32_t CanvasPaperType = 0;
    int32_t CurrentReferenceImageID = 0;
    bool IsReferenceWindowCanvasMode = true;
    brelo::Color CanvasBackgroundOpaqueRgb{255, 255, 255, 255};
    std::unique_ptr<MangaManuscriptSettingsSubChunk> MangaManuscriptSettings;
    uint32_t Flag = 0;
    int32_t ColorModeType = 0;
    ArtType artType = ArtType::Illustration;
    std::unique_ptr<AnimationSettingsSubChunk> AnimationSettings;
    double LastUploadDate = 0.0;
    int32_t nextComposingGroupId = 0;
    brelo::String ArtUuid;
    std::unique_ptr<BrushPatternSettingsSubChunk> BrushPatternSettings;
    std::vector<uint8_t> UnknownTrailingBytes;

private:
    // Makes sure entry index exists, appending the ruler factory's default records; false
    // when no factory can make one.
    bool ensureSymmetryRuler(int32_t index);
    void resetSymmetryRuler(int32_t index);
    void replaceSymmetryRuler(int32_t index, const SymmetryRulerRecord& ruler);
    void setFlagBitSynchronised(uint32_t mask, bool on, bool syncArtInfo);
    // The settings an animation or brush-pattern artwork cannot be without.
    void createSettingsForArtType();
    void readPalettesByPosition(ChunkInputStream& in);
    void readSymmetryRulers(ChunkInputStream& in);
    void convertLegacyPrintSize();

    ArtInfoLink* linkedArtInfo = nullptr;
};

}  // namespace veskpaint
