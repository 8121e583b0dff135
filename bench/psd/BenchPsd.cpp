// Export and import of a layered document of 20 layers of 4096 × 4096, against ImageMagick
// converting the same layers to the same format. Each run happens in a child process so that
// its peak resident memory is its own (counter peak_rss_MB).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "brelo/psd/PsdCodec.h"
#include "brelo/psd/PsdExporter.h"

extern char** environ;

using namespace brelo;

namespace {

constexpr int32_t kSize = 4096;
constexpr int32_t kLayers = 20;

const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-psd-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

// A painted layer: a soft-edged disc with a gradient and some grain; transparent elsewhere.
// Layer -1 is the opaque merged canvas. Rows top-down.
void paintLayer(int32_t index, uint8_t* pixels) {
    const float cx = 600.0f + static_cast<float>((index * 733) % 2900);
    const float cy = 600.0f + static_cast<float>((index * 1291) % 2900);
    const float radius = 700.0f + static_cast<float>(index * 37 % 500);
    uint32_t state = 11u + static_cast<uint32_t>(index);
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            state = state * 1664525u + 1013904223u;
            const auto grain = static_cast<uint8_t>(state >> 30);
            uint8_t* p = pixels + (static_cast<size_t>(y) * kSize + x) * 4;
            if (index < 0) {
                p[0] = static_cast<uint8_t>(x / 16 + grain);
                p[1] = static_cast<uint8_t>(y / 16);
                p[2] = static_cast<uint8_t>((x + y) / 32);
                p[3] = 255;
                continue;
            }
            const float distance = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
            const float edge = std::fmin(std::fmax((radius - distance) / 40.0f, 0.0f), 1.0f);
            p[0] = static_cast<uint8_t>(index * 12 + x / 64);
            p[1] = static_cast<uint8_t>(y / 32 + grain);
            p[2] = static_cast<uint8_t>(255 - index * 9);
            p[3] = static_cast<uint8_t>(edge * 255.0f);
            if (p[3] == 0) {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
}

std::string rawLayerPath(int32_t index) {
    return (workFolder() / ("layer" + std::to_string(index + 1) + ".rgba")).string();
}

// Both sides read the same painted layers from raw files written once, outside the timings.
void writeRawLayers() {
    static const bool written = [] {
        std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
        for (int32_t index = -1; index < kLayers; ++index) {
            paintLayer(index, pixels.data());
            std::ofstream(rawLayerPath(index), std::ios::binary)
                .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        }
        return true;
    }();
    (void)written;
}

std::unique_ptr<PlainImageInner<1>> layerImage(int32_t index) {
    auto image = std::make_unique<PlainImageInner<1>>(kSize, kSize, PixelDataFormat::RGBA8bit);
    std::ifstream(rawLayerPath(index), std::ios::binary)
        .read(reinterpret_cast<char*>(image->pixels), static_cast<std::streamsize>(image->getByteLength()));
    image->reverseRows();  // the image keeps its rows bottom-up
    return image;
}

struct Measured {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

Measured measure(const std::function<void(rusage*)>& start) {
    const auto begin = std::chrono::steady_clock::now();
    rusage usage{};
    start(&usage);
    Measured result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

// Runs work in a child process; ok when it exits with 0.
Measured inChild(const std::function<bool()>& work) {
    workFolder();  // made once, in this process, before the child would make its own
    bool ok = false;
    Measured result = measure([&](rusage* usage) {
        const pid_t child = fork();
        if (child == 0) {
            _exit(work() ? 0 : 1);
        }
        int status = 0;
        wait4(child, &status, 0, usage);
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
    result.ok = ok;
    return result;
}

Measured runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    bool ok = false;
    Measured result = measure([&](rusage* usage) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
            return;
        }
        int status = 0;
        wait4(child, &status, 0, usage);
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
    result.ok = ok;
    return result;
}

std::string oursPath() {
    return (workFolder() / "ours.psd").string();
}

void report(benchmark::State& state, const Measured& measured, const std::string& file) {
    if (!measured.ok) {
        state.SkipWithError("the run failed");
        return;
    }
    state.SetIterationTime(measured.seconds);
    state.counters["peak_rss_MB"] = measured.peakMegabytes;
    std::error_code ignored;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file, ignored)) / (1024.0 * 1024.0);
}

void BM_ExportOurs(benchmark::State& state) {
    writeRawLayers();
    for (auto _ : state) {
        const Measured measured = inChild([] {
            std::vector<PsdExportLayer> layers(kLayers);
            for (int32_t i = 0; i < kLayers; ++i) {
                layers[i].name = String(U"Layer ") + String(std::u32string(1, U'A' + i));
                layers[i].image = [i] { return layerImage(kLayers - 1 - i); };
            }
            return PsdExporter::writePsdFile(
                String::fromUtf8Text(oursPath()), kSize, kSize, 350, 0, PixelDataFormat::RGBA8bit, {},
                [] { return layerImage(-1); }, std::move(layers), nullptr);
        });
        report(state, measured, oursPath());
    }
}

void BM_ImportOurs(benchmark::State& state) {
    for (auto _ : state) {
        const Measured measured = inChild([] {
            std::ifstream in(oursPath(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            PsdDocument* document = PsdCodec::newDocument();
            PsdReadBuffer* buffer = PsdCodec::newReadBuffer(bytes.data(), bytes.size());
            bool ok = PsdCodec::parseDocument(document, buffer) == PsdCodec::kOk &&
                      PsdCodec::decodeMergedImage(document, false) == PsdCodec::kOk;
            int32_t count = 0;
            PsdLayerRecord** layers = PsdCodec::getLayerRecords(document->layerAndMask, &count, true);
            ok = ok && count == kLayers;
            for (int32_t i = 0; i < count && ok; ++i) {
                ok = PsdCodec::decodeLayer(layers[i], true) == PsdCodec::kOk;
                // As the import does: one layer's planes and pixels at a time.
                for (int32_t c = 0; c < layers[i]->channelCount; ++c) {
                    PsdCodec::freeAndClear(&layers[i]->channels[c]->plane);
                }
                PsdCodec::freeAndClear(&layers[i]->pixels);
            }
            PsdCodec::allocator.release(layers);
            PsdCodec::freeDocument(document);
            PsdCodec::freeReadBuffer(buffer);
            return ok;
        });
        report(state, measured, oursPath());
    }
}

// ImageMagick's shipped policy caps its pixel cache far below 21 images of this size.
std::string imageMagickPolicy() {
    const std::filesystem::path folder = workFolder() / "policy";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "policy.xml") << "<policymap>\n"
                                            "  <policy domain=\"resource\" name=\"memory\" value=\"16GiB\"/>\n"
                                            "  <policy domain=\"resource\" name=\"map\" value=\"16GiB\"/>\n"
                                            "  <policy domain=\"resource\" name=\"disk\" value=\"32GiB\"/>\n"
                                            "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                                            "</policymap>\n";
    return "MAGICK_CONFIGURE_PATH=" + folder.string();
}

std::vector<std::string> rawLayerArguments() {
    writeRawLayers();
    std::vector<std::string> arguments;
    for (int32_t index = -1; index < kLayers; ++index) {
        const std::string path = rawLayerPath(index);
        for (const std::string& argument : {std::string("-size"), std::to_string(kSize) + "x" + std::to_string(kSize),
                                            std::string("-depth"), std::string("8"), "rgba:" + path}) {
            arguments.push_back(argument);
        }
    }
    return arguments;
}

void BM_ExportImageMagick(benchmark::State& state) {
    std::vector<std::string> arguments = {"/usr/bin/convert"};
    const std::vector<std::string> layers = rawLayerArguments();
    arguments.insert(arguments.end(), layers.begin(), layers.end());
    const std::string output = (workFolder() / "imagemagick.psd").string();
    arguments.insert(arguments.end(), {"-compress", "rle", output});
    const std::string policy = imageMagickPolicy();
    for (auto _ : state) {
        report(state, runProgram(arguments, {policy}), output);
    }
}

void BM_ImportImageMagick(benchmark::State& state) {
    const std::string policy = imageMagickPolicy();
    for (auto _ : state) {
        report(state, runProgram({"/usr/bin/convert", oursPath(), "null:"}, {policy}), oursPath());
    }
}

BENCHMARK(BM_ExportOurs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOurs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportImageMagick)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportImageMagick)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The work folder holds about 1.5 GB of files; it goes when the benchmarks are done.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(workFolder(), ignored);
    return 0;
}
