#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "veskpaint/service/InitialConfigurationRequestListener.h"

namespace brelo {
class HttpRequestHelper;
class HttpWindow;
class Lock;
}  // namespace brelo

namespace picojson {
class value;
}  // namespace picojson

namespace veskpaint {

class InitialConfigurationListener;
class InitialConfigurationRequest;

// The parameters that the online service hands to the application to tune it at run time.
// They are fetched from the service, kept in the sealed cache file "ic.dat" so that the
// previous run's values are there before any network access, and answered through typed
// getters with the caller's defaults. One instance per process, owned by the application
// object. Everything runs on the main thread except the typed getters and the country code,
// which any thread may read.
class InitialConfiguration : public InitialConfigurationRequestListener {
public:
    using Properties = std::unordered_map<brelo::String, brelo::String>;

    enum State : int32_t {
        kStateNone = 0,
        kStateFetching = 1,
        kStateUpdated = 2,
        kStateNotUpdated = 3,
        kStateFailed = 4,
        kStateCancelled = 5,
    };
    // Where a getter's value came from.
    static constexpr int kSourceNone = 0;
    static constexpr int kSourceDefault = 1;
    static constexpr int kSourceStored = 2;

    static constexpr char32_t kFetchIntervalKey[] = U"ic_fetch_interval";
    static constexpr int64_t kDefaultFetchInterval = 3600000;
    static constexpr int64_t kMaxFetchInterval = 43200000;
    static constexpr char32_t kCacheFileName[] = U"ic.dat";
    static constexpr char32_t kOtherCacheFileName[] = U"initial_configuration.dat";
    static constexpr char kResponsePlaceholder[] = "%%PLACEHOLDER_INITIAL_CONFIGURATION_RESPONSE_JSON%%";
    // A cache file larger than this is not read: no answer that was stored comes near it.
    static constexpr int64_t kMaxCacheFileLength = 8 * 1024 * 1024;

    InitialConfiguration();
    ~InitialConfiguration() override;
    InitialConfiguration(const InitialConfiguration&) = delete;
    InitialConfiguration& operator=(const InitialConfiguration&) = delete;

    // The process's instance; null while none exists.
    static InitialConfiguration* getInstance();

    // An existing key keeps its value.
    void setProperty(const brelo::String& key, const brelo::String& value);
    void setProperties(Properties properties);
    // Nothing clears it.
    void setFetchEnabled();
    bool isFetchEnabled() const { return fetchEnabled.load(); }
    void fetch();
    int getState() const { return state.load(); }

    bool getBoolean(const brelo::String& key, bool defaultValue, int* source);
    int32_t getInt(const brelo::String& key, int32_t defaultValue, int* source);
    int64_t getLong(const brelo::String& key, int64_t defaultValue, int* source);
    float getFloat(const brelo::String& key, float defaultValue, int* source);
    brelo::String getString(const brelo::String& key, int* source);
    brelo::String getString(const brelo::String& key, const brelo::String& defaultValue, int* source);
    brelo::String getCountryCode();

    void addEventListener(const brelo::Weak<InitialConfigurationListener>& listener);
    void removeEventListener(const brelo::Weak<InitialConfigurationListener>& listener);

    // The window through which answers are delivered; a running fetch is cancelled and
    // started again through the new window.
    void setWindow(const brelo::Weak<brelo::HttpWindow>& window);
    brelo::Weak<brelo::HttpWindow> getWindow() const { return window; }

    int64_t getFetchInterval() const { return fetchInterval; }
    double getLastUpdateDate() const { return lastUpdateDate; }
    InitialConfigurationRequest* getCurrentRequest() const { return currentRequest.get(); }
    Properties getSentProperties();
    std::vector<brelo::String> getParameterKeys();

    void onInitialConfigurationRequestSuccess(InitialConfigurationRequest* request, bool hasContent,
                                              const std::string& body) override;
    void onInitialConfigurationRequestFail(InitialConfigurationRequest* request, brelo::String message,
                                           int code) override;
    void onInitialConfigurationRequestCancel(InitialConfigurationRequest* request) override;

    // The text of a JSON value as the parameters keep it.
    static brelo::String textOf(const picojson::value& value);
    // Whether bytes are one JSON object of the cache's shape; nothing is applied.
    static bool isCacheData(const uint8_t* data, size_t length);

protected:
    bool readCacheFile();
    void saveCacheFile(const std::string& responseBody);
    void updateFetchInterval();
    bool applyResponse(const picojson::value& object);
    // An answer's body read as JSON and applied; false when it is unusable.
    bool applyResponseText(const std::string& body);
    bool parseCacheData(const uint8_t* data, size_t length);
    bool readCacheObject(const picojson::value& object);
    static brelo::String getCacheFilePath(bool other);
    std::unique_ptr<brelo::HttpRequestHelper> createRequestHelper();

private:
    void notifyUpdated();
    void notifyFetched();
    void finishFetch(int newState);
    bool isCurrent(InitialConfigurationRequest* request) const;
    // The stored parameters' text of a key; false when absent.
    bool lookUp(const brelo::String& key, brelo::String* value);
    void writeCacheBytes(const uint8_t* data, size_t length);

    int64_t fetchInterval = kDefaultFetchInterval;
    double lastUpdateDate = 0.0;
    std::unique_ptr<InitialConfigurationRequest> currentRequest;
    // A replaced request may still be inside its own notification: it is kept until the
    // next replacement instead of being deleted under its own feet.
    std::unique_ptr<InitialConfigurationRequest> retiredRequest;
    std::atomic<int32_t> state{kStateNone};
    std::unordered_map<brelo::String, brelo::String> parameters;
    Properties properties;
    Properties sentProperties;
    std::unique_ptr<brelo::Lock> parametersLock;
    std::unique_ptr<brelo::Lock> propertiesLock;
    std::vector<brelo::Weak<InitialConfigurationListener>> listeners;
    std::unique_ptr<brelo::Lock> listenerListLock;
    std::atomic<bool> fetchEnabled{false};
    brelo::Weak<brelo::HttpWindow> window;
    // Guarded by the parameters lock: the application utilities read it from any thread.
    brelo::String countryCode;
};

}  // namespace veskpaint
