#include "veskpaint/config/ConfigurationChunk.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/AiExampleSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/BinarySubChunk.h"
#include "veskpaint/chunk/CanvasFloatingWindowsSubChunk.h"
#include "veskpaint/chunk/CanvasSizeSubChunk.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/chunk/EffectConfigurationSubChunk.h"
#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"
#include "veskpaint/chunk/GridSettingsSubChunk.h"
#include "veskpaint/chunk/ImageExportSettingsSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"
#include "veskpaint/chunk/MaterialHistorySubChunk.h"
#include "veskpaint/chunk/PressureGraphSubChunk.h"
#include "veskpaint/chunk/ReferenceImageSubChunk.h"
#include "veskpaint/chunk/SpecialSettingsSubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EncryptionFunction.h"
#include "veskpaint/chunk/EncryptionUtil.h"
#include "veskpaint/chunk/FloatSubChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/chunk/UserAccountSubChunk.h"
#include "veskpaint/config/ConfigurationErrorReporter.h"
#include "veskpaint/config/CredentialProtection.h"

namespace veskpaint {

namespace {

// Values of obsolete positions, written as they always were and dropped when read.
constexpr int32_t kObsoleteInt27 = 1;
constexpr float kObsoleteFloat28 = 0.1f;
constexpr float kObsoleteFloat29 = 0.1f;
constexpr int32_t kObsoleteInt30 = 2;
constexpr bool kObsoleteBool31 = false;
constexpr float kObsoleteFloat32 = 1.5f;
constexpr uint8_t kObsoleteByte33 = 1;
constexpr uint32_t kDeviceKindByteMask = 0xFF;
constexpr uint32_t kDeviceKindWithoutToolFlag = 1;
constexpr char32_t kErrorMessageKey[] = U"Configuration_Error_Message";
constexpr char32_t kJapaneseLanguage[] = U"ja";

std::atomic<bool> configurationCreated{false};
std::atomic<brelo::Exception*> lastConfigurationError{nullptr};
std::atomic<ConfigurationErrorReporter*> configurationErrorReporter{nullptr};

void storeLastConfigurationError(brelo::Exception* error) {
    delete lastConfigurationError.exchange(error);
}

const std::vector<std::unique_ptr<Chunk>>& emptyConfigurationList() {
    static const std::vector<std::unique_ptr<Chunk>> empty;
    return empty;
}

// Arrays keep their value when their count is missing; otherwise the stored elements replace it.
template <typename T, typename Read>
void readConfigurationArray(ChunkInputStream& in, std::vector<T>& values, Read read) {
    if (!in.canRead(4)) {
        return;
    }
    values.clear();
    read(values);
}

uint8_t readByteWithDefault(ChunkInputStream& in, uint8_t value) {
    return in.canRead(1) ? in.readByte() : value;
}

brelo::String readCredential(ChunkInputStream& in) {
    return CredentialProtection::open(in.readStringWithDefault(brelo::String()));
}

void writeCredential(ChunkOutputStream& out, const brelo::String& value) {
    out.writeString(CredentialProtection::protect(value));
}

// A fixed-count list: what is stored up to the count, then default elements up to it.
template <typename T, typename... Args>
std::vector<std::unique_ptr<T>> readFixedCountList(ChunkInputStream& in, int32_t count, Args... args) {
    std::vector<std::unique_ptr<T>> list = in.readSubChunksWithDefault<T>(count, {}, args...);
    while (static_cast<int32_t>(list.size()) < count) {
        list.push_back(std::make_unique<T>(args...));
    }
    return list;
}

template <typename T>
void rebuildIndex(std::map<int32_t, IntegerIntegerSubChunk*>& index, const std::vector<std::unique_ptr<T>>& list) {
    index.clear();
    for (const auto& element : list) {
        index.emplace(element->Key, element.get());
    }
}

int32_t newRecordConfigurationFlag() {
    const uint32_t kind = brelo::DeviceInformation::getDeviceTypeCode() & kDeviceKindByteMask;
    return kind == kDeviceKindWithoutToolFlag ? 0 : ConfigurationChunk::kNewRecordConfigurationFlag;
}

// One line per field of the long dump.
class ConfigurationDump {
public:
    explicit ConfigurationDump(brelo::String& out) : text(out) {}

    void line(const char32_t* label, const brelo::String& value) {
        text += U"  ";
        text += label;
        text += U":";
        text += value;
        text += U"\n";
    }
    void boolean(const char32_t* label, bool value) { line(label, value ? U"true" : U"false"); }
    void integer(const char32_t* label, int64_t value) { line(label, brelo::String::fromInt64(value)); }
    void real(const char32_t* label, double value) { line(label, brelo::String::formatDouble(value, "%g")); }
    void wide(const char32_t* label, double value) { line(label, brelo::String::formatDouble(value, "%lg")); }
    void date(const char32_t* label, double value) { line(label, brelo::String::formatDouble(value, "%.2f")); }
    void flags(const char32_t* label, int32_t value) { line(label, brelo::String::formatInt(value, "%08x")); }
    void credential(const char32_t* label) { line(label, ConfigurationChunk::kCredentialMask); }
    void vector(const char32_t* label, const brelo::Vector& value) {
        line(label, brelo::String(U"(") + brelo::String::formatDouble(value.x, "%g") + U"," +
                        brelo::String::formatDouble(value.y, "%g") + U")");
    }
    void color(const char32_t* label, const brelo::Color& value) {
        line(label, brelo::String::formatInt(value.r, "%02x") + brelo::String::formatInt(value.g, "%02x") +
                        brelo::String::formatInt(value.b, "%02x") + brelo::String::formatInt(value.a, "%02x"));
    }
    void count(const char32_t* label, size_t value) {
        text += U"  ";
        text += label;
        text += U": num:";
        text += brelo::String::fromUInt64(value);
        text += U"\n";
    }
    void element(const brelo::String& prefix, size_t index, const char32_t* close, const brelo::String& dump) {
        text += prefix;
        text += brelo::String::fromUInt64(index);
        text += close;
        text += dump;
        if (text.empty() || text.back() != U'\n') {
            text += U"\n";
        }
    }
    // A list under a heading line, one line per element.
    template <typename List>
    void headed(const char32_t* label, const List& list) {
        text += U"  ";
        text += label;
        text += U":\n";
        for (size_t i = 0; i < list.size(); ++i) {
            element(U"    [", i, U"]:", list[i]->toString());
        }
    }
    // A list whose label carries the bracket before each element's index.
    template <typename List>
    void bracketed(const char32_t* label, const List& list, const char32_t* close = U"]:") {
        for (size_t i = 0; i < list.size(); ++i) {
            element(brelo::String(U"  ") + label, i, close, list[i]->toString());
        }
    }
    // A list printed as its elements only.
    template <typename List>
    void bare(const List& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            element(U"    [", i, U"]: ", list[i]->toString());
        }
    }
    template <typename Record>
    void one(const char32_t* label, const Record& record) {
        line(label, record ? record->toString() : brelo::String(U"NULL"));
    }
    template <typename Value>
    void values(const char32_t* label, const std::vector<Value>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            element(brelo::String(U"  ") + label, i, U"]:", brelo::String::fromInt64(list[i]));
        }
    }
    void strings(const char32_t* label, const std::vector<brelo::String>& list) {
        text += U"  ";
        text += label;
        text += U":\n";
        for (size_t i = 0; i < list.size(); ++i) {
            element(U"    [", i, U"]:", list[i]);
        }
    }

private:
    brelo::String& text;
};

brelo::Exception outOfMemoryException(const std::bad_alloc& failure) {
    return brelo::Exception(failure);
}

}  // namespace

ConfigurationChunk::ConfigurationChunk() : Chunk(kChunkId), lock(std::make_unique<brelo::Lock>(true, kLockName)) {
    ConfigurationFlag = newRecordConfigurationFlag();
    KeyboardLayout = isJapaneseLanguage() ? 1 : 0;
    for (int32_t i = 0; i < kStabilizationCount; ++i) {
        stabilization.push_back(std::make_unique<StabilizationSubChunk>());
    }
    for (int32_t kind = 0; kind < kFillParameterCount; ++kind) {
        FillParameters.push_back(std::make_unique<FillParameterSubChunk>(kind));
    }
    for (int32_t row = 0; row < kCanvasSizeRowCount; ++row) {
        CanvasSizeRowParameters.push_back(std::make_unique<CanvasSizeSubChunk>(row));
    }
    SpecialSettings = std::make_unique<SpecialSettingsSubChunk>();
    GridSettings = std::make_unique<GridSettingsSubChunk>();
    AiExampleSettings = std::make_unique<AiExampleSettingsSubChunk>();
    ImageExportSettings = std::make_unique<ImageExportSettingsSubChunk>();
    canvasFloatingWindows = std::make_unique<CanvasFloatingWindowsSubChunk>();
    commandKeybindConfiguration = std::make_unique<CommandKeybindConfigurationSubChunk>();
}

ConfigurationChunk::ConfigurationChunk(const ConfigurationChunk& other)
    : ConfigurationChunk(other, std::make_unique<brelo::LockScope>(other.lock.get())) {}

ConfigurationChunk::ConfigurationChunk(const ConfigurationChunk& other, std::unique_ptr<brelo::LockScope>)
    : Chunk(other),
      ConfigurationChunkFields(other),
      lock(std::make_unique<brelo::Lock>(true, kLockName)),
      isFirstLaunch(other.isFirstLaunch),
      previousAppVersion(other.previousAppVersion),
      colorPaletteScrollPosition(other.colorPaletteScrollPosition) {
    for (size_t i = 0; i < std::size(configurationWindowScrollPositions); ++i) {
        configurationWindowScrollPositions[i] = other.configurationWindowScrollPositions[i];
    }
    makeSealers();
    rebuildLookupIndexes();
}

ConfigurationChunk::~ConfigurationChunk() = default;

std::unique_ptr<Chunk> ConfigurationChunk::clone() const {
    return std::make_unique<ConfigurationChunk>(*this);
}

void ConfigurationChunk::makeSealers() {
    encrypter.reset();
    decrypter.reset();
    if (!deviceUUID.empty()) {
        encrypter = EncryptionUtil::getEncrypter(deviceUUID);
        decrypter = EncryptionUtil::getDecrypter(deviceUUID);
    }
}

void ConfigurationChunk::rebuildLookupIndexes() {
    rebuildIndex(fileDialogLastFilterIndexMap, FileDialogLastFilterIndexes);
    rebuildIndex(lastSelectionPalmRejectionTypeMap, lastSelectionPalmRejectionTypes);
}

// ---- Body ----

void ConfigurationChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    brelo::LockScope scope(lock.get());
    const EncryptionFunction* sealer = encrypter.get();
    const auto& none = emptyConfigurationList();

    out.writeString(appVersion);
    out.writeSubChunks(artInfoArray);
    out.writeSubChunks(localArtInfoArray);
    out.writeInt(uploadServiceId);
    out.writeString(twitterId);
    out.writeString(twitterAccount);
    out.writeString(twitterProfileName);
    writeCredential(out, twitterToken);
    writeCredential(out, twitterTokenSecret);
    out.writeDouble(twitterTokenExpireDate);
    out.writeString(facebookId);
    out.writeString(facebookAccount);
    writeCredential(out, facebookToken);
    writeCredential(out, facebookTokenSecret);
    out.writeDouble(facebookTokenExpireDate);
    out.writeString(googleId);
    writeCredential(out, googlePassword);
    writeCredential(out, googleToken);
    out.writeDouble(googleTokenExpireDate);
    writeCredential(out, googleRefreshToken);
    for (int i = 0; i < 4; ++i) {
        out.writeSubChunks(none);
    }
    out.writeSubChunks(paletteArray);
    out.writeString(lastArtistName);
    out.writeInt(kObsoleteInt27);
    out.writeFloat(kObsoleteFloat28);
    out.writeFloat(kObsoleteFloat29);
    out.writeInt(kObsoleteInt30);
    out.writeBoolean(kObsoleteBool31);
    out.writeFloat(kObsoleteFloat32);
    out.writeByte(kObsoleteByte33);
    out.writeInt(artListViewMode);
    out.writeInt(webSiteAgreement);
    out.writeInt(colorWindowMainPhase);
    out.writeInt(colorWindowSubPhase);
    out.writeInt(maxArtNo);
    out.writeBinary(pushDeviceToken);
    out.writeBoolean(noticePublishOnTwitter);
    out.writeBoolean(noticePublish);
    out.writeBoolean(noticeComment);
    out.writeBoolean(successDownloadSample);
    out.writeInt(migrationFlag);
    out.writeBoolean(disableTemporarySpuit);
    out.writeInt(selectionToolSelectionRangeMode);
    out.writeBoolean(uploadMyYouTubeAccount);
    out.writeBoolean(reservedBool1);
    out.writeSubChunks(none);
    out.writeSubChunks(reservedList1);
    out.writeBinary(reservedBinary1);
    out.writeBinary(reservedBinary2);
    out.writeInt(reservedInt1);
    out.writeString(reservedString1);
    out.writeString(deviceName);
    out.writeSubChunks(iPenCalibrationValues);
    out.writeInt(tipsFlag);
    out.writeString(deviceUUID);
    out.writeSubChunks(aPenCalibrationValues);
    out.writeString(reservedString2);
    out.writeBoolean(noticeArtLike);
    out.writeBoolean(noticeArtArtistComment);
    out.writeBoolean(noticeSystemNews);
    out.writeInt(selectionDigitalStylusType);
    out.writeFloat(digitalStylusThicknessToPressure);
    out.writeFloat(digitalStylusOpacityToPressure);
    out.writeInt(digitalStylusButton1Function);
    out.writeInt(digitalStylusButton2Function);
    out.writeSubChunks(digitalStylusConfigurations);
    // The palm rejection switch lives only in memory; files always hold it off.
    out.writeBoolean(false);
    out.writeInt(sdSizeMaxLayerNum);
    out.writeInt(hdSizeMaxLayerNum);
    out.writeBoolean(useExternalStorage);
    out.writeString(reservedString3);
    out.writeString(reservedString4);
    out.writeBoolean(disableCanvasZoomLinearFilter);
    out.writeBoolean(enablePressureSensitivity);
    out.writeFloat(thicknessToPressure);
    out.writeFloat(opacityToPressure);
    out.writeBoolean(enableCanvasRotation);
    out.writeSubChunks(stabilization);
    out.writeSubChunks(lastShapeProperties);
    out.writeInt(colorPickerPhase);
    out.writeStringArray(favoriteFontList);
    out.writeStringArray(fontHistoryList);
    out.writeInt(fontListTab);
    out.writeSubChunks(favoriteMaterialList);
    out.writeSubChunks(materialHistoryList);
    out.writeInt(UseFeedbackLoop);
    out.writeInt(FreeCanvasWidth);
    out.writeInt(FreeCanvasHeight);
    out.writeTime(reservedTime1);
    out.writeFloat(FreeDpiCanvasWidth);
    out.writeFloat(FreeDpiCanvasHeight);
    out.writeInt(FreeDpiCanvasUnit);
    out.writeInt(FreeDpiCanvasDpi);
    out.writeString(FCMToken);
    out.writeFloat(FrameHorizontalSpace);
    out.writeFloat(FrameVerticalSpace);
    out.writeFloat(FrameThickness);
    out.writeFloat(FrameHorizontalInterval);
    out.writeFloat(FrameVerticalInterval);
    out.writeDouble(NowEditTime);
    out.writeInt(ReviewAlertVersion);
    out.writeInt(ConfirmFlag);
    out.writeInt(ColorTheme);
    out.writeInt(ConfigurationFlag);
    writeCredential(out, GoogleAuthenticationData);
    out.writeVector(TouchOffset);
    out.writeVectorArray(pressureThumbArray);
    out.writeDouble(canvasUsedTime);
    out.writeLong(tipsFlag2);
    out.writeSubChunks(effectConfigurationList);
    out.writeSubChunks(gradationDataList);
    out.writeLong(TextureCacheSize);
    out.writeLong(TextureCacheBaseSize);
    out.writeBoolean(TextureCacheAscendingMode);
    out.writeInt(MemoryCrashFreeCount);
    out.writeLong(RamSize);
    out.writeDouble(FirstEditTime);
    out.writeInt(DurationFlag);

    out.writeEncryptedChunk(reservedSealedList1, sealer);
    out.writeSubChunks(PressureGraphs);
    out.writeInt(LayerItemHeight);
    out.writeSubChunks(FillParameters);
    out.writeShort(LastEffect);
    out.writeShort(LastEffectCategory);
    out.writeInt(InformationDisplayedVersion);
    out.writeBoolean(ConsentPrivacyPolicy);
    out.writeInt(ConsentAge);
    out.writeDouble(ConsentDate);
    out.writeDouble(PrivacyPolicyUpdateDate);
    out.writeBoolean(LogeedInHuawei);
    out.writeString(HuaweiDisplayName);
    out.writeString(UserCountry);
    out.writeString(AppleId);
    out.writeString(AppleAccount);
    writeCredential(out, AppleToken);
    out.writeDouble(AppleTokenExpireDate);
    out.writeString(SignInWithAppleID);
    out.writeSubChunkOne(SpecialSettings.get());
    writeCredential(out, ClipUploadToken);
    out.writeDouble(lastSuggestTrackingDate);
    out.writeInt(reservedInt2);
    out.writeInt(FirebaseEventFlag);
    out.writeSubChunks(CanvasSizeRowParameters);
    out.writeDouble(reservedDouble1);
    out.writeDouble(reservedDouble2);
    out.writeDouble(firstBootDate);
    out.writeInt(ScalingMethod);
    out.writeBoolean(TrackRequested);
    out.writeBoolean(digitalStylusDisplayBrushSize);
    out.writeInt(CloudStorageFlag);
    out.writeInt(SpuitReferenceLayerType);
    out.writeInt(SpuitReferenceLayerTypeSelection);
    out.writeSubChunks(gradationDataListGrayScale);
    out.writeDouble(InitialConfigurationLastFetchDate);
    out.writeVector(ReferenceWindowPosition);
    out.writeVector(ReferenceWindowSize);
    out.writeSubChunks(ReferenceImageList);
    out.writeInt(CurrentReferenceImageID);
    out.writeInt(DesiredColumnCount);
    out.writeSubChunks(FileDialogLastFilterIndexes);
    out.writeString(reservedString5);
    out.writeString(PrivacyConfirmedCountry);
    out.writeInt(PrivacyConfirmedAge);
    out.writeBoolean(reservedBool2);
    out.writeBoolean(ProvideAnalyticsData);
    out.writeIntArray(StylusTabletButtonFunctions);
    out.writeColor(CanvasViewBackgroundColor);
    out.writeSubChunkOne(GridSettings.get());
    out.writeBoolean(IsDisplayedRecommendCloud);
    out.writeLong(TextureCacheCorrectedBaseSize);
    out.writeInt(LastMangaManuscriptPresetType);
    out.writeSubChunks(LastMangaManuscriptPreset);
    out.writeColor(MangaGuidelineColor);
    out.writeBoolean(IsStatisticsSent);
    out.writeEncryptedString(TwitterSelfToken, sealer);
    out.writeEncryptedString(FacebookSelfToken, sealer);
    out.writeEncryptedString(AppleSelfToken, sealer);
    out.writeSubChunks(adjustmentLayerConfigurationList);
    out.writeShort(LastAdjustmentLayer);
    out.writeShort(LastAdjustmentLayerCategory);
    out.writeSubChunks(colorHistoryArray);
    out.writeDouble(reservedDouble3);
    out.writeDouble(youtubeApiDataExpireDate);
    out.writeShortArray(EffectHistory);
    out.writeShortArray(AdjustmentLayerHistory);
    out.writeInt(FreeAnimationCanvasWidth);
    out.writeInt(FreeAnimationCanvasHeight);
    out.writeInt(AnimationPlayFPS);
    out.writeString(veskAccountId);
    out.writeString(veskAccountName);
    out.writeEncryptedString(veskAccountSelfToken, sealer);
    out.writeDouble(veskAccountTokenExpireDate);
    out.writeEncryptedTime(reservedSealedTime1, sealer);
    out.writeInt(KeyboardLayout);
    out.writeSubChunkOne(AiExampleSettings.get());
    out.writeEncryptedTime(reservedSealedTime2, sealer);
    out.writeEncryptedTime(reservedSealedTime3, sealer);
    out.writeInt(TapGameHighScore);
    out.writeDouble(TapGameHighScoreDate);
    out.writeEncryptedChunk(reservedSealedList2, sealer);
    out.writeDouble(reservedDouble4);
    out.writeString(reservedString6);
    out.writeSubChunkOne(ImageExportSettings.get());
    out.writeString(reservedString7);
    out.writeDouble(reservedDouble5);
    out.writeInt(reservedInt3);
    out.writeInt(RankingCategoryId);
    out.writeSubChunkOne(canvasFloatingWindows.get());
    out.writeInt(FloatingLayerItemHeight);
    out.writeInt(maxFolderNo);
    out.writeString(lastSelectedMoveDestinationFolderPath);
    out.writeString(reservedString8);
    out.writeDouble(reservedDouble6);
    out.writeEncryptedChunk(userAccounts, sealer);
    out.writeInt(quickSpuitStartUpTime);
    out.writeInt(selectionPalmRejectionType);
    out.writeSubChunks(lastSelectionPalmRejectionTypes);
    out.writeSubChunks(AcquiredBrushPatternNoList);
    out.writeInt(reservedInt4);
    out.writeByte(GreetingVariant);
    out.writeByte(reservedByte1);
    out.writeBoolean(IsEditHandles);
    out.writeInt(simplifyVerticesStrength);
    out.writeInt(simplifyVerticesAngleThreshold);
    out.writeByte(reservedByte2);
    out.writeInt(FirstBootVersion);
    out.writeDouble(lastCreateFolderPopupDisplayDate);
    out.writeInt(aiFeatureUsedCredit);
    out.writeInt(aiFeatureCreditLimit);
    out.writeBoolean(isAiFeatureCreditUpToDate);
    out.writeEncryptedChunk(reservedSealedList3, sealer);
    out.writeInt(selectionBrushCursorType);
    out.writeInt(shapeSelectMode);
    out.writeSubChunks(colorPaletteSetList);
    out.writeIntArray(colorPaletteSetOrder);
    out.writeSubChunkOne(commandKeybindConfiguration.get());
}

void ConfigurationChunk::readClassSpecifics(ChunkInputStream& in) {
    brelo::LockScope scope(lock.get());
    const brelo::String empty;

    appVersion = in.readStringWithDefault(empty);
    artInfoArray = in.readSubChunks<ArtInfoSubChunk>();
    localArtInfoArray = in.readSubChunks<ArtInfoSubChunk>();
    uploadServiceId = in.readIntWithDefault(3);
    twitterId = in.readStringWithDefault(empty);
    twitterAccount = in.readStringWithDefault(empty);
    twitterProfileName = in.readStringWithDefault(empty);
    twitterToken = readCredential(in);
    twitterTokenSecret = readCredential(in);
    twitterTokenExpireDate = in.readDoubleWithDefault(0.0);
    facebookId = in.readStringWithDefault(empty);
    facebookAccount = in.readStringWithDefault(empty);
    facebookToken = readCredential(in);
    facebookTokenSecret = readCredential(in);
    facebookTokenExpireDate = in.readDoubleWithDefault(0.0);
    googleId = in.readStringWithDefault(empty);
    googlePassword = readCredential(in);
    googleToken = readCredential(in);
    googleTokenExpireDate = in.readDoubleWithDefault(0.0);
    googleRefreshToken = readCredential(in);
    for (int i = 0; i < 4; ++i) {
        in.skipSubChunks();
    }
    paletteArray = in.readSubChunks<ColorSubChunk>();
    lastArtistName = in.readStringWithDefault(empty);
    in.readInt();
    in.readFloat();
    in.readFloat();
    in.readInt();
    in.readBoolean();
    in.readFloat();
    in.readByte();
    artListViewMode = in.readIntWithDefault(0);
    webSiteAgreement = in.readIntWithDefault(0);
    colorWindowMainPhase = in.readIntWithDefault(0);
    colorWindowSubPhase = in.readIntWithDefault(0);
    maxArtNo = in.readIntWithDefault(0);
    pushDeviceToken = in.readBinary();
    noticePublishOnTwitter = in.readBooleanWithDefault(true);
    noticePublish = in.readBooleanWithDefault(true);
    noticeComment = in.readBooleanWithDefault(true);
    successDownloadSample = in.readBooleanWithDefault(false);
    migrationFlag = in.readIntWithDefault(2);
    disableTemporarySpuit = in.readBooleanWithDefault(false);
    selectionToolSelectionRangeMode = in.readIntWithDefault(0);
    uploadMyYouTubeAccount = in.readBooleanWithDefault(false);
    reservedBool1 = in.readBooleanWithDefault(false);
    in.skipSubChunks();
    reservedList1 = in.readSubChunks<BinarySubChunk>();
    reservedBinary1 = in.readBinary();
    reservedBinary2 = in.readBinary();

    reservedInt1 = in.readIntWithDefault(0);
    reservedString1 = in.readStringWithDefault(empty);
    deviceName = in.readStringWithDefault(empty);
    iPenCalibrationValues = in.readSubChunks<FloatSubChunk>();
    tipsFlag = in.readIntWithDefault(0);
    deviceUUID = in.readStringWithDefault(empty);
    // Every sealed field lies behind the device's identifier.
    makeSealers();
    const EncryptionFunction* opener = decrypter.get();
    aPenCalibrationValues = in.readSubChunks<FloatSubChunk>();
    reservedString2 = in.readStringWithDefault(empty);
    noticeArtLike = in.readBooleanWithDefault(true);
    noticeArtArtistComment = in.readBooleanWithDefault(true);
    noticeSystemNews = in.readBooleanWithDefault(true);
    selectionDigitalStylusType = in.readIntWithDefault(0);
    digitalStylusThicknessToPressure = in.readFloatWithDefault(1.0f);
    digitalStylusOpacityToPressure = in.readFloatWithDefault(1.0f);
    digitalStylusButton1Function = in.readIntWithDefault(kDefaultStylusButtonFunction);
    digitalStylusButton2Function = in.readIntWithDefault(kDefaultStylusButtonFunction);
    digitalStylusConfigurations = in.readSubChunks<IntegerChunkSubChunk<IntegerIntegerSubChunk>>();
    enableDigitalStylusPalmRejection = in.readBooleanWithDefault(false);
    sdSizeMaxLayerNum = in.readIntWithDefault(6);
    hdSizeMaxLayerNum = in.readIntWithDefault(6);
    useExternalStorage = in.readBooleanWithDefault(false);
    reservedString3 = in.readStringWithDefault(empty);
    reservedString4 = in.readStringWithDefault(empty);
    disableCanvasZoomLinearFilter = in.readBooleanWithDefault(false);
    enablePressureSensitivity = in.readBooleanWithDefault(true);
    thicknessToPressure = in.readFloatWithDefault(0.5f);
    opacityToPressure = in.readFloatWithDefault(0.5f);
    enableCanvasRotation = in.readBooleanWithDefault(true);
    stabilization = readFixedCountList<StabilizationSubChunk>(in, kStabilizationCount);
    lastShapeProperties = in.readSubChunksWithFactory(*ShapeFactoryRegistry::getShapeSubChunkFactory());
    colorPickerPhase = in.readIntWithDefault(1);
    readConfigurationArray(in, favoriteFontList, [&in](auto& values) { in.readStringArray(values); });
    readConfigurationArray(in, fontHistoryList, [&in](auto& values) { in.readStringArray(values); });
    fontListTab = in.readIntWithDefault(0);
    favoriteMaterialList = in.readSubChunks<FavoriteMaterialSubChunk>();
    materialHistoryList = in.readSubChunks<MaterialHistorySubChunk>();
    UseFeedbackLoop = in.readIntWithDefault(0);
    FreeCanvasWidth = in.readIntWithDefault(1000);
    FreeCanvasHeight = in.readIntWithDefault(1000);
    reservedTime1 = in.readDoubleWithDefault(0.0);
    FreeDpiCanvasWidth = in.readFloatWithDefault(100.0f);
    FreeDpiCanvasHeight = in.readFloatWithDefault(100.0f);
    FreeDpiCanvasUnit = in.readIntWithDefault(0);
    FreeDpiCanvasDpi = in.readIntWithDefault(350);
    FCMToken = in.readStringWithDefault(empty);
    FrameHorizontalSpace = in.readFloatWithDefault(15.0f);
    FrameVerticalSpace = in.readFloatWithDefault(15.0f);
    FrameThickness = in.readFloatWithDefault(2.0f);
    FrameHorizontalInterval = in.readFloatWithDefault(8.0f);
    FrameVerticalInterval = in.readFloatWithDefault(16.0f);
    NowEditTime = in.readDoubleWithDefault(0.0);
    ReviewAlertVersion = in.readIntWithDefault(0);
    ConfirmFlag = in.readIntWithDefault(-1);
    ColorTheme = in.readIntWithDefault(0);
    ConfigurationFlag = in.readIntWithDefault(0);
    GoogleAuthenticationData = readCredential(in);
    TouchOffset = in.readVectorWithDefault(brelo::Vector(0.0f, 0.0f));
    readConfigurationArray(in, pressureThumbArray, [&in](auto& values) { in.readVectorArray(values); });
    canvasUsedTime = in.readDoubleWithDefault(0.0);
    tipsFlag2 = in.readLongWithDefault(0);
    effectConfigurationList = in.readSubChunks<EffectConfigurationSubChunk>();
    gradationDataList = in.readSubChunks<GradationDataSubChunk>();
    TextureCacheSize = in.readLongWithDefault(-1);
    TextureCacheBaseSize = in.readLongWithDefault(-1);
    TextureCacheAscendingMode = in.readBooleanWithDefault(false);
    MemoryCrashFreeCount = in.readIntWithDefault(0);
    RamSize = in.readLongWithDefault(-1);
    FirstEditTime = in.readDoubleWithDefault(0.0);
    DurationFlag = in.readIntWithDefault(0);

    reservedSealedList1 = in.readEncryptedChunk<BinarySubChunk>(opener);
    PressureGraphs = in.readSubChunks<PressureGraphSubChunk>();
    LayerItemHeight = in.readIntWithDefault(75);
    FillParameters = readFixedCountList<FillParameterSubChunk>(in, kFillParameterCount, kAppendedFillKind);
    LastEffect = in.readShortWithDefault(kNoEffectValue);
    LastEffectCategory = in.readShortWithDefault(0);
    InformationDisplayedVersion = in.readIntWithDefault(0);
    ConsentPrivacyPolicy = in.readBooleanWithDefault(false);
    ConsentAge = in.readIntWithDefault(-1);
    ConsentDate = in.readDoubleWithDefault(0.0);
    PrivacyPolicyUpdateDate = in.readDoubleWithDefault(0.0);
    LogeedInHuawei = in.readBooleanWithDefault(false);
    HuaweiDisplayName = in.readStringWithDefault(empty);
    UserCountry = in.readStringWithDefault(empty);
    AppleId = in.readStringWithDefault(empty);
    AppleAccount = in.readStringWithDefault(empty);
    AppleToken = readCredential(in);
    AppleTokenExpireDate = in.readDoubleWithDefault(0.0);
    SignInWithAppleID = in.readStringWithDefault(empty);
    SpecialSettings = in.readSubChunkOneWithDefault<SpecialSettingsSubChunk>();
    ClipUploadToken = readCredential(in);
    lastSuggestTrackingDate = in.readDoubleWithDefault(0.0);
    reservedInt2 = in.readIntWithDefault(0);
    FirebaseEventFlag = in.readIntWithDefault(0);
    CanvasSizeRowParameters = readFixedCountList<CanvasSizeSubChunk>(in, kCanvasSizeRowCount, kAppendedCanvasSizeRow);
    reservedDouble1 = in.readDoubleWithDefault(0.0);
    reservedDouble2 = in.readDoubleWithDefault(0.0);
    firstBootDate = in.readDoubleWithDefault(0.0);
    ScalingMethod = in.readIntWithDefault(1);
    TrackRequested = in.readBooleanWithDefault(false);
    digitalStylusDisplayBrushSize = in.readBooleanWithDefault(true);
    CloudStorageFlag = in.readIntWithDefault(4);
    SpuitReferenceLayerType = in.readIntWithDefault(0);
    SpuitReferenceLayerTypeSelection = in.readIntWithDefault(1);
    gradationDataListGrayScale = in.readSubChunks<GradationDataSubChunk>();
    InitialConfigurationLastFetchDate = in.readDoubleWithDefault(0.0);
    ReferenceWindowPosition = in.readVectorWithDefault(brelo::Vector(100000.0f, 0.0f));
    ReferenceWindowSize = in.readVectorWithDefault(brelo::Vector(200.0f, 200.0f));
    ReferenceImageList = in.readSubChunks<ReferenceImageSubChunk>();
    CurrentReferenceImageID = in.readIntWithDefault(0);
    DesiredColumnCount = in.readIntWithDefault(2);
    FileDialogLastFilterIndexes = in.readSubChunks<IntegerIntegerSubChunk>();
    reservedString5 = in.readStringWithDefault(empty);
    PrivacyConfirmedCountry = in.readStringWithDefault(empty);
    PrivacyConfirmedAge = in.readIntWithDefault(-1);
    reservedBool2 = in.readBooleanWithDefault(false);
    ProvideAnalyticsData = in.readBooleanWithDefault(false);
    readConfigurationArray(in, StylusTabletButtonFunctions, [&in](auto& values) { in.readIntegerArray(values); });
    CanvasViewBackgroundColor = in.readColorWithDefault(brelo::Color(191, 191, 191, 255));
    GridSettings = in.readSubChunkOneWithDefault<GridSettingsSubChunk>();
    IsDisplayedRecommendCloud = in.readBooleanWithDefault(false);
    TextureCacheCorrectedBaseSize = in.readLongWithDefault(-1);
    LastMangaManuscriptPresetType = in.readIntWithDefault(0);
    LastMangaManuscriptPreset = in.readSubChunks<MangaManuscriptPresetSubChunk>();
    MangaGuidelineColor = in.readColorWithDefault(brelo::Color(0, 0, 128, 127));
    IsStatisticsSent = in.readBooleanWithDefault(false);
    TwitterSelfToken = in.readEncryptedStringWithDefault(empty, opener);
    FacebookSelfToken = in.readEncryptedStringWithDefault(empty, opener);
    AppleSelfToken = in.readEncryptedStringWithDefault(empty, opener);
    adjustmentLayerConfigurationList = in.readSubChunks<EffectConfigurationSubChunk>();
    LastAdjustmentLayer = in.readShortWithDefault(kNoEffectValue);
    LastAdjustmentLayerCategory = in.readShortWithDefault(0);
    colorHistoryArray = in.readSubChunks<ColorSubChunk>();
    reservedDouble3 = in.readDoubleWithDefault(0.0);
    youtubeApiDataExpireDate = in.readDoubleWithDefault(0.0);
    readConfigurationArray(in, EffectHistory, [&in](auto& values) { in.readShortArray(values); });
    readConfigurationArray(in, AdjustmentLayerHistory, [&in](auto& values) { in.readShortArray(values); });
    FreeAnimationCanvasWidth = in.readIntWithDefault(1000);
    FreeAnimationCanvasHeight = in.readIntWithDefault(1000);
    AnimationPlayFPS = in.readIntWithDefault(12);
    veskAccountId = in.readStringWithDefault(empty);
    veskAccountName = in.readStringWithDefault(empty);
    veskAccountSelfToken = in.readEncryptedStringWithDefault(empty, opener);
    veskAccountTokenExpireDate = in.readDoubleWithDefault(0.0);
    reservedSealedTime1 = in.readEncryptedTimeWithDefault(0.0, opener);
    KeyboardLayout = in.readIntWithDefault(isJapaneseLanguage() ? 1 : 0);
    AiExampleSettings = in.readSubChunkOneWithDefault<AiExampleSettingsSubChunk>();
    reservedSealedTime2 = in.readEncryptedTimeWithDefault(0.0, opener);
    reservedSealedTime3 = in.readEncryptedTimeWithDefault(0.0, opener);
    TapGameHighScore = in.readIntWithDefault(0);
    TapGameHighScoreDate = in.readDoubleWithDefault(0.0);
    reservedSealedList2 = in.readEncryptedChunk<BinarySubChunk>(opener);
    reservedDouble4 = in.readDoubleWithDefault(0.0);
    reservedString6 = in.readStringWithDefault(empty);
    ImageExportSettings = in.readSubChunkOneWithDefault<ImageExportSettingsSubChunk>();
    reservedString7 = in.readStringWithDefault(empty);
    reservedDouble5 = in.readDoubleWithDefault(0.0);
    reservedInt3 = in.readIntWithDefault(0);
    RankingCategoryId = in.readIntWithDefault(0);
    canvasFloatingWindows = in.readSubChunkOneWithDefault<CanvasFloatingWindowsSubChunk>();
    FloatingLayerItemHeight = in.readIntWithDefault(51);
    maxFolderNo = in.readIntWithDefault(0);
    lastSelectedMoveDestinationFolderPath = in.readStringWithDefault(empty);
    reservedString8 = in.readStringWithDefault(empty);
    reservedDouble6 = in.readDoubleWithDefault(0.0);
    userAccounts = in.readEncryptedChunk<UserAccountSubChunk>(opener);
    quickSpuitStartUpTime = in.readIntWithDefault(9);
    selectionPalmRejectionType = in.readIntWithDefault(0);
    lastSelectionPalmRejectionTypes = in.readSubChunks<IntegerIntegerSubChunk>();
    AcquiredBrushPatternNoList = in.readSubChunks<AcquiredBrushPatternNoSubChunk>();
    reservedInt4 = in.readIntWithDefault(0);
    GreetingVariant = readByteWithDefault(in, 0);
    reservedByte1 = readByteWithDefault(in, 4);
    IsEditHandles = in.readBooleanWithDefault(true);
    simplifyVerticesStrength = in.readIntWithDefault(0);
    simplifyVerticesAngleThreshold = in.readIntWithDefault(0);
    reservedByte2 = readByteWithDefault(in, 255);
    FirstBootVersion = in.readIntWithDefault(0);
    lastCreateFolderPopupDisplayDate = in.readDoubleWithDefault(0.0);
    aiFeatureUsedCredit = in.readIntWithDefault(-1);
    aiFeatureCreditLimit = in.readIntWithDefault(-1);
    isAiFeatureCreditUpToDate = in.readBooleanWithDefault(false);
    reservedSealedList3 = in.readEncryptedChunk<BinarySubChunk>(opener);
    selectionBrushCursorType = in.readIntWithDefault(kDefaultBrushCursor);
    shapeSelectMode = in.readIntWithDefault(0);
    colorPaletteSetList = in.readSubChunks<ColorPaletteSetSubChunk>();
    readConfigurationArray(in, colorPaletteSetOrder, [&in](auto& values) { in.readIntegerArray(values); });
    commandKeybindConfiguration = in.readSubChunkOneWithDefault<CommandKeybindConfigurationSubChunk>();

    rebuildLookupIndexes();
}

// ---- Dumps ----

brelo::String ConfigurationChunk::toShortString() const {
    brelo::LockScope scope(lock.get());
    return brelo::String(U"Configuration chunk(") + getChunkIdString() + U")" + U"  AppVersion:" + appVersion;
}

brelo::String ConfigurationChunk::toString() const {
    brelo::LockScope scope(lock.get());
    brelo::String text = brelo::String(U"Configuration chunk(") + getChunkIdString() + U")\n";
    ConfigurationDump d(text);
    d.line(U"appVersion", appVersion);
    d.count(U"artInfoArray", artInfoArray.size());
    d.count(U"localArtInfoArray", localArtInfoArray.size());
    d.integer(U"uploadServiceId", uploadServiceId);
    d.line(U"twitterId", twitterId);
    d.line(U"twitterAccount", twitterAccount);
    d.line(U"twitterProfileName", twitterProfileName);
    d.credential(U"twitterToken");
    d.credential(U"twitterTokenSecret");
    d.date(U"twitterTokenExpireDate", twitterTokenExpireDate);
    d.line(U"facebookId", facebookId);
    d.line(U"facebookAccount", facebookAccount);
    d.credential(U"facebookToken");
    d.credential(U"facebookTokenSecret");
    d.date(U"facebookTokenExpireDate", facebookTokenExpireDate);
    d.line(U"googleId", googleId);
    d.credential(U"googlePassword");
    d.credential(U"googleToken");
    d.date(U"googleTokenExpireDate", googleTokenExpireDate);
    d.credential(U"googleRefreshToken");
    d.count(U"paletteArray", paletteArray.size());
    d.line(U"lastArtistName", lastArtistName);
    d.integer(U"artListViewMode", artListViewMode);
    d.integer(U"webSiteAgreement", webSiteAgreement);
    d.integer(U"colorWindowMainPhase", colorWindowMainPhase);
    d.integer(U"colorWindowSubPhase", colorWindowSubPhase);
    d.integer(U"maxArtNo", maxArtNo);
    d.integer(U"pushDeviceToken", pushDeviceToken.length);
    d.boolean(U"noticePublishOnTwitter", noticePublishOnTwitter);
    d.boolean(U"noticePublish", noticePublish);
    d.boolean(U"noticeComment", noticeComment);
    d.boolean(U"successDownloadSample", successDownloadSample);
    d.flags(U"migrationFlag", migrationFlag);
    d.boolean(U"disableTemporarySpuit", disableTemporarySpuit);
    d.integer(U"selectionToolSelectionRangeMode", selectionToolSelectionRangeMode);
    d.boolean(U"uploadMyYouTubeAccount", uploadMyYouTubeAccount);
    d.line(U"deviceName", deviceName);
    d.headed(U"iPenCalibrationValues", iPenCalibrationValues);
    d.flags(U"tipsFlag", tipsFlag);
    d.line(U"deviceUUID", deviceUUID);
    d.headed(U"aPenCalibrationValues", aPenCalibrationValues);
    d.boolean(U"noticeArtLike", noticeArtLike);
    d.boolean(U"noticeArtArtistComment", noticeArtArtistComment);
    d.boolean(U"noticeSystemNews", noticeSystemNews);
    d.integer(U"selectionDigitalStylusType", selectionDigitalStylusType);
    d.real(U"digitalStylusThicknessToPressure", digitalStylusThicknessToPressure);
    d.real(U"digitalStylusOpacityToPressure", digitalStylusOpacityToPressure);
    d.integer(U"digitalStylusButton1Function", digitalStylusButton1Function);
    d.integer(U"digitalStylusButton2Function", digitalStylusButton2Function);
    d.headed(U"digitalStylusConfigurations", digitalStylusConfigurations);
    text += U"  enableDigitalStylusPalmRejection:\n";
    d.integer(U"sdSizeMaxLayerNum", sdSizeMaxLayerNum);
    d.integer(U"hdSizeMaxLayerNum", hdSizeMaxLayerNum);
    d.boolean(U"useExternalStorage", useExternalStorage);
    d.boolean(U"disableCanvasZoomLinearFilter", disableCanvasZoomLinearFilter);
    d.boolean(U"enablePressureSensitivity", enablePressureSensitivity);
    d.real(U"thicknessToPressure", thicknessToPressure);
    d.real(U"opacityToPressure", opacityToPressure);
    d.boolean(U"enableCanvasRotation", enableCanvasRotation);
    d.headed(U"stabilization", stabilization);
    d.headed(U"lastShapeProperties", lastShapeProperties);
    d.integer(U"colorPickerPhase", colorPickerPhase);
    d.strings(U"favoriteFontList", favoriteFontList);
    d.strings(U"fontHistoryList", fontHistoryList);
    d.integer(U"fontListTab", fontListTab);
    d.headed(U"favoriteMaterialList", favoriteMaterialList);
    d.headed(U"materialHistoryList", materialHistoryList);
    d.integer(U"UseFeedbackLoop", UseFeedbackLoop);
    d.integer(U"FreeCanvasWidth", FreeCanvasWidth);
    d.integer(U"FreeCanvasHeight", FreeCanvasHeight);
    d.real(U"FreeDpiCanvasWidth", FreeDpiCanvasWidth);
    d.real(U"FreeDpiCanvasHeight", FreeDpiCanvasHeight);
    d.integer(U"FreeDpiCanvasUnit", FreeDpiCanvasUnit);
    d.integer(U"FreeDpiCanvasDpi", FreeDpiCanvasDpi);
    d.line(U"FCMToken", FCMToken);
    d.real(U"FrameHorizontalSpace", FrameHorizontalSpace);
    d.real(U"FrameVerticalSpace", FrameVerticalSpace);
    d.real(U"FrameThickness", FrameThickness);
    d.real(U"FrameHorizontalInterval", FrameHorizontalInterval);
    d.real(U"FrameVerticalInterval", FrameVerticalInterval);
    d.wide(U"NowEditTime", NowEditTime);
    d.integer(U"ReviewAlertVersion", ReviewAlertVersion);
    d.flags(U"ConfirmFlag", ConfirmFlag);
    d.integer(U"ColorTheme", ColorTheme);
    d.flags(U"ConfigurationFlag", ConfigurationFlag);
    d.credential(U"GoogleAuthenticationData");
    d.vector(U"TouchOffset", TouchOffset);
    for (size_t i = 0; i < pressureThumbArray.size(); ++i) {
        text += U"\tpressureThumbArray";
        text += brelo::String::fromUInt64(i);
        text += U":(";
        text += brelo::String::formatDouble(pressureThumbArray[i].x, "%g");
        text += U",";
        text += brelo::String::formatDouble(pressureThumbArray[i].y, "%g");
        text += U")\n";
    }
    d.wide(U"canvasUsedTime", canvasUsedTime);
    d.line(U"tipsFlag2", brelo::String::formatUInt64(static_cast<uint64_t>(tipsFlag2), "%llx"));
    d.bare(effectConfigurationList);
    d.bracketed(U"gradationDataList[", gradationDataList);
    d.bracketed(U"gradationDataListGrayScale[", gradationDataListGrayScale);
    d.integer(U"TextureCacheSize", TextureCacheSize);
    d.integer(U"TextureCacheBaseSize", TextureCacheBaseSize);
    d.boolean(U"TextureCacheAscendingMode", TextureCacheAscendingMode);
    d.integer(U"MemoryCrashFreeCount", MemoryCrashFreeCount);
    d.integer(U"RamSize", RamSize);
    d.date(U"FirstEditTime", FirstEditTime);
    d.integer(U"DurationFlag", DurationFlag);
    d.bracketed(U"PressureGraphs[", PressureGraphs);
    d.integer(U"LayerItemHeight", LayerItemHeight);
    d.bracketed(U"FillParameters[", FillParameters, U"];");
    d.integer(U"LastEffect", LastEffect);
    d.integer(U"LastEffectCategory", LastEffectCategory);
    d.integer(U"InformationDisplayedVersion", InformationDisplayedVersion);
    d.boolean(U"ConsentPrivacyPolicy", ConsentPrivacyPolicy);
    d.integer(U"ConsentAge", ConsentAge);
    d.date(U"ConsentDate", ConsentDate);
    d.date(U"PrivacyPolicyUpdateDate", PrivacyPolicyUpdateDate);
    d.boolean(U"LogeedInHuawei", LogeedInHuawei);
    d.line(U"HuaweiDisplayName", HuaweiDisplayName);
    d.line(U"UserCountry", UserCountry);
    d.line(U"AppleId", AppleId);
    d.line(U"AppleAccount", AppleAccount);
    d.credential(U"AppleToken");
    d.date(U"AppleTokenExpireDate", AppleTokenExpireDate);
    d.line(U"SignInWithAppleID", SignInWithAppleID);
    d.one(U"SpecialSettings", SpecialSettings);
    d.credential(U"ClipUploadToken");
    d.date(U"lastSuggestTrackingDate", lastSuggestTrackingDate);
    d.flags(U"FirebaseEventFlag", FirebaseEventFlag);
    d.bracketed(U"CanvasSizeRowParameters[", CanvasSizeRowParameters, U"];");
    d.date(U"firstBootDate", firstBootDate);
    d.integer(U"ScalingMethod", ScalingMethod);
    d.boolean(U"TrackRequested", TrackRequested);
    d.boolean(U"digitalStylusDisplayBrushSize", digitalStylusDisplayBrushSize);
    d.integer(U"CloudStorageFlag", CloudStorageFlag);
    d.integer(U"SpuitReferenceLayerType", SpuitReferenceLayerType);
    d.integer(U"SpuitReferenceLayerTypeSelection", SpuitReferenceLayerTypeSelection);
    d.date(U"InitialConfigurationLastFetchDate", InitialConfigurationLastFetchDate);
    d.vector(U"ReferenceWindowPosition", ReferenceWindowPosition);
    d.vector(U"ReferenceWindowSize", ReferenceWindowSize);
    d.bracketed(U"ReferenceImageList[", ReferenceImageList);
    d.integer(U"CurrentReferenceImageID", CurrentReferenceImageID);
    d.integer(U"DesiredColumnCount", DesiredColumnCount);
    d.headed(U"FileDialogLastFilterIndexes", FileDialogLastFilterIndexes);
    d.line(U"PrivacyConfirmedCountry", PrivacyConfirmedCountry);
    d.integer(U"PrivacyConfirmedAge", PrivacyConfirmedAge);
    d.boolean(U"ProvideAnalyticsData", ProvideAnalyticsData);
    d.values(U"StylusTabletButtonFunctions[", StylusTabletButtonFunctions);
    d.color(U"CanvasViewBackgroundColor", CanvasViewBackgroundColor);
    d.one(U"GridSettings", GridSettings);
    d.boolean(U"IsDisplayedRecommendCloud", IsDisplayedRecommendCloud);
    d.integer(U"TextureCacheCorrectedBaseSize", TextureCacheCorrectedBaseSize);
    d.integer(U"LastMangaManuscriptPresetType", LastMangaManuscriptPresetType);
    d.bracketed(U"LastMangaManuscriptPreset[", LastMangaManuscriptPreset);
    d.color(U"MangaGuidelineColor", MangaGuidelineColor);
    d.boolean(U"IsStatisticsSent", IsStatisticsSent);
    d.credential(U"TwitterSelfToken");
    d.credential(U"FacebookSelfToken");
    d.credential(U"AppleSelfToken");
    d.bare(adjustmentLayerConfigurationList);
    d.integer(U"LastAdjustmentLayer", LastAdjustmentLayer);
    d.integer(U"LastAdjustmentLayerCategory", LastAdjustmentLayerCategory);
    d.count(U"colorHistoryArray", colorHistoryArray.size());
    d.date(U"youtubeApiDataExpireDate", youtubeApiDataExpireDate);
    d.values(U"EffectHistory[", EffectHistory);
    d.values(U"AdjustmentLayerHistory[", AdjustmentLayerHistory);
    d.integer(U"FreeAnimationCanvasWidth", FreeAnimationCanvasWidth);
    d.integer(U"FreeAnimationCanvasHeight", FreeAnimationCanvasHeight);
    d.integer(U"AnimationPlayFPS", AnimationPlayFPS);
    d.line(U"veskAccountId", veskAccountId);
    d.line(U"veskAccountName", veskAccountName);
    d.credential(U"veskAccountSelfToken");
    d.date(U"veskAccountTokenExpireDate", veskAccountTokenExpireDate);
    d.integer(U"KeyboardLayout", KeyboardLayout);
    d.one(U"AiExampleSettings", AiExampleSettings);
    d.integer(U"TapGameHighScore", TapGameHighScore);
    d.date(U"TapGameHighScoreDate", TapGameHighScoreDate);
    d.one(U"ImageExportSettings", ImageExportSettings);
    d.integer(U"RankingCategoryId", RankingCategoryId);
    d.integer(U"FloatingLayerItemHeight", FloatingLayerItemHeight);
    d.integer(U"maxFolderNo", maxFolderNo);
    d.line(U"lastSelectedMoveDestinationFolderPath", lastSelectedMoveDestinationFolderPath);
    d.count(U"userAccounts", userAccounts.value.size());
    // The records mask their own tokens.
    d.bare(userAccounts.value);
    d.integer(U"quickSpuitStartUpTime", quickSpuitStartUpTime);
    d.integer(U"selectionPalmRejectionType", selectionPalmRejectionType);
    d.headed(U"lastSelectionPalmRejectionTypes", lastSelectionPalmRejectionTypes);
    d.bracketed(U"AcquiredBrushPatternNoList[", AcquiredBrushPatternNoList);
    d.integer(U"GreetingVariant", GreetingVariant);
    d.boolean(U"IsEditHandles", IsEditHandles);
    d.integer(U"simplifyVerticesStrength", simplifyVerticesStrength);
    d.integer(U"simplifyVerticesAngleThreshold", simplifyVerticesAngleThreshold);
    d.integer(U"FirstBootVersion", FirstBootVersion);
    d.date(U"lastCreateFolderPopupDisplayDate", lastCreateFolderPopupDisplayDate);
    d.integer(U"aiFeatureUsedCredit", aiFeatureUsedCredit);
    d.integer(U"aiFeatureCreditLimit", aiFeatureCreditLimit);
    d.boolean(U"isAiFeatureCreditUpToDate", isAiFeatureCreditUpToDate);
    d.integer(U"selectionBrushCursorType", selectionBrushCursorType);
    d.integer(U"shapeSelectMode", shapeSelectMode);
    d.bracketed(U"colorPaletteSetList[", colorPaletteSetList);
    text += U"  colorPaletteSetOrder: { ";
    for (int32_t id : colorPaletteSetOrder) {
        text += brelo::String::fromInt(id);
        text += U" ";
    }
    text += U"}\n";
    return text;
}

// ---- Process-wide record and its file ----

ConfigurationChunk* ConfigurationChunk::getConfigurationChunk() {
    static std::once_flag once;
    static ConfigurationChunk* instance = nullptr;
    std::call_once(once, [] { instance = createConfigurationChunk().release(); });
    configurationCreated.store(true);
    return instance;
}

bool ConfigurationChunk::isConfigurationChunkCreated() {
    return configurationCreated.load();
}

std::unique_ptr<ConfigurationChunk> ConfigurationChunk::createConfigurationChunk() {
    std::unique_ptr<ConfigurationChunk> record;
    try {
        record = loadConfigurationChunk();
    } catch (const brelo::Exception& e) {
        reportConfigurationError(kReportLoadFailed, e);
    } catch (const std::bad_alloc& e) {
        reportConfigurationError(kReportLoadFailed, outOfMemoryException(e));
    }
    if (!record) {
        record = std::make_unique<ConfigurationChunk>();
    }
    try {
        record->updateOnStart();
    } catch (const brelo::Exception& e) {
        reportConfigurationError(kReportStartupUpdateFailed, e);
    } catch (const std::bad_alloc& e) {
        reportConfigurationError(kReportStartupUpdateFailed, outOfMemoryException(e));
    }
    return record;
}

std::unique_ptr<ConfigurationChunk> ConfigurationChunk::openConfigurationChunkFile(const brelo::String& path) {
    const brelo::File file(path);
    if (!file.exists()) {
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    {
        brelo::FileInputStream stream(file);
        struct CloseStream {
            brelo::FileInputStream& stream;
            ~CloseStream() {
                try {
                    stream.close();
                } catch (...) {
                    // Closing a file that was only read loses nothing.
                }
            }
        } closeStream{stream};
        const int64_t size = stream.available();
        if (size < kChunkFrameLength || size > kMaxFileLength) {
            return nullptr;
        }
        bytes.resize(static_cast<size_t>(size));
        int32_t filled = 0;
        while (filled < static_cast<int32_t>(size)) {
            const int32_t count = stream.read(bytes.data(), filled, static_cast<int32_t>(size) - filled);
            if (count <= 0) {
                return nullptr;
            }
            filled += count;
        }
    }
    // The file's last chunk must be whole: its trailer leads back to a header whose
    // length agrees with it.
    auto intAt = [&bytes](size_t offset) {
        return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
                                    static_cast<uint32_t>(bytes[offset + 2]) << 8 | static_cast<uint32_t>(bytes[offset + 3]));
    };
    const int64_t trailer = intAt(bytes.size() - 4);
    const int64_t lastLength = -trailer - 8;
    const int64_t lastStart = static_cast<int64_t>(bytes.size()) - lastLength - kChunkFrameLength;
    if (lastLength < 0 || lastStart < 0 || intAt(static_cast<size_t>(lastStart) + 4) != lastLength) {
        return nullptr;
    }
    ChunkInputStream in(new brelo::ByteArrayInputStream(bytes.data(), static_cast<int32_t>(bytes.size())),
                        static_cast<int64_t>(bytes.size()));
    if (in.startChunk() != kChunkId) {
        return nullptr;
    }
    auto record = std::make_unique<ConfigurationChunk>();
    record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    in.endChunk();
    return record;
}

std::unique_ptr<ConfigurationChunk> ConfigurationChunk::loadConfigurationChunk() {
    const brelo::String folderPath = ApplicationUtil::getSettingsDirectoryPath();
    if (folderPath.empty()) {
        return std::make_unique<ConfigurationChunk>();
    }
    const brelo::File folder(folderPath);
    const brelo::File file(ApplicationUtil::getSettingsFilePath(ApplicationUtil::kSettingsFileIndex));
    const brelo::File temporary(ApplicationUtil::getSettingsFilePath(kTemporaryFileIndex));
    const brelo::File backup(ApplicationUtil::getSettingsFilePath(kBackupFileIndex));

    if (!folder.exists()) {
        const brelo::File legacy(ApplicationUtil::getLegacySettingsDirectoryPath());
        if (!legacy.exists() || !legacy.isDirectory()) {
            return std::make_unique<ConfigurationChunk>();
        }
        legacy.moveTo(folder);
    }

    try {
        if (auto record = openConfigurationChunkFile(file.toString())) {
            storeLastConfigurationError(nullptr);
            return record;
        }
    } catch (const brelo::Exception& e) {
        reportConfigurationError(kReportLoadFailed, e);
    }

    for (const brelo::File* fallBack : {&temporary, &backup}) {
        std::unique_ptr<ConfigurationChunk> record;
        try {
            record = openConfigurationChunkFile(fallBack->toString());
        } catch (const brelo::Exception& e) {
            reportConfigurationError(kReportLoadFailed, e);
        }
        if (!record) {
            continue;
        }
        if (file.exists()) {
            file.remove();
        }
        if (fallBack == &temporary) {
            temporary.moveTo(file);
        } else {
            backup.copyFileTo(file);
        }
        storeLastConfigurationError(nullptr);
        return record;
    }
    return std::make_unique<ConfigurationChunk>();
}

void ConfigurationChunk::save(bool force) {
    brelo::LockScope scope(lock.get());
    if (!force && !modified) {
        return;
    }
    try {
        writeConfigurationFile();
        modified = false;
    } catch (const brelo::Exception& e) {
        reportConfigurationError(kReportSaveFailed, e);
        throw brelo::Exception(e);
    } catch (const std::bad_alloc& e) {
        reportConfigurationError(kReportSaveFailed, outOfMemoryException(e));
        throw;
    }
}

void ConfigurationChunk::saveWithoutThrowing(bool force) {
    try {
        save(force);
    } catch (const brelo::Exception& e) {
        reportConfigurationError(kReportSaveWithoutThrowing, e);
    }
}

void ConfigurationChunk::writeConfigurationFile() {
    brelo::LockScope scope(lock.get());
    const brelo::File folder(ApplicationUtil::getSettingsDirectoryPath());
    const brelo::File file(ApplicationUtil::getSettingsFilePath(ApplicationUtil::kSettingsFileIndex));
    const brelo::File temporary(ApplicationUtil::getSettingsFilePath(kTemporaryFileIndex));
    if (!folder.exists()) {
        folder.createDirectories();
    }
    // A save that stopped after removing the file left the only copy in the temporary
    // file: it becomes the file before the temporary file is written again.
    if (!file.exists() && temporary.exists()) {
        bool complete = false;
        try {
            complete = openConfigurationChunkFile(temporary.toString()) != nullptr;
        } catch (const brelo::Exception&) {
        }
        if (complete) {
            temporary.moveTo(file);
        }
    }
    {
        ChunkOutputStream chunk;
        serialize(chunk);
        brelo::FileOutputStream out(temporary);
        out.write(chunk.getBuffer(), 0, chunk.getLength());
        out.flush();
        out.close();
    }
    if (file.exists()) {
        file.remove();
    }
    temporary.moveTo(file);
}

void ConfigurationChunk::backupConfigurationFile() {
    if (!lock) {
        return;
    }
    try {
        brelo::LockScope scope(lock.get());
        const brelo::File file(ApplicationUtil::getSettingsFilePath(ApplicationUtil::kSettingsFileIndex));
        const brelo::File backup(ApplicationUtil::getSettingsFilePath(kBackupFileIndex));
        if (!backup.exists() || backup.getLastModifiedTime() < brelo::SystemClock::getCurrentTime() - kBackupInterval) {
            file.copyFileTo(backup);
        }
    } catch (const brelo::Exception& e) {
        reportConfigurationError(kReportBackupFailed, e);
    } catch (const std::bad_alloc& e) {
        reportConfigurationError(kReportBackupFailed, outOfMemoryException(e));
    }
}

void ConfigurationChunk::reportConfigurationError(int32_t code, const brelo::Exception& exception) {
    if (ConfigurationErrorReporter* reporter = configurationErrorReporter.load()) {
        reporter->report(code, exception.getMessage());
    }
    storeLastConfigurationError(new brelo::Exception(exception));
}

std::unique_ptr<brelo::Exception> ConfigurationChunk::takeLastConfigurationError() {
    return std::unique_ptr<brelo::Exception>(lastConfigurationError.exchange(nullptr));
}

brelo::String ConfigurationChunk::getConfigurationErrorMessage(const brelo::Exception& exception) {
    brelo::String format = brelo::StringUtil::localize(brelo::String(kErrorMessageKey));
    for (size_t at = format.find(U"%@"); at != brelo::String::npos; at = format.find(U"%@", at + 3)) {
        format.replace(at, 2, U"%ls");
    }
    const brelo::String message = brelo::ErrorUtil::getExceptionMessage(exception);
    return brelo::StringUtil::format(format, message.c_str());
}

bool ConfigurationChunk::isJapaneseLanguage() {
    return brelo::StringUtil::localize(brelo::String(ApplicationUtil::kLanguageKey)) == brelo::String(kJapaneseLanguage);
}

void ConfigurationChunk::setErrorReporter(ConfigurationErrorReporter* reporter) {
    configurationErrorReporter.store(reporter);
}


// ---- Upkeep ----

std::unique_ptr<EffectConfigurationSubChunk> ConfigurationChunk::getEffectConfiguration(int32_t effectType) const {
    brelo::LockScope scope(lock.get());
    const int16_t type = static_cast<int16_t>(effectType);
    for (const auto& entry : effectConfigurationList) {
        if (entry->EffectType == type) {
            return std::make_unique<EffectConfigurationSubChunk>(*entry);
        }
    }
    return nullptr;
}

void ConfigurationChunk::removeAcquiredBrushPatternNo(int32_t number) {
    brelo::LockScope scope(lock.get());
    for (auto entry = AcquiredBrushPatternNoList.begin(); entry != AcquiredBrushPatternNoList.end(); ++entry) {
        if ((*entry)->getBrushPatternNo() == number) {
            AcquiredBrushPatternNoList.erase(entry);
            markModified();
            return;
        }
    }
}

bool ConfigurationChunk::removeColorPaletteSet(int32_t paletteId) {
    brelo::LockScope scope(lock.get());
    auto set = std::find_if(colorPaletteSetList.begin(), colorPaletteSetList.end(),
                            [paletteId](const auto& entry) { return entry->PaletteID == paletteId; });
    if (set == colorPaletteSetList.end()) {
        return false;
    }
    auto position = std::find(colorPaletteSetOrder.begin(), colorPaletteSetOrder.end(), paletteId);
    if (position != colorPaletteSetOrder.end()) {
        colorPaletteSetOrder.erase(position);
    }
    colorPaletteSetList.erase(set);
    markModified();
    return true;
}

void ConfigurationChunk::removeFloatingWindowKind(int32_t windowKind) {
    brelo::LockScope scope(lock.get());
    if (canvasFloatingWindows) {
        canvasFloatingWindows->removeFromWindowOrder(windowKind);
    }
    markModified();
}

void ConfigurationChunk::normalizeColorPaletteSets() {
    brelo::LockScope scope(lock.get());
    std::vector<int32_t> order = colorPaletteSetOrder;
    std::vector<bool> matched(order.size(), false);
    std::vector<int32_t> missing;
    for (const auto& set : colorPaletteSetList) {
        bool found = false;
        for (size_t j = 0; j < order.size(); ++j) {
            if (order[j] == set->PaletteID) {
                matched[j] = true;
                found = true;
            }
        }
        if (!found) {
            missing.push_back(set->PaletteID);
        }
    }
    for (size_t j = order.size(); j > 0; --j) {
        if (!matched[j - 1]) {
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(j - 1));
        }
    }
    order.insert(order.end(), missing.begin(), missing.end());
    colorPaletteSetOrder = order;
    markModified();

    // Old ids are looked up in the order as it stood before renumbering, so a position that
    // already took a new id is never taken for an old one.
    const std::vector<int32_t> stored = colorPaletteSetOrder;
    for (size_t i = 0; i < colorPaletteSetList.size(); ++i) {
        ColorPaletteSetSubChunk& set = *colorPaletteSetList[i];
        const int32_t newId = static_cast<int32_t>(i);
        if (set.PaletteID == newId) {
            continue;
        }
        auto position = std::find(stored.begin(), stored.end(), set.PaletteID);
        if (position != stored.end()) {
            order[static_cast<size_t>(position - stored.begin())] = newId;
        }
        set.PaletteID = newId;
    }
    colorPaletteSetOrder = order;
    markModified();
}

void ConfigurationChunk::resetMemoryCrashFreeCount() {
    brelo::LockScope scope(lock.get());
    MemoryCrashFreeCount = 0;
    markModified();
}

void ConfigurationChunk::resetDigitalStylusSettings() {
    brelo::LockScope scope(lock.get());
    setSelectionPalmRejectionType(0);
    digitalStylusConfigurations.clear();
    markModified();
    lastSelectionPalmRejectionTypeMap.clear();
    lastSelectionPalmRejectionTypes.clear();
    markModified();
    setDigitalStylusButton1Function(kDefaultStylusButtonFunction);
    setDigitalStylusButton2Function(kDefaultStylusButtonFunction);
    for (size_t i = 0; i < StylusTabletButtonFunctions.size(); ++i) {
        setStylusTabletButtonFunction(static_cast<int32_t>(i), kDefaultTabletButtonFunction);
    }
    setDigitalStylusDisplayBrushSize(true);
    setConfigurationFlag(kFlagStylusDisplayCross, false);
    setConfigurationFlag(kFlagStylusBarrelRoll, false);
    setSelectionBrushCursorType(kDefaultBrushCursor);
}

}  // namespace veskpaint
