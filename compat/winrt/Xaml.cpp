#include "compat/winrt/Xaml.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "compat/win32/Com.h"
#include "compat/win32/InputPane.h"
#include "compat/win32/Message.h"
#include "compat/winrt/HresultError.h"

namespace {

using namespace winrt::Windows::UI::Xaml;
using compat::winrt::XamlEvent;
using compat::winrt::XamlKind;
using compat::winrt::XamlNode;
using winrt::Windows::Foundation::Size;
using winrt::Windows::System::VirtualKey;

constexpr const char16_t* kIslandClassName = u"DesktopWindowXamlSource";
// The island's own message: run its layout pass and deliver its queued events.
constexpr UINT kXamlDispatchMessage = WM_APP + 0x0A11;
// Rounds of layout and delivery one dispatch makes before leaving the rest to the next
// message: handlers that keep changing the layout cannot hold the thread.
constexpr int kDispatchRounds = 16;
constexpr HRESULT kBoundsError = static_cast<HRESULT>(0x8000000B);

std::atomic<int32_t> xamlFailure{0};
std::atomic<compat::winrt::XamlIslandPresenter*> islandPresenter{nullptr};
std::mutex memberFailureMutex;
std::map<std::string, int32_t> memberFailures;
std::atomic<bool> templateHasScrollViewer{true};
std::atomic<int64_t> nextEventToken{0};

std::mutex touchKeyboardMutex;
bool touchKeyboardAvailable = false;
bool touchKeyboardShown = false;
int touchKeyboardShowCount = 0;
RECT touchKeyboardFrame{};

XamlNode& nodeOf(const std::shared_ptr<XamlNode>& node, const char* member) {
    compat::winrt::checkXamlCall(member);
    if (!node) {
        throw winrt::hresult_error(E_POINTER);
    }
    return *node;
}

XamlNode* rootOf(XamlNode& node) {
    XamlNode* root = &node;
    while (root->parent != nullptr) {
        root = root->parent;
    }
    return root;
}

HWND islandOf(XamlNode& node) {
    return rootOf(node)->island;
}

// What an island knows besides its window: its content, the events its next message
// delivers, and which of its elements has the focus.
struct QueuedEvent {
    std::shared_ptr<XamlNode> node;
    XamlEvent event;
    Size previous;
    Size current;
};

struct IslandRecord {
    std::shared_ptr<XamlNode> content;
    std::vector<QueuedEvent> queue;
    bool layoutDirty = false;
    bool posted = false;
    std::weak_ptr<XamlNode> focused;
    std::weak_ptr<XamlNode> lastFocused;
};

// Islands live on their host's thread, as the runtime's do; the map itself may be read
// from any thread.
std::mutex islandMutex;
std::map<HWND, IslandRecord> islandRecords;

IslandRecord* findIsland(HWND island) {
    auto found = islandRecords.find(island);
    return found != islandRecords.end() ? &found->second : nullptr;
}

void postDispatch(HWND island, IslandRecord& record) {
    if (!record.posted) {
        record.posted = true;
        PostMessageW(island, kXamlDispatchMessage, 0, 0);
    }
}

void markLayoutDirty(HWND island) {
    std::lock_guard<std::mutex> guard(islandMutex);
    if (IslandRecord* record = findIsland(island)) {
        record->layoutDirty = true;
        postDispatch(island, *record);
    }
}

void queueEvent(XamlNode& anyNodeOfIsland, QueuedEvent event) {
    HWND island = islandOf(anyNodeOfIsland);
    std::lock_guard<std::mutex> guard(islandMutex);
    if (IslandRecord* record = findIsland(island)) {
        record->queue.push_back(std::move(event));
        postDispatch(island, *record);
    }
}

// A changed element: the island showing its tree lays it out again and its presenter
// follows.
void changed(XamlNode& node) {
    XamlNode* root = rootOf(node);
    if (root->island != nullptr) {
        markLayoutDirty(root->island);
        if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
            presenter->islandContentChanged(root->island, *root);
        }
    }
}

template <class Args>
void raise(const std::shared_ptr<XamlNode>& node, XamlEvent event, const Args& args) {
    // A copy: handlers may add and remove handlers while they run.
    std::vector<compat::winrt::XamlHandler> matching;
    for (const compat::winrt::XamlHandler& handler : node->handlers) {
        if (handler.event == event) {
            matching.push_back(handler);
        }
    }
    for (const compat::winrt::XamlHandler& handler : matching) {
        handler.call(node, &args);
    }
}

template <class Sender, class Args, class Handler>
winrt::event_token addHandler(const std::shared_ptr<XamlNode>& node, const char* member, XamlEvent event,
                              const Handler& handler) {
    XamlNode& target = nodeOf(node, member);
    if (!handler) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    int64_t token = ++nextEventToken;
    target.handlers.push_back(compat::winrt::XamlHandler{
        token, event, [handler](const std::shared_ptr<XamlNode>& sender, const void* args) {
            handler(winrt::Windows::Foundation::IInspectable(sender).try_as<Sender>(), *static_cast<const Args*>(args));
        }});
    return winrt::event_token{token};
}

void removeHandler(const std::shared_ptr<XamlNode>& node, const winrt::event_token& token) noexcept {
    if (!node) {
        return;
    }
    auto& handlers = node->handlers;
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [&](const compat::winrt::XamlHandler& entry) { return entry.token == token.value; }),
                   handlers.end());
}

double constrain(double value, double explicitValue, double maximum) {
    double result = std::isnan(explicitValue) ? value : explicitValue;
    return std::min(result, maximum);
}

double lineHeightOf(const XamlNode& node) {
    return node.fontSize * compat::winrt::kLineHeightFactor;
}

double characterWidthOf(const XamlNode& node) {
    return node.fontSize * compat::winrt::kCharacterWidthShare;
}

// The text box's lines (carriage returns and line feeds both end one), wrapped at
// wrapWidth when it wraps; the widest line's width and the line count.
Size textExtent(const XamlNode& box, double wrapWidth) {
    double characterWidth = characterWidthOf(box);
    bool wraps = box.textWrapping != TextWrapping::NoWrap && wrapWidth > 0.0 && characterWidth > 0.0;
    double widest = 0.0;
    double lines = 0.0;
    size_t lineLength = 0;
    auto endLine = [&] {
        double width = static_cast<double>(lineLength) * characterWidth;
        if (wraps && width > wrapWidth) {
            lines += std::ceil(width / wrapWidth);
            widest = std::max(widest, wrapWidth);
        } else {
            lines += 1.0;
            widest = std::max(widest, width);
        }
        lineLength = 0;
    };
    for (char16_t unit : box.text) {
        if (unit == u'\r' || unit == u'\n') {
            endLine();
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            ++lineLength;
        }
    }
    endLine();
    return Size{static_cast<float>(widest), static_cast<float>(lines * lineHeightOf(box))};
}

void clampScrollOffsets(XamlNode& viewer) {
    viewer.horizontalOffset =
        std::clamp(viewer.horizontalOffset, 0.0, std::max(0.0, viewer.extentWidth - viewer.viewportWidth));
    viewer.verticalOffset =
        std::clamp(viewer.verticalOffset, 0.0, std::max(0.0, viewer.extentHeight - viewer.viewportHeight));
}

// The scroll viewer of a text box follows the box's size and its text.
void updateTextBoxScroll(XamlNode& box) {
    XamlNode* viewer = compat::winrt::textBoxScrollViewer(box);
    if (viewer == nullptr) {
        return;
    }
    const Thickness& padding = box.padding;
    const Thickness& border = box.borderThickness;
    viewer->viewportWidth =
        std::max(0.0, box.actualSize.Width - padding.Left - padding.Right - border.Left - border.Right);
    viewer->viewportHeight =
        std::max(0.0, box.actualSize.Height - padding.Top - padding.Bottom - border.Top - border.Bottom);
    Size content = textExtent(box, viewer->viewportWidth);
    viewer->extentWidth = std::max(viewer->viewportWidth, static_cast<double>(content.Width));
    viewer->extentHeight = std::max(viewer->viewportHeight, static_cast<double>(content.Height));
    clampScrollOffsets(*viewer);
}

Size textBoxDesiredSize(const XamlNode& box, double width) {
    const Thickness& padding = box.padding;
    const Thickness& border = box.borderThickness;
    double horizontal = padding.Left + padding.Right + border.Left + border.Right;
    double vertical = padding.Top + padding.Bottom + border.Top + border.Bottom;
    Size content = textExtent(box, std::max(0.0, width - horizontal));
    return Size{static_cast<float>(content.Width + horizontal), static_cast<float>(content.Height + vertical)};
}

// The element's desired size, margins included, within the available size.
Size measureNode(XamlNode& node, Size available) {
    if (node.visibility == Visibility::Collapsed) {
        node.desiredSize = Size{};
        return node.desiredSize;
    }
    double width = 0.0;
    double height = 0.0;
    switch (node.kind) {
        case XamlKind::TextBlock: {
            double lineHeight = node.fontSize * compat::winrt::kLineHeightFactor;
            width = static_cast<double>(node.text.size()) * node.fontSize * compat::winrt::kCharacterWidthShare;
            height = lineHeight;
            break;
        }
        case XamlKind::StackPanel:
        case XamlKind::Grid:
        case XamlKind::Border: {
            const Thickness& padding = node.padding;
            for (const std::shared_ptr<XamlNode>& child : node.children) {
                Size size = measureNode(*child, available);
                if (node.kind == XamlKind::StackPanel && node.orientation == Controls::Orientation::Vertical) {
                    width = std::max(width, static_cast<double>(size.Width));
                    height += size.Height;
                } else if (node.kind == XamlKind::StackPanel) {
                    width += size.Width;
                    height = std::max(height, static_cast<double>(size.Height));
                } else {
                    width = std::max(width, static_cast<double>(size.Width));
                    height = std::max(height, static_cast<double>(size.Height));
                }
            }
            width += padding.Left + padding.Right + node.borderThickness.Left + node.borderThickness.Right;
            height += padding.Top + padding.Bottom + node.borderThickness.Top + node.borderThickness.Bottom;
            break;
        }
        case XamlKind::TextBox: {
            Size size = textBoxDesiredSize(node, available.Width);
            width = size.Width;
            height = size.Height;
            break;
        }
        case XamlKind::ProgressRing:
        case XamlKind::ProgressBar:
        case XamlKind::ScrollViewer:
        case XamlKind::PropertyValue:
            break;
    }
    width = constrain(width, node.width, node.maxWidth) + node.margin.Left + node.margin.Right;
    height = constrain(height, node.height, node.maxHeight) + node.margin.Top + node.margin.Bottom;
    node.desiredSize = Size{static_cast<float>(std::min(width, static_cast<double>(available.Width))),
                            static_cast<float>(std::min(height, static_cast<double>(available.Height)))};
    return node.desiredSize;
}

std::shared_ptr<XamlNode> makeNode(XamlKind kind, const char* member) {
    compat::winrt::checkXamlCall(member);
    return std::make_shared<XamlNode>(kind);
}

void adopt(XamlNode& parent, const std::shared_ptr<XamlNode>& child) {
    child->parent = &parent;
    parent.children.push_back(child);
}

Media::Animation::Timeline makeTimeline(const char16_t* target, const char16_t* property,
                                        winrt::Windows::UI::Color value) {
    return Media::Animation::Timeline(std::make_shared<Media::Animation::Timeline::Data>(
        Media::Animation::Timeline::Data{target, property, value}));
}

VisualState makeState(const char16_t* name, std::vector<Media::Animation::Timeline> timelines) {
    auto data = std::make_shared<VisualState::Data>();
    data->name = name;
    // A state that animates nothing has no storyboard, as in the platform's templates.
    if (!timelines.empty()) {
        data->storyboard = Media::Animation::Storyboard();
        data->storyboard.Children().editItems() = std::move(timelines);
    }
    return VisualState(data);
}

// The platform's text box template: a grid holding the border element and the scroll
// viewer that carries the text, with the common visual states recolouring the box when
// the pointer is over it, when it has the focus and when it is disabled.
void applyTextBoxTemplate(XamlNode& box) {
    if (box.templateRoot) {
        return;
    }
    using winrt::Windows::UI::Color;
    constexpr Color kPointerOverBackground{255, 243, 243, 243};
    constexpr Color kFocusedBackground{255, 255, 255, 255};
    constexpr Color kAccent{255, 0, 120, 215};
    constexpr Color kText{255, 0, 0, 0};
    constexpr Color kDisabledText{255, 122, 122, 122};
    constexpr Color kDisabledBackground{255, 204, 204, 204};
    auto grid = std::make_shared<XamlNode>(XamlKind::Grid);
    adopt(*grid, std::make_shared<XamlNode>(XamlKind::Border));
    if (box.templateHasScrollViewer) {
        adopt(*grid, std::make_shared<XamlNode>(XamlKind::ScrollViewer));
    }
    winrt::Windows::Foundation::Collections::IVector<VisualState> states;
    std::vector<VisualState>& stateItems = states.editItems();
    stateItems.push_back(makeState(u"Normal", {}));
    stateItems.push_back(
        makeState(u"PointerOver", {makeTimeline(u"BorderElement", u"Background", kPointerOverBackground),
                                   makeTimeline(u"BorderElement", u"BorderBrush", kAccent),
                                   makeTimeline(u"ContentElement", u"Foreground", kText)}));
    stateItems.push_back(makeState(u"Focused", {makeTimeline(u"BorderElement", u"Background", kFocusedBackground),
                                                makeTimeline(u"BorderElement", u"BorderBrush", kAccent),
                                                makeTimeline(u"ContentElement", u"Foreground", kText),
                                                makeTimeline(u"ContentElement", u"RequestedTheme", kText)}));
    stateItems.push_back(makeState(u"Disabled", {makeTimeline(u"BorderElement", u"Background", kDisabledBackground),
                                                 makeTimeline(u"ContentElement", u"Foreground", kDisabledText)}));
    winrt::Windows::Foundation::Collections::IVector<VisualStateGroup> groups;
    groups.editItems().push_back(VisualStateGroup(u"CommonStates", states));
    grid->visualStateGroups = groups;
    grid->parent = &box;
    box.templateRoot = grid;
}

Size sizeOf(double width, double height) {
    return Size{static_cast<float>(std::max(0.0, width)), static_cast<float>(std::max(0.0, height))};
}

// Places the element in the available area; elements whose size changed raise
// SizeChanged after the pass.
void arrangeNode(const std::shared_ptr<XamlNode>& node, double availableWidth, double availableHeight,
                 std::vector<QueuedEvent>& events) {
    XamlNode& element = *node;
    Size size;
    if (element.visibility != Visibility::Collapsed) {
        if (element.kind == XamlKind::TextBox) {
            applyTextBoxTemplate(element);
        }
        double innerWidth = std::max(0.0, availableWidth - element.margin.Left - element.margin.Right);
        double innerHeight = std::max(0.0, availableHeight - element.margin.Top - element.margin.Bottom);
        Size desired = measureNode(element, Size{static_cast<float>(innerWidth), static_cast<float>(innerHeight)});
        double width = !std::isnan(element.width) ? element.width
                       : element.horizontalAlignment == HorizontalAlignment::Stretch
                           ? innerWidth
                           : std::min(innerWidth, static_cast<double>(desired.Width) - element.margin.Left -
                                                      element.margin.Right);
        double height = !std::isnan(element.height) ? element.height
                        : element.verticalAlignment == VerticalAlignment::Stretch
                            ? innerHeight
                            : std::min(innerHeight, static_cast<double>(desired.Height) - element.margin.Top -
                                                        element.margin.Bottom);
        size = sizeOf(std::min(width, element.maxWidth), std::min(height, element.maxHeight));
    }
    if (!element.arranged || size.Width != element.actualSize.Width || size.Height != element.actualSize.Height) {
        events.push_back(QueuedEvent{node, XamlEvent::SizeChanged, element.actualSize, size});
        element.actualSize = size;
        element.arranged = true;
    }
    const Thickness& padding = element.padding;
    const Thickness& border = element.borderThickness;
    double childWidth = size.Width - padding.Left - padding.Right - border.Left - border.Right;
    double childHeight = size.Height - padding.Top - padding.Bottom - border.Top - border.Bottom;
    switch (element.kind) {
        case XamlKind::Border:
        case XamlKind::Grid:
        case XamlKind::StackPanel:
            for (const std::shared_ptr<XamlNode>& child : element.children) {
                arrangeNode(child, childWidth, childHeight, events);
            }
            break;
        case XamlKind::TextBox:
            if (!element.templateRoot) {
                break;
            }
            for (const std::shared_ptr<XamlNode>& child : element.templateRoot->children) {
                child->actualSize = size;
                child->arranged = true;
            }
            element.templateRoot->actualSize = size;
            element.templateRoot->arranged = true;
            updateTextBoxScroll(element);
            break;
        default:
            break;
    }
}

void collectUnloaded(const std::shared_ptr<XamlNode>& node, std::vector<QueuedEvent>& events) {
    if (!node->loaded) {
        node->loaded = true;
        events.push_back(QueuedEvent{node, XamlEvent::Loaded, {}, {}});
    }
    for (const std::shared_ptr<XamlNode>& child : node->children) {
        collectUnloaded(child, events);
    }
}

void deliver(const QueuedEvent& queued) {
    switch (queued.event) {
        case XamlEvent::SizeChanged:
            raise(queued.node, queued.event, SizeChangedEventArgs(queued.previous, queued.current));
            break;
        default:
            raise(queued.node, queued.event, RoutedEventArgs());
            break;
    }
}

// One island's message: layout when something changed, then its queued events, until
// nothing is left (or the rounds are spent: the next message goes on).
void dispatchIsland(HWND island) {
    for (int round = 0; round < kDispatchRounds; ++round) {
        std::shared_ptr<XamlNode> content;
        bool layout = false;
        {
            std::lock_guard<std::mutex> guard(islandMutex);
            IslandRecord* record = findIsland(island);
            if (record == nullptr) {
                return;
            }
            record->posted = false;
            layout = record->layoutDirty && record->content != nullptr;
            record->layoutDirty = false;
            content = record->content;
        }
        std::vector<QueuedEvent> events;
        if (layout) {
            RECT client{};
            GetClientRect(island, &client);
            arrangeNode(content, client.right, client.bottom, events);
            collectUnloaded(content, events);
            if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
                presenter->islandContentChanged(island, *content);
            }
        }
        std::vector<QueuedEvent> queued;
        {
            std::lock_guard<std::mutex> guard(islandMutex);
            IslandRecord* record = findIsland(island);
            if (record == nullptr) {
                return;
            }
            // Layout events first: the runtime raises them from its layout pass, before
            // what the tick queued.
            events.insert(events.end(), record->queue.begin(), record->queue.end());
            record->queue.clear();
        }
        if (events.empty()) {
            return;
        }
        for (const QueuedEvent& event : events) {
            deliver(event);
        }
    }
    std::lock_guard<std::mutex> guard(islandMutex);
    if (IslandRecord* record = findIsland(island)) {
        postDispatch(island, *record);
    }
}

void islandFocusChanged(HWND island, bool gained) {
    std::shared_ptr<XamlNode> target;
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        IslandRecord* record = findIsland(island);
        if (record == nullptr) {
            return;
        }
        if (gained) {
            // The island gives the focus back to the element that had it last.
            std::shared_ptr<XamlNode> last = record->lastFocused.lock();
            if (record->focused.lock() || !last || !last->loaded || !last->isEnabled ||
                rootOf(*last)->island != island) {
                return;
            }
            record->focused = last;
            target = last;
        } else {
            target = record->focused.lock();
            record->focused.reset();
            if (!target) {
                return;
            }
        }
    }
    target->focusState = gained ? FocusState::Programmatic : FocusState::Unfocused;
    queueEvent(*target, QueuedEvent{target, gained ? XamlEvent::GotFocus : XamlEvent::LostFocus, {}, {}});
    changed(*target);
}

LRESULT islandWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            markLayoutDirty(hwnd);
            break;
        case WM_SETFOCUS:
            islandFocusChanged(hwnd, true);
            return 0;
        case WM_KILLFOCUS:
            islandFocusChanged(hwnd, false);
            return 0;
        case kXamlDispatchMessage:
            dispatchIsland(hwnd);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerIslandClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXW);
        windowClass.lpfnWndProc = islandWindowProcedure;
        windowClass.lpszClassName = kIslandClassName;
        RegisterClassExW(&windowClass);
        return true;
    }();
    (void)registered;
}

// Takes the focus from the element (it is disabled or collapsed now).
void dropFocus(const std::shared_ptr<XamlNode>& node) {
    HWND island = islandOf(*node);
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        IslandRecord* record = findIsland(island);
        if (record == nullptr || record->focused.lock() != node) {
            return;
        }
        record->focused.reset();
    }
    node->focusState = FocusState::Unfocused;
    queueEvent(*node, QueuedEvent{node, XamlEvent::LostFocus, {}, {}});
}

bool focusNode(const std::shared_ptr<XamlNode>& node, FocusState state) {
    XamlNode& box = *node;
    if (!box.loaded || !box.isEnabled || box.visibility == Visibility::Collapsed) {
        return false;
    }
    HWND island = islandOf(box);
    if (island == nullptr || !IsWindow(island)) {
        return false;
    }
    if (GetFocus() != island) {
        SetFocus(island);
    }
    std::shared_ptr<XamlNode> previous;
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        IslandRecord* record = findIsland(island);
        if (record == nullptr) {
            return false;
        }
        previous = record->focused.lock();
        record->focused = node;
        record->lastFocused = node;
    }
    if (previous == node) {
        box.focusState = state;
        return true;
    }
    if (previous) {
        previous->focusState = FocusState::Unfocused;
        queueEvent(*previous, QueuedEvent{previous, XamlEvent::LostFocus, {}, {}});
    }
    box.focusState = state;
    queueEvent(box, QueuedEvent{node, XamlEvent::GotFocus, {}, {}});
    changed(box);
    return true;
}

int32_t clampIndex(int32_t value, size_t length) {
    return std::clamp<int32_t>(value, 0, static_cast<int32_t>(length));
}

// The selection moves: SelectionChanging (which may cancel it), the change unless a
// handler changed the text or selection meanwhile, SelectionChanged.
void changeSelection(const std::shared_ptr<XamlNode>& node, int32_t start, int32_t length) {
    XamlNode& box = *node;
    start = clampIndex(start, box.text.size());
    length = std::clamp<int32_t>(length, 0, static_cast<int32_t>(box.text.size()) - start);
    if (start == box.selectionStart && length == box.selectionLength) {
        return;
    }
    auto data = std::make_shared<Controls::TextBoxSelectionChangingEventArgs::Data>();
    data->selectionStart = start;
    data->selectionLength = length;
    uint64_t generation = box.editGeneration;
    raise(node, XamlEvent::SelectionChanging, Controls::TextBoxSelectionChangingEventArgs(data));
    if (data->cancel) {
        return;
    }
    if (box.editGeneration == generation) {
        box.selectionStart = start;
        box.selectionLength = length;
        ++box.editGeneration;
        changed(box);
    }
    raise(node, XamlEvent::SelectionChanged, RoutedEventArgs());
}

// The text changes to text with the selection (start, length): BeforeTextChanging
// (which may cancel it), the change, TextChanging, SelectionChanging and
// SelectionChanged (always for a text set from code, which moves the caret to the
// start), TextChanged. A change made by a handler meanwhile supersedes the rest of this
// one's events: it raised its own.
bool changeText(const std::shared_ptr<XamlNode>& node, std::u16string text, int32_t start, int32_t length,
                bool fromCode) {
    XamlNode& box = *node;
    if (text == box.text) {
        if (!fromCode) {
            changeSelection(node, start, length);
        }
        return true;
    }
    auto before = std::make_shared<Controls::TextBoxBeforeTextChangingEventArgs::Data>();
    before->newText = text;
    raise(node, XamlEvent::BeforeTextChanging, Controls::TextBoxBeforeTextChangingEventArgs(before));
    if (before->cancel) {
        return false;
    }
    int32_t oldStart = box.selectionStart;
    int32_t oldLength = box.selectionLength;
    box.text = std::move(text);
    box.selectionStart = clampIndex(start, box.text.size());
    box.selectionLength = std::clamp<int32_t>(length, 0, static_cast<int32_t>(box.text.size()) - box.selectionStart);
    if (box.composing) {
        box.compositionStart = clampIndex(box.compositionStart, box.text.size());
        box.compositionLength =
            std::clamp<int32_t>(box.compositionLength, 0, static_cast<int32_t>(box.text.size()) - box.compositionStart);
    }
    uint64_t generation = ++box.editGeneration;
    updateTextBoxScroll(box);
    changed(box);
    raise(node, XamlEvent::TextChanging, Controls::TextBoxTextChangingEventArgs(true));
    if (box.editGeneration != generation) {
        return true;
    }
    if (fromCode || box.selectionStart != oldStart || box.selectionLength != oldLength) {
        auto selection = std::make_shared<Controls::TextBoxSelectionChangingEventArgs::Data>();
        selection->selectionStart = box.selectionStart;
        selection->selectionLength = box.selectionLength;
        raise(node, XamlEvent::SelectionChanging, Controls::TextBoxSelectionChangingEventArgs(selection));
        raise(node, XamlEvent::SelectionChanged, RoutedEventArgs());
        if (box.editGeneration != generation) {
            return true;
        }
    }
    raise(node, XamlEvent::TextChanged, Controls::TextChangedEventArgs());
    return true;
}

// The box keeps each line feed it is given as a carriage return, its line separator.
std::u16string boxLineBreaks(std::u16string_view text) {
    std::u16string result(text);
    std::replace(result.begin(), result.end(), u'\n', u'\r');
    return result;
}

std::shared_ptr<XamlNode> textBoxNode(XamlNode& box) {
    if (box.kind != XamlKind::TextBox) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return box.shared_from_this();
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The caret position one code point before or after position.
int32_t stepBack(const std::u16string& text, int32_t position) {
    if (position <= 0) {
        return 0;
    }
    --position;
    if (position > 0 && isLowSurrogate(text[position]) && isHighSurrogate(text[position - 1])) {
        --position;
    }
    return position;
}

int32_t stepForward(const std::u16string& text, int32_t position) {
    auto length = static_cast<int32_t>(text.size());
    if (position >= length) {
        return length;
    }
    ++position;
    if (position < length && isLowSurrogate(text[position]) && isHighSurrogate(text[position - 1])) {
        ++position;
    }
    return position;
}

VirtualKey keyOfCharacter(char16_t character) {
    if (character >= u'a' && character <= u'z') {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::A) + (character - u'a'));
    }
    if (character >= u'A' && character <= u'Z') {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::A) + (character - u'A'));
    }
    if (character >= u'0' && character <= u'9') {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::Number0) + (character - u'0'));
    }
    switch (character) {
        case u' ': return VirtualKey::Space;
        case u'\r':
        case u'\n': return VirtualKey::Enter;
        case u'\t': return VirtualKey::Tab;
        case u'\b': return VirtualKey::Back;
        default: return VirtualKey::None;
    }
}

std::shared_ptr<XamlNode> checkedBox(const Controls::TextBox& box) {
    const std::shared_ptr<XamlNode>& node = box.getNode();
    if (!node || node->kind != XamlKind::TextBox) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return node;
}

const VisualState* currentVisualState(const XamlNode& box) {
    if (!box.templateRoot || !box.templateRoot->visualStateGroups) {
        return nullptr;
    }
    const char16_t* name = !box.isEnabled                               ? u"Disabled"
                           : box.focusState != FocusState::Unfocused ? u"Focused"
                           : box.pointerOver                           ? u"PointerOver"
                                                                       : u"Normal";
    for (const VisualStateGroup& group : box.templateRoot->visualStateGroups.getItems()) {
        for (const VisualState& state : group.States().getItems()) {
            if (state.Name() == name) {
                return &state;
            }
        }
    }
    return nullptr;
}

winrt::Windows::UI::Color shownColor(const XamlNode& box, const char16_t* property,
                                     winrt::Windows::UI::Color own) {
    if (const VisualState* state = currentVisualState(box)) {
        Media::Animation::Storyboard storyboard = state->Storyboard();
        if (storyboard) {
            for (const Media::Animation::Timeline& timeline : storyboard.Children().getItems()) {
                if (timeline.getData()->targetProperty == property) {
                    return timeline.getData()->value;
                }
            }
        }
    }
    return own;
}

}  // namespace

namespace compat::winrt {

XamlNode::XamlNode(XamlKind kind)
    : kind(kind), width(std::nan("")), height(std::nan("")), maxWidth(std::numeric_limits<double>::infinity()),
      maxHeight(std::numeric_limits<double>::infinity()) {}

XamlNode::~XamlNode() {
    for (const std::shared_ptr<XamlNode>& child : children) {
        if (child->parent == this) {
            child->parent = nullptr;
        }
    }
    if (templateRoot && templateRoot->parent == this) {
        templateRoot->parent = nullptr;
    }
}

void checkXamlCall(const char* member) {
    if (int32_t code = xamlFailure.load(); code != 0) {
        throw ::winrt::hresult_error(code);
    }
    if (member == nullptr) {
        return;
    }
    int32_t code = 0;
    {
        std::lock_guard<std::mutex> guard(memberFailureMutex);
        if (memberFailures.empty()) {
            return;
        }
        auto found = memberFailures.find(member);
        code = found != memberFailures.end() ? found->second : 0;
    }
    if (code != 0) {
        throw ::winrt::hresult_error(code);
    }
}

void setXamlIslandPresenter(XamlIslandPresenter* presenter) {
    islandPresenter = presenter;
}

XamlIslandPresenter* getXamlIslandPresenter() {
    return islandPresenter.load();
}

void setXamlFailure(int32_t code) {
    xamlFailure = code;
}

void setXamlMemberFailure(const std::string& member, int32_t code) {
    std::lock_guard<std::mutex> guard(memberFailureMutex);
    if (code == 0) {
        memberFailures.erase(member);
    } else {
        memberFailures[member] = code;
    }
}

void setTextBoxTemplateHasScrollViewer(bool value) {
    templateHasScrollViewer = value;
}

void dispatchXamlEvents() {
    std::vector<HWND> islands;
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        for (const auto& entry : islandRecords) {
            islands.push_back(entry.first);
        }
    }
    for (HWND island : islands) {
        dispatchIsland(island);
    }
}

XamlNode* textBoxScrollViewer(const XamlNode& box) {
    if (!box.templateRoot) {
        return nullptr;
    }
    for (const std::shared_ptr<XamlNode>& child : box.templateRoot->children) {
        if (child->kind == XamlKind::ScrollViewer) {
            return child.get();
        }
    }
    return nullptr;
}

void replaceText(XamlNode& box, int32_t start, int32_t length, std::u16string_view text) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return;
    }
    start = clampIndex(start, box.text.size());
    length = std::clamp<int32_t>(length, 0, static_cast<int32_t>(box.text.size()) - start);
    std::u16string result = box.text;
    result.replace(static_cast<size_t>(start), static_cast<size_t>(length), boxLineBreaks(text));
    changeText(node, std::move(result), start + static_cast<int32_t>(text.size()), 0, false);
}

bool raiseKeyDown(XamlNode& box, VirtualKey key) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return false;
    }
    auto data = std::make_shared<Input::KeyRoutedEventArgs::Data>();
    data->key = key;
    raise(node, XamlEvent::KeyDown, Input::KeyRoutedEventArgs(data));
    return data->handled;
}

bool raiseKeyUp(XamlNode& box, VirtualKey key) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return false;
    }
    auto data = std::make_shared<Input::KeyRoutedEventArgs::Data>();
    data->key = key;
    raise(node, XamlEvent::KeyUp, Input::KeyRoutedEventArgs(data));
    return data->handled;
}

bool openContextMenu(XamlNode& box) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    auto data = std::make_shared<Controls::ContextMenuEventArgs::Data>();
    raise(node, XamlEvent::ContextMenuOpening, Controls::ContextMenuEventArgs(data));
    return !data->handled;
}

bool keyDown(XamlNode& box, VirtualKey key, char16_t character) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return false;
    }
    bool handled = raiseKeyDown(box, key);
    if (handled || box.composing) {
        return handled;
    }
    const int32_t start = box.selectionStart;
    const int32_t length = box.selectionLength;
    const auto size = static_cast<int32_t>(box.text.size());
    switch (key) {
        case VirtualKey::Back:
            if (length > 0) {
                replaceText(box, start, length, u"");
            } else if (start > 0) {
                int32_t from = stepBack(box.text, start);
                replaceText(box, from, start - from, u"");
            }
            break;
        case VirtualKey::Delete:
            if (length > 0) {
                replaceText(box, start, length, u"");
            } else if (start < size) {
                replaceText(box, start, stepForward(box.text, start) - start, u"");
            }
            break;
        case VirtualKey::Left:
            changeSelection(node, length > 0 ? start : stepBack(box.text, start), 0);
            break;
        case VirtualKey::Right:
            changeSelection(node, length > 0 ? start + length : stepForward(box.text, start), 0);
            break;
        case VirtualKey::Home:
            changeSelection(node, 0, 0);
            break;
        case VirtualKey::End:
            changeSelection(node, size, 0);
            break;
        case VirtualKey::Enter:
            if (box.acceptsReturn) {
                replaceText(box, start, length, u"\r");
            }
            break;
        case VirtualKey::Tab:
        case VirtualKey::Escape:
            break;
        default:
            if (character >= 0x20 && character != 0x7F && !isLowSurrogate(character) && !isHighSurrogate(character)) {
                replaceText(box, start, length, std::u16string_view(&character, 1));
            }
            break;
    }
    return false;
}

bool keyUp(XamlNode& box, VirtualKey key) {
    return raiseKeyUp(box, key);
}

void selectText(XamlNode& box, int32_t start, int32_t length) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (box.isEnabled) {
        changeSelection(node, start, length);
    }
}

namespace {

// The composed range becomes text, the caret after it; false when a handler refused or
// replaced the change.
bool replaceCompositionText(const std::shared_ptr<XamlNode>& node, XamlNode& box, std::u16string_view text) {
    const int32_t start = box.compositionStart;
    std::u16string result = box.text;
    result.replace(static_cast<size_t>(start), static_cast<size_t>(box.compositionLength), text);
    return changeText(node, std::move(result), start + static_cast<int32_t>(text.size()), 0, false);
}

}  // namespace

void startComposition(XamlNode& box) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled || box.composing) {
        return;
    }
    box.composing = true;
    box.compositionStart = box.selectionStart;
    box.compositionLength = box.selectionLength;
    raise(node, XamlEvent::TextCompositionStarted,
          Controls::TextCompositionStartedEventArgs(box.compositionStart, box.compositionLength));
}

void updateComposition(XamlNode& box, std::u16string_view preedit) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return;
    }
    if (!box.composing) {
        startComposition(box);
    }
    const int32_t start = box.compositionStart;
    const auto length = static_cast<int32_t>(preedit.size());
    if (replaceCompositionText(node, box, preedit)) {
        box.compositionStart = start;
        box.compositionLength = length;
    }
    raise(node, XamlEvent::TextCompositionChanged,
          Controls::TextCompositionChangedEventArgs(box.compositionStart, box.compositionLength));
}

void commitComposition(XamlNode& box, std::u16string_view text) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return;
    }
    if (!box.composing) {
        startComposition(box);
    }
    const int32_t start = box.compositionStart;
    const auto length = static_cast<int32_t>(text.size());
    replaceCompositionText(node, box, text);
    box.composing = false;
    box.compositionLength = 0;
    raise(node, XamlEvent::TextCompositionEnded, Controls::TextCompositionEndedEventArgs(start, length));
}

void cancelComposition(XamlNode& box) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.composing) {
        return;
    }
    const int32_t start = box.compositionStart;
    replaceCompositionText(node, box, std::u16string_view());
    box.composing = false;
    box.compositionLength = 0;
    raise(node, XamlEvent::TextCompositionEnded, Controls::TextCompositionEndedEventArgs(start, 0));
}

bool clickTextBox(XamlNode& box) {
    return focusNode(textBoxNode(box), FocusState::Pointer);
}

void scrollTextBox(XamlNode& box, double horizontalOffset, double verticalOffset) {
    if (XamlNode* viewer = textBoxScrollViewer(box)) {
        viewer->horizontalOffset = horizontalOffset;
        viewer->verticalOffset = verticalOffset;
        clampScrollOffsets(*viewer);
    }
}

void typeText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            replaceText(*node, node->selectionStart, node->selectionLength, text.substr(i, 2));
            ++i;
            continue;
        }
        VirtualKey key = keyOfCharacter(text[i]);
        keyDown(*node, key, text[i]);
        keyUp(*node, key);
    }
}

void replaceText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length,
                 std::u16string_view text) {
    replaceText(*checkedBox(box), start, length, text);
}

bool keyDown(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, VirtualKey key, char16_t character) {
    return keyDown(*checkedBox(box), key, character);
}

bool keyUp(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, VirtualKey key) {
    return keyUp(*checkedBox(box), key);
}

bool pressKey(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, VirtualKey key, char16_t character) {
    bool handled = keyDown(box, key, character);
    keyUp(box, key);
    return handled;
}

void selectText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length) {
    selectText(*checkedBox(box), start, length);
}

void startComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    startComposition(*checkedBox(box));
}

void updateComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view preedit) {
    updateComposition(*checkedBox(box), preedit);
}

void commitComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text) {
    commitComposition(*checkedBox(box), text);
}

void cancelComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    cancelComposition(*checkedBox(box));
}

bool clickTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    return focusNode(checkedBox(box), FocusState::Pointer);
}

void hoverTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, bool over) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    node->pointerOver = over;
    changed(*node);
}

bool openContextMenu(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    return openContextMenu(*checkedBox(box));
}

::winrt::Windows::UI::Color shownTextBoxForeground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    return shownColor(*node, u"Foreground", node->foreground);
}

::winrt::Windows::UI::Color shownTextBoxBackground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    return shownColor(*node, u"Background", node->background);
}

void setTouchKeyboardAvailable(bool available, const RECT& frame) {
    std::lock_guard<std::mutex> guard(touchKeyboardMutex);
    touchKeyboardAvailable = available;
    touchKeyboardFrame = frame;
    if (!available) {
        touchKeyboardShown = false;
        touchKeyboardShowCount = 0;
    }
}

bool isTouchKeyboardShown() {
    std::lock_guard<std::mutex> guard(touchKeyboardMutex);
    return touchKeyboardShown;
}

int getTouchKeyboardShowCount() {
    std::lock_guard<std::mutex> guard(touchKeyboardMutex);
    return touchKeyboardShowCount;
}

}  // namespace compat::winrt

namespace winrt::Windows::Foundation {

void IInspectable::throwNoInterface() {
    throw winrt::hresult_error(E_NOINTERFACE);
}

IInspectable PropertyValue::CreateUInt64(uint64_t value) {
    std::shared_ptr<XamlNode> boxed = makeNode(XamlKind::PropertyValue, "PropertyValue.CreateUInt64");
    boxed->boxedValue = value;
    return IInspectable(boxed);
}

namespace Collections {

void throwOutOfBounds() {
    throw winrt::hresult_error(kBoundsError);
}

}  // namespace Collections

}  // namespace winrt::Windows::Foundation

namespace winrt {

template <>
uint64_t unbox_value<uint64_t>(const Windows::Foundation::IInspectable& value) {
    compat::winrt::checkXamlCall("IReference.Value");
    const std::shared_ptr<XamlNode>& boxed = value.getNode();
    if (!boxed || boxed->kind != XamlKind::PropertyValue) {
        throw hresult_error(E_NOINTERFACE);
    }
    return boxed->boxedValue;
}

}  // namespace winrt

namespace winrt::Windows::UI::ViewManagement {

InputPane InputPane::GetForCurrentView() {
    compat::winrt::checkXamlCall("InputPane.GetForCurrentView");
    return InputPane();
}

bool InputPane::TryShow() const {
    compat::winrt::checkXamlCall("InputPane.TryShow");
    RECT frame{};
    {
        std::lock_guard<std::mutex> guard(touchKeyboardMutex);
        if (!touchKeyboardAvailable) {
            return false;
        }
        if (touchKeyboardShown) {
            return true;
        }
        touchKeyboardShown = true;
        ++touchKeyboardShowCount;
        frame = touchKeyboardFrame;
    }
    compat::win32::showInputPane(frame);
    return true;
}

bool InputPane::TryHide() const {
    compat::winrt::checkXamlCall("InputPane.TryHide");
    {
        std::lock_guard<std::mutex> guard(touchKeyboardMutex);
        if (!touchKeyboardShown) {
            return false;
        }
        touchKeyboardShown = false;
    }
    compat::win32::hideInputPane();
    return true;
}

}  // namespace winrt::Windows::UI::ViewManagement

namespace winrt::Windows::UI::Xaml {

#define BRELO_XAML_PROPERTY(Class, Type, Name, field)                        \
    Type Class::Name() const { return nodeOf(node, #Class "." #Name).field; } \
    void Class::Name(Type value) const {                                     \
        XamlNode& target = nodeOf(node, #Class "." #Name);                   \
        target.field = value;                                                \
        changed(target);                                                     \
    }

#define BRELO_XAML_REFERENCE_PROPERTY(Class, Type, Name, field)              \
    Type Class::Name() const { return nodeOf(node, #Class "." #Name).field; } \
    void Class::Name(const Type& value) const {                              \
        XamlNode& target = nodeOf(node, #Class "." #Name);                   \
        target.field = value;                                                \
        changed(target);                                                     \
    }

#define BRELO_XAML_BRUSH_PROPERTY(Class, Name, field)                                               \
    Media::SolidColorBrush Class::Name() const {                                                    \
        return Media::SolidColorBrush(nodeOf(node, #Class "." #Name).field);                        \
    }                                                                                               \
    void Class::Name(const Media::SolidColorBrush& value) const {                                   \
        XamlNode& target = nodeOf(node, #Class "." #Name);                                          \
        target.field = value.Color();                                                               \
        changed(target);                                                                            \
    }

#define BRELO_XAML_EVENT(Class, Name, Sender, Args, Handler)                                         \
    event_token Class::Name(const Handler& handler) const {                                          \
        return addHandler<Sender, Args>(node, #Class "." #Name, compat::winrt::XamlEvent::Name, handler); \
    }                                                                                                \
    void Class::Name(const event_token& token) const noexcept { removeHandler(node, token); }

BRELO_XAML_PROPERTY(UIElement, double, Opacity, opacity)
BRELO_XAML_PROPERTY(FrameworkElement, double, Width, width)
BRELO_XAML_PROPERTY(FrameworkElement, double, Height, height)
BRELO_XAML_PROPERTY(FrameworkElement, double, MaxWidth, maxWidth)
BRELO_XAML_PROPERTY(FrameworkElement, double, MaxHeight, maxHeight)
BRELO_XAML_REFERENCE_PROPERTY(FrameworkElement, Thickness, Margin, margin)
BRELO_XAML_REFERENCE_PROPERTY(FrameworkElement, Foundation::IInspectable, Tag, tag)
BRELO_XAML_PROPERTY(FrameworkElement, Xaml::HorizontalAlignment, HorizontalAlignment, horizontalAlignment)
BRELO_XAML_PROPERTY(FrameworkElement, Xaml::VerticalAlignment, VerticalAlignment, verticalAlignment)

BRELO_XAML_EVENT(UIElement, GotFocus, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(UIElement, LostFocus, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(UIElement, KeyDown, Foundation::IInspectable, Input::KeyRoutedEventArgs, Input::KeyEventHandler)
BRELO_XAML_EVENT(UIElement, KeyUp, Foundation::IInspectable, Input::KeyRoutedEventArgs, Input::KeyEventHandler)
BRELO_XAML_EVENT(FrameworkElement, Loaded, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(FrameworkElement, SizeChanged, Foundation::IInspectable, SizeChangedEventArgs,
                 SizeChangedEventHandler)

Xaml::Visibility UIElement::Visibility() const {
    return nodeOf(node, "UIElement.Visibility").visibility;
}

void UIElement::Visibility(Xaml::Visibility value) const {
    XamlNode& target = nodeOf(node, "UIElement.Visibility");
    target.visibility = value;
    if (value == Xaml::Visibility::Collapsed) {
        dropFocus(node);
    }
    changed(target);
}

void UIElement::Measure(Foundation::Size available) const {
    measureNode(nodeOf(node, "UIElement.Measure"), available);
}

Foundation::Size UIElement::DesiredSize() const {
    return nodeOf(node, "UIElement.DesiredSize").desiredSize;
}

void UIElement::UpdateLayout() const {
    XamlNode& target = nodeOf(node, "UIElement.UpdateLayout");
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    measureNode(target, Foundation::Size{kUnbounded, kUnbounded});
    changed(target);
}

double FrameworkElement::ActualWidth() const {
    return nodeOf(node, "FrameworkElement.ActualWidth").actualSize.Width;
}

double FrameworkElement::ActualHeight() const {
    return nodeOf(node, "FrameworkElement.ActualHeight").actualSize.Height;
}

Foundation::Size SizeChangedEventArgs::PreviousSize() const {
    compat::winrt::checkXamlCall("SizeChangedEventArgs.PreviousSize");
    return previous;
}

Foundation::Size SizeChangedEventArgs::NewSize() const {
    compat::winrt::checkXamlCall("SizeChangedEventArgs.NewSize");
    return current;
}

std::u16string VisualState::Name() const {
    compat::winrt::checkXamlCall("VisualState.Name");
    return data->name;
}

Media::Animation::Storyboard VisualState::Storyboard() const {
    compat::winrt::checkXamlCall("VisualState.Storyboard");
    return data->storyboard;
}

std::u16string VisualStateGroup::Name() const {
    compat::winrt::checkXamlCall("VisualStateGroup.Name");
    return *name;
}

Foundation::Collections::IVector<VisualState> VisualStateGroup::States() const {
    compat::winrt::checkXamlCall("VisualStateGroup.States");
    return states;
}

Foundation::Collections::IVector<VisualStateGroup> VisualStateManager::GetVisualStateGroups(
    const FrameworkElement& element) {
    XamlNode& target = nodeOf(element.getNode(), "VisualStateManager.GetVisualStateGroups");
    if (!target.visualStateGroups) {
        target.visualStateGroups = Foundation::Collections::IVector<VisualStateGroup>();
    }
    return target.visualStateGroups;
}

namespace Media {

namespace Animation {

Storyboard::Storyboard() {
    compat::winrt::checkXamlCall(nullptr);
}

Foundation::Collections::IVector<Timeline> Storyboard::Children() const {
    compat::winrt::checkXamlCall("Storyboard.Children");
    return children;
}

std::u16string Storyboard::GetTargetProperty(const Timeline& timeline) {
    compat::winrt::checkXamlCall("Storyboard.GetTargetProperty");
    if (!timeline) {
        throw winrt::hresult_error(E_POINTER);
    }
    return timeline.getData()->targetProperty;
}

}  // namespace Animation

int32_t VisualTreeHelper::GetChildrenCount(const DependencyObject& reference) {
    XamlNode& target = nodeOf(reference.getNode(), "VisualTreeHelper.GetChildrenCount");
    if (target.kind == XamlKind::TextBox) {
        return target.templateRoot ? 1 : 0;
    }
    return static_cast<int32_t>(target.children.size());
}

DependencyObject VisualTreeHelper::GetChild(const DependencyObject& reference, int32_t childIndex) {
    XamlNode& target = nodeOf(reference.getNode(), "VisualTreeHelper.GetChild");
    if (target.kind == XamlKind::TextBox) {
        if (childIndex != 0 || !target.templateRoot) {
            throw winrt::hresult_error(E_INVALIDARG);
        }
        return DependencyObject(target.templateRoot);
    }
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= target.children.size()) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return DependencyObject(target.children[static_cast<size_t>(childIndex)]);
}

}  // namespace Media

namespace Input {

InputScopeNameValue InputScopeName::NameValue() const {
    compat::winrt::checkXamlCall("InputScopeName.NameValue");
    return *value;
}

void InputScopeName::NameValue(InputScopeNameValue nameValue) const {
    compat::winrt::checkXamlCall("InputScopeName.NameValue");
    *value = nameValue;
}

InputScope::InputScope() {
    compat::winrt::checkXamlCall("InputScope.InputScope");
}

Foundation::Collections::IVector<InputScopeName> InputScope::Names() const {
    compat::winrt::checkXamlCall("InputScope.Names");
    return names;
}

System::VirtualKey KeyRoutedEventArgs::Key() const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.Key");
    return data->key;
}

System::VirtualKey KeyRoutedEventArgs::OriginalKey() const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.OriginalKey");
    return data->key;
}

bool KeyRoutedEventArgs::Handled() const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.Handled");
    return data->handled;
}

void KeyRoutedEventArgs::Handled(bool value) const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.Handled");
    data->handled = value;
}

}  // namespace Input

namespace Controls {

void UIElementCollection::Append(const UIElement& element) const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.Append");
    const std::shared_ptr<XamlNode>& child = element.getNode();
    if (!child || child->parent != nullptr || child->island != nullptr) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    adopt(panel, child);
    changed(panel);
}

uint32_t UIElementCollection::Size() const {
    return static_cast<uint32_t>(nodeOf(owner, "UIElementCollection.Size").children.size());
}

UIElement UIElementCollection::GetAt(uint32_t index) const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.GetAt");
    if (index >= panel.children.size()) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return UIElement(panel.children[index]);
}

void UIElementCollection::RemoveAt(uint32_t index) const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.RemoveAt");
    if (index >= panel.children.size()) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    panel.children[index]->parent = nullptr;
    panel.children.erase(panel.children.begin() + index);
    changed(panel);
}

void UIElementCollection::Clear() const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.Clear");
    for (const std::shared_ptr<XamlNode>& child : panel.children) {
        child->parent = nullptr;
    }
    panel.children.clear();
    changed(panel);
}

bool Panel::accepts(const XamlNode& node) {
    return node.kind == XamlKind::StackPanel || node.kind == XamlKind::Grid;
}

BRELO_XAML_BRUSH_PROPERTY(Panel, Background, background)

UIElementCollection Panel::Children() const {
    nodeOf(node, "Panel.Children");
    return UIElementCollection(node);
}

StackPanel::StackPanel() : Panel(nullptr) {
    node = makeNode(XamlKind::StackPanel, "StackPanel.StackPanel");
}

bool StackPanel::accepts(const XamlNode& node) {
    return node.kind == XamlKind::StackPanel;
}

BRELO_XAML_PROPERTY(StackPanel, Controls::Orientation, Orientation, orientation)
BRELO_XAML_REFERENCE_PROPERTY(StackPanel, Thickness, Padding, padding)

Grid::Grid() : Panel(nullptr) {
    node = makeNode(XamlKind::Grid, "Grid.Grid");
}

bool Grid::accepts(const XamlNode& node) {
    return node.kind == XamlKind::Grid;
}

Border::Border() {
    node = makeNode(XamlKind::Border, "Border.Border");
}

bool Border::accepts(const XamlNode& node) {
    return node.kind == XamlKind::Border;
}

UIElement Border::Child() const {
    XamlNode& border = nodeOf(node, "Border.Child");
    return border.children.empty() ? UIElement() : UIElement(border.children.front());
}

void Border::Child(const UIElement& value) const {
    XamlNode& border = nodeOf(node, "Border.Child");
    const std::shared_ptr<XamlNode>& child = value.getNode();
    if (!border.children.empty() && border.children.front() == child) {
        return;
    }
    if (child && (child->parent != nullptr || child->island != nullptr || child.get() == &border)) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    for (const std::shared_ptr<XamlNode>& former : border.children) {
        former->parent = nullptr;
    }
    border.children.clear();
    if (child) {
        adopt(border, child);
    }
    changed(border);
}

BRELO_XAML_BRUSH_PROPERTY(Border, Background, background)
BRELO_XAML_REFERENCE_PROPERTY(Border, Thickness, BorderThickness, borderThickness)
BRELO_XAML_REFERENCE_PROPERTY(Border, Thickness, Padding, padding)

ScrollViewer::ScrollViewer() {
    node = makeNode(XamlKind::ScrollViewer, "ScrollViewer.ScrollViewer");
}

bool ScrollViewer::accepts(const XamlNode& node) {
    return node.kind == XamlKind::ScrollViewer;
}

double ScrollViewer::ViewportWidth() const {
    return nodeOf(node, "ScrollViewer.ViewportWidth").viewportWidth;
}

double ScrollViewer::ViewportHeight() const {
    return nodeOf(node, "ScrollViewer.ViewportHeight").viewportHeight;
}

double ScrollViewer::ExtentWidth() const {
    return nodeOf(node, "ScrollViewer.ExtentWidth").extentWidth;
}

double ScrollViewer::ExtentHeight() const {
    return nodeOf(node, "ScrollViewer.ExtentHeight").extentHeight;
}

double ScrollViewer::HorizontalOffset() const {
    return nodeOf(node, "ScrollViewer.HorizontalOffset").horizontalOffset;
}

double ScrollViewer::VerticalOffset() const {
    return nodeOf(node, "ScrollViewer.VerticalOffset").verticalOffset;
}

void ScrollViewer::ScrollToHorizontalOffset(double offset) const {
    XamlNode& viewer = nodeOf(node, "ScrollViewer.ScrollToHorizontalOffset");
    viewer.horizontalOffset = offset;
    clampScrollOffsets(viewer);
    changed(viewer);
}

void ScrollViewer::ScrollToVerticalOffset(double offset) const {
    XamlNode& viewer = nodeOf(node, "ScrollViewer.ScrollToVerticalOffset");
    viewer.verticalOffset = offset;
    clampScrollOffsets(viewer);
    changed(viewer);
}

bool Control::accepts(const XamlNode& node) {
    return node.kind == XamlKind::TextBox;
}

bool Control::Focus(Xaml::FocusState value) const {
    nodeOf(node, "Control.Focus");
    if (value == Xaml::FocusState::Unfocused) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return focusNode(node, value);
}

Xaml::FocusState Control::FocusState() const {
    return nodeOf(node, "Control.FocusState").focusState;
}

bool Control::IsEnabled() const {
    return nodeOf(node, "Control.IsEnabled").isEnabled;
}

void Control::IsEnabled(bool value) const {
    XamlNode& target = nodeOf(node, "Control.IsEnabled");
    target.isEnabled = value;
    if (!value) {
        dropFocus(node);
    }
    changed(target);
}

BRELO_XAML_BRUSH_PROPERTY(Control, Foreground, foreground)
BRELO_XAML_BRUSH_PROPERTY(Control, Background, background)
BRELO_XAML_PROPERTY(Control, double, FontSize, fontSize)
BRELO_XAML_REFERENCE_PROPERTY(Control, Text::FontWeight, FontWeight, fontWeight)
BRELO_XAML_PROPERTY(Control, Text::FontStyle, FontStyle, fontStyle)
BRELO_XAML_REFERENCE_PROPERTY(Control, Thickness, Padding, padding)
BRELO_XAML_REFERENCE_PROPERTY(Control, Thickness, BorderThickness, borderThickness)

Media::FontFamily Control::FontFamily() const {
    return Media::FontFamily(nodeOf(node, "Control.FontFamily").fontFamily);
}

void Control::FontFamily(const Media::FontFamily& value) const {
    XamlNode& target = nodeOf(node, "Control.FontFamily");
    if (!value) {
        throw winrt::hresult_error(E_POINTER);
    }
    target.fontFamily = value.Source();
    changed(target);
}

std::u16string TextBoxBeforeTextChangingEventArgs::NewText() const {
    compat::winrt::checkXamlCall("TextBoxBeforeTextChangingEventArgs.NewText");
    return data->newText;
}

bool TextBoxBeforeTextChangingEventArgs::Cancel() const {
    compat::winrt::checkXamlCall("TextBoxBeforeTextChangingEventArgs.Cancel");
    return data->cancel;
}

void TextBoxBeforeTextChangingEventArgs::Cancel(bool value) const {
    compat::winrt::checkXamlCall("TextBoxBeforeTextChangingEventArgs.Cancel");
    data->cancel = value;
}

bool TextBoxTextChangingEventArgs::IsContentChanging() const {
    compat::winrt::checkXamlCall("TextBoxTextChangingEventArgs.IsContentChanging");
    return contentChanging;
}

int32_t TextBoxSelectionChangingEventArgs::SelectionStart() const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.SelectionStart");
    return data->selectionStart;
}

int32_t TextBoxSelectionChangingEventArgs::SelectionLength() const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.SelectionLength");
    return data->selectionLength;
}

bool TextBoxSelectionChangingEventArgs::Cancel() const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.Cancel");
    return data->cancel;
}

void TextBoxSelectionChangingEventArgs::Cancel(bool value) const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.Cancel");
    data->cancel = value;
}

#define BRELO_XAML_COMPOSITION_ARGS(Class)                                   \
    int32_t Class::StartIndex() const {                                      \
        compat::winrt::checkXamlCall(#Class ".StartIndex");                  \
        return start;                                                        \
    }                                                                        \
    int32_t Class::Length() const {                                          \
        compat::winrt::checkXamlCall(#Class ".Length");                      \
        return length;                                                       \
    }

BRELO_XAML_COMPOSITION_ARGS(TextCompositionStartedEventArgs)
BRELO_XAML_COMPOSITION_ARGS(TextCompositionChangedEventArgs)
BRELO_XAML_COMPOSITION_ARGS(TextCompositionEndedEventArgs)

bool ContextMenuEventArgs::Handled() const {
    compat::winrt::checkXamlCall("ContextMenuEventArgs.Handled");
    return data->handled;
}

void ContextMenuEventArgs::Handled(bool value) const {
    compat::winrt::checkXamlCall("ContextMenuEventArgs.Handled");
    data->handled = value;
}

TextBox::TextBox() : Control(nullptr) {
    node = makeNode(XamlKind::TextBox, "TextBox.TextBox");
    node->templateHasScrollViewer = templateHasScrollViewer.load();
    node->fontSize = compat::winrt::kTextBoxDefaultFontSize;
    node->fontFamily = compat::winrt::kTextBoxDefaultFontFamily;
    node->foreground = UI::Colors::Black();
    node->background = UI::Colors::White();
    node->borderThickness = Thickness{1.0, 1.0, 1.0, 1.0};
    node->padding = Thickness{10.0, 5.0, 6.0, 6.0};
}

bool TextBox::accepts(const XamlNode& node) {
    return node.kind == XamlKind::TextBox;
}

std::u16string TextBox::Text() const {
    return nodeOf(node, "TextBox.Text").text;
}

void TextBox::Text(const std::u16string& value) const {
    nodeOf(node, "TextBox.Text");
    changeText(node, boxLineBreaks(value), 0, 0, true);
}

int32_t TextBox::SelectionStart() const {
    return nodeOf(node, "TextBox.SelectionStart").selectionStart;
}

void TextBox::SelectionStart(int32_t value) const {
    XamlNode& box = nodeOf(node, "TextBox.SelectionStart");
    if (value < 0) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    changeSelection(node, value, box.selectionLength);
}

int32_t TextBox::SelectionLength() const {
    return nodeOf(node, "TextBox.SelectionLength").selectionLength;
}

void TextBox::SelectionLength(int32_t value) const {
    XamlNode& box = nodeOf(node, "TextBox.SelectionLength");
    if (value < 0) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    changeSelection(node, box.selectionStart, value);
}

void TextBox::Select(int32_t start, int32_t length) const {
    nodeOf(node, "TextBox.Select");
    if (start < 0 || length < 0) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    changeSelection(node, start, length);
}

BRELO_XAML_PROPERTY(TextBox, Xaml::TextAlignment, TextAlignment, textAlignment)
BRELO_XAML_PROPERTY(TextBox, bool, AcceptsReturn, acceptsReturn)
BRELO_XAML_PROPERTY(TextBox, Xaml::TextWrapping, TextWrapping, textWrapping)
BRELO_XAML_REFERENCE_PROPERTY(TextBox, Input::InputScope, InputScope, inputScope)
BRELO_XAML_PROPERTY(TextBox, bool, IsColorFontEnabled, isColorFontEnabled)

using TextChangingHandler = Foundation::TypedEventHandler<TextBox, TextBoxTextChangingEventArgs>;
using BeforeTextChangingHandler = Foundation::TypedEventHandler<TextBox, TextBoxBeforeTextChangingEventArgs>;
using SelectionChangingHandler = Foundation::TypedEventHandler<TextBox, TextBoxSelectionChangingEventArgs>;
using CompositionStartedHandler = Foundation::TypedEventHandler<TextBox, TextCompositionStartedEventArgs>;
using CompositionChangedHandler = Foundation::TypedEventHandler<TextBox, TextCompositionChangedEventArgs>;
using CompositionEndedHandler = Foundation::TypedEventHandler<TextBox, TextCompositionEndedEventArgs>;

BRELO_XAML_EVENT(TextBox, TextChanging, TextBox, TextBoxTextChangingEventArgs, TextChangingHandler)
BRELO_XAML_EVENT(TextBox, BeforeTextChanging, TextBox, TextBoxBeforeTextChangingEventArgs, BeforeTextChangingHandler)
BRELO_XAML_EVENT(TextBox, TextChanged, Foundation::IInspectable, TextChangedEventArgs, TextChangedEventHandler)
BRELO_XAML_EVENT(TextBox, SelectionChanging, TextBox, TextBoxSelectionChangingEventArgs, SelectionChangingHandler)
BRELO_XAML_EVENT(TextBox, SelectionChanged, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(TextBox, ContextMenuOpening, Foundation::IInspectable, ContextMenuEventArgs,
                 ContextMenuOpeningEventHandler)
BRELO_XAML_EVENT(TextBox, TextCompositionStarted, TextBox, TextCompositionStartedEventArgs, CompositionStartedHandler)
BRELO_XAML_EVENT(TextBox, TextCompositionChanged, TextBox, TextCompositionChangedEventArgs, CompositionChangedHandler)
BRELO_XAML_EVENT(TextBox, TextCompositionEnded, TextBox, TextCompositionEndedEventArgs, CompositionEndedHandler)

#undef BRELO_XAML_COMPOSITION_ARGS

ProgressRing::ProgressRing() {
    node = makeNode(XamlKind::ProgressRing, "ProgressRing.ProgressRing");
}

bool ProgressRing::accepts(const XamlNode& node) {
    return node.kind == XamlKind::ProgressRing;
}

BRELO_XAML_PROPERTY(ProgressRing, bool, IsActive, isActive)
BRELO_XAML_REFERENCE_PROPERTY(ProgressRing, Thickness, Padding, padding)

BRELO_XAML_BRUSH_PROPERTY(ProgressRing, Background, background)

TextBlock::TextBlock() {
    node = makeNode(XamlKind::TextBlock, "TextBlock.TextBlock");
}

bool TextBlock::accepts(const XamlNode& node) {
    return node.kind == XamlKind::TextBlock;
}

BRELO_XAML_REFERENCE_PROPERTY(TextBlock, std::u16string, Text, text)
BRELO_XAML_PROPERTY(TextBlock, int32_t, MaxLines, maxLines)
BRELO_XAML_PROPERTY(TextBlock, Xaml::TextTrimming, TextTrimming, trimming)
BRELO_XAML_PROPERTY(TextBlock, double, FontSize, fontSize)
BRELO_XAML_BRUSH_PROPERTY(TextBlock, Foreground, foreground)

ProgressBar::ProgressBar() {
    node = makeNode(XamlKind::ProgressBar, "ProgressBar.ProgressBar");
}

bool ProgressBar::accepts(const XamlNode& node) {
    return node.kind == XamlKind::ProgressBar;
}

BRELO_XAML_PROPERTY(ProgressBar, double, Minimum, minimum)
BRELO_XAML_PROPERTY(ProgressBar, double, Maximum, maximum)
BRELO_XAML_PROPERTY(ProgressBar, double, Value, value)

}  // namespace Controls

#undef BRELO_XAML_PROPERTY
#undef BRELO_XAML_REFERENCE_PROPERTY
#undef BRELO_XAML_BRUSH_PROPERTY
#undef BRELO_XAML_EVENT

namespace Hosting {

struct DesktopWindowXamlSource::State {
    HWND island = nullptr;
    std::shared_ptr<XamlNode> content;
};

DesktopWindowXamlSource::DesktopWindowXamlSource() : state(std::make_shared<State>()) {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.DesktopWindowXamlSource");
}

void DesktopWindowXamlSource::AttachToWindow(HWND parent) const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.AttachToWindow");
    if (!state || state->island != nullptr || !IsWindow(parent)) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    registerIslandClass();
    RECT client{};
    GetClientRect(parent, &client);
    state->island = CreateWindowExW(0, kIslandClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                    client.bottom, parent, nullptr, nullptr, nullptr);
    if (state->island == nullptr) {
        throw winrt::hresult_error(E_FAIL);
    }
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        islandRecords[state->island] = IslandRecord();
    }
    if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
        presenter->islandCreated(state->island);
    }
}

HWND DesktopWindowXamlSource::WindowHandle() const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.WindowHandle");
    return state ? state->island : nullptr;
}

UIElement DesktopWindowXamlSource::Content() const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.Content");
    return state && state->content ? UIElement(state->content) : UIElement();
}

void DesktopWindowXamlSource::Content(const UIElement& value) const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.Content");
    if (!state) {
        throw winrt::hresult_error(E_POINTER);
    }
    const std::shared_ptr<XamlNode>& content = value.getNode();
    if (content && (content->parent != nullptr || (content->island != nullptr && content != state->content))) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    if (state->content) {
        state->content->island = nullptr;
    }
    state->content = content;
    if (state->island != nullptr) {
        std::lock_guard<std::mutex> guard(islandMutex);
        if (IslandRecord* record = findIsland(state->island)) {
            record->content = content;
            record->focused.reset();
            record->lastFocused.reset();
        }
    }
    if (state->content) {
        state->content->island = state->island;
        changed(*state->content);
    }
}

void DesktopWindowXamlSource::Close() const {
    if (!state || state->island == nullptr) {
        return;
    }
    if (state->content) {
        state->content->island = nullptr;
        state->content.reset();
    }
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        islandRecords.erase(state->island);
    }
    if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
        presenter->islandClosed(state->island);
    }
    DestroyWindow(state->island);
    state->island = nullptr;
}

}  // namespace Hosting

}  // namespace winrt::Windows::UI::Xaml
