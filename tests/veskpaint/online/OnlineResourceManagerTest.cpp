#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/io/FileSystem.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/online/OnlineTestSupport.h"
#include "tests/veskpaint/online/RemoteParameterTable.h"
#include "tests/veskpaint/online/SecureTestServer.h"
#include "veskpaint/online/OnlineResourceManager.h"
#include "veskpaint/online/OnlineResourceManagerListener.h"

namespace veskpaint {
namespace {

namespace fs = std::filesystem;
using brelo::String;
using State = OnlineResourceManager::OnlineResourceState;
using testing::kSeed;
using testing::keyHex;
using testing::readBytes;
using testing::seedBytes;
using testing::writeBytes;

// The service's form of a resource, made by the openssl command: 16 leading bytes and the
// content, AES-256-CBC with PKCS#7 padding under the resource's key.
std::string encipherWithOpenssl(const fs::path& folder, const std::string& content, const std::string& name,
                                int version, const std::string& seed = seedBytes()) {
    const fs::path plain = folder / "plain.bin";
    const fs::path enciphered = folder / "enciphered.bin";
    writeBytes(plain, std::string(16, 'L') + content);
    const std::string command = "openssl enc -aes-256-cbc -K " + keyHex(seed, name, version) +
                                " -iv 000102030405060708090a0b0c0d0e0f -in " + plain.string() + " -out " +
                                enciphered.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string bytes = readBytes(enciphered);
    fs::remove(plain);
    fs::remove(enciphered);
    return bytes;
}

std::string resourceList(const std::string& downloadPath,
                         const std::vector<std::pair<std::string, std::string>>& items) {
    std::string text = "{\"download_path\":\"" + downloadPath + "\",\"resources\":[";
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : ",") + std::string("{\"name\":\"") + items[i].first +
                "\",\"version\":" + items[i].second + "}";
    }
    return text + "]}";
}

// What a feature hears, in order.
class RecordingListener : public OnlineResourceManagerListener, public brelo::WeakProvider {
public:
    explicit RecordingListener(std::string tag = "") : tag(std::move(tag)) {}
    ~RecordingListener() override { setDestroyed<OnlineResourceManagerListener>(); }

    void onOnlineResourceDownloadSucceeded(String name) override { events.push_back(tag + "ok " + name.toUtf8()); }
    void onOnlineResourceDownloadFailed(String name, String message) override {
        events.push_back(tag + "fail " + name.toUtf8() + ": " + message.toUtf8());
    }
    void onOnlineResourceDownloadProgress(String, int percent) override { percents.push_back(percent); }
    brelo::Weak<OnlineResourceManagerListener> weak() { return getWeak<OnlineResourceManagerListener>(); }

    std::string tag;
    std::vector<std::string> events;
    std::vector<int> percents;
};

// The application data folder in a temporary folder, the tests' parameters installed,
// and the test's thread as the main thread.
class OnlineResourceManagerTest : public brelo::testing::ThreadManagerTest {
protected:
    void SetUp() override {
        ThreadManagerTest::SetUp();
        manager = std::make_unique<OnlineResourceManager>();
        manager->setResourceKeySeed(String::fromUtf8Text(kSeed));
        resources = fs::path(manager->getResourceDirectoryPath().toUtf8());
    }
    void TearDown() override {
        manager.reset();
        ThreadManagerTest::TearDown();
    }

    void runInitialization() {
        manager->startInitialization();
        ASSERT_TRUE(
            callback.pumpUntil([&] { return !manager->isThreadRunning(OnlineResourceManager::kInitialThreadId); }));
    }
    void waitForEvents(RecordingListener& listener, size_t count) {
        ASSERT_TRUE(callback.pumpUntil([&] { return listener.events.size() >= count; }));
    }

    testing::DataFolder folder;
    testing::RemoteParameterTable parameters;
    std::unique_ptr<OnlineResourceManager> manager;
    fs::path resources;
};

TEST_F(OnlineResourceManagerTest, ListedAndLocalFilesDecideStatesAndObsoleteFilesGo) {
    writeBytes(resources / "is_mobilenetv2_onnx_3.dat", "current");
    writeBytes(resources / "waifu2x_upconv7_noise1_128x128_onnx_1.dat", "outdated");
    writeBytes(resources / "adversarial_noise_a_1.dat", "no longer listed");
    // Names the manager never writes: rebuilt from their parsed parts they name no file.
    writeBytes(resources / "adversarial_noise_b_01.dat", "odd");
    writeBytes(resources / "notes.txt", "the user's");
    writeBytes(resources / "tmp" / "half.dat", "partial");
    parameters.set("online_resource_info",
                   resourceList("https://127.0.0.1:1/res", {{"is_mobilenetv2_onnx", "3"},
                                                            {"waifu2x_upconv7_noise1_128x128_onnx", "2.9"},
                                                            {"adversarial_noise_b", "1"}}));
    runInitialization();

    ASSERT_TRUE(manager->getIsInitialized());
    const std::vector<std::pair<std::string, int>> states = {
        {"is_mobilenetv2_onnx", State::Ready},
        {"waifu2x_upconv7_noise1_128x128_onnx", State::NotDownloaded},
        {"adversarial_noise_b", State::NotDownloaded},
        {"adversarial_noise_a", State::Unknown},
    };
    for (const auto& [name, state] : states) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager->getResourceState(String::fromUtf8Text(name)), state);
    }
    const std::vector<std::pair<std::string, bool>> files = {
        {"is_mobilenetv2_onnx_3.dat", true},  {"waifu2x_upconv7_noise1_128x128_onnx_1.dat", false},
        {"adversarial_noise_a_1.dat", false}, {"adversarial_noise_b_01.dat", true},
        {"notes.txt", true},                  {"tmp", false},
    };
    for (const auto& [name, kept] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::exists(resources / name), kept);
    }
}

TEST_F(OnlineResourceManagerTest, MalformedListsLeaveTheManagerWaiting) {
    const std::string big(OnlineResourceManager::kMaxResourceInfoBytes + 1, ' ');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "{\"download_path\":"},
        {"an array", "[]"},
        {"no path", "{\"resources\":[]}"},
        {"path not a string", "{\"download_path\":5,\"resources\":[]}"},
        {"resources not an array", "{\"download_path\":\"x\",\"resources\":{}}"},
        {"entry not an object", "{\"download_path\":\"x\",\"resources\":[3]}"},
        {"version a string", resourceList("x", {{"a", "\"3\""}})},
        {"version beyond int32", resourceList("x", {{"a", "2147483648"}})},
        {"version far below", resourceList("x", {{"a", "-1e300"}})},
        {"name missing", "{\"download_path\":\"x\",\"resources\":[{\"version\":1}]}"},
        {"too long", resourceList("x", {{"a", "1"}}) + big},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(manager->parseResourceInfo(text));
        EXPECT_FALSE(manager->getIsInitialized());
        EXPECT_EQ(manager->getResourceState(String(U"a")), State::Unknown);
    }
    // The largest version still fits.
    EXPECT_TRUE(manager->parseResourceInfo(resourceList("x", {{"a", "2147483647"}})));
}

TEST_F(OnlineResourceManagerTest, NamesThatAreNotOnePlainFileNameAreDropped) {
    const fs::path outside = fs::path(folder.getPath()) / "secret_1.dat";
    writeBytes(outside, "outside");
    const std::string text = resourceList(
        "x", {{"../secret", "1"}, {"a/b", "1"}, {"..", "1"}, {"", "1"}, {"c\\\\d", "1"}, {"ok", "1"}});
    ASSERT_TRUE(manager->parseResourceInfo(text));
    for (const char* name : {"../secret", "a/b", "..", "", "c\\d"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager->getResourceState(String::fromUtf8Text(name)), State::Unknown);
    }
    EXPECT_EQ(manager->getResourceState(String(U"ok")), State::NotDownloaded);
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(OnlineResourceManagerTest, AMissingListWaitsForTheNextConfigurationUpdate) {
    runInitialization();
    EXPECT_FALSE(manager->getIsInitialized());
    EXPECT_EQ(parameters.getListenerCount(), 1u);

    parameters.set("online_resource_info", resourceList("x", {{"a", "1"}}));
    parameters.notifyUpdated();
    ASSERT_TRUE(callback.pumpUntil([&] {
        return manager->getIsInitialized() && !manager->isThreadRunning(OnlineResourceManager::kUpdateThreadId);
    }));
    EXPECT_EQ(manager->getResourceState(String(U"a")), State::NotDownloaded);
    EXPECT_EQ(parameters.getListenerCount(), 0u);
}

TEST_F(OnlineResourceManagerTest, FeatureThreadsLoadWhileTheListThreadFillsTheTable) {
    writeBytes(resources / "a_1.dat", encipherWithOpenssl(folder.getPath(), "content", "a", 1));
    parameters.set("online_resource_info", resourceList("x", {{"a", "1"}}));
    std::vector<std::thread> readers;
    std::atomic<int> loaded{0};
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!manager->getIsInitialized() || manager->getResourceState(String(U"a")) != State::Ready) {
                std::this_thread::yield();
            }
            const std::vector<uint8_t> bytes = manager->loadResource(String(U"a"));
            if (std::string(bytes.begin(), bytes.end()) == "content") {
                ++loaded;
            }
        });
    }
    runInitialization();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(loaded.load(), 4);
}

class OnlineResourceDownloadTest : public OnlineResourceManagerTest {
protected:
    void SetUp() override {
        OnlineResourceManagerTest::SetUp();
        content = "model weights " + std::string(5000, 'w');
        served = encipherWithOpenssl(folder.getPath(), content, "is_mobilenetv2_onnx", 3);
        server.routes().Get("/res/is_mobilenetv2_onnx_3.dat", [this](const httplib::Request& request,
                                                                      httplib::Response& r) {
            std::string seen = request.target;
            for (const auto& [name, value] : request.headers) {
                seen += name + ": " + value + "\n";
            }
            {
                std::lock_guard<std::mutex> guard(requestsMutex);
                requests += seen;
            }
            r.set_content(served, "application/octet-stream");
        });
        server.routes().Get("/res/adversarial_noise_a_1.dat", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("missing", "text/plain");
        });
        server.routes().Get("/res/adversarial_noise_b_1.dat", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset < 4096) {
                    const std::string block(1024, 'c');
                    sink.write(block.data(), block.size());
                } else {
                    sink.done();
                }
                return true;
            });
        });
        server.start();
        // Without the trailing "/", which the manager adds.
        ASSERT_TRUE(manager->parseResourceInfo(
            resourceList(server.url("/res"),
                         {{"is_mobilenetv2_onnx", "3"}, {"adversarial_noise_a", "1"}, {"adversarial_noise_b", "1"}})));
    }

    testing::SecureTestServer server;
    std::string content;
    std::string served;
    std::mutex requestsMutex;
    std::string requests;
};

TEST_F(OnlineResourceDownloadTest, DownloadTellsEveryListenerInOrderAndLoadsBack) {
    RecordingListener first("1 ");
    RecordingListener second("2 ");
    const String name(U"is_mobilenetv2_onnx");
    manager->requestResource(name, first.weak());
    EXPECT_EQ(manager->getResourceState(name), State::Downloading);
    manager->requestResource(name, second.weak());
    // A listener that asks twice after the download started is told twice.
    manager->requestResource(name, second.weak());
    ASSERT_TRUE(callback.pumpUntil([&] { return second.events.size() == 2; }));
    EXPECT_EQ(first.events, std::vector<std::string>{"1 ok is_mobilenetv2_onnx"});
    EXPECT_EQ(second.events, (std::vector<std::string>{"2 ok is_mobilenetv2_onnx", "2 ok is_mobilenetv2_onnx"}));
    EXPECT_EQ(manager->getResourceState(name), State::Ready);
    EXPECT_EQ(readBytes(resources / "is_mobilenetv2_onnx_3.dat"), served);
    ASSERT_FALSE(first.percents.empty());
    EXPECT_EQ(first.percents.back(), 100);
    for (size_t i = 1; i < first.percents.size(); ++i) {
        EXPECT_LE(first.percents[i - 1], first.percents[i]);
    }

    const std::vector<uint8_t> loaded = manager->loadResource(name);
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), content);
    // The key seed left the process neither in a request nor in any file.
    {
        std::lock_guard<std::mutex> guard(requestsMutex);
        EXPECT_NE(requests.find("is_mobilenetv2_onnx_3.dat"), std::string::npos);
        EXPECT_EQ(requests.find(kSeed), std::string::npos);
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder.getPath())) {
        if (entry.is_regular_file()) {
            const std::string bytes = readBytes(entry.path());
            EXPECT_EQ(bytes.find(kSeed), std::string::npos) << entry.path();
            EXPECT_EQ(bytes.find(seedBytes()), std::string::npos) << entry.path();
        }
    }

    // Ready: told at once, without a transfer.
    RecordingListener later;
    manager->requestResource(name, later.weak());
    EXPECT_EQ(later.events, std::vector<std::string>{"ok is_mobilenetv2_onnx"});
}

TEST_F(OnlineResourceDownloadTest, FailuresReportTheirTextAndLeaveNothingOnDisk) {
    RecordingListener listener;
    manager->requestResource(String(U"adversarial_noise_a"), listener.weak());
    waitForEvents(listener, 1);
    EXPECT_EQ(listener.events[0], "fail adversarial_noise_a: Failed to download resource file.");
    EXPECT_EQ(manager->getResourceState(String(U"adversarial_noise_a")), State::NotDownloaded);
    EXPECT_FALSE(fs::exists(resources / "tmp" / "adversarial_noise_a_1.dat"));
    EXPECT_FALSE(fs::exists(resources / "adversarial_noise_a_1.dat"));

    manager->requestResource(String(U"unlisted"), listener.weak());
    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[1], "fail unlisted: Failed to initialize online resource info.");
}

TEST_F(OnlineResourceDownloadTest, ATransportErrorReportsTheTransfersText) {
    OnlineResourceManager other;
    ASSERT_TRUE(other.parseResourceInfo(resourceList("https://127.0.0.1:1/", {{"m", "1"}})));
    RecordingListener listener;
    other.requestResource(String(U"m"), listener.weak());
    waitForEvents(listener, 1);
    EXPECT_EQ(listener.events[0].rfind("fail m: ", 0), 0u);
    EXPECT_GT(listener.events[0].size(), std::string("fail m: ").size());
    EXPECT_EQ(other.getResourceState(String(U"m")), State::NotDownloaded);
    EXPECT_FALSE(fs::exists(resources / "tmp" / "m_1.dat"));
}

TEST_F(OnlineResourceDownloadTest, AnUnannouncedSizeReportsNoProgress) {
    RecordingListener listener;
    manager->requestResource(String(U"adversarial_noise_b"), listener.weak());
    waitForEvents(listener, 1);
    EXPECT_EQ(listener.events[0], "ok adversarial_noise_b");
    EXPECT_TRUE(listener.percents.empty());
}

TEST_F(OnlineResourceDownloadTest, CancelStopsTheTransferAndTellsNobody) {
    brelo::testing::RawServer stalling(brelo::testing::RawServer::Behaviour::Stall);
    OnlineResourceManager other;
    ASSERT_TRUE(other.parseResourceInfo(resourceList(stalling.url("/"), {{"m", "1"}})));
    RecordingListener listener;
    other.requestResource(String(U"m"), listener.weak());
    ASSERT_TRUE(stalling.waitForRequest());
    other.cancelResourceDownload(String(U"m"));
    EXPECT_EQ(other.getResourceState(String(U"m")), State::NotDownloaded);
    ASSERT_TRUE(stalling.waitForClosedConnection());
    callback.pumpUntil([] { return true; });
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(OnlineResourceDownloadTest, AListRunKeepsTheTemporaryFolderWhileADownloadWritesIntoIt) {
    brelo::testing::RawServer stalling(brelo::testing::RawServer::Behaviour::Stall);
    OnlineResourceManager other;
    ASSERT_TRUE(other.parseResourceInfo(resourceList(stalling.url("/"), {{"m", "1"}})));
    RecordingListener listener;
    other.requestResource(String(U"m"), listener.weak());
    ASSERT_TRUE(stalling.waitForRequest());
    const fs::path partial = fs::path(other.getTemporaryDirectoryPath().toUtf8()) / "m_1.dat";
    ASSERT_TRUE(fs::exists(partial));
    other.startInitialization();
    ASSERT_TRUE(callback.pumpUntil([&] { return !other.isThreadRunning(OnlineResourceManager::kInitialThreadId); }));
    EXPECT_TRUE(fs::exists(partial));
    other.cancelResourceDownload(String(U"m"));
    ASSERT_TRUE(stalling.waitForClosedConnection());
}

TEST_F(OnlineResourceDownloadTest, DestroyingTheManagerEndsItsRunningDownloads) {
    brelo::testing::RawServer stalling(brelo::testing::RawServer::Behaviour::Stall);
    auto other = std::make_unique<OnlineResourceManager>();
    ASSERT_TRUE(other->parseResourceInfo(resourceList(stalling.url("/"), {{"m", "1"}})));
    RecordingListener listener;
    other->requestResource(String(U"m"), listener.weak());
    ASSERT_TRUE(stalling.waitForRequest());
    other.reset();
    // The worker was told to stop instead of waiting for ever for its disposal.
    EXPECT_TRUE(stalling.waitForClosedConnection());
}

TEST_F(OnlineResourceManagerTest, UnreadableFilesAreDeletedAndOthersKept) {
    const std::string root = folder.getPath();
    const std::string good = encipherWithOpenssl(root, "content", "b", 1);
    // Longer than one deciphering run, and not a whole number of blocks.
    std::string large(2600000 + 7, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 31 % 251);
    }
    const std::string largeEnciphered = encipherWithOpenssl(root, large, "f", 1);
    struct Case {
        const char* label;
        const char* name;
        std::string bytes;
        bool deleted;
        std::string loaded;
    };
    const std::vector<Case> cases = {
        {"wrong key", "a", encipherWithOpenssl(root, "content", "a", 1, std::string(32, 'x')), true, ""},
        {"cut short", "b", good.substr(0, good.size() - 5), true, ""},
        {"cut at a block", "b", good.substr(0, good.size() - 16), true, ""},
        {"empty", "c", "", true, ""},
        {"only the leading bytes", "d", encipherWithOpenssl(root, "", "d", 1), false, ""},
        {"whole", "e", encipherWithOpenssl(root, "content", "e", 1), false, "content"},
        {"whole across deciphering runs", "f", largeEnciphered, false, large},
        {"damaged in the last run", "f",
         largeEnciphered.substr(0, largeEnciphered.size() - 1) + std::string(1, static_cast<char>(largeEnciphered.back() ^ 0x55)),
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = resources / (std::string(c.name) + "_1.dat");
        writeBytes(file, c.bytes);
        OnlineResourceManager reader;
        reader.setResourceKeySeed(String::fromUtf8Text(kSeed));
        ASSERT_TRUE(reader.parseResourceInfo(resourceList("x", {{c.name, "1"}})));
        ASSERT_EQ(reader.getResourceState(String::fromUtf8Text(c.name)), State::Ready);
        const std::vector<uint8_t> loaded = reader.loadResource(String::fromUtf8Text(c.name));
        EXPECT_EQ(std::string(loaded.begin(), loaded.end()), c.loaded);
        EXPECT_EQ(fs::exists(file), !c.deleted);
        EXPECT_EQ(reader.getResourceState(String::fromUtf8Text(c.name)),
                  c.deleted ? State::NotDownloaded : State::Ready);
    }
}

TEST_F(OnlineResourceManagerTest, WithoutTheDeploymentSeedNothingIsReadAndNothingDeleted) {
    const fs::path file = resources / "a_1.dat";
    writeBytes(file, encipherWithOpenssl(folder.getPath(), "content", "a", 1));
    ASSERT_TRUE(manager->parseResourceInfo(resourceList("x", {{"a", "1"}})));
    manager->setResourceKeySeed(String());
    EXPECT_TRUE(manager->loadResource(String(U"a")).empty());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(manager->getResourceState(String(U"a")), State::Ready);
    EXPECT_TRUE(manager->loadResource(String(U"unlisted")).empty());
}

TEST_F(OnlineResourceManagerTest, DeletingAReadyResourceRemovesItsFile) {
    const fs::path file = resources / "a_1.dat";
    writeBytes(file, "x");
    ASSERT_TRUE(manager->parseResourceInfo(resourceList("x", {{"a", "1"}})));
    manager->deleteResource(String(U"a"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(manager->getResourceState(String(U"a")), State::NotDownloaded);
}

TEST(OnlineResourceKeyTest, KeyHashesSeedNameAndDecimalVersion) {
    const String seed = String::fromUtf8Text(kSeed);
    auto hex = [](const std::vector<uint8_t>& bytes) {
        static const char* digits = "0123456789abcdef";
        std::string text;
        for (uint8_t byte : bytes) {
            text.push_back(digits[byte >> 4]);
            text.push_back(digits[byte & 15]);
        }
        return text;
    };
    EXPECT_EQ(hex(OnlineResourceManager::createResourceKey(seed, "is_mobilenetv2_onnx", 10)),
              keyHex(seedBytes(), "is_mobilenetv2_onnx", 10));
    EXPECT_NE(OnlineResourceManager::createResourceKey(seed, "m", 10),
              OnlineResourceManager::createResourceKey(seed, "m", 1));
    EXPECT_EQ(hex(OnlineResourceManager::createResourceKey(seed, "m", -2)), keyHex(seedBytes(), "m", -2));
    for (const char* bad : {"", "AQID", "!!!!AgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGhscHR4fIA="}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(OnlineResourceManager::createResourceKey(String::fromUtf8Text(bad), "m", 1).empty());
    }
}

TEST(OnlineResourceFileNameTest, LocalNamesReadBackAsTheManagerWritesThem) {
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {"is_mobilenetv2_onnx_3.dat", "is_mobilenetv2_onnx", 3},
        {"is_mobilenetv2_onnx_03.dat", "is_mobilenetv2_onnx", 3},
        {"notes.txt", "notes.txt", 0},
        {"a_x.dat", "a", 0},
        {"a_99999999999.dat", "a", 2147483647},
    };
    for (const auto& [file, name, version] : cases) {
        SCOPED_TRACE(file);
        std::string parsedName;
        int parsedVersion = -1;
        OnlineResourceManager::parseFileName(file, &parsedName, &parsedVersion);
        EXPECT_EQ(parsedName, name);
        EXPECT_EQ(parsedVersion, version);
    }
}

}  // namespace
}  // namespace veskpaint
