#include "compat/winrt/Xaml.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"

namespace {

using namespace winrt::Windows::UI::Xaml;
using compat::winrt::XamlKind;
using compat::winrt::XamlNode;
using winrt::Windows::Foundation::Size;

constexpr const char16_t* kIslandClassName = u"DesktopWindowXamlSource";

std::atomic<int32_t> xamlFailure{0};
std::atomic<compat::winrt::XamlIslandPresenter*> islandPresenter{nullptr};

void check() {
    if (int32_t code = xamlFailure.load(); code != 0) {
        throw winrt::hresult_error(code);
    }
}

XamlNode& nodeOf(const std::shared_ptr<XamlNode>& node) {
    check();
    if (!node) {
        throw winrt::hresult_error(E_POINTER);
    }
    return *node;
}

// A changed element: the island showing its tree follows.
void changed(const XamlNode& node) {
    const XamlNode* root = &node;
    while (root->parent != nullptr) {
        root = root->parent;
    }
    if (root->island != nullptr) {
        if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
            presenter->islandContentChanged(root->island, *root);
        }
    }
}

double constrain(double value, double explicitValue, double maximum) {
    double result = std::isnan(explicitValue) ? value : explicitValue;
    return std::min(result, maximum);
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
        case XamlKind::StackPanel: {
            const Thickness& padding = node.padding;
            for (const std::shared_ptr<XamlNode>& child : node.children) {
                Size size = measureNode(*child, available);
                if (node.orientation == Controls::Orientation::Vertical) {
                    width = std::max(width, static_cast<double>(size.Width));
                    height += size.Height;
                } else {
                    width += size.Width;
                    height = std::max(height, static_cast<double>(size.Height));
                }
            }
            width += padding.Left + padding.Right;
            height += padding.Top + padding.Bottom;
            break;
        }
        case XamlKind::ProgressRing:
        case XamlKind::ProgressBar:
            break;
    }
    width = constrain(width, node.width, node.maxWidth) + node.margin.Left + node.margin.Right;
    height = constrain(height, node.height, node.maxHeight) + node.margin.Top + node.margin.Bottom;
    node.desiredSize = Size{static_cast<float>(std::min(width, static_cast<double>(available.Width))),
                            static_cast<float>(std::min(height, static_cast<double>(available.Height)))};
    return node.desiredSize;
}

std::shared_ptr<XamlNode> makeNode(XamlKind kind) {
    check();
    return std::make_shared<XamlNode>(kind);
}

void registerIslandClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXW);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = kIslandClassName;
        RegisterClassExW(&windowClass);
        return true;
    }();
    (void)registered;
}

}  // namespace

namespace compat::winrt {

XamlNode::XamlNode(XamlKind kind)
    : kind(kind), width(std::nan("")), height(std::nan("")), maxWidth(std::numeric_limits<double>::infinity()),
      maxHeight(std::numeric_limits<double>::infinity()) {}

void setXamlIslandPresenter(XamlIslandPresenter* presenter) {
    islandPresenter = presenter;
}

void setXamlFailure(int32_t code) {
    xamlFailure = code;
}

}  // namespace compat::winrt

namespace winrt::Windows::UI::Xaml {

#define BRELO_XAML_PROPERTY(Class, Type, Name, field)        \
    Type Class::Name() const { return nodeOf(node).field; } \
    void Class::Name(Type value) const {                     \
        XamlNode& target = nodeOf(node);                     \
        target.field = value;                                \
        changed(target);                                     \
    }

#define BRELO_XAML_REFERENCE_PROPERTY(Class, Type, Name, field) \
    Type Class::Name() const { return nodeOf(node).field; }    \
    void Class::Name(const Type& value) const {                 \
        XamlNode& target = nodeOf(node);                        \
        target.field = value;                                   \
        changed(target);                                        \
    }

BRELO_XAML_PROPERTY(UIElement, Xaml::Visibility, Visibility, visibility)
BRELO_XAML_PROPERTY(FrameworkElement, double, Width, width)
BRELO_XAML_PROPERTY(FrameworkElement, double, Height, height)
BRELO_XAML_PROPERTY(FrameworkElement, double, MaxWidth, maxWidth)
BRELO_XAML_PROPERTY(FrameworkElement, double, MaxHeight, maxHeight)
BRELO_XAML_REFERENCE_PROPERTY(FrameworkElement, Thickness, Margin, margin)

void UIElement::Measure(Foundation::Size available) const {
    measureNode(nodeOf(node), available);
}

Foundation::Size UIElement::DesiredSize() const {
    return nodeOf(node).desiredSize;
}

void UIElement::UpdateLayout() const {
    XamlNode& target = nodeOf(node);
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    measureNode(target, Foundation::Size{kUnbounded, kUnbounded});
    changed(target);
}

namespace Controls {

void UIElementCollection::Append(const UIElement& element) const {
    XamlNode& panel = nodeOf(owner);
    const std::shared_ptr<XamlNode>& child = element.getNode();
    if (!child || child->parent != nullptr) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    child->parent = &panel;
    panel.children.push_back(child);
    changed(panel);
}

uint32_t UIElementCollection::Size() const {
    return static_cast<uint32_t>(nodeOf(owner).children.size());
}

namespace {
// A plain element handle over a child of a panel.
class ChildElement : public UIElement {
public:
    explicit ChildElement(std::shared_ptr<XamlNode> node) : UIElement(std::move(node)) {}
};
}  // namespace

UIElement UIElementCollection::GetAt(uint32_t index) const {
    XamlNode& panel = nodeOf(owner);
    if (index >= panel.children.size()) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return ChildElement(panel.children[index]);
}

StackPanel::StackPanel() : FrameworkElement(makeNode(XamlKind::StackPanel)) {}
BRELO_XAML_PROPERTY(StackPanel, Controls::Orientation, Orientation, orientation)
BRELO_XAML_REFERENCE_PROPERTY(StackPanel, Thickness, Padding, padding)

Media::SolidColorBrush StackPanel::Background() const {
    return Media::SolidColorBrush(nodeOf(node).background);
}

void StackPanel::Background(const Media::SolidColorBrush& value) const {
    XamlNode& target = nodeOf(node);
    target.background = value.Color();
    changed(target);
}

UIElementCollection StackPanel::Children() const {
    nodeOf(node);
    return UIElementCollection(node);
}

ProgressRing::ProgressRing() : FrameworkElement(makeNode(XamlKind::ProgressRing)) {}
BRELO_XAML_PROPERTY(ProgressRing, bool, IsActive, isActive)
BRELO_XAML_REFERENCE_PROPERTY(ProgressRing, Thickness, Padding, padding)

Media::SolidColorBrush ProgressRing::Background() const {
    return Media::SolidColorBrush(nodeOf(node).background);
}

void ProgressRing::Background(const Media::SolidColorBrush& value) const {
    XamlNode& target = nodeOf(node);
    target.background = value.Color();
    changed(target);
}

TextBlock::TextBlock() : FrameworkElement(makeNode(XamlKind::TextBlock)) {}
BRELO_XAML_REFERENCE_PROPERTY(TextBlock, std::u16string, Text, text)
BRELO_XAML_PROPERTY(TextBlock, int32_t, MaxLines, maxLines)
BRELO_XAML_PROPERTY(TextBlock, Xaml::TextTrimming, TextTrimming, trimming)
BRELO_XAML_PROPERTY(TextBlock, double, FontSize, fontSize)

Media::SolidColorBrush TextBlock::Foreground() const {
    return Media::SolidColorBrush(nodeOf(node).foreground);
}

void TextBlock::Foreground(const Media::SolidColorBrush& value) const {
    XamlNode& target = nodeOf(node);
    target.foreground = value.Color();
    changed(target);
}

ProgressBar::ProgressBar() : FrameworkElement(makeNode(XamlKind::ProgressBar)) {}
BRELO_XAML_PROPERTY(ProgressBar, double, Minimum, minimum)
BRELO_XAML_PROPERTY(ProgressBar, double, Maximum, maximum)
BRELO_XAML_PROPERTY(ProgressBar, double, Value, value)

}  // namespace Controls

#undef BRELO_XAML_PROPERTY
#undef BRELO_XAML_REFERENCE_PROPERTY

namespace Hosting {

struct DesktopWindowXamlSource::State {
    HWND island = nullptr;
    std::shared_ptr<XamlNode> content;
};

DesktopWindowXamlSource::DesktopWindowXamlSource() : state(std::make_shared<State>()) {
    check();
}

void DesktopWindowXamlSource::AttachToWindow(HWND parent) const {
    check();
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
    if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
        presenter->islandCreated(state->island);
    }
}

HWND DesktopWindowXamlSource::WindowHandle() const {
    check();
    return state ? state->island : nullptr;
}

UIElement DesktopWindowXamlSource::Content() const {
    check();
    return state && state->content ? Controls::ChildElement(state->content) : UIElement();
}

void DesktopWindowXamlSource::Content(const UIElement& value) const {
    check();
    if (!state) {
        throw winrt::hresult_error(E_POINTER);
    }
    if (state->content) {
        state->content->island = nullptr;
    }
    state->content = value.getNode();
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
    if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
        presenter->islandClosed(state->island);
    }
    DestroyWindow(state->island);
    state->island = nullptr;
}

}  // namespace Hosting

}  // namespace winrt::Windows::UI::Xaml
