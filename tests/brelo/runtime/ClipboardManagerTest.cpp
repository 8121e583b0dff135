#include "brelo/runtime/ClipboardManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "brelo/clipboard/ClipboardDataBuffer.h"
#include "brelo/clipboard/ClipboardDataImage.h"
#include "brelo/clipboard/ClipboardDataText.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/ClipboardImageEventListener.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Clipboard.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo {
namespace {

using Bytes = std::vector<uint8_t>;

// Records each end of a job and keeps the wait scope it got back.
class RecordingListener : public ClipboardImageEventListener {
public:
    void onClipboardImageSaved(ClipboardManager*, const String& error,
                               std::unique_ptr<BreloWaitIndicatorScope> scope) override {
        ++saved;
        lastError = error;
        lastScope = std::move(scope);
    }
    void onClipboardImageLoaded(ClipboardManager*, std::vector<std::unique_ptr<ClipboardData>> got,
                                const String& error, std::unique_ptr<BreloWaitIndicatorScope> scope) override {
        ++loaded;
        items = std::move(got);
        lastError = error;
        lastScope = std::move(scope);
    }
    int saved = 0;
    int loaded = 0;
    String lastError;
    std::unique_ptr<BreloWaitIndicatorScope> lastScope;
    std::vector<std::unique_ptr<ClipboardData>> items;
};

std::unique_ptr<PlainImageInner<1>> twoPixels() {
    auto image = std::make_unique<PlainImageInner<1>>(2, 1, PixelDataFormat::RGBA8bit);
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 0, 128};
    std::memcpy(image->pixels, rgba, sizeof(rgba));
    return image;
}

Bytes clipboardBytes(UINT format) {
    Bytes bytes;
    if (OpenClipboard(nullptr)) {
        if (HANDLE memory = GetClipboardData(format)) {
            bytes.resize(GlobalSize(memory));
            std::memcpy(bytes.data(), GlobalLock(memory), bytes.size());
            GlobalUnlock(memory);
        }
        CloseClipboard();
    }
    return bytes;
}

void clearClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

std::unique_ptr<ClipboardDataImage> emptyImageItem() {
    return std::make_unique<ClipboardDataImage>(String(ClipboardDataImage::kImageTypeIdentifier));
}

// The test's thread is the main thread; the clipboard is the in-process one.
class ClipboardManagerTest : public testing::ThreadManagerTest {
protected:
    void SetUp() override {
        ThreadManagerTest::SetUp();
        clearClipboard();
    }
    std::unique_ptr<BreloWaitIndicatorScope> scope() { return std::make_unique<BreloWaitIndicatorScope>(nullptr); }
    bool waitFor(const RecordingListener& listener, int saves, int loads) {
        return callback.pumpUntil([&] { return listener.saved == saves && listener.loaded == loads; });
    }
    ClipboardManager clipboard;
    RecordingListener listener;
};

TEST_F(ClipboardManagerTest, SavedSetComesBackWhole) {
    std::vector<std::unique_ptr<ClipboardData>> items;
    auto image = emptyImageItem();
    image->setImage(twoPixels(), 144);
    items.push_back(std::move(image));
    auto binary = std::make_unique<ClipboardDataBuffer>(String(U"layer"));
    const Bytes chunk = {0x01, 0x00, 0x0D, 0x00, 9, 8, 7};
    auto chunkBytes = std::make_unique<uint8_t[]>(chunk.size());
    std::memcpy(chunkBytes.get(), chunk.data(), chunk.size());
    binary->setData(std::make_unique<Buffer>(std::move(chunkBytes), chunk.size()));
    items.push_back(std::move(binary));
    auto text = std::make_unique<ClipboardDataText>(String(U"text"));
    text->setText(std::make_unique<String>(U"Ebene 1\nzwei \u00E4"));
    items.push_back(std::move(text));

    clipboard.saveClipboard(std::move(items), &listener, scope());
    EXPECT_TRUE(clipboard.isBusy());
    ASSERT_TRUE(waitFor(listener, 1, 0));
    EXPECT_TRUE(listener.lastError.empty()) << listener.lastError.toUtf8();
    EXPECT_NE(listener.lastScope, nullptr);
    EXPECT_FALSE(clipboard.isBusy());
    EXPECT_TRUE(clipboard.hasImage());

    // The forms on the clipboard: private bytes as they were, text as UTF-16 with its line
    // ends unchanged and one 0 unit, a bitmap with the translucent pixel over white.
    EXPECT_EQ(clipboardBytes(clipboard.getBinaryDataFormat()), chunk);
    const std::u16string expectedText = u"Ebene 1\nzwei \u00E4";
    Bytes units = clipboardBytes(CF_UNICODETEXT);
    ASSERT_EQ(units.size(), expectedText.size() * 2 + 2);
    EXPECT_EQ(std::memcmp(units.data(), expectedText.data(), expectedText.size() * 2), 0);
    EXPECT_EQ(units[units.size() - 1], 0);
    Bytes dib = clipboardBytes(CF_DIBV5);
    ASSERT_EQ(dib.size(), 124u + 8u);
    const Bytes pixels(dib.begin() + 124, dib.end());
    EXPECT_EQ(pixels, (Bytes{0, 0, 255, 255, 127, 127, 127, 255}));
    EXPECT_EQ(clipboardBytes(clipboard.getImagePngFormat()), Bytes());  // only "PNG" is written

    std::vector<std::unique_ptr<ClipboardData>> requests;
    requests.push_back(emptyImageItem());
    requests.push_back(std::make_unique<ClipboardDataBuffer>(String(U"layer")));
    requests.push_back(std::make_unique<ClipboardDataText>(String(U"text")));
    clipboard.loadClipboard(&listener, std::move(requests), scope());
    ASSERT_TRUE(waitFor(listener, 1, 1));
    EXPECT_TRUE(listener.lastError.empty()) << listener.lastError.toUtf8();
    ASSERT_EQ(listener.items.size(), 3u);
    auto* pasted = static_cast<ClipboardDataImage*>(listener.items[0].get());
    ASSERT_NE(pasted->getImage(), nullptr);
    EXPECT_EQ(std::memcmp(pasted->getImage()->pixels, twoPixels()->pixels, 8), 0);  // from the PNG, alpha kept
    EXPECT_EQ(pasted->getResolution(), 0);  // decoding a PNG leaves the resolution as it was
    std::unique_ptr<Buffer> pastedBinary = listener.items[1]->getData(nullptr);
    ASSERT_NE(pastedBinary, nullptr);
    EXPECT_EQ(Bytes(pastedBinary->getData(), pastedBinary->getData() + pastedBinary->getSize()), chunk);
    std::unique_ptr<Buffer> utf8 = listener.items[2]->getData(nullptr);
    ASSERT_NE(utf8, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(utf8->getData()), utf8->getSize()),
              "Ebene 1\nzwei \xC3\xA4");
}

TEST_F(ClipboardManagerTest, SaveStopsAtTheFirstMissingItemWithoutAnError) {
    std::vector<std::unique_ptr<ClipboardData>> items;
    auto image = emptyImageItem();
    image->setImage(twoPixels(), 0);
    items.push_back(std::move(image));
    clipboard.saveClipboard(std::move(items), &listener, scope());
    ASSERT_TRUE(waitFor(listener, 1, 0));
    EXPECT_TRUE(listener.lastError.empty());
    EXPECT_FALSE(clipboardBytes(clipboard.getPngFormat()).empty());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIBV5));
    EXPECT_FALSE(IsClipboardFormatAvailable(clipboard.getBinaryDataFormat()));
}

TEST_F(ClipboardManagerTest, LoadPrefersPngAndReportsAnEmptyClipboard) {
    std::vector<std::unique_ptr<ClipboardData>> requests;
    requests.push_back(emptyImageItem());
    clipboard.loadClipboard(&listener, std::move(requests), scope());
    ASSERT_TRUE(waitFor(listener, 0, 1));
    EXPECT_EQ(listener.lastError, String(U"Could not read an image from the clipboard."));
    EXPECT_TRUE(listener.items.empty());

    // A PNG under "image/png" and a bitmap of another picture: the PNG wins.
    ClipboardDataImage png{String(ClipboardDataImage::kImageTypeIdentifier)};
    png.setImage(twoPixels(), 0);
    std::unique_ptr<Buffer> pngBytes = png.getPngData(nullptr);
    ClipboardDataImage other{String(ClipboardDataImage::kImageTypeIdentifier)};
    auto black = std::make_unique<PlainImageInner<1>>(1, 1, PixelDataFormat::RGBA8bit);
    std::memset(black->pixels, 0, 4);
    black->pixels[3] = 255;
    other.setImage(std::move(black), 0);
    std::unique_ptr<Buffer> dibBytes = other.getDibData(nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(clipboard.getImagePngFormat(),
                     ClipboardManager::createClipboardData(pngBytes->getData(), pngBytes->getSize(), nullptr));
    SetClipboardData(CF_DIBV5,
                     ClipboardManager::createClipboardData(dibBytes->getData(), dibBytes->getSize(), nullptr));
    CloseClipboard();

    requests.push_back(emptyImageItem());
    clipboard.loadClipboard(&listener, std::move(requests), scope());
    ASSERT_TRUE(waitFor(listener, 0, 2));
    EXPECT_TRUE(listener.lastError.empty());
    ASSERT_EQ(listener.items.size(), 1u);
    EXPECT_EQ(static_cast<ClipboardDataImage*>(listener.items[0].get())->getImage()->width, 2);
}

TEST_F(ClipboardManagerTest, OneJobAtATimeAndNothingWithoutAListener) {
    std::vector<std::unique_ptr<ClipboardData>> items;
    items.push_back(emptyImageItem());
    clipboard.saveClipboard(std::move(items), nullptr, scope());
    EXPECT_FALSE(clipboard.isBusy());

    clipboard.loadClipboard(&listener, {}, scope());
    RecordingListener second;
    clipboard.saveClipboard({}, &second, scope());
    EXPECT_EQ(second.saved, 1);  // told at once, with its scope back
    EXPECT_FALSE(second.lastError.empty());
    EXPECT_NE(second.lastScope, nullptr);
    ASSERT_TRUE(waitFor(listener, 0, 1));
}

TEST_F(ClipboardManagerTest, ClipboardHeldElsewhereFailsTheSaveWithTheSystemText) {
    std::atomic<bool> held{false};
    testing::Gate release;
    std::thread holder([&] {
        held = OpenClipboard(nullptr) != FALSE;
        release.wait();
        CloseClipboard();
    });
    ASSERT_TRUE(testing::waitUntil([&] { return held.load(); }));
    clipboard.saveClipboard({}, &listener, scope());
    EXPECT_TRUE(waitFor(listener, 1, 0));
    release.open();
    holder.join();
    EXPECT_EQ(listener.lastError.toUtf8().rfind("Failed to open the clipboard: ", 0), 0u)
        << listener.lastError.toUtf8();
    String error;
    EXPECT_TRUE(clipboard.setText(String(U"free again"), &error));
}

TEST(ClipboardManagerTextTest, LineEndsBecomeCrLfAndNullHandlesAreRefused) {
    EXPECT_EQ(ClipboardManager::toClipboardLineEnds(u"a\rb\nc\r\nd"), u"a\r\nb\r\nc\r\nd");
    EXPECT_EQ(ClipboardManager::toClipboardLineEnds(u"\n\r"), u"\r\n\r\n");

    ClipboardManager clipboard;
    String error;
    ASSERT_TRUE(clipboard.setText(String(U"a\rb\nc\r\nd"), &error));
    const std::u16string expected = u"a\r\nb\r\nc\r\nd";
    Bytes units = clipboardBytes(CF_UNICODETEXT);
    ASSERT_EQ(units.size(), expected.size() * 2 + 2);
    EXPECT_EQ(std::memcmp(units.data(), expected.data(), expected.size() * 2), 0);

    int count = 0;
    EXPECT_EQ(ClipboardManager::readClipboardData(nullptr, &count, &error), nullptr);
    EXPECT_EQ(error, StringUtil::localize(String(U"Brelo_Error_General_Invalid_Parameter")));
}

}  // namespace
}  // namespace brelo
