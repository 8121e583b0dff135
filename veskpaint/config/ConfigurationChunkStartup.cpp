#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Random.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/EncryptionFunction.h"
#include "veskpaint/chunk/EncryptionUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/config/ConfigurationServices.h"

namespace veskpaint {

namespace {

constexpr char32_t kBrushPreviewCacheName[] = U"brush_preview";
constexpr int32_t kLocalDataStorage = 0;
constexpr uint8_t kGreetingVariantA = 1;
constexpr uint8_t kGreetingVariantB = 255;
constexpr int32_t kLargeDeviceCanvasSize = 2000;
constexpr uint32_t kMigrationDone = 0x2;
constexpr uint32_t kRestoreBits = ArtInfoSubChunk::kRestoreFlagRestoringAutomatic | ArtInfoSubChunk::kRestoreFlagRestoredMetaInfo;
constexpr int32_t kLayerItemHeight = 75;
constexpr int32_t kMigratedFirstBootVersion = 130103;
constexpr int32_t kOldStylusButtonFunction = 4;
constexpr int32_t kOldStylusButton2Function = 0;
constexpr int32_t kStylusWithOldPalmRejection1 = 11;
constexpr int32_t kStylusWithOldPalmRejection2 = 13;

// Versions at which stored settings changed their meaning.
constexpr int32_t kGoogleSignInReplaced = 40302;
constexpr int32_t kPressureSensitivityDefault = 50100;
constexpr int32_t kStylusButtonsRenumbered = 50508;
constexpr int32_t kArtListsReordered = 60000;
constexpr int32_t kLayerItemHeightChanged = 70000;
constexpr int32_t kPopupToolPositionAdded = 90000;
constexpr int32_t kPalmRejectionReset = 90202;
constexpr int32_t kStatisticsMarked = 100006;
constexpr int32_t kAppleTokenSealed = 100008;
constexpr int32_t kAccountsIntroduced = 120104;
constexpr int32_t kBrushPreviewFirst = 130000;
constexpr int32_t kBrushPreviewRebuilt = 130104;
constexpr int32_t kBrushPreviewKept = 130122;
constexpr int32_t kBrushPreviewLast = 140000;

// A decimal version as the C library reads it: white space, a sign, then digits up to the
// first other character. False when it does not start with a number or leaves 32 bits.
bool parseVersion(const brelo::String& text, int32_t& version) {
    const std::string utf8 = text.toUtf8();
    const char* begin = utf8.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    version = static_cast<int32_t>(value);
    return true;
}

}  // namespace

void ConfigurationChunk::updateOnStart() {
    brelo::LockScope scope(lock.get());
    bool firstBootDateSet = false;
    if (firstBootDate == 0.0) {
        firstBootDate = brelo::SystemClock::getCurrentTime();
        markModified();
        firstBootDateSet = true;
    }
    addBuiltInBrushPatternNos();
    normalizeColorPaletteSets();

    ApplicationUtil::initialize();
    const int32_t version = ApplicationUtil::getVersionNumber();
    const brelo::String versionText = brelo::String::fromInt(version);
    if (!appVersion.empty()) {
        if (appVersion == versionText) {
            if (firstBootDateSet) {
                save(true);
            }
            return;
        }
        previousAppVersion = appVersion;
        appVersion = versionText;
        markModified();
        int32_t previous = 0;
        if (!parseVersion(previousAppVersion, previous)) {
            return;
        }
        const bool saved = migrateFromVersion(previous);
        if (!saved || firstBootDateSet) {
            save(true);
        }
        return;
    }

    isFirstLaunch = true;
    appVersion = versionText;
    FirstBootVersion = version;
    deviceUUID = ApplicationUtil::generateUuid();
    makeSealers();
    markModified();
    brelo::Random random(static_cast<int64_t>(brelo::SystemClock::getCurrentTimeMillis()));
    storeOnChange(GreetingVariant, random.next(1) == 1 ? kGreetingVariantB : kGreetingVariantA);
    int64_t baseSize = 0;
    if (ConfigurationServices::estimateTextureMemory(baseSize)) {
        TextureCacheBaseSize = baseSize;
        TextureCacheCorrectedBaseSize = baseSize;
        TextureCacheSize = baseSize;
    }
    TextureCacheAscendingMode = false;
    MemoryCrashFreeCount = 0;
    RamSize = static_cast<int64_t>(brelo::DeviceInformation::getTotalMemorySize());
    if (RamSize >= kLargeMemoryDevice) {
        FreeCanvasWidth = kLargeDeviceCanvasSize;
        FreeCanvasHeight = kLargeDeviceCanvasSize;
    }
    save(true);
}

bool ConfigurationChunk::migrateFromVersion(int32_t previous) {
    brelo::LockScope scope(lock.get());
    setMigrationFlag(kMigrationDone, true);

    if (previous <= kGoogleSignInReplaced) {
        setGoogleId(brelo::String());
        setGoogleToken(brelo::String());
        setGoogleRefreshToken(brelo::String());
        setGoogleTokenExpireDate(0.0);
        setEnablePressureSensitivity(true);
    } else if (previous < kPressureSensitivityDefault) {
        setEnablePressureSensitivity(true);
    }
    if (previous <= kStylusButtonsRenumbered) {
        if (digitalStylusButton1Function == kOldStylusButtonFunction) {
            setDigitalStylusButton1Function(kDefaultStylusButtonFunction);
        }
        if (digitalStylusButton2Function == kOldStylusButton2Function) {
            setDigitalStylusButton2Function(kDefaultStylusButtonFunction);
        }
    }
    for (auto* list : {&artInfoArray, &localArtInfoArray}) {
        for (auto& art : *list) {
            art->setRestoreFlag(art->getRestoreFlag() & ~kRestoreBits);
        }
    }
    if (previous < kArtListsReordered) {
        setInformationDisplayedVersion(previous);
        ConfigurationServices::sortArtInfos(*this);
    }

    bool saved = false;
    bool convertPalmRejection = true;
    if (previous < kAccountsIntroduced) {
        // The chain: each older version runs its own step and every later one.
        if (previous <= kLayerItemHeightChanged) {
            setLayerItemHeight(kLayerItemHeight);
        }
        if (previous < kPopupToolPositionAdded &&
            (brelo::DeviceInformation::getDeviceTypeGroup() & kDeviceTypeGroupByte) == 0) {
            setToolPosition(kToolPositionPopup);
        }
        if (previous < kPalmRejectionReset && (selectionDigitalStylusType == kStylusWithOldPalmRejection1 ||
                                                selectionDigitalStylusType == kStylusWithOldPalmRejection2)) {
            setEnableDigitalStylusPalmRejection(false);
            setSelectionPalmRejectionType(0);
        }
        if (previous <= kStatisticsMarked && !UserCountry.empty()) {
            setIsStatisticsSent(true);
        }
        if (previous <= kAppleTokenSealed) {
            if (AppleToken != AppleSelfToken.value) {
                AppleSelfToken.value = AppleToken;
                AppleSelfToken.needsSeal = true;
                markModified();
            }
            setAppleToken(brelo::String());
        }
        setPrivacyConfirmedCountry(brelo::String());
        ConfigurationServices::migrateAccounts(*this, previous);
    } else {
        saved = ConfigurationServices::migrateAccounts(*this, previous);
        if (previous >= kBrushPreviewFirst) {
            convertPalmRejection = false;
            if (previous < kBrushPreviewRebuilt) {
                storeOnChange(FirstBootVersion, kMigratedFirstBootVersion);
                removeBrushPreviewCache();
                saved = true;
            } else if (previous < kBrushPreviewKept) {
                removeBrushPreviewCache();
                saved = true;
            } else if (previous < kBrushPreviewLast) {
                removeBrushPreviewCache();
            }
        }
    }
    if (convertPalmRejection) {
        if (enableDigitalStylusPalmRejection) {
            const int32_t stylus = selectionDigitalStylusType;
            const int32_t type = getDefaultPalmRejectionType(stylus, false);
            setSelectionPalmRejectionType(type);
            if (stylus != 0) {
                setLastSelectionPalmRejectionType(stylus, type);
            }
            setEnableDigitalStylusPalmRejection(false);
        } else {
            setSelectionPalmRejectionType(0);
        }
        storeOnChange(FirstBootVersion, kMigratedFirstBootVersion);
        removeBrushPreviewCache();
        saved = true;
    }
    if (saved) {
        save(true);
    }
    return saved;
}

void ConfigurationChunk::removeBrushPreviewCache() {
    brelo::LockScope scope(lock.get());
    const brelo::String dataFolder = brelo::FileSystem::getApplicationDataDirectoryPath(kLocalDataStorage);
    if (dataFolder.empty()) {
        return;
    }
    const brelo::File cache(dataFolder + U"/" + kBrushPreviewCacheName);
    if (cache.exists()) {
        cache.remove();
    }
}

}  // namespace veskpaint
