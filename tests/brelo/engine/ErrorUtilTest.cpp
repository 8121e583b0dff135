#include "brelo/engine/ErrorUtil.h"

#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "brelo/engine/Backtrace.h"

using brelo::ErrorUtil;
using brelo::Exception;
using brelo::String;

TEST(ErrorUtilTest, PlatformTexts) {
    EXPECT_EQ(ErrorUtil::getExitCode(0x0001000300000000ULL), 65539);
    EXPECT_EQ(ErrorUtil::formatWin32ErrorCode(5), String(U"5"));
    EXPECT_EQ(ErrorUtil::formatWin32ErrorCode(static_cast<int32_t>(0x8007000E)), String(U"0x8007000e"));
    EXPECT_EQ(ErrorUtil::getStringFromWin32Error(12029), String(U"12029"));
    EXPECT_EQ(ErrorUtil::getStringFromWin32Error(5), String(U"Access is denied. (5)"));
    EXPECT_EQ(ErrorUtil::getStringFromWin32Error(0x80070005), String(U"Access is denied. (0x80070005)"));
    EXPECT_EQ(ErrorUtil::getStringFromWin32Error(0x12345678), String(U"305419896"));
    EXPECT_EQ(ErrorUtil::getStringFromErrno(2), String(U"No such file or directory (2)"));
    EXPECT_EQ(ErrorUtil::getStringFromErrno(41), String(U"Directory not empty (41)"));
    EXPECT_TRUE(ErrorUtil::isNoSpaceErrno(28));
    EXPECT_FALSE(ErrorUtil::isNoSpaceErrno(12));
    EXPECT_TRUE(ErrorUtil::isStorageFullError(0x70));
    EXPECT_TRUE(ErrorUtil::isStorageFullError(static_cast<int32_t>(0x80090023)));
    EXPECT_TRUE(ErrorUtil::isOutOfMemoryError(static_cast<int32_t>(0xC0262100)));
    EXPECT_FALSE(ErrorUtil::isOutOfMemoryError(5));
    std::system_error error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    EXPECT_EQ(ErrorUtil::getStringFromSystemError(error),
              String(error.code().message().c_str()) + U" (" + String::fromInt(error.code().value()) + U")");
}

TEST(ErrorUtilTest, ExceptionMessages) {
    EXPECT_EQ(ErrorUtil::getExceptionMessage(Exception(0x1001002800000005ULL, U"C:\\x.txt")),
              String(U"Brelo_Error_File_Not_Found\nC:\\x.txt"));
    EXPECT_EQ(ErrorUtil::getExceptionMessage(Exception(0x3001000500000001ULL, U"")), String(U"0x3001000500000000"));
    EXPECT_EQ(ErrorUtil::getExceptionMessage(Exception(0x0001000400000000ULL, U"")),
              String(U"Brelo_Error_General_Invalid_Memory"));

    ErrorUtil::customMessageProvider = [](uint64_t code, uint32_t detail) -> String {
        return code == 0xB001000100000000ULL ? String(U"custom ") + String::fromUInt(detail) : String();
    };
    EXPECT_EQ(ErrorUtil::getExceptionMessage(Exception(0xB001000100000002ULL, U"m")), String(U"custom 2\nm"));
    EXPECT_EQ(ErrorUtil::getExceptionMessage(Exception(0x1001000100000000ULL, U"")), String(U"Brelo_Error_File_Open"));
    ErrorUtil::customMessageProvider = nullptr;
}

TEST(BacktraceTest, CapturesOnlyWhileInitialized) {
    EXPECT_TRUE(brelo::Backtrace::getText().empty());
    brelo::Backtrace::initialize();
    std::string text = brelo::Backtrace::getText();
    int rebuilds = brelo::Backtrace::getModuleRebuildCount();
    brelo::Backtrace::getText();
    EXPECT_EQ(brelo::Backtrace::getModuleRebuildCount(), rebuilds);
    brelo::Backtrace::terminate();
    EXPECT_TRUE(brelo::Backtrace::getText().empty());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("  0: 0x", 0), 0u);
    EXPECT_NE(text.find("brelo::Backtrace::capture"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(BacktraceTest, FrameAndModuleParts) {
    EXPECT_EQ(brelo::Backtrace::formatFrame(7, 0x7ffb1c2d3e4fULL, "f"), "  7: 0x00007ffb1c2d3e4f f");
    EXPECT_EQ(brelo::Backtrace::formatFrame(123, 1, "g").substr(0, 5), "123: ");
    std::vector<brelo::Backtrace::Module> modules = {{0x1000, 0x100, U"a.so"}, {0x2000, 0x10, U"b.so"}};
    EXPECT_EQ(brelo::Backtrace::formatModule(modules, 0x1100), " (a.so+0x100)");
    EXPECT_EQ(brelo::Backtrace::formatModule(modules, 0x2000), " (b.so+0x0)");
    EXPECT_EQ(brelo::Backtrace::formatModule(modules, 0x1101), "");
    EXPECT_EQ(brelo::Backtrace::formatModule(modules, 0x10), "");
}
