#pragma once

#include <memory>

#include "brelo/platform/win32/ScreenWindow.h"
#include "brelo/platform/win32/WebView2AdapterListener.h"

namespace brelo {
class WebView2Adapter;
}

namespace veskpaint {

// The greeting screen: the service's greeting page in a browser under a header whose title
// says whether the page is loading and whose one button closes it. A page that cannot be
// loaded is replaced by an error page with a link that tries it again.
class GreetingScreenWindow : public brelo::ScreenWindow, public brelo::WebView2AdapterListener {
public:
    static constexpr int kScreenType = 201;
    static constexpr char32_t kWindowClassName[] = U"GreetingScreenWindow";
    static constexpr char32_t kGreetingUrlFormat[] = U"%1$lsgreeting/index.jsp?lang=%2$ls";
    static constexpr char32_t kLoadingKey[] = U"Browser_Loading";
    static constexpr char32_t kTitleKey[] = U"Greeting";
    static constexpr char32_t kDoneKey[] = U"Done";
    static constexpr char32_t kConnectionErrorKey[] = U"Browser_Error_Connection";
    static constexpr char32_t kReloadKey[] = U"Browser_Reload";

    GreetingScreenWindow(void* module, brelo::Weak<brelo::BreloWindow> owner);
    ~GreetingScreenWindow() override;

    // The greeting page of the service in the user's language.
    static brelo::String getGreetingUrl();
    // A centred page with the title as a heading, the content below it and a link to url
    // labelled with the localised reload text. Every text is escaped before it goes into
    // the page: the url and the content come from the failed navigation.
    static brelo::String createErrorHtml(const brelo::String& title, const brelo::String& content,
                                         const brelo::String& url);

    void onCreateWindow(HWND window) override;
    void onDestroyWindow() override;
    brelo::String getTitle() override;
    brelo::String getRightButtonTitle() override;
    void setContentRectangle(const brelo::Rectangle& rectangle) override;
    int getScreenType() override { return kScreenType; }

    void onStartLoading(brelo::WebView2Adapter* adapter) override;
    void onFinishLoading(brelo::WebView2Adapter* adapter) override;
    void onFailLoading(brelo::WebView2Adapter* adapter, const brelo::String& pageKey, int errorCode,
                       brelo::String message) override;

    brelo::WebView2Adapter* getAdapter() const { return adapter.get(); }

private:
    // The adapter is counted: this window's reference is given up, never deleted.
    struct AdapterRelease {
        void operator()(brelo::WebView2Adapter* adapter) const;
    };

    void releaseAdapter();

    std::unique_ptr<brelo::WebView2Adapter, AdapterRelease> adapter;
};

}  // namespace veskpaint
