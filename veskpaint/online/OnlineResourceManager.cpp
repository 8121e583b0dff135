#include "veskpaint/online/OnlineResourceManager.h"

#include <picojson.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/stream/OutputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/AesCipher.h"
#include "brelo/util/Sha256Hash.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/JsonText.h"
#include "veskpaint/app/RemoteParameterSource.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/online/OnlineResourceManagerListener.h"

namespace veskpaint {

using brelo::String;

namespace {

std::atomic<OnlineResourceManager*> currentInstance{nullptr};

// The first deciphered block is dropped, so the vector's value never reaches the content.
constexpr uint8_t kInitialVector[brelo::AesCipher::kBlockLength] = {};

// A version outside int32 fails the whole list: a wrapped number would name another file.
bool readVersion(const picojson::value& value, int32_t* version) {
    if (!value.is<double>()) {
        return false;
    }
    const double number = std::trunc(value.get<double>());
    if (!std::isfinite(number) || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *version = static_cast<int32_t>(number);
    return true;
}

// Deciphered a block run at a time: one call over the whole file would have the cipher
// make working copies of its full length, which costs more than the deciphering itself.
constexpr size_t kDecipherChunk = 1u << 20;
constexpr size_t kDecipherFailed = static_cast<size_t>(-1);

// The plaintext's length at the start of the buffer, or kDecipherFailed for a length that is
// not whole blocks, bad padding or a cipher error.
size_t decipherInPlace(std::vector<uint8_t>& buffer, const std::vector<uint8_t>& key) {
    constexpr size_t kBlock = brelo::AesCipher::kBlockLength;
    if (buffer.empty() || buffer.size() % kBlock != 0) {
        return kDecipherFailed;
    }
    uint8_t chain[kBlock];
    std::memcpy(chain, kInitialVector, kBlock);
    for (size_t offset = 0; offset < buffer.size();) {
        const size_t length = std::min(kDecipherChunk, buffer.size() - offset);
        const bool last = offset + length == buffer.size();
        // CBC: the next run's vector is this run's last enciphered block, gone once deciphered.
        uint8_t nextChain[kBlock];
        std::memcpy(nextChain, buffer.data() + offset + length - kBlock, kBlock);
        size_t produced = 0;
        String error;
        if (!brelo::AesCipher::decrypt(buffer.data() + offset, static_cast<int>(length), key.data(),
                                       static_cast<int>(key.size()), chain, brelo::AesCipher::kChainingModeCbc, last,
                                       buffer.data() + offset, length, &produced, &error) ||
            (!last && produced != length)) {
            return kDecipherFailed;
        }
        std::memcpy(chain, nextChain, kBlock);
        if (last) {
            return offset + produced;
        }
        offset += length;
    }
    return kDecipherFailed;
}

}  // namespace

OnlineResourceManager::OnlineResourceManager() : tableLock(std::make_unique<brelo::Lock>(U"OnlineResourceTableLock")) {
    resourceKeySeed = ApplicationUtil::getServiceSettings().resourceKeySeed;
    currentInstance.store(this);
}

OnlineResourceManager::~OnlineResourceManager() {
    setDestroyed<brelo::HttpRequestEventListener>();
    setDestroyed<RemoteParameterListener>();
    OnlineResourceManager* self = this;
    currentInstance.compare_exchange_strong(self, nullptr);
    if (brelo::ThreadManager::isInitialized()) {
        brelo::ThreadManager::joinRunningThread(this, kInitialThreadId);
        brelo::ThreadManager::joinRunningThread(this, kUpdateThreadId);
    }
    // A started request's worker waits for its disposal before it ends: left undisposed it
    // would wait for ever.
    for (const auto& entry : requestNames) {
        entry.first->cancel();
        entry.first->dispose();
    }
}

OnlineResourceManager* OnlineResourceManager::getInstance() { return currentInstance.load(); }

void OnlineResourceManager::setResourceKeySeed(const String& seed) {
    brelo::LockScope scope(tableLock.get());
    resourceKeySeed = seed;
}

String OnlineResourceManager::getResourceDirectoryPath() const {
    String base = brelo::FileSystem::getApplicationDataDirectoryPath(0);
    if (base.empty()) {
        return base;
    }
    if (base.back() != U'/') {
        base.push_back(U'/');
    }
    return base + kDirectoryName;
}

String OnlineResourceManager::getTemporaryDirectoryPath() const {
    const String directory = getResourceDirectoryPath();
    return directory.empty() ? directory : String(directory + U"/" + kTemporaryDirectoryName);
}

std::string OnlineResourceManager::makeFileName(const std::string& name, int version) {
    return name + "_" + std::to_string(version) + ".dat";
}

void OnlineResourceManager::parseFileName(const std::string& fileName, std::string* name, int* version) {
    const size_t separator = fileName.rfind('_');
    if (separator == std::string::npos) {
        *name = fileName;
        *version = 0;
        return;
    }
    *name = fileName.substr(0, separator);
    // Leading digits only, like atoi, without its overflow.
    int64_t value = 0;
    size_t i = separator + 1;
    bool negative = false;
    if (i < fileName.size() && (fileName[i] == '-' || fileName[i] == '+')) {
        negative = fileName[i] == '-';
        ++i;
    }
    for (; i < fileName.size() && fileName[i] >= '0' && fileName[i] <= '9'; ++i) {
        value = std::min<int64_t>(value * 10 + (fileName[i] - '0'), int64_t{1} << 32);
    }
    value = negative ? -value : value;
    *version = static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool OnlineResourceManager::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

void OnlineResourceManager::startInitialization() {
    brelo::ThreadManager::startThread(this, kInitialThreadId, String(), nullptr);
}

void OnlineResourceManager::cancelInitialization() { brelo::ThreadManager::cancelThread(this, kInitialThreadId); }

void OnlineResourceManager::onRemoteParametersUpdated(RemoteParameterSource*) {
    brelo::ThreadManager::startThread(this, kUpdateThreadId, String(), nullptr);
}

void* OnlineResourceManager::onThread(int, void*) {
    removeTemporaryDirectory();
    initializeResourceInfo(RemoteParameterSource::getInstance());
    return nullptr;
}

void OnlineResourceManager::removeTemporaryDirectory() {
    // A running download writes into the folder; its partial file goes with the next run.
    if (runningDownloads.load() > 0) {
        return;
    }
    const String path = getTemporaryDirectoryPath();
    if (path.empty()) {
        return;
    }
    try {
        brelo::FileUtil::removeItem(path);
    } catch (const brelo::Exception&) {
    }
}

void OnlineResourceManager::initializeResourceInfo(RemoteParameterSource* source) {
    if (initialized.load() || source == nullptr) {
        return;
    }
    int found = RemoteParameterSource::kSourceMissing;
    const String text = source->getString(String(kParameterKey), &found);
    if (text.empty()) {
        source->addEventListener(getWeak<RemoteParameterListener>());
        return;
    }
    if (!parseResourceInfo(text.toUtf8())) {
        return;
    }
    deleteObsoleteFiles();
    source->removeEventListener(getWeak<RemoteParameterListener>());
}

bool OnlineResourceManager::parseResourceInfo(const std::string& text) {
    if (initialized.load() || text.size() > kMaxResourceInfoBytes) {
        return false;
    }
    picojson::value root;
    if (!JsonText::parse(text, &root) || !root.is<picojson::object>()) {
        return false;
    }
    const picojson::object& object = root.get<picojson::object>();
    const auto pathEntry = object.find("download_path");
    const auto listEntry = object.find("resources");
    if (pathEntry == object.end() || !pathEntry->second.is<std::string>() || listEntry == object.end() ||
        !listEntry->second.is<picojson::array>()) {
        return false;
    }
    std::map<std::string, int32_t> listed;
    std::vector<std::string> listedOrder;
    for (const picojson::value& item : listEntry->second.get<picojson::array>()) {
        if (!item.is<picojson::object>()) {
            return false;
        }
        const picojson::object& entry = item.get<picojson::object>();
        const auto nameEntry = entry.find("name");
        const auto versionEntry = entry.find("version");
        int32_t version = 0;
        if (nameEntry == entry.end() || !nameEntry->second.is<std::string>() || versionEntry == entry.end() ||
            !readVersion(versionEntry->second, &version)) {
            return false;
        }
        const std::string& name = nameEntry->second.get<std::string>();
        // The name becomes a file name in the resource folder: one that is not a single
        // plain component could reach outside it.
        if (!isPlainFileName(name)) {
            continue;
        }
        if (listed.find(name) == listed.end()) {
            listedOrder.push_back(name);
        }
        listed[name] = version;
    }

    std::map<std::string, int32_t> local;
    const String directory = getResourceDirectoryPath();
    try {
        if (!directory.empty() && brelo::FileUtil::isDirectory(directory)) {
            for (const String& fileName : brelo::FileUtil::listFileNames(directory, brelo::FileFilterType::All, true)) {
                std::string name;
                int version = 0;
                const std::string text = fileName.toUtf8();
                parseFileName(text, &name, &version);
                // Only a name the manager writes counts: is_x_03.dat would read as version 3
                // and mark a file ready that loading then never finds.
                if (makeFileName(name, version) == text) {
                    local[name] = version;
                }
            }
        }
    } catch (const brelo::Exception&) {
        local.clear();
    }

    brelo::LockScope scope(tableLock.get());
    if (initialized.load()) {
        return false;
    }
    downloadPath = pathEntry->second.get<std::string>();
    for (const std::string& name : listedOrder) {
        OnlineResourceInfo info;
        info.name = name;
        info.version = listed[name];
        const auto localEntry = local.find(name);
        info.state = localEntry != local.end() && localEntry->second == info.version ? Ready : NotDownloaded;
        resourceInfos[name] = info;
    }
    for (const auto& [name, version] : local) {
        const auto listedEntry = listed.find(name);
        if (listedEntry == listed.end() || listedEntry->second != version) {
            obsoleteFileNames.push_back(String::fromUtf8Text(makeFileName(name, version)));
        }
    }
    initialized.store(true);
    return true;
}

void OnlineResourceManager::deleteObsoleteFiles() {
    const String directory = getResourceDirectoryPath();
    while (true) {
        String fileName;
        {
            brelo::LockScope scope(tableLock.get());
            if (obsoleteFileNames.empty()) {
                return;
            }
            fileName = obsoleteFileNames.front();
            obsoleteFileNames.pop_front();
        }
        // The name is rebuilt from a parsed one: it must still be a plain component.
        if (directory.empty() || !isPlainFileName(fileName.toUtf8())) {
            continue;
        }
        try {
            const String path = directory + U"/" + fileName;
            if (brelo::FileUtil::isFile(path)) {
                brelo::FileUtil::removeItem(path);
            }
        } catch (const brelo::Exception&) {
        }
    }
}

int OnlineResourceManager::getResourceState(const String& name) {
    brelo::LockScope scope(tableLock.get());
    const auto entry = resourceInfos.find(name.toUtf8());
    return entry == resourceInfos.end() ? Unknown : entry->second.state;
}

void OnlineResourceManager::setState(const std::string& name, int32_t state) {
    brelo::LockScope scope(tableLock.get());
    const auto entry = resourceInfos.find(name);
    if (entry != resourceInfos.end()) {
        entry->second.state = state;
    }
}

void OnlineResourceManager::requestResource(const String& name,
                                            const brelo::Weak<OnlineResourceManagerListener>& listener) {
    if (!initialized.load()) {
        return;
    }
    const std::string key = name.toUtf8();
    switch (getResourceState(name)) {
        case Downloading:
            resourceListeners[key].push_back(listener);
            return;
        case Ready:
            if (auto locked = listener.lock()) {
                locked->onOnlineResourceDownloadSucceeded(name);
            }
            return;
        case NotDownloaded:
            break;
        default:
            if (auto locked = listener.lock()) {
                locked->onOnlineResourceDownloadFailed(name, String(kNotListedMessage));
            }
            return;
    }

    const String temporaryDirectory = getTemporaryDirectoryPath();
    try {
        if (temporaryDirectory.empty()) {
            throw brelo::Exception(ApplicationUtil::kStorageUnavailable, String(kTemporaryDirectoryMessage));
        }
        if (!brelo::FileUtil::exists(temporaryDirectory)) {
            brelo::FileUtil::createDirectories(temporaryDirectory);
        }
    } catch (const brelo::Exception&) {
        if (auto locked = listener.lock()) {
            locked->onOnlineResourceDownloadFailed(name, String(kTemporaryDirectoryMessage));
        }
        return;
    }

    int32_t version = 0;
    std::string url;
    {
        brelo::LockScope scope(tableLock.get());
        OnlineResourceInfo& info = resourceInfos[key];
        info.state = Downloading;
        version = info.version;
        url = downloadPath;
    }
    std::vector<brelo::Weak<OnlineResourceManagerListener>>& listeners = resourceListeners[key];
    const bool known = std::any_of(listeners.begin(), listeners.end(), [&](const auto& held) {
        return held.get() == listener.get();
    });
    if (!known) {
        listeners.push_back(listener);
    }

    const std::string fileName = makeFileName(key, version);
    if (url.empty() || url.back() != '/') {
        url.push_back('/');
    }
    url += fileName;

    auto request = std::make_unique<brelo::HttpRequest>(url, getWeak<brelo::HttpRequestEventListener>());
    request->setTimeout(kRequestTimeout);
    request->progressUpdatedEnabled = true;
    try {
        request->setOutputStream(
            std::make_unique<brelo::FileOutputStream>(String(temporaryDirectory + U"/" + String::fromUtf8Text(fileName))));
    } catch (const brelo::Exception&) {
        notifyListeners(key, Outcome::Failed, String(kDownloadFailedMessage), 0);
        setState(key, NotDownloaded);
        resourceListeners.erase(key);
        return;
    }
    brelo::HttpRequest* started = request.get();
    requestNames[started] = key;
    downloadingRequests[key] = started;
    runningDownloads.fetch_add(1);
    // From here on the request's worker owns it; the manager disposes of it when done.
    request.release()->start();
}

void OnlineResourceManager::forgetRequest(brelo::HttpRequest* request, const std::string& name) {
    request->dispose();
    requestNames.erase(request);
    downloadingRequests.erase(name);
    resourceListeners.erase(name);
    runningDownloads.fetch_sub(1);
}

void OnlineResourceManager::onHttpBodyReceived(brelo::HttpRequest* request, int32_t status,
                                               brelo::ByteArrayOutputStream&, brelo::OutputStream& body) {
    const auto entry = requestNames.find(request);
    if (entry == requestNames.end()) {
        return;
    }
    const std::string name = entry->second;
    bool closed = true;
    try {
        body.close();
    } catch (const brelo::Exception&) {
        closed = false;
    }
    int32_t version = 0;
    {
        brelo::LockScope scope(tableLock.get());
        const auto info = resourceInfos.find(name);
        version = info != resourceInfos.end() ? info->second.version : 0;
    }
    const String fileName = String::fromUtf8Text(makeFileName(name, version));
    const String temporaryFile = getTemporaryDirectoryPath() + U"/" + fileName;
    bool moved = false;
    if (closed && status >= 200 && status <= 299) {
        try {
            const String directory = getResourceDirectoryPath();
            if (!brelo::FileUtil::exists(directory)) {
                brelo::FileUtil::createDirectories(directory);
            }
            brelo::FileUtil::moveItem(temporaryFile, directory + U"/" + fileName);
            moved = true;
        } catch (const brelo::Exception&) {
        }
    }
    if (moved) {
        setState(name, Ready);
        notifyListeners(name, Outcome::Succeeded, String(), 0);
    } else {
        // What arrived is an error page or a part of the file: nothing of it is kept.
        try {
            brelo::FileUtil::removeItem(temporaryFile);
        } catch (const brelo::Exception&) {
        }
        notifyListeners(name, Outcome::Failed, String(kDownloadFailedMessage), 0);
        setState(name, NotDownloaded);
    }
    forgetRequest(request, name);
}

void OnlineResourceManager::onHttpErrorOccurred(brelo::HttpRequest* request, int, const std::string& message) {
    const auto entry = requestNames.find(request);
    if (entry == requestNames.end()) {
        return;
    }
    const std::string name = entry->second;
    if (brelo::OutputStream* stream = request->getOutputStream()) {
        try {
            stream->close();
        } catch (const brelo::Exception&) {
        }
    }
    int32_t version = 0;
    {
        brelo::LockScope scope(tableLock.get());
        const auto info = resourceInfos.find(name);
        version = info != resourceInfos.end() ? info->second.version : 0;
    }
    try {
        brelo::FileUtil::removeItem(getTemporaryDirectoryPath() + U"/" +
                                    String::fromUtf8Text(makeFileName(name, version)));
    } catch (const brelo::Exception&) {
    }
    notifyListeners(name, Outcome::Failed, String::fromUtf8Text(message), 0);
    setState(name, NotDownloaded);
    forgetRequest(request, name);
}

void OnlineResourceManager::onHttpProgressUpdated(brelo::HttpRequest* request, int receivedBytes,
                                                  int contentLength) {
    const auto entry = requestNames.find(request);
    if (entry == requestNames.end() || contentLength <= 0) {
        return;
    }
    const float ratio = static_cast<float>(receivedBytes) * 100.0f / static_cast<float>(contentLength);
    const int percent = std::clamp(static_cast<int>(std::clamp(ratio, -1.0f, 101.0f)), 0, 100);
    const std::string name = entry->second;
    notifyListeners(name, Outcome::Progress, String(), percent);
}

void OnlineResourceManager::notifyListeners(const std::string& name, Outcome outcome, const String& message,
                                            int percent) {
    const String resourceName = String::fromUtf8Text(name);
    // By index and looked up afresh each time: a listener may ask again from inside its
    // notification, which appends to this very list.
    for (size_t i = 0;;) {
        const auto entry = resourceListeners.find(name);
        if (entry == resourceListeners.end() || i >= entry->second.size()) {
            return;
        }
        const brelo::Weak<OnlineResourceManagerListener> held = entry->second[i];
        auto locked = held.lock();
        if (!locked) {
            entry->second.erase(entry->second.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        switch (outcome) {
            case Outcome::Succeeded:
                locked->onOnlineResourceDownloadSucceeded(resourceName);
                break;
            case Outcome::Failed:
                locked->onOnlineResourceDownloadFailed(resourceName, message);
                break;
            case Outcome::Progress:
                locked->onOnlineResourceDownloadProgress(resourceName, percent);
                break;
        }
    }
}

void OnlineResourceManager::cancelResourceDownload(const String& name) {
    const std::string key = name.toUtf8();
    const auto entry = downloadingRequests.find(key);
    if (entry == downloadingRequests.end()) {
        return;
    }
    brelo::HttpRequest* request = entry->second;
    request->cancel();
    setState(key, NotDownloaded);
    forgetRequest(request, key);
}

void OnlineResourceManager::deleteResource(const String& name) {
    const std::string key = name.toUtf8();
    int32_t version = 0;
    {
        brelo::LockScope scope(tableLock.get());
        const auto entry = resourceInfos.find(key);
        if (entry == resourceInfos.end() || entry->second.state != Ready) {
            return;
        }
        version = entry->second.version;
        entry->second.state = NotDownloaded;
    }
    try {
        brelo::FileUtil::removeItem(getResourceDirectoryPath() + U"/" + String::fromUtf8Text(makeFileName(key, version)));
    } catch (const brelo::Exception&) {
    }
}

std::vector<uint8_t> OnlineResourceManager::createResourceKey(const String& seed, const std::string& name,
                                                              int version) {
    // The seed is 32 bytes as 44 Base64 characters; anything else names no key.
    uint8_t seedBytes[kResourceKeyLength] = {};
    uint8_t decoded[kResourceKeyLength + 3] = {};
    const int64_t count = seed.size() == 44 ? brelo::StringUtil::decodeBase64(seed, decoded, sizeof decoded) : 0;
    if (count < kResourceKeyLength) {
        return {};
    }
    std::memcpy(seedBytes, decoded, kResourceKeyLength);
    std::string material(reinterpret_cast<const char*>(seedBytes), sizeof seedBytes);
    material += name;
    material += std::to_string(version);
    std::vector<uint8_t> key(brelo::Sha256Hash::kDigestLength);
    brelo::Sha256Hash::calculate(material.data(), static_cast<int>(material.size()), key.data());
    std::fill(material.begin(), material.end(), '\0');
    std::fill(std::begin(seedBytes), std::end(seedBytes), 0);
    std::fill(std::begin(decoded), std::end(decoded), 0);
    return key;
}

std::vector<uint8_t> OnlineResourceManager::createResourceKey(const std::string& name, int version) const {
    String seed;
    {
        brelo::LockScope scope(tableLock.get());
        seed = resourceKeySeed;
    }
    return createResourceKey(seed, name, version);
}

std::vector<uint8_t> OnlineResourceManager::loadResource(const String& name) {
    const std::string key = name.toUtf8();
    int32_t version = 0;
    {
        brelo::LockScope scope(tableLock.get());
        const auto entry = resourceInfos.find(key);
        if (entry == resourceInfos.end() || entry->second.state != Ready) {
            return {};
        }
        version = entry->second.version;
    }
    const std::vector<uint8_t> resourceKey = createResourceKey(key, version);
    // Without the deployment's seed nothing can be read, and the file is not to blame.
    if (resourceKey.empty()) {
        return {};
    }
    const String path = getResourceDirectoryPath() + U"/" + String::fromUtf8Text(makeFileName(key, version));
    std::vector<uint8_t> buffer;
    try {
        const int64_t length = brelo::FileUtil::getLength(path);
        if (length < 0 || length > std::numeric_limits<int32_t>::max()) {
            return {};
        }
        buffer.resize(static_cast<size_t>(length));
        brelo::FileInputStream input(path);
        size_t filled = 0;
        while (filled < buffer.size()) {
            const int32_t count = input.read(buffer.data(), static_cast<int32_t>(filled),
                                             static_cast<int32_t>(buffer.size() - filled));
            if (count <= 0) {
                break;
            }
            filled += static_cast<size_t>(count);
        }
        input.close();
        // A file that shrank while it was read deciphers as the damaged file it now is.
        buffer.resize(filled);
    } catch (const brelo::Exception&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }

    const size_t plainLength = decipherInPlace(buffer, resourceKey);
    const bool deciphered = plainLength != kDecipherFailed;
    if (!deciphered || plainLength < static_cast<size_t>(kLeadingBytes)) {
        try {
            brelo::FileUtil::removeItem(path);
        } catch (const brelo::Exception&) {
        }
        brelo::LockScope scope(tableLock.get());
        const auto entry = resourceInfos.find(key);
        if (entry != resourceInfos.end() && entry->second.version == version && entry->second.state == Ready) {
            entry->second.state = NotDownloaded;
        }
        return {};
    }
    buffer.erase(buffer.begin(), buffer.begin() + kLeadingBytes);
    buffer.resize(plainLength - kLeadingBytes);
    return buffer;
}

}  // namespace veskpaint
