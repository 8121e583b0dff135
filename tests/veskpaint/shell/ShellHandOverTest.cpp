#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "compat/win32/Error.h"
#include "compat/win32/Shell.h"
#include "veskpaint/shell/ProcessEntry.h"
#include "veskpaint/shell/VeskPaintWindow.h"

namespace veskpaint {
namespace {

using brelo::String;

std::vector<std::u16string> split(const std::u16string& line) {
    int count = -1;
    char16_t** arguments = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::u16string> result;
    if (arguments == nullptr) {
        return result;
    }
    for (int i = 0; i < count; ++i) {
        result.emplace_back(arguments[i]);
    }
    LocalFree(arguments);
    return result;
}

TEST(CommandLineTest, ArgumentsSurviveQuotingAndSplittingExactly) {
    const std::vector<std::vector<std::u16string>> cases = {
        {},
        {u"a.zef"},
        {u"b c.png"},
        {u""},
        {u"", u"x", u""},
        {u"say \"hi\""},
        {u"\""},
        {u"ends with backslash\\"},
        {u"\\\\server\\share\\"},
        {u"a\\\"b"},
        {u"a\\\\\"b\\\\"},
        {u"tab\there", u"line\nbreak"},
        {u"/home/u/Bilder/ä ö ü.png", u"日本語.zef", u"emoji 🎨.png"},
        {u"-x", u"--flag=1", u"\"\"", u"''"},
    };
    for (const auto& arguments : cases) {
        const std::u16string line = ProcessEntry::quoteArguments(arguments);
        EXPECT_EQ(arguments, split(line)) << std::string(line.begin(), line.end());
    }
}

TEST(CommandLineTest, SplitsByWindowsRules) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> expected;
    };
    const std::vector<Case> cases = {
        {u"", {}},
        {u"   \t ", {}},
        {u"a b\tc", {u"a", u"b", u"c"}},
        {u"\"a b\" c", {u"a b", u"c"}},
        {u"a\"b c\"d", {u"ab cd"}},
        {u"a\\\\b", {u"a\\\\b"}},
        {u"a\\\\\"b c\"", {u"a\\b c"}},
        {u"a\\\"b", {u"a\"b"}},
        {u"\"a\"\"b\"", {u"a\"b"}},
        {u"\"unterminated here", {u"unterminated here"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, split(c.line)) << std::string(c.line.begin(), c.line.end());
    }
    EXPECT_EQ(nullptr, CommandLineToArgvW(u"a", nullptr));
}

TEST(CommandLineTest, ExitStatusKeepsFailuresVisibleInEightBits) {
    const std::vector<std::pair<int, int>> cases = {
        {0, 0}, {1, 1}, {255, 255}, {256, 1}, {65539, 3}, {65552, 16}, {0x10000, 1}, {-1, 255},
    };
    for (const auto& [code, status] : cases) {
        EXPECT_EQ(status, ProcessEntry::toProcessExitStatus(code)) << code;
    }
}

std::vector<uint8_t> payloadOf(int32_t count, const std::vector<std::vector<uint8_t>>& texts) {
    std::vector<uint8_t> bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> shift));
    }
    for (const auto& text : texts) {
        bytes.push_back(static_cast<uint8_t>(text.size() >> 8));
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

TEST(ArgumentsPayloadTest, ListsRoundTripInOrder) {
    const std::vector<std::vector<String>> lists = {
        {},
        {String(U"a.zef"), String(U"b c.png")},
        {String(U""), String(U"日本語.zef"), String(U"🎨 palette.png")},
    };
    for (const auto& list : lists) {
        const std::vector<uint8_t> payload = VeskPaintWindow::encodeArguments(list);
        std::vector<String> decoded;
        ASSERT_TRUE(VeskPaintWindow::decodeArguments(payload.data(), payload.size(), &decoded));
        EXPECT_EQ(list, decoded);
    }
    // The wire form: big-endian count, then length-prefixed modified UTF-8.
    EXPECT_EQ(payloadOf(2, {{'a'}, {'b', ' ', 'c'}}),
              VeskPaintWindow::encodeArguments({String(U"a"), String(U"b c")}));
}

TEST(ArgumentsPayloadTest, DamagedPayloadsAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"short count", {0, 0, 1}},
        {"negative count", payloadOf(-1, {})},
        {"count beyond the bytes", payloadOf(0x7FFFFFFF, {{'a'}})},
        {"count above the texts", payloadOf(2, {{'a'}})},
        {"text cut short", [] { auto b = payloadOf(1, {{'a', 'b', 'c'}}); b.pop_back(); return b; }()},
        {"bytes after the texts", [] { auto b = payloadOf(1, {{'a'}}); b.push_back('x'); return b; }()},
        {"invalid lead byte", payloadOf(1, {{0xFF}})},
        {"broken two-byte group", payloadOf(1, {{0xC3, 0x28}})},
        {"cut three-byte group", payloadOf(1, {{'a', 0xE6, 0x97}})},
    };
    for (const Case& c : cases) {
        std::vector<String> decoded{String(U"kept")};
        EXPECT_FALSE(VeskPaintWindow::decodeArguments(c.bytes.data(), c.bytes.size(), &decoded)) << c.name;
        EXPECT_EQ(std::vector<String>{String(U"kept")}, decoded) << c.name;
    }
    EXPECT_FALSE(VeskPaintWindow::decodeArguments(nullptr, 4, nullptr));
}

TEST(ArgumentsPayloadTest, NullTargetOrOverlongTextSendsNothing) {
    EXPECT_FALSE(VeskPaintWindow::sendCommandLineArguments(nullptr, 0, {String(U"a")}));
    EXPECT_THROW(VeskPaintWindow::encodeArguments({String(std::u32string(70000, U'a'))}), brelo::Exception);
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(SaveDialogTest, KindComesFromTheMimeTypeThenTheExtension) {
    struct Case {
        const char32_t* path;
        const char32_t* mime;
        VeskPaintWindow::SaveDialogKind kind;
    };
    const std::vector<Case> cases = {
        {U"/x/a.bin", U"image/png", VeskPaintWindow::Png},
        {U"/x/a.png", U"image/jpeg", VeskPaintWindow::Jpeg},
        {U"/x/a", U"video/mp4; codecs=avc1", VeskPaintWindow::Movie},
        {U"/x/a", U"image/vnd.adobe.photoshop", VeskPaintWindow::Psd},
        {U"/x/a", U"application/x-veskpaint-zef", VeskPaintWindow::Zef},
        {U"/x/a", U"application/x-veskpaint-zcfg", VeskPaintWindow::Zcfg},
        {U"/x/A.PNG", U"", VeskPaintWindow::Png},
        {U"/x/a.JPE", U"application/octet-stream", VeskPaintWindow::Jpeg},
        {U"/x/a.jpeg", U"", VeskPaintWindow::Jpeg},
        {U"/x/clip.Mp4", U"", VeskPaintWindow::Movie},
        {U"/x/a.psd", U"", VeskPaintWindow::Psd},
        {U"/x/art.zef", U"", VeskPaintWindow::Zef},
        {U"/x/settings.zcfg", U"", VeskPaintWindow::Zcfg},
        {U"/x.png/readme", U"", VeskPaintWindow::NoKind},
        {U"/x/a.psb", U"", VeskPaintWindow::NoKind},
        {U"", U"", VeskPaintWindow::NoKind},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind, VeskPaintWindow::getSaveDialogKind(String(c.path), String(c.mime)))
            << String(c.path).toUtf8() << " " << String(c.mime).toUtf8();
    }
}

TEST(WindowCaptionTest, ExtraTextComesFirst) {
    EXPECT_EQ(String(U"veskPaint"), VeskPaintWindow::composeWindowTitle(String(), String(U"veskPaint")));
    EXPECT_EQ(String(U"Sunset - veskPaint"),
              VeskPaintWindow::composeWindowTitle(String(U"Sunset"), String(U"veskPaint")));
    EXPECT_EQ(String(U"100% - a - veskPaint"),
              VeskPaintWindow::composeWindowTitle(String(U"100% - a"), String(U"veskPaint")));
}

}  // namespace
}  // namespace veskpaint
