#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Vector.h"
#include "brelo/io/File.h"
#include "veskpaint/app/ServiceSettings.h"

class ICoreWebView2WebResourceRequest;

namespace brelo {
class Downloader;
class HttpRequest;
struct SwapFilePathInfo;
}  // namespace brelo

namespace veskpaint {

class ApplicationSettingsReader;
class ArtTool;
class FirebaseEventNotifier;
class RemoteCountrySource;
class ShareTool;
class VeskPaintDownloader;

// The application's static services: its identity and version, the user's language and
// region, where its files live, the canvas size limits of the device, video links and text
// checks. No instances exist. Everything may be called from any thread once initialize has
// run.
class ApplicationUtil {
public:
    ApplicationUtil() = delete;

    // ---- Identity, language and region ----
    static constexpr char32_t kApplicationName[] = U"veskPaint";
    // The maker's folder above the product's in the application-data folders.
    static constexpr char32_t kMakerFolderName[] = U"vesk inc";
    static constexpr char32_t kApplicationIdentifier[] = U"example.veskpaint.app";
    static constexpr char32_t kLanguageKey[] = U"Language";
    static constexpr char32_t kDefaultLanguage[] = U"en";
    static constexpr char32_t kJapaneseLanguage[] = U"ja";
    static constexpr char32_t kLocalizedNameKey[] = U"ApplicationName_Localization";
    static constexpr char32_t kVersionTitleKey[] = U"Title_Version";
    static constexpr char32_t kVersionNumberTitleKey[] = U"Title_VersionNumber";
    static constexpr char32_t kAprilFoolNameKeyFormat[] = U"ApplicationName_AprilFool_%d";
    static constexpr int32_t kPlatformType = 4;
    static constexpr int32_t kRegionOther = 0;
    static constexpr int32_t kRegionGdpr = 1;
    static constexpr int32_t kRegionUs = 2;
    static constexpr int32_t kRegionJapan = 3;
    static constexpr int32_t kAprilFoolNameCount = 5;
    static constexpr int32_t kCloudTipCount = 5;

    static constexpr uint64_t kSystemFailure = 0x0001000200000000ULL;
    static constexpr uint64_t kUuidFailure = kSystemFailure;
    static constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kStorageUnavailable = 0x1001002600000000ULL;

    // Fills the application information; later calls change nothing.
    static void initialize();
    static const brelo::String& getApplicationName();
    static const brelo::String& getDisplayName();
    static const brelo::String& getApplicationIdentifier();
    static const brelo::String& getVersionString();
    static const brelo::String& getFullVersionString();
    static const brelo::String& getVersionText();
    // -1 before initialize.
    static int getVersionNumber();
    static brelo::String getApplicationNameText();
    static brelo::String getVersionNumberText(int versionNumber);
    // Dotted decimal pieces, each taken as two decimal places ("14.0.1" is 140001); a piece
    // that is not a number throws std::invalid_argument, one out of range std::out_of_range.
    static int parseVersionNumber(const std::string& version);

    // The language code of the user-interface texts; "en" when the localisation gives none.
    static brelo::String getLanguage();
    // The remote configuration's country when it has one, else the system's region, in
    // upper case.
    static brelo::String getCountryCode();
    static int getRegionType();
    static bool isGdprRegion();
    static bool isUsRegion();
    // The region type of one country code, compared exactly.
    static int classifyRegion(const brelo::String& countryCode);

    // A new random UUID in the platform's 36-character text form.
    static brelo::String generateUuid();
    // The calendar date of the time in the user's locale, as "yyyy-MM-dd".
    static brelo::String formatDate(double secondsSince1970);
    static int getPlatformType();
    static bool isWindowsPlatformType();

    // The framework's error-text hook: the localized text of the application's own codes,
    // empty for any other code.
    static brelo::String getErrorMessage(uint64_t code);

    // Which variant of the name the title shows on April 1st: one per device and year.
    static int getAprilFoolNameIndex();
    // The index for a device identifier in a year counted from 1900.
    static int getAprilFoolNameIndex(const brelo::String& deviceUuid, int yearsSince1900);
    static brelo::String getCloudTipText();
    static void advanceCloudTip();

    // The application object's services; null without an application object or before the
    // service exists.
    static ArtTool* getArtTool();
    static ShareTool* getShareTool();
    static VeskPaintDownloader* getDownloader();
    // The downloader in the framework application's slot; null without an application.
    static brelo::Downloader* getFrameworkDownloader();
    // A new builder of one usage event for the conversion tracking.
    static std::unique_ptr<FirebaseEventNotifier> createEventNotifier();
    // Conversion tracking exists exactly while the user allows analytics data.
    static void initializeConversionTracking();
    static void trackConversionEvent(const brelo::String& eventName,
                                     const std::map<brelo::String, brelo::String>* parameters);

    // Seams to services that live above this library; the installer keeps them alive. Without
    // a settings reader there is no device identifier and analytics are off; without a
    // country source the country is the system's region.
    static void setSettingsReader(std::shared_ptr<const ApplicationSettingsReader> reader);
    static void setRemoteCountrySource(std::shared_ptr<const RemoteCountrySource> source);

    // ---- Storage paths ----
    static constexpr char32_t kSettingsDirectoryName[] = U".settings";
    static constexpr char32_t kLegacySettingsDirectoryName[] = U"settings";
    static constexpr char32_t kSettingsFileName[] = U"settings.dat";
    // Index -1 names the settings file itself; other indexes its numbered companions.
    static constexpr int32_t kSettingsFileIndex = -1;

    // Roaming data folder + ".settings"; empty when there is no such folder.
    static brelo::String getSettingsDirectoryPath();
    // Where older versions kept the settings folder.
    static brelo::String getLegacySettingsDirectoryPath();
    // "settings.dat" for kSettingsFileIndex, else "settings<index>.dat", in that folder.
    static brelo::String getSettingsFilePath(int32_t index);
    static brelo::String getMainSettingsFilePath();
    static brelo::String getSettingsFile0Path();
    static brelo::String getSettingsFile1Path();
    static brelo::File getFontListFile(bool alternate);
    // Throws when there is no application data folder.
    static brelo::String getImportAcceptDirectoryPath(int32_t storage);
    static brelo::String getMaterialDirectoryPath(int32_t storage);
    // material/<3 digits>/<3 digits>/<9 digits>-1; the folder is created when missing.
    static brelo::String getMaterialFilePath(int32_t storage, int32_t materialId);
    static brelo::String getMaterialTemporaryFilePath(int32_t storage, int32_t materialId);
    static brelo::String getMaterialThumbnailPath(int32_t storage, const brelo::String& name);
    static brelo::String getLogReportDirectoryPath(int32_t storage);
    static brelo::String getLogReportDirectoryPath0();
    static brelo::File getColorProfilesDirectory(int32_t storage);
    static brelo::File getFontsDirectory(int32_t storage);
    static brelo::File getAdditionalFontsDirectory(int32_t storage);
    static brelo::File getSwapFileDirectory();
    static brelo::String getSwapFileDirectoryName();
    static std::unique_ptr<brelo::SwapFilePathInfo> getSwapFilePathInfo();
    static brelo::File getSwapDirectory();
    // Throws when there is no application data folder.
    static brelo::File getMemoryLogFile();
    static brelo::String getHtmlTipsDirectoryPath(int32_t storage);
    static void prepareHtmlTips(const brelo::String& tipsName, const std::vector<brelo::String>& resourceNames);
    static void removeHtmlTips();
    static brelo::String getHtmlTipsHtml(const brelo::String& tipsName, const brelo::String& resourceName);

    // accept(candidate path, candidate base name, extension) approves a free candidate.
    using UniquePathAcceptor =
        std::function<bool(const brelo::String& path, const brelo::String& baseName, const brelo::String& extension)>;
    // A free path beside the given one, numbered on from the digits its name ends with;
    // empty when none is found.
    static brelo::String createUniquePath(const brelo::String& path, const UniquePathAcceptor& accept,
                                          bool isDirectory);

    // ---- Service headers and endpoints ----
    static constexpr char kServiceHeaderName[] = "X-VeskPaint";
    static constexpr char16_t kUiTypeHeaderName[] = u"X-UIType";
    static constexpr char16_t kUuidHeaderName[] = u"X-UUID";
    static constexpr char32_t kNativeUrlPrefix[] = U"veskpaint-native://";
    static constexpr char kErrorTextPrefix[] = "Error=";

    // The service's settings, read from their data file on first use unless set before.
    static ServiceSettings getServiceSettings();
    static void setServiceSettings(const ServiceSettings& settings);
    // Whether the host is the service's domain or one of its sub-domains; letter case and
    // one trailing dot do not matter, anything but a plain host name never matches.
    static bool isServiceHost(const brelo::String& host);
    // Whether the address parses and its host is a service host.
    static bool isServiceUrl(const std::string& url);

    // Sets the identification header on a request to the service's own hosts only.
    static void addServiceHeader(brelo::HttpRequest* request);
    static std::string getServiceHeaderValue();
    // The browser's request to a service host gets the identification, the device class and
    // optionally the device identifier, each unless the request has it already.
    static void addServiceHeaders(const brelo::String& host, ICoreWebView2WebResourceRequest* request, bool withUuid);
    static brelo::String getServiceUrl();
    static brelo::String getArtPageUrl(int artId);
    static brelo::String getPrivacyPolicyUrl();
    static brelo::String getSupportUrl();
    // Empty: there is no store.
    static brelo::String getStoreReviewUrl();
    static brelo::String getFacebookApplicationId();
    static bool isNativeUrl(const brelo::String& url);
    static bool parseErrorText(const std::string& text, brelo::String* outMessage);
    // Text that came from outside (an answer's body, a status phrase) as UTF-8: malformed
    // bytes become U+FFFD instead of failing the reading of the answer.
    static brelo::String decodeServiceText(const std::string& bytes);

    // ---- Canvas size limits and geometry ----
    static constexpr int32_t kTextureSideCap = 16384;
    static constexpr float kScreenCanvasWidth = 768.0f;
    static constexpr float kScreenCanvasHeight = 1024.0f;
    static constexpr float kHighResolutionScreenCanvasWidth = 1536.0f;
    static constexpr float kHighResolutionScreenCanvasHeight = 2048.0f;
    static constexpr double kSmallCanvasPixels = 16777216.0;
    static constexpr int64_t kMinimumStorageBytes = 104857600;
    // The share of physical memory one canvas may take, before the quarter of it.
    static constexpr double kCanvasMemoryFactor = 0.05156500148148148;

    static void setGpuInformation(int maxTextureSize, const char* rendererName);
    static bool isGpuInformationAvailable();
    static brelo::Vector getMaximumTextureSize();
    static int getMaximumCanvasSide();
    static int getMaximumCanvasPixels();
    static int getMaximumSquareCanvasSide();
    static int getMaximumCanvasPixelsByMemory();
    // The figure for a given physical memory size.
    static int getMaximumCanvasPixelsByMemory(uint64_t totalMemoryBytes);
    static brelo::Vector getMinimumCanvasSize();
    static float getScreenCanvasWidth(bool highResolution);
    static float getScreenCanvasHeight(bool highResolution);
    static bool isWithinMaximumTextureSize(const brelo::Vector& size);
    static bool canCreateCanvas(const brelo::Vector& size, bool checkMinimum);
    static brelo::Vector fitCanvasSize(const brelo::Vector& requested);
    static bool isSmallCanvas(const brelo::Vector& size);
    static int64_t getExtraCanvasBufferBytes(const brelo::Vector& size);
    static int64_t getRequiredStorageBytes(const brelo::Vector& canvasSize, int layerCount);
    static brelo::Vector rotatePoint(const brelo::Vector& point, const brelo::Vector& frameSize, int quarterTurns);
    static brelo::Matrix rotateTransformOffset(const brelo::Matrix& transform, const brelo::Vector& frameSize,
                                               int quarterTurns);

    // ---- Video links and text checks ----
    static constexpr char32_t kVideoPatternLockName[] = U"YouTubePatternLock";
    // Longer texts (in characters or in UTF-8 bytes) are never matched: the recursive
    // matcher could exhaust the stack.
    static constexpr size_t kMaxVideoLinkLength = 2048;

    static bool isYouTubeUrl(const brelo::String& url);
    static brelo::String getYouTubeVideoId(const brelo::String& url);
    static bool isLegacyYouTubeUrl(const brelo::String& url);
    static brelo::String getLegacyYouTubeVideoId(const brelo::String& url);
    static brelo::String getYouTubeWatchUrl(const brelo::String& videoId);
    static brelo::String getRangeLabel(int64_t value, const std::vector<int64_t>& bounds);
    static bool isInvalidNameCharacter(char32_t c);
    static bool containsInvalidNameCharacter(const brelo::String& text);

private:
    // The installation's device identifier through the settings reader; empty without one.
    static brelo::String getDeviceUuid();
};

}  // namespace veskpaint
