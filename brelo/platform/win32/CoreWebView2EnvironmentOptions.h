#pragma once

#include <atomic>
#include <cstdint>

#include "compat/webview2/WebView2.h"

namespace brelo {

// The options the shared browser environment is made with: strings held as task-memory
// copies, handed out as fresh copies.
class CoreWebView2EnvironmentOptions final : public ICoreWebView2EnvironmentOptions {
public:
    CoreWebView2EnvironmentOptions() = default;
    CoreWebView2EnvironmentOptions(const CoreWebView2EnvironmentOptions&) = delete;
    CoreWebView2EnvironmentOptions& operator=(const CoreWebView2EnvironmentOptions&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT get_AdditionalBrowserArguments(LPWSTR* value) override;
    HRESULT put_AdditionalBrowserArguments(LPCWSTR value) override;
    HRESULT get_Language(LPWSTR* value) override;
    HRESULT put_Language(LPCWSTR value) override;
    HRESULT get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
    HRESULT put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
    HRESULT get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
    HRESULT put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;

private:
    ~CoreWebView2EnvironmentOptions() override;

    static HRESULT copyOut(const WCHAR* value, LPWSTR* out);
    static HRESULT store(LPCWSTR value, WCHAR** field);

    std::atomic<uint32_t> count{1};
    WCHAR* additionalBrowserArguments = nullptr;
    WCHAR* language = nullptr;
    WCHAR* targetCompatibleBrowserVersion = nullptr;
    BOOL allowSingleSignOnUsingOSPrimaryAccount = FALSE;
};

}  // namespace brelo
