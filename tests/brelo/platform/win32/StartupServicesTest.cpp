#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/CryptProvider.h"
#include "brelo/platform/win32/ExceptionHandler.h"
#include "brelo/platform/win32/PackageResource.h"
#include "brelo/util/CryptProviderService.h"
#include "compat/win32/ExceptionFilter.h"

namespace brelo {
namespace {

std::vector<int>* calls = nullptr;

void firstCallback(EXCEPTION_POINTERS*) {
    calls->push_back(1);
}

void secondCallback(EXCEPTION_POINTERS*) {
    calls->push_back(2);
}

int32_t previousFilterAnswer(EXCEPTION_POINTERS*) {
    calls->push_back(9);
    return EXCEPTION_EXECUTE_HANDLER;
}

class ExceptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { calls = &seen; }
    void TearDown() override {
        ExceptionHandler::terminate();
        SetUnhandledExceptionFilter(nullptr);
        calls = nullptr;
    }
    std::vector<int> seen;
};

TEST_F(ExceptionHandlerTest, CallbacksRunInOrderThenThePreviousFilterDecides) {
    EXCEPTION_RECORD record{};
    EXCEPTION_POINTERS pointers{&record, nullptr};
    EXPECT_EQ(ExceptionHandler::topLevelExceptionFilter(&pointers), EXCEPTION_CONTINUE_SEARCH);
    ExceptionHandler::initialize();
    ExceptionHandler* handler = ExceptionHandler::getInstance();
    ExceptionHandler::initialize();
    EXPECT_EQ(ExceptionHandler::getInstance(), handler);
    handler->addHandler(firstCallback);
    handler->addHandler(secondCallback);
    handler->addHandler(firstCallback);
    handler->addHandler(nullptr);
    EXPECT_TRUE(handler->hasHandler(secondCallback));
    EXPECT_FALSE(handler->hasHandler(nullptr));
    EXPECT_EQ(ExceptionHandler::topLevelExceptionFilter(&pointers), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(ExceptionHandler::topLevelExceptionFilter(nullptr), EXCEPTION_CONTINUE_SEARCH);

    ExceptionHandler::terminate();
    seen.clear();
    SetUnhandledExceptionFilter(previousFilterAnswer);
    ExceptionHandler::initialize();
    ExceptionHandler::getInstance()->addHandler(firstCallback);
    EXPECT_EQ(ExceptionHandler::topLevelExceptionFilter(&pointers), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(seen, (std::vector<int>{1, 9}));
    ExceptionHandler::terminate();
    // The previous filter is back in place.
    EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), &previousFilterAnswer);
}

int reportPipe = -1;

void reportCrash(EXCEPTION_POINTERS* pointers) {
    DWORD code = pointers->ExceptionRecord->ExceptionCode;
    ssize_t ignored = write(reportPipe, &code, sizeof code);
    (void)ignored;
}

// A fatal signal reaches the callbacks, then ends the process as it would have.
TEST_F(ExceptionHandlerTest, FatalSignalReachesTheCallbacksAndStillEndsTheProcess) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        reportPipe = fds[1];
        ExceptionHandler::initialize();
        ExceptionHandler::getInstance()->addHandler(reportCrash);
        abort();
    }
    close(fds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    DWORD code = 0;
    EXPECT_EQ(read(fds[0], &code, sizeof code), static_cast<ssize_t>(sizeof code));
    close(fds[0]);
    EXPECT_EQ(code, STATUS_FATAL_APP_EXIT);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
}

class CryptProviderTest : public ::testing::Test {
protected:
    void TearDown() override { CryptProvider::terminate(); }
};

TEST_F(CryptProviderTest, ProvidersAreListedUntilClosedOrTerminated) {
    EXPECT_EQ(CryptProvider::ntStatusToWin32Error(STATUS_INVALID_PARAMETER), 317u);
    CryptProvider::initialize();
    EXPECT_EQ(CryptProvider::ntStatusToWin32Error(STATUS_INVALID_PARAMETER), 87u);
    BCRYPT_ALG_HANDLE first = CryptProvider::openProvider(u"SHA256", 0);
    BCRYPT_ALG_HANDLE second = CryptProvider::openProvider(u"SHA256", 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(CryptProvider::getProviders(), (std::vector<BCRYPT_ALG_HANDLE>{first, second}));
    CryptProvider::closeProvider(first);
    CryptProvider::closeProvider(nullptr);
    EXPECT_EQ(CryptProvider::getProviders(), (std::vector<BCRYPT_ALG_HANDLE>{second}));
    // The framework's digests open theirs through the same list.
    BCRYPT_ALG_HANDLE third = CryptProviderService::getInstance().openProvider(u"MD5", 0);
    EXPECT_EQ(CryptProvider::getProviders(), (std::vector<BCRYPT_ALG_HANDLE>{second, third}));
    CryptProvider::terminate();
    EXPECT_TRUE(CryptProvider::getProviders().empty());
    EXPECT_EQ(CryptProvider::ntStatusToWin32Error(STATUS_INVALID_PARAMETER), 317u);
}

TEST_F(CryptProviderTest, BadAlgorithmsThrow) {
    CryptProvider::initialize();
    for (const char16_t* id : {static_cast<const char16_t*>(nullptr), u""}) {
        try {
            CryptProvider::openProvider(id, 0);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& exception) {
            EXPECT_EQ(exception.getCode(), 0x0001000100000000ULL);
            EXPECT_EQ(exception.getMessage().toUtf8(), "openProvider: Parameter is invalid.");
        }
    }
    try {
        CryptProvider::openProvider(u"ROT13", 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_TRUE(exception.getMessage().startsWith(String(U"Failed to open CNG provider: ")));
    }
    EXPECT_TRUE(CryptProvider::getProviders().empty());
}

TEST(PackageResourceTest, WithoutPackageIdentityEveryLookupIsUnavailable) {
    PackageResource::initialize();
    EXPECT_FALSE(PackageResource::isAvailable());
    struct Case {
        const char32_t* name;
        uint64_t code;
        const char* message;
    };
    const Case cases[] = {
        {U"", 0x0001000100000000ULL, "Parameter name cannot be an empty."},
        {U"share_upload_icon.png", 0x0001000200000000ULL, "Package resource is unavailable."},
    };
    for (const Case& c : cases) {
        try {
            PackageResource::getStreamReference(String(std::u32string(c.name)));
            ADD_FAILURE() << "no exception";
        } catch (const Exception& exception) {
            EXPECT_EQ(exception.getCode(), c.code);
            EXPECT_EQ(exception.getMessage().toUtf8(), c.message);
        }
    }
    PackageResource::terminate();
}

}  // namespace
}  // namespace brelo
