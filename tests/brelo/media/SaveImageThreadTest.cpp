#include "brelo/media/SaveImageThread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/media/SaveImageThreadEventListener.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo {
namespace {

class RecordingSaveListener : public SaveImageThreadEventListener {
public:
    void onSaveImageThreadSucceeded(SaveImageThread* thread, const String& path) override {
        ++succeeded;
        text = path;
    }
    void onSaveImageThreadFailed(SaveImageThread* thread, const String& message) override {
        ++failed;
        text = message;
    }
    void onSaveImageThreadCanceled(SaveImageThread* thread) override { ++canceled; }
    int calls() const { return succeeded + failed + canceled; }

    int succeeded = 0;
    int failed = 0;
    int canceled = 0;
    String text;
};

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every test writes into a temporary folder of its own, below which nothing else lives.
class SaveImageThreadTest : public testing::ThreadManagerTest {
protected:
    // TMPDIR is pointed at the test's folder and restored afterwards: each SetUp once
    // nested it one level deeper below the last one and left a folder behind.
    void SetUp() override {
        ThreadManagerTest::SetUp();
        const char* previous = getenv("TMPDIR");
        hadTemporaryDirectory = previous != nullptr;
        previousTemporaryDirectory = previous != nullptr ? previous : "";
        std::string pattern = (std::filesystem::temp_directory_path() / "save_image_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "tmp");
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        FileSystem::clearCache();
        folder = FileSystem::getTemporaryDirectoryPath(0).toUtf8();
    }
    void TearDown() override {
        ThreadManagerTest::TearDown();
        if (hadTemporaryDirectory) {
            setenv("TMPDIR", previousTemporaryDirectory.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        if (!root.empty()) {
            std::filesystem::remove_all(root);
        }
        FileSystem::clearCache();
    }

    std::unique_ptr<SaveImageThread> makeThread(const char* name, SaveImageFormat format, PixelDataFormat pixelFormat) {
        auto thread = std::make_unique<SaveImageThread>();
        auto image = std::make_unique<PlainImageInner<1>>(6, 4, PixelDataFormat::RGBA8bit);
        for (int32_t i = 0; i < 6 * 4; ++i) {
            uint8_t* pixel = image->pixels + i * 4;
            pixel[0] = static_cast<uint8_t>(i * 10);
            pixel[1] = 200;
            pixel[2] = static_cast<uint8_t>(255 - i);
            pixel[3] = i % 3 == 0 ? 128 : 255;
        }
        thread->setImage(std::move(image));
        thread->fileName = name;
        thread->setFormat(static_cast<int32_t>(format));
        thread->pixelFormat = static_cast<int32_t>(pixelFormat);
        thread->setListener(&listener);
        return thread;
    }

    void runToEnd(SaveImageThread& thread) {
        thread.start();
        ASSERT_TRUE(callback.pumpUntil([&] { return thread.finished; }));
    }

    std::filesystem::path root;
    std::string folder;
    bool hadTemporaryDirectory = false;
    std::string previousTemporaryDirectory;
    RecordingSaveListener listener;
};

TEST_F(SaveImageThreadTest, PngColourTypeAndDepthFollowThePixelFormat) {
    struct PngCase {
        PixelDataFormat pixelFormat;
        uint8_t bitDepth;
        uint8_t colorType;
    };
    const PngCase cases[] = {{PixelDataFormat::RGBA8bit, 8, 6},
                             {PixelDataFormat::GrayAlpha8bit, 8, 4},
                             {PixelDataFormat::Gray1bit, 1, 0},
                             {PixelDataFormat::RGB8bit, 8, 2}};
    for (const PngCase& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.pixelFormat));
        listener = RecordingSaveListener();
        auto thread = makeThread("export.png", SaveImageFormat::Png, test.pixelFormat);
        EXPECT_EQ(thread->getMimeType(), String());
        runToEnd(*thread);
        ASSERT_EQ(listener.succeeded, 1) << listener.text.toUtf8();
        EXPECT_EQ(listener.text.toUtf8(), (std::filesystem::path(folder) / "export.png").string());
        EXPECT_EQ(thread->getMimeType(), String(U"image/png"));
        std::vector<uint8_t> bytes = fileBytes(listener.text.toUtf8());
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[1], 'P');
        EXPECT_EQ(bytes[24], test.bitDepth);
        EXPECT_EQ(bytes[25], test.colorType);
    }
}

TEST_F(SaveImageThreadTest, FileNamesStayInsideTheTemporaryFolder) {
    struct NameCase {
        const char* fileName;
        const char* written;  // empty: the save fails
    };
    const NameCase cases[] = {{"../escape.png", "escape.png"},
                              {"/etc/absolute.png", "absolute.png"},
                              {"sub\\..\\back.png", "back.png"},
                              {"..", ""},
                              {"folder/", ""}};
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.fileName);
        listener = RecordingSaveListener();
        auto thread = makeThread(test.fileName, SaveImageFormat::Png, PixelDataFormat::RGBA8bit);
        runToEnd(*thread);
        if (*test.written == '\0') {
            EXPECT_EQ(listener.failed, 1);
            EXPECT_EQ(listener.text, String(SaveImageThread::kSaveFailedMessage));
        } else {
            ASSERT_EQ(listener.succeeded, 1) << listener.text.toUtf8();
            EXPECT_EQ(listener.text.toUtf8(), (std::filesystem::path(folder) / test.written).string());
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / test.written));
        }
    }
    // Nothing landed beside the temporary folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        EXPECT_EQ(entry.path().string().rfind(folder.substr(0, folder.size() - 1), 0), 0u) << entry.path();
        ++entries;
    }
    EXPECT_GT(entries, 0);
}

TEST_F(SaveImageThreadTest, FailuresCarryTheirMessageAndLeaveNoFile) {
    // The image is converted to gray, then the bitmap writer's check for RGBA8bit throws.
    auto bitmap = makeThread("gray.bmp", SaveImageFormat::Bitmap, PixelDataFormat::Gray8bit);
    runToEnd(*bitmap);
    EXPECT_EQ(listener.failed, 1);
    EXPECT_EQ(listener.text, ErrorUtil::getExceptionMessage(Exception(PlainImageInnerBase::kErrorInvalidParameter,
                                                                      PlainImageInnerBase::kFormatMismatch)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "gray.bmp"));
    EXPECT_EQ(bitmap->getMimeType(), String());

    listener = RecordingSaveListener();
    auto cmyk = makeThread("cmyk.jpg", SaveImageFormat::Jpeg, PixelDataFormat::CMYK8bit);
    runToEnd(*cmyk);
    EXPECT_EQ(listener.failed, 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "cmyk.jpg"));
}

TEST_F(SaveImageThreadTest, PsdAndJpegAndStartWithoutName) {
    auto plain = makeThread("flat.psd", SaveImageFormat::Psd, PixelDataFormat::RGBA8bit);
    runToEnd(*plain);
    ASSERT_EQ(listener.succeeded, 1) << listener.text.toUtf8();
    EXPECT_EQ(plain->getMimeType(), String(U"image/vnd.adobe.photoshop"));
    std::vector<uint8_t> flat = fileBytes(listener.text.toUtf8());

    auto layered = makeThread("layered.psd", SaveImageFormat::Psd, PixelDataFormat::RGBA8bit);
    layered->layerName = U"Layer 1";
    runToEnd(*layered);
    ASSERT_EQ(listener.succeeded, 2) << listener.text.toUtf8();
    std::vector<uint8_t> withLayer = fileBytes(listener.text.toUtf8());
    ASSERT_GT(flat.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(flat.begin(), flat.begin() + 4), (std::vector<uint8_t>{'8', 'B', 'P', 'S'}));
    EXPECT_GT(withLayer.size(), flat.size());

    auto jpeg = makeThread("photo.jpg", SaveImageFormat::Jpeg, PixelDataFormat::RGBA8bit);
    runToEnd(*jpeg);
    ASSERT_EQ(listener.succeeded, 3) << listener.text.toUtf8();
    EXPECT_EQ(jpeg->getMimeType(), String(U"image/jpeg"));
    std::vector<uint8_t> jpegBytes = fileBytes(listener.text.toUtf8());
    ASSERT_GT(jpegBytes.size(), 2u);
    EXPECT_EQ(jpegBytes[0], 0xFF);
    EXPECT_EQ(jpegBytes[1], 0xD8);

    auto unnamed = makeThread("", SaveImageFormat::Png, PixelDataFormat::RGBA8bit);
    unnamed->start();
    manager->executeMainThreadWork();
    EXPECT_FALSE(unnamed->isThreadRunning(SaveImageThread::kThreadId));
    EXPECT_EQ(listener.calls(), 3);
    EXPECT_FALSE(unnamed->finished);
}

// A cancellation that arrives while the file is being written, at the one point inside the
// write that a subclass can reach.
class CancelledDuringWrite : public SaveImageThread {
public:
    void prepareLayerImage() override {
        SaveImageThread::prepareLayerImage();
        onCancelThread(kThreadId);
    }
};

TEST_F(SaveImageThreadTest, CancellationDuringTheWriteRemovesTheFile) {
    CancelledDuringWrite thread;
    auto source = makeThread("cancelled.psd", SaveImageFormat::Psd, PixelDataFormat::RGBA8bit);
    thread.setImage(std::move(source->image));
    thread.fileName = U"cancelled.psd";
    thread.setFormat(static_cast<int32_t>(SaveImageFormat::Psd));
    thread.layerName = U"Layer";
    thread.setListener(&listener);
    runToEnd(thread);
    EXPECT_EQ(listener.canceled, 1);
    EXPECT_EQ(listener.calls(), 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "cancelled.psd"));
    EXPECT_EQ(thread.getMimeType(), String());
    // A finished thread ignores further cancellations.
    thread.cancel(true);
    EXPECT_EQ(listener.calls(), 1);
}

TEST(SaveImageThreadStateTest, FormatSettingAndStateRecord) {
    SaveImageThread thread;
    thread.setFormat(4);
    EXPECT_EQ(thread.format, 0);
    thread.setFormat(3);
    EXPECT_EQ(thread.format, 3);

    thread.requestId = 77;
    thread.fileName = U"ab.psd";
    thread.dpi = 350;
    thread.quality = 0.5f;
    thread.pixelFormat = 520;
    thread.iccProfile = {1, 2, 3};
    thread.finished = true;
    thread.resultPath = U"/t/ab.psd";
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    thread.writeState(&out);
    thread.writeState(nullptr);
    std::vector<uint8_t> record(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
    EXPECT_EQ(record.size(), 4u + (2 + 6) + 1 + 2 + 4 + 4 + 4 + 3 + 1 + 1 + (2 + 9));

    ByteArrayInputStream source(record.data(), static_cast<int32_t>(record.size()));
    DataInputStream in(&source, false);
    SaveImageThread copy;
    copy.iccProfile = {9, 9, 9, 9, 9};
    copy.readState(&in);
    EXPECT_EQ(copy.requestId, 77);
    EXPECT_EQ(copy.fileName, String(U"ab.psd"));
    EXPECT_EQ(copy.format, 3);
    EXPECT_EQ(copy.dpi, 350);
    EXPECT_EQ(copy.quality, 0.5f);
    EXPECT_EQ(copy.pixelFormat, 520);
    EXPECT_EQ(copy.iccProfile, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(copy.cancelRequested);
    EXPECT_TRUE(copy.finished);
    EXPECT_EQ(copy.resultPath, String(U"/t/ab.psd"));

    // A damaged profile length ends at the stream's end rather than in a huge allocation.
    std::vector<uint8_t> damaged(record.begin(), record.begin() + 4 + 8 + 1 + 2 + 4 + 4);
    for (uint8_t byte : {0x7F, 0xFF, 0xFF, 0xF0, 1, 2}) {
        damaged.push_back(byte);
    }
    ByteArrayInputStream damagedSource(damaged.data(), static_cast<int32_t>(damaged.size()));
    DataInputStream damagedIn(&damagedSource, false);
    EXPECT_THROW(copy.readState(&damagedIn), Exception);
}

}  // namespace
}  // namespace brelo
