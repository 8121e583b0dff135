#include "brelo/media/MovieMaker.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/media/MovieMakerCompleteListener.h"
#include "brelo/util/StringUtil.h"
#include "compat/mf/MediaFoundation.h"
#include "compat/winrt/HresultError.h"
#include "tests/support/ThreadTestSupport.h"

extern char** environ;

namespace brelo {
namespace {

// Runs a program with an argument vector and returns what it wrote to standard output.
std::string runProgram(const std::vector<std::string>& arguments) {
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
    char chunk[65536];
    ssize_t count = 0;
    while (spawned == 0 && (count = read(pipeEnds[0], chunk, sizeof(chunk))) > 0) {
        output.append(chunk, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    if (spawned == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return output;
}

// The video stream's fields as ffprobe reports them, counting the frames by decoding.
std::map<std::string, std::string> probeMovie(const std::string& path) {
    const std::string text = runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                         "-show_entries",
                                         "stream=codec_name,profile,width,height,r_frame_rate,avg_frame_rate,"
                                         "nb_read_frames,duration,field_order:format=format_name",
                                         "-of", "default=noprint_wrappers=1", path});
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return fields;
}

// Decoded frame index of the movie as RGBA bytes, top row first.
std::vector<uint8_t> decodeFrame(const std::string& path, int index) {
    const std::string text = runProgram({"ffmpeg", "-v", "error", "-i", path, "-vf",
                                         "select=eq(n\\," + std::to_string(index) + ")", "-frames:v", "1", "-f",
                                         "rawvideo", "-pix_fmt", "rgba", "-"});
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Frame i: four colour blocks whose colours move with i, so frames differ from each other.
// Rows are given top row first, as the maker takes them.
std::unique_ptr<PlainImageInner<1>> makeFrame(int width, int height, int index) {
    auto image = std::make_unique<PlainImageInner<1>>(width, height, PixelDataFormat::RGBA8bit);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image->pixels + (static_cast<size_t>(y) * width + x) * 4;
            const bool left = x < width / 2;
            const bool top = y < height / 2;
            pixel[0] = static_cast<uint8_t>(left ? 40 + index * 12 : 220 - index * 10);
            pixel[1] = static_cast<uint8_t>(top ? 200 - index * 8 : 30 + index * 9);
            pixel[2] = static_cast<uint8_t>(left == top ? 60 : 180);
            pixel[3] = 255;
        }
    }
    return image;
}

double meanAbsoluteError(const std::vector<uint8_t>& decoded, const PlainImageInner<1>& source) {
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < source.width * source.height; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            sum += std::abs(static_cast<int>(decoded[i * 4 + channel]) -
                            static_cast<int>(source.pixels[i * 4 + channel]));
            ++count;
        }
    }
    return sum / count;
}

class RecordingMovieListener : public MovieMakerCompleteListener {
public:
    void onMovieMakerComplete() override { ++completed; }
    void onMovieMakerError(int errorCode, const String& errorMessage) override {
        ++errors;
        code = errorCode;
        message = errorMessage;
    }
    void onMovieMakerCancel() override { ++cancelled; }
    int calls() const { return completed + errors + cancelled; }

    int completed = 0;
    int errors = 0;
    int cancelled = 0;
    int code = 0;
    String message;
};

// Opens the worker's steps for the tests that call them one by one, and stops its worker
// before it goes, as every owner does, so that a failed assertion cannot leave it running.
class InspectableMovieMaker : public MovieMaker {
public:
    ~InspectableMovieMaker() override { cancel(true); }

    using MovieMaker::convertImageToYuv;
    using MovieMaker::fitImageToMovieSize;
};

String invalidParameterText() {
    return StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
}

class MovieMakerTest : public testing::ThreadManagerTest {
protected:
    void SetUp() override {
        ThreadManagerTest::SetUp();
        folder = std::filesystem::path(::testing::TempDir()) / ("movie_maker_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        compat::mf::setSinkWriterResult(compat::mf::SinkWriterCall::BeginWriting, S_OK);
        compat::mf::setSinkWriterResult(compat::mf::SinkWriterCall::WriteSample, S_OK);
        compat::mf::setSinkWriterResult(compat::mf::SinkWriterCall::Finalize, S_OK);
        ThreadManagerTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    void configure(MovieMaker& maker, const std::string& name, float rate, double seconds, int width, int height) {
        maker.setListener(&listener);
        maker.setOutputPath(String::fromUtf8Text((folder / name).string()));
        maker.setFrameRate(rate);
        maker.setDuration(seconds);
        maker.setBitRate(2000000);
        maker.setWidth(width);
        maker.setHeight(height);
    }

    // Hands over frames as a renderer would, when the maker can take one, then finishes.
    void appendFrames(MovieMaker& maker, int count, int width, int height) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(testing::waitUntil([&] { return maker.canAppendImage(); }));
            ASSERT_TRUE(maker.appendImage(makeFrame(width, height, i), i, i + 1 >= count));
        }
    }

    void finishAndWait(MovieMaker& maker) {
        ASSERT_TRUE(maker.finish());
        ASSERT_TRUE(callback.pumpUntil([&] { return listener.calls() > 0; }));
    }

    std::filesystem::path folder;
    RecordingMovieListener listener;
};

TEST_F(MovieMakerTest, MoviesCarryTheExactRateDurationAndFramesInMainProfile) {
    struct RateCase {
        float rate;
        int frames;
        const char* ratio;
        const char* duration;
    };
    const RateCase cases[] = {{24.0f, 6, "24/1", "0.250000"},
                              {29.97f, 6, "30000/1001", "0.200200"},
                              {12.5f, 5, "25/2", "0.400000"}};
    for (const RateCase& test : cases) {
        SCOPED_TRACE(test.ratio);
        listener = RecordingMovieListener();
        const int width = 96;
        const int height = 64;
        const std::string name = std::string("rate_") + std::to_string(static_cast<int>(test.rate * 1000)) + ".mp4";
        InspectableMovieMaker maker;
        configure(maker, name, test.rate, test.frames / test.rate, width, height);
        ASSERT_TRUE(maker.start()) << maker.getErrorMessage().toUtf8();
        appendFrames(maker, test.frames, width, height);
        finishAndWait(maker);
        ASSERT_EQ(listener.completed, 1) << listener.message.toUtf8();
        EXPECT_EQ(compat::mf::getStartupCount(), 0);

        const std::string path = (folder / name).string();
        std::map<std::string, std::string> fields = probeMovie(path);
        EXPECT_EQ(fields["codec_name"], "h264");
        EXPECT_EQ(fields["profile"], "Main");
        EXPECT_EQ(fields["width"], "96");
        EXPECT_EQ(fields["height"], "64");
        EXPECT_EQ(fields["field_order"], "progressive");
        EXPECT_EQ(fields["r_frame_rate"], test.ratio);
        EXPECT_EQ(fields["avg_frame_rate"], test.ratio);
        EXPECT_EQ(fields["nb_read_frames"], std::to_string(test.frames));
        EXPECT_EQ(fields["duration"], test.duration);
        EXPECT_NE(fields["format_name"].find("mp4"), std::string::npos);

        // Frames are stored in order and top row first: each decoded frame is close to its own
        // source and far from its neighbour.
        for (int index : {1, test.frames - 1}) {
            std::vector<uint8_t> decoded = decodeFrame(path, index);
            ASSERT_EQ(decoded.size(), static_cast<size_t>(width * height * 4));
            EXPECT_LT(meanAbsoluteError(decoded, *makeFrame(width, height, index)), 6.0);
            EXPECT_GT(meanAbsoluteError(decoded, *makeFrame(width, height, index - 1)), 6.0);
        }
    }
}

TEST_F(MovieMakerTest, ImagesOfAnotherSizeAreLetterboxedOnBlack) {
    const int width = 64;
    const int height = 64;
    InspectableMovieMaker maker;
    configure(maker, "fit.mp4", 10.0f, 0.2, width, height);
    ASSERT_TRUE(maker.start());
    // A white 128 x 64 picture: reduced to 64 x 32, black bands above and below.
    for (int i = 0; i < 2; ++i) {
        auto wide = std::make_unique<PlainImageInner<1>>(128, 64, PixelDataFormat::RGBA8bit);
        wide->fillRgba(255, 255, 255, 255);
        ASSERT_TRUE(testing::waitUntil([&] { return maker.canAppendImage(); }));
        ASSERT_TRUE(maker.appendImage(std::move(wide), i, i == 1));
    }
    finishAndWait(maker);
    ASSERT_EQ(listener.completed, 1) << listener.message.toUtf8();
    std::vector<uint8_t> decoded = decodeFrame((folder / "fit.mp4").string(), 1);
    ASSERT_EQ(decoded.size(), static_cast<size_t>(width * height * 4));
    auto at = [&](int x, int y) { return decoded[(static_cast<size_t>(y) * width + x) * 4]; };
    EXPECT_LT(at(32, 4), 30);
    EXPECT_GT(at(32, 32), 225);
    EXPECT_LT(at(32, 59), 30);
}

TEST_F(MovieMakerTest, FittingScalesDownOnlyAndCentres) {
    InspectableMovieMaker maker;
    // 200 x 100 into 100 x 100: 100 x 50 at rows 25 to 74 of the picture.
    PlainImageInner<1> wide(200, 100, PixelDataFormat::RGBA8bit);
    wide.fillRgba(255, 0, 0, 255);
    std::unique_ptr<PlainImageInner<1>> fitted = maker.fitImageToMovieSize(&wide, 100, 100);
    ASSERT_TRUE(fitted);
    ASSERT_EQ(fitted->width, 100);
    ASSERT_EQ(fitted->height, 100);
    // copyFrom counts rows from the picture's top; the block is stored bottom-up.
    auto pixelAtPictureRow = [&](const PlainImageInner<1>& image, int x, int row) {
        const uint8_t* pixel = image.pixels + (static_cast<size_t>(image.height - 1 - row) * image.width + x) * 4;
        return (static_cast<uint32_t>(pixel[0]) << 24) | (pixel[1] << 16) | (pixel[2] << 8) | pixel[3];
    };
    EXPECT_EQ(pixelAtPictureRow(*fitted, 50, 24), 0x000000FFu);
    EXPECT_EQ(pixelAtPictureRow(*fitted, 0, 25), 0xFF0000FFu);
    EXPECT_EQ(pixelAtPictureRow(*fitted, 99, 74), 0xFF0000FFu);
    EXPECT_EQ(pixelAtPictureRow(*fitted, 50, 75), 0x000000FFu);

    // 50 x 50 is not enlarged and sits at (25, 25).
    PlainImageInner<1> small(50, 50, PixelDataFormat::RGBA8bit);
    small.fillRgba(0, 255, 0, 255);
    fitted = maker.fitImageToMovieSize(&small, 100, 100);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(pixelAtPictureRow(*fitted, 24, 50), 0x000000FFu);
    EXPECT_EQ(pixelAtPictureRow(*fitted, 25, 25), 0x00FF00FFu);
    EXPECT_EQ(pixelAtPictureRow(*fitted, 74, 74), 0x00FF00FFu);
    EXPECT_EQ(pixelAtPictureRow(*fitted, 75, 74), 0x000000FFu);

    EXPECT_FALSE(maker.fitImageToMovieSize(nullptr, 100, 100));
    EXPECT_EQ(maker.getErrorCode(), MovieMaker::kErrorInvalidParameter);
    EXPECT_EQ(maker.getErrorMessage(), invalidParameterText());
}

TEST_F(MovieMakerTest, ConversionLaysOutThePlanesOfEachColourFormat) {
    InspectableMovieMaker maker;
    // Left half white, right half black: Y 235 and 16, chroma neutral at 128.
    PlainImageInner<1> image(4, 2, PixelDataFormat::RGBA8bit);
    for (int i = 0; i < 8; ++i) {
        const uint8_t value = (i % 4) < 2 ? 255 : 0;
        image.pixels[i * 4] = value;
        image.pixels[i * 4 + 1] = value;
        image.pixels[i * 4 + 2] = value;
        image.pixels[i * 4 + 3] = 255;
    }
    for (int format : {MovieMaker::kColorFormatI420, MovieMaker::kColorFormatNv12, MovieMaker::kColorFormatNv21}) {
        SCOPED_TRACE(format);
        int size = 0;
        std::unique_ptr<unsigned char[]> frame = maker.convertImageToYuv(&image, format, &size);
        ASSERT_TRUE(frame);
        ASSERT_EQ(size, 12);
        const std::vector<int> luma(frame.get(), frame.get() + 8);
        EXPECT_EQ(luma, (std::vector<int>{235, 235, 16, 16, 235, 235, 16, 16}));
        for (int i = 8; i < 12; ++i) {
            EXPECT_NEAR(frame[i], 128, 1);
        }
    }

    // The planes' offsets follow the frame size; a coloured image tells U and V apart.
    PlainImageInner<1> red(1280, 720, PixelDataFormat::RGBA8bit);
    red.fillRgba(255, 0, 0, 255);
    int size = 0;
    std::unique_ptr<unsigned char[]> i420 = maker.convertImageToYuv(&red, MovieMaker::kColorFormatI420, &size);
    ASSERT_TRUE(i420);
    EXPECT_EQ(size, 1382400);
    EXPECT_NEAR(i420[0], 82, 1);
    EXPECT_NEAR(i420[921600], 90, 1);
    EXPECT_NEAR(i420[1152000 - 1], 90, 1);
    EXPECT_NEAR(i420[1152000], 240, 1);
    EXPECT_NEAR(i420[1382400 - 1], 240, 1);
    std::unique_ptr<unsigned char[]> nv21 = maker.convertImageToYuv(&red, MovieMaker::kColorFormatNv21, &size);
    ASSERT_TRUE(nv21);
    EXPECT_NEAR(nv21[921600], 240, 1);
    EXPECT_NEAR(nv21[921601], 90, 1);

    EXPECT_FALSE(maker.convertImageToYuv(&image, MovieMaker::kColorFormatNone, &size));
    EXPECT_EQ(maker.getErrorCode(), MovieMaker::kErrorInvalidParameter);
    try {
        maker.convertImageToYuv(&image, 7, &size);
        FAIL() << "an unknown layout was converted";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001000200000000ULL);
        EXPECT_EQ(exception.getMessage(), String(U"Unknown yuv color format: 7"));
    }
}

TEST_F(MovieMakerTest, StartRefusesSettingsOutsideTheRules) {
    struct SettingsCase {
        const char* name;
        float rate;
        double seconds;
        int bitRate;
        int width;
        int height;
    };
    const SettingsCase cases[] = {{"odd width", 30.0f, 2.0, 1000000, 1921, 1080},
                                  {"odd height", 30.0f, 2.0, 1000000, 1920, 1081},
                                  {"no duration", 30.0f, 0.0, 1000000, 64, 64},
                                  {"no rate", 0.0f, 2.0, 1000000, 64, 64},
                                  {"rate not a number", std::nanf(""), 2.0, 1000000, 64, 64},
                                  {"no bit rate", 30.0f, 2.0, 0, 64, 64},
                                  {"no width", 30.0f, 2.0, 1000000, 0, 64}};
    for (const SettingsCase& test : cases) {
        SCOPED_TRACE(test.name);
        InspectableMovieMaker maker;
        configure(maker, "refused.mp4", test.rate, test.seconds, test.width, test.height);
        maker.setBitRate(test.bitRate);
        EXPECT_FALSE(maker.start());
        EXPECT_EQ(maker.getErrorCode(), MovieMaker::kErrorInvalidParameter);
        EXPECT_EQ(maker.getErrorMessage(), invalidParameterText());
    }
    InspectableMovieMaker emptyPath;
    configure(emptyPath, "x.mp4", 30.0f, 2.0, 64, 64);
    emptyPath.setOutputPath(String());
    EXPECT_FALSE(emptyPath.start());
    EXPECT_FALSE(std::filesystem::exists(folder / "refused.mp4"));
}

TEST_F(MovieMakerTest, TheSlotTakesOneImageWithinTheMovieLength) {
    struct PositionCase {
        double position;
        bool accepted;
    };
    const PositionCase cases[] = {{0.0, true}, {60.0, true}, {-1.0, false}, {60.5, false}};
    for (const PositionCase& test : cases) {
        SCOPED_TRACE(test.position);
        InspectableMovieMaker maker;
        configure(maker, "slot.mp4", 30.0f, 2.0, 64, 64);
        EXPECT_EQ(maker.appendImage(makeFrame(64, 64, 0), test.position, false), test.accepted);
        EXPECT_EQ(maker.getErrorCode(), test.accepted ? 0 : MovieMaker::kErrorInvalidParameter);
        if (test.accepted) {
            // The slot is full: the next image is refused without an error.
            EXPECT_FALSE(maker.appendImage(makeFrame(64, 64, 1), 1.0, false));
            EXPECT_EQ(maker.getErrorCode(), 0);
        } else {
            EXPECT_EQ(maker.getErrorMessage(), invalidParameterText());
            // Once an error is set, even a valid image is refused.
            EXPECT_FALSE(maker.appendImage(makeFrame(64, 64, 1), 1.0, false));
        }
    }
}

TEST_F(MovieMakerTest, FinishWithoutWorkerReportsAtOnce) {
    InspectableMovieMaker maker;
    configure(maker, "none.mp4", 30.0f, 2.0, 64, 64);
    EXPECT_TRUE(maker.finish());
    EXPECT_EQ(listener.completed, 1);

    InspectableMovieMaker refused;
    configure(refused, "none.mp4", 30.0f, 2.0, 63, 64);
    EXPECT_FALSE(refused.start());
    EXPECT_TRUE(refused.finish());
    EXPECT_EQ(listener.errors, 1);
    EXPECT_EQ(listener.code, MovieMaker::kErrorInvalidParameter);
}

TEST_F(MovieMakerTest, CancellingKeepsTheFramesWrittenSoFarInACompleteFile) {
    const int width = 64;
    const int height = 48;
    InspectableMovieMaker maker;
    configure(maker, "cancelled.mp4", 30.0f, 2.0, width, height);
    ASSERT_TRUE(maker.start());
    EXPECT_TRUE(maker.start());
    appendFrames(maker, 5, width, height);
    // The slot is free again once the worker took the fifth frame, so the first four are
    // written. Whether the fifth is depends on whether the cancellation arrives before the
    // worker looks at it after fitting the frame: on a busy machine it did, once in 50 runs.
    ASSERT_TRUE(testing::waitUntil([&] { return maker.canAppendImage(); }));
    maker.cancel(true);
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.calls() > 0; }));
    EXPECT_EQ(listener.cancelled, 1);
    EXPECT_EQ(listener.calls(), 1);
    EXPECT_FALSE(maker.canAppendImage());
    EXPECT_EQ(compat::mf::getStartupCount(), 0);
    std::map<std::string, std::string> fields = probeMovie((folder / "cancelled.mp4").string());
    const std::string frames = fields["nb_read_frames"];
    ASSERT_TRUE(frames == "4" || frames == "5") << frames;
    EXPECT_EQ(fields["duration"], frames == "5" ? "0.166667" : "0.133333");
}

TEST_F(MovieMakerTest, PausedMakerKeepsThePendingImageUntilResumed) {
    InspectableMovieMaker maker;
    configure(maker, "paused.mp4", 30.0f, 1.0, 64, 48);
    ASSERT_TRUE(maker.start());
    maker.pause();
    EXPECT_FALSE(maker.canAppendImage());
    ASSERT_TRUE(maker.appendImage(makeFrame(64, 48, 0), 0, false));
    ASSERT_TRUE(maker.finish());
    maker.resume();
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.calls() > 0; }));
    ASSERT_EQ(listener.completed, 1) << listener.message.toUtf8();
    EXPECT_EQ(probeMovie((folder / "paused.mp4").string())["nb_read_frames"], "1");
}

TEST_F(MovieMakerTest, EncoderFailuresEndWithTheirCodesAndTexts) {
    const HRESULT failure = E_FAIL;
    const std::string failureText = ErrorUtil::getStringFromHresultError(winrt::hresult_error(failure)).toUtf8();
    struct FailureCase {
        const char* name;
        compat::mf::SinkWriterCall call;
        HRESULT result;
        int code;
        std::string message;
    };
    const FailureCase cases[] = {
        {"begin writing with a success code", compat::mf::SinkWriterCall::BeginWriting, S_FALSE,
         MovieMaker::kErrorOpenEncoder,
         "Failed to start the writer: " + ErrorUtil::getStringFromWin32Error(S_FALSE).toUtf8()},
        {"write sample", compat::mf::SinkWriterCall::WriteSample, failure, MovieMaker::kErrorAppend,
         "Failed to writer the sample: " + failureText},
        {"finalize", compat::mf::SinkWriterCall::Finalize, failure, MovieMaker::kErrorFinish,
         "Failed to finish the writer: " + ErrorUtil::getStringFromWin32Error(failure).toUtf8()},
    };
    for (const FailureCase& test : cases) {
        SCOPED_TRACE(test.name);
        listener = RecordingMovieListener();
        compat::mf::setSinkWriterResult(test.call, test.result);
        InspectableMovieMaker maker;
        configure(maker, "failing.mp4", 30.0f, 1.0, 64, 48);
        if (test.code == MovieMaker::kErrorOpenEncoder) {
            EXPECT_FALSE(maker.start());
            EXPECT_EQ(listener.calls(), 0);
        } else {
            ASSERT_TRUE(maker.start());
            ASSERT_TRUE(maker.appendImage(makeFrame(64, 48, 0), 0, true));
            maker.finish();
            ASSERT_TRUE(callback.pumpUntil([&] { return listener.calls() > 0; }));
            EXPECT_EQ(listener.errors, 1);
            EXPECT_EQ(listener.code, test.code);
            EXPECT_EQ(listener.message.toUtf8(), test.message);
        }
        EXPECT_EQ(maker.getErrorCode(), test.code);
        EXPECT_EQ(maker.getErrorMessage().toUtf8(), test.message);
        EXPECT_EQ(compat::mf::getStartupCount(), 0);
        compat::mf::setSinkWriterResult(test.call, S_OK);
    }
}

TEST_F(MovieMakerTest, AFileThatCannotBeCreatedFailsTheStart) {
    InspectableMovieMaker maker;
    configure(maker, "missing/folder/movie.mp4", 30.0f, 1.0, 64, 48);
    EXPECT_FALSE(maker.start());
    EXPECT_EQ(maker.getErrorCode(), MovieMaker::kErrorOpenEncoder);
    EXPECT_EQ(maker.getErrorMessage().toUtf8().rfind("Failed to create the writer: ", 0), 0u);
    // Opening failed, so nobody is told.
    EXPECT_EQ(listener.calls(), 0);
    EXPECT_EQ(compat::mf::getStartupCount(), 0);
}

TEST_F(MovieMakerTest, AnImageThatIsNotRgbaEndsTheMovieWithAnException) {
    InspectableMovieMaker maker;
    configure(maker, "gray.mp4", 30.0f, 1.0, 64, 48);
    ASSERT_TRUE(maker.start());
    ASSERT_TRUE(maker.appendImage(std::make_unique<PlainImageInner<1>>(32, 32, PixelDataFormat::Gray8bit), 0, true));
    // The worker ends on its own; finish() then comes before its end is reported, and the
    // listener still hears of it once.
    ASSERT_TRUE(testing::waitUntil([&] { return !maker.isThreadRunning(MovieMaker::kThreadId); }));
    EXPECT_TRUE(maker.finish());
    EXPECT_EQ(listener.calls(), 0);
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.calls() > 0; }));
    manager->executeMainThreadWork();
    EXPECT_EQ(listener.calls(), 1);
    EXPECT_EQ(listener.errors, 1);
    EXPECT_EQ(listener.code, MovieMaker::kErrorException);
    EXPECT_FALSE(listener.message.empty());
    EXPECT_EQ(compat::mf::getStartupCount(), 0);
}

TEST(MovieMakerSizeTest, SizesAndBitRatesAreBroughtWithinTheEncoderLimits) {
    struct SizeCase {
        int width;
        int height;
        int bitRate;
        float rate;
        bool accepted;
        int expectedWidth;
        int expectedHeight;
        int expectedBitRate;
    };
    const SizeCase cases[] = {
        {3840, 2160, 50000000, 30.0f, true, 3840, 2160, 50000000},
        {3840, 2160, 50000000, 60.0f, true, 2720, 1520, 50000000},
        {1920, 1080, 300000000, 30.0f, true, 1920, 1080, 240000000},
        {4096, 4096, 50000000, 30.0f, true, 2896, 2896, 50000000},
        {1920, 1080, 1000000, std::nanf(""), false, 1920, 1080, 1000000},
        {1920, 1080, 1000000, INFINITY, false, 1920, 1080, 1000000},
        {1920, 1080, 1000000, 2000000.0f, false, 1920, 1080, 1000000},
        {0, 1080, 1000000, 30.0f, false, 0, 1080, 1000000},
    };
    InspectableMovieMaker maker;
    for (const SizeCase& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.width << "x" << test.height << "@" << test.rate);
        int width = test.width;
        int height = test.height;
        int bitRate = test.bitRate;
        EXPECT_EQ(maker.adjustMovieSize(&width, &height, &bitRate, test.rate), test.accepted);
        EXPECT_EQ(width, test.expectedWidth);
        EXPECT_EQ(height, test.expectedHeight);
        EXPECT_EQ(bitRate, test.expectedBitRate);
    }
    EXPECT_FALSE(maker.adjustMovieSize(nullptr, nullptr, nullptr, 30.0f));
}

TEST(MovieMakerSizeTest, FrameRatesBecomeExactRatiosAndDurations) {
    struct RateCase {
        float rate;
        uint32_t numerator;
        uint32_t denominator;
        int64_t duration;
    };
    const RateCase cases[] = {{30.0f, 30, 1, 333333},
                              {29.97f, 30000, 1001, 333667},
                              {14.985f, 15000, 1001, 667334},
                              {23.976f, 24000, 1001, 417083},
                              {12.5f, 12500, 1000, 800000},
                              {24.0f, 24, 1, 416666}};
    for (const RateCase& test : cases) {
        SCOPED_TRACE(test.rate);
        const MovieMaker::FrameRateRatio ratio = MovieMaker::getFrameRateRatio(test.rate);
        EXPECT_EQ(ratio.numerator, test.numerator);
        EXPECT_EQ(ratio.denominator, test.denominator);
        EXPECT_EQ(MovieMaker::getFrameDuration(test.rate), test.duration);
    }
    // The fourth frame at 30 frames per second starts at 999,999.
    EXPECT_EQ(3 * MovieMaker::getFrameDuration(30.0f), 999999);
}

}  // namespace
}  // namespace brelo
