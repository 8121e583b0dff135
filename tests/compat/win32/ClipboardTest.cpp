#include "compat/win32/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "compat/win32/Error.h"

namespace {

HGLOBAL blockWith(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size());
    std::memcpy(GlobalLock(block), text.data(), text.size());
    GlobalUnlock(block);
    return block;
}

std::string textOf(HANDLE block) {
    std::string text(GlobalSize(block), '\0');
    std::memcpy(text.data(), GlobalLock(block), text.size());
    GlobalUnlock(block);
    return text;
}

// Leaves the clipboard closed and empty for the next test.
class ClipboardTest : public testing::Test {
protected:
    void TearDown() override {
        compat::win32::setClipboardBackend(nullptr);
        CloseClipboard();
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    }
};

TEST(GlobalMemoryTest, LocksCountAndStaleHandlesFailCleanly) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_TRUE(GlobalUnlock(block));  // still locked once
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(block), nullptr);

    // The freed handle and a made-up one are refused, never dereferenced.
    int notABlock = 0;
    for (HGLOBAL stale : {block, static_cast<HGLOBAL>(&notABlock)}) {
        EXPECT_EQ(GlobalLock(stale), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(GlobalSize(stale), 0u);
        EXPECT_EQ(GlobalFree(stale), stale);
    }
}

TEST_F(ClipboardTest, RegisteredFormatsIgnoreLetterCase) {
    UINT png = RegisterClipboardFormatW(u"PNG");
    EXPECT_GE(png, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(u"png"), png);
    EXPECT_NE(RegisterClipboardFormatW(u"image/png"), png);
    EXPECT_EQ(compat::win32::getClipboardFormatName(png), u"PNG");
    EXPECT_EQ(compat::win32::getClipboardFormatName(CF_UNICODETEXT), u"");
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ClipboardTest, WritingNeedsAnOpenedAndEmptiedClipboard) {
    HGLOBAL block = blockWith("abc");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);  // not emptied yet
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    // A second block for the format replaces (and frees) the first.
    HGLOBAL second = blockWith("defg");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, second), second);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetClipboardData(CF_DIBV5, nullptr), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIBV5));
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(textOf(GetClipboardData(CF_UNICODETEXT)), "defg");
    EXPECT_EQ(GetClipboardData(CF_DIBV5), nullptr);
    CloseClipboard();
}

TEST_F(ClipboardTest, OneThreadAtATimeAndBitmapFollowsTheDib) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_DIBV5, blockWith("dib"));
    BOOL openedElsewhere = TRUE;
    DWORD errorElsewhere = 0;
    std::thread other([&] {
        openedElsewhere = OpenClipboard(nullptr);
        errorElsewhere = GetLastError();
    });
    other.join();
    EXPECT_FALSE(openedElsewhere);
    EXPECT_EQ(errorElsewhere, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(OpenClipboard(nullptr));  // the opener may open again
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

    std::thread reader([&] {
        openedElsewhere = OpenClipboard(nullptr);
        CloseClipboard();
    });
    reader.join();
    EXPECT_TRUE(openedElsewhere);
}

// Stands for the desktop: records what was published and serves what "another
// application" put there.
class DesktopClipboard : public compat::win32::ClipboardBackend {
public:
    void publish(const compat::win32::ClipboardContent& content) override {
        published = content;
        ++publishCount;
    }
    bool isForeignFormatAvailable(UINT format) override { return format == foreignFormat; }
    bool readForeignFormat(UINT format, std::vector<uint8_t>* bytes) override {
        ++readCount;
        if (format != foreignFormat) {
            return false;
        }
        bytes->assign(foreignBytes.begin(), foreignBytes.end());
        return true;
    }
    compat::win32::ClipboardContent published;
    int publishCount = 0;
    int readCount = 0;
    UINT foreignFormat = 0;
    std::string foreignBytes;
};

TEST_F(ClipboardTest, TheDesktopGetsTheContentAtCloseAndServesItOnceTaken) {
    DesktopClipboard desktop;
    compat::win32::setClipboardBackend(&desktop);
    UINT binary = RegisterClipboardFormatW(u"Brelo.BinaryData");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(binary, blockWith("chunks"));
    EXPECT_EQ(desktop.publishCount, 0);
    CloseClipboard();
    ASSERT_EQ(desktop.publishCount, 1);
    ASSERT_EQ(desktop.published.size(), 1u);
    EXPECT_EQ(desktop.published[0].first, binary);
    EXPECT_EQ(std::string(desktop.published[0].second.begin(), desktop.published[0].second.end()), "chunks");

    // Reading alone publishes nothing again.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(textOf(GetClipboardData(binary)), "chunks");
    CloseClipboard();
    EXPECT_EQ(desktop.publishCount, 1);
    EXPECT_EQ(desktop.readCount, 0);

    UINT png = RegisterClipboardFormatW(u"image/png");
    desktop.foreignFormat = png;
    desktop.foreignBytes = "\x89PNG";
    compat::win32::onClipboardTakenByOtherApplication();
    EXPECT_FALSE(IsClipboardFormatAvailable(binary));
    EXPECT_TRUE(IsClipboardFormatAvailable(png));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE first = GetClipboardData(png);
    EXPECT_EQ(textOf(first), "\x89PNG");
    EXPECT_EQ(GetClipboardData(png), first);  // read once per opening
    EXPECT_EQ(desktop.readCount, 1);
    EXPECT_EQ(GetClipboardData(binary), nullptr);
    CloseClipboard();
}

}  // namespace
