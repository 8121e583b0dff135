#include "compat/winrt/xaml/XamlTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "compat/winrt/xaml/Border.h"
#include "compat/winrt/xaml/Grid.h"
#include "compat/winrt/xaml/ScrollViewer.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/TextBoxInput.h"
#include "compat/winrt/xaml/VisualState.h"
#include "compat/winrt/xaml/XamlIslandPresenter.h"

namespace compat::winrt::xamltree {

std::atomic<bool> templateHasScrollViewer{true};
std::atomic<int64_t> nextEventToken{0};
std::mutex islandMutex;
std::map<HWND, IslandRecord> islandRecords;

namespace {

// The island's own message: run its layout pass and deliver its queued events.
constexpr UINT kXamlDispatchMessage = WM_APP + 0x0A11;
// Rounds of layout and delivery one dispatch makes before leaving the rest to the next
// message: handlers that keep changing the layout cannot hold the thread.
constexpr int kDispatchRounds = 16;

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

Media::Animation::Timeline makeTimeline(const char16_t* target, const char16_t* property,
                                        ::winrt::Windows::UI::Color value) {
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
    using ::winrt::Windows::UI::Color;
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
    ::winrt::Windows::Foundation::Collections::IVector<VisualState> states;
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
    ::winrt::Windows::Foundation::Collections::IVector<VisualStateGroup> groups;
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

}  // namespace

XamlNode& nodeOf(const std::shared_ptr<XamlNode>& node, const char* member) {
    compat::winrt::checkXamlCall(member);
    if (!node) {
        throw ::winrt::hresult_error(E_POINTER);
    }
    return *node;
}

IslandRecord* findIsland(HWND island) {
    auto found = islandRecords.find(island);
    return found != islandRecords.end() ? &found->second : nullptr;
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

void removeHandler(const std::shared_ptr<XamlNode>& node, const ::winrt::event_token& token) noexcept {
    if (!node) {
        return;
    }
    auto& handlers = node->handlers;
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [&](const compat::winrt::XamlHandler& entry) { return entry.token == token.value; }),
                   handlers.end());
}

void clampScrollOffsets(XamlNode& viewer) {
    viewer.horizontalOffset =
        std::clamp(viewer.horizontalOffset, 0.0, std::max(0.0, viewer.extentWidth - viewer.viewportWidth));
    viewer.verticalOffset =
        std::clamp(viewer.verticalOffset, 0.0, std::max(0.0, viewer.extentHeight - viewer.viewportHeight));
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

}  // namespace compat::winrt::xamltree

