#include "brelo/engine/Exception.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <thread>

#include "brelo/engine/Backtrace.h"
#include "compat/win32/Error.h"
#include "compat/winrt/HresultError.h"

using brelo::Exception;
using brelo::String;

TEST(ExceptionTest, DescribesItself) {
    EXPECT_EQ(Exception(0x1001002800000000ULL, U"x").toString(), String(U"EXCEPTION CODE: 0x1001002800000000 (x)"));
    EXPECT_EQ(Exception(0x1001002800000000ULL, U"").toString(), String(U"EXCEPTION CODE: 0x1001002800000000"));
    EXPECT_EQ(Exception(0x2ULL, 5, U"m", U"d").toString(), String(U"EXCEPTION CODE: 0x0000000000000002 (m) CUSTOM CODE: 5"));
    EXPECT_EQ(Exception(0x2ULL, 0, U"", U"d").toString(), String(U"EXCEPTION CODE: 0x0000000000000002"));
}

TEST(ExceptionTest, WrapsStandardExceptions) {
    Exception e{std::bad_alloc()};
    EXPECT_EQ(e.getCode(), 0x0001000300000000ULL);
    EXPECT_EQ(e.getMessage(), String(std::bad_alloc().what()));
    EXPECT_EQ(Exception(std::runtime_error("caf\xC3\xA9")).getMessage(), String(U"caf\u00E9"));
    // A text that is not UTF-8 turns into the decoding failure.
    try {
        Exception wrapped{std::runtime_error("\xFF")};
        FAIL();
    } catch (const Exception& decoding) {
        EXPECT_EQ(decoding.getCode(), 0x20010011000000FFULL);
    }
}

TEST(ExceptionTest, FactoriesPickSpecialCodes) {
    EXPECT_EQ(Exception::fromErrno(12, 0x1001002100000000ULL, U"").getCode(), 0x0001000500000000ULL);
    EXPECT_EQ(Exception::fromErrno(28, 0x1001002100000000ULL, U"").getCode(), 0x1001002900000000ULL);
    Exception notFound = Exception::fromErrno(2, 0x1001002800000000ULL, U"");
    EXPECT_EQ(notFound.getCode(), 0x1001002800000000ULL);
    EXPECT_EQ(notFound.getMessage(), String(U"No such file or directory (2)"));
    EXPECT_EQ(Exception::fromErrno(2, 0x1001002800000000ULL, U"given").getMessage(), String(U"given"));

    EXPECT_EQ(Exception::fromWin32Error(112, 0x1ULL, U"").getCode(), 0x1001002900000000ULL);
    EXPECT_EQ(Exception::fromWin32Error(8, 0x1ULL, U"").getCode(), 0x0001000500000000ULL);
    Exception missing = Exception::fromWin32Error(2, 0x1001002800000000ULL, U"");
    EXPECT_EQ(missing.getCode(), 0x1001002800000000ULL);
    EXPECT_EQ(missing.getMessage(), String(U"The system cannot find the file specified. (2)"));

    EXPECT_EQ(Exception::fromGdiplusStatus(3, 0x1ULL, U"").getCode(), 0x0001000500000000ULL);
    Exception other = Exception::fromGdiplusStatus(2, 0x1ULL, U"");
    EXPECT_EQ(other.getCode(), 0x1ULL);
    EXPECT_TRUE(other.getMessage().empty());

    Exception denied = Exception::fromHresultError(winrt::hresult_error(static_cast<HRESULT>(0x80070005)), 0x1ULL, U"");
    EXPECT_EQ(denied.getMessage(), String(U"Access is denied. (-2147024891)"));
    EXPECT_EQ(Exception::fromHresultError(winrt::hresult_error(static_cast<HRESULT>(0x8007000E)), 0x1ULL, U"").getCode(),
              0x0001000500000000ULL);
    Exception restricted =
        Exception::fromHresultError(winrt::hresult_error(static_cast<HRESULT>(0x80004005), u"Told so"), 0x1ULL, U"");
    EXPECT_EQ(restricted.getMessage(), String(U"Told so (-2147467259)"));
    std::shared_ptr<IErrorInfo> info;
    EXPECT_EQ(GetErrorInfo(0, &info), S_OK);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, u"Told so");
}

TEST(ExceptionTest, AppendMessage) {
    String text = U"head";
    Exception(1, U"").appendMessage(&text);
    EXPECT_EQ(text, String(U"head"));
    Exception(1, U"tail").appendMessage(&text);
    EXPECT_EQ(text, String(U"head\ntail"));
    Exception(1, U"tail").appendMessage(nullptr);
}

TEST(ExceptionTest, CopyKeepsTheThrowersBacktrace) {
    brelo::Backtrace::initialize();
    Exception original(1, U"m");
    std::string copied;
    std::thread([&] { copied = Exception(original).getBacktrace(); }).join();
    brelo::Backtrace::terminate();
    EXPECT_FALSE(original.getBacktrace().empty());
    EXPECT_EQ(copied, original.getBacktrace());
    EXPECT_TRUE(Exception(1, U"after").getBacktrace().empty());
}
