#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "brelo/engine/String.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/EncryptionFunction.h"
#include "veskpaint/chunk/EncryptionUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint::servicetest {

// What the service saw of one request.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string query;
    std::multimap<std::string, std::string> headers;
    std::string body;
};

// The service on 127.0.0.1 over HTTPS with the tests' own authority; each test sets the
// answer of a path before it asks. "stall" answers hold until released.
class ServiceServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;
    };

    ServiceServer();
    ~ServiceServer() {
        release.open();
        server->stop();
        thread.join();
    }

    void answer(const std::string& path, Answer value) {
        std::lock_guard<std::mutex> guard(mutex);
        answers[path] = std::move(value);
    }
    std::vector<ReceivedRequest> received() {
        std::lock_guard<std::mutex> guard(mutex);
        return requests;
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(mutex);
        return requests.size();
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

    brelo::testing::Gate arrived;
    brelo::testing::Gate release;

private:
    // An SSLServer, made in the source, where the library's TLS support is switched on.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::vector<ReceivedRequest> requests;
};

// The application data folders point at a fresh temporary folder for the test's lifetime.
class DataFolder {
public:
    DataFolder() {
        char pattern[] = "/tmp/service-folder-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            folder = pattern;
        }
        for (size_t i = 0; i < 2; ++i) {
            const char* value = std::getenv(kVariables[i]);
            saved[i] = value != nullptr ? value : "";
            hadValue[i] = value != nullptr;
            setenv(kVariables[i], folder.c_str(), 1);
        }
        brelo::FileSystem::clearCache();
    }
    ~DataFolder() {
        for (size_t i = 0; i < 2; ++i) {
            if (hadValue[i]) {
                setenv(kVariables[i], saved[i].c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
        brelo::FileSystem::clearCache();
        brelo::File(brelo::String::fromUtf8Text(folder)).remove();
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    std::string settings() const { return folder + "/.settings"; }
    std::string folder;

private:
    static constexpr const char* kVariables[2] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    std::string saved[2];
    bool hadValue[2] = {false, false};
};

inline std::string readFileText(const std::string& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return text;
    }
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    std::fclose(file);
    return text;
}

inline void writeFileText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

inline bool fileExists(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

inline std::string seal(const std::string& plain, const brelo::String& uuid) {
    std::unique_ptr<EncryptionFunction> encrypter = EncryptionUtil::getEncrypter(uuid);
    if (!encrypter) {
        return std::string();
    }
    Binary sealed = encrypter->apply(
        Binary::copyOf(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<int32_t>(plain.size())));
    return std::string(reinterpret_cast<const char*>(sealed.data.get()), static_cast<size_t>(sealed.length));
}

inline std::string open(const std::string& sealed, const brelo::String& uuid) {
    std::unique_ptr<EncryptionFunction> decrypter = EncryptionUtil::getDecrypter(uuid);
    if (!decrypter) {
        return std::string();
    }
    Binary plain = decrypter->apply(
        Binary::copyOf(reinterpret_cast<const uint8_t*>(sealed.data()), static_cast<int32_t>(sealed.size())));
    if (!plain.hasData()) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(plain.data.get()), static_cast<size_t>(plain.length));
}

inline brelo::String deviceUuid() {
    return ConfigurationChunk::getConfigurationChunk()->getDeviceUuid();
}

// The test's thread plays the main thread; the service and the data folders are the
// test's own, and everything the test set up process-wide is put back in TearDown.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        data = std::make_unique<DataFolder>();
        ConfigurationChunk::getConfigurationChunk()->setInitialConfigurationLastFetchDate(0.0);
        server = std::make_unique<ServiceServer>();
        savedSettings = ApplicationUtil::getServiceSettings();
        ServiceSettings settings = savedSettings;
        settings.baseUrl = brelo::String::fromUtf8Text(server->base());
        ApplicationUtil::setServiceSettings(settings);
        brelo::HttpRequest::setCertificateAuthorityFileForTesting(
            brelo::testing::TestCertificates::get().authorityFile);
    }
    void TearDown() override {
        brelo::HttpRequest::setCertificateAuthorityFileForTesting("");
        ApplicationUtil::setServiceSettings(savedSettings);
        server.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        brelo::SystemClock::setPlatformClock(nullptr);
        ConfigurationChunk::getConfigurationChunk()->setInitialConfigurationLastFetchDate(0.0);
        data.reset();
    }

    bool pumpUntil(const std::function<bool()>& done) { return callback.pumpUntil(done); }

    brelo::testing::RecordingCallback callback;
    std::unique_ptr<DataFolder> data;
    std::unique_ptr<ServiceServer> server;
    ServiceSettings savedSettings;
};

}  // namespace veskpaint::servicetest
