#include "brelo/platform/win32/WebView2CookieStore.h"

#include <vector>

namespace brelo {

namespace {

std::u16string takeTaskString(LPWSTR text) {
    std::u16string copy = text != nullptr ? std::u16string(text) : std::u16string();
    CoTaskMemFree(text);
    return copy;
}

}  // namespace

class WebView2CookieStore::CompletedHandler final : public compat::ComImpl<ICoreWebView2GetCookiesCompletedHandler> {
public:
    explicit CompletedHandler(std::unique_ptr<WebViewGetCookiesHandler> handler) : handler(std::move(handler)) {}

    HRESULT Invoke(HRESULT result, ICoreWebView2CookieList* list) override {
        if (result != S_OK || list == nullptr) {
            handler->onGetCookiesCompleted(result, nullptr);
            return S_OK;
        }
        std::vector<WebViewCookie> cookies;
        UINT count = 0;
        list->get_Count(&count);
        for (UINT i = 0; i < count; ++i) {
            compat::ComPtr<ICoreWebView2Cookie> cookie;
            if (list->GetValueAtIndex(i, cookie.put()) != S_OK) {
                continue;
            }
            WebViewCookie entry;
            LPWSTR text = nullptr;
            cookie->get_Name(&text);
            entry.name = takeTaskString(text);
            cookie->get_Value(&text);
            entry.value = takeTaskString(text);
            cookie->get_Domain(&text);
            entry.domain = takeTaskString(text);
            cookie->get_Path(&text);
            entry.path = takeTaskString(text);
            cookie->get_Expires(&entry.expires);
            BOOL flag = FALSE;
            cookie->get_IsSession(&flag);
            entry.isSession = flag != FALSE;
            cookie->get_SameSite(&entry.sameSite);
            cookie->get_IsSecure(&flag);
            entry.isSecure = flag != FALSE;
            cookie->get_IsHttpOnly(&flag);
            entry.isHttpOnly = flag != FALSE;
            cookies.push_back(std::move(entry));
        }
        handler->onGetCookiesCompleted(S_OK, &cookies);
        return S_OK;
    }

private:
    std::unique_ptr<WebViewGetCookiesHandler> handler;
};

HRESULT WebView2CookieStore::makeCookie(const WebViewCookie& cookie, compat::ComPtr<ICoreWebView2Cookie>* made) {
    HRESULT result = manager->CreateCookie(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(),
                                           cookie.path.c_str(), made->put());
    if (result != S_OK) {
        return result;
    }
    ICoreWebView2Cookie* target = made->get();
    target->put_Expires(cookie.isSession ? WebViewCookie::kSessionExpiry : cookie.expires);
    target->put_IsHttpOnly(cookie.isHttpOnly ? TRUE : FALSE);
    target->put_SameSite(cookie.sameSite);
    target->put_IsSecure(cookie.isSecure ? TRUE : FALSE);
    return S_OK;
}

HRESULT WebView2CookieStore::addOrUpdateCookie(const WebViewCookie& cookie) {
    compat::ComPtr<ICoreWebView2Cookie> made;
    HRESULT result = makeCookie(cookie, &made);
    return result == S_OK ? manager->AddOrUpdateCookie(made.get()) : result;
}

HRESULT WebView2CookieStore::deleteCookie(const WebViewCookie& cookie) {
    compat::ComPtr<ICoreWebView2Cookie> made;
    HRESULT result = makeCookie(cookie, &made);
    return result == S_OK ? manager->DeleteCookie(made.get()) : result;
}

HRESULT WebView2CookieStore::deleteAllCookies() {
    return manager->DeleteAllCookies();
}

HRESULT WebView2CookieStore::getCookies(std::unique_ptr<WebViewGetCookiesHandler> handler) {
    if (!handler) {
        return E_POINTER;
    }
    auto* completed = new CompletedHandler(std::move(handler));
    HRESULT result = manager->GetCookies(u"", completed);
    completed->Release();
    return result;
}

}  // namespace brelo
