#include "veskpaint/app/ApplicationUtil.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/engine/Random.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/util/StringUtil.h"
#include "compat/uet/UetClient.h"
#include "compat/win32/DateTime.h"
#include "compat/win32/Rpc.h"
#include "veskpaint/app/ApplicationServices.h"
#include "veskpaint/app/ApplicationSettingsReader.h"
#include "veskpaint/app/ApplicationVersion.h"
#include "veskpaint/app/FirebaseEventNotifier.h"
#include "veskpaint/app/RemoteCountrySource.h"

namespace veskpaint {

namespace {

using brelo::String;

// The advertiser's tag of the conversion tracking.
constexpr char16_t kConversionTagIdentifier[] = u"187204551";
// The store's product identifier: this system is not sold through an application store.
constexpr char16_t kStoreProductIdentifier[] = u"";
constexpr char32_t kCountryCaseLocale[] = U"en-US";
constexpr char32_t kUsCountry[] = U"US";
constexpr char32_t kJapanCountry[] = U"JP";
constexpr int64_t kFileTimeOf1970 = 116444736000000000LL;
constexpr double kFileTimeUnitsPerSecond = 10000000.0;
constexpr char16_t kDatePicture[] = u"yyyy-MM-dd";
constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001B3ULL;

constexpr const char32_t* kGdprRegions[] = {U"AT", U"BE", U"BG", U"CY", U"CZ", U"DE", U"DK", U"EE", U"ES", U"FI",
                                            U"FR", U"GB", U"GR", U"HR", U"HU", U"IE", U"IS", U"IT", U"LI", U"LT",
                                            U"LU", U"LV", U"MT", U"NL", U"NO", U"PL", U"PT", U"RO", U"SE", U"SI",
                                            U"SK", U"AX", U"GF", U"GP", U"MQ", U"RE", U"YT", U"GI", U"SJ"};

constexpr const char32_t* kCloudTipKeys[] = {U"Cloud_Merit_AutomaticBackup", U"Cloud_Merit_EasyDataTransfer",
                                             U"Cloud_Merit_SynchronizationMultipleDevices",
                                             U"Cloud_Merit_ReducedStorage", U"Cloud_Merit_NoWorriesDeviceDamage"};

struct ErrorMessageEntry {
    uint64_t code;
    const char32_t* key;
};

constexpr ErrorMessageEntry kErrorMessages[] = {
    {0xB001000100000000ULL, U"VectorPlayer_Error_File_Damaged"},
    {0xB001000200000000ULL, U"VectorPlayer_Error_File_Invalid_Format"},
    {0xB002000100000000ULL, U"VectorPlayer_Error_Chunk_Invalid_Value"},
    {0xB002000200000000ULL, U"VectorPlayer_Error_Chunk_Inconsistent"},
    {0xB003000100000000ULL, U"VectorPlayer_Error_NotSupport_OverLayerNum"},
    {0xC001000100000000ULL, U"VectorConverter_Error_File_No_Complete_Image"},
    {0xC001000200000000ULL, U"VectorConverter_Error_File_Invalid_Complete_Image"},
    {0xC002000100000000ULL, U"VectorConverter_Error_Movie_Failed_Initialize"},
    {0xC002000200000000ULL, U"VectorConverter_Error_Movie_Failed_Create"},
    {0xC002000300000000ULL, U"VectorConverter_Error_Movie_No_Support_Format"},
    {0xCE00000100000000ULL, U"Chunk_Error_Read"},
    {0xCE00000200000000ULL, U"Chunk_Error_Write"},
    {0xD001000100000000ULL, U"AnimationConverter_Error_Failed_Start_Encode"},
};

// Written once by initialize, read-only afterwards.
struct ApplicationInformation {
    String applicationName;
    String displayName;
    String applicationIdentifier;
    String versionString;
    String fullVersionString;
    String versionText;
    std::atomic<int> versionNumber{-1};
};

ApplicationInformation& information() {
    static ApplicationInformation instance;
    return instance;
}

std::once_flag& initializeOnce() {
    static std::once_flag flag;
    return flag;
}

struct Seams {
    std::mutex mutex;
    std::shared_ptr<const ApplicationSettingsReader> settingsReader;
    std::shared_ptr<const RemoteCountrySource> countrySource;
};

Seams& seams() {
    static Seams instance;
    return instance;
}

std::shared_ptr<const ApplicationSettingsReader> settingsReader() {
    std::lock_guard<std::mutex> hold(seams().mutex);
    return seams().settingsReader;
}

std::shared_ptr<const RemoteCountrySource> countrySource() {
    std::lock_guard<std::mutex> hold(seams().mutex);
    return seams().countrySource;
}

std::atomic<int>& cloudTipIndex() {
    static std::atomic<int> index{ApplicationUtil::kCloudTipCount - 1};
    return index;
}

struct ConversionTracking {
    std::mutex mutex;
    std::unique_ptr<uet::UetClient> client;
};

ConversionTracking& conversionTracking() {
    static ConversionTracking instance;
    return instance;
}

bool isAnalyticsAllowed() {
    const auto reader = settingsReader();
    return reader && reader->isProvideAnalyticsData();
}

// The localized text of a key, or empty when no table has one.
String localizedOrEmpty(const char32_t* key) {
    const String keyText(key);
    String text = brelo::StringUtil::localize(keyText);
    return text == keyText ? String() : text;
}

brelo::Exception systemFailure(const char32_t* prefix, uint32_t error) {
    return brelo::Exception(ApplicationUtil::kSystemFailure,
                            String(prefix) + brelo::ErrorUtil::getStringFromWin32Error(error));
}

}  // namespace

void ApplicationUtil::initialize() {
    std::call_once(initializeOnce(), [] {
        ApplicationInformation& info = information();
        info.applicationName = String(kApplicationName);
        const String language = getLanguage();
        info.displayName = info.applicationName;
        if (language != String(kJapaneseLanguage)) {
            const String localizedName = localizedOrEmpty(kLocalizedNameKey);
            if (!localizedName.empty()) {
                info.displayName = localizedName;
            }
        }
        info.applicationIdentifier = String(kApplicationIdentifier);
        const int number = parseVersionNumber(String(build::kVersionString).toUtf8());
        info.versionString = String(build::kVersionString);
        info.fullVersionString = String(build::kFullVersionString);
        const String versionFormat = brelo::StringUtil::replaceAll(
            brelo::StringUtil::localize(String(kVersionTitleKey)), String(U"%@"), String(U"%ls"));
        info.versionText = brelo::StringUtil::format(versionFormat, info.versionString.c_str());
        info.versionNumber.store(number);
    });
}

const String& ApplicationUtil::getApplicationName() { return information().applicationName; }
const String& ApplicationUtil::getDisplayName() { return information().displayName; }
const String& ApplicationUtil::getApplicationIdentifier() { return information().applicationIdentifier; }
const String& ApplicationUtil::getVersionString() { return information().versionString; }
const String& ApplicationUtil::getFullVersionString() { return information().fullVersionString; }
const String& ApplicationUtil::getVersionText() { return information().versionText; }
int ApplicationUtil::getVersionNumber() { return information().versionNumber.load(); }

String ApplicationUtil::getApplicationNameText() {
    return String(kApplicationName);
}

String ApplicationUtil::getVersionNumberText(int versionNumber) {
    return brelo::StringUtil::format(brelo::StringUtil::localize(String(kVersionNumberTitleKey)),
                                     (versionNumber / 10000) % 100, (versionNumber / 100) % 100, versionNumber % 100);
}

int ApplicationUtil::parseVersionNumber(const std::string& version) {
    int number = 0;
    size_t begin = 0;
    while (true) {
        const size_t end = version.find('.', begin);
        number = number * 100 + std::stoi(version.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) {
            return number;
        }
        begin = end + 1;
    }
}

String ApplicationUtil::getLanguage() {
    const String language = localizedOrEmpty(kLanguageKey);
    return language.empty() ? String(kDefaultLanguage) : language;
}

String ApplicationUtil::getCountryCode() {
    String country;
    if (const auto source = countrySource()) {
        country = source->getCountry();
    }
    if (country.empty()) {
        try {
            country = brelo::DeviceInformation::getHomeRegion();
        } catch (...) {
            // A system that cannot say its region leaves the country unknown.
            country = String();
        }
    }
    return brelo::StringUtil::toUpperCaseForLocale(country, String(kCountryCaseLocale));
}

int ApplicationUtil::classifyRegion(const String& countryCode) {
    if (countryCode == String(kUsCountry)) {
        return kRegionUs;
    }
    if (countryCode == String(kJapanCountry)) {
        return kRegionJapan;
    }
    for (const char32_t* region : kGdprRegions) {
        if (countryCode == String(region)) {
            return kRegionGdpr;
        }
    }
    return kRegionOther;
}

int ApplicationUtil::getRegionType() { return classifyRegion(getCountryCode()); }
bool ApplicationUtil::isGdprRegion() { return getRegionType() == kRegionGdpr; }
bool ApplicationUtil::isUsRegion() { return getCountryCode() == String(kUsCountry); }

String ApplicationUtil::generateUuid() {
    UUID uuid;
    const RPC_STATUS created = UuidCreate(&uuid);
    // A locally unique identifier is still a usable identity.
    if (created != RPC_S_OK && created != RPC_S_UUID_LOCAL_ONLY) {
        throw systemFailure(U"Failed to generate the UUID: ", static_cast<uint32_t>(created));
    }
    RPC_WSTR text = nullptr;
    auto release = brelo::makeFinallyScope([&text] {
        if (text != nullptr) {
            RpcStringFreeW(&text);
        }
    });
    const RPC_STATUS formatted = UuidToStringW(&uuid, &text);
    if (formatted != RPC_S_OK) {
        throw systemFailure(U"Failed to create the UUID string: ", static_cast<uint32_t>(formatted));
    }
    return String(text);
}

String ApplicationUtil::formatDate(double secondsSince1970) {
    const double units = static_cast<double>(kFileTimeOf1970) + secondsSince1970 * kFileTimeUnitsPerSecond;
    // Times outside the file-time range fail as the conversion below does.
    const uint64_t fileTimeValue =
        (units >= 0.0 && units < 9.2233720368547758e18) ? static_cast<uint64_t>(units) : 0x8000000000000000ULL;
    FILETIME fileTime;
    fileTime.dwLowDateTime = static_cast<DWORD>(fileTimeValue & 0xFFFFFFFFU);
    fileTime.dwHighDateTime = static_cast<DWORD>(fileTimeValue >> 32);
    SYSTEMTIME systemTime;
    if (!FileTimeToSystemTime(&fileTime, &systemTime)) {
        throw systemFailure(U"Failed to convert the file time to system time: ", GetLastError());
    }
    const int length = GetDateFormatW(LOCALE_USER_DEFAULT, 0, &systemTime, kDatePicture, nullptr, 0);
    if (length == 0) {
        throw systemFailure(U"Failed to format the date (1): ", GetLastError());
    }
    std::u16string buffer(static_cast<size_t>(length), u'\0');
    if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &systemTime, kDatePicture, buffer.data(), length) == 0) {
        throw systemFailure(U"Failed to format the date (2): ", GetLastError());
    }
    buffer.resize(static_cast<size_t>(length - 1));
    return String(buffer.c_str());
}

int ApplicationUtil::getPlatformType() { return kPlatformType; }

bool ApplicationUtil::isWindowsPlatformType() {
    const int type = getPlatformType();
    return type == 4 || type == 5;
}

String ApplicationUtil::getErrorMessage(uint64_t code) {
    for (const ErrorMessageEntry& entry : kErrorMessages) {
        if (entry.code == code) {
            return brelo::StringUtil::localize(String(entry.key));
        }
    }
    return String();
}

String ApplicationUtil::getDeviceUuid() {
    const auto reader = settingsReader();
    return reader ? reader->getDeviceUuid() : String();
}

int ApplicationUtil::getAprilFoolNameIndex() {
    const String deviceUuid = getDeviceUuid();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return getAprilFoolNameIndex(deviceUuid, local.tm_year);
}

int ApplicationUtil::getAprilFoolNameIndex(const String& deviceUuid, int yearsSince1900) {
    uint64_t hash = kFnvOffset;
    for (char32_t unit : deviceUuid) {
        const uint32_t value = static_cast<uint32_t>(unit);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFFU;
            hash *= kFnvPrime;
        }
    }
    const uint64_t seed = hash + static_cast<uint64_t>(static_cast<int64_t>(yearsSince1900));
    brelo::Random random(static_cast<int64_t>(seed));
    return static_cast<int>(static_cast<uint32_t>(random.next(32)) % static_cast<uint32_t>(kAprilFoolNameCount));
}

String ApplicationUtil::getCloudTipText() {
    const int index = cloudTipIndex().load();
    if (index < 0 || index >= kCloudTipCount) {
        return String();
    }
    return brelo::StringUtil::localize(String(kCloudTipKeys[index]));
}

void ApplicationUtil::advanceCloudTip() {
    int index = cloudTipIndex().load();
    while (!cloudTipIndex().compare_exchange_weak(index, (index + 1) % kCloudTipCount)) {
    }
}

namespace {

const ApplicationServices* applicationServices() {
    return dynamic_cast<const ApplicationServices*>(brelo::BreloApplication::getInstance());
}

}  // namespace

ArtTool* ApplicationUtil::getArtTool() {
    const ApplicationServices* services = applicationServices();
    return services != nullptr ? services->getArtTool() : nullptr;
}

ShareTool* ApplicationUtil::getShareTool() {
    const ApplicationServices* services = applicationServices();
    return services != nullptr ? services->getShareTool() : nullptr;
}

VeskPaintDownloader* ApplicationUtil::getDownloader() {
    const ApplicationServices* services = applicationServices();
    return services != nullptr ? services->getDownloader() : nullptr;
}

brelo::Downloader* ApplicationUtil::getFrameworkDownloader() {
    brelo::BreloApplication* application = brelo::BreloApplication::getInstance();
    return application != nullptr ? application->getDownloader() : nullptr;
}

std::unique_ptr<FirebaseEventNotifier> ApplicationUtil::createEventNotifier() {
    return std::make_unique<FirebaseEventNotifier>();
}

void ApplicationUtil::initializeConversionTracking() {
    const bool allowed = isAnalyticsAllowed();
    ConversionTracking& tracking = conversionTracking();
    std::lock_guard<std::mutex> hold(tracking.mutex);
    if (allowed && !tracking.client) {
        tracking.client = std::make_unique<uet::UetClient>(getApplicationIdentifier().toUtf16(),
                                                           kStoreProductIdentifier, kConversionTagIdentifier);
    } else if (!allowed && tracking.client) {
        tracking.client->shutdown();
        tracking.client.reset();
    }
}

void ApplicationUtil::trackConversionEvent(const String& eventName, const std::map<String, String>* parameters) {
    if (!isAnalyticsAllowed()) {
        return;
    }
    initializeConversionTracking();
    String label;
    String category;
    String currency;
    float revenue = 0.0f;
    if (parameters != nullptr) {
        for (const auto& [key, value] : *parameters) {
            if (key == String(U"uet_label")) {
                label = value;
            } else if (key == String(U"uet_category")) {
                category = value;
            } else if (key == String(U"uet_revenue")) {
                try {
                    revenue = std::stof(value.toUtf8());
                } catch (const std::logic_error&) {
                    revenue = 0.0f;
                }
            } else if (key == String(U"uet_currency")) {
                currency = value;
            }
        }
    }
    ConversionTracking& tracking = conversionTracking();
    std::lock_guard<std::mutex> hold(tracking.mutex);
    // The user may have withdrawn the permission in between.
    if (tracking.client) {
        tracking.client->trackEvent(eventName.toUtf16(), label.toUtf16(), category.toUtf16(),
                                    static_cast<double>(revenue), currency.toUtf16());
    }
}

void ApplicationUtil::setSettingsReader(std::shared_ptr<const ApplicationSettingsReader> reader) {
    std::lock_guard<std::mutex> hold(seams().mutex);
    seams().settingsReader = std::move(reader);
}

void ApplicationUtil::setRemoteCountrySource(std::shared_ptr<const RemoteCountrySource> source) {
    std::lock_guard<std::mutex> hold(seams().mutex);
    seams().countrySource = std::move(source);
}

}  // namespace veskpaint
