#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/io/File.h"
#include "veskpaint/brush/CustomBrushPatternManagerListener.h"
#include "veskpaint/brush/PatternMd5.h"
#include "veskpaint/chunk/DefaultBrushTable.h"

namespace veskpaint {

class BrushArrayChunk;
class BrushArrayManagerListener;
class BrushParameterSubChunk;
class CustomBrushPatternService;

// What drawing needs of a brush pattern image beside its texture.
struct BrushPatternTextureInfo {
    int32_t textureIndex = 0;
    bool isPatternColor = false;
    float averagePatternAlpha = 1.0f;
};

// The brush model of the process: one brush array per brush kind (brush, eraser, smudge,
// blur) with its file in the settings folder, the resolution of brush ids to brush records,
// the per-kind state of the brush panes and the image keys of the built-in patterns.
// Used on the main thread; only loading and saving take the manager's lock.
class BrushArrayManager : public CustomBrushPatternManagerListener,
                          public brelo::WeakProvider,
                          public BrushArrayImportServices {
public:
    static constexpr int32_t kKindCount = 4;
    // The special tool has no array of its own.
    static constexpr int32_t kSpecialKind = 4;
    static constexpr int32_t kListBuiltIn = 0;
    static constexpr int32_t kListCustom = 1;
    static constexpr int32_t kListRecent = 2;
    static constexpr int32_t kFirstCustomBrushId = 10000;
    static constexpr int32_t kParameterTabCount = 7;
    static constexpr int32_t kFirstTexturePatternTexture = 84;
    static constexpr int32_t kFirstBlurringTextureTexture = 170;
    static constexpr int32_t kFirstBrushPatternTexture = 203;

    // Empty arrays; initialize() loads them from the folder's files or builds them from the
    // built-in brushes.
    explicit BrushArrayManager(brelo::File settingsFolder);
    ~BrushArrayManager() override;
    BrushArrayManager(const BrushArrayManager&) = delete;
    BrushArrayManager& operator=(const BrushArrayManager&) = delete;

    // The process's manager over the folder start-up named, created and initialised once.
    static void setSettingsFolder(const brelo::File& folder);
    static BrushArrayManager* getInstance();

    static int32_t getDefaultBrushId(int32_t kind);
    BrushArrayChunk* getBrushArray(int32_t kind) const;
    int32_t getDefaultBrushPosition(int32_t kind, int32_t defaultIndex) const;

    int32_t getCurrentBrushId(int32_t kind) const;
    void setCurrentBrushId(int32_t kind, int32_t brushId);
    void resetCurrentBrushId(int32_t kind);
    int32_t getPreparedBrushId(int32_t kind) const;
    BrushParameterSubChunk* getWorkingParameter(int32_t kind);
    BrushParameterSubChunk* getBrushParameter(int32_t kind, bool current);
    BrushParameterSubChunk* findBrushParameter(int32_t kind, int32_t brushId, bool byId);
    // Built-in, custom or recent list (a recent id that names no brush gives a null entry).
    const std::vector<std::unique_ptr<BrushParameterSubChunk>>* getOwnedBrushList(int32_t listType, int32_t kind) const;
    std::vector<BrushParameterSubChunk*> getBrushList(int32_t listType, int32_t kind);
    int32_t getCurrentListType(int32_t kind);
    void setListType(int32_t kind, int32_t listType);
    void addRecentBrush(int32_t kind, int32_t brushId);
    BrushParameterSubChunk* addCustomBrush(int32_t kind, const BrushParameterSubChunk& source);
    void removeCustomBrush(int32_t kind, const BrushParameterSubChunk& brush);
    std::map<int32_t, std::set<int32_t>> getBrushIdsByKind() const;

    int32_t getSelectedGroup(int32_t kind) const;
    void setSelectedGroup(int32_t kind, int32_t group);
    int32_t getParameterTab(int32_t kind) const;
    void setParameterTab(int32_t kind, int32_t tab);
    bool getIsParameterMode(int32_t kind) const;
    void setIsParameterMode(int32_t kind, bool on);
    void setIsParameterModeForced(bool forced) { parameterModeForced = forced; }
    void resetPaneStates();
    void setPatternEditingBrush(std::unique_ptr<BrushParameterSubChunk> brush);
    std::unique_ptr<BrushParameterSubChunk> releasePatternEditingBrush();
    BrushParameterSubChunk* getPatternEditingBrush() const { return patternEditingBrush.get(); }

    // Texture indices of pattern keys: built-in patterns by table, anything else the default.
    BrushPatternTextureInfo getBrushPatternInfo(const BrushParameterSubChunk& brush) const;
    int32_t getBrushPatternTextureIndex(const BrushParameterSubChunk& brush) const;
    int32_t getTexturePatternTextureIndex(const BrushParameterSubChunk& brush) const;
    int32_t getBlurringTextureTextureIndex(const BrushParameterSubChunk& brush) const;

    // The files of a kind: "<Kind>Parameter.dat", the temporary "<Kind>Parameter0.dat".
    brelo::File getBrushArrayFile(bool temporary, int32_t kind) const;
    void loadBrushArrays();
    // Each array goes to its temporary file first and replaces the main file only once
    // written whole. Throws the file stream's Exception.
    void saveBrushArrays();
    void initialize();
    void synchronizeWithDefaultBrushes();
    void refreshDefaultBrushIds();
    void resetBrushArray(int32_t kind);
    void resetBrushes(bool customOnly);
    void resetWorkingParameter(int32_t kind);
    // Brings the eraser, smudge and blur arrays to the brush array's unit; true for pixels.
    bool synchronizeArrayFlags();
    void setThicknessUnitPixel(bool pixel);

    // The one save at start after an upgrade: on the first launch of the installation, or
    // after a version whose text is a number up to 59999. Errors are swallowed.
    void saveBrushArraysAfterUpgrade(bool firstLaunch, const brelo::String& previousVersion);
    // Adds the brushes as custom brushes of the brush kind, in the arrays' unit, and saves.
    void importBrushes(const std::vector<const BrushParameterSubChunk*>& brushes);
    // Merges imported arrays (one per kind, null for none) into the arrays.
    void mergeImportedBrushArrays(const std::array<const BrushArrayChunk*, kKindCount>& imported, bool replaceBuiltIns,
                                  bool addCustoms, const std::set<int32_t>& blockedPatternNumbers);
    // Copies a locked brush's parameters back from its locked copy, and saves.
    void restoreLockedParameter(int32_t kind, int32_t brushId);
    // The same for every brush of the kind but the current one, without saving.
    void restoreLockedParametersExceptCurrent(int32_t kind);

    std::array<int32_t, 3> getDrawingPatternNumbers(int32_t kind, const BrushParameterSubChunk& brush) const override;
    void preparePatterns(int32_t kind, const BrushParameterSubChunk& brush) override;
    BrushParameterSubChunk* addCustomBrushParameter(int32_t kind, const BrushParameterSubChunk& brush) override;

    // The manager of online patterns; none means no online image is ever available.
    void setCustomBrushPatternService(CustomBrushPatternService* service) { patternService = service; }
    // Whether every online image of the brush is cached; the missing keys join missing.
    bool checkBrushPatternsAvailable(const BrushParameterSubChunk& brush, std::set<PatternMd5>* missing) const;
    // Fetches the missing images of the brushes and tells the listener, always later on the
    // main thread, how the returned request ends. Main thread only.
    int32_t prepare(const std::vector<const BrushParameterSubChunk*>& brushes,
                    brelo::Weak<BrushArrayManagerListener> listener, int32_t tag);
    // Ends a pending request; its listener hears it at once.
    void cancelPrepare(int32_t requestNumber);
    bool isPreparePending(int32_t requestNumber) const { return requests.count(requestNumber) != 0; }

    void onCustomBrushPatternManagerDownloadCompleted(const uint8_t* key, const int32_t* textureIndex) override;
    void onCustomBrushPatternManagerDownloadFailed(const uint8_t* key, const brelo::String& errorMessage) override;
    void onCustomBrushPatternManagerDownloadProgress(const uint8_t* key, int32_t percent) override;
    void onCustomBrushPatternManagerDownloadCancelled(const uint8_t* key) override;

    // A record drawn with: the first child of a brush that draws with it, a built-in brush
    // rebuilt from its row when it has none, else a copy.
    static std::unique_ptr<BrushParameterSubChunk> createDrawingBrushParameter(int32_t kind,
                                                                               const BrushParameterSubChunk& brush);
    static void setChildParameter(BrushParameterSubChunk& brush, std::unique_ptr<BrushParameterSubChunk> child);

private:
    struct PrepareRequest {
        std::map<PatternMd5, int32_t> progress;
        std::map<PatternMd5, bool> done;
        int32_t tag = 0;
        brelo::Weak<BrushArrayManagerListener> listener;
    };

    // Ends every request waiting for the key with failed (with a message) or cancelled.
    void endWaitingRequests(const uint8_t* key, const brelo::String* errorMessage);
    void startDownloads(int32_t requestNumber, const std::set<PatternMd5>& keys);
    void completeAtOnce(int32_t requestNumber);
    bool isArrayKind(int32_t kind) const { return kind >= 0 && kind < kKindCount; }
    static bool restoreLocked(BrushParameterSubChunk& brush);
    bool belongsToKind(int32_t kind, int32_t defaultIndex) const;
    std::unique_ptr<BrushParameterSubChunk> makeDefaultBrush(int32_t kind, int32_t defaultIndex, bool pixel) const;
    std::vector<std::unique_ptr<BrushParameterSubChunk>> makeBuiltInList(int32_t kind, bool pixel) const;
    int32_t textureIndexOf(const std::unordered_map<PatternMd5, int32_t, PatternMd5Hash>& map, const uint8_t* key,
                           int32_t fallback) const;

    brelo::File folder;
    std::array<std::unique_ptr<BrushArrayChunk>, kKindCount> arrays;
    std::unordered_map<PatternMd5, BrushPatternTextureInfo, PatternMd5Hash> brushPatternMap;
    std::unordered_map<PatternMd5, int32_t, PatternMd5Hash> texturePatternMap;
    std::unordered_map<PatternMd5, int32_t, PatternMd5Hash> blurringTextureMap;
    BrushPatternTextureInfo defaultBrushPatternInfo;
    std::array<bool, kKindCount + 1> parameterModes{};
    std::array<int32_t, kKindCount> parameterTabs{};
    std::array<int32_t, kKindCount> selectedGroups{-1, -1, -1, -1};
    std::array<std::vector<int32_t>, kKindCount> positions;
    bool parameterModeForced = false;
    std::unique_ptr<BrushParameterSubChunk> patternEditingBrush;
    bool patternEditingParameterMode = false;
    int32_t patternEditingTab = 0;
    std::recursive_mutex lock;
    CustomBrushPatternService* patternService = nullptr;
    int32_t nextRequestNumber = 1;
    std::map<int32_t, std::unique_ptr<PrepareRequest>> requests;
    std::map<PatternMd5, std::vector<int32_t>> waitingRequests;
};

}  // namespace veskpaint
