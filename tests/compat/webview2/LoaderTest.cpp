#include <gtest/gtest.h>

#include "compat/webview2/ComObject.h"
#include "compat/webview2/FakeBrowserEngine.h"
#include "compat/webview2/WebView2.h"
#include "compat/win32/Message.h"

namespace {

using compat::webview2::FakeBrowserEngine;

TEST(WebView2LoaderTest, VersionsCompareNumberByNumber) {
    struct Case {
        const char16_t* first;
        const char16_t* second;
        HRESULT result;
        int order;
    };
    const Case cases[] = {{u"143.0.3650.58", u"143.0.3650.58", S_OK, 0},
                          {u"143.0.3650.100", u"143.0.3650.58", S_OK, 1},
                          {u"99.0.1", u"143.0.3650.58", S_OK, -1},
                          {u"143.0.3650.58 beta", u"143.0.3650.58", S_OK, 0},
                          {u"143", u"143.0.0.0", S_OK, 0},
                          {u"143..1", u"143.0.3650.58", E_INVALIDARG, 0},
                          {u"abc", u"143.0.3650.58", E_INVALIDARG, 0},
                          {u"", u"1", E_INVALIDARG, 0}};
    for (const Case& testCase : cases) {
        int order = 7;
        EXPECT_EQ(CompareBrowserVersions(testCase.first, testCase.second, &order), testCase.result);
        if (testCase.result == S_OK) {
            EXPECT_EQ(order, testCase.order);
        }
    }
    int order = 0;
    EXPECT_EQ(CompareBrowserVersions(nullptr, u"1", &order), E_INVALIDARG);
}

class CompletionFlag final : public compat::ComImpl<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> {
public:
    HRESULT Invoke(HRESULT result, ICoreWebView2Environment* made) override {
        calls++;
        status = result;
        environment = compat::ComPtr<ICoreWebView2Environment>(made);
        return S_OK;
    }
    int calls = 0;
    HRESULT status = E_FAIL;
    compat::ComPtr<ICoreWebView2Environment> environment;
};

TEST(WebView2LoaderTest, WithoutARuntimeNothingIsMadeAndTheEnvironmentArrivesLater) {
    LPWSTR version = nullptr;
    EXPECT_EQ(GetAvailableCoreWebView2BrowserVersionString(nullptr, &version), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(version, nullptr);
    auto* handler = new CompletionFlag();
    EXPECT_EQ(CreateCoreWebView2EnvironmentWithOptions(nullptr, u"/tmp/x", nullptr, handler),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));

    FakeBrowserEngine engine;
    compat::webview2::setBrowserEngine(&engine);
    EXPECT_EQ(GetAvailableCoreWebView2BrowserVersionString(nullptr, &version), S_OK);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::u16string(version), u"143.0.3650.58");
    CoTaskMemFree(version);
    EXPECT_EQ(CreateCoreWebView2EnvironmentWithOptions(nullptr, u"/tmp/x", nullptr, handler), S_OK);
    EXPECT_EQ(handler->calls, 0) << "never inside the call";
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_EQ(handler->calls, 1);
    EXPECT_EQ(handler->status, S_OK);
    EXPECT_TRUE(handler->environment);
    EXPECT_EQ(engine.getUserDataFolder(), u"/tmp/x");
    handler->Release();
    compat::webview2::setBrowserEngine(nullptr);
}

}  // namespace
