// Movie encoding of full-HD frames through the movie maker, against the ffmpeg command line
// encoding the same frames with libx264, the same preset, profile and bit rate.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/media/MovieMaker.h"
#include "brelo/media/MovieMakerCompleteListener.h"
#include "brelo/thread/ThreadManager.h"

extern char** environ;

namespace {

constexpr int kMovieWidth = 1920;
constexpr int kMovieHeight = 1080;
constexpr float kMovieRate = 30.0f;
constexpr int kMovieBitRate = 8000000;
constexpr int kDistinctFrames = 16;
// The preset and profile the sink writer stand-in gives libx264.
constexpr const char* kPreset = "medium";

class MovieBenchCallback : public brelo::ThreadManager::Callback {
public:
    void requestMainThreadWork() override {}
    void onException(const brelo::Exception&) override {}
    void onThreadException(const brelo::Exception&, brelo::ThreadObject*, int) override {}
    void onTaskException(const brelo::Exception&, brelo::TaskObject*, int) override {}
};

class MovieBenchListener : public brelo::MovieMakerCompleteListener {
public:
    void onMovieMakerComplete() override { done = true; }
    void onMovieMakerError(int, const brelo::String&) override {
        done = true;
        failed = true;
    }
    void onMovieMakerCancel() override { done = true; }

    bool done = false;
    bool failed = false;
};

// A gradient with a square that moves from frame to frame, top row first.
const std::vector<std::vector<uint8_t>>& benchFrames() {
    static const std::vector<std::vector<uint8_t>> frames = [] {
        std::vector<std::vector<uint8_t>> made(kDistinctFrames);
        for (int i = 0; i < kDistinctFrames; ++i) {
            std::vector<uint8_t>& frame = made[i];
            frame.resize(static_cast<size_t>(kMovieWidth) * kMovieHeight * 4);
            for (int y = 0; y < kMovieHeight; ++y) {
                for (int x = 0; x < kMovieWidth; ++x) {
                    uint8_t* pixel = frame.data() + (static_cast<size_t>(y) * kMovieWidth + x) * 4;
                    const bool inSquare = x >= 100 + i * 40 && x < 500 + i * 40 && y >= 300 && y < 700;
                    pixel[0] = inSquare ? 250 : static_cast<uint8_t>(x * 255 / kMovieWidth);
                    pixel[1] = inSquare ? 40 : static_cast<uint8_t>(y * 255 / kMovieHeight);
                    pixel[2] = static_cast<uint8_t>((x + y + i * 8) & 0xFF);
                    pixel[3] = 255;
                }
            }
        }
        return made;
    }();
    return frames;
}

// What a program wrote to standard output, run with an argument vector.
std::string readProgramOutput(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return std::string();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    std::vector<char> chunk(1 << 20);
    ssize_t count = 0;
    while (spawned == 0 && (count = read(pipeEnds[0], chunk.data(), chunk.size())) > 0) {
        output.append(chunk.data(), static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    if (spawned == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return output;
}

// The movie as ffprobe sees it, and how far decoded frame 30 is from its source (mean
// absolute difference per RGB channel).
void reportMovie(benchmark::State& state, const std::string& path) {
    const std::string probe = readProgramOutput(
        {"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,profile,width,height,r_frame_rate,nb_read_frames,duration", "-of", "compact", path});
    std::fprintf(stderr, "%s", probe.c_str());
    const std::string decoded = readProgramOutput({"ffmpeg", "-v", "error", "-i", path, "-vf", "select=eq(n\\,30)",
                                                   "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
    const std::vector<uint8_t>& source = benchFrames()[30 % kDistinctFrames];
    if (decoded.size() != source.size()) {
        state.counters["frame30_mae"] = -1.0;
        return;
    }
    double sum = 0.0;
    for (size_t i = 0; i < source.size(); ++i) {
        if (i % 4 != 3) {
            sum += std::abs(static_cast<int>(static_cast<uint8_t>(decoded[i])) - static_cast<int>(source[i]));
        }
    }
    state.counters["frame30_mae"] = sum / (static_cast<double>(source.size()) * 3.0 / 4.0);
}

std::unique_ptr<brelo::PlainImageInner<1>> frameImage(int index) {
    auto image =
        std::make_unique<brelo::PlainImageInner<1>>(kMovieWidth, kMovieHeight, brelo::PixelDataFormat::RGBA8bit);
    const std::vector<uint8_t>& source = benchFrames()[index % kDistinctFrames];
    std::memcpy(image->pixels, source.data(), source.size());
    return image;
}

void BM_MovieMaker(benchmark::State& state) {
    const int frameCount = static_cast<int>(state.range(0));
    benchFrames();
    MovieBenchCallback callback;
    brelo::ThreadManager::initialize(&callback);
    brelo::ThreadManager::setMainThread();
    const std::string path = "/tmp/bench_movie_maker_" + std::to_string(getpid()) + ".mp4";
    for (auto _ : state) {
        MovieBenchListener listener;
        brelo::MovieMaker maker;
        maker.setListener(&listener);
        maker.setOutputPath(brelo::String::fromUtf8Text(path));
        maker.setFrameRate(kMovieRate);
        maker.setDuration(frameCount / kMovieRate);
        maker.setBitRate(kMovieBitRate);
        maker.setWidth(kMovieWidth);
        maker.setHeight(kMovieHeight);
        if (!maker.start()) {
            state.SkipWithError("the movie maker did not start");
            break;
        }
        for (int i = 0; i < frameCount; ++i) {
            // The caller makes the next frame while the worker encodes the previous one.
            std::unique_ptr<brelo::PlainImageInner<1>> image = frameImage(i);
            while (!maker.canAppendImage()) {
                std::this_thread::yield();
            }
            maker.appendImage(std::move(image), i, i + 1 >= frameCount);
        }
        maker.finish();
        while (!listener.done) {
            brelo::ThreadManager::getInstance()->executeMainThreadWork();
            std::this_thread::yield();
        }
        if (listener.failed) {
            state.SkipWithError("the movie maker failed");
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frameCount) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    reportMovie(state, path);
    brelo::ThreadManager::getInstance()->joinAllThreads();
    brelo::ThreadManager::terminate();
}
BENCHMARK(BM_MovieMaker)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same frames written into the standard input of the ffmpeg command line.
void BM_FfmpegCommandLine(benchmark::State& state) {
    const int frameCount = static_cast<int>(state.range(0));
    benchFrames();
    const std::string path = "/tmp/bench_ffmpeg_" + std::to_string(getpid()) + ".mp4";
    const std::string size = std::to_string(kMovieWidth) + "x" + std::to_string(kMovieHeight);
    const std::vector<std::string> arguments = {
        "ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size, "-r", "30", "-i", "-",
        "-c:v", "libx264", "-preset", kPreset, "-profile:v", "main", "-pix_fmt", "yuv420p", "-b:v",
        std::to_string(kMovieBitRate), path};
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[0]);
        if (spawned != 0) {
            close(pipeEnds[1]);
            state.SkipWithError("ffmpeg did not start");
            break;
        }
        for (int i = 0; i < frameCount; ++i) {
            // A copy per frame, as the maker's caller makes one.
            std::unique_ptr<brelo::PlainImageInner<1>> image = frameImage(i);
            const uint8_t* bytes = image->pixels;
            size_t left = static_cast<size_t>(image->getByteLength());
            while (left > 0) {
                const ssize_t written = write(pipeEnds[1], bytes, left);
                if (written <= 0) {
                    break;
                }
                bytes += written;
                left -= static_cast<size_t>(written);
            }
        }
        close(pipeEnds[1]);
        int status = 0;
        waitpid(child, &status, 0);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frameCount) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegCommandLine)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
