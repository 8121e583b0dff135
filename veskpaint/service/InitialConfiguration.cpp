#include "veskpaint/service/InitialConfiguration.h"

#include <picojson.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>
#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "brelo/net/BreloHttpRequestHelper.h"
#include "brelo/net/HttpWindow.h"
#include "brelo/net/PlatformHttpRequestHelper.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/RemoteCountrySource.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/EncryptionFunction.h"
#include "veskpaint/chunk/EncryptionUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/service/InitialConfigurationListener.h"
#include "veskpaint/service/InitialConfigurationRequest.h"

namespace veskpaint {

using brelo::String;

namespace {

std::atomic<InitialConfiguration*> instance{nullptr};

constexpr char32_t kParametersLockName[] = U"InitialConfigurationParametersLock";
constexpr char32_t kPropertiesLockName[] = U"InitialConfigurationPropertiesLock";
constexpr char32_t kListenerListLockName[] = U"InitialConfigurationEventListenerListLock";
constexpr char32_t kTemporaryCacheSuffix[] = U".tmp";

// The application utilities ask the service's country through this seam.
class CountryFromInitialConfiguration : public RemoteCountrySource {
public:
    String getCountry() const override {
        InitialConfiguration* configuration = InitialConfiguration::getInstance();
        return configuration != nullptr ? configuration->getCountryCode() : String();
    }
};

// picojson throws std::overflow_error for a number no double holds: such a document is unreadable.
bool parseJson(const char* begin, const char* end, picojson::value* out) {
    try {
        std::string error;
        picojson::parse(*out, begin, end, &error);
        return error.empty();
    } catch (const std::exception&) {
        return false;
    }
}

const picojson::value* memberOf(const picojson::object& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

// The configuration record of the process, which keeps the device UUID and the last fetch date.
ConfigurationChunk* configuration() {
    return ConfigurationChunk::getConfigurationChunk();
}

bool sameProperties(const InitialConfiguration::Properties& a, const InitialConfiguration::Properties& b) {
    return a == b;
}

}  // namespace

InitialConfiguration::InitialConfiguration()
    : parametersLock(std::make_unique<brelo::Lock>(false, String(kParametersLockName))),
      propertiesLock(std::make_unique<brelo::Lock>(false, String(kPropertiesLockName))),
      listenerListLock(std::make_unique<brelo::Lock>(true, String(kListenerListLockName))) {
    const bool cached = readCacheFile();
    updateFetchInterval();
    if (!cached) {
        lastUpdateDate = 0.0;
        ConfigurationChunk* record = configuration();
        // Saved only when the date changes: the record may carry start-up marks that this
        // step has no business writing out.
        if (record->getInitialConfigurationLastFetchDate() != 0.0) {
            record->setInitialConfigurationLastFetchDate(0.0);
            record->saveWithoutThrowing(false);
        }
    }
    instance.store(this);
    ApplicationUtil::setRemoteCountrySource(std::make_shared<CountryFromInitialConfiguration>());
}

InitialConfiguration::~InitialConfiguration() {
    ApplicationUtil::setRemoteCountrySource(nullptr);
    InitialConfiguration* self = this;
    instance.compare_exchange_strong(self, nullptr);
    // Destroyed without notifying anybody: the request's own destructor withdraws it.
    currentRequest.reset();
    retiredRequest.reset();
}

InitialConfiguration* InitialConfiguration::getInstance() {
    return instance.load();
}

void InitialConfiguration::setProperty(const String& key, const String& value) {
    brelo::LockScope hold(propertiesLock.get());
    properties.emplace(key, value);
}

void InitialConfiguration::setProperties(Properties newProperties) {
    brelo::LockScope hold(propertiesLock.get());
    properties = std::move(newProperties);
}

void InitialConfiguration::setFetchEnabled() {
    fetchEnabled.store(true);
}

InitialConfiguration::Properties InitialConfiguration::getSentProperties() {
    brelo::LockScope hold(propertiesLock.get());
    return sentProperties;
}

void InitialConfiguration::fetch() {
    if (!fetchEnabled.load()) {
        return;
    }
    if (state.exchange(kStateFetching) == kStateFetching) {
        return;
    }
    const double elapsed = static_cast<double>(brelo::SystemClock::getCurrentTimeMillis()) -
                           configuration()->getInitialConfigurationLastFetchDate();
    if (!(elapsed > static_cast<double>(fetchInterval))) {
        finishFetch(kStateNotUpdated);
        return;
    }
    double last = 0.0;
    Properties copy;
    {
        brelo::LockScope hold(propertiesLock.get());
        if (sameProperties(properties, sentProperties)) {
            last = lastUpdateDate;
        }
        copy = properties;
    }
    auto request = std::make_unique<InitialConfigurationRequest>(this, std::move(copy), 0, last);
    request->setRequestHelper(createRequestHelper());
    retiredRequest = std::move(currentRequest);
    currentRequest = std::move(request);
    currentRequest->start();
}

std::unique_ptr<brelo::HttpRequestHelper> InitialConfiguration::createRequestHelper() {
    if (window.get() != nullptr) {
        return std::make_unique<brelo::PlatformHttpRequestHelper>(window);
    }
    // Without a window the answer would never arrive and the fetch state would stay
    // "running" for good: it comes through the main thread's queue instead.
    return std::make_unique<brelo::BreloHttpRequestHelper>();
}

bool InitialConfiguration::isCurrent(InitialConfigurationRequest* request) const {
    return request != nullptr && request == currentRequest.get();
}

void InitialConfiguration::finishFetch(int newState) {
    state.store(newState);
    notifyFetched();
}

void InitialConfiguration::onInitialConfigurationRequestSuccess(InitialConfigurationRequest* request,
                                                                bool hasContent, const std::string& body) {
    if (!isCurrent(request)) {
        return;
    }
    ConfigurationChunk* record = configuration();
    record->setInitialConfigurationLastFetchDate(static_cast<double>(brelo::SystemClock::getCurrentTimeMillis()));
    record->saveWithoutThrowing(false);
    if (!hasContent) {
        finishFetch(kStateNotUpdated);
        return;
    }
    if (!applyResponseText(body)) {
        finishFetch(kStateNotUpdated);
        return;
    }
    {
        brelo::LockScope hold(propertiesLock.get());
        sentProperties = std::move(request->getProperties());
    }
    notifyUpdated();
    saveCacheFile(body);
    updateFetchInterval();
    finishFetch(kStateUpdated);
}

void InitialConfiguration::onInitialConfigurationRequestFail(InitialConfigurationRequest* request, String message,
                                                             int code) {
    if (!isCurrent(request)) {
        return;
    }
    finishFetch(kStateFailed);
}

void InitialConfiguration::onInitialConfigurationRequestCancel(InitialConfigurationRequest* request) {
    if (!isCurrent(request)) {
        return;
    }
    finishFetch(kStateCancelled);
}

void InitialConfiguration::setWindow(const brelo::Weak<brelo::HttpWindow>& newWindow) {
    if (newWindow.get() == window.get()) {
        return;
    }
    bool cancelled = false;
    if (window.get() != nullptr && currentRequest && currentRequest->isRequesting()) {
        // The old window's helper could no longer deliver the answer.
        currentRequest->cancel();
        cancelled = true;
    }
    window = newWindow;
    if (window.get() != nullptr && cancelled) {
        fetch();
    }
}

// ---- Getters ----

bool InitialConfiguration::lookUp(const String& key, String* value) {
    brelo::LockScope hold(parametersLock.get());
    auto found = parameters.find(key);
    if (found == parameters.end()) {
        return false;
    }
    *value = found->second;
    return true;
}

namespace {

void setSource(int* source, int value) {
    if (source != nullptr) {
        *source = value;
    }
}

// strtoll's reading: white space, sign, the longest run of digits; nothing after matters.
bool readInteger(const String& text, int64_t minimum, int64_t maximum, int64_t* out) {
    const std::string bytes = text.toUtf8();
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(bytes.c_str(), &end, 10);
    if (end == bytes.c_str() || errno == ERANGE || value < minimum || value > maximum) {
        return false;
    }
    *out = value;
    return true;
}

}  // namespace

bool InitialConfiguration::getBoolean(const String& key, bool defaultValue, int* source) {
    String value;
    if (!lookUp(key, &value)) {
        setSource(source, kSourceDefault);
        return defaultValue;
    }
    setSource(source, kSourceStored);
    return brelo::StringUtil::toLowerCaseForLocale(value, String(U"en-US")) == String(U"true");
}

int32_t InitialConfiguration::getInt(const String& key, int32_t defaultValue, int* source) {
    String value;
    int64_t number = 0;
    if (!lookUp(key, &value) ||
        !readInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), &number)) {
        setSource(source, kSourceDefault);
        return defaultValue;
    }
    setSource(source, kSourceStored);
    return static_cast<int32_t>(number);
}

int64_t InitialConfiguration::getLong(const String& key, int64_t defaultValue, int* source) {
    String value;
    int64_t number = 0;
    if (!lookUp(key, &value) ||
        !readInteger(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), &number)) {
        setSource(source, kSourceDefault);
        return defaultValue;
    }
    setSource(source, kSourceStored);
    return number;
}

float InitialConfiguration::getFloat(const String& key, float defaultValue, int* source) {
    String value;
    if (lookUp(key, &value)) {
        const std::string bytes = value.toUtf8();
        errno = 0;
        char* end = nullptr;
        // The decimal point is the service's, not the user's locale's.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        const float number = strtof_l(bytes.c_str(), &end, cLocale);
        if (end != bytes.c_str() && errno != ERANGE) {
            setSource(source, kSourceStored);
            return number;
        }
    }
    setSource(source, kSourceDefault);
    return defaultValue;
}

String InitialConfiguration::getString(const String& key, int* source) {
    String value;
    if (!lookUp(key, &value)) {
        setSource(source, kSourceNone);
        return String();
    }
    setSource(source, kSourceStored);
    return value;
}

String InitialConfiguration::getString(const String& key, const String& defaultValue, int* source) {
    String value;
    if (!lookUp(key, &value)) {
        setSource(source, kSourceDefault);
        return defaultValue;
    }
    setSource(source, kSourceStored);
    return value;
}

String InitialConfiguration::getCountryCode() {
    brelo::LockScope hold(parametersLock.get());
    return countryCode;
}

void InitialConfiguration::updateFetchInterval() {
    fetchInterval = std::min(getLong(String(kFetchIntervalKey), kDefaultFetchInterval, nullptr), kMaxFetchInterval);
}

// ---- Listeners ----

void InitialConfiguration::addEventListener(const brelo::Weak<InitialConfigurationListener>& listener) {
    InitialConfigurationListener* target = listener.get();
    if (target == nullptr) {
        return;
    }
    brelo::LockScope hold(listenerListLock.get());
    for (const auto& entry : listeners) {
        if (entry.get() == target) {
            return;
        }
    }
    listeners.push_back(listener);
}

void InitialConfiguration::removeEventListener(const brelo::Weak<InitialConfigurationListener>& listener) {
    InitialConfigurationListener* target = listener.get();
    if (target == nullptr) {
        return;
    }
    brelo::LockScope hold(listenerListLock.get());
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->get() == target) {
            listeners.erase(it);
            return;
        }
    }
}

void InitialConfiguration::notifyUpdated() {
    brelo::LockScope hold(listenerListLock.get());
    const auto copy = listeners;
    for (const auto& entry : copy) {
        if (auto locked = entry.lock()) {
            locked->onInitialConfigurationUpdated(this);
        }
    }
}

void InitialConfiguration::notifyFetched() {
    brelo::LockScope hold(listenerListLock.get());
    const auto copy = listeners;
    for (const auto& entry : copy) {
        if (auto locked = entry.lock()) {
            locked->onInitialConfigurationFetched(this);
        }
    }
}

// ---- The answer and the cache ----

String InitialConfiguration::textOf(const picojson::value& value) {
    return String::fromUtf8Text(value.to_str());
}

bool InitialConfiguration::applyResponse(const picojson::value& document) {
    if (!document.is<picojson::object>()) {
        return false;
    }
    const picojson::object& object = document.get<picojson::object>();
    const picojson::value* date = memberOf(object, "last_update_date");
    const picojson::value* values = memberOf(object, "parameters");
    if (date == nullptr || values == nullptr || !date->is<double>() || !values->is<picojson::object>()) {
        return false;
    }
    std::unordered_map<String, String> newParameters;
    for (const auto& [key, value] : values->get<picojson::object>()) {
        if (!value.is<picojson::null>()) {
            newParameters[String::fromUtf8Text(key)] = textOf(value);
        }
    }
    lastUpdateDate = date->get<double>();
    const picojson::value* country = memberOf(object, "country_code");
    String newCountry = country != nullptr ? textOf(*country) : String();
    brelo::LockScope hold(parametersLock.get());
    countryCode = std::move(newCountry);
    parameters = std::move(newParameters);
    return true;
}

bool InitialConfiguration::applyResponseText(const std::string& body) {
    picojson::value document;
    return parseJson(body.data(), body.data() + body.size(), &document) && applyResponse(document);
}

std::vector<String> InitialConfiguration::getParameterKeys() {
    brelo::LockScope hold(parametersLock.get());
    std::vector<String> keys;
    keys.reserve(parameters.size());
    for (const auto& entry : parameters) {
        keys.push_back(entry.first);
    }
    return keys;
}

bool InitialConfiguration::readCacheObject(const picojson::value& document) {
    if (!document.is<picojson::object>()) {
        return false;
    }
    const picojson::object& object = document.get<picojson::object>();
    const picojson::value* storedProperties = memberOf(object, "properties");
    const picojson::value* response = memberOf(object, "response");
    if (storedProperties == nullptr || response == nullptr || !storedProperties->is<picojson::object>() ||
        !response->is<picojson::object>()) {
        return false;
    }
    Properties map;
    for (const auto& [key, value] : storedProperties->get<picojson::object>()) {
        if (!value.is<picojson::null>()) {
            map[String::fromUtf8Text(key)] = textOf(value);
        }
    }
    if (!applyResponse(*response)) {
        return false;
    }
    brelo::LockScope hold(propertiesLock.get());
    sentProperties = std::move(map);
    return true;
}

bool InitialConfiguration::parseCacheData(const uint8_t* data, size_t length) {
    picojson::value document;
    const char* begin = reinterpret_cast<const char*>(data);
    if (!parseJson(begin, begin + length, &document) || !document.is<picojson::object>()) {
        return false;
    }
    return readCacheObject(document);
}

bool InitialConfiguration::isCacheData(const uint8_t* data, size_t length) {
    picojson::value document;
    const char* begin = reinterpret_cast<const char*>(data);
    if (!parseJson(begin, begin + length, &document) || !document.is<picojson::object>()) {
        return false;
    }
    const picojson::object& object = document.get<picojson::object>();
    const picojson::value* storedProperties = memberOf(object, "properties");
    const picojson::value* response = memberOf(object, "response");
    if (storedProperties == nullptr || response == nullptr || !storedProperties->is<picojson::object>() ||
        !response->is<picojson::object>()) {
        return false;
    }
    const picojson::object& answer = response->get<picojson::object>();
    const picojson::value* date = memberOf(answer, "last_update_date");
    const picojson::value* values = memberOf(answer, "parameters");
    return date != nullptr && values != nullptr && date->is<double>() && values->is<picojson::object>();
}

String InitialConfiguration::getCacheFilePath(bool other) {
    return ApplicationUtil::getSettingsDirectoryPath() + U"/" + String(other ? kOtherCacheFileName : kCacheFileName);
}

bool InitialConfiguration::readCacheFile() {
    try {
        const String path = getCacheFilePath(false);
        if (!brelo::FileUtil::exists(path)) {
            return false;
        }
        // A folder, or a file no stored answer comes near in size, is no cache.
        if (!brelo::FileUtil::isFile(path) || brelo::FileUtil::getLength(path) > kMaxCacheFileLength) {
            return false;
        }
        std::unique_ptr<EncryptionFunction> decrypter = EncryptionUtil::getDecrypter(configuration()->getDeviceUuid());
        if (!decrypter) {
            return false;
        }
        brelo::Buffer bytes = brelo::FileUtil::readFile(path);
        if (bytes.getSize() == 0 || bytes.getSize() > static_cast<uint64_t>(kMaxCacheFileLength)) {
            return false;
        }
        Binary plain = decrypter->apply(Binary::copyOf(bytes.getData(), static_cast<int32_t>(bytes.getSize())));
        if (!plain.hasData() || plain.length <= 0) {
            return false;
        }
        const bool read = parseCacheData(plain.data.get(), static_cast<size_t>(plain.length));
        plain.wipe();
        return read;
    } catch (const brelo::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void InitialConfiguration::saveCacheFile(const std::string& responseBody) {
    picojson::object propertyObject;
    {
        brelo::LockScope hold(propertiesLock.get());
        for (const auto& [key, value] : sentProperties) {
            propertyObject[key.toUtf8()] = picojson::value(value.toUtf8());
        }
    }
    picojson::object root;
    root["properties"] = picojson::value(std::move(propertyObject));
    root["response"] = picojson::value(std::string(kResponsePlaceholder));
    std::string text = picojson::value(std::move(root)).serialize();
    const std::string quoted = std::string("\"") + kResponsePlaceholder + "\"";
    const size_t at = text.find(quoted);
    if (at != std::string::npos) {
        text.replace(at, quoted.size(), responseBody);
    }
    std::unique_ptr<EncryptionFunction> encrypter = EncryptionUtil::getEncrypter(configuration()->getDeviceUuid());
    if (!encrypter || text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return;
    }
    Binary sealed =
        encrypter->apply(Binary::copyOf(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size())));
    if (!sealed.hasData() || sealed.length <= 0) {
        return;
    }
    try {
        writeCacheBytes(sealed.data.get(), static_cast<size_t>(sealed.length));
    } catch (const brelo::Exception&) {
        // A full disk keeps the previous file; the new parameters are in effect all the same.
        return;
    } catch (const std::bad_alloc&) {
        return;
    }
    try {
        const String other = getCacheFilePath(true);
        if (brelo::FileUtil::exists(other)) {
            brelo::FileUtil::removeItem(other);
        }
    } catch (const brelo::Exception&) {
    }
}

void InitialConfiguration::writeCacheBytes(const uint8_t* data, size_t length) {
    // Written in place, a kill or a full disk half-way left a cut file and lost the cache:
    // the new content goes to a temporary file that replaces the old one in one step.
    const String path = getCacheFilePath(false);
    const String temporary = path + String(kTemporaryCacheSuffix);
    const brelo::File folder(ApplicationUtil::getSettingsDirectoryPath());
    if (!folder.exists()) {
        folder.createDirectories();
    }
    try {
        brelo::FileOutputStream out(temporary);
        out.write(data, 0, static_cast<int32_t>(length));
        out.flush();
        out.close();
    } catch (...) {
        try {
            brelo::FileUtil::removeItem(temporary);
        } catch (const brelo::Exception&) {
        }
        throw;
    }
    const std::string from = brelo::FileUtil::toSystemPath(temporary).toUtf8();
    const std::string to = brelo::FileUtil::toSystemPath(path).toUtf8();
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        std::remove(from.c_str());
        throw brelo::Exception::fromErrno(error, brelo::FileErrorCodes::kMove,
                                          String(U"[InitialConfiguration] The cache file could not be replaced."));
    }
}

}  // namespace veskpaint
