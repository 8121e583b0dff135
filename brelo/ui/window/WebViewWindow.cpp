#include "brelo/ui/window/WebViewWindow.h"

#include <cmath>
#include <optional>
#include <utility>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/Url.h"
#include "brelo/net/CookieManager.h"
#include "brelo/net/WebViewCookieManager.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/stream/OutputStream.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/EditableText.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/widget/DownloadProgressControl.h"
#include "brelo/ui/widget/WebViewControl.h"
#include "brelo/ui/window/WindowDisposal.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr const char32_t* kTemporaryName = U"download";

const char* const kErrorPageLines[] = {
    "<html style=\"width: 100%; height: 100%; margin: 0; padding: 0;\">",
    "<head>",
    "<meta charset=\"utf-8\">",
    "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">",
    "</head>",
    "<body style=\"font-family: sans-serif;\">",
    "<div style=\"width: 100%; position: absolute; top: 50%; left: 50%; transform: translateY(-50%) "
    "translateX(-50%);\">",
    "<h3 style=\"text-align: center\">",
    "%%title%%",
    "</h3>",
    "<div style=\"text-align: center;\">",
    "%%content%%",
    "</div>",
    "<div style=\"padding: 60px 80px 0px 80px\">",
    "<a style=\"display: block; max-width: 160px; text-align: center; padding: 8px 0px 8px 0px; background-color: "
    "#ffbf33; text-decoration: none; border-radius: 2px; margin: 0 auto;\"",
    "href=\"%%url%%\">",
    "<span style=\"vertical-align:middle; color: white;\">",
    "%%reload%%",
    "</span>",
    "</a>",
    "</div>",
    "</div>",
    "</body>",
    "</html>",
};

void replaceFirst(String& text, const String& placeholder, const String& value) {
    const size_t at = text.find(placeholder);
    if (at != String::npos) {
        text.replace(at, placeholder.size(), value);
    }
}

bool isRedirectStatus(int32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307;
}

}  // namespace

WebViewWindow::WebViewWindow(View* view, int showsNavigation) : Window(view), showsNavigation(showsNavigation) {
    setFlag(kFlagOutsideTouch, false);
    auto web = std::make_unique<WebViewControl>(0);
    web->setWebViewControlEventListener(getWeak<WebViewControlEventListener>());
    web->setVisible(true, true);
    webView = web.get();
    addChild(std::move(web));
    setBackgroundMode(kBackgroundModeFrame);
    // The desktop build always reports a device of the one-row toolbar.
    buildToolbar();

    auto bar = std::make_unique<DownloadProgressControl>();
    bar->setVisible(false, true);
    bar->setIsEnabled(false);
    if (bar->cancelButton != nullptr) {
        bar->cancelButton->setEventListener(this);
    }
    downloadBar = bar.get();
    auto barContainer = makeContainer();
    downloadBarContainer = barContainer.get();
    addChild(std::move(barContainer));
    downloadBarContainer->addChild(std::move(bar));
    auto bottomContainer = makeContainer();
    bottomControlContainer = bottomContainer.get();
    addChild(std::move(bottomContainer));

    setFlag(kFlagOutsideTouch, false);
    webView->evaluateJavaScript(kUserAgentRequestId, String(U"navigator.userAgent"));
    registerBackCommand();
    setBackgroundMode(kBackgroundModeAlternativeFrame);
}

WebViewWindow::~WebViewWindow() {
    unregisterBackCommand(getView());
    stopSlide(downloadBarAnimation);
    stopSlide(bottomControlAnimation);
    releaseDownloadRequest();
    downloads.clear();
    if (alertBox) {
        alertBox->setEventListener(Weak<AlertBoxEventListener>());
        alertBox.reset();
    }
}

Weak<WebViewWindow> WebViewWindow::open(std::unique_ptr<WebViewWindow> window) {
    if (!window) {
        return Weak<WebViewWindow>();
    }
    View* view = window->getScreen();
    if (view == nullptr) {
        return Weak<WebViewWindow>();
    }
    window->setCloseAnimationType(kAnimationFade);
    window->updateLayout();
    WebViewWindow* opened = window.get();
    view->openWindow(std::move(window), kAnimationFade);
    return opened->getWeak<WebViewWindow>();
}

// The toolbar. The row control of the table kit is not at hand here: the row is a plain
// control whose children the window places by the same columns.

std::unique_ptr<Button> WebViewWindow::makeButton(int32_t sprite) {
    auto button = std::make_unique<Button>(0);
    button->setButtonType(1);
    Color tint;
    button->setImage(sprite, ThemeValueTable::getInstance()->getColor(tint, kThemeIconColor));
    button->setPressedImageSpriteId(kSpritePressed);
    button->setEventListener(this);
    return button;
}

std::unique_ptr<Control> WebViewWindow::makeContainer() {
    auto container = std::make_unique<Control>();
    container->setBorderWidth(2, 1.0f);
    container->setBorderColor(2, Color(0, 0, 0, 255));
    container->setFlag(kFlagClippingChildren, true);
    return container;
}

void WebViewWindow::buildToolbar() {
    auto row = std::make_unique<Control>();
    headerRow = row.get();
    addChild(std::move(row));
    backButton = static_cast<Button*>(headerRow->addChild(makeButton(kSpriteBack)).get());
    forwardButton = static_cast<Button*>(headerRow->addChild(makeButton(kSpriteForward)).get());
    auto title = std::make_unique<Label>(String());
    title->setHorizontalAlignment(0);
    titleLabel = static_cast<Label*>(headerRow->addChild(std::move(title)).get());
    reloadButton = static_cast<Button*>(headerRow->addChild(makeButton(kSpriteReload)).get());
    closeButton = static_cast<Button*>(headerRow->addChild(makeButton(kSpriteClose)).get());
    backButton->setIsEnabled(false);
    forwardButton->setIsEnabled(false);
    const bool navigation = showsNavigation != 0;
    backButton->setVisible(navigation, true);
    forwardButton->setVisible(navigation, true);
    reloadButton->setVisible(navigation, true);
}

void WebViewWindow::layoutToolbar(float width) {
    const bool navigation = showsNavigation != 0;
    const float button = navigation ? kButtonWidth : 0.0f;
    const float pairGap = navigation ? kInnerGap : 0.0f;
    // 8; back; 4; forward; 4; title; 4; reload; 4; close; 8 (hidden columns are 0 wide).
    const float fixed = kOuterGap + button + pairGap + button + kInnerGap + kInnerGap + button + pairGap +
                        kButtonWidth + kOuterGap;
    const float titleWidth = std::max(0.0f, width - fixed);
    float x = kOuterGap;
    auto place = [&](Control* control, float w) {
        control->setPosition(x, 0.0f, true);
        control->setSize(w, kRowHeight, true);
        x += w;
    };
    place(backButton, button);
    x += pairGap;
    place(forwardButton, button);
    x += kInnerGap;
    place(titleLabel, titleWidth);
    x += kInnerGap;
    place(reloadButton, button);
    x += pairGap;
    place(closeButton, kButtonWidth);
}

// Layout.

void WebViewWindow::updateLayout() {
    if (View* view = getScreen()) {
        const Rectangle area = view->getSafeAreaRectangle();
        setPosition(area.x, area.y, true);
        setSize(area.width, area.height, true);
    }
    setNeedsLayout(true);
    layoutIfNeeded();
}

void WebViewWindow::layoutSubComponents() {
    Window::layoutSubComponents();
    const float w = getContentWidth();
    const float h = getContentHeight();
    if (bottomControl != nullptr) {
        bottomControl->setSize(w, bottomControl->getSize().y, true);
    }
    float top = 0.0f;
    headerRow->setPosition(0.0f, 0.0f, true);
    headerRow->setSize(w, kRowHeight, true);
    layoutToolbar(w);
    if (headerRow->isVisible()) {
        top = kRowHeight;
    }
    float bottom = h;
    const float barHeight = downloadBar->getContentWidth() < DownloadProgressControl::kNarrowWidth
                                ? kNarrowDownloadBarHeight
                                : kDownloadBarHeight;
    const float barY = bottom - barHeight;
    downloadBarContainer->setPosition(0.0f, barY, true);
    downloadBarContainer->setSize(w, barHeight, true);
    downloadBar->setSize(w, barHeight, true);
    const float aboveBar = hasDownloads() ? barY : bottom;
    if (downloadBarAnimation == nullptr) {
        downloadBar->setPosition(0.0f, hasDownloads() ? 0.0f : barHeight, true);
    }
    if (hasDownloads()) {
        bottom = barY;
    }
    const float controlHeight = bottomControl != nullptr ? bottomControl->getSize().y : 0.0f;
    const float controlY = aboveBar - controlHeight;
    bottomControlContainer->setPosition(0.0f, controlY, true);
    bottomControlContainer->setSize(w, controlHeight, true);
    if (isBottomControlShown) {
        bottom = controlY;
    }
    if (bottomControl != nullptr && bottomControlAnimation == nullptr) {
        bottomControl->setPosition(0.0f, isBottomControlShown ? 0.0f : controlHeight, true);
    }
    webView->setPosition(0.0f, top, true);
    webView->setSize(w, std::max(0.0f, bottom - top), true);
}

// Bar slides.

void WebViewWindow::stopSlide(MoveAnimation*& running) {
    MoveAnimation* animation = running;
    if (animation != nullptr) {
        // Stopping tells the end, which forgets the slide; the manager checks that it still
        // holds the animation before touching it.
        if (AnimationManager* animations = getAnimationManager()) {
            animations->stopAnimation(animation);
        }
    }
    running = nullptr;
}

void WebViewWindow::slide(Control* bar, MoveAnimation*& running, bool in) {
    setNeedsLayout(true);
    layoutIfNeeded();
    AnimationManager* animations = getAnimationManager();
    if (animations == nullptr || bar == nullptr) {
        return;
    }
    bar->setVisible(true, true);
    bar->layoutIfNeeded();
    const float height = bar->getParent() != nullptr ? bar->getParent()->getSize().y : 0.0f;
    auto move = std::make_unique<MoveAnimation>(bar->getWeak<Component>(), kSlideDuration);
    move->startPosition = Vector(0.0f, in ? height : 0.0f);
    move->endPosition = Vector(0.0f, in ? 0.0f : height);
    move->setListener(this);
    bar->setIsEnabled(in);
    running = move.get();
    animations->startAnimation(std::move(move));
}

void WebViewWindow::onAnimationEnded(Animation* animation) {
    if (animation != nullptr && animation == downloadBarAnimation) {
        downloadBarAnimation = nullptr;
        downloadBar->setVisible(hasDownloads(), true);
        return;
    }
    if (animation != nullptr && animation == bottomControlAnimation) {
        bottomControlAnimation = nullptr;
        return;
    }
    Window::onAnimationEnded(animation);
}

void WebViewWindow::setIsBottomControlShown(bool shown) {
    isBottomControlShown = shown;
    if (bottomControl != nullptr) {
        stopSlide(bottomControlAnimation);
        slide(bottomControl, bottomControlAnimation, shown);
    }
}

void WebViewWindow::setBottomControl(std::unique_ptr<Control> control) {
    if (bottomControl != nullptr) {
        stopSlide(bottomControlAnimation);
        std::unique_ptr<Component> removed = bottomControlContainer->removeChild(bottomControl);
        bottomControl = nullptr;
    }
    if (control) {
        bottomControl = static_cast<Control*>(bottomControlContainer->addChild(std::move(control)).get());
    }
    setNeedsLayout(true);
}

// Views, commands and listeners.

void WebViewWindow::setView(ComponentView* view) {
    ComponentView* old = getView();
    if (old != view) {
        unregisterBackCommand(old);
    }
    Window::setView(view);
    if (old != view) {
        registerBackCommand();
    }
}

void WebViewWindow::registerBackCommand() {
    auto* view = dynamic_cast<View*>(getView());
    CommandManager* manager = view != nullptr ? view->getCommandManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    manager->registerCommand(kCommandBack, StringUtil::localize(String(U"Brelo_Command_Back_WebView")),
                             kBackKeyCode, kConditionBack, this);
}

void WebViewWindow::unregisterBackCommand(ComponentView* from) {
    auto* view = dynamic_cast<View*>(from);
    if (view != nullptr && view->getCommandManager() != nullptr) {
        view->getCommandManager()->unregisterCommands(this);
    }
}

CommandState WebViewWindow::getCommandState(CommandManager* manager, int commandId, int condition, int trigger) {
    CommandState state;
    View* view = getScreen();
    if (view == nullptr || manager == nullptr || manager != view->getCommandManager() || commandId != kCommandBack ||
        condition != kConditionBack) {
        return state;
    }
    const auto* editing = dynamic_cast<const EditableText*>(view->getFocusedControl());
    const bool runnable = Control::isEnabled() && view->isCommandAllowed(commandId, condition, trigger) &&
                          !(editing != nullptr && editing->isEditing()) &&
                          view->getTopWindow() == static_cast<ViewWindow*>(this);
    state.state = runnable ? CommandState::kRunnable : CommandState::kDisabled;
    return state;
}

void WebViewWindow::onCommand(CommandManager* manager, int commandId, int condition, int trigger) {
    if (getCommandState(manager, commandId, condition, trigger).state == CommandState::kRunnable) {
        webView->goBack();
    }
}

void WebViewWindow::clearEventListeners() {
    Window::clearEventListeners();
    listener = Weak<WebViewWindowEventListener>();
}

void WebViewWindow::onViewStarted() {
    if (downloadBar->getWaitIndicator() != nullptr) {
        downloadBar->startIndicator();
    }
}

void WebViewWindow::onViewStopped() {
    if (downloadBar->getWaitIndicator() != nullptr) {
        downloadBar->stopIndicator();
    }
}

String WebViewWindow::getCurrentUrl() { return webView->getUrl(); }

void WebViewWindow::setTitleText(const String& text) { titleLabel->setText(text); }

void WebViewWindow::loadUrl(const String& url) { webView->loadUrl(url, true); }

void WebViewWindow::loadHtmlFile(const File& file, const String& mimeType, const String& encoding) {
    webView->loadHtmlFile(file, mimeType, encoding);
}

void WebViewWindow::closeWindow() {
    releaseDownloadRequest();
    webView->clearEventListeners();
    if (View* view = getScreen()) {
        // Called from this window's own taps and answers: it goes once they have returned.
        WindowDisposal::deleteLater(view->closeTopWindow(true));
    }
}

void WebViewWindow::closeAlert(bool deleteLater) {
    if (!alertBox) {
        return;
    }
    alertBox->setEventListener(Weak<AlertBoxEventListener>());
    std::unique_ptr<AlertBox> taken = std::move(alertBox);
    ThreadManager* threads = ThreadManager::getInstance();
    if (deleteLater && threads != nullptr) {
        threads->dispatchMainThreadTaskAndDelete(std::make_unique<DelayedDeleteTask<AlertBox>>(std::move(taken)), -1,
                                                 false);
    }
}

void WebViewWindow::onAlertBoxButtonTapped(AlertBox* alert, int buttonIndex) {
    if (alert != nullptr && alert == alertBox.get() && alert->getTag() == kAlertTagStopDownload && buttonIndex != 0) {
        closeWindow();
    }
}

void WebViewWindow::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (button == nullptr) {
        return;
    }
    if (button == backButton) {
        webView->goBack();
    } else if (button == forwardButton) {
        webView->goForward();
    } else if (button == closeButton) {
        if (downloadRequest != nullptr) {
            showStopConfirmation();
        } else {
            closeWindow();
        }
    } else if (button == reloadButton) {
        if (failedUrl.empty()) {
            webView->reload();
        } else {
            const String url = std::move(failedUrl);
            failedUrl.clear();
            loadUrl(url);
        }
    } else if (button == downloadBar->cancelButton) {
        cancelAllDownloads();
    }
}

// Navigations and page events.

bool WebViewWindow::isListedHost(const String& host, const std::vector<String>& hosts) {
    String lowered = host;
    StringUtil::toLowerCase(lowered);
    for (String listed : hosts) {
        StringUtil::toLowerCase(listed);
        if (listed.empty()) {
            continue;
        }
        // Only the host itself and names below it: "evil-example.com" is not "example.com".
        if (lowered == listed ||
            (lowered.size() > listed.size() && lowered.endsWith(listed) &&
             (listed.front() == U'.' || lowered[lowered.size() - listed.size() - 1] == U'.'))) {
            return true;
        }
    }
    return false;
}

bool WebViewWindow::hasQueryParameter(const String& query, const String& parameter) {
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find_first_of(U"&;", start);
        if (end == String::npos) {
            end = query.size();
        }
        if (query.compare(start, end - start, parameter) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

int WebViewWindow::classifyLink(const String& url, const std::vector<String>& hosts) {
    String host;
    std::optional<String> query;
    try {
        const Url address(url);
        host = address.getHost();
        query = address.getQuery();
    } catch (const Exception&) {
        return kLinkStays;
    }
    if (!query || !isListedHost(host, hosts)) {
        return kLinkStays;
    }
    if (hasQueryParameter(*query, String(U"external=true"))) {
        return kLinkExternal;
    }
    if (hasQueryParameter(*query, String(U"browser=true"))) {
        return kLinkBrowserScreen;
    }
    return kLinkStays;
}

bool WebViewWindow::onWebViewControlShouldStartLoad(int32_t controlId, const String& url, int navigationType) {
    const int link = classifyLink(url, linkHosts);
    if (link == kLinkExternal) {
        openExternally(url);
        return false;
    }
    if (link == kLinkBrowserScreen) {
        openInBrowserScreen(url);
        return false;
    }
    if (!failedUrl.empty() && failedUrl == url) {
        failedUrl.clear();
    }
    if (WeakLock<WebViewWindowEventListener> owner = listener.lock()) {
        if (!owner->onWebViewWindowShouldStartLoading(this, url, navigationType)) {
            return false;
        }
    }
    currentUrl = webView->getUrl();
    return true;
}

void WebViewWindow::openExternally(const String& url) {
    View* view = getScreen();
    if (BreloEngine* engine = view != nullptr ? view->getEngine() : nullptr) {
        engine->openExternal(url, String(), String());
    }
}

void WebViewWindow::openInBrowserScreen(const String& url) {
    View* view = getScreen();
    if (BreloEngine* engine = view != nullptr ? view->getEngine() : nullptr) {
        engine->showBrowserScreen(view, url, 0);
    }
}

void WebViewWindow::showErrorPage(const String& html) { webView->loadHtmlString(html, String()); }

String WebViewWindow::makeErrorPage(const String& url) {
    String page(U"\n");
    for (const char* line : kErrorPageLines) {
        page += String::fromUtf8Text(line);
        page += U'\n';
    }
    replaceFirst(page, String(U"%%title%%"), StringUtil::localize(String(U"Webview_Window_Error_Title")));
    replaceFirst(page, String(U"%%content%%"), StringUtil::localize(String(U"Webview_Window_Error_Content")));
    // The address came from the page that failed: as text it could close the attribute and
    // bring its own markup into a page shown with the application's trust.
    replaceFirst(page, String(U"%%url%%"), StringUtil::escapeHtml(url));
    replaceFirst(page, String(U"%%reload%%"), StringUtil::localize(String(U"Browser_Reload")));
    return page;
}

void WebViewWindow::updateNavigationButtons() {
    backButton->setIsEnabled(webView->canGoBack());
    forwardButton->setIsEnabled(webView->canGoForward());
}

void WebViewWindow::onWebViewControlStartLoad(int32_t controlId) { updateNavigationButtons(); }

void WebViewWindow::onWebViewControlFinishLoad(int32_t controlId) {
    updateNavigationButtons();
    webView->evaluateJavaScript(kTitleRequestId, String(U"document.title"));
}

void WebViewWindow::onWebViewControlHistoryChange(int32_t controlId) { updateNavigationButtons(); }

void WebViewWindow::onWebViewControlFailLoad(int32_t controlId, int errorCode, const String& message,
                                             const String& url) {
    if (errorCode != kErrorKindUnreachable) {
        return;
    }
    failedUrl = url;
    showErrorPage(makeErrorPage(url));
}

void WebViewWindow::onWebViewControlEvaluateJavaScriptComplete(int32_t controlId, int requestId,
                                                               const String& result, const String& error) {
    if (requestId == kTitleRequestId) {
        setTitleText(result);
        if (GlState* gl = GlState::getInstance()) {
            gl->requestRender(1);
        }
    } else if (requestId == kUserAgentRequestId) {
        userAgent = result.toUtf8();
    }
}

bool WebViewWindow::onWebViewControlDownloadStart(const String& url, const String& mimeType, const String& fileName,
                                                  int64_t totalBytes) {
    if (WeakLock<WebViewWindowEventListener> owner = listener.lock()) {
        return owner->onWebViewWindowDownloadStarting(this, url, mimeType, fileName, totalBytes);
    }
    return false;
}

// Downloads.

void WebViewWindow::enqueueDownload(const String& url, const String& referer, const File& directory,
                                    int maxRedirects, bool refererFromPage, const String& fileName,
                                    float storageFactor) {
    auto entry = std::make_unique<DownloadEntry>();
    entry->url = url;
    entry->pageUrl = currentUrl;
    if (refererFromPage) {
        // A secure page's address is not sent along to a plain-text server.
        const bool downgrade = currentUrl.startsWith(String(U"https://")) && url.startsWith(String(U"http://"));
        entry->referer = downgrade ? String() : currentUrl;
    } else {
        entry->referer = referer;
    }
    entry->directory = directory;
    entry->redirectsLeft = maxRedirects;
    entry->fileName = fileName;
    entry->storageFactor = storageFactor;
    entry->freeSpace = FileSystem::getFreeSpace();
    entry->contentLength = -1;
    entry->userAgent = userAgent;
    downloads.push_back(std::move(entry));
    startNextDownload();
    updateDownloadBar();
}

std::unique_ptr<HttpRequest> WebViewWindow::createDownloadRequest(DownloadEntry* entry) {
    auto request = std::make_unique<HttpRequest>(entry->url.toUtf8());
    request->setCookieManager(dynamicWeakCast<CookieManager>(webView->getCookieManager()));
    request->setEventListener(getWeak<HttpRequestEventListener>());
    if (!entry->referer.empty()) {
        request->setReferer(entry->referer.toUtf8());
    }
    request->progressTotalEnabled = true;
    entry->partialFile = entry->directory.getChild(String(kTemporaryName));
    entry->partialFile.getParent().createDirectories();
    if (entry->partialFile.exists()) {
        entry->partialFile.remove();
    }
    request->setRequestHeader("User-Agent", entry->userAgent);
    request->setOutputStream(std::make_unique<FileOutputStream>(entry->partialFile));
    return request;
}

void WebViewWindow::startNextDownload() {
    if (downloadRequest != nullptr) {
        return;
    }
    while (!downloads.empty() && downloads.front()->state != DownloadEntry::kStateWaiting) {
        downloads.pop_front();
    }
    while (!downloads.empty()) {
        DownloadEntry* entry = downloads.front().get();
        std::unique_ptr<HttpRequest> request;
        try {
            request = createDownloadRequest(entry);
        } catch (const Exception&) {
            // The folder or the temporary file could not be prepared: this entry fails,
            // the queue goes on.
            removePartialFile(entry);
            entry->state = DownloadEntry::kStateFailed;
            if (WeakLock<WebViewWindowEventListener> owner = listener.lock()) {
                owner->onWebViewWindowDownloadError(this, entry);
            }
            downloads.pop_front();
            continue;
        }
        downloadRequest = request.release();
        // From here on the worker owns the request; dispose lets it go.
        downloadRequest->start();
        return;
    }
}

void WebViewWindow::updateDownloadBar() {
    downloadBar->setRestCount(downloads.empty() ? 0 : static_cast<int64_t>(downloads.size()) - 1);
    const bool any = hasDownloads();
    if (downloadBar->isVisible() == any) {
        return;
    }
    setNeedsLayout(true);
    layoutIfNeeded();
    if (getAnimationManager() != nullptr) {
        stopSlide(downloadBarAnimation);
        slide(downloadBar, downloadBarAnimation, any);
    }
}

void WebViewWindow::releaseDownloadRequest() {
    HttpRequest* request = downloadRequest;
    downloadRequest = nullptr;
    if (request != nullptr) {
        request->dispose();
    }
}

void WebViewWindow::removePartialFile(DownloadEntry* entry) {
    try {
        if (!entry->partialFile.toString().empty() && entry->partialFile.exists()) {
            entry->partialFile.remove();
        }
    } catch (const Exception&) {
        // A temporary file that cannot be removed is replaced by the next download.
    }
}

void WebViewWindow::onHttpProgressTotal(HttpRequest* request, int64_t downloadTotal, int64_t downloadNow,
                                        int64_t uploadTotal, int64_t uploadNow) {
    if (request == nullptr || request != downloadRequest || downloads.empty()) {
        return;
    }
    DownloadEntry* entry = downloads.front().get();
    if (entry->contentLength < 0 && downloadTotal > 0) {
        entry->contentLength = downloadTotal;
    }
    downloadBar->setReceivedBytes(downloadNow);
    downloadBar->setTotalBytes(downloadTotal > 0 ? downloadTotal : -1);
    // No length, no check: a length of 0 says nothing about the room the file needs.
    if (entry->freeSpace < 0 || entry->contentLength <= 0 || entry->storageFactor < 1.0f) {
        return;
    }
    const auto room = static_cast<float>(static_cast<double>(entry->freeSpace) /
                                         static_cast<double>(entry->contentLength));
    if (!(entry->storageFactor > room)) {
        return;
    }
    releaseDownloadRequest();
    removePartialFile(entry);
    showStorageWarning(static_cast<int64_t>(
        std::floor(static_cast<double>(entry->storageFactor) * static_cast<double>(entry->contentLength))));
    entry->state = DownloadEntry::kStateFailed;
    startNextDownload();
    updateDownloadBar();
}

void WebViewWindow::onHttpBodyReceived(HttpRequest* request, int32_t status, ByteArrayOutputStream& headers,
                                       OutputStream& body) {
    if (request == nullptr || request != downloadRequest) {
        return;
    }
    try {
        body.close();
    } catch (const Exception&) {
        // A file that could not be completed fails below as a file that cannot be kept.
    }
    if (!downloads.empty()) {
        finishDownload(downloads.front().get(), status);
    }
    releaseDownloadRequest();
    startNextDownload();
    updateDownloadBar();
}

void WebViewWindow::finishDownload(DownloadEntry* entry, int32_t status) {
    HttpRequest* request = downloadRequest;
    if (isRedirectStatus(status)) {
        --entry->redirectsLeft;
        std::string location;
        if (entry->redirectsLeft < 0) {
            entry->state = DownloadEntry::kStateFailed;
        } else if (request->getResponseLocation(&location) && !location.empty()) {
            entry->url = String::fromUtf8Text(location);
            entry->contentLength = -1;
        } else {
            entry->state = DownloadEntry::kStateFailed;
        }
    } else if (status == 200) {
        entry->state = DownloadEntry::kStateFinished;
    } else {
        entry->state = DownloadEntry::kStateFailed;
    }
    if (entry->state == DownloadEntry::kStateFinished) {
        File file;
        if (finishFile(entry, &file)) {
            if (WeakLock<WebViewWindowEventListener> owner = listener.lock()) {
                owner->onWebViewWindowDownloadFinished(this, file, entry);
            }
            return;
        }
        // The file could not be kept: reported as failed with the status it came with.
        entry->state = DownloadEntry::kStateFailed;
    }
    if (entry->state == DownloadEntry::kStateFailed) {
        removePartialFile(entry);
        std::string message;
        request->getResponseStatusMessage(&message);
        while (!message.empty() && message.back() == ' ') {
            message.pop_back();
        }
        if (WeakLock<WebViewWindowEventListener> owner = listener.lock()) {
            owner->onWebViewWindowDownloadFailed(this, entry, status, message);
        }
    }
}

bool WebViewWindow::finishFile(DownloadEntry* entry, File* result) {
    String name = entry->fileName;
    if (name.empty()) {
        String offered;
        if (downloadRequest->getResponseFileName(&offered)) {
            name = offered;
        }
    }
    if (name.empty() || !FileUtil::isValidFileName(name)) {
        name = String(kTemporaryName);
    }
    const File target = entry->directory.getChild(name);
    try {
        // A folder of that name would take the file inside it under the temporary name,
        // and the owner would be handed the folder.
        if (target.exists() && target.isDirectory()) {
            return false;
        }
        if (target.toString() != entry->partialFile.toString()) {
            entry->partialFile.copyFileToAndRemove(target);
        }
    } catch (const Exception&) {
        return false;
    }
    *result = target;
    return true;
}

void WebViewWindow::onHttpErrorOccurred(HttpRequest* request, int errorCode, const std::string& message) {
    if (request == nullptr || request != downloadRequest) {
        return;
    }
    releaseDownloadRequest();
    if (!downloads.empty()) {
        DownloadEntry* entry = downloads.front().get();
        entry->state = DownloadEntry::kStateFailed;
        removePartialFile(entry);
        if (WeakLock<WebViewWindowEventListener> owner = listener.lock()) {
            owner->onWebViewWindowDownloadError(this, entry);
        }
    }
    startNextDownload();
    updateDownloadBar();
}

void WebViewWindow::cancelAllDownloads() {
    releaseDownloadRequest();
    for (auto& entry : downloads) {
        if (entry->state == DownloadEntry::kStateWaiting) {
            removePartialFile(entry.get());
        }
        entry->state = DownloadEntry::kStateCancelled;
    }
    startNextDownload();
    updateDownloadBar();
}

// Alerts.

void WebViewWindow::replaceAlert(std::unique_ptr<AlertBox> alert) {
    if (alertBox) {
        alertBox->setEventListener(Weak<AlertBoxEventListener>());
        alertBox.reset();
    }
    alertBox = std::move(alert);
    alertBox->setEventListener(getWeak<AlertBoxEventListener>());
    alertBox->show();
}

void WebViewWindow::showStorageWarning(int64_t required) {
    String message = StringUtil::localize(String(U"Webview_Window_Warn_Free_Storage"));
    message += U'\n';
    message += StringUtil::format(StringUtil::localize(String(U"Free_Up_Storage")),
                                  StringUtil::formatFileSize(required).c_str());
    auto alert = std::make_unique<AlertBox>(kAlertTagStorage, StringUtil::localize(String(U"Error")), message, false);
    alert->addButton(StringUtil::localize(String(U"OK")));
    replaceAlert(std::move(alert));
}

void WebViewWindow::showStopConfirmation() {
    auto alert = std::make_unique<AlertBox>(kAlertTagStopDownload, StringUtil::localize(String(U"Confirm")),
                                            StringUtil::localize(String(U"Webview_Window_Confirm_Stop_Download")),
                                            false);
    alert->addButton(StringUtil::localize(String(U"No")));
    alert->addButton(StringUtil::localize(String(U"Yes")));
    alert->cancelButtonIndex = 0;
    alert->preferredButtonIndex = 0;
    replaceAlert(std::move(alert));
}

}  // namespace brelo
