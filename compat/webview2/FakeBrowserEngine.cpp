#include "compat/webview2/FakeBrowserEngine.h"

#include <algorithm>
#include <set>

#include "compat/webview2/Dispatcher.h"

namespace compat::webview2 {

namespace {

constexpr int kMaximumRedirects = 20;

bool sameCookie(const CookieData& a, const CookieData& b) {
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

}  // namespace

class FakeBrowserEngine::FakePage final : public BrowserPage {
public:
    FakePage(FakeBrowserEngine* engine, PageEvents* events) : events(events), engine(engine) {
        engine->newestPage = this;
    }
    ~FakePage() override {
        *alive = false;
        if (engine->newestPage == this) {
            engine->newestPage = nullptr;
        }
    }

    void navigate(const std::u16string& uri) override { start(uri, false, true); }
    void navigateToString(const std::u16string& html) override { start(makeHtmlDataUri(html), false, true); }
    void executeScript(const std::u16string& script, ScriptCallback callback) override {
        auto found = engine->scripts.find(script);
        ScriptAnswer answer = found != engine->scripts.end() ? found->second : ScriptAnswer{S_OK, u"null"};
        later([callback, answer]() { callback(answer.result, answer.json); });
    }
    void reloadBypassingCache() override { reload(); }
    void reload() override {
        if (!source.empty()) {
            start(source, false, false);
        }
    }
    void stop() override { stopped.insert(pending.begin(), pending.end()); }
    void goBack() override {
        if (canGoBack()) {
            --position;
            start(history[position], false, false);
        }
    }
    void goForward() override {
        if (canGoForward()) {
            ++position;
            start(history[position], false, false);
        }
    }
    bool canGoBack() override { return position > 0; }
    bool canGoForward() override { return position + 1 < history.size(); }
    std::u16string getSource() override { return source; }
    std::u16string getTitle() override { return title; }
    void updatePlacement(const RECT&, bool) override {}
    void detach() override {}

    // userInitiated: the user or a page script started it; newEntry: it adds to the history.
    void start(const std::u16string& uri, bool userInitiated, bool newEntry) {
        uint64_t id = ++engine->nextNavigationId;
        pending.insert(id);
        later([this, uri, userInitiated, newEntry, id]() { run(uri, userInitiated, newEntry, id); });
    }

    void later(std::function<void()> work) {
        std::shared_ptr<bool> living = alive;
        postLater([living, work = std::move(work)]() {
            if (*living) {
                work();
            }
        });
    }

    PageEvents* events;

private:
    void run(std::u16string uri, bool userInitiated, bool newEntry, uint64_t id) {
        pending.erase(id);
        if (stopped.erase(id) != 0) {
            events->onNavigationCompleted(id, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
            return;
        }
        const Page* page = nullptr;
        for (int hop = 0; hop <= kMaximumRedirects; ++hop) {
            if (!events->onNavigationStarting(uri, userInitiated, hop > 0, id)) {
                events->onNavigationCompleted(id, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
                return;
            }
            HeaderList headers;
            events->onPageRequest(uri, &headers);
            engine->requests.push_back({uri, headers});
            auto found = engine->pages.find(uri);
            page = found != engine->pages.end() ? &found->second : nullptr;
            if (page == nullptr || page->redirectTo.empty()) {
                break;
            }
            uri = page->redirectTo;
        }
        bool isData = uri.rfind(u"data:", 0) == 0;
        if (page == nullptr && !isData) {
            events->onNavigationCompleted(id, false, COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED);
            return;
        }
        if (page != nullptr && (!page->success || !page->redirectTo.empty())) {
            events->onNavigationCompleted(id, false,
                                          page->success ? COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED : page->status);
            return;
        }
        Page loaded = page != nullptr ? *page : Page{};
        source = uri;
        events->onSourceChanged(true);
        events->onContentLoading(id);
        if (newEntry) {
            history.resize(history.empty() ? 0 : position + 1);
            history.push_back(uri);
            position = history.size() - 1;
            events->onHistoryChanged();
        }
        if (loaded.title != title) {
            title = loaded.title;
            events->onTitleChanged();
        }
        events->onNavigationCompleted(id, true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
        if (!loaded.webMessageJson.empty()) {
            events->onWebMessage(uri, loaded.webMessageJson);
        }
    }

    FakeBrowserEngine* engine;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::set<uint64_t> pending;
    std::set<uint64_t> stopped;
    std::u16string source;
    std::u16string title;
    std::vector<std::u16string> history;
    size_t position = 0;
};

FakeBrowserEngine::FakeBrowserEngine(std::u16string version) : version(std::move(version)) {}

FakeBrowserEngine::~FakeBrowserEngine() = default;

void FakeBrowserEngine::setPage(const std::u16string& uri, Page page) {
    pages[uri] = std::move(page);
}

void FakeBrowserEngine::setScriptAnswer(const std::u16string& script, ScriptAnswer answer) {
    scripts[script] = std::move(answer);
}

void FakeBrowserEngine::clickLink(const std::u16string& uri) {
    if (newestPage != nullptr) {
        newestPage->start(uri, true, true);
    }
}

void FakeBrowserEngine::openNewWindow(const std::u16string& uri) {
    if (newestPage != nullptr) {
        FakePage* page = newestPage;
        page->later([page, uri]() { page->events->onNewWindowRequested(uri, true); });
    }
}

void FakeBrowserEngine::postWebMessage(const std::u16string& json) {
    if (newestPage != nullptr) {
        FakePage* page = newestPage;
        page->later([page, json]() { page->events->onWebMessage(page->getSource(), json); });
    }
}

bool FakeBrowserEngine::startDownload(const std::u16string& uri, const std::u16string& mimeType, int64_t totalBytes,
                                      const std::u16string& resultFilePath) {
    return newestPage != nullptr && newestPage->events->onDownloadStarting(uri, mimeType, totalBytes, resultFilePath);
}

HRESULT FakeBrowserEngine::open(const std::u16string& folder) {
    ++openCount;
    if (openResult == S_OK) {
        userDataFolder = folder;
    }
    return openResult;
}

std::unique_ptr<BrowserPage> FakeBrowserEngine::createPage(HWND, PageEvents* events) {
    return std::make_unique<FakePage>(this, events);
}

void FakeBrowserEngine::getCookies(const std::u16string&, std::function<void(HRESULT, std::vector<CookieData>)> done) {
    done(S_OK, cookies);
}

HRESULT FakeBrowserEngine::addOrUpdateCookie(const CookieData& cookie) {
    auto found = std::find_if(cookies.begin(), cookies.end(), [&](const CookieData& c) { return sameCookie(c, cookie); });
    if (found != cookies.end()) {
        *found = cookie;
    } else {
        cookies.push_back(cookie);
    }
    return S_OK;
}

HRESULT FakeBrowserEngine::deleteCookie(const CookieData& cookie) {
    cookies.erase(std::remove_if(cookies.begin(), cookies.end(), [&](const CookieData& c) { return sameCookie(c, cookie); }),
                  cookies.end());
    return S_OK;
}

HRESULT FakeBrowserEngine::deleteAllCookies() {
    cookies.clear();
    return S_OK;
}

}  // namespace compat::webview2
