#include <gtest/gtest.h>

#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/engine/Backtrace.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/util/CharacterUtil.h"
#include "brelo/util/LocalizedStringTable.h"
#include "brelo/platform/win32/CryptProvider.h"
#include "brelo/platform/win32/ExceptionHandler.h"
#include "brelo/platform/win32/PackageResource.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "brelo/setup/PlatformSetup.h"
#include "brelo/util/CryptProviderService.h"
#include "brelo/thread/StringLock.h"
#include "brelo/util/StringUtil.h"
#include "compat/gdiplus/GdiplusInit.h"
#include "compat/win32/CommonControls.h"
#include "compat/win32/Ole.h"
#include "compat/win32/Process.h"
#include "compat/winrt/RoApi.h"

namespace brelo {
namespace {

constexpr uint64_t kFailedInitialize = 0x0001001000000000ULL;

class PlatformSetupTest : public testing::Test {
protected:
    void TearDown() override {
        compat::win32::setInitCommonControlsError(ERROR_SUCCESS);
        compat::gdiplus::setStartupFailure(Gdiplus::Ok);
        compat::win32::setOleInitializeFailure(S_OK);
        compat::winrt::setRoInitializeFailure(S_OK);
        PlatformSetup::terminate();
    }

    static Exception initializeFailure() {
        try {
            PlatformSetup::initialize();
        } catch (const Exception& e) {
            return e;
        }
        ADD_FAILURE() << "initialize did not throw";
        return Exception(0, U"");
    }
};

TEST_F(PlatformSetupTest, InitializeBringsServicesUpAndTerminateTakesThemDown) {
    PlatformSetup::initialize();
    EXPECT_TRUE(Backtrace::isInitialized());
    EXPECT_EQ(compat::gdiplus::getActiveStartupCount(), 1);
    EXPECT_EQ(compat::win32::getOleInitializeDepth(), 1);
    EXPECT_EQ(compat::winrt::getRoInitializeDepth(), 1);
    EXPECT_EQ(compat::win32::getProcessDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    EXPECT_EQ(CharacterUtil::getEmojiLength(0x1F600, 0), 1);
    EXPECT_TRUE(LocalizedStringTable::isLanguageReady());
    EXPECT_EQ(DeviceInformation::getDeviceTypeCategory(), DeviceInformation::kCategoryWindows);
    EXPECT_EQ(StringUtil::generateRandomString(6).size(), 6u);
    EXPECT_NE(StringLock::getLock(U"/drawing.vsk"), nullptr);

    PlatformSetup::terminate();
    EXPECT_FALSE(Backtrace::isInitialized());
    EXPECT_EQ(compat::gdiplus::getActiveStartupCount(), 0);
    EXPECT_EQ(compat::win32::getOleInitializeDepth(), 0);
    EXPECT_EQ(compat::winrt::getRoInitializeDepth(), 0);
    EXPECT_EQ(CharacterUtil::getEmojiLength(0x1F600, 0), 0);
    EXPECT_TRUE(StringUtil::generateSecureRandomString(6).empty());
}

TEST_F(PlatformSetupTest, PlatformLayerServicesComeAndGoWithTheSetup) {
    PlatformSetup::initialize();
    EXPECT_TRUE(ExceptionHandler::isInitialized());
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ResourceLoader::loadResource(String(U"licenses.html"), &data, &size);
    EXPECT_GT(size, 0u);
    EXPECT_FALSE(PackageResource::isAvailable());
    BCRYPT_ALG_HANDLE provider = CryptProviderService::getInstance().openProvider(u"SHA1", 0);
    EXPECT_EQ(CryptProvider::getProviders(), std::vector<BCRYPT_ALG_HANDLE>{provider});

    PlatformSetup::terminate();
    EXPECT_FALSE(ExceptionHandler::isInitialized());
    EXPECT_TRUE(CryptProvider::getProviders().empty());
    EXPECT_THROW(ResourceLoader::loadResource(String(U"licenses.html"), &data, &size), Exception);
}

TEST_F(PlatformSetupTest, GdiplusIsShutDownExactlyOnce) {
    // A start-up of another user must survive a repeated shut-down of ours.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR other = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&other, &input, nullptr), Gdiplus::Ok);
    PlatformSetup::initialize();
    EXPECT_EQ(compat::gdiplus::getActiveStartupCount(), 2);
    PlatformSetup::terminate();
    PlatformSetup::terminate();
    EXPECT_EQ(compat::gdiplus::getActiveStartupCount(), 1);
    Gdiplus::GdiplusShutdown(other);
}

TEST_F(PlatformSetupTest, CommonControlsFailureNamesTheErrorNumber) {
    compat::win32::setInitCommonControlsError(1400);
    const Exception e = initializeFailure();
    EXPECT_EQ(e.getCode(), kFailedInitialize);
    EXPECT_EQ(e.getMessage(), String(U"Failed to initialize the common controls: 1400"));
    EXPECT_EQ(compat::gdiplus::getActiveStartupCount(), 0);
}

TEST_F(PlatformSetupTest, GdiplusFailureTexts) {
    compat::gdiplus::setStartupFailure(Gdiplus::GenericError);
    Exception e = initializeFailure();
    EXPECT_EQ(e.getCode(), kFailedInitialize);
    EXPECT_EQ(e.getMessage(), String(U"Failed ot startup GDI+: 1"));
    compat::gdiplus::setStartupFailure(Gdiplus::OutOfMemory);
    e = initializeFailure();
    EXPECT_EQ(e.getCode(), Exception::kOutOfMemory);
    EXPECT_EQ(e.getMessage(), String(U"Failed ot startup GDI+: 3"));
}

TEST_F(PlatformSetupTest, ComFailureNamesTheResult) {
    compat::win32::setOleInitializeFailure(E_FAIL);
    const Exception e = initializeFailure();
    EXPECT_EQ(e.getCode(), kFailedInitialize);
    EXPECT_EQ(e.getMessage(), String(U"Failed to initialize the COM on setup. hresult=-2147467259, message=Unspecified error"));
    EXPECT_EQ(compat::winrt::getRoInitializeDepth(), 0);
}

TEST_F(PlatformSetupTest, RuntimeFailureUndoesCom) {
    compat::winrt::setRoInitializeFailure(RPC_E_CHANGED_MODE);
    const Exception e = initializeFailure();
    EXPECT_EQ(e.getCode(), kFailedInitialize);
    EXPECT_EQ(e.getMessage().toStdString().rfind("Failed to initialize the WinRT on setup. hresult=-2147417850, message=", 0),
              0u)
        << e.getMessage().toStdString();
    EXPECT_EQ(compat::win32::getOleInitializeDepth(), 0);
    // The steps before COM stay done until shut-down.
    EXPECT_EQ(compat::gdiplus::getActiveStartupCount(), 1);
}

TEST_F(PlatformSetupTest, OutOfMemoryResultsMapToTheMemoryCode) {
    compat::winrt::setRoInitializeFailure(E_OUTOFMEMORY);
    EXPECT_EQ(initializeFailure().getCode(), Exception::kOutOfMemory);
    EXPECT_EQ(compat::win32::getOleInitializeDepth(), 0);
}

}  // namespace
}  // namespace brelo
