// Requests against a server on 127.0.0.1 started here, compared with the curl command
// doing the same work: 50 concurrent small requests, and one 1 GB download.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/engine/Exception.h"
#include "brelo/stream/OutputStream.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/net/NetTestSupport.h"

using namespace brelo;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kConcurrentRequests = 50;
constexpr int64_t kDownloadSize = 1024LL * 1024 * 1024;

class QuietEngine : public ThreadManager::Callback {
public:
    void requestMainThreadWork() override {}
    void onException(const Exception&) override {}
    void onThreadException(const Exception&, ThreadObject*, int) override {}
    void onTaskException(const Exception&, TaskObject*, int) override {}
};

class Timing : public WeakProvider, public HttpRequestEventListener {
public:
    ~Timing() override { setDestroyed<HttpRequestEventListener>(); }
    void onHttpBodyReceived(HttpRequest* request, int32_t status, ByteArrayOutputStream&, OutputStream&) override {
        finished = Clock::now();
        ok = status == 200;
        done = true;
        if (!request->immediateMode) {
            request->dispose();
        }
    }
    void onHttpErrorOccurred(HttpRequest* request, int, const std::string&) override {
        finished = Clock::now();
        done = true;
        if (!request->immediateMode) {
            request->dispose();
        }
    }
    Clock::time_point started;
    Clock::time_point finished;
    bool done = false;
    bool ok = false;
};

// Counts what it is given, so that neither side of the comparison writes to a disk.
class DiscardingOutputStream : public OutputStream {
public:
    using OutputStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t length) override { count += length; }
    int64_t count = 0;
};

int countThreads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) {
            return std::atoi(line.c_str() + 8);
        }
    }
    return 0;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
    return values[index];
}

testing::LocalServer& server() {
    static testing::LocalServer instance;
    return instance;
}

std::string smallUrl(int i) {
    return server().url("/file?size=" + std::to_string(4096 + i));
}

void BM_ConcurrentRequests(benchmark::State& state) {
    QuietEngine engine;
    ThreadManager::initialize(&engine);
    ThreadManager::setMainThread();
    std::vector<double> latencies;
    int peakThreads = 0;
    {
        // The server's workers exist from its first request on; they are not counted.
        HttpRequest warmUp(smallUrl(0));
        warmUp.immediateMode = true;
        warmUp.startImmediate();
    }
    const int baseThreads = countThreads();
    for (auto _ : state) {
        std::vector<std::unique_ptr<Timing>> timings;
        for (int i = 0; i < kConcurrentRequests; ++i) {
            timings.push_back(std::make_unique<Timing>());
            auto* request = new HttpRequest(smallUrl(i), timings.back()->getWeak<HttpRequestEventListener>());
            timings.back()->started = Clock::now();
            request->start();
        }
        bool all = false;
        while (!all) {
            ThreadManager::getInstance()->executeMainThreadWork();
            peakThreads = std::max(peakThreads, countThreads() - baseThreads);
            all = std::all_of(timings.begin(), timings.end(), [](const auto& t) { return t->done; });
        }
        for (const auto& timing : timings) {
            if (!timing->ok) {
                state.SkipWithError("a request failed");
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(timing->finished - timing->started).count());
        }
    }
    state.counters["p50_ms"] = percentile(latencies, 0.5);
    state.counters["p90_ms"] = percentile(latencies, 0.9);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["peak_threads"] = peakThreads;
    ThreadManager::getInstance()->joinAllThreads();
    ThreadManager::terminate();
}
BENCHMARK(BM_ConcurrentRequests)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_CurlParallel(benchmark::State& state) {
    std::string command = "curl --silent --no-progress-meter --fail --parallel --parallel-immediate --parallel-max " +
                          std::to_string(kConcurrentRequests);
    for (int i = 0; i < kConcurrentRequests; ++i) {
        command += " -o /dev/null '" + smallUrl(i) + "'";
    }
    command += " 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
        }
    }
}
BENCHMARK(BM_CurlParallel)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_Download1GB(benchmark::State& state) {
    const std::string url = server().url("/file?size=" + std::to_string(kDownloadSize));
    for (auto _ : state) {
        HttpRequest request(url);
        request.immediateMode = true;
        request.setOutputStream(std::make_unique<DiscardingOutputStream>());
        Timing timing;
        request.setEventListener(timing.getWeak<HttpRequestEventListener>());
        try {
            request.startImmediate();
        } catch (const Exception& e) {
            state.SkipWithError(e.getMessage().toStdString().c_str());
            break;
        }
        if (request.getResponseCode() != 200) {
            state.SkipWithError("download failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kDownloadSize);
}
BENCHMARK(BM_Download1GB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CurlDownload1GB(benchmark::State& state) {
    const std::string command =
        "curl --silent --fail -o /dev/null '" + server().url("/file?size=" + std::to_string(kDownloadSize)) + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kDownloadSize);
}
BENCHMARK(BM_CurlDownload1GB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
