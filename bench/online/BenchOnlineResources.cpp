// Online resources against a server on 127.0.0.1 started here, compared with the commands
// doing the same work: 20 resources of 20 MB downloaded at once (curl --parallel), and one
// resource of 100 MB deciphered (openssl enc -d).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <openssl/sha.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/io/FileSystem.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/online/OnlineResourceManager.h"
#include "veskpaint/online/OnlineResourceManagerListener.h"

using namespace veskpaint;
namespace fs = std::filesystem;

namespace {

constexpr int kResourceCount = 20;
constexpr size_t kResourceSize = 20u * 1024 * 1024;
constexpr size_t kLargeResourceSize = 100u * 1024 * 1024;
const char kSeed[] = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";

class QuietEngine : public brelo::ThreadManager::Callback {
public:
    void requestMainThreadWork() override {}
    void onException(const brelo::Exception&) override {}
    void onThreadException(const brelo::Exception&, brelo::ThreadObject*, int) override {}
    void onTaskException(const brelo::Exception&, brelo::TaskObject*, int) override {}
};

class Counting : public OnlineResourceManagerListener, public brelo::WeakProvider {
public:
    ~Counting() override { setDestroyed<OnlineResourceManagerListener>(); }
    void onOnlineResourceDownloadSucceeded(brelo::String) override { ++succeeded; }
    void onOnlineResourceDownloadFailed(brelo::String, brelo::String) override { ++failed; }
    int succeeded = 0;
    int failed = 0;
};

// The application data folder in a temporary folder of the benchmark's own.
const std::string& workFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/bench-online-XXXXXX";
        const std::string made = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", made.c_str(), 1);
        setenv("XDG_CONFIG_HOME", made.c_str(), 1);
        brelo::FileSystem::clearCache();
        return made;
    }();
    return folder;
}

struct Server {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string body = std::string(kResourceSize, 'r');
    Server() {
        server.Get(R"(/res/(.*))", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/octet-stream");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~Server() {
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

Server& server() {
    static Server instance;
    return instance;
}

std::string resourceList() {
    std::string text = "{\"download_path\":\"" + server().url("/res") + "\",\"resources\":[";
    for (int i = 0; i < kResourceCount; ++i) {
        text += (i == 0 ? "" : ",") + std::string("{\"name\":\"r") + std::to_string(i) + "\",\"version\":1}";
    }
    return text + "]}";
}

void BM_ResourceDownloads(benchmark::State& state) {
    workFolder();
    QuietEngine engine;
    brelo::ThreadManager::initialize(&engine);
    brelo::ThreadManager::setMainThread();
    for (auto _ : state) {
        state.PauseTiming();
        OnlineResourceManager manager;
        fs::remove_all(fs::path(manager.getResourceDirectoryPath().toUtf8()));
        manager.parseResourceInfo(resourceList());
        Counting counting;
        state.ResumeTiming();
        for (int i = 0; i < kResourceCount; ++i) {
            manager.requestResource(brelo::String::fromUtf8Text("r" + std::to_string(i)),
                                    counting.getWeak<OnlineResourceManagerListener>());
        }
        while (counting.succeeded + counting.failed < kResourceCount) {
            brelo::ThreadManager::getInstance()->executeMainThreadWork();
        }
        if (counting.failed != 0) {
            state.SkipWithError("a download failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kResourceCount * static_cast<int64_t>(kResourceSize));
    brelo::ThreadManager::getInstance()->joinAllThreads();
    brelo::ThreadManager::terminate();
}
BENCHMARK(BM_ResourceDownloads)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_CurlParallelDownloads(benchmark::State& state) {
    const fs::path target = fs::path(workFolder()) / "curl";
    std::string command = "curl --silent --fail --parallel --parallel-immediate --parallel-max " +
                          std::to_string(kResourceCount);
    for (int i = 0; i < kResourceCount; ++i) {
        const std::string file = "r" + std::to_string(i) + "_1.dat";
        command += " -o " + (target / file).string() + " '" + server().url("/res/" + file) + "'";
    }
    command += " 2>/dev/null";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kResourceCount * static_cast<int64_t>(kResourceSize));
}
BENCHMARK(BM_CurlParallelDownloads)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

std::string keyHex() {
    std::string material;
    for (int i = 1; i <= 32; ++i) {
        material.push_back(static_cast<char>(i));
    }
    material += "large1";
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(material.data()), material.size(), digest);
    std::string hex;
    for (unsigned char byte : digest) {
        static const char* digits = "0123456789abcdef";
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

// The 100 MB resource, enciphered by the openssl command as the service does.
const fs::path& largeResource() {
    static const fs::path file = [] {
        OnlineResourceManager manager;
        const fs::path folder = fs::path(manager.getResourceDirectoryPath().toUtf8());
        fs::create_directories(folder);
        const fs::path plain = fs::path(workFolder()) / "plain.bin";
        {
            std::ofstream out(plain, std::ios::binary);
            const std::string block(1024 * 1024, 'p');
            for (size_t i = 0; i < kLargeResourceSize / block.size(); ++i) {
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
            }
        }
        const fs::path target = folder / "large_1.dat";
        const std::string command = "openssl enc -aes-256-cbc -K " + keyHex() +
                                    " -iv 00000000000000000000000000000000 -in " + plain.string() + " -out " +
                                    target.string();
        if (std::system(command.c_str()) != 0) {
            std::abort();
        }
        fs::remove(plain);
        return target;
    }();
    return file;
}

void BM_LoadResource100MB(benchmark::State& state) {
    workFolder();
    largeResource();
    OnlineResourceManager manager;
    manager.setResourceKeySeed(brelo::String::fromUtf8Text(kSeed));
    manager.parseResourceInfo("{\"download_path\":\"x\",\"resources\":[{\"name\":\"large\",\"version\":1}]}");
    for (auto _ : state) {
        const std::vector<uint8_t> content = manager.loadResource(brelo::String(U"large"));
        if (content.size() + 16 != kLargeResourceSize) {
            state.SkipWithError("the resource did not load");
        }
        benchmark::DoNotOptimize(content.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeResourceSize));
}
BENCHMARK(BM_LoadResource100MB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpensslDecipher100MB(benchmark::State& state) {
    const std::string command = "openssl enc -d -aes-256-cbc -K " + keyHex() +
                                " -iv 00000000000000000000000000000000 -in " + largeResource().string() +
                                " -out /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("openssl failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeResourceSize));
}
BENCHMARK(BM_OpensslDecipher100MB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workFolder());
    return 0;
}
