#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/CanvasFloatingWindowSettingSubChunk.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/Encrypted.h"

namespace brelo {
class Exception;
class Lock;
class LockScope;
}  // namespace brelo

namespace veskpaint {

class AcquiredBrushPatternNoSubChunk;
class AiExampleSettingsSubChunk;
class ArtInfoSubChunk;
class BinarySubChunk;
class CanvasFloatingWindowsSubChunk;
class CanvasSizeSubChunk;
class ColorPaletteSetSubChunk;
class ColorSubChunk;
class CommandKeybindConfigurationSubChunk;
class ConfigurationErrorReporter;
class EffectConfigurationSubChunk;
class EncryptionFunction;
class FavoriteMaterialSubChunk;
class FillParameterSubChunk;
class FloatSubChunk;
class GradationDataSubChunk;
class GridSettingsSubChunk;
class ImageExportSettingsSubChunk;
class IntegerIntegerSubChunk;
class MangaManuscriptPresetSubChunk;
class MaterialHistorySubChunk;
class PressureGraphSubChunk;
class ReferenceImageSubChunk;
class SpecialParameterSubChunk;
class SpecialSettingsSubChunk;
class StabilizationSubChunk;
class StylusDeviceContext;
class UserAccountSubChunk;
template <typename T>
class IntegerChunkSubChunk;

// A list of owned records that copies deeply.
template <typename T>
struct DeepList : std::vector<std::unique_ptr<T>> {
    using Base = std::vector<std::unique_ptr<T>>;

    DeepList() = default;
    DeepList(Base&& list) : Base(std::move(list)) {}
    DeepList(const DeepList& other) : Base(copyOf(other)) {}
    DeepList(DeepList&&) noexcept = default;
    DeepList& operator=(const DeepList& other) {
        if (this != &other) {
            Base::operator=(copyOf(other));
        }
        return *this;
    }
    DeepList& operator=(DeepList&&) noexcept = default;
    DeepList& operator=(Base&& list) {
        Base::operator=(std::move(list));
        return *this;
    }

    static Base copyOf(const Base& list) {
        Base copy;
        copy.reserve(list.size());
        for (const auto& element : list) {
            copy.push_back(std::unique_ptr<T>(static_cast<T*>(element->clone().release())));
        }
        return copy;
    }
};

// An optional owned record that copies deeply.
template <typename T>
struct DeepOne : std::unique_ptr<T> {
    using Base = std::unique_ptr<T>;

    DeepOne() = default;
    DeepOne(Base&& record) : Base(std::move(record)) {}
    DeepOne(const DeepOne& other) : Base(copyOf(other)) {}
    DeepOne(DeepOne&&) noexcept = default;
    DeepOne& operator=(const DeepOne& other) {
        if (this != &other) {
            Base::operator=(copyOf(other));
        }
        return *this;
    }
    DeepOne& operator=(DeepOne&&) noexcept = default;
    DeepOne& operator=(Base&& record) {
        Base::operator=(std::move(record));
        return *this;
    }

    static Base copyOf(const Base& record) {
        return record ? Base(static_cast<T*>(record->clone().release())) : Base();
    }
};

// A byte block that copies its bytes.
struct HeldBytes : Binary {
    HeldBytes() = default;
    HeldBytes(Binary&& bytes) : Binary(std::move(bytes)) {}
    HeldBytes(const HeldBytes& other) : Binary(other.clone()) {}
    HeldBytes(HeldBytes&&) noexcept = default;
    HeldBytes& operator=(const HeldBytes& other) {
        if (this != &other) {
            Binary::operator=(other.clone());
        }
        return *this;
    }
    HeldBytes& operator=(HeldBytes&&) noexcept = default;
};

// A sealed value that copies its value and its sealed bytes.
template <typename T>
struct SealedValue : Encrypted<T> {
    SealedValue() = default;
    SealedValue(Encrypted<T>&& read) : Encrypted<T>(std::move(read)) {}
    SealedValue(const SealedValue& other) : Encrypted<T>(copyValue(other.value), other.sealed.clone(), other.needsSeal) {}
    SealedValue(SealedValue&&) noexcept = default;
    SealedValue& operator=(const SealedValue& other) {
        if (this != &other) {
            Encrypted<T>::operator=(Encrypted<T>(copyValue(other.value), other.sealed.clone(), other.needsSeal));
        }
        return *this;
    }
    SealedValue& operator=(SealedValue&&) noexcept = default;

    template <typename U>
    static std::vector<std::unique_ptr<U>> copyValue(const std::vector<std::unique_ptr<U>>& list) {
        return DeepList<U>::copyOf(list);
    }
    template <typename U>
    static U copyValue(const U& value) {
        return value;
    }
};

// The stored fields of the configuration (the body writes and reads them in its own order);
// copied as a whole.
struct ConfigurationChunkFields {
    static constexpr int32_t kDefaultStylusButtonFunction = 11;
    static constexpr int32_t kDefaultBrushCursor = 2;
    static constexpr int16_t kNoEffectValue = 32767;

    brelo::String appVersion;
    DeepList<ArtInfoSubChunk> artInfoArray;
    DeepList<ArtInfoSubChunk> localArtInfoArray;
    brelo::String twitterId;
    brelo::String twitterAccount;
    brelo::String twitterProfileName;
    brelo::String twitterToken;
    brelo::String twitterTokenSecret;
    double twitterTokenExpireDate = 0.0;
    brelo::String facebookId;
    brelo::String facebookAccount;
    brelo::String facebookToken;
    brelo::String facebookTokenSecret;
    double facebookTokenExpireDate = 0.0;
    brelo::String googleId;
    brelo::String googlePassword;
    brelo::String googleToken;
    double googleTokenExpireDate = 0.0;
    brelo::String googleRefreshToken;
    DeepList<ColorSubChunk> paletteArray;
    int32_t uploadServiceId = 3;
    brelo::String lastArtistName;
    int32_t artListViewMode = 0;
    int32_t webSiteAgreement = 0;
    int32_t colorWindowMainPhase = 0;
    int32_t colorWindowSubPhase = 0;
    int32_t maxArtNo = 0;
    HeldBytes pushDeviceToken;
    bool noticePublishOnTwitter = true;
    bool noticePublish = true;
    bool noticeComment = true;
    bool successDownloadSample = false;
    int32_t migrationFlag = 2;
    bool disableTemporarySpuit = false;
    int32_t selectionToolSelectionRangeMode = 0;
    bool uploadMyYouTubeAccount = false;
    bool reservedBool1 = false;
    DeepList<BinarySubChunk> reservedList1;
    HeldBytes reservedBinary1;
    HeldBytes reservedBinary2;
    int32_t reservedInt1 = 0;
    brelo::String reservedString1;
    brelo::String deviceName;
    DeepList<FloatSubChunk> iPenCalibrationValues;
    int32_t tipsFlag = 0;
    brelo::String deviceUUID;
    DeepList<FloatSubChunk> aPenCalibrationValues;
    brelo::String reservedString2;
    bool noticeArtLike = true;
    bool noticeArtArtistComment = true;
    bool noticeSystemNews = true;
    int32_t selectionDigitalStylusType = 0;
    float digitalStylusThicknessToPressure = 1.0f;
    float digitalStylusOpacityToPressure = 1.0f;
    int32_t digitalStylusButton1Function = kDefaultStylusButtonFunction;
    int32_t digitalStylusButton2Function = kDefaultStylusButtonFunction;
    DeepList<IntegerChunkSubChunk<IntegerIntegerSubChunk>> digitalStylusConfigurations;
    bool enableDigitalStylusPalmRejection = false;
    int32_t sdSizeMaxLayerNum = 6;
    int32_t hdSizeMaxLayerNum = 6;
    bool useExternalStorage = false;
    brelo::String reservedString3;
    brelo::String reservedString4;
    bool disableCanvasZoomLinearFilter = false;
    bool enablePressureSensitivity = true;
    float thicknessToPressure = 0.5f;
    float opacityToPressure = 0.5f;
    bool enableCanvasRotation = true;
    DeepList<StabilizationSubChunk> stabilization;
    DeepList<Chunk> lastShapeProperties;
    int32_t colorPickerPhase = 1;
    std::vector<brelo::String> favoriteFontList;
    std::vector<brelo::String> fontHistoryList;
    int32_t fontListTab = 0;
    DeepList<FavoriteMaterialSubChunk> favoriteMaterialList;
    DeepList<MaterialHistorySubChunk> materialHistoryList;
    int32_t UseFeedbackLoop = 0;
    int32_t FreeCanvasWidth = 1000;
    int32_t FreeCanvasHeight = 1000;
    double reservedTime1 = 0.0;
    float FreeDpiCanvasWidth = 100.0f;
    float FreeDpiCanvasHeight = 100.0f;
    int32_t FreeDpiCanvasUnit = 0;
    int32_t FreeDpiCanvasDpi = 350;
    brelo::String FCMToken;
    float FrameHorizontalSpace = 15.0f;
    float FrameVerticalSpace = 15.0f;
    float FrameThickness = 2.0f;
    float FrameHorizontalInterval = 8.0f;
    float FrameVerticalInterval = 16.0f;
    double NowEditTime = 0.0;
    int32_t ReviewAlertVersion = 0;
    int32_t ConfirmFlag = -1;
    int32_t ColorTheme = 0;
    int32_t ConfigurationFlag = 0;
    brelo::String GoogleAuthenticationData;
    brelo::Vector TouchOffset;
    std::vector<brelo::Vector> pressureThumbArray;
    double canvasUsedTime = 0.0;
    int64_t tipsFlag2 = 0;
    DeepList<EffectConfigurationSubChunk> effectConfigurationList;
    DeepList<GradationDataSubChunk> gradationDataList;
    int64_t TextureCacheSize = -1;
    int64_t TextureCacheBaseSize = -1;
    bool TextureCacheAscendingMode = false;
    int32_t MemoryCrashFreeCount = 0;
    int64_t RamSize = -1;
    double FirstEditTime = 0.0;
    int32_t DurationFlag = 0;
    mutable SealedValue<std::vector<std::unique_ptr<BinarySubChunk>>> reservedSealedList1;
    DeepList<PressureGraphSubChunk> PressureGraphs;
    int32_t LayerItemHeight = 75;
    DeepList<FillParameterSubChunk> FillParameters;
    int16_t LastEffect = kNoEffectValue;
    int16_t LastEffectCategory = 0;
    int32_t InformationDisplayedVersion = 0;
    bool ConsentPrivacyPolicy = false;
    int32_t ConsentAge = -1;
    double ConsentDate = 0.0;
    double PrivacyPolicyUpdateDate = 0.0;
    bool LogeedInHuawei = false;
    brelo::String HuaweiDisplayName;
    brelo::String UserCountry;
    brelo::String AppleId;
    brelo::String AppleAccount;
    brelo::String AppleToken;
    double AppleTokenExpireDate = 0.0;
    brelo::String SignInWithAppleID;
    DeepOne<SpecialSettingsSubChunk> SpecialSettings;
    brelo::String ClipUploadToken;
    double lastSuggestTrackingDate = 0.0;
    int32_t reservedInt2 = 0;
    int32_t FirebaseEventFlag = 0;
    DeepList<CanvasSizeSubChunk> CanvasSizeRowParameters;
    double reservedDouble1 = 0.0;
    double reservedDouble2 = 0.0;
    double firstBootDate = 0.0;
    int32_t ScalingMethod = 1;
    bool TrackRequested = false;
    bool digitalStylusDisplayBrushSize = true;
    int32_t CloudStorageFlag = 4;
    int32_t SpuitReferenceLayerType = 0;
    int32_t SpuitReferenceLayerTypeSelection = 1;
    DeepList<GradationDataSubChunk> gradationDataListGrayScale;
    double InitialConfigurationLastFetchDate = 0.0;
    brelo::Vector ReferenceWindowPosition{100000.0f, 0.0f};
    brelo::Vector ReferenceWindowSize{200.0f, 200.0f};
    DeepList<ReferenceImageSubChunk> ReferenceImageList;
    int32_t CurrentReferenceImageID = 0;
    int32_t DesiredColumnCount = 2;
    DeepList<IntegerIntegerSubChunk> FileDialogLastFilterIndexes;
    brelo::String reservedString5;
    brelo::String PrivacyConfirmedCountry;
    int32_t PrivacyConfirmedAge = -1;
    bool reservedBool2 = false;
    bool ProvideAnalyticsData = false;
    std::vector<int32_t> StylusTabletButtonFunctions;
    brelo::Color CanvasViewBackgroundColor{191, 191, 191, 255};
    DeepOne<GridSettingsSubChunk> GridSettings;
    bool IsDisplayedRecommendCloud = false;
    int64_t TextureCacheCorrectedBaseSize = -1;
    int32_t LastMangaManuscriptPresetType = 0;
    DeepList<MangaManuscriptPresetSubChunk> LastMangaManuscriptPreset;
    brelo::Color MangaGuidelineColor{0, 0, 128, 127};
    bool IsStatisticsSent = false;
    mutable SealedValue<brelo::String> TwitterSelfToken;
    mutable SealedValue<brelo::String> FacebookSelfToken;
    mutable SealedValue<brelo::String> AppleSelfToken;
    DeepList<EffectConfigurationSubChunk> adjustmentLayerConfigurationList;
    int16_t LastAdjustmentLayer = kNoEffectValue;
    int16_t LastAdjustmentLayerCategory = 0;
    DeepList<ColorSubChunk> colorHistoryArray;
    double reservedDouble3 = 0.0;
    double youtubeApiDataExpireDate = 0.0;
    std::vector<int16_t> EffectHistory;
    std::vector<int16_t> AdjustmentLayerHistory;
    int32_t FreeAnimationCanvasWidth = 1000;
    int32_t FreeAnimationCanvasHeight = 1000;
    int32_t AnimationPlayFPS = 12;
    brelo::String veskAccountId;
    brelo::String veskAccountName;
    mutable SealedValue<brelo::String> veskAccountSelfToken;
    double veskAccountTokenExpireDate = 0.0;
    mutable SealedValue<double> reservedSealedTime1;
    int32_t KeyboardLayout = 0;
    DeepOne<AiExampleSettingsSubChunk> AiExampleSettings;
    mutable SealedValue<double> reservedSealedTime2;
    mutable SealedValue<double> reservedSealedTime3;
    int32_t TapGameHighScore = 0;
    double TapGameHighScoreDate = 0.0;
    mutable SealedValue<std::vector<std::unique_ptr<BinarySubChunk>>> reservedSealedList2;
    double reservedDouble4 = 0.0;
    brelo::String reservedString6;
    DeepOne<ImageExportSettingsSubChunk> ImageExportSettings;
    brelo::String reservedString7;
    double reservedDouble5 = 0.0;
    int32_t reservedInt3 = 0;
    int32_t RankingCategoryId = 0;
    DeepOne<CanvasFloatingWindowsSubChunk> canvasFloatingWindows;
    int32_t FloatingLayerItemHeight = 51;
    int32_t maxFolderNo = 0;
    brelo::String lastSelectedMoveDestinationFolderPath;
    brelo::String reservedString8;
    double reservedDouble6 = 0.0;
    mutable SealedValue<std::vector<std::unique_ptr<UserAccountSubChunk>>> userAccounts;
    int32_t quickSpuitStartUpTime = 9;
    int32_t selectionPalmRejectionType = 0;
    DeepList<IntegerIntegerSubChunk> lastSelectionPalmRejectionTypes;
    DeepList<AcquiredBrushPatternNoSubChunk> AcquiredBrushPatternNoList;
    int32_t reservedInt4 = 0;
    uint8_t GreetingVariant = 0;
    uint8_t reservedByte1 = 4;
    bool IsEditHandles = true;
    int32_t simplifyVerticesStrength = 0;
    int32_t simplifyVerticesAngleThreshold = 0;
    uint8_t reservedByte2 = 255;
    int32_t FirstBootVersion = 0;
    double lastCreateFolderPopupDisplayDate = 0.0;
    int32_t aiFeatureUsedCredit = -1;
    int32_t aiFeatureCreditLimit = -1;
    bool isAiFeatureCreditUpToDate = true;
    mutable SealedValue<std::vector<std::unique_ptr<BinarySubChunk>>> reservedSealedList3;
    int32_t selectionBrushCursorType = kDefaultBrushCursor;
    int32_t shapeSelectMode = 0;
    DeepList<ColorPaletteSetSubChunk> colorPaletteSetList;
    std::vector<int32_t> colorPaletteSetOrder;
    DeepOne<CommandKeybindConfigurationSubChunk> commandKeybindConfiguration;
};

// Fields whose accessors only load and store: (accessor name, field). A getter returns a
// copy under the lock; a setter stores on change (floats and doubles also when either side
// is NaN, since NaN never equals).
#define VESKPAINT_CONFIGURATION_PLAIN_FIELDS(X)                                                                       \
    X(UploadServiceId, uploadServiceId)                                                                                \
    X(WebSiteAgreement, webSiteAgreement)                                                                              \
    X(ColorWindowMainPhase, colorWindowMainPhase)                                                                      \
    X(ColorWindowSubPhase, colorWindowSubPhase)                                                                        \
    X(MaxArtNo, maxArtNo)                                                                                              \
    X(SelectionDigitalStylusType, selectionDigitalStylusType)                                                          \
    X(DigitalStylusButton1Function, digitalStylusButton1Function)                                                      \
    X(DigitalStylusButton2Function, digitalStylusButton2Function)                                                      \
    X(ColorPickerPhase, colorPickerPhase)                                                                              \
    X(FontListTab, fontListTab)                                                                                        \
    X(FreeCanvasWidth, FreeCanvasWidth)                                                                                \
    X(FreeCanvasHeight, FreeCanvasHeight)                                                                              \
    X(FreeDpiCanvasUnit, FreeDpiCanvasUnit)                                                                            \
    X(FreeDpiCanvasDpi, FreeDpiCanvasDpi)                                                                              \
    X(ReviewAlertVersion, ReviewAlertVersion)                                                                          \
    X(ColorTheme, ColorTheme)                                                                                          \
    X(InformationDisplayedVersion, InformationDisplayedVersion)                                                        \
    X(ScalingMethod, ScalingMethod)                                                                                    \
    X(SpuitReferenceLayerType, SpuitReferenceLayerType)                                                                \
    X(SpuitReferenceLayerTypeSelection, SpuitReferenceLayerTypeSelection)                                              \
    X(CurrentReferenceImageID, CurrentReferenceImageID)                                                                \
    X(PrivacyConfirmedAge, PrivacyConfirmedAge)                                                                        \
    X(LastMangaManuscriptPresetType, LastMangaManuscriptPresetType)                                                    \
    X(FreeAnimationCanvasWidth, FreeAnimationCanvasWidth)                                                              \
    X(FreeAnimationCanvasHeight, FreeAnimationCanvasHeight)                                                            \
    X(AnimationPlayFPS, AnimationPlayFPS)                                                                              \
    X(KeyboardLayout, KeyboardLayout)                                                                                  \
    X(TapGameHighScore, TapGameHighScore)                                                                              \
    X(RankingCategoryId, RankingCategoryId)                                                                            \
    X(FloatingLayerItemHeight, FloatingLayerItemHeight)                                                                \
    X(MaxFolderNo, maxFolderNo)                                                                                        \
    X(SelectionPalmRejectionType, selectionPalmRejectionType)                                                          \
    X(SimplifyVerticesStrength, simplifyVerticesStrength)                                                              \
    X(SimplifyVerticesAngleThreshold, simplifyVerticesAngleThreshold)                                                  \
    X(AiFeatureUsedCredit, aiFeatureUsedCredit)                                                                        \
    X(AiFeatureCreditLimit, aiFeatureCreditLimit)                                                                      \
    X(SelectionBrushCursorType, selectionBrushCursorType)                                                              \
    X(ShapeSelectMode, shapeSelectMode)                                                                                \
    X(NoticePublish, noticePublish)                                                                                    \
    X(NoticeComment, noticeComment)                                                                                    \
    X(DisableTemporarySpuit, disableTemporarySpuit)                                                                    \
    X(UploadMyYouTubeAccount, uploadMyYouTubeAccount)                                                                  \
    X(NoticeArtLike, noticeArtLike)                                                                                    \
    X(NoticeArtArtistComment, noticeArtArtistComment)                                                                  \
    X(NoticeSystemNews, noticeSystemNews)                                                                              \
    X(UseExternalStorage, useExternalStorage)                                                                          \
    X(EnablePressureSensitivity, enablePressureSensitivity)                                                            \
    X(EnableCanvasRotation, enableCanvasRotation)                                                                      \
    X(LogeedInHuawei, LogeedInHuawei)                                                                                  \
    X(DigitalStylusDisplayBrushSize, digitalStylusDisplayBrushSize)                                                    \
    X(FrameHorizontalSpace, FrameHorizontalSpace)                                                                      \
    X(FrameVerticalSpace, FrameVerticalSpace)                                                                          \
    X(FrameThickness, FrameThickness)                                                                                  \
    X(FrameHorizontalInterval, FrameHorizontalInterval)                                                                \
    X(FrameVerticalInterval, FrameVerticalInterval)                                                                    \
    X(FreeDpiCanvasWidth, FreeDpiCanvasWidth)                                                                          \
    X(FreeDpiCanvasHeight, FreeDpiCanvasHeight)                                                                        \
    X(NowEditTime, NowEditTime)                                                                                        \
    X(InitialConfigurationLastFetchDate, InitialConfigurationLastFetchDate)                                            \
    X(LastCreateFolderPopupDisplayDate, lastCreateFolderPopupDisplayDate)                                              \
    X(TapGameHighScoreDate, TapGameHighScoreDate)                                                                      \
    X(YoutubeApiDataExpireDate, youtubeApiDataExpireDate)                                                              \
    X(TwitterId, twitterId)                                                                                            \
    X(TwitterAccount, twitterAccount)                                                                                  \
    X(TwitterProfileName, twitterProfileName)                                                                          \
    X(FacebookId, facebookId)                                                                                          \
    X(FacebookAccount, facebookAccount)                                                                                \
    X(GoogleId, googleId)                                                                                              \
    X(LastArtistName, lastArtistName)                                                                                  \
    X(FCMToken, FCMToken)                                                                                              \
    X(GoogleAuthenticationData, GoogleAuthenticationData)                                                              \
    X(UserCountry, UserCountry)                                                                                        \
    X(AppleId, AppleId)                                                                                                \
    X(AppleAccount, AppleAccount)                                                                                      \
    X(SignInWithAppleID, SignInWithAppleID)                                                                            \
    X(ClipUploadToken, ClipUploadToken)                                                                                \
    X(PrivacyConfirmedCountry, PrivacyConfirmedCountry)                                                                \
    X(VeskAccountId, veskAccountId)                                                                                    \
    X(VeskAccountName, veskAccountName)                                                                                \
    X(LastSelectedMoveDestinationFolderPath, lastSelectedMoveDestinationFolderPath)

// Fields that are only read from outside.
#define VESKPAINT_CONFIGURATION_READ_ONLY_FIELDS(X)                                                                   \
    X(AppVersion, appVersion)                                                                                          \
    X(FirstBootVersion, FirstBootVersion)                                                                              \
    X(MemoryCrashFreeCount, MemoryCrashFreeCount)                                                                      \
    X(DisableCanvasZoomLinearFilter, disableCanvasZoomLinearFilter)                                                    \
    X(GreetingVariant, GreetingVariant)                                                                                \
    X(FirstBootDate, firstBootDate)                                                                                    \
    X(CanvasUsedTime, canvasUsedTime)                                                                                  \
    X(DeviceName, deviceName)                                                                                          \
    X(DeviceUuid, deviceUUID)                                                                                          \
    X(TextureCacheAscendingMode, TextureCacheAscendingMode)

// Fields that are only written from outside (credentials are never handed back out).
#define VESKPAINT_CONFIGURATION_WRITE_ONLY_FIELDS(X)                                                                  \
    X(SelectionToolSelectionRangeMode, selectionToolSelectionRangeMode)                                                \
    X(DesiredColumnCount, DesiredColumnCount)                                                                          \
    X(EnableDigitalStylusPalmRejection, enableDigitalStylusPalmRejection)                                              \
    X(IsDisplayedRecommendCloud, IsDisplayedRecommendCloud)                                                            \
    X(IsAiFeatureCreditUpToDate, isAiFeatureCreditUpToDate)                                                            \
    X(TwitterTokenExpireDate, twitterTokenExpireDate)                                                                  \
    X(FacebookTokenExpireDate, facebookTokenExpireDate)                                                                \
    X(GoogleTokenExpireDate, googleTokenExpireDate)                                                                    \
    X(AppleTokenExpireDate, AppleTokenExpireDate)                                                                      \
    X(VeskAccountTokenExpireDate, veskAccountTokenExpireDate)                                                          \
    X(TwitterToken, twitterToken)                                                                                      \
    X(TwitterTokenSecret, twitterTokenSecret)                                                                          \
    X(FacebookToken, facebookToken)                                                                                    \
    X(FacebookTokenSecret, facebookTokenSecret)                                                                        \
    X(GooglePassword, googlePassword)                                                                                  \
    X(GoogleToken, googleToken)                                                                                        \
    X(GoogleRefreshToken, googleRefreshToken)                                                                          \
    X(HuaweiDisplayName, HuaweiDisplayName)                                                                            \
    X(AppleToken, AppleToken)

// Whole lists handed over as deep copies: (accessor name, field, element).
#define VESKPAINT_CONFIGURATION_LIST_FIELDS(X)                                                                        \
    X(ArtInfoArray, artInfoArray, ArtInfoSubChunk)                                                                     \
    X(LocalArtInfoArray, localArtInfoArray, ArtInfoSubChunk)                                                           \
    X(ColorHistoryArray, colorHistoryArray, ColorSubChunk)                                                             \
    X(FavoriteMaterialList, favoriteMaterialList, FavoriteMaterialSubChunk)                                            \
    X(MaterialHistoryList, materialHistoryList, MaterialHistorySubChunk)                                               \
    X(ReferenceImageList, ReferenceImageList, ReferenceImageSubChunk)

#define VESKPAINT_CONFIGURATION_DECLARE_GETTER(Name, field) decltype(ConfigurationChunkFields::field) get##Name() const;
#define VESKPAINT_CONFIGURATION_DECLARE_SETTER(Name, field) \
    void set##Name(const decltype(ConfigurationChunkFields::field)& value);
#define VESKPAINT_CONFIGURATION_DECLARE_BOTH(Name, field) \
    VESKPAINT_CONFIGURATION_DECLARE_GETTER(Name, field)   \
    VESKPAINT_CONFIGURATION_DECLARE_SETTER(Name, field)
#define VESKPAINT_CONFIGURATION_DECLARE_LIST(Name, field, Element)   \
    std::vector<std::unique_ptr<Element>> get##Name() const;          \
    void set##Name(std::vector<std::unique_ptr<Element>> list);

// Every setting and remembered state of the application: one record per process, stored as
// "settings.dat" in the settings folder. Its body is positional: fields are known only by
// their order, a reader gives missing trailing fields their defaults and skips what a newer
// writer appended, and obsolete positions keep their place with a fixed value.
//
// All access goes through the operations below, which hold the record's recursive lock for
// their whole duration, return copies, and set the modified mark when they change a stored
// value; nothing reaches the file before save.
class ConfigurationChunk : public Chunk, private ConfigurationChunkFields {
public:
    static constexpr int32_t kChunkId = 0x30000e00;
    static constexpr char32_t kLockName[] = U"ConfigurationChunkLock";

    // Codes under which failures are reported.
    static constexpr int32_t kReportSaveWithoutThrowing = 0;
    static constexpr int32_t kReportSaveFailed = 200;
    static constexpr int32_t kReportLoadFailed = 201;
    static constexpr int32_t kReportBackupFailed = 202;
    static constexpr int32_t kReportStartupUpdateFailed = 203;

    // The backup copy is renewed when it is older than this.
    static constexpr double kBackupInterval = 86400.0;
    static constexpr int32_t kTemporaryFileIndex = 0;
    static constexpr int32_t kBackupFileIndex = 1;

    // A chunk's header and trailer; a settings file larger than the limit is not read.
    static constexpr int64_t kChunkFrameLength = 12;
    static constexpr int64_t kMaxFileLength = 0x7FFFFFFF;
    static constexpr int32_t kStabilizationCount = 5;
    static constexpr int32_t kFillParameterCount = 7;
    static constexpr int32_t kCanvasSizeRowCount = 12;
    // What a reader appends to a fixed-count list stored short.
    static constexpr int32_t kAppendedFillKind = 1;
    static constexpr int32_t kAppendedCanvasSizeRow = 0;
    static constexpr int32_t kDefaultTabletButtonFunction = 10;
    // The tool position of the pop-up tool window, set for devices whose group byte is 0.
    static constexpr int32_t kToolPositionPopup = 2;
    static constexpr uint32_t kDeviceTypeGroupByte = 0xFF;
    // Devices with at least this much memory count as large.
    static constexpr int64_t kLargeMemoryDevice = 2700000000LL;
    static constexpr uint32_t kFlagStylusDisplayCross = 0x08000000;
    static constexpr uint32_t kFlagStylusBarrelRoll = 0x10000000;
    // A new record's flag word on every device but one whose kind code ends in byte 1.
    static constexpr int32_t kNewRecordConfigurationFlag = 0x8;
    // What a credential field holds in place of its value in the long dump.
    static constexpr char32_t kCredentialMask[] = U"********";

    ConfigurationChunk();
    ConfigurationChunk(const ConfigurationChunk& other);
    ConfigurationChunk& operator=(const ConfigurationChunk&) = delete;
    ~ConfigurationChunk() override;

    // The process's record, created on the first call (loaded, else with defaults, then
    // brought up to the running version); never null.
    static ConfigurationChunk* getConfigurationChunk();
    static bool isConfigurationChunkCreated();
    static std::unique_ptr<ConfigurationChunk> createConfigurationChunk();
    static std::unique_ptr<ConfigurationChunk> loadConfigurationChunk();

    // Writes when forced or modified; a failure is reported and thrown, the mark then stays.
    void save(bool force);
    // save for callers that cannot handle a failure: it is reported and kept for display.
    void saveWithoutThrowing(bool force);
    // The whole record into memory, then into the temporary file, which replaces the file.
    void writeConfigurationFile();
    // Renews the backup copy when it is a day old or missing.
    void backupConfigurationFile();

    static void reportConfigurationError(int32_t code, const brelo::Exception& exception);
    static std::unique_ptr<brelo::Exception> takeLastConfigurationError();
    static brelo::String getConfigurationErrorMessage(const brelo::Exception& exception);
    static bool isJapaneseLanguage();

    // The seam to the log reporter, which lives above this library; the installer keeps it
    // alive. Without it failures are only kept as the last error.
    static void setErrorReporter(ConfigurationErrorReporter* reporter);

    // Brings a loaded or new record up to the running version once per process: the first
    // start's identity and memory defaults, or the migration from the stored version; saves
    // when something was set up or migrated.
    void updateOnStart();
    // True when it saved the record itself.
    bool migrateFromVersion(int32_t previousVersion);
    void removeBrushPreviewCache();

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Upkeep of lists and of the stylus settings.
    // A copy of the first stored parameter set of the effect type (compared in 16 bits).
    std::unique_ptr<EffectConfigurationSubChunk> getEffectConfiguration(int32_t effectType) const;
    void removeAcquiredBrushPatternNo(int32_t number);
    bool removeColorPaletteSet(int32_t paletteId);
    void removeFloatingWindowKind(int32_t windowKind);
    // Palette ids become the sets' positions; the display order follows them.
    void normalizeColorPaletteSets();
    void resetMemoryCrashFreeCount();
    // Resets every stylus setting in one hold of the lock: no other thread sees a part done.
    void resetDigitalStylusSettings();

    // Accessors.
    VESKPAINT_CONFIGURATION_PLAIN_FIELDS(VESKPAINT_CONFIGURATION_DECLARE_BOTH)
    VESKPAINT_CONFIGURATION_READ_ONLY_FIELDS(VESKPAINT_CONFIGURATION_DECLARE_GETTER)
    VESKPAINT_CONFIGURATION_WRITE_ONLY_FIELDS(VESKPAINT_CONFIGURATION_DECLARE_SETTER)
    VESKPAINT_CONFIGURATION_LIST_FIELDS(VESKPAINT_CONFIGURATION_DECLARE_LIST)

    // Validated reads: a stored value outside what the screens can show reads as the default.
    int32_t getDesiredColumnCount() const;
    int32_t getLastEffect() const;
    void setLastEffect(int32_t value);
    int32_t getLastEffectCategory() const;
    void setLastEffectCategory(int32_t value);
    int32_t getLastAdjustmentLayer() const;
    void setLastAdjustmentLayer(int32_t value);
    int32_t getLastAdjustmentLayerCategory() const;
    void setLastAdjustmentLayerCategory(int32_t value);
    // Read without the lock: a byte that other threads only ever set.
    bool getIsDisplayedRecommendCloud() const;
    bool getIsStatisticsSent() const;
    // Stores without the modified mark: it reaches the file with the next save.
    void setIsStatisticsSent(bool value);

    // Memory sizes are stored as given, always with the modified mark.
    int64_t getTextureCacheSize() const;
    void setTextureCacheSize(int64_t value);
    int64_t getTextureCacheBaseSize() const;
    void setTextureCacheBaseSize(int64_t value);
    int64_t getTextureCacheCorrectedBaseSize() const;
    void setTextureCacheCorrectedBaseSize(int64_t value);
    int64_t getRamSize() const;
    void setRamSize(int64_t value);
    void setTextureCacheAscendingMode(bool value);
    bool getIsLargeMemoryDevice() const;
    void setLayerItemHeight(int32_t value);
    int32_t getLayerItemHeight() const;
    void setQuickSpuitStartUpTime(int32_t value);
    int32_t getQuickSpuitStartUpTime() const;

    std::vector<std::unique_ptr<ColorSubChunk>> getPaletteArray() const;
    std::unique_ptr<GridSettingsSubChunk> getGridSettings() const;
    void setGridSettings(std::unique_ptr<GridSettingsSubChunk> settings);
    std::unique_ptr<ImageExportSettingsSubChunk> getImageExportSettings() const;
    void setImageExportSettings(std::unique_ptr<ImageExportSettingsSubChunk> settings);

    brelo::Color getCanvasViewBackgroundColor() const;
    // A colour that is not opaque is stored opaque, so that what is stored is what is shown.
    void setCanvasViewBackgroundColor(const brelo::Color& color);
    brelo::Color getMangaGuidelineColor() const;
    void setMangaGuidelineColor(const brelo::Color& color);
    bool getProvideAnalyticsData() const;
    void setProvideAnalyticsData(bool value);
    brelo::Vector getTouchOffset() const;
    void setTouchOffset(const brelo::Vector& offset);
    // Rows 0 to 11; any other row reads (0, 0) and is not written.
    brelo::Vector getCanvasSizeRowParameter(int32_t index) const;
    void setCanvasSizeRowParameter(int32_t index, const brelo::Vector& size);
    bool getHasCreateFolderPopupDisplayDate() const;
    bool getIsFirstLaunch() const;
    // Whether this run created the installation's device identifier: the first start makes it.
    bool isDeviceIdentifierNew() const;
    brelo::String getPreviousAppVersion() const;
    bool getIsUpdatedFromPreviousVersion() const;
    float getColorPaletteScrollPosition() const;
    void setColorPaletteScrollPosition(float value);
    // Tabs 0 to 4; any other tab reads 0 and is not written.
    float getConfigurationWindowScrollPosition(int32_t index) const;
    void setConfigurationWindowScrollPosition(int32_t index, float value);

    void addCanvasUsedTime(double seconds);
    void incrementMemoryCrashFreeCount();

    // Days of editing: day boundaries fall at 04:00 local time.
    void setFirstEditTime(double time);
    double getFirstEditTime() const;
    int32_t getEditDayIndex(double time) const;
    void setEditDay(int32_t day);
    int32_t getContinuousEditDayCount() const;
    int32_t getEditDayIndexAfterContinuousDays(double time) const;

    // Flag words.
    bool getConfigurationFlag(uint32_t mask) const;
    void setConfigurationFlag(uint32_t mask, bool on);
    int32_t getToolPosition() const;
    void setToolPosition(int32_t value);
    int32_t getDefaultZoomingMode() const;
    void setDefaultZoomingMode(int32_t value);
    bool getDisableStylusDisplayCross() const;
    void setDisableStylusDisplayCross(bool on);
    bool getHasShownCreateFolderPopup() const;
    void markCreateFolderPopupShown();
    bool getCloudStorageFlag(uint32_t mask) const;
    void setCloudStorageFlag(uint32_t mask, bool on);
    bool getConfirmFlag(uint32_t mask) const;
    void setConfirmFlag(uint32_t mask, bool on);
    // True only when every bit of the mask is set; read without the lock.
    bool isMigrationFlagSet(uint32_t mask) const;
    void setMigrationFlag(uint32_t mask, bool on);
    bool getTipsFlag(uint32_t mask) const;
    int32_t getTipsFlag() const;
    void setTipsFlag(uint32_t mask, bool on);
    void setTipsFlag(int32_t value);
    bool getTipsFlag2(uint64_t mask) const;
    int64_t getTipsFlag2() const;
    void setTipsFlag2(uint64_t mask, bool on);
    void setTipsFlag2(int64_t value);

    // Stylus tablet buttons; an index outside the list reads the default and is not written.
    int32_t getStylusTabletButtonFunction(int32_t index) const;
    int32_t getStylusTabletButtonFunctionCount() const;
    void setStylusTabletButtonFunction(int32_t index, int32_t value);
    void resizeStylusTabletButtonFunctions(int32_t count);

    // Canvas floating windows.
    CanvasFloatingWindowPlacement getCanvasFloatingWindowSetting(int32_t windowType) const;
    void setCanvasFloatingWindowSetting(int32_t windowType, const CanvasFloatingWindowPlacement& placement);
    bool getIsCanvasFloatingWindowVisible(int32_t windowType) const;
    void setIsCanvasFloatingWindowVisible(int32_t windowType, bool visible);
    std::vector<int32_t> getCanvasFloatingWindowOrder() const;
    void bringCanvasFloatingWindowToFront(int32_t windowType);
    // Moves the reference window of older versions, kept in ReferenceWindowPosition and
    // ReferenceWindowSize, into the floating-window record once; the area is the one the
    // canvas view lets floating windows move in.
    void moveReferenceWindowToFloatingWindow(float areaX, float areaY, float areaWidth, float areaHeight);

    // Special settings: none of these marks the record modified. A mode without an entry
    // reads its default parameters and takes no value.
    int32_t getSpecialToolMode() const;
    void setSpecialToolMode(int32_t mode);
    std::unique_ptr<SpecialParameterSubChunk> getSpecialParameter(int32_t mode) const;
    bool getSpecialSettingsFlag() const;
    void setSpecialSettingsFlag(bool on);
    void setSpecialParameterValue(int32_t mode, std::unique_ptr<Chunk> value);
    void updateSpecialSettings(const std::function<void(SpecialSettingsSubChunk&)>& update);

    // Key bindings: main thread only, without the lock.
    std::unique_ptr<CommandKeybindConfigurationSubChunk> getCommandKeybindConfiguration() const;
    // From the shortcut manager's current table; nothing without an installed manager.
    void resetCommandKeybindConfiguration();
    // Brings the stored bindings to this system's key codes and hands them to the manager.
    void normalizeCommandKeybindConfiguration();

    // Settings transfer. A new record holding what a settings file carries.
    std::unique_ptr<ConfigurationChunk> createExportConfiguration() const;
    // Merges the selected groups of source, which it consumes; null does nothing.
    void importSettings(std::unique_ptr<ConfigurationChunk> source, bool palettes, bool clearExistingPalettes,
                        bool otherSettings, bool brushPatterns, const StylusDeviceContext* stylus,
                        const std::set<int32_t>& excludedPatternNos, bool keyBindings);
    void importSpecialSettings(std::unique_ptr<ConfigurationChunk> source);

    static int32_t getDefaultPalmRejectionType(int32_t stylusType, bool alternative);

    // Lists, histories and presets.
    void setAdjustmentLayerConfiguration(std::unique_ptr<EffectConfigurationSubChunk> configuration);
    std::unique_ptr<EffectConfigurationSubChunk> getAdjustmentLayerConfiguration(int32_t type) const;
    void clearEffectConfigurations();
    void clearAdjustmentLayerConfigurations();
    void addEffectHistory(int32_t type);
    void addAdjustmentLayerHistory(int32_t type);
    void getEffectHistory(std::vector<int16_t>& list) const;
    void getAdjustmentLayerHistory(std::vector<int16_t>& list) const;
    void addGradationData(const GradationDataSubChunk& record);
    void addGradationDataGrayScale(const GradationDataSubChunk& record);
    int32_t removeGradationData(const GradationDataSubChunk& record);
    int32_t removeGradationDataGrayScale(const GradationDataSubChunk& record);
    std::vector<std::unique_ptr<GradationDataSubChunk>> getGradationDataList() const;
    std::vector<std::unique_ptr<GradationDataSubChunk>> getGradationDataListGrayScale() const;

    static constexpr int32_t kMangaManuscriptPresetTypeCount = 10;
    // Shared built-in presets; null for a type outside 0 to 9.
    static const MangaManuscriptPresetSubChunk* getDefaultMangaManuscriptPreset(int32_t type);
    static const MangaManuscriptPresetSubChunk* findDefaultMangaManuscriptPresetBySize(const brelo::Vector& sizeInPixels);
    // A type outside 0 to 9 has no preset: null, and nothing is added.
    std::unique_ptr<MangaManuscriptPresetSubChunk> getLastMangaManuscriptPreset(int32_t type);
    MangaManuscriptPresetSubChunk* findOrAddLastMangaManuscriptPreset(int32_t type);
    void setLastMangaManuscriptPreset(std::unique_ptr<MangaManuscriptPresetSubChunk> preset);
    void removeLastMangaManuscriptPreset(int32_t type);

    std::vector<std::unique_ptr<AcquiredBrushPatternNoSubChunk>> getAcquiredBrushPatternNos() const;
    void addAcquiredBrushPatternNos(const std::set<int32_t>& numbers);
    // The pattern numbers the built-in brushes use, through the installed brush table.
    void addBuiltInBrushPatternNos();

    int32_t getLastSelectionPalmRejectionType(int32_t stylusType) const;
    void setLastSelectionPalmRejectionType(int32_t stylusType, int32_t value);
    int32_t getFileDialogLastFilterIndex(int32_t key) const;
    void setFileDialogLastFilterIndex(int32_t key, int32_t value);
    // The stored configurations of the stylus kinds, as copies.
    std::vector<std::unique_ptr<IntegerChunkSubChunk<IntegerIntegerSubChunk>>> getDigitalStylusConfigurations() const;

    // Fixed arrays: an index outside them reads the default record and writes nothing.
    void getFillParameter(int32_t index, FillParameterSubChunk& record) const;
    void setFillParameter(int32_t index, const FillParameterSubChunk& record);
    void getStabilization(int32_t index, StabilizationSubChunk& record) const;
    void setStabilization(int32_t index, const StabilizationSubChunk& record);
    std::unique_ptr<PressureGraphSubChunk> getPressureGraph(int32_t id) const;
    void setPressureGraph(int32_t id, const std::vector<brelo::Vector>& values);

    void getFavoriteFontList(std::vector<brelo::String>& list) const;
    void setFavoriteFontList(const std::vector<brelo::String>& list);
    void getFontHistoryList(std::vector<brelo::String>& list) const;
    void setFontHistoryList(const std::vector<brelo::String>& list);
    std::vector<std::unique_ptr<Chunk>> getLastShapeProperties() const;
    void setLastShapeProperties(std::vector<std::unique_ptr<Chunk>> list);

    // Replaces the stored set of the same effect type, or appends it.
    void setEffectConfiguration(std::unique_ptr<EffectConfigurationSubChunk> configuration);
    // Palette sets.
    static constexpr uint64_t kPaletteMergeError = 0x0001000100000000ULL;
    std::vector<std::unique_ptr<ColorPaletteSetSubChunk>> getColorPaletteSets() const;
    std::vector<int32_t> getColorPaletteSetOrder() const;
    std::unique_ptr<ColorPaletteSetSubChunk> getColorPaletteSet(int32_t paletteId) const;
    // Stores the set under the lowest free id and puts the id at position in the order (-1: the
    // end); null, and the set dropped, for a position outside 0 to the number of sets.
    ColorPaletteSetSubChunk* addColorPaletteSet(int32_t position, std::unique_ptr<ColorPaletteSetSubChunk> set);
    bool replaceColorPaletteSet(int32_t paletteId, std::unique_ptr<ColorPaletteSetSubChunk> set);
    void setColorPaletteSetOrder(const std::vector<int32_t>& order);
    void removeAllColorPaletteSets();
    // Appends the source's colours to the target on a new row of eight and removes the source;
    // every check comes before the first change.
    void mergeColorPaletteSets(int32_t targetId, int32_t sourceId, bool takeSourceName);

    // Sealed tokens: kept sealed with the device key on disk.
    brelo::String getTwitterSelfToken() const;
    void setTwitterSelfToken(const brelo::String& value);
    brelo::String getFacebookSelfToken() const;
    void setFacebookSelfToken(const brelo::String& value);
    brelo::String getAppleSelfToken() const;
    void setAppleSelfToken(const brelo::String& value);
    brelo::String getVeskAccountSelfToken() const;
    void setVeskAccountSelfToken(const brelo::String& value);

    // Accounts: at most one record per service, handed out as copies.
    std::unique_ptr<UserAccountSubChunk> getUserAccount(int32_t serviceId) const;
    // Replaces the service's record, appends it, or with null removes it.
    void setUserAccount(int32_t serviceId, std::unique_ptr<UserAccountSubChunk> account);
    void setUserAccounts(std::vector<std::unique_ptr<UserAccountSubChunk>> accounts);
    // Clears the access data of the service named by uploadServiceId.
    void clearAccessTokens();
    HeldBytes getPushDeviceToken() const;
    void setPushDeviceToken(const uint8_t* bytes, int32_t length);

protected:
    // One settings file: null when it is missing, holds no whole chunk or another record;
    // errors of the body reader are thrown.
    static std::unique_ptr<ConfigurationChunk> openConfigurationChunkFile(const brelo::String& path);

private:
    // Holds the other record's lock while its fields are copied.
    ConfigurationChunk(const ConfigurationChunk& other, std::unique_ptr<brelo::LockScope> otherLock);
    void rebuildLookupIndexes();
    void makeSealers();
    void markModified() { modified = true; }
    template <typename T>
    void storeOnChange(T& field, const T& value);

    std::unique_ptr<brelo::Lock> lock;
    bool modified = false;
    std::unique_ptr<EncryptionFunction> encrypter;
    std::unique_ptr<EncryptionFunction> decrypter;
    bool isFirstLaunch = false;
    brelo::String previousAppVersion;
    std::map<int32_t, IntegerIntegerSubChunk*> fileDialogLastFilterIndexMap;
    std::map<int32_t, IntegerIntegerSubChunk*> lastSelectionPalmRejectionTypeMap;
    float configurationWindowScrollPositions[5] = {};
    float colorPaletteScrollPosition = 0.0f;

};

}  // namespace veskpaint
